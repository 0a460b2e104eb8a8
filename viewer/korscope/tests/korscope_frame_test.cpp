// korscope's frame without a world: the start through the application
// base (its splash screen ended by the frame's first show), the rebar that
// carries the standard tool bar and the navigation bar (looked at in a
// picture of the frame), and the frame's context help.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/afx/bars/bars.h"
#include "platform/afx/controls/calendar_rebar.h"
#include "platform/afx/dc.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/gdi_objects.h"
#include "platform/gdi/image_files.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/painting.h"
#include "resources/korscope/korscope.h"
#include "viewer/korscope/browser_doc.h"
#include "viewer/korscope/korscope_app.h"
#include "viewer/korscope/main_frame.h"
#include "winext/app/splash_screen.h"

namespace KORVANE_FILE_NAMESPACE {

// Korscope whose help requests are noted instead of shown.
class HelpNotingKorscope : public KcKorscope {
 public:
  void WinHelp(DWORD_PTR dwData, UINT nCmd) override { asked.emplace_back(static_cast<DWORD>(dwData), nCmd); }
  std::vector<std::pair<DWORD, UINT>> asked;
};

using Asked = std::vector<std::pair<DWORD, UINT>>;

class KorscopeFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    CString reason;
    ASSERT_TRUE(m_app.Start(800, 600, true, reason)) << static_cast<LPCTSTR>(reason);
    m_frame = m_app.GetFrame();
  }
  void TearDown() override {
    if (m_app.GetDocument() != nullptr && m_frame != nullptr) m_app.GetDocument()->OnCloseDocument();
    MSG quit;
    while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    m_app.ExitInstance();
  }
  // Waits for the splash screen's thread to end; false when it runs on.
  bool SplashEnded(DWORD milliseconds) {
    KcSplashScreen* splash = m_app.GetSplashScreen();
    return splash != nullptr && splash->m_hThread != nullptr &&
           ::WaitForSingleObject(splash->m_hThread, milliseconds) == WAIT_OBJECT_0;
  }
  // The centre of a window, in the frame's client coordinates.
  CPoint CentreInFrame(const CWnd& window) const {
    CRect rect;
    window.GetWindowRect(&rect);
    m_frame->ScreenToClient(&rect);
    return rect.CenterPoint();
  }
  void Click(CPoint point) { m_frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y)); }

  korvane::test::ScopedTestFolder m_folder;
  HelpNotingKorscope m_app;
  KcMainFrame* m_frame = nullptr;
};

TEST_F(KorscopeFrame, StartsThroughTheApplicationBaseAndItsFirstShowEndsTheSplashScreen) {
  EXPECT_STREQ(m_app.m_pszAppName, "Korscope");
  EXPECT_STREQ(m_app.m_pszProfileName, "Korscope");
  EXPECT_EQ(CString(m_app.m_pszRegistryKey).Left(16), CString("Tessaro\\Korvane\\"));
  EXPECT_EQ(m_app.m_pMainWnd, m_frame);
  KcSplashScreen* splash = m_app.GetSplashScreen();
  ASSERT_NE(splash, nullptr);
  ASSERT_NE(splash->m_hThread, nullptr) << "the splash screen was started";
  // Its picture is bitmap 131 of korscope's resource library.
  BITMAP picture{};
  ASSERT_NE(::GetObject(splash->GetSplashWnd()->GetBackgroundBitmap(), sizeof picture, &picture), 0);
  EXPECT_EQ(picture.bmWidth, 400);
  EXPECT_EQ(picture.bmHeight, 240);
  // Shown, the frame asked it to close: it ends long before its 4 seconds.
  EXPECT_TRUE(SplashEnded(2500));
}

// The pixels of the picture inside the rectangle (the picture's
// coordinates) that have the colour.
int CountColour(CDC& picture, const CRect& rect, COLORREF colour) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) count += picture.GetPixel(x, y) == colour ? 1 : 0;
  return count;
}

