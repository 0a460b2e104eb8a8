#include "common/dblink/data_source_info.h"

#include "datapak/archive_bounds.h"
#include "helpers/password_scrambler.h"

namespace {

constexpr WORD kWrittenVersion = 0x205;

bool ReadFlag(CArchive& ar) {
  BYTE b = 0;
  ar >> b;
  return b != 0;
}

BYTE Flag(bool b) { return static_cast<BYTE>(b ? 1 : 0); }

}  // namespace

KcDataSourceInfo::~KcDataSourceInfo() { delete m_pDsInfo; }

void KcDataSourceInfo::SetDsInfo(KcDsInfo* pInfo) {
  if (pInfo == m_pDsInfo) return;
  delete m_pDsInfo;
  m_pDsInfo = pInfo;
}

KcDataSourceInfo* KcDataSourceInfo::Clone() const {
  auto* pCopy = new KcDataSourceInfo();
  pCopy->CopyFrom(this);
  return pCopy;
}

void KcDataSourceInfo::CopyFrom(const KcDataSourceInfo* pOther) {
  if (pOther == nullptr || pOther == this) return;
  m_strConnName = pOther->m_strConnName;
  m_strName = pOther->m_strName;
  m_eType = pOther->m_eType;
  m_strServer = pOther->m_strServer;
  m_strDatabase = pOther->m_strDatabase;
  m_strApp = pOther->m_strApp;
  m_bAnonymousAccess = pOther->m_bAnonymousAccess;
  m_bAuthenticatedWebAccess = pOther->m_bAuthenticatedWebAccess;
  m_strAnonymousUserName = pOther->m_strAnonymousUserName;
  m_strAnonymousPassword = pOther->m_strAnonymousPassword;
  m_bSupportSpatialQueries = pOther->m_bSupportSpatialQueries;
  m_strSpatialSignature = pOther->m_strSpatialSignature;
  m_bLimitRows = pOther->m_bLimitRows;
  m_dwRowLimit = pOther->m_dwRowLimit;
  m_bSystem = pOther->m_bSystem;
  SetDsInfo(pOther->m_pDsInfo != nullptr ? pOther->m_pDsInfo->Clone() : nullptr);
  m_bSupportsDirtyReads = pOther->m_bSupportsDirtyReads;
  m_bAllowLocalFormatting = pOther->m_bAllowLocalFormatting;
}

CString KcDataSourceInfo::BuildHashName() const {
  return m_eType == DBCONN_ODBC || m_eType == DBCONN_JOV ? m_strName : CString();
}

void KcDataSourceInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    CString strPassword = m_strAnonymousPassword;
    if (!ScramblePassword(strPassword)) AfxThrowUserException();
    ar << kWrittenVersion << m_strConnName << m_strName << Flag(m_bAnonymousAccess) << Flag(m_bAuthenticatedWebAccess)
       << m_strAnonymousUserName << strPassword << Flag(m_bSupportSpatialQueries) << m_strSpatialSignature
       << Flag(m_bLimitRows) << m_dwRowLimit << Flag(m_bSystem) << Flag(m_pDsInfo != nullptr);
    if (m_pDsInfo != nullptr) m_pDsInfo->Serialize(ar);
    ar << Flag(m_bSupportsDirtyReads) << static_cast<BYTE>(m_eType) << m_strServer << m_strDatabase << m_strApp
       << Flag(m_bAllowLocalFormatting);
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion < 0x200 || wVersion > 0x205) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_strConnName);
  korvane::ReadArchiveString(ar, m_strName);
  m_bAnonymousAccess = ReadFlag(ar);
  m_bAuthenticatedWebAccess = ReadFlag(ar);
  korvane::ReadArchiveString(ar, m_strAnonymousUserName);
  CString strPassword;
  korvane::ReadArchiveString(ar, strPassword);
  if (!strPassword.IsEmpty() && !UnscramblePassword(strPassword)) AfxThrowUserException();
  m_strAnonymousPassword = strPassword;
  m_bSupportSpatialQueries = ReadFlag(ar);
  korvane::ReadArchiveString(ar, m_strSpatialSignature);
  m_bLimitRows = ReadFlag(ar);
  ar >> m_dwRowLimit;
  if (wVersion >= 0x201) {
    m_bSystem = ReadFlag(ar);
    if (ReadFlag(ar)) {
      auto* pInfo = new KcDsInfo();
      try {
        pInfo->Serialize(ar);
      } catch (...) {
        delete pInfo;
        throw;
      }
      SetDsInfo(pInfo);
    }
  }
  if (wVersion >= 0x202) m_bSupportsDirtyReads = ReadFlag(ar);
  if (wVersion >= 0x203) {
    BYTE bType = 0;
    ar >> bType;
    m_eType = static_cast<KeDbConnType>(bType);
    korvane::ReadArchiveString(ar, m_strServer);
    korvane::ReadArchiveString(ar, m_strDatabase);
  }
  if (wVersion >= 0x204) korvane::ReadArchiveString(ar, m_strApp);
  if (wVersion >= 0x205) m_bAllowLocalFormatting = ReadFlag(ar);
}

void KcDataSourceInfo::StoreXML(KcXMLArchive& archive) const {
  CString strPassword = m_strAnonymousPassword;
  if (!ScramblePassword(strPassword)) strPassword.Empty();  // never in plain text
  archive.Store("workbookName", m_strConnName);
  archive.Store("systemDSN", m_strName);
  archive.Store("m_anonymousAccess", m_bAnonymousAccess);
  archive.Store("m_authenticatedWebAccess", m_bAuthenticatedWebAccess);
  archive.Store("m_anonymousUserName", m_strAnonymousUserName);
  archive.Store("anonymousPassword", strPassword);
  archive.Store("m_supportSpatialQueries", m_bSupportSpatialQueries);
  archive.Store("m_overlapsSignature", m_strSpatialSignature);
  archive.Store("m_limitRowsReturned", m_bLimitRows);
  archive.Store("rowsLimit", m_dwRowLimit);
  archive.Store("m_system", m_bSystem);
  archive.Store("dsnInfo", static_cast<const KcXMLizer*>(m_pDsInfo));
  archive.Store("m_supportsDirtyReads", m_bSupportsDirtyReads);
  archive.Store("m_server", m_strServer);
  archive.Store("m_database", m_strDatabase);
  archive.Store("m_app", m_strApp);
  archive.Store("m_allowLocalFormatting", m_bAllowLocalFormatting);
}

void KcDataSourceInfoDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;)
    archive.Store("dataSourceInfo", static_cast<const KcXMLizer*>(GetNext(pos)));
}
