/*
 * Implements the script control, an automation object that an OLE container can host and that runs
 * code through its own JScriptEngine. Clients reach its members through a dispatch table, and
 * running code requires that a language has been set. When the engine reports a failure, Fail
 * keeps the error, fires an event unless events are frozen, and throws a DispatchError. The error,
 * code and module objects live inside the control and share its reference count, while procedure
 * collections are separate snapshots with counts of their own. CodeObject exposes the script's
 * globals by handing out ids for names, and those ids last until Reset. RegisterScriptControlClass
 * makes the control available to COM through a class factory.
 */
#include "platform/script/script_control.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/control.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/static_class_factory.h"
#include "platform/script/jscript_engine.h"
#include "platform/user/painting.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace {

using korvane::ole::DispatchCall;
using korvane::ole::DispatchError;
using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;
using korvane::script::ScriptError;
using korvane::script::ScriptProcedure;

// Declared ahead because the inner objects point to the control while the control holds them by
// value. Their members that use it are defined after its class.
class ScriptControl;

const char kWindowClass[] = "KorvaneScriptControl";

// The control's inner objects answer IUnknown and IDispatch only.
HRESULT AnswerDispatchOnly(IDispatch* object, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  // The result pointer is set to null on refusal, as COM requires, so a caller that ignores the
  // status does not use a stale pointer.
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDispatch)) {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  *ppv = object;
  // The count that goes up is the object's own for procedures and their collection, and the
  // control's for the contained objects.
  object->AddRef();
  return S_OK;
}

// An inner object that lives inside its control and counts with it.
template <typename Derived>
class ContainedDispatch : public korvane::ole::TableDispatch<Derived> {
 public:
  // The owner is kept as a plain pointer without a reference: the object is part of its owner, and
  // a counted reference would keep the control alive forever.
  explicit ContainedDispatch(ScriptControl* owner) : m_owner(owner) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return AnswerDispatchOnly(this, riid, ppv); }
  ULONG AddRef() override;
  ULONG Release() override;

 protected:
  ScriptControl* m_owner;
};

// One procedure of the procedures collection.
class ProcedureObject final : public korvane::ole::TableDispatch<ProcedureObject> {
 public:
  explicit ProcedureObject(ScriptProcedure procedure) : m_procedure(std::move(procedure)) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG count = --m_refs;
    // The decremented count is held in a local because the object is gone after the delete.
    if (count == 0) delete this;
    return count;
  }
  BSTR GetName() { return korvane::ole::BstrFromUtf8(m_procedure.name); }
  long GetNumArgs() { return m_procedure.numArgs; }
  // JScript functions may always return a value.
  bool GetHasReturnValue() { return true; }

 private:
  friend class korvane::ole::TableDispatch<ProcedureObject>;
  // A private destructor leaves Release as the way to end the object's life, so it cannot be
  // placed on the stack or deleted from outside.
  ~ProcedureObject() = default;
  static const DispatchTable& Table();
  // Starts at 1 for the creator; GetItem hands that reference to its caller without another
  // AddRef.
  std::atomic<ULONG> m_refs{1};
  ScriptProcedure m_procedure;
};

// The procedures of the code at the moment it was asked for; items are
// counted from 1.
class ProcedureCollection final : public korvane::ole::TableDispatch<ProcedureCollection> {
 public:
  // The list is moved in and does not change afterwards, so code added later shows up only in a
  // newly requested collection.
  explicit ProcedureCollection(std::vector<ScriptProcedure> procedures) : m_procedures(std::move(procedures)) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }
  long GetCount() { return static_cast<long>(m_procedures.size()); }
  IDispatch* GetItem(long index) {
    // Testing for less than 1 first keeps a negative index from turning into a huge unsigned one.
    // With three procedures, indexes 1 to 3 read elements 0 to 2, while 0 and 4 throw.
    if (index < 1 || static_cast<size_t>(index) > m_procedures.size())
      throw DispatchError{DISP_E_BADINDEX, 0, "ScriptControl", "There is no procedure at that index"};
    return new ProcedureObject(m_procedures[static_cast<size_t>(index) - 1]);
  }

 private:
  // The base class needs access to the private Table of the class derived from it.
  friend class korvane::ole::TableDispatch<ProcedureCollection>;
  ~ProcedureCollection() = default;
  static const DispatchTable& Table();
  std::atomic<ULONG> m_refs{1};
  std::vector<ScriptProcedure> m_procedures;
};

