#include "client/korbench/query/diagram/query_grid_cells.h"

#include <algorithm>

void KcQueryGridCells::SetRowCount(int nRows) { Resize(std::max(nRows, 0), m_nCols); }

void KcQueryGridCells::SetColCount(int nCols) { Resize(m_nRows, std::max(nCols, 0)); }

void KcQueryGridCells::Resize(int nRows, int nCols) {
  std::vector<CString> cells(static_cast<size_t>(nRows + 1) * static_cast<size_t>(nCols + 1));
  for (int nRow = 0; nRow <= std::min(nRows, m_nRows); ++nRow)
    for (int nCol = 0; nCol <= std::min(nCols, m_nCols); ++nCol)
      cells[static_cast<size_t>(nRow) * static_cast<size_t>(nCols + 1) + static_cast<size_t>(nCol)] =
          GetValue(nRow, nCol);
  m_cells.swap(cells);
  m_nRows = nRows;
  m_nCols = nCols;
}

CString KcQueryGridCells::GetValue(int nRow, int nCol) const {
  if (!Inside(nRow, nCol)) return CString();
  return m_cells[static_cast<size_t>(nRow) * static_cast<size_t>(m_nCols + 1) + static_cast<size_t>(nCol)];
}

bool KcQueryGridCells::SetValue(int nRow, int nCol, const CString& strText) {
  if (!Inside(nRow, nCol)) return false;
  m_cells[static_cast<size_t>(nRow) * static_cast<size_t>(m_nCols + 1) + static_cast<size_t>(nCol)] = strText;
  return true;
}

void KcQueryGridCells::Clear() {
  for (CString& cell : m_cells) cell.Empty();
}
