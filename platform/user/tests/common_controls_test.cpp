// The status bar and the progress bar.
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

class CommonControlsTest : public UserTest {};

TEST_F(CommonControlsTest, TheStatusBarSitsAtTheBottomInParts) {
  // The first field tells the function which form of the structure it is given. ICC_BAR_CLASSES
  // covers the status, progress and tool bars.
  INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&init));
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 350}, nullptr, 0, "Frame");
  // Position and size are left at 0 because the bar places itself in its parent. For a child
  // window the menu argument carries its identifier.
  HWND bar = CreateWindowExA(0, STATUSCLASSNAME, "Ready", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, frame,
                             reinterpret_cast<HMENU>(59393), nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  RECT client, placed;
  GetClientRect(frame, &client);
  GetWindowRect(bar, &placed);
  POINT corner{placed.left, placed.top};
  // Window rectangles are in screen coordinates, so the corner is converted before it is compared
  // with the frame's client area.
  ScreenToClient(frame, &corner);
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y + (placed.bottom - placed.top), client.bottom);
  EXPECT_EQ(placed.right - placed.left, client.right);

  // These are the right edges of the parts, not their widths; -1 takes the last part to the end of
  // the bar.
  int rights[] = {120, 220, -1};
  ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights)));
  EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 0, 0), 3);
  SendMessageA(bar, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("Line 4"));
  // The style is combined with the part's index in wParam. The leading tab centres the text within
  // its part.
  SendMessageA(bar, SB_SETTEXT, 2 | SBT_POPOUT, reinterpret_cast<LPARAM>("\tNUM"));
  char text[32];
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), MAKELRESULT(6, 0));
  EXPECT_STREQ(text, "Line 4");
  EXPECT_EQ(HIWORD(SendMessageA(bar, SB_GETTEXTLENGTH, 2, 0)), SBT_POPOUT);
  GetWindowTextA(bar, text, sizeof text);
  // The window's text is still that of the first part, untouched by the texts set for parts 1 and
  // 2.
  EXPECT_STREQ(text, "Ready");
  RECT part;
  ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part)));
  EXPECT_EQ(part.right, 220);
  // Strictly greater than the 120 where part 0 ends, as there is a gap between the parts.
  EXPECT_GT(part.left, 120);
  ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&part)));
  EXPECT_EQ(part.right, client.right);
  // With three parts the last index is 2, so 3 is refused.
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
  // In simple mode the bar shows one text of its own, addressed by SB_SIMPLEID. The mode is
  // switched off again below, so the picture shows the parts.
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
  // The rows act on the same bar in turn, so each answer is the position left by the row before,
  // and reordering them breaks the test. A step past the end wraps: 180 + 50 = 230 in a range of
  // 200 becomes 30. Positions set outside the range are held at its ends: 500 becomes 200 and -5
  // becomes 0.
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
  // TRUE asks for the lower limit as the answer; the structure is filled with both limits.
  EXPECT_EQ(SendMessageA(progress, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
  EXPECT_EQ(range.iHigh, 200);
  // 100 of 200 is half, so the pixel at x = 50 must have the bar's colour and the one at x = 150
  // must not.
  SendMessageA(progress, PBM_SETPOS, 100, 0);
  SendMessageA(progress, PBM_SETBARCOLOR, 0, RGB(0, 128, 0));
  UpdateWindow(progress);
  // Half of the bar inside its edges is filled.
  EXPECT_EQ(PixelOfWindow(progress, 50, 10), RGB(0, 128, 0));
  EXPECT_NE(PixelOfWindow(progress, 150, 10), RGB(0, 128, 0));
}

}  // namespace
}  // namespace korvane::user::test

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

