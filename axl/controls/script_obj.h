// The script control and the script object that hosts it.
//
// CScriptControl is the program's wrapper of the script control component:
// each operation invokes one of the control's dispatch ids, and failures
// raise the class library's dispatch exceptions; CScriptError,
// CScriptModuleCollection and CScriptProcedureCollection wrap the objects
// it hands out. KcScriptHost is the host window of one script object: when
// its window is made, the control container creates the control from the
// dialog template 15383 (control 2049, its persisted state in the template's
// initialisation data) as its child, and the wrapper is attached to that
// child. The host's event sink map hears the control's error and time-out
// events and reports each in a message box (30362, 30363), setting the flag
// that keeps the caller from reporting the same failure again. KcScriptObj
// is the control object that owns such a host; CreateDynamicScript makes one
// outside any scene for a single run of a script and ReleaseDynamicScript
// ends it. The control container must be enabled (AfxEnableControlContainer);
// without it the host's window is not made (30371).
#pragma once

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "axl/controls/site_control_wnd.h"
#include "datapak/ptr_list.h"
#include "platform/afx/ole/dispatch_driver.h"
#include "platform/afx/ole/dispatch_map.h"

// The control's error object.
class CScriptError : public COleDispatchDriver {
 public:
  CScriptError() = default;
  explicit CScriptError(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  long GetNumber();
  CString GetSource();
  CString GetDescription();
  CString GetHelpFile();
  long GetHelpContext();
  CString GetText();
  long GetLine();
  long GetColumn();
  void Clear();
};

// The control's modules and the procedures of a module: Count, and Item
// counted from 1.
class CScriptModuleCollection : public COleDispatchDriver {
 public:
  CScriptModuleCollection() = default;
  explicit CScriptModuleCollection(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
  long GetCount();
  // The module, with a reference for the caller.
  LPDISPATCH GetItem(long index);
};

class CScriptProcedureCollection : public COleDispatchDriver {
 public:
  CScriptProcedureCollection() = default;
  explicit CScriptProcedureCollection(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
  long GetCount();
  // The procedure, with a reference for the caller.
  LPDISPATCH GetItem(long index);
};

class CScriptControl : public KcSiteControlWnd {
  DECLARE_DYNCREATE(CScriptControl)

 public:
  CScriptControl() = default;

  static CLSID GetClsid();
  // Create the control window by the control's class id through the
  // parent's control container.
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
  BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
              CFile* pPersist = nullptr, BOOL bStorage = FALSE, BSTR bstrLicKey = nullptr);
  // The control's dispatch (no reference added), or null.
  IDispatch* GetControlDispatch() const { return m_control.m_lpDispatch; }

  CString GetLanguage();
  // An empty name resets the engine.
  void SetLanguage(LPCTSTR language);
  long GetState();
  void SetState(long state);
  long GetSitehWnd();
  void SetSitehWnd(long window);
  long GetTimeout();
  void SetTimeout(long milliseconds);
  BOOL GetAllowUI();
  void SetAllowUI(BOOL allow);
  BOOL GetUseSafeSubset();
  void SetUseSafeSubset(BOOL safe);
  CScriptModuleCollection GetModules();
  CScriptError GetError();
  // The script's globals as members, with a reference for the caller.
  LPDISPATCH GetCodeObject();
  CScriptProcedureCollection GetProcedures();
  void AddCode(LPCTSTR code);
  VARIANT Eval(LPCTSTR expression);
  void ExecuteStatement(LPCTSTR statement);
  // Runs the procedure without arguments (the others are not passed); the
  // result is dropped and an empty text returned.
  CString Run(LPCTSTR procedure, VARIANT* parameters = nullptr, int count = 0);
  void AddObject(LPCTSTR name, LPDISPATCH object, BOOL addMembers);
  void Reset();
};

class KcScriptObj;

class KcScriptHost : public KcControlHostWnd {
 public:
  static constexpr UINT kTemplateId = 15383;
  static constexpr UINT kControlId = 2049;

  explicit KcScriptHost(KcScriptObj* owner);

  CWnd* GetControlWnd() const override { return const_cast<CScriptControl*>(&m_scriptControl); }
  CScriptControl* GetScriptControl() { return &m_scriptControl; }
  // An error or time-out was shown to the user for the current run.
  bool IsErrorReported() const { return m_errorReported; }
  // The script control shows nothing when printed.
  void PaintChildWindows(HWND, CDC*, CPoint) override {}

  // The control's events.
  void OnScriptError();
  void OnScriptTimeout();
  // The template's control could not be made: 30371.
  void OnFailToLoadControls() override;

 protected:
  // The base makes the template's control; the wrapper is attached to it.
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  CScriptControl m_scriptControl;
  bool m_errorReported = false;
};

class KcScriptObj : public KcControlObj {
 public:
  KcScriptObj(const CString& name, KcGraphicCanvas* canvas);
  KcControlHostWnd* CreateHostWnd() override;
  // A script object has no properties: every one is reported as unknown.
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG, KcFieldVariant&) override { return true; }
  bool GetPropertyInfo(KcPropertyInfoDLP*) override { return true; }
  KcPropertyTarget* GetPropertyInterface(LONG) override { return nullptr; }
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();
  // No rows.
  static void GetPropertySet(KcPropertyInfoDLP*) {}

  bool GetEventDispIds(CDWordArray& ids) const override { return ClassObjectGetEventDispIds(ids); }
  bool GetEventName(LONG id, CString& name) const override { return ClassObjectGetEventName(id, name); }
  bool GetEventParams(LONG id, KcVariableDLP* params) const override {
    return ClassObjectGetEventParams(id, params);
  }
  // The events the object publishes: 3000 (error) and 3001 (time-out).
  static bool ClassObjectGetEventDispIds(CDWordArray& ids);
  // The names are strings 12234 and 3001; a name that cannot be loaded is
  // reported (1016) and answers false.
  static bool ClassObjectGetEventName(LONG id, CString& name);
  // True, with no parameters, for 3000 and 3001.
  static bool ClassObjectGetEventParams(LONG id, KcVariableDLP* params);

  // On the screen the border and tab (the window paints itself); off the
  // screen (printing, a metafile or a printer context, other than a paint
  // context) nothing, since the control shows nothing.
  void PerformDraw(KcDrawContext* dc) override;
  // The control object's extended style, without the client edge.
  DWORD GetExWindowStyle() const override { return GetExStyle(KcControlObj::GetExWindowStyle()); }
  // The control object's extended style, without the client edge.
  static DWORD GetExStyle(DWORD controlExStyle) { return controlExStyle & ~static_cast<DWORD>(WS_EX_CLIENTEDGE); }
};

// Script objects, not owned.
using KcScriptObjList = TPtrList<KcScriptObj>;
using KcScriptObjListIter = TPtrListIterator<KcScriptObj>;

// A script object named so with its hidden host window (10 by 10 pixels, a
// child of the desktop, never visible); false when any step fails.
bool CreateDynamicScript(const CString& name, KcScriptHost** host);
// Destroys the host window and releases the script object. True.
bool ReleaseDynamicScript(KcScriptHost* host);
