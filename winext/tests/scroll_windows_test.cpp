// The mode buttons, the mini dock frame and the splitter scroll windows:
// button widths and clicks, the strip's splitter, its control-bar sizes and
// hidden tabs, the page and bars of a scroll window, and the keyboard
// context menu of its view.
#include <gtest/gtest.h>

#include <string>

#include "platform/afx/frames/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_responder.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_geometry.h"
#include "winext/bars/mini_dock_frame.h"
#include "winext/bars/mode_buttons.h"
#include "winext/tests/view_test_support.h"
#include "winext/tests/winext_test_support.h"
#include "winext/views/splitter_scroll_bar.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::synthetic::MouseButton;
using winext_test::RecordingHost;
using winext_test::TabbedViewWindow;
using winext_test::TestCanvasView;

// GetWindowRect answers in screen coordinates; mapping them to the parent's client area makes the
// result comparable with the positions given to MoveWindow.
CRect WindowRectIn(CWnd& window, CWnd& parent) {
  CRect rect;
  window.GetWindowRect(&rect);
  parent.ScreenToClient(&rect);
  return rect;
}

class ModeButtons : public ::testing::Test {
 protected:
  // Button i gets the command id 1000 + i, which the click test relies on. RDW_UPDATENOW paints
  // before the call returns, so a test starts with a drawn control.
  void Make(int width, int count) {
    ASSERT_TRUE(m_buttons.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 16),
                                 &m_host, 0));
    for (int i = 0; i < count; ++i) m_buttons.AddButton(1000 + i, "Mode", -1);
    m_buttons.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  // CtrlToRect answers in client coordinates while the synthetic mouse needs screen ones. The 8 is
  // half of the control's height of 16.
  POINT Centre(int index) {
    RECT r;
    m_buttons.CtrlToRect(index, &r);
    return korvane::synthetic::ScreenPoint(m_buttons.GetSafeHwnd(), (r.left + r.right) / 2, 8);
  }
  // The host is declared before the buttons so that it is destroyed after them: a parent has to
  // outlive its child.
  RecordingHost m_host;
  KcModeButtons m_buttons;
};

// The expected widths fit (width - 1) / 4 - 1 in whole numbers: one pixel at the left and one
// after each button. A width of 65 gives 64 / 4 - 1 = 15, just enough; 63 gives 62 / 4 - 1 = 14,
// so no button is shown; 200 gives 199 / 4 - 1 = 48.
TEST_F(ModeButtons, ButtonsNarrowerThanFifteenPixelsAreNeitherDrawnNorHit) {
  struct Case {
    int width;
    int buttonWidth;  // 0: not shown
  } cases[] = {{63, 0}, {65, 15}, {200, 48}};
  for (const Case& c : cases) {
    KcModeButtons buttons;
    ASSERT_TRUE(buttons.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, c.width, 16),
                               &m_host, 0));
    for (int i = 0; i < 4; ++i) buttons.AddButton(1000 + i, "M", -1);
    buttons.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT r;
    // A button too narrow to show still has a rectangle: the call succeeds and the width is 0.
    ASSERT_TRUE(buttons.CtrlToRect(3, &r));
    EXPECT_EQ(r.right - r.left, c.buttonWidth) << "width " << c.width;
    if (c.buttonWidth > 0) {
      // Button 3 starts after the left pixel and three buttons with their gaps: for a width of 15
      // that is 1 + 3 * 16 = 49.
      EXPECT_EQ(r.left, 1 + 3 * (c.buttonWidth + 1));
    }
    // The point lies one pixel inside the last button. When buttons aren't shown the same point
    // must hit nothing, which is -1.
    EXPECT_EQ(buttons.PointToCtrl(CPoint(r.left + 1, 8)), c.buttonWidth > 0 ? 3 : -1);
  }
}

TEST_F(ModeButtons, AClickMakesTheModeCurrentAndSendsItsCommandOnce) {
  Make(300, 3);
  // The pending messages are dispatched before any state is read, so that the press and the
  // release have gone through the control.
  korvane::synthetic::Click(Centre(1));
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_buttons.GetCurMode(), 1);
  ASSERT_EQ(m_host.commands.size(), 1u);
  EXPECT_EQ(m_host.commands[0], 1001u);
  EXPECT_EQ(m_buttons.GetButton(1)->m_state, KcModeButton::Current);

  // The current button does nothing.
  korvane::synthetic::Click(Centre(1));
  korvane::DispatchPendingMessages();
  // The count is still 1 because a click on the mode that is already current sends no second
  // command.
  EXPECT_EQ(m_host.commands.size(), 1u);
  winext_test::SavePicture(m_buttons.GetSafeHwnd(), "mode-buttons");

  // SetCurMode returns the mode that was current before. Passing -1 leaves no mode current and
  // puts the old button back to Normal.
  EXPECT_EQ(m_buttons.SetCurMode(-1), 1);
  EXPECT_EQ(m_buttons.GetCurMode(), -1);
  EXPECT_EQ(m_buttons.GetButton(1)->m_state, KcModeButton::Normal);
}

