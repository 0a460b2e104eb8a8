/*
 * Runs a select through ODBC and turns each fetched row into the column values of a data row.
 * Opening executes the statement, caches the column descriptions and, for the standard way of
 * reading, works out a reading per column and binds what it can to a row block before the first
 * fetch. Filling a row then takes each column from the block's buffers, or asks the driver for it
 * with SQLGetData when it is unbound, too long or needs a second look. The readings and the block
 * belong together and last until the rowset is closed. Text buffers are shared between columns, so
 * a column must be finished before the next is read.
 */
#include "common/dblink/odbc_rowset.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "common/dblink/lo_temp_file.h"
#include "datapak/column_info.h"
#include "datapak/column_value.h"
#include "datapak/global_info.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "helpers/locale_text.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "platform/kernel/codepage.h"
#include "platform/odbc/odbc_calls.h"

namespace odbc = korvane::odbc;

namespace {

// Text columns are first read into a buffer of at most this many UTF-16
// units; longer values are completed by further reads.
constexpr SQLULEN kMaxFirstTextUnits = 4096;
// Binary columns likewise, in bytes.
constexpr SQLULEN kMaxFirstBinaryBytes = 8192;
// Units asked for at a time when the driver cannot tell a value's size.
constexpr SQLLEN kUnknownSizeUnits = 4096;

}  // namespace

KcOdbcRowset::KcOdbcRowset(CDatabase* pDatabase) : CRecordset(pDatabase) {}

KcOdbcRowset::~KcOdbcRowset() = default;

// Returns FALSE only when no statement could be allocated; later failures close the rowset and go
// on to the caller as exceptions. Options and the timeout are set before execution, and the column
// descriptions must be cached before the readings, which are made from them.
BOOL KcOdbcRowset::Open(UINT nOpenType, LPCTSTR lpszSQL, DWORD dwOptions) {
  m_nOpenType = nOpenType;
  m_strSQL = lpszSQL != nullptr ? lpszSQL : "";
  m_dwOptions = dwOptions;
  if ((dwOptions & readOnly) != 0) m_dwConcurrency = SQL_CONCUR_READ_ONLY;
  if (!AllocHstmt()) return FALSE;
  try {
    OnSetOptions(m_hstmt);
    ApplyQueryTimeout();
    CustomPrepareAndExecute();
    AllocAndCacheFieldInfo();
    if (ReadsStandardWay()) {
      m_readings.clear();
      for (short n = 0; n < m_nResultCols; ++n) m_readings.push_back(StandardReading(n, 0));
      // A false result needs no handling: nothing is then bound, IsBound answers false for every
      // column, the block stays at one row, and StandardFillColumn reads each value with
      // SQLGetData.
      m_block.Bind(m_pDatabase, m_hstmt, m_rgODBCFieldInfos, m_readings);
    }
    // The first fetch must come after Bind, since a fetch fills only the buffers bound at that
    // time. An empty result ends it with m_bEOF set, and copying that to m_bBOF marks the rowset
    // as being at both ends.
    MoveFirst();
    m_bBOF = m_bEOF;
  } catch (CException*) {
    Close();
    throw;
  }
  return TRUE;
}

// Unbinding needs the statement handle, so it comes before the base class's Close. It also makes
// the driver let go of the block's buffers before they are freed. Open calls this too when it
// fails halfway, when there may be nothing bound yet.
void KcOdbcRowset::Close() {
  if (m_hstmt != nullptr) m_block.Unbind(m_hstmt);
  m_readings.clear();
  CRecordset::Close();
}

// Within a block this only steps to the next row already in memory; the driver is called when the
// block is used up, or for each row when the block is one row.
RETCODE KcOdbcRowset::FetchNextRow() { return m_block.FetchNext(m_hstmt); }

