/*
 * Implements the server's root COM object, together with the dynamic log it contains and the
 * thread that writes periodic snapshots. CreateInstance runs the constructor, FinalConstruct and
 * QueryInterface in that order, and g_pCurrent lets GetWorldServer find the newest instance.
 * Settings are read into cached fields, where a zero number means not read yet; ReloadSettings
 * overwrites them except for the world timeout and the snapshot interval. The dynamic log forwards
 * its reference counting to the server, so one count governs both. The final Release ends sessions
 * and worlds, drops the data-source models, waits for the two threads and deletes the object last.
 */
#include "korserver/world_server.h"

#include <new>

#include "common/dblink/data_source_admin.h"
#include "common/dblink/log_redaction.h"
#include "common/dblink/log_writer.h"
#include "datapak/global_info.h"
#include "datapak/temp_file.h"
#include "korserver/data_source_model.h"
#include "korserver/db_connection.h"
#include "korserver/object_map.h"
#include "korserver/query.h"
#include "korserver/select_request.h"
#include "korserver/server_settings.h"
#include "korserver/server_time.h"
#include "korserver/text_conversions.h"
#include "korserver/world.h"
#include "platform/kernel/sync.h"
#include "resources/korserver/resource.h"

using korserver::FromWide;
using korserver::ToBstr;

namespace {

// Fallbacks for settings that are missing or unusable. Time-outs and the interval are in seconds:
// 7200 is two hours, 1200 twenty minutes, 60 one minute.
constexpr int kDefaultConcurrentUsers = 1000;
constexpr int kDefaultPacketRowLimit = 100;
constexpr int kDefaultInteractionTimeout = 7200;
constexpr int kDefaultSessionTimeout = 1200;
constexpr int kDefaultRequestTimeout = 120;
constexpr int kDefaultWorldTimeout = 1200;
constexpr int kDefaultSnapshotInterval = 60;

// The world server constructed last; cleared only by that server's end.
std::mutex g_currentLock;
// A plain pointer that holds no reference. It stays valid because Release clears it under
// g_currentLock before the object is deleted.
KcWorldServer* g_pCurrent = nullptr;

// Starts at zero, so a process that has had no connection threads yet writes no count line.
std::atomic<int> g_lastConnectionCount{0};

// A log path setting, else the module's folder and the default name,
// written back.
bool LogFileName(const char* pszSetting, const char* pszDefaultName, CString& strPath) {
  // A missing and an empty setting are treated alike. On the default path strPath is filled even
  // if the write back fails; only the return value tells the two outcomes apart.
  const auto setting = korserver::ReadSettingText(pszSetting);
  if (setting && !setting->empty()) {
    strPath = setting->c_str();
    return true;
  }
  strPath = korserver::ModuleFolder() + "/" + pszDefaultName;
  return korserver::WriteSettingText(pszSetting, std::string(LPCTSTR(strPath), strPath.GetLength()));
}

}  // namespace

// A function-local static is constructed on first use, so code in other source files can call this
// even during static initialisation.
std::atomic<int>& ConnectionThreadCount() {
  static std::atomic<int> count{0};
  return count;
}

void WriteConnectionCountSnapshot(KcLog* pLog) {
  const int nCount = ConnectionThreadCount().load();
  // The exchange stores the new count and returns the old one in a single step. With 5 written
  // last and 7 now, it returns 5 and the line is written; the next call at 7 gets 7 back and stays
  // silent. The null test comes first so that a count is not marked as written without a log.
  if (pLog == nullptr || g_lastConnectionCount.exchange(nCount) == nCount) return;
  CString strLine;
  strLine.Format("Connection count: %d", nCount);
  pLog->WriteGatedLine(strLine);
}

