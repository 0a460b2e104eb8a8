// A demo frame of several documents with a menu bar, tool bars, a status
// bar, a docked dialog bar, a floating bar and a split child; scenarios on it
// by synthetic input and the responder: idle updates, accelerators, popup
// menus, drop-downs, dragging bars to float and back and the saved bar state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/bars/bars.h"
#include "platform/afx/docview/control_views.h"
#include "platform/afx/docview/doc_template.h"
#include "platform/afx/docview/document.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/frames/splitter_wnd.h"
#include "platform/afx/tests/data/afx_tests_resource.h"
#include "platform/afx/window_library.h"
#include "platform/kernel/module.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_responder.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

std::vector<std::string>* g_log = nullptr;

void Log(const std::string& line) {
  if (g_log != nullptr) g_log->push_back(line);
}

class DemoDoc : public CDocument {
  DECLARE_DYNCREATE(DemoDoc)
};
IMPLEMENT_DYNCREATE(DemoDoc, CDocument)

// The upper pane: the scene's objects in a report list, sortable by a click
// on a column's title.
class ListPaneView : public CListView {
  DECLARE_DYNCREATE(ListPaneView)
 public:
  void OnInitialUpdate() override {
    CListView::OnInitialUpdate();
    CListCtrl& list = GetListCtrl();
    if (list.GetItemCount() > 0) return;
    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_SHOWSELALWAYS);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.InsertColumn(0, "Object", LVCFMT_LEFT, 150);
    list.InsertColumn(1, "Kind", LVCFMT_LEFT, 90);
    list.InsertColumn(2, "Rows", LVCFMT_RIGHT, 60);
    const struct {
      const char* name;
      const char* kind;
      const char* rows;
    } objects[] = {{"Sales by region", "Chart", "48"}, {"Revenue axis", "Axis", "12"}, {"Legend", "Legend", "4"},
                   {"Title", "Text", "1"}};
    for (int i = 0; i < 4; ++i) {
      list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, objects[i].name, 0, 0, 0, i);
      list.SetItemText(i, 1, objects[i].kind);
      list.SetItemText(i, 2, objects[i].rows);
    }
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }

 protected:
  afx_msg void OnContextMenu(CWnd*, CPoint point) {
    CMenu menu;
    if (!menu.LoadMenu(IDR_DEMO_CONTEXT)) return;
    menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, AfxGetMainWnd());
  }
  afx_msg void OnRefresh() { Log("view: refresh"); }
  afx_msg void OnZoom() { Log("view: zoom"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(ListPaneView, CListView)
BEGIN_MESSAGE_MAP(ListPaneView, CListView)
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_DEMO_REFRESH, OnRefresh)
ON_COMMAND(ID_DEMO_ZOOM, OnZoom)
END_MESSAGE_MAP()

// The lower pane: the scene's tree of objects.
class TreePaneView : public CTreeView {
  DECLARE_DYNCREATE(TreePaneView)
 public:
  void OnInitialUpdate() override {
    CTreeView::OnInitialUpdate();
    CTreeCtrl& tree = GetTreeCtrl();
    if (tree.GetCount() > 0) return;
    tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
    HTREEITEM world = tree.InsertItem("World");
    HTREEITEM scene = tree.InsertItem("Scene 1", world);
    HTREEITEM chart = tree.InsertItem("Chart", scene);
    tree.InsertItem("Axis", chart);
    tree.InsertItem("Legend", chart);
    tree.InsertItem("Scene 2", world);
    tree.Expand(world, TVE_EXPAND);
    tree.Expand(scene, TVE_EXPAND);
    tree.Expand(chart, TVE_EXPAND);
    tree.SelectItem(chart);
  }
};
IMPLEMENT_DYNCREATE(TreePaneView, CTreeView)

class DemoChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(DemoChild)
 public:
  CSplitterWnd m_wndSplitter;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override {
    if (!m_wndSplitter.CreateStatic(this, 2, 1)) return FALSE;
    return m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(ListPaneView), CSize(0, 90), pContext) &&
           m_wndSplitter.CreateView(1, 0, RUNTIME_CLASS(TreePaneView), CSize(0, 0), pContext);
  }
};
IMPLEMENT_DYNCREATE(DemoChild, CMDIChildWnd)

