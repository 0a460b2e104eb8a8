/*
 * Gives a list view list-box style calls for selecting, searching and adding items, and sizes list
 * boxes and combo boxes to their widest text. The control keeps no state of its own; each call
 * asks the window. The two sizing functions borrow a device context, measure each entry and hand
 * the context back before they set the width.
 */
#include "workbook/workbook_list_ctrl.h"

#include <algorithm>

#include "platform/afx/app/app_services.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"
#include "platform/user/input.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook_module.h"

BEGIN_MESSAGE_MAP(KcWorkbookListCtrl, CListCtrl)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void KcWorkbookListCtrl::OnSetFocus(CWnd*) { Default(); }

// The message stops here, so the list view's own handling of a lost focus does not run.
void KcWorkbookListCtrl::OnKillFocus(CWnd*) {}

int KcWorkbookListCtrl::SelectItem(int nIndex) {
  if (nIndex < 0) return 0;
  SetFocus();
  // The mask names four states but the value only two, which is what clears the cut and
  // drop-highlight bits. Other selected items are not touched.
  SetItemState(nIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED);
  SetFocus();
  return 1;
}

int KcWorkbookListCtrl::GetCurSel() const { return GetNextItem(-1, LVNI_SELECTED); }

int KcWorkbookListCtrl::GetSelItems(int nMax, int* pItems) const {
  if (nMax <= 0 || pItems == nullptr) return 0;
  int nFound = 0;
  // Items whose data is -1 are passed over without using up room. With nMax 2 and items 1, 4, 6
  // and 9 selected, item 1 holding -1, the result is 4 and 6 and the count 2.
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
  // The result is the index the control really used, which can differ from nIndex if the control
  // sorts, or -1 on failure.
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

int SetLBHScroll(CListBox& listBox) {
  const int nCount = listBox.GetCount();
  if (nCount <= 0) return 0;
  CDC* pDC = listBox.GetDC();
  if (pDC == nullptr) return 0;
  int nWidest = 0;
  CString strItem;
  for (int nItem = 0; nItem < nCount; ++nItem) {
    listBox.GetText(nItem, strItem);
    nWidest = std::max(nWidest, static_cast<int>(pDC->GetTextExtent(strItem).cx));
  }
  listBox.ReleaseDC(pDC);
  listBox.SetHorizontalExtent(nWidest);
  return 1;
}

void SetComboBoxDroppedWidth(CComboBox& comboBox) {
  CWaitCursor wait;
  CDC* pDC = comboBox.GetDC();
  if (pDC == nullptr) return;
  CString strFace;
  KcWorkbookLib::LoadString(IDS_WB_LIST_FONT_FACE, strFace);
  // Eight points: the dialog face's smallest size, the size the studio's
  // dialogs show their lists in.
  CFont font;
  // CreatePointFont counts in tenths of a point, so 80 is 8 points.
  font.CreatePointFont(80, strFace, pDC);
  CFont* pOldFont = pDC->SelectObject(&font);
  int nWidest = 0;
  CString strItem;
  const int nCount = comboBox.GetCount();
  for (int nItem = 0; nItem < nCount; ++nItem) {
    comboBox.GetLBText(nItem, strItem);
    nWidest = std::max(nWidest, static_cast<int>(pDC->GetTextExtent(strItem + "WWWW").cx));
  }
  // The old font goes back before the context is released and before the local font is destroyed,
  // since GDI must not delete a font that is still selected.
  pDC->SelectObject(pOldFont);
  comboBox.ReleaseDC(pDC);
  comboBox.SetDroppedWidth(static_cast<UINT>(nWidest));
}
