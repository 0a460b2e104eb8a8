// The up-down control: two arrow buttons that step a position within a range,
// asking the parent first (UDN_DELTAPOS) and then telling it with a scroll
// message. A buddy window beside it can show the position as a number and
// the control can place itself at the buddy's edge. An arrow held down
// steps again and again, by the increments of the acceleration table as the
// seconds pass, while the pointer stays over it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/common_controls.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system_metrics.h"
#include "platform/user/user.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatDelay = 400;  // ms from the press to the first repeat
constexpr UINT kRepeatInterval = 100;    // ms between repeats

class UpDownState : public ControlState {
 public:
  // The system's default range runs from 100 down to 0, so that without a
  // range of its own the up arrow asks for a negative step.
  int low = 100;
  int high = 0;
  int position = 0;
  int base = 10;
  HWND buddy = nullptr;
  std::vector<UDACCEL> accel{{0, 1}};
  int pressed = 0;  // +1 the up (right) arrow, -1 the down (left) arrow
  bool overPressed = false;  // the pointer is over the pressed arrow: it repeats
  ULONGLONG pressedAt = 0;   // the clock's time of the press
};

bool IsHorizontal(HWND hwnd) { return (StyleOf(hwnd) & UDS_HORZ) != 0; }

// The buddy's text as a number, with thousands separators allowed; whether it read.
bool ReadBuddy(const UpDownState& state, int* value) {
  if (!state.buddy) return false;
  char text[64] = {};
  GetWindowTextA(state.buddy, text, sizeof text);
  std::string digits;
  for (const char* c = text; *c; ++c) {
    if (*c != ',' && *c != ' ') digits += *c;
  }
  if (digits.empty()) return false;
  char* end = nullptr;
  const long parsed = std::strtol(digits.c_str(), &end, state.base == 16 ? 16 : 10);
  if (*end != '\0') return false;
  *value = static_cast<int>(parsed);
  return true;
}

void WriteBuddy(HWND hwnd, const UpDownState& state) {
  if (!state.buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT)) return;
  char text[32];
  if (state.base == 16) {
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(state.position));
  } else {
    std::string plain = std::to_string(state.position);
    if (!(StyleOf(hwnd) & UDS_NOTHOUSANDS)) {
      const bool negative = plain[0] == '-';
      std::string digits = negative ? plain.substr(1) : plain;
      for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
      plain = (negative ? "-" : "") + digits;
    }
    std::snprintf(text, sizeof text, "%s", plain.c_str());
  }
  SetWindowTextA(state.buddy, text);
}

int Clamp(const UpDownState& state, int value) {
  return std::clamp(value, std::min(state.low, state.high), std::max(state.low, state.high));
}

// Sits at the buddy's right (or left) edge, the buddy made narrower.
void Attach(HWND hwnd, UpDownState& state) {
  const DWORD style = StyleOf(hwnd);
  if (!state.buddy || !(style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT))) return;
  RECT buddy;
  GetWindowRect(state.buddy, &buddy);
  MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&buddy), 2);
  RECT own;
  GetWindowRect(hwnd, &own);
  const int width = std::max<int>(own.right - own.left, GetSystemMetrics(SM_CXVSCROLL));
  const int height = buddy.bottom - buddy.top;
  if (style & UDS_ALIGNRIGHT) {
    MoveWindow(state.buddy, buddy.left, buddy.top, buddy.right - buddy.left - width, height, TRUE);
    MoveWindow(hwnd, buddy.right - width, buddy.top, width, height, TRUE);
  } else {
    MoveWindow(state.buddy, buddy.left + width, buddy.top, buddy.right - buddy.left - width, height, TRUE);
    MoveWindow(hwnd, buddy.left, buddy.top, width, height, TRUE);
  }
}

HWND SetBuddy(HWND hwnd, UpDownState& state, HWND buddy) {
  HWND old = state.buddy;
  state.buddy = buddy;
  Attach(hwnd, state);
  WriteBuddy(hwnd, state);
  return old;
}

