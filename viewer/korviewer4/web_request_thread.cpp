#include "viewer/korviewer4/web_request_thread.h"

#include <cstdlib>
#include <unistd.h>

#include <cstring>
#include <iterator>
#include <thread>

#include "axl/world/data_obj.h"
#include "axl/world/query_obj.h"
#include "axl/world/scene.h"
#include "axl/world/world_app.h"
#include "axl/world/world_res.h"
#include "datapak/data_packet.h"
#include "datapak/temp_file.h"
#include "gpk/objects/stock_image.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "resources/sharedres/resource.h"
#include "viewer/korviewer4/server_text.h"
#include "viewer/korviewer4/web_request_mgr.h"
#include "winext/app/internet_session.h"

using korviewer4::ReleaseNow;
using korviewer4::TakeServerText;
using korviewer4::WideText;

namespace {

constexpr char kEncodeHeader[] = "Encode: binary/WIN32\r\n";
constexpr char kSessionHeader[] = "Korvane-SessionId";
constexpr char kRequestHeader[] = "Korvane-RequestId";
// A 202 is asked again after a second for the first five of the process,
// after five seconds later on; a 503 after two seconds, fourteen times.
constexpr int kQuickBusyReplies = 5;
constexpr DWORD kQuickBusyWait = 1000;
constexpr DWORD kBusyWait = 5000;
constexpr int kMaxUnavailableRetries = 14;
constexpr DWORD kUnavailableWait = 2000;
constexpr int kMaxErrorLength = 256;

// Replies of 202 received by every thread of the process.
std::atomic<int> g_busyReplies{0};
// The serial of the next thread; only the user-interface thread makes them.
std::atomic<int> g_nextSerial{0};

tagFILEFORMAT BinaryFormat() {
  tagFILEFORMAT format{};
  format.m_size = sizeof format;
  format.m_format = FORMAT_BINARY;
  format.m_platform = PLATFORM_WIN32;
  format.m_dataformat = DATAFORMAT_ROWSET;
  return format;
}

// A request id as korweb sends it: decimal digits only; -1 otherwise.
int ParseRequestId(const CString& text) {
  if (text.IsEmpty() || text.GetLength() > 9) return -1;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < '0' || text[i] > '9') return -1;
  return std::atoi(text.GetString());
}

CString Truncated(const char* text) {
  CString result(text);
  return result.GetLength() > kMaxErrorLength ? result.Left(kMaxErrorLength) : result;
}

}  // namespace

CString ReplyHeaderValue(const CString& strRawHeaders, const char* lpszName) {
  const int nameLength = static_cast<int>(std::strlen(lpszName));
  for (int start = 0; start < strRawHeaders.GetLength();) {
    int end = strRawHeaders.Find("\r\n", start);
    if (end < 0) end = strRawHeaders.GetLength();
    const CString line = strRawHeaders.Mid(start, end - start);
    if (line.GetLength() > nameLength && line[nameLength] == ':' &&
        line.Left(nameLength).CompareNoCase(lpszName) == 0) {
      CString value = line.Mid(nameLength + 1);
      value.Trim();
      return value;
    }
    start = end + 2;
  }
  return CString();
}

// --- KcWebRequestThread ---------------------------------------------------

KcWebRequestThread::KcWebRequestThread(KcWebRequestMgr* pMgr, const CString& strUrl)
    : m_pMgr(pMgr), m_strUrl(strUrl), m_nSerial(g_nextSerial++) {}

KcWebRequestThread::~KcWebRequestThread() { DeleteTempFile(); }

int KcWebRequestThread::PeekNextSerial() { return g_nextSerial.load(); }

ULONG KcWebRequestThread::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

bool KcWebRequestThread::Start() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_bFinished = false;
  }
  AddRef();  // the worker's own reference
  try {
    std::thread(&KcWebRequestThread::ThreadMain, this).detach();
  } catch (const std::system_error&) {
    Release();
    std::lock_guard<std::mutex> guard(m_lock);
    m_bFinished = true;
    m_wake.notify_all();
    return false;
  }
  return true;
}

void KcWebRequestThread::ThreadMain(KcWebRequestThread* pThread) {
  pThread->Execute();
  pThread->Delete();
}

