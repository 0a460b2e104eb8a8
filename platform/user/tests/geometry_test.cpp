/*
 * Checks where windows lie and which one is found at a point: client sizes left by style
 * combinations, the messages a move or resize sends, batched moves, z-order, coordinate mapping,
 * maximizing and size limits. The tests make windows through the fixture's Make, whose rectangle
 * gives edges and not a size, then act through the window API and read the result back. Where
 * messages matter, ClearLog comes right before the action, so that the log holds nothing from
 * creating the windows. The expected numbers rest on fixed frame, caption and scroll bar sizes.
 */
#include <gtest/gtest.h>

#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

class Geometry : public UserTest {};

// A client rectangle starts at (0, 0), so its right and bottom edges are already the width and
// height.
SIZE ClientSize(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}

// Each row is a window of 200 by 100 and the client size its styles leave. The last row, worked
// out: a border of 1 and a client edge of 2 on both sides and a scroll bar of 16 leave 200 - 2 - 4
// - 16 = 178 in width and 100 - 2 - 4 = 94 in height.
TEST_F(Geometry, TheClientAreaIsWhatTheStylesLeave) {
  const struct {
    DWORD style;
    DWORD exStyle;
    LONG width;
    LONG height;
  } cases[] = {
      {WS_POPUP, 0, 200, 100},
      {WS_POPUP | WS_BORDER, 0, 198, 98},
      {WS_OVERLAPPEDWINDOW, 0, 192, 74},           // sizing frame 4, caption 18
      {WS_POPUP | WS_CAPTION, 0, 194, 76},         // dialog frame 3, caption 18
      {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, 194, 79},  // small caption 15
      {WS_POPUP, WS_EX_CLIENTEDGE, 196, 96},
      {WS_POPUP, WS_EX_STATICEDGE, 198, 98},
      {WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 184, 84},
      {WS_POPUP | WS_BORDER | WS_VSCROLL, WS_EX_CLIENTEDGE, 178, 94},
  };
  for (const auto& c : cases) {
    HWND window = Make(c.style, {0, 0, 200, 100}, nullptr, c.exStyle);
    SIZE client = ClientSize(window);
    EXPECT_EQ(client.cx, c.width) << std::hex << c.style << " " << c.exStyle;
    EXPECT_EQ(client.cy, c.height) << std::hex << c.style << " " << c.exStyle;
    // The way back must give 200 by 100 again. AdjustWindowRectEx does not count scroll bars, so
    // rows that have one would come out 16 short and are left out.
    if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
      RECT adjusted{0, 0, client.cx, client.cy};
      AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
      EXPECT_EQ(adjusted.right - adjusted.left, 200);
      EXPECT_EQ(adjusted.bottom - adjusted.top, 100);
    }
    DestroyWindow(window);
  }
}

TEST_F(Geometry, SetWindowPosReportsOnlyWhatChanged) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, frame);
  const std::vector<UINT> watched{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE};
  ClearLog();
  // A pure move keeps the client size, so neither WM_NCCALCSIZE nor WM_SIZE may appear.
  SetWindowPos(child, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(MessagesOf(child, watched), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
  ClearLog();
  SetWindowPos(child, nullptr, 0, 0, 80, 40, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(MessagesOf(child, watched),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}));
  ClearLog();
  SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOSENDCHANGING);
  EXPECT_EQ(MessagesOf(child, watched), std::vector<UINT>{WM_WINDOWPOSCHANGED});

  // WM_WINDOWPOSCHANGING lets a window edit the request before it is applied: the width of 100
  // asked for below becomes 33, while the height stays 100.
  Handle(child, [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cx = 33;
    return std::nullopt;
  });
  MoveWindow(child, 0, 0, 100, 100, TRUE);
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r.right - r.left, 33);
  EXPECT_EQ(r.bottom - r.top, 100);
}

TEST_F(Geometry, DeferredMovesAreAppliedTogether) {
  HWND frame = Make(WS_POPUP, {0, 0, 300, 300});
  HWND a = Make(WS_CHILD, {0, 0, 10, 10}, frame);
  HWND b = Make(WS_CHILD, {0, 0, 10, 10}, frame);
  // DeferWindowPos may hand back a different handle, so the variable must take its result each
  // time.
  HDWP batch = BeginDeferWindowPos(2);
  batch = DeferWindowPos(batch, a, nullptr, 5, 6, 20, 20, SWP_NOZORDER);
  batch = DeferWindowPos(batch, b, nullptr, 50, 60, 30, 30, SWP_NOZORDER);
  RECT r;
  GetWindowRect(a, &r);
  EXPECT_EQ(r.left, 0);  // nothing moves before the batch ends
  EXPECT_TRUE(EndDeferWindowPos(batch));
  GetWindowRect(a, &r);
  EXPECT_EQ(r.left, 5);
  GetWindowRect(b, &r);
  EXPECT_EQ(r.right - r.left, 30);
  HDWP broken = BeginDeferWindowPos(1);
  EXPECT_EQ(DeferWindowPos(broken, reinterpret_cast<HWND>(0x7FFF0001), nullptr, 0, 0, 1, 1, 0), nullptr);
  EXPECT_FALSE(EndDeferWindowPos(broken));  // the failed batch is gone
}