// Without the registry value the driver's own timeout stays in force. The result of setting it is
// not checked, so a driver without timeouts still runs the select.
void KcOdbcRowset::ApplyQueryTimeout() {
  DWORD seconds = 0;
  if (KcRegistry(HKEY_LOCAL_MACHINE).GetIntValue(kProductRegistryKey, "QueryTimeout", seconds))
    odbc::SetStatementAttribute(m_hstmt, SQL_QUERY_TIMEOUT, static_cast<intptr_t>(seconds));
}

void KcOdbcRowset::CheckOdbcError(RETCODE nRetCode, HSTMT hstmt) {
  if (!m_pDatabase->Check(nRetCode)) m_pDatabase->ThrowDBException(nRetCode, hstmt);
}

// Leaves the statement executed and m_bOpen set, or throws. With executeDirect the loop itself
// runs the select; otherwise it only prepares it, and the execution follows once the driver has
// accepted the concurrency.
void KcOdbcRowset::CustomPrepareAndExecute() {
  const bool direct = (m_dwOptions & executeDirect) != 0;
  const std::string sql(m_strSQL, m_strSQL.GetLength());
  const odbc::TextForm form = odbc::ConnectionTextForm(m_pDatabase->m_hdbc);
  RETCODE code;
  // Values bound to the select's markers, when the database has any.
  m_pDatabase->BindParameters(m_hstmt);
  for (;;) {
    // SQL_STILL_EXECUTING comes from a statement in asynchronous mode: the same call has to be
    // repeated until it gives its real result. The other driver loops here do the same.
    do {
      code = direct ? odbc::ExecDirect(m_hstmt, sql, form) : odbc::Prepare(m_hstmt, sql, form);
    } while (code == SQL_STILL_EXECUTING);
    if (m_pDatabase->Check(code)) break;
    // A driver that refuses the concurrency asked for is asked again with
    // one it offers; every other failure is the statement's.
    CDBException probe(code);
    probe.BuildErrorString(m_pDatabase, m_hstmt);
    // S1C00 is the state for a feature the driver does not offer. Once read-only has been refused
    // there is nothing weaker to ask for, which also ends the loop: with locking supported,
    // SQL_CONCUR_ROWVER goes to SQL_CONCUR_LOCK, then to SQL_CONCUR_READ_ONLY, then throws, so
    // three attempts at most.
    if (m_dwConcurrency == SQL_CONCUR_READ_ONLY || probe.m_strStateNativeOrigin.Find("State:S1C00") < 0)
      m_pDatabase->ThrowDBException(code, m_hstmt);
    if (m_pDatabase->SupportsLocking() &&
        (m_dwConcurrency == SQL_CONCUR_ROWVER || m_dwConcurrency == SQL_CONCUR_VALUES)) {
      m_dwConcurrency = SQL_CONCUR_LOCK;
    } else {
      m_dwConcurrency = SQL_CONCUR_READ_ONLY;
      m_bUpdatable = m_bAppendable = FALSE;
    }
    const RETCODE set = odbc::SetStatementAttribute(m_hstmt, SQL_CONCURRENCY, m_dwConcurrency);
    if (!m_pDatabase->Check(set)) m_pDatabase->ThrowDBException(set, m_hstmt);
  }
  if (!direct) {
    do {
      code = odbc::Execute(m_hstmt);
    } while (code == SQL_STILL_EXECUTING);
    if (!m_pDatabase->Check(code)) m_pDatabase->ThrowDBException(code, m_hstmt);
  }
  m_bOpen = TRUE;
  // The code tested is that of Execute, or of ExecDirect in direct mode. Success with information
  // can mean that the driver put another concurrency in place of the one asked for, so the one in
  // force is read back before updates are allowed.
  if (code == SQL_SUCCESS_WITH_INFO) {
    intptr_t concurrency = 0;
    const RETCODE read = odbc::GetStatementAttribute(m_hstmt, SQL_CONCURRENCY, concurrency);
    if (!m_pDatabase->Check(read)) m_pDatabase->ThrowDBException(read, m_hstmt);
    if (concurrency == SQL_CONCUR_READ_ONLY) m_bUpdatable = m_bAppendable = FALSE;
  }
}

