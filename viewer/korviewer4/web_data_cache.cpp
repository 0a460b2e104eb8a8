/*
 * Keeps track of which parts of a query's result have been requested over the web and holds the
 * rows that arrive. BeginFetch turns a wanted box, or the whole query, into a new KcWebFetch, or
 * returns null when there is nothing to start. Fetches, threads and caches are shared by reference
 * count, and each list entry holds one reference. A cache's m_lock guards its lists and
 * m_bAllRequested, while a fetch guards its rows with its own lock. Where locks nest, the request
 * tree's is taken before m_lock, and m_lock before a fetch's.
 */
#include "viewer/korviewer4/web_data_cache.h"

#include "axl/world/data_obj.h"
#include "axl/world/query_obj.h"
#include "viewer/korviewer4/web_request_mgr.h"
#include "viewer/korviewer4/web_request_thread.h"

// --- KcWebFetch ---------------------------------------------------------------

KcWebFetch::KcWebFetch(const CString& strUrl, const KcWBox* pBox) : m_strUrl(strUrl) {
  if (pBox != nullptr) m_box = *pBox;
}

KcWebFetch::~KcWebFetch() { delete m_pRows; }

ULONG KcWebFetch::Release() {
  // Kept in a local, since the member is gone after the delete.
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

bool KcWebFetch::GetRequestBox(KcWBox& box) const {
  // A fetch without a box covers the whole query; the caller's box is then left untouched.
  if (!m_box) return false;
  box = *m_box;
  return true;
}

bool KcWebFetch::HasRows() {
  CSingleLock lock(&m_lock, TRUE);
  return m_pRows != nullptr;
}

int KcWebFetch::GetRowCount() {
  CSingleLock lock(&m_lock, TRUE);
  return m_nRowCount;
}

// Takes ownership of pRows, which must not be null, and drops the rows held before.
void KcWebFetch::TakeRows(KcRowDLP* pRows) {
  CSingleLock lock(&m_lock, TRUE);
  delete m_pRows;
  m_pRows = pRows;
  m_nRowCount = static_cast<int>(pRows->GetCount());
}

void KcWebFetch::AppendRows(const KcRowDLP& rows) {
  CSingleLock lock(&m_lock, TRUE);
  // The list is made even when rows is empty, so HasRows then reports true with a count of 0.
  // Otherwise counts add up: 200 held and 50 appended give 250.
  if (m_pRows == nullptr) m_pRows = new KcRowDLP;
  for (POSITION position = rows.GetHeadPosition(); position != nullptr;) m_pRows->AddTail(rows.GetNext(position));
  m_nRowCount += static_cast<int>(rows.GetCount());
}

// --- KcWebDataCache -----------------------------------------------------------

KcWebDataCache::KcWebDataCache(KcWebRequestMgr* pMgr, KcQueryObj* query, KcDataObj* dataObject)
    : KcDataCache(query, dataObject), m_pMgr(pMgr) {
  int rows = 0;
  m_bIncremental = dataObject != nullptr && dataObject->WantIncrementalDataUpdates(&rows);
}

KcWebDataCache::~KcWebDataCache() {
  while (!m_fetches.IsEmpty()) m_fetches.RemoveHead()->Release();
  while (!m_dataThreads.IsEmpty()) m_dataThreads.RemoveHead()->Release();
}

// A row count of zero or less turns the updates off even when enable is true.
void KcWebDataCache::SetIncrementalUpdates(bool enable, int rowCount) { m_bIncremental = enable && rowCount > 0; }

void KcWebDataCache::CancelFetches() {
  TPtrList<KcWebRequestThread> threads;
  {
    CSingleLock lock(&m_lock, TRUE);
    for (POSITION position = m_dataThreads.GetHeadPosition(); position != nullptr;) {
      KcWebRequestThread* pThread = m_dataThreads.GetNext(position);
      // The extra reference keeps the thread alive if it leaves m_dataThreads before its turn.
      // Cancel is called after the lock is released, so RemoveDataThread can run meanwhile without
      // waiting for it.
      pThread->AddRef();
      threads.AddTail(pThread);
    }
  }
  while (!threads.IsEmpty()) {
    KcWebRequestThread* pThread = threads.RemoveHead();
    pThread->Cancel(false);
    pThread->Release();
  }
}

bool KcWebDataCache::IsFetchPending() {
  CSingleLock lock(&m_lock, TRUE);
  return !m_dataThreads.IsEmpty();
}

bool KcWebDataCache::IsAllRequested() {
  CSingleLock lock(&m_lock, TRUE);
  return m_bAllRequested;
}

void KcWebDataCache::AddDataThread(KcWebRequestThread* pThread) {
  CSingleLock lock(&m_lock, TRUE);
  pThread->AddRef();
  m_dataThreads.AddTail(pThread);
}

void KcWebDataCache::RemoveDataThread(KcWebRequestThread* pThread) {
  CSingleLock lock(&m_lock, TRUE);
  // The list's reference is given back only if the thread was still listed, so a second removal
  // does nothing.
  if (m_dataThreads.Remove(pThread)) pThread->Release();
}

KcWebRequestThread* KcWebDataCache::GetDataThread() {
  CSingleLock lock(&m_lock, TRUE);
  KcWebRequestThread* pThread = m_dataThreads.GetHead();
  if (pThread != nullptr) pThread->AddRef();
  return pThread;
}

void KcWebDataCache::JoinFetch(KcWebFetch* pFetch) {
  CSingleLock lock(&m_lock, TRUE);
  // From here on BeginFetch returns null for this cache, as the joined fetch stands for the whole
  // query.
  m_bAllRequested = true;
  pFetch->AddRef();
  m_fetches.AddTail(pFetch);
}

KcWebFetch* KcWebDataCache::GetJoinableFetch() {
  CSingleLock lock(&m_lock, TRUE);
  // With everything requested and a single fetch, that fetch is the one for the whole query. With
  // more, box fetches may be mixed in.
  if (!m_bAllRequested || m_fetches.GetCount() != 1) return nullptr;
  KcWebFetch* pFetch = m_fetches.GetHead();
  if (!pFetch->HasRows()) return nullptr;
  pFetch->AddRef();
  return pFetch;
}

// Recomputes the tree and m_bAllRequested from the fetch list alone. BeginFetch calls it with the
// request tree locked.
void KcWebDataCache::RebuildRequestTree() {
  ClearRequestTree();
  CSingleLock lock(&m_lock, TRUE);
  m_bAllRequested = false;
  for (POSITION position = m_fetches.GetHeadPosition(); position != nullptr;) {
    KcWBox box;
    if (m_fetches.GetNext(position)->GetRequestBox(box))
      InsertRequestBox(box);
    else
      m_bAllRequested = true;
  }
}

KcWebFetch* KcWebDataCache::BeginFetch(const KcWBox* pBox) {
  if (IsAllRequested()) return nullptr;
  KcQueryObj* pQuery = nullptr;
  if (!GetQueryObj(&pQuery)) return nullptr;
  KcWebFetch* pFetch = nullptr;
  const bool local = m_pMgr->GetHost()->IsLocalServerMode();
  if (pBox != nullptr && pQuery->IsSpatialQuery()) {
    LockRequestTree();
    if (!IsRequestTreeValid()) {
      RebuildRequestTree();
      SetRequestTreeValid(true);
    }
    KcWBox wanted;
    CString url;
    // Asked again because the rebuild may have set the flag. In local server mode no URL is built,
    // and the fetch is made with an empty one.
    if (!IsAllRequested() && RefineRequestBox(*pBox, wanted) &&
        (local || m_pMgr->BuildSpatialQueryUrl(pQuery->GetName(), pQuery->GetParamValues(), wanted,
                                               pQuery->GetSpatialIndexColumn(), url))) {
      pFetch = new KcWebFetch(url, &wanted);
      {
        CSingleLock lock(&m_lock, TRUE);
        pFetch->AddRef();
        m_fetches.AddTail(pFetch);
      }
      // Records the area, so that later boxes are refined against it.
      InsertRequestBox(wanted);
    }
    UnlockRequestTree();
  } else {
    // Also taken when a box was given but the query is not spatial; the whole result is then
    // requested once.
    CString url;
    if (local || m_pMgr->BuildQueryUrl(pQuery->GetName(), pQuery->GetParamValues(), url)) {
      pFetch = new KcWebFetch(url, nullptr);
      CSingleLock lock(&m_lock, TRUE);
      pFetch->AddRef();
      m_fetches.AddTail(pFetch);
      m_bAllRequested = true;
    }
  }
  pQuery->Release();
  return pFetch;
}

// --- KcPendingDataRequest -------------------------------------------------------

KcPendingDataRequest::KcPendingDataRequest(KcWebDataCache* pCache, const KcWBox* pBox) : m_pCache(pCache) {
  // Keeps the cache alive for as long as the request exists.
  m_pCache->AddRef();
  if (pBox != nullptr) m_box = *pBox;
}

KcPendingDataRequest::~KcPendingDataRequest() { m_pCache->Release(); }
