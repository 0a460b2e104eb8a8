/*
 * Opens worlds into the one document and frame of a control. CreateControlFrame first makes the
 * frame with an empty document; later names go through OpenDocumentFile, which resolves local ones
 * for OpenSingleDocument and passes web addresses to DownloadWorld. That one holds the reply in
 * memory, writes it to a temporary file and has the existing document read it, so it needs the
 * frame and document made before. The last path and the last download failure are kept between
 * calls, and the old document is dealt with under its old path before that path is replaced.
 */
#include "viewer/korviewer4/activex_doc_template.h"

#include <unistd.h>

#include "datapak/temp_file.h"
#include "platform/afx/docview/document.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/docview/view.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/inet/afx/afxinet.h"
#include "platform/kernel/files.h"
#include "resources/sharedres/viewer.h"
#include "resources/sharedres/winext_services.h"
#include "viewer/korviewer4/activex_doc_control.h"
#include "viewer/korviewer4/kor_scene_doc.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "winext/app/internet_session.h"
#include "winext/app/wait_cursor.h"
#include "winext/app/world_login_dialog.h"

IMPLEMENT_DYNAMIC(KcActiveXDocTemplate, CSingleDocTemplate)

namespace {

// The module's main window (the control's own main window, not the
// program's).
CWnd*& ModuleMainWindow() { return KcKorViewerApp::GetViewerApp()->m_pMainWnd; }

bool IsDirectoryOrMissing(const CString& path) {
  const DWORD attributes = ::GetFileAttributesA(path);
  return attributes == INVALID_FILE_ATTRIBUTES || attributes == FILE_ATTRIBUTE_DIRECTORY;
}

// Takes the pointers by reference and nulls them, so it can run before each login round and once
// more after the try block, whatever is open by then. The request closes before the connection it
// runs on.
void CloseExchange(CHttpFile*& pFile, CHttpConnection*& pConnection) {
  if (pFile != nullptr) {
    pFile->Close();
    delete pFile;
    pFile = nullptr;
  }
  if (pConnection != nullptr) {
    pConnection->Close();
    delete pConnection;
    pConnection = nullptr;
  }
}

// Why a download failed: the reply's status with the text of its page (a
// line of it at most), else the transfer's own error.
CString DownloadFailure(DWORD status, const CString& body, const CString& error) {
  // Status 0 means no reply status was read, so only the transfer's error can explain the failure.
  if (status == 0) return error;
  CString answer;
  answer.Format("%lu", static_cast<unsigned long>(status));
  if (body.Find('\0') < 0) {
    CString text = KcInternetSession::StripTags(KcInternetSession::ExtractHtmlBody(body));
    text.Replace("\r", " ");
    text.Replace("\n", " ");
    text.Trim();
    constexpr int kLongest = 200;
    if (text.GetLength() > kLongest) text = text.Left(kLongest) + "...";
    if (!text.IsEmpty()) answer += ": " + text;
  }
  CString reason = LoadViewerString(IDS_SERVER_ANSWERED);
  reason.Replace("%1", answer);
  return reason;
}

}  // namespace

KcActiveXDocTemplate::KcActiveXDocTemplate(CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                           CRuntimeClass* pViewClass)
    : CSingleDocTemplate(0, pDocClass, pFrameClass, pViewClass) {}

KcActiveXDocTemplate::~KcActiveXDocTemplate() = default;

CFrameWnd* KcActiveXDocTemplate::CreateControlFrame(KcActiveXDocControl* pControl) {
  // CreateNewFrame gives up without m_pControl, so it is set first. Clearing m_pFrame makes
  // OpenSingleDocument build a frame in this control's window even when an earlier one was
  // remembered; a document that exists is used again.
  m_pControl = pControl;
  m_pFrame = nullptr;
  if (OpenSingleDocument(nullptr, TRUE) == nullptr || m_pFrame == nullptr) return nullptr;
  m_pFrame->ShowWindow(SW_SHOWNORMAL);
  return m_pFrame;
}

CFrameWnd* KcActiveXDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  if (m_pControl == nullptr || m_pFrameClass == nullptr) return nullptr;
  // The frame hands this context on while it is being created, which is how a view of m_pViewClass
  // is made and attached to pDoc.
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* pObject = m_pFrameClass->CreateObject();
  auto* pFrame = dynamic_cast<CFrameWnd*>(pObject);
  if (pFrame == nullptr) {
    delete pObject;
    return nullptr;
  }
  CRect client;
  m_pControl->GetClientRect(&client);
  // A frame that fails deletes itself (PostNcDestroy).
  if (!pFrame->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, m_pControl, nullptr, 0,
                      &context))
    return nullptr;
  // Remembered only after Create succeeded, so a frame that deleted itself while failing is not
  // kept.
  m_pFrame = pFrame;
  return pFrame;
}

void KcActiveXDocTemplate::SetDefaultTitle(CDocument* pDoc) {
  pDoc->SetTitle(korvane::afx::LibraryString(AFX_IDS_UNTITLED));
}

