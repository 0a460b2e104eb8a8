/*
 * Opening a document runs in a fixed order: CreateNewDocument makes and registers it,
 * CreateNewFrame builds a window with a view around it, OnNewDocument or OnOpenDocument fills it,
 * and InitialUpdateFrame comes last. The two concrete templates differ in how they hold documents,
 * one pointer or a list, and the base class walks either through GetFirstDocPosition and
 * GetNextDoc. AddDocument and RemoveDocument keep that record and the document's pointer back to
 * its template in step; the document's destructor calls RemoveDocument. LoadTemplate has to run
 * before titles or extensions are wanted, because GetDocString reads only the text already loaded.
 */
#include "platform/afx/docview/doc_template.h"

#include "platform/afx/docview/document.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/frames/frame_menus.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/utf8_case.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/crt_format.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

namespace {

// Whether the path ends with one of the extensions (".kpx;.kpy"), letter case
// aside.
bool HasExtension(const CString& path, const CString& extensions) {
  CString rest = extensions;
  // For ".kpx;.kpy" the first turn takes ".kpx" and leaves ".kpy"; the second finds no semicolon,
  // takes the remainder and empties rest, which ends the loop.
  while (!rest.IsEmpty()) {
    const int semicolon = rest.Find(';');
    CString ext = semicolon >= 0 ? rest.Left(semicolon) : rest;
    rest = semicolon >= 0 ? rest.Mid(semicolon + 1) : CString();
    ext.Trim();
    // Dialog-style patterns are accepted too: "*.kpx" becomes ".kpx". "*" becomes empty and "*.*"
    // becomes ".*", and both are skipped below, so a catch-all never counts as a match by
    // extension.
    if (ext.Left(1) == "*") ext = ext.Mid(1);
    if (ext.IsEmpty() || ext == ".*") continue;
    if (path.GetLength() >= ext.GetLength() &&
        path.Right(ext.GetLength()).CompareNoCase(ext) == 0)
      return true;
  }
  return false;
}

}  // namespace

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass),
      m_nIDResource(nIDResource) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
  // Text that is already loaded is kept, so calling this again costs nothing.
  if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
}

// With "Ed\nScene\n\nFiles", docName skips one newline, starts at 3, ends before the newline at 8
// and gives "Scene". fileNewName starts and ends at 9, so it is empty and answers FALSE.
BOOL CDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const {
  rString.Empty();
  int start = 0;
  for (int field = 0; field < static_cast<int>(index); ++field) {
    const int newline = m_strDocStrings.Find('\n', start);
    // The string has fewer fields than asked for; rString was emptied above, so no old text
    // remains in it.
    if (newline < 0) return FALSE;
    start = newline + 1;
  }
  const int end = m_strDocStrings.Find('\n', start);
  rString = end >= 0 ? m_strDocStrings.Mid(start, end - start) : m_strDocStrings.Mid(start);
  return !rString.IsEmpty();
}

// CDocument befriends only CDocTemplate, and friendship is not inherited, so derived templates
// must call this to set the pointer.
void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

