// The table, matrix, spiral and horizon kinds driven through korbench
// --script over the sample world and its database: the Pattern category's
// kinds, each kind built by the wizard equal to kvfactory's build of the
// same kind, the table's rows, the matrix page's spin, the plain table of
// Insert Table with its rows grown by Insert Rows, and kvfactory's plain
// and bound crosstabs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_pictures.h"
#include "client/korbench/tests/graph_wizard_script_test.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::LineWith;
using korvane::test::Sections;

const std::string kBin = KORVANE_OUTPUT_DIR;
// The sample world's own query FirstOrders, which the scenes are built over
// (and kvfactory's builds too).
const char kFirstOrders[] = "SELECT OrderId, Customer, Amount FROM Orders ORDER BY OrderId LIMIT 20";

// The node lines under the first node line holding `root` (the root's own
// line and Location, and the data sets' mirrored Query lines, left out).
std::vector<std::string> Subtree(const std::string& listing, const std::string& root) {
  return korvane::test::NodeSubtree(listing, root, false);
}

int Count(const std::string& text, const std::string& what) { return korvane::test::Occurrences(text, what); }

class PatternGraphsScript : public korvane::test::GraphWizardScriptTest {
 protected:
  std::string World() override { return WorldWith({}); }
  // kvscene tree --props of kvfactory's build of the kind, with the status.
  std::string KvfactoryBuild(int kind, const std::string& options, int* status = nullptr) {
    return KvfactoryTree(kind, options, status);
  }
  static std::string FirstOrdersOption() { return std::string("--query 'FirstOrders=") + kFirstOrders + "'"; }
  // A new scene, then the wizard from step 1 over FirstOrders up to the
  // kind's first own step.
  static std::vector<std::string> ToKindSteps(const std::string& scene, const std::string& kind) {
    std::vector<std::string> lines = NewScene(scene);
    Append(lines, {"command 47066", "select dialog/#7204 Pattern", "select dialog/#7210 " + kind,
                   "click dialog/#12324 5 5", "select dialog/#7209 FirstOrders", "click dialog/#12324 5 5"});
    return lines;
  }
  // The middle of a plain table's top-left cell in the design view, "x y",
  // from the dumps of the selection (the table's box, world inches), the
  // zoom and centre, and the frame's windows (the view's size); empty when
  // a dump lacks them.
  static std::string TopLeftCellPoint(const std::string& selection, const std::string& zoomDump,
                                      const std::string& windows) {
    double left = 0, lower = 0, right = 0, upper = 0, zoom = 0, cx = 0, cy = 0;
    const size_t box = selection.find(" box ");
    if (box == std::string::npos ||
        std::sscanf(selection.c_str() + box, " box %lf,%lf,%lf,%lf", &left, &lower, &right, &upper) != 4)
      return "";
    if (std::sscanf(zoomDump.c_str(), "zoom %lf centre %lf,%lf", &zoom, &cx, &cy) != 3) return "";
    const std::string view = korvane::test::LineWith(windows, {"KcDesignView #"});
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const size_t quote = view.rfind('"');
    if (quote == std::string::npos || std::sscanf(view.c_str() + quote + 1, " %d,%d,%d,%d", &x1, &y1, &x2, &y2) != 4)
      return "";
    const double pixels = 96.0 * zoom / 100.0;
    const int x = static_cast<int>((x2 - x1) / 2.0 + (left + 0.3 - cx) * pixels);
    const int y = static_cast<int>((y2 - y1) / 2.0 - (upper - 0.1 - cy) * pixels);
    return std::to_string(x) + " " + std::to_string(y);
  }
};

TEST_F(PatternGraphsScript, ThePatternCategoryListsTheTableAndThePatterns) {
  const std::vector<std::string> sections = Run({
      "command 47066",                // 0
      "select dialog/#7204 Pattern",  // 1
      "dump items dialog/#7210",      // 2
      "click dialog/#2 5 5",          // 3
  });
  std::vector<std::string> listed;
  std::istringstream items(sections[2]);
  for (std::string line; std::getline(items, line);)
    if (line != "ok") listed.push_back(line.substr(0, line.find('\t')));
  EXPECT_EQ(listed, std::vector<std::string>({"Table", "Matrix", "Spiral", "Horizon"})) << sections[2];
}

