// The kvds program, run as a user runs it, against the test's own ODBC files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/dblink/tests/data_source_fixture.h"
#include "common/dblink/tests/run_program.h"
#include "common/dblink/world_access_file.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::DataSourceTest;
using korvane::test::ScopedOdbcConfig;

using Output = korvane::test::ProgramOutput;

// The arguments go on as one unsplit string, so a test can put a redirection such as < /dev/null
// in it. Another program name lets a test check the result of kvds with a different tool.
Output Kvds(const std::string& arguments, const std::string& program = KORVANE_OUTPUT_DIR "/kvds") {
  return korvane::test::RunProgram(program, arguments);
}

class KvdsTest : public DataSourceTest {};

TEST_F(KvdsTest, ListShowsEachDataSourceWithItsType) {
  // The password is planted for the capture check below. The flag decides the file: false lists
  // the source as user, true as system.
  AddSqlite("Sales", false, "PWD=secret\n");
  AddPostgres("Stock", true, "db1", "stock");
  Output out = Kvds("list");
  EXPECT_EQ(0, out.status);
  EXPECT_NE(std::string::npos, out.text.find("Sales\tSQLITE\tuser")) << out.text;
  EXPECT_NE(std::string::npos, out.text.find("Stock\tPOSTGRESQL\tsystem")) << out.text;
  // The --system option leaves out the user source Sales, and --capture adds the indented settings
  // below each source.
  out = Kvds("list --system --capture");
  EXPECT_EQ(std::string::npos, out.text.find("Sales")) << out.text;
  EXPECT_NE(std::string::npos, out.text.find("  Database=stock")) << out.text;
  // Without --system the listing takes in Sales, whose section holds PWD=secret, so this is the
  // call that could show the password.
  out = Kvds("list --capture");
  EXPECT_EQ(std::string::npos, out.text.find("secret")) << out.text;
  // A surplus argument ends with status 2, while a source that does not exist gives 1 in the tests
  // below.
  EXPECT_EQ(2, Kvds("list extra").status);
}

TEST_F(KvdsTest, ACloneIsADataSourceThatIsqlConnectsTo) {
  AddSqlite("Sales", false);
  ASSERT_EQ(0, Kvds("clone Sales Sales1 --db " + folder.File("f.db")).status);
  const std::string ini = ScopedOdbcConfig::ReadFile(odbc.UserFile());
  EXPECT_NE(std::string::npos, ini.find("[Sales1]")) << ini;
  // The empty input lets isql connect and end at once instead of waiting for statements, so status
  // 0 means that the connection worked.
  const Output isql = Kvds("-b Sales1 < /dev/null", "isql");
  EXPECT_EQ(0, isql.status) << isql.text;
  // Nothing in the test creates f.db. It exists only if the section of the clone names it and the
  // driver opened it there.
  EXPECT_TRUE(std::ifstream(folder.File("f.db")).good()) << "the SQLite driver opened the new database";
  EXPECT_EQ(1, Kvds("clone Nothing Other").status);
}

TEST_F(KvdsTest, ACloneWithoutANewDatabaseKeepsTheSourcesDatabase) {
  AddSqlite("Sales", false);
  ASSERT_EQ(0, Kvds("clone Sales Sales1").status);
  const std::string ini = ScopedOdbcConfig::ReadFile(odbc.UserFile());
  // The search for the database starts at the copy, because the section of the source holds the
  // same path and would satisfy a search from the beginning.
  const size_t copy = ini.find("[Sales1]");
  ASSERT_NE(std::string::npos, copy) << ini;
  EXPECT_NE(std::string::npos, ini.find("Database=" + folder.File("Sales.db"), copy)) << ini;
}

