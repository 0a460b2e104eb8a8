// The tab control, the up-down control and the trackbar.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/tests/user_test_support.h"
#include "platform/user/window_surface.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {


// Tests common controls by sending them window messages and checking their state, their geometry
// and what they report. Each test creates its controls under one parent window, whose handler logs
// notification codes, requested up-down steps and scroll messages in order of arrival. A test can
// also make the parent refuse one notification code, to see that the control then leaves its state
// alone. The logs grow through a test, so a test clears them just before an action whose exact
// messages it compares. Several tests also save a picture of the parent, which no expectation
// reads.
class RangeControlsTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 560, 440});
    Handle(parent, [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (message == WM_NOTIFY) {
        // Every WM_NOTIFY structure begins with an NMHDR, so the code can be read first. The cast
        // to NMUPDOWN is valid only once the code is known to be UDN_DELTAPOS.
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        codes.push_back(header->code);
        if (header->code == UDN_DELTAPOS) deltas.push_back(reinterpret_cast<NMUPDOWN*>(lParam)->iDelta);
        // The code is logged before this answer, so a refused notification still appears in codes.
        // Notification codes are nonzero, so a refuse of 0 refuses nothing.
        return refuse == header->code ? TRUE : 0;
      }
      if (message == WM_HSCROLL || message == WM_VSCROLL) {
        // The low word is the scroll code and the high word the position, so a position is seen
        // here as 16 bits only.
        scrolls.push_back({LOWORD(wParam), HIWORD(wParam)});
        return 0;
      }
      return std::nullopt;
    });
  }
  // Takes r as edges in the parent's client coordinates and passes on a width and height: {10, 10,
  // 110, 32} becomes 100 by 22. All children share the id 9, so a test can't tell senders apart by
  // id. The check is an EXPECT because a fatal ASSERT can't be used in a function that returns a
  // value.
  HWND Child(const char* className, DWORD style, RECT r, const char* text = "") {
    HWND hwnd = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, parent, reinterpret_cast<HMENU>(9), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }
  // Makes a tab control with four tabs, which the tests address by index: 0 "General", 1 "Data", 2
  // "Format", 3 "Scripts".
  HWND Tabs(DWORD style, RECT r = {10, 10, 310, 210}) {
    HWND tabs = Child(WC_TABCONTROL, style, r);
    for (const char* text : {"General", "Data", "Format", "Scripts"}) {
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<char*>(text);
      // Index 99 lies past the end, so each tab is appended and the order of the list is kept.
      SendMessageA(tabs, TCM_INSERTITEM, 99, Addr(&item));
    }
    return tabs;
  }

  HWND parent = nullptr;
  std::vector<UINT> codes;
  // The notification code the parent answers with TRUE. It stays in force until a test sets it
  // back to 0.
  UINT refuse = 0;
  std::vector<int> deltas;  // of each UDN_DELTAPOS
  std::vector<std::pair<int, int>> scrolls;  // code and position
};

TEST_F(RangeControlsTest, TabAdjustRectConvertsBetweenWindowAndDisplayArea) {
  const struct {
    DWORD style;
    RECT window;
    bool tabsOnTop;
  } cases[] = {
      {0, {10, 10, 310, 210}, true},
      {TCS_BUTTONS, {10, 10, 310, 210}, true},
      {TCS_BOTTOM, {10, 10, 310, 210}, false},
      {TCS_MULTILINE, {10, 10, 140, 210}, true},  // narrow: the tabs wrap to rows
  };
  for (const auto& c : cases) {
    HWND tabs = Tabs(c.style, c.window);
    RECT client;
    GetClientRect(tabs, &client);
    RECT display = client;
    // FALSE turns a window rectangle into the display area inside it; TRUE below goes the other
    // way. The two must be exact inverses, so the trip there and back has to give the client
    // rectangle again.
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, Addr(&display));
    RECT back = display;
    SendMessageA(tabs, TCM_ADJUSTRECT, TRUE, Addr(&back));
    EXPECT_TRUE(EqualRect(&back, &client)) << "style " << c.style;
    // A client rectangle starts at 0, 0, so its bottom is its height. Without this check, a
    // conversion that changed nothing would pass the round trip.
    EXPECT_LT(display.bottom - display.top, client.bottom) << "style " << c.style;
    const int rows = static_cast<int>(SendMessageA(tabs, TCM_GETROWCOUNT, 0, 0));
    // Only the TCS_MULTILINE case is narrow, 130 pixels against 300, so it must have several rows
    // and the others exactly one.
    EXPECT_EQ(rows > 1, (c.style & TCS_MULTILINE) != 0) << "style " << c.style;
    // Every tab lies outside the display area, on its side.
    for (int i = 0; i < 4; ++i) {
      RECT tab{};
      ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), Addr(&tab)));
      if (c.tabsOnTop) {
        // The bottom of a RECT is exclusive, so a tab may touch the display area (equal values)
        // without overlapping it.
        EXPECT_LE(tab.bottom, display.top) << "style " << c.style << " tab " << i;
      } else {
        EXPECT_GE(tab.top, display.bottom) << "style " << c.style << " tab " << i;
      }
    }
    DestroyWindow(tabs);
  }
}