class ToolBarTest : public UserTest {
 protected:
  // Builds the bar the test works on: the structure size first, then the images, then the buttons
  // that refer to them by index, and last the sizing to fit them.
  HWND Bar(HWND frame) {
    HWND bar = CreateWindowExA(0, TOOLBARCLASSNAME, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, 0, 0, 0, 0, frame,
                               reinterpret_cast<HMENU>(59392), nullptr, nullptr);
    // The bar has to know the size of TBBUTTON before any button is added, as it uses it to step
    // through the caller's array.
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Four 16 by 15 images side by side, each a colour on the grey that shows through.
    HBITMAP strip = CreateBitmap(64, 15, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 150, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
    for (int i = 0; i < 4; ++i) {
      RECT all{i * 16, 0, i * 16 + 16, 15}, inner{i * 16 + 3, 3, i * 16 + 13, 12};
      HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192)), colour = CreateSolidBrush(colours[i]);
      FillRect(dc, &all, grey);
      FillRect(dc, &inner, colour);
      DeleteObject(grey);
      DeleteObject(colour);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    // With a null module the second field is a bitmap handle instead of a resource number.
    TBADDBITMAP images{nullptr, reinterpret_cast<UINT_PTR>(strip)};
    // The answer is the index of the first image added, 0 for a bar that had none.
    EXPECT_EQ(SendMessageA(bar, TB_ADDBITMAP, 4, reinterpret_cast<LPARAM>(&images)), 0);
    // The strip is gone from here on, yet the test reads an image's colour from the bar at its
    // end, so the bar must have its own copy.
    DeleteObject(strip);
    // The fields begin with image, command, state and style. Separators take an index too, which
    // puts command 102 at index 2 and 104 at index 5. The two check group buttons are neighbours,
    // so checking one releases the other.
    TBBUTTON buttons[] = {
        {0, 101, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
        {1, 102, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, {}, 0, 0},
        {2, 103, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECKGROUP, {}, 0, 0},
        {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
        {3, 104, TBSTATE_ENABLED, TBSTYLE_DROPDOWN, {}, 0, 0},
        {0, 105, 0, TBSTYLE_BUTTON, {}, 0, 0},
    };
    // With this style the arrow is a part of its own beside the button; without it, a click
    // anywhere on the button would drop down.
    SendMessageA(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    EXPECT_TRUE(SendMessageA(bar, TB_ADDBUTTONS, 7, reinterpret_cast<LPARAM>(buttons)));
    SendMessageA(bar, TB_AUTOSIZE, 0, 0);
    return bar;
  }

  // Returns the middle of a button, shifted sideways by dx, in the screen coordinates that
  // synthetic clicks take.
  POINT Centre(HWND bar, int index, int dx = 0) {
    RECT r;
    SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return synthetic::ScreenPoint(bar, (r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2);
  }

  // The low word of wParam is the command's identifier. Only commands sent to the given window
  // count, in the order they arrived.
  std::vector<WPARAM> Commands(HWND window) {
    std::vector<WPARAM> out;
    for (const LoggedMessage& m : Logged())
      if (m.hwnd == window && m.message == WM_COMMAND) out.push_back(LOWORD(m.wParam));
    return out;
  }
};

TEST_F(ToolBarTest, ButtonsClickCheckAndDropDown) {
  int dropped = 0;
  HandleNext([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_NOTIFY) return std::nullopt;
    // Every notification starts with the same header, so its code can be read first; iItem is read
    // only once the code says that it is a drop-down.
    auto* notice = reinterpret_cast<NMTOOLBAR*>(lParam);
    if (notice->hdr.code == TBN_DROPDOWN) dropped = notice->iItem;
    return TBDDRET_DEFAULT;
  });
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 250}, nullptr, 0, "Frame");
  HWND bar = Bar(frame);
  Pump();
  RECT placed;
  GetWindowRect(bar, &placed);
  RECT client;
  GetClientRect(frame, &client);
  EXPECT_EQ(placed.right - placed.left, client.right);
  EXPECT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 7);
  EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 104, 0), 5);

  ClearLog();
  synthetic::Click(Centre(bar, 0));
  synthetic::Click(Centre(bar, 2));  // checks 102, unchecks 103
  synthetic::Click(Centre(bar, 6));  // disabled: nothing
  Pump();
  // The disabled button with command 105 was clicked too and must add nothing.
  EXPECT_EQ(Commands(frame), (std::vector<WPARAM>{101, 102}));
  EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONCHECKED, 102, 0));
  EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONCHECKED, 103, 0));

  // The arrow of a drop-down button tells the owner instead of commanding.
  RECT drop;
  SendMessageA(bar, TB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&drop));
  ClearLog();
  // Four pixels from the right edge is on the arrow; the later click, four pixels from the left
  // edge, is on the button itself.
  synthetic::Click(synthetic::ScreenPoint(bar, drop.right - 4, (drop.top + drop.bottom) / 2));
  Pump();
  EXPECT_EQ(dropped, 104);
  EXPECT_TRUE(Commands(frame).empty());
  synthetic::Click(synthetic::ScreenPoint(bar, drop.left + 4, (drop.top + drop.bottom) / 2));
  Pump();
  EXPECT_EQ(Commands(frame), (std::vector<WPARAM>{104}));

  // Hidden buttons take no room; a separator can be widened to hold a control.
  RECT before;
  SendMessageA(bar, TB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&before));
  ASSERT_TRUE(SendMessageA(bar, TB_HIDEBUTTON, 102, TRUE));
  EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONHIDDEN, 102, 0));
  RECT after;
  SendMessageA(bar, TB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&after));
  // Everything after the hidden button moves left by that button's width, 24 pixels.
  EXPECT_EQ(before.left - after.left, 24);
  // The button is addressed by index because both separators have the command 0 and could not be
  // told apart by it.
  TBBUTTONINFOA info{sizeof info, TBIF_SIZE | TBIF_BYINDEX, 0, 0, 0, 0, 120, 0, nullptr, 0};
  ASSERT_TRUE(SendMessageA(bar, TB_SETBUTTONINFO, 4, reinterpret_cast<LPARAM>(&info)));
  RECT separator;
  SendMessageA(bar, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&separator));
  EXPECT_EQ(separator.right - separator.left, 120);
  POINT onSeparator{(separator.left + separator.right) / 2, 5};
  // A separator is answered with a negative number, here index 4 as -5, so it can't be taken for a
  // button.
  EXPECT_EQ(SendMessageA(bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&onSeparator)), -5);
  SendMessageA(bar, TB_HIDEBUTTON, 102, FALSE);
  EXPECT_TRUE(SendMessageA(bar, TB_ENABLEBUTTON, 105, TRUE));
  EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONENABLED, 105, 0));
  // Only the enabled state is left: 103 started checked and lost that when 102 was clicked.
  EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, 103, 0), TBSTATE_ENABLED);
  Pump();
  SaveWindowAsPng(frame, PicturePath("tool_bar.png").c_str());
  // The first button shows its image's colour, the grey shows the bar.
  POINT first = Centre(bar, 0);
  // Centre answers in screen coordinates, while the pixel is looked up within the window. The
  // middle of the image lies in its coloured inner part, not in the grey border.
  ScreenToClient(bar, &first);
  EXPECT_EQ(PixelOfWindow(bar, first.x, first.y), RGB(200, 0, 0));
}

}  // namespace
}  // namespace korvane::user::test
