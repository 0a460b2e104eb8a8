#include "korserver/select_request.h"

#include <unistd.h>

#include <new>

#include "common/dblink/log_writer.h"
#include "datapak/data_packet.h"
#include "datapak/row.h"
#include "datapak/temp_file.h"
#include "korserver/db_connection.h"
#include "korserver/module_state.h"
#include "korserver/request_file.h"
#include "korserver/text_conversions.h"
#include "korserver/world_server.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"
#include "resources/korserver/resource.h"

using korserver::FromWide;
using korserver::ToBstr;

namespace {

constexpr HRESULT kWaitTimedOut = static_cast<HRESULT>(0x00040200);
constexpr long kDefaultNextPacketWait = 120;

std::mutex g_packetFolderLock;
bool g_packetFolderSettled = false;

// Settles the temporary folder of packet files once.
void SettlePacketFolder() {
  std::lock_guard<std::mutex> guard(g_packetFolderLock);
  if (g_packetFolderSettled) return;
  KcWorldServer::SettleTempFolder();
  g_packetFolderSettled = true;
}

std::u16string Wide(const CString& text) {
  return korvane::Utf8ToUtf16(std::string_view(text, text.GetLength()));
}

}  // namespace

void ResetPacketFolder() {
  std::lock_guard<std::mutex> guard(g_packetFolderLock);
  g_packetFolderSettled = false;
}

HRESULT KcSelectRequest::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  return KcComObject::CreateInstance<KcSelectRequest>(pUnkOuter, riid, ppv);
}

KcSelectRequest* KcSelectRequest::Create() { return CreateObject<KcSelectRequest>(); }

KcSelectRequest::KcSelectRequest()
    : m_hComplete(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_hPacketAvailable(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_hNextPacket(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

KcSelectRequest::~KcSelectRequest() {
  if (m_pClient != nullptr) m_pClient->Release();
  if (m_pResultFile != nullptr) static_cast<IRequestFile*>(m_pResultFile)->Release();
  for (HANDLE hEvent : {m_hComplete, m_hPacketAvailable, m_hNextPacket})
    if (hEvent != nullptr) CloseHandle(hEvent);
}

HRESULT KcSelectRequest::WaitUntilComplete() {
  if (m_hComplete == nullptr) return E_FAIL;
  WaitForSingleObject(m_hComplete, INFINITE);
  std::lock_guard<std::mutex> guard(m_lock);
  return m_bSucceeded ? S_OK : E_FAIL;
}

HRESULT KcSelectRequest::SignalComplete(long success) {
  if (m_hComplete == nullptr) return E_FAIL;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_bSignalDeferral) {
    m_bSignalDeferred = true;
    m_nDeferredSignal = success;
    return S_OK;
  }
  HRESULT hr = E_UNEXPECTED;
  if (!m_bCompleted) {
    m_bCompleted = true;
    m_bSucceeded = success != 0;
    m_bCancelled = success == 0;
    hr = S_OK;
  }
  SetEvent(m_hComplete);
  return hr;
}

void KcSelectRequest::FailUnserved(const CString& strError) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_strError = strError;
  }
  SignalComplete(0);
}

bool KcSelectRequest::IsCancelled() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_bCancelled;
}

void KcSelectRequest::RecordConnectionError(IConnection* pConnection) {
  BSTR text = nullptr;
  if (SUCCEEDED(pConnection->GetLastError(&text))) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_strError = FromWide(text);
  }
  SysFreeString(text);
}

HRESULT KcSelectRequest::RunStatement(IConnection* pConnection, const KcBoundStatement& statement) {
  KcDbConnection* pOwn = KcDbConnection::FromInterface(pConnection);
  if (!statement.params.empty()) {
    // Values are only ever bound, so only the server's own connection runs
    // a statement that has them.
    if (pOwn == nullptr) return E_FAIL;
    pOwn->SetBoundParams(statement.params);
  }
  return pConnection->ExecuteStatement(Wide(statement.strSQL).c_str());
}

