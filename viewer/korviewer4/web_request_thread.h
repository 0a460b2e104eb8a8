// The viewer's request threads: each download runs on a worker thread of its
// own, a scene, a stock image, the rows of one data request, and the
// session's keep-alive. The web request manager makes and starts them on the
// user-interface thread and gets each one's end there (a posted
// KcOnRequestThreadComplete).
//
// A thread is reference counted (its own reference, dropped when the worker
// ends, plus its holders'). Cancel may come from any thread: it closes the
// HTTP request under way, so that a blocked send or read returns at once,
// and ends a pause between retries.
//
// The wire: every request is a GET of a "kserver" URL (web_request_mgr.h
// forms them); binary ones carry "Encode: binary/WIN32". A lost connection
// or session (a transfer error, 401, a balancer's 502 or 504) is asked
// again after 1, 2, 4, 8 and 8 s, through the same address, in the session
// held then (a log-in again for a world for named users): behind a load
// balancer another server answers. A reply of 202
// (the server is still working) is asked again after 1 s for the first five
// such replies of the process and 5 s later on; a 503 after 2 s, fourteen
// times at most. The reply's "Korvane-SessionId" replaces the session the
// thread reports, "Korvane-RequestId" names a query's request (numeric) or
// ends its result ("EOF").
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "korserver/korserver_interfaces.h"
#include "datapak/string_list.h"
#include "platform/afx/afx.h"
#include "platform/afx/maps.h"
#include "viewer/korviewer4/web_data_cache.h"

class CHttpFile;
class KcQueryObj;
class KcScene;
class KcWebRequestMgr;

// The value of a reply header ("Name: value", the name matched at the start
// of a line in any case), trimmed; empty when the raw headers lack it.
CString ReplyHeaderValue(const CString& strRawHeaders, const char* lpszName);

class KcWebRequestThread {
 public:
  enum KeStatus { statusNew = 0, statusRunning = 1, statusCancelled = 2, statusError = 3, statusDone = 4 };
  enum KeRequestType { requestScene = 0, requestData = 1, requestImage = 2, requestKeepAlive = 4 };

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();

  // Starts the worker; false (the finished state kept) when it cannot.
  bool Start();
  virtual int GetRequestType() const = 0;
  // The URL, the key that matches requests.
  virtual CString GetKey();
  // Marks the thread cancelled and ends its transfer or pause; with bWait,
  // returns once the worker has ended.
  virtual void Cancel(bool bWait);

  int GetStatus() const { return m_nStatus.load(); }
  CString GetErrorText() const;
  int GetSerial() const { return m_nSerial; }
  // The session token of the last reply that carried one; "-1" when none.
  CString GetSessionId() const;
  const CString& GetTempFile() const { return m_strTempFile; }
  bool IsCancelled() const { return m_bCancelled.load(); }
  // Blocks until the worker has ended (or was never started).
  void WaitFinished();

  // The serial the next thread constructed gets.
  static int PeekNextSerial();

 protected:
  KcWebRequestThread(KcWebRequestMgr* pMgr, const CString& strUrl);
  virtual ~KcWebRequestThread();
  KcWebRequestThread(const KcWebRequestThread&) = delete;
  KcWebRequestThread& operator=(const KcWebRequestThread&) = delete;

  // The worker's body: DoRequest, the final status, the completion posted.
  virtual void Execute();
  virtual void DoRequest() = 0;
  // At the worker's end: the finished state set, the own reference dropped.
  virtual void Delete();

