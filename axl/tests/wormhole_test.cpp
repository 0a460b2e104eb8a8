// Wormholes: the CreateWormhole statement's record and run, the wormhole
// object's composite elevation, depth limit, properties and scene requests,
// and its window: a canvas of its own inside the outer canvas window, on
// which the inner scene is drawn, and input that goes to the outer canvas
// unless it passes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
#include "axl/tests/print_job.h"
#include "axl/tests/test_controls.h"
#include "axl/controls/script_obj.h"
#include "axl/world/identifier_set.h"
#include "axl/world/table_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/afx/app/app_services.h"
#include "axl/world/nav_state.h"
#include "axl/world/scene_obj.h"
#include "axl/world/viewer_state.h"
#include "axl/world/viewpoint.h"
#include "axl/world/wormhole_obj.h"
#include "axl/world/wormhole_wnd.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/canvas/wormhole_canvas.h"
#include "gpk/objects/box_shape_obj.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/rendered_pdf_page.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/input.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::NullDisplayMgr;
using axl_test::TestContext;
using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

// Returns a wormhole onto the scene "Inner" with one reference, which the caller must release.
// Without a canvas it gets no window, which is enough for the tests of elevation, properties and
// requests.
KcWormholeObj* NewWormhole(KcGraphicCanvas* canvas = nullptr, KcEventMethod* event = nullptr) {
  return new KcWormholeObj("Hole", canvas, "Inner", event);
}

// ----------------------------------------------------------- the statement

TEST(CreateWormhole, RecordsRoundTripAndDamageIsRefused) {
  KcStmtCreateWormhole plain("W1", "Scene2", nullptr);
  // The cast selects the archive operator for the base class, so that the record can be read back
  // through a KcAxlStmt pointer without knowing the statement's class beforehand.
  const Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<KcAxlStmt*>(&plain); });
  EXPECT_EQ(bytes, (Bytes{0x12, 0x00, 0x00, 0x01, 0x02, 'W', '1', 0x06, 'S', 'c', 'e', 'n', 'e', '2', 0xFF, 0xFF}));
  KcAxlStmt* read = nullptr;
  Load(bytes, [&](CArchive& ar) { ar >> read; });
  auto* wormhole = dynamic_cast<KcStmtCreateWormhole*>(read);
  ASSERT_NE(wormhole, nullptr);
  EXPECT_EQ(wormhole->GetNameId(), "W1");
  EXPECT_EQ(wormhole->GetDrawingId(), "Scene2");
  EXPECT_EQ(wormhole->GetCreateEvent(), nullptr);
  // Reading makes a new statement that belongs to the caller. The same pointer is used for the
  // next load, so this one must be deleted first.
  delete read;

  // With a create event the method's record follows its 16-bit 0.
  auto* event = new KcEventMethod("W1_Create", nullptr, 2);
  KcStmtCreateWormhole withEvent("W1", "Scene2", event);
  // The statement holds a reference of its own to the event, so the creator's can go before the
  // record is written.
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
  // Bytes 2 and 3 form a 16-bit word with the low byte first: 0x00 0x01 is 256, and a low byte of
  // 1 makes it 257, which is refused.
  version[2] = 0x01;  // 257
  EXPECT_TRUE(axl_test::IsRefused(version, [&](CArchive& ar) { ar >> read; }));
  // The last three bytes belong to the event method's record, so the load runs out of data inside
  // the nested object and not in the statement's own fields.
  Bytes cut(full.begin(), full.end() - 3);
  EXPECT_TRUE(axl_test::IsRefused(cut, [&](CArchive& ar) { ar >> read; }));
  Bytes badReference = bytes;
  // The last word of the plain record is 0xFFFF for no event, and 0 announces a method's record.
  // Here it becomes 1, which is neither. The explicit catch also pins the exception's type,
  // KcFileFormatException.
  badReference[14] = 0x01;
  badReference[15] = 0x00;
  try {
    Load(badReference, [&](CArchive& ar) { ar >> read; });
    ADD_FAILURE() << "an event reference word 1 loaded";
  } catch (KcFileFormatException* e) {
    // MFC exceptions are thrown by pointer, and the catcher frees them with Delete.
    e->Delete();
  }
}

// Collects the scene names a statement refers to. Returning true lets the walk go on, and the
// statement's Traverse then reports true as well.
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
  // The event is shared and not copied: the statement, the wormhole it makes and the statement's
  // clone below hold the same KcEventMethod.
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
  // Pushes from the outermost wormhole inwards, so the last zoom belongs to the nearest enclosing
  // one. The stack keeps its own reference, hence the release after each push.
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
  // The additive results fit E + 100 x (1 / P - 1), where P is the product of all zooms, the
  // wormhole's own included. For 100 with 0.5, 4 and 2, P is 4 and the result is 100 - 75 = 25.
  // The scaled results are E / P: with 0.5 and 2, P is 1 and 100 stays 100. The two rules agree at
  // E = 100 and part at 200, where a zoom of 2 gives 150 or 100. An elevation that is not positive
  // gives 0.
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
    // The depth is the number of enclosing wormholes and leaves out the wormhole itself, so one
    // outside any other has depth 0.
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
    // The window shows while the number of enclosing wormholes is below the limit: 3 under 4
    // shows, 4 under 4 does not. A limit of 0 therefore hides even a wormhole that has nothing
    // around it.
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
    // A control shows only on a canvas with a live window.
    gpk_test::CanvasHostWindow window(100, 100);
    auto* canvas = new KcStdCanvas(window.wnd(), 0);
    window.Show(canvas);
    // The window keeps the canvas from here on, so the pointer stays good for the wormhole made
    // next.
    canvas->Release();
    KcWormholeObj* wormhole = NewWormhole(canvas);
    wormhole->InitContext(&ctx);
    wormhole->SetDepthLimit(c.limit);
    EXPECT_EQ(wormhole->IsClientInView(), c.shows);
    wormhole->Release();
  }
}

