#include "platform/afx/win_thread.h"

#include "platform/afx/handle_map.h"
#include "platform/afx/thread_state.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/clock.h"
#include "platform/user/queue_dry_pass.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

// The start of every thread the class library begins.
DWORD WINAPI RunThread(LPVOID pParam) {
  CWinThread* pThread = static_cast<CWinThread*>(pParam);
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  pState->m_pCurrentWinThread = pThread;
  UINT nResult = 0;
  if (pThread->m_pfnThreadProc != nullptr)
    nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
  else if (!pThread->InitInstance())
    nResult = static_cast<UINT>(pThread->ExitInstance());
  else
    nResult = static_cast<UINT>(pThread->Run());
  korvane::afx::DeleteTemporaryWrappers();
  pState->m_pCurrentWinThread = nullptr;
  pThread->Delete();
  return nResult;
}

CWinThread* StartThread(CWinThread* pThread, UINT nStackSize, DWORD dwCreateFlags,
                        LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (!pThread->CreateThread(dwCreateFlags, nStackSize, lpSecurityAttrs)) {
    pThread->Delete();
    return nullptr;
  }
  return pThread;
}

}  // namespace

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}

CWinThread::~CWinThread() {
  if (m_hThread != nullptr) ::CloseHandle(m_hThread);
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pState->m_pCurrentWinThread == this) pState->m_pCurrentWinThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize,
                              LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  // The thread waits until its handle and id are stored.
  DWORD nThreadID = 0;
  const HANDLE hThread = ::CreateThread(lpSecurityAttrs, nStackSize, &RunThread, this,
                                        dwCreateFlags | CREATE_SUSPENDED, &nThreadID);
  if (hThread == nullptr) return FALSE;
  m_hThread = hThread;
  m_nThreadID = nThreadID;
  if ((dwCreateFlags & CREATE_SUSPENDED) == 0) ::ResumeThread(hThread);
  return TRUE;
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
}

CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd != nullptr ? m_pActiveWnd : m_pMainWnd; }

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  for (;;) {
    while (bIdle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(lIdleCount++)) bIdle = FALSE;
    }
    // Idle work done and nothing waits: a program that drives itself takes
    // its next step (then the idle work runs again), or asks to be called
    // again shortly.
    if (!bIdle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
      const korvane::DryPassAnswer step = korvane::RunDryPass({});
      if (step == korvane::DryPassAnswer::Acted) {
        bIdle = TRUE;
        lIdleCount = 0;
        continue;
      }
      if (step == korvane::DryPassAnswer::Waiting) {
        ::Sleep(korvane::kDryPassWaitMilliseconds);
        continue;
      }
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->hwnd == nullptr) return FALSE;
  CWnd* pMainWnd = AfxGetMainWnd();
  if (CWnd::WalkPreTranslateTree(pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr, pMsg))
    return TRUE;
  // A window outside the main window's family: the main window still sees
  // its messages before they are dispatched.
  if (pMainWnd != nullptr && CWnd::FromHandle(pMsg->hwnd)->GetTopLevelParent() != pMainWnd)
    return pMainWnd->PreTranslateMessage(pMsg);
  return FALSE;
}

BOOL CWinThread::PumpMessage() {
  if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) return FALSE;
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    CWnd* pMainWnd = m_pMainWnd;
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMainWnd->IsWindowVisible()) {
      AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
      pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    return TRUE;
  }
  // Temporary objects are freed only when no handler of this thread can
  // still hold one (a modal loop inside a handler idles too).
  if (lCount == 1 && AfxGetThreadState()->m_nWindowProcDepth == 0)
    korvane::afx::DeleteTemporaryWrappers();
  return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    const bool unmoved = pMsg->message == m_nMsgLast && pMsg->pt.x == m_ptCursorLast.x &&
                         pMsg->pt.y == m_ptCursorLast.y;
    m_ptCursorLast = pMsg->pt;
    m_nMsgLast = pMsg->message;
    return !unmoved;
  }
  return pMsg->message != WM_PAINT;
}

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  return StartThread(new CWinThread(pfnThreadProc, pParam), nStackSize, dwCreateFlags,
                     lpSecurityAttrs);
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  CObject* pObject = pThreadClass->CreateObject();
  CWinThread* pThread = DYNAMIC_DOWNCAST(CWinThread, pObject);
  if (pThread == nullptr) {
    delete pObject;
    return nullptr;
  }
  return StartThread(pThread, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AfxGetThread() {
  CWinThread* pThread = AfxGetThreadState()->m_pCurrentWinThread;
  return pThread != nullptr ? pThread : AfxGetApp();
}

CWnd* AfxGetMainWnd() {
  CWinThread* pThread = AfxGetThread();
  return pThread != nullptr ? pThread->GetMainWnd() : nullptr;
}
