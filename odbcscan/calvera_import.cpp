// The way of the importer for Calvera: the server's own catalogue, read
// with the texts of catalog_queries.cpp and the Calvera-only texts below.
// The universal server (IsCUS) adds named and complex types (extended-type
// and attribute catalogues), extended ids of columns and index keys as one
// text; the dynamic server reads sixteen key-part columns. Keys come from
// the constraints and their indexes; synonyms may name tables of other
// databases and servers, each probed for its edition once.
#include <cstdlib>
#include <vector>

#include "odbcscan/calvera_codes.h"
#include "odbcscan/catalog_text.h"
#include "odbcscan/odbc_workbook_import.h"

namespace {

using korvane::odbcscan::Cell;
using korvane::odbcscan::HasNul;
using korvane::odbcscan::Lit;
using korvane::odbcscan::Number;
namespace calvera = korvane::odbcscan::calvera;

// Complex types nest; a catalogue whose types name themselves (directly or
// round about) would otherwise be followed for ever.
constexpr int kMaxTypeNesting = 32;

// The sixteen key-part columns of the dynamic server start here (1-based).
constexpr int kKeyParts = 16;

// These are physical codes, as PhysicalOf returns them, not the catalogue's own numbers, where a
// list is 21. The row codes 45 and 48 are left out, because ReadComplexType reads a row's parts as
// fields and not as one element type.
bool IsCollectionCode(int nPhysical) {
  const int nLow = nPhysical & 0xFF;
  return nLow == 42 || nLow == 43 || nLow == 44 || nLow == 46;
}

bool IsComplexCode(int nPhysical) {
  const int nLow = nPhysical & 0xFF;
  return (nLow >= 42 && nLow <= 46) || nLow == 48;
}

// Takes the catalogue's type code as text. Its result and the raw code must be kept apart: the two
// code tests above expect the physical number, the calvera functions the raw one. Whether the type
// was known is not passed on.
int PhysicalOf(const CString& strTypeCode) {
  bool bKnown = false;
  return korvane::odbcscan::ConvertDatabaseTypeToODBC(strTypeCode, CALVERA, bKnown);
}

CString TypeNameOf(int nCode) {
  CString strName;
  calvera::ConvertCUSTypeCodeToTypeName(nCode, strName);
  return strName;
}

// A name between double quotes, its double quotes doubled.
CString DoubleQuoted(const CString& strName) {
  CString strText = strName;
  strText.Replace("\"", "\"\"");
  return "\"" + strText + "\"";
}

// The 1-based column numbers of key-part columns nFirst.. of a row, up to
// the first empty or 0 value.
std::vector<short> KeyParts(const KcODBCRecordList& rows, int nRow, int nFirst) {
  std::vector<short> numbers;
  // The order of the numbers is the order of the key and must be kept, since foreign keys are
  // paired with primary keys by position. Part columns 2, 1, 0 give {2, 1}.
  for (int nColumn = nFirst; nColumn < nFirst + kKeyParts; ++nColumn) {
    const int nNumber = Number(rows, nRow, nColumn);
    if (nNumber == 0) break;
    numbers.push_back(static_cast<short>(nNumber));
  }
  return numbers;
}

}  // namespace

// Compares both names without regard to case and returns the list's own entry, not a copy. Null
// tells the caller to probe the database and add it.
KcRemoteDatabaseInfo* FindRemoteDatabaseInfo(const KcRemoteDatabaseInfoList& list, const CString& strServer,
                                             const CString& strDatabase) {
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    KcRemoteDatabaseInfo* pInfo = list.GetNext(position);
    if (pInfo->m_strServerName.CompareNoCase(strServer) == 0 && pInfo->m_strDatabaseName.CompareNoCase(strDatabase) == 0)
      return pInfo;
  }
  return nullptr;
}

// Named types.

bool KcODBCWorkbookImport::BuildSQLGetNamedDataTypes(const KcOwnerInfoList* pOwners, CString& sql) {
  // GetDataTypes reads these columns by position: 1 to 8 describe the type, 9 to 12 its source
  // type, so a change to this list must be made there too. The outer join keeps types without a
  // source, whose columns 9 to 12 come back empty. Types without a name are left out.
  sql = "select t1.extended_id, t1.mode, t1.owner, t1.name, t1.type, t1.source, t1.maxlen, t1.length, t2.mode, "
        "t2.owner, t2.name, t2.type from CALVERA.SYSXTDTYPES t1, OUTER CALVERA.SYSXTDTYPES t2 where "
        "(t1.source=t2.extended_id) and (t1.name!=\"\")";
  if (pOwners == nullptr || pOwners->IsEmpty()) return true;
  // The owner restricted is the named type's own (t1), not its source's.
  sql += " AND (";
  bool bFirst = true;
  for (POSITION position = pOwners->GetHeadPosition(); position != nullptr;) {
    const CString& strOwner = pOwners->GetNext(position)->GetName();
    if (HasNul(strOwner)) return false;
    if (!bFirst) sql += " OR ";
    bFirst = false;
    sql += " t1.owner='" + Lit(strOwner) + "'";
  }
  sql += ")";
  return true;
}

