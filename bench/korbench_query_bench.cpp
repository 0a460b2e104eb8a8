// The studio's data path, each beside a baseline in the same run:
// - 100,000 rows of 10 columns fetched for a data object through the studio's
//   request manager (a fetch thread, the connection pool, batches of 100 and
//   the final delivery, rows kept by the object) beside the same select read
//   through KcOdbcRowset on one connection, on SQLite and on PostgreSQL (a
//   server the benchmark starts). Counters: ratio (studio / rowset), the
//   first batch's delay, rows per second of the studio path and the process's
//   peak resident memory;
// - 10 data objects on one query (one shared fetch) beside one object.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "axl/tests/test_context.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/query_obj.h"
#include "bench/rowset_rows.h"
#include "client/korbench/design/design_axl_context.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/db_request_mgr.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/db_conn_open_options.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/module.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace {

constexpr int kRows = 100000;
// Names the ten columns in the order Setup's create statements declare them. There is no order by,
// so nothing here may rely on the order in which rows arrive.
constexpr const char* kSelect = "select id, amount, ratio, name, note, born, seen, code, flag, label from t";

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB. It is the high-water mark of the
// whole process and never falls, so a later benchmark's figure includes what earlier ones reached.
double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The fill of every table: 10 columns of integers, decimals, doubles,
// texts, dates and times.
const char* kFill =
    "insert into t select x, (x % 100000) + 0.25, x / 7.0, 'name ' || x, 'a note of row ' || x || ' that runs on', "
    "'2020-01-01', '2020-01-01 10:30:00', x % 30000, x % 2, 'L' || (x % 100) from ";

