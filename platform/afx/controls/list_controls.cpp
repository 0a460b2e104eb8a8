/*
 * Implements the header, list view and tree view classes, where nearly every method becomes one
 * message sent to the control's window through SendToControl. The longer overloads gather loose
 * arguments into an item structure, whose mask says which fields count, and pass it to the
 * overload that sends it. Items live in the control; the objects keep just the image list pointers
 * last set and wrappers for the header and label editor windows, which belong to the control.
 * Notifications that the parent passes back arrive in OnChildNotify.
 */
#include "platform/afx/controls/list_controls.h"

#include "platform/afx/controls/control_messages.h"

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

using korvane::afx::AddressOf;
using korvane::afx::CreateControlWindow;
using korvane::afx::SendToControl;

// The control's editor window, lent to a CEdit that does not own it.
CEdit* LendEdit(CEdit& edit, HWND hWnd) {
  // Each call points the same CEdit at the current editor, so a pointer returned earlier follows
  // along. With no editor the handle is cleared as well, and no stale window stays reachable.
  edit.m_hWnd = hWnd;
  return hWnd != nullptr ? &edit : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- CHeaderCtrl

CHeaderCtrl::~CHeaderCtrl() = default;

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControlWindow(this, WC_HEADER, dwStyle, rect, pParentWnd, nID);
}
int CHeaderCtrl::GetItemCount() const { return static_cast<int>(SendToControl(this, HDM_GETITEMCOUNT)); }
int CHeaderCtrl::InsertItem(int nPos, HDITEM* phdi) { return static_cast<int>(SendToControl(this, HDM_INSERTITEM, static_cast<WPARAM>(nPos), AddressOf(phdi))); }
BOOL CHeaderCtrl::DeleteItem(int nPos) { return static_cast<BOOL>(SendToControl(this, HDM_DELETEITEM, static_cast<WPARAM>(nPos))); }
BOOL CHeaderCtrl::GetItem(int nPos, HDITEM* pHeaderItem) const {
  return static_cast<BOOL>(SendToControl(this, HDM_GETITEM, static_cast<WPARAM>(nPos), AddressOf(pHeaderItem)));
}
BOOL CHeaderCtrl::SetItem(int nPos, HDITEM* pHeaderItem) {
  return static_cast<BOOL>(SendToControl(this, HDM_SETITEM, static_cast<WPARAM>(nPos), AddressOf(pHeaderItem)));
}
// Only calculates: the control fills in the position and size the header should take within the
// given rectangle, and the caller then moves the window.
BOOL CHeaderCtrl::Layout(HDLAYOUT* pHeaderLayout) { return static_cast<BOOL>(SendToControl(this, HDM_LAYOUT, 0, AddressOf(pHeaderLayout))); }
// Returns the index of the item hit, or -1; the structure's flags tell more about the place.
int CHeaderCtrl::HitTest(LPHDHITTESTINFO pHeaderHitTestInfo) {
  return static_cast<int>(SendToControl(this, HDM_HITTEST, 0, AddressOf(pHeaderHitTestInfo)));
}
BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const {
  return static_cast<BOOL>(SendToControl(this, HDM_GETITEMRECT, static_cast<WPARAM>(nIndex), AddressOf(lpRect)));
}
// An order is a place counted from the left as displayed, an index is the item's own number. They
// differ once columns have been rearranged.
int CHeaderCtrl::OrderToIndex(int nOrder) const { return static_cast<int>(SendToControl(this, HDM_ORDERTOINDEX, static_cast<WPARAM>(nOrder))); }
BOOL CHeaderCtrl::GetOrderArray(LPINT piArray, int iCount) {
  // A negative count means all items. piArray must then have room for as many ints as GetItemCount
  // returns.
  if (iCount < 0) iCount = GetItemCount();
  return static_cast<BOOL>(SendToControl(this, HDM_GETORDERARRAY, static_cast<WPARAM>(iCount), AddressOf(piArray)));
}
BOOL CHeaderCtrl::SetOrderArray(int iCount, LPINT piArray) {
  return static_cast<BOOL>(SendToControl(this, HDM_SETORDERARRAY, static_cast<WPARAM>(iCount), AddressOf(piArray)));
}
CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList) {
  // The control knows handles, not CImageList objects, so the pointer is kept here to give the
  // caller back the object set before. The header doesn't take ownership: the list must outlive
  // its use by the control. Null removes it.
  CImageList* pOld = m_pImageList;
  m_pImageList = pImageList;
  SendToControl(this, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr));
  return pOld;
}
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Owner drawing goes to the virtual DrawItem, whose base version draws nothing, and counts as
  // handled. Everything else takes the common notification path.
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
  }
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}