// Each kind through its steps equals kvfactory's build: the table with
// ">>" (the sorted fields) and its defaults, the matrix with its page's
// defaults, the spiral and the horizon without steps of their own.
TEST_F(PatternGraphsScript, EachKindEqualsKvfactorysBuild) {
  std::vector<std::string> script;
  Append(script, ToKindSteps("Tab", "Table"));  // 0-8
  Append(script, {"click dialog/#7187 5 5", "click dialog/#12324 5 5", "click dialog/#12325 5 5",
                  "dump nodes Tab"});  // 9-12
  Append(script, ToKindSteps("Mat", "Matrix"));  // 13-21
  Append(script, {"dump windows dialog", "click dialog/#12325 5 5", "dump nodes Mat"});  // 22-24
  Append(script, ToKindSteps("Spi", "Spiral"));  // 25-33
  Append(script, {"dump nodes Spi"});            // 34
  Append(script, ToKindSteps("Hor", "Horizon"));  // 35-43
  Append(script, {"dump nodes Hor"});             // 44
  const std::vector<std::string> sections = Run(script);

  const std::vector<std::string> table = Subtree(sections[12], "node 6 ");
  ASSERT_GT(table.size(), 20u) << sections[12];
  EXPECT_EQ(table, Subtree(KvfactoryBuild(18129, FirstOrdersOption() + " --values Amount,Customer,OrderId"),
                           "node 6 "));
  // A title row of one cell, a header row of the sorted names, the data
  // set's row of their values.
  EXPECT_NE(sections[12].find("Table Title"), std::string::npos) << sections[12];
  const size_t amount = sections[12].find("Amount");
  const size_t customer = sections[12].find("Customer");
  EXPECT_TRUE(amount < customer && customer < sections[12].find("OrderId")) << sections[12];
  for (const char* value : {"=Amount", "=Customer", "=OrderId"})
    EXPECT_NE(sections[12].find(value), std::string::npos) << value << "\n" << sections[12];

  EXPECT_NE(LineWith(sections[22], {"\"Layout Wizard: Step 3\""}), "") << sections[22];
  EXPECT_NE(LineWith(sections[22], {"#7222", "\"4\""}), "") << sections[22];
  const std::string matrixBuild = KvfactoryBuild(18142, FirstOrdersOption());
  const std::vector<std::string> matrix = Subtree(sections[24], "node 1001 ");
  ASSERT_GT(matrix.size(), 5u) << sections[24];
  EXPECT_EQ(matrix, Subtree(matrixBuild, "node 1001 "));
  EXPECT_NE(matrixBuild.find("4.375"), std::string::npos) << matrixBuild;
  EXPECT_NE(matrixBuild.find("(-2.1875, 0)"), std::string::npos) << matrixBuild;

  const std::vector<std::string> spiral = Subtree(sections[34], "node 1001 ");
  ASSERT_GT(spiral.size(), 5u) << sections[34];
  EXPECT_EQ(spiral, Subtree(KvfactoryBuild(18143, FirstOrdersOption()), "node 1001 "));
  const std::vector<std::string> horizon = Subtree(sections[44], "node 1001 ");
  ASSERT_GT(horizon.size(), 5u) << sections[44];
  EXPECT_EQ(horizon, Subtree(KvfactoryBuild(18144, FirstOrdersOption()), "node 1001 "));
}

// The table's columns are reordered by dragging in their list (each item
// 16 pixels high): Amount dropped on OrderId goes before it, then OrderId
// dropped on the first item goes to the top; the table takes that order, as
// kvfactory's build with the columns in that order does.
TEST_F(PatternGraphsScript, DraggingInTheColumnListReordersTheTablesColumns) {
  std::vector<std::string> script = ToKindSteps("Tab", "Table");  // 0-8
  Append(script, {"click dialog/#7187 5 5", "dump items dialog/#7151",                     // 9-10
                  "drag dialog/#7151 20 6 20 40", "dump items dialog/#7151",               // 11-12
                  "drag dialog/#7151 20 40 20 4", "dump items dialog/#7151",               // 13-14
                  "click dialog/#12324 5 5", "click dialog/#12325 5 5", "dump nodes Tab"});  // 15-17
  const std::vector<std::string> sections = Run(script);
  ASSERT_EQ(sections.size(), 18u);
  const auto names = [](const std::string& items) {
    std::vector<std::string> found;
    std::istringstream in(items);
    for (std::string line; std::getline(in, line);)
      if (line != "ok") found.push_back(line.substr(0, line.find('\t')));
    return found;
  };
  EXPECT_EQ(names(sections[10]), (std::vector<std::string>{"Amount", "Customer", "OrderId"}));
  EXPECT_EQ(names(sections[12]), (std::vector<std::string>{"Customer", "Amount", "OrderId"}));
  EXPECT_EQ(names(sections[14]), (std::vector<std::string>{"OrderId", "Customer", "Amount"}));
  const std::vector<std::string> table = Subtree(sections[17], "node 6 ");
  ASSERT_GT(table.size(), 20u) << sections[17];
  EXPECT_EQ(table, Subtree(KvfactoryBuild(18129, FirstOrdersOption() + " --values OrderId,Customer,Amount"),
                           "node 6 "));
}

