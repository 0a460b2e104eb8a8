// Drag lists: a list box whose items the user drags to another place.
//
// MakeDragList hooks a list box. A press of the left button on it first
// does what the list box does (selects and takes the focus), then asks the
// parent whether a drag begins (DL_BEGINDRAG); when the parent answers TRUE
// the list box holds the mouse and tells the parent of each move
// (DL_DRAGGING, answered with the cursor to show), of the release
// (DL_DROPPED) or of the end of the drag without a drop (DL_CANCELDRAG: the
// right button, Escape, or the capture taken away). Each notification is
// the registered message DRAGLISTMSGSTRING, sent to the parent with the list
// box's id and a DRAGLISTINFO whose point is in screen coordinates.
//
// LBItemFromPt names the item at a screen point, scrolling the list by an
// item when the point lies above or below it; DrawInsert draws the insert
// mark (an arrow in the parent, left of the list box, pointing at the gap
// above the item) and takes away the one drawn before.
#pragma once

#include "platform/kernel/win_types.h"
#include "platform/user/window_messages.h"

#define DRAGLISTMSGSTRING "commctrl_DragListMsg"

#define DL_BEGINDRAG (WM_USER + 133)
#define DL_DRAGGING (WM_USER + 134)
#define DL_DROPPED (WM_USER + 135)
#define DL_CANCELDRAG (WM_USER + 136)

// What DL_DRAGGING answers: the cursor to show.
#define DL_CURSORSET 0
#define DL_STOPCURSOR 1
#define DL_COPYCURSOR 2
#define DL_MOVECURSOR 3

struct DRAGLISTINFO {
  UINT uNotification;  // DL_...
  HWND hWnd;           // the list box
  POINT ptCursor;      // screen coordinates
};
typedef DRAGLISTINFO* LPDRAGLISTINFO;

// Hooks the list box; FALSE for a window that is not a list box.
BOOL MakeDragList(HWND hLB);
// The item at the screen point, or -1 (also beyond the last item). With
// bAutoScroll, a point above or below the list scrolls it by one item
// towards the point, at most once every 100 ms of the window system's clock.
int LBItemFromPt(HWND hLB, POINT pt, BOOL bAutoScroll);
// Draws the insert mark before the item (nItem -1: none) in hParent.
void DrawInsert(HWND hParent, HWND hLB, int nItem);
