// The world server object: the first object a client creates. It reads and
// caches the server's settings, hands out one data-source model per kind of
// DBMS, lists the machine's data sources, writes the database library log
// for its clients, runs the snapshot log and holds the dynamic log. It
// contains the session manager and the world manager, and runs the
// watchdog that expires idle sessions, requests and worlds.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "korserver/com_object.h"
#include "korserver/korserver_interfaces.h"
#include "korserver/server_log.h"
#include "korserver/session_manager.h"
#include "korserver/watchdog.h"
#include "korserver/world_manager.h"
#include "platform/afx/afx.h"

class KcDataSourceModel;
class KcWorldServer;

// The dynamic log, contained in its world server: its references are the
// server's.
class KcDynamicLog final : public IDynamicLog {
 public:
  explicit KcDynamicLog(KcWorldServer* pServer) : m_pServer(pServer) {}

  // Looks the "Dynamic" log up and gives it the server's file name.
  void Open();

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // Each writes only when its type is switched on by the server's settings.
  // Messages pass the database library's password redaction. Info lines
  // also need "Logging Status".
  HRESULT Info(DYNAMIC_LOGGING_TYPE type, LPCWSTR message) override;
  HRESULT Error(DYNAMIC_LOGGING_TYPE type, LPCWSTR message) override;
  HRESULT Warn(DYNAMIC_LOGGING_TYPE type, LPCWSTR message) override;
  HRESULT Debug(DYNAMIC_LOGGING_TYPE type, LPCWSTR message) override;

 private:
  bool IsOn(DYNAMIC_LOGGING_TYPE type) const;
  HRESULT Write(DYNAMIC_LOGGING_TYPE type, int nLevel, LPCWSTR message);

  KcWorldServer* m_pServer;
  KcLog* m_pLog = nullptr;
};

// Writes the session and connection counts into the snapshot log at the
// snapshot interval, on a thread of its own.
class KcSnapshotWriter {
 public:
  // False when it already runs, for no server, or when the log path cannot
  // be settled.
  bool Start(KcWorldServer* pServer);
  // Tells the thread to stop and, when asked, waits for it.
  void Stop(bool bWait);
  ~KcSnapshotWriter() { Stop(true); }

 private:
  void Run();

  std::mutex m_lock;
  HANDLE m_hStopEvent = nullptr;
  KcWorldServer* m_pServer = nullptr;
  KcLog* m_pLog = nullptr;
  std::thread m_thread;
  std::atomic<bool> m_bStop{true};
};

