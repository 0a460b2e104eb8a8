#include "platform/user/drag_cursors.h"

#include "platform/gdi/gdi.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"

namespace {

// The arrow with a small page beside it, with a plus for a copy and a bent
// arrow for a link; the no-entry cursor for no effect.
HCURSOR MakeDragCursor(korvane::DragCursorKind kind) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  ICONINFO info{};
  if (!GetIconInfo(arrow, &info) || info.hbmColor == nullptr || info.hbmMask == nullptr) return arrow;
  HDC screen = GetDC(nullptr);
  HDC colour = CreateCompatibleDC(screen);
  HDC mask = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldColour = SelectObject(colour, info.hbmColor);
  HGDIOBJ oldMask = SelectObject(mask, info.hbmMask);
  // The page: its pixels shown (mask 0), white with a black frame.
  const RECT page{12, 18, 24, 28};
  FillRect(mask, &page, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  FillRect(colour, &page, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const RECT inside{13, 19, 23, 27};
  FillRect(colour, &inside, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  if (kind == korvane::DragCursorKind::Copy) {
    const RECT across{15, 22, 21, 24};
    const RECT down{17, 20, 19, 26};
    FillRect(colour, &across, black);
    FillRect(colour, &down, black);
  } else if (kind == korvane::DragCursorKind::Link) {
    const RECT stem{15, 21, 17, 26};
    const RECT bar{15, 21, 21, 23};
    const RECT head{19, 20, 21, 24};
    FillRect(colour, &stem, black);
    FillRect(colour, &bar, black);
    FillRect(colour, &head, black);
  }
  SelectObject(colour, oldColour);
  SelectObject(mask, oldMask);
  DeleteDC(colour);
  DeleteDC(mask);
  info.fIcon = FALSE;
  HCURSOR cursor = CreateIconIndirect(&info);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return cursor != nullptr ? cursor : arrow;
}

}  // namespace

namespace korvane {

HCURSOR DragCursor(DragCursorKind kind) {
  if (kind == DragCursorKind::None) return LoadCursorA(nullptr, IDC_NO);
  static const HCURSOR move = MakeDragCursor(DragCursorKind::Move);
  static const HCURSOR copy = MakeDragCursor(DragCursorKind::Copy);
  static const HCURSOR link = MakeDragCursor(DragCursorKind::Link);
  return kind == DragCursorKind::Move ? move : kind == DragCursorKind::Copy ? copy : link;
}

}  // namespace korvane
