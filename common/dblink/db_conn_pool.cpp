/*
 * Runs database requests on worker threads that each open and close their own connection. A
 * request enters through AddRequest, which queues it under the pool lock, starts a thread if its
 * kind of work needs one, and then releases that kind's semaphore. ThreadProc sleeps in
 * WaitForWork, takes the request with GetNextRequest, processes it and drops the queue's
 * reference, while a synchronous caller waits in Run. A finished thread passes through
 * OnExitThread, which moves it to m_leaving and may start a replacement. m_bClosing steers
 * shutdown: it makes woken workers end and stops OnExitThread from replacing them.
 */
#include "common/dblink/db_conn_pool.h"

#include <utility>

#include "common/dblink/db_conn_thread_jov.h"
#include "common/dblink/db_conn_thread_odbc.h"
#include "common/dblink/dblink.h"
#include "common/dblink/odbc_database.h"
#include "datapak/row_info.h"
#include "platform/kernel/errors.h"
#include "platform/odbc/db_exception.h"
#include "resources/sharedres/connections.h"

namespace {

// Whether a statement is those words, with or without its ";".
bool IsStatement(const CString& strStatement, LPCTSTR lpszWords) {
  CString strWord = strStatement;
  strWord.Trim();
  // " Commit Work ; " is trimmed to "Commit Work ;", then to "Commit Work " without the semicolon,
  // so a second right trim is needed before the comparison with "commit work" can match.
  strWord.TrimRight(';');
  strWord.TrimRight();
  return strWord.CompareNoCase(lpszWords) == 0;
}

void SetError(CString* pError, UINT nID) {
  if (pError != nullptr) *pError = LoadDblinkString(nID);
}

}  // namespace

// The count starts at 0, so a thread sleeps until the first release. The maximum is the largest
// LONG, since ReleaseSemaphore fails and adds nothing once a release would pass the limit.
KcSemInfo::KcSemInfo(const CString& strQueryGroup)
    : m_strQueryGroup(strQueryGroup), m_hSemaphore(::CreateSemaphore(nullptr, 0, 0x7FFFFFFF, nullptr)) {}

// The handle must have no waiter left when it closes. The pool therefore deletes entries only
// after waiting for its threads.
KcSemInfo::~KcSemInfo() {
  if (m_hSemaphore != nullptr) ::CloseHandle(m_hSemaphore);
}

KcSemInfo* KcSemInfoList::GetSemInfo(LPCTSTR lpszQueryGroup) const {
  const CString strGroup = lpszQueryGroup != nullptr ? lpszQueryGroup : "";
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcSemInfo* pInfo = GetNext(position);
    if (pInfo->GetQueryGroup() == strGroup) return pInfo;
  }
  return nullptr;
}

// The object's life follows m_nRefCount, so the automatic deletion of CWinThread is switched off.
// The destructor deletes pInfo, so it must not be a pointer that another owner deletes too.
KcDbConnThread::KcDbConnThread(KcDbConnPoolMgr* pPool, KcDbConnInfo* pInfo)
    : CWinThread(&KcDbConnThread::ThreadProcCallback, nullptr), m_pPool(pPool), m_pConnInfo(pInfo) {
  m_pThreadParams = this;
  m_bAutoDelete = FALSE;
}

KcDbConnThread::~KcDbConnThread() {
  delete m_pRowList;
  // ThreadProc has already taken m_pConn out if the thread ever worked. A connection object is
  // still here only when the connect did not succeed.
  if (m_pConn != nullptr) m_pConn->Release();
  delete m_pConnInfo;
}

LONG KcDbConnThread::Release() {
  // The count is kept in a local because no member may be read once the object has deleted itself.
  const LONG nCount = --m_nRefCount;
  if (nCount == 0) delete this;
  return nCount;
}

BOOL KcDbConnThread::CreateThread() {
  // A thread object starts once.
  if (m_bStarted) return FALSE;
  m_bStarted = true;
  m_bTerminateThread = false;
  // The exited event is created signalled, so waiting for a thread that never started returns at
  // once. It is cleared only for a real start and set again if that start fails.
  m_exitedEvent.ResetEvent();
  // This reference belongs to the running thread and is dropped in Delete. It is taken before the
  // start because the new thread could otherwise finish and release the object while this method
  // still uses it.
  AddRef();
  if (!CWinThread::CreateThread(0, 0, nullptr)) {
    m_exitedEvent.SetEvent();
    Release();
    return FALSE;
  }
  ::WaitForSingleObject(m_startedEvent, INFINITE);
  return TRUE;
}

bool KcDbConnThread::GetDbConn(KcDbConn** ppConn) {
  CSingleLock lock(&m_threadLock, TRUE);
  *ppConn = m_pConn;
  if (m_pConn == nullptr) return false;
  // The reference is added under the same lock that ThreadProc takes to detach m_pConn, so a
  // caller gets either null or a connection that outlives the thread's own use of it. The caller
  // releases it.
  m_pConn->AddRef();
  return true;
}

