// The frame-set window and the frame view: a frame view made by class name
// in a frame-set window scrolls 100 by 100 pixels with its own bars, and
// the frame-set window keeps commands from its panes.
#include <gtest/gtest.h>

#include "axl/world/frame_set_wnd.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/user/window.h"

namespace KORVANE_FILE_NAMESPACE {

constexpr UINT kPaneCommand = 41077;

// A pane that counts the commands it handles.
class CountingView : public CView {
  DECLARE_DYNCREATE(CountingView)

 public:
  void OnDraw(CDC*) override {}
  int handled = 0;

 protected:
  afx_msg void OnPaneCommand() { ++handled; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CountingView, CView)
BEGIN_MESSAGE_MAP(CountingView, CView)
ON_COMMAND(kPaneCommand, OnPaneCommand)
END_MESSAGE_MAP()

class FrameSetFrame : public CFrameWnd {
 public:
  KcFrameSetWnd m_frameSet;
};

TEST(FrameSet, AFrameViewByNameScrollsItsOwnHundredPixelsAndCommandsStayWithTheFrameSet) {
  // The frame deletes itself when its window goes.
  auto* frame = new FrameSetFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Frames", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 120)));
  KcFrameSetWnd& frameSet = frame->m_frameSet;
  ASSERT_TRUE(frameSet.CreateStatic(frame, 1, 2));
  CRuntimeClass* viewClass = CRuntimeClass::FromName("KcFrameView");
  ASSERT_NE(viewClass, nullptr);
  ASSERT_TRUE(frameSet.CreateView(0, 0, viewClass, CSize(60, 60), nullptr));
  ASSERT_TRUE(frameSet.CreateView(0, 1, RUNTIME_CLASS(CountingView), CSize(60, 60), nullptr));
  frame->RecalcLayout();
  auto* view = dynamic_cast<KcFrameView*>(frameSet.GetPane(0, 0));
  ASSERT_NE(view, nullptr);
  view->OnInitialUpdate();
  EXPECT_EQ(view->GetTotalSize(), CSize(100, 100));
  EXPECT_EQ(view->GetScrollBarCtrl(SB_VERT), nullptr) << "no shared bar: the pane scrolls with its own";
  EXPECT_EQ(frameSet.GetScrollBarCtrl(SB_HORZ), nullptr);
  CRect client;
  view->GetClientRect(&client);
  ASSERT_LT(client.Height(), 100);
  int low = 0, high = 0;
  view->GetScrollRange(SB_VERT, &low, &high);
  EXPECT_EQ(high, 99);

  auto* pane = static_cast<CountingView*>(frameSet.GetPane(0, 1));
  frameSet.SetActivePane(0, 1);
  EXPECT_FALSE(frameSet.OnCmdMsg(kPaneCommand, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(pane->handled, 0) << "not passed to the active pane";
  EXPECT_TRUE(pane->OnCmdMsg(kPaneCommand, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(pane->handled, 1);
  frame->DestroyWindow();
}

}  // namespace KORVANE_FILE_NAMESPACE
