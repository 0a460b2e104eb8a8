// Catalogues from data sources through korbench --script over a SQLite data
// source of the test's own: a new workbook made by the import wizard (and
// the same run cancelled), saved and compared with what kwbtool imports; a
// background refresh that brings a new table as one undoable step; the
// catalogue of a connection, loaded at once or left as its skeleton.
#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "platform/kernel/tests/program_output.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/odbc/tests/postgres_suite.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

// These tests run the built programs as separate processes and judge them by their text output and
// the files they leave. A fixture writes the database and the ODBC configuration into the test's
// folder; a script then drives the wizard, and its output is split into one section per command.
// Tests therefore refer to results by command number, and inserting a script line shifts every
// later index. Catalogues are checked twice: by the rows of the tree, and by comparing the saved
// workbook with one that kwbtool imports from the same data source.
const std::string kBin = KORVANE_OUTPUT_DIR;
const std::string kTree = "bar:World/#17132";

using korvane::test::RunCommand;
using ScriptRun = korvane::test::StudioRun;

// The table, column and key lines of a kwbtool dump, sorted.
std::vector<std::string> CatalogueLines(const std::string& dump) {
  // A prefix must stand at the very start, indentation included, so other lines of the dump, such
  // as the one with the data source, are dropped.
  std::istringstream in(dump);
  std::vector<std::string> kept;
  for (std::string line; std::getline(in, line);)
    if (line.find("  table ") == 0 || line.find("    column ") == 0 || line.find("    key ") == 0)
      kept.push_back(line);
  // Sorting makes the comparison independent of the order in which the two programs stored the
  // objects. Duplicates stay, so the number of equal lines must match as well.
  std::sort(kept.begin(), kept.end());
  return kept;
}

// Matches a whole line, not a part of one. The added newline lets the first line match too, and
// the last must end in a newline. For the text "ab\n", "ab" is found but "b" is not. Tree rows are
// therefore given with their exact indentation and closing tab, and a row with "selected" after
// the tab does not match.
bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Gives each test its own SQLite database, reached through the data source KvLite, and the helpers
// that run the programs against it. Runs share nothing in memory: what one leaves for the next,
// such as a saved workbook, passes through the folder.
class CatalogueImportScript : public korvane::test::StudioScriptTest {
 protected:
  void SetUp() override {
    StudioScriptTest::SetUp();
    ownOdbcConfiguration = true;
    database = folder + "/kv.db";
    // The schema covers the cases the tests look for: a foreign key, names outside ASCII, and a
    // view beside the tables.
    Sql("CREATE TABLE customers(id INTEGER PRIMARY KEY, name TEXT);"
        "CREATE TABLE orders(id INTEGER PRIMARY KEY, customer_id INTEGER REFERENCES customers(id), amount REAL);"
        "CREATE TABLE \"Straßen\"(id INTEGER PRIMARY KEY, \"Länge\" REAL);"
        "CREATE VIEW big_orders AS SELECT * FROM orders WHERE amount > 10;");
    // The section name SQLite3 is what the Driver entry of odbc.ini refers to, so the two must
    // agree. Each temporary stream closes its file at the end of the statement, before a program
    // can read it.
    std::ofstream(folder + "/odbcinst.ini") << "[SQLite3]\nDriver="
                                            << korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so") << "\n";
    std::ofstream(folder + "/odbc.ini") << "[KvLite]\nDriver=SQLite3\nDatabase=" << database << "\n";
  }
  void Sql(const std::string& statements) {
    // The statements stand in single quotes for the shell. They may hold double quotes, as
    // "Straßen" does, but a single quote would end the argument. A failed assertion leaves Sql
    // alone: the caller goes on with the test already marked as failed.
    ASSERT_EQ(RunCommand("sqlite3 " + database + " '" + statements + "'").status, 0);
  }
  ScriptRun Korbench(const std::string& script, const std::string& file = "") {
    return RunStudio(script, file, folder + "/stderr.txt");
  }
  // Errors are merged into the returned text and the exit status is dropped, so callers have to
  // check that the text holds what they expect before they rely on it.
  std::string Kwbtool(const std::string& arguments) {
    return RunCommand(Environment() + kBin + "/kwbtool " + arguments + " 2>&1").output;
  }

  std::string database;
};

