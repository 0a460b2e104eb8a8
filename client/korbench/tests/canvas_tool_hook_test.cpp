// The canvas tool hook: a hooked window's input reaches the tool first; what
// the tool handles stops there (answered 1), the rest goes on to the window.
#include "client/korbench/worldtree/canvas_tool_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/canvas/canvas_tool.h"
#include "platform/afx/wnd.h"
#include "platform/user/input.h"

namespace KORVANE_FILE_NAMESPACE {

// One log, shared by the window procedure and the tool, shows who received a message and in which
// order. The fixture attaches a plain window to a CWnd, hooks it and sends it messages; the tool
// adds "tool ..." lines, the procedure "window ..." lines. A test sets the tool, and the answer it
// is to give, before sending, then compares the whole log and the result of the send. Send clears
// the log first, so each result covers one message.
std::vector<std::string> g_seen;

// The window's own procedure notes what reaches it and answers 100.
LRESULT CALLBACK NotingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The messages named one by one are needed because WM_SETCURSOR, WM_CANCELMODE and WM_KILLFOCUS
  // lie below WM_KEYFIRST. Other low messages, such as those sent while the window is created, get
  // default handling and leave no line in the log.
  if (message >= WM_KEYFIRST || message == WM_SETCURSOR || message == WM_CANCELMODE || message == WM_KILLFOCUS ||
      message == WM_TIMER) {
    g_seen.push_back("window " + std::to_string(message));
    // 100 cannot be mistaken for the 1 that the hook answers for a handled message.
    return 100;
  }
  return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// A tool that notes each call and answers `answer` where it may consume.
class NotingTool : public KcCanvasTool {
 public:
  NotingTool() : KcCanvasTool(nullptr) {}

  HCURSOR GetCursor() override { return cursor; }
  bool EnablesGlyphEvents() override { return false; }
  bool OnCancelMode() override { return Note("cancel"); }
  bool OnKeyDown(UINT key, UINT repeat, UINT flags) override {
    return Note("key down " + std::to_string(key) + " " + std::to_string(repeat) + " " + std::to_string(flags));
  }
  bool OnKeyUp(UINT key, UINT, UINT) override { return Note("key up " + std::to_string(key)); }
  // With no result to return, the tool cannot stop this message; the value of Note is dropped.
  void OnChar(UINT character, UINT, UINT) override { Note("char " + std::to_string(character)); }
  bool OnLButtonDown(UINT flags, CPoint point) override { return Note("down", flags, point); }
  bool OnLButtonUp(UINT flags, CPoint point) override { return Note("up", flags, point); }
  bool OnLButtonDblClk(UINT flags, CPoint point) override { return Note("double", flags, point); }
  bool OnMouseMove(UINT flags, CPoint point) override { return Note("move", flags, point); }
  // This returns `answer` like the left-button methods, yet the tests expect the message to reach
  // the window even when that is true.
  bool OnRButtonDown(UINT flags, CPoint point) override { return Note("right down", flags, point); }
  bool OnRButtonUp(UINT flags, CPoint point) override { return Note("right up", flags, point); }
  bool OnMButtonDown(UINT flags, CPoint point) override { return Note("middle down", flags, point); }
  void OnKillFocus(CWnd*) override { Note("focus lost"); }
  void OnTimer(UINT_PTR id) override { Note("timer " + std::to_string(id)); }
  // Echoing x lets a test tell the tool's answer from -1: the point (5,6) gives 5.
  int OnToolHitTest(CPoint point, TOOLINFO*) const override { return point.x; }

  bool answer = false;
  HCURSOR cursor = nullptr;

 private:
  bool Note(const std::string& what) {
    g_seen.push_back("tool " + what);
    return answer;
  }
  bool Note(const std::string& what, UINT flags, CPoint point) {
    return Note(what + " " + std::to_string(flags) + " (" + std::to_string(point.x) + "," + std::to_string(point.y) +
                ")");
  }
};

class CanvasToolHook : public ::testing::Test {
 protected:
  void SetUp() override {
    m_tool = new NotingTool;
    // The static runs the registration once per process. A second RegisterClassA with the same
    // name would fail and give 0, so every later test would stop at the assertion below.
    static const ATOM registered = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = NotingProc;
      windowClass.lpszClassName = "KorvaneToolHookedWindow";
      return ::RegisterClassA(&windowClass);
    }();
    ASSERT_NE(registered, 0);
    m_window.Attach(::CreateWindowExA(0, "KorvaneToolHookedWindow", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                                      nullptr, nullptr, nullptr));
    ASSERT_NE(m_window.m_hWnd, nullptr);
    ASSERT_TRUE(m_hook.HookWindow(&m_window));
  }
  void TearDown() override {
    // The hook lets go of the tool before the reference is released, so messages sent while the
    // window is destroyed cannot reach a tool that is gone. TearDown also runs after a failed
    // SetUp, hence the check for a null handle.
    m_hook.SetTool(nullptr);
    m_tool->Release();
    if (m_window.m_hWnd != nullptr) ::DestroyWindow(m_window.Detach());
  }

