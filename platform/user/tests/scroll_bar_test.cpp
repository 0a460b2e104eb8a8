/*
 * Checks how scroll bars keep their numbers, when they hide or redraw, and which messages they
 * send when the mouse works them. The tests drive a window through the scroll functions or through
 * synthetic mouse input, then read back the stored values, the logged messages or single pixels.
 * Input takes effect once the queue is pumped, so tests that count messages or paints pump first
 * to drain start-up traffic, clear what was recorded, act, pump again and then compare. Expected
 * coordinates assume bars and arrows 16 pixels wide.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

using synthetic::MouseButton;

// Input helpers and a log filter shared by the tests. Each input helper pumps before returning, so
// the window has handled one step of a drag before the next begins.
class ScrollBars : public UserTest {
 protected:
  // The WM_VSCROLL or WM_HSCROLL codes (and positions) a window received.
  std::vector<std::pair<int, int>> Scrolls(HWND window, UINT message) {
    // Pairs keep the order of arrival, so a comparison checks sequence as well as content. The
    // second number is the high word of wParam, which carries a position for the thumb codes and
    // is expected to be 0 for the others.
    std::vector<std::pair<int, int>> out;
    for (const LoggedMessage& m : Logged()) {
      if (m.hwnd == window && m.message == message) out.push_back({LOWORD(m.wParam), HIWORD(m.wParam)});
    }
    return out;
  }
  void Press(POINT at) {
    synthetic::MoveMouse(at);
    synthetic::PressButton(MouseButton::Left);
    Pump();
  }
  // Pumping after each move lets every step of a drag produce its own tracking message instead of
  // merging with the next move.
  void MoveTo(POINT at) {
    synthetic::MoveMouse(at);
    Pump();
  }
  void Release() {
    synthetic::ReleaseButton(MouseButton::Left);
    Pump();
  }
};

TEST_F(ScrollBars, TheScrollInfoIsKeptWithinItsRange) {
  HWND window = Make(WS_POPUP | WS_VSCROLL, {0, 0, 100, 100});
  const struct {
    int min, max;
    UINT page;
    int pos;
    UINT wantPage;
    // The page is limited to max - min + 1 and the position to max - page + 1, or to max when the
    // page is 0. So 95 with page 10 in 0 to 100 becomes 100 - 10 + 1 = 91, while page 200 shrinks
    // to 101 and leaves 0 as the one valid position.
    int wantPos;
  } cases[] = {
      {0, 100, 10, 95, 10, 91},  {0, 100, 0, 150, 0, 100}, {0, 100, 200, 50, 101, 0},
      {10, 20, 0, 5, 0, 10},     {0, 0, 0, 3, 0, 0},
  };
  for (const auto& c : cases) {
    SCROLLINFO info{sizeof(info), SIF_ALL, c.min, c.max, c.page, c.pos, 0};
    EXPECT_EQ(SetScrollInfo(window, SB_VERT, &info, FALSE), c.wantPos);
    SCROLLINFO read{sizeof(read), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &read));
    EXPECT_EQ(read.nPage, c.wantPage) << c.max << " " << c.page;
    EXPECT_EQ(read.nPos, c.wantPos) << c.max << " " << c.page;
  }
  // The last case left the range at 0 to 0, so 7 cannot be stored. The return value is the
  // position before the call, also 0.
  EXPECT_EQ(SetScrollPos(window, SB_VERT, 7, FALSE), 0);
  int low, high;
  GetScrollRange(window, SB_VERT, &low, &high);
  EXPECT_EQ(high, 0);
}

TEST_F(ScrollBars, AStandardBarHidesWhenNothingIsLeftToScroll) {
  HWND window = Make(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 100});
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 84);
  // The range 0 to 49 holds 50 units and the page shows 50, so there is nowhere to scroll. The bar
  // gives up its style bit and its 16 pixels, and the client width goes from 84 to 100.
  SCROLLINFO fits{sizeof(fits), SIF_RANGE | SIF_PAGE, 0, 49, 50, 0, 0};
  SetScrollInfo(window, SB_VERT, &fits, TRUE);
  EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL);
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 100);
  SCROLLINFO more{sizeof(more), SIF_RANGE | SIF_PAGE, 0, 199, 50, 0, 0};
  SetScrollInfo(window, SB_VERT, &more, TRUE);
  EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL);
  fits.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(window, SB_VERT, &fits, TRUE);
  EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL);  // kept, but disabled
  // The return value reports whether the arrows changed state, so asking for the state they are
  // already in gives FALSE.
  EXPECT_FALSE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH));  // already disabled
  EXPECT_TRUE(EnableScrollBar(window, SB_VERT, ESB_ENABLE_BOTH));
}

// Enabling arrows that are already enabled draws nothing: views enable their
// bars after every change of their content.
TEST_F(ScrollBars, ArrowsAlreadyInTheAskedStateAreNotDrawnAgain) {
  HWND window = Make(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 100});
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, 0, 199, 50, 0, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  // Red laid over the whole window, bar included, acts as a marker: it survives at the sampled
  // point until something draws there again.
  const auto paintBarRed = [&] {
    HDC dc = GetWindowDC(window);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT whole{0, 0, 100, 100};
    FillRect(dc, &whole, red);
    DeleteObject(red);
    ReleaseDC(window, dc);
  };
  const auto barPixel = [&] {
    HDC dc = GetWindowDC(window);
    // The bar covers x 84 to 99 and its arrows end at y 16 and begin at y 84, so this point lies
    // in the track between them.
    const COLORREF pixel = GetPixel(dc, 92, 50);
    ReleaseDC(window, dc);
    return pixel;
  };
  paintBarRed();
  EXPECT_FALSE(EnableScrollBar(window, SB_VERT, ESB_ENABLE_BOTH));
  EXPECT_EQ(barPixel(), RGB(255, 0, 0));
  EXPECT_TRUE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH));
  EXPECT_NE(barPixel(), RGB(255, 0, 0));
}

// A view that grows by batches of rows moves the range at each batch, the
// thumb only now and then: a bar whose thumb and arrows stay is not drawn
// again, one whose thumb moves or whose thumb appears is.
TEST_F(ScrollBars, ABarIsDrawnAgainOnlyWhenItsThumbOrArrowsChange) {
  HWND window = Make(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 100});
  const auto set = [&](UINT mask, int maximum, int position) {
    SCROLLINFO info{sizeof(info), mask, 0, maximum, 50, position, 0};
    SetScrollInfo(window, SB_VERT, &info, TRUE);
  };
  const auto barIsRed = [&] {
    HDC dc = GetWindowDC(window);
    const COLORREF pixel = GetPixel(dc, 92, 50);
    ReleaseDC(window, dc);
    return pixel == RGB(255, 0, 0);
  };
  const auto paintBarRed = [&] {
    HDC dc = GetWindowDC(window);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT whole{0, 0, 100, 100};
    FillRect(dc, &whole, red);
    DeleteObject(red);
    ReleaseDC(window, dc);
  };
  set(SIF_RANGE | SIF_PAGE, 99999, 0);
  // The rows run in order on one window, each starting from the state the previous one left. With
  // SIF_POS alone the maximum in the row is ignored. The fourth row also brings the position back
  // to 0, which is where the thumb returns in the fifth.
  const struct {
    const char* change;
    UINT mask;
    int maximum;
    int position;
    bool drawn;
  } kCases[] = {
      {"a longer range, the thumb as it was", SIF_RANGE | SIF_PAGE, 100099, 0, false},
      {"the same position again", SIF_POS, 100099, 0, false},
      {"the thumb moved to the middle", SIF_POS, 100099, 50000, true},
      {"a range the page covers: no thumb", SIF_RANGE | SIF_PAGE, 30, 0, true},
      {"a long range again: the thumb back", SIF_RANGE | SIF_PAGE, 100099, 0, true},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.change);
    paintBarRed();
    set(test.mask, test.maximum, test.position);
    EXPECT_EQ(!barIsRed(), test.drawn);
  }
}

TEST_F(ScrollBars, PressesOnTheArrowsTheTrackAndTheThumbScroll) {
  HWND window = Make(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 200, 200});
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, 100, 20, 0, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  int trackedDuringDrag = -1;
  // The handler stores a position only when the thumb is dropped. Line and page codes leave it at
  // 0, so the thumb is still at the top of the track when the drag begins.
  Handle(window, [&](HWND hwnd, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_VSCROLL) return std::nullopt;
    if (LOWORD(w) == SB_THUMBTRACK) {
      SCROLLINFO track{sizeof(track), SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(hwnd, SB_VERT, &track);
      trackedDuringDrag = track.nTrackPos;
    }
    if (LOWORD(w) == SB_THUMBPOSITION) SetScrollPos(hwnd, SB_VERT, HIWORD(w), TRUE);
    return 0;
  });
  Pump();
  ClearLog();
  synthetic::Click({192, 192});  // the down arrow
  Pump();
  EXPECT_EQ(Scrolls(window, WM_VSCROLL), (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  for (const LoggedMessage& m : Logged()) {
    if (m.message == WM_VSCROLL) {
      EXPECT_EQ(m.lParam, 0);  // a standard bar names no control
    }
  }
  ClearLog();
  synthetic::Click({192, 150});  // the track below the thumb
  synthetic::Click({192, 8});    // the up arrow
  Pump();
  EXPECT_EQ(Scrolls(window, WM_VSCROLL), (std::vector<std::pair<int, int>>{
                                             {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
  ClearLog();
  // The thumb fills 33 of the track's 168 pixels from y 16; dragged 84 of the
  // 135 pixels it can travel, it stands at 84 * 81 / 135 = 50.
  Press({192, 30});
  // The press was at y 30, so this is 42 pixels of travel: 42 * 81 / 135 = 25.2, reported as 25.
  // The 81 is the highest position, 100 - 20 + 1.
  MoveTo({192, 72});
  MoveTo({192, 114});
  Release();
  EXPECT_EQ(Scrolls(window, WM_VSCROLL), (std::vector<std::pair<int, int>>{
                                             {SB_THUMBTRACK, 25}, {SB_THUMBTRACK, 50}, {SB_THUMBPOSITION, 50}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(trackedDuringDrag, 50);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 50);
  // The mouse capture must be gone once the button is up, or later input would still go to this
  // window.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBars, TheControlTellsItsParent) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 100});
  HWND bar = CreateWindowExA(0, WC_SCROLLBARA, "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 10, 200, 16, frame,
                             reinterpret_cast<HMENU>(5), nullptr, nullptr);
  SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
  // SBM_SETPOS returns the previous position, hence 0 here and 4 from the query that follows.
  EXPECT_EQ(SendMessageA(bar, SBM_SETPOS, 4, TRUE), 0);
  EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 4);
  Pump();
  ClearLog();
  // The control is 200 pixels wide, so x 195 falls in the last 16, where the right arrow is.
  synthetic::Click(synthetic::ScreenPoint(bar, 195, 8));  // the right arrow
  Pump();
  EXPECT_EQ(Scrolls(frame, WM_HSCROLL), (std::vector<std::pair<int, int>>{{SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}}));
  for (const LoggedMessage& m : Logged()) {
    if (m.message == WM_HSCROLL) {
      // Unlike a standard bar, a control passes its own handle in lParam, which lets a parent with
      // several bars tell them apart.
      EXPECT_EQ(reinterpret_cast<HWND>(m.lParam), bar);
    }
  }
}

TEST_F(ScrollBars, ScrollingRedrawsOnlyWhatComesIntoView) {
  // A document 400 pixels high with a red band at rows 50 to 60, shown in a
  // window that scrolls by 10 pixels a line.
  HWND window = Make(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 100});
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, 399, 100, 0, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  std::vector<RECT> repainted;
  Handle(window, [&](HWND hwnd, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_VSCROLL && LOWORD(w) == SB_LINEDOWN) {
      int old = GetScrollPos(hwnd, SB_VERT);
      // SetScrollPos returns the old position, so the difference is the distance really travelled
      // after limiting. The first click gives 10 - 0 = 10; at the highest position, 300, it would
      // give 0 and the content would stay put.
      int now = SetScrollPos(hwnd, SB_VERT, old + 10, TRUE), moved = GetScrollPos(hwnd, SB_VERT) - now;
      ScrollWindowEx(hwnd, 0, -moved, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
      return 0;
    }
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // The paint rectangle has to be noted for each paint, since it shows how much the scroll
    // invalidated.
    repainted.push_back(ps.rcPaint);
    int top = 50 - GetScrollPos(hwnd, SB_VERT);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT band{0, top, 84, top + 10};
    FillRect(hdc, &band, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return 0;
  });
  // The first paint covers the window's initial content; it is handled and forgotten here so that
  // the count below belongs to the click alone.
  Pump();
  repainted.clear();
  synthetic::Click({92, 92});
  Pump();
  ASSERT_EQ(repainted.size(), 1u);
  EXPECT_EQ(repainted[0].top, 90);  // only the strip that came into view
  EXPECT_EQ(repainted[0].bottom, 100);
  // At position 10 the band sits at rows 40 to 50. Painting was limited to rows 90 to 100, so the
  // red here came from moved pixels, and row 55, red before the click, now shows what was at row
  // 65.
  EXPECT_EQ(PixelOfWindow(window, 40, 45), RGB(255, 0, 0));
  EXPECT_EQ(PixelOfWindow(window, 40, 55), RGB(255, 255, 255));
}

}  // namespace
}  // namespace korvane::user::test
