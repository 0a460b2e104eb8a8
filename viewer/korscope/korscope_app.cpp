#include "viewer/korscope/korscope_app.h"

#include <cstdlib>
#include <cstring>

#include "platform/afx/app/app_services.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/docview/doc_template.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/module.h"
#include "resources/korscope/korscope.h"
#include "viewer/korscope/browser_doc.h"
#include "viewer/korscope/browser_view.h"
#include "viewer/korscope/internet_open_dlg.h"
#include "viewer/korscope/main_frame.h"
#include "viewer/korscope/world_address.h"

BEGIN_MESSAGE_MAP(KcKorscope, KcApplication)
  ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
  ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
  ON_COMMAND(ID_APP_EXIT, CWinApp::OnAppExit)
  ON_COMMAND(ID_FILE_OPEN_WEB_ADDRESS, OnOpenWebAddress)
END_MESSAGE_MAP()

namespace {

void ReplaceText(LPCTSTR& member, const CString& text) {
  std::free(const_cast<LPTSTR>(member));
  member = strdup(text);
}

}  // namespace

KcKorscope::KcKorscope() { ReplaceText(m_pszAppName, "Korscope"); }

bool KcKorscope::OnNewRegistrySettings() { return ReplaceRegistrySettings(new KcKorscopeRegistrySettings(this)); }

KcKorscope::~KcKorscope() {
  if (m_hResources != nullptr) FreeLibrary(m_hResources);
}

bool KcKorscope::RegisterViewerControl() {
  const HMODULE module = LoadLibraryA("korviewer4.dll");
  if (module == nullptr) return false;
  using Register = HRESULT(WINAPI*)();
  const auto registerServer = reinterpret_cast<Register>(GetProcAddress(module, "DllRegisterServer"));
  const bool registered = registerServer != nullptr && SUCCEEDED(registerServer());
  FreeLibrary(module);
  return registered;
}

bool KcKorscope::Start(int width, int height, bool bVisible, CString& reason) {
  // The application base's start-up, as far as korscope needs it: its
  // settings, its profile and the placement saved there (the command line
  // and the document are korscope's own).
  if (!OnNewRegistrySettings()) {
    reason = "the registry settings cannot be made";
    return false;
  }
  CString registryKey;
  registryKey.Format("Tessaro\\Korvane\\%s", GetVersionShort().GetString());
  SetRegistryKey(registryKey);
  ReplaceText(m_pszProfileName, GetRegistryProfileName());
  LoadProfileSettings();
  m_hResources = LoadLibraryA(GetResourceDLLName());
  if (m_hResources == nullptr) {
    reason = "the resource library korscoperes.dll is missing";
    return false;
  }
  AfxSetResourceHandle(m_hResources);
  if (!AfxOleInit()) {
    reason = "components cannot be used";
    return false;
  }
  auto* pTemplate = new CSingleDocTemplate(IDR_KORSCOPE_FRAME, RUNTIME_CLASS(KcBrowserDoc), RUNTIME_CLASS(KcMainFrame),
                                           RUNTIME_CLASS(KcBrowserView));
  AddDocTemplate(pTemplate);
  m_pDocument = dynamic_cast<KcBrowserDoc*>(pTemplate->OpenDocumentFile(nullptr, FALSE));
  if (m_pDocument == nullptr || GetView() == nullptr) {
    reason = "the viewer control cannot be made (is libkorviewer4.so beside the program?)";
    return false;
  }
  KcMainFrame* pFrame = GetFrame();
  m_pMainWnd = pFrame;
  bool bMaximized = false;
  CRect saved;
  if (width > 0 && height > 0)
    pFrame->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  else if (!GetPrevWindowPlacement(bMaximized, saved))
    bMaximized = false;
  if (bVisible) pFrame->ActivateFrame(bMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
  pFrame->RecalcLayout();
  return true;
}

bool KcKorscope::OpenWorld(const CString& world) {
  if (m_pDocument == nullptr || !m_pDocument->OnOpenDocument(world)) return false;
  // A path names the document as the class library's opening does; an
  // address has named it already.
  if (!korscope::IsWebAddress(world.GetString())) m_pDocument->SetPathName(world, FALSE);
  return true;
}

BOOL KcKorscope::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1) {
    m_help.DoHtmlHelp(static_cast<DWORD>(-1), 3);
    return FALSE;
  }
  return KcApplication::PreTranslateMessage(pMsg);
}

void KcKorscope::WinHelp(DWORD_PTR dwData, UINT nCmd) { m_help.DoHtmlHelp(static_cast<DWORD>(dwData), nCmd); }

KcBrowserView* KcKorscope::GetView() const { return m_pDocument != nullptr ? m_pDocument->GetBrowserView() : nullptr; }

KcMainFrame* KcKorscope::GetFrame() const {
  KcBrowserView* pView = GetView();
  return pView != nullptr ? dynamic_cast<KcMainFrame*>(pView->GetParentFrame()) : nullptr;
}

void KcKorscope::OnOpenWebAddress() {
  KcMainFrame* pFrame = GetFrame();
  if (pFrame != nullptr) pFrame->BringWindowToTop();
  KcInternetOpenDlg dialog(pFrame);
  if (dialog.DoModal() != IDOK || m_pDocument == nullptr) return;
  const std::string address = korscope::WorldFileAddress(dialog.GetAddress().GetString());
  m_pDocument->OpenWorld(address.c_str());
}