// The wizard's pages up to the table page of a new workbook.
std::string ToTheTablePage(const std::string& dataSource = "KvLite") {
  // Ten lines, hence ten sections: callers count this part as 0-9 and go on from 10. The waits let
  // each page finish its work before the next click. Button #12324 is Next.
  return "command 47265\n"
         "click dialog/#8279 4 4\n"
         "click dialog/#12324 10 5\n"
         "select dialog/#2082 " + dataSource + "\n"
         "click dialog/#12324 10 5\n"
         "wait-idle\n"
         "click dialog/#12324 10 5\n"
         "wait-idle\n"
         "click dialog/#12324 10 5\n"
         "wait-idle\n";
}

TEST_F(CatalogueImportScript, ANewWorkbookByImportMatchesKwbtoolAndARefreshIsOneUndoableStep) {
  const std::string saved = folder + "/imported.kwb";
  // The first pass through the wizard is cancelled at the table page and the second is finished,
  // in the same run, so anything left behind by the cancelled pass would show in the tree dump of
  // section 12.
  const ScriptRun run = Korbench(ToTheTablePage() +                 // 0-9
                           "dump windows dialog\n"            // 10
                           "click dialog/#2 4 4\n"            // 11
                           "dump tree " + kTree + "\n" +      // 12
                           ToTheTablePage() +                 // 13-22
                           "click dialog/#7187 4 4\n"         // 23
                           "click dialog/#12324 10 5\n"       // 24
                           "wait-idle\n"                      // 25
                           "dump windows dialog\n"            // 26
                           "click dialog/#12325 4 4\n"        // 27
                           "wait-idle\n"                      // 28
                           "dump tree " + kTree + "\n"        // 29
                           "command 47268\n"                  // 30
                           "type dialog/#1152 " + saved + "\n"  // 31
                           "key dialog Return\n"              // 32
                           "dump undo\n");                    // 33
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = korvane::test::Sections(run.output);
  // The sections are indexed below, so a wrong count has to end the test here; reading past the
  // end of the vector would be undefined.
  ASSERT_EQ(sections.size(), 34u) << run.output;
  // This points to the step that failed, where otherwise some later comparison would be the first
  // to differ.
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << section;
  // The table page of the wizard of a new workbook, its caption "New".
  EXPECT_NE(sections[10].find("CPropertySheet #0 \"New\""), std::string::npos) << sections[10];
  EXPECT_NE(sections[10].find("\"Tables, Views and Synonyms\""), std::string::npos) << sections[10];
  // Cancelled: the tree is as it was.
  EXPECT_EQ(sections[12], "ok\n") << sections[12];
  // Finished on the procedure page: the workbook with its tables and columns.
  EXPECT_NE(sections[26].find("\"Procedures\""), std::string::npos) << sections[26];
  const std::string& tree = sections[29];
  // Position 0 makes the workbook the first row. Below it, tables and views are indented by four
  // spaces and columns by six.
  EXPECT_EQ(tree.find("Workbook1\t"), 0u) << tree;
  for (const char* line : {"    customers\t", "      name\t", "    orders\t", "      customer_id\t", "    Straßen\t",
                           "      Länge\t", "    big_orders\t"})
    EXPECT_TRUE(HasLine(tree, line)) << line << "\n" << tree;
  // The saved file holds what kwbtool imports from the same data source.
  const std::string wizardDump = Kwbtool("dump " + saved);
  // Fatal, because a dump that failed would come back as ordinary text.
  ASSERT_NE(wizardDump.find("data-source=KvLite"), std::string::npos) << wizardDump;
  EXPECT_NE(wizardDump.find("password=none"), std::string::npos) << wizardDump;
  // The reference has to be made before the table `extra` is added below, or it would hold a table
  // that the wizard could not have seen.
  Kwbtool("import --dsn KvLite " + folder + "/reference.kwb");
  const std::vector<std::string> expected = CatalogueLines(Kwbtool("dump " + folder + "/reference.kwb"));
  // Two empty lists would be equal, so a failed reference import could otherwise pass as a match.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(CatalogueLines(wizardDump), expected) << wizardDump;

  // The reopened workbook refreshed in the background after a table was
  // added: one step named "Import Workbook" that undo takes back.
  Sql("CREATE TABLE extra(id INTEGER PRIMARY KEY, note TEXT);");
  // A new process opens the saved workbook, so its undo list does not hold the import of the first
  // run. Section 6 shows the tree after the refresh, section 7 the undo list, and section 9 the
  // tree once command 57643 has undone the step.
  const ScriptRun refresh = Korbench("click " + kTree + " 5 5\n"  // 0
                               "command 30076\n"            // 1
                               "click dialog/#8297 4 4\n"   // 2
                               "click dialog/#7267 4 4\n"   // 3
                               "wait-idle\n"                // 4
                               "dump output\n"              // 5
                               "dump tree " + kTree + "\n"  // 6
                               "dump undo\n"                // 7
                               "command 57643\n"            // 8
                               "dump tree " + kTree + "\n",  // 9
                               saved);
  ASSERT_EQ(refresh.status, 0) << refresh.output;
  const std::vector<std::string> steps = korvane::test::Sections(refresh.output);
  ASSERT_EQ(steps.size(), 10u) << refresh.output;
  for (const std::string& section : steps) EXPECT_EQ(section.find("failed"), std::string::npos) << section;
  const size_t refreshing = steps[5].find("Refreshing the catalogue of data source KvLite...");
  const size_t refreshed = steps[5].find("The catalogues of data source KvLite were refreshed.");
  ASSERT_NE(refreshing, std::string::npos) << steps[5];
  ASSERT_NE(refreshed, std::string::npos) << steps[5];
  // Both messages are in the one output dump, taken after the wait; their positions show that the
  // start was reported before the end.
  EXPECT_LT(refreshing, refreshed);
  EXPECT_TRUE(HasLine(steps[6], "    extra\t")) << steps[6];
  EXPECT_TRUE(HasLine(steps[6], "    customers\t")) << steps[6];
  EXPECT_NE(steps[7].find("undo Import Workbook"), std::string::npos) << steps[7];
  EXPECT_FALSE(HasLine(steps[9], "    extra\t")) << steps[9];
  // The older tables remain: undo takes back what the refresh brought, not the catalogue loaded
  // from the file.
  EXPECT_TRUE(HasLine(steps[9], "    customers\t")) << steps[9];
}

