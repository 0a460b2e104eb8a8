/*
 * Drives synthetic mouse and keyboard input through the message queue and checks what the windows
 * receive and how capture, focus, activation, cursor and caret change. The usual path is to make
 * windows, Pump to use up the messages of their creation, ClearLog, queue input through synthetic,
 * Pump again to deliver it, and filter the log with Of and Numbers. Without the second Pump the
 * input would still be waiting in the queue. Direct calls such as SetFocus or SetActiveWindow send
 * their messages at once, so those tests read the log without pumping.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

using synthetic::MouseButton;

class Input : public UserTest {
 protected:
  // Keeps the messages of one window whose numbers are in the list, in the order they arrived.
  // Repeats stay in, so the result can be compared as a sequence and counted.
  std::vector<LoggedMessage> Of(HWND window, const std::vector<UINT>& only) {
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : Logged()) {
      if (m.hwnd == window && std::find(only.begin(), only.end(), m.message) != only.end()) out.push_back(m);
    }
    return out;
  }
};

// Drops everything but the message numbers, so that a whole sequence can be compared at once.
std::vector<UINT> Numbers(const std::vector<LoggedMessage>& messages) {
  std::vector<UINT> out;
  for (const LoggedMessage& m : messages) out.push_back(m.message);
  return out;
}

TEST_F(Input, AClickArrivesAsAMoveThenThePressAndRelease) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 110, 110}, frame);
  Pump();
  ClearLog();
  synthetic::Click({150, 150});
  Pump();
  auto seen = Of(child, {WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP});
  EXPECT_EQ(Numbers(seen), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE, WM_SETCURSOR, WM_LBUTTONDOWN,
                                               WM_SETCURSOR, WM_LBUTTONUP}));
  // The checks below index into seen, so a wrong count must end the test here. Indexes 0 and 1 are
  // the move, 2 and 3 the press, 4 and 5 the release, with WM_SETCURSOR first in each pair.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(LOWORD(seen[2].lParam), HTCLIENT);
  EXPECT_EQ(HIWORD(seen[2].lParam), WM_LBUTTONDOWN);
  EXPECT_EQ(seen[3].wParam, static_cast<WPARAM>(MK_LBUTTON));
  // 150 on the screen, less 100 for the frame and 10 for the child, gives 40.
  EXPECT_EQ(seen[3].lParam, MAKELPARAM(40, 40));
  // The button is already up when the release is told, so no button bit is left.
  EXPECT_EQ(seen[5].wParam, 0u);
  EXPECT_FALSE(Of(frame, {WM_SETCURSOR}).empty());  // the default handling asks the parent first
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 150);
}

TEST_F(Input, AButtonGoingDownOnAChildIsToldToEachParentFirst) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  // The last argument is the control id, which WM_PARENTNOTIFY reports. Both parents must hear 9,
  // the id of the window pressed, and frame must not hear 3, the id of its own child.
  HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 110, 110}, frame, 0, "", 3);
  HWND inner = Make(WS_CHILD | WS_VISIBLE, {5, 5, 45, 45}, child, 0, "", 9);
  HWND quiet = Make(WS_CHILD | WS_VISIBLE, {50, 50, 90, 90}, child, WS_EX_NOPARENTNOTIFY, "", 4);
  Pump();
  ClearLog();
  synthetic::Click({120, 120}, MouseButton::Right);
  Pump();
  const std::vector<UINT> order{WM_PARENTNOTIFY, WM_RBUTTONDOWN, WM_RBUTTONUP};
  std::vector<LoggedMessage> seen;
  // The log is read across all windows here and not through Of, since the order between the
  // windows is what counts.
  for (const LoggedMessage& m : Logged())
    if (std::find(order.begin(), order.end(), m.message) != order.end()) seen.push_back(m);
  ASSERT_EQ(seen.size(), 4u) << "the parent and grandparent, then the press and release";
  EXPECT_EQ(seen[0].hwnd, child);
  EXPECT_EQ(seen[0].wParam, MAKEWPARAM(WM_RBUTTONDOWN, 9));
  // The corner of child is at (110, 110) on the screen and that of frame at (100, 100), so the
  // click at (120, 120) is (10, 10) for one and (20, 20) for the other.
  EXPECT_EQ(seen[0].lParam, MAKELPARAM(10, 10)) << "in the child's client coordinates";
  EXPECT_EQ(seen[1].hwnd, frame);
  EXPECT_EQ(seen[1].wParam, MAKEWPARAM(WM_RBUTTONDOWN, 9));
  EXPECT_EQ(seen[1].lParam, MAKELPARAM(20, 20));
  EXPECT_EQ(seen[2].hwnd, inner);
  EXPECT_EQ(seen[2].message, static_cast<UINT>(WM_RBUTTONDOWN));

  ClearLog();
  // On the screen quiet covers 160 to 200 in both directions, so this click lands on it.
  synthetic::Click({165, 165});
  Pump();
  EXPECT_EQ(Of(quiet, {WM_LBUTTONDOWN}).size(), 1u);
  EXPECT_TRUE(Of(child, {WM_PARENTNOTIFY}).empty()) << "WS_EX_NOPARENTNOTIFY tells no one";
  EXPECT_TRUE(Of(frame, {WM_PARENTNOTIFY}).empty());
}

TEST_F(Input, AClickActivatesAnInactiveWindowUnlessItDeclines) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = Make(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  Pump();
  // The window made last is the active one, so a click on the other has something to change.
  ASSERT_EQ(GetActiveWindow(), b);
  ClearLog();
  synthetic::Click({50, 50});
  Pump();
  EXPECT_EQ(Numbers(Of(a, {WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN})),
            (std::vector<UINT>{WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}));
  EXPECT_EQ(LOWORD(Of(a, {WM_ACTIVATE})[0].wParam), WA_CLICKACTIVE);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetForegroundWindow(), a);

  // This answer takes away the press but not the release, and leaves the activation where it was.
  Handle(b, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_MOUSEACTIVATE) return MA_NOACTIVATEANDEAT;
    return std::nullopt;
  });
  ClearLog();
  synthetic::Click({250, 50});
  Pump();
  EXPECT_TRUE(Of(b, {WM_LBUTTONDOWN}).empty());  // eaten
  EXPECT_EQ(Of(b, {WM_LBUTTONUP}).size(), 1u);
  EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(Input, APressOnAChildOfTheActiveWindowAsksTheChildWhichMayEatIt) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 110, 110}, frame);
  Pump();
  ASSERT_EQ(GetActiveWindow(), frame);
  ClearLog();
  synthetic::Click({150, 150});
  Pump();
  // Asked with the top-level window and the hit and message; the default
  // answer lets the press through without activating anything again.
  const std::vector<LoggedMessage> asked = Of(child, {WM_MOUSEACTIVATE});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].wParam, reinterpret_cast<WPARAM>(frame));
  EXPECT_EQ(asked[0].lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_EQ(Of(frame, {WM_MOUSEACTIVATE}).size(), 1u) << "the default handling asks the parent";
  EXPECT_TRUE(Of(frame, {WM_ACTIVATE}).empty());
  EXPECT_EQ(Of(child, {WM_LBUTTONDOWN}).size(), 1u);

  // The active window itself is not asked.
  ClearLog();
  // The child ends at 210 on the screen and the frame at 300, so this point is on the frame
  // itself.
  synthetic::Click({290, 290});
  Pump();
  EXPECT_TRUE(Of(frame, {WM_MOUSEACTIVATE}).empty());
  EXPECT_EQ(Of(frame, {WM_LBUTTONDOWN}).size(), 1u);

  // The four answers combine two choices: activate or not, and pass the press on or drop it. Since
  // frame is active already, only the second choice can show, and no answer may bring another
  // WM_ACTIVATE.
  const struct {
    LRESULT answer;
    bool delivered;
  } cases[] = {{MA_ACTIVATE, true}, {MA_NOACTIVATE, true}, {MA_ACTIVATEANDEAT, false}, {MA_NOACTIVATEANDEAT, false}};
  for (const auto& c : cases) {
    // The answer is copied into the handler, which therefore does not depend on the loop variable.
    Handle(child, [answer = c.answer](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_MOUSEACTIVATE) return answer;
      return std::nullopt;
    });
    ClearLog();
    synthetic::Click({150, 150});
    Pump();
    // Clicks in quick succession: the press may come as a double click.
    EXPECT_EQ(Of(child, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}).size(), c.delivered ? 1u : 0u) << c.answer;
    EXPECT_EQ(Of(child, {WM_LBUTTONUP}).size(), 1u) << c.answer;
    EXPECT_TRUE(Of(frame, {WM_ACTIVATE}).empty()) << c.answer;
    EXPECT_EQ(GetActiveWindow(), frame);
  }
}

// A bare window procedure for a class that is registered without CS_DBLCLKS.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(hwnd, m, w, l); }

// Both limits are inclusive: 500 milliseconds and 2 pixels still make a double click, 501
// milliseconds or 3 pixels do not. The last row has the right time and place, but its class lacks
// CS_DBLCLKS, so two plain presses arrive.
TEST_F(Input, DoubleClicksNeedTheClassStyleTheTimeAndTheDistance) {
  WNDCLASSA plain{};
  plain.lpfnWndProc = PlainProc;
  plain.lpszClassName = "KorvaneNoDoubleClicks";
  RegisterClassA(&plain);
  const struct {
    bool classStyle;
    ULONGLONG wait;
    int distance;
    bool doubleClick;
  } cases[] = {
      {true, 0, 0, true},   {true, 500, 2, true},  {true, 501, 0, false},
      {true, 0, 3, false},  {false, 0, 0, false},
  };
  for (const auto& c : cases) {
    HWND window = c.classStyle
                      ? Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100})
                      : CreateWindowExA(0, "KorvaneNoDoubleClicks", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                        nullptr, nullptr, nullptr, nullptr);
    Pump();
    std::vector<UINT> presses;
    synthetic::Click({50, 50});
    // The wait is made by advancing the fixture's clock, so a row can sit exactly on the limit or
    // one millisecond past it.
    clock->Advance(c.wait);
    synthetic::Click({50 + c.distance, 50});
    MSG msg;
    // This loop stands in for Pump, to see the presses as they are retrieved. It still dispatches
    // them, so that the window handles them as usual.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK) presses.push_back(msg.message);
      DispatchMessageA(&msg);
    }
    UINT second = c.doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, second})) << c.wait << " " << c.distance;
    DestroyWindow(window);
    clock->Advance(1000);  // the next case starts afresh
  }
  // This needs the DestroyWindow in the loop: a class cannot be unregistered while windows of it
  // exist.
  UnregisterClassA("KorvaneNoDoubleClicks", nullptr);
}

TEST_F(Input, TheCaptureKeepsADragThatLeavesTheWindow) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, frame);
  // The capture lasts from the press to the release, so the moves between them go to child
  // wherever the pointer is.
  Handle(child, [](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_LBUTTONDOWN) SetCapture(hwnd);
    if (m == WM_LBUTTONUP) ReleaseCapture();
    return std::nullopt;
  });
  Pump();
  ClearLog();
  synthetic::Drag({20, 20}, {500, 500}, MouseButton::Left, 2);
  Pump();
  auto moves = Of(child, {WM_MOUSEMOVE});
  ASSERT_EQ(moves.size(), 2u);  // moves waiting together in the queue merge, as a mouse's do
  EXPECT_EQ(moves[0].lParam, MAKELPARAM(10, 10));
  // 500 less the child's corner at 10 gives 490, although the child is only 50 wide.
  EXPECT_EQ(moves[1].lParam, MAKELPARAM(490, 490));  // client coordinates, far outside
  EXPECT_EQ(moves[1].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(Of(child, {WM_LBUTTONUP}).size(), 1u);
  EXPECT_EQ(Of(child, {WM_CAPTURECHANGED}).size(), 1u);
  // lParam names the window that gains the capture; after a plain release there is none.
  EXPECT_EQ(Of(child, {WM_CAPTURECHANGED})[0].lParam, 0);
  EXPECT_EQ(Of(child, {WM_SETCURSOR}).size(), 2u);  // only before the capture: the first move and the press
  EXPECT_EQ(GetCapture(), nullptr);

  SetCapture(child);
  ClearLog();
  // Here the capture passes straight from one window to another, without a release between, and
  // the message names the new holder.
  SetCapture(frame);
  ASSERT_EQ(Of(child, {WM_CAPTURECHANGED}).size(), 1u);
  EXPECT_EQ(reinterpret_cast<HWND>(Of(child, {WM_CAPTURECHANGED})[0].lParam), frame);
}

TEST_F(Input, TheWheelGoesToTheFocusAndUpToItsParent) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, frame);
  SetFocus(child);
  Pump();
  ClearLog();
  synthetic::TurnWheel(-2 * WHEEL_DELTA);
  Pump();
  auto wheel = Of(child, {WM_MOUSEWHEEL});
  // Two notches turned at once arrive as one message. Its signed high word is 2 * -120 = -240, and
  // the default handling of child passes it on to frame.
  ASSERT_EQ(wheel.size(), 1u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), -240);
  EXPECT_EQ(Of(frame, {WM_MOUSEWHEEL}).size(), 1u);
}

TEST_F(Input, KeysBecomeKeyDownCharAndKeyUpWithTheirFlags) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  SHORT shiftDuringA = 0;
  Handle(window, [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_KEYDOWN && w == 'A') shiftDuringA = GetKeyState(VK_SHIFT);
    return std::nullopt;
  });
  ClearLog();
  synthetic::TapKey('A', {VK_SHIFT});
  Pump();
  auto keys = Of(window, {WM_KEYDOWN, WM_CHAR, WM_KEYUP});
  // The order is Shift down, A down, the character, A up, Shift up, so index 1 is the press of A
  // and index 3 its release.
  ASSERT_EQ(Numbers(keys), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}));
  EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>('A'));
  // The low word is the repeat count of 1, and bits 16 to 23 are the scan code. A release also
  // sets bit 30, as the key was down before, and bit 31, as it is going up.
  EXPECT_EQ(static_cast<DWORD>(keys[1].lParam), 1u | (0x1Eu << 16));
  EXPECT_EQ(keys[2].wParam, static_cast<WPARAM>('A'));
  EXPECT_EQ(static_cast<DWORD>(keys[3].lParam), 1u | (0x1Eu << 16) | (1u << 30) | (1u << 31));
  // The high bit means held. It was read inside the WM_KEYDOWN handler, because Shift is up again
  // by the time Pump returns.
  EXPECT_TRUE(shiftDuringA & 0x8000);

  ClearLog();
  // The second character takes two bytes in UTF-8, and an ANSI window gets one WM_CHAR for each
  // byte, so three characters make four messages.
  synthetic::TypeText("a\xC3\xA9!");
  Pump();
  std::vector<WPARAM> characters;
  for (const LoggedMessage& m : Of(window, {WM_CHAR})) characters.push_back(m.wParam);
  EXPECT_EQ(characters, (std::vector<WPARAM>{'a', 0xC3, 0xA9, '!'}));
}

TEST_F(Input, AltMakesSystemKeys) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  ClearLog();
  synthetic::TapKey('F', {VK_MENU});
  Pump();
  auto keys = Of(window, {WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_KEYUP});
  EXPECT_EQ(Numbers(keys), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP}));
  // Bit 29 says that Alt was held. Shift was not, so the character that follows is a small f.
  EXPECT_TRUE(keys[1].lParam & (1 << 29));
  EXPECT_EQ(keys[2].wParam, static_cast<WPARAM>('f'));
}

TEST_F(Input, TheKeyStateIsAsOfTheLastMessageAndTheAsyncStateIsNow) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  synthetic::PressKey(VK_CONTROL);
  EXPECT_TRUE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);  // not yet retrieved
  Pump();
  EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
  synthetic::ReleaseKey(VK_CONTROL);
  Pump();
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
  // The low bit is the toggle state of a lock key. The second tap below puts it back as it was.
  SHORT before = GetKeyState(VK_CAPITAL) & 1;
  synthetic::TapKey(VK_CAPITAL);
  Pump();
  EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, before);  // a lock key toggles
  synthetic::TapKey(VK_CAPITAL);
  Pump();
  (void)window;
}

TEST_F(Input, FocusMovesWithKillFocusBeforeSetFocus) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND a = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, frame);
  HWND b = Make(WS_CHILD | WS_VISIBLE, {20, 0, 30, 10}, frame);
  SetFocus(a);
  HWND focusDuringKill = nullptr;
  Handle(a, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The focus has already moved when the old window hears of its loss, so GetFocus names b here
    // and not a.
    if (m == WM_KILLFOCUS) focusDuringKill = GetFocus();
    return std::nullopt;
  });
  ClearLog();
  EXPECT_EQ(SetFocus(b), a);
  std::vector<LoggedMessage> focus;
  for (const LoggedMessage& m : Logged()) {
    if (m.message == WM_KILLFOCUS || m.message == WM_SETFOCUS) focus.push_back(m);
  }
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0].hwnd, a);
  EXPECT_EQ(focus[0].message, static_cast<UINT>(WM_KILLFOCUS));
  // Each message names the other side: WM_KILLFOCUS the window that gains the focus, WM_SETFOCUS
  // the one that loses it.
  EXPECT_EQ(reinterpret_cast<HWND>(focus[0].wParam), b);
  EXPECT_EQ(focus[1].hwnd, b);
  EXPECT_EQ(reinterpret_cast<HWND>(focus[1].wParam), a);
  EXPECT_EQ(focusDuringKill, b);
}

TEST_F(Input, ActivationTellsTheWindowLeavingAndTheWindowComing) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = Make(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  ClearLog();
  EXPECT_EQ(SetActiveWindow(a), b);
  // Window and message are kept in pairs because the order between the two windows matters: b
  // hears both of its messages before a hears any.
  std::vector<std::pair<HWND, UINT>> order;
  for (const LoggedMessage& m : Logged()) {
    if (m.message == WM_NCACTIVATE || m.message == WM_ACTIVATE) order.push_back({m.hwnd, m.message});
  }
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                       {b, WM_NCACTIVATE}, {b, WM_ACTIVATE}, {a, WM_NCACTIVATE}, {a, WM_ACTIVATE}}));
  // No SetFocus is called here; the focus comes with the activation.
  EXPECT_EQ(GetFocus(), a);
}

TEST_F(Input, TheCursorFollowsTheHitTest) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 400});
  HWND edit = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, frame, nullptr, nullptr, nullptr);
  Pump();
  POINT editPoint = synthetic::ScreenPoint(edit, 5, 5);
  // The window runs from 100 to 400 with a sizing frame of 4. So x 101 is on the left edge, y 398
  // on the bottom edge and (101, 101) in a corner, while (250, 110) is in the caption, which keeps
  // the arrow.
  const struct {
    POINT at;
    LPCSTR cursor;
  } cases[] = {
      {{101, 250}, IDC_SIZEWE},  {{250, 398}, IDC_SIZENS}, {{101, 101}, IDC_SIZENWSE},
      {{250, 250}, IDC_ARROW},   {editPoint, IDC_IBEAM},   {{250, 110}, IDC_ARROW},
  };
  for (const auto& c : cases) {
    synthetic::MoveMouse(c.at);
    Pump();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.cursor)) << c.at.x << "," << c.at.y;
  }
}

TEST_F(Input, CaretsShowByCountAndAppearInPictures) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  // Without a bitmap the caret is a solid block, here 2 wide and 12 high. At (20, 30) it covers x
  // 20 to 21 and y 30 to 41, so the pixel at (21, 35) is inside it.
  ASSERT_TRUE(CreateCaret(window, nullptr, 2, 12));
  SetCaretPos(20, 30);
  EXPECT_EQ(PixelOfWindow(window, 20, 30), RGB(255, 255, 255));  // hidden at first
  ShowCaret(window);
  EXPECT_EQ(PixelOfWindow(window, 21, 35), RGB(0, 0, 0));
  // Hiding counts: after two calls of HideCaret a single ShowCaret is not enough to bring the
  // caret back.
  HideCaret(window);
  HideCaret(window);
  ShowCaret(window);
  EXPECT_EQ(PixelOfWindow(window, 21, 35), RGB(255, 255, 255));  // still hidden once
  POINT at;
  GetCaretPos(&at);
  EXPECT_EQ(at.x, 20);
  EXPECT_TRUE(DestroyCaret());
  EXPECT_FALSE(GetCaretPos(&at));
}

TEST_F(Input, AClickOnADisabledWindowIsRefusedWithABeep) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  EnableWindow(window, FALSE);
  MessageBoxRecorder recorder;
  ClearLog();
  synthetic::Click({50, 50});
  Pump();
  EXPECT_TRUE(Of(window, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
  // The whole click gives one beep, not one for the press and another for the release.
  EXPECT_EQ(recorder.Beeps().size(), 1u);
}

// A window owned by another stays above it. A message box owned by a main
// window that a modal dialog has disabled ends by activating that main
// window; the dialog must still be the window under its own buttons.
TEST_F(Input, AnOwnedWindowStaysAboveItsOwnerWhenTheOwnerIsRaised) {
  HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
  HWND dialog = Make(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200}, main);
  // Two points do the testing: (150, 150) lies on main and dialog, (350, 50) on main and other.
  // The first sets the owner against the window it owns, the second against a window it does not
  // own.
  HWND other = Make(WS_POPUP | WS_VISIBLE, {300, 0, 500, 100});
  Pump();
  EnableWindow(main, FALSE);
  MessageBoxRecorder recorder;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(main, "The connection succeeded.", "Korvane", MB_OK), IDOK);
  ::testing::internal::GetCapturedStderr();
  Pump();
  EXPECT_EQ(WindowFromPoint({150, 150}), dialog);
  ClearLog();
  synthetic::Click({150, 150});
  Pump();
  EXPECT_EQ(Of(dialog, {WM_LBUTTONDOWN}).size(), 1u);
  // A press that reached the disabled main would have beeped, so the silence confirms that the
  // dialog took it.
  EXPECT_TRUE(recorder.Beeps().empty());

  // Raised or placed below another window, the owner takes what it owns along.
  EnableWindow(main, TRUE);
  SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint({150, 150}), dialog);
  EXPECT_EQ(WindowFromPoint({350, 50}), main);
  // At the bottom main is covered by other, yet dialog must still lie above main.
  SetWindowPos(main, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(WindowFromPoint({150, 150}), dialog);
  EXPECT_EQ(WindowFromPoint({350, 50}), other);
}

TEST_F(Input, CancelModeTakesTheCaptureAndForegroundFollowsActivation) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = Make(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  SetCapture(a);
  ClearLog();
  EnableWindow(a, FALSE);  // disabling sends WM_CANCELMODE first
  EXPECT_EQ(GetCapture(), nullptr);
  // WM_CAPTURECHANGED comes in the middle because the default handling of WM_CANCELMODE releases
  // the capture before the window is told that it is disabled.
  EXPECT_EQ(Numbers(Of(a, {WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE})),
            (std::vector<UINT>{WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE}));
  EnableWindow(a, TRUE);
  EXPECT_TRUE(SetForegroundWindow(a));
  EXPECT_EQ(GetForegroundWindow(), a);
  EXPECT_EQ(GetActiveWindow(), a);
  synthetic::TapKey('K');
  Pump();
  EXPECT_EQ(Of(a, {WM_KEYDOWN}).size(), 1u);  // keys go to the foreground window
  EXPECT_TRUE(Of(b, {WM_KEYDOWN}).empty());
}

}  // namespace
}  // namespace korvane::user::test