// Dispatch ids as worlds write them: 4 the control object's boolean, 6
// BorderType, 10 DepthLimit, 18 ZoomFactor, 20 Font, 21 PassThroughEvents,
// 23 ScrollbarType.
TEST(WormholeObj, PropertiesAreCheckedAndReported) {
  KcWormholeObj* wormhole = NewWormhole();
  // Errors and warnings land in the same list, which is not cleared during the test, so the
  // expected counts add up: 1 after the zoom of 0, 2 after the negative one, 3 after the depth
  // limit.
  TestContext ctx;
  KcFieldVariant value;

  value.SetPercentage(0.0);
  EXPECT_FALSE(wormhole->SetPropertyEx(&ctx, "Hole", 18, value));
  EXPECT_EQ(ctx.errors.size(), 1u) << "0 is refused with an error";
  EXPECT_DOUBLE_EQ(wormhole->GetZoomFactor(), 1.0);
  value.SetPercentage(-0.5);
  EXPECT_FALSE(wormhole->SetPropertyEx(&ctx, "Hole", 18, value));
  EXPECT_EQ(ctx.errors.size(), 2u) << "a negative factor is clipped to 0 with a warning, then refused";
  EXPECT_DOUBLE_EQ(wormhole->GetZoomFactor(), 1.0);
  value.SetPercentage(0.5);
  EXPECT_TRUE(wormhole->SetPropertyEx(&ctx, "Hole", 18, value));
  EXPECT_DOUBLE_EQ(wormhole->GetZoomFactor(), 0.5);

  value.SetInt(100);
  // Clipping ends differently here than for the zoom: 64 is a usable limit, so it is stored and
  // the call succeeds, whereas a zoom clipped to 0 is still refused.
  EXPECT_TRUE(wormhole->SetPropertyEx(&ctx, "Hole", 10, value));
  EXPECT_EQ(wormhole->GetDepthLimit(), 64);
  EXPECT_EQ(ctx.errors.size(), 3u) << "clipped to 64 with a warning";

  value.SetInt(3);
  EXPECT_TRUE(wormhole->SetPropertyEx(&ctx, "Hole", 23, value));
  EXPECT_EQ(wormhole->GetScrollbarType(), 3);
  value.SetInt(9);
  // 9 is no border type. The call fails and the wormhole keeps the border it was made with.
  EXPECT_FALSE(wormhole->SetPropertyEx(&ctx, "Hole", 6, value));
  EXPECT_EQ(wormhole->GetBorderType(), KcPortalObj::TabbedBorder);

  // Taken after the refused border type, so the sum below covers the next three calls alone: two
  // refusals, which leave two messages in all, and one accepted value.
  const size_t errors = ctx.errors.size();
  value.SetBoolean(true);
  EXPECT_FALSE(wormhole->SetPropertyEx(&ctx, "Hole", 20, value)) << "a font is no value";
  EXPECT_FALSE(wormhole->SetPropertyEx(&ctx, "Hole", 99, value));
  EXPECT_TRUE(wormhole->SetPropertyEx(&ctx, "Hole", 4, value));
  EXPECT_EQ(ctx.errors.size(), errors + 2);
  value.SetString("x");
  EXPECT_FALSE(wormhole->SetPropertyEx(&ctx, "Hole", 21, value));

  KcFieldVariant got;
  // Id 4 could be set a few lines above, yet it cannot be read back: being settable does not make
  // a property published.
  EXPECT_FALSE(wormhole->GetProperty(4, got)) << "not published";
  ASSERT_TRUE(wormhole->GetProperty(10, got));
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
                                             "Title", "Font"}));
  // The font group's members are the font's, with a new control's values.
  KcPropertyInfo* font = set.FindInfo(20);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetFieldType(), CFInterface);
  ASSERT_NE(font->GetChildren(), nullptr);
  EXPECT_NE(font->GetChildren()->FindInfo(KcFontObj::SizeDispId), nullptr);
  EXPECT_NE(font->GetChildren()->FindInfo(KcFontObj::ColorDispId), nullptr);
  LONG dispId = 0;
  // Published names are looked up without regard to case, and the id found is the one that
  // SetPropertyEx took above.
  ASSERT_TRUE(wormhole->GetPropertyDispId("depthlimit", &dispId));
  EXPECT_EQ(dispId, 10);
  wormhole->Release();
}

TEST(NavState, KeepsTheViewAndClonesAllButTheGlobalSet) {
  KcViewerState viewer;
  // Opposite corners of the viewed box; its centre, ((2 + 4) / 2, (-3 - 1) / 2) = (3, -2), is the
  // location the state must keep.
  const KcWPoint a(2, -3), b(4, -1);
  viewer.UpdateLocation(KcWBox(&a, &b), 250, false);
  TestContext ctx;
  ctx.SetViewerState(&viewer);
  // Emptied first, so that the count of 2 below covers just the sets pushed here.
  ctx.ClearIdentifierSetStack();
  auto* globals = new KcVariableDLP;
  auto* scene = new KcParameterSet("Scene1", KcIdentifierSet::SceneParameters, globals);
  auto* global = new KcParameterSet("global", KcIdentifierSet::GlobalParameters, globals);
  // The global set goes in first and ends up at the head; the scene's set, pushed last, is the
  // innermost scope at the tail.
  ctx.PushIdentifierSet(global);
  ctx.PushIdentifierSet(scene);

  auto* state = new KcNavState("Scene1", &ctx, true);
  EXPECT_EQ(state->GetSceneName(), "Scene1");
  EXPECT_TRUE(state->IsWormholeState());
  EXPECT_DOUBLE_EQ(state->GetViewerLocation().x, 3);
  EXPECT_DOUBLE_EQ(state->GetViewerLocation().y, -2);
  EXPECT_DOUBLE_EQ(state->GetViewerElevation(), 250);
  KcIdentifierSetDLP* sets = state->GetIdentifierSetStack();
  ASSERT_EQ(sets->GetCount(), 2);
  // Sharing means that a later change to a global value is seen through the kept state too, while
  // the clone keeps the scene's parameters as they were.
  EXPECT_EQ(sets->GetHead(), global) << "the global set is shared";
  EXPECT_NE(sets->GetTail(), scene) << "a scene's set is cloned";
  EXPECT_EQ(sets->GetTail()->GetScopeName(), "Scene1");
  state->Release();
  ctx.SetViewerState(nullptr);
  global->Release();
  scene->Release();
  // The sets were built from this list but do not free it, so the test deletes it once they are
  // released.
  delete globals;
}

