// The application's message loop: pre-translation through the window chain,
// idle processing when the queue empties, the end of the loop with the main
// window; worker and user-interface threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/window_library.h"
#include "platform/kernel/crt_format.h"
#include "platform/user/queue_dry_pass.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::CrtFormat;

std::vector<std::string> g_log;

// A window that logs its keys and can keep one key from being dispatched.
class KeyWindow : public CWnd {
 public:
  KeyWindow(const char* name, UINT nSwallowedKey) : m_name(name), m_nSwallowedKey(nSwallowedKey) {}

  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message != WM_KEYDOWN) return FALSE;
    g_log.push_back(CrtFormat("%s sees %u", m_name, static_cast<UINT>(pMsg->wParam)));
    return pMsg->wParam == m_nSwallowedKey;
  }

  int m_nIdleUpdates = 0;

 protected:
  afx_msg void OnKeyDown(UINT nChar, UINT, UINT) {
    g_log.push_back(CrtFormat("%s handles %u", m_name, nChar));
  }
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    ++m_nIdleUpdates;
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  const char* m_name;
  UINT m_nSwallowedKey;
};

BEGIN_MESSAGE_MAP(KeyWindow, CWnd)
ON_WM_KEYDOWN()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

// Drives the loop from its idle time: each idle round (OnIdle answering
// FALSE) does the next step of the scenario.
class ScriptedApp : public CWinApp {
 public:
  ScriptedApp() : CWinApp("Scripted") {}

  BOOL OnIdle(LONG lCount) override {
    g_log.push_back(CrtFormat("idle %d", static_cast<int>(lCount)));
    const BOOL bMore = CWinApp::OnIdle(lCount);
    if (!bMore) NextStep();
    return bMore;
  }

  int ExitInstance() override {
    g_log.push_back("exit");
    return CWinApp::ExitInstance() + 10;
  }

  KeyWindow m_frame{"frame", VK_ESCAPE};
  KeyWindow m_child{"child", VK_TAB};

 private:
  void NextStep() {
    switch (m_nStep++) {
      case 0:
        // Three keys for the child: the child keeps Tab back, the frame
        // keeps Escape back, Return goes through.
        m_child.PostMessage(WM_KEYDOWN, VK_TAB, 1);
        m_child.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
        m_child.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
        break;
      case 1:
        m_frame.DestroyWindow();  // the main window's end ends the loop
        break;
    }
  }
  int m_nStep = 0;
};

TEST(MessageLoop, PreTranslatesThroughTheWindowChainAndIdlesWhenTheQueueEmpties) {
  g_log.clear();
  ScriptedApp app;
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_EQ(AfxGetThread(), &app);
  EXPECT_STREQ(AfxGetAppName(), "Scripted");
  ASSERT_TRUE(app.m_frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100,
                                   nullptr, nullptr));
  ASSERT_TRUE(app.m_child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50),
                                 &app.m_frame, 1));
  app.m_pMainWnd = &app.m_frame;
  EXPECT_EQ(AfxGetMainWnd(), &app.m_frame);
  korvane::DispatchPendingMessages();  // what creating and showing left behind
  g_log.clear();

  EXPECT_EQ(app.Run(), 10);
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"idle 0", "idle 1",  // the first idle round
                                      "child sees 9",      // swallowed by the child itself
                                      "child sees 27", "frame sees 27",  // swallowed by the frame
                                      "child sees 13", "frame sees 13", "child handles 13",
                                      "idle 0", "idle 1",  // messages start idle time again
                                      "exit"}));
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_GE(app.m_frame.m_nIdleUpdates, 2);  // the idle update reached the main window
  EXPECT_GE(app.m_child.m_nIdleUpdates, 2);  // and its descendants
}

TEST(MessageLoop, AnApplicationWithoutAMainWindowEndsAtOnce) {
  g_log.clear();
  ScriptedApp app;
  EXPECT_EQ(app.Run(), 10);
  EXPECT_EQ(g_log, (std::vector<std::string>{"exit"}));
}

// A plain application whose idle rounds are logged.
class IdleLoggingApp : public CWinApp {
 public:
  IdleLoggingApp() : CWinApp("IdleLogging") {}
  BOOL OnIdle(LONG lCount) override {
    g_log.push_back(CrtFormat("idle %d", static_cast<int>(lCount)));
    return CWinApp::OnIdle(lCount);
  }
};

TEST(MessageLoop, TheDryPassRunsOnceTheIdleWorkIsDoneAndAnActStartsItAgain) {
  g_log.clear();
  IdleLoggingApp app;
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
  app.m_pMainWnd = &frame;
  korvane::DispatchPendingMessages();
  g_log.clear();
  int passes = 0;
  korvane::DryPassHook before = korvane::SetDryPassHook([&](const korvane::DryPass& pass) {
    EXPECT_EQ(pass.loop, korvane::DryLoop::Thread);
    g_log.push_back(CrtFormat("pass %d", ++passes));
    // Acted: the idle work runs again; Waiting: the pass comes again
    // without idle work; then the main window goes and the loop ends.
    if (passes == 1) return korvane::DryPassAnswer::Acted;
    if (passes == 2) return korvane::DryPassAnswer::Waiting;
    frame.DestroyWindow();
    return korvane::DryPassAnswer::Acted;
  });
  app.Run();
  korvane::SetDryPassHook(std::move(before));
  EXPECT_EQ(g_log, (std::vector<std::string>{"idle 0", "idle 1", "pass 1", "idle 0", "idle 1", "pass 2", "pass 3"}));
}

