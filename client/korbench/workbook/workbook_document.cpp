/*
 * Ties one workbook to an MFC document without a view of its own: the studio's workbook tree
 * reads, writes and shows the workbook, while the document holds its name, storage place, modified
 * flag and undo history. Opening goes from the template through the document to the tree, and then
 * connects the workbook to the tree. A save goes to the database or to the known file, and falls
 * back to the save dialog when neither can take it. A successful file save ends in AfterSave,
 * which empties the undo history and clears the modified flag. Closing must drop the undo commands
 * before the workbook goes.
 */
#include "client/korbench/workbook/workbook_document.h"

#include <sys/stat.h>
#include <unistd.h>

#include "client/korbench/shell/child_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/studio_file_dialog.h"
#include "datapak/ui_utilities.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "resources/korbenchres/resource.h"
#include "common/dblink/conn_info.h"
#include "client/korbench/query/dbms.h"
#include "workbook/workbook.h"

// The document needs dynamic creation because the template makes it from its runtime class in
// CreateNewDocument.
IMPLEMENT_DYNCREATE(KcWorkbookDocument, CDocument)
IMPLEMENT_DYNAMIC(KcWorkbookDocTemplate, CMultiDocTemplate)

BEGIN_MESSAGE_MAP(KcWorkbookDocument, CDocument)
ON_COMMAND(ID_WB_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_WB_SAVE_AS, OnFileSaveAs)
ON_COMMAND(ID_WB_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE, OnUpdateFileClose)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSaveAs)
END_MESSAGE_MAP()

KcWorkbookDocument::KcWorkbookDocument() {
  // With this flag set, CDocument::OnCloseDocument deletes the object, so nothing may touch the
  // document after that call.
  m_bAutoDelete = TRUE;
  m_undoMgr.SetDocument(this);
}

// Gives the document a name and a title but no workbook; m_workbook stays as it was. With a null
// workbook the update at the end reaches the views but leaves the tree alone.
BOOL KcWorkbookDocument::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  KcKorbenchApp* app = GetStudioApp();
  if (app == nullptr || app->GetWorkbookTree() == nullptr) return FALSE;
  m_strWorkbookName = NextWorkbookName(*app->GetWorkbookTree());
  SetTitle(m_strWorkbookName);
  m_bStoredInDatabase = false;
  SetModifiedFlag(FALSE);
  UpdateAllViewsAndTree(nullptr, kHintNewOrLoaded, this);
  return TRUE;
}

// The base version is not called, so no archive is opened and nothing is serialized: the tree
// loads the file. On failure m_workbook is null and the caller has to dispose of the document.
BOOL KcWorkbookDocument::OnOpenDocument(LPCTSTR lpszPathName) {
  KcKorbenchApp* app = GetStudioApp();
  if (app == nullptr || app->GetWorkbookTree() == nullptr) return FALSE;
  m_workbook = app->GetWorkbookTree()->OpenWorkbookFile(lpszPathName, true);
  if (m_workbook == nullptr) return FALSE;
  m_bStoredInDatabase = false;
  m_strWorkbookName = GetWorkbookNameFromPath(lpszPathName, true);
  UpdateTitle();
  // The flag comes from the tree rather than being cleared, so a workbook the tree already counts
  // as modified still prompts on close.
  SetModifiedFlag(app->GetWorkbookTree()->IsModified(m_workbook));
  UpdateAllViewsAndTree(nullptr, kHintOpened, this);
  return TRUE;
}

// The caller takes over the workbook. From here on SaveModified and DoFileSave return TRUE without
// doing anything, and FindDocument no longer finds this document.
KcWorkbookBase* KcWorkbookDocument::DetachWorkbook() {
  KcWorkbookBase* workbook = m_workbook;
  m_workbook = nullptr;
  return workbook;
}

CString KcWorkbookDocument::GetWorkbookFileName() const {
  return m_workbook != nullptr ? m_workbook->GetFileName() : CString();
}

bool KcWorkbookDocument::IsTransient() const {
  KcKorbenchApp* app = GetStudioApp();
  return m_workbook != nullptr && app != nullptr && app->GetWorkbookTree() != nullptr &&
         app->GetWorkbookTree()->IsTransient(m_workbook);
}

// The transient state lives in the tree, not in the document; without a workbook or a tree the
// request is dropped.
void KcWorkbookDocument::SetTransient(bool bTransient, bool bRefresh) {
  KcKorbenchApp* app = GetStudioApp();
  if (m_workbook != nullptr && app != nullptr && app->GetWorkbookTree() != nullptr)
    app->GetWorkbookTree()->SetTransient(m_workbook, bTransient, bRefresh);
}

