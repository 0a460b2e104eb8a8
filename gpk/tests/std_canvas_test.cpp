/*
 * Runs the scrolling canvas inside a small host window and checks what it selects, moves, scrolls
 * and reports. Input takes two routes: direct calls of the canvas handlers, and synthetic input
 * that passes through the message queue and has no effect before DispatchPendingMessages. Answers
 * come back through a sink that logs its calls and through plain callback functions that fill
 * global vectors, which SetUp empties because they outlive a test. Timers follow a manual clock,
 * so time passes when a test advances it.
 */
#include "gpk/canvas/std_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gpk/canvas/glyph.h"
#include "gpk/canvas/point_lists.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/kernel/clock.h"
#include "platform/user/message_queue.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CanvasHostWindow;
using gpk_test::TestBox;

// A sink on the test's stack that logs what it hears and answers as told.
class RecordingSink : public KiCanvasEventSink {
 public:
  // The sink is not a heap object, so the counts are constants: Release never reports zero and
  // nothing is deleted.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  bool OnKeyDown(KcGraphicCanvas*, UINT key, UINT, UINT) override {
    log.push_back("key " + std::to_string(key));
    return false;
  }
  bool OnKeyUp(KcGraphicCanvas*, UINT, UINT, UINT) override { return false; }
  bool OnChar(KcGraphicCanvas*, UINT, UINT, UINT) override { return false; }
  // Logs the event in any case and lets the test decide whether it counts as handled, which
  // settles whether the owner hears of it.
  bool OnMouseEvent(KcGraphicCanvas*, KeMouseEvent event, KeMouseButton, UINT, LONG, LONG) override {
    log.push_back("mouse " + std::to_string(event));
    return handleMouse;
  }
  bool OnBeginDragArea(KcGraphicCanvas*, KeMouseButton, UINT, LONG, LONG) override {
    log.push_back("begin band");
    return allowBand;
  }
  bool OnUpdateDragArea(KcGraphicCanvas*, KeMouseButton, UINT, LONG, LONG) override { return true; }
  void OnEndDragArea(KcGraphicCanvas*, KeMouseButton, UINT, LONG, LONG, bool cancelled) override {
    log.push_back(cancelled ? "end band cancelled" : "end band");
  }
  bool OnBeginMoveObj(KcGraphicCanvas*, KcGraphicObjDLP* objects, KeMouseButton, UINT, LONG,
                      LONG) override {
    log.push_back("begin move");
    // The list is open to change: an object added here is moved along, even one that is not
    // movable by itself.
    if (addToMove != nullptr) objects->AddTail(addToMove);
    return true;
  }
  bool OnUpdateMoveObj(KcGraphicCanvas*, KcGraphicObjDLP*, KeMouseButton, UINT, LONG, LONG) override {
    return true;
  }
  void OnEndMoveObj(KcGraphicCanvas*, KcGraphicObjDLP* objects, KeMouseButton, UINT, LONG, LONG,
                    bool cancelled) override {
    // The count goes into the log so that a test can see how many objects took part in the move.
    log.push_back((cancelled ? "end move cancelled " : "end move ") + std::to_string(objects->GetCount()));
  }
  void OnCanvasDestroyed(KcGraphicCanvas*) override {}

  std::vector<std::string> log;
  bool handleMouse = false;
  bool allowBand = true;
  // Borrowed from the canvas, so it has to be reset before the object goes away.
  KcGraphicObj* addToMove = nullptr;
};

// What the owner's callbacks received.
struct AreaReport {
  // Tells a click, which reports no list, from a band that caught nothing, which would report an
  // empty one.
  bool withList;
  int count;
  KcSPoint start;
  KcSPoint end;
};
// Global because the callbacks are plain functions with no place for a pointer to the test.
std::vector<AreaReport> g_areas;
void RecordArea(const TRefPtrList<KcGlyph>* glyphs, const KcSPoint& start, const KcSPoint& end,
                KcGraphicCanvas*) {
  g_areas.push_back({glyphs != nullptr, glyphs != nullptr ? static_cast<int>(glyphs->GetCount()) : 0,
                     start, end});
}