HRESULT KcSelectRequest::ProcessRequest(IConnection* connection) {
  if (connection == nullptr) return E_INVALIDARG;
  IPacketClient* pClient = nullptr;
  bool bStreaming = false;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    const bool bAgain = m_bStarted;
    m_bStarted = true;
    if (m_pResultFile != nullptr) static_cast<IRequestFile*>(m_pResultFile)->Release();
    m_pResultFile = nullptr;
    m_strError.Empty();
    if (bAgain) return E_UNEXPECTED;
    if (m_bCancelled) return E_FAIL;
    bStreaming = m_bStreaming;
    pClient = m_pClient;
    if (pClient != nullptr) pClient->AddRef();
  }
  const bool bStreamToClient = bStreaming && pClient != nullptr;
  HRESULT hr = connection->BeginStatementBlock(0);
  if (FAILED(hr)) {
    RecordConnectionError(connection);
  } else {
    for (const KcBoundStatement& statement : m_setup) {
      if (IsCancelled()) {
        hr = E_FAIL;
        break;
      }
      hr = RunStatement(connection, statement);
      if (FAILED(hr)) {
        RecordConnectionError(connection);
        break;
      }
    }
    if (SUCCEEDED(hr) && IsCancelled()) hr = E_FAIL;
    IRowset* pRowset = nullptr;
    if (SUCCEEDED(hr)) {
      KcDbConnection* pOwn = KcDbConnection::FromInterface(connection);
      if (!m_select.params.empty()) {
        if (pOwn != nullptr)
          pOwn->SetBoundParams(m_select.params);
        else
          hr = E_FAIL;
      }
      if (SUCCEEDED(hr)) {
        const unsigned long nOptions = m_bDirtyReads ? ROWSET_READONLY | ROWSET_NODIRTYFIELDCHECK : ROWSET_READONLY;
        hr = connection->OpenRowset(Wide(m_select.strSQL).c_str(), nOptions, &pRowset);
      }
      if (FAILED(hr)) RecordConnectionError(connection);
    }
    if (SUCCEEDED(hr)) {
      if (bStreamToClient) pClient->OnPacketStreamBegin(this);
      hr = FetchRows(connection, pRowset);
      if (bStreamToClient) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bSucceeded = SUCCEEDED(hr);
        m_bCompleted = true;
        m_bStreamEnded = true;
        m_bSignalDeferral = true;
        m_hrCompletion = hr;
        pClient->OnPacketStreamComplete(this, hr);
        if (m_pClient != nullptr) m_pClient->Release();
        m_pClient = nullptr;
      }
      const HRESULT hrClose = connection->CloseRowset(pRowset);
      if (SUCCEEDED(hr)) hr = hrClose;
      pRowset->Release();
    }
  }
  for (const KcBoundStatement& statement : m_cleanup) {
    const HRESULT hrCleanup = RunStatement(connection, statement);
    if (FAILED(hrCleanup) && SUCCEEDED(hr)) {
      RecordConnectionError(connection);
      hr = hrCleanup;
    }
  }
  const HRESULT hrEnd = connection->EndStatementBlock(FAILED(hr) ? 0 : 1);
  if (FAILED(hrEnd) && SUCCEEDED(hr)) {
    RecordConnectionError(connection);
    hr = hrEnd;
  }
  if (pClient != nullptr) pClient->Release();
  bool bReplay = false;
  long nReplay = 0;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_bSignalDeferral = false;
    bReplay = m_bSignalDeferred;
    nReplay = m_nDeferredSignal;
    m_bSignalDeferred = false;
  }
  if (bReplay) SignalComplete(nReplay);
  return hr;
}

