#include "common/dblink/conn_info.h"

#include "common/dblink/data_source_admin.h"
#include "common/dblink/data_source_info.h"
#include "common/dblink/datasources_strings.h"
#include "common/dblink/dblink.h"
#include "common/dblink/log_writer.h"
#include "datapak/archive_bounds.h"
#include "helpers/password_scrambler.h"
#include "helpers/registry.h"

namespace {

constexpr WORD kBaseVersion = 0x110;
constexpr WORD kDataSourceVersion = 0x100;

}  // namespace

// ---------------------------------------------------------------------------
// KcDbConnInfo

void KcDbConnInfo::CopyFrom(const KcDbConnInfo* pOther) {
  if (pOther == nullptr || pOther == this) return;
  m_strName = pOther->m_strName;
  m_strUserName = pOther->m_strUserName;
  m_strPassword = pOther->m_strPassword;
  m_strConnectionString = pOther->m_strConnectionString;
  m_bSupportDirtyReads = pOther->m_bSupportDirtyReads;
  m_bLimitRows = pOther->m_bLimitRows;
  m_dwRowLimit = pOther->m_dwRowLimit;
  m_bAllowLocalFormatting = pOther->m_bAllowLocalFormatting;
}

void KcDbConnInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    CString strScrambled = m_strConnectionString;
    if (!ScramblePassword(strScrambled)) AfxThrowUserException();  // never written in plain text
    ar << kBaseVersion << m_strName << m_strUserName << strScrambled;
    ar << static_cast<BYTE>(m_bSupportDirtyReads ? 1 : 0) << static_cast<BYTE>(m_bLimitRows ? 1 : 0) << m_dwRowLimit
       << static_cast<BYTE>(m_bAllowLocalFormatting ? 1 : 0);
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion < 0x100 || (wVersion > 0x109 && wVersion != 0x110)) AfxThrowUserException();
  if (wVersion < 0x109) return;
  CString strConnection;
  korvane::ReadArchiveString(ar, m_strName);
  korvane::ReadArchiveString(ar, m_strUserName);
  korvane::ReadArchiveString(ar, strConnection);
  if (!strConnection.IsEmpty() && !UnscramblePassword(strConnection)) AfxThrowUserException();
  m_strConnectionString = strConnection;
  BYTE bDirty = 0, bLimit = 0, bLocal = 0;
  ar >> bDirty >> bLimit >> m_dwRowLimit >> bLocal;
  m_bSupportDirtyReads = bDirty != 0;
  m_bLimitRows = bLimit != 0;
  m_bAllowLocalFormatting = bLocal != 0;
}

// ---------------------------------------------------------------------------
// KcDbConnInfoDataSource

KcDbConnInfoDataSource::KcDbConnInfoDataSource(const CString& strName, const CString& strDSN, const CString& strUser,
                                               const CString& strPassword, const CString& strDefaultSchema)
    : KcDbConnInfo(strName, strUser, strPassword), m_strDSN(strDSN), m_strDefaultSchema(strDefaultSchema) {}

KcDbConnInfoDataSource::~KcDbConnInfoDataSource() { delete m_pDsInfo; }

void KcDbConnInfoDataSource::SetDsInfo(KcDsInfo* pInfo) {
  if (pInfo == m_pDsInfo) return;
  delete m_pDsInfo;
  m_pDsInfo = pInfo;
}

void KcDbConnInfoDataSource::CopyFrom(const KcDbConnInfo* pOther) {
  if (pOther == nullptr || pOther == this) return;
  KcDbConnInfo::CopyFrom(pOther);
  if (pOther->GetType() != GetType()) return;
  const auto* pSource = static_cast<const KcDbConnInfoDataSource*>(pOther);
  m_strDSN = pSource->m_strDSN;
  m_strDefaultSchema = pSource->m_strDefaultSchema;
  m_bSupportSpatialQueries = pSource->m_bSupportSpatialQueries;
  m_strSpatialSignature = pSource->m_strSpatialSignature;
  m_nSystem = pSource->m_nSystem;
  SetDsInfo(pSource->m_pDsInfo != nullptr ? pSource->m_pDsInfo->Clone() : nullptr);
}

void KcDbConnInfoDataSource::CopyDialogSettingsFrom(const KcDbConnInfo* pOther) {
  if (pOther == nullptr || pOther->GetType() != GetType()) return;
  const auto* pSource = static_cast<const KcDbConnInfoDataSource*>(pOther);
  SetLimitRows(pSource->GetLimitRows());
  SetRowLimit(pSource->GetRowLimit());
  SetSupportDirtyReads(pSource->GetSupportDirtyReads());
  AllowLocalFormatting(pSource->AllowLocalFormatting());
  m_bSupportSpatialQueries = pSource->m_bSupportSpatialQueries;
  m_strSpatialSignature = pSource->m_strSpatialSignature;
}

void KcDbConnInfoDataSource::CopyFrom(const KcDataSourceInfo* pSettings) {
  if (pSettings != nullptr) FillFromDataSourceSettings(*this, *pSettings);
}

