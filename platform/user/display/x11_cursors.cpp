/*
 * Turns cursor and icon handles into X cursors and into ARGB words. CursorOf is the way in: it
 * looks in its map, then compares the handle with the standard cursors and loads a match by theme
 * name, and otherwise builds a cursor from the handle's image. That image comes from IconArgb,
 * which draws the icon twice through GDI and works out the transparency from the difference. What
 * the constructor learns about the theme context, XFixes and the RENDER format decides which of
 * these paths can give a cursor later; a path that cannot returns XCB_NONE.
 */
#include "platform/user/display/x11_cursors.h"

#include <xcb/render.h>
#include <xcb/xcb_cursor.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/input.h"

namespace korvane::user {
namespace {

struct ThemeName {
  int id;
  const char* name;
  const char* fallback;  // a core cursor font name, for themes without the first
};

constexpr ThemeName kThemeNames[] = {
    {32512, "left_ptr", "left_ptr"},         {32513, "xterm", "xterm"},
    {32514, "watch", "watch"},               {32515, "crosshair", "crosshair"},
    {32516, "center_ptr", "sb_up_arrow"},    {32642, "bottom_right_corner", "bottom_right_corner"},
    {32643, "bottom_left_corner", "bottom_left_corner"}, {32644, "sb_h_double_arrow", "sb_h_double_arrow"},
    {32645, "sb_v_double_arrow", "sb_v_double_arrow"},   {32646, "fleur", "fleur"},
    {32648, "crossed_circle", "X_cursor"},   {32649, "hand2", "hand2"},
    {32650, "left_ptr_watch", "watch"},      {32651, "question_arrow", "question_arrow"},
};

// The icon drawn on black and on white: what differs is its transparency.
std::vector<uint32_t> DrawnOn(HICON icon, int size, uint32_t background) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size;
  // A negative height makes the rows run from the top down, so the words can be taken in the order
  // that X images and _NET_WM_ICON use.
  info.bmiHeader.biHeight = -size;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<uint32_t> pixels;
  if (!bitmap || !bits) return pixels;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  auto* words = static_cast<uint32_t*>(bits);
  std::fill(words, words + size * size, background);
  // GDI may hold drawing back in a batch, so it is flushed before and after DrawIconEx, around
  // each direct access to the bits.
  GdiFlush();
  if (DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL)) {
    GdiFlush();
    pixels.assign(words, words + size * size);
  }
  // The bitmap has to leave the DC before it is deleted, because GDI does not delete a selected
  // bitmap.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return pixels;
}

}  // namespace

const char* ThemeCursorName(int id) {
  for (const ThemeName& name : kThemeNames) {
    if (name.id == id) return name.name;
  }
  return nullptr;
}

std::vector<uint32_t> IconArgb(HICON icon, int size) {
  std::vector<uint32_t> black = DrawnOn(icon, size, 0xFF000000u);
  std::vector<uint32_t> white = DrawnOn(icon, size, 0xFFFFFFFFu);
  if (black.empty() || white.empty()) return {};
  std::vector<uint32_t> argb{static_cast<uint32_t>(size), static_cast<uint32_t>(size)};
  for (size_t i = 0; i < black.size(); ++i) {
    // One channel, green, is enough to find the opacity. Half-opaque pure green shows 128 on black
    // and 255 on white: the white background adds 127, so alpha is 255 - 127 = 128. The colour
    // seen on black is already multiplied by that alpha and is used as it stands.
    int shown = static_cast<int>(black[i] >> 8 & 0xFF);
    int over = static_cast<int>(white[i] >> 8 & 0xFF);
    // A pixel that inverts its background shows 255 on black and 0 on white, which gives 510;
    // clamped to 255 it becomes opaque white.
    int alpha = std::clamp(255 - (over - shown), 0, 255);
    uint32_t color = black[i] & 0xFFFFFF;
    // A premultiplied colour cannot exceed its alpha, so a fully transparent pixel is written as
    // 0.
    argb.push_back(static_cast<uint32_t>(alpha) << 24 | (alpha ? color : 0));
  }
  return argb;
}

