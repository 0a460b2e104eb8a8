/*
 * Exercises painting on live windows: what is marked for repainting, in which order the paint
 * messages come, and which pixels survive scrolling, resizing, hiding and locking. A test usually
 * makes a window and pumps its first paint away, so that later updates come from the test's own
 * steps. It then invalidates or draws directly, and reads back either the update region or single
 * pixels. Coordinates are small and chosen so that an edge off by one changes the result.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/image_files.h"
#include "platform/user/tests/user_test_support.h"
#include "platform/user/window_surface.h"
#include "platform/gdi/tests/test_colors.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

class Painting : public UserTest {
 protected:
  // Gives the bounding box of what waits to be painted, in client coordinates. Passing FALSE keeps
  // the query from erasing the background, and the box is empty when nothing waits.
  RECT UpdateBox(HWND window) {
    RECT box{};
    GetUpdateRect(window, &box, FALSE);
    return box;
  }
  // Draws straight on the window outside WM_PAINT, so the update region stays as it was. The right
  // and bottom edges are not filled, and what lies past the client area is cut off.
  void FillClient(HWND window, int left, int top, int right, int bottom, COLORREF color) {
    HDC hdc = GetDC(window);
    HBRUSH brush = CreateSolidBrush(color);
    RECT r{left, top, right, bottom};
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(window, hdc);
  }
};

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

using korvane::test::kRed;
using korvane::test::kWhite;
using korvane::test::kBlue;

TEST_F(Painting, InvalidationBuildsTheUpdateRegionAndValidationTakesFromIt) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
  RECT a{10, 10, 30, 30}, b{50, 50, 60, 60}, outside{90, 90, 200, 200};
  InvalidateRect(window, &a, FALSE);
  InvalidateRect(window, &b, FALSE);
  // GetUpdateRgn fills an existing region, so one has to be made first, even if empty.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // Two rectangles apart from each other make a complex region, while its box spans both, from 10,
  // 10 to 60, 60.
  EXPECT_EQ(GetUpdateRgn(window, region, FALSE), COMPLEXREGION);
  EXPECT_TRUE(Same(UpdateBox(window), {10, 10, 60, 60}));
  ValidateRect(window, &a);
  EXPECT_TRUE(Same(UpdateBox(window), b));
  ValidateRect(window, nullptr);
  InvalidateRect(window, &outside, FALSE);
  EXPECT_TRUE(Same(UpdateBox(window), {90, 90, 100, 100}));  // cut to the client area
  ShowWindow(window, SW_HIDE);
  InvalidateRect(window, nullptr, FALSE);
  EXPECT_EQ(GetUpdateRgn(window, region, FALSE), NULLREGION);  // hidden windows are not painted
  DeleteObject(region);
}

TEST_F(Painting, BeginPaintErasesFirstAndClipsToTheUpdateRegion) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  PAINTSTRUCT seen{};
  RECT clip{};
  // The handler stores what it saw in locals of the test, because the paint structure and the
  // clipping are gone once EndPaint has run.
  Handle(window, [&](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    seen = ps;
    GetClipBox(hdc, &clip);
    HBRUSH red = CreateSolidBrush(kRed);
    // Deliberately fills the whole client area: the pixel at 5, 5 must stay white because the
    // clipping stops the fill outside 10 to 20.
    RECT all{0, 0, 100, 100};
    FillRect(hdc, &all, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return 0;
  });
  RECT area{10, 10, 20, 20};
  InvalidateRect(window, &area, TRUE);
  ClearLog();
  Pump();
  // The erase message is sent from within BeginPaint and is therefore logged after the WM_PAINT
  // that led to it.
  EXPECT_EQ(MessagesOf(window, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_TRUE(Same(seen.rcPaint, area));
  EXPECT_FALSE(seen.fErase);  // the default handling erased it
  EXPECT_TRUE(Same(clip, area));
  // BeginPaint has validated the region. A handler that left it invalid would be sent WM_PAINT
  // again and again.
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
  EXPECT_EQ(PixelOfWindow(window, 15, 15), kRed);
  EXPECT_EQ(PixelOfWindow(window, 5, 5), kWhite);
}

TEST_F(Painting, ChildrenShareTheInvalidationUnlessTheParentClipsThem) {
  for (DWORD clipChildren : {0u, static_cast<unsigned>(WS_CLIPCHILDREN)}) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE | clipChildren, {0, 0, 100, 100});
    HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 40, 40}, parent);
    // Children clear of the area, one of them touching its edge, stay valid.
    HWND beside = Make(WS_CHILD | WS_VISIBLE, {20, 0, 30, 10}, parent);
    HWND far = Make(WS_CHILD | WS_VISIBLE, {60, 60, 90, 90}, parent);
    Pump();
    // Covers 0 to 20, which overlaps the child at 10 to 40 by ten pixels each way: 0 to 10 in the
    // child's own coordinates. The window at 20 only touches the edge, since right and bottom
    // edges are exclusive.
    RECT area{0, 0, 20, 20};
    InvalidateRect(parent, &area, FALSE);
    EXPECT_EQ(GetUpdateRect(child, nullptr, FALSE), clipChildren ? FALSE : TRUE) << clipChildren;
    EXPECT_FALSE(GetUpdateRect(beside, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(far, nullptr, FALSE));
    if (!clipChildren) {
      EXPECT_TRUE(Same(UpdateBox(child), {0, 0, 10, 10}));
    }
    ClearLog();
    Pump();
    if (!clipChildren) {
      std::vector<HWND> painted;
      for (const LoggedMessage& m : Logged()) {
        if (m.message == WM_PAINT) painted.push_back(m.hwnd);
      }
      EXPECT_EQ(painted, (std::vector<HWND>{parent, child}));  // parents paint before their children
    }
    // Takes the children with it, so the second round starts with fresh windows.
    DestroyWindow(parent);
  }
}

TEST_F(Painting, UpdateWindowPaintsAtOnceAndSetRedrawHoldsPainting) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  InvalidateRect(window, nullptr, TRUE);
  ClearLog();
  UpdateWindow(window);
  EXPECT_EQ(MessagesOf(window, {WM_PAINT}), std::vector<UINT>{WM_PAINT});
  // UpdateWindow has sent WM_PAINT directly and emptied the update region, so no message is left
  // to pump.
  EXPECT_EQ(Pump(), 0);

  // Switching redraw off makes the window count as hidden, and an invalidation made meanwhile is
  // dropped, not saved up. Switching it on again repaints nothing by itself, so a caller must
  // invalidate afterwards.
  SendMessageA(window, WM_SETREDRAW, FALSE, 0);
  EXPECT_FALSE(IsWindowVisible(window));
  InvalidateRect(window, nullptr, TRUE);
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
  SendMessageA(window, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Pump(), 0);
}

TEST_F(Painting, ScrollingMovesThePixelsAndInvalidatesWhatIsUncovered) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 50, 10, 60}, window);
  Pump();
  FillClient(window, 10, 10, 20, 20, kRed);
  // Placed so that a move of 30 to the right takes it from 60-70 to 90-100, just up to the
  // window's edge.
  RECT pending{60, 60, 70, 70};
  InvalidateRect(window, &pending, FALSE);
  ValidateRect(child, nullptr);
  HRGN uncovered = CreateRectRgn(0, 0, 0, 0);
  RECT uncoveredBox{};
  // No scroll or clip rectangle is given, so the whole client area moves. The uncovered region
  // reports the strip of 30 pixels at the left, without the pending part, which shows up only in
  // the window's update region.
  EXPECT_EQ(ScrollWindowEx(window, 30, 0, nullptr, nullptr, uncovered, &uncoveredBox,
                           SW_INVALIDATE | SW_SCROLLCHILDREN),
            SIMPLEREGION);
  EXPECT_TRUE(Same(uncoveredBox, {0, 0, 30, 100}));
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(window, update, FALSE);
  HRGN expected = CreateRectRgn(0, 0, 30, 100);
  HRGN moved = CreateRectRgn(90, 60, 100, 70);  // the pending part moved with the pixels
  CombineRgn(expected, expected, moved, RGN_OR);
  EXPECT_TRUE(EqualRgn(update, expected));
  RECT childRect;
  GetWindowRect(child, &childRect);
  // The child moved along because of SW_SCROLLCHILDREN. The window has no border and stands at 0,
  // 0, so screen and client coordinates agree here.
  EXPECT_EQ(childRect.left, 30);
  ValidateRect(window, nullptr);
  // The red square went from 10-20 to 40-50 across, and its old surroundings are white.
  EXPECT_EQ(PixelOfWindow(window, 45, 15), kRed);
  EXPECT_EQ(PixelOfWindow(window, 25, 15), kWhite);
  for (HRGN r : {uncovered, update, expected, moved}) DeleteObject(r);
}

// A grown window keeps its pixels at the top-left corner; the new strips at
// the right, at the bottom and in the corner are white until painted. Its
// new surfaces (and the pictures composed of it) are written once, never
// cleared first.
TEST_F(Painting, AGrownWindowKeepsItsPixelsAndTheNewPartIsWhite) {
  // The counters run on across windows and tests, so differences are compared, not totals.
  const unsigned long made = korvane::user::WindowSurfacesMade();
  const unsigned long cleared = korvane::user::WindowSurfacesCleared();
  HWND window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 80});
  Pump();
  FillClient(window, 0, 0, 100, 80, kRed);
  // SWP_NOREDRAW keeps the resize from asking for a repaint, so the pixels read below are what the
  // resize itself left.
  const UINT quiet = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
  SetWindowPos(window, nullptr, 0, 0, 120, 90, quiet);  // sized twice before its pixels are wanted
  SetWindowPos(window, nullptr, 0, 0, 150, 130, quiet);
  EXPECT_EQ(PixelOfWindow(window, 0, 0), kRed);
  EXPECT_EQ(PixelOfWindow(window, 99, 79), kRed);
  EXPECT_EQ(PixelOfWindow(window, 100, 40), kWhite);   // right
  EXPECT_EQ(PixelOfWindow(window, 50, 80), kWhite);    // below
  EXPECT_EQ(PixelOfWindow(window, 149, 129), kWhite);  // the corner
  SetWindowPos(window, nullptr, 0, 0, 60, 200, quiet);  // narrower and taller
  EXPECT_EQ(PixelOfWindow(window, 59, 79), kRed);
  EXPECT_EQ(PixelOfWindow(window, 30, 150), kWhite);
  // Counted from before the window was made: pixels are wanted at 100 by 80, at 150 by 130 and at
  // 60 by 200, which makes at least three surfaces. The lower bound leaves room for others.
  EXPECT_GE(korvane::user::WindowSurfacesMade(), made + 3);
  EXPECT_EQ(korvane::user::WindowSurfacesCleared(), cleared);
}

// A window shrunk and grown back keeps its surface: what it kept shows,
// and what it gains back is white, not the pixels it showed before the
// shrink; while small, its contexts draw nowhere beyond its size.
TEST_F(Painting, AShrunkWindowGrownBackKeepsItsSurfaceAndTheRegainedPartIsWhite) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 120, 100});
  Pump();
  FillClient(window, 0, 0, 120, 100, kRed);
  const UINT quiet = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
  // Taken after the first drawing, so that the window's first surface is not in the differences
  // below.
  const unsigned long made = korvane::user::WindowSurfacesMade();
  SetWindowPos(window, nullptr, 0, 0, 70, 50, quiet);
  EXPECT_EQ(PixelOfWindow(window, 69, 49), kRed);
  // Were this not cut to 70 by 50, blue would appear at 70, 20 once the window grows again.
  FillClient(window, 0, 0, 500, 500, kBlue);  // cut to the window's size
  // Still within the 120 by 100 of the first surface, so no new one is made.
  SetWindowPos(window, nullptr, 0, 0, 100, 90, quiet);
  EXPECT_EQ(PixelOfWindow(window, 0, 0), kBlue);
  EXPECT_EQ(PixelOfWindow(window, 69, 49), kBlue);
  EXPECT_EQ(PixelOfWindow(window, 70, 20), kWhite);   // right
  EXPECT_EQ(PixelOfWindow(window, 30, 50), kWhite);   // below
  EXPECT_EQ(PixelOfWindow(window, 99, 89), kWhite);   // the corner
  EXPECT_EQ(korvane::user::WindowSurfacesMade(), made);
  // Past the surface's size, or far smaller than it, the window gets a
  // new one, keeping what it shows.
  SetWindowPos(window, nullptr, 0, 0, 130, 90, quiet);
  EXPECT_EQ(PixelOfWindow(window, 69, 49), kBlue);
  EXPECT_EQ(PixelOfWindow(window, 120, 10), kWhite);
  EXPECT_EQ(korvane::user::WindowSurfacesMade(), made + 1);
  // Shrinking to 70 by 50 kept the surface above, while 20 by 20 gives it up. The test does not
  // pin down where between them the limit lies.
  SetWindowPos(window, nullptr, 0, 0, 20, 20, quiet);
  EXPECT_EQ(PixelOfWindow(window, 19, 19), kBlue);
  EXPECT_EQ(korvane::user::WindowSurfacesMade(), made + 2);
}

TEST_F(Painting, APictureComposesTheChildrenEachClippedToItsParent) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, {0, 0, 100, 100});
  // Reaches well past the frame's client area, so its lower right part has to be cut away.
  HWND child = Make(WS_CHILD | WS_VISIBLE, {60, 60, 160, 160}, frame);
  Pump();
  FillClient(child, 0, 0, 100, 100, kRed);
  EXPECT_EQ(PixelOfWindow(frame, 70, 70), kRed);
  // Positions count from the window's outer corner, so 99, 99 is on the one-pixel border.
  EXPECT_EQ(PixelOfWindow(frame, 99, 99), RGB(0, 0, 0));  // the frame's border, not the child
  EXPECT_EQ(PixelOfWindow(frame, 30, 30), kWhite);
  ShowWindow(child, SW_HIDE);
  EXPECT_EQ(PixelOfWindow(frame, 70, 70), kWhite);  // the parent's own pixels stayed under the child
  ASSERT_TRUE(korvane::SaveWindowAsPng(frame, PicturePath("composed.png").c_str()));
}

TEST_F(Painting, ATransparentChildDrawsOnItsParentsPixels) {
  HWND host = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND tool = Make(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, host, WS_EX_TRANSPARENT);
  Pump();
  FillClient(host, 0, 0, 100, 100, kBlue);
  RECT band{20, 20, 40, 40};
  // Inverting blue gives yellow, and inverting that gives blue again. The second round shows that
  // the child works on the pixels left by the first and not on a copy of its own.
  for (int time = 0; time < 2; ++time) {
    HDC hdc = GetDC(tool);
    InvertRect(hdc, &band);
    ReleaseDC(tool, hdc);
    // Drops any pending repaint of the host, which could paint over the inverted band.
    ValidateRect(host, nullptr);
    EXPECT_EQ(PixelOfWindow(host, 30, 30), time == 0 ? RGB(255, 255, 0) : kBlue);
  }
}

TEST_F(Painting, TheFrameIsPaintedWhenTheWindowShows) {
  // Made without WS_VISIBLE, so its first painting falls to ShowWindow, after the log has been
  // cleared.
  HWND frame = Make(WS_OVERLAPPEDWINDOW, {0, 0, 200, 150}, nullptr, 0, "Frame");
  ClearLog();
  ShowWindow(frame, SW_SHOW);
  // There is no Pump in between: both messages are sent while ShowWindow runs, the frame before
  // the background.
  EXPECT_EQ(MessagesOf(frame, {WM_NCPAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_NCPAINT, WM_ERASEBKGND}));
  EXPECT_EQ(PixelOfWindow(frame, 100, 6), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(PixelOfWindow(frame, 100, 100), GetSysColor(COLOR_WINDOW));
}

// The screen over a frame shows the top-level windows above it, cut to the
// frame; a window below it or a child window is not pictured that way.
TEST_F(Painting, TheScreenOverAWindowShowsTheWindowsAboveIt) {
  HWND below = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  // Overlaps the frame from 80 to 100 across and 40 to 70 down and sticks out to 140, so the
  // picture must both show it and cut it.
  HWND above = Make(WS_POPUP | WS_VISIBLE, {80, 40, 140, 70});
  SetWindowPos(below, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  FillClient(below, 0, 0, 100, 100, kRed);
  FillClient(frame, 0, 0, 100, 100, kWhite);
  FillClient(above, 0, 0, 60, 30, kBlue);
  const std::string path = PicturePath("screen_over.png");
  ASSERT_TRUE(korvane::SaveScreenOverWindowAsPng(frame, path.c_str()));
  std::string error;
  HBITMAP picture = korvane::LoadImageFile(path.c_str(), &error);
  ASSERT_NE(picture, nullptr) << error;
  BITMAP info{};
  GetObjectA(picture, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 100) << "cut to the frame";
  // GetPixel needs a device context, so the loaded picture is selected into a memory one, and
  // taken out again before both are deleted.
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, picture);
  EXPECT_EQ(GetPixel(hdc, 90, 50), kBlue) << "the window above";
  EXPECT_EQ(GetPixel(hdc, 50, 50), kWhite) << "the frame, not the window below";
  SelectObject(hdc, old);
  DeleteDC(hdc);
  DeleteObject(picture);
  HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, frame);
  EXPECT_FALSE(korvane::SaveScreenOverWindowAsPng(child, path.c_str()));
}

TEST_F(Painting, LockWindowUpdateHoldsDrawingBackUntilReleased) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {50, 50, 90, 90}, window);
  HWND other = Make(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  Pump();
  ASSERT_TRUE(LockWindowUpdate(window));
  EXPECT_FALSE(LockWindowUpdate(other));  // one window at a time
  FillClient(window, 0, 0, 40, 40, kRed);
  FillClient(child, 0, 0, 40, 40, kRed);
  // DCX_LOCKWINDOWUPDATE lets this context draw in spite of the lock, as needed for tracking
  // frames during a drag. The black mark therefore shows while the red fills do not.
  HDC tracker = GetDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  RECT mark{0, 45, 10, 50};
  FillRect(tracker, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(window, tracker);
  ValidateRect(window, nullptr);
  EXPECT_EQ(PixelOfWindow(window, 20, 20), kWhite);
  EXPECT_EQ(PixelOfWindow(window, 70, 70), kWhite);
  EXPECT_EQ(PixelOfWindow(window, 5, 47), RGB(0, 0, 0));
  // Passing null releases the lock. Drawing attempted under it was not kept, so the window and its
  // child are invalidated to be painted anew.
  ASSERT_TRUE(LockWindowUpdate(nullptr));
  EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));  // drawn again once released
  EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE));
  // With DCX_INTERSECTRGN the system takes over the region, so the test must not delete it.
  HRGN half = CreateRectRgn(0, 0, 50, 100);
  HDC clipped = GetDCEx(window, half, DCX_INTERSECTRGN);
  RECT box;
  GetClipBox(clipped, &box);
  EXPECT_TRUE(Same(box, {0, 0, 50, 100}));
  ReleaseDC(window, clipped);
}

}  // namespace
}  // namespace korvane::user::test