// On the matrix page the spin's up arrow raises the columns by one and
// checks the cell borders again.
TEST_F(PatternGraphsScript, TheMatrixSpinRaisesTheColumnsAndChecksTheBorders) {
  std::vector<std::string> script = ToKindSteps("Mat", "Matrix");  // 0-8
  Append(script, {"click dialog/#7258 5 5", "dump windows dialog", "click dialog/#7228 4 3", "dump windows dialog",
                  "click dialog/#2 5 5"});  // 9-13
  const std::vector<std::string> sections = Run(script);
  EXPECT_EQ(LineWith(sections[10], {"#7258", "checked"}), "") << sections[10];
  EXPECT_NE(LineWith(sections[12], {"#7222", "\"5\""}), "") << sections[12];
  EXPECT_NE(LineWith(sections[12], {"#7258", "checked"}), "") << sections[12];
}

// Insert Table answered No builds a table of the dialog's rows and cells,
// refusing 300 rows; Insert Rows in its top-left cell then adds two rows.
TEST_F(PatternGraphsScript, InsertTableBuildsAPlainTableAndInsertRowsGrowsIt) {
  const std::vector<std::string> first = Run({
      "command 47230",           // 0
      "click dialog/#7 5 5",     // 1 No
      "type dialog/#8223 300",   // 2
      "click dialog/#1 5 5",     // 3 refused
      "dump windows dialog",     // 4
      "type dialog/#8223 3",     // 5
      "type dialog/#8225 4",     // 6
      "click dialog/#1 5 5",     // 7
      "dump nodes Scene1",       // 8
      "dump selection",          // 9
      "dump zoom",               // 10
      "dump windows frame",      // 11
  });
  EXPECT_NE(first[0].find("message Do you want to fill the table with data from one of the queries?"),
            std::string::npos)
      << first[0];
  EXPECT_NE(first[3].find("message "), std::string::npos) << first[3];
  EXPECT_NE(LineWith(first[4], {"#8223"}), "") << first[4];
  std::string table;
  for (const std::string& line : Subtree(first[8], "node 6 table")) table += line + "\n";
  EXPECT_EQ(Count(table, "node 5 "), 3) << table;
  EXPECT_EQ(Count(table, "node 4 "), 12) << table;
  EXPECT_EQ(table.find("node 40 "), std::string::npos) << table;

  const std::string cell = TopLeftCellPoint(first[9], first[10], first[11]);
  ASSERT_NE(cell, "");
  std::vector<std::string> script = {"command 47230", "click dialog/#7 5 5", "type dialog/#8223 3",
                                     "type dialog/#8225 4", "click dialog/#1 5 5"};
  Append(script, {"click view " + cell,     // 5
                  "command 47235",          // 6
                  "type dialog/#7222 2",    // 7
                  "click dialog/#1 5 5",    // 8
                  "dump nodes Scene1"});    // 9
  const std::vector<std::string> second = Run(script);
  table.clear();
  for (const std::string& line : Subtree(second[9], "node 6 table")) table += line + "\n";
  EXPECT_EQ(Count(table, "node 5 "), 5) << second[6] << table;
}

// A right click on a cell of a table opens the cells' menu (17379): its
// Insert Rows adds rows as the command does, and it offers what the other
// menus lack (Insert Columns, Insert Cells) beside Drill-Down.
TEST_F(PatternGraphsScript, TheCellsMenuOfATableInsertsRows) {
  const std::vector<std::string> makeTable = {"command 47230", "click dialog/#7 5 5", "type dialog/#8223 3",
                                              "type dialog/#8225 4", "click dialog/#1 5 5"};
  std::vector<std::string> script = makeTable;
  Append(script, {"dump selection", "dump zoom", "dump windows frame"});  // 5-7
  const std::vector<std::string> first = Run(script);
  const std::string cell = TopLeftCellPoint(first[5], first[6], first[7]);
  ASSERT_NE(cell, "");
  script = makeTable;
  Append(script, {"click view " + cell,            // 5
                  "rclick view " + cell,           // 6
                  "menu Insert Rows...",           // 7
                  "type dialog/#7222 2",           // 8
                  "click dialog/#1 5 5",           // 9
                  "dump nodes Scene1",             // 10
                  "rclick view " + cell,           // 11
                  "menu Insert Columns...",        // 12 the cells' own items
                  "click dialog/#2 5 5",           // 13
                  "rclick view " + cell,           // 14
                  "menu Group>Group"});            // 15 the arranging menu's, not here
  const std::vector<std::string> second = Run(script);
  EXPECT_EQ(second[7], "ok\n");
  std::string table;
  for (const std::string& line : Subtree(second[10], "node 6 table")) table += line + "\n";
  EXPECT_EQ(Count(table, "node 5 "), 5) << second[7] << table;
  EXPECT_EQ(second[12], "ok\n");
  EXPECT_EQ(second[15], "failed: no item Group\n");
}

