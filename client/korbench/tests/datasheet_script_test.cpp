// The data sheet of a query frame, driven through korbench --script over a
// real SQLite database: the rows with the row limit on and off (spilled
// beyond the memory window, Ctrl+End to the last row), an empty result, a
// parameter without a default value, a bound default, and values cut to
// 255 characters in the first rows.
#include <cairo.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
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

namespace {

const std::string kBin = KORVANE_OUTPUT_DIR;
const std::string kTree = "bar:World/#17133";

using korvane::test::LineWith;
using korvane::test::Sections;

std::string Shell(const std::string& command) { return korvane::test::RunProgram("(" + command + ")").text; }

int CountLines(const std::string& text, const std::string& line) {
  int count = 0;
  std::istringstream in(text);
  for (std::string each; std::getline(in, each);) count += each == line;
  return count;
}

class DatasheetScript : public korvane::test::StudioScriptTest {
 protected:
  void SetUp() override {
    StudioScriptTest::SetUp();
    ownOdbcConfiguration = true;
    database = folder + "/lite.db";
    std::ofstream sql(folder + "/make.sql");
    sql << "CREATE TABLE big(n integer primary key, label text, x real);\n"
           "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 25000)\n"
           "INSERT INTO big SELECT i, 'row ' || i, i + 0.5 FROM k;\n"
           "CREATE TABLE vacant(a integer);\n"
           "CREATE TABLE wide(id integer, txt text, r real);\n"
           "INSERT INTO wide VALUES(1, '" << std::string(300, 'w') << "', 1234567.891);\n"
           "INSERT INTO wide VALUES(2, 'Ä" << std::string(299, 'x') << "', 2.5);\n"
           "CREATE TABLE \"Straßen\"(\"Länge\" text);\nINSERT INTO \"Straßen\" VALUES('Süd');\n";
    sql.close();
    Shell("sqlite3 " + database + " < " + folder + "/make.sql 2>&1");
    const std::string driver = korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so");
    std::ofstream(folder + "/odbcinst.ini") << "[SQLite3]\nDriver=" << driver << "\n";
    // KvStep hands rows over as SQLite makes them, not once the whole
    // result is made.
    std::ofstream(folder + "/odbc.ini") << "[ODBC Data Sources]\nKvLite=SQLite3\nKvStep=SQLite3\n\n[KvLite]\nDriver="
                                        << driver << "\nDatabase=" << database << "\n\n[KvStep]\nDriver=" << driver
                                        << "\nDatabase=" << database << "\nStepAPI=1\n";
  }
  // A world with the queries (NAME and SQL each) and the row limit line.
  std::string World(const std::vector<std::pair<std::string, std::string>>& queries, const std::string& limit,
                    const std::string& source = "KvLite") {
    std::ofstream script(folder + "/world.txt");
    for (const auto& [name, sql] : queries)
      script << "insert-query " << name << " " << source << " " << source << " \"" << sql << "\"\n";
    script << limit << "\nsave " << folder << "/w/w.kpx\n";
    script.close();
    const std::string built = Shell(Environment() + kBin + "/korproj script " + folder + "/world.txt 2>&1");
    EXPECT_EQ(built.find("failed"), std::string::npos) << built;
    return folder + "/w/w.kpx";
  }
  // Opens the query's frame from the world tree on its data sheet.
  static std::string Open(const std::string& query) {
    return "select " + kTree + " w.kpx>Queries>" + query + "\nkey " + kTree + " Return\ncommand 47033\n" +
           "wait-idle\nwait-idle\n";
  }

