// The 3D kit: a column chart of 1,000 bars (20 rows of 50 categories)
// drawn by the kit's chart control, beside the chart server's own 3-D
// column chart of the same values; and a query's rows turned into the
// charts' two-axis cellset, 10,000 and 100,000 rows over 10, 100 and 1,000
// keys, beside a plain loop that reads the same row texts.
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

void BM_Kit3DColumns(benchmark::State& state) {
  CoInitialize(nullptr);
  RegisterKit3DClasses();
  korvane::ole::ComPtr<IDualChart> chart;
  CoCreateInstance(CLSID_N3dChart, nullptr, CLSCTX_INPROC_SERVER, IID_IDualChart, reinterpret_cast<void**>(&chart));
  auto categories = chart->GetCategoryLabels();
  for (int x = 0; x < kCategories; ++x) categories->Add("C" + std::to_string(x), -1);
  auto series = chart->GetSeriesLabels();
  for (int z = 0; z < kRows; ++z) series->Add("R" + std::to_string(z), -1);
  chart->GetSeriesCollection()->Add(0);
  for (int z = 0; z < kRows; ++z)
    for (int x = 0; x < kCategories; ++x) chart->GetDataPoint(x, 0, z)->PutValue(ValueAt(z, x));
  korvane::ole::ComPtr<IViewObject2> view;
  chart->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view));
  BenchSurface surface(kWidth, kHeight);
  const RECT bounds{0, 0, kWidth, kHeight};
  for (auto _ : state) view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, surface.dc.GetSafeHdc(), &bounds, nullptr);
  state.counters["charts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PlotsrvColumns(benchmark::State& state) {
  std::vector<std::vector<double>> values(kRows);
  for (int z = 0; z < kRows; ++z)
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
BENCHMARK(BM_PlotsrvColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertRowsetToCellset)->Apply(chart_bench::RowArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRowTexts)->Apply(chart_bench::RowArgs)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
