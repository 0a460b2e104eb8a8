// The machine's data sources through Dblink: listing 200 data sources with
// their registry images (GetDataSourceNames with capture), and storing 100
// connection descriptors (each captures its data source's registration),
// beside a plain walk of the same 200 data sources through the driver
// manager (SQLDataSources) in the same run. Each reports data sources or
// descriptors per second (items). The ODBC files and the registry live in a
// folder of the benchmark's own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/dblink/conn_info.h"
#include "common/dblink/data_source_admin.h"
#include "platform/afx/mem_file.h"
#include "platform/odbc/odbc.h"

namespace {

constexpr int kDataSources = 200;
constexpr int kDescriptors = 100;

// Gives the process its own ODBC files and settings folder before anything
// reaches the driver manager, which keeps the first system folder it sees.
struct Setup {
  Setup() {
    folder = std::filesystem::temp_directory_path() / ("korvane-datasources-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINI", (folder / "user-odbc.ini").c_str(), 1);
    setenv("KORVANE_HOME", (folder / "home").c_str(), 1);
    std::ofstream(folder / "odbcinst.ini")
        << "[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n";
    std::ofstream(folder / "odbc.ini") << "";
    std::ofstream user(folder / "user-odbc.ini");
    user << "[ODBC Data Sources]\n";
    for (int index = 0; index < kDataSources; ++index) user << "Sales" << index << "=SQLite3\n";
    for (int index = 0; index < kDataSources; ++index)
      user << "\n[Sales" << index << "]\nDriver=SQLite3\nDatabase=/data/sales" << index
           << ".db\nTimeout=30\nDescription=Sales " << index << "\n";
  }
  ~Setup() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void BM_PlainDataSourcesWalk(benchmark::State& state) {
  TheSetup();
  for (auto _ : state) {
    korvane::odbc::Environment environment;
    std::string name, description;
    int count = 0;
    auto direction = korvane::odbc::Fetch::FirstUser;
    while (korvane::odbc::Succeeded(environment.DataSources(direction, name, 32, description, 511))) {
      direction = korvane::odbc::Fetch::Next;
      ++count;
    }
    if (count != kDataSources) state.SkipWithError("the walk did not see every data source");
  }
  state.SetItemsProcessed(state.iterations() * kDataSources);
}

void BM_GetDataSourceNamesWithCapture(benchmark::State& state) {
  TheSetup();
  for (auto _ : state) {
    KcDsInfoList list;
    GetDataSourceNames(&list, false, true, true, true, false, false);
    if (list.GetCount() != kDataSources) state.SkipWithError("the listing did not see every data source");
    list.DeleteAll();
  }
  state.SetItemsProcessed(state.iterations() * kDataSources);
}

void BM_StoreDescriptors(benchmark::State& state) {
  TheSetup();
  KcDbConnInfoODBCDLP list;
  for (int index = 0; index < kDescriptors; ++index) {
    const CString name = ("Sales" + std::to_string(index)).c_str();
    list.AddTail(new KcDbConnInfoODBC(name, name, "ann", "", ""));
  }
  for (auto _ : state) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    list.Serialize(ar);
    ar.Close();
    benchmark::DoNotOptimize(file.GetLength());
  }
  list.DeleteAll();
  state.SetItemsProcessed(state.iterations() * kDescriptors);
}

}  // namespace

BENCHMARK(BM_PlainDataSourcesWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetDataSourceNamesWithCapture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreDescriptors)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
