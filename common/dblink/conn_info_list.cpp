// Descriptor lists and the older descriptor record.
#include "common/dblink/conn_info.h"
#include "common/dblink/data_source_info.h"
#include "datapak/archive_bounds.h"
#include "helpers/password_scrambler.h"
#include "platform/odbc/odbc.h"

#include <vector>

namespace {

constexpr WORD kListVersion = 0x101;
constexpr WORD kOlderListVersion = 0x100;
constexpr WORD kODBCListVersion = 0x100;
constexpr const char* kOldSpatialSignature = "Overlap('(%left%,%bottom%,%right%,%top%)'::sp2box, %col%::sp2box)";

// Every descriptor record holds at least one byte, so a count can claim no
// more descriptors than bytes remain.
LONG ReadCount(CArchive& ar) {
  LONG lCount = 0;
  ar >> lCount;
  if (lCount > 0) korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(lCount));
  return lCount;
}

template <class T>
T* ReadInto(CArchive& ar, T* pItem) {
  try {
    pItem->Serialize(ar);
  } catch (...) {
    delete pItem;
    throw;
  }
  return pItem;
}

// The first descriptor of the list with that name, and the first ODBC one
// with that DSN, both without regard to case.
template <class List>
auto FindByName(const List& list, const CString& strName) {
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    auto* pInfo = list.GetNext(pos);
    if (pInfo->GetName().CompareNoCase(strName) == 0) return pInfo;
  }
  return static_cast<decltype(list.GetHead())>(nullptr);
}