// The reference is added under the same lock that Release takes for the last one, so the server
// cannot be deleted between reading the pointer and counting it. On E_FAIL the out pointer is
// null.
HRESULT GetWorldServer(KcWorldServer** ppServer) {
  if (ppServer == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(g_currentLock);
  *ppServer = g_pCurrent;
  if (g_pCurrent == nullptr) return E_FAIL;
  g_pCurrent->AddRef();
  return S_OK;
}

// ---- the dynamic log

void KcDynamicLog::Open() {
  // Runs inside the server's constructor. If no log is found, m_pLog stays null and Write drops
  // its messages.
  m_pLog = KcLog::GetLog("Dynamic");
  CString strPath;
  if (m_pLog != nullptr && KcWorldServer::GetDynamicLogFileName(strPath)) m_pLog->SetFileName(strPath);
}

// Only IID_IDynamicLog is answered here. A request for IUnknown goes to the server and yields the
// server's own, which keeps one COM identity for the pair.
HRESULT KcDynamicLog::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IDynamicLog)) {
    *ppv = static_cast<IDynamicLog*>(this);
    AddRef();
    return S_OK;
  }
  return m_pServer->QueryInterface(riid, ppv);
}

ULONG KcDynamicLog::AddRef() { return m_pServer->AddRef(); }

ULONG KcDynamicLog::Release() { return m_pServer->Release(); }

// Looks at the cached switches under the server lock without reading the settings again. A type
// outside the three cases counts as off.
bool KcDynamicLog::IsOn(DYNAMIC_LOGGING_TYPE type) const {
  switch (type) {
    case DL_CONNECTION: return m_pServer->IsDynamicConnectionLogging(true, false);
    case DL_SESSION: return m_pServer->IsDynamicSessionLogging(true, false);
    case DL_REQUEST: return m_pServer->IsDynamicRequestLogging(true, false);
  }
  return false;
}

// Returns S_OK even when nothing is written, so a client cannot learn from the result whether its
// type is switched on.
HRESULT KcDynamicLog::Write(DYNAMIC_LOGGING_TYPE type, int nLevel, LPCWSTR message) {
  if (m_pLog == nullptr || !IsOn(type)) return S_OK;
  // Clients' texts may hold connect strings: their passwords never reach the file.
  const CString strMessage = FromWide(message);
  const std::string redacted = RedactLogSecrets(std::string_view(LPCTSTR(strMessage), strMessage.GetLength()));
  const CString strLine(redacted.data(), static_cast<int>(redacted.size()));
  if (nLevel == KLOG_INFO)
    m_pLog->WriteGatedLine(strLine);
  else
    m_pLog->WriteLine(nLevel, strLine);
  return S_OK;
}

HRESULT KcDynamicLog::Info(DYNAMIC_LOGGING_TYPE type, LPCWSTR message) { return Write(type, KLOG_INFO, message); }
HRESULT KcDynamicLog::Error(DYNAMIC_LOGGING_TYPE type, LPCWSTR message) { return Write(type, KLOG_ERROR, message); }
HRESULT KcDynamicLog::Warn(DYNAMIC_LOGGING_TYPE type, LPCWSTR message) { return Write(type, KLOG_WARN, message); }
HRESULT KcDynamicLog::Debug(DYNAMIC_LOGGING_TYPE type, LPCWSTR message) { return Write(type, KLOG_DEBUG, message); }

// ---- the snapshot writer

bool KcSnapshotWriter::Start(KcWorldServer* pServer) {
  std::lock_guard<std::mutex> guard(m_lock);
  // A thread that has finished but was not joined is still joinable. After the thread ends by
  // itself, Stop(true) must therefore run before Start can succeed again.
  if (m_thread.joinable() || pServer == nullptr) return false;
  CString strPath;
  if (!KcWorldServer::GetSnapshotLogFileName(strPath)) return false;
  m_pLog = KcLog::GetLog("Snapshot");
  if (m_pLog == nullptr) return false;
  m_pLog->SetFileName(strPath);
  // The event is manual-reset, so once set it stays set. An event kept from an earlier stop
  // without waiting is reused, and the reset below clears its old signal; otherwise the new thread
  // would not wait at all.
  if (m_hStopEvent == nullptr) m_hStopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (m_hStopEvent == nullptr) return false;
  ResetEvent(m_hStopEvent);
  m_bStop = false;
  m_pServer = pServer;
  // std::thread throws when the system cannot create a thread. The fields set just above, which
  // Run reads and which must therefore precede the thread, are put back so that a later Start can
  // try again.
  try {
    m_thread = std::thread(&KcSnapshotWriter::Run, this);
  } catch (const std::system_error&) {
    m_pServer = nullptr;
    m_bStop = true;
    return false;
  }
  return true;
}