// A document with a remembered path goes through OnSaveDocument with that path, and the result is
// ignored; only one without a path has its flag cleared here directly. Call this while
// m_strLastPath still belongs to the current document.
void KcActiveXDocTemplate::ClearDocumentModified() {
  if (m_pOnlyDoc == nullptr) return;
  if (!m_strLastPath.IsEmpty())
    m_pOnlyDoc->OnSaveDocument(m_strLastPath);
  else
    m_pOnlyDoc->SetModifiedFlag(FALSE);
}

CDocument* KcActiveXDocTemplate::OpenSingleDocument(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDocument = m_pOnlyDoc;
  CFrameWnd* pFrame = m_pFrame;
  bool bCreated = false;
  if (pDocument == nullptr) {
    pDocument = CreateNewDocument();
    if (pDocument == nullptr) {
      KcKorViewerApp::GetViewerApp()->DoMessageBox(korvane::afx::LibraryString(AFX_IDP_FAILED_TO_CREATE_DOC),
                                                   MB_OK, 0);
      return nullptr;
    }
    bCreated = true;
  }
  // Document and frame are checked apart, since CreateControlFrame can ask for a new frame around
  // a document that already exists.
  if (pFrame == nullptr) {
    const BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;  // no views yet: a failing frame must not close it
    pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (pFrame == nullptr) {
      KcKorViewerApp::GetViewerApp()->DoMessageBox(korvane::afx::LibraryString(AFX_IDP_FAILED_TO_CREATE_DOC),
                                                   MB_OK, 0);
      if (bCreated) delete pDocument;
      return nullptr;
    }
  }
  if (lpszPathName == nullptr) {
    SetDefaultTitle(pDocument);
    if (!pDocument->OnNewDocument()) return nullptr;
  } else if (!pDocument->OnOpenDocument(lpszPathName)) {
    // The frame's document was emptied: it stays, as a new document.
    SetDefaultTitle(pDocument);
    pDocument->OnNewDocument();
    return nullptr;
  } else {
    pDocument->SetPathName(lpszPathName);
  }
  if (ModuleMainWindow() == nullptr) ModuleMainWindow() = pFrame;
  InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
  return pDocument;
}

CDocument* KcActiveXDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  m_strDownloadFailure.Empty();
  if (auto* pDocument = dynamic_cast<KcKorSceneDoc*>(m_pOnlyDoc)) {
    pDocument->SetLocalServerMode(false);
    pDocument->SetWorldUrl(CString(), false);
  }
  const CString strName = lpszPathName != nullptr ? lpszPathName : "";
  if (KcInternetSession::IsHttpUrl(strName)) {
    KcKorSceneDoc* pDocument = DownloadWorld(strName);
    // A failed or cancelled download leaves the frame with an emptied document, not with the
    // previous world.
    if (pDocument == nullptr && m_pOnlyDoc != nullptr) m_pOnlyDoc->DeleteContents();
    return pDocument;
  }
  KcWaitCursor wait;
  ClearDocumentModified();
  CString path = strName;
  const int scheme = path.Find("file://");
  if (scheme >= 0) path = path.Mid(scheme + 7);
  char full[4096];
  // GetFullPathNameA returns 0 on failure and the size it needs when the buffer is too small; in
  // both cases the path stays as given.
  const DWORD length = path.IsEmpty() ? 0 : ::GetFullPathNameA(path, sizeof full, full, nullptr);
  if (length > 0 && length < sizeof full) path = CString(full, static_cast<int>(length));
  // Set before the opening is tried, so it holds this path even if that fails. The warning below
  // does not stop the opening either.
  m_strLastPath = path;
  if (bMakeVisible && !path.IsEmpty() && IsDirectoryOrMissing(path))
    ControlMessageBox(nullptr, FormatViewerString(IDS_WORLD_NOT_FOUND, path), MB_ICONWARNING);
  return OpenSingleDocument(path.IsEmpty() ? nullptr : path.GetString(), bMakeVisible);
}

