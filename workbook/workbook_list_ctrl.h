// KcWorkbookListCtrl: a list-view control with the operations of a list box,
// for the studio's dialogs that list workbook items, data sources or tables
// with an icon each.
#pragma once

#include "platform/afx/controls/list_controls.h"
#include "platform/afx/controls/standard_controls.h"

class KcWorkbookListCtrl : public CListCtrl {
 public:
  KcWorkbookListCtrl() = default;
  ~KcWorkbookListCtrl() override = default;

  // Selected and focused, cut and drop-highlight cleared; 0 for a negative
  // index, else 1.
  int SelectItem(int nIndex);
  int SetCurSel(int nIndex) { return SelectItem(nIndex); }
  // The first selected item, or -1.
  int GetCurSel() const;
  int GetCount() const { return GetItemCount(); }
  int GetSelCount() const { return static_cast<int>(GetSelectedCount()); }
  // The selected items whose data is not -1, in index order, at most nMax.
  int GetSelItems(int nMax, int* pItems) const;
  void ResetContent() { DeleteAllItems(); }
  // The first item whose text equals the text, case-sensitively; -1.
  int FindString(const CString& strText) const;
  int AddString(int nIndex, LPCTSTR lpszText, int nImage);
  int AppendString(LPCTSTR lpszText, int nImage) { return AddString(GetCount(), lpszText, nImage); }
  // -1 when the item cannot be read.
  int GetImage(int nIndex) const;
  // Empty when the item cannot be read.
  CString GetText(int nIndex) const;

  // A modal state disables the control's window; leaving it enables it.
  void BeginModalState() { EnableWindow(FALSE); }
  void EndModalState() { EnableWindow(TRUE); }

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  // Losing the focus gets no default processing at all.
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()
};

// Lets a list box scroll sideways over its widest text, measured on the list
// box's window context; 0 for an empty list box or without a context, else 1.
int SetLBHScroll(CListBox& listBox);
// Widens a combo box's drop-down list to its widest entry followed by
// "WWWW", measured in the studio's dialog face at 8 points; without a
// context nothing changes.
void SetComboBoxDroppedWidth(CComboBox& comboBox);
