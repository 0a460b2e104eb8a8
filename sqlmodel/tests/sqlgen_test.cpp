// The sqlgen program, run as a user runs it: the sample query in every
// dialect, read back against the sales fixture, and run through unixODBC's
// isql on a SQLite file and a PostgreSQL database.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/kernel/tests/program_output.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace KORVANE_FILE_NAMESPACE {

using Output = korvane::test::ProgramOutput;

// The commands use < and >, so they need a shell. The text returned includes standard error, where
// sqlgen writes its refusals, and the check for "nothing to parse" depends on that.
Output Shell(const std::string& command) { return korvane::test::RunProgram(command); }

// The arguments are appended without quoting, so the paths put into them must not contain blanks.
std::string Sqlgen(const std::string& arguments) { return std::string(KORVANE_OUTPUT_DIR "/sqlgen ") + arguments; }
std::string Data(const char* name) { return std::string(KORVANE_SOURCE_DIR "/sqlmodel/tests/data/") + name; }
const std::string kSalesWorkbook = KORVANE_SOURCE_DIR "/workbook/tests/data/sales.txt";

// The plainest form, with no row limit in front or behind. The expected texts of the other
// dialects are made from it by changing the head, the alias or the tail.
const char kOracleText[] =
    "SELECT c.name,\n"
    "       SUM(o.amount) AS total\n"
    "FROM sales.orders o,\n"
    "     sales.customers c\n"
    "WHERE o.cust_id = c.id AND\n"
    "      o.amount > :minAmount\n"
    "GROUP BY c.name\n"
    "ORDER BY SUM(o.amount) DESC";

TEST(SqlgenTest, SampleQueryInEveryDialect) {
  const std::string oracle = kOracleText;
  std::string ambra = oracle;
  // The 8 is the length of "AS total". It has to change together with the search text.
  ambra.replace(ambra.find("AS total"), 8, "AS \"total\"");
  // Where a limit stands in front, substr(7) cuts off "SELECT " with its blank, and the dialect's
  // own head takes its place.
  struct Case {
    // A dialect may also be given by its code: "10" must print the same text as AMBRA.
    const char* dialect;
    std::string expected;
  } cases[] = {
      {"ORACLE", oracle},
      {"ROOKWELL", oracle},
      {"CALVERA", "SELECT FIRST 10 " + oracle.substr(7)},
      {"GENERIC", "SELECT FIRST 10 " + oracle.substr(7)},
      {"MS_SQL", "SELECT TOP 10 " + oracle.substr(7)},
      {"MS_ACCESS", "SELECT TOP 10 " + oracle.substr(7)},
      {"AMBRA", ambra + "\nFETCH FIRST 10 ROWS ONLY"},
      {"10", ambra + "\nFETCH FIRST 10 ROWS ONLY"},
      {"SQLITE", oracle + "\nLIMIT 10"},
      {"POSTGRESQL", oracle + "\nLIMIT 10"},
  };
  for (const Case& c : cases) {
    const Output out = Shell(Sqlgen(std::string("--dialect ") + c.dialect + " model " + Data("sample_model.txt")));
    EXPECT_EQ(out.status, 0) << c.dialect;
    // Compared whole, so a line break added after the SQL would already fail here.
    EXPECT_EQ(out.text, c.expected) << c.dialect;
  }
}

// Runs the program three times per dialect: model to SQL, SQL to model, and that model to SQL
// again. The two files are overwritten on each turn.
TEST(SqlgenTest, ParseReadsEachDialectBack) {
  korvane::test::ScopedTestFolder folder;
  for (const char* dialect :
       {"CALVERA", "ORACLE", "MS_SQL", "MS_ACCESS", "AMBRA", "ROOKWELL", "SQLITE", "POSTGRESQL"}) {
    const std::string sql = folder.Path() + "/q.sql";
    const std::string model = folder.Path() + "/m.txt";
    ASSERT_EQ(
        Shell(Sqlgen(std::string("--dialect ") + dialect + " model " + Data("sample_model.txt") + " > " + sql)).status,
        0);
    const Output parsed = Shell(Sqlgen(std::string("--dialect ") + dialect + " parse " + kSalesWorkbook + " " + sql));
    ASSERT_EQ(parsed.status, 0) << dialect << ": " << parsed.text;
    // Only single lines are looked for, because the rest varies: the max line, for example, is
    // absent where the dialect's text has no limit.
    EXPECT_NE(parsed.text.find("column | SUM(o.amount) | total | SUM | o.amount"), std::string::npos) << parsed.text;
    EXPECT_NE(parsed.text.find("sort | 2 | descending | 1"), std::string::npos) << parsed.text;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // sqlgen opens it below.
    std::ofstream(model) << parsed.text;
    // The model read back gives the same text again.
    std::ifstream in(sql);
    // The extra parentheses around the first argument keep the line from being read as a function
    // declaration.
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Output again = Shell(Sqlgen(std::string("--dialect ") + dialect + " model " + model));
    EXPECT_EQ(again.text, original) << dialect;
  }
}

