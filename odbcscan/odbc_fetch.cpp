/*
 * Runs one SQL statement over ODBC and stores its result as rows of text, each a CStringArray in a
 * KcODBCRecordList. The work goes in a fixed order: execute, describe the columns, allocate and
 * bind buffers, then fetch rowsets and copy them out. Flags record which steps are done, so
 * FetchData can run the missing ones itself. The driver writes straight into the member buffers,
 * which must therefore stay in place while columns are bound. Failures are posted as import
 * messages besides being returned.
 */
#include "odbcscan/odbc_fetch.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "odbcscan/odbc_catalog_calls.h"
#include "odbcscan/odbcscan_module.h"
#include "platform/odbc/odbc.h"
#include "platform/odbc/odbc_calls.h"
#include "platform/odbc/odbc_text.h"
#include "resources/sharedres/odbcscan.h"

namespace {

namespace odbc = korvane::odbc;
namespace scan = korvane::odbcscan;

constexpr short kSqlCWChar = -8;
// The ODBC length value for NULL. Other negative lengths mean that the driver did not tell the
// size, and loadRecords treats them differently.
constexpr int64_t kNullData = -1;
constexpr unsigned short kRowDeleted = 1;
constexpr unsigned short kRowError = 5;
constexpr unsigned short kOptionQueryTimeout = 0;
constexpr unsigned short kOptionCursorType = 6;
constexpr unsigned short kOptionConcurrency = 7;
constexpr unsigned short kOptionRowsetSize = 9;
constexpr unsigned short kInfoPosOperations = 79;
// One bit of the mask that the driver reports for kInfoPosOperations, so it is tested with & and
// not for equality.
constexpr unsigned long kPosUpdate = 4;
// Statements of the importer end after this many seconds.
constexpr unsigned long kQueryTimeoutSeconds = 10;

// UTF-8 of a bound slot's UTF-16 text, up to its terminator.
CString SlotText(const unsigned char* pSlot, size_t byteLimit) {
  std::u16string text;
  // Needs two whole bytes per step, so an odd last byte is never read. The limit also ends the
  // loop when no terminator is present.
  for (size_t offset = 0; offset + 1 < byteLimit; offset += 2) {
    char16_t unit = 0;
    // Copied bytewise because the buffer is a plain byte array with no promise of char16_t
    // alignment.
    std::memcpy(&unit, pSlot + offset, sizeof unit);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return CString(odbc::ToUtf8(text).c_str());
}

}  // namespace

KcODBCRecordList::~KcODBCRecordList() { DeleteAll(); }

// The list owns its elements: RemoveAll drops just the pointers, so the objects are deleted first.
// An object must not be in two such lists.
void KcODBCRecordList::DeleteAll() {
  for (INT_PTR index = 0; index < GetSize(); ++index) delete GetAt(index);
  RemoveAll();
}

// Judges by the first row alone. A list that holds columns instead of rows gives 0, because the
// cast fails.
int KcODBCRecordList::GetColumnCount() const {
  if (GetSize() == 0) return 0;
  const auto* pRow = dynamic_cast<const CStringArray*>(GetAt(0));
  return pRow != nullptr ? static_cast<int>(pRow->GetSize()) : 0;
}

// Row and column count from 1. The text is emptied first, so a false return leaves no old value
// behind. NULL was loaded as empty text and returns true like any other value.
bool KcODBCRecordList::GetData(int nRow, int nColumn, CString& strText) const {
  strText.Empty();
  if (GetSize() == 0 || nRow < 1 || nRow > GetRowCount()) return false;
  const int nColumns = GetColumnCount();
  if (nColumns == 0 || nColumn < 1 || nColumn > nColumns) return false;
  const auto* pRow = dynamic_cast<const CStringArray*>(GetAt(nRow - 1));
  // Checked again for this row, since the column count came from the first one.
  if (pRow == nullptr || nColumn > pRow->GetSize()) return false;
  strText = pRow->GetAt(nColumn - 1);
  return true;
}

// Counts from 0, unlike GetData, and returns null for an index out of range or an element that is
// not a column.
const KcODBCColumn* KcODBCRecordList::GetColumnAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetSize()) return nullptr;
  return dynamic_cast<const KcODBCColumn*>(GetAt(nIndex));
}

