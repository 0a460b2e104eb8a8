#include "platform/user/synthetic_input.h"

#include <xkbcommon/xkbcommon.h>

#include <optional>
#include <string>

#include "platform/kernel/clock.h"
#include "platform/kernel/sync.h"
#include "platform/user/display/x11_keyboard.h"
#include "platform/user/input_entry.h"
#include "platform/user/input_state.h"
#include "platform/user/keyboard_layout.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_object.h"

namespace korvane::synthetic {
namespace {

using user::InputEvent;
using user::InputState;

int ButtonKey(MouseButton button) {
  switch (button) {
    case MouseButton::Right: return VK_RBUTTON;
    case MouseButton::Middle: return VK_MBUTTON;
    default: return VK_LBUTTON;
  }
}

// The generic key of a left or right one, and the left one of a generic key.
UINT GenericKey(UINT key) {
  switch (key) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return key;
  }
}

UINT SidedKey(UINT key) {
  switch (key) {
    case VK_SHIFT: return VK_LSHIFT;
    case VK_CONTROL: return VK_LCONTROL;
    case VK_MENU: return VK_LMENU;
    default: return key;
  }
}

void SetOneKey(InputState& input, UINT key, bool down) {
  BYTE& state = input.asyncKeys[key & 0xFF];
  if (down && !(state & 0x80)) state ^= 0x01;
  state = static_cast<BYTE>(down ? (state | 0x80) : (state & ~0x80));
}

// A modifier is down as itself and as its generic or left-hand key.
void SetKey(InputState& input, UINT key, bool down) {
  SetOneKey(input, key, down);
  if (GenericKey(key) != key) SetOneKey(input, GenericKey(key), down);
  if (SidedKey(key) != key) SetOneKey(input, SidedKey(key), down);
}

// The queue of the thread that receives the event now: the capture's, the
// window's under the mouse, or the foreground window's (keys).
// While a button is held, or over no window, mouse events go where the last
// one went: the press that starts a drag may take the capture only when its
// thread handles it, after the rest of the drag was queued.
std::shared_ptr<user::MessageQueue> Receiver(const InputEvent& event) {
  InputState& input = user::Input();
  user::Window* foreground = user::LookupWindow(input.foreground);
  bool keys = event.kind == InputEvent::Kind::KeyDown || event.kind == InputEvent::Kind::KeyUp;
  if (keys || event.kind == InputEvent::Kind::Wheel) return foreground ? foreground->queue : nullptr;
  if (foreground && foreground->queue && user::LookupWindow(foreground->queue->capture)) return foreground->queue;
  std::shared_ptr<user::MessageQueue> last = input.mouseReceiver.lock();
  bool held = (input.asyncKeys[VK_LBUTTON] | input.asyncKeys[VK_RBUTTON] | input.asyncKeys[VK_MBUTTON]) & 0x80;
  bool pressNow = event.kind == InputEvent::Kind::ButtonDown;
  if (last && held && !pressNow) return last;
  for (user::Window* top : user::Desktop()->children) {
    const RECT& r = top->windowRect;
    if ((top->style & WS_VISIBLE) && event.point.x >= r.left && event.point.x < r.right &&
        event.point.y >= r.top && event.point.y < r.bottom) {
      return top->queue;
    }
  }
  return last;
}

// Stamps the event with the time, the cursor and the key state, and queues it.
void Send(InputEvent event) {
  std::shared_ptr<user::MessageQueue> receiver;
  {
    user::UserGuard guard(user::UserLock());
    InputState& input = user::Input();
    event.time = static_cast<DWORD>(CurrentClock()->TickCount());
    if (event.kind == InputEvent::Kind::MouseMove) input.cursor = user::Pack(event.point);
    event.point = user::CursorPoint();
    std::copy(std::begin(input.asyncKeys), std::end(input.asyncKeys), event.keyState);
    receiver = Receiver(event);
    bool mouse = event.kind != InputEvent::Kind::KeyDown && event.kind != InputEvent::Kind::KeyUp;
    if (mouse && receiver) input.mouseReceiver = receiver;
  }
  if (receiver) QueueInput(*receiver, event);
}

void Button(MouseButton button, bool down) {
  InputEvent event{down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp};
  event.button = ButtonKey(button);
  {
    user::UserGuard guard(user::UserLock());
    SetKey(user::Input(), static_cast<UINT>(event.button), down);
  }
  Send(event);
}

void Key(UINT virtualKey, bool down, unsigned char character = 0) {
  InputEvent event{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
  event.virtualKey = virtualKey;
  user::ScanCode scan = user::ScanCodeOf(virtualKey);
  event.scanCode = scan.code;
  event.extended = scan.extended;
  event.character = character;
  {
    user::UserGuard guard(user::UserLock());
    InputState& input = user::Input();
    event.repeat = down && (input.asyncKeys[virtualKey & 0xFF] & 0x80);
    if (virtualKey != VK_PACKET) SetKey(input, virtualKey, down);
  }
  Send(event);
}

bool CursorAt(POINT point) {
  POINT cursor = user::CursorPoint();
  return cursor.x == point.x && cursor.y == point.y;
}

}  // namespace

POINT ScreenPoint(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  return point;
}

void MoveMouse(POINT screen) {
  InputEvent event{InputEvent::Kind::MouseMove};
  event.point = screen;
  Send(event);
}

void PressButton(MouseButton button) { Button(button, true); }
void ReleaseButton(MouseButton button) { Button(button, false); }

void Click(POINT screen, MouseButton button) {
  if (!CursorAt(screen)) MoveMouse(screen);
  PressButton(button);
  ReleaseButton(button);
}

void DoubleClick(POINT screen, MouseButton button) {
  Click(screen, button);
  Click(screen, button);
}

void Drag(POINT from, POINT to, MouseButton button, int steps) {
  if (!CursorAt(from)) MoveMouse(from);
  PressButton(button);
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    MoveMouse({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
  }
  ReleaseButton(button);
}

void TurnWheel(int delta) {
  InputEvent event{InputEvent::Kind::Wheel};
  event.wheelDelta = delta;
  Send(event);
}

void PressKey(UINT virtualKey) { Key(virtualKey, true); }
void ReleaseKey(UINT virtualKey) { Key(virtualKey, false); }

void TapKey(UINT virtualKey, std::initializer_list<UINT> modifiers) {
  for (UINT modifier : modifiers) PressKey(modifier);
  PressKey(virtualKey);
  ReleaseKey(virtualKey);
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) ReleaseKey(*it);
}

void TypeText(std::string_view text) {
  for (char c : text) {
    std::optional<user::KeyStroke> stroke =
        static_cast<unsigned char>(c) < 0x80 ? user::KeyForCharacter(c) : std::nullopt;
    if (stroke && stroke->shift) {
      TapKey(stroke->virtualKey, {VK_SHIFT});
    } else if (stroke) {
      TapKey(stroke->virtualKey);
    } else {
      Key(VK_PACKET, true, static_cast<unsigned char>(c));
      Key(VK_PACKET, false, static_cast<unsigned char>(c));
    }
  }
}

UINT VirtualKeyOfName(std::string_view name) {
  if (name.empty()) return 0;
  const std::string text(name);
  xkb_keysym_t keysym = xkb_keysym_from_name(text.c_str(), XKB_KEYSYM_NO_FLAGS);
  if (keysym == XKB_KEY_NoSymbol) keysym = xkb_keysym_from_name(text.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
  if (keysym == XKB_KEY_NoSymbol) return 0;
  if (const UINT key = user::VirtualKeyOfKeysym(keysym); key != 0) return key;
  // Punctuation: the US layout's key that types it (without shift).
  if (keysym > 0x20 && keysym < 0x7F)
    if (std::optional<user::KeyStroke> stroke = user::KeyForCharacter(static_cast<char>(keysym))) return stroke->virtualKey;
  return 0;
}

}  // namespace korvane::synthetic

namespace korvane::user {

void EnterMouseMove(POINT screen) { synthetic::MoveMouse(screen); }

void EnterButton(int button, bool down, POINT screen) {
  Input().cursor = Pack(screen);
  InputEvent event{down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp};
  event.button = button;
  {
    UserGuard guard(UserLock());
    synthetic::SetKey(Input(), static_cast<UINT>(button), down);
  }
  synthetic::Send(event);
}

void EnterWheel(int delta, bool horizontal, POINT screen) {
  Input().cursor = Pack(screen);
  InputEvent event{InputEvent::Kind::Wheel};
  event.wheelDelta = delta;
  event.horizontal = horizontal;
  synthetic::Send(event);
}

void EnterKey(const KeyInput& key, bool down) {
  InputEvent event{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
  event.virtualKey = key.virtualKey;
  event.scanCode = key.scanCode;
  event.extended = key.extended;
  event.typed = true;
  size_t length = std::min(key.text.size(), sizeof(event.text) - 1);
  std::copy_n(key.text.data(), length, event.text);
  if (key.virtualKey == VK_PACKET && length > 0) event.character = static_cast<unsigned char>(key.text[0]);
  {
    UserGuard guard(UserLock());
    InputState& input = Input();
    UINT state = key.stateKey ? key.stateKey : key.virtualKey;
    event.repeat = down && (input.asyncKeys[state & 0xFF] & 0x80);
    if (key.virtualKey != VK_PACKET) synthetic::SetKey(input, state, down);
  }
  synthetic::Send(event);
}

void ReleaseAllKeys() {
  UserGuard guard(UserLock());
  for (BYTE& state : Input().asyncKeys) state &= 0x01;
}

}  // namespace korvane::user
