// The resizable docking bar on a headless frame, driven by synthetic drags:
// rows of bars share their length, edges move length between neighbours or
// the thickness of the row, the hide button hides, and the floating state
// is kept per bar in the user's registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dockui/splitter_dialog_bar.h"
#include "dockui/tests/dockui_test_support.h"
#include "helpers/reg_key.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/system_metrics.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::synthetic::MouseButton;

constexpr UINT kFirstBarId = 0xE900 + 40;

class TestBar : public KcSplitterDialogBar {
 public:
  UINT GetTitleStringID() override { return m_title; }
  UINT m_title = 0;
};

class DockFrame : public CMDIFrameWnd {
 public:
  TestBar m_first;
  TestBar m_second;

  BOOL Build() {
    if (!Create(nullptr, "Studio", WS_OVERLAPPEDWINDOW, CRect(30, 30, 830, 630))) return FALSE;
    EnableDocking(CBRS_ALIGN_ANY);
    for (TestBar* bar : {&m_first, &m_second}) {
      const UINT id = bar == &m_first ? kFirstBarId : kFirstBarId + 1;
      if (!bar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_LEFT, id)) return FALSE;
      bar->EnableDocking(CBRS_ALIGN_ANY);
    }
    DockControlBar(&m_first, AFX_IDW_DOCKBAR_LEFT);
    // The second bar goes below the first, in its row.
    CRect rect;
    m_first.GetWindowRect(&rect);
    rect.OffsetRect(0, rect.Height() / 2);
    DockControlBar(&m_second, AFX_IDW_DOCKBAR_LEFT, &rect);
    RecalcLayout();
    return TRUE;
  }
};

class SplitterDialogBar : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new DockFrame;
    ASSERT_TRUE(m_frame->Build());
    m_app.m_pMainWnd = m_frame;
    m_frame->ShowWindow(SW_SHOW);
    Pump();
    m_frame->RecalcLayout();
    Pump();
  }
  void TearDown() override {
    korvane::synthetic::MoveMouse(POINT{1, 1});
    m_app.m_pMainWnd = nullptr;
    m_frame->DestroyWindow();
    Pump();
  }
  void Pump() { dockui_test::Pump(m_app); }
  CDockBar* LeftDockBar() { return static_cast<CDockBar*>(m_frame->GetDlgItem(AFX_IDW_DOCKBAR_LEFT)); }
  // The middle of the bar's edge (a hit-test code), in screen coordinates.
  static POINT EdgeMiddle(KcSplitterDialogBar& bar, UINT code) {
    CRect rect;
    bar.GetWindowRect(&rect);
    switch (code) {
      case HTTOP: return POINT{rect.CenterPoint().x, rect.top + 2};
      case HTBOTTOM: return POINT{rect.CenterPoint().x, rect.bottom - 3};
      case HTLEFT: return POINT{rect.left + 2, rect.CenterPoint().y};
      default: return POINT{rect.right - 3, rect.CenterPoint().y};
    }
  }
  void DragEdge(KcSplitterDialogBar& bar, UINT code, int dx, int dy) {
    const POINT from = EdgeMiddle(bar, code);
    korvane::synthetic::MoveMouse(from);
    Pump();
    korvane::synthetic::PressButton(MouseButton::Left);
    Pump();
    ASSERT_TRUE(bar.m_bTracking) << "the press on edge " << code << " starts a drag";
    korvane::synthetic::MoveMouse(POINT{from.x + dx / 2, from.y + dy / 2});
    Pump();
    korvane::synthetic::MoveMouse(POINT{from.x + dx, from.y + dy});
    Pump();
    korvane::synthetic::ReleaseButton(MouseButton::Left);
    Pump();
    EXPECT_FALSE(bar.m_bTracking);
  }
  int RowLength() { return LeftDockBar()->m_rectLayout.Height() - 2; }

  CWinApp m_app{"Dockui"};
  DockFrame* m_frame = nullptr;
};

