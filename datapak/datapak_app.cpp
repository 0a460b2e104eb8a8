#include "datapak/datapak_app.h"

#include "platform/afx/app/library_app.h"
#include "platform/kernel/module_entry.h"

IMPLEMENT_DYNAMIC(KcDatapakApp, CWinApp)

KcDatapakApp::KcDatapakApp() : CWinApp(nullptr, LibraryApplication{}) {}

KcDatapakApp::~KcDatapakApp() = default;

namespace {

// Built before the entry function runs, destroyed after its detach.
KcDatapakApp g_datapakApp;

BOOL WINAPI DatapakEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  return AfxLibraryAppMain(g_datapakApp, hInstance, dwReason);
}

}  // namespace

KORVANE_MODULE_ENTRY(DatapakEntry);
