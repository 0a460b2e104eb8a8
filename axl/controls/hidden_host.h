// Hidden hosts: a control object with its host window outside any scene,
// a hidden 10 x 10 child of the desktop window whose control is made as in
// a scene. The studio tests the scripts of script actions against such
// live controls, and the script statement makes its script host this way.
#pragma once

#include <new>

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "platform/afx/cstring.h"

// The object's host window made hidden and initially updated; null, with
// the object released, when the host window object or its window cannot
// be made.
KcControlHostWnd* MakeHiddenHost(KcControlObj* object);

// Destroys the host's window and window object, then releases its object;
// false for no host.
bool ReleaseHiddenHost(KcControlHostWnd* host);

// A new object of the class under the name, without a canvas, in a hidden
// host of the host class; false (and *host unchanged) when anything cannot
// be made.
template <class Object, class Host>
bool CreateHiddenHost(const CString& name, Host** host) {
  if (host == nullptr) return false;
  Object* object = new (std::nothrow) Object(name, nullptr);
  if (object == nullptr) return false;
  KcControlHostWnd* window = MakeHiddenHost(object);
  if (window == nullptr) return false;
  *host = static_cast<Host*>(window);
  return true;
}
