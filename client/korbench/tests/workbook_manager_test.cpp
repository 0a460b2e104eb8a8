// The studio's workbook manager: entries found by workbook, database, a
// query's workbook reference and a catalogue's data source; the current
// workbook and its database.
#include <gtest/gtest.h>

#include "client/korbench/query/dbms.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_query_info.h"
#include "common/dblink/conn_info.h"
#include "workbook/workbook.h"

namespace KORVANE_FILE_NAMESPACE {

// Puts three workbooks in one manager, one kept in a file, one in a database and one catalogue of
// a connected database, and looks each up by the keys that suit it. The second half follows the
// catalogue as it becomes current, loses its database and is removed. The steps build on each
// other, so their order matters.
TEST(WorkbookManager, AReferenceFindsItsWorkbookByFileAndStorage) {
  KcWorkbook file, stored, catalogue;
  file.SetDisplayName("Sales");
  file.SetFileName("/w/sales.kwb");
  stored.SetDisplayName("Kept");
  stored.SetFileName("Kept");
  stored.SetSavedInDatabase(true);
  stored.SetStorageDataSource("Repo");
  catalogue.SetDisplayName("Orders");
  KcDbConnInfoODBC info("c", "OrdersDsn", "", "", "");
  KcDbms database(&info);
  KcWorkbookManager manager;
  manager.AddWorkbook(&catalogue, &database, false, true);
  manager.AddWorkbook(&file, nullptr, false);
  manager.AddWorkbook(&stored, nullptr, false);

  KcWorkbookQueryInfo reference;
  reference.SetWorkbook(&file);
  ASSERT_NE(manager.FindWorkbookInfoForQuery(reference), nullptr);
  EXPECT_EQ(manager.FindWorkbookInfoForQuery(reference)->workbook, &file);
  reference.SetWorkbook(&stored);
  ASSERT_NE(manager.FindWorkbookInfoForQuery(reference), nullptr);
  EXPECT_EQ(manager.FindWorkbookInfoForQuery(reference)->workbook, &stored);
  // The reference keeps what SetWorkbook took from the workbook, so it still says "Repo" after
  // this change and no longer matches.
  stored.SetStorageDataSource("repo");
  EXPECT_EQ(manager.FindWorkbookInfoForQuery(reference), nullptr) << "the storage data source compares exactly";
  reference.SetWorkbook(&catalogue);
  EXPECT_EQ(manager.FindWorkbookInfoForQuery(reference), nullptr) << "a catalogue has no file to name";

  // Unlike the storage data source above, a connection's data source matches whatever its case:
  // "ordersdsn" finds "OrdersDsn".
  ASSERT_NE(manager.FindWorkbookInfoByDataSource("ordersdsn"), nullptr);
  EXPECT_EQ(manager.FindWorkbookInfoByDataSource("ordersdsn")->workbook, &catalogue);
  EXPECT_EQ(manager.FindWorkbookInfoByDatabase(&database)->workbook, &catalogue);
  // Two entries were added with a null database, yet null finds neither of them.
  EXPECT_EQ(manager.FindWorkbookInfoByDatabase(nullptr), nullptr);

  EXPECT_EQ(manager.GetCurrentDatabase(), nullptr);
  manager.SetCurrentWorkbook(&catalogue);
  EXPECT_EQ(manager.GetCurrentDatabase(), &database);
  EXPECT_EQ(database.GetCatalogWorkbook(), &catalogue) << "the database takes the current workbook";
  manager.ForgetDbms(&database);
  EXPECT_EQ(manager.GetCurrentDatabase(), nullptr);
  EXPECT_EQ(manager.FindWorkbookInfoByDataSource("OrdersDsn"), nullptr) << "no database, no data source";
  manager.RemoveWorkbook(&catalogue);
  EXPECT_EQ(manager.GetCurrentWorkbook(), nullptr);
  EXPECT_EQ(manager.FindWorkbookInfo(&catalogue), nullptr);
  // SetCurrentWorkbook gave the database a pointer to a local workbook; it is cleared here, before
  // the locals are destroyed.
  database.SetWorkbook(nullptr);
}

}  // namespace KORVANE_FILE_NAMESPACE
