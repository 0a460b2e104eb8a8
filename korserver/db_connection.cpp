/*
 * Wraps one ODBC or Jov database object in a connection that opens it, runs statements on it and
 * hands out rowsets that read through it. Exceptions of the class library end at these methods:
 * TakeException copies and deletes them, and the caller gets an HRESULT plus a kept message. Each
 * failure is also tested for a lost connection, and a lost one is marked as not connected. Bound
 * values are set first and used up by the next statement or rowset. Rowsets point into the
 * connection's database object, so they are closed and cut off from it before it is closed or
 * deleted.
 */
#include "korserver/db_connection.h"

#include <algorithm>
#include <new>

#include "common/dblink/connect_string.h"
#include "common/dblink/db_conn.h"
#include "common/dblink/db_conn_jov.h"
#include "common/dblink/jov_database.h"
#include "common/dblink/jov_rowset.h"
#include "common/dblink/log_writer.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "korserver/module_state.h"
#include "korserver/server_settings.h"
#include "korserver/text_conversions.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/odbc/odbc_calls.h"
#include "resources/korserver/resource.h"

using korserver::FromWide;
using korserver::LoadModuleString;
using korserver::ToBstr;

namespace {

// Under HKEY_LOCAL_MACHINE; each value is named after a data source and holds its connect string.
constexpr char kConnectionStringsKey[] = "SOFTWARE\\Tessaro\\Korvane\\4.0\\World Server\\ConnectionStrings";
constexpr DWORD kDefaultQueryTimeLimit = 300;
// The login time-out of a connection that the pool opens.
constexpr DWORD kLoginTimeoutSeconds = 30;

// The statement texts of a statement block.
const char kBeginWork[] = "begin work;";
const char kCommitWork[] = "commit work;";
const char kRollbackWork[] = "rollback work;";

// The casts are needed because Format takes variable arguments, which would otherwise receive
// CString objects. A string resource with one placeholder leaves the second argument unused.
CString Formatted(UINT nId, const CString& strFirst, const CString& strSecond = CString()) {
  CString strText;
  strText.Format(LoadModuleString(nId), LPCTSTR(strFirst), LPCTSTR(strSecond));
  return strText;
}

// The error of a class-library exception: its return code, text and state
// text; the exception is deleted.
struct DbError {
  // Starts as SQL_ERROR so that an exception without a return code still goes through the
  // lost-connection tests, which answer false at once for other codes, SQL_INVALID_HANDLE apart.
  RETCODE nCode = SQL_ERROR;
  CString strText;
  CString strState;
  bool bMemory = false;
};

// Takes over the exception: everything needed is copied first, because Delete ends the object and
// the caller's pointer is dead afterwards. Running out of memory sets bMemory alone, with no text,
// so callers check that flag before they use the message.
DbError TakeException(CException* pException) {
  DbError error;
  if (auto* pDb = dynamic_cast<CDBException*>(pException)) {
    error.nCode = pDb->m_nRetCode;
    error.strText = pDb->m_strError;
    error.strState = pDb->m_strStateNativeOrigin;
  } else if (dynamic_cast<CMemoryException*>(pException) != nullptr) {
    error.bMemory = true;
  } else {
    char buffer[512] = {};
    pException->GetErrorMessage(buffer, sizeof buffer);
    error.strText = buffer;
  }
  pException->Delete();
  // Drivers end their records with line breaks, which would otherwise show up inside formatted
  // messages.
  error.strText.TrimRight();
  return error;
}

// Whether the driver reports the connection as dead (SQL_ATTR_CONNECTION_DEAD).
bool DriverSaysDead(CDatabase* pDatabase) {
  // Without a connection handle there is nothing to ask, so the answer is "not dead" and the
  // decision rests on the error's own text.
  if (pDatabase == nullptr || pDatabase->m_hdbc == nullptr) return false;
  uint32_t nDead = 0;
  const short nCode = korvane::odbc::GetConnectionAttribute(pDatabase->m_hdbc, SQL_ATTR_CONNECTION_DEAD, nDead);
  return (nCode == SQL_SUCCESS || nCode == SQL_SUCCESS_WITH_INFO) && nDead == SQL_CD_TRUE;
}

// The code, text and state are judged first; the driver is asked only when they don't settle it
// and the code is SQL_ERROR. The database may be null here.
bool IsLost(CDatabase* pDatabase, const DbError& error) {
  return IsConnectionLostError(error.nCode, error.strText, error.strState) ||
         (error.nCode == SQL_ERROR && DriverSaysDead(pDatabase));
}

// Compares the whole text without regard to case, final semicolon included: "COMMIT WORK;"
// matches, "commit work" does not and is run as ordinary SQL.
bool IsStatement(const CString& strStatement, const char* pszText) {
  return strStatement.CompareNoCase(pszText) == 0;
}

}  // namespace

