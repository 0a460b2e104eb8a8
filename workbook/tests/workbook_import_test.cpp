/*
 * Checks how an import request holds its settings: what a reset restores, how stop and cancel
 * combine with an attached helper, and which objects are copied, borrowed or owned. The tests
 * drive a KcWorkbookImport built on a local workbook and read its state back through getters, so
 * no import is run. The last two tests turn to the table and column info objects, their sort order
 * and their cloning.
 */
#include "workbook/workbook_import.h"

#include <gtest/gtest.h>

#include <vector>

#include "datapak/studio_helpers.h"

namespace KORVANE_FILE_NAMESPACE {

// Keeps the stop flag in memory, so a test can raise it through the helper while the request's own
// flag stays down.
class StopHelper : public KcDbmsHelper {
 public:
  void SetImportStopped(bool stopped) override { m_bStopped = stopped; }
  bool IsImportStopped() override { return m_bStopped; }

 private:
  bool m_bStopped = false;
};

// Each setter first moves a value away from what Reset restores, so the checks afterwards cannot
// pass on untouched state. The parent workbook comes from the constructor and survives.
TEST(WorkbookImportTest, ResetRestoresTheRequestAndKeepsTheFlags) {
  KcWorkbook workbook;
  KcWorkbookImport request(&workbook);
  KcWorkbookTableList tables;
  KcOwnerInfoList owners;
  request.SetTablesList(&tables);
  request.SetOwnerNamesList(&owners);
  request.SetImportItems(IMP_TABLES | IMP_VIEWS);
  request.SetDBMSType(ORACLE);
  // The overload with an argument sets the flag and the one without reads it back; all three
  // include flags return to true.
  request.IncludeSystemObjects(false);
  request.IncludePrimaryKeys(false);
  request.IncludeForeignKeys(false);
  request.SetOwnerForImport("scott");
  request.AddOwnerToImport(CString("scott"));
  request.AddTableToImport(CString("scott"), CString("emp"));
  request.StopImport();
  request.CancelImport();

  request.Reset();
  EXPECT_EQ(request.GetParentWorkbook(), &workbook);
  EXPECT_EQ(request.GetImportItems(), 0);
  EXPECT_EQ(request.GetDBMSType(), GENERIC);
  EXPECT_TRUE(request.IncludeSystemObjects());
  EXPECT_TRUE(request.IncludePrimaryKeys());
  EXPECT_TRUE(request.IncludeForeignKeys());
  EXPECT_TRUE(request.GetOwnerForImport().IsEmpty());
  EXPECT_EQ(request.GetTablesList(), nullptr);
  EXPECT_EQ(request.GetOwnerNamesList(), nullptr);
  EXPECT_TRUE(request.GetOwnersToImport().IsEmpty());
  EXPECT_TRUE(request.GetTablesToImport().IsEmpty());
  // Stop and cancel outlive a reset; the studio clears them itself.
  EXPECT_TRUE(request.WasImportStopped());
  EXPECT_TRUE(request.WasImportCancelled());
}

TEST(WorkbookImportTest, StopCancelAndTheHelperAreAskedTogether) {
  KcWorkbook workbook;
  KcWorkbookImport request(&workbook);
  EXPECT_FALSE(request.WasImportStoppedOrCancelled());
  request.CancelImport();
  EXPECT_TRUE(request.WasImportCancelled());
  EXPECT_TRUE(request.WasImportStoppedOrCancelled());
  request.unCancelImport();
  EXPECT_FALSE(request.WasImportStoppedOrCancelled());
  request.StopImport();
  EXPECT_TRUE(request.WasImportStoppedOrCancelled());
  // The request's own flag must be lowered first, otherwise the combined check would be true
  // whatever the helper says.
  request.unStopImport();
  StopHelper helper;
  request.SetDbmsHelper(&helper);
  EXPECT_FALSE(request.WasImportStoppedOrCancelled());
  helper.SetImportStopped(true);
  EXPECT_TRUE(request.WasImportStoppedOrCancelled());
  // WasImportStopped looks at the request's own flag, so a stop raised in the helper shows up in
  // the combined check but not here.
  EXPECT_FALSE(request.WasImportStopped());
}

TEST(WorkbookImportTest, RequestedTablesAndSynonymsAreCopies) {
  KcWorkbook workbook;
  KcWorkbookImport request(&workbook);
  request.AddTableToImport(CString("o"), CString("t"));
  // Duplicates are not merged: asking for o.t twice leaves two entries.
  request.AddTableToImport(CString("o"), CString("t"));
  EXPECT_EQ(request.GetTablesToImport().GetCount(), 2);

  KcWorkbookTable synonym;
  synonym.SetName("syn");
  synonym.SetOwner("o");
  synonym.SetType(TT_SYNONYM);
  synonym.SetBaseDBName("remote");
  synonym.SetBaseOwner("bo");
  synonym.SetBaseName("bt");
  synonym.SetTableId(7);
  request.AddSynonymToImport(&synonym);
  const KcTableInfo* pInfo = request.GetSynonymsToImport().GetHead();
  ASSERT_NE(pInfo, nullptr);
  // The info copies the synonym's values but also points back at the caller's table, which must
  // therefore outlive any use of GetTable.
  EXPECT_EQ(pInfo->GetTable(), &synonym);
  EXPECT_EQ(pInfo->GetType(), TT_SYNONYM);
  EXPECT_STREQ(pInfo->GetBaseDBName(), "remote");
  EXPECT_STREQ(pInfo->GetBaseName(), "bt");
  EXPECT_EQ(pInfo->GetTableId(), 7);

  std::unique_ptr<KcTableInfo> copy(pInfo->Clone());
  // The overload taking a reference stores a copy of its own, so the unique_ptr can free its
  // object without leaving the list a dangling pointer.
  request.AddSynonymToImport(*copy);
  EXPECT_NE(request.GetSynonymsToImport().GetTail(), copy.get());
  EXPECT_STREQ(request.GetSynonymsToImport().GetTail()->GetBaseOwner(), "bo");
}

TEST(WorkbookImportTest, SortedTableNamesKeepCaseInsensitiveOrder) {
  KcTableInfoList names;
  names.SetSorted(true);
  // The vector owns the infos and the list borrows raw pointers to them.
  std::vector<std::unique_ptr<KcTableInfo>> owned;
  for (const char* name : {"orders", "Customers", "items", "ITEMS", "accounts"}) {
    owned.push_back(std::make_unique<KcTableInfo>());
    owned.back()->SetName(name);
    names.AddItemForSort(owned.back().get());
  }
  std::vector<CString> order;
  for (POSITION position = names.GetHeadPosition(); position != nullptr;) order.push_back(names.GetNext(position)->GetName());
  // Case is ignored, and an equal name goes behind those already there: "items" was added before
  // "ITEMS" and stays in front of it.
  EXPECT_EQ(order, (std::vector<CString>{"accounts", "Customers", "items", "ITEMS", "orders"}));
  // A null first argument compares as greater, which puts it after a real entry.
  EXPECT_EQ(KcTableInfoList::Compare(nullptr, owned[0].get()), 1);
}

TEST(WorkbookImportTest, ColumnInfoOwnsItsTypeAndItsCloneDoesNot) {
  KcWBColumnInfo info;
  info.SetName("id");
  // The column info takes over the new datatype. Its clone copies the name but gets a null type,
  // so the two never free the same datatype.
  info.SetType(new KcWorkbookDatatype());
  std::unique_ptr<KcWBColumnInfo> copy(info.Clone());
  EXPECT_STREQ(copy->GetName(), "id");
  EXPECT_EQ(copy->GetType(), nullptr);
}

}  // namespace