void KcWebRequestThread::Execute() {
  m_nStatus = statusRunning;
  try {
    DoRequest();
  } catch (CMemoryException* e) {
    e->Delete();
    m_nStatus = statusError;
    SetError(m_pMgr->GetHost()->LoadString(IDS_ERR_OUT_OF_MEMORY));
  } catch (const std::bad_alloc&) {
    m_nStatus = statusError;
    SetError(m_pMgr->GetHost()->LoadString(IDS_ERR_OUT_OF_MEMORY));
  }
  if (IsCancelled() && m_nStatus != statusDone) m_nStatus = statusCancelled;
  m_pMgr->PostCompletion(this);
}

void KcWebRequestThread::Delete() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_bFinished = true;
    m_wake.notify_all();
  }
  Release();
}

void KcWebRequestThread::WaitFinished() {
  std::unique_lock<std::mutex> guard(m_lock);
  m_wake.wait(guard, [this] { return m_bFinished; });
}

CString KcWebRequestThread::GetKey() { return m_strUrl; }

void KcWebRequestThread::Cancel(bool bWait) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_bCancelled = true;
    if (m_hOpenRequest != nullptr) static_cast<CHttpFile*>(m_hOpenRequest)->Abort();
    m_wake.notify_all();
  }
  if (bWait) WaitFinished();
}

CString KcWebRequestThread::GetErrorText() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_strError;
}

void KcWebRequestThread::SetError(const CString& strError) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_strError = strError;
}

CString KcWebRequestThread::GetSessionId() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_strSessionId;
}

bool KcWebRequestThread::Pause(DWORD dwMillis) {
  std::shared_ptr<korvane::Clock> clock = korvane::CurrentClock();
  const ULONGLONG deadline = clock->TickCount() + dwMillis;
  std::unique_lock<std::mutex> guard(m_lock);
  while (!m_bCancelled && clock->TickCount() < deadline) clock->WaitUntil(guard, m_wake, deadline);
  return !m_bCancelled;
}

void KcWebRequestThread::DeleteTempFile() {
  if (m_strTempFile.IsEmpty()) return;
  ::DeleteFileA(m_strTempFile);
  m_strTempFile.Empty();
}

bool KcWebRequestThread::Exchange(const CString& strUrl, bool bBinary, DWORD& dwStatus, CString* pHeaders,
                                  CString& strBody, CString& strError) {
  dwStatus = 0;
  KcInternetSession* pSession = m_pMgr->GetSession();
  if (pSession == nullptr) {
    strError = "No HTTP session";
    return false;
  }
  CString object;
  CHttpConnection* pConnection = bBinary ? pSession->GetBinaryConnection(strUrl, object, &strError)
                                         : pSession->GetAsciiConnection(strUrl, object, &strError);
  if (pConnection == nullptr) return false;
  const bool secure = strUrl.Left(6).CompareNoCase("https:") == 0;
  CHttpFile* pFile = nullptr;
  bool ok = false;
  m_bTimedOut = false;
  try {
    pFile = pConnection->OpenRequest("GET", object, nullptr, 1, nullptr, nullptr,
                                     KcInternetSession::REQUEST_FLAGS | (secure ? INTERNET_FLAG_SECURE : 0));
    // A cancel ends the binary transfers (downloads and packets); the short
    // text requests (StopQuery, KeepAlive, Logoff) go out after it.
    if (bBinary) {
      std::lock_guard<std::mutex> guard(m_lock);
      m_hOpenRequest = pFile;
      if (m_bCancelled) pFile->Abort();
    }
    pFile->SendRequest(bBinary ? kEncodeHeader : nullptr);
    if (pHeaders != nullptr) pFile->QueryInfo(HTTP_QUERY_RAW_HEADERS_CRLF, *pHeaders);
    ok = KcInternetSession::GetResponse(pFile, dwStatus, &strBody, &strError);
  } catch (CException* e) {
    char text[kMaxErrorLength + 1] = {};
    e->GetErrorMessage(text, sizeof text);
    strError = Truncated(text);
    auto* pInternet = dynamic_cast<CInternetException*>(e);
    m_bTimedOut = pInternet != nullptr && pInternet->m_dwError == ERROR_INTERNET_TIMEOUT;
    e->Delete();
  }
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_hOpenRequest = nullptr;
  }
  if (pFile != nullptr) {
    pFile->Close();
    delete pFile;
  }
  pConnection->Close();
  delete pConnection;
  return ok;
}