  std::string database;
};

// Limit on (1000): 25,000 rows show 1000 and warn once; an empty result
// shows no columns and says so; a parameter without a default loads
// vacant and names it; a bound default reaches the database as a value.
TEST_F(DatasheetScript, TheRowLimitEmptyResultsAndParameters) {
  const std::string world = World({{"Q", "SELECT n, label FROM big ORDER BY n"},
                                   {"E", "SELECT a FROM vacant"},
                                   {"P", "SELECT n FROM big WHERE n = :p"}},
                                  "rowlimit on 1000");
  const auto run = RunStudio("wait-idle\n" + Open("Q") + "dump grid view\n" +  // 0-6
                                 Open("E") + "dump grid view\n" +             // 7-12
                                 Open("P") + "dump grid view\n" +             // 13-18
                                 "dump output\n",                             // 19
                             world);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 20u) << run.output;
  EXPECT_EQ(sections[6].rfind("grid 1000 2 top 1 left 1\nrow 0: n|label\nrow 1: 1|row 1\n", 0), 0u) << sections[6];
  EXPECT_EQ(sections[12].rfind("grid 0 0 ", 0), 0u) << sections[12];
  EXPECT_EQ(sections[18].rfind("grid 0 0 ", 0), 0u) << sections[18];
  const std::string& output = sections[19];
  EXPECT_EQ(CountLines(output, "2 The data sheet's limit of 1000 rows was exceeded; the results are cut."), 1)
      << output;
  EXPECT_EQ(CountLines(output, "0 The query returned no rows."), 1) << output;
  // A whole load says how many rows it shows.
  EXPECT_EQ(CountLines(output, "3 The data sheet was loaded with 1000 rows."), 1) << output;
  EXPECT_EQ(CountLines(output,
                       "1 Error: no default value is defined for the parameter \"p\"; the data sheet cannot be "
                       "loaded."),
            1)
      << output;
}

// A parameter without a default: the sheet says why it shows no rows and
// asks; No leaves it saying so, Yes opens the query's parameters dialog,
// whose default value (typed, the box then checked) loads the sheet with
// the rows for it.
TEST_F(DatasheetScript, AParameterWithoutADefaultIsAskedForAndTheValueGivenLoadsTheSheet) {
  const std::string world = World({{"P", "SELECT n, label FROM big WHERE n = :p"}}, "rowlimit on 1000");
  const std::vector<std::string> script = {
      "wait-idle",                // 0
      "dump grid view",           // 1 asked; the sheet says why
      "click dialog/#7 5 5",      // 2 No
      "wait-idle",                // 3
      "dump grid view",           // 4
      "command 30107",            // 5 Reload: asked again
      "wait-idle",                // 6
      "click dialog/#6 5 5",      // 7 Yes
      "wait-idle",                // 8
      "dump windows dialog",      // 9 the parameters dialog
      "type dialog/#7062 7",      // 10
      "click dialog/#1 5 5",      // 11 OK
      "wait-idle 1",              // 12
      "wait-idle",                // 13
      "dump grid view",           // 14
  };
  std::string text = Open("P");
  for (const std::string& line : script) text += line + "\n";
  const auto run = RunStudio(text, world);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_GE(sections.size(), script.size()) << run.output;
  const size_t first = sections.size() - script.size();
  const auto section = [&](size_t index) { return sections[first + index]; };
  const std::string asked = "message The data sheet shows the query's rows for the default values of its parameters, "
                            "and the parameter \"p\" has none.  Give it a default value now?";
  EXPECT_NE(run.output.find(asked), std::string::npos) << run.output;
  const std::string says =
      "says Error: no default value is defined for the parameter \"p\"; the data sheet cannot be loaded.\n";
  EXPECT_NE(section(1).find(says), std::string::npos) << section(1);
  EXPECT_NE(section(4).find(says), std::string::npos) << section(4);
  EXPECT_NE(korvane::test::LineWith(section(9), {"\"Query Parameters\""}), "") << section(9);
  EXPECT_EQ(section(14).rfind("grid 1 2 top 1 left 1\nrow 0: n|label\nrow 1: 7|row 7\n", 0), 0u) << section(14);
  EXPECT_EQ(section(14).find("says "), std::string::npos) << section(14);
}

