// KcWebRequestMgr: the viewer's data-request manager. The view makes one and
// hands it to the run-time world as its display manager's request manager;
// every data object of the world asks it for a data cache (KcWebDataCache)
// and then for its rows. It also fetches the scenes and stock images a
// client/server world's file lacks, runs direct SQL, and keeps the web
// session alive.
//
// A world opened from a web address gets everything from the world web
// server ("kserver" requests, one worker thread per request, at most
// "MaxConcurrentDataRequests" data threads at once, 10 when unset, 0 for no
// limit); a world opened from a path with its access file gets its rows and
// statements from KorServer in this process. Equal queries share one fetch
// once its first packet is in; a spatial query asks only for the part of
// its box no earlier fetch asked for.
//
// Everything but the threads' work runs on the user-interface thread; a
// thread's end comes back there as a posted KcOnRequestThreadComplete. The
// manager reaches the view, the document and the module only through its
// host (web_request_host.h).
#pragma once

#include <memory>
#include <mutex>

#include "axl/world/data_request_mgr.h"
#include "viewer/korviewer4/web_data_cache.h"
#include "viewer/korviewer4/web_request_host.h"
#include "viewer/korviewer4/web_request_thread.h"

class KcNavView;
class KcQueryParamValue;

// The end of one request thread, run once on the user-interface thread.
class KcOnRequestThreadComplete {
 public:
  // Holds a reference on the thread.
  KcOnRequestThreadComplete(KcWebRequestMgr* pMgr, KcWebRequestThread* pThread);
  ~KcOnRequestThreadComplete();
  KcOnRequestThreadComplete(const KcOnRequestThreadComplete&) = delete;
  KcOnRequestThreadComplete& operator=(const KcOnRequestThreadComplete&) = delete;

  void Run();

 private:
  KcWebRequestMgr* m_pMgr;
  KcWebRequestThread* m_pThread;
};

class KcWebRequestMgr : public KcDataRequestMgr {
 public:
  // The control's manager, over its view and document.
  explicit KcWebRequestMgr(KcNavView* pView);
  explicit KcWebRequestMgr(std::unique_ptr<KcWebRequestHost> host);
  ~KcWebRequestMgr() override;
  KcWebRequestMgr(const KcWebRequestMgr&) = delete;
  KcWebRequestMgr& operator=(const KcWebRequestMgr&) = delete;

  // The data-request manager's operations.
  KcDataCache* CreateDataCache(KcAxlContext* ctx, KcDataObj* dataObject, KcQueryObj* query) override;
  void ReleaseDataCache(KcDataCache* cache) override;
  // -1 when nothing was started, 0 when the request waits behind the limit,
  // else the serial of the data thread that serves it (started or joined).
  int LoadDataCache(KcDataCache* cache, const KcWBox* box) override;
  void CancelRequests(KcDataCache* cache) override;
  CString GetExecSqlResult() override;
  // A statement on a named connection; values from formulas are not spliced
  // into it, so a statement with values is refused.
  bool ExecSql(KcAxlContext* ctx, const CString& connectionName, const CString& sql,
               const KcSqlParamValueList& values) override;

  // Data.
  void PurgeDetachedCaches();
  // Starts at most one held-back request; its serial, or -1.
  int StartNextPendingRequest();
  int GetPendingRequestCount();
  // The component a container attaches as its data provider (a reference);
  // false for an object without the provider interface.
  bool SetDataProvider(IUnknown* pProvider);
  IUnknown* GetDataProvider() const { return m_pDataProvider; }
  void ReportError(int nCode, const CString& strText);

  // Scenes and images: starts a fetch, joins the one under way, or delivers
  // the kept download again; false when it cannot be started.
  bool RequestScene(const CString& strName);
  bool RequestImage(const CString& strName);
  // Cancels the running fetch of that scene and waits for it.
  void CancelSceneRequest(const CString& strLocation, const CString& strName);
  // Deletes the held-back requests, cancels every thread and waits for them.
  void CancelAllRequests();
  void CancelAll() { CancelAllRequests(); }
  // Lets go of the kept downloads (a new world was opened).
  void ClearCompletedRequests();
  bool HasRunningRequests() const { return !m_runningRequests.IsEmpty(); }
  bool IsBusy() const { return HasRunningRequests(); }
  int GetCompletedRequestCount() const { return static_cast<int>(m_completedRequests.GetCount()); }
  // Whether the server serves this viewer: always in local mode, else the
  // world's folder answers a viewer probe or a server version above 3.
  bool IsServerCapable();
  void NoteClientActivity();
  void StartKeepAlive();
  // Ends the keep-alive thread, which sends its Logoff requests.
  void StopKeepAlive();
  KcWebKeepAliveThread* GetKeepAliveThread() const { return m_pKeepAlive; }
  CString GetSessionId();
  void SetSessionId(const CString& strSessionId);
  // The server no longer knows the session (a request's reply was 401, or
  // came with another session in its place): its Logoff is not sent, and
  // the token, when still held, gives way to none ("-1").
  void ForgetLostSession(const CString& strSessionId);

  // Called by threads at their end, on their worker thread.
  void PostCompletion(KcWebRequestThread* pThread);
  // The end of a thread, on the user-interface thread.
  void OnThreadSucceeded(KcWebRequestThread* pThread);
  void OnThreadFailed(KcWebRequestThread* pThread);
  void OnThreadCanceled(KcWebRequestThread* pThread);