bool KcODBCWorkbookImport::GetDataTypes(const CString& sql, KcWorkbookDatatypeList* pTypes) {
  if (pTypes == nullptr) return false;
  KcODBCRecordList rows;
  RunNative(sql, rows);
  for (int nRow = 1; nRow <= rows.GetRowCount() && !WasImportStoppedOrCancelled(); ++nRow) {
    const int nType = Number(rows, nRow, 5);
    const int nPhysical = PhysicalOf(Cell(rows, nRow, 5));
    auto* pType = new KcWorkbookDatatype();
    pType->SetPhysicalCode(nPhysical);
    pType->SetTypeName(TypeNameOf(nType));
    const CString strName = Cell(rows, nRow, 4);
    if (!strName.IsEmpty()) pType->AddExtendedTypeName(strName);
    pType->SetExtendedId(Number(rows, nRow, 1));
    pType->SetOwner(Cell(rows, nRow, 3));
    pType->SetGenericCode(calvera::ConvertCUSPhyCodeToGenericCode(nType, strName));
    pType->SetTypeGroup(calvera::ConvertCUSPhyCodeToTypeGroup(nType, strName));
    pType->SetLong(pType->GetTypeGroup() == DTG_LONG);
    if (Cell(rows, nRow, 2).Left(1) == "D") {
      // A source id other than 0 means that the base is itself in the extended catalogue and was
      // joined in as columns 10 to 12. With 0 the base is the plain type given by the row's own
      // code.
      if (Number(rows, nRow, 6) != 0) {
        const int nBase = Number(rows, nRow, 12);
        const CString strBaseName = Cell(rows, nRow, 11);
        pType->SetBaseCode(nBase & 0xFF);
        pType->SetBaseOwner(Cell(rows, nRow, 10));
        if (!strBaseName.IsEmpty()) pType->SetBaseExtendedTypeName(strBaseName);
        pType->SetGenericBaseCode(calvera::ConvertCUSPhyCodeToGenericCode(nBase, strBaseName));
        pType->SetBaseTypeGroup(calvera::ConvertCUSPhyCodeToTypeGroup(nBase, strBaseName));
      } else {
        pType->SetBaseCode(nPhysical & 0xFF);
        // The name is left out because it is the distinct type's own and not the base's; without
        // it the BLOB and CLOB test is skipped.
        pType->SetGenericBaseCode(calvera::ConvertCUSPhyCodeToGenericCode(nType, nullptr));
        pType->SetBaseTypeGroup(calvera::ConvertCUSPhyCodeToTypeGroup(nType, nullptr));
      }
      pType->SetDistinct(true);
    }
    // The length in column 8 wins, and maxlen in column 7 serves when that is 0. When both are 0
    // the type keeps the length, precision and scale it was constructed with. A decimal with
    // length 2562 gets precision 10 and scale 2.
    for (const int nColumn : {8, 7}) {
      const long lLength = Number(rows, nRow, nColumn);
      if (lLength == 0) continue;
      pType->SetLength(static_cast<unsigned long>(lLength));
      pType->SetPrecision(static_cast<WORD>(calvera::ComputeCalveraPrecision(nType, lLength)));
      pType->SetScale(calvera::ComputeCalveraScale(nType, lLength));
      break;
    }
    pType->SetSizeModifiable(false);
    // The type joins the list only when its row has been read in full, and a cancel takes effect
    // between two rows. Nothing in this method deletes the object afterwards.
    pTypes->AddDataType(pType);
  }
  return true;
}

bool KcODBCWorkbookImport::GetNamedDataTypes(const KcOwnerInfoList* pOwners, KcWorkbookDatatypeList* pTypes) {
  CString sql;
  // The order matters: GetComplexDataTypes walks the list that GetDataTypes filled and adds
  // elements and fields to the complex types in it.
  if (!BuildSQLGetNamedDataTypes(pOwners, sql) || !GetDataTypes(sql, pTypes)) return false;
  return GetComplexDataTypes(pTypes);
}

bool KcODBCWorkbookImport::GetComplexDataTypes(KcWorkbookDatatypeList* pTypes) {
  if (pTypes == nullptr) return true;
  for (POSITION position = pTypes->GetHeadPosition(); position != nullptr && !WasImportStoppedOrCancelled();) {
    KcWorkbookDatatype* pType = pTypes->GetNext(position);
    // Distinct types are passed over, as GetDataTypes already gave them a base. The answer of
    // GetComplexType is not used, so a type that cannot be read in full does not end the pass over
    // the others.
    if (pType->GetExtendedId() > 0 && IsComplexCode(pType->GetPhysicalCode()) && !pType->IsDistinct())
      GetComplexType(pType->GetExtendedId(), pType);
  }
  return true;
}

// Complex types.

void KcODBCWorkbookImport::BuildSQLGetComplexType(int nExtendedId, CString& sql) {
  // ReadComplexType reads these by position: 1 the parent number, 2 to 5 the attribute with its
  // length and type id, 7 and 8 the owner and name of that type. The outer join keeps an attribute
  // without a row in the extended catalogue, with empty owner and name.
  sql.Format("select t1.parent_no, t1.fieldname, t1.type, t1.length, t1.xtd_type_id, t2.mode, t2.owner, t2.name, "
             "t2.source, t2.maxlen, t2.length from CALVERA.SYSATTRTYPES t1, OUTER CALVERA.SYSXTDTYPES t2 where "
             "t1.extended_id=%d and t1.xtd_type_id=t2.extended_id",
             nExtendedId);
}

bool KcODBCWorkbookImport::GetComplexType(long lExtendedId, KcWorkbookDatatype* pType) {
  return ReadComplexType(lExtendedId, pType, 0);
}

bool KcODBCWorkbookImport::GetComplexType(const CString& sql, KcWorkbookDatatype* pType) {
  return ReadComplexType(sql, pType, 0);
}

bool KcODBCWorkbookImport::ReadComplexType(long lExtendedId, KcWorkbookDatatype* pType, int nDepth) {
  CString sql;
  BuildSQLGetComplexType(static_cast<int>(lExtendedId), sql);
  return ReadComplexType(sql, pType, nDepth);
}

