#include "helpers/registry.h"

#include <cstring>
#include <vector>

#include "platform/kernel/errors.h"

namespace {

LPCSTR PathOrEmpty(LPCTSTR lpszSubKey) { return lpszSubKey != nullptr ? lpszSubKey : ""; }

enum class Missing { Fails, IsCreated };

// An open key that closes itself.
class OpenKey {
 public:
  OpenKey(HKEY hParent, LPCTSTR lpszSubKey, REGSAM access, Missing missing = Missing::Fails)
      : m_status(missing == Missing::Fails
                     ? RegOpenKeyExA(hParent, PathOrEmpty(lpszSubKey), 0, access, &m_hKey)
                     : RegCreateKeyExA(hParent, PathOrEmpty(lpszSubKey), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       access, nullptr, &m_hKey, nullptr)) {}
  ~OpenKey() {
    if (m_status == ERROR_SUCCESS) RegCloseKey(m_hKey);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  LONG Status() const { return m_status; }
  HKEY Key() const { return m_hKey; }

 private:
  HKEY m_hKey = nullptr;
  LONG m_status;
};

bool FailWithStatus(LONG status) {
  SetLastError(static_cast<DWORD>(status));
  return false;
}

struct KeyCounts {
  DWORD subKeys = 0, maxSubKeyLength = 0, values = 0, maxValueNameLength = 0, maxValueLength = 0;
};

LONG QueryCounts(HKEY hKey, KeyCounts& counts) {
  return RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, &counts.subKeys, &counts.maxSubKeyLength, nullptr,
                          &counts.values, &counts.maxValueNameLength, &counts.maxValueLength, nullptr, nullptr);
}

// The name of sub-key `index`.
LONG SubKeyName(HKEY hKey, DWORD index, DWORD maxLength, CString& name) {
  std::vector<char> buffer(maxLength + 1);
  DWORD length = static_cast<DWORD>(buffer.size());
  const LONG status = RegEnumKeyExA(hKey, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
  if (status == ERROR_SUCCESS) name = CString(buffer.data(), static_cast<int>(length));
  return status;
}

}  // namespace

KcRegistry::KcRegistry(HKEY hParent, LPCTSTR lpszSubKey, BOOL bCreate) : m_hKey(nullptr) {
  const LONG status =
      bCreate ? RegCreateKeyExA(hParent, PathOrEmpty(lpszSubKey), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &m_hKey, nullptr)
              : RegOpenKeyExA(hParent, PathOrEmpty(lpszSubKey), 0, KEY_ALL_ACCESS, &m_hKey);
  if (status != ERROR_SUCCESS) m_hKey = nullptr;
}

HKEY KcRegistry::SetKey(HKEY hKey) {
  const HKEY previous = m_hKey;
  m_hKey = hKey;
  return previous;
}

bool KcRegistry::GetValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, KcRegVal& value) const {
  const OpenKey key(m_hKey, lpszSubKey, KEY_QUERY_VALUE);
  if (key.Status() != ERROR_SUCCESS) return FailWithStatus(key.Status());
  DWORD type = 0;
  DWORD size = 0;
  LONG status = RegQueryValueExA(key.Key(), lpszName, nullptr, &type, nullptr, &size);
  if (status != ERROR_SUCCESS) return FailWithStatus(status);
  LPBYTE buffer = value.Alloc(size);
  if (buffer == nullptr) return FailWithStatus(ERROR_NOT_ENOUGH_MEMORY);
  status = RegQueryValueExA(key.Key(), lpszName, nullptr, &type, buffer, &size);
  if (status != ERROR_SUCCESS) {
    value.Free();
    return FailWithStatus(status);
  }
  value.SetType(type);
  return true;
}

bool KcRegistry::GetIntValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, DWORD& dwValue) const {
  KcRegVal value;
  if (!GetValue(lpszSubKey, lpszName, value)) return false;
  return value.GetInt(dwValue) || FailWithStatus(ERROR_INVALID_DATA);
}

bool KcRegistry::GetStringValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, CString& strValue) const {
  KcRegVal value;
  if (!GetValue(lpszSubKey, lpszName, value)) return false;
  return value.GetString(strValue) || FailWithStatus(ERROR_INVALID_DATA);
}

