// The publish wizard driven through the studio's script runner, over a
// world whose query reads a SQLite data source: the upload to korweb over
// https (the certificate accepted, the login typed once, the server's data
// source chosen for the connection and the login tested on the server);
// and a two-tier publish whose logins are tested on this machine, with the
// browse buttons of both name pages on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/korbench/tests/korweb_process.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/kernel/tests/file_text.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::LinesBeginningWith;
using korvane::test::ReadText;

const std::string kBin = KORVANE_OUTPUT_DIR;

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The world Shop: the scene Scene1 and the query Sales, which reads the
// data source KvLite through the connection Store (and, with a second
// connection, KvBroken through Broken, a database that cannot be made).
class PublishWizardScript : public korvane::test::StudioScriptTest {
 protected:
  void SetUp() override {
    StudioScriptTest::SetUp();
    ownOdbcConfiguration = true;
    const std::string driver = korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so");
    std::ofstream(folder + "/odbcinst.ini") << "[SQLite3]\nDriver=" << driver << "\n";
    std::ofstream(folder + "/odbc.ini") << "[ODBC Data Sources]\nKvLite=SQLite3\nKvBroken=SQLite3\n\n"
                                        << "[KvLite]\nDriver=" << driver << "\nDatabase=" << folder << "/lite.db\n\n"
                                        << "[KvBroken]\nDriver=" << driver
                                        << "\nDatabase=/nonexistent/folder/broken.db\n";
    // The server's own data sources.
    std::ofstream(folder + "/server.ini") << "[ODBC Data Sources]\nServerLite=SQLite3\n\n[ServerLite]\nDriver="
                                          << driver << "\nDatabase=" << folder << "/server.db\n";
  }

  // The world saved as FOLDER/Shop/Shop.kpx; empty when it was not made.
  std::string MakeWorld(bool brokenConnection) {
    const std::string script = folder + "/shop.kps";
    std::ofstream(script) << "insert-query Sales Store KvLite \"SELECT 1 AS one\"\n"
                          << (brokenConnection ? "insert-query Lost Broken KvBroken \"SELECT 1 AS one\"\n" : "")
                          << "start-scene Scene1\n";
    const std::string world = folder + "/Shop/Shop.kpx";
    const auto run = korvane::test::RunCommand(Environment() + kBin + "/korproj script " + script + " --save " +
                                               world + " >/dev/null 2>&1");
    return run.status == 0 && std::filesystem::exists(world) ? world : std::string();
  }
};

// Over https: the name page's first request asks about the certificate and
// for the login; the server's data sources fill the data-source page, which
// shows KvLite first and takes ServerLite in its place; the login page
// follows the access page.
TEST_F(PublishWizardScript, OverHttpsTheWizardLogsInAndMapsTheServersDataSource) {
  const std::string world = MakeWorld(false);
  ASSERT_FALSE(world.empty());
  // korweb answers for the data sources through the world data server,
  // registered in the test's settings.
  ASSERT_EQ(korvane::test::RunCommand(Environment() + kBin + "/korreg register " + kBin +
                                      "/libkorserver.so >/dev/null 2>&1")
                .status,
            0);
  korbench_test::Korweb korweb(folder + "/web", "", "",
                               "KORVANE_HOME=" + folder + "/home ODBCSYSINI=" + folder + " ODBCINI=" + folder +
                                   "/server.ini");
  ASSERT_FALSE(korweb.Origin().empty()) << korweb.Log();
  const std::string next = "click dialog/#12324 5 5\n";
  const auto run = RunStudio("command 47109\n"
                             "click dialog/#8136 5 5\n" + next +
                             "type dialog/#8134 Shop\n"
                             "type dialog/#8135 " + korweb.Origin() + "/\n" + next +
                             "click dialog/#6 5 5\n"
                             "type dialog/#2040 pub\n"
                             "type dialog/#2041 letmein\n"
                             "click dialog/#1 5 5\n"
                             "dump windows dialog/#2343\n"
                             "select dialog/#2343 ServerLite\n" + next + "click dialog/#8130 5 5\n" + next +
                             "type dialog/#7240 someone\n"
                             "type dialog/#7241 secret\n"
                             "dump windows dialog\n"
                             // The login tested on the server; the wizard
                             // goes on after the box that says so.
                             "click dialog/#8151 5 5\n" + next + next + next +
                             "click dialog/#8319 5 5\n"
                             "click dialog/#7244 5 5\n" + next +
                             "click dialog/#12325 5 5\n"
                             "wait-idle\n"
                             "dump output\n",
                             world, folder + "/stderr.txt");
  EXPECT_EQ(run.status, 0) << run.output << ReadText(folder + "/stderr.txt") << korweb.Log();
  EXPECT_EQ(LinesBeginningWith(run.output, "failed"), std::vector<std::string>{}) << run.output;
  EXPECT_EQ(LinesBeginningWith(run.output, "ComboBox #2343 \"KvLite\" ").size(), 1u) << run.output;
  EXPECT_EQ(LinesBeginningWith(run.output, "message The server 127.0.0.1:").size(), 1u) << run.output;
  EXPECT_EQ(LinesBeginningWith(run.output, "KcDynWizardDlg #0 \"Publish World: Database Login\" ").size(),
            1u) << run.output;
  EXPECT_EQ(LinesBeginningWith(run.output, "message The connection succeeded.").size(), 1u) << run.output;
  EXPECT_EQ(LinesBeginningWith(run.output, "beep").size(), 0u) << "a click the wizard refused\n" << run.output;
  // Finish reached: the world, its parts and its page are on the server.
  const std::string worlds = korweb.Worlds();
  EXPECT_TRUE(std::filesystem::exists(worlds + "/Shop.kor")) << run.output << korweb.Log();
  EXPECT_EQ(NamesIn(worlds + "/Shop"),
            (std::vector<std::string>{"Sales.qry", "Sales.qry.xml", "Scene1.scene.xml", "Scene1.scn", "Shop.gbl.xml",
                                      "Shop.kwa", "Shop.kwa.xml"}))
      << run.output;
  const std::string page = ReadText(worlds + "/ShopAx.htm");
  EXPECT_NE(page.find("<meta name=\"korvane-world\" content=\"Shop.kor\">"), std::string::npos) << page;
  // The query reads the server's data source it was mapped to.
  EXPECT_NE(ReadText(worlds + "/Shop/Shop.kwa.xml").find("ServerLite"), std::string::npos);
  for (const std::string& name : NamesIn(worlds)) EXPECT_EQ(name.find(".korweb-upload"), std::string::npos) << name;
}

