#include "client/korbench/query/query_cache.h"

#include "axl/world/data_obj.h"
#include "axl/world/display_mgr.h"
#include "axl/world/query_obj.h"
#include "client/korbench/query/db_request_mgr.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_mgr.h"
#include "datapak/query_utilities.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/data_requests.h"

namespace {

// The values of this type are written into the statement as they stand.
bool IsLiteralType(const CString& strType) { return strType == LoadStudioString(IDS_QP_LITERAL_TYPE); }

// Holds the data object (or the query) taken under the detach lock.
template <class Object>
class KcHeld {
 public:
  KcHeld() = default;
  KcHeld(const KcHeld&) = delete;
  KcHeld& operator=(const KcHeld&) = delete;
  ~KcHeld() {
    if (m_pObject != nullptr) m_pObject->Release();
  }
  Object** Out() { return &m_pObject; }
  Object* operator->() const { return m_pObject; }
  Object* Get() const { return m_pObject; }

 private:
  Object* m_pObject = nullptr;
};

}  // namespace

// ------------------------------------------------------------ the fetch

KcSpatialQueryFetch::KcSpatialQueryFetch(KcDbMgr* pDbMgr, const KcStringDLP* pSetup, const CString& strSelect,
                                         const KcStringDLP* pCleanup, int nRequestNumber, const KcWBox* pArea,
                                         const CString& strQueryGroup)
    : KcQueryFetchODBC(pDbMgr, pSetup, strSelect, pCleanup, strQueryGroup),
      m_bHasArea(pArea != nullptr),
      m_area(pArea != nullptr ? *pArea : KcWBox()),
      m_nRequestNumber(nRequestNumber) {}

bool KcSpatialQueryFetch::GetRequestBox(KcWBox& box) const {
  if (m_bHasArea) box = m_area;
  return m_bHasArea;
}

// ------------------------------------------------------------ the cache

KcQueryCache::KcQueryCache(KcDbRequestMgr* pManager, KcQueryObj* pQuery, KcDataObj* pDataObject)
    : KcDataCache(pQuery, pDataObject), m_pManager(pManager) {
  int nBatchSize = 0;
  if (pDataObject != nullptr && pDataObject->WantIncrementalDataUpdates(&nBatchSize))
    SetIncrementalUpdates(true, nBatchSize);
}

KcQueryCache::~KcQueryCache() {
  delete m_pIncrementalRows;
  delete m_pConnInfo;
}

void KcQueryCache::SetIncrementalUpdates(bool bOn, int nBatchSize) {
  CSingleLock lock(&m_lock, TRUE);
  if (bOn && nBatchSize > 0) {
    m_nBatchSize = nBatchSize;
    if (m_pIncrementalRows == nullptr) m_pIncrementalRows = new KcRowDLP;
    return;
  }
  m_nBatchSize = 0;
  delete m_pIncrementalRows;
  m_pIncrementalRows = nullptr;
  m_nBufferedCount = 0;
}

void KcQueryCache::CancelFetches() {
  CSingleLock lock(&m_lock, TRUE);
  m_pending.RemoveAll();
  m_bBusy = false;
  m_bCancelled = true;
}

void KcQueryCache::SetDbMgr(KcDbMgr* pDbMgr) {
  if (pDbMgr == m_pDbMgr) return;
  m_pDbMgr = pDbMgr;
  if (pDbMgr != nullptr) return;
  CancelFetches();
  CSingleLock lock(&m_lock, TRUE);
  m_delivered.RemoveAll();
}

void KcQueryCache::SetConnInfo(const KcDbConnInfo* pInfo) {
  delete m_pConnInfo;
  m_pConnInfo = pInfo != nullptr ? pInfo->Copy() : nullptr;
}

bool KcQueryCache::BuildStatements(KcStringDLP& setup, CString& strSelect, KcStringDLP& cleanup,
                                   KcSelectParams& params) {
  KcHeld<KcQueryObj> query;
  if (!GetQueryObj(query.Out())) return false;
  setup.Append(&query->GetSetupStatements());
  strSelect = query->GetSelectStatement();
  cleanup.Append(&query->GetCleanupStatements());
  const TPtrList<KcQueryParamValue>& values = query->GetParamValues();
  if (m_pDbMgr == nullptr || values.IsEmpty()) return true;
  params.setup.resize(static_cast<size_t>(setup.GetCount()));
  params.cleanup.resize(static_cast<size_t>(cleanup.GetCount()));
  // Comments go first: a marker inside one is no marker.
  auto substitute = [this, &values](CString& strStatement, KcSqlParams& bound) {
    KcQueryUtilities::StripComments(strStatement);
    for (POSITION position = values.GetHeadPosition(); position != nullptr;) {
      const KcQueryParamValue* pValue = values.GetNext(position);
      if (IsLiteralType(pValue->GetType()))
        m_pDbMgr->SetQueryParam(strStatement, pValue->GetName(), pValue->GetType(), pValue->GetValue());
      else
        m_pDbMgr->BindQueryParam(strStatement, bound, pValue->GetName(), pValue->GetType(), pValue->GetValue());
    }
  };
  size_t nIndex = 0;
  for (POSITION position = setup.GetHeadPosition(); position != nullptr; ++nIndex)
    substitute(*setup.GetNext(position), params.setup[nIndex]);
  substitute(strSelect, params.select);
  nIndex = 0;
  for (POSITION position = cleanup.GetHeadPosition(); position != nullptr; ++nIndex)
    substitute(*cleanup.GetNext(position), params.cleanup[nIndex]);
  return true;
}

