// The X11 display back end: each top-level window of the window system is an
// X window on one xcb connection of the process.
//
// - Windows. Menus, drop-down lists and tool tips (captionless tool-window
//   popups) are override-redirect; the others are managed by the window
//   manager (_NET_WM_NAME, WM_CLASS, WM_TRANSIENT_FOR the owner,
//   _NET_WM_WINDOW_TYPE, _NET_WM_ICON, WM_DELETE_WINDOW) and show the whole
//   composed window, our caption and borders included, with the manager's
//   decorations turned off (_MOTIF_WM_HINTS). Screen coordinates are the root
//   window's.
// - Pixels. A Cairo xcb surface per X window. Before a thread waits, the
//   changed part of each of its top-level windows is composed into the last
//   picture of it and drawn; Expose draws again from that picture, without
//   WM_PAINT.
// - Events. A display thread waits on the connection and hands each event to
//   the window system: input through the input entry (platform/user/
//   input_entry.h), the window manager's moves and sizes, closes, focus
//   changes and the pointer leaving as tasks on the window's thread.
// - The clipboard meets the CLIPBOARD selection (platform/user/display/
//   x11_clipboard.h), drag and drop with other programs the XDND protocol
//   (platform/user/display/x11_drag_drop.h): the display thread hands the
//   selections' events and the protocol's client messages to them.
#pragma once

#include <memory>
#include <string>

#include "platform/user/display/display_backend.h"

namespace korvane::user {

// A back end on the X server `name` (DISPLAY's form); null with the reason
// when the server does not answer or lacks what the back end needs.
std::unique_ptr<DisplayBackend> ConnectX11Display(const char* name, std::string* error);

}  // namespace korvane::user
