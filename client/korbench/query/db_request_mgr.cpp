/*
 * Carries a data cache's query to the database and brings the rows back. A cache asks the manager
 * to start a fetch; the fetch thread queues the statement on the connection, waits, stores the
 * rows in the fetch object and then tells the caches that wait for it. Meanwhile the thread is
 * called back with rows and errors, and passes rows on to the first waiting cache as they arrive.
 * A cancel takes the thread out of the manager's list first, then ends the request and waits with
 * no lock held. Direct SQL uses no fetch thread and runs in the caller.
 */
#include "client/korbench/query/db_request_mgr.h"

#include <cstring>
#include <vector>

#include "axl/world/axl_context.h"
#include "axl/world/data_obj.h"
#include "axl/world/display_mgr.h"
#include "axl/world/query_obj.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/odbc_database.h"
#include "datapak/data_locale.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/axl_actions.h"
#include "resources/sharedres/data_requests.h"
#include "resources/sharedres/resource.h"

namespace {

// A value that a formula supplied: a number as a number, anything else as
// text; never statement text.
void BindSqlValue(KcSqlParams& params, const KcSqlParamValue& value) {
  // The whole text has to parse, in the English format whatever the user's locale: "12" is bound
  // as a number, while "12abc" or an empty text falls through and is bound as text.
  if (value.type == "number") {
    const char* pText = value.value;
    const char* pEnd = pText;
    double dNumber = 0;
    if (KcDataLocale::GetEnglishDataLocale()->ParseDouble(pText, &pEnd, &dNumber) &&
        pEnd == pText + value.value.GetLength() && value.value.GetLength() > 0) {
      // A number without a fraction goes in as an integer: "7" and "7.0" both bind 7, while "7.5"
      // binds a real.
      if (dNumber == static_cast<double>(static_cast<int32_t>(dNumber)))
        params.AddInteger(static_cast<int32_t>(dNumber));
      else
        params.AddReal(dNumber);
      return;
    }
  }
  params.AddText(value.value);
}

}  // namespace

// ---------------------------------------------------------- fetch thread

KcFetchWaitThread::KcFetchWaitThread(KcDbRequestMgr* pManager, KcQueryCache* pFirst, KcQueryFetch* pFetch)
    : CWinThread(&KcFetchWaitThread::ThreadProc, nullptr), m_pManager(pManager), m_pFetch(pFetch) {
  // The base class got a null parameter, so the object is set here; ThreadProc casts it back to
  // exactly this type.
  m_pThreadParams = this;
  // The references decide when the object goes, not the class library.
  m_bAutoDelete = FALSE;
  m_waiting.AddTail(pFirst);
  // Balanced by the Release in the destructor, so the fetch lives at least as long as its thread.
  m_pFetch->AddRef();
  const KcDbConnInfo* pInfo = pFirst->GetConnInfo();
  // A cache without a connection descriptor is limited too, to 1000 rows.
  m_bLimitRows = pInfo != nullptr ? pInfo->GetLimitRows() : true;
  m_nRowLimit = pInfo != nullptr ? static_cast<int>(pInfo->GetRowLimit()) : 1000;
}

KcFetchWaitThread::~KcFetchWaitThread() { m_pFetch->Release(); }

// The decremented value is kept in a local, so just one caller can see zero, and no member is read
// after the delete.
ULONG KcFetchWaitThread::Release() {
  const ULONG nCount = --m_nRefCount;
  if (nCount == 0) delete this;
  return nCount;
}

// The event is set before the reference goes, because Release may destroy the object and the event
// with it. Cancel holds a reference of its own while it waits on this event.
void KcFetchWaitThread::Delete() {
  m_endEvent.SetEvent();
  Release();
}

UINT KcFetchWaitThread::ThreadProc(LPVOID pParam) {
  return static_cast<UINT>(static_cast<KcFetchWaitThread*>(pParam)->Run());
}

// The count is filled in even when the answer is false; the return value alone says whether it
// applies.
bool KcFetchWaitThread::LimitMaxRowCount(int* pnCount) {
  *pnCount = m_nRowLimit;
  return m_bLimitRows;
}

