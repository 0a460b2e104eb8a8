/*
 * Keeps the statements and parameters of one query, tells whether another request has the same
 * ones, and holds fetched rows with their column layout. A reference count ends the life of a
 * KcQueryFetch, while KcQueryFetchRows owns its list and holds one counted reference to the
 * layout.
 */
#include "common/dblink/query_fetch.h"

#include "common/dblink/odbc_database.h"

namespace {

// A null list equals an empty one. Order and letter case count, and a null text matches only
// another null.
bool SameList(const KcStringDLP* pOne, const KcStringDLP* pOther) {
  const INT_PTR nOne = pOne != nullptr ? pOne->GetCount() : 0;
  const INT_PTR nOther = pOther != nullptr ? pOther->GetCount() : 0;
  if (nOne != nOther) return false;
  // Past this line both lists are non-null and equally long, so one position can steer both walks.
  if (nOne == 0) return true;
  POSITION at = pOther->GetHeadPosition();
  for (POSITION position = pOne->GetHeadPosition(); position != nullptr;) {
    const CString* pText = pOne->GetNext(position);
    const CString* pOtherText = pOther->GetNext(at);
    if ((pText == nullptr) != (pOtherText == nullptr)) return false;
    if (pText != nullptr && *pText != *pOtherText) return false;
  }
  return true;
}

void AppendTexts(CString& strSet, const KcStringDLP* pList) {
  if (pList == nullptr) return;
  for (POSITION position = pList->GetHeadPosition(); position != nullptr;)
    if (const CString* pText = pList->GetNext(position); pText != nullptr) strSet += *pText;
}

void DeleteList(KcStringDLP* pList) {
  while (!pList->IsEmpty()) delete pList->RemoveHead();
  delete pList;
}

}  // namespace

KcQueryFetch::KcQueryFetch(KcDbMgr* pDbMgr, const KcStringDLP* pSetup, const CString& strQuery,
                           const KcStringDLP* pCleanup, LPCTSTR lpszQueryGroup)
    : m_pDbMgr(pDbMgr),
      m_strQuery(strQuery),
      m_pSetup(new KcStringDLP),
      m_pCleanup(new KcStringDLP),
      m_strQueryGroup(lpszQueryGroup != nullptr ? lpszQueryGroup : "") {
  m_pSetup->Append(pSetup);
  m_pCleanup->Append(pCleanup);
}

KcQueryFetch::~KcQueryFetch() {
  delete m_pParams;
  DeleteList(m_pSetup);
  DeleteList(m_pCleanup);
}

// The count is returned from a local copy, since the object may be gone by then.
LONG KcQueryFetch::Release() {
  const LONG nCount = --m_nRefCount;
  if (nCount == 0) delete this;
  return nCount;
}

// Missing parameters compare as empty ones, which SetParams also stores as null.
bool KcQueryFetch::SameStatements(const KcStringDLP* pSetup, const CString& strQuery, const KcStringDLP* pCleanup,
                                  const KcSelectParams* pParams) const {
  static const KcSelectParams none;
  return strQuery == m_strQuery && SameList(pSetup, m_pSetup) && SameList(pCleanup, m_pCleanup) &&
         (pParams != nullptr ? *pParams : none) == (m_pParams != nullptr ? *m_pParams : none);
}

void KcQueryFetch::SetParams(const KcSelectParams* pParams) {
  delete m_pParams;
  m_pParams = pParams != nullptr && !pParams->IsEmpty() ? new KcSelectParams(*pParams) : nullptr;
}

// Texts are joined without a separator, so setup A with query BC and setup AB with query C both
// give ABC; SameStatements tells them apart.
CString KcQueryFetch::StaticGetStatementSet(const KcStringDLP* pSetup, const CString& strQuery,
                                            const KcStringDLP* pCleanup) {
  CString strSet;
  AppendTexts(strSet, pSetup);
  strSet += strQuery;
  AppendTexts(strSet, pCleanup);
  return strSet;
}

KcQueryFetchRows::~KcQueryFetchRows() {
  delete m_pRows;
  m_pRowInfo->Release();
}

void KcQueryFetchRows::SetResultRows(KcRowDLP* pRows) {
  // Without this test the list just passed in would be deleted and then kept.
  if (pRows == m_pRows) return;
  delete m_pRows;
  m_pRows = pRows;
  m_nEntries = pRows != nullptr ? static_cast<int>(pRows->GetCount()) : 0;
  if (pRows == nullptr || pRows->IsEmpty()) return;
  if (KcRowInfo* pInfo = pRows->GetHead()->GetRowInfo(); pInfo != nullptr) {
    // The new reference is taken before the old one is released, in case both pointers name the
    // same layout.
    pInfo->AddRef();
    m_pRowInfo->Release();
    m_pRowInfo = pInfo;
  }
}

// Even a null argument leaves a list behind, an empty one if there was none.
void KcQueryFetchRows::AppendRows(const KcRowDLP* pRows) {
  if (m_pRows == nullptr) m_pRows = new KcRowDLP;
  if (pRows == nullptr) return;
  for (POSITION position = pRows->GetHeadPosition(); position != nullptr;) m_pRows->AddTail(pRows->GetNext(position));
  m_nEntries += static_cast<int>(pRows->GetCount());
}
