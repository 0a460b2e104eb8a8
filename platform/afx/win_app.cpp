#include "platform/afx/win_app.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/afx/module_state.h"
#include "platform/afx/thread_state.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/crt_format.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/profile.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// Replaces one of the application's malloc'ed strings.
void Replace(LPCTSTR& lpszField, LPCTSTR lpszValue) {
  std::free(const_cast<LPTSTR>(lpszField));
  lpszField = lpszValue != nullptr ? strdup(lpszValue) : nullptr;
}

// The program's file name without its extension.
std::string ProgramName() {
  std::string name = program_invocation_short_name;
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// Closes a registry key when the scope ends.
class OpenKey {
 public:
  explicit OpenKey(HKEY hKey) : m_hKey(hKey) {}
  ~OpenKey() {
    if (m_hKey != nullptr) ::RegCloseKey(m_hKey);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return m_hKey; }

 private:
  HKEY m_hKey;
};

HKEY CreateSubKey(HKEY hParent, LPCTSTR lpszSubKey) {
  HKEY hKey = nullptr;
  DWORD dwDisposition = 0;
  if (::RegCreateKeyExA(hParent, lpszSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &hKey, &dwDisposition) != ERROR_SUCCESS)
    return nullptr;
  return hKey;
}

}  // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName) {
  AFX_MODULE_STATE* pModuleState = AfxGetModuleState();
  ASSERT(pModuleState->m_pCurrentWinApp == nullptr);
  pModuleState->m_pCurrentWinApp = this;
  AfxGetThreadState()->m_pCurrentWinThread = this;
  m_nThreadID = ::GetCurrentThreadId();
  m_bAutoDelete = FALSE;

  const std::string program = ProgramName();
  Replace(m_pszExeName, program.c_str());
  Replace(m_pszAppName, lpszAppName != nullptr ? lpszAppName : program.c_str());
  Replace(m_pszProfileName, (program + ".ini").c_str());
}

CWinApp::CWinApp(LPCTSTR lpszAppName, LibraryApplication) : m_bLibraryApplication(TRUE) {
  m_bAutoDelete = FALSE;
  const std::string program = ProgramName();
  Replace(m_pszExeName, program.c_str());
  Replace(m_pszAppName, lpszAppName != nullptr ? lpszAppName : program.c_str());
  Replace(m_pszProfileName, (program + ".ini").c_str());
}

CWinApp::~CWinApp() {
  DeleteDocuments();
  AFX_MODULE_STATE* pModuleState = AfxGetModuleState();
  if (pModuleState->m_pCurrentWinApp == this) pModuleState->m_pCurrentWinApp = nullptr;
  for (LPCTSTR* field :
       {&m_pszAppName, &m_pszExeName, &m_pszHelpFilePath, &m_pszProfileName, &m_pszRegistryKey})
    Replace(*field, nullptr);
  if (m_hDevMode != nullptr) ::GlobalFree(m_hDevMode);
  if (m_hDevNames != nullptr) ::GlobalFree(m_hDevNames);
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  if (m_pMainWnd == nullptr) ::PostQuitMessage(0);
  return CWinThread::Run();
}

int CWinApp::ExitInstance() {
  // A library's own object leaves the program's settings to the program.
  if (!m_bLibraryApplication) SaveStdProfileSettings();
  return static_cast<int>(m_msgCur.wParam);
}

// ------------------------------------------------------------------ profile

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
  Replace(m_pszRegistryKey, lpszRegistryKey);
  Replace(m_pszProfileName, m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
  CString key;
  key.LoadString(nIDRegistryKey);
  SetRegistryKey(key);
}

HKEY CWinApp::GetAppRegistryKey() {
  if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr) return nullptr;
  const std::string path = std::string("Software\\") + m_pszRegistryKey + "\\" + m_pszProfileName;
  return CreateSubKey(HKEY_CURRENT_USER, path.c_str());
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
  const OpenKey appKey(GetAppRegistryKey());
  return appKey.get() != nullptr ? CreateSubKey(appKey.get(), lpszSection) : nullptr;
}