// Prepares but executes nothing. A rowset size below 1 becomes 1, since buffers and fetch counts
// are computed from it.
KcODBCFetch::KcODBCFetch(void* hEnv, void* hDbc, KeDBMSType eType, const CString& strSql, short nRowsetSize,
                         short nConcurrency, short nCursorType)
    : m_hEnv(hEnv),
      m_hDbc(hDbc),
      m_nCursorType(nCursorType),
      m_nConcurrency(nConcurrency),
      m_nRowsetSize(nRowsetSize > 0 ? nRowsetSize : 1),
      m_eDBMSType(eType),
      m_strSql(strSql) {
  ReadFunctionTable();
}

// Does the whole job at once, ten rows per fetch and without a row limit. A constructor returns
// nothing, so failures show through the posted messages and the object's state.
KcODBCFetch::KcODBCFetch(const CString& strSql, KcODBCRecordList* pRecords, void* hEnv, void* hDbc, KeDBMSType eType)
    : KcODBCFetch(hEnv, hDbc, eType, strSql, 10, 1, 1) {
  // Plain fetching delivers one row per call. This must precede ExecuteCommand, which passes the
  // rowset size to the driver.
  if (m_nExtendedFetch == 0) m_nRowsetSize = 1;
  bool bHasResults = false;
  if (ExecuteCommand(bHasResults) && bHasResults && pRecords != nullptr) FetchData(pRecords, 0);
}

KcODBCFetch::~KcODBCFetch() {
  // The statement goes first because the driver may still hold pointers into the buffers released
  // next.
  DropStatement();
  ReAllocateBindSpaceAndLengths();
}

void KcODBCFetch::ReadFunctionTable() {
  // If the query fails, the table is zeroed so that no optional function counts as supported and
  // fetching falls back to single rows.
  if (!odbc::Succeeded(scan::GetAllFunctions(m_hDbc, m_functions))) std::memset(m_functions, 0, sizeof m_functions);
  m_nExtendedFetch = m_functions[kSqlApiExtendedFetch];
  m_nMultipleResults = m_functions[kSqlApiMoreResults];
  m_nPositionalUpdate = IsPositionalUpdateThruAPISupported() ? 1 : 0;
}

bool KcODBCFetch::IsPositionalUpdateThruAPISupported() {
  if (m_functions[kSqlApiSetPos] == 0) return false;
  uint32_t operations = 0;
  return odbc::Succeeded(odbc::GetInfoNumber(m_hDbc, kInfoPosOperations, operations, 4)) &&
         (operations & kPosUpdate) != 0;
}

// Rounds up to whole rowsets: a limit of 25 with rowsets of 10 gives (25 + 9) / 10 = 3 fetches, so
// up to 30 rows may load. A result of 0 stands for no limit.
long KcODBCFetch::RowsetFetchesFor(long lRowLimit, int nRowsetSize) {
  if (lRowLimit <= 0) return 0;
  if (nRowsetSize < 1) nRowsetSize = 1;
  return (lRowLimit + nRowsetSize - 1) / nRowsetSize;
}

bool KcODBCFetch::AllocateStatement() {
  void* hStmt = nullptr;
  if (!odbc::Succeeded(odbc::AllocStatement(m_hDbc, &hStmt))) {
    PostError();
    return false;
  }
  m_hStmt = hStmt;
  SetFetchOptions();
  return true;
}

// Called before execution, because cursor type and concurrency cannot be changed on an open
// cursor. The results are ignored, so a driver that refuses an option does not stop the statement.
void KcODBCFetch::SetFetchOptions() {
  scan::SetStatementOption(m_hStmt, kOptionQueryTimeout, kQueryTimeoutSeconds);
  scan::SetStatementOption(m_hStmt, kOptionCursorType, static_cast<uint64_t>(m_nCursorType));
  scan::SetStatementOption(m_hStmt, kOptionConcurrency, static_cast<uint64_t>(m_nConcurrency));
  scan::SetStatementOption(m_hStmt, kOptionRowsetSize, static_cast<uint64_t>(m_nRowsetSize));
}

