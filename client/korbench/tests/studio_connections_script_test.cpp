// The studio's connection and world-settings windows driven through
// korbench --script: the data sources sheet that start-up opens when asked
// (headless and on an Xvfb of the test's own), a world whose data source
// the machine lacks, its connections renamed, its query groups made,
// removed and cancelled, its settings sheet's pages and refusal, the
// workbook options sheet, and a data source connected twice.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kBin = KORVANE_OUTPUT_DIR;

using korvane::test::LineWith;
using korvane::test::Sections;

using korvane::test::RunCommand;
using korvane::test::StudioRun;

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class StudioConnectionsScript : public korvane::test::StudioScriptTest {
 protected:
  StudioRun Korbench(const std::string& script, const std::string& project = "") {
    return RunStudio(script, project.empty() ? "" : "\"" + project + "\"");
  }
  // A SQLite data source of the folder's own ODBC configuration, over a
  // database of one table.
  void WriteSqliteDataSource(const std::string& name) const {
    const std::string database = folder + "/" + name + ".db";
    ASSERT_EQ(RunCommand("sqlite3 " + database + " 'CREATE TABLE customers(id INTEGER PRIMARY KEY, name TEXT);'").status,
              0);
    std::ofstream(folder + "/odbcinst.ini") << "[SQLite3]\nDriver="
                                            << korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so") << "\n";
    std::ofstream(folder + "/odbc.ini") << "[" << name << "]\nDriver=SQLite3\nDatabase=" << database << "\n";
  }
  // The studio's start-up options, written before its run.
  void WriteStartUpOptions(bool reloadWorlds) const {
    std::ofstream(folder + "/home/HKEY_CURRENT_USER.reg")
        << "KORVANE-REGISTRY 1\n\n[Software\\Tessaro\\Korvane\\4.0\\Studio\\Options]\n"
        << "\"LoginPromptOnStartup\"=dword:00000001\n"
        << "\"ReloadWorldsAtStartup\"=dword:0000000" << (reloadWorlds ? 1 : 0) << "\n";
  }
};

// Asked for at start-up and with no world to reopen, the data sources sheet
// is the first window a script meets; reopening worlds leaves it out.
TEST_F(StudioConnectionsScript, StartUpOpensTheDataSourcesSheetOnlyWhenNoWorldIsReopened) {
  WriteStartUpOptions(false);
  const StudioRun asked = Korbench("dump windows dialog\nkey dialog Escape\n");
  const std::vector<std::string> sections = Sections(asked.output);
  ASSERT_EQ(sections.size(), 2u) << asked.output;
  EXPECT_NE(LineWith(sections[0], {"CPropertySheet", "\"Data Sources\""}), "") << sections[0];
  EXPECT_NE(LineWith(sections[0], {"#8302"}), "") << sections[0];

  WriteStartUpOptions(true);
  const StudioRun reloading = Korbench("dump windows dialog\n");
  EXPECT_EQ(reloading.output, "failed: no window dialog\n");
}

