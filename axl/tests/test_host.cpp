/*
 * Gives tests a host that answers queries from real SQLite files and records what the code under
 * test reports to it. A load starts a thread that runs the query's select and hands the rows to
 * the data object, which may then be queued at the display manager until a test drains the queues
 * on its own thread. Two locks divide the shared state: one guards the list of threads, the other
 * the display manager's queues and most of its records. For a settled result, wait for the fetches
 * first and drain afterwards.
 */
#include "axl/tests/test_host.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "axl/world/query_obj.h"
#include "datapak/row_info.h"

namespace axl_test {

namespace {

// Returns the layout with the reference from new; callers release it once their rows are made.
KcRowInfo* MakeLayout(const std::vector<std::string>& columns) {
  auto* layout = new KcRowInfo;
  layout->SetColumnCount(static_cast<int>(columns.size()));
  for (size_t i = 0; i < columns.size(); ++i) layout->GetColumnInfo(static_cast<int>(i))->SetColumnName(columns[i].c_str());
  return layout;
}

}  // namespace

// All rows share one layout. A null value leaves its column unset, a short line leaves the
// remaining columns unset, and values beyond the last column are dropped. The caller owns the
// returned list.
KcRowDLP* MakeRows(const std::vector<std::string>& columns, const std::vector<std::vector<const char*>>& values) {
  auto* rows = new KcRowDLP;
  KcRowInfo* layout = MakeLayout(columns);
  for (const auto& line : values) {
    auto* row = new KcRow;
    row->SetRowInfo(layout);
    for (size_t i = 0; i < line.size() && i < columns.size(); ++i)
      if (line[i] != nullptr) row->GetColumnValue(static_cast<int>(i))->SetStringValue(line[i]);
    rows->AddTail(row);
    // The list has the row by now, so the reference from new can go.
    row->Release();
  }
  layout->Release();
  return rows;
}

// ------------------------------------------------------------------ SQLite

SqliteFile::SqliteFile(const std::string& path, const std::vector<std::string>& statements) : m_path(path) {
  ::unlink(path.c_str());
  // Whatever stood at the path has been unlinked, so the statements start on an empty database.
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  for (const std::string& sql : statements) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      // The text belongs to SQLite and is copied before it is freed. The connection is closed here
      // because a constructor that throws gets no destructor call.
      std::string text = message != nullptr ? message : "?";
      sqlite3_free(message);
      sqlite3_close(db);
      throw std::runtime_error(text);
    }
  }
  sqlite3_close(db);
}

// Requests open the file by its path each time, so this object has to outlive them.
SqliteFile::~SqliteFile() { ::unlink(m_path.c_str()); }

// Appends to the caller's list and returns true only if the select ran to its end. After a failure
// partway, the rows read so far are still in the list.
bool RunSelect(const std::string& path, const CString& sql, KcRowDLP* rows, CString* error) {
  sqlite3* db = nullptr;
  // Opened read-only, so a wrong path is an error and does not leave a new empty file behind.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    // SQLite hands out a connection even when opening fails, and it holds the message; hence the
    // text is read first and the connection closed after.
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return false;
  }
  const int count = sqlite3_column_count(statement);
  std::vector<std::string> columns;
  for (int i = 0; i < count; ++i) columns.emplace_back(sqlite3_column_name(statement, i));
  KcRowInfo* layout = MakeLayout(columns);
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    auto* row = new KcRow;
    row->SetRowInfo(layout);
    for (int i = 0; i < count; ++i) {
      // SQLite turns numbers into text here. An SQL NULL comes back as a null pointer, and its
      // column stays unset.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
      if (text != nullptr) row->GetColumnValue(i)->SetStringValue(text);
    }
    rows->AddTail(row);
    row->Release();
  }
  layout->Release();
  // The loop also ends on an error, so only SQLITE_DONE counts as success.
  const bool done = step == SQLITE_DONE;
  if (!done) *error = sqlite3_errmsg(db);
  // The statement goes before the connection: sqlite3_close refuses to close while a statement is
  // still open. The error text has to be read before both.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return done;
}

// --------------------------------------------------------- request manager

SqliteRequestMgr::~SqliteRequestMgr() { WaitForFetches(); }

