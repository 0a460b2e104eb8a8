// The scene object: its refresh timer id, its properties with their refused
// and clipped values, scaling to the window, Initialize only on a canvas with
// a window and never recursively, the canvas's keys as KeyDown, KeyPress and
// KeyUp, and ViewerMove only when the viewer moved or zoomed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "axl/stmts/axl_stmt.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/event_method.h"
#include "axl/tests/test_host.h"
#include "axl/world/scene_obj.h"
#include "axl/world/viewer_state.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/win_app.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;

// Writes its word into the log when it runs; the action of every event here.
class LogStmt : public KcAxlStmt {
 public:
  // With `reenter`, the scene it points to fires Initialize again.
  LogStmt(std::vector<std::string>* log, const char* word, KcSceneObj* const* reenter = nullptr)
      : m_log(log), m_word(word), m_reenter(reenter) {}
  KeAxlStmtType GetType() const override { return ExecSql; }
  KcAxlStmt* Clone() const override { return new LogStmt(*this); }
  void Perform(KcAxlContext* ctx) override {
    m_log->push_back(m_word);
    if (m_reenter != nullptr && *m_reenter != nullptr) (*m_reenter)->FireInitialize(ctx);
  }
  void Layout(KcAxlContext*) override {}
  void Serialize(CArchive&) override {}

 private:
  std::vector<std::string>* m_log;
  const char* m_word;
  KcSceneObj* const* m_reenter;
};

void AddMethod(KcEventMethodDLP& methods, const char* event, std::vector<std::string>* log,
               KcSceneObj* const* reenter = nullptr) {
  auto* statements = new KcAxlStmtDLP;
  statements->AddTail(new LogStmt(log, event, reenter));
  auto* method = new KcEventMethod(CString("Scene_") + event, statements);
  methods.AddTail(method);
  method->Release();
}

// A scene object with a create method that makes nothing and the event
// methods given, started on the canvas through the host's context.
struct RunningScene {
  RunningScene(KcGraphicCanvas* canvas, axl_test::HostDisplayMgr& display, const KcEventMethodDLP& methods,
               bool start = true) {
    auto* create = new KcSimpleCGM("create", nullptr, "");
    scene = new KcSceneObj("Scene", canvas, nullptr, create, &methods, nullptr, 30);
    create->Release();
    if (!start) return;
    std::unique_ptr<axl_test::TestContext> ctx(display.NewContext(canvas));
    EXPECT_TRUE(scene->InitDrawing(ctx.get()));
    scene->CreateDrawing(ctx.get());
  }
  ~RunningScene() {
    // The viewer state lets the scene go with the canvas it lives on.
    if (KcViewerState* state = scene->GetViewerState()) state->RemoveObserver(scene);
    if (KcGraphicCanvas* canvas = scene->GetCanvas()) canvas->RemoveObj(scene);
    scene->ClearDisplayObjects();
    scene->Release();
  }
  KcSceneObj* scene;
};

TEST(SceneObject, PropertiesRefusedAndClipped) {
  auto* scene = new KcSceneObj("Scene");
  scene->SetRefreshTimerId(3);
  EXPECT_EQ(scene->GetRefreshTimerId(), 5);
  scene->SetRefreshTimerId(-2);
  EXPECT_EQ(scene->GetRefreshTimerId(), 0) << "a scene missing from the world gets no timer";

  CollectingContext context;
  KcFieldVariant value;
  value.SetPercentage(0);
  EXPECT_TRUE(scene->SetPropertyEx(&context, "Scene", KcSceneObj::ClickZoomFactorDispId, value));
  EXPECT_DOUBLE_EQ(scene->GetClickZoomFactor(), 2);
  ASSERT_EQ(context.errors.size(), 1u);
  EXPECT_NE(context.errors[0].find("to 0"), std::string::npos) << context.errors[0];
  value.SetFloat(-3);
  EXPECT_TRUE(scene->SetPropertyEx(&context, "Scene", KcSceneObj::SceneWidthDispId, value));
  EXPECT_DOUBLE_EQ(scene->GetSceneWidth(), 0);
  ASSERT_EQ(context.errors.size(), 2u);
  EXPECT_NE(context.errors[1].find("Clipping negative value"), std::string::npos) << context.errors[1];
  value.SetString("not a colour");
  EXPECT_FALSE(scene->SetPropertyEx(&context, "Scene", KcSceneObj::BkColorDispId, value));
  EXPECT_EQ(scene->GetBkColor(), RGB(255, 255, 255));
  EXPECT_FALSE(scene->SetPropertyEx(&context, "Scene", KcSceneObj::BackgroundDispId, value));
  EXPECT_NE(scene->GetPropertyInterface(KcSceneObj::BackgroundDispId), nullptr);

  // Eleven events, the scene's own three last; nine properties and the
  // background group.
  CDWordArray events;
  KcSceneObj::ClassObjectGetEventDispIds(events);
  ASSERT_EQ(events.GetSize(), 11);
  CString name;
  EXPECT_TRUE(KcSceneObj::ClassObjectGetEventName(static_cast<LONG>(events[8]), name));
  EXPECT_EQ(std::string(name), "Initialize");
  KcPropertyInfoDLP properties;
  KcSceneObj::GetPropertySet(&properties);
  EXPECT_EQ(properties.GetCount(), 9);
  scene->Release();
}

