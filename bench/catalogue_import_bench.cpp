// The catalogue import through the ODBC catalogue functions (tables, their
// columns, primary and foreign keys) of 200, 2,000 and 10,000 tables of 20
// columns, each with one foreign key, from a SQLite file and from a
// PostgreSQL server the benchmark starts; beside a bare ODBC walk of the same
// catalogue (SQLTables, then SQLColumns per table, fetching every row) in the
// same run. Each reports its wall time, the catalogue rows read per second
// (items) and the process's peak resident memory (peak_rss_mb).
// KORVANE_BENCH_PG_MAX caps the PostgreSQL sizes (default 10000).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "odbcscan/odbc_catalog_calls.h"
#include "odbcscan/odbc_workbook_import.h"
#include "platform/odbc/odbc.h"
#include "platform/odbc/odbc_calls.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "workbook/workbook_database.h"

namespace {

// Measures how long a workbook takes to import a database catalogue, with a plain ODBC walk as the
// yardstick. The size argument of a benchmark selects a data source, which the shared Environment
// builds on first use in a temporary folder and then remembers by name. The name goes to RunImport
// or RunBareWalk, and an empty one means there is no source and the run is skipped. Building
// happens before the timed loop, while connecting and logging off are inside it for both.
constexpr int kColumns = 20;

// Table i: an id key, a reference to table i - 1 (table 0 to itself) and
// 18 more columns of three types.
std::string CreateTable(int i) {
  // Refers to the table before it, so tables must be created in ascending order; table 0 can refer
  // to itself within its own statement.
  std::string sql = "CREATE TABLE t" + std::to_string(i) + " (id INTEGER PRIMARY KEY, ref INTEGER REFERENCES t" +
                    std::to_string(i > 0 ? i - 1 : 0) + "(id)";
  // Starts at 2 because id and ref are the first two columns. The types rotate by remainder: c2 is
  // DATE, c3 VARCHAR(40), c4 INTEGER.
  for (int c = 2; c < kColumns; ++c) {
    static const char* const kTypes[] = {"VARCHAR(40)", "INTEGER", "DATE"};
    sql += ", c" + std::to_string(c) + " " + kTypes[c % 3];
  }
  return sql + ")";
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark of the whole process and never
// falls, so a benchmark reports at least the figure of those run before it.
double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class Environment {
 public:
  Environment() {
    // The process id keeps two runs at the same time out of each other's folder.
    m_folder = std::filesystem::temp_directory_path() / ("korvane-catalogue-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(m_folder);
    // These variables tell the ODBC driver manager where its configuration is, so they must be set
    // before the first connection.
    setenv("ODBCSYSINI", m_folder.c_str(), 1);
    setenv("ODBCINI", (m_folder / "user-odbc.ini").c_str(), 1);
    setenv("KORVANE_HOME", (m_folder / "home").c_str(), 1);
    // The section names are what the data sources name as their driver. The temporary stream
    // closes at the end of the statement, so the file is complete when ODBC reads it.
    std::ofstream(m_folder / "odbcinst.ini")
        << "[SQLite3]\nDriver=" << korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so")
        << "\n[PostgreSQL Unicode]\nDriver=" << korvane::test::InstalledOdbcDriverFile("psqlodbcw.so") << "\n";
    std::ofstream(m_folder / "user-odbc.ini") << "";
  }
  ~Environment() {
    // Stops the server before the folder is removed; left to the member's own destruction, it
    // would go only afterwards.
    m_server.reset();
    std::error_code ignored;
    // The overload with an error code reports a failure there instead of throwing out of the
    // destructor.
    std::filesystem::remove_all(m_folder, ignored);
  }

  // A data source of n tables, made on first use.
  std::string Sqlite(int n) {
    const std::string dsn = "lite" + std::to_string(n);
    // An unknown name is entered as false. It becomes true only at the end of the build.
    if (m_made[dsn]) return dsn;
    const std::string file = (m_folder / (dsn + ".db")).string();
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // One transaction around all tables spares SQLite a commit to disk for each of them.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < n; ++i) sqlite3_exec(db, CreateTable(i).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Appends, so the sections of sources made earlier stay in the file.
    std::ofstream(m_folder / "user-odbc.ini", std::ios::app) << "[" << dsn << "]\nDriver=SQLite3\nDatabase=" << file << "\n";
    m_made[dsn] = true;
    return dsn;
  }

  std::string Postgres(int n) {
    const std::string dsn = "pg" + std::to_string(n);
    if (m_made[dsn]) return dsn;
    if (!m_server) {
      m_server = std::make_unique<korvane::test::PostgresServer>();
      if (!m_server->Start()) return std::string();
    }
    // Each size in a schema of its own.
    std::ofstream(m_folder / "user-odbc.ini", std::ios::app)
        << "[" << dsn << "]\n" << m_server->SocketDataSource("PostgreSQL Unicode");
    KcWorkbookDatabase database;
    database.SetConnectInfo(("DSN=" + dsn).c_str());
    if (!database.Logon()) return std::string();
    const std::string schema = "s" + std::to_string(n);
    // Every size has a table t0, so the search path sends the unqualified names into the schema of
    // this size.
    std::string batch = "CREATE SCHEMA " + schema + "; SET search_path TO " + schema + ";";
    for (int i = 0; i < n; ++i) {
      batch += CreateTable(i) + ";";
      // Sends a batch after every 500 tables and after the last one: 200 tables go in one batch,
      // 2,000 in four.
      if (i % 500 == 499 || i == n - 1) {
        void* statement = nullptr;
        korvane::odbc::AllocStatement(database.GetHDBC(), &statement);
        korvane::odbc::ExecDirect(statement, batch, korvane::odbc::ConnectionTextForm(database.GetHDBC()));
        korvane::odbc::FreeStatement(statement, 1);
        batch = "SET search_path TO " + schema + ";";
      }
    }
    database.Logoff();
    m_made[dsn] = true;
    return dsn;
  }

 private:
  std::filesystem::path m_folder;
  std::unique_ptr<korvane::test::PostgresServer> m_server;
  std::map<std::string, bool> m_made;
};

Environment& Env() {
  static Environment environment;
  return environment;
}

// The catalogue rows an import reads: a table row, its columns, its key
// column and its foreign-key row.
long CatalogueRows(int n) { return static_cast<long>(n) * (1 + kColumns + 1 + 1); }

void RunImport(benchmark::State& state, const std::string& dsn, const char* owner) {
  const int n = static_cast<int>(state.range(0));
  if (dsn.empty()) {
    state.SkipWithError("no data source");
    return;
  }
  for (auto _ : state) {
    // A new workbook for each iteration starts with an empty table list, which the count check
    // below depends on.
    KcWorkbook workbook;
    KcWorkbookDatabase* pDatabase = workbook.GetDatabase();
    pDatabase->SetConnectInfo(("DSN=" + dsn).c_str());
    if (!pDatabase->Logon()) {
      state.SkipWithError("cannot connect");
      return;
    }
    KcODBCWorkbookImport importer(nullptr, &workbook);
    importer.SetImportItems(IMP_TABLES);
    importer.IncludeSystemObjects(false);
    // Empty for SQLite. For PostgreSQL it is the schema of this size, since the same server also
    // holds the tables of the other sizes.
    importer.SetOwnerForImport(owner);
    importer.SetTablesList(workbook.GetTableList());
    importer.SyncLogin(pDatabase);
    unsigned short result = 0;
    importer.ImportItems(result);
    if (workbook.GetTableList()->GetCount() != n) state.SkipWithError("tables missing");
    pDatabase->Logoff();
  }
  // A table counts as 23 rows (1 + 20 + 1 + 1), so 200 tables make 4,600 items.
  state.SetItemsProcessed(state.iterations() * CatalogueRows(n));
  state.counters["peak_rss_mb"] = PeakRssMb();
}

// SQLTables, then SQLColumns per table, every row fetched and nothing kept.
void RunBareWalk(benchmark::State& state, const std::string& dsn, const char* owner) {
  const int n = static_cast<int>(state.range(0));
  if (dsn.empty()) {
    state.SkipWithError("no data source");
    return;
  }
  for (auto _ : state) {
    KcWorkbookDatabase database;
    database.SetConnectInfo(("DSN=" + dsn).c_str());
    if (!database.Logon()) {
      state.SkipWithError("cannot connect");
      return;
    }
    void* statement = nullptr;
    korvane::odbc::AllocStatement(database.GetHDBC(), &statement);
    const std::string types = "TABLE";
    const std::string ownerText = owner;
    // An empty owner is passed as null, which means no restriction; to the ODBC catalogue
    // functions an empty string means tables without a schema.
    korvane::odbcscan::Tables(statement, *owner != '\0' ? &ownerText : nullptr, nullptr, &types,
                              korvane::odbc::ConnectionTextForm(database.GetHDBC()));
    // The names are collected first because the same statement handle then runs the column
    // queries.
    std::vector<std::string> names;
    while (korvane::odbc::Succeeded(korvane::odbc::FetchNext(statement))) {
      std::string name;
      bool isNull = false;
      // Column 3 of an SQLTables result is the table name; in the SQLColumns result below, column
      // 4 is the column name.
      korvane::odbcscan::GetText(statement, 3, name, isNull);
      names.push_back(name);
    }
    korvane::odbc::FreeStatement(statement, 0);
    long rows = 0;
    for (const std::string& name : names) {
      korvane::odbcscan::Columns(statement, *owner != '\0' ? &ownerText : nullptr, &name, nullptr,
                                 korvane::odbc::ConnectionTextForm(database.GetHDBC()));
      while (korvane::odbc::Succeeded(korvane::odbc::FetchNext(statement))) {
        std::string column;
        bool isNull = false;
        korvane::odbcscan::GetText(statement, 4, column, isNull);
        ++rows;
      }
      korvane::odbc::FreeStatement(statement, 0);
    }
    korvane::odbc::FreeStatement(statement, 1);
    benchmark::DoNotOptimize(rows);
    database.Logoff();
  }
  // The same item count as for the import, so the ratio of the two rates is the ratio of their
  // times.
  state.SetItemsProcessed(state.iterations() * CatalogueRows(n));
  state.counters["peak_rss_mb"] = PeakRssMb();
}

void BM_SqliteImport(benchmark::State& state) { RunImport(state, Env().Sqlite(static_cast<int>(state.range(0))), ""); }
void BM_SqliteBareWalk(benchmark::State& state) {
  RunBareWalk(state, Env().Sqlite(static_cast<int>(state.range(0))), "");
}

int PostgresMax() {
  const char* text = std::getenv("KORVANE_BENCH_PG_MAX");
  // Text that is not a number gives 0, which skips every PostgreSQL size.
  return text != nullptr ? std::atoi(text) : 10000;
}

std::string PostgresSource(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // With a cap of 2000 the sizes 200 and 2000 run, and 10000 gets an empty name and is skipped.
  return n <= PostgresMax() ? Env().Postgres(n) : std::string();
}
// Must match the schema name that Environment::Postgres creates, such as s200.
std::string Schema(benchmark::State& state) { return "s" + std::to_string(state.range(0)); }

void BM_PostgresImport(benchmark::State& state) {
  const std::string dsn = PostgresSource(state);
  // The temporary string lives until RunImport returns, so the pointer stays valid throughout.
  RunImport(state, dsn, Schema(state).c_str());
}
void BM_PostgresBareWalk(benchmark::State& state) {
  const std::string dsn = PostgresSource(state);
  RunBareWalk(state, dsn, Schema(state).c_str());
}

BENCHMARK(BM_SqliteBareWalk)->Arg(200)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteImport)->Arg(200)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time matters here because the server works in processes of its own, whose CPU time would
// not show up in this one.
BENCHMARK(BM_PostgresBareWalk)->Arg(200)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PostgresImport)->Arg(200)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
