// The web request manager's data side: the cache of one data object's query
// (KcWebDataCache), the fetches made for it (KcWebFetch: one request for its
// rows, all of them or those of one world box) and a request held back by
// the limit of concurrent data requests (KcPendingDataRequest).
//
// Locks: a cache's own lock guards its flags, fetches and data threads; a
// fetch's lock its rows. Order: the manager's lock, a cache's request-tree
// lock, a cache's lock; a data thread's cache lock, then a fetch's lock.
#pragma once

#include <atomic>
#include <optional>

#include "axl/world/data_request_mgr.h"
#include "datapak/row.h"

class KcWebRequestMgr;
class KcWebRequestThread;

class KcWebFetch {
 public:
  // The URL of a Query or SpatialQuery request (empty in local mode) and the
  // box of a spatial fetch.
  KcWebFetch(const CString& strUrl, const KcWBox* pBox);
  KcWebFetch(const KcWebFetch&) = delete;
  KcWebFetch& operator=(const KcWebFetch&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();

  const CString& GetUrl() const { return m_strUrl; }
  int GetSerial() const { return m_nSerial; }
  void SetSerial(int nSerial) { m_nSerial = nSerial; }
  // False for a fetch of all rows.
  bool GetRequestBox(KcWBox& box) const;
  // Whether a packet has arrived.
  bool HasRows();
  int GetRowCount();
  // The first packet's rows become the fetch's list.
  void TakeRows(KcRowDLP* pRows);
  // A later packet's rows are appended, each with a reference.
  void AppendRows(const KcRowDLP& rows);
  // The rows received so far (null before the first packet); the caller
  // holds the lock.
  KcRowDLP* GetRows() { return m_pRows; }
  CCriticalSection& GetLock() { return m_lock; }

 private:
  ~KcWebFetch();

  CString m_strUrl;
  int m_nSerial = -1;
  std::optional<KcWBox> m_box;
  KcRowDLP* m_pRows = nullptr;
  int m_nRowCount = 0;
  CCriticalSection m_lock;
  std::atomic<ULONG> m_refCount{1};
};

class KcWebDataCache : public KcDataCache {
 public:
  KcWebDataCache(KcWebRequestMgr* pMgr, KcQueryObj* query, KcDataObj* dataObject);

  // Deliver each packet's rows as they arrive (with a positive count).
  void SetIncrementalUpdates(bool enable, int rowCount) override;
  // Tells every data thread serving the cache to cancel, without waiting.
  void CancelFetches() override;
  // While a data thread serves the cache.
  bool IsFetchPending() override;

  // A new fetch for the box (spatial queries; the part no earlier fetch
  // asked for) or for all rows, with a reference for the caller; null when
  // nothing is left to ask for or its URL cannot be formed.
  KcWebFetch* BeginFetch(const KcWBox* pBox);
  // Shares another cache's fetch: all rows count as requested.
  void JoinFetch(KcWebFetch* pFetch);
  // The one fetch of this cache that a cache asking the same may share: all
  // rows requested, exactly one fetch, its first packet in.
  KcWebFetch* GetJoinableFetch();
  bool IsAllRequested();
  bool WantsIncrementalDelivery() const { return m_bIncremental.load(); }

  void AddDataThread(KcWebRequestThread* pThread);
  void RemoveDataThread(KcWebRequestThread* pThread);
  // The first data thread serving the cache, with a reference; null when none.
  KcWebRequestThread* GetDataThread();
  CCriticalSection& GetLock() { return m_lock; }

 private:
  ~KcWebDataCache() override;
  // Rebuilds the request tree from the fetches' boxes; under the tree lock.
  void RebuildRequestTree();

  KcWebRequestMgr* m_pMgr;
  bool m_bAllRequested = false;
  std::atomic<bool> m_bIncremental{false};
  TPtrList<KcWebFetch> m_fetches;
  TPtrList<KcWebRequestThread> m_dataThreads;
  CCriticalSection m_lock;
};

struct KcPendingDataRequest {
  KcPendingDataRequest(KcWebDataCache* pCache, const KcWBox* pBox);
  ~KcPendingDataRequest();
  KcPendingDataRequest(const KcPendingDataRequest&) = delete;
  KcPendingDataRequest& operator=(const KcPendingDataRequest&) = delete;

  KcWebDataCache* m_pCache;
  std::optional<KcWBox> m_box;
};

using KcPendingDataRequestList = TPtrList<KcPendingDataRequest>;