TEST_F(SplitterDialogBar, TwoBarsShareTheRowAndItsEdges) {
  TestBar& first = m_frame->m_first;
  TestBar& second = m_frame->m_second;
  ASSERT_TRUE(first.IsVertDocked());
  ASSERT_EQ(KcSplitterDialogBar::m_arrBars.GetSize(), 2);
  // One row: both bars between the same nulls.
  CDockBar* dock = LeftDockBar();
  const int nFirst = dock->FindBar(&first), nSecond = dock->FindBar(&second);
  ASSERT_EQ(nSecond, nFirst + 1) << "one row";
  // The row's length is shared: the lengths less 2 each fill height - 2.
  EXPECT_EQ(first.m_szVert.cy - 2 + second.m_szVert.cy - 2, RowLength());
  EXPECT_EQ(first.m_szVert.cx, second.m_szVert.cx) << "one thickness";
  // The first bar's bottom edge and the second's top edge face each other;
  // the right edges face the middle of the frame.
  EXPECT_EQ(first.m_dwSCBStyle, 2u | 8u);
  EXPECT_EQ(second.m_dwSCBStyle, 2u | 4u);
  EXPECT_FALSE(dockui_test::SavePicture(m_frame->m_hWnd, "docked_row").empty());

  // The edge between them moves length from one to the other.
  const LONG firstBefore = first.m_szVert.cy, secondBefore = second.m_szVert.cy;
  DragEdge(first, HTBOTTOM, 0, 40);
  EXPECT_EQ(first.m_szVert.cy, firstBefore + 40);
  EXPECT_EQ(second.m_szVert.cy, secondBefore - 40);
  // As far as the neighbour's minimum.
  DragEdge(first, HTBOTTOM, 0, 2000);
  EXPECT_EQ(second.m_szVert.cy, second.m_szMin.cy);
  EXPECT_EQ(first.m_szVert.cy + second.m_szVert.cy, firstBefore + secondBefore);

  // The outer edge changes the thickness of the whole row.
  const LONG width = first.m_szVert.cx;
  DragEdge(first, HTRIGHT, 30, 0);
  EXPECT_EQ(first.m_szVert.cx, width + 30);
  EXPECT_EQ(second.m_szVert.cx, width + 30);
  // A drag past the frame's free client area stops 4 pixels short of it.
  CRect free;
  m_frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &free, nullptr, TRUE);
  const LONG widest = first.m_szVert.cx + free.Width() - 4;
  DragEdge(second, HTRIGHT, 2000, 0);
  EXPECT_EQ(second.m_szVert.cx, widest);
  EXPECT_EQ(first.m_szVert.cx, widest);
}

TEST_F(SplitterDialogBar, ABarShownAgainKeepsItsLength) {
  TestBar& first = m_frame->m_first;
  TestBar& second = m_frame->m_second;
  DragEdge(first, HTBOTTOM, 0, -60);
  const LONG secondLength = second.m_szVert.cy;
  m_frame->ShowControlBar(&second, FALSE, FALSE);
  Pump();
  EXPECT_EQ(first.m_szVert.cy - 2, RowLength()) << "alone, the first bar takes the row";
  m_frame->ShowControlBar(&second, TRUE, FALSE);
  Pump();
  EXPECT_EQ(second.m_szVert.cy, secondLength) << "shown again, its length is kept";
  EXPECT_EQ(first.m_szVert.cy - 2 + second.m_szVert.cy - 2, RowLength()) << "the first absorbs the rest";
}

TEST_F(SplitterDialogBar, DelayedShowsOfARowTakeEffectTogetherAtTheNextLayout) {
  TestBar& first = m_frame->m_first;
  TestBar& second = m_frame->m_second;
  m_frame->ShowControlBar(&second, FALSE, TRUE);
  EXPECT_TRUE(second.IsWindowVisible()) << "only at the next layout";
  // A layout that only measures leaves the bars alone.
  CRect free;
  m_frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &free, nullptr, TRUE);
  EXPECT_TRUE(second.IsWindowVisible());
  EXPECT_NE(second.m_nStateFlags & CControlBar::delayHide, 0u);
  m_frame->RecalcLayout();
  EXPECT_FALSE(second.IsWindowVisible());
  EXPECT_EQ(second.m_nStateFlags & CControlBar::delayHide, 0u);
  EXPECT_EQ(first.m_szVert.cy - 2, RowLength()) << "alone, the first bar takes the row";
  m_frame->ShowControlBar(&second, TRUE, TRUE);
  m_frame->RecalcLayout();
  EXPECT_TRUE(second.IsWindowVisible());
  EXPECT_EQ(first.m_szVert.cy - 2 + second.m_szVert.cy - 2, RowLength());
}

