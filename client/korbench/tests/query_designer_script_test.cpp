// The query designer driven through korbench --script on a world from
// korproj and a workbook from kwbtool over a SQLite database reached through
// real ODBC: a query made on the Query Diagram page, the insert-table dialog
// opening by itself, table boxes joined by their foreign key, columns taken
// into the design grid, the SQL the diagram makes run by sqlite3, and the
// designer's steps undone and redone.
#include <cairo.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kBin = KORVANE_OUTPUT_DIR;

std::string RunShell(const std::string& command) { return korvane::test::RunProgram("(" + command + ")").text; }

// The lines of the output that begin with the prefix, joined.
std::string LinesWith(const std::string& output, const std::string& prefix) {
  std::istringstream in(output);
  std::string found;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) found += line + "\n";
  return found;
}

class QueryDesignerScript : public korvane::test::StudioScriptTest {
 protected:
  void SetUp() override {
    StudioScriptTest::SetUp();
    ownOdbcConfiguration = true;
    database = folder + "/lite.db";
    Sql("CREATE TABLE customers(id integer primary key, name varchar(40));"
        "CREATE TABLE orders(id integer primary key, cust_id integer references customers(id), amount decimal);"
        "INSERT INTO customers VALUES(1,'Ann'),(2,'Bob'),(3,'Cy');"
        "INSERT INTO orders VALUES(1,1,10.5),(2,1,4),(3,2,7.25),(4,3,1),(5,2,3),(6,3,2.5);");
    std::ofstream(folder + "/lite.txt") << "datasource KvLite\ndbms SQLITE\n"
                                           "type 4 integer 3 2\ntype 12 varchar 1 0\ntype 3 decimal 2 1\n"
                                           "table - customers\ncolumn id integer pk\ncolumn name varchar\n"
                                           "table - orders\ncolumn id integer pk\ncolumn cust_id integer\n"
                                           "column amount decimal\n"
                                           "key 0 - orders cust_id - customers id\n"
                                           "key 0 - customers id - orders cust_id\n"
                                           "aggregate SUM SUM\naggregate COUNT COUNT\n"
                                           "operator = =\noperator <> <>\noperator > >\n";
    const std::string driver = korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so");
    std::ofstream(folder + "/odbcinst.ini") << "[SQLite3]\nDriver=" << driver << "\n";
    std::ofstream(folder + "/odbc.ini") << "[ODBC Data Sources]\nKvLite=SQLite3\n\n[KvLite]\nDriver=" << driver
                                        << "\nDatabase=" << database << "\n";
    RunShell(kBin + "/kwbtool build " + folder + "/lite.txt " + folder + "/lite.kwb > /dev/null 2>&1");
    RunShell(Environment() + kBin + "/korproj new " + folder + "/w.kpx > /dev/null 2>&1");
    ASSERT_TRUE(std::filesystem::exists(folder + "/lite.kwb"));
    ASSERT_TRUE(std::filesystem::exists(folder + "/w.kpx"));
  }
  std::string Sql(const std::string& sql) const {
    const std::string path = folder + "/query.sql";
    std::ofstream(path) << sql << "\n";
    return RunShell("sqlite3 " + database + " < " + path + " 2>&1");
  }
  std::string Korbench(const std::string& script) {
    return RunStudio(script, folder + "/w.kpx", folder + "/studio.err").output;
  }
  // A PostgreSQL server of the test's own made with the statements, the
  // data source KvPg over it, and pg.kwb built from the catalogue lines.
  void StartPostgres(const std::string& statements, const std::string& catalogue) {
    postgres = std::make_unique<korvane::test::PostgresServer>();
    ASSERT_TRUE(postgres->Start()) << postgres->Error();
    ASSERT_EQ(Psql(statements), "");
    std::ofstream(folder + "/pg.txt") << "datasource KvPg\ndbms POSTGRESQL\n" << catalogue;
    const std::string pg = korvane::test::InstalledOdbcDriverFile("psqlodbcw.so");
    std::ofstream(folder + "/odbcinst.ini", std::ios::trunc) << "[PgUnicode]\nDriver=" << pg << "\n";
    std::ofstream(folder + "/odbc.ini", std::ios::trunc) << "[ODBC Data Sources]\nKvPg=PgUnicode\n\n[KvPg]\n"
                                                         << postgres->SocketDataSource("PgUnicode");
    RunShell(kBin + "/kwbtool build " + folder + "/pg.txt " + folder + "/pg.kwb > /dev/null 2>&1");
    ASSERT_TRUE(std::filesystem::exists(folder + "/pg.kwb"));
  }
  std::string Psql(const std::string& sql) const {
    std::ofstream(folder + "/pg.sql") << sql << "\n";
    return RunShell(std::string(korvane::test::PostgresServer::kBinaries) + "/psql -X -A -t -q -v ON_ERROR_STOP=1 -h " +
                    postgres->SocketFolder() + " -p " + std::to_string(postgres->Port()) + " -d " +
                    korvane::test::PostgresServer::kDatabase + " -f " + folder + "/pg.sql 2>&1");
  }
  // A query D made as a user makes one on the Query Diagram page; the
  // insert-table dialog then opens by itself.
  std::string NewDiagramQuery(const std::string& workbook = "lite") const {
    return "command 30030\ntype dialog/#1152 " + folder + "/" + workbook +
           ".kwb\nkey dialog Return\n"
           "command 47526\n"
           "select dialog/#7350 Query Diagram\n"
           "key dialog Return\n"
           "type dialog/#7104 D\n"
           "key dialog Return\n";
  }
  // Orders, then customers, through the dialog; both boxes' columns into
  // the grid.
  static std::string TablesAndJoins() {
    return "select dialog/#1104 orders\n"
           "key dialog Return\n"
           "select dialog/#1104 customers\n"
           "key dialog Return\n"
           "key dialog Escape\n"
           "dump windows view\n"
           "click view/KcQueryListBox:orders 20 20\n"
           "command 32917\n"
           "click view/KcQueryListBox:customers 20 20\n"
           "command 32917\n"
           "dump grid frame/#51586 1 9\n";
  }

  // "X Y" of the join line of orders and customers in the tables view,
  // found by a first run on a copy of the world (the layout is the same
  // each time).
  std::string JoinLinePoint() {
    std::filesystem::copy_file(folder + "/w.kpx", folder + "/w2.kpx", std::filesystem::copy_options::overwrite_existing);
    const std::string first = RunStudio(NewDiagramQuery() + TablesAndJoins() + "dump lines view\ncommand 57603\n",
                                        folder + "/w2.kpx", folder + "/studio.err")
                                  .output;
    int x = 0;
    int y = 0;
    const size_t at = first.find("line orders.cust_id = customers.id at ");
    if (at == std::string::npos ||
        std::sscanf(first.c_str() + at, "line orders.cust_id = customers.id at %d %d", &x, &y) != 2)
      return "no line";
    return std::to_string(x) + " " + std::to_string(y);
  }

  std::string database;
  std::unique_ptr<korvane::test::PostgresServer> postgres;
};

// The designer's page shows the boxes orders and customers, joined by their
// foreign key; their columns fill the grid in each box's order; the SQL
// page shows a join that sqlite3 runs to the rows of the same join written
// by hand, and the data sheet shows as many rows.
TEST_F(QueryDesignerScript, TablesJoinedByTheirForeignKeyGiveTheSqlOfTheJoin) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "command 47035\n"
                                      "dump text view\n"
                                      "command 47033\n"
                                      "wait-idle\n"
                                      "dump grid view\n"
                                      "command 57603\n");
  EXPECT_NE(output.find("KcQueryListBox #51585 \"orders\""), std::string::npos) << output;
  EXPECT_NE(output.find("KcQueryListBox #51585 \"customers\""), std::string::npos) << output;
  EXPECT_NE(output.find("row 1: amount|cust_id|id|id|name|"), std::string::npos) << output;
  EXPECT_NE(output.find("row 2: orders|orders|orders|customers|customers|"), std::string::npos) << output;
  EXPECT_NE(output.find("row 3 hidden"), std::string::npos) << output;
  const std::string text = LinesWith(output, "text ");
  EXPECT_NE(text.find("orders.cust_id = customers.id"), std::string::npos) << output;
  // The text without its "text " prefixes, run by sqlite3.
  std::string sql;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) sql += line.substr(5) + "\n";
  const std::string rows = Sql(sql + ";");
  const std::string byHand =
      Sql("SELECT orders.amount, orders.cust_id, orders.id, customers.id, customers.name FROM orders, customers "
          "WHERE orders.cust_id = customers.id;");
  EXPECT_FALSE(rows.empty());
  EXPECT_EQ(rows, byHand) << sql;
  // Six orders, each with its customer, in the data sheet.
  EXPECT_NE(output.find("grid 6 5 "), std::string::npos) << output;
}

