// The 3D kit: a column chart of 1,000 bars (20 rows of 50 categories)
// drawn by the kit's chart control, beside the chart server's own 3-D
// column chart of the same values; a surface of 10,000 points (100 x 100)
// and radar and polar charts of 50 categories by 20 rows, beside the chart
// server's column chart of about as many faces as the surface (33 rows of
// 50, 1,650 columns); and a query's rows turned into the charts' two-axis
// cellset, 10,000 and 100,000 rows over 10, 100 and 1,000 keys, beside a
// plain loop that reads the same row texts. A pie of 1,000 slices and a
// stacked column chart of 50 categories by 20 layers beside the chart
// server's 3-D pie of 1,000 slices and its column chart of 1,000 columns;
// the pie chart object's SetValue of 10,000 rows with the drawing held,
// beside the copy of the rows' texts it makes under the row lock (how long
// the lock is held). The repaint of a pie chart object of 1,000 and
// 10,000 slices and of a column chart object of 1,000 and 10,000
// categories, each filled from a query with its default look, beside the
// chart server's own 3-D pie of 1,000 slices: how the repaint grows with
// the slices and categories (the 10,000 case within ten times the 1,000
// one). Their instructions are counted under callgrind
// (bench/count_instructions.sh ... --benchmark_filter=Repaint).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "axl/charts3d/chart_data.h"
#include "axl/charts3d/column3d_obj.h"
#include "axl/charts3d/pie_chart.h"
#include "axl/tests/test_context.h"
#include "axl/world/data_bind_obj.h"
#include "bench/chart_rows.h"
#include "bench/bench_surface.h"
#include "bench/instruction_count.h"
#include "datapak/cellset.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "kit3d/kit3d.h"
#include "kit3d/kit3d_interfaces.h"
#include "platform/ole/com.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/ole/control.h"
#include "plotsrv/demo/chart_scenes.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRows = 20;
constexpr int kCategories = 50;

double ValueAt(int row, int category) { return 5 + (row * 7 + category * 13) % 40; }

korvane::ole::ComPtr<IDualChart> NewChart() {
  CoInitialize(nullptr);
  RegisterKit3DClasses();
  korvane::ole::ComPtr<IDualChart> chart;
  CoCreateInstance(CLSID_N3dChart, nullptr, CLSCTX_INPROC_SERVER, IID_IDualChart, reinterpret_cast<void**>(&chart));
  return chart;
}

// Draws the chart into a memory picture at every turn.
void DrawChart(benchmark::State& state, IDualChart* chart) {
  korvane::ole::ComPtr<IViewObject2> view;
  chart->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view));
  BenchSurface surface(kWidth, kHeight);
  const RECT bounds{0, 0, kWidth, kHeight};
  for (auto _ : state) view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, surface.dc.GetSafeHdc(), &bounds, nullptr);
  state.counters["charts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Kit3DColumns(benchmark::State& state) {
  korvane::ole::ComPtr<IDualChart> chart = NewChart();
  auto categories = chart->GetCategoryLabels();
  for (int x = 0; x < kCategories; ++x) categories->Add("C" + std::to_string(x), -1);
  auto series = chart->GetSeriesLabels();
  for (int z = 0; z < kRows; ++z) series->Add("R" + std::to_string(z), -1);
  chart->GetSeriesCollection()->Add(0);
  for (int z = 0; z < kRows; ++z)
    for (int x = 0; x < kCategories; ++x) chart->GetDataPoint(x, 0, z)->PutValue(ValueAt(z, x));
  DrawChart(state, chart.Get());
}

// A series of the type over range(0) categories by range(1) value labels,
// as the surface, radar and polar charts fill one; a surface with its four
// levels coloured, cells filled and outlined.
void BM_Kit3DSeries(benchmark::State& state, LONG type) {
  const int categories = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  korvane::ole::ComPtr<IDualChart> chart = NewChart();
  for (int x = 0; x < categories; ++x) chart->GetCategoryLabels()->Add("C" + std::to_string(x), -1);
  for (int y = 0; y < rows; ++y) chart->GetValueLabels()->Add("V" + std::to_string(y), -1);
  chart->GetSeriesLabels()->Add("", 0);
  korvane::ole::ComPtr<IDispatch> added = chart->GetSeriesCollection()->Add(type);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < categories; ++x) {
      auto point = chart->GetDataPoint(x, y, 0);
      point->PutValue(ValueAt(y, x) / 4);
      point->PutSecondValue(x * 360.0 / categories);
    }
  korvane::ole::ComPtr<IDualSurfaceSeries> surface;
  if (surface.QueryFrom(added.Get(), IID_IDualSurfaceSeries) == S_OK) {
    const LONG colours[] = {255, 65535, 65280, 16711680};
    const double levels[] = {0, 3, 6, 10};
    for (int n = 0; n < 4; ++n) surface->AddColorLevel(levels[n], colours[n]);
    surface->PutSettingF(VARIANT_TRUE);
    surface->PutSettingB(VARIANT_TRUE);
  }
  DrawChart(state, chart.Get());
}