TEST_F(SplitterDialogBar, ARowWhoseMinimumsDoNotFitGivesTheBarARowOfItsOwn) {
  TestBar& first = m_frame->m_first;
  TestBar& second = m_frame->m_second;
  first.m_szMin.cy = second.m_szMin.cy = RowLength();
  m_frame->RecalcLayout();
  Pump();
  CDockBar* dock = LeftDockBar();
  const int nFirst = dock->FindBar(&first), nSecond = dock->FindBar(&second);
  ASSERT_GE(nFirst, 0);
  ASSERT_GE(nSecond, 0);
  const int low = std::min(nFirst, nSecond), high = std::max(nFirst, nSecond);
  bool separated = false;
  for (int i = low; i < high; ++i) separated = separated || dock->m_arrBars[i] == nullptr;
  EXPECT_TRUE(separated) << "a null between them: two rows";
}

TEST_F(SplitterDialogBar, TheHideButtonRisesUnderTheMouseAndHidesTheBar) {
  TestBar& second = m_frame->m_second;
  CRect window;
  second.GetWindowRect(&window);
  CRect button = second.m_biHide.GetRect();
  button.OffsetRect(window.TopLeft());
  EXPECT_EQ(second.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y)), HTCLOSE);
  korvane::synthetic::MoveMouse(button.CenterPoint());
  Pump();
  EXPECT_TRUE(second.m_biHide.m_bRaised) << "raised at the next idle update";
  korvane::synthetic::Click(button.CenterPoint());
  Pump();
  EXPECT_FALSE(second.IsWindowVisible());
}

// A click on the gripper is no drag: the bar stays in its row with its size.
// Double clicks there float it and, on its floating frame's caption, bring it
// back into the row it came from.
TEST_F(SplitterDialogBar, AGripperClickKeepsTheBarAndDoubleClicksGoThereAndBack) {
  TestBar& first = m_frame->m_first;
  TestBar& second = m_frame->m_second;
  CDockBar* dock = LeftDockBar();
  CRect before;
  first.GetWindowRect(&before);
  const CSize size = first.m_szVert;
  // In the gripper strip at the top, left of the hide button.
  const POINT gripper{before.left + 30, before.top + 9};
  ASSERT_EQ(first.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(gripper.x, gripper.y)), HTCLIENT);
  const auto inOneRow = [&] {
    const int nFirst = dock->FindBar(&first), nSecond = dock->FindBar(&second);
    return nFirst >= 0 && nSecond == nFirst + 1;
  };

  korvane::synthetic::Click(gripper);
  Pump();
  ASSERT_EQ(first.m_pDockBar, dock) << "still on the left";
  EXPECT_TRUE(inOneRow());
  EXPECT_EQ(first.m_szVert, size);
  CRect after;
  first.GetWindowRect(&after);
  EXPECT_EQ(after, before);

  korvane::synthetic::DoubleClick(gripper);
  Pump();
  ASSERT_TRUE(first.IsFloating());
  CFrameWnd* floating = AfxGetParentFrame(&first);
  ASSERT_NE(floating, nullptr);
  CRect frame, client;
  floating->GetWindowRect(&frame);
  floating->GetClientRect(&client);
  floating->ClientToScreen(&client);
  const POINT caption{frame.left + 12, (frame.top + client.top) / 2};
  ASSERT_EQ(floating->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
  korvane::synthetic::DoubleClick(caption);
  Pump();
  ASSERT_EQ(first.m_pDockBar, dock) << "back on the left";
  EXPECT_TRUE(inOneRow()) << "in its row, before the second bar";
  first.GetWindowRect(&after);
  EXPECT_EQ(after, before);
}

