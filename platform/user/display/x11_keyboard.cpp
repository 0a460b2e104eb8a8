#include "platform/user/display/x11_keyboard.h"

// The XKB header names a member `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <clocale>
#include <cstdlib>

#include "platform/user/input.h"
#include "platform/user/keyboard_layout.h"

namespace korvane::user {
namespace {

struct KeysymKey {
  uint32_t keysym;
  UINT virtualKey;
};

// Keys that no layout moves: by their keysym.
constexpr KeysymKey kKeysymKeys[] = {
    {XKB_KEY_BackSpace, VK_BACK}, {XKB_KEY_Tab, VK_TAB}, {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN}, {XKB_KEY_KP_Enter, VK_RETURN}, {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE}, {XKB_KEY_Pause, VK_PAUSE}, {XKB_KEY_Print, VK_SNAPSHOT},
    {XKB_KEY_Scroll_Lock, VK_SCROLL}, {XKB_KEY_Caps_Lock, VK_CAPITAL}, {XKB_KEY_Num_Lock, VK_NUMLOCK},
    {XKB_KEY_Shift_L, VK_SHIFT}, {XKB_KEY_Shift_R, VK_SHIFT}, {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL}, {XKB_KEY_Alt_L, VK_MENU}, {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_ISO_Level3_Shift, VK_MENU}, {XKB_KEY_Meta_L, VK_MENU}, {XKB_KEY_Super_L, VK_LWIN},
    {XKB_KEY_Super_R, VK_RWIN}, {XKB_KEY_Menu, VK_APPS}, {XKB_KEY_Home, VK_HOME}, {XKB_KEY_End, VK_END},
    {XKB_KEY_Left, VK_LEFT}, {XKB_KEY_Right, VK_RIGHT}, {XKB_KEY_Up, VK_UP}, {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Prior, VK_PRIOR}, {XKB_KEY_Next, VK_NEXT}, {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_Delete, VK_DELETE}, {XKB_KEY_KP_Home, VK_HOME}, {XKB_KEY_KP_End, VK_END},
    {XKB_KEY_KP_Left, VK_LEFT}, {XKB_KEY_KP_Right, VK_RIGHT}, {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_KP_Down, VK_DOWN}, {XKB_KEY_KP_Prior, VK_PRIOR}, {XKB_KEY_KP_Next, VK_NEXT},
    {XKB_KEY_KP_Insert, VK_INSERT}, {XKB_KEY_KP_Delete, VK_DELETE}, {XKB_KEY_KP_Multiply, VK_MULTIPLY},
    {XKB_KEY_KP_Add, VK_ADD}, {XKB_KEY_KP_Subtract, VK_SUBTRACT}, {XKB_KEY_KP_Decimal, VK_DECIMAL},
    {XKB_KEY_KP_Divide, VK_DIVIDE},
};

// The sided key of a modifier keysym, for the key state.
UINT SidedKeyOfKeysym(uint32_t keysym) {
  switch (keysym) {
    case XKB_KEY_Shift_L: return VK_LSHIFT;
    case XKB_KEY_Shift_R: return VK_RSHIFT;
    case XKB_KEY_Control_L: return VK_LCONTROL;
    case XKB_KEY_Control_R: return VK_RCONTROL;
    case XKB_KEY_Alt_L: case XKB_KEY_Meta_L: return VK_LMENU;
    case XKB_KEY_Alt_R: case XKB_KEY_ISO_Level3_Shift: return VK_RMENU;
    default: return 0;
  }
}

bool IsExtendedKey(UINT virtualKey, uint32_t keysym) {
  switch (virtualKey) {
    case VK_HOME: case VK_END: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_PRIOR:
    case VK_NEXT: case VK_INSERT: case VK_DELETE:
      return keysym < XKB_KEY_KP_Space || keysym > XKB_KEY_KP_9;
    case VK_DIVIDE: case VK_LWIN: case VK_RWIN: case VK_APPS:
      return true;
    case VK_RETURN: return keysym == XKB_KEY_KP_Enter;
    case VK_CONTROL: return keysym == XKB_KEY_Control_R;
    case VK_MENU: return keysym != XKB_KEY_Alt_L && keysym != XKB_KEY_Meta_L;
    default: return false;
  }
}

// The evdev key codes the server's key codes carry (less 8) are the PC scan
// codes for the main block.
constexpr xcb_keycode_t kEvdevOffset = 8;
constexpr UINT kLastPlainScanCode = 0x58;

}  // namespace

UINT VirtualKeyOfKeysym(uint32_t keysym) {
  if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return 'A' + (keysym - XKB_KEY_a);
  if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return 'A' + (keysym - XKB_KEY_A);
  if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return '0' + (keysym - XKB_KEY_0);
  if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) return VK_NUMPAD0 + (keysym - XKB_KEY_KP_0);
  if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) return VK_F1 + (keysym - XKB_KEY_F1);
  for (const KeysymKey& key : kKeysymKeys) {
    if (key.keysym == keysym) return key.virtualKey;
  }
  return 0;
}