// Fills pType from the rows of one complex type and calls itself for nested ones. The row with
// parent number 0 describes the type itself and must come before the others, because it decides
// whether they are read as a collection's element or as a row's fields. False means a null pType
// or too deep a nesting, and it goes up through all the nested calls; what was filled before stays
// in pType.
bool KcODBCWorkbookImport::ReadComplexType(const CString& sql, KcWorkbookDatatype* pType, int nDepth) {
  // Depths 0 to 31 are read and depth 32 is refused before its query runs, so a collection whose
  // element is itself ends after 32 queries.
  if (pType == nullptr || nDepth >= kMaxTypeNesting) return false;
  KcODBCRecordList rows;
  RunNative(sql, rows);
  bool bCollection = false;
  for (int nRow = 1; nRow <= rows.GetRowCount(); ++nRow) {
    const int nType = Number(rows, nRow, 3);
    const int nPhysical = PhysicalOf(Cell(rows, nRow, 3));
    if (Number(rows, nRow, 1) == 0) {
      // The type itself: is it a collection, whose next row is its element?
      bCollection = IsCollectionCode(nPhysical);
      continue;
    }
    const CString strField = Cell(rows, nRow, 2);
    const long lLength = Number(rows, nRow, 4);
    const long lAttributeId = Number(rows, nRow, 5);
    const CString strAttributeOwner = Cell(rows, nRow, 7);
    const CString strAttributeName = Cell(rows, nRow, 8);
    const CString strTypeName = TypeNameOf(nType);
    const enumDataType generic = calvera::ConvertCUSPhyCodeToGenericCode(nType, strAttributeName);
    const enumDataTypeGroup group = calvera::ConvertCUSPhyCodeToTypeGroup(nType, strAttributeName);
    const bool bRow = nPhysical == 45 || nPhysical == 48;
    if (bCollection) {
      // A collection inside a collection is folded into the same pType. For a set of lists of
      // integers the name "list" is added here, and the nested read of the list's own id then
      // meets the integer row and sets it as the base.
      if (IsCollectionCode(nPhysical)) {
        pType->AddExtendedTypeName(strTypeName);
        if (!ReadComplexType(lAttributeId, pType, nDepth + 1)) return false;
        continue;
      }
      const int nBase = nPhysical & 0xFF;
      pType->SetBaseCode(nBase);
      if (!strAttributeOwner.IsEmpty()) pType->SetBaseOwner(strAttributeOwner);
      pType->SetGenericBaseCode(generic);
      pType->SetBaseTypeGroup(group);
      if (!strAttributeName.IsEmpty()) {
        pType->SetBaseExtendedTypeName(strAttributeName);
      } else if (!bRow && nBase < 19) {
        // A plain element has no extended name, so its name is taken from the regular type with
        // the same physical code in the import's type list. That list must already hold the
        // hard-coded types, so they have to be loaded before the named ones.
        if (KcWorkbookDatatypeList* pList = GetDataTypesList()) {
          for (POSITION position = pList->GetHeadPosition(); position != nullptr;) {
            const KcWorkbookDatatype* pRegular = pList->GetNext(position);
            if (pRegular->GetPhysicalCode() >= 19 || pRegular->GetExtendedTypeNameCount() > 0 ||
                pRegular->GetPhysicalCode() != nBase)
              continue;
            if (CString(pRegular->GetTypeName()).GetLength() > 0)
              pType->SetBaseExtendedTypeName(pRegular->GetTypeName());
            break;
          }
        }
      } else if (bRow) {
        // The element is a nameless row: the nested call adds its fields as components of pType
        // itself, and the base is then named "ROW".
        if (!ReadComplexType(lAttributeId, pType, nDepth + 1)) return false;
        pType->SetBaseExtendedTypeName("ROW");
      }
      continue;
    }
    // A field of a row type.
    auto* pField = new KcWorkbookDatatype();
    pField->SetPhysicalCode(nPhysical & 0xFF);
    pField->SetTypeName(strTypeName);
    pField->SetLength(static_cast<unsigned long>(lLength));
    pField->SetPrecision(static_cast<WORD>(calvera::ComputeCalveraPrecision(nType, lLength)));
    pField->SetScale(calvera::ComputeCalveraScale(nType, lLength));
    if (!strAttributeName.IsEmpty()) pField->AddExtendedTypeName(strAttributeName);
    if (!strAttributeOwner.IsEmpty()) pField->SetOwner(strAttributeOwner);
    pField->SetGenericCode(generic);
    pField->SetTypeGroup(group);
    pField->SetName(strField);
    // The field is attached before its own nested type is read, so a failed read leaves it
    // reachable through pType.
    pType->AddComponent(pField);
    // A field with a named type keeps just that name and owner. A nameless complex type has no
    // name to look it up by, so its parts are read into the field at once.
    if (strAttributeName.IsEmpty() && IsComplexCode(nPhysical) && !ReadComplexType(lAttributeId, pField, nDepth + 1))
      return false;
  }
  return true;
}

// Keys.

bool KcODBCWorkbookImport::BuildTarnlineSQLGetPrimaryKeys(const KcWorkbookTableList& tables, CString& sql) {
  // Both texts give name, owner, constraint id, table id and constraint type as columns 1 to 5 and
  // the key from column 6 on: one text for the universal server, sixteen numbers for the dynamic
  // one. GetTarnlinePrimaryForeignKeys relies on these positions.
  sql = m_bCUS ? "select t1.tabname, t1.owner, t2.constrid, t2.tabid, t2.constrtype, "
                 "t3.indexkeys::lvarchar::varchar(255) from CALVERA.SYSTABLES t1, CALVERA.SYSCONSTRAINTS t2, "
                 "CALVERA.SYSINDICES t3 where (t1.tabid=t2.tabid) and (t2.tabid=t3.tabid) and (t2.constrtype='P' or "
                 "t2.constrtype='U') and (t2.idxname=t3.idxname) "
               : "select t1.tabname, t1.owner, t2.constrid, t2.tabid, t2.constrtype, t3.part1, t3.part2, t3.part3, "
                 "t3.part4, t3.part5, t3.part6, t3.part7, t3.part8, t3.part9, t3.part10, t3.part11, t3.part12, "
                 "t3.part13, t3.part14, t3.part15, t3.part16 from CALVERA.SYSTABLES t1, CALVERA.SYSCONSTRAINTS t2, "
                 "CALVERA.SYSINDEXES t3 where (t1.tabid=t2.tabid) and (t2.tabid=t3.tabid) and (t2.constrtype='P' or "
                 "t2.constrtype='U') and (t2.idxname=t3.idxname) ";
  // Without tables the query stays unrestricted and asks for the keys of the whole database.
  if (tables.IsEmpty()) return true;
  sql += " and  (";
  bool bFirst = true;
  for (POSITION position = tables.GetHeadPosition(); position != nullptr;) {
    const KcWorkbookTable* pTable = tables.GetNext(position);
    if (HasNul(pTable->GetName()) || HasNul(pTable->GetOwnerDirect())) return false;
    if (!bFirst) sql += " or ";
    bFirst = false;
    sql += "( t1.tabname=" + DoubleQuoted(pTable->GetName()) + " and  t1.owner=" +
           DoubleQuoted(pTable->GetOwnerDirect()) + ")";
  }
  sql += " ) ";
  return true;
}

