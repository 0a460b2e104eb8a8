// The graph wizard driven through korbench --script over the sample world
// and its database (korworld orders, korproj orders, and queries of the
// test's own inserted by korproj script): step 1's kinds, step 2's query
// check, each of the scatter, XY, column and bar kinds built by the wizard
// equal to kvfactory's build of the same kind, the records remembered for
// the next graph, the palette's way in at step 2, and Undo.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_pictures.h"
#include "client/korbench/tests/graph_wizard_script_test.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::LineWith;
using korvane::test::Sections;

// Drives korbench with text scripts and judges the wizard by what the program prints: each script
// line gives one section of output, so the checks address sections by the position of their line.
// The fixture lays the sample world and its database in the test's folder once, and later runs
// within a test reopen the same world file. Graphs are checked mainly by comparison, the dumped
// subtree of the wizard's graph against the subtree of kvfactory's build from the same query and
// columns. The last tests go on to pictures, drawn by korscope or taken on an X server, and need
// the graphs on screen or saved before the next tool runs.
const std::string kBin = KORVANE_OUTPUT_DIR;

// The queries of the fixture, as korproj script inserts them and as
// kvfactory's --query takes them.
struct KsQuery {
  // QueryText searches by this name, and the scripts pick the query by the same text in the
  // wizard's list #7209.
  const char* name;
  // May hold double quotes, as Years does, since WorldWith doubles them for insert-query. It must
  // not hold a single quote, because KvfactoryBuild wraps the statement in single quotes for the
  // shell.
  const char* sql;
};
// CustomerTotals is the one entry World does not insert, yet the scripts select it in the wizard.
// Its text here serves kvfactory alone and has to match the query of that name in the sample
// world, or the column and bar comparisons fail.
const KsQuery kQueries[] = {
    {"XY", "SELECT X, Y FROM Orders"},
    {"Vars", "SELECT Amount, X, Y FROM Orders WHERE OrderId <= 200"},
    {"Nothing", "DELETE FROM T"},
    {"Years", "SELECT Amount AS \"2005\", X FROM Orders LIMIT 5"},
    {"CustomerTotals",
     "SELECT Customer, COUNT(*) AS Orders, SUM(Amount) AS Total FROM Orders GROUP BY Customer ORDER BY Customer"},
};

// A linear search by exact name, used to turn the name a script selects into the statement
// kvfactory needs.
std::string QueryText(const std::string& name) {
  for (const KsQuery& query : kQueries)
    if (name == query.name) return query.sql;
  // An unknown name gives an empty statement, so a misspelt query shows up as a failing kvfactory
  // build or comparison and not here.
  return std::string();
}

// Passes true to keep the root's own line, so the graph's node type and name take part in the
// comparison as well as what lies below it.
std::vector<std::string> Subtree(const std::string& listing, const std::string& root) {
  return korvane::test::NodeSubtree(listing, root, true);
}

// Supplies the base class with its world. Run and KvfactoryTree both call World(), so a test calls
// it directly only when it needs the path itself.
class GraphWizardScript : public korvane::test::GraphWizardScriptTest {
 protected:
  // The sample database and world with the fixture's queries; the world's
  // path.
  std::string World() override {
    // Filled on each call, but WorldWith reads it only on the first one. Once the world's path is
    // stored the argument is ignored, so a later call cannot add queries.
    std::vector<SampleQuery> inserted;
    for (const KsQuery& query : kQueries)
      if (std::string(query.name) != "CustomerTotals") inserted.emplace_back(query.name, query.sql);
    return WorldWith(inserted);
  }
  // kvscene tree --props of kvfactory's build of the kind over the query.
  std::string KvfactoryBuild(int kind, const std::string& query, const std::string& options) {
    // For XY the option becomes --query 'XY=SELECT X, Y FROM Orders'. The single quotes keep the
    // statement one argument in spite of its blanks and let double quotes through unchanged.
    return KvfactoryTree(kind, "--query '" + query + "=" + QueryText(query) + "' " + options);
  }
};

