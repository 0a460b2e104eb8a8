// Canvas tools: messages handed on to the window canvas, keyboard scrolling
// and nudging, the snap-grid spacing, the tool window, the glyphs under a
// point, and the tool's lifetime.
#include "gpk/canvas/canvas_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gpk/canvas/display_list.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/dimension.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/regional_test_settings.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/user/input.h"
#include "platform/user/user.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Ref;
using gpk_test::TestBox;

// A window canvas that writes down the input it is handed, and answers the
// mouse with `mouseAnswer`.
class RecordingCanvas : public KcStdCanvas {
 public:
  using KcStdCanvas::KcStdCanvas;

  // Like the other overrides here, this one records the call and returns without running
  // KcStdCanvas's own handling, so what a test sees in `input` comes from the tool and no
  // selection or dragging starts.
  int OnMouseDown(KeMouseButton button, UINT flags, const KcSPoint& point) override {
    return Note("down", button, flags, point);
  }
  int OnMouseUp(KeMouseButton button, UINT flags, const KcSPoint& point) override {
    return Note("up", button, flags, point);
  }
  int OnMouseDblClick(KeMouseButton button, UINT flags, const KcSPoint& point) override {
    return Note("double", button, flags, point);
  }
  int OnMouseMove(UINT flags, const KcSPoint& point) override { return Note("move", NoButton, flags, point); }
  // Answers 1, yet the tests expect false from the tool when it hands on a letter, so the tool's
  // result must not simply be this answer turned into a bool.
  int OnKeyDown(UINT key, UINT, UINT) override {
    input.push_back("key down " + std::to_string(key));
    return 1;
  }
  int OnKeyUp(UINT key, UINT, UINT) override {
    input.push_back("key up " + std::to_string(key));
    return 1;
  }
  void OnChar(UINT character, UINT, UINT) override { input.push_back("char " + std::to_string(character)); }
  void OnKillFocus(CWnd*) override { input.push_back("focus lost"); }
  void OnTimer(UINT_PTR id) override { input.push_back("timer " + std::to_string(id)); }

  // Filled in call order and not cleared between calls; a test that compares it empties it before
  // each case.
  std::vector<std::string> input;
  // Returned by the down, up, double-click and move handlers; 0 makes the tool answer false,
  // nonzero makes it answer true.
  int mouseAnswer = 0;

 private:
  // Writes the kind, the button number, the flags and the point, so a left press at (10, 20) with
  // MK_SHIFT | MK_LBUTTON becomes "down 1 5 (10,20)". The numbers are those of KeMouseButton: left
  // 1, right 2, middle 4, and 0 for a move.
  int Note(const char* what, KeMouseButton button, UINT flags, const KcSPoint& point) {
    input.push_back(std::string(what) + " " + std::to_string(button) + " " + std::to_string(flags) + " (" +
                    std::to_string(point.x) + "," + std::to_string(point.y) + ")");
    return mouseAnswer;
  }
};

// A tool that answers a nudge as told and writes down what reached it.
class TestTool : public KcCanvasTool {
 public:
  // When `deleted` is given, the destructor writes through it, so the flag has to outlive the last
  // reference to the tool.
  TestTool(KcStdCanvas* canvas, bool* deleted = nullptr) : KcCanvasTool(canvas), m_deleted(deleted) {}

  HCURSOR GetCursor() override { return nullptr; }
  bool EnablesGlyphEvents() override { return true; }
  // The answer decides what an arrow key does next: true ends the key here, false lets the tool
  // scroll the canvas instead.
  bool NudgeSelection(const KcWPoint& offset) override {
    nudges.push_back(offset);
    return nudgeAnswer;
  }
  // The plus handler answers true and the minus handler false, so the key test can tell that
  // OnKeyDown returns the handler's own answer for these two keys.
  bool OnPlusKey(bool, bool) override {
    calls.push_back("plus");
    return true;
  }
  bool OnMinusKey(bool, bool) override {
    calls.push_back("minus");
    return false;
  }
  // False leaves the key unhandled, which makes OnKeyDown go on to hand it to the canvas.
  bool OnPageUp(bool, bool) override {
    calls.push_back("page up");
    return false;
  }
  // Records the call and then runs the base handling, which the capture test depends on: there the
  // base class has to release the mouse.
  bool OnCancelMode() override {
    calls.push_back("cancel mode");
    return KcCanvasTool::OnCancelMode();
  }

