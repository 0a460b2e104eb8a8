#include "korserver/connection_pool.h"

#include <algorithm>
#include <condition_variable>
#include <new>
#include <thread>

#include "common/dblink/data_source_admin.h"
#include "common/dblink/log_writer.h"
#include "korserver/db_connection.h"
#include "korserver/module_state.h"
#include "korserver/server_log.h"
#include "korserver/text_conversions.h"
#include "korserver/world_server.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"
#include "platform/ole/marshal.h"
#include "resources/korserver/resource.h"

using korserver::FromWide;
using korserver::LoadModuleString;
using korserver::ToBstr;

namespace korserver {

// How long a going pool waits for a thread after cancelling its statement.
constexpr DWORD kAfterCancelMs = 30000;

namespace {

// How long a starter waits for a new connection beyond the login time-out.
constexpr DWORD kStartMarginMs = 15000;
constexpr DWORD kLoginTimeoutMs = 30000;
// How often an idle thread looks whether its pool is going.
constexpr DWORD kIdleSliceMs = 1000;
std::atomic<long> g_lastConnectionNumber{0};

constexpr char kConnectionLogMutex[] = "KCCONNECTIONPOOL_LOG_LOCK";

// One line of the dynamic log of the current world server, when there is
// one. The log is looked up under the named mutex (waits of at most 30 s
// that keep the thread's messages flowing; a lookup that cannot get the
// mutex logs nothing) and then kept. It is kept while its server is the
// current one, not for the process: its references are the server's, and
// one held for the process would keep a server that has ended.
void LogConnection(const CString& strLine) {
  static std::mutex keptLock;
  static const KcWorldServer* pKeptServer = nullptr;  // compared only; no reference is held
  static IDynamicLog* pKeptLog = nullptr;
  KcWorldServer* pServer = nullptr;
  if (FAILED(GetWorldServer(&pServer))) return;
  IDynamicLog* pLog = nullptr;
  {
    std::lock_guard<std::mutex> guard(keptLock);
    if (pKeptServer == pServer && pKeptLog != nullptr) {
      pLog = pKeptLog;  // the log of the server held above
      pLog->AddRef();
    }
  }
  if (pLog == nullptr) {
    static const HANDLE hMutex = CreateMutexA(nullptr, FALSE, kConnectionLogMutex);
    if (hMutex != nullptr && korserver::WaitForMutexKeepingMessages(hMutex)) {
      if (SUCCEEDED(pServer->GetDynamicLog(&pLog)) && pLog != nullptr) {
        std::lock_guard<std::mutex> guard(keptLock);
        pKeptServer = pServer;
        pKeptLog = pLog;
      }
      ReleaseMutex(hMutex);
    }
  }
  if (pLog != nullptr) {
    const std::u16string line = korvane::Utf8ToUtf16(std::string_view(strLine, strLine.GetLength()));
    pLog->Info(DL_CONNECTION, line.c_str());
    pLog->Release();
  }
  static_cast<IWorldServer*>(pServer)->Release();
}

CString QueryGroupOf(IRequest* pRequest) {
  BSTR group = nullptr;
  if (FAILED(pRequest->GetQueryGroup(&group)) || group == nullptr) return CString();
  const CString strGroup = FromWide(group);
  SysFreeString(group);
  return strGroup;
}

}  // namespace

// The requests a pool thread runs are watched by one process-wide thread:
// a request still running when its time is up is completed as failed and its
// statement is cancelled at the driver.
class KcRequestDeadlines {
 public:
  static KcRequestDeadlines& Instance() {
    static auto* instance = new KcRequestDeadlines();  // lives as long as the process
    return *instance;
  }
  // Watches the request from now for the seconds given (0: not at all).
  void Arm(KcPoolThread* pThread, IRequest* pRequest, DWORD dwSeconds);
  void Disarm(KcPoolThread* pThread);