// Three undos take customers' columns, its join line and its box away
// (Include All twice, then Insert); three redos bring them back, the line
// with its condition.
TEST_F(QueryDesignerScript, EveryDesignerStepIsUndoneAndRedone) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "command 47035\n"
                                      "command 47034\n"
                                      "dump undo\n"
                                      "command 57643\ncommand 57643\ncommand 57643\n"
                                      "dump grid frame/#51586 1 9\n"
                                      "dump windows view\n"
                                      "command 57644\ncommand 57644\ncommand 57644\n"
                                      "dump grid frame/#51586 1 9\n"
                                      "dump windows view\n"
                                      "command 47035\n"
                                      "dump text view\n"
                                      "command 57603\n");
  const std::string undo = LinesWith(output, "undo ");
  EXPECT_EQ(undo.rfind("undo Include All\nundo Include All\nundo Insert\nundo Insert\n", 0), 0u) << output;
  // The output from each grid dump on: the first, after the undos, after
  // the redos.
  std::vector<std::string> dumps;
  for (size_t at = output.find("grid 9 "); at != std::string::npos;) {
    const size_t next = output.find("grid 9 ", at + 1);
    dumps.push_back(output.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  ASSERT_EQ(dumps.size(), 3u) << output;
  // After the undos: no column, no condition, no customers box.
  EXPECT_NE(dumps[1].find("row 1: |||||||||||\n"), std::string::npos) << dumps[1];
  EXPECT_NE(dumps[1].find("row 8: |||"), std::string::npos) << dumps[1];
  EXPECT_EQ(dumps[1].find("\"customers\""), std::string::npos) << dumps[1];
  EXPECT_NE(dumps[1].find("KcQueryListBox #51585 \"orders\""), std::string::npos) << dumps[1];
  // After the redos: everything back.
  EXPECT_NE(dumps[2].find("row 1: amount|cust_id|id|id|name|"), std::string::npos) << dumps[2];
  EXPECT_NE(dumps[2].find("row 8: orders.cust_id = customers.id|"), std::string::npos) << dumps[2];
  EXPECT_NE(dumps[2].find("KcQueryListBox #51585 \"customers\""), std::string::npos) << dumps[2];
  EXPECT_NE(dumps[2].find("text WHERE orders.cust_id = customers.id"), std::string::npos) << dumps[2];
}

// Keys reach the name column's sort order (the hidden owner row skipped);
// DESCENDING is stored in lower case with key number 1 and the SQL sorts
// by it; "asc" and a table the query lacks are refused with their messages
// and stay in the cell.
TEST_F(QueryDesignerScript, TheGridsRowsAcceptOnlyTheirEntries) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "key frame/#51586 Ctrl+Home\n"
                                      "key frame/#51586 Right Right Right Right\n"
                                      "key frame/#51586 Down Down Down Down\n"
                                      "type frame/#51586 DESCENDING\n"
                                      "key frame/#51586 Return\n"
                                      "dump grid frame/#51586 1 9\n"
                                      "key frame/#51586 Left\n"
                                      "type frame/#51586 asc\n"
                                      "key frame/#51586 Return\n"
                                      "key frame/#51586 Up\n"
                                      "key frame/#51586 Escape\n"
                                      "key frame/#51586 Up Up Up\n"
                                      "type frame/#51586 nosuch\n"
                                      "key frame/#51586 Return\n"
                                      "key frame/#51586 Escape\n"
                                      "dump grid frame/#51586 1 9\n"
                                      "dump undo\n"
                                      "command 47035\n"
                                      "dump text view\n"
                                      "command 57603\n");
  EXPECT_NE(output.find("row 6: ||||descending|"), std::string::npos) << output;
  EXPECT_NE(output.find("row 7: ||||1|"), std::string::npos) << output;
  EXPECT_NE(output.find("message 'asc' is not a valid sort entry; leave it empty for the default.\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("message There is no table nosuch in the query. Check the name or leave the cell empty.\n"),
            std::string::npos)
      << output;
  // The refused entries changed nothing; the one edit is a step.
  const size_t last = output.rfind("grid 9 ");
  EXPECT_NE(output.find("row 6: ||||descending|", last), std::string::npos) << output;
  EXPECT_NE(output.find("row 2: orders|orders|orders|customers|customers|", last), std::string::npos) << output;
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Edit Cell\nundo Include All\n", 0), 0u) << output;
  const std::string text = LinesWith(output, "text ");
  EXPECT_NE(text.find("ORDER BY customers.name DESC"), std::string::npos) << text;
}

// The formula bar's query field follows the design grid's current cell:
// typing there changes the cell's entry, Escape drops it, Enter stores it
// as one "Edit Cell" step; the insert-name command is offered in the row
// filter and not in the Table row.
TEST_F(QueryDesignerScript, TheFormulaBarEditsTheCurrentCell) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "key frame/#51586 Ctrl+Home\n"
                                      "key frame/#51586 Down Down Down Down Down Down\n"
                                      "wait-idle\n"
                                      "dump formula-bar\n"
                                      "type frame/#7406 orders.amount > 2\n"
                                      "wait-idle\n"
                                      "dump formula-bar\n"
                                      "key frame/#7406 Escape\n"
                                      "wait-idle\n"
                                      "dump formula-bar\n"
                                      "dump grid frame/#51586 8 8\n"
                                      "type frame/#7406 orders.amount > 2\n"
                                      "key frame/#7406 Return\n"
                                      "dump grid frame/#51586 8 8\n"
                                      "dump undo\n"
                                      "command 47469\n"
                                      "key dialog Escape\n"
                                      "key frame/#51586 Ctrl+Home\n"
                                      "key frame/#51586 Down\n"
                                      "wait-idle\n"
                                      "dump formula-bar\n"
                                      "command 47469\n"
                                      "command 47035\n"
                                      "dump text view\n"
                                      "command 57603\n");
  const std::string fields = LinesWith(output, "query-field ");
  EXPECT_EQ(fields,
            "query-field orders.cust_id = customers.id enabled\n"
            "query-field orders.amount > 2 enabled typed\n"
            "query-field orders.cust_id = customers.id enabled\n"
            "query-field orders enabled\n")
      << output;
  // The row filter as the tables made it, after Escape, after Return.
  EXPECT_EQ(LinesWith(output, "row 8: "),
            "row 8: orders.cust_id = customers.id||||||||||||||||\n"
            "row 8: orders.cust_id = customers.id||||||||||||||||\n"
            "row 8: orders.amount > 2||||||||||||||||\n")
      << output;
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Edit Cell\nundo Include All\n", 0), 0u) << output;
  // Offered in the row filter (its dialog opened and closed), refused in
  // the Table row.
  EXPECT_EQ(LinesWith(output, "failed"), "failed: disabled\n") << output;
  EXPECT_NE(LinesWith(output, "text ").find("WHERE orders.amount > 2"), std::string::npos) << output;
}

// The query's properties (nothing focused or selected in the tables view):
// a row limit of 0 is refused with the largest
// allowed number and the dialog stays; Escape closes it; a limit of 2 is
// one undoable step and limits the SQL.
TEST_F(QueryDesignerScript, TheQueryPropertiesRefuseARowLimitOutOfRange) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "click view 5 100\n"
                                      "command 47025\n"
                                      "click dialog/#8184 4 4\n"
                                      "type dialog/#8215 0\n"
                                      "key dialog Return\n"
                                      "dump windows dialog\n"
                                      "key dialog Escape\n"
                                      "command 47025\n"
                                      "click dialog/#8184 4 4\n"
                                      "type dialog/#8215 2\n"
                                      "key dialog Return\n"
                                      "dump undo\n"
                                      "command 47035\n"
                                      "dump text view\n"
                                      "command 57603\n");
  EXPECT_NE(output.find("message Enter a number greater than 0 and less than 2147483647 as the maximum number of "
                        "rows to retrieve, or leave the box empty for no limit.\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("CDialog #0 \"Query Properties\""), std::string::npos) << output;
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Properties\nundo Include All\n", 0), 0u) << output;
  EXPECT_NE(LinesWith(output, "text ").find("LIMIT 2"), std::string::npos) << output;
}

// On an X server: the tables-and-joins script shows the two boxes over the
// button-face background with a dark join line between them, and the main
// window is found by its title.
TEST_F(QueryDesignerScript, OnAnXServerTheBoxesAndTheirJoinLineAreShown) {
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 811));
  const std::string png = folder + "/diagram.png";
  const std::string scriptPath = folder + "/screen_script.txt";
  std::ofstream(scriptPath) << NewDiagramQuery() << TablesAndJoins() << "wait-idle 3\n"
                            << "png view " << png << "\npng view " << png << "\n";
  const std::string command = "exec env ODBCSYSINI=" + folder + " ODBCINI=" + folder + "/odbc.ini KORVANE_HOME=" +
                              folder + "/home TMP=" + folder + "/home/tmp DISPLAY=" + screen.display() +
                              " KORVANE_HEADLESS=0 " + kBin + "/korbench --size 900x700 --script " + scriptPath + " " +
                              folder + "/w.kpx >" + folder + "/screen.out 2>" + folder + "/screen.err";
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() + " xdotool search --name 'Korvane Studio' 2>/dev/null");
  screen.Stop();
  EXPECT_FALSE(run.search.empty());
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  int face = 0;
  int dark = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
      if (pixel == 0xD4D0C8) ++face;
      // Between orders (ending near x 131) and customers (from x 191).
      if (x > 140 && x < 180 && ((pixel >> 16) & 0xFF) < 64 && ((pixel >> 8) & 0xFF) < 64 && (pixel & 0xFF) < 64)
        ++dark;
    }
  cairo_surface_destroy(picture);
  EXPECT_GT(face, width * height / 3);
  EXPECT_GT(dark, 20);
}

