/*
 * Keeps a workbook's catalog of tables, types, operators, functions, aggregates and procedures,
 * and finds, deletes, stores, clones and merges its items. Storing and loading are a matched pair
 * that handle the same fields in the same order, with foreign keys after all tables because a key
 * finds its tables by owner and name. During a load, a static pointer to the workbook gives code
 * outside the class a way to that lookup and to the load report. Cloning is a store followed by a
 * load through a temporary file, and merging moves the incoming items over and leaves the incoming
 * lists empty. After a load or merge, column types are set up first and child columns expanded
 * second.
 */
#include "workbook/workbook.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "helpers/password_scrambler.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/nls.h"
#include "workbook/full_table_name_cracker.h"
#include "workbook/inferred_relations.h"
#include "workbook/load_context.h"
#include "workbook/record_io.h"
#include "workbook/workbook_jov.h"
#include "workbook/workbook_module.h"

using korvane::workbook::DeleteAllItems;
using korvane::workbook::ReadFlag;
using korvane::workbook::ReadText;
using korvane::workbook::WriteFlag;

// Names the workbook at work in Serialize or ReadAfterVersion, so that table lookups and problem
// reports made during a load can reach it without a parameter.
KcWorkbook* KcWorkbook::workbookBeingSerialized = nullptr;
bool KcWorkbook::g_appShowOwners = false;
bool KcWorkbook::g_appShowOwnersSet = false;

// The profile is read on the first call and the answer is kept, also when there is no application
// object and the answer is false. A later change to the profile setting shows only once
// g_appShowOwnersSet is cleared or g_appShowOwners is set.
bool WorkbookShowsOwners() {
  if (!KcWorkbook::g_appShowOwnersSet) {
    CWinApp* pApp = AfxGetApp();
    KcWorkbook::g_appShowOwners = pApp != nullptr && pApp->GetProfileInt("Options", "ShowOwners", 0) != 0;
    KcWorkbook::g_appShowOwnersSet = true;
  }
  return KcWorkbook::g_appShowOwners;
}

namespace korvane::workbook {

namespace {

// The two workbook kinds keep separate pointers, and the KcWorkbook one is asked first. The result
// is null when neither kind is being serialized.
KcWorkbookCatalog* CatalogBeingLoaded() {
  if (KcWorkbook::workbookBeingSerialized != nullptr) return KcWorkbook::workbookBeingSerialized;
  return KcWorkbookJov::workbookBeingSerialized;
}

}  // namespace

KcWorkbookTable* FindTableBeingLoaded(const CString& strOwner, const CString& strName) {
  KcWorkbookCatalog* pCatalog = CatalogBeingLoaded();
  return pCatalog != nullptr ? pCatalog->FindTableWhileLoading(strOwner, strName) : nullptr;
}

// Outside a load there is no catalog to hold the line, and it is dropped.
void ReportLoadProblem(const CString& strLine) {
  if (KcWorkbookCatalog* pCatalog = CatalogBeingLoaded()) pCatalog->AddLoadReportLine(strLine);
}

}  // namespace korvane::workbook

namespace {

// The zero character between the parts keeps pairs apart that would otherwise join to the same
// text, such as "ab" with "c" and "a" with "bc".
std::string ShownKey(const CString& strOwner, const CString& strName) {
  std::string key(strOwner.GetString(), static_cast<size_t>(strOwner.GetLength()));
  key += '\0';
  key.append(strName.GetString(), static_cast<size_t>(strName.GetLength()));
  return key;
}

}  // namespace

// ---- KcWorkbookBase ----------------------------------------------------------

void KcWorkbookBase::CopyFrom(const KcWorkbookBase& other) {
  m_type = other.m_type;
  m_strFileName = other.m_strFileName;
  m_bSavedInDatabase = other.m_bSavedInDatabase;
  m_strStorageDataSource = other.m_strStorageDataSource;
  m_strDisplayName = other.m_strDisplayName;
  m_bLoading = other.m_bLoading;
  m_bRefreshing = other.m_bRefreshing;
}

// ---- KcWorkbookCatalog -------------------------------------------------------

KcWorkbookCatalog::KcWorkbookCatalog() : m_strDBMSName("ODBC"), m_pDatabase(new KcWorkbookDatabase()) {
  SetTimeCreated();
}