// The code object: the script's globals as members. A name that the script
// defines gets an id; a method call runs the function with the arguments,
// a property get reads the global and a put sets it.
class CodeObject final : public IDispatch {
 public:
  explicit CodeObject(ScriptControl* owner) : m_owner(owner) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // Reports that there is no type information, so clients have to find members by name through
  // GetIDsOfNames.
  HRESULT GetTypeInfoCount(UINT* pctinfo) override {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                 UINT*) override;
  // Forgets the ids (the code was reset).
  void Forget() {
    // Both containers are emptied together because they describe the same ids. Numbering starts
    // again at 1, so an id obtained before a reset may later stand for another name, and clients
    // must look names up again.
    m_ids.clear();
    m_names.clear();
  }

 private:
  ScriptControl* m_owner;
  // m_ids leads from a name to its id, and m_names leads back, with id n at element n - 1. Names
  // are only appended between resets, so an id keeps its meaning until Forget.
  std::map<std::string, DISPID> m_ids;
  std::vector<std::string> m_names;
};

// The control's one module, "Global".
class GlobalModule final : public ContainedDispatch<GlobalModule> {
 public:
  using ContainedDispatch::ContainedDispatch;
  BSTR GetName() { return korvane::ole::BstrFromUtf8("Global"); }
  IDispatch* GetCodeObject();
  IDispatch* GetProcedures();

 private:
  friend class korvane::ole::TableDispatch<GlobalModule>;
  static const DispatchTable& Table();
};

// The modules collection: the global module, item 1.
class ModuleCollection final : public ContainedDispatch<ModuleCollection> {
 public:
  using ContainedDispatch::ContainedDispatch;
  long GetCount() { return 1; }
  IDispatch* GetItem(long index);

 private:
  friend class korvane::ole::TableDispatch<ModuleCollection>;
  static const DispatchTable& Table();
};

// The control's error object: the fields of the last failure.
class ErrorObject final : public ContainedDispatch<ErrorObject> {
 public:
  using ContainedDispatch::ContainedDispatch;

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
};

// The persisted state, 40 bytes little-endian: the format version (1), the
// time-out in milliseconds, AllowUI, UseSafeSubset (32 bits each) and the
// language's name, zero-padded to 24 bytes.
constexpr uint32_t kStateVersion = 1;
// The 24 bytes include at least one terminating zero, leaving room for a name of up to 23
// characters. With the four 32-bit fields in front, that makes 16 + 24 = 40 bytes.
constexpr size_t kLanguageBytes = 24;

