#include "common/dblink/db_conn_jov.h"

#include "common/dblink/connect_string.h"
#include "common/dblink/connect_thread.h"
#include "common/dblink/connection_dialogs.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/dblink.h"
#include "common/dblink/jov_database.h"
#include "common/dblink/log_writer.h"
#include "common/dblink/schema_mgr.h"
#include "platform/kernel/debug_output.h"
#include "resources/sharedres/connections.h"

// One run of KcDbConnJov::Open.
class KcDbConnOpenJov {
 public:
  KcDbConnOpenJov(KcDbConnJov& conn, KcDbConnOpenOptionsJov& options)
      : m_conn(conn), m_options(options), m_pInfo(options.connInfo),
        m_pParent(options.parentWindow != nullptr ? CWnd::FromHandle(options.parentWindow) : nullptr) {}

  bool Run();

 private:
  // Logs in with the login taken so far; true when the server accepted it.
  bool Attempt();
  // The end of an open that did not connect.
  bool Fail(const CString& strError);
  // A new server connection in place of the one whose login failed.
  void ReplaceDatabase();
  // The login dialog; false when the user cancelled.
  bool AskLogin();
  bool Connected();

  KcDbConnJov& m_conn;
  KcDbConnOpenOptionsJov& m_options;
  KcDbConnInfoJov* m_pInfo;
  CWnd* m_pParent;
  CString m_strDSN;
  CString m_strUser;
  CString m_strPassword;
  int m_nAttempts = 0;
};

bool KcDbConnOpenJov::Attempt() {
  ++m_nAttempts;
  return m_conn.m_pDatabase->CustomOpenEx(m_strDSN, m_strUser, m_strPassword) == 0;
}

bool KcDbConnOpenJov::Fail(const CString& strError) {
  m_conn.m_strConnectError = strError;
  if (m_options.errorText != nullptr) *m_options.errorText = strError;
  return false;
}

void KcDbConnOpenJov::ReplaceDatabase() {
  KcJovDatabase*& pDatabase = m_conn.m_pDatabase;
  pDatabase->CommitJov();
  pDatabase->CustomClose();
  delete pDatabase;
  pDatabase = nullptr;
  pDatabase = new KcJovDatabase;
}

bool KcDbConnOpenJov::AskLogin() {
  const HINSTANCE hPrevious = KcDblink::SetupResourceInstance();
  KcKorvaneLoginDlg dialog(&m_options, m_pParent);
  const INT_PTR nResult = dialog.DoModal();
  KcDblink::RestoreResourceInstance(hPrevious);
  if (nResult != IDOK) {
    LOGINFO(LoadDblinkString(IDS_LOG_OPEN_GIVEN_UP));
    return false;
  }
  if ((m_options.takeDialogLogin || m_options.sendCredentials) && !m_pInfo->GetUserNameW().IsEmpty()) {
    m_strUser = m_pInfo->GetUserNameW();
    if (!m_pInfo->GetPassword().IsEmpty()) m_strPassword = m_pInfo->GetPassword();
  }
  return true;
}

bool KcDbConnOpenJov::Connected() {
  CString strInterface;
  GetApiInterfaceName(strInterface);
  CString strLine = LoadDblinkString(IDS_LOG_JOV_CONNECTED);
  if (!strInterface.IsEmpty()) strLine.Replace("Jov", strInterface);
  LOGINFO("%s", strLine);
  m_conn.m_bOpen = true;
  m_conn.SetupDBMSTypeInfo();
  m_conn.SetConnInfo(m_pInfo, false);
  return true;
}