// Null stands for a host that refuses the cache. Batches are switched on only if there is a data
// object and it asks for them.
KcDataCache* SqliteRequestMgr::CreateDataCache(KcAxlContext*, KcDataObj* dataObject, KcQueryObj* query) {
  if (refuseCaches) return nullptr;
  auto* cache = new SqliteCache(this, query, dataObject);
  int batch = 0;
  if (dataObject != nullptr && dataObject->WantIncrementalDataUpdates(&batch)) cache->SetIncrementalUpdates(true, batch);
  m_caches.AddTail(cache);
  return cache;
}

void SqliteRequestMgr::ReleaseDataCache(KcDataCache* cache) {
  // A fetch still under way keeps its own reference to the cache, so it can finish after the cache
  // has left the list.
  cache->CancelFetches();
  m_caches.Remove(cache);
}

// No thread is stopped here; Fetch finds out by comparing generations.
void SqliteRequestMgr::CancelRequests(KcDataCache* cache) { cache->CancelFetches(); }

// Returns -1 for a cache that is not in this manager's list, and 0 once the fetch has started,
// which says nothing of its success. The box is only recorded: the select runs without it.
int SqliteRequestMgr::LoadDataCache(KcDataCache* cache, const KcWBox* box) {
  if (!m_caches.Contains(cache)) return -1;
  ++loads;
  if (box != nullptr) boxes.push_back(*box);
  auto* sqlite = static_cast<SqliteCache*>(cache);
  // Taken before the thread exists, so the cache cannot go away before the fetch begins; Fetch
  // releases it at its end.
  sqlite->AddRef();
  ++sqlite->Pending();
  // Read on the calling thread, so that a cancellation before the new thread gets to run is
  // noticed too.
  const unsigned generation = sqlite->Generation();
  std::lock_guard<std::mutex> guard(m_threadsLock);
  m_threads.emplace_back([this, sqlite, generation] { Fetch(sqlite, generation); });
  return 0;
}

// Runs on a thread of its own. A failed select is reported as an error even if it was cancelled
// meanwhile; only one that succeeded is checked for cancellation.
void SqliteRequestMgr::Fetch(SqliteCache* cache, unsigned generation) {
  KcQueryObj* query = nullptr;
  KcDataObj* dataObject = nullptr;
  if (cache->GetQueryObj(&query) && cache->GetDataSet(&dataObject)) {
    dataObject->OnIssueQuery(query->GetSelectStatement(), true);
    KcRowDLP rows;
    CString error;
    if (!RunSelect(m_path, query->GetSelectStatement(), &rows, &error)) {
      dataObject->OnQueryError(error, true);
    } else if (cache->Generation() != generation) {
      dataObject->OnQueryCanceled(true);
    } else {
      // With a batch size the rows go out twice: first in parts flagged as not final, then as the
      // full list flagged as final. Five rows in batches of two give parts of 2, 2 and 1, then all
      // 5.
      const int batch = cache->GetBatch();
      if (batch > 0) {
        KcRowDLP part;
        for (POSITION position = rows.GetHeadPosition(); position != nullptr;) {
          part.AddTail(rows.GetNext(position));
          if (part.GetCount() == batch) {
            dataObject->OnDataReceived(&part, true, false);
            part.RemoveAll();
          }
        }
        if (!part.IsEmpty()) dataObject->OnDataReceived(&part, true, false);
      }
      // Checked again because the parts take time: after a cancellation in between, the full list
      // is held back.
      if (cache->Generation() == generation) dataObject->OnDataReceived(&rows, true, true);
    }
  }
  // Either pointer can still be null, since a failed query lookup skips the one for the data
  // object.
  if (dataObject != nullptr) dataObject->Release();
  if (query != nullptr) query->Release();
  // Must come before the release, which may delete the cache.
  --cache->Pending();
  cache->Release();
}

