// Wormholes: the CreateWormhole statement's record and run, the wormhole
// object's composite elevation, depth limit, properties and scene requests,
// and its window: a canvas of its own inside the outer canvas window, on
// which the inner scene is drawn, and input that goes to the outer canvas
// unless it passes through.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "axl/functions/function_visitor.h"
#include "axl/functions/number_functions.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/create_wormhole_stmt.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/event_method.h"
#include "axl/stmts/property_stmts.h"
#include "axl/tests/refused_read.h"
#include "axl/tests/test_context.h"
#include "axl/world/scene_obj.h"
#include "axl/world/wormhole_obj.h"
#include "axl/world/wormhole_wnd.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/canvas/wormhole_canvas.h"
#include "gpk/objects/box_shape_obj.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"

namespace {

using axl_test::NullDisplayMgr;
using axl_test::TestContext;
using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

KcWormholeObj* NewWormhole(KcGraphicCanvas* canvas = nullptr, KcEventMethod* event = nullptr) {
  return new KcWormholeObj("Hole", canvas, "Inner", event);
}

// ----------------------------------------------------------- the statement

TEST(CreateWormhole, RecordsRoundTripAndDamageIsRefused) {
  KcStmtCreateWormhole plain("W1", "Scene2", nullptr);
  const Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<KcAxlStmt*>(&plain); });
  EXPECT_EQ(bytes, (Bytes{0x12, 0x00, 0x00, 0x01, 0x02, 'W', '1', 0x06, 'S', 'c', 'e', 'n', 'e', '2', 0xFF, 0xFF}));
  KcAxlStmt* read = nullptr;
  Load(bytes, [&](CArchive& ar) { ar >> read; });
  auto* wormhole = dynamic_cast<KcStmtCreateWormhole*>(read);
  ASSERT_NE(wormhole, nullptr);
  EXPECT_EQ(wormhole->GetNameId(), "W1");
  EXPECT_EQ(wormhole->GetDrawingId(), "Scene2");
  EXPECT_EQ(wormhole->GetCreateEvent(), nullptr);
  delete read;

  // With a create event the method's record follows its 16-bit 0.
  auto* event = new KcEventMethod("W1_Create", nullptr, 2);
  KcStmtCreateWormhole withEvent("W1", "Scene2", event);
  event->Release();
  const Bytes full = Store([&](CArchive& ar) { ar << static_cast<KcAxlStmt*>(&withEvent); });
  Load(full, [&](CArchive& ar) { ar >> read; });
  wormhole = dynamic_cast<KcStmtCreateWormhole*>(read);
  ASSERT_NE(wormhole, nullptr);
  ASSERT_NE(wormhole->GetCreateEvent(), nullptr);
  EXPECT_EQ(wormhole->GetCreateEvent()->GetName(), "W1_Create");
  EXPECT_EQ(wormhole->GetCreateEvent()->GetLevelOfDetail(), 2);
  delete read;

  Bytes version = bytes;
  version[2] = 0x01;  // 257
  EXPECT_TRUE(axl_test::IsRefused(version, [&](CArchive& ar) { ar >> read; }));
  Bytes cut(full.begin(), full.end() - 3);
  EXPECT_TRUE(axl_test::IsRefused(cut, [&](CArchive& ar) { ar >> read; }));
  Bytes badReference = bytes;
  badReference[14] = 0x01;
  badReference[15] = 0x00;
  try {
    Load(badReference, [&](CArchive& ar) { ar >> read; });
    ADD_FAILURE() << "an event reference word 1 loaded";
  } catch (KcFileFormatException* e) {
    e->Delete();
  }
}

class DrawingNames : public KcFunctionVisitor {
 public:
  bool VisitDrawing(const CString& name) override {
    names.emplace_back(name);
    return true;
  }
  std::vector<std::string> names;
};

