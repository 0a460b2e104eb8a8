#include "axl/world/axl_module.h"

#include "axl/components/web_browser_component.h"

#include "gpk/canvas/resource_links.h"
#include "kit3d/kit3d.h"
#include "platform/kernel/module_entry.h"

namespace {

HINSTANCE s_hAxlModule = nullptr;
KcSharedResourceLinks s_axlResources;

}  // namespace

extern "C" void DllLinkAxlResources() { s_axlResources.Link(); }

extern "C" void DllUnlinkAxlResources() { s_axlResources.Unlink(); }

CString LoadAxlString(UINT nID) { return LoadChainString(nID); }

HINSTANCE GetAxlModule() { return s_hAxlModule; }

BOOL WINAPI AxlEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    s_hAxlModule = hInstance;
    // The 3D chart objects' control is the kit's, made by class id.
    RegisterKit3DClasses();
    // Scenes' web browser objects show pages through Axl's own component.
    korvane::browser::RegisterWebBrowserClass();
    return s_axlResources.Attach(hInstance) ? TRUE : FALSE;
  }
  if (dwReason == DLL_PROCESS_DETACH) {
    s_axlResources.Detach();
    s_hAxlModule = nullptr;
  }
  return TRUE;
}

KORVANE_MODULE_ENTRY(AxlEntry);