X11Keyboard::~X11Keyboard() {
  if (compose_) xkb_compose_state_unref(compose_);
  if (composeTable_) xkb_compose_table_unref(composeTable_);
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (context_) xkb_context_unref(context_);
}

bool X11Keyboard::Load(xcb_connection_t* connection) {
  if (!connection_) {
    connection_ = connection;
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent_,
                                     nullptr)) {
      return false;
    }
    deviceId_ = xkb_x11_get_core_keyboard_device_id(connection);
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (deviceId_ < 0 || !context_) return false;
    // Held keys repeat as presses without releases between them.
    xcb_discard_reply(connection,
                      xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD,
                                               XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                               XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0)
                          .sequence);
    uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    xcb_xkb_select_events(connection, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, 0xFFFF, 0xFFFF, nullptr);
    // The locale's compose table (dead keys, compose sequences): the user's
    // locale from the environment, since the process's C locale stays "C".
    const char* locale = std::getenv("LC_ALL");
    if (!locale || !*locale) locale = std::getenv("LC_CTYPE");
    if (!locale || !*locale) locale = std::getenv("LANG");
    if (!locale || !*locale || std::string(locale) == "C" || std::string(locale) == "POSIX") locale = "en_US.UTF-8";
    composeTable_ = xkb_compose_table_new_from_locale(context_, locale, XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (composeTable_) compose_ = xkb_compose_state_new(composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
  }
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, connection_, deviceId_, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return keymap_ != nullptr;
  xkb_state* state = xkb_x11_state_new_from_device(keymap, connection_, deviceId_);
  if (!state) {
    xkb_keymap_unref(keymap);
    return keymap_ != nullptr;
  }
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
  return true;
}

bool X11Keyboard::IsKeymapEvent(const xcb_generic_event_t* event) const {
  if (!keymap_ || event->response_type != firstEvent_) return false;
  uint8_t kind = reinterpret_cast<const uint8_t*>(event)[1];
  return kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY;
}

TranslatedKey X11Keyboard::Translate(xcb_keycode_t keycode, uint16_t state, bool press) {
  TranslatedKey key;
  if (!state_) return key;
  // The event's own modifiers and group: the state at the moment of the key.
  xkb_state_update_mask(state_, state & 0xFF, 0, 0, 0, 0, (state >> 13) & 0x3);
  xkb_keysym_t keysym = xkb_state_key_get_one_sym(state_, keycode);
  UINT virtualKey = VirtualKeyOfKeysym(keysym);
  UINT scan = keycode >= kEvdevOffset ? keycode - kEvdevOffset : 0;
  if (virtualKey == 0) {
    // A letter of another script, or punctuation: the key at that place of
    // the US layout, as long as it is a key of the main block.
    virtualKey = scan > 0 && scan <= kLastPlainScanCode ? VirtualKeyOfScanCode(scan) : 0;
  }
  if (virtualKey == 0 || virtualKey == VK_PACKET) {
    key.virtualKey = VK_PACKET;
  } else {
    key.virtualKey = virtualKey;
    key.stateKey = SidedKeyOfKeysym(keysym);
    key.extended = IsExtendedKey(virtualKey, keysym);
    key.scanCode = key.extended || scan == 0 || scan > kLastPlainScanCode ? ScanCodeOf(virtualKey).code : scan;
  }
  // Delete types nothing here, though its keysym has a character.
  if (!press || key.virtualKey == VK_DELETE) return key;
  if (compose_) {
    xkb_compose_state_feed(compose_, keysym);
    switch (xkb_compose_state_get_status(compose_)) {
      case XKB_COMPOSE_COMPOSING:
        return key;  // a dead key: no text yet
      case XKB_COMPOSE_COMPOSED: {
        char text[64];
        int length = xkb_compose_state_get_utf8(compose_, text, sizeof text);
        xkb_compose_state_reset(compose_);
        if (length > 0) key.text.assign(text, static_cast<size_t>(length));
        return key;
      }
      case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(compose_);
        return key;
      case XKB_COMPOSE_NOTHING:
        break;
    }
  }
  // Shift+Tab types a tab, as on the keyboards the system was written for.
  if (keysym == XKB_KEY_ISO_Left_Tab) {
    key.text = "\t";
    return key;
  }
  char text[64];
  int length = xkb_state_key_get_utf8(state_, keycode, text, sizeof text);
  if (length > 0 && static_cast<size_t>(length) < sizeof text) key.text.assign(text, static_cast<size_t>(length));
  return key;
}

}  // namespace korvane::user
