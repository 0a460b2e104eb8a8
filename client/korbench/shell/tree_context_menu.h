// The context menus of the studio's trees (the world tree and the workbook
// tree): which item a menu is for, and the menu shown over it.
#pragma once

#include "platform/afx/controls/list_controls.h"

// The item a tree's context menu is for. From the keyboard (`point` is
// (-1, -1)) it is the selected item and `point` moves below its label;
// from the mouse it is the item under `point`, which becomes selected.
// `point` is in screen coordinates on return.
HTREEITEM ContextMenuItem(CTreeCtrl& tree, CPoint& point);

// Shows the first pop-up of menu `menuId` at `point` (screen coordinates),
// its items enabled as `owner`'s command handlers say; the chosen command
// goes to `owner`.
void TrackContextMenu(CWnd* owner, UINT menuId, CPoint point);