// Laying the tabs out measures their texts without the control's pixels:
// a hidden tab control (nothing to paint) resized and measured again and
// again makes no surface, and its tabs keep their widths.
TEST_F(RangeControlsTest, TabLayoutMeasuresWithoutMakingTheControlsPixels) {
  HWND tabs = Tabs(0, {10, 10, 110, 60});
  ShowWindow(tabs, SW_HIDE);
  RECT first{};
  ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, 0, Addr(&first)));
  // The count is taken after the control has been shown, hidden and measured once, so only
  // surfaces made by the resizing below can change it.
  const unsigned long made = korvane::user::WindowSurfacesMade();
  for (const SIZE size : {SIZE{200, 150}, SIZE{320, 240}, SIZE{480, 300}}) {
    SetWindowPos(tabs, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT display{0, 0, size.cx, size.cy};
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, Addr(&display));
    RECT tab{};
    ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, 0, Addr(&tab)));
    EXPECT_EQ(tab.right - tab.left, first.right - first.left);
    // Guards the equality above: widths that were all 0 would be equal too.
    EXPECT_GT(tab.right - tab.left, 20);
  }
  EXPECT_EQ(korvane::user::WindowSurfacesMade(), made);
  DestroyWindow(tabs);
}

TEST_F(RangeControlsTest, TabsChangeByClickUnlessRefused) {
  HWND tabs = Tabs(0);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
  RECT second{};
  // Despite the variable's name this is the tab at index 2, the third one.
  SendMessageA(tabs, TCM_GETITEMRECT, 2, Addr(&second));
  TCHITTESTINFO hit{{second.left + 3, second.top + 3}, 0};
  EXPECT_EQ(SendMessageA(tabs, TCM_HITTEST, 0, Addr(&hit)), 2);
  EXPECT_EQ(hit.flags, TCHT_ONITEMLABEL);
  // The control is 300 by 200 with its tabs on top, so 250, 150 lies in the display area, where
  // there is no tab. The flags are reset to 0 so that the answer must come from the control.
  hit = {{250, 150}, 0};
  EXPECT_EQ(SendMessageA(tabs, TCM_HITTEST, 0, Addr(&hit)), -1);
  EXPECT_EQ(hit.flags, TCHT_NOWHERE);

  SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.left + 3, second.top + 3));
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2);
  // The order matters: TCN_SELCHANGING asks before the change, TCN_SELCHANGE tells after it, and
  // the click itself is reported last.
  EXPECT_EQ(codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
  refuse = TCN_SELCHANGING;
  // The left arrow would select tab 1; with TCN_SELCHANGING refused, tab 2 stays selected.
  SendMessageA(tabs, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2);
  refuse = 0;
  codes.clear();
  // The message returns the tab selected before, here 2, and not the new one.
  EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 3, 0), 2);
  EXPECT_TRUE(codes.empty()) << "a change by the program is not told";
  EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 9, 0), -1);
  EXPECT_TRUE(SendMessageA(tabs, TCM_DELETEITEM, 3, 0));
  // With tab 3 deleted no tab is selected; the selection does not pass to a neighbour.
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), -1);
  char text[16] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEM, 1, Addr(&item)));
  EXPECT_STREQ(text, "Data");
}