bool KcDbConnThread::GetLastError(CString& strError) {
  CSingleLock lock(&m_threadLock, TRUE);
  strError = m_strLastError;
  return !strError.IsEmpty();
}

void KcDbConnThread::SetLastError(const CString& strError) {
  CSingleLock lock(&m_threadLock, TRUE);
  m_strLastError = strError;
}

void KcDbConnThread::TerminateRequest(bool bWait) {
  m_bTerminateRequest = true;
  // The completion event is signalled while no request is being processed, so waiting on an idle
  // thread returns at once.
  if (bWait) WaitForComplete();
}

void KcDbConnThread::TerminateThread(bool bWait) {
  m_bTerminateThread = true;
  m_pPool->Wake(m_strQueryGroup);
  if (bWait) WaitForExit();
}

// Only the stored settings change here; the open connection in m_pConn is not touched.
void KcDbConnThread::UpdateDbConnInfo(const KcDbConnInfo* pInfo, bool bDialogSettingsOnly) {
  CSingleLock lock(&m_threadLock, TRUE);
  if (m_pConnInfo == nullptr || pInfo == nullptr) return;
  if (bDialogSettingsOnly)
    m_pConnInfo->CopyDialogSettingsFrom(pInfo);
  else
    m_pConnInfo->CopyFrom(pInfo);
}

bool KcDbConnThread::ProcessCallback(KcDbCallback* pRequest) {
  // A request stopped before it ran fails without changing the last error.
  if (m_bTerminateRequest) return false;
  CString strError;
  if (pRequest->GetCB()(m_pConn, strError, pRequest->GetCbData())) return true;
  SetLastError(strError);
  return false;
}

bool KcDbConnThread::ProcessCallback(KcDbCallbackJov* pRequest) {
  if (m_bTerminateRequest) return false;
  // Only a Jov connection runs a Jov callback.
  if (m_pConn == nullptr || m_pConn->GetType() != DBCONN_JOV) {
    SetLastError(LoadDblinkString(IDS_REQUEST_NOT_SERVED));
    return false;
  }
  CString strError;
  // The type test above is what makes this cast valid.
  if (pRequest->GetCB()(static_cast<KcDbConnJov*>(m_pConn), strError, pRequest->GetCbData())) return true;
  SetLastError(strError);
  return false;
}

bool KcDbConnThread::ProcessCallbackRequest(KcDbRequest* pRequest) {
  if (auto* pJov = dynamic_cast<KcDbCallbackJov*>(pRequest); pJov != nullptr) return ProcessCallback(pJov);
  // Whatever is not a Jov callback is taken to be a KcDbCallback without a check, so only these
  // two kinds may be passed in.
  return ProcessCallback(static_cast<KcDbCallback*>(pRequest));
}

void KcDbConnThread::SetQueryError(const CString& strText) {
  if (strText.IsEmpty()) return;
  CString strError;
  // The database's text goes in as an argument, not as the format, so a percent sign in it is kept
  // as it is.
  strError.Format(LoadDblinkString(IDS_QUERY_FAILED), LPCTSTR(strText));
  SetLastError(strError);
}

void KcDbConnThread::SetMemoryError() {
  // One lock covers both changes, so nobody holding it sees the out-of-memory error together with
  // rows of the failed request.
  CSingleLock lock(&m_threadLock, TRUE);
  if (m_pRowList != nullptr) m_pRowList->RemoveAll();
  m_strLastError = LoadDblinkString(IDS_OUT_OF_MEMORY);
}

void KcDbConnThread::GetErrorMsg(CDBException* pException, CString& strText) {
  if (pException->m_strError.IsEmpty() && pException->m_strStateNativeOrigin.IsEmpty()) return;
  strText = pException->m_strError + pException->m_strStateNativeOrigin;
}

void KcDbConnThread::ResetRowList() {
  CSingleLock lock(&m_threadLock, TRUE);
  if (m_pRowList == nullptr)
    m_pRowList = new KcRowDLP;
  else
    m_pRowList->RemoveAll();
}

bool KcDbConnThread::BindValues(KcSqlParams* pParams) {
  if (pParams == nullptr || pParams->IsEmpty()) return true;
  SetLastError(LoadDblinkString(IDS_VALUES_NOT_BINDABLE));
  return false;
}

bool KcDbConnThread::RunListStatement(KcDbQuery* pQuery, KcDbQueryResultsClient* pClient,
                                      const CString& strStatement, bool& bBlockOpen, CString& strError) {
  if (pClient != nullptr) pClient->OnIssueQuery(m_pConn, pQuery, strStatement);
  strError.Empty();
  // A failed statement returns before the block flag is touched: after a failing "commit work"
  // bBlockOpen is still true, and the caller knows that a block remains to be ended.
  if (!m_pConn->ExecStatement(strStatement, &strError)) return false;
  if (IsStatement(strStatement, "begin work")) bBlockOpen = true;
  if (IsStatement(strStatement, "commit work") || IsStatement(strStatement, "rollback work")) bBlockOpen = false;
  return true;
}

