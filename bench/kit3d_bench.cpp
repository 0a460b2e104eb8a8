// The 3D kit: a column chart of 1,000 bars (20 rows of 50 categories)
// drawn by the kit's chart control, beside the chart server's own 3-D
// column chart of the same values; a surface of 10,000 points (100 x 100)
// and radar and polar charts of 50 categories by 20 rows, beside the chart
// server's column chart of about as many faces as the surface (33 rows of
// 50, 1,650 columns); and a query's rows turned into the charts' two-axis
// cellset, 10,000 and 100,000 rows over 10, 100 and 1,000 keys, beside a
// plain loop that reads the same row texts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "axl/charts3d/chart_data.h"
#include "bench/chart_rows.h"
#include "bench/bench_surface.h"
#include "datapak/cellset.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "gpk/canvas/graphic_canvas.h"
#include "kit3d/kit3d.h"
#include "kit3d/kit3d_interfaces.h"
#include "platform/ole/com.h"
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
BENCHMARK(BM_ConvertRowsetToCellset)->Apply(chart_bench::RowArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRowTexts)->Apply(chart_bench::RowArgs)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