// The catalog owns what its lists hold, so an item that is to outlive it must be taken out first,
// as MergeCatalog does with RemoveHead.
KcWorkbookCatalog::~KcWorkbookCatalog() {
  DeleteAllItems(m_tables);
  DeleteAllItems(m_availableTables);
  m_datatypes.EmptyList();
  DeleteAllItems(m_operators);
  DeleteAllItems(m_booleanFunctions);
  DeleteAllItems(m_generalFunctions);
  DeleteAllItems(m_aggregates);
  DeleteAllItems(m_procedures);
  delete m_pDatabase;
}

void KcWorkbookCatalog::SetTimeCreated() {
  char szDate[512] = {};
  char szTime[512] = {};
  GetDateFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, szDate, sizeof szDate);
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, szTime, sizeof szTime);
  m_strTimeCreated.Format("%s %s", szDate, szTime);
}

// A pBefore that is null or not in the list is no error; the operator then goes to the end.
void KcWorkbookCatalog::AddOperator(KcWorkbookOperator* pOperator, KcWorkbookOperator* pBefore) {
  const POSITION before = pBefore != nullptr ? m_operators.Find(pBefore) : nullptr;
  if (before != nullptr)
    m_operators.InsertBefore(before, pOperator);
  else
    m_operators.AddTail(pOperator);
}

KcWorkbookFunctionList* KcWorkbookCatalog::SelectFunctions(enumKcObjectType type) {
  return const_cast<KcWorkbookFunctionList*>(static_cast<const KcWorkbookCatalog*>(this)->SelectFunctions(type));
}

// A function and its overload type share one list, so both map to it. Other types give null, which
// is why callers check the type before they use the result.
const KcWorkbookFunctionList* KcWorkbookCatalog::SelectFunctions(enumKcObjectType type) const {
  switch (type) {
    case OT_BOOLEAN_FUNCTION:
    case OT_BOOLEAN_FUNCTION_OVERLOAD:
      return &m_booleanFunctions;
    case OT_GENERAL_FUNCTION:
    case OT_GENERAL_FUNCTION_OVERLOAD:
      return &m_generalFunctions;
  }
  return nullptr;
}

void KcWorkbookCatalog::AddFunction(KcWorkbookFunction* pFunction, enumKcObjectType type) {
  // With any other type the function is neither added nor deleted, and it remains the caller's to
  // release.
  if (type == OT_BOOLEAN_FUNCTION || type == OT_GENERAL_FUNCTION) SelectFunctions(type)->AddTail(pFunction);
}

// A null owner or name is looked up as empty text.
KcWorkbookTable* KcWorkbookCatalog::FindTable(LPCTSTR lpszOwner, LPCTSTR lpszName) const {
  const CString strOwner(lpszOwner != nullptr ? lpszOwner : "");
  const CString strName(lpszName != nullptr ? lpszName : "");
  return m_tables.FindTable(strOwner, strName);
}

// While LoadBody reads the keys, an index answers and spares a walk through all tables for each
// key end. At other times the table list itself is searched.
KcWorkbookTable* KcWorkbookCatalog::FindTableWhileLoading(const CString& strOwner, const CString& strName) const {
  return m_pLoadIndex != nullptr ? m_pLoadIndex->FindTable(strOwner, strName) : m_tables.FindTable(strOwner, strName);
}

// Compares with the owner from GetOwner(true) and minds case. The first match in list order wins
// when several tables share the shown owner and name.
KcWorkbookTable* KcWorkbookCatalog::FindTableSplit(const CString& strOwner, const CString& strName,
                                                   bool bDisplayName) const {
  for (POSITION position = m_tables.GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = m_tables.GetNext(position);
    const CString strTableName = bDisplayName ? pTable->GetDisplayName() : pTable->GetName();
    if (pTable->GetOwner(true) == strOwner && strTableName == strName) return pTable;
  }
  return nullptr;
}

// The text is split into owner and table by the cracker before the search, so callers can pass a
// combined name.
KcWorkbookTable* KcWorkbookCatalog::FindTableByName(const CString& strText) const {
  const KcFullTableNameCracker cracker(strText, 0);
  return FindTableSplit(cracker.GetOwner(), cracker.GetTable(), false);
}

KcWorkbookTable* KcWorkbookCatalog::FindTableByDisplayName(const CString& strText) const {
  const KcFullTableNameCracker cracker(strText, 0);
  return FindTableSplit(cracker.GetOwner(), cracker.GetTable(), true);
}

