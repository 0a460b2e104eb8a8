// A 1,000,000-row, 5-column table (korworld's orders world orders made a million:
// an integer key, a text and three reals) read by every road a query's rows
// take, in one run, on SQLite (korworld's data source) and on PostgreSQL (a
// server the benchmark starts, through psqlODBC's Unicode driver):
//   Native          the database's own command-line client to /dev/null
//                   (sqlite3; psql -c), the baseline;
//   PlainOdbc       SQLFetch and one SQLGetData a column in its own C type;
//   Rowset          KcOdbcRowset: typed rows made and dropped, as the
//                   connection threads read them (also over the first
//                   100,000 rows, whose peak memory the million's matches);
//   KorServer       the world data server in this process draining the
//                   stored query as result packets of 10,000 rows;
//   KorwebQuery     the same through korweb's query requests over HTTP.
// The plain ODBC loop and the rowset also count their instructions under
// callgrind (bench/count_instructions.sh, which prints the rowset's ratio to
// the loop: "<Db>Fetch/<rows>" beside the loop's "<Db>FetchWalk/<rows>"):
//   bench/count_instructions.sh build/bench/bin/fetch_bench
//       --benchmark_filter='PlainOdbc|Rowset/1000000'
// Each run reports its wall time and the process's peak resident size
// (peak_rss_mb: the kernel's mark is reset before the run, but memory that
// earlier runs left to the allocator counts; for the peak of one road alone,
// run it alone with --benchmark_filter under /usr/bin/time -v). Medians of
// interleaved runs:
//   fetch_bench --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true
//               --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/http_client.h"
#include "bench/instruction_count.h"
#include "bench/sample_world.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "common/dblink/world_access_file.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "platform/odbc/odbc_calls.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace {

using korvane::bench::Client;

constexpr int kRows = korvane::bench::SampleWorld::kMillion;
constexpr int kPacketRows = 10000;
constexpr const char* kSqliteSelect = korvane::bench::SampleWorld::kMillionSelect;
constexpr const char* kPostgresSelect = "select orderid, customer, amount, x, y from million";

// The peak resident size of one run: the kernel's high-water mark is reset
// before it.
void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

double PeakRssMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return static_cast<double>(std::atol(line.c_str() + 6)) / 1024;
  return 0;
}

// korworld's orders world with the million orders in its SQLite database and, when
// a PostgreSQL server starts, the same table there; both as stored queries
// of the sample world, served by KorServer behind korweb.
struct Setup {
  Setup() : sample("korvane-fetch-bench") {
    if (!sample.Error().empty()) {
      error = sample.Error();
      return;
    }
    if (postgres.Start() && AddPostgresMillion()) {
      withPostgres = true;
    } else {
      postgresError = postgres.Error().empty() ? "cannot fill PostgreSQL" : postgres.Error();
    }
    if (!sample.Start(kPacketRows)) error = "KorServer or korweb did not start";
  }
  ~Setup() {
    sample.Stop();
    postgres.Stop();
  }

  bool AddPostgresMillion() {
    std::ofstream(sample.Folder() + "/odbc/odbcinst.ini", std::ios::app)
        << "\n[PostgreSQL Unicode]\nDriver=" << korvane::test::InstalledOdbcDriverFile("psqlodbcw.so") << "\n";
    std::ofstream(sample.Folder() + "/odbc/odbc.ini", std::ios::app)
        << "\n[PgMillion]\n" << postgres.SocketDataSource("PostgreSQL Unicode");
    try {
      KcOdbcDatabase database;
      database.CustomOpenEx("DSN=PgMillion", CDatabase::noOdbcDialog);
      CString ignored;
      database.ExecuteSQL("create table million (orderid integer primary key, customer text, amount float8, "
                          "x float8, y float8)",
                          ignored);
      database.ExecuteSQL("insert into million select i, 'Customer ' || (i % 8), (i * 37 % 10000) / 100.0, "
                          "i % 100, i / 100 from generate_series(1, 1000000) i",
                          ignored);
      database.ExecuteSQL("vacuum analyze million", ignored);
    } catch (CException* e) {
      e->Delete();
      return false;
    }
    // The sample world gets the server as a second data source.
    const std::string access = sample.WorldFolder() + "/demo.kwa";
    KcWorldAccessFile file;
    CString text;
    if (!file.ReadFile(access.c_str(), &text)) return false;
    auto* settings = new KcDataSourceInfo();
    settings->SetConnName("Pg");
    settings->SetName("PgMillion");
    settings->SetAnonymousAccess(true);
    if (KcDsInfo* description = DescribeRegisteredDataSource("PgMillion", false)) settings->SetDsInfo(description);
    file.AddDataSourceInfo(settings);
    return file.WriteFile(access.c_str(), &text) && sample.WriteQuery("PgMillion", "Pg", kPostgresSelect);
  }

