#include "common/dblink/odbc_row_block.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/codepage.h"

namespace odbc = korvane::odbc;

namespace {

// Texts are bound with room for this many UTF-16 units at most (their
// declared size when smaller); longer values are read again whole.
constexpr SQLLEN kMaxBoundTextUnits = 256;
// A block holds this many rows at most, and its buffers about this many bytes.
constexpr SQLULEN kMaxBlockRows = 512;
constexpr SQLLEN kBlockBytes = 1 << 20;

// The bytes a value of a fixed-size C type takes; 0 for other types.
SQLLEN FixedWidth(SWORD nCType) {
  switch (nCType) {
    case SQL_C_BIT:
    case SQL_C_UTINYINT:
      return 1;
    case SQL_C_SSHORT:
      return 2;
    case SQL_C_SLONG:
    case SQL_C_FLOAT:
      return 4;
    case SQL_C_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

bool KcOdbcRowBlock::Bind(CDatabase* pDatabase, HSTMT hstmt, const std::vector<CODBCFieldInfo>& infos,
                          const std::vector<KcFieldReading>& readings) {
  m_columns.assign(readings.size(), Column());
  m_blockRows = 1;
  uint32_t extensions = 0;
  if (!pDatabase->Check(odbc::GetInfoNumber(pDatabase->m_hdbc, SQL_GETDATA_EXTENSIONS, extensions, 4)))
    extensions = 0;
  // SQLGetData must still reach every column, bound or not, wherever it
  // stands: the unbound ones, a text too long for its buffer, and any
  // column a caller reads on its own.
  constexpr uint32_t kNeeded = SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND;
  if ((extensions & kNeeded) != kNeeded) {
    m_columns.clear();
    return false;
  }
  const bool narrow = odbc::ConnectionTextForm(pDatabase->m_hdbc) == odbc::TextForm::Narrow;
  bool needsGetData = false;
  SQLLEN rowBytes = 0;
  for (size_t n = 0; n < readings.size(); ++n) {
    Column& column = m_columns[n];
    const KcFieldReading& reading = readings[n];
    if (const SQLLEN width = FixedWidth(reading.nCType); width > 0) {
      column.bound = true;
      column.cType = reading.nCType;
      column.width = width;
    } else if (reading.nCType == SQL_C_WCHAR) {
      // Room for the declared size (and its terminator) up to the bound;
      // a driver without wide entry points gives its UTF-8 unchanged.
      const SQLULEN declared = CRecordset::GetTextLen(reading.nReadType, infos[n].m_nPrecision);
      const SQLLEN units = declared <= 1 ? kMaxBoundTextUnits
                                         : std::min<SQLLEN>(static_cast<SQLLEN>(declared), kMaxBoundTextUnits);
      column.bound = true;
      column.cType = narrow ? SQL_C_CHAR : SQL_C_WCHAR;
      column.width = narrow ? units * 3 : units * 2;
      needsGetData = true;  // a longer value is read again
    } else {
      needsGetData = true;
    }
    rowBytes += column.bound ? column.width + static_cast<SQLLEN>(sizeof(SQLLEN)) : 0;
  }
  if (rowBytes == 0) {
    m_columns.clear();
    return false;
  }
  // A block of rows when SQLGetData has nothing to read, or reads a row of a block.
  if (!needsGetData || (extensions & SQL_GD_BLOCK) != 0) {
    const auto rows = static_cast<SQLULEN>(std::max<SQLLEN>(1, kBlockBytes / rowBytes));
    m_blockRows = std::min(rows, kMaxBlockRows);
    intptr_t taken = 1;
    if (!pDatabase->Check(odbc::SetStatementAttribute(hstmt, SQL_ATTR_ROW_ARRAY_SIZE,
                                                      static_cast<intptr_t>(m_blockRows))) ||
        !pDatabase->Check(odbc::GetStatementAttribute(hstmt, SQL_ATTR_ROW_ARRAY_SIZE, taken)) || taken < 1) {
      odbc::SetStatementAttribute(hstmt, SQL_ATTR_ROW_ARRAY_SIZE, 1);
      taken = 1;
    }
    m_blockRows = static_cast<SQLULEN>(taken);
  }
  m_status.assign(m_blockRows, SQL_ROW_SUCCESS);
  m_rowsFetched = m_current = 0;
  if (m_blockRows > 1) {
    odbc::SetStatementPointer(hstmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_rowsFetched);
    odbc::SetStatementPointer(hstmt, SQL_ATTR_ROW_STATUS_PTR, m_status.data());
  }
  for (size_t n = 0; n < m_columns.size(); ++n) {
    Column& column = m_columns[n];
    if (!column.bound) continue;
    column.values.assign(static_cast<size_t>(column.width) * m_blockRows, 0);
    column.indicators.assign(m_blockRows, 0);
    const RETCODE code = odbc::BindCol(hstmt, static_cast<unsigned short>(n + 1), column.cType, column.values.data(),
                                       column.width, column.indicators.data());
    if (!pDatabase->Check(code)) {
      Unbind(hstmt);
      pDatabase->ThrowDBException(code, hstmt);
    }
  }
  return true;
}

void KcOdbcRowBlock::Unbind(HSTMT hstmt) {
  if (m_columns.empty()) return;
  odbc::FreeStatement(hstmt, SQL_UNBIND);
  if (m_blockRows > 1) {
    odbc::SetStatementAttribute(hstmt, SQL_ATTR_ROW_ARRAY_SIZE, 1);
    odbc::SetStatementPointer(hstmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr);
    odbc::SetStatementPointer(hstmt, SQL_ATTR_ROW_STATUS_PTR, nullptr);
  }
  m_columns.clear();
  m_blockRows = 1;
  m_rowsFetched = m_current = 0;
}

RETCODE KcOdbcRowBlock::FetchNext(HSTMT hstmt) {
  if (m_blockRows > 1 && m_current + 1 < m_rowsFetched) {
    ++m_current;
    return m_status[m_current] == SQL_ROW_ERROR ? SQL_ERROR : SQL_SUCCESS;
  }
  m_current = 0;
  const RETCODE code = odbc::FetchNext(hstmt);
  if (m_blockRows == 1) m_rowsFetched = code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO ? 1 : 0;
  if ((code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO) && m_rowsFetched == 0) return SQL_NO_DATA;
  if (m_blockRows > 1 && (code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO) && m_status[0] == SQL_ROW_ERROR)
    return SQL_ERROR;
  return code;
}

KcOdbcRowBlock::KeBound KcOdbcRowBlock::Read(short nIndex, CDBVariant& variant, std::string& text) const {
  const Column& column = m_columns[static_cast<size_t>(nIndex)];
  const SQLLEN indicator = column.indicators[m_current];
  if (indicator == SQL_NULL_DATA) return KeBound::Null;
  const char* value = column.values.data() + static_cast<size_t>(column.width) * m_current;
  variant.Clear();
  switch (column.cType) {
    case SQL_C_BIT:
      variant.m_dwType = DBVT_BOOL;
      variant.m_boolVal = static_cast<unsigned char>(*value);
      return KeBound::Variant;
    case SQL_C_UTINYINT:
      variant.m_dwType = DBVT_UCHAR;
      variant.m_chVal = static_cast<unsigned char>(*value);
      return KeBound::Variant;
    case SQL_C_SSHORT:
      variant.m_dwType = DBVT_SHORT;
      std::memcpy(&variant.m_iVal, value, 2);
      return KeBound::Variant;
    case SQL_C_SLONG:
      variant.m_dwType = DBVT_LONG;
      std::memcpy(&variant.m_lVal, value, 4);
      return KeBound::Variant;
    case SQL_C_FLOAT:
      variant.m_dwType = DBVT_SINGLE;
      std::memcpy(&variant.m_fltVal, value, 4);
      return KeBound::Variant;
    case SQL_C_DOUBLE:
      variant.m_dwType = DBVT_DOUBLE;
      std::memcpy(&variant.m_dblVal, value, 8);
      return KeBound::Variant;
    case SQL_C_CHAR:
      // The value and its terminator must have fitted.
      if (indicator == SQL_NO_TOTAL || indicator >= column.width) return KeBound::TooLong;
      text.assign(value, static_cast<size_t>(indicator));
      return KeBound::Text;
    default: {
      if (indicator == SQL_NO_TOTAL || indicator >= column.width) return KeBound::TooLong;
      const auto* units = reinterpret_cast<const char16_t*>(value);
      text = korvane::Utf16ToUtf8(std::u16string_view(units, static_cast<size_t>(indicator) / sizeof(char16_t)));
      return KeBound::Text;
    }
  }
}

RETCODE KcOdbcRowBlock::PositionForGetData(HSTMT hstmt) const {
  if (m_blockRows <= 1) return SQL_SUCCESS;
  return odbc::PositionOnRow(hstmt, m_current + 1);
}