bool KcWebRequestThread::SendBinaryRequest(CString* pRequestId, CString& strBody) {
  return SendBinaryRequest(m_strUrl, pRequestId, strBody);
}

bool KcWebRequestThread::SendBinaryRequest(const CString& strUrl, CString* pRequestId, CString& strBody) {
  int unavailable = 0;
  m_bLost = false;
  while (!IsCancelled()) {
    DWORD status = 0;
    CString headers, error;
    strBody.Empty();
    const bool read = Exchange(strUrl, true, status, &headers, strBody, error);
    if (IsCancelled()) break;
    const CString session = ReplyHeaderValue(headers, kSessionHeader);
    const CString sent = KcWebRequestMgr::SessionIdOfUrl(strUrl);
    if (!session.IsEmpty()) {
      // korweb's token of this reply replaces the one held at once: the
      // packets of a query belong to the session that made it. A token in
      // place of the one sent says the server no longer knew that one.
      {
        std::lock_guard<std::mutex> guard(m_lock);
        m_strSessionId = session;
      }
      m_pMgr->SetSessionId(session);
      if (session != sent) m_pMgr->ForgetLostSession(sent);
    }
    if (pRequestId != nullptr) *pRequestId = ReplyHeaderValue(headers, kRequestHeader);
    if (status == 202) {
      const int busy = ++g_busyReplies;
      if (!Pause(busy <= kQuickBusyReplies ? kQuickBusyWait : kBusyWait)) break;
      continue;
    }
    // A transfer that failed, or a reply of success whose body ended short
    // (its server went away in the middle of it, behind a balancer), lost
    // its connection; a server that took the request and stayed silent is
    // not asked again.
    if (!read && (status == 0 || (status >= 200 && status < 300))) {
      SetError(error.IsEmpty() ? CString("The server's reply ended before its end") : error);
      m_bLost = !m_bTimedOut;
      m_nStatus = statusError;
      return false;
    }
    m_bUnauthorized = status == 401;
    // A balancer whose server went away in the middle of the request
    // answers 502 (or 504): the next server is asked as after a lost
    // connection.
    if (status == 502 || status == 504) {
      m_bLost = true;
      SetError(KcInternetSession::ExtractHtmlBody(strBody));
      m_nStatus = statusError;
      return false;
    }
    if (m_bUnauthorized) {
      m_bLost = true;
      // The token a reply gave this thread is the refused one: the thread's
      // success must not hand it back to the document.
      {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_strSessionId == sent) m_strSessionId = "-1";
      }
      m_pMgr->ForgetLostSession(sent);
    }
    if (status >= 200 && status < 300) {
      m_nStatus = statusDone;
      return true;
    }
    if (status == 503 && ++unavailable <= kMaxUnavailableRetries) {
      if (!Pause(kUnavailableWait)) break;
      continue;
    }
    // A refusal: a text reply explains it with its page's body.
    if (strBody.Find('\0') < 0 && !strBody.IsEmpty()) {
      SetError(KcInternetSession::ExtractHtmlBody(strBody));
    } else if (!error.IsEmpty()) {
      SetError(error);
    } else if (GetErrorText().IsEmpty()) {
      CString text;
      text.Format("The server answered %u", static_cast<unsigned>(status));
      SetError(text);
    }
    m_nStatus = statusError;
    return false;
  }
  m_nStatus = statusCancelled;
  return false;
}

bool KcWebRequestThread::FetchToTempFile(CString* pRequestId) {
  CString body;
  if (!SendBinaryRequest(pRequestId, body)) return false;
  DeleteTempFile();
  int descriptor = KcTempFile::GetInstance()->CreateTempFile("~kwr", m_strTempFile);
  bool written = descriptor >= 0;
  for (int done = 0; written && done < body.GetLength();) {
    const ssize_t count = ::write(descriptor, body.GetString() + done, static_cast<size_t>(body.GetLength() - done));
    if (count <= 0) written = false;
    else done += static_cast<int>(count);
  }
  if (descriptor >= 0) ::close(descriptor);
  if (!written) {
    DeleteTempFile();
    SetError("Error: Failed to create a unique temporary file name");
    m_nStatus = statusError;
    return false;
  }
  m_nStatus = statusDone;
  return true;
}

bool KcWebRequestThread::SendTextRequest(const CString& strUrl, DWORD& dwStatus, CString& strBody,
                                         CString& strError) {
  return Exchange(strUrl, false, dwStatus, nullptr, strBody, strError);
}

