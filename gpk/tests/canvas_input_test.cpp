// The canvas's input side: its event connection point, the messages of child
// windows, the button state, the selection requests, the tool window with
// its inverting rubber bands, and tool tips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gpk/canvas/canvas_connection_point.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/user/message_queue.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/user.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Ref;
using gpk_test::TestBox;

// A sink that records what it hears; `onKeyDown` may act during a delivery.
class RecordingSink : public KiCanvasEventSink {
 public:
  explicit RecordingSink(std::vector<std::string>* log, const char* name)
      : m_log(log), m_name(name) {}

  // The count is kept for the tests to read and nothing is deleted at zero, because the sinks live
  // on the stack or in a fixture.
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  // The key is logged before the hook acts, so the log shows the order of delivery even if the
  // hook changes the connections. The answer false lets the next sink hear the event.
  bool OnKeyDown(KcGraphicCanvas*, UINT, UINT, UINT) override {
    m_log->push_back(m_name + " key");
    if (onKeyDown) onKeyDown();
    return false;
  }
  bool OnKeyUp(KcGraphicCanvas*, UINT, UINT, UINT) override { return false; }
  bool OnChar(KcGraphicCanvas*, UINT, UINT, UINT) override { return false; }
  bool OnMouseEvent(KcGraphicCanvas*, KeMouseEvent, KeMouseButton, UINT, LONG, LONG) override {
    m_log->push_back(m_name + " mouse");
    // An answer of true ends a delivery made through FirstToHandle.
    return handlesMouse;
  }
  bool OnBeginDragArea(KcGraphicCanvas*, KeMouseButton, UINT, LONG, LONG) override { return true; }
  bool OnUpdateDragArea(KcGraphicCanvas*, KeMouseButton, UINT, LONG, LONG) override { return true; }
  void OnEndDragArea(KcGraphicCanvas*, KeMouseButton, UINT, LONG, LONG, bool) override {}
  bool OnBeginMoveObj(KcGraphicCanvas*, KcGraphicObjDLP*, KeMouseButton, UINT, LONG,
                      LONG) override {
    return true;
  }
  bool OnUpdateMoveObj(KcGraphicCanvas*, KcGraphicObjDLP*, KeMouseButton, UINT, LONG,
                       LONG) override {
    return true;
  }
  void OnEndMoveObj(KcGraphicCanvas*, KcGraphicObjDLP*, KeMouseButton, UINT, LONG, LONG,
                    bool) override {}
  void OnCanvasDestroyed(KcGraphicCanvas* canvas) override {
    m_log->push_back(m_name + " destroyed");
    if (onDestroyed) onDestroyed(canvas);
  }

  // Starts at 1 for the owner, so a count of 1 after a test means that references taken meanwhile
  // were given back.
  ULONG references = 1;
  bool handlesMouse = false;
  std::function<void()> onKeyDown;
  std::function<void(KcGraphicCanvas*)> onDestroyed;

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
};

// The cookie of a connection is the address of its sink, which lets the tests unadvise without
// keeping the value from Advise.
ULONG_PTR CookieOf(KiCanvasEventSink* sink) { return reinterpret_cast<ULONG_PTR>(sink); }

// The list gives back its references when it goes at the end of this function. The returned
// pointers stay valid because the tests own the sinks.
std::vector<KiCanvasEventSink*> Listed(KcCanvasConnectionPoint* point) {
  KcCanvasConnectionPoint::SinkList sinks;
  EXPECT_TRUE(point->EnumConnections(sinks));
  std::vector<KiCanvasEventSink*> listed;
  for (POSITION position = sinks.GetHeadPosition(); position != nullptr;)
    listed.push_back(sinks.GetNext(position));
  return listed;
}

// The canvas comes first because the connection point is taken from it, and the log comes before
// the sinks that point to it. Members go in reverse order, so the sinks end before the canvas: a
// test must unadvise them, or the canvas would report its end to sinks that are gone.
class CanvasSinks : public ::testing::Test {
 protected:
  Ref<KcGraphicCanvas> canvas{new KcGraphicCanvas(nullptr)};
  KcCanvasConnectionPoint* point = canvas->GetCanvasConnectionPoint();
  std::vector<std::string> log;
  RecordingSink a{&log, "a"};
  RecordingSink b{&log, "b"};
  RecordingSink c{&log, "c"};
};

