#include "viewer/korviewer4/web_request_mgr.h"

#include <algorithm>
#include <cstdlib>

#include "axl/functions/function_library.h"
#include "axl/world/data_obj.h"
#include "axl/world/query_obj.h"
#include "datapak/data_locale.h"
#include "datapak/db_variant.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/viewer_column_info.h"
#include "platform/ole/oleauto.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "korserver/korserver_interfaces.h"
#include "platform/kernel/codepage.h"
#include "resources/sharedres/axl_actions.h"
#include "resources/sharedres/resource.h"
#include "viewer/korviewer4/korviewer_ids.h"
#include "viewer/korviewer4/server_text.h"
#include "winext/app/internet_session.h"

using korviewer4::ReleaseNow;
using korviewer4::TakeServerText;
using korviewer4::WideText;

namespace {

constexpr DWORD kConnectTimeout = 10000;
constexpr DWORD kReceiveTimeout = 60000;
// Data threads that may run at once when the user's settings do not say.
constexpr DWORD kDefaultMaxDataRequests = 10;
constexpr char kResultMarker[] = "[*#*]";

}  // namespace

// --- KcOnRequestThreadComplete ------------------------------------------------

KcOnRequestThreadComplete::KcOnRequestThreadComplete(KcWebRequestMgr* pMgr, KcWebRequestThread* pThread)
    : m_pMgr(pMgr), m_pThread(pThread) {
  m_pThread->AddRef();
}

KcOnRequestThreadComplete::~KcOnRequestThreadComplete() { m_pThread->Release(); }

void KcOnRequestThreadComplete::Run() {
  switch (m_pThread->GetStatus()) {
    case KcWebRequestThread::statusDone:
      m_pMgr->OnThreadSucceeded(m_pThread);
      break;
    case KcWebRequestThread::statusError:
      m_pMgr->OnThreadFailed(m_pThread);
      break;
    case KcWebRequestThread::statusCancelled:
      m_pMgr->OnThreadCanceled(m_pThread);
      break;
    default:
      break;
  }
}

// --- KcWebRequestMgr -----------------------------------------------------------

KcWebRequestMgr::KcWebRequestMgr(std::unique_ptr<KcWebRequestHost> host)
    : m_host(std::move(host)), m_pKeepAlive(new KcWebKeepAliveThread(this)) {}

KcWebRequestMgr::~KcWebRequestMgr() {
  CancelAllRequests();
  StopKeepAlive();
  ReleaseNow(m_pKeepAlive);
  m_caches.RemoveAll();
  // Threads whose end never came back still hold their caches and the
  // caches them.
  while (!m_runningRequests.IsEmpty()) {
    KcWebRequestThread* pThread = m_runningRequests.RemoveHead();
    if (auto* pData = dynamic_cast<KcWebRequestDataThread*>(pThread)) pData->LeaveCaches();
    pThread->Release();
  }
  ClearCompletedRequests();
  ReleaseNow(m_pDataProvider);
}

CString KcWebRequestMgr::UpgradeAddressOf(const CString& strError, const CString& strWorldFolder) {
  const int marker = strError.Find("WORLDSERVER:");
  if (marker < 0) return CString();
  CString address = strError.Mid(marker + 12);
  address.Trim();
  const int end = address.FindOneOf(" \t\r\n");
  if (end >= 0) address = address.Left(end);
  CString server, object, worldServer, worldObject;
  INTERNET_PORT port = 0, worldPort = 0;
  bool secure = false, worldSecure = false;
  if (!KcInternetSession::ParseHttpURL(address, server, object, port, secure, nullptr) ||
      !KcInternetSession::ParseHttpURL(strWorldFolder, worldServer, worldObject, worldPort, worldSecure, nullptr))
    return CString();
  return secure && address.Left(8).CompareNoCase("https://") == 0 && server.CompareNoCase(worldServer) == 0
             ? address
             : CString();
}