// The increment of the acceleration table after `held` milliseconds: the
// last entry whose seconds have passed (the first entry at once).
int Increment(const UpDownState& state, ULONGLONG held) {
  UINT increment = state.accel.front().nInc;
  for (const UDACCEL& entry : state.accel) {
    if (static_cast<ULONGLONG>(entry.nSec) * 1000 <= held) increment = entry.nInc;
  }
  return static_cast<int>(increment);
}

// One step by the user: the parent may change or refuse it.
void Step(HWND hwnd, UpDownState& state, int direction, int increment) {
  int current = state.position;
  if (ReadBuddy(state, &current)) state.position = Clamp(state, current);
  // With a range whose low end is above its high end, "up" goes down.
  const int sign = state.low <= state.high ? 1 : -1;
  NMUPDOWN notice{};
  notice.iPos = state.position;
  notice.iDelta = direction * sign * increment;
  if (SendNotify(hwnd, &notice.hdr, UDN_DELTAPOS)) return;
  int next = state.position + notice.iDelta;
  const int lowest = std::min(state.low, state.high), highest = std::max(state.low, state.high);
  if (next > highest) next = (StyleOf(hwnd) & UDS_WRAP) ? lowest : highest;
  if (next < lowest) next = (StyleOf(hwnd) & UDS_WRAP) ? highest : lowest;
  if (next == state.position) return;
  state.position = next;
  WriteBuddy(hwnd, state);
  const UINT scroll = IsHorizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL;
  SendMessageA(GetParent(hwnd), scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(state.position)),
               reinterpret_cast<LPARAM>(hwnd));
}

// +1 for the up (or right) arrow under the point, -1 for the other.
int ArrowAt(HWND hwnd, POINT point) {
  RECT client;
  GetClientRect(hwnd, &client);
  if (IsHorizontal(hwnd)) return point.x >= client.right / 2 ? 1 : -1;
  return point.y < client.bottom / 2 ? 1 : -1;
}

