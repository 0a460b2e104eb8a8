// The design grid's cell store: the texts of a grid of rows and columns,
// row 0 and column 0 being the headers, addressed by row and column. The
// query diagram keeps its grid in one; the grid views show it.
#pragma once

#include <vector>

#include "platform/afx/cstring.h"

class KcQueryGridCells {
 public:
  KcQueryGridCells() = default;

  int GetRowCount() const { return m_nRows; }
  int GetColCount() const { return m_nCols; }
  // Texts of cells that stay inside keep their place; new cells are empty.
  void SetRowCount(int nRows);
  void SetColCount(int nCols);
  // An empty text for a cell outside the grid.
  CString GetValue(int nRow, int nCol) const;
  // False (changing nothing) for a cell outside the grid.
  bool SetValue(int nRow, int nCol, const CString& strText);
  // Empties every cell; the counts stay.
  void Clear();
  // Inserts nCount empty columns before nCol (1 to count + 1): the texts
  // of the columns from nCol on move right.
  void InsertCols(int nCol, int nCount);
  // Removes the column (1 to count): the columns after it move left.
  void RemoveCol(int nCol);

  // The whole store as bytes that never leave memory: the counts (two
  // 32-bit integers), then each cell's length (32 bits) and bytes, row by
  // row.
  CString SaveState() const;
  // Reads a state into a fresh store and takes it only when the whole state
  // reads back; false (the store unchanged) for damaged bytes.
  bool RestoreState(const CString& strState);

 private:
  // Cells (0..rows) x (0..cols), row by row.
  void Resize(int nRows, int nCols);
  bool Inside(int nRow, int nCol) const { return nRow >= 0 && nRow <= m_nRows && nCol >= 0 && nCol <= m_nCols; }

  int m_nRows = 0;
  int m_nCols = 0;
  std::vector<CString> m_cells{CString()};
};
