// KorServer serving a stored query, driven directly through its interfaces:
// a folder world whose data source is an SQLite file of 1,000,000 rows of
// 10 mixed columns (integers, decimals, doubles, texts of 20 to 200
// characters, dates, 5% nulls, 1% small blobs); 10^4, 10^5 and 10^6 rows of
// it streamed as result packets of 1 to 10,000 rows to 1, 16 or 64 sessions
// at once, each taking its packets with GetNextDataPacket. Reported per run:
// rows/s (items), packet bytes/s, the mean time to the first packet, the
// mean hand-over of one packet (the wait inside GetNextDataPacket), and the
// process's peak RSS. Beside it, in the same run: the same select read with
// the native sqlite3 API, the same packets written from rows already in
// memory, and the spin-up of a connection pool (its first connection).
// With a PostgreSQL server (started by the benchmark when its binaries are
// there) 10^5 rows are served from it as well.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/dblink/data_source_info.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "common/dblink/query_res.h"
#include "common/dblink/world_access_file.h"
#include "datapak/data_packet.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/temp_file.h"
#include "korserver/connection_pool.h"
#include "korserver/korserver_interfaces.h"
#include "korserver/select_request.h"
#include "korserver/server_settings.h"
#include "korserver/world_server.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/registry.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace {

constexpr int kSqliteRows = 1000000;
constexpr int kPostgresRows = 100000;
constexpr const char* kColumns = "id, amount, ratio, name, note, born, seen, code, flag, picture";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The value of row i, column c as SQL text (a deterministic mix).
std::string Value(int i, int c) {
  if ((i * 7 + c * 13) % 20 == 0) return "null";  // 5%
  switch (c) {
    case 0: return std::to_string(i);
    case 1: return std::to_string(i % 100000) + "." + std::to_string(i % 100);
    case 2: return std::to_string((i % 997) / 7.0);
    case 3: return "'" + std::string(20 + i % 40, static_cast<char>('a' + i % 26)) + "'";
    case 4: return "'" + std::string(20 + (i * 31) % 181, static_cast<char>('A' + i % 26)) + "'";
    case 5: return "'20" + std::to_string(10 + i % 15) + "-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 9) + "'";
    case 6: return "'2020-01-0" + std::to_string(1 + i % 9) + " 1" + std::to_string(i % 10) + ":30:00'";
    case 7: return std::to_string(i % 30000);
    case 8: return std::to_string(i % 2);
    default: return i % 100 == 0 ? "x'0001020304050607'" : "null";  // 1% small blobs
  }
}

std::string Create(const char* blobType) {
  return std::string("create table t (id integer, amount numeric(12,2), ratio double precision, name varchar(60), "
                     "note varchar(200), born date, seen timestamp, code integer, flag smallint, picture ") +
         blobType + ")";
}

std::string Insert(int i) {
  std::string sql = "insert into t values (";
  for (int c = 0; c < 10; ++c) sql += (c ? "," : "") + Value(i, c);
  return sql + ")";
}

std::string Select(int rows) { return std::string("select ") + kColumns + " from t where id < " + std::to_string(rows); }