// Step 1 lists the chart kinds in the group's order and each category its
// own; step 2 asks about a query without columns, No keeping the step, and
// offers a column named by digits alone in double quotes.
TEST_F(GraphWizardScript, TheKindStepListsTheChartsAndTheQueryStepChecksTheColumns) {
  // The number behind each line is its index in sections. A line inserted in the middle shifts
  // every later index used in the checks below.
  const std::vector<std::string> sections = Run({
      "command 47066",                // 0
      "dump windows dialog",          // 1
      "select dialog/#7204 Chart",    // 2
      "dump items dialog/#7210",      // 3
      "select dialog/#7204 Control",  // 4
      "dump items dialog/#7210",      // 5
      "select dialog/#7204 Chart",    // 6
      "select dialog/#7210 ScatterChart",  // 7
      "click dialog/#12324 5 5",      // 8 Next
      "dump windows dialog",          // 9
      "select dialog/#7209 Nothing",  // 10
      "click dialog/#12324 5 5",      // 11 asks
      "click dialog/#7 5 5",          // 12 No
      "dump windows dialog",          // 13
      "select dialog/#7209 Years",    // 14
      "click dialog/#12324 5 5",      // 15
      "dump windows dialog",          // 16
      "dump items dialog/#7254",      // 17
      "click dialog/#2 5 5",          // 18 Cancel
      "dump nodes Scene1",            // 19
  });
  EXPECT_NE(LineWith(sections[1], {"KcGraphWizard", "\"Layout Wizard: Step 1\""}), "") << sections[1];
  // #12323 is the Back button. There is no step before the first, so it stands disabled here.
  EXPECT_NE(LineWith(sections[1], {"#12323", "disabled"}), "") << sections[1];
  // The chart kinds in the group's order; other helpers' kinds may stand
  // between ours.
  const std::vector<std::string> order{"PieChart",     "ColumnChart",      "BarChart",      "ScatterChart",
                                       "XYChart",      "StockChart",       "CandlestickChart", "TimelineChart",
                                       "EventBandChart", "MultivariateChart"};
  std::vector<std::string> listed;
  std::istringstream items(sections[3]);
  // An item's line begins with its text and a tab, and only the text is kept. A line without a tab
  // is kept whole, since substr then runs to the end; the closing ok is no item.
  for (std::string line; std::getline(items, line);)
    if (line != "ok") listed.push_back(line.substr(0, line.find('\t')));
  // Each search starts behind the previous match, so the kinds may have gaps but never go back.
  // PieChart, then BarChart moves next from 0 to 1 to 3; a ColumnChart after that is sought from
  // index 3 on and fails. A kind that order does not name fails too.
  size_t next = 0;
  for (const std::string& kind : listed) {
    const auto at = std::find(order.begin() + static_cast<long>(next), order.end(), kind);
    ASSERT_NE(at, order.end()) << kind << " out of order in\n" << sections[3];
    next = static_cast<size_t>(at - order.begin()) + 1;
  }
  // The walk above accepts a list with kinds left out, so the four kinds the wizard tests depend
  // on are asked for by name.
  for (const char* kind : {"ColumnChart", "BarChart", "ScatterChart", "XYChart"})
    EXPECT_NE(std::find(listed.begin(), listed.end(), kind), listed.end()) << kind << "\n" << sections[3];
  // The group's first chart kind (the pie when it is there) is selected.
  ASSERT_FALSE(listed.empty());
  // The tab ties the match to the end of the item's text, so a longer name with the same beginning
  // does not pass for it.
  EXPECT_NE(LineWith(sections[3], {listed.front() + "\t", "selected"}), "") << "the first kind is selected\n"
                                                                            << sections[3];
  // Choosing another category has to refill the list. A chart kind still standing under Control
  // would mean the new items were only added to the old ones.
  EXPECT_EQ(sections[5].find("ScatterChart"), std::string::npos) << sections[5];
  EXPECT_NE(LineWith(sections[9], {"KcGraphWizard", "\"Layout Wizard: Step 2\""}), "") << sections[9];
  EXPECT_NE(LineWith(sections[9], {"#12323", "Back"}), "") << sections[9];
  // Back is enabled because step 1 was left with Next. The palette test below starts at step 2 and
  // finds the same button disabled.
  EXPECT_EQ(LineWith(sections[9], {"#12323", "disabled"}), "") << sections[9];
  // The question is printed in the section of the click that raised it, here the Next on the query
  // Nothing, whose DELETE statement yields no columns.
  EXPECT_NE(sections[11].find("message The query 'Nothing' does not contain any valid column names. Do you still "
                              "want to use this query?"),
            std::string::npos)
      << sections[11];
  // Button #7 of the message box is No, and after it the dialog must still be at step 2, ready for
  // another query.
  EXPECT_NE(LineWith(sections[13], {"KcGraphWizard", "\"Layout Wizard: Step 2\""}), "") << sections[13];
  EXPECT_NE(LineWith(sections[16], {"KcGraphWizard", "\"Layout Wizard: Step 3\""}), "") << sections[16];
  // The quotes are part of the text looked for, so a bare 2005 in the list would not pass.
  EXPECT_NE(LineWith(sections[17], {"\"2005\""}), "") << sections[17];
  EXPECT_NE(LineWith(sections[17], {"X"}), "") << sections[17];
  // Cancel builds nothing.
  EXPECT_EQ(sections[19].find("ScatterChart"), std::string::npos) << sections[19];
}

