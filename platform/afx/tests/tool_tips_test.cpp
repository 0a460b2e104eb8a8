// Tool tips of windows: the tool that OnToolHitTest finds under the mouse is
// given to the thread's tool tip control as mouse messages are
// pre-translated.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/afx/window_library.h"

namespace KORVANE_FILE_NAMESPACE {

// Two tools side by side: the left half and the right half of the window;
// nothing below y 50.
class TippedWindow : public CWnd {
 public:
  int OnToolHitTest(CPoint point, TOOLINFO* pTI) const override {
    if (point.y >= 50) return -1;
    const bool left = point.x < 50;
    pTI->hwnd = m_hWnd;
    pTI->uId = left ? 1 : 2;
    pTI->uFlags |= TTF_NOTBUTTON | TTF_CENTERTIP;
    pTI->rect = left ? CRect(0, 0, 50, 50) : CRect(50, 0, 100, 50);
    pTI->lpszText = strdup(left ? "left tool" : "right tool");
    return static_cast<int>(pTI->uId);
  }
};

class ToolTips : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_window.CreateEx(0, nullptr, "tips", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100,
                                  nullptr, nullptr));
  }
  void TearDown() override { m_window.DestroyWindow(); }

  // Offers a mouse move at a client point to the window's pre-translation.
  void MoveTo(int x, int y) {
    CPoint screen(x, y);
    m_window.ClientToScreen(&screen);
    MSG msg{m_window.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y), 0, screen};
    EXPECT_FALSE(m_window.PreTranslateMessage(&msg));
  }

  LRESULT ToolCount() const {
    const HWND hToolTip = AfxGetThreadState()->m_hToolTip;
    return hToolTip != nullptr ? ::SendMessageA(hToolTip, TTM_GETTOOLCOUNT, 0, 0) : 0;
  }

  std::string ToolText(UINT_PTR uId) const {
    char text[80] = {};
    TOOLINFO info{};
    info.cbSize = sizeof(info);
    info.hwnd = m_window.m_hWnd;
    info.uId = uId;
    info.lpszText = text;
    ::SendMessageA(AfxGetThreadState()->m_hToolTip, TTM_GETTEXTA, sizeof(text),
                   reinterpret_cast<LPARAM>(&info));
    return text;
  }

  TippedWindow m_window;
};

TEST_F(ToolTips, TheToolUnderTheMouseIsTheControlsOnlyTool) {
  MoveTo(20, 20);
  EXPECT_EQ(ToolCount(), 0);  // tool tips are off until enabled
  EXPECT_FALSE(m_window.EnableToolTips());
  EXPECT_TRUE((m_window.m_nFlags & WF_TOOLTIPS) != 0);

  MoveTo(20, 20);
  ASSERT_EQ(ToolCount(), 1);
  EXPECT_EQ(ToolText(1), "left tool");
  MoveTo(25, 30);  // the same tool: nothing changes
  EXPECT_EQ(ToolCount(), 1);
  MoveTo(70, 20);
  ASSERT_EQ(ToolCount(), 1);
  EXPECT_EQ(ToolText(2), "right tool");
  EXPECT_EQ(ToolText(1), "");
  MoveTo(70, 80);  // no tool there
  EXPECT_EQ(ToolCount(), 0);

  MoveTo(20, 20);
  EXPECT_TRUE(m_window.EnableToolTips(FALSE));
  EXPECT_EQ(ToolCount(), 0);
}

}  // namespace