// A statement without result columns leaves m_nResultCols at 0 and describes nothing. ODBC counts
// columns from 1 while the cache counts from 0, so column n is kept at n - 1.
void KcOdbcRowset::AllocAndCacheFieldInfo() {
  short columns = 0;
  RETCODE code;
  do {
    code = odbc::NumResultCols(m_hstmt, columns);
  } while (code == SQL_STILL_EXECUTING);
  if (!m_pDatabase->Check(code)) m_pDatabase->ThrowDBException(code, m_hstmt);
  m_nResultCols = columns;
  if (columns <= 0) return;
  m_rgODBCFieldInfos.assign(static_cast<size_t>(columns), CODBCFieldInfo());
  const odbc::TextForm form = odbc::ConnectionTextForm(m_pDatabase->m_hdbc);
  for (short n = 1; n <= columns; ++n) {
    CODBCFieldInfo& info = m_rgODBCFieldInfos[static_cast<size_t>(n - 1)];
    std::string name;
    short type = 0;
    uint64_t precision = 0;
    short scale = 0;
    short nullable = 0;
    do {
      code = odbc::DescribeCol(m_hstmt, static_cast<unsigned short>(n), name, 256, type, precision, scale, nullable,
                                form);
    } while (code == SQL_STILL_EXECUTING);
    if (!m_pDatabase->Check(code)) m_pDatabase->ThrowDBException(code, m_hstmt);
    // A column without a name, such as an expression, is named by its zero-based position: the
    // first is C0, the third C2.
    if (name.empty())
      info.m_strName.Format("C%d", n - 1);
    else
      info.m_strName = CString(name.data(), static_cast<int>(name.size()));
    info.m_nSQLType = type;
    info.m_nPrecision = precision;
    info.m_nScale = scale;
    info.m_nNullability = nullable;
  }
}

// Every index is checked here, so one outside 0 to m_nResultCols - 1 raises a database exception
// instead of reaching past the cache.
CODBCFieldInfo& KcOdbcRowset::FieldInfo(short nIndex) {
  if (nIndex < 0 || nIndex >= m_nResultCols)
    AfxThrowDBException(AFX_SQL_ERROR_COLUMN_OUT_OF_RANGE, m_pDatabase, m_hstmt);
  return m_rgODBCFieldInfos[static_cast<size_t>(nIndex)];
}

bool KcOdbcRowset::InitRowInfo(KcRowInfo* pRowInfo, CString* pError) {
  try {
    // The count is set before the vector is fetched, and the loop stops at the shorter of the two
    // lists.
    pRowInfo->SetColumnCount(m_nResultCols);
    const KcColumnInfoVector* columns = pRowInfo->GetColumnInfoVector();
    for (short n = 0; n < m_nResultCols && n < columns->GetSize(); ++n) {
      KcColumnInfo* column = columns->GetAt(n);
      column->SetColumnName(m_rgODBCFieldInfos[static_cast<size_t>(n)].m_strName);
      column->SetColumnType(m_rgODBCFieldInfos[static_cast<size_t>(n)].m_nSQLType);
    }
  } catch (CException* e) {
    TakeError(e, pError);
    return false;
  }
  return true;
}

// Takes over the exception and deletes it, so a caller must neither use nor rethrow it afterwards.
// Only a database exception changes the error text; for other kinds pError keeps what it held.
void KcOdbcRowset::TakeError(CException* pException, CString* pError) {
  if (pError != nullptr) {
    if (auto* db = dynamic_cast<CDBException*>(pException)) {
      *pError = db->m_strError;
      pError->TrimRight("\n");
    }
  }
  pException->Delete();
}