 private:
  struct Entry {
    KcPoolThread* pThread;
    IRequest* pRequest;
    std::chrono::steady_clock::time_point deadline;
  };
  KcRequestDeadlines() { std::thread([this] { Run(); }).detach(); }
  void Run();

  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<Entry> m_entries;
};

struct KcPoolThread {
  explicit KcPoolThread(const CString& strQueryGroup, const CString& strDSN)
      : hStarted(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        hGo(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        hDone(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        strGroup(strQueryGroup),
        nNumber(++g_lastConnectionNumber) {
    ++ConnectionThreadCount();
    CString strLine;
    strLine.Format("Connection starting.  Id: %ld, Data source: %s", nNumber, LPCTSTR(strDSN));
    LogConnection(strLine);
  }
  ~KcPoolThread() {
    for (HANDLE hEvent : {hStarted, hGo, hDone})
      if (hEvent != nullptr) CloseHandle(hEvent);
    --ConnectionThreadCount();
    CString strLine;
    strLine.Format("Connection ending.  Id: %ld", nNumber);
    LogConnection(strLine);
  }
  KcPoolThread(const KcPoolThread&) = delete;
  KcPoolThread& operator=(const KcPoolThread&) = delete;

  // Cancels the statement the thread's connection runs now.
  bool CancelStatement() {
    std::lock_guard<std::mutex> guard(connectionLock);
    return pConnection != nullptr && pConnection->CancelStatement();
  }

  HANDLE hStarted;
  HANDLE hGo;
  HANDLE hDone;
  std::atomic<bool> connected{false};
  std::atomic<bool> busy{false};
  // Set by a starter that stopped waiting for the connection to open.
  std::atomic<bool> abandoned{false};
  CString strLastError;
  // The database refused the user (set before the started event).
  bool bLoginRefused = false;
  CString strDBMSName;
  CString strDBMSVersion;
  KeDBMSType eDBMSType = GENERIC;
  CString strGroup;
  long nNumber;
  std::mutex connectionLock;
  KcDbConnection* pConnection = nullptr;
};

struct KcPoolState {
  ~KcPoolState() {
    for (IRequest* pRequest : queue) pRequest->Release();
    while (!semaphores.IsEmpty()) delete semaphores.RemoveHead();
    strPassword.Empty();
  }
  // The semaphore of a group, made when missing; null when it cannot be.
  KcSemInfo* Semaphore(const CString& strGroup) {
    KcSemInfo* pInfo = semaphores.GetSemInfo(strGroup);
    if (pInfo == nullptr) {
      pInfo = new (std::nothrow) KcSemInfo(strGroup);
      if (pInfo != nullptr) semaphores.AddTail(pInfo);
    }
    return pInfo;
  }
  bool HasThreadFor(const CString& strGroup) const {
    return std::any_of(threads.begin(), threads.end(), [&](const auto& p) { return p->strGroup == strGroup; }) ||
           std::find(startingGroups.begin(), startingGroups.end(), strGroup) != startingGroups.end();
  }
  bool HasQueued(const CString& strGroup) const {
    return std::any_of(queue.begin(), queue.end(), [&](IRequest* p) { return QueryGroupOf(p) == strGroup; });
  }

  mutable std::mutex lock;
  CString strDSN;
  CString strUser;
  CString strPassword;
  int nKind = DBCONN_ODBC;
  bool bDatabaseInfoValid = false;
  CString strDBMSName;
  CString strDBMSVersion;
  KeDBMSType eDBMSType = GENERIC;
  bool bInitialised = false;
  long nMaxConnections = 1;
  std::deque<IRequest*> queue;
  std::vector<std::shared_ptr<KcPoolThread>> threads;
  std::unique_ptr<KcDataSourceInfo> pSettings;
  KcSemInfoList semaphores;
  // Threads being started outside the lock, by group.
  std::vector<CString> startingGroups;
  std::atomic<bool> bShuttingDown{false};
};

void KcRequestDeadlines::Arm(KcPoolThread* pThread, IRequest* pRequest, DWORD dwSeconds) {
  if (dwSeconds == 0) return;
  std::lock_guard<std::mutex> guard(m_lock);
  pRequest->AddRef();
  m_entries.push_back({pThread, pRequest, std::chrono::steady_clock::now() + std::chrono::seconds(dwSeconds)});
  m_changed.notify_all();
}

void KcRequestDeadlines::Disarm(KcPoolThread* pThread) {
  IRequest* pRequest = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.pThread == pThread; });
    if (it == m_entries.end()) return;
    pRequest = it->pRequest;
    m_entries.erase(it);
  }
  pRequest->Release();
}

void KcRequestDeadlines::Run() {
  std::unique_lock<std::mutex> guard(m_lock);
  for (;;) {
    if (m_entries.empty()) {
      m_changed.wait(guard);
      continue;
    }
    const auto first = std::min_element(m_entries.begin(), m_entries.end(),
                                        [](const Entry& a, const Entry& b) { return a.deadline < b.deadline; });
    const auto deadline = first->deadline;
    if (std::chrono::steady_clock::now() < deadline) {
      m_changed.wait_until(guard, deadline);
      continue;
    }
    // Past its time: the request ends as failed (which also releases a
    // stream waiting for its consumer) and the driver stops its statement.
    // The thread disarms it when its run returns, so the entry stays valid.
    first->pRequest->SignalComplete(0);
    first->pThread->CancelStatement();
    first->deadline = std::chrono::steady_clock::time_point::max();
  }
}

namespace {

// Takes the first queued request of the thread's group; null when there is
// none (or the pool is going).
IRequest* TakeRequest(KcPoolState& state, const CString& strGroup) {
  if (state.bShuttingDown) return nullptr;
  std::lock_guard<std::mutex> guard(state.lock);
  for (auto it = state.queue.begin(); it != state.queue.end(); ++it) {
    if (QueryGroupOf(*it) == strGroup) {
      IRequest* pRequest = *it;
      state.queue.erase(it);
      return pRequest;
    }
  }
  return nullptr;
}

HRESULT StartThread(const std::shared_ptr<KcPoolState>& state, const CString& strGroup, CString* pError = nullptr);

// After a connection for the group failed to open: when no thread serves
// the group and none is being started, its queued requests would wait for
// ever. They leave the queue and complete as failed with the connection's
// error (requests of the server's own; others stay queued).
void FailUnservedRequests(KcPoolState& state, const CString& strGroup, const CString& strError) {
  std::vector<IRequest*> failed;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.bShuttingDown || state.HasThreadFor(strGroup)) return;
    for (auto it = state.queue.begin(); it != state.queue.end();) {
      if (QueryGroupOf(*it) == strGroup && dynamic_cast<KiUnservedRequest*>(*it) != nullptr) {
        failed.push_back(*it);
        it = state.queue.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The queue's references pass to here.
  for (IRequest* pRequest : failed) {
    dynamic_cast<KiUnservedRequest*>(pRequest)->FailUnserved(strError);
    pRequest->Release();
  }
}

void ServeRequests(const std::shared_ptr<KcPoolState>& state, const std::shared_ptr<KcPoolThread>& self,
                   KcDbConnection* pConnection) {
  for (;;) {
    if (state->bShuttingDown) return;
    HANDLE hSemaphore = nullptr;
    {
      std::lock_guard<std::mutex> guard(state->lock);
      KcSemInfo* pInfo = state->semaphores.GetSemInfo(self->strGroup);
      if (pInfo != nullptr) hSemaphore = pInfo->GetSemaphore();
    }
    if (hSemaphore == nullptr) return;
    const DWORD nWait = WaitForSingleObject(hSemaphore, kIdleSliceMs);
    if (state->bShuttingDown) return;
    if (nWait == WAIT_TIMEOUT) continue;
    if (nWait != WAIT_OBJECT_0) return;
    IRequest* pRequest = TakeRequest(*state, self->strGroup);
    if (pRequest == nullptr) continue;
    self->busy = true;
    KcRequestDeadlines::Instance().Arm(self.get(), pRequest, QueryTimeLimitSeconds());
    const HRESULT hr = pRequest->ProcessRequest(pConnection);
    KcRequestDeadlines::Instance().Disarm(self.get());
    long nConnected = 1;
    if (FAILED(hr) && SUCCEEDED(pConnection->IsConnected(&nConnected)) && nConnected == 0) self->connected = false;
    pRequest->SignalComplete(SUCCEEDED(hr) ? 1 : 0);
    pRequest->Release();
    if (self->connected) {
      self->busy = false;
      continue;
    }
    // The connection is gone: the thread leaves the pool, and a new one
    // takes its place at once when requests of its group are waiting.
    bool bReplace = false;
    {
      std::lock_guard<std::mutex> guard(state->lock);
      state->threads.erase(std::remove(state->threads.begin(), state->threads.end(), self), state->threads.end());
      bReplace = !state->bShuttingDown && state->HasQueued(self->strGroup) && !state->HasThreadFor(self->strGroup);
      if (bReplace) state->startingGroups.push_back(self->strGroup);
    }
    if (bReplace) {
      CString strError;
      if (FAILED(StartThread(state, self->strGroup, &strError))) FailUnservedRequests(*state, self->strGroup, strError);
      KcSemInfo* pInfo = nullptr;
      {
        std::lock_guard<std::mutex> guard(state->lock);
        pInfo = state->semaphores.GetSemInfo(self->strGroup);
      }
      // The request this thread's semaphore count was meant for is still
      // queued: wake the new thread for it.
      if (pInfo != nullptr) ReleaseSemaphore(pInfo->GetSemaphore(), 1, nullptr);
    }
    return;
  }
}

void ThreadProcedure(std::shared_ptr<KcPoolState> state, std::shared_ptr<KcPoolThread> self, CString strDSN,
                     CString strUser, CString strPassword, int nKind, bool bDirtyReads) {
  self->strLastError.Empty();
  KcDbConnection* pConnection = KcDbConnection::Create();
  if (pConnection != nullptr) {
    const std::u16string dsn = korvane::Utf8ToUtf16(std::string_view(strDSN, strDSN.GetLength()));
    const std::u16string user = korvane::Utf8ToUtf16(std::string_view(strUser, strUser.GetLength()));
    std::u16string password = korvane::Utf8ToUtf16(std::string_view(strPassword, strPassword.GetLength()));
    strPassword.Empty();
    const HRESULT hr =
        pConnection->Open(dsn.c_str(), user.c_str(), password.c_str(), nKind, 0, bDirtyReads ? 1 : 0);
    std::fill(password.begin(), password.end(), u'\0');
    if (SUCCEEDED(hr)) {
      self->connected = true;
      self->strDBMSName = pConnection->GetDBMSName();
      self->strDBMSVersion = pConnection->GetDBMSVersion();
      self->eDBMSType = pConnection->GetDBMSType();
      std::lock_guard<std::mutex> guard(self->connectionLock);
      self->pConnection = pConnection;
    } else {
      self->strLastError = pConnection->GetMessage();
      self->bLoginRefused = pConnection->LoginRefused();
    }
  }
  SetEvent(self->hStarted);
  if (self->connected) {
    // The starter lets the thread go once it is in the pool's list; a
    // starter that gave up waiting never does.
    while (WaitForSingleObject(self->hGo, kIdleSliceMs) == WAIT_TIMEOUT && !self->abandoned) {
    }
    if (!self->abandoned) ServeRequests(state, self, pConnection);
    if (self->connected) {
      if (FAILED(pConnection->Close())) self->strLastError = pConnection->GetMessage();
      self->connected = false;
    }
  }
  {
    std::lock_guard<std::mutex> guard(self->connectionLock);
    self->pConnection = nullptr;
  }
  if (pConnection != nullptr) pConnection->Release();
  SetEvent(self->hDone);
}

// Starts a connection thread of the group and waits (bounded) until it has
// tried to open its connection; called outside the pool lock with the group
// entered in the starting groups, which it leaves.
HRESULT StartThread(const std::shared_ptr<KcPoolState>& state, const CString& strGroup, CString* pError) {
  const auto leaveStarting = [&] {
    std::lock_guard<std::mutex> guard(state->lock);
    const auto it = std::find(state->startingGroups.begin(), state->startingGroups.end(), strGroup);
    if (it != state->startingGroups.end()) state->startingGroups.erase(it);
  };
  CString strDSN, strUser, strPassword;
  int nKind = DBCONN_ODBC;
  bool bDirtyReads = false;
  {
    std::lock_guard<std::mutex> guard(state->lock);
    if (strGroup.IsEmpty() && state->semaphores.GetSemInfo("") == nullptr) {
      const auto it = std::find(state->startingGroups.begin(), state->startingGroups.end(), strGroup);
      if (it != state->startingGroups.end()) state->startingGroups.erase(it);
      return S_OK;
    }
    strDSN = state->strDSN;
    strUser = state->strUser;
    strPassword = state->strPassword;
    nKind = state->nKind;
    bDirtyReads = state->pSettings != nullptr && state->pSettings->GetSupportsDirtyReads();
  }
  std::shared_ptr<KcPoolThread> thread;
  try {
    thread = std::make_shared<KcPoolThread>(strGroup, strDSN);
  } catch (...) {
    leaveStarting();
    return E_OUTOFMEMORY;
  }
  try {
    std::thread(ThreadProcedure, state, thread, strDSN, strUser, strPassword, nKind, bDirtyReads).detach();
  } catch (...) {
    SetEvent(thread->hDone);
    leaveStarting();
    return E_OUTOFMEMORY;
  }
  strPassword.Empty();
  if (WaitForSingleObject(thread->hStarted, kLoginTimeoutMs + kStartMarginMs) != WAIT_OBJECT_0) {
    thread->abandoned = true;
    leaveStarting();
    if (pError != nullptr) *pError = "The connection to data source '" + strDSN + "' did not open in time.";
    return E_FAIL;
  }
  if (!thread->connected) {
    leaveStarting();
    if (pError != nullptr) *pError = thread->strLastError;
    // Only a refused user is a refusal; a database that does not answer
    // is a failure of the server's.
    return thread->bLoginRefused ? E_ACCESSDENIED : E_FAIL;
  }
  {
    std::lock_guard<std::mutex> guard(state->lock);
    const auto it = std::find(state->startingGroups.begin(), state->startingGroups.end(), strGroup);
    if (it != state->startingGroups.end()) state->startingGroups.erase(it);
    state->threads.push_back(thread);
    if (!state->bDatabaseInfoValid) {
      state->strDBMSName = thread->strDBMSName;
      state->strDBMSVersion = thread->strDBMSVersion;
      state->eDBMSType = thread->eDBMSType;
      state->bDatabaseInfoValid = true;
    }
  }
  SetEvent(thread->hGo);
  return S_OK;
}

}  // namespace
}  // namespace korserver

namespace korserver {
namespace {
thread_local CString t_strPoolOpenError;
}  // namespace

CString TakePoolOpenError() {
  CString strError = t_strPoolOpenError;
  t_strPoolOpenError.Empty();
  return strError;
}
}  // namespace korserver

using korserver::KcPoolState;
using korserver::KcPoolThread;

long LastConnectionNumber() { return korserver::g_lastConnectionNumber.load(); }

HRESULT KcConnectionPool::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  return KcComObject::CreateInstance<KcConnectionPool>(pUnkOuter, riid, ppv);
}

