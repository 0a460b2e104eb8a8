#include "client/korbench/design/design_axl_context.h"

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/db_mgr.h"

KcDesignAxlContext::KcDesignAxlContext(KcProjectDoc* pDocument, KcGraphicCanvas* pCanvas, double dElevation)
    : KcAxlContext(pCanvas, dElevation), m_pDocument(pDocument) {}

void KcDesignAxlContext::ReportError(const CString& strText) {
  if (m_reportedErrors.size() >= kMaxReportedErrors) return;
  if (!m_reportedErrors.insert(std::string(strText.GetString(), strText.GetLength())).second) return;
  AddOutputMessage(strText, OutputError);
}

KcViewerClass* KcDesignAxlContext::GetViewerClass(const CString&) { return nullptr; }
KcExecRes* KcDesignAxlContext::GetResource(const CString&) { return nullptr; }
bool KcDesignAxlContext::GetStockImageCookie(const CString&, DWORD&) { return false; }

KcDbConnInfo* KcDesignAxlContext::GetConnInfo(const CString& strConnection) {
  return m_pDocument != nullptr ? m_pDocument->GetConnInfo(strConnection) : nullptr;
}

KcDbMgr* KcDesignAxlContext::GetDbMgr(const CString& strConnection) {
  const KcDbConnInfo* pInfo = GetConnInfo(strConnection);
  KcKorbenchApp* pApp = GetStudioApp();
  if (pInfo == nullptr || pApp == nullptr) return nullptr;
  const auto* pDataSource = static_cast<const KcDbConnInfoDataSource*>(pInfo);
  KcDbms* pDbms = pApp->GetDbmsManager()->FindDbmsByDataSource(pDataSource->GetDSN(), true);
  KcDbMgr* pDbMgr = pDbms != nullptr ? pDbms->GetDbMgr() : nullptr;
  if (pDbMgr != nullptr && pInfo->GetType() == DBCONNINFO_ODBC)
    pDbMgr->SetSpatialCriteriaSignature(pDataSource->GetSpatialCriteriaSignature());
  return pDbMgr;
}
