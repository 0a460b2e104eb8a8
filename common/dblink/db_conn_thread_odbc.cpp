#include "common/dblink/db_conn_thread_odbc.h"

#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/dblink.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "datapak/row_info.h"
#include "platform/odbc/odbc_calls.h"
#include "resources/sharedres/connections.h"

namespace {

CString LoadDblinkString(UINT nID) {
  CString strText;
  KcDblink::LoadStringW(nID, strText);
  return strText;
}

bool IsStatement(const CString& strStatement, LPCTSTR lpszWords) {
  CString strWord = strStatement;
  strWord.Trim();
  strWord.TrimRight(';');
  strWord.TrimRight();
  return strWord.CompareNoCase(lpszWords) == 0;
}

}  // namespace

KcDbConnThreadODBC::KcDbConnThreadODBC(const KcDbConnInfoODBC* pInfo, KcDbConnPoolMgr* pPool)
    : KcDbConnThread(pPool, pInfo->Copy()) {}

KcDbConnThreadODBC::~KcDbConnThreadODBC() { delete m_pRowList; }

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

bool KcDbConnThreadODBC::ProcessRequest(KcDbRequest* pRequest) {
  bool bSuccess = true;
  try {
    switch (pRequest->GetRequestType()) {
      case KcDbRequest::SELECT: {
        {
          CSingleLock lock(&m_threadLock, TRUE);
          if (m_pRowList == nullptr)
            m_pRowList = new KcRowDLP;
          else
            m_pRowList->RemoveAll();
        }
        bSuccess = ProcessSelect(static_cast<KcDbQuery*>(pRequest));
        break;
      }
      case KcDbRequest::EXECUTE: {
        CString strResult;
        auto* pExecute = static_cast<KcDbExecute*>(pRequest);
        bSuccess = ProcessExecute(pExecute, strResult);
        if (bSuccess) pExecute->SetResult(strResult);
        break;
      }
      case KcDbRequest::CALLBACK_REQUEST:
        bSuccess = ProcessCallback(static_cast<KcDbCallback*>(pRequest));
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
    GetLastError(strError);
    // A connection that died during the request ends the thread now, so
    // that the next request finds a thread with a live connection.
    CString strDead;
    if (m_bConnected && ConnectionDead(strDead)) m_bConnected = false;
  }
  pRequest->SetCompletedEvent(bSuccess, &strError);
  return bSuccess;
}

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

bool KcDbConnThreadODBC::CheckConnection() {
  CString strMessage;
  if (ConnectionDead(strMessage)) {
    SetLastError(strMessage.IsEmpty() ? LoadDblinkString(IDS_CONNECTION_LOST) : strMessage);
    m_bConnected = false;
    return false;
  }
  KcOdbcDatabase* pDatabase = Conn()->GetDbConn();
  korvane::odbc::SetConnectionAttribute(
      pDatabase->m_hdbc, SQL_ATTR_TXN_ISOLATION,
      m_pConnInfo->GetSupportDirtyReads() ? SQL_TXN_READ_UNCOMMITTED : SQL_TXN_READ_COMMITTED);
  return true;
}

bool KcDbConnThreadODBC::RunListStatement(KcDbQuery* pQuery, KcDbQueryResultsClient* pClient,
                                          const CString& strStatement, bool& bBlockOpen, CString& strError) {
  if (pClient != nullptr) pClient->OnIssueQuery(m_pConn, pQuery, strStatement);
  strError.Empty();
  if (!m_pConn->ExecStatement(strStatement, &strError)) return false;
  if (IsStatement(strStatement, "begin work")) bBlockOpen = true;
  if (IsStatement(strStatement, "commit work") || IsStatement(strStatement, "rollback work")) bBlockOpen = false;
  return true;
}

void KcDbConnThreadODBC::TakeException(CException* pException) {
  if (auto* pDBException = dynamic_cast<CDBException*>(pException); pDBException != nullptr) {
    CString strText;
    GetErrorMsg(pDBException, strText);
    SetQueryError(strText);
  } else {
    SetMemoryError();
  }
  pException->Delete();
}

bool KcDbConnThreadODBC::FetchRows(KcDbQuery* pQuery, KcDbQueryResultsClient* pClient, KcOdbcRowset* pRowset,
                                   int nLimit) {
  int nCount = 0;
  while (!pRowset->IsEOF()) {
    if (pQuery->Completed()) m_bTerminateRequest = true;
    if (m_bTerminateRequest) {
      SetLastError(CString());
      return false;
    }
    if (nCount == nLimit) {
      if (pClient != nullptr) pClient->OnMaxRowsExceeded(pQuery, nLimit);
      return true;
    }
    KcRow* pRow = AddRow(pRowset);
    if (pRow == nullptr) return false;
    pQuery->GotRow(pRow);
    if (pClient != nullptr) pClient->OnReturnRow(pQuery, pRow);
    ++nCount;
    pRowset->MoveNext();
  }
  return true;
}

bool KcDbConnThreadODBC::ProcessSelect(KcDbQuery* pBase) {
  auto* pQuery = static_cast<KcDbQueryStatements*>(pBase);
  SetLastError(CString());
  KcDbQueryResultsClient* pClient = nullptr;
  pQuery->GetResultsClient(&pClient);
  int nLimit = pQuery->GetMaxRows();
  if (int nClientLimit = 0; pClient != nullptr && pClient->LimitMaxRowCount(&nClientLimit)) nLimit = nClientLimit;
  bool bBlockOpen = false;
  bool bSuccess = CheckConnection();
  const bool bLost = !bSuccess;
  CString strError;
  for (POSITION position = pQuery->GetSetupStatements()->GetHeadPosition(); bSuccess && position != nullptr;) {
    const CString* pStatement = pQuery->GetSetupStatements()->GetNext(position);
    if (pQuery->Completed()) m_bTerminateRequest = true;
    if (m_bTerminateRequest) {
      bSuccess = false;
      break;
    }
    if (!RunListStatement(pQuery, pClient, *pStatement, bBlockOpen, strError)) {
      SetQueryError(strError);
      bSuccess = false;
    }
  }
  if (bSuccess) {
    KcOdbcRowset* pRowset = NewRowset();
    if (pRowset == nullptr) {
      bSuccess = false;
    } else {
      try {
        if (pClient != nullptr) pClient->OnIssueQuery(m_pConn, pQuery, pQuery->GetQueryString());
        bSuccess = pRowset->Open(CRecordset::forwardOnly, pQuery->GetQueryString(), CRecordset::readOnly) &&
                   FetchRows(pQuery, pClient, pRowset, nLimit);
      } catch (CException* pException) {
        TakeException(pException);
        bSuccess = false;
      }
      if (pRowset->IsOpen()) pRowset->Close();
      delete pRowset;
    }
  }
  if (!bLost) {
    for (POSITION position = pQuery->GetCleanupStatements()->GetHeadPosition(); position != nullptr;) {
      const CString* pStatement = pQuery->GetCleanupStatements()->GetNext(position);
      if (!RunListStatement(pQuery, pClient, *pStatement, bBlockOpen, strError) && bSuccess) {
        SetQueryError(strError);
        bSuccess = false;
      }
    }
  }
  if (!bSuccess && pClient != nullptr) {
    CString strLast;
    GetLastError(strLast);
    pClient->OnQueryError(pQuery, strLast);
  }
  if (bBlockOpen && !bLost && m_bConnected) {
    const CString strClose = bSuccess ? "commit work;" : "rollback work;";
    if (pClient != nullptr) pClient->OnIssueQuery(m_pConn, pQuery, strClose);
    CString strCloseError;
    if (!m_pConn->ExecStatement(strClose, &strCloseError) && bSuccess) {
      SetQueryError(strCloseError);
      bSuccess = false;
      if (pClient != nullptr) {
        CString strLast;
        GetLastError(strLast);
        pClient->OnQueryError(pQuery, strLast);
      }
    }
  }
  if (pClient != nullptr) pClient->Release();
  return bSuccess;
}

KcRow* KcDbConnThreadODBC::AddRow(KcOdbcRowset* pRowset) {
  KcRow* pRow = nullptr;
  try {
    pRow = new KcRow;
  } catch (CMemoryException* pException) {
    pException->Delete();
    SetMemoryError();
    return nullptr;
  }
  KcRowInfo* pRowInfo = nullptr;
  {
    CSingleLock lock(&m_threadLock, TRUE);
    if (m_pRowList != nullptr && !m_pRowList->IsEmpty()) pRowInfo = m_pRowList->GetHead()->GetRowInfo();
  }
  CString strError;
  if (pRowInfo != nullptr) {
    pRow->SetRowInfo(pRowInfo);
  } else {
    auto* pNewInfo = new KcRowInfo;
    if (!pRowset->InitRowInfo(pNewInfo, &strError)) {
      pNewInfo->Release();
      pRow->Release();
      SetQueryError(strError);
      return nullptr;
    }
    pRow->SetRowInfo(pNewInfo);
    pNewInfo->Release();
  }
  if (!pRowset->InitRow(pRow, &strError)) {
    pRow->Release();
    SetQueryError(strError);
    return nullptr;
  }
  CSingleLock lock(&m_threadLock, TRUE);
  if (m_pRowList != nullptr) m_pRowList->AddTail(pRow);
  pRow->Release();
  return pRow;
}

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

bool KcDbConnThreadODBC::ProcessStoredProcedure(KcDbQuerySPColumns* pRequest) {
  if (m_bTerminateRequest) return false;
  if (!CheckConnection()) return false;
  KcOdbcRowset* pRowset = NewRowset();
  if (pRowset == nullptr) return false;
  bool bSuccess = false;
  try {
    bSuccess = pRowset->Open(CRecordset::forwardOnly, MakeProcedureCall(pRequest->GetQueryString()),
                             CRecordset::readOnly) != FALSE;
    if (bSuccess && pRequest->GetColumnList() != nullptr) {
      for (short nColumn = 0; nColumn < pRowset->GetODBCFieldCount(); ++nColumn) {
        CString strName = pRowset->GetODBCFieldInfo(nColumn).m_strName;
        if (strName.IsEmpty()) strName.Format("C%d", nColumn);
        pRequest->GetColumnList()->AddTail(strName);
      }
    }
  } catch (CException* pException) {
    TakeException(pException);
    bSuccess = false;
  }
  if (pRowset->IsOpen()) pRowset->Close();
  delete pRowset;
  return bSuccess;
}

bool KcDbConnThreadODBC::ProcessExecute(KcDbExecute* pRequest, CString& strResult) {
  if (m_bTerminateRequest) return false;
  if (!CheckConnection()) return false;
  CString strText;
  if (m_pConn->ExecStatement(pRequest->GetStatement(), &strText)) {
    pRequest->SetResult(strText);
    strResult = strText;
    return true;
  }
  SetLastError(strText);
  return false;
}

void KcDbConnThreadODBC::SetQueryError(const CString& strText) {
  if (strText.IsEmpty()) return;
  CString strFormat = LoadDblinkString(IDS_QUERY_FAILED);
  CString strError;
  strError.Format(strFormat, LPCTSTR(strText));
  SetLastError(strError);
}

void KcDbConnThreadODBC::SetMemoryError() {
  CSingleLock lock(&m_threadLock, TRUE);
  if (m_pRowList != nullptr) m_pRowList->RemoveAll();
  m_strLastError = LoadDblinkString(IDS_OUT_OF_MEMORY);
}

void KcDbConnThreadODBC::GetErrorMsg(CDBException* pException, CString& strText) {
  if (pException->m_strError.IsEmpty() && pException->m_strStateNativeOrigin.IsEmpty()) return;
  strText = pException->m_strError + pException->m_strStateNativeOrigin;
}
