// The script control and the script object that hosts it.
//
// CScriptControl is the program's wrapper of the script control component:
// each operation invokes one of the control's dispatch ids, and failures
// raise the class library's dispatch exceptions. KcScriptHost is the hidden
// host window of one script object: it makes the control when its window is
// created, hears the control's error and time-out events and reports each
// in a message box (30362, 30363), setting the flag that keeps the caller
// from reporting the same failure again. KcScriptObj is the control object
// that owns such a host; CreateDynamicScript makes one outside any scene for
// a single run of a script and ReleaseDynamicScript ends it.
#pragma once

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "platform/afx/ole/dispatch_driver.h"
#include "platform/ole/connection_point.h"

class CScriptControl : public CWnd {
 public:
  CScriptControl() = default;
  CScriptControl(const CScriptControl&) = delete;
  CScriptControl& operator=(const CScriptControl&) = delete;

  static CLSID GetClsid();
  // Makes the control component; FALSE when it cannot be made.
  BOOL CreateControlObject();
  // The control's dispatch (no reference added), or null.
  IDispatch* GetControlDispatch() const { return m_control.m_lpDispatch; }
  void ReleaseControl() { m_control.ReleaseDispatch(); }

  CString GetLanguage();
  // An empty name resets the engine.
  void SetLanguage(LPCTSTR language);
  long GetTimeout();
  void SetTimeout(long milliseconds);
  void AddCode(LPCTSTR code);
  void ExecuteStatement(LPCTSTR statement);
  // Runs the procedure without arguments; the result is dropped and an
  // empty text returned.
  CString Run(LPCTSTR procedure);
  void AddObject(LPCTSTR name, LPDISPATCH object, BOOL addMembers);
  void Reset();
  // The control's error object.
  LPDISPATCH GetError();

 private:
  COleDispatchDriver m_control;
};

class KcScriptObj;

class KcScriptHost : public KcControlHostWnd {
 public:
  static constexpr UINT kTemplateId = 15383;
  static constexpr UINT kControlId = 2049;

  explicit KcScriptHost(KcScriptObj* owner);
  ~KcScriptHost() override;

  CScriptControl* GetControlWnd() { return &m_scriptControl; }
  // An error or time-out was shown to the user for the current run.
  bool IsErrorReported() const { return m_errorReported; }
  void OnInitialUpdate() override {}

  // The control's events.
  void OnScriptError();
  void OnScriptTimeout();
  // The control could not be made: 30371.
  virtual void OnFailToLoadControls();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  class EventSink;
  void StopEvents();

  CScriptControl m_scriptControl;
  bool m_errorReported = false;
  EventSink* m_sink = nullptr;
  IConnectionPoint* m_point = nullptr;
  DWORD m_cookie = 0;
};

class KcScriptObj : public KcControlObj {
 public:
  KcScriptObj(const CString& name, KcGraphicCanvas* canvas);
  KcControlHostWnd* CreateHostWnd() override;
  // A script object has no properties: every one is reported as unknown.
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG, KcFieldVariant&) override { return true; }

  // The events the object publishes: 3000 (error) and 3001 (time-out).
  static bool ClassObjectGetEventDispIds(CArray<DISPID, DISPID>& ids);
  // The names are strings 12234 and 3001.
  static bool ClassObjectGetEventName(DISPID id, CString& name);
  static bool ClassObjectGetEventParams(DISPID id, CStringArray& names);
};

// A script object named so with its hidden host window (10 by 10 pixels, a
// child of the desktop, never visible); false when any step fails.
bool CreateDynamicScript(const CString& name, KcScriptHost** host);
// Destroys the host window and releases the script object. True.
bool ReleaseDynamicScript(KcScriptHost* host);