TEST_F(CanvasSinks, AdviseAndUnadviseRefuseRepeats) {
  ULONG_PTR cookie = 0;
  EXPECT_TRUE(point->Advise(&a, &cookie));
  EXPECT_EQ(cookie, CookieOf(&a));
  // A sink that is already connected is refused, and so is a null sink. A null cookie pointer is
  // accepted, as the third sink shows.
  EXPECT_FALSE(point->Advise(&a, &cookie));
  EXPECT_FALSE(point->Advise(nullptr, &cookie));
  EXPECT_TRUE(point->Advise(&b, &cookie));
  EXPECT_TRUE(point->Advise(&c, nullptr));
  EXPECT_EQ(Listed(point), (std::vector<KiCanvasEventSink*>{&a, &b, &c}));
  EXPECT_EQ(a.references, 1u);  // advising holds no reference; the listing released its own

  EXPECT_TRUE(point->Unadvise(CookieOf(&b)));
  // The cookie was used up by the call before, so it no longer names a connection; 0 does not name
  // one either.
  EXPECT_FALSE(point->Unadvise(CookieOf(&b)));
  EXPECT_FALSE(point->Unadvise(0));
  EXPECT_EQ(Listed(point), (std::vector<KiCanvasEventSink*>{&a, &c}));

  KcGraphicCanvas* container = nullptr;
  EXPECT_TRUE(point->GetConnectionPointContainer(&container));
  EXPECT_EQ(container, canvas.get());
  point->Unadvise(CookieOf(&a));
  point->Unadvise(CookieOf(&c));
}

TEST_F(CanvasSinks, ASinkMayUnadviseDuringADelivery) {
  for (RecordingSink* sink : {&a, &b, &c}) point->Advise(sink, nullptr);
  // The first sink to hear the key disconnects itself and one that has not been called yet, which
  // would upset a walk over the live list.
  a.onKeyDown = [&] {
    point->Unadvise(CookieOf(&a));
    point->Unadvise(CookieOf(&c));  // still called: the delivery walks a snapshot
  };
  EXPECT_FALSE(point->FirstToHandle(
      [&](KiCanvasEventSink* sink) { return sink->OnKeyDown(canvas, 'A', 1, 0); }));
  EXPECT_EQ(log, (std::vector<std::string>{"a key", "b key", "c key"}));
  EXPECT_EQ(Listed(point), std::vector<KiCanvasEventSink*>{&b});
  // The counts are back at 1 also for the two sinks that left during the walk, so the references
  // held by the snapshot were released.
  for (RecordingSink* sink : {&a, &b, &c}) EXPECT_EQ(sink->references, 1u);
  point->Unadvise(CookieOf(&b));
}

TEST_F(CanvasSinks, TheFirstSinkToHandleEndsTheDelivery) {
  for (RecordingSink* sink : {&a, &b, &c}) point->Advise(sink, nullptr);
  b.handlesMouse = true;
  // The second sink answers true, so the third is not called and the delivery reports that the
  // event was handled.
  EXPECT_TRUE(point->FirstToHandle([&](KiCanvasEventSink* sink) {
    return sink->OnMouseEvent(canvas, MouseDown, LeftButton, MK_LBUTTON, 1, 2);
  }));
  EXPECT_EQ(log, (std::vector<std::string>{"a mouse", "b mouse"}));
  for (RecordingSink* sink : {&a, &b, &c}) point->Unadvise(CookieOf(sink));
}

TEST(CanvasSinkLifetime, EverySinkHearsOnceThatTheCanvasGoes) {
  std::vector<std::string> log;
  RecordingSink a(&log, "a");
  RecordingSink b(&log, "b");
  // A plain pointer, because the test itself decides which release is the last.
  auto* canvas = new KcGraphicCanvas(nullptr);
  canvas->GetCanvasConnectionPoint()->Advise(&a, nullptr);
  canvas->GetCanvasConnectionPoint()->Advise(&b, nullptr);
  // This makes the count 2, and releasing the connection point brings it down to 1. The point has
  // no count of its own: a reference to it is a reference to the canvas.
  canvas->AddRef();
  EXPECT_EQ(canvas->GetCanvasConnectionPoint()->Release(), 1u);  // the canvas's own count
  EXPECT_TRUE(log.empty());
  // The last release alone tells the sinks, in the order in which they were advised.
  canvas->Release();
  EXPECT_EQ(log, (std::vector<std::string>{"a destroyed", "b destroyed"}));
  EXPECT_EQ(a.references, 1u);
  EXPECT_EQ(b.references, 1u);
}

