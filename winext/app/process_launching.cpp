#include "winext/app/process_launching.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "gpk/canvas/platform_utils.h"
#include "platform/afx/wnd.h"
#include "platform/afx/win_thread.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/sync.h"
#include "platform/ole/com.h"
#include "platform/ole/shell_link.h"
#include "platform/user/window.h"

namespace {

constexpr char kLauncherExtension[] = ".desktop";
constexpr int kTextLength = 1000;
constexpr int kPathLength = 260;

// A launcher file: an existing file whose name ends with ".desktop".
bool IsLauncherFile(const CString& strPath) {
  const size_t nLength = static_cast<size_t>(strPath.GetLength());
  const size_t nExtension = sizeof kLauncherExtension - 1;
  struct stat info;
  return nLength > nExtension &&
         strcasecmp(strPath.GetString() + nLength - nExtension, kLauncherExtension) == 0 &&
         stat(strPath, &info) == 0 && S_ISREG(info.st_mode);
}

// The word in double quotes when it holds a blank.
CString QuotedWord(const CString& strWord) {
  return strWord.Find(' ') >= 0 || strWord.Find('\t') >= 0 ? "\"" + strWord + "\"" : strWord;
}

HWND MainWindowOfThread() {
  CWnd* pMain = AfxGetMainWnd();
  return pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
}

}  // namespace

KcDesktopExecInfo::KcDesktopExecInfo(const CString& strShortcutFileName,
                                     STARTUPINFO* pStartupInfo)
    : m_strShortcutFileName(strShortcutFileName), m_pStartupInfo(pStartupInfo) {
  if (m_pStartupInfo != nullptr) {
    std::memset(m_pStartupInfo, 0, sizeof *m_pStartupInfo);
    m_pStartupInfo->cb = sizeof *m_pStartupInfo;
  }
}

KcDesktopExecInfo::KcDesktopExecInfo(const KcDesktopExecInfo& other) { *this = other; }

KcDesktopExecInfo& KcDesktopExecInfo::operator=(const KcDesktopExecInfo& other) {
  if (this == &other) return *this;
  m_strShortcutFileName = other.m_strShortcutFileName;
  m_strTarget = other.m_strTarget;
  m_strArguments = other.m_strArguments;
  m_strWorkingDirectory = other.m_strWorkingDirectory;
  m_strDescription = other.m_strDescription;
  m_nShowCmd = other.m_nShowCmd;
  m_bRead = other.m_bRead;
  m_pStartupInfo = other.m_pStartupInfo;
  // The title stays with the object that put it into the record.
  m_strTitle.clear();
  return *this;
}

KcDesktopExecInfo::~KcDesktopExecInfo() {
  if (m_pStartupInfo != nullptr && !m_strTitle.empty() &&
      m_pStartupInfo->lpTitle == m_strTitle.data())
    m_pStartupInfo->lpTitle = nullptr;
}

