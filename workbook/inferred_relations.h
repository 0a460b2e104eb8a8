// Relations inferred from column names: a table whose primary key is one
// column relates to every other table with a column of that name, and a
// table with a composite key to every table holding all its key's names.
// Each relation becomes two keys of type 2, one in each table.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"
#include "workbook/workbook_table.h"

class KcStudioHelper;

// One key found by a run, held until the run hands it to its table.
class KcInferedKeyInfo {
 public:
  KcInferedKeyInfo(KcWorkbookTable* pTable, KcWorkbookForeignKey* pKey, bool bReverse, KcWorkbookTable* pOther)
      : m_pTable(pTable), m_pKey(pKey), m_bReverse(bReverse), m_pOtherTable(pOther) {}
  KcInferedKeyInfo(const KcInferedKeyInfo&) = delete;
  KcInferedKeyInfo& operator=(const KcInferedKeyInfo&) = delete;
  // Deletes a key it still holds.
  virtual ~KcInferedKeyInfo() { delete m_pKey; }

  KcWorkbookTable* GetTable() const { return m_pTable; }
  KcWorkbookTable* GetOtherTable() const { return m_pOtherTable; }
  bool IsReverse() const { return m_bReverse; }
  // Gives the key to its table.
  void HandOver() {
    m_pTable->AddForeignKey(m_pKey);
    m_pKey = nullptr;
  }

 private:
  KcWorkbookTable* m_pTable;
  KcWorkbookForeignKey* m_pKey;
  bool m_bReverse;
  KcWorkbookTable* m_pOtherTable;
};

class KcInferedKeyInfoList : public TPtrList<KcInferedKeyInfo> {};
using KcInferedKeyInfoListIter = TPtrListIterator<KcInferedKeyInfo>;

// True when at least one relation could be inferred. With bCheckOnly nothing
// is made and the walk stops at the first relation. The studio helper, when
// given, receives the progress messages, and the walk then stops after the
// "MaxTablesInfer" limit (HKLM product key, default 100) is passed.
bool CreateAllInferredRelations(KcWorkbookTableList* pTables, bool bCheckOnly, KcStudioHelper* pStudio);
// Whether a key of the table already leads to the other table's column
// named like the table's first primary-key column.
bool ForeignKeyExistsBetweenTables(KcWorkbookTable& table, KcWorkbookTable& other);
bool SkipMultiPKeyedTable(KcWorkbookTable& table, KcWorkbookTable& other);