// A sink may hold the canvas for a moment while it hears of the end: the
// canvas is still deleted once.
TEST(CanvasSinkLifetime, ASinkHoldingTheGoingCanvasDoesNotDeleteItTwice) {
  std::vector<std::string> log;
  RecordingSink sink(&log, "a");
  // The count has already reached zero when this runs, so the pair takes it to zero a second time.
  // Without a guard that would start a second deletion inside the first.
  sink.onDestroyed = [](KcGraphicCanvas* canvas) {
    canvas->AddRef();
    canvas->Release();
  };
  auto* canvas = new KcGraphicCanvas(nullptr);
  canvas->GetCanvasConnectionPoint()->Advise(&sink, nullptr);
  canvas->Release();
  EXPECT_EQ(log, (std::vector<std::string>{"a destroyed"}));
}

// A window that records the messages it receives.
class RecordingWnd : public CWnd {
 public:
  struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // The message is recorded first and then passed on, so the window still behaves like an ordinary
  // one.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    messages.push_back({message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // All three values must match, which makes a wrongly translated position count as not received.
  bool Received(UINT message, WPARAM wParam, LPARAM lParam) const {
    for (const Message& m : messages)
      if (m.message == message && m.wParam == wParam && m.lParam == lParam) return true;
    return false;
  }
  std::vector<Message> messages;
};

// A host window of 300 x 200 client units with a child at (50, 40)-(150, 140).
class CanvasHost : public ::testing::Test {
 protected:
  CanvasHost() {
    EXPECT_TRUE(host.CreateEx(0, nullptr, "Canvas host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                              nullptr, nullptr));
    EXPECT_TRUE(child.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(50, 40, 150, 140),
                               &host, 1));
    // The host does not pass its size on to the canvas, so the test has to give it here.
    canvas->OnSize(0, 300, 200);
  }
  // The tool window and the child both belong to the host and go before it. The canvas is the last
  // member and is destroyed first, while the host object it points to still exists.
  ~CanvasHost() override {
    canvas->DestroyToolWindow();
    child.DestroyWindow();
    host.DestroyWindow();
  }

  RecordingWnd host;
  CWnd child;
  Ref<KcGraphicCanvas> canvas{new KcGraphicCanvas(&host)};
};

// The filter is a plain function without state, so its answer and the data pointer it was given
// travel through globals.
bool g_filterAnswer = false;
void* g_filterData = nullptr;
bool TestFilter(HWND, UINT, WPARAM, LPARAM, void* data) {
  g_filterData = data;
  return g_filterAnswer;
}

TEST_F(CanvasHost, WhileGlyphEventsAreOffChildInputGoesToTheHost) {
  const HWND hwnd = child.GetSafeHwnd();
  const LPARAM inChild = MAKELPARAM(5, 6);
  // Glyph events are on at first. The message is then left to the child and the host hears nothing
  // of it.
  EXPECT_FALSE(canvas->FilterChildMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, inChild));
  EXPECT_FALSE(host.Received(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(55, 46)));