struct SelectionReport {
  // 0 when the wanted number was reached and 1 when a right click finished early, as the point
  // selection test shows.
  int how;
  int count;
};
std::vector<SelectionReport> g_selections;
// The receiver owns the list and its points, so both are deleted here, the points first.
void RecordPoints(int how, KcSPointDLP* points, KcGraphicCanvas*) {
  g_selections.push_back({how, static_cast<int>(points->GetCount())});
  while (!points->IsEmpty()) delete points->RemoveHead();
  delete points;
}
// Here only the list is deleted; the objects stay on the canvas.
void RecordObjects(int how, KcGraphicObjDLP* objects, KcGraphicCanvas*) {
  g_selections.push_back({how, static_cast<int>(objects->GetCount())});
  delete objects;
}
// Works as a selection filter: 0 refuses the object.
int RejectAll(KcGraphicObj*, KcGraphicCanvas*) { return 0; }

std::vector<KeMouseEvent> g_ownerEvents;
int OwnerHandles(KeMouseEvent event, KeMouseButton, const KcSPoint&, KcGraphicCanvas*) {
  g_ownerEvents.push_back(event);
  return 1;
}
int GlyphHandles(KcGlyph*, KeMouseButton, bool, const KcSPoint&, KeMouseEvent) { return 1; }

// A 400 x 300 window canvas with both scroll bars over the world area
// x 0 .. 1000, y -1000 .. 0, shown from its top-left corner at zoom 1; the
// clock stands still unless a test moves it.
class StdCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the window and the canvas exist, so that whatever they start already runs
    // on the manual clock.
    korvane::SetClock(m_clock);
    g_areas.clear();
    g_selections.clear();
    g_ownerEvents.clear();
    m_host = std::make_unique<CanvasHostWindow>(400, 300, WS_HSCROLL | WS_VSCROLL);
    m_canvas = new KcStdCanvas(m_host->wnd(), KcStdCanvas::HorzScrollBar | KcStdCanvas::VertScrollBar);
    m_host->Show(m_canvas);
    // From here on m_canvas is a plain pointer that is good for as long as m_host lives.
    m_canvas->Release();  // the window holds it
    const KcWRange horizontal(0, 1000), vertical(-1000, 0);
    m_canvas->reset(&horizontal, &vertical);
    m_canvas->GetCanvasConnectionPoint()->Advise(&m_sink, &m_cookie);
  }
  // The order matters: the sink is detached while the canvas still exists, then the window takes
  // the canvas with it, and the clock is put back last.
  void TearDown() override {
    m_canvas->GetCanvasConnectionPoint()->Unadvise(m_cookie);
    m_host.reset();
    korvane::SetClock(nullptr);
  }

  // A box on the canvas at device left, top, right, bottom (at zoom 1 from
  // the viewpoint (0, 0), world y is minus device y).
  TestBox* AddBox(int left, int top, int right, int bottom) {
    // The box takes left, bottom, right, top, so top and bottom change places as they change sign:
    // 20, 20, 120, 120 becomes (20, -120, 120, -20).
    auto* box = new TestBox(m_canvas, KcWBox(left, -bottom, right, -top));
    m_canvas->AddObj(box);
    // The canvas holds its own reference, so the returned pointer remains usable until the object
    // is removed.
    box->Release();
    return box;
  }
  void Press(KeMouseButton button, LONG x, LONG y) { m_canvas->OnMouseDown(button, 0, KcSPoint(x, y)); }
  void Release(KeMouseButton button, LONG x, LONG y) { m_canvas->OnMouseUp(button, 0, KcSPoint(x, y)); }
  void DragTo(LONG x, LONG y) { m_canvas->OnMouseMove(MK_LBUTTON, KcSPoint(x, y)); }
  // Synthetic input works in screen coordinates, while the tests think in those of the window.
  POINT Screen(int x, int y) const { return korvane::synthetic::ScreenPoint(m_host->hwnd(), x, y); }
  SCROLLINFO Bar(int bar) {
    SCROLLINFO info{};
    m_host->wnd()->GetScrollInfo(bar, &info);
    return info;
  }

  std::shared_ptr<korvane::ManualClock> m_clock = std::make_shared<korvane::ManualClock>();
  RecordingSink m_sink;
  ULONG_PTR m_cookie = 0;
  std::unique_ptr<CanvasHostWindow> m_host;
  KcStdCanvas* m_canvas = nullptr;
};