TEST_F(RangeControlsTest, UpDownStepsWithinItsRangeAndShowsInItsBuddy) {
  HWND edit = Child("Edit", WS_BORDER, {10, 10, 110, 32}, "5");
  // UDS_AUTOBUDDY takes the window before it in the Z order as the buddy, so the edit has to be
  // created just before the spin. The rectangle given here is only a start, as the alignment
  // places the spin.
  HWND spin = Child(UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, {0, 0, 16, 10});
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), edit);
  RECT spinRect, editRect;
  // Both rectangles are read once the spin exists, because attaching it may change either window.
  GetWindowRect(spin, &spinRect);
  GetWindowRect(edit, &editRect);
  EXPECT_EQ(spinRect.left, editRect.right) << "placed at the buddy's right edge";
  // The range reaches past 999 so that one step up crosses to 1000 and shows the thousands
  // separator.
  SendMessageA(spin, UDM_SETRANGE32, 0, 1200);
  SendMessageA(spin, UDM_SETPOS32, 0, 999);
  char text[32] = {};
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "999");
  RECT client;
  GetClientRect(spin, &client);
  // Points in the spin's client area: 2 pixels below its top for the upper arrow, 2 above its
  // bottom for the lower.
  const LPARAM up = MAKELPARAM(4, 2), down = MAKELPARAM(4, client.bottom - 2);
  // The steps build on each other: 999 goes up to 1000, down to 999, and then stays there because
  // the parent refuses the third.
  const struct {
    LPARAM at;
    UINT refuse;
    int position;
    const char* shown;
  } steps[] = {
      {up, 0, 1000, "1,000"},
      {down, 0, 999, "999"},
      {up, UDN_DELTAPOS, 999, "999"},  // the parent keeps it
  };
  for (const auto& step : steps) {
    refuse = step.refuse;
    SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, step.at);
    SendMessageA(spin, WM_LBUTTONUP, 0, step.at);
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), step.position);
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, step.shown);
  }
  refuse = 0;
  // The first scroll message carries 1000, so setting the position to 999 by message sent none.
  // The second comes from releasing the button.
  EXPECT_EQ(scrolls.front(), (std::pair<int, int>{SB_THUMBPOSITION, 1000}));
  EXPECT_EQ(scrolls[1].first, SB_ENDSCROLL);
  // The buddy's text is read back; a text that is not a number is an error.
  SetWindowTextA(edit, "1,100");
  // Starts as TRUE, so the FALSE expected below shows that the control wrote to it.
  BOOL failed = TRUE;
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, Addr(&failed)), 1100);
  EXPECT_FALSE(failed);
  SetWindowTextA(edit, "lots");
  SendMessageA(spin, UDM_GETPOS32, 0, Addr(&failed));
  EXPECT_TRUE(failed);
  // The 16-bit UDM_GETPOS has no pointer for the error and reports it in the high word, with the
  // position in the low word.
  EXPECT_EQ(HIWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 1);

  // At the ends: held, or wrapped round with UDS_WRAP.
  for (DWORD wrap : {0u, static_cast<DWORD>(UDS_WRAP)}) {
    HWND bare = Child(UPDOWN_CLASS, wrap, {200, 10, 216, 40});
    // UDM_SETRANGE takes the upper limit in the low word and the lower limit in the high word.
    SendMessageA(bare, UDM_SETRANGE, 0, MAKELPARAM(3, 1));  // low 1, high 3
    SendMessageA(bare, UDM_SETPOS, 0, MAKELPARAM(3, 0));
    SendMessageA(bare, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 2));
    SendMessageA(bare, WM_LBUTTONUP, 0, MAKELPARAM(4, 2));
    // The press asks for a step up from 3, the upper end: without UDS_WRAP it stays 3, with it the
    // position becomes 1. Only the low word is compared, as the high word is the error flag.
    EXPECT_EQ(LOWORD(SendMessageA(bare, UDM_GETPOS, 0, 0)), wrap ? 1 : 3);
  }
}

// Without a range of its own a spin runs from 100 down to 0, as the
// system's does: its up arrow asks for -1 and its down arrow for +1.
TEST_F(RangeControlsTest, UpDownWithoutARangeStepsUpByMinusOne) {
  HWND spin = Child(UPDOWN_CLASS, UDS_ARROWKEYS, {200, 10, 216, 40});
  int low = 0, high = 0;
  SendMessageA(spin, UDM_GETRANGE32, Addr(&low), Addr(&high));
  EXPECT_EQ(low, 100);
  EXPECT_EQ(high, 0);
  // The spin is 30 pixels high, so y = 2 is on the up arrow and y = 28 on the down arrow.
  for (int y : {2, 28}) {
    SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, y));
    SendMessageA(spin, WM_LBUTTONUP, 0, MAKELPARAM(4, y));
  }
  // These are the steps asked for in UDN_DELTAPOS, not the positions that result.
  EXPECT_EQ(deltas, std::vector<int>({-1, 1}));
}

// A held arrow repeats after a pause, faster as the acceleration table's
// seconds pass, and only while the pointer stays over it.
TEST_F(RangeControlsTest, UpDownRepeatsWhileAnArrowIsHeld) {
  HWND spin = Child(UPDOWN_CLASS, 0, {10, 10, 26, 50});
  SendMessageA(spin, UDM_SETRANGE32, 0, 1000);
  // Each entry is a time in seconds and a step: steps of 1 from the start, steps of 10 once the
  // arrow has been held for 2 seconds.
  UDACCEL accel[] = {{0, 1}, {2, 10}};
  SendMessageA(spin, UDM_SETACCEL, 2, Addr(accel));
  const LPARAM up = MAKELPARAM(4, 2);
  const auto position = [&] { return static_cast<int>(SendMessageA(spin, UDM_GETPOS32, 0, 0)); };
  SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, up);
  // Each step continues from the one before. In milliseconds since the press: 399 no repeat, 400
  // the first, 500 the second, 600 off the arrow, 700 back on it, 2200 past the 2 second mark.
  // That last advance of 1500 gives one step of ten, from 4 to 14, not one step for every interval
  // passed over.
  const struct {
    const char* what;
    std::function<void()> act;
    int position;
  } steps[] = {
      {"the press steps once", [] {}, 1},
      {"no repeat before the pause", [&] { clock->Advance(399); }, 1},
      {"the first repeat", [&] { clock->Advance(1); }, 2},
      {"then every interval", [&] { clock->Advance(100); }, 3},
      {"the pointer leaves the arrow",
       [&] {
         // The spin is 40 pixels high, so y = 45 is below the whole control. The button stays
         // down, so the hold is only suspended.
         SendMessageA(spin, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(4, 45));
         clock->Advance(100);
       },
       3},
      {"and comes back", [&] {
         SendMessageA(spin, WM_MOUSEMOVE, MK_LBUTTON, up);
         clock->Advance(100);
       },
       4},
      {"two seconds held: steps of ten", [&] { clock->Advance(1500); }, 14},
      {"let go", [&] {
         SendMessageA(spin, WM_LBUTTONUP, 0, up);
         clock->Advance(1000);
       },
       14},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    // The clock only moves the time on; the messages that have become due are handled here, before
    // the position is read.
    Pump();
    EXPECT_EQ(position(), step.position);
  }
}