// MFC's hook for setting options on a statement handle before it runs. The base class sets its
// options first, then the handle is published for CancelRunningStatement.
void KcServerOdbcDatabase::OnSetOptions(HSTMT hstmt) {
  KcOdbcDatabase::OnSetOptions(hstmt);
  std::lock_guard<std::mutex> lock(m_statementLock);
  m_hRunning = hstmt;
}

// Takes the same lock as the cancel, so it waits for a cancel in progress; when it returns, that
// call no longer uses the handle.
void KcServerOdbcDatabase::StatementDone() {
  std::lock_guard<std::mutex> lock(m_statementLock);
  m_hRunning = nullptr;
}

// The lock is held across the driver call so that StatementDone cannot forget the handle in the
// middle of it. True means that a handle was recorded and the cancel was sent; the driver's answer
// is not looked at.
bool KcServerOdbcDatabase::CancelRunningStatement() {
  std::lock_guard<std::mutex> lock(m_statementLock);
  if (m_hRunning == nullptr) return false;
  korvane::odbc::Cancel(m_hRunning);
  return true;
}

DWORD QueryTimeLimitSeconds() {
  return korserver::ReadSettingNumber("Query Time Limit").value_or(kDefaultQueryTimeLimit);
}

// With SQL_ERROR, a state text holding "State:08S01" gives true, and "State:42000" gives false
// unless the error text mentions "network". Other codes, such as SQL_NO_DATA, give false whatever
// the texts say. The state is matched with its letter case, the error text without.
bool IsConnectionLostError(RETCODE nCode, const CString& strError, const CString& strState) {
  if (nCode == SQL_INVALID_HANDLE) return true;
  if (nCode != SQL_ERROR) return false;
  CString strLower = strError;
  strLower.MakeLower();
  return strLower.Find("network") >= 0 || strState.Find("State:08") >= 0;
}

// A hit counts only at the start of a line, so the same letters inside a record are passed over.
// In "State:42000,Native:1\nState:28000,Native:2" the hit is at index 21, after the line break at
// 20, and gives true. Searching on from nAt + 1 lets a later record still match.
bool IsLoginRefusal(const CString& strState, const CString& strError) {
  // Each record starts a line: "State:28P01,Native:...".
  for (int nAt = strState.Find("State:28"); nAt >= 0; nAt = strState.Find("State:28", nAt + 1))
    if (nAt == 0 || strState[nAt - 1] == '\n') return true;
  // psqlODBC reports every failed connect as 08001; the refusal is then
  // read from the PostgreSQL server's own words (its class 28 messages).
  CString strLower = strError;
  // The phrases below are written in lower case to match this lowered copy; a new one must be too.
  strLower.MakeLower();
  for (const char* pszRefusal : {"authentication failed", "no pg_hba.conf entry", "no password supplied",
                                 "is not permitted to log in"})
    if (strLower.Find(pszRefusal) >= 0) return true;
  // Both halves are needed, in this order: role "kim" does not exist is a refusal, while database
  // "kim" does not exist is not, since it lacks the first half.
  const int nRole = strLower.Find("role \"");
  return nRole >= 0 && strLower.Find("\" does not exist", nRole) >= 0;
}

// ---------------------------------------------------------------------------
// KcDbConnection

HRESULT KcDbConnection::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  return KcComObject::CreateInstance<KcDbConnection>(pUnkOuter, riid, ppv);
}

KcDbConnection* KcDbConnection::Create() { return CreateObject<KcDbConnection>(); }

KcDbConnection::KcDbConnection() = default;

// Rowsets go first because they read through the database object deleted below. An exception from
// closing is swallowed, as none may leave a destructor. The object can exist without being
// connected, after a failed Open, a Close or a loss; the explicit close is then skipped.
KcDbConnection::~KcDbConnection() {
  CloseAllRowsets();
  if (m_pDatabase != nullptr) {
    if (m_bConnected) {
      try {
        if (auto* pJov = dynamic_cast<KcJovDatabase*>(m_pDatabase))
          pJov->CustomClose();
        else
          m_pDatabase->Close();
      } catch (CException* pException) {
        pException->Delete();
      }
    }
    delete m_pDatabase;
  }
}

