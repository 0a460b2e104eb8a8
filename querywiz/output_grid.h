// The output page's grid: one grid column per output column and four rows,
// the field, its output name (typed in place), its sort direction and its
// sort key (picked from drop-down lists). It reads and writes the page's
// columns and sort order directly.
#pragma once

#include "winext/controls/grid_ctrl.h"

class KcQueryWizardStep9Ppg;

class KcQWOutputGridCtrl : public KcGridCtrl {
 public:
  enum KeRow : int { FieldRow = 0, NameRow = 1, SortRow = 2, KeyRow = 3 };

  explicit KcQWOutputGridCtrl(KcQueryWizardStep9Ppg* page) : m_page(page) {}

  // Rebuilds the columns and rows from the page's columns; false when the
  // grid cannot be prepared.
  bool Rebuild();
  // The page's column changes with the text; always true.
  bool OnCellValueChange(int row, int col, const CString& text);
  bool IsCellEditable(int row, int col);
  // Typing starts an edit only on the name row.
  bool IsTextCell(int row, int /*col*/) const { return row == NameRow; }
  int GetActiveColumn() const { return m_nActiveCol; }
  // Row 3 of every column shows its sort key + 1, or nothing.
  void RefreshKeys();

  // The column that a header press selected whole, or -1.
  int GetHighlightedColumn() const { return m_highlighted; }
  int GetColumnWidthUsed() const { return m_columnWidth; }
  // Swaps the grid columns `from` and `to` (widths and texts); the
  // highlighted and the current column follow the moved one.
  void SwapColumns(int from, int to);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void DrawGrid(CDC* pDC, bool bErase) override;
  // The next column of the row, else column 0 of the next row; editable or
  // not.
  bool GetNextEditCell(int row, int col, int* pRow, int* pCol) const override;
  bool GetPrevEditCell(int row, int col, int* pRow, int* pCol) const override;
  bool ValidateCellValue(int row, int col, CString& text) override;
  bool IsEditCell(int row, int col) override { return IsCellEditable(row, col); }
  bool IsEditableProperty(int row, int col) override { return IsTextCell(row, col); }
  KcGridCellCtrl* GetCellCtrl(int row, int col) override;
  void OnActivateCellControl(int row, int col, const CRect& cell, const CString& text,
                             KcGridCellCtrl* editor) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The page's four row labels moved beside the rows.
  void PlaceRowLabels();
  // Wide enough for the longer sort direction beside a scroll bar.
  void MeasureColumnWidth();
  void ClearHighlight();
  // Up or down one row in the current column once the value is saved.
  void MoveRow(int step);

  KcQueryWizardStep9Ppg* m_page;
  int m_columnWidth = 72;
  int m_highlighted = -1;
};
