// The property sheets of a workbook's tables and columns, driven through
// korbench --script on the sample workbook built by kwbtool: Return on a
// table or column item opens its sheet, a changed description is one
// undoable step named after the sheet, Save writes it and Edit Undo takes
// it back; the items' context menus run their commands.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::RunCommand;
using korvane::test::StudioRun;

const std::string kBin = KORVANE_OUTPUT_DIR;
const std::string kTree = "bar:World/#17132";

class WorkbookSheetsScript : public korvane::test::StudioScriptTest {
 protected:
  void SetUp() override {
    StudioScriptTest::SetUp();
    workbook = folder + "/sales.kwb";
    ASSERT_EQ(RunCommand(kBin + "/kwbtool build " + KORVANE_SOURCE_DIR +
                         "/client/korbench/tests/data/workbooks/sales.txt " + workbook + " > /dev/null 2>&1")
                  .status,
              0);
  }
  std::string Dump() { return RunCommand(kBin + "/kwbtool dump " + workbook + " 2>&1").output; }
  std::string workbook;
};

TEST_F(WorkbookSheetsScript, TableAndColumnSheetsChangeDescriptionsUndoably) {
  const StudioRun run = RunStudio("select " + kTree + " sales>Data>customers\n"  // 0
                                  "key " + kTree + " Return\n"                   // 1
                                  "type dialog/#2103 Buyers of goods\n"          // 2
                                  "click dialog/#1 5 5\n"                        // 3
                                  "dump undo\n"                                  // 4
                                  "select " + kTree + " sales>Data>customers>name\n"
                                  "key " + kTree + " Return\n"
                                  "type dialog/#2093 Full name\n"
                                  "click dialog/#1 5 5\n"
                                  "dump undo\n"
                                  "click " + kTree + " 5 5\n"
                                  "command 47267\n",
                                  workbook);
  // dump undo ends its list with "ok".
  EXPECT_EQ(run.output, "ok\nok\nok\nok\nundo Table Properties\nok\nok\nok\nok\nok\nundo Column Properties\n"
                        "undo Table Properties\nok\nok\nok\n");
  const std::string saved = Dump();
  EXPECT_NE(saved.find("table customers table description=Buyers of goods\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("column name type=varchar code=12 description=Full name "), std::string::npos)
      << saved;

  // Undone from the Edit menu (routed to the tree as the active bar) and
  // saved: the column's description goes, the table's stays.
  const StudioRun undone = RunStudio("select " + kTree + " sales>Data>customers>name\n"
                                     "key " + kTree + " Return\n"
                                     "type dialog/#2093 Other\n"
                                     "click dialog/#1 5 5\n"
                                     "click " + kTree + " 5 5\n"
                                     "command 57643\n"
                                     "command 47267\n",
                                     workbook);
  EXPECT_EQ(undone.output.find("failed"), std::string::npos) << undone.output;
  const std::string after = Dump();
  EXPECT_NE(after.find("column name type=varchar code=12 description=Full name "), std::string::npos)
      << after;
  EXPECT_NE(after.find("description=Buyers of goods"), std::string::npos) << after;
}

// The context menu of the selected item (the Menu key): a table's
// Properties (cancelled: nothing to undo) and Delete, the workbook's Save.
TEST_F(WorkbookSheetsScript, ContextMenusRunTheItemsCommands) {
  const StudioRun run = RunStudio("select " + kTree + " sales>Data>customers\n"
                                  "key " + kTree + " Menu\n"
                                  "menu Properties\n"
                                  "key dialog Escape\n"
                                  "dump undo\n"
                                  "select " + kTree + " sales>Data>orders\n"
                                  "key " + kTree + " Menu\n"
                                  "menu Delete\n"
                                  "dump undo\n"
                                  "select " + kTree + " sales\n"
                                  "key " + kTree + " Menu\n"
                                  "menu Save\n",
                                  workbook);
  EXPECT_EQ(run.output, "ok\nok\nok\nok\nok\nok\nok\nok\nundo Delete Table\nok\nok\nok\nok\n");
  const std::string saved = Dump();
  EXPECT_EQ(saved.find("table orders"), std::string::npos) << saved;
  EXPECT_NE(saved.find("table customers"), std::string::npos) << saved;
}

// customers' Relationships page: New offers customers' own primary key on
// both sides (refused, 2228); orders.cust_id repeats the key customers has
// (2229); orders.amount is of another type group than id (2240); b.x is
// added in both tables as one undoable step. A cancelled sheet deletes
// nothing; a deletion on the page goes with its reverse key when the sheet
// is applied, and Edit Undo brings both back.
TEST_F(WorkbookSheetsScript, TheRelationshipsPageAddsChecksAndDeletesKeysUndoably) {
  const std::string open = "select " + kTree + " sales>Data>customers\n"
                           "key " + kTree + " Return\n"
                           "select dialog/#12320 Relationships\n";
  const StudioRun added = RunStudio(open +
                                    "click dialog/#2135 5 5\n"
                                    "click dialog/#1 5 5\n"
                                    "key dialog Return\n"
                                    "select dialog/#2146 orders\n"
                                    "select dialog/#2148 cust_id\n"
                                    "click dialog/#1 5 5\n"
                                    "key dialog Return\n"
                                    "select dialog/#2148 amount\n"
                                    "click dialog/#1 5 5\n"
                                    "key dialog Return\n"
                                    "select dialog/#2146 b\n"
                                    "select dialog/#2148 x\n"
                                    "click dialog/#1 5 5\n"
                                    "click dialog/#1 5 5\n"
                                    "dump undo\n"
                                    "click " + kTree + " 5 5\n"
                                    "command 47267\n",
                                    workbook);
  for (const char* message : {"message A relationship cannot hold the same table.column on both sides.\n",
                              "message A matching relationship already exists.\n",
                              "message A relationship can only join columns of comparable data types.\n"})
    EXPECT_NE(added.output.find(message), std::string::npos) << message << added.output;
  EXPECT_NE(added.output.find("undo Table Properties\n"), std::string::npos) << added.output;
  EXPECT_EQ(added.output.find("failed"), std::string::npos) << added.output;
  const std::string saved = Dump();
  EXPECT_NE(saved.find("key type=1 customers(id) -> b(x) one-to-many\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("key type=1 b(x) -> customers(id) one-to-one\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("orders(amount)"), std::string::npos) << saved;

  // The first key (to orders.cust_id) deleted and the sheet cancelled: no
  // step. Deleted and applied: orders' page no longer shows the reverse key.
  // Edit Undo brings both back.
  const StudioRun deleted = RunStudio(open +
                                      "click dialog/#2137 5 5\n"
                                      "key dialog Return\n"
                                      "click dialog/#2 5 5\n"
                                      "dump undo\n" +
                                      open +
                                      "click dialog/#2137 5 5\n"
                                      "key dialog Return\n"
                                      "click dialog/#1 5 5\n"
                                      "select " + kTree + " sales>Data>orders\n"
                                      "key " + kTree + " Return\n"
                                      "select dialog/#12320 Relationships\n"
                                      "dump windows dialog\n"
                                      "key dialog Escape\n"
                                      "click " + kTree + " 5 5\n"
                                      "command 57643\n"
                                      "command 47267\n",
                                      workbook);
  EXPECT_EQ(deleted.output.find("failed"), std::string::npos) << deleted.output;
  const size_t orders = deleted.output.find("\"Table Properties - orders\"");
  ASSERT_NE(orders, std::string::npos) << deleted.output;
  EXPECT_EQ(deleted.output.substr(0, orders).find("undo "), std::string::npos) << deleted.output;
  EXPECT_NE(deleted.output.find("Edit #2187 \"\"", orders), std::string::npos) << deleted.output;
  const std::string back = Dump();
  EXPECT_NE(back.find("key type=0 customers(id) -> orders(cust_id) one-to-many\n"), std::string::npos) << back;
  EXPECT_NE(back.find("key type=0 orders(cust_id) -> customers(id) one-to-one\n"), std::string::npos) << back;
  EXPECT_NE(back.find("key type=1 customers(id) -> b(x) one-to-many\n"), std::string::npos) << back;
}

// The column page names a data type by the first of its names the type list
// holds (a collection tries its type name first, which the list does not
// hold) and shows a collection's base type from the list of the workbook's
// other types; the main window's title starts with the current workbook's
// file name.
TEST_F(WorkbookSheetsScript, TheColumnPageShowsACollectionsBaseTypeAndTheTitleNamesTheWorkbook) {
  const std::string text = folder + "/sets.txt";
  const std::string sets = folder + "/sets.kwb";
  std::ofstream(text) << "datasource sets\n"
                         "type 4 integer 3 2 ext=int4\n"
                         "type 2000 setofint 0 7 ext=set(int4) base=int4\n"
                         "table - t\n"
                         "column c setofint\n"
                         "column n integer\n";
  ASSERT_EQ(RunCommand(kBin + "/kwbtool build " + text + " " + sets + " > /dev/null 2>&1").status, 0);
  const StudioRun run = RunStudio("select " + kTree + " sets>Data>t>c\n"
                                  "key " + kTree + " Return\n"
                                  "dump windows dialog\n"
                                  "key dialog Escape\n"
                                  "select " + kTree + " sets>Data>t>n\n"
                                  "key " + kTree + " Return\n"
                                  "dump windows dialog\n"
                                  "key dialog Escape\n"
                                  "dump windows\n",
                                  sets);
  const size_t second = run.output.find("\"Column Properties - n\"");
  ASSERT_NE(second, std::string::npos) << run.output;
  const std::string collection = run.output.substr(0, second);
  const std::string plain = run.output.substr(second);
  EXPECT_NE(collection.find("Edit #2020 \"set(int4)\""), std::string::npos) << collection;
  EXPECT_NE(collection.find("Edit #2217 \"int4\""), std::string::npos) << collection;
  EXPECT_NE(plain.find("Edit #2020 \"int4\""), std::string::npos) << plain;
  EXPECT_NE(plain.find("Edit #2217 \"\""), std::string::npos) << plain;
  EXPECT_NE(plain.find("KcMainFrame #0 \"sets.kwb - Korvane Studio\""), std::string::npos) << plain;
}

}  // namespace KORVANE_FILE_NAMESPACE