bool KcRegistry::GetStringValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, LPTSTR lpszBuffer, int nCount) const {
  if (lpszBuffer == nullptr || nCount <= 0) return FailWithStatus(ERROR_INVALID_PARAMETER);
  KcRegVal value;
  if (!GetValue(lpszSubKey, lpszName, value)) return false;
  CString text;
  if (value.GetType() == REG_MULTI_SZ) {
    CStringArray texts;
    value.GetStringArray(texts);
    if (texts.GetSize() > 0) text = texts[0];
  } else if (!value.GetString(text)) {
    return FailWithStatus(ERROR_INVALID_DATA);
  }
  int length = text.GetLength() < nCount - 1 ? text.GetLength() : nCount - 1;
  // Never cut a character of several bytes in two.
  while (length > 0 && length < text.GetLength() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
    --length;
  std::memcpy(lpszBuffer, text.GetString(), static_cast<size_t>(length));
  lpszBuffer[length] = '\0';
  return true;
}

bool KcRegistry::GetStringArrayValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, CStringArray& astrValues) const {
  KcRegVal value;
  if (!GetValue(lpszSubKey, lpszName, value)) return false;
  return value.GetStringArray(astrValues) || FailWithStatus(ERROR_INVALID_DATA);
}

bool KcRegistry::GetBinaryValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, BYTE* pData, DWORD dwSize) const {
  KcRegVal value;
  if (!GetValue(lpszSubKey, lpszName, value)) return false;
  return value.GetBinary(pData, dwSize) || FailWithStatus(ERROR_INVALID_DATA);
}

bool KcRegistry::SetValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, const KcRegVal& value) const {
  const OpenKey key(m_hKey, lpszSubKey, KEY_WRITE, Missing::IsCreated);
  if (key.Status() != ERROR_SUCCESS) return FailWithStatus(key.Status());
  const LONG status = RegSetValueExA(key.Key(), lpszName, 0, value.GetType(), value.GetData(), value.GetSize());
  return status == ERROR_SUCCESS || FailWithStatus(status);
}

bool KcRegistry::SetIntValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, DWORD dwValue) const {
  return SetValue(lpszSubKey, lpszName, KcRegVal(dwValue));
}

bool KcRegistry::SetStringValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, LPCTSTR lpszValue) const {
  return SetValue(lpszSubKey, lpszName, KcRegVal(CString(lpszValue)));
}

bool KcRegistry::SetBinaryValue(LPCTSTR lpszSubKey, LPCTSTR lpszName, const BYTE* pData, DWORD dwSize) const {
  return SetValue(lpszSubKey, lpszName, KcRegVal(pData, dwSize));
}

bool KcRegistry::SetStringArrayValue(LPCTSTR lpszSubKey, LPCTSTR lpszName,
                                     const CStringArray& astrValues) const {
  return SetValue(lpszSubKey, lpszName, KcRegVal(astrValues));
}

bool KcRegistry::DeleteValue(LPCTSTR lpszSubKey, LPCTSTR lpszName) const {
  if (lpszName == nullptr) return DeleteKeyTree(m_hKey, PathOrEmpty(lpszSubKey));
  const OpenKey key(m_hKey, lpszSubKey, KEY_SET_VALUE);
  if (key.Status() != ERROR_SUCCESS) return FailWithStatus(key.Status());
  const LONG status = RegDeleteValueA(key.Key(), lpszName);
  return status == ERROR_SUCCESS || FailWithStatus(status);
}

bool KcRegistry::DeleteKeyTree(HKEY hParent, LPCTSTR lpszSubKey) const {
  {
    const OpenKey key(hParent, lpszSubKey, KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY);
    if (key.Status() != ERROR_SUCCESS) return FailWithStatus(key.Status());
    // Depth first, always the first sub-key; a sub-key that cannot be
    // deleted ends the deletion rather than being tried for ever.
    for (;;) {
      KeyCounts counts;
      LONG status = QueryCounts(key.Key(), counts);
      if (status != ERROR_SUCCESS) return FailWithStatus(status);
      if (counts.subKeys == 0) break;
      CString name;
      status = SubKeyName(key.Key(), 0, counts.maxSubKeyLength, name);
      if (status != ERROR_SUCCESS) return FailWithStatus(status);
      if (!DeleteKeyTree(key.Key(), name)) return false;
    }
  }
  const LONG status = RegDeleteKeyA(hParent, lpszSubKey);
  return status == ERROR_SUCCESS || FailWithStatus(status);
}

