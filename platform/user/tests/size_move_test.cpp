// Moving windows by the caption and sizing them by the borders with the
// mouse, and TrackMouseEvent's leave and hover messages.
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

class SizeMoveTest : public UserTest {};

TEST_F(SizeMoveTest, ACaptionDragMovesTheWindow) {
  HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300}, nullptr, 0, "Drag me");
  Pump();
  RECT before;
  GetWindowRect(window, &before);
  POINT grip{before.left + 60, before.top + 10};
  EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(grip.x, grip.y)), HTCAPTION);
  ClearLog();
  synthetic::Drag(grip, {grip.x + 50, grip.y + 30});
  Pump();
  RECT after;
  GetWindowRect(window, &after);
  EXPECT_EQ(after.left, before.left + 50);
  EXPECT_EQ(after.top, before.top + 30);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  std::vector<UINT> sequence = MessagesOf(window, {WM_ENTERSIZEMOVE, WM_MOVING, WM_EXITSIZEMOVE});
  ASSERT_GE(sequence.size(), 3u);
  EXPECT_EQ(sequence.front(), static_cast<UINT>(WM_ENTERSIZEMOVE));
  EXPECT_EQ(sequence[1], static_cast<UINT>(WM_MOVING));
  EXPECT_EQ(sequence.back(), static_cast<UINT>(WM_EXITSIZEMOVE));
}

TEST_F(SizeMoveTest, BorderDragsSizeWithinTheMinMaxLimits) {
  const struct {
    int hit;
    POINT grip;   // relative to the window's top-left corner (300 by 200)
    POINT moveBy;
    RECT expected;  // relative to the window's old top-left corner
  } cases[] = {
      {HTRIGHT, {298, 100}, {40, 0}, {0, 0, 340, 200}},
      {HTLEFT, {1, 100}, {-20, 0}, {-20, 0, 300, 200}},
      {HTBOTTOM, {150, 198}, {0, 25}, {0, 0, 300, 225}},
      {HTTOP, {150, 1}, {0, 10}, {0, 10, 300, 200}},
      {HTBOTTOMRIGHT, {298, 198}, {10, 10}, {0, 0, 310, 210}},
      {HTTOPLEFT, {1, 1}, {-5, -5}, {-5, -5, 300, 200}},
      {HTTOPRIGHT, {298, 1}, {5, 5}, {0, 5, 305, 200}},
      {HTBOTTOMLEFT, {1, 198}, {5, 5}, {5, 0, 300, 205}},
      // The handler below keeps the width at 250 or more.
      {HTRIGHT, {298, 100}, {-200, 0}, {0, 0, 250, 200}},
  };
  for (const auto& c : cases) {
    HandleNext([](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
      if (message != WM_GETMINMAXINFO) return std::nullopt;
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize.x = 250;
      return 0;
    });
    HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
    Pump();
    POINT grip{100 + c.grip.x, 100 + c.grip.y};
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(grip.x, grip.y)), c.hit) << c.hit;
    ClearLog();
    synthetic::Drag(grip, {grip.x + c.moveBy.x, grip.y + c.moveBy.y});
    Pump();
    RECT after;
    GetWindowRect(window, &after);
    OffsetRect(&after, -100, -100);
    EXPECT_EQ(after.left, c.expected.left) << c.hit;
    EXPECT_EQ(after.top, c.expected.top) << c.hit;
    EXPECT_EQ(after.right, c.expected.right) << c.hit;
    EXPECT_EQ(after.bottom, c.expected.bottom) << c.hit;
    bool sizing = false;
    for (const LoggedMessage& m : Logged())
      if (m.hwnd == window && m.message == WM_SIZING) sizing |= static_cast<int>(m.wParam) == c.hit - HTLEFT + WMSZ_LEFT;
    EXPECT_TRUE(sizing) << c.hit;
    DestroyWindow(window);
  }
}

TEST_F(SizeMoveTest, MouseLeaveAndHoverComeOnceEach) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  HWND other = Make(WS_POPUP | WS_VISIBLE, {400, 100, 500, 200});
  synthetic::MoveMouse({150, 150});
  Pump();
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_HOVER, window, 100};
  ASSERT_TRUE(TrackMouseEvent(&track));
  TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
  ASSERT_TRUE(TrackMouseEvent(&query));
  EXPECT_EQ(query.hwndTrack, window);
  EXPECT_EQ(query.dwFlags, TME_LEAVE | TME_HOVER);
  ClearLog();
  clock->Advance(60);
  Pump();
  EXPECT_TRUE(MessagesOf(window, {WM_MOUSEHOVER}).empty());
  // A move within the hover box does not start the clock again.
  synthetic::MoveMouse({151, 151});
  Pump();
  clock->Advance(60);
  Pump();
  EXPECT_EQ(MessagesOf(window, {WM_MOUSEHOVER}), (std::vector<UINT>{WM_MOUSEHOVER}));
  clock->Advance(500);
  Pump();
  EXPECT_EQ(MessagesOf(window, {WM_MOUSEHOVER}).size(), 1u);

  synthetic::MoveMouse({450, 150});
  Pump();
  synthetic::MoveMouse({160, 160});
  synthetic::MoveMouse({450, 160});
  Pump();
  EXPECT_EQ(MessagesOf(window, {WM_MOUSELEAVE}), (std::vector<UINT>{WM_MOUSELEAVE}));
  EXPECT_TRUE(MessagesOf(other, {WM_MOUSELEAVE}).empty());

  // Asked while the mouse is elsewhere, the leave comes at once.
  ClearLog();
  ASSERT_TRUE(TrackMouseEvent(&track));
  Pump();
  EXPECT_EQ(MessagesOf(window, {WM_MOUSELEAVE}), (std::vector<UINT>{WM_MOUSELEAVE}));
}

}  // namespace
}  // namespace korvane::user::test
