// The row charts over 10,000 rows: the bubble and stock charts' SetValue
// (drawing off: the control only marks its window for repainting, and the
// benchmark never lets the window paint) beside the column chart's SetValue
// of as many rows; the filled charts drawn by the kit beside the chart
// server's 3-D column chart of as many faces (10,000 columns, 200 rows of
// 50); and the part of a fill that holds the binding's row lock (the rows'
// texts copied out) timed alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "axl/charts3d/bubble_chart.h"
#include "axl/charts3d/row_charts.h"
#include "axl/charts3d/stock_chart.h"
#include "axl/controls/control_factory.h"
#include "axl/tests/test_context.h"
#include "axl/world/data_bind_obj.h"
#include "bench/bench_surface.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/ole/com.h"
#include "platform/ole/control.h"
#include "plotsrv/demo/chart_scenes.h"

namespace {

constexpr int kRows = 10000;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

class MakingDisplayMgr : public axl_test::NullDisplayMgr {
 public:
  bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
};

// Rows of every column the row charts read: x, y, s (bubble), o, h, l, c,
// v, d (stock, a date a day), and the column chart's r, k, n.
std::unique_ptr<KcRowDLP> MakeRows(int count) {
  static const char* const kNames[] = {"x", "y", "s", "o", "h", "l", "c", "v", "d", "r", "k", "n"};
  auto rows = std::make_unique<KcRowDLP>();
  auto* layout = new KcRowInfo;
  layout->SetColumnCount(12);
  for (int i = 0; i < 12; ++i) layout->GetColumnInfo(i)->SetColumnName(kNames[i]);
  for (int n = 0; n < count; ++n) {
    auto* row = new KcRow;
    row->SetRowInfo(layout);
    const int day = 1 + n % 28, month = 1 + (n / 28) % 12, year = 2000 + n / 336;
    const std::string texts[] = {std::to_string(n % 101),
                                 std::to_string(n % 53 * 0.5),
                                 std::to_string(1 + n % 17),
                                 std::to_string(10 + n % 7),
                                 std::to_string(14 + n % 5),
                                 std::to_string(6 + n % 3),
                                 std::to_string(11 + n % 6),
                                 std::to_string(100 + n % 900),
                                 std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year),
                                 "K" + std::to_string(n % 100),
                                 "K" + std::to_string(n / 100 % 100),
                                 std::to_string(n % 97 * 0.25)};
    for (int i = 0; i < 12; ++i) row->GetColumnValue(i)->SetStringValue(texts[i].c_str());
    rows->AddTail(row);
    row->Release();
  }
  layout->Release();
  return rows;
}

// A chart of the type with its control, its columns named, and a binding
// of the rows as the context's most recent glyph.
class RowScene {
 public:
  explicit RowScene(KeControlType type) {
    CoInitialize(nullptr);
    AfxEnableControlContainer();
    m_canvas = new KcStdCanvas(m_window.wnd(), 0);
    m_window.Show(m_canvas);
    m_canvas->Release();
    const KcWRange horizontal(0, kWidth), vertical(-kHeight, 0);
    m_canvas->reset(&horizontal, &vertical);
    m_ctx.SetDisplayMgr(&m_display);
    KcBuiltInCtrlFactory factory(type);
    chart = static_cast<KcChart3DObj*>(factory.CreateControl("Chart", m_canvas));
    chart->SetLocation(KcWPoint(3, -2.5));
    chart->SetWidth(5);
    chart->SetHeight(4);
    chart->SetRowField(nullptr, KcSFString("r"));
    chart->SetColumnField(nullptr, KcSFString("k"));
    chart->SetValueField(nullptr, KcSFString("n"));
    if (auto* bubble = dynamic_cast<KcBubble3DObj*>(chart)) {
      bubble->SetXValue(nullptr, KcSFString("x"));
      bubble->SetYValue(nullptr, KcSFString("y"));
      bubble->SetSizeValue(nullptr, KcSFString("s"));
    }
    if (auto* stock = dynamic_cast<KcStock3DObj*>(chart)) {
      const char* columns[] = {"o", "h", "l", "c", "v", "d"};
      stock->SetOpen(nullptr, KcSFString(columns[0]));
      stock->SetHi(nullptr, KcSFString(columns[1]));
      stock->SetLow(nullptr, KcSFString(columns[2]));
      stock->SetClose(nullptr, KcSFString(columns[3]));
      stock->SetVolume(nullptr, KcSFString(columns[4]));
      stock->SetDatetime(nullptr, KcSFString(columns[5]));
    }
    chart->OnPropertiesComplete(nullptr);
    chart->InitContext(&m_ctx);
    binding = new KcDataBindObj("Data");
    binding->EnableRowProcessing(true);
    const auto made = MakeRows(kRows);
    binding->OnDataReceived(made.get(), false, true);
    m_ctx.PutGlyph("Data", binding);
  }
  RowScene(const RowScene&) = delete;
  RowScene& operator=(const RowScene&) = delete;
  ~RowScene() {
    chart->DestroyControlSite();
    chart->Release();
    binding->Release();
    CoUninitialize();
  }
  bool Fill() { return chart->SetValue(&m_ctx, KcSFString("field")); }
  KcPropertyContext* Context() { return &m_ctx; }