TEST_F(SplitterDialogBar, AClickOnAFloatingBarLeavesItFloating) {
  TestBar& first = m_frame->m_first;
  // Floating over the left side, where a drag would dock it.
  CRect client;
  m_frame->GetClientRect(&client);
  m_frame->ClientToScreen(&client);
  m_frame->FloatControlBar(&first, CPoint(client.left + 2, client.top + 120));
  Pump();
  ASSERT_TRUE(first.IsFloating());
  CRect bar;
  first.GetWindowRect(&bar);
  // In the client area, inside the bar's 5-pixel border.
  korvane::synthetic::Click(POINT{bar.left + 8, bar.CenterPoint().y});
  Pump();
  EXPECT_TRUE(first.IsFloating());
  CRect after;
  first.GetWindowRect(&after);
  EXPECT_EQ(after, bar);
}

// A floating bar's caption shows its frame's activation: active while the
// frame or the floating frame is the active window, inactive while another
// window is.
TEST_F(SplitterDialogBar, AFloatingBarsCaptionShowsItsFramesActivation) {
  TestBar& first = m_frame->m_first;
  m_frame->FloatControlBar(&first, CPoint(300, 200));
  Pump();
  CFrameWnd* floating = AfxGetParentFrame(&first);
  ASSERT_NE(floating, nullptr);
  auto* other = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(other->Create(nullptr, "Other", WS_OVERLAPPEDWINDOW, CRect(700, 500, 900, 640)));
  other->ShowWindow(SW_SHOWNOACTIVATE);
  // A pixel of a caption between its left end and its buttons.
  const auto caption = [](CWnd& window) {
    CRect frame, client;
    window.GetWindowRect(&frame);
    window.GetClientRect(&client);
    window.ClientToScreen(&client);
    CWindowDC dc(&window);
    return dc.GetPixel(frame.Width() / 3, (client.top - frame.top) / 2);
  };
  const COLORREF active = ::GetSysColor(COLOR_ACTIVECAPTION), inactive = ::GetSysColor(COLOR_INACTIVECAPTION);
  const struct {
    const char* name;
    CWnd* activated;
    COLORREF caption;
  } steps[] = {
      {"the frame", m_frame, active},           {"frame to floating frame", floating, active},
      {"floating frame to another", other, inactive}, {"another to frame", m_frame, active},
      {"frame to another", other, inactive},    {"another to floating frame", floating, active},
      {"floating frame to frame", m_frame, active},   {"frame to floating frame again", floating, active},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.activated->SetActiveWindow();
    Pump();
    EXPECT_EQ(caption(*m_frame), step.caption);
    EXPECT_EQ(caption(*floating), step.caption);
  }
  // Both captions active, the floating frame over the frame.
  EXPECT_FALSE(dockui_test::SavePicture(m_frame->m_hWnd, "floating_bar_active").empty());
  other->DestroyWindow();
}

TEST_F(SplitterDialogBar, TheTitleStringNamesTheBarAndResetTakesTheDockedLength) {
  TestBar titled;
  titled.m_title = 17167;  // a string of the shared resources
  ASSERT_TRUE(titled.Create(m_frame, WS_CHILD | CBRS_LEFT, kFirstBarId + 9));
  CString text;
  titled.GetWindowText(text);
  EXPECT_EQ(text, CString("More Colors..."));
  EXPECT_EQ(titled.GetWindowContextHelpId(), 17167u);
  titled.DestroyWindow();
  // Reset: a docked bar takes the length of the rectangle its dock context
  // remembers.
  TestBar& first = m_frame->m_first;
  ASSERT_NE(first.m_pDockContext, nullptr);
  first.m_pDockContext->m_rectMRUDockPos.SetRect(0, 0, 150, 260);
  first.onResetState();
  EXPECT_EQ(first.m_szVert, CSize(150, 260));
}

// ------------------------------------------------------------- row geometry