// The press, the move and the release are sent apart, with messages dispatched after each, so that
// the state between them can be seen.
TEST_F(ModeButtons, PressingMovingOffAndReleasingSendsNothing) {
  Make(300, 3);
  korvane::synthetic::MoveMouse(Centre(0));
  korvane::synthetic::PressButton(MouseButton::Left);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_buttons.GetButton(0)->m_state, KcModeButton::Pressed);
  // While the press is tracked the idle update changes nothing.
  m_buttons.SetButtonText(0, "Changed");
  EXPECT_EQ(m_buttons.GetButton(0)->m_strText, CString("Mode"));
  korvane::synthetic::MoveMouse(Centre(2));
  korvane::DispatchPendingMessages();
  // Button 0 is released as soon as the mouse is over button 2, though the left button is still
  // down. The release there must then count for neither button.
  EXPECT_EQ(m_buttons.GetButton(0)->m_state, KcModeButton::Normal);
  korvane::synthetic::ReleaseButton(MouseButton::Left);
  korvane::DispatchPendingMessages();
  EXPECT_TRUE(m_host.commands.empty());
  EXPECT_EQ(m_buttons.GetCurMode(), -1);
}

TEST_F(ModeButtons, ItemsWithoutTextOrIndexOutOfRangeAreRefused) {
  Make(300, 0);
  EXPECT_FALSE(m_buttons.AddButton(987654, nullptr, -1));
  KcButtonItem item{1500, "Far", -1};
  // Inserting at index 3 into an empty row is accepted and fills the gap: indices 0 to 2 come into
  // being too, so the count is 4 and not 1.
  EXPECT_TRUE(m_buttons.InsertItem(3, item));
  EXPECT_EQ(m_buttons.GetButtonCount(), 4);
  EXPECT_EQ(m_buttons.GetButton(3)->m_nID, 1500u);
  // With four items the last valid index is 3, so 4 is refused; reading a rectangle at -1 is
  // refused as well.
  EXPECT_FALSE(m_buttons.DeleteItem(4));
  RECT r;
  EXPECT_FALSE(m_buttons.CtrlToRect(-1, &r));
}

TEST(MiniDockFrame, IsMadeByItsRuntimeClassAndPaintsButtonFace) {
  CObject* object = RUNTIME_CLASS(KcMiniDockFrameWnd)->CreateObject();
  ASSERT_NE(object, nullptr);
  auto* frame = static_cast<KcMiniDockFrameWnd*>(object);
  RecordingHost host;
  ASSERT_TRUE(frame->Create(&host, CBRS_ALIGN_TOP));
  frame->SetWindowPos(nullptr, 10, 10, 120, 80, SWP_NOZORDER | SWP_SHOWWINDOW);
  CClientDC screen(nullptr);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap picture;
  picture.CreateCompatibleBitmap(&screen, 200, 200);
  CBitmap* old = memory.SelectObject(&picture);
  // The bitmap starts out red, so a pixel in the button-face colour can only have come from the
  // erase handler.
  memory.FillSolidRect(0, 0, 200, 200, RGB(255, 0, 0));
  // The handler gets a memory DC in place of the screen's, so windows lying over the frame can't
  // disturb the pixel read next. A nonzero answer says that the background was erased.
  EXPECT_NE(frame->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory.GetSafeHdc())), 0);
  EXPECT_EQ(memory.GetPixel(5, 5), ::GetSysColor(COLOR_BTNFACE));
  // The old bitmap goes back in before the locals are destroyed, since GDI doesn't delete a bitmap
  // that is still selected into a DC.
  memory.SelectObject(old);
  EXPECT_TRUE((frame->GetStyle() & WS_CLIPCHILDREN) != 0);
  frame->DestroyWindow();
}

// ---------------------------------------------------------------- the strip

class Strip : public ::testing::Test {
 protected:
  // As a fixture member the host outlives the windows that the test bodies create on it as locals.
  RecordingHost m_host;
};

