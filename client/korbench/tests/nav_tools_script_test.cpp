// The canvas navigation tools in the studio's scene views, driven by
// korbench --script on the sample world: in run mode the zoom-in command
// makes its tool current and a click zooms by the scene's click factor, the
// same command gives the interaction tool back, enter wormhole stays
// disabled without a wormhole window, the grab tool carries the scene and
// Escape ends it; in design mode the zoom-out tool zooms out and Escape
// gives the selection tool back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

const std::string kBin = KORVANE_OUTPUT_DIR;

struct Zoom {
  double percent = 0;
  double x = 0;
  double y = 0;
};

// A "zoom P centre X,Y" line.
Zoom ParseZoom(const std::string& line) {
  Zoom zoom;
  EXPECT_EQ(std::sscanf(line.c_str(), "zoom %lf centre %lf,%lf", &zoom.percent, &zoom.x, &zoom.y), 3) << line;
  return zoom;
}

class NavToolsScript : public korvane::test::StudioScriptTest {
 protected:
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

TEST_F(NavToolsScript, TheScenesViewsTakeTheNavigationToolsByCommand) {
  const std::string project = Sample();
  const std::string script =
      "command 47037\n"               // 0 run mode
      "wait-idle\n"                   // 1
      "dump tool\n"                   // 2 the interaction tool
      "dump zoom\n"                   // 3
      "command 30101\n"               // 4 zoom in
      "dump tool\n"                   // 5
      "click view 200 100\n"          // 6
      "dump zoom\n"                   // 7 twice the zoom
      "command 30101\n"               // 8 again: back to the default tool
      "dump tool\n"                   // 9
      "command 30104\n"               // 10 no wormhole window
      "command 30261\n"               // 11 grab
      "dump tool\n"                   // 12
      "drag view 100 150 196 150\n"   // 13 the scene follows 96 pixels
      "dump zoom\n"                   // 14
      "key view Escape\n"             // 15
      "dump tool\n"                   // 16
      "command 47036\n"               // 17 design mode
      "dump zoom\n"                   // 18
      "command 30102\n"               // 19 zoom out
      "dump tool\n"                   // 20
      "click view 150 100\n"          // 21
      "dump zoom\n"                   // 22 half the zoom
      "key view Escape\n"             // 23
      "dump tool\n";                  // 24 the selection tool
  const korvane::test::StudioRun run = RunStudio(script, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 25u) << run.output;
  EXPECT_EQ(sections[2], "tool interaction\nok\n");
  EXPECT_EQ(sections[5], "tool zoom-in\nok\n");
  const Zoom shown = ParseZoom(sections[3]);
  const Zoom zoomed = ParseZoom(sections[7]);
  EXPECT_NEAR(zoomed.percent, shown.percent * 2, 1e-6) << sections[3] << sections[7];
  EXPECT_EQ(sections[9], "tool interaction\nok\n");
  EXPECT_EQ(sections[10], "failed: disabled\n");
  EXPECT_EQ(sections[12], "tool grab\nok\n");
  const Zoom grabbed = ParseZoom(sections[14]);
  // 96 pixels are one inch at 100%: the centre moves left by an inch over
  // the zoom.
  EXPECT_NEAR(grabbed.x, zoomed.x - 100.0 / zoomed.percent, 0.02) << sections[7] << sections[14];
  EXPECT_NEAR(grabbed.y, zoomed.y, 0.02);
  EXPECT_EQ(sections[16], "tool interaction\nok\n");
  EXPECT_EQ(sections[20], "tool zoom-out\nok\n");
  const Zoom design = ParseZoom(sections[18]);
  EXPECT_NEAR(ParseZoom(sections[22]).percent, design.percent / 2, 1e-6) << sections[18] << sections[22];
  EXPECT_EQ(sections[24], "tool other\nok\n");
}

}  // namespace KORVANE_FILE_NAMESPACE
