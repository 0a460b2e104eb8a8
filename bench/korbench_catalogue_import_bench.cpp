// The studio's background catalogue refresh of a workbook of 2,000 tables of
// 20 columns, each with a foreign key, from a SQLite data source: the import
// into the shallow clone on the refresh thread, the merge, the undoable step
// and the replacement of the workbook with its tree rebuilt, timed until the
// tree has the merged workbook; beside the workbook library's importer
// filling a new workbook from the same data source (what `kwbtool import`
// runs), in the same run. Counters: the milliseconds of each, their ratio
// (refresh / importer), the heap the undoable step's two workbook clones
// hold (clones_mb: twice what one clone of the refreshed workbook takes) and
// the steps the refreshes recorded (steps, one a refresh).
#include <benchmark/benchmark.h>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/allocator_interface.h>
#endif
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/studio_world.h"
#include "client/korbench/design/command.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_options.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "odbcscan/odbc_workbook_import.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "workbook/workbook.h"
#include "workbook/workbook_database.h"

namespace {

constexpr int kTables = 2000;
constexpr int kColumns = 20;
constexpr const char* kDataSource = "Catalogue";

using Clock = std::chrono::steady_clock;

// Table i: an id key, a reference to table i - 1 and 18 more columns.
std::string CreateTable(int i) {
  std::string sql = "CREATE TABLE t" + std::to_string(i) + " (id INTEGER PRIMARY KEY, ref INTEGER REFERENCES t" +
                    std::to_string(i > 0 ? i - 1 : 0) + "(id)";
  for (int c = 2; c < kColumns; ++c) {
    static const char* const kTypes[] = {"VARCHAR(40)", "INTEGER", "DATE"};
    sql += ", c" + std::to_string(c) + " " + kTypes[c % 3];
  }
  return sql + ")";
}

// The importer of the workbook library fills the workbook with the tables
// of the data source; false when it cannot connect.
bool ImportNew(KcWorkbook& workbook) {
  KcWorkbookDatabase* pDatabase = workbook.GetDatabase();
  pDatabase->SetConnectInfo((std::string("DSN=") + kDataSource).c_str());
  if (!pDatabase->Logon()) return false;
  KcODBCWorkbookImport importer(nullptr, &workbook);
  importer.SetImportItems(IMP_TABLES);
  importer.IncludeSystemObjects(false);
  importer.SetOwnerForImport("");
  importer.SetTablesList(workbook.GetTableList());
  importer.SyncLogin(pDatabase);
  unsigned short result = 0;
  importer.ImportItems(result);
  pDatabase->Logoff();
  return workbook.GetTableList()->GetCount() == kTables;
}

// The bytes the heap holds now (through the sanitizer's allocator when it
// replaces malloc).
double HeapMb() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#endif
}

struct Setup {
  Setup() {
    folder = std::filesystem::temp_directory_path() / ("korvane-refresh-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "home");
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINI", (folder / "user-odbc.ini").c_str(), 1);
    setenv("KORVANE_HOME", (folder / "home").c_str(), 1);
    std::ofstream(folder / "odbcinst.ini")
        << "[SQLite3]\nDriver=" << korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so") << "\n";
    std::ofstream(folder / "odbc.ini") << "";
    std::ofstream(folder / "home" / "HKEY_LOCAL_MACHINE.reg")
        << "KORVANE-REGISTRY 1\n\n[SOFTWARE\\Tessaro\\Korvane\\4.0]\n\"CanCancelConnect\"=dword:00000000\n";
    const std::string file = (folder / "catalogue.db").string();
    std::ofstream(folder / "user-odbc.ini") << "[" << kDataSource << "]\nDriver=SQLite3\nDatabase=" << file << "\n";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kTables; ++i) sqlite3_exec(db, CreateTable(i).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    app = std::make_unique<KcKorbenchApp>("korbench_catalogue_import_bench");
    app->CreateMainFrame();
    if (app->FindWorkbookDocTemplate() == nullptr) app->AddDocTemplate(new KcWorkbookDocTemplate);
    KcWorkbooksOptions options;
    options.m_bCreateAndLoadCatalog = false;
    options.Save();
    // The workbook refreshed: the catalogue imported once, in a document.
    auto* pWorkbook = new KcWorkbook;
    ready = ImportNew(*pWorkbook);
    pWorkbook->GetDatabase()->SetConnectInfo("");
    pWorkbook->SetDataSource(kDataSource);
    pWorkbook->SetDisplayName("catalogue");
    auto* pTemplate = dynamic_cast<KcWorkbookDocTemplate*>(app->FindWorkbookDocTemplate());
    document = pTemplate->CreateEmptyDocument();
    document->SetWorkbook(pWorkbook);
    app->GetWorkbookTree()->AddWorkbook(pWorkbook, true, true);
  }
  ~Setup() {
    if (document != nullptr) document->OnCloseDocument();
    app.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  // The studio's texts, every box answered.
  bench_studio::Studio studio;
  std::unique_ptr<KcKorbenchApp> app;
  KcWorkbookDocument* document = nullptr;
  bool ready = false;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void BM_BackgroundRefreshBesideImporter(benchmark::State& state) {
  Setup& setup = TheSetup();
  if (!setup.ready) {
    state.SkipWithError("the data source could not be imported");
    return;
  }
  KcWorkbookTree* pTree = setup.app->GetWorkbookTree();
  double refresh = 0, importer = 0;
  // The step keeps the workbook as it was and as it became: two clones.
  const double heapBefore = HeapMb();
  KcWorkbookBase* pClone = pTree->GetCurrentWorkbook()->Clone();
  const double clones = 2 * (HeapMb() - heapBefore);
  delete pClone;
  KcCommandMgr* pHistory = GetStudioCommandMgr();
  const INT_PTR stepsBefore = pHistory != nullptr ? pHistory->GetUndoList().GetCount() : 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (!pTree->StartBackgroundRefresh()) {
      state.SkipWithError("the refresh did not start");
      return;
    }
    PumpStudioMessages([&] { return !pTree->IsRefreshRunning() && !pTree->GetCurrentWorkbook()->IsRefreshing(); },
                       600000);
    const Clock::time_point middle = Clock::now();
    KcWorkbook fresh;
    const Clock::time_point importStart = Clock::now();
    if (!ImportNew(fresh)) {
      state.SkipWithError("the importer did not connect");
      return;
    }
    const Clock::time_point end = Clock::now();
    refresh += std::chrono::duration<double, std::milli>(middle - start).count();
    importer += std::chrono::duration<double, std::milli>(end - importStart).count();
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["refresh_ms"] = refresh / iterations;
  state.counters["importer_ms"] = importer / iterations;
  state.counters["ratio"] = refresh / importer;
  state.counters["clones_mb"] = clones;
  state.counters["steps"] =
      static_cast<double>((pHistory != nullptr ? pHistory->GetUndoList().GetCount() : 0) - stepsBefore);
}

BENCHMARK(BM_BackgroundRefreshBesideImporter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
