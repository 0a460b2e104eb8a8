// The way of the importer that works with any ODBC driver: owners, tables,
// views, columns, primary and foreign keys and procedures through the ODBC
// catalogue functions; data types from the built-in tables; fixed lists of
// operators and aggregates.
//
// Catalogue values are read whole with SQLGetData, so no name is cut at a
// bind buffer's size whatever the driver's identifier limits. The four
// statements of the per-table phases (columns, primary keys, foreign keys,
// statistics) are made on first use and kept until the end of the run.
#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "odbcscan/odbc_catalog_calls.h"
#include "odbcscan/odbc_workbook_import.h"
#include "platform/odbc/odbc.h"
#include "platform/odbc/odbc_calls.h"

namespace {

namespace odbc = korvane::odbc;
namespace scan = korvane::odbcscan;

// These numbers are fixed by the ODBC API and go to the driver as they stand, so they must keep
// the standard's values. They are written out because this file does not include the driver
// manager's headers.
constexpr unsigned short kInfoOwnerUsage = 91;
constexpr uint32_t kOwnerUsageDml = 1;
constexpr unsigned short kApiPrimaryKeys = 65;
constexpr unsigned short kIndexUnique = 0;
constexpr unsigned short kEnsure = 1;
constexpr short kAllTypes = 0;
// Owner patterns are kept to this many characters.
constexpr int kMaxOwnerPatternChars = 127;

std::string Std(const CString& text) { return std::string(text.GetString(), text.GetLength()); }

// A statement of one catalogue call, freed when it goes out of scope; or a
// kept statement lent for one call, which is only closed.
class CatalogCursor {
 public:
  // The owning form. A failed allocation leaves the handle null, which makes Valid() false and the
  // destructor a no-op, so callers test Valid() before their first call on the handle.
  CatalogCursor(void* hDbc) {
    if (!odbc::Succeeded(odbc::AllocStatement(hDbc, &m_hStmt))) m_hStmt = nullptr;
  }
  // The unnamed bool serves to pick this overload. Without it a statement handle, being a void*
  // too, would go to the constructor above and be taken for a connection.
  explicit CatalogCursor(void* hKept, bool) : m_hStmt(hKept), m_bKept(true) {}
  // A copy would share the handle, and both destructors would then free it.
  CatalogCursor(const CatalogCursor&) = delete;
  CatalogCursor& operator=(const CatalogCursor&) = delete;
  ~CatalogCursor() {
    if (m_hStmt == nullptr) return;
    if (m_bKept) {
      // A loop may stop with rows still pending. ODBC refuses a new catalogue call on a statement
      // whose cursor is open, so the result is closed here while the statement itself stays
      // allocated for the next table.
      odbc::Cancel(m_hStmt);
      odbc::FreeStatement(m_hStmt, scan::kFreeClose);
    } else {
      odbc::FreeStatement(m_hStmt, scan::kFreeDrop);
    }
  }

  void* Handle() const { return m_hStmt; }
  bool Valid() const { return m_hStmt != nullptr; }
  // Whether the call that produced the result succeeded; the diagnostic
  // of a failure is read and discarded.
  bool Ran(short code) {
    if (odbc::Succeeded(code)) return true;
    odbc::Diagnostics(nullptr, m_hStmt);
    return false;
  }
  // One row: true for a row, false at the end or on an error (Failed()).
  bool Next() {
    // A false answer has two meanings, so the failure is remembered in m_bFailed. Loops run until
    // false and then return !Failed(), which keeps a broken fetch from passing for a short but
    // complete list.
    const short code = odbc::FetchNext(m_hStmt);
    if (odbc::Succeeded(code)) return true;
    if (code != odbc::kNoData) {
      m_bFailed = true;
      odbc::Diagnostics(nullptr, m_hStmt);
    }
    return false;
  }
  bool Failed() const { return m_bFailed; }
  // A NULL value and a failed read both give an empty string, and neither marks the cursor as
  // failed. Callers therefore treat an empty text as "no value", for instance by leaving the owner
  // unset.
  CString Text(unsigned short column) {
    std::string text;
    bool isNull = false;
    if (!odbc::Succeeded(scan::GetText(m_hStmt, column, text, isNull)) || isNull) return CString();
    return CString(text.c_str());
  }
  // A failed read gives 0 and does not set m_bFailed, so a caller cannot tell it from a real 0.
  long Number(unsigned short column) {
    int64_t value = 0;
    bool isNull = false;
    if (!odbc::Succeeded(scan::GetNumber(m_hStmt, column, value, isNull))) return 0;
    return static_cast<long>(value);
  }

 private:
  void* m_hStmt = nullptr;
  // Decides in the destructor between closing a lent statement and dropping an owned one.
  bool m_bKept = false;
  bool m_bFailed = false;
};

// Turns an optional filter into a call argument: empty text gives null, which means no
// restriction. Otherwise the result points into storage, so the caller's string has to outlive the
// catalogue call. A text of 130 characters is passed as its first 127.
const std::string* Pattern(const CString& text, std::string& storage) {
  if (text.IsEmpty()) return nullptr;
  storage = Std(text.GetLength() > kMaxOwnerPatternChars ? text.Left(kMaxOwnerPatternChars) : text);
  return &storage;
}

}  // namespace

