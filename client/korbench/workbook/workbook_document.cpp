#include "client/korbench/workbook/workbook_document.h"

#include <sys/stat.h>
#include <unistd.h>

#include "client/korbench/shell/child_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/studio_file_dialog.h"
#include "datapak/ui_utilities.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"

IMPLEMENT_DYNCREATE(KcWorkbookDocument, CDocument)
IMPLEMENT_DYNAMIC(KcWorkbookDocTemplate, CMultiDocTemplate)

BEGIN_MESSAGE_MAP(KcWorkbookDocument, CDocument)
ON_COMMAND(ID_WB_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_WB_SAVE_AS, OnFileSaveAs)
ON_COMMAND(ID_WB_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
END_MESSAGE_MAP()

KcWorkbookDocument::KcWorkbookDocument() {
  m_bAutoDelete = TRUE;
  m_undoMgr.SetDocument(this);
}

BOOL KcWorkbookDocument::OnOpenDocument(LPCTSTR lpszPathName) {
  KcKorbenchApp* app = GetStudioApp();
  if (app == nullptr || app->GetWorkbookTree() == nullptr) return FALSE;
  m_workbook = app->GetWorkbookTree()->OpenWorkbookFile(lpszPathName, true);
  if (m_workbook == nullptr) return FALSE;
  SetTitle(m_workbook->GetDisplayName());
  SetModifiedFlag(app->GetWorkbookTree()->IsModified(m_workbook));
  return TRUE;
}

void KcWorkbookDocument::OnCloseDocument() {
  KcKorbenchApp* app = GetStudioApp();
  m_undoMgr.FlushCommands();
  if (m_workbook != nullptr && app != nullptr) app->CloseWorkbook(m_workbook);
  m_workbook = nullptr;
  CDocument::OnCloseDocument();
}

BOOL KcWorkbookDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_undoMgr.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CDocument::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL KcWorkbookDocument::DoFileSave() {
  KcKorbenchApp* app = GetStudioApp();
  if (m_workbook == nullptr || app == nullptr || app->GetWorkbookTree() == nullptr) return false;
  const CString path = m_workbook->GetFileName();
  // A file that vanished or may not be written takes a new name first.
  if (path.IsEmpty() || ::access(path, W_OK) != 0) return FALSE;
  if (!app->GetWorkbookTree()->SaveWorkbook(m_workbook)) return FALSE;
  SetModifiedFlag(FALSE);
  return true;
}

bool KcWorkbookDocument::ExecuteCommand(KcCommand* pCommand) {
  if (pCommand == nullptr) return false;
  const bool done = pCommand->Do();
  if (done) AddCommand(pCommand);
  pCommand->Release();
  return done;
}

void KcWorkbookDocument::OnFileSave() { DoFileSave(); }

BOOL KcWorkbookDocument::OnSaveDocument(LPCTSTR lpszPathName) {
  KcKorbenchApp* app = GetStudioApp();
  if (m_workbook == nullptr || app == nullptr || app->GetWorkbookTree() == nullptr || lpszPathName == nullptr)
    return FALSE;
  const CString previous = m_workbook->GetFileName();
  const bool inDatabase = m_workbook->GetSavedInDatabase();
  m_workbook->SetFileName(lpszPathName);
  m_workbook->SetSavedInDatabase(false);
  if (!app->GetWorkbookTree()->SaveWorkbook(m_workbook)) {
    m_workbook->SetFileName(previous);
    m_workbook->SetSavedInDatabase(inDatabase);
    return FALSE;
  }
  SetPathName(lpszPathName, FALSE);
  SetModifiedFlag(FALSE);
  return TRUE;
}

void KcWorkbookDocument::OnFileSaveAs() {
  if (m_workbook == nullptr) return;
  KcFileDialog dialog(m_workbook->GetDisplayName(), LoadStudioString(IDS_OPEN_FILTER_WORKBOOKS), nullptr, false, 0,
                      this, true);
  dialog.DoModal();
}

void KcWorkbookDocument::OnFileClose() { OnCloseDocument(); }

bool KcWorkbookDocCmd::Do() {
  if (!KcDocCommand::Do()) return false;
  if (!IsUndoable())
    if (auto* document = dynamic_cast<KcWorkbookDocument*>(GetCommandDocument())) document->FlushCommands();
  return true;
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
  // The workbook shows on the Workbooks page.
  if (KcKorbenchApp* app = GetStudioApp()) app->FocusWorkbookTree();
  return document;
}

KcWorkbookDocument* KcWorkbookDocTemplate::CreateEmptyDocument() {
  return dynamic_cast<KcWorkbookDocument*>(CreateNewDocument());
}

KcWorkbookDocument* KcWorkbookDocTemplate::FindWorkbookDocument(const KcWorkbookBase* workbook) const {
  if (workbook == nullptr) return nullptr;
  for (POSITION position = GetFirstDocPosition(); position != nullptr;) {
    auto* document = dynamic_cast<KcWorkbookDocument*>(GetNextDoc(position));
    if (document != nullptr && document->GetWorkbook() == workbook) return document;
  }
  return nullptr;
}