// A host that records scene requests and can make the wormhole's window
// and contexts for any canvas.
class WormholeHost : public NullDisplayMgr {
 public:
  // Accepts a request but delivers no scene. A test plays the answer itself by calling
  // OnSceneAvailable or OnSceneUnAvailable with the id logged here, as in "Inner#0".
  bool RequestWormholeScene(const CString& name, KcWormholeObj*, DWORD id) override {
    requests.push_back(std::string(name) + "#" + std::to_string(id));
    return true;
  }
  void CancelSceneRequest(KcWormholeObj*, DWORD id) override { cancels.push_back(static_cast<int>(id)); }
  // Makes the window inside the request, so it is live as soon as the control's InitContext
  // returns.
  bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override {
    // A context made for an inner canvas gets this same host, so requests from inside a wormhole
    // are recorded here too.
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
  // The second request withdraws the first under its id, 0, before the wormhole waits for 1.
  // Answers are told apart by this id alone, since both ask for the same scene.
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

TEST(WormholeObj, TheFontIsSetThroughItsGroup) {
  KcWormholeObj* wormhole = NewWormhole();
  EXPECT_TRUE(wormhole->GetFontObj()->GetBold());
  EXPECT_DOUBLE_EQ(wormhole->GetFontObj()->GetSize(), 8.0);
  EXPECT_EQ(wormhole->GetPropertyInterface(KcWormholeObj::FontDispId), wormhole->GetFontObj());
  EXPECT_EQ(wormhole->GetPropertyInterface(8), nullptr) << "no fill group";

  // A property statement reaches the font through the path 20.2.
  TestContext ctx;
  // Statements find their object by name in the context, so the wormhole must be entered as "Hole"
  // before any of them runs.
  ctx.PutGlyph("Hole", wormhole);
  KcStmtBeginProperties begin("Hole");
  KcStmtSetNumericProperty size("Hole", Path(KcWormholeObj::FontDispId, KcFontObj::SizeDispId), kAnyFieldType,
                                new KcNftnConstant(14.0));
  KcStmtEndProperties end("Hole");
  // The setter runs between begin and end, the bracket in which a glyph takes its properties.
  begin.Perform(&ctx);
  size.Perform(&ctx);
  end.Perform(&ctx);
  // The message is evaluated only when the check fails, that is, when the list has an entry, so
  // front() is not called on an empty list.
  EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
  EXPECT_DOUBLE_EQ(wormhole->GetFontObj()->GetSize(), 14.0);
  wormhole->Release();
}

// Statements making a rectangle of the width and height centred on the
// point (inches), filled with the colour.
void AddBox(KcAxlStmtDLP* statements, const CString& name, KcWPoint centre, double width, double height,
            COLORREF colour) {
  // The order in the list is the order of running: the first statement makes the glyph, and the
  // others find it by name. The list takes over the statements, so nothing is freed here.
  statements->AddTail(new KcStmtCreateGraphic(name, RectangleObj));
  statements->AddTail(new KcStmtBeginProperties(name));
  statements->AddTail(new KcStmtSetNumericProperty(name, Path(KcBoxShapeObj::WidthDispId), kAnyFieldType,
                                                   new KcNftnConstant(width)));
  statements->AddTail(new KcStmtSetNumericProperty(name, Path(KcBoxShapeObj::HeightDispId), kAnyFieldType,
                                                   new KcNftnConstant(height)));
  statements->AddTail(new KcStmtSetPointProperty(name, Path(KcBoxShapeObj::LocationDispId), kAnyFieldType,
                                                 new KcPftnConstant(centre)));
  // The colour belongs to the fill group and is reached by a path of two ids. It travels as a
  // double, which holds a 32-bit COLORREF exactly.
  statements->AddTail(new KcStmtSetNumericProperty(
      name, Path(KcBoxShapeObj::FillStyleDispId, KcBrushObj::ForegroundColorDispId), kAnyFieldType,
      new KcNftnConstant(static_cast<double>(colour))));
  statements->AddTail(new KcStmtEndProperties(name));
}

// The inner scene: one green rectangle around the origin.
KcSceneObj* InnerScene(KcGraphicCanvas* canvas) {
  auto* statements = new KcAxlStmtDLP;
  AddBox(statements, "Box", KcWPoint(0, 0), 1.0, 0.6, RGB(40, 180, 60));
  // The last argument names one of the glyphs the statements make: here the only box, in
  // TwoBoxScene the composite of both.
  auto* method = new KcSimpleCGM("Inner", statements, "Box");
  auto* scene = new KcSceneObj("Inner", canvas, method);
  // The scene keeps its own reference to the method. The caller gets the scene with one reference
  // and releases it after handing it to the wormhole.
  method->Release();
  return scene;
}

// Sets up a wormhole of 2.0 by 1.2 inches on an outer canvas, but leaves InitContext to the tests:
// that call makes the window and asks for the scene, and a test may want to change the depth limit
// before it.
class WormholeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    m_canvas = new KcStdCanvas(m_outer.wnd(), 0);
    m_outer.Show(m_canvas);
    m_canvas->Release();
    // Gives the canvas as many world units as the window has pixels. The vertical range runs from
    // -200 to 0, which is why places on this canvas have negative y values.
    const KcWRange horizontal(0, 300), vertical(-200, 0);
    m_canvas->reset(&horizontal, &vertical);
    m_ctx.SetDisplayMgr(&m_host);
    m_wormhole = NewWormhole(m_canvas);
    m_wormhole->OnPropertiesBegin(&m_ctx);
    m_wormhole->SetLocation(KcWPoint(1.5, -1.0));
    m_wormhole->SetWidth(2.0);
    m_wormhole->SetHeight(1.2);
    m_wormhole->OnPropertiesComplete(&m_ctx);
  }
  void TearDown() override {
    // The site goes before the last reference: closing the window reports to the host, which must
    // still be there, and the window is a child of the outer one.
    m_wormhole->DestroyControlSite();
    m_wormhole->Release();
  }

