// Where input from outside the process (a display's mouse and keyboard)
// enters the window system: the same path as synthetic input takes, so that
// the cursor position, the key state and the receiving thread are worked out
// alike (platform/user/synthetic_input.h).
#pragma once

#include <string_view>

#include "platform/kernel/win_types.h"

namespace korvane::user {

// The mouse moved to a screen point.
void EnterMouseMove(POINT screen);
// A button (VK_LBUTTON, VK_MBUTTON, VK_RBUTTON) went down or up at a point.
void EnterButton(int button, bool down, POINT screen);
// The wheel turned by `delta` (WHEEL_DELTA a notch), sideways when horizontal.
void EnterWheel(int delta, bool horizontal, POINT screen);

// A key of a keyboard: the key code the messages carry (VK_SHIFT for either
// shift key), the key whose state changes (VK_LSHIFT, VK_RSHIFT ...), the
// scan code, and the UTF-8 text the keyboard layout types with it.
struct KeyInput {
  UINT virtualKey = 0;
  UINT stateKey = 0;
  UINT scanCode = 0;
  bool extended = false;
  std::string_view text;
};
void EnterKey(const KeyInput& key, bool down);

// Every key and button is up again (the keyboard went to another program).
void ReleaseAllKeys();

}  // namespace korvane::user