bool KcODBCFetch::ExecuteFetch() {
  if (!AllocateStatement()) return false;
  if (odbc::ExecDirect(m_hStmt, std::string(m_strSql.GetString(), m_strSql.GetLength()),
                      odbc::ConnectionTextForm(m_hDbc)) == odbc::kError) {
    // Must come before DropStatement, as the diagnostics are read from the statement handle.
    PostError();
    DropStatement();
    return false;
  }
  m_bExecuted = true;
  return true;
}

bool KcODBCFetch::ExecuteCommand(bool& bHasResults) {
  bHasResults = false;
  if (m_bExecuted) {
    PostOtherError(0);
    return false;
  }
  if (!ExecuteFetch()) return false;
  short nColumns = 0;
  // A statement that returns no rows, such as an UPDATE, has 0 result columns and still counts as
  // a success.
  if (odbc::Succeeded(odbc::NumResultCols(m_hStmt, nColumns)) && nColumns > 0) bHasResults = true;
  return true;
}

bool KcODBCFetch::DescribeResults() {
  // Describing twice would append the columns to m_columns a second time.
  if (m_bDescribed) {
    PostOtherError(0);
    return false;
  }
  if (!m_bExecuted && !ExecuteFetch()) return false;
  short nColumns = 0;
  if (!odbc::Succeeded(odbc::NumResultCols(m_hStmt, nColumns))) {
    PostError();
    return false;
  }
  m_nColumns = nColumns;
  for (unsigned short column = 1; column <= static_cast<unsigned short>(nColumns); ++column) {
    std::string name;
    short nType = 0;
    uint64_t size = 0;
    short nScale = 0;
    short nNullable = 0;
    if (!odbc::Succeeded(odbc::DescribeCol(m_hStmt, column, name, KcODBCColumn::kMaxNameChars + 1, nType, size,
                                           nScale, nNullable, odbc::ConnectionTextForm(m_hDbc)))) {
      PostError();
      // The columns described so far are kept and the call still succeeds. Later code gets null
      // from GetColumnAt for the rest and binds them with the usual slot size.
      break;
    }
    CString strName(name.c_str());
    if (strName.GetLength() > KcODBCColumn::kMaxNameChars) strName = strName.Left(KcODBCColumn::kMaxNameChars);
    m_columns.Add(new KcODBCColumn(strName, nType, size));
  }
  m_bDescribed = true;
  return true;
}

bool KcODBCFetch::AllocateBindSpaceAndLengths() {
  try {
    const size_t rows = static_cast<size_t>(m_nRowsetSize);
    const size_t columns = m_nColumns > 0 ? static_cast<size_t>(m_nColumns) : 0;
    m_rowStatus.assign(rows, 0);
    m_slotBytes.assign(columns, kSlotBytes);
    m_values.clear();
    for (size_t column = 0; column < columns; ++column) {
      // A slot holds the column's declared size where the driver gives one
      // larger than the usual slot, so that such values arrive whole.
      const KcODBCColumn* pColumn = m_columns.GetColumnAt(static_cast<int>(column));
      if (pColumn != nullptr && pColumn->GetSize() > 0) {
        // Two bytes per UTF-16 unit plus a terminator: a size of 99 asks for 200 bytes. The limits
        // are applied in 64 bits, before narrowing to int.
        const uint64_t wanted = (pColumn->GetSize() + 1) * 2;
        m_slotBytes[column] = static_cast<int>(std::min<uint64_t>(std::max<uint64_t>(wanted, kSlotBytes), kMaxSlotBytes));
      }
      // One buffer per column, with its rows one slot apart: at 200 bytes a slot, row 3 starts at
      // byte 600.
      m_values.emplace_back(rows * 2 * static_cast<size_t>(m_slotBytes[column]), 0);
    }
    // Lengths start at 0, and an unbound column keeps that, which loadRecords turns into empty
    // text.
    m_lengths.assign(columns, std::vector<int64_t>(rows, 0));
  } catch (const std::bad_alloc&) {
    ReAllocateBindSpaceAndLengths();
    return false;
  }
  return true;
}