// A frame whose sizing bars share one row of one side, with the frame's
// layouts counted.
class RowFrame : public CMDIFrameWnd {
 public:
  TestBar m_bars[3];
  int m_layouts = 0;

  void RecalcLayout(BOOL bNotify = TRUE) override {
    ++m_layouts;
    CMDIFrameWnd::RecalcLayout(bNotify);
  }
  // Docks the first count bars in one row of the side, in order.
  BOOL Build(UINT side, int count) {
    if (!Create(nullptr, "Studio", WS_OVERLAPPEDWINDOW, CRect(30, 30, 830, 630))) return FALSE;
    EnableDocking(CBRS_ALIGN_ANY);
    const bool horz = side == AFX_IDW_DOCKBAR_TOP || side == AFX_IDW_DOCKBAR_BOTTOM;
    for (int i = 0; i < count; ++i) {
      if (!m_bars[i].Create(this, WS_CHILD | WS_VISIBLE | CBRS_LEFT, kFirstBarId + 20 + i)) return FALSE;
      m_bars[i].EnableDocking(CBRS_ALIGN_ANY);
      if (i == 0) {
        DockControlBar(&m_bars[0], side);
      } else {
        // Half along the previous bar: after it, in its row.
        CRect rect;
        m_bars[i - 1].GetWindowRect(&rect);
        rect.OffsetRect(horz ? rect.Width() / 2 : 0, horz ? 0 : rect.Height() / 2);
        DockControlBar(&m_bars[i], side, &rect);
      }
      RecalcLayout();
    }
    return TRUE;
  }
};

class SplitterDialogBarRows : public ::testing::Test {
 protected:
  void TearDown() override {
    m_app.m_pMainWnd = nullptr;
    if (m_frame != nullptr) m_frame->DestroyWindow();
    Pump();
  }
  void Pump() { dockui_test::Pump(m_app); }

  CWinApp m_app{"Dockui"};
  RowFrame* m_frame = nullptr;
};