TEST_F(RangeControlsTest, TrackbarMovesByKeysClicksAndDrags) {
  HWND slider = Child(TRACKBAR_CLASS, TBS_AUTOTICKS | TBS_ENABLESELRANGE, {10, 10, 226, 50});
  SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 200));
  SendMessageA(slider, TBM_SETPAGESIZE, 0, 50);
  SendMessageA(slider, TBM_SETTICFREQ, 25, 0);
  // A tick every 25 from 0 to 200 makes 8 intervals, and so 9 ticks with both ends counted.
  EXPECT_EQ(SendMessageA(slider, TBM_GETNUMTICS, 0, 0), 9);
  SendMessageA(slider, TBM_SETPOS, TRUE, 300);
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 200) << "held within the range";
  // The keys run in this order from one position to the next: 0, then 1, then 51 by a page of 50,
  // back to 1, then 200. Releasing a key moves nothing but sends TB_ENDTRACK.
  const struct {
    UINT message;
    WPARAM key;
    int position;
    int code;
  } keys[] = {
      {WM_KEYDOWN, VK_HOME, 0, TB_TOP},        {WM_KEYDOWN, VK_RIGHT, 1, TB_LINEDOWN},
      {WM_KEYDOWN, VK_NEXT, 51, TB_PAGEDOWN},  {WM_KEYDOWN, VK_PRIOR, 1, TB_PAGEUP},
      {WM_KEYDOWN, VK_END, 200, TB_BOTTOM},    {WM_KEYUP, VK_END, 200, TB_ENDTRACK},
  };
  for (const auto& k : keys) {
    scrolls.clear();
    SendMessageA(slider, k.message, k.key, 0);
    EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), k.position) << k.key;
    // Fatal, because the next line reads the first element. It also holds each key to exactly one
    // scroll message.
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].first, k.code);
  }
  // A click beside the thumb moves a page; a drag follows the pointer.
  RECT channel{}, thumb{};
  SendMessageA(slider, TBM_GETCHANNELRECT, 0, Addr(&channel));
  // The middle of the range leaves channel free to the left of the thumb, so the click there pages
  // down from 100 to 50.
  SendMessageA(slider, TBM_SETPOS, TRUE, 100);
  SendMessageA(slider, TBM_GETTHUMBRECT, 0, Addr(&thumb));
  const int y = (thumb.top + thumb.bottom) / 2;
  scrolls.clear();
  SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(channel.left + 2, y));
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 50);
  SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(channel.left + 2, y));
  // The position is 0 here because only TB_THUMBTRACK and TB_THUMBPOSITION carry one; after other
  // codes a parent has to ask with TBM_GETPOS.
  EXPECT_EQ(scrolls, (std::vector<std::pair<int, int>>{{TB_PAGEUP, 0}, {TB_ENDTRACK, 0}}));
  // The page moved the thumb, so its rectangle is read again before the drag takes hold of it.
  SendMessageA(slider, TBM_GETTHUMBRECT, 0, Addr(&thumb));
  const int middle = (thumb.left + thumb.right) / 2;
  scrolls.clear();
  SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle, y));
  // The pointer goes 40 pixels past the channel's end, and the position must stop at 200.
  SendMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(channel.right + 40, y));
  SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(channel.right + 40, y));
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 200);
  EXPECT_EQ(scrolls, (std::vector<std::pair<int, int>>{{TB_THUMBTRACK, 200}, {TB_THUMBPOSITION, 200}, {TB_ENDTRACK, 0}}));

  SendMessageA(slider, TBM_SETSEL, TRUE, MAKELPARAM(20, 120));
  EXPECT_EQ(SendMessageA(slider, TBM_GETSELSTART, 0, 0), 20);
  EXPECT_EQ(SendMessageA(slider, TBM_GETSELEND, 0, 0), 120);
  // These two controls are made only to appear in the picture.
  HWND tabs = Tabs(0, {10, 60, 300, 200});
  HWND spin = Child(UPDOWN_CLASS, UDS_HORZ, {320, 10, 360, 30});
  (void)spin;
  (void)tabs;
  Pump();
  UpdateWindow(parent);
  SaveWindowAsPng(parent, PicturePath("range_controls.png").c_str());
}

