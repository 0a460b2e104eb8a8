/*
 * Gives a list control its query icons and rows, and widens its icon cells as longer names arrive,
 * so the cells follow the widest name inserted so far.
 */
#include "client/korbench/shell/query_list_ctrl.h"

#include <algorithm>

#include "client/korbench/query/query.h"
#include "platform/afx/module_state.h"
#include "platform/user/list_controls.h"
#include "resources/korbenchres/resource.h"

void KcQueryListCtrl::UseQueryIcons() {
  m_largeImages.Create(32, 32, ILC_COLOR32 | ILC_MASK, 2, 1);
  m_smallImages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
  // The order fixes the image index: IDI_DATA_LINK_QUERY comes second in both lists, which is the
  // image 1 that InsertQueryItem asks for.
  for (UINT icon : {IDI_DATA_LINK_QUERY_LARGE, IDI_DATA_LINK_QUERY}) {
    const HICON handle = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(icon));
    ImageList_AddIcon(m_largeImages.GetSafeHandle(), handle);
    ImageList_AddIcon(m_smallImages.GetSafeHandle(), handle);
  }
  SetImageList(&m_largeImages, LVSIL_NORMAL);
  SetImageList(&m_smallImages, LVSIL_SMALL);
}

int KcQueryListCtrl::InsertQueryItem(int index, KcQuery* query) {
  const int item = InsertItem(index, query->GetName(), 1);
  if (item < 0) return item;
  SetItemData(item, reinterpret_cast<DWORD_PTR>(query));
  const int width = GetStringWidth(query->GetName());
  if (width > m_widestLabel) {
    m_widestLabel = width;
    FitIconSpacingToLabel(*this, width);
  }
  return item;
}

void FitIconSpacingToLabel(CListCtrl& list, int labelWidth) {
  // The label's own margins inside its cell, and some air between cells.
  constexpr int kCellMargins = 16;
  constexpr int kDefaultCellWidth = 76;
  CRect client;
  list.GetClientRect(&client);
  // A label of 100 pixels gives 116, one of 40 gives the default 76, and in a client area 90 wide
  // the first is cut to 90. A client area without width sets no limit.
  int width = std::max(kDefaultCellWidth, labelWidth + kCellMargins);
  if (client.Width() > 0) width = std::min(width, client.Width());
  list.SetIconSpacing(width, -1);
}

void KcQueryListCtrl::ShowIcons(bool icons) {
  ModifyStyle(LVS_TYPEMASK, icons ? LVS_ICON : LVS_LIST);
  const HWND dialog = ::GetParent(GetSafeHwnd());
  ::SendDlgItemMessage(dialog, IDC_DATA_LINK_ICON_VIEW, BM_SETSTATE, icons ? TRUE : FALSE, 0);
  ::SendDlgItemMessage(dialog, IDC_DATA_LINK_LIST_VIEW, BM_SETSTATE, icons ? FALSE : TRUE, 0);
}
