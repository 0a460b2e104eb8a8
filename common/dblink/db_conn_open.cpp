// The open of an ODBC connection: the data source, the login, the connect
// string and flags, a direct or a cancellable connect, retries after
// failures the user can correct, and what was used written back.
#include "common/dblink/connect_string.h"
#include "common/dblink/connect_thread.h"
#include "common/dblink/connection_dialogs.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/data_source_selection_dlg.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/dblink.h"
#include "common/dblink/log_writer.h"
#include "common/dblink/odbc_database.h"
#include "datapak/ui_utilities.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/busy_register.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "resources/sharedres/connections.h"

namespace {

constexpr LPCTSTR kServerOptionsKey = "SOFTWARE\\Tessaro\\Korvane\\4.0\\World Server\\Options";
constexpr LPCTSTR kSetConnectAttrPhrase = "Driver's SQLSetConnectAttr failed";
// The driver manager's cursor library loses the values that SQLGetData
// reads through it, and the connection layer reads forward only, which
// needs no cursor library: the open asks for none.
constexpr DWORD kNoCursorLibrary = CDatabase::useCursorLib;

// Whether the open's login facts are written to the log after a login.
bool loginLogged = false;


// A login setting: the application's profile "Options" (1 is on), else the
// world data server's machine-wide options (any non-zero number is on).
bool ReadLoginSetting(LPCTSTR lpszName) {
  if (CWinApp* pApp = AfxGetApp(); pApp != nullptr && pApp->m_pszProfileName != nullptr)
    return pApp->GetProfileInt("Options", lpszName, 0) == 1;
  DWORD dwValue = 0;
  return KcRegistry(HKEY_LOCAL_MACHINE).GetIntValue(kServerOptionsKey, lpszName, dwValue) && dwValue != 0;
}

void WriteProfileSetting(LPCTSTR lpszName, bool bOn) {
  if (CWinApp* pApp = AfxGetApp(); pApp != nullptr) pApp->WriteProfileInt("Options", lpszName, bOn ? 1 : 0);
}

bool CanCancelConnectSetting() {
  DWORD dwValue = 1;
  if (!KcRegistry(HKEY_LOCAL_MACHINE).GetIntValue(kProductRegistryKey, "CanCancelConnect", dwValue)) return true;
  return dwValue != 0;
}

// The connect string as the log may show it.
CString LoggedConnectString(const CString& strConnect) {
  CString strLogged = strConnect;
  RemovePasswordFromConnectString(strLogged);
  return strLogged;
}

}  // namespace

KcDbConnOpenOptionsODBC::KcDbConnOpenOptionsODBC(KcDbConnInfoODBC* pInfo)
    : connInfo(pInfo),
      useOwnLoginDialog(!KcDbConnODBC::GetUseODBCLoginDlg()),
      fullLoginPrompting(KcDbConnODBC::GetFullLoginPrompting()) {}

CString BuildOdbcConnectString(const CString& strDSN, const CString& strUser, const CString& strPassword,
                               bool bSendLogin) {
  CString strConnect = "DSN=" + QuoteConnectStringValue(strDSN);
  if (!bSendLogin || (strUser.IsEmpty() && strPassword.IsEmpty())) return strConnect;
  if (!strUser.IsEmpty()) {
    strConnect += ";UID=" + QuoteConnectStringValue(strUser) + ";";
    if (!strPassword.IsEmpty()) strConnect += "PWD=" + QuoteConnectStringValue(strPassword) + ";";
  } else {
    strConnect += ";PWD=" + QuoteConnectStringValue(strPassword) + ";";
  }
  return strConnect;
}

DWORD OdbcOpenFlags(bool bPromptForLogin, bool bOwnLoginDialog, bool bFullLoginPrompting, KeDBMSType eType,
                    bool& bForced) {
  bForced = false;
  DWORD dwFlags = CDatabase::useCursorLib;
  if (!bPromptForLogin || bOwnLoginDialog) {
    dwFlags |= CDatabase::noOdbcDialog;
  } else if (eType != CALVERA && bFullLoginPrompting) {
    dwFlags |= CDatabase::forceOdbcDialog;
    bForced = true;
  }
  return dwFlags;
}

CString RemoveSetConnectAttrPhrase(const CString& strText) {
  const CString strPhrase = kSetConnectAttrPhrase;
  const int nAt = strText.Find(strPhrase);
  if (nAt < 0) return strText;
  CString strResult = strText.Left(nAt);
  if (nAt > 0) strResult += " ";
  return strResult + strText.Mid(nAt + strPhrase.GetLength());
}