// The line of the control with the ID in a "dump windows" section.
std::string ControlLine(const std::string& dump, int id) {
  // The spaces on both sides make the number match as a whole: looking for 201 does not find
  // #2015. The first match counts, and an absent control gives an empty string.
  const size_t at = dump.find(" #" + std::to_string(id) + " ");
  if (at == std::string::npos) return "";
  const size_t start = dump.rfind('\n', at);
  const size_t end = dump.find('\n', at);
  // With newlines at 10 and 30 the line is the 19 characters from 11 to 29. For a line at the very
  // start, `start` is npos, and the unsigned arithmetic wraps round so that the length comes out
  // as `end`.
  return dump.substr(start == std::string::npos ? 0 : start + 1, end == std::string::npos ? std::string::npos
                                                                                          : end - start - 1);
}

// The type page's rules: inferring relationships checks and locks the keys
// box; taking away the last of tables, views, synonyms and procedures is
// refused (2224) and tables come back; with procedures unchosen, Next on
// the table page finishes without a procedure page.
TEST_F(CatalogueImportScript, TheTypePageRulesAndNoProcedurePageWithoutProcedures) {
  // Steps 6 and 8 turn inferring on and off again, so the keys box can be seen both locked and
  // free. Steps 9 to 11 take away three of the four kinds, which leaves step 12 trying to remove
  // the last.
  const ScriptRun run = Korbench("command 47265\n"               // 0
                                 "click dialog/#8279 4 4\n"      // 1
                                 "click dialog/#12324 10 5\n"    // 2
                                 "select dialog/#2082 KvLite\n"  // 3
                                 "click dialog/#12324 10 5\n"    // 4
                                 "wait-idle\n"                   // 5
                                 "click dialog/#1999 4 4\n"      // 6 infer
                                 "dump windows dialog\n"         // 7
                                 "click dialog/#1999 9 4\n"      // 8 infer off
                                 "click dialog/#2004 4 4\n"      // 9 views off
                                 "click dialog/#2006 4 4\n"      // 10 synonyms off
                                 "click dialog/#2014 4 4\n"      // 11 procedures off
                                 "click dialog/#2015 4 4\n"      // 12 tables: refused
                                 "dump windows dialog\n"         // 13
                                 "click dialog/#12324 10 5\n"    // 14
                                 "wait-idle\n"                   // 15
                                 "click dialog/#12324 10 5\n"    // 16
                                 "wait-idle\n"                   // 17
                                 "click dialog/#7187 4 4\n"      // 18 ">>"
                                 "dump windows dialog\n"         // 19
                                 "click dialog/#12325 4 4\n"     // 20 Finish
                                 "wait-idle\n"                   // 21
                                 "dump tree " + kTree + "\n");   // 22
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = korvane::test::Sections(run.output);
  ASSERT_EQ(sections.size(), 23u) << run.output;
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << section;
  EXPECT_NE(ControlLine(sections[7], 1999).find(" checked"), std::string::npos) << sections[7];
  // The box must be locked and ticked at once; looking for either word alone would let half of the
  // rule break.
  const std::string keys = ControlLine(sections[7], 2039);
  EXPECT_NE(keys.find(" disabled checked"), std::string::npos) << sections[7];
  EXPECT_NE(sections[12].find("message Choose at least one of tables, views, synonyms or procedures.\n"),
            std::string::npos)
      << sections[12];
  // Taking procedures away is accepted without a message, as tables are still chosen at that
  // point. The refusal belongs to step 12 alone.
  EXPECT_EQ(sections[11].find("message"), std::string::npos) << sections[11];
  EXPECT_NE(ControlLine(sections[13], 2015).find(" checked"), std::string::npos) << sections[13];
  for (int unchecked : {2004, 2006, 2014, 1999}) {
    // Without this, a control missing from the dump would give an empty line, which also lacks "
    // checked", and the next check would pass.
    ASSERT_NE(ControlLine(sections[13], unchecked), "") << unchecked << "\n" << sections[13];
    EXPECT_EQ(ControlLine(sections[13], unchecked).find(" checked"), std::string::npos) << sections[13];
  }
  // The lock on the keys box goes when inferring is turned off at step 8.
  EXPECT_EQ(ControlLine(sections[13], 2039).find(" disabled"), std::string::npos) << sections[13];
  // The table page is the last: it offers Finish, not Next.
  EXPECT_NE(sections[19].find("\"Tables, Views and Synonyms\""), std::string::npos) << run.output;
  EXPECT_NE(sections[19].find("Button #12325 \"Finish\""), std::string::npos) << sections[19];
  EXPECT_EQ(sections[19].find("Button #12324 "), std::string::npos) << sections[19];
  // Finished from the table page: the tables, no view.
  const std::string& tree = sections[22];
  EXPECT_EQ(tree.find("Workbook1\t"), 0u) << tree;
  EXPECT_TRUE(HasLine(tree, "    customers\t")) << tree;
  // The view exists in the database, so its absence shows that the choice made on the type page
  // governs what is imported.
  EXPECT_FALSE(HasLine(tree, "    big_orders\t")) << tree;
}

