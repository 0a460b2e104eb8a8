// The repository beside the file system: a 50 MB project stored with
// InsertProject and read back with GetProject, beside copying the same file
// (the temporary files made on the way are counted), and listing 10,000
// projects; SQLite, and PostgreSQL from a server the benchmark starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/blob.h"
#include "datapak/temp_file.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace {

// Times storing and reading back a large project, and listing many small ones, through the schema
// manager over ODBC, with a plain file copy as the yardstick. One Setup, built on first use and
// shared for the whole run, supplies the folder, the ODBC configuration, the project file and,
// where it can start, a PostgreSQL server. Dsn turns a benchmark's argument into a data source
// name or skips the benchmark, which otherwise opens its own Repository on that source.
constexpr size_t kProjectBytes = 50u << 20;
constexpr int kListed = 10000;

struct Setup {
  Setup() {
    folder = std::filesystem::temp_directory_path() / ("korvane-repo-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "tmp");
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINI", (folder / "user-odbc.ini").c_str(), 1);
    setenv("KORVANE_HOME", (folder / "home").c_str(), 1);
    KcTempFile::GetInstance()->SetTempFilePath((folder / "tmp/").c_str());
    std::ofstream(folder / "odbcinst.ini")
        << "[SQLite3]\nDriver=" << korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so")
        << "\n[PostgreSQL Unicode]\nDriver=" << korvane::test::InstalledOdbcDriverFile("psqlodbcw.so") << "\n";
    std::ofstream(folder / "odbc.ini") << "";
    std::string ini = "[Lite]\nDriver=SQLite3\nDatabase=" + (folder / "bench.db").string() + "\n";
    // Without a server the Pg section is left out and havePostgres stays false, which Dsn turns
    // into a skipped benchmark instead of a failed connection.
    havePostgres = postgres.Start();
    if (havePostgres) ini += "\n[Pg]\n" + postgres.SocketDataSource("PostgreSQL Unicode");
    std::ofstream(folder / "user-odbc.ini") << ini;
    project = (folder / "project.kpj").string();
    std::ofstream out(project, std::ios::binary);
    std::string block(1 << 20, '\0');
    // 31 is odd, so the bytes pass through all 256 values before they repeat (7, 38, 69 and so
    // on). Fifty of these 1 MiB blocks make exactly kProjectBytes, 52,428,800.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + 7);
    for (size_t written = 0; written < kProjectBytes; written += block.size()) out.write(block.data(), block.size());
  }
  ~Setup() {
    // Stopped explicitly because members are destroyed only after this body, when the folder is
    // already gone. The error_code overload below keeps file system errors from being thrown out
    // of the destructor.
    postgres.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  std::string project;
  korvane::test::PostgresServer postgres;
  bool havePostgres = false;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// A manager on the data source with the project table made afresh.
struct Repository {
  explicit Repository(const char* dsn) : info(dsn, dsn, "", "", "") {
    KcDbConnOpenOptionsODBC options(&info);
    options.selectDataSource = false;
    options.promptForLogin = false;
    manager.OpenDB(&options, 1);
    schema = std::make_unique<KcSchemaMgr>(&manager);
    // The database outlives each Repository, so rows left by an earlier benchmark would otherwise
    // spoil the count that BM_ListProjects checks.
    if (schema->IsTableInstalled(KORPROJECTS2)) schema->DropTable(KORPROJECTS2, nullptr);
    schema->CreateTable(KORPROJECTS2, nullptr);
  }
  // The order matters: members are destroyed in reverse, so schema, built on a pointer to manager,
  // goes first and info last.
  KcDbConnInfoODBC info;
  KcDbMgr manager;
  std::unique_ptr<KcSchemaMgr> schema;
};

const char* Dsn(benchmark::State& state) {
  if (state.range(0) == 1 && !TheSetup().havePostgres) {
    state.SkipWithError("PostgreSQL is not available");
    return nullptr;
  }
  return state.range(0) == 0 ? "Lite" : "Pg";
}

int TempFiles() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TheSetup().folder / "tmp")) {
    (void)entry;
    ++count;
  }
  return count;
}

void BM_CopyProjectFile(benchmark::State& state) {
  const std::string copy = (TheSetup().folder / "copy.kpj").string();
  // The second and third turns find the first copy in place; without overwrite_existing copy_file
  // would throw.
  for (auto _ : state) std::filesystem::copy_file(TheSetup().project, copy, std::filesystem::copy_options::overwrite_existing);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kProjectBytes));
}
BENCHMARK(BM_CopyProjectFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StoreAndReadProject(benchmark::State& state) {
  const char* dsn = Dsn(state);
  if (dsn == nullptr) return;
  Repository repository(dsn);
  int n = 0;
  int tempFiles = 0;
  for (auto _ : state) {
    const CString name = CString("p") + std::to_string(n++).c_str();
    auto* blob = new KcBlob(TheSetup().project.c_str(), false);
    // Taken before the insert, so the difference covers files left by storing as well as by
    // reading, counted while the read blob is still held. Each turn overwrites the figure, and the
    // counter shows the last.
    const int before = TempFiles();
    CString error;
    if (!repository.schema->InsertProject(name, nullptr, blob, &error)) state.SkipWithError(error.GetString());
    blob->Release();
    KcBlob* read = nullptr;
    if (!repository.schema->GetProject(name, &read, &error)) state.SkipWithError(error.GetString());
    tempFiles = TempFiles() - before;
    if (read != nullptr) read->Release();
  }
  state.counters["temp_files_per_read"] = tempFiles;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kProjectBytes * 2));
}
BENCHMARK(BM_StoreAndReadProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListProjects(benchmark::State& state) {
  const char* dsn = Dsn(state);
  if (dsn == nullptr) return;
  Repository repository(dsn);
  // The rows are made in batches; the listing is what is measured.
  CString ignored;
  // A batch is 1,000 rows whatever kListed is, so kListed must stay a multiple of 1,000: 10,500
  // would insert 11,000 rows and fail the check below. That check is also what reveals a failed
  // insert.
  for (int i = 0; i < kListed; i += 1000) {
    std::string sql = "insert into korprojects2 (name, name_key) values ";
    for (int k = i; k < i + 1000; ++k)
      sql += (k > i ? ",('" : "('") + std::string("Project ") + std::to_string(k) + "','project " +
             std::to_string(k) + "')";
    repository.schema->ExecStatement(sql.c_str(), &ignored);
  }
  for (auto _ : state) {
    KcDBProjectDLP list;
    repository.schema->GetProjectList(&list, nullptr);
    if (list.GetCount() != kListed) state.SkipWithError("the list is incomplete");
    while (!list.IsEmpty()) delete list.RemoveHead();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kListed));
}
BENCHMARK(BM_ListProjects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