template <class List>
KcDbConnInfoODBC* FindOdbcByDsn(const List& list, const CString& strDSN) {
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    KcDbConnInfo* pInfo = list.GetNext(pos);
    if (pInfo->GetType() == DBCONNINFO_ODBC && static_cast<KcDbConnInfoODBC*>(pInfo)->GetDSN().CompareNoCase(strDSN) == 0)
      return static_cast<KcDbConnInfoODBC*>(pInfo);
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// KcDbConnInfo20

KcDbConnInfo20::KcDbConnInfo20(const CString& strName, const CString& strDSN, const CString& strUser,
                               const CString& strPassword, const CString& strDefaultSchema)
    : m_strName(strName), m_strDSN(strDSN), m_strUserName(strUser), m_strPassword(strPassword),
      m_strDefaultSchema(strDefaultSchema) {}

KcDbConnInfo20::~KcDbConnInfo20() { delete m_pDsInfo; }

void KcDbConnInfo20::SetDsInfo(KcDsInfo* pInfo) {
  if (pInfo == m_pDsInfo) return;
  delete m_pDsInfo;
  m_pDsInfo = pInfo;
}

void KcDbConnInfo20::CopyFrom(const KcDbConnInfo20* pOther) {
  if (pOther == nullptr || pOther == this) return;
  m_strName = pOther->m_strName;
  m_strDSN = pOther->m_strDSN;
  m_strUserName = pOther->m_strUserName;
  m_strPassword = pOther->m_strPassword;
  m_strDefaultSchema = pOther->m_strDefaultSchema;
  m_bSupportSpatialQueries = pOther->m_bSupportSpatialQueries;
  m_strSpatialSignature = pOther->m_strSpatialSignature;
  m_bSupportDirtyReads = pOther->m_bSupportDirtyReads;
  m_bLimitRows = pOther->m_bLimitRows;
  m_dwRowLimit = pOther->m_dwRowLimit;
  m_nSystem = pOther->m_nSystem;
  SetDsInfo(pOther->m_pDsInfo != nullptr ? pOther->m_pDsInfo->Clone() : nullptr);
  m_strConnectionString = pOther->m_strConnectionString;
}

void KcDbConnInfo20::CopyDialogSettingsFrom(const KcDbConnInfo20* pOther) {
  if (pOther == nullptr) return;
  m_bLimitRows = pOther->m_bLimitRows;
  m_dwRowLimit = pOther->m_dwRowLimit;
  m_bSupportDirtyReads = pOther->m_bSupportDirtyReads;
  m_bSupportSpatialQueries = pOther->m_bSupportSpatialQueries;
  m_strSpatialSignature = pOther->m_strSpatialSignature;
}

void KcDbConnInfo20::CopyFrom(const KcDataSourceInfo* pSettings) {
  if (pSettings != nullptr) FillFromDataSourceSettings(*this, *pSettings);
}

int KcDbConnInfo20::operator==(const KcDbConnInfo20& other) const {
  return m_strDSN == other.m_strDSN && m_strUserName == other.m_strUserName &&
                 m_strDefaultSchema == other.m_strDefaultSchema &&
                 m_bSupportSpatialQueries == other.m_bSupportSpatialQueries &&
                 m_strSpatialSignature == other.m_strSpatialSignature &&
                 m_bSupportDirtyReads == other.m_bSupportDirtyReads && m_bLimitRows == other.m_bLimitRows &&
                 m_dwRowLimit == other.m_dwRowLimit && m_nSystem == other.m_nSystem &&
                 m_strConnectionString == other.m_strConnectionString
             ? 1
             : 0;
}

void KcDbConnInfo20::Serialize(CArchive& ar) {
  if (ar.IsStoring()) return;  // the older record is only read
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion < 0x100 || (wVersion > 0x109 && wVersion != 0x110)) AfxThrowUserException();
  CString strIgnored;
  korvane::ReadArchiveString(ar, m_strName);
  if (wVersion >= 0x104) {
    korvane::ReadArchiveString(ar, m_strDSN);
    korvane::ReadArchiveString(ar, m_strUserName);
  } else {
    CString strServer, strDatabase;
    korvane::ReadArchiveString(ar, strServer);
    korvane::ReadArchiveString(ar, m_strUserName);
    korvane::ReadArchiveString(ar, strDatabase);
    m_strDSN = FindDataSourceByServerAndDatabase(strServer, strDatabase);
  }
  if (wVersion < 0x108) korvane::ReadArchiveString(ar, strIgnored);
  korvane::ReadArchiveString(ar, m_strDefaultSchema);
  if (wVersion >= 0x101) {
    BYTE bSpatial = 0;
    ar >> bSpatial;
    m_bSupportSpatialQueries = bSpatial != 0;
    korvane::ReadArchiveString(ar, m_strSpatialSignature);
  } else {
    m_bSupportSpatialQueries = true;
    m_strSpatialSignature = kOldSpatialSignature;
  }
  if (wVersion >= 0x102) {
    BYTE bDirty = 0, bLimit = 0;
    ar >> bDirty >> bLimit >> m_dwRowLimit;
    m_bSupportDirtyReads = bDirty != 0;
    m_bLimitRows = bLimit != 0;
  } else {
    m_bSupportDirtyReads = false;
    m_bLimitRows = false;
    m_dwRowLimit = 1000;
  }
  if (wVersion >= 0x105) {
    BYTE bSystem = 0;
    ar >> bSystem;
    m_nSystem = bSystem != 0 ? 1 : 0;
  }
  if (wVersion >= 0x106) {
    if (m_pDsInfo == nullptr) m_pDsInfo = new KcDsInfo();
    m_pDsInfo->Serialize(ar);
  }
  if (wVersion >= 0x107) {
    CString strConnection;
    korvane::ReadArchiveString(ar, strConnection);
    if (!strConnection.IsEmpty() && !UnscramblePassword(strConnection)) AfxThrowUserException();
    m_strConnectionString = strConnection;
  }
  if (wVersion == 0x110) {
    BYTE bIgnored = 0;
    ar >> bIgnored;
  }
}