HRESULT KcSelectRequest::FetchRows(IConnection* pConnection, IRowset* pRowset) {
  (void)pConnection;
  KcRowset* pOwnRowset = KcRowset::FromInterface(pRowset);
  if (pOwnRowset == nullptr) return E_FAIL;
  IPacketClient* pClient = nullptr;
  bool bStreaming;
  tagRESULT_STORAGE storage;
  unsigned long nRowLimit;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    bStreaming = m_bStreaming;
    pClient = m_pClient;
    if (pClient != nullptr) pClient->AddRef();
    storage = m_storage;
    nRowLimit = m_nRowLimit;
    pOwnRowset->AllowLocalFormatting(m_bAllowLocalFormatting);
  }
  const bool bStreamToClient = bStreaming && pClient != nullptr;
  KcRowDLP rows;
  unsigned long nRowCount = 0;
  unsigned long nPacketCount = 0;
  HRESULT hr = S_OK;
  while (!IsCancelled()) {
    long nEOF = 0;
    hr = pRowset->IsEOF(&nEOF);
    if (FAILED(hr) || nEOF != 0 || nRowCount == nRowLimit || IsCancelled()) break;
    KcRow* pRow = nullptr;
    hr = pOwnRowset->GetCurrentRow(&pRow);
    if (FAILED(hr)) break;
    rows.AddTail(pRow);
    pRow->Release();
    if (IsCancelled()) break;
    ++nRowCount;
    ++nPacketCount;
    hr = pRowset->MoveNext();
    if (FAILED(hr)) break;
    if (bStreamToClient && nPacketCount >= storage.m_packetSize) {
      const long nFirstRow = static_cast<long>(nRowCount - nPacketCount);
      KcRequestFile* pFile = nullptr;
      hr = WritePacket(rows, nFirstRow, static_cast<long>(nPacketCount), false, &pFile);
      if (FAILED(hr)) break;
      rows.RemoveAll();
      SetResultFile(pFile);
      const HRESULT hrClient = pClient->OnPacketAvailable(this, pFile, nFirstRow, static_cast<long>(nPacketCount));
      static_cast<IRequestFile*>(pFile)->Release();
      SetEvent(m_hPacketAvailable);
      nPacketCount = 0;
      if (SUCCEEDED(hrClient)) {
        hr = WaitForNextPacketRequest();
        if (FAILED(hr)) break;
        ResetEvent(m_hNextPacket);
      }
    }
    if (storage.m_content == CONTENT_BLOB || storage.m_content == CONTENT_ROW) break;
  }
  if (SUCCEEDED(hr)) {
    if (IsCancelled()) {
      hr = E_FAIL;
    } else if (nPacketCount > 0) {
      KcRequestFile* pFile = nullptr;
      hr = WritePacket(rows, static_cast<long>(nRowCount - nPacketCount), static_cast<long>(nPacketCount), true,
                       &pFile);
      if (SUCCEEDED(hr)) {
        SetResultFile(pFile);
        if (bStreamToClient) {
          {
            std::lock_guard<std::mutex> guard(m_lock);
            m_bSucceeded = true;
            m_bCompleted = true;
            m_bSignalDeferral = true;
            m_hrCompletion = S_OK;
          }
          pClient->OnPacketAvailable(this, pFile, static_cast<long>(nRowCount - nPacketCount),
                                     static_cast<long>(nPacketCount));
          SetEvent(m_hPacketAvailable);
        }
        static_cast<IRequestFile*>(pFile)->Release();
      }
    }
  }
  rows.RemoveAll();
  if (pClient != nullptr) pClient->Release();
  return hr;
}