constexpr UINT kFormatBarId = AFX_IDW_TOOLBAR + 6;

// Five 16 x 15 images in one strip, each a coloured shape.
HBITMAP MakeImages() {
  CClientDC screen(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, 16 * 6, 15);
  CBitmap* pOld = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, 16 * 6, 15, ::GetSysColor(COLOR_BTNFACE));
  const COLORREF colours[] = {RGB(0, 0, 160), RGB(0, 128, 0), RGB(192, 0, 0), RGB(128, 0, 128), RGB(0, 128, 128),
                              RGB(160, 96, 0)};
  for (int i = 0; i < 6; ++i) {
    dc.FillSolidRect(i * 16 + 2, 2, 12, 11, colours[i]);
    dc.FillSolidRect(i * 16 + 5, 5, 6, 5, RGB(255, 255, 255));
  }
  dc.SelectObject(pOld);
  return static_cast<HBITMAP>(bitmap.Detach());
}

class DemoFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(DemoFrame)
 public:
  CToolBar m_wndToolBar;
  CToolBar m_wndFormatBar;
  CStatusBar m_wndStatusBar;
  CDialogBar m_wndDialogBar;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
    static const UINT kButtons[] = {ID_DEMO_FILE_NEW, ID_DEMO_FILE_OPEN, ID_SEPARATOR, ID_DEMO_REFRESH,
                                    ID_DEMO_NOBODY, ID_DEMO_ZOOM};
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER) ||
        !m_wndToolBar.SetButtons(kButtons, 6) || !m_wndToolBar.SetBitmap(MakeImages()))
      return -1;
    m_wndToolBar.SetButtonStyle(5, TBBS_DROPDOWN);
    m_wndToolBar.SetWindowText("Standard");
    static const UINT kFormat[] = {ID_DEMO_BOLD, ID_DEMO_REFRESH, ID_DEMO_ZOOM};
    if (!m_wndFormatBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC, kFormatBarId) ||
        !m_wndFormatBar.SetButtons(kFormat, 3) || !m_wndFormatBar.SetBitmap(MakeImages()))
      return -1;
    m_wndFormatBar.SetButtonStyle(0, TBBS_CHECKBOX);
    m_wndFormatBar.SetWindowText("Format");
    static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 3)) return -1;
    if (!m_wndDialogBar.Create(this, IDD_DIALOG_BAR, WS_VISIBLE | CBRS_LEFT, AFX_IDW_DIALOGBAR)) return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndFormatBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndDialogBar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&m_wndDialogBar, AFX_IDW_DOCKBAR_LEFT);
    DockControlBar(&m_wndFormatBar, AFX_IDW_DOCKBAR_TOP);
    return 0;
  }
  afx_msg void OnUpdateRefresh(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
  afx_msg void OnDropDown(NMHDR* pNMHDR, LRESULT* pResult) {
    Log("frame: drop-down " + std::to_string(reinterpret_cast<NMTOOLBAR*>(pNMHDR)->iItem));
    *pResult = 0;
  }
  afx_msg void OnBarButton() { Log("frame: dialog bar apply"); }
  afx_msg void OnBold() { Log("frame: bold"); }

  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(DemoFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(DemoFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, OnDropDown)
ON_COMMAND(IDC_BAR_BUTTON, OnBarButton)
ON_COMMAND(ID_DEMO_BOLD, OnBold)
END_MESSAGE_MAP()

// Answers popup menus with a command.
class MenuResponder : public korvane::ModalResponder {
 public:
  UINT command = 0;
  std::optional<UINT> AnswerPopupMenu(const korvane::PopupMenuQuery&) override {
    if (command == 0) return std::nullopt;
    return command;
  }
};

class DemoFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &m_log;
    ASSERT_TRUE(AfxInitExtensionModule(m_resources, ::LoadLibraryA("afx_test_resources.dll")));
    new CDynLinkLibrary(m_resources);
    m_app.SetRegistryKey("Korvane Tests");
    m_app.AddDocTemplate(new CMultiDocTemplate(IDR_DEMO_SCENE, RUNTIME_CLASS(DemoDoc),
                                               RUNTIME_CLASS(DemoChild), RUNTIME_CLASS(ListPaneView)));
    m_pFrame = new DemoFrame;
    ASSERT_TRUE(m_pFrame->LoadFrame(IDR_DEMO));
    m_app.m_pMainWnd = m_pFrame;
    m_pFrame->MoveWindow(20, 20, 760, 520);
    m_pFrame->ShowWindow(SW_SHOW);
    m_app.OnCmdMsg(ID_DEMO_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    m_pFrame->FloatControlBar(&m_pFrame->m_wndFormatBar, CPoint(520, 380));
    Pump();
  }
  void TearDown() override {
    m_app.m_pMainWnd = nullptr;
    m_pFrame->DestroyWindow();
    Pump();
    HMODULE hModule = m_resources.hModule;
    AfxTermExtensionModule(m_resources);
    ::FreeLibrary(hModule);
    g_log = nullptr;
  }
  // Runs what is queued through the application's message pump, as its loop would.
  void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) m_app.PumpMessage();
    m_app.OnIdle(0);
    m_app.OnIdle(1);
  }
  CPoint ScreenPoint(CWnd* pWnd, CPoint point) {
    pWnd->ClientToScreen(&point);
    return point;
  }
  CRect ScreenRect(CWnd* pWnd) {
    CRect rect;
    pWnd->GetWindowRect(&rect);
    return rect;
  }

  korvane::test::ScopedTestFolder m_folder;
  AFX_EXTENSION_MODULE m_resources;
  std::vector<std::string> m_log;
  MenuResponder m_responder;
  korvane::ScopedModalResponder m_scope{m_responder};
  CWinApp m_app{"Demo"};
  DemoFrame* m_pFrame = nullptr;
};

