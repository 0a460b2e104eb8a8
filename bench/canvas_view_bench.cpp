// The canvas view's redraw beside the canvas's own drawing: RefreshCanvas of
// a 1920 x 1080 view over 10,000 boxes (background, scene and the copy of
// the off-screen picture to the window) beside the canvas's Draw of the same
// scene into a memory context of the view's size. And the zoom operations:
// round trips of SetZoom, ZoomAtPoint and RestoreZoom per second.
#include <benchmark/benchmark.h>

#include "bench/bench_surface.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/graphic_obj.h"
#include "platform/afx/wnd.h"
#include "winext/views/canvas_view.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kObjects = 10000;

class BenchBox : public KcGraphicObj {
 public:
  BenchBox(KcGraphicCanvas* canvas, const KcWBox& box, COLORREF fill) : KcGraphicObj(canvas) {
    ChangeWorldBox() = box;
    m_corner = box.center();
    SetFillForegroundColor(fill);
  }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  void PerformDraw(KcDrawContext* context) override {
    KcSBox screen;
    GetCanvas()->Convert(WorldBox(), screen);
    context->Rectangle(screen, *GetBrushObj(), *GetPenObj());
  }
};

class BenchView : public KcCanvasView {
  DECLARE_DYNCREATE(BenchView)
};
IMPLEMENT_DYNCREATE(BenchView, KcCanvasView)

// A top-level window holding a view whose canvas shows 10,000 boxes spread
// over the view.
struct Scene {
  CWnd host;
  BenchView* view = nullptr;
  Scene() {
    host.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
    view = static_cast<BenchView*>(RUNTIME_CLASS(BenchView)->CreateObject());
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &host, 0xE900);
    view->SetCenter(KcWPoint(kWidth / 2.0, -kHeight / 2.0));
    unsigned state = 12345;
    auto next = [&](int range) {
      state = state * 1103515245u + 12345u;
      return static_cast<int>((state >> 16) % range);
    };
    for (int i = 0; i < kObjects; ++i) {
      const double x = next(kWidth - 60);
      const double y = -next(kHeight - 60);
      auto* box = new BenchBox(view->GetCanvas(), KcWBox(x, y - 10 - next(50), x + 10 + next(50), y),
                               RGB(40 + 13 * (i % 16), 200 - 11 * (i % 16), 60 + 9 * (i % 7)));
      view->GetCanvas()->AddObj(box);
      box->Release();
    }
  }
  ~Scene() { host.DestroyWindow(); }
  CSize ClientSize() const {
    CRect client;
    view->GetClientRect(&client);
    return client.Size();
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_RefreshCanvas(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) scene.view->RefreshCanvas();
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RefreshCanvas)->Unit(benchmark::kMillisecond);

void BM_Baseline_CanvasDrawIntoMemory(benchmark::State& state) {
  Scene& scene = TheScene();
  const CSize size = scene.ClientSize();
  BenchSurface surface(size.cx, size.cy);
  for (auto _ : state) scene.view->GetCanvas()->Draw(&surface.dc);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Baseline_CanvasDrawIntoMemory)->Unit(benchmark::kMillisecond);

void BM_ZoomRoundTrip(benchmark::State& state) {
  Scene& scene = TheScene();
  const CPoint centre(scene.ClientSize().cx / 2, scene.ClientSize().cy / 2);
  for (auto _ : state) {
    scene.view->SetZoom(2.0);
    scene.view->ZoomAtPoint(centre, 2.0);
    scene.view->RestoreZoom();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZoomRoundTrip);

}  // namespace

BENCHMARK_MAIN();
