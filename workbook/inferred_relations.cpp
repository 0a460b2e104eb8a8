/*
 * Matches tables that have a primary key with other tables holding columns of the same names, and
 * makes two foreign keys for a match, one in each direction. CreateAllInferredRelations runs a
 * nested walk over the table list and asks ForeignKeyExistsBetweenTables about keys the tables
 * already have. New keys wait in a PendingKeys object and reach their tables only after the walk,
 * so during it the tables still show just the keys they had before. A check-only run queues
 * nothing and ends its search at the first match.
 */
#include "workbook/inferred_relations.h"

#include <set>
#include <utility>

#include "datapak/studio_helpers.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook_module.h"

namespace {

constexpr DWORD kDefaultMaxTablesInfer = 100;

// Falls back to 100 when the value cannot be read. A stored value is used as it is, even 0, with
// which a walk that has a studio helper ends after its first table (1 > 0).
DWORD MaxTablesInfer() {
  DWORD dwValue = 0;
  return KcRegistry(HKEY_LOCAL_MACHINE).GetIntValue(kProductRegistryKey, "MaxTablesInfer", dwValue)
             ? dwValue
             : kDefaultMaxTablesInfer;
}

void Report(KcStudioHelper* pStudio, UINT nID, int nKind, LPCTSTR lpszInsert = nullptr) {
  CString strText;
  KcWorkbookLib::LoadString(nID, strText);
  if (lpszInsert != nullptr) strText.Replace("%1", lpszInsert);
  pStudio->OutputMessage(strText, nKind);
}

// The pending entries in the order found, and their (table, other table)
// pairs for the test whether a pair is related already.
class PendingKeys {
 public:
  // Deleting an entry also deletes the key it still holds, so a run that ends by an exception
  // before HandOver leaves no keys behind.
  ~PendingKeys() {
    while (!m_entries.IsEmpty()) delete m_entries.RemoveHead();
  }
  void Add(KcInferedKeyInfo* pInfo) {
    m_entries.AddTail(pInfo);
    m_pairs.emplace(pInfo->GetTable(), pInfo->GetOtherTable());
  }
  bool Has(const KcWorkbookTable* pTable, const KcWorkbookTable* pOther) const {
    return m_pairs.count({pTable, pOther}) != 0;
  }
  // Hands every key to its table, in the order found.
  void HandOver() {
    while (!m_entries.IsEmpty()) {
      KcInferedKeyInfo* pInfo = m_entries.RemoveHead();
      // HandOver clears the entry's own pointer, so the delete that follows leaves the key alive
      // in its table.
      pInfo->HandOver();
      delete pInfo;
    }
  }

 private:
  KcInferedKeyInfoList m_entries;
  std::set<std::pair<const KcWorkbookTable*, const KcWorkbookTable*>> m_pairs;
};

KcWorkbookForeignKey* NewInferredKey(KcWorkbookTable* pOrigin, KcWorkbookTable* pDestination, KcWorkbookKeyList* pKeys,
                                     KcWorkbookKeyList* pForeignKeys, bool bOneToOne) {
  auto* pKey = new KcWorkbookForeignKey(pOrigin, pDestination);
  pKey->SetKey(pKeys);
  pKey->SetForeignKey(pForeignKeys);
  pKey->SetType(FK_INFERRED);
  pKey->SetOneToOne(bOneToOne);
  return pKey;
}

KcWorkbookKeyList* OneColumn(KcWorkbookColumn* pColumn) {
  auto* pList = new KcWorkbookKeyList();
  pList->AddKeyColumn(pColumn);
  return pList;
}

// The columns of the other table named like the key's columns, in key order;
// null when one is missing.
KcWorkbookKeyList* NamesakeColumns(const KcWorkbookKeyList& keys, const KcWorkbookTable& other) {
  auto* pList = new KcWorkbookKeyList();
  for (POSITION position = keys.GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* pColumn = other.FindColumn(keys.GetNext(position)->GetName());
    if (pColumn == nullptr) {
      // One missing name rules out the whole match: for a key (a, b) and a table with only a, the
      // list already holding a is dropped.
      delete pList;
      return nullptr;
    }
    pList->AddKeyColumn(pColumn);
  }
  return pList;
}

}  // namespace

bool ForeignKeyExistsBetweenTables(KcWorkbookTable& table, KcWorkbookTable& other) {
  // Only the first key column is compared, for a composite key too. Without a primary key, or when
  // the other table lacks that name, pOtherColumn stays null and the answer is false.
  const KcWorkbookColumn* pFirstKey = table.GetPrimaryKeyList()->GetFirstKeyColumn();
  const KcWorkbookColumn* pOtherColumn = pFirstKey != nullptr ? other.FindColumn(pFirstKey->GetName()) : nullptr;
  const KcWorkbookForeignKeyList* pKeys = table.GetForeignKeyList();
  for (POSITION position = pKeys->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookColumn* pForeign = pKeys->GetNext(position)->GetFirstForeignKey();
    if (pForeign == nullptr || pOtherColumn == nullptr || pForeign->GetName() != pOtherColumn->GetName()) continue;
    // The same column name can occur in several tables, so the table holding the column must also
    // agree in name and owner.
    const KcWorkbookTable* pHolder = pForeign->GetParentTable();
    if (pHolder == nullptr || pHolder->GetName() != other.GetName()) continue;
    if (pHolder->GetOwner(true) != other.GetOwner(true)) continue;
    return true;
  }
  return false;
}

