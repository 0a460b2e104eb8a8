#include "viewer/korscope/main_frame.h"

#include "platform/kernel/module.h"
#include "resources/korscope/korscope.h"
#include "viewer/korscope/browser_view.h"
#include "winext/app/application.h"

namespace {

constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_POINTER_X, ID_INDICATOR_POINTER_Y, ID_INDICATOR_ZOOM};
constexpr int kReadoutWidth = 50;
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

}  // namespace

IMPLEMENT_DYNCREATE(KcMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(KcMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_COMMAND_EX(ID_VIEW_NAVIGATION_BAR, OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_VIEW_NAVIGATION_BAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

KcMainFrame::KcMainFrame() = default;
KcMainFrame::~KcMainFrame() = default;

int KcMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
    return -1;
  for (int i = 1; i < static_cast<int>(std::size(kIndicators)); ++i)
    m_statusBar.SetPaneInfo(i, kIndicators[i], SBPS_NORMAL, kReadoutWidth);
  // The navigation bar loads its buttons while it is made: from the shared
  // resource library, which the program keeps loaded.
  static const HINSTANCE shared = LoadLibraryA("sharedres.dll");
  const HINSTANCE previous = AfxGetResourceHandle();
  if (shared != nullptr) AfxSetResourceHandle(shared);
  const BOOL made = m_navigationBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY,
                                             CRect(0, 0, 0, 0), ID_VIEW_NAVIGATION_BAR);
  AfxSetResourceHandle(previous);
  return made ? 0 : -1;
}

BOOL KcMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode == KcNavigationToolBar::kDropDownRequest && pHandlerInfo == nullptr) {
    auto* pView = dynamic_cast<KcBrowserView*>(GetActiveView());
    return pView != nullptr && pView->FillDropDownMenu(nID, static_cast<CMenu*>(pExtra)) ? TRUE : FALSE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL KcMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  bool bMaximized = false;
  CRect saved;
  auto* pApp = dynamic_cast<KcApplication*>(AfxGetApp());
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
  placement.length = sizeof placement;
  if (pApp != nullptr && IsWindowVisible() && GetWindowPlacement(&placement)) {
    pApp->SaveWindowPlacement(placement.showCmd == SW_SHOWMAXIMIZED, CRect(placement.rcNormalPosition));
    SaveBarState("MainFrameBars");
  }
  CFrameWnd::OnClose();
}
