// The scroll bar control: a bar as a window of its own that tells its parent
// what the user does with it (WM_HSCROLL or WM_VSCROLL, lParam the control).
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/scroll_bar_parts.h"

namespace korvane::user {
namespace {

// Puts a window procedure in front of the scroll bar functions, which it calls with SB_CTL. The
// bar's range, position and disabled arrows live in the window's own controlBar, so the procedure
// keeps no state between messages. SBM_ messages become calls such as SetScrollInfo, and a press
// is handed to TrackScrollBar. Painting copies the state under the user lock and draws from that
// copy.
void Paint(HWND hwnd, HDC hdc) {
  ScrollBarParts parts;
  ScrollBarState state;
  bool enabled;
  {
    // The guard ends with this block, so PaintScrollBar runs on local copies after it has released
    // the lock.
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    // Leaves before `enabled`, which has no initial value, could be read.
    if (!window) return;
    state = window->controlBar;
    parts = LayoutScrollBar(ScrollBarRect(*window, SB_CTL), (window->style & SBS_VERT) != 0, state);
    // One disabled arrow still counts as enabled here; it takes both, or WS_DISABLED, to clear the
    // flag.
    enabled = !(window->style & WS_DISABLED) && state.disabledArrows != ESB_DISABLE_BOTH;
  }
  PaintScrollBar(hdc, parts, state, enabled);
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // Draws into the caller's context without BeginPaint, so the update region stays as it was.
    case WM_PRINTCLIENT: Paint(hwnd, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    // CS_DBLCLKS turns the second of two quick presses into this message; without the case, fast
    // clicking on an arrow would lose every other step.
    case WM_LBUTTONDBLCLK:
      if (StyleOf(hwnd) & WS_TABSTOP) SetFocus(hwnd);
      TrackScrollBar(hwnd, SB_CTL, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case SBM_SETPOS: return SetScrollPos(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS: return GetScrollPos(hwnd, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
      SetScrollRange(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), message == SBM_SETRANGEREDRAW);
      return GetScrollPos(hwnd, SB_CTL);
    case SBM_GETRANGE:
      GetScrollRange(hwnd, SB_CTL, reinterpret_cast<int*>(wParam), reinterpret_cast<int*>(lParam));
      return 0;
    case SBM_ENABLE_ARROWS: return EnableScrollBar(hwnd, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
      return SetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO: return GetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterScrollBarClass() {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  description.style = CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
  description.lpfnWndProc = ScrollBarProc;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = WC_SCROLLBARA;
  RegisterSystemClass(description);
}

}  // namespace korvane::user