// Refuses a second Open while connected. After a failed Open the database object stays in
// m_pDatabase, and the next Open or the destructor deletes it.
HRESULT KcDbConnection::Open(LPCWSTR dsn, LPCWSTR userName, LPCWSTR password, unsigned long connType,
                             unsigned long options, long supportsDirtyReads) {
  if (dsn == nullptr) return E_INVALIDARG;
  if (m_bConnected) return E_UNEXPECTED;
  if (connType != DBCONN_ODBC && connType != DBCONN_JOV) return E_INVALIDARG;
  m_strDSN = FromWide(dsn);
  CString strUser = FromWide(userName);
  CString strPassword = FromWide(password);
  m_nConnType = connType;
  m_bLoginRefused = false;
  HRESULT hr;
  if (connType == DBCONN_JOV) {
    auto* pJov = new (std::nothrow) KcJovDatabase();
    // The new object is tested before the old one is deleted, so a failed allocation leaves
    // m_pDatabase as it was.
    if (pJov == nullptr) return E_OUTOFMEMORY;
    delete m_pDatabase;
    m_pDatabase = pJov;
    short nCode = SQL_ERROR;
    try {
      nCode = pJov->CustomOpenEx(m_strDSN, strUser, strPassword);
    } catch (CException* pException) {
      m_strMessage = TakeException(pException).strText;
    }
    if (nCode == SQL_SUCCESS || nCode == SQL_SUCCESS_WITH_INFO) {
      bool bIUS = false;
      KcDbConnJov::GetDBMSTypeInfo(pJov, m_strDBMSName, m_strDBMSVersion, m_eDBMSType, &bIUS);
      m_bConnected = true;
      hr = S_OK;
    } else {
      // An exception's text takes precedence; the Jov library's last error is fetched only when
      // there is no message yet.
      if (m_strMessage.IsEmpty()) m_strMessage = pJov->getLastErrorString();
      m_bLoginRefused = true;
      hr = E_FAIL;
    }
  } else {
    hr = OpenOdbc(strUser, strPassword, options, supportsDirtyReads);
  }
  // The password is needed no longer.
  strPassword.Empty();
  return hr;
}

CString MakeServerConnectString(const CString& strDSN, const CString& strUser, const CString& strPassword) {
  CString strStored;
  HKEY hKey = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kConnectionStringsKey, 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
    char buffer[2048] = {};
    DWORD nType = 0;
    // One byte is held back so the zeroed buffer stays terminated even when the stored text has no
    // terminator. A value longer than 2047 bytes fails the query, and the connect string is then
    // built from the name.
    DWORD nSize = sizeof buffer - 1;
    if (RegQueryValueExA(hKey, strDSN, nullptr, &nType, reinterpret_cast<BYTE*>(buffer), &nSize) ==
            ERROR_SUCCESS &&
        nType == REG_SZ)
      strStored = CString(buffer);
    RegCloseKey(hKey);
  }
  CString strConnect;
  if (!strStored.IsEmpty()) {
    // Done before the string is split into parts: "Driver=My%20Driver" is parsed as "Driver=My
    // Driver".
    strStored.Replace("%20", " ");
    KcODBCConnectString parts(strStored, false);
    parts.MakeConnectStringNewUserAndPassword(strConnect, strUser, strPassword, KcODBCServerKeyword());
    return strConnect;
  }
  // User name and password are brace-quoted when they hold a character
  // that would end or open a part, so neither can add parts of its own.
  strConnect = "DSN=" + strDSN;
  // An empty user or password adds no part at all. For the data source Sales, user kim and
  // password a;b the result is "DSN=Sales;UID=kim;PWD={a;b};". The log lines carry the name and
  // the user; the password must stay out of them.
  if (!strUser.IsEmpty()) {
    strConnect += ";UID=" + QuoteConnectStringValue(strUser);
    LOGINFO(LoadModuleString(IDS_CONNECT_DSN_USER), strDSN, strUser);
  } else {
    LOGINFO(LoadModuleString(IDS_CONNECT_DSN), strDSN);
  }
  if (!strPassword.IsEmpty()) strConnect += ";PWD=" + QuoteConnectStringValue(strPassword);
  strConnect += ";";
  return strConnect;
}

