// The scene frame's run mode driven by korbench --script on the sample
// world and its database: the run-time view runs the chart of the first
// scene with its rows, Cancel is disabled while idle, Reload draws the same
// picture, design mode comes back; on an X server the run shows the same
// columns.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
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

using korvane::test::Picture;
using korvane::test::Sections;

const std::string kBin = KORVANE_OUTPUT_DIR;

class RuntimeViewScript : public korvane::test::StudioScriptTest {
 protected:
  // The sample database, its data source and the studio's project of it;
  // the project's path.
  std::string Sample() {
    EXPECT_EQ(korvane::test::RunCommand(Environment() + kBin + "/korworld orders " + folder + "/demo >/dev/null 2>&1")
                  .status,
              0);
    EXPECT_EQ(korvane::test::RunCommand(Environment() + kBin + "/korproj orders " + folder + "/demo >/dev/null 2>&1")
                  .status,
              0);
    preamble = ". " + folder + "/demo/korvane.env && ";
    return folder + "/demo/project/demo.kpx";
  }
};

// The script of a run: run mode, the picture, Cancel while idle, Reload,
// the picture again, design mode.
std::string RunScript(const std::string& pictures) {
  return "command 47037\n"                         // 0 run mode
         "wait-idle\n"                             // 1
         "dump windows frame\n"                    // 2
         "png view " + pictures + "run.png\n"      // 3
         "command 30108\n"                         // 4 Cancel: disabled
         "command 30107\n"                         // 5 Reload
         "wait-idle\n"                             // 6
         "png view " + pictures + "reload.png\n"   // 7
         "dump output\n"                           // 8
         "command 47036\n"                         // 9 design mode
         "dump windows frame\n";                   // 10
}

// Run mode and its picture alone.
std::string PictureScript(const std::string& png) { return "command 47037\nwait-idle\npng view " + png + "\n"; }

// The pixels that are neither grey (red, green and blue alike) nor white.
int ColouredPixels(const Picture& picture) {
  int coloured = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t colour = picture.At(x, y);
      const int r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
      if (!(r == g && g == b)) ++coloured;
    }
  return coloured;
}

// The line of a dump windows section that names the window class, or "".
std::string WindowLine(const std::string& section, const std::string& className) {
  std::istringstream lines(section);
  std::string line;
  while (std::getline(lines, line))
    if (line.find(className + " ") != std::string::npos) return line;
  return "";
}

