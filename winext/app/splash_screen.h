// KcSplashScreen: a splash window on a user-interface thread of its own, so
// that it stays responsive and closes on time while the program's main
// thread is busy starting. It closes when its maximum time has passed since
// it appeared, or once a close was asked for (by the program, Esc, Enter or a
// click) and its minimum time has passed; a 100 ms thread timer checks the
// times. One process-wide lock guards the times, the close request and the
// map from timer ids to splash screens.
#pragma once

#include "platform/afx/win_thread.h"
#include "winext/app/splash_wnd.h"

class KcSplashScreen : public CWinThread, public KcSplashWndHost {
  DECLARE_DYNCREATE(KcSplashScreen)
 public:
  static constexpr UINT CHECK_INTERVAL = 100;

  // Owner window (the calling thread's main window when null), minimum and
  // maximum times in ms. The object deletes itself when its thread ends
  // unless m_bAutoDelete is cleared.
  KcSplashScreen(CWnd* pOwnerWnd, DWORD dwMinTime, DWORD dwMaxTime);
  ~KcSplashScreen() override;

  // Starts the thread; nonzero when it started.
  int StartSplashing();
  // Asks the splash to close (at once when bImmediately, else once the
  // minimum time has passed) and brings pActivateWnd to the foreground.
  int StopSplashing(CWnd* pActivateWnd, bool bImmediately = false);
  // Ends the thread's message loop when the times say so; 1.
  int OnTimerEvent(DWORD dwTickCount);

  BOOL InitInstance() override;
  int ExitInstance() override;
  // Esc, Enter and mouse clicks ask the splash to close and go no further.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  // For dynamic creation: no owner, minimum 0, maximum 3000 ms.
  KcSplashScreen();

 private:
  static void CALLBACK TimerProc(HWND hwnd, UINT message, UINT_PTR idTimer, DWORD dwTime);
  void RequestClose();

  CWnd* m_pOwnerWnd;
  DWORD m_dwStartTime = 0;
  DWORD m_dwMinTime;
  DWORD m_dwMaxTime;
  UINT_PTR m_nTimerID = 0;
  bool m_bCloseRequested = false;
};