// Both the older codes (SQL_DATE) and the newer ones (SQL_TYPE_DATE) are accepted, since drivers
// may report either. A time without a date counts as a date type as well.
bool KcOdbcRowset::IsDateType(SWORD nSQLType) {
  return nSQLType == SQL_DATE || nSQLType == SQL_TYPE_DATE || HasTime(nSQLType);
}

bool KcOdbcRowset::HasTime(SWORD nSQLType) {
  return nSQLType == SQL_TIME || nSQLType == SQL_TIMESTAMP || nSQLType == SQL_TYPE_TIME ||
         nSQLType == SQL_TYPE_TIMESTAMP;
}

// The row must have exactly one value per result column, otherwise it is refused without an error
// text. One variant serves all columns in turn, so the fill function has to clear it before use.
// The first column that fails ends the row, with the columns before it already set.
bool KcOdbcRowset::FillRow(KcRow* pRow, CString* pError,
                           const std::function<bool(short, CDBVariant&, KcColumnValue*)>& fill) {
  const KcColumnValueVector& values = pRow->GetColumnValueVector();
  if (values.GetSize() != m_nResultCols) return false;
  CDBVariant variant;
  try {
    for (short n = 0; n < m_nResultCols; ++n)
      if (!fill(n, variant, values.GetAt(n))) return false;
  } catch (CException* e) {
    TakeError(e, pError);
    return false;
  }
  return true;
}

bool KcOdbcRowset::StandardInitRow(KcRow* pRow, CString* pError) {
  return FillRow(pRow, pError, [&](short n, CDBVariant& variant, KcColumnValue* value) {
    return StandardFillColumn(n, variant, value, pError);
  });
}

// A bound column is settled from the block where possible. A text that did not fit, or a double
// whose text was no number, leaves the switch and is read like an unbound column. False means that
// the row fails; a null is a success.
bool KcOdbcRowset::StandardFillColumn(short nIndex, CDBVariant& varValue, KcColumnValue* pValue, CString* pError) {
  if (m_block.IsBound(nIndex)) {
    std::string_view text;
    double real = 0;
    switch (m_block.Read(nIndex, pValue, text, m_boundText, real)) {
      case KcOdbcRowBlock::KeBound::Null:
        pValue->SetNull();
        return true;
      case KcOdbcRowBlock::KeBound::Set:
        return true;
      case KcOdbcRowBlock::KeBound::Infinite: {
        // The driver is about to be asked for the value's text, and SQLGetData reads the row the
        // cursor stands on, which in a block need not be the current one.
        const RETCODE positioned = m_block.PositionForGetData(m_hstmt);
        if (!m_pDatabase->Check(positioned)) m_pDatabase->ThrowDBException(positioned, m_hstmt);
        KeepFinite(nIndex, real);
        pValue->SetDouble(real);
        return true;
      }
      case KcOdbcRowBlock::KeBound::Text:
        // The text is a view into the block or m_boundText and holds only until a later read or
        // fetch overwrites it. The column's reading tells whether it is a number or a date to be
        // put into local form.
        if (KcGlobalInfo::IsClientServerMode() && m_bAllowLocalFormatting) {
          CString local(text.data(), static_cast<int>(text.size()));
          LocaliseText(m_readings[static_cast<size_t>(nIndex)], local);
          pValue->SetFetchedText(std::string_view(local.GetString(), static_cast<size_t>(local.GetLength())));
          return true;
        }
        pValue->SetFetchedText(text);
        return true;
      case KcOdbcRowBlock::KeBound::TooLong:
        break;  // read again whole
    }
  }
  // For a block of one row this succeeds without calling the driver.
  const RETCODE positioned = m_block.PositionForGetData(m_hstmt);
  if (!m_pDatabase->Check(positioned)) m_pDatabase->ThrowDBException(positioned, m_hstmt);
  // The readings are empty when the rowset is not read the standard way; binary values then take
  // the general path below and become a file in GetNormalValue.
  if (!m_readings.empty() && m_readings[static_cast<size_t>(nIndex)].nCType == SQL_C_BINARY) {
    // Binary values go to their blob file piece by piece.
    bool bNull = false;
    // A null pointer alone does not tell a null value from a failure, so bNull is tested first.
    // The reference obtained here is given up with Release once the value has been handed the
    // blob.
    KcLOTempFile* blob =
        KcLOTempFile::Stream(m_pDatabase, m_hstmt, static_cast<unsigned short>(nIndex + 1), bNull, pError);
    if (bNull) {
      pValue->SetNull();
      return true;
    }
    if (blob == nullptr) return false;
    pValue->SetBlob(blob->GetFileName(), blob);
    blob->Release();
    return true;
  }
  BOOL isNull = FALSE;
  GetFieldValue(nIndex, varValue, 0, &isNull);
  if (isNull) {
    pValue->SetNull();
    return true;
  }
  return GetNormalValue(nIndex, varValue, pValue, FieldInfo(nIndex).m_nSQLType, pError);
}

