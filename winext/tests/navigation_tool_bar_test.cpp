// The navigation tool bar: its buttons from the shared resource library, the
// polling thread that calls the cancel callbacks for presses over the enabled
// cancel button while the user-interface thread handles nothing, the
// instance list, button states and the drop-down menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "platform/afx/frames/menu.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/clock.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_responder.h"
#include "platform/user/synthetic_input.h"
#include "resources/sharedres/navigation_bar.h"
#include "winext/bars/navigation_tool_bar.h"
#include "winext/tests/winext_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

constexpr UINT kPingMessage = WM_APP + 17;
constexpr UINT kZoomChoice = 41001;

// Waits (real time) until the condition holds; false after ten seconds.
template <typename Condition>
bool WaitFor(Condition condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class NavFrame : public CFrameWnd {
 public:
  KcNavigationToolBar* m_bar = new KcNavigationToolBar;
  bool m_cancelEnabled = true;
  bool m_offerMenus = true;
  std::atomic<int> m_pings{0};
  UINT m_lastCommand = 0;

  ~NavFrame() override { delete m_bar; }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    if (nCode == KcNavigationToolBar::kDropDownRequest) {
      if (!m_offerMenus) return FALSE;
      static_cast<CMenu*>(pExtra)->AppendMenu(MF_STRING, kZoomChoice, "Zoom to 200%");
      return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    return m_bar->Create(this) ? 0 : -1;
  }
  afx_msg void OnCancelReload() {}
  afx_msg void OnUpdateCancelReload(CCmdUI* pCmdUI) { pCmdUI->Enable(m_cancelEnabled); }
  afx_msg LRESULT OnPing(WPARAM, LPARAM) {
    ++m_pings;
    return 1;
  }
  afx_msg void OnZoomChoice() { m_lastCommand = kZoomChoice; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NavFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_NAV_CANCEL, OnCancelReload)
ON_UPDATE_COMMAND_UI(ID_NAV_CANCEL, OnUpdateCancelReload)
ON_COMMAND(ID_NAV_RELOAD, OnCancelReload)
ON_COMMAND(ID_NAV_RESTORE_ZOOM, OnCancelReload)
ON_COMMAND(kZoomChoice, OnZoomChoice)
ON_MESSAGE(kPingMessage, OnPing)
END_MESSAGE_MAP()

class MenuResponder : public korvane::ModalResponder {
 public:
  int shown = 0;
  std::optional<UINT> AnswerPopupMenu(const korvane::PopupMenuQuery&) override {
    ++shown;
    return kZoomChoice;
  }
};

struct Counter {
  std::atomic<int> calls{0};
  static void Count(KcNavigationToolBar*, void* data) { ++static_cast<Counter*>(data)->calls; }
};

class NavigationToolBar : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new NavFrame;
    ASSERT_TRUE(m_frame->Create(nullptr, "World1", WS_OVERLAPPEDWINDOW, CRect(40, 40, 560, 300)));
    m_app.m_pMainWnd = m_frame;
    m_frame->ShowWindow(SW_SHOW);
    m_frame->RecalcLayout();
    Pump();
  }
  void TearDown() override {
    korvane::synthetic::ReleaseButton(korvane::synthetic::MouseButton::Left);
    korvane::synthetic::MoveMouse(POINT{1, 1});
    m_app.m_pMainWnd = nullptr;
    if (m_frame != nullptr) m_frame->DestroyWindow();
    Pump();
  }
  void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) m_app.PumpMessage();
    m_app.OnIdle(0);
    m_app.OnIdle(1);
  }
  KcNavigationToolBar& Bar() { return *m_frame->m_bar; }
  POINT ButtonCentre(UINT id) {
    CRect rect;
    Bar().GetItemRect(Bar().CommandToIndex(id), &rect);
    return korvane::synthetic::ScreenPoint(Bar().m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
  }
  // The mouse onto the cancel button, once the polling thread has seen it
  // there (so that the next press is a press over the button).
  void HoverCancel() {
    korvane::synthetic::MoveMouse(ButtonCentre(ID_NAV_CANCEL));
    const unsigned long seen = Bar().GetCancelSamples();
    ASSERT_TRUE(WaitFor([&] { return Bar().IsMouseOverCancel() && Bar().GetCancelSamples() > seen + 1; }));
  }
  // Lets the polling thread look a few more times.
  void LetThreadLook() {
    const unsigned long seen = Bar().GetCancelSamples();
    ASSERT_TRUE(WaitFor([&] { return Bar().GetCancelSamples() >= seen + 3; }));
  }

  CWinApp m_app{"Navigation"};
  NavFrame* m_frame = nullptr;
};

