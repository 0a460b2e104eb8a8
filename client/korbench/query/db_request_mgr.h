// The studio's data-request manager: the host interface through which the
// run-time world that runs inside the studio gets the rows of its queries.
// It makes one query cache per data object and query (query_cache.h), runs
// every database fetch on a fetch thread of its own that queues it on the
// database's connection pool and waits for it, lets a second cache that
// needs the same statements with the same bound values join a running fetch
// or reuse its rows, and runs the direct SQL of the run-time's ExecSql
// statement with the formulas' values bound.
//
// Threads: the manager's operations run on the user-interface thread; each
// fetch runs on its KcFetchWaitThread, and the pool's connection threads
// call its results-client operations. Locks: the cache list's own lock; the
// thread lock (the fetch-thread list), under which the manager may take a
// thread's waiting-list lock, never the reverse; each thread's waiting-list
// lock, under which the thread also publishes its final state; the caches'
// locks, never held with the thread lock. A cancel waits for a thread's end
// only after releasing every lock; threads and caches cross threads kept
// alive by references.
#pragma once

#include <atomic>

#include "axl/world/data_request_mgr.h"
#include "client/korbench/query/query_cache.h"
#include "common/dblink/db_request.h"
#include "platform/afx/win_thread.h"

class KcDisplayMgr;

class KcFetchWaitThread : public CWinThread, public KcDbQueryResultsClient {
 public:
  enum KeFetchState : int {
    FetchCreated = 0,
    FetchRunning = 1,
    FetchCancelled = 2,
    FetchError = 3,
    FetchDone = 4,
    FetchEndedEarly = 5,
  };

  // Serves the first cache; the row limit comes from its descriptor.
  KcFetchWaitThread(KcDbRequestMgr* pManager, KcQueryCache* pFirst, KcQueryFetch* pFetch);
  KcFetchWaitThread(const KcFetchWaitThread&) = delete;
  KcFetchWaitThread& operator=(const KcFetchWaitThread&) = delete;

  // ---------------------------------------------- the results client
  ULONG AddRef() override { return ++m_nRefCount; }
  // Deletes the thread object at zero.
  ULONG Release() override;
  bool LimitMaxRowCount(int* pnCount) override;
  void OnIssueQuery(KcDbConn* pConn, KcDbQuery* pQuery, const CString& strText) override;
  void OnReturnRow(KcDbQuery* pQuery, KcRow* pRow) override;
  void OnQueryError(KcDbQuery* pQuery, const CString& strError) override;
  void OnMaxRowsExceeded(KcDbQuery* pQuery, int nLimit) override;

  // Signals the end event and drops the running thread's reference.
  void Delete() override;
  // The thread function: the fetch, then its hand-over to the waiting caches.
  int Run() override;

  KcQueryFetch* GetFetch() const { return m_pFetch; }
  int GetState() const { return m_nState; }
  bool IsLimitExceeded() const { return m_bLimitExceeded; }
  int GetRowLimit() const { return m_nRowLimit; }
  // Adds the cache to the waiting ones while the fetch has not ended; false
  // when it has ended or the cache waits already.
  bool JoinIfRunning(KcQueryCache* pCache);
  // Takes the cache out of the waiting ones; whether none is left waiting.
  bool RemoveWaiting(KcQueryCache* pCache);
  // Cancels the fetch and waits for the thread's end (no lock held).
  void Cancel();

 protected:
  ~KcFetchWaitThread() override;

 private:
  static UINT ThreadProc(LPVOID pParam);
  // Hands the end of the fetch to every cache that waits.
  void HandOver(int nState, const CString& strError);

  std::atomic<ULONG> m_nRefCount{1};
  std::atomic<KcDbRequestMgr*> m_pManager;
  KcQueryCacheDLP m_waiting;
  KcQueryFetch* m_pFetch;
  std::atomic<int> m_nState{FetchCreated};
  // Guards the database request, the error text and the hand-over mark.
  CCriticalSection m_lock;
  KcDbQuery* m_pRequest = nullptr;
  CString m_strError;
  bool m_bHandedOver = false;
  CEvent m_endEvent{FALSE, TRUE};
  bool m_bLimitRows;
  std::atomic<bool> m_bLimitExceeded{false};
  int m_nRowLimit;
};

class KcDbRequestMgr : public KcDataRequestMgr {
 public:
  KcDbRequestMgr();
  KcDbRequestMgr(const KcDbRequestMgr&) = delete;
  KcDbRequestMgr& operator=(const KcDbRequestMgr&) = delete;
  // Cancels every fetch and lets every cache drop its pending fetches.
  ~KcDbRequestMgr() override;

  // ----------------------------------------------- KcDataRequestMgr
  // Null while closing; a cache without a database manager when the
  // query's connection is unknown (reported).
  KcDataCache* CreateDataCache(KcAxlContext* pContext, KcDataObj* pDataObject, KcQueryObj* pQuery) override;
  void ReleaseDataCache(KcDataCache* pCache) override;
  int LoadDataCache(KcDataCache* pCache, const KcWBox* pBox) override;
  void CancelRequests(KcDataCache* pCache) override;
  CString GetExecSqlResult() override;
  bool ExecSql(KcAxlContext* pContext, const CString& strConnection, const CString& strSql,
               const KcSqlParamValueList& values) override;

  // -------------------------------------------------------------- own
  // Cancels every running fetch; the caches waiting keep waiting.
  void CancelAll();
  // Releases every cache whose data object that display manager shows or
  // that lost its data object; every cache with null.
  void ReleaseDataCaches(KcDisplayMgr* pDisplayMgr);
  // The caches on that database manager lose it (the database closes).
  void ForgetDbMgr(KcDbMgr* pDbMgr);
  // A fetch of any cache on that database manager with the same statements
  // and bound values, with a reference; null while closing or when none.
  KcQueryFetch* FindPendingFetch(KcDbMgr* pDbMgr, const KcStringDLP* pSetup, const CString& strSelect,
                                 const KcStringDLP* pCleanup, const KcSelectParams* pParams);
  bool StartFetch(KcQueryCache* pCache, KcQueryFetch* pFetch);
  // The cache waits for the running fetch, or gets its end at once.
  bool JoinFetch(KcQueryCache* pCache, KcQueryFetch* pFetch);
  void RemoveFetchThread(KcFetchWaitThread* pThread);
  // 17590 for an unknown connection, 17606 for an ODBC connection whose data
  // source is not open: the last result text, reported through the context.
  void ReportUnknownConnection(KcAxlContext* pContext, const CString& strConnection);
  // The fetch threads running.
  int GetFetchThreadCount() const;
  bool GetLastStatementSucceeded() const { return m_bLastSucceeded; }

 private:
  KcQueryCacheDLP* m_pCaches;
  mutable CCriticalSection m_threadLock;
  TRefPtrList<KcFetchWaitThread>* m_pThreads;
  std::atomic<bool> m_bClosing{false};
  bool m_bLastSucceeded = false;
  CString m_strLastResult;
};