KcWorkbookColumn* KcWorkbookCatalog::FindColumn(LPCTSTR lpszOwner, LPCTSTR lpszTable, const CString& strColumn) const {
  const KcWorkbookTable* pTable = FindTable(lpszOwner, lpszTable);
  return pTable != nullptr ? pTable->FindColumn(strColumn) : nullptr;
}

KcWorkbookTable* KcWorkbookCatalog::GetTable(int nIndex) const {
  // The bounds test comes first because FindIndex gives no usable position outside the list, and
  // GetAt needs one.
  if (nIndex < 0 || nIndex >= m_tables.GetCount()) return nullptr;
  return m_tables.GetAt(m_tables.FindIndex(nIndex));
}

KcWorkbookOperator* KcWorkbookCatalog::FindOperator(const CString& strDisplayText, const CString& strSQLText) const {
  for (POSITION position = m_operators.GetHeadPosition(); position != nullptr;) {
    KcWorkbookOperator* pOperator = m_operators.GetNext(position);
    if (pOperator->GetDisplayText().CompareNoCase(strDisplayText) == 0 &&
        pOperator->GetSQLText().CompareNoCase(strSQLText) == 0)
      return pOperator;
  }
  return nullptr;
}

KcWorkbookAggregate* KcWorkbookCatalog::FindAggregate(const CString& strSQLText) const {
  for (POSITION position = m_aggregates.GetHeadPosition(); position != nullptr;) {
    KcWorkbookAggregate* pAggregate = m_aggregates.GetNext(position);
    if (pAggregate->GetSQLText().CompareNoCase(strSQLText) == 0) return pAggregate;
  }
  return nullptr;
}

KcWorkbookFunction* KcWorkbookCatalog::FindFunction(enumKcObjectType type, const CString& strOwner,
                                                    const CString& strName) const {
  // Overload types are refused here although SelectFunctions would accept them;
  // FindFunctionOverload makes the opposite choice.
  if (type != OT_BOOLEAN_FUNCTION && type != OT_GENERAL_FUNCTION) return nullptr;
  return SelectFunctions(type)->FindFunction(strOwner, strName);
}

KcWorkbookFunctionOverload* KcWorkbookCatalog::FindFunctionOverload(enumKcObjectType type, const CString& strText,
                                                                    const CString& strReturnValue) const {
  if (type != OT_BOOLEAN_FUNCTION_OVERLOAD && type != OT_GENERAL_FUNCTION_OVERLOAD) return nullptr;
  const KcWorkbookFunctionList* pFunctions = SelectFunctions(type);
  // Searches the overloads of all functions in the chosen list, with no regard to the function's
  // name, and returns the first match.
  for (POSITION position = pFunctions->GetHeadPosition(); position != nullptr;)
    if (KcWorkbookFunctionOverload* pOverload =
            pFunctions->GetNext(position)->GetFunctionOverloadList()->FindOverload(strText, strReturnValue))
      return pOverload;
  return nullptr;
}

// With nByIdentity set, the answer is the same pointer if this very object is in the list.
// Otherwise an entry with equal owner and name is enough, and it may be another object.
KcWorkbookProcedure* KcWorkbookCatalog::FindProcedure(const KcWorkbookProcedure* pProcedure, int nByIdentity) const {
  if (pProcedure == nullptr) return nullptr;
  if (nByIdentity != 0)
    return m_procedures.Find(pProcedure) != nullptr ? const_cast<KcWorkbookProcedure*>(pProcedure) : nullptr;
  for (POSITION position = m_procedures.GetHeadPosition(); position != nullptr;) {
    KcWorkbookProcedure* pEntry = m_procedures.GetNext(position);
    if (pEntry->GetOwner(1) == pProcedure->GetOwner(1) && pEntry->GetName() == pProcedure->GetName()) return pEntry;
  }
  return nullptr;
}

bool KcWorkbookCatalog::DeleteTable(const KcWorkbookTable* pTable) {
  if (pTable == nullptr) return false;
  // The table is looked up by owner and name, so pTable may be a mere description of it. From here
  // on pFound is the object to unlink and delete, not pTable.
  KcWorkbookTable* pFound = m_tables.FindTable(pTable->GetOwnerDirect(), pTable->GetName());
  if (pFound == nullptr) return false;
  m_tables.Remove(pFound);
  for (POSITION position = m_tables.GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pOther = m_tables.GetNext(position);
    KcWorkbookForeignKeyList* pKeys = pOther->GetForeignKeyList();
    for (POSITION keyPosition = pKeys->GetHeadPosition(); keyPosition != nullptr;) {
      KcWorkbookForeignKey* pKey = pKeys->GetNext(keyPosition);
      // The position has already moved on to the next key, so deleting this one does not disturb
      // the loop. The keys must go before the table does, or they would point at freed memory.
      if (pKey->GetDestinationTable() == pFound) pOther->DeleteForeignKey(pKey);
    }
  }
  delete pFound;
  return true;
}

