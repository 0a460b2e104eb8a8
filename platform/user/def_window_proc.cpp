// The default handling of window messages.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/sync.h"
#include "platform/user/frame_layout.h"
#include "platform/user/frame_painter.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/menu_tracking.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint_state.h"
#include "platform/user/painting.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/scroll_bar_parts.h"
#include "platform/user/size_move.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_lifecycle.h"
#include "platform/user/window_object.h"
#include "platform/user/window_position_internal.h"

namespace korvane::user {
namespace {

// A copy of what the default handling reads of a window.
struct WindowFacts {
  DWORD style = 0;
  DWORD exStyle = 0;
  bool child = false;
  HWND parent = nullptr;
  HCURSOR classCursor = nullptr;
  HBRUSH classBrush = nullptr;
  HMENU menu = nullptr;
  POINT windowOrigin{};
  bool valid = false;
};

WindowFacts FactsOf(HWND hwnd) {
  WindowFacts facts;
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hwnd);
  if (!window) return facts;
  facts.style = window->style;
  facts.exStyle = window->exStyle;
  facts.child = window->IsChild();
  facts.parent = window->IsChild() && window->parent ? window->parent->handle : nullptr;
  facts.classCursor = window->windowClass->cursor;
  facts.classBrush = window->windowClass->background;
  facts.menu = window->IsChild() ? nullptr : window->menu;
  facts.windowOrigin = WindowOrigin(*window);
  facts.valid = true;
  return facts;
}

// Follows a press on a caption button: the command goes out when the button
// is let go over the same button.
class CaptionButtonTracker : public MouseTracker {
 public:
  CaptionButtonTracker(HWND window, int hit) : window_(window), hit_(hit) {}

  bool OnMouseMessage(const MSG& msg) override {
    if (msg.message != WM_LBUTTONUP) return true;
    POINT point{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    ClientToScreen(window_, &point);
    if (SendMessageA(window_, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)) == hit_) {
      WPARAM command = hit_ == HTCLOSE ? SC_CLOSE : hit_ == HTMINBUTTON ? SC_MINIMIZE
                                       : IsZoomed(window_)      ? SC_RESTORE
                                                                : SC_MAXIMIZE;
      PostMessageA(window_, WM_SYSCOMMAND, command, MAKELPARAM(point.x, point.y));
    }
    return false;
  }
  void Cancel() override {}

 private:
  HWND window_;
  int hit_;
};

void TrackCaptionButton(HWND hwnd, int hit) {
  SetCapture(hwnd);
  if (GetCapture() == hwnd) CurrentQueue().tracker = std::make_unique<CaptionButtonTracker>(hwnd, hit);
}

LRESULT NcCalcSize(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  WindowFacts facts = FactsOf(hwnd);
  if (!facts.valid || !lParam) return 0;
  RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  *rect = DefaultClientRect(facts.style, facts.exStyle, *rect, facts.menu);
  return 0;
}

LRESULT NcHitTest(HWND hwnd, LPARAM lParam) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hwnd);
  if (!window) return HTNOWHERE;
  POINT origin = WindowOrigin(*window);
  return HitTestFrame(*window, {GET_X_LPARAM(lParam) - origin.x, GET_Y_LPARAM(lParam) - origin.y});
}

LRESULT NcPaint(HWND hwnd) {
  HDC hdc = GetWindowDC(hwnd);
  if (!hdc) return 0;
  PaintFrame(hwnd, hdc);
  ReleaseDC(hwnd, hdc);
  return 0;
}

// The caption shows the new state at once; the rest of the frame is drawn
// as it was.
LRESULT NcActivate(HWND hwnd, WPARAM wParam) {
  bool captioned;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window) return TRUE;
    window->captionActive = wParam != 0;
    captioned = (window->style & WS_CAPTION) == WS_CAPTION && IsVisibleOnScreen(*window);
  }
  if (captioned) NcPaint(hwnd);
  return TRUE;
}