// ------------------------------------------------------------------ CListCtrl

CListCtrl::~CListCtrl() {
  // The header and the editor belong to the control's window, not to us.
  m_header.m_hWnd = nullptr;
  // Done in the destructor's body because the members are destroyed after it, and by then they
  // must no longer refer to these windows.
  m_edit.m_hWnd = nullptr;
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControlWindow(this, WC_LISTVIEW, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
  return static_cast<int>(SendToControl(this, LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN column{};
  // Heading and alignment are always sent. Width and subitem are added to the mask only when
  // given, since -1 stands for "not specified" and must not reach the control as a value.
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.pszText = const_cast<LPTSTR>(lpszColumnHeading);
  column.fmt = nFormat;
  if (nWidth != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  if (nSubItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &column);
}
BOOL CListCtrl::DeleteColumn(int nCol) { return static_cast<BOOL>(SendToControl(this, LVM_DELETECOLUMN, static_cast<WPARAM>(nCol))); }
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
  return static_cast<BOOL>(SendToControl(this, LVM_GETCOLUMN, static_cast<WPARAM>(nCol), AddressOf(pColumn)));
}
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
  return static_cast<BOOL>(SendToControl(this, LVM_SETCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}
int CListCtrl::GetColumnWidth(int nCol) const { return static_cast<int>(SendToControl(this, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol))); }
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  // Only the low 16 bits of cx are sent, so the special width -1 (LVSCW_AUTOSIZE) travels as
  // 0xFFFF.
  return static_cast<BOOL>(SendToControl(this, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
}
BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) {
  // A negative count stands for all columns, taken from the header; piArray must have room for
  // that many ints.
  if (iCount < 0) iCount = GetHeaderCtrl()->GetItemCount();
  return static_cast<BOOL>(SendToControl(this, LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(iCount), AddressOf(piArray)));
}
BOOL CListCtrl::SetColumnOrderArray(int iCount, LPINT piArray) {
  return static_cast<BOOL>(SendToControl(this, LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(iCount), AddressOf(piArray)));
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() {
  // The handle is asked for at every call, so the wrapper matches the window the list has now. The
  // result points to a member: callers must not delete it, nor use it after the list object is
  // gone.
  m_header.m_hWnd = reinterpret_cast<HWND>(SendToControl(this, LVM_GETHEADER));
  return m_header.m_hWnd != nullptr ? &m_header : nullptr;
}

int CListCtrl::GetItemCount() const { return static_cast<int>(SendToControl(this, LVM_GETITEMCOUNT)); }
int CListCtrl::InsertItem(const LVITEM* pItem) { return static_cast<int>(SendToControl(this, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
// The zeros for state, image and data are ignored by the control, because the mask names the text
// alone.
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
  LVITEM item{};
  // The mask decides which of the fields below are used, so a caller may pass zero or null for
  // those it leaves out.
  item.mask = nMask;
  item.iItem = nItem;
  // The cast only satisfies the structure's type, which also serves for reading; on insertion the
  // control doesn't write through it.
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.state = nState;
  item.stateMask = nStateMask;
  item.iImage = nImage;
  item.lParam = lParam;
  return InsertItem(&item);
}
BOOL CListCtrl::DeleteItem(int nItem) { return static_cast<BOOL>(SendToControl(this, LVM_DELETEITEM, static_cast<WPARAM>(nItem))); }
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendToControl(this, LVM_DELETEALLITEMS)); }
BOOL CListCtrl::GetItem(LVITEM* pItem) const { return static_cast<BOOL>(SendToControl(this, LVM_GETITEM, 0, AddressOf(pItem))); }
BOOL CListCtrl::SetItem(const LVITEM* pItem) { return static_cast<BOOL>(SendToControl(this, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
  LVITEM item{};
  item.mask = nMask;
  item.iItem = nItem;
  // Subitem 0 is the item itself; higher numbers address the further columns of the row.
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.iImage = nImage;
  item.state = nState;
  item.stateMask = nStateMask;
  item.lParam = lParam;
  return SetItem(&item);
}
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // The buffer doubles until the text fits.
  for (int size = 256;; size *= 2) {
    // A fresh zeroed buffer for each attempt, so nothing of a shorter, cut-off copy is left
    // behind.
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    const int length = GetItemText(nItem, nSubItem, buffer.data(), size);
    // A copy that fills the buffer may have been cut off. With 256 bytes, 254 characters are
    // accepted, but 255 lead to another try with 512. At 1 << 20 bytes the loop ends in any case
    // and returns what was copied, which bounds both memory and time for very long texts.
    if (length < size - 1 || size >= (1 << 20)) return CString(buffer.data(), length);
  }
}
// The item index travels in the message's first argument, so iItem isn't set. nLen counts the
// terminating null; the result is the number of characters copied without it.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
  LVITEM item{};
  item.iSubItem = nSubItem;
  item.pszText = lpszText;
  item.cchTextMax = nLen;
  return static_cast<int>(SendToControl(this, LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), AddressOf(&item)));
}
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  LVITEM item{};
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPTSTR>(lpszText);
  return static_cast<BOOL>(SendToControl(this, LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), AddressOf(&item)));
}
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  // The result isn't checked: if the call fails, the zeroed structure yields 0, which a caller
  // can't tell from stored data of 0.
  GetItem(&item);
  return static_cast<DWORD_PTR>(item.lParam);
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  // Only LVIF_PARAM is set, so the null text and the zeros leave the item's text, image and state
  // as they were.
  return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  return static_cast<UINT>(SendToControl(this, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nMask)));
}
// Only the bits in nMask change, to their values in nState. To clear a bit, name it in nMask and
// leave it out of nState.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM item{};
  item.state = nState;
  item.stateMask = nMask;
  return SetItemState(nItem, &item);
}
BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem) {
  return static_cast<BOOL>(SendToControl(this, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), AddressOf(pItem)));
}
// The state image number sits in bits 12 to 15: 1 is an empty box, 2 a checked one. So 0x2000
// gives 2 - 1 = 1, TRUE, and 0x1000 gives 0, FALSE. An item without a box has 0, and the unsigned
// subtraction wraps to a huge number, also FALSE.
BOOL CListCtrl::GetCheck(int nItem) const { return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
  // State image 2 becomes 0x2000 and 1 becomes 0x1000. The mask limits the change to these bits,
  // leaving selection and focus alone.
  return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2u : 1u), LVIS_STATEIMAGEMASK);
}
// For a list with LVS_OWNERDATA this sets the number of items shown; for others it merely reserves
// room ahead of many insertions.
BOOL CListCtrl::SetItemCount(int nItems) { return static_cast<BOOL>(SendToControl(this, LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems))); }