  // Members are destroyed in reverse order, so the context goes before the host it points to, and
  // the outer window outlives both.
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
  // No test code asks for the scene. Making the window is enough, and the request carries id 0,
  // which the answer below must repeat.
  EXPECT_EQ(m_host.requests, std::vector<std::string>{"Inner#0"}) << "the first initial update asks for the scene";
  EXPECT_EQ(window->SendMessage(KcWormholeWnd::kUserNotifyMessage, KcWormholeObj::NotifyRefresh, 0), 1)
      << "before the drawing exists, a refresh does nothing";

  // The scene is made on the wormhole's own canvas, since that is the one it will be drawn on, and
  // not on the outer canvas.
  KcSceneObj* scene = InnerScene(window->GetCanvas());
  m_wormhole->OnSceneAvailable(scene, 0);
  // The window holds the scene by now, so the pointer can still be compared after the test gives
  // up its reference.
  scene->Release();
  EXPECT_EQ(window->GetSceneObj(), scene);
  window->Invalidate();
  // Paints at once, without waiting for the message loop. The scene is populated by drawing, so
  // IsPopulated would not hold before this.
  window->UpdateWindow();
  EXPECT_TRUE(window->IsPopulated());
  // The rectangle sits in the middle of the wormhole window.
  CRect client;
  window->GetClientRect(&client);
  CClientDC dc(window);
  // The box is 1.0 by 0.6 inches in a window of 2.0 by 1.2, so it covers the middle half each way.
  // The centre shows its colour, and a point near the corner shows the background.
  EXPECT_EQ(dc.GetPixel(client.Width() / 2, client.Height() / 2), RGB(40, 180, 60));
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 255, 255));
  const std::string picture = std::string(KORVANE_BINARY_DIR) + "/axl_wormhole.png";
  EXPECT_TRUE(korvane::SaveWindowAsPng(m_outer.hwnd(), picture.c_str()));

  // A zero-size resize changes nothing; the window going tells the host.
  KcStdWormholeCanvas* canvas = window->GetCanvas();
  // Only the width is 0. One empty side is enough for the canvas to keep its former view, so its
  // width still equals the one measured above.
  window->SetWindowPos(nullptr, 0, 0, 0, 10, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(canvas->GetViewWidth(), client.Width());
  m_wormhole->DestroyControlSite();
  EXPECT_EQ(m_host.destroyed, std::vector<KcGraphicCanvas*>{canvas});
  EXPECT_EQ(m_wormhole->GetWormholeScene(), nullptr);
}

// Two rectangles side by side, left red and right blue, in a composite.
KcSceneObj* TwoBoxScene(KcGraphicCanvas* canvas) {
  auto* statements = new KcAxlStmtDLP;
  // The boxes are 0.6 wide and centred half an inch either side of the origin: one spans -0.8 to
  // -0.2, the other 0.2 to 0.8. The gap of 0.4 keeps a point over one well clear of the other.
  AddBox(statements, "Left", KcWPoint(-0.5, 0), 0.6, 0.6, RGB(200, 30, 30));
  AddBox(statements, "Right", KcWPoint(0.5, 0), 0.6, 0.6, RGB(30, 30, 200));
  auto* parts = new KcStringDLP;
  parts->AddTail(new CString("Left"));
  parts->AddTail(new CString("Right"));
  // The composite refers to its parts by name, so its statement must follow those that make the
  // boxes.
  statements->AddTail(new KcStmtCreateComposite("Pair", parts, CompositeObj));
  auto* method = new KcSimpleCGM("Inner", statements, "Pair");
  auto* scene = new KcSceneObj("Inner", canvas, method);
  method->Release();
  return scene;
}

TEST_F(WormholeWindow, TheBackgroundIsTheScenesAndItsParametersReachItsContexts) {
  ASSERT_TRUE(m_wormhole->InitContext(&m_ctx));
  KcWormholeWnd* window = m_wormhole->GetWormholeWnd();
  KcSceneObj* scene = InnerScene(window->GetCanvas());
  scene->SetBkColor(RGB(250, 240, 200));
  KcVariableDLP variables;
  auto* depth = new KcVariable("Depth", false, SFInt);
  variables.AddTail(depth);
  depth->Release();
  // The variables are set before the scene is handed over, so that they are in place for whatever
  // the wormhole runs with it.
  ASSERT_TRUE(scene->SetLocalVariables(&variables));
  m_wormhole->OnSceneAvailable(scene, 0);
  scene->Release();
  window->Invalidate();
  window->UpdateWindow();
  CClientDC dc(window);
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(250, 240, 200));

  // The host supplies a plain TestContext. The execution object, the parameter scope and the entry
  // on the wormhole stack checked below are added by the wormhole. The context belongs to the
  // caller.
  std::unique_ptr<KcAxlContext> inner(m_wormhole->CreateAxlContext(window->GetCanvas()));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetExecutionObj(), scene);
  auto* parameters = dynamic_cast<KcParameterSet*>(inner->GetIdentifierSetStack()->GetTail());
  ASSERT_NE(parameters, nullptr) << "the scene's parameters are the innermost scope";
  EXPECT_EQ(parameters->GetScopeName(), "Inner");
  EXPECT_EQ(parameters->GetType(), KcIdentifierSet::SceneParameters);
  // The set refers to the scene's own variable and not to a copy, so a value assigned through the
  // context reaches the scene.
  EXPECT_EQ(parameters->GetParameter("depth"), scene->GetLocalVariables()->GetHead());
  EXPECT_EQ(inner->GetWormholeStack()->GetTail(), m_wormhole);
}

// The point of the inner client point in the outer canvas window.
KcSPoint OuterPoint(CWnd* outer, CWnd* inner, int x, int y) {
  // The two client areas have different origins, so the point goes through screen coordinates, the
  // one system both windows can convert to and from.
  CPoint point(x, y);
  inner->ClientToScreen(&point);
  outer->ScreenToClient(&point);
  return KcSPoint(point);
}

