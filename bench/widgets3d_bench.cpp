// The 3D legend's fill: a legend object's SetValue of 1,000 rows (1,000
// positions: captions, colours drawn, the look), with no drawing (the
// control only marks its window for repainting and the benchmark never lets
// it paint), beside 1,000 plain puts of the same captions straight into the
// kit's legend control (DataAt(row, column).Text), the least a fill does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "axl/charts3d/legend3d_obj.h"
#include "axl/tests/test_context.h"
#include "axl/world/data_bind_obj.h"
#include "bench/chart_rows.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "kit3d/legend_control.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/ole/com.h"

namespace {

constexpr int kPositions = 1000;

class MakingDisplayMgr : public axl_test::NullDisplayMgr {
 public:
  bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
};

// A legend with its control and a binding of the rows, whose column "r"
// holds 1,000 different keys, as the context's most recent glyph.
class LegendScene {
 public:
  LegendScene() {
    CoInitialize(nullptr);
    AfxEnableControlContainer();
    m_canvas = new KcStdCanvas(m_window.wnd(), 0);
    m_window.Show(m_canvas);
    m_canvas->Release();
    const KcWRange horizontal(0, 640), vertical(-480, 0);
    m_canvas->reset(&horizontal, &vertical);
    m_ctx.SetDisplayMgr(&m_display);
    legend = new KcLegend3DObj("Legend", m_canvas);
    legend->SetLocation(KcWPoint(3, -2.5));
    legend->SetWidth(5);
    legend->SetHeight(4);
    legend->SetValueField(KcSFString("r"));
    legend->OnPropertiesComplete(nullptr);
    legend->InitContext(&m_ctx);
    binding = new KcDataBindObj("Data");
    binding->EnableRowProcessing(true);
    const auto made = chart_bench::MakeRows(kPositions, kPositions);
    binding->OnDataReceived(made.get(), false, true);
    m_ctx.PutGlyph("Data", binding);
  }
  LegendScene(const LegendScene&) = delete;
  LegendScene& operator=(const LegendScene&) = delete;
  ~LegendScene() {
    legend->DestroyControlSite();
    legend->Release();
    binding->Release();
    CoUninitialize();
  }

  KcLegend3DObj* legend = nullptr;
  KcDataBindObj* binding = nullptr;
  axl_test::TestContext m_ctx{nullptr};

 private:
  gpk_test::CanvasHostWindow m_window{640, 480};
  KcStdCanvas* m_canvas = nullptr;
  MakingDisplayMgr m_display;
};

void BM_LegendFill(benchmark::State& state) {
  LegendScene scene;
  if (!scene.legend->GetLegendControl()) state.SkipWithError("no control");
  for (auto _ : state)
    if (!scene.legend->SetValue(&scene.m_ctx, KcSFString("field"))) state.SkipWithError("the fill failed");
  state.SetItemsProcessed(state.iterations() * kPositions);
}

void BM_PlainPuts(benchmark::State& state) {
  CoInitialize(nullptr);
  {
    korvane::ole::ComPtr<IDualLegend> legend;
    korvane::kit3d::CreateLegendControl(IID_IDualLegend, reinterpret_cast<void**>(&legend));
    legend->PutRowCount(kPositions / 2);
    legend->PutColCount(2);
    std::vector<std::string> captions;
    for (int i = 0; i < kPositions; ++i) captions.push_back("K" + std::to_string(i));
    for (auto _ : state)
      for (int i = 0; i < kPositions; ++i) legend->GetDataAt(i / 2, i % 2)->PutText(captions[static_cast<size_t>(i)]);
    state.SetItemsProcessed(state.iterations() * kPositions);
  }
  CoUninitialize();
}

}  // namespace

BENCHMARK(BM_LegendFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPuts)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
