// Execution objects and event methods: mouse input on a headless canvas runs
// the event methods of the glyphs under the mouse; the method table follows
// the level of detail; the records of event methods; the registry of live
// objects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "axl/stmts/create_method.h"
#include "axl/stmts/event_method.h"
#include "axl/stmts/property_stmts.h"
#include "axl/tests/test_context.h"
#include "axl/world/scene_obj.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/event_data.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/user/message_queue.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::RecordingDisplayMgr;
using axl_test::TestContext;
using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

// Runs event methods whose statements append a name to g_log, so a test can read off which methods
// ran and in what order. In the SceneEvents tests a method list goes to Build, which makes the
// scene and puts it on the canvas; synthetic mouse input then travels through the message queue
// and the canvas to the scene. SetUp clears g_log, since it is shared by the whole process. The
// tests outside that fixture need no window and check the method table, the text form, the
// dependencies and the archive records directly.
std::vector<std::string> g_log;

// Logs the name of the method it belongs to; optionally performs a nested
// statement after that.
class LogStmt : public KcAxlStmt {
 public:
  explicit LogStmt(const char* text) : m_text(text) {}
  KeAxlStmtType GetType() const override { return Align; }
  // The copy takes the current nested statement with it; setting then on the original afterwards
  // does not reach the copy.
  KcAxlStmt* Clone() const override { return new LogStmt(*this); }
  void Perform(KcAxlContext* ctx) override {
    g_log.push_back(m_text);
    // The name is logged before the nested call, so a method that ran again from inside it would
    // show up as a second entry.
    if (then) then(ctx);
  }
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  // Nothing is written, so a LogStmt would be lost in an archive; the record tests use
  // KcStmtSetVariable where a statement has to survive.
  void Serialize(CArchive&) override {}
  bool Write(const CString& indent, CString& text) const override {
    text = indent + m_text.c_str();
    return true;
  }
  // Empty by default, which Perform tests for. It is called later than it is set, so whatever it
  // captures by reference must still exist when the event arrives.
  std::function<void(KcAxlContext*)> then;

 private:
  std::string m_text;
};

// Returns the method with a reference the caller releases once a list holds it. The statement list
// is handed over to the method, and the pointer given back through the last parameter is borrowed:
// it serves to set LogStmt::then while the method lives.
KcEventMethod* Method(const char* name, int level = -1, LogStmt** statement = nullptr) {
  auto* statements = new KcAxlStmtDLP;
  auto* log = new LogStmt(name);
  statements->AddTail(log);
  if (statement != nullptr) *statement = log;
  return new KcEventMethod(name, statements, level);
}

// Event contexts know the scene's boxes, as a host's contexts do.
class SceneDisplayMgr : public RecordingDisplayMgr {
 public:
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override {
    auto* ctx = new TestContext(canvas);
    ctx->SetDisplayMgr(this);
    // Registering the boxes by name is what lets a statement address one, as "Box1.Width" does in
    // the click test.
    for (KcGlyph* glyph : glyphs) ctx->PutGlyph(glyph->GetGlyphName(), glyph);
    return ctx;
  }
  void RefreshCanvas(KcGraphicCanvas*, bool reread) override {
    // Calls without a reread are left out of the count, so a plain repaint does not disturb the
    // expected numbers.
    if (reread) ++refreshes;
  }
  // Borrowed pointers: the scene holds the references, so the boxes are good for lookups as long
  // as the scene keeps them.
  std::vector<KcGlyph*> glyphs;
  int refreshes = 0;
};