  korvane::bench::SampleWorld sample;
  std::string error;
  korvane::test::PostgresServer postgres;
  bool withPostgres = false;
  std::string postgresError;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// The setup of the database of the benchmark, or a reason to skip it.
bool Ready(benchmark::State& state, bool postgres) {
  const Setup& setup = TheSetup();
  if (!setup.error.empty()) {
    state.SkipWithError(setup.error.c_str());
    return false;
  }
  if (postgres && !setup.withPostgres) {
    state.SkipWithError(setup.postgresError.c_str());
    return false;
  }
  ResetPeakRss();
  return true;
}

void Finish(benchmark::State& state, int64_t rows) {
  state.SetItemsProcessed(rows);
  state.counters["peak_rss_mb"] = PeakRssMb();
}

void Native(benchmark::State& state, const std::string& command) {
  for (auto _ : state)
    if (std::system((command + " > /dev/null").c_str()) != 0) state.SkipWithError(command.c_str());
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SqliteNative(benchmark::State& state) {
  if (!Ready(state, false)) return;
  Native(state, "sqlite3 " + TheSetup().sample.Database() + " '" + kSqliteSelect + "'");
}

void BM_PostgresNative(benchmark::State& state) {
  if (!Ready(state, true)) return;
  const korvane::test::PostgresServer& server = TheSetup().postgres;
  Native(state, "psql -X -q -h " + server.SocketFolder() + " -p " + std::to_string(server.Port()) + " -d " +
                    korvane::test::PostgresServer::kDatabase + " -c '" + kPostgresSelect + "'");
}

// Every column in its own C type: the key as a 32-bit integer, the text as
// the rowsets ask for it (UTF-8 from a driver without wide entry points,
// as SQLite's is here; else UTF-16), the reals as doubles.
void PlainOdbc(benchmark::State& state, const char* dsn, const char* select, const char* db) {
  int64_t rows = 0;
  InstructionCount instructions(std::string(db) + "FetchWalk/" + std::to_string(kRows));
  for (auto _ : state) {
    InstructionCount::Region region(instructions);
    KcOdbcDatabase database;
    database.CustomOpenEx(dsn, CDatabase::noOdbcDialog);
    void* statement = nullptr;
    korvane::odbc::AllocStatement(database.m_hdbc, &statement);
    korvane::odbc::ExecDirect(statement, select, korvane::odbc::ConnectionTextForm(database.m_hdbc));
    const bool utf8 =
        korvane::odbc::ConnectionTextForm(database.m_hdbc) == korvane::odbc::TextForm::Narrow;
    int32_t key = 0;
    char16_t text[256];
    char utf8Text[768];
    double real = 0;
    int64_t indicator = 0;
    while (korvane::odbc::FetchNext(statement) == SQL_SUCCESS) {
      korvane::odbc::GetData(statement, 1, SQL_C_SLONG, &key, 4, &indicator);
      if (utf8)
        korvane::odbc::GetData(statement, 2, SQL_C_CHAR, utf8Text, sizeof utf8Text, &indicator);
      else
        korvane::odbc::GetData(statement, 2, SQL_C_WCHAR, text, sizeof text, &indicator);
      for (unsigned short c = 3; c <= 5; ++c) korvane::odbc::GetData(statement, c, SQL_C_DOUBLE, &real, 8, &indicator);
      benchmark::DoNotOptimize(key);
      benchmark::DoNotOptimize(real);
      ++rows;
    }
    korvane::odbc::FreeStatement(statement, SQL_DROP);
  }
  Finish(state, rows);
}

void BM_SqlitePlainOdbc(benchmark::State& state) {
  if (Ready(state, false)) PlainOdbc(state, "DSN=KorvaneDemo", kSqliteSelect, "Sqlite");
}

void BM_PostgresPlainOdbc(benchmark::State& state) {
  if (Ready(state, true)) PlainOdbc(state, "DSN=PgMillion", kPostgresSelect, "Postgres");
}

// Arguments: the rows read (the first n of the million).
void Rowset(benchmark::State& state, const char* dsn, KeDBMSType type, const std::string& select) {
  const std::string limited = select + " where " + (type == SQLITE ? "OrderId" : "orderid") +
                              " <= " + std::to_string(state.range(0));
  int64_t rows = 0;
  InstructionCount instructions(std::string(type == SQLITE ? "Sqlite" : "Postgres") + "Fetch/" +
                                std::to_string(state.range(0)));
  for (auto _ : state) {
    InstructionCount::Region region(instructions);
    KcOdbcDatabase database;
    database.CustomOpenEx(dsn, CDatabase::noOdbcDialog);
    std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(type, &database, nullptr));
    rowset->Open(CRecordset::forwardOnly, limited.c_str(), CRecordset::readOnly);
    KcRowInfo* info = new KcRowInfo;
    rowset->InitRowInfo(info);
    for (; !rowset->IsEOF(); rowset->MoveNext()) {
      KcRow* row = KcRow::Create(info);
      if (!rowset->InitRow(row)) state.SkipWithError("a row failed");
      benchmark::DoNotOptimize(row);
      row->Release();
      ++rows;
    }
    info->Release();
  }
  Finish(state, rows);
}

void BM_SqliteRowset(benchmark::State& state) {
  if (Ready(state, false)) Rowset(state, "DSN=KorvaneDemo", SQLITE, kSqliteSelect);
}

void BM_PostgresRowset(benchmark::State& state) {
  if (Ready(state, true)) Rowset(state, "DSN=PgMillion", POSTGRESQL, kPostgresSelect);
}

// A session of KorServer in this process drains the stored query.
void KorServer(benchmark::State& state, const char* query) {
  Setup& setup = TheSetup();
  const std::string worldFile = setup.sample.WorldFolder() + "/demo.kwa";
  int64_t rows = 0;
  for (auto _ : state) {
    std::shared_ptr<korweb::KcGatewaySession> session;
    std::string error;
    unsigned request = 0;
    if (FAILED(setup.sample.Gateway().CreateAnonymousSession(worldFile, "127.0.0.1", session, error)) ||
        FAILED(session->OpenQuery(worldFile, query, "", nullptr, request, error))) {
      state.SkipWithError(("the query did not open: " + error).c_str());
      return;
    }
    for (;;) {
      korweb::KcServedFile packet;
      const HRESULT hr = session->GetNextDataPacket(worldFile, request, 0xFFFFFFFF, packet, error);
      if (packet.fd >= 0) close(packet.fd);
      if (hr == S_FALSE) break;
      if (hr != S_OK) {
        state.SkipWithError(("a packet failed: " + error).c_str());
        return;
      }
    }
    session->CloseRequest(request);
    session->End();
    rows += kRows;
  }
  Finish(state, rows);
}

void BM_SqliteKorServer(benchmark::State& state) {
  if (Ready(state, false)) KorServer(state, "Million");
}

void BM_PostgresKorServer(benchmark::State& state) {
  if (Ready(state, true)) KorServer(state, "PgMillion");
}

// The same through korweb: Query, then NextPacket until "EOF".
void KorwebQuery(benchmark::State& state, const char* query) {
  Setup& setup = TheSetup();
  Client client;
  int64_t rows = 0;
  for (auto _ : state) {
    const std::string token = client.LogIn(setup.sample.Origin() + "/w/", "demo", "UserName=demo&Password=demo");
    if (client.Get(setup.sample.Origin() + "/w/kserver?ReqType=Query&WorldName=demo&QueryName=" + query +
                   "&SessionId=" + token) != 200) {
      state.SkipWithError("the query was refused");
      return;
    }
    const std::string next = setup.sample.Origin() + "/w/kserver?ReqType=NextPacket&RequestId=" +
                             client.Header("Korvane-RequestId") + "&SessionId=" + token;
    int64_t packets = 0;
    for (;;) {
      const long status = client.Get(next);
      if (status == 202) continue;
      if (status != 200 || client.Header("Korvane-RequestId") == "EOF") break;
      ++packets;
    }
    client.Get(setup.sample.Origin() + "/w/kserver?ReqType=Logoff&SessionId=" + token);
    if (packets != kRows / kPacketRows) state.SkipWithError("not every packet came");
    rows += kRows;
  }
  Finish(state, rows);
}

void BM_SqliteKorwebQuery(benchmark::State& state) {
  if (Ready(state, false)) KorwebQuery(state, "Million");
}

void BM_PostgresKorwebQuery(benchmark::State& state) {
  if (Ready(state, true)) KorwebQuery(state, "PgMillion");
}

#define FETCH_CASE(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)
FETCH_CASE(BM_SqliteNative);
FETCH_CASE(BM_SqlitePlainOdbc);
FETCH_CASE(BM_SqliteRowset)->Arg(kRows)->Arg(100000);
FETCH_CASE(BM_SqliteKorServer);
FETCH_CASE(BM_SqliteKorwebQuery);
FETCH_CASE(BM_PostgresNative);
FETCH_CASE(BM_PostgresPlainOdbc);
FETCH_CASE(BM_PostgresRowset)->Arg(kRows)->Arg(100000);
FETCH_CASE(BM_PostgresKorServer);
FETCH_CASE(BM_PostgresKorwebQuery);

}  // namespace

BENCHMARK_MAIN();
