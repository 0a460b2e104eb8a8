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
  int GetActiveColumn() const { return m_nActiveCol; }
  // Row 3 of every column shows its sort key + 1, or nothing.
  void RefreshKeys();

  bool ValidateCellValue(int row, int col, CString& text) override;
  bool IsEditCell(int row, int col) override { return IsCellEditable(row, col); }
  bool IsEditableProperty(int row, int col) override { return IsCellEditable(row, col); }
  KcGridCellCtrl* GetCellCtrl(int row, int col) override;
  void OnActivateCellControl(int row, int col, const CRect& cell, const CString& text,
                             KcGridCellCtrl* editor) override;

 private:
  // The page's four row labels moved beside the rows.
  void PlaceRowLabels();

  KcQueryWizardStep9Ppg* m_page;
};