// Starts with a main window that closes itself once the loop runs, or
// refuses to start.
class StartingApp : public CWinApp {
 public:
  explicit StartingApp(BOOL bStarts) : m_bStarts(bStarts) {}

  BOOL InitInstance() override {
    if (!m_frame.CreateEx(0, nullptr, "main", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr))
      return FALSE;
    m_pMainWnd = &m_frame;
    m_frame.PostMessage(WM_CLOSE);
    return m_bStarts;
  }
  int ExitInstance() override { return m_bStarts ? 1 : 2; }

  CWnd m_frame;

 private:
  BOOL m_bStarts;
};

TEST(MessageLoop, AfxWinMainRunsTheApplicationOrEndsAFailedStart) {
  {
    StartingApp app(TRUE);
    char commandLine[] = "world.kor";
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, commandLine, SW_SHOWMAXIMIZED), 1);
    EXPECT_STREQ(app.m_lpCmdLine, "world.kor");
    EXPECT_EQ(app.m_nCmdShow, SW_SHOWMAXIMIZED);
    EXPECT_EQ(app.m_frame.m_hWnd, nullptr);  // closed by its message
  }
  {
    StartingApp app(FALSE);
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW), 2);
    EXPECT_EQ(app.m_frame.m_hWnd, nullptr);  // destroyed by the failed start
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    korvane::DispatchPendingMessages();  // the quit request of the main window's end
    MSG msg;
    ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }
}

// ----------------------------------------------------------------- threads

struct WorkerRecord {
  CWinThread* pSeenThread = nullptr;
  int nInput = 0;
};

UINT CALLBACK Worker(LPVOID pParam) {
  WorkerRecord* pRecord = static_cast<WorkerRecord*>(pParam);
  pRecord->pSeenThread = AfxGetThread();
  return static_cast<UINT>(pRecord->nInput * 2);
}

TEST(Threads, AWorkerThreadRunsItsFunctionAndEndsWithItsResult) {
  WorkerRecord record;
  record.nInput = 21;
  CWinThread* pThread =
      AfxBeginThread(Worker, &record, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(pThread, nullptr);
  pThread->m_bAutoDelete = FALSE;  // kept to read its end
  pThread->ResumeThread();
  ASSERT_EQ(::WaitForSingleObject(pThread->m_hThread, INFINITE), WAIT_OBJECT_0);
  DWORD dwExitCode = 0;
  ASSERT_TRUE(::GetExitCodeThread(pThread->m_hThread, &dwExitCode));
  EXPECT_EQ(dwExitCode, 42u);
  EXPECT_EQ(record.pSeenThread, pThread);
  delete pThread;
}

// A user-interface thread whose window closes itself once the loop runs.
class WindowThread : public CWinThread {
  DECLARE_DYNCREATE(WindowThread)
 public:
  BOOL InitInstance() override {
    if (!m_window.CreateEx(0, nullptr, "thread window", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                           nullptr))
      return FALSE;
    m_pMainWnd = &m_window;
    s_bSawItself = AfxGetThread() == this && AfxGetMainWnd() == &m_window;
    m_window.PostMessage(WM_CLOSE);
    return TRUE;
  }
  int ExitInstance() override {
    s_bExited = TRUE;
    return 5;
  }

  static BOOL s_bSawItself;
  static BOOL s_bExited;

 private:
  CWnd m_window;
};

IMPLEMENT_DYNCREATE(WindowThread, CWinThread)
BOOL WindowThread::s_bSawItself = FALSE;
BOOL WindowThread::s_bExited = FALSE;

TEST(Threads, AUserInterfaceThreadRunsItsLoopUntilItsWindowCloses) {
  CWinThread* pThread =
      AfxBeginThread(RUNTIME_CLASS(WindowThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(pThread, nullptr);
  EXPECT_TRUE(pThread->IsKindOf(RUNTIME_CLASS(WindowThread)));
  pThread->m_bAutoDelete = FALSE;
  pThread->ResumeThread();
  ASSERT_EQ(::WaitForSingleObject(pThread->m_hThread, INFINITE), WAIT_OBJECT_0);
  DWORD dwExitCode = 0;
  ::GetExitCodeThread(pThread->m_hThread, &dwExitCode);
  EXPECT_EQ(dwExitCode, 5u);
  EXPECT_TRUE(WindowThread::s_bSawItself);
  EXPECT_TRUE(WindowThread::s_bExited);
  EXPECT_EQ(pThread->m_pMainWnd, nullptr);
  delete pThread;
  EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CObject)), nullptr);  // not a thread class
}

}  // namespace
