// The host's data services as the run-time world sees them: the request
// manager, which makes one data cache per data object and query, starts and
// cancels fetches and runs direct SQL; and the data cache, the reference-
// counted handle that ties one data object to one query inside the host and
// remembers the world boxes already requested for a spatial query.
//
// Threads: a cache's count changes atomically, so its last release may happen
// on a host fetch thread. The detach lock guards the query and data-object
// pointers, the request-tree lock the tree of requested boxes; the two are
// never held together here. A fetch thread that wants to deliver rows asks
// GetDataSet, which holds the detach lock while it takes a reference, so a
// delivery that got the data object completes safely even while the object is
// detached.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "gpk/canvas/box_trees.h"
#include "platform/afx/afx.h"

class KcAxlContext;
class KcDataCache;
class KcDataObj;
class KcQueryObj;

// A value that a formula supplied to direct SQL: the host binds it as a
// statement parameter and never splices it into the SQL text.
struct KcSqlParamValue {
  CString name;
  CString type;
  CString value;
};

class KcSqlParamValueList : public TPtrList<KcSqlParamValue> {
 public:
  KcSqlParamValueList() = default;
  KcSqlParamValueList(const KcSqlParamValueList&) = delete;
  KcSqlParamValueList& operator=(const KcSqlParamValueList&) = delete;
  ~KcSqlParamValueList() override {
    while (!IsEmpty()) delete RemoveHead();
  }
};

class KcDataRequestMgr {
 public:
  virtual ~KcDataRequestMgr() = default;
  // A new registered cache with one reference for the caller; null when the
  // data object cannot fetch (the host is closing or out of memory).
  virtual KcDataCache* CreateDataCache(KcAxlContext* ctx, KcDataObj* dataObject,
                                       KcQueryObj* query) = 0;
  // Cancels the cache's fetches, unregisters it and drops the manager's
  // reference.
  virtual void ReleaseDataCache(KcDataCache* cache) = 0;
  // Starts fetching the cache's query, only the part inside the box when one
  // is given; -1 on failure, anything else on success.
  virtual int LoadDataCache(KcDataCache* cache, const KcWBox* box) = 0;
  // Cancels the pending fetches; the cache stays registered.
  virtual void CancelRequests(KcDataCache* cache) = 0;
  // The result text of the last direct SQL run.
  virtual CString GetExecSqlResult() = 0;
  // Runs direct SQL on a named connection with the values that formulas
  // supplied bound as parameters (never spliced into the text); true when it
  // ran.
  virtual bool ExecSql(KcAxlContext* ctx, const CString& connectionName, const CString& sql,
                       const KcSqlParamValueList& values) = 0;
};

class KcDataCache {
 public:
  ULONG AddRef() { return ++m_refCount; }
  // At zero, OnFinalRelease runs once and the cache deletes itself.
  ULONG Release();

  // Under the detach lock, forgets the data object and releases the query.
  virtual void DetachDataSet();
  // With `enable` and a positive count, the host delivers rows in batches of
  // that many as they arrive, then the whole result once more as final.
  virtual void SetIncrementalUpdates(bool enable, int rowCount) = 0;
  virtual void CancelFetches() = 0;
  virtual bool IsFetchPending() = 0;
  virtual ~KcDataCache();
  virtual void OnFinalRelease() {}

  // The data object with a reference for the caller; false (and null) once
  // detached.
  bool GetDataSet(KcDataObj** dataObject);
  // The query with a reference for the caller; false (and null) once
  // detached.
  bool GetQueryObj(KcQueryObj** query);

  void LockDetach() { m_detachLock.Lock(); }
  void UnlockDetach() { m_detachLock.Unlock(); }
  void LockRequestTree() { m_requestTreeLock.Lock(); }
  void UnlockRequestTree() { m_requestTreeLock.Unlock(); }
  bool IsRequestTreeValid() const { return m_requestTreeValid; }
  void SetRequestTreeValid(bool valid) { m_requestTreeValid = valid; }

  // The part of the wanted box that no recorded box covers: each recorded
  // box that overlaps it cuts off a band it spans over the whole width or
  // height. True when something is left to request. The caller holds the
  // request-tree lock.
  bool RefineRequestBox(const KcWBox& wanted, KcWBox& refined);
  // Records a box as requested; the caller holds the request-tree lock.
  void InsertRequestBox(const KcWBox& box);
  // Forgets every recorded box; the caller holds the request-tree lock.
  void ClearRequestTree();
  // The request tree's callback: shrinks the box being refined by a recorded
  // box; always asks the tree to go on.
  static int ReduceRequest(const KcWBox* requested, void* refining);

  bool operator==(const KcDataCache& other) const { return this == &other; }

 protected:
  // Adds a reference to the query; the data object is not counted.
  KcDataCache(KcQueryObj* query, KcDataObj* dataObject);
  KcDataCache(const KcDataCache&) = delete;
  KcDataCache& operator=(const KcDataCache&) = delete;

 private:
  KcQueryObj* m_query;
  KcDataObj* m_dataSet;
  KcWBoxTree m_requestTree;
  bool m_requestTreeValid = true;
  std::atomic<ULONG> m_refCount{1};
  CCriticalSection m_detachLock;
  CCriticalSection m_requestTreeLock;
};

// Caches holding one reference each, guarded by a lock of their own.
class KcDataCacheDLP {
 public:
  KcDataCacheDLP() = default;
  // Takes the source's lock and a reference per entry.
  KcDataCacheDLP(const KcDataCacheDLP& other);
  KcDataCacheDLP& operator=(const KcDataCacheDLP&) = delete;
  ~KcDataCacheDLP() { RemoveAll(); }

  // Takes a reference.
  void AddTail(KcDataCache* cache);
  // Releases the list's reference; false when the cache is not listed.
  bool Remove(KcDataCache* cache);
  // Releases every entry under the list's lock.
  void RemoveAll();
  bool Contains(KcDataCache* cache) const;
  INT_PTR GetCount() const;
  CCriticalSection& GetCriticalSection() const { return m_lock; }

 private:
  friend class KcDataCacheDLPiter;
  TRefPtrList<KcDataCache> m_caches;
  mutable CCriticalSection m_lock;
};

// Walks a snapshot of a cache list, taken under the list's lock, holding a
// reference per entry until the iterator goes.
class KcDataCacheDLPiter {
 public:
  explicit KcDataCacheDLPiter(const KcDataCacheDLP& list);
  KcDataCacheDLPiter(const KcDataCacheDLPiter&) = delete;
  KcDataCacheDLPiter& operator=(const KcDataCacheDLPiter&) = delete;

  void First() { m_position = m_snapshot.m_caches.GetHeadPosition(); }
  void Last() { m_position = m_snapshot.m_caches.GetTailPosition(); }
  void Next();
  void Previous();
  bool Done() const { return m_position == nullptr; }
  // Null when done.
  KcDataCache* Current() const;
  // Positions on the entry; done when the snapshot does not hold it.
  void Seek(KcDataCache* cache) { m_position = m_snapshot.m_caches.Find(cache); }

 private:
  KcDataCacheDLP m_snapshot;
  POSITION m_position = nullptr;
};