TEST_F(WormholeWindow, ToolTipsComeFromTheInnerGlyphAndCloseOnceWhenItChanges) {
  ASSERT_TRUE(m_wormhole->InitContext(&m_ctx));
  KcWormholeWnd* window = m_wormhole->GetWormholeWnd();
  KcSceneObj* scene = TwoBoxScene(window->GetCanvas());
  m_wormhole->OnSceneAvailable(scene, 0);
  scene->Release();
  window->Invalidate();
  window->UpdateWindow();
  ASSERT_TRUE(window->IsPopulated());
  KcGlyph* left = scene->GetChildObj("Left");
  KcGlyph* right = scene->GetChildObj("Right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  left->SetToolTipText("left box");
  right->SetToolTipText("right box");

  CRect client;
  window->GetClientRect(&client);
  const int middle = client.Height() / 2;
  // 48 pixels are half an inch at 96 dots per inch, the distance of each box's centre from the
  // middle of the scene.
  const KcSPoint overLeft = OuterPoint(m_outer.wnd(), window, client.Width() / 2 - 48, middle);
  const KcSPoint overRight = OuterPoint(m_outer.wnd(), window, client.Width() / 2 + 48, middle);
  CString text;
  KcSBox area;
  // Whatever an earlier query left remembered, the second query on a glyph
  // answers.
  m_wormhole->GetToolTip(overLeft, text, area);
  ASSERT_TRUE(m_wormhole->GetToolTip(overLeft, text, area));
  EXPECT_EQ(text, "left box");
  EXPECT_TRUE(area.Contains(&overLeft)) << "the tip box is in outer coordinates";
  // The first query over another glyph answers false and forgets the old one, so that the caller
  // closes the open tip; the next query at the same point gives the new text.
  EXPECT_FALSE(m_wormhole->GetToolTip(overRight, text, area)) << "the tip closes once";
  ASSERT_TRUE(m_wormhole->GetToolTip(overRight, text, area));
  EXPECT_EQ(text, "right box");
  // The plain walk answers at once and remembers nothing.
  ASSERT_TRUE(m_wormhole->GetToolTip2(overLeft, text, area));
  EXPECT_EQ(text, "left box");
  // Had GetToolTip2 remembered the left box, this query would find a changed glyph and answer
  // false to close the tip. That it answers true shows the right box is still the remembered one.
  EXPECT_TRUE(m_wormhole->GetToolTip(overRight, text, area));

  // Over the background no inner glyph has a tip.
  const KcSPoint corner = OuterPoint(m_outer.wnd(), window, 3, 3);
  EXPECT_FALSE(m_wormhole->GetToolTip2(corner, text, area));
}

TEST_F(WormholeWindow, AWormholeNeverShownStillPrints) {
  ASSERT_TRUE(m_wormhole->InitContext(&m_ctx));
  KcWormholeWnd* window = m_wormhole->GetWormholeWnd();
  window->ShowWindow(SW_HIDE);  // as if scrolled out of view: never painted
  KcSceneObj* scene = InnerScene(window->GetCanvas());
  m_wormhole->OnSceneAvailable(scene, 0);
  scene->Release();
  // Pins the starting point: handing over the scene does not populate it, so the drawing further
  // down has to.
  ASSERT_FALSE(window->IsPopulated());

  CClientDC screen(m_outer.wnd());
  CDC memory;
  CBitmap bitmap;
  ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 300, 200));
  CGdiObject* old = memory.SelectObject(&bitmap);
  // Black differs from the inner scene's white background, so untouched pixels can be told from
  // drawn ones.
  memory.FillSolidRect(0, 0, 300, 200, RGB(0, 0, 0));
  // This flag makes the draw context below take a memory device for a printer, so the printing
  // path runs and its pixels can still be read back.
  memory.m_bPrinting = TRUE;
  {
    KcDrawContext dc(m_canvas, &memory);
    ASSERT_EQ(dc.GetDCType(), KcDrawContext::PrinterDC);
    m_wormhole->PerformDraw(&dc);
  }
  EXPECT_TRUE(window->IsPopulated());
  CRect client;
  // The rectangle is in the outer window's pixels, which are also those of the bitmap, so it can
  // be used to read the bitmap directly.
  m_wormhole->GetClientRect(client);
  EXPECT_EQ(memory.GetPixel(client.CenterPoint().x, client.CenterPoint().y), RGB(40, 180, 60))
      << "the inner scene, centred";
  EXPECT_EQ(memory.GetPixel(client.left + 2, client.top + 2), RGB(255, 255, 255)) << "the background";
  EXPECT_EQ(memory.GetPixel(2, 2), RGB(0, 0, 0)) << "nothing outside the window's place";
  // The bitmap is declared after the device context and destroyed before it, and GDI does not
  // delete a bitmap that is still selected. The old one therefore goes back in first.
  memory.SelectObject(old);
}