// The search begins after nItem, which is itself left out, so -1 starts from the first item.
// Returns -1 when nothing matches.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  return static_cast<int>(SendToControl(this, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}
// A position is the selected item's index plus one, so that null ends the walk.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  // With nothing selected GetNextItem gives -1, and -1 + 1 makes the null position.
  const int nItem = GetNextItem(-1, LVNI_SELECTED);
  return reinterpret_cast<POSITION>(static_cast<intptr_t>(nItem + 1));
}
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  // With items 3 and 7 selected, the walk starts at position 4: this returns 3 and sets pos to 8,
  // then returns 7 and sets pos to null. Callers must test pos before each call, since a null one
  // gives item -1 and starts the walk again.
  const int nItem = static_cast<int>(reinterpret_cast<intptr_t>(pos)) - 1;
  pos = reinterpret_cast<POSITION>(static_cast<intptr_t>(GetNextItem(nItem, LVNI_SELECTED) + 1));
  return nItem;
}
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendToControl(this, LVM_GETSELECTEDCOUNT)); }
int CListCtrl::GetSelectionMark() { return static_cast<int>(SendToControl(this, LVM_GETSELECTIONMARK)); }
int CListCtrl::SetSelectionMark(int iIndex) { return static_cast<int>(SendToControl(this, LVM_SETSELECTIONMARK, 0, iIndex)); }
// Like GetNextItem, starts after nStart, so -1 searches from the beginning.
int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
  return static_cast<int>(SendToControl(this, LVM_FINDITEM, static_cast<WPARAM>(nStart), AddressOf(pFindInfo)));
}
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const { return static_cast<int>(SendToControl(this, LVM_HITTEST, 0, AddressOf(pHitTestInfo))); }
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  // Only the point is input; the control fills in flags and item. Coordinates are relative to the
  // list's client area.
  LVHITTESTINFO info{pt, 0, 0, 0};
  const int nItem = HitTest(&info);
  if (pFlags != nullptr) *pFlags = info.flags;
  return nItem;
}
// Unlike HitTest, this also finds the column, which is returned in the structure's iSubItem.
int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo) { return static_cast<int>(SendToControl(this, LVM_SUBITEMHITTEST, 0, AddressOf(pInfo))); }
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  // The rectangle is also an input: the control reads from left which part is wanted (bounds,
  // icon, label) before it overwrites it. lpRect must therefore not be null.
  lpRect->left = static_cast<LONG>(nCode);
  return static_cast<BOOL>(SendToControl(this, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), AddressOf(lpRect)));
}
CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint) {
  POINT corner{0, 0};
  const auto hList = reinterpret_cast<HIMAGELIST>(
      SendToControl(this, LVM_CREATEDRAGIMAGE, static_cast<WPARAM>(nItem), AddressOf(&corner)));
  // Checked before anything is written or allocated, so on failure lpPoint keeps its value and
  // there is nothing to release.
  if (hList == nullptr) return nullptr;
  if (lpPoint != nullptr) *lpPoint = corner;
  // The control has made a new image list for this call, and the caller receives it in a heap
  // object that it must delete.
  auto* pList = new CImageList;
  pList->m_hImageList = hList;
  return pList;
}
BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) {
  // The request travels in the result's own fields: left holds the wanted area and top the subitem
  // number. A local rectangle is used so that ref stays untouched if the call fails.
  RECT rect{nArea, iSubItem, 0, 0};
  const BOOL bDone = static_cast<BOOL>(SendToControl(this, LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), AddressOf(&rect)));
  if (bDone) ref = rect;
  return bDone;
}
BOOL CListCtrl::GetItemPosition(int nItem, LPPOINT lpPoint) const {
  return static_cast<BOOL>(SendToControl(this, LVM_GETITEMPOSITION, static_cast<WPARAM>(nItem), AddressOf(lpPoint)));
}
BOOL CListCtrl::SetItemPosition(int nItem, POINT pt) {
  // Both coordinates are cut to 16 bits by the packing, so positions outside the range of a short
  // can't be set this way.
  return static_cast<BOOL>(SendToControl(this, LVM_SETITEMPOSITION, static_cast<WPARAM>(nItem), MAKELPARAM(pt.x, pt.y)));
}
int CListCtrl::GetStringWidth(LPCTSTR lpsz) const {
  return static_cast<int>(SendToControl(this, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(lpsz)));
}
CSize CListCtrl::SetIconSpacing(int cx, int cy) {
  const DWORD before = static_cast<DWORD>(SendToControl(this, LVM_SETICONSPACING, 0, MAKELPARAM(cx, cy)));
  // The spacing in force before comes packed in one value: 0x004B0050 is 80 wide and 75 high.
  return CSize(LOWORD(before), HIWORD(before));
}