namespace {

// The statement's first value as a host reports it: a kind digit, the
// separator and the text, cut to 49 characters.
CString StatementResult(sqlite3_stmt* statement) {
  // Text and blobs keep this kind. The integer 42 becomes 0[*#*]42, the float 1.5 becomes
  // 1[*#*]1.5, and NULL gives an empty string without a kind.
  int kind = 3;
  // The type is asked for before the text, since SQLite leaves it undefined after a conversion.
  switch (sqlite3_column_type(statement, 0)) {
    case SQLITE_INTEGER: kind = 0; break;
    case SQLITE_FLOAT: kind = 1; break;
    case SQLITE_NULL: return {};
    default: break;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  const std::string value = std::string(text != nullptr ? text : "").substr(0, 49);
  CString result;
  result.Format("%d[*#*]%s", kind, value.c_str());
  return result;
}

// A value typed as a number is bound as a double only if the whole text parses: "12" binds as
// 12.0, while "12a" and an empty value are bound as text.
bool BindValue(sqlite3_stmt* statement, int index, const KcSqlParamValue& value) {
  if (value.type == "number") {
    char* end = nullptr;
    const double number = std::strtod(value.value, &end);
    if (end != nullptr && *end == '\0' && !value.value.IsEmpty())
      return sqlite3_bind_double(statement, index, number) == SQLITE_OK;
  }
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the value need not outlive the call.
  return sqlite3_bind_text(statement, index, value.value, value.value.GetLength(), SQLITE_TRANSIENT) == SQLITE_OK;
}

}  // namespace

// The connection name goes into the record alone; whatever the name, the statement runs on this
// manager's one file.
bool SqliteRequestMgr::ExecSql(KcAxlContext*, const CString& connectionName, const CString& sql,
                               const KcSqlParamValueList& values) {
  std::string call = std::string(connectionName) + ": " + std::string(sql);
  for (POSITION position = values.GetHeadPosition(); position != nullptr;) {
    const KcSqlParamValue* value = values.GetNext(position);
    call += " [" + std::string(value->type) + " " + std::string(value->value) + "]";
  }
  // Recorded before anything runs, so calls that fail are listed as well.
  execRuns.push_back(call);

  m_execResult.Empty();
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  bool ok = sqlite3_open(m_path.c_str(), &db) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql, sql.GetLength(), &statement, nullptr) == SQLITE_OK;
  // SQLite numbers parameters from 1.
  int index = 1;
  for (POSITION position = values.GetHeadPosition(); ok && position != nullptr; ++index)
    ok = BindValue(statement, index, *values.GetNext(position));
  // A single step is enough: it carries out a statement that returns nothing, and fetches the one
  // row whose first value is reported.
  const int step = ok ? sqlite3_step(statement) : SQLITE_ERROR;
  ok = step == SQLITE_ROW || step == SQLITE_DONE;
  if (step == SQLITE_ROW)
    m_execResult = StatementResult(statement);
  else if (!ok)
    m_execResult = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  // Both calls accept null, so this also serves the path where opening or preparing failed. The
  // error text has been copied by now.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return ok;
}

// The threads are taken out under the lock but joined without it, so a load that starts during the
// wait does not block. Such a later fetch is not waited for.
void SqliteRequestMgr::WaitForFetches() {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> guard(m_threadsLock);
    threads.swap(m_threads);
  }
  for (std::thread& thread : threads) thread.join();
}

// --------------------------------------------------------- display manager

HostDisplayMgr::~HostDisplayMgr() {
  std::lock_guard<std::mutex> guard(lock);
  m_rowQueue.RemoveAll();
  m_cellsetQueue.RemoveAll();
}

namespace {

// Hands what it reports to the host, which outlives the passes' contexts.
class HostContext : public TestContext {
 public:
  HostContext(KcGraphicCanvas* canvas, HostDisplayMgr* host) : TestContext(canvas), m_host(host) {}
  using TestContext::ReportError;
  void ReportError(const CString& message) override {
    // Contexts may report from different threads into the same host, so the host's lock is taken
    // for every message.
    std::lock_guard<std::mutex> guard(m_host->lock);
    m_host->errors.emplace_back(message);
  }
  void ReportWarning(const CString& message) override {
    std::lock_guard<std::mutex> guard(m_host->lock);
    m_host->warnings.emplace_back(message);
  }

 private:
  HostDisplayMgr* m_host;
};

}  // namespace

// Makes a new context for each call. The casts are needed because the context reports back into
// this host, which changes its records.
TestContext* HostDisplayMgr::NewContext(KcGraphicCanvas* canvas) const {
  auto* ctx = new HostContext(canvas, const_cast<HostDisplayMgr*>(this));
  ctx->SetDisplayMgr(const_cast<HostDisplayMgr*>(this));
  if (viewerState != nullptr) ctx->SetViewerState(viewerState);
  return ctx;
}