korvane::odbc::TextForm KcODBCWorkbookImport::Form() const { return odbc::ConnectionTextForm(m_hDbc); }

// Allocates on first use and answers the same handle afterwards. After a failure the handle stays
// null, so the caller gets null and the next call tries again.
void* KcODBCWorkbookImport::KeptHandle(KeptStatement& statement) {
  if (statement.handle == nullptr && !odbc::Succeeded(odbc::AllocStatement(m_hDbc, &statement.handle)))
    statement.handle = nullptr;
  return statement.handle;
}

// Resets each handle to null after dropping it, so calling this twice does no harm and a later
// KeptHandle() allocates afresh. No CatalogCursor may still hold one of these handles, as its
// destructor would use a dropped statement.
void KcODBCWorkbookImport::FreeKeptStatements() {
  for (KeptStatement* pStatement :
       {&m_columnsStatement, &m_primaryKeysStatement, &m_foreignKeysStatement, &m_statisticsStatement}) {
    if (pStatement->handle == nullptr) continue;
    odbc::Cancel(pStatement->handle);
    odbc::FreeStatement(pStatement->handle, scan::kFreeClose);
    odbc::FreeStatement(pStatement->handle, scan::kFreeDrop);
    pStatement->handle = nullptr;
  }
}

// Takes the owner of the first system table the driver lists as the system owner, or an empty
// string when there is none. If the statement or the call fails, or the import is stopped, the
// earlier value stays.
void KcODBCWorkbookImport::GetSystemOwnerODBC() {
  CatalogCursor cursor(m_hDbc);
  if (!cursor.Valid()) return;
  const std::string owner = "%", types = "'SYSTEM TABLE'";
  if (!cursor.Ran(scan::Tables(cursor.Handle(), &owner, nullptr, &types, Form()))) return;
  if (WasImportStoppedOrCancelled()) return;
  m_strSystemOwner = cursor.Next() ? cursor.Text(2) : CString();
}

// Asks the driver once and keeps the answer, including the "no" that results from a failed call.
// The value is a bit mask: 7 & 1 is 1, so owners are supported, while 6 & 1 is 0, so they are not,
// even though other uses are allowed.
bool KcODBCWorkbookImport::OwnerSupported() {
  if (!m_bOwnerSupportKnown) {
    uint32_t usage = 0;
    m_bOwnerSupported =
        odbc::Succeeded(odbc::GetInfoNumber(m_hDbc, kInfoOwnerUsage, usage, 4)) && (usage & kOwnerUsageDml) != 0;
    m_bOwnerSupportKnown = true;
  }
  return m_bOwnerSupported;
}

bool KcODBCWorkbookImport::GetOwnerNamesODBC() {
  KcOwnerInfoList* pOwners = GetOwnerNamesList();
  CatalogCursor cursor(m_hDbc);
  if (pOwners == nullptr || !cursor.Valid()) return false;
  // "%" matches owners of any name. The result lists tables rather than owners, so an owner with
  // 50 tables arrives 50 times and FindOwner() keeps it to one entry. An owner without tables does
  // not show up.
  const std::string owner = "%";
  if (!cursor.Ran(scan::Tables(cursor.Handle(), &owner, nullptr, nullptr, Form()))) return false;
  while (!WasImportStoppedOrCancelled() && cursor.Next()) {
    const CString strOwner = cursor.Text(2);
    if (pOwners->FindOwner(strOwner) == nullptr) pOwners->AddTail(new KcOwnerInfo(strOwner));
  }
  return !cursor.Failed();
}

// Builds the quoted, comma-separated type list that SQLTables expects. Tables together with system
// objects give 'TABLE','SYSTEM TABLE'; views alone give 'VIEW'. System tables are added when
// tables are wanted, not for views alone.
CString KcODBCWorkbookImport::SetupTableTypesODBC() const {
  const long lItems = GetImportItems();
  const bool bTables = (lItems & (IMP_TABLE_NAMES | IMP_TABLES)) != 0;
  const bool bViews = (lItems & (IMP_VIEW_NAMES | IMP_VIEWS)) != 0;
  CString strTypes;
  auto add = [&strTypes](const char* pszType) {
    if (!strTypes.IsEmpty()) strTypes += ",";
    strTypes += pszType;
  };
  if (bTables) add("'TABLE'");
  if (bViews) add("'VIEW'");
  if (bTables && IncludeSystemObjects()) add("'SYSTEM TABLE'");
  return strTypes;
}