HRESULT KcSelectRequest::WritePacket(KcRowDLP& rows, long nFirstRow, long nCount, bool bLast,
                                     KcRequestFile** ppFile) {
  *ppFile = nullptr;
  if (rows.IsEmpty()) return E_INVALIDARG;
  tagRESULT_STORAGE storage;
  bool bLocal;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    storage = m_storage;
    bLocal = m_bAllowLocalFormatting;
  }
  if ((storage.m_platform != PLATFORM_WIN32 && storage.m_platform != PLATFORM_WINCE) ||
      storage.m_format != FORMAT_BINARY)
    return E_NOTIMPL;
  KcRow* pFirst = rows.GetHead();
  if (pFirst == nullptr) return E_FAIL;
  if (storage.m_content == CONTENT_ROW) return E_NOTIMPL;
  if (storage.m_content != CONTENT_SET && storage.m_content != CONTENT_BLOB) return E_FAIL;
  if (storage.m_content == CONTENT_BLOB) {
    KcBlob* pBlob = pFirst->GetColumnCount() == 1 ? pFirst->GetBlobValue(0) : nullptr;
    if (pBlob == nullptr) return E_FAIL;
    KcRequestFile* pFile = KcRequestFile::Create();
    if (pFile == nullptr) return E_OUTOFMEMORY;
    pFile->AttachBlob(pBlob);
    *ppFile = pFile;
    return S_OK;
  }
  SettlePacketFolder();
  const CString strName = KcTempFile::GetInstance()->CreateTempFileName("~kpkt");
  if (strName.IsEmpty()) return E_FAIL;
  CString strError;
  {
    KcDataPacket packet(&rows);
    packet.AllowLocalFormatting(bLocal);
    if (!packet.WriteFile(strName, bLast, nFirstRow, nCount, KcDataPacket::eBinaryFormat, &strError)) {
      unlink(strName);
      if (!strError.IsEmpty()) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_strError = strError;
      }
      return E_FAIL;
    }
  }
  KcRequestFile* pFile = KcRequestFile::Create();
  if (pFile == nullptr) {
    unlink(strName);
    return E_OUTOFMEMORY;
  }
  pFile->SetFormat(DefaultFileFormat());
  pFile->SetFileName(strName);
  pFile->SetDeleteOnRelease(true);
  *ppFile = pFile;
  return S_OK;
}

void KcSelectRequest::SetResultFile(KcRequestFile* pFile) {
  static_cast<IRequestFile*>(pFile)->AddRef();
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_pResultFile != nullptr) static_cast<IRequestFile*>(m_pResultFile)->Release();
  m_pResultFile = pFile;
}

HRESULT KcSelectRequest::WaitForNextPacketRequest() {
  if (m_hComplete == nullptr || m_hNextPacket == nullptr) return E_FAIL;
  long nWait;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_bStreaming || m_pClient == nullptr) return E_UNEXPECTED;
    nWait = m_nNextPacketWait > 0 ? m_nNextPacketWait : kDefaultNextPacketWait;
  }
  const HANDLE handles[] = {m_hNextPacket, m_hComplete};
  const DWORD nResult = WaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(nWait) * 1000);
  if (nResult == WAIT_OBJECT_0) return S_OK;
  if (nResult == WAIT_OBJECT_0 + 1) {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bSucceeded ? S_OK : E_FAIL;
  }
  LOGINFO("%s", korserver::LoadModuleString(IDS_PACKET_WAIT_TIMED_OUT));
  return E_FAIL;
}

HRESULT KcSelectRequest::GetErrorMessage(BSTR* errMsg) {
  if (errMsg == nullptr) return E_INVALIDARG;
  *errMsg = nullptr;
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_bCompleted || m_bSucceeded) return E_UNEXPECTED;
  return ToBstr(m_strError, errMsg);
}

HRESULT KcSelectRequest::SetQueryGroup(LPCWSTR group) {
  if (group == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  m_strQueryGroup = FromWide(group);
  return S_OK;
}

HRESULT KcSelectRequest::GetQueryGroup(BSTR* group) {
  if (group == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  return ToBstr(m_strQueryGroup, group);
}

HRESULT KcSelectRequest::SetSelectStatement(LPCWSTR stmt) {
  if (stmt == nullptr) return E_INVALIDARG;
  return SetBoundSelectStatement(KcBoundStatement{FromWide(stmt), {}});
}

HRESULT KcSelectRequest::SetBoundSelectStatement(const KcBoundStatement& statement) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_bStarted) return E_UNEXPECTED;
  m_select = statement;
  return S_OK;
}

KcBoundStatement KcSelectRequest::GetBoundSelectStatement() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_select;
}

HRESULT KcSelectRequest::GetSelectStatement(BSTR* stmt) {
  if (stmt == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  return ToBstr(m_select.strSQL, stmt);
}

HRESULT KcSelectRequest::AddSetupStatement(LPCWSTR stmt) {
  if (stmt == nullptr) return E_INVALIDARG;
  return AddBoundSetupStatement(KcBoundStatement{FromWide(stmt), {}});
}

HRESULT KcSelectRequest::AddBoundSetupStatement(const KcBoundStatement& statement) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_bStarted) return E_UNEXPECTED;
  m_setup.push_back(statement);
  return S_OK;
}