bool KcDesktopExecInfo::ReadShortcut() const {
  if (m_bRead) return !m_strTarget.IsEmpty();
  m_bRead = true;
  // The text without a leading quote, cut at its last quote, as a full path.
  CString strPath = m_strShortcutFileName;
  if (strPath.GetAt(0) == '"') strPath = strPath.Mid(1);
  const int nQuote = strPath.ReverseFind('"');
  if (nQuote >= 0) strPath = strPath.Left(nQuote);
  strPath = strPath.Left(kPathLength);
  if (!FullPath(strPath) || !IsLauncherFile(strPath)) return false;

  IShellLinkA* pLink = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&pLink))))
    return false;
  IPersistFile* pFile = nullptr;
  bool bLoaded = false;
  if (SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile)))) {
    const std::u16string wide = korvane::Utf8ToUtf16(std::string(strPath));
    bLoaded = SUCCEEDED(pFile->Load(reinterpret_cast<LPCOLESTR>(wide.c_str()), STGM_READ));
    pFile->Release();
  }
  if (bLoaded) {
    pLink->Resolve(MainWindowOfThread(), 0);
    char buffer[kTextLength + 1] = {};
    if (SUCCEEDED(pLink->GetPath(buffer, kPathLength, nullptr, 0))) m_strTarget = buffer;
    buffer[0] = '\0';
    if (SUCCEEDED(pLink->GetArguments(buffer, kTextLength))) m_strArguments = buffer;
    buffer[0] = '\0';
    if (SUCCEEDED(pLink->GetDescription(buffer, kPathLength))) m_strDescription = buffer;
    buffer[0] = '\0';
    if (SUCCEEDED(pLink->GetWorkingDirectory(buffer, kPathLength))) m_strWorkingDirectory = buffer;
    int nShow = 0;
    m_nShowCmd = SUCCEEDED(pLink->GetShowCmd(&nShow)) && nShow != 0 ? nShow : SW_SHOWNORMAL;
  }
  pLink->Release();
  if (m_strTarget.IsEmpty()) {
    m_strArguments.Empty();
    m_strDescription.Empty();
    m_strWorkingDirectory.Empty();
    m_nShowCmd = -1;
    return false;
  }
  return true;
}

const CString& KcDesktopExecInfo::GetCmd() {
  ReadShortcut();
  return m_strTarget;
}

const CString& KcDesktopExecInfo::GetArguments() {
  ReadShortcut();
  return m_strArguments;
}

const CString& KcDesktopExecInfo::GetDescription() {
  ReadShortcut();
  return m_strDescription;
}

const CString& KcDesktopExecInfo::GetWorkingDirectory() {
  if (ReadShortcut() && m_strWorkingDirectory.IsEmpty()) GetCwd(m_strWorkingDirectory);
  return m_strWorkingDirectory;
}

int KcDesktopExecInfo::GetShowWindowCmd() const {
  ReadShortcut();
  return m_nShowCmd;
}

CString KcDesktopExecInfo::GetLinkName() const {
  CString strName = GetFileName(m_strShortcutFileName);
  const int nDot = strName.ReverseFind('.');
  return nDot > 0 ? strName.Left(nDot) : strName;
}

CString KcDesktopExecInfo::ExpandEnvMacros(const CString& strText) const {
  const std::string text(strText.GetString(), static_cast<size_t>(strText.GetLength()));
  std::string expanded;
  size_t nPos = 0;
  while (nPos < text.size()) {
    const size_t nOpen = text.find('%', nPos);
    const size_t nClose = nOpen == std::string::npos ? std::string::npos : text.find('%', nOpen + 1);
    if (nClose == std::string::npos) {
      expanded.append(text, nPos, std::string::npos);
      break;
    }
    expanded.append(text, nPos, nOpen - nPos);
    const std::string name = text.substr(nOpen + 1, nClose - nOpen - 1);
    if (name.empty()) {
      expanded += "%%";  // no variable has an empty name
    } else if (const char* value = std::getenv(name.c_str())) {
      expanded += value;  // inserted as it is, never expanded again
    }
    nPos = nClose + 1;
  }
  return CString(expanded);
}

void KcDesktopExecInfo::ExpandString(CString& strText) const { strText = ExpandEnvMacros(strText); }

void KcDesktopExecInfo::GetExpandedArguments(CString& strArguments) {
  strArguments = ExpandEnvMacros(GetArguments());
}

void KcDesktopExecInfo::GetExpandedWorkingDirectory(CString& strFolder) {
  strFolder = ExpandEnvMacros(GetWorkingDirectory());
}

CString KcDesktopExecInfo::GetExpandedArguments() {
  CString strArguments;
  GetExpandedArguments(strArguments);
  return strArguments;
}

CString KcDesktopExecInfo::GetExpandedWorkingDirectory() {
  CString strFolder;
  GetExpandedWorkingDirectory(strFolder);
  return strFolder;
}