// The scatter and XY kinds built in new scenes equal kvfactory's builds;
// the scatter's Finish opens the template's frame; the second scatter's
// step shows the columns chosen the first time; Undo takes the whole graph.
TEST_F(GraphWizardScript, ScatterAndXYGraphsEqualKvfactorysBuilds) {
  // One run of korbench builds three graphs in three scenes. It has to be a single run because the
  // third pass looks at what the wizard kept from the first.
  std::vector<std::string> script = NewScene("Scatter");  // 0-2
  for (const std::string& line : std::vector<std::string>{
           "command 47066",                     // 3
           "select dialog/#7210 ScatterChart",  // 4
           "click dialog/#12324 5 5",           // 5
           "select dialog/#7209 XY",            // 6
           "click dialog/#12324 5 5",           // 7
           "select dialog/#7254 X",             // 8
           "select dialog/#7255 Y",             // 9
           "click dialog/#12325 5 5",           // 10 Finish
           "dump windows frame",                // 11
           "dump nodes Scatter",                // 12
       })
    script.push_back(line);
  // The XY graph gets a scene of its own, so the dump of Line holds no scatter chart that the
  // search for the root could meet first.
  for (const std::string& line : NewScene("Line")) script.push_back(line);  // 13-15
  for (const std::string& line : std::vector<std::string>{
           "command 47066",                // 16
           "select dialog/#7210 XYChart",  // 17
           "click dialog/#12324 5 5",      // 18
           "select dialog/#7209 XY",       // 19
           "click dialog/#12324 5 5",      // 20
           "select dialog/#7254 X",        // 21
           "select dialog/#7255 Y",        // 22
           "click dialog/#12325 5 5",      // 23
           "dump nodes Line",              // 24
       })
    script.push_back(line);
  // This pass selects the query but no columns. The dialog is dumped and Finish pressed straight
  // away, so the X and Y in its graph can come only from the remembered choices.
  for (const std::string& line : NewScene("Again")) script.push_back(line);  // 25-27
  for (const std::string& line : std::vector<std::string>{
           "command 47066",                     // 28
           "select dialog/#7210 ScatterChart",  // 29
           "click dialog/#12324 5 5",           // 30
           "select dialog/#7209 XY",            // 31
           "click dialog/#12324 5 5",           // 32
           "dump windows dialog",               // 33
           "click dialog/#12325 5 5",           // 34
           "dump nodes Again",                  // 35
           "menu Edit>Undo",                    // 36
           "dump nodes Again",                  // 37
       })
    script.push_back(line);
  const std::vector<std::string> sections = Run(script);
  // Counts the class name in the window dump, going on one character behind each hit. The check
  // below sets a lower bound of three, so more open frames do no harm.
  int frames = 0;
  for (size_t at = sections[11].find("KcGraphicsFrame"); at != std::string::npos;
       at = sections[11].find("KcGraphicsFrame", at + 1))
    ++frames;
  EXPECT_NE(LineWith(sections[11], {"KcGraphicsFrame", "DataSet"}), "") << sections[11];
  EXPECT_GE(frames, 3) << sections[11];

  // The root is given with its node type, because the subtree starts at the first node line
  // holding the text and the bare name could occur in another node's line.
  const std::vector<std::string> scatter = Subtree(sections[12], "rectangularGraph ScatterChart");
  // Guards the comparison that follows: if neither listing held the root, both subtrees would be
  // empty and therefore equal.
  ASSERT_GT(scatter.size(), 10u) << sections[12];
  // 18131 is kvfactory's number for the scatter kind, and --values X,Y stands for the choices made
  // in #7254 and #7255.
  EXPECT_EQ(scatter, Subtree(KvfactoryBuild(18131, "XY", "--values X,Y"), "rectangularGraph ScatterChart"));
  // Only the graph's own Location is left out of the subtrees, so this nested one was compared
  // already. Looking for its text as well catches the case of both builds lacking the column
  // formula.
  EXPECT_NE(sections[12].find("prop 1 =pt(X, Y) | (0, 0)\tLocation"), std::string::npos) << sections[12];
  EXPECT_NE(sections[12].find("node 41 marker Marker1"), std::string::npos) << sections[12];

  const std::vector<std::string> line = Subtree(sections[24], "rectangularGraph XYChart");
  ASSERT_GT(line.size(), 10u) << sections[24];
  EXPECT_EQ(line, Subtree(KvfactoryBuild(18132, "XY", "--values X,Y"), "rectangularGraph XYChart"));

  // The record kept the first run's columns.
  EXPECT_NE(LineWith(sections[33], {"#7254", "\"X\""}), "") << sections[33];
  EXPECT_NE(LineWith(sections[33], {"#7255", "\"Y\""}), "") << sections[33];
  EXPECT_NE(sections[35].find("=pt(X, Y)"), std::string::npos) << sections[35];
  // A single Undo has to take away the graph together with the panel nested in its template, so
  // the whole build must count as one step.
  EXPECT_EQ(sections[37].find("ScatterChart"), std::string::npos) << sections[37];
  EXPECT_EQ(sections[37].find("AlignPanel1"), std::string::npos) << sections[37];
}

