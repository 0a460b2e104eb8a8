/*
 * Answers by-name lookups for a running world and filters what it reports. Lookups ask the project
 * document first, where there is one; stock images then fall back to the application's own, and a
 * database is reached through the connection's descriptor. A failed resource or image lookup can
 * itself become a report, so it passes through the same duplicate check and limit as the others.
 * The mutex covers the counts and the sets of texts, not the document or the lookups.
 */
#include "client/korbench/design/design_axl_context.h"

#include "axl/world/viewer_class.h"
#include "client/korbench/design/app_stock_items.h"
#include "client/korbench/design/drawing_view.h"
#include "client/korbench/formula/formula_catalogue.h"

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
    // The lock ends with this block, before Output runs: the mutex is not recursive, so a report
    // made from within the output on the same thread would otherwise deadlock.
    std::lock_guard<std::mutex> lock(m_lock);
    // The count passes the limit once, when the closing line is chosen: 100 distinct texts bring
    // it to 100, the next new one to 101, and from then on every error returns here.
    if (m_errorCount > kMaxReportedErrors) return;
    // The key is built with its length, so texts match byte for byte; a difference in case alone
    // makes a new error.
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
  Output(text, OutputError);
}

void KcDesignAxlContext::ReportWarning(const CString& strText) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_warningCount > kMaxReportedErrors) return;
    // A repeated text leaves before the count rises, so duplicates use up none of the limit. The
    // test above lets a count of 100 through, so the 101st distinct warning is still written as
    // itself, with no closing line.
    if (!m_reportedWarnings.insert(std::string(strText.GetString(), strText.GetLength())).second) return;
    ++m_warningCount;
  }
  Output(strText, OutputWarning);
}

void KcDesignAxlContext::Output(const CString& text, int category) {
  if (m_outputView != nullptr)
    m_outputView->ShowOutputText(text, category);
  else
    AddOutputMessage(text, category);
}

KcViewerClass* KcDesignAxlContext::GetViewerClass(const CString& name) {
  KcViewerClassHDP* classes = m_pDocument != nullptr ? m_pDocument->GetViewerClasses() : nullptr;
  return classes != nullptr ? classes->GetClass(name) : nullptr;
}

KcFunctionLibrary* KcDesignAxlContext::GetFunctionLibrary(const CString& name) {
  return KcFunctionLibraryMgr::FindLoadedLibrary(name);
}
KcExecRes* KcDesignAxlContext::GetResource(const CString& name) {
  KcExecRes* resource = m_pDocument != nullptr ? m_pDocument->FindExecRes(name) : nullptr;
  if (resource == nullptr) {
    CString format;
    format.LoadString(IDS_ERR_UNKNOWN_RESOURCE);
    CString text;
    text.Format(format, static_cast<LPCSTR>(name));
    // The name is part of the text, so a resource missed repeatedly is reported once per name.
    ReportError(text);
  }
  return resource;
}
bool KcDesignAxlContext::GetStockImageCookie(const CString& name, DWORD& cookie) {
  if (m_pDocument != nullptr && m_pDocument->GetStockItemId(name, cookie)) return true;
  if (KcAppStockItems::Get().GetStockImageId(name, cookie)) return true;
  // The scene editor shows a placeholder for an image it cannot find, and
  // says so; elsewhere the run-time library reports it.
  if (m_outputView == nullptr || m_outputView->IsRuntimeView()) return false;
  CString unknown;
  unknown.LoadString(IDS_UNKNOWN_STOCK_IMAGE_NAME);
  // Without the placeholder the lookup fails and nothing is reported here; with it the caller gets
  // true and the placeholder's cookie, so true does not prove that the name exists.
  if (!KcAppStockItems::Get().GetStockImageId(unknown, cookie)) return false;
  ReportUnknownStockImage(name);
  return true;
}

bool KcDesignAxlContext::IsBuiltInStockImage(const CString& name) {
  return KcAppStockItems::GetBuiltInBitmap(name) != 0;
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
  // Set again at each lookup of an ODBC connection, so the manager carries the signature of the
  // descriptor just looked up.
  if (pDbMgr != nullptr && pInfo->GetType() == DBCONNINFO_ODBC)
    pDbMgr->SetSpatialCriteriaSignature(pDataSource->GetSpatialCriteriaSignature());
  return pDbMgr;
}