// pfnCompare receives the data values (lParam) of two items, not their indices, so each item needs
// data that identifies it. dwData is passed on as the third argument.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
  return static_cast<BOOL>(SendToControl(this, LVM_SORTITEMS, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}
// Here pfnCompare receives the current indices of two items, so it can compare their texts without
// any item data.
BOOL CListCtrl::SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
  return static_cast<BOOL>(SendToControl(this, LVM_SORTITEMSEX, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}
// With bPartialOK an item that is already partly visible causes no scrolling.
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
  return static_cast<BOOL>(SendToControl(this, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
}
// The size is an amount to scroll by, not a target position; negative values go back.
BOOL CListCtrl::Scroll(CSize size) { return static_cast<BOOL>(SendToControl(this, LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy)); }
int CListCtrl::GetTopIndex() const { return static_cast<int>(SendToControl(this, LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(SendToControl(this, LVM_GETCOUNTPERPAGE)); }
BOOL CListCtrl::Arrange(UINT nCode) { return static_cast<BOOL>(SendToControl(this, LVM_ARRANGE, nCode)); }
BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
  return static_cast<BOOL>(SendToControl(this, LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast));
}
BOOL CListCtrl::Update(int nItem) { return static_cast<BOOL>(SendToControl(this, LVM_UPDATE, static_cast<WPARAM>(nItem))); }
DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendToControl(this, LVM_GETEXTENDEDLISTVIEWSTYLE)); }
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  // The zero mask makes dwNewStyle replace the whole set. To add one style, combine it with
  // GetExtendedStyle() first, or the others are switched off.
  return static_cast<DWORD>(SendToControl(this, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}
DWORD CListCtrl::GetView() const { return static_cast<DWORD>(SendToControl(this, LVM_GETVIEW)); }
int CListCtrl::SetView(int iView) { return static_cast<int>(SendToControl(this, LVM_SETVIEW, static_cast<WPARAM>(iView))); }
COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(SendToControl(this, LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetBkColor(COLORREF cr) { return static_cast<BOOL>(SendToControl(this, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr))); }
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(SendToControl(this, LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF cr) { return static_cast<BOOL>(SendToControl(this, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr))); }
COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(SendToControl(this, LVM_GETTEXTBKCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(SendToControl(this, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr))); }
UINT CListCtrl::GetCallbackMask() const { return static_cast<UINT>(SendToControl(this, LVM_GETCALLBACKMASK)); }
BOOL CListCtrl::SetCallbackMask(UINT nMask) { return static_cast<BOOL>(SendToControl(this, LVM_SETCALLBACKMASK, nMask)); }
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  // The type is used as an array index below, so an unknown one is turned away before it can reach
  // past the array; neither the array nor the control changes.
  if (nImageListType < LVSIL_NORMAL || nImageListType > LVSIL_STATE) return nullptr;
  CImageList* pOld = m_pImageLists[nImageListType];
  // The object is remembered here because GetImageList answers from this array, without asking the
  // control. A list set by sending the message directly would not show up there.
  m_pImageLists[nImageListType] = pImageList;
  SendToControl(this, LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
       reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr));
  return pOld;
}
// Null means either an unknown type or that no list was set for it.
CImageList* CListCtrl::GetImageList(int nImageListType) const {
  return nImageListType >= LVSIL_NORMAL && nImageListType <= LVSIL_STATE ? m_pImageLists[nImageListType] : nullptr;
}
// Returns null if editing doesn't begin. The CEdit is lent: its window goes away when editing
// ends, so it must not be kept or deleted.
CEdit* CListCtrl::EditLabel(int nItem) {
  return LendEdit(m_edit, reinterpret_cast<HWND>(SendToControl(this, LVM_EDITLABEL, static_cast<WPARAM>(nItem))));
}
CEdit* CListCtrl::GetEditControl() const {
  return LendEdit(m_edit, reinterpret_cast<HWND>(SendToControl(this, LVM_GETEDITCONTROL)));
}
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // As in the header, owner drawing is handled by DrawItem and pResult is left unwritten; derived
  // classes override DrawItem to paint a row.
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
  }
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}