// An SQL edit on top of the designer's steps blocks Undo in the designer
// until it is undone on the SQL page; a designer step on top of an SQL
// edit blocks Undo on the SQL page the same way.
TEST_F(QueryDesignerScript, AnSqlEditBlocksUndoInTheDesigner) {
  const std::string output = Korbench(NewDiagramQuery() +
                                      "select dialog/#1104 orders\n"
                                      "key dialog Return\n"
                                      "key dialog Escape\n"
                                      "command 47035\n"
                                      "type view x\n"
                                      "command 47034\n"
                                      "command 57643\n"
                                      "command 47035\n"
                                      "command 57643\n"
                                      "command 47034\n"
                                      "command 57643\n"
                                      "dump windows view\n"
                                      "command 57603\n");
  // Only the designer's undo under the SQL edit is refused.
  const size_t refused = output.find("failed: disabled");
  EXPECT_NE(refused, std::string::npos) << output;
  EXPECT_EQ(output.find("failed", refused + 1), std::string::npos) << output;
  // The SQL page's undo and then the designer's took the box away.
  EXPECT_EQ(output.find("KcQueryListBox #51585 \"orders\""), std::string::npos) << output;
}

// The parts of the output from each line that begins with the prefix on.
std::vector<std::string> Dumps(const std::string& output, const std::string& prefix) {
  std::vector<std::string> dumps;
  for (size_t at = output.find(prefix); at != std::string::npos;) {
    const size_t next = output.find(prefix, at + 1);
    dumps.push_back(output.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return dumps;
}

// An SQL edit undone before the designer is entered leaves the diagram and
// its steps standing. A text that the diagram does not make is rebuilt as
// its boxes when the designer is entered, and the steps of the old diagram
// (a box moved: its window went) leave the history, so the designer's undo
// stays refused under the edit. The edit undone on the SQL page, the
// designer rebuilds the old text with new boxes, and its undo reaches
// nothing of the old diagram: only the query's creation is left.
TEST_F(QueryDesignerScript, AnSqlEditIsRebuiltAsItsBoxesAndTheOldDiagramsStepsGo) {
  const std::string sqlUndos = "command 57643\n"  // SELECT name FROM customers: seven steps
                               "command 57643\ncommand 57643\ncommand 57643\n"
                               "command 57643\ncommand 57643\ncommand 57643\n";
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "drag view/KcQueryListBox:orders 20 -8 60 52\n"
                                      "command 47035\n"
                                      "type view x\n"
                                      "command 57643\n"
                                      "command 47034\n"
                                      "dump undo\n"
                                      "command 47035\n"
                                      "key view Ctrl+a\n"
                                      "type view SELECT name FROM customers\n"
                                      "command 47034\n"
                                      "dump windows view\n"
                                      "dump grid frame/#51586 1 9\n"
                                      "dump undo\n"
                                      "command 57643\n"
                                      "command 47035\n" +
                                      sqlUndos +
                                      "command 47034\n"
                                      "dump windows view\n"
                                      "dump undo\n"
                                      "command 57643\n"
                                      "dump undo\n"
                                      "command 57603\n");
  const std::vector<std::string> undos = Dumps(output, "undo Move\n");
  // The undone edit: every designer step still there.
  ASSERT_FALSE(undos.empty()) << output;
  EXPECT_EQ(LinesWith(undos[0], "undo ").rfind("undo Move\nundo Include All\nundo Include All\nundo Insert\n", 0), 0u)
      << output;
  // TablesAndJoins' own dump, the rebuilt diagram, the old text rebuilt.
  const std::vector<std::string> views = Dumps(output, "KcQueryTablesView ");
  ASSERT_EQ(views.size(), 3u) << output;
  // The box and the column of the typed text.
  EXPECT_NE(views[1].find("KcQueryListBox #51585 \"customers\""), std::string::npos) << views[1];
  EXPECT_EQ(views[1].find("\"orders\""), std::string::npos) << views[1];
  EXPECT_NE(views[1].find("row 1: name||"), std::string::npos) << views[1];
  EXPECT_NE(views[1].find("row 2: customers||"), std::string::npos) << views[1];
  const std::string rebuiltUndo = LinesWith(views[1], "undo ");
  EXPECT_EQ(rebuiltUndo.rfind("undo Typing\n", 0), 0u) << output;
  EXPECT_EQ(rebuiltUndo.find("Move"), std::string::npos) << output;
  EXPECT_EQ(rebuiltUndo.find("Insert"), std::string::npos) << output;
  EXPECT_EQ(rebuiltUndo.find("Include All"), std::string::npos) << output;
  // Only the designer's undo under the edit is refused.
  const size_t refused = output.find("failed: disabled");
  EXPECT_NE(refused, std::string::npos) << output;
  EXPECT_EQ(output.find("failed", refused + 1), std::string::npos) << output;
  // The old text rebuilt: both boxes again; only the creation to undo.
  EXPECT_NE(views[2].find("KcQueryListBox #51585 \"orders\""), std::string::npos) << views[2];
  EXPECT_NE(views[2].find("KcQueryListBox #51585 \"customers\""), std::string::npos) << views[2];
  EXPECT_EQ(LinesWith(views[2], "undo "), "undo New Query\n") << output;
  EXPECT_NE(output.find("redo New Query\n"), std::string::npos) << output;
  std::ifstream errors(folder + "/studio.err");
  const std::string err((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
  EXPECT_EQ(err.find("AddressSanitizer"), std::string::npos) << err;
}

// A text that the diagram cannot show keeps the frame on the SQL page with
// its reason: unknown to the diagram, several statements, comments that
// the user does not let go. Let go, the comments' text becomes its box.
TEST_F(QueryDesignerScript, AnSqlTextTheDiagramCannotShowKeepsTheSqlPage) {
  const std::string output = Korbench(NewDiagramQuery() +
                                      "select dialog/#1104 orders\n"
                                      "key dialog Return\n"
                                      "key dialog Escape\n"
                                      "command 47035\n"
                                      "type view x\n"
                                      "command 47034\n"
                                      "dump windows view\n"
                                      "key view Ctrl+a\n"
                                      "type view SELECT id FROM orders; SELECT id FROM customers\n"
                                      "command 47034\n"
                                      "dump windows view\n"
                                      "key view Ctrl+a\n"
                                      "type view SELECT id FROM customers -- the ids\n"
                                      "command 47034\n"
                                      "click dialog/#7 5 5\n"
                                      "dump windows view\n"
                                      "command 47034\n"
                                      "click dialog/#6 5 5\n"
                                      "dump windows view\n"
                                      "command 57603\n");
  const std::vector<std::string> messages = Dumps(output, "message ");
  ASSERT_EQ(messages.size(), 4u) << output;
  const char* const reasons[] = {
      "message The diagram cannot be shown: the SQL text is not in a form the diagram knows.\n",
      "message The SQL text holds several statements. The diagram does not support them.\n",
      "message The SQL text holds comments, which the diagram may remove. Go on?\n",
      "message The SQL text holds comments, which the diagram may remove. Go on?\n",
  };
  for (size_t index = 0; index < 3; ++index) {
    EXPECT_EQ(messages[index].rfind(reasons[index], 0), 0u) << messages[index];
    EXPECT_NE(messages[index].find("KcSqlView #59650"), std::string::npos) << messages[index];
  }
  EXPECT_EQ(messages[3].rfind(reasons[3], 0), 0u) << messages[3];
  EXPECT_NE(messages[3].find("KcQueryListBox #51585 \"customers\""), std::string::npos) << messages[3];
  EXPECT_EQ(messages[3].find("\"orders\""), std::string::npos) << messages[3];
  EXPECT_EQ(output.find("failed"), std::string::npos) << output;
}

// A join line's condition sits between two others in the row filter; its
// deletion takes the line and only its condition away, and the undo puts
// the condition back where it stood. A deleted table box takes its
// columns, its line and its condition with it; the undo brings back the
// box, the line, the grid and the filter as they were.
TEST_F(QueryDesignerScript, DeletedTablesAndJoinsComeBackAsTheyStood) {
  const std::string filter =
      "key frame/#51586 Ctrl+Home\n"
      "key frame/#51586 Down Down Down Down Down Down\n"
      "type frame/#51586 customers.id > 0 AND orders.cust_id = customers.id AND orders.amount > 2\n"
      "key frame/#51586 Return\n";
  const std::string point = JoinLinePoint();
  const std::string click = "click frame/KcQueryTablesView " + point + "\n";
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() + filter + click +
                                      "dump lines view\n"
                                      "command 57632\n"
                                      "dump grid frame/#51586 8 8\n"
                                      "dump lines view\n"
                                      "command 57643\n"
                                      "dump grid frame/#51586 8 8\n"
                                      "dump lines view\n"
                                      "click frame/KcQueryTablesView/KcQueryListBox:customers 20 20\n"
                                      "command 57632\n"
                                      "dump grid frame/#51586 1 9\n"
                                      "dump windows view\n"
                                      "dump lines view\n"
                                      "command 57643\n"
                                      "dump grid frame/#51586 1 9\n"
                                      "dump windows view\n"
                                      "dump lines view\n"
                                      "dump undo\n"
                                      "command 57644\n"
                                      "dump grid frame/#51586 1 2\n"
                                      "dump undo\n"
                                      "command 57603\n");
  EXPECT_NE(output.find("line orders.cust_id = customers.id at " + point + " selected"), std::string::npos) << point << output;
  const std::vector<std::string> grids = Dumps(output, "grid 9 ");
  // TablesAndJoins dumps the first.
  ASSERT_EQ(grids.size(), 6u) << output;
  EXPECT_NE(grids[1].find("row 8: customers.id > 0 AND orders.amount > 2|"), std::string::npos) << grids[1];
  EXPECT_EQ(grids[1].find("line "), std::string::npos) << grids[1];
  const std::string whole = "row 8: customers.id > 0 AND orders.cust_id = customers.id AND orders.amount > 2|";
  EXPECT_NE(grids[2].find(whole), std::string::npos) << grids[2];
  EXPECT_NE(grids[2].find("line orders.cust_id = customers.id"), std::string::npos) << grids[2];
  // The box deleted: its columns, line and condition go.
  EXPECT_NE(grids[3].find("row 1: amount|cust_id|id|||"), std::string::npos) << grids[3];
  EXPECT_EQ(grids[3].find("orders.cust_id = customers.id"), std::string::npos) << grids[3];
  EXPECT_EQ(grids[3].find("\"customers\""), std::string::npos) << grids[3];
  // And back, as they were.
  EXPECT_NE(grids[4].find("row 1: amount|cust_id|id|id|name|"), std::string::npos) << grids[4];
  EXPECT_NE(grids[4].find("row 2: orders|orders|orders|customers|customers|"), std::string::npos) << grids[4];
  EXPECT_NE(grids[4].find(whole), std::string::npos) << grids[4];
  EXPECT_NE(grids[4].find("KcQueryListBox #51585 \"customers\""), std::string::npos) << grids[4];
  EXPECT_NE(grids[4].find("line orders.cust_id = customers.id"), std::string::npos) << grids[4];
  EXPECT_NE(output.find("\nredo Delete\n"), std::string::npos) << output;
  EXPECT_NE(grids[5].find("row 1: amount|cust_id|id|||"), std::string::npos) << grids[5];
  // The new step dropped the undone join deletion.
  EXPECT_NE(output.find("undo Delete\nundo Edit Cell\nundo Include All\n"), std::string::npos) << output;
}

// The rectangles "L,T,R,B" of the table boxes in a windows dump.
std::vector<std::array<int, 4>> BoxRectangles(const std::string& dump) {
  std::vector<std::array<int, 4>> boxes;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    if (line.find("KcQueryListBox #51585") == std::string::npos) continue;
    std::array<int, 4> box{};
    if (std::sscanf(line.substr(line.rfind('"') + 1).c_str(), " %d,%d,%d,%d", &box[0], &box[1], &box[2], &box[3]) == 4)
      boxes.push_back(box);
  }
  return boxes;
}

// A box dragged by its caption is one "Move" step and dragged by its frame
// one "Resize" step, its line following; a drag that ends where it
// started records nothing; each undo puts the box back.
TEST_F(QueryDesignerScript, MovingAndResizingABoxAreStepsOfTheirOwn) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "dump lines view\n"
                                      "drag view/KcQueryListBox:customers 20 -8 20 -8\n"
                                      "drag view/KcQueryListBox:orders 20 -8 60 52\n"
                                      "dump windows view\n"
                                      "dump lines view\n"
                                      "drag view/KcQueryListBox:orders -5 20 -45 20\n"
                                      "dump windows view\n"
                                      "dump undo\n"
                                      "command 57643\n"
                                      "dump windows view\n"
                                      "command 57643\n"
                                      "dump windows view\n"
                                      "dump lines view\n"
                                      "command 57644\n"
                                      "dump windows view\n"
                                      "command 57603\n");
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Resize\nundo Move\nundo Include All\n", 0), 0u) << output;
  std::vector<std::array<int, 4>> orders;
  for (const std::string& dump : Dumps(output, "KcQueryTablesView")) {
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
      if (line.find("\"orders\"") != std::string::npos) orders.push_back(BoxRectangles(line).at(0));
  }
  // TablesAndJoins' own dump, moved, resized, undone twice, redone.
  ASSERT_EQ(orders.size(), 6u) << output;
  const std::array<int, 4> start = orders[0];
  const std::array<int, 4> moved{start[0] + 40, start[1] + 60, start[2] + 40, start[3] + 60};
  EXPECT_EQ(orders[1], moved);
  EXPECT_EQ(orders[2], (std::array<int, 4>{moved[0] - 40, moved[1], moved[2], moved[3]}));
  EXPECT_EQ(orders[3], moved);
  EXPECT_EQ(orders[4], start);
  EXPECT_EQ(orders[5], moved);
  // The line followed the box down and back.
  const std::vector<std::string> lines = Dumps(output, "line ");
  ASSERT_EQ(lines.size(), 3u) << output;
  EXPECT_NE(lines[0].substr(0, lines[0].find('\n')), lines[1].substr(0, lines[1].find('\n')));
  EXPECT_EQ(lines[0].substr(0, lines[0].find('\n')), lines[2].substr(0, lines[2].find('\n')));
}