bool KcODBCFetch::BindFetchResult() {
  if (!AllocateBindSpaceAndLengths()) {
    PostOtherError(1);
    return false;
  }
  for (int index = 0; index < m_nColumns; ++index) {
    const KcODBCColumn* pColumn = m_columns.GetColumnAt(index);
    // Long columns stay unbound: their values load as empty text.
    if (pColumn != nullptr && pColumn->IsLong()) continue;
    if (!odbc::Succeeded(odbc::BindCol(m_hStmt, static_cast<unsigned short>(index + 1), kSqlCWChar,
                                       m_values[index].data(), m_slotBytes[index], m_lengths[index].data()))) {
      PostError();
      return false;
    }
  }
  m_bBound = true;
  return true;
}

void KcODBCFetch::UnBindFetchResult() {
  ReAllocateBindSpaceAndLengths();
  if (m_hStmt != nullptr) odbc::FreeStatement(m_hStmt, scan::kFreeUnbind);
  m_bBound = false;
}

// True means that the row limit stopped the loop and more rows may follow. Reading to the end
// returns false as well, so m_bFetchFailed is what tells an error from a normal end.
bool KcODBCFetch::FetchData(KcODBCRecordList* pRecords, long lRowLimit) {
  m_bFetchFailed = false;
  if (!m_bExecuted && !ExecuteFetch()) return false;
  if (!m_bDescribed && !DescribeResults()) {
    DropStatement();
    return false;
  }
  if (!m_bBound && !BindFetchResult()) {
    DropStatement();
    return false;
  }
  const long lMaxFetches = RowsetFetchesFor(lRowLimit, m_nRowsetSize);
  int nResult = 1;
  for (long lFetches = 0; nResult == 1 && (lMaxFetches == 0 || lFetches < lMaxFetches); ++lFetches)
    nResult = FetchRows(pRecords);
  return nResult == 1;
}

// Returns 1 after a loaded rowset, 0 at the end of the result and -1 on failure; the loop in
// FetchData goes on only for 1.
int KcODBCFetch::FetchRows(KcODBCRecordList* pRecords) {
  uint64_t rowsFetched = 0;
  short code = 0;
  if (m_nExtendedFetch != 0) {
    code = scan::ExtendedFetchNext(m_hStmt, rowsFetched, m_rowStatus.data());
  } else {
    code = odbc::FetchNext(m_hStmt);
    // A plain fetch fills in no row status, so it is set here to let loadRecords accept the row.
    m_rowStatus[0] = 0;
    rowsFetched = 1;
  }
  if (code == odbc::kNoData) return 0;
  if (!odbc::Succeeded(code)) {
    // The loop ends here, keeping the rows read before, and says why.
    m_bFetchFailed = true;
    PostError();
    return -1;
  }
  // The status and length arrays have just m_nRowsetSize entries, so a larger count from the
  // driver must not reach loadRecords.
  if (rowsFetched > static_cast<uint64_t>(m_nRowsetSize)) rowsFetched = static_cast<uint64_t>(m_nRowsetSize);
  const int nLoad = loadRecords(pRecords, m_rowStatus.data(), static_cast<unsigned long>(rowsFetched));
  if (nLoad != 0) {
    m_bFetchFailed = true;
    PostOtherError(nLoad);
    return -1;
  }
  return 1;
}