// Limit off: every row is reachable, those beyond the memory window read
// back from the spill file; Ctrl+End shows the last row.
TEST_F(DatasheetScript, WithTheLimitOffEveryRowIsReachable) {
  const std::string world = World({{"Q", "SELECT n, label FROM big ORDER BY n"}}, "rowlimit off");
  const auto run = RunStudio("wait-idle\n" + Open("Q") + "dump grid view\n" +  // 0-6
                                 "key view Ctrl+End\ndump grid view\n" +        // 7-8
                                 "dump grid view 12000 12001\n" +               // 9
                                 "key view Ctrl+Home\ndump grid view 1 1\n",    // 10-11
                             world);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 12u) << run.output;
  EXPECT_EQ(sections[6].rfind("grid 25000 2 top 1 left 1\nrow 0: n|label\nrow 1: 1|row 1\n", 0), 0u) << sections[6];
  EXPECT_NE(sections[8].find("\nrow 25000: 25000|row 25000\nok\n"), std::string::npos) << sections[8];
  EXPECT_NE(sections[9].find("\nrow 0: n|label\nrow 12000: 12000|row 12000\nrow 12001: 12001|row 12001\nok\n"),
            std::string::npos)
      << sections[9];
  EXPECT_EQ(sections[11], "grid 25000 2 top 1 left 1\nrow 0: n|label\nrow 1: 1|row 1\nok\n") << sections[11];
}

// Values of 300 characters in the first rows show their first 255
// characters (never half a UTF-8 sequence) and warn; a REAL keeps its
// digits; a header and values in UTF-8 show as written.
TEST_F(DatasheetScript, LongValuesAreCutAndUtf8Shows) {
  const std::string world =
      World({{"W", "SELECT id, txt, r FROM wide ORDER BY id"}, {"S", "SELECT Länge FROM Straßen"}},
            "rowlimit on 1000");
  const auto run = RunStudio("wait-idle\n" + Open("W") + "dump grid view\n" + Open("S") + "dump grid view\n" +
                                 "dump output\n",
                             world);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 14u) << run.output;
  EXPECT_NE(sections[6].find("row 1: 1|" + std::string(255, 'w') + "|1234567.891\n"), std::string::npos)
      << sections[6];
  EXPECT_NE(sections[6].find("row 2: 2|Ä" + std::string(254, 'x') + "|2.5\n"), std::string::npos) << sections[6];
  EXPECT_EQ(sections[12], "grid 1 1 top 1 left 1\nrow 0: Länge\nrow 1: Süd\nok\n") << sections[12];
  EXPECT_EQ(
      CountLines(sections[13], "2 Warning: some data sheet values were cut to 255 characters, for display only."), 1)
      << sections[13];
}

}  // namespace