TEST_F(WormholeWindow, AWormholeOutOfViewAndATabbedControlPrintToThePdf) {
  ASSERT_TRUE(m_wormhole->InitContext(&m_ctx));
  KcWormholeWnd* window = m_wormhole->GetWormholeWnd();
  window->ShowWindow(SW_HIDE);  // scrolled out of view: never painted
  KcSceneObj* scene = InnerScene(window->GetCanvas());
  m_wormhole->OnSceneAvailable(scene, 0);
  scene->Release();
  auto* control = new axl_test::TestControl("Tabbed", m_canvas, KcControlObj::TabbedBorder);
  control->SetTitle("Orders");
  control->PlaceAt(KcWBox(20, -180, 120, -140));
  ASSERT_TRUE(control->InitContext(&m_ctx));
  // Printing goes by what the canvas holds, so both must be added to it before the print area is
  // initialized.
  m_canvas->AddObj(m_wormhole);
  m_canvas->AddObj(control);

  axl_test::DefaultPrinter printer;
  ASSERT_TRUE(printer.ready);
  KcPageSetup* pageSetup = new KcPageSetup;
  KcPrintArea area(m_canvas, pageSetup);
  ASSERT_TRUE(area.Initialize(&printer.dialog, false));
  ASSERT_EQ(area.GetNumPages(), 1);
  const std::string pdf = std::string(KORVANE_BINARY_DIR) + "/axl_wormhole_print.pdf";
  // Removes the file of an earlier run, so that a print that writes nothing cannot pass on old
  // pages.
  std::remove(pdf.c_str());
  axl_test::PrintToPdf(area, printer, pdf);
  EXPECT_TRUE(window->IsPopulated()) << "loaded for printing";

  // The page at 96 dots per inch.
  const gpk_test::RenderedPage page = gpk_test::RenderPdfPage(pdf, 1, 96, "axl_wormhole_print.png");
  const int width = page.width, height = page.height;
  auto at = [&](int x, int y) { return page.At(x, y); };
  // The inner scene's rectangle sits in the middle of the wormhole's white
  // background: on its middle row the frame is as far to the left as to the
  // right.
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (gpk_test::NearColor(at(x, y), RGB(40, 180, 60))) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
  // If no green pixel was found, left is still the page width and right is -1. The difference is
  // then negative and the test stops here, before a row is worked out from empty bounds.
  ASSERT_GT(right - left, 10) << "the inner scene's rectangle";
  const int row = (top + bottom) / 2;
  // The white run beside the rectangle's outline, going by `step`.
  auto whiteRun = [&](int x, int step) {
    while (x >= 0 && x < width && at(x, row) != RGB(255, 255, 255)) x += step;
    // The loop above has passed the rest of the fill and the outline, so counting starts at the
    // first white pixel and ends at the wormhole's frame or the edge of the page.
    int run = 0;
    for (; x >= 0 && x < width && at(x, row) == RGB(255, 255, 255); x += step) ++run;
    return run;
  };
  const int before = whiteRun(left, -1), after = whiteRun(right, 1);
  EXPECT_GT(before, 10);
  EXPECT_NEAR(before, after, 6) << "centred in the wormhole (the frame has white edges)";

  // The canvas lets go of both while they still have their sites; the fixture takes down the
  // wormhole's afterwards.
  m_canvas->RemoveObj(control);
  m_canvas->RemoveObj(m_wormhole);
  control->DestroyControlSite();
  control->Release();
  pageSetup->Release();
}