bool KcRegistry::CreateKey(LPCTSTR lpszSubKey) const {
  const OpenKey key(m_hKey, lpszSubKey, KEY_WRITE, Missing::IsCreated);
  return key.Status() == ERROR_SUCCESS || FailWithStatus(key.Status());
}

bool KcRegistry::KeyExists(LPCTSTR lpszSubKey, HKEY hRoot) const {
  const OpenKey key(hRoot, lpszSubKey, KEY_READ);
  return key.Status() == ERROR_SUCCESS || FailWithStatus(key.Status());
}

bool KcRegistry::GetKeyInfo(LPCTSTR lpszSubKey, int* pnSubKeys, int* pnValues) const {
  if (pnSubKeys != nullptr) *pnSubKeys = 0;
  if (pnValues != nullptr) *pnValues = 0;
  const OpenKey key(m_hKey, lpszSubKey, KEY_READ);
  if (key.Status() != ERROR_SUCCESS) return FailWithStatus(key.Status());
  KeyCounts counts;
  const LONG status = QueryCounts(key.Key(), counts);
  if (status != ERROR_SUCCESS) return FailWithStatus(status);
  if (pnSubKeys != nullptr) *pnSubKeys = static_cast<int>(counts.subKeys);
  if (pnValues != nullptr) *pnValues = static_cast<int>(counts.values);
  return counts.subKeys > 0 || counts.values > 0;
}

bool KcRegistry::ConnectRemote(LPCTSTR lpszMachine, HKEY hRoot) {
  HKEY remote = nullptr;
  const LONG status = RegConnectRegistryA(lpszMachine, hRoot, &remote);
  if (status != ERROR_SUCCESS) return FailWithStatus(status);
  m_hKey = remote;
  return true;
}

bool KcRegistry::Traverse(LPCTSTR lpszSubKey, int nFlags) {
  const OpenKey key(m_hKey, lpszSubKey, KEY_READ);
  if (key.Status() != ERROR_SUCCESS) return FailWithStatus(key.Status());
  return VisitKey(key.Key(), PathOrEmpty(lpszSubKey), 0, nFlags);
}

bool KcRegistry::VisitKey(HKEY hKey, const CString& strPath, WORD wDepth, int nFlags) {
  KeyCounts counts;
  const LONG status = QueryCounts(hKey, counts);
  if (status != ERROR_SUCCESS) return FailWithStatus(status);

  // Indexes that fail are skipped; the counts read above bound the walk, so
  // that a key whose listing keeps failing cannot hold it for ever.
  if ((nFlags & TRAVERSE_VALUES) != 0) {
    std::vector<char> name(counts.maxValueNameLength + 1);
    std::vector<BYTE> data(counts.maxValueLength + 1);
    for (DWORD index = 0; index < counts.values; ++index) {
      DWORD nameLength = static_cast<DWORD>(name.size());
      DWORD size = counts.maxValueLength;
      DWORD type = 0;
      const LONG result =
          RegEnumValueA(hKey, index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
      if (result == ERROR_NO_MORE_ITEMS) break;
      if (result != ERROR_SUCCESS) continue;
      KcRegVal value;
      LPBYTE buffer = value.Alloc(size);
      if (buffer == nullptr) continue;
      std::memcpy(buffer, data.data(), size);
      value.SetType(type);
      if (OnValueHit(strPath, name.data(), value, wDepth) == 0) return false;
    }
  }
  for (DWORD index = 0; index < counts.subKeys; ++index) {
    CString name;
    const LONG result = SubKeyName(hKey, index, counts.maxSubKeyLength, name);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) continue;
    if ((nFlags & TRAVERSE_KEYS) != 0 && OnKeyHit(name, wDepth, strPath) == 0) return false;
    const OpenKey subKey(hKey, name, KEY_READ);
    if (subKey.Status() != ERROR_SUCCESS) continue;
    const CString subPath = strPath.IsEmpty() ? name : strPath + "\\" + name;
    if (!VisitKey(subKey.Key(), subPath, static_cast<WORD>(wDepth + 1), nFlags)) return false;
  }
  return true;
}

int KcRegistry::OnValueHit(LPCTSTR, LPCTSTR, const KcRegVal&, WORD) { return 0; }

int KcRegistry::OnKeyHit(LPCTSTR, WORD, LPCTSTR) { return 0; }