void KcODBCWorkbookImport::BuildTarnlineSQLGetForeignKeys(int nTableId, int /*nConstraintId*/, CString& sql) {
  // Name and owner of the referencing table come first and the key from column 3 on, in the same
  // two shapes as for the primary keys. ptabid is the referenced table, whose id the caller took
  // from its primary key row. Each text must keep exactly one %d, as they share one argument.
  sql.Format(m_bCUS ? "select t4.tabname, t4.owner, t3.indexkeys::lvarchar::varchar(255) from CALVERA.SYSREFERENCES "
                      "t1, CALVERA.SYSCONSTRAINTS t2, CALVERA.SYSINDICES t3, CALVERA.SYSTABLES t4 where "
                      "(t4.tabid=t3.tabid) and (t1.ptabid=%d) and (t1.constrid=t2.constrid) and "
                      "(t2.idxname=t3.idxname)"
                    : "select t4.tabname, t4.owner, t3.part1, t3.part2, t3.part3, t3.part4, t3.part5, t3.part6, "
                      "t3.part7, t3.part8, t3.part9, t3.part10, t3.part11, t3.part12, t3.part13, t3.part14, t3.part15, "
                      "t3.part16 from CALVERA.SYSREFERENCES t1, CALVERA.SYSCONSTRAINTS t2, CALVERA.SYSINDEXES t3, "
                      "CALVERA.SYSTABLES t4 where (t4.tabid=t3.tabid) and (t1.ptabid=%d) and "
                      "(t1.constrid=t2.constrid) and (t2.idxname=t3.idxname)",
             nTableId);
}

void KcODBCWorkbookImport::SetTarnlinePrimaryKey(KcWorkbookTable* pTable, const CString& strKeys) {
  std::vector<short> numbers;
  calvera::ParseTarnlineIndexKeys(strKeys, numbers);
  for (const short nNumber : numbers) {
    // Key numbers count from 1 and GetColumn from 0, so column number 3 is asked for as 2. A
    // number without a column is passed over. The columns join the key in the order of the text.
    if (KcWorkbookColumn* pColumn = pTable->GetColumn(nNumber - 1)) {
      pColumn->SetPrimaryKey(true);
      pTable->AddPrimaryKeyColumn(pColumn);
    }
  }
}

void KcODBCWorkbookImport::ParseCUSForeignKeys(const CString& strKeys, KcWorkbookKeyList* pKeys,
                                               KcWorkbookTable* pTable) {
  std::vector<short> numbers;
  calvera::ParseTarnlineIndexKeys(strKeys, numbers);
  for (const short nNumber : numbers)
    if (KcWorkbookColumn* pColumn = pTable->GetColumn(nNumber - 1)) pKeys->AddKeyColumn(pColumn);
}

// Needs the key list of pPrimaryTable to be filled, since each referencing key is paired with it
// column by column. Every accepted reference makes two KcWorkbookForeignKey objects, one on each
// table; a referencing table that was not imported is passed over.
bool KcODBCWorkbookImport::GetTarnlineForeignKeys(KcWorkbookTableList& tables, KcWorkbookTable* pPrimaryTable,
                                                  int nConstraintId, int nTableId) {
  CString sql;
  BuildTarnlineSQLGetForeignKeys(nTableId, nConstraintId, sql);
  KcODBCRecordList rows;
  RunNative(sql, rows);
  const KcWorkbookTableIndex index(tables);
  for (int nRow = 1; nRow <= rows.GetRowCount() && !WasImportStoppedOrCancelled(); ++nRow) {
    KcWorkbookTable* pForeignTable = index.FindTable(Cell(rows, nRow, 2), Cell(rows, nRow, 1));
    if (pForeignTable == nullptr) continue;
    auto* pForeignColumns = new KcWorkbookKeyList();
    if (m_bCUS) {
      ParseCUSForeignKeys(Cell(rows, nRow, 3), pForeignColumns, pForeignTable);
    } else {
      for (const short nNumber : KeyParts(rows, nRow, 3))
        if (KcWorkbookColumn* pColumn = pForeignTable->GetColumn(nNumber - 1)) pForeignColumns->AddKeyColumn(pColumn);
    }
    const KcWorkbookKeyList& primaryColumns = *pPrimaryTable->GetPrimaryKeyList();
    // Columns pair by position, so keys of different lengths cannot match; this also happens when
    // a column number of one key was not found. No foreign key holds the list yet, so it has to be
    // deleted here.
    if (pForeignColumns->GetCount() != primaryColumns.GetCount() || pForeignColumns->IsEmpty()) {
      delete pForeignColumns;
      continue;
    }
    // The copies hold the same column pointers in new lists, so that no list object is held by two
    // foreign keys. pForeignColumns itself goes to the first key, and the second gets a copy of
    // it.
    auto copyOf = [](const KcWorkbookKeyList& keys) {
      auto* pCopy = new KcWorkbookKeyList();
      for (POSITION position = keys.GetHeadPosition(); position != nullptr;) pCopy->AddKeyColumn(keys.GetNext(position));
      return pCopy;
    };
    // The side on the referenced table, then the side on the referencing one.
    auto* pPrimarySide = new KcWorkbookForeignKey(copyOf(primaryColumns), pForeignColumns);
    pPrimaryTable->AddForeignKey(pPrimarySide);
    auto* pForeignSide = new KcWorkbookForeignKey(copyOf(*pForeignColumns), copyOf(primaryColumns));
    pForeignTable->AddForeignKey(pForeignSide);
    SetKeyType(pPrimarySide);
    SetKeyType(pForeignSide);
  }
  return true;
}

