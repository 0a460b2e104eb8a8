/*
 * Reads the module's version once, at construction, and uses it both as display text and to form
 * the registry key that holds the product name. The constructor fills the version text and the two
 * product-version fields from the module's resource, with fixed defaults behind them; the version
 * getters later just read those members. The product name is not kept, so each request opens the
 * registry again.
 */
#include "winext/app/registry_settings.h"

#include <vector>

#include "platform/afx/win_app.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/module.h"
#include "platform/kernel/version_info.h"

namespace {

constexpr DWORD kMaxSettingBytes = 256;

}  // namespace

KcRegistrySettings::KcRegistrySettings(CWinApp* pApp) : m_pApp(pApp) { InitVersionInfo(); }

KcRegistrySettings::~KcRegistrySettings() = default;

void KcRegistrySettings::InitVersionInfo() {
  m_strVersionExtended = GetModuleVersionInfo(m_pApp != nullptr ? m_pApp->m_hInstance : nullptr);
  if (m_strVersionExtended.IsEmpty()) m_strVersionExtended = DEFAULT_VERSION;
}

CString KcRegistrySettings::GetModuleVersionInfo(HINSTANCE hModule) {
  CString text;
  if (hModule == nullptr) return text;
  // The extra byte stays zero, so a path cut off at MAX_PATH characters is still terminated.
  char fileName[MAX_PATH + 1] = {};
  if (::GetModuleFileName(hModule, fileName, MAX_PATH) == 0) return text;
  DWORD handle = 0;
  const DWORD size = ::GetFileVersionInfoSize(fileName, &handle);
  if (size == 0) return text;
  std::vector<BYTE> block(size);
  if (!::GetFileVersionInfo(fileName, handle, size, block.data())) return text;
  LPVOID value = nullptr;
  UINT length = 0;
  if (::VerQueryValue(block.data(), "\\StringFileInfo\\040904b0\\FileVersion", &value, &length) &&
      length > 0)
    text = static_cast<LPCTSTR>(value);
  // Read apart from the text: a resource without that string still sets the product version, while
  // the empty result makes InitVersionInfo take DEFAULT_VERSION.
  if (::VerQueryValue(block.data(), "\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    m_dwProductVersionMS = fixed->dwProductVersionMS;
    m_dwProductVersionLS = fixed->dwProductVersionLS;
  }
  return text;
}

CString KcRegistrySettings::GetVersion(bool bExtended) {
  if (bExtended) return m_strVersionExtended;
  CString text;
  // The high word is the major number and the low word the minor one: 0x00020005 gives "2.5", the
  // initial 0x00040000 gives "4.0".
  text.Format("%d.%d", HIWORD(m_dwProductVersionMS), LOWORD(m_dwProductVersionMS));
  return text;
}

CString KcRegistrySettings::GetVersionExtended() { return GetVersion(true); }

CString KcRegistrySettings::GetVersionShort() { return GetVersion(false); }

CString KcRegistrySettings::GetProductName() {
  CString key;
  key.Format("SOFTWARE\\Tessaro\\Korvane\\%s\\Studio\\Setup", GetVersionShort().GetString());
  CString name;
  GetSetting(HKEY_LOCAL_MACHINE, key, "Product Name", name);
  return name;
}

bool KcRegistrySettings::GetSetting(HKEY hRoot, LPCTSTR lpszSubKey, LPCTSTR lpszValueName,
                                    CString& strValue) {
  HKEY hKey = nullptr;
  if (::RegOpenKeyEx(hRoot, lpszSubKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS) return false;
  BYTE buffer[kMaxSettingBytes] = {};
  DWORD type = 0, size = sizeof buffer;
  const bool queried =
      ::RegQueryValueEx(hKey, lpszValueName, nullptr, &type, buffer, &size) == ERROR_SUCCESS;
  // Registry strings may be stored with or without ending zeros, so size alone is not the text
  // length: "ABC" stored in 4 bytes gives length 3.
  if (queried && type == REG_SZ) {
    DWORD length = size;
    while (length > 0 && buffer[length - 1] == 0) --length;
    strValue = CString(reinterpret_cast<LPCTSTR>(buffer), static_cast<int>(length));
  }
  ::RegCloseKey(hKey);
  return queried;
}

KcUpdateUISyncObject::~KcUpdateUISyncObject() = default;
