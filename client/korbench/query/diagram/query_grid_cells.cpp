/*
 * Keeps the grid's texts in one flat vector, row after row, with the header row and column
 * included, so a store of R rows and C columns holds (R + 1) x (C + 1) strings. Changing a count
 * rebuilds the vector through Resize, and inserting or removing a column combines a Resize with
 * shifting texts by GetValue and SetValue. SaveState turns the store into length-prefixed bytes,
 * and RestoreState checks them step by step and replaces the store only at the very end.
 */
#include "client/korbench/query/diagram/query_grid_cells.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

void KcQueryGridCells::SetRowCount(int nRows) { Resize(std::max(nRows, 0), m_nCols); }

void KcQueryGridCells::SetColCount(int nCols) { Resize(m_nRows, std::max(nCols, 0)); }

void KcQueryGridCells::Resize(int nRows, int nCols) {
  std::vector<CString> cells(static_cast<size_t>(nRows + 1) * static_cast<size_t>(nCols + 1));
  // Texts are copied cell by cell because the place of a cell depends on the column count: cell
  // (1, 1) is at index 4 with 2 columns but at 6 with 4. GetValue still reads by the old counts,
  // so these may change only after the loop.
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

void KcQueryGridCells::InsertCols(int nCol, int nCount) {
  if (nCount <= 0 || nCol < 1 || nCol > m_nCols + 1) return;
  const int nOld = m_nCols;
  // The store grows first because SetValue refuses cells outside the grid.
  Resize(m_nRows, m_nCols + nCount);
  for (int nRow = 0; nRow <= m_nRows; ++nRow) {
    // Runs from the right so that no text is overwritten before it has moved: with 3 columns and 2
    // inserted at column 2, 3 goes to 5, then 2 to 4, and columns 2 and 3 are emptied.
    for (int nFrom = nOld; nFrom >= nCol; --nFrom) SetValue(nRow, nFrom + nCount, GetValue(nRow, nFrom));
    for (int nNew = nCol; nNew < nCol + nCount; ++nNew) SetValue(nRow, nNew, CString());
  }
}

void KcQueryGridCells::RemoveCol(int nCol) {
  if (nCol < 1 || nCol > m_nCols) return;
  for (int nRow = 0; nRow <= m_nRows; ++nRow)
    for (int nFrom = nCol + 1; nFrom <= m_nCols; ++nFrom) SetValue(nRow, nFrom - 1, GetValue(nRow, nFrom));
  // After the shift the last column still holds its old texts; shrinking drops it.
  Resize(m_nRows, m_nCols - 1);
}

namespace {
namespace query_grid_cells {

void PutInt(std::string& bytes, int32_t value) {
  char raw[4];
  std::memcpy(raw, &value, 4);
  bytes.append(raw, 4);
}

bool TakeInt(const char*& at, const char* end, int32_t& value) {
  if (end - at < 4) return false;
  std::memcpy(&value, at, 4);
  at += 4;
  return true;
}

}  // namespace query_grid_cells
}  // namespace

CString KcQueryGridCells::SaveState() const {
  using namespace query_grid_cells;
  std::string bytes;
  PutInt(bytes, m_nRows);
  PutInt(bytes, m_nCols);
  for (const CString& cell : m_cells) {
    PutInt(bytes, cell.GetLength());
    bytes.append(cell.GetString(), static_cast<size_t>(cell.GetLength()));
  }
  // Built with an explicit length, since the counts and lengths contain zero bytes that would end
  // a plain C string early.
  return CString(bytes.data(), static_cast<int>(bytes.size()));
}

bool KcQueryGridCells::RestoreState(const CString& strState) {
  using namespace query_grid_cells;
  const char* at = strState.GetString();
  const char* end = at + strState.GetLength();
  int32_t nRows = 0;
  int32_t nCols = 0;
  if (!TakeInt(at, end, nRows) || !TakeInt(at, end, nCols) || nRows < 0 || nCols < 0) return false;
  // Each cell takes at least its length: no count asks for more cells than
  // the bytes hold.
  const auto nCells = (static_cast<uint64_t>(nRows) + 1) * (static_cast<uint64_t>(nCols) + 1);
  // Checked before anything is allocated. One row and one column mean 4 cells, so at least 16
  // bytes must remain after the counts. The product is 64-bit, so even the largest counts cannot
  // overflow it.
  if (nCells > static_cast<uint64_t>(end - at) / 4) return false;
  KcQueryGridCells fresh;
  fresh.m_nRows = nRows;
  fresh.m_nCols = nCols;
  fresh.m_cells.assign(static_cast<size_t>(nCells), CString());
  for (CString& cell : fresh.m_cells) {
    int32_t nLength = 0;
    if (!TakeInt(at, end, nLength) || nLength < 0 || nLength > end - at) return false;
    cell = CString(at, nLength);
    at += nLength;
  }
  // Bytes left over after the last cell also count as damage.
  if (at != end) return false;
  *this = std::move(fresh);
  return true;
}