// This also runs from ~CDocument, when the derived part of the document is already gone, so
// nothing but CDocument's own members may be used here.
void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument() {
  if (m_pDocClass == nullptr) return nullptr;
  CObject* pObject = m_pDocClass->CreateObject();
  // The runtime class could name any CObject, so the kind is checked before the cast. An object of
  // the wrong kind is deleted below; deleting null does nothing.
  CDocument* pDocument = pObject != nullptr && pObject->IsKindOf(RUNTIME_CLASS(CDocument))
                             ? static_cast<CDocument*>(pObject)
                             : nullptr;
  if (pDocument == nullptr) {
    delete pObject;
    return nullptr;
  }
  // The call is virtual: the concrete template records the document here, before it has a frame or
  // a path.
  AddDocument(pDocument);
  return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  // The context tells LoadFrame which view class to create and which document to attach it to. It
  // lives on this stack frame, so its address must not be kept after LoadFrame returns.
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  if (m_pFrameClass == nullptr) return nullptr;
  CObject* pObject = m_pFrameClass->CreateObject();
  if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
    delete pObject;
    return nullptr;
  }
  CFrameWnd* pFrame = static_cast<CFrameWnd*>(pObject);
  // A frame that fails to load deletes itself (PostNcDestroy).
  if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
    return nullptr;
  return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName,
                                                    CDocument*& rpDocMatch) {
  // Cleared first, so the caller gets a document only together with yesAlreadyOpen.
  rpDocMatch = nullptr;
  for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) {
    CDocument* pDoc = GetNextDoc(pos);
    // New documents have an empty path and are passed over. An open document wins over the
    // extension test below.
    if (!pDoc->GetPathName().IsEmpty() && pDoc->GetPathName() == lpszPathName) {
      rpDocMatch = pDoc;
      return yesAlreadyOpen;
    }
  }
  CString extensions;
  if (GetDocString(extensions, filterExt) && HasExtension(lpszPathName, extensions))
    return yesAttemptNative;
  return yesAttemptForeign;
}

BOOL CDocTemplate::SaveAllModified() {
  // Stops at the first document whose changes are neither saved nor dropped, by Cancel or by a
  // failed save. Documents saved before it stay saved.
  for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) {
    if (!GetNextDoc(pos)->SaveModified()) return FALSE;
  }
  return TRUE;
}

// Each turn starts again from the first document, because a closed one deletes itself and its
// destructor takes it out of the template.
void CDocTemplate::CloseAllDocuments(BOOL /*bEndSession*/) {
  while (POSITION pos = GetFirstDocPosition()) GetNextDoc(pos)->OnCloseDocument();
}

// ----------------------------------------------------------------- single

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                                       CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
  // Done here and not in the base destructor: the closing document calls RemoveDocument, which
  // must still reach this class's override.
  if (m_pOnlyDoc != nullptr) m_pOnlyDoc->OnCloseDocument();
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
  ASSERT(m_pOnlyDoc == nullptr);
  CDocTemplate::AddDocument(pDoc);
  m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
  // With no list behind it, the position is just the non-null token 1. GetNextDoc recognises it
  // and sets it to null, so the base class loops run once.
  return m_pOnlyDoc != nullptr ? reinterpret_cast<POSITION>(1) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
  CDocument* pDoc = rPos == reinterpret_cast<POSITION>(1) ? m_pOnlyDoc : nullptr;
  rPos = nullptr;
  return pDoc;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDocument = m_pOnlyDoc;
  CFrameWnd* pFrame = nullptr;
  bool bCreated = false;
  if (pDocument != nullptr) {
    // The document that is open goes; its frame stays.
    if (!pDocument->SaveModified()) return nullptr;
    if (POSITION pos = pDocument->GetFirstViewPosition())
      pFrame = pDocument->GetNextView(pos)->GetParentFrame();
  } else {
    pDocument = CreateNewDocument();
    if (pDocument == nullptr) {
      korvane::afx::LibraryPrompt(AFX_IDP_FAILED_TO_CREATE_DOC, nullptr, MB_OK);
      return nullptr;
    }
    bCreated = true;
  }
  if (pFrame == nullptr) {
    const BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;  // no views yet: the frame failing must not close it
    pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (pFrame == nullptr) {
      korvane::afx::LibraryPrompt(AFX_IDP_FAILED_TO_CREATE_DOC, nullptr, MB_OK);
      // Auto-delete was off while the frame was built, so the document did not close itself and is
      // still ours to delete. Its destructor clears m_pOnlyDoc. A document that was open before is
      // kept.
      if (bCreated) delete pDocument;
      return nullptr;
    }
  }
  if (lpszPathName == nullptr) {
    SetDefaultTitle(pDocument);
    if (!bMakeVisible) pDocument->m_bEmbedded = TRUE;
    if (!pDocument->OnNewDocument()) {
      // Destroying the frame takes its view away, and the document, auto-deleting again, closes
      // itself with it. Deleting it here as well would free it twice.
      if (bCreated) pFrame->DestroyWindow();
      return nullptr;
    }
  } else {
    if (!pDocument->OnOpenDocument(lpszPathName)) {
      if (bCreated) {
        pFrame->DestroyWindow();
      } else {
        // The frame's document was emptied: it stays, as a new document.
        SetDefaultTitle(pDocument);
        // This also clears the old path and the modified flag that loading had set, so a later
        // Save asks for a name and does not write over the earlier file.
        pDocument->OnNewDocument();
      }
      return nullptr;
    }
    // Set only after a successful read, so a file that fails to open does not enter the
    // recent-file list.
    pDocument->SetPathName(lpszPathName);
  }
  CWinApp* pApp = AfxGetApp();
  // The first frame becomes the main window, before the views get their first update. A main
  // window set earlier is not replaced.
  if (bCreated && pApp != nullptr && pApp->m_pMainWnd == nullptr) pApp->m_pMainWnd = pFrame;
  InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
  return pDocument;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDoc) {
  CString title;
  if (!GetDocString(title, docName) || title.IsEmpty())
    title = korvane::afx::LibraryString(AFX_IDS_UNTITLED);
  pDoc->SetTitle(title);
}

