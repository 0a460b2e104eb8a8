// Hooks on windows inside control hosts.
//
// KcControlHook hands a hooked window's input on to the canvas of a control
// object: the window handles each message first, then the keys, characters
// and mouse messages (with the point moved into the canvas window's client
// coordinates) go to the canvas's handlers, when the canvas is a window
// canvas.
//
// KcControlHook2 turns a window's input into input of another window: the
// cursor, mouse-activation and key messages reach the message window as they
// are, the mouse messages with their point moved into the message window's
// client coordinates, and the hooked window never sees them. The wormhole
// window hooks the windows made inside it with one, so that a control in a
// wormhole whose events do not pass through acts as part of the picture.
#pragma once

#include "gpk/canvas/subclass_wnd.h"
#include "platform/afx/geometry.h"

class KcControlObj;
struct TOOLINFOA;

class KcControlHook : public KcSubclassWnd {
 public:
  KcControlHook() = default;

  // Hooks the window for the control object's canvas (or, with null, lets
  // go); false for a window without a handle.
  bool Install(CWnd* window, KcControlObj* site = nullptr);
  KcControlObj* GetSiteObj() const { return m_site; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The canvas's tool at the point (hooked-window client coordinates), or -1.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* info) const;

 private:
  KcControlObj* m_site = nullptr;
};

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
  // The message window's tool at the point (hooked-window client
  // coordinates), or -1.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* info) const;

 private:
  CWnd* m_messageWnd = nullptr;
  HWND m_hooked = nullptr;
};
