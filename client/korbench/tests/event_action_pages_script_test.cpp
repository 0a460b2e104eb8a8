// The element-action dialog's action pages driven by korbench --script on
// the Shop world (korproj over the sample world and its database): Main
// with the parameter Speed, the red square Rect1 and the wormhole W into
// Other; Other with Region and Limit and a blue square. Each page saves its
// action as Rect1's built-in method; in the scene frame's run mode a click
// jumps, runs the SQL with Speed's value, and asks before it starts a
// program. The jump is also run on an X server of the test's own.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_pictures.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

const std::string kBin = KORVANE_OUTPUT_DIR;

class EventActionPagesScript : public korvane::test::StudioScriptTest {
 protected:
  // The sample database (its table T empty), its data source and the Shop
  // world; the world's path.
  std::string Shop() {
    const std::string demo = folder + "/demo";
    EXPECT_EQ(korvane::test::RunCommand(Environment() + kBin + "/korworld orders " + demo + " >/dev/null 2>&1").status,
              0);
    EXPECT_EQ(korvane::test::RunCommand(Environment() + kBin + "/korproj orders " + demo + " >/dev/null 2>&1").status,
              0);
    std::ofstream(folder + "/shop.txt") << "insert-scene Main\n"
                                           "insert-scene Other\n"
                                           "insert-parameter Main Speed\n"
                                           "insert-parameter Other Region\n"
                                           "insert-parameter Other Limit\n"
                                           "insert-rectangle Main Level1 Rect1 100 ff0000\n"
                                           "insert-rectangle Other Level1 Box 100 0000ff\n"
                                           "insert-wormhole Main Level1 W Other\n";
    std::filesystem::create_directories(folder + "/shop");
    const std::string shop = folder + "/shop/Shop.kpx";
    EXPECT_EQ(korvane::test::RunCommand(Environment() + kBin + "/korproj script " + folder + "/shop.txt " + demo +
                                        "/project/demo.kpx --save " + shop + " >/dev/null 2>&1")
                  .status,
              0);
    preamble = ". " + demo + "/korvane.env && ";
    return shop;
  }
  // sqlite3 on the sample database: what it printed.
  std::string Sql(const std::string& statement) {
    return korvane::test::RunCommand("sqlite3 " + folder + "/demo/data/demo.sqlite \"" + statement + "\" 2>&1").output;
  }
  std::string Tool(const std::string& arguments) {
    return korvane::test::RunCommand(Environment() + kBin + "/korproj " + arguments + " 2>/dev/null").output;
  }
  // The lines of korproj's node dump that name a method.
  std::string Methods(const std::string& shop) {
    std::istringstream in(Tool("open \"" + shop + "\" --dump --nodes"));
    std::string methods;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("method ", 0) == 0) methods += line + "\n";
    return methods;
  }
};

// The scene editor on Rect1, then its Events on the Click event.
const char* const kOpenOnRect1 =
    "select bar:World/#17133 Shop.kpx>Scenes>Main>Level1>Rect1\n"
    "key bar:World/#17133 Return\n"
    "wait-idle\n"
    "command 47077\n"
    "select dialog/#7196 Click\n";

// Run mode, a click on Rect1.
const char* const kRunAndClick =
    "command 47037\n"
    "wait-idle\n"
    "click view 200 200\n"
    "wait-idle\n";

// The jump to Other, saved; in run mode the click shows Other's blue square.
std::string JumpScript(const std::string& picture) {
  return std::string(kOpenOnRect1) +
         "select dialog/#17016/#7136 Jump to a new location\n"
         "select dialog/#17016/#17019/#7027 Other\n"
         "wait-idle 2\n"
         "png dialog " + picture + ".dialog.png\n"
         "click dialog/#1 5 5\n"
         "wait-idle\n"
         "command 57603\n" +
         kRunAndClick + "png view " + picture + "\n";
}

int BluePixels(const korvane::test::Picture& picture) {
  int blue = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) blue += picture.At(x, y) == 0x0000FF ? 1 : 0;
  return blue;
}