// The thread object is moved out under the lock and joined after the lock is released, so waiting
// for a snapshot in progress does not block other callers on m_lock.
void KcSnapshotWriter::Stop(bool bWait) {
  std::thread thread;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // The exchange lets only the first of several stops set the event. A Stop(false) followed by
    // Stop(true) signals once and then joins.
    if (!m_bStop.exchange(true) && m_hStopEvent != nullptr) SetEvent(m_hStopEvent);
    if (bWait) thread = std::move(m_thread);
  }
  if (thread.joinable()) thread.join();
  if (bWait) {
    std::lock_guard<std::mutex> guard(m_lock);
    // The lock was free during the join, so another Start may have launched a thread in between.
    // The joinable test keeps the event open for that thread.
    if (m_hStopEvent != nullptr && !m_thread.joinable()) {
      CloseHandle(m_hStopEvent);
      m_hStopEvent = nullptr;
    }
  }
}

void KcSnapshotWriter::Run() {
  // Read once, when the thread starts; a changed interval needs a stop and a new start. With -1
  // for Never the loop is skipped and the thread ends at once.
  const int nInterval = m_pServer->GetSnapshotInterval(true, false);
  while (nInterval > 0) {
    // Serves as a sleep that Stop can cut short: an interval of 60 waits up to 60000 milliseconds.
    // Its result is not needed because m_bStop tells why it woke. The first snapshot comes after
    // one full interval, not at the start.
    WaitForSingleObject(m_hStopEvent, static_cast<DWORD>(nInterval) * 1000u);
    if (m_bStop) break;
    m_pServer->GetSessionManagerObject().WriteSnapshot(m_pLog);
    WriteConnectionCountSnapshot(m_pLog);
  }
  m_pServer = nullptr;
}

// ---- the world server

HRESULT KcWorldServer::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_INVALIDARG;
  *ppv = nullptr;
  if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
  // The object is born with a count of 1, which belongs to this function.
  auto* pServer = new (std::nothrow) KcWorldServer();
  if (pServer == nullptr) return E_OUTOFMEMORY;
  HRESULT hr = pServer->FinalConstruct();
  if (SUCCEEDED(hr)) hr = pServer->QueryInterface(riid, ppv);
  // Gives up the creation reference. On success the client's reference from QueryInterface
  // remains; on failure this is the last one and the whole shut-down in Release runs, even on a
  // half-built server.
  pServer->Release();
  return hr;
}

KcWorldServer::KcWorldServer() : m_dynamicLog(this) {
  ++korserver::ModuleLockCount();
  m_dynamicLog.Open();
  // The switches of the logs are read at start and at each reload, never per line.
  KcLog::ReadLoggingStatus();
  // No lock is needed here, because the server is not yet reachable through g_pCurrent.
  IsDynamicRequestLogging(false, true);
  IsDynamicSessionLogging(false, true);
  IsDynamicConnectionLogging(false, true);
  m_sessionManager.ReadMaximum();
  // Worlds make their stored queries as query objects, unless a maker of
  // another kind was set.
  if (const KcWorldQueryMaker previous = KcWorld::SetQueryMaker(&KcQuery::MakeForWorld); previous != nullptr)
    KcWorld::SetQueryMaker(previous);
  {
    std::lock_guard<std::mutex> guard(g_currentLock);
    g_pCurrent = this;
  }
  SettleTempFolder();
  KcGlobalInfo::g_clientServerMode = false;
}

// Holds the creation steps that can fail, since a constructor cannot return an HRESULT. A failure
// may leave either helper null, which is why Release tests both before stopping them.
HRESULT KcWorldServer::FinalConstruct() {
  m_pWatchdog.reset(new (std::nothrow) KcWatchdog());
  m_pSnapshotWriter.reset(new (std::nothrow) KcSnapshotWriter());
  if (m_pWatchdog == nullptr || m_pSnapshotWriter == nullptr) return E_OUTOFMEMORY;
  // The free-threaded marshaler is aggregated with this server as its outer object. Threads in
  // other apartments of the same process then get direct pointers rather than proxies, so the
  // methods must do their own locking.
  return CoCreateFreeThreadedMarshaler(static_cast<IWorldServer*>(this), &m_pMarshaler);
}

KcWorldServer::~KcWorldServer() { --korserver::ModuleLockCount(); }

