// New queries through the query wizard, driven through korbench --script
// on a world from korproj and a workbook from kwbtool over a SQLite
// database reached through real ODBC (a data source of the test's own): the
// new-query dialog, the simple wizard to Finish and the offer to run the
// query, the summarising branch, the refusals, Cancel leaving no query, and
// the saved query's SQL run by sqlite3 on the database.
#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kBin = KORVANE_OUTPUT_DIR;

using korvane::test::LineWith;
using korvane::test::Sections;

std::string RunShell(const std::string& command) { return korvane::test::RunProgram("(" + command + ")").text; }

// The one line of the dump that begins with the prefix, without it; empty
// when there is none.
std::string DumpLine(const std::string& dump, const std::string& prefix) {
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return std::string();
}

class QueryWizardScript : public korvane::test::StudioScriptTest {
 protected:
  void SetUp() override {
    StudioScriptTest::SetUp();
    ownOdbcConfiguration = true;
    database = folder + "/lite.db";
    Sql("CREATE TABLE customers(id integer primary key, name varchar(40));"
        "CREATE TABLE orders(id integer primary key, cust_id integer references customers(id), amount decimal);"
        "INSERT INTO customers VALUES(1,'Ann'),(2,'Bob'),(3,'Cy');"
        "INSERT INTO orders VALUES(1,1,10.5),(2,1,4),(3,2,7.25),(4,3,1),(5,2,3),(6,3,2.5);"
        "CREATE TABLE \"Straßen\"(\"Länge\" decimal);"
        "INSERT INTO \"Straßen\" VALUES(1.5),(2.25);");
    std::ofstream(folder + "/lite.txt") << "datasource KvLite\ndbms SQLITE\n"
                                           "type 4 integer 3 2\ntype 12 varchar 1 0\ntype 3 decimal 2 1\n"
                                           "table - customers\ncolumn id integer pk\ncolumn name varchar\n"
                                           "table - orders\ncolumn id integer pk\ncolumn cust_id integer\n"
                                           "column amount decimal\n"
                                           "table - Straßen\ncolumn Länge decimal\n"
                                           "key 0 - orders cust_id - customers id\n"
                                           "key 0 - customers id - orders cust_id\n"
                                           "aggregate SUM SUM\naggregate COUNT COUNT\n";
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
  // The script's output; the world is saved by its last line.
  std::string Korbench(const std::string& script) { return RunStudio(script, folder + "/w.kpx").output; }
  std::string Dump() { return RunShell(Environment() + kBin + "/korproj open " + folder + "/w.kpx --dump 2>&1"); }
  std::string OpenWorkbook() const {
    return "command 30030\ntype dialog/#1152 " + folder + "/lite.kwb\nkey dialog Return\n";
  }
  // The shell line that runs the studio on the X display with the script
  // on w.kpx, its output to NAME.out and its errors to NAME.err.
  std::string OnScreenStudio(const std::string& display, const std::string& scriptPath,
                             const std::string& name) const {
    return "exec env ODBCSYSINI=" + folder + " ODBCINI=" + folder + "/odbc.ini KORVANE_HOME=" + folder +
           "/home TMP=" + folder + "/home/tmp DISPLAY=" + display + " KORVANE_HEADLESS=0 " + kBin +
           "/korbench --size 900x700 --script " + scriptPath + " " + folder + "/w.kpx >" + folder + "/" + name +
           ".out 2>" + folder + "/" + name + ".err";
  }

  // A PostgreSQL server of the test's own made with the statements, the
  // data source KvPg over it, and pg.kwb built from the catalogue lines.
  void StartPostgres(const std::string& statements, const std::string& catalogue) {
    postgres = std::make_unique<korvane::test::PostgresServer>();
    ASSERT_TRUE(postgres->Start()) << postgres->Error();
    ASSERT_EQ(Psql(statements), "");
    std::ofstream(folder + "/pg.txt") << "datasource KvPg\ndbms POSTGRESQL\n" << catalogue;
    const std::string lite = korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so");
    const std::string pg = korvane::test::InstalledOdbcDriverFile("psqlodbcw.so");
    std::ofstream(folder + "/odbcinst.ini", std::ios::trunc)
        << "[SQLite3]\nDriver=" << lite << "\n\n[PgUnicode]\nDriver=" << pg << "\n";
    std::ofstream(folder + "/odbc.ini", std::ios::trunc) << "[ODBC Data Sources]\nKvPg=PgUnicode\n\n[KvPg]\n"
                                                         << postgres->SocketDataSource("PgUnicode");
    RunShell(kBin + "/kwbtool build " + folder + "/pg.txt " + folder + "/pg.kwb > /dev/null 2>&1");
    ASSERT_TRUE(std::filesystem::exists(folder + "/pg.kwb"));
  }
  // What psql prints for the SQL on the test's server.
  std::string Psql(const std::string& sql) const {
    std::ofstream(folder + "/pg.sql") << sql << "\n";
    return RunShell(std::string(korvane::test::PostgresServer::kBinaries) + "/psql -X -A -t -q -v ON_ERROR_STOP=1 -h " +
                    postgres->SocketFolder() + " -p " + std::to_string(postgres->Port()) + " -d " +
                    korvane::test::PostgresServer::kDatabase + " -f " + folder + "/pg.sql 2>&1");
  }
  std::string OpenPgWorkbook() const {
    return "command 30030\ntype dialog/#1152 " + folder + "/pg.kwb\nkey dialog Return\n";
  }

  std::string database;
  std::unique_ptr<korvane::test::PostgresServer> postgres;
};

// The new-query dialog without a workbook refuses OK (51808) and stays; the
// simple wizard refuses Next without a field (51802) and stays, then takes
// every column of orders to Finish and offers to run the query; a wizard
// cancelled leaves no query behind; the saved SQL gives orders' rows.
TEST_F(QueryWizardScript, TheSimpleWizardMakesAQueryWhoseSqlRunsOnItsDatabase) {
  const std::string output = Korbench(
      "command 47526\n"                                  // 0
      "key dialog Return\n"                              // 1: 51808
      "click dialog/#2 4 4\n" +                          // 2
      OpenWorkbook() +                                   // 3-5
      "command 47526\n"                                  // 6
      "select dialog/#8252 lite\n"                       // 7
      "select dialog/#7350 Simple Query Wizard\n"        // 8
      "key dialog Return\n"                              // 9
      "select dialog/#8022 orders\n"                     // 10
      "click dialog/#12324 10 5\n"                       // 11: 51802
      "click dialog/#7187 4 4\n"                         // 12
      "click dialog/#12324 10 5\n"                       // 13
      "click dialog/#12324 10 5\n"                       // 14
      "type dialog/#7192 Ord\n"                          // 15
      "click dialog/#12325 10 5\n"                       // 16: 17865
      "click dialog/#7 4 4\n"                            // 17
      "command 47526\n"                                  // 18
      "key dialog Return\n"                              // 19
      "click dialog/#2 4 4\n"                            // 20
      "command 57603\n");                                // 21
  const std::vector<std::string> sections = Sections(output);
  ASSERT_EQ(sections.size(), 22u) << output;
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << output;
  EXPECT_NE(sections[1].find("message No workbook is available for building the query."), std::string::npos)
      << output;
  EXPECT_NE(sections[11].find("message A query cannot be built without any selection."), std::string::npos)
      << output;
  EXPECT_NE(sections[16].find("message Do you want to run the query and view the resulting data sheet?"),
            std::string::npos)
      << output;

  const std::string dump = Dump();
  // One query: the cancelled wizard took its query out again.
  EXPECT_EQ(dump.find("query Query"), std::string::npos) << dump;
  const std::string sql = DumpLine(dump, "querysql Ord ");
  ASSERT_EQ(sql.rfind("SELECT ", 0), 0u) << dump;
  EXPECT_NE(sql.find("orders.id"), std::string::npos) << sql;
  EXPECT_NE(sql.find("orders.cust_id"), std::string::npos) << sql;
  EXPECT_NE(sql.find("orders.amount"), std::string::npos) << sql;
  const std::string rows = Sql(sql + ";");
  EXPECT_EQ(rows, Sql("SELECT id, cust_id, amount FROM orders;"));
  EXPECT_EQ(rows.substr(0, rows.find('\n')), "1|1|10.5");
  EXPECT_NE(rows.find("6|3|2.5\n"), std::string::npos) << rows;
}

// Summarising: orders.cust_id and orders.amount chosen, SUM added over
// amount (a second add shows 51807), the record count checked and taken
// out again with the Delete key: the output columns cust_id and
// Sum_amount, one sum per customer as a GROUP BY of the table gives. The
// non-ASCII table Straßen gives a query whose SQL runs too.
TEST_F(QueryWizardScript, TheSummaryPageGroupsByTheOtherFields) {
  const std::string output = Korbench(OpenWorkbook() +                 // 0-2
                                      "command 47526\n"                // 3
                                      "select dialog/#8252 lite\n"     // 4
                                      "select dialog/#7350 Simple Query Wizard\n"  // 5
                                      "key dialog Return\n"            // 6
                                      "select dialog/#8022 orders\n"   // 7
                                      "select dialog/#7149 cust_id\n"  // 8
                                      "click dialog/#7186 4 4\n"       // 9
                                      "select dialog/#7149 amount\n"   // 10
                                      "click dialog/#7186 4 4\n"       // 11
                                      "click dialog/#12324 10 5\n"     // 12
                                      "click dialog/#8031 4 4\n"       // 13
                                      "click dialog/#12324 10 5\n"     // 14
                                      "select dialog/#8033 orders.amount\n"  // 15
                                      "select dialog/#8032 SUM\n"      // 16
                                      "click dialog/#7334 4 4\n"       // 17
                                      "click dialog/#7334 4 4\n"       // 18: 51807
                                      "click dialog/#8044 4 4\n"       // 19: the record count
                                      "key dialog/#8034 Delete\n"      // 20: and away again
                                      "click dialog/#12324 10 5\n"     // 21
                                      "type dialog/#7192 Sums\n"       // 22
                                      "click dialog/#12325 10 5\n"     // 23
                                      "click dialog/#7 4 4\n"          // 24
                                      "command 47526\n"                // 25
                                      "select dialog/#7350 Simple Query Wizard\n"  // 26
                                      "key dialog Return\n"            // 27
                                      "select dialog/#8022 Straßen\n"  // 28
                                      "click dialog/#7187 4 4\n"       // 29
                                      "click dialog/#12324 10 5\n"     // 30
                                      "click dialog/#12324 10 5\n"     // 31
                                      "type dialog/#7192 Längen\n"     // 32
                                      "click dialog/#12325 10 5\n"     // 33
                                      "click dialog/#7 4 4\n"          // 34
                                      "command 57603\n");              // 35
  const std::vector<std::string> sections = Sections(output);
  ASSERT_EQ(sections.size(), 36u) << output;
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << output;
  EXPECT_NE(sections[18].find("message The aggregate function chosen for this field already exists."),
            std::string::npos)
      << output;

  const std::string dump = Dump();
  const std::string sql = DumpLine(dump, "querysql Sums ");
  EXPECT_NE(sql.find(" AS cust_id"), std::string::npos) << dump;
  EXPECT_NE(sql.find("SUM(orders.amount) AS Sum_amount"), std::string::npos) << dump;
  EXPECT_EQ(sql.find("SUM(orders.amount)", sql.find("SUM(orders.amount)") + 1), std::string::npos) << sql;
  // The record count was deleted with the Delete key.
  EXPECT_EQ(sql.find("COUNT"), std::string::npos) << sql;
  const std::string sums = Sql(sql + " ORDER BY 1;");
  EXPECT_EQ(sums, Sql("SELECT cust_id, SUM(amount) FROM orders GROUP BY cust_id ORDER BY 1;"));
  EXPECT_EQ(sums, "1|14.5\n2|10.25\n3|3.5\n");

  const std::string lengths = DumpLine(dump, "querysql Längen ");
  ASSERT_FALSE(lengths.empty()) << dump;
  EXPECT_EQ(Sql(lengths + ";"), "1.5\n2.25\n");
}

// Calculated fields on the first page: the placeholder opens the expression
// dialog, Enter in its editor accepts; the same text again in another case
// is refused (51921); the column button's chooser asks about an unknown
// name (20401, No keeps it open) and inserts a known column, which leaves
// the available fields. The saved SQL computes the expression.
TEST_F(QueryWizardScript, TheFirstStepTakesFieldsWrittenInTheExpressionEditor) {
  const std::string output = Korbench(OpenWorkbook() +                   // 0-2
                                      "command 47526\n"                  // 3
                                      "select dialog/#8252 lite\n"       // 4
                                      "select dialog/#7350 Simple Query Wizard\n"  // 5
                                      "key dialog Return\n"              // 6
                                      "select dialog/#8022 orders\n"     // 7
                                      "select dialog/#7149 (expression)\n"  // 8
                                      "click dialog/#7186 4 4\n"         // 9: the expression dialog
                                      "type dialog/#8029 amount * 2\n"   // 10
                                      "key dialog/#8029 Return\n"        // 11
                                      "select dialog/#7149 (expression)\n"  // 12
                                      "click dialog/#7186 4 4\n"         // 13
                                      "type dialog/#8029 AMOUNT * 2\n"   // 14
                                      "click dialog/#1 10 5\n"           // 15: 51921
                                      "select dialog/#7149 (expression)\n"  // 16
                                      "click dialog/#7186 4 4\n"         // 17
                                      "click dialog/#8037 4 4\n"         // 18: the column chooser
                                      "type dialog/#7149 nosuch\n"       // 19
                                      "click dialog/#1 10 5\n"           // 20: 20401
                                      "click dialog/#7 4 4\n"            // 21: No
                                      "type dialog/#7149 orders.cust_id\n"  // 22
                                      "click dialog/#1 10 5\n"           // 23
                                      "click dialog/#1 10 5\n"           // 24
                                      "click dialog/#12324 10 5\n"       // 25
                                      "click dialog/#12324 10 5\n"       // 26
                                      "type dialog/#7192 Calc\n"         // 27
                                      "click dialog/#12325 10 5\n"       // 28
                                      "click dialog/#7 4 4\n"            // 29
                                      "command 57603\n");                // 30
  const std::vector<std::string> sections = Sections(output);
  ASSERT_EQ(sections.size(), 31u) << output;
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << output;
  EXPECT_NE(sections[15].find("message The expression AMOUNT * 2 has already been added."), std::string::npos)
      << output;
  EXPECT_NE(sections[20].find("message The column name nosuch is unknown."), std::string::npos) << output;

  const std::string dump = Dump();
  const std::string sql = DumpLine(dump, "querysql Calc ");
  ASSERT_EQ(sql.rfind("SELECT ", 0), 0u) << dump;
  EXPECT_NE(sql.find("amount * 2"), std::string::npos) << sql;
  EXPECT_NE(sql.find("orders.cust_id"), std::string::npos) << sql;
  EXPECT_EQ(sql.find("nosuch"), std::string::npos) << sql;
  EXPECT_EQ(Sql(sql + " ORDER BY 2, 1;"), Sql("SELECT amount * 2, cust_id FROM orders ORDER BY 2, 1;"));
}

// On PostgreSQL, which folds unquoted names to lower case, the simple
// wizard over a table made with quoted non-ASCII names gives SQL that
// delimits them, and psql runs it with the table's rows.
TEST_F(QueryWizardScript, OnPostgreSqlTheWizardDelimitsNamesTheServerWouldFold) {
  ASSERT_NO_FATAL_FAILURE(
      StartPostgres("CREATE TABLE \"Straßen\"(\"Länge\" numeric); INSERT INTO \"Straßen\" VALUES (1.5), (2.25);",
                    "type 3 numeric 2 1\n"
                    "table - Straßen\ncolumn Länge numeric\n"
                    "aggregate SUM SUM\naggregate COUNT COUNT\n"));
  const std::string output = Korbench(OpenPgWorkbook() +                // 0-2
                                      "command 47526\n"                  // 3
                                      "select dialog/#8252 pg\n"         // 4
                                      "select dialog/#7350 Simple Query Wizard\n"  // 5
                                      "key dialog Return\n"              // 6
                                      "select dialog/#8022 Straßen\n"    // 7
                                      "click dialog/#7187 4 4\n"         // 8
                                      "click dialog/#12324 10 5\n"       // 9
                                      "click dialog/#12324 10 5\n"       // 10
                                      "type dialog/#7192 Längen\n"       // 11
                                      "click dialog/#12325 10 5\n"       // 12
                                      "click dialog/#7 4 4\n"            // 13
                                      "command 57603\n");                // 14
  const std::vector<std::string> sections = Sections(output);
  ASSERT_EQ(sections.size(), 15u) << output;
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << output;
  const std::string dump = Dump();
  const std::string sql = DumpLine(dump, "querysql Längen ");
  ASSERT_EQ(sql.rfind("SELECT ", 0), 0u) << dump;
  EXPECT_NE(sql.find("\"Straßen\".\"Länge\""), std::string::npos) << sql;
  EXPECT_EQ(Psql(sql + " ORDER BY 1;"), "1.5\n2.25\n") << sql;
}

// The output grid: names typed in place, a name repeated in another case
// refused on Finish (20208), a sort direction picked from its list; the SQL
// names and orders the columns so.
TEST_F(QueryWizardScript, TheOutputGridNamesAndSortsTheColumns) {
  // Grid rows in its client area: field ~24-40, name ~41-57, sort ~58-74;
  // columns 90 pixels wide.
  const std::string output = Korbench(OpenWorkbook() +                 // 0-2
                                      "command 47526\n"                // 3
                                      "select dialog/#8252 lite\n"     // 4
                                      "select dialog/#7350 Simple Query Wizard\n"  // 5
                                      "key dialog Return\n"            // 6
                                      "select dialog/#8022 orders\n"   // 7
                                      "click dialog/#7187 4 4\n"       // 8
                                      "click dialog/#12324 10 5\n"     // 9
                                      "click dialog/#12324 10 5\n"     // 10
                                      "type dialog/#7192 Ord\n"        // 11
                                      "click dialog/#7151 140 45\n"    // 12
                                      "type dialog/#1026 ID\n"         // 13
                                      "key dialog/#1026 Return\n"      // 14
                                      "click dialog/#12325 10 5\n"     // 15: 20208
                                      "click dialog/#7151 140 45\n"    // 16
                                      "type dialog/#1026 Customer\n"   // 17
                                      "key dialog/#1026 Return\n"      // 18
                                      "click dialog/#7151 230 45\n"    // 19
                                      "type dialog/#1026 Total\n"      // 20
                                      "key dialog/#1026 Return\n"      // 21
                                      "click dialog/#7151 40 62\n"     // 22
                                      "select dialog/#1025 descending\n"  // 23
                                      "key dialog/#1025 Return\n"      // 24
                                      "click dialog/#12325 10 5\n"     // 25
                                      "click dialog/#7 4 4\n"          // 26
                                      "command 57603\n");              // 27
  const std::vector<std::string> sections = Sections(output);
  ASSERT_EQ(sections.size(), 28u) << output;
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << output;
  EXPECT_NE(sections[15].find("message The column name ID is included more than once."), std::string::npos)
      << output;
  const std::string sql = DumpLine(Dump(), "querysql Ord ");
  EXPECT_EQ(sql,
            "SELECT orders.id AS id, orders.cust_id AS Customer, orders.amount AS Total FROM orders ORDER BY "
            "orders.id DESC");
  EXPECT_EQ(Sql(sql + ";").substr(0, 8), "6|3|2.5\n");
}

// The advanced wizard over the workbook: orders with all its fields, then
// customers with its name; the relationship page proposes the join from the
// foreign key (nothing is typed there); a filter with the parameter minamt
// defined in the parameters dialog. The lines from the new-query dialog to
// the saved world.
std::string TwoTableScript(const std::string& workbook) {
  return "command 47526\n"                                   // 3
         "select dialog/#8252 " + workbook + "\n"            // 4
         "select dialog/#7350 Advanced Query Wizard\n"       // 5
         "key dialog Return\n"                               // 6
         "select dialog/#8022 orders\n"                      // 7
         "click dialog/#7187 4 4\n"                          // 8
         "click dialog/#12324 10 5\n"                        // 9: more tables?
         "click dialog/#8024 4 4\n"                          // 10
         "click dialog/#12324 10 5\n"                        // 11: the next table
         "select dialog/#8022 customers\n"                   // 12
         "select dialog/#7149 name\n"                        // 13
         "click dialog/#7186 4 4\n"                          // 14
         "click dialog/#12324 10 5\n"                        // 15: the relationship
         "click dialog/#12324 10 5\n"                        // 16: more tables?
         "click dialog/#12324 10 5\n"                        // 17: filter?
         "click dialog/#8024 4 4\n"                          // 18
         "click dialog/#12324 10 5\n"                        // 19: the filter
         "click dialog/#8025 4 4\n"                          // 20: the parameters dialog
         "type dialog/#7061 minamt\n"                        // 21
         "type dialog/#7015 integer\n"                       // 22
         "click dialog/#7193 4 4\n"                          // 23
         "type dialog/#7062 10\n"                            // 24
         "click dialog/#7313 4 4\n"                          // 25
         "key dialog Return\n"                               // 26
         "type dialog/#8029 orders.amount > :minamt\n"       // 27
         "click dialog/#12324 10 5\n"                        // 28: summarise?
         "click dialog/#12324 10 5\n"                        // 29: the output
         "type dialog/#7192 Joined\n"                        // 30
         "click dialog/#12325 10 5\n"                        // 31: 17865
         "click dialog/#7 4 4\n"                             // 32
         "command 57603\n";                                  // 33
}

// The saved query joins by the key and filters by the parameter, which the
// world keeps with its type; with :minamt replaced by 10 the SQL gives the
// rows of the same join written by hand.
TEST_F(QueryWizardScript, TheAdvancedWizardJoinsTwoTablesAndFiltersByAParameter) {
  const std::string output = Korbench(OpenWorkbook() + TwoTableScript("lite"));
  const std::vector<std::string> sections = Sections(output);
  ASSERT_EQ(sections.size(), 34u) << output;
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << output;
  const std::string dump = Dump();
  EXPECT_NE(dump.find("queryparam Joined minamt integer"), std::string::npos) << dump;
  std::string sql = DumpLine(dump, "querysql Joined ");
  ASSERT_EQ(sql.rfind("SELECT ", 0), 0u) << dump;
  EXPECT_NE(sql.find("customers.id = orders.cust_id"), std::string::npos) << sql;
  EXPECT_NE(sql.find("orders.amount > :minamt"), std::string::npos) << sql;
  sql.replace(sql.find(":minamt"), 7, "10");
  const std::string rows = Sql(sql + " ORDER BY 1;");
  EXPECT_EQ(rows, Sql("SELECT o.id, o.cust_id, o.amount, c.name FROM orders o JOIN customers c ON c.id = o.cust_id"
                      " WHERE o.amount > 10 ORDER BY 1;"));
  EXPECT_EQ(rows, "1|1|10.5|Ann\n");
}

// The world's connections after the two-table query: Edit Connections shows
// the connection Joined uses on KvLite; KvOther chosen and OK moves it
// there. With KvOther gone from odbc.ini the dialog shows it as not found
// and OK keeps the name.
TEST_F(QueryWizardScript, EditConnectionsMovesTheQuerysConnectionAndKeepsAMissingDataSource) {
  const std::string other = folder + "/other.db";
  Sql("ATTACH '" + other + "' AS o; CREATE TABLE o.customers(id integer primary key, name varchar(40));");
  const std::string driver = korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so");
  const std::string liteSource = "[KvLite]\nDriver=" + driver + "\nDatabase=" + database + "\n";
  std::ofstream(folder + "/odbc.ini", std::ios::trunc)
      << "[ODBC Data Sources]\nKvLite=SQLite3\nKvOther=SQLite3\n\n" << liteSource << "\n[KvOther]\nDriver=" << driver
      << "\nDatabase=" << other << "\n";
  const std::string output = Korbench(OpenWorkbook() + TwoTableScript("lite") +  // 0-33
                                      "command 30051\n"                        // 34
                                      "dump windows dialog\n"                  // 35
                                      "select dialog/#8120 KvOther\n"          // 36
                                      "click dialog/#1 5 5\n"                  // 37
                                      "command 57603\n");                      // 38
  const std::vector<std::string> sections = Sections(output);
  ASSERT_EQ(sections.size(), 39u) << output;
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << output;
  EXPECT_NE(sections[35].find("\"Edit Connections\""), std::string::npos) << sections[35];
  EXPECT_NE(sections[35].find("#8120 \"KvLite\""), std::string::npos) << sections[35];
  std::string dump = Dump();
  const std::string connection = DumpLine(dump, "query Joined ");
  ASSERT_FALSE(connection.empty()) << dump;
  EXPECT_NE(sections[35].find("#8121 \"" + connection + "\""), std::string::npos) << sections[35];
  EXPECT_NE(dump.find("connection " + connection + " KvOther"), std::string::npos) << dump;

  std::ofstream(folder + "/odbc.ini", std::ios::trunc) << "[ODBC Data Sources]\nKvLite=SQLite3\n\n" << liteSource;
  const std::string missing = Korbench("command 30051\n"       // 0
                                       "dump windows dialog\n"  // 1
                                       "click dialog/#1 5 5\n"  // 2
                                       "command 57603\n");      // 3
  const std::vector<std::string> again = Sections(missing);
  ASSERT_EQ(again.size(), 4u) << missing;
  EXPECT_NE(again[1].find("#8120 \"<<KvOther>> not found\""), std::string::npos) << again[1];
  dump = Dump();
  EXPECT_NE(dump.find("connection " + connection + " KvOther"), std::string::npos) << dump;
}

// The same on PostgreSQL: psql runs the saved SQL with the rows of the
// join written by hand.
TEST_F(QueryWizardScript, OnPostgreSqlTheAdvancedWizardsJoinRuns) {
  ASSERT_NO_FATAL_FAILURE(
      StartPostgres("CREATE TABLE customers(id integer primary key, name varchar(40));"
                    "CREATE TABLE orders(id integer primary key, cust_id integer references customers(id),"
                    " amount numeric);"
                    "INSERT INTO customers VALUES (1,'Ann'),(2,'Bob'),(3,'Cy');"
                    "INSERT INTO orders VALUES (1,1,10.5),(2,1,4),(3,2,17.25),(4,3,1);",
                    "type 4 integer 3 2\ntype 12 varchar 1 0\ntype 3 numeric 2 1\n"
                    "table - customers\ncolumn id integer pk\ncolumn name varchar\n"
                    "table - orders\ncolumn id integer pk\ncolumn cust_id integer\n"
                    "column amount numeric\n"
                    "key 0 - orders cust_id - customers id\n"
                    "key 0 - customers id - orders cust_id\n"
                    "aggregate SUM SUM\naggregate COUNT COUNT\n"));
  const std::string output = Korbench(OpenPgWorkbook() + TwoTableScript("pg"));
  const std::vector<std::string> sections = Sections(output);
  ASSERT_EQ(sections.size(), 34u) << output;
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << output;
  std::string sql = DumpLine(Dump(), "querysql Joined ");
  ASSERT_NE(sql.find(":minamt"), std::string::npos) << sql;
  sql.replace(sql.find(":minamt"), 7, "10");
  const std::string rows = Psql(sql + " ORDER BY 1;");
  EXPECT_EQ(rows, Psql("SELECT o.id, o.cust_id, o.amount, c.name FROM orders o JOIN customers c ON c.id = o.cust_id"
                       " WHERE o.amount > 10 ORDER BY 1;"));
  EXPECT_EQ(rows, "1|1|10.5|Ann\n3|2|17.25|Bob\n") << sql;
}

// Refusals: orders then Straßen, with no key between them: the
// relationship page opens with one empty row in its editor, Next asks 20403
// and No keeps the page; a row with one expression stops Next with 20200.
// Back to the question and no: the filter page's parameters dialog refuses
// orders, a chosen table, with 17634.
TEST_F(QueryWizardScript, TheAdvancedWizardRefusesHalfJoinsAndTableNamedParameters) {
  const std::string output = Korbench(OpenWorkbook() +                      // 0-2
                                      "command 47526\n"                     // 3
                                      "select dialog/#8252 lite\n"          // 4
                                      "select dialog/#7350 Advanced Query Wizard\n"  // 5
                                      "key dialog Return\n"                 // 6
                                      "select dialog/#8022 orders\n"        // 7
                                      "click dialog/#7187 4 4\n"            // 8
                                      "click dialog/#12324 10 5\n"          // 9
                                      "click dialog/#8024 4 4\n"            // 10
                                      "click dialog/#12324 10 5\n"          // 11
                                      "dump windows dialog\n"               // 12: only customers related
                                      "click dialog/#8205 4 4\n"            // 13: every table
                                      "select dialog/#8022 Straßen\n"       // 14
                                      "click dialog/#7187 4 4\n"            // 15
                                      "click dialog/#12324 10 5\n"          // 16
                                      "dump windows dialog\n"               // 17
                                      "click dialog/#12324 10 5\n"          // 18: 20403
                                      "click dialog/#7 4 4\n"               // 19: No
                                      "type dialog/#8029 orders.amount\n"   // 20
                                      "click dialog/#12324 10 5\n"          // 21: 20200
                                      "key dialog Return\n"                 // 22
                                      "dump windows dialog\n"               // 23
                                      "click dialog/#7264 20 28\n"          // 24: the row's first cell
                                      "wait-idle 0.3\n"                     // 25
                                      "dump windows dialog\n"               // 26
                                      "click dialog/#12323 10 5\n"          // 27
                                      "click dialog/#12323 10 5\n"          // 28
                                      "click dialog/#8023 4 4\n"            // 29
                                      "click dialog/#12324 10 5\n"          // 30
                                      "click dialog/#8024 4 4\n"            // 31
                                      "click dialog/#12324 10 5\n"          // 32
                                      "click dialog/#8025 4 4\n"            // 33
                                      "type dialog/#7061 orders\n"          // 34
                                      "click dialog/#7313 4 4\n"            // 35: 17634
                                      "key dialog Return\n"                 // 36
                                      "dump windows dialog\n"               // 37
                                      "click dialog/#2 4 4\n"               // 38
                                      "click dialog/#2 4 4\n");             // 39
  const std::vector<std::string> sections = Sections(output);
  ASSERT_EQ(sections.size(), 40u) << output;
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << output;
  // The next-table page lists customers alone at first.
  EXPECT_NE(sections[12].find("\"customers\""), std::string::npos) << sections[12];
  EXPECT_EQ(sections[12].find("Straßen"), std::string::npos) << sections[12];
  EXPECT_NE(sections[17].find("How is the information in Straßen linked"), std::string::npos) << sections[17];
  EXPECT_NE(sections[18].find("message Without a relation between the tables"), std::string::npos) << output;
  EXPECT_NE(sections[21].find("message The table relation is incomplete."), std::string::npos) << output;
  EXPECT_NE(sections[23].find("Table Relationship"), std::string::npos) << sections[23];
  // A press on a join cell leaves the focus in the editor once the button
  // is up, with the cell's text.
  EXPECT_NE(LineWith(sections[26], {"#8029 \"orders.amount\"", " focus"}), "") << sections[26];
  EXPECT_NE(sections[35].find("message orders cannot serve as a parameter name: it names one of the query's tables."),
            std::string::npos)
      << output;
  // The parameters dialog stays open with the name.
  EXPECT_NE(sections[37].find("\"orders\""), std::string::npos) << sections[37];
  EXPECT_NE(sections[37].find("Query Parameters"), std::string::npos) << sections[37];
}

// On an X server: the wizard's first page shows the two field lists and the
// side picture (more than two colours), in a window titled by the simple
// wizard's name.
TEST_F(QueryWizardScript, OnAnXServerTheWizardIsShown) {
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 780));
  const std::string png = folder + "/step1.png";
  const std::string scriptPath = folder + "/screen_script.txt";
  std::ofstream(scriptPath) << OpenWorkbook() << "command 47526\nselect dialog/#8252 lite\n"
                            << "select dialog/#7350 Simple Query Wizard\nkey dialog Return\n"
                            << "select dialog/#8022 orders\nwait-idle 3\n"
                            << "png dialog " << png << "\npng dialog " << png << "\npng dialog " << png
                            << "\nclick dialog/#2 4 4\n";
  const std::string command = OnScreenStudio(screen.display(), scriptPath, "screen");
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() +
                   " xdotool search --name '^Simple Query Wizard - Tables and Columns$' 2>/dev/null");
  screen.Stop();
  EXPECT_FALSE(run.search.empty());
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  // The side picture: the left strip of the page.
  std::set<uint32_t> colours;
  for (int y = 40; y < 200; ++y)
    for (int x = 10; x < 90; ++x)
      colours.insert(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF);
  cairo_surface_destroy(picture);
  EXPECT_GT(colours.size(), 2u);
}