// The object that COM clients hold. All its interfaces, and the objects inside it, share m_refs,
// so a client that holds only the error object still keeps the whole control alive.
class ScriptControl final : public korvane::ole::TableDispatch<ScriptControl>,
                            public IOleObject,
                            public IOleInPlaceObject,
                            public IViewObject2,
                            public IPersistStreamInit,
                            public IOleControl,
                            public IProvideClassInfo2 {
 public:
  // The inner objects merely store the pointer to the control, which is still under construction
  // here. m_events is declared before m_container and so exists when the container receives its
  // address.
  ScriptControl()
      : m_events(static_cast<IDispatch*>(this), korvane::script::DIID_DScriptControlSource),
        m_container(static_cast<IDispatch*>(this), {&m_events}),
        m_error(this),
        m_code(this),
        m_module(this),
        m_modules(this) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    // COM identity requires the same pointer for every request for IUnknown. Several bases derive
    // from IUnknown, so the IDispatch base is the one chosen for it.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
      *ppv = static_cast<IDispatch*>(this);
    } else if (IsEqualIID(riid, IID_IConnectionPointContainer)) {
      *ppv = static_cast<IConnectionPointContainer*>(&m_container);
    } else if (IsEqualIID(riid, IID_IOleObject)) {
      *ppv = static_cast<IOleObject*>(this);
    } else if (IsEqualIID(riid, IID_IOleInPlaceObject) || IsEqualIID(riid, IID_IOleWindow)) {
      *ppv = static_cast<IOleInPlaceObject*>(this);
    } else if (IsEqualIID(riid, IID_IViewObject2) || IsEqualIID(riid, IID_IViewObject)) {
      *ppv = static_cast<IViewObject2*>(this);
    } else if (IsEqualIID(riid, IID_IPersistStreamInit)) {
      *ppv = static_cast<IPersistStreamInit*>(this);
    } else if (IsEqualIID(riid, IID_IOleControl)) {
      *ppv = static_cast<IOleControl*>(this);
    } else if (IsEqualIID(riid, IID_IProvideClassInfo) || IsEqualIID(riid, IID_IProvideClassInfo2)) {
      *ppv = static_cast<IProvideClassInfo2*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    // One AddRef serves all the branches above, since each pointer handed out counts on the same
    // object.
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }

  // IDispatch (the table's; named here because the other bases are not
  // dispatch interfaces).
  using korvane::ole::TableDispatch<ScriptControl>::GetTypeInfoCount;
  using korvane::ole::TableDispatch<ScriptControl>::GetTypeInfo;
  using korvane::ole::TableDispatch<ScriptControl>::GetIDsOfNames;
  using korvane::ole::TableDispatch<ScriptControl>::Invoke;

  // IOleObject: in place, the control is a window of its own inside the
  // container's window at the rectangle given.
  HRESULT SetClientSite(IOleClientSite* site) override {
    // The new site is referenced before the old one is released, so setting the same site again
    // cannot drop its last reference in between. A null site simply lets go of the current one.
    if (site != nullptr) site->AddRef();
    if (m_clientSite != nullptr) m_clientSite->Release();
    m_clientSite = site;
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** ppClientSite) override {
    if (ppClientSite == nullptr) return E_POINTER;
    if (m_clientSite != nullptr) m_clientSite->AddRef();
    *ppClientSite = m_clientSite;
    return S_OK;
  }
  // Undoes activation and drops the sinks and the site. The destructor calls it too, so it has to
  // cope with a control that is already closed or was never activated. The save option is ignored:
  // state is written only when the container calls Save.
  HRESULT Close(DWORD) override {
    if (m_window != nullptr) {
      ::DestroyWindow(m_window);
      m_window = nullptr;
    }
    m_events.UnadviseAll();
    return SetClientSite(nullptr);
  }
  HRESULT DoVerb(LONG iVerb, IOleClientSite*, HWND hwndParent, LPCRECT rect) override {
    if (iVerb != OLEIVERB_INPLACEACTIVATE && iVerb != OLEIVERB_SHOW && iVerb != OLEIVERB_PRIMARY) return E_NOTIMPL;
    // Activating an active control succeeds without looking at the rectangle; SetObjectRects is
    // what moves the window.
    if (m_window != nullptr) return S_OK;
    if (hwndParent == nullptr || rect == nullptr) return E_INVALIDARG;
    RegisterWindowClass();
    // The rectangle is given by its edges, so the size comes from differences: left 10, top 20,
    // right 110, bottom 70 makes a window of 100 by 50 at (10, 20).
    m_window = ::CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE, rect->left, rect->top,
                                 rect->right - rect->left, rect->bottom - rect->top, hwndParent, nullptr, nullptr,
                                 nullptr);
    return m_window != nullptr ? S_OK : E_FAIL;
  }
  // The flags ask the container to set the client site before it loads any state, and to activate
  // the control whenever it is visible.
  HRESULT GetMiscStatus(DWORD, DWORD* pdwStatus) override {
    if (pdwStatus == nullptr) return E_POINTER;
    *pdwStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE;
    return S_OK;
  }
  HRESULT SetExtent(DWORD, SIZE* psizel) override {
    if (psizel == nullptr) return E_POINTER;
    // The extent is only remembered for GetExtent; the window keeps its size until SetObjectRects
    // is called.
    m_extent = *psizel;
    return S_OK;
  }
  HRESULT GetExtent(DWORD, SIZE* psizel) override {
    if (psizel == nullptr) return E_POINTER;
    *psizel = m_extent;
    return S_OK;
  }

  // IOleInPlaceObject.
  HRESULT GetWindow(HWND* phwnd) override {
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_window;
    // Before activation, the handle returned is null and the status is E_FAIL.
    return m_window != nullptr ? S_OK : E_FAIL;
  }
  // The window stays after deactivation and is destroyed in Close.
  HRESULT InPlaceDeactivate() override { return S_OK; }
  HRESULT SetObjectRects(LPCRECT pos, LPCRECT) override {
    if (pos == nullptr) return E_POINTER;
    // Without a window there is nothing to move, and the call still succeeds. The clipping
    // rectangle is not used.
    if (m_window != nullptr)
      ::MoveWindow(m_window, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top, TRUE);
    return S_OK;
  }

  // IViewObject2: a running script control shows nothing.
  HRESULT Draw(DWORD, LONG, void*, void*, HDC, HDC hdcDraw, LPCRECT bounds, LPCRECT) override {
    return hdcDraw == nullptr || bounds == nullptr ? E_INVALIDARG : S_OK;
  }
  // Both interfaces name a GetExtent; the view's version returns the stored extent whatever aspect
  // is asked for.
  HRESULT GetExtent(DWORD, LONG, void*, SIZE* lpsizel) override { return GetExtent(DVASPECT_CONTENT, lpsizel); }

  // IPersistStreamInit.
  HRESULT GetClassID(CLSID* pClassID) override {
    if (pClassID == nullptr) return E_POINTER;
    *pClassID = korvane::script::CLSID_ScriptControl;
    return S_OK;
  }
  HRESULT IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
  // Everything is read and checked before the first member is assigned, so a refused state leaves
  // the control's settings as they were.
  HRESULT Load(LPSTREAM stream) override {
    if (stream == nullptr) return E_POINTER;
    BYTE state[korvane::script::kScriptControlStateBytes];
    ULONG read = 0;
    // A stream that ends early counts as a failure even if Read itself succeeds.
    if (FAILED(stream->Read(state, sizeof state, &read)) || read != sizeof state) return STG_E_READFAULT;
    const uint32_t version = Dword(state);
    // Read as signed, so a stored 0xFFFFFFFF becomes -1 and is refused below along with 0.
    const auto timeout = static_cast<int32_t>(Dword(state + 4));
    const uint32_t allowUI = Dword(state + 8);
    const uint32_t safeSubset = Dword(state + 12);
    const char* name = reinterpret_cast<const char*>(state + 16);
    // The search for the terminating zero stops at 24 bytes. A length of 24 means there was no
    // zero, and such a state is refused.
    const size_t length = strnlen(name, kLanguageBytes);
    if (version != kStateVersion || timeout <= 0 || allowUI > 1 || safeSubset > 1 || length == kLanguageBytes)
      return STG_E_READFAULT;
    const std::string language(name, length);
    if (!language.empty() && !EqualsNoCase(language, "JScript")) return STG_E_READFAULT;
    m_engine.SetTimeout(static_cast<unsigned long>(timeout));
    m_allowUI = allowUI != 0;
    m_safeSubset = safeSubset != 0;
    // The name is kept in one spelling, so a stored "jscript" reads back as "JScript".
    m_language = language.empty() ? "" : "JScript";
    m_dirty = false;
    return S_OK;
  }
  HRESULT Save(LPSTREAM stream, BOOL fClearDirty) override {
    if (stream == nullptr) return E_POINTER;
    // Starts zeroed, which supplies both the padding after the language's name and its terminating
    // zero.
    BYTE state[korvane::script::kScriptControlStateBytes] = {};
    PutDword(state, kStateVersion);
    PutDword(state + 4, static_cast<uint32_t>(m_engine.GetTimeout()));
    PutDword(state + 8, m_allowUI ? 1 : 0);
    PutDword(state + 12, m_safeSubset ? 1 : 0);
    // Copies at most 23 bytes, so Load finds a zero inside the field.
    std::memcpy(state + 16, m_language.data(), std::min(m_language.size(), kLanguageBytes - 1));
    ULONG written = 0;
    if (FAILED(stream->Write(state, sizeof state, &written)) || written != sizeof state) return STG_E_MEDIUMFULL;
    // The flag is cleared only after the whole state has been written; a failed save leaves the
    // control dirty.
    if (fClearDirty) m_dirty = false;
    return S_OK;
  }
  HRESULT GetSizeMax(ULARGE_INTEGER* pCbSize) override {
    if (pCbSize == nullptr) return E_POINTER;
    pCbSize->QuadPart = korvane::script::kScriptControlStateBytes;
    return S_OK;
  }
  HRESULT InitNew() override {
    m_engine.SetTimeout(korvane::script::JScriptEngine::kDefaultTimeoutMs);
    m_allowUI = true;
    m_safeSubset = false;
    // The defaults just set count as unchanged, so a new control does not ask to be saved.
    m_dirty = false;
    return S_OK;
  }

  // IOleControl: while frozen, the control's events are held back.
  HRESULT GetControlInfo(CONTROLINFO* pCI) override {
    if (pCI == nullptr) return E_POINTER;
    *pCI = CONTROLINFO{sizeof(CONTROLINFO), nullptr, 0, 0};
    return S_OK;
  }
  HRESULT OnAmbientPropertyChange(DISPID) override { return S_OK; }
  HRESULT FreezeEvents(BOOL bFreeze) override {
    // Freezes nest: after two freezes and one thaw the count is 1 and events are still held back.
    // A surplus thaw leaves it at 0. Events that occur meanwhile are dropped, not queued, because
    // Fail skips firing them.
    m_frozen += bFreeze ? 1 : (m_frozen > 0 ? -1 : 0);
    return S_OK;
  }

  // IProvideClassInfo2: the events' interface.
  HRESULT GetClassInfo(ITypeInfo** ppTI) override {
    if (ppTI != nullptr) *ppTI = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetGUID(DWORD kind, GUID* guid) override {
    if (guid == nullptr) return E_POINTER;
    // Only the default event interface can be asked for; other kinds are refused.
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = korvane::script::DIID_DScriptControlSource;
    return S_OK;
  }

  BSTR GetLanguage() { return korvane::ole::BstrFromUtf8(m_language); }
  void SetLanguage(const char* language) {
    const std::string name = language != nullptr ? language : "";
    // An empty language discards the code and objects as well, because nothing can run until a
    // language is set again.
    if (name.empty()) {
      Reset();
      m_language.clear();
      return;
    }
    // Choosing JScript again, in any letter case, keeps the code already added.
    if (EqualsNoCase(name, "JScript")) {
      m_language = "JScript";
      m_dirty = true;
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
    // The engine stores the time-out as unsigned, where a negative value would become an enormous
    // limit. A valid change also affects a run in progress, since PastDeadline reads the time-out
    // at each check.
    if (milliseconds <= 0) throw DispatchError{DISP_E_EXCEPTION, 0, "ScriptControl", "Invalid time-out"};
    m_engine.SetTimeout(static_cast<unsigned long>(milliseconds));
    m_dirty = true;
  }
  bool GetAllowUI() { return m_allowUI; }
  void SetAllowUI(bool allow) {
    m_allowUI = allow;
    m_dirty = true;
  }
  bool GetUseSafeSubset() { return m_safeSubset; }
  void SetUseSafeSubset(bool safe) {
    m_safeSubset = safe;
    m_dirty = true;
  }
  // Like the other getters of inner objects, it returns a pointer into the control with a
  // reference the caller must release. That reference counts on the control itself.
  IDispatch* GetError() {
    m_error.AddRef();
    return &m_error;
  }
  IDispatch* GetModules() {
    m_modules.AddRef();
    return &m_modules;
  }
  IDispatch* GetGlobalModule() {
    m_module.AddRef();
    return &m_module;
  }
  IDispatch* GetCodeObject() {
    RequireLanguage();
    m_code.AddRef();
    return &m_code;
  }
  IDispatch* GetProcedures() {
    RequireLanguage();
    // The new collection already has a count of 1, which passes to the caller. If no code has run
    // yet, the engine has no heap and the collection is empty.
    return new ProcedureCollection(m_engine.GetProcedures());
  }

  void AddCode(const char* code) {
    RequireLanguage();
    if (!m_engine.AddCode(code)) Fail();
  }
  // The variant returned belongs to the caller. The engine fills it only on success, so when Fail
  // throws, it is still empty and nothing is left to clear.
  VARIANT Eval(const char* expression) {
    RequireLanguage();
    VARIANT result;
    VariantInit(&result);
    if (!m_engine.Eval(expression, &result)) Fail();
    return result;
  }
  void ExecuteStatement(const char* statement) {
    RequireLanguage();
    // Runs the statement through the same path as Eval but passes no result, so its value is not
    // converted.
    if (!m_engine.Eval(statement, nullptr)) Fail();
  }
  void Run(const char* procedure) {
    RequireLanguage();
    if (!m_engine.Run(procedure)) Fail();
  }
  void AddObject(const char* name, IDispatch* object, bool) {
    RequireLanguage();
    // A refusal here is thrown directly, without Fail, so it fires no event and leaves the last
    // error as it was.
    if (object == nullptr || !m_engine.AddObject(name, object))
      throw DispatchError{DISP_E_EXCEPTION, 0, "ScriptControl", "The object cannot be added"};
  }
  // The ids are forgotten together with the engine's globals, because they name globals that no
  // longer exist. The language, the time-out and the other settings are kept.
  void Reset() {
    m_engine.Reset();
    m_code.Forget();
    m_lastError = ScriptError();
  }

  // The control keeps its own copy because the engine wipes its error at the start of each call,
  // and even looking up a name or listing the procedures is such a call.
  const ScriptError& LastError() const { return m_lastError; }
  void ClearError() { m_lastError = ScriptError(); }
  korvane::script::JScriptEngine& Engine() { return m_engine; }

  // A failed call through the code object: kept, told and described in
  // the exception information.
  HRESULT FailCall(EXCEPINFO* excep) {
    // Fail reports by throwing, and CodeObject answers Invoke without a dispatch table, so the
    // exception is turned into a status and exception information here. After Fail the control may
    // be gone, so only the caught error is used.
    try {
      Fail();
    } catch (const DispatchError& error) {
      korvane::ole::FillExcepInfo(error, excep);
    }
    return DISP_E_EXCEPTION;
  }

 private:
  friend class korvane::ole::TableDispatch<ScriptControl>;

  // The stored bytes 10 27 00 00 (hexadecimal) give 0x2710, or 10000. Each byte is widened before
  // shifting so that a top byte of 0x80 or more does not run into the sign bit of an int.
  static uint32_t Dword(const BYTE* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  }
  static void PutDword(BYTE* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
  }

  // The window stands for the control in its container; it shows nothing.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // BeginPaint and EndPaint mark the window as painted; without them Windows would keep sending
    // WM_PAINT.
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      ::BeginPaint(hwnd, &paint);
      ::EndPaint(hwnd, &paint);
      return 0;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
  }
  // The window class lives while the library is loaded: its procedure is
  // the library's code.
  struct WindowClass {
    WindowClass() {
      WNDCLASSA description{};
      description.lpfnWndProc = WindowProc;
      description.lpszClassName = kWindowClass;
      ::RegisterClassA(&description);
    }
    ~WindowClass() { ::UnregisterClassA(kWindowClass, nullptr); }
  };
  // The local static registers the class on the first activation, once for all controls, and
  // unregisters it when static objects are destroyed.
  static void RegisterWindowClass() { static WindowClass windowClass; }

  static bool EqualsNoCase(const std::string& a, const char* b) {
    // With the lengths equal, the loop cannot run past the end of b.
    if (a.size() != std::char_traits<char>::length(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  }

  // Called first by the members that run code, list procedures or hand out the code object, so
  // they throw before touching the engine.
  void RequireLanguage() {
    if (m_language.empty())
      throw DispatchError{DISP_E_EXCEPTION, 0, "ScriptControl", "The language has not been set"};
  }

  // Keeps the error, tells the sinks and raises it to the caller.
  [[noreturn]] void Fail() {
    // The error and the time-out flag are taken before any sink is told, because a sink may call
    // back into the control and start another engine call that resets both.
    m_lastError = m_engine.GetError();
    const bool timedOut = m_engine.TimedOut();
    // A sink may release the control while it is told.
    AddRef();
    // A run stopped at its time limit fires the time-out event in place of the error event.
    if (m_frozen == 0)
      m_events.Fire(timedOut ? korvane::script::kEventTimeout : korvane::script::kEventError, nullptr, 0);
    // Copied to a local because the Release below may delete the control, and the exception is
    // built after it.
    const ScriptError error = m_lastError;
    Release();
    // The low 16 bits carry the script error number under the 0x800A prefix: 1002 is 0x3EA and
    // gives 0x800A03EA, and 5022 gives 0x800A139E.
    throw DispatchError{static_cast<SCODE>(0x800A0000u | (static_cast<unsigned long>(error.number) & 0xFFFF)),
                        0, error.source, error.description};
  }

  // Each row ties an id and a name to a kind of access, a result type, the argument types and the
  // method to call. A property that can be written has two rows with the same id, one for get and
  // one for put; VT_EMPTY marks a member without a result.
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
        {1506, "Modules", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE,
         &DispatchCall<&ScriptControl::GetModules>::Call},
        {1507, "Error", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE, &DispatchCall<&ScriptControl::GetError>::Call},
        {1000, "CodeObject", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE,
         &DispatchCall<&ScriptControl::GetCodeObject>::Call},
        {1001, "Procedures", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE,
         &DispatchCall<&ScriptControl::GetProcedures>::Call},
        {2000, "AddCode", DISPATCH_METHOD, VT_EMPTY, VTS_BSTR, &DispatchCall<&ScriptControl::AddCode>::Call},
        {2001, "Eval", DISPATCH_METHOD, VT_VARIANT, VTS_BSTR, &DispatchCall<&ScriptControl::Eval>::Call},
        {2002, "ExecuteStatement", DISPATCH_METHOD, VT_EMPTY, VTS_BSTR,
         &DispatchCall<&ScriptControl::ExecuteStatement>::Call},
        {2003, "Run", DISPATCH_METHOD, VT_EMPTY, VTS_BSTR, &DispatchCall<&ScriptControl::Run>::Call},
        {2500, "AddObject", DISPATCH_METHOD, VT_EMPTY, VTS_BSTR VTS_DISPATCH VTS_BOOL,
         &DispatchCall<&ScriptControl::AddObject>::Call},
        {2501, "Reset", DISPATCH_METHOD, VT_EMPTY, VTS_NONE, &DispatchCall<&ScriptControl::Reset>::Call},
    };
    // Built on first use and shared by all controls.
    static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
    return table;
  }

  // Covers a container that releases the control without closing it: the window, the sinks and the
  // site are let go while the members are still alive.
  ~ScriptControl() { Close(OLECLOSE_NOSAVE); }

  // Starts at 1 for the creator, which CreateScriptControl gives back once the caller has its own
  // reference.
  std::atomic<ULONG> m_refs{1};
  korvane::ole::ConnectionPoint m_events;
  korvane::ole::ConnectionPointContainer m_container;
  ErrorObject m_error;
  CodeObject m_code;
  GlobalModule m_module;
  ModuleCollection m_modules;
  // Declared after the inner objects and so destroyed before them; its destructor releases the
  // objects the scripts still hold.
  korvane::script::JScriptEngine m_engine;
  IOleClientSite* m_clientSite = nullptr;
  HWND m_window = nullptr;
  // Extents are in hundredths of a millimetre: at 96 pixels to the inch, 10 * 2540 / 96 is 264.58,
  // rounded to 265.
  SIZE m_extent = {265, 265};  // 10 by 10 pixels
  int m_frozen = 0;
  bool m_dirty = false;
  ScriptError m_lastError;
  std::string m_language;
  long m_state = 0;
  long m_site = 0;
  bool m_allowUI = true;
  bool m_safeSubset = false;
};