  KcChart3DObj* chart = nullptr;
  KcDataBindObj* binding = nullptr;

 private:
  gpk_test::CanvasHostWindow m_window{kWidth, kHeight};
  KcStdCanvas* m_canvas = nullptr;
  MakingDisplayMgr m_display;
  axl_test::TestContext m_ctx{nullptr};
};

// SetValue of the type over 10,000 rows: bubble, stock, and the column
// chart (100 x 100 cells) as the baseline.
void BM_RowChartSetValue(benchmark::State& state) {
  RowScene scene(static_cast<KeControlType>(state.range(0)));
  if (!scene.chart->GetChartControl()) state.SkipWithError("no control");
  for (auto _ : state)
    if (!scene.Fill()) state.SkipWithError("the fill failed");
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The filled chart drawn into a memory picture at every turn.
void BM_RowChartDraw(benchmark::State& state) {
  RowScene scene(static_cast<KeControlType>(state.range(0)));
  scene.Fill();
  korvane::ole::ComPtr<IDualChart> chart = scene.chart->GetChartControl();
  korvane::ole::ComPtr<IViewObject2> view;
  if (!chart || FAILED(chart->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view)))) {
    state.SkipWithError("no control");
    return;
  }
  BenchSurface surface(kWidth, kHeight);
  const RECT bounds{0, 0, kWidth, kHeight};
  for (auto _ : state) view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, surface.dc.GetSafeHdc(), &bounds, nullptr);
  state.counters["charts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The baseline of the drawing: the chart server's column chart of 10,000
// columns.
void BM_PlotsrvColumns10000(benchmark::State& state) {
  std::vector<std::vector<double>> values(200);
  for (int z = 0; z < 200; ++z)
    for (int x = 0; x < 50; ++x) values[static_cast<size_t>(z)].push_back(5 + (z * 7 + x * 13) % 40);
  BenchSurface surface(kWidth, kHeight);
  for (auto _ : state) {
    KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
    plotsrv_scenes::DrawColumnChart(values, canvas, surface.dc);
    canvas->Release();
  }
  state.counters["charts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// What a stock fill does under the binding's row lock: the six columns'
// texts of every row copied out.
void BM_RowLockHeld(benchmark::State& state) {
  RowScene scene(Stock3DObj);
  const std::vector<CString> columns = {"o", "h", "l", "c", "v", "d"};
  for (auto _ : state) {
    korvane::charts3d::RowTexts rows;
    korvane::charts3d::CopyRowTexts(scene.Context(), columns, &rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_RowChartSetValue)->Arg(Bubble3DObj)->Arg(Stock3DObj)->Arg(Column3DObj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowChartDraw)->Arg(Bubble3DObj)->Arg(Stock3DObj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotsrvColumns10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowLockHeld)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