// Puts a new database object in place, connects it, then reads the DBMS type. m_bConnected is set
// last, so the early returns leave the connection closed.
HRESULT KcDbConnection::OpenOdbc(const CString& strUser, const CString& strPassword, unsigned long options,
                                 long supportsDirtyReads) {
  auto* pDatabase = new (std::nothrow) KcServerOdbcDatabase();
  if (pDatabase == nullptr) {
    m_strMessage = LoadModuleString(IDS_OUT_OF_MEMORY);
    return E_OUTOFMEMORY;
  }
  delete m_pDatabase;
  m_pDatabase = pDatabase;
  CString strConnect;
  try {
    strConnect = MakeServerConnectString(m_strDSN, strUser, strPassword);
  } catch (CMemoryException* pException) {
    pException->Delete();
    m_strMessage = LoadModuleString(IDS_OUT_OF_MEMORY);
    return E_OUTOFMEMORY;
  }
  // A server has nobody to answer a driver's log-in dialog; without this option an incomplete
  // connect string could block the thread instead of failing.
  DWORD dwOptions = CDatabase::noOdbcDialog;
  if ((options & ODBC_OPEN_READONLY) != 0) dwOptions |= CDatabase::openReadOnly;
  if ((options & ODBC_OPEN_USECURSORLIB) != 0) dwOptions |= CDatabase::useCursorLib;
  // Must come before the connect, since the login time-out acts only while the connection is being
  // made.
  pDatabase->SetLoginTimeout(kLoginTimeoutSeconds);
  pDatabase->SetQueryTimeout(QueryTimeLimitSeconds());
  try {
    const RETCODE nCode = pDatabase->CustomOpenEx(strConnect, dwOptions, nullptr);
    // The string holds the password, so it is emptied as soon as the connect returns, and in the
    // handler when it throws.
    strConnect.Empty();
    if (nCode != SQL_SUCCESS && nCode != SQL_SUCCESS_WITH_INFO) return E_FAIL;
  } catch (CException* pException) {
    strConnect.Empty();
    const DbError error = TakeException(pException);
    if (error.bMemory) return E_OUTOFMEMORY;
    LOGINFO(LoadModuleString(IDS_CONNECTION_OPEN_FAILED), error.strText);
    m_strMessage = error.strText;
    m_bLoginRefused = IsLoginRefusal(error.strState, error.strText);
    return E_FAIL;
  }
  // Needs the live connection handle, so it follows the connect. A driver that refuses the level
  // does not fail the Open; the flag records only a change that was accepted.
  if (supportsDirtyReads != 0 && SetIsolation(SQL_TXN_READ_UNCOMMITTED)) m_bDirtyReadSet = true;
  CString strName, strVersion;
  KeDBMSType eType = GENERIC;
  // When the type cannot be read, the connection still opens and the members keep their values,
  // GENERIC at first. The type later selects the rowset class in KcRowset::Open.
  if (KcDbConnODBC::GetDBMSTypeInfo(pDatabase, strName, strVersion, eType)) {
    m_strDBMSName = strName;
    m_strDBMSVersion = strVersion;
    m_eDBMSType = eType;
  }
  LOGINFO(LoadModuleString(IDS_CONNECTION_OPENED));
  m_bConnected = true;
  return S_OK;
}

bool KcDbConnection::SetIsolation(intptr_t nLevel) {
  if (m_pDatabase == nullptr || m_pDatabase->m_hdbc == nullptr) return false;
  const short nCode = korvane::odbc::SetConnectionAttribute(m_pDatabase->m_hdbc, SQL_ATTR_TXN_ISOLATION, nLevel);
  return nCode == SQL_SUCCESS || nCode == SQL_SUCCESS_WITH_INFO;
}

// Clients may still hold these rowsets. Clearing the database pointer makes a later Open on one
// fail with E_FAIL instead of reaching a database that may be gone. Release gives up the reference
// that the list has held since OpenRowset.
void KcDbConnection::CloseAllRowsets() {
  for (KcRowset* pRowset : m_rowsets) {
    pRowset->Close();
    pRowset->ClearDatabase();
    pRowset->Release();
  }
  m_rowsets.clear();
}

// The rowsets are closed even when closing the database then fails. After such a failure the
// connection still counts as connected, so Close can be called again, unless the error shows that
// it is lost.
HRESULT KcDbConnection::Close() {
  if (!m_bConnected) return E_UNEXPECTED;
  CloseAllRowsets();
  try {
    if (auto* pJov = dynamic_cast<KcJovDatabase*>(m_pDatabase))
      pJov->CustomClose();
    else if (m_pDatabase != nullptr)
      m_pDatabase->Close();
  } catch (CException* pException) {
    const DbError error = TakeException(pException);
    LOGINFO(LoadModuleString(IDS_CONNECTION_CLOSE_FAILED), error.strText);
    m_strMessage = Formatted(IDS_CLOSE_DATA_SOURCE_FAILED, m_strDSN, error.strText);
    if (IsLost(m_pDatabase, error)) m_bConnected = false;
    return E_FAIL;
  }
  m_bConnected = false;
  m_bInStatementBlock = false;
  m_bDirtyReadSet = false;
  LOGINFO(LoadModuleString(IDS_CONNECTION_CLOSED));
  return S_OK;
}

HRESULT KcDbConnection::GetLastError(BSTR* lastError) {
  if (lastError == nullptr) return E_INVALIDARG;
  *lastError = nullptr;
  if (m_strMessage.IsEmpty()) return E_FAIL;
  return ToBstr(m_strMessage, lastError);
}