// Defined here because calling the owner needs the complete ScriptControl class.
template <typename Derived>
ULONG ContainedDispatch<Derived>::AddRef() {
  return m_owner->AddRef();
}
template <typename Derived>
ULONG ContainedDispatch<Derived>::Release() {
  // This may delete the control and this object with it, so nothing may touch a member afterwards.
  return m_owner->Release();
}

// The error object stores nothing itself. Each property reads the control's last error at that
// moment, so a client that holds the object sees later failures too.
long ErrorObject::GetNumber() { return m_owner->LastError().number; }
BSTR ErrorObject::GetSource() { return korvane::ole::BstrFromUtf8(m_owner->LastError().source); }
BSTR ErrorObject::GetDescription() { return korvane::ole::BstrFromUtf8(m_owner->LastError().description); }
BSTR ErrorObject::GetText() { return korvane::ole::BstrFromUtf8(m_owner->LastError().text); }
long ErrorObject::GetLine() { return m_owner->LastError().line; }
long ErrorObject::GetColumn() { return m_owner->LastError().column; }
// Clears the control's copy, which is the one all these properties read.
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

HRESULT ProcedureObject::QueryInterface(REFIID riid, void** ppv) { return AnswerDispatchOnly(this, riid, ppv); }

const DispatchTable& ProcedureObject::Table() {
  // Id 0 is automation's default member, so a client that uses the object as a plain value gets
  // the procedure's name.
  static const DispatchMember kMembers[] = {
      {0, "Name", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE, &DispatchCall<&ProcedureObject::GetName>::Call},
      {100, "NumArgs", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE, &DispatchCall<&ProcedureObject::GetNumArgs>::Call},
      {101, "HasReturnValue", DISPATCH_PROPERTYGET, VT_BOOL, VTS_NONE,
       &DispatchCall<&ProcedureObject::GetHasReturnValue>::Call},
  };
  static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
  return table;
}

