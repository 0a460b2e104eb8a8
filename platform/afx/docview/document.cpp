/*
 * A document's life runs from its first view to the loss of its last, with its data moving through
 * Serialize in between. Save commands pass from DoFileSave or DoSave to OnSaveDocument, which has
 * WriteDocumentFile write a temporary file and then moves it into place. m_bAutoDelete decides
 * whether losing the last view closes the document, so code that builds or destroys frames turns
 * it off meanwhile. Several calls can end in the document deleting itself, and callers must not
 * use it after them.
 */
#include "platform/afx/docview/document.h"

#include <unistd.h>

#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/docview/doc_template.h"
#include "platform/afx/module_state.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/docview/view.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/crt_format.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // Views still attached lose their document.
  for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;) {
    // The pointer is cleared directly and not through RemoveView, which would call
    // OnChangedViewList and could start closing a document that is already being destroyed.
    static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
  }
  m_viewList.RemoveAll();
  // Lets the template forget the document, so it is not left holding a pointer to freed memory.
  if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle;
  UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
  m_strPathName = lpszPathName;
  // For "/docs/a.kpx" the slash is at 5 and the title is "a.kpx". Without a slash ReverseFind
  // gives -1, and Mid(0) keeps the whole name.
  const int slash = m_strPathName.ReverseFind('/');
  SetTitle(m_strPathName.Mid(slash + 1));
  if (bAddToMRU) {
    if (CWinApp* pApp = AfxGetApp()) pApp->AddToRecentFileList(m_strPathName);
  }
}

void CDocument::AddView(CView* pView) {
  m_viewList.AddTail(pView);
  pView->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
  if (POSITION pos = m_viewList.Find(pView)) m_viewList.RemoveAt(pos);
  // Cleared before OnChangedViewList, which may delete this document when the last view has gone.
  // After RemoveView the caller can use the document only if auto-delete was off or views remain.
  pView->m_pDocument = nullptr;
  OnChangedViewList();
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
  return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CView* pView = GetNextView(pos);
    // A null pSender leaves no view out. The position has already moved on, so the view being
    // updated may leave the list.
    if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
  }
}

