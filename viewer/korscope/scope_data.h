// How korscope's scene gets its data and tells what happened: the request
// manager runs each data object's query through the world web server on a
// worker thread of its own and hands the rows to the data object as final;
// the display manager keeps the objects with rows to process, which the
// user-interface thread drains (as the viewer's timer does), and collects
// the errors the world reports; the execution context is korscope's host
// (no viewer classes, resources, stock images or database links of its own).
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "axl/world/axl_context.h"
#include "axl/world/data_obj.h"
#include "axl/world/data_request_mgr.h"
#include "axl/world/null_display_mgr.h"

class KcWorldWebClient;

class KcScopeDataCache : public KcDataCache {
 public:
  KcScopeDataCache(KcQueryObj* query, KcDataObj* dataObject) : KcDataCache(query, dataObject) {}

  void SetIncrementalUpdates(bool, int) override {}
  void CancelFetches() override { ++m_generation; }
  bool IsFetchPending() override { return m_pending.load() > 0; }

  unsigned Generation() const { return m_generation.load(); }
  std::atomic<int>& Pending() { return m_pending; }

 private:
  std::atomic<unsigned> m_generation{0};
  std::atomic<int> m_pending{0};
};

class KcScopeRequestMgr : public KcDataRequestMgr {
 public:
  // Without a client (a world opened from a path) every query fails with a
  // message saying that no server serves it.
  explicit KcScopeRequestMgr(KcWorldWebClient* client) : m_client(client) {}
  ~KcScopeRequestMgr() override;

  KcDataCache* CreateDataCache(KcAxlContext* ctx, KcDataObj* dataObject, KcQueryObj* query) override;
  void ReleaseDataCache(KcDataCache* cache) override;
  int LoadDataCache(KcDataCache* cache, const KcWBox* box) override;
  void CancelRequests(KcDataCache* cache) override { cache->CancelFetches(); }
  CString GetExecSqlResult() override { return CString(); }
  // Statements run only on the server's allowance; korscope sends none.
  bool ExecSql(KcAxlContext*, const CString&, const CString&, const KcSqlParamValueList&) override { return false; }

  // Whether a query is still under way.
  bool IsBusy() const { return m_running.load() > 0; }
  // Stops the queries under way and waits for their threads.
  void StopAll();

 private:
  void Fetch(KcScopeDataCache* cache, unsigned generation);

  KcWorldWebClient* m_client;
  KcDataCacheDLP m_caches;
  std::atomic<int> m_running{0};
  std::atomic<bool> m_stop{false};
  std::mutex m_threadsLock;
  std::vector<std::thread> m_threads;
};

class KcScopeDisplayMgr : public KcNullDisplayMgr {
 public:
  explicit KcScopeDisplayMgr(KcDataRequestMgr* requestMgr) : m_requestMgr(requestMgr) {}
  ~KcScopeDisplayMgr();

  // Processes the queued objects' rows on the calling (user-interface)
  // thread until none is queued; the number of passes.
  int Drain();
  bool HasQueued();
  // The errors reported so far (queries and formulas), oldest first.
  std::vector<std::string> TakeErrors();
  void AddError(const CString& text);
  void SetViewerState(KcViewerState* viewerState) { m_viewerState = viewerState; }

  KcDataRequestMgr* GetDataRequestMgr() override { return m_requestMgr; }
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override;
  void OnQueryError(KcDataObj*, const CString& error) override { AddError(error); }
  void QueuePendingRows(KcDataObj* dataObject) override;
  void QueuePendingCellsets(KcDataObj* dataObject) override;
  void ReportOutOfMemory() override { AddError("Out of memory"); }

 private:
  KcDataRequestMgr* m_requestMgr;
  KcViewerState* m_viewerState = nullptr;
  std::mutex m_lock;
  TRefPtrList<KcDataObj> m_rowQueue;
  TRefPtrList<KcDataObj> m_cellsetQueue;
  std::vector<std::string> m_errors;
};

class KcScopeContext : public KcAxlContext {
 public:
  KcScopeContext(KcGraphicCanvas* canvas, KcScopeDisplayMgr* display) : KcAxlContext(canvas, 100.0), m_display(display) {}

  using KcAxlContext::ReportError;
  void ReportError(const CString& message) override { m_display->AddError(message); }
  void ReportWarning(const CString&) override {}
  KcViewerClass* GetViewerClass(const CString&) override { return nullptr; }
  KcExecRes* GetResource(const CString&) override { return nullptr; }
  bool GetStockImageCookie(const CString&, DWORD&) override { return false; }
  KcDbMgr* GetDbMgr(const CString&) override { return nullptr; }
  KcDbConnInfo* GetConnInfo(const CString&) override { return nullptr; }

 private:
  KcScopeDisplayMgr* m_display;
};