// On an X server: the relationship page in a window titled by the advanced
// wizard's name shows the proposed join row, dark text on a light ground.
TEST_F(QueryWizardScript, OnAnXServerTheRelationshipPageShowsTheJoinRow) {
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 781));
  const std::string png = folder + "/joins.png";
  const std::string scriptPath = folder + "/joins_script.txt";
  std::string twoTables = TwoTableScript("lite");
  // Up to the relationship page: the lines before its "more tables?" Next.
  twoTables = twoTables.substr(0, twoTables.find("click dialog/#12324 10 5\n", twoTables.find("dialog/#7186")) +
                                      std::string("click dialog/#12324 10 5\n").size());
  std::ofstream(scriptPath) << OpenWorkbook() << twoTables << "wait-idle 3\ndump windows dialog\n"
                            << "png dialog " << png << "\npng dialog " << png << "\npng dialog " << png
                            << "\nclick dialog/#2 4 4\n";
  const std::string outPath = folder + "/joins.out";
  const std::string command = OnScreenStudio(screen.display(), scriptPath, "joins");
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() +
                   " xdotool search --name '^Advanced Query Wizard - Table Relationship$' 2>/dev/null");
  screen.Stop();
  EXPECT_FALSE(run.search.empty());
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
  std::ifstream in(outPath);
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The dialog's and the grid's rectangles on the screen.
  const auto rectOf = [&](const std::string& key) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(key) == std::string::npos) continue;
      const size_t quote = line.rfind('"');
      std::istringstream numbers(line.substr(quote + 1));
      int l = 0, t = 0, r = 0, b = 0;
      char comma = 0;
      numbers >> l >> comma >> t >> comma >> r >> comma >> b;
      return std::vector<int>{l, t, r, b};
    }
    return std::vector<int>{};
  };
  const std::vector<int> dialog = rectOf("KcDynWizardDlg #0 ");
  const std::vector<int> grid = rectOf(" #7264 ");
  ASSERT_EQ(dialog.size(), 4u) << output;
  ASSERT_EQ(grid.size(), 4u) << output;
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  // Inside the earlier table's cell of the first row below the header
  // (clear of the grid lines and of the highlighted first cell).
  int dark = 0;
  int light = 0;
  const int x0 = grid[0] - dialog[0] + (grid[2] - grid[0]) * 2 / 3;
  const int x1 = grid[2] - dialog[0] - 6;
  for (int y = grid[1] - dialog[1] + 26; y < grid[1] - dialog[1] + 36; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      const int luminance = (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
      if (luminance < 100) ++dark;
      if (luminance > 200) ++light;
    }
  cairo_surface_destroy(picture);
  EXPECT_GT(dark, 10) << "the row's text";
  EXPECT_GT(light, 4 * dark) << "a light ground";
}

}  // namespace KORVANE_FILE_NAMESPACE
