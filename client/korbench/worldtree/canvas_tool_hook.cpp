/*
 * Feeds the messages of a subclassed window to the canvas tool that is active at the moment.
 * WindowProc offers each message to RouteToTool, which unpacks the parameters and calls the
 * matching tool method. True ends the message there with result 1; false, or having no tool,
 * passes it on to the base class.
 */
#include "client/korbench/worldtree/canvas_tool_hook.h"

#include "gpk/canvas/canvas_tool.h"
#include "gpk/canvas/canvas_tool_call.h"
#include "platform/afx/wnd.h"
#include "platform/afx/scroll_bar.h"
#include "platform/user/input.h"

namespace {

CPoint PointOf(LPARAM lParam) {
  // The casts keep the sign. With the mouse captured, x can be -5, which arrives as 65531 in the
  // low word.
  return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

}  // namespace

int KcCanvasToolHook::OnToolHitTest(CPoint point, TOOLINFOA* info) const {
  // -1 is the MFC answer for no tool tip at this point.
  return m_tool != nullptr ? m_tool->OnToolHitTest(point, info) : -1;
}

LRESULT KcCanvasToolHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_tool != nullptr && RouteToTool(message, wParam, lParam)) return 1;
  return KcSubclassWnd::WindowProc(message, wParam, lParam);
}

bool KcCanvasToolHook::RouteToTool(UINT message, WPARAM wParam, LPARAM lParam) {
  // The tool is held for the call: one that ends hands the window over to
  // another and may be released by it.
  const auto flags = static_cast<UINT>(wParam);
  return WithTool(m_tool, [&](KcCanvasTool* tool) {
    switch (message) {
      case WM_KILLFOCUS:
        // For this message wParam holds the window that gains the focus, not key flags.
        tool->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return false;
      case WM_CANCELMODE:
        return tool->OnCancelMode();
      case WM_SETCURSOR: {
        HCURSOR cursor = tool->GetCursor();
        // Without a cursor of its own the tool leaves the choice to the window.
        if (cursor == nullptr) return false;
        ::SetCursor(cursor);
        return true;
      }
      case WM_KEYDOWN:
        return tool->OnKeyDown(flags, LOWORD(lParam), HIWORD(lParam));
      case WM_KEYUP:
        return tool->OnKeyUp(flags, LOWORD(lParam), HIWORD(lParam));
      case WM_CHAR:
        tool->OnChar(flags, LOWORD(lParam), HIWORD(lParam));
        return false;
      case WM_TIMER:
        tool->OnTimer(static_cast<UINT_PTR>(wParam));
        return false;
      case WM_HSCROLL:
        // lParam is null for the window's own scroll bar, so the tool then gets a null pointer.
        // The position is only 16 bits wide.
        tool->OnHScroll(LOWORD(wParam), HIWORD(wParam), CScrollBar::FromHandle(reinterpret_cast<HWND>(lParam)));
        return false;
      case WM_VSCROLL:
        tool->OnVScroll(LOWORD(wParam), HIWORD(wParam), CScrollBar::FromHandle(reinterpret_cast<HWND>(lParam)));
        return false;
      case WM_MOUSEMOVE:
        return tool->OnMouseMove(flags, PointOf(lParam));
      case WM_LBUTTONDOWN:
        return tool->OnLButtonDown(flags, PointOf(lParam));
      case WM_LBUTTONUP:
        return tool->OnLButtonUp(flags, PointOf(lParam));
      case WM_LBUTTONDBLCLK:
        return tool->OnLButtonDblClk(flags, PointOf(lParam));
      case WM_RBUTTONDOWN:
        tool->OnRButtonDown(flags, PointOf(lParam));
        return false;
      case WM_RBUTTONUP:
        tool->OnRButtonUp(flags, PointOf(lParam));
        return false;
      case WM_RBUTTONDBLCLK:
        tool->OnRButtonDblClk(flags, PointOf(lParam));
        return false;
      default:
        return false;
    }
  });
}