KcConnectionPool* KcConnectionPool::Create() { return CreateObject<KcConnectionPool>(); }

KcConnectionPool::KcConnectionPool() {
  m_state.reset(new (std::nothrow) KcPoolState());
  // The shared work's semaphore exists from the start.
  if (m_state != nullptr && m_state->Semaphore("") == nullptr) m_state.reset();
}

KcConnectionPool::~KcConnectionPool() {
  if (m_state != nullptr) {
    std::vector<std::shared_ptr<KcPoolThread>> threads;
    {
      std::lock_guard<std::mutex> guard(m_state->lock);
      m_state->bShuttingDown = true;
      for (IRequest* pRequest : m_state->queue) pRequest->Release();
      m_state->queue.clear();
      threads = m_state->threads;
      // Every waiting thread wakes, sees the pool going and ends.
      for (POSITION position = m_state->semaphores.GetHeadPosition(); position != nullptr;) {
        KcSemInfo* pInfo = m_state->semaphores.GetNext(position);
        const LONG nCount = static_cast<LONG>(std::count_if(
            threads.begin(), threads.end(), [&](const auto& p) { return p->strGroup == pInfo->GetQueryGroup(); }));
        if (nCount > 0) ReleaseSemaphore(pInfo->GetSemaphore(), nCount, nullptr);
      }
    }
    // A thread still serving a request finishes it first; one that runs
    // past the statement time limit has its statement cancelled. A thread
    // that does not end even then keeps the pool's state alive itself.
    const DWORD dwLimitMs = QueryTimeLimitSeconds() * 1000;
    for (const auto& thread : threads) {
      if (WaitForSingleObject(thread->hDone, dwLimitMs != 0 ? dwLimitMs : korserver::kAfterCancelMs) == WAIT_OBJECT_0)
        continue;
      thread->CancelStatement();
      WaitForSingleObject(thread->hDone, korserver::kAfterCancelMs);
    }
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->threads.clear();
    m_state->pSettings.reset();
  }
}

