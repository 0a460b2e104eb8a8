// A main frame's tool bar built through CToolBarCtrl: the control over the
// bar sets its extended style, a drop-down button, an inserted separator,
// the indent, states and image lists, and the bar shows tips from its
// commands' strings; the arrow of the drop-down button tells the frame with
// a full NMTOOLBAR. The window system's own tool bar control answers the
// same calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/afx/bars/bars.h"
#include "platform/afx/controls/range_controls.h"
#include "platform/afx/controls/tool_bar_ctrl.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/tests/data/afx_tests_resource.h"
#include "platform/afx/window_library.h"
#include "platform/kernel/module.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

constexpr int kImages = 4;

// A strip of 16 x 15 images, each a square of its own colour.
HBITMAP MakeStrip(COLORREF tint) {
  CClientDC screen(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap strip;
  strip.CreateCompatibleBitmap(&screen, 16 * kImages, 15);
  CBitmap* pOld = dc.SelectObject(&strip);
  dc.FillSolidRect(0, 0, 16 * kImages, 15, ::GetSysColor(COLOR_BTNFACE));
  for (int i = 0; i < kImages; ++i) dc.FillSolidRect(i * 16 + 2, 2, 12, 11, RGB(40 * i, 60, GetBValue(tint)));
  dc.SelectObject(pOld);
  return static_cast<HBITMAP>(strip.Detach());
}

class MainFrame : public CFrameWnd {
 public:
  CToolBar m_wndToolBar;
  int m_nDropDowns = 0;
  NMTOOLBAR m_lastDropDown{};

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    static const UINT kButtons[] = {ID_DEMO_FILE_NEW, ID_DEMO_FILE_OPEN, ID_SEPARATOR, ID_DEMO_REFRESH,
                                    ID_DEMO_ZOOM};
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
        !m_wndToolBar.SetButtons(kButtons, 5) || !m_wndToolBar.SetBitmap(MakeStrip(RGB(0, 0, 200))))
      return -1;
    return 0;
  }
  afx_msg void OnDropDown(NMHDR* pNMHDR, LRESULT* pResult) {
    ++m_nDropDowns;
    m_lastDropDown = *reinterpret_cast<NMTOOLBAR*>(pNMHDR);
    *pResult = 0;
  }
  afx_msg void OnCommandHandled() {}
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MainFrame, CFrameWnd)
ON_WM_CREATE()
ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, OnDropDown)
ON_COMMAND(ID_DEMO_REFRESH, OnCommandHandled)
ON_COMMAND(ID_DEMO_ZOOM, OnCommandHandled)
END_MESSAGE_MAP()

class ToolBarCtrl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AfxInitExtensionModule(m_resources, ::LoadLibraryA("afx_test_resources.dll")));
    new CDynLinkLibrary(m_resources);
    m_pFrame = new MainFrame;
    ASSERT_TRUE(m_pFrame->Create(nullptr, "Studio", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 420, 220)));
    m_app.m_pMainWnd = m_pFrame;
    m_pFrame->RecalcLayout();
    Pump();
  }
  void TearDown() override {
    m_app.m_pMainWnd = nullptr;
    m_pFrame->DestroyWindow();
    Pump();
    HMODULE hModule = m_resources.hModule;
    AfxTermExtensionModule(m_resources);
    ::FreeLibrary(hModule);
  }
  void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) m_app.PumpMessage();
    m_app.OnIdle(0);
  }
  std::string TipText(HWND hTips, HWND hTool, UINT_PTR uId) {
    char text[80] = {};
    TOOLINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = hTool;
    info.uId = uId;
    info.lpszText = text;
    ::SendMessageA(hTips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    return text;
  }

  // KORVANE_KEEP_PNG names a folder to keep the pictures in for a look.
  std::string Pictures() const {
    const char* keep = std::getenv("KORVANE_KEEP_PNG");
    return keep != nullptr ? std::string(keep) : m_folder.Path();
  }

  korvane::test::ScopedTestFolder m_folder;
  AFX_EXTENSION_MODULE m_resources{};
  CWinApp m_app{"tool bar"};
  MainFrame* m_pFrame = nullptr;
};

