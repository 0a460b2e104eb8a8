#include "viewer/korviewer4/kor_scene_doc.h"

#include <cstring>

#include "axl/world/scene.h"
#include "datapak/blob.h"
#include "datapak/compound_file.h"
#include "datapak/global_info.h"
#include "gpk/objects/stock_image.h"
#include "gpk/props/file_format_exception.h"
#include "helpers/password_scrambler.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/mem_file.h"
#include "platform/inet/afx/afxinet.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/crt_format.h"
#include "platform/kernel/files.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/viewer.h"
#include "resources/sharedres/winext_services.h"
#include "viewer/korviewer4/activex_doc_control.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "viewer/korviewer4/library_gate.h"
#include "viewer/korviewer4/web_request_thread.h"
#include "viewer/korviewer4/nav_view.h"
#include "winext/app/internet_session.h"
#include "winext/app/registry_settings.h"
#include "winext/app/world_login_dialog.h"

IMPLEMENT_DYNCREATE(KcKorSceneDoc, CDocument)

namespace {

constexpr char kClientAddress[] = "127.0.0.1";
constexpr char kSessionHeader[] = "Korvane-SessionId";

template <typename T>
void ReleaseInterface(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

std::u16string Wide(const CString& text) {
  return korvane::Utf8ToUtf16(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
}

CString& LastLoginError() {
  static CString text;
  return text;
}

// The text of a memory file over an entry's bytes, read by an archive.
template <typename Reader>
void ReadEntry(const CString& bytes, Reader read) {
  CMemFile memory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.GetString())), static_cast<UINT>(bytes.GetLength()));
  CArchive archive(&memory, CArchive::load, 4096);
  try {
    read(archive);
  } catch (KcFileFormatException*) {
    throw;
  } catch (CUserException* e) {
    // A reader's silent refusal of its bytes: the entry is damaged.
    e->Delete();
    KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  }
  archive.Close();
  memory.Close();
}

// The entry name's extension from its last ".", in lower case; empty for
// none.
CString ExtensionOf(const CString& name) {
  const int dot = name.ReverseFind('.');
  if (dot < 0) return CString();
  CString extension = name.Mid(dot);
  extension.MakeLower();
  return extension;
}

bool ValidateLogin(const CString& strUserName, const CString& strPassword, void* pData) {
  return static_cast<KcKorSceneDoc*>(pData)->Login(strUserName, strPassword);
}

}  // namespace

KcKorSceneDoc::KcKorSceneDoc() = default;

KcKorSceneDoc::~KcKorSceneDoc() {
  DeleteContents();
  ReleaseInterface(m_pSessionManager);
  ReleaseInterface(m_pWorldServer);
}

CString& KcKorSceneDoc::GetLastLoginError() { return LastLoginError(); }

BOOL KcKorSceneDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

BOOL KcKorSceneDoc::OnSaveDocument(LPCTSTR) {
  SetModifiedFlag(FALSE);
  return TRUE;
}

void KcKorSceneDoc::SetPathName(LPCTSTR lpszPathName, BOOL) { CDocument::SetPathName(lpszPathName, FALSE); }

void KcKorSceneDoc::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL, UINT nIDPDefault) {
  if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CUserException))) return;
  char text[512] = {};
  CString message;
  if (e != nullptr && e->GetErrorMessage(text, sizeof text) && text[0] != 0) {
    message = text;
  } else {
    message = korvane::afx::LibraryString(nIDPDefault);
    message.Replace("%1", lpszPathName);
  }
  ControlMessageBox(nullptr, message, MB_ICONEXCLAMATION);
}

BOOL KcKorSceneDoc::OnOpenDocument(LPCTSTR lpszPathName) {
  if (!CDocument::OnOpenDocument(lpszPathName)) return FALSE;
  if (!m_bLocalServerMode && m_strWorldUrl.IsEmpty()) {
    ControlMessageBox(nullptr, FormatViewerString(IDS_WORLD_NEEDS_WEB_SERVER, lpszPathName), MB_ICONWARNING);
    return FALSE;
  }
  SetPathName(lpszPathName);
  if (!PrompConnInfo()) {
    OpenAnonymousSession();
    return TRUE;
  }
  return ShowLoginDialog() ? TRUE : FALSE;
}