// --- Scene and image threads ------------------------------------------------

KcWebRequestSceneThread::KcWebRequestSceneThread(KcWebRequestMgr* pMgr, const CString& strUrl,
                                                 const CString& strLocation, const CString& strSceneName)
    : KcWebRequestThread(pMgr, strUrl), m_strLocation(strLocation), m_strSceneName(strSceneName) {}

KcWebRequestSceneThread::~KcWebRequestSceneThread() { ReleaseNow(m_pScene); }

bool KcWebRequestThread::ResumeAfterLoss(int nRestart) {
  // Growing waits, five restarts at most; a lost session of a world for
  // named users is got back with one log-in (the threads that lost it
  // together log in once after another).
  static constexpr DWORD kRestartWaits[] = {1000, 2000, 4000, 8000, 8000};
  if (nRestart >= static_cast<int>(std::size(kRestartWaits)) || !Pause(kRestartWaits[nRestart])) return false;
  if (IsUnauthorized()) {
    std::lock_guard<std::mutex> guard(m_pMgr->GetLoginLock());
    m_pMgr->GetHost()->LoginAgain();
  }
  SetStatus(statusRunning);
  return true;
}

bool KcWebRequestThread::FetchWithFailover(const std::function<bool(CString&)>& rebuildUrl) {
  for (int restart = 0;; ++restart) {
    if (FetchToTempFile(nullptr)) return true;
    if (!IsLost() || IsCancelled() || !ResumeAfterLoss(restart) || !rebuildUrl(m_strUrl)) return false;
  }
}

void KcWebRequestSceneThread::DoRequest() {
  const auto rebuild = [this](CString& url) { return m_pMgr->BuildSceneUrl(m_strSceneName, url); };
  if (!FetchWithFailover(rebuild) || IsCancelled()) return;
  KcSceneRes resource;
  CString error;
  if (resource.ReadFile(GetTempFile(), nullptr, &error)) m_pScene = resource.GetScene();
  if (m_pScene == nullptr) {
    SetError(error);
    SetStatus(statusError);
    return;
  }
  if (KcWorldApp* pWorld = m_pMgr->GetHost()->GetWorldApp()) pWorld->AddScene(m_pScene);
  KcStringDLP libraries;
  CMapStringToString versions;
  m_pScene->GetRequiredLibrariesEx(libraries, &versions);
  DownloadRequiredLibraries(libraries, versions);
  libraries = KcStringDLP();  // deletes the names
}

void KcWebRequestSceneThread::DownloadRequiredLibraries(const KcStringDLP& libraries,
                                                        const CMapStringToString& versions) {
  for (POSITION pos = libraries.GetHeadPosition(); pos != nullptr && !IsCancelled();) {
    const CString name = *libraries.GetNext(pos);
    CString required;
    versions.Lookup(name, required);
    WORD loaded = 0;
    if (m_pMgr->GetHost()->GetLoadedLibraryVersion(name, loaded) && !KcWebRequestMgr::IsOlderLibrary(loaded, required))
      continue;
    CString bytes;
    if (!DownloadLibrary(name, bytes)) break;
    m_downloads.emplace_back(name, bytes);
  }
}

bool KcWebRequestSceneThread::DownloadLibrary(const CString& strName, CString& bytes) {
  CString url;
  if (strName.Find("Basefuncs") < 0 || IsCancelled() || !m_pMgr->BuildLibraryUrl(strName, url)) return false;
  // A failed download leaves the scene itself arrived.
  const bool bOk = SendBinaryRequest(url, nullptr, bytes) && !IsCancelled();
  if (!bOk && !IsCancelled()) SetStatus(statusDone);
  return bOk;
}

void KcWebRequestSceneThread::InstallLibraries() {
  for (const auto& download : m_downloads) m_pMgr->InstallLibrary(download.first, download.second);
  m_downloads.clear();
}

KcWebRequestImageThread::KcWebRequestImageThread(KcWebRequestMgr* pMgr, const CString& strUrl,
                                                 const CString& strLocation, const CString& strImageName)
    : KcWebRequestThread(pMgr, strUrl), m_strLocation(strLocation), m_strImageName(strImageName) {}

