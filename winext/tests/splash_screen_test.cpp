// The splash screen on its own thread, timed by the manual clock, and its
// window's banner.
#include "winext/app/splash_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/sync.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/synthetic_input.h"
#include "winext/tests/winext_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::ManualClock;

class SplashScreen : public ::testing::Test {
 protected:
  // The clock is replaced before the splash thread starts, so that the thread runs on the manual
  // one from its first wait.
  void SetUp() override { korvane::SetClock(m_clock); }
  // The tests call this between their cases and the framework calls it once more at the end, so it
  // has to work with no splash left. A thread still running is told to quit and waited for, since
  // its object is deleted next.
  void TearDown() override {
    if (m_splash != nullptr && !Ended()) {
      m_splash->PostThreadMessage(WM_QUIT, 0, 0);
      ::WaitForSingleObject(m_splash->m_hThread, INFINITE);
    }
    m_splash.reset();
    korvane::SetClock(nullptr);
  }

  void Start(DWORD minTime, DWORD maxTime) {
    m_splash = std::make_unique<KcSplashScreen>(nullptr, minTime, maxTime);
    // A CWinThread by default deletes itself when its thread ends. Here the unique_ptr owns it,
    // and Ended() still needs its handle after the end, so this must be set before the start.
    m_splash->m_bAutoDelete = FALSE;
    m_splash->SetBackgroundBitmap(winext_test::kSplashBitmap);
    m_splash->SetScrollInterval(0);
    ASSERT_NE(m_splash->StartSplashing(), 0);
    Settle();
  }

  // A timeout of zero only asks for the thread's state and doesn't wait.
  bool Ended() { return ::WaitForSingleObject(m_splash->m_hThread, 0) == WAIT_OBJECT_0; }

