// The tab control, the up-down control and the trackbar.
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace {

LPARAM Addr(const void* p) { return reinterpret_cast<LPARAM>(p); }

class RangeControlsTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 560, 440});
    Handle(parent, [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        codes.push_back(header->code);
        return refuse == header->code ? TRUE : 0;
      }
      if (message == WM_HSCROLL || message == WM_VSCROLL) {
        scrolls.push_back({LOWORD(wParam), HIWORD(wParam)});
        return 0;
      }
      return std::nullopt;
    });
  }
  HWND Child(const char* className, DWORD style, RECT r, const char* text = "") {
    HWND hwnd = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, parent, reinterpret_cast<HMENU>(9), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }
  HWND Tabs(DWORD style, RECT r = {10, 10, 310, 210}) {
    HWND tabs = Child(WC_TABCONTROL, style, r);
    for (const char* text : {"General", "Data", "Format", "Scripts"}) {
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<char*>(text);
      SendMessageA(tabs, TCM_INSERTITEM, 99, Addr(&item));
    }
    return tabs;
  }

  HWND parent = nullptr;
  std::vector<UINT> codes;
  UINT refuse = 0;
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
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, Addr(&display));
    RECT back = display;
    SendMessageA(tabs, TCM_ADJUSTRECT, TRUE, Addr(&back));
    EXPECT_TRUE(EqualRect(&back, &client)) << "style " << c.style;
    EXPECT_LT(display.bottom - display.top, client.bottom) << "style " << c.style;
    const int rows = static_cast<int>(SendMessageA(tabs, TCM_GETROWCOUNT, 0, 0));
    EXPECT_EQ(rows > 1, (c.style & TCS_MULTILINE) != 0) << "style " << c.style;
    // Every tab lies outside the display area, on its side.
    for (int i = 0; i < 4; ++i) {
      RECT tab{};
      ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), Addr(&tab)));
      if (c.tabsOnTop) {
        EXPECT_LE(tab.bottom, display.top) << "style " << c.style << " tab " << i;
      } else {
        EXPECT_GE(tab.top, display.bottom) << "style " << c.style << " tab " << i;
      }
    }
    DestroyWindow(tabs);
  }
}

TEST_F(RangeControlsTest, TabsChangeByClickUnlessRefused) {
  HWND tabs = Tabs(0);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
  RECT second{};
  SendMessageA(tabs, TCM_GETITEMRECT, 2, Addr(&second));
  TCHITTESTINFO hit{{second.left + 3, second.top + 3}, 0};
  EXPECT_EQ(SendMessageA(tabs, TCM_HITTEST, 0, Addr(&hit)), 2);
  EXPECT_EQ(hit.flags, TCHT_ONITEMLABEL);
  hit = {{250, 150}, 0};
  EXPECT_EQ(SendMessageA(tabs, TCM_HITTEST, 0, Addr(&hit)), -1);
  EXPECT_EQ(hit.flags, TCHT_NOWHERE);

  SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.left + 3, second.top + 3));
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
  refuse = TCN_SELCHANGING;
  SendMessageA(tabs, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2);
  refuse = 0;
  codes.clear();
  EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 3, 0), 2);
  EXPECT_TRUE(codes.empty()) << "a change by the program is not told";
  EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 9, 0), -1);
  EXPECT_TRUE(SendMessageA(tabs, TCM_DELETEITEM, 3, 0));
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
  HWND spin = Child(UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, {0, 0, 16, 10});
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), edit);
  RECT spinRect, editRect;
  GetWindowRect(spin, &spinRect);
  GetWindowRect(edit, &editRect);
  EXPECT_EQ(spinRect.left, editRect.right) << "placed at the buddy's right edge";
  SendMessageA(spin, UDM_SETRANGE32, 0, 1200);
  SendMessageA(spin, UDM_SETPOS32, 0, 999);
  char text[32] = {};
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "999");
  RECT client;
  GetClientRect(spin, &client);
  const LPARAM up = MAKELPARAM(4, 2), down = MAKELPARAM(4, client.bottom - 2);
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
  EXPECT_EQ(scrolls.front(), (std::pair<int, int>{SB_THUMBPOSITION, 1000}));
  EXPECT_EQ(scrolls[1].first, SB_ENDSCROLL);
  // The buddy's text is read back; a text that is not a number is an error.
  SetWindowTextA(edit, "1,100");
  BOOL failed = TRUE;
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, Addr(&failed)), 1100);
  EXPECT_FALSE(failed);
  SetWindowTextA(edit, "lots");
  SendMessageA(spin, UDM_GETPOS32, 0, Addr(&failed));
  EXPECT_TRUE(failed);
  EXPECT_EQ(HIWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 1);

  // At the ends: held, or wrapped round with UDS_WRAP.
  for (DWORD wrap : {0u, static_cast<DWORD>(UDS_WRAP)}) {
    HWND bare = Child(UPDOWN_CLASS, wrap, {200, 10, 216, 40});
    SendMessageA(bare, UDM_SETRANGE, 0, MAKELPARAM(3, 1));  // low 1, high 3
    SendMessageA(bare, UDM_SETPOS, 0, MAKELPARAM(3, 0));
    SendMessageA(bare, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 2));
    SendMessageA(bare, WM_LBUTTONUP, 0, MAKELPARAM(4, 2));
    EXPECT_EQ(LOWORD(SendMessageA(bare, UDM_GETPOS, 0, 0)), wrap ? 1 : 3);
  }
}