LRESULT SetText(HWND hwnd, LPARAM lParam) {
  bool captioned;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window) return FALSE;
    window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
    captioned = (window->style & WS_CAPTION) == WS_CAPTION;
  }
  if (captioned) RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN | RDW_ERASENOW);
  return TRUE;
}

// Copies up to size - 1 bytes, not splitting a UTF-8 character.
LRESULT GetText(HWND hwnd, WPARAM size, LPARAM buffer) {
  if (!buffer || size == 0) return 0;
  std::string text;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (window) text = window->text;
  }
  size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
  while (count > 0 && count < text.size() && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) --count;
  char* out = reinterpret_cast<char*>(buffer);
  std::memcpy(out, text.data(), count);
  out[count] = '\0';
  return static_cast<LRESULT>(count);
}

LRESULT TextLength(HWND hwnd) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hwnd);
  return window ? static_cast<LRESULT>(window->text.size()) : 0;
}

LRESULT EraseBackground(HWND hwnd, WPARAM wParam) {
  HBRUSH brush = ResolveBrush(FactsOf(hwnd).classBrush);
  HDC hdc = reinterpret_cast<HDC>(wParam);
  if (!brush || !hdc) return 0;
  RECT box;
  GetClipBox(hdc, &box);
  FillRect(hdc, &box, brush);
  return 1;
}

HCURSOR SizingCursor(int hit) {
  switch (hit) {
    case HTLEFT: case HTRIGHT: return LoadCursorA(nullptr, IDC_SIZEWE);
    case HTTOP: case HTBOTTOM: return LoadCursorA(nullptr, IDC_SIZENS);
    case HTTOPLEFT: case HTBOTTOMRIGHT: return LoadCursorA(nullptr, IDC_SIZENWSE);
    case HTTOPRIGHT: case HTBOTTOMLEFT: return LoadCursorA(nullptr, IDC_SIZENESW);
    default: return nullptr;
  }
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

LRESULT SetCursorDefault(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  auto hit = static_cast<SHORT>(LOWORD(lParam));
  UINT message = HIWORD(lParam);
  if (hit == HTERROR) {
    if (IsButtonDown(message)) MessageBeep(0);
    return FALSE;
  }
  WindowFacts facts = FactsOf(hwnd);
  if (facts.parent && SendMessageA(facts.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  // A parent asked about a child's cursor leaves it to the child.
  if (reinterpret_cast<HWND>(wParam) != hwnd) return FALSE;
  if (hit == HTCLIENT) {
    if (!facts.classCursor) return FALSE;
    SetCursor(facts.classCursor);
    return TRUE;
  }
  HCURSOR sizing = SizingCursor(hit);
  SetCursor(sizing ? sizing : LoadCursorA(nullptr, IDC_ARROW));
  return TRUE;
}

LRESULT WindowPosChanging(HWND hwnd, LPARAM lParam) {
  auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
  WindowFacts facts = FactsOf(hwnd);
  if (!pos || !facts.valid || (pos->flags & SWP_NOSIZE)) return 0;
  if (!HasSizeLimits(facts.style) || (facts.style & (WS_MINIMIZE | WS_MAXIMIZE))) return 0;
  MINMAXINFO limits = AskMinMaxInfo(hwnd);
  pos->cx = std::clamp<int>(pos->cx, limits.ptMinTrackSize.x,
                            std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x));
  pos->cy = std::clamp<int>(pos->cy, limits.ptMinTrackSize.y,
                            std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y));
  return 0;
}

LRESULT WindowPosChanged(HWND hwnd, LPARAM lParam) {
  auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
  if (!pos) return 0;
  RECT client;
  DWORD style;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window) return 0;
    client = window->clientRect;
    style = window->style;
  }
  if (!ClientPlaceKept(pos->flags)) SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
  if (!ClientSizeKept(pos->flags)) {
    WPARAM type = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessageA(hwnd, WM_SIZE, type, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  }
  return 0;
}