template <class Descriptor>
void FillFromDataSourceSettings(Descriptor& target, const KcDataSourceInfo& settings) {
  target.SetName(settings.GetConnName());
  target.SetDSN(settings.GetName());
  target.SetUserName(settings.GetAnonymousUserName());
  target.SetPassword(settings.GetAnonymousPassword());
  target.SetSupportSpatialQueries(settings.GetSupportSpatialQueries());
  target.SetSpatialCriteriaSignature(settings.GetSpatialCriteriaSignature());
  target.SetLimitRows(settings.GetLimitRows());
  target.SetRowLimit(settings.GetRowLimit());
  target.SetSystem(settings.GetSystem() ? 1 : 0);
  target.SetDsInfo(settings.GetDsInfo() != nullptr ? settings.GetDsInfo()->Clone() : nullptr);
}

template void FillFromDataSourceSettings(KcDbConnInfoDataSource&, const KcDataSourceInfo&);
template void FillFromDataSourceSettings(KcDbConnInfo20&, const KcDataSourceInfo&);

bool KcDbConnInfoDataSource::SameSettings(const KcDbConnInfoDataSource& other) const {
  return m_strDSN == other.m_strDSN && GetUserNameW() == other.GetUserNameW() &&
         m_strDefaultSchema == other.m_strDefaultSchema && m_bSupportSpatialQueries == other.m_bSupportSpatialQueries &&
         m_strSpatialSignature == other.m_strSpatialSignature && GetSupportDirtyReads() == other.GetSupportDirtyReads() &&
         GetLimitRows() == other.GetLimitRows() && GetRowLimit() == other.GetRowLimit() && m_nSystem == other.m_nSystem &&
         GetConnectionString() == other.GetConnectionString();
}

void KcDbConnInfoDataSource::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The description is refreshed from this machine's registration; a DSN
    // not registered here keeps the description it had.
    KcDsInfo* pFresh = m_strDSN.IsEmpty() ? nullptr : DescribeDataSource();
    if (pFresh != nullptr) {
      SetDsInfo(pFresh);
    } else if (m_pDsInfo == nullptr) {
      m_pDsInfo = new KcDsInfo();
    }
    ar << kDataSourceVersion;
    KcDbConnInfo::Serialize(ar);
    ar << m_strDSN << m_strDefaultSchema << static_cast<BYTE>(m_bSupportSpatialQueries ? 1 : 0) << m_strSpatialSignature
       << static_cast<BYTE>(m_nSystem != 0 ? 1 : 0);
    m_pDsInfo->Serialize(ar);
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != kDataSourceVersion) AfxThrowUserException();
  KcDbConnInfo::Serialize(ar);
  korvane::ReadArchiveString(ar, m_strDSN);
  korvane::ReadArchiveString(ar, m_strDefaultSchema);
  BYTE bSpatial = 0, bSystem = 0;
  ar >> bSpatial;
  m_bSupportSpatialQueries = bSpatial != 0;
  korvane::ReadArchiveString(ar, m_strSpatialSignature);
  ar >> bSystem;
  m_nSystem = bSystem != 0 ? 1 : 0;
  if (m_pDsInfo == nullptr) m_pDsInfo = new KcDsInfo();
  m_pDsInfo->Serialize(ar);
}

// ---------------------------------------------------------------------------
// KcDbConnInfoODBC

KeDBMSType KcDbConnInfoODBC::GetDBMSType() const { return GetDsInfo() != nullptr ? GetDsInfo()->GetDBMSType() : GENERIC; }

KcDsInfo* KcDbConnInfoODBC::DescribeDataSource() { return DescribeRegisteredDataSource(GetDSN(), GetSystem() == 1); }

void KcDbConnInfoODBC::CopyFrom(const KcDbConnInfo20* pOld) {
  if (pOld == nullptr) return;
  SetName(pOld->GetName());
  SetDSN(pOld->GetDSN());
  SetUserName(pOld->GetUserNameW());
  SetPassword(pOld->GetPassword());
  SetDefaultSchema(pOld->GetDefaultSchema());
  SetSupportSpatialQueries(pOld->GetSupportSpatialQueries());
  SetSpatialCriteriaSignature(pOld->GetSpatialCriteriaSignature());
  SetSupportDirtyReads(pOld->GetSupportDirtyReads());
  SetLimitRows(pOld->GetLimitRows());
  SetRowLimit(pOld->GetRowLimit());
  SetSystem(pOld->GetSystem());
  SetDsInfo(pOld->GetDsInfo() != nullptr ? pOld->GetDsInfo()->Clone() : nullptr);
  SetConnectionString(pOld->GetConnectionString());
}

// ---------------------------------------------------------------------------
// KcDbConnInfoJov

KeDBMSType KcDbConnInfoJov::GetDBMSType() const { return GetDsInfo() != nullptr ? GetDsInfo()->GetDBMSType() : AMBRA; }

KcDsInfo* KcDbConnInfoJov::DescribeDataSource() {
  CString strDescription;
  KcDblink::LoadStringW(IDS_JOV_DSN_DESCRIPTION, strDescription);
  CString strInterface;
  GetApiInterfaceName(strInterface);
  if (strInterface == "Transvo") strDescription.Replace("Jov for Windows", "Transvo");
  // The type written is GENERIC, and a saved descriptor reloads with it.
  return new KcDsInfo(GetDSN(), strDescription, GetSystem() != 0, nullptr, GENERIC);
}