// The column and bar kinds through their two steps equal kvfactory's
// builds; the labels step starts with show values checked and stack series
// checked for bars only.
TEST_F(GraphWizardScript, ColumnAndBarGraphsEqualKvfactorysBuilds) {
  std::vector<std::string> script;
  for (const char* kind : {"ColumnChart", "BarChart"}) {
    for (const std::string& line : NewScene(std::string("Of") + kind)) script.push_back(line);
    // The second Next in a row comes before a value column is chosen. The dump after it must still
    // show step 3, and only when Total is selected and #7186 clicked does the next one lead to
    // step 4.
    for (const std::string& line : std::vector<std::string>{
             "command 47066",
             std::string("select dialog/#7210 ") + kind,
             "click dialog/#12324 5 5",
             "select dialog/#7209 CustomerTotals",
             "click dialog/#12324 5 5",
             "click dialog/#12324 5 5",  // refused: nothing chosen
             "dump windows dialog",
             "select dialog/#7149 Total",
             "click dialog/#7186 5 5",
             "click dialog/#12324 5 5",
             "dump windows dialog",
             "select dialog/#7054 Customer",
             "click dialog/#12325 5 5",
             std::string("dump nodes Of") + kind,
         })
      script.push_back(line);
  }
  const std::vector<std::string> sections = Run(script);
  for (int k = 0; k < 2; ++k) {
    // Each kind takes 17 lines, 3 from NewScene and 14 of its own. The two dialog dumps lie at
    // base + 9 and base + 13 and the node dump at base + 16, which makes 26, 30 and 33 for the
    // bars.
    const size_t base = static_cast<size_t>(k) * 17;
    const bool bar = k == 1;
    EXPECT_NE(LineWith(sections[base + 9], {"\"Layout Wizard: Step 3\""}), "") << sections[base + 9];
    EXPECT_NE(LineWith(sections[base + 13], {"\"Layout Wizard: Step 4\""}), "") << sections[base + 13];
    EXPECT_NE(LineWith(sections[base + 13], {"#7249", "checked"}), "") << sections[base + 13];
    // One comparison serves both kinds: a checked line for #8181 must exist for the bars and must
    // not exist for the columns.
    EXPECT_EQ(LineWith(sections[base + 13], {"#8181", "checked"}) != "", bar) << sections[base + 13];
    const std::string root = bar ? "BarChart1" : "ColumnChart1";
    const std::vector<std::string> built = Subtree(sections[base + 16], root);
    ASSERT_GT(built.size(), 10u) << sections[base + 16];
    // The script leaves the stack box as it found it, so --stacked is passed for the bars alone to
    // match. The std::string around the choice is needed because two character pointers cannot be
    // added.
    EXPECT_EQ(built, Subtree(KvfactoryBuild(bar ? 18148 : 18149, "CustomerTotals",
                                            "--values Total --category Customer" + std::string(bar ? " --stacked" : "")),
                             root));
  }
}