TEST_F(NavigationToolBar, ButtonsComeFromTheSharedResources) {
  KcNavigationToolBar& bar = Bar();
  const UINT expected[] = {ID_NAV_RELOAD, ID_NAV_CANCEL, ID_NAV_FILE_PRINT, ID_SEPARATOR, ID_NAV_SELECTION_TOOL,
                           ID_SEPARATOR, ID_NAV_PAN_MODE, ID_NAV_PAN, ID_SEPARATOR, ID_NAV_ZOOM_IN,
                           ID_NAV_ZOOM_OUT, ID_NAV_RESTORE_ZOOM, ID_SEPARATOR, ID_NAV_ENTER_WORMHOLE,
                           ID_NAV_EXIT_WORMHOLE, ID_SEPARATOR, ID_NAV_RUNTIME_SETTINGS};
  ASSERT_EQ(bar.GetCount(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < bar.GetCount(); ++i) EXPECT_EQ(bar.GetItemID(i), expected[i]) << i;
  for (const UINT id : {ID_NAV_RESTORE_ZOOM, ID_NAV_EXIT_WORMHOLE})
    EXPECT_NE(bar.GetButtonStyle(bar.CommandToIndex(id)) & TBBS_DROPDOWN, 0u) << id;
  EXPECT_EQ(bar.GetButtonStyle(bar.CommandToIndex(ID_NAV_ZOOM_IN)) & TBBS_DROPDOWN, 0u);
  EXPECT_EQ(bar.GetButtonStyle(bar.CommandToIndex(ID_NAV_CANCEL)) & TBBS_DISABLED, 0u) << "the frame handles it";
  m_frame->UpdateWindow();
  EXPECT_FALSE(winext_test::SavePicture(bar.m_hWnd, "navigation_tool_bar").empty());
}

TEST_F(NavigationToolBar, EachPressOverTheCancelButtonCallsTheCallbacksOnce) {
  Counter first, second;
  Bar().RegisterCancelCB(&Counter::Count, &first);
  Bar().RegisterCancelCB(&Counter::Count, &second);
  HoverCancel();
  // The user-interface thread handles nothing from here on: the polling
  // thread alone sees the presses.
  for (int press = 1; press <= 3; ++press) {
    korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
    ASSERT_TRUE(WaitFor([&] { return first.calls == press && second.calls == press; })) << press;
    LetThreadLook();
    EXPECT_EQ(first.calls, press) << "held down, the press counts once";
    korvane::synthetic::ReleaseButton(korvane::synthetic::MouseButton::Left);
    LetThreadLook();
  }
  EXPECT_EQ(first.calls, 3);
  EXPECT_EQ(second.calls, 3);
}

// Over the enabled cancel button the thread looks every 50 ms, so a press is
// seen within 50 ms; while the button is disabled it looks every 200 ms. The
// thread waits on the process's clock, so the test moves a manual clock and
// watches the thread fall asleep again after each step: a busy machine
// cannot change the count.
TEST_F(NavigationToolBar, OverTheCancelButtonTheThreadLooksEveryFiftyMilliseconds) {
  HoverCancel();
  auto clock = std::make_shared<korvane::ManualClock>();
  // Back to the system's clock however the test ends, once the thread's
  // last wait on the manual one is over.
  struct Restore {
    std::shared_ptr<korvane::ManualClock> clock;
    ~Restore() {
      korvane::SetClock(nullptr);
      clock->Advance(1000);
    }
  } restore{clock};
  korvane::SetClock(clock);
  // The wait begun on the system's clock ends; the next runs on the manual one.
  ASSERT_TRUE(WaitFor([&] { return clock->WaitingThreads() == 1; }));
  // Steps the clock and waits until the thread sleeps again; true if it
  // looked at the mouse meanwhile.
  const auto step = [&](ULONGLONG milliseconds) {
    const unsigned long seen = Bar().GetCancelSamples();
    clock->Advance(milliseconds);
    EXPECT_TRUE(WaitFor([&] { return clock->WaitingThreads() == 1; }));
    return Bar().GetCancelSamples() != seen;
  };
  for (int look = 0; look < 3; ++look) {
    EXPECT_FALSE(step(49)) << look;
    EXPECT_TRUE(step(1)) << look;
  }
  // With the button disabled: the look that finds it so sets the next wait
  // to 200 ms, and only the look after that sees it enabled again.
  m_frame->m_cancelEnabled = false;
  Pump();
  step(50);
  m_frame->m_cancelEnabled = true;
  Pump();
  EXPECT_FALSE(step(199));
  EXPECT_TRUE(step(1));
}

TEST_F(NavigationToolBar, APressBegunOutsideAndMovedInDoesNotCancel) {
  Counter counter;
  Bar().RegisterCancelCB(&Counter::Count, &counter);
  korvane::synthetic::MoveMouse(ButtonCentre(ID_NAV_RELOAD));
  korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
  HoverCancel();
  LetThreadLook();
  EXPECT_EQ(counter.calls, 0);
  korvane::synthetic::ReleaseButton(korvane::synthetic::MouseButton::Left);
  LetThreadLook();
  korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
  ASSERT_TRUE(WaitFor([&] { return counter.calls == 1; })) << "released and pressed again";
}

TEST_F(NavigationToolBar, ADisabledCancelButtonCallsNothing) {
  Counter counter;
  Bar().RegisterCancelCB(&Counter::Count, &counter);
  m_frame->m_cancelEnabled = false;
  Pump();
  ASSERT_NE(Bar().GetButtonStyle(Bar().CommandToIndex(ID_NAV_CANCEL)) & TBBS_DISABLED, 0u);
  korvane::synthetic::MoveMouse(ButtonCentre(ID_NAV_CANCEL));
  for (int i = 0; i < 3; ++i) {
    korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    korvane::synthetic::ReleaseButton(korvane::synthetic::MouseButton::Left);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
  EXPECT_EQ(Bar().GetCancelSamples(), 0u) << "the thread does not watch a disabled button";
  EXPECT_EQ(counter.calls, 0);
}

TEST_F(NavigationToolBar, UnregisteredCallbacksAreNotCalled) {
  Counter kept, removed;
  Bar().RegisterCancelCB(&Counter::Count, &kept);
  const unsigned long id = Bar().RegisterCancelCB(&Counter::Count, &removed);
  Bar().UnRegisterCancelCB(id);
  Bar().UnRegisterCancelCB(id + 1000);  // unknown: nothing changes
  HoverCancel();
  korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
  ASSERT_TRUE(WaitFor([&] { return kept.calls == 1; }));
  EXPECT_EQ(removed.calls, 0);
}

// A callback that sends to the user-interface thread while that thread
// removes callbacks, registers one and at last destroys the bar: every step
// completes, and a removed callback is never called after its removal.
struct Sender {
  HWND frame = nullptr;
  std::atomic<bool> inside{false};
  std::atomic<int> calls{0};
  std::atomic<int> answers{0};
  static void Send(KcNavigationToolBar*, void* data) {
    auto* self = static_cast<Sender*>(data);
    self->inside = true;
    ++self->calls;
    self->answers += static_cast<int>(::SendMessageA(self->frame, kPingMessage, 0, 0));
    self->inside = false;
  }
};

TEST_F(NavigationToolBar, ACallbackThatSendsToTheBusyThreadNeverDeadlocks) {
  Sender sender;
  sender.frame = m_frame->m_hWnd;
  const unsigned long id = Bar().RegisterCancelCB(&Sender::Send, &sender);
  HoverCancel();
  korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
  // The callback now waits for this thread to answer its message; this
  // thread registers, then removes it without handling anything first.
  ASSERT_TRUE(WaitFor([&] { return sender.inside.load(); }));
  Counter late;
  const unsigned long lateId = Bar().RegisterCancelCB(&Counter::Count, &late);
  EXPECT_EQ(lateId, id + 1);
  Bar().UnRegisterCancelCB(id);
  EXPECT_FALSE(sender.inside) << "removal waits for the running callback";
  EXPECT_EQ(sender.answers, 1) << "the sent message was handled while waiting";
  korvane::synthetic::ReleaseButton(korvane::synthetic::MouseButton::Left);
  LetThreadLook();
  korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
  ASSERT_TRUE(WaitFor([&] { return late.calls == 1; }));
  EXPECT_EQ(sender.calls, 1) << "removed, never called again";

  // Destroying the bar while a callback sends to this thread.
  korvane::synthetic::ReleaseButton(korvane::synthetic::MouseButton::Left);
  Bar().RegisterCancelCB(&Sender::Send, &sender);
  LetThreadLook();
  korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
  ASSERT_TRUE(WaitFor([&] { return sender.inside.load(); }));
  Bar().DestroyWindow();
  EXPECT_FALSE(sender.inside);
  EXPECT_EQ(sender.answers, 2);
}

TEST_F(NavigationToolBar, InstancesInConstructionOrderAndNoBarThatIsGone) {
  TPtrList<KcNavigationToolBar> list;
  const int before = KcNavigationToolBar::GetInstanceList(&list);
  ASSERT_EQ(list.GetTail(), &Bar());
  {
    // A bar whose window is never made leaves the list when it goes.
    KcNavigationToolBar windowless;
    TPtrList<KcNavigationToolBar> withIt;
    EXPECT_EQ(KcNavigationToolBar::GetInstanceList(&withIt), before + 1);
    EXPECT_EQ(withIt.GetTail(), &windowless);
    EXPECT_TRUE(windowless.SetBtnStyles(CDWordArray(), CDWordArray())) << "no window: true at once";
  }
  TPtrList<KcNavigationToolBar> after;
  EXPECT_EQ(KcNavigationToolBar::GetInstanceList(&after), before);
  EXPECT_EQ(after.Find(&Bar()) != nullptr, true);
  // A destroyed window leaves it as well.
  Bar().DestroyWindow();
  TPtrList<KcNavigationToolBar> none;
  EXPECT_EQ(KcNavigationToolBar::GetInstanceList(&none), before - 1);
  EXPECT_EQ(none.Find(&Bar()), nullptr);
}

TEST_F(NavigationToolBar, SetBtnStylesHidesThePrintButton) {
  CDWordArray ids, states;
  ids.Add(ID_NAV_FILE_PRINT);
  states.Add(0x08);  // hidden
  EXPECT_TRUE(Bar().SetBtnStyles(ids, states));
  EXPECT_NE(Bar().GetButtonStyle(Bar().CommandToIndex(ID_NAV_FILE_PRINT)) & TBBS_HIDDEN, 0u);
  ids.Add(12345);
  EXPECT_FALSE(Bar().SetBtnStyles(ids, states)) << "a button that is not on the bar";
}

TEST_F(NavigationToolBar, DropDownsOfferTheMainWindowAMenu) {
  MenuResponder responder;
  korvane::ScopedModalResponder scope(responder);
  CRect button;
  Bar().GetItemRect(Bar().CommandToIndex(ID_NAV_RESTORE_ZOOM), &button);
  const POINT arrow = korvane::synthetic::ScreenPoint(Bar().m_hWnd, button.right - 3, button.CenterPoint().y);
  korvane::synthetic::Click(arrow);
  Pump();
  EXPECT_EQ(responder.shown, 1);
  EXPECT_EQ(m_frame->m_lastCommand, kZoomChoice) << "the chosen command goes to the main window";
  // Nobody fills the menu: none is shown.
  m_frame->m_offerMenus = false;
  m_frame->m_lastCommand = 0;
  korvane::synthetic::Click(arrow);
  Pump();
  EXPECT_EQ(responder.shown, 1);
  EXPECT_EQ(m_frame->m_lastCommand, 0u);
}

// Three registrations on two bars, checked against 0, 1 and 2.
bool RegisterOnTwoBars() {
  KcNavigationToolBar one, two;
  Counter counter;
  return one.RegisterCancelCB(&Counter::Count, &counter) == 0 && two.RegisterCancelCB(&Counter::Count, &counter) == 1 &&
         one.RegisterCancelCB(&Counter::Count, &counter) == 2;
}

TEST(NavigationToolBarIds, TheFirstIdOfAProcessIsZeroAndIdsAreUniqueAcrossBars) {
  // A fresh process, so that no other test registered before.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RegisterOnTwoBars() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