// A scene of two boxes, A at device (20, 20)-(120, 100) and B at
// (160, 20)-(260, 100), on a headless canvas window.
class SceneEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    canvas = new KcStdCanvas(host.wnd(), 0);
    host.Show(canvas);
    canvas->Release();
    // World y grows upwards and the visible range lies below zero, so a device y of 60 is a world
    // y of -60.
    const KcWRange horizontal(0, 300), vertical(-200, 0);
    canvas->reset(&horizontal, &vertical);
  }
  void TearDown() override {
    // The scene stays null in a test that does not call Build. Otherwise it leaves the canvas
    // first, then lets go of its boxes, and gives up the fixture's reference last.
    if (scene != nullptr) {
      canvas->RemoveObj(scene);
      scene->ClearDisplayObjects();
      scene->Release();
    }
  }

  void Build(KcEventMethodDLP& methods) {
    scene = new KcSceneObj("Scene", canvas, nullptr, &methods);
    for (auto [name, left] : {std::pair{"Box1", 20}, std::pair{"B", 160}}) {
      auto* box = new KcRectangleObj(canvas);
      box->SetGlyphName(name);
      // The corners are given as left, lower, right, upper. For Box1 that is (20, -100) to (120,
      // -20), which shows at device y 20 to 100.
      box->SetInnerBoxWorld(KcWBox(left, -100, left + 100, -20));
      scene->AddDisplayObject(box);
      display.glyphs.push_back(box);
      box->Release();
    }
    TestContext creating(canvas);
    creating.SetDisplayMgr(&display);
    ASSERT_TRUE(scene->InitExecutionObj(&creating));
    canvas->AddObj(scene);
    host.wnd()->Invalidate();
    host.wnd()->UpdateWindow();
  }

  void Press(int x, int y, korvane::synthetic::MouseButton button) {
    using namespace korvane::synthetic;
    // The queue is emptied after each step, so the canvas has handled the move before the button
    // goes down, and the press before the release.
    MoveMouse(ScreenPoint(host.hwnd(), x, y));
    korvane::DispatchPendingMessages();
    PressButton(button);
    korvane::DispatchPendingMessages();
    ReleaseButton(button);
    korvane::DispatchPendingMessages();
  }
  void MoveTo(int x, int y) {
    korvane::synthetic::MoveMouse(korvane::synthetic::ScreenPoint(host.hwnd(), x, y));
    korvane::DispatchPendingMessages();
  }

  gpk_test::CanvasHostWindow host{300, 200};
  KcStdCanvas* canvas = nullptr;
  SceneDisplayMgr display;
  KcSceneObj* scene = nullptr;
};

TEST_F(SceneEvents, PressAndReleaseRunDownUpAndClickOnce) {
  KcEventMethodDLP methods;
  LogStmt* click = nullptr;
  for (KcEventMethod* method : {Method("Box1_MouseDown"), Method("Box1_MouseUp"), Method("Box1_Click", -1, &click)}) {
    methods.AddTail(method);
    method->Release();
  }
  // The click assigns a property: one refresh follows the method.
  click->then = [](KcAxlContext* ctx) {
    KcFieldVariant width;
    width.SetFloat(1.5);
    ctx->SetIdentifierValue("Box1.Width", &width);
  };
  Build(methods);
  Press(60, 60, korvane::synthetic::MouseButton::Left);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Box1_MouseDown", "Box1_MouseUp", "Box1_Click"}));
  EXPECT_EQ(display.refreshes, 1);

  // With the right button the release runs, the click does not.
  g_log.clear();
  Press(60, 60, korvane::synthetic::MouseButton::Right);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Box1_MouseDown", "Box1_MouseUp"}));
}

TEST_F(SceneEvents, MovingBetweenGlyphsGivesOutOverAndMove) {
  KcEventMethodDLP methods;
  for (const char* name : {"Box1_MouseOver", "Box1_MouseOut", "B_MouseOver", "B_MouseMove"}) {
    KcEventMethod* method = Method(name);
    methods.AddTail(method);
    method->Release();
  }
  Build(methods);
  MoveTo(60, 60);
  // The first move entered Box1 and may have logged its MouseOver; clearing the log leaves just
  // what the step into B causes.
  g_log.clear();
  MoveTo(200, 60);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Box1_MouseOut", "B_MouseOver", "B_MouseMove"}));
}

TEST_F(SceneEvents, AMethodRaisingItsOwnEventDoesNotRecurse) {
  KcEventMethodDLP methods;
  LogStmt* statement = nullptr;
  KcEventMethod* method = Method("Box1_MouseDown", -1, &statement);
  methods.AddTail(method);
  method->Release();
  // Captured by reference because the scene does not exist until Build has run; it must be
  // assigned before Press makes the statement use it.
  KcSceneObj* owner = nullptr;
  statement->then = [&](KcAxlContext*) {
    KcMouseEventData data(LeftButton, false, false, false, KcWPoint(0, 0));
    KcEventInfo info;
    info.m_eventType = MouseDownEvent;
    info.m_eventData = &data;
    // The nested event is still answered with true, though the method is already running and is
    // not entered again. The single log entry checked below proves that.
    EXPECT_TRUE(owner->ProcessEvent(owner->GetChildObj("Box1"), nullptr, &info, nullptr));
  };
  Build(methods);
  owner = scene;
  Press(60, 60, korvane::synthetic::MouseButton::Left);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Box1_MouseDown"}));
}

