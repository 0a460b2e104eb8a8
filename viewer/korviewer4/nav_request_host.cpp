#include "viewer/korviewer4/nav_request_host.h"

#include "resources/sharedres/resource.h"
#include "resources/sharedres/viewer.h"
#include "resources/sharedres/winext_services.h"
#include "viewer/korviewer4/activex_doc_control.h"
#include "viewer/korviewer4/kor_scene_doc.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "viewer/korviewer4/library_gate.h"
#include "viewer/korviewer4/nav_view.h"
#include "viewer/korviewer4/scene_request.h"
#include "viewer/korviewer4/web_request_mgr.h"
#include "winext/app/registry_settings.h"

KcWebRequestMgr::KcWebRequestMgr(KcNavView* pView) : KcWebRequestMgr(std::make_unique<KcNavRequestHost>(pView)) {}

KcKorSceneDoc* KcNavRequestHost::GetDocument() const {
  return m_pView != nullptr ? dynamic_cast<KcKorSceneDoc*>(m_pView->GetDocument()) : nullptr;
}

CString KcNavRequestHost::GetLocation() {
  KcKorSceneDoc* pDocument = GetDocument();
  if (pDocument == nullptr) return CString();
  return pDocument->GetWorldUrl().IsEmpty() ? pDocument->GetPathName() : pDocument->GetWorldUrl();
}

bool KcNavRequestHost::SplitWorldUrl(CString& strFolder, CString& strWorldName) {
  KcKorSceneDoc* pDocument = GetDocument();
  return pDocument != nullptr && pDocument->SplitWorldUrl(strFolder, strWorldName);
}

bool KcNavRequestHost::IsLocalServerMode() {
  KcKorSceneDoc* pDocument = GetDocument();
  return pDocument != nullptr && pDocument->IsLocalServerMode();
}

ISession* KcNavRequestHost::GetLocalSession() {
  KcKorSceneDoc* pDocument = GetDocument();
  return pDocument != nullptr ? pDocument->GetSession() : nullptr;
}

IWorld* KcNavRequestHost::GetLocalWorld() {
  KcKorSceneDoc* pDocument = GetDocument();
  return pDocument != nullptr ? pDocument->GetWorld() : nullptr;
}

CString KcNavRequestHost::GetSessionId() {
  KcKorSceneDoc* pDocument = GetDocument();
  return pDocument != nullptr ? pDocument->GetSessionId() : CString("-1");
}

void KcNavRequestHost::SetSessionId(const CString& strSessionId) {
  if (KcKorSceneDoc* pDocument = GetDocument()) pDocument->SetSessionId(strSessionId);
}

bool KcNavRequestHost::LoginAgain() {
  KcKorSceneDoc* pDocument = GetDocument();
  return pDocument != nullptr && pDocument->LoginAgain();
}

KcWorldApp* KcNavRequestHost::GetWorldApp() { return GetDocument(); }

KcInternetSession* KcNavRequestHost::GetInternetSession() {
  return KcKorViewerApp::GetViewerApp()->GetInternetSession();
}

CString KcNavRequestHost::GetVersion() {
  KcRegistrySettings settings(nullptr);
  return settings.GetVersion(false);
}

CString KcNavRequestHost::LoadString(UINT nID) { return LoadViewerString(nID); }

bool KcNavRequestHost::PostCompletion(KcOnRequestThreadComplete* pAction) {
  if (m_pView == nullptr || m_pView->GetSafeHwnd() == nullptr || m_pView->IsDestroyed()) return false;
  m_pView->PostAction(new KcPostRequestComplete(pAction));
  return true;
}

void KcNavRequestHost::SetWorking(bool bWorking) {
  if (m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr) m_pView->SetWorking(bWorking);
}

void KcNavRequestHost::ReportControlError(int nCode, const CString& strText) {
  KcKorSceneDoc* pDocument = GetDocument();
  KcActiveXDocControl* pControl = pDocument != nullptr ? pDocument->GetOwnerControl() : nullptr;
  if (pControl != nullptr) pControl->ReportControlError(nCode, strText);
}

void KcNavRequestHost::ReportError(const CString& strText, int nCode) {
  if (!strText.IsEmpty() && m_pView != nullptr) m_pView->ReportError(nCode, strText);
}

void KcNavRequestHost::ClearReportedErrors() {
  if (m_pView != nullptr) m_pView->ClearReportedErrors();
}

void KcNavRequestHost::OnSceneArrived(const CString& strLocation, const CString& strName, KcScene* pScene) {
  if (m_pView != nullptr) m_pView->OnSceneArrived(strLocation, strName, pScene);
}

void KcNavRequestHost::OnSceneFailed(const CString& strLocation, const CString& strName, const CString& strError) {
  if (m_pView != nullptr) m_pView->OnSceneFailed(strLocation, strName, strError);
}

void KcNavRequestHost::OnImageArrived(const CString& strLocation, const CString& strName) {
  if (m_pView != nullptr) m_pView->OnImageArrived(strLocation, strName);
}

void KcNavRequestHost::OnImageFailed(const CString& strLocation, const CString& strName, const CString& strError) {
  if (m_pView != nullptr) m_pView->OnImageFailed(strLocation, strName, strError);
}

bool KcNavRequestHost::GetLoadedLibraryVersion(const CString& strName, WORD& wVersion) {
  return KcKorViewerApp::GetViewerApp()->GetFunctionLibraryVersion(strName, wVersion);
}

KcFunctionLibrary* KcNavRequestHost::LoadDownloadedLibrary(const CString& strName, const CString& bytes) {
  CString folder, worldName;
  if (!SplitWorldUrl(folder, worldName)) worldName = GetLocation();
  return KcLibraryGate::Install(worldName, strName, bytes, KcKorViewerApp::GetViewerApp()->GetFunctionLibraryPath());
}

void KcNavRequestHost::ReplaceLibrary(KcFunctionLibrary* pLibrary) {
  KcKorViewerApp::GetViewerApp()->ReplaceFunctionLibrary(pLibrary);
}