// Expects a statement on which Tables() has just succeeded. The cursor is a lent one, so it closes
// the result on return, and dropping the statement remains the caller's task. The flag selects the
// target list: light name entries or full tables that later receive columns and keys.
bool KcODBCWorkbookImport::ReadTablesODBC(void* hStmt, bool bNamesOnly) {
  CatalogCursor cursor(hStmt, true);
  while (!WasImportStoppedOrCancelled() && cursor.Next()) {
    const CString strOwner = cursor.Text(2);
    const CString strName = cursor.Text(3);
    // Anything but the exact text "VIEW" counts as a table, and that includes "SYSTEM TABLE".
    const enumTableType type = cursor.Text(4) == "VIEW" ? TT_VIEW : TT_TABLE;
    if (bNamesOnly) {
      if (GetTableNamesList() == nullptr) continue;
      auto* pInfo = new KcTableInfo();
      pInfo->SetName(strName);
      if (!strOwner.IsEmpty()) pInfo->SetOwner(strOwner);
      pInfo->SetType(type);
      GetTableNamesList()->AddTail(pInfo);
    } else if (GetTablesList() != nullptr) {
      auto* pTable = new KcWorkbookTable();
      pTable->SetName(strName);
      if (!strOwner.IsEmpty()) pTable->SetOwner(strOwner);
      pTable->SetType(type);
      pTable->SetWorkbook(m_pWorkbook);
      pTable->JustImported(true);
      GetTablesList()->AddTail(pTable);
    }
  }
  return !cursor.Failed();
}

// Answers true whatever the queries gave, so the import goes on with the rows that reached the
// list.
bool KcODBCWorkbookImport::GetTablesAndViewsODBC(bool bNamesOnly) {
  const std::string types = Std(SetupTableTypesODBC());
  std::string ownerStorage;
  const std::string* pOwner = Pattern(GetOwnerForImport(), ownerStorage);
  void* hStmt = nullptr;
  if (odbc::Succeeded(odbc::AllocStatement(m_hDbc, &hStmt))) {
    if (odbc::Succeeded(scan::Tables(hStmt, pOwner, nullptr, &types, Form()))) ReadTablesODBC(hStmt, bNamesOnly);
    odbc::FreeStatement(hStmt, scan::kFreeDrop);
  }
  // The first query was limited to one owner, so the system owner's tables need a second one. With
  // import owner APP and system owner SYS it runs. With import owner SYS it would list the same
  // tables twice, and without an import owner the first query was not limited at all.
  if (IncludeSystemObjects() && !m_strSystemOwner.IsEmpty() && !GetOwnerForImport().IsEmpty() &&
      m_strSystemOwner != GetOwnerForImport())
    GetSystemTablesODBC();
  return true;
}

bool KcODBCWorkbookImport::GetSystemTablesODBC() {
  void* hStmt = nullptr;
  if (!odbc::Succeeded(odbc::AllocStatement(m_hDbc, &hStmt))) return false;
  const std::string owner = Std(m_strSystemOwner), types = "'SYSTEM TABLE'";
  bool bRead = false;
  if (odbc::Succeeded(scan::Tables(hStmt, &owner, nullptr, &types, Form()))) bRead = ReadTablesODBC(hStmt, false);
  odbc::FreeStatement(hStmt, scan::kFreeDrop);
  return bRead;
}

bool KcODBCWorkbookImport::GetRequestedTablesAndViewsODBC(bool bNamesOnly) {
  const std::string types = Std(SetupTableTypesODBC());
  // Runs one query on a statement of its own and adds the rows to the list. A failure skips that
  // owner or table and the loops carry on with the next one.
  auto run = [&](const std::string* pOwner, const std::string* pTable, const std::string* pTypes) {
    void* hStmt = nullptr;
    if (!odbc::Succeeded(odbc::AllocStatement(m_hDbc, &hStmt))) return;
    if (odbc::Succeeded(scan::Tables(hStmt, pOwner, pTable, pTypes, Form()))) ReadTablesODBC(hStmt, bNamesOnly);
    odbc::FreeStatement(hStmt, scan::kFreeDrop);
  };
  for (POSITION position = GetOwnersToImport().GetHeadPosition(); position != nullptr;) {
    if (WasImportStoppedOrCancelled()) return true;
    const std::string owner = Std(GetOwnersToImport().GetNext(position)->GetName());
    // A requested owner is narrowed by the types the import asks for.
    run(&owner, nullptr, &types);
  }
  for (POSITION position = GetTablesToImport().GetHeadPosition(); position != nullptr;) {
    if (WasImportStoppedOrCancelled()) return true;
    const KcTableInfo* pInfo = GetTablesToImport().GetNext(position);
    const std::string owner = Std(pInfo->GetOwner()), name = Std(pInfo->GetName());
    // A table requested by name is looked up without a type filter, so it is found whether it is a
    // table or a view. An empty owner becomes null, which leaves the owner open instead of asking
    // for an empty one.
    run(owner.empty() ? nullptr : &owner, &name, nullptr);
  }
  return true;
}

// Reports success without adding anything, so asking for all synonyms does not make the import
// fail.
bool KcODBCWorkbookImport::GetSynonymsODBC(bool) { return true; }

// Answers false, since specific synonyms were asked for and none can be delivered. ImportODBCItems
// lets this decide the result when no tables or views were requested with them.
bool KcODBCWorkbookImport::GetRequestedSynonymsODBC(bool) { return false; }