  // The URL with retries of 202 and 503; the body in any case. True for a
  // 2xx reply (status 4); false with status 3 and the error text, or when
  // cancelled.
  bool SendBinaryRequest(CString* pRequestId, CString& strBody);
  // The same for another URL of the thread's world.
  bool SendBinaryRequest(const CString& strUrl, CString* pRequestId, CString& strBody);
  // SendBinaryRequest and the body in a new "~kwr" file (GetTempFile).
  bool FetchToTempFile(CString* pRequestId);
  // One GET on a text connection; false on a transfer error.
  bool SendTextRequest(const CString& strUrl, DWORD& dwStatus, CString& strBody, CString& strError);
  // Whether the last SendBinaryRequest lost its connection or its session
  // (a transfer error, 401, or a balancer's 502 or 504).
  bool IsLost() const { return m_bLost; }
  // Whether that loss was the server's 401.
  bool IsUnauthorized() const { return m_bUnauthorized; }
  // Waits the milliseconds on the process's clock; false when cancelled.
  bool Pause(DWORD dwMillis);
  // After the loss of its connection or session, the thread's restart
  // nRestart (from 0) waits its turn (1, 2, 4, 8, 8 s; false after the
  // fifth or when cancelled) and logs in again when the session was lost.
  bool ResumeAfterLoss(int nRestart);
  // FetchToTempFile, asked again after each loss with the URL that
  // rebuildUrl makes in the session held then; false when it failed.
  bool FetchWithFailover(const std::function<bool(CString&)>& rebuildUrl);
  void DeleteTempFile();
  void SetError(const CString& strError);
  void SetStatus(int nStatus) { m_nStatus = nStatus; }

  KcWebRequestMgr* m_pMgr;
  CString m_strUrl;

 private:
  // One exchange: the status (0 when none), the raw headers and the body.
  bool Exchange(const CString& strUrl, bool bBinary, DWORD& dwStatus, CString* pHeaders, CString& strBody,
                CString& strError);
  static void ThreadMain(KcWebRequestThread* pThread);

  std::atomic<ULONG> m_refCount{1};
  std::atomic<int> m_nStatus{statusNew};
  std::atomic<bool> m_bCancelled{false};
  bool m_bLost = false;
  bool m_bUnauthorized = false;
  bool m_bTimedOut = false;
  int m_nSerial;
  CString m_strTempFile;
  mutable std::mutex m_lock;  // the error text, session id, open request, finished state
  std::condition_variable_any m_wake;
  CString m_strError;
  CString m_strSessionId = "-1";
  void* m_hOpenRequest = nullptr;
  bool m_bFinished = true;
};

using KcWebRequestThreadDLP = TPtrList<KcWebRequestThread>;

// A scene the world file lacks: the scene file read into the loaded world.
class KcWebRequestSceneThread : public KcWebRequestThread {
 public:
  KcWebRequestSceneThread(KcWebRequestMgr* pMgr, const CString& strUrl, const CString& strLocation,
                          const CString& strSceneName);
  int GetRequestType() const override { return requestScene; }
  const CString& GetLocation() const { return m_strLocation; }
  const CString& GetSceneName() const { return m_strSceneName; }
  KcScene* GetScene() const { return m_pScene; }
  // On the user-interface thread, once the worker ended: each library
  // downloaded for the scene goes to the manager's InstallLibrary.
  void InstallLibraries();

 protected:
  ~KcWebRequestSceneThread() override;
  void DoRequest() override;
  // For each library, in order, while not cancelled: one that is not loaded,
  // or whose loaded version is lower than the required version text, is
  // downloaded into memory; a failed download ends the loop (the scene
  // stays). Only the standard library ("Basefuncs" in its name) is fetched.
  void DownloadRequiredLibraries(const KcStringDLP& libraries, const CMapStringToString& versions);
  // The Library request's body; false when it failed or was cancelled.
  bool DownloadLibrary(const CString& strName, CString& bytes);

 private:
  CString m_strLocation;
  CString m_strSceneName;
  std::vector<std::pair<CString, CString>> m_downloads;  // library name, bytes
  KcScene* m_pScene = nullptr;
};

// A stock image the world file lacks: read into the loaded world.
class KcWebRequestImageThread : public KcWebRequestThread {
 public:
  KcWebRequestImageThread(KcWebRequestMgr* pMgr, const CString& strUrl, const CString& strLocation,
                          const CString& strImageName);
  int GetRequestType() const override { return requestImage; }
  const CString& GetLocation() const { return m_strLocation; }
  const CString& GetImageName() const { return m_strImageName; }

