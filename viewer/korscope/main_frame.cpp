/*
 * Builds the frame window with its bars, keeps its placement between runs and runs the context
 * help mode. OnCreate makes both tool bars before the rebar that takes them in, then the status
 * bar. The application object supplies the placement in PreCreateWindow and receives it again in
 * OnClose. Help mode is one flag, m_bHelpMode, set by OnContextHelp and read by the mouse, command
 * and key handlers; they leave it through EndHelpMode, and do so before AskHelp opens any help.
 */
#include "viewer/korscope/main_frame.h"

#include "datapak/ui_utilities.h"
#include "platform/afx/controls/tool_bar_ctrl.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/kernel/module.h"
#include "resources/korscope/korscope.h"
#include "viewer/korscope/browser_view.h"
#include "winext/app/application.h"

namespace {

// The order gives the pane indexes: the separator is pane 0, the message pane, and the three
// read-outs are panes 1 to 3.
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_POINTER_X, ID_INDICATOR_POINTER_Y, ID_INDICATOR_ZOOM};
constexpr int kReadoutWidth = 50;
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
// The bands: the gripper always shown, a fixed background bitmap.
constexpr DWORD kBandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP;
// Differs from 0: AskHelp opens the default help for this value and does nothing for 0.
constexpr DWORD kNoHelp = static_cast<DWORD>(-1);

}  // namespace

