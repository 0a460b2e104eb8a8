#include "common/dblink/odbc_row_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "datapak/crt_number.h"
#include "platform/kernel/codepage.h"

namespace odbc = korvane::odbc;

namespace {

// Texts are bound with room for this many UTF-16 units at most (their
// declared size when smaller); longer values are read again whole.
constexpr SQLLEN kMaxBoundTextUnits = 256;
// Room for a driver's text of a double (at most 24 characters and the
// terminator), in characters.
constexpr SQLLEN kRealTextChars = 32;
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
  // Doubles are bound as the driver's text of them when SQLGetData can
  // still read one as a double where that text is no number: drivers hold
  // a double as text (SQLite's, and PostgreSQL's result), which reads back
  // without their conversion and gives the value's own text with it.
  const bool anyText = std::any_of(readings.begin(), readings.end(), [](const KcFieldReading& reading) {
    return FixedWidth(reading.nCType) == 0;
  });
  const bool realsAsText = anyText || (extensions & SQL_GD_BLOCK) != 0;
  bool needsGetData = false;
  SQLLEN rowBytes = 0;
  for (size_t n = 0; n < readings.size(); ++n) {
    Column& column = m_columns[n];
    const KcFieldReading& reading = readings[n];
    if (reading.nCType == SQL_C_DOUBLE && realsAsText) {
      column.bound = true;
      column.realText = true;
      column.cType = narrow ? SQL_C_CHAR : SQL_C_WCHAR;
      column.width = narrow ? kRealTextChars : kRealTextChars * 2;
      needsGetData = true;  // a text that is no number is read again
    } else if (const SQLLEN width = FixedWidth(reading.nCType); width > 0) {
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

KcOdbcRowBlock::KeBound KcOdbcRowBlock::Read(short nIndex, KcColumnValue* value, std::string_view& text,
                                             std::string& scratch, double& real) const {
  const Column& column = m_columns[static_cast<size_t>(nIndex)];
  const SQLLEN indicator = column.indicators[m_current];
  if (indicator == SQL_NULL_DATA) return KeBound::Null;
  const char* bytes = column.values.data() + static_cast<size_t>(column.width) * m_current;
  if (column.realText) return ReadRealText(column, bytes, indicator, value, real);
  const auto bound = [bytes](auto number) {
    std::memcpy(&number, bytes, sizeof number);
    return number;
  };
  switch (column.cType) {
    case SQL_C_BIT:
      value->SetFlag(*bytes != 0);
      return KeBound::Set;
    case SQL_C_UTINYINT:
      value->SetByte(static_cast<BYTE>(*bytes));
      return KeBound::Set;
    case SQL_C_SSHORT:
      value->SetShort(bound(int16_t{}));
      return KeBound::Set;
    case SQL_C_SLONG:
      value->SetLong(bound(int32_t{}));
      return KeBound::Set;
    case SQL_C_FLOAT:
      value->SetSingle(bound(float{}));
      return KeBound::Set;
    case SQL_C_DOUBLE:
      real = bound(double{});
      if (std::isinf(real)) return KeBound::Infinite;
      value->SetDouble(real);
      return KeBound::Set;
    case SQL_C_CHAR:
      // The value and its terminator must have fitted.
      if (indicator == SQL_NO_TOTAL || indicator >= column.width) return KeBound::TooLong;
      text = std::string_view(bytes, static_cast<size_t>(indicator));
      return KeBound::Text;
    default: {
      if (indicator == SQL_NO_TOTAL || indicator >= column.width) return KeBound::TooLong;
      const std::u16string_view units(reinterpret_cast<const char16_t*>(bytes),
                                      static_cast<size_t>(indicator) / sizeof(char16_t));
      // Plain ASCII, the most texts, is narrowed here; the rest converted.
      scratch.resize(units.size());
      size_t n = 0;
      for (; n < units.size() && units[n] < 0x80; ++n) scratch[n] = static_cast<char>(units[n]);
      if (n < units.size()) scratch = korvane::Utf16ToUtf8(units);
      text = scratch;
      return KeBound::Text;
    }
  }
}

KcOdbcRowBlock::KeBound KcOdbcRowBlock::ReadRealText(const Column& column, const char* bytes, SQLLEN indicator,
                                                     KcColumnValue* value, double& real) {
  if (indicator == SQL_NO_TOTAL || indicator <= 0 || indicator >= column.width) return KeBound::TooLong;
  char narrowed[kRealTextChars];
  std::string_view text;
  if (column.cType == SQL_C_CHAR) {
    text = std::string_view(bytes, static_cast<size_t>(indicator));
  } else {
    const size_t units = static_cast<size_t>(indicator) / sizeof(char16_t);
    for (size_t n = 0; n < units; ++n) {
      char16_t unit = 0;
      std::memcpy(&unit, bytes + n * sizeof unit, sizeof unit);
      if (unit >= 0x80) return KeBound::TooLong;
      narrowed[n] = static_cast<char>(unit);
    }
    text = std::string_view(narrowed, units);
  }
  char shown[korvane::kExactNumberChars];
  size_t length = 0;
  if (!korvane::ReadExactNumber(text, real, shown, length)) return KeBound::TooLong;
  value->SetDouble(real, std::string_view(shown, length));
  return KeBound::Set;
}

RETCODE KcOdbcRowBlock::PositionForGetData(HSTMT hstmt) const {
  if (m_blockRows <= 1) return SQL_SUCCESS;
  return odbc::PositionOnRow(hstmt, m_current + 1);
}