TEST(SqlgenTest, RefusalsAndTheWorkedParseExample) {
  korvane::test::ScopedTestFolder folder;
  const std::string sql = folder.Path() + "/q.sql";
  std::ofstream(sql) << "SELECT c.name, SUM(o.amount) AS total FROM sales.orders o, sales.customers c "
                        "WHERE o.cust_id = c.id GROUP BY c.name ORDER BY 2 DESC;";
  Output out = Shell(Sqlgen("--dialect CALVERA parse " + kSalesWorkbook + " " + sql));
  EXPECT_EQ(out.status, 0) << out.text;
  EXPECT_EQ(out.text,
            "grouping\n"
            "table | sales | orders | o\n"
            "table | sales | customers | c\n"
            "column | c.name\n"
            "column | SUM(o.amount) | total | SUM | o.amount\n"
            "where | o.cust_id = c.id\n"
            "sort | 2 | descending | 1\n");
  // c.name beside COUNT(*) without a GROUP BY is refused by the reader, which gives status 1 and
  // not the 2 of a usage error.
  std::ofstream(sql, std::ios::trunc) << "SELECT c.name, COUNT(*) FROM sales.customers c";
  EXPECT_EQ(Shell(Sqlgen("--dialect CALVERA parse " + kSalesWorkbook + " " + sql)).status, 1);
  // The reader alone would accept such text as an empty query, so this status comes from the
  // program's own check for blank input.
  for (const char* blank : {"", " \n\t\n"}) {
    std::ofstream(sql, std::ios::trunc) << blank;
    out = Shell(Sqlgen("--dialect CALVERA parse " + kSalesWorkbook + " " + sql));
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.text.find("nothing to parse"), std::string::npos) << out.text;
  }
  // The model file itself can be read. The refusal comes later, when a limit with more than digits
  // leaves the SQL text empty.
  std::ofstream(sql, std::ios::trunc) << "max | 10; DROP TABLE x\ntable | | t |\ncolumn | a\n";
  EXPECT_EQ(Shell(Sqlgen("--dialect SQLITE model " + sql)).status, 1);
  // The dialect is checked before the file is opened, so an unknown one is a usage error whatever
  // the file holds.
  EXPECT_EQ(Shell(Sqlgen("--dialect NOSUCH model " + sql)).status, 2);
}

// Creates the sales schema and its rows through isql on the data source,
// then runs the generated text; the output holds the result rows.
Output RunThroughIsql(const std::string& dsn, const std::string& setup, const std::string& folder) {
  const std::string sql = folder + "/query.sql";
  // The data source name decides the dialect: "pg" stands for POSTGRESQL, any other name for
  // SQLITE.
  const Output generated = Shell(Sqlgen(std::string("--dialect ") + (dsn == "pg" ? "POSTGRESQL" : "SQLITE") +
                                        " model " + Data("sample_model_literal.txt")));
  EXPECT_EQ(generated.status, 0) << generated.text;
  // Nine characters: the line break, LIMIT, a blank and 10.
  EXPECT_EQ(generated.text.substr(generated.text.size() - 9), "\nLIMIT 10");
  // Setup and query share one script and so one connection. SQLite needs this, because an attached
  // database is known only to the connection that attached it. The semicolon is added here since
  // the generated text ends without one.
  std::ofstream(sql) << setup << generated.text << ";\n";
  // With -n isql reads a statement over several lines up to its semicolon, as the generated text
  // requires. With -b it runs without prompts.
  return Shell("isql -b -n " + dsn + " < " + sql);
}

// ann has orders of 5 and 7, which give the 12 the tests look for. bob has a single order of 1,
// and his absence from the result shows that the row filter was applied.
const char kRows[] =
    "CREATE TABLE sales.orders (id integer, cust_id integer, amount decimal(10,2));\n"
    "CREATE TABLE sales.customers (id integer, name varchar(40));\n"
    "INSERT INTO sales.customers VALUES (1, 'ann');\n"
    "INSERT INTO sales.customers VALUES (2, 'bob');\n"
    "INSERT INTO sales.orders VALUES (1, 1, 5);\n"
    "INSERT INTO sales.orders VALUES (2, 1, 7);\n"
    "INSERT INTO sales.orders VALUES (3, 2, 1);\n";

