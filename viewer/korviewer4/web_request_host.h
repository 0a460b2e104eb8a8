// KcWebRequestHost: what the web request manager asks of the control around
// it: the world document (its location, web address, session token, local
// data server and loaded world), the view (posting a finished request to
// the user-interface thread, the working state, error reports, the scene
// and image arrivals) and the module (its HTTP session, version, strings).
//
// The control implements it over its view and document (nav_request_host.h);
// tests implement it over fixtures. The manager and its threads never reach
// a window or the document by any other road.
#pragma once

#include "platform/afx/afx.h"

class KcFunctionLibrary;
class KcInternetSession;
class KcOnRequestThreadComplete;
class KcScene;
class KcWorldApp;
struct ISession;
struct IWorld;

class KcWebRequestHost {
 public:
  virtual ~KcWebRequestHost() = default;

  // The document: whether there is one, the path or address it was opened
  // from, its server folder and world name (false when they cannot be had).
  virtual bool HasDocument() = 0;
  virtual CString GetLocation() = 0;
  virtual bool SplitWorldUrl(CString& strFolder, CString& strWorldName) = 0;
  // Local-server mode: the world is served by KorServer in this process
  // through the document's session and world (not referenced here).
  virtual bool IsLocalServerMode() = 0;
  virtual ISession* GetLocalSession() = 0;
  virtual IWorld* GetLocalWorld() = 0;
  // The web session's token, "-1" when none; the manager calls these under
  // its lock.
  virtual CString GetSessionId() = 0;
  virtual void SetSessionId(const CString& strSessionId) = 0;
  // Logs in to the world web server again (one POST with the credentials of
  // the last log-in) after it lost the session; false for a world open to
  // anonymous users, which korweb gives a new session by itself.
  virtual bool LoginAgain() = 0;
  // The loaded world (identifiers, fetched scenes and images); may be null.
  virtual KcWorldApp* GetWorldApp() = 0;

  // The module's HTTP session (null when none could be made) and version.
  virtual KcInternetSession* GetInternetSession() = 0;
  virtual CString GetVersion() = 0;
  // A string of the viewer's resources.
  virtual CString LoadString(UINT nID) = 0;

  // On the user-interface thread, before a request thread starts: what
  // carries completions back to this thread is made ready.
  virtual void OnRequestStarting() = 0;
  // Hands a finished request to the user-interface thread, where its Run
  // is called once; false (nothing posted) while the view has no window.
  virtual bool PostCompletion(KcOnRequestThreadComplete* pAction) = 0;
  // The view's working state (the tool bar's busy look).
  virtual void SetWorking(bool bWorking) = 0;
  // The view's error report (each text and code once until cleared) and its
  // clearing; the control's own report.
  virtual void ReportError(const CString& strText, int nCode) = 0;
  virtual void ClearReportedErrors() = 0;
  virtual void ReportControlError(int nCode, const CString& strText) = 0;

  // The view's side of scene and image fetches.
  virtual void OnSceneArrived(const CString& strLocation, const CString& strName, KcScene* pScene) = 0;
  virtual void OnSceneFailed(const CString& strLocation, const CString& strName, const CString& strError) = 0;
  virtual void OnImageArrived(const CString& strLocation, const CString& strName) = 0;
  virtual void OnImageFailed(const CString& strLocation, const CString& strName, const CString& strError) = 0;

  // The module's extension libraries. The version word of the loaded library
  // of that name (any thread); false when none is loaded.
  virtual bool GetLoadedLibraryVersion(const CString& strName, WORD& wVersion) = 0;
  // On the user-interface thread: downloaded library bytes through the
  // control's library gate (written to the user's folder, checked, loaded);
  // the loaded library with a reference for the caller, or null.
  virtual KcFunctionLibrary* LoadDownloadedLibrary(const CString& strName, const CString& bytes) = 0;
  // On the user-interface thread: the library (a reference taken) takes the
  // place of the loaded one of its name, which is freed when no scene holds
  // it any more.
  virtual void ReplaceLibrary(KcFunctionLibrary* pLibrary) = 0;
};