void ReportConnectFailure(CWnd* pParent, HWND hParentWindow, const CString& strMessage) {
  CString strShown = strMessage;
  strShown.Replace("\r\n", "\n");
  strShown.Replace("\n", "\r\n");
  CWinApp* pApp = AfxGetApp();
  const CString strCaption = pApp != nullptr && pApp->m_pszAppName != nullptr ? pApp->m_pszAppName : "Korvane";
  KcUtils::KorMessageBox(pParent, strShown, strCaption, MB_OK | MB_ICONEXCLAMATION);
  if (hParentWindow != nullptr) {
    if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && pMain->m_hWnd != nullptr) {
      KcLoggingInfo info(&strShown, DBLINK_MESSAGE_CONNECT_ERROR, false);
      ::SendMessage(pMain->m_hWnd, WM_DBLINK_LOGGING, DBLINK_LOGGING_CONNECT_ERROR, reinterpret_cast<LPARAM>(&info));
    }
  }
  LOGINFO("%s", strShown);
}

bool KcDbConnODBC::g_useODBCLoginDlg = false;
bool KcDbConnODBC::g_useODBCLoginDlgSet = false;

bool KcDbConnODBC::GetUseODBCLoginDlg() {
  if (!g_useODBCLoginDlgSet) {
    g_useODBCLoginDlg = ReadLoginSetting("UseODBCLoginDialog");
    g_useODBCLoginDlgSet = true;
  }
  return g_useODBCLoginDlg;
}

void KcDbConnODBC::SetUseODBCLoginDlg(bool bUse) {
  WriteProfileSetting("UseODBCLoginDialog", bUse);
  g_useODBCLoginDlg = bUse;
  g_useODBCLoginDlgSet = true;
}

bool KcDbConnODBC::GetFullLoginPrompting() { return ReadLoginSetting("FullLoginPrompting"); }

void KcDbConnODBC::SetShowDBDialog(bool bShow) { WriteProfileSetting("LoginPromptOnStartup", bShow); }

// One run of KcDbConnODBC::Open.
class KcDbConnOpenODBC {
 public:
  KcDbConnOpenODBC(KcDbConnODBC& conn, KcDbConnOpenOptionsODBC& options, bool bServer)
      : m_conn(conn), m_options(options), m_pInfo(options.connInfo), m_bServer(bServer),
        m_pParent(options.parentWindow != nullptr ? CWnd::FromHandle(options.parentWindow) : nullptr) {}

  bool Run();

 private:
  enum class Step { Login, Prepare, Connect, Outcome, Fail };

  bool ChooseDataSource();
  Step ShowLogin();
  void Prepare();
  Step Connect();
  Step ConnectCancellable();
  // A failure the user can correct: the message is shown and the open tries
  // again through the login dialog, while attempts are left.
  Step Retry(const CString& strMessage);
  bool Finish();
  bool UsesDialogs() const { return !m_options.workerThreadOpen; }

  KcDbConnODBC& m_conn;
  KcDbConnOpenOptionsODBC& m_options;
  KcDbConnInfoODBC* m_pInfo;
  bool m_bServer;
  CWnd* m_pParent;
  int m_nAttempts = 0;
  RETCODE m_nRetCode = 0;
  bool m_bLoginShown = false;
  bool m_bDriverForced = false;
  CString m_strDSN;
  CString m_strConnect;
  DWORD m_dwFlags = 0;
};