// Tells the waiting caches the statement text; just the first in the list gets true as its last
// argument, as in HandOver.
void KcFetchWaitThread::OnIssueQuery(KcDbConn*, KcDbQuery*, const CString& strText) {
  KcQueryCacheDLPiter waiting(&m_waiting);
  bool bFirst = true;
  for (KcQueryCache* pCache = waiting(); pCache != nullptr; pCache = waiting()) {
    pCache->OnFetchIssued(m_pFetch, strText, bFirst);
    bFirst = false;
  }
}

void KcFetchWaitThread::OnReturnRow(KcDbQuery*, KcRow* pRow) {
  // Rows go to the first waiting cache until the hand-over begins.
  CSingleLock lock(&m_lock, TRUE);
  // A late row is dropped here: after the hand-over the caches take their rows from the fetch
  // object, and after a cancel nobody wants them.
  if (m_bHandedOver || m_nState == FetchCancelled) return;
  KcQueryCache* pFirst = nullptr;
  {
    CSingleLock waiting(&m_waiting.GetLock(), TRUE);
    if (!m_waiting.CPtrList::IsEmpty()) {
      pFirst = static_cast<KcQueryCache*>(m_waiting.CPtrList::GetHead());
      // Taken while the waiting list is locked, so the cache stays alive during AddRow even if
      // RemoveWaiting drops it from the list meanwhile.
      pFirst->AddRef();
    }
  }
  if (pFirst == nullptr) return;
  try {
    // Runs with m_lock held, so HandOver cannot begin in the middle of a row. An out-of-memory
    // exception ends here and does not unwind into the calling connection code.
    pFirst->AddRow(pRow);
  } catch (CMemoryException* pException) {
    pException->Delete();
  }
  pFirst->Release();
}

void KcFetchWaitThread::OnQueryError(KcDbQuery*, const CString& strError) {
  CSingleLock lock(&m_lock, TRUE);
  // A cancelled fetch stays cancelled when the pool then reports it failed.
  if (m_nState == FetchError || m_nState == FetchCancelled) return;
  // The first error text wins; later ones are ignored. The new state also keeps JoinIfRunning from
  // adding caches before Run has published the final state.
  m_strError = strError;
  m_nState = FetchError;
}

void KcFetchWaitThread::OnMaxRowsExceeded(KcDbQuery*, int) { m_bLimitExceeded = true; }

// The state is tested under the lock that HandOver holds to publish the end. A cache is therefore
// either in the list before the hand-over walks it, or refused and served by JoinFetch.
bool KcFetchWaitThread::JoinIfRunning(KcQueryCache* pCache) {
  CSingleLock lock(&m_waiting.GetLock(), TRUE);
  const int nState = m_nState;
  if (nState != FetchCreated && nState != FetchRunning) return false;
  if (m_waiting.CPtrList::Find(pCache) != nullptr) return false;
  m_waiting.AddTail(pCache);
  return true;
}

// The answer concerns the list, not this cache: it is also true when the cache was not in a list
// that is empty.
bool KcFetchWaitThread::RemoveWaiting(KcQueryCache* pCache) {
  CSingleLock lock(&m_waiting.GetLock(), TRUE);
  m_waiting.Remove(pCache);
  return m_waiting.CPtrList::IsEmpty() != FALSE;
}

// The caller must have taken the thread out of the manager's list and must hold no lock: the
// ending thread may still need the thread lock in RemoveFetchThread, and the waiting lock in
// HandOver.
void KcFetchWaitThread::Cancel() {
  AddRef();
  // Run exchanges this pointer at its end; finding null, it leaves the manager alone.
  m_pManager = nullptr;
  {
    CSingleLock lock(&m_lock, TRUE);
    m_nState = FetchCancelled;
    // Wakes Run from WaitForCompletion. With no request yet, the state set above is enough, since
    // Run tests it before and after creating one.
    if (m_pRequest != nullptr) m_pRequest->SetCompletedEvent(false, nullptr);
  }
  ::WaitForSingleObject(m_endEvent, INFINITE);
  Release();
}