void Paint(HWND hwnd, HDC hdc, const UpDownState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  RECT first = client, second = client;
  const bool horizontal = IsHorizontal(hwnd);
  if (horizontal) {
    first.right = second.left = client.right / 2;
  } else {
    first.bottom = second.top = client.bottom / 2;
  }
  const bool enabled = IsEnabledControl(hwnd);
  const UINT disabled = enabled ? 0u : static_cast<UINT>(DFCS_INACTIVE);
  // first: up (or left), second: down (or right)
  DrawFrameControl(hdc, &first, DFC_SCROLL,
                   (horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLUP) | disabled |
                       (state.overPressed && state.pressed == (horizontal ? -1 : 1) ? DFCS_PUSHED : 0u));
  DrawFrameControl(hdc, &second, DFC_SCROLL,
                   (horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN) | disabled |
                       (state.overPressed && state.pressed == (horizontal ? 1 : -1) ? DFCS_PUSHED : 0u));
}

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<UpDownState> control = ControlOf<UpDownState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  UpDownState& state = *control.state;
  LRESULT painted = 0;
  const auto paint = [&](HDC hdc, const RECT&) { Paint(hwnd, hdc, state); };
  if (HandlePaintMessages(hwnd, message, wParam, paint, &painted)) return painted;
  switch (message) {
    case WM_CREATE:
      if (StyleOf(hwnd) & UDS_AUTOBUDDY) SetBuddy(hwnd, state, GetWindow(hwnd, GW_HWNDPREV));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!IsEnabledControl(hwnd)) return 0;
      state.pressed = ArrowAt(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      state.overPressed = true;
      state.pressedAt = GetTickCount64();
      SetCapture(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      Step(hwnd, state, state.pressed, Increment(state, 0));
      SetTimer(hwnd, kRepeatTimer, kFirstRepeatDelay, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (state.pressed == 0) return 0;
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT client;
      GetClientRect(hwnd, &client);
      const bool over = PtInRect(&client, point) && ArrowAt(hwnd, point) == state.pressed;
      if (over != state.overPressed) InvalidateRect(hwnd, nullptr, TRUE);
      state.overPressed = over;
      return 0;
    }
    case WM_TIMER:
      if (wParam != kRepeatTimer) break;
      if (state.pressed == 0) {
        KillTimer(hwnd, kRepeatTimer);
        return 0;
      }
      SetTimer(hwnd, kRepeatTimer, kRepeatInterval, nullptr);
      if (state.overPressed) Step(hwnd, state, state.pressed, Increment(state, GetTickCount64() - state.pressedAt));
      return 0;
    case WM_LBUTTONUP:
      if (state.pressed == 0) return 0;
      state.pressed = 0;
      KillTimer(hwnd, kRepeatTimer);
      ReleaseCapture();
      InvalidateRect(hwnd, nullptr, TRUE);
      SendMessageA(GetParent(hwnd), IsHorizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL,
                   MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(state.position)), reinterpret_cast<LPARAM>(hwnd));
      return 0;
    case WM_CAPTURECHANGED:
      state.pressed = 0;
      KillTimer(hwnd, kRepeatTimer);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN:
      if (!(StyleOf(hwnd) & UDS_ARROWKEYS)) break;
      if (wParam == VK_UP || wParam == VK_RIGHT) Step(hwnd, state, 1, Increment(state, 0));
      if (wParam == VK_DOWN || wParam == VK_LEFT) Step(hwnd, state, -1, Increment(state, 0));
      return 0;
    case UDM_SETRANGE:
      state.low = static_cast<short>(HIWORD(lParam));
      state.high = static_cast<short>(LOWORD(lParam));
      state.position = Clamp(state, state.position);
      return 0;
    case UDM_GETRANGE: return MAKELRESULT(static_cast<WORD>(state.high), static_cast<WORD>(state.low));
    case UDM_SETRANGE32:
      state.low = static_cast<int>(wParam);
      state.high = static_cast<int>(lParam);
      state.position = Clamp(state, state.position);
      return 0;
    case UDM_GETRANGE32:
      if (auto* low = reinterpret_cast<int*>(wParam)) *low = state.low;
      if (auto* high = reinterpret_cast<int*>(lParam)) *high = state.high;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int old = state.position;
      state.position = Clamp(state, message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam));
      WriteBuddy(hwnd, state);
      return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      // The buddy's number when it has one; an error when its text is not one.
      bool error = false;
      if (state.buddy && (StyleOf(hwnd) & UDS_SETBUDDYINT)) {
        int value = 0;
        if (ReadBuddy(state, &value)) state.position = Clamp(state, value);
        else error = true;
      }
      if (message == UDM_GETPOS32) {
        if (auto* failed = reinterpret_cast<BOOL*>(lParam)) *failed = error;
        return state.position;
      }
      return MAKELRESULT(static_cast<WORD>(state.position), error ? 1 : 0);
    }
    case UDM_SETBUDDY: return reinterpret_cast<LRESULT>(SetBuddy(hwnd, state, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(state.buddy);
    case UDM_SETACCEL: {
      auto* accel = reinterpret_cast<UDACCEL*>(lParam);
      if (!accel || wParam == 0) return FALSE;
      state.accel.assign(accel, accel + wParam);
      return TRUE;
    }
    case UDM_GETACCEL: {
      auto* out = reinterpret_cast<UDACCEL*>(lParam);
      const size_t count = std::min(state.accel.size(), static_cast<size_t>(wParam));
      if (out) std::copy(state.accel.begin(), state.accel.begin() + static_cast<std::ptrdiff_t>(count), out);
      return static_cast<LRESULT>(state.accel.size());
    }
    case UDM_SETBASE: {
      if (wParam != 10 && wParam != 16) return 0;
      const int old = state.base;
      state.base = static_cast<int>(wParam);
      WriteBuddy(hwnd, state);
      return old;
    }
    case UDM_GETBASE: return state.base;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterUpDownClass() {
  RegisterControlClass(UPDOWN_CLASSA, UpDownProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace korvane::user