  bool nudgeAnswer = false;
  std::vector<KcWPoint> nudges;
  std::vector<std::string> calls;

 protected:
  // Protected, so a test can neither put a tool on the stack nor delete it through a TestTool
  // pointer; it has to go through Release.
  ~TestTool() override {
    if (m_deleted != nullptr) *m_deleted = true;
  }

 private:
  bool* m_deleted;
};

// A 400 by 300 window showing a window canvas at zoom 1 whose scroll area
// runs from 0 to 1000 across and from -1000 to 0 upwards, with the view at
// its top-left corner; and a tool on it.
class CanvasToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A popup without border or caption has a client area as large as the window, which gives the
    // tests round numbers: a tenth of the view is 40 across and 30 down.
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, "Canvas", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    CRect client;
    m_host.GetClientRect(&client);
    ASSERT_EQ(client.Size(), CSize(400, 300));
    canvas = new RecordingCanvas(&m_host, KcStdCanvas::HorzScrollBar | KcStdCanvas::VertScrollBar);
    // The size is passed to the canvas directly instead of waiting for a window message, so the
    // view is 400 by 300 before the ranges are set.
    canvas->OnSize(SIZE_RESTORED, 400, 300);
    const KcWRange across(0, 1000);
    const KcWRange upwards(-1000, 0);
    // With this view the left edge can reach 1000 - 400 = 600 and the top edge -1000 + 300 = -700
    // before the view leaves the scroll area.
    canvas->reset(&across, &upwards);
    tool = new TestTool(canvas);
    // Has the pending first paint done now; otherwise the whole client area would still be waiting
    // for repaint and NeedsRepaint would be true from the start.
    m_host.UpdateWindow();
  }
  // Runs even when an assertion ended SetUp early, hence the null checks. The tool goes before the
  // canvas it works on, and the canvas is detached before its window is destroyed.
  void TearDown() override {
    if (tool != nullptr) tool->Release();
    if (canvas != nullptr) {
      canvas->DetachWindow();
      canvas->Release();
    }
    m_host.DestroyWindow();
  }

  // The world point shown at the view's top-left corner. World y grows upwards, so scrolling down
  // makes its y smaller.
  KcWPoint Viewpoint() const { return canvas->GetKorscopepoint(); }
  KcWRange Across() const {
    KcWRange range;
    canvas->GetHScrollRange(range);
    return range;
  }
  KcWRange Upwards() const {
    KcWRange range;
    canvas->GetVScrollRange(range);
    return range;
  }
  // Sets the view directly, without the tool's key handling, to give a test its starting position.
  void MoveTo(double x, double y) {
    const KcWPoint viewpoint(x, y);
    canvas->SetKorscopepoint(&viewpoint);
  }
  CRect Client() const {
    CRect client;
    m_host.GetClientRect(&client);
    return client;
  }
  // True when the update region's bounding box is the entire client area. A narrow strip left to
  // repaint after a scroll does not count. The query leaves the update region as it is.
  bool NeedsRepaint() {
    CRect update;
    return m_host.GetUpdateRect(&update) != FALSE && update == Client();
  }

  CWnd m_host;
  // SetUp creates this and the tool with one reference each, and TearDown gives both back; a test
  // that released either itself would have to null the pointer.
  RecordingCanvas* canvas = nullptr;
  TestTool* tool = nullptr;
};

// ------------------------------------------------------------ lifetime

TEST(CanvasToolLifetime, TheLastReleaseDeletesTheTool) {
  bool deleted = false;
  KcCanvasTool* tool = new TestTool(nullptr, &deleted);
  // A new tool starts with one reference, and AddRef and Release return the count after the
  // change: 2, then 1, then 0. After the last one the pointer is dead and just the flag may be
  // read.
  EXPECT_EQ(tool->AddRef(), 2u);
  EXPECT_EQ(tool->Release(), 1u);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(tool->Release(), 0u);
  EXPECT_TRUE(deleted);
}

