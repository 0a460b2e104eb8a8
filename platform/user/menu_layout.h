// Where the items of menu bars and popup menus go, and how they are drawn.
// Each call takes MenuLock itself; none calls a window procedure.
#pragma once

#include "platform/kernel/win_types.h"

namespace korvane::user {

// The height of a menu bar that is `width` pixels wide: one row of
// SM_CYMENU for each line its items wrap into. 0 for no menu.
int MenuBarHeight(HMENU menu, int width);
// Lays the bar's items out in `bar` (window coordinates), keeping each
// item's rectangle.
void LayoutMenuBar(HMENU menu, const RECT& bar);
void PaintMenuBar(HDC hdc, HMENU menu, const RECT& bar);

// Lays a popup menu's items out from (0, 0) and answers the size of the
// popup window; owner-drawn items take the sizes they were measured at.
SIZE LayoutPopupMenu(HMENU menu);
// Draws the popup's items; `selected` (an index, or -1) is highlighted.
void PaintPopupMenu(HDC hdc, HMENU menu, int selected, HWND owner);

// The item whose last laid-out rectangle holds the point, or -1.
int MenuItemFromPoint(HMENU menu, POINT point);

// Records the size that WM_MEASUREITEM gave an owner-drawn item.
void SetMeasuredItemSize(HMENU menu, int index, SIZE size);

}  // namespace korvane::user