void KcDbConnThread::TakeException(CException* pException) {
  if (auto* pDBException = dynamic_cast<CDBException*>(pException); pDBException != nullptr) {
    CString strText;
    GetErrorMsg(pDBException, strText);
    SetQueryError(strText);
  } else {
    SetMemoryError();
  }
  // The exception is used up here, so the caller must neither read nor delete it afterwards.
  pException->Delete();
}

void KcDbConnThread::TellQueryError(KcDbQuery* pQuery, KcDbQueryResultsClient* pClient) {
  if (pClient == nullptr) return;
  CString strLast;
  // The text is copied out first, so the client is called without this method holding the thread
  // lock.
  GetLastError(strLast);
  pClient->OnQueryError(pQuery, strLast);
}

CString KcDbConnThread::UnexpectedErrorText() {
  // The system's code is read before anything else, as later calls may overwrite it. Code 0
  // becomes E_UNEXPECTED, so if the system has no text for it the result is "Unexpected error
  // 0x8000FFFF".
  DWORD dwCode = ::GetLastError();
  if (dwCode == 0) dwCode = static_cast<DWORD>(E_UNEXPECTED);
  if (const auto text = korvane::SystemMessageText(dwCode); text.has_value() && !text->empty())
    return CString(text->data(), static_cast<int>(text->size()));
  CString strText;
  strText.Format("Unexpected error 0x%08X", static_cast<unsigned>(dwCode));
  return strText;
}

void KcDbConnThread::Delete() {
  // The event is set before the release, because the release may destroy the object and the event
  // with it. Whoever waits for the exit needs a reference of its own.
  m_exitedEvent.SetEvent();
  Release();
}

UINT KcDbConnThread::ThreadProcCallback(LPVOID pParam) {
  static_cast<KcDbConnThread*>(pParam)->ThreadProc();
  return 0;
}

void KcDbConnThread::ThreadProc() {
  try {
    SetupThreadProc();
  } catch (CMemoryException* pException) {
    pException->Delete();
    SetMemoryError();
  }
  // This is signalled whether or not the connect worked. The creator waits for it without a time
  // limit and with the pool lock held, so a path that skipped it would block the whole pool.
  m_startedEvent.SetEvent();
  bool bLost = false;
  if (m_bConnected) {
    ::WaitForSingleObject(m_workEnabledEvent, INFINITE);
    for (;;) {
      // Clearing the flag in each round keeps a stop meant for one request from ending the later
      // ones.
      m_bTerminateRequest = false;
      // The flag is tested before the wait, to catch an order that came during the last request,
      // and again after it, because TerminateThread wakes the sleeper through the semaphore.
      if (m_bTerminateThread || !m_pPool->WaitForWork(m_strQueryGroup) || m_bTerminateThread) break;
      KcDbRequest* pRequest = nullptr;
      // A semaphore count can outlive its request, for example after RemoveRequest or FailQueued.
      // The thread then finds nothing of its kind and goes back to sleep.
      if (!m_pPool->GetNextRequest(&pRequest, m_strQueryGroup)) continue;
      // Success with a null request means that the pool is closing.
      if (pRequest == nullptr) break;
      // AddRequest reads this flag to tell busy shared threads from idle ones.
      m_bProcessingRequest = true;
      m_requestCompleteEvent.ResetEvent();
      ProcessRequest(pRequest);
      m_requestCompleteEvent.SetEvent();
      pRequest->Release();
      m_bProcessingRequest = false;
      // Processing may find the connection gone. Only this way out sets bLost, so an ordinary
      // shutdown does not call the death callback.
      if (!m_bConnected) {
        bLost = true;
        break;
      }
    }
    // The connection closes and goes on this thread, which its database
    // object belongs to (a Jov database initialised components here).
    KcDbConn* pConn = nullptr;
    {
      CSingleLock lock(&m_threadLock, TRUE);
      // The pointer is detached under the lock but closed outside it, so a slow close does not
      // hold up callers of GetDbConn or GetLastError.
      std::swap(pConn, m_pConn);
    }
    if (pConn != nullptr) {
      CString strError;
      if (!pConn->Close(&strError) && !strError.IsEmpty()) SetLastError(strError);
      pConn->Release();
    }
    m_bConnected = false;
  }
  // The thread is taken off the pool's count before the loss is reported. The pool is still there
  // for the second call because it waits for this thread's exited event, which is set later, in
  // Delete.
  m_pPool->OnExitThread(this);
  if (bLost) m_pPool->OnConnectionLost(this);
}