bool KcKorSceneDoc::ShowLoginDialog() {
  KcActiveXDocControl* pControl = GetOwnerControl();
  CWnd* pParent = pControl != nullptr && pControl->IsWindowVisible() ? pControl : nullptr;
  try {
    auto* pDialog = new KcWorldLoginDlg(pParent);
    pDialog->m_strResourceName = GetName();
    pDialog->SetValidateLogin(&ValidateLogin, this, &KcKorSceneDoc::GetLastLoginError);
    KcModalControlDialog modal(pControl, pDialog, true);
    return modal.DoModal() == IDOK;
  } catch (CException* e) {
    e->Delete();
  }
  ControlMessageBoxId(nullptr, IDS_LOGIN_DIALOG_EXCEPTION, MB_ICONWARNING);
  return false;
}

// ------------------------------------------------------------------ reading

void KcKorSceneDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) return;
  CFile* pFile = ar.GetFile();
  const CString path = pFile != nullptr ? pFile->GetFilePath() : CString();
  KcCompoundFile probe(path);
  if (!probe.IsCompoundFile()) {
    // An older whole-world archive: served in this process, no data server.
    // A file that is neither says so, as a damaged world file does.
    try {
      KcWorldApp::Serialize(ar);
    } catch (KcFileFormatException* e) {
      const int cause = e->GetCause();
      e->Delete();
      ReportFormatFailure(cause);
    } catch (CUserException* e) {
      e->Delete();
      ReportFormatFailure(KcFileFormatException::unknownFormat);
    }
    m_bLocalServerMode = true;
  } else {
    ReadCompoundFile(path);
  }
  KcGlobalInfo::SetClientServerMode(m_bLocalServerMode);
}

void KcKorSceneDoc::ReadCompoundFile(const CString& strPath) {
  KcCompoundFile file(strPath);
  if (!file.ReadFile()) {
    ControlMessageBoxId(nullptr, IDS_ERR_UNKNOWN_FILE_FORMAT, MB_ICONWARNING);
    AfxThrowUserException();
  }
  m_bLocalServerMode = false;
  bool bGlobalsRead = false;
  try {
    const TPtrList<KcCompoundFile::KsStream>& streams = file.GetStreamList();
    for (POSITION pos = streams.GetHeadPosition(); pos != nullptr;) {
      const KcCompoundFile::KsStream* pStream = streams.GetNext(pos);
      const CString extension = ExtensionOf(pStream->m_name);
      const CString baseName = pStream->m_name.Left(pStream->m_name.GetLength() - extension.GetLength());
      if (extension == ".kwa") {
        if (pStream->m_name.Find("JOV_KOR1") < 0 && !CreateWorldServer()) AfxThrowUserException();
        m_bLocalServerMode = true;
      } else if (extension == ".gbl") {
        if (pStream->m_name.Left(8) == "JOV_KOR1") m_bLocalServerMode = true;
        ReadGlobalsEntry(pStream->m_data);
        bGlobalsRead = true;
      } else if (extension == ".scn") {
        ReadSceneEntry(pStream->m_data);
      } else if (extension == ".img") {
        ReadStockImageEntry(baseName, pStream->m_data);
      } else if (extension == ".xfl") {
        InstallLibraryEntry(baseName, pStream->m_data);
      }
    }
  } catch (KcFileFormatException* e) {
    const int cause = e->GetCause();
    e->Delete();
    ReportFormatFailure(cause);
  }
  if (!bGlobalsRead) {
    ControlMessageBoxId(nullptr, IDS_ERR_UNKNOWN_FILE_FORMAT, MB_ICONWARNING);
    AfxThrowUserException();
  }
}