// Clears both directions: the keys the table holds itself and those of other tables that lead to
// it. The table stays in the catalog, and null counts as success with nothing to do.
bool KcWorkbookCatalog::DeleteAllKeysForTable(KcWorkbookTable* pTable) {
  if (pTable == nullptr) return true;
  pTable->DeleteAllForeignKeys();
  for (POSITION position = m_tables.GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pOther = m_tables.GetNext(position);
    KcWorkbookForeignKeyList* pKeys = pOther->GetForeignKeyList();
    for (POSITION keyPosition = pKeys->GetHeadPosition(); keyPosition != nullptr;) {
      KcWorkbookForeignKey* pKey = pKeys->GetNext(keyPosition);
      if (pKey->GetDestinationTable() == pTable) pOther->DeleteForeignKey(pKey);
    }
  }
  return true;
}

namespace {

// Takes the item out of its list when there, then deletes it in any case.
template <class TList, class T>
bool RemoveAndDelete(TList& list, T* pItem) {
  if (pItem == nullptr) return false;
  list.Remove(pItem);
  delete pItem;
  return true;
}

}  // namespace

// In this group the pointer is dead after a true result, even if the item was not in the list.
// False means that a null was passed.
bool KcWorkbookCatalog::DeleteProcedure(KcWorkbookProcedure* p) { return RemoveAndDelete(m_procedures, p); }
bool KcWorkbookCatalog::DeleteOperator(KcWorkbookOperator* p) { return RemoveAndDelete(m_operators, p); }
bool KcWorkbookCatalog::DeleteAggregate(KcWorkbookAggregate* p) { return RemoveAndDelete(m_aggregates, p); }
bool KcWorkbookCatalog::DeleteDatatype(KcWorkbookDatatype* p) { return RemoveAndDelete(m_datatypes, p); }
bool KcWorkbookCatalog::DeleteBooleanFunction(KcWorkbookFunction* p) { return RemoveAndDelete(m_booleanFunctions, p); }
bool KcWorkbookCatalog::DeleteGeneralFunction(KcWorkbookFunction* p) { return RemoveAndDelete(m_generalFunctions, p); }

bool KcWorkbookCatalog::DeleteFunction(enumKcObjectType type, KcWorkbookFunction* p) {
  if (type == OT_BOOLEAN_FUNCTION) return DeleteBooleanFunction(p);
  if (type == OT_GENERAL_FUNCTION) return DeleteGeneralFunction(p);
  return false;
}

// Unlike DeleteProcedure this leaves the object alive, and the caller takes it over. The result is
// true even when the procedure was not in the list.
bool KcWorkbookCatalog::RemoveProcedure(KcWorkbookProcedure* p) {
  if (p == nullptr) return false;
  m_procedures.Remove(p);
  return true;
}

// Adds up the tables' own column lists; child columns hanging below a column are not counted.
int KcWorkbookCatalog::GetColumnCount() const {
  int nCount = 0;
  for (POSITION position = m_tables.GetHeadPosition(); position != nullptr;)
    nCount += static_cast<int>(m_tables.GetNext(position)->GetColumnList()->GetCount());
  return nCount;
}

int KcWorkbookCatalog::GetRelationshipCount() const {
  int nCount = 0;
  for (POSITION position = m_tables.GetHeadPosition(); position != nullptr;)
    nCount += static_cast<int>(m_tables.GetNext(position)->GetForeignKeyList()->GetCount());
  return nCount;
}

