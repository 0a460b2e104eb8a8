#include "axl/controls/control_hook.h"

#include "platform/afx/wnd.h"

KcControlHook2::~KcControlHook2() { HookWindow(nullptr); }

bool KcControlHook2::Install(HWND window) {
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
    if (message == WM_SETCURSOR || message == WM_MOUSEACTIVATE || message == WM_KEYDOWN || message == WM_KEYUP)
      return ::SendMessageA(target, message, wParam, lParam);
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ::MapWindowPoints(m_hooked, target, &point, 1);
      return ::SendMessageA(target, message, wParam, MAKELPARAM(point.x, point.y));
    }
  }
  return KcSubclassWnd::WindowProc(message, wParam, lParam);
}