// On an X server the start-up's data sources sheet is a window of its own
// under its title.
TEST_F(StudioConnectionsScript, OnAnXServerStartUpShowsTheDataSourcesSheet) {
  WriteStartUpOptions(false);
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 1795));
  const std::string scriptPath = folder + "/screen.txt";
  std::ofstream(scriptPath) << "wait-idle 4\ndump windows dialog\nkey dialog Escape\n";
  const std::string outPath = folder + "/screen.out";
  const std::string command = "exec env KORVANE_HOME=" + folder + "/home TMP=" + folder + "/home/tmp DISPLAY=" +
                              screen.display() + " KORVANE_HEADLESS=0 " + kBin + "/korbench --size 900x700 --script " +
                              scriptPath + " >" + outPath + " 2>" + folder + "/screen.err";
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() + " xdotool search --name '^Data Sources$' 2>/dev/null");
  screen.Stop();
  std::ifstream out(outPath);
  const std::string printed((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(run.search.empty()) << printed;
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << printed;
  EXPECT_NE(LineWith(printed, {"\"Data Sources\""}), "") << printed;
}

// The sample world opened without its data source defined: one error line
// for its connection; Edit Connections shows the missing data source,
// renames the connection with its queries and gives it another data
// source, which opens at once under the tree's renamed item; Query Groups makes a group of
// its queries, which the next opening shows, and a removal cancelled
// changes nothing; the world settings sheet shows both pages and refuses a
// data sheet limit of 0.
TEST_F(StudioConnectionsScript, AWorldsConnectionsGroupsAndSettingsAreEditedInTheirDialogs) {
  ASSERT_EQ(RunCommand(Environment() + kBin + "/korproj orders " + folder + "/sample > /dev/null 2>&1").status, 0);
  ownOdbcConfiguration = true;
  WriteSqliteDataSource("KvLite");
  const StudioRun run = Korbench(
      "wait-idle 2\n"                            // 0
      "dump output\n"                            // 1
      "command 30051\n"                          // 2
      "dump windows dialog\n"                    // 3
      "click dialog/#8119 5 5\n"                 // 4
      "type dialog/#8123 Sales\n"                // 5
      "click dialog/#1 5 5\n"                    // 6
      "select dialog/#8120 KvLite\n"             // 7
      "click dialog/#1 5 5\n"                    // 8
      "dump world\n"                             // 9
      "command 30075\n"                          // 10
      "click dialog/#8280 5 5\n"                 // 11
      "dump windows dialog\n"                    // 12
      "click dialog/#8282 5 5\n"                 // 13
      "click dialog/#1 5 5\n"                    // 14
      "click dialog/#1 5 5\n"                    // 15
      "command 30075\n"                          // 16
      "dump windows dialog\n"                    // 17
      "click dialog/#8281 5 5\n"                 // 18
      "dump windows dialog\n"                    // 19
      "key dialog Escape\n"                      // 20
      "command 30075\n"                          // 21
      "dump windows dialog\n"                    // 22
      "key dialog Escape\n"                      // 23
      "command 47166\n"                          // 24
      "dump windows dialog\n"                    // 25
      "select dialog/#12320 Spatial Queries\n"   // 26
      "dump windows dialog\n"                    // 27
      "select dialog/#12320 Data Control\n"      // 28
      "type dialog/#1003 0\n"                    // 29
      "click dialog/#1 5 5\n"                    // 30
      "dump windows dialog\n"                    // 31
      "key dialog Escape\n"                      // 32
      "dump output\n"                            // 33
      "dump tree bar:World/#17133\n",            // 34
      folder + "/sample/project/demo.kpx");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 35u) << run.output;

  EXPECT_EQ(CountOf(sections[1],
                    "1 The data source KorvaneDemo used by this world is not defined on this computer; its "
                    "connection cannot be opened.\n"),
            1)
      << sections[1];

  // Edit Connections: the connection and its missing data source.
  EXPECT_NE(LineWith(sections[3], {"\"Edit Connections\""}), "") << sections[3];
  EXPECT_NE(LineWith(sections[3], {"#8121", "\"Demo\""}), "") << sections[3];
  EXPECT_NE(LineWith(sections[3], {"#8120", "\"<<KorvaneDemo>> not found\""}), "") << sections[3];
  EXPECT_NE(sections[9].find("query Orders Sales\n"), std::string::npos) << sections[9];
  EXPECT_NE(sections[9].find("connection Sales KvLite"), std::string::npos) << sections[9];
  EXPECT_EQ(sections[9].find(" Demo\n"), std::string::npos) << sections[9];

  // Query Groups: a new group is proposed its name and needs queries.
  EXPECT_NE(LineWith(sections[12], {"\"Add Query Group\""}), "") << sections[12];
  EXPECT_NE(LineWith(sections[12], {"#8285", "\"QueryGroup1\""}), "") << sections[12];
  EXPECT_NE(LineWith(sections[12], {"#1 ", "disabled"}), "") << sections[12];
  EXPECT_NE(LineWith(sections[12], {"#8286", "\"Sales\""}), "") << sections[12];
  EXPECT_NE(LineWith(sections[17], {"#8303", "\"QueryGroup1\""}), "") << sections[17];
  // Removed, the box is empty and edit and remove are disabled ...
  EXPECT_NE(LineWith(sections[19], {"#8303", "\"\""}), "") << sections[19];
  EXPECT_NE(LineWith(sections[19], {"#8281", "disabled"}), "") << sections[19];
  // ... but Cancel kept the group.
  EXPECT_NE(LineWith(sections[22], {"#8303", "\"QueryGroup1\""}), "") << sections[22];

  // World settings: both pages; a limit of 0 refused, the sheet stays.
  EXPECT_NE(LineWith(sections[25], {"\"World Settings\""}), "") << sections[25];
  EXPECT_NE(LineWith(sections[25], {"CPropertyPage", "\"Data Control\""}), "") << sections[25];
  EXPECT_NE(LineWith(sections[27], {"CPropertyPage", "\"Spatial Queries\""}), "") << sections[27];
  EXPECT_NE(LineWith(sections[27], {"#7305"}), "") << sections[27];
  EXPECT_NE(sections[30].find("message Please enter an integer between 1 and 4294967294."), std::string::npos)
      << sections[30];
  EXPECT_NE(LineWith(sections[31], {"\"World Settings\""}), "") << sections[31];

  // The tree's connection item follows the edit: renamed, on its new data
  // source, which opened at once.
  EXPECT_NE(sections[33].find("Connected to data source KvLite."), std::string::npos) << sections[33];
  EXPECT_NE(sections[34].find("Sales (KvLite)"), std::string::npos) << sections[34];
  EXPECT_EQ(sections[34].find("Demo ("), std::string::npos) << sections[34];
}

