/*
 * Runs pooled requests over one ODBC connection that the worker thread opens for itself. Selects,
 * statements and stored-procedure descriptions first pass through CheckConnection, which refuses a
 * dead connection and sets the isolation level. Handlers return a bool and leave the reason for a
 * failure in the thread's last error; ProcessRequest copies that text into the request's
 * completion. The m_bConnected flag ties these together: setup raises it, and a connection found
 * dead lowers it.
 */
#include "common/dblink/db_conn_thread_odbc.h"

#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/dblink.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "common/dblink/db_conn_thread_select.h"
#include "platform/odbc/odbc_calls.h"
#include "resources/sharedres/connections.h"

KcDbConnThreadODBC::KcDbConnThreadODBC(const KcDbConnInfoODBC* pInfo, KcDbConnPoolMgr* pPool)
    : KcDbConnThread(pPool, pInfo->Copy()) {}

KcDbConnThreadODBC::~KcDbConnThreadODBC() = default;

// Builds the connection locally and stores it in m_pConn only after Open succeeds, so a failed
// open leaves no half-open connection for the request handlers. The options turn off dialogs and
// data source selection, and errorText collects the reason instead.
bool KcDbConnThreadODBC::SetupThreadProc() {
  auto* pConn = new KcDbConnODBC;
  CString strError;
  KcDbConnOpenOptionsODBC options(static_cast<KcDbConnInfoODBC*>(m_pConnInfo));
  options.workerThreadOpen = true;
  options.selectDataSource = false;
  options.useDataSourceList = false;
  options.promptForLogin = false;
  options.useOwnLoginDialog = false;
  options.callerFlag2 = false;
  options.errorText = &strError;
  options.useConnectionString = !m_pConnInfo->GetConnectionString().IsEmpty();
  // Without a connection string the descriptor's login is what connects.
  options.sendCredentials = true;
  if (pConn->Open(&options, false)) {
    {
      CSingleLock lock(&m_threadLock, TRUE);
      m_pConn = pConn;
    }
    // Fills m_eDBMSType directly; NewRowset later passes it to CreateRowset to choose the rowset
    // for this DBMS.
    KcDbConnODBC::GetDBMSTypeInfo(pConn->GetDbConn(), m_strDBMSName, m_strDBMSVersion, m_eDBMSType);
    m_bSupportsTransactions = pConn->SupportsTransactions();
    m_bConnected = true;
    return true;
  }
  CSingleLock lock(&m_threadLock, TRUE);
  m_strLastError = strError.IsEmpty() ? LoadDblinkString(IDS_CONNECTION_NOT_OPENED) : strError;
  pConn->Release();
  return false;
}

// Dispatches by request type, and the casts rely on that type matching the object's real class. A
// memory exception becomes an ordinary failure, so SetCompletedEvent is still reached.
bool KcDbConnThreadODBC::ProcessRequest(KcDbRequest* pRequest) {
  bool bSuccess = true;
  try {
    switch (pRequest->GetRequestType()) {
      case KcDbRequest::SELECT:
        ResetRowList();
        bSuccess = ProcessSelect(static_cast<KcDbQuery*>(pRequest));
        break;
      case KcDbRequest::EXECUTE: {
        CString strResult;
        auto* pExecute = static_cast<KcDbExecute*>(pRequest);
        bSuccess = ProcessExecute(pExecute, strResult);
        if (bSuccess) pExecute->SetResult(strResult);
        break;
      }
      case KcDbRequest::CALLBACK_REQUEST:
        bSuccess = ProcessCallbackRequest(pRequest);
        break;
      case KcDbRequest::SP_COLUMNS:
        bSuccess = ProcessStoredProcedure(static_cast<KcDbQuerySPColumns*>(pRequest));
        break;
      default: bSuccess = false;
    }
  } catch (CMemoryException* pException) {
    pException->Delete();
    SetMemoryError();
    bSuccess = false;
  }
  CString strError;
  if (!bSuccess) {
    // The error text is copied before the connection is probed, and the probe writes to its own
    // string, so the request reports its own failure.
    GetLastError(strError);
    // A connection that died during the request ends the thread now, so
    // that the next request finds a thread with a live connection.
    CString strDead;
    if (m_bConnected && ConnectionDead(strDead)) m_bConnected = false;
  }
  pRequest->SetCompletedEvent(bSuccess, &strError);
  return bSuccess;
}

