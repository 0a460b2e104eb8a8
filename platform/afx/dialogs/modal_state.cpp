// CWnd's modal loops and the command update of a dialog's controls.
#include "platform/afx/wnd.h"
#include "platform/user/modal_loop.h"

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  CCmdUI state;
  for (HWND hWndChild = ::GetWindow(m_hWnd, GW_CHILD); hWndChild != nullptr;
       hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    state.m_nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
    if (state.m_nID == 0 || state.m_nID == 0xFFFF) continue;
    CWnd* pChild = CWnd::FromHandle(hWndChild);
    state.m_pOther = pChild;
    // The control's own handler (a control bar in a dialog bar) comes first.
    CWnd* pPermanent = CWnd::FromHandlePermanent(hWndChild);
    if (pPermanent != nullptr && pPermanent->OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
      continue;
    // Only push buttons are disabled for want of a handler: check boxes,
    // radio buttons, group boxes and other controls keep their state.
    BOOL bDisable = bDisableIfNoHndler;
    if (bDisable) {
      const LRESULT code = ::SendMessageA(hWndChild, WM_GETDLGCODE, 0, 0);
      const UINT nStyle = static_cast<UINT>(::GetWindowLongA(hWndChild, GWL_STYLE)) & 0x0F;
      if ((code & DLGC_BUTTON) == 0 || nStyle == BS_AUTOCHECKBOX || nStyle == BS_AUTO3STATE ||
          nStyle == BS_CHECKBOX || nStyle == BS_3STATE || nStyle == BS_GROUPBOX ||
          nStyle == BS_AUTORADIOBUTTON || nStyle == BS_RADIOBUTTON)
        bDisable = FALSE;
    }
    state.DoUpdate(pTarget, bDisable);
  }
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  m_nFlags &= ~WF_CONTINUEMODAL;
}

int CWnd::RunModalLoop(DWORD /*dwFlags*/) {
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  const HWND hWnd = m_hWnd;
  korvane::ModalLoop loop;
  loop.window = hWnd;
  loop.ended = [this] { return !ContinueModal(); };
  loop.pretranslate = [hWnd](MSG& msg) { return CWnd::WalkPreTranslateTree(hWnd, &msg) != FALSE; };
  korvane::RunModalLoop(loop);
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}