TEST_F(ToolBarCtrl, BuildsTheMainToolBarWithADropDownAndTips) {
  CToolBar& bar = m_pFrame->m_wndToolBar;
  CToolBarCtrl& ctrl = bar.GetToolBarCtrl();
  EXPECT_EQ(ctrl.m_hWnd, bar.m_hWnd);
  EXPECT_EQ(ctrl.GetButtonCount(), 5);

  // As the main frame does: arrows drawn, the zoom button drops down.
  EXPECT_EQ(ctrl.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS), 0u);
  EXPECT_EQ(ctrl.GetExtendedStyle(), TBSTYLE_EX_DRAWDDARROWS);
  TBBUTTONINFO info{};
  info.dwMask = TBIF_STYLE;
  ASSERT_EQ(ctrl.GetButtonInfo(ID_DEMO_ZOOM, &info), 4);
  info.fsStyle |= BTNS_DROPDOWN;
  ASSERT_TRUE(ctrl.SetButtonInfo(ID_DEMO_ZOOM, &info));
  EXPECT_NE(bar.GetButtonStyle(4) & TBBS_DROPDOWN, 0u);

  // As the formula bar does: an indent and a wide separator in front.
  CRect before;
  ASSERT_TRUE(ctrl.GetItemRect(0, &before));
  ASSERT_TRUE(ctrl.SetIndent(2));
  TBBUTTON separator{};
  separator.iBitmap = 120;
  separator.fsState = TBSTATE_ENABLED;
  separator.fsStyle = TBSTYLE_SEP;
  ASSERT_TRUE(ctrl.InsertButton(0, &separator));
  EXPECT_EQ(ctrl.GetButtonCount(), 6);
  CRect wide;
  ASSERT_TRUE(ctrl.GetItemRect(0, &wide));
  EXPECT_EQ(wide.left, before.left + 2);
  EXPECT_EQ(wide.Width(), 120);
  EXPECT_EQ(ctrl.CommandToIndex(ID_DEMO_ZOOM), 5u);

  // States go both ways between the control and the bar.
  EXPECT_TRUE(ctrl.CheckButton(ID_DEMO_REFRESH));
  EXPECT_TRUE(ctrl.IsButtonChecked(ID_DEMO_REFRESH));
  EXPECT_NE(bar.GetButtonStyle(ctrl.CommandToIndex(ID_DEMO_REFRESH)) & TBBS_CHECKED, 0u);
  bar.SetButtonStyle(1, bar.GetButtonStyle(1) | TBBS_DISABLED);
  EXPECT_FALSE(ctrl.IsButtonEnabled(ID_DEMO_FILE_NEW));
  EXPECT_EQ(ctrl.GetState(ID_DEMO_FILE_NEW) & TBSTATE_ENABLED, 0);
  EXPECT_EQ(ctrl.GetState(4711), -1);

  // Its images are a list; hot images a list of the caller's.
  CImageList* pImages = ctrl.GetImageList();
  ASSERT_NE(pImages, nullptr);
  EXPECT_EQ(pImages->GetImageCount(), kImages);
  CImageList hot;
  ASSERT_TRUE(hot.Create(16, 15, ILC_COLOR24, kImages, 0));
  CBitmap hotStrip;
  hotStrip.Attach(MakeStrip(RGB(0, 0, 90)));
  hot.Add(&hotStrip, CLR_NONE);
  EXPECT_EQ(ctrl.SetHotImageList(&hot), nullptr);
  EXPECT_EQ(ctrl.GetHotImageList(), &hot);
  EXPECT_EQ(ctrl.GetDisabledImageList(), nullptr);
  m_pFrame->RecalcLayout();
  Pump();

  // The arrow drops down: the frame hears of the button with its rectangle.
  CRect zoom;
  ASSERT_TRUE(ctrl.GetRect(ID_DEMO_ZOOM, &zoom));
  CPoint arrow(zoom.right - 3, zoom.CenterPoint().y);
  bar.ClientToScreen(&arrow);
  korvane::synthetic::Click(arrow);
  Pump();
  ASSERT_EQ(m_pFrame->m_nDropDowns, 1);
  EXPECT_EQ(m_pFrame->m_lastDropDown.iItem, static_cast<int>(ID_DEMO_ZOOM));
  EXPECT_EQ(m_pFrame->m_lastDropDown.tbButton.idCommand, static_cast<int>(ID_DEMO_ZOOM));
  EXPECT_EQ(CRect(m_pFrame->m_lastDropDown.rcButton), zoom);

  // The tip of a button is the part after the line break of its command's
  // string; it shows over the frame.
  CRect refresh;
  ASSERT_TRUE(ctrl.GetRect(ID_DEMO_REFRESH, &refresh));
  CPoint over = refresh.CenterPoint();
  bar.ClientToScreen(&over);
  korvane::synthetic::MoveMouse(over);
  Pump();
  CToolTipCtrl* pTips = ctrl.GetToolTips();
  ASSERT_NE(pTips, nullptr);
  EXPECT_EQ(TipText(pTips->m_hWnd, bar.m_hWnd, ID_DEMO_REFRESH), "Refresh");
  pTips->SetDelayTime(TTDT_INITIAL, 1);
  // The tip would go again after ten times its first delay, 10 ms, which a
  // loaded machine may spend within one pump before the check.
  pTips->SetDelayTime(TTDT_AUTOPOP, 30000);
  korvane::synthetic::MoveMouse(CPoint(over.x + 1, over.y));
  // (The delay the tip began with, half a second, runs out first.)
  // A loaded machine may run the timers late: wait up to ten seconds.
  const ULONGLONG giveUp = ::GetTickCount64() + 10000;
  while (!pTips->IsWindowVisible() && ::GetTickCount64() < giveUp) {
    ::Sleep(10);
    Pump();
  }
  EXPECT_TRUE(pTips->IsWindowVisible()) << "the tip shows after its delay";
  EXPECT_TRUE(korvane::SaveScreenOverWindowAsPng(m_pFrame->m_hWnd, (Pictures() + "/main_tool_bar.png").c_str()));
}

