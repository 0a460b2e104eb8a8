// The foreign-key readers of the system-table way: Microsoft SQL Server
// (keys by object and column numbers), Oracle (the two halves of a union),
// Ambra (column names in 20-character slots) and Rookwell (two statements
// side by side). Each gathers column pairs and builds relations, stored on
// both of their tables.
#include <cstdlib>
#include <memory>
#include <vector>

#include "odbcscan/catalog_text.h"
#include "odbcscan/odbc_workbook_import.h"

namespace {

using korvane::odbcscan::Cell;
using korvane::odbcscan::Number;

// A relation being built: the side on the referenced table P and the side
// on the referencing table F, both attached when made.
struct Relation {
  // Both pointers are null until Make fills them, and Type and Add use them without a check. The
  // struct has no destructor, so copying or overwriting a Relation leaves the two key objects as
  // they are.
  KcWorkbookForeignKey* pPrimarySide = nullptr;
  KcWorkbookForeignKey* pForeignSide = nullptr;

  // SetKeyType first sets the type of each side from its own columns. If neither side then counts
  // as one-to-one, the referencing side is marked so, which means at least one side carries the
  // mark afterwards.
  void Type() {
    KcWorkbookImport::SetKeyType(pPrimarySide);
    KcWorkbookImport::SetKeyType(pForeignSide);
    if (!pPrimarySide->IsOneToOne() && !pForeignSide->IsOneToOne()) pForeignSide->SetOneToOne(true);
  }
  // Each side lists its own table's column as the key and the other table's as the foreign key, so
  // the two sides mirror each other. The type is worked out again after every pair, because it is
  // set for the columns gathered so far.
  void Add(KcWorkbookColumn* pPrimary, KcWorkbookColumn* pForeign) {
    pPrimarySide->SetKey(pPrimary);
    pPrimarySide->SetForeignKey(pForeign);
    pForeignSide->SetKey(pForeign);
    pForeignSide->SetForeignKey(pPrimary);
    Type();
  }
  // The first pair goes in before the sides are attached, so a table receives a key that already
  // has a column. The returned copy points at the same objects, which lets later pairs of a
  // composite key be added through it. For a table that references itself, both sides land on that
  // one table.
  static Relation Make(KcWorkbookColumn* pPrimary, KcWorkbookColumn* pForeign) {
    Relation relation{new KcWorkbookForeignKey(), new KcWorkbookForeignKey()};
    relation.Add(pPrimary, pForeign);
    pPrimary->GetParentTable()->AddForeignKey(relation.pPrimarySide);
    pForeign->GetParentTable()->AddForeignKey(relation.pForeignSide);
    return relation;
  }
};

// The first table of that name in list order, whatever its owner.
KcWorkbookTable* FindByName(const KcWorkbookTableList& tables, const CString& strName) {
  // GetNext moves the position on, so the loop header has no step of its own.
  for (POSITION position = tables.GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = tables.GetNext(position);
    if (pTable->GetName().CompareNoCase(strName) == 0) return pTable;
  }
  return nullptr;
}

}  // namespace