TEST_F(KorscopeFrame, ARebarCarriesTheStandardToolBarAndTheNavigationBar) {
  ASSERT_TRUE(SplashEnded(4000));
  CReBar& rebar = m_frame->GetReBar();
  EXPECT_EQ(m_frame->GetDlgItem(AFX_IDW_REBAR), &rebar);
  CReBarCtrl& bands = rebar.GetReBarCtrl();
  ASSERT_EQ(bands.GetBandCount(), 2u);
  CToolBar& bar = m_frame->GetToolBar();
  const HWND children[] = {bar.GetSafeHwnd(), m_frame->GetNavigationBar().GetSafeHwnd()};
  for (UINT i = 0; i < 2; ++i) {
    REBARBANDINFO band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_STYLE | RBBIM_CHILD;
    ASSERT_TRUE(bands.GetBandInfo(i, &band));
    EXPECT_EQ(band.fStyle, 0xA0u) << i;
    EXPECT_EQ(band.hwndChild, children[i]) << i;
  }
  EXPECT_EQ(bar.GetDlgCtrlID(), AFX_IDW_TOOLBAR);
  std::vector<UINT> ids;
  for (int i = 0; i < bar.GetCount(); ++i) ids.push_back(bar.GetItemID(i));
  EXPECT_EQ(ids, (std::vector<UINT>{57601, ID_FILE_OPEN_WEB_ADDRESS, 0, 57634, 0, 57607, 0, 57664, 57669}));
  CString caption;
  bar.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Standard"));
  EXPECT_EQ(bar.GetBarStyle() & (CBRS_TOOLTIPS | CBRS_FLYBY), static_cast<DWORD>(CBRS_TOOLTIPS | CBRS_FLYBY));

  // The picture: the first button shows the yellow folder, the second the
  // blue globe, and the navigation bar's band lies beside the tool bar's.
  const std::string png = m_folder.Path() + "/frame.png";
  ASSERT_TRUE(korvane::SaveWindowAsPng(m_frame->GetSafeHwnd(), png.c_str()));
  std::filesystem::copy_file(png, std::string(KORVANE_BINARY_DIR) + "/korscope_frame_bars.png",
                             std::filesystem::copy_options::overwrite_existing);
  CBitmap picture;
  picture.Attach(korvane::LoadImageFile(png.c_str(), nullptr));
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap* previous = dc.SelectObject(&picture);
  CRect window;
  m_frame->GetWindowRect(&window);
  const auto button = [&](int index) {
    CRect rect;
    bar.GetItemRect(index, &rect);
    bar.ClientToScreen(&rect);
    rect.OffsetRect(-window.left, -window.top);
    return rect;
  };
  EXPECT_GT(CountColour(dc, button(0), RGB(255, 255, 0)), 40) << "the folder";
  EXPECT_GT(CountColour(dc, button(1), RGB(0, 128, 255)), 40) << "the globe";
  EXPECT_EQ(CountColour(dc, button(3), RGB(255, 255, 0)), 0) << "the copy button has no yellow";
  dc.SelectObject(previous);
  CRect toolBand, navigationBand;
  bands.GetRect(0, &toolBand);
  bands.GetRect(1, &navigationBand);
  EXPECT_EQ(navigationBand.top, toolBand.top) << "one row";
  EXPECT_GE(navigationBand.left, toolBand.right);

  // Command 32771 hides the navigation bar and its band, and shows both.
  const auto hidden = [&] {
    REBARBANDINFO band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_STYLE;
    bands.GetBandInfo(1, &band);
    return (band.fStyle & RBBS_HIDDEN) != 0;
  };
  m_frame->SendMessage(WM_COMMAND, ID_VIEW_NAVIGATION_BAR, 0);
  EXPECT_TRUE(hidden());
  m_frame->SendMessage(WM_COMMAND, ID_VIEW_NAVIGATION_BAR, 0);
  EXPECT_FALSE(hidden());
}

TEST_F(KorscopeFrame, ContextHelpAsksForTheCommandOrWindowPicked) {
  ASSERT_TRUE(SplashEnded(4000));
  // The class library's command help: the menu item being tracked, then,
  // with the menu closed, the last status message (the idle prompt).
  m_frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(57601, 0), reinterpret_cast<LPARAM>(::GetMenu(m_frame->GetSafeHwnd())));
  m_frame->SendMessage(WM_COMMANDHELP, 0, 0);
  m_frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  m_frame->SendMessage(WM_COMMANDHELP, 0, 0);
  // Help, Contents.
  m_frame->SendMessage(WM_COMMAND, ID_HELP_KORSCOPE_CONTENTS, 0);
  EXPECT_EQ(m_app.asked, (Asked{{0x10000 + 57601, 10}, {0x20000 + AFX_IDS_IDLEMESSAGE, 10}, {9999, 1}}));
  m_app.asked.clear();

  // Shift+F1: help mode, with its prompt, until a pick.
  CStatusBar& status = m_frame->GetStatusBar();
  m_frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP, 0);
  ASSERT_TRUE(m_frame->IsInHelpMode());
  EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_HELP));
  EXPECT_EQ(status.GetPaneText(0), CString("Select an object on which to get Help"));
  CRect first;
  m_frame->GetToolBar().GetItemRect(0, &first);
  m_frame->GetToolBar().ClientToScreen(&first);
  m_frame->ScreenToClient(&first);
  Click(first.CenterPoint());
  EXPECT_FALSE(m_frame->IsInHelpMode());
  // The status bar answers nothing: the frame's own help (resource 128).
  m_frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP, 0);
  Click(CentreInFrame(status));
  // Nothing of korscope's: the default help (57671, the help index).
  m_frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP, 0);
  Click(CPoint(-5000, -5000));
  // A menu command picked asks for its help and does not run.
  m_frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP, 0);
  m_frame->SendMessage(WM_COMMAND, ID_VIEW_NAVIGATION_BAR, 0);
  EXPECT_NE(m_frame->GetNavigationBar().GetStyle() & WS_VISIBLE, 0u);
  // Escape leaves help mode asking for nothing.
  m_frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP, 0);
  MSG escape{m_frame->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(m_frame->PreTranslateMessage(&escape));
  EXPECT_FALSE(m_frame->IsInHelpMode());
  EXPECT_EQ(m_app.asked, (Asked{{0x10000 + 57601, 10},
                                {0x20000 + IDR_KORSCOPE_FRAME, 10},
                                {0, HELP_INDEX},
                                {0x10000 + ID_VIEW_NAVIGATION_BAR, 10}}));
}

}  // namespace KORVANE_FILE_NAMESPACE
