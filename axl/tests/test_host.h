// A host for data-object tests: a request manager that runs each query on a
// SQLite file with worker threads of its own and delivers the rows as a host
// does (through the cache's data object, in batches when asked, then the
// whole result as final), and a display manager whose queue of objects with
// pending rows and cellsets the test drains on its user-interface thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "axl/tests/test_context.h"
#include "axl/world/data_obj.h"
#include "axl/world/data_request_mgr.h"
#include "datapak/row.h"
#include "gpk/canvas/world_geometry.h"

struct sqlite3;

namespace axl_test {

// Rows built in code: every value is text, the layout names the columns.
// Each inner vector is one row; an empty optional text is a null value.
KcRowDLP* MakeRows(const std::vector<std::string>& columns,
                   const std::vector<std::vector<const char*>>& values);

// A SQLite database file made at test time.
class SqliteFile {
 public:
  // Opens (creating) the file and runs the statements.
  SqliteFile(const std::string& path, const std::vector<std::string>& statements);
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;
  ~SqliteFile();
  const std::string& GetPath() const { return m_path; }

 private:
  std::string m_path;
};

// Runs the select statement on the file; false with the error text on failure.
bool RunSelect(const std::string& path, const CString& sql, KcRowDLP* rows, CString* error);

class SqliteRequestMgr;

class SqliteCache : public KcDataCache {
 public:
  SqliteCache(SqliteRequestMgr* manager, KcQueryObj* query, KcDataObj* dataObject)
      : KcDataCache(query, dataObject), m_manager(manager) {}

  void SetIncrementalUpdates(bool enable, int rowCount) override {
    m_batch = enable && rowCount > 0 ? rowCount : 0;
  }
  void CancelFetches() override { ++m_generation; }
  bool IsFetchPending() override { return m_pending.load() > 0; }

  int GetBatch() const { return m_batch.load(); }
  unsigned Generation() const { return m_generation.load(); }
  std::atomic<int>& Pending() { return m_pending; }

 private:
  SqliteRequestMgr* m_manager;
  std::atomic<int> m_batch{0};
  std::atomic<unsigned> m_generation{0};
  std::atomic<int> m_pending{0};
};

class SqliteRequestMgr : public KcDataRequestMgr {
 public:
  explicit SqliteRequestMgr(std::string path) : m_path(std::move(path)) {}
  ~SqliteRequestMgr() override;

  KcDataCache* CreateDataCache(KcAxlContext* ctx, KcDataObj* dataObject, KcQueryObj* query) override;
  void ReleaseDataCache(KcDataCache* cache) override;
  int LoadDataCache(KcDataCache* cache, const KcWBox* box) override;
  void CancelRequests(KcDataCache* cache) override;
  CString GetExecSqlResult() override { return m_execResult; }
  // Runs the statement on the file with the values bound to its markers in
  // order (numbers as numbers, everything else as text), as a host does. The
  // result is the first column of the first row as "kind[*#*]value" (kind 0
  // integer, 1 number, 3 text; at most 49 characters), empty without a row,
  // or the error text on failure. Every call is kept in execRuns as
  // "connection: sql [type value]...".
  bool ExecSql(KcAxlContext* ctx, const CString& connectionName, const CString& sql,
               const KcSqlParamValueList& values) override;

  // Waits for every fetch started so far.
  void WaitForFetches();

  int loads = 0;
  std::vector<KcWBox> boxes;
  std::vector<std::string> execRuns;
  bool refuseCaches = false;

 private:
  void Fetch(SqliteCache* cache, unsigned generation);

  std::string m_path;
  CString m_execResult;
  KcDataCacheDLP m_caches;
  std::mutex m_threadsLock;
  std::vector<std::thread> m_threads;
};

// A display manager that keeps the objects queued off the user-interface
// thread and records the data notifications.
class HostDisplayMgr : public RecordingDisplayMgr {
 public:
  explicit HostDisplayMgr(KcDataRequestMgr* requestMgr = nullptr) : m_requestMgr(requestMgr) {}
  ~HostDisplayMgr();

  KcDataRequestMgr* GetDataRequestMgr() override { return offline ? nullptr : m_requestMgr; }
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override;

  void QueuePendingRows(KcDataObj* dataObject) override;
  void QueuePendingCellsets(KcDataObj* dataObject) override;
  void OnIssueQuery(KcDataObj*, const CString& sql, const CString&) override;
  void OnQueryError(KcDataObj*, const CString& error) override;
  void OnQueryCanceled() override;
  void OnRowsReturned(KcDataObj*, const CString&, int rowCount, bool) override;
  void OnRowsDisplayed(KcDataObj*, int itemsShown) override;
  void OnCellsetsReturned(KcDataObj*, const CString&, int count, bool) override;
  void OnDataItemAdded(KcDataObj*, KcGlyph*) override;
  void OnDataItemRemoved(KcDataObj*, KcGlyph*) override;
  void OnDataItemChanged(KcDataObj*, KcGlyph*) override;
  void RefreshCanvas(KcGraphicCanvas*, bool reread) override;
  // A pass goes on to its next batch while batchesLeft counts down above 0.
  bool HasRowPassTimeLeft() override;
  bool IsRowPassSliced() override { return sliced; }
  bool RereadsDataSetsOnRefresh() override { return rereadsDataSets; }

  // Processes the queued objects on the calling (user-interface) thread, one
  // pass each, as the host's timer does; the number of passes run.
  int DrainOnce();
  // Drains until nothing is queued.
  int Drain();
  // The test's context maker: the execution object's CreateAxlContext asks
  // for it with the canvas.
  TestContext* NewContext(KcGraphicCanvas* canvas) const;

  std::mutex lock;
  int queuedRows = 0;
  int queuedCellsets = 0;
  int refreshes = 0;
  // Refreshes that asked the scene to re-read its properties.
  int rereads = 0;
  int batchesLeft = 0;
  // Passes run on a time slice: updates of placed rows go in steps.
  bool sliced = false;
  // The host's re-read would update the data sets' rows (the test runs it).
  bool rereadsDataSets = false;
  int itemsChanged = 0;
  int itemsAdded = 0;
  int itemsRemoved = 0;
  int canceled = 0;
  std::vector<int> returned;
  std::vector<int> displayed;
  std::vector<std::string> issued;
  std::vector<std::string> queryErrors;
  // What the contexts of the objects' passes reported.
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  KcViewerState* viewerState = nullptr;
  // Without data access: objects get no cache and the test delivers itself.
  bool offline = false;

 private:
  KcDataRequestMgr* m_requestMgr;
  TRefPtrList<KcDataObj> m_rowQueue;
  TRefPtrList<KcDataObj> m_cellsetQueue;
};

}  // namespace axl_test
