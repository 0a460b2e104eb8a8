#include "helpers/reg_key.h"

#include "platform/kernel/errors.h"

KcRegKey::KcRegKey(HKEY hRoot, LPCTSTR lpszSubKey, BOOL) : m_hRoot(hRoot), m_strSubKey(lpszSubKey) {}

KcRegKey::~KcRegKey() { Close(); }

void KcRegKey::Close() {
  if (m_hKey != nullptr) ::RegCloseKey(m_hKey);
  m_hKey = nullptr;
}

bool KcRegKey::QueryValue(LPCTSTR lpszValueName, DWORD& dwValue) {
  Close();
  if (::RegOpenKeyEx(m_hRoot, m_strSubKey, 0, KEY_READ, &m_hKey) != ERROR_SUCCESS) {
    m_hKey = nullptr;
    return false;
  }
  DWORD type = 0, value = 0, size = sizeof value;
  if (::RegQueryValueEx(m_hKey, lpszValueName, nullptr, &type, reinterpret_cast<LPBYTE>(&value),
                        &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return false;
  dwValue = value;
  return true;
}

bool KcRegKey::SetValue(LPCTSTR lpszValueName, DWORD dwValue) {
  Close();
  DWORD disposition = 0;
  if (::RegCreateKeyEx(m_hRoot, m_strSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &m_hKey,
                       &disposition) != ERROR_SUCCESS) {
    m_hKey = nullptr;
    return false;
  }
  return ::RegSetValueEx(m_hKey, lpszValueName, 0, REG_DWORD,
                         reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue) == ERROR_SUCCESS;
}

LSTATUS KcRegKey::DeleteKey() {
  Close();
  return ::RegDeleteKey(m_hRoot, m_strSubKey);
}