HRESULT KcDbConnection::BeginStatementBlock(unsigned long flags) {
  if (m_bInStatementBlock) return E_FAIL;
  if ((flags & SUPPORT_DIRTY_READ) != 0) {
    if (!m_bDirtyReadSet) {
      // The level is set before the transaction starts, because ODBC does not allow the isolation
      // to change while one is open.
      if (SetIsolation(SQL_TXN_READ_UNCOMMITTED)) m_bDirtyReadSet = true;
      RunStatement(kBeginWork);
    }
  } else if (m_bDirtyReadSet) {
    // The flag is cleared only if the driver accepted the change, so a refused one is tried again
    // at the next call.
    if (SetIsolation(SQL_TXN_READ_COMMITTED)) m_bDirtyReadSet = false;
  }
  return S_OK;
}

// With no block open there is nothing to end, which counts as success, so a caller may end a block
// without asking first.
HRESULT KcDbConnection::EndStatementBlock(long commit) {
  if (!m_bInStatementBlock) return S_OK;
  return RunStatement(commit != 0 ? kCommitWork : kRollbackWork);
}

HRESULT KcDbConnection::ExecuteStatement(LPCWSTR statement) {
  if (!m_bConnected) return E_UNEXPECTED;
  if (statement == nullptr) return E_INVALIDARG;
  return RunStatement(FromWide(statement));
}

// Runs both the block texts and the clients' statements, so a client that sends "begin work;"
// opens a statement block as well. A failed statement leaves its text in m_strMessage, except when
// memory ran out.
HRESULT KcDbConnection::RunStatement(const CString& strStatement) {
  if (!m_bConnected || m_pDatabase == nullptr) return E_UNEXPECTED;
  auto* pServerDatabase = dynamic_cast<KcServerOdbcDatabase*>(m_pDatabase);
  const bool bBound = m_bHasParams;
  // Cleared before the statement runs, so the values of one that fails are not bound to the one
  // after it.
  m_bHasParams = false;
  if (bBound && RefusesBoundValues()) return E_FAIL;
  HRESULT hr = S_OK;
  try {
    // The block texts are not sent as SQL: they become the library's transaction calls, so its own
    // record of the open transaction agrees with m_bInStatementBlock.
    if (IsStatement(strStatement, kBeginWork)) {
      if (m_pDatabase->BeginTrans()) m_bInStatementBlock = true;
    } else if (IsStatement(strStatement, kCommitWork) || IsStatement(strStatement, kRollbackWork)) {
      const bool bDone =
          IsStatement(strStatement, kCommitWork) ? m_pDatabase->CommitTrans() : m_pDatabase->Rollback();
      // Clearing the dirty-read flag too makes the next BeginStatementBlock with
      // SUPPORT_DIRTY_READ set the level and begin a transaction again. With the flag left set it
      // would do neither.
      if (bDone) {
        m_bInStatementBlock = false;
        m_bDirtyReadSet = false;
      }
    } else {
      LOGINFO("%s", strStatement);
      CString strResult;
      // The database is lent a pointer to m_params for this one call. It is taken back afterwards,
      // and in the handler as well, since an exception skips the line after ExecuteSQL.
      m_pDatabase->SetParams(bBound ? &m_params : nullptr);
      m_pDatabase->ExecuteSQL(strStatement, strResult);
      m_pDatabase->SetParams(nullptr);
      m_strMessage = strResult;
    }
  } catch (CException* pException) {
    m_pDatabase->SetParams(nullptr);
    const DbError error = TakeException(pException);
    if (error.bMemory) {
      hr = E_OUTOFMEMORY;
    } else {
      LOGINFO(LoadModuleString(IDS_STATEMENT_FAILED), error.strText);
      m_strMessage = error.strText;
      // From here on statements return E_UNEXPECTED and OpenRowset E_FAIL until the connection is
      // opened again.
      if (IsLost(m_pDatabase, error)) m_bConnected = false;
      hr = E_FAIL;
    }
  }
  // Stands after the handler so that the handle is forgotten on success and on failure alike. A
  // Jov connection has no such object and records no handle.
  if (pServerDatabase != nullptr) pServerDatabase->StatementDone();
  return hr;
}

// Replaces earlier values as a whole. An empty list clears the flag, and the next statement then
// runs without parameters.
void KcDbConnection::SetBoundParams(const std::vector<KcBoundParam>& params) {
  m_params = KcSqlParams();
  for (const KcBoundParam& param : params) {
    switch (param.kind) {
      case KcBoundParam::kNull:
        m_params.AddNull();
        break;
      case KcBoundParam::kNumber:
        // Whole numbers are bound as integers, others as the text that was written, so no digits
        // change on the way: 42 equals its cast and is bound as the integer 42, while 2.5 is cut
        // to 2, differs, and is bound as "2.5".
        if (param.number == static_cast<double>(static_cast<int32_t>(param.number)))
          m_params.AddInteger(static_cast<int32_t>(param.number));
        else
          m_params.AddText(param.text);
        break;
      case KcBoundParam::kText:
        m_params.AddText(param.text);
        break;
    }
  }
  m_bHasParams = !params.empty();
}

