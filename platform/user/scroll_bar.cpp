// Scroll bars: their parts, drawing, the following of a press, and the
// scroll bar functions.
#include "platform/user/scroll_bar.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/user/frame_layout.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/scroll_bar_parts.h"
#include "platform/user/system_metrics.h"
#include "platform/user/user_errors.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

int Length(const RECT& r, bool vertical) { return vertical ? r.bottom - r.top : r.right - r.left; }
int Start(const RECT& r, bool vertical) { return vertical ? r.top : r.left; }
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A piece of the bar along its length, from `begin` to `end`.
RECT Piece(const RECT& whole, bool vertical, int begin, int end) {
  return vertical ? RECT{whole.left, begin, whole.right, end} : RECT{begin, whole.top, end, whole.bottom};
}

constexpr int kMinimumThumb = 8;

}  // namespace

int HighestPosition(const ScrollBarState& state) {
  return state.maximum - std::max(static_cast<int>(state.page) - 1, 0);
}

ScrollBarParts LayoutScrollBar(const RECT& rect, bool vertical, const ScrollBarState& state) {
  ScrollBarParts parts;
  parts.vertical = vertical;
  parts.whole = rect;
  int length = Length(rect, vertical);
  int thickness = vertical ? rect.right - rect.left : rect.bottom - rect.top;
  int arrow = std::min(thickness, length / 2);
  int start = Start(rect, vertical);
  int end = start + length;
  parts.lineUp = Piece(rect, vertical, start, start + arrow);
  parts.lineDown = Piece(rect, vertical, end - arrow, end);
  parts.track = Piece(rect, vertical, start + arrow, end - arrow);
  int trackLength = length - 2 * arrow;
  long long range = static_cast<long long>(state.maximum) - state.minimum + 1;
  if (range <= 0 || trackLength <= 0 || state.page >= range) return parts;
  int thumbLength = state.page > 0 ? static_cast<int>(trackLength * static_cast<long long>(state.page) / range)
                                   : thickness;
  thumbLength = std::max(thumbLength, kMinimumThumb);
  if (thumbLength >= trackLength) return parts;
  int span = HighestPosition(state) - state.minimum;
  int shown = state.tracking ? state.trackPosition : state.position;
  int room = trackLength - thumbLength;
  int offset = span > 0 ? static_cast<int>(static_cast<long long>(shown - state.minimum) * room / span) : 0;
  offset = std::clamp(offset, 0, room);
  int thumbStart = start + arrow + offset;
  parts.thumb = Piece(rect, vertical, thumbStart, thumbStart + thumbLength);
  parts.hasThumb = true;
  return parts;
}

ScrollBarPart HitScrollBar(const ScrollBarParts& parts, POINT point) {
  if (Inside(parts.lineUp, point)) return kLineUp;
  if (Inside(parts.lineDown, point)) return kLineDown;
  if (!Inside(parts.track, point)) return kNoPart;
  if (!parts.hasThumb) return kNoPart;
  if (Inside(parts.thumb, point)) return kThumb;
  int along = parts.vertical ? point.y : point.x;
  return along < Start(parts.thumb, parts.vertical) ? kPageUp : kPageDown;
}

int PositionAtThumbOffset(const ScrollBarParts& parts, const ScrollBarState& state, int offset) {
  int room = Length(parts.track, parts.vertical) - Length(parts.thumb, parts.vertical);
  int span = HighestPosition(state) - state.minimum;
  if (room <= 0 || span <= 0) return state.minimum;
  offset = std::clamp(offset, 0, room);
  return state.minimum + static_cast<int>((static_cast<long long>(offset) * span + room / 2) / room);
}

