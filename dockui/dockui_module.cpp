#include "dockui/dockui_module.h"

#include "gpk/canvas/resource_links.h"
#include "platform/kernel/module_entry.h"

namespace {

HINSTANCE s_dockuiModule = nullptr;
KcSharedResourceLinks s_dockuiResources;

}  // namespace

HINSTANCE GetDockuiModule() { return s_dockuiModule; }

CString LoadDockuiString(UINT nID) { return LoadChainString(nID); }

BOOL WINAPI DockuiEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    s_dockuiModule = hInstance;
    return s_dockuiResources.Attach(hInstance) ? TRUE : FALSE;
  }
  if (dwReason == DLL_PROCESS_DETACH) {
    s_dockuiResources.Detach();
    s_dockuiModule = nullptr;
  }
  return TRUE;
}

KORVANE_MODULE_ENTRY(DockuiEntry);