bool KcDbConnOpenJov::Run() {
  // A database that gave up its server at a close cannot log in again.
  if (m_conn.m_pDatabase == nullptr || m_conn.m_pDatabase->GetServerProgId().IsEmpty()) {
    delete m_conn.m_pDatabase;
    m_conn.m_pDatabase = nullptr;
    m_conn.m_pDatabase = new KcJovDatabase;
  }
  m_strDSN = m_pInfo->GetDSN();
  bool bAttempted = false;
  bool bConnected = false;
  bool bAsk = false;
  if (m_options.tryStoredLogin) {
    // A password without a user name is not used.
    if (!m_pInfo->GetUserNameW().IsEmpty()) {
      m_strUser = m_pInfo->GetUserNameW();
      if (!m_pInfo->GetPassword().IsEmpty()) m_strPassword = m_pInfo->GetPassword();
    }
    bConnected = Attempt();
    bAttempted = true;
  } else {
    m_pInfo->SetDSN(m_strDSN);
    LOGINFO(LoadDblinkString(IDS_LOG_LOGIN_ATTEMPT), m_strDSN, m_pInfo->GetUserNameW());
    bAsk = m_options.promptForLogin;
  }
  for (;;) {
    if (!bAsk) {
      if (bConnected) return Connected();
      const CString strServerError = m_conn.m_pDatabase->getLastErrorString();
      if (strServerError.IsEmpty()) return Fail(LoadDblinkString(IDS_CONNECTION_NOT_OPENED));
      if (!bAttempted || m_options.workerThreadOpen) return Fail(strServerError);
      ReportConnectFailure(m_pParent, m_options.parentWindow, strServerError);
      m_conn.m_strConnectError = strServerError;
      if (m_nAttempts >= kMaxOpenAttempts) return Fail(strServerError);
      ReplaceDatabase();
    }
    bAsk = false;
    if (m_options.workerThreadOpen) return Fail(LoadDblinkString(IDS_CONNECTION_NOT_OPENED));
    if (!AskLogin()) return false;
    bAttempted = true;
    bConnected = Attempt();
    m_pInfo->SetUserName(m_strUser);
    m_pInfo->SetPassword(m_strPassword);
    m_pInfo->SetDSN(m_strDSN);
    m_pInfo->SetConnectionString(BuildOdbcConnectString(m_strDSN, CString(), CString(), false));
    m_options.userName = m_strUser;
    m_options.dataSourceName = m_strDSN;
  }
}

KcDbConnJov::KcDbConnJov() : m_pDatabase(new KcJovDatabase) { m_eDBMSType = kJovDBMSType; }

KcDbConnJov::~KcDbConnJov() { delete m_pDatabase; }

bool KcDbConnJov::Open(KcDbConnOpenOptions* pOptions, bool) {
  if (pOptions == nullptr || pOptions->GetType() != DBCONNOPEN_JOV) return false;
  auto* pJov = static_cast<KcDbConnOpenOptionsJov*>(pOptions);
  if (pJov->errorText != nullptr) pJov->errorText->Empty();
  if (m_bOpen || pJov->connInfo == nullptr) return false;
  return KcDbConnOpenJov(*this, *pJov).Run();
}

bool KcDbConnJov::Close(CString* pError) {
  if (pError != nullptr) pError->Empty();
  if (!m_bOpen) return false;
  if (m_pDatabase != nullptr) {
    try {
      m_pDatabase->CommitJov();
      m_pDatabase->CustomClose();
    } catch (CException* pException) {
      pException->Delete();
      ::OutputDebugString("Error calling CommitJov in KcDbConnJov::Close \r\n");
    }
  }
  m_bOpen = false;
  m_strDBMSName.Empty();
  return true;
}

bool KcDbConnJov::ExecStatement(const CString& strStatement, CString* pError) {
  if (!m_bOpen || m_pDatabase == nullptr) return false;
  if (pError != nullptr) pError->Empty();
  return RunStatementBlock(m_pDatabase, strStatement, pError, true);
}

bool KcDbConnJov::GetDBMSTypeInfo(KcJovDatabase* pDatabase, CString& strName, CString& strVersion,
                                  KeDBMSType& eType, bool* pbIUS) {
  return KcSchemaMgr::GetJovDbmsInfo(pDatabase, strName, strVersion, eType, pbIUS);
}

bool KcDbConnJov::SetupDBMSTypeInfo() {
  if (!m_bOpen) return false;
  CString strVersion;
  return GetDBMSTypeInfo(m_pDatabase, m_strDBMSName, strVersion, m_eDBMSType, &m_bIUS);
}

bool KcDbConnJov::ConnectToDatabase(const CString& strDataSource, DWORD dwTimeout, HWND hWndParent) {
  if (m_pDatabase == nullptr) return false;
  return StartConnectThread(new KcConnectThreadJov(this, m_pDatabase, strDataSource, dwTimeout, hWndParent));
}

KcCancelConnectThread* KcDbConnJov::NewCancelConnectThread(KcConnectThread* pThread) {
  auto* pJovThread = static_cast<KcConnectThreadJov*>(pThread);
  if (pJovThread->GetConn() == m_pDatabase) m_pDatabase = nullptr;
  return new KcCancelConnectThreadJov(pJovThread);
}