TEST_F(EventActionPagesScript, AJumpToAnotherSceneIsSavedCompiledAndTakenInRunMode) {
  const std::string shop = Shop();
  const std::string picture = folder + "/j.png";
  const korvane::test::StudioRun run = RunStudio(JumpScript(picture), "\"" + shop + "\"");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Methods(shop).rfind("method Main Rect1 Click 1", 0), 0u) << Methods(shop);
  const std::string compiled = Tool("compile \"" + shop + "\" --events");
  EXPECT_NE(korvane::test::LineWith(compiled, {"event Main Rect1 Click"}), "") << compiled;
  EXPECT_NE(compiled.find("Jump(\"Other\""), std::string::npos) << compiled;
  korvane::test::Picture shown;
  ASSERT_TRUE(shown.Load(picture));
  EXPECT_GT(BluePixels(shown), shown.width * shown.height / 2);
}

// A value that does not parse for Region's number is refused: the dialog
// stays open, and Cancel saves nothing.
TEST_F(EventActionPagesScript, AJumpWhoseParameterValueDoesNotParseIsRefused) {
  const std::string shop = Shop();
  const korvane::test::StudioRun run =
      RunStudio(std::string(kOpenOnRect1) +
                    "select dialog/#17016/#7136 Jump to a new location\n"
                    "select dialog/#17016/#17019/#7027 Other\n"
                    "wait-idle\n"
                    "click dialog/#17016/#17019/#7207 300 30\n"
                    "type dialog/#17016/#17019/#7207/#1024 =1 +\n"
                    "click dialog/#1 5 5\n"
                    "wait-idle\n"
                    "dump windows dialog\n"
                    "click dialog/#2 5 5\n"
                    "wait-idle\n"
                    "command 57603\n",
                "\"" + shop + "\"");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_GE(sections.size(), 13u) << run.output;
  EXPECT_NE(sections[10].find("message "), std::string::npos) << sections[10];
  EXPECT_NE(sections[12].find("\"Element Action\""), std::string::npos) << sections[12];
  EXPECT_EQ(Methods(shop), "");
}

// The set-values page sets Speed to 7 after the SQL has run: the first
// click finds Speed without a value and inserts nothing, the second inserts
// 7.
TEST_F(EventActionPagesScript, AnSqlActionInsertsSpeedsValueWhenClickedInRunMode) {
  const std::string shop = Shop();
  const korvane::test::StudioRun run =
      RunStudio(std::string(kOpenOnRect1) +
                    "select dialog/#7266 Set Values\n"
                    "click dialog/#17017/#7199 5 5\n"
                    "wait-idle\n"
                    "type dialog/#17017/#7207/#1024 Speed\n"
                    "key dialog/#17017/#7207/#1024 Tab\n"
                    "type dialog/#17017/#7207/#1024 7\n"
                    "key dialog/#17017/#7207/#1024 Return\n"
                    "select dialog/#7266 Perform Action\n"
                    "select dialog/#17016/#7136 Execute SQL statement\n"
                    "wait-idle\n"
                    "dump windows dialog/#17016/#17053\n"
                    "type dialog/#17016/#17053/#7133 =\"insert into T (a) values (\" + Speed + \")\"\n"
                    "click dialog/#1 5 5\n"
                    "wait-idle\n"
                    "command 57603\n" +
                    kRunAndClick + "wait-idle 1\nclick view 200 200\nwait-idle\n",
                "\"" + shop + "\"");
  ASSERT_EQ(run.status, 0) << run.output;
  // The project's connection, preselected, as 17174 names it.
  EXPECT_NE(run.output.find("ComboBox #8160 \"KorvaneDemo (Demo)\""), std::string::npos) << run.output;
  EXPECT_EQ(Methods(shop), "method Main Rect1 Click 5 Speed=7\n");
  EXPECT_EQ(Sql("select count(*), min(a) from T"), "1|7\n");
}