CString FindDataSourceByServerAndDatabase(const CString& strServer, const CString& strDatabase) {
  korvane::odbc::Environment environment;
  if (!environment.Valid()) return CString();
  struct Entry {
    CString server, database, dsn;
  };
  std::vector<Entry> entries;
  auto direction = korvane::odbc::Fetch::First;
  for (;;) {
    std::string name, description;
    const short code = environment.DataSources(direction, name, 32, description, 511);
    direction = korvane::odbc::Fetch::Next;
    if (code == korvane::odbc::kNoData) break;
    if (!korvane::odbc::Succeeded(code)) return CString();  // the list is discarded
    const CString strServerOf = korvane::odbc::GetDataSourceSetting(name, "SERVER", "", 511).c_str();
    const CString strDatabaseOf = korvane::odbc::GetDataSourceSetting(name, "DATABASE", "", 511).c_str();
    if (!strServerOf.IsEmpty() && !strDatabaseOf.IsEmpty())
      entries.push_back(Entry{strServerOf, strDatabaseOf, CString(name.c_str(), static_cast<int>(name.size()))});
  }
  for (const Entry& entry : entries) {
    if (entry.server.CompareNoCase(strServer) == 0 && entry.database.CompareNoCase(strDatabase) == 0) return entry.dsn;
  }
  return CString();
}

// ---------------------------------------------------------------------------
// Lists

KcDbConnInfo* KcDbConnInfoDLP::GetConnInfo(const CString& strName) const {
  return FindByName(*this, strName);
}

KcDbConnInfoODBC* KcDbConnInfoDLP::GetFirstConnInfoByDsn(const CString& strDSN) const {
  return FindOdbcByDsn(*this, strDSN);
}

KcDbConnInfoDLP* KcDbConnInfoDLP::Clone() const {
  auto* pList = new KcDbConnInfoDLP();
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) pList->AddTail(GetNext(pos)->Copy());
  return pList;
}

void KcDbConnInfoDLP::DeleteAll() {
  while (!IsEmpty()) delete RemoveHead();
}

void KcDbConnInfoDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kListVersion << static_cast<int>(GetCount());
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
      KcDbConnInfo* pInfo = GetNext(pos);
      ar << static_cast<BYTE>(pInfo->GetType());
      pInfo->Serialize(ar);
    }
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != kListVersion && wVersion != kOlderListVersion) AfxThrowUserException();
  const LONG lCount = ReadCount(ar);
  for (LONG lIndex = 0; lIndex < lCount; ++lIndex) {
    if (wVersion == kOlderListVersion) {
      KcDbConnInfo20* pOld = ReadInto(ar, new KcDbConnInfo20());
      auto* pInfo = new KcDbConnInfoODBC();
      pInfo->CopyFrom(pOld);
      delete pOld;
      AddTail(pInfo);
      continue;
    }
    BYTE bKind = 0;
    ar >> bKind;
    KcDbConnInfo* pInfo = nullptr;
    if (bKind == DBCONNINFO_ODBC) {
      pInfo = new KcDbConnInfoODBC();
    } else if (bKind == DBCONNINFO_JOV) {
      pInfo = new KcDbConnInfoJov();
    } else {
      AfxThrowUserException();
    }
    AddTail(ReadInto(ar, pInfo));
  }
}

KcDbConnInfoODBC* KcDbConnInfoODBCDLP::GetConnInfo(const CString& strName) const {
  return FindByName(*this, strName);
}

KcDbConnInfoODBC* KcDbConnInfoODBCDLP::GetFirstConnInfoByDsn(const CString& strDSN) const {
  return FindOdbcByDsn(*this, strDSN);
}

KcDbConnInfoODBCDLP* KcDbConnInfoODBCDLP::Clone() const {
  auto* pList = new KcDbConnInfoODBCDLP();
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) pList->AddTail(GetNext(pos)->Clone());
  return pList;
}

void KcDbConnInfoODBCDLP::DeleteAll() {
  while (!IsEmpty()) delete RemoveHead();
}

void KcDbConnInfoODBCDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kODBCListVersion << static_cast<int>(GetCount());
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) GetNext(pos)->Serialize(ar);
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != kODBCListVersion) AfxThrowUserException();
  const LONG lCount = ReadCount(ar);
  for (LONG lIndex = 0; lIndex < lCount; ++lIndex) AddTail(ReadInto(ar, new KcDbConnInfoODBC()));
}