// The entry with the empty name serves the shared work. It stays through CloseConnections, and
// CreateThread refuses a shared thread without it.
KcDbConnPoolMgr::KcDbConnPoolMgr() { m_semaphores.AddTail(new KcSemInfo(CString())); }

KcDbConnPoolMgr::~KcDbConnPoolMgr() {
  CloseConnections();
  // CloseConnections leaves this flag false when it succeeds, so it is set again here. Threads
  // still on their way out then leave OnExitThread early and start no replacement.
  m_bClosing = true;
  TRefPtrList<KcDbConnThread> leaving;
  {
    CSingleLock lock(&m_poolLock, TRUE);
    // The list is moved out under the lock and waited for without it, since those threads may
    // themselves be waiting for the pool lock in OnExitThread.
    leaving = m_leaving;
    m_leaving.RemoveAll();
  }
  for (POSITION position = leaving.GetHeadPosition(); position != nullptr;) leaving.GetNext(position)->WaitForExit();
  leaving.RemoveAll();
  m_requests.RemoveAll();
  m_threads.RemoveAll();
  while (!m_semaphores.IsEmpty()) delete m_semaphores.RemoveHead();
  delete m_pConnInfo;
}

// Opening starts a single shared thread, which also proves that the connection works. With a
// maximum of 5, AddRequest adds the others later, when no shared thread is idle.
bool KcDbConnPoolMgr::CreateConnections(const KcDbConnInfo* pInfo, int nMaxConnections, CString* pError) {
  if (nMaxConnections < 1 || pInfo == nullptr) return false;
  CSingleLock lock(&m_poolLock, TRUE);
  if (m_bOpen) return false;
  delete m_pConnInfo;
  m_pConnInfo = pInfo->Copy();
  m_nMaxConnections = nMaxConnections;
  KcDbConnThread* pFirst = nullptr;
  if (!CreateThread(&pFirst, pInfo->GetType(), pError, CString())) return false;
  // The database's properties are copied from the first thread, so they can still be read after
  // that thread has gone.
  m_strDBMSName = pFirst->GetDbmsName();
  m_strDBMSVersion = pFirst->GetDbmsVersion();
  m_eDBMSType = pFirst->GetDbmsType();
  m_bSupportsTransactions = pFirst->SupportsTransactions();
  pFirst->Release();
  m_bOpen = true;
  return true;
}

bool KcDbConnPoolMgr::CreateThread(KcDbConnThread** ppThread, KeDbConnInfoType eKind, CString* pError,
                                   const CString& strGroup) {
  // Clearing the result first means that every failure below hands back null.
  if (ppThread != nullptr) *ppThread = nullptr;
  if (strGroup.IsEmpty() && m_semaphores.GetSemInfo("") == nullptr) return false;
  if (m_pConnInfo == nullptr) m_pConnInfo = NewDbConnInfo(eKind);
  if (m_pConnInfo == nullptr) {
    SetError(pError, IDS_OUT_OF_MEMORY);
    return false;
  }
  KcDbConnThread* pThread = nullptr;
  try {
    if (m_pConnInfo->GetType() == DBCONNINFO_ODBC)
      pThread = new KcDbConnThreadODBC(static_cast<KcDbConnInfoODBC*>(m_pConnInfo), this);
    else if (m_pConnInfo->GetType() == DBCONNINFO_JOV)
      pThread = new KcDbConnThreadJov(static_cast<KcDbConnInfoJov*>(m_pConnInfo), this);
  } catch (CException* pException) {
    // A failed construction leaves pThread null, which the test below reports as out of memory.
    pException->Delete();
  }
  if (pThread == nullptr) {
    SetError(pError, IDS_OUT_OF_MEMORY);
    return false;
  }
  // The group is set before the start because ThreadProc reads it to choose its semaphore and its
  // requests.
  pThread->SetQueryGroup(strGroup);
  if (!pThread->CreateThread()) {
    pThread->Release();
    SetError(pError, IDS_OUT_OF_MEMORY);
    return false;
  }
  if (!pThread->Connected()) {
    if (pError != nullptr) pThread->GetLastError(*pError);
    // A thread that could not connect is still running towards OnExitThread, where it needs the
    // pool lock held by this caller. It can't be waited for here, so it is parked in m_leaving.
    m_leaving.AddTail(pThread);
    pThread->Release();
    return false;
  }
  m_threads.AddTail(pThread);
  ++m_nThreadCount;
  if (ppThread != nullptr) {
    pThread->AddRef();
    *ppThread = pThread;
  }
  // Work is enabled only after the list entry and the count are in place, as OnExitThread undoes
  // both. The release after it drops the creator's reference; the list and the running thread keep
  // theirs.
  pThread->EnableWork();
  pThread->Release();
  return true;
}