// Returns 0 when done, 1 when memory runs out and 2 for a row in error. Rows added before a
// failure stay in the list.
int KcODBCFetch::loadRecords(KcODBCRecordList* pRecords, const unsigned short* pRowStatus,
                             unsigned long ulRowsFetched) {
  for (unsigned long row = 0; row < ulRowsFetched; ++row) {
    if (pRowStatus[row] == kRowDeleted) continue;
    if (pRowStatus[row] == kRowError) return 2;
    CStringArray* pRow = new (std::nothrow) CStringArray();
    if (pRow == nullptr) return 1;
    for (int column = 0; column < m_nColumns; ++column) {
      const int64_t length = m_lengths[column][row];
      const int slotBytes = m_slotBytes[column];
      CString strValue;
      // Lengths are in bytes and must leave room for the terminator: a 200-byte slot takes 198
      // bytes, or 99 units, while 200 goes to ReadWholeValue. Zero and NULL match neither branch
      // and stay empty.
      if (length > 0 && length < slotBytes) {
        strValue = SlotText(m_values[column].data() + row * slotBytes, slotBytes);
      } else if (length >= slotBytes || (length < 0 && length != kNullData)) {
        // Longer than its slot (or of a length the driver did not tell):
        // read the value whole instead of keeping a cut piece.
        ReadWholeValue(row, column + 1, strValue);
      }
      pRow->Add(strValue);
    }
    pRecords->Add(pRow);
  }
  return 0;
}

bool KcODBCFetch::ReadWholeValue(unsigned long ulRow, int nColumn, CString& strValue) {
  const int slotBytes = m_slotBytes[nColumn - 1];
  std::string text;
  bool isNull = false;
  // SQLGetData reads from the current row, so in a larger rowset the cursor is moved first. ODBC
  // counts those rows from 1, hence the + 1.
  const bool bPositioned = m_nRowsetSize == 1 || odbc::Succeeded(odbc::PositionOnRow(m_hStmt, ulRow + 1));
  if (bPositioned && odbc::Succeeded(scan::GetText(m_hStmt, static_cast<unsigned short>(nColumn), text, isNull))) {
    strValue = CString(text.c_str());
    return true;
  }
  // A driver that cannot read a bound value again keeps the slot's text;
  // the cut is reported, never silent.
  strValue = SlotText(m_values[nColumn - 1].data() + ulRow * slotBytes, slotBytes);
  CString strMessage;
  strMessage.Format("A value of column %d was longer than %d characters; only its start was read.", nColumn,
                    slotBytes / 2 - 1);
  PostImportMessage(strMessage);
  return false;
}

// May be called repeatedly, since the handle is cleared at the end. Dropping comes last because it
// makes the handle invalid for the other two calls.
void KcODBCFetch::DropStatement() {
  if (m_hStmt == nullptr) return;
  odbc::FreeStatement(m_hStmt, scan::kFreeClose);
  odbc::FreeStatement(m_hStmt, scan::kFreeUnbind);
  odbc::FreeStatement(m_hStmt, scan::kFreeDrop);
  m_hStmt = nullptr;
  m_bBound = false;
}

void KcODBCFetch::ReAllocateBindSpaceAndLengths() {
  m_values.clear();
  m_lengths.clear();
  m_rowStatus.clear();
  m_slotBytes.clear();
}

// Reports the first diagnostic only. Without any, the format still gets a number and two strings,
// since it expects three arguments.
void KcODBCFetch::PostError() {
  const std::vector<odbc::Diagnostic> diagnostics = odbc::Diagnostics(m_hDbc, m_hStmt);
  CString strMessage;
  if (diagnostics.empty()) {
    strMessage.Format(LoadOdbcscanString(IDS_ODBCFETCH_SQL_ERROR), 0, "", "");
  } else {
    const odbc::Diagnostic& first = diagnostics.front();
    strMessage.Format(LoadOdbcscanString(IDS_ODBCFETCH_SQL_ERROR), static_cast<int>(first.native),
                      first.state.c_str(), first.message.c_str());
  }
  PostImportMessage(strMessage);
}

// The reason code is not used: all callers produce the same message.
void KcODBCFetch::PostOtherError(int) { PostImportMessage(LoadOdbcscanString(IDS_ODBCFETCH_OTHER_ERROR)); }