TEST_F(SplitterDialogBarRows, BarsOfARowOverlapByTwoPixelsAndTheDockBarAgrees) {
  void* const kPlaceholder = reinterpret_cast<void*>(static_cast<UINT_PTR>(0x4321));
  const struct {
    const char* name;
    UINT side;
    int count;
    int hidden;        // the bar hidden, -1 for none
    bool placeholder;  // a placeholder before the last bar
  } cases[] = {
      {"left_one", AFX_IDW_DOCKBAR_LEFT, 1, -1, false},
      {"left_two", AFX_IDW_DOCKBAR_LEFT, 2, -1, false},
      {"left_three", AFX_IDW_DOCKBAR_LEFT, 3, -1, false},
      {"left_three_middle_hidden", AFX_IDW_DOCKBAR_LEFT, 3, 1, false},
      {"left_three_placeholder", AFX_IDW_DOCKBAR_LEFT, 3, -1, true},
      {"right_two", AFX_IDW_DOCKBAR_RIGHT, 2, -1, false},
      {"top_one", AFX_IDW_DOCKBAR_TOP, 1, -1, false},
      {"top_two", AFX_IDW_DOCKBAR_TOP, 2, -1, false},
      {"top_three", AFX_IDW_DOCKBAR_TOP, 3, -1, false},
      {"top_three_first_hidden", AFX_IDW_DOCKBAR_TOP, 3, 0, false},
      {"bottom_three_placeholder", AFX_IDW_DOCKBAR_BOTTOM, 3, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_frame = new RowFrame;
    ASSERT_TRUE(m_frame->Build(c.side, c.count));
    m_app.m_pMainWnd = m_frame;
    m_frame->ShowWindow(SW_SHOW);
    auto* dock = static_cast<CDockBar*>(m_frame->GetDlgItem(static_cast<int>(c.side)));
    ASSERT_NE(dock, nullptr);
    if (c.placeholder) dock->m_arrBars.InsertAt(dock->FindBar(&m_frame->m_bars[c.count - 1]), kPlaceholder);
    if (c.hidden >= 0) m_frame->ShowControlBar(&m_frame->m_bars[c.hidden], FALSE, FALSE);
    m_frame->RecalcLayout();
    Pump();
    Pump();

    const bool horz = c.side == AFX_IDW_DOCKBAR_TOP || c.side == AFX_IDW_DOCKBAR_BOTTOM;
    std::vector<TestBar*> shown;
    for (int i = 0; i < c.count; ++i) {
      ASSERT_GE(dock->FindBar(&m_frame->m_bars[i]), 0);
      if (i != c.hidden) shown.push_back(&m_frame->m_bars[i]);
    }
    // One row: no null between the first and the last bar.
    for (int i = dock->FindBar(&m_frame->m_bars[0]); i < dock->FindBar(&m_frame->m_bars[c.count - 1]); ++i)
      ASSERT_NE(dock->m_arrBars[i], nullptr) << "one row at " << i;

    // End to end from 2 pixels before the side, each bar 2 pixels over the
    // one before, 2 pixels up in the top side; every bar as long as its size.
    int along = -2;
    int thickness = -1;
    for (TestBar* bar : shown) {
      CRect rect;
      bar->GetWindowRect(&rect);
      dock->ScreenToClient(&rect);
      const CSize size = horz ? bar->m_szHorz : bar->m_szVert;
      EXPECT_EQ(rect.Size(), size);
      EXPECT_EQ(horz ? rect.left : rect.top, along);
      EXPECT_EQ(horz ? rect.top : rect.left, c.side == AFX_IDW_DOCKBAR_TOP ? -2 : 0);
      if (thickness < 0) thickness = horz ? size.cy : size.cx;
      EXPECT_EQ(horz ? size.cy : size.cx, thickness) << "one thickness";
      along += (horz ? size.cx : size.cy) - 2;
    }
    // The row fills its length, the dock bar's width + 2 or height - 2: the
    // last bar ends there (2 pixels past the side's right, 2 short of its
    // bottom).
    const CRect room = dock->m_rectLayout;
    EXPECT_EQ(along + 2, horz ? room.Width() + 2 : room.Height() - 2);
    // The dock bar ends where its row does across the side.
    CRect side;
    dock->GetClientRect(&side);
    EXPECT_EQ(horz ? side.Height() : side.Width(), thickness + (c.side == AFX_IDW_DOCKBAR_TOP ? -2 : 0));

    // The row is in place: laying the frame out again moves no bar and asks
    // for no further layout.
    std::vector<CRect> before;
    for (TestBar* bar : shown) {
      CRect rect;
      bar->GetWindowRect(&rect);
      before.push_back(rect);
    }
    m_frame->m_layouts = 0;
    m_frame->RecalcLayout();
    Pump();
    Pump();
    EXPECT_EQ(m_frame->m_layouts, 1) << "no layout asked after the layout";
    for (size_t i = 0; i < shown.size(); ++i) {
      CRect rect;
      shown[i]->GetWindowRect(&rect);
      EXPECT_EQ(rect, before[i]) << "bar " << i;
    }
    if (c.count == 3 && c.hidden < 0 && !c.placeholder) {
      EXPECT_FALSE(dockui_test::SavePicture(m_frame->m_hWnd, std::string("docked_") + c.name).empty());
    }

    m_app.m_pMainWnd = nullptr;
    m_frame->DestroyWindow();
    Pump();
    m_frame = nullptr;
  }
}

TEST(SplitterDialogBarEdges, EdgeCodes) {
  const struct {
    int edge;
    UINT code;
  } cases[] = {{0, HTLEFT}, {1, HTTOP}, {2, HTRIGHT}, {3, HTBOTTOM}, {4, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(KcSplitterDialogBar::GetEdgeHTCode(c.edge), c.code) << c.edge;
}

TEST(SplitterDialogBarCorners, AFloatingBarFollowsTheCornerItIsSizedAt) {
  const CRect frame(100, 100, 400, 350);
  const CSize minimum(112, 27);
  const int caption = 15;
  const struct {
    UINT corner;
    CPoint cursor;
    CSize size;
    LONG top, left;
  } cases[] = {
      {WMSZ_TOPLEFT, CPoint(150, 120), CSize(250 - 3, 215 - 1), 117, 149},
      {WMSZ_TOPRIGHT, CPoint(450, 120), CSize(350, 215 - 1), 117, 100},
      {WMSZ_BOTTOMLEFT, CPoint(150, 400), CSize(250 - 3, 285), 100, 149},
      {WMSZ_BOTTOMRIGHT, CPoint(450, 400), CSize(350, 285), 100, 100},
      // Past the opposite corner: the minimum size.
      {WMSZ_BOTTOMRIGHT, CPoint(0, 0), CSize(112, 27), 100, 100},
      {WMSZ_TOPLEFT, CPoint(999, 999), CSize(112 - 3, 27 - 1), 308 - 3, 288 - 1},
  };
  for (const auto& c : cases) {
    const auto sizing = KcSplitterDialogBar::SizeAtCorner(c.corner, c.cursor, frame, minimum, caption);
    EXPECT_EQ(sizing.size, c.size) << c.corner;
    EXPECT_EQ(sizing.dragTop, c.top) << c.corner;
    EXPECT_EQ(sizing.dragLeft, c.left) << c.corner;
  }
}

TEST_F(SplitterDialogBar, AFloatingBarFollowsTheCornerOfItsFrame) {
  TestBar& first = m_frame->m_first;
  first.SetBarStyle(first.GetBarStyle() | CBRS_SIZE_DYNAMIC);
  m_frame->FloatControlBar(&first, CPoint(300, 200));
  Pump();
  ASSERT_TRUE(first.IsFloating());
  CFrameWnd* floating = AfxGetParentFrame(&first);
  ASSERT_NE(floating, nullptr);
  // The bar lets its frame size at the corners too.
  EXPECT_EQ(floating->GetStyle() & MFS_4THICKFRAME, 0u);
  CRect before;
  floating->GetWindowRect(&before);
  const POINT corner{before.right - 2, before.bottom - 2};
  ASSERT_EQ(floating->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTBOTTOMRIGHT);

  korvane::synthetic::MoveMouse(corner);
  Pump();
  korvane::synthetic::PressButton(MouseButton::Left);
  const POINT to{corner.x + 60, corner.y + 40};
  korvane::synthetic::MoveMouse(to);
  korvane::synthetic::ReleaseButton(MouseButton::Left);
  Pump();
  const auto expected = KcSplitterDialogBar::SizeAtCorner(
      WMSZ_BOTTOMRIGHT, CPoint(to), before, CSize(::GetSystemMetrics(SM_CXMIN), ::GetSystemMetrics(SM_CYMIN)),
      ::GetSystemMetrics(SM_CYSMCAPTION));
  EXPECT_EQ(first.m_szFloat, expected.size);
  CRect after;
  floating->GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), before.TopLeft());
  EXPECT_GT(after.Width(), before.Width());
  EXPECT_GT(after.Height(), before.Height());
  EXPECT_EQ(first.m_pDockContext->m_nHitTest, static_cast<UINT>(HTNOWHERE)) << "sizing is over";
}

TEST_F(SplitterDialogBar, AFrameWithSidesOnlyAnswersACornerAsItsSide) {
  auto* frame = new CMiniDockFrameWnd;
  ASSERT_TRUE(frame->Create(m_frame, CBRS_ALIGN_TOP));
  frame->ModifyStyle(0, WS_THICKFRAME | MFS_4THICKFRAME, SWP_FRAMECHANGED);
  frame->SetWindowPos(nullptr, 100, 100, 200, 120, SWP_NOZORDER | SWP_NOACTIVATE);
  CRect rect;
  frame->GetWindowRect(&rect);
  const struct {
    POINT point;
    LRESULT sides, corners;
  } cases[] = {
      {{rect.left + 1, rect.top + 1}, HTLEFT, HTTOPLEFT},
      {{rect.right - 2, rect.bottom - 2}, HTRIGHT, HTBOTTOMRIGHT},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.point.x, c.point.y)), c.sides);
    frame->ModifyStyle(MFS_4THICKFRAME, 0);
    EXPECT_EQ(frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.point.x, c.point.y)), c.corners);
    frame->ModifyStyle(0, MFS_4THICKFRAME);
  }
  frame->DestroyWindow();
}

