// The pane splitter: two panes made by the owner that the splitting
// gestures hide and show, its split boxes, its row sizes; and the control
// bar pane.
#include <gtest/gtest.h>

#include "dockui/pane_splitter_wnd.h"
#include "dockui/tests/dockui_test_support.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/system_metrics.h"

namespace KORVANE_FILE_NAMESPACE {

// Shows a captioned popup that holds a splitter of two rows and one column, with two pane windows
// made here and then handed to it. Tests name points in splitter client coordinates: HitTest takes
// them as they are, synthetic mouse input needs them through Screen().
class PaneSplitter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Scene design", WS_POPUP | WS_VISIBLE | WS_CAPTION,
                                CRect(60, 60, 460, 460), nullptr, 0));
    ASSERT_TRUE(m_splitter.Create(&m_host, 2, 1, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0xE900));
    // The panes are children of the splitter, so it must exist first. Their 10 by 10 size is
    // provisional; the layout below sizes them.
    for (CWnd* pane : {&m_editor, &m_template}) {
      const char* name = pane == &m_editor ? "Editor" : "Template";
      ASSERT_TRUE(pane->CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_WINDOW)),
                                 name, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_splitter, 0));
    }
    ASSERT_TRUE(m_splitter.SetPane(&m_editor, 0, 0));
    ASSERT_TRUE(m_splitter.SetPane(&m_template, 1, 0));
    // An ideal height of 200 with no minimum for the upper row; the lower row gets what is left
    // once RecalcLayout runs.
    m_splitter.SetRowInfo(0, 200, 0);
    CRect client;
    m_host.GetClientRect(&client);
    m_splitter.MoveWindow(&client);
    m_splitter.RecalcLayout();
    Pump();
  }
  // Destroying the host also destroys its child windows, the splitter and both panes, hidden or
  // not.
  void TearDown() override { m_host.DestroyWindow(); }
  void Pump() { korvane::DispatchPendingMessages(); }
  POINT Screen(CPoint point) { return korvane::synthetic::ScreenPoint(m_splitter.m_hWnd, point.x, point.y); }
  // The client area without the scroll bar column at the right and the scroll bar row at the
  // bottom. A point at right + 3 is therefore in the column, where the split box is looked for.
  CRect Inside() {
    CRect client;
    m_splitter.GetClientRect(&client);
    client.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    client.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
    return client;
  }

  CWnd m_host, m_editor, m_template;
  KcPaneSplitterWnd m_splitter;
};

TEST_F(PaneSplitter, DoubleClicksHideTheLowerPaneAndTheSplitBoxBringsItBack) {
  // A null pane is refused and the one already in the row stays, as the next two checks show.
  EXPECT_FALSE(m_splitter.SetPane(nullptr, 1, 0));
  EXPECT_EQ(m_splitter.GetFirstPane(), &m_editor);
  EXPECT_EQ(m_splitter.GetLastPane(), &m_template);
  int height = 0, minimum = 0;
  m_splitter.GetRowInfo(0, height, minimum);
  EXPECT_EQ(height, 200);
  EXPECT_FALSE(dockui_test::SavePicture(m_host.m_hWnd, "split_pane").empty());
  // The bar between the rows.
  const CPoint bar(Inside().CenterPoint().x, 200 + 2);
  EXPECT_EQ(m_splitter.HitTest(bar), 101);
  korvane::synthetic::DoubleClick(Screen(bar));
  Pump();
  EXPECT_EQ(m_splitter.GetRowCount(), 1);
  EXPECT_FALSE(m_template.IsWindowVisible()) << "hidden, not destroyed";
  EXPECT_NE(m_template.GetSafeHwnd(), nullptr);
  // A hidden pane gives up its row's id and holds 0 until a split brings it back.
  EXPECT_EQ(m_template.GetDlgCtrlID(), 0);
  // The split box sits at the bottom of the scroll bar column.
  const CRect inside = Inside();
  const CPoint box(inside.right + 3, inside.bottom - 3);
  EXPECT_EQ(m_splitter.HitTest(box), 1);
  EXPECT_EQ(m_splitter.HitTest(CPoint(inside.right + 3, 2)), 0) << "not at the top";
  m_splitter.GetRowInfo(0, height, minimum);
  // Read while one row fills the splitter, because the split overwrites the height that the last
  // check halves.
  const int firstRow = height;
  // The double click itself (a single press on the box would start a drag
  // that splits where it is released).
  m_splitter.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(box.x, box.y));
  Pump();
  EXPECT_EQ(m_splitter.GetRowCount(), 2);
  EXPECT_TRUE(m_template.IsWindowVisible());
  EXPECT_EQ(m_template.GetDlgCtrlID(), m_splitter.IdFromRowCol(1, 0)) << "its id back";
  m_splitter.GetRowInfo(0, height, minimum);
  // Integer division: a row of 361 would be split at 180.
  EXPECT_EQ(height, firstRow / 2);
}