  canvas->SetEnableGlyphEvents(false);
  // One child message, whether the canvas consumes it, and the lParam the host should see. Mouse
  // positions move by the child's origin, so (5, 6) becomes (55, 46). The position (-3, 2) becomes
  // (47, 42), which comes out right only if the coordinates are read as signed. Key and cursor
  // messages keep their lParam, and wheel and timer messages are not forwarded.
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool consumed;
    LPARAM atHost;  // what the host receives
  } cases[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON, inChild, true, MAKELPARAM(55, 46)},
      {WM_MOUSEMOVE, 0, MAKELPARAM(-3, 2), true, MAKELPARAM(47, 42)},
      {WM_MBUTTONDBLCLK, MK_MBUTTON, inChild, true, MAKELPARAM(55, 46)},
      {WM_KEYDOWN, 'K', 0x00250001, true, 0x00250001},
      {WM_CHAR, 'k', 1, true, 1},
      {WM_SETCURSOR, 0, 0x02000001, true, 0x02000001},
      {WM_MOUSEWHEEL, 0, inChild, false, 0},
      {WM_TIMER, 7, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Messages from creating the window or from an earlier case could otherwise satisfy the check.
    host.messages.clear();
    MSG message = {hwnd, c.message, c.wParam, c.lParam, 0, {0, 0}};
    EXPECT_EQ(canvas->FilterChildMessage(&message), c.consumed);
    EXPECT_EQ(host.Received(c.message, c.wParam, c.atHost), c.consumed);
  }
  // A null message is accepted and reported as not consumed.
  EXPECT_FALSE(canvas->FilterChildMessage(nullptr));
}

TEST_F(CanvasHost, AChildMessageFilterConsumesFirst) {
  int data = 0;
  canvas->SetFilterChildMessageCB(TestFilter, &data);
  // The filter is asked whether glyph events are on or off. Its true consumes the message before
  // the host can hear it.
  for (bool enabled : {true, false}) {
    canvas->SetEnableGlyphEvents(enabled);
    g_filterAnswer = true;
    host.messages.clear();
    EXPECT_TRUE(canvas->FilterChildMessage(child.GetSafeHwnd(), WM_LBUTTONDOWN, 0, 0));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(g_filterData, &data);
    g_filterAnswer = false;
    // When the filter declines, the usual rule applies: the message is consumed just when glyph
    // events are off.
    EXPECT_EQ(canvas->FilterChildMessage(child.GetSafeHwnd(), WM_LBUTTONDOWN, 0, 0), !enabled);
  }
}

TEST(CanvasButtons, TheStateFollowsTheKeysAndButtons) {
  using korvane::synthetic::MouseButton;
  // The flags add up the Windows MK_ values: shift 4, left 1 and right 2 make 7; control 8 and
  // left 1 make 9; right 2 and middle 16 make 18. Of several pressed buttons one is reported,
  // right before left and middle before right.
  struct Case {
    std::vector<UINT> keys;
    std::vector<MouseButton> buttons;
    UINT flags;
    KeMouseButton button;
  } cases[] = {
      {{}, {}, 0, NoButton},
      {{VK_SHIFT}, {MouseButton::Left, MouseButton::Right}, 7, RightButton},
      {{VK_CONTROL}, {MouseButton::Left}, 9, LeftButton},
      {{}, {MouseButton::Right, MouseButton::Middle}, 18, MiddleButton},
  };
  Ref<KcGraphicCanvas> canvas(new KcGraphicCanvas(nullptr));
  for (const Case& c : cases) {
    for (UINT key : c.keys) korvane::synthetic::PressKey(key);
    for (MouseButton button : c.buttons) korvane::synthetic::PressButton(button);
    // Both start at values that the first case does not expect, so an output that is left
    // unwritten shows up.
    KeMouseButton button = LeftButton;
    UINT flags = 99;
    canvas->GetButtonState(button, flags);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(button, c.button);
    for (MouseButton button : c.buttons) korvane::synthetic::ReleaseButton(button);
    for (UINT key : c.keys) korvane::synthetic::ReleaseKey(key);
    // Releasing and then emptying the queue keeps the pressed state and pending input out of the
    // next case.
    korvane::DispatchPendingMessages();
  }
}

TEST_F(CanvasHost, TheMouseIsGivenInTheHostsClientCoordinates) {
  // The mouse is placed in screen coordinates at the host's client point (70, 30), and the canvas
  // has to convert it back.
  korvane::synthetic::MoveMouse(korvane::synthetic::ScreenPoint(host.GetSafeHwnd(), 70, 30));
  KcSPoint point;
  canvas->GetMousePos(point);
  EXPECT_EQ(point, KcSPoint(70, 30));
  korvane::DispatchPendingMessages();
}

