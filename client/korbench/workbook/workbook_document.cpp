#include "client/korbench/workbook/workbook_document.h"

#include "client/korbench/shell/child_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNCREATE(KcWorkbookDocument, CDocument)
IMPLEMENT_DYNAMIC(KcWorkbookDocTemplate, CMultiDocTemplate)

BOOL KcWorkbookDocument::OnOpenDocument(LPCTSTR lpszPathName) {
  KcKorbenchApp* app = GetStudioApp();
  if (app == nullptr || app->GetWorkbookTree() == nullptr) return FALSE;
  m_workbook = app->GetWorkbookTree()->OpenWorkbookFile(lpszPathName);
  return m_workbook != nullptr;
}

void KcWorkbookDocument::OnCloseDocument() {
  KcKorbenchApp* app = GetStudioApp();
  if (m_workbook != nullptr && app != nullptr) app->CloseWorkbook(m_workbook);
  m_workbook = nullptr;
  CDocument::OnCloseDocument();
}

KcWorkbookDocTemplate::KcWorkbookDocTemplate()
    : CMultiDocTemplate(IDR_WORKBOOK_DOC_TEMPLATE, RUNTIME_CLASS(KcWorkbookDocument), RUNTIME_CLASS(KcDummyFrame),
                        RUNTIME_CLASS(KcDummyView)) {}

CDocument* KcWorkbookDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL) {
  if (lpszPathName == nullptr || !KcKorbenchApp::IsWorkbookPath(lpszPathName)) return nullptr;
  CDocument* document = CreateNewDocument();
  if (document == nullptr) return nullptr;
  if (!document->OnOpenDocument(lpszPathName)) {
    document->OnCloseDocument();
    return nullptr;
  }
  document->SetPathName(lpszPathName);
  return document;
}

KcWorkbookDocument* KcWorkbookDocTemplate::FindWorkbookDocument(const KcWorkbookBase* workbook) const {
  if (workbook == nullptr) return nullptr;
  for (POSITION position = GetFirstDocPosition(); position != nullptr;) {
    auto* document = dynamic_cast<KcWorkbookDocument*>(GetNextDoc(position));
    if (document != nullptr && document->GetWorkbook() == workbook) return document;
  }
  return nullptr;
}
