#include "viewer/korviewer4/viewer_frame.h"

#include "platform/afx/docview/command_ids.h"
#include "viewer/korviewer4/activex_doc_control.h"
#include "viewer/korviewer4/nav_view.h"

IMPLEMENT_DYNCREATE(KcViewerFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(KcViewerFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

KcViewerFrame::KcViewerFrame() = default;

KcViewerFrame::~KcViewerFrame() = default;

KcActiveXDocControl* KcViewerFrame::GetControl() const { return dynamic_cast<KcActiveXDocControl*>(GetParent()); }

KcNavView* KcViewerFrame::GetNavView() const {
  if (m_wndScrollWnd.GetSafeHwnd() == nullptr) return nullptr;
  const HWND page = ::GetDlgItem(m_wndScrollWnd.GetSafeHwnd(), AFX_IDW_PANE_FIRST);
  return dynamic_cast<KcNavView*>(CWnd::FromHandlePermanent(page));
}

BOOL KcViewerFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

int KcViewerFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR))
    return -1;
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
  if (KcActiveXDocControl* pControl = GetControl()) {
    ShowToolBar(pControl->IsToolBarShown() != FALSE);
    ShowSceneTabs(pControl->AreSceneTabsShown() != FALSE);
  }
  return 0;
}

BOOL KcViewerFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (!m_wndScrollWnd.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | WS_HSCROLL | WS_VSCROLL,
                             CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST, pContext))
    return FALSE;
  return m_wndScrollWnd.CreatePage(pContext != nullptr ? pContext->m_pNewViewClass : nullptr, pContext,
                                   AFX_IDW_PANE_FIRST, 0, FALSE) != nullptr;
}

void KcViewerFrame::OnDestroy() {
  DetachScrollBars();
  CFrameWnd::OnDestroy();
}

void KcViewerFrame::ShowToolBar(bool bShow) {
  if (m_wndToolBar.GetSafeHwnd() == nullptr) return;
  if ((m_wndToolBar.IsWindowVisible() != FALSE) != bShow) ShowControlBar(&m_wndToolBar, bShow, FALSE);
}

void KcViewerFrame::ShowSceneTabs(bool bShow) {
  if (m_wndScrollWnd.GetSafeHwnd() != nullptr) m_wndScrollWnd.SetShowTabs(bShow);
}

void KcViewerFrame::ShowOwnScrollBars(bool bShow) {
  if (m_wndScrollWnd.GetSafeHwnd() != nullptr) m_wndScrollWnd.ShowScrollBars(bShow, bShow);
}

void KcViewerFrame::AttachScrollBars(HWND hWndHorizontal, HWND hWndVertical) {
  DetachScrollBars();
  ShowOwnScrollBars(false);
  m_wndAttachedHorz.Attach(hWndHorizontal);
  m_wndAttachedVert.Attach(hWndVertical);
}

void KcViewerFrame::DetachScrollBars() {
  const bool attached = m_wndAttachedHorz.GetSafeHwnd() != nullptr || m_wndAttachedVert.GetSafeHwnd() != nullptr;
  if (m_wndAttachedVert.GetSafeHwnd() != nullptr) m_wndAttachedVert.Detach();
  if (m_wndAttachedHorz.GetSafeHwnd() != nullptr) m_wndAttachedHorz.Detach();
  if (attached) ShowOwnScrollBars(true);
}

CScrollBar* KcViewerFrame::GetAttachedScrollBar(int nBar) {
  CScrollBar* pBar = nBar == SB_HORZ ? &m_wndAttachedHorz : nBar == SB_VERT ? &m_wndAttachedVert : nullptr;
  return pBar != nullptr && pBar->GetSafeHwnd() != nullptr ? pBar : nullptr;
}