bool KcODBCWorkbookImport::GetColumnNamesForTableODBC() {
  KcWBColumnInfoList* pNames = GetColumnNamesList();
  CatalogCursor cursor(m_hDbc);
  if (pNames == nullptr || !cursor.Valid()) return false;
  const std::string owner = Std(GetOwnerForTable()), table = Std(GetTableForColumn());
  if (!cursor.Ran(scan::Columns(cursor.Handle(), owner.empty() ? nullptr : &owner, &table, nullptr, Form()))) return false;
  while (!WasImportStoppedOrCancelled() && cursor.Next()) {
    auto* pInfo = new KcWBColumnInfo();
    pInfo->SetName(cursor.Text(4));
    pInfo->SetType(CreateDataType(static_cast<int>(cursor.Number(5)), true, 0));
    pNames->AddTail(pInfo);
  }
  return !cursor.Failed();
}

// Gives the column its data type from the built-in list and marks columns whose values the
// database generates. If the list has no entry for the physical code, the column is left without a
// type, so callers must test GetDataType() for null.
void KcODBCWorkbookImport::MapDataTypes(KcWorkbookColumn* pColumn, KcWorkbookTable*, short nSqlType,
                                        const CString& strTypeName) {
  const int nPhysical = MapDataType(nSqlType);
  // 4 is SQL_INTEGER. The type name has to match too, as an ordinary integer column carries the
  // same code.
  if (nSqlType == 4 && strTypeName.CompareNoCase("Counter") == 0) {
    pColumn->SetReadOnly(true);
    pColumn->SetGeneratedKey(true);
  }
  if (m_eDBMSTypeInUse == MS_SQL) {
    CString strLower = strTypeName;
    strLower.MakeLower();
    // The server adds the property to the type name, as in "int identity". The leading blank makes
    // this match a suffix word and not a type whose name merely begins with it.
    if (strLower.Find(" identity") >= 0) {
      pColumn->SetReadOnly(true);
      pColumn->SetGeneratedKey(true);
    }
  }
  if (const KcWorkbookDatatype* pType = m_pFallbackTypes->GetDataTypeByPhysicalCode(nPhysical, nullptr))
    pColumn->SetDataType(pType->Copy(), true, true);
}

// Reads the columns of one table over the kept statement. A false answer ends the column phase for
// the remaining tables as well, see ImportODBCItems. The keys of a table are matched with
// FindColumn(), so this has to run before them.
bool KcODBCWorkbookImport::GetTableColumnsODBC(KcWorkbookTable* pTable) {
  void* hStmt = KeptHandle(m_columnsStatement);
  if (hStmt == nullptr) return false;
  CatalogCursor cursor(hStmt, true);
  const std::string owner = Std(pTable->GetOwnerDirect()), name = Std(pTable->GetName());
  if (!cursor.Ran(scan::Columns(hStmt, owner.empty() ? nullptr : &owner, &name, nullptr, Form()))) return false;
  while (cursor.Next()) {
    const CString strColumn = cursor.Text(4);
    if (strColumn.IsEmpty()) continue;
    const short nSqlType = static_cast<short>(cursor.Number(5));
    const CString strTypeName = cursor.Text(6);
    const long lPrecision = cursor.Number(7);
    const long lLength = cursor.Number(8);
    const long lScale = cursor.Number(9);
    const long lNullable = cursor.Number(11);
    StatusDialog(IMPNOTIFY_ITEM, IMPITEM_TABLES_AND_COLUMNS, 0, &pTable->GetOwnerDirect(), &pTable->GetName(),
                 &strColumn, false);
    auto* pColumn = new KcWorkbookColumn();
    pColumn->SetParentTable(pTable);
    pColumn->SetName(strColumn);
    // 2, 3 and 6 are SQL_NUMERIC, SQL_DECIMAL and SQL_FLOAT. Result column 7 is the size in digits
    // and column 8 the transfer length in bytes. For a DECIMAL(10,2) reported with size 10 and
    // length 12, the precision becomes 10 when m_bCUS is set and 12 otherwise.
    const bool bPrecisionFromSize = m_bCUS && (nSqlType == 2 || nSqlType == 3 || nSqlType == 6);
    pColumn->SetPrecision(static_cast<unsigned long>(bPrecisionFromSize ? lPrecision : lLength));
    // For CALVERA the special mapping goes first. The general one runs when the special one did
    // not settle the type, or for any other database.
    const bool bSettled = m_eDBMSTypeInUse == CALVERA && AccountForCUSVariations(pColumn, strTypeName, m_pFallbackTypes.get(), GetDataTypesList());
    if (!bSettled) MapDataTypes(pColumn, pTable, nSqlType, strTypeName);
    // Has to follow the type mapping, because the type group decides whether a scale applies. The
    // type may still be null here.
    if (pColumn->GetDataType() != nullptr && pColumn->GetDataType()->GetTypeGroup() == DTG_NUMERIC)
      pColumn->SetScale(static_cast<WORD>(lScale));
    // ODBC reports 0 for "no nulls", 1 for nullable and 2 for unknown, so an unknown column counts
    // as optional.
    pColumn->SetRequired(lNullable == 0);
    pTable->AddColumn(pColumn);
  }
  return !cursor.Failed();
}