// The window system's own tool bar control takes the same calls: its hot and
// disabled lists, its indent and its tool tips, whose texts its owner gives.
class TipOwner : public CWnd {
 public:
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
    auto* pInfo = reinterpret_cast<NMTTDISPINFO*>(lParam);
    if (pInfo->hdr.code != TTN_GETDISPINFO) return FALSE;
    std::snprintf(pInfo->szText, sizeof pInfo->szText, "command %u", static_cast<unsigned>(pInfo->hdr.idFrom));
    *pResult = 0;
    return TRUE;
  }
};

TEST(ToolBarControl, TakesListsIndentAndTipsThroughTheClass) {
  TipOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr));
  CToolBarCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(WS_VISIBLE | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT, CRect(0, 0, 0, 0), &owner, 77));
  CImageList images, disabled;
  ASSERT_TRUE(images.Create(16, 15, ILC_COLOR24, 2, 0));
  ASSERT_TRUE(disabled.Create(16, 15, ILC_COLOR24, 2, 0));
  EXPECT_EQ(ctrl.SetImageList(&images), nullptr);
  EXPECT_EQ(ctrl.SetDisabledImageList(&disabled), nullptr);
  EXPECT_EQ(ctrl.GetDisabledImageList(), &disabled);
  TBBUTTON buttons[2] = {};
  buttons[0] = {0, 501, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
  buttons[1] = {1, 502, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
  ASSERT_TRUE(ctrl.AddButtons(2, buttons));
  CRect first;
  ctrl.GetItemRect(0, &first);
  ASSERT_TRUE(ctrl.SetIndent(5));
  CRect shifted;
  ctrl.GetItemRect(0, &shifted);
  EXPECT_EQ(shifted.left, first.left + 5);
  CToolTipCtrl* pTips = ctrl.GetToolTips();
  ASSERT_NE(pTips, nullptr);
  EXPECT_EQ(pTips->GetToolCount(), 2);
  char text[80] = {};
  TOOLINFO info{};
  info.cbSize = sizeof info;
  info.hwnd = ctrl.m_hWnd;
  info.uId = 502;
  info.lpszText = text;
  ::SendMessageA(pTips->m_hWnd, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(text, "command 502");
  ctrl.DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace
