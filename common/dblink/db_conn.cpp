#include "common/dblink/db_conn.h"

#include "common/dblink/connect_thread.h"
#include "common/dblink/connection_dialogs.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_conn_jov.h"
#include "common/dblink/dblink.h"
#include "common/dblink/log_writer.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/schema_mgr.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "platform/kernel/debug_output.h"
#include "platform/user/user.h"
#include "resources/sharedres/connections.h"

namespace {

constexpr LPCTSTR kStudioOptionsKey = "SOFTWARE\\Tessaro\\Korvane\\4.0\\Studio\\Options";


// Which transaction call a statement of a block stands for, if any.
KcDbConn::KeTransactionState TransactionStatement(const CString& strStatement) {
  CString strWord = strStatement;
  strWord.TrimRight(';');
  strWord.Trim();
  if (strWord.CompareNoCase("begin work") == 0) return KcDbConn::TRANS_BEGIN;
  if (strWord.CompareNoCase("commit work") == 0) return KcDbConn::TRANS_COMMIT;
  if (strWord.CompareNoCase("rollback work") == 0) return KcDbConn::TRANS_ROLLBACK;
  return KcDbConn::TRANS_NONE;
}

}  // namespace

KcDbConn::KcDbConn() : m_dwCreatorThread(::GetCurrentThreadId()) {}

KcDbConn::~KcDbConn() {
  DropConnectThread();
  delete m_pConnInfo;
}

LONG KcDbConn::Release() {
  const LONG nCount = --m_nRefCount;
  if (nCount == 0) {
    if (m_bOpen) Close(nullptr);
    delete this;
  }
  return nCount;
}

void KcDbConn::SetConnInfo(KcDbConnInfo* pInfo, bool bAdopt) {
  delete m_pConnInfo;
  m_pConnInfo = nullptr;
  if (pInfo != nullptr) m_pConnInfo = bAdopt ? pInfo : pInfo->Copy();
}

bool KcDbConn::ConnectFinished() {
  CSingleLock lock(&m_setupLock, TRUE);
  return m_bConnectFinished;
}

bool KcDbConn::ConnectSucceeded() {
  CSingleLock lock(&m_setupLock, TRUE);
  return m_bConnectSucceeded;
}

void KcDbConn::OnConnectComplete(KcConnectThread* pThread) { ReportConnect(pThread, true); }

void KcDbConn::OnConnectError(KcConnectThread* pThread) { ReportConnect(pThread, false); }

void KcDbConn::ReportConnect(KcConnectThread* pThread, bool bSucceeded) {
  {
    CSingleLock lock(&m_setupLock, TRUE);
    m_nConnectRetCode = pThread->GetRetCode();
    pThread->GetConnectError(m_strConnectResult);
    m_bConnectFinished = true;
    m_bConnectSucceeded = bSucceeded;
  }
  // The dialog's window may not exist yet when the connect ends quickly:
  // wait for it, so that its modal loop still ends. The close is posted, so
  // a dialog that the user is closing at the same time never blocks this
  // thread.
  for (;;) {
    HWND hDialog = nullptr;
    bool bPending = false;
    {
      CSingleLock lock(&m_setupLock, TRUE);
      if (m_pStatusDlg != nullptr) {
        hDialog = m_pStatusDlg->m_hWnd;
        bPending = hDialog == nullptr;
      }
    }
    if (!bPending) {
      if (hDialog != nullptr) ::PostMessage(hDialog, WM_CLOSE, 0, 0);
      return;
    }
    ::Sleep(1);
  }
}

void KcDbConn::DropConnectThread() {
  if (m_pConnectThread == nullptr) return;
  m_pConnectThread->Release();
  m_pConnectThread = nullptr;
}

void KcDbConn::TerminateConnect(bool bWait) {
  if (m_pConnectThread == nullptr) return;
  if (bWait) {
    KcConnectThread* pThread = nullptr;
    {
      CSingleLock lock(&m_setupLock, TRUE);
      m_nConnectRetCode = m_pConnectThread->GetRetCode();
      pThread = m_pConnectThread;
      pThread->AddRef();
    }
    pThread->SetEndThread();
    pThread->Wait();
    pThread->Release();
    DropConnectThread();
    return;
  }
  m_pConnectThread->ClearCaller();
  KcCancelConnectThread* pCancel = nullptr;
  {
    CSingleLock lock(&m_setupLock, TRUE);
    pCancel = NewCancelConnectThread(m_pConnectThread);
  }
  if (pCancel == nullptr) return;
  // The creation reference belongs to the running thread; this one to the delete list.
  pCancel->AddRef();
  if (pCancel->Go()) {
    pCancel->AddToDeleteList();
  } else {
    pCancel->Release();
    pCancel->Release();
  }
}

KcDbConnODBC::KcDbConnODBC() : m_pDatabase(new KcOdbcDatabase) {}