void KcWebRequestImageThread::DoRequest() {
  const auto rebuild = [this](CString& url) { return m_pMgr->BuildImageUrl(m_strImageName, url); };
  if (!FetchWithFailover(rebuild) || IsCancelled()) return;
  KcStockDataRes resource;
  CString error;
  KcStockData* pData = resource.ReadFile(GetTempFile(), KcStockData::image, nullptr, &error)
                           ? resource.GetStockData()
                           : nullptr;
  auto* pImage = dynamic_cast<KcStockImage*>(pData);
  KcWorldApp* pWorld = m_pMgr->GetHost()->GetWorldApp();
  if (pImage != nullptr && pWorld != nullptr) {
    pImage->SetName(m_strImageName);
    // The world's list holds its own reference.
    pWorld->AddStockImage(pImage);
    m_bAdded = true;
  }
  if (pData != nullptr) pData->Release();
  if (!m_bAdded) {
    SetError(error);
    SetStatus(statusError);
  }
}

// --- Data thread ------------------------------------------------------------

KcWebRequestDataThread::KcWebRequestDataThread(KcWebRequestMgr* pMgr, KcWebDataCache* pCache, KcWebFetch* pFetch,
                                               KcQueryObj* pQuery)
    : KcWebRequestThread(pMgr, pFetch->GetUrl()), m_pCache(pCache), m_pFetch(pFetch), m_pQuery(pQuery) {
  m_pCache->AddRef();
  m_pFetch->AddRef();
  m_pQuery->AddRef();
}

KcWebRequestDataThread::KcWebRequestDataThread(KcWebRequestMgr* pMgr, KcWebDataCache* pCache, KcWebFetch* pFetch,
                                               KcQueryObj* pQuery, ISession* pSession, IWorld* pWorld)
    : KcWebRequestDataThread(pMgr, pCache, pFetch, pQuery) {
  m_bLocal = true;
  m_pSession = pSession;
  m_pWorld = pWorld;
  m_pSession->AddRef();
  m_pWorld->AddRef();
}

KcWebRequestDataThread::~KcWebRequestDataThread() {
  ReleaseNow(m_pCurrentContext);
  ReleaseNow(m_pWorld);
  ReleaseNow(m_pSession);
  ReleaseNow(m_pQuery);
  ReleaseNow(m_pFetch);
  ReleaseNow(m_pCache);
}

void KcWebRequestDataThread::Cancel(bool bWait) {
  {
    CSingleLock lock(&m_contextLock, TRUE);
    if (m_pCurrentContext != nullptr) m_pCurrentContext->TerminateRequest();
  }
  KcWebRequestThread::Cancel(bWait);
}

bool KcWebRequestDataThread::AddCache(KcWebDataCache* pCache) {
  CSingleLock lock(&m_cacheLock, TRUE);
  if (m_bDeliveryFinished) return false;
  m_joinedCaches.AddTail(pCache);
  return true;
}

void KcWebRequestDataThread::LeaveCaches() {
  m_pCache->RemoveDataThread(this);
  TRefPtrList<KcWebDataCache> joined;
  {
    CSingleLock lock(&m_cacheLock, TRUE);
    joined = m_joinedCaches;
    m_joinedCaches.RemoveAll();
  }
  for (POSITION position = joined.GetHeadPosition(); position != nullptr;)
    joined.GetNext(position)->RemoveDataThread(this);
}

void KcWebRequestDataThread::SetCurrentContext(IRequestContext* pContext) {
  CSingleLock lock(&m_contextLock, TRUE);
  if (pContext != nullptr) pContext->AddRef();
  ReleaseNow(m_pCurrentContext);
  m_pCurrentContext = pContext;
}

void KcWebRequestDataThread::DoRequest() {
  if (m_bLocal)
    RunLocalRequest();
  else
    RunWebRequest();
}

void KcWebRequestDataThread::RunWebRequest() {
  // A lost connection or session (korweb restarted, the session swept,
  // its server gone from behind a balancer) starts the request again in
  // the session held then, through the same address; the new stream's
  // first rows, as many as were delivered, are dropped.
  for (int restart = 0;; ++restart) {
    if (RunWebAttempt() != attemptLost) return;
    if (!ResumeAfterLoss(restart) || !RebuildQueryUrl()) break;
    m_nSkipRows = m_pFetch->GetRowCount();
  }
  SetStatus(statusError);
  if (!IsCancelled()) DeliverError(GetErrorText());
}

