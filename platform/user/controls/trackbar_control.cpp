// The trackbar: a thumb that slides along a channel between a minimum and a
// maximum, with tick marks, a selected range, and line and page steps. Each
// move is told to the parent with WM_HSCROLL (or WM_VSCROLL when vertical);
// the end of a drag also with NM_RELEASEDCAPTURE. With TBS_TOOLTIPS a
// tracking tip shows the position above the thumb (left of a vertical one)
// while it is dragged.
#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/gdi/gdi.h"
#include "platform/user/common_controls.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/system_metrics.h"
#include "platform/user/tool_tips.h"
#include "platform/user/user.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

// Turns mouse, key and TBM_ messages into a position and draws it. The layout is worked out afresh
// from the client area and the styles on each use, so painting, hit testing and the rectangle
// queries agree without a stored copy. PixelOf and ValueAt convert between values and pixels along
// the channel; Move and Step change the position, and Notify tells the parent afterwards. The
// position is clamped to the range on every change, and it equals `low` when the range is empty or
// reversed.
constexpr int kThumbBreadth = 11;  // along the channel
constexpr int kThumbLength = 21;   // across it
constexpr int kChannelMargin = 8;  // from the ends of the control to the channel's usable part

class TrackbarState : public ControlState {
 public:
  int low = 0;
  int high = 100;
  int position = 0;
  int line = 1;
  int page = 20;
  int frequency = 1;
  // Sorted and without duplicates, so TBM_GETTIC can count through them in rising order.
  std::set<int> ticks;  // ticks besides the first and last
  // -1 here or in the end means no selection, and Paint then draws none.
  int selectionStart = -1;
  int selectionEnd = -1;
  bool dragging = false;
  // How far along the channel the mouse was from the thumb's centre when it was grabbed, so the
  // thumb doesn't jump to the pointer.
  int dragOffset = 0;
  HWND tip = nullptr;  // made at the first drag with TBS_TOOLTIPS
  // Lives in the state because TipTool hands out a pointer to it. The longest 32-bit number,
  // -2147483648, takes 12 bytes with its terminator.
  char tipText[16] = {};
};

bool IsVertical(HWND hwnd) { return (StyleOf(hwnd) & TBS_VERT) != 0; }

RECT Client(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r;
}

// The channel, as it runs along the control (left to right, or top to bottom).
RECT Channel(HWND hwnd) {
  const RECT client = Client(hwnd);
  const DWORD style = StyleOf(hwnd);
  const bool vertical = IsVertical(hwnd);
  const int across = vertical ? client.right : client.bottom;
  int centre = across / 2;
  // With ticks on one side only, the channel moves towards the other side to make room. In a
  // control 40 pixels high its centre is at 14 with the ticks below, or at 26 with TBS_TOP; with
  // ticks on both sides or none it stays in the middle.
  if (!(style & TBS_BOTH) && !(style & TBS_NOTICKS)) centre = (style & TBS_TOP) ? across - kThumbLength / 2 - 4 : kThumbLength / 2 + 4;
  const int length = vertical ? client.bottom : client.right;
  if (vertical) return {centre - 2, kChannelMargin, centre + 2, length - kChannelMargin};
  return {kChannelMargin, centre - 2, length - kChannelMargin, centre + 2};
}

// The usable length in pixels, at least 1: ValueAt divides by it, and a control narrower than the
// two margins would give zero or less.
int Span(HWND hwnd) {
  const RECT channel = Channel(hwnd);
  return std::max(1, static_cast<int>(IsVertical(hwnd) ? channel.bottom - channel.top : channel.right - channel.left));
}

// The pixel (along the channel) of a value.
int PixelOf(HWND hwnd, const TrackbarState& state, int value) {
  const RECT channel = Channel(hwnd);
  const int start = IsVertical(hwnd) ? channel.top : channel.left;
  // An empty or reversed range has no scale and would divide by zero or less, so the thumb rests
  // at the start.
  if (state.high <= state.low) return start;
  // On a channel from 8 to 208 with the range 0 to 100, the value 25 lies 50 pixels in, at pixel
  // 58.
  return start + ScaleRounded(value - state.low, Span(hwnd), state.high - state.low);
}