  // Waits (in real time) until the splash thread has ended or waits on the
  // clock again.
  void Settle() {
    // The limit is taken from the real clock because the manual one stands still here; a stuck
    // thread then holds the test up for 20 seconds, not for ever.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Ended() && m_clock->WaitingThreads() < 1 && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Advances the clock in steps of the check interval until the splash
  // closes; the time it closed at, or 0 when it was still open at `until`.
  DWORD RunUntilClosed(DWORD until, DWORD stopAt = 0, bool stopImmediately = false) {
    // The request to stop is made just before the step that follows stopAt: asked at 1000, the
    // splash can close at the next check, 1100. So stopAt has to be a multiple of the check
    // interval or the request is not made at all, and 0 means that nobody asks.
    for (DWORD now = KcSplashScreen::CHECK_INTERVAL; now <= until; now += KcSplashScreen::CHECK_INTERVAL) {
      if (stopAt != 0 && now - KcSplashScreen::CHECK_INTERVAL == stopAt)
        m_splash->StopSplashing(nullptr, stopImmediately);
      Advance(KcSplashScreen::CHECK_INTERVAL);
      if (Ended()) return now;
    }
    return 0;
  }

  // Settling after each step lets the thread finish its check before time moves on; otherwise a
  // closing could be noted one or more steps late.
  void Advance(DWORD ms) {
    m_clock->Advance(ms);
    Settle();
  }

  std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
  std::unique_ptr<KcSplashScreen> m_splash;
};

TEST_F(SplashScreen, ClosesAtItsMaximumOrAtTheNextCheckOnceAskedAndTheMinimumPassed) {
  struct Case {
    const char* what;
    DWORD minTime, maxTime, stopAt;
    bool immediately;
    DWORD closesAt;
  };
  const Case cases[] = {
      {"unasked: at the maximum", 0, 4000, 0, false, 4000},
      {"asked: at the next check", 0, 4000, 1000, false, 1100},
      {"asked early: not before the minimum", 2000, 4000, 500, false, 2000},
      {"asked late: at the next check", 2000, 4000, 2500, false, 2600},
      {"asked at once: the minimum no longer holds", 2000, 4000, 500, true, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new clock, so its times count from zero again.
    m_clock = std::make_shared<ManualClock>();
    korvane::SetClock(m_clock);
    Start(c.minTime, c.maxTime);
    EXPECT_FALSE(Ended());
    // Running up to 5000, past the longest maximum of 4000, lets a splash that stays open too long
    // show up as a later time or as 0.
    EXPECT_EQ(RunUntilClosed(5000, c.stopAt, c.immediately), c.closesAt);
    TearDown();
  }
}

TEST_F(SplashScreen, EscEnterAndClicksAskItToCloseOtherKeysDoNot) {
  using namespace korvane::synthetic;
  struct Case {
    const char* what;
    // Keys go to the window with the focus and clicks to a point, so only the click cases use the
    // window handle.
    void (*act)(HWND);
    bool closes;
  };
  const Case cases[] = {
      {"Esc", [](HWND) { TapKey(VK_ESCAPE); }, true},
      {"Enter", [](HWND) { TapKey(VK_RETURN); }, true},
      {"a left click", [](HWND w) { Click(ScreenPoint(w, 20, 20)); }, true},
      {"a right click", [](HWND w) { Click(ScreenPoint(w, 20, 20), MouseButton::Right); }, true},
      {"a letter", [](HWND) { TapKey('A'); }, false},
      {"a space", [](HWND) { TapKey(VK_SPACE); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_clock = std::make_shared<ManualClock>();
    korvane::SetClock(m_clock);
    // With a minimum of 0 a request takes effect at the very next check, and the maximum of 4000
    // is too far off to close the splash by itself.
    Start(0, 4000);
    c.act(m_splash->GetSplashWnd()->GetSafeHwnd());
    // The input only asks for the closing; the clock has to reach the next check before the thread
    // can end.
    Advance(KcSplashScreen::CHECK_INTERVAL);
    EXPECT_EQ(Ended(), c.closes);
    TearDown();
  }
}

// The blank line stays even when the notice or the version is empty. An empty notice gives two
// lines and not three, and an empty version drops its labelled line.
TEST(SplashWnd, TheBannerHoldsTheNoticeABlankLineAndTheVersion) {
  struct Case {
    const char* notice;
    const char* version;
    std::vector<std::pair<CString, CString>> lines;
  };
  const Case cases[] = {
      {"Copyright (c) Tessaro", "2.50.FP3",
       {{"", "Copyright (c) Tessaro"}, {"", ""}, {"Product Version:", "2.50.FP3"}}},
      {"", "2.50.FP3", {{"", ""}, {"Product Version:", "2.50.FP3"}}},
      {"Copyright (c) Tessaro", "", {{"", "Copyright (c) Tessaro"}, {"", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    KcSplashWnd window;
    window.SetNotice(c.notice);
    window.SetVersion(c.version);
    CStringArray labels, values;
    // The two arrays run in parallel, label and value of a line at the same index. They are built
    // from the texts alone, so the window needn't be created.
    window.CreateInfoStringArrays(labels, values);
    // The sizes are asserted so that the loop below can't index past the end of either array.
    ASSERT_EQ(labels.GetSize(), static_cast<INT_PTR>(c.lines.size()));
    ASSERT_EQ(values.GetSize(), static_cast<INT_PTR>(c.lines.size()));
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(labels[static_cast<INT_PTR>(i)], c.lines[i].first);
      EXPECT_EQ(values[static_cast<INT_PTR>(i)], c.lines[i].second);
    }
  }
}

TEST(SplashWnd, ShowsItsBitmapWithTheBannerAndScrollsItUp) {
  KcSplashWnd window;
  window.SetNotice("Copyright (c) 1997-2026 Tessaro. All rights reserved.");
  window.SetVersion("2.50.FP3");
  // The lines are moved by direct calls further down, so the test doesn't depend on a timer.
  window.SetScrollInterval(0);
  ASSERT_TRUE(window.SetBackgroundBitmap(winext_test::kSplashBitmap));
  ASSERT_TRUE(window.CreateSplash(WS_EX_TOOLWINDOW, WS_POPUP | WS_VISIBLE, nullptr));
  korvane::DispatchPendingMessages();
  CRect client;
  window.GetClientRect(&client);
  EXPECT_EQ(client.Size(), CSize(winext_test::kSplashWidth, winext_test::kSplashHeight));
  const CRect banner = window.GetBannerRect();
  EXPECT_EQ(banner, CRect(5, 253, 474, 309));
  EXPECT_FALSE(winext_test::SavePicture(window.GetSafeHwnd(), "splash").empty());
  {
    // The pixels are read in a block of their own; after the scrolling a second object reads the
    // window afresh.
    winext_test::WindowPixels pixels(window);
    EXPECT_GT(pixels.DarkPixels(banner), 100) << "the banner's text";
    EXPECT_EQ(pixels.At(2, 2), RGB(12, 24, 64)) << "the bitmap's corner";
  }
  // Each step moves the lines up one row, until they are gone.
  for (int step = 0; step < 400; ++step) window.OnSplashWndDrawTimer();
  // The banner is 309 - 253 = 56 rows high, so an offset above 56 means that its whole height has
  // been passed.
  EXPECT_GT(window.GetScrollOffset(), banner.Height());
  winext_test::WindowPixels pixels(window);
  EXPECT_EQ(pixels.DarkPixels(banner), 0);
  window.DestroyWindow();
}

// Shows what the protected link test answers.
class LinkSplashWnd : public KcSplashWnd {
 public:
  using KcSplashWnd::hitTestURL;
};

TEST(SplashWnd, TheLinkLineIsFoundUnderTheMouse) {
  LinkSplashWnd window;
  ASSERT_TRUE(window.SetBackgroundBitmap(winext_test::kSplashBitmap));
  ASSERT_TRUE(window.CreateSplash(WS_EX_TOOLWINDOW, WS_POPUP | WS_VISIBLE, nullptr));
  using korvane::synthetic::MoveMouse;
  using korvane::synthetic::ScreenPoint;
  const HWND hwnd = window.GetSafeHwnd();
  struct Case {
    int x, y;
    bool over;
  };
  for (const Case& c : {Case{100, 365, true}, Case{67, 360, true}, Case{235, 365, false}, Case{100, 300, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // The link test takes no point and goes by the mouse position, so the mouse is really moved,
    // in screen coordinates. Of the points tried, two lie on the link, one to the right of it and
    // one above it.
    MoveMouse(ScreenPoint(hwnd, c.x, c.y));
    EXPECT_EQ(window.hitTestURL(), c.over);
  }
  window.DestroyWindow();
}

}  // namespace