// Cell edits undone: a sort order takes its key number back with it; a key
// number that another column gave up restores the whole grid. Hiding the
// aggregate row and clearing the grid are steps; their undos show the row
// and the cells again.
TEST_F(QueryDesignerScript, CellEditsRowsAndClearingAreUndoneWithTheirRelatedCells) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "key frame/#51586 Ctrl+Home\n"
                                      "key frame/#51586 Down Down Down Down\n"
                                      "type frame/#51586 ascending\n"
                                      "key frame/#51586 Right Right Right Right\n"
                                      "type frame/#51586 descending\n"
                                      "key frame/#51586 Down\n"
                                      "type frame/#51586 1\n"
                                      "key frame/#51586 Return\n"
                                      "dump grid frame/#51586 6 7\n"
                                      "command 57643\n"
                                      "dump grid frame/#51586 6 7\n"
                                      "command 57643\n"
                                      "dump grid frame/#51586 6 7\n"
                                      "command 57644\n"
                                      "command 57644\n"
                                      "dump grid frame/#51586 6 7\n"
                                      "command 47491\n"
                                      "dump grid frame/#51586 5 5\n"
                                      "command 47269\n"
                                      "dump grid frame/#51586 1 8\n"
                                      "dump undo\n"
                                      "command 57643\n"
                                      "command 57643\n"
                                      "dump grid frame/#51586 1 8\n"
                                      "command 57603\n");
  const std::vector<std::string> grids = Dumps(output, "grid 9 ");
  // TablesAndJoins dumps the first.
  ASSERT_EQ(grids.size(), 8u) << output;
  // The key number 1 taken from the first column, which gets 2.
  EXPECT_NE(grids[1].find("row 6: ascending||||descending|"), std::string::npos) << grids[1];
  EXPECT_NE(grids[1].find("row 7: 2||||1|"), std::string::npos) << grids[1];
  // Undone: the whole grid as it was.
  EXPECT_NE(grids[2].find("row 6: ascending||||descending|"), std::string::npos) << grids[2];
  EXPECT_NE(grids[2].find("row 7: 1||||2|"), std::string::npos) << grids[2];
  // The sort order undone takes its key number with it.
  EXPECT_NE(grids[3].find("row 6: ascending|||||"), std::string::npos) << grids[3];
  EXPECT_NE(grids[3].find("row 7: 1|||||"), std::string::npos) << grids[3];
  EXPECT_NE(grids[4].find("row 7: 2||||1|"), std::string::npos) << grids[4];
  EXPECT_NE(grids[5].find("row 5 hidden"), std::string::npos) << grids[5];
  EXPECT_NE(grids[6].find("row 1: ||||||"), std::string::npos) << grids[6];
  EXPECT_NE(grids[6].find("row 8: |"), std::string::npos) << grids[6];
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Clear Grid\nundo Aggregate Row\nundo Edit Cell\nundo Edit Cell\n"
                                              "undo Edit Cell\nundo Include All\n", 0),
            0u)
      << output;
  EXPECT_NE(grids[7].find("row 1: amount|cust_id|id|id|name|"), std::string::npos) << grids[7];
  EXPECT_NE(grids[7].find("row 5: |"), std::string::npos) << grids[7];
  EXPECT_NE(grids[7].find("row 7: 2||||1|"), std::string::npos) << grids[7];
  EXPECT_NE(grids[7].find("row 8: orders.cust_id = customers.id|"), std::string::npos) << grids[7];
}