namespace {

// Query Groups: a new group proposed as QueryGroup1 takes every query, and
// the saved world names the group of each.
TEST_F(DatasheetScript, QueryGroupsAreSavedWithTheirQueries) {
  const std::string world = World({{"A", "SELECT n FROM big"}, {"B", "SELECT a FROM vacant"}}, "rowlimit on 1000");
  const auto run = RunStudio("wait-idle\ncommand 30075\nclick dialog/#8280 4 4\ndump windows dialog\n"
                             "click dialog/#8282 4 4\nclick dialog/#1 4 4\nclick dialog/#1 4 4\ncommand 57603\n",
                             world);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 8u) << run.output;
  EXPECT_NE(LineWith(sections[3], {"#8285", "\"QueryGroup1\""}), "") << sections[3];
  const std::string dump = Shell(Environment() + kBin + "/korproj open " + world + " --dump 2>&1");
  EXPECT_NE(dump.find("querygroup A QueryGroup1\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("querygroup B QueryGroup1\n"), std::string::npos) << dump;
}

}  // namespace

namespace {

// The right button's menu switches to the SQL page; an edit there is
// followed by the data sheet (the query follows the text); printing the
// sheet on the default (PDF) printer writes its header and rows.
TEST_F(DatasheetScript, TheMenuSwitchesPagesEditsReloadAndPrintingWritesAPdf) {
  const std::string printFolder = folder + "/printed";
  std::filesystem::create_directories(printFolder);
  preamble = "export KORVANE_PRINT_DIR=" + printFolder + "; ";
  const std::string world = World({{"Q", "SELECT n, label FROM big ORDER BY n"}}, "rowlimit on 1000");
  const auto run = RunStudio("wait-idle\n" + Open("Q") +                                    // 0-5
                                 "rclick view 40 40\nmenu SQL\ndump text view\n" +           // 6-8
                                 "command 57642\ntype view SELECT id FROM wide ORDER BY id\n" +  // 9-10
                                 "command 47033\nwait-idle\nwait-idle\ndump grid view\n" +  // 11-14
                                 "command 57608\n",                                          // 15
                             world, folder + "/studio.err");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 16u) << run.output;
  EXPECT_EQ(sections[8], "text SELECT n, label FROM big ORDER BY n\nok\n") << sections[8];
  EXPECT_EQ(sections[14].rfind("grid 2 1 top 1 left 1\nrow 0: id\nrow 1: 1\nrow 2: 2\n", 0), 0u) << sections[14];
  std::vector<std::string> printed;
  for (const auto& entry : std::filesystem::directory_iterator(printFolder))
    if (entry.path().extension() == ".pdf") printed.push_back(entry.path().string());
  ASSERT_EQ(printed.size(), 1u) << run.output << Shell("cat " + folder + "/studio.err");
  const std::string text = Shell("pdftotext -layout '" + printed[0] + "' - 2>&1");
  EXPECT_NE(text.find("id"), std::string::npos) << text;
  EXPECT_NE(text.find("2"), std::string::npos) << text;
}

// Cancel during a load keeps the rows already shown, says so, and lets
// Reload run again.
TEST_F(DatasheetScript, CancelKeepsTheRowsShown) {
  // Each row takes a count over the whole table, so the rows come slowly,
  // as SQLite makes them.
  const std::string world =
      World({{"C", "SELECT a.n, (SELECT count(*) FROM big b WHERE b.label <> a.label) FROM big a"}}, "rowlimit off",
            "KvStep");
  const auto run = RunStudio("wait-idle\nselect " + kTree + " w.kpx>Queries>C\nkey " + kTree +
                                 " Return\ncommand 47033\n"                  // 0-3
                                 "wait-rows view 60 100\ndump grid view 1 1\ndump grid view 1 1\n"  // 4-6
                                 "command 30108\ndump grid view 1 1\ndump output\n",            // 7-9
                             world);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 10u) << run.output;
  EXPECT_EQ(sections[7], "ok\n") << run.output;
  EXPECT_NE(sections[8].find("row 1: 1|24999\n"), std::string::npos) << sections[8];
  EXPECT_EQ(CountLines(sections[9], "1 Loading the data sheet was cancelled by the user."), 1) << sections[9];
}

}  // namespace

namespace {

// On PostgreSQL a numeric(38,10) shows every digit, and a header and values
// in UTF-8 show as written. (The world script doubles a quote in a quoted
// word.)
TEST_F(DatasheetScript, PostgresNumericsKeepEveryDigitAndUtf8Shows) {
  korvane::test::PostgresServer postgres;
  ASSERT_TRUE(postgres.Start()) << postgres.Error();
  std::ofstream(folder + "/pg.sql") << "CREATE TABLE exact(v numeric(38,10));\n"
                                       "INSERT INTO exact VALUES (12345678901234567890.1234567890);\n"
                                       "CREATE TABLE \"Straßen\"(\"Länge\" text);\n"
                                       "INSERT INTO \"Straßen\" VALUES ('Süd');\n";
  const std::string made = Shell(std::string(korvane::test::PostgresServer::kBinaries) +
                                 "/psql -X -q -v ON_ERROR_STOP=1 -h " + postgres.SocketFolder() + " -p " +
                                 std::to_string(postgres.Port()) + " -d " + korvane::test::PostgresServer::kDatabase +
                                 " -f " + folder + "/pg.sql 2>&1");
  ASSERT_EQ(made, "");
  const std::string lite = korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so");
  const std::string pg = korvane::test::InstalledOdbcDriverFile("psqlodbcw.so");
  std::ofstream(folder + "/odbcinst.ini", std::ios::trunc)
      << "[SQLite3]\nDriver=" << lite << "\n\n[PgUnicode]\nDriver=" << pg << "\n";
  std::ofstream(folder + "/odbc.ini", std::ios::trunc) << "[ODBC Data Sources]\nKvPg=PgUnicode\n\n[KvPg]\n"
                                                       << postgres.SocketDataSource("PgUnicode");
  const std::string world =
      World({{"N", "SELECT v FROM exact"}, {"S", "SELECT \"\"Länge\"\" FROM \"\"Straßen\"\""}}, "rowlimit on 1000",
            "KvPg");
  const auto run = RunStudio("wait-idle\n" + Open("N") + "dump grid view\n" + Open("S") + "dump grid view\n", world);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 13u) << run.output;
  EXPECT_EQ(sections[6], "grid 1 1 top 1 left 1\nrow 0: v\nrow 1: 12345678901234567890.1234567890\nok\n") << sections[6];
  EXPECT_EQ(sections[12], "grid 1 1 top 1 left 1\nrow 0: Länge\nrow 1: Süd\nok\n") << sections[12];
}

}  // namespace

