#include "client/korbench/shell/drawing_switcher.h"

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/runtime_view.h"
#include "datapak/string_list.h"
#include "platform/afx/docview/view.h"
#include "resources/korbenchres/resource.h"
#include "winext/bars/mode_buttons.h"

IMPLEMENT_DYNCREATE(KcDrawingSwitcherScrollBar, KcSwitcherScrollBar)
IMPLEMENT_DYNAMIC(KcDrawingSwitcherWnd, KcSwitcherScrollWnd)

bool KcDrawingSwitcherScrollBar::OnInitializeModeButtons(KcModeButtons* pButtons) {
  CString texts;
  texts.LoadString(IDS_DRAWING_MODES);
  const int separator = texts.Find('|');
  const CString design = separator >= 0 ? texts.Left(separator) : texts;
  CString run = separator >= 0 ? texts.Mid(separator + 1) : CString();
  run = run.Left(run.Find('|') >= 0 ? run.Find('|') : run.GetLength());
  pButtons->CreateImageList(IDB_DRAWING_MODES, 16, 0, RGB(255, 255, 255));
  pButtons->AddButton(ID_DESIGN_MODE, design, 0);
  pButtons->AddButton(ID_RUN_MODE, run, 1);
  return true;
}

KcDrawingSwitcherWnd::KcDrawingSwitcherWnd() { m_bReserveBarSpace = true; }

CRuntimeClass* KcDrawingSwitcherWnd::GetSplitterScrollBarClass() { return RUNTIME_CLASS(KcDrawingSwitcherScrollBar); }

bool KcDrawingSwitcherWnd::Create(CWnd* pParent, UINT nID, CCreateContext* pContext) {
  if (!KcSwitcherScrollWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
                                   CRect(0, 0, 0, 0), pParent, nID, pContext))
    return false;
  m_designView = static_cast<KcDesignView*>(CreatePage(RUNTIME_CLASS(KcDesignView), pContext, KC_PAGE_ID, 0, FALSE));
  m_runtimeView =
      static_cast<KcRuntimeView*>(CreatePage(RUNTIME_CLASS(KcRuntimeView), pContext, kRuntimePageId, 0, FALSE));
  if (m_designView == nullptr || m_runtimeView == nullptr) return false;
  m_runtimeView->ShowWindow(SW_HIDE);
  return true;
}

void KcDrawingSwitcherWnd::ShowDesignMode() {
  ShowScrollBars(true, false);
  SetActivePage(m_designView);
  if (KcModeButtons* buttons = GetModeButtons()) buttons->SetCurMode(0);
  CRect client;
  GetClientRect(&client);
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
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
