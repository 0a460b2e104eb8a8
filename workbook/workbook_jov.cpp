/*
 * Builds, stores, copies and merges a workbook that owns its queries and its connection
 * descriptor. A load goes from the version word through ReadAfterVersion, which Serialize and
 * ReadWorkbookRecord share, so both kinds of caller must have consumed that word first. Lookups by
 * text pass through SplitQuotedName, and Merge builds on ShallowCopyFrom before it moves queries
 * across.
 */
#include "workbook/workbook_jov.h"

#include "workbook/full_table_name_cracker.h"
#include "workbook/load_context.h"
#include "workbook/record_io.h"
#include "workbook/workbook_module.h"

KcWorkbookJov* KcWorkbookJov::workbookBeingSerialized = nullptr;

using korvane::workbook::SerializingScope;

KcWorkbookJov::KcWorkbookJov() {
  m_type = WORKBOOK_JOV;
  m_strDefaultDB = "Default";
  m_strDBMSName.Empty();
}

KcWorkbookJov::~KcWorkbookJov() {
  // The query list holds bare pointers, so the queries are freed here. The connection and the
  // import object are not deleted, as the workbook only refers to them.
  korvane::workbook::DeleteAllItems(m_queries);
  delete m_pConnInfo;
}

void KcWorkbookJov::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    SerializingScope<KcWorkbookJov> scope(this);
    ar << kRecordVersion;
    StoreBody(ar);
    m_queries.Serialize(ar);
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != kRecordVersion) AfxThrowUserException();
  ReadAfterVersion(ar, wVersion);
}

// The read order mirrors the store order in Serialize: body first, then queries. The column steps
// come last because they work on tables and data types that the body has to supply.
void KcWorkbookJov::ReadAfterVersion(CArchive& ar, WORD) {
  SerializingScope<KcWorkbookJov> scope(this);
  LoadBody(ar);
  m_queries.Serialize(ar);
  SetupColumnDataTypes();
  ExpandColumns(&m_tables, &m_datatypes);
}

KcWorkbookBase* KcWorkbookJov::Clone() {
  auto* pCopy = new KcWorkbookJov();
  try {
    // A copy that is refused or interrupted by an exception is deleted here, so the caller gets a
    // complete workbook, null or the exception.
    if (!CloneInto(*pCopy)) {
      delete pCopy;
      return nullptr;
    }
  } catch (...) {
    delete pCopy;
    throw;
  }
  return pCopy;
}

KcWorkbookBase* KcWorkbookJov::Clone(KcWorkbookBase* pSource) {
  if (pSource == nullptr || pSource->GetType() != WORKBOOK_JOV) return nullptr;
  return pSource->Clone();
}

CString KcWorkbookJov::GetUser() const {
  if (m_pConnInfo != nullptr && m_pConnInfo->GetType() == DBCONNINFO_JOV) return m_pConnInfo->GetUserNameW();
  return CString();
}

void KcWorkbookJov::SetConnInfo(KcDbConnInfoJov* pConnInfo, bool bAdopt) {
  // Passing the descriptor already held must stop here, or the next step would delete the very
  // object that is to be kept.
  if (pConnInfo == m_pConnInfo) return;
  delete m_pConnInfo;
  // Cleared before Clone runs: if that throws, the member is null and the destructor does not
  // delete the old descriptor a second time.
  m_pConnInfo = nullptr;
  if (pConnInfo == nullptr) return;
  m_pConnInfo = bAdopt ? pConnInfo : pConnInfo->Clone();
}

KcWorkbookQuery* KcWorkbookJov::FindQuery(LPCTSTR lpszOwner, LPCTSTR lpszName) const {
  const CString strOwner(lpszOwner != nullptr ? lpszOwner : "");
  return m_queries.FindQuery(strOwner, CString(lpszName != nullptr ? lpszName : ""));
}

bool KcWorkbookJov::DeleteQuery(const KcWorkbookQuery* pQuery) {
  if (pQuery == nullptr) return false;
  // The match is by owner and name, so pQuery may be a separate object that only describes the
  // stored one. If it is the stored one, the caller's pointer is dead after a true result.
  KcWorkbookQuery* pFound = m_queries.FindQuery(pQuery->GetOwnerDirect(), pQuery->GetName());
  if (pFound == nullptr) return false;
  m_queries.Remove(pFound);
  delete pFound;
  return true;
}

void KcWorkbookJov::SplitQuotedName(const CString& strText, CString& strOwner, CString& strName) const {
  // For "A"."B" the joint is found at index 2: Left(2) gives "A without its closing quote, which
  // is added back, and Mid(4) gives "B" with both quotes. The first joint decides, so in a
  // three-part name everything after it goes to strName.
  const int nJoint = strText.Find("\".\"");
  if (nJoint >= 0) {
    strOwner = strText.Left(nJoint) + "\"";
    strName = strText.Mid(nJoint + 2);
    return;
  }
  const KcFullTableNameCracker cracker(strText, 0);
  strOwner = cracker.GetOwner();
  strName = cracker.GetTable();
}