// A missing database object or connection handle counts as dead with an empty message. If the
// driver cannot answer the attribute query, the connection counts as alive, so a driver without
// this attribute does not lose its connections.
bool KcDbConnThreadODBC::ConnectionDead(CString& strMessage) {
  KcOdbcDatabase* pDatabase = Conn()->GetDbConn();
  strMessage.Empty();
  if (pDatabase == nullptr || pDatabase->m_hdbc == nullptr) return true;
  uint32_t nDead = 0;
  const short nCode = korvane::odbc::GetConnectionAttribute(pDatabase->m_hdbc, SQL_ATTR_CONNECTION_DEAD, nDead);
  if ((nCode != SQL_SUCCESS && nCode != SQL_SUCCESS_WITH_INFO) || nDead != SQL_CD_TRUE) return false;
  const std::vector<korvane::odbc::Diagnostic> diagnostics = korvane::odbc::Diagnostics(pDatabase->m_hdbc, nullptr);
  if (!diagnostics.empty()) strMessage = diagnostics.front().message.c_str();
  return true;
}

// Must run before the database handle is used: ConnectionDead has ruled out a null database and a
// null handle by the time the isolation level is set.
bool KcDbConnThreadODBC::CheckConnection() {
  CString strMessage;
  if (ConnectionDead(strMessage)) {
    SetLastError(strMessage.IsEmpty() ? LoadDblinkString(IDS_CONNECTION_LOST) : strMessage);
    m_bConnected = false;
    return false;
  }
  KcOdbcDatabase* pDatabase = Conn()->GetDbConn();
  // The return code is not looked at, so a driver that refuses the level does not fail the
  // request.
  korvane::odbc::SetConnectionAttribute(
      pDatabase->m_hdbc, SQL_ATTR_TXN_ISOLATION,
      m_pConnInfo->GetSupportDirtyReads() ? SQL_TXN_READ_UNCOMMITTED : SQL_TXN_READ_COMMITTED);
  return true;
}

// CheckConnection runs before RunSelect and its result becomes bLive. When it is false, RunSelect
// sends no setup, select or cleanup statements and only reports the failure.
bool KcDbConnThreadODBC::ProcessSelect(KcDbQuery* pQuery) {
  return RunSelect<KcOdbcRowset>(pQuery, CheckConnection(), [this] { return NewRowset(); }, CRecordset::forwardOnly,
                                 CRecordset::readOnly);
}

// The upper-case copy serves only the search, so the caller's spelling is kept. For example,
// "GetOrders 5" becomes "{Call GetOrders 5}", "call GetOrders" becomes "{call GetOrders}", and
// "{call GetOrders}" comes back unchanged.
CString KcDbConnThreadODBC::MakeProcedureCall(const CString& strProcedure) {
  CString strUpper = strProcedure;
  strUpper.MakeUpper();
  const int nCall = strUpper.Find(CString("CALL "));
  CString strCall = strProcedure;
  if (nCall < 0 && strProcedure.Find('{') < 0)
    strCall = "{Call " + strProcedure;
  else if (nCall == 0)
    strCall = "{" + strProcedure;
  if (strCall.Find('}') < 0) strCall += "}";
  return strCall;
}

// Handles both ways of failing, a memory exception and a null result, and records the memory error
// for either. The caller owns the rowset; RunSelect deletes it after use.
KcOdbcRowset* KcDbConnThreadODBC::NewRowset() {
  KcOdbcRowset* pRowset = nullptr;
  try {
    pRowset = CreateRowset(m_eDBMSType, Conn()->GetDbConn(), static_cast<KcDbConnInfoODBC*>(m_pConnInfo));
  } catch (CMemoryException* pException) {
    pException->Delete();
  }
  if (pRowset == nullptr) SetMemoryError();
  return pRowset;
}

