/*
 * Keeps appended rows in memory until the window is full, then encodes each into a write buffer
 * that goes to the spill file in larger pieces. Append drives StartSpill, WriteRecord and Flush;
 * GetRow answers from the window or has LoadWindow replace it. An open descriptor marks the store
 * as spilling. m_fileEnd equals m_pendingStart plus the size of m_pending, so row offsets also
 * count bytes not yet written, and LoadWindow has to flush before it reads.
 */
#include "client/korbench/query/datasheet_rows.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "datapak/temp_file.h"

namespace {

constexpr size_t kFlushBytes = 1 << 16;
// A cell count beyond this marks a damaged record.
constexpr std::uint32_t kMaxCells = 1 << 16;

// Lowest byte first: 300 goes out as 2C 01 00 00.
void PutWord(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

bool GetWord(const std::string& in, size_t& at, size_t end, std::uint32_t& value) {
  if (end - at < 4) return false;
  value = 0;
  for (int index = 0; index < 4; ++index)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + index])) << (8 * index);
  at += 4;
  return true;
}

}  // namespace

KcDatasheetRowStore::KcDatasheetRowStore(long nWindowRows) : m_nWindowRows(std::max(1L, nWindowRows)) {}

KcDatasheetRowStore::~KcDatasheetRowStore() { CloseSpill(); }

// Leaves the window and the row count alone, so the rows in memory stay readable after a spill
// that could not start; Clear resets those two itself.
void KcDatasheetRowStore::CloseSpill() {
  if (m_descriptor >= 0) {
    ::close(m_descriptor);
    m_descriptor = -1;
  }
  if (!m_spillPath.IsEmpty()) ::unlink(m_spillPath);
  m_spillPath.Empty();
  m_offsets.clear();
  m_offsets.shrink_to_fit();
  m_pending.clear();
  m_fileEnd = 0;
  m_pendingStart = 0;
}

void KcDatasheetRowStore::Clear() {
  CloseSpill();
  m_window.clear();
  m_window.shrink_to_fit();
  m_nWindowFirst = 0;
  m_nRows = 0;
}

bool KcDatasheetRowStore::StartSpill() {
  const int made = KcTempFile::GetInstance()->CreateTempFile("~ksheet", m_spillPath);
  if (made < 0) return false;
  // The service's descriptor only writes; the store reads back too.
  m_descriptor = ::open(m_spillPath, O_RDWR | O_CLOEXEC);
  ::close(made);
  if (m_descriptor < 0) return false;
  m_offsets.reserve(static_cast<size_t>(m_nRows) + 1);
  // The window still holds rows 0 to m_nRows - 1 here, so writing it first makes the index in
  // m_offsets the row number.
  for (const Row& row : m_window)
    if (!WriteRecord(row)) return false;
  return true;
}

bool KcDatasheetRowStore::WriteRecord(const Row& row) {
  // Taken before encoding, as the record starts where the last one ended. A row of "ab" and ""
  // takes 4 + (4 + 2) + (4 + 0) = 14 bytes.
  m_offsets.push_back(m_fileEnd);
  const size_t before = m_pending.size();
  PutWord(m_pending, static_cast<std::uint32_t>(row.size()));
  for (const CString& cell : row) {
    PutWord(m_pending, static_cast<std::uint32_t>(cell.GetLength()));
    m_pending.append(static_cast<LPCTSTR>(cell), static_cast<size_t>(cell.GetLength()));
  }
  m_fileEnd += m_pending.size() - before;
  return m_pending.size() < kFlushBytes || Flush();
}