void CDocument::UpdateFrameCounts() {
  // The frames that show the document, each once.
  CPtrList frames;
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CView* pView = GetNextView(pos);
    // Hidden views do not count towards the numbering, but a document's only view does, so its
    // frame gets a title even before it is shown.
    if (!::IsWindowVisible(pView->m_hWnd) && m_viewList.GetCount() > 1) continue;
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (pFrame != nullptr && frames.Find(pFrame) == nullptr) frames.AddTail(pFrame);
  }
  // One frame gets -1, meaning no number; two frames get 1 and 2. The test in the loop keeps -1
  // from being counted up.
  int nWindow = frames.GetCount() > 1 ? 1 : -1;
  for (POSITION pos = frames.GetHeadPosition(); pos != nullptr;) {
    CFrameWnd* pFrame = static_cast<CFrameWnd*>(frames.GetNext(pos));
    pFrame->m_nWindow = nWindow;
    if (nWindow > 0) ++nWindow;
    pFrame->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
  CFileException fileError;
  CFile file;
  // The file is opened before anything is emptied, so a failure here leaves the present contents
  // alone.
  if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fileError)) {
    ReportSaveLoadException(lpszPathName, &fileError, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }
  DeleteContents();
  SetModifiedFlag(TRUE);  // dirty while loading
  try {
    // bNoFlushOnDelete keeps the archive's destructor from closing it when Serialize throws. On
    // the normal path Close must therefore be called explicitly.
    CArchive loadArchive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    loadArchive.m_pDocument = this;
    Serialize(loadArchive);
    loadArchive.Close();
    file.Close();
  } catch (CException* e) {
    // Abort closes the file without throwing, which matters inside a handler. The half-read data
    // is dropped next.
    file.Abort();
    DeleteContents();
    ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    // MFC exceptions are caught by pointer and freed with Delete, here only after the report has
    // used the exception.
    e->Delete();
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
  // The document goes to a new file beside the old, which replaces the old
  // file only once everything is written and on the disk: a failed save, a
  // kill or a power cut keeps the file that was there.
  const CString strTemp =
      CString(lpszPathName) + korvane::CrtFormat(".saving-%d", static_cast<int>(getpid())).c_str();
  // For "/docs/a.kpx" and process 42 the temporary file is "/docs/a.kpx.saving-42", in the same
  // directory as its target. On failure WriteDocumentFile has already shown the message and
  // removed the partial file.
  if (!korvane::afx::WriteDocumentFile(*this, strTemp, lpszPathName)) return FALSE;
  if (!::MoveFileExA(strTemp, lpszPathName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // Read at once, before another call can overwrite the last error.
    const LONG lError = static_cast<LONG>(::GetLastError());
    // The new file stays only when it took the old one's place.
    CFileStatus status;
    if (CFile::GetStatus(strTemp, status)) ::unlink(strTemp);
    CFileException fileError(CFileException::OsErrorToException(lError), lError, lpszPathName);
    ReportSaveLoadException(lpszPathName, &fileError, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  }
  // Cleared only now that the new file is in place; after a failure the document still counts as
  // changed.
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL korvane::afx::WriteDocumentFile(CDocument& document, const CString& path, const CString& reportedName) {
  const CString strReported = reportedName.IsEmpty() ? path : reportedName;
  CFileException fileError;
  CFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &fileError)) {
    // The user is told about the file being saved, not the temporary one it is written to.
    fileError.m_strFileName = strReported;
    document.ReportSaveLoadException(strReported, &fileError, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  }
  try {
    CArchive saveArchive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    saveArchive.m_pDocument = &document;
    document.Serialize(saveArchive);
    // The order matters: Close empties the archive's buffer into the file, Flush pushes the file
    // to the disk, and only then is it closed. All three stay inside the try, so an error such as
    // a full disk is caught as a failed save.
    saveArchive.Close();
    file.Flush();
    file.Close();
  } catch (CException* e) {
    file.Abort();
    ::unlink(path);
    // An exception from the file carries the temporary name, so it is replaced before the message
    // is built.
    if (auto* pFileError = dynamic_cast<CFileException*>(e)) pFileError->m_strFileName = strReported;
    document.ReportSaveLoadException(strReported, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

void CDocument::OnCloseDocument() {
  // Destroying the frames removes the views; the document must live on
  // until they are all gone.
  const BOOL bAutoDelete = m_bAutoDelete;
  // Otherwise the last view to go would call OnCloseDocument again through OnChangedViewList, and
  // the document would be deleted in the middle of this loop.
  m_bAutoDelete = FALSE;
  // Takes the head afresh each turn, since destroying one frame can remove several views.
  while (!m_viewList.IsEmpty()) {
    CView* pView = static_cast<CView*>(m_viewList.GetHead());
    CFrameWnd* pFrame = pView->GetParentFrame();
    PreCloseFrame(pFrame);
    if (pFrame != nullptr) {
      pFrame->DestroyWindow();
    } else {
      pView->DestroyWindow();
    }
    // A view that outlives its window still leaves the list.
    if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView) RemoveView(pView);
  }
  m_bAutoDelete = bAutoDelete;
  DeleteContents();
  // This must stay the last statement; no member may be used after it.
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString name = m_strPathName;
  if (name.IsEmpty()) {
    name = m_strTitle;
    if (name.IsEmpty()) name = korvane::afx::LibraryString(AFX_IDS_UNTITLED);
  } else {
    name = name.Mid(name.ReverseFind('/') + 1);
  }
  switch (korvane::afx::LibraryPrompt(AFX_IDP_ASK_TO_SAVE, name, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      // A save that fails or is cancelled answers FALSE, so the caller does not go on to close or
      // replace the document.
      return DoFileSave();
    case IDNO:
    default:
      return TRUE;
  }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg) {
  // Another frame still shows the document: closing this one loses nothing.
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
    if (pFrame != nullptr && pFrame != pFrameArg) return TRUE;
  }
  return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd* /*pFrame*/) {}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
  CString newName = lpszPathName;
  if (newName.IsEmpty()) {
    // The dialog starts from the document's own path. Without one, a title "Scene1" and extensions
    // ".kpx;.kpy" suggest "Scene1.kpx"; a title that already has a dot gets nothing added.
    newName = m_strPathName;
    if (bReplace && newName.IsEmpty()) {
      newName = m_strTitle;
      CString ext;
      if (m_pDocTemplate != nullptr && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt)) {
        const int semicolon = ext.Find(';');
        if (semicolon >= 0) ext = ext.Left(semicolon);
        if (newName.Find('.') < 0) newName += ext;
      }
    }
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr ||
        !pApp->DoPromptFileName(newName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, m_pDocTemplate))
      return FALSE;
  }
  if (!OnSaveDocument(newName)) return FALSE;
  // The path changes only after the save succeeded. A saved copy (bReplace FALSE) leaves the
  // document with its own path and title.
  if (bReplace) SetPathName(newName);
  return TRUE;
}

BOOL CDocument::DoFileSave() {
  if (m_strPathName.IsEmpty()) return DoSave(nullptr);
  CFileStatus status;
  // A read-only file leads to the name dialog. When the status cannot be read, for instance
  // because the file was deleted, the save goes to the old path and creates it again.
  if (CFile::GetStatus(m_strPathName, status) && (status.m_attribute & CFile::readOnly) != 0)
    return DoSave(nullptr);
  return DoSave(m_strPathName);
}

void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL /*bSaving*/,
                                        UINT nIDPDefault) {
  CString prompt;
  // A CUserException is not asked for its text, so the default prompt is shown for it, as for an
  // exception without a message.
  if (e != nullptr && !e->IsKindOf(RUNTIME_CLASS(CUserException))) {
    char message[512] = {};
    if (e->GetErrorMessage(message, sizeof message)) prompt = message;
  }
  if (prompt.IsEmpty()) {
    korvane::afx::LibraryPrompt(nIDPDefault, lpszPathName, MB_ICONEXCLAMATION);
  } else {
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
  }
}

void CDocument::OnChangedViewList() {
  if (m_bAutoDelete && m_viewList.IsEmpty()) {
    OnCloseDocument();
    // OnCloseDocument has deleted this document, so UpdateFrameCounts must not run.
    return;
  }
  UpdateFrameCounts();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

// The null path makes DoSave ask for a name even when the document has one.
void CDocument::OnFileSaveAs() { DoSave(nullptr); }