TEST_F(Strip, TheControlBarKeepsItsShareWhenTheStripIsResized) {
  TabbedViewWindow window(&m_host, CRect(0, 0, 600 + ::GetSystemMetrics(SM_CXVSCROLL) + 4, 300));
  KcSplitterScrollBar* strip = window.scroll.GetSplitterScrollBar();
  strip->MoveWindow(0, 0, 600, 16);
  const int start = strip->GetControlBarSize();
  // The splitter box takes 6 pixels and the control bar starts with half of the rest: (600 - 6) /
  // 2 = 297.
  ASSERT_EQ(start, (600 - 6) / 2);
  // Drag the splitter box to 200 pixels.
  const POINT from = korvane::synthetic::ScreenPoint(strip->GetSafeHwnd(), start + 3, 8);
  // The drag starts 3 pixels into the box, at 300, and ends at 203, so the box's left edge, and
  // with it the bar's size, lands on 200.
  const POINT to = korvane::synthetic::ScreenPoint(strip->GetSafeHwnd(), 203, 8);
  korvane::synthetic::Drag(from, to);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(strip->GetControlBarSize(), 200);
  EXPECT_EQ(WindowRectIn(*strip->GetControlBar(), *strip).Width(), 200);
  strip->MoveWindow(0, 0, 300, 16);
  // The share is kept, not the size: 200 of 600 becomes 100 of 300.
  EXPECT_EQ(strip->GetControlBarSize(), 100);
  // The scroll bar begins behind the control bar and the box, at 100 + 6, and runs to the strip's
  // right end.
  EXPECT_EQ(WindowRectIn(*strip->GetScrollBar(), *strip), CRect(106, 0, 300, 16));
}

// The size is limited to the strip less the splitter box: 400 - 6 = 394. The scroll bar keeps no
// width at all.
TEST_F(Strip, ASizeBeyondTheStripLeavesOnlyTheSplitterBox) {
  TabbedViewWindow window(&m_host);
  KcSplitterScrollBar* strip = window.scroll.GetSplitterScrollBar();
  strip->MoveWindow(0, 0, 400, 16);
  strip->SetControlBarSize(1000);
  EXPECT_EQ(strip->GetControlBarSize(), 394);
  EXPECT_EQ(WindowRectIn(*strip->GetControlBar(), *strip).Width(), 394);
  EXPECT_EQ(WindowRectIn(*strip->GetScrollBar(), *strip).Width(), 0);
}

TEST_F(Strip, HiddenTabsGiveTheScrollBarTheWholeStrip) {
  TabbedViewWindow window(&m_host);
  KcSplitterScrollBar* strip = window.scroll.GetSplitterScrollBar();
  strip->MoveWindow(0, 0, 400, 16);
  window.scroll.SetShowTabs(false);
  EXPECT_FALSE(window.scroll.GetShowTabs());
  EXPECT_FALSE(strip->GetControlBar()->IsWindowVisible());
  // With the tabs hidden the splitter box takes no room either, so the scroll bar starts at 0 and
  // not at 6.
  EXPECT_EQ(WindowRectIn(*strip->GetScrollBar(), *strip), CRect(0, 0, 400, 16));
  window.scroll.SetShowTabs(true);
  // Showing the tabs again brings back half of the strip, 200 of 400.
  EXPECT_EQ(strip->GetControlBarSize(), 200);
  EXPECT_TRUE(strip->GetControlBar()->IsWindowVisible());
}

TEST_F(Strip, AWindowWithoutBarsGivesThePageItsWholeClientArea) {
  KcTabbedScrollWnd scroll;
  // Leaving out WS_HSCROLL and WS_VSCROLL makes a window without bars, so the view later finds no
  // scroll bar control for either direction.
  ASSERT_TRUE(scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_host, 1));
  auto* view = static_cast<winext_test::TestCanvasView*>(
      scroll.CreatePage(RUNTIME_CLASS(TestCanvasView), nullptr, KC_PAGE_ID, 0, TRUE));
  ASSERT_NE(view, nullptr);
  // The height differs by one pixel from the one at creation, so the window gets a WM_SIZE and
  // lays out its page; moving it to the same size would send none.
  scroll.MoveWindow(0, 0, 300, 201);
  CRect client, page;
  scroll.GetClientRect(&client);
  view->GetWindowRect(&page);
  scroll.ScreenToClient(&page);
  EXPECT_EQ(page, client);
  EXPECT_EQ(view->GetScrollBarCtrl(SB_HORZ), nullptr);
  EXPECT_EQ(view->GetScrollBarCtrl(SB_VERT), nullptr);
}

TEST_F(Strip, ANarrowWindowHidesItsVerticalBar) {
  TabbedViewWindow window(&m_host);
  // The window is two pixels narrower than a vertical scroll bar is wide.
  window.scroll.MoveWindow(0, 0, ::GetSystemMetrics(SM_CXVSCROLL) - 2, 200);
  CScrollBar* vertical = window.scroll.GetVertScroll();
  ASSERT_NE(vertical, nullptr);
  EXPECT_FALSE(vertical->IsWindowVisible());
  // The bar is hidden but not destroyed, and the view still gets it as its vertical scroll bar.
  EXPECT_EQ(window.view->GetScrollBarCtrl(SB_VERT), vertical);
}

