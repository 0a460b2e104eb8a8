#include "viewer/korviewer4/nav_request_host.h"

#include "axl/world/host_action_gate.h"
#include "platform/kernel/shell_opener.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/viewer.h"
#include "resources/sharedres/winext_services.h"
#include "viewer/korviewer4/activex_doc_control.h"
#include "viewer/korviewer4/kor_scene_doc.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "viewer/korviewer4/nav_view.h"
#include "viewer/korviewer4/web_request_mgr.h"
#include "winext/app/registry_settings.h"

namespace {

// The private message that carries a completion to the hidden window.
constexpr UINT kCompletionMessage = WM_USER + 0x69;

}  // namespace

class KcNavRequestHost::CompletionWnd : public CWnd {
 public:
  explicit CompletionWnd(KcNavRequestHost* pHost) : m_pHost(pHost) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kCompletionMessage) return CWnd::WindowProc(message, wParam, lParam);
    m_pHost->RunCompletion(reinterpret_cast<KcOnRequestThreadComplete*>(lParam));
    return 0;
  }

 private:
  KcNavRequestHost* m_pHost;
};

KcWebRequestMgr::KcWebRequestMgr(KcNavView* pView) : KcWebRequestMgr(std::make_unique<KcNavRequestHost>(pView)) {}

KcNavRequestHost::KcNavRequestHost(KcNavView* pView) : m_pView(pView), m_pWnd(new CompletionWnd(this)) {}

void KcNavRequestHost::OnRequestStarting() {
  if (m_pWnd->GetSafeHwnd() != nullptr || m_pView == nullptr || m_pView->GetSafeHwnd() == nullptr) return;
  m_pWnd->CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 0, 0, m_pView->GetSafeHwnd(), nullptr);
}

KcNavRequestHost::~KcNavRequestHost() {
  if (m_pWnd->GetSafeHwnd() != nullptr) m_pWnd->DestroyWindow();
  delete m_pWnd;
  std::lock_guard<std::mutex> guard(m_lock);
  for (KcOnRequestThreadComplete* pAction : m_outstanding) delete pAction;
}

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
  const HWND hWnd = m_pWnd->GetSafeHwnd();
  if (hWnd == nullptr || !::IsWindow(hWnd)) return false;
  std::lock_guard<std::mutex> guard(m_lock);
  if (!::PostMessage(hWnd, kCompletionMessage, 0, reinterpret_cast<LPARAM>(pAction))) return false;
  m_outstanding.insert(pAction);
  return true;
}

void KcNavRequestHost::RunCompletion(KcOnRequestThreadComplete* pAction) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_outstanding.erase(pAction) == 0) return;
  }
  pAction->Run();
  delete pAction;
}

void KcNavRequestHost::ReportControlError(int nCode, const CString& strText) {
  KcKorSceneDoc* pDocument = GetDocument();
  KcActiveXDocControl* pControl = pDocument != nullptr ? pDocument->GetOwnerControl() : nullptr;
  if (pControl != nullptr) pControl->ReportControlError(nCode, strText);
}

void KcNavRequestHost::ReportError(const CString& strText, int nCode) {
  if (!strText.IsEmpty()) ReportControlError(nCode, strText);
}

void KcNavRequestHost::OnSceneFailed(const CString&, const CString& strName, const CString& strError) {
  if (strError.IsEmpty()) {
    ReportControlError(9, FormatViewerString(IDS_SCENE_NOT_AVAILABLE, strName));
    return;
  }
  // A server that wants a newer viewer names the page to get it from: only
  // an https page on the world's own host is offered, through the gate
  // that opens documents; any other text is shown as it is.
  CString folder, world;
  SplitWorldUrl(folder, world);
  const CString address = KcWebRequestMgr::UpgradeAddressOf(strError, folder);
  if (address.IsEmpty()) {
    ControlMessageBox(nullptr, "Scene: " + strError, MB_OK);
    return;
  }
  if (ControlMessageBox(nullptr, FormatViewerString(IDS_VIEWER_UPGRADE_AT, address), MB_OKCANCEL) != IDOK) return;
  CString error;
  KcHostActionGate::ShellExecute(
      address, "open", false,
      [](const CString& document) {
        return korvane::CurrentShellOpener().Open(std::string(document.GetString()), std::string());
      },
      &error);
}

void KcNavRequestHost::OnImageFailed(const CString&, const CString& strName, const CString& strError) {
  CString text;
  if (strError.IsEmpty()) {
    text = FormatViewerString(IDS_IMAGE_NOT_AVAILABLE, strName);
  } else {
    const CString format = LoadViewerString(IDS_IMAGE_NOT_AVAILABLE_BECAUSE);
    text = format;
    text.Replace("%1", strName);
    text.Replace("%2", strError);
  }
  ReportControlError(9, text);
}
