// The watchdog: the world server's housekeeping thread. While it runs it
// wakes every 10 seconds (on the process's replaceable clock) and has its
// server run one pass (idle sessions ended, untouched requests closed,
// unused worlds unloaded); after every sixth pass it has the server read
// its settings again. It is reference counted (one reference for its
// server when it is made); when the last goes it is stopped, awaited, and
// its events are closed.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/afx/afx.h"

class KcWorldServer;

class KcWatchdog {
 public:
  static constexpr DWORD kPassInterval = 10 * 1000;  // milliseconds
  static constexpr int kPassesPerReload = 6;

  // A stopped watchdog with one reference.
  KcWatchdog();
  KcWatchdog(const KcWatchdog&) = delete;
  KcWatchdog& operator=(const KcWatchdog&) = delete;

  ULONG AddRef();
  ULONG Release();
  // The id of the running thread; 0 while stopped.
  DWORD GetThreadId() const { return m_dwThreadId; }

  // False when the thread runs, for no server, or when the thread cannot
  // be started. A thread stopped without waiting must have ended.
  bool Start(KcWorldServer* pServer);
  // Tells the thread to end (nothing when it was told already) and, when
  // asked, waits for it: a pass or reload that has begun is finished first.
  void Stop(bool bWait);

 private:
  ~KcWatchdog();
  void Run();

  std::mutex m_lock;
  KcWorldServer* m_pServer = nullptr;
  HANDLE m_hStopEvent = nullptr;  // manual reset, clear
  HANDLE m_hDoneEvent = nullptr;  // manual reset, signalled while no thread runs
  std::thread m_thread;
  std::atomic<DWORD> m_dwThreadId{0};
  std::atomic<bool> m_bStop{true};
  std::atomic<ULONG> m_nRefCount{1};
};