HRESULT KcConnectionPool::InitPool(void* dataSourceInfo, LPCWSTR userName, LPCWSTR password, long maxConn) {
  KcPoolState& state = *m_state;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.bInitialised) return E_FAIL;
    if (dataSourceInfo == nullptr || maxConn < 1) return E_INVALIDARG;
    if (state.pSettings != nullptr) return E_UNEXPECTED;
    KcDataSourceInfo* pCopy = nullptr;
    try {
      pCopy = static_cast<KcDataSourceInfo*>(dataSourceInfo)->Clone();
    } catch (CMemoryException* pException) {
      pException->Delete();
    }
    if (pCopy == nullptr) return E_OUTOFMEMORY;
    state.pSettings.reset(pCopy);
    state.nKind = pCopy->GetType();
    const CString strName = pCopy->GetName();
    if (state.nKind == DBCONN_ODBC) {
      if (strName.IsEmpty()) return E_INVALIDARG;
      if (!DoesDataSourceExist(strName, true) && !DoesDataSourceExist(strName, false)) {
        LOGINFO(LoadModuleString(IDS_DATA_SOURCE_UNDEFINED), strName);
        // The log-in that needed it hears why (ILoginErrorInfo), not only
        // the log.
        CString strText;
        strText.Format(LoadModuleString(IDS_DATA_SOURCE_UNDEFINED), LPCTSTR(strName));
        korserver::t_strPoolOpenError = strText;
        return E_FAIL;
      }
    } else if (state.nKind == DBCONN_JOV) {
      if (strName.IsEmpty()) return E_INVALIDARG;
      CString strText = LoadModuleString(IDS_DATA_SOURCE_IS_JOV);
      CString strApi = "Jov";
      GetApiInterfaceName(strApi);
      strText.Replace("Jov", strApi);
      LOGINFO(strText, strName);
    }
    state.strDSN = strName;
    state.strUser = FromWide(userName);
    state.strPassword = FromWide(password);
    state.bInitialised = true;
    state.nMaxConnections = maxConn;
    state.startingGroups.push_back(CString());
  }
  CString strError;
  const HRESULT hr = korserver::StartThread(m_state, CString(), &strError);
  korserver::t_strPoolOpenError = FAILED(hr) ? strError : CString();
  return hr;
}