int KcQueryCache::IssueRequest(const KcWBox* pArea) {
  if (m_pDbMgr == nullptr || m_bFullFetchIssued) return -1;
  m_bCancelled = false;
  KcStringDLP setup;
  KcStringDLP cleanup;
  struct Owned {
    KcStringDLP& one;
    KcStringDLP& two;
    ~Owned() {
      while (!one.IsEmpty()) delete one.RemoveHead();
      while (!two.IsEmpty()) delete two.RemoveHead();
    }
  } owned{setup, cleanup};
  CString strSelect;
  KcSelectParams params;
  BuildStatements(setup, strSelect, cleanup, params);
  KcWBox refined;
  refined.Set(0, 0, 0, 0);
  bool bHasArea = false;
  if (pArea == nullptr) {
    m_bFullFetchIssued = true;
  } else {
    {
      CSingleLock lock(&m_lock, TRUE);
      LockRequestTree();
      if (!IsRequestTreeValid()) {
        RebuildRequestTree();
        SetRequestTreeValid(true);
      }
      const bool bLeft = RefineRequestBox(*pArea, refined);
      UnlockRequestTree();
      if (!bLeft) return -1;
    }
    CString strSpatial;
    KcHeld<KcQueryObj> query;
    const bool bQuery = GetQueryObj(query.Out());
    if (m_pDbMgr->GetConnType() != DBCONN_ODBC || !bQuery ||
        !m_pDbMgr->GetSpatialQuery(strSelect, query->GetSpatialIndexColumn(), refined.left(), refined.lower(),
                                   refined.right(), refined.upper(), strSpatial)) {
      m_bFullFetchIssued = true;
    } else {
      strSelect = strSpatial;
      bHasArea = true;
    }
  }
  const KcSelectParams* pParams = params.IsEmpty() ? nullptr : &params;
  KcQueryFetch* pFetch = m_pManager->FindPendingFetch(m_pDbMgr, &setup, strSelect, &cleanup, pParams);
  const bool bJoin = pFetch != nullptr;
  if (!bJoin) {
    KcHeld<KcQueryObj> query;
    const CString strGroup = GetQueryObj(query.Out()) ? query->GetQueryGroup() : CString();
    if (m_pDbMgr->GetConnType() == DBCONN_ODBC)
      pFetch = new KcSpatialQueryFetch(m_pDbMgr, &setup, strSelect, &cleanup, m_nRequestNumber,
                                       bHasArea ? &refined : nullptr, strGroup);
    else
      pFetch = new KcQueryFetchJov(m_pDbMgr, &setup, strSelect, &cleanup, strGroup);
    pFetch->SetParams(pParams);
  }
  {
    CSingleLock lock(&m_lock, TRUE);
    m_pending.AddTail(pFetch);
    m_bBusy = true;
  }
  const bool bGoing = bJoin ? m_pManager->JoinFetch(this, pFetch) : m_pManager->StartFetch(this, pFetch);
  if (!bGoing) LeavePending(pFetch, false, false);
  pFetch->Release();
  if (!bGoing) return -1;
  if (!m_bFullFetchIssued) {
    CSingleLock lock(&m_lock, TRUE);
    LockRequestTree();
    InsertRequestBox(refined);
    UnlockRequestTree();
  }
  if (m_bBusy) {
    KcHeld<KcDataObj> dataObject;
    if (GetDataSet(dataObject.Out()) && dataObject->GetDisplayMgr() != nullptr)
      dataObject->GetDisplayMgr()->OnFetchStarted(this);
  }
  return m_nRequestNumber++;
}

void KcQueryCache::RebuildRequestTree() {
  ClearRequestTree();
  for (KcQueryFetchDLP* pList : {&m_delivered, &m_pending})
    for (POSITION position = pList->GetHeadPosition(); position != nullptr;) {
      auto* pSpatial = dynamic_cast<KcSpatialQueryFetch*>(pList->GetNext(position));
      KcWBox box;
      if (pSpatial != nullptr && pSpatial->GetRequestBox(box)) InsertRequestBox(box);
    }
}