// ------------------------------------------------------------------ multi

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                                     CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CMultiDocTemplate::~CMultiDocTemplate() {
  while (!m_docList.IsEmpty()) static_cast<CDocument*>(m_docList.GetHead())->OnCloseDocument();
  // The shared menu goes last, after the documents have closed and taken their frames with them.
  korvane::afx::DestroySharedMenu(m_hMenuShared);
}

void CMultiDocTemplate::LoadTemplate() {
  CDocTemplate::LoadTemplate();
  korvane::afx::LoadMenuAndAccelerators(m_nIDResource, m_hMenuShared, m_hAccelTable);
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  // Find gives null for a document that is not in the list, which makes a repeated removal
  // harmless.
  if (POSITION pos = m_docList.Find(pDoc)) m_docList.RemoveAt(pos);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return m_docList.GetHeadPosition(); }

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const {
  // GetNext moves rPos on before the document is returned, so the caller may remove that document
  // from the list.
  return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDocument = CreateNewDocument();
  if (pDocument == nullptr) {
    korvane::afx::LibraryPrompt(AFX_IDP_FAILED_TO_CREATE_DOC, nullptr, MB_OK);
    return nullptr;
  }
  const BOOL bAutoDelete = pDocument->m_bAutoDelete;
  // A frame that fails halfway may already have attached and lost a view. With auto-delete on,
  // that would delete the document through OnChangedViewList, and the code below would use freed
  // memory.
  pDocument->m_bAutoDelete = FALSE;
  CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
  pDocument->m_bAutoDelete = bAutoDelete;
  if (pFrame == nullptr) {
    korvane::afx::LibraryPrompt(AFX_IDP_FAILED_TO_CREATE_DOC, nullptr, MB_OK);
    delete pDocument;
    return nullptr;
  }
  if (lpszPathName == nullptr) {
    SetDefaultTitle(pDocument);
    if (!bMakeVisible) pDocument->m_bEmbedded = TRUE;
    if (!pDocument->OnNewDocument()) {
      pFrame->DestroyWindow();
      return nullptr;
    }
    // Counted only after success, so a new document that fails does not use up a number.
    ++m_nUntitledCount;
  } else {
    if (!pDocument->OnOpenDocument(lpszPathName)) {
      pFrame->DestroyWindow();
      return nullptr;
    }
    pDocument->SetPathName(lpszPathName);
  }
  InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
  return pDocument;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDoc) {
  CString title;
  if (GetDocString(title, docName) && !title.IsEmpty()) {
    // With a count of 2 and the name "Scene" the title is "Scene3". Closing documents does not
    // lower the count, so numbers are not handed out again.
    title += korvane::CrtFormat("%u", m_nUntitledCount + 1).c_str();
  } else {
    title = korvane::afx::LibraryString(AFX_IDS_UNTITLED);
  }
  pDoc->SetTitle(title);
}