 protected:
  void DoRequest() override;

 private:
  CString m_strLocation;
  CString m_strImageName;
  bool m_bAdded = false;
};

// The rows of one data request: from the world web server (Query or
// SpatialQuery, then NextPacket to the end), or from KorServer in the
// process (local mode). Each packet's rows go to the caches that want them
// as they come; the whole result goes to every cache at the end.
class KcWebRequestDataThread : public KcWebRequestThread {
 public:
  // Web mode: the fetch's URL.
  KcWebRequestDataThread(KcWebRequestMgr* pMgr, KcWebDataCache* pCache, KcWebFetch* pFetch, KcQueryObj* pQuery);
  // Local mode: the document's session and world (referenced).
  KcWebRequestDataThread(KcWebRequestMgr* pMgr, KcWebDataCache* pCache, KcWebFetch* pFetch, KcQueryObj* pQuery,
                         ISession* pSession, IWorld* pWorld);
  int GetRequestType() const override { return requestData; }
  void Cancel(bool bWait) override;

  // Adds a cache that shares the fetch; false once delivery has finished.
  bool AddCache(KcWebDataCache* pCache);
  KcWebDataCache* GetCache() const { return m_pCache; }
  KcWebFetch* GetFetch() const { return m_pFetch; }
  int GetRequestId() const { return m_nRequestId; }
  // Takes the thread off every cache it serves, at its end.
  void LeaveCaches();

 protected:
  ~KcWebRequestDataThread() override;
  void DoRequest() override;

 private:
  enum KeAttempt { attemptEnded, attemptFailed, attemptLost };
  void RunWebRequest();
  // One Query and its packets; lost when the connection or session went.
  KeAttempt RunWebAttempt();
  // The Query (or SpatialQuery) URL in the session held now.
  bool RebuildQueryUrl();
  void RunLocalRequest();
  // The local server's query object; null when it cannot be had.
  IQuery* GetLocalQuery();
  // The local server's packets of the context, each read into the fetch,
  // until the last, a failure or a cancel.
  void ReadLocalPackets(IRequestContext* pContext);
  // Reads one packet file into the fetch; false on failure.
  bool ReadPacketFile(const CString& strFile, bool bFirst, bool& bMore);
  void CompleteData();
  // Every cache with an attached data object gets the error.
  void DeliverError(const CString& strError);
  void SetCurrentContext(IRequestContext* pContext);

  KcWebDataCache* m_pCache;
  TRefPtrList<KcWebDataCache> m_joinedCaches;
  KcWebFetch* m_pFetch;
  KcQueryObj* m_pQuery;
  bool m_bLocal = false;
  ISession* m_pSession = nullptr;
  IWorld* m_pWorld = nullptr;
  int m_nRequestId = -1;
  int m_nSkipRows = 0;
  bool m_bDeliveryFinished = false;
  IRequestContext* m_pCurrentContext = nullptr;
  CCriticalSection m_contextLock;
  CCriticalSection m_cacheLock;
};

// Keeps the web session alive: every two minutes a KeepAlive (ClientActivity
// when the user was active since), and the queued Logoff requests when it
// stops.
class KcWebKeepAliveThread : public KcWebRequestThread {
 public:
  explicit KcWebKeepAliveThread(KcWebRequestMgr* pMgr);
  int GetRequestType() const override { return requestKeepAlive; }
  // The ClientActivity URL once after activity was noted, else KeepAlive.
  CString GetKey() override;
  void SetUrls(const CString& strKeepAlive, const CString& strClientActivity, const CString& strLogoff);
  // Takes a queued Logoff request back: its session is gone already.
  void DropLogoff(const CString& strLogoff);
  void NoteActivity();

  static constexpr DWORD kTickMillis = 120000;

 protected:
  void DoRequest() override;

 private:
  std::mutex m_urlLock;
  CString m_strClientActivityUrl;
  CStringList m_logoffUrls;
  bool m_bActivity = false;
};