// In a world without queries step 2 offers only Back.
TEST_F(GraphWizardScript, WithoutQueriesTheQueryStepOffersOnlyBack) {
  // Makes a bare world with korproj new. Run cannot be used in this test, since it opens the
  // sample world, whose queries would fill step 2.
  ASSERT_EQ(korvane::test::RunCommand(Environment() + kBin + "/korproj new " + folder + "/w.kpx >/dev/null 2>&1").status,
            0);
  const std::string path = folder + "/empty_script.txt";
  // A kind is selected when step 1 opens, so Next works without a choice. The seven lines give
  // seven sections, and the dialog is dumped in section 5.
  std::ofstream(path) << "menu Insert>New Scene\ntype dialog/#7104 Empty\nclick dialog/#1 5 5\ncommand 47066\n"
                         "click dialog/#12324 5 5\ndump windows dialog\nclick dialog/#2 5 5\n";
  // The preamble is left out because no demo folder was made whose environment could be sourced.
  // Errors are thrown away so that the output holds the sections alone.
  const korvane::test::StudioRun run = korvane::test::RunCommand(
      Environment() + kBin + "/korbench --headless --size 1000x800 --script " + path + " " + folder + "/w.kpx 2>/dev/null");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 7u) << run.output;
  EXPECT_NE(LineWith(sections[5], {"\"Layout Wizard: Step 2\""}), "") << sections[5];
  EXPECT_NE(LineWith(sections[5], {"#12324", "disabled"}), "") << sections[5];
  EXPECT_EQ(LineWith(sections[5], {"#12323", "disabled"}), "") << sections[5];
  // Finish must be missing from the dialog altogether, whereas Next is present but disabled.
  EXPECT_EQ(LineWith(sections[5], {"#12325"}), "") << sections[5];
}

// A Graphs palette item opens the wizard at step 2 without Back.
TEST_F(GraphWizardScript, APaletteItemOpensTheWizardAtTheQueryStep) {
  // The palette already names the kind and the drag over the view places it, so nothing is left
  // for step 1 to ask.
  const std::vector<std::string> sections = Run({
      "select bar:Palette/SysTabControl32 Graphs",  // 0
      "select bar:Palette/#21211 ScatterChart",     // 1
      "drag view 400 300 500 380",                  // 2
      "dump windows dialog",                        // 3
      "click dialog/#2 5 5",                        // 4
  });
  EXPECT_NE(LineWith(sections[3], {"KcGraphWizard", "\"Layout Wizard: Step 2\""}), "") << sections[3];
  EXPECT_NE(LineWith(sections[3], {"#12323", "disabled"}), "") << sections[3];
}