TEST(CreateWormhole, PerformRegistersAWormholeAndLayoutMakesNothing) {
  TestContext ctx;
  auto* event = new KcEventMethod("Hole_Create", nullptr);
  KcStmtCreateWormhole statement("Hole", "Inner", event);
  event->Release();
  statement.Layout(&ctx);
  EXPECT_EQ(ctx.GetGlyph("Hole"), nullptr);
  statement.Perform(&ctx);
  auto* wormhole = dynamic_cast<KcWormholeObj*>(ctx.GetGlyph("Hole"));
  ASSERT_NE(wormhole, nullptr);
  EXPECT_EQ(wormhole->GetSceneName(), "Inner");
  EXPECT_EQ(wormhole->GetCreateEvent(), statement.GetCreateEvent());

  DrawingNames visitor;
  EXPECT_TRUE(statement.Traverse(&visitor));
  EXPECT_EQ(visitor.names, std::vector<std::string>{"Inner"});
  std::unique_ptr<KcAxlStmt> copy(statement.Clone());
  EXPECT_EQ(static_cast<KcStmtCreateWormhole*>(copy.get())->GetCreateEvent(), statement.GetCreateEvent());
}

// ------------------------------------------------------- the wormhole object

// A context whose wormhole stack holds wormholes of the zoom factors.
class NestingContext : public TestContext {
 public:
  NestingContext(std::initializer_list<double> zooms, double elevation) : TestContext(nullptr, elevation) {
    for (double zoom : zooms) {
      KcWormholeObj* outer = NewWormhole();
      outer->SetZoomFactor(zoom);
      PushWormholeObj(outer);
      outer->Release();
    }
  }
};

TEST(WormholeObj, CompositeElevationFollowsTheViewingPlaneRule) {
  struct Case {
    double outer;
    std::initializer_list<double> enclosing;
    double zoom;
    bool independent;
    double expected;
  };
  const Case cases[] = {
      {100, {}, 2.0, true, 50},     // additive: 100 + (1/2 - 1) x 100
      {100, {}, 2.0, false, 50},    // scaled: 100 / 2
      {200, {}, 2.0, true, 150},
      {200, {}, 2.0, false, 100},
      {100, {}, 0.5, true, 200},
      {100, {0.5}, 2.0, true, 100},   // e = 200, then 1/2 x 2
      {100, {0.5, 4.0}, 2.0, true, 25},
      {100, {0.5}, 2.0, false, 100},  // 100 / (1 x 0.5 x 2)
      {-300, {0.5}, 2.0, true, 0},    // e <= 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "E " << c.outer << " Z " << c.zoom << " indep " << c.independent
                                    << " enclosing " << c.enclosing.size());
    NestingContext ctx(c.enclosing, c.outer);
    KcWormholeObj* wormhole = NewWormhole();
    wormhole->InitContext(&ctx);  // saves the stack; no display manager
    EXPECT_EQ(wormhole->GetCurrentDepth(), static_cast<int>(c.enclosing.size()));
    wormhole->SetZoomFactor(c.zoom);
    wormhole->OnSetIndepViewingPlane(c.independent);
    EXPECT_DOUBLE_EQ(wormhole->GetCompositeElev(), c.expected);
    wormhole->Release();
  }
}

TEST(WormholeObj, TheDepthLimitDecidesWhetherTheWindowShows) {
  struct Case {
    int enclosing;
    int limit;
    bool shows;
  } const cases[] = {{3, 4, true}, {4, 4, false}, {0, 0, false}, {0, 1, true}, {64, 64, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enclosing << " enclosing, limit " << c.limit);
    std::vector<double> zooms(static_cast<size_t>(c.enclosing), 1.0);
    TestContext ctx;
    for (double zoom : zooms) {
      KcWormholeObj* outer = NewWormhole();
      outer->SetZoomFactor(zoom);
      ctx.PushWormholeObj(outer);
      outer->Release();
    }
    KcWormholeObj* wormhole = NewWormhole();
    wormhole->InitContext(&ctx);
    wormhole->SetDepthLimit(c.limit);
    EXPECT_EQ(wormhole->IsClientInView(), c.shows);
    wormhole->Release();
  }
}

