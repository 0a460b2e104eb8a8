#include "winext/app/wait_cursor.h"

#include "platform/afx/docview/command_ids.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/win_thread.h"
#include "winext/app/winext_module.h"

KcWaitCursor::KcWaitCursor(UINT nID, bool bForce)
    : m_strWaitText(LoadWinextString(nID)), m_bForce(bForce) {
  Init();
}

KcWaitCursor::KcWaitCursor(const CString& strText, bool bForce)
    : m_strWaitText(strText), m_bForce(bForce) {
  Init();
}

KcWaitCursor::~KcWaitCursor() {
  CString strCurrent;
  GetCurrentStatusText(strCurrent);
  if (strCurrent == m_strWaitText) RestorePreviousText();
}

void KcWaitCursor::Init() {
  SaveCurrentText();
  bool bShow = m_bForce;
  if (!bShow) {
    CString strIdle;
    strIdle.LoadString(AFX_IDS_IDLEMESSAGE);
    bShow = m_strPreviousText == strIdle;
  }
  if (bShow) SetStatusMessage(m_strWaitText);
}

CFrameWnd* KcWaitCursor::GetMainFrame() {
  CWinThread* pThread = AfxGetThread();
  CWnd* pMain = pThread != nullptr ? pThread->m_pMainWnd : nullptr;
  // Another thread's main window is not this thread's to change.
  if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr ||
      GetWindowThreadProcessId(pMain->GetSafeHwnd(), nullptr) != GetCurrentThreadId())
    return nullptr;
  return dynamic_cast<CFrameWnd*>(pMain);
}

void KcWaitCursor::SetStatusMessage(const CString& strText) {
  CFrameWnd* pFrame = GetMainFrame();
  if (pFrame == nullptr) return;
  CWnd* pBar = pFrame->GetMessageBar();
  if (pBar == nullptr) return;
  pFrame->SetMessageText(strText);
  pBar->UpdateWindow();
}

void KcWaitCursor::RestorePreviousText() { SetStatusMessage(m_strPreviousText); }

void KcWaitCursor::SaveCurrentText() { GetCurrentStatusText(m_strPreviousText); }

bool KcWaitCursor::GetCurrentStatusText(CString& strText) {
  strText.Empty();
  CFrameWnd* pFrame = GetMainFrame();
  CWnd* pBar = pFrame != nullptr ? pFrame->GetMessageBar() : nullptr;
  if (pBar == nullptr) return false;
  pBar->GetWindowText(strText);
  return true;
}