// The wizard's scatter, column and bar graphs, saved, published and drawn
// by korscope over the sample database, differ from the same worlds drawn
// over an emptied copy of it: the rows are drawn.
TEST_F(GraphWizardScript, KorscopeDrawsTheWizardsGraphsWithTheirRows) {
  // Taken before the script runs because the command lines below need the path; Run gets the same
  // stored world.
  const std::string world = World();
  std::vector<std::string> script = NewScene("Scatter");
  for (const char* line : {"command 47066", "select dialog/#7210 ScatterChart", "click dialog/#12324 5 5",
                           "select dialog/#7209 XY", "click dialog/#12324 5 5", "select dialog/#7254 X",
                           "select dialog/#7255 Y", "click dialog/#12325 5 5"})
    script.push_back(line);
  for (const char* kind : {"ColumnChart", "BarChart"}) {
    for (const std::string& line : NewScene(std::string("Of") + kind)) script.push_back(line);
    for (const std::string& line :
         std::vector<std::string>{"command 47066", std::string("select dialog/#7210 ") + kind,
                                  "click dialog/#12324 5 5", "select dialog/#7209 CustomerTotals",
                                  "click dialog/#12324 5 5", "select dialog/#7149 Total", "click dialog/#7186 5 5",
                                  "click dialog/#12324 5 5", "select dialog/#7054 Customer", "click dialog/#12325 5 5"})
      script.push_back(line);
  }
  // korproj and korscope are separate processes that read the world from disk, so all three graphs
  // have to be saved before this run ends.
  script.push_back("command 57603");  // save
  const std::vector<std::string> sections = Run(script);
  // The section must hold ok and nothing else, so a message raised while saving fails here.
  EXPECT_EQ(sections.back(), "ok\n") << sections.back();
  // Has to succeed before the first Draw, so a failure ends the test at once.
  ASSERT_EQ(korvane::test::RunCommand(Environment() + kBin + "/korreg register " + kBin + "/libkorserver.so 2>&1")
                .status,
            0);
  const std::vector<std::string> scenes{"Scatter", "OfColumnChart", "OfBarChart"};
  // Each scene as the world's start scene, published and drawn.
  auto Draw = [&](const std::string& scene, const std::string& png) {
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // korproj reads it.
    std::ofstream(folder + "/start.txt") << "start-scene " << scene << "\nsave\n";
    // Changes the start scene in the world file itself. That is why publishing follows directly
    // and the scenes are drawn one after another.
    EXPECT_EQ(korvane::test::RunCommand(preamble + Environment() + kBin + "/korproj script " + folder +
                                        "/start.txt " + world + " >/dev/null 2>&1")
                  .status,
              0);
    const std::string kor = folder + "/" + scene + ".kor";
    const korvane::test::StudioRun published = korvane::test::RunCommand(
        preamble + Environment() + kBin + "/korproj publish " + world + " " + kor + " 2>&1");
    EXPECT_EQ(published.status, 0) << published.output;
    const korvane::test::StudioRun drawn = korvane::test::RunCommand(
        preamble + Environment() + kBin + "/korscope " + kor + " --png " + png + " --size 800x600 2>&1");
    // A failure in here is only recorded. If it left no picture behind, the Load assertions
    // further down end the test.
    EXPECT_EQ(drawn.status, 0) << drawn.output;
  };
  // All full pictures have to be drawn before the data source is redirected, because afterwards
  // the same world reads the emptied copy.
  for (const std::string& scene : scenes) Draw(scene, folder + "/" + scene + ".full.png");
  // The same worlds over an emptied copy of the database.
  const std::string demo = folder + "/demo";
  // The rows are deleted from a copy, so the filled database stays as it was.
  std::filesystem::copy_file(demo + "/data/demo.sqlite", folder + "/empty.sqlite");
  ASSERT_EQ(korvane::test::RunCommand("sqlite3 " + folder + "/empty.sqlite 'DELETE FROM Orders' 2>&1").status, 0);
  std::string ini;
  {
    // The file is read whole and its stream closed before the same path is opened for writing,
    // which truncates it.
    std::stringstream text;
    text << std::ifstream(demo + "/odbc/odbc.ini").rdbuf();
    ini = text.str();
  }
  const size_t at = ini.find(demo + "/data/demo.sqlite");
  ASSERT_NE(at, std::string::npos) << ini;
  // Only the file behind the data source changes. The worlds reach it through the same connection
  // as before, so both rounds draw identical scenes.
  ini.replace(at, (demo + "/data/demo.sqlite").size(), folder + "/empty.sqlite");
  std::ofstream(demo + "/odbc/odbc.ini") << ini;
  for (const std::string& scene : scenes) {
    Draw(scene, folder + "/" + scene + ".empty.png");
    korvane::test::Picture drawn;
    korvane::test::Picture bare;
    ASSERT_TRUE(drawn.Load(folder + "/" + scene + ".full.png")) << scene;
    ASSERT_TRUE(bare.Load(folder + "/" + scene + ".empty.png")) << scene;
    // The threshold asks for a real amount of drawing, so that a few stray differences are not
    // taken for the rows.
    EXPECT_GE(korvane::test::Differences(drawn, bare).size(), 300u) << scene;
  }
}

