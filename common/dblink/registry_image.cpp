#include "common/dblink/registry_image.h"

#include <cstring>

#include "common/dblink/connect_string.h"
#include "datapak/archive_bounds.h"
#include "datapak/nested_record_guard.h"
#include "platform/kernel/errors.h"

namespace {

constexpr WORD kRecordVersion = 0x100;

void ReadVersion(CArchive& ar) {
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != kRecordVersion) AfxThrowUserException();
}

// The components of a key path, split at backslashes.
void SplitPath(const CString& strPath, CStringArray& astrParts) {
  astrParts.RemoveAll();
  int nStart = 0;
  while (nStart <= strPath.GetLength()) {
    int nEnd = strPath.Find('\\', nStart);
    if (nEnd < 0) nEnd = strPath.GetLength();
    astrParts.Add(strPath.Mid(nStart, nEnd - nStart));
    nStart = nEnd + 1;
  }
}

// Whether the key path is exactly the data source's own key.
bool IsDataSourceKey(const CString& strKeyName, const CString& strDSN) {
  return strKeyName.CompareNoCase(CString(KC_ODBC_INI_KEY) + "\\" + strDSN) == 0;
}

// Values that name libraries the driver manager loads: never written from an image.
bool IsLibraryValue(const CString& strName) {
  return strName.CompareNoCase("TranslationDLL") == 0 || strName.CompareNoCase("Setup") == 0;
}

bool IsPasswordValue(const CString& strName) {
  return strName.CompareNoCase("PWD") == 0 || strName.CompareNoCase("Password") == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// KcRegistryValue

KcRegistryValue::KcRegistryValue(const CString& strKeyName, const CString& strValueName, KcRegVal* pValue)
    : m_strKeyName(strKeyName), m_strValueName(strValueName), m_pValue(pValue) {}

KcRegistryValue::~KcRegistryValue() { delete m_pValue; }

void KcRegistryValue::SetValue(KcRegVal* pValue) {
  if (pValue == m_pValue) return;
  delete m_pValue;
  m_pValue = pValue;
}

KcRegistryValue* KcRegistryValue::Clone() const {
  KcRegVal* pCopy = m_pValue != nullptr ? m_pValue->Clone() : nullptr;
  if (pCopy == nullptr) return nullptr;
  return new KcRegistryValue(m_strKeyName, m_strValueName, pCopy);
}

bool KcRegistryValue::Write(KcRegistry& registry) const {
  if (m_pValue == nullptr) return false;
  return registry.SetValue(m_strKeyName, m_strValueName, *m_pValue);
}

void KcRegistryValue::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    if (m_pValue == nullptr) AfxThrowUserException();  // an entry always holds a value
    ar << kRecordVersion << m_strKeyName << m_strValueName;
    ar << *m_pValue;
    return;
  }
  ReadVersion(ar);
  korvane::ReadArchiveString(ar, m_strKeyName);
  korvane::ReadArchiveString(ar, m_strValueName);
  KcRegVal* pValue = nullptr;
  ar >> pValue;
  SetValue(pValue);
}

void KcRegistryValue::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_key", m_strKeyName);
  archive.Store("m_valuename", m_strValueName);
}

// ---------------------------------------------------------------------------
// KcRegistryKey

KcRegistryKey* KcRegistryKey::Clone() const {
  auto* pCopy = new KcRegistryKey(m_strValue);
  pCopy->m_list.CopyFrom(&m_list);
  return pCopy;
}

bool KcRegistryKey::Write(KcRegistry& registry) const {
  if (!registry.CreateKey(m_strValue)) return false;
  bool bResult = true;
  for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr && bResult;) {
    const KcRegistryInfo* pItem = m_list.GetNext(pos);
    if (pItem->GetType() == REGINFO_VALUE) bResult = pItem->Write(registry);
  }
  return bResult;
}

void KcRegistryKey::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_strValue;
    m_list.Serialize(ar);
    return;
  }
  korvane::NestedRecordGuard guard;
  ReadVersion(ar);
  korvane::ReadArchiveString(ar, m_strValue);
  m_list.Serialize(ar);
}

// ---------------------------------------------------------------------------
// KcRegistryInfoList

KcRegistryInfoList::~KcRegistryInfoList() {
  RemoveAllItems();
  delete m_pDriverInfo;
}

void KcRegistryInfoList::RemoveAllItems() {
  while (!IsEmpty()) delete RemoveHead();
}