  // The URLs of the "kserver" requests; false when they cannot be formed.
  // Every value is percent-encoded once; the session goes as its token.
  bool BuildRequestUrl(const CString& strType, CString& strWorldName, CString& strUrl);
  bool BuildSceneUrl(const CString& strSceneName, CString& strUrl);
  bool BuildImageUrl(const CString& strImageName, CString& strUrl);
  bool BuildLibraryUrl(const CString& strLibraryName, CString& strUrl);
  bool BuildQueryUrl(const CString& strQueryName, const TPtrList<KcQueryParamValue>& values, CString& strUrl);
  bool BuildSpatialQueryUrl(const CString& strQueryName, const TPtrList<KcQueryParamValue>& values,
                            const KcWBox& box, const CString& strIndexColumn, CString& strUrl);
  // A query's packets and its stop go in the session that made the query
  // (the token its answer named): anonymous queries each have their own.
  bool BuildNextPacketUrl(int nRequestId, const CString& strSessionId, CString& strUrl);
  bool BuildStopQueryUrl(int nRequestId, const CString& strSessionId, CString& strUrl);
  bool BuildExecuteSqlUrl(const CString& strConnection, const CString& strStatement, CString& strUrl);
  bool BuildKeepAliveUrl(CString& strUrl);
  bool BuildClientActivityUrl(CString& strUrl);
  bool BuildLogoffUrl(CString& strUrl);
  bool BuildLogoffUrl(const CString& strSessionId, CString& strUrl);
  // The session a request's URL carries ("-1" when none).
  static CString SessionIdOfUrl(const CString& strUrl);
  // The Arguments value before its encoding for a URL: "name=value" and a
  // zero byte per value, one more zero byte, in the canonical "$hh" form.
  static bool BuildArguments(const TPtrList<KcQueryParamValue>& values, CString& strArguments);

  // The address of a newer viewer that a failed scene request names
  // ("WORLDSERVER:<address>"), when it is an https address on the host of
  // the world's folder; empty otherwise (its text is only shown).
  static CString UpgradeAddressOf(const CString& strError, const CString& strWorldFolder);

  // Whether a library of that version word (high byte major, low byte
  // minor, printed "%d.%.2d") is older than the required version text, both
  // read as numbers.
  static bool IsOlderLibrary(WORD wVersion, const CString& strRequired);
  // On the user-interface thread: downloaded library bytes pass the host's
  // library gate and load; the library then replaces the loaded one of its
  // name only when none is loaded or its version word is higher; otherwise
  // it is let go and the loaded one stays. True when it was installed.
  bool InstallLibrary(const CString& strName, const CString& bytes);

  // The viewer's HTTP session: a connection must open within 10 s and a
  // reply may stay silent for 60 s (korweb holds a packet up to 20 s),
  // unless the user's settings say otherwise. The caller deletes it.
  static KcInternetSession* CreateInternetSession();

  KcWebRequestHost* GetHost() const { return m_host.get(); }
  // Held by a thread that logs in again, so that threads that lost the
  // session together log in once after another.
  std::mutex& GetLoginLock() { return m_loginLock; }
  KcInternetSession* GetSession() const { return m_host->GetInternetSession(); }

 private:
  friend class KcWebDataCache;

  // The attached provider's rows, handed to the cache's data object at once.
  void DeliverProviderRows(KcWebDataCache* pCache);
  // Starts a data thread for the cache's fetch; its serial, or -1.
  int StartDataThread(KcWebDataCache* pCache, KcWebFetch* pFetch);
  // Another cache's fetch this one may share (the join scan); with a
  // reference, or null. The manager's lock is held.
  KcWebFetch* FindJoinableFetch(KcWebDataCache* pCache, KcQueryObj* pQuery, KcWebRequestThread** ppThread);
  int CountRunningDataThreads() const;
  void RemoveRunning(KcWebRequestThread* pThread);
  void SwitchWorkingOffWhenIdle();
  bool RequestDownload(bool bScene, const CString& strName);
  // The first scene (or image) thread of the list for the world location and
  // name, ignoring case, or null. A download is known by these rather than by
  // its URL, which also carries the session token that korweb's first answer
  // changes. With bLiveOnly a cancelled thread is passed over.
  static KcWebRequestThread* FindRequestThread(const KcWebRequestThreadDLP& list, bool bScene,
                                               const CString& strLocation, const CString& strName,
                                               bool bLiveOnly = false);
  bool SendExecuteSql(const CString& strUrl, CString& strResult, CString& strError);
  bool ExecLocalSql(const CString& strConnection, const CString& strSql);
  bool LocationFolder(CString& strFolder);
  bool Finish(CString strUrl, CString& strOut);

  std::unique_ptr<KcWebRequestHost> m_host;
  KcWebRequestThreadDLP m_runningRequests;
  KcWebRequestThreadDLP m_completedRequests;
  KcWebKeepAliveThread* m_pKeepAlive = nullptr;
  CString m_strKeepAliveUrl;
  KcDataCacheDLP m_caches;
  CString m_strExecSqlResult;
  KcPendingDataRequestList m_pendingRequests;
  IUnknown* m_pDataProvider = nullptr;
  CCriticalSection m_lock;
  std::mutex m_loginLock;
};
