#include "winext/app/application.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/dblink/dblink.h"
#include "datapak/ui_utilities.h"
#include "helpers/reg_key.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/module.h"
#include "platform/user/common_controls.h"
#include "platform/user/message_queue.h"
#include "resources/sharedres/winext.h"
#include "winext/app/about_box.h"
#include "winext/app/interprocess_clipboard.h"
#include "winext/app/registry_settings.h"
#include "winext/app/splash_screen.h"
#include "winext/app/winext_module.h"

namespace {

constexpr DWORD kSplashMaxTime = 4000;
constexpr UINT kSplashScrollPause = 1000;
constexpr UINT kAboutScrollPause = 1200;
constexpr int kRecentFiles = 4;
// The layout exchange of the host query product, which the studio handles
// itself: a command line naming it runs no shell command.
constexpr LPCTSTR kLayoutExchange = "joveditlayout";
constexpr LPCTSTR kDdeExecKey = "Korvane.WorldProject\\Shell\\open\\ddeexec";

}  // namespace

KcCommandLineInfo::~KcCommandLineInfo() = default;

const LPCTSTR KcApplication::SETTINGS = "Settings";
const LPCTSTR KcApplication::XPOS = "XPos";
const LPCTSTR KcApplication::YPOS = "YPos";
const LPCTSTR KcApplication::WIDTH = "Width";
const LPCTSTR KcApplication::HEIGHT = "Height";
const LPCTSTR KcApplication::MAXIMIZED = "Maximized";
const LPCTSTR KcApplication::LASTVERSIONRUN = "LastVersionRun";
const LPCTSTR KcApplication::BRANDNAME = "Korvane Studio";

