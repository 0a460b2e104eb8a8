#include "axl/controls/script_obj.h"

#include "axl/controls/hidden_host.h"
#include "axl/world/axl_module.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/class_info.h"
#include "gpk/props/property_context.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/module_state.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/kernel/resources.h"
#include "platform/script/script_control.h"
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "resources/sharedres/axl_actions.h"

using namespace korvane::script;

// -------------------------------------------------- the driven objects

long CScriptError::GetNumber() {
  long value = 0;
  GetProperty(kDispErrorNumber, VT_I4, &value);
  return value;
}

CString CScriptError::GetSource() {
  CString value;
  GetProperty(kDispErrorSource, VT_BSTR, &value);
  return value;
}

CString CScriptError::GetDescription() {
  CString value;
  GetProperty(kDispErrorDescription, VT_BSTR, &value);
  return value;
}

CString CScriptError::GetHelpFile() {
  CString value;
  GetProperty(kDispErrorHelpFile, VT_BSTR, &value);
  return value;
}

long CScriptError::GetHelpContext() {
  long value = 0;
  GetProperty(kDispErrorHelpContext, VT_I4, &value);
  return value;
}

CString CScriptError::GetText() {
  CString value;
  GetProperty(kDispErrorText, VT_BSTR, &value);
  return value;
}

long CScriptError::GetLine() {
  long value = 0;
  GetProperty(kDispErrorLine, VT_I4, &value);
  return value;
}

long CScriptError::GetColumn() {
  long value = 0;
  GetProperty(kDispErrorColumn, VT_I4, &value);
  return value;
}