TEST_F(RangeControlsTest, ATrackbarWithTipsShowsThePositionWhileDragged) {
  HWND slider = Child(TRACKBAR_CLASS, TBS_TOOLTIPS, {10, 10, 226, 50});
  SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10));
  EXPECT_EQ(SendMessageA(slider, TBM_GETTOOLTIPS, 0, 0), 0) << "made at the first drag";
  RECT thumb{}, channel{};
  SendMessageA(slider, TBM_GETTHUMBRECT, 0, Addr(&thumb));
  SendMessageA(slider, TBM_GETCHANNELRECT, 0, Addr(&channel));
  const int y = (thumb.top + thumb.bottom) / 2;
  SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((thumb.left + thumb.right) / 2, y));
  const HWND tip = reinterpret_cast<HWND>(SendMessageA(slider, TBM_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(IsWindowVisible(tip));
  // The middle of the channel stands for the middle of the range 0 to 10, which is the "5"
  // expected in the tip.
  SendMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((channel.left + channel.right) / 2, y));
  char text[16] = {};
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  // The window and the id together name the tool whose text is asked for; the slider itself serves
  // as both.
  tool.hwnd = slider;
  tool.uId = reinterpret_cast<UINT_PTR>(slider);
  tool.lpszText = text;
  SendMessageA(tip, TTM_GETTEXTA, sizeof text, Addr(&tool));
  EXPECT_STREQ(text, "5");
  RECT shown{}, thumbOnScreen = thumb;
  GetWindowRect(tip, &shown);
  SendMessageA(slider, TBM_GETTHUMBRECT, 0, Addr(&thumbOnScreen));
  // The tip's rectangle is in screen coordinates and the thumb's in the slider's, so the thumb is
  // mapped. The count of 2 maps both corners of the RECT.
  MapWindowPoints(slider, nullptr, reinterpret_cast<POINT*>(&thumbOnScreen), 2);
  EXPECT_LE(shown.bottom, thumbOnScreen.top) << "above the thumb";
  SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM((channel.left + channel.right) / 2, y));
  EXPECT_FALSE(IsWindowVisible(tip));
  // Without the style no tip is made.
  HWND plain = Child(TRACKBAR_CLASS, 0, {10, 60, 226, 100});
  // The thumb rectangle was measured on the first slider at position 0. It fits here because this
  // slider has the same size and has not been moved.
  SendMessageA(plain, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((thumb.left + thumb.right) / 2, y));
  EXPECT_EQ(SendMessageA(plain, TBM_GETTOOLTIPS, 0, 0), 0);
  SendMessageA(plain, WM_LBUTTONUP, 0, 0);
}

// Fills in only the year, month and day and checks nothing, so a test can also build a date that
// does not exist, such as 30 February. The weekday stays 0.
SYSTEMTIME Date(int year, int month, int day) {
  SYSTEMTIME date{};
  date.wYear = static_cast<WORD>(year);
  date.wMonth = static_cast<WORD>(month);
  date.wDay = static_cast<WORD>(day);
  return date;
}

