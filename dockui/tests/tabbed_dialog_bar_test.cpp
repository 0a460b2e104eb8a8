// The tabbed docking bar: one page per tab, the selected tab's page shown
// (the new one before the old one goes), Tab moving the focus between the
// tab strip and the active page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dockui/tabbed_dialog_bar.h"
#include "dockui/tests/dockui_test_support.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

std::vector<std::string>* g_shows = nullptr;

// A page that reports being shown and hidden.
class Page : public CWnd {
 protected:
  afx_msg void OnWindowPosChanged(WINDOWPOS* pos) {
    CWnd::OnWindowPosChanged(pos);
    CString text;
    GetWindowText(text);
    if (g_shows != nullptr && (pos->flags & SWP_SHOWWINDOW) != 0) g_shows->push_back("show " + std::string(text));
    if (g_shows != nullptr && (pos->flags & SWP_HIDEWINDOW) != 0) g_shows->push_back("hide " + std::string(text));
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Page, CWnd)
ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

class WorldBar : public KcTabbedDialogBar {
 public:
  WorldBar() : KcTabbedDialogBar(false) {}
  Page m_worlds, m_catalogue;
  UINT GetTitleStringID() override { return 0; }
  bool OnInitPages() override {
    KcTabbedDialogBarPagesDLP pages;
    for (Page* page : {&m_worlds, &m_catalogue}) {
      const char* name = page == &m_worlds ? "Worlds" : "Catalogue";
      if (!page->CreateEx(0, AfxRegisterWndClass(0), name, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10),
                          &GetTabCtrl(), 0))
        return false;
      pages.AddTail(page);
    }
    SetPages(pages);
    return true;
  }
};

class TabFrame : public CMDIFrameWnd {
 public:
  WorldBar m_bar;
};

class TabbedDialogBar : public ::testing::Test {
 protected:
  void SetUp() override {
    g_shows = &m_shows;
    m_frame = new TabFrame;
    ASSERT_TRUE(m_frame->Create(nullptr, "Studio", WS_OVERLAPPEDWINDOW, CRect(30, 30, 730, 530)));
    m_frame->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(m_frame->m_bar.Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0xE900 + 60));
    m_frame->m_bar.EnableDocking(CBRS_ALIGN_ANY);
    m_frame->DockControlBar(&m_frame->m_bar, AFX_IDW_DOCKBAR_LEFT);
    m_app.m_pMainWnd = m_frame;
    m_frame->ShowWindow(SW_SHOW);
    m_frame->RecalcLayout();
    Pump();
  }
  void TearDown() override {
    m_app.m_pMainWnd = nullptr;
    m_frame->DestroyWindow();
    Pump();
    g_shows = nullptr;
  }
  void Pump() { dockui_test::Pump(m_app); }

  std::vector<std::string> m_shows;
  CWinApp m_app{"Dockui"};
  TabFrame* m_frame = nullptr;
};

TEST_F(TabbedDialogBar, TheFirstPageShowsAndASwitchShowsTheNewPageFirst) {
  WorldBar& bar = m_frame->m_bar;
  ASSERT_NE(bar.GetTabCtrl().GetSafeHwnd(), nullptr) << "control 1004 is the tab control";
  ASSERT_EQ(bar.GetTabCtrl().GetItemCount(), 2);
  EXPECT_TRUE(bar.m_worlds.IsWindowVisible());
  EXPECT_FALSE(bar.m_catalogue.IsWindowVisible());
  EXPECT_EQ(bar.GetActivePage(), &bar.m_worlds);
  // Every page fills the tab control's display area.
  CRect area, page;
  bar.GetTabCtrl().GetClientRect(&area);
  bar.GetTabCtrl().AdjustRect(FALSE, &area);
  area.DeflateRect(2, 3);
  bar.m_catalogue.GetWindowRect(&page);
  bar.GetTabCtrl().ScreenToClient(&page);
  EXPECT_EQ(page, CRect(area.left, area.top, area.right - 1, area.bottom - 2));
  EXPECT_FALSE(dockui_test::SavePicture(m_frame->m_hWnd, "tabbed_bar").empty());

  m_shows.clear();
  CRect tab;
  bar.GetTabCtrl().GetItemRect(1, &tab);
  korvane::synthetic::Click(korvane::synthetic::ScreenPoint(bar.GetTabCtrl().m_hWnd, tab.CenterPoint().x,
                                                            tab.CenterPoint().y));
  Pump();
  EXPECT_EQ(bar.GetActivePage(), &bar.m_catalogue);
  EXPECT_EQ(m_shows, (std::vector<std::string>{"show Catalogue", "hide Worlds"}));
}

TEST_F(TabbedDialogBar, SetActivePageTakesOnlyItsOwnPages) {
  WorldBar& bar = m_frame->m_bar;
  Page stranger;
  ASSERT_TRUE(stranger.CreateEx(0, AfxRegisterWndClass(0), "Stranger", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5),
                                m_frame, 0));
  m_shows.clear();
  bar.SetActivePage(&stranger);
  EXPECT_TRUE(m_shows.empty());
  EXPECT_TRUE(bar.m_worlds.IsWindowVisible());
  bar.SetActivePage(&bar.m_catalogue);
  EXPECT_TRUE(bar.m_catalogue.IsWindowVisible());
  EXPECT_FALSE(bar.m_worlds.IsWindowVisible());
  EXPECT_EQ(bar.GetTabCtrl().GetCurSel(), 0) << "the selection itself stays";
  stranger.DestroyWindow();
}

TEST_F(TabbedDialogBar, TabMovesTheFocusIntoTheActivePage) {
  WorldBar& bar = m_frame->m_bar;
  bar.GetTabCtrl().SetFocus();
  korvane::synthetic::TapKey(VK_TAB);
  Pump();
  EXPECT_EQ(::GetFocus(), bar.m_worlds.m_hWnd) << "from the tab strip into the page";
  korvane::synthetic::TapKey(VK_TAB);
  Pump();
  EXPECT_EQ(::GetFocus(), bar.m_worlds.m_hWnd) << "Tab in the page: the page itself";
}

}  // namespace
