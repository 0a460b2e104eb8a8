// KcNavRequestHost: the control's side of its web request manager, over the
// view that owns the manager, the view's document and the control module.
// A finished request comes back to the user-interface thread through a
// hidden child window of the view (made when the first request starts),
// which runs each posted completion once;
// completions still on their way when the view goes are dropped with it.
#pragma once

#include <mutex>
#include <set>

#include "platform/afx/wnd.h"
#include "viewer/korviewer4/web_request_host.h"

class KcKorSceneDoc;
class KcNavView;

class KcNavRequestHost : public KcWebRequestHost {
 public:
  explicit KcNavRequestHost(KcNavView* pView);
  ~KcNavRequestHost() override;

  bool HasDocument() override { return GetDocument() != nullptr; }
  CString GetLocation() override;
  bool SplitWorldUrl(CString& strFolder, CString& strWorldName) override;
  bool IsLocalServerMode() override;
  ISession* GetLocalSession() override;
  IWorld* GetLocalWorld() override;
  CString GetSessionId() override;
  void SetSessionId(const CString& strSessionId) override;
  bool LoginAgain() override;
  KcWorldApp* GetWorldApp() override;
  KcInternetSession* GetInternetSession() override;
  CString GetVersion() override;
  CString LoadString(UINT nID) override;
  // Makes the hidden window once the view has its own.
  void OnRequestStarting() override;
  bool PostCompletion(KcOnRequestThreadComplete* pAction) override;
  void SetWorking(bool) override {}
  void ReportError(const CString& strText, int nCode) override;
  void ClearReportedErrors() override {}
  void ReportControlError(int nCode, const CString& strText) override;
  void OnSceneArrived(const CString&, const CString&, KcScene*) override {}
  void OnSceneFailed(const CString& strLocation, const CString& strName, const CString& strError) override;
  void OnImageArrived(const CString&, const CString&) override {}
  void OnImageFailed(const CString& strLocation, const CString& strName, const CString& strError) override;

 private:
  class CompletionWnd;
  KcKorSceneDoc* GetDocument() const;
  // Runs a posted completion that is still outstanding.
  void RunCompletion(KcOnRequestThreadComplete* pAction);

  KcNavView* m_pView;
  CompletionWnd* m_pWnd;
  std::mutex m_lock;
  std::set<KcOnRequestThreadComplete*> m_outstanding;
};