void KcKorSceneDoc::ReportFormatFailure(int cause) {
  ControlMessageBoxId(nullptr,
                      cause == KcFileFormatException::oldVersion ? IDS_ERR_OLD_FILE_VERSION : IDS_ERR_UNKNOWN_FILE_FORMAT,
                      MB_ICONWARNING);
  AfxThrowUserException();
}

void KcKorSceneDoc::ReadGlobalsEntry(const CString& bytes) {
  auto* pGlobals = new KcGlobalRes;
  try {
    ReadEntry(bytes, [pGlobals](CArchive& ar) { pGlobals->Serialize(ar); });
  } catch (...) {
    delete pGlobals;
    throw;
  }
  SetGlobalRes(pGlobals);
}

void KcKorSceneDoc::ReadSceneEntry(const CString& bytes) {
  KcSceneRes resource;
  ReadEntry(bytes, [&resource](CArchive& ar) { resource.Serialize(ar); });
  KcScene* pScene = resource.GetScene();
  if (pScene == nullptr) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  AddScene(pScene);
  pScene->Release();
}

void KcKorSceneDoc::ReadStockImageEntry(const CString& strName, const CString& bytes) {
  CString fileName;
  bool read = false;
  KcStockDataRes resource;
  if (KcBlob::BinaryStrToFile(bytes, fileName)) {
    read = resource.ReadFile(fileName, KcStockData::image);
    ::DeleteFileA(fileName);
  }
  KcStockData* pData = read ? resource.GetStockData() : nullptr;
  auto* pImage = dynamic_cast<KcStockImage*>(pData);
  if (pImage == nullptr) {
    if (pData != nullptr) pData->Release();
    ControlMessageBox(nullptr, FormatViewerString(IDS_BAD_STOCK_IMAGE, strName), MB_ICONWARNING);
    AfxThrowUserException();
  }
  pImage->SetName(strName);
  // The world's list holds its own reference.
  AddStockImage(pImage);
  pImage->Release();
}

void KcKorSceneDoc::InstallLibraryEntry(const CString& strName, const CString& bytes) {
  KcKorViewerApp* pApp = KcKorViewerApp::GetViewerApp();
  if (KcLibraryGate::IsPlainLibraryName(strName) && pApp->GetFunctionLibrary(strName, false) != nullptr) return;
  CString worldName = GetName();
  if (worldName.IsEmpty()) worldName = GetPathName();
  KcFunctionLibrary* pLibrary = KcLibraryGate::Install(worldName, strName, bytes, pApp->GetFunctionLibraryPath());
  if (pLibrary == nullptr) return;
  pApp->AddFunctionLibrary(pLibrary);
  pLibrary->Release();
}

// --------------------------------------------------------------- the server

bool KcKorSceneDoc::CreateWorldServer() {
  if (!m_bServerCreationTried) {
    m_bServerCreationTried = true;
    if (SUCCEEDED(CoCreateInstance(CLSID_WorldServer, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                   IID_IWorldServer, reinterpret_cast<void**>(&m_pWorldServer))) &&
        FAILED(m_pWorldServer->GetSessionManager(&m_pSessionManager)))
      ReleaseInterface(m_pWorldServer);
    if (m_pWorldServer == nullptr) ControlMessageBoxId(nullptr, IDS_KORSERVER_UNAVAILABLE, 0);
  }
  return m_pWorldServer != nullptr;
}

bool KcKorSceneDoc::OpenAnonymousSession() {
  if (!m_bLocalServerMode || m_pSessionManager == nullptr) return false;
  const std::u16string world = Wide(GetPathName());
  const std::u16string address = Wide(kClientAddress);
  if (FAILED(m_pSessionManager->CreateAnonymousSession(world.c_str(), address.c_str(), &m_pSession))) {
    m_pSession = nullptr;
    CString folder, name;
    if (!m_strWorldUrl.IsEmpty()) {
      SplitWorldUrl(folder, name);
      const int dot = m_strWorldUrl.ReverseFind('.');
      if (dot >= 0) name += m_strWorldUrl.Mid(dot);
    }
    CString text = LoadViewerString(IDS_ANONYMOUS_LOGIN_FAILED);
    text.Replace("%1", name);
    text.Replace("%2", folder);
    ControlMessageBox(nullptr, text, 0);
    return false;
  }
  return SUCCEEDED(m_pSession->GetWorld(world.c_str(), &m_pWorld));
}