TEST_F(StdCanvas, AClickOnEmptyCanvasIsAnAreaWithoutList) {
  // Without a callback there is nothing to report, but the click must still end in the idle mode
  // with the capture released.
  for (const bool withCallback : {true, false}) {
    SCOPED_TRACE(withCallback);
    g_areas.clear();
    m_canvas->SetAreaSelectedCB(withCallback ? &RecordArea : nullptr, nullptr);
    korvane::synthetic::Click(Screen(50, 40));
    korvane::DispatchPendingMessages();
    EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MouseIdle);
    EXPECT_EQ(::GetCapture(), nullptr) << "the release gives the mouse back";
    ASSERT_EQ(g_areas.size(), withCallback ? 1u : 0u);
    if (withCallback) {
      EXPECT_FALSE(g_areas[0].withList);
      EXPECT_EQ(g_areas[0].start, KcSPoint(50, 40));
      EXPECT_EQ(g_areas[0].end, KcSPoint(50, 40));
    }
  }
}

TEST_F(StdCanvas, ARubberBandVetoedByASinkSelectsNothing) {
  m_canvas->SetAreaSelectedCB(&RecordArea, nullptr);
  AddBox(100, 100, 150, 150);
  // The veto falls on the press, so the canvas stays idle and the move and release that follow
  // belong to no band.
  m_sink.allowBand = false;
  Press(LeftButton, 50, 50);
  EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MouseIdle);
  DragTo(200, 200);
  Release(LeftButton, 200, 200);
  EXPECT_TRUE(g_areas.empty());

  m_sink.allowBand = true;
  m_host->Drag({50, 50}, {200, 200});
  ASSERT_EQ(g_areas.size(), 1u);
  EXPECT_EQ(g_areas[0].count, 1) << "the box lies inside the band";
  EXPECT_EQ(m_sink.log.back(), "end band");
}

TEST_F(StdCanvas, DraggingMovesMovableObjectsAndWhatSinksAdd) {
  struct Case {
    bool movable;
    bool sinkAddsIt;
    bool moves;
  };
  // A movable object moves by itself, a fixed one stays, and a fixed one that the sink adds to the
  // list moves after all.
  for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.movable << c.sinkAddsIt);
    m_canvas->RemoveAll();
    TestBox* box = AddBox(20, 20, 120, 120);
    box->SetMovable(c.movable, false);
    m_sink.addToMove = c.sinkAddsIt ? box : nullptr;
    m_sink.log.clear();
    m_host->Drag({70, 70}, {170, 120});
    // The drag covers 100 to the right and 50 down, and down lowers world y: (20, -120, 120, -20)
    // becomes (120, -170, 220, -70).
    const KcWBox expected = c.moves ? KcWBox(120, -170, 220, -70) : KcWBox(20, -120, 120, -20);
    EXPECT_TRUE(box->get_bbox() == expected) << box->get_bbox().left() << " " << box->get_bbox().top();
    EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MouseIdle);
    if (c.moves) {
      EXPECT_EQ(m_sink.log.back(), "end move 1");
    }
  }
  m_sink.addToMove = nullptr;
}

TEST_F(StdCanvas, AMoveLeavesWhatWasIgnoredIgnored) {
  auto* children = new KcGraphicObjDLP;
  auto* shown = new TestBox(m_canvas, KcWBox(20, -120, 120, -20));
  auto* hidden = new TestBox(m_canvas, KcWBox(130, -120, 160, -20));
  // Ignored before the move starts, while its sibling is not, so the end of the move has to tell
  // the two apart.
  hidden->SetIgnore(true, false);
  children->AddTail(shown);
  children->AddTail(hidden);
  shown->Release();
  hidden->Release();
  auto* group = new KcCompositeObj(m_canvas, children);
  group->SetSelectable(true, false);
  // Keeps the press from landing on a child, so that the group is what gets dragged.
  group->SetChildrenSelectable(false);
  group->UpdateCompositeBox();
  m_canvas->AddObj(group);
  group->Release();
  m_host->Drag({70, 70}, {90, 70});
  EXPECT_TRUE(shown->get_bbox() == KcWBox(40, -120, 140, -20)) << "the group moved";
  EXPECT_FALSE(group->Ignore());
  EXPECT_FALSE(shown->Ignore());
  // Clearing the flag on everything that moved would bring this box into view.
  EXPECT_TRUE(hidden->Ignore());
}