// Only pairs of tables that both have an owner matter: "A.Orders" and "B.Orders" give false, while
// "A.Orders" and an ownerless "Orders" do not clash. When owners are not shown, the answer is true
// without a look at the tables.
bool KcWorkbookCatalog::AreTableNamesUniqueAcrossOwners() const {
  if (!WorkbookShowsOwners()) return true;
  for (POSITION a = m_tables.GetHeadPosition(); a != nullptr;) {
    const KcWorkbookTable* pA = m_tables.GetNext(a);
    if (pA->GetOwner(true).IsEmpty()) continue;
    // Position a has already moved past pA, so the inner loop starts at the next table and each
    // pair is compared once.
    for (POSITION b = a; b != nullptr;) {
      const KcWorkbookTable* pB = m_tables.GetNext(b);
      if (!pB->GetOwner(true).IsEmpty() && pA->GetOwner(true) != pB->GetOwner(true) && pA->GetName() == pB->GetName())
        return false;
    }
  }
  return true;
}

// Has to run again whenever the workbook's type list is replaced, as in a load or a merge, because
// each column is set up against that list.
bool KcWorkbookCatalog::SetupColumnDataTypes() {
  for (POSITION position = m_tables.GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumnList* pColumns = m_tables.GetNext(position)->GetColumnList();
    for (POSITION columnPosition = pColumns->GetHeadPosition(); columnPosition != nullptr;)
      pColumns->GetNext(columnPosition)->SetupDataType(&m_datatypes);
  }
  return true;
}

// The order of the writes is the record format. LoadBody reads the same sequence, so a field
// added, dropped or moved here needs the same change there and a new record version.
void KcWorkbookCatalog::StoreBody(CArchive& ar) const {
  // Scrambling works on a copy, so the password in memory stays readable after a save. If it
  // fails, the store is given up before anything of the body is written.
  CString strScrambled = m_strPassword;
  if (!strScrambled.IsEmpty() && !ScramblePassword(strScrambled)) AfxThrowUserException();
  // The DBMS type takes one byte in the record, so its codes have to stay within 0 to 255 to come
  // back unchanged.
  ar << m_strDataSource << m_strUser << strScrambled << m_strFileName << m_strTimeCreated << m_strDisplayName
     << m_strDescription << static_cast<BYTE>(m_dbmsType);
  WriteFlag(ar, m_bSavedInDatabase);
  ar << m_strDefaultDB << m_strDBMSName;
  const_cast<KcWorkbookDatatypeList&>(m_datatypes).Serialize(ar);
  const_cast<KcWorkbookTableList&>(m_tables).Serialize(ar);
  // The keys follow in a pass of their own, once all tables are written. A key may lead to a table
  // later in the list, which a reader could not find yet if keys were stored with their tables.
  for (POSITION position = m_tables.GetHeadPosition(); position != nullptr;)
    m_tables.GetNext(position)->GetForeignKeyList()->Serialize(ar);
  const_cast<KcWorkbookOperatorList&>(m_operators).Serialize(ar);
  const_cast<KcWorkbookFunctionList&>(m_booleanFunctions).Serialize(ar);
  const_cast<KcWorkbookFunctionList&>(m_generalFunctions).Serialize(ar);
  const_cast<KcWorkbookAggregateList&>(m_aggregates).Serialize(ar);
  const_cast<KcWorkbookProcedureList&>(m_procedures).Serialize(ar);
  const_cast<KcWorkbookPrefs&>(m_prefs).Serialize(ar);
  const_cast<KcWorkbookImportTypes&>(m_importTypes).Serialize(ar);
}

// Reads what StoreBody wrote, in the same order. An exception may leave the catalog partly filled,
// so callers discard it; Clone, for one, deletes its copy.
void KcWorkbookCatalog::LoadBody(CArchive& ar) {
  // Lines from an earlier load go first, so the report speaks of this one alone.
  m_loadReport.RemoveAll();
  m_strDataSource = ReadText(ar);
  m_strUser = ReadText(ar);
  m_strPassword = ReadText(ar);
  m_strFileName = ReadText(ar);
  m_strTimeCreated = ReadText(ar);
  m_strDisplayName = ReadText(ar);
  m_strDescription = ReadText(ar);
  BYTE byDbmsType = 0;
  ar >> byDbmsType;
  m_dbmsType = static_cast<KeDBMSType>(byDbmsType);
  m_bSavedInDatabase = ReadFlag(ar);
  m_strDefaultDB = ReadText(ar);
  m_strDBMSName = ReadText(ar);
  // A password that does not unscramble is not kept in its stored form.
  if (!m_strPassword.IsEmpty() && !UnscramblePassword(m_strPassword)) m_strPassword.Empty();
  m_datatypes.Serialize(ar);
  m_tables.Serialize(ar);
  // The keys find their tables through an index of the tables just read.
  m_pLoadIndex = std::make_unique<KcWorkbookTableIndex>(m_tables);
  // Drops the index when the method ends, also by an exception. It reflects only the tables just
  // read, and FindTableWhileLoading would go on using it after the list had changed.
  struct IndexScope {
    std::unique_ptr<KcWorkbookTableIndex>& index;
    ~IndexScope() { index.reset(); }
  } indexScope{m_pLoadIndex};
  for (POSITION position = m_tables.GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = m_tables.GetNext(position);
    pTable->SetWorkbook(this);
    pTable->GetForeignKeyList()->Serialize(ar);
  }
  m_operators.Serialize(ar);
  m_booleanFunctions.Serialize(ar);
  m_generalFunctions.Serialize(ar);
  m_aggregates.Serialize(ar);
  m_procedures.Serialize(ar);
  m_prefs.Serialize(ar);
  m_importTypes.Serialize(ar);
}

