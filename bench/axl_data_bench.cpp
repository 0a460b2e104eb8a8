// Query rows placed by data sets, beside the same glyphs made in C++.
//
// A SQLite file holds 100,000 rows (slot, v, color, name). Each case reads
// the first 10,000 or all of them with the native SQLite API and hands them
// to a data set from a worker thread, as a host does: all at once in one
// final delivery, or in batches of 100 followed by the final delivery. The
// user-interface thread then drains the data set pass by pass. Its create
// method makes a vertical value bar per row with ten property statements
// (three formulas read the row), placed through a Cartesian axis locator
// ("XY", framed by SetActiveLocator) or through a matrix list locator (a
// drawing locator, which takes every row in one pass).
//
// Reported per case: rows per second (read, delivery and placing), the
// worst pass, the first and the last pass (the data set rebuilds its links
// by walking every placed row after each pass: a last pass much slower than
// the first shows that walk), and the heap bytes kept per placed row.
//
// The baseline reads the same rows and makes the same bars in a C++ loop:
// SetPropertyEx with the same values through a context holding the same
// locator, into a display list.
//
// The chart case makes 100,000 pie points from rows delivered in batches of
// 100 (the chart takes every pending row in one pass), beside the chart
// server's points made directly with the same three properties.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "axl/stmts/chart_stmts.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/tests/data_methods.h"
#include "axl/tests/test_host.h"
#include "axl/world/chart_objs.h"
#include "axl/world/data_set_obj.h"
#include "axl/world/query_obj.h"
#include "axl/world/viewer_state.h"
#include "bench/axl_host_scene.h"
#include "datapak/row.h"
#include "gpk/axes/geometric_locators.h"
#include "gpk/canvas/display_list.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/win_app.h"
#include "plotsrv/elements/chart_elem.h"
#include "plotsrv/elements/plotsrv_app.h"
#include "plotsrv/elements/data_elem.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAllRows = 100000;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

size_t HeapInUse() { return mallinfo2().uordblks; }

// The rows file, made once in TMP.
const std::string& RowsFile() {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMP");
    std::string file = std::string(tmp != nullptr ? tmp : "/tmp") + "/axl_data_bench_" + std::to_string(getpid()) + ".db";
    std::vector<std::string> statements = {"begin", "create table rows(slot real, v real, color integer, name text)"};
    for (int i = 0; i < kAllRows; ++i)
      statements.push_back("insert into rows values(" + std::to_string(i % 50 + 1) + ", " + std::to_string(i % 97) +
                           ", " + std::to_string(RGB(i % 256, 120, 200)) + ", 'Item " + std::to_string(i) + "')");
    statements.push_back("commit");
    static axl_test::SqliteFile made(file, statements);
    return file;
  }();
  return path;
}

std::unique_ptr<KcRowDLP> ReadRows(int count) {
  auto rows = std::make_unique<KcRowDLP>();
  CString error;
  const CString sql = ("select slot, v, color, name from rows limit " + std::to_string(count)).c_str();
  if (!axl_test::RunSelect(RowsFile(), sql, rows.get(), &error)) rows->RemoveAll();
  return rows;
}

// One final delivery, or batches of `batch` rows and then the final one,
// from a worker thread.
void Deliver(KcDataObj* dataObject, KcRowDLP* rows, int batch) {
  std::thread worker([&] {
    if (batch > 0) {
      KcRowDLP part;
      for (POSITION position = rows->GetHeadPosition(); position != nullptr;) {
        part.AddTail(rows->GetNext(position));
        if (static_cast<int>(part.GetCount()) == batch) {
          dataObject->OnDataReceived(&part, true, false);
          part.RemoveAll();
        }
      }
      if (!part.IsEmpty()) dataObject->OnDataReceived(&part, true, false);
    }
    dataObject->OnDataReceived(rows, true, true);
  });
  worker.join();
}

struct Scene : axl_bench::HostScene {
  Scene() : HostScene("AxlDataBench") {}
};

// The scene, with the rows file made before any case is timed.
Scene& TheScene() {
  static Scene scene;
  RowsFile();
  return scene;
}

struct Passes {
  double worst = 0;
  double first = 0;
  double last = 0;
  int count = 0;
};

Passes DrainTimed(axl_test::HostDisplayMgr& host) {
  Passes passes;
  for (;;) {
    const Clock::time_point start = Clock::now();
    if (host.DrainOnce() == 0) break;
    const double seconds = Seconds(Clock::now() - start);
    if (passes.count++ == 0) passes.first = seconds;
    passes.last = seconds;
    passes.worst = std::max(passes.worst, seconds);
  }
  return passes;
}