KcInternetSession* KcWebRequestMgr::CreateInternetSession() {
  return KcInternetSession::SafeCreate(nullptr, kConnectTimeout, kReceiveTimeout);
}

CString KcWebRequestMgr::GetSessionId() {
  CSingleLock lock(&m_lock, TRUE);
  return m_host->GetSessionId();
}

void KcWebRequestMgr::SetSessionId(const CString& strSessionId) {
  CSingleLock lock(&m_lock, TRUE);
  m_host->SetSessionId(strSessionId);
}

void KcWebRequestMgr::ForgetLostSession(const CString& strSessionId) {
  if (strSessionId.IsEmpty() || strSessionId == "-1") return;
  {
    CSingleLock lock(&m_lock, TRUE);
    if (m_host->GetSessionId() == strSessionId) m_host->SetSessionId("-1");
  }
  CString logoff;
  if (m_pKeepAlive != nullptr && BuildLogoffUrl(strSessionId, logoff)) m_pKeepAlive->DropLogoff(logoff);
}

void KcWebRequestMgr::ReportError(int nCode, const CString& strText) { m_host->ReportError(strText, nCode); }

KcDataCache* KcWebRequestMgr::CreateDataCache(KcAxlContext*, KcDataObj* dataObject, KcQueryObj* query) {
  auto* pCache = new KcWebDataCache(this, query, dataObject);
  CSingleLock lock(&m_lock, TRUE);
  m_caches.AddTail(pCache);
  return pCache;
}

void KcWebRequestMgr::ReleaseDataCache(KcDataCache* cache) {
  cache->CancelFetches();
  CSingleLock lock(&m_lock, TRUE);
  m_caches.Remove(cache);
  for (POSITION position = m_pendingRequests.GetHeadPosition(); position != nullptr;) {
    const POSITION current = position;
    KcPendingDataRequest* pRequest = m_pendingRequests.GetNext(position);
    if (pRequest->m_pCache == cache) {
      m_pendingRequests.RemoveAt(current);
      delete pRequest;
    }
  }
}

void KcWebRequestMgr::CancelRequests(KcDataCache* cache) { cache->CancelFetches(); }

void KcWebRequestMgr::PurgeDetachedCaches() {
  CSingleLock lock(&m_lock, TRUE);
  for (KcDataCacheDLPiter it(m_caches); !it.Done(); it.Next()) {
    KcDataCache* pCache = it.Current();
    KcDataObj* pDataObj = nullptr;
    if (pCache->GetDataSet(&pDataObj)) {
      pDataObj->Release();
      continue;
    }
    m_caches.Remove(pCache);
    for (POSITION position = m_pendingRequests.GetHeadPosition(); position != nullptr;) {
      const POSITION current = position;
      KcPendingDataRequest* pRequest = m_pendingRequests.GetNext(position);
      if (pRequest->m_pCache == pCache) {
        m_pendingRequests.RemoveAt(current);
        delete pRequest;
      }
    }
  }
}

int KcWebRequestMgr::GetPendingRequestCount() {
  CSingleLock lock(&m_lock, TRUE);
  return static_cast<int>(m_pendingRequests.GetCount());
}

KcWebFetch* KcWebRequestMgr::FindJoinableFetch(KcWebDataCache* pCache, KcQueryObj* pQuery,
                                               KcWebRequestThread** ppThread) {
  for (KcDataCacheDLPiter it(m_caches); !it.Done(); it.Next()) {
    auto* pOther = dynamic_cast<KcWebDataCache*>(it.Current());
    if (pOther == nullptr || pOther == pCache) continue;
    KcQueryObj* pOtherQuery = nullptr;
    if (!pOther->GetQueryObj(&pOtherQuery)) continue;
    bool same = pOtherQuery->GetName() == pQuery->GetName() &&
                pOtherQuery->GetParamValues().GetCount() == pQuery->GetParamValues().GetCount();
    for (POSITION a = pQuery->GetParamValues().GetHeadPosition(), b = pOtherQuery->GetParamValues().GetHeadPosition();
         same && a != nullptr && b != nullptr;)
      same = pQuery->GetParamValues().GetNext(a)->Equals(pOtherQuery->GetParamValues().GetNext(b));
    pOtherQuery->Release();
    if (!same) continue;
    KcWebFetch* pFetch = pOther->GetJoinableFetch();
    if (pFetch == nullptr) continue;
    *ppThread = pOther->GetDataThread();
    return pFetch;
  }
  return nullptr;
}