KcAxlContext* HostDisplayMgr::CreateAxlContext(KcGraphicCanvas* canvas) { return NewContext(canvas); }

// Counts every call but queues an object once: three calls for one object raise the counter by 3
// and leave a single entry.
void HostDisplayMgr::QueuePendingRows(KcDataObj* dataObject) {
  std::lock_guard<std::mutex> guard(lock);
  ++queuedRows;
  if (m_rowQueue.Find(dataObject) == nullptr) m_rowQueue.AddTail(dataObject);
}

void HostDisplayMgr::QueuePendingCellsets(KcDataObj* dataObject) {
  std::lock_guard<std::mutex> guard(lock);
  ++queuedCellsets;
  if (m_cellsetQueue.Find(dataObject) == nullptr) m_cellsetQueue.AddTail(dataObject);
}

void HostDisplayMgr::OnIssueQuery(KcDataObj*, const CString& sql, const CString&) {
  std::lock_guard<std::mutex> guard(lock);
  issued.emplace_back(sql);
}

void HostDisplayMgr::OnQueryError(KcDataObj*, const CString& error) {
  std::lock_guard<std::mutex> guard(lock);
  queryErrors.emplace_back(error);
}

void HostDisplayMgr::OnQueryCanceled() {
  std::lock_guard<std::mutex> guard(lock);
  ++canceled;
}

void HostDisplayMgr::OnRowsReturned(KcDataObj*, const CString&, int rowCount, bool) {
  std::lock_guard<std::mutex> guard(lock);
  returned.push_back(rowCount);
}

void HostDisplayMgr::OnRowsDisplayed(KcDataObj*, int itemsShown) {
  std::lock_guard<std::mutex> guard(lock);
  displayed.push_back(itemsShown);
}

void HostDisplayMgr::OnCellsetsReturned(KcDataObj*, const CString&, int count, bool) {
  std::lock_guard<std::mutex> guard(lock);
  // Shares its list with the row counts, so both kinds stand there in order of arrival.
  returned.push_back(count);
}

void HostDisplayMgr::OnDataItemAdded(KcDataObj*, KcGlyph*) { ++itemsAdded; }
void HostDisplayMgr::OnDataItemRemoved(KcDataObj*, KcGlyph*) { ++itemsRemoved; }
void HostDisplayMgr::OnDataItemChanged(KcDataObj*, KcGlyph*) { ++itemsChanged; }

void HostDisplayMgr::RefreshCanvas(KcGraphicCanvas*, bool reread) {
  std::lock_guard<std::mutex> guard(lock);
  ++refreshes;
  if (reread) ++rereads;
}

// Stands in for a clock by a number of batches: with 2 left it answers true, true and then false
// until a test sets it again.
bool HostDisplayMgr::HasRowPassTimeLeft() {
  if (batchesLeft <= 0) return false;
  --batchesLeft;
  return true;
}

int HostDisplayMgr::DrainOnce() {
  TRefPtrList<KcDataObj> rows;
  TRefPtrList<KcDataObj> cellsets;
  {
    std::lock_guard<std::mutex> guard(lock);
    // Copied and emptied under the lock, then processed without it: the passes may call back into
    // methods here that take the lock, and std::mutex cannot be taken twice by one thread. What
    // they queue waits for the next round.
    rows = m_rowQueue;
    cellsets = m_cellsetQueue;
    m_rowQueue.RemoveAll();
    m_cellsetQueue.RemoveAll();
  }
  int passes = 0;
  for (POSITION position = rows.GetHeadPosition(); position != nullptr; ++passes)
    rows.GetNext(position)->ProcessPendingRows();
  for (POSITION position = cellsets.GetHeadPosition(); position != nullptr; ++passes)
    cellsets.GetNext(position)->ProcessPendingCellsets();
  return passes;
}

// Goes on until a round finds both queues empty and returns the passes of all rounds. It does not
// wait for running fetches, whose rows may be queued after it returns.
int HostDisplayMgr::Drain() {
  int passes = 0;
  for (int pass = DrainOnce(); pass > 0; pass = DrainOnce()) passes += pass;
  return passes;
}

}  // namespace axl_test
