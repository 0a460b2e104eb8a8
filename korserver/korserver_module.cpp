// The module: its start-up, its object map and class factories, and the
// four exports of an in-process server.
#include <climits>
#include <iterator>
#include <mutex>
#include <cstdlib>
#include <new>
#include <string>

#include "common/dblink/dblink.h"
#include "platform/afx/extension_module.h"
#include "korserver/korserver_interfaces.h"
#include "korserver/module_state.h"
#include "korserver/object_map.h"
#include "korserver/type_library_tables.h"
#include "korserver/world_server.h"
#include "platform/kernel/module.h"
#include "platform/kernel/module_entry.h"
#include "platform/kernel/resources.h"
#include "platform/ole/registrar.h"
#include "platform/ole/type_library.h"

#define KORSERVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace korserver {
namespace {

constexpr ObjectMapEntry kObjectMap[] = {
    {&CLSID_WorldManager, 102, "WorldManager", nullptr},
    {&CLSID_World, 103, "World", nullptr},
    {&CLSID_SessionManager, 104, "SessionManager", nullptr},
    {&CLSID_Session, 105, "Session", nullptr},
    {&CLSID_WorldServer, 106, "WorldServer", &KcWorldServer::CreateInstance},
    {&CLSID_Account, 107, "Account", nullptr},
    {&CLSID_RequestContext, 108, "RequestContext", nullptr},
    {&CLSID_SceneDirectory, 110, "SceneDirectory", nullptr},
    // The pool, request file, requests and database connection are
    // creatable (and aggregatable) once their classes exist.
    {&CLSID_ConnectionPool, 111, "ConnectionPool", nullptr},
    {&CLSID_RequestFile, 112, "RequestFile", nullptr},
    {&CLSID_SelectRequest, 113, "SelectRequest", nullptr},
    {&CLSID_ExecuteRequest, 114, "ExecuteRequest", nullptr},
    {&CLSID_KorDbConnection, 115, "KorDbConnection", nullptr},
    {&CLSID_Rowset, 116, "Rowset", nullptr},
    {&CLSID_StockData, 118, "StockData", nullptr},
    {&CLSID_Scene, 117, "Scene", nullptr},
    {&CLSID_Library, 119, "Library", nullptr},
    {&CLSID_Query, 120, "Query", nullptr},
    {&CLSID_DataSourceModel, 121, "DataSourceModel", nullptr},
};

// One class factory per creatable class, living as long as the module.
class KcClassFactory final : public IClassFactory {
 public:
  explicit KcClassFactory(CreateFunction create) : m_create(create) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // Cached for the module's life: references only keep the module loaded.
  ULONG AddRef() override { return static_cast<ULONG>(++ModuleLockCount()); }
  ULONG Release() override { return static_cast<ULONG>(--ModuleLockCount()); }
  HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override {
    return m_create(pUnkOuter, riid, ppv);
  }
  HRESULT LockServer(BOOL fLock) override {
    if (fLock)
      ++ModuleLockCount();
    else
      --ModuleLockCount();
    return S_OK;
  }

 private:
  CreateFunction m_create;
};

HINSTANCE g_hResourceLibrary = nullptr;

// The module's path with links resolved, as registration writes it.
std::string RealModulePath(HINSTANCE hModule) {
  char buffer[PATH_MAX + 1] = {};
  const DWORD length = GetModuleFileNameA(hModule, buffer, sizeof buffer);
  if (length == 0 || length >= sizeof buffer) return std::string();
  char resolved[PATH_MAX + 1] = {};
  return realpath(buffer, resolved) != nullptr ? std::string(resolved) : std::string();
}

}  // namespace

std::span<const ObjectMapEntry> ObjectMap() { return kObjectMap; }

HRESULT UpdateRegistration(HINSTANCE hModule, bool bRegister) {
  const std::string path = RealModulePath(hModule);
  if (path.empty()) return SELFREG_E_CLASS;
  for (const ObjectMapEntry& entry : kObjectMap) {
    const HRSRC hResource = FindResourceA(hModule, MAKEINTRESOURCEA(entry.registrationResource), "REGISTRY");
    const HGLOBAL hData = hResource != nullptr ? LoadResource(hModule, hResource) : nullptr;
    if (hData == nullptr) return SELFREG_E_CLASS;
    const std::string_view script(static_cast<const char*>(LockResource(hData)), SizeofResource(hModule, hResource));
    const HRESULT hr = korvane::ole::RunRegistrarScript(script, {{"MODULE", path}}, bRegister);
    if (FAILED(hr)) return hr;
  }
  return bRegister ? RegisterKorServerTypeLibrary(path) : UnregisterKorServerTypeLibrary();
}

}  // namespace korserver

// The module's start-up: KorServer serves nothing without the shared
// resource library beside it.
namespace {

BOOL WINAPI KorServerEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    korserver::SetModuleInstance(hInstance);
    korserver::g_hResourceLibrary = LoadResourceDLL(hInstance, "sharedres.dll");
    if (korserver::g_hResourceLibrary == nullptr) return FALSE;
  } else if (dwReason == DLL_PROCESS_DETACH) {
    if (korserver::g_hResourceLibrary != nullptr) AfxFreeLibrary(korserver::g_hResourceLibrary);
    korserver::g_hResourceLibrary = nullptr;
    korserver::SetModuleInstance(nullptr);
  }
  return TRUE;
}

}  // namespace

KORVANE_MODULE_ENTRY(KorServerEntry);

KORSERVER_EXPORT HRESULT DllCanUnloadNow() { return korserver::ModuleLockCount().load() == 0 ? S_OK : S_FALSE; }

KORSERVER_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  for (const korserver::ObjectMapEntry& entry : korserver::ObjectMap()) {
    if (!IsEqualGUID(*entry.clsid, rclsid)) continue;
    if (entry.create == nullptr) break;
    static korserver::KcClassFactory* factories[std::size(korserver::kObjectMap)] = {};
    const size_t index = static_cast<size_t>(&entry - korserver::ObjectMap().data());
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (factories[index] == nullptr) factories[index] = new korserver::KcClassFactory(entry.create);
    return factories[index]->QueryInterface(riid, ppv);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

KORSERVER_EXPORT HRESULT DllRegisterServer() {
  return korserver::UpdateRegistration(korserver::ModuleInstance(), true);
}

KORSERVER_EXPORT HRESULT DllUnregisterServer() {
  return korserver::UpdateRegistration(korserver::ModuleInstance(), false);
}
