// The keyboard of an X display through xkbcommon: the server's keymap (read
// again when it changes, as setxkbmap does), the key codes and texts of key
// events, with dead keys and compose sequences from the locale's table.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

#include "platform/kernel/win_types.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace korvane::user {

// What one key event means to the window system.
struct TranslatedKey {
  UINT virtualKey = 0;  // VK_PACKET when no key code stands for the key
  UINT stateKey = 0;    // the sided key for shift, control and alt
  UINT scanCode = 0;
  bool extended = false;
  std::string text;  // UTF-8 the layout types (a press only)
};

// The virtual key of a keysym: letters and digits by their Latin keysym,
// function, editing, keypad and modifier keys by theirs; 0 for none.
UINT VirtualKeyOfKeysym(uint32_t keysym);

class X11Keyboard {
 public:
  X11Keyboard() = default;
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;
  ~X11Keyboard();

  // Reads the server's keymap (again); false when the XKB extension is
  // missing. Asks for detectable auto-repeat and for the events that tell of
  // keymap changes.
  bool Load(xcb_connection_t* connection);
  // Whether a response is the XKB extension's event of a keymap change.
  bool IsKeymapEvent(const xcb_generic_event_t* event) const;

  // A key press or release; `state` is the core event's modifier and group
  // mask.
  TranslatedKey Translate(xcb_keycode_t keycode, uint16_t state, bool press);

 private:
  xcb_connection_t* connection_ = nullptr;
  uint8_t firstEvent_ = 0;
  int32_t deviceId_ = -1;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  xkb_compose_table* composeTable_ = nullptr;
  xkb_compose_state* compose_ = nullptr;
};

}  // namespace korvane::user