// The join properties of the selected line: its row in the join grid, an
// operator the workbook lacks refused with the dialog kept open, "<>"
// applied to the line and its condition as one step that undoes. The table
// properties of a box: another box's alias refused, a new alias renames the
// box and its grid cells as one step.
TEST_F(QueryDesignerScript, JoinAndTablePropertiesAreStepsOfTheirDialogs) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() + "click view " + JoinLinePoint() + "\n" +
                                      "command 47025\n"
                                      "dump grid dialog/#51707\n"
                                      "type dialog/#51707 nosuch\n"
                                      "key dialog/#51707 Return\n"
                                      "dump windows dialog\n"
                                      "type dialog/#51707 <>\n"
                                      "key dialog/#51707 Return\n"
                                      "dump lines view\n"
                                      "dump grid frame/#51586 8 8\n"
                                      "command 57643\n"
                                      "dump lines view\n"
                                      "dump grid frame/#51586 8 8\n"
                                      "command 57644\n"
                                      "click view/KcQueryListBox:customers 20 20\n"
                                      "command 47025\n"
                                      "type dialog/#8172 ORDERS\n"
                                      "key dialog Return\n"
                                      "type dialog/#8170 the buyers\n"
                                      "type dialog/#8172 cu\n"
                                      "key dialog Return\n"
                                      "dump grid frame/#51586 1 8\n"
                                      "dump windows view\n"
                                      "dump undo\n"
                                      "command 57643\n"
                                      "dump grid frame/#51586 2 8\n"
                                      "dump windows view\n"
                                      "command 57603\n");
  EXPECT_NE(output.find("grid 1 3 top 1 left 1\nrow 0: orders|Operator|customers\nrow 1: cust_id|=|id\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("message 'nosuch' is not a valid operator; enter an item of the list.\n"), std::string::npos)
      << output;
  EXPECT_NE(output.find("\"Join Properties\""), std::string::npos) << output;
  const std::vector<std::string> lines = Dumps(output, "line ");
  ASSERT_EQ(lines.size(), 2u) << output;
  EXPECT_EQ(lines[0].rfind("line orders.cust_id <> customers.id", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("row 8: orders.cust_id <> customers.id|"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("line orders.cust_id = customers.id", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("row 8: orders.cust_id = customers.id|"), std::string::npos) << lines[1];
  EXPECT_NE(output.find("message 'ORDERS' already exists.\n"), std::string::npos) << output;
  const std::vector<std::string> grids = Dumps(output, "grid 9 ");
  ASSERT_EQ(grids.size(), 5u) << output;
  EXPECT_NE(grids[3].find("row 2: orders|orders|orders|cu|cu|"), std::string::npos) << grids[3];
  EXPECT_NE(grids[3].find("KcQueryListBox #51585 \"cu\""), std::string::npos) << grids[3];
  // The join condition in the row filter follows the alias, and back.
  EXPECT_NE(grids[3].find("row 8: orders.cust_id <> cu.id|"), std::string::npos) << grids[3];
  EXPECT_NE(grids[4].find("row 8: orders.cust_id <> customers.id|"), std::string::npos) << grids[4];
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Properties\nundo Properties\nundo Include All\n", 0), 0u) << output;
  EXPECT_NE(grids[4].find("row 2: orders|orders|orders|customers|customers|"), std::string::npos) << grids[4];
  EXPECT_NE(grids[4].find("KcQueryListBox #51585 \"customers\""), std::string::npos) << grids[4];
}

// "Return the number of rows" in the query properties adds a "*" column
// with COUNT (the hidden aggregate row shown first, as a step of its own),
// and the SQL counts; the undo takes the column away.
TEST_F(QueryDesignerScript, TheRowCountPropertyAddsACountColumn) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "key frame/#51586 Ctrl+Home\n"
                                      "command 47491\n"
                                      "command 47025\n"
                                      "click dialog/#8212 4 4\n"
                                      "key dialog Return\n"
                                      "dump grid frame/#51586 1 5\n"
                                      "dump undo\n"
                                      "command 47035\n"
                                      "dump text view\n"
                                      "command 47034\n"
                                      "command 57643\n"
                                      "dump grid frame/#51586 1 5\n"
                                      "command 57603\n");
  const std::vector<std::string> grids = Dumps(output, "grid 9 ");
  ASSERT_EQ(grids.size(), 3u) << output;
  EXPECT_NE(grids[1].find("row 1: amount|cust_id|id|id|name|*|"), std::string::npos) << grids[1];
  EXPECT_NE(grids[1].find("row 5: |||||COUNT|"), std::string::npos) << grids[1];
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Properties\nundo Aggregate Row\nundo Aggregate Row\n", 0), 0u)
      << output;
  EXPECT_NE(LinesWith(output, "text ").find("COUNT(*)"), std::string::npos) << output;
  EXPECT_NE(grids[2].find("row 1: amount|cust_id|id|id|name||"), std::string::npos) << grids[2];
  EXPECT_EQ(grids[2].find("COUNT"), std::string::npos) << grids[2];
}

// A column dragged onto a column of another box joins them as one step; a
// column dropped on the grid's field row is included at that column; one
// dropped on the row filter past its text is added after it, qualified by
// its box's alias.
TEST_F(QueryDesignerScript, ColumnsDraggedFromABoxJoinOrFillTheGrid) {
  // The boxes' client areas begin 6 and 24 pixels into their windows; the
  // grid's 1 pixel into its window, with a 12-pixel header and 18-pixel
  // rows (the owner row hidden). The presses lie apart, so that no two
  // make a double click.
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "drag view/KcQueryListBox:orders 40 5 201 -10\n"
                                      "dump lines view\n"
                                      "dump undo\n"
                                      "drag view/KcQueryListBox:orders 20 5 119 143\n"
                                      "drag view/KcQueryListBox:orders 60 5 470 252\n"
                                      "dump grid frame/#51586 1 8\n"
                                      "dump undo\n"
                                      "command 57643\ncommand 57643\ncommand 57643\n"
                                      "dump lines view\n"
                                      "dump grid frame/#51586 1 8\n"
                                      "command 57603\n");
  const std::vector<std::string> lines = Dumps(output, "line orders.cust_id");
  ASSERT_EQ(lines.size(), 2u) << output;
  EXPECT_NE(lines[0].find("line orders.amount = customers.id"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("undo Create Join\n"), std::string::npos) << lines[0];
  const std::vector<std::string> grids = Dumps(output, "grid 9 ");
  ASSERT_EQ(grids.size(), 3u) << output;
  EXPECT_NE(grids[1].find("row 1: amount|amount|cust_id|id|id|name|"), std::string::npos) << grids[1];
  EXPECT_NE(grids[1].find("row 8: orders.cust_id = customers.id AND orders.amount = customers.id orders.amount|"),
            std::string::npos)
      << grids[1];
  EXPECT_NE(grids[1].find("undo Edit Cell\nundo Include Field\nundo Create Join\n"), std::string::npos) << grids[1];
  EXPECT_EQ(lines[1].find("orders.amount"), std::string::npos) << lines[1];
  EXPECT_NE(grids[2].find("row 1: amount|cust_id|id|id|name|"), std::string::npos) << grids[2];
  EXPECT_NE(grids[2].find("row 8: orders.cust_id = customers.id|"), std::string::npos) << grids[2];
}

// The cursors of a column dragged from a box: 21233 over the row filter,
// 206 over the field row, the stop cursor over empty space of the tables
// view (where a drop does nothing). A box is never narrower than 20 pixels.
TEST_F(QueryDesignerScript, DraggedColumnsShowTheirCursorsAndBoxesKeepTheirMinimumWidth) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "drag view/KcQueryListBox:orders 20 5 470 252\n"
                                      "dump drag-cursor view/KcQueryListBox:orders\n"
                                      "drag view/KcQueryListBox:orders 40 5 119 143\n"
                                      "dump drag-cursor view/KcQueryListBox:orders\n"
                                      "drag view/KcQueryListBox:orders 60 5 -12 50\n"
                                      "dump drag-cursor view/KcQueryListBox:orders\n"
                                      "dump undo\n"
                                      "drag view/KcQueryListBox:orders -5 20 195 20\n"
                                      "dump windows view\n"
                                      "command 57603\n");
  EXPECT_EQ(LinesWith(output, "drag-cursor "), "drag-cursor 21233\ndrag-cursor 206\ndrag-cursor 1\n") << output;
  // The filter took the text, the field row the column; empty space nothing.
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Include Field\nundo Edit Cell\nundo Include All\n", 0), 0u)
      << output;
  const std::vector<std::string> windows = Dumps(output, "KcQueryTablesView");
  ASSERT_FALSE(windows.empty()) << output;
  std::vector<std::array<int, 4>> orders;
  std::istringstream in(windows.back());
  for (std::string line; std::getline(in, line);)
    if (line.find("\"orders\"") != std::string::npos) orders = BoxRectangles(line);
  ASSERT_EQ(orders.size(), 1u) << windows.back();
  EXPECT_EQ(orders[0][2] - orders[0][0], 20) << windows.back();
}