void BM_PlotsrvColumns(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::vector<std::vector<double>> values(static_cast<size_t>(rows));
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < kCategories; ++x) values[static_cast<size_t>(z)].push_back(ValueAt(z, x));
  BenchSurface surface(kWidth, kHeight);
  for (auto _ : state) {
    KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
    plotsrv_scenes::DrawColumnChart(values, canvas, surface.dc);
    canvas->Release();
  }
  state.counters["charts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A pie of range(0) slices.
void BM_Kit3DPie(benchmark::State& state) {
  const int slices = static_cast<int>(state.range(0));
  korvane::ole::ComPtr<IDualChart> chart = NewChart();
  chart->GetValueLabels()->Add("", -1);
  chart->GetSeriesCollection()->Add(11);
  for (int x = 0; x < slices; ++x) {
    chart->GetCategoryLabels()->Add("", -1);
    chart->GetDataPoint(x, 0, 0)->PutValue(ValueAt(0, x));
  }
  DrawChart(state, chart.Get());
}

void BM_PlotsrvPie(benchmark::State& state) {
  std::vector<double> values;
  for (int x = 0; x < state.range(0); ++x) values.push_back(ValueAt(0, x));
  BenchSurface surface(kWidth, kHeight);
  for (auto _ : state) {
    KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
    plotsrv_scenes::DrawPieChart(values, canvas, surface.dc);
    canvas->Release();
  }
  state.counters["charts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// 50 stacks of 20 layers.
void BM_Kit3DStackedColumns(benchmark::State& state) {
  korvane::ole::ComPtr<IDualChart> chart = NewChart();
  for (int x = 0; x < kCategories; ++x) chart->GetCategoryLabels()->Add("C" + std::to_string(x), -1);
  for (int z = 0; z < kRows; ++z) chart->GetSeriesLabels()->Add("L" + std::to_string(z), -1);
  chart->GetValueLabels()->Add("", 0);
  chart->GetSeriesCollection()->Add(1);
  for (int z = 0; z < kRows; ++z)
    for (int x = 0; x < kCategories; ++x) chart->GetDataPoint(x, 0, z)->PutValue(ValueAt(z, x));
  DrawChart(state, chart.Get());
}

// Makes each control's window at once.
class PieWindows : public axl_test::NullDisplayMgr {
 public:
  bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
};

// A binding of the rows as the context's most recent glyph.
KcDataBindObj* BindRows(axl_test::TestContext& ctx, const std::unique_ptr<KcRowDLP>& rows) {
  auto* binding = new KcDataBindObj("Rows");
  binding->EnableRowProcessing(true);
  binding->OnDataReceived(rows.get(), false, true);
  ctx.PutGlyph("Rows", binding);
  return binding;
}

// The pie chart object's SetValue of range(0) rows, its window made; the
// control does not paint while the loop does not turn.
void BM_PieSetValue(benchmark::State& state) {
  CoInitialize(nullptr);
  AfxEnableControlContainer();
  gpk_test::CanvasHostWindow window(400, 300);
  auto* canvas = new KcStdCanvas(window.wnd(), 0);
  window.Show(canvas);
  canvas->Release();
  const KcWRange horizontal(0, 400), vertical(-300, 0);
  canvas->reset(&horizontal, &vertical);
  PieWindows display;
  axl_test::TestContext ctx(canvas);
  ctx.SetDisplayMgr(&display);
  KcDataBindObj* binding = BindRows(ctx, chart_bench::MakeRows(static_cast<int>(state.range(0)), 100));
  auto* pie = new KcPie3DObj("Pie", canvas);
  pie->SetLocation(KcWPoint(2.1, -1.6));
  pie->SetWidth(3.6);
  pie->SetHeight(2.6);
  pie->SetWedgeValue(nullptr, KcSFString("v"));
  pie->SetWedgeLabel(nullptr, KcSFString("r"));
  pie->OnPropertiesComplete(nullptr);
  if (!pie->InitContext(&ctx)) state.SkipWithError("no window");
  for (auto _ : state)
    if (!pie->SetValue(&ctx, KcSFString("field"))) state.SkipWithError("not filled");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  pie->DestroyControlSite();
  pie->Release();
  binding->Release();
}

// What SetValue does under the binding's row lock: the two texts of every
// row copied.
void BM_PieRowLockHeld(benchmark::State& state) {
  axl_test::TestContext ctx;
  KcDataBindObj* binding = BindRows(ctx, chart_bench::MakeRows(static_cast<int>(state.range(0)), 100));
  for (auto _ : state) benchmark::DoNotOptimize(korvane::charts3d::TakeSliceTexts(binding, "v", "r").size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
  binding->Release();
}

// A query of range(0) rows ("S", "C<n>", a value) bound as the context's
// most recent glyph, a chart object of the type filled from it with its
// default look, and its control drawn into a 640 x 480 picture at every
// turn.
void BM_ChartRepaint(benchmark::State& state, const char* kind) {
  const int count = static_cast<int>(state.range(0));
  const bool pie = std::string(kind) == "Pie";
  CoInitialize(nullptr);
  AfxEnableControlContainer();
  gpk_test::CanvasHostWindow window(640, 480);
  auto* canvas = new KcStdCanvas(window.wnd(), 0);
  window.Show(canvas);
  canvas->Release();
  const KcWRange horizontal(0, 640), vertical(-480, 0);
  canvas->reset(&horizontal, &vertical);
  PieWindows display;
  axl_test::TestContext ctx(canvas);
  ctx.SetDisplayMgr(&display);
  KcDataBindObj* binding = BindRows(ctx, chart_bench::MakeRows(count, [](int n) {
                                      return std::array<std::string, 3>{"S", "C" + std::to_string(n),
                                                                        std::to_string(1 + n % 37)};
                                    }));
  KcChart3DObj* chart = nullptr;
  KcPie3DObj* pieChart = nullptr;
  if (pie) {
    pieChart = new KcPie3DObj("Chart", canvas);
    pieChart->SetWedgeValue(nullptr, KcSFString("v"));
    pieChart->SetWedgeLabel(nullptr, KcSFString("c"));
    chart = pieChart;
  } else {
    chart = new KcColumn3DObj("Chart", canvas);
    chart->SetRowField(nullptr, KcSFString("r"));
    chart->SetColumnField(nullptr, KcSFString("c"));
    chart->SetValueField(nullptr, KcSFString("v"));
  }
  chart->SetLocation(KcWPoint(3.3, -2.5));
  chart->SetWidth(6.4);
  chart->SetHeight(4.8);
  chart->OnPropertiesComplete(nullptr);
  // (The pie fills through its own SetValue.)
  const bool filled = chart->InitContext(&ctx) && (pieChart != nullptr ? pieChart->SetValue(&ctx, KcSFString("field"))
                                                                       : chart->SetValue(&ctx, KcSFString("field")));
  if (!filled) state.SkipWithError("not filled");
  korvane::ole::ComPtr<IDualChart> control = chart->GetChartControl();
  if (!control || control->GetCategoryLabels()->GetCount() != count) state.SkipWithError("not one category a row");
  korvane::ole::ComPtr<IViewObject2> view;
  if (control) control->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view));
  BenchSurface surface(kWidth, kHeight);
  const RECT bounds{0, 0, kWidth, kHeight};
  InstructionCount instructions(std::string(kind) + "Repaint/" + std::to_string(count));
  for (auto _ : state) {
    InstructionCount::Region region(instructions);
    if (view) view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, surface.dc.GetSafeHdc(), &bounds, nullptr);
  }
  state.counters["charts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  chart->DestroyControlSite();
  chart->Release();
  binding->Release();
}

void BM_ConvertRowsetToCellset(benchmark::State& state) { chart_bench::ConvertRows(state); }

// The baseline: the same three texts read from every row.
void BM_ReadRowTexts(benchmark::State& state) {
  const auto rows = chart_bench::MakeRows(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    size_t length = 0;
    KcRowDLPiter next(rows.get());
    while (const KcRow* row = next()) {
      CString text;
      for (int i = 0; i < 3; ++i) {
        row->GetColumnValue(i, text);
        length += static_cast<size_t>(text.GetLength());
      }
    }
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_Kit3DColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotsrvColumns)->Arg(kRows)->Arg(33)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kit3DSeries, surface, 6)->Args({100, 100})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kit3DSeries, radar, 12)->Args({50, 20})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kit3DSeries, polar, 13)->Args({50, 20})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kit3DPie)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotsrvPie)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartRepaint, pie, "Pie")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartRepaint, column, "Column")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kit3DStackedColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PieSetValue)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PieRowLockHeld)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertRowsetToCellset)->Apply(chart_bench::RowArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRowTexts)->Apply(chart_bench::RowArgs)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
