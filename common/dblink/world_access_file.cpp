/*
 * Keeps a list of data source settings with a storage type and connection limits, and moves it to
 * and from a binary archive file. ReadFile and WriteFile both hand Serialize to a helper, and
 * Serialize takes its direction from the archive, so its two halves must keep the same field
 * order. The object owns the settings in its list; StoreXML only exports them.
 */
#include "common/dblink/world_access_file.h"

#include <cstring>

#include "common/dblink/archive_file.h"
#include "datapak/archive_bounds.h"

namespace {

namespace world_access_file {
constexpr WORD kVersion = 0x200;
constexpr UINT kHeaderLength = 14;
}  // namespace world_access_file

}  // namespace

KcWorldAccessFile::KcWorldAccessFile() : m_pList(new KcDataSourceInfoDLP()) {}

KcWorldAccessFile::~KcWorldAccessFile() {
  while (!m_pList->IsEmpty()) delete m_pList->RemoveHead();
  delete m_pList;
}

const char* KcWorldAccessFile::szGetStorageType() const {
  switch (m_eStorage) {
    case STORAGE_KORFILE: return "STORAGE_KORFILE";
    case STORAGE_FILE: return "STORAGE_FILE";
    case STORAGE_DATABASE: return "STORAGE_DATABASE";
    default: return "!!! error !!! invalid KeStorage value";
  }
}

// A null name is looked up as an empty one, case is ignored, and the first match wins.
KcDataSourceInfo* KcWorldAccessFile::GetDataSourceInfo(const char* lpszConnName) const {
  const CString strName = lpszConnName != nullptr ? lpszConnName : "";
  for (POSITION pos = m_pList->GetHeadPosition(); pos != nullptr;) {
    KcDataSourceInfo* pInfo = m_pList->GetNext(pos);
    if (strName.CompareNoCase(pInfo->GetConnName()) == 0) return pInfo;
  }
  return nullptr;
}

// The list owns pInfo from here on; null is ignored. Names are not compared, so with two entries
// of one name, lookups and removals reach the earlier one.
void KcWorldAccessFile::AddDataSourceInfo(KcDataSourceInfo* pInfo) {
  if (pInfo != nullptr) m_pList->AddTail(pInfo);
}

void KcWorldAccessFile::RemoveDataSourceInfo(const char* lpszConnName) {
  KcDataSourceInfo* pInfo = GetDataSourceInfo(lpszConnName);
  if (pInfo == nullptr) return;
  m_pList->Remove(pInfo);
  delete pInfo;
}

void KcWorldAccessFile::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Tested before the first write, because the count is stored in 16 bits and read back as a
    // signed short.
    if (m_pList->GetCount() > kMaxEntries) AfxThrowUserException();  // could never be read back
    ar.Write(GetHeader(), world_access_file::kHeaderLength);
    ar << world_access_file::kVersion << static_cast<WORD>(m_eStorage) << m_lMaxAnonymous << m_lMaxNamed
       << m_strResourceConnName << static_cast<WORD>(m_pList->GetCount());
    for (POSITION pos = m_pList->GetHeadPosition(); pos != nullptr;) m_pList->GetNext(pos)->Serialize(ar);
    return;
  }
  char header[world_access_file::kHeaderLength] = {};
  if (ar.Read(header, world_access_file::kHeaderLength) != world_access_file::kHeaderLength ||
      std::memcmp(header, GetHeader(), world_access_file::kHeaderLength) != 0)
    AfxThrowUserException();
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != world_access_file::kVersion) AfxThrowUserException();
  WORD wStorage = 0;
  ar >> wStorage >> m_lMaxAnonymous >> m_lMaxNamed;
  m_eStorage = static_cast<KeStorage>(wStorage);
  korvane::ReadArchiveString(ar, m_strResourceConnName);
  // Signed, so a stored 0xFFFF becomes -1, and then neither the size check nor the loop runs.
  short nCount = 0;
  ar >> nCount;
  if (nCount > 0) korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(nCount));  // a record is more than a byte
  for (short nIndex = 0; nIndex < nCount; ++nIndex) {
    // Joins the list before its own Serialize, so a record that throws halfway is still freed by
    // the destructor.
    auto* pInfo = new KcDataSourceInfo();
    m_pList->AddTail(pInfo);
    pInfo->Serialize(ar);
  }
}

bool KcWorldAccessFile::ReadFile(const char* lpszPath, CString* pError) {
  return ReadArchiveFile(lpszPath, pError, [this](CArchive& ar) { Serialize(ar); });
}

bool KcWorldAccessFile::WriteFile(const char* lpszPath, CString* pError) {
  return WriteArchiveFile(lpszPath, pError, [this](CArchive& ar) { Serialize(ar); });
}

void KcWorldAccessFile::StoreXML(KcXMLArchive& archive) const {
  archive.Store("storageType", szGetStorageType());
  archive.Store("m_maxAnonymousConnections", m_lMaxAnonymous);
  archive.Store("m_maxNamedUserConnections", m_lMaxNamed);
  archive.Store("resourceConnectionName", m_strResourceConnName);
  archive.Store("dataSources", static_cast<const KcXMLizer*>(m_pList));
}
