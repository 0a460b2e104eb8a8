// Data objects: the execution objects fed by a query (data sets, data forms,
// data bindings, chart data). The base ties the object to the host's data
// access: it obtains a data cache from the host's request manager, asks for
// the data once it becomes visible, passes the host's query notifications on
// to the display manager, and defines how rows and cellsets arrive on a host
// thread, wait in the object's queues and are placed on the user-interface
// thread.
//
// Threads: a host thread calls only WantIncrementalDataUpdates, the query
// notifications, the deliveries and EnableRowProcessing; each of them holds a
// reference to the object while it runs. The row-processing flag is atomic,
// so a closing host may clear it from any thread. Everything else runs on the
// user-interface thread: the thread of the application object.
#pragma once

#include <atomic>

#include "axl/world/execution_obj.h"
#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"

class KcCellset;
class KcDataCache;
class KcDataRequestMgr;
class KcQueryObj;
class KcRowDLP;

class KcDataObj : public KcExecutionObj {
 public:
  // Holds a reference to the query (none for null).
  KcDataObj(const CString& name, KcGraphicCanvas* canvas, KcQueryObj* query, KcCGMethod* createMethod,
            const KcEventMethodDLP* eventMethods);

  const CString& GetName() const { return GetGlyphName(); }
  // The query without a reference.
  KcQueryObj* GetQueryObj() const { return m_query; }
  // The query with a reference for the caller; false (and null) without one.
  bool GetQuery(KcQueryObj** query) const;
  KcDataCache* GetCache() const { return m_cache; }
  KcDataRequestMgr* GetRequestMgr() const { return m_requestMgr; }
  bool IsRowProcessingEnabled() const { return m_rowProcessing.load(); }
  bool IsDataRequested() const { return m_dataRequested; }
  const KcWPoint& GetOriginOffset() const { return m_originOffset; }
  // The object and every ancestor glyph are visible.
  bool IsVisibleEx() const;

  // Captures the context and builds the cache; true without a create method,
  // a query or a request manager (nothing to fetch), false when the
  // execution object cannot start or the host refuses a cache.
  virtual bool InitContext(KcAxlContext* ctx);
  // Asks the host for all rows, once per cache; false when the host cannot
  // start the fetch (the next call asks again).
  virtual bool LoadDataCache();
  virtual bool IsVisible() = 0;
  // The visible property set by a statement: the glyph's visible flag here
  // (kinds with a visible value of their own keep it too); never a request
  // for data.
  virtual void OnSetVisibility(bool visible) { KcGraphicObj::SetVisible(visible, false); }
  virtual bool DataOverlapsViewArea() = 0;
  // Whether the create method makes something at the elevation of a new
  // context; false without a create method, a context or row processing.
  virtual bool ElevationHasContent();
  virtual bool IsVisibleDataInView();
  // Drops the rows, the items and the cache and takes the new query; row
  // processing stays off until InitContext builds a new cache.
  virtual void ReplaceQueryObj(KcQueryObj* query);
  // Whether (and in batches of how many rows) the host delivers as rows
  // arrive.
  virtual bool WantIncrementalDataUpdates(int* rows) = 0;
  virtual void OnDataReceived(KcCellset* cellset, bool report, bool final) = 0;
  virtual void OnDataReceived(KcRowDLP* rows, bool report, bool final) = 0;
  // The query notifications reach the display manager only with `report`.
  virtual void OnIssueQuery(const CString& sql, bool report);
  virtual void OnQueryError(const CString& error, bool report);
  virtual void OnQueryCanceled(bool report);
  virtual void EnableRowProcessing(bool enable);
  virtual void ClearPendingRows() = 0;
  virtual bool ProcessPendingRows() = 0;
  virtual void ClearPendingCellsets() {}
  virtual bool ProcessPendingCellsets() { return true; }
  // Detaches the cache, has the request manager release it and drops it.
  virtual void DestroyQueryCache();
  virtual void ClearCompletedRows() = 0;
  virtual void ClearChildItems() = 0;
  virtual bool RequestData() = 0;
  virtual bool BringToFront(KcBoundedObj* bounded, KcGlyph* glyph) = 0;

  // Offers an event to the hit glyph and the path around it for a placed
  // row, then to the nearest outer execution object, then to this object.
  bool HandleEvent(KcBoundedObj* bounded, KcRowContext* row, KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs,
                   KcEventInfo* info);

  // ------------------------------------------------ execution object
  void Move(const KcWPoint* offset) override;
  void OnAncestorVisibilityChange(KcGlyph* ancestor, bool visible) override;
  KcAxlContext* CreateEventContext(KcRowContext* row, KcEventInfo* info) override;
  bool OnEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KcEventInfo* info) override;
  void OnCameraChange(KcViewerState* state) override;
  void OnVariableChange(KcViewerState* state, KcVariableDLP* variables) override;
  void OnAxlContentChange(KcViewerState* state) override;

  // Counts one delivered row against the rows of the incremental batches:
  // a batch row counts up and is kept; the final delivery repeats the
  // batches' rows, so it skips as many as were counted. Whether to keep it.
  static bool KeepDeliveredRow(int& incrementalCount, bool final);

  // Whether the calling thread is the user-interface thread (the thread of
  // the application object); false without one.
  static bool IsUserInterfaceThread();

 protected:
  ~KcDataObj() override;
  void OnFinalRelease() override;
  void SetDataRequested(bool requested) { m_dataRequested = requested; }
  // Takes the context's request manager and, with one, builds the cache if
  // there is none and enables row processing; false when the host refuses
  // a cache.
  bool BuildCache(KcAxlContext* ctx);
  void SetOriginOffset(const KcWPoint& offset) { m_originOffset = offset; }
  // Cancels the cache's fetches when there is a request manager.
  void CancelRequests();
  // Drops the rows, the items and the cache: what a content change and a
  // replaced query share.
  void DropContent();

 private:
  KcQueryObj* m_query;
  KcDataRequestMgr* m_requestMgr = nullptr;
  KcDataCache* m_cache = nullptr;
  std::atomic<bool> m_rowProcessing{true};
  bool m_dataRequested = false;
  KcWPoint m_originOffset{0, 0};
};

// Holds a reference to an object for a scope: what every operation that a
// host thread may call does with its data object.
template <class Object>
class TScopedRef {
 public:
  explicit TScopedRef(Object* object) : m_object(object) {
    if (m_object != nullptr) m_object->AddRef();
  }
  TScopedRef(const TScopedRef&) = delete;
  TScopedRef& operator=(const TScopedRef&) = delete;
  ~TScopedRef() {
    if (m_object != nullptr) m_object->Release();
  }

 private:
  Object* m_object;
};

// Data objects holding one reference each.
class KcDataObjDLP : public TRefPtrList<KcDataObj> {};
using KcDataObjDLPiter = TRefPtrListIterator<KcDataObj>;
