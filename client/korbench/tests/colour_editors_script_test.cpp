// The colour map and colour sequence editors driven through korbench
// --script on the sample world: break points set by typing, distributed in
// grey shades and saved into the world; a number that is not one beeps; a
// blended map refuses fewer than two break points; a sequence gains a red
// colour and refuses to be emptied; and the colour map editor as a window of
// its own on an X server.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_pictures.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kBin = KORVANE_OUTPUT_DIR;

using korvane::test::RunCommand;
using korvane::test::StudioRun;

// A new map cleared, made separate, given the break points 0 and 10 by
// typing, distributed in grey shades and saved; the editor saved as a
// picture before its OK.
std::string GreyMapScript(const std::string& picture) {
  return "command 47104\n"
         "click dialog/#7315 5 5\n"
         "click dialog/#7229 5 5\n"
         "type dialog/#7312 0\n"
         "key dialog/#7312 Return\n"
         "type dialog/#7312 10\n"
         "key dialog/#7312 Return\n"
         "click dialog/#7316 5 5\n"
         "select dialog/#7319 Set to grey shades\n"
         "click dialog/#1 5 5\n"
         "wait-idle\n"
         "png dialog " + picture + "\n"
         "click dialog/#1 5 5\n"
         "command 57603\n";
}

int CountPixels(const korvane::test::Picture& picture, uint32_t color) {
  int count = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.At(x, y) == color) ++count;
  return count;
}

class ColourEditorsScript : public korvane::test::StudioScriptTest {
 protected:
  std::string Report(const std::string& project) {
    return RunCommand(Environment() + kBin + "/korproj report \"" + project + "\" 2>&1").output;
  }
};

TEST_F(ColourEditorsScript, AMapDistributedInGreyShadesIsSavedWithItsBreakPoints) {
  const std::string project = Sample();
  const std::string picture = folder + "/map.png";
  const StudioRun run = RunStudio(GreyMapScript(picture), "\"" + project + "\"");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string report = Report(project);
  EXPECT_NE(report.find("Colormap1 (Below 0) = h0 "), std::string::npos) << report;
  EXPECT_NE(report.find("Colormap1 (0-10) = h7f7f7f "), std::string::npos) << report;
  EXPECT_NE(report.find("Colormap1 (Above 10) = hffffff "), std::string::npos) << report;
  korvane::test::Picture shown;
  ASSERT_TRUE(shown.Load(picture)) << run.output;
  EXPECT_GE(CountPixels(shown, 0x7F7F7F), 200);
}

// A text that is not a number beeps and sets nothing (the saved map is the
// new one as made: red below its one break point 0, blue above); with two
// break points the map can blend, and Distribute then refuses one point.
TEST_F(ColourEditorsScript, SetBeepsAtTextAndABlendedMapWantsTwoBreakPoints) {
  const std::string project = Sample();
  const StudioRun text = RunStudio("command 47104\n"
                                   "type dialog/#7312 abc\n"
                                   "click dialog/#7313 5 5\n"
                                   "click dialog/#1 5 5\n"
                                   "command 57603\n",
                                   "\"" + project + "\"");
  ASSERT_EQ(text.status, 0) << text.output;
  EXPECT_NE(text.output.find("beep\n"), std::string::npos) << text.output;
  const std::string report = Report(project);
  EXPECT_NE(report.find("Colormap1 (Below 0) = hff "), std::string::npos) << report;
  EXPECT_NE(report.find("Colormap1 (Above 0) = hff0000 "), std::string::npos) << report;

  const StudioRun blend = RunStudio("command 47104\n"
                                    "type dialog/#7312 5\n"
                                    "key dialog/#7312 Return\n"
                                    "click dialog/#7230 5 5\n"
                                    "click dialog/#7316 5 5\n"
                                    "type dialog/#7222 1\n"
                                    "click dialog/#1 5 5\n"
                                    "dump windows dialog\n"
                                    "click dialog/#2 5 5\n"
                                    "click dialog/#2 5 5\n",
                                    "\"" + project + "\"");
  ASSERT_EQ(blend.status, 0) << blend.output;
  const size_t message =
      blend.output.find("message 1 is not a valid number of break points. Choose a number between 2 and 255.");
  ASSERT_NE(message, std::string::npos) << blend.output;
  // The break-point dialog stays open.
  EXPECT_NE(blend.output.find("Colour Map Break Points", message), std::string::npos) << blend.output;
}