// The reverse of PixelOf. The clamp lets a drag run past the ends: on a channel from 8 to 208 with
// the range 0 to 100, pixel 300 gives 100.
int ValueAt(HWND hwnd, const TrackbarState& state, int pixel) {
  const RECT channel = Channel(hwnd);
  const int start = IsVertical(hwnd) ? channel.top : channel.left;
  if (state.high <= state.low) return state.low;
  return std::clamp(state.low + ScaleRounded(pixel - start, state.high - state.low, Span(hwnd)), state.low, state.high);
}

RECT Thumb(HWND hwnd, const TrackbarState& state) {
  const RECT channel = Channel(hwnd);
  const int at = PixelOf(hwnd, state, state.position);
  if (IsVertical(hwnd)) {
    const int centre = (channel.left + channel.right) / 2;
    // The halves are rounded down and the far edges of a RECT are exclusive, hence the + 1: the
    // thumb reaches 5 pixels either side of its centre along the channel and 10 across, 11 by 21
    // in all.
    return {centre - kThumbLength / 2, at - kThumbBreadth / 2, centre + kThumbLength / 2 + 1, at + kThumbBreadth / 2 + 1};
  }
  const int centre = (channel.top + channel.bottom) / 2;
  return {at - kThumbBreadth / 2, centre - kThumbLength / 2, at + kThumbBreadth / 2 + 1, centre + kThumbLength / 2 + 1};
}

void Notify(HWND hwnd, const TrackbarState& state, int code) {
  // Only the two thumb codes carry the position, and only its low 16 bits: 70000 arrives as 4464,
  // so a parent with a larger range has to send TBM_GETPOS.
  const WORD position = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(state.position) : 0;
  SendMessageA(GetParent(hwnd), IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
               reinterpret_cast<LPARAM>(hwnd));
}