TEST_F(StdCanvas, LosingTheFocusCancelsAMoveWhereItStands) {
  TestBox* box = AddBox(20, 20, 120, 120);
  Press(LeftButton, 70, 70);
  // A press alone does not move anything yet; the mode changes with the first mouse move.
  EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MousePressedOnObj);
  DragTo(80, 70);  // begins the move
  DragTo(90, 75);  // moves by (20, 5)
  EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MouseMoveObj);
  m_canvas->OnKillFocus(nullptr);
  EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MouseIdle);
  EXPECT_EQ(m_sink.log.back(), "end move cancelled 1");
  // Cancelling does not take the box back: it stays 20 to the right and 5 down from its start,
  // where the last move put it.
  EXPECT_TRUE(box->get_bbox() == KcWBox(40, -125, 140, -25));
}

TEST_F(StdCanvas, ABandHeldOutsideScrollsAndWidensTheRange) {
  using namespace korvane::synthetic;
  m_canvas->SetAreaSelectedCB(&RecordArea, nullptr);
  MoveMouse(Screen(100, 50));
  PressButton(MouseButton::Left);
  korvane::DispatchPendingMessages();
  // Twenty pixels left of the window. The band then scrolls by timer, so the clock has to advance
  // and the queue has to be emptied once more.
  MoveMouse(Screen(-20, 50));
  korvane::DispatchPendingMessages();
  m_clock->Advance(100);
  korvane::DispatchPendingMessages();
  EXPECT_DOUBLE_EQ(m_canvas->GetKorscopepoint().x, -20.0);
  KcWRange horizontal;
  m_canvas->GetHScrollRange(horizontal);
  EXPECT_DOUBLE_EQ(horizontal.get_lower_bound(), -20.0);
  // Bar positions count from the lower bound. With the range widened to -20 .. 1000, the view at
  // -20 is position 0 and the length is 1020.
  EXPECT_EQ(Bar(SB_HORZ).nPos, 0);
  EXPECT_EQ(Bar(SB_HORZ).nMax, 1020);

  // A sink that cancels the band ends it, and the scrolling with it.
  struct CancellingSink : RecordingSink {
    bool OnUpdateDragArea(KcGraphicCanvas*, KeMouseButton, UINT, LONG, LONG) override { return false; }
  } canceller;
  ULONG_PTR cookie = 0;
  // Now two sinks listen. The fixture's own still agrees to the update, so a single refusal is
  // enough to cancel.
  m_canvas->GetCanvasConnectionPoint()->Advise(&canceller, &cookie);
  MoveMouse(Screen(-30, 50));
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MouseIdle);
  EXPECT_EQ(m_sink.log.back(), "end band cancelled");
  // Long enough for another scroll step if the timer were still running; the viewpoint must stay
  // at -20.
  m_clock->Advance(300);
  korvane::DispatchPendingMessages();
  EXPECT_DOUBLE_EQ(m_canvas->GetKorscopepoint().x, -20.0);
  ReleaseButton(MouseButton::Left);
  korvane::DispatchPendingMessages();
  EXPECT_TRUE(g_areas.empty()) << "a cancelled band selects nothing";
  // TearDown detaches just the fixture's sink, and this one ends with the test body.
  m_canvas->GetCanvasConnectionPoint()->Unadvise(cookie);
}

