// The connection pool beside the database object it runs on: a small
// statement and a one-row select run through the pool (p50 and p99 in
// microseconds) beside the same run directly on a KcOdbcDatabase and a
// rowset; the throughput of 1, 4 and 16 callers on pools of 1 and 4
// connections and on 4 query groups; a 100,000-row select delivered to a
// results client beside the same rows read through a rowset; and the cost of
// the connection check that precedes every pooled request. SQLite, and
// PostgreSQL from a server the benchmark starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/rowset_rows.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "platform/odbc/odbc_calls.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace {

constexpr int kBigRows = 100000;
constexpr const char* kStatement = "select n from small";
constexpr const char* kOneRow = "select n, s from small";
constexpr const char* kBig = "select n, s, d from big";

struct Setup {
  Setup() {
    folder = std::filesystem::temp_directory_path() / ("korvane-conn-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINI", (folder / "user-odbc.ini").c_str(), 1);
    setenv("KORVANE_HOME", (folder / "home").c_str(), 1);
    std::ofstream(folder / "odbcinst.ini")
        << "[SQLite3]\nDriver=" << korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so")
        << "\n[PostgreSQL Unicode]\nDriver=" << korvane::test::InstalledOdbcDriverFile("psqlodbcw.so") << "\n";
    std::ofstream(folder / "odbc.ini") << "";
    std::string ini = "[Lite]\nDriver=SQLite3\nDatabase=" + (folder / "bench.db").string() + "\n";
    havePostgres = postgres.Start();
    if (havePostgres) ini += "\n[Pg]\n" + postgres.SocketDataSource("PostgreSQL Unicode");
    std::ofstream(folder / "user-odbc.ini") << ini;
    Fill("Lite");
    if (havePostgres) Fill("Pg");
  }
  ~Setup() {
    postgres.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  static void Fill(const char* dsn) {
    KcOdbcDatabase database;
    database.CustomOpenEx(CString("DSN=") + dsn, CDatabase::noOdbcDialog);
    CString ignored;
    database.ExecuteSQL("create table small (n integer, s varchar(10))", ignored);
    database.ExecuteSQL("insert into small values (1, 'one')", ignored);
    database.ExecuteSQL("create table big (n integer, s varchar(20), d double precision)", ignored);
    database.BeginTrans();
    for (int i = 0; i < kBigRows; i += 1000) {
      std::string sql = "insert into big values ";
      for (int k = i; k < i + 1000; ++k)
        sql += (k > i ? "," : "") + std::string("(") + std::to_string(k) + ",'row " + std::to_string(k) + "'," +
               std::to_string(k / 7.0) + ")";
      database.ExecuteSQL(sql.c_str(), ignored);
    }
    database.CommitTrans();
  }

  std::filesystem::path folder;
  korvane::test::PostgresServer postgres;
  bool havePostgres = false;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

const char* Dsn(const benchmark::State& state) { return state.range(0) == 0 ? "Lite" : "Pg"; }

bool Skip(benchmark::State& state) {
  if (state.range(0) == 1 && !TheSetup().havePostgres) {
    state.SkipWithError("PostgreSQL is not available");
    return true;
  }
  return false;
}

std::unique_ptr<KcDbMgr> OpenManager(const char* dsn, int connections) {
  KcDbConnInfoODBC info("bench", dsn, "", "", "");
  KcDbConnOpenOptionsODBC options(&info);
  options.selectDataSource = false;
  options.promptForLogin = false;
  auto manager = std::make_unique<KcDbMgr>();
  manager->OpenDB(&options, connections);
  return manager;
}

// Times each iteration and reports the median and the 99th percentile.
template <class Work>
void Percentiles(benchmark::State& state, Work work) {
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    work();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  if (micros.empty()) return;
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_StatementDirect(benchmark::State& state) {
  if (Skip(state)) return;
  KcOdbcDatabase database;
  database.CustomOpenEx(CString("DSN=") + Dsn(state), CDatabase::noOdbcDialog);
  Percentiles(state, [&] {
    CString result;
    database.ExecuteSQL(kStatement, result);
    benchmark::DoNotOptimize(result);
  });
}

void BM_StatementPooled(benchmark::State& state) {
  if (Skip(state)) return;
  auto manager = OpenManager(Dsn(state), 1);
  Percentiles(state, [&] {
    CString result;
    manager->ExecStatement(kStatement, &result);
    benchmark::DoNotOptimize(result);
  });
}

void BM_OneRowRowset(benchmark::State& state) {
  if (Skip(state)) return;
  KcOdbcDatabase database;
  database.CustomOpenEx(CString("DSN=") + Dsn(state), CDatabase::noOdbcDialog);
  const KeDBMSType type = state.range(0) == 0 ? SQLITE : POSTGRESQL;
  Percentiles(state, [&] {
    std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(type, &database, nullptr));
    rowset->Open(CRecordset::forwardOnly, kOneRow, CRecordset::readOnly);
    auto* info = new KcRowInfo;
    rowset->InitRowInfo(info);
    auto* row = new KcRow;
    row->SetRowInfo(info);
    rowset->InitRow(row);
    row->Release();
    info->Release();
  });
}

void BM_OneRowPooled(benchmark::State& state) {
  if (Skip(state)) return;
  auto manager = OpenManager(Dsn(state), 1);
  Percentiles(state, [&] {
    KcRowDLP rows;
    manager->ExecSelectODBC(kOneRow, &rows, -1, nullptr);
    benchmark::DoNotOptimize(rows.GetCount());
  });
}

// range(1): callers; range(2): 0 a pool of 1, 1 a pool of 4, 2 four query groups.
void BM_Throughput(benchmark::State& state) {
  if (Skip(state)) return;
  const int callers = static_cast<int>(state.range(1));
  const int mode = static_cast<int>(state.range(2));
  auto manager = OpenManager(Dsn(state), mode == 0 ? 1 : 4);
  constexpr int kPerCaller = 100;
  for (auto _ : state) {
    std::vector<std::thread> threads;
    for (int caller = 0; caller < callers; ++caller) {
      threads.emplace_back([&, caller] {
        const CString group = mode == 2 ? CString("G") + static_cast<char>('0' + caller % 4) : CString();
        for (int i = 0; i < kPerCaller; ++i) {
          KcDbQueryODBC* query = manager->CreateDbQueryODBC(nullptr, kStatement, nullptr, true, nullptr, group);
          if (query == nullptr) continue;
          query->WaitForCompletion();
          query->Release();
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
  state.SetItemsProcessed(state.iterations() * callers * kPerCaller);
}

class CountingClient : public KcDbQueryResultsClient {
 public:
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  void OnReturnRow(KcDbQuery*, KcRow*) override { ++rows; }
  std::atomic<int> rows{0};
};

void BM_BigSelectClient(benchmark::State& state) {
  if (Skip(state)) return;
  auto manager = OpenManager(Dsn(state), 1);
  for (auto _ : state) {
    CountingClient client;
    KcDbQueryODBC* query = manager->CreateDbQueryODBC(nullptr, kBig, nullptr, true, &client, "");
    query->WaitForCompletion();
    query->Release();
    benchmark::DoNotOptimize(client.rows.load());
  }
  state.SetItemsProcessed(state.iterations() * kBigRows);
}

void BM_BigSelectRowset(benchmark::State& state) {
  if (Skip(state)) return;
  KcOdbcDatabase database;
  database.CustomOpenEx(CString("DSN=") + Dsn(state), CDatabase::noOdbcDialog);
  const KeDBMSType type = state.range(0) == 0 ? SQLITE : POSTGRESQL;
  for (auto _ : state) {
    KcRowDLP rows;
    ReadRowsThroughRowset(&database, type, kBig, &rows);
  }
  state.SetItemsProcessed(state.iterations() * kBigRows);
}

// What every pooled request adds before it runs: the dead-connection
// question and the isolation level.
void BM_ConnectionCheck(benchmark::State& state) {
  if (Skip(state)) return;
  KcOdbcDatabase database;
  database.CustomOpenEx(CString("DSN=") + Dsn(state), CDatabase::noOdbcDialog);
  Percentiles(state, [&] {
    uint32_t dead = 0;
    korvane::odbc::GetConnectionAttribute(database.m_hdbc, SQL_ATTR_CONNECTION_DEAD, dead);
    korvane::odbc::SetConnectionAttribute(database.m_hdbc, SQL_ATTR_TXN_ISOLATION, SQL_TXN_READ_COMMITTED);
    benchmark::DoNotOptimize(dead);
  });
}

void Databases(benchmark::internal::Benchmark* bench) { bench->Arg(0)->Arg(1); }

void ThroughputCases(benchmark::internal::Benchmark* bench) {
  for (int database : {0, 1})
    for (int callers : {1, 4, 16})
      for (int mode : {0, 1, 2}) bench->Args({database, callers, mode});
}

}  // namespace

BENCHMARK(BM_StatementDirect)->Apply(Databases)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatementPooled)->Apply(Databases)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneRowRowset)->Apply(Databases)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneRowPooled)->Apply(Databases)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectionCheck)->Apply(Databases)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Throughput)->Apply(ThroughputCases)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BigSelectRowset)->Apply(Databases)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BigSelectClient)->Apply(Databases)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  TheSetup();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