// Builds a private ODBC configuration, fills the tables, then starts the application. The order
// matters: the environment and ini files must be in place before the first connection, and the
// tables must exist before a benchmark selects from them.
struct Setup {
  Setup() {
    // The process id in the folder name keeps two runs at the same time from sharing files.
    folder = std::filesystem::temp_directory_path() / ("korvane-query-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "home");
    // ODBCSYSINI points the driver manager at this folder's odbcinst.ini and odbc.ini, and ODBCINI
    // at the user's sources, so the machine's own data sources play no part.
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINI", (folder / "user-odbc.ini").c_str(), 1);
    setenv("KORVANE_HOME", (folder / "home").c_str(), 1);
    std::ofstream(folder / "odbcinst.ini")
        << "[SQLite3]\nDriver=" << korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so")
        << "\n[PostgreSQL Unicode]\nDriver=" << korvane::test::InstalledOdbcDriverFile("psqlodbcw.so") << "\n";
    std::ofstream(folder / "odbc.ini") << "";
    std::string sources = "[Rows]\nDriver=SQLite3\nDatabase=" + (folder / "rows.db").string() + "\n";
    // A server that does not start is no failure of the setup: its data source and table are left
    // out, and the PostgreSQL benchmarks skip themselves by postgresReady.
    postgresReady = postgres.Start();
    if (postgresReady) sources += "\n[PgRows]\n" + postgres.SocketDataSource("PostgreSQL Unicode");
    std::ofstream(folder / "user-odbc.ini") << sources;
    // The recursive select counts x from 0 to kRows - 1. For x = 7 the row has id 7, amount 7.25,
    // ratio 1.0, code 7, flag 1 and label L7.
    Fill("DSN=Rows",
         "create table t (id integer, amount numeric(12,2), ratio double precision, name varchar(60), "
         "note varchar(200), born date, seen timestamp, code integer, flag smallint, label varchar(8))",
         std::string(kFill) + "(with recursive c(x) as (select 0 union all select x + 1 from c where x < " +
             std::to_string(kRows - 1) + ") select x from c)");
    // generate_series includes both ends, so stopping at kRows - 1 gives the same 100,000 values
    // of x as the SQLite fill.
    if (postgresReady)
      Fill("DSN=PgRows",
           "create table t (id integer, amount numeric(12,2), ratio double precision, name varchar(60), "
           "note varchar(200), born date, seen timestamp, code integer, flag smallint, label varchar(8))",
           std::string(kFill) + "generate_series(0, " + std::to_string(kRows - 1) + ") as x");
    library = LoadLibraryA("korbenchres.dll");
    if (library != nullptr) AfxSetResourceHandle(library);
    app = std::make_unique<KcKorbenchApp>("korbench_query_bench");
    app->CreateMainFrame();
  }
  // The application goes first, while the server still runs and the database file still exists.
  // Only then is the server stopped and the folder removed; an error in the removal is dropped.
  ~Setup() {
    app.reset();
    postgres.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // The database object is local, so the filling connection does not outlive the call and the
  // application later opens its own.
  static void Fill(const char* connect, const std::string& create, const std::string& fill) {
    KcOdbcDatabase database;
    database.CustomOpenEx(connect, CDatabase::noOdbcDialog);
    CString ignored;
    database.ExecuteSQL(create.c_str(), ignored);
    database.ExecuteSQL(fill.c_str(), ignored);
  }
  // The studio's open database of the data source.
  KcDbms* Open(const char* dsn) {
    // Looks for an open database first, so a benchmark function entered again, or the next one on
    // the same source, does not open it twice.
    if (KcDbms* open = app->GetDbmsManager()->FindDbmsByDataSource(dsn, true)) return open;
    KcDbConnInfoODBC info("World", dsn, "", "", "");
    KcDbConnOpenOptionsODBC options(&info);
    options.selectDataSource = false;
    options.promptForLogin = false;
    options.useOwnLoginDialog = false;
    options.callerFlag2 = true;
    options.callerFlag3 = false;
    options.canCancelConnect = false;
    return app->OpenDbms(&options);
  }

  std::filesystem::path folder;
  korvane::test::PostgresServer postgres;
  bool postgresReady = false;
  HINSTANCE library = nullptr;
  std::unique_ptr<KcKorbenchApp> app;
};

// Built at the first call and destroyed at program exit. Both benchmark bodies call it before
// their loops, so the filling of the tables is not timed.
Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// A data object that keeps what it receives, as a binding does, and notes
// when the first batch came.
class TimedDataObject : public KcDataBindObj {
 public:
  explicit TimedDataObject(KcQueryObj* query) : KcDataBindObj("D", nullptr, query) {}
  bool WantIncrementalDataUpdates(int* rows) override {
    *rows = 100;
    return true;
  }
  void OnDataReceived(KcRowDLP* rows, bool report, bool final) override {
    // A default time_point means that no batch has been noted yet, so later batches leave the
    // first time alone. The final delivery is not counted as a batch.
    if (!final && firstBatch == Clock::time_point()) firstBatch = Clock::now();
    KcDataBindObj::OnDataReceived(rows, report, final);
    if (final) {
      finalRows = static_cast<int>(rows->GetCount());
      // Set last: whoever sees the atomic flag as true also sees finalRows and firstBatch already
      // written.
      ended = true;
    }
  }
  // An error ends the wait too; otherwise the pump in FetchThroughStudio would go on waiting for a
  // final delivery. finalRows then stays 0 unless a final delivery came before.
  void OnQueryError(const CString&, bool) override { ended = true; }
  Clock::time_point firstBatch;
  int finalRows = 0;
  std::atomic<bool> ended{false};
};

// Shows nothing, but hands out the application's real request manager, so code that reaches the
// manager through the context's display gets the one being measured.
class QuietDisplay : public axl_test::NullDisplayMgr {
 public:
  explicit QuietDisplay(KcDataRequestMgr* manager) : m_manager(manager) {}
  KcDataRequestMgr* GetDataRequestMgr() override { return m_manager; }

 private:
  KcDataRequestMgr* m_manager;
};

// total runs until all objects have ended, while firstBatch and rows are taken from the first
// object alone.
struct StudioRun {
  Clock::duration total{};
  Clock::duration firstBatch{};
  int rows = 0;
};

// Fetches the select for that many data objects through the studio's path.
StudioRun FetchThroughStudio(const char* dsn, int objects) {
  KcKorbenchApp& app = *TheSetup().app;
  KcProjectDoc document;
  auto* info = new KcDbConnInfoODBC("World", dsn, "", "", "");
  info->SetLimitRows(false);
  document.AddConnInfo(info);
  QuietDisplay display(app.GetDbRequestMgr());
  KcDesignAxlContext context(&document, nullptr, 100.0);
  context.SetDisplayMgr(&display);
  auto* query = new KcQueryObj("Q", "World", nullptr, kSelect, nullptr, nullptr, nullptr, "", "");
  std::vector<TimedDataObject*> made;
  // The clock starts before the objects are made, so creating and binding them counts as part of
  // the studio's path.
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < objects; ++i) {
    auto* object = new TimedDataObject(query);
    made.push_back(object);
    object->InitBinding(&context);
    // Every object asks for its data before the pump below runs, and all were made on the same
    // query object, which lets one fetch serve them all.
    app.GetDbRequestMgr()->LoadDataCache(object->GetCache(), nullptr);
  }
  PumpStudioMessages(
      [&] {
        // Ends the pump once each object has had its final delivery or an error; one unfinished
        // object keeps it going.
        for (TimedDataObject* object : made)
          if (!object->ended) return false;
        return true;
      },
      600000);
  StudioRun run;
  // Taken before the caches are destroyed, so the teardown is not part of the total.
  run.total = Clock::now() - start;
  run.firstBatch = made[0]->firstBatch - start;
  run.rows = made[0]->finalRows;
  // Each object gives up its query cache before its reference is released, and the query they were
  // built on is released after all of them.
  for (TimedDataObject* object : made) {
    object->DestroyQueryCache();
    object->Release();
  }
  query->Release();
  return run;
}

// The same select through one connection's KcOdbcRowset.
Clock::duration ReadThroughRowset(const char* connect, KeDBMSType type) {
  const Clock::time_point start = Clock::now();
  KcOdbcDatabase database;
  database.CustomOpenEx(connect, CDatabase::noOdbcDialog);
  KcRowDLP rows;
  ReadRowsThroughRowset(&database, type, kSelect, &rows);
  return Clock::now() - start;
}

void StudioBesideRowset(benchmark::State& state, const char* dsn, KeDBMSType type) {
  if (type == POSTGRESQL && !TheSetup().postgresReady) {
    state.SkipWithError(TheSetup().postgres.Error().c_str());
    return;
  }
  if (TheSetup().Open(dsn) == nullptr) {
    state.SkipWithError("the data source did not open");
    return;
  }
  const std::string connect = std::string("DSN=") + dsn;
  double studio = 0, baseline = 0, first = 0;
  int64_t rows = 0;
  for (auto _ : state) {
    // Baseline and studio run in turn within each iteration, so a change in the machine's load
    // tends to touch both sides of the ratio.
    baseline += Milliseconds(ReadThroughRowset(connect.c_str(), type));
    const StudioRun run = FetchThroughStudio(dsn, 1);
    studio += Milliseconds(run.total);
    first += Milliseconds(run.firstBatch);
    rows += run.rows;
    // Only the studio's time, in seconds, becomes the benchmark's reported time; the baseline
    // shows up just in the counters.
    state.SetIterationTime(std::chrono::duration<double>(run.total).count());
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["rowset_ms"] = baseline / iterations;
  // A ratio of sums, not a mean of ratios: 600 ms of studio time over 400 ms of baseline gives
  // 1.5. With 300,000 rows in those 600 ms, rows_per_s is 500,000.
  state.counters["ratio"] = studio / baseline;
  state.counters["first_batch_ms"] = first / iterations;
  state.counters["rows_per_s"] = static_cast<double>(rows) / (studio / 1000.0);
  state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}

void TenObjectsBesideOne(benchmark::State& state, const char* dsn, KeDBMSType type) {
  // The server check comes first, so without PostgreSQL its data source is never tried.
  if ((type == POSTGRESQL && !TheSetup().postgresReady) || TheSetup().Open(dsn) == nullptr) {
    state.SkipWithError("the data source did not open");
    return;
  }
  double ten = 0, one = 0;
  for (auto _ : state) {
    one += Milliseconds(FetchThroughStudio(dsn, 1).total);
    const StudioRun run = FetchThroughStudio(dsn, 10);
    ten += Milliseconds(run.total);
    state.SetIterationTime(std::chrono::duration<double>(run.total).count());
  }
  state.counters["one_object_ms"] = one / static_cast<double>(state.iterations());
  // Near 1 means the nine further objects cost little beside the shared fetch; ten separate
  // fetches in a row would bring it towards 10.
  state.counters["ratio"] = ten / one;
}

void BM_SqliteStudioBesideRowset(benchmark::State& state) { StudioBesideRowset(state, "Rows", SQLITE); }
void BM_PostgresStudioBesideRowset(benchmark::State& state) { StudioBesideRowset(state, "PgRows", POSTGRESQL); }
void BM_SqliteTenObjectsBesideOne(benchmark::State& state) { TenObjectsBesideOne(state, "Rows", SQLITE); }
void BM_PostgresTenObjectsBesideOne(benchmark::State& state) { TenObjectsBesideOne(state, "PgRows", POSTGRESQL); }

// UseManualTime makes the library take the times given to SetIterationTime, and the fixed count of
// three spares the trial runs it would otherwise use to choose one.
BENCHMARK(BM_SqliteStudioBesideRowset)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_PostgresStudioBesideRowset)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_SqliteTenObjectsBesideOne)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_PostgresTenObjectsBesideOne)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