// The workbook options sheet over a workbook of the tree, the studio's
// show-owners option on (so nothing is asked): owners as tree items check
// and lock the owner's name; unchecking every kind of table item is
// refused with tables checked again; relationships lock the keys; OK
// keeps the display choice in the workbook for the next opening.
TEST_F(StudioConnectionsScript, TheWorkbookOptionsSheetLinksItsChoicesAndKeepsThem) {
  const std::string workbook = folder + "/sales.kwb";
  ASSERT_EQ(RunCommand(kBin + "/kwbtool build " + KORVANE_SOURCE_DIR +
                       "/client/korbench/tests/data/workbooks/sales.txt " + workbook + " > /dev/null 2>&1")
                .status,
            0);
  std::ofstream(folder + "/home/HKEY_CURRENT_USER.reg")
      << "KORVANE-REGISTRY 1\n\n[Software\\Tessaro\\Korvane\\4.0\\Studio\\Options]\n"
      << "\"ShowOwners\"=dword:00000001\n";
  const StudioRun run = Korbench(
      "command 30027\n"                 // 0
      "dump windows dialog\n"           // 1
      "click dialog/#2042 5 5\n"        // 2
      "dump windows dialog\n"           // 3
      "select dialog/#12320 Import\n"   // 4
      "click dialog/#2015 5 5\n"        // 5
      "click dialog/#2004 5 5\n"        // 6
      "click dialog/#2006 5 5\n"        // 7
      "click dialog/#2014 5 5\n"        // 8
      "click dialog/#1999 5 5\n"        // 9
      "dump windows dialog\n"           // 10
      "click dialog/#1 5 5\n"           // 11
      "command 30027\n"                 // 12
      "dump windows dialog\n"           // 13
      "key dialog Escape\n",            // 14
      workbook);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 15u) << run.output;
  EXPECT_NE(LineWith(sections[1], {"CPropertySheet", "\"Workbook Options - sales\""}), "") << sections[1];
  EXPECT_NE(LineWith(sections[1], {"CPropertyPage", "\"Display\""}), "") << sections[1];
  EXPECT_EQ(LineWith(sections[1], {"#2162", "disabled"}), "") << sections[1];
  EXPECT_NE(LineWith(sections[3], {"#2162", "disabled"}), "") << sections[3];
  EXPECT_EQ(sections[2].find("message"), std::string::npos) << sections[2];
  for (int i = 5; i <= 7; ++i) EXPECT_EQ(sections[i].find("message"), std::string::npos) << sections[i];
  EXPECT_NE(sections[8].find("message Choose at least one of tables, views, synonyms or procedures."),
            std::string::npos)
      << sections[8];
  EXPECT_NE(LineWith(sections[10], {"CPropertyPage", "\"Import\""}), "") << sections[10];
  EXPECT_NE(LineWith(sections[10], {"#2039", "disabled"}), "") << sections[10];
  // The host product's queries are offered for its own workbooks only.
  EXPECT_EQ(LineWith(sections[10], {"#2376"}), "") << sections[10];
  EXPECT_NE(LineWith(sections[13], {"#2162", "disabled"}), "") << sections[13];
}

// Connecting again to a data source that is open, or whose connect is still
// under way, opens nothing: the database manager says it is connected
// (22002) rather than asking to open another one (51803), nothing leaks,
// and the tree keeps one catalogue of it, named "KvLite (2)" beside an open
// workbook already called KvLite.
TEST_F(StudioConnectionsScript, ASecondConnectToOneDataSourceSaysItIsConnectedAndOpensNothing) {
  ownOdbcConfiguration = true;
  WriteSqliteDataSource("KvLite");
  const std::string workbook = folder + "/KvLite.kwb";
  ASSERT_EQ(RunCommand(kBin + "/kwbtool build " + KORVANE_SOURCE_DIR +
                       "/client/korbench/tests/data/workbooks/sales.txt " + workbook + " > /dev/null 2>&1")
                .status,
            0);
  const std::string connect = "command 47017\nselect dialog/#8302 KvLite\nkey dialog Return\n";
  // The second connect's lines run while the first one waits for its
  // connect; the third after it ended.
  const std::string errors = folder + "/stderr.txt";
  const StudioRun run =
      RunStudio(connect + connect + "wait-idle 2\n" + connect + "wait-idle 2\ndump output\ndump tree bar:World/#17132\n",
                "\"" + workbook + "\"", errors);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 13u) << run.output;
  EXPECT_EQ(run.output.find("open another one"), std::string::npos) << run.output;
  EXPECT_EQ(CountOf(run.output, "message You are already connected to data source [ KvLite ].\n"), 2) << run.output;
  EXPECT_EQ(CountOf(sections[11], "Connecting to data source KvLite..."), 1) << sections[11];
  EXPECT_EQ(CountOf(sections[11], "Connected to data source KvLite."), 1) << sections[11];
  const std::string& tree = sections[12];
  EXPECT_EQ(CountOf("\n" + tree, "\nKvLite\t"), 1) << tree;
  EXPECT_EQ(CountOf("\n" + tree, "\nKvLite (2)\t"), 1) << tree;
  EXPECT_EQ(CountOf("\n" + tree, "\nKvLite (3)\t"), 0) << tree;
  std::ifstream in(errors);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(printed.find("LeakSanitizer"), std::string::npos) << printed;
}

}  // namespace KORVANE_FILE_NAMESPACE