KcDbConnODBC::~KcDbConnODBC() { delete m_pDatabase; }

KcCancelConnectThread* KcDbConnODBC::NewCancelConnectThread(KcConnectThread* pThread) {
  // The abandoned connect was connecting the connection's database object,
  // which goes with the cancel-connect thread.
  auto* pOdbcThread = static_cast<KcConnectThreadODBC*>(pThread);
  if (pOdbcThread->GetConn() == m_pDatabase) m_pDatabase = nullptr;
  return new KcCancelConnectThreadODBC(pOdbcThread);
}

bool KcDbConnODBC::ConnectToDatabase(const CString& strConnect, DWORD dwOptions, HWND hWndParent) {
  if (m_pDatabase == nullptr) return false;
  return StartConnectThread(new KcConnectThreadODBC(this, m_pDatabase, strConnect, dwOptions, hWndParent));
}

bool KcDbConn::StartConnectThread(KcConnectThread* pThread) {
  // The creation reference belongs to the running thread; this one to the connection.
  pThread->AddRef();
  m_pConnectThread = pThread;
  if (pThread->Go()) return true;
  // Never started: drop both references.
  pThread->Release();
  DropConnectThread();
  return false;
}

bool KcDbConnODBC::Close(CString* pError) {
  if (pError != nullptr) pError->Empty();
  if (!m_bOpen || m_pDatabase == nullptr) return false;
  CString strDatabase;
  try {
    GetDatabaseName(m_pDatabase, strDatabase);
    m_pDatabase->Close();
  } catch (CDBException* pException) {
    if (pError != nullptr) *pError = pException->m_strError;
    pException->Delete();
    return false;
  } catch (CException* pException) {
    pException->Delete();
    return false;
  }
  if (pError != nullptr)
    *pError = strDatabase;
  else
    LOGINFO(LoadDblinkString(IDS_LOG_DATABASE_CLOSED), strDatabase);
  m_bOpen = false;
  m_strDBMSName.Empty();
  m_eDBMSType = GENERIC;
  return true;
}

bool KcDbConnODBC::SetTransaction(KeTransactionState eState) {
  if (m_pDatabase == nullptr) return false;
  switch (eState) {
    case TRANS_NONE:
    case TRANS_KEEP: return true;
    case TRANS_BEGIN: return m_pDatabase->BeginTrans() != FALSE;
    case TRANS_COMMIT: return m_pDatabase->CommitTrans() != FALSE;
    case TRANS_ROLLBACK: return m_pDatabase->Rollback() != FALSE;
  }
  return false;
}

bool KcDbConnODBC::SupportsTransactions(CString* pError) {
  if (!m_bOpen || m_pDatabase == nullptr) return false;
  if (pError != nullptr) pError->Empty();
  try {
    return m_pDatabase->CanTransact() != FALSE;
  } catch (CDBException* pException) {
    if (pError != nullptr) *pError = pException->m_strError;
    pException->Delete();
  } catch (CException* pException) {
    if (pError != nullptr) *pError = LoadDblinkString(IDS_TRANSACTIONS_UNREADABLE);
    pException->Delete();
  }
  return false;
}

bool KcDbConnODBC::GetDBMSTypeInfo(KcOdbcDatabase* pDatabase, CString& strName, CString& strVersion,
                                   KeDBMSType& eType, bool* pbIUS) {
  return KcSchemaMgr::GetDbmsInfo(pDatabase, strName, strVersion, eType, pbIUS);
}

bool KcDbConnODBC::SetupDBMSTypeInfo() {
  CString strName;
  CString strVersion;
  KeDBMSType eType = GENERIC;
  bool bIUS = false;
  if (!GetDBMSTypeInfo(m_pDatabase, strName, strVersion, eType, &bIUS)) return false;
  m_strDBMSName = strName;
  m_strDBMSVersion = strVersion;
  m_eDBMSType = eType;
  m_bIUS = bIUS;
  return true;
}

void KcDbConnODBC::SplitStatementBlock(const CString& strBlock, CStringArray& astrStatements) {
  const int nLength = strBlock.GetLength();
  int nStart = 0;
  char chQuote = 0;
  auto take = [&](int nEnd) {
    CString strStatement = strBlock.Mid(nStart, nEnd - nStart);
    strStatement.Trim();
    if (!strStatement.IsEmpty()) astrStatements.Add(strStatement);
    nStart = nEnd + 1;
  };
  for (int i = 0; i < nLength; ++i) {
    const char ch = strBlock[i];
    if (chQuote != 0) {
      // A doubled quote inside stays inside.
      if (ch == chQuote) {
        if (i + 1 < nLength && strBlock[i + 1] == chQuote)
          ++i;
        else
          chQuote = 0;
      }
    } else if (ch == '\'' || ch == '"') {
      chQuote = ch;
    } else if (ch == '-' && i + 1 < nLength && strBlock[i + 1] == '-') {
      while (i < nLength && strBlock[i] != '\n' && strBlock[i] != '\r') ++i;
    } else if (ch == '/' && i + 1 < nLength && strBlock[i + 1] == '*') {
      const int nEnd = strBlock.Find(CString("*/"), i + 2);
      i = nEnd < 0 ? nLength : nEnd + 1;
    } else if (ch == ';') {
      take(i);
    }
  }
  if (nStart < nLength) take(nLength);
}