TEST_F(EventActionPagesScript, TheScriptPageTestsItsTextAndRefusesAnEmptyScript) {
  const std::string shop = Shop();
  const korvane::test::StudioRun run =
      RunStudio(std::string(kOpenOnRect1) +
                    "select dialog/#17016/#7136 Execute script\n"            // 5
                    "wait-idle\n"                                           // 6
                    "dump windows dialog/#17016/#19243\n"                   // 7
                    "type dialog/#17016/#19243/#7133 var x = 1 + 1;\n"      // 8
                    "click dialog/#17016/#19243/#8306 5 5\n"                // 9: Test
                    "wait-idle\n"                                           // 10
                    "click dialog/#17016/#19243/#8305 5 5\n"                // 11: VBScript
                    "click dialog/#17016/#19243/#8306 5 5\n"                // 12: Test
                    "wait-idle\n"                                           // 13
                    "click dialog/#17016/#19243/#8153 5 5\n"                // 14: JavaScript
                    "type dialog/#17016/#19243/#7133 x\n"                   // 15
                    "key dialog/#17016/#19243/#7133 BackSpace\n"            // 16
                    "click dialog/#1 5 5\n"                                 // 17: empty: refused
                    "wait-idle\n"                                           // 18
                    "dump windows dialog\n"                                 // 19
                    "type dialog/#17016/#19243/#7133 var y = 2;\n"          // 20
                    "click dialog/#1 5 5\n"                                 // 21
                    "wait-idle\n"                                           // 22
                    "command 57603\n",                                      // 23
                "\"" + shop + "\"");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_GE(sections.size(), 24u) << run.output;
  // A new script page proposes JavaScript.
  // JavaScript stands 140 pixels into its page, wherever the dialog opened.
  const auto leftOf = [&](const std::string& line) { return std::atoi(line.c_str() + line.rfind("\" ") + 2); };
  const std::string page = sections[7].substr(0, sections[7].find('\n'));
  const std::string javaScript = korvane::test::LineWith(sections[7], {"\"&JavaScript\""});
  ASSERT_NE(javaScript, "") << sections[7];
  EXPECT_EQ(leftOf(javaScript) - leftOf(page), 140) << sections[7];
  EXPECT_NE(korvane::test::LineWith(sections[7], {"#8153", "checked"}), "") << sections[7];
  EXPECT_NE(sections[9].find("message The script ran successfully."), std::string::npos) << sections[9];
  EXPECT_NE(sections[12].find("VBScript is not available"), std::string::npos) << sections[12];
  EXPECT_NE(sections[17].find("message Please supply a value"), std::string::npos) << sections[17];
  EXPECT_NE(sections[19].find("\"Element Action\""), std::string::npos) << sections[19];
  EXPECT_EQ(Methods(shop).rfind("method Main Rect1 Click 7", 0), 0u) << Methods(shop);
}

// A program started by a click is asked for first: No starts nothing, Yes
// (in a second run) starts it.
TEST_F(EventActionPagesScript, ALaunchActionAsksBeforeTheProgramStarts) {
  const std::string shop = Shop();
  const std::string launched = folder + "/launched";
  const std::string save = std::string(kOpenOnRect1) +
                           "select dialog/#17016/#7136 Show another application\n"
                           "wait-idle\n"
                           "type dialog/#17016/#17020/#7133 /usr/bin/touch " + launched + "\n"
                           "click dialog/#1 5 5\n"
                           "wait-idle\n"
                           "command 57603\n";
  const korvane::test::StudioRun saved = RunStudio(save, "\"" + shop + "\"");
  ASSERT_EQ(saved.status, 0) << saved.output;
  EXPECT_EQ(Methods(shop).rfind("method Main Rect1 Click 2", 0), 0u) << Methods(shop);

  const std::string open = "select bar:World/#17133 Shop.kpx>Scenes>Main>Level1>Rect1\n"
                           "key bar:World/#17133 Return\n"
                           "wait-idle\n";
  const korvane::test::StudioRun refused = RunStudio(open + kRunAndClick + "click dialog/#7 5 5\nwait-idle\n",
                                                     "\"" + shop + "\"");
  EXPECT_NE(korvane::test::LineWith(refused.output, {"message ", "/usr/bin/touch"}), "") << refused.output;
  EXPECT_FALSE(std::filesystem::exists(launched));
  const korvane::test::StudioRun agreed = RunStudio(open + kRunAndClick + "click dialog/#6 5 5\nwait-idle 1\n",
                                                    "\"" + shop + "\"");
  EXPECT_EQ(agreed.status, 0) << agreed.output;
  EXPECT_TRUE(std::filesystem::exists(launched)) << agreed.output;
}

