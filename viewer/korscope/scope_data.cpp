#include "viewer/korscope/scope_data.h"

#include "axl/world/query_obj.h"
#include "datapak/row.h"
#include "viewer/korscope/world_web_client.h"

// ------------------------------------------------------------ requests

KcScopeRequestMgr::~KcScopeRequestMgr() { StopAll(); }

KcDataCache* KcScopeRequestMgr::CreateDataCache(KcAxlContext*, KcDataObj* dataObject, KcQueryObj* query) {
  auto* cache = new KcScopeDataCache(query, dataObject);
  m_caches.AddTail(cache);
  return cache;
}

void KcScopeRequestMgr::ReleaseDataCache(KcDataCache* cache) {
  cache->CancelFetches();
  m_caches.Remove(cache);
}

int KcScopeRequestMgr::LoadDataCache(KcDataCache* cache, const KcWBox*) {
  if (!m_caches.Contains(cache)) return -1;
  auto* scope = static_cast<KcScopeDataCache*>(cache);
  scope->AddRef();
  ++scope->Pending();
  ++m_running;
  const unsigned generation = scope->Generation();
  std::lock_guard<std::mutex> guard(m_threadsLock);
  m_threads.emplace_back([this, scope, generation] { Fetch(scope, generation); });
  return 0;
}

void KcScopeRequestMgr::Fetch(KcScopeDataCache* cache, unsigned generation) {
  KcQueryObj* query = nullptr;
  KcDataObj* dataObject = nullptr;
  if (cache->GetQueryObj(&query) && cache->GetDataSet(&dataObject)) {
    dataObject->OnIssueQuery(query->GetName(), true);
    KcRowDLP rows;
    std::string error;
    if (m_client == nullptr) {
      dataObject->OnQueryError("No world web server serves the query " + query->GetName(), true);
    } else if (!m_client->RunQuery(std::string(query->GetName()), rows, error, m_stop)) {
      if (error.empty())
        dataObject->OnQueryCanceled(true);
      else
        dataObject->OnQueryError("Query " + query->GetName() + ": " + CString(error.c_str()), true);
    } else if (cache->Generation() != generation) {
      dataObject->OnQueryCanceled(true);
    } else {
      dataObject->OnDataReceived(&rows, true, true);
    }
  }
  if (dataObject != nullptr) dataObject->Release();
  if (query != nullptr) query->Release();
  --cache->Pending();
  cache->Release();
  --m_running;
}

void KcScopeRequestMgr::StopAll() {
  m_stop = true;
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> guard(m_threadsLock);
    threads.swap(m_threads);
  }
  for (std::thread& thread : threads) thread.join();
}

// ------------------------------------------------------------- display

KcScopeDisplayMgr::~KcScopeDisplayMgr() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_rowQueue.RemoveAll();
  m_cellsetQueue.RemoveAll();
}

KcAxlContext* KcScopeDisplayMgr::CreateAxlContext(KcGraphicCanvas* canvas) {
  auto* ctx = new KcScopeContext(canvas, this);
  ctx->SetDisplayMgr(this);
  if (m_viewerState != nullptr) ctx->SetViewerState(m_viewerState);
  return ctx;
}

void KcScopeDisplayMgr::AddError(const CString& text) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_errors.emplace_back(text.GetString());
}

std::vector<std::string> KcScopeDisplayMgr::TakeErrors() {
  std::lock_guard<std::mutex> guard(m_lock);
  std::vector<std::string> errors;
  errors.swap(m_errors);
  return errors;
}

void KcScopeDisplayMgr::QueuePendingRows(KcDataObj* dataObject) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_rowQueue.Find(dataObject) == nullptr) m_rowQueue.AddTail(dataObject);
}

void KcScopeDisplayMgr::QueuePendingCellsets(KcDataObj* dataObject) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_cellsetQueue.Find(dataObject) == nullptr) m_cellsetQueue.AddTail(dataObject);
}

bool KcScopeDisplayMgr::HasQueued() {
  std::lock_guard<std::mutex> guard(m_lock);
  return !m_rowQueue.IsEmpty() || !m_cellsetQueue.IsEmpty();
}

int KcScopeDisplayMgr::Drain() {
  int passes = 0;
  while (true) {
    TRefPtrList<KcDataObj> rows;
    TRefPtrList<KcDataObj> cellsets;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      rows = m_rowQueue;
      cellsets = m_cellsetQueue;
      m_rowQueue.RemoveAll();
      m_cellsetQueue.RemoveAll();
    }
    if (rows.IsEmpty() && cellsets.IsEmpty()) return passes;
    for (POSITION position = rows.GetHeadPosition(); position != nullptr; ++passes)
      rows.GetNext(position)->ProcessPendingRows();
    for (POSITION position = cellsets.GetHeadPosition(); position != nullptr; ++passes)
      cellsets.GetNext(position)->ProcessPendingCellsets();
  }
}
