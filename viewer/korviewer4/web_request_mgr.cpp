#include "viewer/korviewer4/web_request_mgr.h"

#include "axl/world/data_obj.h"
#include "axl/world/query_obj.h"
#include "datapak/data_packet.h"
#include "datapak/row.h"
#include "platform/kernel/codepage.h"
#include "viewer/korviewer4/kor_scene_doc.h"
#include "viewer/korviewer4/korviewer_ids.h"
#include "viewer/korviewer4/nav_view.h"

namespace {

// How long one wait for the next packet of the local server lasts before
// the worker looks whether its request was cancelled.
constexpr unsigned kPacketWaitMillis = 200;

template <typename T>
void ReleaseNow(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

CString TakeText(BSTR text) {
  const CString result = korvane::ole::Utf8FromBstr(text).c_str();
  SysFreeString(text);
  return result;
}

std::u16string Wide(const CString& text) {
  return korvane::Utf8ToUtf16(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
}

tagFILEFORMAT BinaryFormat() {
  tagFILEFORMAT format{};
  format.m_size = sizeof format;
  format.m_format = FORMAT_BINARY;
  format.m_platform = PLATFORM_WIN32;
  format.m_dataformat = DATAFORMAT_ROWSET;
  return format;
}

// Runs one query on the world of the session to its last packet; the rows,
// or false with the error text.
bool RunLocalQuery(ISession* pSession, IWorld* pWorld, const CString& queryName, KcRowDLP& rows, CString& error,
                   const KcWebDataCache& cache, unsigned started) {
  IRequestContext* lookup = nullptr;
  BSTR message = nullptr;
  HRESULT hr = pWorld->CreateResourceContext(pSession, &lookup, &message);
  error = TakeText(message);
  IQuery* pQuery = nullptr;
  if (SUCCEEDED(hr)) hr = pWorld->GetQuery(lookup, Wide(queryName).c_str(), &pQuery);
  IRequestContext* context = nullptr;
  if (SUCCEEDED(hr)) {
    tagFILEFORMAT format = BinaryFormat();
    message = nullptr;
    hr = pWorld->CreateQueryContext(pSession, pQuery, u"", -1, &format, &context, &message);
    const CString text = TakeText(message);
    if (!text.IsEmpty()) error = text;
  }
  bool finished = false;
  while (SUCCEEDED(hr) && context != nullptr && !finished && cache.Generation() == started) {
    IRequestFile* file = nullptr;
    hr = pWorld->GetNextDataPacket(context, &file, kPacketWaitMillis);
    if (hr == S_OK && file != nullptr) {
      BSTR name = nullptr;
      if (SUCCEEDED(file->get_FileName(&name))) {
        const CString path = TakeText(name);
        KcDataPacket packet(&rows);
        CString packetError;
        if (!packet.ReadFile(path, nullptr, &packetError)) {
          error = packetError;
          hr = E_FAIL;
        } else {
          finished = packet.IsLastPacket();
        }
      }
    } else if (FAILED(hr)) {
      BSTR text = nullptr;
      context->GetLastError(&text);
      const CString contextError = TakeText(text);
      if (!contextError.IsEmpty()) error = contextError;
    } else if (hr != S_OK) {
      finished = true;  // no packet left
      hr = S_OK;
    }
    ReleaseNow(file);
  }
  if (context != nullptr) {
    long requestId = 0;
    if (SUCCEEDED(context->get_RequestId(&requestId))) pSession->CloseRequest(requestId);
  }
  ReleaseNow(context);
  ReleaseNow(pQuery);
  ReleaseNow(lookup);
  if (SUCCEEDED(hr) && finished) return true;
  if (error.IsEmpty()) error.Format("Query '%s' failed (0x%08X)", queryName.GetString(), static_cast<unsigned>(hr));
  return false;
}

}  // namespace

KcWebRequestMgr::KcWebRequestMgr(KcNavView* pView) : m_pView(pView) {}

KcWebRequestMgr::~KcWebRequestMgr() {
  CancelAll();
  ReleaseNow(m_pDataProvider);
}

KcKorSceneDoc* KcWebRequestMgr::GetDocument() const {
  return m_pView != nullptr ? dynamic_cast<KcKorSceneDoc*>(m_pView->GetDocument()) : nullptr;
}

KcDataCache* KcWebRequestMgr::CreateDataCache(KcAxlContext*, KcDataObj* dataObject, KcQueryObj* query) {
  auto* cache = new KcWebDataCache(query, dataObject);
  m_caches.AddTail(cache);
  return cache;
}

void KcWebRequestMgr::ReleaseDataCache(KcDataCache* cache) {
  cache->CancelFetches();
  m_caches.Remove(cache);
}

void KcWebRequestMgr::CancelRequests(KcDataCache* cache) { cache->CancelFetches(); }

int KcWebRequestMgr::LoadDataCache(KcDataCache* cache, const KcWBox*) {
  KcKorSceneDoc* pDocument = GetDocument();
  if (!m_caches.Contains(cache) || pDocument == nullptr || pDocument->GetSession() == nullptr ||
      pDocument->GetWorld() == nullptr)
    return -1;
  auto* webCache = static_cast<KcWebDataCache*>(cache);
  webCache->AddRef();
  ++webCache->Pending();
  ++m_nRunning;
  const unsigned generation = webCache->Generation();
  std::lock_guard<std::mutex> guard(m_threadsLock);
  m_threads.emplace_back([this, webCache, generation] { Fetch(webCache, generation); });
  return 0;
}

void KcWebRequestMgr::Fetch(KcWebDataCache* cache, unsigned generation) {
  KcQueryObj* query = nullptr;
  KcDataObj* dataObject = nullptr;
  KcKorSceneDoc* pDocument = GetDocument();
  ISession* pSession = pDocument != nullptr ? pDocument->GetSession() : nullptr;
  IWorld* pWorld = pDocument != nullptr ? pDocument->GetWorld() : nullptr;
  if (pSession != nullptr && pWorld != nullptr && cache->GetQueryObj(&query) && cache->GetDataSet(&dataObject)) {
    pSession->AddRef();
    pWorld->AddRef();
    dataObject->OnIssueQuery(query->GetName(), true);
    KcRowDLP rows;
    CString error;
    const bool ok = RunLocalQuery(pSession, pWorld, query->GetName(), rows, error, *cache, generation);
    if (cache->Generation() != generation)
      dataObject->OnQueryCanceled(true);
    else if (!ok)
      dataObject->OnQueryError(error, true);
    else
      dataObject->OnDataReceived(&rows, true, true);
    pWorld->Release();
    pSession->Release();
  }
  if (dataObject != nullptr) dataObject->Release();
  if (query != nullptr) query->Release();
  --cache->Pending();
  --m_nRunning;
  cache->Release();
}

CString KcWebRequestMgr::GetExecSqlResult() { return m_strExecSqlResult; }

bool KcWebRequestMgr::ExecSql(KcAxlContext*, const CString& connectionName, const CString& sql,
                              const KcSqlParamValueList& values) {
  m_strExecSqlResult.Empty();
  KcKorSceneDoc* pDocument = GetDocument();
  if (pDocument == nullptr || pDocument->GetSession() == nullptr || pDocument->GetWorld() == nullptr) return false;
  // The local server takes a statement's text only: values are never
  // spliced into it, so a statement with values does not run here.
  if (!values.IsEmpty()) return false;
  IRequestContext* context = nullptr;
  BSTR message = nullptr;
  HRESULT hr = pDocument->GetWorld()->CreateExecuteContext(pDocument->GetSession(), Wide(connectionName).c_str(),
                                                           Wide(sql).c_str(), &context, &message);
  m_strExecSqlResult = TakeText(message);
  if (SUCCEEDED(hr) && context != nullptr) {
    BSTR result = nullptr;
    hr = context->ExecuteRequest(&result);
    m_strExecSqlResult = TakeText(result);
    if (FAILED(hr)) {
      BSTR text = nullptr;
      context->GetLastError(&text);
      m_strExecSqlResult = TakeText(text);
    }
  }
  ReleaseNow(context);
  return SUCCEEDED(hr);
}

void KcWebRequestMgr::ClearCompletedRequests() {}

bool KcWebRequestMgr::SetDataProvider(IUnknown* pProvider) {
  IUnknown* pInterface = nullptr;
  if (pProvider == nullptr ||
      FAILED(pProvider->QueryInterface(IID_IKorDataProvider, reinterpret_cast<void**>(&pInterface))))
    return false;
  ReleaseNow(m_pDataProvider);
  m_pDataProvider = pInterface;
  return true;
}

bool KcWebRequestMgr::IsBusy() const { return m_nRunning.load() > 0; }

void KcWebRequestMgr::CancelAll() {
  for (KcDataCacheDLPiter it(m_caches); !it.Done(); it.Next()) it.Current()->CancelFetches();
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> guard(m_threadsLock);
    threads.swap(m_threads);
  }
  for (std::thread& thread : threads) thread.join();
}