LRESULT NcLeftButtonDown(HWND hwnd, WPARAM hit, LPARAM lParam) {
  switch (hit) {
    case HTVSCROLL: return SendMessageA(hwnd, WM_SYSCOMMAND, SC_VSCROLL | HTVSCROLL, lParam);
    case HTHSCROLL: return SendMessageA(hwnd, WM_SYSCOMMAND, SC_HSCROLL | HTHSCROLL, lParam);
    case HTCLOSE:
    case HTMINBUTTON:
    case HTMAXBUTTON:
      TrackCaptionButton(hwnd, static_cast<int>(hit));
      return 0;
    case HTCAPTION:
      SetActiveWindow(GetAncestor(hwnd, GA_ROOT));
      SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
      return 0;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      SendMessageA(hwnd, WM_SYSCOMMAND, SC_SIZE + SizingEdgeOfHit(static_cast<int>(hit)), lParam);
      return 0;
    case HTMENU:
      SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
      return 0;
    default: return 0;
  }
}

LRESULT SysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  switch (wParam & 0xFFF0) {
    case SC_CLOSE: return SendMessageA(hwnd, WM_CLOSE, 0, 0);
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    case SC_MOVE:
    case SC_SIZE:
      BeginSizeMove(hwnd, (wParam & 0xFFF0) == SC_MOVE ? 0 : static_cast<int>(wParam & 0x000F),
                    {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case SC_MOUSEMENU:
      TrackMenuBar(hwnd, MenuBarItemAt(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), false);
      return 0;
    case SC_KEYMENU: {
      // Alt with a letter opens the bar item it marks; F10 (no letter) the first.
      int item = lParam == 0 ? 0 : MenuBarItemForMnemonic(hwnd, static_cast<char>(lParam));
      if (item >= 0 && GetMenu(hwnd) != nullptr) TrackMenuBar(hwnd, item, true);
      return 0;
    }
    case SC_VSCROLL:
    case SC_HSCROLL: {
      int bar = (wParam & 0xFFF0) == SC_VSCROLL ? SB_VERT : SB_HORZ;
      WindowFacts facts = FactsOf(hwnd);
      TrackScrollBar(hwnd, bar, {GET_X_LPARAM(lParam) - facts.windowOrigin.x, GET_Y_LPARAM(lParam) - facts.windowOrigin.y});
      return 0;
    }
    default: return 0;
  }
}

LRESULT ControlColor(UINT message, WPARAM wParam) {
  auto hdc = reinterpret_cast<HDC>(wParam);
  bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  int background = message == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : window ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(hdc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(hdc, GetSysColor(background));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

void ContextMenuFromKeyboard(HWND hwnd) { SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1)); }

LRESULT Print(HWND hwnd, WPARAM wParam, LPARAM flags) {
  auto hdc = reinterpret_cast<HDC>(wParam);
  if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd)) return 0;
  POINT clientOffset{};
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window) return 0;
    clientOffset = {window->clientRect.left - window->windowRect.left, window->clientRect.top - window->windowRect.top};
  }
  if (flags & PRF_NONCLIENT) PaintFrame(hwnd, hdc);
  else clientOffset = {0, 0};
  POINT old;
  OffsetViewportOrgEx(hdc, clientOffset.x, clientOffset.y, &old);
  if (flags & PRF_ERASEBKGND) SendMessageA(hwnd, WM_ERASEBKGND, wParam, 0);
  if (flags & PRF_CLIENT) SendMessageA(hwnd, WM_PRINTCLIENT, wParam, flags);
  if (flags & PRF_CHILDREN) {
    std::vector<std::pair<HWND, POINT>> children;
    {
      UserGuard guard(UserLock());
      Window* window = LookupWindow(hwnd);
      for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
        if ((*it)->style & WS_VISIBLE) children.push_back({(*it)->handle, {(*it)->windowRect.left, (*it)->windowRect.top}});
      }
    }
    for (const auto& [child, at] : children) {
      int saved = SaveDC(hdc);
      OffsetViewportOrgEx(hdc, at.x, at.y, nullptr);
      SendMessageA(child, WM_PRINT, wParam, flags | PRF_NONCLIENT);
      RestoreDC(hdc, saved);
    }
  }
  SetViewportOrgEx(hdc, old.x, old.y, nullptr);
  return 0;
}