// Dates are read as text and only the flags remember what they were: SQL_TYPE_TIMESTAMP becomes
// SQL_WCHAR with bDate and bTime set. Numerics keep their own read type, by which LocaliseText
// knows them. A nonzero nFieldType replaces the C type but leaves the read type and flags.
KcFieldReading KcOdbcRowset::StandardReading(short nIndex, short nFieldType) {
  const CODBCFieldInfo& info = FieldInfo(nIndex);
  KcFieldReading reading;
  reading.nReadType = info.m_nSQLType;
  if (IsDateType(info.m_nSQLType)) {
    reading.nReadType = SQL_WCHAR;
    reading.nCType = SQL_C_WCHAR;
    reading.bDate = true;
    reading.bTime = HasTime(info.m_nSQLType);
  }
  if (nFieldType != 0)
    reading.nCType = nFieldType;
  else if (reading.nCType == 0)
    reading.nCType = GetDefaultFieldType(reading.nReadType);
  return reading;
}

// Big integers, numerics and decimals are read as text because a double would lose digits:
// 9007199254740993, for one, has no exact double.
SWORD KcOdbcRowset::GetDefaultFieldType(SWORD nSQLType) {
  switch (nSQLType) {
    case SQL_WLONGVARCHAR:
    case SQL_WVARCHAR:
    case SQL_WCHAR:
    case SQL_BIGINT:
    case SQL_LONGVARCHAR:
    case SQL_CHAR:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_VARCHAR:
      return SQL_C_WCHAR;
    case SQL_BIT:
      return SQL_C_BIT;
    case SQL_TINYINT:
      return SQL_C_UTINYINT;
    case SQL_LONGVARBINARY:
    case SQL_VARBINARY:
    case SQL_BINARY:
      return SQL_C_BINARY;
    case SQL_INTEGER:
      return SQL_C_SLONG;
    case SQL_SMALLINT:
      return SQL_C_SSHORT;
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return SQL_C_DOUBLE;
    case SQL_REAL:
      return SQL_C_FLOAT;
    // StandardReading does not come here for these types, having already chosen text for them.
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
      return SQL_C_TIMESTAMP;
    default:
      // Identifiers (SQL_GUID), intervals and the types of one DBMS alone
      // (addresses, documents, arrays) arrive as the driver's text of them.
      return SQL_C_WCHAR;
  }
}