bool KcODBCWorkbookImport::GetTarnlinePrimaryForeignKeys(KcWorkbookTableList& tables, bool bForeignKeys) {
  CString sql;
  // False comes back when a table's name or owner contains a NUL and cannot be put into the text.
  if (!BuildTarnlineSQLGetPrimaryKeys(tables, sql)) return false;
  KcODBCRecordList rows;
  RunNative(sql, rows);
  StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_PRIMARY_KEYS, 0);
  StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_PRIMARY_KEYS, static_cast<unsigned long>(rows.GetRowCount()));
  const KcWorkbookTableIndex index(tables);
  bool bResult = true;
  for (int nRow = 1; nRow <= rows.GetRowCount() && !WasImportStoppedOrCancelled(); ++nRow) {
    const CString strName = Cell(rows, nRow, 1);
    const CString strOwner = Cell(rows, nRow, 2);
    KcWorkbookTable* pTable = index.FindTable(strOwner, strName);
    if (pTable == nullptr) continue;
    StatusDialog(IMPNOTIFY_ITEM, IMPITEM_PRIMARY_KEYS, 0, &strOwner, &strName, nullptr, true);
    if (m_bCUS) {
      SetTarnlinePrimaryKey(pTable, Cell(rows, nRow, 6));
    } else {
      for (const short nNumber : KeyParts(rows, nRow, 6)) {
        if (KcWorkbookColumn* pColumn = pTable->GetColumn(nNumber - 1)) {
          pColumn->SetPrimaryKey(true);
          pTable->AddPrimaryKeyColumn(pColumn);
        }
      }
    }
    // The table's own key was set just above, and the call needs it for the pairing. Referencing
    // tables need only their columns, so it does not matter whether their own keys have been read
    // yet.
    if (bForeignKeys) bResult = GetTarnlineForeignKeys(tables, pTable, Number(rows, nRow, 3), Number(rows, nRow, 4));
  }
  StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_PRIMARY_KEYS, 0);
  return bResult;
}

// Probes.

bool KcODBCWorkbookImport::DetermineIfRemoteIsCUS(const CString& strServer, const CString& strDatabase) {
  CString prefix;
  if (!korvane::odbcscan::CalveraRemotePrefix(strServer, strDatabase, prefix)) return false;
  prefix += ":calvera.";
  KcODBCRecordList rows;
  // Asks the other database's catalogue whether its syscolumns table has an extended_id column,
  // which is taken as the mark of a universal server. An empty answer, for whatever reason, counts
  // as the dynamic edition.
  RunNative("SELECT C.COLNAME FROM " + prefix + "SYSCOLUMNS C, " + prefix + "SYSTABLES T" +
                " WHERE T.TABNAME='syscolumns' AND C.COLNAME='extended_id' AND C.TABID=T.TABID",
            rows);
  return rows.GetRowCount() > 0;
}

bool KcODBCWorkbookImport::DoesTableExist(const CString& strOwner, const CString& strTable) {
  if (HasNul(strOwner) || HasNul(strTable)) return false;
  CString sql = "select tabname from systables where tabname='" + Lit(strTable) + "'";
  // An empty owner leaves the condition out, so a table of that name under any owner counts.
  if (!strOwner.IsEmpty()) sql += " and owner='" + Lit(strOwner) + "'";
  KcODBCRecordList rows;
  RunNative(sql, rows);
  return rows.GetRowCount() > 0;
}

CString KcODBCWorkbookImport::CalveraOwnerNameQuery() const {
  // When system objects are not wanted, an owner whose tables all have ids below 100 drops out of
  // the list.
  return IncludeSystemObjects() ? "SELECT DISTINCT OWNER FROM CALVERA.SYSTABLES ORDER BY OWNER"
                                : "SELECT DISTINCT OWNER FROM CALVERA.SYSTABLES WHERE TABID >= 100 ORDER BY OWNER";
}

// Types the driver reports.

bool KcODBCWorkbookImport::AccountForCUSVariations(KcWorkbookColumn* pColumn, const CString& strTypeName,
                                                   KcWorkbookDatatypeList* pTypes,
                                                   KcWorkbookDatatypeList* pNewTypes) {
  if (pColumn == nullptr || pTypes == nullptr) return false;
  auto take = [&](const KcWorkbookDatatype* pType) {
    // The column gets a copy, so the list keeps its own object and the interval parts set on the
    // column below do not depend on it.
    if (pType != nullptr) pColumn->SetDataType(pType->Copy(), true, true);
    return pType != nullptr;
  };
  auto takeRange = [&](enumIntervalPart max, enumIntervalPart min) {
    // max is the largest unit of the range and min the smallest: "DATETIME YEAR TO DAY" gives
    // IP_YEAR and IP_DAY. They are set only once the type is found, so a false answer leaves the
    // column as it was.
    if (!take(pTypes->GetDataTypeByPhysicalName("DATETIME"))) return false;
    pColumn->SetIntervalMax(max);
    pColumn->SetIntervalMin(min);
    return true;
  };
  if (strTypeName.CompareNoCase("FLOAT") == 0) return take(pTypes->GetDataTypeByPhysicalName("FLOAT"));
  if (strTypeName.CompareNoCase("SMALLFLOAT") == 0) return take(pTypes->GetDataTypeByPhysicalName("REAL"));
  if (strTypeName.CompareNoCase("SERIAL") == 0) {
    auto* pSerial = new KcWorkbookDatatype();
    pSerial->SetPhysicalCode(19);
    pSerial->SetGenericCode(DT_SERIAL);
    pSerial->SetTypeGroup(DTG_NUMERIC);
    pSerial->SetTypeName("serial");
    // The new object goes into pTypes and the column takes a copy. pNewTypes gets one of its own,
    // and only when it is a different list that has no "serial" yet.
    pTypes->AddDataType(pSerial);
    take(pSerial);
    if (pNewTypes != nullptr && pNewTypes != pTypes && pNewTypes->GetDataTypeByName("serial", TNT_TYPENAME) == nullptr)
      pNewTypes->AddDataType(pSerial->Copy());
    return true;
  }
  if (strTypeName.CompareNoCase("DATETIME YEAR TO DAY") == 0) return takeRange(IP_YEAR, IP_DAY);
  if (strTypeName.CompareNoCase("DATETIME HOUR TO SECOND") == 0) return takeRange(IP_HOUR, IP_SECOND);
  if (strTypeName.CompareNoCase("DATETIME YEAR TO SECOND") == 0) return takeRange(IP_YEAR, IP_SECOND);
  // The names above replace a type the column already has; for any other name an existing type
  // stays and the answer is false.
  if (pColumn->GetDataType() != nullptr) return false;
  return take(pTypes->GetDataTypeByPhysicalName(strTypeName));
}

