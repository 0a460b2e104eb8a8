// The status bar and the progress bar.
#include <string>

#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace {

class CommonControlsTest : public UserTest {};

TEST_F(CommonControlsTest, TheStatusBarSitsAtTheBottomInParts) {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&init));
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 350}, nullptr, 0, "Frame");
  HWND bar = CreateWindowExA(0, STATUSCLASSNAME, "Ready", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, frame,
                             reinterpret_cast<HMENU>(59393), nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  RECT client, placed;
  GetClientRect(frame, &client);
  GetWindowRect(bar, &placed);
  POINT corner{placed.left, placed.top};
  ScreenToClient(frame, &corner);
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y + (placed.bottom - placed.top), client.bottom);
  EXPECT_EQ(placed.right - placed.left, client.right);

  int rights[] = {120, 220, -1};
  ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights)));
  EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 0, 0), 3);
  SendMessageA(bar, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("Line 4"));
  SendMessageA(bar, SB_SETTEXT, 2 | SBT_POPOUT, reinterpret_cast<LPARAM>("\tNUM"));
  char text[32];
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), MAKELRESULT(6, 0));
  EXPECT_STREQ(text, "Line 4");
  EXPECT_EQ(HIWORD(SendMessageA(bar, SB_GETTEXTLENGTH, 2, 0)), SBT_POPOUT);
  GetWindowTextA(bar, text, sizeof text);
  EXPECT_STREQ(text, "Ready");
  RECT part;
  ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part)));
  EXPECT_EQ(part.right, 220);
  EXPECT_GT(part.left, 120);
  ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&part)));
  EXPECT_EQ(part.right, client.right);
  EXPECT_FALSE(SendMessageA(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&part)));

  // The parent passes its WM_SIZE on and the bar follows its width and bottom.
  SetWindowPos(frame, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
  SendMessageA(bar, WM_SIZE, 0, 0);
  GetClientRect(frame, &client);
  GetWindowRect(bar, &placed);
  EXPECT_EQ(placed.right - placed.left, client.right);
  // The grip sizes the frame.
  POINT grip{placed.right - 3, placed.bottom - 3};
  EXPECT_EQ(SendMessageA(bar, WM_NCHITTEST, 0, MAKELPARAM(grip.x, grip.y)), HTBOTTOMRIGHT);

  SendMessageA(bar, SB_SIMPLE, TRUE, 0);
  SendMessageA(bar, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>("Opens a document"));
  EXPECT_TRUE(SendMessageA(bar, SB_ISSIMPLE, 0, 0));
  SendMessageA(bar, SB_SIMPLE, FALSE, 0);
  Pump();
  SaveWindowAsPng(frame, PicturePath("status_bar.png").c_str());
}

TEST_F(CommonControlsTest, ProgressBarsStepWithinTheirRange) {
  HWND parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 350});
  HWND progress = CreateWindowExA(0, PROGRESS_CLASS, "", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 10, 10, 202, 20, parent,
                                  nullptr, nullptr, nullptr);
  ASSERT_NE(progress, nullptr);
  SendMessageA(progress, PBM_SETRANGE32, 0, 200);
  SendMessageA(progress, PBM_SETSTEP, 50, 0);
  const struct {
    UINT message;
    WPARAM wParam;
    LRESULT answer;
    int position;
  } steps[] = {
      {PBM_SETPOS, 100, 0, 100},   {PBM_STEPIT, 0, 100, 150},  {PBM_DELTAPOS, 30, 150, 180},
      {PBM_STEPIT, 0, 180, 30},    {PBM_SETPOS, 500, 30, 200}, {PBM_SETPOS, static_cast<WPARAM>(-5), 200, 0},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(SendMessageA(progress, step.message, step.wParam, 0), step.answer) << step.message;
    EXPECT_EQ(SendMessageA(progress, PBM_GETPOS, 0, 0), step.position) << step.message;
  }
  PBRANGE range{};
  EXPECT_EQ(SendMessageA(progress, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
  EXPECT_EQ(range.iHigh, 200);
  SendMessageA(progress, PBM_SETPOS, 100, 0);
  SendMessageA(progress, PBM_SETBARCOLOR, 0, RGB(0, 128, 0));
  UpdateWindow(progress);
  // Half of the bar inside its edges is filled.
  EXPECT_EQ(PixelOfWindow(progress, 50, 10), RGB(0, 128, 0));
  EXPECT_NE(PixelOfWindow(progress, 150, 10), RGB(0, 128, 0));
}

}  // namespace
}  // namespace korvane::user::test