bool KcDbConnOpenODBC::ChooseDataSource() {
  m_strDSN = m_pInfo->GetDSN();
  if (m_options.selectDataSource) {
    if (!m_options.useDataSourceList) {
      m_strDSN.Empty();
    } else {
      KcDsInfoList list;
      GetDataSourceNames(&list, true, true, !m_options.systemDataSources, m_options.systemDataSources, m_bServer,
                         m_options.repositoryDataSourcesOnly);
      KcDsInfo* pChosen = nullptr;
      if (list.GetCount() == 1) {
        pChosen = list.RemoveHead();
      } else if (list.GetCount() > 1 && UsesDialogs()) {
        if (m_strDSN.IsEmpty()) m_strDSN = m_options.dataSourceName;
        bool bShowAtStart = true;
        const HINSTANCE hPrevious = KcDblink::SetupResourceInstance();
        KcDataSourceSelectionDlg dialog(m_pParent, &pChosen, m_strDSN, &bShowAtStart, true,
                                        m_options.repositoryDataSourcesOnly);
        const INT_PTR nResult = dialog.DoModal();
        KcDblink::RestoreResourceInstance(hPrevious);
        KcDbConnODBC::SetShowDBDialog(bShowAtStart);
        if (nResult != IDOK || pChosen == nullptr) {
          delete pChosen;
          LOGINFO(LoadDblinkString(IDS_LOG_DATA_SOURCE_CHOSEN), CString());
          LOGINFO(LoadDblinkString(IDS_LOG_OPEN_GIVEN_UP));
          list.DeleteAll();
          return false;
        }
      }
      list.DeleteAll();
      if (pChosen == nullptr) return false;
      m_strDSN = pChosen->GetName();
      m_conn.m_eDBMSType = pChosen->GetDBMSType();
      m_pInfo->SetSystem(pChosen->GetSystem() ? 1 : 0);
      m_pInfo->SetDsInfo(pChosen);
    }
  }
  m_pInfo->SetDSN(m_strDSN);
  return true;
}

KcDbConnOpenODBC::Step KcDbConnOpenODBC::ShowLogin() {
  if (!UsesDialogs()) return Step::Fail;
  const HINSTANCE hPrevious = KcDblink::SetupResourceInstance();
  KcKorvaneLoginDlg dialog(&m_options, m_pParent);
  const INT_PTR nResult = dialog.DoModal();
  KcDblink::RestoreResourceInstance(hPrevious);
  if (nResult != IDOK) {
    LOGINFO(LoadDblinkString(IDS_LOG_LOGIN_ATTEMPT), m_strDSN, m_pInfo->GetUserNameW());
    LOGINFO(LoadDblinkString(IDS_LOG_OPEN_GIVEN_UP));
    return Step::Fail;
  }
  m_bLoginShown = true;
  // From now on the login entered is what connects.
  m_options.useOwnLoginDialog = true;
  return Step::Prepare;
}

void KcDbConnOpenODBC::Prepare() {
  if (m_bLoginShown && !loginLogged)
    LOGINFO(LoadDblinkString(IDS_LOG_LOGIN_ATTEMPT), m_strDSN, m_pInfo->GetUserNameW());
  m_strConnect = BuildOdbcConnectString(m_strDSN, m_pInfo->GetUserNameW(), m_pInfo->GetPassword(),
                                        m_options.useOwnLoginDialog || m_options.sendCredentials);
  m_dwFlags = OdbcOpenFlags(m_options.promptForLogin, m_options.useOwnLoginDialog, m_options.fullLoginPrompting,
                            m_conn.m_eDBMSType, m_bDriverForced) &
              ~kNoCursorLibrary;
}

KcDbConnOpenODBC::Step KcDbConnOpenODBC::Connect() {
  ++m_nAttempts;
  if (m_conn.m_eDBMSType == CALVERA) {
    int n331 = IsDriver331(m_strDSN, m_pInfo->GetSystem() != 0);
    if (n331 == -1) n331 = IsDriver331(m_strDSN, m_pInfo->GetSystem() == 0);
    if (n331 == 1) m_options.canCancelConnect = false;
  }
  if (m_conn.m_pDatabase == nullptr) m_conn.m_pDatabase = new KcOdbcDatabase;
  // A pool thread never shows the progress dialog: it connects directly.
  if (!m_options.canCancelConnect || !UsesDialogs() || !CanCancelConnectSetting()) {
    m_nRetCode = m_conn.m_pDatabase->CustomOpenEx(m_strConnect, m_dwFlags, m_options.parentWindow);
    return Step::Outcome;
  }
  return ConnectCancellable();
}

