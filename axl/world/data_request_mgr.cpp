/*
 * Implements the counted cache handle, its record of requested boxes and the locked cache lists. A
 * cache counts its query but points at the data object without a reference; detaching clears both
 * pointers under the detach lock, so a getter on another thread returns either a counted pointer
 * or false. An iterator walks its own copy of a list, so the source may change meanwhile.
 */
#include "axl/world/data_request_mgr.h"

#include "axl/world/data_obj.h"
#include "axl/world/query_obj.h"

KcDataCache::KcDataCache(KcQueryObj* query, KcDataObj* dataObject)
    : m_query(query), m_dataSet(dataObject) {
  if (m_query != nullptr) m_query->AddRef();
}

KcDataCache::~KcDataCache() {
  if (m_query != nullptr) m_query->Release();
}

ULONG KcDataCache::Release() {
  // Decide on the value this decrement returned: reading m_refCount again could let two threads
  // both see zero.
  const ULONG count = --m_refCount;
  if (count == 0) {
    OnFinalRelease();
    delete this;
  }
  return count;
}

void KcDataCache::DetachDataSet() {
  CSingleLock lock(&m_detachLock, TRUE);
  m_dataSet = nullptr;
  if (m_query != nullptr) {
    m_query->Release();
    m_query = nullptr;
  }
}

bool KcDataCache::GetDataSet(KcDataObj** dataObject) {
  CSingleLock lock(&m_detachLock, TRUE);
  *dataObject = m_dataSet;
  if (m_dataSet == nullptr) return false;
  // Counted before the lock goes, so a detach cannot fall between reading the pointer and taking
  // the reference.
  m_dataSet->AddRef();
  return true;
}

bool KcDataCache::GetQueryObj(KcQueryObj** query) {
  CSingleLock lock(&m_detachLock, TRUE);
  *query = m_query;
  if (m_query == nullptr) return false;
  m_query->AddRef();
  return true;
}

int KcDataCache::ReduceRequest(const KcWBox* requested, void* refining) {
  // For a wanted box from x 0 to 10, a recorded box covering x 0 to 4 over the full height leaves
  // x 4 to 10.
  static_cast<KcWBox*>(refining)->reduce(requested);
  return 1;
}

bool KcDataCache::RefineRequestBox(const KcWBox& wanted, KcWBox& refined) {
  refined = wanted;
  m_requestTree.Overlaps(&wanted, &KcDataCache::ReduceRequest, &refined);
  return !refined.empty();
}

void KcDataCache::InsertRequestBox(const KcWBox& box) { m_requestTree.Insert(&box); }

void KcDataCache::ClearRequestTree() { m_requestTree.Clear(); }

// ------------------------------------------------------------ cache lists

KcDataCacheDLP::KcDataCacheDLP(const KcDataCacheDLP& other) {
  CSingleLock source(&other.m_lock, TRUE);
  m_caches = other.m_caches;
}

void KcDataCacheDLP::AddTail(KcDataCache* cache) {
  CSingleLock lock(&m_lock, TRUE);
  m_caches.AddTail(cache);
}

bool KcDataCacheDLP::Remove(KcDataCache* cache) {
  CSingleLock lock(&m_lock, TRUE);
  return m_caches.Remove(cache);
}

void KcDataCacheDLP::RemoveAll() {
  CSingleLock lock(&m_lock, TRUE);
  m_caches.RemoveAll();
}

bool KcDataCacheDLP::Contains(KcDataCache* cache) const {
  CSingleLock lock(&m_lock, TRUE);
  return m_caches.Find(cache) != nullptr;
}

INT_PTR KcDataCacheDLP::GetCount() const {
  CSingleLock lock(&m_lock, TRUE);
  return m_caches.GetCount();
}

KcDataCacheDLPiter::KcDataCacheDLPiter(const KcDataCacheDLP& list) : m_snapshot(list) { First(); }

void KcDataCacheDLPiter::Next() {
  if (m_position != nullptr) m_snapshot.m_caches.GetNext(m_position);
}

void KcDataCacheDLPiter::Previous() {
  if (m_position != nullptr) m_snapshot.m_caches.GetPrev(m_position);
}

KcDataCache* KcDataCacheDLPiter::Current() const {
  return m_position != nullptr ? m_snapshot.m_caches.GetAt(m_position) : nullptr;
}
