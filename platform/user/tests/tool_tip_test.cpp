#include <gtest/gtest.h>

#include <cstring>

#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

class ToolTips : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    HandleNext([this](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
      if (m == WM_NOTIFY) notes.push_back(reinterpret_cast<NMHDR*>(l)->code);
      return std::nullopt;
    });
    host = Make(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
    tip = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                          host, nullptr, nullptr, nullptr);
    Pump();
  }
  void TearDown() override {
    DestroyWindow(tip);
    UserTest::TearDown();
  }
  TOOLINFOA Tool(UINT flags, UINT_PTR id, RECT rect, LPSTR text) {
    TOOLINFOA info{};
    info.cbSize = sizeof(info);
    info.uFlags = flags;
    info.hwnd = host;
    info.uId = id;
    info.rect = rect;
    info.lpszText = text;
    return info;
  }
  // The notifications the host received since the log was last cleared.
  std::vector<UINT> Notes() { return notes; }
  void ClearNotes() { notes.clear(); }
  void Relay(HWND window, UINT message, int x, int y) {
    MSG msg{window, message, 0, MAKELPARAM(x, y), 0, {}};
    SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }

  HWND host = nullptr;
  HWND tip = nullptr;
  std::vector<UINT> notes;
};

TEST_F(ToolTips, ATipShowsAfterTheDelayOverItsToolAndGoesWhenTheMouseLeaves) {
  char text[] = "Zoom in";
  TOOLINFOA tool = Tool(TTF_SUBCLASS, 1, {20, 20, 80, 60}, text);
  ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
  synthetic::MoveMouse(synthetic::ScreenPoint(host, 40, 40));
  Pump();
  clock->Advance(499);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  ClearNotes();
  clock->Advance(1);
  Pump();
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(Notes(), std::vector<UINT>{TTN_SHOW});
  RECT at;
  GetWindowRect(tip, &at);
  EXPECT_GT(at.top, 140);  // below the cursor
  ASSERT_TRUE(korvane::SaveWindowAsPng(tip, PicturePath("tool_tip.png").c_str()));
  ClearNotes();
  synthetic::MoveMouse(synthetic::ScreenPoint(host, 200, 150));
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(Notes(), std::vector<UINT>{TTN_POP});

  synthetic::MoveMouse(synthetic::ScreenPoint(host, 40, 40));
  Pump();
  clock->Advance(500);
  Pump();
  EXPECT_TRUE(IsWindowVisible(tip));
  clock->Advance(5000);  // the auto-pop delay: ten times the initial one
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(ToolTips, ATrackedTipShowsWhereTheProgramPutsItUntilDeactivated) {
  char text[] = "x 12, y 40";
  TOOLINFOA tool = Tool(TTF_TRACK | TTF_ABSOLUTE, 5, {0, 0, 300, 200}, text);
  ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
  // Hovering never shows a tracking tool.
  synthetic::MoveMouse(synthetic::ScreenPoint(host, 40, 40));
  Pump();
  clock->Advance(600);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(150, 160));
  SendMessageA(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  EXPECT_TRUE(IsWindowVisible(tip));
  RECT at;
  GetWindowRect(tip, &at);
  EXPECT_EQ(at.left, 150);
  EXPECT_EQ(at.top, 160);
  // It follows the position and outlives the auto-pop delay.
  SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(180, 170));
  clock->Advance(20000);
  Pump();
  EXPECT_TRUE(IsWindowVisible(tip));
  GetWindowRect(tip, &at);
  EXPECT_EQ(at.left, 180);
  SendMessageA(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(ToolTips, AWindowToolAsksItsWindowForTheText) {
  HWND child = Make(WS_CHILD | WS_VISIBLE, {150, 20, 250, 80}, host);
  Handle(host, [this](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m != WM_NOTIFY) return std::nullopt;
    auto* header = reinterpret_cast<NMHDR*>(l);
    notes.push_back(header->code);
    if (header->code == TTN_GETDISPINFOA) std::strcpy(reinterpret_cast<NMTTDISPINFOA*>(l)->szText, "From the window");
    return std::nullopt;
  });
  TOOLINFOA tool = Tool(TTF_IDISHWND | TTF_CENTERTIP, reinterpret_cast<UINT_PTR>(child), {}, LPSTR_TEXTCALLBACKA);
  tool.cbSize = 40;  // the smallest record the control takes
  ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  TOOLINFOA asked = Tool(0, reinterpret_cast<UINT_PTR>(child), {}, nullptr);
  asked.cbSize = 40;
  EXPECT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&asked)));
  EXPECT_EQ(asked.uFlags, static_cast<UINT>(TTF_IDISHWND | TTF_CENTERTIP));
  asked.uId = 12345;
  EXPECT_FALSE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&asked)));

  synthetic::MoveMouse(synthetic::ScreenPoint(child, 50, 30));
  Pump();
  ClearNotes();
  Relay(child, WM_MOUSEMOVE, 50, 30);
  clock->Advance(500);
  Pump();
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(Notes(), (std::vector<UINT>{TTN_GETDISPINFOA, TTN_SHOW}));
  RECT tipRect, childRect;
  GetWindowRect(tip, &tipRect);
  GetWindowRect(child, &childRect);
  EXPECT_EQ(tipRect.top, childRect.bottom + 2);  // centred below the tool
  EXPECT_EQ((tipRect.left + tipRect.right) / 2, (childRect.left + childRect.right) / 2);
  EXPECT_TRUE(SendMessageA(tip, TTM_GETCURRENTTOOLA, 0, 0));

  Relay(child, WM_LBUTTONDOWN, 50, 30);  // a press puts the tip away
  EXPECT_FALSE(IsWindowVisible(tip));
  Relay(child, WM_MOUSEMOVE, 51, 30);
  clock->Advance(500);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));  // not again over the tool just pressed
  SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
  Relay(host, WM_MOUSEMOVE, 5, 5);
  Relay(child, WM_MOUSEMOVE, 50, 30);
  clock->Advance(500);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));  // an inactive control shows nothing
}

}  // namespace
}  // namespace korvane::user::test
