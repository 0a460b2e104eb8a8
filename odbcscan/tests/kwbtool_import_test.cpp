// kwbtool import, run as a user runs it, on a SQLite file and on a
// PostgreSQL database of the test's own with the same schema.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/dblink/odbc_database.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::ProgramOutput;
using korvane::test::RunProgram;
using korvane::test::ScopedOdbcConfig;

// Customers and orders, order lines with a two-column key, and shipments
// that refer to an order line by both columns.
const char kSchema[] =
    "CREATE TABLE customers (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL, born DATE);\n"
    "CREATE TABLE orders (id INTEGER PRIMARY KEY, cust_id INTEGER REFERENCES customers(id), note VARCHAR(80));\n"
    "CREATE TABLE order_lines (order_id INTEGER NOT NULL, line_no INTEGER NOT NULL, qty INTEGER,\n"
    "  PRIMARY KEY (order_id, line_no));\n"
    "CREATE TABLE shipments (id INTEGER PRIMARY KEY, order_id INTEGER, line_no INTEGER,\n"
    "  FOREIGN KEY (order_id, line_no) REFERENCES order_lines(order_id, line_no));\n"
    "CREATE VIEW big_orders AS SELECT id, cust_id FROM orders WHERE id > 100;\n";

ProgramOutput Isql(const std::string& dsn, const std::string& folder) {
  const std::string sql = folder + "/schema.sql";
  std::string text = kSchema;
  // isql runs one statement a line.
  for (size_t at = text.find(",\n"); at != std::string::npos; at = text.find(",\n", at)) text.replace(at, 2, ", ");
  std::ofstream(sql) << text;
  return RunProgram("isql -b -n " + dsn + " < " + sql + " 2>&1");
}

ProgramOutput Kwbtool(const std::string& arguments) {
  return RunProgram(std::string(KORVANE_OUTPUT_DIR "/kwbtool ") + arguments + " 2>&1");
}

// The dump's lines of the tables, with what the fixture says of them; the
// owner prefix is the DBMS's (none on SQLite, "public." on PostgreSQL).
std::vector<std::string> ExpectedLines(const std::string& owner) {
  return {
      "  table " + owner + "customers table",
      "    column id type=INTEGER code=3 pk",
      "    column name type=VARCHAR code=8 required",
      "    column born type=DATE code=15",
      "  table " + owner + "orders table",
      "    column cust_id type=INTEGER code=3",
      "    column note type=VARCHAR code=8",
      "  table " + owner + "order_lines table",
      "    column order_id type=INTEGER code=3 pk required",
      "    column line_no type=INTEGER code=3 pk required",
      "    key type=0 " + owner + "customers(id) -> " + owner + "orders(cust_id) one-to-many",
      "    key type=0 " + owner + "order_lines(order_id,line_no) -> " + owner +
          "shipments(order_id,line_no) one-to-many",
      "    key type=0 " + owner + "shipments(order_id,line_no) -> " + owner +
          "order_lines(order_id,line_no) one-to-one",
      "  table " + owner + "big_orders view",
  };
}

void ExpectWorkbook(const std::string& dump, const std::string& owner) {
  for (const std::string& line : ExpectedLines(owner))
    EXPECT_NE(dump.find(line), std::string::npos) << "missing: " << line << "\n" << dump;
  // Two relations, each kept by both of its tables.
  EXPECT_NE(dump.find("tables 5 columns 14 keys 4"), std::string::npos) << dump;
}

// Two tables named with an accent, CJK and emoji (U+1F600 and U+1F3D9, two
// UTF-16 units each), the second referring to the first.
const char* const kNamedSchema[] = {
    "CREATE TABLE \"\xC3\x9Cn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC\" (\"\xC3\x87od\xC3\xA9\xF0\x9F\x98\x80\" INTEGER PRIMARY KEY, "
    "\"\xE5\x90\x8D\xE5\x89\x8D\" VARCHAR(40))",
    "CREATE TABLE \"St\xC3\xA4" "dte\xF0\x9F\x8F\x99\" (id INTEGER PRIMARY KEY, \"\xC3\x9C_ref\" INTEGER REFERENCES "
    "\"\xC3\x9Cn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC\"(\"\xC3\x87od\xC3\xA9\xF0\x9F\x98\x80\"))",
};

// Imports the named schema from the data source and checks the dump.
void ExpectNamedSchema(const std::string& dsn, const std::string& options, const std::string& out,
                       const std::string& owner) {
  {
    KcOdbcDatabase database;
    ASSERT_EQ(database.CustomOpenEx(("DSN=" + dsn).c_str(), CDatabase::noOdbcDialog), 0);
    CString ignored;
    for (const char* statement : kNamedSchema) database.ExecuteSQL(statement, ignored);
  }
  const ProgramOutput imported = Kwbtool("import --dsn " + dsn + " " + options + " --items tables,keys " + out);
  ASSERT_EQ(imported.status, 0) << imported.text;
  const std::string table = owner + "\xC3\x9Cn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC";
  const std::string cities = owner + "St\xC3\xA4" "dte\xF0\x9F\x8F\x99";
  for (const std::string& line : {
           "  table " + table + " table",
           std::string("    column \xC3\x87od\xC3\xA9\xF0\x9F\x98\x80 type=INTEGER code=3 pk"),
           std::string("    column \xE5\x90\x8D\xE5\x89\x8D type=VARCHAR code=8"),
           "  table " + cities + " table",
           std::string("    column \xC3\x9C_ref type=INTEGER code=3"),
           "    key type=0 " + table + "(\xC3\x87od\xC3\xA9\xF0\x9F\x98\x80) -> " + cities +
               "(\xC3\x9C_ref) one-to-many",
       })
    EXPECT_NE(imported.text.find(line), std::string::npos) << "missing: " << line << "\n" << imported.text;
}

