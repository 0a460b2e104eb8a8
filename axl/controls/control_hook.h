// A hook that turns a window's input into input of another window: the
// cursor, mouse-activation and key messages reach the message window as they
// are, the mouse messages with their point moved into the message window's
// client coordinates, and the hooked window never sees them. The wormhole
// window hooks the windows made inside it with one, so that a control in a
// wormhole whose events do not pass through acts as part of the picture.
#pragma once

#include "gpk/canvas/subclass_wnd.h"

class KcControlHook2 : public KcSubclassWnd {
 public:
  KcControlHook2() = default;
  // Lets go of the hooked window.
  ~KcControlHook2() override;

  // Hooks the window (or, with null, lets go); false for a window without a
  // handle.
  bool Install(HWND window);
  void SetMessageWnd(CWnd* window) { m_messageWnd = window; }
  HWND GetHookedWnd() const { return m_hooked; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CWnd* m_messageWnd = nullptr;
  HWND m_hooked = nullptr;
};