TEST_F(RangeControlsTest, TrackbarMovesByKeysClicksAndDrags) {
  HWND slider = Child(TRACKBAR_CLASS, TBS_AUTOTICKS | TBS_ENABLESELRANGE, {10, 10, 226, 50});
  SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 200));
  SendMessageA(slider, TBM_SETPAGESIZE, 0, 50);
  SendMessageA(slider, TBM_SETTICFREQ, 25, 0);
  EXPECT_EQ(SendMessageA(slider, TBM_GETNUMTICS, 0, 0), 9);
  SendMessageA(slider, TBM_SETPOS, TRUE, 300);
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 200) << "held within the range";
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
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].first, k.code);
  }
  // A click beside the thumb moves a page; a drag follows the pointer.
  RECT channel{}, thumb{};
  SendMessageA(slider, TBM_GETCHANNELRECT, 0, Addr(&channel));
  SendMessageA(slider, TBM_SETPOS, TRUE, 100);
  SendMessageA(slider, TBM_GETTHUMBRECT, 0, Addr(&thumb));
  const int y = (thumb.top + thumb.bottom) / 2;
  scrolls.clear();
  SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(channel.left + 2, y));
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 50);
  SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(channel.left + 2, y));
  EXPECT_EQ(scrolls, (std::vector<std::pair<int, int>>{{TB_PAGEUP, 0}, {TB_ENDTRACK, 0}}));
  SendMessageA(slider, TBM_GETTHUMBRECT, 0, Addr(&thumb));
  const int middle = (thumb.left + thumb.right) / 2;
  scrolls.clear();
  SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle, y));
  SendMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(channel.right + 40, y));
  SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(channel.right + 40, y));
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 200);
  EXPECT_EQ(scrolls, (std::vector<std::pair<int, int>>{{TB_THUMBTRACK, 200}, {TB_THUMBPOSITION, 200}, {TB_ENDTRACK, 0}}));

  SendMessageA(slider, TBM_SETSEL, TRUE, MAKELPARAM(20, 120));
  EXPECT_EQ(SendMessageA(slider, TBM_GETSELSTART, 0, 0), 20);
  EXPECT_EQ(SendMessageA(slider, TBM_GETSELEND, 0, 0), 120);
  HWND tabs = Tabs(0, {10, 60, 300, 200});
  HWND spin = Child(UPDOWN_CLASS, UDS_HORZ, {320, 10, 360, 30});
  (void)spin;
  (void)tabs;
  Pump();
  UpdateWindow(parent);
  SaveWindowAsPng(parent, PicturePath("range_controls.png").c_str());
}

}  // namespace
}  // namespace korvane::user::test