// A data source that is only a section, as "odbcinst -i -s" writes it,
// with no [ODBC Data Sources] list naming it.
TEST_F(KvdsTest, ASectionAloneIsADataSourceToListCloneAndDelete) {
  odbc.AddUser("[Solo]\nDriver=" + std::string(ScopedOdbcConfig::kSqliteDriver) + "\nDatabase=" +
               folder.File("solo.db") + "\n");
  EXPECT_NE(std::string::npos, Kvds("list").text.find("Solo\tSQLITE\tuser"));
  ASSERT_EQ(0, Kvds("clone Solo Duo").status);
  std::string ini = ScopedOdbcConfig::ReadFile(odbc.UserFile());
  // The copy gets an entry in the list of data sources, although its source had none.
  EXPECT_NE(std::string::npos, ini.find("Duo=" + std::string(ScopedOdbcConfig::kSqliteDriver))) << ini;
  // If [Duo] were missing, the inner find would return npos, a search from there finds nothing,
  // and the check fails as it should.
  EXPECT_NE(std::string::npos, ini.find("Database=" + folder.File("solo.db"), ini.find("[Duo]"))) << ini;
  // The copy of a SQLite data source steps through its rows.
  EXPECT_NE(std::string::npos, ini.find("StepAPI=1", ini.find("[Duo]"))) << ini;
  // Deleting has to work from the section alone, and must leave the clone with the same database
  // in place.
  ASSERT_EQ(0, Kvds("delete Solo").status);
  ini = ScopedOdbcConfig::ReadFile(odbc.UserFile());
  EXPECT_EQ(std::string::npos, ini.find("[Solo]")) << ini;
  EXPECT_NE(std::string::npos, ini.find("[Duo]")) << ini;
}

TEST_F(KvdsTest, DeleteAndUnique) {
  AddSqlite("Sales", false);
  AddSqlite("Sales1", false);
  // Sales and Sales1 are taken, so the first free number is 2.
  Output out = Kvds("unique Sales");
  EXPECT_EQ("Sales2\n", out.text);
  ASSERT_EQ(0, Kvds("delete Sales").status);
  const std::string ini = ScopedOdbcConfig::ReadFile(odbc.UserFile());
  EXPECT_EQ(std::string::npos, ini.find("[Sales]")) << ini;
  // The list entry has to go along with the section. The equals sign keeps the remaining Sales1=
  // from matching.
  EXPECT_EQ(std::string::npos, ini.find("Sales=")) << ini;
  // The bare name is free again and is preferred to a numbered one, even though Sales1 still
  // exists.
  EXPECT_EQ("Sales\n", Kvds("unique Sales").text);
  EXPECT_EQ(1, Kvds("delete Sales").status);
}

TEST_F(KvdsTest, WorldAccessFilesRoundTripAndResolveRecreatesTheirDataSources) {
  AddSqlite("Sales", false);
  const std::string kwa = folder.File("w.kwa");
  ASSERT_EQ(0, Kvds("kwa write " + kwa + " Sales --user web --password s3cret").status);
  Output out = Kvds("kwa read " + kwa);
  EXPECT_EQ(0, out.status);
  EXPECT_NE(std::string::npos, out.text.find("Sales\tSales\tSQLITE\tuser\tuser web")) << out.text;
  EXPECT_NE(std::string::npos, out.text.find("[driver] SQLite3")) << out.text;
  ASSERT_EQ(0, Kvds("kwa xml " + kwa + " " + folder.File("w.xml")).status);
  const std::string xml = ScopedOdbcConfig::ReadFile(folder.File("w.xml"));
  EXPECT_NE(std::string::npos, xml.find("<TSKA:anonymousUserName>web</TSKA:anonymousUserName>")) << xml;
  // The user name stands in the XML as plain text, but the password appears only in a converted
  // form that starts with TSKS.
  EXPECT_EQ(std::string::npos, xml.find("s3cret")) << xml;
  EXPECT_NE(std::string::npos, xml.find("<TSKA:anonymousPassword>TSKS")) << xml;

  // On a machine without Sales the server side recreates it from the image.
  std::ofstream(odbc.UserFile(), std::ios::trunc) << "";
  // The first run finds no Sales and creates it in the system file, although the source it was
  // written from was a user one.
  out = Kvds("resolve " + kwa);
  EXPECT_EQ(0, out.status) << out.text;
  EXPECT_NE(std::string::npos, out.text.find("Sales: Sales created as Sales (system)")) << out.text;
  const std::string system = ScopedOdbcConfig::ReadFile(odbc.SystemFile());
  EXPECT_NE(std::string::npos, system.find("[Sales]")) << system;
  EXPECT_NE(std::string::npos, system.find(folder.File("Sales.db"))) << system;
  // The second run finds the source that the first one created, so it reports it as resolved and
  // not as created again.
  out = Kvds("resolve " + kwa);
  EXPECT_NE(std::string::npos, out.text.find("Sales: Sales resolved to Sales (system)")) << out.text;
  EXPECT_EQ(1, Kvds("kwa read " + folder.File("none.kwa")).status);
}

}  // namespace