namespace korvane::odbcscan {

// Builds the relations of pair records in order; bByNameAtFirstPair for
// Rookwell: tables by name alone, the referencing table looked up at every
// first pair.
void BuildRelations(KcODBCWorkbookImport& importer, const KcFKInfoList& pairs, KcWorkbookTableList& tables,
                    bool bRookwell) {
  const KcWorkbookTableIndex index(tables);
  // Rookwell records carry no owner, so their tables can only be matched by name. The other
  // readers fill in the owner and go through the index.
  auto find = [&](const CString& strOwner, const CString& strName) {
    return bRookwell ? FindByName(tables, strName) : index.FindTable(strOwner, strName);
  };
  KcWorkbookTable* pForeignTable = nullptr;
  bool bHaveRelation = false;
  Relation current;
  CString strPreviousOwner, strPreviousTable;
  bool bFirst = true;
  for (POSITION position = pairs.GetHeadPosition(); position != nullptr;) {
    // Relations made before a stop stay on their tables. The pair records belong to the caller,
    // which deletes them after this returns.
    if (importer.WasImportStoppedOrCancelled()) return;
    const KcFKInfo* pPair = pairs.GetNext(position);
    const bool bNewKey = pPair->m_strSequence == "1";
    // With pairs A/1, A/2, B/1 the referencing table is looked up at the first and third. Clearing
    // the flag keeps a later pair of the new table from being added to a relation of the table
    // before it.
    if (bRookwell ? bNewKey
                  : (bFirst || pPair->m_strForeignOwner.CompareNoCase(strPreviousOwner) != 0 ||
                     pPair->m_strForeignTable.CompareNoCase(strPreviousTable) != 0)) {
      pForeignTable = find(pPair->m_strForeignOwner, pPair->m_strForeignTable);
      bHaveRelation = false;
    }
    bFirst = false;
    // This is remembered before the skips below, so a table that was not found is not searched for
    // again at each of its further columns.
    strPreviousOwner = pPair->m_strForeignOwner;
    strPreviousTable = pPair->m_strForeignTable;
    if (pForeignTable == nullptr || pPair->m_strForeignTable.IsEmpty() || pPair->m_strForeignColumn.IsEmpty() ||
        pPair->m_strPrimaryTable.IsEmpty() || pPair->m_strPrimaryColumn.IsEmpty())
      continue;
    const CString strShownOwner = bRookwell ? CString() : pPair->m_strForeignOwner;
    importer.StatusDialog(IMPNOTIFY_ITEM, IMPITEM_FOREIGN_KEYS, 0, &strShownOwner, &pPair->m_strForeignTable,
                          &pPair->m_strForeignColumn, true);
    KcWorkbookColumn* pForeign = pForeignTable->FindColumn(pPair->m_strForeignColumn);
    KcWorkbookTable* pPrimaryTable = find(pPair->m_strPrimaryOwner, pPair->m_strPrimaryTable);
    KcWorkbookColumn* pPrimary = pPrimaryTable != nullptr ? pPrimaryTable->FindColumn(pPair->m_strPrimaryColumn) : nullptr;
    if (pForeign == nullptr || pPrimary == nullptr) continue;
    // Sequence 1 opens a relation and higher numbers extend it: a two-column key arrives as 1 and
    // 2, giving one Make and one Add. Overwriting the previous relation loses nothing, since its
    // sides are already attached to their tables.
    if (bNewKey) {
      current = Relation::Make(pPrimary, pForeign);
      bHaveRelation = true;
    } else if (bHaveRelation) {
      current.Add(pPrimary, pForeign);
    }
  }
}

}  // namespace korvane::odbcscan

namespace {

// The list holds plain pointers, so each record has to be deleted as it is taken out.
void DeletePairs(KcFKInfoList& pairs) {
  while (!pairs.IsEmpty()) delete pairs.RemoveHead();
}

}  // namespace

