/*
 * Taps or diverts the input of windows inside control hosts. One hook lets the window handle a
 * message and then repeats it to the canvas of a control object; the other sends input to a
 * message window in place of the hooked one. Both move the points of mouse messages between client
 * areas, and both take effect with a successful Install and end with an Install of null.
 */
#include "axl/controls/control_hook.h"

#include "axl/controls/control_obj.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/wnd.h"
#include "platform/user/input.h"
#include "platform/user/tool_tips.h"

namespace {

// The control object's canvas when it is a window canvas with a window.
KcStdCanvas* WindowCanvasOf(const KcControlObj* site) {
  // The control object, its canvas, the canvas's class and the window may each be missing; null
  // then tells callers to forward nothing.
  auto* canvas = site != nullptr ? dynamic_cast<KcStdCanvas*>(site->GetCanvas()) : nullptr;
  if (canvas == nullptr || canvas->GetHostWindow() == nullptr || canvas->GetHostWindow()->GetSafeHwnd() == nullptr)
    return nullptr;
  return canvas;
}

// The point of the message moved from one window's client area to another's.
CPoint MapPoint(HWND from, HWND to, LPARAM lParam) {
  // The signed macros matter: while the mouse is captured, x = -5 arrives as 0xFFFB and must not
  // become 65531.
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ::MapWindowPoints(from, to, &point, 1);
  return CPoint(point);
}

}  // namespace

// ------------------------------------------------------------ KcControlHook

bool KcControlHook::Install(CWnd* window, KcControlObj* site) {
  if (window == nullptr) {
    // Forgetting the site first ends the forwarding even if letting go of the window fails.
    m_site = nullptr;
    return HookWindow(nullptr) != FALSE;
  }
  // The site is stored only once hooking has worked, so a failed call leaves the former site in
  // place.
  if (window->GetSafeHwnd() == nullptr || HookWindow(window) == FALSE) return false;
  m_site = site;
  return true;
}

LRESULT KcControlHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Taken before the window handles the message, because handling it can destroy the window or end
  // the hook. The handle is tested again below before points are mapped from it.
  const HWND hooked = m_pWndHooked != nullptr ? m_pWndHooked->GetSafeHwnd() : nullptr;
  const LRESULT result = KcSubclassWnd::WindowProc(message, wParam, lParam);
  KcStdCanvas* canvas = WindowCanvasOf(m_site);
  if (canvas == nullptr || hooked == nullptr || !::IsWindow(hooked)) return result;
  const HWND target = canvas->GetHostWindow()->GetSafeHwnd();
  const UINT repeat = LOWORD(lParam), flags = HIWORD(lParam);
  // For mouse messages the same value holds the button and modifier flags.
  const auto key = static_cast<UINT>(wParam);
  switch (message) {
    case WM_KEYDOWN: canvas->OnKeyDown(key, repeat, flags); break;
    case WM_KEYUP: canvas->OnKeyUp(key, repeat, flags); break;
    case WM_CHAR: canvas->OnChar(key, repeat, flags); break;
    case WM_MOUSEMOVE: canvas->OnMouseMove(key, KcSPoint(MapPoint(hooked, target, lParam))); break;
    case WM_LBUTTONDOWN: canvas->OnMouseDown(LeftButton, key, KcSPoint(MapPoint(hooked, target, lParam))); break;
    case WM_RBUTTONDOWN: canvas->OnMouseDown(RightButton, key, KcSPoint(MapPoint(hooked, target, lParam))); break;
    case WM_MBUTTONDOWN: canvas->OnMouseDown(MiddleButton, key, KcSPoint(MapPoint(hooked, target, lParam))); break;
    case WM_LBUTTONUP: canvas->OnMouseUp(LeftButton, key, KcSPoint(MapPoint(hooked, target, lParam))); break;
    case WM_RBUTTONUP: canvas->OnMouseUp(RightButton, key, KcSPoint(MapPoint(hooked, target, lParam))); break;
    case WM_MBUTTONUP: canvas->OnMouseUp(MiddleButton, key, KcSPoint(MapPoint(hooked, target, lParam))); break;
    case WM_LBUTTONDBLCLK:
      canvas->OnMouseDblClick(LeftButton, key, KcSPoint(MapPoint(hooked, target, lParam)));
      break;
    case WM_RBUTTONDBLCLK:
      canvas->OnMouseDblClick(RightButton, key, KcSPoint(MapPoint(hooked, target, lParam)));
      break;
    case WM_MBUTTONDBLCLK:
      canvas->OnMouseDblClick(MiddleButton, key, KcSPoint(MapPoint(hooked, target, lParam)));
      break;
    default: break;
  }
  return result;
}

INT_PTR KcControlHook::OnToolHitTest(CPoint point, TOOLINFOA* info) const {
  KcStdCanvas* canvas = WindowCanvasOf(m_site);
  if (canvas == nullptr) return -1;
  return canvas->OnToolHitTest(point, info);
}

// ----------------------------------------------------------- KcControlHook2

KcControlHook2::~KcControlHook2() { HookWindow(nullptr); }

bool KcControlHook2::Install(HWND window) {
  // Cleared first, so that a failed call leaves no old handle as the source for mapping points.
  m_hooked = nullptr;
  if (window == nullptr) return HookWindow(nullptr) != FALSE;
  CWnd* object = CWnd::FromHandle(window);
  if (object == nullptr || HookWindow(object) == FALSE) return false;
  m_hooked = window;
  return true;
}

LRESULT KcControlHook2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND target = m_messageWnd != nullptr ? m_messageWnd->GetSafeHwnd() : nullptr;
  if (target != nullptr && ::IsWindow(target)) {
    // These messages carry no client point, so they pass unchanged, and the target's result goes
    // back to the sender.
    if (message == WM_SETCURSOR || message == WM_MOUSEACTIVATE || message == WM_KEYDOWN || message == WM_KEYUP)
      return ::SendMessageA(target, message, wParam, lParam);
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) {
      // If the hooked window's client area starts at 30, 10 in the target, a click at 5, 5 arrives
      // there as 35, 15.
      const CPoint point = MapPoint(m_hooked, target, lParam);
      return ::SendMessageA(target, message, wParam, MAKELPARAM(point.x, point.y));
    }
  }
  // Other messages, and all of them while there is no live message window, take the ordinary
  // route.
  return KcSubclassWnd::WindowProc(message, wParam, lParam);
}

INT_PTR KcControlHook2::OnToolHitTest(CPoint point, TOOLINFOA* info) const {
  const HWND target = m_messageWnd != nullptr ? m_messageWnd->GetSafeHwnd() : nullptr;
  if (target == nullptr) return -1;
  ::MapWindowPoints(m_hooked, target, &point, 1);
  return m_messageWnd->OnToolHitTest(point, info);
}