bool KcWebRequestDataThread::RebuildQueryUrl() {
  KcWBox box;
  if (m_pFetch->GetRequestBox(box) && m_pQuery->IsSpatialQuery())
    return m_pMgr->BuildSpatialQueryUrl(m_pQuery->GetName(), m_pQuery->GetParamValues(), box,
                                        m_pQuery->GetSpatialIndexColumn(), m_strUrl);
  return m_pMgr->BuildQueryUrl(m_pQuery->GetName(), m_pQuery->GetParamValues(), m_strUrl);
}

KcWebRequestDataThread::KeAttempt KcWebRequestDataThread::RunWebAttempt() {
  CString requestId, body;
  if (!SendBinaryRequest(&requestId, body)) {
    if (IsLost()) return attemptLost;
    // A refused query tells its data objects why.
    if (!IsCancelled()) DeliverError(GetErrorText());
    return attemptFailed;
  }
  // A query's reply names its request by number; without one there is no
  // request to ask packets of, or to stop.
  m_nRequestId = ParseRequestId(requestId);
  if (m_nRequestId < 0) {
    SetError(requestId.IsEmpty() ? CString("The server named no request for the query")
                                 : "The server named no request for the query: " + requestId);
    SetStatus(statusError);
    DeliverError(GetErrorText());
    return attemptFailed;
  }
  // Its packets belong to the session that answered it: the token the
  // answer named (else the one the query went with), whatever token the
  // viewer holds by the time they are asked for. Concurrent anonymous
  // queries each run in a session of their own.
  CString session = GetSessionId();
  if (session == "-1") session = KcWebRequestMgr::SessionIdOfUrl(m_strUrl);
  if (!m_pMgr->BuildNextPacketUrl(m_nRequestId, session, m_strUrl)) {
    SetStatus(statusError);
    return attemptFailed;
  }
  bool first = m_pFetch->GetRowCount() == 0;
  while (!IsCancelled()) {
    CString packetId;
    if (!FetchToTempFile(&packetId)) {
      if (IsLost() && !IsCancelled()) return attemptLost;
      break;
    }
    if (packetId.MakeUpper().Find("EOF") >= 0) {
      DeleteTempFile();
      CompleteData();
      return attemptEnded;
    }
    bool more = true;
    if (!IsCancelled() && !ReadPacketFile(GetTempFile(), first, more)) SetStatus(statusError);
    DeleteTempFile();
    if (GetStatus() != statusError && !more) {
      CompleteData();
      return attemptEnded;
    }
    first = false;
    if (GetStatus() == statusError) break;
  }
  if (!IsCancelled()) DeliverError(GetErrorText());
  CString stopUrl;
  if (m_pMgr->BuildStopQueryUrl(m_nRequestId, session, stopUrl)) {
    DWORD status = 0;
    CString reply, error;
    SendTextRequest(stopUrl, status, reply, error);
  }
  return attemptFailed;
}

void KcWebRequestDataThread::DeliverError(const CString& strError) {
  CSingleLock lock(&m_cacheLock, TRUE);
  bool first = true;
  if (!strError.IsEmpty()) {
    auto deliver = [&](KcWebDataCache* pCache) {
      KcDataObj* pDataObj = nullptr;
      if (!pCache->GetDataSet(&pDataObj)) return;
      pDataObj->OnQueryError(strError, first);
      first = false;
      pDataObj->Release();
    };
    deliver(m_pCache);
    for (POSITION position = m_joinedCaches.GetHeadPosition(); position != nullptr;)
      deliver(m_joinedCaches.GetNext(position));
  }
  m_bDeliveryFinished = true;
}

