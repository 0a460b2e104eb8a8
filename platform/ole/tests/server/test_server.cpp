// An in-process server for the tests: the counter class, with a dispatch
// interface built from a member table and one event, and the test control
// (test_control.cpp). While it loads, the library registers a second class
// of counters in the process (CoRegisterClassObject from its entry
// function), and revokes it when it unloads.
//
//   Add(a, b)             a + b
//   Name                  a text property
//   Swap(&v, &n)          v becomes "swapped" (its old value given back), n doubles
//   Fail()                fails with the counter's own error
//   Raise(value)          fires Changed(value, the counter) to every sink
//   Value (the default)   how many times Add ran
#include <atomic>
#include <string>

#include "platform/kernel/module_entry.h"
#include "platform/ole/com.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/control.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/registration.h"
#include "platform/ole/tests/server/test_server_ids.h"
#include "platform/ole/tests/server/static_class_factory.h"
#include "platform/ole/tests/server/test_server_module.h"

namespace {

using korvane::ole::DispatchCall;
using korvane::ole::DispatchError;
using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;

// Offers the server's classes through the usual DLL exports: DllGetClassObject picks a factory by
// class id, and the factory calls CreateCounter or CreateTestControl. Constructors and destructors
// of both classes move g_objects, and the two exported factories share g_locks; DllCanUnloadNow
// agrees to unloading only when both counts are zero. The entry function separately publishes a
// third factory for the same counter class while the library is loaded. Calls to a counter by name
// or id find their method through its member table.
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

// The TableDispatch base supplies the IDispatch calls and is a friend so that it can reach the
// private Table(). Identity and reference count are kept here.
class TestCounter final : public korvane::ole::TableDispatch<TestCounter>, public IProvideClassInfo2 {
  friend class korvane::ole::TableDispatch<TestCounter>;

 public:
  TestCounter() : m_events(static_cast<IDispatch*>(this), DIID_TestCounterEvents),
                  m_container(static_cast<IDispatch*>(this), {&m_events}) {
    korvane::test::ServerObjectCreated();
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
      *ppv = static_cast<IDispatch*>(this);
    } else if (IsEqualIID(riid, IID_IConnectionPointContainer)) {
      *ppv = static_cast<IConnectionPointContainer*>(&m_container);
    } else if (IsEqualIID(riid, IID_IProvideClassInfo) || IsEqualIID(riid, IID_IProvideClassInfo2)) {
      *ppv = static_cast<IProvideClassInfo2*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    // Held in a local, since m_refs may not be read after the delete.
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }


  HRESULT GetClassInfo(ITypeInfo** ppTI) override {
    if (ppTI != nullptr) *ppTI = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetGUID(DWORD kind, GUID* guid) override {
    if (guid == nullptr) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = DIID_TestCounterEvents;
    return S_OK;
  }

  LONG Add(LONG a, LONG b) {
    // Counts calls, not sums: after Add(2, 3) and Add(4, 5) the Value property is 2.
    ++m_adds;
    return a + b;
  }
  BSTR GetName() { return korvane::ole::BstrFromUtf8(m_name); }
  void SetName(const char* name) { m_name = name; }
  void Swap(VARIANT* value, SHORT* number) {
    // Frees what the caller's variant held; overwriting it directly would leak an old string or
    // object. The number is changed in place as well, 21 becoming 42.
    VariantClear(value);
    value->vt = VT_BSTR;
    value->bstrVal = korvane::ole::BstrFromUtf8("swapped");
    *number = static_cast<SHORT>(*number * 2);
  }
  // The method returns nothing, so the error leaves it as an exception carrying the result code,
  // error number, source and text.
  void Fail() { throw DispatchError{DISP_E_EXCEPTION, 1001, "TestCounter", "The counter refused"}; }
  void Raise(LONG value) {
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[1].vt = VT_I4;  // right to left: the value is the first argument
    args[1].lVal = value;
    args[0].vt = VT_DISPATCH;
    // Lent to the sinks without an AddRef. The array is not cleared afterwards either, as
    // VariantClear would release a count that was never taken.
    args[0].pdispVal = this;
    m_events.Fire(1, args, 2);
  }
  LONG GetValue() { return m_adds; }

 private:
  ~TestCounter() { korvane::test::ServerObjectDestroyed(); }

  static const DispatchTable& Table() {
    // VTS_I4 VTS_I4 is two string literals joined by the compiler, one for each parameter. The
    // signature is not derived from the method, so the two must be kept in step by hand.
    static const DispatchMember kMembers[] = {
        {1, "Add", DISPATCH_METHOD, VT_I4, VTS_I4 VTS_I4, &DispatchCall<&TestCounter::Add>::Call},
        {2, "Name", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE, &DispatchCall<&TestCounter::GetName>::Call},
        {2, "Name", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BSTR, &DispatchCall<&TestCounter::SetName>::Call},
        {3, "Swap", DISPATCH_METHOD, VT_EMPTY, VTS_PVARIANT VTS_PI2, &DispatchCall<&TestCounter::Swap>::Call},
        {4, "Fail", DISPATCH_METHOD, VT_EMPTY, VTS_NONE, &DispatchCall<&TestCounter::Fail>::Call},
        {5, "Raise", DISPATCH_METHOD, VT_EMPTY, VTS_I4, &DispatchCall<&TestCounter::Raise>::Call},
        {DISPID_VALUE, "Value", DISPATCH_PROPERTYGET, VT_I4, VTS_NONE, &DispatchCall<&TestCounter::GetValue>::Call},
    };
    // The count follows the array, so a new row needs no other change here.
    static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
    return table;
  }

  std::atomic<ULONG> m_refs{1};
  korvane::ole::ConnectionPoint m_events;
  korvane::ole::ConnectionPointContainer m_container;
  std::string m_name = "counter";
  LONG m_adds = 0;
};

HRESULT CreateCounter(REFIID riid, void** ppv) {
  // Starts with a count of 1, which the Release below gives up. The counter lives on only if
  // QueryInterface handed out a reference.
  TestCounter* counter = new TestCounter;
  const HRESULT hr = counter->QueryInterface(riid, ppv);
  counter->Release();
  return hr;
}

korvane::test::StaticClassFactory g_counterFactory(g_locks, &CreateCounter);
korvane::test::StaticClassFactory g_controlFactory(g_locks, &korvane::test::CreateTestControl);
// The process's registration holds this factory from load to unload; that
// is no lock of the library.
std::atomic<long> g_registeredHolds{0};
korvane::test::StaticClassFactory g_loadedCounterFactory(g_registeredHolds, &CreateCounter);
// Zero means that nothing is registered, and the entry function then skips the revoking.
DWORD g_loadedCounterCookie = 0;

korvane::ole::ServerRegistration CounterRegistration() {
  korvane::ole::ServerRegistration server;
  server.clsid = CLSID_TestCounter;
  server.progId = "Korvane.TestCounter.1";
  server.versionIndependentProgId = "Korvane.TestCounter";
  server.description = "Korvane test counter";
  // The address of a function in this library identifies the module, so the path is that of the
  // library actually loaded.
  server.modulePath = korvane::ole::ModulePathOf(reinterpret_cast<const void*>(&CounterRegistration));
  return server;
}

korvane::ole::ServerRegistration ControlRegistration() {
  // Taken over for the module path alone; the other fields the counter sets are replaced below.
  korvane::ole::ServerRegistration server = CounterRegistration();
  server.clsid = CLSID_TestControl;
  server.progId = "Korvane.TestControl.1";
  server.versionIndependentProgId = "Korvane.TestControl";
  server.description = "Korvane test control";
  server.control = true;
  server.miscStatus = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT;
  return server;
}

BOOL WINAPI TestServerEntry(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    // Returning FALSE on attach makes the load of the library fail, so it is never loaded without
    // its registered class.
    return SUCCEEDED(CoRegisterClassObject(CLSID_TestLoadedCounter, &g_loadedCounterFactory, CLSCTX_INPROC_SERVER,
                                           REGCLS_MULTIPLEUSE, &g_loadedCounterCookie))
               ? TRUE
               : FALSE;
  }
  if (reason == DLL_PROCESS_DETACH && g_loadedCounterCookie != 0) CoRevokeClassObject(g_loadedCounterCookie);
  return TRUE;
}

KORVANE_MODULE_ENTRY(TestServerEntry);

}  // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  // CLSID_TestLoadedCounter is not answered here; that class is reached through the process
  // registration only.
  if (IsEqualGUID(rclsid, CLSID_TestCounter)) return g_counterFactory.QueryInterface(riid, ppv);
  if (IsEqualGUID(rclsid, CLSID_TestControl)) return g_controlFactory.QueryInterface(riid, ppv);
  return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT DllCanUnloadNow() { return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT DllRegisterServer() {
  const HRESULT hr = korvane::ole::RegisterServer(CounterRegistration());
  // The control is registered only once the counter has succeeded, and the first failure is what
  // the caller sees.
  return FAILED(hr) ? hr : korvane::ole::RegisterServer(ControlRegistration());
}

extern "C" HRESULT DllUnregisterServer() {
  // Both removals run, in the reverse order of registering; the result returned is the counter's.
  korvane::ole::UnregisterServer(ControlRegistration());
  return korvane::ole::UnregisterServer(CounterRegistration());
}

namespace korvane::test {

// Has external linkage so that test_control.cpp can move the count, which itself is visible only
// in this file.
void ServerObjectCreated() { ++g_objects; }
void ServerObjectDestroyed() { --g_objects; }

}  // namespace korvane::test
