// The control object base on a canvas window: window styles per border
// type, the tab's rectangle and title, a fixed-size control at zoom 2, one
// creation request for two camera changes, events that wait for the message
// loop and go with the site, and clicks on the tab that reach the canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "axl/controls/control_tab.h"
#include "axl/tests/test_context.h"
#include "axl/tests/test_controls.h"
#include "axl/stmts/create_method.h"
#include "axl/world/scene_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/props/property_info.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/event_info.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::NullDisplayMgr;
using axl_test::TestContext;
using axl_test::TestControl;

// Makes each window at once, or keeps the requests when asked to.
class WindowHost : public NullDisplayMgr {
 public:
  // With queue set the answer is true although no window was made, which leaves the control
  // waiting; the test then plays the late answer itself by calling CreateCanvasControl.
  bool RequestCreateWindow(KcCanvasCtrl* control) override {
    ++requests;
    return queue || control->CreateCanvasControl();
  }
  void CancelCreateWindow(KcCanvasCtrl*) override { ++cancels; }
  bool queue = false;
  int requests = 0;
  int cancels = 0;
};

// Each test gets its own window, canvas and context. Controls made through Start belong to the
// fixture, so a test must not release them.
class ControlOnCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    m_canvas = new KcStdCanvas(m_window.wnd(), 0);
    m_window.Show(m_canvas);
    // The reference from new is given up here and the canvas lives on through the window, so
    // m_canvas is valid only as long as m_window is.
    m_canvas->Release();
    const KcWRange horizontal(0, 300), vertical(-200, 0);
    // World y runs from -200 to 0 over 200 pixels, so at zoom 1 the world box (20, -80, 100, -40)
    // is the pixel rectangle (20, 40, 100, 80).
    m_canvas->reset(&horizontal, &vertical);
    m_ctx.SetDisplayMgr(&m_host);
  }

  // A control of the border type at the world box, started in the context.
  TestControl* Start(KcControlObj::KeBorderType border, const KcWBox& box, const CString& title = CString()) {
    // Title and box are set before InitContext, because the window is requested in there. The
    // check is an EXPECT since a function that returns a value cannot use ASSERT, and so the
    // control reaches the list and is cleaned up even after a failure.
    auto* control = new TestControl("Control", m_canvas, border);
    control->SetTitle(title);
    control->PlaceAt(box);
    EXPECT_TRUE(control->InitContext(&m_ctx));
    m_controls.emplace_back(control);
    return control;
  }

  void TearDown() override {
    for (TestControl* control : m_controls) {
      // A test may have destroyed the site already, as the one about waiting events does, so this
      // call has to work a second time. It comes before the release because the control is needed
      // for it.
      control->DestroyControlSite();
      control->Release();
    }
  }

  // Members go in reverse order, so the window outlasts the display manager and the context. The
  // controls are gone before any of them, through TearDown.
  gpk_test::CanvasHostWindow m_window{300, 200};
  KcStdCanvas* m_canvas = nullptr;
  WindowHost m_host;
  TestContext m_ctx{nullptr};
  std::vector<TestControl*> m_controls;
};

TEST_F(ControlOnCanvas, WindowStylesFollowTheBorderType) {
  struct Case {
    KcControlObj::KeBorderType border;
    DWORD style, exStyle;
  };
  const Case cases[] = {
      {KcControlObj::NoBorder, 0x56000000, 0},          {KcControlObj::SingleBorder, 0x56800000, 0},
      {KcControlObj::SunkenBorder, 0x56000000, 0x200},  {KcControlObj::RaisedBorder, 0x56000000, 0x201},
      {KcControlObj::TabbedBorder, 0x56000000, 0x201},
  };
  for (const Case& c : cases) {
    TestControl* control = Start(c.border, KcWBox(20, -120, 120, -60), "Styles");
    EXPECT_EQ(control->GetWindowStyle(), c.style) << c.border;
    EXPECT_EQ(control->GetExWindowStyle(), c.exStyle) << c.border;
    ASSERT_TRUE(control->GetControlHostWnd()->IsLive());
    // The live window carries two bits more than GetExWindowStyle reports: a control that answers
    // 0x201 has a window with 0x3201.
    EXPECT_EQ(control->GetControlHostWnd()->GetExStyle(), c.exStyle | 0x3000) << "made with the reading order";
    control->SetVisibility(false);
    // Hiding takes out a single bit and leaves the border alone: 0x56800000 becomes 0x46800000.
    EXPECT_EQ(control->GetWindowStyle(), c.style & ~0x10000000u);
    control->SetVisibility(true);
  }
  // The first control started is the NoBorder case. A value out of range is refused and the
  // earlier setting stays, whether it is too high (5) or negative (-1).
  TestControl* control = m_controls.front();
  EXPECT_FALSE(control->SetBorderType(5));
  EXPECT_EQ(control->GetBorderType(), KcControlObj::NoBorder);
  EXPECT_FALSE(control->SetScrollbarType(-1));
  EXPECT_EQ(control->GetScrollbarType(), KcControlObj::ScrollbarNone);
  EXPECT_TRUE(control->SetScrollbarType(KcControlObj::ScrollbarBoth));
}

