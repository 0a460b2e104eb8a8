#include "client/korbench/design/design_axl_context.h"

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/db_mgr.h"
#include "gpk/props/multi_string.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/axl.h"
#include "resources/sharedres/viewer.h"

KcDesignAxlContext::KcDesignAxlContext(KcProjectDoc* pDocument, KcGraphicCanvas* pCanvas, double dElevation)
    : KcAxlContext(pCanvas, dElevation), m_pDocument(pDocument) {}

void KcDesignAxlContext::ReportError(const CString& strText) {
  CString text;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_errorCount > kMaxReportedErrors) return;
    const std::string key(strText.GetString(), strText.GetLength());
    if (m_reportedErrors.count(key) != 0) return;
    ++m_errorCount;
    if (m_errorCount > kMaxReportedErrors) {
      // One closing line instead of the 101st error; later ones are dropped.
      text.LoadString(IDS_DESIGN_ERROR_LIMIT);
    } else {
      m_reportedErrors.insert(key);
      text = strText;
    }
  }
  AddOutputMessage(text, OutputError);
}

void KcDesignAxlContext::ReportWarning(const CString& strText) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_warningCount > kMaxReportedErrors) return;
    if (!m_reportedWarnings.insert(std::string(strText.GetString(), strText.GetLength())).second) return;
    ++m_warningCount;
  }
  AddOutputMessage(strText, OutputWarning);
}

KcViewerClass* KcDesignAxlContext::GetViewerClass(const CString&) { return nullptr; }
KcExecRes* KcDesignAxlContext::GetResource(const CString& name) {
  KcExecRes* resource = m_pDocument != nullptr ? m_pDocument->FindExecRes(name) : nullptr;
  if (resource == nullptr) {
    CString format;
    format.LoadString(IDS_ERR_UNKNOWN_RESOURCE);
    CString text;
    text.Format(format, static_cast<LPCSTR>(name));
    ReportError(text);
  }
  return resource;
}
bool KcDesignAxlContext::GetStockImageCookie(const CString&, DWORD&) { return false; }

bool KcDesignAxlContext::IsBuiltInStockImage(const CString& name) {
  if (name.IsEmpty()) return false;
  KcMultiString names;
  CString text;
  text.LoadString(IDS_LOCATOR_GRAPH_IMAGES);
  names.SetString(text);
  for (const UINT id : {UINT{IDS_DEFAULT_IMAGE_NAME}, UINT{IDS_FORM_IMAGE_NAME}, UINT{IDS_CONN_PT_IMAGE_NAME},
                        UINT{IDS_UNKNOWN_STOCK_IMAGE_NAME}})
    if (text.LoadString(id)) names.Add(text);
  for (INT_PTR index = 0; index < names.GetSize(); ++index)
    if (names.GetAt(index).CompareNoCase(name) == 0) return true;
  return false;
}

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
