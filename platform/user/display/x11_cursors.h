// Cursors on an X display: the standard cursors (IDC_ ids) through the
// cursor theme (libxcb-cursor, falling back to the core cursor font), named
// as the theme names them (XFixes cursor names), and other cursors (CURSOR
// resources) as ARGB cursors made from their image.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/kernel/win_types.h"

typedef struct xcb_cursor_context_t xcb_cursor_context_t;

namespace korvane::user {

// An icon or cursor as _NET_WM_ICON and ARGB cursors want it: its width and
// height, then its pixels row by row as premultiplied ARGB words. Empty for a
// handle that is not an icon.
std::vector<uint32_t> IconArgb(HICON icon, int size);

// The theme name of a standard cursor id (IDC_IBEAM: "xterm"), or null.
const char* ThemeCursorName(int id);

class X11Cursors {
 public:
  X11Cursors(xcb_connection_t* connection, xcb_screen_t* screen);
  X11Cursors(const X11Cursors&) = delete;
  X11Cursors& operator=(const X11Cursors&) = delete;
  ~X11Cursors();

  // The X cursor that shows the cursor handle; XCB_NONE for none (the
  // parent's, the root window's arrow). Made at the first use and kept.
  xcb_cursor_t CursorOf(HCURSOR cursor);

 private:
  xcb_cursor_t ThemeCursor(const char* name);
  xcb_cursor_t ImageCursor(HCURSOR cursor);

  xcb_connection_t* connection_;
  xcb_screen_t* screen_;
  xcb_cursor_context_t* context_ = nullptr;
  bool xfixes_ = false;
  uint32_t argbFormat_ = 0;  // the RENDER picture format of ARGB32, 0 when none
  std::map<HCURSOR, xcb_cursor_t> cursors_;
};

}  // namespace korvane::user
