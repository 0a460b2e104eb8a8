// Extension modules of the class library: libraries that add their classes
// and resources to the application's. Each keeps an AFX_EXTENSION_MODULE
// record and, once its entry function has initialised it, puts a
// CDynLinkLibrary object into the application's resource chain. Resources
// that the current resource module lacks are then looked for in the
// libraries of the chain, the one loaded last first, and in the system
// libraries after them.
//
// A library's entry function (platform/kernel/module_entry.h) typically does:
//
//   static AFX_EXTENSION_MODULE extensionModule;
//   attach: if (!AfxInitExtensionModule(extensionModule, hInstance)) return FALSE;
//           new CDynLinkLibrary(extensionModule);
//   detach: AfxTermExtensionModule(extensionModule);
#pragma once

#include "platform/afx/object.h"
#include "platform/kernel/win_types.h"

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized = FALSE;
  HMODULE hModule = nullptr;    // the library
  HMODULE hResource = nullptr;  // where its resources are found; the library itself at first
};

// Fills the record for the library (its resources are its own until the
// library says otherwise). FALSE for a null module.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Removes the library's CDynLinkLibrary objects from the chain and deletes
// them (with bAll, every object of the chain) and marks the record unused.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// One library in the application's resource chain. Creating it links it in
// (at the front); deleting it unlinks it.
class CDynLinkLibrary : public CObject {
  DECLARE_DYNAMIC(CDynLinkLibrary)
 public:
  // bSystem puts the library among the system libraries, which are searched
  // after all others.
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
  ~CDynLinkLibrary() override;

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;
};

// The module that holds the resource (each thread remembers what it found
// until the chain or the current resource module changes): the current
// resource module when it has it, else the first library of the chain that has it (system libraries
// last), else the class library's own module when it has it (its strings:
// prompts, the idle prompt, indicator names), else the current resource
// module.
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
// The same for string resource nID; null when no module has it.
HINSTANCE AfxFindStringResourceHandle(UINT nID);

namespace korvane::afx {

// How many CDynLinkLibrary objects of the library the chain holds now.
int CountChainLinks(HMODULE hModule);
// How many times this process has searched the modules for a resource or a
// string (a look-up a thread already made is answered without a search).
unsigned long ResourceChainSearches();

}  // namespace korvane::afx

// LoadLibrary for the class library's extension modules: a bare name is
// looked for beside the calling module first, and the entry functions of the
// libraries loaded run before it returns. Null when the library cannot be
// found or loaded, or when its entry function (or one of a library it needs)
// refused (ERROR_DLL_INIT_FAILED).
HINSTANCE AfxLoadLibrary(LPCTSTR lpszModuleName);
BOOL AfxFreeLibrary(HINSTANCE hInstLib);