TEST_F(ControlOnCanvas, TheTabSitsOnTheWindowAndFitsTheTitle) {
  TestControl* control = Start(KcControlObj::TabbedBorder, KcWBox(40, -150, 240, -60), "Orders");
  CClientDC dc(m_window.wnd());
  CRect whole, tab, window;
  // The three rectangles come back in pixels of the canvas window, which is why the screen
  // rectangle of the tab window is converted before it is compared.
  ASSERT_TRUE(control->GetRects(&dc, whole, tab, window));
  int ux = 0, uy = 0, bx = 0, by = 0;
  control->GetBorderSize(ux, uy, bx, by);
  EXPECT_EQ(bx, 6) << "client edge (2) and modal frame (4) at zoom 1";
  CRect client;
  control->GetClientRect(client);
  const CSize ideal = control->GetIdealTabSize(&dc);
  // The narrower of control and title decides, and the border is added on both sides: with bx at 6
  // the tab is 12 pixels wider than that.
  EXPECT_EQ(tab.Width(), std::min(client.Width(), static_cast<int>(ideal.cx)) + 2 * bx);
  EXPECT_EQ(tab.Height(), ideal.cy);
  // The bottom edge of a rectangle is exclusive, so equal values mean that tab and window touch
  // without sharing a row of pixels.
  EXPECT_EQ(tab.bottom, window.top);
  EXPECT_EQ(tab.left, window.left);
  EXPECT_EQ(window, CRect(client.left - bx, client.top - by, client.right + bx, client.bottom + by));
  EXPECT_EQ(whole, CRect(window.left, tab.top, window.right, window.bottom));
  // The tab window stands at the tab rectangle.
  CRect placed;
  control->GetControlTab()->GetWindowRect(&placed);
  m_window.wnd()->ScreenToClient(&placed);
  EXPECT_EQ(placed, tab);

  // A title wider than the control: the tab is as wide as the control.
  control->SetTitle("A title far too long for a control of two hundred units");
  // The rectangles are computed from the current title, so they must be asked for again after
  // SetTitle. The client rectangle does not depend on the title and is used as it was.
  ASSERT_TRUE(control->GetRects(&dc, whole, tab, window));
  EXPECT_EQ(tab.Width(), client.Width() + 2 * bx);
  // An empty title is measured as "12345".
  control->SetTitle("");
  const CSize empty = control->GetIdealTabSize(&dc);
  control->SetTitle("12345");
  EXPECT_EQ(empty, control->GetIdealTabSize(&dc));

  // The title is cut to fit with "...", or not drawn when under four fit.
  const CString title = "Customers and their orders";
  // The width of the whole title is the limit case: a text exactly as wide as the room is not cut.
  const int full = dc.GetTextExtent(title).cx;
  CString text;
  ASSERT_TRUE(KcControlObj::FitTabTitle(&dc, title, full, text));
  EXPECT_EQ(text, title);
  ASSERT_TRUE(KcControlObj::FitTabTitle(&dc, title, full / 2, text));
  EXPECT_EQ(text.Right(3), "...");
  EXPECT_LT(text.GetLength(), title.GetLength());
  // The dots count as part of the width, so the kept letters and the "..." together must stay
  // within the room.
  EXPECT_LE(dc.GetTextExtent(text).cx, full / 2);
  // Without its three dots the cut text must be the start of the title, so letters are dropped
  // from the end only.
  EXPECT_EQ(title.Left(text.GetLength() - 3), text.Left(text.GetLength() - 3));
  // Room for the dots alone leaves no place for a letter before them, so the answer is false.
  EXPECT_FALSE(KcControlObj::FitTabTitle(&dc, title, dc.GetTextExtent("...").cx, text));
}

