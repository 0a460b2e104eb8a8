#include "axl/controls/script_obj.h"

#include <atomic>

#include "axl/world/axl_module.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/property_context.h"
#include "platform/afx/module_state.h"
#include "platform/ole/connection_point.h"
#include "platform/script/script_control.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "resources/sharedres/axl_actions.h"

using namespace korvane::script;

// ------------------------------------------------------- CScriptControl

CLSID CScriptControl::GetClsid() { return CLSID_ScriptControl; }

BOOL CScriptControl::CreateControlObject() {
  RegisterScriptControlClass();
  return m_control.CreateDispatch(GetClsid());
}

CString CScriptControl::GetLanguage() {
  CString language;
  m_control.GetProperty(kDispLanguage, VT_BSTR, &language);
  return language;
}

void CScriptControl::SetLanguage(LPCTSTR language) {
  m_control.SetProperty(kDispLanguage, VT_BSTR, language != nullptr ? language : "");
}

long CScriptControl::GetTimeout() {
  long milliseconds = 0;
  m_control.GetProperty(kDispTimeout, VT_I4, &milliseconds);
  return milliseconds;
}

void CScriptControl::SetTimeout(long milliseconds) { m_control.SetProperty(kDispTimeout, VT_I4, milliseconds); }

void CScriptControl::AddCode(LPCTSTR code) {
  static const BYTE params[] = VTS_BSTR;
  m_control.InvokeHelper(kDispAddCode, DISPATCH_METHOD, VT_EMPTY, nullptr, params, code);
}

void CScriptControl::ExecuteStatement(LPCTSTR statement) {
  static const BYTE params[] = VTS_BSTR;
  m_control.InvokeHelper(kDispExecuteStatement, DISPATCH_METHOD, VT_EMPTY, nullptr, params, statement);
}

CString CScriptControl::Run(LPCTSTR procedure) {
  static const BYTE params[] = VTS_BSTR;
  m_control.InvokeHelper(kDispRun, DISPATCH_METHOD, VT_EMPTY, nullptr, params, procedure);
  return CString();
}

void CScriptControl::AddObject(LPCTSTR name, LPDISPATCH object, BOOL addMembers) {
  static const BYTE params[] = VTS_BSTR VTS_DISPATCH VTS_BOOL;
  m_control.InvokeHelper(kDispAddObject, DISPATCH_METHOD, VT_EMPTY, nullptr, params, name, object, addMembers);
}

void CScriptControl::Reset() { m_control.InvokeHelper(kDispReset, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

LPDISPATCH CScriptControl::GetError() {
  LPDISPATCH error = nullptr;
  m_control.GetProperty(kDispError, VT_DISPATCH, &error);
  return error;
}

// --------------------------------------------------------- KcScriptHost

// Hears the control's events for its host.
class KcScriptHost::EventSink final : public IDispatch {
 public:
  explicit EventSink(KcScriptHost* host) : m_host(host) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, DIID_DScriptControlSource)) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count != nullptr) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    if (m_host == nullptr) return S_OK;
    if (id == kEventError) m_host->OnScriptError();
    if (id == kEventTimeout) m_host->OnScriptTimeout();
    return S_OK;
  }
  void Detach() { m_host = nullptr; }

 private:
  virtual ~EventSink() = default;

  std::atomic<ULONG> m_refs{1};
  KcScriptHost* m_host;
};

BEGIN_MESSAGE_MAP(KcScriptHost, KcControlHostWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

KcScriptHost::KcScriptHost(KcScriptObj* owner) : KcControlHostWnd(owner) {}

KcScriptHost::~KcScriptHost() { StopEvents(); }

int KcScriptHost::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!m_scriptControl.CreateControlObject()) {
    OnFailToLoadControls();
    return -1;
  }
  IConnectionPointContainer* container = nullptr;
  IDispatch* control = m_scriptControl.GetControlDispatch();
  if (SUCCEEDED(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
    if (SUCCEEDED(container->FindConnectionPoint(DIID_DScriptControlSource, &m_point))) {
      m_sink = new EventSink(this);
      if (FAILED(m_point->Advise(m_sink, &m_cookie))) StopEvents();
    }
    container->Release();
  }
  return 0;
}