KcKorSceneDoc* KcActiveXDocTemplate::DownloadWorld(const CString& strName) {
  KcInternetSession* pSession = KcKorViewerApp::GetViewerApp()->GetInternetSession();
  if (pSession == nullptr) return nullptr;
  CString address;
  if (!KcInternetSession::CanonicalizeUrl(strName, address)) return nullptr;
  const bool bSecure = address.Left(6).CompareNoCase("https:") == 0;
  const DWORD dwFlags = KcInternetSession::REQUEST_FLAGS | (bSecure ? INTERNET_FLAG_SECURE : 0);
  CString object, error, body;
  // Declared outside the try block so that the CloseExchange after it also releases what was open
  // when an exception came.
  CHttpConnection* pConnection = nullptr;
  CHttpFile* pFile = nullptr;
  bool bSuccess = false;
  bool bLoginCancelled = false;
  DWORD status = 0;
  m_strDownloadFailure.Empty();
  try {
    pConnection = pSession->GetBinaryConnection(address, object, &error);
    if (pConnection == nullptr) {
      if (!error.IsEmpty()) ControlMessageBox(nullptr, error, MB_ICONWARNING);
      return nullptr;
    }
    KcWaitCursor wait;
    pFile = pConnection->OpenRequest(HTTP_VERB_GET, object, nullptr, 1, nullptr, nullptr, dwFlags);
    pSession->SendRequest(pFile, true, m_pControl);
    KcInternetSession::GetResponse(pFile, status, &body, &error);
    bSuccess = status >= 200 && status < 300;
    // Each round drops the refused exchange, asks for a name and password and sends the GET again
    // on a new connection. Answers of 401, 401 and 200 use both rounds and succeed; a third 401
    // ends the loop and is reported as the failure.
    for (int round = 0; status == 401 && round < 2; ++round) {
      CloseExchange(pFile, pConnection);
      CString server;
      INTERNET_PORT port = 0;
      bool secure = false;
      if (!KcInternetSession::ParseHttpURL(address, server, object, port, secure, nullptr)) break;
      KcWorldLoginDlg* pDialog = new KcWorldLoginDlg(m_pControl);
      pDialog->m_strResourceName = server;
      KcModalControlDialog modal(m_pControl, pDialog, true);
      if (modal.DoModal() != IDOK) {
        bLoginCancelled = true;
        break;
      }
      pConnection = pSession->GetHttpConnection(server, secure ? INTERNET_FLAG_SECURE : 0, port, pDialog->m_strUserName,
                                                pDialog->m_strPassword);
      pFile = pConnection->OpenRequest(HTTP_VERB_GET, object, nullptr, 1, nullptr, nullptr, dwFlags);
      pSession->SendRequest(pFile, true, m_pControl);
      // Cleared so that, if GetResponse fails without a status, DownloadFailure gives the
      // transfer's error and not the earlier 401 page.
      body.Empty();
      status = 0;
      if (!KcInternetSession::GetResponse(pFile, status, &body, &error)) break;
      bSuccess = status >= 200 && status < 300;
      if (status == 401) ControlMessageBox(nullptr, LoadViewerString(IDS_LOGIN_FAILED), MB_ICONWARNING);
    }
  } catch (CException* e) {
    char text[512] = {};
    e->GetErrorMessage(text, sizeof text);
    error = text;
    e->Delete();
    bSuccess = false;
  }
  CloseExchange(pFile, pConnection);
  if (!bSuccess) {
    // The control's report of the failed opening says why.
    if (!bLoginCancelled) m_strDownloadFailure = DownloadFailure(status, body, error);
    return nullptr;
  }

  // OnOpenDocument reads from a path, so the body goes to disk first. The current document is not
  // saved or replaced here until all of it is written.
  CString temporary;
  const int fd = KcTempFile::GetInstance()->CreateTempFile("~kkor", temporary);
  if (fd < 0) {
    m_strDownloadFailure = "no temporary file could be made for it in " + KcTempFile::GetInstance()->GetTempFilePath();
    return nullptr;
  }
  const char* data = body.GetString();
  size_t left = static_cast<size_t>(body.GetLength());
  bool bWritten = true;
  // A write may take fewer bytes than asked: of 100000 it may take 65536, and the next pass sends
  // the other 34464.
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written <= 0) {
      bWritten = false;
      break;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  ::close(fd);
  if (!bWritten) {
    ControlMessageBox(nullptr, FormatViewerString(IDS_WORLD_FAILED_TO_LOAD, address), MB_ICONWARNING);
    ::DeleteFileA(temporary);
    return nullptr;
  }

  ClearDocumentModified();
  m_strLastPath = strName;
  auto* pDocument = dynamic_cast<KcKorSceneDoc*>(m_pOnlyDoc);
  CFrameWnd* pFrame = m_pFrame;
  // Unlike OpenSingleDocument, this makes neither a document nor a frame; CreateControlFrame must
  // have made both.
  if (pDocument == nullptr || pFrame == nullptr) {
    ::DeleteFileA(temporary);
    return nullptr;
  }
  KcWaitCursor wait;
  // The document has its address before OnOpenDocument runs, and gets it again with true once the
  // opening succeeded. SetPathName is not called here, as it is for a local file, because the
  // temporary file is deleted below.
  pDocument->SetWorldUrl(address, false);
  if (!pDocument->OnOpenDocument(temporary)) {
    SetDefaultTitle(pDocument);
    pDocument->OnNewDocument();
    ::DeleteFileA(temporary);
    return nullptr;
  }
  pDocument->SetWorldUrl(address, true);
  if (ModuleMainWindow() == nullptr) ModuleMainWindow() = pFrame;
  InitialUpdateFrame(pFrame, pDocument, TRUE);
  ::DeleteFileA(temporary);
  return pDocument;
}