int KcFetchWaitThread::Run() {
  int nExpected = FetchCreated;
  // Moves on only from FetchCreated, so a cancel that came before the thread got going is not
  // overwritten.
  m_nState.compare_exchange_strong(nExpected, FetchRunning);
  int nFinal = FetchError;
  CString strError;
  try {
    KcDbMgr* pDbMgr = m_pFetch->GetDbMgr();
    if (pDbMgr == nullptr || !pDbMgr->ValidConnection()) {
      strError = LoadStudioString(IDS_INVALID_DATABASE_CONNECTION);
      nFinal = FetchError;
    } else {
      KcDbQuery* pRequest = nullptr;
      if (m_nState != FetchCancelled) {
        const KcStringDLP* pSetup = m_pFetch->GetSetupStatements();
        const KcStringDLP* pCleanup = m_pFetch->GetCleanupStatements();
        if (pDbMgr->GetConnType() == DBCONN_ODBC)
          pRequest = pDbMgr->CreateDbQueryODBC(pSetup, m_pFetch->GetQueryText(), pCleanup, false, this,
                                               m_pFetch->GetQueryGroup(), m_pFetch->GetParams());
        else
          pRequest = pDbMgr->CreateDbQueryJov(pSetup, m_pFetch->GetQueryText(), pCleanup, false, this,
                                              m_pFetch->GetQueryGroup(), m_pFetch->GetParams());
      }
      {
        CSingleLock lock(&m_lock, TRUE);
        // Stored and tested under the lock that Cancel takes: either Cancel finds the request, or
        // this block finds the cancelled state.
        m_pRequest = pRequest;
        // A cancel that came before the request was kept ends it now.
        if (pRequest != nullptr && m_nState == FetchCancelled) pRequest->SetCompletedEvent(false, nullptr);
      }
      if (pRequest == nullptr) {
        nFinal = m_nState == FetchCancelled ? FetchCancelled : FetchError;
      } else {
        // Blocks until the request ends; false after a failure or after Cancel has set the
        // completed event with false.
        const bool bCompleted = pRequest->WaitForCompletion();
        KcRowDLP* pRows = nullptr;
        // The list is copied under the request's lock into one that this thread owns, because the
        // request itself is released further down.
        pRequest->Lock();
        const KcRowDLP* pTaken = static_cast<KcDbQueryStatements*>(pRequest)->GetRowList();
        if (pTaken != nullptr && !pTaken->IsEmpty()) {
          pRows = new KcRowDLP;
          for (POSITION position = pTaken->GetHeadPosition(); position != nullptr;)
            pRows->AddTail(pTaken->GetNext(position));
        }
        pRequest->Unlock();
        // Three outcomes. Completed without rows gives an empty list, not null, which JoinFetch
        // later reads as success. Broken off after 40 rows gives FetchEndedEarly and keeps the 40,
        // even after a cancel. Broken off with no row gives cancelled or error.
        if (bCompleted) {
          if (pRows == nullptr) pRows = new KcRowDLP;
          nFinal = FetchDone;
        } else if (pRows != nullptr) {
          nFinal = FetchEndedEarly;
        } else {
          nFinal = m_nState == FetchCancelled ? FetchCancelled : FetchError;
        }
        {
          CSingleLock lock(&m_lock, TRUE);
          // The text reported through OnQueryError comes first; the request's own message fills in
          // when there is none and the query did not complete.
          strError = m_strError.IsEmpty() && !bCompleted ? pRequest->GetErrorMsg() : m_strError;
          // Cleared under the lock before the Release below, so that Cancel cannot reach a request
          // this thread no longer holds.
          m_pRequest = nullptr;
        }
        pRequest->DetachResultsClient();
        pRequest->Release();
        // A fetch that can keep rows takes the list over; otherwise the list is deleted here, and
        // deleting null does nothing.
        auto* pFetchRows = dynamic_cast<KcQueryFetchRows*>(m_pFetch);
        if (pRows != nullptr && pFetchRows != nullptr)
          pFetchRows->SetResultRows(pRows);
        else
          delete pRows;
      }
    }
    // Comes after the rows are stored, because the caches told here look for them in the fetch.
    HandOver(nFinal, strError);
  } catch (CMemoryException* pException) {
    pException->Delete();
    HandOver(FetchError, LoadStudioString(IDS_ERR_INSUFFICIENT_MEMORY));
  }
  // The exchange lets the manager be called at most once, and not at all if Cancel has cleared the
  // pointer first.
  if (KcDbRequestMgr* pManager = m_pManager.exchange(nullptr)) pManager->RemoveFetchThread(this);
  return 0;
}