HRESULT KcWorldServer::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IWorldServer)) {
    *ppv = static_cast<IWorldServer*>(this);
    AddRef();
    return S_OK;
  }
  // The marshaler's interface counts its references on the outer object, this server, so no
  // separate AddRef is made here.
  if (IsEqualIID(riid, IID_IMarshal) && m_pMarshaler != nullptr) return m_pMarshaler->QueryInterface(riid, ppv);
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG KcWorldServer::AddRef() { return ++m_refs; }

// Counts above 1 fall without a lock, through a compare-and-exchange that reloads the count
// whenever it fails. Only a possible last reference goes through the lock.
ULONG KcWorldServer::Release() {
  ULONG count = m_refs.load();
  // The last reference is taken under the current-server lock, so that
  // GetWorldServer never hands out a server that is going.
  for (;;) {
    if (count > 1) {
      if (m_refs.compare_exchange_weak(count, count - 1)) return count - 1;
      continue;
    }
    std::unique_lock<std::mutex> guard(g_currentLock);
    // The count is taken down afresh because it may have grown while the lock was awaited. If
    // GetWorldServer raised it from 1 to 2 meanwhile, it drops to 1 here and the server lives on.
    count = --m_refs;
    if (count != 0) return count;
    // Only the server that is current stops being current.
    if (g_pCurrent == this) g_pCurrent = nullptr;
    break;
  }
  m_refs = 1;  // the shut-down below must not end here again
  // Set before the sessions end, so that a watchdog pass starting from now on returns at once.
  m_bShuttingDown = true;
  ShutDownSessionsAndWorlds();
  std::map<int, KcDataSourceModel*> models;
  {
    // The map is emptied under the lock and its models are released outside it, so no model's
    // clean-up runs while the server lock is held.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    models.swap(m_models);
  }
  for (auto& entry : models) entry.second->Release();
  // No lock that the threads take is held while they are awaited.
  if (m_pWatchdog != nullptr) m_pWatchdog->Stop(true);
  if (m_pSnapshotWriter != nullptr) m_pSnapshotWriter->Stop(true);
  if (m_pMarshaler != nullptr) m_pMarshaler->Release();
  m_pMarshaler = nullptr;
  delete this;
  return 0;
}

HRESULT KcWorldServer::GetSessionManager(ISessionManager** ppManager) {
  if (ppManager == nullptr) return E_INVALIDARG;
  m_sessionManager.AddRef();
  *ppManager = &m_sessionManager;
  return S_OK;
}

HRESULT KcWorldServer::GetWorldManager(IWorldManager** ppManager) {
  if (ppManager == nullptr) return E_INVALIDARG;
  m_worldManager.AddRef();
  *ppManager = &m_worldManager;
  return S_OK;
}

// Sessions end before the worlds they use are unloaded.
void KcWorldServer::ShutDownSessionsAndWorlds() {
  m_sessionManager.EndAllSessions();
  m_worldManager.UnloadAllWorlds(nullptr);
}

// Models are shared by kind, not by the exact strings. When two version texts map to the same
// kind, the second caller gets the model that was built from the first caller's texts.
HRESULT KcWorldServer::GetDataSourceModel(LPCWSTR type, LPCWSTR version, IDataSourceModel** ppModel) {
  if (type == nullptr || type[0] == 0 || ppModel == nullptr) return E_INVALIDARG;
  *ppModel = nullptr;
  const CString strType = FromWide(type);
  const CString strVersion = FromWide(version);
  const int nKind = DataSourceModelKind(strType, strVersion);
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  auto found = m_models.find(nKind);
  if (found == m_models.end()) {
    KcDataSourceModel* pModel = KcDataSourceModel::Create(nKind, strType, strVersion);
    if (pModel == nullptr) return E_OUTOFMEMORY;
    // The map keeps the creation reference until the server's final Release; the AddRef below is
    // the caller's own.
    found = m_models.emplace(nKind, pModel).first;
  }
  found->second->AddRef();
  *ppModel = found->second;
  return S_OK;
}