class SplitterDialogBarState : public SplitterDialogBar {
 protected:
  static bool Read(UINT id, LPCTSTR name, DWORD& value) {
    CString key;
    key.Format("%s-%d", KcSplitterDialogBar::kBarMetricsKey, id);
    KcRegKey reg(HKEY_CURRENT_USER, key);
    return reg.QueryValue(name, value);
  }
};

TEST_F(SplitterDialogBarState, FloatingWritesItsRectangleDockedOnlyTheFlag) {
  TestBar& first = m_frame->m_first;
  m_frame->FloatControlBar(&first, CPoint(300, 200));
  Pump();
  ASSERT_TRUE(first.IsFloating());
  EXPECT_FALSE(dockui_test::SavePicture(m_frame->m_hWnd, "floating_bar").empty());
  first.saveAdditionalState();
  CRect rect;
  first.GetWindowRect(&rect);
  DWORD value = 99;
  ASSERT_TRUE(Read(kFirstBarId, "Floating", value));
  EXPECT_EQ(value, 1u);
  const struct {
    LPCTSTR name;
    LONG expected;
  } coordinates[] = {{"l", rect.left}, {"t", rect.top}, {"r", rect.right}, {"b", rect.bottom}};
  for (const auto& c : coordinates) {
    ASSERT_TRUE(Read(kFirstBarId, c.name, value)) << c.name;
    EXPECT_EQ(static_cast<LONG>(value), c.expected) << c.name;
  }
  // Docked: the flag alone; the rectangle stays as it was.
  m_frame->DockControlBar(&first, AFX_IDW_DOCKBAR_LEFT);
  Pump();
  first.saveAdditionalState();
  ASSERT_TRUE(Read(kFirstBarId, "Floating", value));
  EXPECT_EQ(value, 0u);
  ASSERT_TRUE(Read(kFirstBarId, "l", value));
  EXPECT_EQ(static_cast<LONG>(value), rect.left);
  // Another bar has no state.
  EXPECT_FALSE(Read(kFirstBarId + 7, "Floating", value));
}