TEST(WormholeObj, PropertiesAreCheckedAndReported) {
  KcWormholeObj* wormhole = NewWormhole();
  TestContext ctx;
  KcFieldVariant value;

  value.SetPercentage(0.0);
  EXPECT_FALSE(wormhole->SetPropertyEx(&ctx, "Hole", KcWormholeObj::ZoomFactorDispId, value));
  EXPECT_EQ(ctx.errors.size(), 1u) << "0 is refused with an error";
  EXPECT_DOUBLE_EQ(wormhole->GetZoomFactor(), 1.0);
  value.SetPercentage(-0.5);
  EXPECT_FALSE(wormhole->SetPropertyEx(&ctx, "Hole", KcWormholeObj::ZoomFactorDispId, value));
  EXPECT_EQ(ctx.errors.size(), 2u) << "a negative factor is clipped to 0 with a warning, then refused";
  EXPECT_DOUBLE_EQ(wormhole->GetZoomFactor(), 1.0);
  value.SetPercentage(0.5);
  EXPECT_TRUE(wormhole->SetPropertyEx(&ctx, "Hole", KcWormholeObj::ZoomFactorDispId, value));
  EXPECT_DOUBLE_EQ(wormhole->GetZoomFactor(), 0.5);

  value.SetInt(100);
  EXPECT_TRUE(wormhole->SetPropertyEx(&ctx, "Hole", KcWormholeObj::DepthLimitDispId, value));
  EXPECT_EQ(wormhole->GetDepthLimit(), 64);
  EXPECT_EQ(ctx.errors.size(), 3u) << "clipped to 64 with a warning";

  value.SetInt(3);
  EXPECT_TRUE(wormhole->SetPropertyEx(&ctx, "Hole", KcWormholeObj::ScrollbarTypeDispId, value));
  EXPECT_EQ(wormhole->GetScrollbarType(), 3);
  value.SetInt(9);
  EXPECT_FALSE(wormhole->SetPropertyEx(&ctx, "Hole", KcWormholeObj::BorderTypeDispId, value));
  EXPECT_EQ(wormhole->GetBorderType(), KcPortalObj::TabbedBorder);

  const size_t errors = ctx.errors.size();
  value.SetBoolean(true);
  EXPECT_FALSE(wormhole->SetPropertyEx(&ctx, "Hole", KcWormholeObj::FontDispId, value)) << "a font is no value";
  EXPECT_FALSE(wormhole->SetPropertyEx(&ctx, "Hole", 99, value));
  EXPECT_TRUE(wormhole->SetPropertyEx(&ctx, "Hole", KcWormholeObj::ControlBoolDispId, value));
  EXPECT_EQ(ctx.errors.size(), errors + 2);
  value.SetString("x");
  EXPECT_FALSE(wormhole->SetPropertyEx(&ctx, "Hole", KcWormholeObj::PassThroughEventsDispId, value));

  KcFieldVariant got;
  EXPECT_FALSE(wormhole->GetProperty(KcWormholeObj::ControlBoolDispId, got)) << "not published";
  ASSERT_TRUE(wormhole->GetProperty(KcWormholeObj::DepthLimitDispId, got));
  int limit = 0;
  ASSERT_TRUE(got.GetInt(limit));
  EXPECT_EQ(limit, 64);

  // The published names, in table order, with a new object's defaults.
  KcPropertyInfoDLP set;
  KcWormholeObj::GetPropertySet(&set);
  std::vector<std::string> names;
  for (POSITION position = set.GetHeadPosition(); position != nullptr;)
    names.emplace_back(set.GetNext(position)->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Location", "Width", "Height", "ToolTipText", "Visible",
                                             "DrawingCenter", "ZoomFactor", "PassThroughEvents",
                                             "IndepViewingPlane", "DepthLimit", "BorderType", "ScrollbarType",
                                             "Title"}));
  LONG dispId = 0;
  ASSERT_TRUE(wormhole->GetPropertyDispId("depthlimit", &dispId));
  EXPECT_EQ(dispId, KcWormholeObj::DepthLimitDispId);
  wormhole->Release();
}

// A host that records scene requests and can make the wormhole's window
// and contexts for any canvas.
class WormholeHost : public NullDisplayMgr {
 public:
  bool RequestWormholeScene(const CString& name, KcWormholeObj*, DWORD id) override {
    requests.push_back(std::string(name) + "#" + std::to_string(id));
    return true;
  }
  void CancelSceneRequest(KcWormholeObj*, DWORD id) override { cancels.push_back(static_cast<int>(id)); }
  bool RequestCreateWindow(KcControlObj* control) override { return control->CreateControl(); }
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override {
    auto* ctx = new TestContext(canvas);
    ctx->SetDisplayMgr(this);
    return ctx;
  }
  void OnWormholeWndCreated(KcGraphicCanvas* canvas) override { created.push_back(canvas); }
  void OnWormholeWndDestroyed(KcGraphicCanvas* canvas) override { destroyed.push_back(canvas); }
  std::vector<std::string> requests;
  std::vector<int> cancels;
  std::vector<KcGraphicCanvas*> created, destroyed;
};