// The parameter box: a parameter inserted through its menu (with the
// default type) is listed;
// dragged onto the Aggregate row it shows the stop cursor and is not
// dropped; onto the field row, 21233, and its name is added to the cell.
// The box stays docked when its caption is dragged, and the query menu's
// Parameters hides it. The table box menu includes its column; the join
// line menu deletes the join.
TEST_F(QueryDesignerScript, TheParameterBoxAndTheContextMenusActOnWhatWasClicked) {
  const std::string point = JoinLinePoint();
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "rclick frame/KcQueryParameterListBox 20 20\n"
                                      "menu Insert Parameter\n"
                                      "key dialog Return\n"
                                      "key dialog Return\n"
                                      "dump items frame/KcQueryParameterListBox\n"
                                      "drag frame/KcQueryParameterListBox 20 5 68 222\n"
                                      "dump drag-cursor frame/KcQueryParameterListBox\n"
                                      "drag frame/KcQueryParameterListBox 40 5 68 168\n"
                                      "dump drag-cursor frame/KcQueryParameterListBox\n"
                                      "dump grid frame/#51586 1 5\n"
                                      "dump windows view\n"
                                      "drag frame/KcQueryParameterListBox 30 -8 -100 60\n"
                                      "dump windows view\n"
                                      "rclick view/KcQueryListBox:customers 20 5\n"
                                      "menu Include Field\n"
                                      "rclick view " + point + "\n"
                                      "menu Delete Join\n"
                                      "dump lines view\n"
                                      "dump grid frame/#51586 1 8\n"
                                      "rclick view 5 100\n"
                                      "menu Parameters\n"
                                      "dump windows view\n"
                                      "command 57603\n");
  EXPECT_NE(output.find("Param1\t"), std::string::npos) << output;
  EXPECT_EQ(LinesWith(output, "drag-cursor "), "drag-cursor 1\ndrag-cursor 21233\n") << output;
  const std::vector<std::string> grids = Dumps(output, "grid 9 ");
  ASSERT_EQ(grids.size(), 3u) << output;
  EXPECT_NE(grids[1].find("row 1: amount|cust_id|id Param1|id|name|"), std::string::npos) << grids[1];
  EXPECT_NE(grids[1].find("row 5: ||||||"), std::string::npos) << grids[1];
  // Docked where it was after the caption drag.
  const std::vector<std::string> windows = Dumps(output, "KcQueryTablesView");
  ASSERT_EQ(windows.size(), 4u) << output;
  const auto parameterBox = [](const std::string& dump) {
    const size_t at = dump.find("KcQueryParameterListBox");
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  };
  EXPECT_NE(parameterBox(windows[1]), "");
  EXPECT_EQ(parameterBox(windows[2]), parameterBox(windows[1]));
  EXPECT_EQ(parameterBox(windows[3]), "") << windows[3];
  // Include Field took customers' first column; Delete Join took the line
  // and its condition.
  EXPECT_NE(grids[2].find("row 1: amount|cust_id|id Param1|id|name|id|"), std::string::npos) << grids[2];
  EXPECT_NE(grids[2].find("row 8: |"), std::string::npos) << grids[2];
  EXPECT_EQ(output.find("line orders.cust_id"), std::string::npos) << output;
}

// Whole columns through the header strip (columns 128 pixels wide, the
// strip 12 high): a click selects one, a Shift click extends; Copy, Insert
// Column, Delete and Paste act on the selection; a selected column dragged
// by its header moves, a border dragged resizes; each is one step, and the
// grid's menu offers Insert Column over selected columns only.
TEST_F(QueryDesignerScript, WholeColumnsAreCopiedInsertedDeletedPastedMovedAndResized) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "click frame/#51586 40 5\n"
                                      "click frame/#51586 170 5 Shift\n"
                                      "command 57634\n"
                                      "command 32899\n"
                                      "dump grid frame/#51586 1 2\n"
                                      "command 57632\n"
                                      "dump grid frame/#51586 1 2\n"
                                      "click frame/#51586 50 5\n"
                                      "command 57637\n"
                                      "dump grid frame/#51586 1 2\n"
                                      "click frame/#51586 60 5\n"
                                      "drag frame/#51586 90 6 330 6\n"
                                      "dump grid frame/#51586 1 2\n"
                                      "drag frame/#51586 256 4 300 4\n"
                                      "dump grid frame/#51586 1 2\n"
                                      "dump undo\n"
                                      "rclick frame/#51586 100 30\n"
                                      "menu Insert Column\n"
                                      "rclick frame/#51586 100 5\n"
                                      "menu Insert Column\n"
                                      "dump grid frame/#51586 1 1\n"
                                      "command 57643\ncommand 57643\ncommand 57643\n"
                                      "dump grid frame/#51586 1 2\n"
                                      "command 57603\n");
  const std::vector<std::string> grids = Dumps(output, "grid 9 ");
  ASSERT_EQ(grids.size(), 8u) << output;
  // An empty column before the two selected, which stay selected.
  EXPECT_NE(grids[1].find("row 1: |amount|cust_id|id|id|name|"), std::string::npos) << grids[1];
  EXPECT_NE(grids[1].find("selected 2 3\n"), std::string::npos) << grids[1];
  EXPECT_NE(grids[2].find("row 1: |id|id|name|"), std::string::npos) << grids[2];
  EXPECT_NE(grids[2].find("row 2: |orders|customers|customers|"), std::string::npos) << grids[2];
  // Pasted before the selected (empty) first column, with their tables.
  EXPECT_NE(grids[3].find("row 1: amount|cust_id||id|id|name|"), std::string::npos) << grids[3];
  EXPECT_NE(grids[3].find("row 2: orders|orders||orders|customers|customers|"), std::string::npos) << grids[3];
  // amount moved before the third column.
  EXPECT_NE(grids[4].find("row 1: cust_id|amount||id|id|name|"), std::string::npos) << grids[4];
  EXPECT_NE(grids[4].find("selected 2 2\n"), std::string::npos) << grids[4];
  EXPECT_NE(grids[5].find("widths 128|172|128|"), std::string::npos) << grids[5];
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Resize\nundo Drag Column\nundo Paste\nundo Delete\nundo Insert Column\n"
                                             "undo Include All\n",
                                             0),
            0u)
      << output;
  // Over a cell the menu has no Insert Column; over the header it has.
  EXPECT_NE(output.find("failed: no item Insert Column"), std::string::npos) << output;
  EXPECT_NE(grids[6].find("row 1: |cust_id|amount||"), std::string::npos) << grids[6];
  // Three undos: the insert, the resize, the move.
  EXPECT_NE(grids[7].find("row 1: amount|cust_id||id|id|name|"), std::string::npos) << grids[7];
  EXPECT_NE(grids[7].find("widths 128|128|128|"), std::string::npos) << grids[7];
}

// The drop-down cells' lists (F4 opens one below the cell): the sort
// order's three choices, "(not sorted)" emptying the sort and its key; the
// field row of an empty column offers every box's qualified columns and a
// pick fills the table; the aggregates come with "(No Aggregate)" last and
// a pick renames the default display name; Delete empties a cell.
TEST_F(QueryDesignerScript, DropDownCellsOfferTheirRowsChoices) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "key frame/#51586 Ctrl+Home\n"
                                      "key frame/#51586 Right Right Right Right Down Down Down Down\n"
                                      "key frame/#51586 F4\n"
                                      "dump items frame/#51586/#51495\n"
                                      "key frame/#51586 Down Return\n"
                                      "dump grid frame/#51586 6 7\n"
                                      "key frame/#51586 F4\n"
                                      "key frame/#51586 Down Return\n"
                                      "dump grid frame/#51586 6 7\n"
                                      "key frame/#51586 Ctrl+Home\n"
                                      "key frame/#51586 Right Right Right Right Right F4\n"
                                      "dump items frame/#51586/#51495\n"
                                      "key frame/#51586 Down Return\n"
                                      "key frame/#51586 Ctrl+Home\n"
                                      "key frame/#51586 Down Down Down F4\n"
                                      "dump items frame/#51586/#51495\n"
                                      "key frame/#51586 Down Return\n"
                                      "dump grid frame/#51586 1 5\n"
                                      "key frame/#51586 Delete\n"
                                      "dump grid frame/#51586 5 5\n"
                                      "dump undo\n"
                                      "command 57603\n");
  const std::string items = LinesWith(output, "ascending\t") + LinesWith(output, "descending\t") +
                            LinesWith(output, "(not sorted)\t");
  EXPECT_EQ(std::count(items.begin(), items.end(), '\n'), 3) << output;
  const std::vector<std::string> grids = Dumps(output, "grid 9 ");
  ASSERT_EQ(grids.size(), 5u) << output;
  EXPECT_NE(grids[1].find("row 6: ||||descending|"), std::string::npos) << grids[1];
  EXPECT_NE(grids[1].find("row 7: ||||1|"), std::string::npos) << grids[1];
  EXPECT_NE(grids[2].find("row 6: ||||||"), std::string::npos) << grids[2];
  EXPECT_NE(grids[2].find("row 7: ||||||"), std::string::npos) << grids[2];
  // The qualified columns of both boxes, in code-point order.
  const size_t fields = output.find("customers.id\t");
  ASSERT_NE(fields, std::string::npos) << output;
  const std::vector<std::string> qualified{"customers.id", "customers.name", "orders.amount", "orders.cust_id",
                                           "orders.id"};
  size_t at = fields;
  for (const std::string& name : qualified) {
    at = output.find(name + "\t", at);
    EXPECT_NE(at, std::string::npos) << name << "\n" << output;
  }
  EXPECT_NE(output.find("(No Aggregate)\t"), std::string::npos) << output;
  EXPECT_NE(grids[3].find("row 1: amount|cust_id|id|id|name|name|"), std::string::npos) << grids[3];
  EXPECT_NE(grids[3].find("row 2: orders|orders|orders|customers|customers|customers|"), std::string::npos) << grids[3];
  EXPECT_NE(grids[3].find("row 5: SUM|"), std::string::npos) << grids[3];
  EXPECT_EQ(grids[3].find("row 4: amount|"), std::string::npos) << grids[3];
  // Delete on the aggregate cell, whose whole text shows selected, empties
  // it as one more step.
  EXPECT_NE(grids[4].find("row 5: ||"), std::string::npos) << grids[4];
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Edit Cell\nundo Edit Cell\nundo Edit Cell\nundo Edit Cell\n"
                                             "undo Edit Cell\n",
                                             0),
            0u)
      << output;
}

