#include "helpers/reg_key.h"

#include <algorithm>
#include <vector>

#include "platform/kernel/errors.h"

KcRegKey::KcRegKey(HKEY hRoot, LPCTSTR lpszSubKey, BOOL) : m_hRoot(hRoot), m_strSubKey(lpszSubKey) {}

KcRegKey::~KcRegKey() { Close(); }

void KcRegKey::Close() {
  if (m_hKey != nullptr) ::RegCloseKey(m_hKey);
  m_hKey = nullptr;
}

bool KcRegKey::OpenForReading() {
  Close();
  if (::RegOpenKeyEx(m_hRoot, m_strSubKey, 0, KEY_READ, &m_hKey) == ERROR_SUCCESS) return true;
  m_hKey = nullptr;
  return false;
}

bool KcRegKey::OpenForWriting() {
  Close();
  DWORD disposition = 0;
  if (::RegCreateKeyEx(m_hRoot, m_strSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &m_hKey,
                       &disposition) == ERROR_SUCCESS)
    return true;
  m_hKey = nullptr;
  return false;
}

bool KcRegKey::ValueExists(LPCTSTR lpszValueName, DWORD* type) {
  if (!OpenForReading()) return false;
  DWORD found = 0;
  if (::RegQueryValueEx(m_hKey, lpszValueName, nullptr, &found, nullptr, nullptr) != ERROR_SUCCESS) return false;
  if (type != nullptr) *type = found;
  return true;
}

bool KcRegKey::ReadDword(LPCTSTR lpszValueName, DWORD& dwValue) {
  if (!OpenForReading()) return false;
  DWORD type = 0, value = 0, size = sizeof value;
  if (::RegQueryValueEx(m_hKey, lpszValueName, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return false;
  dwValue = value;
  return true;
}

bool KcRegKey::WriteDword(LPCTSTR lpszValueName, DWORD dwValue) {
  return OpenForWriting() && ::RegSetValueEx(m_hKey, lpszValueName, 0, REG_DWORD,
                                             reinterpret_cast<const BYTE*>(&dwValue),
                                             sizeof dwValue) == ERROR_SUCCESS;
}

bool KcRegKey::ReadBinary(LPCTSTR lpszValueName, BYTE* pBuffer, DWORD& dwSize) {
  if (!OpenForReading()) return false;
  DWORD type = 0;
  return ::RegQueryValueEx(m_hKey, lpszValueName, nullptr, &type, pBuffer, &dwSize) == ERROR_SUCCESS &&
         type == REG_BINARY;
}

bool KcRegKey::WriteBinary(LPCTSTR lpszValueName, const BYTE* pBytes, DWORD dwCount) {
  return OpenForWriting() && ::RegSetValueEx(m_hKey, lpszValueName, 0, REG_BINARY, pBytes, dwCount) == ERROR_SUCCESS;
}

bool KcRegKey::DeleteValue(LPCTSTR lpszValueName) {
  return OpenForWriting() && ::RegDeleteValue(m_hKey, lpszValueName) == ERROR_SUCCESS;
}

int KcRegKey::GetValueCount() {
  DWORD values = 0;
  if (!OpenForReading() || ::RegQueryInfoKey(m_hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                             nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return -1;
  return static_cast<int>(values);
}

int KcRegKey::GetSubKeyCount() {
  DWORD subKeys = 0;
  if (!OpenForReading() || ::RegQueryInfoKey(m_hKey, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return -1;
  return static_cast<int>(subKeys);
}

LSTATUS KcRegKey::ReadValueAt(DWORD index, CString& name, DWORD& type, CString& data) {
  // Sizes from the key's information, grown while a value outgrows them.
  DWORD nameLength = 256, dataSize = 256;
  ::RegQueryInfoKey(m_hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nameLength, &dataSize,
                    nullptr, nullptr);
  for (;;) {
    std::vector<char> nameBuffer(nameLength + 1);
    std::vector<BYTE> dataBuffer(dataSize + 1);
    DWORD nameSize = static_cast<DWORD>(nameBuffer.size());
    DWORD size = dataSize;
    const LSTATUS status =
        ::RegEnumValue(m_hKey, index, nameBuffer.data(), &nameSize, nullptr, &type, dataBuffer.data(), &size);
    if (status == ERROR_MORE_DATA) {
      nameLength = nameLength * 2 + 1;
      dataSize = std::max(size, dataSize * 2);
      continue;
    }
    if (status != ERROR_SUCCESS) return status;
    name = CString(nameBuffer.data(), static_cast<int>(nameSize));
    // A string's data ends at its terminator.
    DWORD length = size;
    if (type == REG_SZ)
      while (length > 0 && dataBuffer[length - 1] == 0) --length;
    data = CString(reinterpret_cast<const char*>(dataBuffer.data()), static_cast<int>(length));
    return ERROR_SUCCESS;
  }
}

std::optional<CString> KcRegKey::EnumStringValueWithName(DWORD& dwIndex, CString& strName) {
  if (!OpenForReading()) return std::nullopt;
  for (;;) {
    CString name, data;
    DWORD type = 0;
    if (ReadValueAt(dwIndex, name, type, data) != ERROR_SUCCESS) return std::nullopt;
    ++dwIndex;
    if (type == REG_SZ) {
      strName = name;
      return data;
    }
  }
}

std::optional<CString> KcRegKey::EnumStringValue(DWORD& dwIndex) {
  CString name;
  return EnumStringValueWithName(dwIndex, name);
}

std::optional<CString> KcRegKey::EnumValueName(DWORD& dwIndex) {
  if (!OpenForReading()) return std::nullopt;
  CString name, data;
  DWORD type = 0;
  if (ReadValueAt(dwIndex, name, type, data) != ERROR_SUCCESS) return std::nullopt;
  ++dwIndex;
  return name;
}

LSTATUS KcRegKey::DeleteKey() {
  Close();
  return ::RegDeleteKey(m_hRoot, m_strSubKey);
}