// Types, operators and aggregates are replaced as a whole; tables, functions and procedures are
// replaced by name, and those the import lacks stay. Items move without being copied, so incoming
// ends with those lists empty and can be deleted without harm to this catalog.
void KcWorkbookCatalog::MergeCatalog(KcWorkbookCatalog& incoming, KcStudioHelper* pStudio) {
  // Runs while the tables are still in the incoming list, so that relations are inferred among
  // those alone. Merge has just copied the import settings, so the flag tested here is the
  // incoming one.
  if (m_importTypes.GetInfer()) CreateAllInferredRelations(&incoming.m_tables, false, pStudio);

  m_datatypes.EmptyList();
  while (!incoming.m_datatypes.IsEmpty()) m_datatypes.AddTail(incoming.m_datatypes.RemoveHead());

  // The existing tables by shown owner and name, case-sensitively, the first
  // of namesakes answering, as FindTableByName finds them.
  std::unordered_map<std::string, KcWorkbookTable*> shown;
  for (POSITION position = m_tables.GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = m_tables.GetNext(position);
    shown.emplace(ShownKey(pTable->GetOwner(true), pTable->GetName()), pTable);
  }
  std::unordered_set<KcWorkbookTable*> replaced;
  for (POSITION position = incoming.m_tables.GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pIncoming = incoming.m_tables.GetNext(position);
    CString strName;
    pIncoming->GetNameWithOwner(strName, false, 1);
    const KcFullTableNameCracker cracker(strName, 0);
    const auto found = shown.find(ShownKey(cracker.GetOwner(), cracker.GetTable()));
    // An incoming table without a counterpart is new and needs no carrying over; it joins the
    // catalog with the others below.
    if (found == shown.end()) continue;
    KcWorkbookTable* pExisting = found->second;
    // The alias belongs to the existing workbook and would be lost with the old table, so it is
    // passed on before that table goes.
    pIncoming->SetAlias(pExisting->GetAlias());
    replaced.insert(pExisting);
    const KcWorkbookForeignKeyList* pKeys = pExisting->GetForeignKeyList();
    for (POSITION keyPosition = pKeys->GetHeadPosition(); keyPosition != nullptr;) {
      const KcWorkbookForeignKey* pKey = pKeys->GetNext(keyPosition);
      const KcWorkbookTable* pDestination = pKey->GetDestinationTable();
      // Only user-made keys are carried over to the new table. Keys of other types are left behind
      // with the old one.
      if (pKey->GetType() != FK_USER || pDestination == nullptr) continue;
      KcWorkbookTable* pFound = incoming.m_tables.FindTable(pDestination->GetOwnerDirect(), pDestination->GetName());
      if (pFound == nullptr) pFound = m_tables.FindTable(pDestination->GetOwnerDirect(), pDestination->GetName());
      if (pFound == nullptr) continue;
      if (KcWorkbookForeignKey* pCopy = pKey->Clone(pIncoming, pFound)) pIncoming->AddForeignKey(pCopy);
    }
  }
  // The replaced tables go, each once, with the other tables' keys that
  // point at them.
  for (POSITION position = m_tables.GetHeadPosition(); position != nullptr;) {
    // The position is saved before GetNext moves on, since RemoveAt needs the entry just visited.
    // RemoveAt only unlinks; the tables are deleted further down, after the keys that name them
    // have been compared.
    const POSITION current = position;
    if (replaced.count(m_tables.GetNext(position)) != 0) m_tables.RemoveAt(current);
  }
  for (POSITION position = m_tables.GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = m_tables.GetNext(position);
    KcWorkbookForeignKeyList* pKeys = pTable->GetForeignKeyList();
    for (POSITION keyPosition = pKeys->GetHeadPosition(); keyPosition != nullptr;) {
      KcWorkbookForeignKey* pKey = pKeys->GetNext(keyPosition);
      if (replaced.count(pKey->GetDestinationTable()) != 0) pTable->DeleteForeignKey(pKey);
    }
  }
  for (KcWorkbookTable* pTable : replaced) delete pTable;
  while (!incoming.m_tables.IsEmpty()) {
    KcWorkbookTable* pTable = incoming.m_tables.RemoveHead();
    // The table still refers to the incoming workbook, which may be gone soon after the merge.
    pTable->SetWorkbook(this);
    m_tables.AddTail(pTable);
  }
  // The old types were deleted at the start, so the columns of the tables that stayed need to be
  // set up against the new list as much as those that came in.
  SetupColumnDataTypes();
  ExpandColumns(&m_tables, &m_datatypes);

  DeleteAllItems(m_operators);
  while (!incoming.m_operators.IsEmpty()) m_operators.AddTail(incoming.m_operators.RemoveHead());
  DeleteAllItems(m_aggregates);
  while (!incoming.m_aggregates.IsEmpty()) m_aggregates.AddTail(incoming.m_aggregates.RemoveHead());

  for (KcWorkbookFunctionList* pLists : {&m_booleanFunctions, &m_generalFunctions}) {
    KcWorkbookFunctionList& incomingList =
        pLists == &m_booleanFunctions ? incoming.m_booleanFunctions : incoming.m_generalFunctions;
    for (POSITION position = incomingList.GetHeadPosition(); position != nullptr;) {
      const KcWorkbookFunction* pIncoming = incomingList.GetNext(position);
      // Loops until no namesake is left, because the old list may hold the same owner and name
      // more than once. All incoming functions are still in their own list here, so none of them
      // is removed by mistake.
      while (KcWorkbookFunction* pOld = pLists->FindFunction(pIncoming->GetOwner(), pIncoming->GetName())) {
        pLists->Remove(pOld);
        delete pOld;
      }
    }
    while (!incomingList.IsEmpty()) pLists->AddTail(incomingList.RemoveHead());
  }

  for (POSITION position = incoming.m_procedures.GetHeadPosition(); position != nullptr;) {
    const KcWorkbookProcedure* pIncoming = incoming.m_procedures.GetNext(position);
    if (KcWorkbookProcedure* pOld = m_procedures.FindProcedure(pIncoming->GetOwner(1), pIncoming->GetName())) {
      m_procedures.Remove(pOld);
      delete pOld;
    }
  }
  while (!incoming.m_procedures.IsEmpty()) m_procedures.AddTail(incoming.m_procedures.RemoveHead());
}

