/*
 * Ties the resource library's lifetime to this DLL: attaching loads it and publishes its handle in
 * the one KcWorkbookLib object, and detaching frees it. The static accessors read that object, so
 * strings can be loaded only between the two.
 */
#include "workbook/workbook_module.h"

#include <optional>
#include <string>

#include "common/dblink/dblink.h"
#include "platform/afx/extension_module.h"
#include "platform/kernel/module_entry.h"
#include "platform/kernel/resources.h"

namespace {

constexpr LPCTSTR kResourceLibrary = "korbenchres.dll";

AFX_EXTENSION_MODULE s_extensionModule;

}  // namespace

KcWorkbookLib KcWorkbookLib::s_theLib;

CCriticalSection* KcWorkbookLib::GetCriticalSection() { return &s_theLib.m_lock; }

HINSTANCE KcWorkbookLib::GetResourceHandle() { return s_theLib.m_hResourceLib; }

BOOL KcWorkbookLib::LoadString(UINT nID, CString& strText) {
  const std::optional<std::string> text =
      s_theLib.m_hResourceLib != nullptr ? korvane::LoadResourceString(s_theLib.m_hResourceLib, nID) : std::nullopt;
  strText = text ? CString(*text) : CString();
  return text ? TRUE : FALSE;
}

BOOL WINAPI WorkbookEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  KcWorkbookLib& lib = KcWorkbookLib::s_theLib;
  if (dwReason == DLL_PROCESS_ATTACH) {
    if (!AfxInitExtensionModule(s_extensionModule, hInstance)) return FALSE;
    s_extensionModule.hResource = LoadResourceDLL(hInstance, kResourceLibrary);
    // Returning FALSE makes the load of this DLL fail.
    if (s_extensionModule.hResource == nullptr) return FALSE;
    lib.m_hResourceLib = s_extensionModule.hResource;
    // The object is not leaked: it links itself into the framework's resource chain, and
    // AfxTermExtensionModule deletes it. It copies the resource handle, so hResource must be set
    // first.
    new CDynLinkLibrary(s_extensionModule);
  } else if (dwReason == DLL_PROCESS_DETACH) {
    // A null handle means attaching did not complete, so there is nothing to free.
    if (s_extensionModule.hResource != nullptr) {
      AfxFreeLibrary(s_extensionModule.hResource);
      AfxTermExtensionModule(s_extensionModule);
      s_extensionModule.hResource = nullptr;
    }
    lib.m_hResourceLib = nullptr;
  }
  return TRUE;
}

KORVANE_MODULE_ENTRY(WorkbookEntry);