int KcWebRequestMgr::CountRunningDataThreads() const {
  int count = 0;
  for (POSITION position = m_runningRequests.GetHeadPosition(); position != nullptr;)
    if (m_runningRequests.GetNext(position)->GetRequestType() == KcWebRequestThread::requestData) ++count;
  return count;
}

int KcWebRequestMgr::LoadDataCache(KcDataCache* cache, const KcWBox* box) {
  auto* pCache = dynamic_cast<KcWebDataCache*>(cache);
  if (pCache == nullptr) return -1;
  KcQueryObj* pQuery = nullptr;
  if (!pCache->GetQueryObj(&pQuery)) return -1;
  const bool provider = pQuery->GetName() == "JOV_QUERY" && pQuery->GetConnName() == "JOV";
  if (provider) {
    // The rows come from the container's data provider, at once; without
    // one the request waits.
    pQuery->Release();
    if (m_pDataProvider == nullptr) return 0;
    DeliverProviderRows(pCache);
    return 1;
  }
  // Equal queries share a fetch whose first packet is in.
  if (box == nullptr) {
    KcWebFetch* pShared = nullptr;
    KcWebRequestThread* pThread = nullptr;
    bool taken = false;
    {
      CSingleLock lock(&m_lock, TRUE);
      pShared = FindJoinableFetch(pCache, pQuery, &pThread);
      if (pShared != nullptr) {
        pCache->JoinFetch(pShared);
        auto* pDataThread = dynamic_cast<KcWebRequestDataThread*>(pThread);
        if (pDataThread != nullptr && pDataThread->AddCache(pCache)) {
          pCache->AddDataThread(pDataThread);
          taken = true;
        }
      }
    }
    if (pThread != nullptr) pThread->Release();
    if (pShared != nullptr) {
      pQuery->Release();
      if (!taken) {
        KcDataObj* pDataObj = nullptr;
        if (pCache->GetDataSet(&pDataObj)) {
          CSingleLock fetchLock(&pShared->GetLock(), TRUE);
          KcRowDLP empty;
          pDataObj->OnDataReceived(pShared->GetRows() != nullptr ? pShared->GetRows() : &empty, false, true);
          pDataObj->Release();
        }
      }
      const int serial = pShared->GetSerial();
      pShared->Release();
      return serial;
    }
  }
  pQuery->Release();
  DWORD limit = kDefaultMaxDataRequests;
  KcRegistry registry(HKEY_CURRENT_USER);
  if (!registry.GetIntValue(kProductRegistryKey, "MaxConcurrentDataRequests", limit))
    limit = kDefaultMaxDataRequests;
  if (limit != 0 && CountRunningDataThreads() >= static_cast<int>(limit)) {
    CSingleLock lock(&m_lock, TRUE);
    m_pendingRequests.AddTail(new KcPendingDataRequest(pCache, box));
    return 0;
  }
  KcWebFetch* pFetch = pCache->BeginFetch(box);
  if (pFetch == nullptr) return -1;
  const int serial = StartDataThread(pCache, pFetch);
  pFetch->Release();
  return serial;
}

