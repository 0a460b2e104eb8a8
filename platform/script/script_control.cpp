#include "platform/script/script_control.h"

#include <atomic>
#include <mutex>
#include <string>

#include "platform/ole/connection_point.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/static_class_factory.h"
#include "platform/script/jscript_engine.h"

namespace {

using korvane::ole::DispatchCall;
using korvane::ole::DispatchError;
using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;
using korvane::script::ScriptError;

class ScriptControl;

// The control's error object: the fields of the last failure.
class ErrorObject final : public korvane::ole::TableDispatch<ErrorObject> {
 public:
  explicit ErrorObject(ScriptControl* owner) : m_owner(owner) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  long GetNumber();
  BSTR GetSource();
  BSTR GetDescription();
  BSTR GetHelpFile() { return korvane::ole::BstrFromUtf8(""); }
  long GetHelpContext() { return 0; }
  BSTR GetText();
  long GetLine();
  long GetColumn();
  void Clear();

 private:
  friend class korvane::ole::TableDispatch<ErrorObject>;
  static const DispatchTable& Table();
  ScriptControl* m_owner;
};

class ScriptControl final : public korvane::ole::TableDispatch<ScriptControl> {
 public:
  ScriptControl()
      : m_events(static_cast<IDispatch*>(this), korvane::script::DIID_DScriptControlSource),
        m_container(static_cast<IDispatch*>(this), {&m_events}),
        m_error(this) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
      *ppv = static_cast<IDispatch*>(this);
    } else if (IsEqualIID(riid, IID_IConnectionPointContainer)) {
      *ppv = static_cast<IConnectionPointContainer*>(&m_container);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }

  BSTR GetLanguage() { return korvane::ole::BstrFromUtf8(m_language); }
  void SetLanguage(const char* language) {
    const std::string name = language != nullptr ? language : "";
    if (name.empty()) {
      Reset();
      m_language.clear();
      return;
    }
    if (EqualsNoCase(name, "JScript")) {
      m_language = "JScript";
      return;
    }
    throw DispatchError{DISP_E_EXCEPTION, 0, "ScriptControl",
                        EqualsNoCase(name, "VBScript") ? "VBScript is not available"
                                                       : "The language '" + name + "' is not available"};
  }
  long GetState() { return m_state; }
  void SetState(long state) { m_state = state; }
  long GetSitehWnd() { return m_site; }
  void SetSitehWnd(long site) { m_site = site; }
  long GetTimeout() { return static_cast<long>(m_engine.GetTimeout()); }
  void SetTimeout(long milliseconds) {
    if (milliseconds <= 0) throw DispatchError{DISP_E_EXCEPTION, 0, "ScriptControl", "Invalid time-out"};
    m_engine.SetTimeout(static_cast<unsigned long>(milliseconds));
  }
  bool GetAllowUI() { return m_allowUI; }
  void SetAllowUI(bool allow) { m_allowUI = allow; }
  bool GetUseSafeSubset() { return m_safeSubset; }
  void SetUseSafeSubset(bool safe) { m_safeSubset = safe; }
  IDispatch* GetError() {
    m_error.AddRef();
    return &m_error;
  }

  void AddCode(const char* code) {
    RequireLanguage();
    if (!m_engine.AddCode(code)) Fail();
  }
  VARIANT Eval(const char* expression) {
    RequireLanguage();
    VARIANT result;
    VariantInit(&result);
    if (!m_engine.Eval(expression, &result)) Fail();
    return result;
  }
  void ExecuteStatement(const char* statement) {
    RequireLanguage();
    if (!m_engine.Eval(statement, nullptr)) Fail();
  }
  void Run(const char* procedure) {
    RequireLanguage();
    if (!m_engine.Run(procedure)) Fail();
  }
  void AddObject(const char* name, IDispatch* object, bool) {
    RequireLanguage();
    if (object == nullptr || !m_engine.AddObject(name, object))
      throw DispatchError{DISP_E_EXCEPTION, 0, "ScriptControl", "The object cannot be added"};
  }
  void Reset() {
    m_engine.Reset();
    m_lastError = ScriptError();
  }

  const ScriptError& LastError() const { return m_lastError; }
  void ClearError() { m_lastError = ScriptError(); }

 private:
  friend class korvane::ole::TableDispatch<ScriptControl>;

