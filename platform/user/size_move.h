// Moving a window by its caption and sizing it by its borders with the mouse.
#pragma once

#include "platform/kernel/win_types.h"

namespace korvane::user {

// The WMSZ_ edge of a border hit code (HTLEFT ... HTBOTTOMRIGHT), or 0.
int SizingEdgeOfHit(int hit);

// Starts following the mouse from a screen point: `edge` 0 moves the window,
// a WMSZ_ edge sizes it. The window gets WM_ENTERSIZEMOVE, then for each move
// WM_MOVING or WM_SIZING (a screen rectangle it may change) within the sizes
// WM_GETMINMAXINFO allows, and WM_EXITSIZEMOVE when the button is let go.
void BeginSizeMove(HWND window, int edge, POINT screen);

}  // namespace korvane::user