TEST(SceneObject, ScaleToWindowSetsTheVisibleDimensions) {
  gpk_test::CanvasHostWindow host(400, 300);
  auto* canvas = new KcStdCanvas(host.wnd(), 0);
  host.Show(canvas);
  canvas->Release();
  auto* scene = new KcSceneObj("Scene", canvas);
  struct Case {
    bool scale;
    double width, height;
    bool scaled;
  };
  for (const Case& c : {Case{true, 10, 0, true}, Case{true, 0, 0, false}, Case{false, 10, 0, false}}) {
    canvas->SetInchScaleFactors(7, 7);
    CollectingContext context;
    scene->OnPropertiesBegin(&context);
    KcFieldVariant value;
    value.SetBoolean(c.scale);
    scene->SetPropertyEx(&context, "Scene", KcSceneObj::ScaleToWindowDispId, value);
    value.SetFloat(c.width);
    scene->SetPropertyEx(&context, "Scene", KcSceneObj::SceneWidthDispId, value);
    value.SetFloat(c.height);
    scene->SetPropertyEx(&context, "Scene", KcSceneObj::SceneHeightDispId, value);
    scene->OnPropertiesComplete(&context);
    double x = 0, y = 0;
    canvas->GetInchScaleFactors(&x, &y);
    // Ten inches across a 400-pixel window at 96 pixels per inch.
    if (c.scaled)
      EXPECT_NEAR(x, 400.0 / 960.0, 0.01);
    else
      EXPECT_DOUBLE_EQ(x, 1.0);
  }
  scene->Release();
}

TEST(SceneObject, InitializeKeysAndViewerMoves) {
  CWinApp app("SceneObject");
  axl_test::HostDisplayMgr display;
  KcViewerState viewerState;
  display.viewerState = &viewerState;
  std::vector<std::string> log;

  // On a canvas without a window, Initialize does not fire.
  {
    auto* windowless = new KcStdCanvas(nullptr, 0);
    {
      KcEventMethodDLP methods;
      AddMethod(methods, "Initialize", &log);
      RunningScene running(windowless, display, methods);
      EXPECT_TRUE(log.empty());
    }
    windowless->Release();
  }

  gpk_test::CanvasHostWindow host(200, 100);
  auto* canvas = new KcStdCanvas(host.wnd(), 0);
  host.Show(canvas);
  canvas->Release();
  // Its Initialize fires Initialize again: refused with one warning.
  KcSceneObj* self = nullptr;
  KcEventMethodDLP methods;
  AddMethod(methods, "Initialize", &log, &self);
  for (const char* event : {"KeyDown", "KeyPress", "KeyUp", "ViewerMove"}) AddMethod(methods, event, &log);
  RunningScene running(canvas, display, methods, false);
  self = running.scene;
  {
    std::unique_ptr<axl_test::TestContext> ctx(display.NewContext(canvas));
    ASSERT_TRUE(running.scene->InitDrawing(ctx.get()));
    running.scene->CreateDrawing(ctx.get());
  }
  EXPECT_EQ(log, std::vector<std::string>{"Initialize"});
  ASSERT_EQ(display.warnings.size(), 1u);
  EXPECT_NE(display.warnings[0].find("recursive initialization"), std::string::npos) << display.warnings[0];

  // The canvas's keys, in the order it reports them.
  log.clear();
  canvas->OnKeyDown('A', 1, 0);
  canvas->OnChar('a', 1, 0);
  canvas->OnKeyUp('A', 1, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"KeyDown", "KeyPress", "KeyUp"}));

  // ViewerMove on a zoom or a scroll, not when neither changed.
  log.clear();
  const KcWBox area(0, 0, 200, 100);
  viewerState.UpdateLocation(area, 50, true);
  EXPECT_EQ(log.size(), 1u) << "a zoom";
  viewerState.UpdateLocation(area, 50, true);
  EXPECT_EQ(log.size(), 1u) << "nothing changed";
  viewerState.UpdateLocation(KcWBox(10, 0, 210, 100), 50, true);
  EXPECT_EQ(log, (std::vector<std::string>{"ViewerMove", "ViewerMove"})) << "a scroll";
}

}  // namespace