int KcWebRequestMgr::StartDataThread(KcWebDataCache* pCache, KcWebFetch* pFetch) {
  KcQueryObj* pQuery = nullptr;
  if (!pCache->GetQueryObj(&pQuery)) return -1;
  KcWebRequestDataThread* pThread = nullptr;
  if (m_host->IsLocalServerMode()) {
    ISession* pSession = m_host->GetLocalSession();
    IWorld* pWorld = m_host->GetLocalWorld();
    if (pSession != nullptr && pWorld != nullptr)
      pThread = new KcWebRequestDataThread(this, pCache, pFetch, pQuery, pSession, pWorld);
  } else {
    pThread = new KcWebRequestDataThread(this, pCache, pFetch, pQuery);
  }
  pQuery->Release();
  if (pThread == nullptr) return -1;
  pFetch->SetSerial(pThread->GetSerial());
  m_host->OnRequestStarting();
  pCache->AddDataThread(pThread);
  m_runningRequests.AddTail(pThread);  // the list's reference is the creation's
  m_host->SetWorking(true);
  if (!pThread->Start()) {
    pCache->RemoveDataThread(pThread);
    RemoveRunning(pThread);
    SwitchWorkingOffWhenIdle();
    pCache->SetRequestTreeValid(false);
    ReportError(1, m_host->LoadString(IDS_ERR_OUT_OF_MEMORY));
    return -1;
  }
  return pThread->GetSerial();
}

int KcWebRequestMgr::StartNextPendingRequest() {
  CSingleLock lock(&m_lock, TRUE);
  KcPendingDataRequest* pRequest = m_pendingRequests.GetHead();
  if (pRequest == nullptr) return -1;
  KcWebFetch* pFetch = pRequest->m_pCache->BeginFetch(pRequest->m_box ? &*pRequest->m_box : nullptr);
  int serial = -1;
  if (pFetch != nullptr) {
    serial = StartDataThread(pRequest->m_pCache, pFetch);
    pFetch->Release();
    // A held-back request that cannot start leaves the queue, and its data
    // object hears why instead of waiting for ever.
    KcDataObj* pDataObj = nullptr;
    if (serial < 0 && pRequest->m_pCache->GetDataSet(&pDataObj)) {
      pDataObj->OnQueryError(m_host->LoadString(IDS_ERR_OUT_OF_MEMORY), true);
      pDataObj->Release();
    }
  }
  m_pendingRequests.RemoveHead();
  delete pRequest;
  return serial;
}

CString KcWebRequestMgr::GetExecSqlResult() { return m_strExecSqlResult; }

bool KcWebRequestMgr::ExecLocalSql(const CString& strConnection, const CString& strSql) {
  ISession* pSession = m_host->GetLocalSession();
  IWorld* pWorld = m_host->GetLocalWorld();
  if (pSession == nullptr || pWorld == nullptr) return false;
  IRequestContext* pContext = nullptr;
  BSTR message = nullptr;
  // The statement passes as UTF-8, unchanged.
  HRESULT hr = pWorld->CreateExecuteContext(pSession, WideText(strConnection).c_str(), WideText(strSql).c_str(), &pContext,
                                            &message);
  const CString error = TakeServerText(message);
  if (FAILED(hr) || pContext == nullptr) {
    ReportError(5, error);
    m_strExecSqlResult = error;
    ReleaseNow(pContext);
    return false;
  }
  BSTR result = nullptr;
  hr = pContext->ExecuteRequest(&result);
  m_strExecSqlResult = TakeServerText(result);
  pContext->Release();
  if (FAILED(hr)) {
    ReportError(5, CString());
    m_strExecSqlResult.Empty();
    return false;
  }
  return true;
}

