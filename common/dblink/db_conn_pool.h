// The connection pool: worker connection threads, each holding a database
// connection of its own, serving requests (db_request.h) from one shared
// queue. Requests without a query group go to the shared threads, which grow
// on demand up to the maximum given at open; all requests of one query
// group (names compared exactly, letter case included) go, in queue order,
// to the one thread dedicated to that group. Each kind of work has a
// counting semaphore, released once per queued request, on which its
// threads sleep.
//
// Every queued request is completed: a request that no thread can serve (the
// pool closes, a group's thread cannot connect, no shared thread is left and
// none can be made) completes as failed with the reason. The thread count
// follows the running threads, so a lost connection leaves room for a new
// thread, and a thread lost with work of its kind still queued is replaced
// at once.
//
// Locks: the pool lock may be held while a thread's lock is taken, never the
// reverse; a new connection thread connects while its creator holds the pool
// lock and touches the pool only once its work is enabled.
#pragma once

#include <atomic>

#include "common/dblink/db_conn.h"
#include "common/dblink/db_request.h"
#include "datapak/ptr_list.h"
#include "platform/afx/win_thread.h"

class CDBException;
class KcSqlParams;

class KcDbConnPoolMgr;

// One kind of work: a query group (empty for the shared work) and its semaphore.
class KcSemInfo {
 public:
  explicit KcSemInfo(const CString& strQueryGroup);
  ~KcSemInfo();
  KcSemInfo(const KcSemInfo&) = delete;
  KcSemInfo& operator=(const KcSemInfo&) = delete;

  CString GetQueryGroup() const { return m_strQueryGroup; }
  HANDLE GetSemaphore() const { return m_hSemaphore; }

 private:
  CString m_strQueryGroup;
  HANDLE m_hSemaphore;
};

class KcSemInfoList : public TPtrList<KcSemInfo> {
 public:
  // The entry of exactly that name (null counts as empty), or null.
  KcSemInfo* GetSemInfo(LPCTSTR lpszQueryGroup) const;
};

typedef TPtrListIterator<KcSemInfo> KcSemInfoListIter;

// A worker thread of the pool. Subclasses open the connection of their kind
// and carry out the requests.
class KcDbConnThread : public CWinThread {
 public:
  LONG AddRef() { return ++m_nRefCount; }
  LONG Release();

  // Starts the thread and returns once it tried to connect.
  BOOL CreateThread();
  void EnableWork() { m_workEnabledEvent.SetEvent(); }
  void WaitForExit() { ::WaitForSingleObject(m_exitedEvent, INFINITE); }
  void WaitForComplete() { ::WaitForSingleObject(m_requestCompleteEvent, INFINITE); }
  bool GetDbConn(KcDbConn** ppConn);
  bool GetLastError(CString& strError);
  bool Connected() const { return m_bConnected; }
  bool ProcessingRequest() const { return m_bProcessingRequest; }
  CString GetDbmsName() const { return m_strDBMSName; }
  CString GetDbmsVersion() const { return m_strDBMSVersion; }
  KeDBMSType GetDbmsType() const { return m_eDBMSType; }
  bool SupportsTransactions() const { return m_bSupportsTransactions; }
  CString GetQueryGroup() const { return m_strQueryGroup; }
  void SetQueryGroup(const CString& strGroup) { m_strQueryGroup = strGroup; }
  void Lock() { m_threadLock.Lock(); }
  void Unlock() { m_threadLock.Unlock(); }

  // Asks the request under way to stop at its next check; with bWait waits
  // until it has completed.
  virtual void TerminateRequest(bool bWait);
  // Ends the thread after the request under way; with bWait waits for its end.
  virtual void TerminateThread(bool bWait);
  bool TerminateRequested() const { return m_bTerminateRequest; }