// Callers return E_FAIL when this is true, before anything is sent to the database. A null
// database gives false.
bool KcDbConnection::RefusesBoundValues() {
  // Jov takes statement texts only: its values could only be pasted in.
  if (dynamic_cast<KcJovDatabase*>(m_pDatabase) == nullptr) return false;
  m_strMessage = Formatted(IDS_JOV_VALUES_UNBOUND, m_strDSN);
  LOGINFO("%s", m_strMessage);
  return true;
}

// Gives false on a Jov connection too, as it keeps no statement handle to cancel.
bool KcDbConnection::CancelStatement() {
  auto* pServerDatabase = dynamic_cast<KcServerOdbcDatabase*>(m_pDatabase);
  return pServerDatabase != nullptr && pServerDatabase->CancelRunningStatement();
}

// Marks the loss only: the database object stays until the next Open or the destructor, and the
// open rowsets stay in the list.
void KcDbConnection::LoseConnection(const CString& strError) {
  m_strMessage = Formatted(IDS_CONNECTION_LOST, m_strDSN, strError);
  LOGINFO("%s", m_strMessage);
  m_bConnected = false;
}

HRESULT KcDbConnection::OpenRowset(LPCWSTR query, unsigned long options, IRowset** rowset) {
  if (rowset == nullptr) return E_INVALIDARG;
  *rowset = nullptr;
  const bool bBound = m_bHasParams;
  m_bHasParams = false;
  if (!m_bConnected) return E_FAIL;
  if (bBound && RefusesBoundValues()) return E_FAIL;
  KcRowset* pRowset = KcRowset::Create(m_pDatabase, m_eDBMSType);
  if (pRowset == nullptr) return E_OUTOFMEMORY;
  // The values are lent for the length of Open, which is when the statement runs; fetching rows
  // later does not need them.
  if (m_pDatabase != nullptr) m_pDatabase->SetParams(bBound ? &m_params : nullptr);
  const HRESULT hr = pRowset->Open(query, options);
  if (m_pDatabase != nullptr) m_pDatabase->SetParams(nullptr);
  if (FAILED(hr)) {
    // The message must be copied before Release, which deletes the failed rowset together with its
    // text.
    m_strMessage = pRowset->GetMessage();
    if (pRowset->ConnectionLost()) LoseConnection(pRowset->GetMessage());
    pRowset->Release();
    return hr;
  }
  // Two references exist from here: the one from Create belongs to the list, and the added one to
  // the caller. The rowset lives until both are released, in either order.
  m_rowsets.push_back(pRowset);
  pRowset->AddRef();
  *rowset = pRowset;
  return S_OK;
}

// Accepts only a rowset that this connection handed out and still lists. It leaves the list even
// if its Close fails, for example with E_UNEXPECTED because the client had already closed it.
HRESULT KcDbConnection::CloseRowset(IRowset* rowset) {
  KcRowset* pRowset = KcRowset::FromInterface(rowset);
  const auto it = std::find(m_rowsets.begin(), m_rowsets.end(), pRowset);
  if (pRowset == nullptr || it == m_rowsets.end()) return E_INVALIDARG;
  const HRESULT hr = pRowset->Close();
  if (FAILED(hr) && pRowset->ConnectionLost()) LoseConnection(pRowset->GetMessage());
  // Done before Release, after which the object may be gone.
  pRowset->ClearDatabase();
  m_rowsets.erase(it);
  pRowset->Release();
  // The handle recorded when the rowset opened stays the running statement while rows are read, so
  // a cancel can reach a slow fetch; it is forgotten here.
  if (auto* pServerDatabase = dynamic_cast<KcServerOdbcDatabase*>(m_pDatabase)) pServerDatabase->StatementDone();
  return hr;
}

HRESULT KcDbConnection::IsConnected(long* connected) {
  if (connected == nullptr) return E_INVALIDARG;
  *connected = m_bConnected ? 1 : 0;
  return S_OK;
}

// ---------------------------------------------------------------------------
// KcRowset

KcRowset* KcRowset::Create(KcOdbcDatabase* pDatabase, KeDBMSType eDBMSType) {
  return new (std::nothrow) KcRowset(pDatabase, eDBMSType);
}

KcRowset::KcRowset(KcOdbcDatabase* pDatabase, KeDBMSType eDBMSType)
    : m_pDatabase(pDatabase), m_eDBMSType(eDBMSType) {
  // Each living rowset holds one module lock, which the destructor gives back.
  ++korserver::ModuleLockCount();
}