namespace {

// On an X server: the sheet's rows on the screen, the header row shaded and
// the text dark, in the studio's main window.
TEST_F(DatasheetScript, OnAnXServerTheSheetShowsItsRows) {
  const std::string world = World({{"Q", "SELECT n, label FROM big ORDER BY n"}}, "rowlimit on 1000");
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 783));
  const std::string png = folder + "/sheet.png";
  const std::string scriptPath = folder + "/screen.txt";
  std::ofstream(scriptPath) << "wait-idle\n" << Open("Q") << "wait-idle 2\npng view " << png << "\n";
  const std::string command = "exec env ODBCSYSINI=" + folder + " ODBCINI=" + folder + "/odbc.ini KORVANE_HOME=" +
                              folder + "/home TMP=" + folder + "/home/tmp DISPLAY=" + screen.display() +
                              " KORVANE_HEADLESS=0 " + kBin + "/korbench --size 900x700 --script " + scriptPath + " " +
                              world + " >" + folder + "/screen.out 2>" + folder + "/screen.err";
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() + " xdotool search --name 'Korvane Studio' 2>/dev/null");
  screen.Stop();
  EXPECT_FALSE(run.search.empty());
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << Shell("cat " + folder + "/screen.out");
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const int width = cairo_image_surface_get_width(picture);
  // The header row (its first rows of pixels) is shaded over its two
  // columns of 100 pixels: neither white nor dark; the data rows below hold
  // dark text pixels.
  int shaded = 0;
  int dark = 0;
  for (int x = 0; x < width; ++x) {
    const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + 3 * stride + x * 4) & 0xFFFFFF;
    shaded += pixel != 0xFFFFFF && ((pixel >> 16) & 0xFF) > 0x80;
  }
  for (int y = 20; y < 80; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
      dark += ((pixel >> 16) & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60;
    }
  cairo_surface_destroy(picture);
  EXPECT_GE(shaded, 180);
  EXPECT_GT(dark, 20);
}

}  // namespace

namespace {

// The world settings sheet (hint 40) reloads the sheet when the data
// sheet's row limit changed, and not for another setting (the query row
// limit of the connections).
TEST_F(DatasheetScript, ANewRowLimitReloadsAndAnotherSettingDoesNot) {
  const std::string world = World({{"Q", "SELECT n, label FROM big ORDER BY n"}}, "rowlimit on 1000");
  const auto run = RunStudio("wait-idle\n" + Open("Q") + "dump grid view 1 1\n" +                          // 0-6
                                 "command 47166\ntype dialog/#1003 500\nkey dialog Return\n" +             // 7-9
                                 "wait-idle\nwait-idle\ndump grid view 1 1\n" +                           // 10-12
                                 "command 47166\ntype dialog/#7105 300\nkey dialog Return\n" +             // 13-15
                                 "wait-idle\nwait-idle\ndump grid view 1 1\ndump output\n",               // 16-19
                             world);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 20u) << run.output;
  EXPECT_EQ(sections[6].rfind("grid 1000 2 ", 0), 0u) << sections[6];
  EXPECT_EQ(sections[12].rfind("grid 500 2 ", 0), 0u) << sections[12];
  EXPECT_EQ(sections[18].rfind("grid 500 2 ", 0), 0u) << sections[18];
  // The first load and the reload for the new limit, no third.
  EXPECT_EQ(CountLines(sections[19], "0 Loading the data sheet..."), 2) << sections[19];
}

}  // namespace