void KcWorkbookDocument::UpdateTitle() {
  if (m_workbook != nullptr) SetTitle(m_workbook->GetDisplayName());
}

// The hint object passed in is ignored: views get this document instead. The hint is stored before
// the views run, so they can already read it from the document.
void KcWorkbookDocument::UpdateAllViewsAndTree(CView* pSender, LPARAM lHint, CObject*) {
  m_lLastHint = lHint;
  UpdateAllViews(pSender, lHint, this);
  // The tree shows the workbook's name and whether it is a transient
  // catalogue: both may change with a load or a save.
  KcKorbenchApp* app = GetStudioApp();
  if (m_workbook == nullptr || app == nullptr || app->GetWorkbookTree() == nullptr) return;
  KcWorkbookTree* tree = app->GetWorkbookTree();
  // The tree object can exist without its window, and its items cannot be searched or renamed
  // then.
  if (tree->GetSafeHwnd() == nullptr) return;
  if (HTREEITEM item = tree->FindWorkbookItem(m_workbook)) tree->SetItemText(item, m_workbook->GetDisplayName());
}

// A file workbook takes its name from the path, or its display name while it has no path. One
// stored in a database shows its display name, joined with the DSN when the connection is ODBC.
CString KcWorkbookDocument::GetFrameTitleName() const {
  if (m_workbook == nullptr) return CString();
  if (!m_bStoredInDatabase)
    return GetPathName().IsEmpty() ? m_workbook->GetDisplayName() : GetWorkbookNameFromPath(GetPathName(), false);
  const KcDbConnInfo* connection = m_pStorageDatabase != nullptr ? m_pStorageDatabase->GetConnInfo() : nullptr;
  if (connection == nullptr || connection->GetType() != DBCONNINFO_ODBC) return m_workbook->GetDisplayName();
  CString title;
  // The cast relies on the type test above, which has already turned away null and other kinds of
  // connection.
  title.FormatMessage(LoadStudioString(IDS_WB_FRAME_TITLE_IN_DATABASE), LPCTSTR(m_workbook->GetDisplayName()),
                      LPCTSTR(static_cast<const KcDbConnInfoODBC*>(connection)->GetDSN()));
  return title;
}

// Clears the pointer only if it is the given database. Later saves then look for a database
// through the tree.
void KcWorkbookDocument::ForgetDbms(const KcDbms* pDatabase) {
  if (m_pStorageDatabase == pDatabase) m_pStorageDatabase = nullptr;
}

// TRUE lets the close go on, FALSE stops it. Answering Yes returns the result of the save, so a
// failed save or a cancelled save dialog also keeps the document open.
BOOL KcWorkbookDocument::SaveModified() {
  if (!IsModified() || m_workbook == nullptr) return TRUE;
  if (m_strWorkbookName.IsEmpty()) m_strWorkbookName = m_workbook->GetDisplayName();
  KcKorbenchApp* app = GetStudioApp();
  const KcDbms* source =
      app != nullptr && app->GetWorkbookTree() != nullptr ? app->GetWorkbookTree()->GetWorkbookDatabase(m_workbook) : nullptr;
  CString name = m_strWorkbookName;
  UINT style = MB_YESNOCANCEL | MB_ICONQUESTION;
  if (source != nullptr && source->IsOpen()) {
    // The name the class library gives a document.
    name = GetPathName().IsEmpty() ? GetTitle() : GetWorkbookNameFromPath(GetPathName(), false);
    if (name.IsEmpty()) name.LoadString(AFX_IDS_UNTITLED);
    style = MB_YESNOCANCEL;
  }
  CString prompt;
  prompt.FormatMessage(LoadStudioString(IDS_WB_SAVE_CHANGES), LPCTSTR(name));
  switch (KcUtils::KorMessageBox(prompt, AfxGetAppName(), style)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      return DoFileSave();
    default:
      return TRUE;
  }
}

void KcWorkbookDocument::OnCloseDocument() {
  KcKorbenchApp* app = GetStudioApp();
  // Commands remember the workbook they started on, so they go while it still exists. The workbook
  // is detached next, so that the document no longer points to it while the application closes it.
  // The base call comes last because it deletes this object.
  m_undoMgr.FlushCommands();
  KcWorkbookBase* workbook = DetachWorkbook();
  if (workbook != nullptr && app != nullptr) app->CloseWorkbook(workbook);
  CDocument::OnCloseDocument();
}