// The point of each canvas press.
std::vector<KcSPoint> g_presses;

// The canvas takes a plain function, which cannot carry the test's own data, hence the global
// list. Only presses are kept, so the release that belongs to a click adds no second entry.
int RecordPress(KeMouseEvent event, KeMouseButton, const KcSPoint& point, KcGraphicCanvas*) {
  if (event == MouseDown) g_presses.push_back(point);
  return 0;
}

TEST_F(ControlOnCanvas, AClickOnTheTabReachesTheCanvasWhereItWas) {
  TestControl* control = Start(KcControlObj::TabbedBorder, KcWBox(40, -150, 240, -60), "Tab");
  KcControlTab* tab = control->GetControlTab();
  ASSERT_TRUE(tab->GetSafeHwnd() != nullptr && tab->IsWindowVisible());
  // The list outlives the test, so it is emptied before the callback is set.
  g_presses.clear();
  m_canvas->SetMouseEventCB(RecordPress);
  CRect rect;
  tab->GetWindowRect(&rect);
  const CPoint screen = rect.CenterPoint();
  // The click is given in screen coordinates and is handled only when the messages are dispatched
  // on the next line.
  korvane::synthetic::Click(screen);
  korvane::DispatchPendingMessages();
  // The press lands on the tab window but must arrive in canvas coordinates, so the same screen
  // point is converted through the canvas window for comparison.
  CPoint expected = screen;
  m_window.wnd()->ScreenToClient(&expected);
  ASSERT_EQ(g_presses.size(), 1u);
  EXPECT_EQ(g_presses[0].x, expected.x);
  EXPECT_EQ(g_presses[0].y, expected.y);
  // Checked first because the next line calls through the pointer.
  ASSERT_NE(CWnd::GetFocus(), nullptr);
  EXPECT_NE(CWnd::GetFocus()->GetSafeHwnd(), tab->GetSafeHwnd()) << "the tab keeps no focus";
  m_canvas->SetMouseEventCB(nullptr);
}

TEST_F(ControlOnCanvas, AFixedSizeControlKeepsItsPixelsAtZoomTwo) {
  TestControl* control = Start(KcControlObj::NoBorder, KcWBox(20, -80, 100, -40));
  control->SetFixedSize(true);
  // Placed once more with the fixed size on, so that both measurements are taken under the same
  // rule.
  control->OnCameraChange(nullptr);
  CRect before;
  control->GetControlHostWnd()->GetWindowRect(&before);
  m_window.wnd()->ScreenToClient(&before);
  EXPECT_EQ(before, CRect(20, 40, 100, 80));

  // The centre goes from (60, 60) to (120, 120) while the size stays 80 by 40, so the window
  // should stand at (80, 100, 160, 140). A control that scales would be 160 by 80.
  m_canvas->set_transforms(2.0, 2.0);
  control->OnCameraChange(nullptr);
  CRect after;
  control->GetControlHostWnd()->GetWindowRect(&after);
  m_window.wnd()->ScreenToClient(&after);
  EXPECT_EQ(after.Size(), before.Size()) << "the same pixels";
  EXPECT_EQ(after.CenterPoint(), CPoint(before.CenterPoint().x * 2, before.CenterPoint().y * 2))
      << "the centre follows the zoom";
}

