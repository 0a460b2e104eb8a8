#include "gpk/canvas/gpk_module.h"

#include "gpk/canvas/resource_links.h"
#include "platform/kernel/module_entry.h"

namespace {

KcSharedResourceLinks s_gpkResources;

}  // namespace

void DllLinkGpkResources() { s_gpkResources.Link(); }

void DllUnlinkGpkResources() { s_gpkResources.Unlink(); }

CString LoadGpkString(UINT nID) { return LoadChainString(nID); }

BOOL WINAPI GpkEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) return s_gpkResources.Attach(hInstance) ? TRUE : FALSE;
  if (dwReason == DLL_PROCESS_DETACH) s_gpkResources.Detach();
  return TRUE;
}

KORVANE_MODULE_ENTRY(GpkEntry);