// On an X server the wizard is a window of its own, found by its title; the
// scene editor shows the new graph after Finish.
TEST_F(GraphWizardScript, OnAnXServerTheWizardIsAWindowOfItsOwn) {
  const std::string world = World();
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 1947));
  const std::string scriptPath = folder + "/screen_script.txt";
  // The before picture shows the scene while it is still empty, and the dialog is pictured at step
  // 1, the title the window search looks for. Finish brings the template's frame to the front, so
  // that frame is closed to make the last picture show the scene again.
  std::ofstream(scriptPath) << "menu Insert>New Scene\n"
                               "type dialog/#7104 Scatter\n"
                               "click dialog/#1 5 5\n"
                               "wait-idle\n"
                               "png view " << folder << "/before.png\n"
                               "command 47066\n"
                               "wait-idle 2\n"
                               "png dialog " << folder << "/w.png\n"
                               "select dialog/#7210 ScatterChart\n"
                               "click dialog/#12324 5 5\n"
                               "select dialog/#7209 XY\n"
                               "click dialog/#12324 5 5\n"
                               "select dialog/#7254 X\n"
                               "select dialog/#7255 Y\n"
                               "click dialog/#12325 5 5\n"
                               "wait-idle\n"
                               "menu Window>Close Window\n"
                               "wait-idle\n"
                               "png view " << folder << "/after.png\n";
  const std::string outPath = folder + "/screen.out";
  // exec and env each replace the process before them, so the command started ends up as korbench
  // itself. KORVANE_HEADLESS=0 and the absent --headless option put it on the screen named by
  // DISPLAY.
  const std::string command = preamble + "exec env KORVANE_HOME=" + folder + "/home TMP=" + folder +
                              "/home/tmp DISPLAY=" + screen.display() + " KORVANE_HEADLESS=0 " + kBin +
                              "/korbench --size 1000x800 --script " + scriptPath + " \"" + world + "\" >" + outPath +
                              " 2>" + folder + "/screen.err";
  // The search matches only while the wizard is at step 1, and a window id in run.search is the
  // proof that it has a window of its own.
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() + " xdotool search --name 'Layout Wizard: Step 1' 2>/dev/null");
  // All pictures are files by now, so the server can go before they are compared.
  screen.Stop();
  std::stringstream out;
  out << std::ifstream(outPath).rdbuf();
  EXPECT_FALSE(run.search.empty()) << out.str();
  korvane::test::Picture dialog;
  ASSERT_TRUE(dialog.Load(folder + "/w.png")) << out.str();
  EXPECT_GT(dialog.width, 300);
  korvane::test::Picture before;
  korvane::test::Picture after;
  ASSERT_TRUE(before.Load(folder + "/before.png")) << out.str();
  ASSERT_TRUE(after.Load(folder + "/after.png")) << out.str();
  EXPECT_GT(korvane::test::Differences(before, after).size(), 100u) << out.str();
}

}  // namespace KORVANE_FILE_NAMESPACE
