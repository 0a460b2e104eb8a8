// The application's documents, start-up from the command line, shell
// registration, help and the wait cursor.
#include <filesystem>
#include <string>

#include "platform/afx/docview/command_line_info.h"
#include "platform/afx/docview/doc_manager.h"
#include "platform/afx/docview/doc_template.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/docview/recent_file_list.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/kernel/errors.h"
#include "platform/afx/print_dialogs.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/shell_opener.h"

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
ON_COMMAND(ID_HELP, OnHelp)
ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
END_MESSAGE_MAP()

namespace {

constexpr char kRecentFileSection[] = "Recent File List";
constexpr char kRecentFileEntry[] = "File%d";
constexpr char kSettingsSection[] = "Settings";
constexpr char kPreviewPagesEntry[] = "PreviewPages";

}  // namespace

void CWinApp::DeleteDocuments() {
  delete m_pDocManager;
  m_pDocManager = nullptr;
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
}

// --------------------------------------------------------------- documents

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  if (m_pDocManager == nullptr) m_pDocManager = new CDocManager;
  m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
  return m_pDocManager != nullptr ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
  return m_pDocManager->GetNextDocTemplate(pos);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
  return m_pDocManager != nullptr ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
  if (m_pRecentFileList != nullptr) m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::SaveAllModified() {
  return m_pDocManager == nullptr || m_pDocManager->SaveAllModified();
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  if (m_pDocManager != nullptr) m_pDocManager->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount() {
  return m_pDocManager != nullptr ? m_pDocManager->GetDocumentCount() : 0;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                               BOOL bOpenFileDialog, CDocTemplate* pTemplate) {
  if (m_pDocManager == nullptr) m_pDocManager = new CDocManager;
  return m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

void CWinApp::HideApplication() {
  if (m_pMainWnd == nullptr) return;
  m_pMainWnd->ShowWindow(SW_HIDE);
}

void CWinApp::OnFileNew() {
  if (m_pDocManager != nullptr) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
  if (m_pDocManager != nullptr) m_pDocManager->OnFileOpen();
}

void CWinApp::OnFilePrintSetup() {
  CPrintDialog dialog(TRUE);
  GetPrinterDeviceDefaults(&dialog.m_pd);
  if (dialog.DoModal() == IDOK) {
    m_hDevMode = dialog.m_pd.hDevMode;
    m_hDevNames = dialog.m_pd.hDevNames;
  }
}

void CWinApp::OnAppExit() {
  if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
  if (m_pRecentFileList == nullptr) return FALSE;
  const int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
  if (nIndex >= m_pRecentFileList->GetSize()) return FALSE;
  const CString path = (*m_pRecentFileList)[nIndex];
  if (path.IsEmpty()) return FALSE;
  // A file that no longer opens leaves the list.
  if (OpenDocumentFile(path) == nullptr) m_pRecentFileList->Remove(nIndex);
  return TRUE;
}

BOOL CWinApp::OnIdle(LONG lCount) {
  const BOOL bMore = CWinThread::OnIdle(lCount);
  if (lCount <= 0 && m_pDocManager != nullptr) m_pDocManager->OnIdle();
  return bMore;
}

// ---------------------------------------------------------------- start-up

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  if (nMaxMRU != 0) {
    delete m_pRecentFileList;
    m_pRecentFileList = new CRecentFileList(ID_FILE_MRU_FILE1, kRecentFileSection, kRecentFileEntry,
                                            static_cast<int>(nMaxMRU));
    m_pRecentFileList->ReadList();
  }
  m_nNumPreviewPages = GetProfileInt(kSettingsSection, kPreviewPagesEntry, 0);
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList != nullptr) m_pRecentFileList->WriteList();
  if (m_nNumPreviewPages != 0)
    WriteProfileInt(kSettingsSection, kPreviewPagesEntry, static_cast<int>(m_nNumPreviewPages));
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  const std::vector<CString> arguments = korvane::afx::SplitCommandLine(m_lpCmdLine);
  for (size_t i = 0; i < arguments.size(); ++i) {
    CString flag;
    const bool bFlag = korvane::afx::IsCommandLineSwitch(arguments[i], &flag);
    rCmdInfo.ParseParam(bFlag ? flag.GetString() : arguments[i].GetString(), bFlag,
                        i + 1 == arguments.size());
  }
  // An empty command line asks for a new document.
  if (arguments.empty()) rCmdInfo.ParseParam("", FALSE, TRUE);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
      // The document is printed to the default printer and the program ends.
      m_nCmdShow = SW_HIDE;
      if (OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr && m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
      return FALSE;
    case CCommandLineInfo::FileDDE:
      // There is no DDE conversation to wait for: the program starts idle.
      return TRUE;
    case CCommandLineInfo::AppUnregister: {
      UnregisterShellFileTypes();
      if (m_pszRegistryKey != nullptr) {
        const std::string software = std::string("Software\\") + m_pszRegistryKey;
        HKEY hKey = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, software.c_str(), 0, KEY_WRITE, &hKey) == ERROR_SUCCESS) {
          WriteProfileString(kRecentFileSection, nullptr, nullptr);
          WriteProfileString(kSettingsSection, nullptr, nullptr);
          ::RegDeleteKeyA(hKey, m_pszProfileName);
          ::RegCloseKey(hKey);
        }
      }
      return FALSE;
    }
    case CCommandLineInfo::FileNothing:
    default:
      return TRUE;
  }
}

void CWinApp::RegisterShellFileTypes(BOOL bCompat) {
  if (m_pDocManager != nullptr) m_pDocManager->RegisterShellFileTypes(bCompat);
}

void CWinApp::UnregisterShellFileTypes() {
  if (m_pDocManager != nullptr) m_pDocManager->UnregisterShellFileTypes();
}

void CWinApp::EnableShellOpen() { m_bShellOpenEnabled = TRUE; }

// ------------------------------------------------------------ help, cursor

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  if (nCmd == HELP_QUIT) return;
  CString helpFile = m_pszHelpFilePath;
  const int window = helpFile.Find('>');
  if (window >= 0) helpFile = helpFile.Left(window);
  if (helpFile.IsEmpty()) {
    korvane::afx::LibraryPrompt(AFX_IDP_FAILED_TO_LAUNCH_HELP, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::error_code error;
  std::string target = std::filesystem::absolute(helpFile.GetString(), error).string();
  if (nCmd == HELP_CONTEXT && dwData != 0) target = "file://" + target + "#" + std::to_string(dwData);
  if (!korvane::CurrentShellOpener().Open(target, std::string()))
    korvane::afx::LibraryPrompt(AFX_IDP_FAILED_TO_LAUNCH_HELP, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void CWinApp::OnHelp() {
  if (m_pMainWnd != nullptr && m_pMainWnd->SendMessage(WM_COMMANDHELP) != 0) return;
  WinHelp(0, HELP_FINDER);
}

void CWinApp::OnHelpIndex() { WinHelp(0, HELP_INDEX); }

void CWinApp::OnHelpFinder() { WinHelp(0, HELP_FINDER); }

void CWinApp::DoWaitCursor(int nCode) {
  m_nWaitCursorCount += nCode;
  if (m_nWaitCursorCount < 0) m_nWaitCursorCount = 0;
  if (m_nWaitCursorCount > 0) {
    const HCURSOR hcurPrev = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    if (nCode > 0 && m_nWaitCursorCount == 1) m_hcurWaitCursorRestore = hcurPrev;
  } else {
    ::SetCursor(m_hcurWaitCursorRestore);
  }
}