// kvfactory's crosstab: a plain one of the cells asked for, and one bound
// to a query with a data set and no rows.
TEST_F(PatternGraphsScript, KvfactoryBuildsPlainAndBoundCrosstabs) {
  const std::string plain = KvfactoryBuild(21314, "--cells 2x3");
  EXPECT_EQ(Count(plain, "node 8 "), 2) << plain;
  EXPECT_EQ(Count(plain, "node 7 "), 6) << plain;
  const std::string bound = KvfactoryBuild(21314, FirstOrdersOption() + " --values OrderId");
  EXPECT_EQ(Count(bound, "node 9 "), 1) << bound;
  EXPECT_EQ(Count(bound, "node 8 "), 0) << bound;
  EXPECT_NE(bound.find("FirstOrders"), std::string::npos) << bound;
}

// The table, matrix, spiral and horizon built by the wizard, saved,
// published and drawn by korscope over the sample database, differ from the
// same worlds drawn over an emptied copy of it: the rows are drawn.
TEST_F(PatternGraphsScript, KorscopeDrawsEachKindWithItsRows) {
  const std::string world = World();
  std::vector<std::string> script;
  Append(script, ToKindSteps("Tab", "Table"));
  Append(script, {"click dialog/#7187 5 5", "click dialog/#12324 5 5", "click dialog/#12325 5 5"});
  Append(script, ToKindSteps("Mat", "Matrix"));
  Append(script, {"click dialog/#12325 5 5"});
  Append(script, ToKindSteps("Spi", "Spiral"));
  Append(script, ToKindSteps("Hor", "Horizon"));
  script.push_back("command 57603");  // save
  const std::vector<std::string> sections = Run(script);
  EXPECT_EQ(sections.back(), "ok\n") << sections.back();
  ASSERT_EQ(korvane::test::RunCommand(Environment() + kBin + "/korreg register " + kBin + "/libkorserver.so 2>&1")
                .status,
            0);
  // Each scene as the world's start scene, published and drawn.
  auto Draw = [&](const std::string& scene, const std::string& png) {
    std::ofstream(folder + "/start.txt") << "start-scene " << scene << "\nsave\n";
    EXPECT_EQ(korvane::test::RunCommand(preamble + Environment() + kBin + "/korproj script " + folder +
                                        "/start.txt " + world + " >/dev/null 2>&1")
                  .status,
              0);
    const std::string kor = folder + "/" + scene + ".kor";
    const korvane::test::StudioRun published = korvane::test::RunCommand(
        preamble + Environment() + kBin + "/korproj publish " + world + " " + kor + " 2>&1");
    EXPECT_EQ(published.status, 0) << published.output;
    const korvane::test::StudioRun drawn = korvane::test::RunCommand(
        preamble + Environment() + kBin + "/korscope " + kor + " --png " + png + " --size 800x600 2>&1");
    EXPECT_EQ(drawn.status, 0) << drawn.output;
  };
  const struct {
    const char* scene;
    size_t pixels;
  } kinds[] = {{"Tab", 300}, {"Mat", 300}, {"Spi", 100}, {"Hor", 100}};
  for (const auto& kind : kinds) Draw(kind.scene, folder + "/" + kind.scene + ".full.png");
  const std::string demo = folder + "/demo";
  std::filesystem::copy_file(demo + "/data/demo.sqlite", folder + "/empty.sqlite");
  ASSERT_EQ(korvane::test::RunCommand("sqlite3 " + folder + "/empty.sqlite 'DELETE FROM Orders' 2>&1").status, 0);
  std::string ini;
  {
    std::stringstream text;
    text << std::ifstream(demo + "/odbc/odbc.ini").rdbuf();
    ini = text.str();
  }
  const size_t at = ini.find(demo + "/data/demo.sqlite");
  ASSERT_NE(at, std::string::npos) << ini;
  ini.replace(at, (demo + "/data/demo.sqlite").size(), folder + "/empty.sqlite");
  std::ofstream(demo + "/odbc/odbc.ini") << ini;
  for (const auto& kind : kinds) {
    Draw(kind.scene, folder + "/" + kind.scene + ".empty.png");
    korvane::test::Picture drawn;
    korvane::test::Picture bare;
    ASSERT_TRUE(drawn.Load(folder + "/" + kind.scene + ".full.png")) << kind.scene;
    ASSERT_TRUE(bare.Load(folder + "/" + kind.scene + ".empty.png")) << kind.scene;
    EXPECT_GE(korvane::test::Differences(drawn, bare).size(), kind.pixels) << kind.scene;
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
