// Querywiz's entry: the library joins the class library's resource chain
// with the studio's resource library, whose dialogs, pictures and texts its
// wizard and dialogs use; without that library it does not load.
#include "platform/afx/extension_module.h"
#include "platform/kernel/module.h"
#include "platform/kernel/module_entry.h"
#include "querywiz/query_wizard.h"

namespace {

AFX_EXTENSION_MODULE s_querywizModule;

}  // namespace

CString KcQWLoadString(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

BOOL WINAPI QuerywizEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    if (!AfxInitExtensionModule(s_querywizModule, hInstance)) return FALSE;
    s_querywizModule.hResource = ::LoadLibraryA("korbenchres.dll");
    if (s_querywizModule.hResource == nullptr) return FALSE;
    new CDynLinkLibrary(s_querywizModule);
  } else if (dwReason == DLL_PROCESS_DETACH) {
    if (s_querywizModule.hResource != nullptr) {
      ::FreeLibrary(s_querywizModule.hResource);
      AfxTermExtensionModule(s_querywizModule);
      s_querywizModule.hResource = nullptr;
    }
  }
  return TRUE;
}

KORVANE_MODULE_ENTRY(QuerywizEntry);