TEST_F(CatalogueImportScript, AConnectionShowsItsCatalogueOrItsSkeleton) {
  // Four commands, so they fill sections 0-3 and the tree dump is section 4 in both runs.
  const std::string connect = "command 47017\nselect dialog/#8302 KvLite\nkey dialog Return\nwait-idle\n";
  const ScriptRun run = Korbench(connect + "dump tree " + kTree + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = korvane::test::Sections(run.output);
  ASSERT_EQ(sections.size(), 5u) << run.output;
  EXPECT_EQ(sections[4].find("KvLite\t"), 0u) << sections[4];
  for (const char* line : {"    customers\t", "      name\t", "    Straßen\t", "      Länge\t"})
    EXPECT_TRUE(HasLine(sections[4], line)) << line << "\n" << sections[4];

  // Without loading at once: the skeleton, current, its Data label holding
  // one "Loading..." item.
  std::filesystem::remove_all(folder + "/home");
  // The home folder is emptied and made anew so that settings kept by the first run do not mix
  // with the registry file written next.
  std::filesystem::create_directories(folder + "/home/tmp");
  // Each parent key has a section of its own, from the outermost inwards, before the key that
  // holds the value. The file has to be complete before the program starts; the temporary stream
  // sees to that by closing at the end of the statement.
  std::ofstream(folder + "/home/HKEY_CURRENT_USER.reg")
      << "KORVANE-REGISTRY 1\n\n[Software]\n\n[Software\\Tessaro]\n\n[Software\\Tessaro\\Korvane]\n\n"
         "[Software\\Tessaro\\Korvane\\4.0]\n\n[Software\\Tessaro\\Korvane\\4.0\\Studio]\n\n"
         "[Software\\Tessaro\\Korvane\\4.0\\Studio\\WorkbooksOptions]\n\"AutoLoadCatalog\"=dword:00000000\n";
  const ScriptRun skeleton = Korbench(connect + "dump tree " + kTree+ "\n");
  ASSERT_EQ(skeleton.status, 0) << skeleton.output;
  const std::vector<std::string> parts = korvane::test::Sections(skeleton.output);
  ASSERT_EQ(parts.size(), 5u) << skeleton.output;
  // "selected" after the tab marks the new connection as the current row.
  EXPECT_EQ(parts[4].find("KvLite\tselected"), 0u) << parts[4];
  EXPECT_TRUE(HasLine(parts[4], "    Loading...\t")) << parts[4];
  EXPECT_FALSE(HasLine(parts[4], "    customers\t")) << parts[4];
}

// The rectangle "l,t,r,b" that a "dump windows" line of the control gives.
bool ControlRect(const std::string& dump, const std::string& control, int rect[4]) {
  const size_t at = dump.find(control);
  if (at == std::string::npos) return false;
  const size_t end = dump.find('\n', at);
  const std::string line = dump.substr(at, end == std::string::npos ? std::string::npos : end - at);
  // Starts from the last quote, so commas and spaces inside a caption do no harm. In
  // `CPropertyPage #0 "A, b" 10,20,300,400` the first comma after the caption follows 10, and the
  // space before it marks where the numbers begin.
  const size_t numbers = line.rfind(' ', line.find(',', line.rfind('"')));
  return numbers != std::string::npos &&
         std::sscanf(line.c_str() + numbers + 1, "%d,%d,%d,%d", &rect[0], &rect[1], &rect[2], &rect[3]) == 4;
}

// On an X server of the test's own: the wizard of a new workbook is a
// window of its own named "New", its keys and clicks move it on, and its
// table page is drawn light with dark text.
TEST_F(CatalogueImportScript, OnAnXServerTheWizardIsAWindowOfItsOwn) {
  korvane::test::XvfbServer screen;
  // The screen is larger than the 900x700 asked for the main window.
  ASSERT_TRUE(screen.Start("1280x1024", 781));
  const std::string png = folder + "/wizard.png";
  const std::string scriptPath = folder + "/screen_script.txt";
  // Next by Enter from the start page's radio button and by Alt+N on the
  // data-source page, then by clicks.
  std::ofstream(scriptPath) << "command 47265\n"
                               "click dialog/#8279 4 4\n"
                               "key dialog Return\n"
                               "select dialog/#2082 KvLite\n"
                               "key dialog Alt+n\n"
                               "wait-idle\n"
                               "click dialog/#12324 10 5\n"
                               "wait-idle\n"
                               "click dialog/#12324 10 5\n"
                               "wait-idle\n"
                               "dump windows dialog\npng dialog "
                            << png << "\nkey dialog Escape\n";
  const std::string outPath = folder + "/screen.out";
  // With exec the shell is replaced by env and then by korbench, so the status checked below is
  // that of the program itself and not of a shell around it.
  const std::string command = "exec env " + Environment() + "DISPLAY=" + screen.display() + " KORVANE_HEADLESS=0 " +
                              kBin + "/korbench --size 900x700 --script " + scriptPath + " >" + outPath + " 2>" +
                              folder + "/screen.err";
  // The second command looks for a window whose title begins with either wizard name. xdotool
  // prints the matching window IDs and nothing when there is none, so text in `search` proves that
  // such a window was on the screen.
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() +
                   " xdotool search --name '^(New|Import Workbook Wizard)' 2>/dev/null");
  screen.Stop();
  EXPECT_FALSE(run.search.empty());
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
  std::stringstream out;
  out << std::ifstream(outPath).rdbuf();
  // No click landed on the disabled main window; on the table page, its
  // two lists shown.
  EXPECT_EQ(out.str().find("beep"), std::string::npos) << out.str();
  // This also guards the check before it: an empty or missing output file would hold no "beep"
  // either.
  EXPECT_NE(out.str().find("\"Tables, Views and Synonyms\""), std::string::npos) << out.str();
  int page[4];
  ASSERT_TRUE(ControlRect(out.str(), "CPropertyPage #0 ", page)) << out.str();
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  // cairo reports a missing or unreadable file through the status of the surface, not by a null
  // pointer, so this has to be checked before the pixels are read.
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  // Rows are stepped by the stride in bytes, which may be larger than four times the width.
  const int stride = cairo_image_surface_get_stride(picture);
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  int light = 0, dark = 0, all = 0;
  // Two pixels are left out at each edge to keep the border out of the count, and the bounds are
  // clamped to the picture so that no read falls outside it. An empty area leaves `all` at 0 and
  // fails the check for light pixels.
  for (int y = std::max(page[1] + 2, 0); y < std::min(page[3] - 2, height); ++y)
    for (int x = std::max(page[0] + 2, 0); x < std::min(page[2] - 2, width); ++x, ++all) {
      // In cairo's 32-bit formats a pixel is a word in native byte order, with red in bits 16-23,
      // green in 8-15 and blue in 0-7, so the shifts hold on any machine.
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      // Red, green and blue weigh 3, 6 and 1 tenths: white gives 255, a grey of 192 gives 192 and
      // counts as light, and pure blue gives 25 and counts as dark. Values from 80 to 180 count as
      // neither.
      const int luma = (((pixel >> 16) & 0xFF) * 3 + ((pixel >> 8) & 0xFF) * 6 + (pixel & 0xFF)) / 10;
      if (luma > 180) ++light;
      if (luma < 80) ++dark;
    }
  // Mostly background, with the page's texts on it.
  EXPECT_GT(light * 2, all);
  EXPECT_GT(dark, 100);
  cairo_surface_destroy(picture);
}

