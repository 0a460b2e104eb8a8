/*
 * Creates a control's window outside a scene and tears it down again; the object's reference
 * passes to the host on success and is dropped here on failure.
 */
#include "axl/controls/hidden_host.h"

KcControlHostWnd* MakeHiddenHost(KcControlObj* object) {
  KcControlHostWnd* window = object->CreateHostWnd();
  if (window == nullptr) {
    object->Release();
    return nullptr;
  }
  const DWORD style = object->GetWindowStyle() & ~static_cast<DWORD>(WS_VISIBLE);
  if (!window->CreateEx(object->GetExWindowStyle(), nullptr, nullptr, style, 0, 0, 10, 10, ::GetDesktopWindow(),
                        nullptr)) {
    delete window;
    object->Release();
    return nullptr;
  }
  window->OnInitialUpdate();
  return window;
}

bool ReleaseHiddenHost(KcControlHostWnd* host) {
  if (host == nullptr) return false;
  // Fetched before the delete, because the host is the only link to the object.
  KcControlObj* object = host->GetSiteObj();
  host->DestroyWindow();
  delete host;
  if (object != nullptr) object->Release();
  return true;
}