HRESULT KcConnectionPool::AddRequest(IRequest* request) {
  KcPoolState& state = *m_state;
  HANDLE hSemaphore = nullptr;
  bool bStart = false;
  CString strGroup;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.bInitialised) return E_FAIL;
    if (request == nullptr) return E_INVALIDARG;
    strGroup = korserver::QueryGroupOf(request);
    KcSemInfo* pInfo = state.Semaphore(strGroup);
    if (pInfo == nullptr) return E_OUTOFMEMORY;
    hSemaphore = pInfo->GetSemaphore();
    if (!strGroup.IsEmpty()) {
      bStart = !state.HasThreadFor(strGroup);
    } else {
      const bool bIdle = std::any_of(state.threads.begin(), state.threads.end(),
                                     [](const auto& p) { return p->strGroup.IsEmpty() && !p->busy; });
      const size_t nCount = state.threads.size() + state.startingGroups.size();
      bStart = !bIdle && nCount < static_cast<size_t>(state.nMaxConnections);
    }
    try {
      state.queue.push_back(request);
      if (bStart) state.startingGroups.push_back(strGroup);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    request->AddRef();
  }
  // The new connection opens outside the lock; its answer does not change
  // AddRequest's.
  // A request that no connection can serve fails now, with the reason.
  CString strError;
  if (bStart && FAILED(korserver::StartThread(m_state, strGroup, &strError)))
    korserver::FailUnservedRequests(*m_state, strGroup, strError);
  ReleaseSemaphore(hSemaphore, 1, nullptr);
  return S_OK;
}