// Needs the table's columns in place, since a key row carries just a column name. Rows naming a
// column the table does not have are passed over.
bool KcODBCWorkbookImport::GetTablePrimaryKeysODBC(KcWorkbookTable* pTable) {
  void* hStmt = KeptHandle(m_primaryKeysStatement);
  if (hStmt == nullptr) return false;
  CatalogCursor cursor(hStmt, true);
  const std::string owner = Std(pTable->GetOwnerDirect()), name = Std(pTable->GetName());
  if (!cursor.Ran(scan::PrimaryKeys(hStmt, &owner, &name, Form()))) return false;
  while (cursor.Next()) {
    KcWorkbookColumn* pColumn = pTable->FindColumn(cursor.Text(4));
    const long lSequence = cursor.Number(5);
    if (pColumn == nullptr) continue;
    pColumn->SetPrimaryKey(true);
    // KEY_SEQ counts from 1 and the key list from 0, so sequence 2 goes to position 1. A driver
    // that reports 0 would give -1, which is raised to 0.
    pTable->GetPrimaryKeyList()->InsertKeyColumn(pColumn, static_cast<int>(std::max(0L, lSequence - 1)));
  }
  return !cursor.Failed();
}

// Stands in for GetTablePrimaryKeysODBC when the driver has no SQLPrimaryKeys: the columns of
// unique indexes are taken as the table's key.
bool KcODBCWorkbookImport::GetIndexesODBC(KcWorkbookTable* pTable) {
  void* hStmt = KeptHandle(m_statisticsStatement);
  if (hStmt == nullptr) return false;
  CatalogCursor cursor(hStmt, true);
  const std::string name = Std(pTable->GetName());
  if (!cursor.Ran(scan::Statistics(hStmt, nullptr, &name, kIndexUnique, kEnsure, Form()))) return false;
  while (cursor.Next()) {
    const CString strColumn = cursor.Text(9);
    // SQLStatistics may also return a row about the table as a whole, which has no column name.
    if (strColumn.IsEmpty()) continue;
    KcWorkbookColumn* pColumn = pTable->FindColumn(strColumn);
    if (pColumn == nullptr) continue;
    // The flag is tested before it is set below. A column that occurs in two unique indexes is
    // thus added to the key list once.
    if (!pColumn->IsPrimaryKey()) pTable->GetPrimaryKeyList()->AddKeyColumn(pColumn);
    pColumn->SetPrimaryKey(true);
  }
  return !cursor.Failed();
}

// Rebuilds the relations of one referencing table in two steps: the rows are first gathered into
// keys, then each key is linked to its columns on both sides. All tables must have their columns
// by then. The answer tells whether there was any row, not whether a relation was added.
bool KcODBCWorkbookImport::GetTableForeignKeysODBC(KcWorkbookTable* pTable, const KcWorkbookTableIndex& tables) {
  void* hStmt = KeptHandle(m_foreignKeysStatement);
  if (hStmt == nullptr) return false;
  CatalogCursor cursor(hStmt, true);
  // The keys are asked for by their referencing table: each relation is
  // still read once, and a driver that finds a table's own keys directly
  // (SQLite reads them from the table) is not made to search every table
  // for references to it, which grew with the square of the tables.
  const std::string owner = Std(pTable->GetOwnerDirect()), name = Std(pTable->GetName());
  if (!cursor.Ran(scan::ForeignKeys(hStmt, nullptr, nullptr, &owner, &name, Form()))) return false;

  // The rows of one key: a composite key arrives as several rows of one
  // key name (or, without a name, a run that starts again at KEY_SEQ 1).
  struct Pair {
    long sequence;
    CString primary;
    CString foreign;
  };
  struct Relation {
    CString owner;
    CString table;
    CString keyName;
    std::vector<Pair> pairs;
  };
  std::vector<Relation> relations;
  bool bAnyRow = false;
  while (!WasImportStoppedOrCancelled() && cursor.Next()) {
    bAnyRow = true;
    Relation row{cursor.Text(2), cursor.Text(3), cursor.Text(12), {}};
    const CString strPrimary = cursor.Text(4);
    const CString strForeign = cursor.Text(8);
    const long lSequence = cursor.Number(9);
    // A row is compared with the last relation alone, so the rows of one key must be adjacent.
    // Without key names, rows to ORDERS with sequences 1, 2, 1 give two relations: the second row
    // joins the first, and the third starts a new one because 1 is not above 1.
    const bool bSameKey = !relations.empty() && relations.back().owner == row.owner &&
                          relations.back().table == row.table &&
                          (!row.keyName.IsEmpty() ? relations.back().keyName == row.keyName : lSequence > 1);
    if (!bSameKey) relations.push_back(row);
    relations.back().pairs.push_back({lSequence, strPrimary, strForeign});
  }
  for (Relation& relation : relations) {
    // Puts the column pairs in key order whatever order the driver sent. The sort is stable, so
    // pairs with equal numbers keep their order of arrival.
    std::stable_sort(relation.pairs.begin(), relation.pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.sequence < b.sequence; });
    // The referenced table by its own owner and name.
    KcWorkbookTable* pPrimaryTable = tables.FindTable(relation.owner, relation.table);
    // The referenced table is not part of this import, so there is nothing to link to.
    if (pPrimaryTable == nullptr) continue;
    std::vector<std::pair<KcWorkbookColumn*, KcWorkbookColumn*>> columns;
    for (const Pair& pair : relation.pairs) {
      KcWorkbookColumn* pPrimary = pPrimaryTable->FindColumn(pair.primary);
      KcWorkbookColumn* pForeign = pTable->FindColumn(pair.foreign);
      if (pPrimary == nullptr || pForeign == nullptr) break;
      columns.emplace_back(pPrimary, pForeign);
    }
    // An unknown column ended the loop above early. With three pairs and the second one missing,
    // columns holds 1 entry against 3, and the whole relation is dropped, as half a composite key
    // would describe a wrong join.
    if (columns.size() != relation.pairs.size() || columns.empty()) continue;
    // One relation is stored as two mirrored objects, so it can be followed from either table. In
    // each of them the key is the column of the table that holds the object and the foreign key is
    // the column on the other side.
    auto* pReferenced = new KcWorkbookForeignKey();
    auto* pReferencing = new KcWorkbookForeignKey();
    for (const auto& [pPrimary, pForeign] : columns) {
      pReferenced->SetKey(pPrimary);
      pReferenced->SetForeignKey(pForeign);
      pReferencing->SetKey(pForeign);
      pReferencing->SetForeignKey(pPrimary);
    }
    SetKeyType(pReferenced);
    SetKeyType(pReferencing);
    // If SetKeyType() marked neither side as one-to-one, the referencing side is marked, so at
    // least one of the two carries the flag.
    if (!pReferenced->IsOneToOne() && !pReferencing->IsOneToOne()) pReferencing->SetOneToOne(true);
    pPrimaryTable->AddForeignKey(pReferenced);
    pTable->AddForeignKey(pReferencing);
    // Counts both objects of the pair. The cast keeps the counter in 16 bits, so 65534 + 2 wraps
    // to 0.
    m_nKeyCounter = static_cast<unsigned short>(m_nKeyCounter + 2);
  }
  return bAnyRow;
}