TEST_F(DemoFrameTest, DemoFrameShowsEveryPart) {
  ASSERT_NE(::GetMenu(m_pFrame->m_hWnd), nullptr) << "the menu bar";
  EXPECT_FALSE(m_pFrame->m_wndToolBar.IsFloating());
  EXPECT_TRUE(m_pFrame->m_wndFormatBar.IsFloating());
  EXPECT_EQ(m_pFrame->m_wndDialogBar.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_LEFT);
  CMDIChildWnd* pChild = m_pFrame->MDIGetActive();
  ASSERT_NE(pChild, nullptr);
  auto* pDemoChild = static_cast<DemoChild*>(pChild);
  EXPECT_EQ(pDemoChild->m_wndSplitter.GetRowCount(), 2);
  CString message;
  m_pFrame->m_wndStatusBar.GetWindowText(message);
  EXPECT_EQ(message, CString("Ready")) << "the idle prompt";
  m_pFrame->UpdateWindow();
  // The frame as the screen shows it, the floating bar's mini frame over it.
  const std::string path = m_folder.Path() + "/demo_frame.png";
  ASSERT_TRUE(korvane::SaveScreenOverWindowAsPng(m_pFrame->m_hWnd, path.c_str()));
  // A person looks at it: KORVANE_DEMO_PNG names where a copy goes.
  if (const char* copy = std::getenv("KORVANE_DEMO_PNG"))
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
}