bool KcDbConnPoolMgr::HasSharedThread() {
  for (POSITION position = m_threads.GetHeadPosition(); position != nullptr;) {
    KcDbConnThread* pThread = m_threads.GetNext(position);
    // A thread that lost its connection stays in m_threads until it reaches OnExitThread, so being
    // listed is not enough to count as able to serve.
    if (pThread->GetQueryGroup().IsEmpty() && pThread->Connected()) return true;
  }
  return false;
}

// The queue is read without locking here, so the caller must hold the pool lock.
bool KcDbConnPoolMgr::HasQueued(const CString& strGroup) {
  for (POSITION position = m_requests.GetHeadPosition(); position != nullptr;)
    if (m_requests.GetNext(position)->GetQueryGroup() == strGroup) return true;
  return false;
}

void KcDbConnPoolMgr::FailQueued(const CString& strGroup, const CString& strError) {
  for (POSITION position = m_requests.GetHeadPosition(); position != nullptr;) {
    const POSITION current = position;
    // GetNext moves on before the entry is removed, so the walk stays valid. The request is
    // completed before the queue's reference is dropped, which releases a caller waiting in Run.
    KcDbRequest* pRequest = m_requests.GetNext(position);
    if (pRequest->GetQueryGroup() != strGroup) continue;
    m_requests.RemoveAt(current);
    pRequest->SetCompletedEvent(false, &strError);
    pRequest->Release();
  }
}

// True means that the request was queued, not that it succeeded or found a thread. If no thread
// could be made for it, the request itself carries the failure.
bool KcDbConnPoolMgr::AddRequest(KcDbRequest* pRequest, CString* pError) {
  if (pRequest == nullptr || !m_bOpen) return false;
  CString strGroup;
  {
    CSingleLock lock(&m_poolLock, TRUE);
    if (!m_bOpen || m_bClosing) return false;
    strGroup = pRequest->GetQueryGroup();
    bool bNewThread = false;
    try {
      if (!strGroup.IsEmpty()) {
        if (m_semaphores.GetSemInfo(strGroup) == nullptr) m_semaphores.AddTail(new KcSemInfo(strGroup));
        // A group needs a new thread only if it has no connected one. This choice does not look at
        // the maximum.
        bNewThread = FindQueryGroupThread(strGroup) == nullptr;
      } else {
        bool bIdle = false;
        for (POSITION position = m_threads.GetHeadPosition(); position != nullptr && !bIdle;) {
          KcDbConnThread* pThread = m_threads.GetNext(position);
          bIdle = pThread->GetQueryGroup().IsEmpty() && !pThread->ProcessingRequest() && pThread->Connected();
        }
        // Group threads count towards the total as well. With a maximum of 3, two busy shared
        // threads and no group thread, 2 < 3 allows one more; with a group thread besides, 3 < 3
        // is false and the request waits in the queue.
        bNewThread = !bIdle && m_nThreadCount < m_nMaxConnections;
      }
      // The event is reset before the request can be seen in the queue; a reset afterwards could
      // wipe out a completion that had already happened.
      pRequest->ResetCompletedEvent();
      m_requests.AddTail(pRequest);
    } catch (CMemoryException* pException) {
      pException->Delete();
      SetError(pError, IDS_OUT_OF_MEMORY);
      // The request is marked as failed so that nobody waiting on it is left hanging.
      pRequest->SetCompletedEvent(false, nullptr);
      return false;
    }
    if (bNewThread) {
      CString strError;
      if (!CreateThread(nullptr, m_pConnInfo->GetType(), &strError, strGroup)) {
        if (pError != nullptr) *pError = strError;
        // Nobody would take the work of this kind: it fails now, with the reason.
        if (!strGroup.IsEmpty() || !HasSharedThread())
          FailQueued(strGroup, strError.IsEmpty() ? LoadDblinkString(IDS_REQUEST_NOT_SERVED) : strError);
      }
    }
  }
  // The semaphore keeps the count, so the wake is not lost if the new thread has not begun to wait
  // yet.
  Wake(strGroup);
  return true;
}

// The lock covers only the lookup of the handle. A group without an entry is ignored.
void KcDbConnPoolMgr::Wake(const CString& strQueryGroup) {
  HANDLE hSemaphore = nullptr;
  {
    CSingleLock lock(&m_poolLock, TRUE);
    if (KcSemInfo* pInfo = m_semaphores.GetSemInfo(strQueryGroup); pInfo != nullptr)
      hSemaphore = pInfo->GetSemaphore();
  }
  if (hSemaphore != nullptr) ::ReleaseSemaphore(hSemaphore, 1, nullptr);
}

bool KcDbConnPoolMgr::WaitForWork(const CString& strQueryGroup) {
  if (m_bClosing) return false;
  HANDLE hSemaphore = nullptr;
  {
    CSingleLock lock(&m_poolLock, TRUE);
    if (KcSemInfo* pInfo = m_semaphores.GetSemInfo(strQueryGroup); pInfo != nullptr)
      hSemaphore = pInfo->GetSemaphore();
  }
  if (hSemaphore == nullptr) return false;
  // The wait runs without the pool lock, or no request could be added while a thread sleeps. The
  // closing flag is read again afterwards, because CloseConnections wakes threads without giving
  // them work.
  return ::WaitForSingleObject(hSemaphore, INFINITE) == WAIT_OBJECT_0 && !m_bClosing;
}

