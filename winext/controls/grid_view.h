// The studio's read-only text grid: a grid view (KcGridView, a document
// view) and a grid window (KcGridWnd, a plain child window) over one grid
// core (KcGridCore) that keeps the layout and paints it.
//
// Cells are not stored: a cell source (KiGridCellSource) answers the text of
// a cell when it is painted, so a grid of a million rows costs only what
// its visible cells cost. Row 0 is the header row (shaded), rows 1 to
// GetRowCount() the data; column 0 is the row-header column, hidden (width
// 0) unless a width is given, columns 1 to GetColCount() the data. The top
// row and the left column say which data row and column are painted first
// below and right of the header; only the rows and columns that fit are
// painted (GetPaintedCellCount counts them).
//
// Keys move the current cell and keep it in view: arrows, Page Up, Page
// Down, Home, End, Ctrl+Home (first row) and Ctrl+End (last row). The view
// runs its scroll bars in rows and columns (its own, or those of the
// splitter scroll window it lives in). LockUpdate suspends painting while
// a caller fills or clears the grid. The view prints its rows page by page
// with the header row on every page.
#pragma once

#include <vector>

#include "platform/afx/docview/view.h"
#include "platform/afx/message_map.h"
#include "platform/afx/wnd.h"

class CFont;
class CScrollBar;

class KiGridCellSource {
 public:
  virtual ~KiGridCellSource() = default;
  // The text of the cell (row 0 the header; column 1 the first data column).
  virtual CString GetCellText(long nRow, int nCol) = 0;
  // Whether the row is hidden (height 0); no row is by default.
  virtual bool IsRowHidden(long) { return false; }
};

class KcGridCore {
 public:
  KcGridCore();

  void SetCellSource(KiGridCellSource* pSource) { m_pSource = pSource; }
  KiGridCellSource* GetCellSource() const { return m_pSource; }

  // Data rows and columns (the header row and row-header column aside).
  // New columns take the default width; the top row and left column and
  // the current cell stay inside.
  void SetRowCount(long nRows);
  void SetColCount(int nCols);
  long GetRowCount() const { return m_nRows; }
  int GetColCount() const { return m_nCols; }

  void SetDefaultColWidth(int nWidth);
  int GetDefaultColWidth() const { return m_nDefaultColWidth; }
  // Column 0 is the row-header column.
  void SetColWidth(int nCol, int nWidth);
  int GetColWidth(int nCol) const;
  // Row 0 is the header row; every data row has one height.
  void SetRowHeight(long nRow, int nHeight);
  int GetRowHeight(long nRow) const { return nRow == 0 ? m_nHeaderHeight : m_nRowHeight; }

  // The first data row and column shown; clamped to 1..count (1 when empty).
  void SetTopRow(long nRow);
  void SetLeftCol(int nCol);
  long GetTopRow() const { return m_nTopRow; }
  int GetLeftCol() const { return m_nLeftCol; }

  void SetCurrentCell(long nRow, int nCol);
  long GetCurrentRow() const { return m_nCurRow; }
  int GetCurrentCol() const { return m_nCurCol; }

  // Whole data rows that fit below the header in a client of that height
  // (at least 1 when any height is left).
  long GetFullRowsInView(int nClientHeight) const;
  // Rows that show at least in part.
  long GetRowsInView(int nClientHeight) const;
  // The last data column that shows at least in part from the left column on.
  int GetLastVisibleCol(int nClientWidth) const;

  // Moves the top row (and left column) so the current cell shows whole.
  void ScrollToCurrent(int nClientWidth, int nClientHeight);
  // A key (VK_ code) with Ctrl down or not: moves the current cell; true
  // when the key is one of the grid's.
  bool HandleKey(UINT nChar, bool bCtrl, int nClientWidth, int nClientHeight);

  // Paints the header row and the rows from the top row on that fit into
  // the rectangle, from the left column on. Counts the cells painted.
  void Paint(CDC* pDC, const CRect& rect, CFont* pFont);
  // Paints data rows first..last (inclusive) under a header at the
  // rectangle's top, from column 1 on (printing).
  void PaintRows(CDC* pDC, const CRect& rect, CFont* pFont, long nFirst, long nLast, int nRowHeight);
  long GetPaintedCellCount() const { return m_nPainted; }

  void SetHeaderColor(COLORREF color) { m_headerColor = color; }
  static constexpr int kDefaultRowHeight = 18;

 private:
  void PaintCell(CDC* pDC, const CRect& cell, long nRow, int nCol, bool bHeader);

  KiGridCellSource* m_pSource = nullptr;
  long m_nRows = 0;
  int m_nCols = 0;
  int m_nDefaultColWidth = 100;
  std::vector<int> m_colWidths{0};
  int m_nHeaderHeight = kDefaultRowHeight;
  int m_nRowHeight = kDefaultRowHeight;
  long m_nTopRow = 1;
  int m_nLeftCol = 1;
  long m_nCurRow = 1;
  int m_nCurCol = 1;
  long m_nPainted = 0;
  COLORREF m_headerColor;
};

class KcGridView : public CView {
  DECLARE_DYNAMIC(KcGridView)
 public:
  KcGridCore& GetGrid() { return m_grid; }
  const KcGridCore& GetGrid() const { return m_grid; }

  // Suspends (true) or resumes painting; the previous state.
  bool LockUpdate(bool bLock = true);
  bool IsLockUpdate() const { return m_bLockUpdate; }
  // The font the cells are painted in (not owned; null: the default
  // user-interface font). Row heights follow it.
  void SetGridFont(CFont* pFont);

  // Rows and columns of one page, as the scroll bars count them.
  int GetRowsPerPage();
  int GetColumnsPerPage();
  int GetLastVisibleColumn();
  // Moves the top row (left column) by the delta, keeping a page in view;
  // false when no whole row (column) fits.
  bool ScrollRows(int nDelta);
  bool ScrollColumns(int nDelta);
  // The new position of the bar for a scroll code, minus the old one.
  int TrackScrollBar(UINT nCode, UINT nPos, CScrollBar* pBar);
  void UpdateScrollBars();

  // The bar of the nearest enclosing splitter scroll window, else the
  // class library's.
  CScrollBar* GetScrollBarCtrl(int nBar) const override;

  // Printing: rows per printed page follow the page's height.
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

 protected:
  KcGridView();
  void OnDraw(CDC* pDC) override;
  // After the top row or left column moved through the keys or the bars.
  virtual void OnTopLeftChanged() { UpdateScrollBars(); }
  int PrintRowHeight(CDC* pDC) const;

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnVScroll(UINT nCode, UINT nPos, CScrollBar* pBar);
  afx_msg void OnHScroll(UINT nCode, UINT nPos, CScrollBar* pBar);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

  KcGridCore m_grid;
  CFont* m_pFont = nullptr;
  bool m_bLockUpdate = false;
  int m_nRowsPerPage = -1;
  int m_nColumnsPerPage = -1;
  long m_nPrintRowsPerPage = 1;
};

// The same grid as a plain child window (no document).
class KcGridWnd : public CWnd {
  DECLARE_DYNAMIC(KcGridWnd)
 public:
  KcGridCore& GetGrid() { return m_grid; }
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
  bool LockUpdate(bool bLock = true);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

  KcGridCore m_grid;
  bool m_bLockUpdate = false;
};