// The same catalogue on PostgreSQL, in a cluster of the test's own, with
// a schema that holds only two functions.
class CataloguePostgresScript : public korvane::test::WithSuitePostgres<CatalogueImportScript> {
 protected:
  void SetUp() override {
    CatalogueImportScript::SetUp();
    // With an error recorded for the cluster there is no server to describe, so the PostgreSQL
    // entries are left out. The test body still runs and reports the error in its first assertion.
    if (!s_error.empty()) return;
    const char* driver = korvane::test::ScopedOdbcConfig::kPostgresDriver;
    // Appending keeps the SQLite entries that the base fixture has just written. The section name
    // is the same driver name that is handed to SocketDataSource below.
    std::ofstream(folder + "/odbcinst.ini", std::ios::app)
        << "\n[" << driver << "]\nDriver=" << korvane::test::InstalledOdbcDriverFile("psqlodbcw.so") << "\n";
    std::ofstream(folder + "/odbc.ini", std::ios::app) << "\n[KvPg]\n" << s_server->SocketDataSource(driver);
  }
  // Here the SQL stands in double quotes for the shell, the reverse of Sql: single quotes may be
  // used freely, while a double quote has to arrive with a backslash, which the C++ literals write
  // as \\\". The caller gets the exit status and compares it with 0.
  int Psql(const std::string& sql) {
    return RunCommand(std::string(korvane::test::PostgresServer::kBinaries) + "/psql -X -q -v ON_ERROR_STOP=1 -h " +
                      s_server->SocketFolder() + " -p " + std::to_string(s_server->Port()) + " -d " +
                      korvane::test::PostgresServer::kDatabase + " -c \"" + sql + "\" 2>&1")
        .status;
  }
};