void KcRegistryInfoList::SetDriverInfo(const CString& strKeyName, const CString& strValueName, const CString& strText) {
  delete m_pDriverInfo;
  m_pDriverInfo = new KcRegistryValue(strKeyName, strValueName, new KcRegVal(strText));
}

void KcRegistryInfoList::GetDriverInfo(CString& strKeyName, CString& strValueName, CString& strText) const {
  if (m_pDriverInfo == nullptr) return;
  strKeyName = m_pDriverInfo->GetKeyName();
  strValueName = m_pDriverInfo->GetValueName();
  if (m_pDriverInfo->GetValue() != nullptr) m_pDriverInfo->GetValue()->GetString(strText);
}

KcRegistryInfoList* KcRegistryInfoList::Clone() const {
  auto* pCopy = new KcRegistryInfoList();
  pCopy->CopyFrom(this);
  return pCopy;
}

void KcRegistryInfoList::CopyFrom(const KcRegistryInfoList* pSource) {
  if (pSource == nullptr || pSource == this) return;
  delete m_pDriverInfo;
  m_pDriverInfo = pSource->m_pDriverInfo != nullptr ? pSource->m_pDriverInfo->Clone() : nullptr;
  for (POSITION pos = pSource->GetHeadPosition(); pos != nullptr;) {
    const KcRegistryInfo* pItem = pSource->GetNext(pos);
    KcRegistryInfo* pCopy = nullptr;
    if (pItem->GetType() == REGINFO_VALUE) {
      pCopy = static_cast<const KcRegistryValue*>(pItem)->Clone();
    } else {
      pCopy = static_cast<const KcRegistryKey*>(pItem)->Clone();
    }
    if (pCopy != nullptr) AddTail(pCopy);
  }
}

KcRegistryKey* KcRegistryInfoList::FindKey(const CString& strPath) const {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    KcRegistryInfo* pItem = GetNext(pos);
    if (pItem->GetType() == REGINFO_KEY && static_cast<KcRegistryKey*>(pItem)->GetValue().CompareNoCase(strPath) == 0)
      return static_cast<KcRegistryKey*>(pItem);
  }
  return nullptr;
}

KcRegistryValue* KcRegistryInfoList::FindValue(const CString& strValueName) const {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    KcRegistryInfo* pItem = GetNext(pos);
    if (pItem->GetType() == REGINFO_VALUE &&
        static_cast<KcRegistryValue*>(pItem)->GetValueName().CompareNoCase(strValueName) == 0)
      return static_cast<KcRegistryValue*>(pItem);
  }
  return nullptr;
}

bool KcRegistryInfoList::GetSimpleValue(const CString& strValueName, CString& strText) const {
  const KcRegistryValue* pValue = FindValue(strValueName);
  if (pValue == nullptr || pValue->GetValue() == nullptr) return false;
  CString strFound;
  if (!pValue->GetValue()->GetString(strFound)) return false;
  strText = strFound;
  return true;
}

void KcRegistryInfoList::SetSimpleValue(const CString& strValueName, const CString& strText) {
  if (KcRegistryValue* pValue = FindValue(strValueName)) {
    pValue->SetValue(new KcRegVal(strText));
    return;
  }
  AddTail(new KcRegistryValue(CString(KC_ODBC_INI_KEY) + "\\" + GetDataSourceName(), strValueName,
                              new KcRegVal(strText)));
}

CString KcRegistryInfoList::GetDataSourceName() const {
  if (m_pDriverInfo != nullptr) return m_pDriverInfo->GetValueName();
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    const KcRegistryInfo* pItem = GetNext(pos);
    if (pItem->GetType() != REGINFO_VALUE) continue;
    CStringArray astrParts;
    SplitPath(static_cast<const KcRegistryValue*>(pItem)->GetKeyName(), astrParts);
    return astrParts[astrParts.GetSize() - 1];
  }
  return CString();
}