// Sets the position and asks for a repaint, and tells whether anything changed, so a drag can stay
// silent while the mouse moves within one value. Telling the parent is left to the caller.
bool Move(HWND hwnd, TrackbarState& state, int value) {
  // The max keeps the upper bound from falling below the lower one in a reversed range, as
  // std::clamp requires.
  value = std::clamp(value, state.low, std::max(state.low, state.high));
  if (value == state.position) return false;
  state.position = value;
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// One step by key or click. Up means towards the minimum, also in a vertical control.
void Step(HWND hwnd, TrackbarState& state, int code) {
  int value = state.position;
  switch (code) {
    case TB_LINEUP: value -= state.line; break;
    case TB_LINEDOWN: value += state.line; break;
    case TB_PAGEUP: value -= state.page; break;
    case TB_PAGEDOWN: value += state.page; break;
    case TB_TOP: value = state.low; break;
    case TB_BOTTOM: value = state.high; break;
    default: return;
  }
  Move(hwnd, state, value);
  // Sent after the move, so a parent that asks for the position gets the new one; it goes out even
  // if the thumb was already at the end.
  Notify(hwnd, state, code);
}

// `at` runs along the channel, `from` and `to` across it. LineTo leaves out its end point, so 2 to
// 5 draws three pixels.
void PaintTick(HDC hdc, bool vertical, int at, int from, int to) {
  if (vertical) {
    MoveToEx(hdc, from, at, nullptr);
    LineTo(hdc, to, at);
  } else {
    MoveToEx(hdc, at, from, nullptr);
    LineTo(hdc, at, to);
  }
}

void Paint(HWND hwnd, HDC hdc, const TrackbarState& state) {
  const RECT client = Client(hwnd);
  const DWORD style = StyleOf(hwnd);
  const bool vertical = IsVertical(hwnd);
  FillRect(hdc, &client, ControlBrush(hwnd, hdc, WM_CTLCOLORSTATIC));
  RECT channel = Channel(hwnd);
  // Drawn longer than its usable part by half a thumb at each end: at the first value the thumb
  // begins at 8 - 5 = 3, just where the drawn channel does.
  InflateRect(&channel, vertical ? 0 : kThumbBreadth / 2, vertical ? kThumbBreadth / 2 : 0);
  RECT edge = channel;
  DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
  if ((style & TBS_ENABLESELRANGE) && state.selectionStart >= 0 && state.selectionEnd >= state.selectionStart) {
    RECT selection = Channel(hwnd);
    // One pixel less on each side across the channel, so the selection stays inside the sunken
    // edge.
    InflateRect(&selection, vertical ? -1 : 0, vertical ? 0 : -1);
    const int from = PixelOf(hwnd, state, state.selectionStart), to = PixelOf(hwnd, state, state.selectionEnd);
    if (vertical) {
      selection.top = from;
      selection.bottom = to;
    } else {
      selection.left = from;
      selection.right = to;
    }
    FillRect(hdc, &selection, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  if (!(style & TBS_NOTICKS)) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    const RECT line = Channel(hwnd);
    const int centre = vertical ? (line.left + line.right) / 2 : (line.top + line.bottom) / 2;
    const bool before = (style & TBS_TOP) || (style & TBS_BOTH);
    const bool after = !(style & TBS_TOP) || (style & TBS_BOTH);
    // A copy, so the ends and the automatic ticks are drawn without being stored among the
    // program's own.
    std::set<int> values = state.ticks;
    values.insert(state.low);
    values.insert(state.high);
    if ((style & TBS_AUTOTICKS) && state.frequency > 0) {
      // With 0 to 100 and a frequency of 30 this adds 0, 30, 60 and 90; the 100 comes from the
      // line above, and the set drops repeats.
      for (int v = state.low; v < state.high; v += state.frequency) values.insert(v);
    }
    for (int v : values) {
      const int at = PixelOf(hwnd, state, v);
      if (after) PaintTick(hdc, vertical, at, centre + kThumbLength / 2 + 2, centre + kThumbLength / 2 + 5);
      if (before) PaintTick(hdc, vertical, at, centre - kThumbLength / 2 - 5, centre - kThumbLength / 2 - 2);
    }
    // The pen has to be out of the device context before it can be deleted.
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
  }
  if (!(style & TBS_NOTHUMB)) {
    RECT thumb = Thumb(hwnd, state);
    FillRect(hdc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
  }
  if (GetFocus() == hwnd) {
    RECT focus = client;
    DrawFocusRect(hdc, &focus);
  }
}

// Describes the tip's only tool. The same window and id are given each time, since the tip looks
// its tools up by that pair. TTF_TRACK keeps the mouse from bringing it up, and TTF_ABSOLUTE puts
// it at the exact point given.
TOOLINFOA TipTool(HWND hwnd, TrackbarState& state) {
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = hwnd;
  tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
  tool.lpszText = state.tipText;
  return tool;
}

// The tip with the position, above the thumb or left of a vertical one.
void ShowTip(HWND hwnd, TrackbarState& state, bool activate) {
  if (!(StyleOf(hwnd) & TBS_TOOLTIPS)) return;
  TOOLINFOA tool = TipTool(hwnd, state);
  if (state.tip == nullptr) {
    state.tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, hwnd, nullptr,
                                nullptr, nullptr);
    // Without a tip the drag goes on as usual, and the next call tries to create one again.
    if (state.tip == nullptr) return;
    SendMessageA(state.tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // `tool` points at this buffer, so the message below carries the new number although the record
  // was filled in earlier.
  std::snprintf(state.tipText, sizeof state.tipText, "%d", state.position);
  SendMessageA(state.tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  const RECT thumb = Thumb(hwnd, state);
  POINT at = IsVertical(hwnd) ? POINT{thumb.left - 30, thumb.top} : POINT{thumb.left, thumb.top - 22};
  ClientToScreen(hwnd, &at);
  // Text and position are sent before the activation, so the tip first appears complete and in its
  // place.
  SendMessageA(state.tip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
  if (activate) SendMessageA(state.tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

// May be called again for a tip already hidden, as happens at the end of a drag; the tip control
// then no longer tracks the tool and does nothing.
void HideTip(HWND hwnd, TrackbarState& state) {
  if (state.tip == nullptr) return;
  TOOLINFOA tool = TipTool(hwnd, state);
  SendMessageA(state.tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

LRESULT CALLBACK TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<TrackbarState> control = ControlOf<TrackbarState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  TrackbarState& state = *control.state;
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The mouse coordinate that counts for this orientation; it has a meaning only for the mouse
  // messages.
  const int along = IsVertical(hwnd) ? point.y : point.x;
  LRESULT painted = 0;
  const auto paint = [&](HDC hdc, const RECT&) { Paint(hwnd, hdc, state); };
  if (HandlePaintMessages(hwnd, message, wParam, paint, &painted)) return painted;
  switch (message) {
    // Without this a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN: {
      if (!IsEnabledControl(hwnd)) return 0;
      SetFocus(hwnd);
      const RECT thumb = Thumb(hwnd, state);
      if (PtInRect(&thumb, point)) {
        state.dragging = true;
        // With the thumb's centre at 58 and a click at 61 the offset is 3; a later move to 111
        // then counts as 108.
        state.dragOffset = along - PixelOf(hwnd, state, state.position);
        // With the capture, moves and the release arrive even when the mouse leaves the control.
        SetCapture(hwnd);
        ShowTip(hwnd, state, true);
        return 0;
      }
      // A click beside the thumb moves it a page towards the click.
      Step(hwnd, state, along < PixelOf(hwnd, state, state.position) ? TB_PAGEUP : TB_PAGEDOWN);
      // The click is complete with its single step, so the end is told at once and not on the
      // button's release.
      Notify(hwnd, state, TB_ENDTRACK);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (!state.dragging) return 0;
      if (Move(hwnd, state, ValueAt(hwnd, state, along - state.dragOffset))) {
        // The tip is updated before the parent is told; while the value stays the same, neither
        // happens.
        ShowTip(hwnd, state, false);
        Notify(hwnd, state, TB_THUMBTRACK);
      }
      return 0;
    case WM_LBUTTONUP:
      if (!state.dragging) return 0;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here before it returns.
      state.dragging = false;
      HideTip(hwnd, state);
      ReleaseCapture();
      {
        NMHDR header{};
        SendNotify(hwnd, &header, NM_RELEASEDCAPTURE);
      }
      // The final position comes after NM_RELEASEDCAPTURE, and TB_ENDTRACK closes the sequence.
      Notify(hwnd, state, TB_THUMBPOSITION);
      Notify(hwnd, state, TB_ENDTRACK);
      return 0;
    case WM_CAPTURECHANGED:
      // Also reached when another window takes the capture during a drag. The drag ends there, the
      // thumb stays where it was, and no TB_THUMBPOSITION is sent.
      state.dragging = false;
      HideTip(hwnd, state);
      return 0;
    case WM_DESTROY:
      if (state.tip != nullptr) DestroyWindow(state.tip);
      // Cleared so that a later HideTip doesn't send to the destroyed window.
      state.tip = nullptr;
      break;
    case TBM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(state.tip);
    case WM_KEYDOWN: {
      int code = -1;
      switch (wParam) {
        case VK_LEFT:
        case VK_UP: code = TB_LINEUP; break;
        case VK_RIGHT:
        case VK_DOWN: code = TB_LINEDOWN; break;
        case VK_PRIOR: code = TB_PAGEUP; break;
        case VK_NEXT: code = TB_PAGEDOWN; break;
        case VK_HOME: code = TB_TOP; break;
        case VK_END: code = TB_BOTTOM; break;
        default: return 0;
      }
      Step(hwnd, state, code);
      return 0;
    }
    case WM_KEYUP:
      // The keys that WM_KEYDOWN turns into steps. A held key repeats its step, and the release
      // ends the sequence once.
      if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR ||
          wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END) {
        Notify(hwnd, state, TB_ENDTRACK);
      }
      return 0;
    case TBM_GETPOS: return state.position;
    case TBM_SETPOS:
      // A position set by the program is clamped too, but the parent isn't told of it.
      state.position = std::clamp(static_cast<int>(lParam), state.low, std::max(state.low, state.high));
      if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_GETRANGEMIN: return state.low;
    case TBM_GETRANGEMAX: return state.high;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      if (message == TBM_SETRANGE) {
        // Both ends are signed 16-bit numbers here, -32768 to 32767; the two separate messages
        // take full integers.
        state.low = static_cast<short>(LOWORD(lParam));
        state.high = static_cast<short>(HIWORD(lParam));
      } else if (message == TBM_SETRANGEMIN) {
        state.low = static_cast<int>(lParam);
      } else {
        state.high = static_cast<int>(lParam);
      }
      // A narrower range pulls the position in: at 80, a new maximum of 50 makes it 50.
      state.position = std::clamp(state.position, state.low, std::max(state.low, state.high));
      if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_GETTIC: {
      // Index 0 is the lowest stored tick; the ends and the automatic ticks aren't counted here.
      if (static_cast<size_t>(wParam) >= state.ticks.size()) return -1;
      auto it = state.ticks.begin();
      std::advance(it, static_cast<std::ptrdiff_t>(wParam));
      return *it;
    }
    case TBM_SETTIC: {
      const int value = static_cast<int>(lParam);
      // The two ends always have their ticks, so only values strictly between them are stored.
      if (value <= state.low || value >= state.high) return FALSE;
      state.ticks.insert(value);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TBM_CLEARTICS:
      state.ticks.clear();
      if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_GETNUMTICS: {
      if (StyleOf(hwnd) & TBS_NOTICKS) return 0;
      // Builds the same set as Paint, so the count matches the ticks drawn: 0 to 100 with a
      // frequency of 30 gives 5.
      std::set<int> values = state.ticks;
      values.insert(state.low);
      values.insert(state.high);
      if ((StyleOf(hwnd) & TBS_AUTOTICKS) && state.frequency > 0) {
        for (int v = state.low; v < state.high; v += state.frequency) values.insert(v);
      }
      return static_cast<LRESULT>(values.size());
    }
    case TBM_SETSEL:
      state.selectionStart = static_cast<short>(LOWORD(lParam));
      state.selectionEnd = static_cast<short>(HIWORD(lParam));
      if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_SETSELSTART: state.selectionStart = static_cast<int>(lParam); if (wParam) InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case TBM_SETSELEND: state.selectionEnd = static_cast<int>(lParam); if (wParam) InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case TBM_GETSELSTART: return state.selectionStart;
    case TBM_GETSELEND: return state.selectionEnd;
    case TBM_CLEARSEL:
      state.selectionStart = state.selectionEnd = -1;
      if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    // At least 1, since the tick loops step by this value and have to advance.
    case TBM_SETTICFREQ: state.frequency = std::max(1, static_cast<int>(wParam)); InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case TBM_SETPAGESIZE: {
      const int old = state.page;
      state.page = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETPAGESIZE: return state.page;
    case TBM_SETLINESIZE: {
      const int old = state.line;
      state.line = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETLINESIZE: return state.line;
    case TBM_GETTHUMBRECT:
      if (auto* out = reinterpret_cast<RECT*>(lParam)) *out = Thumb(hwnd, state);
      return 0;
    case TBM_GETCHANNELRECT:
      if (auto* out = reinterpret_cast<RECT*>(lParam)) {
        *out = Channel(hwnd);
        // The same widening as in Paint, so the caller gets the channel as drawn and not just its
        // usable part.
        InflateRect(out, IsVertical(hwnd) ? 0 : kThumbBreadth / 2, IsVertical(hwnd) ? kThumbBreadth / 2 : 0);
      }
      return 0;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterTrackbarClass() {
  // The redraw styles repaint the whole control on a change of size, because every position in it
  // is derived from the client area.
  RegisterControlClass(TRACKBAR_CLASSA, TrackbarProc, CS_HREDRAW | CS_VREDRAW);
}

}  // namespace korvane::user