HRESULT KcSelectRequest::AddCleanupStatement(LPCWSTR stmt) {
  if (stmt == nullptr) return E_INVALIDARG;
  return AddBoundCleanupStatement(KcBoundStatement{FromWide(stmt), {}});
}

HRESULT KcSelectRequest::AddBoundCleanupStatement(const KcBoundStatement& statement) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_bStarted) return E_UNEXPECTED;
  m_cleanup.push_back(statement);
  return S_OK;
}

HRESULT KcSelectRequest::SetSupportDirtyRead(long support) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_bStarted) return E_UNEXPECTED;
  m_bDirtyReads = support != 0;
  return S_OK;
}

HRESULT KcSelectRequest::SetAllowLocalFormatting(long support) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_bStarted) return E_UNEXPECTED;
  m_bAllowLocalFormatting = support != 0;
  return S_OK;
}

HRESULT KcSelectRequest::SetRowLimit(unsigned long rowLimit) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_bStarted) return E_UNEXPECTED;
  m_nRowLimit = rowLimit;
  return S_OK;
}

void KcSelectRequest::SetNextPacketWait(long nSeconds) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_nNextPacketWait = nSeconds;
}

HRESULT KcSelectRequest::SetResultStorage(tagRESULT_STORAGE* storage) {
  if (storage == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_bStarted) return E_UNEXPECTED;
  if (storage->m_size != sizeof(tagRESULT_STORAGE)) return E_FAIL;
  if ((storage->m_platform != PLATFORM_WIN32 && storage->m_platform != PLATFORM_WINCE) ||
      storage->m_format != FORMAT_BINARY)
    return E_NOTIMPL;
  m_storage = *storage;
  return S_OK;
}

HRESULT KcSelectRequest::SetPacketStreaming(long streamResults, IPacketClient* packetClient) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_bStarted && !m_bCompleted) return E_UNEXPECTED;
  if (streamResults != 0) {
    if (packetClient == nullptr) return E_FAIL;
    m_bStreaming = true;
    packetClient->AddRef();
    if (m_pClient != nullptr) m_pClient->Release();
    m_pClient = packetClient;
  } else {
    m_bStreaming = false;
    if (m_pClient != nullptr) m_pClient->Release();
    m_pClient = nullptr;
  }
  return S_OK;
}

HRESULT KcSelectRequest::GetResultFile(IRequestFile** requestFile) {
  if (requestFile == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  ResetEvent(m_hPacketAvailable);
  *requestFile = m_pResultFile;
  m_pResultFile = nullptr;
  return *requestFile != nullptr ? S_OK : E_FAIL;
}

HRESULT KcSelectRequest::RequestNextPacket() {
  if (m_hNextPacket == nullptr) return E_FAIL;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_bCompleted) return m_bSucceeded ? S_FALSE : E_FAIL;
  if (m_bStreaming) {
    if (m_bStreamEnded) return m_hrCompletion != S_OK ? E_FAIL : S_FALSE;
    if (m_pClient != nullptr) {
      SetEvent(m_hNextPacket);
      return S_OK;
    }
  }
  return E_UNEXPECTED;
}

HRESULT KcSelectRequest::WaitForPacket(unsigned long waitLimitMillis) {
  if (m_hPacketAvailable == nullptr || m_hComplete == nullptr) return E_FAIL;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_bCompleted) return m_bSucceeded ? S_FALSE : E_FAIL;
    if (m_bStreaming && m_bStreamEnded) return m_hrCompletion != S_OK ? E_FAIL : S_FALSE;
  }
  const HANDLE handles[] = {m_hPacketAvailable, m_hComplete};
  const DWORD nResult = WaitForMultipleObjects(2, handles, FALSE, waitLimitMillis);
  std::lock_guard<std::mutex> guard(m_lock);
  if (nResult == WAIT_OBJECT_0) return m_bCompleted ? S_FALSE : S_OK;
  if (nResult == WAIT_OBJECT_0 + 1) return m_bSucceeded ? S_FALSE : E_FAIL;
  if (nResult == WAIT_TIMEOUT) return kWaitTimedOut;
  return E_FAIL;
}