// ------------------------------------------------------------------ CTreeCtrl

CTreeCtrl::~CTreeCtrl() { m_edit.m_hWnd = nullptr; }

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControlWindow(this, WC_TREEVIEW, dwStyle, rect, pParentWnd, nID);
}
// Returns the new item's handle, or null on failure. Handles, unlike list indices, stay the same
// when other items come or go.
HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
  return reinterpret_cast<HTREEITEM>(SendToControl(this, TVM_INSERTITEM, 0, AddressOf(lpInsertStruct)));
}
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  // Without image bits in the mask the control ignores the zeros passed as image numbers.
  return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
  // An item has two images, one for its normal state and one while selected; both mask bits are
  // needed, or the control would use its default for the other.
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                    hInsertAfter);
}
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  TVINSERTSTRUCT insert{};
  // Where the item goes is given beside the item itself: hInsertAfter is a sibling under hParent
  // or one of the special TVI_ places.
  insert.hParent = hParent;
  insert.hInsertAfter = hInsertAfter;
  insert.item.mask = nMask;
  insert.item.pszText = const_cast<LPTSTR>(lpszItem);
  insert.item.iImage = nImage;
  insert.item.iSelectedImage = nSelectedImage;
  insert.item.state = nState;
  insert.item.stateMask = nStateMask;
  insert.item.lParam = lParam;
  return InsertItem(&insert);
}
BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) { return static_cast<BOOL>(SendToControl(this, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem))); }
// TVI_ROOT stands above all top-level items, so deleting it empties the tree.
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
  return static_cast<BOOL>(SendToControl(this, TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem)));
}
BOOL CTreeCtrl::GetItem(TVITEM* pItem) const { return static_cast<BOOL>(SendToControl(this, TVM_GETITEM, 0, AddressOf(pItem))); }
BOOL CTreeCtrl::SetItem(TVITEM* pItem) { return static_cast<BOOL>(SendToControl(this, TVM_SETITEM, 0, AddressOf(pItem))); }
BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
  TVITEM item{};
  item.hItem = hItem;
  // As in the list view, fields not named in the mask keep their present values, which lets the
  // small setters below pass zeros.
  item.mask = nMask;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.iImage = nImage;
  item.iSelectedImage = nSelectedImage;
  item.state = nState;
  item.stateMask = nStateMask;
  item.lParam = lParam;
  return SetItem(&item);
}
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  for (int size = 256;; size *= 2) {
    // Zeroed so that strlen below finds an end even if the control writes no text.
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    TVITEM item{};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = buffer.data();
    item.cchTextMax = size;
    // An item that can't be read gives an empty string at once, without trying larger buffers.
    if (!GetItem(&item)) return CString();
    // TVM_GETITEM reports success, not a length, so the text is measured here. The test that
    // follows is the list view's: a full buffer may hold a cut-off text and is tried again at
    // twice the size.
    const int length = static_cast<int>(strlen(buffer.data()));
    if (length < size - 1 || size >= (1 << 20)) return CString(buffer.data(), length);
  }
}
BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) { return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0); }
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEM item{};
  item.mask = TVIF_PARAM;
  item.hItem = hItem;
  // On failure the zeroed structure makes the result 0, the same as for an item whose data is 0.
  GetItem(&item);
  return static_cast<DWORD_PTR>(item.lParam);
}
BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
  return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
}
UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
  // The item travels in the first argument and the mask in the second, while messages such as
  // TVM_EXPAND take the item in the second.
  return static_cast<UINT>(SendToControl(this, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), static_cast<LPARAM>(nStateMask)));
}
// Bits outside nStateMask are left as they are, which SetCheck relies on to keep selection and
// expansion.
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
  return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
}
BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  TVITEM item{};
  item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = hItem;
  const BOOL bDone = GetItem(&item);
  // Both outputs are written even if the call fails, then with 0. Since 0 is also a valid image
  // number, check the result.
  nImage = item.iImage;
  nSelectedImage = item.iSelectedImage;
  return bDone;
}
BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
  return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
}
// Bits 12 to 15 hold the state image: 0x2000 >> 12 is 2, the checked box. Both 1 (empty box) and 0
// (no box) give FALSE.
BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const { return (GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) == 2; }
BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
  return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2u : 1u), TVIS_STATEIMAGEMASK);
}
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  TVITEM item{};
  item.mask = TVIF_CHILDREN;
  item.hItem = hItem;
  // cChildren is a flag kept with the item, not a count of its children. An item that can't be
  // read counts as having none.
  return GetItem(&item) && item.cChildren != 0;
}
// The rectangle carries the request in: the item's handle is written over its first bytes, and the
// control replaces it with the result. lpRect must not be null. On failure, for instance when the
// item isn't visible, it doesn't hold a usable rectangle.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
  *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
  return static_cast<BOOL>(SendToControl(this, TVM_GETITEMRECT, static_cast<WPARAM>(bTextOnly), AddressOf(lpRect)));
}
// All the walking methods below come through here with a TVGN_ code; null means there is no such
// item. For the root, selection, drop target and first visible item the start item doesn't matter,
// so they pass null.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
  return reinterpret_cast<HTREEITEM>(SendToControl(this, TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
}
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
HTREEITEM CTreeCtrl::GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
// Visible here means not hidden under a collapsed parent; the item may still lie outside the
// window.
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
// nCode decides what selecting means: TVGN_CARET moves the selection, TVGN_DROPHILITE only
// highlights a drop target, and TVGN_FIRSTVISIBLE scrolls the item to the top. Null with the first
// two clears the selection or highlight.
BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) {
  return static_cast<BOOL>(SendToControl(this, TVM_SELECTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
}
BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(SendToControl(this, TVM_GETCOUNT)); }
UINT CTreeCtrl::GetVisibleCount() const { return static_cast<UINT>(SendToControl(this, TVM_GETVISIBLECOUNT)); }
UINT CTreeCtrl::GetIndent() const { return static_cast<UINT>(SendToControl(this, TVM_GETINDENT)); }
void CTreeCtrl::SetIndent(UINT nIndent) { SendToControl(this, TVM_SETINDENT, nIndent); }
SHORT CTreeCtrl::GetItemHeight() const { return static_cast<SHORT>(SendToControl(this, TVM_GETITEMHEIGHT)); }
// Returns the height before. The cast keeps the sign, so -1, which asks for the default height,
// arrives as -1.
SHORT CTreeCtrl::SetItemHeight(SHORT cyHeight) { return static_cast<SHORT>(SendToControl(this, TVM_SETITEMHEIGHT, static_cast<WPARAM>(cyHeight))); }
COLORREF CTreeCtrl::SetBkColor(COLORREF clr) { return static_cast<COLORREF>(SendToControl(this, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(clr))); }
COLORREF CTreeCtrl::SetTextColor(COLORREF clr) { return static_cast<COLORREF>(SendToControl(this, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(clr))); }
CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  // The valid types are 0 and 2, not a run as in the list view, so they are tested one by one; 1
  // is refused. The type is then the index into the array.
  if (nImageListType != TVSIL_NORMAL && nImageListType != TVSIL_STATE) return nullptr;
  CImageList* pOld = m_pImageLists[nImageListType];
  m_pImageLists[nImageListType] = pImageList;
  SendToControl(this, TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
       reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr));
  return pOld;
}
CImageList* CTreeCtrl::GetImageList(UINT nImageListType) const {
  return nImageListType == TVSIL_NORMAL || nImageListType == TVSIL_STATE ? m_pImageLists[nImageListType] : nullptr;
}
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  // The flags are copied out after the call, as the control sets them together with the item,
  // which is null if the point hits none.
  TVHITTESTINFO info{pt, 0, nullptr};
  HTREEITEM hItem = HitTest(&info);
  if (pFlags != nullptr) *pFlags = info.flags;
  return hItem;
}
HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const {
  return reinterpret_cast<HTREEITEM>(SendToControl(this, TVM_HITTEST, 0, AddressOf(pHitTestInfo)));
}
BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) { return static_cast<BOOL>(SendToControl(this, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem))); }
// Sorts by text only the direct children of hItem; deeper levels need a call of their own.
BOOL CTreeCtrl::SortChildren(HTREEITEM hItem) { return static_cast<BOOL>(SendToControl(this, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(hItem))); }
// The structure names the parent, the compare function and a value passed on to it; the function
// receives the data values of two items.
BOOL CTreeCtrl::SortChildrenCB(LPTVSORTCB pSort) { return static_cast<BOOL>(SendToControl(this, TVM_SORTCHILDRENCB, 0, AddressOf(pSort))); }
// fAfter puts the mark below the item instead of above it; a null item removes the mark.
BOOL CTreeCtrl::SetInsertMark(HTREEITEM hItem, BOOL fAfter) {
  return static_cast<BOOL>(SendToControl(this, TVM_SETINSERTMARK, static_cast<WPARAM>(fAfter), reinterpret_cast<LPARAM>(hItem)));
}
// Shares m_edit with GetEditControl, so both return the same object, or null when no label is
// being edited.
CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem) {
  return LendEdit(m_edit, reinterpret_cast<HWND>(SendToControl(this, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(hItem))));
}
CEdit* CTreeCtrl::GetEditControl() const { return LendEdit(m_edit, reinterpret_cast<HWND>(SendToControl(this, TVM_GETEDITCONTROL))); }
// TRUE throws the typed text away, FALSE ends editing and keeps it.
BOOL CTreeCtrl::EndEditLabelNow(BOOL fCancelWithoutSave) {
  return static_cast<BOOL>(SendToControl(this, TVM_ENDEDITLABELNOW, static_cast<WPARAM>(fCancelWithoutSave)));
}
BOOL CTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}