// The import.

KcWorkbookTable* KcODBCWorkbookImport::NewSynonymTable(const CString& strOwner, const CString& strName) {
  auto* pSynonym = new KcWorkbookTable();
  pSynonym->SetType(TT_SYNONYM);
  pSynonym->SetOwner(strOwner);
  pSynonym->SetName(strName);
  pSynonym->SetWorkbook(m_pWorkbook);
  pSynonym->JustImported(true);
  return pSynonym;
}

// The column positions are parameters because the table, local synonym and remote synonym queries
// lay out their rows differently. bCUS is the edition of the server that holds the table, which
// for a remote synonym need not be the connected one; when it is false the extended id column is
// not read.
void KcODBCWorkbookImport::ReadCalveraColumn(KcODBCRecordList& rows, int nRow, KcWorkbookTable* pTable, int nName,
                                             int nType, int nLength, int nExtendedId, bool bCUS) {
  auto* pColumn = new KcWorkbookColumn();
  pColumn->SetName(Cell(rows, nRow, nName));
  const CString strType = Cell(rows, nRow, nType);
  const long lExtendedId = bCUS ? Number(rows, nRow, nExtendedId) : 0;
  // The raw code goes along beside the physical one, unmasked, so bit 0x100 for not null is still
  // in it.
  ColumnDatatypeSetup(pColumn, PhysicalOf(strType), std::atoi(strType.GetString()), bCUS, lExtendedId,
                      Number(rows, nRow, nLength));
  pColumn->SetParentTable(pTable);
  pTable->AddColumn(pColumn);
}