X11Cursors::X11Cursors(xcb_connection_t* connection, xcb_screen_t* screen)
    : connection_(connection), screen_(screen) {
  if (xcb_cursor_context_new(connection_, screen_, &context_) < 0) context_ = nullptr;
  xcb_xfixes_query_version_reply_t* fixes = xcb_xfixes_query_version_reply(
      connection_, xcb_xfixes_query_version(connection_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr);
  // Cursor names came with version 2 of XFixes; ThemeCursor leaves the name out below that.
  xfixes_ = fixes != nullptr && fixes->major_version >= 2;
  free(fixes);
  xcb_render_query_pict_formats_reply_t* formats =
      xcb_render_query_pict_formats_reply(connection_, xcb_render_query_pict_formats(connection_), nullptr);
  if (formats) {
    // Looks for the layout of IconArgb's words: alpha in the top byte, then red, green and blue.
    // Without such a format argbFormat_ stays 0 and ImageCursor gives nothing.
    for (auto it = xcb_render_query_pict_formats_formats_iterator(formats); it.rem; xcb_render_pictforminfo_next(&it)) {
      const xcb_render_pictforminfo_t& format = *it.data;
      if (format.type == XCB_RENDER_PICT_TYPE_DIRECT && format.depth == 32 && format.direct.alpha_shift == 24 &&
          format.direct.alpha_mask == 0xFF && format.direct.red_shift == 16 && format.direct.green_shift == 8 &&
          format.direct.blue_shift == 0) {
        argbFormat_ = format.id;
        break;
      }
    }
    free(formats);
  }
}

X11Cursors::~X11Cursors() {
  if (context_) xcb_cursor_context_free(context_);
}

xcb_cursor_t X11Cursors::ThemeCursor(const char* name) {
  if (!context_) return XCB_NONE;
  xcb_cursor_t cursor = xcb_cursor_load_cursor(context_, name);
  if (cursor != XCB_NONE && xfixes_) {
    xcb_xfixes_set_cursor_name(connection_, cursor, static_cast<uint16_t>(std::strlen(name)), name);
  }
  return cursor;
}

// An ARGB cursor of the handle's image, at its hot spot.
xcb_cursor_t X11Cursors::ImageCursor(HCURSOR handle) {
  ICONINFO info{};
  // GetIconInfo hands over two bitmaps that the caller must delete. Just the hot spot is needed
  // here, so they go at once.
  if (!argbFormat_ || !GetIconInfo(handle, &info)) return XCB_NONE;
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  constexpr int kSize = 32;
  std::vector<uint32_t> argb = IconArgb(handle, kSize);
  if (argb.size() != 2 + kSize * kSize) return XCB_NONE;
  xcb_pixmap_t pixmap = xcb_generate_id(connection_);
  xcb_gcontext_t gc = xcb_generate_id(connection_);
  xcb_render_picture_t picture = xcb_generate_id(connection_);
  xcb_cursor_t cursor = xcb_generate_id(connection_);
  xcb_create_pixmap(connection_, 32, pixmap, screen_->root, kSize, kSize);
  xcb_create_gc(connection_, gc, pixmap, 0, nullptr);
  xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, kSize, kSize, 0, 0, 0, 32,
                kSize * kSize * 4, reinterpret_cast<const uint8_t*>(argb.data() + 2));
  xcb_render_create_picture(connection_, picture, pixmap, argbFormat_, 0, nullptr);
  // The hot spot must lie inside the picture: 40 becomes 31.
  xcb_render_create_cursor(connection_, cursor, picture, static_cast<uint16_t>(std::min<DWORD>(info.xHotspot, kSize - 1)),
                           static_cast<uint16_t>(std::min<DWORD>(info.yHotspot, kSize - 1)));
  // The cursor keeps its image on the server, so what it was made from can be freed.
  xcb_render_free_picture(connection_, picture);
  xcb_free_gc(connection_, gc);
  xcb_free_pixmap(connection_, pixmap);
  return cursor;
}

xcb_cursor_t X11Cursors::CursorOf(HCURSOR handle) {
  if (!handle) return XCB_NONE;
  auto found = cursors_.find(handle);
  if (found != cursors_.end()) return found->second;
  xcb_cursor_t cursor = XCB_NONE;
  for (const ThemeName& name : kThemeNames) {
    // The standard cursors are shared, so loading one again gives the same handle, and comparing
    // handles finds the id.
    if (LoadCursorA(nullptr, MAKEINTRESOURCE(name.id)) != handle) continue;
    cursor = ThemeCursor(name.name);
    if (cursor == XCB_NONE) cursor = ThemeCursor(name.fallback);
    break;
  }
  if (cursor == XCB_NONE) cursor = ImageCursor(handle);
  // A failure is stored as well, as XCB_NONE, so it is not tried again at each Present.
  cursors_[handle] = cursor;
  return cursor;
}

}  // namespace korvane::user