KcRowset::~KcRowset() {
  DeleteUnderlying();
  if (m_pFirstRow != nullptr) m_pFirstRow->Release();
  --korserver::ModuleLockCount();
}

// Serves the destructor and the failure paths of Open, so an error from closing is dropped and
// leaves the recorded message alone. Both pointers are reset, because the other methods read "both
// null" as "not open".
void KcRowset::DeleteUnderlying() {
  if (m_pOdbcRowset != nullptr) {
    try {
      m_pOdbcRowset->Close();
    } catch (CException* pException) {
      pException->Delete();
    }
    delete m_pOdbcRowset;
    m_pOdbcRowset = nullptr;
  }
  delete m_pJovRowset;
  m_pJovRowset = nullptr;
}

// Asks for the class's own ID, which a foreign IRowset is expected not to answer; the result is
// then null. The pointer carries no reference, so the caller must not release it.
KcRowset* KcRowset::FromInterface(IRowset* pRowset) {
  if (pRowset == nullptr) return nullptr;
  void* pOwn = nullptr;
  if (FAILED(pRowset->QueryInterface(CLSID_Rowset, &pOwn))) return nullptr;
  return static_cast<KcRowset*>(pOwn);
}

HRESULT KcRowset::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRowset)) {
    *ppv = static_cast<IRowset*>(this);
    AddRef();
    return S_OK;
  }
  // Hands out the class pointer itself without AddRef, for FromInterface, which casts it straight
  // back to KcRowset. The pointer stored must therefore be this, not one of the interface.
  if (IsEqualIID(riid, CLSID_Rowset)) {
    *ppv = this;
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG KcRowset::Release() {
  // The count is kept in a local because the member is gone after delete.
  const ULONG count = --m_nRefs;
  if (count == 0) delete this;
  return count;
}

// The lost flag is set here and never reset. The connection reads it after a failed Open or Close
// of the rowset and then marks itself as lost.
void KcRowset::RecordError(UINT nMessage, RETCODE nCode, const CString& strError, const CString& strState) {
  LOGINFO(LoadModuleString(nMessage), strError);
  m_strMessage = strError;
  if (IsLost(m_pDatabase, DbError{nCode, strError, strState, false})) m_bConnectionLost = true;
}

HRESULT KcRowset::Open(LPCWSTR query, unsigned long options) {
  if (query == nullptr) return E_INVALIDARG;
  if (m_pDatabase == nullptr) return E_FAIL;
  // Drops what an earlier Open left, so that its rowset is not leaked when a new one is made.
  DeleteUnderlying();
  try {
    if (auto* pJov = dynamic_cast<KcJovDatabase*>(m_pDatabase)) {
      m_bJov = true;
      m_pJovRowset = new KcJovGenericDBMSRowset(pJov);
      // The setting is passed on when the underlying rowset is made, so AllowLocalFormatting has
      // to be called before Open to have an effect.
      m_pJovRowset->AllowLocalFormatting(m_bAllowLocalFormatting);
    } else {
      m_bJov = false;
      m_pOdbcRowset = CreateRowset(m_eDBMSType, m_pDatabase, nullptr);
      if (m_pOdbcRowset == nullptr) return E_OUTOFMEMORY;
      m_pOdbcRowset->AllowLocalFormatting(m_bAllowLocalFormatting);
    }
  } catch (CException* pException) {
    const DbError error = TakeException(pException);
    if (error.bMemory) return E_OUTOFMEMORY;
    RecordError(IDS_ROWSET_CREATE_FAILED, error.nCode, error.strText, error.strState);
    return E_FAIL;
  }
  const CString strQuery = FromWide(query);
  // Line ends are changed in this copy for the log; the query goes to the database as it came.
  CString strLogged = strQuery;
  strLogged.Replace("\n", "\r\n");
  LOGINFO("%s", strLogged);
  try {
    const BOOL bOpened = m_bJov ? m_pJovRowset->Open(CRecordset::forwardOnly, strQuery, options)
                                : m_pOdbcRowset->Open(CRecordset::forwardOnly, strQuery, options);
    if (!bOpened) {
      DeleteUnderlying();
      return E_FAIL;
    }
  } catch (CException* pException) {
    const DbError error = TakeException(pException);
    DeleteUnderlying();
    if (error.bMemory) return E_OUTOFMEMORY;
    RecordError(IDS_ROWSET_OPEN_FAILED, error.nCode, error.strText, error.strState);
    return E_FAIL;
  }
  return S_OK;
}

// When closing throws, the underlying rowset and the first row are kept, so Close can be tried
// again and the destructor still frees them. After a successful Close another one returns
// E_UNEXPECTED.
HRESULT KcRowset::Close() {
  if (m_pOdbcRowset == nullptr && m_pJovRowset == nullptr) return E_UNEXPECTED;
  try {
    if (m_pOdbcRowset != nullptr)
      m_pOdbcRowset->Close();
    else
      m_pJovRowset->Close();
  } catch (CException* pException) {
    const DbError error = TakeException(pException);
    RecordError(IDS_ROWSET_CLOSE_FAILED, error.nCode, error.strText, error.strState);
    return E_FAIL;
  }
  if (m_pFirstRow != nullptr) m_pFirstRow->Release();
  m_pFirstRow = nullptr;
  delete m_pOdbcRowset;
  m_pOdbcRowset = nullptr;
  delete m_pJovRowset;
  m_pJovRowset = nullptr;
  return S_OK;
}

HRESULT KcRowset::GetLastError(BSTR* lastError) {
  if (lastError == nullptr) return E_INVALIDARG;
  *lastError = nullptr;
  if (m_strMessage.IsEmpty()) return E_FAIL;
  return ToBstr(m_strMessage, lastError);
}

HRESULT KcRowset::IsEOF(long* eof) {
  if (eof == nullptr) return E_INVALIDARG;
  if (m_pOdbcRowset == nullptr && m_pJovRowset == nullptr) return E_UNEXPECTED;
  *eof = (m_pOdbcRowset != nullptr ? m_pOdbcRowset->IsEOF() != FALSE : m_pJovRowset->IsEOF()) ? 1 : 0;
  return S_OK;
}

HRESULT KcRowset::MoveNext() {
  if (m_pOdbcRowset == nullptr && m_pJovRowset == nullptr) return E_UNEXPECTED;
  try {
    if (m_pOdbcRowset != nullptr)
      m_pOdbcRowset->MoveNext();
    else
      m_pJovRowset->MoveNext();
  } catch (CException* pException) {
    const DbError error = TakeException(pException);
    if (error.bMemory) return E_OUTOFMEMORY;
    RecordError(IDS_ROWSET_MOVE_FAILED, error.nCode, error.strText, error.strState);
    return E_FAIL;
  }
  return S_OK;
}

// Reads the record the rowset stands on and does not move it. The first row builds the layout with
// InitRowInfo; later rows take it from m_pFirstRow, which saves describing the columns for each
// row.
HRESULT KcRowset::GetCurrentRow(KcRow** ppRow) {
  if (ppRow == nullptr) return E_INVALIDARG;
  *ppRow = nullptr;
  if (m_pOdbcRowset == nullptr && m_pJovRowset == nullptr) return E_UNEXPECTED;
  // Starts as null so that the handler has nothing to release when creating the row itself throws.
  KcRow* pRow = nullptr;
  CString strError;
  try {
    pRow = new KcRow;
    if (m_pFirstRow != nullptr) {
      pRow->SetRowInfo(m_pFirstRow->GetRowInfo());
    } else {
      auto* pInfo = new KcRowInfo;
      const bool bFilled = m_pOdbcRowset != nullptr ? m_pOdbcRowset->InitRowInfo(pInfo, &strError)
                                                    : m_pJovRowset->InitRowInfo(pInfo, &strError);
      if (!bFilled) {
        pInfo->Release();
        pRow->Release();
        if (!strError.IsEmpty()) RecordError(IDS_ROW_GET_FAILED, SQL_ERROR, strError, CString());
        return E_FAIL;
      }
      pRow->SetRowInfo(pInfo);
      // Gives up this method's own reference now that the row has been given the layout.
      pInfo->Release();
    }
    const bool bRead =
        m_pOdbcRowset != nullptr ? m_pOdbcRowset->InitRow(pRow, &strError) : m_pJovRowset->InitRow(pRow, &strError);
    if (!bRead) {
      pRow->Release();
      // No state is known here, so SQL_ERROR with an empty one is passed; only "network" in the
      // text or the driver's own answer can then mark the connection as lost.
      RecordError(IDS_ROW_GET_FAILED, SQL_ERROR, strError, CString());
      return E_FAIL;
    }
  } catch (CException* pException) {
    if (pRow != nullptr) pRow->Release();
    const DbError error = TakeException(pException);
    if (error.bMemory) return E_OUTOFMEMORY;
    RecordError(IDS_ROW_GET_FAILED, error.nCode, error.strText, error.strState);
    return E_FAIL;
  }
  // Kept only once it has been read in full, so a failed row never serves as the source of the
  // layout. The added reference belongs to m_pFirstRow and lasts until Close or the destructor;
  // the original one goes to the caller.
  if (m_pFirstRow == nullptr) {
    m_pFirstRow = pRow;
    pRow->AddRef();
  }
  *ppRow = pRow;
  return S_OK;
}