bool KcWebRequestDataThread::ReadPacketFile(const CString& strFile, bool bFirst, bool& bMore) {
  auto* pRows = new KcRowDLP;
  KcDataPacket packet(pRows);
  CString error;
  if (!packet.ReadFile(strFile, nullptr, &error)) {
    if (!error.IsEmpty()) {
      m_pMgr->ReportError(5, error);
      SetError(error);
    } else {
      SetError("The server's data packet cannot be read");
    }
    delete pRows;
    return false;
  }
  bMore = !packet.IsLastPacket();
  // After a restart, the rows delivered before it come again first.
  for (; m_nSkipRows > 0 && !pRows->IsEmpty(); --m_nSkipRows) pRows->RemoveHead()->Release();
  if (pRows->IsEmpty()) {
    delete pRows;
    return true;
  }
  {
    CSingleLock fetchLock(&m_pFetch->GetLock(), TRUE);
    if (bFirst && !m_pFetch->HasRows()) {
      m_pFetch->TakeRows(new KcRowDLP(*pRows));
    } else {
      m_pFetch->AppendRows(*pRows);
    }
  }
  CSingleLock lock(&m_cacheLock, TRUE);
  CSingleLock fetchLock(&m_pFetch->GetLock(), TRUE);
  bool first = true;
  bool attached = false;
  auto deliver = [&](KcWebDataCache* pCache) {
    KcDataObj* pDataObj = nullptr;
    if (!pCache->GetDataSet(&pDataObj)) return;
    attached = true;
    if (pCache->WantsIncrementalDelivery()) {
      pDataObj->OnDataReceived(pRows, first, false);
      first = false;
    }
    pDataObj->Release();
  };
  deliver(m_pCache);
  for (POSITION position = m_joinedCaches.GetHeadPosition(); position != nullptr;)
    deliver(m_joinedCaches.GetNext(position));
  fetchLock.Unlock();
  lock.Unlock();
  // Nobody wants the rows any more: the request ends.
  if (!attached) KcWebRequestThread::Cancel(false);
  delete pRows;
  return true;
}

void KcWebRequestDataThread::CompleteData() {
  CSingleLock lock(&m_cacheLock, TRUE);
  CSingleLock fetchLock(&m_pFetch->GetLock(), TRUE);
  KcRowDLP empty;
  KcRowDLP* pRows = m_pFetch->GetRows() != nullptr ? m_pFetch->GetRows() : &empty;
  bool first = true;
  auto deliver = [&](KcWebDataCache* pCache) {
    KcDataObj* pDataObj = nullptr;
    if (!pCache->GetDataSet(&pDataObj)) return;
    pDataObj->OnDataReceived(pRows, first, true);
    first = false;
    pDataObj->Release();
  };
  deliver(m_pCache);
  for (POSITION position = m_joinedCaches.GetHeadPosition(); position != nullptr;)
    deliver(m_joinedCaches.GetNext(position));
  m_bDeliveryFinished = true;
  SetStatus(statusDone);
}

IQuery* KcWebRequestDataThread::GetLocalQuery() {
  IRequestContext* pLookup = nullptr;
  BSTR message = nullptr;
  HRESULT hr = m_pWorld->CreateResourceContext(m_pSession, &pLookup, &message);
  CString error = TakeServerText(message);
  if (FAILED(hr) || pLookup == nullptr) {
    if (!error.IsEmpty()) m_pMgr->ReportError(5, error);
    SetError(error);
    SetStatus(statusError);
    return nullptr;
  }
  SetCurrentContext(pLookup);
  IQuery* pQuery = nullptr;
  if (!IsCancelled()) {
    hr = m_pWorld->GetQuery(pLookup, WideText(m_pQuery->GetName()).c_str(), &pQuery);
    if (FAILED(hr)) {
      BSTR text = nullptr;
      if (SUCCEEDED(pLookup->GetLastError(&text))) error = TakeServerText(text);
      if (!error.IsEmpty()) m_pMgr->ReportError(5, error);
      SetError(error);
      SetStatus(statusError);
    }
  }
  SetCurrentContext(nullptr);
  long requestId = 0;
  if (SUCCEEDED(pLookup->get_RequestId(&requestId))) m_pSession->CloseRequest(requestId);
  pLookup->Release();
  if (IsCancelled()) ReleaseNow(pQuery);
  return pQuery;
}