HRESULT KcWorldServer::StartWatchdog(unsigned flags) {
  std::lock_guard<std::mutex> guard(m_watchdogLock);
  if (m_bWatchdogRunning) return E_UNEXPECTED;
  // Zero flags ask for every kind of expiry.
  m_nWatchdogFlags = flags != 0 ? flags : static_cast<unsigned>(WATCHDOG_ALL_TIMEOUT);
  // Time-outs still unread are read now; "World Timeout" only here.
  GetInteractionTimeout(false, false);
  GetSessionTimeout(false, false);
  GetRequestTimeout(false, false);
  GetWorldTimeout(false, false);
  // The running flag is set only after this succeeds, so a failed start can be repeated.
  if (!m_pWatchdog->Start(this)) return E_FAIL;
  m_bWatchdogRunning = true;
  return S_OK;
}

HRESULT KcWorldServer::StopWatchdog() {
  {
    std::lock_guard<std::mutex> guard(m_watchdogLock);
    if (!m_bWatchdogRunning) return E_UNEXPECTED;
    m_bWatchdogRunning = false;
  }
  // Awaited outside the watchdog lock, which a pass holds.
  m_pWatchdog->Stop(true);
  return S_OK;
}

void KcWorldServer::OnWatchdogTick() {
  if (m_bShuttingDown) return;
  std::lock_guard<std::mutex> guard(m_watchdogLock);
  const unsigned flags = m_nWatchdogFlags;
  long nNow = korserver::CurrentTime32();
  if ((flags & (WATCHDOG_SESSION_TIMEOUT | WATCHDOG_INTERACTION_TIMEOUT)) != 0) {
    // A kind of expiry that is switched off is passed as -1, the value that also stands for Never.
    m_sessionManager.ExpireSessions(nNow, (flags & WATCHDOG_SESSION_TIMEOUT) != 0 ? GetSessionTimeout(true, false) : -1,
                                    (flags & WATCHDOG_INTERACTION_TIMEOUT) != 0 ? GetInteractionTimeout(true, false)
                                                                                 : -1);
    // Ending sessions may take a while, so the clock is read again for the steps that follow.
    nNow = korserver::CurrentTime32();
  }
  const int nRequestTimeout = GetRequestTimeout(true, false);
  // Passes a cut-off moment, not a duration: at 10000 with a time-out of 120 the limit is 9880.
  // The test for a positive value keeps out -1, which would put the cut-off one second in the
  // future.
  if ((flags & WATCHDOG_REQUEST_TIMEOUT) != 0 && nRequestTimeout > 0)
    m_sessionManager.ExpireRequests(nNow - nRequestTimeout);
  // The world flag is 5: it shares its bits with the request and
  // interaction flags.
  const int nWorldTimeout = GetWorldTimeout(true, false);
  if ((flags & WATCHDOG_WORLD_TIMEOUT) != 0 && nWorldTimeout > 0) m_worldManager.ExpireWorlds(nNow, nWorldTimeout);
}

// Joins the names with '@', so Sales and Stock become "Sales@Stock". An empty or failed listing
// still returns S_OK, with an empty string.
HRESULT KcWorldServer::GetRemoteDSNs(BSTR* dsns) {
  if (dsns == nullptr) return E_INVALIDARG;
  KcDsInfoList list;
  CString strNames;
  if (GetDataSourceNames(&list, true, false, !korserver::OperateAsServiceFlag().load(), true, true, false)) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      const KcDsInfo* pInfo = list.GetNext(pos);
      if (!strNames.IsEmpty()) strNames += '@';
      strNames += pInfo->GetName();
    }
  }
  list.DeleteAll();
  return ToBstr(strNames, dsns) == S_OK ? S_OK : E_OUTOFMEMORY;
}

HRESULT KcWorldServer::TestRemoteDSN(LPCWSTR dsn, LPCWSTR userName, LPCWSTR password, BSTR* error) {
  if (error != nullptr) *error = nullptr;
  KcDbConnection* pConnection = KcDbConnection::Create();
  if (pConnection == nullptr) return E_FAIL;
  const HRESULT hr = pConnection->Open(dsn, userName, password, 0, 0, 0);
  // The error text belongs to the connection, so it is fetched before the connection is released.
  if (hr != S_OK && error != nullptr) pConnection->GetLastError(error);
  pConnection->Release();
  return hr;
}

HRESULT KcWorldServer::get_OperateAsService(long* pVal) {
  if (pVal == nullptr) return E_INVALIDARG;
  *pVal = korserver::OperateAsServiceFlag().load() ? 1 : 0;
  return S_OK;
}