void PaintScrollBar(HDC hdc, const ScrollBarParts& parts, const ScrollBarState& state, bool enabled) {
  FillRect(hdc, &parts.whole, GetSysColorBrush(COLOR_SCROLLBAR));
  bool scrollable = enabled && parts.hasThumb;
  UINT up = parts.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT;
  UINT down = parts.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
  auto arrow = [&](RECT r, UINT kind, ScrollBarPart part, UINT disabledBit) {
    UINT flags = kind;
    if (!scrollable || (state.disabledArrows & disabledBit)) flags |= DFCS_INACTIVE;
    if (state.pressedPart == part) flags |= DFCS_PUSHED | DFCS_FLAT;
    DrawFrameControl(hdc, &r, DFC_SCROLL, flags);
  };
  arrow(parts.lineUp, up, kLineUp, ESB_DISABLE_LTUP);
  arrow(parts.lineDown, down, kLineDown, ESB_DISABLE_RTDN);
  if (!scrollable) return;
  if (state.pressedPart == kPageUp || state.pressedPart == kPageDown) {
    int split = Start(parts.thumb, parts.vertical);
    RECT pressed = state.pressedPart == kPageUp
                       ? Piece(parts.track, parts.vertical, Start(parts.track, parts.vertical), split)
                       : Piece(parts.track, parts.vertical, split + Length(parts.thumb, parts.vertical),
                               Start(parts.track, parts.vertical) + Length(parts.track, parts.vertical));
    FillRect(hdc, &pressed, GetSysColorBrush(COLOR_3DDKSHADOW));
  }
  RECT thumb = parts.thumb;
  DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

ScrollBarState& ScrollStateOf(Window& window, int bar) {
  switch (bar) {
    case SB_HORZ: return window.horizontalBar;
    case SB_VERT: return window.verticalBar;
    default: return window.controlBar;
  }
}

RECT ScrollBarRect(const Window& window, int bar) {
  if (bar == SB_CTL) return {0, 0, window.ClientWidth(), window.ClientHeight()};
  FrameLayout layout = LayoutFrame(window);
  return bar == SB_VERT ? layout.verticalBar : layout.horizontalBar;
}

namespace {

bool IsVerticalBar(const Window& window, int bar) {
  return bar == SB_VERT || (bar == SB_CTL && (window.style & SBS_VERT));
}

}  // namespace

// What a bar shows of its state: the thumb's place and the arrows' states.
struct BarLook {
  bool hasThumb = false;
  RECT thumb{};
  UINT disabledArrows = 0;
  bool operator==(const BarLook& other) const {
    return hasThumb == other.hasThumb && EqualRect(&thumb, &other.thumb) && disabledArrows == other.disabledArrows;
  }
};

BarLook LookOf(Window& window, int bar) {
  const ScrollBarState& state = ScrollStateOf(window, bar);
  const ScrollBarParts parts = LayoutScrollBar(ScrollBarRect(window, bar), IsVerticalBar(window, bar), state);
  return {parts.hasThumb, parts.hasThumb ? parts.thumb : RECT{}, state.disabledArrows};
}

void RedrawScrollBar(HWND hwnd, int bar) {
  if (bar == SB_CTL) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    return;
  }
  HDC hdc;
  ScrollBarParts parts;
  ScrollBarState state;
  bool enabled;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !IsVisibleOnScreen(*window)) return;
    RECT rect = ScrollBarRect(*window, bar);
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    state = ScrollStateOf(*window, bar);
    parts = LayoutScrollBar(rect, bar == SB_VERT, state);
    enabled = !(window->style & WS_DISABLED) && state.disabledArrows != ESB_DISABLE_BOTH;
  }
  hdc = GetWindowDC(hwnd);
  if (!hdc) return;
  PaintScrollBar(hdc, parts, state, enabled);
  ReleaseDC(hwnd, hdc);
}

namespace {

// Follows a press on a scroll bar until the button is let go.
class ScrollBarTracker : public MouseTracker {
 public:
  ScrollBarTracker(HWND window, int bar) : window_(window), bar_(bar) {}

  void Begin(POINT point) {
    ScrollBarParts parts;
    {
      UserGuard guard(UserLock());
      Window* window = LookupWindow(window_);
      if (!window) return;
      vertical_ = IsVerticalBar(*window, bar_);
      ScrollBarState& state = ScrollStateOf(*window, bar_);
      parts = LayoutScrollBar(ScrollBarRect(*window, bar_), vertical_, state);
      part_ = HitScrollBar(parts, point);
      state.pressedPart = part_;
      if (part_ == kThumb) {
        grab_ = (vertical_ ? point.y : point.x) - Start(parts.thumb, vertical_);
        state.tracking = true;
        state.trackPosition = state.position;
      }
    }
    switch (part_) {
      case kLineUp: Send(SB_LINEUP, 0); break;
      case kLineDown: Send(SB_LINEDOWN, 0); break;
      case kPageUp: Send(SB_PAGEUP, 0); break;
      case kPageDown: Send(SB_PAGEDOWN, 0); break;
      default: break;
    }
    RedrawScrollBar(window_, bar_);
  }