  static bool EqualsNoCase(const std::string& a, const char* b) {
    if (a.size() != std::char_traits<char>::length(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  }

  void RequireLanguage() {
    if (m_language.empty())
      throw DispatchError{DISP_E_EXCEPTION, 0, "ScriptControl", "The language has not been set"};
  }

  // Keeps the error, tells the sinks and raises it to the caller.
  [[noreturn]] void Fail() {
    m_lastError = m_engine.GetError();
    const bool timedOut = m_engine.TimedOut();
    // A sink may release the control while it is told.
    AddRef();
    m_events.Fire(timedOut ? korvane::script::kEventTimeout : korvane::script::kEventError, nullptr, 0);
    const ScriptError error = m_lastError;
    Release();
    throw DispatchError{static_cast<SCODE>(0x800A0000u | (static_cast<unsigned long>(error.number) & 0xFFFF)),
                        0, error.source, error.description};
  }

  static const DispatchTable& Table() {
    static const DispatchMember kMembers[] = {
        {1500, "Language", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE, &DispatchCall<&ScriptControl::GetLanguage>::Call},
        {1500, "Language", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BSTR, &DispatchCall<&ScriptControl::SetLanguage>::Call},
        {1501, "State", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE, &DispatchCall<&ScriptControl::GetState>::Call},
        {1501, "State", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_I4, &DispatchCall<&ScriptControl::SetState>::Call},
        {1502, "SitehWnd", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE, &DispatchCall<&ScriptControl::GetSitehWnd>::Call},
        {1502, "SitehWnd", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_I4, &DispatchCall<&ScriptControl::SetSitehWnd>::Call},
        {1503, "Timeout", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE, &DispatchCall<&ScriptControl::GetTimeout>::Call},
        {1503, "Timeout", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_I4, &DispatchCall<&ScriptControl::SetTimeout>::Call},
        {1504, "AllowUI", DISPATCH_PROPERTYGET, VT_BOOL, VTS_NONE, &DispatchCall<&ScriptControl::GetAllowUI>::Call},
        {1504, "AllowUI", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BOOL, &DispatchCall<&ScriptControl::SetAllowUI>::Call},
        {1505, "UseSafeSubset", DISPATCH_PROPERTYGET, VT_BOOL, VTS_NONE,
         &DispatchCall<&ScriptControl::GetUseSafeSubset>::Call},
        {1505, "UseSafeSubset", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BOOL,
         &DispatchCall<&ScriptControl::SetUseSafeSubset>::Call},
        {1507, "Error", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE, &DispatchCall<&ScriptControl::GetError>::Call},
        {2000, "AddCode", DISPATCH_METHOD, VT_EMPTY, VTS_BSTR, &DispatchCall<&ScriptControl::AddCode>::Call},
        {2001, "Eval", DISPATCH_METHOD, VT_VARIANT, VTS_BSTR, &DispatchCall<&ScriptControl::Eval>::Call},
        {2002, "ExecuteStatement", DISPATCH_METHOD, VT_EMPTY, VTS_BSTR,
         &DispatchCall<&ScriptControl::ExecuteStatement>::Call},
        {2003, "Run", DISPATCH_METHOD, VT_EMPTY, VTS_BSTR, &DispatchCall<&ScriptControl::Run>::Call},
        {2500, "AddObject", DISPATCH_METHOD, VT_EMPTY, VTS_BSTR VTS_DISPATCH VTS_BOOL,
         &DispatchCall<&ScriptControl::AddObject>::Call},
        {2501, "Reset", DISPATCH_METHOD, VT_EMPTY, VTS_NONE, &DispatchCall<&ScriptControl::Reset>::Call},
    };
    static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
    return table;
  }

  std::atomic<ULONG> m_refs{1};
  korvane::ole::ConnectionPoint m_events;
  korvane::ole::ConnectionPointContainer m_container;
  ErrorObject m_error;
  korvane::script::JScriptEngine m_engine;
  ScriptError m_lastError;
  std::string m_language;
  long m_state = 0;
  long m_site = 0;
  bool m_allowUI = true;
  bool m_safeSubset = false;
};

HRESULT ErrorObject::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDispatch)) {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  *ppv = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}
// The error object lives inside its control and counts with it.
ULONG ErrorObject::AddRef() { return m_owner->AddRef(); }
ULONG ErrorObject::Release() { return m_owner->Release(); }
long ErrorObject::GetNumber() { return m_owner->LastError().number; }
BSTR ErrorObject::GetSource() { return korvane::ole::BstrFromUtf8(m_owner->LastError().source); }
BSTR ErrorObject::GetDescription() { return korvane::ole::BstrFromUtf8(m_owner->LastError().description); }
BSTR ErrorObject::GetText() { return korvane::ole::BstrFromUtf8(m_owner->LastError().text); }
long ErrorObject::GetLine() { return m_owner->LastError().line; }
long ErrorObject::GetColumn() { return m_owner->LastError().column; }
void ErrorObject::Clear() { m_owner->ClearError(); }

const DispatchTable& ErrorObject::Table() {
  static const DispatchMember kMembers[] = {
      {201, "Number", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE, &DispatchCall<&ErrorObject::GetNumber>::Call},
      {202, "Source", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE, &DispatchCall<&ErrorObject::GetSource>::Call},
      {203, "Description", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE,
       &DispatchCall<&ErrorObject::GetDescription>::Call},
      {204, "HelpFile", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE, &DispatchCall<&ErrorObject::GetHelpFile>::Call},
      {205, "HelpContext", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE, &DispatchCall<&ErrorObject::GetHelpContext>::Call},
      {-517, "Text", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE, &DispatchCall<&ErrorObject::GetText>::Call},
      {206, "Line", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE, &DispatchCall<&ErrorObject::GetLine>::Call},
      {-529, "Column", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE, &DispatchCall<&ErrorObject::GetColumn>::Call},
      {208, "Clear", DISPATCH_METHOD, VT_EMPTY, VTS_NONE, &DispatchCall<&ErrorObject::Clear>::Call},
  };
  static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
  return table;
}

std::atomic<long> g_locks{0};

}  // namespace

namespace korvane::script {

HRESULT CreateScriptControl(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  auto* control = new ScriptControl;
  const HRESULT hr = control->QueryInterface(riid, ppv);
  control->Release();
  return hr;
}

void RegisterScriptControlClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    static korvane::ole::StaticClassFactory factory(g_locks, [](IUnknown* outer, REFIID riid, void** ppv) {
      return outer != nullptr ? CLASS_E_NOAGGREGATION : CreateScriptControl(riid, ppv);
    });
    DWORD cookie = 0;
    CoRegisterClassObject(CLSID_ScriptControl, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  });
}

}  // namespace korvane::script