void KcFetchWaitThread::HandOver(int nState, const CString& strError) {
  {
    CSingleLock lock(&m_lock, TRUE);
    // Set before anything else: taking m_lock waits for a row in progress, and OnReturnRow then
    // drops whatever still comes.
    m_bHandedOver = true;
  }
  {
    // Published under the waiting lock: no cache joins an ended fetch.
    CSingleLock lock(&m_waiting.GetLock(), TRUE);
    m_nState = nState;
  }
  KcQueryCacheDLPiter waiting(&m_waiting);
  bool bFirst = true;
  for (KcQueryCache* pCache = waiting(); pCache != nullptr; pCache = waiting()) {
    switch (nState) {
      case FetchError: pCache->OnFetchError(m_pFetch, strError, bFirst); break;
      case FetchDone: pCache->OnFetchDone(m_pFetch, m_bLimitExceeded, m_nRowLimit, bFirst); break;
      // The caches first learn that the fetch is done, so the partial rows count, and then get the
      // error that cut it short.
      case FetchEndedEarly:
        pCache->OnFetchDone(m_pFetch, m_bLimitExceeded, m_nRowLimit, bFirst);
        pCache->ReportFetchError(strError, bFirst);
        break;
      default: pCache->OnFetchCanceled(m_pFetch, bFirst);
    }
    bFirst = false;
  }
}

// -------------------------------------------------------------- manager

KcDbRequestMgr::KcDbRequestMgr() : m_pCaches(new KcQueryCacheDLP), m_pThreads(new TRefPtrList<KcFetchWaitThread>) {}

KcDbRequestMgr::~KcDbRequestMgr() {
  CancelAll();
  // CancelAll has just cleared the mark, so it is set again to refuse new fetches while the caches
  // let go of theirs.
  m_bClosing = true;
  KcQueryCacheDLPiter caches(m_pCaches);
  for (KcQueryCache* pCache = caches(); pCache != nullptr; pCache = caches()) pCache->CancelFetches();
  delete m_pThreads;
  delete m_pCaches;
}

KcDataCache* KcDbRequestMgr::CreateDataCache(KcAxlContext* pContext, KcDataObj* pDataObject, KcQueryObj* pQuery) {
  if (m_bClosing) return nullptr;
  auto* pCache = new KcQueryCache(this, pQuery, pDataObject);
  const CString strConnection = pQuery != nullptr ? pQuery->GetConnName() : CString();
  KcDbMgr* pDbMgr = pContext != nullptr ? pContext->GetDbMgr(strConnection) : nullptr;
  // An unknown connection is reported, but the cache is still made and listed, with a null
  // database manager.
  if (pDbMgr == nullptr) ReportUnknownConnection(pContext, strConnection);
  pCache->SetDbMgr(pDbMgr);
  pCache->SetConnInfo(pContext != nullptr ? pContext->GetConnInfo(strConnection) : nullptr);
  m_pCaches->AddTail(pCache);
  return pCache;
}

void KcDbRequestMgr::ReleaseDataCache(KcDataCache* pCache) {
  // Must precede the removal, because CancelRequests does nothing for a cache that is not in the
  // list.
  CancelRequests(pCache);
  m_pCaches->Remove(static_cast<KcQueryCache*>(pCache));
}

int KcDbRequestMgr::LoadDataCache(KcDataCache* pCache, const KcWBox* pBox) {
  auto* pQueryCache = dynamic_cast<KcQueryCache*>(pCache);
  // A null cache, or one of another class, gives -1.
  return pQueryCache != nullptr ? pQueryCache->IssueRequest(pBox) : -1;
}

void KcDbRequestMgr::CancelRequests(KcDataCache* pCache) {
  auto* pQueryCache = dynamic_cast<KcQueryCache*>(pCache);
  if (pQueryCache == nullptr) return;
  {
    CSingleLock lock(&m_pCaches->GetLock(), TRUE);
    if (m_pCaches->CPtrList::Find(pQueryCache) == nullptr) return;
  }
  pQueryCache->CancelFetches();
  std::vector<KcFetchWaitThread*> collected;
  {
    CSingleLock lock(&m_threadLock, TRUE);
    for (POSITION position = m_pThreads->GetHeadPosition(); position != nullptr;) {
      KcFetchWaitThread* pThread = m_pThreads->GetNext(position);
      // A shared fetch survives one cache's cancel. If A and B wait for the same thread,
      // cancelling A just removes it from the list; cancelling B then leaves nobody waiting, and
      // the thread is collected.
      if (pThread->RemoveWaiting(pQueryCache)) {
        // Keeps the thread alive once its list entry goes; the Release after Cancel balances it.
        pThread->AddRef();
        collected.push_back(pThread);
      }
    }
    for (KcFetchWaitThread* pThread : collected) m_pThreads->Remove(pThread);
  }
  // Done after the thread lock is released, since Cancel waits for a thread that may itself need
  // that lock to finish.
  for (KcFetchWaitThread* pThread : collected) {
    pThread->Cancel();
    pThread->Release();
  }
}