void KcRegistryInfoList::ChangeDSN(const CString& strOld, const CString& strNew) {
  if (m_pDriverInfo != nullptr) m_pDriverInfo->SetValueName(strNew);
  // Only the component right below "Software\ODBC\ODBC.INI" names the data
  // source; a name that happens to recur elsewhere in a path stays.
  auto rename = [&](const CString& strPath) {
    CStringArray astrParts;
    SplitPath(strPath, astrParts);
    if (astrParts.GetSize() < 4 || astrParts[0].CompareNoCase("Software") != 0 ||
        astrParts[1].CompareNoCase("ODBC") != 0 || astrParts[2].CompareNoCase("ODBC.INI") != 0 ||
        astrParts[3] != strOld)
      return strPath;
    CString strResult = astrParts[0] + "\\" + astrParts[1] + "\\" + astrParts[2] + "\\" + strNew;
    for (INT_PTR nIndex = 4; nIndex < astrParts.GetSize(); ++nIndex) strResult += "\\" + astrParts[nIndex];
    return strResult;
  };
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    KcRegistryInfo* pItem = GetNext(pos);
    if (pItem->GetType() == REGINFO_VALUE) {
      auto* pValue = static_cast<KcRegistryValue*>(pItem);
      pValue->SetKeyName(rename(pValue->GetKeyName()));
    } else {
      auto* pKey = static_cast<KcRegistryKey*>(pItem);
      pKey->SetValue(rename(pKey->GetValue()));
      pKey->GetList().ChangeDSN(strOld, strNew);
    }
  }
}

bool KcRegistryInfoList::Write(KcRegistry& registry) const {
  const CString strDSN = GetDataSourceName();
  if (strDSN.IsEmpty() && (m_pDriverInfo != nullptr || !IsEmpty())) return false;
  bool bAllWritten = true;
  if (m_pDriverInfo != nullptr) {
    if (m_pDriverInfo->GetKeyName().CompareNoCase(KC_ODBC_DATA_SOURCES_KEY) != 0) return false;
    if (!m_pDriverInfo->Write(registry)) return false;
  }
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    const KcRegistryInfo* pItem = GetNext(pos);
    const auto* pValue = pItem->GetType() == REGINFO_VALUE ? static_cast<const KcRegistryValue*>(pItem) : nullptr;
    if (pValue == nullptr || !IsDataSourceKey(pValue->GetKeyName(), strDSN) || IsLibraryValue(pValue->GetValueName())) {
      bAllWritten = false;  // refused: not a value of the data source's own key
      continue;
    }
    if (!pValue->Write(registry)) return false;
  }
  return bAllWritten;
}

void KcRegistryInfoList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion;
    ar << static_cast<BYTE>(m_pDriverInfo != nullptr ? 1 : 0);
    if (m_pDriverInfo != nullptr) m_pDriverInfo->Serialize(ar);
    if (GetCount() > 0xFFFF) AfxThrowUserException();
    ar << static_cast<WORD>(GetCount());
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
      KcRegistryInfo* pItem = GetNext(pos);
      ar << static_cast<BYTE>(pItem->GetType());
      pItem->Serialize(ar);
    }
    return;
  }
  ReadVersion(ar);
  BYTE bHasDriverInfo = 0;
  ar >> bHasDriverInfo;
  if (bHasDriverInfo != 0) {
    auto* pDriverInfo = new KcRegistryValue();
    try {
      pDriverInfo->Serialize(ar);
    } catch (...) {
      delete pDriverInfo;
      throw;
    }
    delete m_pDriverInfo;
    m_pDriverInfo = pDriverInfo;
  }
  WORD wCount = 0;
  ar >> wCount;
  korvane::RequireArchiveBytes(ar, wCount);  // each item is at least its kind byte
  for (WORD wIndex = 0; wIndex < wCount; ++wIndex) {
    BYTE bKind = 0;
    ar >> bKind;
    KcRegistryInfo* pItem = nullptr;
    if (bKind == REGINFO_VALUE) {
      pItem = new KcRegistryValue();
    } else if (bKind == REGINFO_KEY) {
      pItem = new KcRegistryKey();
    } else {
      continue;  // an unknown kind carries nothing further
    }
    try {
      pItem->Serialize(ar);
    } catch (...) {
      delete pItem;
      throw;
    }
    AddTail(pItem);
  }
}

void KcRegistryInfoList::StoreXML(KcXMLArchive& archive) const {
  if (m_pDriverInfo != nullptr) archive.Store("m_driverInfo", static_cast<const KcXMLizer*>(m_pDriverInfo));
}

// ---------------------------------------------------------------------------
// Walkers

KcRegistryClone::KcRegistryClone(KcRegistryInfoList* pTarget)
    : KcRegistry(HKEY_CURRENT_USER),
      m_pList(pTarget != nullptr ? pTarget : new KcRegistryInfoList()),
      m_bOwnsList(pTarget == nullptr) {}

KcRegistryClone::~KcRegistryClone() {
  if (m_bOwnsList) delete m_pList;
}

bool KcRegistryClone::ParseTree(const CString& strPath) {
  m_strRootPath = strPath;
  return Traverse(strPath, TRAVERSE_VALUES | TRAVERSE_KEYS);
}