// Empties the variant, gives it the type to be read and returns the memory the driver is to fill,
// with its size in bytes in nLength. Text goes to the shared m_textBuffer and reaches the
// variant's string later; the other types are written straight into the variant. A null pointer
// means a C type that cannot be read.
void* KcOdbcRowset::GetDataBuffer(CDBVariant& varValue, SWORD nCType, SWORD nReadType, SQLULEN nPrecision,
                                  SQLLEN& nLength) {
  varValue.Clear();
  switch (nCType) {
    case SQL_C_BIT:
      varValue.m_dwType = DBVT_BOOL;
      varValue.m_boolVal = 0;  // the driver writes one byte of the four
      nLength = 4;
      return &varValue.m_boolVal;
    case SQL_C_UTINYINT:
      varValue.m_dwType = DBVT_UCHAR;
      nLength = 1;
      return &varValue.m_chVal;
    case SQL_C_SSHORT:
      varValue.m_dwType = DBVT_SHORT;
      nLength = 2;
      return &varValue.m_iVal;
    case SQL_C_SLONG:
      varValue.m_dwType = DBVT_LONG;
      nLength = 4;
      return &varValue.m_lVal;
    case SQL_C_FLOAT:
      varValue.m_dwType = DBVT_SINGLE;
      nLength = 4;
      return &varValue.m_fltVal;
    case SQL_C_DOUBLE:
      varValue.m_dwType = DBVT_DOUBLE;
      nLength = 8;
      return &varValue.m_dblVal;
    case SQL_C_TIMESTAMP:
      // The type is set after the allocation, so that a failing new leaves an empty variant and
      // not a date with no memory behind it. The string below keeps the same order.
      varValue.m_pdate = new TIMESTAMP_STRUCT{};
      varValue.m_dwType = DBVT_DATE;
      nLength = sizeof(TIMESTAMP_STRUCT);
      return varValue.m_pdate;
    case SQL_C_WCHAR: {
      varValue.m_pstring = new CString;
      varValue.m_dwType = DBVT_STRING;
      const SQLULEN units = std::min(GetTextLen(nReadType, nPrecision), kMaxFirstTextUnits);
      // The buffer is kept from column to column; only its first units count.
      if (m_textBuffer.size() < units) m_textBuffer.resize(static_cast<size_t>(units));
      m_nTextUnits = static_cast<size_t>(units);
      // The driver is given the buffer's bytes.
      nLength = static_cast<SQLLEN>(units * sizeof(char16_t));
      return m_textBuffer.data();
    }
    case SQL_C_BINARY: {
      // A long binary is first asked for a single byte, the rest following once its size is known.
      // Others get their declared size within limits: 16 stays 16, 1000000 becomes 8192, and 0
      // becomes 1 so that no empty block is allocated.
      const SQLULEN bytes =
          nReadType == SQL_LONGVARBINARY ? 1 : std::clamp<SQLULEN>(nPrecision, 1, kMaxFirstBinaryBytes);
      auto* value = new CLongBinary;
      value->m_hData = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(bytes));
      if (value->m_hData == nullptr) {
        delete value;
        AfxThrowMemoryException();
      }
      value->m_dwDataLength = static_cast<SIZE_T>(bytes);
      varValue.m_pbinary = value;
      varValue.m_dwType = DBVT_BINARY;
      nLength = static_cast<SQLLEN>(bytes);
      // The memory is returned locked, and whoever gives up the read has to unlock it before
      // clearing the variant.
      return GlobalLock(value->m_hData);
    }
    default:
      nLength = 0;
      return nullptr;
  }
}