HRESULT ProcedureCollection::QueryInterface(REFIID riid, void** ppv) { return AnswerDispatchOnly(this, riid, ppv); }

const DispatchTable& ProcedureCollection::Table() {
  // Item accepts both kinds of access because clients may ask for an indexed member as a method or
  // as a property. As the default member it also serves collection(1) without the name Item.
  static const DispatchMember kMembers[] = {
      {0, "Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_I4,
       &DispatchCall<&ProcedureCollection::GetItem>::Call},
      {1, "Count", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE, &DispatchCall<&ProcedureCollection::GetCount>::Call},
  };
  static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
  return table;
}

// The code object, the module and the modules live inside their control
// and count with it.
HRESULT CodeObject::QueryInterface(REFIID riid, void** ppv) { return AnswerDispatchOnly(this, riid, ppv); }
ULONG CodeObject::AddRef() { return m_owner->AddRef(); }
ULONG CodeObject::Release() { return m_owner->Release(); }

// Gives an id to each name that is a global at the moment. Names must match the script's spelling
// exactly, so Total and total are different members.
HRESULT CodeObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (names == nullptr || ids == nullptr) return E_POINTER;
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) {
    const std::string name = korvane::Utf16ToUtf8(names[i]);
    ids[i] = DISPID_UNKNOWN;
    // Passing no result tests for the global without running a getter. An unknown name gets
    // DISPID_UNKNOWN and makes the whole call fail, but the remaining names are still looked up.
    if (!m_owner->Engine().GetGlobal(name, nullptr)) {
      hr = DISP_E_UNKNOWNNAME;
      continue;
    }
    auto found = m_ids.find(name);
    if (found == m_ids.end()) {
      // The name is appended first, so the new size is its id: the first name gets 1, the second
      // 2. A name seen before keeps the id it has.
      m_names.push_back(name);
      found = m_ids.emplace(name, static_cast<DISPID>(m_names.size())).first;
    }
    ids[i] = found->second;
  }
  return hr;
}

