// Reading a select through KcOdbcRowset (typed rows with their values, blobs
// in temporary files) beside a plain SQLFetch/SQLGetData loop over the same
// driver and, for SQLite, the native sqlite3 API, all in one run. SQLite:
// 1,000,000 rows of 10 mixed columns (integers, doubles, texts of 20 to 200
// characters, dates, 5% nulls, 1% small blobs); PostgreSQL: 100,000 such rows
// from a server the benchmark starts. Each reports rows per second (items).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/dblink/odbc_database.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/temp_file.h"
#include "platform/odbc/odbc_calls.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace {

// The rates can be compared because one select over the same generated rows feeds each reader.
// TheSetup() builds the data on first use: it writes the ODBC configuration, fills SQLite through
// its native API and, if a server starts, fills PostgreSQL through ODBC. ReadRowset and ReadPlain
// then find their database by data source name alone, so the setup has to run before either opens
// a connection. Without a server the PostgreSQL benchmarks are skipped and the SQLite ones still
// run.
constexpr int kSqliteRows = 1000000;
constexpr int kPostgresRows = 100000;
constexpr const char* kSelect = "select id, amount, ratio, name, note, born, seen, code, flag, picture from t";

// The value of row i, column c as SQL text (a deterministic mix).
std::string Value(int i, int c) {
  // 7 shares no factor with 20, so each column is null in one row out of 20, and the 13 moves that
  // row from column to column: row 0 has a null id (0), row 1 a null amount (7 + 13 = 20).
  if ((i * 7 + c * 13) % 20 == 0) return "null";  // 5%
  switch (c) {
    case 0: return std::to_string(i);
    // The fraction is not padded: row 105 gives 105.5 and row 12345 gives 12345.45, both within
    // numeric(12,2).
    case 1: return std::to_string(i % 100000) + "." + std::to_string(i % 100);
    case 2: return std::to_string((i % 997) / 7.0);
    case 3: return "'" + std::string(20 + i % 40, static_cast<char>('a' + i % 26)) + "'";
    // The length runs from 20 to 200, the full width of note; row 1 gives 20 + 31 = 51 letters B.
    case 4: return "'" + std::string(20 + (i * 31) % 181, static_cast<char>('A' + i % 26)) + "'";
    // Years 2010 to 2024, months 01 to 09 and days 10 to 18: each combination is a real date, and
    // the fixed digits keep month and day two digits wide. Row 1 gives '2011-02-11'.
    case 5: return "'20" + std::to_string(10 + i % 15) + "-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 9) + "'";
    case 6: return "'2020-01-0" + std::to_string(1 + i % 9) + " 1" + std::to_string(i % 10) + ":30:00'";
    case 7: return std::to_string(i % 30000);
    case 8: return std::to_string(i % 2);
    // The null test above hits this column only where i % 20 is 9, never at a multiple of 100, so
    // no blob is lost to it: 10,000 blobs in SQLite, 1,000 in PostgreSQL.
    default: return i % 100 == 0 ? "x'0001020304050607'" : "null";  // 1% small blobs
  }
}