// There are three outcomes: true with a request, true with null when the pool is closing, and
// false when nothing of this kind is queued. The search starts at the head, which keeps each
// group's requests in order.
bool KcDbConnPoolMgr::GetNextRequest(KcDbRequest** ppRequest, const CString& strQueryGroup) {
  *ppRequest = nullptr;
  if (m_bClosing) return true;
  CSingleLock lock(&m_poolLock, TRUE);
  for (POSITION position = m_requests.GetHeadPosition(); position != nullptr;) {
    const POSITION current = position;
    KcDbRequest* pRequest = m_requests.GetNext(position);
    if (pRequest->GetQueryGroup() != strQueryGroup) continue;
    // The queue's reference goes to the thread.
    m_requests.RemoveAt(current);
    *ppRequest = pRequest;
    return true;
  }
  return false;
}

// This affects only requests still in the queue; one that a thread has taken goes on. True says
// that a request was given, not that it was found.
bool KcDbConnPoolMgr::RemoveRequest(KcDbRequest* pRequest) {
  if (pRequest == nullptr) return false;
  CSingleLock lock(&m_poolLock, TRUE);
  m_requests.Remove(pRequest);
  return true;
}

KcDbConnThread* KcDbConnPoolMgr::FindQueryGroupThread(const CString& strQueryGroup) {
  // AddRequest calls this with the pool lock already held, which works because a critical section
  // can be entered again by its own thread. The thread returned carries no extra reference.
  CSingleLock lock(&m_poolLock, TRUE);
  for (POSITION position = m_threads.GetHeadPosition(); position != nullptr;) {
    KcDbConnThread* pThread = m_threads.GetNext(position);
    const CString strGroup = pThread->GetQueryGroup();
    if (!strGroup.IsEmpty() && strGroup == strQueryGroup && pThread->Connected()) return pThread;
  }
  return nullptr;
}

void KcDbConnPoolMgr::OnExitThread(KcDbConnThread* pThread) {
  if (m_bClosing) return;
  CSingleLock lock(&m_poolLock, TRUE);
  // Closing may have begun while this thread waited for the lock. CloseConnections then holds the
  // thread in its own list, and nothing is left to do here.
  if (m_bClosing) return;
  const CString strGroup = pThread->GetQueryGroup();
  // Removing the thread from the list drops the list's reference, so another one is held until the
  // move to m_leaving is done.
  pThread->AddRef();
  // A thread that never connected is not in this list, so the count is lowered only for threads
  // that were added to it.
  if (m_threads.Remove(pThread)) {
    --m_nThreadCount;
    m_leaving.AddTail(pThread);
  }
  pThread->Release();
  // Work of this kind still queued gets a thread of its own at once.
  if (!m_bOpen || !HasQueued(strGroup)) return;
  // Another connected shared thread will take the queued requests, whereas a group has no second
  // thread to fall back on.
  if (strGroup.IsEmpty() && HasSharedThread()) return;
  // The requests left in the queue still hold their semaphore counts, which
  // the new thread takes.
  CString strError;
  if (!CreateThread(nullptr, m_pConnInfo->GetType(), &strError, strGroup))
    FailQueued(strGroup, strError.IsEmpty() ? LoadDblinkString(IDS_REQUEST_NOT_SERVED) : strError);
}

void KcDbConnPoolMgr::OnConnectionLost(KcDbConnThread*) {
  if (m_pfnDeathCallback == nullptr) return;
  // The callback runs on the worker thread that lost its connection, after OnExitThread has
  // released the pool lock. Its exceptions stop here so that they can't escape from the thread.
  try {
    m_pfnDeathCallback(m_pDeathUserData);
  } catch (...) {
  }
}

