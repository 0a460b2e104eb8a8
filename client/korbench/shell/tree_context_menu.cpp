/*
 * Settles which tree item a context menu is for, then runs the menu and frees it. The point
 * ContextMenuItem leaves behind, in screen coordinates for mouse and keyboard alike, is in the
 * form TrackContextMenu takes.
 */
#include "client/korbench/shell/tree_context_menu.h"

#include "platform/afx/extension_module.h"
#include "platform/afx/frames/frame_menus.h"
#include "platform/afx/frames/menu.h"

HTREEITEM ContextMenuItem(CTreeCtrl& tree, CPoint& point) {
  HTREEITEM item = nullptr;
  if (point.x == -1 && point.y == -1) {
    item = tree.GetSelectedItem();
    CRect rect;
    if (item != nullptr && tree.GetItemRect(item, &rect, TRUE))
      point = CPoint(rect.left, rect.bottom);
    else
      point = CPoint(0, 0);
    tree.ClientToScreen(&point);
    return item;
  }
  CPoint client = point;
  tree.ScreenToClient(&client);
  // Null over empty space; the selection then stays as it was, so a caller has to tell "no item"
  // from the selected one.
  item = tree.HitTest(client);
  // The item right-clicked becomes the subject of the menu's commands.
  if (item != nullptr && item != tree.GetSelectedItem()) tree.SelectItem(item);
  return item;
}

void TrackContextMenu(CWnd* owner, UINT menuId, CPoint point) {
  CMenu menu;
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(menuId), RT_MENU);
  if (!menu.Attach(::LoadMenuA(module, MAKEINTRESOURCE(menuId)))) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    korvane::afx::UpdatePopupMenuCmdUI(owner, popup, TRUE);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, owner);
  }
  menu.DestroyMenu();
}
