#include "workbook/workbook_import.h"

#include "datapak/studio_helpers.h"

KcOwnerInfo* KcOwnerInfo::Clone() const {
  auto* pCopy = new KcOwnerInfo(m_strName);
  pCopy->m_bIsProcedureOwner = m_bIsProcedureOwner;
  pCopy->m_bIsQueryOwner = m_bIsQueryOwner;
  return pCopy;
}

KcTableInfo* KcTableInfo::Clone() const {
  auto* pCopy = new KcTableInfo();
  pCopy->m_strName = m_strName;
  pCopy->m_strOwner = m_strOwner;
  pCopy->m_pTable = m_pTable;
  pCopy->m_type = m_type;
  pCopy->m_bNew = m_bNew;
  pCopy->m_nTableId = m_nTableId;
  pCopy->m_nBaseTableId = m_nBaseTableId;
  pCopy->m_strBaseServerName = m_strBaseServerName;
  pCopy->m_strBaseDBName = m_strBaseDBName;
  pCopy->m_strBaseOwner = m_strBaseOwner;
  pCopy->m_strBaseName = m_strBaseName;
  return pCopy;
}

void KcTableInfo::FillFromTable(KcWorkbookTable* pTable) {
  if (pTable == nullptr) return;
  m_strName = pTable->GetName();
  m_strOwner = pTable->GetOwnerDirect();
  m_pTable = pTable;
  m_type = pTable->GetType();
  m_bNew = false;
  m_nTableId = pTable->GetTableId();
  m_nBaseTableId = pTable->GetBaseTableId();
  m_strBaseServerName = pTable->GetBaseServerName();
  m_strBaseDBName = pTable->GetBaseDBName();
  m_strBaseOwner = pTable->GetBaseOwner();
  m_strBaseName = pTable->GetBaseName();
}

KcJovQueryInfo* KcJovQueryInfo::Clone() const {
  auto* pCopy = new KcJovQueryInfo();
  pCopy->m_strName = m_strName;
  pCopy->m_strOwner = m_strOwner;
  pCopy->m_pQuery = m_pQuery;
  pCopy->m_bNew = m_bNew;
  return pCopy;
}

KcWBColumnInfo::~KcWBColumnInfo() { delete m_pType; }

void KcWBColumnInfo::SetType(KcWorkbookDatatype* p) {
  if (p == m_pType) return;
  delete m_pType;
  m_pType = p;
}

KcWBColumnInfo* KcWBColumnInfo::Clone() const {
  auto* pCopy = new KcWBColumnInfo();
  pCopy->m_strName = m_strName;
  pCopy->m_pColumn = m_pColumn;
  return pCopy;
}

KcDatabaseInfo* KcDatabaseInfo::Clone() const {
  auto* pCopy = new KcDatabaseInfo();
  pCopy->m_strName = m_strName;
  pCopy->m_pDatabase = m_pDatabase;
  return pCopy;
}

KcOwnerInfo* KcOwnerInfoList::FindOwner(const CString& strName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcOwnerInfo* pInfo = GetNext(position);
    if (pInfo != nullptr && pInfo->GetName() == strName) return pInfo;
  }
  return nullptr;
}

int KcTableInfoList::Compare(const KcTableInfo* pA, const KcTableInfo* pB) {
  if (pA == nullptr || pB == nullptr) return 1;
  return pA->GetName().CompareNoCase(pB->GetName());
}

void KcTableInfoList::AddItemForSort(KcTableInfo* pInfo) {
  if (IsSorted()) {
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
      const POSITION current = position;
      if (Compare(GetNext(position), pInfo) > 0) {
        InsertBefore(current, pInfo);
        return;
      }
    }
  }
  AddTail(pInfo);
}

KcWorkbookImport::KcWorkbookImport(KcWorkbook* pWorkbook) : m_pWorkbook(pWorkbook) { Reset(); }

KcWorkbookImport::KcWorkbookImport(KcWorkbookJov* pWorkbook) : m_pWorkbookJov(pWorkbook) { Reset(); }

KcWorkbookImport::~KcWorkbookImport() { DeleteEmbeddedEntries(); }

bool KcWorkbookImport::ImportItems(unsigned short&) { return false; }
bool KcWorkbookImport::SyncLogin(void*, void*) { return false; }
bool KcWorkbookImport::SyncLogin(KcWorkbookDatabase*) { return false; }
bool KcWorkbookImport::UnSyncLogin() { return false; }
bool KcWorkbookImport::IsCUS() { return false; }

void KcWorkbookImport::DeleteEmbeddedEntries() {
  while (!m_ownersToImport.IsEmpty()) delete m_ownersToImport.RemoveHead();
  while (!m_tablesToImport.IsEmpty()) delete m_tablesToImport.RemoveHead();
  while (!m_synonymsToImport.IsEmpty()) delete m_synonymsToImport.RemoveHead();
}

void KcWorkbookImport::Reset() {
  m_eDBMSType = GENERIC;
  m_lImportItems = 0;
  m_strOwnerForImport.Empty();
  m_bIncludeSystemObjects = true;
  m_bIncludePrimaryKeys = true;
  m_bIncludeForeignKeys = true;
  m_strOwnerForTable.Empty();
  m_strTableForColumn.Empty();
  DeleteEmbeddedEntries();
  m_pOwnerNames = nullptr;
  m_pTableNames = nullptr;
  m_pColumnNames = nullptr;
  m_pQueryNames = nullptr;
  m_pAvailableTables = nullptr;
  m_pTables = nullptr;
  m_pDataTypes = nullptr;
  m_pOperators = nullptr;
  m_pBooleanFunctions = nullptr;
  m_pGeneralFunctions = nullptr;
  m_pAggregates = nullptr;
  m_pProcedures = nullptr;
  m_pQueries = nullptr;
}

bool KcWorkbookImport::WasImportStoppedOrCancelled() const {
  if (!m_bNotCancelled || m_bStopped) return true;
  return m_pDbmsHelper != nullptr && m_pDbmsHelper->IsImportStopped();
}

void KcWorkbookImport::AddOwnerToImport(const CString& strName) { m_ownersToImport.AddTail(new KcOwnerInfo(strName)); }

void KcWorkbookImport::AddOwnerToImport(const KcOwnerInfo& info) { m_ownersToImport.AddTail(info.Clone()); }

void KcWorkbookImport::AddTableToImport(const CString& strOwner, const CString& strName) {
  auto* pInfo = new KcTableInfo();
  pInfo->SetOwner(strOwner);
  pInfo->SetName(strName);
  pInfo->SetType(TT_TABLE);
  m_tablesToImport.AddTail(pInfo);
}

void KcWorkbookImport::AddTableToImport(const KcTableInfo& info) { m_tablesToImport.AddTail(info.Clone()); }

void KcWorkbookImport::AddSynonymToImport(const KcTableInfo& info) { m_synonymsToImport.AddTail(info.Clone()); }

void KcWorkbookImport::AddSynonymToImport(KcWorkbookTable* pTable) {
  auto* pInfo = new KcTableInfo();
  pInfo->FillFromTable(pTable);
  m_synonymsToImport.AddTail(pInfo);
}

void KcWorkbookImport::SetKeyType(KcWorkbookForeignKey* pKey) {
  if (pKey != nullptr) pKey->SetKeyType();
}