LRESULT SetIcon(HWND hwnd, WPARAM which, LPARAM icon) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hwnd);
  if (!window) return 0;
  HICON& slot = which == ICON_BIG ? window->bigIcon : window->smallIcon;
  HICON old = slot;
  slot = reinterpret_cast<HICON>(icon);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT GetIcon(HWND hwnd, WPARAM which) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hwnd);
  if (!window) return 0;
  return reinterpret_cast<LRESULT>(which == ICON_BIG ? window->bigIcon : window->smallIcon);
}

LRESULT SetRedraw(HWND hwnd, WPARAM on) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hwnd);
  if (!window) return 0;
  if (on) {
    window->style |= WS_VISIBLE;
  } else {
    window->style &= ~WS_VISIBLE;
  }
  return 0;
}

}  // namespace
}  // namespace korvane::user

using namespace korvane::user;

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // A name that begins with 0xFF is a resource ordinal, not a text.
      if (create && create->lpszName && static_cast<unsigned char>(create->lpszName[0]) != 0xFF) {
        UserGuard guard(UserLock());
        if (Window* window = LookupWindow(hWnd)) window->text = create->lpszName;
      }
      return TRUE;
    }
    case WM_NCCALCSIZE: return NcCalcSize(hWnd, wParam, lParam);
    case WM_NCHITTEST: return NcHitTest(hWnd, lParam);
    case WM_NCPAINT: return NcPaint(hWnd);
    case WM_NCACTIVATE: return NcActivate(hWnd, wParam);
    case WM_NCLBUTTONDOWN: return NcLeftButtonDown(hWnd, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION && (FactsOf(hWnd).style & WS_MAXIMIZEBOX)) {
        SendMessageA(hWnd, WM_SYSCOMMAND, IsZoomed(hWnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      }
      return 0;
    case WM_SYSCOMMAND: return SysCommand(hWnd, wParam, lParam);
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_SETTEXT: return SetText(hWnd, lParam);
    case WM_GETTEXT: return GetText(hWnd, wParam, lParam);
    case WM_GETTEXTLENGTH: return TextLength(hWnd);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return EraseBackground(hWnd, wParam);
    case WM_PRINT: return Print(hWnd, wParam, lParam);
    case WM_WINDOWPOSCHANGING: return WindowPosChanging(hWnd, lParam);
    case WM_WINDOWPOSCHANGED: return WindowPosChanged(hWnd, lParam);
    case WM_SETCURSOR: return SetCursorDefault(hWnd, wParam, lParam);
    case WM_MOUSEACTIVATE: {
      HWND parent = FactsOf(hWnd).parent;
      if (parent) {
        LRESULT answer = SendMessageA(parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (answer) return answer;
      }
      return MA_ACTIVATE;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hWnd);
      return 0;
    case WM_SETREDRAW: return SetRedraw(hWnd, wParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return ControlColor(Msg, wParam);
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU: {
      HWND parent = FactsOf(hWnd).parent;
      return parent ? SendMessageA(parent, Msg, wParam, lParam) : 0;
    }
    case WM_RBUTTONUP: {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hWnd, &point);
      SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(point.x, point.y));
      return 0;
    }
    case WM_KEYUP:
      if (wParam == VK_APPS) ContextMenuFromKeyboard(hWnd);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & (1 << 29))) {
        PostMessageA(GetAncestor(hWnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
        ContextMenuFromKeyboard(hWnd);
      } else if (wParam == VK_F10) {
        SendMessageA(GetAncestor(hWnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCHAR:
      if (wParam != VK_SPACE && (lParam & (1 << 29)))
        SendMessageA(GetAncestor(hWnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hWnd) ReleaseCapture();
      return 0;
    case WM_SETICON: return SetIcon(hWnd, wParam, lParam);
    case WM_GETICON: return GetIcon(hWnd, wParam);
    case WM_QUERYENDSESSION: return TRUE;
    default: return 0;
  }
}