TEST_F(CataloguePostgresScript, AnImportedOwnerOfOnlyProceduresIsDeletedAndUndoneAsOneStep) {
  ASSERT_TRUE(s_error.empty()) << s_error;
  // The tables and the view are those of the SQLite fixture. The schema `sales` is added with two
  // functions and no table, so it can enter the workbook through its procedures alone.
  ASSERT_EQ(Psql("CREATE TABLE customers(id INTEGER PRIMARY KEY, name TEXT);"
                 "CREATE TABLE orders(id INTEGER PRIMARY KEY, customer_id INTEGER REFERENCES customers(id), "
                 "amount REAL);"
                 "CREATE TABLE \\\"Straßen\\\"(id INTEGER PRIMARY KEY, \\\"Länge\\\" REAL);"
                 "CREATE VIEW big_orders AS SELECT * FROM orders WHERE amount > 10;"
                 "CREATE SCHEMA sales;"
                 "CREATE FUNCTION sales.refill(n integer) RETURNS integer AS 'SELECT n + 1' LANGUAGE sql;"
                 "CREATE FUNCTION sales.restock(n integer) RETURNS integer AS 'SELECT n * 2' LANGUAGE sql;"),
            0);
  const std::string saved = folder + "/pg.kwb";
  // Saved as pg.kwb, the workbook takes its file's name.
  const std::string owner = "pg>Functions>Procedures>sales";
  // Button #7187 is clicked on the table page and again on the procedure page, so that procedures
  // are imported too. The save comes before the owner is selected because the path starts with the
  // new name of the workbook, and steps 20-23 bring in the owner level that the path runs through.
  const ScriptRun run = Korbench(ToTheTablePage("KvPg") +                    // 0-9
                                 "click dialog/#7187 4 4\n"                  // 10
                                 "click dialog/#12324 10 5\n"                // 11
                                 "wait-idle\n"                               // 12
                                 "click dialog/#7187 4 4\n"                  // 13
                                 "click dialog/#12325 4 4\n"                 // 14
                                 "wait-idle\n"                               // 15
                                 "dump tree " + kTree + "\n"                 // 16
                                 "command 47268\n"                           // 17
                                 "type dialog/#1152 " + saved + "\n"         // 18
                                 "key dialog Return\n"                       // 19
                                 "command 30027\n"                           // 20
                                 "click dialog/#2042 4 4\n"                  // 21: the studio option too?
                                 "key dialog Return\n"                       // 22: Yes
                                 "click dialog/#1 4 4\n"                     // 23
                                 "dump undo\n"                               // 24
                                 "click " + kTree + " 5 5\n"                 // 25
                                 "select " + kTree + " " + owner + "\n"      // 26
                                 "command 30017\n"                           // 27
                                 "dump tree " + kTree + "\n"                 // 28
                                 "dump undo\n"                               // 29
                                 "command 57643\n"                           // 30
                                 "dump tree " + kTree + "\n");               // 31
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = korvane::test::Sections(run.output);
  ASSERT_EQ(sections.size(), 32u) << run.output;
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << section;
  const std::string& imported = sections[16];
  for (const char* line : {"customers\t", "name\t", "orders\t", "customer_id\t", "Straßen\t", "Länge\t",
                           "big_orders\t", "refill\t", "restock\t"})
    EXPECT_NE(imported.find(std::string(" ") + line), std::string::npos) << line << "\n" << imported;
  // The saved file holds what kwbtool imports from the same data source.
  const std::string wizardDump = Kwbtool("dump " + saved);
  Kwbtool("import --dsn KvPg " + folder + "/reference.kwb");
  const std::vector<std::string> expected = CatalogueLines(Kwbtool("dump " + folder + "/reference.kwb"));
  ASSERT_FALSE(expected.empty());
  // CatalogueLines keeps table, column and key lines, so this equality says nothing about other
  // kinds of line. That the functions were imported is shown by the tree above.
  EXPECT_EQ(CatalogueLines(wizardDump), expected) << wizardDump;
  // Owners shown through the options sheet, one undoable step.
  EXPECT_NE(sections[24].find("undo Workbook Options"), std::string::npos) << sections[24];
  // The owner and both its procedures go as one step; undo brings both.
  EXPECT_EQ(sections[28].find(" refill\t"), std::string::npos) << sections[28];
  EXPECT_EQ(sections[28].find(" restock\t"), std::string::npos) << sections[28];
  EXPECT_NE(sections[29].find("undo Delete Owner"), std::string::npos) << sections[29];
  // The indentation is part of the check: undo has to put the owner back at six spaces and its two
  // functions at eight, one level below.
  EXPECT_NE(sections[31].find("      sales\t"), std::string::npos) << sections[31];
  EXPECT_NE(sections[31].find("        refill\t"), std::string::npos) << sections[31];
  EXPECT_NE(sections[31].find("        restock\t"), std::string::npos) << sections[31];
}

}  // namespace KORVANE_FILE_NAMESPACE