// Runs the phases that the import items ask for, one after another. Later phases use what earlier
// ones fill: owner names restrict the named types, and keys need the tables with their columns. A
// stop ends the run between rows or phases and keeps what was read so far. Every exit after the
// first check goes through finish, which writes the result code; the first check leaves result
// unwritten.
bool KcODBCWorkbookImport::ImportCalveraItems(unsigned short& result) {
  if (m_eDBMSTypeInUse != CALVERA || m_pWorkbook == nullptr) return false;
  unCancelImport();
  StatusDialog(IMPNOTIFY_START, IMPITEM_TABLES_AND_COLUMNS, 0);
  const long lItems = GetImportItems();
  bool bResult = true;
  auto stopped = [this] { return WasImportStoppedOrCancelled(); };
  auto finish = [&](bool bAnswer) {
    WriteResultCode(result);
    return bAnswer;
  };

  if ((lItems & IMP_OWNER_NAMES) != 0) {
    StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_OWNERS, 0);
    if (GetOwnerNamesList() != nullptr) {
      KcODBCRecordList rows;
      RunNative(CalveraOwnerNameQuery(), rows);
      for (int nRow = 1; nRow <= rows.GetRowCount() && !stopped(); ++nRow)
        if (const CString strOwner = Cell(rows, nRow, 1); !strOwner.IsEmpty())
          GetOwnerNamesList()->AddTail(new KcOwnerInfo(strOwner));
    }
    StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_OWNERS, 0);
    if (stopped()) return finish(bResult);
  }
  if ((lItems & IMP_DATATYPES) != 0) {
    StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_DATATYPES, 0);
    if (KcWorkbookDatatypeList* pTypes = GetDataTypesList()) {
      KcODBCDatatypeList types(m_eDBMSTypeInUse, m_nDBMSVersion);
      types.EmptyList();
      // The hard-coded types go in before the named ones, since reading the complex types looks up
      // the names of plain element types in this same list. Owner names gathered above, when there
      // are any, restrict the named types.
      types.GetHardcodedDataTypes(pTypes);
      for (POSITION position = pTypes->GetHeadPosition(); position != nullptr;) {
        KcWorkbookDatatype* pType = pTypes->GetNext(position);
        // Just the first type with physical code 15 gets precision 10; the break leaves later ones
        // alone.
        if (pType->GetPhysicalCode() != 15) continue;
        pType->SetPrecision(10);
        break;
      }
      if (m_bCUS) bResult = GetNamedDataTypes(GetOwnerNamesList(), pTypes);
    }
    StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_DATATYPES, 0);
    if (stopped()) return finish(bResult);
  }
  if ((lItems & (IMP_TABLE_NAMES | IMP_VIEW_NAMES)) != 0) {
    StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_TABLE_NAMES, 0);
    CString sql;
    if (BuildTableViewNameQuery(sql, CALVERA) && GetTableNamesList() != nullptr) {
      KcODBCRecordList rows;
      RunNative(sql, rows);
      for (int nRow = 1; nRow <= rows.GetRowCount() && !stopped(); ++nRow) {
        const CString strName = Cell(rows, nRow, 2);
        if (strName.IsEmpty()) continue;
        auto* pInfo = new KcTableInfo();
        pInfo->SetName(strName);
        if (const CString strOwner = Cell(rows, nRow, 1); !strOwner.IsEmpty()) pInfo->SetOwner(strOwner);
        pInfo->SetType(GetTableType(Cell(rows, nRow, 3), CALVERA));
        GetTableNamesList()->AddTail(pInfo);
      }
    }
    StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_TABLE_NAMES, 0);
    if (stopped()) return finish(bResult);
  }
  if ((lItems & IMP_SYNONYM_NAMES) != 0) {
    StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_SYNONYM_NAMES, 0);
    CString sql;
    if (BuildSynonymNameQuery(sql, CALVERA) && GetTableNamesList() != nullptr) {
      KcODBCRecordList rows;
      RunNative(sql, rows);
      for (int nRow = 1; nRow <= rows.GetRowCount() && !stopped(); ++nRow) {
        // Synonyms join the same list as tables and are told apart by TT_SYNONYM. Columns 7 and 8
        // name the synonym itself, 3 to 6 the table behind it. The base table id matters beyond
        // this phase: the synonym phase takes 0 as the mark of a table in another database.
        const CString strName = Cell(rows, nRow, 7);
        if (strName.IsEmpty()) continue;
        auto* pInfo = new KcTableInfo();
        pInfo->SetType(TT_SYNONYM);
        pInfo->SetName(strName);
        pInfo->SetOwner(Cell(rows, nRow, 8));
        pInfo->SetTableId(Number(rows, nRow, 1));
        pInfo->SetBaseTableId(Number(rows, nRow, 2));
        pInfo->SetBaseServerName(Cell(rows, nRow, 3));
        pInfo->SetBaseDBName(Cell(rows, nRow, 4));
        pInfo->SetBaseOwner(Cell(rows, nRow, 5));
        pInfo->SetBaseName(Cell(rows, nRow, 6));
        GetTableNamesList()->AddTail(pInfo);
      }
    }
    StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_SYNONYM_NAMES, 0);
    if (stopped()) return finish(bResult);
  }
  if ((lItems & IMP_COLUMN_NAMES) != 0) {
    StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_COLUMN_NAMES, 0);
    if (GetColumnNamesList() != nullptr && !HasNul(GetTableForColumn())) {
      KcODBCRecordList rows;
      RunNative("SELECT COLNAME, COLTYPE FROM SYSCOLUMNS C, SYSTABLES T WHERE C.TABID=T.TABID AND T.TABNAME='" +
                    Lit(GetTableForColumn()) + "'",
                rows);
      for (int nRow = 1; nRow <= rows.GetRowCount() && !stopped(); ++nRow) {
        const CString strName = Cell(rows, nRow, 1);
        if (strName.IsEmpty()) continue;
        auto* pInfo = new KcWBColumnInfo();
        pInfo->SetName(strName);
        if (const CString strType = Cell(rows, nRow, 2); !strType.IsEmpty())
          pInfo->SetType(CreateDataType(PhysicalOf(strType), false, 0));
        GetColumnNamesList()->AddTail(pInfo);
      }
    }
    StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_COLUMN_NAMES, 0);
    if (stopped()) return finish(bResult);
  }
  bResult = ImportRoutines(lItems, bResult);
  if (stopped()) return finish(bResult);

  KcWorkbookTableList* pTables = GetTablesList();
  if ((lItems & (IMP_TABLES | IMP_VIEWS)) != 0 && pTables != nullptr) {
    StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_TABLES_AND_COLUMNS, 0);
    CString sql;
    KcODBCRecordList rows;
    // When the text cannot be built the rows stay empty, and the phase goes through its reports
    // without adding a table.
    if (BuildTableColumnQuery(sql, CALVERA)) RunNative(sql, rows);
    StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_TABLES_AND_COLUMNS, 0);
    if (stopped()) return finish(bResult);
    StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_TABLES_AND_COLUMNS, static_cast<unsigned long>(rows.GetRowCount()));
    KcWorkbookTable* pTable = nullptr;
    for (int nRow = 1; nRow <= rows.GetRowCount(); ++nRow) {
      if (stopped()) return finish(bResult);
      const CString strOwner = Cell(rows, nRow, 1);
      const CString strName = Cell(rows, nRow, 2);
      // There is one row per column, and a change of owner or name starts a new table. The rows of
      // a table must therefore come together: a, a, b makes two tables, but a, b, a would make
      // three.
      if (pTable == nullptr || strOwner != pTable->GetOwnerDirect() || strName != pTable->GetName()) {
        pTable = new KcWorkbookTable();
        pTable->SetOwner(strOwner);
        pTable->SetName(strName);
        pTable->SetType(GetTableType(Cell(rows, nRow, 3), CALVERA));
        pTable->SetWorkbook(m_pWorkbook);
        pTable->JustImported(true);
        // The table is in the list before its columns are read, so a stop in the middle leaves it
        // there with the columns read so far.
        pTables->AddTail(pTable);
        m_lastItem.Set(strOwner, strName, CString(), 1);
      }
      const CString strColumn = Cell(rows, nRow, 4);
      StatusDialog(IMPNOTIFY_ITEM, IMPITEM_TABLES_AND_COLUMNS, 0, &strOwner, &strName, &strColumn, true);
      ReadCalveraColumn(rows, nRow, pTable, 4, 5, 6, 9, m_bCUS);
    }
    StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_TABLES_AND_COLUMNS, 0);
    if (IncludePrimaryKeys()) {
      // Keys wait until all the rows are read, because a foreign key may refer to a table further
      // down the list. A false answer ends the whole import, before the synonyms.
      bResult = GetTarnlinePrimaryForeignKeys(*pTables, IncludeForeignKeys());
      if (!bResult) return finish(false);
    }
    if (stopped()) return finish(bResult);
  }

  if ((lItems & IMP_SYNONYMS) != 0 && pTables != nullptr) {
    CString sql;
    KcODBCRecordList rows;
    const bool bText = BuildLocalSynonymQuery(sql, CALVERA);
    StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_SYNONYMS, 0);
    if (bText) RunNative(sql, rows);
    StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_SYNONYMS, 0);
    StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_SYNONYMS, static_cast<unsigned long>(rows.GetRowCount()));
    KcWorkbookTable* pSynonym = nullptr;
    for (int nRow = 1; nRow <= rows.GetRowCount(); ++nRow) {
      if (stopped()) return finish(bResult);
      const CString strName = Cell(rows, nRow, 3);
      const CString strOwner = Cell(rows, nRow, 4);
      if (pSynonym == nullptr || strOwner != pSynonym->GetOwnerDirect() || strName != pSynonym->GetName()) {
        pSynonym = NewSynonymTable(strOwner, strName);
        for (POSITION position = GetSynonymsToImport().GetHeadPosition(); position != nullptr;) {
          const KcTableInfo* pInfo = GetSynonymsToImport().GetNext(position);
          // The entry must have the same owner and name, compared with case, to supply the ids and
          // base names. Entries with base table id 0 are left to the remote part below. There is
          // no break, so the last match counts.
          if (pInfo->GetType() != TT_SYNONYM || pInfo->GetBaseTableId() == 0 || pInfo->GetName() != strName ||
              pInfo->GetOwner() != strOwner)
            continue;
          pSynonym->SetTableId(pInfo->GetTableId());
          pSynonym->SetBaseTableId(pInfo->GetBaseTableId());
          pSynonym->SetBaseServerName(pInfo->GetBaseServerName());
          pSynonym->SetBaseDBName(pInfo->GetBaseDBName());
          pSynonym->SetBaseOwner(pInfo->GetBaseOwner());
          pSynonym->SetBaseName(pInfo->GetBaseName());
        }
        pTables->AddTail(pSynonym);
        m_lastItem.Set(strOwner, strName, CString(), 1);
      }
      const CString strColumn = Cell(rows, nRow, 5);
      StatusDialog(IMPNOTIFY_ITEM, IMPITEM_SYNONYMS, 0, &strOwner, &strName, &strColumn, true);
      ReadCalveraColumn(rows, nRow, pSynonym, 5, 6, 7, 11, m_bCUS);
    }
    StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_SYNONYMS, 0);

    // Synonyms of tables in other databases, each read on its own.
    std::vector<const KcTableInfo*> remote;
    for (POSITION position = GetSynonymsToImport().GetHeadPosition(); position != nullptr;) {
      const KcTableInfo* pInfo = GetSynonymsToImport().GetNext(position);
      // The vector borrows the pointers from the GetSynonymsToImport list, so that list must not
      // lose entries until the loop below is done.
      if (pInfo->GetType() == TT_SYNONYM && pInfo->GetBaseTableId() == 0) remote.push_back(pInfo);
    }
    if (!remote.empty()) {
      StatusDialog(IMPNOTIFY_PHASE_START, IMPITEM_REMOTE_SYNONYMS, 0);
      StatusDialog(IMPNOTIFY_PHASE_QUERIED, IMPITEM_REMOTE_SYNONYMS, 0);
      StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_REMOTE_SYNONYMS, static_cast<unsigned long>(remote.size()));
      KcRemoteDatabaseInfoList databases;
      // The entries are made with new below, so both ways out of the loop, a stop and the normal
      // end, must call this. A new exit would need it too.
      auto forgetDatabases = [&databases] {
        while (!databases.IsEmpty()) delete databases.RemoveHead();
      };
      for (const KcTableInfo* pInfo : remote) {
        if (stopped()) {
          forgetDatabases();
          return finish(bResult);
        }
        KcRemoteDatabaseInfo* pDatabase =
            FindRemoteDatabaseInfo(databases, pInfo->GetBaseServerName(), pInfo->GetBaseDBName());
        // The probe costs a query on the other database, so its answer is kept per server and
        // database: ten synonyms into one database probe it once.
        if (pDatabase == nullptr) {
          pDatabase = new KcRemoteDatabaseInfo(pInfo->GetBaseServerName(), pInfo->GetBaseDBName(),
                                               DetermineIfRemoteIsCUS(pInfo->GetBaseServerName(),
                                                                      pInfo->GetBaseDBName()));
          databases.AddTail(pDatabase);
        }
        CString sql;
        if (!BuildRemoteSynonymQuery(sql, CALVERA, pInfo, pDatabase->m_bCUS)) continue;
        KcODBCRecordList rows;
        RunNative(sql, rows);
        // The synonym table is made only after this test, so a synonym whose base gives no columns
        // leaves no empty table in the list.
        if (rows.GetRowCount() == 0) continue;
        KcWorkbookTable* pSynonym = NewSynonymTable(pInfo->GetOwner(), pInfo->GetName());
        pSynonym->SetTableId(pInfo->GetTableId());
        pSynonym->SetBaseTableId(pInfo->GetBaseTableId());
        pSynonym->SetBaseServerName(pInfo->GetBaseServerName());
        pSynonym->SetBaseDBName(pInfo->GetBaseDBName());
        pSynonym->SetBaseOwner(pInfo->GetBaseOwner());
        pSynonym->SetBaseName(pInfo->GetBaseName());
        pTables->AddTail(pSynonym);
        for (int nRow = 1; nRow <= rows.GetRowCount(); ++nRow) {
          const CString strColumn = Cell(rows, nRow, 1);
          StatusDialog(IMPNOTIFY_ITEM, IMPITEM_REMOTE_SYNONYMS, 0, &pInfo->GetOwner(), &pInfo->GetName(), &strColumn,
                       true);
          // The query was built for the edition of the remote server, so that server's flag is
          // passed and not m_bCUS.
          ReadCalveraColumn(rows, nRow, pSynonym, 1, 2, 3, 6, pDatabase->m_bCUS);
        }
      }
      forgetDatabases();
      StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_REMOTE_SYNONYMS, 0);
    }
  }
  if ((lItems & IMP_PROCEDURES) != 0 && GetProceduresList() != nullptr && !stopped())
    bResult = GetProcedures(*GetProceduresList());
  // A stopped import sends no finish notice, but its result code is still written.
  if (!stopped()) StatusDialog(IMPNOTIFY_FINISH, IMPITEM_TABLES_AND_COLUMNS, 0);
  return finish(bResult);
}