// Reads one column with SQLGetData and completes it when the first buffer was too small. On a null
// or an exception the variant is left empty; binary memory is unlocked first in both cases, since
// Clear disposes of what the variant holds.
void KcOdbcRowset::ReadColumn(short nIndex, CDBVariant& varValue, const KcFieldReading& reading, BOOL* pbIsNull) {
  varValue.Clear();
  *pbIsNull = FALSE;
  if (m_nResultCols == 0) return;
  const CODBCFieldInfo& info = FieldInfo(nIndex);
  SQLLEN length = 0;
  void* buffer = GetDataBuffer(varValue, reading.nCType, reading.nReadType, info.m_nPrecision, length);
  if (buffer == nullptr) {
    // A type nothing can read arrives as null.
    *pbIsNull = TRUE;
    return;
  }
  SQLLEN indicator;
  try {
    indicator = GetData(m_pDatabase, m_hstmt, static_cast<short>(nIndex + 1), reading.nCType, buffer, length,
                        reading.nReadType);
  } catch (CException*) {
    if (varValue.m_dwType == DBVT_BINARY) GlobalUnlock(varValue.m_pbinary->m_hData);
    varValue.Clear();
    throw;
  }
  if (indicator == SQL_NULL_DATA) {
    if (varValue.m_dwType == DBVT_BINARY) GlobalUnlock(varValue.m_pbinary->m_hData);
    varValue.Clear();
    *pbIsNull = TRUE;
    return;
  }
  if (reading.nCType == SQL_C_DOUBLE && std::isinf(varValue.m_dblVal)) {
    KeepFinite(nIndex, varValue.m_dblVal);
  } else if (reading.nCType == SQL_C_WCHAR) {
    customGetLongCharDataAndCleanup(nIndex, indicator, varValue);
    if (KcGlobalInfo::IsClientServerMode() && m_bAllowLocalFormatting) LocaliseText(reading, *varValue.m_pstring);
  } else if (reading.nCType == SQL_C_BINARY) {
    // The binary memory is still locked here and is passed on that way.
    CustomGetLongBinaryDataAndCleanup(nIndex, indicator, *varValue.m_pbinary, length, reading.nReadType);
  }
}

// Keeps the infinity whenever the text gives no clear answer, so it may be called for any infinite
// value. The row must already be the statement's current one.
void KcOdbcRowset::KeepFinite(short nIndex, double& dValue) {
  // The driver's text of the value: a number in digits (not "Inf" or
  // "Infinity") that overflows stands for a finite value.
  char text[64] = {};
  SQLLEN indicator = 0;
  RETCODE code;
  do {
    code = odbc::GetData(m_hstmt, static_cast<unsigned short>(nIndex + 1), SQL_C_CHAR, text, sizeof text, &indicator);
  } while (code == SQL_STILL_EXECUTING);
  // A null, empty or cut-off text proves nothing, and the value stays infinite.
  if (code != SQL_SUCCESS || indicator <= 0 || static_cast<size_t>(indicator) >= sizeof text) return;
  const char* digits = text + (text[0] == '-' || text[0] == '+' ? 1 : 0);
  // With the sign skipped, "-Infinity" stops here at its first letter, while "-1e400" passes both
  // tests and becomes the lowest finite double, copysign keeping the minus.
  if (!std::isdigit(static_cast<unsigned char>(digits[0])) && digits[0] != '.') return;
  if (std::strspn(digits, "0123456789.eE+-") != std::strlen(digits)) return;
  dValue = std::copysign(std::numeric_limits<double>::max(), dValue);
}

// Numerics are known by their read type and dates by their flag, as their read type is plain text
// by now. Other texts stay as they are.
void KcOdbcRowset::LocaliseText(const KcFieldReading& reading, CString& text) const {
  CString local = text;
  if (reading.nReadType == SQL_NUMERIC || reading.nReadType == SQL_DECIMAL)
    local = LocalizeNumberText(text);
  else if (reading.bDate)
    local = LocalizeDateTimeText(text, 1, reading.bTime ? 6 : 3, FALSE);
  if (local != text) text = local;
}