// A tool may exist without a canvas. Its queries then answer null or false, mouse messages count
// as not handled, and the glyph list stays empty.
TEST(CanvasToolLifetime, WithoutCanvasNothingIsHandedOn) {
  TestTool* tool = new TestTool(nullptr);
  EXPECT_EQ(tool->GetWindow(), nullptr);
  EXPECT_EQ(tool->CreateToolWindow(), nullptr);
  EXPECT_FALSE(tool->OnLButtonDown(0, CPoint(1, 1)));
  EXPECT_EQ(tool->GetGlyph(KcSPoint(1, 1), nullptr), nullptr);
  TRefPtrList<KcGlyph> glyphs;
  tool->GetGlyphs(KcSPoint(1, 1), glyphs);
  EXPECT_TRUE(glyphs.IsEmpty());
  KcWPoint spacing;
  EXPECT_FALSE(tool->GetSnapGridSpacing(spacing));
  tool->Release();
}

// The fixture does not call OnInitTool, so the other tests here work with a tool that has not been
// made the canvas data; handing on messages does not need it.
TEST_F(CanvasToolTest, BecomingCurrentMakesTheToolTheCanvasData) {
  tool->OnInitTool();
  EXPECT_EQ(canvas->GetData(), tool);
  EXPECT_EQ(tool->GetCanvas(), canvas);
  EXPECT_EQ(tool->GetWindow(), &m_host);
  EXPECT_EQ(tool->GetStyleFlags(), KcStdCanvas::HorzScrollBar | KcStdCanvas::VertScrollBar);
  EXPECT_EQ(tool->GetMouseMode(), KcStdCanvas::MouseIdle);
}

// ----------------------------------------------------- messages handed on