  // What the message reached, and its answer.
  std::vector<std::string> Send(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer = nullptr) {
    // SendMessageA returns after the message has been processed, so the log is complete by then.
    // The caller gets a copy, which a later Send leaves alone.
    g_seen.clear();
    const LRESULT result = ::SendMessageA(m_window.m_hWnd, message, wParam, lParam);
    if (answer != nullptr) *answer = result;
    return g_seen;
  }
  static std::string Window(UINT message) { return "window " + std::to_string(message); }

  CWnd m_window;
  KcCanvasToolHook m_hook;
  NotingTool* m_tool = nullptr;
};

TEST_F(CanvasToolHook, WithoutAToolEveryMessageReachesTheWindow) {
  LRESULT answer = 0;
  EXPECT_EQ(Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4), &answer), std::vector<std::string>{Window(WM_LBUTTONDOWN)});
  EXPECT_EQ(answer, 100);
  EXPECT_EQ(m_hook.OnToolHitTest(CPoint(5, 6), nullptr), -1);
}

TEST_F(CanvasToolHook, WhatTheToolHandlesStopsThereTheRestGoesOnToTheWindow) {
  m_hook.SetTool(m_tool);
  EXPECT_EQ(m_hook.OnToolHitTest(CPoint(5, 6), nullptr), 5);
  // `tool` is the line expected in the log; `consumable` says whether an answer of true keeps the
  // message from the window.
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string tool;
    bool consumable;
  };
  // The key-down lParam holds the repeat count 2 in its low word and 0x153, which is 339, in its
  // high word. The negative coordinates need the words read as signed: -2 is packed as 0xFFFE.
  const std::vector<Case> cases = {
      {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4), "tool down 1 (3,4)", true},
      {WM_LBUTTONUP, 0, MAKELPARAM(-2, 7), "tool up 0 (-2,7)", true},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 2), "tool double 1 (1,2)", true},
      {WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(8, -9), "tool move 4 (8,-9)", true},
      {WM_KEYDOWN, VK_DELETE, MAKELPARAM(2, 0x153), "tool key down 46 2 339", true},
      {WM_KEYUP, VK_DELETE, MAKELPARAM(1, 0xC153), "tool key up 46", true},
      {WM_CANCELMODE, 0, 0, "tool cancel", true},
      {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4), "tool right down 2 (3,4)", false},
      {WM_RBUTTONUP, 0, MAKELPARAM(3, 4), "tool right up 0 (3,4)", false},
      {WM_CHAR, 'a', 1, "tool char 97", false},
      {WM_TIMER, 27, 0, "tool timer 27", false},
      {WM_KILLFOCUS, 0, 0, "tool focus lost", false},
  };
  for (bool answer : {false, true}) {
    m_tool->answer = answer;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.tool + (answer ? ", handled" : ", not handled"));
      LRESULT result = 0;
      const auto seen = Send(c.message, c.wParam, c.lParam, &result);
      if (answer && c.consumable) {
        EXPECT_EQ(seen, std::vector<std::string>{c.tool});
        EXPECT_EQ(result, 1);
      } else {
        // Comparing whole vectors checks the order too: the tool's line must come before the
        // window's.
        EXPECT_EQ(seen, (std::vector<std::string>{c.tool, Window(c.message)}));
        EXPECT_EQ(result, 100);
      }
    }
  }
  // Middle-button messages are not the tool's.
  m_tool->answer = true;
  EXPECT_EQ(Send(WM_MBUTTONDOWN, 0, 0), std::vector<std::string>{Window(WM_MBUTTONDOWN)});
}

TEST_F(CanvasToolHook, TheToolsCursorIsSetAndTheWindowAsksNoFurther) {
  m_hook.SetTool(m_tool);
  const auto setCursor = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  // The tool's cursor is still null here, so the window is asked.
  EXPECT_EQ(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_window.m_hWnd), setCursor),
            std::vector<std::string>{Window(WM_SETCURSOR)});
  m_tool->cursor = ::LoadCursorA(nullptr, IDC_CROSS);
  ASSERT_NE(m_tool->cursor, nullptr);
  LRESULT answer = 0;
  // The tool's GetCursor writes no line, so an empty log means that the window was not reached.
  EXPECT_TRUE(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_window.m_hWnd), setCursor, &answer).empty());
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(::GetCursor(), m_tool->cursor);
}

}  // namespace KORVANE_FILE_NAMESPACE
