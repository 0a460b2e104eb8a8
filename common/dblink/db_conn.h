// Database connections: one open link to a database, opened by the
// connection manager for its main connection and by every worker thread of
// the connection pool for its own. KcDbConn is the reference-counted,
// abstract connection; KcDbConnODBC reaches an ODBC data source through its
// database object (KcOdbcDatabase). A connect can run on a connect thread
// while the user-interface thread shows a progress dialog with Cancel
// (connect_thread.h); the connection is the connect thread's caller.
// KcDbConnJov (db_conn_jov.h) reaches the Jov host query product.
//
// Statement blocks (KcDbConnODBC::ExecStatement) run a text of several
// statements separated by ";": a ";" inside a quoted text ('...'), a quoted
// name ("..."), a "--" comment or a "/* */" comment does not split; blank
// statements are skipped; "begin work", "commit work" and "rollback work"
// (with or without their ";", any case) become the database object's
// transaction calls.
#pragma once

#include <atomic>

#include "common/dblink/conn_info.h"
#include "common/dblink/db_conn_type.h"
#include "common/dblink/dbms_type.h"
#include "platform/afx/afx.h"
#include "platform/afx/sync_objects.h"
#include "platform/odbc/sql_types.h"
#include "platform/user/window_messages.h"

class KcConnectThread;
class KcCancelConnectThread;
class KcConnectStatusDlg;
class KcDbConnOpenOptions;
class KcOdbcDatabase;

enum KeDbConnOpenType : int { DBCONNOPEN_ODBC = 0, DBCONNOPEN_JOV = 1 };
// The kind of a KcLoggingInfo message; connect errors are kind 1.
enum KeTypeofMessagesEnumDblink : int { DBLINK_MESSAGE_INFO = 0, DBLINK_MESSAGE_CONNECT_ERROR = 1 };

// The message the open sends to the application's main window (wparam 6,
// lparam a KcLoggingInfo*), synchronously.
inline constexpr UINT WM_DBLINK_LOGGING = WM_USER + 0x1000;
inline constexpr WPARAM DBLINK_LOGGING_CONNECT_ERROR = 6;

// A message for the application's main window; built on the stack and sent,
// so the text only lives for the send.
struct KcLoggingInfo {
  KcLoggingInfo(const CString* pText, KeTypeofMessagesEnumDblink eKind, bool bFlag)
      : m_pText(pText), m_eKind(eKind), m_bFlag(bFlag) {}
  const CString* m_pText;
  KeTypeofMessagesEnumDblink m_eKind;
  bool m_bFlag;
};

// What a connect thread reports to.
class KcConnectThreadCaller {
 public:
  virtual void OnConnectComplete(KcConnectThread* pThread) = 0;
  virtual void OnConnectError(KcConnectThread* pThread) = 0;

 protected:
  virtual ~KcConnectThreadCaller() = default;
};

class KcDbConn : public KcConnectThreadCaller {
 public:
  // 0 and 1 ask for nothing; 2 begins, 3 commits, 4 rolls back.
  enum KeTransactionState : int { TRANS_NONE = 0, TRANS_KEEP = 1, TRANS_BEGIN = 2, TRANS_COMMIT = 3, TRANS_ROLLBACK = 4 };

  KcDbConn(const KcDbConn&) = delete;
  KcDbConn& operator=(const KcDbConn&) = delete;

  // Record the connect thread's result under the setup lock and close the
  // status dialog (waiting until its window exists).
  void OnConnectComplete(KcConnectThread* pThread) override;
  void OnConnectError(KcConnectThread* pThread) override;

  virtual bool Close(CString* pError = nullptr) = 0;
  // Starts the connect on a connect thread; false (with no connect thread
  // left) when the thread cannot be started.
  virtual bool ConnectToDatabase(const CString& strConnect, DWORD dwOptions, HWND hWndParent) = 0;
  virtual bool ExecStatement(const CString& strStatement, CString* pError = nullptr) = 0;
  virtual bool Open(KcDbConnOpenOptions* pOptions, bool bServer) = 0;
  virtual bool SetTransaction(KeTransactionState eState) = 0;
  virtual bool SetupDBMSTypeInfo() = 0;
  virtual bool SupportsTransactions(CString* pError = nullptr) = 0;
  virtual KeDbConnType GetType() const = 0;
  virtual CString GetConnectErrorMessage() const = 0;
  // Ends the running connect: with bWait it waits for the connect thread;
  // without, the thread is handed to a cancel-connect thread of this
  // connection's kind, which frees the abandoned database object once the
  // connect has ended.
  virtual void TerminateConnect(bool bWait);

  LONG AddRef() { return ++m_nRefCount; }
  // At zero, closes an open connection and deletes it.
  LONG Release();

  bool IsOpen() const { return m_bOpen; }
  CString GetDBMSName() const { return m_strDBMSName; }
  KeDBMSType GetDBMSType() const { return m_eDBMSType; }
  CString GetDBMSVersion() const { return m_strDBMSVersion; }
  bool IsIUS() const { return m_bIUS; }
  // The id of the thread that made the connection.
  DWORD GetConnThread() const { return m_dwCreatorThread; }
  KcDbConnInfo* GetConnInfo() const { return m_pConnInfo; }
  // Deletes the descriptor held; holds the new one (or a copy of it).
  void SetConnInfo(KcDbConnInfo* pInfo, bool bAdopt);