TEST_F(SceneEvents, TheClickableCursorFollowsClickMethods) {
  KcEventMethodDLP methods;
  KcEventMethod* method = Method("Box1_Click");
  methods.AddTail(method);
  method->Release();
  Build(methods);
  // The lower-case name finds Box1, so child lookup ignores case. B has no Click method and gives
  // the opposite answer.
  EXPECT_TRUE(scene->HasClickableEventMethod(scene->GetChildObj("box1")));
  EXPECT_FALSE(scene->HasClickableEventMethod(scene->GetChildObj("B")));
}

TEST_F(SceneEvents, OnlyVariablesTheCreateMethodReadsRefresh) {
  auto* statements = new KcAxlStmtDLP;
  statements->AddTail(new KcStmtSetVariable("Total", new KcNftnLookup("Price")));
  auto* method = new KcSimpleCGM("Scene", statements, "Box1");
  // A scene of the test's own, built from a create method and without event methods; the fixture's
  // scene stays null, so the test releases this one itself.
  auto* observed = new KcSceneObj("Observed", canvas, method, nullptr);
  method->Release();
  TestContext creating(canvas);
  creating.SetDisplayMgr(&display);
  ASSERT_TRUE(observed->InitExecutionObj(&creating));
  // The expected numbers are running totals: Other leaves the count at 0, and PRICE raises it to 1
  // because the create method reads Price, whatever the case.
  for (auto [name, refreshes] : {std::pair{"Other", 0}, std::pair{"PRICE", 1}}) {
    KcVariableDLP changed;
    auto* variable = new KcVariable(name, false, SFFloat);
    changed.AddTail(variable);
    variable->Release();
    observed->OnVariableChange(nullptr, &changed);
    EXPECT_EQ(display.refreshes, refreshes) << name;
  }
  observed->Release();
}

TEST_F(SceneEvents, AConnectorWithoutEndsIsReported) {
  KcEventMethodDLP none;
  Build(none);
  auto* point = new KcRightAngleCPObj(canvas);
  point->SetGlyphName("Connector");
  auto* bounded = new KcBoundedObj(nullptr, 0, 1e300, 0);
  bounded->AddConnectionPoint(point);
  point->Release();
  TestContext ctx(canvas);
  // A connector without ends does not make the update fail: the call returns true, one message
  // lands in the context, and no link is made.
  EXPECT_TRUE(scene->UpdateConnections(&ctx, bounded));
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(ctx.errors[0], "Error: No connection objects specified for connector 'Connector'");
  EXPECT_TRUE(scene->GetLinks()->IsEmpty());
  bounded->Release();
}

TEST(EventMethods, TheTableFollowsTheLevelAndTheLaterMethodWins) {
  KcEventMethodDLP methods;
  // The two Click methods differ in the part before the dot, which the table key drops, so they
  // compete for one entry and the later wins. Level -1 is accepted at level 1 as well.
  for (KcEventMethod* method : {Method("a.Box1_Click", -1), Method("b.Box1_Click", -1),
                                Method("Box1_MouseUp", 2), Method("Box1_MouseDown", 1)}) {
    methods.AddTail(method);
    method->Release();
  }
  KcEventMethodHDP table;
  table.SetMethods(&methods, 1);
  ASSERT_NE(table.Find("BOX1_CLICK"), nullptr);
  EXPECT_EQ(table.Find("BOX1_CLICK")->GetName(), "b.Box1_Click");
  EXPECT_EQ(table.Find("BOX1_MOUSEUP"), nullptr);
  EXPECT_NE(table.Find("BOX1_MOUSEDOWN"), nullptr);
  // Setting the methods again replaces the old contents: at level 2 MouseUp (2) comes in and
  // MouseDown (1) goes out.
  table.SetMethods(&methods, 2);
  EXPECT_NE(table.Find("BOX1_MOUSEUP"), nullptr);
  EXPECT_EQ(table.Find("BOX1_MOUSEDOWN"), nullptr);
  table.SetMethods(nullptr, 2);
  EXPECT_EQ(table.GetCount(), 0);

  // The execution object fills its table for the level it shows.
  auto* scene = new KcSceneObj("Scene", nullptr, nullptr, &methods);
  EXPECT_EQ(scene->GetEventMethodTable()->Find("BOX1_MOUSEDOWN"), nullptr);
  scene->SetLevelOfDetail(1);
  EXPECT_NE(scene->GetEventMethodTable()->Find("BOX1_MOUSEDOWN"), nullptr);
  EXPECT_TRUE(KcExecutionObj::isValid(scene));
  // The pointer is kept past the object's end on purpose: isValid has to decide from the address
  // alone, without reading through it.
  const KcExecutionObj* gone = scene;
  scene->Release();
  EXPECT_FALSE(KcExecutionObj::isValid(gone));
  EXPECT_FALSE(KcExecutionObj::isValid(nullptr));
}