KcQueryFetch* KcQueryCache::FindFetch(const KcStringDLP* pSetup, const CString& strSelect,
                                      const KcStringDLP* pCleanup, const KcSelectParams* pParams, bool& bPending) {
  CSingleLock lock(&m_lock, TRUE);
  for (KcQueryFetchDLP* pList : {&m_delivered, &m_pending})
    for (POSITION position = pList->GetHeadPosition(); position != nullptr;) {
      KcQueryFetch* pFetch = pList->GetNext(position);
      if (!pFetch->SameStatements(pSetup, strSelect, pCleanup, pParams)) continue;
      bPending = pList == &m_pending;
      pFetch->AddRef();
      return pFetch;
    }
  return nullptr;
}

void KcQueryCache::LeavePending(KcQueryFetch* pFetch, bool bDelivered, bool bForgetArea) {
  CSingleLock lock(&m_lock, TRUE);
  if (bDelivered && m_pending.Find(pFetch) != nullptr) m_delivered.AddTail(pFetch);
  m_pending.Remove(pFetch);
  m_bBusy = !m_pending.IsEmpty();
  if (!bForgetArea) return;
  LockRequestTree();
  SetRequestTreeValid(false);
  UnlockRequestTree();
}

void KcQueryCache::EmptyIncrementalRows() {
  CSingleLock lock(&m_lock, TRUE);
  if (m_pIncrementalRows != nullptr) m_pIncrementalRows->RemoveAll();
  m_nBufferedCount = 0;
}

void KcQueryCache::AddRow(KcRow* pRow) {
  KcRowDLP* pBatch = nullptr;
  {
    CSingleLock lock(&m_lock, TRUE);
    if (m_pIncrementalRows == nullptr) return;
    m_pIncrementalRows->AddTail(pRow);
    if (++m_nBufferedCount < m_nBatchSize) return;
    pBatch = m_pIncrementalRows;
    m_pIncrementalRows = new KcRowDLP;
    m_nBufferedCount = 0;
  }
  KcHeld<KcDataObj> dataObject;
  if (!m_bCancelled && GetDataSet(dataObject.Out())) dataObject->OnDataReceived(pBatch, false, false);
  delete pBatch;
}

void KcQueryCache::OnFetchIssued(KcQueryFetch*, const CString& strText, bool bFirst) {
  KcHeld<KcDataObj> dataObject;
  if (GetDataSet(dataObject.Out())) dataObject->OnIssueQuery(strText, bFirst);
}

void KcQueryCache::OnFetchDone(KcQueryFetch* pFetch, bool bLimitExceeded, int nRowLimit, bool bFirst) {
  KcHeld<KcDataObj> dataObject;
  KcHeld<KcQueryObj> query;
  GetDataSet(dataObject.Out());
  GetQueryObj(query.Out());
  if (m_bCancelled || dataObject.Get() == nullptr) {
    LeavePending(pFetch, false, false);
  } else {
    LeavePending(pFetch, true, false);
    if (bLimitExceeded && bFirst && query.Get() != nullptr) {
      CString strWarning;
      strWarning.Format(LoadStudioString(IDS_WARN_ROW_LIMIT_EXCEEDED), nRowLimit, LPCTSTR(query->GetName()));
      // The display manager is the user-interface thread's.
      KcDataObj* pObject = dataObject.Get();
      pObject->AddRef();
      if (!PostToMainFrame([pObject, strWarning] {
            if (KcDisplayMgr* pDisplay = pObject->GetDisplayMgr()) pDisplay->OnQueryWarning(pObject, strWarning);
            pObject->Release();
          }))
        pObject->Release();
    }
    auto* pRows = dynamic_cast<KcQueryFetchRows*>(pFetch);
    KcRowDLP none;
    KcRowDLP* pResult = pRows != nullptr && pRows->GetResultRows() != nullptr ? pRows->GetResultRows() : &none;
    dataObject->OnDataReceived(pResult, bFirst, true);
  }
  EmptyIncrementalRows();
}

void KcQueryCache::OnFetchError(KcQueryFetch* pFetch, const CString& strText, bool bFirst) {
  LeavePending(pFetch, false, true);
  ReportFetchError(strText, bFirst);
  EmptyIncrementalRows();
}

void KcQueryCache::ReportFetchError(const CString& strText, bool bFirst) {
  KcHeld<KcDataObj> dataObject;
  if (GetDataSet(dataObject.Out())) dataObject->OnQueryError(strText, bFirst);
}

void KcQueryCache::OnFetchCanceled(KcQueryFetch* pFetch, bool bFirst) {
  LeavePending(pFetch, false, true);
  KcHeld<KcDataObj> dataObject;
  if (GetDataSet(dataObject.Out())) dataObject->OnQueryCanceled(bFirst);
  EmptyIncrementalRows();
}