  void LockSetup() { m_setupLock.Lock(); }
  void UnlockSetup() { m_setupLock.Unlock(); }

  // The connect result the connect thread reported, read under the setup lock.
  bool ConnectFinished();
  bool ConnectSucceeded();

 protected:
  KcDbConn();
  virtual ~KcDbConn();

  // A cancel-connect thread of this connection's kind for the abandoned
  // connect thread (it takes its own reference on it), or null.
  virtual KcCancelConnectThread* NewCancelConnectThread(KcConnectThread* pThread) = 0;
  // Records the reporting thread's result (under the setup lock) and closes
  // the published status dialog.
  void ReportConnect(KcConnectThread* pThread, bool bSucceeded);
  // Drops the connection's reference on its connect thread and forgets it.
  void DropConnectThread();
  // Holds the connect thread (one reference) and starts it; false (with
  // both references dropped) when it cannot start.
  bool StartConnectThread(KcConnectThread* pThread);
  // Runs the statements of a block in order on the database object; the
  // first failure ends the block with its text in the error text. With
  // bLineBreaksToBlanks each statement's line breaks become blanks.
  static bool RunStatementBlock(KcOdbcDatabase* pDatabase, const CString& strBlock, CString* pError,
                                bool bLineBreaksToBlanks);

  bool m_bOpen = false;
  CString m_strDBMSName;
  KeDBMSType m_eDBMSType = GENERIC;
  CString m_strDBMSVersion;
  bool m_bIUS = false;
  DWORD m_dwCreatorThread;
  std::atomic<LONG> m_nRefCount{1};
  KcConnectThread* m_pConnectThread = nullptr;
  CCriticalSection m_setupLock;
  bool m_bConnectSucceeded = false;
  KcConnectStatusDlg* m_pStatusDlg = nullptr;
  RETCODE m_nConnectRetCode = 0;
  CString m_strConnectResult;
  bool m_bConnectFinished = false;
  KcDbConnInfo* m_pConnInfo = nullptr;

  friend class KcDbConnOpenODBC;
};

class KcDbConnODBC : public KcDbConn {
 public:
  KcDbConnODBC();

  bool Close(CString* pError = nullptr) override;
  bool ConnectToDatabase(const CString& strConnect, DWORD dwOptions, HWND hWndParent) override;
  bool ExecStatement(const CString& strStatement, CString* pError = nullptr) override;
  bool Open(KcDbConnOpenOptions* pOptions, bool bServer) override;
  bool SetTransaction(KeTransactionState eState) override;
  bool SetupDBMSTypeInfo() override;
  bool SupportsTransactions(CString* pError = nullptr) override;
  KeDbConnType GetType() const override { return DBCONN_ODBC; }
  CString GetConnectErrorMessage() const override { return m_strConnectError; }

  KcOdbcDatabase* GetDbConn() const { return m_pDatabase; }
  // Forgets the database object without deleting it (it belongs to an
  // abandoned connect).
  void FreeOwnershipOfCDatabase() { m_pDatabase = nullptr; }
  void SetConnectErrorMessage(CString strText) { m_strConnectError = strText; }

  // The statements of a block, in order, trimmed, blank ones left out.
  static void SplitStatementBlock(const CString& strBlock, CStringArray& astrStatements);
  static bool GetDBMSTypeInfo(KcOdbcDatabase* pDatabase, CString& strName, CString& strVersion, KeDBMSType& eType,
                              bool* pbIUS = nullptr);

  // Login settings (profile "Options" of the application, else the world
  // data server's machine-wide options).
  static void SetShowDBDialog(bool bShow);
  static void SetUseODBCLoginDlg(bool bUse);
  static bool GetUseODBCLoginDlg();
  static bool GetFullLoginPrompting();
  static bool g_useODBCLoginDlg;
  static bool g_useODBCLoginDlgSet;

 protected:
  ~KcDbConnODBC() override;
  KcCancelConnectThread* NewCancelConnectThread(KcConnectThread* pThread) override;

 private:
  friend class KcDbConnOpenODBC;

  KcOdbcDatabase* m_pDatabase;
  CString m_strConnectError;
};

// Factories; the caller owns the new object (a connection with count 1).
// Kinds without a class here give none.
KcDbConn* NewDbConn(KeDbConnType eType);
KcDbConn* NewDbConnByInfoType(KeDbConnInfoType eType);
KcDbConnInfo* NewDbConnInfo(KeDbConnInfoType eType);
KcDbConnOpenOptions* NewDbConnOpenOptions(KcDbConnInfo* pInfo);

// The studio's "ConnectionPoolSize" (per user, "...\Studio\Options"), 2
// when missing or unreadable.
DWORD GetStudioConnPoolSize();
void SetStudioConnPoolSize(DWORD dwSize);