bool KcKorSceneDoc::Login(const CString& strUserName, const CString& strPassword) {
  CString error;
  bool ok = false;
  if (m_bLocalServerMode) {
    if (m_pSessionManager != nullptr) {
      const std::u16string world = Wide(GetPathName());
      ReleaseInterface(m_pWorld);
      ReleaseInterface(m_pSession);
      ok = SUCCEEDED(m_pSessionManager->CreateSession(world.c_str(), Wide(kClientAddress).c_str(),
                                                      Wide(strUserName).c_str(), Wide(strPassword).c_str(),
                                                      &m_pSession)) &&
           SUCCEEDED(m_pSession->GetWorld(world.c_str(), &m_pWorld));
    }
  } else {
    ok = LoginToWebServer(strUserName, strPassword, error);
    // Kept in memory only, for a log-in again after the server lost the
    // session.
    if (ok) {
      m_strWebUserName = strUserName;
      m_strWebPassword = strPassword;
      m_bWebLogin = true;
    }
  }
  if (!ok) LastLoginError() = error.IsEmpty() ? LoadViewerString(IDS_WORLD_LOGIN_FAILED) : error;
  return ok;
}

bool KcKorSceneDoc::LoginAgain() {
  CString error;
  return m_bWebLogin && !m_bLocalServerMode && LoginToWebServer(m_strWebUserName, m_strWebPassword, error);
}

bool KcKorSceneDoc::LoginToWebServer(const CString& strUserName, const CString& strPassword, CString& strError) {
  KcInternetSession* pSession = KcKorViewerApp::GetViewerApp()->GetInternetSession();
  if (pSession == nullptr) return false;
  CString folder, worldName;
  SplitWorldUrl(folder, worldName);
  // The Login request carries the world in its line; the user name, the
  // scrambled password and the version travel in the POST body, never in a
  // URL that servers and proxies log.
  const CString request = folder + "kserver?ReqType=Login&WorldName=" + KcInternetSession::EncodeQueryValue(worldName);
  CString password = strPassword;
  if (!password.IsEmpty()) ScramblePassword(password);
  KcRegistrySettings settings(nullptr);
  CString body = "UserName=" + KcInternetSession::EncodeQueryValue(strUserName);
  if (!password.IsEmpty()) body += "&Password=" + KcInternetSession::EncodeQueryValue(password);
  body += "&Version=" + KcInternetSession::EncodeQueryValue(settings.GetVersion(false));
  CHttpConnection* pConnection = nullptr;
  CHttpFile* pFile = nullptr;
  bool found = false;
  try {
    CString object;
    pConnection = pSession->GetAsciiConnection(request, object, &strError);
    if (pConnection == nullptr) return false;
    const bool secure = folder.Left(6).CompareNoCase("https:") == 0;
    pFile = pConnection->OpenRequest("POST", object, nullptr, 1, nullptr, nullptr,
                                     KcInternetSession::REQUEST_FLAGS | (secure ? INTERNET_FLAG_SECURE : 0));
    pFile->SendRequest("Content-Type: application/x-www-form-urlencoded\r\n", const_cast<char*>(body.GetString()),
                       static_cast<DWORD>(body.GetLength()));
    DWORD status = 0;
    CString reply;
    KcInternetSession::GetResponse(pFile, status, &reply, &strError);
    if (status >= 200 && status < 300) {
      CString headers;
      pFile->QueryInfo(HTTP_QUERY_RAW_HEADERS_CRLF, headers);
      const CString token = ReplyHeaderValue(headers, kSessionHeader);
      if (!token.IsEmpty()) {
        m_strSessionId = token;
        found = true;
      }
    } else if (status == 401) {
      strError = LoadViewerString(IDS_LOGIN_FAILED);
    } else if (reply.Find('\0') < 0) {
      strError = reply;
    }
  } catch (CException* e) {
    char text[512] = {};
    e->GetErrorMessage(text, sizeof text);
    strError = text;
    e->Delete();
  }
  if (pFile != nullptr) {
    pFile->Close();
    delete pFile;
  }
  if (pConnection != nullptr) {
    pConnection->Close();
    delete pConnection;
  }
  return found;
}