// A saved floating rectangle gives the bar its size; the bar goes to its
// place only when the rectangle lies wholly inside the work area.
TEST_F(SplitterDialogBarState, ASavedRectangleGivesItsSizeAndInsideTheWorkAreaItsPlace) {
  CRect work;
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const struct {
    const char* what;
    CRect saved;
    bool placed;
  } cases[] = {
      {"inside", CRect(work.left + 60, work.top + 40, work.left + 300, work.top + 340), true},
      {"partly off", CRect(work.right - 100, work.top + 40, work.right + 140, work.top + 340), false},
  };
  const UINT id = kFirstBarId + 5;
  CString key;
  key.Format("%s-%d", KcSplitterDialogBar::kBarMetricsKey, id);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      KcRegKey reg(HKEY_CURRENT_USER, key);
      reg.SetValue("Floating", 1);
      reg.SetValue("l", static_cast<DWORD>(c.saved.left));
      reg.SetValue("t", static_cast<DWORD>(c.saved.top));
      reg.SetValue("r", static_cast<DWORD>(c.saved.right));
      reg.SetValue("b", static_cast<DWORD>(c.saved.bottom));
    }
    TestBar bar;
    ASSERT_TRUE(bar.Create(m_frame, WS_CHILD | CBRS_LEFT, id));
    EXPECT_EQ(bar.m_szFloat, CSize(240, 300));
    EXPECT_EQ(bar.m_szHorz, CSize(240, 300));
    // Not yet docked or floated: placed in its parent's client area.
    CRect rect;
    bar.GetWindowRect(&rect);
    bar.GetParent()->ScreenToClient(&rect);
    EXPECT_EQ(rect.TopLeft() == c.saved.TopLeft(), c.placed);
    bar.DestroyWindow();
    EXPECT_EQ(KcSplitterDialogBar::m_arrBars.GetSize(), 2);
  }
}

}  // namespace
