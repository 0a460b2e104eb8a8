// KcWebRequestMgr: the viewer's data-request manager. The view makes one and
// hands it to the run-time world as its display manager's request manager;
// every data object of the world asks it for a data cache (KcWebDataCache)
// and then for its rows.
//
// What is built here: a world served by KorServer inside the process (one
// opened from a path with its access file) gets its rows on a worker thread
// per request from the document's session (the query's result packets read
// one after the other and delivered whole, as the final rows); the manager
// knows whether work is under way, cancels it, and keeps the data provider
// a container attaches. The requests to the world web server come with the
// viewer's client/server issue.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "axl/world/data_request_mgr.h"

class KcKorSceneDoc;
class KcNavView;

class KcWebDataCache : public KcDataCache {
 public:
  KcWebDataCache(KcQueryObj* query, KcDataObj* dataObject) : KcDataCache(query, dataObject) {}

  void SetIncrementalUpdates(bool, int) override {}
  // Later deliveries of the fetches under way are dropped.
  void CancelFetches() override { ++m_generation; }
  bool IsFetchPending() override { return m_pending.load() > 0; }

  unsigned Generation() const { return m_generation.load(); }
  std::atomic<int>& Pending() { return m_pending; }

 private:
  std::atomic<unsigned> m_generation{0};
  std::atomic<int> m_pending{0};
};

class KcWebRequestMgr : public KcDataRequestMgr {
 public:
  explicit KcWebRequestMgr(KcNavView* pView);
  ~KcWebRequestMgr() override;

  KcDataCache* CreateDataCache(KcAxlContext* ctx, KcDataObj* dataObject, KcQueryObj* query) override;
  void ReleaseDataCache(KcDataCache* cache) override;
  // Starts the cache's request: -1 when the world has no session to ask.
  int LoadDataCache(KcDataCache* cache, const KcWBox* box) override;
  void CancelRequests(KcDataCache* cache) override;
  CString GetExecSqlResult() override;
  // Direct SQL through the local server's execute context.
  bool ExecSql(KcAxlContext* ctx, const CString& connectionName, const CString& sql,
               const KcSqlParamValueList& values) override;

  // Lets go of the finished downloads it keeps (none yet).
  void ClearCompletedRequests();
  // The component a container attaches as its data provider (a reference);
  // false for an object without the provider interface.
  bool SetDataProvider(IUnknown* pProvider);
  IUnknown* GetDataProvider() const { return m_pDataProvider; }
  // Whether a request is under way.
  bool IsBusy() const;
  // Cancels every request and waits for the worker threads.
  void CancelAll();

 private:
  void Fetch(KcWebDataCache* cache, unsigned generation);
  KcKorSceneDoc* GetDocument() const;

  KcNavView* m_pView;
  KcDataCacheDLP m_caches;
  CString m_strExecSqlResult;
  IUnknown* m_pDataProvider = nullptr;
  std::atomic<int> m_nRunning{0};
  std::mutex m_threadsLock;
  std::vector<std::thread> m_threads;
};