// ------------------------------------------------------------------ names

void KcKorSceneDoc::SetWorldUrl(const CString& strAddress, bool bSetTitle) {
  m_strWorldUrl = strAddress;
  if (!bSetTitle) return;
  CDocument::SetPathName(strAddress, FALSE);
  m_bEmbedded = FALSE;
  DWORD service = 0;
  CString server, object;
  INTERNET_PORT port = 0;
  if (AfxParseURL(strAddress, service, server, object, port)) {
    const int slash = std::max(object.ReverseFind('/'), object.ReverseFind('\\'));
    SetTitle(KcInternetSession::DecodeUrlPart(object.Mid(slash + 1)));
  }
}

bool KcKorSceneDoc::SplitWorldUrl(CString& strFolder, CString& strWorldName) const {
  CString rest = m_strWorldUrl;
  const int dot = rest.ReverseFind('.');
  if (dot >= 0) rest = rest.Left(dot);
  const int slash = std::max(rest.ReverseFind('/'), rest.ReverseFind('\\'));
  if (slash >= 0) {
    // The address is percent-encoded; the name is the world's own, encoded
    // again wherever a request carries it.
    strFolder = rest.Left(slash + 1);
    strWorldName = KcInternetSession::DecodeUrlPart(rest.Mid(slash + 1));
    return true;
  }
  CString path = GetPathName();
  path.Replace('\\', '/');
  const int pathSlash = path.ReverseFind('/');
  strFolder = path.Left(pathSlash + 1);
  CString fileName = path.Mid(pathSlash + 1);
  const int pathDot = fileName.ReverseFind('.');
  strWorldName = pathDot >= 0 ? fileName.Left(pathDot) : fileName;
  return true;
}

KcActiveXDocControl* KcKorSceneDoc::GetOwnerControl() const {
  POSITION pos = GetFirstViewPosition();
  if (CView* pView = pos != nullptr ? GetNextView(pos) : nullptr) {
    CFrameWnd* pFrame = pView->GetParentFrame();
    return pFrame != nullptr ? dynamic_cast<KcActiveXDocControl*>(pFrame->GetParent()) : nullptr;
  }
  CWnd* pMain = KcKorViewerApp::GetViewerApp()->m_pMainWnd;
  for (HWND hWnd = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    if (auto* pControl = dynamic_cast<KcActiveXDocControl*>(CWnd::FromHandlePermanent(hWnd))) return pControl;
  }
  return nullptr;
}

// ---------------------------------------------------------------- emptying

void KcKorSceneDoc::DeleteContents() {
  POSITION pos = GetFirstViewPosition();
  if (auto* pView = dynamic_cast<KcNavView*>(pos != nullptr ? GetNextView(pos) : nullptr)) pView->CloseScene();
  m_strSessionId = "-1";
  if (m_pWorld != nullptr) {
    if (m_pSession != nullptr) m_pSession->DetachWorld(m_pWorld);
    ReleaseInterface(m_pWorld);
  }
  if (m_pSession != nullptr) {
    unsigned id = 0;
    if (SUCCEEDED(m_pSession->get_SessionId(&id)) && m_pSessionManager != nullptr)
      m_pSessionManager->EndSession(id, Wide(kClientAddress).c_str());
    ReleaseInterface(m_pSession);
  }
  KcWorldApp::DeleteContents();
  CDocument::DeleteContents();
}