  virtual bool SetupThreadProc() = 0;
  virtual bool ProcessRequest(KcDbRequest* pRequest) = 0;
  // The last error becomes "Failed to execute query: <text>"; an empty text
  // changes nothing.
  virtual void SetQueryError(const CString& strText);
  // Empties the current row list; the last error becomes "Out of memory".
  virtual void SetMemoryError();
  virtual void UpdateDbConnInfo(const KcDbConnInfo* pInfo, bool bDialogSettingsOnly);
  virtual bool ProcessCallback(KcDbCallback* pRequest);
  virtual bool ProcessCallback(KcDbCallbackJov* pRequest);
  // Runs a callback request of either kind (a Jov callback needs a Jov
  // connection).
  bool ProcessCallbackRequest(KcDbRequest* pRequest);
  // Binds the values (null or empty: none) to the markers of the statements
  // run from now on; false, with the last error set, when the connection
  // cannot bind them (here: any value; an ODBC connection binds).
  virtual bool BindValues(KcSqlParams* pParams);

  // Sets the exited event and drops the running thread's reference.
  void Delete() override;

  // A database exception's error text followed by its state text, or
  // whichever is not empty; the text is unchanged when both are.
  static void GetErrorMsg(CDBException* pException, CString& strText);

 protected:
  KcDbConnThread(KcDbConnPoolMgr* pPool, KcDbConnInfo* pInfo);
  ~KcDbConnThread() override;

  void ThreadProc();
  static UINT ThreadProcCallback(LPVOID pParam);
  void SetLastError(const CString& strError);

  // The select of every kind (db_conn_thread_select.h): over the rowset that
  // newRowset makes, opened with the open type and options; bLive false
  // fails it at once without running the cleanup statements.
  template <class Rowset, class NewRowset>
  bool RunSelect(KcDbQuery* pQuery, bool bLive, NewRowset newRowset, UINT nOpenType, DWORD dwOptions);
  // Builds the current row of the rowset, with a reference for the caller;
  // the first row of a select stays in the row list, and the rows after it
  // share its description.
  template <class Rowset>
  KcRow* AddRow(Rowset* pRowset);
  template <class Rowset>
  bool FetchRows(KcDbQuery* pQuery, KcDbQueryResultsClient* pClient, Rowset* pRowset, int nLimit);
  // Empties the current row list, making it the first time.
  void ResetRowList();
  // Runs one statement of a select's lists, telling the client first, and
  // follows whether a statement block is open.
  bool RunListStatement(KcDbQuery* pQuery, KcDbQueryResultsClient* pClient, const CString& strStatement,
                        bool& bBlockOpen, CString& strError);
  // A database exception becomes the query error, any other the memory error.
  void TakeException(CException* pException);
  void TellQueryError(KcDbQuery* pQuery, KcDbQueryResultsClient* pClient);
  // The system's text for the thread's last error (E_UNEXPECTED when none).
  static CString UnexpectedErrorText();

  KcRowDLP* m_pRowList = nullptr;
  KcDbConnPoolMgr* m_pPool;
  CEvent m_startedEvent{FALSE, TRUE};
  CEvent m_workEnabledEvent{FALSE, TRUE};
  CEvent m_requestCompleteEvent{TRUE, TRUE};
  CEvent m_exitedEvent{TRUE, TRUE};
  std::atomic<bool> m_bConnected{false};
  CString m_strLastError;
  std::atomic<bool> m_bTerminateRequest{false};
  std::atomic<bool> m_bTerminateThread{false};
  KcDbConnInfo* m_pConnInfo;
  KcDbConn* m_pConn = nullptr;
  CString m_strDBMSName;
  CString m_strDBMSVersion;
  KeDBMSType m_eDBMSType = GENERIC;
  bool m_bSupportsTransactions = false;
  CCriticalSection m_threadLock;
  std::atomic<bool> m_bProcessingRequest{false};
  CString m_strQueryGroup;
  std::atomic<LONG> m_nRefCount{1};
  bool m_bStarted = false;
};

typedef void (*KcConnectionDeathCallback)(void* pUserData);

class KcDbConnPoolMgr {
 public:
  KcDbConnPoolMgr();
  ~KcDbConnPoolMgr();
  KcDbConnPoolMgr(const KcDbConnPoolMgr&) = delete;
  KcDbConnPoolMgr& operator=(const KcDbConnPoolMgr&) = delete;

  bool CreateConnections(const KcDbConnInfo* pInfo, int nMaxConnections, CString* pError);
  bool CloseConnections();
  bool AddRequest(KcDbRequest* pRequest, CString* pError);
  bool WaitForWork(const CString& strQueryGroup);
  bool GetNextRequest(KcDbRequest** ppRequest, const CString& strQueryGroup);
  bool RemoveRequest(KcDbRequest* pRequest);
  KcDbConnThread* FindQueryGroupThread(const CString& strQueryGroup);
  void OnExitThread(KcDbConnThread* pThread);
  // Wakes one waiting thread of that kind.
  void Wake(const CString& strQueryGroup);
  void OnConnectionLost(KcDbConnThread* pThread);