TEST(SqlgenTest, LimitTextRunsOnSqlite) {
  korvane::test::ScopedTestFolder folder;
  korvane::test::ScopedOdbcConfig odbc(folder.Path());
  std::ofstream(odbc.UserFile()) << "[ODBC Data Sources]\nlite=SQLite3\n\n[lite]\nDriver=SQLite3\nDatabase="
                                 << folder.Path() << "/main.db\n";
  // SQLite knows no schemas. A second database file attached under the name sales makes
  // sales.orders a valid name, so the same rows serve both databases.
  const std::string setup = "ATTACH DATABASE '" + folder.Path() + "/sales.db' AS sales;\n" + kRows;
  const Output out = RunThroughIsql("lite", setup, folder.Path());
  EXPECT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("| ann"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("| 12"), std::string::npos) << out.text;
  EXPECT_EQ(out.text.find("bob"), std::string::npos) << out.text;
  // The output is searched as well, so that an error printed by isql fails the test whatever the
  // exit status says.
  EXPECT_EQ(out.text.find("ERROR"), std::string::npos) << out.text;
}

// The data source "pg": the server through its socket, as the test's own
// user (peer authentication).
void WritePostgresDataSource(const korvane::test::ScopedOdbcConfig& odbc, const korvane::test::PostgresServer& server) {
  std::ofstream(odbc.UserFile()) << "[ODBC Data Sources]\npg=" << korvane::test::ScopedOdbcConfig::kPostgresDriver
                                 << "\n\n[pg]\n"
                                 << server.SocketDataSource(korvane::test::ScopedOdbcConfig::kPostgresDriver);
}

TEST(SqlgenTest, LimitTextRunsOnPostgres) {
  korvane::test::PostgresServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  korvane::test::ScopedTestFolder folder;
  korvane::test::ScopedOdbcConfig odbc(folder.Path());
  WritePostgresDataSource(odbc, server);
  // The schema has to exist before kRows creates its tables in it.
  const Output out = RunThroughIsql("pg", std::string("CREATE SCHEMA sales;\n") + kRows, folder.Path());
  EXPECT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("| ann"), std::string::npos) << out.text;
  // PostgreSQL keeps the two decimal places of decimal(10,2), where the SQLite test finds a plain
  // 12.
  EXPECT_NE(out.text.find("| 12.00"), std::string::npos) << out.text;
  EXPECT_EQ(out.text.find("bob"), std::string::npos) << out.text;
  EXPECT_EQ(out.text.find("ERROR"), std::string::npos) << out.text;
}

// A table name that PostgreSQL would fold is delimited, so the generated
// text finds the table the catalogue named.
TEST(SqlgenTest, NamesPostgresWouldFoldAreDelimited) {
  korvane::test::PostgresServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  korvane::test::ScopedTestFolder folder;
  korvane::test::ScopedOdbcConfig odbc(folder.Path());
  WritePostgresDataSource(odbc, server);
  const std::string model = folder.Path() + "/model.txt";
  // The alias G is written without quotes here and in the conditions. PostgreSQL folds it the same
  // way in each place, so G.name and G.id still find the table.
  std::ofstream(model) << "table | | Größe | G\ncolumn | G.name\nwhere | G.id > 1\n";
  const Output generated = Shell(Sqlgen("--dialect POSTGRESQL model " + model));
  ASSERT_EQ(generated.status, 0) << generated.text;
  EXPECT_NE(generated.text.find("FROM \"Größe\" G"), std::string::npos) << generated.text;
  const std::string sql = folder.Path() + "/query.sql";
  // The table is created under its exact spelling, so a query with the bare name would look for a
  // folded one and fail. Of the two rows, G.id > 1 keeps only gross.
  std::ofstream(sql) << "CREATE TABLE \"Größe\" (id integer, name varchar(40));\n"
                        "INSERT INTO \"Größe\" VALUES (1, 'klein');\n"
                        "INSERT INTO \"Größe\" VALUES (2, 'gross');\n"
                     << generated.text << ";\n";
  const Output out = Shell("isql -b -n pg < " + sql);
  EXPECT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("| gross"), std::string::npos) << out.text;
  EXPECT_EQ(out.text.find("klein"), std::string::npos) << out.text;
  EXPECT_EQ(out.text.find("ERROR"), std::string::npos) << out.text;
}

}  // namespace