// Writes at explicit offsets and goes on after a short write. On failure the buffer and
// m_pendingStart stay, so the next call writes the same bytes to the same place again.
bool KcDatasheetRowStore::Flush() {
  size_t done = 0;
  while (done < m_pending.size()) {
    const ssize_t written = ::pwrite(m_descriptor, m_pending.data() + done, m_pending.size() - done,
                                     static_cast<off_t>(m_pendingStart + done));
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  m_pendingStart += m_pending.size();
  m_pending.clear();
  return true;
}

bool KcDatasheetRowStore::Append(Row row) {
  if (m_descriptor < 0 && m_nRows < m_nWindowRows && m_nWindowFirst == 0) {
    m_window.push_back(std::move(row));
    ++m_nRows;
    return true;
  }
  if (m_descriptor < 0 && !StartSpill()) {
    CloseSpill();
    return false;
  }
  if (!WriteRecord(row)) return false;
  ++m_nRows;
  return true;
}

void KcDatasheetRowStore::LoadWindow(long nRow) {
  if (!Flush()) return;
  // Centres the window on the row, then shifts it to stay within the rows. With 25,000 rows and a
  // window of 10,000, row 12,000 loads from 7,000; row 24,000 would start at 19,000 and is clamped
  // to 15,000.
  long first = std::clamp(nRow - m_nWindowRows / 2, 0L, std::max(0L, m_nRows - m_nWindowRows));
  const long last = std::min(m_nRows, first + m_nWindowRows);  // exclusive
  const std::uint64_t start = m_offsets[static_cast<size_t>(first)];
  const std::uint64_t end = last < m_nRows ? m_offsets[static_cast<size_t>(last)] : m_fileEnd;
  std::string bytes(static_cast<size_t>(end - start), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t read = ::pread(m_descriptor, bytes.data() + got, bytes.size() - got, static_cast<off_t>(start + got));
    if (read <= 0) break;
    got += static_cast<size_t>(read);
  }
  bytes.resize(got);
  m_window.clear();
  m_window.reserve(static_cast<size_t>(last - first));
  for (long row = first; row < last; ++row) {
    // Each record must end where the next begins.
    const size_t at0 = static_cast<size_t>(m_offsets[static_cast<size_t>(row)] - start);
    const size_t end0 = static_cast<size_t>(
        (row + 1 < m_nRows ? m_offsets[static_cast<size_t>(row + 1)] : m_fileEnd) - start);
    Row cells;
    size_t at = at0;
    std::uint32_t count = 0;
    // After a short read the rows past the cut fail here and become rows without cells, so the
    // others keep their positions.
    bool whole = end0 <= bytes.size() && GetWord(bytes, at, end0, count) && count <= kMaxCells;
    for (std::uint32_t cell = 0; whole && cell < count; ++cell) {
      std::uint32_t length = 0;
      // The length is compared with what is left of the record, so a wrong one cannot reach into
      // the next row.
      if (!GetWord(bytes, at, end0, length) || end0 - at < length) {
        whole = false;
        break;
      }
      cells.emplace_back(bytes.data() + at, static_cast<int>(length));
      at += length;
    }
    if (!whole || at != end0) cells.clear();
    m_window.push_back(std::move(cells));
  }
  m_nWindowFirst = first;
  ++m_nWindowLoads;
}

// The pointer goes into m_window: a later GetRow that loads, an Append that still fits in memory
// or a Clear can invalidate it.
const KcDatasheetRowStore::Row* KcDatasheetRowStore::GetRow(long nRow) {
  if (nRow < 0 || nRow >= m_nRows) return nullptr;
  const long inWindow = nRow - m_nWindowFirst;
  if (inWindow >= 0 && inWindow < static_cast<long>(m_window.size())) return &m_window[static_cast<size_t>(inWindow)];
  if (m_descriptor < 0) return nullptr;
  LoadWindow(nRow);
  const long loaded = nRow - m_nWindowFirst;
  if (loaded >= 0 && loaded < static_cast<long>(m_window.size())) return &m_window[static_cast<size_t>(loaded)];
  return nullptr;
}

CString KcDatasheetRowStore::GetCell(long nRow, int nCol) {
  const Row* row = GetRow(nRow);
  if (row == nullptr || row->empty()) return row == nullptr ? CString() : CString("ERR");
  if (nCol < 0 || nCol >= static_cast<int>(row->size())) return CString();
  return (*row)[static_cast<size_t>(nCol)];
}