KcDbConnOpenODBC::Step KcDbConnOpenODBC::ConnectCancellable() {
  m_nRetCode = 0;
  m_conn.m_strConnectError.Empty();
  {
    CSingleLock lock(&m_conn.m_setupLock, TRUE);
    m_conn.m_bConnectFinished = false;
    m_conn.m_bConnectSucceeded = false;
    m_conn.m_nConnectRetCode = 0;
    m_conn.m_strConnectResult.Empty();
  }
  {
    KcConnectStatusDlg dialog(m_pParent);
    dialog.m_strDataSourceName = m_strDSN;
    dialog.m_strUserName = m_pInfo->GetUserNameW();
    {
      CSingleLock lock(&m_conn.m_setupLock, TRUE);
      m_conn.m_pStatusDlg = &dialog;
    }
    if (!m_conn.ConnectToDatabase(m_strConnect, m_dwFlags, m_options.parentWindow)) {
      CSingleLock lock(&m_conn.m_setupLock, TRUE);
      m_conn.m_pStatusDlg = nullptr;
      // No thread runs the connect: the open ends here with an error.
      const CString strError = LoadDblinkString(IDS_CONNECTION_NOT_OPENED);
      m_conn.m_strConnectError = strError;
      if (m_options.errorText != nullptr) *m_options.errorText = strError;
      LOGINFO(LoadDblinkString(IDS_LOG_CONNECT_FAILED), strError);
      return Step::Fail;
    }
    const HINSTANCE hPrevious = KcDblink::SetupResourceInstance();
    {
      // The wait runs a loop of its own; whoever waits for the program to
      // settle (the studio's script runner) waits for the connect too.
      korvane::BusyScope busy("database connect");
      dialog.DoModal();
    }
    KcDblink::RestoreResourceInstance(hPrevious);
    CSingleLock lock(&m_conn.m_setupLock, TRUE);
    m_conn.m_pStatusDlg = nullptr;
  }
  if (!m_conn.ConnectFinished()) {
    // Cancelled: the connect goes on alone and takes its database object with it.
    m_conn.TerminateConnect(false);
    m_conn.DropConnectThread();
    if (m_nAttempts < kMaxOpenAttempts && m_bDriverForced) return Step::Connect;
    if (m_nAttempts < kMaxOpenAttempts && m_bLoginShown) return Step::Login;
    delete m_conn.m_pDatabase;
    m_conn.m_pDatabase = nullptr;
    m_options.cancelled = true;
    LOGINFO(LoadDblinkString(IDS_LOG_OPEN_GIVEN_UP));
    return Step::Fail;
  }
  if (m_conn.m_pConnectThread != nullptr) m_conn.DropConnectThread();
  CString strError;
  {
    CSingleLock lock(&m_conn.m_setupLock, TRUE);
    m_nRetCode = m_conn.m_nConnectRetCode;
    strError = m_conn.m_strConnectResult;
  }
  m_conn.m_strConnectError = strError;
  if (m_nRetCode != SQL_SUCCESS && m_nRetCode != SQL_SUCCESS_WITH_INFO && !strError.IsEmpty()) {
    const CString strMessage = RemoveSetConnectAttrPhrase(strError);
    LOGINFO(LoadDblinkString(IDS_LOG_CONNECT_FAILED), strMessage);
    m_conn.m_strConnectError.Empty();
    if (!strMessage.IsEmpty() && (m_bLoginShown || m_bDriverForced || m_options.promptForLogin)) {
      m_nRetCode = 0;
      return Retry(strMessage);
    }
    if (m_options.errorText != nullptr) *m_options.errorText = strMessage;
  }
  return Step::Outcome;
}

KcDbConnOpenODBC::Step KcDbConnOpenODBC::Retry(const CString& strMessage) {
  if (!UsesDialogs() || !m_options.promptForLogin) {
    if (m_options.errorText != nullptr) *m_options.errorText = strMessage;
    return Step::Fail;
  }
  ReportConnectFailure(m_pParent, m_options.parentWindow, strMessage);
  if (m_nAttempts >= kMaxOpenAttempts) {
    if (m_options.errorText != nullptr) *m_options.errorText = strMessage;
    return Step::Fail;
  }
  // The driver manager has no prompt of its own here: the program's login
  // dialog asks in its place.
  return Step::Login;
}

bool KcDbConnOpenODBC::Finish() {
  const bool bConnected = m_nRetCode == SQL_SUCCESS || m_nRetCode == SQL_SUCCESS_WITH_INFO;
  KcOdbcDatabase* pDatabase = m_conn.m_pDatabase;
  if (bConnected && pDatabase != nullptr && pDatabase->IsOpen()) {
    if (!loginLogged && m_bLoginShown) {
      LOGINFO(LoadDblinkString(IDS_LOG_LOGIN_CONNECTED));
      loginLogged = true;
    } else {
      loginLogged = false;
    }
    const CString strCompleted = pDatabase->GetConnect();
    m_pInfo->SetConnectionString(strCompleted);
    CString strDatabase, strUser, strServer, strDSN, strPassword;
    RecoverLoginParameters(pDatabase->m_hdbc, strCompleted, strDatabase, strUser, strServer, strDSN, strPassword);
    m_pInfo->SetUserName(strUser);
    m_pInfo->SetPassword(strPassword);
    m_pInfo->SetDSN(strDSN);
    m_options.userName = strUser;
    m_options.dataSourceName = strDSN;
    m_conn.m_bOpen = true;
    m_conn.SetupDBMSTypeInfo();
    m_conn.SetConnInfo(m_pInfo, false);
    return true;
  }
  if (m_bLoginShown) LOGINFO(LoadDblinkString(IDS_LOG_LOGIN_OPEN_FAILED));
  return false;
}