void CScriptError::Clear() { InvokeHelper(kDispErrorClear, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

namespace {

long CollectionCount(COleDispatchDriver& collection) {
  long count = 0;
  collection.GetProperty(kDispCount, VT_I4, &count);
  return count;
}

LPDISPATCH CollectionItem(COleDispatchDriver& collection, long index) {
  static const BYTE params[] = VTS_I4;
  LPDISPATCH item = nullptr;
  collection.InvokeHelper(kDispItem, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, &item, params, index);
  return item;
}

}  // namespace

long CScriptModuleCollection::GetCount() { return CollectionCount(*this); }
LPDISPATCH CScriptModuleCollection::GetItem(long index) { return CollectionItem(*this, index); }
long CScriptProcedureCollection::GetCount() { return CollectionCount(*this); }
LPDISPATCH CScriptProcedureCollection::GetItem(long index) { return CollectionItem(*this, index); }

// ------------------------------------------------------- CScriptControl

IMPLEMENT_DYNCREATE(CScriptControl, KcSiteControlWnd)

CLSID CScriptControl::GetClsid() { return CLSID_ScriptControl; }

BOOL CScriptControl::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                            UINT nID, CCreateContext*) {
  return Create(lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CScriptControl::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                            CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
  RegisterScriptControlClass();
  if (!CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey))
    return FALSE;
  return AttachDispatch();
}

CString CScriptControl::GetLanguage() {
  CString language;
  m_control.GetProperty(kDispLanguage, VT_BSTR, &language);
  return language;
}

void CScriptControl::SetLanguage(LPCTSTR language) {
  m_control.SetProperty(kDispLanguage, VT_BSTR, language != nullptr ? language : "");
}

long CScriptControl::GetState() {
  long state = 0;
  m_control.GetProperty(kDispState, VT_I4, &state);
  return state;
}

void CScriptControl::SetState(long state) { m_control.SetProperty(kDispState, VT_I4, state); }

long CScriptControl::GetSitehWnd() {
  long window = 0;
  m_control.GetProperty(kDispSitehWnd, VT_I4, &window);
  return window;
}

void CScriptControl::SetSitehWnd(long window) { m_control.SetProperty(kDispSitehWnd, VT_I4, window); }

long CScriptControl::GetTimeout() {
  long milliseconds = 0;
  m_control.GetProperty(kDispTimeout, VT_I4, &milliseconds);
  return milliseconds;
}

void CScriptControl::SetTimeout(long milliseconds) { m_control.SetProperty(kDispTimeout, VT_I4, milliseconds); }

BOOL CScriptControl::GetAllowUI() {
  BOOL allow = FALSE;
  m_control.GetProperty(kDispAllowUI, VT_BOOL, &allow);
  return allow;
}

void CScriptControl::SetAllowUI(BOOL allow) { m_control.SetProperty(kDispAllowUI, VT_BOOL, allow); }

BOOL CScriptControl::GetUseSafeSubset() {
  BOOL safe = FALSE;
  m_control.GetProperty(kDispUseSafeSubset, VT_BOOL, &safe);
  return safe;
}

void CScriptControl::SetUseSafeSubset(BOOL safe) { m_control.SetProperty(kDispUseSafeSubset, VT_BOOL, safe); }

CScriptModuleCollection CScriptControl::GetModules() {
  LPDISPATCH modules = nullptr;
  m_control.GetProperty(kDispModules, VT_DISPATCH, &modules);
  return CScriptModuleCollection(modules);
}

CScriptError CScriptControl::GetError() {
  LPDISPATCH error = nullptr;
  m_control.GetProperty(kDispError, VT_DISPATCH, &error);
  return CScriptError(error);
}

LPDISPATCH CScriptControl::GetCodeObject() {
  LPDISPATCH code = nullptr;
  m_control.GetProperty(kDispCodeObject, VT_DISPATCH, &code);
  return code;
}

CScriptProcedureCollection CScriptControl::GetProcedures() {
  LPDISPATCH procedures = nullptr;
  m_control.GetProperty(kDispProcedures, VT_DISPATCH, &procedures);
  return CScriptProcedureCollection(procedures);
}

void CScriptControl::AddCode(LPCTSTR code) {
  static const BYTE params[] = VTS_BSTR;
  m_control.InvokeHelper(kDispAddCode, DISPATCH_METHOD, VT_EMPTY, nullptr, params, code);
}

VARIANT CScriptControl::Eval(LPCTSTR expression) {
  static const BYTE params[] = VTS_BSTR;
  VARIANT result;
  VariantInit(&result);
  m_control.InvokeHelper(kDispEval, DISPATCH_METHOD, VT_VARIANT, &result, params, expression);
  return result;
}

void CScriptControl::ExecuteStatement(LPCTSTR statement) {
  static const BYTE params[] = VTS_BSTR;
  m_control.InvokeHelper(kDispExecuteStatement, DISPATCH_METHOD, VT_EMPTY, nullptr, params, statement);
}

CString CScriptControl::Run(LPCTSTR procedure, VARIANT*, int) {
  static const BYTE params[] = VTS_BSTR;
  m_control.InvokeHelper(kDispRun, DISPATCH_METHOD, VT_EMPTY, nullptr, params, procedure);
  return CString();
}

void CScriptControl::AddObject(LPCTSTR name, LPDISPATCH object, BOOL addMembers) {
  static const BYTE params[] = VTS_BSTR VTS_DISPATCH VTS_BOOL;
  m_control.InvokeHelper(kDispAddObject, DISPATCH_METHOD, VT_EMPTY, nullptr, params, name, object, addMembers);
}

void CScriptControl::Reset() { m_control.InvokeHelper(kDispReset, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

// --------------------------------------------------------- KcScriptHost

BEGIN_MESSAGE_MAP(KcScriptHost, KcControlHostWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(KcScriptHost, KcControlHostWnd)
ON_EVENT(KcScriptHost, KcScriptHost::kControlId, 3000, OnScriptError, VTS_NONE)
ON_EVENT(KcScriptHost, KcScriptHost::kControlId, 3001, OnScriptTimeout, VTS_NONE)
END_EVENTSINK_MAP()

KcScriptHost::KcScriptHost(KcScriptObj* owner) : KcControlHostWnd(owner, kTemplateId) {}

int KcScriptHost::OnCreate(LPCREATESTRUCT lpcs) {
  // The template names the control by class id: the class must be known.
  RegisterScriptControlClass();
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  return m_scriptControl.AttachToSite(kControlId, this) ? 0 : -1;
}

void KcScriptHost::OnDestroy() {
  // The wrapper lets the control go before the container closes it.
  m_scriptControl.DetachFromSite();
  KcControlHostWnd::OnDestroy();
}

void KcScriptHost::OnScriptError() {
  CScriptError error = m_scriptControl.GetError();
  if (error.m_lpDispatch == nullptr) return;
  const long number = error.GetNumber();
  const CString source = error.GetSource();
  const CString description = error.GetDescription();
  error.GetHelpFile();
  error.GetHelpContext();
  const CString text = error.GetText();
  const long line = error.GetLine();
  const long column = error.GetColumn();
  CString message;
  message.Format(LoadAxlString(IDS_SCRIPT_ERROR), static_cast<int>(number), static_cast<LPCTSTR>(source),
                 static_cast<LPCTSTR>(description), static_cast<LPCTSTR>(text), static_cast<int>(line),
                 static_cast<int>(column));
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_ICONSTOP);
  m_errorReported = true;
  error.Clear();
}

void KcScriptHost::OnScriptTimeout() {
  KcUtils::KorMessageBox(LoadAxlString(IDS_SCRIPT_TIMEOUT), AfxGetAppName(), MB_ICONSTOP);
  m_errorReported = true;
}

void KcScriptHost::OnFailToLoadControls() {
  KcUtils::KorMessageBox(LoadAxlString(IDS_SCRIPT_HOST_NOT_LOADED), AfxGetAppName(), MB_OK);
}

// ---------------------------------------------------------- KcScriptObj

KcScriptObj::KcScriptObj(const CString& name, KcGraphicCanvas* canvas) : KcControlObj(name, canvas, TabbedBorder) {}

KcControlHostWnd* KcScriptObj::CreateHostWnd() { return new KcScriptHost(this); }

KiClassInfo* KcScriptObj::GetClassInfoStatic() { return TClassInfoCache<KcScriptObj>::Instance(); }

bool KcScriptObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                KcFieldVariant&) {
  if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
  return false;
}

bool KcScriptObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  ids.Add(static_cast<DWORD>(kEventError));
  ids.Add(static_cast<DWORD>(kEventTimeout));
  return true;
}

bool KcScriptObj::ClassObjectGetEventName(LONG id, CString& name) {
  const UINT stringId = id == kEventError ? IDS_SCRIPT_EVENT_ERROR : id == kEventTimeout ? IDS_SCRIPT_EVENT_TIMEOUT : 0;
  if (stringId == 0) return false;
  name = LoadAxlString(stringId);
  if (!name.IsEmpty()) return true;
  CString message;
  message.Format(LoadAxlString(IDS_ERR_STRING_NOT_LOADED), static_cast<int>(stringId));
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK);
  return false;
}

bool KcScriptObj::ClassObjectGetEventParams(LONG id, KcVariableDLP*) {
  return id == kEventError || id == kEventTimeout;
}

void KcScriptObj::PerformDraw(KcDrawContext* dc) {
  if (dc == nullptr) return;
  // The script control shows nothing: on paper (a printing canvas, a
  // metafile or a printer context) the object draws nothing at all.
  const KcDrawContext::KeDCTypeEnums type = dc->GetDCType();
  const KcGraphicCanvas* canvas = GetCanvas();
  const bool screen = ((canvas == nullptr || !canvas->IsPrinting()) && type != KcDrawContext::MetafileDC &&
                       type != KcDrawContext::PrinterDC) ||
                      type == KcDrawContext::PaintDC;
  if (screen) DrawOnScreenElsePrint(dc);
}

// ------------------------------------------------------ hidden hosts

bool CreateDynamicScript(const CString& name, KcScriptHost** host) {
  return CreateHiddenHost<KcScriptObj>(name, host);
}

bool ReleaseDynamicScript(KcScriptHost* host) { return ReleaseHiddenHost(host); }
