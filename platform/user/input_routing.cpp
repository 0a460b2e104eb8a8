// Turning input events into the messages a window receives.
#include <cstdlib>

#include "platform/kernel/sync.h"
#include "platform/user/input_state.h"
#include "platform/user/message_queue.h"
#include "platform/user/mouse_tracking.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_object.h"
#include "platform/user/window_position_internal.h"

namespace korvane::user {
namespace {

// The client message of an event (WM_MOUSEMOVE, WM_LBUTTONDOWN ...).
UINT ClientMessage(const InputEvent& event) {
  if (event.kind == InputEvent::Kind::MouseMove) return WM_MOUSEMOVE;
  bool down = event.kind == InputEvent::Kind::ButtonDown;
  switch (event.button) {
    case VK_RBUTTON: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case VK_MBUTTON: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  }
}

constexpr UINT kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

struct Target {
  HWND window = nullptr;
  int hit = HTNOWHERE;
};

// The window under the point as the hit test finds it; an event for a window
// of another thread is handed to that thread.
std::optional<Target> HitTest(MessageQueue& queue, const InputEvent& event) {
  for (HWND candidate : WindowsAtPoint(event.point)) {
    std::shared_ptr<MessageQueue> owner;
    bool disabledTopLevel;
    {
      UserGuard guard(UserLock());
      Window* window = LookupWindow(candidate);
      if (!window) continue;
      owner = window->queue;
      disabledTopLevel = !window->IsChild() && (window->style & WS_DISABLED);
    }
    if (owner.get() != &queue) {
      if (owner) QueueInput(*owner, event);
      return std::nullopt;
    }
    if (disabledTopLevel) return Target{candidate, HTERROR};
    auto hit = static_cast<int>(SendMessageA(candidate, WM_NCHITTEST, 0, MAKELPARAM(event.point.x, event.point.y)));
    if (hit == HTTRANSPARENT) continue;
    return Target{candidate, hit};
  }
  return std::nullopt;
}

bool IsDoubleClick(MessageQueue& queue, HWND window, UINT message, const InputEvent& event, bool classWantsThem) {
  const ClickHistory& last = queue.lastClick;
  if (!classWantsThem || last.window != window || last.message != message) return false;
  if (event.time - last.time > GetDoubleClickTime()) return false;
  return std::abs(event.point.x - last.point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(event.point.y - last.point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

std::optional<MSG> RouteMouse(MessageQueue& queue, const InputEvent& event) {
  HWND capture;
  {
    UserGuard guard(UserLock());
    capture = LookupWindow(queue.capture) ? queue.capture : nullptr;
  }
  if (event.kind == InputEvent::Kind::Wheel) {
    HWND focus = GetFocus() ? GetFocus() : GetActiveWindow();
    if (!focus) return std::nullopt;
    WPARAM wParam = MAKEWPARAM(MouseKeyFlags(event.keyState), static_cast<SHORT>(event.wheelDelta));
    return MSG{focus, static_cast<UINT>(event.horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL), wParam, MAKELPARAM(event.point.x, event.point.y), event.time, event.point};
  }
  Target target;
  if (capture) {
    target = {capture, HTCLIENT};
  } else {
    std::optional<Target> hit = HitTest(queue, event);
    if (!hit) return std::nullopt;
    target = *hit;
  }
  UINT message = ClientMessage(event);
  if (!capture) NoteMouseForWatch(queue, target.window, target.hit, event.point);
  if (!capture) {
    SendMessageA(target.window, WM_SETCURSOR, reinterpret_cast<WPARAM>(target.window),
                 MAKELPARAM(target.hit, message));
  }
  if (target.hit == HTERROR) return std::nullopt;
  bool client = target.hit == HTCLIENT;
  if (event.kind == InputEvent::Kind::ButtonDown) {
    HWND top = GetAncestor(target.window, GA_ROOT);
    // Every press on a window that is not itself the active one asks it
    // first, a child of the active window too: a child can take the
    // click to make itself the active pane, or eat it.
    if (top && target.window != GetActiveWindow()) {
      auto answer = SendMessageA(target.window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                 MAKELPARAM(target.hit, message));
      if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && top != GetActiveWindow())
        Activate(top, WA_CLICKACTIVE);
      if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return std::nullopt;
    }
    if (!IsWindow(target.window)) return std::nullopt;
    bool classWantsThem = !client || (GetClassLongPtrA(target.window, GCL_STYLE) & CS_DBLCLKS);
    if (IsDoubleClick(queue, target.window, message, event, classWantsThem)) {
      message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
      queue.lastClick = ClickHistory{};
    } else {
      queue.lastClick = ClickHistory{target.window, message, event.time, event.point};
    }
  }
  // A button going down in a child's client area is told to its parents
  // first, each with the point in its own client coordinates.
  if (event.kind == InputEvent::Kind::ButtonDown && client && !capture) {
    const POINT screen = event.point;
    SendParentNotify(target.window, ClientMessage(event), 0, &screen);
    if (!IsWindow(target.window)) return std::nullopt;
  }
  MSG msg{target.window, message, 0, 0, event.time, event.point};
  if (client) {
    POINT point = event.point;
    ScreenToClient(target.window, &point);
    msg.wParam = MouseKeyFlags(event.keyState);
    msg.lParam = MAKELPARAM(point.x, point.y);
  } else {
    msg.message -= kNonClientOffset;
    msg.wParam = static_cast<WPARAM>(target.hit);
    msg.lParam = MAKELPARAM(event.point.x, event.point.y);
  }
  if (queue.tracker) {
    if (!queue.tracker->OnMouseMessage(msg)) {
      queue.tracker.reset();
      ReleaseCapture();
    }
    return std::nullopt;
  }
  return msg;
}

std::optional<MSG> RouteKey(MessageQueue& queue, const InputEvent& event) {
  HWND target;
  bool system = false;
  {
    UserGuard guard(UserLock());
    target = LookupWindow(queue.focus) ? queue.focus : nullptr;
    if (!target) {
      target = LookupWindow(queue.active) ? queue.active : nullptr;
      system = true;
    }
  }
  if (!target) return std::nullopt;
  bool alt = (event.keyState[VK_MENU] & 0x80) != 0;
  bool control = (event.keyState[VK_CONTROL] & 0x80) != 0;
  if ((alt && !control) || event.virtualKey == VK_F10 || event.virtualKey == VK_MENU) system = true;
  bool down = event.kind == InputEvent::Kind::KeyDown;
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  UINT scan = event.virtualKey == VK_PACKET ? event.character : event.scanCode;
  DWORD lParam = 1u | (scan & 0xFF) << 16;
  if (event.extended) lParam |= 1u << 24;
  if (alt) lParam |= 1u << 29;
  if (!down || event.repeat) lParam |= 1u << 30;
  if (!down) lParam |= 1u << 31;
  MSG msg{target, message, event.virtualKey, static_cast<LPARAM>(lParam), event.time, event.point};
  if (down && event.typed) {
    queue.typed = MessageQueue::TypedKey{msg.wParam, msg.lParam, msg.time, event.text};
  } else if (down) {
    queue.typed.reset();
  }
  return msg;
}

}  // namespace

std::optional<MSG> RouteInput(MessageQueue& queue, const InputEvent& event) {
  std::copy(std::begin(event.keyState), std::end(event.keyState), queue.keyState);
  if (event.kind == InputEvent::Kind::KeyDown || event.kind == InputEvent::Kind::KeyUp) {
    return RouteKey(queue, event);
  }
  return RouteMouse(queue, event);
}

}  // namespace korvane::user