// Any nonzero value switches the flag on, and get_OperateAsService reads it back as 1.
// GetRemoteDSNs passes the flag's opposite to its listing.
HRESULT KcWorldServer::put_OperateAsService(long value) {
  korserver::OperateAsServiceFlag() = value != 0;
  return S_OK;
}

HRESULT KcWorldServer::LogInfo(LPCWSTR text) {
  // Written as it stands, never as a format; passwords are hidden by the log.
  LOGINFO("%s", LPCTSTR(FromWide(text)));
  return S_OK;
}

HRESULT KcWorldServer::StartSnapshotLog() {
  std::lock_guard<std::mutex> guard(m_snapshotLock);
  if (m_bSnapshotRunning) return E_UNEXPECTED;
  // Forces a fresh read, because the writer thread takes its interval from the cache when it
  // starts.
  GetSnapshotInterval(false, true);
  IsDynamicRequestLogging(false, true);
  IsDynamicSessionLogging(false, true);
  IsDynamicConnectionLogging(false, true);
  if (!m_pSnapshotWriter->Start(this)) return E_FAIL;
  m_bSnapshotRunning = true;
  return S_OK;
}

HRESULT KcWorldServer::StopSnapshotLog() {
  std::lock_guard<std::mutex> guard(m_snapshotLock);
  if (!m_bSnapshotRunning) return E_UNEXPECTED;
  // Waiting under m_snapshotLock cannot deadlock, since the writer thread does not take that lock.
  m_pSnapshotWriter->Stop(true);
  m_bSnapshotRunning = false;
  return S_OK;
}

HRESULT KcWorldServer::GetDynamicLog(IDynamicLog** ppLog) {
  if (ppLog == nullptr) return E_INVALIDARG;
  m_dynamicLog.AddRef();
  *ppLog = &m_dynamicLog;
  return S_OK;
}

// A setting that is missing, zero or negative as a signed number gives the default of 100.
int KcWorldServer::GetPacketRowLimit(bool bForce) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (bForce || m_nPacketRowLimit == 0) {
    const auto number = korserver::ReadSettingNumber("Data Packet Row Limit");
    const auto value = number ? static_cast<int32_t>(*number) : 0;
    m_nPacketRowLimit = value > 0 ? value : kDefaultPacketRowLimit;
  }
  return m_nPacketRowLimit;
}

// Shared reader behind the five time settings. With bLock false the caller answers for the
// locking; the mutex is recursive, so a thread that already holds it may also pass true.
int KcWorldServer::ReadTimeout(int& nCached, const char* pszName, int nDefault, bool bLock, bool bForce,
                               UINT nFailureMessage) {
  std::unique_lock<std::recursive_mutex> guard(m_lock, std::defer_lock);
  if (bLock) guard.lock();
  if (bForce || nCached == 0) {
    const auto text = korserver::ReadSettingText(pszName);
    // The message id also selects the accepted units: the snapshot interval has its own set and
    // the idle time-outs share another.
    const auto seconds = text ? korserver::ParseTimeSetting(*text, nFailureMessage == IDS_SNAPSHOT_INTERVAL_UNREAD
                                                                       ? korserver::kIntervalUnits
                                                                       : korserver::kIdleTimeUnits)
                              : std::nullopt;
    // A missing or unreadable text leaves the cached value alone. With 600 cached, a forced read
    // of bad text keeps 600; on a first read the cache is 0 and the default is taken. A setting of
    // 0 ends as the default too.
    if (seconds) {
      nCached = *seconds;
    } else if (text && nFailureMessage != 0) {
      CString strMessage;
      strMessage.Format(LPCTSTR(korserver::LoadModuleString(nFailureMessage)), text->c_str());
      LOGINFO("%s", LPCTSTR(strMessage));
    }
    if (nCached == 0) nCached = nDefault;
  }
  return nCached;
}

int KcWorldServer::GetInteractionTimeout(bool bLock, bool bForce) {
  return ReadTimeout(m_nInteractionTimeout, "Interaction Timeout", kDefaultInteractionTimeout, bLock, bForce,
                     IDS_INTERACTION_TIMEOUT_UNREAD);
}

int KcWorldServer::GetSessionTimeout(bool bLock, bool bForce) {
  // The final 0 means that an unreadable value is passed over without a log line.
  return ReadTimeout(m_nSessionTimeout, "Session Timeout", kDefaultSessionTimeout, bLock, bForce, 0);
}

