// The module: its start-up, the class factories of its object map, and the
// four exports of an in-process server.
#include <memory>
#include <vector>

#include "common/dblink/dblink.h"
#include "korserver/module_state.h"
#include "korserver/object_map.h"
#include "platform/afx/extension_module.h"
#include "platform/kernel/module_entry.h"
#include "platform/ole/static_class_factory.h"

#define KORSERVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The application object of the module: its start-up loads the shared
// resource library from the module's own folder, and without it the module
// does not load (the debugger output names the library). The library stays
// loaded until the module goes: the database library's string loader reads
// it.
class KcKorServerApp {
 public:
  BOOL InitInstance(HINSTANCE hInstance) {
    korserver::SetModuleInstance(hInstance);
    m_hResourceLibrary = LoadResourceDLL(hInstance, "sharedres.dll");
    return m_hResourceLibrary != nullptr;
  }
  int ExitInstance() {
    if (m_hResourceLibrary != nullptr) AfxFreeLibrary(m_hResourceLibrary);
    m_hResourceLibrary = nullptr;
    korserver::SetModuleInstance(nullptr);
    return 0;
  }

 private:
  HINSTANCE m_hResourceLibrary = nullptr;
};

KcKorServerApp theApp;

BOOL WINAPI KorServerEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) return theApp.InitInstance(hInstance);
  if (dwReason == DLL_PROCESS_DETACH) theApp.ExitInstance();
  return TRUE;
}

}  // namespace

KORVANE_MODULE_ENTRY(KorServerEntry);

KORSERVER_EXPORT HRESULT DllCanUnloadNow() { return korserver::ModuleLockCount().load() == 0 ? S_OK : S_FALSE; }

KORSERVER_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  // One factory per class of the map, made once and kept with the module.
  static const std::vector<std::unique_ptr<korvane::ole::StaticClassFactory>> factories = [] {
    std::vector<std::unique_ptr<korvane::ole::StaticClassFactory>> made;
    for (const korserver::ObjectMapEntry& entry : korserver::ObjectMap())
      made.push_back(entry.create != nullptr ? std::make_unique<korvane::ole::StaticClassFactory>(korserver::ModuleLockCount(), entry.create) : nullptr);
    return made;
  }();
  for (size_t index = 0; index < korserver::ObjectMap().size(); ++index) {
    if (IsEqualGUID(*korserver::ObjectMap()[index].clsid, rclsid) && factories[index] != nullptr)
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
