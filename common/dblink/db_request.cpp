#include "common/dblink/db_request.h"

#include "common/dblink/odbc_database.h"

LONG KcDbRequest::Release() {
  const LONG nCount = --m_nRefCount;
  if (nCount == 0) delete this;
  return nCount;
}

bool KcDbRequest::SetCompletedEvent(bool bSuccess, const CString* pMessage) {
  {
    CSingleLock lock(&m_completionLock, TRUE);
    if (m_bCompleted) return false;
    m_bSuccess = bSuccess;
    m_strErrorMsg = pMessage != nullptr ? *pMessage : CString();
    m_bCompleted = true;
  }
  m_completedEvent.SetEvent();
  return true;
}

bool KcDbRequest::WaitForCompletion() {
  ::WaitForSingleObject(m_completedEvent, INFINITE);
  CSingleLock lock(&m_completionLock, TRUE);
  return m_bSuccess;
}

CString KcDbRequest::GetErrorMsg() const {
  CSingleLock lock(&m_completionLock, TRUE);
  return m_strErrorMsg;
}

bool KcDbQuery::GetResultsClient(KcDbQueryResultsClient** ppClient) {
  CSingleLock lock(&m_queryLock, TRUE);
  if (m_pResultsClient == nullptr) {
    if (ppClient != nullptr) *ppClient = nullptr;
    return false;
  }
  if (ppClient != nullptr) {
    m_pResultsClient->AddRef();
    *ppClient = m_pResultsClient;
  }
  return true;
}

void KcDbQuery::DetachResultsClient() {
  CSingleLock lock(&m_queryLock, TRUE);
  m_pResultsClient = nullptr;
}

KcDbQueryStatements::KcDbQueryStatements(const KcStringDLP* pSetup, const CString& strQuery,
                                         const KcStringDLP* pCleanup, bool bPrintableResults,
                                         KcDbQueryResultsClient* pClient, const CString& strQueryGroup,
                                         const KcSelectParams* pParams)
    : KcDbQuery(bPrintableResults, pClient, strQueryGroup),
      m_strQuery(strQuery),
      m_pSetupStatements(new KcStringDLP),
      m_pCleanupStatements(new KcStringDLP),
      m_pRows(new KcRowDLP) {
  m_pSetupStatements->Append(pSetup);
  m_pCleanupStatements->Append(pCleanup);
  if (pParams != nullptr && !pParams->IsEmpty()) m_pParams = new KcSelectParams(*pParams);
}

KcDbQueryStatements::~KcDbQueryStatements() {
  delete m_pParams;
  delete m_pRows;
  for (KcStringDLP* pList : {m_pSetupStatements, m_pCleanupStatements}) {
    while (!pList->IsEmpty()) delete pList->RemoveHead();
    delete pList;
  }
}

void KcDbQueryStatements::GotRow(KcRow* pRow) {
  CSingleLock lock(&m_queryLock, TRUE);
  try {
    m_pRows->AddTail(pRow);
  } catch (CMemoryException* pException) {
    pException->Delete();
  }
}

KcDbExecute::KcDbExecute(const CString& strStatement, const KcSqlParams* pParams) : m_strStatement(strStatement) {
  if (pParams != nullptr && !pParams->IsEmpty()) m_pParams = new KcSqlParams(*pParams);
}

KcDbExecute::~KcDbExecute() { delete m_pParams; }
