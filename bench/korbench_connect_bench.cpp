// The studio's connect and disconnect commands without their dialogs: 100
// connects and disconnects of an SQLite data source through
// KcKorbenchApp::ConnectDataSource and DisconnectDbmsAndRelease (the
// remembered user, the profile written, every world told, the data
// requests released) beside the same 100 opens and closes straight through
// the studio's KcDbmsManager, in the same run. Counters: the milliseconds
// of 100 each way and their ratio (studio / manager). The catalogue
// workbook is switched off, so that neither side loads a catalogue.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/studio_world.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_options.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/odbc_database.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace {

constexpr int kConnects = 100;
constexpr const char* kDataSource = "Connects";

using Clock = std::chrono::steady_clock;

struct Setup {
  Setup() {
    folder = std::filesystem::temp_directory_path() / ("korvane-connect-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "home");
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINI", (folder / "user-odbc.ini").c_str(), 1);
    setenv("KORVANE_HOME", (folder / "home").c_str(), 1);
    std::ofstream(folder / "odbcinst.ini")
        << "[SQLite3]\nDriver=" << korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so") << "\n";
    std::ofstream(folder / "odbc.ini") << "";
    // Without dialogs: the connect's progress dialog is switched off.
    std::ofstream(folder / "home" / "HKEY_LOCAL_MACHINE.reg")
        << "KORVANE-REGISTRY 1\n\n[SOFTWARE\\Tessaro\\Korvane\\4.0]\n\"CanCancelConnect\"=dword:00000000\n";
    std::ofstream(folder / "user-odbc.ini")
        << "[" << kDataSource << "]\nDriver=SQLite3\nDatabase=" << (folder / "connects.db").string() << "\n";
    {
      KcOdbcDatabase database;
      database.CustomOpenEx((std::string("DSN=") + kDataSource).c_str(), CDatabase::noOdbcDialog);
      CString ignored;
      database.ExecuteSQL("create table t (n integer)", ignored);
    }
    app = std::make_unique<KcKorbenchApp>("korbench_connect_bench");
    app->CreateMainFrame();
    KcWorkbooksOptions options;
    options.m_bCreateAndLoadCatalog = false;
    options.Save();
  }
  ~Setup() {
    app.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  // The studio's texts, every box answered.
  bench_studio::Studio studio;
  std::unique_ptr<KcKorbenchApp> app;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// 100 connects and disconnects through the studio's commands; false when
// one did not open.
bool StudioConnects(KcKorbenchApp& app) {
  for (int i = 0; i < kConnects; ++i) {
    if (!app.ConnectDataSource(kDataSource, true)) return false;
    app.DisconnectDbmsAndRelease(app.GetDbmsManager()->FindDbmsByDataSource(kDataSource, true));
  }
  return true;
}

// The same through the database manager alone.
bool ManagerConnects(KcDbmsManager& manager) {
  for (int i = 0; i < kConnects; ++i) {
    KcDbConnInfoODBC info(kDataSource, kDataSource, "", "", "");
    KcDbConnOpenOptionsODBC options(&info);
    options.selectDataSource = false;
    options.promptForLogin = false;
    options.useOwnLoginDialog = false;
    options.canCancelConnect = false;
    KcDbms* database = manager.OpenDbms(&options);
    if (database == nullptr) return false;
    manager.CloseDbms(database);
  }
  return true;
}

void BM_StudioConnectsBesideManager(benchmark::State& state) {
  KcKorbenchApp& app = *TheSetup().app;
  double studio = 0, manager = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (!StudioConnects(app)) {
      state.SkipWithError("the studio did not connect");
      return;
    }
    const Clock::time_point middle = Clock::now();
    if (!ManagerConnects(*app.GetDbmsManager())) {
      state.SkipWithError("the manager did not open the data source");
      return;
    }
    const Clock::time_point end = Clock::now();
    studio += std::chrono::duration<double, std::milli>(middle - start).count();
    manager += std::chrono::duration<double, std::milli>(end - middle).count();
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["studio_ms"] = studio / iterations;
  state.counters["manager_ms"] = manager / iterations;
  state.counters["ratio"] = studio / manager;
}

BENCHMARK(BM_StudioConnectsBesideManager)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
