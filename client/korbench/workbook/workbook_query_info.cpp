/*
 * Carries a query's description of its workbook: SetWorkbook fills it from a live workbook,
 * CopyFrom and Reset pass it on or clear it, and Serialize moves it through an archive.
 */
#include "client/korbench/workbook/workbook_query_info.h"

#include "workbook/workbook.h"

// A null workbook leaves the earlier description standing; clearing it takes a call of Reset.
void KcWorkbookQueryInfo::SetWorkbook(const KcWorkbookBase* pWorkbook) {
  if (pWorkbook == nullptr) return;
  m_bStoredInDatabase = pWorkbook->GetSavedInDatabase();
  if (m_bStoredInDatabase) {
    m_strWorkbookName = pWorkbook->GetDisplayName();
    m_strStorageDataSource = pWorkbook->GetStorageDataSource();
    m_nState = kSaved;
  } else {
    // The state follows the file name: with one, that name is kept and the state is kSaved;
    // without one, the display name is kept for show and the state is kNone.
    const CString strFile = pWorkbook->GetFileName();
    m_strWorkbookName = strFile.IsEmpty() ? pWorkbook->GetDisplayName() : strFile;
    m_nState = strFile.IsEmpty() ? kNone : kSaved;
    m_strStorageDataSource.Empty();
  }
  if (pWorkbook->GetType() == WORKBOOK_ODBC || pWorkbook->GetType() == WORKBOOK_JOV)
    m_strDataSource = static_cast<const KcWorkbookCatalog*>(pWorkbook)->GetDataSource();
}

void KcWorkbookQueryInfo::Reset() {
  m_strWorkbookName.Empty();
  m_strStorageDataSource.Empty();
  m_strDataSource.Empty();
  m_bStoredInDatabase = false;
  m_nState = kNone;
}

void KcWorkbookQueryInfo::CopyFrom(const KcWorkbookQueryInfo& other) {
  m_strWorkbookName = other.m_strWorkbookName;
  m_bStoredInDatabase = other.m_bStoredInDatabase;
  m_strStorageDataSource = other.m_strStorageDataSource;
  m_strDataSource = other.m_strDataSource;
  m_nState = other.m_nState;
}

void KcWorkbookQueryInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Order and widths are the record format; the reading half below must match them.
    ar << kRecordVersion << m_strWorkbookName << static_cast<BYTE>(m_bStoredInDatabase ? 1 : 0)
       << m_strStorageDataSource << m_strDataSource << static_cast<BYTE>(m_nState != kSaved ? 1 : 0)
       << m_strExtraName1 << m_strExtraName2;
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  // Checked before a member is read, so a refused version leaves the object unchanged.
  if (wVersion < 0x100 || wVersion > kRecordVersion) AfxThrowUserException();
  BYTE bStored = 0;
  ar >> m_strWorkbookName >> bStored >> m_strStorageDataSource >> m_strDataSource;
  m_bStoredInDatabase = bStored != 0;
  if (wVersion >= 0x101) {
    BYTE bState = 0;
    ar >> bState;
    m_nState = bState != 0 ? kNone : kSaved;
  } else {
    m_nState = m_bStoredInDatabase || !m_strWorkbookName.IsEmpty() ? kSaved : kNone;
  }
  // A record older than 0x102 leaves both extra names as they were before the call.
  if (wVersion >= 0x102) ar >> m_strExtraName1 >> m_strExtraName2;
}
