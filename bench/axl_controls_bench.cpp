// Control objects following the camera: 1,000 controls with live host
// windows on a canvas window, 100 camera changes (each one told to every
// control, which lays out and positions its window), beside the same 1,000
// callbacks per change made on objects that do nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "axl/tests/test_context.h"
#include "axl/tests/test_controls.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/tests/std_canvas_test_host.h"

namespace {

constexpr int kControls = 1000;
constexpr int kChanges = 100;

class MakingDisplayMgr : public axl_test::NullDisplayMgr {
 public:
  bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
};

void CameraChanges(benchmark::State& state) {
  gpk_test::CanvasHostWindow window(800, 600);
  auto* canvas = new KcStdCanvas(window.wnd(), 0);
  window.Show(canvas);
  canvas->Release();
  const KcWRange horizontal(0, 800), vertical(-600, 0);
  canvas->reset(&horizontal, &vertical);
  MakingDisplayMgr display;
  axl_test::TestContext ctx(canvas);
  ctx.SetDisplayMgr(&display);
  std::vector<axl_test::TestControl*> controls;
  for (int i = 0; i < kControls; ++i) {
    auto* control = new axl_test::TestControl("Control", canvas);
    const double x = (i % 40) * 20, y = -(i / 40) * 20;
    control->PlaceAt(KcWBox(x, y - 15, x + 15, y));
    if (!control->InitContext(&ctx)) state.SkipWithError("no window");
    controls.push_back(control);
  }
  for (auto _ : state) {
    for (int change = 0; change < kChanges; ++change) {
      const double zoom = change % 2 == 0 ? 1.25 : 1.0;
      canvas->set_transforms(zoom, zoom);
      for (axl_test::TestControl* control : controls) control->OnCameraChange(nullptr);
    }
  }
  for (axl_test::TestControl* control : controls) {
    control->DestroyControlSite();
    control->Release();
  }
}
BENCHMARK(CameraChanges)->Unit(benchmark::kMillisecond);

// The baseline: the same number of virtual callbacks on objects that do
// nothing.
class Listener {
 public:
  virtual ~Listener() = default;
  virtual void OnCameraChange(void* state) { benchmark::DoNotOptimize(state); }
};

void PlainCallbacks(benchmark::State& state) {
  std::vector<Listener*> listeners;
  for (int i = 0; i < kControls; ++i) listeners.push_back(new Listener);
  for (auto _ : state) {
    for (int change = 0; change < kChanges; ++change)
      for (Listener* listener : listeners) listener->OnCameraChange(&change);
  }
  for (Listener* listener : listeners) delete listener;
}
BENCHMARK(PlainCallbacks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
