// The box windows of the tables view: KcQueryDiagramListBox, a framed,
// captioned drag list box of the designer's font and size, and
// KcQueryListBox, a table box whose items are its table's columns, kept in
// code-point order, each with its workbook column as item data.
#pragma once

#include "platform/afx/controls/drag_list_box.h"

class KcQDListBoxRectCmd;
class KcQueryDiagramObj;
class KcQueryListBoxInfo;
class KcQueryMainGridCtrl;
class KcQueryTablesView;
class KcWorkbookColumnList;

class KcQueryDiagramListBox : public CDragListBox {
  DECLARE_DYNAMIC(KcQueryDiagramListBox)
 public:
  // The window: client edge and modal frame, caption, vertical scroll bar
  // and thick frame, id 51585, a child of the parent.
  explicit KcQueryDiagramListBox(CWnd* pParent);
  ~KcQueryDiagramListBox() override;

  KcQueryTablesView* GetTablesView() const;
  KcQueryDiagramObj* GetDiagram() const;
  CFont* GetDesignerFont() const;
  // The width of "abcdefghijklmnopqrst" by nine text lines, in the
  // designer's font (which the window takes).
  CSize GetDefaultSize();
  // Before the first item greater (code points, case kept); its index.
  int InsertSorted(const CString& strText);
  // The tables view becomes the active pane; the box comes to the top with
  // the focus and its caret item (else the first) selected.
  void Activate();
  BOOL BeginDrag(CPoint point) override;

 protected:
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  // A box is never sized narrower than 20 pixels.
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
  DECLARE_MESSAGE_MAP()

  bool m_bInitialized = false;
  int m_nDragSource = -1;
};

class KcQueryListBox : public KcQueryDiagramListBox {
  DECLARE_DYNAMIC(KcQueryListBox)
 public:
  KcQueryListBox(KcQueryTablesView* pView, KcQueryListBoxInfo* pBox);
  // Clears the box's window pointer; a move in progress is dropped.
  ~KcQueryListBox() override;

  KcQueryListBoxInfo* GetBox() const { return m_pBox; }
  // Forgets the box (which is about to go) and clears its window pointer.
  void DetachBox();
  // Font, default size at (0, 0), caption (the alias, with the owner when
  // shown), the columns.
  void SetupColumns(bool bShowOwners);
  // The columns' names (delimited after a prefix), prefixed; a row-typed
  // column's parts follow under its text and a period.
  void FillColumns(const KcWorkbookColumnList* pColumns, const CString& strPrefix);
  // The window's rectangle in the tables view's logical units.
  CRect GetLogicalRect() const;
  KcQueryMainGridCtrl* GetDesignGrid() const;
  // Every line of the box placed again and repainted.
  void InvalidateLines();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // A column dragged: over another box's column (which is highlighted) or
  // a cell of the grid's columns it may be dropped; elsewhere the stop
  // cursor shows.
  UINT Dragging(CPoint point) override;
  // Dropped on another box's column: the two joined as one step; on the
  // grid's filter rows: the alias-qualified column added to the filter;
  // on its other rows: the column included at the column hit.
  void Dropped(int nSourceIndex, CPoint point) override;
  void CancelDrag(CPoint point) override;
  // No insert mark: a drag never reorders a box's columns.
  void DrawInsert(int) override {}
  // The move or resize that the caption or frame started has ended: one
  // "Move" or "Resize Item" step, recorded unless the box stayed put.
  void EndTracking();

 protected:
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg LRESULT OnExitSizeMove(WPARAM, LPARAM);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // The box's rectangle follows the window; its lines follow the box.
  void FollowWindow();
  // The other box under the screen point (in the tables view), or null.
  KcQueryListBox* TargetBoxAt(CPoint point) const;
  // Selects the target's item under the point (the highlight); false when
  // there is none. Another box's highlight is cleared.
  bool HighlightTarget(KcQueryListBox* pTarget, CPoint point);
  void ClearTarget();

  KcQueryListBoxInfo* m_pBox;
  KcQDListBoxRectCmd* m_pPendingRect = nullptr;
  KcQueryListBox* m_pTarget = nullptr;
};