int KcWorldServer::GetRequestTimeout(bool bLock, bool bForce) {
  return ReadTimeout(m_nRequestTimeout, "Request Timeout", kDefaultRequestTimeout, bLock, bForce, 0);
}

int KcWorldServer::GetWorldTimeout(bool bLock, bool bForce) {
  return ReadTimeout(m_nWorldTimeout, "World Timeout", kDefaultWorldTimeout, bLock, bForce, 0);
}

int KcWorldServer::GetSnapshotInterval(bool bLock, bool bForce) {
  return ReadTimeout(m_nSnapshotInterval, "Snapshot Interval", kDefaultSnapshotInterval, bLock, bForce,
                     IDS_SNAPSHOT_INTERVAL_UNREAD);
}

// Unlike the numbers, a switch has no unread state: it is false until some call passes bRead.
bool KcWorldServer::ReadSwitch(bool& bCached, const char* pszName, bool bLock, bool bRead) {
  std::unique_lock<std::recursive_mutex> guard(m_lock, std::defer_lock);
  if (bLock) guard.lock();
  if (bRead) bCached = korserver::IsYes(korserver::ReadSettingText(pszName));
  return bCached;
}

bool KcWorldServer::IsDynamicRequestLogging(bool bLock, bool bRead) {
  return ReadSwitch(m_bDynamicRequestLogging, "Dynamic Request Logging", bLock, bRead);
}

bool KcWorldServer::IsDynamicSessionLogging(bool bLock, bool bRead) {
  return ReadSwitch(m_bDynamicSessionLogging, "Dynamic Session Logging", bLock, bRead);
}

bool KcWorldServer::IsDynamicConnectionLogging(bool bLock, bool bRead) {
  return ReadSwitch(m_bDynamicConnectionLogging, "Dynamic Connection Logging", bLock, bRead);
}

// Not cached: each call reads the setting again.
int KcWorldServer::GetConcurrentUsers() {
  const auto number = korserver::ReadSettingNumber("Concurrent Users");
  const auto value = number ? static_cast<int32_t>(*number) : 0;
  return value >= 1 ? value : kDefaultConcurrentUsers;
}

bool KcWorldServer::GetTempFileDirectory(CString& strFolder) {
  const auto setting = korserver::ReadSettingText("Temp File Download Directory");
  if (!setting || setting->empty()) return false;
  strFolder = setting->c_str();
  // Callers append file names directly, so "/data/tmp" becomes "/data/tmp/". A folder that already
  // ends in either kind of slash is left as it is.
  if (strFolder.Right(1) != "/" && strFolder.Right(1) != "\\") strFolder += '/';
  return true;
}

void KcWorldServer::SettleTempFolder() {
  CString strFolder;
  if (!GetTempFileDirectory(strFolder)) strFolder = KcTempFile::GetSystemTempFilePath();
  // If no folder of its own can be made, the process falls back to using the chosen folder
  // directly.
  if (!KcTempFile::GetInstance()->UseOwnFolderIn(strFolder, "~kserver-"))
    KcTempFile::GetInstance()->SetTempFilePath(strFolder);
}

bool KcWorldServer::GetSnapshotLogFileName(CString& strPath) {
  return LogFileName("Snapshot Log File", "SnapshotLog.log", strPath);
}

bool KcWorldServer::GetDynamicLogFileName(CString& strPath) {
  return LogFileName("Dynamic Log File", "DynamicLog.log", strPath);
}

void KcWorldServer::ReloadSettings() {
  UpdateLoggingSettings();
  m_sessionManager.ReadMaximum();
  // The next result packet settles its folder again.
  ResetPacketFolder();
  GetPacketRowLimit(true);
  {
    // Holding the watchdog lock over the three reads keeps a pass from seeing old and new
    // time-outs mixed. The server lock is taken inside it, in the same order as in OnWatchdogTick;
    // the reverse order elsewhere could deadlock.
    std::lock_guard<std::mutex> guard(m_watchdogLock);
    GetInteractionTimeout(true, true);
    GetSessionTimeout(true, true);
    GetRequestTimeout(true, true);
  }
  IsDynamicRequestLogging(true, true);
  IsDynamicSessionLogging(true, true);
  IsDynamicConnectionLogging(true, true);
  KcLog::ReadLoggingStatus();
}