// One row describes a whole key: the column count is in column 3 and the packed column names are
// in 6 and 7. Each row is unpacked into one record per column. The result is true on every path,
// so it does not tell whether any key was found.
bool KcODBCWorkbookImport::GetNativeForeignKeys(KcWorkbookTableList* pTables) {
  CString sql;
  if (pTables == nullptr || !BuildForeignKeyQuery(sql, AMBRA)) return true;
  KcODBCRecordList rows;
  RunNative(sql, rows);
  StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_FOREIGN_KEYS, static_cast<unsigned long>(rows.GetRowCount()));
  KcFKInfoList pairs;
  constexpr int kSlot = 20;
  for (int nRow = 1; nRow <= rows.GetRowCount() && !WasImportStoppedOrCancelled(); ++nRow) {
    CString strForeignNames = Cell(rows, nRow, 6);
    CString strPrimaryNames = Cell(rows, nRow, 7);
    strForeignNames.Trim();
    strPrimaryNames.Trim();
    const int nColumns = Number(rows, nRow, 3);
    // A count that is not a number reads as 0 and yields no pairs, while the upper limit bounds
    // the records made from one row.
    for (int k = 0; k < nColumns && k < 1000; ++k) {
      auto* pPair = new KcFKInfo();
      pPair->m_strForeignOwner = QuoteLowerCaseName(Cell(rows, nRow, 1));
      pPair->m_strForeignTable = QuoteLowerCaseName(Cell(rows, nRow, 2));
      pPair->m_strPrimaryOwner = QuoteLowerCaseName(Cell(rows, nRow, 4));
      pPair->m_strPrimaryTable = QuoteLowerCaseName(Cell(rows, nRow, 5));
      // For k = 1 this takes characters 20 to 39, the second slot, and the blanks that pad the
      // slot are then cut off.
      pPair->m_strForeignColumn = strForeignNames.Mid(kSlot * k, kSlot);
      pPair->m_strForeignColumn.TrimRight();
      pPair->m_strPrimaryColumn = strPrimaryNames.Mid(kSlot * k, kSlot);
      pPair->m_strPrimaryColumn.TrimRight();
      // Numbering restarts at 1 in every row, which is how BuildRelations sees where a key begins.
      pPair->m_strSequence.Format("%d", k + 1);
      pairs.AddTail(pPair);
    }
  }
  korvane::odbcscan::BuildRelations(*this, pairs, *pTables, false);
  DeletePairs(pairs);
  StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_FOREIGN_KEYS, 0);
  return true;
}

bool KcODBCWorkbookImport::GetNativeForeignKeysOracle(KcWorkbookTableList* pTables) {
  CStringList texts;
  if (pTables == nullptr || !BuildForeignKeyQueries(ORACLE, texts)) return true;
  std::vector<std::unique_ptr<KcODBCRecordList>> results;
  const long lTotal = RunNativeTexts(texts, results);
  // Leaving here comes before the progress start, so no matching end notice is needed.
  if (WasImportStoppedOrCancelled()) return true;
  StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_FOREIGN_KEYS, static_cast<unsigned long>(lTotal));
  KcFKInfoList pairs;
  for (const auto& pRows : results) {
    // The first half of the rows holds the referencing columns and the second half the referenced
    // ones, in the same order. With 6 rows, row 1 pairs with 4, 2 with 5 and 3 with 6. A change to
    // the ordering of either half would pair the wrong columns.
    const int nHalf = pRows->GetRowCount() / 2;
    for (int nRow = 1; nRow <= nHalf; ++nRow) {
      auto* pPair = new KcFKInfo();
      pPair->m_strForeignOwner = Cell(*pRows, nRow, 1);
      pPair->m_strForeignTable = Cell(*pRows, nRow, 2);
      pPair->m_strForeignColumn = Cell(*pRows, nRow, 3);
      CString strPosition = Cell(*pRows, nRow, 4);
      // A position such as "1.00" becomes "1". BuildRelations compares the text exactly and would
      // otherwise not recognise the start of a key.
      if (const int nDot = strPosition.Find('.'); nDot >= 0) strPosition = strPosition.Left(nDot);
      pPair->m_strSequence = strPosition;
      pPair->m_strPrimaryOwner = Cell(*pRows, nHalf + nRow, 1);
      pPair->m_strPrimaryTable = Cell(*pRows, nHalf + nRow, 2);
      pPair->m_strPrimaryColumn = Cell(*pRows, nHalf + nRow, 3);
      pairs.AddTail(pPair);
    }
  }
  korvane::odbcscan::BuildRelations(*this, pairs, *pTables, false);
  DeletePairs(pairs);
  StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_FOREIGN_KEYS, 0);
  return true;
}

