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
//
// Graphs: a rectangle graph with an X and a Y axis sharing the scales of its
// Cartesian axis locator, whose data set makes a value bar per row through
// that locator. 20,000 rows whose values rise (row i has the value i + 1)
// arrive in batches of 256 from a worker thread, each placed in one pass;
// the Y scale autoscales its upper limit, so whenever the rounded limit
// grows the graph makes every data set place all its rows again on the new
// scale. Beside it the same rows under a fixed Y scale of 0 .. 20,000.
// Reported: the first, last, worst and mean batch, the total, the number of
// scale changes, the resident memory the case added, and (in the rising
// case) the ratio of its total to the fixed scale's in the same run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "axl/tests/data_methods.h"
#include "axl/tests/test_host.h"
#include "axl/world/data_set_obj.h"
#include "axl/world/query_obj.h"
#include "axl/world/table_obj.h"
#include "axl/world/world_res.h"
#include "bench/axl_host_scene.h"
#include "datapak/row.h"
#include "gpk/axes/numeric_axis_obj.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/test_glyphs.h"
#include "korweb/tools/korworld/sample_scenes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScenes = 100;
constexpr int kTableRows = 50000;
constexpr int kBatch = 256;
constexpr int kGraphRows = 20000;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The resident set now, from /proc/self/statm.
double RssMb() {
  long pages = 0, resident = 0;
  if (FILE* file = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(file);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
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

// ------------------------------------------------------------------ graphs

using GraphScene = axl_bench::HostScene;

GraphScene& TheGraphScene() {
  static GraphScene scene("AxlWorldBench");
  return scene;
}

// The rows in batches of 256: slot 1 .. 50 in turn, the value rising from 1.
const std::vector<std::unique_ptr<KcRowDLP>>& RisingBatches() {
  static const std::vector<std::unique_ptr<KcRowDLP>> batches = [] {
    std::vector<std::unique_ptr<KcRowDLP>> made;
    for (int fed = 0; fed < kGraphRows; fed += kBatch) {
      std::vector<std::string> texts;
      for (int r = fed; r < fed + kBatch && r < kGraphRows; ++r) {
        texts.push_back(std::to_string(r % 50 + 1));
        texts.push_back(std::to_string(r + 1));
        texts.push_back(std::to_string(RGB(r % 256, 120, 200)));
        texts.push_back("Item " + std::to_string(r));
      }
      std::vector<std::vector<const char*>> values;
      for (size_t i = 0; i < texts.size(); i += 4)
        values.push_back({texts[i].c_str(), texts[i + 1].c_str(), texts[i + 2].c_str(), texts[i + 3].c_str()});
      made.emplace_back(axl_test::MakeRows({"slot", "v", "color", "name"}, values));
    }
    return made;
  }();
  return batches;
}

// A rectangle graph whose X and Y axes share the scales of its locator "XY":
// X fixed at 0 .. 51; Y from 0, its upper limit autoscaled from 100 or fixed
// at the number of rows. The Y scale is the graph's (no reference).
KcRectGraphObj* RisingGraph(KcGraphicCanvas* canvas, bool autoscale, KcAxisScale** yScale) {
  auto* locator = new KcCartesianAxisLocator("X", "Y");
  auto* x = new KcLinearScale(0, 51);
  auto* y = new KcLinearScale(0, autoscale ? 100 : kGraphRows);
  x->SetAutoscaleLowerLimit(false);
  x->SetAutoscaleUpperLimit(false);
  y->SetAutoscaleLowerLimit(false);
  y->SetAutoscaleUpperLimit(autoscale);
  locator->SetXScale(x, 0.0, 1.0);
  locator->SetYScale(y, 0.0, 1.0);
  locator->SetXScaleLength(6);
  locator->SetYScaleLength(4);
  auto* axes = new TRefPtrList<KcAxisObj>;
  for (KcAxisScale* scale : {static_cast<KcAxisScale*>(x), static_cast<KcAxisScale*>(y)}) {
    auto* axis = new KcNumericAxisObj(canvas, scale == x ? X_AXIS : Y_AXIS);
    axis->SetScale(scale);
    axes->AddTail(axis);
    axis->Release();
  }
  *yScale = y;
  x->Release();
  y->Release();
  KcLocatorDLP locators;
  locators.AddTail(locator);
  locator->Release();
  return new KcRectGraphObj(canvas, new KcGraphicObjDLP, nullptr, axes, &locators);
}

// The fixed scale's total in this run, for the rising case's ratio.
double g_fixedTotal = 0;

void FeedGraph(benchmark::State& state, bool autoscale) {
  GraphScene& scene = TheGraphScene();
  const std::vector<std::unique_ptr<KcRowDLP>>& batches = RisingBatches();
  double first = 0, last = 0, worst = 0, total = 0, rssAdded = 0;
  int changes = 0;
  for (auto _ : state) {
    const double rssBefore = RssMb();
    KcAxisScale* y = nullptr;
    KcRectGraphObj* graph = RisingGraph(scene.canvas, autoscale, &y);
    auto* query = new KcQueryObj("Rows", "conn", nullptr, "select 1", nullptr, nullptr, nullptr, "", "");
    KcCGMethod* method = axl_test::BarMethod(true);
    auto* dataSet = new KcDataSetObj("Bars", scene.canvas, query, nullptr, method, nullptr);
    method->Release();
    query->Release();
    {
      std::unique_ptr<axl_test::TestContext> ctx(scene.host.NewContext(scene.canvas));
      dataSet->InitContext(ctx.get());
    }
    KcDataObjDLP list;
    list.AddTail(dataSet);
    graph->SetDataSets(&list);
    list.RemoveAll();
    graph->CompleteGraph();

    changes = 0;
    worst = 0;
    const Clock::time_point start = Clock::now();
    for (size_t b = 0; b < batches.size(); ++b) {
      const double upper = y->GetUpperLimit();
      const Clock::time_point batchStart = Clock::now();
      std::thread worker([&] { dataSet->OnDataReceived(batches[b].get(), true, false); });
      worker.join();
      while (scene.host.DrainOnce() > 0) {
      }
      const double seconds = Seconds(Clock::now() - batchStart);
      if (b == 0) first = seconds;
      last = seconds;
      worst = std::max(worst, seconds);
      if (y->GetUpperLimit() != upper) ++changes;
    }
    total = Seconds(Clock::now() - start);
    rssAdded = RssMb() - rssBefore;
    if (static_cast<int>(dataSet->GetCompletedRows().GetCount()) != kGraphRows) state.SkipWithError("rows were not placed");
    if (y->GetUpperLimit() < kGraphRows) state.SkipWithError("the scale does not reach the last value");
    dataSet->DetachFromGraph();
    dataSet->Release();
    graph->Release();
  }
  state.counters["first_batch_ms"] = first * 1e3;
  state.counters["last_batch_ms"] = last * 1e3;
  state.counters["worst_batch_ms"] = worst * 1e3;
  state.counters["mean_batch_ms"] = total * 1e3 / static_cast<double>(batches.size());
  state.counters["total_s"] = total;
  state.counters["scale_changes"] = changes;
  state.counters["rss_added_mb"] = rssAdded;
  if (!autoscale) g_fixedTotal = total;
  if (autoscale && g_fixedTotal > 0) state.counters["ratio_to_fixed"] = total / g_fixedTotal;
}

// The baseline first, so that the rising case can give its ratio.
void RectGraphFixedScale(benchmark::State& state) { FeedGraph(state, false); }
BENCHMARK(RectGraphFixedScale)->Unit(benchmark::kMillisecond)->Iterations(1);

void RectGraphRisingScale(benchmark::State& state) { FeedGraph(state, true); }
BENCHMARK(RectGraphRisingScale)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