TEST_F(StdCanvas, PointSelectionEndsByCountOrRightClick) {
  struct Case {
    KcGraphicCanvas::KeSelectMode mode;
    std::vector<KeMouseButton> presses;
    std::vector<int> reports;  // how and count of each callback
  };
  // Three presses reach the wanted number and report 0 and 3. A right click after two presses
  // either drops them without a report or, in the finishing mode, reports 1 and 2.
  const Case cases[] = {
      {KcGraphicCanvas::SelectCancelOnRightClick, {LeftButton, LeftButton, LeftButton}, {0, 3}},
      {KcGraphicCanvas::SelectCancelOnRightClick, {LeftButton, LeftButton, RightButton}, {}},
      {KcGraphicCanvas::SelectFinishOnRightClick, {LeftButton, LeftButton, RightButton}, {1, 2}},
  };
  for (const Case& c : cases) {
    g_selections.clear();
    m_canvas->SelectPoints(3, c.mode, &RecordPoints, nullptr);
    EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MouseSelectPoints);
    LONG x = 10;
    for (KeMouseButton button : c.presses) {
      Press(button, x, 10);
      Release(button, x, 10);
      x += 10;
    }
    EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MouseIdle);
    std::vector<int> reports;
    // Flattened into pairs, so that one comparison covers the values and the number of callbacks,
    // including none.
    for (const SelectionReport& report : g_selections) reports.insert(reports.end(), {report.how, report.count});
    EXPECT_EQ(reports, c.reports);
  }
}

TEST_F(StdCanvas, ObjectSelectionCollectsOnlyWhatTheFilterAccepts) {
  AddBox(20, 20, 120, 120);
  m_canvas->SelectObjects(1, KcGraphicCanvas::SelectCancelOnRightClick, &RecordObjects, &RejectAll);
  Press(LeftButton, 70, 70);
  Release(LeftButton, 70, 70);
  // The refused object is not counted, so the selection goes on waiting.
  EXPECT_TRUE(g_selections.empty());
  EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MouseSelectObjects);
  // Asked again while selecting, the canvas gives the selection up.
  m_canvas->SelectObjects(1, KcGraphicCanvas::SelectCancelOnRightClick, &RecordObjects, &RejectAll);
  EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MouseIdle);

  m_canvas->SelectObjects(1, KcGraphicCanvas::SelectCancelOnRightClick, &RecordObjects, nullptr);
  // A press on empty canvas does not count either. The next one reaches the wanted number and
  // reports at once, before the button is released.
  Press(LeftButton, 5, 5);  // no object there
  Press(LeftButton, 70, 70);
  ASSERT_EQ(g_selections.size(), 1u);
  EXPECT_EQ(g_selections[0].count, 1);
  EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MousePressedOnObj);
  Release(LeftButton, 70, 70);
  EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MouseIdle);
  // Without a callback there is no selection to start.
  m_canvas->SelectPoints(2, KcGraphicCanvas::SelectCancelOnRightClick, nullptr, nullptr);
  EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MouseIdle);
}

TEST_F(StdCanvas, MouseEventsGoToTheGlyphTheSinksOrTheOwner) {
  TestBox* box = AddBox(20, 20, 120, 120);
  m_canvas->SetMouseEventCB(&OwnerHandles);
  struct Case {
    bool glyphEvents;
    bool glyphHandles;
    bool sinkHandles;
    size_t sinkEvents;
    size_t ownerEvents;
  };
  // The order is glyph, sinks, owner, and the first to handle the event ends it. With glyph events
  // switched off, glyph and sinks are passed over even though both would handle it.
  const Case cases[] = {
      {true, true, false, 0, 0},
      {true, false, true, 1, 0},
      {true, false, false, 1, 1},
      {false, true, true, 0, 1},
  };
  for (const Case& c : cases) {
    m_canvas->SetEnableGlyphEvents(c.glyphEvents);
    box->SetMouseEventCB(c.glyphHandles ? &GlyphHandles : nullptr);
    m_sink.handleMouse = c.sinkHandles;
    m_sink.log.clear();
    g_ownerEvents.clear();
    EXPECT_EQ(m_canvas->OnMouseDblClick(LeftButton, 0, KcSPoint(50, 50)), 1);
    EXPECT_EQ(m_sink.log.size(), c.sinkEvents);
    EXPECT_EQ(g_ownerEvents.size(), c.ownerEvents);
  }
}