HRESULT KcConnectionPool::RemoveRequest(IRequest* request) {
  if (request == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_state->lock);
  auto& queue = m_state->queue;
  const auto it = std::find(queue.begin(), queue.end(), request);
  if (it == queue.end()) return E_FAIL;
  queue.erase(it);
  request->Release();
  return S_OK;
}

HRESULT KcConnectionPool::GetDatabaseInfo(unsigned long* dbmsType, BSTR* dbmsName, BSTR* dbmsVersion) {
  std::lock_guard<std::mutex> guard(m_state->lock);
  if (!m_state->bDatabaseInfoValid) return E_FAIL;
  if (dbmsType != nullptr) *dbmsType = static_cast<unsigned long>(m_state->eDBMSType);
  if (dbmsName != nullptr && FAILED(ToBstr(m_state->strDBMSName, dbmsName))) return E_OUTOFMEMORY;
  if (dbmsVersion != nullptr && FAILED(ToBstr(m_state->strDBMSVersion, dbmsVersion))) return E_OUTOFMEMORY;
  return S_OK;
}

int KcConnectionPool::GetThreadCount() const {
  std::lock_guard<std::mutex> guard(m_state->lock);
  return static_cast<int>(m_state->threads.size());
}

int KcConnectionPool::GetThreadCount(const CString& strGroup) const {
  std::lock_guard<std::mutex> guard(m_state->lock);
  return static_cast<int>(std::count_if(m_state->threads.begin(), m_state->threads.end(),
                                        [&](const auto& p) { return p->strGroup == strGroup; }));
}

int KcConnectionPool::GetQueuedCount() const {
  std::lock_guard<std::mutex> guard(m_state->lock);
  return static_cast<int>(m_state->queue.size());
}