// The shell page offers Open only (and Escape in it cancels the dialog);
// the wormhole page lists Main's wormhole and saves an enter-wormhole
// action on DblClick (Enter in it acts as OK).
TEST_F(EventActionPagesScript, TheShellPageOffersOpenAndTheWormholePageListsTheLevelsWormholes) {
  const std::string shop = Shop();
  const korvane::test::StudioRun shell =
      RunStudio(std::string(kOpenOnRect1) +
                    "select dialog/#17016/#7136 Execute shell command\n"
                    "wait-idle\n"
                    "select dialog/#17016/#30076/#7202 Print\n"
                    "type dialog/#17016/#30076/#7133 /tmp\n"
                    "key dialog/#17016/#30076/#7133 Escape\n"
                    "wait-idle\n"
                    "dump windows dialog\n",
                "\"" + shop + "\"");
  EXPECT_NE(shell.output.find("no item Print"), std::string::npos) << shell.output;
  // Escape in a page cancels the dialog.
  EXPECT_NE(shell.output.find("failed: no window dialog"), std::string::npos) << shell.output;
  EXPECT_EQ(Methods(shop), "");

  const korvane::test::StudioRun wormhole =
      RunStudio("select bar:World/#17133 Shop.kpx>Scenes>Main>Level1>Rect1\n"
                "key bar:World/#17133 Return\n"
                "wait-idle\n"
                "command 47077\n"
                "select dialog/#7196 DblClick\n"
                "select dialog/#17016/#7136 Enter wormhole\n"
                "wait-idle\n"
                "select dialog/#17016/#17030/#7208 W\n"
                "wait-idle\n"
                "key dialog/#17016/#17030/#7208 Return\n"
                "wait-idle\n"
                "command 57603\n",
                "\"" + shop + "\"");
  ASSERT_EQ(wormhole.status, 0) << wormhole.output;
  EXPECT_EQ(Methods(shop).rfind("method Main Rect1 DblClick 3", 0), 0u) << Methods(shop);
}

TEST_F(EventActionPagesScript, OnAnXServerTheDialogIsAWindowOfItsOwn) {
  const std::string shop = Shop();
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 1931));
  const std::string picture = folder + "/j.png";
  const std::string scriptPath = folder + "/screen_script.txt";
  std::ofstream(scriptPath) << JumpScript(picture);
  const std::string outPath = folder + "/screen.out";
  const std::string command = preamble + "exec env KORVANE_HOME=" + folder + "/home TMP=" + folder +
                              "/home/tmp DISPLAY=" + screen.display() + " KORVANE_HEADLESS=0 " + kBin +
                              "/korbench --size 900x700 --script " + scriptPath + " \"" + shop + "\" >" + outPath +
                              " 2>" + folder + "/screen.err";
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() + " xdotool search --name 'Element Action' 2>/dev/null");
  screen.Stop();
  std::stringstream out;
  out << std::ifstream(outPath).rdbuf();
  EXPECT_FALSE(run.search.empty()) << out.str();
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << out.str();
  korvane::test::Picture dialog;
  ASSERT_TRUE(dialog.Load(picture + ".dialog.png")) << out.str();
  EXPECT_GT(dialog.width, 300);
  korvane::test::Picture shown;
  ASSERT_TRUE(shown.Load(picture)) << out.str();
  EXPECT_GT(BluePixels(shown), shown.width * shown.height / 2);
}

}  // namespace KORVANE_FILE_NAMESPACE
