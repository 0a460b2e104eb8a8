// A library's links to the shared resource library "sharedres.dll": when the
// library attaches, the resource library is loaded from the library's own
// folder and linked into the application's resource chain as the library's
// resources (without it the library refuses to load); a second link serves a
// caller with a resource chain of its own (the viewer control links it while
// it initialises). Gpk and Axl each keep one.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/afx/extension_module.h"

class KcSharedResourceLinks {
 public:
  KcSharedResourceLinks() = default;
  KcSharedResourceLinks(const KcSharedResourceLinks&) = delete;
  KcSharedResourceLinks& operator=(const KcSharedResourceLinks&) = delete;

  // Keeps the module, loads the resource library beside it and links it;
  // false when the library cannot be loaded.
  bool Attach(HINSTANCE module);
  // Links the resource library a second time, loading it first when none is
  // held; when that fails the chain stays as it was.
  void Link();
  // Ends both links and frees the resource library, once.
  void Unlink();
  // Unlinks and forgets the module.
  void Detach();

 private:
  void LinkIntoChain(AFX_EXTENSION_MODULE& record);
  static void EndLink(AFX_EXTENSION_MODULE& record);

  HINSTANCE m_module = nullptr;
  HINSTANCE m_resources = nullptr;
  AFX_EXTENSION_MODULE m_loadRecord{};
  AFX_EXTENSION_MODULE m_linkRecord{};
};

// String nID from the current resource module or, failing that, from the
// resource chain, where the shared resource library sits. Empty when no
// module has it.
CString LoadChainString(UINT nID);
