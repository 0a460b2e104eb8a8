/*
 * Opens a worker's Jov connection on the worker thread itself, then carries out the requests
 * handed to it one at a time. Setup publishes the connection under the thread lock once it is
 * open; the request handlers reach it through Conn() and so need setup to have succeeded. Results
 * go into the request object, while failures travel through the thread's last error, which is read
 * back when the request is marked complete.
 */
#include "common/dblink/db_conn_thread_jov.h"

#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_conn_thread_select.h"
#include "common/dblink/dblink.h"
#include "common/dblink/jov_database.h"
#include "common/dblink/jov_rowset.h"
#include "platform/kernel/debug_output.h"
#include "resources/sharedres/connections.h"

namespace {

// The open type a Jov rowset is given; it reads forward only whatever it is.
constexpr UINT kJovOpenType = 2;

}  // namespace

KcDbConnThreadJov::KcDbConnThreadJov(const KcDbConnInfoJov* pInfo, KcDbConnPoolMgr* pPool)
    : KcDbConnThread(pPool, pInfo->Copy()) {}

KcDbConnThreadJov::~KcDbConnThreadJov() = default;

bool KcDbConnThreadJov::SetupThreadProc() {
  // Made here, so that its server connection belongs to this thread.
  auto* pConn = new KcDbConnJov;
  CString strError;
  KcDbConnOpenOptionsJov options(static_cast<KcDbConnInfoJov*>(m_pConnInfo));
  options.promptForLogin = false;
  options.takeDialogLogin = false;
  options.errorText = &strError;
  options.tryStoredLogin = !m_pConnInfo->GetConnectionString().IsEmpty();
  options.workerThreadOpen = true;
  if (pConn->Open(&options, false)) {
    {
      // The lock covers only the pointer swap; the slow open above runs without it, so other users
      // of the lock are not held up by a connect.
      CSingleLock lock(&m_threadLock, TRUE);
      m_pConn = pConn;
    }
    // The thread's DBMS type stays generic: the name and version are Jov's.
    KeDBMSType eType = m_eDBMSType;
    KcDbConnJov::GetDBMSTypeInfo(pConn->GetDbConn(), m_strDBMSName, m_strDBMSVersion, eType);
    m_bSupportsTransactions = true;
    m_bConnected = true;
    return true;
  }
  CString strText;
  if (strError.IsEmpty()) KcDblink::LoadStringW(IDS_CONNECTION_NOT_OPENED, strText);
  CSingleLock lock(&m_threadLock, TRUE);
  m_strLastError = strError.IsEmpty() ? strText : strError;
  // The connection was not stored in m_pConn on this path, so the reference made by new must be
  // dropped here.
  pConn->Release();
  return false;
}

bool KcDbConnThreadJov::ProcessRequest(KcDbRequest* pRequest) {
  ::OutputDebugString("\r\nDblink:DbConnThreadJov:ProcessRequest called.\r\n");
  bool bSuccess = true;
  try {
    switch (pRequest->GetRequestType()) {
      case KcDbRequest::SELECT:
        // AddRow takes the row description from the head of this list, so a row left from an
        // earlier select would shape the new rows.
        ResetRowList();
        bSuccess = ProcessSelect(static_cast<KcDbQuery*>(pRequest));
        break;
      case KcDbRequest::EXECUTE: {
        CString strResult;
        bSuccess = ProcessExecute(static_cast<KcDbExecute*>(pRequest), strResult);
        if (bSuccess) static_cast<KcDbExecute*>(pRequest)->SetResult(strResult);
        break;
      }
      case KcDbRequest::CALLBACK_REQUEST:
        bSuccess = ProcessCallbackRequest(pRequest);
        break;
      default:
        // Stored-procedure columns are an ODBC request.
        SetLastError(CString());
        bSuccess = false;
    }
  } catch (CMemoryException* pException) {
    pException->Delete();
    SetMemoryError();
    bSuccess = false;
  }
  CString strError;
  if (!bSuccess) GetLastError(strError);
  // Reached after a memory exception too, so the request is still completed; strError stays empty
  // on success.
  pRequest->SetCompletedEvent(bSuccess, &strError);
  return bSuccess;
}

bool KcDbConnThreadJov::ProcessSelect(KcDbQuery* pQuery) {
  return RunSelect<KcJovRowset>(
      pQuery, true,
      [this] { return CreateRowset(m_eDBMSType, Conn()->GetDbConn(), static_cast<KcDbConnInfoJov*>(m_pConnInfo)); },
      kJovOpenType, 0);
}

bool KcDbConnThreadJov::ProcessExecute(KcDbExecute* pRequest, CString& strResult) {
  if (m_bTerminateRequest) return false;
  if (!BindValues(pRequest->GetParams())) return false;
  CString strText;
  // strText has two roles: the statement's result on success, the error text on failure.
  if (Conn()->ExecStatement(pRequest->GetStatement(), &strText)) {
    strResult = strText;
    return true;
  }
  SetLastError(strText);
  return false;
}