// A whole scene to the PDF printer: a wormhole scrolled out of view, a
// tabbed control, a script object (which prints nothing) and a table of 200
// rows split between its rows across pages, each page's piece framed.
TEST_F(WormholeWindow, ASceneWithEveryKindOfWindowAndALongTablePrintsInPages) {
  // The script object needs COM and MFC's control containment, so both are started before it is
  // made and ended after it is gone, in the reverse order.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  AfxEnableControlContainer();
  ASSERT_TRUE(m_wormhole->InitContext(&m_ctx));
  KcWormholeWnd* window = m_wormhole->GetWormholeWnd();
  window->ShowWindow(SW_HIDE);
  KcSceneObj* inner = InnerScene(window->GetCanvas());
  m_wormhole->OnSceneAvailable(inner, 0);
  inner->Release();
  auto* control = new axl_test::TestControl("Tabbed", m_canvas, KcControlObj::TabbedBorder);
  control->SetTitle("Orders");
  control->PlaceAt(KcWBox(20, -180, 120, -140));
  ASSERT_TRUE(control->InitContext(&m_ctx));
  auto* script = new KcScriptObj("Script", m_canvas);
  ASSERT_TRUE(script->InitContext(&m_ctx));
  ASSERT_TRUE(script->GetControlHostWnd()->IsLive());

  // The table: 200 rows 0.23 inches high (so that page breaks cut rows),
  // each a box two inches wide,
  // in the scene's composite below the windows.
  double inch = 0;
  // One inch in this canvas's world units. The rows are sized with it, since a TestBox takes its
  // box in world units and not in inches.
  m_canvas->InchesToWorldDim(1, &inch, false);
  auto* scene = new KcSceneObj("Outer", m_canvas);
  m_canvas->AddObj(scene);
  auto* composite = new KcCompositeObj(m_canvas, nullptr);
  scene->AddDisplayObject(composite);
  composite->Release();
  auto* table = new KcTableObj(m_canvas);
  KcGraphicObjDLP rows;
  for (int i = 0; i < 200; ++i) {
    // Alternating colours let the scans below tell a row from its neighbour. 200 rows of 0.23
    // inches make the 46 inches that the page count relies on.
    auto* row = new gpk_test::TestBox(m_canvas, KcWBox(0, 0, 2 * inch, inch * 0.23), i % 2 == 0 ? RGB(30, 60, 200)
                                                                                             : RGB(250, 200, 40));
    rows.AddTail(row);
    row->Release();
  }
  table->SetChildObjects(&rows);
  {
    gpk_test::CollectingContext context;
    table->OnPropertiesBegin(&context);
    KcFieldVariant value;
    value.SetPoint(KcWPoint(1.5, -2.5));
    table->SetPropertyEx(&context, "Table", KcTableObj::LocationDispId, value);
    value.SetInt(1);
    table->SetPropertyEx(&context, "Table", KcTableObj::BorderTypeDispId, value);
    value.SetColor(RGB(200, 30, 30));
    table->SetPropertyEx(&context, "Table", KcTableObj::BorderColorDispId, value);
    // Without spacing or padding the rows touch, so the table is as high as its rows together and
    // a page can begin directly with a row.
    value.SetFloat(0);
    table->SetPropertyEx(&context, "Table", KcTableObj::CellSpacingDispId, value);
    table->SetPropertyEx(&context, "Table", KcTableObj::CellPaddingDispId, value);
    table->OnPropertiesComplete(&context);
  }
  ASSERT_TRUE(table->IsLaidOut());
  KcGraphicObjDLP children;
  children.AddTail(table);
  table->Release();
  composite->SetChildObjects(&children);
  // Boxes are worked out from the inside: the composite's from the table, then the scene's from
  // the composite. The other way round the scene would take a box that is out of date.
  composite->UpdateCompositeBox();
  scene->UpdateCompositeBox();
  m_canvas->AddObj(m_wormhole);
  m_canvas->AddObj(control);
  m_canvas->AddObj(script);
  const KcWBox before = table->get_bbox();

  axl_test::DefaultPrinter printer;
  ASSERT_TRUE(printer.ready);
  KcPageSetup* pageSetup = new KcPageSetup;
  // Allows the table to be split between its rows. The insert-object breaks for the vertical axis
  // are switched on as well, and both must be set before the area paginates.
  pageSetup->SetTableBreak(true);
  KcPrintArea area(m_canvas, pageSetup);
  area.SetInsertObjectBreaks(KcPrintArea::AxisVertical, true);
  ASSERT_TRUE(area.Initialize(&printer.dialog, false));
  ASSERT_TRUE(area.Paginate());
  ASSERT_EQ(area.GetNumPagesWide(), 1);
  const int pages = area.GetNumPages();
  ASSERT_GE(pages, 5) << "46 inches of rows under the windows";
  KcWBoxPtrArray* pieces = nullptr;
  // The map gives, for this table, one box for each page it reaches; printing draws a frame around
  // each. The array stays with the map and is not freed here.
  ASSERT_TRUE(m_canvas->GetTableBordersMap()->Lookup(table, pieces));
  EXPECT_EQ(pieces->GetSize(), pages);
  const std::string pdf = std::string(KORVANE_BINARY_DIR) + "/axl_scene_print.pdf";
  std::remove(pdf.c_str());
  axl_test::PrintToPdf(area, printer, pdf);
  ASSERT_EQ(gpk_test::PdfPageCount(pdf), pages);
  EXPECT_EQ(table->get_bbox(), before) << "after printing the rows stand where the screen has them";

  // At 20 dots per inch the printable area starts half an inch in, (10, 10).
  // Page 1: the wormhole's inner rectangle; the following pages start with
  // a row right at the top of the printable area, under the red frame of
  // that page's piece.
  const gpk_test::RenderedPage first = gpk_test::RenderPdfPage(pdf, 1, 40, "axl_scene_print_page1.png");
  int green = 0;
  for (int y = 0; y < first.height; ++y)
    for (int x = 0; x < first.width; ++x) green += gpk_test::NearColor(first.At(x, y), RGB(40, 180, 60)) ? 1 : 0;
  EXPECT_GT(green, 20) << "the wormhole out of view prints its scene";
  // Row colours: 1 blue, 2 yellow, 0 anything else.
  auto rowColour = [](COLORREF colour) {
    return gpk_test::NearColor(colour, RGB(30, 60, 200)) ? 1 : gpk_test::NearColor(colour, RGB(250, 200, 40)) ? 2 : 0;
  };
  // Each later page starts with a whole row (0.23 inches, about 9 dots)
  // right at the top of the printable area, each page but the last ends
  // with white where the next row did not fit, and each frames its piece
  // in red.
  for (int page = 1; page <= pages; ++page) {
    const gpk_test::RenderedPage next =
        page == 1 ? first
                  : gpk_test::RenderPdfPage(pdf, page, 40, "axl_scene_print_page" + std::to_string(page) + ".png");
    int left = next.width, right = -1;
    for (int y = 0; y < next.height; ++y)
      for (int x = 0; x < next.width; ++x)
        if (rowColour(next.At(x, y)) != 0) left = std::min(left, x), right = std::max(right, x);
    // Without a row pixel the bounds stay crossed, left at the page width and right at -1, so a
    // page that shows no row stops the test.
    ASSERT_LT(left, right) << "page " << page;
    const int middle = (left + right) / 2;
    if (page > 1) {
      // The pages are rendered at 40 dots per inch, so a margin of half an inch ends at dot 20. Up
      // to four dots of frame and outline are skipped before the row's colour is read.
      int y = 20;
      while (y < 24 && rowColour(next.At(middle, y)) == 0) ++y;  // the row's outline
      const int colour = rowColour(next.At(middle, y));
      int run = 0;
      while (rowColour(next.At(middle, y + run)) == colour && colour != 0) ++run;
      // A whole row is 0.23 x 40, about 9 dots, less its outline. A run of 7 allows for that,
      // while the remainder of a cut row would be shorter. If no row colour was found, the run is
      // 0 and the check fails.
      EXPECT_GE(run, 7) << "page " << page << " starts with a whole row";
    }
    if (page < pages) {
      // The last dot row above a bottom margin of 20 dots. A table simply cut at the page's end
      // would show a row's colour here.
      EXPECT_EQ(next.At(middle, next.height - 21), RGB(255, 255, 255)) << "page " << page << " ends before a cut";
    }
    int frame = 0;
    for (int row = 20; row < next.height; ++row)
      for (int x = left - 3; x <= right + 3; ++x) {
        const COLORREF pixel = next.At(x, row);
        // Counts pixels that are mostly red. The border (200, 30, 30) passes; the blue rows fail
        // on red, with 30, and the yellow ones on green, with 200. The columns reach 3 dots beyond
        // the rows, because the frame lies around them.
        frame += GetRValue(pixel) > 100 && GetGValue(pixel) < 90 && GetBValue(pixel) < 90 ? 1 : 0;
      }
    EXPECT_GT(frame, 40) << "page " << page << " frames its piece";
  }

  m_canvas->RemoveObj(script);
  m_canvas->RemoveObj(control);
  m_canvas->RemoveObj(m_wormhole);
  // The maps kept for the canvas refer to the table, so they are cleared before the scene lets go
  // of its objects.
  KcPrintArea::ClearCanvasMaps(m_canvas);
  scene->ClearDisplayObjects();
  m_canvas->RemoveObj(scene);
  scene->Release();
  script->DestroyControlSite();
  script->Release();
  control->DestroyControlSite();
  control->Release();
  pageSetup->Release();
  AfxEnableControlContainer(nullptr);
  CoUninitialize();
}

