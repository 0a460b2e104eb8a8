#include "common/dblink/connect_thread.h"

#include "common/dblink/db_conn.h"
#include "common/dblink/jov_database.h"
#include "common/dblink/odbc_database.h"

KcMultiThread::KcMultiThread() : CWinThread(&KcMultiThread::ThreadProcCallback, nullptr) {
  m_pThreadParams = this;
  // The reference count decides when the object goes, not the class library.
  m_bAutoDelete = FALSE;
}

KcMultiThread::~KcMultiThread() = default;

LONG KcMultiThread::Release() {
  const LONG nCount = --m_nRefCount;
  if (nCount == 0) delete this;
  return nCount;
}

bool KcMultiThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurity,
                                 DWORD dwCycleTime) {
  m_dwCycleTime = dwCycleTime;
  m_bEndThread = false;
  return CWinThread::CreateThread(dwCreateFlags, nStackSize, lpSecurity) != FALSE;
}

bool KcMultiThread::DeleteThread() {
  AddRef();
  SetEndThread();
  m_workEvent.SetEvent();
  WaitForEnd();
  Release();
  return true;
}

bool KcMultiThread::HasEnded() { return ::WaitForSingleObject(m_endEvent, 0) == WAIT_OBJECT_0; }

void KcMultiThread::WaitForEnd() { ::WaitForSingleObject(m_endEvent, INFINITE); }

UINT KcMultiThread::ExecuteThreadProc() {
  if (InitInstance()) {
    while (!m_bEndThread) {
      ::WaitForSingleObject(m_workEvent, m_dwCycleTime);
      DoWork(m_nThreadID);
    }
  }
  return static_cast<UINT>(ExitInstance());
}

BOOL KcMultiThread::InitInstance() {
  DoInit(m_nThreadID);
  return TRUE;
}

int KcMultiThread::ExitInstance() {
  DoTerm(m_nThreadID);
  return 0;
}

void KcMultiThread::Delete() {
  m_endEvent.SetEvent();
  Release();
}

UINT KcMultiThread::ThreadProcCallback(LPVOID pParam) {
  return static_cast<KcMultiThread*>(pParam)->ExecuteThreadProc();
}

KcConnectThread::KcConnectThread(KcConnectThreadCaller* pCaller, const CString& strConnect, DWORD dwOptions,
                                 HWND hWndParent)
    : m_pCaller(pCaller), m_strConnect(strConnect), m_dwOptions(dwOptions), m_hWndParent(hWndParent) {}

KcConnectThread::KcConnectThread(KcConnectThreadCaller* pCaller, HWND hWndParent)
    : m_pCaller(pCaller), m_hWndParent(hWndParent) {}

bool KcConnectThread::Go() {
  GetEvent()->SetEvent();
  return CreateThread(0, 0, nullptr, INFINITE);
}

void KcConnectThread::SetEndThread() {
  m_bEndRequested = true;
  KcMultiThread::SetEndThread();
}

void KcConnectThread::ClearCaller() {
  // Waits for a report that is under way, so none reaches the caller after this.
  CSingleLock lock(&m_callerLock, TRUE);
  m_pCaller = nullptr;
}

void KcConnectThread::GetConnectError(CString& strError) const { strError = m_strConnectError; }

void KcConnectThread::DoWork(DWORD) { KcMultiThread::SetEndThread(); }

void KcConnectThread::DoTerm(DWORD) {
  CSingleLock lock(&m_callerLock, TRUE);
  if (m_pCaller == nullptr) return;
  if (m_bEndRequested)
    m_pCaller->OnConnectError(this);
  else
    m_pCaller->OnConnectComplete(this);
}

void KcConnectThreadODBC::DoWork(DWORD) {
  try {
    m_nRetCode = m_pDatabase->CustomOpenEx(m_strConnect, m_dwOptions, m_hWndParent);
  } catch (CDBException* pException) {
    m_strConnectError = pException->m_strError;
    m_nRetCode = pException->m_nRetCode;
    pException->Delete();
  } catch (CException* pException) {
    pException->Delete();
  }
  KcMultiThread::SetEndThread();
}

KcCancelConnectThreadList KcCancelConnectThread::m_cancelThreadToDeleteList(true);

KcCancelConnectThread::KcCancelConnectThread(KcConnectThread* pThread) : m_pConnectThread(pThread) {
  if (m_pConnectThread != nullptr) m_pConnectThread->AddRef();
}

KcCancelConnectThread::~KcCancelConnectThread() {
  if (m_pConnectThread != nullptr) m_pConnectThread->Release();
}

bool KcCancelConnectThread::Go() {
  GetEvent()->SetEvent();
  return CreateThread(0, 0, nullptr, INFINITE);
}

void KcCancelConnectThread::SetEndThread() {
  m_bEndRequested = true;
  KcMultiThread::SetEndThread();
}

void KcCancelConnectThread::AddToDeleteList() { m_cancelThreadToDeleteList.Add(this); }

void KcCancelConnectThread::DoWork(DWORD) {
  if (m_pConnectThread != nullptr) {
    // The connect inside the driver cannot be interrupted: wait for its end.
    if (m_pConnectThread->GetRefCount() != 1) {
      m_pConnectThread->SetEndThread();
      m_pConnectThread->Wait();
    }
    m_pConnectThread->Release();
    m_pConnectThread = nullptr;
  }
  KcMultiThread::SetEndThread();
}

KcCancelConnectThreadODBC::~KcCancelConnectThreadODBC() { delete m_pDatabase; }

void KcConnectThreadJov::DoWork(DWORD) { KcMultiThread::SetEndThread(); }

KcCancelConnectThreadJov::~KcCancelConnectThreadJov() { delete m_pDatabase; }

KcCancelConnectThreadList::~KcCancelConnectThreadList() {
  CSingleLock lock(&m_lock, TRUE);
  if (m_bOwnsThreads) {
    while (!m_threads.IsEmpty()) m_threads.RemoveHead()->Release();
  }
  m_threads.RemoveAll();
}

void KcCancelConnectThreadList::Add(KcCancelConnectThread* pThread) {
  RemoveEnded();
  CSingleLock lock(&m_lock, TRUE);
  m_threads.AddTail(pThread);
}

void KcCancelConnectThreadList::RemoveEnded() {
  CSingleLock lock(&m_lock, TRUE);
  for (POSITION position = m_threads.GetHeadPosition(); position != nullptr;) {
    const POSITION current = position;
    KcCancelConnectThread* pThread = m_threads.GetNext(position);
    if (!pThread->HasEnded()) continue;
    m_threads.RemoveAt(current);
    if (m_bOwnsThreads) pThread->Release();
  }
}

INT_PTR KcCancelConnectThreadList::GetCount() {
  CSingleLock lock(&m_lock, TRUE);
  return m_threads.GetCount();
}