// A read leaves the settings as they are: a section that is not there is
// not made (which would rewrite the settings file) but read as empty.
HKEY CWinApp::OpenSectionKeyForReading(LPCTSTR lpszSection) {
  if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr) return nullptr;
  const std::string path = std::string("Software\\") + m_pszRegistryKey + "\\" + m_pszProfileName + "\\" + lpszSection;
  HKEY hKey = nullptr;
  return ::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &hKey) == ERROR_SUCCESS ? hKey : nullptr;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  if (m_pszRegistryKey == nullptr)
    return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
  const OpenKey sectionKey(OpenSectionKeyForReading(lpszSection));
  if (sectionKey.get() == nullptr) return static_cast<UINT>(nDefault);
  DWORD dwValue = 0;
  DWORD dwType = 0;
  DWORD dwSize = sizeof(dwValue);
  if (::RegQueryValueExA(sectionKey.get(), lpszEntry, nullptr, &dwType,
                         reinterpret_cast<LPBYTE>(&dwValue), &dwSize) == ERROR_SUCCESS &&
      dwType == REG_DWORD && dwSize == sizeof(dwValue))
    return dwValue;
  return static_cast<UINT>(nDefault);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  if (m_pszRegistryKey == nullptr) {
    const std::string text = korvane::CrtFormat("%d", nValue);
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text.c_str(), m_pszProfileName);
  }
  const OpenKey sectionKey(GetSectionKey(lpszSection));
  if (sectionKey.get() == nullptr) return FALSE;
  const DWORD dwValue = static_cast<DWORD>(nValue);
  return ::RegSetValueExA(sectionKey.get(), lpszEntry, 0, REG_DWORD,
                          reinterpret_cast<const BYTE*>(&dwValue),
                          sizeof(dwValue)) == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  if (m_pszRegistryKey == nullptr) {
    // Grows the buffer until the whole value fits.
    for (DWORD dwSize = 256;; dwSize *= 2) {
      CString value;
      const DWORD dwCopied = ::GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault,
                                                        value.GetBuffer(static_cast<int>(dwSize)),
                                                        dwSize, m_pszProfileName);
      value.ReleaseBuffer(static_cast<int>(dwCopied));
      if (dwCopied + 1 < dwSize) return value;
    }
  }
  const OpenKey sectionKey(OpenSectionKeyForReading(lpszSection));
  DWORD dwType = 0;
  DWORD dwSize = 0;
  if (sectionKey.get() != nullptr &&
      ::RegQueryValueExA(sectionKey.get(), lpszEntry, nullptr, &dwType, nullptr, &dwSize) ==
          ERROR_SUCCESS &&
      (dwType == REG_SZ || dwType == REG_EXPAND_SZ)) {
    CString value;
    LPTSTR buffer = value.GetBuffer(static_cast<int>(dwSize));
    if (::RegQueryValueExA(sectionKey.get(), lpszEntry, nullptr, &dwType,
                           reinterpret_cast<LPBYTE>(buffer), &dwSize) == ERROR_SUCCESS) {
      // The stored text ends with its terminating zero.
      value.ReleaseBuffer(dwSize > 0 && buffer[dwSize - 1] == '\0' ? static_cast<int>(dwSize) - 1
                                                                   : static_cast<int>(dwSize));
      return value;
    }
  }
  return CString(lpszDefault);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  if (m_pszRegistryKey == nullptr)
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
  if (lpszEntry == nullptr) {
    const OpenKey appKey(GetAppRegistryKey());
    return appKey.get() != nullptr && ::RegDeleteKeyA(appKey.get(), lpszSection) == ERROR_SUCCESS;
  }
  const OpenKey sectionKey(GetSectionKey(lpszSection));
  if (sectionKey.get() == nullptr) return FALSE;
  if (lpszValue == nullptr) return ::RegDeleteValueA(sectionKey.get(), lpszEntry) == ERROR_SUCCESS;
  return ::RegSetValueExA(sectionKey.get(), lpszEntry, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(lpszValue),
                          static_cast<DWORD>(std::strlen(lpszValue) + 1)) == ERROR_SUCCESS;
}

// ---------------------------------------------------------------- start-up

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return -1;
  pApp->m_hInstance = hInstance;
  pApp->m_hPrevInstance = hPrevInstance;
  pApp->m_lpCmdLine = lpCmdLine;
  pApp->m_nCmdShow = nCmdShow;
  if (!pApp->InitApplication()) return -1;
  if (!pApp->InitInstance()) {
    if (pApp->m_pMainWnd != nullptr) pApp->m_pMainWnd->DestroyWindow();
    return pApp->ExitInstance();
  }
  return pApp->Run();
}