TEST_F(PaneSplitter, WithTheFirstPaneHiddenTheSplitBoxSitsAtTheTop) {
  m_splitter.DeleteRow(0);
  Pump();
  EXPECT_FALSE(m_editor.IsWindowVisible());
  EXPECT_TRUE(m_template.IsWindowVisible());
  const CRect inside = Inside();
  EXPECT_EQ(m_splitter.HitTest(CPoint(inside.right + 3, 2)), 1);
  // The box sits at the end where the hidden pane will return, the reverse of the case with the
  // lower pane hidden.
  EXPECT_EQ(m_splitter.HitTest(CPoint(inside.right + 3, inside.bottom - 3)), 0);
  // Split again: both panes come back with their own ids.
  m_splitter.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(inside.right + 3, 2));
  Pump();
  EXPECT_EQ(m_editor.GetDlgCtrlID(), m_splitter.IdFromRowCol(0, 0));
  EXPECT_EQ(m_template.GetDlgCtrlID(), m_splitter.IdFromRowCol(1, 0));
  EXPECT_TRUE(m_editor.IsWindowVisible());
}

TEST(PaneSplitterSizes, RowsTakeTheirIdealSizesAndALowSplitterShowsOnlyTheFirst) {
  const int border = 1;
  using Info = CSplitterWnd::CRowColInfo;
  // Each row gives its minimum, ideal and current size. In the first case 300 - 100 - 4 for the
  // gap leaves 196 for the second row.
  const struct {
    std::vector<Info> rows;
    int available;
    std::vector<int> sizes;
  } cases[] = {
      {{{0, 100, 0}, {0, 0, 0}}, 300, {100, 196}},
      // Less room than the second row's minimum: the first row takes it.
      {{{0, 0, 0}, {50, 0, 0}}, 40, {37, 0}},
      // Too little for the ideal: the first row takes it all, less the gap
      // that would follow it.
      {{{0, 100, 0}, {0, 0, 0}}, 60, {57, 0}},
      {{{0, 100, 0}}, -5, {0}},
  };
  // The gap is 4 and the border 1. A first row left alone loses 4 - 1 = 3, so 40 gives 37 and 60
  // gives 57; a negative length gives 0.
  for (const auto& c : cases) EXPECT_EQ(KcPaneSplitterWnd::LayoutSizes(c.rows, c.available, 4, border), c.sizes) << c.available;
}

TEST(ControlBarPane, TheBarAcrossTheTopAndTheContentBelow) {
  CWnd host, bar, content;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Pane", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
  KcControlBarPane pane;
  ASSERT_TRUE(pane.Create(&host, nullptr, 100));
  for (CWnd* each : {&bar, &content})
    ASSERT_TRUE(each->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &pane, 0));
  pane.SetControlBar(&bar);
  pane.SetPane(&content);
  EXPECT_EQ(pane.GetControlBarHeight(), 19);
  // At height 15 the pane is lower than its 19 pixel bar: the content becomes empty at 19, not
  // inverted, and the bar keeps its full height.
  const struct {
    int height;
    CRect content;
  } cases[] = {{120, CRect(0, 19, 150, 120)}, {15, CRect(0, 19, 150, 19)}};
  for (const auto& c : cases) {
    pane.MoveWindow(0, 0, 150, c.height);
    pane.RecalcLayout();
    CRect rect;
    content.GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, while the expected rectangles are relative to
    // the pane.
    pane.ScreenToClient(&rect);
    EXPECT_EQ(rect, c.content) << c.height;
    bar.GetWindowRect(&rect);
    pane.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 150, 19));
  }
  // Takes the pane, bar and content windows with it while their CWnd objects are still in scope.
  host.DestroyWindow();
}

}  // namespace
