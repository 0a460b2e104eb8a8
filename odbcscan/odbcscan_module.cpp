/*
 * Ties the shared resources to the module's attach and detach, and hands each message to whichever
 * sink an atomic pointer holds at that moment.
 */
#include "odbcscan/odbcscan_module.h"

#include <atomic>
#include <cstdio>

#include "gpk/canvas/resource_links.h"
#include "platform/kernel/module_entry.h"

namespace {

KcSharedResourceLinks s_odbcscanResources;
std::atomic<KcImportMessageSink*> s_sink{nullptr};

}  // namespace

void SetImportMessageSink(KcImportMessageSink* pSink) { s_sink = pSink; }

void PostImportMessage(const CString& strText) {
  // The pointer is loaded once, so the test and the call use the same sink even if another thread
  // changes it in between.
  if (KcImportMessageSink* pSink = s_sink.load(); pSink != nullptr) {
    pSink->ShowImportMessage(strText);
    return;
  }
  std::fprintf(stderr, "odbcscan: %s\n", strText.GetString());
}

CString LoadOdbcscanString(UINT nID) { return LoadChainString(nID); }

BOOL WINAPI OdbcscanEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) return s_odbcscanResources.Attach(hInstance) ? TRUE : FALSE;
  if (dwReason == DLL_PROCESS_DETACH) s_odbcscanResources.Detach();
  return TRUE;
}

KORVANE_MODULE_ENTRY(OdbcscanEntry);