TEST_F(CanvasToolTest, MouseMessagesReachTheCanvasWithTheirButton) {
  // Pointers to members let one loop drive all ten handlers, which share a signature and differ in
  // the kind and button they report.
  const struct {
    bool (KcCanvasTool::*handler)(UINT, CPoint);
    const char* expected;
  } cases[] = {
      {&KcCanvasTool::OnLButtonDown, "down 1 5 (10,20)"},  {&KcCanvasTool::OnLButtonUp, "up 1 5 (10,20)"},
      {&KcCanvasTool::OnLButtonDblClk, "double 1 5 (10,20)"}, {&KcCanvasTool::OnMButtonDown, "down 4 5 (10,20)"},
      {&KcCanvasTool::OnMButtonUp, "up 4 5 (10,20)"},      {&KcCanvasTool::OnMButtonDblClk, "double 4 5 (10,20)"},
      {&KcCanvasTool::OnRButtonDown, "down 2 5 (10,20)"},  {&KcCanvasTool::OnRButtonUp, "up 2 5 (10,20)"},
      {&KcCanvasTool::OnRButtonDblClk, "double 2 5 (10,20)"}, {&KcCanvasTool::OnMouseMove, "move 0 5 (10,20)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // Running every handler with both answers shows that the tool returns what the canvas said and
    // not a fixed value.
    for (int answer : {0, 1}) {
      canvas->input.clear();
      canvas->mouseAnswer = answer;
      // The flags stay 4 | 1 = 5 for every handler, even those of the right and middle buttons, so
      // the button number in the record must come from the handler and not from the flags.
      EXPECT_EQ((tool->*c.handler)(MK_SHIFT | MK_LBUTTON, CPoint(10, 20)), answer != 0);
      EXPECT_EQ(canvas->input, std::vector<std::string>{c.expected});
    }
  }
  canvas->input.clear();
  tool->OnKillFocus(nullptr);
  tool->OnTimer(10);
  tool->OnChar('a', 1, 0);
  // False although the canvas answered 1: the tool hands the release on but does not claim the
  // key.
  EXPECT_FALSE(tool->OnKeyUp('A', 1, 0));
  EXPECT_EQ(canvas->input, (std::vector<std::string>{"focus lost", "timer 10", "char 97", "key up 65"}));
}

TEST_F(CanvasToolTest, KeysGoToNudgeScrollOrTheCanvas) {
  // `canvasInput` and `toolCalls` are compared whole, so an empty list means that nothing at all
  // may have arrived there.
  const struct {
    const char* what;
    UINT key;
    bool nudgeAnswer;
    bool handled;
    std::vector<std::string> canvasInput;
    std::vector<std::string> toolCalls;
    bool viewMoves;
  } cases[] = {
      {"an arrow the selection takes", VK_LEFT, true, true, {}, {}, false},
      {"an arrow the selection refuses scrolls", VK_RIGHT, false, true, {}, {}, true},
      {"page up left to the tool goes on to the canvas", VK_PRIOR, false, false, {"key down 33"}, {"page up"},
       false},
      {"escape cancels the mode after the canvas saw it", VK_ESCAPE, false, true, {"key down 27"}, {"cancel mode"},
       false},
      {"a letter", 'A', false, false, {"key down 65"}, {}, false},
      {"keypad plus never reaches the canvas", VK_ADD, false, true, {}, {"plus"}, false},
      {"keypad minus never reaches the canvas", VK_SUBTRACT, false, false, {}, {"minus"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to x = 0 before each key, so that a nonzero x afterwards can come from this key alone;
    // the right arrow, for one, leaves it at 40.
    MoveTo(0, 0);
    canvas->input.clear();
    tool->calls.clear();
    tool->nudges.clear();
    tool->nudgeAnswer = c.nudgeAnswer;
    EXPECT_EQ(tool->OnKeyDown(c.key, 1, 0), c.handled);
    EXPECT_EQ(canvas->input, c.canvasInput);
    EXPECT_EQ(tool->calls, c.toolCalls);
    // Looking at x is enough because the arrows in this table are the left and the right one.
    EXPECT_EQ(Viewpoint().x != 0, c.viewMoves);
  }
}

TEST_F(CanvasToolTest, ArrowsNudgeTheSelectionByTheSnapGridWithWorldYUp) {
  KcWPoint spacing;
  ASSERT_TRUE(tool->GetSnapGridSpacing(spacing));
  // The selection has to take the nudge; if it refused, the same keys would scroll the view.
  tool->nudgeAnswer = true;
  for (UINT key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) EXPECT_TRUE(tool->OnKeyDown(key, 1, 0));
  // An assertion rather than an expectation, since the lines below index the list.
  ASSERT_EQ(tool->nudges.size(), 4u);
  EXPECT_EQ(tool->nudges[0], KcWPoint(-spacing.x, 0));
  EXPECT_EQ(tool->nudges[1], KcWPoint(0, spacing.y));
  EXPECT_EQ(tool->nudges[2], KcWPoint(spacing.x, 0));
  EXPECT_EQ(tool->nudges[3], KcWPoint(0, -spacing.y));
}

// ----------------------------------------------------------- scrolling

TEST_F(CanvasToolTest, ArrowKeysScrollByATenthAWholeViewOrToTheEnd) {
  // Worked out for the 400 by 300 view. Control puts the view's far edge on the end of the range:
  // right gives 1000 - 400 = 600, down gives -1000 + 300 = -700. Every target stays inside the
  // scroll area, so the ranges must come out unchanged.
  const struct {
    const char* what;
    UINT key;
    bool shift, control;
    KcWPoint from, to;
  } cases[] = {
      {"right: a tenth of the width", VK_RIGHT, false, false, {0, 0}, {40, 0}},
      {"right with shift: the whole width", VK_RIGHT, true, false, {0, 0}, {400, 0}},
      {"right with control: to the range's right end", VK_RIGHT, false, true, {0, 0}, {600, 0}},
      {"left with control: to the range's left end", VK_LEFT, false, true, {300, 0}, {0, 0}},
      {"down: a tenth of the height", VK_DOWN, false, false, {0, 0}, {0, -30}},
      {"down with control: the bottom on the range's low end", VK_DOWN, false, true, {0, 0}, {0, -700}},
      {"up with shift: the whole height", VK_UP, true, false, {0, -600}, {0, -300}},
      {"up with control: the top on the range's high end", VK_UP, false, true, {0, -600}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MoveTo(c.from.x, c.from.y);
    EXPECT_TRUE(tool->KeyScrollCanvas(c.key, c.shift, c.control));
    EXPECT_EQ(Viewpoint(), c.to);
    EXPECT_EQ(Across().get_lower_bound(), 0);
    EXPECT_EQ(Across().get_upper_bound(), 1000);
    EXPECT_EQ(Upwards().get_lower_bound(), -1000);
    EXPECT_EQ(Upwards().get_upper_bound(), 0);
  }
  // A key that is not an arrow is refused, so the caller can try it elsewhere.
  EXPECT_FALSE(tool->KeyScrollCanvas('A', false, false));
}

TEST_F(CanvasToolTest, ScrollingPastTheRangeWidensItToTheNewView) {
  // The view covers 550 to 950, still inside the range. A full step of 400 moves its left edge to
  // 950 and its right edge to 1350, past the old end at 1000.
  MoveTo(550, 0);
  EXPECT_TRUE(tool->KeyScrollCanvas(VK_RIGHT, true, false));
  EXPECT_EQ(Viewpoint(), KcWPoint(950, 0));
  EXPECT_EQ(Across().get_upper_bound(), 1350) << "the new right edge of the view";
  // Widening must set a new finite end, not drop the limit.
  EXPECT_FALSE(Across().is_not_bound_above());

  MoveTo(0, 0);
  EXPECT_TRUE(tool->KeyScrollCanvas(VK_LEFT, false, false));
  EXPECT_EQ(Across().get_lower_bound(), -40);
  // The step to the left kept y at 0, so a tenth of the height lifts the top edge to 30.
  EXPECT_TRUE(tool->KeyScrollCanvas(VK_UP, false, false));
  EXPECT_EQ(Upwards().get_upper_bound(), 30);
  // One step down takes the top edge from -900 to -930, and the bottom edge lies 300 lower, at
  // -1230.
  MoveTo(0, -900);
  EXPECT_TRUE(tool->KeyScrollCanvas(VK_DOWN, false, false));
  EXPECT_EQ(Upwards().get_lower_bound(), -1230) << "the new bottom edge of the view";
}

TEST_F(CanvasToolTest, AShiftOfAWindowOrMoreRepaintsInsteadOfScrolling) {
  ASSERT_FALSE(NeedsRepaint());
  // Moves the content by 40 of 400 pixels, so most of the picture can be kept.
  EXPECT_TRUE(tool->KeyScrollCanvas(VK_RIGHT, false, false));
  EXPECT_FALSE(NeedsRepaint()) << "a tenth of the view: the content scrolls and is redrawn at once";
  // Moves it by 400, the full width: nothing that was visible stays visible, and there is nothing
  // to copy.
  EXPECT_TRUE(tool->KeyScrollCanvas(VK_RIGHT, true, false));
  EXPECT_TRUE(NeedsRepaint()) << "a whole view: the window is repainted";
}

TEST_F(CanvasToolTest, HomeCentresTheViewOnTheWorldOrigin) {
  MoveTo(500, -500);
  EXPECT_TRUE(tool->OnKeyDown(VK_HOME, 1, 0));
  // Half the view to the left of the origin and half above it: (-400 / 2, 300 / 2). The starting
  // point plays no part.
  EXPECT_EQ(Viewpoint(), KcWPoint(-200, 150));
  EXPECT_TRUE(canvas->input.empty()) << "handled without the canvas";
}

// ------------------------------------------------------- snap grid

// The spacing with five device units made `inches` long, read in a process
// of its own (the measure system is read once per process).
void ExpectSpacing(double inches, const char* measure, double expected) {
  // The setting has to be in place before anything in this process asks for the measure system, so
  // the folder comes before the canvas.
  gpk_test::RegionalSettingsFolder folder(gpk_test::InternationalValues{{"iMeasure", measure}});
  Ref<KcStdCanvas> canvas(new KcStdCanvas(nullptr, 0));
  // LPtoPoints(1) gives the points in one unit at the initial zoom, and an inch has 72 points, so
  // this is the number of units per inch.
  const double resolution = 72.0 / canvas->LPtoPoints(1);
  // At zoom z, five device units span 5 / z world units; this z makes that `inches` * resolution.
  // With 96 units per inch, 0.052 inches are 4.992 units and z is about 1.0016.
  canvas->set_transforms(5 / (inches * resolution), 1);
  TestTool* tool = new TestTool(canvas);
  KcWPoint spacing;
  const bool answered = tool->GetSnapGridSpacing(spacing);
  tool->Release();
  // The exit code carries the result to the parent process: 0 when a spacing came back, it matches
  // within 1e-9, and both directions are equal; otherwise 1.
  std::exit(answered && std::abs(spacing.x - expected) < 1e-9 && spacing.x == spacing.y ? 0 : 1);
}

TEST(CanvasToolSnapGrid, TheSmallestRoundStepNotBelowFiveDeviceUnits) {
  // The threadsafe style starts the test program afresh for each child, so the child does not
  // inherit a measure system that this process has already read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The results follow steps of 1, 2 and 5 times a power of ten. 0.052 inches is just over 0.05
  // and goes up to 0.1; in metric it is about 0.132 cm and goes up to 0.2. A length that is itself
  // a step, such as 0.01, is kept.
  const struct {
    double inches;
    const char* measure;  // "1" inches, "0" metric
    double spacing;
  } cases[] = {
      {0.052, "1", 0.1}, {0.052, "0", 0.2}, {0.9, "1", 1.0}, {1.1, "1", 2.0}, {0.3, "1", 0.5}, {0.01, "1", 0.01},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.inches) + " inches, measure " + c.measure);
    EXPECT_EXIT(ExpectSpacing(c.inches, c.measure, c.spacing), ::testing::ExitedWithCode(0), "");
  }
}

// ------------------------------------------------------- tool window

TEST_F(CanvasToolTest, TheToolWindowCoversTheCanvasWindowUntilDestroyed) {
  EXPECT_EQ(tool->GetToolWindow(), nullptr);
  CWnd* window = tool->CreateToolWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(tool->GetToolWindow(), window);
  EXPECT_EQ(window->GetParent(), &m_host);
  EXPECT_TRUE(window->GetExStyle() & WS_EX_TRANSPARENT);
  EXPECT_TRUE(window->IsWindowVisible());
  CRect area;
  window->GetClientRect(&area);
  EXPECT_EQ(area, Client());
  EXPECT_EQ(tool->CreateToolWindow(), window) << "one tool window at a time";

  tool->DestroyToolWindow(nullptr);
  EXPECT_EQ(tool->GetToolWindow(), window) << "nothing for null";
  // Afterwards `window` must not be used again; the tool reports null until another window is
  // created.
  tool->DestroyToolWindow(window);
  EXPECT_EQ(tool->GetToolWindow(), nullptr);
}

TEST_F(CanvasToolTest, CancelModeReleasesTheCanvasWindowsCapture) {
  // The host window takes the capture itself, so the tool has to release a capture it did not set.
  m_host.SetCapture();
  ASSERT_EQ(GetCapture(), m_host.GetSafeHwnd());
  EXPECT_TRUE(tool->OnCancelMode());
  EXPECT_EQ(GetCapture(), nullptr);
}

// -------------------------------------------------- glyphs under a point

// What GetGlyphs found, as the test's names for the glyphs.
std::vector<std::string> Names(const TRefPtrList<KcGlyph>& glyphs,
                               const std::vector<std::pair<KcGlyph*, std::string>>& names) {
  std::vector<std::string> found;
  for (TRefPtrListIterator<KcGlyph> it(&glyphs); !it.IsDone(); it.Next()) {
    // A glyph without a name shows up as "?" instead of being dropped, so an unexpected find makes
    // the comparison fail.
    std::string name = "?";
    for (const auto& [glyph, text] : names) {
      if (glyph == it.CurrentItem()) name = text;
    }
    found.push_back(name);
  }
  return found;
}

TEST_F(CanvasToolTest, GetGlyphsFindsEverySelectableGlyphUnderThePoint) {
  // World y grows upwards: the box (0, -100, 100, 0) covers device (0, 0)
  // to (100, 100).
  Ref<TestBox> low(new TestBox(canvas, KcWBox(0, -100, 100, 0)));
  // Covers device (50, 50) to (150, 150) and shares the square from 50 to 100 with `low`, where
  // (75, 75) is probed.
  Ref<TestBox> high(new TestBox(canvas, KcWBox(50, -150, 150, -50)));
  // Lies exactly over `low` but cannot be selected, so the probe at (20, 20) must return `low`
  // alone.
  Ref<TestBox> locked(new TestBox(canvas, KcWBox(0, -100, 100, 0)));
  locked->SetSelectable(false, false);
  // Starts at x 600, right of the 400 pixel wide view; the probe at (650, 50) would hit it if the
  // visible area were not checked.
  Ref<TestBox> offView(new TestBox(canvas, KcWBox(600, -100, 700, 0)));
  Ref<TestBox> part(new TestBox(canvas, KcWBox(200, -70, 250, -20)));
  auto* parts = new KcGraphicObjDLP;  // the composite's from now on
  parts->AddTail(part);
  Ref<KcCompositeObj> group(new KcCompositeObj(canvas, parts));
  group->SetSelectable(true, false);
  group->SetBackgroundSelectable(true);
  // A link whose label, drawn half way along it, lies over the object it
  // ends at.
  Ref<TestBox> from(new TestBox(canvas, KcWBox(300, -300, 400, -200)));
  // Covers device (0, 180) to (280, 290) and `from` starts at x 300, which leaves a gap 20 pixels
  // wide that the link crosses.
  Ref<TestBox> to(new TestBox(canvas, KcWBox(0, -290, 280, -180)));
  // This box puts the label at the window's top-left corner, yet the probe at (20, 20) expects no
  // link: once attached, the label lies on the link instead.
  Ref<TestBox> label(new TestBox(canvas, KcWBox(0, -40, 40, 0)));
  Ref<KcLinkObj> link = gpk_test::MakeLink(from, to);
  ASSERT_TRUE(link->SetLabelObj(label, static_cast<KcLinkObj::KeRelPosition>(0), 0.5));
  // Not on the screen, so never found.
  Ref<TestBox> hidden(new TestBox(canvas, KcWBox(170, -170, 240, -110)));
  // Hidden before it is added; the probe at (200, 140) is the middle of its device box.
  hidden->SetVisible(false, false);
  Ref<TestBox> ignored(new TestBox(canvas, KcWBox(300, -100, 380, -20)));
  ignored->SetIgnore(true, false);
  const std::vector<KcGraphicObj*> objects = {low, high, locked, offView, group, from, to, hidden, ignored};
  // The order of the list is the order of the finds: `low` is added before `high` and is expected
  // first.
  for (KcGraphicObj* object : objects) canvas->AddObj(object);
  canvas->AddLink(link);
  canvas->UpdateAllCompositeBoxes(nullptr);
  // Tools work on a canvas that has been drawn: objects and links have their
  // hit-test areas.
  gpk_test::DrawingSurface surface(400, 300);
  canvas->Draw(&surface.dc());
  KcSBox labelArea;
  ASSERT_TRUE(label->GetHitTestBox(labelArea));
  // The link decides where the label is drawn, so the probe point is taken from the middle of its
  // hit-test area after drawing.
  const KcSPoint overLabel((labelArea.left() + labelArea.right()) / 2, (labelArea.top() + labelArea.bottom()) / 2);
  // On the link where it crosses the gap between its two objects.
  const KcSPoint betweenObjects(290, 246);
  // Checks the probe point first: a line between the box centres (350, 250) and (140, 235) passes
  // x 290 at about y 245.7. If the canvas found no link here, the case below would prove nothing.
  ASSERT_EQ(canvas->GetGlyph(betweenObjects), link.get());

  // `locked`, `offView`, `hidden` and `ignored` are left out on purpose: none may be found, and
  // any that is appears as "?".
  const std::vector<std::pair<KcGlyph*, std::string>> names = {
      {low, "low"},   {high, "high"}, {part, "part"}, {group, "group"},
      {link, "link"}, {label, "label"}, {from, "from"}, {to, "to"}};
  const struct {
    const char* what;
    KcSPoint point;
    std::vector<std::string> found;  // sorted when `anyOrder`
    bool anyOrder;
  } cases[] = {
      {"one box", KcSPoint(20, 20), {"low"}, false},
      {"overlapping boxes in display-list order", KcSPoint(75, 75), {"low", "high"}, false},
      {"empty canvas", KcSPoint(260, 120), {}, false},
      {"a composite's part before the composite", KcSPoint(225, 45), {"part", "group"}, false},
      {"off the visible area", KcSPoint(650, 50), {}, false},
      {"the label stands for its link, found once through both its objects", overLabel, {"link", "to"}, true},
      {"a link outside the boxes of both its objects", betweenObjects, {"link"}, false},
      {"a hidden object", KcSPoint(200, 140), {}, false},
      {"an ignored object", KcSPoint(340, 60), {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRefPtrList<KcGlyph> glyphs;
    tool->GetGlyphs(c.point, glyphs);
    std::vector<std::string> found = Names(glyphs, names);
    // Sorting removes the order but keeps duplicates, so a link reported once for each of its
    // objects would still fail as {"link", "link", "to"}.
    if (c.anyOrder) std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.found);
  }
}

}  // namespace
