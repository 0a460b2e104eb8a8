// The property sheets of a workbook's tables and columns, driven through
// korbench --script on the sample workbook built by kwbtool: Return on a
// table or column item opens its sheet, a changed description is one
// undoable step named after the sheet, Save writes it and Edit Undo takes
// it back; the items' context menus run their commands.
#include <gtest/gtest.h>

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

}  // namespace KORVANE_FILE_NAMESPACE