// Two-tier: the three-tier name page's folder browse fills its folder field
// and the two-tier name page's browse its file; the first connection's
// login is tested on this machine.
TEST_F(PublishWizardScript, ALoginIsTestedOnThisMachineAndTheBrowseButtonsFillTheirFields) {
  const std::string world = MakeWorld(true);
  ASSERT_FALSE(world.empty());
  std::filesystem::create_directories(folder + "/picked/inner");
  std::filesystem::create_directories(folder + "/o");
  const std::string next = "click dialog/#12324 5 5\n";
  const auto run = RunStudio("command 47109\n"
                             "click dialog/#8136 5 5\n" + next +
                             "click dialog/#7242 5 5\n"
                             "dump windows dialog\n"
                             "type dialog/#1183 " + folder + "/picked/inner\n"
                             "click dialog/#1 5 5\n"
                             "dump windows dialog/#8135\n"
                             "click dialog/#12323 5 5\n"
                             "click dialog/#8131 5 5\n" + next +
                             "click dialog/#7242 5 5\n"
                             "type dialog/#1152 " + folder + "/o/Shop.kor\n"
                             "click dialog/#1 5 5\n"
                             "dump windows dialog/#7239\n" + next + "click dialog/#8130 5 5\n" + next +
                             "type dialog/#7240 someone\n"
                             "type dialog/#7241 secret\n"
                             "click dialog/#8151 5 5\n"
                             "dump windows dialog\n",
                             world, folder + "/stderr.txt");
  EXPECT_EQ(run.status, 0) << run.output << ReadText(folder + "/stderr.txt");
  EXPECT_EQ(LinesBeginningWith(run.output, "failed"), std::vector<std::string>{}) << run.output;
  // The folder browser over the wizard, titled by the studio's text.
  EXPECT_EQ(LinesBeginningWith(run.output, "  Static #1180 ").size(), 1u) << run.output;
  EXPECT_EQ(LinesBeginningWith(run.output, "  Static #1180 \"Choose the folder of the world's components\"").size(), 1u)
      << run.output;
  EXPECT_EQ(LinesBeginningWith(run.output, "Edit #8135 \"" + folder + "/picked/inner\" ").size(), 1u) << run.output;
  EXPECT_EQ(LinesBeginningWith(run.output, "Edit #7239 \"" + folder + "/o/Shop.kor\" ").size(), 1u) << run.output;
  EXPECT_EQ(LinesBeginningWith(run.output, "message The connection succeeded.").size(), 1u) << run.output;
  EXPECT_EQ(LinesBeginningWith(run.output, "KcDynWizardDlg #0 \"Publish World: Database Login\" ").size(),
            1u) << run.output;
}

// korproj publish --repository prepares the database as the wizard's
// database page does: the tables of published worlds are made in the
// connection's SQLite database when missing (the question answered Yes),
// then the world record and its parts are stored; a second publish finds
// the tables and replaces the world.
TEST_F(PublishWizardScript, KorprojStoresAWorldIntoTheRepositoryDatabaseItPrepares) {
  const std::string world = MakeWorld(false);
  ASSERT_FALSE(world.empty());
  const auto publish = [&] {
    return korvane::test::RunCommand(Environment() + kBin + "/korproj publish " + world + " " + folder +
                                     "/r/Shop.kor --repository Store 2>&1");
  };
  const auto first = publish();
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(LinesBeginningWith(first.output, "message The database of connection Store has no tables").size(), 1u)
      << first.output;
  EXPECT_EQ(LinesBeginningWith(first.output, "output 0 The tables for published worlds were created").size(), 1u)
      << first.output;
  const auto sql = [&](const std::string& statement) {
    return korvane::test::RunCommand("sqlite3 " + folder + "/lite.db \"" + statement + "\"").output;
  };
  EXPECT_EQ(sql("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'table' "
                "AND name NOT LIKE 'sqlite%' ORDER BY name)"),
            "korcontent2 korlibraries2 korlibrefs2 korqueries2 korscenes2 ririravis2\n");
  const std::string stored = "SELECT (SELECT count(*) FROM ririravis2) || ' ' || (SELECT count(*) FROM korscenes2) "
                             "|| ' ' || (SELECT count(*) FROM korqueries2)";
  // The world record; the scene and query parts with their XML exports.
  EXPECT_EQ(sql(stored), "1 2 2\n");
  const auto second = publish();
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(LinesBeginningWith(second.output, "message ").size(), 0u) << second.output;
  EXPECT_EQ(sql(stored), "1 2 2\n") << "the world replaced, not added";
  EXPECT_TRUE(std::filesystem::exists(folder + "/r/Shop.kor"));
}

}  // namespace KORVANE_FILE_NAMESPACE
