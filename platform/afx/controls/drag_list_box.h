// CDragListBox: a list box whose items the user drags to another place
// (platform/user/drag_list.h). The parent passes the drag's notifications
// back to the list box object (CWnd::OnWndMsg), which calls BeginDrag,
// Dragging, Dropped or CancelDrag with the point in screen coordinates.
// By default a drag moves the item: the insert mark follows the mouse, and
// the drop puts the dragged item (its text and data) before the item under
// the point.
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/user/drag_list.h"

class CDragListBox : public CListBox {
  DECLARE_DYNAMIC(CDragListBox)
 public:
  CDragListBox();
  ~CDragListBox() override;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

  // The item at the screen point, or -1; with bAutoScroll a point above or
  // below the list scrolls it.
  int ItemFromPt(CPoint pt, BOOL bAutoScroll = TRUE) const;

  // TRUE starts the drag: the insert mark goes before the item under the point.
  virtual BOOL BeginDrag(CPoint pt);
  virtual void CancelDrag(CPoint pt);
  // The mark follows the point; the cursor to show (DL_MOVECURSOR over an
  // item, DL_STOPCURSOR elsewhere).
  virtual UINT Dragging(CPoint pt);
  // Moves the item nSrcIndex before the item under the point.
  virtual void Dropped(int nSrcIndex, CPoint pt);
  // The insert mark before the item (-1: none), drawn in the parent.
  virtual void DrawInsert(int nItem);

  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  void PreSubclassWindow() override;

  int m_nLast = -1;  // the item the insert mark stands before
};