  KcDbQueryODBC* CreateDbQueryODBC(const KcStringDLP* pSetup, const CString& strQuery, const KcStringDLP* pCleanup,
                                   bool bPrintableResults, KcDbQueryResultsClient* pClient,
                                   const CString& strQueryGroup,
                                   const KcSelectParams* pParams = nullptr);
  KcDbQueryJov* CreateDbQueryJov(const KcStringDLP* pSetup, const CString& strQuery, const KcStringDLP* pCleanup,
                                 bool bPrintableResults, KcDbQueryResultsClient* pClient,
                                 const CString& strQueryGroup,
                                 const KcSelectParams* pParams = nullptr);
  bool ExecSelectODBC(const CString& strQuery, KcRowDLP* pRows, int nMaxRows, CString* pError);
  // With values, the statement runs whole with them bound to its markers.
  bool ExecStatement(const CString& strStatement, CString* pResult, const KcSqlParams* pParams = nullptr);
  bool ExecCustom(KcDbCallbackFunction pfnCallback, void* pData, CString* pError);
  bool ExecCustom(KcDbCallbackJovFunction pfnCallback, void* pData, CString* pError);
  bool GetSPResultsetColumns(const CString& strProcedure, CStringList* pColumns);
  void UpdateDbConnInfo(const KcDbConnInfo* pInfo, bool bDialogSettingsOnly);

  CString DSN();
  CString DataSourceName();
  CString DatabaseUser();
  CString GetPassword();
  CString GetDbmsName() const { return m_strDBMSName; }
  CString GetDbmsVersion() const { return m_strDBMSVersion; }
  KeDBMSType GetDbmsType() const { return m_eDBMSType; }
  bool SupportsTransactions() const { return m_bSupportsTransactions; }
  KcDbConnInfo* GetDBInfo() const { return m_pConnInfo; }
  bool IsConnected();
  int GetMaxConnections() const { return m_nMaxConnections; }
  // The running threads (tests and tools read who served what).
  int GetThreadCount();
  void SetConnectionDeathCallback(KcConnectionDeathCallback pfnCallback, void* pUserData);
  void Lock() { m_poolLock.Lock(); }
  void Unlock() { m_poolLock.Unlock(); }

 private:
  // Makes, starts and enables one thread (under the pool lock); the running
  // thread with one more reference in *ppThread when given.
  bool CreateThread(KcDbConnThread** ppThread, KeDbConnInfoType eKind, CString* pError, const CString& strGroup);
  // Queues a request and waits for it; false when it was not queued.
  bool Run(KcDbRequest* pRequest, CString* pError);
  // Runs a callback request of that kind and waits for it.
  template <class Callback, class Function>
  bool RunCallback(Function pfnCallback, void* pData, CString* pError);
  // Takes the queued requests of that kind out of the queue and completes
  // them as failed (under the pool lock).
  void FailQueued(const CString& strGroup, const CString& strError);
  bool HasQueued(const CString& strGroup);
  bool HasSharedThread();

  KcDbConnInfo* m_pConnInfo = nullptr;
  CString m_strDBMSName;
  CString m_strDBMSVersion;
  KeDBMSType m_eDBMSType = GENERIC;
  bool m_bSupportsTransactions = false;
  int m_nMaxConnections = 0;
  int m_nThreadCount = 0;
  TRefPtrList<KcDbRequest> m_requests;
  TRefPtrList<KcDbConnThread> m_threads;
  // Threads that have left m_threads (their connect failed, or they are
  // ending) but may still be running into the pool; it waits for them before
  // it goes.
  TRefPtrList<KcDbConnThread> m_leaving;
  KcConnectionDeathCallback m_pfnDeathCallback = nullptr;
  void* m_pDeathUserData = nullptr;
  bool m_bOpen = false;
  std::atomic<bool> m_bClosing{false};
  CCriticalSection m_poolLock;
  KcSemInfoList m_semaphores;
};