// Remembers the selection requests that reach the window canvas's side.
class SelectingCanvas : public KcGraphicCanvas {
 public:
  SelectingCanvas() : KcGraphicCanvas(nullptr) {}
  void PerformSelectPoints(LONG count, KeSelectMode mode) override {
    // The pointers are examined during the call, so they read as set only if the canvas stored
    // them before it started the selection.
    requests.push_back({'P', count, mode, m_pointSelectionCB != nullptr, m_pointFilter != nullptr});
  }
  void PerformSelectObjects(LONG count, KeSelectMode mode) override {
    requests.push_back(
        {'O', count, mode, m_objectSelectionCB != nullptr, m_objectFilter != nullptr});
  }
  struct Request {
    char kind;
    LONG count;
    KeSelectMode mode;
    bool callback;
    bool filter;
    // Comparing all members lets the test check the whole vector of requests at once.
    bool operator==(const Request&) const = default;
  };
  std::vector<Request> requests;
};

// These callbacks have no work to do; what matters is that their addresses are not null.
void PointsSelected(int, KcSPointDLP*, KcGraphicCanvas*) {}
void ObjectsSelected(int, KcGraphicObjDLP*, KcGraphicCanvas*) {}
int AcceptObject(KcGraphicObj*, KcGraphicCanvas*) { return 1; }

TEST(CanvasSelectionRequests, StoreTheCallbacksAndStartTheSelection) {
  Ref<SelectingCanvas> canvas(new SelectingCanvas);
  canvas->SelectPoints(3, KcGraphicCanvas::SelectFinishOnRightClick, PointsSelected, nullptr);
  canvas->SelectObjects(2, KcGraphicCanvas::SelectCancelOnRightClick, ObjectsSelected,
                        AcceptObject);
  using Request = SelectingCanvas::Request;
  // The points were requested without a filter, so their last flag is false, while the objects
  // came with both a callback and a filter.
  EXPECT_EQ(canvas->requests,
            (std::vector<Request>{{'P', 3, KcGraphicCanvas::SelectFinishOnRightClick, true, false},
                                  {'O', 2, KcGraphicCanvas::SelectCancelOnRightClick, true, true}}));
}

TEST_F(CanvasHost, TheToolWindowCoversTheHostWhileItLives) {
  // GetToolWindow just looks and does not create. GetCreateToolWindow makes the window on the
  // first call and returns the same one afterwards.
  EXPECT_EQ(canvas->GetToolWindow(), nullptr);
  CWnd* tool = canvas->GetCreateToolWindow();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(canvas->GetToolWindow(), tool);
  EXPECT_EQ(canvas->GetCreateToolWindow(), tool);
  EXPECT_EQ(tool->GetParent()->GetSafeHwnd(), host.GetSafeHwnd());
  // A window with this style is painted after the siblings beneath it, so the picture is there
  // before anything on the tool window.
  EXPECT_TRUE(tool->GetExStyle() & WS_EX_TRANSPARENT);
  EXPECT_TRUE(tool->IsWindowVisible());
  CRect area;
  tool->GetClientRect(&area);
  EXPECT_EQ(area, CRect(0, 0, 300, 200));
  // The handle is taken beforehand, because the window object should not be used once it has been
  // destroyed.
  const HWND handle = tool->GetSafeHwnd();
  canvas->DestroyToolWindow();
  EXPECT_EQ(canvas->GetToolWindow(), nullptr);
  EXPECT_FALSE(::IsWindow(handle));

  // Without a host there is no window to cover, and the creation answers null.
  Ref<KcGraphicCanvas> hostless(new KcGraphicCanvas(nullptr));
  EXPECT_EQ(hostless->CreateToolWindow(), nullptr);
}