// The strip selects break points with the mouse and the keys: Home the
// first colour (no break point), Right on the last rectangle passes the key
// on, Escape ends the editor.
TEST_F(ColourEditorsScript, TheStripSelectsBreakPointsWithMouseAndKeys) {
  const std::string project = Sample();
  const StudioRun run = RunStudio("command 47104\n"
                                  "type dialog/#7312 10\n"
                                  "key dialog/#7312 Return\n"
                                  "click dialog/#7233 400 20\n"
                                  "dump windows dialog/#7312\n"
                                  "key dialog/#7233 Home\n"
                                  "dump windows dialog/#7312\n"
                                  "key dialog/#7233 Right\n"
                                  "key dialog/#7233 Right\n"
                                  "key dialog/#7233 Right\n"
                                  "dump windows dialog/#7312\n"
                                  "key dialog/#7233 Left\n"
                                  "dump windows dialog/#7312\n"
                                  "key dialog/#7233 Escape\n"
                                  "dump windows\n",
                                  "\"" + project + "\"");
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> shown;
  for (size_t at = run.output.find("CComboBox #7312 \""); at != std::string::npos;
       at = run.output.find("CComboBox #7312 \"", at + 1)) {
    const size_t start = at + std::string("CComboBox #7312 \"").size();
    shown.push_back(run.output.substr(start, run.output.find('"', start) - start));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"10", "", "10", "0"})) << run.output;
  EXPECT_EQ(run.output.find("Insert Colour Map", run.output.rfind("ok\n", run.output.rfind("KcMainFrame"))),
            std::string::npos)
      << run.output;
}

// A new sequence gains a red colour at its end; a wheel emptied disables
// its piece buttons and OK says why; a click on a piece shows its colour.
TEST_F(ColourEditorsScript, ASequenceGainsRedAndRefusesToBeEmptied) {
  const std::string project = Sample();
  std::string script = "command 47163\n"
                       "click dialog/#8318 150 60\n"
                       "dump windows dialog/#8319\n"
                       "click dialog/#7334 5 5\n"
                       "click dialog/#1 5 5\n"
                       "command 57603\n"
                       "command 47163\n";
  for (int i = 0; i < 13; ++i) script += "click dialog/#7333 5 5\n";
  script += "dump windows dialog\n"
            "click dialog/#1 5 5\n"
            "dump windows dialog\n"
            "click dialog/#2 5 5\n";
  const StudioRun run = RunStudio(script, "\"" + project + "\"");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("CComboBox #8319 \"Blue\""), std::string::npos) << run.output;
  const size_t remove = run.output.find("\"&Remove\"", run.output.find("ColorSeq3"));
  ASSERT_NE(remove, std::string::npos) << run.output;
  const std::string removeLine = run.output.substr(remove, run.output.find('\n', remove) - remove);
  EXPECT_NE(removeLine.find("disabled"), std::string::npos) << run.output;
  const size_t message = run.output.find("message The colour sequence must contain at least one colour.");
  ASSERT_NE(message, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("PIN_WHEEL_CTRL #8318", message), std::string::npos) << run.output;

  const std::string report = Report(project);
  // The new sequence's thirteen colours and the red one added last.
  EXPECT_NE(report.find("ColorSeq2 (13) = hff (Red)"), std::string::npos) << report;
  EXPECT_EQ(report.find("ColorSeq2 (14)"), std::string::npos) << report;
}

TEST_F(ColourEditorsScript, OnAnXServerTheColourMapEditorIsAWindowOfItsOwn) {
  const std::string project = Sample();
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 1947));
  const std::string picture = folder + "/screen_map.png";
  const std::string scriptPath = folder + "/screen_script.txt";
  std::ofstream(scriptPath) << "wait-idle 1\n" << GreyMapScript(picture);
  const std::string outPath = folder + "/screen.out";
  const std::string command = preamble + "exec env KORVANE_HOME=" + folder + "/home TMP=" + folder +
                              "/home/tmp DISPLAY=" + screen.display() + " KORVANE_HEADLESS=0 " + kBin +
                              "/korbench --size 1000x800 --script " + scriptPath + " \"" + project + "\" >" +
                              outPath + " 2>" + folder + "/screen.err";
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() + " xdotool search --name 'Insert Colour Map' 2>/dev/null");
  screen.Stop();
  std::stringstream out;
  out << std::ifstream(outPath).rdbuf();
  EXPECT_FALSE(run.search.empty()) << out.str();
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << out.str();
  korvane::test::Picture shown;
  ASSERT_TRUE(shown.Load(picture)) << out.str();
  EXPECT_GE(CountPixels(shown, 0x7F7F7F), 200);
}

}  // namespace KORVANE_FILE_NAMESPACE
