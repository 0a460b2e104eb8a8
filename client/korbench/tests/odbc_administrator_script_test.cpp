// The platform's ODBC administrator in the studio (korbench --script, and
// once on an X server of the test's own through a person's clicks and keys):
// Tools > ODBC Data Sources adds an SQLite data source, a person's fields
// and buttons alone, which Tools > Connect then lists and opens; the
// Connect sheet reaches the administrator too; Configure and Remove change
// the file; a PostgreSQL data source added the same way connects to a
// cluster of the test's own, its password typed for the test and never
// written.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"
#include "client/korbench/tests/studio_session.h"
#include "platform/odbc/tests/postgres_suite.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::LineWith;
using korvane::test::Sections;

// Gives a test driver and data source files of its own under folder, plus a one-table SQLite
// database, so a run touches neither the machine's real ODBC settings nor another test's. The
// scripted tests feed Lines(script) to RunStudio and pick the answers apart with SectionOf; what
// the studio saved is then compared as file text.
class OdbcAdministratorScript : public korvane::test::StudioScriptTest {
 protected:
  // The base's set-up runs first because everything after it writes under folder. The driver names
  // in brackets are the ones the tests later choose in the driver list and expect in the Driver=
  // lines.
  void SetUp() override {
    StudioScriptTest::SetUp();
    // The user's data sources and the system's in files of their own.
    std::ofstream(folder + "/odbcinst.ini")
        << "[SQLite3]\nDriver=" << korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so")
        << "\n\n[PostgreSQL Unicode]\nDriver=" << korvane::test::InstalledOdbcDriverFile("psqlodbcw.so") << "\n";
    // Opening the stream is enough to create the empty system-wide file. user.ini is not created
    // here, so the first data source added has to bring that file into being.
    std::ofstream(folder + "/odbc.ini");
    // ODBCSYSINI names the directory that holds odbcinst.ini and odbc.ini, while ODBCINI names the
    // user's file itself. The export joined by && makes both hold for the command that follows in
    // the same shell.
    preamble = "export ODBCSYSINI=" + folder + " ODBCINI=" + folder + "/user.ini && ";
    korvane::test::RunCommand("sqlite3 " + folder + "/sales.db 'CREATE TABLE t(a integer); INSERT INTO t VALUES(1);'");
  }
  // Reads the file anew at each call, so it shows what the last run left on disk. A file that does
  // not exist yields an empty string.
  std::string UserFile() const {
    std::ifstream file(folder + "/user.ini");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // The section of the script's output that line `index` of `script` printed.
  static std::string SectionOf(const korvane::test::StudioRun& run, const std::vector<std::string>& script,
                               size_t index) {
    // Counts from the end, so output printed before the first script line does not shift the
    // index. With 20 sections for 18 lines, index 1 gives section 20 - 18 + 1 = 3. The index must
    // be below script.size().
    const std::vector<std::string> sections = Sections(run.output);
    // The sizes are unsigned, so with too few sections the subtraction below would wrap round. The
    // text returned instead carries the whole output, which the expectations then print.
    if (sections.size() < script.size()) return "(too few sections)\n" + run.output;
    return sections[sections.size() - script.size() + index];
  }
  // One command to a line, the last one ended as well, so that a command's place in the vector is
  // also its section's index. Inserting a command means renumbering the SectionOf calls after it.
  static std::string Lines(const std::vector<std::string>& script) {
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    return text;
  }
};

// Follows one data source through a single run: typed into the setup dialog, tested there, saved,
// tested again from the administrator's list, then offered and opened by Connect without
// restarting the studio.
TEST_F(OdbcAdministratorScript, AnSqliteSourceAddedThereIsListedAndOpenedByConnect) {
  // The id #1 is a different button each time, depending on which dialog is open: OK of the setup
  // at 8, Close of the administrator at 11, and the Connect sheet's OK at 15. Leaving out one of
  // these steps would send the later clicks to the wrong dialog.
  const std::vector<std::string> script = {
      "menu Tools>ODBC Data Sources...",                 // 0
      "dump windows dialog",                             // 1
      "click dialog/#1002 5 5",                          // 2 Add
      "dump windows dialog",                             // 3
      "type dialog/#2001 Sales",                         // 4
      "type dialog/#2002 The sales",                     // 5
      "type dialog/#2006 " + folder + "/sales.db",       // 6
      "click dialog/#2013 5 5",                          // 7 Test
      "click dialog/#1 5 5",                             // 8 OK
      "dump items dialog/#1001",                         // 9
      "click dialog/#1005 5 5",                          // 10 Test the saved one
      "click dialog/#1 5 5",                             // 11 Close
      "menu Tools>Connect...",                           // 12
      "dump items dialog/#8302",                         // 13
      "select dialog/#8302 Sales",                       // 14
      "click dialog/#1 5 5",                             // 15
      "wait-idle",                                       // 16
      "dump output",                                     // 17
  };
  const korvane::test::StudioRun run = RunStudio(Lines(script), "");
  ASSERT_EQ(run.status, 0) << run.output;
  // LineWith gives an empty string when no line holds all the parts, so EXPECT_NE against "" means
  // present and EXPECT_EQ means absent.
  EXPECT_NE(LineWith(SectionOf(run, script, 1), {"\"ODBC Data Sources\""}), "") << SectionOf(run, script, 1);
  // The drivers' own fields: SQLite's file, PostgreSQL's hidden.
  const std::string setup = SectionOf(run, script, 3);
  EXPECT_NE(LineWith(setup, {"\"ODBC Data Source\""}), "") << setup;
  // No command chose a driver before this dump, so SQLite3 has to be the one preselected.
  EXPECT_NE(LineWith(setup, {"ComboBox #2003 \"SQLite3\""}), "") << setup;
  EXPECT_NE(LineWith(setup, {"Edit #2006"}), "") << setup;
  EXPECT_EQ(LineWith(setup, {"Edit #2008"}), "") << setup;
  // This test runs before OK, on the fields as typed, and its message names no data source. The
  // one at 10 works on the saved entry and quotes its name.
  EXPECT_NE(SectionOf(run, script, 7).find("message The connection succeeded."), std::string::npos)
      << SectionOf(run, script, 7);
  // rfind with position 0 can match only at the start, so this asks that Sales be the first item.
  // The tab ends the item's text, which rules out a longer name such as Sales2.
  EXPECT_EQ(SectionOf(run, script, 9).rfind("Sales\t", 0), 0u) << SectionOf(run, script, 9);
  EXPECT_NE(SectionOf(run, script, 10).find("message The connection to 'Sales' succeeded."), std::string::npos)
      << SectionOf(run, script, 10);
  EXPECT_EQ(SectionOf(run, script, 13).rfind("Sales\t", 0), 0u) << SectionOf(run, script, 13);
  EXPECT_NE(SectionOf(run, script, 17).find("0 Connected to data source Sales.\n"), std::string::npos)
      << SectionOf(run, script, 17);
  // The driver manager ends the file with a blank line.
  EXPECT_EQ(UserFile(), "[ODBC Data Sources]\nSales=SQLite3\n\n[Sales]\nDriver=SQLite3\nDescription=The sales\n"
                        "Database=" + folder + "/sales.db\n\n");
}

// From the Connect sheet's button: the data source renamed and made the
// system's (Configure), keeping the setting the administrator does not
// know; then removed after the question.
TEST_F(OdbcAdministratorScript, TheConnectSheetReachesItAndConfigureAndRemoveChangeTheFiles) {
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the studio starts. StepAPI is the setting that has no field in the dialog and must survive the
  // change.
  std::ofstream(folder + "/user.ini") << "[ODBC Data Sources]\nOld=SQLite3\n\n[Old]\nDriver=SQLite3\nDatabase="
                                      << folder << "/sales.db\nStepAPI=1\n";
  // Three dialogs lie on top of each other here: the Connect sheet, the administrator and the
  // setup. Step 6 closes the setup and step 8 the administrator, after which dialog/#8302 reaches
  // the sheet's list again.
  const std::vector<std::string> configure = {
      "menu Tools>Connect...",      // 0
      "click dialog/#19044 5 5",    // 1 the administrator
      "select dialog/#1001 Old",    // 2
      "click dialog/#1003 5 5",     // 3 Configure
      "type dialog/#2001 Renamed",  // 4
      "click dialog/#2005 5 5",     // 5 all users
      "click dialog/#1 5 5",        // 6 OK
      "dump items dialog/#1001",    // 7
      "click dialog/#1 5 5",        // 8 Close
      "dump items dialog/#8302",    // 9 the sheet's list, read again
      "click dialog/#2 5 5",        // 10 Cancel the sheet
  };
  const korvane::test::StudioRun configured = RunStudio(Lines(configure), "");
  ASSERT_EQ(configured.status, 0) << configured.output;
  EXPECT_EQ(SectionOf(configured, configure, 7).rfind("Renamed\t", 0), 0u) << SectionOf(configured, configure, 7);
  // The sheet stayed open all the while, so finding the new name here shows that it read its list
  // again when the administrator closed.
  EXPECT_EQ(SectionOf(configured, configure, 9).rfind("Renamed\t", 0), 0u) << SectionOf(configured, configure, 9);
  // Reads the file when called, not when defined, so the same lambda serves after both runs.
  const auto systemFile = [this] {
    std::ifstream file(folder + "/odbc.ini");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  // Renaming and moving must leave nothing of Old behind: its line in the list and its whole
  // section go, and only the empty list's heading stays.
  EXPECT_EQ(UserFile(), "[ODBC Data Sources]\n\n");
  // The comparison is exact, key order included: StepAPI stood after Database in the file written
  // above and now stands before it.
  EXPECT_EQ(systemFile(), "[ODBC Data Sources]\nRenamed=SQLite3\n\n[Renamed]\nDriver=SQLite3\nStepAPI=1\nDatabase=" +
                              folder + "/sales.db\n\n");

  // A second run of the studio that starts from the files the first one left, so Renamed must
  // already be in odbc.ini. Button #6 is the platform's IDYES, the answer to the question that
  // step 2 raises.
  const std::vector<std::string> remove = {
      "menu Tools>ODBC Data Sources...",  // 0
      "select dialog/#1001 Renamed",      // 1
      "click dialog/#1004 5 5",           // 2 Remove: asked
      "click dialog/#6 5 5",              // 3 Yes
      "dump items dialog/#1001",          // 4
      "click dialog/#1 5 5",              // 5
  };
  const korvane::test::StudioRun removed = RunStudio(Lines(remove), "");
  ASSERT_EQ(removed.status, 0) << removed.output;
  // Searched for in the whole output, so it does not matter which of the commands around the
  // question printed it.
  EXPECT_NE(removed.output.find("message Remove the data source 'Renamed'?"), std::string::npos) << removed.output;
  // The closing "ok" alone means that the list has no items left.
  EXPECT_EQ(SectionOf(removed, remove, 4), "ok\n");
  EXPECT_EQ(systemFile(), "[ODBC Data Sources]\n\n");
}

// A person on an X server, with the mouse and the keyboard alone: Tools,
// ODBC Data Sources, Add; the fields typed; Test, its answer's OK; OK;
// Close; then Tools, Connect, the new data source clicked in the list, OK.
TEST_F(OdbcAdministratorScript, OnAnXServerAPersonAddsADataSourceAndConnectsToIt) {
  // This test does not go through RunStudio, so the fixture's preamble plays no part. The same two
  // variables are handed to Start instead, as plain assignments.
  korvane::test::StudioSession studio(KORVANE_OUTPUT_DIR, folder);
  ASSERT_TRUE(studio.Start("", "1600x1000", "1280x900",
                           "ODBCSYSINI=" + folder + " ODBCINI=" + folder + "/user.ini"))
      << studio.ErrorText();
  // A failed ASSERT leaves only the lambda, not the test, and needs a lambda that returns void.
  // The menu has to be open and settled before its item can be found. Nothing settles after the
  // last click because the callers go on to await the dialog it opens.
  const auto pick = [&](const char* menu, const char* item) {
    const korvane::test::ScreenBox bar = studio.FindMenuItem(menu, true);
    ASSERT_FALSE(bar.Empty()) << studio.Ask("dump menus").output;
    studio.Click(bar);
    studio.Settle();
    const korvane::test::ScreenBox entry = studio.FindMenuItem(item, false);
    ASSERT_FALSE(entry.Empty()) << studio.Ask("dump menus").output;
    studio.Click(entry);
  };
  // Waits for a control whose dump line holds all the parts, clicks it, then settles so that the
  // next lookup sees the result.
  const auto click = [&](std::initializer_list<std::string> parts) {
    const korvane::test::ScreenBox box = studio.AwaitWindow("dialog", parts);
    ASSERT_FALSE(box.Empty()) << studio.Ask("dump windows dialog").output;
    studio.Click(box);
    studio.Settle();
  };
  pick("&Tools", "ODBC &Data Sources...");
  click({"\"&Add...\""});
  click({"Edit #2001"});
  // Type names no target: the keys go to whatever has the focus, which the click on the edit has
  // just set.
  studio.Type("Sales");
  click({"Edit #2006"});
  studio.Type(folder + "/sales.db");
  // Asks for the id as well as the label, since the administrator behind has a test button of its
  // own, #1005.
  click({"\"&Test\"", "#2013"});
  EXPECT_FALSE(studio.AwaitWindow("dialog", {"The connection succeeded."}).Empty())
      << studio.Ask("dump windows dialog").output;
  // Return presses the message's OK. The wait above makes sure the message is up before the key is
  // sent.
  studio.Key("Return");
  studio.Settle();
  click({"Button #1 \"OK\""});
  // Waits until the setup is gone and the administrator is in front again before its Close is
  // looked for.
  EXPECT_FALSE(studio.AwaitWindow("dialog", {"\"ODBC Data Sources\""}).Empty());
  click({"Button #1 \"Close\""});
  // Database follows Driver directly because no description was typed here; the first test types
  // one and finds it between the two.
  EXPECT_NE(UserFile().find("[Sales]\nDriver=SQLite3\nDatabase=" + folder + "/sales.db\n"), std::string::npos)
      << UserFile();

  pick("&Tools", "&Connect...");
  const korvane::test::ScreenBox list = studio.AwaitWindow("dialog", {"ListBox #8302"});
  ASSERT_FALSE(list.Empty()) << studio.Ask("dump windows dialog").output;
  // The item boxes are relative to the list, while the click needs screen coordinates, so the
  // list's corner is added. A list at (400, 300) with an item box 0,0,200,16 is clicked at (500,
  // 308).
  const std::string items = studio.Ask("dump items dialog/#8302").output;
  const korvane::test::ScreenBox item = korvane::test::BoxOfDumpLine(LineWith(items, {"Sales\t"}));
  ASSERT_FALSE(item.Empty()) << items;
  studio.Click(list.left + item.CentreX(), list.top + item.CentreY());
  studio.Settle();
  click({"Button #1 \"OK\""});
  // Connecting goes on after the OK click, so the output is asked for until the message appears,
  // where the scripts use wait-idle. The final search is stricter than the waiting condition: it
  // also wants the leading "0 " and the line's end.
  EXPECT_NE(studio.AskUntil("dump output",
                            [](const std::string& output) {
                              return output.find("Connected to data source Sales.") != std::string::npos;
                            })
                .output.find("0 Connected to data source Sales.\n"),
            std::string::npos);
  studio.Stop();
  EXPECT_TRUE(studio.EndedCleanly()) << studio.OutputText() << studio.ErrorText();
}

// Puts the suite's PostgreSQL server, reached through s_server and s_error, around the same
// fixture, so the files, preamble and helpers above apply here too.
class OdbcAdministratorPostgresScript : public korvane::test::WithSuitePostgres<OdbcAdministratorScript> {};

TEST_F(OdbcAdministratorPostgresScript, APostgresSourceAddedTheSameWayConnectsToTheCluster) {
  // Has to come first: building the script below already dereferences s_server for its port.
  ASSERT_TRUE(s_error.empty()) << s_error;
  // The driver is chosen before the fields are typed, because the server field #2008 is hidden
  // while SQLite3 is selected. Step 9 must fail without a password, which shows that the cluster
  // demands one and that step 11 succeeds because of what step 10 typed.
  const std::vector<std::string> script = {
      "menu Tools>ODBC Data Sources...",                                          // 0
      "click dialog/#1002 5 5",                                                   // 1 Add
      "select dialog/#2003 PostgreSQL Unicode",                                   // 2
      "dump windows dialog",                                                      // 3
      "type dialog/#2001 Cluster",                                                // 4
      "type dialog/#2008 127.0.0.1",                                              // 5
      "type dialog/#2009 " + std::to_string(s_server->Port()),                    // 6
      "type dialog/#2010 " + std::string(korvane::test::PostgresServer::kDatabase),  // 7
      "type dialog/#2011 " + std::string(korvane::test::PostgresServer::kPasswordUser),  // 8
      "click dialog/#2013 5 5",                                                   // 9 Test, no password
      "type dialog/#2012 " + std::string(korvane::test::PostgresServer::kPassword),  // 10
      "click dialog/#2013 5 5",                                                   // 11 Test
      "click dialog/#1 5 5",                                                      // 12 OK
      "dump items dialog/#1001",                                                  // 13
      "click dialog/#1 5 5",                                                      // 14 Close
      "menu Tools>Connect...",                                                    // 15
      "select dialog/#8302 Cluster",                                              // 16
      "click dialog/#1 5 5",                                                      // 17
      "wait-idle",                                                                // 18
      "dump windows dialog",                                                      // 19 the login
      "type dialog/#1014 " + std::string(korvane::test::PostgresServer::kPasswordUser),  // 20
      "type dialog/#1015 " + std::string(korvane::test::PostgresServer::kPassword),  // 21
      "click dialog/#1 5 5",                                                      // 22
      "wait-idle",                                                                // 23
      "dump output",                                                              // 24
  };
  const korvane::test::StudioRun run = RunStudio(Lines(script), "");
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string setup = SectionOf(run, script, 3);
  // The reverse of the SQLite case: the server field shows and the file field #2006 is gone.
  EXPECT_NE(LineWith(setup, {"Edit #2008"}), "") << setup;
  EXPECT_EQ(LineWith(setup, {"Edit #2006"}), "") << setup;
  EXPECT_NE(SectionOf(run, script, 9).find("message The connection failed:"), std::string::npos)
      << SectionOf(run, script, 9);
  EXPECT_NE(SectionOf(run, script, 11).find("message The connection succeeded."), std::string::npos)
      << SectionOf(run, script, 11);
  EXPECT_NE(LineWith(SectionOf(run, script, 13), {"Cluster\t"}), "") << SectionOf(run, script, 13);
  // No password in the file: the studio's login asks for it.
  EXPECT_EQ(UserFile(), "[ODBC Data Sources]\nCluster=PostgreSQL Unicode\n\n[Cluster]\nDriver=PostgreSQL Unicode\n"
                        "Servername=127.0.0.1\nPort=" + std::to_string(s_server->Port()) + "\nDatabase=korvane\n"
                        "Username=ann\n\n");
  // The login appears although step 10 typed the password, since that one served the test alone.
  // Steps 20 and 21 answer it before the connection can succeed.
  EXPECT_NE(LineWith(SectionOf(run, script, 19), {"\"Login\""}), "") << SectionOf(run, script, 19);
  EXPECT_NE(SectionOf(run, script, 24).find("0 Connected to data source Cluster.\n"), std::string::npos)
      << SectionOf(run, script, 24);
}

}  // namespace KORVANE_FILE_NAMESPACE