bool KcDbConnPoolMgr::CloseConnections() {
  TRefPtrList<KcDbConnThread> running;
  {
    CSingleLock lock(&m_poolLock, TRUE);
    if (!m_bOpen) return false;
    m_bClosing = true;
    const CString strError = LoadDblinkString(IDS_REQUEST_NOT_SERVED);
    // Queued requests are completed as failed before any wait, so callers blocked in Run return.
    while (!m_requests.IsEmpty()) {
      KcDbRequest* pRequest = m_requests.RemoveHead();
      pRequest->SetCompletedEvent(false, &strError);
      pRequest->Release();
    }
    for (POSITION position = m_semaphores.GetHeadPosition(); position != nullptr;) {
      KcSemInfo* pInfo = m_semaphores.GetNext(position);
      LONG nThreads = 0;
      for (POSITION at = m_threads.GetHeadPosition(); at != nullptr;)
        if (m_threads.GetNext(at)->GetQueryGroup() == pInfo->GetQueryGroup()) ++nThreads;
      // Each thread needs one count to wake. With two shared threads and one for group "A", the
      // shared semaphore is released by 2 and that of "A" by 1.
      if (nThreads > 0) ::ReleaseSemaphore(pInfo->GetSemaphore(), nThreads, nullptr);
    }
    running = m_threads;
    m_threads.RemoveAll();
    m_nThreadCount = 0;
    m_bOpen = false;
  }
  // The lock is free during this wait, as a thread finishing its last request may still need it.
  // The references in the copied list keep the thread objects alive meanwhile.
  for (POSITION position = running.GetHeadPosition(); position != nullptr;) running.GetNext(position)->WaitForExit();
  running.RemoveAll();
  CSingleLock lock(&m_poolLock, TRUE);
  // Every thread has ended, so no one waits on a group's semaphore any more.
  for (POSITION position = m_semaphores.GetHeadPosition(); position != nullptr;) {
    const POSITION current = position;
    KcSemInfo* pInfo = m_semaphores.GetNext(position);
    // The shared entry is kept so that CreateConnections can open the pool again.
    if (pInfo->GetQueryGroup().IsEmpty()) continue;
    m_semaphores.RemoveAt(current);
    delete pInfo;
  }
  // The flag is cleared only after the threads have ended; a worker that saw it false earlier
  // would go on waiting for work.
  m_bClosing = false;
  return true;
}

// True means that the request has completed, well or badly, so callers still have to ask
// WasSuccessful. A request that was not queued is never waited for.
bool KcDbConnPoolMgr::Run(KcDbRequest* pRequest, CString* pError) {
  if (!AddRequest(pRequest, pError)) return false;
  pRequest->WaitForCompletion();
  return true;
}

KcDbQueryODBC* KcDbConnPoolMgr::CreateDbQueryODBC(const KcStringDLP* pSetup, const CString& strQuery,
                                                  const KcStringDLP* pCleanup, bool bPrintableResults,
                                                  KcDbQueryResultsClient* pClient, const CString& strQueryGroup,
                                                  const KcSelectParams* pParams) {
  auto* pQuery = new KcDbQueryODBC(pSetup, strQuery, pCleanup, bPrintableResults, pClient, strQueryGroup, pParams);
  // The query is returned as soon as it is queued, usually before it has run. The caller owns the
  // returned reference and must release it; null means that it was not queued.
  if (AddRequest(pQuery, nullptr)) return pQuery;
  pQuery->Release();
  return nullptr;
}

KcDbQueryJov* KcDbConnPoolMgr::CreateDbQueryJov(const KcStringDLP* pSetup, const CString& strQuery,
                                                const KcStringDLP* pCleanup, bool bPrintableResults,
                                                KcDbQueryResultsClient* pClient, const CString& strQueryGroup,
                                                const KcSelectParams* pParams) {
  auto* pQuery = new KcDbQueryJov(pSetup, strQuery, pCleanup, bPrintableResults, pClient, strQueryGroup, pParams);
  if (AddRequest(pQuery, nullptr)) return pQuery;
  pQuery->Release();
  return nullptr;
}

bool KcDbConnPoolMgr::ExecSelectODBC(const CString& strQuery, KcRowDLP* pRows, int nMaxRows, CString* pError) {
  auto* pQuery = new KcDbQueryODBC(nullptr, strQuery, nullptr, true, nullptr, CString());
  pQuery->SetMaxRows(nMaxRows);
  bool bResult = Run(pQuery, pError);
  // Run succeeding and the query succeeding are separate tests: a query that ran and failed gives
  // its own error text and turns the result to false.
  if (bResult && pQuery->WasSuccessful()) {
    if (pRows != nullptr) {
      // The query stays locked while its row list is walked. The rows are added behind whatever
      // pRows already holds.
      pQuery->Lock();
      for (POSITION position = pQuery->GetRowList()->GetHeadPosition(); position != nullptr;)
        pRows->AddTail(pQuery->GetRowList()->GetNext(position));
      pQuery->Unlock();
    }
  } else if (bResult) {
    if (pError != nullptr) *pError = pQuery->GetErrorMsg();
    bResult = false;
  }
  pQuery->Release();
  return bResult;
}

bool KcDbConnPoolMgr::ExecStatement(const CString& strStatement, CString* pResult, const KcSqlParams* pParams) {
  auto* pRequest = new KcDbExecute(strStatement, pParams);
  bool bResult = Run(pRequest, pResult);
  if (bResult) {
    bResult = pRequest->WasSuccessful();
    // The same string returns the statement's result on success and the error text on failure, so
    // the return value decides how to read it.
    if (pResult != nullptr) *pResult = bResult ? pRequest->GetResult() : pRequest->GetErrorMsg();
  }
  pRequest->Release();
  return bResult;
}

