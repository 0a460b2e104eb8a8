#include "workbook/workbook_list_ctrl.h"

#include "platform/user/input.h"

BEGIN_MESSAGE_MAP(KcWorkbookListCtrl, CListCtrl)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void KcWorkbookListCtrl::OnSetFocus(CWnd*) { Default(); }

void KcWorkbookListCtrl::OnKillFocus(CWnd*) {}

int KcWorkbookListCtrl::SelectItem(int nIndex) {
  if (nIndex < 0) return 0;
  SetFocus();
  SetItemState(nIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED);
  SetFocus();
  return 1;
}

int KcWorkbookListCtrl::GetCurSel() const { return GetNextItem(-1, LVNI_SELECTED); }

int KcWorkbookListCtrl::GetSelItems(int nMax, int* pItems) const {
  if (nMax <= 0 || pItems == nullptr) return 0;
  int nFound = 0;
  for (int nItem = GetNextItem(-1, LVNI_SELECTED); nItem >= 0 && nFound < nMax;
       nItem = GetNextItem(nItem, LVNI_SELECTED))
    if (static_cast<LPARAM>(GetItemData(nItem)) != -1) pItems[nFound++] = nItem;
  return nFound;
}

int KcWorkbookListCtrl::FindString(const CString& strText) const {
  const int nCount = GetCount();
  for (int nItem = 0; nItem < nCount; ++nItem)
    if (GetItemText(nItem, 0) == strText) return nItem;
  return -1;
}

int KcWorkbookListCtrl::AddString(int nIndex, LPCTSTR lpszText, int nImage) {
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = nIndex;
  item.iSubItem = 0;
  item.pszText = const_cast<LPSTR>(lpszText);
  item.iImage = nImage;
  return InsertItem(&item);
}

int KcWorkbookListCtrl::GetImage(int nIndex) const {
  LVITEM item{};
  item.mask = LVIF_IMAGE;
  item.iItem = nIndex;
  return GetItem(&item) ? item.iImage : -1;
}

CString KcWorkbookListCtrl::GetText(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return CString();
  return GetItemText(nIndex, 0);
}