// Finds the owners that hold nothing but system tables, by taking the owners of ordinary tables
// and views away from the owners of system tables. With SYS and APP in the first set and APP in
// the second, SYS remains. GetProceduresODBC uses it to leave out system procedures.
std::vector<CString> KcODBCWorkbookImport::SystemOnlyOwnersODBC() {
  auto owners = [this](const std::string& types) {
    std::vector<CString> found;
    CatalogCursor cursor(m_hDbc);
    const std::string owner = "%";
    if (!cursor.Valid() || !cursor.Ran(scan::Tables(cursor.Handle(), &owner, nullptr, &types, Form()))) return found;
    while (!WasImportStoppedOrCancelled() && cursor.Next()) {
      const CString strOwner = cursor.Text(2);
      if (std::find(found.begin(), found.end(), strOwner) == found.end()) found.push_back(strOwner);
    }
    return found;
  };
  std::vector<CString> systemOwners = owners("'SYSTEM TABLE'");
  // With nothing to take away from, the second and usually much longer listing is saved.
  if (systemOwners.empty()) return systemOwners;
  // An owner that also holds tables or views of its own is a user's.
  for (const CString& strOwner : owners("'TABLE','VIEW'"))
    systemOwners.erase(std::remove(systemOwners.begin(), systemOwners.end(), strOwner), systemOwners.end());
  return systemOwners;
}

bool KcODBCWorkbookImport::GetProceduresODBC() {
  KcWorkbookProcedureList* pProcedures = GetProceduresList();
  if (pProcedures == nullptr) return false;
  CatalogCursor cursor(m_hDbc);
  if (!cursor.Valid()) return false;
  std::string ownerStorage;
  // The owner chosen for a table goes before the owner of the whole import; if both are empty, the
  // pattern is null and the search is not limited.
  const std::string* pOwner =
      Pattern(!GetOwnerForTable().IsEmpty() ? GetOwnerForTable() : GetOwnerForImport(), ownerStorage);
  const std::vector<CString> systemOwners = IncludeSystemObjects() ? std::vector<CString>() : SystemOnlyOwnersODBC();
  // A driver that cannot list procedures does not make the import fail; the list just stays as it
  // was.
  if (!cursor.Ran(scan::Procedures(cursor.Handle(), pOwner, nullptr, Form()))) return true;
  CString strPrevious;
  bool bFirst = true;
  while (!WasImportCancelled() && cursor.Next()) {
    const CString strQualifier = cursor.Text(1);
    const CString strOwner = cursor.Text(2);
    const CString strName = cursor.Text(3);
    if (std::find(systemOwners.begin(), systemOwners.end(), strOwner) != systemOwners.end()) continue;
    // Adjacent rows of one name are taken once. bFirst is needed because strPrevious starts out
    // empty, and a first row with an empty name would otherwise look like a repeat.
    if (!bFirst && strName == strPrevious) continue;
    bFirst = false;
    strPrevious = strName;
    auto* pProcedure = new KcWorkbookProcedure(strOwner, strName);
    pProcedure->SetServer(strName);
    pProcedure->SetQualifier(strQualifier);
    pProcedure->JustImported(true);
    pProcedures->AddTail(pProcedure);
  }
  return true;
}

bool KcODBCWorkbookImport::GetOperatorsODBC() {
  if (GetOperatorsList() == nullptr) return false;
  for (const char* pszOperator : {"=", "<", "<=", ">", ">=", "<>", "like", "is"})
    GetOperatorsList()->AddTail(new KcWorkbookOperator(pszOperator, pszOperator));
  return true;
}

