// The studio's data cache: what the data-request manager (db_request_mgr.h)
// hands one run-time data object for one query. It builds the query's
// statements with its parameter values (bound to "?" markers; only values
// of the "(literal)" type are written into the text, quoted by Dblink),
// narrows a spatial query's select to the part of the visible area not yet
// requested, joins an identical fetch of any cache on the same database (the
// same statements and the same bound values) or starts one, collects rows in
// batches for a data object that wants them while the fetch runs, and hands
// the end of each fetch (rows, error or cancellation) to its data object.
//
// Threads: IssueRequest and the cache operations run on the user-interface
// thread; AddRow, OnFetchIssued, OnFetchDone, OnFetchError,
// ReportFetchError and OnFetchCanceled run on a fetch thread (OnFetchDone
// and OnFetchError also on the user-interface thread, from a join). The
// cache's lock guards the fetch lists, the busy flag and the incremental
// rows; the request tree has the lock of KcDataCache, taken after the
// cache's when both are needed. The data object is called with a reference
// taken under the detach lock, never while the cache's lock is held. What a
// fetch thread has the data object's display manager show is posted to the
// main frame, which shows it on the user-interface thread.
#pragma once

#include <atomic>

#include "axl/world/data_request_mgr.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/query_fetch.h"
#include "datapak/safe_ptr_list.h"
#include "gpk/canvas/world_geometry.h"

class KcDbConnInfo;
class KcDbMgr;
class KcDbRequestMgr;

// An ODBC fetch that remembers the area it was issued for.
class KcSpatialQueryFetch : public KcQueryFetchODBC {
 public:
  KcSpatialQueryFetch(KcDbMgr* pDbMgr, const KcStringDLP* pSetup, const CString& strSelect,
                      const KcStringDLP* pCleanup, int nRequestNumber, const KcWBox* pArea,
                      const CString& strQueryGroup);

  // The area into box, when there is one.
  bool GetRequestBox(KcWBox& box) const;

 private:
  bool m_bHasArea;
  KcWBox m_area;
  int m_nRequestNumber;
};

class KcQueryCache : public KcDataCache {
 public:
  // Asks the data object whether it wants rows in batches.
  KcQueryCache(KcDbRequestMgr* pManager, KcQueryObj* pQuery, KcDataObj* pDataObject);
  KcQueryCache(const KcQueryCache&) = delete;
  KcQueryCache& operator=(const KcQueryCache&) = delete;
  ~KcQueryCache() override;

  // -------------------------------------------------------- KcDataCache
  // With on and a positive size, rows come in batches of that size.
  void SetIncrementalUpdates(bool bOn, int nBatchSize) override;
  // Drops every pending fetch; the cache is cancelled until its next request.
  void CancelFetches() override;
  bool IsFetchPending() override { return m_bBusy; }

  // ------------------------------------------------------------- own
  // Null cancels the pending fetches and drops the delivered ones.
  void SetDbMgr(KcDbMgr* pDbMgr);
  KcDbMgr* GetDbMgr() const { return m_pDbMgr; }
  // Keeps a copy (none for null).
  void SetConnInfo(const KcDbConnInfo* pInfo);
  const KcDbConnInfo* GetConnInfo() const { return m_pConnInfo; }
  // Starts (or joins) the fetch of the query, only of the part of the area
  // not requested yet when one is given; the request's number, or -1.
  int IssueRequest(const KcWBox* pArea);
  // A delivered fetch of the same statements and bound values (bPending
  // false), else a pending one (true); with a reference, or null.
  KcQueryFetch* FindFetch(const KcStringDLP* pSetup, const CString& strSelect, const KcStringDLP* pCleanup,
                          const KcSelectParams* pParams, bool& bPending);
  bool IsCancelled() const { return m_bCancelled; }

  // ---------------------------------------------- from the fetch threads
  // A row of a running fetch, for the first waiting cache: a full batch
  // goes to the data object.
  void AddRow(KcRow* pRow);
  void OnFetchIssued(KcQueryFetch* pFetch, const CString& strText, bool bFirst);
  // The fetch's rows go to the data object (with the row-limit warning,
  // once, for the first); a cancelled or detached cache only forgets it.
  void OnFetchDone(KcQueryFetch* pFetch, bool bLimitExceeded, int nRowLimit, bool bFirst);
  void OnFetchError(KcQueryFetch* pFetch, const CString& strText, bool bFirst);
  // The error after rows of a fetch that ended early.
  void ReportFetchError(const CString& strText, bool bFirst);
  void OnFetchCanceled(KcQueryFetch* pFetch, bool bFirst);

 private:
  // The query's statements with its parameter values bound (or, for
  // "(literal)" values, written in); false without a query.
  bool BuildStatements(KcStringDLP& setup, CString& strSelect, KcStringDLP& cleanup, KcSelectParams& params);
  // Takes the fetch out of the pending list (into the delivered one when
  // asked); recomputes busy; with bForgetArea the request tree must be built
  // again.
  void LeavePending(KcQueryFetch* pFetch, bool bDelivered, bool bForgetArea);
  void RebuildRequestTree();
  void EmptyIncrementalRows();

  KcDbRequestMgr* m_pManager;
  KcDbMgr* m_pDbMgr = nullptr;
  KcDbConnInfo* m_pConnInfo = nullptr;
  KcRowDLP* m_pIncrementalRows = nullptr;
  int m_nBufferedCount = 0;
  int m_nBatchSize = 0;
  KcQueryFetchDLP m_pending;
  KcQueryFetchDLP m_delivered;
  int m_nRequestNumber = 0;
  bool m_bFullFetchIssued = false;
  std::atomic<bool> m_bCancelled{false};
  std::atomic<bool> m_bBusy{false};
  CCriticalSection m_lock;
};

// Caches with a reference each, guarded by their own lock; the iterator
// walks a snapshot.
class KcQueryCacheDLP : public TSafeRefPtrList<KcQueryCache> {};
using KcQueryCacheDLPiter = TSafeRefPtrListIterator<KcQueryCache>;
