// Worker threads of the connection layer. KcMultiThread is a
// reference-counted worker thread with a work loop (wait for the work event
// at most the cycle time, then work) that ends when its end flag is set;
// the running thread holds the first reference and drops it as it ends.
//
// A connect thread runs one connect for a connection (its caller) and
// reports to it; when the user cancels, the connection hands the still
// running connect thread to a cancel-connect thread, which waits for the
// connect to end and frees it together with the database object it was
// connecting. The cancel-connect threads stay on a process-wide delete list
// until they have ended; ended ones leave it whenever a new one is added.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"
#include "platform/afx/sync_objects.h"
#include "platform/afx/win_thread.h"
#include "platform/odbc/sql_types.h"

class KcConnectThreadCaller;
class KcJovDatabase;
class KcOdbcDatabase;

class KcMultiThread : public CWinThread {
 public:
  KcMultiThread();
  ~KcMultiThread() override;

  LONG AddRef() { return ++m_nRefCount; }
  LONG Release();
  LONG GetRefCount() const { return m_nRefCount; }

  // Stores the cycle time, clears the end flag and starts the thread.
  bool CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurity, DWORD dwCycleTime);
  virtual void SetEndThread() { m_bEndThread = true; }
  bool GetEndThread() const { return m_bEndThread; }
  CEvent* GetEvent() { return &m_workEvent; }
  DWORD GetCycleTime() const { return m_dwCycleTime; }
  void SetCycleTime(DWORD dwCycleTime) { m_dwCycleTime = dwCycleTime; }
  // Ends the loop, wakes it and waits until the thread has ended.
  bool DeleteThread();
  // Whether the thread has ended (its end event is set).
  bool HasEnded();

  virtual UINT ExecuteThreadProc();
  virtual void DoInit(DWORD) {}
  virtual void DoWork(DWORD dwThreadId) = 0;
  virtual void DoTerm(DWORD) {}
  BOOL InitInstance() override;
  int ExitInstance() override;
  // Sets the end event and drops the running thread's reference.
  void Delete() override;

  static UINT ThreadProcCallback(LPVOID pParam);

 protected:
  // Waits without limit for the end event.
  void WaitForEnd();

 private:
  std::atomic<LONG> m_nRefCount{1};
  DWORD m_dwCycleTime = 0;
  std::atomic<bool> m_bEndThread{false};
  CEvent m_workEvent{FALSE, FALSE};
  CEvent m_endEvent{FALSE, TRUE};
};

class KcConnectThread : public KcMultiThread {
 public:
  KcConnectThread(KcConnectThreadCaller* pCaller, const CString& strConnect, DWORD dwOptions, HWND hWndParent);
  KcConnectThread(KcConnectThreadCaller* pCaller, HWND hWndParent);

  // Sets the work event and starts the thread with an endless cycle.
  bool Go();
  void SetEndThread() override;
  void Wait() { WaitForEnd(); }
  bool GetEndThread() const { return m_bEndRequested; }
  // No callback will be made.
  void ClearCaller();
  RETCODE GetRetCode() const { return m_nRetCode; }
  void GetConnectError(CString& strError) const;

  void DoWork(DWORD dwThreadId) override;
  // Reports to the caller: an error when the end was requested, else completion.
  void DoTerm(DWORD dwThreadId) override;

 protected:
  std::atomic<bool> m_bEndRequested{false};
  CCriticalSection m_callerLock;
  KcConnectThreadCaller* m_pCaller;
  CString m_strConnect;
  DWORD m_dwOptions = 0;
  std::atomic<RETCODE> m_nRetCode{0};
  CString m_strConnectError;
  HWND m_hWndParent;
};

class KcConnectThreadODBC : public KcConnectThread {
 public:
  KcConnectThreadODBC(KcConnectThreadCaller* pCaller, KcOdbcDatabase* pDatabase, const CString& strConnect,
                      DWORD dwOptions, HWND hWndParent)
      : KcConnectThread(pCaller, strConnect, dwOptions, hWndParent), m_pDatabase(pDatabase) {}
  KcOdbcDatabase* GetConn() const { return m_pDatabase; }
  // Connects the database object; its return code and error text are kept.
  void DoWork(DWORD dwThreadId) override;

 private:
  KcOdbcDatabase* m_pDatabase;
};

// The Jov connect thread does no connect work (the login happens in the
// connection's open): it only ends, reporting completion with return code 0.
class KcConnectThreadJov : public KcConnectThread {
 public:
  KcConnectThreadJov(KcConnectThreadCaller* pCaller, KcJovDatabase* pDatabase, const CString& strDataSource,
                     DWORD dwTimeout, HWND hWndParent)
      : KcConnectThread(pCaller, strDataSource, dwTimeout, hWndParent), m_pDatabase(pDatabase) {}
  KcJovDatabase* GetConn() const { return m_pDatabase; }
  void DoWork(DWORD dwThreadId) override;

 private:
  KcJovDatabase* m_pDatabase;
};

class KcCancelConnectThread : public KcMultiThread {
 public:
  // Takes a reference on the abandoned connect thread.
  explicit KcCancelConnectThread(KcConnectThread* pThread);
  ~KcCancelConnectThread() override;

  bool Go();
  void Wait() { WaitForEnd(); }
  void SetEndThread() override;
  bool GetEndThread() const { return m_bEndRequested; }
  // Puts the thread (with the caller's reference) on the delete list and
  // releases the listed threads that have ended.
  void AddToDeleteList();
  // Waits for the abandoned connect to end and drops it.
  void DoWork(DWORD dwThreadId) override;

  static class KcCancelConnectThreadList m_cancelThreadToDeleteList;

 private:
  std::atomic<bool> m_bEndRequested{false};
  KcConnectThread* m_pConnectThread;
};

// Keeps the abandoned connect's database object and deletes it once the
// connect thread has ended (when the cancel-connect thread goes).
class KcCancelConnectThreadODBC : public KcCancelConnectThread {
 public:
  explicit KcCancelConnectThreadODBC(KcConnectThreadODBC* pThread)
      : KcCancelConnectThread(pThread), m_pDatabase(pThread->GetConn()) {}
  ~KcCancelConnectThreadODBC() override;

 private:
  KcOdbcDatabase* m_pDatabase;
};

// The same for an abandoned Jov connect.
class KcCancelConnectThreadJov : public KcCancelConnectThread {
 public:
  explicit KcCancelConnectThreadJov(KcConnectThreadJov* pThread)
      : KcCancelConnectThread(pThread), m_pDatabase(pThread->GetConn()) {}
  ~KcCancelConnectThreadJov() override;

 private:
  KcJovDatabase* m_pDatabase;
};

// The cancel-connect threads that may still run; with owns-its-threads set
// it holds one reference on each.
class KcCancelConnectThreadList {
 public:
  explicit KcCancelConnectThreadList(bool bOwnsThreads) : m_bOwnsThreads(bOwnsThreads) {}
  ~KcCancelConnectThreadList();
  KcCancelConnectThreadList(const KcCancelConnectThreadList&) = delete;
  KcCancelConnectThreadList& operator=(const KcCancelConnectThreadList&) = delete;

  void Add(KcCancelConnectThread* pThread);
  // Drops the threads that have ended.
  void RemoveEnded();
  INT_PTR GetCount();

 private:
  CCriticalSection m_lock;
  TPtrList<KcCancelConnectThread> m_threads;
  bool m_bOwnsThreads;
};
