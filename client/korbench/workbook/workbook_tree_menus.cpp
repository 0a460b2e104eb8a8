// The workbook tree's context menus: a right click selects the item under
// the cursor and shows the menu of its kind (none for a data type inside a
// data type or a label without commands); on empty space Open and New
// Workbook.
#include "client/korbench/workbook/workbook_tree.h"

#include "client/korbench/shell/tree_context_menu.h"
#include "resources/korbenchres/resource.h"

UINT KcWorkbookTree::GetMenuIdAt(HTREEITEM hItem) const {
  if (hItem == nullptr) return IDR_WB_MENU_BACKGROUND;
  int nKind = 0;
  if (GetItemInfo(hItem, &nKind) == nullptr) return 0;
  int nParentKind = 0;
  GetItemInfo(GetParentItem(hItem), &nParentKind);
  switch (nKind) {
    case WTK_WORKBOOK: return IDR_WB_MENU_WORKBOOK;
    case WTK_OWNER: return nParentKind == WTK_PROCEDURES_LABEL ? IDR_WB_MENU_PROCEDURE_OWNER : IDR_WB_MENU_OWNER;
    case WTK_TABLE: return IDR_WB_MENU_TABLE;
    case WTK_COLUMN: return IDR_WB_MENU_COLUMN;
    case WTK_DATATYPE: return nParentKind == WTK_DATATYPE ? 0 : IDR_WB_MENU_DELETE_ONLY;
    case WTK_OPERATOR:
    case WTK_BOOLEAN_FUNCTION:
    case WTK_BOOLEAN_OVERLOAD:
    case WTK_GENERAL_FUNCTION:
    case WTK_GENERAL_OVERLOAD:
    case WTK_AGGREGATE:
    case WTK_PROCEDURE: return IDR_WB_MENU_DELETE_ONLY;
    case WTK_DATA_LABEL: return IDR_WB_MENU_DATA_LABEL;
    case WTK_TYPES_LABEL:
    case WTK_FUNCTIONS_LABEL:
    case WTK_JOV_QUERIES_LABEL: return IDR_WB_MENU_HIDE_LABEL;
    case WTK_JOV_QUERY: return IDR_WB_MENU_JOV_QUERY;
    default: return 0;
  }
}

void KcWorkbookTree::OnContextMenu(CWnd*, CPoint point) {
  const UINT nMenuId = GetMenuIdAt(ContextMenuItem(*this, point));
  if (nMenuId != 0) TrackContextMenu(this, nMenuId, point);
}