// The editor line of each design grid dump: "editor R C #ID sel S E
// [modified] [caret-keys]: TEXT" or "editor none".
std::vector<std::string> EditorLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("editor ", 0) == 0) lines.push_back(line);
  return lines;
}

// A cell's editor is an edit control over the cell: F2 (the formula bar
// hidden) opens the display name's edit box with the caret at the end,
// Home and Right move the caret, typed text goes in where it stands,
// Shift+End selects the rest and Delete removes it as part of the entry;
// Return stores the entry as one step.
TEST_F(QueryDesignerScript, TheCellEditorHasACaretAndTypingGoesInWhereItStands) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "command 36888\n"
                                      "key frame/#51586 Ctrl+Home\n"
                                      "key frame/#51586 Down Down\n"
                                      "key frame/#51586 F2\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "key frame/#51586 Home Right\n"
                                      "type frame/#51586 XY\n"
                                      "key frame/#51586 Shift+End\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "dump undo\n"
                                      "key frame/#51586 Delete\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "key frame/#51586 Return\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "dump undo\n"
                                      "command 57603\n");
  EXPECT_EQ(EditorLines(output), (std::vector<std::string>{"editor none", "editor 4 1 #51588 sel 6 6 caret-keys: amount",
                                                           "editor 4 1 #51588 sel 3 8 modified caret-keys: aXYmount",
                                                           "editor 4 1 #51588 sel 3 3 modified caret-keys: aXY",
                                                           "editor none"}))
      << output;
  // The cell keeps its text until the entry is stored.
  const std::string rest = "|cust_id|id|id1|name||||||||||||\n";
  EXPECT_EQ(LinesWith(output, "row 4: "), "row 4: amount" + rest + "row 4: amount" + rest + "row 4: amount" + rest +
                                              "row 4: amount" + rest + "row 4: aXY" + rest)
      << output;
  // The entry's step is in the list while it is typed, and stays the one
  // step when the entry is stored.
  const std::string steps = "undo Edit Cell\nundo Include All\nundo Include All\nundo Insert\nundo Insert\n";
  const std::string undo = LinesWith(output, "undo ");
  EXPECT_EQ(undo.rfind(steps, 0), 0u) << output;
  EXPECT_NE(undo.find(steps, steps.size()), std::string::npos) << output;
}

// The pending entry: typing opens the editor on the typed text and starts
// the cell's Edit Cell step at once; Escape takes the step out of the list
// and leaves the cell as it was; an undo while an entry is typed drops it
// and shows the cell's text again; a stored entry (Right stores it and
// moves on) is undone and redone with the cell current again.
TEST_F(QueryDesignerScript, AnEntryIsOneStepFromItsFirstKeyUntilItIsStoredOrDropped) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "key frame/#51586 Ctrl+Home\n"
                                      "key frame/#51586 Down Down\n"
                                      "type frame/#51586 Total\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "dump undo\n"
                                      "key frame/#51586 Escape\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "dump undo\n"
                                      "type frame/#51586 Sum\n"
                                      "command 57643\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "dump undo\n"
                                      "type frame/#51586 Total\n"
                                      "key frame/#51586 Right\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "dump undo\n"
                                      "command 57643\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "command 57644\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "command 57603\n");
  EXPECT_EQ(EditorLines(output), (std::vector<std::string>{"editor none", "editor 4 1 #51588 sel 5 5 modified: Total",
                                                           "editor none", "editor 4 1 #51588 sel 0 6: amount",
                                                           "editor none", "editor 4 1 #51588 sel 0 6: amount",
                                                           "editor 4 1 #51588 sel 0 5: Total"}))
      << output;
  const std::string rest = "|cust_id|id|id1|name||||||||||||\n";
  EXPECT_EQ(LinesWith(output, "row 4: "), "row 4: amount" + rest + "row 4: amount" + rest + "row 4: amount" + rest +
                                              "row 4: amount" + rest + "row 4: Total" + rest + "row 4: amount" + rest +
                                              "row 4: Total" + rest)
      << output;
  // While typed, after Escape, after the undo of the typed entry (whose
  // step waits to be redone), after the stored one.
  const std::string before = "undo Include All\nundo Include All\nundo Insert\nundo Insert\nundo New Query\n";
  const std::string lists = LinesWith(output, "undo ") + LinesWith(output, "redo ");
  EXPECT_EQ(lists, "undo Edit Cell\n" + before + before + before + "undo Edit Cell\n" + before + "redo Edit Cell\n")
      << output;
}

// Copy and Paste work on the editor's text: the copied selection goes in
// at the caret as part of the entry, with its line breaks and tabs taken
// out; the stored entry is one step, and its undo gives the cell back.
TEST_F(QueryDesignerScript, PastedTextGoesInAtTheEditorsCaret) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "command 36888\n"
                                      "key frame/#51586 Ctrl+Home\n"
                                      "key frame/#51586 Down Down\n"
                                      "key frame/#51586 F2\n"
                                      "key frame/#51586 Shift+Home\n"
                                      "command 57634\n"
                                      "key frame/#51586 End\n"
                                      "command 57637\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "key frame/#51586 Return\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "command 57643\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "dump undo\n"
                                      "command 57603\n");
  EXPECT_EQ(EditorLines(output), (std::vector<std::string>{"editor none",
                                                           "editor 4 1 #51588 sel 12 12 modified caret-keys: amountamount",
                                                           "editor none", "editor 4 1 #51588 sel 0 6: amount"}))
      << output;
  const std::string rest = "|cust_id|id|id1|name||||||||||||\n";
  EXPECT_EQ(LinesWith(output, "row 4: "),
            "row 4: amount" + rest + "row 4: amount" + rest + "row 4: amountamount" + rest + "row 4: amount" + rest)
      << output;
  EXPECT_NE(output.find("redo Edit Cell\n"), std::string::npos) << output;
}

// Backspace with a selection in the editor takes the selection only, in
// the entry; without one it takes the character before the caret.
TEST_F(QueryDesignerScript, BackspaceTakesTheSelectionOrOneCharacter) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "command 36888\n"
                                      "key frame/#51586 Ctrl+Home\n"
                                      "key frame/#51586 Down Down\n"
                                      "key frame/#51586 F2\n"
                                      "key frame/#51586 Shift+Left Shift+Left\n"
                                      "key frame/#51586 BackSpace\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "key frame/#51586 BackSpace\n"
                                      "dump grid frame/#51586 4 4\n"
                                      "key frame/#51586 Escape\n"
                                      "dump undo\n"
                                      "command 57603\n");
  EXPECT_EQ(EditorLines(output), (std::vector<std::string>{"editor none", "editor 4 1 #51588 sel 4 4 modified caret-keys: amou",
                                                           "editor 4 1 #51588 sel 3 3 modified caret-keys: amo"}))
      << output;
  // Escape dropped the entry and its step.
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Include All\n", 0), 0u) << output;
}

// A double click on a cell opens its editor with the caret keys and the
// caret at the character under the pointer; typed text goes in there.
TEST_F(QueryDesignerScript, ADoubleClickPutsTheCaretUnderThePointer) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "dblclick frame/#51586 24 20\n"
                                      "dump grid frame/#51586 1 1\n"
                                      "type frame/#51586 X\n"
                                      "key frame/#51586 Return\n"
                                      "dump grid frame/#51586 1 1\n"
                                      "command 57603\n");
  int caret = -1;
  int end = -2;
  const size_t at = output.find("editor 1 1 #51496 sel ");
  ASSERT_NE(at, std::string::npos) << output;
  ASSERT_EQ(std::sscanf(output.c_str() + at, "editor 1 1 #51496 sel %d %d", &caret, &end), 2) << output;
  EXPECT_EQ(caret, end) << output;
  EXPECT_GT(caret, 0) << output;
  EXPECT_LT(caret, 6) << output;
  EXPECT_NE(output.find(" caret-keys: amount\n", at), std::string::npos) << output;
  const std::string stored = "row 1: " + std::string("amount").insert(static_cast<size_t>(std::max(0, caret)), "X") + "|";
  EXPECT_NE(output.find(stored), std::string::npos) << stored << "\n" << output;
}