bool SkipMultiPKeyedTable(KcWorkbookTable& table, KcWorkbookTable& other) {
  return ForeignKeyExistsBetweenTables(table, other);
}

bool CreateAllInferredRelations(KcWorkbookTableList* pTables, bool bCheckOnly, KcStudioHelper* pStudio) {
  if (pTables == nullptr) return false;
  const DWORD dwLimit = MaxTablesInfer();
  if (!bCheckOnly && pStudio != nullptr) Report(pStudio, IDS_WB_INFER_START, 0);
  bool bFound = false;
  PendingKeys pending;
  DWORD dwCount = 0;
  for (POSITION position = pTables->GetHeadPosition(); position != nullptr && !(bFound && bCheckOnly);) {
    KcWorkbookTable* pTable = pTables->GetNext(position);
    KcWorkbookKeyList& primaryKey = *pTable->GetPrimaryKeyList();
    const INT_PTR nKeyColumns = primaryKey.GetCount();
    // A table without a primary key gets a null start position and skips the inner walk, but it
    // still counts towards the limit below.
    for (POSITION otherPosition = nKeyColumns > 0 ? pTables->GetHeadPosition() : nullptr; otherPosition != nullptr;) {
      KcWorkbookTable* pOther = pTables->GetNext(otherPosition);
      // Skips the table itself, and with it any table of the same name under another owner. The
      // pending test is needed because queued keys are not in the tables yet: if A and B both have
      // the key id, A's turn queues (A, B) and (B, A), so B's turn passes over A.
      if (pOther->GetName() == pTable->GetName() || pending.Has(pTable, pOther)) continue;
      if (nKeyColumns == 1) {
        KcWorkbookColumn* pKeyColumn = primaryKey.GetHead();
        KcWorkbookColumn* pOtherColumn = pOther->FindColumn(pKeyColumn->GetName());
        if (pOtherColumn == nullptr || ForeignKeyExistsBetweenTables(*pTable, *pOther)) continue;
        bFound = true;
        if (bCheckOnly) break;
        // One to one needs the namesake column to be the other table's only key column. For
        // customer with key id and orders with key no and a plain column id, this is false and the
        // reverse key gets true.
        const bool bOneToOne =
            pOther->GetPrimaryKeyList()->GetCount() <= 1 && nKeyColumns <= 1 && pOtherColumn->IsPrimaryKey();
        bool bReverseOneToOne = !bOneToOne;
        if (pOther->GetPrimaryKeyList()->GetCount() <= 1 && nKeyColumns <= 1 && pOtherColumn->IsPrimaryKey())
          bReverseOneToOne = pKeyColumn->IsPrimaryKey();
        pending.Add(new KcInferedKeyInfo(
            pTable, NewInferredKey(pTable, pOther, OneColumn(pKeyColumn), OneColumn(pOtherColumn), bOneToOne), false,
            pOther));
        pending.Add(new KcInferedKeyInfo(
            pOther, NewInferredKey(pOther, pTable, OneColumn(pOtherColumn), OneColumn(pKeyColumn), bReverseOneToOne),
            true, pTable));
      } else {
        KcWorkbookKeyList* pOtherColumns = NamesakeColumns(primaryKey, *pOther);
        if (pOtherColumns == nullptr) continue;
        if (ForeignKeyExistsBetweenTables(*pTable, *pOther)) {
          // The list belongs to this function until a key receives it, so both early exits of this
          // branch have to delete it.
          delete pOtherColumns;
          continue;
        }
        bFound = true;
        if (bCheckOnly) {
          delete pOtherColumns;
          break;
        }
        pending.Add(new KcInferedKeyInfo(
            pTable, NewInferredKey(pTable, pOther, new KcWorkbookKeyList(primaryKey), pOtherColumns, true), false,
            pOther));
        // The reverse key is built from copies, so the two keys share no list object.
        pending.Add(new KcInferedKeyInfo(pOther,
                                         NewInferredKey(pOther, pTable, new KcWorkbookKeyList(*pOtherColumns),
                                                        new KcWorkbookKeyList(primaryKey), true),
                                         true, pTable));
      }
    }
    ++dwCount;
    // Tested after the table was handled: with a limit of 100, the message and the stop come after
    // the 101st table. Without a studio helper the whole list is walked. Keys queued up to the
    // stop are still handed over.
    if (dwCount > dwLimit && pStudio != nullptr) {
      CString strLimit;
      strLimit.Format("%u", dwLimit);
      Report(pStudio, IDS_WB_INFER_LIMIT, 2, strLimit);
      break;
    }
  }
  pending.HandOver();
  if (!bCheckOnly && pStudio != nullptr) Report(pStudio, IDS_WB_INFER_DONE, 0);
  return bFound;
}
