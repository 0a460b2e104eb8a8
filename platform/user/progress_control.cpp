// The progress bar: a range, a position within it drawn as a filled part
// (in blocks, or smooth with PBS_SMOOTH), a step, horizontal or vertical.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/common_controls.h"
#include "platform/user/control_classes.h"
#include "platform/user/control_support.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

// Both limits are stored as the caller gives them, so low may exceed high. SetPosition still
// clamps between them, while Filled draws nothing. CLR_DEFAULT as the bar colour stands for the
// system highlight colour.
class ProgressState : public ControlState {
 public:
  int low = 0;
  int high = 100;
  int position = 0;
  int step = 10;
  COLORREF barColor = CLR_DEFAULT;
};

// The filled length of `length` pixels.
int Filled(const ProgressState& state, int length) {
  // Also keeps the division below from dividing by zero.
  if (state.high <= state.low) return 0;
  // The product is taken in 64 bits because wide ranges would overflow an int. Position 45 in 0 to
  // 100 over 150 pixels gives 67.
  long long done = static_cast<long long>(state.position - state.low) * length / (state.high - state.low);
  return static_cast<int>(std::clamp<long long>(done, 0, length));
}

// Covers the whole client area, background included, since WM_ERASEBKGND erases nothing. WM_PAINT
// and WM_PRINTCLIENT share it, so it must draw only on the context it is given.
void Paint(HWND hwnd, HDC hdc, const ProgressState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT inner = client;
  DrawEdge(hdc, &inner, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  InflateRect(&inner, -1, -1);
  bool vertical = (StyleOf(hwnd) & PBS_VERTICAL) != 0;
  int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
  // In a tiny window the border can leave a negative length, which counts as zero.
  int filled = Filled(state, std::max(0, length));
  RECT bar = inner;
  if (vertical) {
    // A vertical bar grows upwards from the bottom edge.
    bar.top = bar.bottom - filled;
  } else {
    bar.right = bar.left + filled;
  }
  HBRUSH brush = state.barColor == CLR_DEFAULT ? nullptr : CreateSolidBrush(state.barColor);
  HBRUSH fill = brush ? brush : GetSysColorBrush(COLOR_HIGHLIGHT);
  if (StyleOf(hwnd) & PBS_SMOOTH) {
    FillRect(hdc, &bar, fill);
  } else {
    // Blocks two thirds as wide as the bar is high, with a gap between.
    int thickness = vertical ? inner.right - inner.left : inner.bottom - inner.top;
    // A thickness of 12 gives blocks of 8 and, with the gap of 2, a step of 10. A filled length of
    // 25 then draws blocks at 0, 10 and 20, the last cut to 5 pixels. The minimum of 2 keeps
    // blocks visible in a very thin bar.
    int block = std::max(2, thickness * 2 / 3);
    for (int at = 0; at < filled; at += block + 2) {
      RECT piece = bar;
      if (vertical) {
        piece.bottom = inner.bottom - at;
        piece.top = std::max<LONG>(bar.top, piece.bottom - block);
      } else {
        piece.left = inner.left + at;
        piece.right = std::min<LONG>(bar.right, piece.left + block);
      }
      FillRect(hdc, &piece, fill);
    }
  }
  // Only a brush made here is deleted; the system colour brush is not the control's to delete.
  if (brush) DeleteObject(brush);
}

LRESULT SetPosition(HWND hwnd, ProgressState& state, int position) {
  int old = state.position;
  // std::clamp needs its lower bound first, so the limits are put in order for a reversed range.
  state.position = std::clamp(position, std::min(state.low, state.high), std::max(state.low, state.high));
  // Setting the same position again causes no repaint.
  if (state.position != old) InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<ProgressState> control = ControlOf<ProgressState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  ProgressState& state = *control.state;
  switch (message) {
    // Reports the background as erased. Paint fills it, which avoids a flash between erasing and
    // drawing.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, state);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(hwnd, reinterpret_cast<HDC>(wParam), state); return 0;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      // Taken before the limits change. The answer has room for 16 bits of each, so larger limits
      // come back cut; PBM_GETRANGE gives them whole.
      LRESULT old = MAKELRESULT(static_cast<WORD>(state.low), static_cast<WORD>(state.high));
      if (message == PBM_SETRANGE) {
        state.low = LOWORD(lParam);
        state.high = HIWORD(lParam);
      } else {
        state.low = static_cast<int>(wParam);
        state.high = static_cast<int>(lParam);
      }
      // Pulls the position into the new range. The separate invalidation is needed because a new
      // range changes the filled length even when the position stays: 50 is half of 0 to 100 but a
      // quarter of 0 to 200.
      SetPosition(hwnd, state, state.position);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case PBM_GETRANGE: {
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = {state.low, state.high};
      return wParam ? state.low : state.high;
    }
    case PBM_SETPOS: return SetPosition(hwnd, state, static_cast<int>(wParam));
    // The cast to int lets a negative change arrive through the unsigned wParam.
    case PBM_DELTAPOS: return SetPosition(hwnd, state, state.position + static_cast<int>(wParam));
    case PBM_GETPOS: return state.position;
    case PBM_SETSTEP: {
      int old = state.step;
      state.step = static_cast<int>(wParam);
      return old;
    }
    case PBM_STEPIT: {
      // Past the end, the position wraps to the start.
      int next = state.position + state.step;
      // In 0 to 100, a step of 10 from 95 reaches 105 and wraps to 5; a step of -10 from 3 reaches
      // -7 and wraps to 93. What still lies outside after one wrap is clamped by SetPosition.
      if (next > state.high) next = state.low + (next - state.high);
      if (next < state.low) next = state.high - (state.low - next);
      return SetPosition(hwnd, state, next);
    }
    case PBM_SETBARCOLOR: {
      COLORREF old = state.barColor;
      state.barColor = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// Must run before a progress bar is created by class name. The two redraw styles repaint the whole
// window when its size changes, which the bar needs because its filled length scales with the
// window.
void RegisterProgressClass() {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  description.style = CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
  description.lpfnWndProc = ProgressProc;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = PROGRESS_CLASSA;
  RegisterSystemClass(description);
}

}  // namespace korvane::user