// A click on an item of an open drop-down list picks it. The list drops
// below the lower pane's edge here (the sort order of the fifth column);
// it is a pop-up, so it shows whole and takes the click. Then a field
// cell clicked (the grid shows from its third column): its list, scrolled
// to the cell's item, picks the item under the pointer.
TEST_F(QueryDesignerScript, AClickOnAnOpenListPicksTheItemUnderThePointer) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() +
                                      "key frame/#51586 Ctrl+Home\n"
                                      "key frame/#51586 Right Right Right Right Down Down Down Down\n"
                                      "key frame/#51586 F4\n"
                                      "click frame/#51586/#51495 10 20\n"
                                      "dump grid frame/#51586 6 7\n"
                                      "click frame/#51586 24 20\n"
                                      "key frame/#51586 F4\n"
                                      "dump items frame/#51586/#51495\n"
                                      "click frame/#51586/#51495 10 8\n"
                                      "dump grid frame/#51586 1 2\n"
                                      "dump undo\n"
                                      "command 57603\n");
  EXPECT_NE(output.find("row 6: ||||descending|"), std::string::npos) << output;
  EXPECT_NE(output.find("row 7: ||||1|"), std::string::npos) << output;
  EXPECT_NE(output.find("amount\t0,-16,"), std::string::npos) << output;
  EXPECT_NE(output.find("row 1: amount|cust_id|cust_id|id|name|"), std::string::npos) << output;
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Edit Cell\nundo Edit Cell\nundo Include All\n", 0), 0u) << output;
}

// The join grid's operator cell opens the workbook's operators with F4; a
// pick becomes the row's operator, and OK applies it to the line.
TEST_F(QueryDesignerScript, TheJoinGridsOperatorCellOffersTheWorkbooksOperators) {
  const std::string output = Korbench(NewDiagramQuery() + TablesAndJoins() + "click view " + JoinLinePoint() + "\n" +
                                      "command 47025\n"
                                      "key dialog/#51707 F4\n"
                                      "dump items dialog/#51707/#51495\n"
                                      "key dialog/#51707 Down Return\n"
                                      "dump grid dialog/#51707\n"
                                      "key dialog/#51707 Return\n"
                                      "dump lines view\n"
                                      "dump undo\n"
                                      "command 57603\n");
  EXPECT_NE(output.find("=\t0,0,"), std::string::npos) << output;
  EXPECT_NE(output.find("<>\t0,"), std::string::npos) << output;
  EXPECT_NE(output.find(">\t0,"), std::string::npos) << output;
  EXPECT_NE(output.find("row 1: cust_id|<>|id\n"), std::string::npos) << output;
  EXPECT_NE(output.find("line orders.cust_id <> customers.id"), std::string::npos) << output;
  EXPECT_EQ(LinesWith(output, "undo ").rfind("undo Properties\n", 0), 0u) << output;
}

// Enter in a table box adds its selected column to the grid; a double
// click on the join line opens the join properties; a parameter dragged
// onto the row filter goes into it.
TEST_F(QueryDesignerScript, EnterInABoxAddsItsColumnAndADoubleClickOnALineShowsItsProperties) {
  const std::string point = JoinLinePoint();
  const std::string output = Korbench(NewDiagramQuery() +
                                      "select dialog/#1104 orders\n"
                                      "key dialog Return\n"
                                      "select dialog/#1104 customers\n"
                                      "key dialog Return\n"
                                      "key dialog Escape\n"
                                      "click view/KcQueryListBox:orders 20 5\n"
                                      "key view/KcQueryListBox:orders Return\n"
                                      "dump grid frame/#51586 1 2\n"
                                      "dblclick view " + point + "\n"
                                      "dump windows dialog\n"
                                      "key dialog Escape\n"
                                      "rclick frame/KcQueryParameterListBox 20 20\n"
                                      "menu Insert Parameter\n"
                                      "key dialog Return\n"
                                      "key dialog Return\n"
                                      "drag frame/KcQueryParameterListBox 20 5 68 282\n"
                                      "dump grid frame/#51586 8 8\n"
                                      "command 57603\n");
  EXPECT_NE(output.find("row 1: amount|"), std::string::npos) << output;
  EXPECT_NE(output.find("row 2: orders|"), std::string::npos) << output;
  EXPECT_NE(output.find("\"Join Properties\""), std::string::npos) << output;
  EXPECT_NE(output.find("row 8: orders.cust_id = customers.id Param1|"), std::string::npos) << output;
}

// Every table of a 200-table workbook chained by foreign keys, chosen at
// once in the dialog: 200 boxes, none overlapping another, and 199 join
// conditions; the time beside two tables is printed.
TEST_F(QueryDesignerScript, TwoHundredTablesGiveTwoHundredBoxesAndTheirChainOfJoins) {
  std::ofstream fixture(folder + "/big.txt");
  fixture << "datasource KvLite\ndbms SQLITE\ntype 4 integer 3 2\n";
  for (int table = 0; table < 200; ++table) {
    fixture << "table - T" << table << "\ncolumn id integer pk\n";
    for (int column = 1; column < 10; ++column) fixture << "column c" << column << " integer\n";
  }
  for (int table = 1; table < 200; ++table) fixture << "key 0 - T" << table << " c1 - T" << table - 1 << " id\n";
  fixture.close();
  RunShell(kBin + "/kwbtool build " + folder + "/big.txt " + folder + "/big.kwb > /dev/null 2>&1");
  ASSERT_TRUE(std::filesystem::exists(folder + "/big.kwb"));
  // Each run on a world of its own (the first is saved).
  std::filesystem::copy_file(folder + "/w.kpx", folder + "/w2.kpx");
  auto timed = [&](const std::string& choose, const std::string& world) {
    const auto start = std::chrono::steady_clock::now();
    const std::string output = RunStudio(NewDiagramQuery("big") + choose +
                                             "key dialog Return\n"
                                             "key dialog Escape\n"
                                             "dump windows view\n"
                                             "dump grid frame/#51586 8 8\n"
                                             "command 57603\n",
                                         folder + "/" + world, folder + "/studio.err")
                                   .output;
    return std::make_pair(output, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  };
  const auto [all, allSeconds] = timed("key dialog/#1104 Home\nkey dialog/#1104 Shift+End\n", "w.kpx");
  const auto [two, twoSeconds] = timed("key dialog/#1104 Home\nkey dialog/#1104 Shift+Down\n", "w2.kpx");
  std::printf("200 tables: %.2f s; two tables: %.2f s\n", allSeconds, twoSeconds);
  const std::vector<std::array<int, 4>> boxes = BoxRectangles(all);
  ASSERT_EQ(boxes.size(), 200u) << all.substr(0, 4000);
  for (size_t a = 0; a < boxes.size(); ++a)
    for (size_t b = a + 1; b < boxes.size(); ++b)
      EXPECT_FALSE(boxes[a][0] < boxes[b][2] && boxes[b][0] < boxes[a][2] && boxes[a][1] < boxes[b][3] &&
                   boxes[b][1] < boxes[a][3])
          << a << " " << b;
  const std::string filter = LinesWith(all, "row 8: ");
  size_t conditions = 0;
  for (size_t at = filter.find(" = "); at != std::string::npos; at = filter.find(" = ", at + 1)) ++conditions;
  EXPECT_EQ(conditions, 199u) << filter.substr(0, 400);
  EXPECT_EQ(BoxRectangles(two).size(), 2u) << two;
}

// On PostgreSQL every name the server would fold is delimited in the SQL
// the diagram makes, the aliases too (a column "Name" as much as "Länge"),
// and psql runs it. Showing owners in the options captions the open box
// with its owner at once.
TEST_F(QueryDesignerScript, OnPostgreSqlNamesTheServerWouldFoldAreDelimited) {
  ASSERT_NO_FATAL_FAILURE(StartPostgres(
      "CREATE TABLE \"Straßen\"(\"Länge\" numeric, \"Name\" varchar(20));"
      "INSERT INTO \"Straßen\" VALUES (1.5, 'Ring'), (2.25, 'Allee');",
      "type 3 numeric 2 1\ntype 12 varchar 1 0\ntable public Straßen\ncolumn Länge numeric\ncolumn Name varchar\n"
      "aggregate SUM SUM\naggregate COUNT COUNT\n"));
  const std::string output = Korbench(NewDiagramQuery("pg") +
                                      "select dialog/#1104 Straßen\n"
                                      "key dialog Return\n"
                                      "key dialog Escape\n"
                                      "click view/KcQueryListBox:Straßen 20 20\n"
                                      "command 32917\n"
                                      "dump windows view\n"
                                      "command 47020\n"
                                      "select dialog/#12320 Workspace\n"
                                      "click dialog/#7402 5 5\n"
                                      "click dialog/#1 5 5\n"
                                      "dump windows view\n"
                                      "command 47035\n"
                                      "dump text view\n"
                                      "command 57603\n");
  EXPECT_NE(output.find("KcQueryListBox #51585 \"Straßen\""), std::string::npos) << output;
  EXPECT_NE(output.find("KcQueryListBox #51585 \"Straßen (public)\""), std::string::npos) << output;
  std::string sql;
  std::istringstream lines(LinesWith(output, "text "));
  for (std::string line; std::getline(lines, line);) sql += line.substr(5) + "\n";
  EXPECT_NE(sql.find("\"Straßen\".\"Länge\" AS \"Länge\""), std::string::npos) << output;
  EXPECT_NE(sql.find("\"Straßen\".\"Name\" AS \"Name\""), std::string::npos) << output;
  EXPECT_EQ(Psql(sql + " ORDER BY 1;"), "1.5|Ring\n2.25|Allee\n") << sql;
}

}  // namespace KORVANE_FILE_NAMESPACE
