// The clipboard lock that every studio process takes before it opens the
// clipboard and gives back after closing it: the named mutex
// "KorbenchClipboardMutex", shared by all processes of the user, so that two
// of them never empty and fill the clipboard at the same time.
//
// A process waits for the lock at most LockTimeout milliseconds (the
// setting "LockTimeout", a DWORD of the current user's key
// "Software\Tessaro\Korvane\Clipboard"; 5000 when missing): a studio process that hangs with the
// clipboard open then costs the others one failed open, not their copy and
// paste. A lock whose holder died is simply taken. An open while this
// process already holds the lock (a nested open, or a second thread) fails
// at once and leaves the first open as it was.
#pragma once

#include <memory>
#include <mutex>

#include "platform/afx/app/app_services.h"
#include "platform/afx/sync_objects.h"
#include "platform/kernel/access_rights.h"

class KcInterProcessClipboard : public CNoTrackObject {
 public:
  static constexpr LPCTSTR MUTEX_NAME = "KorbenchClipboardMutex";
  static constexpr DWORD DEFAULT_LOCK_TIMEOUT = 5000;

  // Opens the named mutex (not owned); the clipboard will be opened for the
  // main window of the calling thread (none when it has none).
  KcInterProcessClipboard();
  ~KcInterProcessClipboard() override;

  // ThreadOpen and ThreadClose.
  int Open();
  int Close();

  DWORD GetLockTimeout() const { return m_dwLockTimeout; }

 protected:
  // Takes the lock and opens the clipboard; the system's result of opening
  // it. When the clipboard cannot be opened (or the lock not taken in time)
  // the lock is free again and 0 is returned.
  virtual int ThreadOpen();
  // Closes the clipboard and gives back the lock; the system's result of
  // closing it.
  virtual int ThreadClose();

 private:
  std::unique_ptr<SECURITY_ATTRIBUTES> m_pSecurityAttributes;
  std::unique_ptr<CMutex> m_pMutex;
  std::unique_ptr<CSingleLock> m_pLock;
  HWND m_hWndOwner = nullptr;
  DWORD m_dwLockTimeout = DEFAULT_LOCK_TIMEOUT;
  std::mutex m_state;  // guards the lock between this process's threads
};

// The process's clipboard lock, made on first use and kept until the process
// ends.
KcInterProcessClipboard* GetInterprocessClipboard();