BEGIN_MESSAGE_MAP(KcApplication, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

KcApplication::KcApplication() : CWinApp(BRANDNAME) {}

KcApplication::~KcApplication() {
  EndSplashThread();
  delete m_pSplashScreen;
  delete m_pRegistrySettings;
}

void KcApplication::EndSplashThread() {
  if (m_pSplashScreen == nullptr || m_pSplashScreen->m_hThread == nullptr) return;
  if (::WaitForSingleObject(m_pSplashScreen->m_hThread, 0) == WAIT_OBJECT_0) return;
  m_pSplashScreen->PostThreadMessage(WM_QUIT, 0, 0);
  ::WaitForSingleObject(m_pSplashScreen->m_hThread, INFINITE);
}

void KcApplication::ReplaceString(LPCTSTR& pszMember, const CString& strValue) {
  std::free(const_cast<LPTSTR>(pszMember));
  pszMember = strdup(strValue);
}

// ---------------------------------------------------------------- start-up

BOOL KcApplication::InitInstance() {
  if (!OnNewRegistrySettings()) return FALSE;

  const LPCTSTR resourceDLL = GetResourceDLLName();
  if (resourceDLL != nullptr && *resourceDLL != '\0') {
    const HINSTANCE library = LoadResourceDLL(m_hInstance, resourceDLL);
    if (library != nullptr) {
      m_hPrevResourceHandle = AfxGetResourceHandle();
      m_hResourceDLL = library;
      AfxSetResourceHandle(library);
    }
  }

  AfxOleInit();
  AfxEnableControlContainer(GetOccManager());
  if (!AfxSocketInit()) {
    KcUtils::KorMessageBox(LoadWinextString(IDS_SOCKETS_INIT_FAILED), m_pszAppName, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  const OLE_APPTYPE oleAppType = GetOleAppType();
  CreateSplashScreen();

  CString registryKey;
  registryKey.Format("Tessaro\\Korvane\\%s", GetVersionShort());
  SetRegistryKey(registryKey);
  const LPCTSTR profileName = GetRegistryProfileName();
  if (profileName != nullptr && *profileName != '\0') ReplaceString(m_pszProfileName, profileName);
  LoadStdProfileSettings(kRecentFiles);
  LoadProfileSettings();

  if (!CreateDocTemplates()) return FALSE;
  ::InitCommonControls();
  Enable3dControls();
  InitHelp();
  EnableShellOpen();
  RegisterShellFileTypes(FALSE);
  KcRegKey(HKEY_CLASSES_ROOT, kDdeExecKey).DeleteKey();

  KcCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  if (cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrint ||
      cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
    const CString message = LoadWinextString(IDS_SHELL_PRINT_UNSUPPORTED);
    if (!message.IsEmpty()) KcUtils::KorMessageBox(message, m_pszAppName, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  if ((cmdInfo.m_bRunEmbedded || cmdInfo.m_bRunAutomated) && RegisterOleTemplateServer(oleAppType))
    return TRUE;

  if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileDDE ||
      cmdInfo.m_nShellCommand == CCommandLineInfo::AppUnregister)
    cmdInfo.m_bShowSplash = FALSE;
  else if (cmdInfo.m_bShowSplash)
    StartSplashing();

  if (!CreateMainFrame()) return FALSE;
  if (m_bPlacementValid && m_bMaximized) m_nCmdShow = SW_SHOWMAXIMIZED;
  // The file name keeps its letter case: file names here are case-sensitive.
  preCommandLineOperations();
  CString lowerName = cmdInfo.m_strFileName;
  lowerName.MakeLower();
  if (lowerName.Find(kLayoutExchange) < 0 && !ProcessShellCommand(cmdInfo)) return FALSE;
  if (m_pMainWnd != nullptr) m_pMainWnd->ModifyStyleEx(0, WS_EX_ACCEPTFILES);
  return TRUE;
}

int KcApplication::ExitInstance() {
  if (m_hResourceDLL != nullptr) {
    AfxSetResourceHandle(m_hPrevResourceHandle);
    if (m_hResourceDLL != m_hPrevResourceHandle) ::FreeLibrary(m_hResourceDLL);
    m_hResourceDLL = nullptr;
  }
  SetLastVersionRun();
  return CWinApp::ExitInstance();
}

// ------------------------------------------------------------------- hooks

bool KcApplication::OnNewRegistrySettings() {
  delete m_pRegistrySettings;
  m_pRegistrySettings = new KcRegistrySettings(this);
  return m_pRegistrySettings != nullptr;
}

bool KcApplication::ReplaceRegistrySettings(KcRegistrySettings* pSettings) {
  if (pSettings == nullptr) return false;
  delete m_pRegistrySettings;
  m_pRegistrySettings = pSettings;
  return true;
}

bool KcApplication::RegisterOleTemplateServer(OLE_APPTYPE) { return false; }

COccManager* KcApplication::GetOccManager() { return nullptr; }

int KcApplication::GetSplashScreenBitmapID() { return 0; }

LPCTSTR KcApplication::GetResourceDLLName() { return nullptr; }

LPCTSTR KcApplication::GetRegistryProfileName() { return nullptr; }

bool KcApplication::CreateDocTemplates() { return false; }

bool KcApplication::CreateMainFrame() { return true; }

OLE_APPTYPE KcApplication::GetOleAppType() { return OAT_UNKNOWN; }

bool KcApplication::preCommandLineOperations() { return true; }

KcAboutBox* KcApplication::OnNewAboutDlg() { return new KcAboutBox(nullptr); }

bool KcApplication::CreateSplashScreen() {
  const int bitmapID = GetSplashScreenBitmapID();
  if (bitmapID < 1) return false;
  delete m_pSplashScreen;
  m_pSplashScreen = new KcSplashScreen(nullptr, 0, kSplashMaxTime);
  m_pSplashScreen->InitFromRegistry(m_pRegistrySettings);
  m_pSplashScreen->m_bAutoDelete = FALSE;
  m_pSplashScreen->SetBackgroundBitmap(static_cast<UINT>(bitmapID));
  m_pSplashScreen->SetNotice(LoadWinextString(IDS_SPLASH_NOTICE));
  m_pSplashScreen->SetScrollPause(kSplashScrollPause);
  return true;
}

void KcApplication::StartSplashing() {
  if (m_pSplashScreen != nullptr) m_pSplashScreen->StartSplashing();
}

void KcApplication::StopSplashing() {
  if (m_pSplashScreen != nullptr) m_pSplashScreen->StopSplashing(m_pMainWnd, false);
}

bool KcApplication::InitHelp() {
  CString path = m_pszHelpFilePath != nullptr ? m_pszHelpFilePath : "";
  path += ">Tessaro";
  ReplaceString(m_pszHelpFilePath, path);
  return true;
}

// --------------------------------------------------------------- placement

void KcApplication::LoadProfileSettings() { m_bPlacementValid = LoadSavedWindowPlacement(); }

bool KcApplication::LoadSavedWindowPlacement() {
  m_nLeft = static_cast<int>(GetProfileInt(SETTINGS, XPOS, m_nLeft));
  m_nTop = static_cast<int>(GetProfileInt(SETTINGS, YPOS, m_nTop));
  m_nWidth = static_cast<int>(GetProfileInt(SETTINGS, WIDTH, m_nWidth));
  m_nHeight = static_cast<int>(GetProfileInt(SETTINGS, HEIGHT, m_nHeight));
  m_bMaximized = GetProfileInt(SETTINGS, MAXIMIZED, m_bMaximized ? 1 : 0) != 0;
  return m_nWidth >= 1 && m_nHeight >= 1;
}

bool KcApplication::GetPrevWindowPlacement(bool& bMaximized, CRect& rect) const {
  if (!m_bPlacementValid) return false;
  bMaximized = m_bMaximized;
  rect.SetRect(m_nLeft, m_nTop, m_nLeft + m_nWidth, m_nTop + m_nHeight);
  return true;
}

void KcApplication::SaveWindowPlacement(bool bMaximized, const CRect& rect) {
  m_bMaximized = bMaximized;
  m_nLeft = rect.left;
  m_nTop = rect.top;
  m_nWidth = rect.Width();
  m_nHeight = rect.Height();
  m_bPlacementValid = true;
  WriteProfileInt(SETTINGS, XPOS, m_nLeft);
  WriteProfileInt(SETTINGS, YPOS, m_nTop);
  WriteProfileInt(SETTINGS, WIDTH, m_nWidth);
  WriteProfileInt(SETTINGS, HEIGHT, m_nHeight);
  WriteProfileInt(SETTINGS, MAXIMIZED, m_bMaximized ? 1 : 0);
}

// ----------------------------------------------------------------- version

CString KcApplication::GetLastVersionRun() { return GetProfileString(SETTINGS, LASTVERSIONRUN, ""); }

void KcApplication::SetLastVersionRun() {
  if (m_pRegistrySettings == nullptr) return;
  WriteProfileString(SETTINGS, LASTVERSIONRUN, m_pRegistrySettings->GetVersionExtended());
}

CString KcApplication::GetCurrentVersion(bool bExtended) {
  return m_pRegistrySettings != nullptr ? m_pRegistrySettings->GetVersion(bExtended) : CString();
}

WORD KcApplication::GetWindowsVersion() {
  utsname name{};
  unsigned major = 0, minor = 0;
  if (::uname(&name) == 0) std::sscanf(name.release, "%u.%u", &major, &minor);
  return static_cast<WORD>(((major & 0xFF) << 8) | (minor & 0xFF));
}

// --------------------------------------------------------------- clipboard

bool KcApplication::OpenClipboard() { return GetInterprocessClipboard()->Open() != 0; }

bool KcApplication::CloseClipboard() { return GetInterprocessClipboard()->Close() != 0; }

// --------------------------------------------------------------- about box

void KcApplication::OnAppAbout() {
  KcAboutBox* pAboutBox = OnNewAboutDlg();
  if (pAboutBox == nullptr) return;
  pAboutBox->InitFromRegistry(m_pRegistrySettings);
  const int bitmapID = GetSplashScreenBitmapID();
  if (bitmapID > 0) pAboutBox->SetBackgroundBitmap(static_cast<UINT>(bitmapID));
  CString notice;
  notice.FormatMessage(LoadWinextString(IDS_LEGAL_NOTICE), LoadWinextString(IDS_COMPANY_NAME),
                       LoadWinextString(IDS_COMPANY_YEARS));
  pAboutBox->SetNotice(notice);
  pAboutBox->SetVersion(GetVersionExtended());
  CString title;
  title.Format(LoadWinextString(IDS_ABOUT_TITLE), m_pszAppName);
  pAboutBox->SetTitle(title);
  pAboutBox->SetScrollPause(kAboutScrollPause);
  const HWND focus = ::GetFocus();
  pAboutBox->DoModal();
  if (focus != nullptr) ::SetFocus(focus);
  delete pAboutBox;
}
