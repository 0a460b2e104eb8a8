// The rows a data sheet shows, as text: at most a window of rows in memory
// (10,000 unless told otherwise), the rest in a spill file.
//
// Rows come in order. While they fit into the window they stay in memory
// only; the first row that does not fit starts the spill file (a temporary
// file "~ksheet..." under TMP, made exclusively with mode 0600), which then
// takes every row, those already in memory first, so that any row can be
// read back by its position. Reading a row outside the window loads the
// window around it from the file; the window never holds more rows than
// its size. The file goes with Clear and with the store.
//
// A record of the file is the cell count (32 bits, little-endian) and each
// cell as its byte length (32 bits) and its bytes. Rows read back are
// checked against their recorded extent: a cut or damaged file yields rows
// of no cells (GetCell answers "ERR"), never more than was written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/cstring.h"

class KcDatasheetRowStore {
 public:
  static constexpr long kDefaultWindowRows = 10000;
  using Row = std::vector<CString>;

  explicit KcDatasheetRowStore(long nWindowRows = kDefaultWindowRows);
  ~KcDatasheetRowStore();
  KcDatasheetRowStore(const KcDatasheetRowStore&) = delete;
  KcDatasheetRowStore& operator=(const KcDatasheetRowStore&) = delete;

  // Forgets every row and deletes the spill file.
  void Clear();
  // Appends a row; false when the spill file cannot be made or written
  // (the row is then lost and the store keeps the rows before it).
  bool Append(Row row);
  long GetRowCount() const { return m_nRows; }
  // The row at the position (0 the first), loading its window from the
  // spill file when needed; null for a position out of range.
  const Row* GetRow(long nRow);
  // The cell's text; "ERR" for a row that could not be read back, empty
  // for a column the row does not have.
  CString GetCell(long nRow, int nCol);

  long GetWindowRows() const { return m_nWindowRows; }
  long GetRowsInMemory() const { return static_cast<long>(m_window.size()); }
  long GetWindowFirst() const { return m_nWindowFirst; }
  bool IsSpilling() const { return m_descriptor >= 0; }
  const CString& GetSpillPath() const { return m_spillPath; }
  // How many windows were read back from the spill file.
  long GetWindowLoads() const { return m_nWindowLoads; }

 private:
  bool StartSpill();
  bool WriteRecord(const Row& row);
  bool Flush();
  void LoadWindow(long nRow);
  void CloseSpill();

  long m_nWindowRows;
  long m_nRows = 0;
  std::vector<Row> m_window;
  long m_nWindowFirst = 0;
  // Offsets of every row in the spill file, and the end of the last one.
  std::vector<std::uint64_t> m_offsets;
  std::uint64_t m_fileEnd = 0;
  std::string m_pending;
  std::uint64_t m_pendingStart = 0;
  int m_descriptor = -1;
  CString m_spillPath;
  long m_nWindowLoads = 0;
  Row m_damaged;
};