KcWorkbookTable* KcWorkbookJov::FindTableByName(const CString& strText) const {
  CString strOwner;
  CString strName;
  SplitQuotedName(strText, strOwner, strName);
  return FindTableSplit(strOwner, strName, false);
}

KcWorkbookTable* KcWorkbookJov::FindTableByDisplayName(const CString& strText) const {
  CString strOwner;
  CString strName;
  SplitQuotedName(strText, strOwner, strName);
  return FindTableSplit(strOwner, strName, true);
}

// Copies the descriptive fields, preferences and import types only; this workbook's queries,
// connection descriptor and connection stay untouched. Any source that is not a host-query
// workbook is cast to KcWorkbook, so a further workbook type would need its own branch.
void KcWorkbookJov::ShallowCopyFrom(KcWorkbookBase* pSource) {
  if (pSource == nullptr || pSource == this) return;
  m_strFileName = pSource->GetFileName();
  m_strDisplayName = pSource->GetDisplayName();
  auto* pCatalog = static_cast<KcWorkbookCatalog*>(pSource);
  if (pSource->GetType() == WORKBOOK_JOV) {
    auto* pJov = static_cast<KcWorkbookJov*>(pSource);
    // The fields are read directly because this class's GetUser answers from the descriptor and
    // GetDBMSType answers GENERIC; the getters would lose the stored values.
    m_strUser = pJov->m_strUser;
    m_strTimeCreated = pJov->m_strTimeCreated;
    m_dbmsType = pJov->m_dbmsType;
  } else {
    auto* pWorkbook = static_cast<KcWorkbook*>(pSource);
    m_strUser = pWorkbook->GetUser();
    m_strTimeCreated = pWorkbook->GetTimeCreated();
    m_dbmsType = pWorkbook->GetDBMSType();
  }
  m_strDataSource = pCatalog->GetDataSource();
  m_strPassword = pCatalog->GetPassword();
  m_strDescription = pCatalog->GetDescription();
  m_bSavedInDatabase = pSource->GetSavedInDatabase();
  m_strDefaultDB = pCatalog->GetDefaultDB();
  m_strDBMSName = pCatalog->GetDBMSName();
  m_prefs.CopyFrom(*pCatalog->GetWorkbookPrefs());
  m_importTypes.CopyFrom(*pCatalog->GetWorkbookImportTypes());
}

KcWorkbookJov* KcWorkbookJov::ShallowClone() const {
  auto* pCopy = new KcWorkbookJov();
  pCopy->ShallowCopyFrom(const_cast<KcWorkbookJov*>(this));
  return pCopy;
}

bool KcWorkbookJov::Merge(KcWorkbookBase* pIncoming, KcStudioHelper* pStudio) {
  // Merging a workbook into itself has to be refused: the loop below would delete the query it is
  // reading.
  if (pIncoming == nullptr || pIncoming == this || pIncoming->GetType() != WORKBOOK_JOV) return false;
  auto* pJov = static_cast<KcWorkbookJov*>(pIncoming);
  ShallowCopyFrom(pJov);
  MergeCatalog(*pJov, pStudio);
  for (POSITION position = pJov->m_queries.GetHeadPosition(); position != nullptr;) {
    const KcWorkbookQuery* pQuery = pJov->m_queries.GetNext(position);
    // Every namesake is removed before any incoming query is moved. Two incoming queries with the
    // same owner and name therefore both survive, as neither is in this list yet.
    while (KcWorkbookQuery* pOld = m_queries.FindQuery(pQuery->GetOwnerDirect(), pQuery->GetName())) {
      m_queries.Remove(pOld);
      delete pOld;
    }
  }
  while (!pJov->m_queries.IsEmpty()) m_queries.AddTail(pJov->m_queries.RemoveHead());
  // The incoming workbook is left with an empty query list, so each moved query has one owner. The
  // caller still owns the incoming workbook itself.
  return true;
}

KcWorkbookBase* ReadWorkbookRecord(CArchive& ar) {
  WORD wVersion = 0;
  ar >> wVersion;
  KcWorkbookBase* pWorkbook = nullptr;
  if (wVersion == KcWorkbook::kRecordVersion)
    pWorkbook = new KcWorkbook();
  else if (wVersion == KcWorkbookJov::kRecordVersion)
    pWorkbook = new KcWorkbookJov();
  else
    AfxThrowUserException();
  try {
    // The version word is already consumed, so Serialize cannot be used here: it would take the
    // next two bytes of the body for a version.
    pWorkbook->ReadAfterVersion(ar, wVersion);
  } catch (...) {
    delete pWorkbook;
    throw;
  }
  return pWorkbook;
}