HRESULT CodeObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* excep, UINT*) {
  // Valid ids run from 1 to the number of names handed out; after Forget there are none until a
  // name is looked up again.
  if (id < 1 || static_cast<size_t>(id) > m_names.size()) return DISP_E_MEMBERNOTFOUND;
  const std::string& name = m_names[static_cast<size_t>(id) - 1];
  korvane::script::JScriptEngine& engine = m_owner->Engine();
  const VARIANT* args = params != nullptr ? params->rgvarg : nullptr;
  const size_t count = params != nullptr ? params->cArgs : 0;
  // GetGlobal may clear the variant after a failure, so it has to be initialised before any of the
  // paths below.
  if (result != nullptr) VariantInit(result);
  // A put by reference is treated like a plain put, and exactly one value is expected.
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
    if (count != 1 || args == nullptr) return DISP_E_BADPARAMCOUNT;
    return engine.SetGlobal(name, args[0]) ? S_OK : m_owner->FailCall(excep);
  }
  if ((flags & DISPATCH_METHOD) != 0) {
    bool callable = false;
    // Clients often send the method and property flags together. If the name is a function it is
    // called; otherwise the request falls through to the property read below. With the method flag
    // alone, the call is made anyway, so a missing function is reported as a script error.
    for (const ScriptProcedure& procedure : engine.GetProcedures()) callable = callable || procedure.name == name;
    if (callable || (flags & DISPATCH_PROPERTYGET) == 0)
      return engine.Call(name, args, count, result) ? S_OK : m_owner->FailCall(excep);
  }
  if ((flags & DISPATCH_PROPERTYGET) != 0) {
    // Reading a global takes no arguments, so a client that tries to index it gets an error
    // instead of having the index ignored.
    if (count != 0) return DISP_E_BADPARAMCOUNT;
    return engine.GetGlobal(name, result) ? S_OK : DISP_E_MEMBERNOTFOUND;
  }
  return DISP_E_MEMBERNOTFOUND;
}