TEST(WormholeObj, OnlyTheAnswerToTheLatestRequestCounts) {
  WormholeHost host;
  TestContext ctx;
  ctx.SetDisplayMgr(&host);
  KcWormholeObj* wormhole = NewWormhole();
  wormhole->InitContext(&ctx);  // no canvas window: no window is made
  EXPECT_TRUE(wormhole->RequestWormholeScene());
  EXPECT_TRUE(wormhole->RequestWormholeScene());
  EXPECT_EQ(host.requests, (std::vector<std::string>{"Inner#0", "Inner#1"}));
  EXPECT_EQ(host.cancels, std::vector<int>{0});
  wormhole->OnSceneUnAvailable(0, "late");
  EXPECT_TRUE(wormhole->IsSceneRequestPending()) << "a late answer to the first request is ignored";
  wormhole->OnSceneUnAvailable(1, "no such scene");
  EXPECT_FALSE(wormhole->IsSceneRequestPending());
  wormhole->DestroyControlSite();
  wormhole->Release();
}

// ---------------------------------------------------------- the window

KcPropertyPath* Path(LONG first, LONG second = -1) {
  auto* path = new KcPropertyPath(first);
  if (second >= 0) path->Append(new KcPropertyPath(second));
  return path;
}

// The inner scene: one green rectangle around the origin.
KcSceneObj* InnerScene(KcGraphicCanvas* canvas) {
  auto* statements = new KcAxlStmtDLP;
  statements->AddTail(new KcStmtCreateGraphic("Box", RectangleObj));
  statements->AddTail(new KcStmtBeginProperties("Box"));
  statements->AddTail(new KcStmtSetNumericProperty("Box", Path(KcBoxShapeObj::WidthDispId), kAnyFieldType,
                                                   new KcNftnConstant(1.0)));
  statements->AddTail(new KcStmtSetNumericProperty("Box", Path(KcBoxShapeObj::HeightDispId), kAnyFieldType,
                                                   new KcNftnConstant(0.6)));
  statements->AddTail(new KcStmtSetPointProperty("Box", Path(KcBoxShapeObj::LocationDispId), kAnyFieldType,
                                                 new KcPftnConstant(KcWPoint(0, 0))));
  statements->AddTail(new KcStmtSetNumericProperty(
      "Box", Path(KcBoxShapeObj::FillStyleDispId, KcBrushObj::ForegroundColorDispId), kAnyFieldType,
      new KcNftnConstant(static_cast<double>(RGB(40, 180, 60)))));
  statements->AddTail(new KcStmtEndProperties("Box"));
  auto* method = new KcSimpleCGM("Inner", statements, "Box");
  auto* scene = new KcSceneObj("Inner", canvas, method);
  method->Release();
  return scene;
}

class WormholeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    m_canvas = new KcStdCanvas(m_outer.wnd(), 0);
    m_outer.Show(m_canvas);
    m_canvas->Release();
    const KcWRange horizontal(0, 300), vertical(-200, 0);
    m_canvas->reset(&horizontal, &vertical);
    m_ctx.SetDisplayMgr(&m_host);
    m_wormhole = NewWormhole(m_canvas);
    m_wormhole->SetLocation(KcWPoint(1.5, -1.0));
    m_wormhole->SetSize(2.0, 1.2);
    m_wormhole->UpdateBoundingBox(m_canvas, 1);
  }
  void TearDown() override {
    m_wormhole->DestroyControlSite();
    m_wormhole->Release();
  }

  gpk_test::CanvasHostWindow m_outer{300, 200};
  KcStdCanvas* m_canvas = nullptr;
  WormholeHost m_host;
  TestContext m_ctx{nullptr};
  KcWormholeObj* m_wormhole = nullptr;
};

