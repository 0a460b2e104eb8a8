/*
 * Runs one select for a data sheet and passes its rows from the side that reads them to the side
 * that shows them. DoWork picks a connection, issues the request and waits for it; meanwhile
 * OnReturnRow counts rows, FlushBatch moves each full batch into m_batches, and TakeBatch removes
 * it. WaitForRoom slows the reading side and m_batchTaken wakes it. Stop raises m_bStopped before
 * it takes either lock, so code that checks the flag under the lock cannot miss a stop. The end is
 * posted after a failure or a stop as well.
 */
#include "client/korbench/query/datasheet_thread.h"

#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/sqlite_step_mode.h"
#include "resources/korbenchres/resource.h"

namespace {

// Each string is copied into a new one that the thread owns and DeleteLoadStatements frees; a null
// list adds nothing.
void CopyLoadStatements(const KcStringDLP* pFrom, KcStringDLP& to) {
  if (pFrom == nullptr) return;
  for (POSITION position = pFrom->GetHeadPosition(); position != nullptr;)
    to.AddTail(new CString(*pFrom->GetNext(position)));
}

void DeleteLoadStatements(KcStringDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

}  // namespace

KcDatasheetThread::KcDatasheetThread(HWND hView, long nLoadId, KcDbMgr* pDbMgr, const KcStringDLP* pSetup,
                                     const CString& strSelect, const KcStringDLP* pCleanup,
                                     const KcSelectParams& params, const CString& strQueryGroup)
    : m_hView(hView), m_nLoadId(nLoadId), m_pDbMgr(pDbMgr), m_strSelect(strSelect), m_params(params),
      m_strQueryGroup(strQueryGroup) {
  CopyLoadStatements(pSetup, m_setup);
  CopyLoadStatements(pCleanup, m_cleanup);
}

KcDatasheetThread::~KcDatasheetThread() {
  if (m_pRequest != nullptr) m_pRequest->Release();
  if (m_pOwnReader != nullptr) m_pOwnReader->CloseConnections();
  DeleteLoadStatements(m_setup);
  DeleteLoadStatements(m_cleanup);
}

void KcDatasheetThread::SetRowLimit(bool bLimitRows, int nRowLimit) {
  m_bLimitRows = bLimitRows;
  m_nRowLimit = nRowLimit;
}

bool KcDatasheetThread::Start() {
  GetEvent()->SetEvent();
  return CreateThread(0, 0, nullptr, INFINITE);
}

void KcDatasheetThread::Stop() {
  // The end flag stays the pass's own: set before the thread first looks,
  // it would end the thread without its pass, and so without its end.
  m_bStopped = true;
  // Counts as an error already reported, so the failure that the forced completion brings posts no
  // message of its own.
  m_bError = true;
  {
    CSingleLock lock(&m_requestLock, TRUE);
    if (m_pRequest != nullptr) m_pRequest->SetCompletedEvent(false, nullptr);
  }
  {
    CSingleLock lock(&m_batchLock, TRUE);
    m_batches.clear();
  }
  m_batchTaken.SetEvent();
}

std::unique_ptr<KcDatasheetBatch> KcDatasheetThread::TakeBatch() {
  std::unique_ptr<KcDatasheetBatch> batch;
  {
    CSingleLock lock(&m_batchLock, TRUE);
    if (m_batches.empty()) return nullptr;
    batch = std::move(m_batches.front());
    m_batches.pop_front();
  }
  m_batchTaken.SetEvent();
  return batch;
}

bool KcDatasheetThread::HasBatches() {
  CSingleLock lock(&m_batchLock, TRUE);
  return !m_batches.empty();
}

void KcDatasheetThread::Post(const CString& strText, int nKind) {
  if (KcMainFrame* main = GetStudioMainFrame()) main->PostOutputMessage(strText, nKind);
}

bool KcDatasheetThread::LimitMaxRowCount(int* pnCount) {
  *pnCount = m_bLimitRows ? m_nRowLimit : -1;
  return m_bLimitRows;
}

void KcDatasheetThread::OnIssueQuery(KcDbConn*, KcDbQuery*, const CString& strText) { Post(strText, 0); }

void KcDatasheetThread::OnReturnRow(KcDbQuery* pQuery, KcRow*) {
  ++m_nRowsReturned;
  if (++m_nRowsInBatch >= kBatchRows) FlushBatch(pQuery);
}

void KcDatasheetThread::OnQueryError(KcDbQuery*, const CString& strError) {
  if (!m_bError) ReportError(strError);
}

void KcDatasheetThread::OnMaxRowsExceeded(KcDbQuery*, int) {
  CString text;
  text.Format(LoadStudioString(IDS_DATASHEET_ROW_LIMIT), m_nRowLimit);
  Post(text, 2);
}

void KcDatasheetThread::ReportError(const CString& strText) {
  m_bError = true;
  Post(strText.IsEmpty() ? LoadStudioString(IDS_DATASHEET_DBMS_ERROR) : strText, 1);
  SetEndThread();
}

namespace {
constexpr DWORD kWaitStepMs = 50;
}  // namespace

void KcDatasheetThread::WaitForRoom() {
  DWORD dwStalledMs = 0;
  while (!m_bStopped && !m_bReadOn) {
    {
      CSingleLock lock(&m_batchLock, TRUE);
      if (m_batches.size() < kMaxWaitingBatches) return;
    }
    // The event resets itself and may stem from an earlier take, so a wake only restarts the stall
    // count and the size is checked again.
    if (::WaitForSingleObject(m_batchTaken, kWaitStepMs) == WAIT_OBJECT_0) {
      dwStalledMs = 0;
      continue;
    }
    // A stall of 2,000 ms is 40 timeouts in a row. m_bReadOn then stays set, so the rest of the
    // load may queue past kMaxWaitingBatches.
    dwStalledMs += kWaitStepMs;
    // A stepping select holds the database while it waits here.
    if (m_bStepping && dwStalledMs >= kViewStallMs) m_bReadOn = true;
  }
}

void KcDatasheetThread::FlushBatch(KcDbQuery* pQuery) {
  WaitForRoom();
  std::unique_ptr<KcDatasheetBatch> batch;
  try {
    batch = std::make_unique<KcDatasheetBatch>();
  } catch (...) {
    // The rows stay with the query and the count is not reset, so a next row tries the flush
    // again; the flag makes the load end with LoadOutOfMemory.
    m_bMemoryFailure = true;
    return;
  }
  {
    // The rows move; their values are not copied.
    auto* statements = static_cast<KcDbQueryStatements*>(pQuery);
    pQuery->Lock();
    KcRowDLP* rows = statements->GetRowList();
    while (rows != nullptr && !rows->IsEmpty()) {
      KcRow* row = rows->RemoveHead();
      batch->rows.AddTail(row);
      // The batch's list has its own reference by now; this gives up the one taken over from the
      // query's list, so the count never drops to zero in between.
      row->Release();
    }
    pQuery->Unlock();
    m_nRowsInBatch = 0;
  }
  if (batch->rows.IsEmpty()) return;
  {
    // Under the lock: a stop empties the list under it after it is flagged.
    CSingleLock lock(&m_batchLock, TRUE);
    if (m_bStopped) return;
    m_batches.push_back(std::move(batch));
  }
  // Wakes the view's loop, whose idle time shows the batch.
  ::PostMessage(m_hView, WM_NULL, 0, 0);
}

KcDbConnPoolMgr* KcDatasheetThread::ChooseReader() {
  KcDbConnPoolMgr* pool = m_pDbMgr->GetConnPoolMgr();
  std::unique_ptr<KcDbConnInfo> info;
  {
    pool->Lock();
    // A copy, taken under the pool's lock, because the connect string is changed below for the
    // private reader only.
    if (pool->GetDBInfo() != nullptr) info.reset(pool->GetDBInfo()->Copy());
    pool->Unlock();
  }
  if (info == nullptr || pool->GetDbmsType() != SQLITE) return pool;
  const CString strConnect = info->GetConnectionString();
  CString strStepping;
  if (!m_strQueryGroup.IsEmpty() || !MakeSteppingConnectString(strConnect, strStepping)) {
    // The load stays on the pool here, so the pool's own string decides whether the select steps,
    // which WaitForRoom needs to know.
    m_bStepping = ::StepsThroughRows(strConnect);
    return pool;
  }
  // Queries of a group share their group's connection; any other reads on
  // one of its own.
  info->SetConnectionString(strStepping);
  auto reader = std::make_unique<KcDbConnPoolMgr>();
  // On failure the pool serves the load and m_bStepping stays false, so WaitForRoom does not give
  // up on a stalled view.
  if (!reader->CreateConnections(info.get(), 1, nullptr)) return pool;
  m_pOwnReader = std::move(reader);
  m_bStepping = true;
  return m_pOwnReader.get();
}

void KcDatasheetThread::DoWork(DWORD) {
  KcDbQuery* request = nullptr;
  if (!m_bStopped) {
    const KcSelectParams* params = m_params.IsEmpty() ? nullptr : &m_params;
    if (m_pDbMgr->GetConnType() == DBCONN_ODBC) {
      if (KcDbConnPoolMgr* reader = m_pDbMgr->ValidConnection() ? ChooseReader() : nullptr)
        request = reader->CreateDbQueryODBC(&m_setup, m_strSelect, &m_cleanup, true, this, m_strQueryGroup, params);
    } else
      request = m_pDbMgr->CreateDbQueryJov(&m_setup, m_strSelect, &m_cleanup, true, this, m_strQueryGroup, params);
    CSingleLock lock(&m_requestLock, TRUE);
    m_pRequest = request;
    // A stop that came while the request was being made ends it now.
    if (m_bStopped && m_pRequest != nullptr) m_pRequest->SetCompletedEvent(false, nullptr);
  }
  if (request != nullptr && request->WaitForCompletion() && !m_bStopped) {
    // Rows short of a full batch are still with the query: of 250 rows, two batches went out from
    // OnReturnRow and the last 50 go here.
    if (m_nRowsInBatch > 0)
      FlushBatch(request);
    else if (m_nRowsReturned == 0)
      Post(LoadStudioString(IDS_DATASHEET_NO_ROWS), 0);
  } else if (request != nullptr && !m_bError && !m_bStopped) {
    ReportError(request->GetErrorMsg());
  }
  // Set before the post, so whoever handles the message finds HasFinished true.
  m_bFinished = true;
  ::PostMessage(m_hView, kLoadDoneMessage, m_bMemoryFailure ? LoadOutOfMemory : LoadDone,
                static_cast<LPARAM>(m_nLoadId));
  // The detach and the close come before the event, so WaitUntilFinished returns with both done.
  // m_pRequest keeps its reference until the destructor, so a late Stop still has an object to
  // call.
  if (request != nullptr) request->DetachResultsClient();
  if (m_pOwnReader != nullptr) m_pOwnReader->CloseConnections();
  m_finishedEvent.SetEvent();
  SetEndThread();
}