// Both go through the control's own getters, so they too throw while no language is set.
IDispatch* GlobalModule::GetCodeObject() { return m_owner->GetCodeObject(); }
IDispatch* GlobalModule::GetProcedures() { return m_owner->GetProcedures(); }

const DispatchTable& GlobalModule::Table() {
  static const DispatchMember kMembers[] = {
      {0, "Name", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE, &DispatchCall<&GlobalModule::GetName>::Call},
      {1000, "CodeObject", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE,
       &DispatchCall<&GlobalModule::GetCodeObject>::Call},
      {1001, "Procedures", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE,
       &DispatchCall<&GlobalModule::GetProcedures>::Call},
  };
  static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
  return table;
}

IDispatch* ModuleCollection::GetItem(long index) {
  // There is one module, so 1 is the only index accepted.
  if (index != 1) throw DispatchError{DISP_E_BADINDEX, 0, "ScriptControl", "There is no module at that index"};
  return m_owner->GetGlobalModule();
}

const DispatchTable& ModuleCollection::Table() {
  static const DispatchMember kMembers[] = {
      {0, "Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_I4,
       &DispatchCall<&ModuleCollection::GetItem>::Call},
      {1, "Count", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE, &DispatchCall<&ModuleCollection::GetCount>::Call},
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
  // On success the count goes from 1 to 2, and the Release below leaves the caller's single
  // reference. If the interface is refused, that Release takes the count to 0 and deletes the
  // control.
  const HRESULT hr = control->QueryInterface(riid, ppv);
  control->Release();
  return hr;
}

void RegisterScriptControlClass() {
  static std::once_flag once;
  // Later calls do nothing, so the class is registered once however often this is called.
  std::call_once(once, [] {
    // Static because COM goes on using the factory after this function has returned. A request to
    // aggregate the control is refused, since it has no support for an outer object.
    static korvane::ole::StaticClassFactory factory(g_locks, [](IUnknown* outer, REFIID riid, void** ppv) {
      return outer != nullptr ? CLASS_E_NOAGGREGATION : CreateScriptControl(riid, ppv);
    });
    DWORD cookie = 0;
    CoRegisterClassObject(CLSID_ScriptControl, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  });
}

}  // namespace korvane::script
