/*
 * Brings the viewer up through the application base, then routes worlds and help requests. Start
 * sets the show state and the size flag, and InitInstance runs the base's start-up, which calls
 * back into the overrides here; CreateDocTemplates leaves the template from which Start then takes
 * the document. View and frame are looked up through that document on each call, so until Start
 * has found it OpenWorld returns false and both lookups return null.
 */
#include "viewer/korscope/korscope_app.h"

#include <cstdlib>
#include <cstring>

#include "datapak/ui_utilities.h"
#include "gpk/canvas/platform_utils.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/docview/doc_template.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/debug_output.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "resources/korscope/korscope.h"
#include "viewer/korscope/browser_doc.h"
#include "viewer/korscope/browser_view.h"
#include "viewer/korscope/internet_open_dlg.h"
#include "viewer/korscope/main_frame.h"
#include "viewer/korscope/page_world.h"
#include "viewer/korscope/world_address.h"

BEGIN_MESSAGE_MAP(KcKorscope, KcApplication)
  ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
  ON_COMMAND(ID_HELP_FINDER, CWinApp::OnHelpFinder)
  ON_COMMAND(ID_DEFAULT_HELP, CWinApp::OnHelpIndex)
  ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
  ON_COMMAND(ID_APP_EXIT, CWinApp::OnAppExit)
  ON_COMMAND(ID_FILE_OPEN_WEB_ADDRESS, OnOpenWebAddress)
END_MESSAGE_MAP()

namespace {

// Frees the old text and stores a heap copy, so the member must hold null or memory from malloc;
// the copy outlives the CString passed in.
void ReplaceText(LPCTSTR& member, const CString& text) {
  std::free(const_cast<LPTSTR>(member));
  member = strdup(text);
}

}  // namespace

KcKorscope::KcKorscope() {
  ReplaceText(m_pszAppName, "Korscope");
  // Windows 95 needed the control's library loaded for the life of the
  // process.
  if (IsWin95()) static_cast<void>(LoadLibraryA("korviewer.ocx"));
}

bool KcKorscope::OnNewRegistrySettings() { return ReplaceRegistrySettings(new KcKorscopeRegistrySettings(this)); }

KcKorscope::~KcKorscope() = default;

bool KcKorscope::RegisterViewerControl() {
  const HMODULE module = LoadLibraryA("korviewer4.dll");
  if (module == nullptr) return false;
  using Register = HRESULT(WINAPI*)();
  // A missing export gives a null pointer and so false, the same answer as a failing HRESULT. The
  // call has to finish before FreeLibrary, which may unmap the function.
  const auto registerServer = reinterpret_cast<Register>(GetProcAddress(module, "DllRegisterServer"));
  const bool registered = registerServer != nullptr && SUCCEEDED(registerServer());
  FreeLibrary(module);
  return registered;
}

bool KcKorscope::CreateDocTemplates() {
  // Tests for the frame's menu before any template is made; setting m_failure makes Start report
  // the missing library instead of its general text about the control.
  if (::FindResource(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_KORSCOPE_FRAME), RT_MENU) == nullptr) {
    m_failure = "the resource library korscoperes.dll is missing";
    return false;
  }
  m_pTemplate = new CSingleDocTemplate(IDR_KORSCOPE_FRAME, RUNTIME_CLASS(KcBrowserDoc), RUNTIME_CLASS(KcMainFrame),
                                       RUNTIME_CLASS(KcBrowserView));
  AddDocTemplate(m_pTemplate);
  return true;
}

bool KcKorscope::CreateMainFrame() {
  if (KcUtils::IsAppBiDiEnabled()) {
    using SetLayout = BOOL(WINAPI*)(DWORD);
    const HMODULE user = ::GetModuleHandleA("user32.dll");
    // Looked up at run time, and a failure is only logged, so start-up goes on without the
    // mirrored default. The setting affects only windows created later, hence this step comes
    // before the template makes the frame.
    const auto setLayout =
        user != nullptr ? reinterpret_cast<SetLayout>(::GetProcAddress(user, "SetProcessDefaultLayout")) : nullptr;
    if (setLayout == nullptr || !setLayout(LAYOUT_RTL))
      ::OutputDebugString("Error calling SetProcessDefaultLayout(LAYOUT_RTL)\r\n");
  }
  return true;
}

bool KcKorscope::preCommandLineOperations() {
  // Only the maximised state is replaced, so SW_HIDE from an invisible Start stays in force.
  if (m_bSizeGiven && m_nCmdShow == SW_SHOWMAXIMIZED) m_nCmdShow = SW_SHOW;
  return true;
}

BOOL KcKorscope::InitInstance() {
  if (!KcApplication::InitInstance()) return FALSE;
  if (m_pMainWnd != nullptr) {
    m_pMainWnd->SetForegroundWindow();
    m_pMainWnd->SetFont(KcUtils::GetDefaultUIFont());
  }
  CString title;
  if (!title.LoadString(IDS_KORSCOPE_TITLE)) title = "Korscope";
  if (KcUtils::IsAppBiDiEnabled()) title += KcUtils::GetLeftToRightMarker();
  ReplaceText(m_pszAppName, title);
  return TRUE;
}

bool KcKorscope::Start(int width, int height, bool bVisible, CString& reason) {
  m_lpCmdLine = const_cast<LPTSTR>("");
  m_nCmdShow = bVisible ? SW_SHOW : SW_HIDE;
  // Both sides must be positive: 800x0 counts as no size and skips the resize below.
  m_bSizeGiven = width > 0 && height > 0;
  m_failure.Empty();
  const BOOL started = InitInstance();
  if (m_pTemplate != nullptr) {
    POSITION pos = m_pTemplate->GetFirstDocPosition();
    m_pDocument = pos != nullptr ? dynamic_cast<KcBrowserDoc*>(m_pTemplate->GetNextDoc(pos)) : nullptr;
  }
  // GetFrame is null when the view or its frame is missing, so the last test covers the rest of
  // the chain. m_failure, when set, gives the more exact reason.
  if (!started || m_pDocument == nullptr || GetFrame() == nullptr) {
    reason = !m_failure.IsEmpty() ? m_failure
                                  : CString("the viewer control cannot be made (is libkorviewer4.so beside the program?)");
    return false;
  }
  KcMainFrame* pFrame = GetFrame();
  if (m_bSizeGiven) pFrame->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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
    // FALSE lets the key-down be dispatched as usual; the base's own translation is skipped for
    // F1.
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
  // The dialog hands back the text as typed, so it still has to be turned into the world's address
  // before the document opens it.
  const std::string address = korscope::WorldOfWebAddress(dialog.GetAddress().GetString());
  m_pDocument->OpenWorld(address.c_str());
}