bool KcRegistryClone::Write(bool bSystem) {
  if (m_pList == nullptr) return false;
  SetKey(bSystem ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
  return m_pList->Write(*this);
}

int KcRegistryClone::OnValueHit(LPCTSTR lpszKeyPath, LPCTSTR lpszValueName, const KcRegVal& value, WORD) {
  const CString strName = lpszValueName != nullptr ? lpszValueName : "";
  if (IsPasswordValue(strName)) return 1;
  KcRegVal* pCopy = value.Clone();
  if (pCopy == nullptr) return 1;  // no form the image can carry
  CString strText;
  if (pCopy->GetString(strText) && RemovePasswordFromConnectString(strText)) pCopy->SetString(strText);
  auto* pValue = new KcRegistryValue(lpszKeyPath, strName, pCopy);
  if (KcRegistryKey* pKey = m_pList->FindKey(lpszKeyPath)) {
    pKey->GetList().AddTail(pValue);
  } else {
    m_pList->AddTail(pValue);
  }
  return 1;
}

int KcRegistryClone::OnKeyHit(LPCTSTR lpszKeyName, WORD, LPCTSTR lpszKeyPath) {
  m_pList->AddTail(new KcRegistryKey(CString(lpszKeyPath) + "\\" + lpszKeyName));
  return 1;
}

int KcRegistryForCloneDS::OnValueHit(LPCTSTR lpszKeyPath, LPCTSTR lpszValueName, const KcRegVal& value, WORD) {
  const CString strPath = lpszKeyPath;
  if (strPath.GetLength() < m_strSource.GetLength()) return 0;
  const CString strTarget = m_strTarget + strPath.Mid(m_strSource.GetLength());
  const CString strName = lpszValueName != nullptr ? lpszValueName : "";
  if (strName.CompareNoCase("Password") == 0) return 1;
  if (strName.CompareNoCase("Description") == 0) {
    SetValue(strTarget, strName, KcRegVal(CString()));
  } else if (!m_strDatabase.IsEmpty() && (strName.CompareNoCase("Database") == 0 || strName.CompareNoCase("DBQ") == 0)) {
    SetValue(strTarget, strName, KcRegVal(m_strDatabase));
  } else {
    SetValue(strTarget, strName, value);
  }
  return 1;
}

int KcRegistryForCloneDS::OnKeyHit(LPCTSTR lpszKeyName, WORD, LPCTSTR lpszKeyPath) {
  const CString strPath = lpszKeyPath;
  if (strPath.GetLength() < m_strSource.GetLength()) return 0;
  CreateKey(m_strTarget + strPath.Mid(m_strSource.GetLength()) + "\\" + lpszKeyName);
  return 1;
}

KcInstalledDriverInfoList::~KcInstalledDriverInfoList() {
  while (!IsEmpty()) delete RemoveHead();
}

KcInstalledDriverInfo* KcInstalledDriverInfoList::Find(const CString& strFileName) const {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    KcInstalledDriverInfo* pInfo = GetNext(pos);
    CString strName;
    GetBaseFileName(pInfo->GetFileName(), strName);
    if (strName.CompareNoCase(strFileName) == 0) return pInfo;
  }
  return nullptr;
}

KcRegInstalledDriverInfo::KcRegInstalledDriverInfo() : KcRegistry(HKEY_LOCAL_MACHINE) {
  Traverse("Software\\ODBC\\ODBCINST.INI", TRAVERSE_VALUES | TRAVERSE_KEYS);
}

int KcRegInstalledDriverInfo::OnValueHit(LPCTSTR, LPCTSTR lpszValueName, const KcRegVal& value, WORD) {
  CString strPath;
  if (lpszValueName != nullptr && CString(lpszValueName).CompareNoCase("Driver") == 0 && value.GetString(strPath) &&
      !strPath.IsEmpty())
    m_list.AddTail(new KcInstalledDriverInfo(strPath));
  return 1;
}

void GetBaseFileName(const CString& strPath, CString& strName) {
  int nSlash = strPath.GetLength() - 1;
  while (nSlash >= 0 && strPath[nSlash] != '\\' && strPath[nSlash] != '/' && strPath[nSlash] != ':') --nSlash;
  strName = strPath.Mid(nSlash + 1);
}

bool IsDriverInstalled(const CString& strDriverPath, CString& strInstalledPath) {
  CString strName;
  GetBaseFileName(strDriverPath, strName);
  KcRegInstalledDriverInfo drivers;
  const KcInstalledDriverInfo* pFound = drivers.Find(strName);
  if (pFound == nullptr) return false;
  strInstalledPath = pFound->GetFileName();
  return true;
}