TEST_F(RuntimeViewScript, RunModeShowsTheChartWithItsRowsAndReloadDrawsItAgain) {
  const std::string project = Sample();
  const std::string pictures = folder + "/";
  const korvane::test::StudioRun run = RunStudio(RunScript(pictures), "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 11u) << run.output;
  // The run-time view is the frame's active view, then the design view.
  EXPECT_NE(WindowLine(sections[2], "KcRuntimeView").find(" focus"), std::string::npos) << sections[2];
  EXPECT_EQ(sections[4], "failed: disabled\n");
  EXPECT_EQ(sections[5], "ok\n");
  EXPECT_NE(sections[8].find("4 20 rows returned by query 'FirstOrders'"), std::string::npos) << sections[8];
  EXPECT_NE(sections[8].find("3 20 items displayed for "), std::string::npos) << sections[8];
  EXPECT_NE(WindowLine(sections[10], "KcDesignView").find(" focus"), std::string::npos) << sections[10];
  EXPECT_EQ(WindowLine(sections[10], "KcRuntimeView").find(" focus"), std::string::npos) << sections[10];

  Picture shown;
  Picture reloaded;
  ASSERT_TRUE(shown.Load(pictures + "run.png"));
  ASSERT_TRUE(reloaded.Load(pictures + "reload.png"));
  EXPECT_GT(ColouredPixels(shown), 500);
  EXPECT_TRUE(korvane::test::Differences(shown, reloaded).empty());
}

// The sample world's project, as README's studio line opens it: the
// Overview in design mode, then run mode with each of its data sets' rows
// and the colours of its charts.
TEST_F(RuntimeViewScript, TheSampleShopsOverviewRunsWithEveryRowOfItsDataSets) {
  ASSERT_EQ(korvane::test::RunCommand(Environment() + kBin + "/korproj sample " + folder + "/shop >/dev/null 2>&1")
                .status,
            0);
  preamble = ". " + folder + "/shop/korvane.env && ";
  const std::string picture = folder + "/overview.png";
  const korvane::test::StudioRun run =
      RunStudio("dump windows frame\n" + PictureScript(picture) + "dump output\n",
                "\"" + folder + "/shop/project/demo.kpx\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 5u) << run.output;
  EXPECT_NE(WindowLine(sections[0], "KcDesignView").find(" focus"), std::string::npos) << sections[0];
  for (const char* line : {"3 4 items displayed for 'DataSet'\n", "3 10 items displayed for 'DataSet1'\n",
                           "3 24 items displayed for 'DataSet2'\n", "4 6 rows returned by query 'CategoryRevenue'\n"})
    EXPECT_NE(sections[4].find(line), std::string::npos) << line << sections[4];
  Picture shown;
  ASSERT_TRUE(shown.Load(picture));
  EXPECT_GT(ColouredPixels(shown), 5000);
}

TEST_F(RuntimeViewScript, OnAnXServerTheRunShowsTheSameColumns) {
  const std::string project = Sample();
  const std::string headless = folder + "/headless.png";
  ASSERT_EQ(RunStudio(PictureScript(headless), "\"" + project + "\"").status, 0);

  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 1811));
  const std::string onScreen = folder + "/screen.png";
  const std::string scriptPath = folder + "/screen_script.txt";
  std::ofstream(scriptPath) << PictureScript(onScreen);
  const std::string outPath = folder + "/screen.out";
  const std::string command = preamble + "exec env KORVANE_HOME=" + folder + "/home TMP=" + folder +
                              "/home/tmp DISPLAY=" + screen.display() + " KORVANE_HEADLESS=0 " + kBin +
                              "/korbench --size 900x700 --script " + scriptPath + " \"" + project + "\" >" + outPath +
                              " 2>" + folder + "/screen.err";
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() + " xdotool search --name 'Korvane Studio' 2>/dev/null");
  screen.Stop();
  EXPECT_FALSE(run.search.empty());
  std::stringstream out;
  out << std::ifstream(outPath).rdbuf();
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << out.str();
  Picture before;
  Picture shown;
  ASSERT_TRUE(before.Load(headless));
  ASSERT_TRUE(shown.Load(onScreen)) << out.str();
  const int expected = ColouredPixels(before);
  ASSERT_GT(expected, 500);
  EXPECT_NEAR(ColouredPixels(shown), expected, expected / 50) << out.str();
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// In run mode Copy says on the status bar how many items it copied (none
// selected: the whole scene, 0 items), and Page Setup opens the page-setup
// dialog of scenes.
TEST_F(RuntimeViewScript, CopySaysWhatItCopiedAndPageSetupOpensItsDialog) {
  const std::string project = Sample();
  const korvane::test::StudioRun run = RunStudio("command 47037\n"         // 0
                                                 "wait-idle\n"             // 1
                                                 "command 57634\n"         // 2
                                                 "dump status\n"           // 3
                                                 "command 57605\n"         // 4
                                                 "dump windows dialog\n"   // 5
                                                 "key dialog Escape\n",    // 6
                                                 "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 7u) << run.output;
  EXPECT_EQ(sections[3].rfind("0 0 items copied.\n", 0), 0u) << sections[3];
  EXPECT_EQ(sections[5].rfind("CPageSetupDialog #0 \"Page Setup\"", 0), 0u) << sections[5];
}

}  // namespace KORVANE_FILE_NAMESPACE