CString KcDesktopExecInfo::GetExpandedCmd() {
  if (IsShortcut()) return QuotedWord(ExpandEnvMacros(GetCmd()));
  const CString strExpanded = ExpandEnvMacros(m_strShortcutFileName);
  // The program is the first word (in quotes when it holds blanks); the
  // rest of the line, switches and all, stays as it is.
  const std::string line(strExpanded);
  size_t nStart = line.find_first_not_of(" \t");
  if (nStart == std::string::npos) return m_strShortcutFileName;
  size_t nEnd;
  std::string program;
  if (line[nStart] == '"') {
    nEnd = line.find('"', nStart + 1);
    program = line.substr(nStart + 1, nEnd == std::string::npos ? std::string::npos
                                                                 : nEnd - nStart - 1);
    nEnd = nEnd == std::string::npos ? line.size() : nEnd + 1;
  } else {
    nEnd = line.find_first_of(" \t", nStart);
    if (nEnd == std::string::npos) nEnd = line.size();
    program = line.substr(nStart, nEnd - nStart);
  }
  // A relative path becomes absolute; a bare name is looked for on PATH
  // unless the current folder holds a file of that name.
  CString strProgram = program.c_str();
  const bool bRelativePath = program.find('/') != std::string::npos && program.front() != '/';
  const bool bBareNameHere = program.find('/') == std::string::npos &&
                             LocalFileExist(strProgram);
  if ((bRelativePath || bBareNameHere) && !FullPath(strProgram)) return m_strShortcutFileName;
  return QuotedWord(strProgram) + CString(line.substr(nEnd));
}

CString KcDesktopExecInfo::GetCompleteCommand() {
  CString strCommand = GetExpandedCmd();
  const CString strArguments = GetExpandedArguments();
  if (!strArguments.IsEmpty()) strCommand += " " + strArguments;
  return strCommand;
}

bool KcDesktopExecInfo::UpdateStartupInfo() {
  if (m_pStartupInfo == nullptr || !IsShortcut()) return false;
  m_pStartupInfo->wShowWindow = static_cast<WORD>(GetShowWindowCmd());
  m_pStartupInfo->dwFlags |= STARTF_USESHOWWINDOW;
  if (m_pStartupInfo->lpTitle == nullptr) {
    m_strTitle = std::string(GetLinkName());
    m_pStartupInfo->lpTitle = m_strTitle.data();
  }
  return true;
}

KcSimpleProcessExecuter::KcSimpleProcessExecuter(const CString& strCommand, bool bWait)
    : m_pExecInfo(nullptr), m_bWait(bWait) {
  m_pExecInfo = new KcDesktopExecInfo(strCommand, &m_startupInfo);
}

KcSimpleProcessExecuter::~KcSimpleProcessExecuter() { delete m_pExecInfo; }

bool KcSimpleProcessExecuter::Launch(DWORD dwStartupFlags) {
  m_startupInfo.dwFlags = dwStartupFlags;
  CString strCommand = m_pExecInfo->GetCompleteCommand();
  CString strFolder;
  if (m_pExecInfo->IsShortcut()) {
    strFolder = m_pExecInfo->GetExpandedWorkingDirectory();
    m_pExecInfo->UpdateStartupInfo();
  }
  std::string command(strCommand);
  PROCESS_INFORMATION information{};
  if (!CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                     nullptr, strFolder.IsEmpty() ? nullptr : strFolder.GetString(),
                     &m_startupInfo, &information))
    return false;
  if (m_bWait) WaitForSingleObject(information.hProcess, INFINITE);
  CloseHandle(information.hProcess);
  CloseHandle(information.hThread);
  return true;
}

CString KcSimpleProcessExecuter::GetCmd() const {
  return m_pExecInfo->IsShortcut() ? m_pExecInfo->GetCmd() : m_pExecInfo->GetShortcutFileName();
}