// The Callback type decides which ProcessCallback overload the worker ends up in. This call
// returns only after a queued request has completed, so pData may point to the caller's local
// data.
template <class Callback, class Function>
bool KcDbConnPoolMgr::RunCallback(Function pfnCallback, void* pData, CString* pError) {
  auto* pRequest = new Callback(pfnCallback, pData);
  bool bResult = Run(pRequest, pError);
  if (bResult) {
    bResult = pRequest->WasSuccessful();
    if (!bResult && pError != nullptr) *pError = pRequest->GetErrorMsg();
  }
  pRequest->Release();
  return bResult;
}

bool KcDbConnPoolMgr::ExecCustom(KcDbCallbackFunction pfnCallback, void* pData, CString* pError) {
  return RunCallback<KcDbCallback>(pfnCallback, pData, pError);
}

bool KcDbConnPoolMgr::ExecCustom(KcDbCallbackJovFunction pfnCallback, void* pData, CString* pError) {
  return RunCallback<KcDbCallbackJov>(pfnCallback, pData, pError);
}

bool KcDbConnPoolMgr::GetSPResultsetColumns(const CString& strProcedure, CStringList* pColumns) {
  if (!m_bOpen) return false;
  auto* pRequest = new KcDbQuerySPColumns(strProcedure);
  pRequest->SetColumnList(pColumns);
  // WasSuccessful is asked only if the request was queued and completed. pColumns has to stay
  // valid until then.
  const bool bResult = Run(pRequest, nullptr) && pRequest->WasSuccessful();
  pRequest->Release();
  return bResult;
}

void KcDbConnPoolMgr::UpdateDbConnInfo(const KcDbConnInfo* pInfo, bool bDialogSettingsOnly) {
  if (pInfo == nullptr) return;
  CSingleLock lock(&m_poolLock, TRUE);
  // Settings can be given before the pool was ever opened, in which case an info object of the
  // matching kind is made first.
  if (m_pConnInfo == nullptr) m_pConnInfo = NewDbConnInfo(pInfo->GetType());
  if (m_pConnInfo == nullptr) return;
  if (bDialogSettingsOnly)
    m_pConnInfo->CopyDialogSettingsFrom(pInfo);
  else
    m_pConnInfo->CopyFrom(pInfo);
  // Running threads get the same change, while threads started later take it from the pool's own
  // info.
  for (POSITION position = m_threads.GetHeadPosition(); position != nullptr;)
    m_threads.GetNext(position)->UpdateDbConnInfo(pInfo, bDialogSettingsOnly);
}

CString KcDbConnPoolMgr::DSN() {
  CSingleLock lock(&m_poolLock, TRUE);
  if (m_pConnInfo == nullptr) return CString();
  const KeDbConnInfoType eType = m_pConnInfo->GetType();
  // The cast below holds only for these two kinds; any other gives an empty name.
  if (eType != DBCONNINFO_ODBC && eType != DBCONNINFO_JOV) return CString();
  return static_cast<KcDbConnInfoDataSource*>(m_pConnInfo)->GetDSN();
}

CString KcDbConnPoolMgr::DataSourceName() {
  CSingleLock lock(&m_poolLock, TRUE);
  if (m_pConnInfo == nullptr) return CString();
  const KeDbConnInfoType eType = m_pConnInfo->GetType();
  if (eType != DBCONNINFO_ODBC && eType != DBCONNINFO_JOV) return CString();
  return static_cast<KcDbConnInfoDataSource*>(m_pConnInfo)->GetDataSource();
}

CString KcDbConnPoolMgr::DatabaseUser() {
  CSingleLock lock(&m_poolLock, TRUE);
  return m_pConnInfo != nullptr ? m_pConnInfo->GetUserNameW() : CString();
}

CString KcDbConnPoolMgr::GetPassword() {
  CSingleLock lock(&m_poolLock, TRUE);
  return m_pConnInfo != nullptr ? m_pConnInfo->GetPassword() : CString();
}

bool KcDbConnPoolMgr::IsConnected() {
  CSingleLock lock(&m_poolLock, TRUE);
  // Threads dedicated to a group count too, so this can be true while no shared thread is left.
  return m_nThreadCount > 0;
}

int KcDbConnPoolMgr::GetThreadCount() {
  CSingleLock lock(&m_poolLock, TRUE);
  return m_nThreadCount;
}

void KcDbConnPoolMgr::SetConnectionDeathCallback(KcConnectionDeathCallback pfnCallback, void* pUserData) {
  // The function and its data are replaced together under the lock. The data must stay valid for
  // as long as the callback is set, because a worker thread may pass it on at any time.
  CSingleLock lock(&m_poolLock, TRUE);
  m_pfnDeathCallback = pfnCallback;
  m_pDeathUserData = pUserData;
}