bool KcDbConnOpenODBC::Run() {
  Step step = Step::Prepare;
  try {
    if (m_options.useConnectionString) {
      if (m_conn.m_pDatabase == nullptr) m_conn.m_pDatabase = new KcOdbcDatabase;
      const CString strConnect = m_pInfo->GetConnectionString();
      m_nRetCode = m_conn.m_pDatabase->CustomOpenEx(strConnect, CDatabase::noOdbcDialog);
      if (m_nRetCode != SQL_SUCCESS && m_nRetCode != SQL_SUCCESS_WITH_INFO)
        LOGINFO(LoadDblinkString(IDS_LOG_CONNECT_FAILED), LoggedConnectString(strConnect));
      return Finish();
    }
    if (!ChooseDataSource()) return false;
    if (m_options.promptForLogin) {
      if (m_conn.m_eDBMSType == GENERIC) {
        m_conn.m_eDBMSType = DeterineDBMSTypeByDSN(m_strDSN, m_pInfo->GetSystem() != 0, m_bServer);
        if (m_conn.m_eDBMSType == GENERIC)
          m_conn.m_eDBMSType = DeterineDBMSTypeByDSN(m_strDSN, m_pInfo->GetSystem() == 0, m_bServer);
      }
      if (m_conn.m_eDBMSType == CALVERA) m_options.useOwnLoginDialog = true;
      if (m_options.useOwnLoginDialog) step = Step::Login;
    }
  } catch (CDBException* pException) {
    if (m_options.errorText != nullptr) *m_options.errorText = pException->m_strError;
    if (m_options.useConnectionString)
      LOGINFO(LoadDblinkString(IDS_LOG_CONNECT_FAILED), LoggedConnectString(m_pInfo->GetConnectionString()));
    LOGINFO("%s", pException->m_strError);
    pException->Delete();
    return false;
  } catch (CException* pException) {
    pException->Delete();
    LOGINFO(LoadDblinkString(IDS_LOG_LOGIN_OPEN_FAILED));
    return false;
  }
  for (;;) {
    try {
      switch (step) {
        case Step::Login: step = ShowLogin(); break;
        case Step::Prepare:
          Prepare();
          step = Step::Connect;
          break;
        case Step::Connect: step = Connect(); break;
        case Step::Outcome: return Finish();
        case Step::Fail: return false;
      }
    } catch (CDBException* pException) {
      const CString strError = pException->m_strError;
      pException->Delete();
      const bool bConnected = m_conn.m_pDatabase != nullptr && m_conn.m_pDatabase->IsOpen();
      const int nDot = strError.Find('.');
      const CString strMessage = nDot < 0 ? CString() : strError.Left(nDot + 1);
      if (nDot > 0) m_conn.m_strConnectError = strMessage;
      if (!bConnected && step == Step::Connect && !strMessage.IsEmpty() && m_options.promptForLogin &&
          UsesDialogs()) {
        step = Retry(strMessage);
        if (step == Step::Fail && m_options.errorText != nullptr) *m_options.errorText = strError;
        continue;
      }
      if (m_options.errorText != nullptr) *m_options.errorText = strError;
      LOGINFO("%s", strError);
      return false;
    } catch (CException* pException) {
      pException->Delete();
      LOGINFO(LoadDblinkString(IDS_LOG_LOGIN_OPEN_FAILED));
      return false;
    }
  }
}

bool KcDbConnODBC::Open(KcDbConnOpenOptions* pOptions, bool bServer) {
  if (pOptions == nullptr || pOptions->GetType() != DBCONNOPEN_ODBC) return false;
  auto* pODBC = static_cast<KcDbConnOpenOptionsODBC*>(pOptions);
  if (pODBC->errorText != nullptr) pODBC->errorText->Empty();
  if (m_bOpen || pODBC->connInfo == nullptr) return false;
  return KcDbConnOpenODBC(*this, *pODBC, bServer).Run();
}