bool KcODBCWorkbookImport::GetNativeForeignKeysRookwell(KcWorkbookTableList* pTables) {
  CString strForeignSql, strPrimarySql;
  if (pTables == nullptr || !BuildForeignKeyQueryRookwell1(strForeignSql) ||
      !BuildForeignKeyQueryRookwell2(strPrimarySql))
    return true;
  KcODBCRecordList foreignRows, primaryRows;
  RunNative(strForeignSql, foreignRows);
  RunNative(strPrimarySql, primaryRows);
  StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_FOREIGN_KEYS, static_cast<unsigned long>(2 * foreignRows.GetRowCount()));
  KcFKInfoList pairs;
  // Row n of one result belongs to row n of the other, so both statements must return their rows
  // in the same order. The loop ends with the shorter result.
  for (int nRow = 1; nRow <= foreignRows.GetRowCount() && nRow <= primaryRows.GetRowCount(); ++nRow) {
    auto* pPair = new KcFKInfo();
    pPair->m_strForeignTable = Cell(foreignRows, nRow, 2);
    pPair->m_strForeignColumn = Cell(foreignRows, nRow, 3);
    pPair->m_strSequence = Cell(foreignRows, nRow, 4);
    pPair->m_strPrimaryTable = Cell(primaryRows, nRow, 2);
    pPair->m_strPrimaryColumn = Cell(primaryRows, nRow, 3);
    pairs.AddTail(pPair);
  }
  korvane::odbcscan::BuildRelations(*this, pairs, *pTables, true);
  DeletePairs(pairs);
  StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_FOREIGN_KEYS, 0);
  return true;
}

// Works without pair records, since each row already holds a whole key: table numbers in columns 1
// and 2, the column count in 3, referencing column numbers from 4 and referenced ones from 20. The
// tables and columns in the list must already have their numbers, because both are found by them.
bool KcODBCWorkbookImport::GetNativeForeignKeysSQLServer(KcWorkbookTableList* pTables) {
  CString sql;
  if (pTables == nullptr || !BuildForeignKeyQuerySQLServer(sql)) return true;
  KcODBCRecordList rows;
  RunNative(sql, rows);
  StatusDialog(IMPNOTIFY_PROGRESS_START, IMPITEM_FOREIGN_KEYS, static_cast<unsigned long>(rows.GetRowCount()));
  // Columns 4 to 19 hold the referencing side, so a larger limit would read into the referenced
  // side that starts at 20.
  constexpr int kMaxColumns = 16;
  for (int nRow = 1; nRow <= rows.GetRowCount() && !WasImportStoppedOrCancelled(); ++nRow) {
    KcWorkbookTable* pForeignTable = pTables->FindTableById(Number(rows, nRow, 1));
    if (pForeignTable == nullptr) continue;
    StatusDialog(IMPNOTIFY_ITEM, IMPITEM_FOREIGN_KEYS, 0, &pForeignTable->GetOwnerDirect(), &pForeignTable->GetName(),
                 nullptr, true);
    KcWorkbookTable* pPrimaryTable = pTables->FindTableById(Number(rows, nRow, 2));
    const int nColumns = Number(rows, nRow, 3);
    if (pPrimaryTable == nullptr || nColumns <= 0) continue;
    // The pairs are resolved first, so a key is made whole or not at all.
    std::vector<std::pair<KcWorkbookColumn*, KcWorkbookColumn*>> columns;
    for (int i = 0; i < nColumns && i < kMaxColumns; ++i) {
      KcWorkbookColumn* pForeign = pForeignTable->FindColumnById(Number(rows, nRow, 4 + i));
      KcWorkbookColumn* pPrimary = pPrimaryTable->FindColumnById(Number(rows, nRow, 20 + i));
      // Stopping early leaves the vector short, and the size test below then drops the key. If the
      // second of 3 columns is unknown, the size is 1 instead of 3.
      if (pForeign == nullptr || pPrimary == nullptr) break;
      columns.emplace_back(pPrimary, pForeign);
    }
    if (columns.size() != static_cast<size_t>(std::min(nColumns, kMaxColumns))) continue;
    // The count was checked to be above 0 and the sizes match, so a first pair exists here.
    Relation relation = Relation::Make(columns[0].first, columns[0].second);
    for (size_t i = 1; i < columns.size(); ++i) relation.Add(columns[i].first, columns[i].second);
  }
  StatusDialog(IMPNOTIFY_PROGRESS_END, IMPITEM_FOREIGN_KEYS, 0);
  return true;
}
