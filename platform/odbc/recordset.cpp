/*
 * Runs one statement on a database object: AllocHstmt makes it, a subclass's Open has to execute
 * it and fill the column descriptions, and FetchRow turns the code of each fetch into the end flag
 * or an exception. Close drops the statement and returns the recordset to its unopened state.
 * Fetches and column reads that answer SQL_STILL_EXECUTING are repeated at once until they finish,
 * so they block the caller.
 */
#include "platform/odbc/recordset.h"

#include <cstring>
#include <new>

#include "platform/odbc/odbc_calls.h"

namespace odbc = korvane::odbc;

CRecordset::CRecordset(CDatabase* pDatabase) : m_pDatabase(pDatabase) {}

// A virtual call would not reach a subclass from here, so cleanup that an override of Close adds
// must run before this destructor.
CRecordset::~CRecordset() { CRecordset::Close(); }

void CRecordset::Close() {
  if (m_hstmt != nullptr) {
    odbc::FreeStatement(m_hstmt, SQL_DROP);
    m_hstmt = nullptr;
  }
  m_rgODBCFieldInfos.clear();
  m_nResultCols = 0;
  m_bOpen = FALSE;
  m_bEOF = m_bBOF = TRUE;
}

const CODBCFieldInfo& CRecordset::GetODBCFieldInfo(short nIndex) const {
  // The bound is m_nResultCols, not the vector's size, so whoever fills the descriptions must keep
  // the two equal.
  if (nIndex < 0 || nIndex >= m_nResultCols)
    AfxThrowDBException(AFX_SQL_ERROR_COLUMN_OUT_OF_RANGE, m_pDatabase, m_hstmt);
  return m_rgODBCFieldInfos[static_cast<size_t>(nIndex)];
}

BOOL CRecordset::AllocHstmt() {
  // A statement already held is reused, so calling this again does not leak a handle.
  if (m_hstmt != nullptr) return TRUE;
  if (m_pDatabase == nullptr || !m_pDatabase->IsOpen()) return FALSE;
  HSTMT hstmt = nullptr;
  if (!m_pDatabase->Check(odbc::AllocStatement(m_pDatabase->m_hdbc, &hstmt)) || hstmt == nullptr) return FALSE;
  m_hstmt = hstmt;
  return TRUE;
}

void CRecordset::OnSetOptions(HSTMT hstmt) {
  // The database's options go first, so the cursor type and concurrency set below win where both
  // name the same attribute.
  m_pDatabase->OnSetOptions(hstmt);
  if (m_nOpenType == forwardOnly) odbc::SetStatementAttribute(hstmt, SQL_CURSOR_TYPE, SQL_CURSOR_FORWARD_ONLY);
  odbc::SetStatementAttribute(hstmt, SQL_CONCURRENCY, m_dwConcurrency);
}

void CRecordset::MoveFirst() {
  m_bBOF = FALSE;
  FetchRow();
}

void CRecordset::MoveNext() {
  if (m_bEOF) return;
  FetchRow();
}

void CRecordset::FetchRow() {
  // A statement without result columns, such as an UPDATE, has no cursor to fetch from; it is at
  // its end without asking the driver.
  if (m_nResultCols == 0) {
    m_bEOF = TRUE;
    return;
  }
  RETCODE code;
  do {
    code = FetchNextRow();
  } while (code == SQL_STILL_EXECUTING);
  if (code == SQL_NO_DATA) {
    m_bEOF = TRUE;
    return;
  }
  if (!m_pDatabase->Check(code)) m_pDatabase->ThrowDBException(code, m_hstmt);
  m_bEOF = FALSE;
}

RETCODE CRecordset::FetchNextRow() { return odbc::FetchNext(m_hstmt); }

SQLLEN CRecordset::GetData(CDatabase* pdb, HSTMT hstmt, short nFieldIndex, short nFieldType, LPVOID pvData,
                           SQLLEN nLen, short /*nSQLType*/) {
  SQLLEN indicator = 0;
  RETCODE code;
  do {
    code = odbc::GetData(hstmt, static_cast<unsigned short>(nFieldIndex), nFieldType, pvData, nLen, &indicator);
  } while (code == SQL_STILL_EXECUTING);
  if (code == SQL_NO_DATA || !pdb->Check(code)) pdb->ThrowDBException(code, hstmt);
  return indicator;
}

void CRecordset::GetLongBinaryDataAndCleanup(CDatabase* pdb, HSTMT hstmt, short nFieldIndex, SQLLEN nActualSize,
                                             CLongBinary& value, SQLLEN nBufferLength, short nSQLType) {
  // The block arrives locked. The lock is given up first because GlobalReAlloc may move the block;
  // each round below locks it anew.
  GlobalUnlock(value.m_hData);
  if (nActualSize == SQL_NULL_DATA) {
    value.m_dwDataLength = 0;
    return;
  }
  // The first read filled the block; a driver that cannot tell the size
  // still says whether more follows, so the rest is read in steps.
  SQLLEN have = nBufferLength;
  SQLLEN total = nActualSize;
  if (total != SQL_NO_TOTAL && total <= have) {
    value.m_dwDataLength = static_cast<SIZE_T>(total);
    return;
  }
  if (nSQLType != SQL_LONGVARBINARY && nSQLType != SQL_VARBINARY && nSQLType != SQL_BINARY) {
    value.m_dwDataLength = static_cast<SIZE_T>(have);
    return;
  }
  for (;;) {
    // With the size unknown the room doubles plus 4096: 1000 bytes held make 6096, then 16288. A
    // known size of 10000 with 4096 held leaves one read of 5904.
    const SQLLEN target = total == SQL_NO_TOTAL ? have * 2 + 4096 : total;
    HGLOBAL grown = GlobalReAlloc(value.m_hData, static_cast<SIZE_T>(target), GMEM_MOVEABLE);
    if (grown == nullptr) AfxThrowMemoryException();
    value.m_hData = grown;
    auto* bytes = static_cast<char*>(GlobalLock(value.m_hData));
    SQLLEN indicator = 0;
    RETCODE code;
    do {
      code = odbc::GetData(hstmt, static_cast<unsigned short>(nFieldIndex), SQL_C_BINARY, bytes + have,
                           target - have, &indicator);
    } while (code == SQL_STILL_EXECUTING);
    GlobalUnlock(value.m_hData);
    if (code == SQL_SUCCESS) {
      value.m_dwDataLength = static_cast<SIZE_T>(have + (indicator > 0 ? indicator : 0));
      return;
    }
    if (code != SQL_SUCCESS_WITH_INFO) pdb->ThrowDBException(code, hstmt);
    // More data follows. The indicator counts what was left before this read, so it is added to
    // the old value of have, which moves on only afterwards.
    total = indicator == SQL_NO_TOTAL ? SQL_NO_TOTAL : have + indicator;
    have = target;
  }
}

SQLULEN CRecordset::GetTextLen(short nSQLType, SQLULEN nPrecision) {
  if (nSQLType == SQL_LONGVARCHAR || nSQLType == SQL_LONGVARBINARY || nSQLType == SQL_WLONGVARCHAR) return 1;
  // A precision of 10 gives 11, or 13 for NUMERIC and DECIMAL.
  SQLULEN length = nPrecision + 1;
  if (nSQLType == SQL_NUMERIC || nSQLType == SQL_DECIMAL) length += 2;
  return length;
}