TEST_F(WormholeWindow, AViewpointCentresItsPointAtItsScale) {
  ASSERT_TRUE(m_wormhole->InitContext(&m_ctx));
  KcWormholeWnd* window = m_wormhole->GetWormholeWnd();
  KcSceneObj* scene = InnerScene(window->GetCanvas());
  m_wormhole->OnSceneAvailable(scene, 0);
  scene->Release();
  KcViewpoint viewpoint("Corner", false);
  viewpoint.SetLocation(2.0, 3.0);
  viewpoint.SetElevation(50);
  window->SetViewpoint(viewpoint);
  KcStdWormholeCanvas* canvas = window->GetCanvas();
  // Elevation 50 gives a scale of 2 on both axes, in keeping with 100 being the elevation of
  // natural size.
  EXPECT_DOUBLE_EQ(canvas->get_x_transform(), 2.0);
  EXPECT_DOUBLE_EQ(canvas->get_y_transform(), 2.0);
  const KcWPoint inches(2.0, 3.0);
  KcWPoint point;
  canvas->InchesToWorldPoint(&inches, &point, false);
  const KcWPoint centre = window->GetCenter();
  KcWPoint pixel;
  // Only the horizontal size of a pixel is worked out; it serves as the tolerance for both axes.
  canvas->InchesToWorldDim(1.0 / 96, &pixel.x, false);
  EXPECT_NEAR(centre.x, point.x, 2 * pixel.x) << "within a pixel or two";
  EXPECT_NEAR(centre.y, point.y, 2 * pixel.x);
}

TEST_F(WormholeWindow, AControlInsideAsksForItsWindowOnlyWhileTheWormholeShows) {
  ASSERT_TRUE(m_wormhole->InitContext(&m_ctx));
  KcWormholeWnd* window = m_wormhole->GetWormholeWnd();
  auto* control = new axl_test::TestControl("Inner", window->GetCanvas());
  EXPECT_TRUE(control->IsClientInView());
  // Nothing encloses the wormhole, so its depth is 0, and a limit of 0 already hides it. The
  // control is unchanged; its answer turns because its canvas belongs to a wormhole that no longer
  // shows.
  m_wormhole->SetDepthLimit(0);
  EXPECT_FALSE(control->IsClientInView()) << "the wormhole's limit applies inside it";
  TestContext inner(window->GetCanvas());
  inner.SetDisplayMgr(&m_host);
  // Succeeds without a window: being out of view only puts the request off, and the control stays
  // ready to ask later.
  EXPECT_TRUE(control->InitContext(&inner));
  EXPECT_FALSE(control->IsRequestPending());
  EXPECT_FALSE(control->GetControlHostWnd()->IsLive());
  m_wormhole->SetDepthLimit(4);
  // A camera change is the moment at which the control looks again whether it shows. It does not
  // need a viewer state for that, so null will do.
  control->OnCameraChange(nullptr);
  EXPECT_TRUE(control->GetControlHostWnd()->IsLive()) << "a camera change brings it into view";
  // The control's window lies inside the wormhole's, so it is taken down here, before the fixture
  // destroys the outer one.
  control->DestroyControlSite();
  control->Release();
}

TEST_F(WormholeWindow, NestedAsDeepAsItsLimitItGetsNoWindow) {
  // Set before InitContext, because that is where the window is asked for. The window object
  // exists all the same, but it is not live, and without a window no scene is requested.
  m_wormhole->SetDepthLimit(0);
  m_wormhole->InitContext(&m_ctx);
  EXPECT_FALSE(m_wormhole->GetWormholeWnd()->IsLive());
  EXPECT_TRUE(m_host.requests.empty());
}

// Presses (and double clicks) seen by each canvas.
std::map<KcGraphicCanvas*, int> g_presses;

// The callback is a plain function with no place for state of its own, so the counts sit at file
// scope and each test clears them first. Looking up a canvas that was never pressed gives 0.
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
  // The window rectangle is in screen coordinates, which the synthetic click takes. The press is
  // delivered only when the pending messages are dispatched, so the counts are read after that.
  korvane::synthetic::Click(rect.CenterPoint());
  korvane::DispatchPendingMessages();
  EXPECT_EQ(g_presses[m_canvas], 1);
  EXPECT_EQ(g_presses[window->GetCanvas()], 0);

  KcFieldVariant on;
  on.SetBoolean(true);
  ASSERT_TRUE(m_wormhole->SetPropertyEx(&m_ctx, "Hole", KcWormholeObj::PassThroughEventsDispId, on));
  korvane::synthetic::Click(rect.CenterPoint());
  korvane::DispatchPendingMessages();
  // Still 1 from the first click: once input passes through, the inner canvas gets the press in
  // place of the outer one, not in addition to it.
  EXPECT_EQ(g_presses[m_canvas], 1);
  EXPECT_EQ(g_presses[window->GetCanvas()], 1);
}

TEST_F(WormholeWindow, WindowsMadeInsideSendTheirInputToTheWormhole) {
  ASSERT_TRUE(m_wormhole->InitContext(&m_ctx));
  KcWormholeWnd* window = m_wormhole->GetWormholeWnd();
  g_presses.clear();
  m_canvas->SetMouseEventCB(CountPress);
  window->GetCanvas()->SetMouseEventCB(CountPress);
  // A plain child window covering the middle of the wormhole: on its own it
  // does nothing with a click.
  static const ATOM registered = [] {
    // A class name can be registered only once in a process, so a static initializer does it, and
    // repeated runs of the test reuse the class.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &::DefWindowProcA;
    windowClass.lpszClassName = "KorvaneWormholeTestChild";
    return ::RegisterClassA(&windowClass);
  }();
  (void)registered;
  CWnd child;
  // The child covers 40 to 120 by 20 to 80 in the wormhole's client area, so a click at its middle
  // falls on the child and not on the wormhole's window itself.
  ASSERT_TRUE(child.CreateEx(0, "KorvaneWormholeTestChild", "", WS_CHILD | WS_VISIBLE, CRect(40, 20, 120, 80),
                             window, 0));
  CRect rect;
  child.GetWindowRect(&rect);
  korvane::synthetic::Click(rect.CenterPoint());
  korvane::DispatchPendingMessages();
  EXPECT_EQ(g_presses[m_canvas], 1) << "through the wormhole window to the outer canvas";
  EXPECT_EQ(g_presses[window->GetCanvas()], 0);
  child.DestroyWindow();

  // Escape in the wormhole gives the focus back to the outer canvas window.
  window->SetFocus();
  // Sent straight to the window, so the test depends on its key handling alone and not on how the
  // queue routes keys.
  window->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_NE(CWnd::GetFocus(), nullptr);
  // Compares window handles, because the CWnd that GetFocus returns need not be the same object as
  // the one the host window keeps.
  EXPECT_EQ(CWnd::GetFocus()->GetSafeHwnd(), m_outer.hwnd());
}

}  // namespace
