// Wormholes painting: a wormhole window showing a scene of 200 rectangles,
// painted 1,000 times (the window's whole paint: background, camera, the
// inner canvas's drawing), beside the inner canvas drawing the same scene
// into a memory context 1,000 times.
#include <benchmark/benchmark.h>

#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/tests/test_context.h"
#include "axl/world/scene_obj.h"
#include "axl/world/wormhole_obj.h"
#include "axl/world/wormhole_wnd.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/canvas/wormhole_canvas.h"
#include "gpk/objects/box_shape_obj.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/window_dcs.h"

namespace {

// Draws one grid scene along two paths so their times can be compared. A Fixture, built afresh by
// each benchmark, puts a wormhole object on an outer canvas, takes the window it creates and hands
// it the scene from GridScene. WormholePaints forces complete window paints, while
// CanvasDrawsDirectly takes the inner canvas out of the same fixture and draws it into a bitmap.
// Both repeat the work kPaints times per iteration, so a result in milliseconds reads as
// microseconds per paint.
constexpr int kPaints = 1000;

class WormholeHost : public axl_test::NullDisplayMgr {
 public:
  // Accepts the request without supplying a scene; Fixture delivers it through OnSceneAvailable.
  bool RequestWormholeScene(const CString&, KcWormholeObj*, DWORD) override { return true; }
  bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override {
    auto* ctx = new axl_test::TestContext(canvas);
    ctx->SetDisplayMgr(this);
    return ctx;
  }
};

// A negative second id gives a path of one step, so 0 still counts as a real id. With two ids the
// path leads into a nested object, as from the fill style to its colour.
KcPropertyPath* Path(LONG first, LONG second = -1) {
  auto* path = new KcPropertyPath(first);
  if (second >= 0) path->Append(new KcPropertyPath(second));
  return path;
}

// 200 rectangles in a grid of 20 by 10, a tenth of an inch each.
KcSceneObj* GridScene(KcGraphicCanvas* canvas) {
  auto* statements = new KcAxlStmtDLP;
  for (int i = 0; i < 200; ++i) {
    const CString name = "Box" + CString(std::to_string(i).c_str());
    statements->AddTail(new KcStmtCreateGraphic(name, RectangleObj));
    statements->AddTail(new KcStmtBeginProperties(name));
    statements->AddTail(new KcStmtSetNumericProperty(name, Path(KcBoxShapeObj::WidthDispId), kAnyFieldType,
                                                     new KcNftnConstant(0.08)));
    statements->AddTail(new KcStmtSetNumericProperty(name, Path(KcBoxShapeObj::HeightDispId), kAnyFieldType,
                                                     new KcNftnConstant(0.08)));
    // Box 47 is in column 7 of row 2, so it lies at (-0.3, -0.3). The size of 0.08 against a step
    // of 0.1 leaves a gap of 0.02 between neighbours.
    statements->AddTail(new KcStmtSetPointProperty(name, Path(KcBoxShapeObj::LocationDispId), kAnyFieldType,
                                                   new KcPftnConstant(KcWPoint((i % 20) * 0.1 - 1, (i / 20) * 0.1 - 0.5))));
    statements->AddTail(new KcStmtSetNumericProperty(
        name, Path(KcBoxShapeObj::FillStyleDispId, KcBrushObj::ForegroundColorDispId), kAnyFieldType,
        new KcNftnConstant(static_cast<double>(RGB(40, 180, 60)))));
    statements->AddTail(new KcStmtEndProperties(name));
  }
  auto* method = new KcSimpleCGM("Grid", statements, "Box0");
  auto* scene = new KcSceneObj("Grid", canvas, method);
  // Drops this function's own reference to the method. The scene is returned with the reference
  // from its creation, which the caller must release.
  method->Release();
  return scene;
}

struct Fixture {
  Fixture() {
    canvas = new KcStdCanvas(outer.wnd(), 0);
    outer.Show(canvas);
    // The pointer stays in use after this, so the canvas relies on the outer window holding it
    // since Show.
    canvas->Release();
    const KcWRange horizontal(0, 400), vertical(-300, 0);
    canvas->reset(&horizontal, &vertical);
    ctx.SetDisplayMgr(&host);
    wormhole = new KcWormholeObj("Hole", canvas, "Grid", nullptr);
    wormhole->OnPropertiesBegin(&ctx);
    wormhole->SetLocation(KcWPoint(2.0, -1.5));
    wormhole->SetWidth(3.0);
    wormhole->SetHeight(2.0);
    wormhole->OnPropertiesComplete(&ctx);
    wormhole->InitContext(&ctx);
    window = wormhole->GetWormholeWnd();
    // The scene is built on the wormhole's inner canvas, not on the outer one, so the window must
    // exist by now.
    KcSceneObj* scene = GridScene(window->GetCanvas());
    wormhole->OnSceneAvailable(scene, 0);
    scene->Release();
    window->Invalidate();
    window->UpdateWindow();
  }
  ~Fixture() {
    // Runs before the members are destroyed, so the outer window, the host and the context still
    // exist while the wormhole is taken down.
    wormhole->DestroyControlSite();
    wormhole->Release();
  }
  gpk_test::CanvasHostWindow outer{400, 300};
  KcStdCanvas* canvas = nullptr;
  WormholeHost host;
  axl_test::TestContext ctx{nullptr};
  KcWormholeObj* wormhole = nullptr;
  KcWormholeWnd* window = nullptr;
};

void WormholePaints(benchmark::State& state) {
  Fixture fixture;
  if (!fixture.window->IsPopulated()) state.SkipWithError("the wormhole shows nothing");
  for (auto _ : state) {
    for (int i = 0; i < kPaints; ++i) {
      // Without a fresh invalid area UpdateWindow would find nothing to paint and return at once.
      fixture.window->Invalidate();
      fixture.window->UpdateWindow();
    }
  }
}
BENCHMARK(WormholePaints)->Unit(benchmark::kMillisecond);

// The baseline: the inner canvas draws the same scene into a memory context
// of the window's size, as often.
void CanvasDrawsDirectly(benchmark::State& state) {
  Fixture fixture;
  CRect client;
  fixture.window->GetClientRect(&client);
  CClientDC screen(fixture.window);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  // Made compatible with the screen, because a new memory context holds a monochrome bitmap and
  // would pass that format on.
  bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
  CBitmap* old = memory.SelectObject(&bitmap);
  KcStdWormholeCanvas* canvas = fixture.window->GetCanvas();
  for (auto _ : state) {
    for (int i = 0; i < kPaints; ++i) {
      KcDrawContext context(canvas, &memory);
      canvas->DrawAll(&context);
    }
  }
  // The bitmap is destroyed before the context, so it must no longer be selected by then.
  memory.SelectObject(old);
}
BENCHMARK(CanvasDrawsDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