class KcWorldServer final : public IWorldServer {
 public:
  // CoCreateInstance's way in: E_INVALIDARG for a null out, CLASS_E_NOAGGREGATION
  // with an outer unknown.
  static HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv);

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT GetSessionManager(ISessionManager** ppManager) override;
  HRESULT GetWorldManager(IWorldManager** ppManager) override;
  HRESULT GetDataSourceModel(LPCWSTR type, LPCWSTR version, IDataSourceModel** ppModel) override;
  HRESULT StartWatchdog(unsigned flags) override;
  HRESULT StopWatchdog() override;
  HRESULT GetRemoteDSNs(BSTR* dsns) override;
  HRESULT TestRemoteDSN(LPCWSTR dsn, LPCWSTR userName, LPCWSTR password, BSTR* error) override;
  HRESULT get_OperateAsService(long* pVal) override;
  HRESULT put_OperateAsService(long value) override;
  HRESULT LogInfo(LPCWSTR text) override;
  HRESULT StartSnapshotLog() override;
  HRESULT StopSnapshotLog() override;
  HRESULT GetDynamicLog(IDynamicLog** ppLog) override;

  // Settings, read from the registry once and cached (lock: hold the server
  // lock; force: read even when a value is cached). Seconds or rows; -1 for
  // Never.
  int GetPacketRowLimit(bool bForce);
  int GetInteractionTimeout(bool bLock, bool bForce);
  int GetSessionTimeout(bool bLock, bool bForce);
  int GetRequestTimeout(bool bLock, bool bForce);
  int GetWorldTimeout(bool bLock, bool bForce);
  int GetSnapshotInterval(bool bLock, bool bForce);
  // Read again only when bRead is set.
  bool IsDynamicRequestLogging(bool bLock, bool bRead);
  bool IsDynamicSessionLogging(bool bLock, bool bRead);
  bool IsDynamicConnectionLogging(bool bLock, bool bRead);
  // "Concurrent Users": 1000 when missing or below 1.
  static int GetConcurrentUsers();
  // "Temp File Download Directory" ending in "/"; false when missing or empty.
  static bool GetTempFileDirectory(CString& strFolder);
  // The process's temporary files (result packets among them) go to a folder
  // of the process's own inside that folder (else the system's temporary
  // folder), "~kserver-" and six characters, which goes when the process
  // ends; the folders that killed processes left there are removed first.
  static void SettleTempFolder();
  // The log paths: the setting, else the module's folder and the default
  // name, written back to the setting (false when that write fails).
  static bool GetSnapshotLogFileName(CString& strPath);
  static bool GetDynamicLogFileName(CString& strPath);

  // The settings reload the watchdog runs once a minute.
  void ReloadSettings();
  // The watchdog's pass, under the watchdog lock: by the watchdog flags,
  // idle sessions end, untouched request contexts close and worlds without
  // sessions unload. Nothing while the server shuts down.
  void OnWatchdogTick();

  KcSessionManager& GetSessionManagerObject() { return m_sessionManager; }
  KcWorldManager& GetWorldManagerObject() { return m_worldManager; }

 private:
  KcWorldServer();
  ~KcWorldServer();
  HRESULT FinalConstruct();
  // The release of every session and world of this server.
  void ShutDownSessionsAndWorlds();
  int ReadTimeout(int& nCached, const char* pszName, int nDefault, bool bLock, bool bForce, UINT nFailureMessage);
  bool ReadSwitch(bool& bCached, const char* pszName, bool bLock, bool bRead);

  std::atomic<ULONG> m_refs{1};
  std::recursive_mutex m_lock;  // the server lock
  IUnknown* m_pMarshaler = nullptr;
  std::map<int, KcDataSourceModel*> m_models;
  std::atomic<bool> m_bShuttingDown{false};  // read by the watchdog thread
  std::unique_ptr<KcSnapshotWriter> m_pSnapshotWriter;
  bool m_bSnapshotRunning = false;
  std::mutex m_snapshotLock;
  KcDynamicLog m_dynamicLog;
  KcWorldManager m_worldManager{this};
  KcSessionManager m_sessionManager{this};
  struct KsReleaseWatchdog {
    void operator()(KcWatchdog* pWatchdog) const { pWatchdog->Release(); }
  };
  std::unique_ptr<KcWatchdog, KsReleaseWatchdog> m_pWatchdog;
  std::mutex m_watchdogLock;
  bool m_bWatchdogRunning = false;
  unsigned m_nWatchdogFlags = 0;

  int m_nPacketRowLimit = 0;
  int m_nInteractionTimeout = 0;
  int m_nSessionTimeout = 0;
  int m_nRequestTimeout = 0;
  int m_nWorldTimeout = 0;
  int m_nSnapshotInterval = 0;
  bool m_bDynamicRequestLogging = false;
  bool m_bDynamicSessionLogging = false;
  bool m_bDynamicConnectionLogging = false;
};

// The world server constructed last, with a reference for the caller:
// E_INVALIDARG for a null out, E_FAIL when there is none.
HRESULT GetWorldServer(KcWorldServer** ppServer);

// The process-wide count of connection threads, kept by the connection
// pools; the snapshot log writes it when it changes.
std::atomic<int>& ConnectionThreadCount();
// The connection count line of a snapshot: written (through "Logging
// Status") only when the count differs from the one last written.
void WriteConnectionCountSnapshot(KcLog* pLog);