// Owns the run's folder, the SQLite file in it and the server. The constructor's order matters:
// the environment and driver list come before the first ODBC connection, and the data sources are
// written before FillPostgres opens one of them by name.
struct Setup {
  Setup() {
    // The process id keeps runs at the same time out of each other's folders.
    folder = std::filesystem::temp_directory_path() / ("korvane-rowset-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "tmp");
    // unixODBC takes odbcinst.ini from the ODBCSYSINI folder and the user's data sources from the
    // ODBCINI file, so the machine's own configuration plays no part.
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINI", (folder / "user-odbc.ini").c_str(), 1);
    setenv("KORVANE_HOME", (folder / "home").c_str(), 1);
    KcTempFile::GetInstance()->SetTempFilePath((folder / "tmp/").c_str());
    std::ofstream(folder / "odbcinst.ini")
        << "[SQLite3]\nDriver=" << korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so")
        << "\n[PostgreSQL Unicode]\nDriver=" << korvane::test::InstalledOdbcDriverFile("psqlodbcw.so") << "\n";
    std::ofstream(folder / "odbc.ini") << "";
    sqliteFile = (folder / "rows.db").string();
    MakeSqlite();
    if (postgres.Start()) {
      std::ofstream(folder / "user-odbc.ini")
          << "[Rows]\nDriver=SQLite3\nDatabase=" << sqliteFile << "\n\n[PgRows]\n"
          << postgres.SocketDataSource("PostgreSQL Unicode");
      FillPostgres();
    } else {
      std::ofstream(folder / "user-odbc.ini") << "[Rows]\nDriver=SQLite3\nDatabase=" << sqliteFile << "\n";
    }
  }
  // The server stops before its data source and the folder go; the error code overload keeps a
  // failed removal from throwing out of a destructor.
  ~Setup() {
    postgres.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // Ends at the last column's name, because its type differs: the caller appends "blob)" or
  // "bytea)".
  static std::string Create() {
    return "create table t (id integer, amount numeric(12,2), ratio double precision, name varchar(60), "
           "note varchar(200), born date, seen timestamp, code integer, flag smallint, picture ";
  }
  static std::string Insert(int i) {
    std::string sql = "insert into t values (";
    for (int c = 0; c < 10; ++c) sql += (c ? "," : "") + Value(i, c);
    return sql + ")";
  }

  void MakeSqlite() {
    sqlite3* db = nullptr;
    sqlite3_open(sqliteFile.c_str(), &db);
    sqlite3_exec(db, (Create() + "blob)").c_str(), nullptr, nullptr, nullptr);
    // One transaction around all the inserts; otherwise SQLite would commit, and sync to disk, a
    // million times.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    for (int i = 0; i < kSqliteRows; ++i) sqlite3_exec(db, Insert(i).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }

  void FillPostgres() {
    KcOdbcDatabase database;
    database.CustomOpenEx("DSN=PgRows", CDatabase::noOdbcDialog);
    CString ignored;
    database.ExecuteSQL((Create() + "bytea)").c_str(), ignored);
    database.ExecuteSQL("begin", ignored);
    for (int i = 0; i < kPostgresRows; ++i) {
      std::string sql = Insert(i);
      // SQLite's x'0001...' becomes '\x0001..., PostgreSQL's hex form of bytea. The search
      // includes the 00 because a text made of the letter x also ends in x', but is followed by a
      // comma.
      const size_t blob = sql.find("x'00");
      if (blob != std::string::npos) sql.replace(blob, 2, "'\\x");
      database.ExecuteSQL(sql.c_str(), ignored);
    }
    database.ExecuteSQL("commit", ignored);
  }

  std::filesystem::path folder;
  std::string sqliteFile;
  korvane::test::PostgresServer postgres;
};

// Built by the first benchmark that asks, before its timed loop, and destroyed at normal exit.
// Both databases are filled even if only one is measured.
Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// Opening the connection and the rowset is inside the timed loop, as in ReadPlain, so both carry
// that cost. Rows are counted as they are read, over all iterations.
void ReadRowset(benchmark::State& state, const char* connect, KeDBMSType type) {
  int64_t rows = 0;
  for (auto _ : state) {
    KcOdbcDatabase database;
    database.CustomOpenEx(connect, CDatabase::noOdbcDialog);
    // Declared after the database, so it is destroyed first, while its connection still exists.
    std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(type, &database, nullptr));
    rowset->Open(CRecordset::forwardOnly, kSelect, CRecordset::readOnly);
    // One column description, filled once from the open rowset, serves all rows of the pass; the
    // reference held here is released after the last row.
    KcRowInfo* info = new KcRowInfo;
    rowset->InitRowInfo(info);
    for (; !rowset->IsEOF(); rowset->MoveNext()) {
      KcRow* row = new KcRow;
      row->SetRowInfo(info);
      rowset->InitRow(row);
      benchmark::DoNotOptimize(row);
      row->Release();
      ++rows;
    }
    info->Release();
  }
  state.SetItemsProcessed(rows);
}

// Every column read as UTF-16 text, the blob as bytes, into fixed buffers.
void ReadPlain(benchmark::State& state, const char* connect) {
  int64_t rows = 0;
  for (auto _ : state) {
    KcOdbcDatabase database;
    database.CustomOpenEx(connect, CDatabase::noOdbcDialog);
    void* statement = nullptr;
    korvane::odbc::AllocStatement(database.m_hdbc, &statement);
    korvane::odbc::ExecDirect(statement, kSelect, korvane::odbc::ConnectionTextForm(database.m_hdbc));
    // 512 UTF-16 units are the 1024 bytes passed to GetData. The longest text, 200 characters and
    // its terminator, takes 402, so one call per column is enough.
    std::vector<char16_t> text(512);
    std::vector<char> bytes(512);
    while (korvane::odbc::FetchNext(statement) == SQL_SUCCESS) {
      for (unsigned short c = 1; c <= 10; ++c) {
        int64_t indicator = 0;
        if (c == 10)
          korvane::odbc::GetData(statement, c, SQL_C_BINARY, bytes.data(), 512, &indicator);
        else
          korvane::odbc::GetData(statement, c, SQL_C_WCHAR, text.data(), 1024, &indicator);
        benchmark::DoNotOptimize(indicator);
      }
      ++rows;
    }
    // The statement belongs to the connection, so it is dropped before the database object closes
    // at the end of the iteration.
    korvane::odbc::FreeStatement(statement, SQL_DROP);
  }
  state.SetItemsProcessed(rows);
}

void BM_SqliteRowset(benchmark::State& state) {
  TheSetup();
  ReadRowset(state, "DSN=Rows", SQLITE);
}

void BM_SqlitePlainOdbc(benchmark::State& state) {
  TheSetup();
  ReadPlain(state, "DSN=Rows");
}

// Asks for UTF-16 text as ReadPlain does, so SQLite's conversion of numbers and UTF-8 is part of
// the time. Columns count from 0 here and from 1 in ODBC: picture is 9 here, 10 there.
void BM_SqliteNative(benchmark::State& state) {
  const std::string file = TheSetup().sqliteFile;
  int64_t rows = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &statement, nullptr);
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

void BM_PostgresRowset(benchmark::State& state) {
  // No process id means that the server did not start and PgRows was never defined; the benchmark
  // then reports the server's error instead of a rate.
  if (TheSetup().postgres.Pid() <= 0) {
    state.SkipWithError(TheSetup().postgres.Error().c_str());
    return;
  }
  ReadRowset(state, "DSN=PgRows", POSTGRESQL);
}

void BM_PostgresPlainOdbc(benchmark::State& state) {
  if (TheSetup().postgres.Pid() <= 0) {
    state.SkipWithError(TheSetup().postgres.Error().c_str());
    return;
  }
  ReadPlain(state, "DSN=PgRows");
}

// Each iteration reads a whole table, so the count is fixed at 3: 3,000,000 rows for a SQLite
// benchmark, 300,000 for a PostgreSQL one.
BENCHMARK(BM_SqliteNative)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqlitePlainOdbc)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteRowset)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostgresPlainOdbc)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostgresRowset)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