TEST(KwbtoolImportTest, SqliteSchema) {
  korvane::test::ScopedTestFolder folder;
  ScopedOdbcConfig odbc(folder.Path());
  odbc.AddUser(std::string("[lite]\nDriver=") + ScopedOdbcConfig::kSqliteDriver + "\nDatabase=" + folder.Path() +
               "/lite.db\n");
  const ProgramOutput schema = Isql("lite", folder.Path());
  ASSERT_EQ(schema.status, 0) << schema.text;

  const std::string out = folder.Path() + "/lite.kwb";
  const ProgramOutput imported = Kwbtool("import --dsn lite --items tables,views,keys,types,procs " + out);
  ASSERT_EQ(imported.status, 0) << imported.text;
  EXPECT_NE(imported.text.find("dbms=SQLITE"), std::string::npos) << imported.text;
  ExpectWorkbook(imported.text, "");
  // The stored file reads back to the same workbook.
  const ProgramOutput dumped = Kwbtool("dump " + out);
  ASSERT_EQ(dumped.status, 0) << dumped.text;
  ExpectWorkbook(dumped.text, "");

  // The SQLite driver names no owners in statements: an owner-name import
  // ends at once with false.
  const ProgramOutput owners = Kwbtool("import --dsn lite --items owners,tables " + folder.Path() + "/owners.kwb");
  EXPECT_EQ(owners.status, 1) << owners.text;
  EXPECT_NE(owners.text.find("answered false"), std::string::npos) << owners.text;
  EXPECT_EQ(owners.text.find("owner "), std::string::npos) << owners.text;

  // Names beyond ASCII, which the SQLite driver takes only through the
  // narrow calls.
  odbc.AddUser(std::string("[named]\nDriver=") + ScopedOdbcConfig::kSqliteDriver + "\nDatabase=" + folder.Path() +
               "/named.db\n");
  ExpectNamedSchema("named", "", folder.Path() + "/named.kwb", "");

  EXPECT_EQ(Kwbtool("import --dsn lite --items tables,nonsense " + out).status, 2);
  EXPECT_EQ(Kwbtool("import --items tables " + out).status, 2);
  EXPECT_EQ(Kwbtool("import --dsn nosuch " + out).status, 1);
}

TEST(KwbtoolImportTest, PostgresSchema) {
  korvane::test::PostgresServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  korvane::test::ScopedTestFolder folder;
  ScopedOdbcConfig odbc(folder.Path());
  odbc.AddUser("[pg]\n" + server.SocketDataSource(ScopedOdbcConfig::kPostgresDriver));
  const ProgramOutput schema = Isql("pg", folder.Path());
  ASSERT_EQ(schema.status, 0) << schema.text;

  const std::string out = folder.Path() + "/pg.kwb";
  const ProgramOutput imported =
      Kwbtool("import --dsn pg --owner public --items tables,views,keys,types,procs " + out);
  ASSERT_EQ(imported.status, 0) << imported.text;
  EXPECT_NE(imported.text.find("dbms=POSTGRESQL"), std::string::npos) << imported.text;
  ExpectWorkbook(imported.text, "public.");

  ExpectNamedSchema("pg", "--owner public", folder.Path() + "/named.kwb", "public.");

  // PostgreSQL names owners: the owner names are listed.
  const ProgramOutput owners = Kwbtool("import --dsn pg --items owners " + folder.Path() + "/owners.kwb");
  EXPECT_EQ(owners.status, 0) << owners.text;
  EXPECT_NE(owners.text.find("owner public"), std::string::npos) << owners.text;

  // The procedures of every owner: the server's own catalogue functions
  // come only with system objects.
  {
    KcOdbcDatabase database;
    ASSERT_EQ(database.CustomOpenEx("DSN=pg", CDatabase::noOdbcDialog), 0);
    CString ignored;
    database.ExecuteSQL("CREATE SCHEMA sales", ignored);
    database.ExecuteSQL("CREATE FUNCTION sales.refill(n integer) RETURNS integer AS 'SELECT n + 1' LANGUAGE SQL",
                        ignored);
  }
  for (const bool system : {false, true}) {
    SCOPED_TRACE(system ? "with system objects" : "without system objects");
    const ProgramOutput procedures = Kwbtool(std::string("import --dsn pg --items procs ") +
                                             (system ? "--system " : "") + folder.Path() + "/procs.kwb");
    ASSERT_EQ(procedures.status, 0) << procedures.text;
    EXPECT_NE(procedures.text.find("procedure sales.refill\n"), std::string::npos) << procedures.text;
    EXPECT_EQ(procedures.text.find("procedure pg_catalog.") != std::string::npos, system);
    EXPECT_EQ(procedures.text.find("procedure information_schema.") != std::string::npos, system);
  }
}

}  // namespace
