// The studio's connection and world-settings windows driven through
// korbench --script: the data sources sheet that start-up opens when asked
// (headless and on an Xvfb of the test's own), a world whose data source
// the machine lacks, its connections renamed, its query groups made,
// removed and cancelled, its settings sheet's pages and refusal, and the
// workbook options sheet.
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
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kBin = KORVANE_OUTPUT_DIR;

using korvane::test::Sections;

using korvane::test::RunCommand;
using korvane::test::StudioRun;

// The first line that holds all the parts, or "".
std::string LineWith(const std::string& text, const std::vector<std::string>& parts) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    bool all = true;
    for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return line;
  }
  return "";
}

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
// for its connection; Edit Connections shows the missing data source and
// renames the connection with its queries; Query Groups makes a group of
// its queries, which the next opening shows, and a removal cancelled
// changes nothing; the world settings sheet shows both pages and refuses a
// data sheet limit of 0.
TEST_F(StudioConnectionsScript, AWorldsConnectionsGroupsAndSettingsAreEditedInTheirDialogs) {
  ASSERT_EQ(RunCommand(Environment() + kBin + "/korproj sample " + folder + "/sample > /dev/null 2>&1").status, 0);
  const StudioRun run = Korbench(
      "wait-idle 2\n"                            // 0
      "dump output\n"                            // 1
      "command 30051\n"                          // 2
      "dump windows dialog\n"                    // 3
      "click dialog/#8119 5 5\n"                 // 4
      "type dialog/#8123 Sales\n"                // 5
      "click dialog/#1 5 5\n"                    // 6
      "click dialog/#1 5 5\n"                    // 7
      "dump world\n"                             // 8
      "command 30075\n"                          // 9
      "click dialog/#8280 5 5\n"                 // 10
      "dump windows dialog\n"                    // 11
      "click dialog/#8282 5 5\n"                 // 12
      "click dialog/#1 5 5\n"                    // 13
      "click dialog/#1 5 5\n"                    // 14
      "command 30075\n"                          // 15
      "dump windows dialog\n"                    // 16
      "click dialog/#8281 5 5\n"                 // 17
      "dump windows dialog\n"                    // 18
      "key dialog Escape\n"                      // 19
      "command 30075\n"                          // 20
      "dump windows dialog\n"                    // 21
      "key dialog Escape\n"                      // 22
      "command 47166\n"                          // 23
      "dump windows dialog\n"                    // 24
      "select dialog/#12320 Spatial Queries\n"   // 25
      "dump windows dialog\n"                    // 26
      "select dialog/#12320 Data Control\n"      // 27
      "type dialog/#1003 0\n"                    // 28
      "click dialog/#1 5 5\n"                    // 29
      "dump windows dialog\n"                    // 30
      "key dialog Escape\n",                     // 31
      folder + "/sample/project/demo.kpx");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 32u) << run.output;

  EXPECT_EQ(CountOf(sections[1],
                    "1 The data source KorvaneDemo used by this world is not defined on this computer; its "
                    "connection cannot be opened.\n"),
            1)
      << sections[1];

  // Edit Connections: the connection and its missing data source.
  EXPECT_NE(LineWith(sections[3], {"\"Edit Connections\""}), "") << sections[3];
  EXPECT_NE(LineWith(sections[3], {"#8121", "\"Demo\""}), "") << sections[3];
  EXPECT_NE(LineWith(sections[3], {"#8120", "\"<<KorvaneDemo>> not found\""}), "") << sections[3];
  EXPECT_NE(sections[8].find("query Orders Sales\n"), std::string::npos) << sections[8];
  EXPECT_NE(sections[8].find("connection Sales KorvaneDemo"), std::string::npos) << sections[8];
  EXPECT_EQ(sections[8].find(" Demo\n"), std::string::npos) << sections[8];

  // Query Groups: a new group is proposed its name and needs queries.
  EXPECT_NE(LineWith(sections[11], {"\"Add Query Group\""}), "") << sections[11];
  EXPECT_NE(LineWith(sections[11], {"#8285", "\"Query Group 1\""}), "") << sections[11];
  EXPECT_NE(LineWith(sections[11], {"#1 ", "disabled"}), "") << sections[11];
  EXPECT_NE(LineWith(sections[11], {"#8286", "\"Sales\""}), "") << sections[11];
  EXPECT_NE(LineWith(sections[16], {"#8303", "\"Query Group 1\""}), "") << sections[16];
  // Removed, the box is empty and edit and remove are disabled ...
  EXPECT_NE(LineWith(sections[18], {"#8303", "\"\""}), "") << sections[18];
  EXPECT_NE(LineWith(sections[18], {"#8281", "disabled"}), "") << sections[18];
  // ... but Cancel kept the group.
  EXPECT_NE(LineWith(sections[21], {"#8303", "\"Query Group 1\""}), "") << sections[21];

  // World settings: both pages; a limit of 0 refused, the sheet stays.
  EXPECT_NE(LineWith(sections[24], {"\"World Settings\""}), "") << sections[24];
  EXPECT_NE(LineWith(sections[24], {"CPropertyPage", "\"Data Control\""}), "") << sections[24];
  EXPECT_NE(LineWith(sections[26], {"CPropertyPage", "\"Spatial Queries\""}), "") << sections[26];
  EXPECT_NE(LineWith(sections[26], {"#7305"}), "") << sections[26];
  EXPECT_NE(sections[29].find("message Please enter an integer between 1 and 4294967294."), std::string::npos)
      << sections[29];
  EXPECT_NE(LineWith(sections[30], {"\"World Settings\""}), "") << sections[30];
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

}  // namespace KORVANE_FILE_NAMESPACE
