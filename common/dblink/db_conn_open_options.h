// What an open of a connection is asked to do: KcDbConnOpenOptions is the
// kind-neutral base, KcDbConnOpenOptionsODBC the ODBC open's record of
// public members (the descriptor to open, whether the data source may be
// chosen, how a login is asked for, whether the connect can be cancelled)
// and what the open hands back (the data source and user connected, whether
// the user cancelled). KcDbConnOpenOptionsJov is the Jov open's record: the
// descriptor to open, whether the stored login is tried first and whether
// the login dialog is shown.
#pragma once

#include "common/dblink/db_conn.h"

// Attempts of one open, the stored login and the dialogs together, however
// they are retried.
inline constexpr int kMaxOpenAttempts = 5;

class CWnd;

class KcDbConnOpenOptions {
 public:
  virtual ~KcDbConnOpenOptions() = default;
  virtual KeDbConnOpenType GetType() const = 0;

 protected:
  KcDbConnOpenOptions() = default;
  KcDbConnOpenOptions(const KcDbConnOpenOptions&) = default;
  KcDbConnOpenOptions& operator=(const KcDbConnOpenOptions&) = default;
};

class KcDbConnOpenOptionsODBC : public KcDbConnOpenOptions {
 public:
  explicit KcDbConnOpenOptionsODBC(KcDbConnInfoODBC* pInfo);
  KcDbConnOpenOptionsODBC(const KcDbConnOpenOptionsODBC&) = default;
  KcDbConnOpenOptionsODBC& operator=(const KcDbConnOpenOptionsODBC&) = default;
  ~KcDbConnOpenOptionsODBC() override = default;

  KeDbConnOpenType GetType() const override { return DBCONNOPEN_ODBC; }

  KcDbConnInfoODBC* connInfo;
  // Set by the pool's threads: the open shows no dialog and no message box.
  bool workerThreadOpen = false;
  bool selectDataSource = true;
  bool useDataSourceList = true;
  bool promptForLogin = true;
  bool useOwnLoginDialog;
  bool callerFlag2 = false;
  CString* errorText = nullptr;
  bool useConnectionString = false;
  bool sendCredentials = false;
  bool fullLoginPrompting;
  CString dataSourceName;
  CString userName;
  bool systemDataSources = false;
  bool callerFlag3 = true;
  HWND parentWindow = nullptr;
  bool managerOpening = false;
  bool dataSourceCreated = false;
  CString createdDataSource;
  bool createdDataSourceIsSystem = false;
  bool canCancelConnect = true;
  bool cancelled = false;
  bool repositoryDataSourcesOnly = false;
};

class KcDbConnOpenOptionsJov : public KcDbConnOpenOptions {
 public:
  explicit KcDbConnOpenOptionsJov(KcDbConnInfoJov* pInfo) : connInfo(pInfo) {}
  KcDbConnOpenOptionsJov(const KcDbConnOpenOptionsJov&) = default;
  KcDbConnOpenOptionsJov& operator=(const KcDbConnOpenOptionsJov&) = default;
  ~KcDbConnOpenOptionsJov() override = default;

  KeDbConnOpenType GetType() const override { return DBCONNOPEN_JOV; }

  bool callerFlag = false;
  // The open writes the login it used back into it.
  KcDbConnInfoJov* connInfo;
  // Without a stored login tried first, go straight to the login dialog.
  bool promptForLogin = true;
  // After a confirmed login dialog, connect with the descriptor's login.
  bool takeDialogLogin = true;
  // Emptied first; receives the reason of a failed open.
  CString* errorText = nullptr;
  bool tryStoredLogin = false;
  bool sendCredentials = false;
  CString dataSourceName;
  CString userName;
  HWND parentWindow = nullptr;
  // Set by the pool's threads: the open shows no dialog and no message box.
  bool workerThreadOpen = false;
};

// Shows a failed connect's message in a message box over pParent, titled
// with the application's name, sends it to the application's main window
// (WM_DBLINK_LOGGING) when hParentWindow is set, and logs it.
void ReportConnectFailure(CWnd* pParent, HWND hParentWindow, const CString& strMessage);

// The connect string of an attempt: "DSN=<name>", and with bSendLogin the
// user ("UID=") and password ("PWD=") when either is set. Every value is
// brace-quoted when it holds ";", "{", "}" or edge blanks.
CString BuildOdbcConnectString(const CString& strDSN, const CString& strUser, const CString& strPassword,
                               bool bSendLogin);
// The open flags of an attempt (CDatabase::DbOpenOptions); bForced receives
// whether the driver's own dialog is forced.
DWORD OdbcOpenFlags(bool bPromptForLogin, bool bOwnLoginDialog, bool bFullLoginPrompting, KeDBMSType eType,
                    bool& bForced);
// A driver's error text without the phrase "Driver's SQLSetConnectAttr
// failed": the text before it, one blank when there is text before it, and
// the text after it.
CString RemoveSetConnectAttrPhrase(const CString& strText);
