// The box windows of the tables view: KcQueryDiagramListBox, a framed,
// captioned drag list box of the designer's font and size, and
// KcQueryListBox, a table box whose items are its table's columns, kept in
// code-point order, each with its workbook column as item data.
#pragma once

#include "platform/afx/controls/drag_list_box.h"

class KcQDListBoxRectCmd;
class KcQueryParamDLP;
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
  // The cursor the last drag step showed: 206 (a column may be dropped),
  // 21233 (a text may be dropped into a grid cell), 1 (the stop cursor);
  // 0 before any.
  UINT GetShownCursor() const { return m_nShownCursor; }

 protected:
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  // A box is never sized narrower than 20 pixels.
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
  DECLARE_MESSAGE_MAP()

  // The cursor shown for the drag step (see GetShownCursor); the answer
  // the drag list box expects.
  UINT ShowDragCursor(UINT nId);
  UINT ShowStopCursor();
  // The box's context menu for a right click at a client point (the item
  // under it selected, the box activated) or on its frame at a screen point
  // (the box activated when nothing is selected).
  void TrackItemMenu(UINT nMenuId, CPoint point);
  void TrackFrameMenu(UINT nMenuId, CPoint screen);

  bool m_bInitialized = false;
  int m_nDragSource = -1;
  UINT m_nShownCursor = 0;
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
  // The item under the point selected, the box active, menu 220.
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint point);
  // The arrow, but on the sizing borders.
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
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

// The parameter box: the query's parameter names (each item's data its
// parameter), docked in the top right corner of the tables view at the size
// the diagram keeps. It is neither moved nor sized from its caption, top or
// right; its names are dragged into the grid's field row and filter rows.
class KcQueryParameterListBox : public KcQueryDiagramListBox {
  DECLARE_DYNAMIC(KcQueryParameterListBox)
 public:
  // Sized (the diagram's size, else the default one, which the diagram
  // then keeps), captioned 17225, filled, shown as the diagram asks.
  explicit KcQueryParameterListBox(KcQueryTablesView* pView);

  // The names in order (case kept); a name new since the last fill becomes
  // the top visible item.
  void Fill(const KcQueryParamDLP* pParameters);
  // The top right corner of the view at that size (kept in the diagram).
  void Dock(CSize size);
  // That place for the current size, in the view's client coordinates.
  CRect GetDockedRect() const;
  // The selected parameter's name, or empty.
  CString GetSelectedName() const;

  UINT Dragging(CPoint point) override;
  void Dropped(int nSourceIndex, CPoint point) override;
  void CancelDrag(CPoint point) override;
  void DrawInsert(int) override {}

 protected:
  afx_msg void OnMove(int x, int y);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // The grid cell a parameter may be dropped into (field row, or a filter
  // row at column 0); false elsewhere.
  bool DropCellAt(CPoint point, int& nRow, int& nCol) const;
  bool m_bDropCursorShown = false;
};

// Whether the non-client hit test is one from which the parameter box
// is neither moved nor sized (caption, top and right borders, top corners,
// bottom-right corner).
bool IsFixedParameterBoxHit(UINT nHitTest);
