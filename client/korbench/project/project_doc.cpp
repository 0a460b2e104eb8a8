#include "client/korbench/project/project_doc.h"

#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

KcProjectDoc::KcProjectDoc() {
  if (KcKorbenchApp* pApp = GetStudioApp()) pApp->AddProjectDoc(this);
}

KcProjectDoc::~KcProjectDoc() {
  if (KcKorbenchApp* pApp = GetStudioApp()) pApp->RemoveProjectDoc(this);
  while (!m_queries.IsEmpty()) {
    KcQuery* pQuery = m_queries.RemoveHead();
    pQuery->SetDocument(nullptr);
    pQuery->Release();
  }
  m_connections.DeleteAll();
}

KcQuery* KcProjectDoc::FindQuery(const CString& strName) const {
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* pQuery = m_queries.GetNext(position);
    if (pQuery->GetName().CompareNoCase(strName) == 0) return pQuery;
  }
  return nullptr;
}

bool KcProjectDoc::AddQuery(KcQuery* pQuery) {
  CString strName = pQuery->GetName();
  strName.Trim();
  if (strName.IsEmpty() || FindQuery(pQuery->GetName()) != nullptr) {
    CString strMessage;
    strMessage.Format(LoadStudioString(IDS_QUERY_NAME_REFUSED), LPCTSTR(pQuery->GetName()));
    KcUtils::KorMessageBox(strMessage, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  m_queries.AddTail(pQuery);
  pQuery->SetDocument(this);
  BindQuery(pQuery);
  return true;
}

void KcProjectDoc::BindQuery(KcQuery* pQuery) {
  KcKorbenchApp* pApp = GetStudioApp();
  const auto* pInfo = static_cast<const KcDbConnInfoDataSource*>(GetConnInfo(pQuery->GetConnectionName()));
  if (pApp == nullptr || pInfo == nullptr) return;
  KcDbms* pDbms = pApp->GetDbmsManager()->FindDbmsByDataSource(pInfo->GetDSN(), true);
  if (pDbms != nullptr && pDbms != pQuery->GetDbms()) pQuery->SetDbms(pDbms);
}

void KcProjectDoc::RebindQueries() {
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) BindQuery(m_queries.GetNext(position));
}

bool KcProjectDoc::RemoveQuery(KcQuery* pQuery) {
  if (m_queries.Find(pQuery) == nullptr) return true;
  pQuery->AddRef();
  m_queries.Remove(pQuery);
  pQuery->SetDocument(nullptr);
  pQuery->Release();
  SetModifiedFlag();
  return true;
}

KcDbConnInfo* KcProjectDoc::GetConnInfo(const CString& strName) const { return m_connections.GetConnInfo(strName); }

bool KcProjectDoc::AddConnInfo(KcDbConnInfo* pInfo) {
  if (pInfo == nullptr || GetConnInfo(pInfo->GetName()) != nullptr) return false;
  m_connections.AddTail(pInfo);
  return true;
}

void KcProjectDoc::RemoveConnInfo(KcDbConnInfo* pInfo) { m_connections.Remove(pInfo); }

void KcProjectDoc::ReplaceConnInfo(KcDbConnInfo* pOld, const KcDbConnInfo* pDatabase) {
  const POSITION position = m_connections.Find(pOld);
  if (position == nullptr || pDatabase == nullptr) return;
  KcDbConnInfo* pCopy = pDatabase->Copy();
  pCopy->SetName(pOld->GetName());
  m_connections.SetAt(position, pCopy);
  delete pOld;
  SetModifiedFlag();
}

void KcProjectDoc::ForgetDbms(KcDbms* pDbms) {
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* pQuery = m_queries.GetNext(position);
    if (pQuery->GetDbms() == pDbms) pQuery->ForgetDbms();
  }
}