void KcDbRequestMgr::CancelAll() {
  // While the cancels wait, StartFetch, JoinFetch, FindPendingFetch and CreateDataCache refuse, so
  // no thread can slip in behind the emptied list.
  m_bClosing = true;
  std::vector<KcFetchWaitThread*> running;
  {
    CSingleLock lock(&m_threadLock, TRUE);
    while (!m_pThreads->IsEmpty()) running.push_back(m_pThreads->RemoveHead());
  }
  for (KcFetchWaitThread* pThread : running) {
    pThread->Cancel();
    // Drops the reference that the list held; RemoveHead handed it to this function.
    pThread->Release();
  }
  m_bClosing = false;
}

void KcDbRequestMgr::ReleaseDataCaches(KcDisplayMgr* pDisplayMgr) {
  KcQueryCacheDLPiter caches(m_pCaches);
  for (KcQueryCache* pCache = caches(); pCache != nullptr; pCache = caches()) {
    KcDataObj* pDataObject = nullptr;
    const bool bAttached = pCache->GetDataSet(&pDataObject);
    // The order of the tests matters: the data object is touched only when the cache still has
    // one.
    const bool bRelease = pDisplayMgr == nullptr || !bAttached || pDataObject->GetDisplayMgr() == pDisplayMgr;
    if (pDataObject != nullptr) pDataObject->Release();
    if (bRelease) ReleaseDataCache(pCache);
  }
}

void KcDbRequestMgr::ForgetDbMgr(KcDbMgr* pDbMgr) {
  if (pDbMgr == nullptr) return;
  KcQueryCacheDLPiter caches(m_pCaches);
  for (KcQueryCache* pCache = caches(); pCache != nullptr; pCache = caches())
    if (pCache->GetDbMgr() == pDbMgr) pCache->SetDbMgr(nullptr);
}

KcQueryFetch* KcDbRequestMgr::FindPendingFetch(KcDbMgr* pDbMgr, const KcStringDLP* pSetup, const CString& strSelect,
                                               const KcStringDLP* pCleanup, const KcSelectParams* pParams) {
  if (m_bClosing) return nullptr;
  KcQueryCacheDLPiter caches(m_pCaches);
  for (KcQueryCache* pCache = caches(); pCache != nullptr; pCache = caches()) {
    // The same text on another database is another query, so the manager is compared before the
    // statements.
    if (pCache->GetDbMgr() != pDbMgr) continue;
    bool bPending = false;
    if (KcQueryFetch* pFetch = pCache->FindFetch(pSetup, strSelect, pCleanup, pParams, bPending)) return pFetch;
  }
  return nullptr;
}

bool KcDbRequestMgr::StartFetch(KcQueryCache* pCache, KcQueryFetch* pFetch) {
  if (m_bClosing) return false;
  auto* pThread = new KcFetchWaitThread(this, pCache, pFetch);
  {
    CSingleLock lock(&m_threadLock, TRUE);
    // Listed before it starts, because a quick thread could otherwise reach RemoveFetchThread
    // before it is in the list.
    m_pThreads->AddTail(pThread);
  }
  // The thread's own reference goes when it ends; the list holds another.
  if (pThread->CreateThread(0, 0, nullptr)) return true;
  {
    CSingleLock lock(&m_threadLock, TRUE);
    m_pThreads->Remove(pThread);
  }
  // The thread never ran, so its own reference is dropped here as well as the list's.
  pThread->Release();
  return false;
}

