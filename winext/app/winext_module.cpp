#include "winext/app/winext_module.h"

#include "gpk/canvas/resource_links.h"
#include "platform/kernel/module_entry.h"

namespace {

HINSTANCE s_winextModule = nullptr;
KcSharedResourceLinks s_winextResources;

}  // namespace

void DllLinkWinextResources() { s_winextResources.Link(); }

void DllUnlinkWinextResources() { s_winextResources.Unlink(); }

HINSTANCE GetWinextModule() { return s_winextModule; }

CString LoadWinextString(UINT nID) { return LoadChainString(nID); }

BOOL WINAPI WinextEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    s_winextModule = hInstance;
    return s_winextResources.Attach(hInstance) ? TRUE : FALSE;
  }
  if (dwReason == DLL_PROCESS_DETACH) {
    s_winextResources.Detach();
    s_winextModule = nullptr;
  }
  return TRUE;
}

KORVANE_MODULE_ENTRY(WinextEntry);