bool KcWebRequestMgr::SendExecuteSql(const CString& strUrl, CString& strResult, CString& strError) {
  KcInternetSession* pSession = GetSession();
  if (pSession == nullptr) return false;
  CHttpConnection* pConnection = nullptr;
  CHttpFile* pFile = nullptr;
  bool ok = false;
  try {
    CString object;
    pConnection = pSession->GetBinaryConnection(strUrl, object, &strError);
    if (pConnection != nullptr) {
      const bool secure = strUrl.Left(6).CompareNoCase("https:") == 0;
      pFile = pConnection->OpenRequest("GET", object, nullptr, 1, nullptr, nullptr,
                                       KcInternetSession::REQUEST_FLAGS | (secure ? INTERNET_FLAG_SECURE : 0));
      pFile->SendRequest();
      DWORD status = 0;
      CString body;
      KcInternetSession::GetResponse(pFile, status, &body, &strError);
      const CString text = KcInternetSession::ExtractHtmlBody(body);
      ok = status >= 200 && status < 300;
      (ok ? strResult : strError) = text;
    }
  } catch (CException* e) {
    char text[257] = {};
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
  return ok;
}

bool KcWebRequestMgr::ExecSql(KcAxlContext*, const CString& connectionName, const CString& sql,
                              const KcSqlParamValueList& values) {
  m_host->ClearReportedErrors();
  m_strExecSqlResult.Empty();
  // The servers take a statement's text only: values are never spliced into
  // it, so a statement with values does not run.
  if (!values.IsEmpty()) return false;
  if (m_host->IsLocalServerMode()) {
    if (!ExecLocalSql(connectionName, sql)) return false;
  } else {
    CString url, result, error;
    if (!BuildExecuteSqlUrl(connectionName, sql, url)) return false;
    if (!SendExecuteSql(url, result, error)) {
      ReportError(5, error);
      m_strExecSqlResult = error;
      return false;
    }
    m_strExecSqlResult = result;
  }
  if (m_strExecSqlResult.Find(kResultMarker) < 0)
    m_strExecSqlResult = m_host->LoadString(IDS_EXECUTION_SUCCESSFUL);
  else
    m_strExecSqlResult.Replace("\r\n", "");
  return true;
}

namespace {

// The provider's value as a database variant; a text of an integer or a
// real SQL column goes as that number's text.
void ProviderValue(const VARIANT& value, LONG nSqlType, CDBVariant& out) {
  switch (value.vt) {
    case VT_I2:
      out.m_dwType = DBVT_SHORT;
      out.m_iVal = value.iVal;
      break;
    case VT_I4:
      out.m_dwType = DBVT_LONG;
      out.m_lVal = value.lVal;
      break;
    case VT_R4:
      out.m_dwType = DBVT_SINGLE;
      out.m_fltVal = value.fltVal;
      break;
    case VT_R8:
      out.m_dwType = DBVT_DOUBLE;
      out.m_dblVal = value.dblVal;
      break;
    case VT_DATE: {
      SYSTEMTIME time{};
      if (!::VariantTimeToSystemTime(value.date, &time)) break;
      out.m_dwType = DBVT_DATE;
      out.m_pdate = new TIMESTAMP_STRUCT{static_cast<SHORT>(time.wYear), time.wMonth, time.wDay, time.wHour,
                                         time.wMinute, time.wSecond, 0};
      break;
    }
    case VT_BSTR: {
      CString text(korvane::ole::Utf8FromBstr(value.bstrVal).c_str());
      if (nSqlType == 2 || nSqlType == 4 || nSqlType == 5 || nSqlType == -6 || nSqlType == -5)
        text.Format("%ld", std::strtol(text, nullptr, 10));
      else if (nSqlType == 3 || nSqlType == 6 || nSqlType == 7 || nSqlType == 8)
        text.Format("%g", std::strtod(text, nullptr));
      out.m_dwType = DBVT_STRING;
      out.m_pstring = new CString(text);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void KcWebRequestMgr::DeliverProviderRows(KcWebDataCache* pCache) {
  auto* pProvider = static_cast<IKorDataProvider*>(m_pDataProvider);
  LONG nColumns = 0, nRows = 0;
  if (FAILED(pProvider->GetColumnCount(&nColumns)) || nColumns < 0) nColumns = 0;
  auto* pInfo = new KcRowInfo;
  pInfo->SetColumnCount(static_cast<int>(nColumns));
  std::vector<LONG> types(static_cast<size_t>(nColumns), 0);
  for (LONG column = 0; column < nColumns; ++column) {
    CColumnInfo description;
    if (FAILED(pProvider->GetColumnInfo(column, &description))) continue;
    KcColumnInfo* pColumn = pInfo->GetColumnInfo(static_cast<int>(column));
    pColumn->SetColumnName(description.getName());
    pColumn->SetColumnType(static_cast<KcColumnInfo::KeType>(description.getType()));
    types[static_cast<size_t>(column)] = description.getType();
  }
  if (FAILED(pProvider->GetRowCount(&nRows)) || nRows < 0) nRows = 0;
  auto* pLocale = new KcDataLocale;
  KcRowDLP rows;
  for (LONG row = 0; row < nRows; ++row) {
    auto* pRow = new KcRow;
    pRow->SetRowInfo(pInfo);
    pRow->SetDataLocale(pLocale);
    for (LONG column = 0; column < nColumns; ++column) {
      VARIANT value;
      ::VariantInit(&value);
      CDBVariant field;
      if (SUCCEEDED(pProvider->GetValue(row, column, &value)))
        ProviderValue(value, types[static_cast<size_t>(column)], field);
      pRow->GetColumnValue(static_cast<int>(column))->SetDBVariant(field);
      ::VariantClear(&value);
    }
    rows.AddTail(pRow);
    pRow->Release();
  }
  pLocale->Release();
  pInfo->Release();
  KcDataObj* pDataObj = nullptr;
  if (!pCache->GetDataSet(&pDataObj)) return;
  pDataObj->OnDataReceived(&rows, false, true);
  pDataObj->Release();
}

bool KcWebRequestMgr::SetDataProvider(IUnknown* pProvider) {
  IUnknown* pInterface = nullptr;
  if (pProvider == nullptr ||
      FAILED(pProvider->QueryInterface(IID_IKorDataProvider, reinterpret_cast<void**>(&pInterface))))
    return false;
  ReleaseNow(m_pDataProvider);
  m_pDataProvider = pInterface;
  return true;
}

// --- Scenes, images, completion --------------------------------------------------

bool KcWebRequestMgr::RequestDownload(bool bScene, const CString& strName) {
  CString url;
  if (!(bScene ? BuildSceneUrl(strName, url) : BuildImageUrl(strName, url))) return false;
  const CString location = m_host->GetLocation();
  if (KcWebRequestThread* pDone = FindRequestThread(m_completedRequests, bScene, location, strName)) {
    auto* pAction = new KcOnRequestThreadComplete(this, pDone);
    if (!m_host->PostCompletion(pAction)) delete pAction;
    return true;
  }
  // A fetch on its way answers this request too, unless it was cancelled:
  // that one ends without its scene, so a new fetch starts.
  if (FindRequestThread(m_runningRequests, bScene, location, strName, true) != nullptr) return true;
  KcWebRequestThread* pThread = nullptr;
  if (bScene)
    pThread = new KcWebRequestSceneThread(this, url, m_host->GetLocation(), strName);
  else
    pThread = new KcWebRequestImageThread(this, url, m_host->GetLocation(), strName);
  m_host->OnRequestStarting();
  m_runningRequests.AddTail(pThread);
  m_host->SetWorking(true);
  if (!pThread->Start()) {
    RemoveRunning(pThread);
    SwitchWorkingOffWhenIdle();
    ReportError(1, m_host->LoadString(IDS_ERR_OUT_OF_MEMORY));
    return false;
  }
  return true;
}

bool KcWebRequestMgr::RequestScene(const CString& strName) { return RequestDownload(true, strName); }

bool KcWebRequestMgr::RequestImage(const CString& strName) { return RequestDownload(false, strName); }

void KcWebRequestMgr::CancelSceneRequest(const CString& strLocation, const CString& strName) {
  if (KcWebRequestThread* pThread = FindRequestThread(m_runningRequests, true, strLocation, strName))
    pThread->Cancel(true);
  SwitchWorkingOffWhenIdle();
}

KcWebRequestThread* KcWebRequestMgr::FindRequestThread(const KcWebRequestThreadDLP& list, bool bScene,
                                                       const CString& strLocation, const CString& strName,
                                                       bool bLiveOnly) {
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    KcWebRequestThread* pThread = list.GetNext(position);
    if (bLiveOnly && pThread->IsCancelled()) continue;
    if (auto* pScene = dynamic_cast<KcWebRequestSceneThread*>(pThread)) {
      if (bScene && pScene->GetLocation().CompareNoCase(strLocation) == 0 &&
          pScene->GetSceneName().CompareNoCase(strName) == 0)
        return pThread;
    } else if (auto* pImage = dynamic_cast<KcWebRequestImageThread*>(pThread)) {
      if (!bScene && pImage->GetLocation().CompareNoCase(strLocation) == 0 &&
          pImage->GetImageName().CompareNoCase(strName) == 0)
        return pThread;
    }
  }
  return nullptr;
}

void KcWebRequestMgr::CancelAllRequests() {
  {
    CSingleLock lock(&m_lock, TRUE);
    while (!m_pendingRequests.IsEmpty()) delete m_pendingRequests.RemoveHead();
  }
  TPtrList<KcWebRequestThread> running;
  for (POSITION position = m_runningRequests.GetHeadPosition(); position != nullptr;) {
    KcWebRequestThread* pThread = m_runningRequests.GetNext(position);
    pThread->AddRef();
    running.AddTail(pThread);
  }
  for (POSITION position = running.GetHeadPosition(); position != nullptr;) running.GetNext(position)->Cancel(false);
  while (!running.IsEmpty()) {
    KcWebRequestThread* pThread = running.RemoveHead();
    pThread->Cancel(true);
    pThread->Release();
  }
  m_host->SetWorking(false);
}

void KcWebRequestMgr::ClearCompletedRequests() {
  while (!m_completedRequests.IsEmpty()) m_completedRequests.RemoveHead()->Release();
}

void KcWebRequestMgr::RemoveRunning(KcWebRequestThread* pThread) {
  if (m_runningRequests.Remove(pThread)) pThread->Release();
}

void KcWebRequestMgr::SwitchWorkingOffWhenIdle() {
  if (m_runningRequests.IsEmpty()) m_host->SetWorking(false);
}

void KcWebRequestMgr::PostCompletion(KcWebRequestThread* pThread) {
  auto* pAction = new KcOnRequestThreadComplete(this, pThread);
  if (!m_host->PostCompletion(pAction)) delete pAction;
}

bool KcWebRequestMgr::IsOlderLibrary(WORD wVersion, const CString& strRequired) {
  CString loaded;
  loaded.Format("%d.%.2d", (wVersion >> 8) & 0xFF, wVersion & 0xFF);
  return std::atof(loaded.GetString()) < std::atof(strRequired.GetString());
}

bool KcWebRequestMgr::InstallLibrary(const CString& strName, const CString& bytes) {
  KcFunctionLibrary* pLibrary = m_host->LoadDownloadedLibrary(strName, bytes);
  if (pLibrary == nullptr) return false;
  WORD loaded = 0;
  const bool bNewer = !m_host->GetLoadedLibraryVersion(strName, loaded) ||
                      static_cast<WORD>(pLibrary->GetVersionInfo().dwLibraryVersion) > loaded;
  if (bNewer) m_host->ReplaceLibrary(pLibrary);
  pLibrary->Release();
  return bNewer;
}

void KcWebRequestMgr::OnThreadSucceeded(KcWebRequestThread* pThread) {
  const CString session = pThread->GetSessionId();
  if (session != "-1") SetSessionId(session);
  if (m_host->HasDocument() && !m_host->IsLocalServerMode()) StartKeepAlive();
  switch (pThread->GetRequestType()) {
    case KcWebRequestThread::requestScene: {
      auto* pScene = static_cast<KcWebRequestSceneThread*>(pThread);
      pScene->InstallLibraries();
      m_host->OnSceneArrived(pScene->GetLocation(), pScene->GetSceneName(), pScene->GetScene());
      break;
    }
    case KcWebRequestThread::requestImage: {
      auto* pImage = static_cast<KcWebRequestImageThread*>(pThread);
      m_host->OnImageArrived(pImage->GetLocation(), pImage->GetImageName());
      break;
    }
    case KcWebRequestThread::requestData: {
      static_cast<KcWebRequestDataThread*>(pThread)->LeaveCaches();
      RemoveRunning(pThread);
      StartNextPendingRequest();
      SwitchWorkingOffWhenIdle();
      return;
    }
    default:
      return;
  }
  if (m_completedRequests.Find(pThread) != nullptr) return;
  pThread->AddRef();
  m_completedRequests.AddTail(pThread);
  RemoveRunning(pThread);
  SwitchWorkingOffWhenIdle();
}

void KcWebRequestMgr::OnThreadFailed(KcWebRequestThread* pThread) {
  const CString error = pThread->GetErrorText();
  switch (pThread->GetRequestType()) {
    case KcWebRequestThread::requestScene: {
      auto* pScene = static_cast<KcWebRequestSceneThread*>(pThread);
      m_host->OnSceneFailed(pScene->GetLocation(), pScene->GetSceneName(), error);
      break;
    }
    case KcWebRequestThread::requestImage: {
      auto* pImage = static_cast<KcWebRequestImageThread*>(pThread);
      m_host->OnImageFailed(pImage->GetLocation(), pImage->GetImageName(), error);
      break;
    }
    case KcWebRequestThread::requestData: {
      static_cast<KcWebRequestDataThread*>(pThread)->LeaveCaches();
      if (!error.IsEmpty()) m_host->ReportControlError(9, error);
      break;
    }
    default:
      break;
  }
  const bool data = pThread->GetRequestType() == KcWebRequestThread::requestData;
  RemoveRunning(pThread);
  if (data) StartNextPendingRequest();
  SwitchWorkingOffWhenIdle();
}

void KcWebRequestMgr::OnThreadCanceled(KcWebRequestThread* pThread) {
  const bool data = pThread->GetRequestType() == KcWebRequestThread::requestData;
  if (data) {
    static_cast<KcWebRequestDataThread*>(pThread)->LeaveCaches();
  }
  RemoveRunning(pThread);
  if (data) StartNextPendingRequest();
  SwitchWorkingOffWhenIdle();
}

bool KcWebRequestMgr::IsServerCapable() {
  if (m_host->IsLocalServerMode()) return true;
  CString folder, world;
  KcInternetSession* pSession = GetSession();
  if (pSession == nullptr || !m_host->SplitWorldUrl(folder, world)) return false;
  if (pSession->CheckJavaViewerSupport(folder, nullptr, nullptr)) return true;
  int major = 0;
  return pSession->CheckKorIISServerVersion(folder, nullptr, major, nullptr) && major > 3;
}

void KcWebRequestMgr::NoteClientActivity() {
  if (!m_host->HasDocument() || m_host->IsLocalServerMode() || GetSessionId() == "-1") return;
  if (m_pKeepAlive != nullptr) m_pKeepAlive->NoteActivity();
}

void KcWebRequestMgr::StartKeepAlive() {
  CString keepAlive, activity, logoff;
  if (m_pKeepAlive == nullptr || !BuildKeepAliveUrl(keepAlive) || !BuildClientActivityUrl(activity) ||
      !BuildLogoffUrl(logoff))
    return;
  if (keepAlive == m_strKeepAliveUrl) return;
  m_pKeepAlive->SetUrls(keepAlive, activity, logoff);
  m_host->OnRequestStarting();
  if (m_strKeepAliveUrl.IsEmpty() && !m_pKeepAlive->Start()) return;
  m_strKeepAliveUrl = keepAlive;
}

void KcWebRequestMgr::StopKeepAlive() {
  if (m_pKeepAlive != nullptr && !m_strKeepAliveUrl.IsEmpty()) m_pKeepAlive->Cancel(true);
}