// Lists result columns by preparing the call and describing them one by one. Names are appended as
// they are read, so a failure at a later column leaves the earlier names in the caller's list. A
// null list is allowed: the columns are still described but not stored.
bool KcDbConnThreadODBC::ProcessStoredProcedure(KcDbQuerySPColumns* pRequest) {
  if (m_bTerminateRequest) return false;
  if (!CheckConnection()) return false;
  // The call is prepared and its result described, never run.
  KcOdbcDatabase* pDatabase = Conn()->GetDbConn();
  HSTMT hstmt = nullptr;
  RETCODE nCode = korvane::odbc::AllocStatement(pDatabase->m_hdbc, &hstmt);
  if (nCode != SQL_SUCCESS && nCode != SQL_SUCCESS_WITH_INFO) {
    SetQueryError(LoadDblinkString(IDS_QUERY_FAILED));
    return false;
  }
  const std::string strCall(MakeProcedureCall(pRequest->GetQueryString()));
  // The text form is asked for once and used for both the call text and the column names, so both
  // follow the same encoding.
  const korvane::odbc::TextForm form = korvane::odbc::ConnectionTextForm(pDatabase->m_hdbc);
  short nColumns = 0;
  nCode = korvane::odbc::Prepare(hstmt, strCall, form);
  if (nCode == SQL_SUCCESS || nCode == SQL_SUCCESS_WITH_INFO) nCode = korvane::odbc::NumResultCols(hstmt, nColumns);
  bool bSuccess = nCode == SQL_SUCCESS || nCode == SQL_SUCCESS_WITH_INFO;
  // ODBC numbers result columns from 1, and 0 is the bookmark column. With nColumns at 0 the loop
  // is skipped and the request succeeds with no names.
  for (short nColumn = 1; bSuccess && nColumn <= nColumns; ++nColumn) {
    std::string name;
    short nType = 0, nScale = 0, nNullable = 0;
    uint64_t nPrecision = 0;
    nCode = korvane::odbc::DescribeCol(hstmt, static_cast<unsigned short>(nColumn), name, 256, nType, nPrecision,
                                       nScale, nNullable, form);
    bSuccess = nCode == SQL_SUCCESS || nCode == SQL_SUCCESS_WITH_INFO;
    if (bSuccess && pRequest->GetColumnList() != nullptr) {
      CString strName = name.c_str();
      if (strName.IsEmpty()) strName.Format("C%d", nColumn - 1);
      pRequest->GetColumnList()->AddTail(strName);
    }
  }
  // The diagnostics belong to the statement handle, so they must be read before FreeStatement
  // drops it.
  if (!bSuccess) {
    const std::vector<korvane::odbc::Diagnostic> diagnostics =
        korvane::odbc::Diagnostics(pDatabase->m_hdbc, hstmt);
    SetQueryError(diagnostics.empty() ? LoadDblinkString(IDS_QUERY_FAILED) : CString(diagnostics.front().message.c_str()));
  }
  korvane::odbc::FreeStatement(hstmt, SQL_DROP);
  return bSuccess;
}

// Null clears the values, which is how they are taken off after a statement. Without a database
// object nothing is bound, and the result is still true.
bool KcDbConnThreadODBC::BindValues(KcSqlParams* pParams) {
  if (m_pConn != nullptr && Conn()->GetDbConn() != nullptr) Conn()->GetDbConn()->SetParams(pParams);
  return true;
}

bool KcDbConnThreadODBC::ProcessExecute(KcDbExecute* pRequest, CString& strResult) {
  if (m_bTerminateRequest) return false;
  if (!CheckConnection()) return false;
  CString strText;
  BindValues(pRequest->GetParams());
  const bool bDone = m_pConn->ExecStatement(pRequest->GetStatement(), &strText);
  // Unbinds before the outcome is examined, so both the success and failure paths leave no values
  // for the next statement.
  BindValues(nullptr);
  if (bDone) {
    pRequest->SetResult(strText);
    strResult = strText;
    return true;
  }
  SetLastError(strText);
  return false;
}