TEST_F(ControlOnCanvas, TwoCameraChangesBeforeTheAnswerMakeOneRequest) {
  // Set before Start, because InitContext already makes the request that has to be held back.
  m_host.queue = true;
  TestControl* control = Start(KcControlObj::NoBorder, KcWBox(20, -80, 100, -40));
  EXPECT_TRUE(control->IsRequestPending());
  control->OnCameraChange(nullptr);
  control->OnCameraChange(nullptr);
  EXPECT_EQ(m_host.requests, 1);
  EXPECT_FALSE(control->GetControlHostWnd()->IsLive());
  // Stands for the display manager's late answer. From here on the live window, and no longer the
  // waiting request, keeps camera changes from asking again.
  control->GetControlHostWnd()->CreateCanvasControl();
  EXPECT_TRUE(control->GetControlHostWnd()->IsLive());
  control->OnCameraChange(nullptr);
  EXPECT_EQ(m_host.requests, 1) << "the window lives";
}

// A scene that counts the events that reach it.
class CountingScene : public KcSceneObj {
 public:
  explicit CountingScene(KcGraphicCanvas* canvas) : KcSceneObj("Scene", canvas) {}
  // Notes the type and reports the event as handled without calling the base class, so only the
  // arrival is tested.
  bool OnEvent(KcGlyph*, TRefPtrList<KcGlyph>*, KcEventInfo* info) override {
    types.push_back(info->m_eventType);
    return true;
  }
  std::vector<KeEventType> types;
};

TEST_F(ControlOnCanvas, EventsArriveAfterTheMessageLoopTurnsAndNotAfterTheSiteGoes) {
  auto* scene = new CountingScene(m_canvas);
  // The scene goes into the context before the control starts with that context, so that events of
  // the control have somewhere to go.
  m_ctx.SetExecutionObj(scene);
  TestControl* control = Start(KcControlObj::NoBorder, KcWBox(20, -80, 100, -40));
  KcControlHostWnd* host = control->GetControlHostWnd();
  host->GenerateClickEvent(0, 1);
  EXPECT_TRUE(scene->types.empty()) << "not while the control's own message is handled";
  korvane::DispatchPendingMessages();
  EXPECT_EQ(scene->types, std::vector<KeEventType>{ClickEvent});

  // Three posted, then the site goes: none arrives and none is kept.
  host->GenerateClickEvent(0, 1);
  host->GenerateDblClickEvent(0);
  host->GenerateMouseDownEvent(1, 0, 5, 5, 0);
  EXPECT_EQ(host->GetPendingEventCount(), 3u);
  // Waiting events are dropped together with the site. The message loop is turned once more
  // afterwards, since something still posted would show up only then; the count stays at the one
  // click from before.
  control->DestroyControlSite();
  EXPECT_EQ(host->GetPendingEventCount(), 0u);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(scene->types.size(), 1u);
  scene->Release();
}

TEST_F(ControlOnCanvas, ShiftTabGoesBackAndSkipsWhatCannotTakeTheFocus) {
  std::vector<TestControl*> controls;
  std::vector<std::unique_ptr<CWnd>> inner;
  // A window class name can be registered only once in a process, so the static keeps the
  // registration to the first run of this test.
  static const ATOM registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &::DefWindowProcA;
    windowClass.lpszClassName = "KorvaneTabOrderTestControl";
    return ::RegisterClassA(&windowClass);
  }();
  (void)registered;
  for (int i = 0; i < 4; ++i) {
    // The boxes run from 10 to 70, 80 to 140, 150 to 210 and 220 to 280, side by side within the
    // 300 pixels of the window.
    TestControl* control = Start(KcControlObj::NoBorder, KcWBox(10 + 70 * i, -60, 70 + 70 * i, -20));
    auto window = std::make_unique<CWnd>();
    // The host only frames the control; this child window is what takes the focus.
    ASSERT_TRUE(window->CreateEx(0, "KorvaneTabOrderTestControl", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 30),
                                 control->GetControlHostWnd(), 0));
    controls.push_back(control);
    inner.push_back(std::move(window));
  }
  // Two separate reasons to be passed over: one host is hidden, and another is visible but holds a
  // disabled window.
  controls[1]->GetControlHostWnd()->ShowWindow(SW_HIDE);
  inner[2]->EnableWindow(FALSE);
  auto focus = [] { return CWnd::GetFocus() != nullptr ? CWnd::GetFocus()->GetSafeHwnd() : nullptr; };
  // The filter is handed nothing but message and key, so Shift has to come from the keyboard
  // state. The press must therefore be dispatched before the Tab is sent.
  korvane::synthetic::PressKey(VK_SHIFT);
  korvane::DispatchPendingMessages();
  // From control 3 the way back passes 2 (disabled) and 1 (hidden) and ends at 0.
  EXPECT_TRUE(controls[3]->GetControlHostWnd()->FilterNavigationMessage(WM_KEYDOWN, VK_TAB, 0));
  EXPECT_EQ(focus(), inner[0]->GetSafeHwnd()) << "past the hidden and the disabled one";
  EXPECT_TRUE(controls[0]->GetControlHostWnd()->FilterNavigationMessage(WM_KEYDOWN, VK_TAB, 0));
  EXPECT_EQ(focus(), m_window.hwnd()) << "before the first";
  // The key state would otherwise stay down and turn Tab round in later tests.
  korvane::synthetic::ReleaseKey(VK_SHIFT);
  korvane::DispatchPendingMessages();
  // The inner windows are local, while their hosts go only in TearDown, so they are destroyed here
  // while both sides still exist.
  for (auto& window : inner) window->DestroyWindow();
}