// Copies by storing to a temporary file and loading that into copy, so the copy holds what the
// record format holds. False means that no temporary file could be made; failures in writing or
// reading come as exceptions.
bool KcWorkbookCatalog::CloneInto(KcWorkbookCatalog& copy) {
  char szFolder[MAX_PATH + 1] = {};
  if (GetTempPath(MAX_PATH, szFolder) == 0) std::strcpy(szFolder, ".");
  char szFile[MAX_PATH + 1] = {};
  if (GetTempFileName(szFolder, "kwb", 0, szFile) == 0) return false;
  // Deletes the file on every way out, exceptions included. Both blocks below close their file
  // before this runs, and the first has to be closed before the second reads it.
  struct TempFile {
    const char* path;
    ~TempFile() { DeleteFile(path); }
  } tempFile{szFile};
  {
    CFile file(szFile, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store, 4096);
    Serialize(ar);
    ar.Close();
    file.Close();
  }
  {
    CFile file(szFile, CFile::modeRead);
    CArchive ar(&file, CArchive::load, 4096);
    copy.Serialize(ar);
    ar.Close();
    file.Close();
  }
  // The database object and the storage data source are not part of the record, so they are
  // carried over by hand. A new member that StoreBody leaves out needs the same treatment if
  // clones should have it.
  copy.m_pDatabase->CopyFrom(m_pDatabase);
  copy.SetStorageDataSource(m_strStorageDataSource);
  return true;
}

// ---- KcWorkbook --------------------------------------------------------------