// ---------------------------------------------------------------------------
// Value helpers

namespace {

// Copies a text with its zero into the caller's buffer when it fits.
LONG CopyText(LPCTSTR lpszText, LPTSTR lpszBuffer, DWORD* pcbSize, LONG lStatus) {
  const DWORD cbNeeded = static_cast<DWORD>(std::strlen(lpszText != nullptr ? lpszText : "") + 1);
  const DWORD cbRoom = pcbSize != nullptr ? *pcbSize : 0;
  if (pcbSize != nullptr) *pcbSize = cbNeeded;
  if (lpszBuffer == nullptr) return lStatus;
  if (cbNeeded > cbRoom) return ERROR_MORE_DATA;
  std::memcpy(lpszBuffer, lpszText != nullptr ? lpszText : "", cbNeeded);
  return lStatus;
}

// Creates or opens the sub-key (none: the key itself) and writes the value.
LONG SetValueBytes(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, DWORD dwType, const void* pData,
                   DWORD cbSize) {
  HKEY hOpened = hKey;
  if (lpszSubKey != nullptr) {
    const LONG lCreate = RegCreateKeyEx(hKey, lpszSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                                        &hOpened, nullptr);
    if (lCreate != ERROR_SUCCESS) return lCreate;
  }
  const LONG lStatus = RegSetValueEx(hOpened, lpszValueName, 0, dwType, static_cast<const BYTE*>(pData), cbSize);
  if (hOpened != hKey) RegCloseKey(hOpened);
  return lStatus;
}

}  // namespace

LONG KcRegGetValueString(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, LPTSTR lpszBuffer, DWORD* pcbSize,
                         LPCTSTR lpszDefault) {
  HKEY hOpened = hKey;
  if (lpszSubKey != nullptr) {
    const LONG lOpen = RegOpenKeyEx(hKey, lpszSubKey, 0, KEY_QUERY_VALUE, &hOpened);
    if (lOpen != ERROR_SUCCESS) return CopyText(lpszDefault, lpszBuffer, pcbSize, lOpen);
  }
  // The type first, so that only a text ever reaches the caller's buffer.
  DWORD dwType = REG_NONE;
  LONG lStatus = RegQueryValueEx(hOpened, lpszValueName, nullptr, &dwType, nullptr, nullptr);
  DWORD cbSize = pcbSize != nullptr ? *pcbSize : 0;
  if (lStatus == ERROR_SUCCESS && dwType == REG_SZ)
    lStatus = RegQueryValueEx(hOpened, lpszValueName, nullptr, &dwType, reinterpret_cast<LPBYTE>(lpszBuffer),
                              lpszBuffer != nullptr ? &cbSize : nullptr);
  if (hOpened != hKey) RegCloseKey(hOpened);
  if (lStatus != ERROR_SUCCESS || dwType != REG_SZ) return CopyText(lpszDefault, lpszBuffer, pcbSize, lStatus);
  if (lpszBuffer != nullptr && cbSize > 0) lpszBuffer[cbSize - 1] = '\0';  // always terminated
  if (pcbSize != nullptr) *pcbSize = cbSize;
  return ERROR_SUCCESS;
}

LONG KcRegSetValueString(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, LPCTSTR lpszText) {
  const char* text = lpszText != nullptr ? lpszText : "";
  return SetValueBytes(hKey, lpszSubKey, lpszValueName, REG_SZ, text, static_cast<DWORD>(std::strlen(text) + 1));
}

DWORD KcRegGetValueInt(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, DWORD dwDefault) {
  HKEY hOpened = hKey;
  if (lpszSubKey != nullptr && RegOpenKeyEx(hKey, lpszSubKey, 0, KEY_QUERY_VALUE, &hOpened) != ERROR_SUCCESS)
    return dwDefault;
  DWORD dwType = REG_NONE;
  DWORD dwValue = 0;
  DWORD cbSize = sizeof dwValue;
  const LONG lStatus = RegQueryValueEx(hOpened, lpszValueName, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue),
                                       &cbSize);
  if (hOpened != hKey) RegCloseKey(hOpened);
  return lStatus == ERROR_SUCCESS && dwType == REG_DWORD && cbSize == sizeof dwValue ? dwValue : dwDefault;
}

LONG KcRegSetValueInt(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, DWORD dwValue) {
  return SetValueBytes(hKey, lpszSubKey, lpszValueName, REG_DWORD, &dwValue, sizeof dwValue);
}