TEST(RubberBands, DrawnTwiceLeaveThePictureAsItWas) {
  Ref<KcGraphicCanvas> canvas(new KcGraphicCanvas(nullptr));
  const POINT points[] = {{10, 10}, {60, 15}, {40, 50}, {70, 70}, {20, 65}, {15, 40}};
  // Both count arrays divide the same six points, into two triangles for the polygons and into
  // runs of two and four for the polylines. The counts of an array have to add up to 6.
  const INT polygonCounts[] = {3, 3};
  const DWORD polylineCounts[] = {2, 4};
  struct Case {
    const char* name;
    std::function<void(CDC*)> draw;
  } cases[] = {
      {"box", [&](CDC* dc) { canvas->XorRubberBox(dc, CRect(10, 10, 70, 60)); }},
      {"line", [&](CDC* dc) { canvas->XorRubberLine(dc, CPoint(5, 5), CPoint(70, 40)); }},
      {"ellipse", [&](CDC* dc) { canvas->XorRubberEllipse(dc, CRect(10, 10, 70, 60)); }},
      {"round rect", [&](CDC* dc) { canvas->XorRubberRoundRect(dc, CRect(10, 10, 70, 60), 12); }},
      {"polyline", [&](CDC* dc) { canvas->XorRubberPolyline(dc, points, 6); }},
      {"polygon", [&](CDC* dc) { canvas->XorRubberPolygon(dc, points, 6); }},
      {"multi-polygon",
       [&](CDC* dc) { canvas->XorRubberMultiPolygon(dc, points, polygonCounts, 2, WINDING); }},
      {"multi-polyline",
       [&](CDC* dc) { canvas->XorRubberMultiPolyline(dc, points, polylineCounts, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each shape gets a new surface, so damage done by one cannot show up under the next.
    gpk_test::DrawingSurface surface(80, 80);
    CDC& dc = surface.dc();
    // A picture of stripes in several colours.
    for (int x = 0; x < 80; x += 8)
      dc.FillSolidRect(x, 0, 4, 80, RGB(30 * (x / 8), 200 - 15 * (x / 8), 90));
    // An unusual pen position, so that a band which moves the pen and does not put it back is
    // noticed below.
    dc.MoveTo(3, 4);
    // The stripes cover four of every eight columns and leave the rest of the surface as it was,
    // so inverting pixels alters the number of white ones.
    const int before = surface.Count(CRect(0, 0, 80, 80), RGB(255, 255, 255));
    std::vector<COLORREF> picture;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x) picture.push_back(dc.GetPixel(x, y));

    c.draw(&dc);
    // The first drawing has to change something. Otherwise a band that draws nothing would pass
    // the check that follows.
    EXPECT_NE(surface.Count(CRect(0, 0, 80, 80), RGB(255, 255, 255)), before);
    c.draw(&dc);
    int changed = 0;
    // Each differing pixel adds 1. The index y * 80 + x matches the row by row order in which the
    // picture was stored.
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x) changed += dc.GetPixel(x, y) != picture[y * 80 + x];
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(3, 4));
    // The raster operation must be back at plain copying too, or later drawing on the same context
    // would go on inverting.
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
  }
}

// A box with a tool tip; `backgroundOnly` marks a tip that belongs to the
// box's background alone, as a run-time scene's does.
class TipBox : public TestBox {
 public:
  TipBox(KcGraphicCanvas* canvas, const KcWBox& box, const char* tip, bool backgroundOnly = false)
      : TestBox(canvas, box) {
    SetToolTipText(tip);
    m_backgroundOnlyTip = backgroundOnly;
  }
};

class CanvasTips : public CanvasHost {
 protected:
  CanvasTips() {
    // A scene-like composite whose tip is its background's, holding a box
    // without a tip; a box with a two-line tip; and one with a tip lying
    // under the child window.
    auto* children = new KcGraphicObjDLP;
    // World y points up and one unit is one pixel here, so these boxes cover the pixels (170,
    // 10)-(190, 50) and (270, 170)-(290, 190). The scene spans both, with a wide gap between them.
    for (const KcWBox& box : {KcWBox(170, -50, 190, -10), KcWBox(270, -190, 290, -170)}) {
      auto* silent = new TestBox(canvas, box);
      children->AddTail(silent);
      // The list has its own reference, so the one from creation is given up at once.
      silent->Release();
    }
    auto* scene = new SceneTipComposite(canvas, children);
    canvas->AddObj(scene);
    scene->Release();
    Add(new TipBox(canvas, KcWBox(10, -30, 40, -10), "First line\r\nsecond line"));
    Add(new TipBox(canvas, KcWBox(60, -100, 120, -60), "Under the child"));
    canvas->UpdateAllCompositeBoxes(nullptr);
    gpk_test::DrawingSurface surface(300, 200);
    canvas->Draw(&surface.dc());
    canvas->DisplayToolTips(true);
  }
  void Add(TestBox* box) {
    canvas->AddObj(box);
    box->Release();
  }
  // The tool the canvas finds under the point, with its text.
  int ToolAt(LONG x, LONG y, std::string* text = nullptr, TOOLINFO* out = nullptr) {
    // Cleared first, so that the text is null when no tool is found. Freeing null does nothing.
    TOOLINFO info = {};
    const int id = canvas->OnToolHitTest(CPoint(x, y), &info);
    if (text != nullptr) *text = info.lpszText != nullptr ? info.lpszText : "";
    // The copy shares the text pointer, which is freed right after this. Callers may use the other
    // members but have to take the text from the string.
    if (out != nullptr) *out = info;
    std::free(info.lpszText);
    return id;
  }