bool KcODBCWorkbookImport::GetBooleanFunctionsODBC() { return false; }

bool KcODBCWorkbookImport::GetGeneralFunctionsODBC() {
  // Only Access has a function list on this way: its fixed table.
  return m_eDBMSTypeInUse == MS_ACCESS && GetSystemFunctionsAccess();
}

// The fixed list depends on the database: Access gets its own eleven names in its own spelling,
// any other database the five common SQL aggregates.
bool KcODBCWorkbookImport::GetAggregatesODBC() {
  KcWorkbookAggregateList* pAggregates = GetAggregatesList();
  if (pAggregates == nullptr) return false;
  static const char* const kAccess[] = {"Avg", "Count", "First", "Last", "Min", "Max",
                                        "StDev", "StDevP", "Sum", "Var", "VarP"};
  static const char* const kOthers[] = {"AVG", "COUNT", "MAX", "MIN", "SUM"};
  if (m_eDBMSTypeInUse == MS_ACCESS) {
    for (const char* pszName : kAccess) pAggregates->AddTail(new KcWorkbookAggregate(pszName, pszName));
  } else {
    for (const char* pszName : kOthers) pAggregates->AddTail(new KcWorkbookAggregate(pszName, pszName));
  }
  return true;
}

// Reads the types the driver itself reports, unlike the built-in list that ImportODBCItems uses
// for the data type item.
bool KcODBCWorkbookImport::GetDataTypesODBC(KcWorkbookDatatypeList* pList) {
  if (pList == nullptr) return false;
  CatalogCursor cursor(m_hDbc);
  if (!cursor.Valid() || !cursor.Ran(scan::GetTypeInfo(cursor.Handle(), kAllTypes, Form()))) return false;
  while (cursor.Next()) {
    auto* pType = new KcWorkbookDatatype();
    pType->SetTypeName(cursor.Text(1));
    pType->SetPhysicalCode(scan::MapTypeInfoDataType(static_cast<short>(cursor.Number(2))));
    const long lPrecision = cursor.Number(3);
    // Length and precision both keep the low 16 bits. A driver reporting 2147483647 for a long
    // text type gives 65535.
    pType->SetLength(static_cast<unsigned long>(lPrecision & 0xFFFF));
    pType->SetPrecision(static_cast<WORD>(lPrecision));
    pType->SetScale(static_cast<WORD>(cursor.Number(15)));
    pList->AddDataType(pType);
  }
  // Works on the complete list, so it comes after the last type has been added.
  scan::SetupGenericDataTypeCodes(pList);
  return !cursor.Failed();
}