TEST_F(StdCanvas, KeysReachTheSinksOnlyWhileIdleWithGlyphEvents) {
  EXPECT_EQ(m_canvas->OnKeyDown('A', 1, 0), 1);
  m_canvas->SelectPoints(1, KcGraphicCanvas::SelectCancelOnRightClick, &RecordPoints, nullptr);
  // Answered with 1 like the key before, but not passed on to the sink while points are being
  // selected.
  EXPECT_EQ(m_canvas->OnKeyDown('B', 1, 0), 1);
  m_canvas->OnCancelMode();
  EXPECT_EQ(m_canvas->GetMouseMode(), KcStdCanvas::MouseIdle);
  m_canvas->SetEnableGlyphEvents(false);
  EXPECT_EQ(m_canvas->OnKeyDown('C', 1, 0), 0);
  // Only the first key got through; 65 is the code of A.
  EXPECT_EQ(m_sink.log, std::vector<std::string>{"key 65"});
}

TEST_F(StdCanvas, LineScrollingStepsAndWidensTheRange) {
  const LONG width = m_canvas->GetViewWidth();
  struct Case {
    std::vector<UINT> keys;
    double viewpointX;
    double rangeHigh;
  };
  // Each case scrolls right once from where the one before left the view.
  const Case cases[] = {
      {{}, 0.1 * width, 1000},
      {{VK_SHIFT}, 1.1 * width, 1000},
      {{VK_CONTROL}, 1000.0 - width, 1000},
      {{VK_SHIFT}, 1000.0, 1000.0 + width},
  };
  for (const Case& c : cases) {
    // The modifier goes in as synthetic input and is dispatched before the scroll, because the
    // scroll call itself carries no key state.
    for (UINT key : c.keys) korvane::synthetic::PressKey(key);
    korvane::DispatchPendingMessages();
    EXPECT_EQ(m_canvas->OnHScroll(SB_LINERIGHT, 0, nullptr), 1);
    for (UINT key : c.keys) korvane::synthetic::ReleaseKey(key);
    korvane::DispatchPendingMessages();
    EXPECT_DOUBLE_EQ(m_canvas->GetKorscopepoint().x, c.viewpointX);
    KcWRange range;
    m_canvas->GetHScrollRange(range);
    EXPECT_DOUBLE_EQ(range.get_upper_bound(), c.rangeHigh);
    // The bar takes whole numbers, so the viewpoint is rounded to the nearest one.
    EXPECT_EQ(Bar(SB_HORZ).nPos, static_cast<int>(c.viewpointX + 0.5));
  }
}

TEST_F(StdCanvas, ThumbAndPageScrollingMoveTheViewpoint) {
  const LONG height = m_canvas->GetViewHeight();
  // The thumb position counts down from the top of the range, so 250 is world y -250. The result
  // is 1 when the view moved and 0 when it did not.
  EXPECT_EQ(m_canvas->OnVScroll(SB_THUMBTRACK, 250, nullptr), 1);
  EXPECT_DOUBLE_EQ(m_canvas->GetKorscopepoint().y, -250.0);
  EXPECT_EQ(m_canvas->OnVScroll(SB_PAGEDOWN, 0, nullptr), 1);
  EXPECT_DOUBLE_EQ(m_canvas->GetKorscopepoint().y, -250.0 - height);
  EXPECT_EQ(m_canvas->OnVScroll(SB_BOTTOM, 0, nullptr), 1);
  EXPECT_DOUBLE_EQ(m_canvas->GetKorscopepoint().y, -1000.0 + height) << "the last page shows the bottom";
  EXPECT_EQ(m_canvas->OnVScroll(SB_BOTTOM, 0, nullptr), 0) << "already there";
  EXPECT_EQ(m_canvas->OnVScroll(SB_ENDSCROLL, 0, nullptr), 0);
  EXPECT_GT(m_host->refreshes, 0);
}

TEST_F(StdCanvas, AWideWorldScrollsInUnitsOfSeveralPixels) {
  // 300000 / (300000 / 32767) comes out a hair above 32767 in doubles.
  for (const double width : {100000.0, 300000.0}) {
    SCOPED_TRACE(width);
    m_canvas->SetHScrollRange(KcWRange(0, width));
    // The bar ends at 32767, so a wide range is divided into that many steps: 100000 gives about
    // 3.05 world units for each. The vertical range of 1000 fits and keeps its unit of 1.
    EXPECT_DOUBLE_EQ(m_canvas->GetHScrollUnit(), width / 32767);
    EXPECT_EQ(Bar(SB_HORZ).nMax, 32767);
  }
  EXPECT_DOUBLE_EQ(m_canvas->GetVScrollUnit(), 1.0);
}