bool KcDbConnODBC::ExecStatement(const CString& strStatement, CString* pError) {
  if (!m_bOpen || m_pDatabase == nullptr) return false;
  if (pError != nullptr) pError->Empty();
  return RunStatementBlock(m_pDatabase, strStatement, pError, false);
}

bool KcDbConn::RunStatementBlock(KcOdbcDatabase* pDatabase, const CString& strBlock, CString* pError,
                                 bool bLineBreaksToBlanks) {
  CStringArray astrStatements;
  // Values bound to markers belong to one statement: it runs whole.
  if (pDatabase->BindsParams())
    astrStatements.Add(strBlock);
  else
    KcDbConnODBC::SplitStatementBlock(strBlock, astrStatements);
  for (INT_PTR i = 0; i < astrStatements.GetSize(); ++i) {
    CString strOne = astrStatements[i];
    if (bLineBreaksToBlanks) {
      strOne.Replace('\r', ' ');
      strOne.Replace('\n', ' ');
    }
    try {
      BOOL bDone = TRUE;
      switch (TransactionStatement(strOne)) {
        case TRANS_BEGIN: bDone = pDatabase->BeginTrans(); break;
        case TRANS_COMMIT: bDone = pDatabase->CommitTrans(); break;
        case TRANS_ROLLBACK: bDone = pDatabase->Rollback(); break;
        default: {
          CString strResult;
          pDatabase->ExecuteSQL(strOne, strResult);
          if (pError != nullptr) *pError = strResult;
        }
      }
      // A database without a connection handle has no diagnostics to give.
      if (!bDone) AfxThrowDBException(pDatabase->m_hdbc == nullptr ? SQL_INVALID_HANDLE : SQL_ERROR, pDatabase, nullptr);
    } catch (CDBException* pException) {
      if (pError != nullptr) *pError = pException->m_strError + pException->m_strStateNativeOrigin;
      pException->Delete();
      return false;
    } catch (CException* pException) {
      // Going on after an unknown failure could run later statements of a
      // block whose earlier ones did not take effect.
      if (pError != nullptr) *pError = LoadDblinkString(IDS_OUT_OF_MEMORY);
      pException->Delete();
      return false;
    }
  }
  return true;
}

KcDbConn* NewDbConn(KeDbConnType eType) {
  try {
    if (eType == DBCONN_ODBC) return new KcDbConnODBC;
    if (eType == DBCONN_JOV) return new KcDbConnJov;
  } catch (CException* pException) {
    pException->Delete();
  }
  return nullptr;
}

KcDbConn* NewDbConnByInfoType(KeDbConnInfoType eType) {
  switch (eType) {
    case DBCONNINFO_ODBC: return NewDbConn(DBCONN_ODBC);
    case DBCONNINFO_JOV: return NewDbConn(DBCONN_JOV);
  }
  return nullptr;
}

KcDbConnInfo* NewDbConnInfo(KeDbConnInfoType eType) {
  if (eType == DBCONNINFO_ODBC) return new KcDbConnInfoODBC;
  if (eType == DBCONNINFO_JOV) return new KcDbConnInfoJov;
  ::OutputDebugString("###ATTENTION!:NewDBConnInfo is returning NULL.\r\n");
  return nullptr;
}

KcDbConnOpenOptions* NewDbConnOpenOptions(KcDbConnInfo* pInfo) {
  if (pInfo == nullptr) return nullptr;
  switch (pInfo->GetType()) {
    case DBCONNINFO_ODBC: return new KcDbConnOpenOptionsODBC(static_cast<KcDbConnInfoODBC*>(pInfo));
    case DBCONNINFO_JOV: return new KcDbConnOpenOptionsJov(static_cast<KcDbConnInfoJov*>(pInfo));
  }
  return nullptr;
}

DWORD GetStudioConnPoolSize() {
  DWORD dwSize = 0;
  if (!KcRegistry(HKEY_CURRENT_USER).GetIntValue(kStudioOptionsKey, "ConnectionPoolSize", dwSize)) return 2;
  return dwSize;
}

void SetStudioConnPoolSize(DWORD dwSize) {
  KcRegistry(HKEY_CURRENT_USER).SetIntValue(kStudioOptionsKey, "ConnectionPoolSize", dwSize);
}