// Runs the requested items in a fixed order, with a stop test between most of them. Lists of names
// and functions come first, then full tables: the tables themselves, their columns and primary
// keys, and finally the foreign keys.
bool KcODBCWorkbookImport::ImportODBCItems(unsigned short& result) {
  unCancelImport();
  StatusDialog(IMPNOTIFY_START, IMPITEM_TABLES_AND_COLUMNS, 0);
  // Each step that runs overwrites this, so the answer is that of the last such step and not a
  // summary of all of them.
  bool bResult = false;
  const long lItems = GetImportItems();
  auto stopped = [this] { return WasImportStoppedOrCancelled(); };
  // Every return goes through here, so the kept statements are freed and the result code is
  // written on each way out. A new early return has to use it too.
  auto finish = [&](bool bAnswer) {
    FreeKeptStatements();
    WriteResultCode(result);
    return bAnswer;
  };
  auto phase = [this](enumImpItemType type) { StatusDialog(IMPNOTIFY_PHASE_START, type, 0); };
  auto queried = [this](enumImpItemType type) { StatusDialog(IMPNOTIFY_PHASE_QUERIED, type, 0); };

  // Comes before the table steps, because GetTablesAndViewsODBC compares the system owner with the
  // import owner.
  if (IncludeSystemObjects()) GetSystemOwnerODBC();
  if (stopped()) return finish(bResult);

  if ((lItems & IMP_OWNER_NAMES) != 0) {
    phase(IMPITEM_OWNERS);
    // A driver that cannot name owners in statements cannot list them.
    if (!OwnerSupported()) return finish(false);
    bResult = GetOwnerNamesODBC();
    queried(IMPITEM_OWNERS);
    if (stopped()) return finish(bResult);
  }
  if ((lItems & IMP_DATATYPES) != 0) {
    phase(IMPITEM_DATATYPES);
    if (GetDataTypesList() != nullptr) {
      KcODBCDatatypeList types(m_eDBMSTypeInUse, m_nDBMSVersion);
      types.EmptyList();
      types.GetHardcodedDataTypes(GetDataTypesList());
      bResult = true;
    }
    queried(IMPITEM_DATATYPES);
    if (stopped()) return finish(bResult);
  }
  if ((lItems & (IMP_TABLE_NAMES | IMP_VIEW_NAMES)) != 0) {
    phase(IMPITEM_TABLE_NAMES);
    bResult = GetTablesAndViewsODBC(true);
    queried(IMPITEM_TABLE_NAMES);
    if (stopped()) return finish(bResult);
  }
  if ((lItems & IMP_SYNONYM_NAMES) != 0) {
    phase(IMPITEM_SYNONYM_NAMES);
    bResult = GetSynonymsODBC(true);
    queried(IMPITEM_SYNONYM_NAMES);
    if (stopped()) return finish(bResult);
  }
  if ((lItems & IMP_COLUMN_NAMES) != 0) {
    phase(IMPITEM_COLUMN_NAMES);
    bResult = GetColumnNamesForTableODBC();
    queried(IMPITEM_COLUMN_NAMES);
    if (stopped()) return finish(bResult);
  }
  if ((lItems & IMP_OPERATORS) != 0) {
    phase(IMPITEM_OPERATORS);
    bResult = GetOperatorsODBC();
    queried(IMPITEM_OPERATORS);
    if (stopped()) return finish(bResult);
  }
  if ((lItems & IMP_BOOLEAN_FUNCTIONS) != 0) bResult = GetBooleanFunctionsODBC();
  if ((lItems & IMP_GENERAL_FUNCTIONS) != 0) bResult = GetGeneralFunctionsODBC();
  if ((lItems & IMP_PROCEDURES) != 0) bResult = GetProceduresODBC();
  if ((lItems & IMP_AGGREGATES) != 0) bResult = GetAggregatesODBC();
  if (stopped()) return finish(bResult);

  // An import of names, types or functions alone ends here; the rest works on full tables.
  if ((lItems & (IMP_TABLES | IMP_VIEWS | IMP_SYNONYMS)) == 0) return finish(bResult);
  KcWorkbookTableList* pTables = GetTablesList();
  phase(IMPITEM_TABLES_AND_COLUMNS);
  // Starts as false and the call's own code is not looked at. If the call fails without setting
  // the flag, the keys are read from the unique indexes.
  bool bPrimaryKeysSupported = false;
  scan::GetFunction(m_hDbc, kApiPrimaryKeys, bPrimaryKeysSupported);
  const bool bTablesAsked = (lItems & (IMP_TABLES | IMP_VIEWS)) != 0;
  if (bTablesAsked)
    bResult = AnySpecificTablesOrViews() ? GetRequestedTablesAndViewsODBC(false) : GetTablesAndViewsODBC(false);
  if ((lItems & IMP_SYNONYMS) != 0 && !stopped()) {
    // Synonyms are not read this way. When tables were asked for too, the
    // tables keep their columns and keys whatever the synonym step says.
    const bool bSynonyms = AnySpecificSynonyms() ? GetRequestedSynonymsODBC(false) : GetSynonymsODBC(false);
    if (!bTablesAsked) bResult = bSynonyms;
  }
  queried(IMPITEM_TABLES_AND_COLUMNS);
  if (!bResult || pTables == nullptr) return finish(bResult);
  // No table has columns at this point, so a stopped import empties the list instead of leaving
  // bare tables in it.
  if (stopped()) {
    while (!pTables->IsEmpty()) delete pTables->RemoveHead();
    return finish(bResult);
  }

  // Columns and primary keys, table by table.
  StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_TABLES_AND_COLUMNS, static_cast<unsigned long>(pTables->GetCount()));
  bool bColumnsComplete = true;
  for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = pTables->GetNext(position);
    // One failed column query ends the phase. The list is handed to RemoveNoColTables and the loop
    // is left at once, since position may not be valid after the list has changed.
    if (!GetTableColumnsODBC(pTable)) {
      RemoveNoColTables(pTables);
      bColumnsComplete = false;
      break;
    }
    if (IncludePrimaryKeys()) {
      if (bPrimaryKeysSupported)
        GetTablePrimaryKeysODBC(pTable);
      else
        GetIndexesODBC(pTable);
    }
    if (stopped()) {
      RemoveNoColTables(pTables);
      bColumnsComplete = false;
      break;
    }
    StatusDialog(IMPNOTIFY_STEP, IMPITEM_TABLES_AND_COLUMNS, 0);
  }
  // Foreign keys are skipped after an incomplete column phase, as they need the columns of both
  // tables.
  if (!bColumnsComplete) return finish(bResult);
  StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_TABLES_AND_COLUMNS, 0);
  if (stopped()) return finish(bResult);

  // A second pass over the list, because a table may refer to one that comes later in it, whose
  // columns the first pass had not read yet.
  if (IncludeForeignKeys()) {
    StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_FOREIGN_KEYS, static_cast<unsigned long>(pTables->GetCount()));
    // Built once, after the column phase has left the list complete, and used to find the
    // referenced table of every relation.
    const KcWorkbookTableIndex index(*pTables);
    for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
      KcWorkbookTable* pTable = pTables->GetNext(position);
      StatusDialog(IMPNOTIFY_ITEM, IMPITEM_FOREIGN_KEYS, 0, &pTable->GetOwnerDirect(), &pTable->GetName(), nullptr,
                   true);
      GetTableForeignKeysODBC(pTable, index);
      // A stop here keeps the tables, their columns and the relations read so far.
      if (stopped()) return finish(bResult);
    }
    StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_FOREIGN_KEYS, 0);
  }
  return finish(bResult);
}