TEST_F(DemoFrameTest, IdleUpdateDisablesButtonsWithoutHandlers) {
  CToolBar& bar = m_pFrame->m_wndToolBar;
  EXPECT_NE(bar.GetButtonStyle(bar.CommandToIndex(ID_DEMO_NOBODY)) & TBBS_DISABLED, 0u);
  EXPECT_EQ(bar.GetButtonStyle(bar.CommandToIndex(ID_DEMO_FILE_NEW)) & TBBS_DISABLED, 0u) << "the application's";
  EXPECT_EQ(bar.GetButtonStyle(bar.CommandToIndex(ID_DEMO_REFRESH)) & TBBS_DISABLED, 0u) << "the view's";
  // The floating bar is updated too.
  CToolBar& format = m_pFrame->m_wndFormatBar;
  EXPECT_EQ(format.GetButtonStyle(0) & TBBS_DISABLED, 0u);
  // Clicking a button sends its command through the frame to the view.
  CRect button;
  bar.GetItemRect(bar.CommandToIndex(ID_DEMO_REFRESH), &button);
  korvane::synthetic::Click(ScreenPoint(&bar, button.CenterPoint()));
  Pump();
  // The disabled button does nothing.
  bar.GetItemRect(bar.CommandToIndex(ID_DEMO_NOBODY), &button);
  korvane::synthetic::Click(ScreenPoint(&bar, button.CenterPoint()));
  Pump();
  // The drop-down's arrow asks the frame for its menu.
  bar.GetItemRect(bar.CommandToIndex(ID_DEMO_ZOOM), &button);
  korvane::synthetic::Click(ScreenPoint(&bar, CPoint(button.right - 4, button.CenterPoint().y)));
  Pump();
  EXPECT_EQ(m_log, (std::vector<std::string>{"view: refresh", "frame: drop-down 40101"}));
}

TEST_F(DemoFrameTest, IdleUpdateReachesTheDialogBarsControls) {
  CDialogBar& bar = m_pFrame->m_wndDialogBar;
  EXPECT_TRUE(bar.GetDlgItem(IDC_BAR_BUTTON)->IsWindowEnabled()) << "the frame handles it";
  EXPECT_FALSE(bar.GetDlgItem(IDC_BAR_CLEAR)->IsWindowEnabled()) << "nobody handles it";
  EXPECT_TRUE(bar.GetDlgItem(IDC_BAR_FILTER)->IsWindowEnabled()) << "only push buttons are disabled";
  // Floating, the bar is updated through its mini frame.
  bar.GetDlgItem(IDC_BAR_CLEAR)->EnableWindow(TRUE);
  m_pFrame->FloatControlBar(&bar, CPoint(300, 300));
  Pump();
  EXPECT_TRUE(bar.IsFloating());
  EXPECT_FALSE(bar.GetDlgItem(IDC_BAR_CLEAR)->IsWindowEnabled());
  EXPECT_TRUE(bar.GetDlgItem(IDC_BAR_BUTTON)->IsWindowEnabled());
}

TEST_F(DemoFrameTest, PopupMenuCommandsAndAcceleratorsReachTheView) {
  CView* pView = m_pFrame->MDIGetActive()->GetActiveView();
  ASSERT_NE(pView, nullptr);
  m_responder.command = ID_DEMO_ZOOM;
  CRect rect;
  pView->GetWindowRect(&rect);
  pView->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pView->m_hWnd),
                     MAKELPARAM(rect.left + 20, rect.top + 20));
  Pump();
  pView->SetFocus();
  korvane::synthetic::TapKey(VK_F5);
  Pump();
  EXPECT_EQ(m_log, (std::vector<std::string>{"view: zoom", "view: refresh"}));
  // Ctrl+N makes a second document.
  korvane::synthetic::TapKey('N', {VK_CONTROL});
  Pump();
  EXPECT_EQ(m_pFrame->GetChildCount(), 2);
}