// The data sources, the world folder with its stored queries, and the
// world server, made once for the run.
struct Setup {
  Setup() {
    folder = std::filesystem::temp_directory_path() / ("korvane-serving-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "download");
    std::filesystem::create_directories(folder / "world");
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINI", (folder / "user-odbc.ini").c_str(), 1);
    setenv("KORVANE_HOME", (folder / "home").c_str(), 1);
    download = (folder / "download").string() + "/";
    KcTempFile::GetInstance()->SetTempFilePath(download.c_str());
    korserver::WriteSettingText("Temp File Download Directory", download);
    std::ofstream(folder / "odbcinst.ini")
        << "[SQLite3]\nDriver=" << korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so")
        << "\n[PostgreSQL Unicode]\nDriver=" << korvane::test::InstalledOdbcDriverFile("psqlodbcw.so") << "\n";
    std::ofstream(folder / "odbc.ini") << "";
    sqliteFile = (folder / "rows.db").string();
    MakeSqlite();
    const bool withPostgres = postgres.Start();
    {
      std::ofstream ini(folder / "user-odbc.ini");
      ini << "[Rows]\nDriver=SQLite3\nDatabase=" << sqliteFile << "\n";
      if (withPostgres) ini << "\n[PgRows]\n" << postgres.SocketDataSource("PostgreSQL Unicode");
    }
    if (withPostgres) FillPostgres();
    MakeWorld(withPostgres);
    IWorldServer* made = nullptr;
    KcWorldServer::CreateInstance(nullptr, IID_IWorldServer, reinterpret_cast<void**>(&made));
    server = static_cast<KcWorldServer*>(made);
  }
  ~Setup() {
    if (server != nullptr) static_cast<IWorldServer*>(server)->Release();
    postgres.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  void MakeSqlite() {
    sqlite3* db = nullptr;
    sqlite3_open(sqliteFile.c_str(), &db);
    sqlite3_exec(db, Create("blob").c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    for (int i = 0; i < kSqliteRows; ++i) sqlite3_exec(db, Insert(i).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "create index t_id on t (id)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }

  void FillPostgres() {
    KcOdbcDatabase database;
    database.CustomOpenEx("DSN=PgRows", CDatabase::noOdbcDialog);
    CString ignored;
    database.ExecuteSQL(Create("bytea").c_str(), ignored);
    database.ExecuteSQL("begin", ignored);
    for (int i = 0; i < kPostgresRows; ++i) {
      std::string sql = Insert(i);
      const size_t blob = sql.find("x'00");
      if (blob != std::string::npos) sql.replace(blob, 2, "'\\x");
      database.ExecuteSQL(sql.c_str(), ignored);
    }
    database.ExecuteSQL("commit", ignored);
    database.ExecuteSQL("create index t_id on t (id)", ignored);
  }

  static KcDataSourceInfo* Settings(const char* connection, const char* dsn) {
    auto* info = new KcDataSourceInfo();
    info->SetConnName(connection);
    info->SetName(dsn);
    info->SetAnonymousAccess(true);
    return info;
  }

  void MakeWorld(bool withPostgres) {
    const std::string worldFolder = (folder / "world").string() + "/";
    world = worldFolder + "w.kwa";
    KcWorldAccessFile access;
    access.SetStorageType(STORAGE_FILE);
    access.SetResourceConnName("rows");
    access.SetMaxAnonymousConnections(64);
    access.SetMaxNamedUserConnections(64);
    access.AddDataSourceInfo(Settings("rows", "Rows"));
    if (withPostgres) access.AddDataSourceInfo(Settings("pg", "PgRows"));
    CString error;
    access.WriteFile(world.c_str(), &error);
    for (int rows : {10000, 100000, 1000000}) {
      const std::string name = "Rows" + std::to_string(rows);
      auto* stored =
          new KcQueryRes(name.c_str(), "rows", nullptr, Select(rows).c_str(), nullptr, nullptr, false, -1, "");
      stored->WriteFile((worldFolder + name + ".qry").c_str(), &error);
      stored->Release();
    }
    if (withPostgres) {
      auto* stored = new KcQueryRes("Pg100000", "pg", nullptr, Select(kPostgresRows).c_str(), nullptr, nullptr,
                                    false, -1, "");
      stored->WriteFile((worldFolder + "Pg100000.qry").c_str(), &error);
      stored->Release();
    }
  }

  std::filesystem::path folder;
  std::string download;
  std::string sqliteFile;
  std::string world;
  korvane::test::PostgresServer postgres;
  KcWorldServer* server = nullptr;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// "Data Packet Row Limit", a REG_DWORD setting.
void SetPacketRowLimit(int packetRows) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, korserver::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  const uint32_t value = static_cast<uint32_t>(packetRows);
  RegSetValueExA(key, "Data Packet Row Limit", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// The peak resident size is measured per run: the kernel's high-water mark
// is reset before it.
void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

long PeakRssKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// The rows of "where id < n": every twentieth id is null.
int64_t SelectedRows(int64_t n) { return n - (n + 19) / 20; }

// What one session measured while it drained its query.
struct SessionFigures {
  int64_t rows = 0;
  int64_t bytes = 0;
  int64_t packets = 0;
  double firstPacket = 0;  // seconds from asking for the context
  double handOver = 0;     // seconds inside GetNextDataPacket, summed
  bool failed = false;
};

// One session: logs in, asks for the query context and takes every packet.
SessionFigures ServeOne(const std::string& queryName, int64_t nRows) {
  SessionFigures figures;
  Setup& setup = TheSetup();
  ISession* session = nullptr;
  const std::u16string world = korvane::Utf8ToUtf16(setup.world);
  if (setup.server->GetSessionManagerObject().CreateAnonymousSession(world.c_str(), u"127.0.0.1", &session) !=
      S_OK) {
    figures.failed = true;
    return figures;
  }
  IWorld* pWorld = nullptr;
  IRequestContext* resource = nullptr;
  IQuery* query = nullptr;
  IRequestContext* context = nullptr;
  BSTR error = nullptr;
  const Clock::time_point start = Clock::now();
  bool good = session->GetWorld(world.c_str(), &pWorld) == S_OK &&
              pWorld->CreateResourceContext(session, &resource, &error) == S_OK &&
              pWorld->GetQuery(resource, korvane::Utf8ToUtf16(queryName).c_str(), &query) == S_OK &&
              pWorld->CreateQueryContext(session, query, u"", -1, nullptr, &context, &error) == S_OK;
  SysFreeString(error);
  while (good) {
    IRequestFile* file = nullptr;
    const Clock::time_point asked = Clock::now();
    const HRESULT hr = pWorld->GetNextDataPacket(context, &file, 0xFFFFFFFF);
    const Clock::time_point got = Clock::now();
    if (hr != S_OK) {
      good = hr == S_FALSE;
      break;
    }
    if (figures.packets == 0) figures.firstPacket = Seconds(got - start);
    figures.handOver += Seconds(got - asked);
    ++figures.packets;
    BSTR name = nullptr;
    if (file->get_FileName(&name) == S_OK) {
      const std::string path = korvane::Utf16ToUtf8(std::u16string_view(name, SysStringLen(name)));
      struct stat info {};
      if (stat(path.c_str(), &info) == 0) figures.bytes += info.st_size;
    }
    SysFreeString(name);
    file->Release();
  }
  figures.failed = !good;
  if (good) figures.rows = nRows;
  if (context != nullptr) context->Release();
  if (query != nullptr) query->Release();
  if (resource != nullptr) resource->Release();
  if (pWorld != nullptr) pWorld->Release();
  unsigned id = 0;
  session->get_SessionId(&id);
  session->Release();
  setup.server->GetSessionManagerObject().EndSession(id, u"127.0.0.1");
  return figures;
}

// Sessions at once, each draining the query; packets of the given rows.
void Serve(benchmark::State& state, const std::string& queryName, int64_t nRows, int packetRows, int sessions) {
  Setup& setup = TheSetup();
  SetPacketRowLimit(packetRows);
  if (setup.server->GetPacketRowLimit(true) != packetRows) {
    state.SkipWithError("the packet row limit was not taken");
    return;
  }
  ResetPeakRss();
  SessionFigures total;
  double seconds = 0;
  for (auto _ : state) {
    std::vector<SessionFigures> figures(static_cast<size_t>(sessions));
    std::vector<std::thread> threads;
    const Clock::time_point start = Clock::now();
    for (int s = 0; s < sessions; ++s)
      threads.emplace_back([&figures, &queryName, nRows, s] { figures[static_cast<size_t>(s)] = ServeOne(queryName, nRows); });
    for (std::thread& thread : threads) thread.join();
    seconds += Seconds(Clock::now() - start);
    for (const SessionFigures& one : figures) {
      if (one.failed) total.failed = true;
      total.rows += one.rows;
      total.bytes += one.bytes;
      total.packets += one.packets;
      total.firstPacket += one.firstPacket;
      total.handOver += one.handOver;
    }
  }
  if (total.failed) state.SkipWithError("a session failed to serve its query");
  const double runs = static_cast<double>(state.iterations()) * sessions;
  state.SetItemsProcessed(total.rows);
  state.SetBytesProcessed(total.bytes);
  state.counters["first_packet_ms"] = total.firstPacket / runs * 1000;
  state.counters["handover_us"] = total.packets > 0 ? total.handOver / static_cast<double>(total.packets) * 1e6 : 0;
  state.counters["packets"] = static_cast<double>(total.packets) / static_cast<double>(state.iterations());
  state.counters["peak_rss_mb"] = static_cast<double>(PeakRssKb()) / 1024;
  state.counters["wall_s"] = seconds / static_cast<double>(state.iterations());
}

// Arguments: rows, packet rows, sessions.
void BM_Serve(benchmark::State& state) {
  Serve(state, "Rows" + std::to_string(state.range(0)), SelectedRows(state.range(0)), static_cast<int>(state.range(1)),
        static_cast<int>(state.range(2)));
}

void BM_ServePostgres(benchmark::State& state) {
  if (TheSetup().postgres.Pid() <= 0) {
    state.SkipWithError(TheSetup().postgres.Error().c_str());
    return;
  }
  Serve(state, "Pg100000", SelectedRows(kPostgresRows), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// Baseline: the same select read with the native sqlite3 API.
void BM_NativeSqlite(benchmark::State& state) {
  const std::string file = TheSetup().sqliteFile;
  const std::string select = Select(static_cast<int>(state.range(0)));
  int64_t rows = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, select.c_str(), -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int c = 0; c < 10; ++c) {
        if (c == 9)
          benchmark::DoNotOptimize(sqlite3_column_blob(statement, c));
        else
          benchmark::DoNotOptimize(sqlite3_column_text16(statement, c));
      }
      ++rows;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }
  state.SetItemsProcessed(rows);
}

// Baseline: the same packets written from rows already in memory (read once
// through the rowset before timing), each file removed after it is written.
void BM_PacketsFromMemory(benchmark::State& state) {
  Setup& setup = TheSetup();
  const int nRows = static_cast<int>(state.range(0));
  const int nPacket = static_cast<int>(state.range(1));
  KcRowDLP all;
  {
    KcOdbcDatabase database;
    database.CustomOpenEx("DSN=Rows", CDatabase::noOdbcDialog);
    std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(SQLITE, &database, nullptr));
    rowset->Open(CRecordset::forwardOnly, Select(nRows).c_str(), CRecordset::readOnly);
    KcRowInfo* info = new KcRowInfo;
    rowset->InitRowInfo(info);
    for (; !rowset->IsEOF(); rowset->MoveNext()) {
      KcRow* row = new KcRow;
      row->SetRowInfo(info);
      rowset->InitRow(row);
      all.AddTail(row);
    }
    info->Release();
  }
  int64_t rows = 0;
  int64_t bytes = 0;
  const std::string path = setup.download + "~kpkt-memory";
  for (auto _ : state) {
    KcRowDLP packetRows;
    int nFirst = 0;
    int nCount = 0;
    for (POSITION position = all.GetHeadPosition(); position != nullptr;) {
      KcRow* row = all.GetNext(position);
      row->AddRef();
      packetRows.AddTail(row);
      ++nCount;
      if (nCount == nPacket || position == nullptr) {
        KcDataPacket packet(&packetRows);
        packet.WriteFile(path.c_str(), position == nullptr, nFirst, nCount, KcDataPacket::eBinaryFormat, nullptr);
        struct stat info {};
        if (stat(path.c_str(), &info) == 0) bytes += info.st_size;
        unlink(path.c_str());
        packetRows.RemoveAll();
        rows += nCount;
        nFirst += nCount;
        nCount = 0;
      }
    }
  }
  all.RemoveAll();
  state.SetItemsProcessed(rows);
  state.SetBytesProcessed(bytes);
}

// A connection pool's spin-up: made, its first connection opened by its
// thread, and released.
void BM_PoolSpinUp(benchmark::State& state) {
  TheSetup();
  KcDataSourceInfo info;
  info.SetName("Rows");
  for (auto _ : state) {
    KcConnectionPool* pool = KcConnectionPool::Create();
    if (pool->InitPool(&info, u"", u"", 4) != S_OK) state.SkipWithError("the pool did not start");
    pool->Release();
  }
}

BENCHMARK(BM_NativeSqlite)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PoolSpinUp)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Serve)
    ->Args({10000, 1, 1})
    ->Args({10000, 100, 1})
    ->Args({100000, 100, 1})
    ->Args({100000, 10000, 1})
    ->Args({1000000, 100, 1})
    ->Args({1000000, 10000, 1})
    ->Args({10000, 100, 16})
    ->Args({100000, 1000, 16})
    ->Args({10000, 100, 64})
    ->Args({100000, 10000, 64})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_ServePostgres)->Args({100, 1})->Args({10000, 1})->Args({1000, 16})->Unit(benchmark::kMillisecond)
    ->Iterations(1)->UseRealTime();

// Last: the rows it holds in memory stay in the allocator's heap, which would
// raise the peak RSS of every run after it.
BENCHMARK(BM_PacketsFromMemory)
    ->Args({10000, 1})
    ->Args({10000, 100})
    ->Args({100000, 100})
    ->Args({100000, 10000})
    ->Args({1000000, 100})
    ->Args({1000000, 10000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