namespace {

// Closing the query's database stops the load (Cancel has nothing to
// cancel, Reload stays disabled) and keeps the rows shown; connecting again
// starts a load by itself once the connection is made and the data sheet
// shows (the new connection's workbook turns the frame to its SQL page).
TEST_F(DatasheetScript, AClosingDatabaseStopsTheLoadAndItsReopeningReloads) {
  const std::string world =
      World({{"C", "SELECT a.n, (SELECT count(*) FROM big b WHERE b.label <> a.label) FROM big a"}}, "rowlimit off",
            "KvStep");
  const auto run = RunStudio("wait-idle\nselect " + kTree + " w.kpx>Queries>C\nkey " + kTree +
                                 " Return\ncommand 47033\nwait-rows view 60 100\n"                    // 0-4
                                 "command 47018\ncommand 30108\ncommand 30107\ndump grid view 1 1\n"    // 5-8
                                 "command 47017\nselect dialog/#8302 KvStep\nkey dialog Return\n"       // 9-11
                                 "wait-idle\ncommand 47033\nwait-rows view 60 100\ncommand 30108\ndump output\n",  // 12-16
                             world);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 17u) << run.output;
  EXPECT_EQ(sections[6], "failed: disabled\n") << run.output;
  EXPECT_EQ(sections[7], "failed: disabled\n") << run.output;
  EXPECT_NE(sections[8].find("row 1: 1|24999\n"), std::string::npos) << sections[8];
  EXPECT_EQ(sections[15], "ok\n") << run.output;
  EXPECT_EQ(CountLines(sections[16], "0 Loading the data sheet..."), 2) << sections[16];
}

}  // namespace

namespace {

// An edit on the SQL page while the sheet loads stops the load and clears
// the sheet without a word of cancelling; the sheet then reads the new text:
// at once when shown again after an edit that ends a typing run (a blank),
// and 2 s after the last keystroke of a run left open.
TEST_F(DatasheetScript, AnEditDuringALoadStopsItAndTheSheetReadsTheNewText) {
  const std::string world =
      World({{"C", "SELECT a.n, (SELECT count(*) FROM big b WHERE b.label <> a.label) FROM big a"}}, "rowlimit off",
            "KvStep");
  for (const char* typed : {"SELECT n FROM big WHERE n < 3 ", "SELECT n FROM big WHERE n < 3"}) {
    const auto run = RunStudio("wait-idle\nselect " + kTree + " w.kpx>Queries>C\nkey " + kTree +
                                   " Return\ncommand 47033\nwait-rows view 60 100\n"      // 0-4
                                   "command 47035\ncommand 57642\ntype view " + typed + "\n"  // 5-7
                                   "command 47033\nwait-rows view 60 2\nwait-idle\ndump grid view\n"  // 8-11
                                   "dump output\n",                                            // 12
                               world);
    const std::vector<std::string> sections = Sections(run.output);
    ASSERT_EQ(sections.size(), 13u) << run.output;
    EXPECT_EQ(sections[9], "ok\n") << typed;
    EXPECT_EQ(sections[11], "grid 2 1 top 1 left 1\nrow 0: n\nrow 1: 1\nrow 2: 2\nok\n") << typed << sections[11];
    EXPECT_EQ(CountLines(sections[12], "1 Loading the data sheet was cancelled by the user."), 0) << sections[12];
    EXPECT_EQ(sections[12].find("\n1 "), std::string::npos) << sections[12];
  }
}

}  // namespace
