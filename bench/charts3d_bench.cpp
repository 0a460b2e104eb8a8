// The 3D chart objects' road of data: a column chart's SetValue taking a
// binding's 10,000 and 100,000 rows over 10, 100 and 1,000 keys into the
// kit's control, with no drawing (the control only marks its window for
// repainting, and the benchmark never lets the window paint),
// beside ConvertRowsetToCellset alone on the same rows (the part of
// SetValue that runs under the binding's lock, which the third benchmark
// times as another thread sees it: how long a delivery waits for the lock);
// and a surface chart's SetValue of 10,000 rows making a 100 x 100 grid,
// drawing off as above, beside the column chart's of the same rows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "axl/charts3d/chart_data.h"
#include "bench/chart_rows.h"
#include "axl/charts3d/column3d_obj.h"
#include "axl/controls/control_factory.h"
#include "axl/tests/test_context.h"
#include "axl/world/data_bind_obj.h"
#include "datapak/cellset.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/ole/com.h"

namespace {

class MakingDisplayMgr : public axl_test::NullDisplayMgr {
 public:
  bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
};


// A chart of the type (a column chart unless told) with its control, and a
// binding holding the rows as the context's most recent glyph.
class ChartScene {
 public:
  ChartScene(int rows, int keys, KeControlType type = Column3DObj) {
    CoInitialize(nullptr);
    AfxEnableControlContainer();
    m_canvas = new KcStdCanvas(m_window.wnd(), 0);
    m_window.Show(m_canvas);
    m_canvas->Release();
    const KcWRange horizontal(0, 640), vertical(-480, 0);
    m_canvas->reset(&horizontal, &vertical);
    m_ctx.SetDisplayMgr(&m_display);
    KcBuiltInCtrlFactory factory(type);
    chart = static_cast<KcChart3DObj*>(factory.CreateControl("Chart", m_canvas));
    chart->SetLocation(KcWPoint(3, -2.5));
    chart->SetWidth(5);
    chart->SetHeight(4);
    chart->SetRowField(nullptr, KcSFString("r"));
    chart->SetColumnField(nullptr, KcSFString("c"));
    chart->SetValueField(nullptr, KcSFString("v"));
    chart->OnPropertiesComplete(nullptr);
    chart->InitContext(&m_ctx);
    binding = new KcDataBindObj("Data");
    binding->EnableRowProcessing(true);
    const auto made = chart_bench::MakeRows(rows, keys);
    binding->OnDataReceived(made.get(), false, true);
    m_ctx.PutGlyph("Data", binding);
  }
  ChartScene(const ChartScene&) = delete;
  ChartScene& operator=(const ChartScene&) = delete;
  ~ChartScene() {
    chart->DestroyControlSite();
    chart->Release();
    binding->Release();
    CoUninitialize();
  }
  bool Fill() { return chart->SetValue(&m_ctx, KcSFString("field")); }

  KcChart3DObj* chart = nullptr;
  KcDataBindObj* binding = nullptr;

 private:
  gpk_test::CanvasHostWindow m_window{640, 480};
  KcStdCanvas* m_canvas = nullptr;
  MakingDisplayMgr m_display;
  axl_test::TestContext m_ctx{nullptr};
};

void BM_SetValue(benchmark::State& state) {
  ChartScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!scene.chart->GetChartControl()) state.SkipWithError("no control");
  for (auto _ : state)
    if (!scene.Fill()) state.SkipWithError("the fill failed");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A 100 x 100 surface (10,000 rows over 100 keys a side), and its
// baseline, the column chart of the same rows.
void BM_SurfaceSetValue(benchmark::State& state) {
  ChartScene scene(10000, 100, static_cast<KeControlType>(state.range(0)));
  if (!scene.chart->GetChartControl()) state.SkipWithError("no control");
  for (auto _ : state)
    if (!scene.Fill()) state.SkipWithError("the fill failed");
  state.SetItemsProcessed(state.iterations() * 10000);
}

// The baseline: the rows' conversion alone.
void BM_ConvertRowsAlone(benchmark::State& state) { chart_bench::ConvertRows(state); }

// How long a delivering thread waits for the binding's rows while a fill
// runs: a thread takes and drops the lock in a loop during each SetValue,
// and the longest single wait is reported.
void BM_BindingLockWait(benchmark::State& state) {
  ChartScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  double longest = 0;
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::atomic<long long> worst{0};
    std::thread delivery([&] {
      while (!done.load()) {
        const auto start = std::chrono::steady_clock::now();
        scene.binding->LockRows();
        scene.binding->UnlockRows();
        const long long waited =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        if (waited > worst.load()) worst.store(waited);
        std::this_thread::yield();
      }
    });
    scene.Fill();
    done.store(true);
    delivery.join();
    longest = std::max(longest, static_cast<double>(worst.load()) / 1000.0);
  }
  state.counters["longest wait ms"] = longest;
}

}  // namespace

BENCHMARK(BM_SetValue)->Apply(chart_bench::RowArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceSetValue)->Arg(Surface3DObj)->Arg(Column3DObj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertRowsAlone)->Apply(chart_bench::RowArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BindingLockWait)->Args({100000, 100})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