IMPLEMENT_DYNCREATE(KcMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(KcMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
  ON_COMMAND(ID_HELP_KORSCOPE_CONTENTS, OnHelpContents)
  ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
  ON_COMMAND_EX(ID_VIEW_NAVIGATION_BAR, OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_VIEW_NAVIGATION_BAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

KcMainFrame::KcMainFrame() = default;
KcMainFrame::~KcMainFrame() = default;

// Returning -1 at any step makes the creation of the window fail.
int KcMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const bool bRightToLeft = KcUtils::IsAppBiDiEnabled();
  if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
      !m_toolBar.LoadToolBar(IDR_KORSCOPE_FRAME))
    return -1;
  if (bRightToLeft) KcUtils::CreateMirroredToolBarCtrl(m_toolBar.GetToolBarCtrl());
  CString caption;
  caption.LoadString(IDS_TOOLBAR_CAPTION);
  m_toolBar.SetWindowText(caption);
  // The navigation bar loads its buttons while it is made: from the shared
  // resource library, which the program keeps loaded.
  static const HINSTANCE shared = LoadLibraryA("sharedres.dll");
  const HINSTANCE previous = AfxGetResourceHandle();
  // The resource handle is shared by the whole module, so it is switched only around the creation
  // of this bar. If the library did not load, the current resources stay in use.
  if (shared != nullptr) AfxSetResourceHandle(shared);
  // The bar's window id equals the command that shows and hides it, because OnBarCheck finds the
  // bar by the command's id.
  const BOOL made = m_navigationBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY,
                                             CRect(0, 0, 0, 0), ID_VIEW_NAVIGATION_BAR);
  // Put back before the result is tested, so that the failing path does not leave the wrong
  // resources selected.
  AfxSetResourceHandle(previous);
  if (!made) return -1;
  if (bRightToLeft) KcUtils::CreateMirroredToolBarCtrl(m_navigationBar.GetToolBarCtrl());
  if (!m_reBar.Create(this, RBS_BANDBORDERS) || !m_reBar.AddBar(&m_toolBar, nullptr, nullptr, kBandStyle) ||
      !m_reBar.AddBar(&m_navigationBar, nullptr, nullptr, kBandStyle))
    return -1;
  if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
    return -1;
  // Starts at 1 to leave the message pane as SetIndicators made it.
  for (int i = 1; i < static_cast<int>(std::size(kIndicators)); ++i)
    m_statusBar.SetPaneInfo(i, kIndicators[i], SBPS_NORMAL, kReadoutWidth);
  // The styles are added to those already set. Flyby also shows a button's description in the
  // status bar while the pointer is over it.
  m_toolBar.SetBarStyle(m_toolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
  m_navigationBar.SetBarStyle(m_navigationBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
  return 0;
}

BOOL KcMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // A null pHandlerInfo means the command is to be carried out, not merely that its handler is
  // being looked up. The request ends here: without a browser view the answer is FALSE and the
  // menu stays unfilled.
  if (nCode == KcNavigationToolBar::kDropDownRequest && pHandlerInfo == nullptr) {
    auto* pView = dynamic_cast<KcBrowserView*>(GetActiveView());
    return pView != nullptr && pView->FillDropDownMenu(nID, static_cast<CMenu*>(pExtra)) ? TRUE : FALSE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL KcMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  if (KcUtils::IsAppBiDiEnabled()) cs.dwExStyle |= WS_EX_RTLREADING;
  bool bMaximized = false;
  CRect saved;
  auto* pApp = dynamic_cast<KcApplication*>(AfxGetApp());
  // The structure wants a size, not a far corner: a saved rectangle from (100, 50) to (900, 650)
  // gives x 100, y 50, cx 800 and cy 600. Without one, the position stays as the base class left
  // it.
  if (pApp != nullptr && pApp->GetPrevWindowPlacement(bMaximized, saved)) {
    cs.x = saved.left;
    cs.y = saved.top;
    cs.cx = saved.Width();
    cs.cy = saved.Height();
  } else {
    cs.cx = kDefaultWidth;
    cs.cy = kDefaultHeight;
  }
  return TRUE;
}

void KcMainFrame::OnClose() {
  auto* pApp = dynamic_cast<KcApplication*>(AfxGetApp());
  WINDOWPLACEMENT placement{};
  // GetWindowPlacement needs the length filled in beforehand.
  placement.length = sizeof placement;
  // A frame that is not visible leaves the earlier saved placement alone. All saving comes before
  // the base OnClose, which may destroy the window and its bars.
  if (pApp != nullptr && IsWindowVisible() && GetWindowPlacement(&placement)) {
    pApp->SaveWindowPlacement(placement.showCmd == SW_SHOWMAXIMIZED, CRect(placement.rcNormalPosition));
    SaveBarState("MainFrameBars");
  }
  CFrameWnd::OnClose();
}

void KcMainFrame::OnShowWindow(BOOL bShow, UINT nStatus) {
  CFrameWnd::OnShowWindow(bShow, nStatus);
  // Hiding does not count as the first show. The flag is set before the calls below, so a show
  // message arriving during them returns here.
  if (!bShow || m_bFirstShowDone) return;
  m_bFirstShowDone = true;
  if (auto* pApp = dynamic_cast<KcApplication*>(AfxGetApp())) pApp->StopSplashing();
  SetForegroundWindow();
}

// ------------------------------------------------------------------- help

DWORD KcMainFrame::GetCommandHelpId() const {
  // The idle and help mode prompts are tracked like commands but name none, so they are passed
  // over for the last message. A tracked command 32771 (0x8003) gives 0x18003.
  const bool bTracking =
      m_nIDTracking != 0 && m_nIDTracking != AFX_IDS_IDLEMESSAGE && m_nIDTracking != AFX_IDS_HELPMODEMESSAGE;
  if (bTracking) return HID_BASE_COMMAND + m_nIDTracking;
  if (m_nIDLastMessage != 0) return HID_BASE_RESOURCE + m_nIDLastMessage;
  return 0;
}

LRESULT KcMainFrame::OnCommandHelp(WPARAM, LPARAM) {
  const DWORD dwHelpId = GetCommandHelpId();
  if (dwHelpId == 0) return FALSE;
  AfxGetApp()->WinHelp(dwHelpId, kHelpCommand);
  return TRUE;
}

void KcMainFrame::OnHelpContents() { AfxGetApp()->WinHelp(kContentsTopic, HELP_CONTEXT); }

void KcMainFrame::OnContextHelp() {
  if (m_bHelpMode) return;
  m_bHelpMode = TRUE;
  // With the capture, clicks over the child windows also reach OnLButtonDown of the frame, in its
  // client coordinates.
  SetCapture();
  ::SetCursor(::LoadCursorA(nullptr, IDC_HELP));
  SetMessageText(AFX_IDS_HELPMODEMESSAGE);
}

void KcMainFrame::EndHelpMode() {
  if (!m_bHelpMode) return;
  m_bHelpMode = FALSE;
  // Releases only the frame's own capture, not one that another window has taken since.
  if (GetCapture() == this) ReleaseCapture();
  SetMessageText(AFX_IDS_IDLEMESSAGE);
}

void KcMainFrame::AskHelp(DWORD dwHelpId) {
  if (dwHelpId == kNoHelp) {
    // This message passes through OnCommand, which turns commands into help requests while help
    // mode is on. Callers must therefore end the mode first, or the default help command would be
    // looked up as a topic.
    SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
  } else if (dwHelpId != 0) {
    AfxGetApp()->WinHelp(dwHelpId, kHelpCommand);
  }
}

DWORD KcMainFrame::HelpIdAt(CPoint point) const {
  CPoint screen = point;
  ClientToScreen(&screen);
  HWND hWnd = ::WindowFromPoint(screen);
  // A window outside this frame, such as another program's, gets no hit test.
  if (hWnd == nullptr || (hWnd != m_hWnd && !::IsChild(m_hWnd, hWnd))) return kNoHelp;
  for (const CToolBar* pBar : {&m_toolBar, static_cast<const CToolBar*>(&m_navigationBar)}) {
    if (hWnd != pBar->m_hWnd) continue;
    CPoint inBar = screen;
    pBar->ScreenToClient(&inBar);
    const int index = pBar->HitTest(inBar);
    // HitTest is negative off the buttons, and separators have id 0; both go on to the search
    // through the windows below.
    const UINT nID = index >= 0 ? pBar->GetItemID(index) : 0;
    if (nID != 0) return HID_BASE_COMMAND + nID;
  }
  // The nearest window up that knows its help.
  for (; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    CPoint inWindow = screen;
    ::ScreenToClient(hWnd, &inWindow);
    // The point is converted again for each window, as the hit test expects that window's own
    // client coordinates.
    const auto dwHelpId = static_cast<DWORD>(::SendMessageA(hWnd, WM_HELPHITTEST, 0, MAKELPARAM(inWindow.x, inWindow.y)));
    if (dwHelpId != 0) return dwHelpId;
    // The frame itself is asked, but nothing above it.
    if (hWnd == m_hWnd) break;
  }
  return kNoHelp;
}

void KcMainFrame::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!m_bHelpMode) {
    CFrameWnd::OnLButtonDown(nFlags, point);
    return;
  }
  // Found while the mode is still on; the click is then used up and not passed to the base class.
  const DWORD dwHelpId = HelpIdAt(point);
  EndHelpMode();
  AskHelp(dwHelpId);
}

void KcMainFrame::OnMouseMove(UINT nFlags, CPoint point) {
  // Windows sends no WM_SETCURSOR while the mouse is captured, so the help cursor is set again on
  // each move.
  if (m_bHelpMode) ::SetCursor(::LoadCursorA(nullptr, IDC_HELP));
  CFrameWnd::OnMouseMove(nFlags, point);
}

BOOL KcMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // lParam is 0 for menu items and accelerator keys, so notifications from controls pass through.
  // The help mode command is let through too, and OnContextHelp ignores it while the mode is on.
  if (m_bHelpMode && lParam == 0 && LOWORD(wParam) != ID_CONTEXT_HELP) {
    EndHelpMode();
    AskHelp(HID_BASE_COMMAND + LOWORD(wParam));
    return TRUE;
  }
  return CFrameWnd::OnCommand(wParam, lParam);
}

BOOL KcMainFrame::PreTranslateMessage(MSG* pMsg) {
  // Caught before dispatch, so the window with the focus does not also act on this Escape.
  if (m_bHelpMode && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    EndHelpMode();
    return TRUE;
  }
  return CFrameWnd::PreTranslateMessage(pMsg);
}
