/*
 * Hooks KcSubclassWnd objects onto real windows that are never shown, and checks who sees a
 * message, in what order, and which window procedure is installed afterwards. Each handler of kAsk
 * notes its name in g_seen and hands its answer back up the chain, so one SendMessage yields both
 * the order and a sum that tells which hooks took part. The fixture creates two windows for each
 * test and destroys those still attached at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/canvas/subclass_wnd.h"
#include "platform/afx/wnd.h"

namespace KORVANE_FILE_NAMESPACE {

constexpr UINT kAsk = WM_USER + 1;

std::vector<std::string> g_seen;
// Written by PlainProc on WM_NCDESTROY, so a test must reset it before destroying its window or it
// may read the value left by an earlier teardown.
WNDPROC g_procedureAtNcDestroy = nullptr;

// The window's own procedure: it answers kAsk with 100.
LRESULT CALLBACK PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAsk) {
    g_seen.push_back("window");
    return 100;
  }
  if (message == WM_NCDESTROY) {
    // WM_NCDESTROY is the last message a window gets, so the installed procedure has to be read
    // here, while the handle still works.
    g_procedureAtNcDestroy = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
  }
  return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// Another subclasser's procedure, put over the hooks from outside.
WNDPROC g_outerSuper = nullptr;
// Adds nothing to the answer, so sums stay those of the hooks. It is still installed when TearDown
// destroys the window, so g_outerSuper must stay callable until then.
LRESULT CALLBACK OuterProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAsk) g_seen.push_back("outer");
  return ::CallWindowProcA(g_outerSuper, hWnd, message, wParam, lParam);
}

// A hook that notes each kAsk and passes it on, adding its own number to the
// answer; with `consume` it answers alone.
class NamedHook : public KcSubclassWnd {
 public:
  NamedHook(std::string name, LRESULT add, bool consume = false)
      : m_name(std::move(name)), m_add(add), m_consume(consume) {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kAsk) return KcSubclassWnd::WindowProc(message, wParam, lParam);
    g_seen.push_back(m_name);
    if (m_consume) return m_add;
    // Default passes the message being handled, as the thread state records it.
    return Default() + m_add;
  }

 private:
  std::string m_name;
  LRESULT m_add;
  bool m_consume;
};

class SubclassWnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // A window class name can be registered only once per process, so the static runs
    // RegisterClassA for the first test and later tests reuse the atom.
    static const ATOM registered = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = PlainProc;
      windowClass.lpszClassName = "KorvaneHookedWindow";
      return ::RegisterClassA(&windowClass);
    }();
    ASSERT_NE(registered, 0);
    g_seen.clear();
    for (CWnd* window : {&m_window, &m_other}) {
      window->Attach(::CreateWindowExA(0, "KorvaneHookedWindow", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                                       nullptr, nullptr, nullptr));
      ASSERT_NE(window->m_hWnd, nullptr);
    }
  }
  void TearDown() override {
    for (CWnd* window : {&m_window, &m_other}) {
      // A test that destroyed its own window has detached it first, which leaves m_hWnd null and
      // keeps the handle from being destroyed twice.
      if (window->m_hWnd != nullptr) ::DestroyWindow(window->Detach());
    }
  }

  static WNDPROC ProcedureOf(const CWnd& window) {
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(window.m_hWnd, GWLP_WNDPROC));
  }
  LRESULT Ask(CWnd& window) {
    g_seen.clear();
    // SendMessage to a window of the same thread returns only after the procedures have run, so
    // g_seen is complete when the answer comes back.
    return ::SendMessageA(window.m_hWnd, kAsk, 0, 0);
  }

  CWnd m_window;
  CWnd m_other;
};

TEST_F(SubclassWnd, NewestHookFirstAndUnhookingInAnyOrder) {
  NamedHook first("first", 1), second("second", 10);
  ASSERT_TRUE(first.HookWindow(&m_window));
  ASSERT_TRUE(second.HookWindow(&m_window));
  EXPECT_TRUE(first.IsHooked());
  // The map gives the newest hook for a window, not the first one.
  EXPECT_EQ(KcSubclassWndMap::GetHookMap().Lookup(m_window.m_hWnd), &second);
  EXPECT_EQ(Ask(m_window), 111);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"second", "first", "window"}));

  // The first-hooked goes: the second still works, straight on to the window.
  ASSERT_TRUE(first.HookWindow(nullptr));
  EXPECT_FALSE(first.IsHooked());
  EXPECT_EQ(Ask(m_window), 110);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"second", "window"}));
  ASSERT_TRUE(second.HookWindow(nullptr));
  EXPECT_EQ(ProcedureOf(m_window), &PlainProc) << "the window's own procedure is back";
  EXPECT_EQ(KcSubclassWndMap::GetHookMap().Lookup(m_window.m_hWnd), nullptr);
  EXPECT_EQ(Ask(m_window), 100);

  // Hooked again, the newest goes first and the older one answers alone.
  NamedHook consuming("consuming", 7, true);
  first.HookWindow(&m_window);
  consuming.HookWindow(&m_window);
  consuming.HookWindow(nullptr);
  // 100 + 1: had the consuming hook stayed, the answer would be 7 and the window would not be
  // asked.
  EXPECT_EQ(Ask(m_window), 101);
  first.HookWindow(nullptr);
}

TEST_F(SubclassWnd, DestroyingTheWindowUnhooksEveryHook) {
  NamedHook first("first", 1), second("second", 10);
  first.HookWindow(&m_window);
  second.HookWindow(&m_window);
  const HWND hWnd = m_window.Detach();
  g_procedureAtNcDestroy = nullptr;
  ::DestroyWindow(hWnd);
  EXPECT_EQ(g_procedureAtNcDestroy, &PlainProc) << "the window's own procedure is back when WM_NCDESTROY reaches it";
  EXPECT_FALSE(first.IsHooked());
  EXPECT_FALSE(second.IsHooked());
  EXPECT_EQ(KcSubclassWndMap::GetHookMap().Lookup(hWnd), nullptr);
}

TEST_F(SubclassWnd, HookingAnotherWindowLetsGoOfTheFirst) {
  NamedHook hook("hook", 1);
  hook.HookWindow(&m_window);
  hook.HookWindow(&m_other);
  EXPECT_EQ(ProcedureOf(m_window), &PlainProc);
  EXPECT_EQ(KcSubclassWndMap::GetHookMap().Lookup(m_window.m_hWnd), nullptr);
  EXPECT_EQ(Ask(m_window), 100);
  EXPECT_EQ(Ask(m_other), 101);
  {
    NamedHook shortLived("short", 10);
    shortLived.HookWindow(&m_other);
  }
  // 100 + 1 from the outer hook object; 111 would mean that the destroyed one was still in the
  // chain.
  EXPECT_EQ(Ask(m_other), 101) << "a hook that goes away lets go of its window";
  EXPECT_EQ(g_seen, (std::vector<std::string>{"hook", "window"}));
  hook.HookWindow(nullptr);
  // A window object without a window is refused.
  CWnd noWindow;
  EXPECT_FALSE(hook.HookWindow(&noWindow));
  EXPECT_FALSE(hook.IsHooked());
}

TEST_F(SubclassWnd, ASubclasserOverTheHooksKeepsTheWindowWorking) {
  NamedHook hook("hook", 1);
  hook.HookWindow(&m_window);
  // The procedure returned here is the one the hook installed, which puts OuterProc above the hook
  // and the hook above PlainProc.
  g_outerSuper = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(m_window.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OuterProc)));
  EXPECT_EQ(Ask(m_window), 101);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"outer", "hook", "window"}));

  // Unhooked below the outer procedure, the window's own procedure still answers.
  hook.HookWindow(nullptr);
  // Putting PlainProc back at this point would cut OuterProc out of the chain, so unhooking must
  // leave the installed procedure alone.
  EXPECT_EQ(ProcedureOf(m_window), &OuterProc) << "the outer subclasser keeps its place";
  EXPECT_EQ(Ask(m_window), 100);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"outer", "window"}));

  // A new hook joins under the outer procedure without a second turn.
  NamedHook again("again", 10);
  again.HookWindow(&m_window);
  // OuterProc still forwards to the hooks' earlier procedure. Installing that procedure again on
  // top would let the new hook answer twice, giving 120 instead of 110.
  EXPECT_EQ(Ask(m_window), 110);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"outer", "again", "window"}));
  again.HookWindow(nullptr);
}

}  // namespace