// Rows placed by a data set: range(0) rows, range(1) the batch (0: all at
// once), range(2) 1 for the axis locator, 0 for the list locator.
void BM_DataSetPlacesRows(benchmark::State& state) {
  Scene& scene = TheScene();
  const int count = static_cast<int>(state.range(0));
  const int batch = static_cast<int>(state.range(1));
  const bool axis = state.range(2) != 0;
  Passes passes;
  double perRow = 0;
  double glyphsPerRow = 0;
  for (auto _ : state) {
    KcGraphObj* graph = nullptr;
    if (axis) {
      graph = axl_test::AxisGraph(scene.canvas, 51, 100, 6, 4);
    } else {
      // Room for every row's one-inch cell.
      auto* matrix = new KcMatrixLocator(scene.canvas);
      const KcDimension side(count <= 10000 ? 100.0 : 320.0);
      matrix->SetPlotAreaDimensions(nullptr, side, side);
      graph = new KcLocatorGraphObj(scene.canvas, matrix);
      matrix->Release();
    }
    auto* query = new KcQueryObj("Rows", "conn", nullptr, "select 1", nullptr, nullptr, nullptr, "", "");
    KcCGMethod* method = axl_test::BarMethod(axis);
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

    const size_t heapBefore = HeapInUse();
    const Clock::time_point start = Clock::now();
    std::unique_ptr<KcRowDLP> rows = ReadRows(count);
    Deliver(dataSet, rows.get(), batch);
    rows.reset();
    passes = DrainTimed(scene.host);
    state.SetIterationTime(Seconds(Clock::now() - start));
    perRow = static_cast<double>(HeapInUse() - heapBefore) / count;
    if (static_cast<int>(dataSet->GetCompletedRows().GetCount()) != count) state.SkipWithError("rows were not placed");
    glyphsPerRow = static_cast<double>(dataSet->GetItemsShown()) / count;

    dataSet->DetachFromGraph();
    dataSet->Release();
    graph->Release();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["worst_pass_ms"] = passes.worst * 1e3;
  state.counters["first_pass_ms"] = passes.first * 1e3;
  state.counters["last_pass_ms"] = passes.last * 1e3;
  state.counters["passes"] = passes.count;
  state.counters["bytes_per_row"] = perRow;
  // Rows whose item the list shows get a glyph; the others stay placed
  // without one.
  state.counters["glyphs_per_row"] = glyphsPerRow;
}

double Column(KcRow* row, int index) {
  const korvane::ValueText* text = row->GetColumnValue(index)->GetStringValue();
  return text != nullptr ? std::atof(text->GetString()) : 0;
}

// The baseline: the same rows, the same bars, the same ten values, through
// the same kind of locator, in a C++ loop.
void BM_CppLoopMakesTheSameBars(benchmark::State& state) {
  Scene& scene = TheScene();
  const int count = static_cast<int>(state.range(0));
  const bool axis = state.range(2) != 0;
  double perRow = 0;
  for (auto _ : state) {
    KcGraphObj* graph = axl_test::AxisGraph(scene.canvas, 51, 100, 6, 4);
    axl_test::TestContext ctx(scene.canvas);
    if (axis) ctx.PushTransform(graph->GetLocator("XY")->GetTransform());
    const size_t heapBefore = HeapInUse();
    const Clock::time_point start = Clock::now();
    std::unique_ptr<KcRowDLP> rows = ReadRows(count);
    auto display = std::make_unique<KcDisplayList>();
    KcFieldVariant value;
    auto set = [&](KcPropertyTarget* target, LONG dispId, double number) {
      value.SetFloat(number);
      target->SetPropertyEx(&ctx, "Bar", dispId, value);
    };
    for (POSITION position = rows->GetHeadPosition(); position != nullptr;) {
      KcRow* row = rows->GetNext(position);
      auto* bar = new KcVertValueBarObj(scene.canvas);
      bar->OnPropertiesBegin(&ctx);
      set(bar, KcDataBarObj::SlotDispId, Column(row, 0));
      set(bar, KcDataBarObj::SlotWidthDispId, 0.6);
      set(bar, KcDataBarObj::RefValueDispId, 0);
      set(bar, KcDataBarObj::BarValueDispId, Column(row, 1));
      KcPropertyTarget* fill = bar->GetPropertyInterface(KcBoxShapeObj::FillStyleDispId);
      set(fill, KcBrushObj::FillTypeDispId, 1);
      set(fill, KcBrushObj::ForegroundColorDispId, Column(row, 2));
      set(fill, KcBrushObj::BackgroundColorDispId, RGB(255, 255, 255));
      KcPropertyTarget* line = bar->GetPropertyInterface(KcBoxShapeObj::LineStyleDispId);
      set(line, KcPenObj::LineColorDispId, RGB(40, 40, 40));
      set(line, KcPenObj::LineWidthDispId, 1);
      value.SetBoolean(true);
      bar->SetPropertyEx(&ctx, "Bar", KcDataBarObj::BarVisibleDispId, value);
      bar->OnPropertiesComplete(&ctx);
      display->AddObj(bar);
      bar->Release();
    }
    rows.reset();
    state.SetIterationTime(Seconds(Clock::now() - start));
    perRow = static_cast<double>(HeapInUse() - heapBefore) / count;
    display.reset();
    if (axis) ctx.PopTransform();
    graph->Release();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["bytes_per_row"] = perRow;
}

// 100,000 pie points from rows in batches of 100.
void BM_ChartDataMakesPoints(benchmark::State& state) {
  Scene& scene = TheScene();
  const int count = static_cast<int>(state.range(0));
  Passes passes;
  for (auto _ : state) {
    std::unique_ptr<axl_test::TestContext> ctx(scene.host.NewContext(scene.canvas));
    KcStmtCreateChart("Pie", 4).Perform(ctx.get());
    KcStmtInitGraph("Pie").Perform(ctx.get());
    auto* query = new KcQueryObj("Rows", "conn", nullptr, "select 1", nullptr, nullptr, nullptr, "", "");
    ctx->AddQuery(query);
    query->Release();
    KcCGMethod* series = axl_test::MethodOf(new KcStmtCreateChartDataSeries("Series"), "Series");
    KcCGMethod* point = axl_test::SliceMethod();
    KcStmtCreateChartDataSet("Data", "Rows", 301, series, point, nullptr).Perform(ctx.get());
    series->Release();
    point->Release();
    auto* data = dynamic_cast<KcChartDataObj*>(ctx->GetGlyph("Data"));
    data->InitContext(ctx.get());
    data->AddRef();
    const Clock::time_point start = Clock::now();
    std::unique_ptr<KcRowDLP> rows = ReadRows(count);
    Deliver(data, rows.get(), 100);
    rows.reset();
    passes = DrainTimed(scene.host);
    state.SetIterationTime(Seconds(Clock::now() - start));
    if (data->GetItemsShown() != count) state.SkipWithError("points were not made");
    data->DetachFromGraph();
    data->Release();
    ctx.reset();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["worst_pass_ms"] = passes.worst * 1e3;
  state.counters["passes"] = passes.count;
}

// The baseline: the chart server's points made directly with the same value,
// label and fill colour.
void BM_ChartServerPointsDirectly(benchmark::State& state) {
  Scene& scene = TheScene();
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    axl_test::TestContext ctx(scene.canvas);
    KcChartElem* chart = KcPlotsrvApp::GetLib().CreateChart(4, "Pie", scene.canvas, nullptr);
    KcDataElem* data = chart->CreateDataElem(301, "Data", scene.canvas, nullptr);
    KcSeriesElem* series = data->CreateSeriesElem("Series", scene.canvas, nullptr);
    const Clock::time_point start = Clock::now();
    std::unique_ptr<KcRowDLP> rows = ReadRows(count);
    KcFieldVariant value;
    for (POSITION position = rows->GetHeadPosition(); position != nullptr;) {
      KcRow* row = rows->GetNext(position);
      KcPointElem* slice = series->CreatePointElem("Slice", scene.canvas, nullptr);
      slice->OnPropertiesBegin(&ctx);
      value.SetFloat(Column(row, 1));
      slice->SetPropertyEx(&ctx, "Slice", 1, value);
      value.SetString(*row->GetColumnValue(3)->GetStringValue());
      slice->SetPropertyEx(&ctx, "Slice", 2, value);
      KcPropertyTarget* fill = slice->GetPropertyInterface(6);
      value.SetFloat(1);
      fill->SetPropertyEx(&ctx, "Slice", KcBrushObj::FillTypeDispId, value);
      value.SetFloat(Column(row, 2));
      fill->SetPropertyEx(&ctx, "Slice", KcBrushObj::ForegroundColorDispId, value);
      value.SetFloat(RGB(40, 40, 40));
      slice->GetPropertyInterface(7)->SetPropertyEx(&ctx, "Slice", KcPenObj::LineColorDispId, value);
      slice->OnPropertiesComplete(&ctx);
      slice->Release();
    }
    rows.reset();
    state.SetIterationTime(Seconds(Clock::now() - start));
    series->Release();
    data->Release();
    chart->Release();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void RowCases(benchmark::internal::Benchmark* b) {
  for (const int axis : {1, 0})
    for (const int batch : {0, 100})
      for (const int rows : {10000, 100000}) b->Args({rows, batch, axis});
}

void BaselineCases(benchmark::internal::Benchmark* b) {
  for (const int axis : {1, 0})
    for (const int rows : {10000, 100000}) b->Args({rows, 0, axis});
}

}  // namespace

BENCHMARK(BM_DataSetPlacesRows)->Apply(RowCases)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CppLoopMakesTheSameBars)
    ->Apply(BaselineCases)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartDataMakesPoints)->Arg(100000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartServerPointsDirectly)->Arg(100000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