// The three children share one rectangle, so their order alone decides. From the top it is a, b,
// c, then b, c, a once a is sent to the bottom.
TEST_F(Geometry, TheZOrderDecidesWhichWindowIsUnderThePoint) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {100, 100, 400, 400});
  HWND a = Make(WS_CHILD | WS_VISIBLE, {10, 10, 110, 110}, frame);
  HWND b = Make(WS_CHILD | WS_VISIBLE, {10, 10, 110, 110}, frame);
  HWND c = Make(WS_CHILD | WS_VISIBLE, {10, 10, 110, 110}, frame);
  POINT point{150, 150};
  EXPECT_EQ(WindowFromPoint(point), a);  // the first child made lies on top
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(point), b);
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(point), c);
  Handle(c, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_NCHITTEST) return HTTRANSPARENT;
    return std::nullopt;
  });
  EXPECT_EQ(WindowFromPoint(point), a);  // c lets the point through to the window beneath
  EnableWindow(a, FALSE);
  EXPECT_EQ(WindowFromPoint(point), frame);  // a disabled child gives its place to its parent
  EXPECT_EQ(WindowFromPoint({50, 50}), nullptr);

  HWND other = Make(WS_POPUP | WS_VISIBLE, {300, 300, 500, 500});
  EXPECT_EQ(WindowFromPoint({350, 350}), other);  // made later, shown on top
  BringWindowToTop(frame);
  EXPECT_EQ(WindowFromPoint({350, 350}), frame);
  SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  BringWindowToTop(frame);
  EXPECT_EQ(WindowFromPoint({350, 350}), other);  // a topmost window stays above
}

// The four children cover the same square, the first made on top, so each added skip flag uncovers
// the next one. A point without a child gives the parent, a point outside the parent's client area
// gives null.
TEST_F(Geometry, ChildWindowFromPointExSkipsWhatItIsAskedTo) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND hidden = Make(WS_CHILD, {0, 0, 50, 50}, frame);
  HWND disabled = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, {0, 0, 50, 50}, frame);
  HWND transparent = Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, frame, WS_EX_TRANSPARENT);
  HWND plain = Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, frame);
  const struct {
    UINT flags;
    HWND expected;
  } cases[] = {
      {CWP_ALL, hidden},
      {CWP_SKIPINVISIBLE, disabled},
      {CWP_SKIPINVISIBLE | CWP_SKIPDISABLED, transparent},
      {CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT, plain},
  };
  for (const auto& c : cases) EXPECT_EQ(ChildWindowFromPointEx(frame, {10, 10}, c.flags), c.expected) << c.flags;
  EXPECT_EQ(ChildWindowFromPointEx(frame, {100, 100}, CWP_ALL), frame);
  EXPECT_EQ(ChildWindowFromPointEx(frame, {300, 10}, CWP_ALL), nullptr);
}

TEST_F(Geometry, PointsMapBetweenClientAreas) {
  HWND frame = Make(WS_POPUP | WS_CAPTION, {100, 50, 400, 350});  // dialog frame 3, caption 18
  HWND child = Make(WS_CHILD | WS_BORDER, {10, 20, 60, 70}, frame);
  POINT p{0, 0};
  // The child's client origin is at (114, 92) on the screen and the frame's at (103, 71), which
  // leaves (11, 21) between them.
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 100 + 3 + 10 + 1);
  EXPECT_EQ(p.y, 50 + 3 + 18 + 20 + 1);
  ScreenToClient(frame, &p);
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, 21);
  POINT points[2] = {{0, 0}, {5, 5}};
  // The result packs the shift applied to the points, horizontal in the low word and vertical in
  // the high word. The cast to SHORT keeps the sign of a negative shift.
  int offsets = MapWindowPoints(child, frame, points, 2);
  EXPECT_EQ(static_cast<SHORT>(LOWORD(offsets)), 11);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(offsets)), 21);
  EXPECT_EQ(points[1].x, 16);
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 113);
  EXPECT_EQ(r.right - r.left, 50);
}

TEST_F(Geometry, MaximizingAndRestoring) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
  ClearLog();
  ShowWindow(frame, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(frame));
  RECT r;
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.left, -4);  // the frame hangs outside the screen
  // The 8 is the sizing frame of 4 on both sides.
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN) + 8);
  std::vector<WPARAM> sizes;
  for (const LoggedMessage& m : Logged()) {
    if (m.hwnd == frame && m.message == WM_SIZE) sizes.push_back(m.wParam);
  }
  EXPECT_EQ(sizes, std::vector<WPARAM>{SIZE_MAXIMIZED});
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  GetWindowPlacement(frame, &placement);
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  // A maximized window still remembers the rectangle it will be restored to.
  EXPECT_EQ(placement.rcNormalPosition.left, 100);
  ShowWindow(frame, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(frame));
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.bottom, 400);
}

TEST_F(Geometry, MinMaxInfoLimitsTheSize) {
  // The handler must be set before Make, since WM_GETMINMAXINFO is sent while the window is being
  // created.
  HandleNext([](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {150, 120};
    return std::nullopt;
  });
  HWND frame = Make(WS_OVERLAPPEDWINDOW, {0, 0, 50, 50});
  RECT r;
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.right - r.left, 150);
  // The width of 100 is raised to the minimum of 150; the height of 300 is above its minimum of
  // 120 and stays.
  SetWindowPos(frame, nullptr, 0, 0, 100, 300, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.right - r.left, 150);
  EXPECT_EQ(r.bottom - r.top, 300);
}

}  // namespace
}  // namespace korvane::user::test