TEST(EventMethods, TextFormAndDependencies) {
  auto* statements = new KcAxlStmtDLP;
  statements->AddTail(new LogStmt("first"));
  statements->AddTail(new KcStmtSetVariable("Total", new KcNftnLookup("Price")));
  KcEventMethod method("Box1_Click", statements);
  CString text;
  ASSERT_TRUE(method.Write("\t", text));
  // Each statement gets the indent, and the line break stands between statements, not after the
  // last one.
  EXPECT_EQ(text, "\tfirst\r\n\tTotal = Price");
  EXPECT_TRUE(method.DependsOnIdentifierValue("price"));
  EXPECT_FALSE(method.DependsOnIdentifierValue("Other"));
}

TEST(EventMethodRecords, VersionsAndReferenceWords) {
  // Version 256: no level, read as -1.
  const Bytes old{0x00, 0x00, 0x00, 0x01, 0x01, 'X', 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
  KcEventMethod* read = nullptr;
  Load(old, [&](CArchive& ar) { ar >> read; });
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetName(), "X");
  EXPECT_EQ(read->GetLevelOfDetail(), -1);
  Bytes current = old;
  // The low byte of the version goes from 0 to 1, making 257, and the level is appended as four
  // bytes, where -1 is all 0xFF. Storing an object read from the older form thus writes the newer
  // one.
  current[3] = 0x01;
  current[2] = 0x01;
  current.insert(current.end(), {0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(Store([&](CArchive& ar) { ar << read; }), current);
  read->Release();

  // A reference word of 0xFFFF stands for a null pointer and overwrites read, which is why the
  // object was released just before.
  Load(Bytes{0xFF, 0xFF}, [&](CArchive& ar) { ar >> read; });
  EXPECT_EQ(read, nullptr);

  // The first record has a reference word of 1, neither 0 nor 0xFFFF; the second has version 258,
  // one past 257. The cause starts at 0, so a load that does not throw fails the check too.
  for (const Bytes& damaged : {Bytes{0x01, 0x00}, Bytes{0x00, 0x00, 0x02, 0x01}}) {
    int cause = 0;
    try {
      Load(damaged, [&](CArchive& ar) { ar >> read; });
    } catch (KcFileFormatException* e) {
      cause = e->GetCause();
    }
    EXPECT_EQ(cause, 1);
  }

  // A list with a level-2 method round-trips.
  KcEventMethodDLP methods;
  auto* statements = new KcAxlStmtDLP;
  statements->AddTail(new KcStmtSetVariable("v", new KcNftnConstant(1.0)));
  auto* method = new KcEventMethod("Box1_Click", statements, 2);
  methods.AddTail(method);
  method->Release();
  const Bytes bytes = Store([&](CArchive& ar) { methods.Serialize(ar); });
  KcEventMethodDLP back;
  Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
  ASSERT_EQ(back.GetCount(), 1);
  EXPECT_EQ(back.GetHead()->GetLevelOfDetail(), 2);
  // Comparing the bytes of a second store also covers the name and the statement, which the checks
  // above do not look at.
  EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar); }), bytes);
}

}  // namespace
