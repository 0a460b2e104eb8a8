/*
 * Ties workbooks to databases through heap-allocated entries and keeps one current workbook beside
 * them. AddWorkbook creates the entries, and RemoveWorkbook and the destructor delete them, so a
 * pointer returned by a Find method is valid only until then. The current workbook's database is
 * looked up through its entry on each request, so it follows changes to the entry. ForgetDbms has
 * to run before a database is destroyed, because later lookups call through the stored pointers.
 */
#include "client/korbench/workbook/workbook_manager.h"

#include "client/korbench/query/dbms.h"
#include "client/korbench/workbook/workbook_query_info.h"
#include "workbook/workbook.h"

KcWorkbookManager::~KcWorkbookManager() {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) delete m_entries.GetNext(position);
}

void KcWorkbookManager::AddWorkbook(KcWorkbookBase* workbook, KcDbms* dbms, bool makeCurrent, bool transient) {
  m_entries.AddTail(new KcWorkbookInfo{workbook, dbms, transient});
  // Must follow the append: SetCurrentWorkbook reaches the database through the new entry.
  if (makeCurrent) SetCurrentWorkbook(workbook);
}

void KcWorkbookManager::SetCurrentWorkbook(KcWorkbookBase* workbook) {
  m_current = workbook;
  const KcWorkbookInfo* entry = FindWorkbookInfo(workbook);
  if (entry != nullptr && entry->dbms != nullptr) entry->dbms->SetWorkbook(workbook);
}

void KcWorkbookManager::RemoveWorkbook(KcWorkbookBase* workbook) {
  KcWorkbookInfo* entry = FindWorkbookInfo(workbook);
  if (entry == nullptr) return;
  m_entries.Remove(entry);
  delete entry;
  if (m_current == workbook) m_current = nullptr;
}

KcDbms* KcWorkbookManager::GetCurrentDatabase() const {
  const KcWorkbookInfo* entry = m_current != nullptr ? FindWorkbookInfo(m_current) : nullptr;
  return entry != nullptr ? entry->dbms : nullptr;
}

// The entries stay listed and the current workbook is kept, but GetCurrentDatabase then returns
// null if its entry was bound to this database.
void KcWorkbookManager::ForgetDbms(KcDbms* dbms) {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    KcWorkbookInfo* entry = m_entries.GetNext(position);
    if (entry->dbms == dbms) entry->dbms = nullptr;
  }
}

KcWorkbookInfo* KcWorkbookManager::FindWorkbookInfo(const KcWorkbookBase* workbook) const {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    KcWorkbookInfo* entry = m_entries.GetNext(position);
    if (entry->workbook == workbook) return entry;
  }
  return nullptr;
}

KcWorkbookInfo* KcWorkbookManager::FindWorkbookInfoByDatabase(const KcDbms* dbms) const {
  // Without this check, null would match the first entry that has no database.
  if (dbms == nullptr) return nullptr;
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    KcWorkbookInfo* entry = m_entries.GetNext(position);
    if (entry->dbms == dbms) return entry;
  }
  return nullptr;
}

KcWorkbookInfo* KcWorkbookManager::FindWorkbookInfoForQuery(const KcWorkbookQueryInfo& reference) const {
  if (reference.GetWorkbookName().IsEmpty()) return nullptr;
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    KcWorkbookInfo* entry = m_entries.GetNext(position);
    const KcWorkbookBase* workbook = entry->workbook;
    if (workbook->GetFileName() != reference.GetWorkbookName() ||
        workbook->GetSavedInDatabase() != reference.IsStoredInDatabase())
      continue;
    // Two repository workbooks named "Sales" in data sources A and B are told apart only here; for
    // a file workbook the storage source is not compared.
    if (reference.IsStoredInDatabase() && workbook->GetStorageDataSource() != reference.GetStorageDataSource()) continue;
    return entry;
  }
  return nullptr;
}

KcWorkbookInfo* KcWorkbookManager::FindWorkbookInfoByDataSource(const CString& dataSource) const {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    KcWorkbookInfo* entry = m_entries.GetNext(position);
    // Entries unbound by ForgetDbms are passed over before the name is read.
    if (entry->transient && entry->dbms != nullptr && entry->dbms->GetDataSourceName().CompareNoCase(dataSource) == 0)
      return entry;
  }
  return nullptr;
}
