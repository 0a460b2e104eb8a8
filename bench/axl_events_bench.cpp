// Mouse events answered by event methods, beside a hash lookup of the same
// keys.
//
// A scene object holds 1,000 event methods: "Box1_MouseDown",
// "Box1_MouseUp" and "Box1_Click" among 997 methods of other objects. Its
// rectangle Box1 stands on a headless canvas window; 100,000 mouse events
// (presses and releases in turn) go to the canvas over the rectangle, each
// hit-tested, handed to the scene and answered by the matching method (a
// release runs MouseUp and Click), whose one statement does nothing. The
// baseline looks the same upper-cased keys up, in the same order, in a
// std::unordered_map of the 1,000 keys.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "axl/stmts/event_method.h"
#include "axl/tests/test_context.h"
#include "axl/world/scene_obj.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/tests/std_canvas_test_host.h"

namespace {

constexpr int kMethods = 1000;
constexpr int kEvents = 100000;

// Event contexts know the scene's rectangle, as a host's contexts do.
class EventDisplayMgr : public axl_test::NullDisplayMgr {
 public:
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override {
    auto* ctx = new axl_test::TestContext(canvas);
    ctx->SetDisplayMgr(this);
    if (box != nullptr) ctx->PutGlyph(box->GetGlyphName(), box);
    return ctx;
  }
  KcGlyph* box = nullptr;
};

// Methods run, counted by their one statement.
long g_methodsRun = 0;

// A statement that only counts, so the methods cost their dispatch.
class NoOpStmt : public KcAxlStmt {
 public:
  KeAxlStmtType GetType() const override { return StmtBlock; }
  KcAxlStmt* Clone() const override { return new NoOpStmt; }
  void Perform(KcAxlContext*) override { ++g_methodsRun; }
  void Layout(KcAxlContext*) override {}
  void Serialize(CArchive&) override {}
};

std::vector<std::string> MethodNames() {
  std::vector<std::string> names = {"Box1_MouseDown", "Box1_MouseUp", "Box1_Click"};
  for (int i = 0; static_cast<int>(names.size()) < kMethods; ++i) names.push_back("Other" + std::to_string(i) + "_Click");
  return names;
}

void BM_MouseEventsToEventMethods(benchmark::State& state) {
  gpk_test::CanvasHostWindow host(300, 200);
  auto* canvas = new KcStdCanvas(host.wnd(), 0);
  host.Show(canvas);
  canvas->Release();
  const KcWRange horizontal(0, 300), vertical(-200, 0);
  canvas->reset(&horizontal, &vertical);

  KcEventMethodDLP methods;
  for (const std::string& name : MethodNames()) {
    auto* statements = new KcAxlStmtDLP;
    statements->AddTail(new NoOpStmt);
    auto* method = new KcEventMethod(name.c_str(), statements);
    methods.AddTail(method);
    method->Release();
  }
  auto* scene = new KcSceneObj("Scene", canvas, nullptr, &methods);
  auto* box = new KcRectangleObj(canvas);
  box->SetGlyphName("Box1");
  box->SetInnerBoxWorld(KcWBox(20, -100, 120, -20));
  scene->AddDisplayObject(box);
  EventDisplayMgr display;
  display.box = box;
  axl_test::TestContext creating(canvas);
  creating.SetDisplayMgr(&display);
  scene->InitExecutionObj(&creating);
  canvas->AddObj(scene);
  host.wnd()->Invalidate();
  host.wnd()->UpdateWindow();

  const KcSPoint point(70, 60);
  g_methodsRun = 0;
  for (auto _ : state) {
    for (int i = 0; i < kEvents; i += 2) {
      canvas->OnMouseDown(LeftButton, MK_LBUTTON, point);
      canvas->OnMouseUp(LeftButton, 0, point);
    }
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
  // Three methods per press and release: MouseDown, MouseUp and Click.
  state.counters["methods_per_event"] = static_cast<double>(g_methodsRun) / (state.iterations() * kEvents);
  canvas->RemoveObj(scene);
  scene->ClearDisplayObjects();
  scene->Release();
  box->Release();
}

void BM_HashLookupOfTheSameKeys(benchmark::State& state) {
  std::unordered_map<std::string, int> table;
  int n = 0;
  for (std::string name : MethodNames()) {
    for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    table.emplace(name, n++);
  }
  const std::string down = "BOX1_MOUSEDOWN", up = "BOX1_MOUSEUP", click = "BOX1_CLICK";
  for (auto _ : state) {
    long found = 0;
    for (int i = 0; i < kEvents; i += 2) {
      found += table.find(down)->second;
      found += table.find(up)->second;
      found += table.find(click)->second;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}

}  // namespace

BENCHMARK(BM_MouseEventsToEventMethods)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashLookupOfTheSameKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
