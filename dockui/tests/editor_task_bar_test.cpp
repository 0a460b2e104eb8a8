// The editor task bar: a button per MDI child window, their widths, the text
// and tool tip a button shows, and clicks that activate windows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dockui/editor_task_bar.h"
#include "dockui/tests/dockui_test_support.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

class TaskFrame : public CMDIFrameWnd {
 public:
  KcEditorTaskBar m_taskBar;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
    // Answering -1 makes the creation of the frame fail, so a frame that exists has its bar.
    return m_taskBar.Create(this, 0xE900 + 90) ? 0 : -1;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TaskFrame, CMDIFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class EditorTaskBar : public ::testing::Test {
 protected:
  void SetUp() override {
    // The frame is made with new because a frame window deletes itself when its window is
    // destroyed; TearDown therefore destroys the window and deletes nothing.
    m_frame = new TaskFrame;
    ASSERT_TRUE(m_frame->Create(nullptr, "Studio", WS_OVERLAPPEDWINDOW, CRect(20, 20, 1044, 620)));
    m_app.m_pMainWnd = m_frame;
    m_frame->ShowWindow(SW_SHOW);
    m_frame->RecalcLayout();
    Pump();
  }
  void TearDown() override {
    // Cleared first, since the end of the application's main window posts a quit message. Pump
    // stops at such a message without removing it.
    m_app.m_pMainWnd = nullptr;
    m_frame->DestroyWindow();
    Pump();
  }
  void Pump() { dockui_test::Pump(m_app); }
  CMDIChildWnd* NewChild(const char* title) {
    auto* child = new CMDIChildWnd;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which this function cannot
    // do.
    EXPECT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                              m_frame));
    return child;
  }
  KcEditorTaskBar& Bar() { return m_frame->m_taskBar; }
  // The strip 1000 pixels wide.
  void Widen() {
    // A fixed width makes the expected button widths independent of the frame's layout.
    Bar().GetTabCtrl().MoveWindow(0, 0, 1000, 22);
    Bar().RecalcButtonSizes();
  }

  CWinApp m_app{"Dockui"};
  TaskFrame* m_frame = nullptr;
};

TEST(EditorTaskBarRules, ButtonWidthsAndTexts) {
  const struct {
    // The rows agree with an equal share of the strip less 4 pixels, held to 140 at most. Seven
    // windows get 1000 / 7 = 142, less 4 is 138; six would get 162 and are held to 140.
    int windows, width, expected;
  } widths[] = {{10, 1000, 96}, {6, 1000, 140}, {7, 1000, 138}, {1, 100, 96}};
  for (const auto& c : widths) EXPECT_EQ(KcEditorTaskBar::ButtonWidth(c.windows, c.width), c.expected) << c.windows;
  // The text is cut after the first dot only, so "a.b.c" keeps its second dot.
  const struct {
    const char* name;
    const char* shown;
  } texts[] = {{"World1.Scene2", "Scene2"}, {"Scene2", "Scene2"}, {"a.b.c", "b.c"}, {"", ""}};
  for (const auto& c : texts) EXPECT_EQ(KcButtonTabCtrl::ShownText(c.name), CString(c.shown)) << c.name;
}

TEST(EditorTaskBarRules, ALongTipIsCutAtACharacterBoundary) {
  char buffer[80];
  // Filled with a non-zero byte, so that a terminator CopyTipText failed to write would show. The
  // 80 bytes hold 79 of text and the terminator.
  std::memset(buffer, 'x', sizeof buffer);
  KcEditorTaskBar::CopyTipText(buffer, CString(std::string(200, 'a').c_str()));
  EXPECT_EQ(std::strlen(buffer), 79u);
  // "é" (two bytes) would straddle the end: it is left out whole.
  const std::string straddling = std::string(78, 'a') + "\xc3\xa9" + "tail";
  KcEditorTaskBar::CopyTipText(buffer, CString(straddling.c_str()));
  EXPECT_EQ(std::string(buffer), std::string(78, 'a'));
  // Here 77 letters and the two bytes of the character make exactly 79, so it stays and only
  // "tail" is lost.
  const std::string fitting = std::string(77, 'a') + "\xc3\xa9" + "tail";
  KcEditorTaskBar::CopyTipText(buffer, CString(fitting.c_str()));
  EXPECT_EQ(std::string(buffer), std::string(77, 'a') + "\xc3\xa9");
  KcEditorTaskBar::CopyTipText(buffer, CString("World1: Scene2"));
  EXPECT_STREQ(buffer, "World1: Scene2");
}

TEST_F(EditorTaskBar, ButtonsFollowTheWindowsAndShareTheStrip) {
  std::vector<CMDIChildWnd*> children;
  for (int i = 0; i < 10; ++i) {
    children.push_back(NewChild(("World1: Scene" + std::to_string(i + 1)).c_str()));
    Bar().AddButton(CString(("World1.Scene" + std::to_string(i + 1)).c_str()), children.back(), i % 3);
  }
  Widen();
  EXPECT_EQ(Bar().GetWindowNum(), 10);
  CRect button;
  ASSERT_TRUE(Bar().GetTabCtrl().GetItemRect(0, &button));
  EXPECT_EQ(button.Width(), 96);
  // Four gone: 140 each.
  for (int i = 0; i < 4; ++i) Bar().RemoveButton(children[static_cast<size_t>(i)]);
  // Tabs 0 to 5 now belong to children 4 to 9, which is why the tip of tab 0 names Scene5.
  Widen();
  ASSERT_TRUE(Bar().GetTabCtrl().GetItemRect(0, &button));
  EXPECT_EQ(button.Width(), 140);
  EXPECT_EQ(Bar().GetTabCtrl().GetItemCount(), 6);
  // Tool tips: the title's part before ":" and the button's text.
  EXPECT_EQ(Bar().ToolTipText(0), CString("World1: Scene5"));
  // A title without a colon has no part to put in front, so the tip is the button's text alone.
  // The new button is the seventh, at index 6.
  CMDIChildWnd* plain = NewChild("Scene2");
  Bar().AddButton("Scene2", plain, 0);
  EXPECT_EQ(Bar().ToolTipText(6), CString("Scene2"));
  // A window added twice keeps one button, which is selected.
  Bar().AddButton("World1.Scene6", children[5], 0);
  EXPECT_EQ(Bar().GetTabCtrl().GetItemCount(), 7);
  // children[5] holds tab 1 since the removals.
  EXPECT_EQ(Bar().GetTabCtrl().GetCurSel(), 1);
  Bar().SetButtonName("World1.Renamed", children[5]);
  m_frame->UpdateWindow();
  Bar().GetTabCtrl().UpdateWindow();
  EXPECT_FALSE(dockui_test::SavePicture(m_frame->m_hWnd, "task_bar").empty());
  // A click on a button activates its window.
  ASSERT_TRUE(Bar().GetTabCtrl().GetItemRect(3, &button));
  korvane::synthetic::Click(korvane::synthetic::ScreenPoint(Bar().GetTabCtrl().m_hWnd, button.CenterPoint().x,
                                                            button.CenterPoint().y));
  Pump();
  // By the same shift of four, tab 3 stands for children[7].
  EXPECT_EQ(m_frame->MDIGetActive(), children[7]);
}

}  // namespace
