/*
 * Looks after one ODBC connection handle from allocation to release. AllocConnect comes first and
 * sets the options that must precede connecting; the driver's properties are read once connected.
 * The connect itself is reported through SetConnected, which decides whether Free disconnects.
 * Transactions are made by switching auto-commit off and on again.
 */
#include "platform/odbc/database.h"

#include "platform/odbc/odbc.h"
#include "platform/odbc/odbc_calls.h"

namespace odbc = korvane::odbc;

CDatabase::~CDatabase() { Free(); }

void CDatabase::Close() { Free(); }

BOOL CDatabase::Check(RETCODE nRetCode) const {
  return nRetCode == SQL_SUCCESS || nRetCode == SQL_SUCCESS_WITH_INFO || nRetCode == SQL_NO_DATA;
}

BOOL CDatabase::CanTransact() {
  if (m_hdbc == nullptr) return FALSE;
  // The driver must both answer and name some transaction support; a failed query counts as none.
  uint32_t capable = SQL_TC_NONE;
  return Check(odbc::GetInfoNumber(m_hdbc, SQL_TXN_CAPABLE, capable, 2)) && capable != SQL_TC_NONE;
}

BOOL CDatabase::BeginTrans() {
  if (m_hdbc == nullptr) return FALSE;
  return Check(odbc::SetConnectionAttribute(m_hdbc, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF));
}

BOOL CDatabase::CommitTrans() {
  if (m_hdbc == nullptr) return FALSE;
  const BOOL ended = Check(odbc::EndTransaction(m_hdbc, SQL_COMMIT));
  // Auto-commit comes back on even when the commit failed, and the result reports the commit
  // alone.
  odbc::SetConnectionAttribute(m_hdbc, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
  return ended;
}

BOOL CDatabase::Rollback() {
  if (m_hdbc == nullptr) return FALSE;
  const BOOL ended = Check(odbc::EndTransaction(m_hdbc, SQL_ROLLBACK));
  odbc::SetConnectionAttribute(m_hdbc, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
  return ended;
}

void CDatabase::OnSetOptions(HSTMT hstmt) {
  if (m_dwQueryTimeout != 0) odbc::SetStatementAttribute(hstmt, SQL_QUERY_TIMEOUT, m_dwQueryTimeout);
}

void CDatabase::BindParameters(HSTMT) {}

void CDatabase::ThrowDBException(RETCODE nRetCode, HSTMT hstmt) { AfxThrowDBException(nRetCode, this, hstmt); }

void CDatabase::AllocConnect(DWORD dwOptions) {
  if (m_hdbc != nullptr) return;
  void* environment = odbc::SharedEnvironment();
  HDBC hdbc = nullptr;
  const RETCODE code = odbc::AllocConnection(environment, &hdbc);
  // A success code with a null handle is turned into SQL_ERROR, so the exception never carries
  // success.
  if (!Check(code) || hdbc == nullptr) AfxThrowDBException(code == SQL_SUCCESS ? SQL_ERROR : code, nullptr, nullptr);
  m_hdbc = hdbc;
  // ODBC takes the cursor library choice only before connecting, and the login time-out must be
  // there when the connect starts.
  if (m_dwLoginTimeout != 0) odbc::SetConnectionAttribute(m_hdbc, SQL_ATTR_LOGIN_TIMEOUT, m_dwLoginTimeout);
  if ((dwOptions & useCursorLib) != 0) odbc::SetConnectionAttribute(m_hdbc, SQL_ATTR_ODBC_CURSORS, SQL_CUR_USE_ODBC);
}

void CDatabase::VerifyConnect() {
  std::string name;
  if (!odbc::GetInfoText(m_hdbc, SQL_DBMS_NAME, name, 256)) ThrowDBException(SQL_ERROR);
}

void CDatabase::GetConnectInfo() {
  std::string quote;
  // An empty answer gives a blank, while a failed query leaves the earlier character in place.
  if (odbc::GetInfoText(m_hdbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, 4)) m_chIDQuote = quote.empty() ? ' ' : quote[0];
  uint32_t identifierCase = 0;
  if (Check(odbc::GetInfoNumber(m_hdbc, SQL_IDENTIFIER_CASE, identifierCase, 2)))
    m_nIdentifierCase = static_cast<unsigned short>(identifierCase);
  uint32_t concurrency = 0;
  m_bSupportsLocking = Check(odbc::GetInfoNumber(m_hdbc, SQL_SCROLL_CONCURRENCY, concurrency, 4)) &&
                       (concurrency & SQL_SCCO_LOCK) != 0;
}

void CDatabase::Free() {
  if (m_hdbc == nullptr) return;
  if (m_bConnected) odbc::Disconnect(m_hdbc);
  odbc::FreeConnection(m_hdbc);
  // Clearing the handle makes a second call harmless, as when the destructor follows Close.
  m_hdbc = nullptr;
  m_bConnected = false;
}