using korvane::workbook::SerializingScope;

KcWorkbook::KcWorkbook() = default;

// Storing writes the version word ahead of the body. Loading reads that word and leaves the rest
// to ReadAfterVersion, which also serves a caller that has already read the version to tell the
// record kinds apart.
void KcWorkbook::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    SerializingScope<KcWorkbook> scope(this);
    ar << kRecordVersion;
    StoreBody(ar);
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  ReadAfterVersion(ar, wVersion);
}

void KcWorkbook::ReadAfterVersion(CArchive& ar, WORD wVersion) {
  // Opened before LoadBody, because the keys read there look up their tables through the static
  // pointer.
  SerializingScope<KcWorkbook> scope(this);
  if (wVersion != kRecordVersion) AfxThrowUserException();
  LoadBody(ar);
  SetupColumnDataTypes();
  ExpandColumns(&m_tables, &m_datatypes);
}

// The caller owns the result. Null means that no temporary file was available, and other failures
// are thrown on after the half-made copy is deleted.
KcWorkbookBase* KcWorkbook::Clone() {
  auto* pCopy = new KcWorkbook();
  try {
    if (!CloneInto(*pCopy)) {
      delete pCopy;
      return nullptr;
    }
  } catch (...) {
    delete pCopy;
    throw;
  }
  pCopy->m_pWorkbookImport = nullptr;
  return pCopy;
}

// Copies settings and names but no tables, types or functions, so the result is a cheap workbook
// with empty lists. The caller owns it.
KcWorkbook* KcWorkbook::ShallowClone() const {
  auto* pCopy = new KcWorkbook();
  pCopy->ShallowCopyFrom(const_cast<KcWorkbook*>(this));
  return pCopy;
}

// Takes over connection, description, preferences and import settings, and leaves the lists of
// this workbook alone. Both branches copy the same set, so a field added to one belongs in the
// other.
void KcWorkbook::ShallowCopyFrom(KcWorkbookBase* pSource) {
  if (pSource == nullptr || pSource == this) return;
  // Any type other than ODBC is taken to be a KcWorkbookJov, whose values are read through its
  // getters. A further workbook kind would need a branch of its own before this cast.
  if (pSource->GetType() != WORKBOOK_ODBC) {
    auto* pJov = static_cast<KcWorkbookJov*>(pSource);
    m_strDataSource = pJov->GetDataSource();
    m_strUser = pJov->GetUser();
    m_strPassword = pJov->GetPassword();
    m_strTimeCreated = pJov->GetTimeCreated();
    m_strDescription = pJov->GetDescription();
    m_dbmsType = pJov->GetDBMSType();
    m_strDefaultDB = pJov->GetDefaultDB();
    m_strDBMSName = pJov->GetDBMSName();
    m_prefs.CopyFrom(*pJov->GetWorkbookPrefs());
    m_importTypes.CopyFrom(*pJov->GetWorkbookImportTypes());
  } else {
    auto* pWorkbook = static_cast<KcWorkbook*>(pSource);
    m_strDataSource = pWorkbook->m_strDataSource;
    m_strUser = pWorkbook->m_strUser;
    m_strPassword = pWorkbook->m_strPassword;
    m_strTimeCreated = pWorkbook->m_strTimeCreated;
    m_strDescription = pWorkbook->m_strDescription;
    m_dbmsType = pWorkbook->m_dbmsType;
    m_strDefaultDB = pWorkbook->m_strDefaultDB;
    m_strDBMSName = pWorkbook->m_strDBMSName;
    m_prefs.CopyFrom(pWorkbook->m_prefs);
    m_importTypes.CopyFrom(pWorkbook->m_importTypes);
  }
  m_strFileName = pSource->GetFileName();
  m_strDisplayName = pSource->GetDisplayName();
  m_bSavedInDatabase = pSource->GetSavedInDatabase();
}

// This workbook takes on the incoming settings, file and display names included, and then the
// incoming items. The caller still owns pIncoming, now emptied of them. Null or the workbook
// itself is accepted and changes nothing.
bool KcWorkbook::Merge(KcWorkbook* pIncoming, KcStudioHelper* pStudio) {
  if (pIncoming == nullptr || pIncoming == this) return true;
  // Has to come first, since MergeCatalog reads the import settings that this call copies.
  ShallowCopyFrom(pIncoming);
  MergeCatalog(*pIncoming, pStudio);
  return true;
}
