#include "platform/afx/ole/ole_object_factory.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

#include "platform/afx/exceptions.h"
#include "platform/ole/registration.h"

IMPLEMENT_DYNAMIC(COleObjectFactory, CCmdTarget)

namespace {

std::atomic<long> g_lockCount{0};

std::mutex& FactoriesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<COleObjectFactory*>& Factories() {
  static std::vector<COleObjectFactory*> factories;
  return factories;
}

// The IClassFactory of a factory, which lives as long as the factory: its
// references keep nothing loaded (a caller that keeps it uses LockServer).
class FactoryInterface final : public IClassFactory {
 public:
  explicit FactoryInterface(COleObjectFactory* owner) : m_owner(owner) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      AddRef();
      *ppv = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override { return --m_refs; }
  HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
    CCmdTarget* object = nullptr;
    try {
      object = m_owner->OnCreateObject();
    } catch (CException* e) {
      e->Delete();
      return E_OUTOFMEMORY;
    }
    if (object == nullptr) return E_OUTOFMEMORY;
    const HRESULT hr = object->ExternalQueryInterface(&riid, ppvObject);
    object->InternalRelease();  // the creator's reference
    return hr;
  }
  HRESULT LockServer(BOOL fLock) override {
    if (fLock)
      AfxOleLockApp();
    else
      AfxOleUnlockApp();
    return S_OK;
  }

 private:
  COleObjectFactory* m_owner;
  std::atomic<ULONG> m_refs{0};
};

}  // namespace

COleObjectFactory::COleObjectFactory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance,
                                     LPCTSTR lpszProgID)
    : m_clsid(clsid),
      m_pRuntimeClass(pRuntimeClass),
      m_bMultiInstance(bMultiInstance),
      m_lpszProgID(lpszProgID),
      m_pClassFactory(new FactoryInterface(this)) {
  std::lock_guard<std::mutex> lock(FactoriesMutex());
  Factories().push_back(this);
}

COleObjectFactory::~COleObjectFactory() {
  Revoke();
  {
    std::lock_guard<std::mutex> lock(FactoriesMutex());
    auto& factories = Factories();
    factories.erase(std::remove(factories.begin(), factories.end(), this), factories.end());
  }
  delete static_cast<FactoryInterface*>(m_pClassFactory);
}

LPUNKNOWN COleObjectFactory::GetInterfaceHook(const void* iid) {
  const IID& riid = *static_cast<const IID*>(iid);
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) return m_pClassFactory;
  return nullptr;
}

CCmdTarget* COleObjectFactory::OnCreateObject() {
  if (m_pRuntimeClass == nullptr) return nullptr;
  CObject* object = m_pRuntimeClass->CreateObject();
  auto* target = dynamic_cast<CCmdTarget*>(object);
  if (target == nullptr) delete object;
  return target;
}

BOOL COleObjectFactory::Register() {
  if (m_dwRegister != 0) return TRUE;
  return SUCCEEDED(CoRegisterClassObject(m_clsid, m_pClassFactory, CLSCTX_INPROC_SERVER,
                                         m_bMultiInstance ? REGCLS_SINGLEUSE : REGCLS_MULTIPLEUSE, &m_dwRegister))
             ? TRUE
             : FALSE;
}

void COleObjectFactory::Revoke() {
  if (m_dwRegister == 0) return;
  CoRevokeClassObject(m_dwRegister);
  m_dwRegister = 0;
}

BOOL COleObjectFactory::RegisterAll() {
  std::vector<COleObjectFactory*> factories;
  {
    std::lock_guard<std::mutex> lock(FactoriesMutex());
    factories = Factories();
  }
  BOOL all = TRUE;
  for (COleObjectFactory* factory : factories)
    if (!factory->Register()) all = FALSE;
  return all;
}

void COleObjectFactory::RevokeAll() {
  std::vector<COleObjectFactory*> factories;
  {
    std::lock_guard<std::mutex> lock(FactoriesMutex());
    factories = Factories();
  }
  for (COleObjectFactory* factory : factories) factory->Revoke();
}

BOOL COleObjectFactory::UpdateRegistry(BOOL bRegister) {
  korvane::ole::ServerRegistration server;
  server.clsid = m_clsid;
  server.progId = m_lpszProgID != nullptr ? m_lpszProgID : "";
  // "Korvane.Thing.1" has the version-independent name "Korvane.Thing".
  const size_t dot = server.progId.rfind('.');
  if (dot != std::string::npos && dot + 1 < server.progId.size() &&
      server.progId.find_first_not_of("0123456789", dot + 1) == std::string::npos)
    server.versionIndependentProgId = server.progId.substr(0, dot);
  server.description = m_pRuntimeClass != nullptr ? m_pRuntimeClass->m_lpszClassName : server.progId;
  server.modulePath = korvane::ole::ModulePathOf(m_pRuntimeClass);
  const HRESULT hr = bRegister ? korvane::ole::RegisterServer(server) : korvane::ole::UnregisterServer(server);
  return SUCCEEDED(hr) ? TRUE : FALSE;
}

BOOL COleObjectFactory::UpdateRegistryAll(BOOL bRegister) {
  std::vector<COleObjectFactory*> factories;
  {
    std::lock_guard<std::mutex> lock(FactoriesMutex());
    factories = Factories();
  }
  BOOL all = TRUE;
  for (COleObjectFactory* factory : factories)
    if (!factory->UpdateRegistry(bRegister)) all = FALSE;
  return all;
}

COleObjectFactory* COleObjectFactory::FindFactory(REFCLSID clsid) {
  std::lock_guard<std::mutex> lock(FactoriesMutex());
  for (COleObjectFactory* factory : Factories())
    if (IsEqualGUID(factory->m_clsid, clsid)) return factory;
  return nullptr;
}

void AfxOleLockApp() { ++g_lockCount; }
void AfxOleUnlockApp() { --g_lockCount; }
BOOL AfxOleCanExitApp() { return g_lockCount == 0 ? TRUE : FALSE; }

HRESULT AfxDllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  COleObjectFactory* factory = COleObjectFactory::FindFactory(rclsid);
  if (factory == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
  return factory->GetClassFactory()->QueryInterface(riid, ppv);
}

HRESULT AfxDllCanUnloadNow() { return AfxOleCanExitApp() ? S_OK : S_FALSE; }