BOOL KcWorkbookDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The undo manager sees each command first; what it handles does not reach the message map.
  if (m_undoMgr.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CDocument::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL KcWorkbookDocument::DoFileSave() {
  KcKorbenchApp* app = GetStudioApp();
  if (m_workbook == nullptr) return TRUE;
  if (app == nullptr || app->GetWorkbookTree() == nullptr) return FALSE;
  if (m_bStoredInDatabase) {
    // The remembered storage database wins even when it is closed; the tree's database is used
    // only if none is remembered. If the choice is not open, the user picks a place in the dialog.
    KcDbms* database = m_pStorageDatabase != nullptr ? m_pStorageDatabase
                                                     : app->GetWorkbookTree()->GetWorkbookDatabase(m_workbook);
    if (database != nullptr && database->IsOpen()) return SaveWorkbookToDatabase(m_strWorkbookName, database);
    return DoSave(nullptr);
  }
  const CString path = m_workbook->GetFileName();
  // A file that vanished or is marked read-only (no write permission bit:
  // the check holds for a privileged user too) takes a new name first.
  struct stat status {};
  // Mode 0444 masked with 0222 gives 0, so the file counts as read-only; 0644 gives 0200 and is
  // written in place. If stat fails this stays false, and the access test below catches a missing
  // file.
  const bool readOnly = !path.IsEmpty() && ::stat(path, &status) == 0 && (status.st_mode & 0222) == 0;
  if (path.IsEmpty() || readOnly || ::access(path, F_OK) != 0) return DoSave(nullptr);
  if (!app->GetWorkbookTree()->SaveWorkbook(m_workbook)) return FALSE;
  AfterSave();
  return TRUE;
}

// Both parameters are ignored; the target comes from the dialog, which receives this document.
// Cancelling returns FALSE, which SaveModified passes on to stop a close.
BOOL KcWorkbookDocument::DoSave(LPCTSTR, BOOL) {
  if (m_workbook == nullptr) return FALSE;
  KcKorbenchApp* app = GetStudioApp();
  // The repository offered: where the workbook is kept, else the database
  // it describes, else the current one, the first of them that is open.
  KcDbms* database = m_pStorageDatabase;
  if ((database == nullptr || !database->IsOpen()) && app != nullptr && app->GetWorkbookTree() != nullptr)
    database = app->GetWorkbookTree()->GetWorkbookDatabase(m_workbook);
  if ((database == nullptr || !database->IsOpen()) && app != nullptr) database = app->GetCurrentDbms();
  KcFileDialog dialog(nullptr, LoadStudioString(IDS_WB_SAVE_FILTER), database, false, 0, this, true);
  if (dialog.DoModal() != IDOK) return FALSE;
  UpdateTitle();
  return TRUE;
}

// Saving ends the undo history: edits made before it can no longer be undone.
void KcWorkbookDocument::AfterSave() {
  KcKorbenchApp* app = GetStudioApp();
  m_undoMgr.FlushCommands();
  if (app != nullptr && app->GetWorkbookTree() != nullptr) app->GetWorkbookTree()->OnWorkbookSaved(m_workbook);
  SetModifiedFlag(FALSE);
  UpdateAllViewsAndTree(nullptr, kHintSaved, this);
}

bool KcWorkbookDocument::SaveWorkbookAs(const CString& strPath) {
  KcKorbenchApp* app = GetStudioApp();
  if (m_workbook == nullptr || app == nullptr || app->GetWorkbookTree() == nullptr) return false;
  if (strPath.IsEmpty()) {
    KcUtils::KorMessageBox(LoadStudioString(IDS_WB_SAVING_FAILED), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const CString previousFile = m_workbook->GetFileName();
  const CString previousName = m_workbook->GetDisplayName();
  const bool inDatabase = m_workbook->GetSavedInDatabase();
  // The tree's save receives just the workbook, so the new path and name must be set on it first.
  // The three old values are put back if the save fails; the document's own fields change only
  // after success.
  m_workbook->SetFileName(strPath);
  m_workbook->SetSavedInDatabase(false);
  m_workbook->SetDisplayName(GetWorkbookNameFromPath(strPath, true));
  if (!app->GetWorkbookTree()->SaveWorkbook(m_workbook)) {
    m_workbook->SetFileName(previousFile);
    m_workbook->SetSavedInDatabase(inDatabase);
    m_workbook->SetDisplayName(previousName);
    return false;
  }
  m_strWorkbookName = m_workbook->GetDisplayName();
  m_bStoredInDatabase = false;
  m_pStorageDatabase = nullptr;
  // FALSE keeps the path out of the recent file list. SetPathName also sets a title from the file
  // name, so UpdateTitle has to follow it to show the display name.
  SetPathName(strPath, FALSE);
  UpdateTitle();
  app->RememberFileSystemFolder(strPath);
  AfterSave();
  return true;
}

// Consumes the caller's reference whatever the result. The command is added before the release so
// that the history has it first; after a false result the caller must not use the pointer again.
bool KcWorkbookDocument::ExecuteCommand(KcCommand* pCommand) {
  if (pCommand == nullptr) return false;
  const bool done = pCommand->Do();
  if (done) AddCommand(pCommand);
  pCommand->Release();
  return done;
}

void KcWorkbookDocument::OnFileSave() { DoFileSave(); }

// Saving through the framework always writes a file, so a workbook stored in a database becomes a
// file workbook here.
BOOL KcWorkbookDocument::OnSaveDocument(LPCTSTR lpszPathName) {
  return lpszPathName != nullptr && SaveWorkbookAs(lpszPathName);
}

void KcWorkbookDocument::OnFileSaveAs() { DoSave(nullptr); }

void KcWorkbookDocument::OnFileClose() { OnCloseDocument(); }

void KcWorkbookDocument::OnUpdateFileClose(CCmdUI* pCmdUI) { pCmdUI->SetText(LoadStudioString(IDS_WB_CLOSE_WORKBOOK)); }

void KcWorkbookDocument::OnUpdateFileSave(CCmdUI* pCmdUI) { pCmdUI->SetText(LoadStudioString(IDS_WB_SAVE_WORKBOOK)); }

void KcWorkbookDocument::OnUpdateFileSaveAs(CCmdUI* pCmdUI) {
  pCmdUI->SetText(LoadStudioString(IDS_WB_SAVE_WORKBOOK_AS));
}

// A change that cannot be undone makes the earlier history useless, since those commands expect
// the state before it. The flush runs inside Do, before ExecuteCommand adds this command, so it
// removes older ones only.
bool KcWorkbookDocCmd::Do() {
  if (!KcDocCommand::Do()) return false;
  if (!IsUndoable())
    if (auto* document = dynamic_cast<KcWorkbookDocument*>(GetCommandDocument())) document->FlushCommands();
  return true;
}

// MFC asks for frame and view classes, but the methods below create just the document, so the
// dummies fill those places.
KcWorkbookDocTemplate::KcWorkbookDocTemplate()
    : CMultiDocTemplate(IDR_WORKBOOK_DOC_TEMPLATE, RUNTIME_CLASS(KcWorkbookDocument), RUNTIME_CLASS(KcDummyFrame),
                        RUNTIME_CLASS(KcDummyView)) {}

CDocument* KcWorkbookDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL) {
  if (lpszPathName == nullptr || !KcKorbenchApp::IsWorkbookPath(lpszPathName)) return nullptr;
  // A file that is already open gives back its existing document, so one path does not get two
  // workbooks.
  if (KcWorkbookDocument* open = FindOpenDocument(lpszPathName, nullptr)) return open;
  CDocument* document = CreateNewDocument();
  if (document == nullptr) return nullptr;
  if (!document->OnOpenDocument(lpszPathName)) {
    // Closing also deletes the document, through its auto-delete flag, so no delete follows.
    document->OnCloseDocument();
    return nullptr;
  }
  document->SetPathName(lpszPathName);
  InitialUpdateFrame(nullptr, document, TRUE);
  // The workbook shows on the Workbooks page.
  if (KcKorbenchApp* app = GetStudioApp()) app->FocusWorkbookTree();
  return document;
}

KcWorkbookDocument* KcWorkbookDocTemplate::CreateEmptyDocument() {
  auto* document = dynamic_cast<KcWorkbookDocument*>(CreateNewDocument());
  if (document == nullptr) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  if (!document->OnNewDocument()) {
    // Here the document is taken off the template's list and deleted directly; it has no workbook
    // to close.
    RemoveDocument(document);
    delete document;
    return nullptr;
  }
  return document;
}

KcWorkbookDocument* KcWorkbookDocTemplate::FindDocument(const KcWorkbookBase* workbook) const {
  // Without this test a null argument would match a document that has no workbook yet or has
  // detached it.
  if (workbook == nullptr) return nullptr;
  for (POSITION position = GetFirstDocPosition(); position != nullptr;) {
    auto* document = dynamic_cast<KcWorkbookDocument*>(GetNextDoc(position));
    if (document != nullptr && document->GetWorkbook() == workbook) return document;
  }
  return nullptr;
}

// Instead of showing a frame, this connects the workbook to the tree. A document without a
// workbook is left alone.
void KcWorkbookDocTemplate::InitialUpdateFrame(CFrameWnd*, CDocument* pDocument, BOOL) {
  auto* document = dynamic_cast<KcWorkbookDocument*>(pDocument);
  KcKorbenchApp* app = GetStudioApp();
  if (document == nullptr || document->GetWorkbook() == nullptr || app == nullptr || app->GetWorkbookTree() == nullptr)
    return;
  app->GetWorkbookTree()->ConnectWorkbook(document->GetWorkbook());
}