  bool Started() const { return part_ != kNoPart; }

  bool OnMouseMessage(const MSG& msg) override {
    if (msg.message == WM_MOUSEMOVE && part_ == kThumb) {
      Follow(BarPoint(msg));
      return true;
    }
    if (msg.message != WM_LBUTTONUP) return true;
    int position = Finish();
    if (part_ == kThumb) Send(SB_THUMBPOSITION, position);
    Send(SB_ENDSCROLL, 0);
    RedrawScrollBar(window_, bar_);
    return false;
  }

  void Cancel() override {
    Finish();
    Send(SB_ENDSCROLL, 0);
    RedrawScrollBar(window_, bar_);
  }

 private:
  // A mouse message's point (client coordinates of the capture window) in
  // the bar's coordinates.
  POINT BarPoint(const MSG& msg) {
    POINT point{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (bar_ == SB_CTL) return point;
    UserGuard guard(UserLock());
    Window* window = LookupWindow(window_);
    if (window) {
      point.x += window->clientRect.left - window->windowRect.left;
      point.y += window->clientRect.top - window->windowRect.top;
    }
    return point;
  }

  void Follow(POINT point) {
    int position;
    {
      UserGuard guard(UserLock());
      Window* window = LookupWindow(window_);
      if (!window) return;
      ScrollBarState& state = ScrollStateOf(*window, bar_);
      ScrollBarParts parts = LayoutScrollBar(ScrollBarRect(*window, bar_), vertical_, state);
      int offset = (vertical_ ? point.y : point.x) - grab_ - Start(parts.track, vertical_);
      position = PositionAtThumbOffset(parts, state, offset);
      if (position == state.trackPosition) return;
      state.trackPosition = position;
    }
    Send(SB_THUMBTRACK, position);
    RedrawScrollBar(window_, bar_);
  }

  // Ends the press; the position the thumb was dragged to.
  int Finish() {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(window_);
    if (!window) return 0;
    ScrollBarState& state = ScrollStateOf(*window, bar_);
    int position = state.tracking ? state.trackPosition : state.position;
    state.tracking = false;
    state.pressedPart = kNoPart;
    return position;
  }

  void Send(int code, int position) {
    UINT message = vertical_ ? WM_VSCROLL : WM_HSCROLL;
    WPARAM wParam = MAKEWPARAM(code, static_cast<WORD>(position));
    if (bar_ == SB_CTL) {
      SendMessageA(GetParent(window_), message, wParam, reinterpret_cast<LPARAM>(window_));
    } else {
      SendMessageA(window_, message, wParam, 0);
    }
  }

  HWND window_;
  int bar_;
  bool vertical_ = false;
  ScrollBarPart part_ = kNoPart;
  int grab_ = 0;
};

}  // namespace

void TrackScrollBar(HWND window, int bar, POINT point) {
  SetCapture(window);
  auto tracker = std::make_unique<ScrollBarTracker>(window, bar);
  tracker->Begin(point);
  if (!tracker->Started() || GetCapture() != window) {
    tracker->Cancel();
    ReleaseCapture();
    return;
  }
  CurrentQueue().tracker = std::move(tracker);
}

}  // namespace korvane::user

using namespace korvane::user;

namespace {

bool IsScrollBarControl(const Window& window) { return EqualNoCase(window.windowClass->name, WC_SCROLLBARA); }

// Whether a standard bar has something to scroll.
bool Needed(const ScrollBarState& state) {
  long long range = static_cast<long long>(state.maximum) - state.minimum + 1;
  return state.page == 0 ? state.maximum > state.minimum : static_cast<long long>(state.page) < range;
}

void Clamp(ScrollBarState& state) {
  long long range = static_cast<long long>(state.maximum) - state.minimum + 1;
  if (range < 0) range = 0;
  if (state.page > range) state.page = static_cast<UINT>(range);
  state.position = std::clamp(state.position, state.minimum, std::max(state.minimum, HighestPosition(state)));
}

// SB_CTL on a window that is no scroll bar control asks the window itself.
bool AsksTheWindow(HWND hwnd, int bar) {
  if (bar != SB_CTL) return false;
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hwnd);
  return window && !IsScrollBarControl(*window);
}