void KcScriptHost::OnDestroy() {
  StopEvents();
  m_scriptControl.ReleaseControl();
  CWnd::OnDestroy();
}

void KcScriptHost::StopEvents() {
  if (m_point != nullptr) {
    if (m_cookie != 0) m_point->Unadvise(m_cookie);
    m_point->Release();
    m_point = nullptr;
    m_cookie = 0;
  }
  if (m_sink != nullptr) {
    m_sink->Detach();
    m_sink->Release();
    m_sink = nullptr;
  }
}

void KcScriptHost::OnScriptError() {
  LPDISPATCH error = m_scriptControl.GetError();
  if (error == nullptr) return;
  COleDispatchDriver fields(error);
  long number = 0;
  long line = 0;
  long column = 0;
  CString source;
  CString description;
  CString text;
  fields.GetProperty(kDispErrorNumber, VT_I4, &number);
  fields.GetProperty(kDispErrorSource, VT_BSTR, &source);
  fields.GetProperty(kDispErrorDescription, VT_BSTR, &description);
  fields.GetProperty(kDispErrorText, VT_BSTR, &text);
  fields.GetProperty(kDispErrorLine, VT_I4, &line);
  fields.GetProperty(kDispErrorColumn, VT_I4, &column);
  CString message;
  message.Format(LoadAxlString(IDS_SCRIPT_ERROR), static_cast<int>(number), static_cast<LPCTSTR>(source),
                 static_cast<LPCTSTR>(description), static_cast<LPCTSTR>(text), static_cast<int>(line),
                 static_cast<int>(column));
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_ICONSTOP);
  m_errorReported = true;
  fields.InvokeHelper(kDispErrorClear, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void KcScriptHost::OnScriptTimeout() {
  KcUtils::KorMessageBox(LoadAxlString(IDS_SCRIPT_TIMEOUT), AfxGetAppName(), MB_ICONSTOP);
  m_errorReported = true;
}

void KcScriptHost::OnFailToLoadControls() {
  KcUtils::KorMessageBox(LoadAxlString(IDS_SCRIPT_HOST_NOT_LOADED), AfxGetAppName(), MB_OK);
}

// ---------------------------------------------------------- KcScriptObj

KcScriptObj::KcScriptObj(const CString& name, KcGraphicCanvas* canvas) : KcControlObj(name, canvas) {}

KcControlHostWnd* KcScriptObj::CreateHostWnd() { return new KcScriptHost(this); }

bool KcScriptObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                KcFieldVariant&) {
  if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
  return false;
}

bool KcScriptObj::ClassObjectGetEventDispIds(CArray<DISPID, DISPID>& ids) {
  ids.Add(kEventError);
  ids.Add(kEventTimeout);
  return true;
}

bool KcScriptObj::ClassObjectGetEventName(DISPID id, CString& name) {
  const UINT stringId = id == kEventError ? IDS_SCRIPT_EVENT_ERROR : id == kEventTimeout ? IDS_SCRIPT_EVENT_TIMEOUT : 0;
  if (stringId == 0) return false;
  name = LoadAxlString(stringId);
  if (!name.IsEmpty()) return true;
  CString message;
  message.Format(LoadAxlString(IDS_ERR_STRING_NOT_LOADED), static_cast<int>(stringId));
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK);
  return false;
}

bool KcScriptObj::ClassObjectGetEventParams(DISPID id, CStringArray& names) {
  names.RemoveAll();
  return id == kEventError || id == kEventTimeout;
}

// ------------------------------------------------------ hidden hosts

bool CreateDynamicScript(const CString& name, KcScriptHost** host) {
  if (host == nullptr) return false;
  auto* object = new KcScriptObj(name, nullptr);
  auto* window = static_cast<KcScriptHost*>(object->CreateHostWnd());
  if (window == nullptr) {
    object->Release();
    return false;
  }
  if (!window->CreateEx(0, nullptr, nullptr, WS_CHILD, 0, 0, 10, 10, ::GetDesktopWindow(), nullptr)) {
    delete window;
    object->Release();
    return false;
  }
  window->OnInitialUpdate();
  *host = window;
  return true;
}

bool ReleaseDynamicScript(KcScriptHost* host) {
  KcControlObj* object = host->GetControlObj();
  host->DestroyWindow();
  delete host;
  if (object != nullptr) object->Release();
  return true;
}