void KcWebRequestDataThread::RunLocalRequest() {
  IQuery* pQuery = GetLocalQuery();
  if (pQuery == nullptr) return;
  CString arguments;
  const bool hasArguments = !m_pQuery->GetParamValues().IsEmpty();
  if (hasArguments && !KcWebRequestMgr::BuildArguments(m_pQuery->GetParamValues(), arguments)) {
    SetStatus(statusError);
    pQuery->Release();
    return;
  }
  const std::u16string wideArguments = WideText(arguments);
  const char16_t* pArguments = hasArguments ? wideArguments.c_str() : nullptr;
  tagFILEFORMAT format = BinaryFormat();
  IRequestContext* pContext = nullptr;
  BSTR message = nullptr;
  HRESULT hr;
  KcWBox box;
  if (m_pFetch->GetRequestBox(box) && m_pQuery->IsSpatialQuery()) {
    hr = m_pWorld->CreateSpatialQueryContext(m_pSession, pQuery, box.left(), box.top(), box.right(), box.bottom(),
                                             WideText(m_pQuery->GetSpatialIndexColumn()).c_str(), pArguments, -1,
                                             &format, &pContext, &message);
  } else {
    hr = m_pWorld->CreateQueryContext(m_pSession, pQuery, pArguments, -1, &format, &pContext, &message);
  }
  const CString error = TakeServerText(message);
  pQuery->Release();
  if (hr != S_OK || pContext == nullptr) {
    if (!error.IsEmpty()) m_pMgr->ReportError(5, error);
    SetError(error);
    SetStatus(statusError);
    ReleaseNow(pContext);
    return;
  }
  SetCurrentContext(pContext);
  ReadLocalPackets(pContext);
  SetCurrentContext(nullptr);
  long requestId = 0;
  if (SUCCEEDED(pContext->get_RequestId(&requestId))) m_pSession->CloseRequest(requestId);
  pContext->Release();
}

void KcWebRequestDataThread::ReadLocalPackets(IRequestContext* pContext) {
  for (bool first = true; !IsCancelled(); first = false) {
    IRequestFile* pFile = nullptr;
    const HRESULT hr = m_pWorld->GetNextDataPacket(pContext, &pFile, 0xFFFFFFFF);
    if (FAILED(hr)) {
      BSTR text = nullptr;
      if (SUCCEEDED(pContext->GetLastError(&text))) {
        const CString failure = TakeServerText(text);
        SetError(failure);
        DeliverError(failure);
        if (!failure.IsEmpty()) m_pMgr->ReportError(5, failure);
      }
      SetStatus(statusError);
      break;
    }
    if (hr != S_OK) {
      CompleteData();
      break;
    }
    if (IsCancelled()) {
      ReleaseNow(pFile);
      break;
    }
    BSTR name = nullptr;
    bool more = true;
    if (pFile == nullptr || FAILED(pFile->get_FileName(&name))) {
      SetStatus(statusError);
    } else if (!ReadPacketFile(TakeServerText(name), first, more)) {
      SetStatus(statusError);
    } else if (!more) {
      ReleaseNow(pFile);
      CompleteData();
      break;
    }
    ReleaseNow(pFile);
    if (GetStatus() == statusError) break;
  }
}

// --- Keep-alive thread -------------------------------------------------------

KcWebKeepAliveThread::KcWebKeepAliveThread(KcWebRequestMgr* pMgr) : KcWebRequestThread(pMgr, CString()) {}

CString KcWebKeepAliveThread::GetKey() {
  std::lock_guard<std::mutex> guard(m_urlLock);
  if (m_bActivity) {
    m_bActivity = false;
    return m_strClientActivityUrl;
  }
  return m_strUrl;
}

void KcWebKeepAliveThread::SetUrls(const CString& strKeepAlive, const CString& strClientActivity,
                                   const CString& strLogoff) {
  std::lock_guard<std::mutex> guard(m_urlLock);
  m_strUrl = strKeepAlive;
  m_strClientActivityUrl = strClientActivity;
  m_logoffUrls.AddTail(strLogoff);
}

void KcWebKeepAliveThread::DropLogoff(const CString& strLogoff) {
  std::lock_guard<std::mutex> guard(m_urlLock);
  while (POSITION position = m_logoffUrls.Find(strLogoff)) m_logoffUrls.RemoveAt(position);
}

void KcWebKeepAliveThread::NoteActivity() {
  std::lock_guard<std::mutex> guard(m_urlLock);
  m_bActivity = true;
}

void KcWebKeepAliveThread::DoRequest() {
  while (Pause(kTickMillis)) {
    DWORD status = 0;
    CString reply, error;
    SendTextRequest(GetKey(), status, reply, error);
  }
  CStringList logoffs;
  {
    std::lock_guard<std::mutex> guard(m_urlLock);
    logoffs.AddTail(&m_logoffUrls);
    m_logoffUrls.RemoveAll();
  }
  // The Logoff requests go out although the thread was cancelled: a cancel
  // ends only binary transfers.
  for (POSITION position = logoffs.GetHeadPosition(); position != nullptr;) {
    DWORD status = 0;
    CString reply, error;
    SendTextRequest(logoffs.GetNext(position), status, reply, error);
  }
  SetStatus(statusDone);
}