// A control with one property, "Value" (dispatch id 7).
class ValueControl : public TestControl {
 public:
  using TestControl::TestControl;
  // The id given here is what OnPropertyChange looks for: 7 finds this record and yields the name
  // "Value", while 99 finds none.
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override {
    auto* info = new KcPropertyInfo("Value", 7, SFInt, VT_I4);
    list->AddTail(info);
    info->Release();
    return true;
  }
};

// A create method whose statements read only the named identifier.
class ReadingMethod : public KcSimpleCGM {
 public:
  explicit ReadingMethod(const CString& reads) : KcSimpleCGM("Create", nullptr, ""), m_reads(reads) {}
  // Writes down every question before answering it, so the test sees the exact path the control
  // put together, also when the answer is no. Case is ignored in the comparison.
  bool DependsOnIdentifierValue(const CString& name) override {
    asked.push_back(std::string(name));
    return name.CompareNoCase(m_reads) == 0;
  }
  std::vector<std::string> asked;

 private:
  CString m_reads;
};

class RefreshCounter : public NullDisplayMgr {
 public:
  // Counts only refreshes that reread.
  void RefreshCanvas(KcGraphicCanvas*, bool reread) override { refreshes += reread ? 1 : 0; }
  int refreshes = 0;
};

// The path is built from the control upward and leaves out the scene's own name. The same question
// is asked in all three cases; a formula that reads just a part of the path, such as
// "Input.Value", does not match it.
TEST(ControlProperties, AChangeTwoLevelsDownRefreshesWhenAFormulaReadsItsDottedPath) {
  struct Case {
    const char* reads;
    int refreshes;
  };
  for (const Case& c : {Case{"Panel.Input.Value", 1}, Case{"Input.Value", 0}, Case{"Panel.Input", 0}}) {
    auto* method = new ReadingMethod(c.reads);
    auto* scene = new KcSceneObj("Scene", nullptr, method);
    RefreshCounter display;
    TestContext ctx(nullptr);
    ctx.SetDisplayMgr(&display);
    ASSERT_TRUE(scene->InitExecutionObj(&ctx));
    auto* panel = new KcCompositeObj(nullptr, nullptr);
    panel->SetGlyphName("Panel");
    // Both links are needed for the path: this one joins the panel to the scene, and
    // SetChildObjects joins the control to the panel.
    scene->AddDisplayObject(panel);
    auto* control = new ValueControl("Input", nullptr);
    KcGraphicObjDLP children;
    children.AddTail(control);
    panel->SetChildObjects(&children);
    control->OnPropertyChange(7);
    EXPECT_EQ(display.refreshes, c.refreshes) << c.reads;
    EXPECT_EQ(method->asked, std::vector<std::string>{"Panel.Input.Value"});
    control->OnPropertyChange(99);  // no such property: nothing asked
    EXPECT_EQ(method->asked.size(), 1u);
    control->Release();
    panel->Release();
    scene->ClearDisplayObjects();
    scene->Release();
    method->Release();
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