// Answers a popup menu with nothing, remembering where it showed.
class MenuWatcher : public korvane::ModalResponder {
 public:
  // EnumWindows takes a plain function pointer, so the lambda captures nothing and gets this
  // object through the LPARAM. It looks for a visible window of class "#32768", the system's class
  // for popup menus, and returns FALSE to stop at the first one.
  std::optional<UINT> AnswerPopupMenu(const korvane::PopupMenuQuery&) override {
    ::EnumWindows(
        [](HWND window, LPARAM self) -> BOOL {
          // Longer class names are cut to 15 characters, which still can't make them equal to the
          // short name looked for.
          char name[16] = {};
          ::GetClassName(window, name, sizeof name);
          if (std::string(name) != "#32768" || !::IsWindowVisible(window)) return TRUE;
          RECT r;
          ::GetWindowRect(window, &r);
          reinterpret_cast<MenuWatcher*>(self)->shownAt = CPoint(r.left, r.top);
          return FALSE;
        },
        reinterpret_cast<LPARAM>(this));
    ++asked;
    // Zero is an answer in itself: the menu closes with no command chosen.
    return 0;
  }
  int asked = 0;
  CPoint shownAt;
};

TEST_F(Strip, AKeyboardContextMenuOpensAtClientSevenSeven) {
  TabbedViewWindow window(&m_host);
  window.view->contextMenu = winext_test::kContextMenu;
  MenuWatcher watcher;
  // The scope is declared after the watcher and so ends first; the watcher is there for as long as
  // it may be asked.
  korvane::ScopedModalResponder scope(watcher);
  // A position of (-1, -1) is how WM_CONTEXTMENU marks a request from the keyboard. It holds no
  // mouse position, so the view has to pick the place itself.
  window.view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.view->GetSafeHwnd()),
                           MAKELPARAM(-1, -1));
  // This stops the test when no menu was asked for, since shownAt would then mean nothing.
  ASSERT_EQ(watcher.asked, 1);
  CPoint expected(7, 7);
  window.view->ClientToScreen(&expected);
  EXPECT_EQ(watcher.shownAt, expected);
}

// Help requests answer the window's context help id, kept by the window
// system, above the control help base.
TEST_F(Strip, HelpRequestsAnswerTheWindowsContextHelpId) {
  TabbedViewWindow window(&m_host);
  // A window without a context help id answers the bare base; with the id 17001 the answer below
  // is the sum, 0x54269.
  EXPECT_EQ(window.view->SendMessage(WM_HELPHITTEST, 0, 0), 0x50000);
  ASSERT_TRUE(window.view->SetWindowContextHelpId(17001));
  EXPECT_EQ(::GetWindowContextHelpId(window.view->GetSafeHwnd()), 17001u);
  EXPECT_EQ(window.view->SendMessage(WM_HELPHITTEST, 0, 0), 0x50000 + 17001);
}

// A switcher window of the studio's kind: mode buttons beside the
// horizontal scroll bar.
class TestSwitcherWnd : public KcSwitcherScrollWnd {
 public:
  // The scroll window makes its strip from the class returned here, which is how this window gets
  // mode buttons in the strip.
  CRuntimeClass* GetSplitterScrollBarClass() override { return RUNTIME_CLASS(KcSwitcherScrollBar); }
};

TEST_F(Strip, ASwitcherStripHoldsModeButtonsThatPassRightClicksUp) {
  TestSwitcherWnd switcher;
  ASSERT_TRUE(switcher.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                              CRect(0, 0, 500, 200), &m_host, 2));
  switcher.CreatePage(RUNTIME_CLASS(TestCanvasView), nullptr, KC_PAGE_ID, 0, TRUE);
  // The changed height brings a WM_SIZE, and with it a new layout, after the page has been
  // created.
  switcher.MoveWindow(0, 0, 500, 201);
  KcModeButtons* buttons = switcher.GetModeButtons();
  ASSERT_NE(buttons, nullptr);
  // The three buttons share one command id, which does no harm here as none is clicked.
  for (const char* mode : {"Design", "Run", "Structure"}) buttons->AddButton(1000, mode, -1);
  buttons->SetCurMode(1);
  switcher.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_FALSE(winext_test::SavePicture(switcher.GetSafeHwnd(), "switcher-strip").empty());
  // The mode buttons must fill exactly the part of the strip that is left to the control bar.
  EXPECT_EQ(WindowRectIn(*buttons, *switcher.GetSplitterScrollBar()).Width(),
            switcher.GetSplitterScrollBar()->GetControlBarSize());
}

}  // namespace