TEST_F(StdCanvas, ClosedRangesGrowToTheView) {
  const KcWRange small(0, 100), open(true, 0, 100, false);
  for (const KcWRange* range : {&small, &open}) {
    m_canvas->reset(range, range);
    KcWRange horizontal, vertical;
    m_canvas->GetHScrollRange(horizontal);
    m_canvas->GetVScrollRange(vertical);
    // The closed range of 100 is smaller than the view and is extended away from the top-left
    // corner: to the right horizontally and downwards vertically. The open one keeps its bounds.
    const bool grows = range == &small;
    EXPECT_DOUBLE_EQ(horizontal.get_upper_bound(), grows ? m_canvas->GetViewWidth() : 100.0);
    EXPECT_DOUBLE_EQ(vertical.get_lower_bound(), grows ? 100.0 - m_canvas->GetViewHeight() : 0.0);
  }
}

TEST_F(StdCanvas, AccommodateObjPushesCrossedSidesOut) {
  TestBox* inside = AddBox(10, 10, 50, 50);
  EXPECT_FALSE(m_canvas->AccommodateObj(inside));
  TestBox* beyond = AddBox(900, 10, 1005, 50);
  EXPECT_TRUE(m_canvas->AccommodateObj(beyond));
  KcWRange horizontal, vertical;
  m_canvas->GetHScrollRange(horizontal);
  m_canvas->GetVScrollRange(vertical);
  // The box ends at 1005, beyond the old bound of 1000, and the new bound leaves 15 more. The
  // sides it does not cross stay where they were.
  EXPECT_DOUBLE_EQ(horizontal.get_upper_bound(), 1020.0);
  EXPECT_DOUBLE_EQ(horizontal.get_lower_bound(), 0.0);
  EXPECT_DOUBLE_EQ(vertical.get_upper_bound(), 0.0);
}

TEST_F(StdCanvas, ScrollIntoViewShowsThePointOrBoxAtTheNearestEdge) {
  const LONG width = m_canvas->GetViewWidth();
  const LONG height = m_canvas->GetViewHeight();
  // Already visible, so nothing moves and the result is 0.
  EXPECT_EQ(m_canvas->ScrollIntoView(KcWPoint(10, -10), 0), 0);
  EXPECT_EQ(m_canvas->ScrollIntoView(KcWPoint(600, -10), 0), 1);
  EXPECT_DOUBLE_EQ(m_canvas->GetKorscopepoint().x, 600.0 - width) << "on the right edge";
  EXPECT_EQ(m_canvas->ScrollIntoView(KcWPoint(5000, -10), 0), 1);
  EXPECT_DOUBLE_EQ(m_canvas->GetKorscopepoint().x, 1000.0 - width) << "kept within the range";
  // The box lies to the left of the view and below it, so its left side goes to the left edge and
  // its bottom to the lower edge.
  EXPECT_EQ(m_canvas->ScrollIntoView(KcWBox(20, -900, 40, -850), 0), 1);
  EXPECT_DOUBLE_EQ(m_canvas->GetKorscopepoint().x, 20.0);
  EXPECT_DOUBLE_EQ(m_canvas->GetKorscopepoint().y, -900.0 + height);
  // The last argument of 1 lets the range grow; with 0, as for the point at 5000, the view stops
  // at the end of the range.
  EXPECT_EQ(m_canvas->ScrollIntoView(KcWBox(20, -1200, 40, -1100), 1), 1);
  KcWRange vertical;
  m_canvas->GetVScrollRange(vertical);
  EXPECT_DOUBLE_EQ(vertical.get_lower_bound(), -1200.0) << "widened to the box";
  EXPECT_EQ(Bar(SB_VERT).nPos, static_cast<int>(-m_canvas->GetKorscopepoint().y + 0.5));
}

}  // namespace