TEST_F(DemoFrameTest, BarsDragToFloatAndBackAndTheSavedStateComesBack) {
  CToolBar& bar = m_pFrame->m_wndToolBar;
  // From the gripper to the middle of the frame: the bar floats.
  const CPoint gripper = ScreenPoint(&bar, CPoint(4, 10));
  const CRect client = ScreenRect(m_pFrame);
  korvane::synthetic::Drag(gripper, client.CenterPoint());
  Pump();
  ASSERT_TRUE(bar.IsFloating());
  CWnd* pMiniFrame = AfxGetParentFrame(&bar);
  ASSERT_NE(pMiniFrame, nullptr);
  EXPECT_TRUE(pMiniFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)));
  const CRect floatingRect = ScreenRect(pMiniFrame);
  m_pFrame->SaveBarState("Demo");

  // Back to the top edge: docked again.
  const CRect barRect = ScreenRect(&bar);
  CRect frameClient;
  m_pFrame->GetClientRect(&frameClient);
  m_pFrame->ClientToScreen(&frameClient);
  // The floating bar's border, outside its buttons.
  korvane::synthetic::Drag(CPoint(barRect.left + 1, barRect.top + 1),
                           CPoint(frameClient.left + 60, frameClient.top + 4));
  Pump();
  EXPECT_FALSE(bar.IsFloating());
  ASSERT_NE(bar.m_pDockBar, nullptr);
  EXPECT_EQ(bar.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);

  // The saved state floats it where it was.
  m_pFrame->LoadBarState("Demo");
  Pump();
  ASSERT_TRUE(bar.IsFloating());
  EXPECT_EQ(ScreenRect(AfxGetParentFrame(&bar)).TopLeft(), floatingRect.TopLeft());
  EXPECT_EQ(ScreenRect(AfxGetParentFrame(&bar)).Size(), floatingRect.Size());
  EXPECT_TRUE(m_pFrame->m_wndFormatBar.IsFloating());

  // A double click on the floating bar docks it where it last was.
  const CRect again = ScreenRect(&bar);
  korvane::synthetic::DoubleClick(CPoint(again.left + 1, again.top + 1));
  Pump();
  EXPECT_FALSE(bar.IsFloating());
}