void RecalculateFrame(HWND hwnd) {
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) {
  if (!lpsi || nBar < SB_HORZ || nBar > SB_CTL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (AsksTheWindow(hwnd, nBar)) {
    return static_cast<int>(SendMessageA(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(lpsi)));
  }
  bool frameChanged = false;
  bool lookChanged = false;
  int position;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    ScrollBarState& state = ScrollStateOf(*window, nBar);
    const BarLook before = LookOf(*window, nBar);
    if (lpsi->fMask & SIF_RANGE) {
      state.minimum = lpsi->nMin;
      state.maximum = std::max(lpsi->nMax, lpsi->nMin);
    }
    if (lpsi->fMask & SIF_PAGE) state.page = lpsi->nPage;
    if (lpsi->fMask & SIF_POS) state.position = lpsi->nPos;
    Clamp(state);
    position = state.position;
    if (nBar != SB_CTL && (lpsi->fMask & (SIF_RANGE | SIF_PAGE))) {
      DWORD bit = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
      bool needed = Needed(state);
      if (!needed && (lpsi->fMask & SIF_DISABLENOSCROLL)) {
        state.disabledArrows = ESB_DISABLE_BOTH;
      } else {
        if (needed) state.disabledArrows = ESB_ENABLE_BOTH;
        DWORD wanted = needed ? (window->style | bit) : (window->style & ~bit);
        frameChanged = wanted != window->style;
        window->style = wanted;
      }
    }
    lookChanged = !(LookOf(*window, nBar) == before);
  }
  if (frameChanged) RecalculateFrame(hwnd);
  // A bar whose thumb and arrows stay as drawn is not drawn again: a view
  // that grows by many rows moves the range far more often than the thumb.
  if (redraw && (frameChanged || lookChanged)) RedrawScrollBar(hwnd, nBar);
  return position;
}

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi) {
  if (!lpsi || nBar < SB_HORZ || nBar > SB_CTL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (AsksTheWindow(hwnd, nBar)) {
    return static_cast<BOOL>(SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpsi)));
  }
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const ScrollBarState& state = ScrollStateOf(*window, nBar);
  if (lpsi->fMask & SIF_RANGE) {
    lpsi->nMin = state.minimum;
    lpsi->nMax = state.maximum;
  }
  if (lpsi->fMask & SIF_PAGE) lpsi->nPage = state.page;
  if (lpsi->fMask & SIF_POS) lpsi->nPos = state.position;
  if (lpsi->fMask & SIF_TRACKPOS) lpsi->nTrackPos = state.tracking ? state.trackPosition : state.position;
  return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  int old = GetScrollPos(hWnd, nBar);
  SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, nPos, 0};
  SetScrollInfo(hWnd, nBar, &info, bRedraw);
  return old;
}

int GetScrollPos(HWND hWnd, int nBar) {
  SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hWnd, nBar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  if (static_cast<long long>(nMaxPos) - nMinPos > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_SCROLLBAR_RANGE);
    return FALSE;
  }
  SCROLLINFO info{sizeof(info), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
  SetScrollInfo(hWnd, nBar, &info, bRedraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos) {
  SCROLLINFO info{sizeof(info), SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hWnd, nBar, &info)) return FALSE;
  if (lpMinPos) *lpMinPos = info.nMin;
  if (lpMaxPos) *lpMaxPos = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
  if (wBar == SB_CTL) {
    ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  DWORD bits = wBar == SB_HORZ ? WS_HSCROLL : wBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL | WS_VSCROLL;
  bool changed;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hWnd);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    DWORD wanted = bShow ? (window->style | bits) : (window->style & ~bits);
    changed = wanted != window->style;
    window->style = wanted;
  }
  if (changed) RecalculateFrame(hWnd);
  return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
  std::vector<int> bars;
  if (wSBflags == SB_BOTH) {
    bars = {SB_HORZ, SB_VERT};
  } else {
    bars = {static_cast<int>(wSBflags)};
  }
  bool changed = false;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hWnd);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    for (int bar : bars) {
      ScrollBarState& state = ScrollStateOf(*window, bar);
      changed = changed || state.disabledArrows != wArrows;
      state.disabledArrows = wArrows;
    }
  }
  // Arrows already in the asked state are not drawn again: views enable
  // their bars after every change of their content.
  if (changed) {
    for (int bar : bars) RedrawScrollBar(hWnd, bar);
  }
  return changed;
}
