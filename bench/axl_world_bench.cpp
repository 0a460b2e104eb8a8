// The run-time world's files and tables.
//
// World files: one globals file and 100 scene files (each the sample world's
// Scene1: a title over a table fed by a query, some 90 statements) read
// through KcGlobalRes and KcSceneRes, beside a plain read of the same bytes.
//
// Tables: a table fed 50,000 rows of three cells in batches of 256, laid out
// again after each batch as a data notification does, beside the same rows
// made as plain composites that only compute their boxes. Reported: the time
// of the first and the last batch, the total, and the peak RSS; a last batch
// far slower than the first shows that each layout walks every row so far
// (an incremental layout would keep the batches flat).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "axl/world/table_obj.h"
#include "axl/world/world_res.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/test_glyphs.h"
#include "korserver/tools/korworld/sample_scenes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScenes = 100;
constexpr int kTableRows = 50000;
constexpr int kBatch = 256;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

const KsSampleTable kScene = {
    "Scene", "First orders", "FirstOrders", "Demo",
    "SELECT OrderId, Customer, Amount FROM Orders ORDER BY OrderId LIMIT 20",
    {{"OrderId", "Order", 0.8}, {"Customer", "Customer", 1.2}, {"Amount", "Amount", 1.0}}};

// A world of one globals file and 100 scene files in a folder of its own.
class WorldFolder {
 public:
  WorldFolder() {
    const char* tmp = std::getenv("TMP");
    m_path = std::string(tmp != nullptr ? tmp : "/tmp") + "/axl_world_bench." + std::to_string(getpid());
    std::filesystem::create_directories(m_path);
    KcGlobalRes globals;
    globals.SetWorldName("bench");
    for (int i = 0; i < kScenes; ++i) {
      const std::string name = "Scene" + std::to_string(i);
      auto* info = new KcSceneInfo(name.c_str(), false, nullptr);
      globals.GetDirectory()->AddTail(info);
      info->Release();
      globals.AddIdentifier(name.c_str(), KcGlobalRes::scene);
      KcScene* scene = MakeSampleTableScene(kScene);
      scene->SetName(name.c_str());
      KcSceneRes(scene).WriteFile(File(i).c_str(), KcWorldRes::binary, false);
      scene->Release();
    }
    globals.WriteFile(Globals().c_str(), KcWorldRes::binary, false);
  }
  ~WorldFolder() { std::filesystem::remove_all(m_path); }
  std::string Globals() const { return m_path + "/bench.gbl"; }
  std::string File(int i) const { return m_path + "/Scene" + std::to_string(i) + ".scn"; }

 private:
  std::string m_path;
};

const WorldFolder& Folder() {
  static const WorldFolder folder;
  return folder;
}

void ReadWorldFiles(benchmark::State& state) {
  const WorldFolder& folder = Folder();
  for (auto _ : state) {
    KcGlobalRes globals;
    bool ok = globals.ReadFile(folder.Globals().c_str());
    for (int i = 0; i < kScenes; ++i) {
      KcSceneRes scene;
      ok = scene.ReadFile(folder.File(i).c_str()) && ok;
    }
    if (!ok) state.SkipWithError("a world file did not read");
  }
}
BENCHMARK(ReadWorldFiles)->Unit(benchmark::kMillisecond);

void ReadWorldFilesPlain(benchmark::State& state) {
  const WorldFolder& folder = Folder();
  for (auto _ : state) {
    size_t bytes = 0;
    for (int i = -1; i < kScenes; ++i) {
      std::ifstream file(i < 0 ? folder.Globals() : folder.File(i), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      bytes += text.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(ReadWorldFilesPlain)->Unit(benchmark::kMillisecond);

// A row of three cells, each a box a cell measures.
KcGraphicObj* MakeRow(KcGraphicCanvas* canvas, bool table) {
  KcGraphicObjDLP cells;
  for (int c = 0; c < 3; ++c) {
    auto* box = new gpk_test::TestBox(canvas, KcWBox(0, 0, 40 + 10 * c, 12));
    KcGraphicObjDLP parts;
    parts.AddTail(box);
    box->Release();
    KcCompositeObj* cell = table ? new KcTableCellObj(canvas) : new KcCompositeObj(canvas, nullptr);
    cell->SetChildObjects(&parts);
    cells.AddTail(cell);
    cell->Release();
  }
  KcCompositeObj* row = table ? new KcTableRowObj(canvas) : new KcCompositeObj(canvas, nullptr);
  row->SetChildObjects(&cells);
  return row;
}

void FeedRows(benchmark::State& state, bool table) {
  gpk_test::Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(800, 800);
  double first = 0, last = 0, total = 0;
  for (auto _ : state) {
    gpk_test::Ref<KcTableObj> grid(new KcTableObj(canvas));
    // A header row; the fed rows follow it.
    KcGraphicObjDLP header;
    KcGraphicObj* first_row = MakeRow(canvas, true);
    header.AddTail(first_row);
    first_row->Release();
    grid->SetChildObjects(&header);
    gpk_test::CollectingContext context;
    grid->OnPropertiesBegin(&context);
    grid->OnPropertiesComplete(&context);
    std::vector<KcGraphicObj*> plain;
    const Clock::time_point start = Clock::now();
    for (int fed = 0; fed < kTableRows; fed += kBatch) {
      const Clock::time_point batchStart = Clock::now();
      for (int r = fed; r < fed + kBatch && r < kTableRows; ++r) {
        KcGraphicObj* row = MakeRow(canvas, table);
        if (table) {
          grid->GetObjects()->AddTail(row);
          row->Release();
        } else {
          row->UpdateCompositeBox();
          plain.push_back(row);
        }
      }
      if (table) grid->OnDataProcessed(nullptr);
      const double seconds = Seconds(Clock::now() - batchStart);
      if (fed == 0) first = seconds;
      last = seconds;
    }
    total = Seconds(Clock::now() - start);
    for (KcGraphicObj* row : plain) row->Release();
  }
  state.counters["first_batch_ms"] = first * 1e3;
  state.counters["last_batch_ms"] = last * 1e3;
  state.counters["total_s"] = total;
  state.counters["peak_rss_mb"] = PeakRssMb();
}

void TableFedInBatches(benchmark::State& state) { FeedRows(state, true); }
BENCHMARK(TableFedInBatches)->Unit(benchmark::kMillisecond)->Iterations(1);

void PlainCompositesInBatches(benchmark::State& state) { FeedRows(state, false); }
BENCHMARK(PlainCompositesInBatches)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
