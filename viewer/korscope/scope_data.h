// How korscope's scene gets its data and tells what happened: the viewer's
// web request manager runs each data object's query through the world web
// server on a worker thread of its own, packet by packet; the display
// manager keeps the objects with rows to process, which the
// user-interface thread drains (as the viewer's timer does), and collects
// the errors the world reports; the execution context is korscope's host
// (no viewer classes, resources, stock images or database links of its own).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "axl/world/axl_context.h"
#include "axl/world/data_obj.h"
#include "axl/world/data_request_mgr.h"
#include "axl/world/null_display_mgr.h"
#include "viewer/korviewer4/web_request_host.h"

class KcScopeDisplayMgr;

// What the viewer's web request manager (viewer/korviewer4/web_request_mgr.h)
// asks of korscope: the world's address and the session, korscope's own HTTP
// session, and a queue of finished requests that the user-interface thread
// runs (RunCompletions, from the wait loop or the window's timer). Errors go
// to the display manager. A world opened from a path has no server: its
// queries start nothing.
class KcScopeRequestHost : public KcWebRequestHost {
 public:
  // location: the world file's address ("http://host:port/w/demo.kor") or
  // path; sessionId: the session the world's file was fetched in ("-1").
  KcScopeRequestHost(const std::string& location, const std::string& sessionId);
  ~KcScopeRequestHost() override;

  void SetDisplay(KcScopeDisplayMgr* display) { m_display = display; }
  // Runs the finished requests queued so far; how many ran.
  int RunCompletions();

  bool HasDocument() override { return true; }
  CString GetLocation() override { return m_location; }
  bool SplitWorldUrl(CString& strFolder, CString& strWorldName) override;
  bool IsLocalServerMode() override { return false; }
  ISession* GetLocalSession() override { return nullptr; }
  IWorld* GetLocalWorld() override { return nullptr; }
  CString GetSessionId() override { return m_sessionId; }
  void SetSessionId(const CString& strSessionId) override { m_sessionId = strSessionId; }
  bool LoginAgain() override { return false; }  // korscope opens anonymous worlds
  KcWorldApp* GetWorldApp() override { return nullptr; }
  KcInternetSession* GetInternetSession() override { return m_session; }
  CString GetVersion() override { return "4.0"; }
  CString LoadString(UINT nID) override;
  void OnRequestStarting() override {}
  bool PostCompletion(KcOnRequestThreadComplete* pAction) override;
  void SetWorking(bool) override {}
  void ReportError(const CString& strText, int) override;
  void ClearReportedErrors() override {}
  void ReportControlError(int, const CString& strText) override { ReportError(strText, 0); }
  void OnSceneArrived(const CString&, const CString&, KcScene*) override {}
  void OnSceneFailed(const CString&, const CString&, const CString& strError) override { ReportError(strError, 9); }
  void OnImageArrived(const CString&, const CString&) override {}
  void OnImageFailed(const CString&, const CString&, const CString& strError) override { ReportError(strError, 9); }
  // Korscope loads no extension library and runs no downloaded code.
  bool GetLoadedLibraryVersion(const CString&, WORD&) override { return false; }
  KcFunctionLibrary* LoadDownloadedLibrary(const CString&, const CString&) override { return nullptr; }
  void ReplaceLibrary(KcFunctionLibrary*) override {}

 private:
  CString m_location;
  CString m_sessionId;
  KcInternetSession* m_session;
  KcScopeDisplayMgr* m_display = nullptr;
  std::mutex m_lock;
  std::vector<KcOnRequestThreadComplete*> m_completions;
};

class KcScopeDisplayMgr : public KcNullDisplayMgr {
 public:
  explicit KcScopeDisplayMgr(KcDataRequestMgr* requestMgr) : m_requestMgr(requestMgr) {}
  ~KcScopeDisplayMgr();

  // Processes the queued objects' rows on the calling (user-interface)
  // thread until none is queued; the number of passes.
  int Drain();
  bool HasQueued();
  // The errors reported so far (queries and formulas), oldest first.
  std::vector<std::string> TakeErrors();
  void AddError(const CString& text);
  void SetViewerState(KcViewerState* viewerState) { m_viewerState = viewerState; }

  KcDataRequestMgr* GetDataRequestMgr() override { return m_requestMgr; }
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override;
  void OnQueryError(KcDataObj*, const CString& error) override { AddError(error); }
  void QueuePendingRows(KcDataObj* dataObject) override;
  void QueuePendingCellsets(KcDataObj* dataObject) override;
  void ReportOutOfMemory() override { AddError("Out of memory"); }

 private:
  KcDataRequestMgr* m_requestMgr;
  KcViewerState* m_viewerState = nullptr;
  std::mutex m_lock;
  TRefPtrList<KcDataObj> m_rowQueue;
  TRefPtrList<KcDataObj> m_cellsetQueue;
  std::vector<std::string> m_errors;
};

class KcScopeContext : public KcAxlContext {
 public:
  KcScopeContext(KcGraphicCanvas* canvas, KcScopeDisplayMgr* display) : KcAxlContext(canvas, 100.0), m_display(display) {}

  using KcAxlContext::ReportError;
  void ReportError(const CString& message) override { m_display->AddError(message); }
  void ReportWarning(const CString&) override {}
  KcViewerClass* GetViewerClass(const CString&) override { return nullptr; }
  KcExecRes* GetResource(const CString&) override { return nullptr; }
  bool GetStockImageCookie(const CString&, DWORD&) override { return false; }
  KcDbMgr* GetDbMgr(const CString&) override { return nullptr; }
  KcDbConnInfo* GetConnInfo(const CString&) override { return nullptr; }

 private:
  KcScopeDisplayMgr* m_display;
};