// Completes a text whose first piece is already in m_textBuffer. With 4096 units offered and a
// value of 10000, the indicator is 20000 bytes: 4095 units have arrived and 5905 remain, so the
// next read asks for 5906 with the terminator and ends at 10000. The caller must have dealt with
// null before.
void KcOdbcRowset::customGetLongCharDataAndCleanup(short nIndex, SQLLEN nIndicator, CDBVariant& varValue) {
  // The buffer's own size would mislead: the value of 10000 units leaves it 10001 units long,
  // while the next column may have offered the driver only 50.
  const size_t bufferUnits = m_nTextUnits;
  const size_t capacity = bufferUnits > 0 ? bufferUnits - 1 : 0;
  // SQL_NO_TOTAL is negative and has to be tested before the cast. The last unit offered holds the
  // terminator, so a value that fills the whole buffer counts as truncated.
  bool truncated = nIndicator == SQL_NO_TOTAL || static_cast<size_t>(nIndicator) / 2 > capacity;
  size_t have = truncated ? capacity : static_cast<size_t>(nIndicator) / 2;
  SQLLEN remaining = nIndicator == SQL_NO_TOTAL ? SQL_NO_TOTAL : nIndicator / 2 - static_cast<SQLLEN>(have);
  while (truncated) {
    const size_t chunk = static_cast<size_t>(remaining == SQL_NO_TOTAL ? kUnknownSizeUnits : remaining) + 1;
    if (m_textBuffer.size() < have + chunk) m_textBuffer.resize(have + chunk);
    SQLLEN indicator = 0;
    RETCODE code;
    do {
      // Each piece starts on the terminator of the one before and overwrites it. The address is
      // taken after the resize, which may have moved the buffer.
      code = odbc::GetData(m_hstmt, static_cast<unsigned short>(nIndex + 1), SQL_C_WCHAR, &m_textBuffer[have],
                           static_cast<SQLLEN>(chunk * sizeof(char16_t)), &indicator);
    } while (code == SQL_STILL_EXECUTING);
    // Plain success marks the last piece, and the indicator gives its length in bytes.
    if (code == SQL_SUCCESS) {
      have += indicator > 0 ? static_cast<size_t>(indicator) / 2 : 0;
      truncated = false;
    } else if (code == SQL_SUCCESS_WITH_INFO) {
      // More is to come: the piece was filled except for its terminator, and the indicator counts
      // what was left before this read.
      have += chunk - 1;
      remaining = indicator == SQL_NO_TOTAL ? SQL_NO_TOTAL : indicator / 2 - static_cast<SQLLEN>(chunk - 1);
    } else {
      // SQL_NO_DATA: the first read had it all.
      if (code == SQL_NO_DATA) break;
      m_pDatabase->ThrowDBException(code, m_hstmt);
    }
  }
  // Converting only the complete value keeps together a surrogate pair that was split between two
  // reads.
  const std::string text = korvane::Utf16ToUtf8(std::u16string_view(m_textBuffer.data(), have));
  *varValue.m_pstring = CString(text.data(), static_cast<int>(text.size()));
}

void KcOdbcRowset::CustomGetLongBinaryDataAndCleanup(short nIndex, SQLLEN nActualSize, CLongBinary& value,
                                                     SQLLEN nBufferLength, SWORD nSQLType) {
  GetLongBinaryDataAndCleanup(m_pDatabase, m_hstmt, static_cast<short>(nIndex + 1), nActualSize, value,
                              nBufferLength, nSQLType);
}

// The comparison relies on the order of the variant types: null, the numbers, dates and
// DBVT_STRING come before DBVT_BINARY. Types other than these fail without an error text.
bool KcOdbcRowset::GetNormalValue(short /*nIndex*/, CDBVariant& varValue, KcColumnValue* pValue,
                                  SWORD /*nSQLType*/, CString* pError) {
  if (varValue.m_dwType <= DBVT_STRING) {
    pValue->SetDBVariant(varValue);
    return true;
  }
  if (varValue.m_dwType != DBVT_BINARY) return false;
  CLongBinary& binary = *varValue.m_pbinary;
  // The pointer is good only while the memory is locked, so the blob is loaded before the unlock,
  // and the unlock comes before the test so that a failure passes through it too.
  const void* bytes = GlobalLock(binary.m_hData);
  KcLOTempFile* blob = KcLOTempFile::Load(bytes, static_cast<LONG>(binary.m_dwDataLength), pError);
  GlobalUnlock(binary.m_hData);
  // A value whose file could not be written fails its row rather than
  // keeping the value of an earlier row.
  if (blob == nullptr) return false;
  pValue->SetBlob(blob->GetFileName(), blob);
  blob->Release();
  return true;
}
