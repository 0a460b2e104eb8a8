/*
 * Turns a list box into one whose items can be reordered with the mouse. MakeDragList makes the
 * window report drags through a registered message, which comes back to OnChildNotify and is
 * handed on to BeginDrag, Dragging, Dropped or CancelDrag. These share m_nLast, the place of the
 * insert mark, which DrawInsert alone draws and moves.
 */
#include "platform/afx/controls/drag_list_box.h"

#include "platform/user/controls.h"
#include "platform/user/message_queue.h"

IMPLEMENT_DYNAMIC(CDragListBox, CListBox)

CDragListBox::CDragListBox() = default;

CDragListBox::~CDragListBox() = default;

BOOL CDragListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CListBox::Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
  return ::MakeDragList(m_hWnd);
}

void CDragListBox::PreSubclassWindow() {
  CListBox::PreSubclassWindow();
  ::MakeDragList(m_hWnd);
}

int CDragListBox::ItemFromPt(CPoint pt, BOOL bAutoScroll) const { return ::LBItemFromPt(m_hWnd, pt, bAutoScroll); }

BOOL CDragListBox::BeginDrag(CPoint pt) {
  // Forgets any mark of an earlier drag, so that DrawInsert doesn't skip the first one of this
  // drag.
  m_nLast = -1;
  DrawInsert(ItemFromPt(pt));
  return TRUE;
}

void CDragListBox::CancelDrag(CPoint) { DrawInsert(-1); }

UINT CDragListBox::Dragging(CPoint pt) {
  const int nIndex = ItemFromPt(pt);
  DrawInsert(nIndex);
  return nIndex == -1 ? DL_STOPCURSOR : DL_MOVECURSOR;
}

void CDragListBox::Dropped(int nSrcIndex, CPoint pt) {
  DrawInsert(-1);
  // No scrolling here: the list must stay still while the drop is worked out.
  int nDestIndex = ItemFromPt(pt, FALSE);
  if (nSrcIndex == -1 || nDestIndex == -1) return;
  // Before itself or before the next one: where it is already.
  if (nDestIndex == nSrcIndex || nDestIndex == nSrcIndex + 1) return;
  CString text;
  GetText(nSrcIndex, text);
  // Text and data are both read before DeleteString, which discards them.
  const DWORD_PTR data = GetItemData(nSrcIndex);
  DeleteString(static_cast<UINT>(nSrcIndex));
  // Deleting an earlier item moves the target up by one. With A B C D, dragging A (0) onto C (2)
  // gives 1, and the result is B A C D.
  if (nSrcIndex < nDestIndex) --nDestIndex;
  nDestIndex = InsertString(nDestIndex, text);
  SetItemData(nDestIndex, data);
  SetCurSel(nDestIndex);
}

void CDragListBox::DrawInsert(int nItem) {
  // Mouse moves within one item would otherwise redraw the same mark each time.
  if (m_nLast == nItem) return;
  ::DrawInsert(::GetParent(m_hWnd), m_hWnd, nItem);
  m_nLast = nItem;
}

BOOL CDragListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The number of a registered message is known only at run time, so it is compared here and can't
  // be a case label.
  static const UINT dragMessage = ::RegisterWindowMessageA(DRAGLISTMSGSTRING);
  if (message != dragMessage) return CListBox::OnChildNotify(message, wParam, lParam, pResult);
  const auto* info = reinterpret_cast<const DRAGLISTINFO*>(lParam);
  if (info == nullptr) return FALSE;
  const CPoint point = info->ptCursor;
  LRESULT result = 0;
  switch (info->uNotification) {
    case DL_BEGINDRAG: result = BeginDrag(point); break;
    case DL_DRAGGING: result = static_cast<LRESULT>(Dragging(point)); break;
    // The dragged item is taken to be the current selection, as the notification's cursor point
    // tells only the target.
    case DL_DROPPED: Dropped(GetCurSel(), point); break;
    case DL_CANCELDRAG: CancelDrag(point); break;
    default: return FALSE;
  }
  if (pResult != nullptr) *pResult = result;
  return TRUE;
}