TEST_F(RangeControlsTest, MonthCalendarHitTestsButtonsAndDatesAndChooses) {
  HWND calendar = Child(MONTHCAL_CLASS, 0, {10, 10, 240, 230});
  RECT need{};
  ASSERT_TRUE(SendMessageA(calendar, MCM_GETMINREQRECT, 0, Addr(&need)));
  // Shrinks the control to the least size for one month, so that a seventh of its width can serve
  // as the width of a day column below.
  SetWindowPos(calendar, nullptr, 0, 0, need.right, need.bottom, SWP_NOMOVE | SWP_NOZORDER);
  SYSTEMTIME today = Date(2026, 12, 14);
  SendMessageA(calendar, MCM_SETTODAY, 0, Addr(&today));
  SYSTEMTIME pick = Date(2026, 12, 14);
  ASSERT_TRUE(SendMessageA(calendar, MCM_SETCURSEL, 0, Addr(&pick)));
  // December 2026 starts on a Tuesday: with weeks from Sunday the grid opens
  // on 29 November.
  SendMessageA(calendar, MCM_SETFIRSTDAYOFWEEK, 0, 6);
  SYSTEMTIME shown[2] = {};
  // GMR_DAYSTATE also counts months shown in part: November, December and January make 3. The grid
  // has 6 weeks of 7 days, and 42 days from 29 November end on 9 January.
  EXPECT_EQ(SendMessageA(calendar, MCM_GETMONTHRANGE, GMR_DAYSTATE, Addr(shown)), 3);
  EXPECT_EQ(shown[0].wMonth, 11);
  EXPECT_EQ(shown[0].wDay, 29);
  EXPECT_EQ(shown[1].wMonth, 1);
  EXPECT_EQ(shown[1].wDay, 9);

  // Find the cells by probing the grid from its corner.
  MCHITTESTINFO probe{sizeof probe, {0, 0}, 0, {}};
  int gridTop = 0;
  for (int y = 0; y < need.bottom && gridTop == 0; ++y) {
    // A fourteenth of the width is the middle of the first of seven columns. The scan goes down
    // one pixel at a time until it meets a date.
    probe.pt = {need.right / 14, y};
    SendMessageA(calendar, MCM_HITTEST, 0, Addr(&probe));
    // The first cell belongs to November and reports MCHT_CALENDARDATEPREV, which contains the
    // bits of MCHT_CALENDARDATE. Comparing under the mask accepts it, where plain equality would
    // not.
    if ((probe.uHit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE) gridTop = y;
  }
  ASSERT_GT(gridTop, 0);
  const int cell = need.right / 7;
  RECT client;
  GetClientRect(calendar, &client);
  // The columns count from Sunday as 0, so the first row has 29 November in column 0, 1 December
  // in column 2, the 4th in column 5 and the 5th in column 6. A month of 0 marks a point without a
  // date to check.
  const struct {
    POINT pt;
    UINT hit;
    int month, day;
  } hits[] = {
      {{6, 6}, MCHT_TITLEBTNPREV, 0, 0},
      {{client.right - 6, 6}, MCHT_TITLEBTNNEXT, 0, 0},
      {{cell / 2, gridTop + 2}, MCHT_CALENDARDATEPREV, 11, 29},
      {{cell * 2 + cell / 2, gridTop + 2}, MCHT_CALENDARDATE, 12, 1},
      {{cell * 6 + cell / 2, gridTop + 2}, MCHT_CALENDARDATE, 12, 5},
      {{cell * 5 + cell / 2, gridTop + 2}, MCHT_CALENDARDATE, 12, 4},
  };
  for (const auto& h : hits) {
    MCHITTESTINFO info{sizeof info, h.pt, 0, {}};
    EXPECT_EQ(static_cast<UINT>(SendMessageA(calendar, MCM_HITTEST, 0, Addr(&info))), h.hit) << h.pt.x << "," << h.pt.y;
    if (h.month) {
      EXPECT_EQ(info.st.wMonth, h.month) << h.pt.x;
      EXPECT_EQ(info.st.wDay, h.day) << h.pt.x;
    }
  }
  // The next button shows January; a click on a date chooses it and tells.
  SendMessageA(calendar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 6, 6));
  SendMessageA(calendar, MCM_GETMONTHRANGE, GMR_VISIBLE, Addr(shown));
  EXPECT_EQ(shown[0].wYear, 2027);
  EXPECT_EQ(shown[0].wMonth, 1);
  codes.clear();
  SendMessageA(calendar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell * 5 + cell / 2, gridTop + 2));  // Friday 1 January
  EXPECT_EQ(codes, (std::vector<UINT>{MCN_SELCHANGE, MCN_SELECT}));
  SYSTEMTIME chosen{};
  SendMessageA(calendar, MCM_GETCURSEL, 0, Addr(&chosen));
  EXPECT_EQ(chosen.wYear, 2027);
  EXPECT_EQ(chosen.wDay, 1);
  // Weekdays in a SYSTEMTIME count from Sunday as 0, so 5 is Friday; the control works it out.
  EXPECT_EQ(chosen.wDayOfWeek, 5);
  // Outside the allowed range nothing is chosen; a bad date is refused.
  SYSTEMTIME range[2] = {Date(2027, 1, 10), Date(2027, 2, 10)};
  ASSERT_TRUE(SendMessageA(calendar, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, Addr(range)));
  // The date chosen before, 1 January, lies before the new minimum, so it moves to the nearest
  // allowed day, the 10th.
  SendMessageA(calendar, MCM_GETCURSEL, 0, Addr(&chosen));
  EXPECT_EQ(chosen.wDay, 10) << "the selection moved into the range";
  SYSTEMTIME early = Date(2027, 1, 3);
  EXPECT_FALSE(SendMessageA(calendar, MCM_SETCURSEL, 0, Addr(&early)));
  SYSTEMTIME bad = Date(2027, 2, 30);
  EXPECT_FALSE(SendMessageA(calendar, MCM_SETCURSEL, 0, Addr(&bad)));
  UpdateWindow(calendar);
  SaveWindowAsPng(parent, PicturePath("month_calendar.png").c_str());

  HWND multi = Child(MONTHCAL_CLASS, MCS_MULTISELECT, {260, 10, 500, 230});
  SendMessageA(multi, MCM_SETMAXSELCOUNT, 3, 0);
  // Both ends count: 1 to 7 March is seven days and refused, while 1 to 3 March is exactly the
  // three allowed.
  SYSTEMTIME week[2] = {Date(2027, 3, 1), Date(2027, 3, 7)};
  EXPECT_FALSE(SendMessageA(multi, MCM_SETSELRANGE, 0, Addr(week))) << "longer than three days";
  week[1] = Date(2027, 3, 3);
  EXPECT_TRUE(SendMessageA(multi, MCM_SETSELRANGE, 0, Addr(week)));
  SYSTEMTIME got[2] = {};
  ASSERT_TRUE(SendMessageA(multi, MCM_GETSELRANGE, 0, Addr(got)));
  EXPECT_EQ(got[1].wDay, 3);
}