TEST_F(WormholeWindow, TheWindowOwnsACanvasAndDrawsTheSceneItIsGiven) {
  ASSERT_TRUE(m_wormhole->InitContext(&m_ctx));
  KcWormholeWnd* window = m_wormhole->GetWormholeWnd();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsLive());
  EXPECT_EQ(window->GetParent(), m_outer.wnd());
  ASSERT_NE(window->GetCanvas(), nullptr);
  EXPECT_EQ(m_host.created, std::vector<KcGraphicCanvas*>{window->GetCanvas()});
  EXPECT_EQ(m_host.requests, std::vector<std::string>{"Inner#0"}) << "the first initial update asks for the scene";
  EXPECT_EQ(window->SendMessage(KcWormholeWnd::kUserNotifyMessage, KcWormholeObj::NotifyRefresh, 0), 1)
      << "before the drawing exists, a refresh does nothing";

  KcSceneObj* scene = InnerScene(window->GetCanvas());
  m_wormhole->OnSceneAvailable(scene, 0);
  scene->Release();
  EXPECT_EQ(window->GetSceneObj(), scene);
  window->Invalidate();
  window->UpdateWindow();
  EXPECT_TRUE(window->IsPopulated());
  // The rectangle sits in the middle of the wormhole window.
  CRect client;
  window->GetClientRect(&client);
  CClientDC dc(window);
  EXPECT_EQ(dc.GetPixel(client.Width() / 2, client.Height() / 2), RGB(40, 180, 60));
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 255, 255));
  const std::string picture = std::string(KORVANE_BINARY_DIR) + "/axl_wormhole.png";
  EXPECT_TRUE(korvane::SaveWindowAsPng(m_outer.hwnd(), picture.c_str()));

  // A zero-size resize changes nothing; the window going tells the host.
  KcStdWormholeCanvas* canvas = window->GetCanvas();
  window->SetWindowPos(nullptr, 0, 0, 0, 10, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(canvas->GetViewWidth(), client.Width());
  m_wormhole->DestroyControlSite();
  EXPECT_EQ(m_host.destroyed, std::vector<KcGraphicCanvas*>{canvas});
  EXPECT_EQ(m_wormhole->GetWormholeScene(), nullptr);
}

TEST_F(WormholeWindow, NestedAsDeepAsItsLimitItGetsNoWindow) {
  m_wormhole->SetDepthLimit(0);
  m_wormhole->InitContext(&m_ctx);
  EXPECT_FALSE(m_wormhole->GetWormholeWnd()->IsLive());
  EXPECT_TRUE(m_host.requests.empty());
}

// Presses (and double clicks) seen by each canvas.
std::map<KcGraphicCanvas*, int> g_presses;

int CountPress(KeMouseEvent event, KeMouseButton, const KcSPoint&, KcGraphicCanvas* canvas) {
  // A second click at the same place arrives as a double click.
  if (event == MouseDown || event == MouseDblClick) ++g_presses[canvas];
  return 0;
}

TEST_F(WormholeWindow, ClicksGoToTheOuterCanvasUnlessTheyPassThrough) {
  ASSERT_TRUE(m_wormhole->InitContext(&m_ctx));
  KcWormholeWnd* window = m_wormhole->GetWormholeWnd();
  ASSERT_TRUE(window->IsLive());
  g_presses.clear();
  m_canvas->SetMouseEventCB(CountPress);
  window->GetCanvas()->SetMouseEventCB(CountPress);
  CRect rect;
  window->GetWindowRect(&rect);
  korvane::synthetic::Click(rect.CenterPoint());
  korvane::DispatchPendingMessages();
  EXPECT_EQ(g_presses[m_canvas], 1);
  EXPECT_EQ(g_presses[window->GetCanvas()], 0);

  KcFieldVariant on;
  on.SetBoolean(true);
  ASSERT_TRUE(m_wormhole->SetPropertyEx(&m_ctx, "Hole", KcWormholeObj::PassThroughEventsDispId, on));
  korvane::synthetic::Click(rect.CenterPoint());
  korvane::DispatchPendingMessages();
  EXPECT_EQ(g_presses[m_canvas], 1);
  EXPECT_EQ(g_presses[window->GetCanvas()], 1);
}

}  // namespace
