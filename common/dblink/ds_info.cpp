/*
 * Keeps one data source's description in memory and moves it to and from archive records and XML.
 * The registry settings sit in an owned image that the value getters read through, with the DBMS
 * type deciding where the database name is found. Storing and loading share one routine, whose two
 * halves must keep the same field order and version tests. Lists leave deletion to an explicit
 * call.
 */
#include "common/dblink/ds_info.h"

#include "datapak/archive_bounds.h"
#include "helpers/registry.h"

namespace {

// The version written: 0x102 when the machine asks for records older readers take.
WORD VersionToWrite() {
  // Read again at each store, so a changed machine setting applies from the next record on. A
  // missing or zero value gives 0x104.
  KcRegistry registry(HKEY_LOCAL_MACHINE);
  DWORD dwSaveAsB1 = 0;
  if (registry.GetIntValue("SOFTWARE\\Tessaro\\Korvane\\4.0", "SaveAsB1", dwSaveAsB1) && dwSaveAsB1 != 0)
    return 0x102;
  return 0x104;
}

}  // namespace

KcDsInfo::KcDsInfo(const CString& strName, const CString& strDescription, bool bSystem,
                   KcRegistryInfoList* pInfoList, KeDBMSType eType)
    : m_strName(strName), m_strDescription(strDescription), m_bSystem(bSystem), m_pInfoList(pInfoList), m_eType(eType) {}

KcDsInfo::~KcDsInfo() { delete m_pInfoList; }

KcDsInfo* KcDsInfo::Clone() const {
  auto* pCopy = new KcDsInfo(m_strName, m_strDescription, m_bSystem,
                             m_pInfoList != nullptr ? m_pInfoList->Clone() : nullptr, m_eType);
  // The constructor does not take these five, so they are copied by hand; a field added to the
  // class must be added here too, or clones lose it.
  pCopy->m_strHost = m_strHost;
  pCopy->m_strProtocol = m_strProtocol;
  pCopy->m_strService = m_strService;
  pCopy->m_strAmbraAlias = m_strAmbraAlias;
  pCopy->m_strAmbraCLISchema = m_strAmbraCLISchema;
  return pCopy;
}

void KcDsInfo::SetInfoList(KcRegistryInfoList* pList) {
  // Handing back the image already held must not delete it, or the member would point to freed
  // memory.
  if (pList == m_pInfoList) return;
  delete m_pInfoList;
  m_pInfoList = pList;
}

bool KcDsInfo::GetSimpleValue(const CString& strValueName, CString& strText) const {
  return m_pInfoList != nullptr && m_pInfoList->GetSimpleValue(strValueName, strText);
}

void KcDsInfo::GetUser(CString& strText) const { GetSimpleValue("UID", strText); }

void KcDsInfo::GetServer(CString& strText) const { GetSimpleValue("SERVER", strText); }

void KcDsInfo::GetDatabase(CString& strText) const {
  if (m_pInfoList == nullptr) return;
  // Access names its database by the file in DBQ; the types that only break leave strText as the
  // caller passed it.
  switch (m_eType) {
    case MS_ACCESS: {
      CString strPath;
      m_pInfoList->GetSimpleValue("DBQ", strPath);
      GetBaseFileName(strPath, strText);
      break;
    }
    case GENERIC:
    case ORACLE:
    case MS_EXCEL:
      break;
    default:
      GetSimpleValue("Database", strText);
      break;
  }
}

void KcDsInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const WORD wVersion = VersionToWrite();
    // The record has an image part at every version, so a description without one gets an empty
    // image and keeps it.
    if (m_pInfoList == nullptr) m_pInfoList = new KcRegistryInfoList();
    ar << wVersion << m_strName << m_strDescription << static_cast<BYTE>(m_bSystem ? 1 : 0);
    m_pInfoList->Serialize(ar);
    ar << static_cast<BYTE>(m_eType);
    ar << m_strHost << m_strProtocol << m_strService;
    // A 0x102 record ends after the service name; the loading half tests the same numbers, so both
    // must change together.
    if (wVersion >= 0x103) ar << m_strAmbraAlias;
    if (wVersion >= 0x104) ar << m_strAmbraCLISchema;
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion < 0x100 || wVersion > 0x104) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_strName);
  korvane::ReadArchiveString(ar, m_strDescription);
  BYTE bSystem = 0;
  ar >> bSystem;
  m_bSystem = bSystem != 0;
  if (m_pInfoList == nullptr) m_pInfoList = new KcRegistryInfoList();
  m_pInfoList->Serialize(ar);
  // Fields newer than the record keep what the object already held: a 0x100 record read into a
  // fresh object leaves the type GENERIC.
  if (wVersion >= 0x101) {
    BYTE bType = 0;
    ar >> bType;
    m_eType = static_cast<KeDBMSType>(bType);
  }
  if (wVersion >= 0x102) {
    korvane::ReadArchiveString(ar, m_strHost);
    korvane::ReadArchiveString(ar, m_strProtocol);
    korvane::ReadArchiveString(ar, m_strService);
  }
  if (wVersion >= 0x103) korvane::ReadArchiveString(ar, m_strAmbraAlias);
  if (wVersion >= 0x104) korvane::ReadArchiveString(ar, m_strAmbraCLISchema);
}

void KcDsInfo::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_name", m_strName);
  archive.Store("description", m_strDescription);
  archive.Store("m_system", m_bSystem);
  archive.Store("registryInfo", static_cast<const KcXMLizer*>(m_pInfoList));
  archive.Store("dbmsType", szGetDBMSType(m_eType));
  archive.Store("m_host", m_strHost);
  archive.Store("m_protocol", m_strProtocol);
  archive.Store("m_service", m_strService);
  archive.Store("m_ambraAlias", m_strAmbraAlias);
  archive.Store("m_ambraCLISchema", m_strAmbraCLISchema);
}

// Pointers obtained from Find or by iteration dangle after this call.
void KcDsInfoList::DeleteAll() {
  while (!IsEmpty()) delete RemoveHead();
}

KcDsInfo* KcDsInfoList::Find(const CString& strName) const {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    KcDsInfo* pInfo = GetNext(pos);
    if (pInfo->GetName().CompareNoCase(strName) == 0) return pInfo;
  }
  return nullptr;
}

void KcDsInfoList::StoreXML(KcXMLArchive& archive) const {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) archive.Store("DsInfo", static_cast<const KcXMLizer*>(GetNext(pos)));
}
