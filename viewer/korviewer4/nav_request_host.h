// KcNavRequestHost: the control's side of its web request manager, over the
// view that owns the manager, the view's document and the control module.
// A finished request comes back to the user-interface thread as a posted
// action of the view (dropped unrun when the view's window is gone); the
// working state, the error reports and the scene and image answers are the
// view's own.
#pragma once

#include "viewer/korviewer4/web_request_host.h"

class KcKorSceneDoc;
class KcNavView;

class KcNavRequestHost : public KcWebRequestHost {
 public:
  explicit KcNavRequestHost(KcNavView* pView) : m_pView(pView) {}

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
  void OnRequestStarting() override {}
  bool PostCompletion(KcOnRequestThreadComplete* pAction) override;
  void SetWorking(bool bWorking) override;
  void ReportError(const CString& strText, int nCode) override;
  void ClearReportedErrors() override;
  void ReportControlError(int nCode, const CString& strText) override;
  void OnSceneArrived(const CString& strLocation, const CString& strName, KcScene* pScene) override;
  void OnSceneFailed(const CString& strLocation, const CString& strName, const CString& strError) override;
  void OnImageArrived(const CString& strLocation, const CString& strName) override;
  void OnImageFailed(const CString& strLocation, const CString& strName, const CString& strError) override;
  bool GetLoadedLibraryVersion(const CString& strName, WORD& wVersion) override;
  KcFunctionLibrary* LoadDownloadedLibrary(const CString& strName, const CString& bytes) override;
  void ReplaceLibrary(KcFunctionLibrary* pLibrary) override;

 private:
  KcKorSceneDoc* GetDocument() const;

  KcNavView* m_pView;
};