// While a bar is dragged, the rectangle it would take is drawn on the frame
// by inverting every other pixel of its border; the pixels come back when
// the drag ends.
TEST_F(DemoFrameTest, ADraggedBarShowsItsTrackerUntilItIsLetGo) {
  CToolBar& bar = m_pFrame->m_wndToolBar;
  const CRect frame = ScreenRect(m_pFrame);
  // The frame's own pixels along a row of its window (its children not composed).
  const auto row = [&](int y, int from, int to) {
    HDC hDC = ::GetDCEx(m_pFrame->m_hWnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    std::vector<COLORREF> pixels;
    for (int x = from; x < to; ++x) pixels.push_back(::GetPixel(hDC, x, y));
    ::ReleaseDC(m_pFrame->m_hWnd, hDC);
    return pixels;
  };
  korvane::synthetic::MoveMouse(ScreenPoint(&bar, CPoint(4, 10)));
  korvane::synthetic::PressButton(korvane::synthetic::MouseButton::Left);
  Pump();
  korvane::synthetic::MoveMouse(frame.CenterPoint());
  Pump();
  ASSERT_TRUE(bar.m_pDockContext->IsDragging());
  // Over the middle of the frame the bar would float: a thick frame.
  const CRect tracker = bar.m_pDockContext->m_rectDragHorz - frame.TopLeft();
  const std::vector<COLORREF> during = row(tracker.top, tracker.left, tracker.left + 20);
  korvane::synthetic::ReleaseButton(korvane::synthetic::MouseButton::Left);
  Pump();
  EXPECT_TRUE(bar.IsFloating());
  // The same pixels once the tracker is gone.
  const std::vector<COLORREF> after = row(tracker.top, tracker.left, tracker.left + 20);
  int inverted = 0;
  for (size_t i = 0; i < during.size(); ++i) {
    if (during[i] == (after[i] ^ 0xFFFFFFu)) ++inverted;
    else EXPECT_EQ(during[i], after[i]) << i;
  }
  EXPECT_EQ(inverted, 10) << "every other pixel";
}

// The floating frame of a bar that lays itself out at any width sizes by its
// borders: narrower, the buttons go into rows and the frame takes their size.
TEST_F(DemoFrameTest, AFloatingBarIsResizedIntoRows) {
  CToolBar& bar = m_pFrame->m_wndFormatBar;
  CWnd* pMiniFrame = AfxGetParentFrame(&bar);
  ASSERT_NE(pMiniFrame, nullptr);
  EXPECT_NE(pMiniFrame->GetStyle() & WS_THICKFRAME, 0u);
  const CRect before = ScreenRect(pMiniFrame);
  CRect first, last;
  bar.GetItemRect(0, &first);
  bar.GetItemRect(2, &last);
  ASSERT_EQ(first.top, last.top) << "one row";
  // The frame fits its one row; its right border, dragged left by half a
  // button, leaves room for two buttons a row.
  const CPoint edge(before.right - 2, before.CenterPoint().y);
  korvane::synthetic::Drag(edge, CPoint(edge.x - first.Width() / 2, edge.y));
  Pump();
  bar.GetItemRect(0, &first);
  bar.GetItemRect(2, &last);
  EXPECT_GT(last.top, first.top) << "the last button starts a second row";
  EXPECT_EQ(last.left, first.left);
  const CRect after = ScreenRect(pMiniFrame);
  EXPECT_EQ(after.left, before.left);
  EXPECT_LT(after.Width(), before.Width());
  EXPECT_EQ(after.Height(), before.Height() + first.Height()) << "one row taller";
  CRect barRect;
  bar.GetWindowRect(&barRect);
  EXPECT_GE(barRect.bottom, ScreenPoint(&bar, last.BottomRight()).y) << "the bar holds both rows";
  // Docked, the bar is one row again.
  m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  bar.GetItemRect(2, &last);
  EXPECT_EQ(last.top, first.top);
}

TEST_F(DemoFrameTest, CaptionDragMovesTheMiniFrame) {
  CWnd* pMiniFrame = AfxGetParentFrame(&m_pFrame->m_wndFormatBar);
  ASSERT_NE(pMiniFrame, nullptr);
  const CRect before = ScreenRect(pMiniFrame);
  CRect client;
  pMiniFrame->GetClientRect(&client);
  pMiniFrame->ClientToScreen(&client);
  // The middle of the caption, between the frame's top and its client area.
  const CPoint caption(before.left + 12, (before.top + client.top) / 2);
  ASSERT_EQ(pMiniFrame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
  korvane::synthetic::Drag(caption, caption + CSize(-60, 40));
  Pump();
  EXPECT_EQ(ScreenRect(pMiniFrame), CRect(before) + CPoint(-60, 40));
  EXPECT_TRUE(m_pFrame->m_wndFormatBar.IsFloating());
}

TEST_F(DemoFrameTest, ViewMenuTogglesBarsAndTheDialogBarCommandsTheFrame) {
  EXPECT_TRUE(m_pFrame->m_wndStatusBar.IsWindowVisible());
  m_pFrame->SendMessage(WM_COMMAND, ID_DEMO_VIEW_STATUS_BAR);
  EXPECT_FALSE(m_pFrame->m_wndStatusBar.IsWindowVisible());
  CWnd* pButton = m_pFrame->m_wndDialogBar.GetDlgItem(IDC_BAR_BUTTON);
  ASSERT_NE(pButton, nullptr);
  CRect rect;
  pButton->GetWindowRect(&rect);
  korvane::synthetic::Click(rect.CenterPoint());
  Pump();
  EXPECT_EQ(m_log, std::vector<std::string>{"frame: dialog bar apply"});
}

}  // namespace
