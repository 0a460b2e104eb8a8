#include "korserver/watchdog.h"

#include <system_error>

#include "korserver/world_server.h"
#include "platform/kernel/sync.h"

KcWatchdog::KcWatchdog()
    : m_hStopEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_hDoneEvent(CreateEventA(nullptr, TRUE, TRUE, nullptr)) {}

KcWatchdog::~KcWatchdog() {
  Stop(true);
  std::thread thread;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    thread = std::move(m_thread);
  }
  if (thread.joinable()) thread.join();
  if (m_hStopEvent != nullptr) CloseHandle(m_hStopEvent);
  if (m_hDoneEvent != nullptr) CloseHandle(m_hDoneEvent);
}

ULONG KcWatchdog::AddRef() { return ++m_nRefCount; }

ULONG KcWatchdog::Release() {
  const ULONG nCount = --m_nRefCount;
  if (nCount == 0) delete this;  // the destructor stops and awaits the thread
  return nCount;
}

bool KcWatchdog::Start(KcWorldServer* pServer) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (pServer == nullptr || m_hStopEvent == nullptr || m_hDoneEvent == nullptr) return false;
  if (m_thread.joinable()) {
    // A thread told to stop without waiting: it must have ended.
    if (WaitForSingleObject(m_hDoneEvent, 0) != WAIT_OBJECT_0) return false;
    m_thread.join();
  }
  ResetEvent(m_hStopEvent);
  ResetEvent(m_hDoneEvent);
  m_bStop = false;
  m_pServer = pServer;
  try {
    m_thread = std::thread(&KcWatchdog::Run, this);
  } catch (const std::system_error&) {
    m_pServer = nullptr;
    m_bStop = true;
    SetEvent(m_hDoneEvent);
    return false;
  }
  return true;
}

void KcWatchdog::Stop(bool bWait) {
  std::thread thread;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_bStop.exchange(true) && m_hStopEvent != nullptr) SetEvent(m_hStopEvent);
    if (bWait) thread = std::move(m_thread);
  }
  // Waited for outside the lock, so that the thread never blocks on it.
  if (thread.joinable()) thread.join();
}

void KcWatchdog::Run() {
  KcWorldServer* pServer = m_pServer;
  m_dwThreadId = GetCurrentThreadId();
  for (;;) {
    for (int nPass = 0; nPass < kPassesPerReload; ++nPass) {
      WaitForSingleObject(m_hStopEvent, kPassInterval);
      // The flag is looked at after every wait, woken or timed out.
      if (m_bStop) {
        m_pServer = nullptr;
        m_dwThreadId = 0;
        SetEvent(m_hDoneEvent);
        return;
      }
      pServer->OnWatchdogTick();
    }
    pServer->ReloadSettings();
  }
}