bool KcDbRequestMgr::JoinFetch(KcQueryCache* pCache, KcQueryFetch* pFetch) {
  if (m_bClosing) return false;
  bool bLimitExceeded = false;
  int nRowLimit = -1;
  {
    CSingleLock lock(&m_threadLock, TRUE);
    for (POSITION position = m_pThreads->GetHeadPosition(); position != nullptr;) {
      KcFetchWaitThread* pThread = m_pThreads->GetNext(position);
      if (pThread->GetFetch() != pFetch) continue;
      if (pThread->JoinIfRunning(pCache)) return true;
      // The fetch has ended but its thread is still listed, so its limit data can be passed on. If
      // the thread is gone, the defaults stay: not exceeded, and -1.
      bLimitExceeded = pThread->IsLimitExceeded();
      nRowLimit = pThread->GetRowLimit();
      break;
    }
  }
  auto* pRows = dynamic_cast<KcQueryFetchRows*>(pFetch);
  // Rows, even an empty list, mean success; null means the fetch brought nothing, which is
  // reported as an error without text.
  if (pRows != nullptr && pRows->GetResultRows() != nullptr)
    pCache->OnFetchDone(pFetch, bLimitExceeded, nRowLimit, false);
  else
    pCache->OnFetchError(pFetch, CString(), false);
  return true;
}

void KcDbRequestMgr::RemoveFetchThread(KcFetchWaitThread* pThread) {
  CSingleLock lock(&m_threadLock, TRUE);
  m_pThreads->Remove(pThread);
}

int KcDbRequestMgr::GetFetchThreadCount() const {
  CSingleLock lock(&m_threadLock, TRUE);
  return static_cast<int>(m_pThreads->GetCount());
}

void KcDbRequestMgr::ReportUnknownConnection(KcAxlContext* pContext, const CString& strConnection) {
  const KcDbConnInfo* pInfo = pContext != nullptr ? pContext->GetConnInfo(strConnection) : nullptr;
  CString strText;
  // A connection with no descriptor is unknown; an ODBC one with a descriptor is known but not
  // open, and its message names the data source too.
  if (pInfo == nullptr) {
    strText.Format(LoadStudioString(IDS_UNKNOWN_CONNECTION), LPCTSTR(strConnection));
  } else if (pInfo->GetType() == DBCONNINFO_ODBC) {
    strText.FormatMessage(LoadStudioString(IDS_CONNECTION_DATA_SOURCE_NOT_OPEN), LPCTSTR(strConnection),
                          LPCTSTR(static_cast<const KcDbConnInfoODBC*>(pInfo)->GetDSN()));
  }
  m_strLastResult = strText;
  if (pContext != nullptr) pContext->ReportError(strText);
}

CString KcDbRequestMgr::GetExecSqlResult() { return m_strLastResult; }

bool KcDbRequestMgr::ExecSql(KcAxlContext* pContext, const CString& strConnection, const CString& strSql,
                             const KcSqlParamValueList& values) {
  KcDisplayMgr* pDisplay = pContext != nullptr ? pContext->GetDisplayMgr() : nullptr;
  if (pDisplay == nullptr) return false;
  KcDbMgr* pDbMgr = pContext->GetDbMgr(strConnection);
  if (pDbMgr == nullptr) {
    ReportUnknownConnection(pContext, strConnection);
    return false;
  }
  pDisplay->OnIssueQuery(nullptr, strSql, LoadStudioString(IDS_DIRECT_SQL));
  KcSqlParams params;
  for (POSITION position = values.GetHeadPosition(); position != nullptr;) BindSqlValue(params, *values.GetNext(position));
  CString strResult;
  if (pDbMgr->ExecStatement(strSql, &strResult, &params)) {
    CString strMessage;
    // Only the part behind the separator is shown to the user; GetExecSqlResult still returns the
    // whole text.
    const int nMarker = strResult.Find(kStatementResultSeparator);
    if (nMarker >= 0)
      strMessage.Format(LoadStudioString(IDS_EXECUTION_SUCCEEDED_STATEMENT),
                        LPCTSTR(strResult.Mid(nMarker + static_cast<int>(strlen(kStatementResultSeparator)))));
    else
      strMessage = LoadStudioString(IDS_EXECUTION_SUCCESSFUL);
    pDisplay->OnExecSqlComplete(strMessage);
    m_strLastResult = strResult;
    m_bLastSucceeded = true;
    return true;
  }
  CString strMessage;
  strMessage.FormatMessage(LoadStudioString(IDS_ERR_EXECUTE_FAILED), LPCTSTR(strSql), LPCTSTR(strResult));
  pDisplay->OnQueryError(nullptr, strMessage);
  // After a failure the database's own text is kept as the result, without the statement that the
  // displayed message adds.
  m_strLastResult = strResult;
  m_bLastSucceeded = false;
  return false;
}
