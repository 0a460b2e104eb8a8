/*
 * Makes the two pages of a scene frame, the design window and the run-time view, and switches
 * between them by setting the scroll bars, the active page and the mode button together. Commands
 * go to the active page before the switcher itself.
 */
#include "client/korbench/shell/drawing_switcher.h"

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/runtime_view.h"
#include "client/korbench/shell/child_frame.h"
#include "platform/afx/docview/view.h"
#include "resources/korbenchres/resource.h"
#include "winext/bars/mode_buttons.h"

IMPLEMENT_DYNCREATE(KcDrawingSwitcherScrollBar, KcSwitcherScrollBar)
IMPLEMENT_DYNAMIC(KcDrawingSwitcherWnd, KcSwitcherScrollWnd)

bool KcDrawingSwitcherScrollBar::OnInitializeModeButtons(KcModeButtons* pButtons) {
  // The order of the commands matches the mode numbers given to SetCurMode: 0 is design, 1 is run.
  AddModeButtons(pButtons, IDS_DRAWING_MODES, IDB_DRAWING_MODES, RGB(255, 255, 255), {ID_DESIGN_MODE, ID_RUN_MODE});
  return true;
}

KcDrawingSwitcherWnd::KcDrawingSwitcherWnd() { m_bReserveBarSpace = true; }

CRuntimeClass* KcDrawingSwitcherWnd::GetSplitterScrollBarClass() { return RUNTIME_CLASS(KcDrawingSwitcherScrollBar); }

bool KcDrawingSwitcherWnd::Create(CWnd* pParent, UINT nID, CCreateContext* pContext) {
  if (!KcSwitcherScrollWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
                                   CRect(0, 0, 0, 0), pParent, nID, pContext))
    return false;
  if (!m_sceneDesign.Create(this, pContext, KC_PAGE_ID)) return false;
  m_runtimeView =
      static_cast<KcRuntimeView*>(CreatePage(RUNTIME_CLASS(KcRuntimeView), pContext, kRuntimePageId, 0, FALSE));
  if (GetDesignView() == nullptr || m_runtimeView == nullptr) return false;
  // Both pages exist from the start, so the run-time view is hidden until ShowRunMode makes it the
  // active page.
  m_runtimeView->ShowWindow(SW_HIDE);
  return true;
}

void KcDrawingSwitcherWnd::ShowDesignMode() {
  ShowScrollBars(true, false);
  SetActivePage(&m_sceneDesign);
  if (KcModeButtons* buttons = GetModeButtons()) buttons->SetCurMode(0);
  CRect client;
  GetClientRect(&client);
  // The set of bars differs between the modes, so they are placed again for the present client
  // size.
  SetScrollBarsPosition(client.Width(), client.Height());
}

void KcDrawingSwitcherWnd::ShowRunMode() {
  ShowScrollBars(true, true);
  SetActivePage(m_runtimeView);
  if (KcModeButtons* buttons = GetModeButtons()) buttons->SetCurMode(1);
  CRect client;
  GetClientRect(&client);
  SetScrollBarsPosition(client.Width(), client.Height());
}

BOOL KcDrawingSwitcherWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  CWnd* page = GetActivePage();
  if (page != nullptr && page->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Goes straight to CCmdTarget, which looks in this window's own message map and bypasses the
  // routing of the switcher base class.
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
