#include "platform/afx/app/library_app.h"

#include <map>
#include <mutex>

#include "platform/kernel/module_entry.h"

namespace {

std::mutex g_lock;

// The attached libraries' application objects, by instance. Never
// destroyed: libraries detach while the process exits.
std::map<HINSTANCE, CWinApp*>& Attached() {
  static auto& attached = *new std::map<HINSTANCE, CWinApp*>;
  return attached;
}

}  // namespace

BOOL AfxLibraryAppMain(CWinApp& app, HINSTANCE hInstance, DWORD dwReason) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    app.m_hInstance = hInstance;
    {
      std::lock_guard<std::mutex> lock(g_lock);
      Attached()[hInstance] = &app;
    }
    if (app.InitInstance()) return TRUE;
    std::lock_guard<std::mutex> lock(g_lock);
    Attached().erase(hInstance);
    return FALSE;
  }
  if (dwReason == DLL_PROCESS_DETACH) {
    {
      std::lock_guard<std::mutex> lock(g_lock);
      const auto found = Attached().find(hInstance);
      // A library whose attach was refused has nothing to end.
      if (found == Attached().end() || found->second != &app) return TRUE;
      Attached().erase(found);
    }
    app.ExitInstance();
    app.m_hInstance = nullptr;
  }
  return TRUE;
}

CWinApp* AfxGetLibraryApp(HINSTANCE hLibrary) {
  std::lock_guard<std::mutex> lock(g_lock);
  const auto found = Attached().find(hLibrary);
  return found != Attached().end() ? found->second : nullptr;
}