TEST_F(RangeControlsTest, RebarBandsFormRowsAndPlaceTheirChildren) {
  // The rectangle is empty because CCS_TOP makes the rebar take its width from the parent and its
  // height from its rows.
  HWND rebar = Child(REBARCLASSNAME, RBS_BANDBORDERS | CCS_TOP, {0, 0, 0, 0});
  HWND first = Child("Edit", WS_BORDER, {0, 0, 50, 20});
  HWND second = Child("Edit", WS_BORDER, {0, 0, 50, 20});
  HWND third = Child("Edit", WS_BORDER, {0, 0, 50, 20});
  codes.clear();
  const struct {
    HWND child;
    const char* text;
    UINT style;
    UINT cx;
  } bands[] = {{first, "Zoom", RBBS_GRIPPERALWAYS, 120}, {second, nullptr, 0, 90}, {third, "Find", RBBS_BREAK, 100}};
  for (const auto& b : bands) {
    REBARBANDINFOA band{};
    band.cbSize = sizeof band;
    // RBBIM_TEXT is set only for a band that has a text, so the null pointer of the second band is
    // never offered as one.
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | (b.text ? RBBIM_TEXT : 0u);
    band.fStyle = b.style;
    band.hwndChild = b.child;
    band.lpText = const_cast<char*>(b.text);
    band.cxMinChild = 40;
    band.cyMinChild = 22;
    band.cx = b.cx;
    // The reference points into the array, so the subtraction gives the band's index and the ids
    // become 100, 101 and 102.
    band.wID = static_cast<UINT>(100 + (&b - bands));
    ASSERT_TRUE(SendMessageA(rebar, RB_INSERTBAND, static_cast<WPARAM>(-1), Addr(&band)));
  }
  EXPECT_EQ(GetParent(first), rebar) << "a band's child lives in the rebar";
  EXPECT_EQ(SendMessageA(rebar, RB_GETBANDCOUNT, 0, 0), 3);
  // Only the third band has RBBS_BREAK, so the first two share a row and the third begins another.
  EXPECT_EQ(SendMessageA(rebar, RB_GETROWCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(rebar, RB_IDTOINDEX, 102, 0), 2);
  RECT parentClient, rebarRect, band0, band1, band2;
  GetClientRect(parent, &parentClient);
  GetClientRect(rebar, &rebarRect);
  SendMessageA(rebar, RB_GETRECT, 0, Addr(&band0));
  SendMessageA(rebar, RB_GETRECT, 1, Addr(&band1));
  SendMessageA(rebar, RB_GETRECT, 2, Addr(&band2));
  EXPECT_EQ(rebarRect.right, parentClient.right) << "as wide as its parent";
  EXPECT_EQ(band1.left, band0.right);
  EXPECT_EQ(band1.right, rebarRect.right) << "the row's last band takes the rest";
  EXPECT_GE(band2.top, band0.bottom) << "the break starts a second row";
  EXPECT_EQ(SendMessageA(rebar, RB_GETBARHEIGHT, 0, 0), rebarRect.bottom);
  EXPECT_NE(std::count(codes.begin(), codes.end(), RBN_HEIGHTCHANGE), 0);
  RECT child;
  GetWindowRect(third, &child);
  POINT corner{child.left, child.top};
  // Band rectangles are in the rebar's client coordinates, while GetWindowRect gives screen
  // coordinates.
  ScreenToClient(rebar, &corner);
  EXPECT_GT(corner.x, band2.left) << "after the band's title";
  // The child was made 20 pixels high; the band's cyMinChild of 22 replaces that.
  EXPECT_EQ(child.bottom - child.top, 22);
  // Four pixels in from the band's left edge is on the gripper, which RBBS_GRIPPERALWAYS gives
  // this band. The later point lies inside the third band's child and so counts as client area.
  RBHITTESTINFO hit{{band0.left + 4, band0.top + 5}, 0, 0};
  EXPECT_EQ(SendMessageA(rebar, RB_HITTEST, 0, Addr(&hit)), 0);
  EXPECT_EQ(hit.flags, RBHT_GRABBER);
  hit.pt = {corner.x + 5, band2.top + 5};
  EXPECT_EQ(SendMessageA(rebar, RB_HITTEST, 0, Addr(&hit)), 2);
  EXPECT_EQ(hit.flags, RBHT_CLIENT);
  // Hiding the second row's band leaves one row.
  SendMessageA(rebar, RB_SHOWBAND, 2, FALSE);
  EXPECT_EQ(SendMessageA(rebar, RB_GETROWCOUNT, 0, 0), 1);
  EXPECT_FALSE(IsWindowVisible(third));
  UpdateWindow(parent);
  SaveWindowAsPng(parent, PicturePath("rebar.png").c_str());
}

// Gripper drags: sideways they move the band's left edge, across rows they
// move the band; the parent may refuse a drag and hears how one ended.
TEST_F(RangeControlsTest, RebarGripperDragsResizeAndMoveBands) {
  HWND rebar = Child(REBARCLASSNAME, CCS_TOP, {0, 0, 0, 0});
  for (int i = 0; i < 3; ++i) {
    REBARBANDINFOA band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
    band.fStyle = i == 2 ? RBBS_BREAK : 0;
    band.hwndChild = Child("Edit", WS_BORDER, {0, 0, 50, 20});
    band.cxMinChild = 40;
    band.cyMinChild = 22;
    band.cx = 120;
    band.wID = static_cast<UINT>(100 + i);
    ASSERT_TRUE(SendMessageA(rebar, RB_INSERTBAND, static_cast<WPARAM>(-1), Addr(&band)));
  }
  // Looks a band up by its id, because the drags below change the bands' indexes.
  const auto rect = [&](UINT id) {
    RECT r{};
    SendMessageA(rebar, RB_GETRECT, static_cast<WPARAM>(SendMessageA(rebar, RB_IDTOINDEX, id, 0)), Addr(&r));
    return r;
  };
  // Presses the band's gripper, moves by (dx, dy) and lets go.
  const auto drag = [&](UINT id, int dx, int dy) {
    const RECT from = rect(id);
    const POINT grip{from.left + 4, (from.top + from.bottom) / 2};
    SendMessageA(rebar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
    // The coordinates may be negative, as when dragging by -500. MAKELPARAM keeps their low 16
    // bits, which have to be read back as signed.
    SendMessageA(rebar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grip.x + dx, grip.y + dy));
    SendMessageA(rebar, WM_LBUTTONUP, 0, MAKELPARAM(grip.x + dx, grip.y + dy));
  };
  const int left = rect(101).left;
  const int rowHeight = rect(100).bottom - rect(100).top;
  codes.clear();
  // The edge between bands 100 and 101 moves 30 pixels right: what the first band gains, the
  // second loses.
  drag(101, 30, 0);
  EXPECT_EQ(rect(101).left, left + 30) << "the first band gave it room";
  EXPECT_EQ(rect(100).right, left + 30);
  EXPECT_EQ(codes, (std::vector<UINT>{RBN_BEGINDRAG, RBN_CHILDSIZE, RBN_CHILDSIZE, RBN_CHILDSIZE, RBN_ENDDRAG,
                                      RBN_LAYOUTCHANGED}));
  drag(101, -500, 0);
  EXPECT_GE(rect(100).right - rect(100).left, 40) << "never below the child's least width";

  drag(102, 0, -rowHeight);
  EXPECT_EQ(SendMessageA(rebar, RB_GETROWCOUNT, 0, 0), 1) << "the last band joined the first row";
  EXPECT_EQ(SendMessageA(rebar, RB_IDTOINDEX, 102, 0), 2);
  EXPECT_EQ(rect(102).top, rect(100).top);
  // Moving down out of the only row gives band 100 a row after the others, so the order becomes
  // 101, 102, 100 and its index goes from 0 to 2.
  drag(100, 0, rowHeight);
  EXPECT_EQ(SendMessageA(rebar, RB_GETROWCOUNT, 0, 0), 2) << "the first band made a row of its own";
  EXPECT_EQ(SendMessageA(rebar, RB_IDTOINDEX, 100, 0), 2);
  EXPECT_EQ(rect(101).left, 0) << "the next band starts the first row";
  EXPECT_GT(rect(100).top, rect(101).top);

  refuse = RBN_BEGINDRAG;
  codes.clear();
  const RECT before = rect(100);
  drag(100, 0, -rowHeight);
  EXPECT_EQ(rect(100).top, before.top);
  // A refused drag ends with the question: no sizes change and no RBN_ENDDRAG follows, even though
  // the pointer still moves and the button is released.
  EXPECT_EQ(codes, std::vector<UINT>{RBN_BEGINDRAG});
  refuse = 0;
}

}  // namespace
}  // namespace korvane::user::test
