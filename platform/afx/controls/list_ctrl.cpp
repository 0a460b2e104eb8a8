/*
 * Drives a list-view window by turning method calls into LVM_ messages. Calls go through Send to
 * the window handle held by the base class, so the window has to exist first, and the rows live in
 * the control rather than in this object. The convenience forms fill an LVITEM and pass it to the
 * general InsertItem, GetItem or SetItem.
 */
#include "platform/afx/controls/list_ctrl.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

LRESULT Send(const CWnd* pWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendMessageA(pWnd->m_hWnd, message, wParam, lParam);
}

}  // namespace

CListCtrl::~CListCtrl() = default;

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, WC_LISTVIEW, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CListCtrl::GetItemCount() const { return static_cast<int>(Send(this, LVM_GETITEMCOUNT)); }

int CListCtrl::InsertItem(const LVITEM* pItem) {
  return static_cast<int>(Send(this, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}

// The mask tells the control which fields to read. iSubItem stays 0 from the initialiser, as an
// insertion requires.
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = nItem;
  item.pszText = const_cast<LPSTR>(lpszItem);
  item.iImage = nImage;
  return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem) {
  return static_cast<BOOL>(Send(this, LVM_DELETEITEM, static_cast<WPARAM>(nItem)));
}

BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(Send(this, LVM_DELETEALLITEMS)); }

BOOL CListCtrl::GetItem(LVITEM* pItem) const {
  return static_cast<BOOL>(Send(this, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}

BOOL CListCtrl::SetItem(const LVITEM* pItem) {
  return static_cast<BOOL>(Send(this, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // Grows the buffer until the text fits.
  for (int nSize = 256;; nSize *= 2) {
    CString text;
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = text.GetBuffer(nSize);
    item.cchTextMax = nSize;
    const int nLength =
        static_cast<int>(Send(this, LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
    text.ReleaseBuffer(nLength);
    // A reply that fills the buffer may have been cut, so it is read again at twice the size. With
    // 256, 254 characters are returned at once, while 255 lead to a second try with 512.
    if (nLength < nSize - 1) return text;
  }
}

// Gives 0 both when the row cannot be read and when its stored value is 0.
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  item.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&item);
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  return static_cast<UINT>(Send(this, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nMask)));
}

// The row travels in wParam and just state and stateMask are read, so no mask is set. An index of
// -1 changes every row.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM item{};
  item.state = nState;
  item.stateMask = nMask;
  return static_cast<BOOL>(Send(this, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  // The flags go in the low word. A start of -1 searches from the beginning, and the start row
  // itself is skipped.
  return static_cast<int>(Send(this, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}

UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(Send(this, LVM_GETSELECTEDCOUNT)); }