  // The scene's tip counts for its background alone, so a child without a tip does not borrow it.
  class SceneTipComposite : public KcCompositeObj {
   public:
    SceneTipComposite(KcGraphicCanvas* canvas, KcGraphicObjDLP* children)
        : KcCompositeObj(canvas, children) {
      SetSelectable(true, false);
      SetToolTipText("The scene");
      m_backgroundOnlyTip = true;
    }
  };
};

TEST_F(CanvasTips, TheTipIsTheFirstLineOfTheInnermostTip) {
  std::string text;
  TOOLINFO info;
  // The point lies in the box at the pixels (10, 10)-(40, 30). Its tip is cut at the line break.
  const int id = ToolAt(20, 20, &text, &info);
  EXPECT_GT(id, 0);
  EXPECT_EQ(text, "First line");
  EXPECT_EQ(info.hwnd, host.GetSafeHwnd());
  EXPECT_EQ(info.uId, static_cast<UINT_PTR>(id));
  EXPECT_EQ(info.uFlags & (TTF_NOTBUTTON | TTF_CENTERTIP), TTF_NOTBUTTON | TTF_CENTERTIP);
  EXPECT_EQ(info.uFlags & TTF_IDISHWND, 0u);
  EXPECT_EQ(CRect(info.rect), CRect(10, 10, 40, 30));
  // The number stays the same while the mouse moves within one tip, so the move does not look like
  // a change of tool.
  EXPECT_EQ(ToolAt(25, 15), id);  // the same tip: the same tool
  // Without a structure to fill, the canvas answers 1 for a hit instead of a tool number.
  EXPECT_EQ(canvas->OnToolHitTest(CPoint(20, 20), nullptr), 1);
}

TEST_F(CanvasTips, ABackgroundTipShowsOnlyOverTheBackground) {
  std::string text;
  EXPECT_EQ(ToolAt(180, 30), -1);  // a box without a tip inside the scene
  // This point is inside the scene's bounds but on neither of its boxes, so the background's tip
  // applies.
  const int first = ToolAt(230, 100, &text);  // between the scene's parts
  EXPECT_EQ(text, "The scene");
  const int second = ToolAt(20, 20);  // another glyph: another tool
  EXPECT_NE(second, first);
  // The numbers count changes of tool and do not name glyphs: coming back to the scene gives the
  // next number, not the first one again.
  EXPECT_EQ(ToolAt(250, 15), second + 1);
}

TEST_F(CanvasTips, ATipOverAChildWindowNamesTheWindow) {
  TOOLINFO info;
  std::string text;
  // The point lies both in the child window and in the box that covers the pixels (60, 60)-(120,
  // 100).
  const int id = ToolAt(90, 80, &text, &info);
  EXPECT_EQ(text, "Under the child");
  EXPECT_TRUE(info.uFlags & TTF_IDISHWND);
  EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(child.GetSafeHwnd()));
  // The result is the window handle cut to an int, so the expected value goes through the same
  // cast.
  EXPECT_EQ(id, static_cast<int>(info.uId));
}

TEST_F(CanvasTips, NoTipsWithoutToolTipsOrAGlyph) {
  EXPECT_TRUE(canvas->GetDisplayToolTips());
  EXPECT_EQ(ToolAt(5, 190), -1);  // nothing there
  canvas->DisplayToolTips(false);
  EXPECT_FALSE(canvas->GetDisplayToolTips());
  // The same point shows a tip in the tests above, so the miss comes from the switch and not from
  // the place.
  EXPECT_EQ(ToolAt(20, 20), -1);
}

}  // namespace
