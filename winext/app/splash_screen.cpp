/*
 * Runs a splash window on its own thread and ends that thread by timed checks. InitInstance
 * creates the window, notes the start time, starts a thread timer and enters the object in a map
 * under the timer id; each tick finds the object there and posts the quit message once the times
 * allow it. Keys, clicks and StopSplashing do not close the window themselves: they change shared
 * state under the lock and leave the closing to a later tick.
 */
#include "winext/app/splash_screen.h"

#include "platform/afx/map.h"
#include "platform/afx/sync_objects.h"
#include "platform/kernel/clock.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/timers.h"

namespace {

CCriticalSection& SplashLock() {
  static CCriticalSection lock;
  return lock;
}

using SplashMap = CMap<UINT_PTR, UINT_PTR, KcSplashScreen*, KcSplashScreen*>;
// Returned as a reference so that InitInstance can create the map and ExitInstance can delete it
// with its last entry; use it only while holding SplashLock.
SplashMap*& Splashes() {
  static SplashMap* map = nullptr;
  return map;
}

class SplashGuard {
 public:
  SplashGuard() { SplashLock().Lock(); }
  ~SplashGuard() { SplashLock().Unlock(); }
  SplashGuard(const SplashGuard&) = delete;
  SplashGuard& operator=(const SplashGuard&) = delete;
};

}  // namespace

IMPLEMENT_DYNCREATE(KcSplashScreen, CWinThread)

KcSplashScreen::KcSplashScreen() : KcSplashScreen(nullptr, 0, 3000) {}

KcSplashScreen::KcSplashScreen(CWnd* pOwnerWnd, DWORD dwMinTime, DWORD dwMaxTime)
    : m_pOwnerWnd(pOwnerWnd != nullptr ? pOwnerWnd : AfxGetMainWnd()),
      m_dwMinTime(dwMinTime),
      m_dwMaxTime(dwMaxTime) {
  m_bAutoDelete = TRUE;
}

KcSplashScreen::~KcSplashScreen() = default;

int KcSplashScreen::StartSplashing() { return CreateThread() ? 1 : 0; }

int KcSplashScreen::StopSplashing(CWnd* pActivateWnd, bool bImmediately) {
  {
    SplashGuard guard;
    m_bCloseRequested = true;
    if (bImmediately) m_dwMinTime = 0;
  }
  // Outside the lock: activation may send messages to the splash thread,
  // which may be waiting for the lock in its timer check.
  if (pActivateWnd != nullptr && pActivateWnd->GetSafeHwnd() != nullptr)
    ::SetForegroundWindow(pActivateWnd->GetSafeHwnd());
  return 1;
}

int KcSplashScreen::OnTimerEvent(DWORD dwTickCount) {
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 0x200,
  // or 512 ms.
  const DWORD elapsed = dwTickCount - m_dwStartTime;
  // With times of 1000 and 3000 ms, a request at 400 ms takes effect at the first check from 1000
  // ms on. PostQuitMessage acts on the calling thread, so this must run on the splash thread.
  if (elapsed >= m_dwMaxTime || (m_bCloseRequested && elapsed >= m_dwMinTime)) ::PostQuitMessage(0);
  return 1;
}

void CALLBACK KcSplashScreen::TimerProc(HWND, UINT, UINT_PTR idTimer, DWORD) {
  SplashGuard guard;
  // A timer without a window passes only its id, so the map leads back to the object; an id
  // already removed is ignored.
  KcSplashScreen* splash = nullptr;
  if (Splashes() != nullptr && Splashes()->Lookup(idTimer, splash)) splash->OnTimerEvent(::GetTickCount());
}

// The window is made and destroyed outside the lock (activation may send
// messages to the program's thread, which may be waiting for the lock); the
// lock guards the times and the map.
BOOL KcSplashScreen::InitInstance() {
  if (!m_wndSplash.CreateSplash(WS_EX_TOOLWINDOW, WS_POPUP | WS_VISIBLE | WS_BORDER, m_pOwnerWnd))
    return FALSE;
  m_wndSplash.UpdateWindow();
  m_pMainWnd = &m_wndSplash;
  SplashGuard guard;
  m_dwStartTime = ::GetTickCount();
  m_nTimerID = ::SetTimer(nullptr, 0, CHECK_INTERVAL, &KcSplashScreen::TimerProc);
  if (Splashes() == nullptr) Splashes() = new SplashMap(10);
  (*Splashes())[m_nTimerID] = this;
  return TRUE;
}

int KcSplashScreen::ExitInstance() {
  {
    SplashGuard guard;
    if (Splashes() != nullptr) {
      Splashes()->RemoveKey(m_nTimerID);
      if (Splashes()->IsEmpty()) {
        delete Splashes();
        Splashes() = nullptr;
      }
    }
    // The id is still 0 when InitInstance could not create the window.
    if (m_nTimerID != 0) ::KillTimer(nullptr, m_nTimerID);
    m_nTimerID = 0;
  }
  m_pMainWnd = nullptr;
  if (m_wndSplash.GetSafeHwnd() != nullptr) m_wndSplash.DestroyWindow();
  return CWinThread::ExitInstance();
}

void KcSplashScreen::RequestClose() {
  SplashGuard guard;
  m_bCloseRequested = true;
}

BOOL KcSplashScreen::PreTranslateMessage(MSG* pMsg) {
  const bool closeKey =
      pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN);
  if (closeKey || pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_RBUTTONDOWN) {
    RequestClose();
    return TRUE;
  }
  return CWinThread::PreTranslateMessage(pMsg);
}
