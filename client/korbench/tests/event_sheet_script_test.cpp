// The object inspector's event sheet driven by korbench --script on the
// sample world: a Click jump set through the element-action dialog, then
// removed from the sheet with Delete (one step that Edit>Undo takes back),
// the element-action dialog opened with Insert (also on an X server, where
// it is a window of its own), and the context menu's commands disabled
// where nothing suitable is selected.
#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

class EventSheetScript : public korvane::test::StudioScriptTest {
 protected:
  // The "method" lines of korproj's node dump of the project.
  std::vector<std::string> Methods(const std::string& project) {
    const std::string dump = korvane::test::RunCommand(Environment() + std::string(KORVANE_OUTPUT_DIR) +
                                                       "/korproj open \"" + project + "\" --dump --nodes 2>&1")
                                 .output;
    std::vector<std::string> found;
    size_t start = 0;
    while (start < dump.size()) {
      size_t end = dump.find('\n', start);
      if (end == std::string::npos) end = dump.size();
      if (dump.compare(start, 7, "method ") == 0) found.push_back(dump.substr(start, end - start));
      start = end + 1;
    }
    return found;
  }
};

// Text of Scene1 opened from the world tree, its Click given a jump through
// the element-action dialog, then the inspector's events tab.
const char* const kJumpOnText =
    "select bar:World/#17133 demo.kpx>Scenes>Scene1>Level1>Text\n"
    "key bar:World/#17133 Return\n"
    "wait-idle\n"
    "command 47077\n"
    "select dialog/#7196 Click\n"
    "select dialog/#17016/#7136 Jump to a new location\n"
    "select dialog/#17016/#17019/#7027 Customers\n"
    "click dialog/#1 5 5\n"
    "wait-idle\n"
    "select \"bar:Object Inspector/KcViewTabs\" Events\n";

TEST_F(EventSheetScript, DeleteRemovesTheMethodInOneStepThatUndoTakesBack) {
  const std::string deleted = Sample();
  const korvane::test::StudioRun run = RunStudio(std::string(kJumpOnText) +
                                                     "select \"bar:Object Inspector/#7206\" Click\n"
                                                     "key \"bar:Object Inspector/#7206\" Delete\n"
                                                     "wait-idle\n"
                                                     "command 57603\n",
                                                 "\"" + deleted + "\"");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Methods(deleted), std::vector<std::string>{});

  const std::string undone = Sample();
  const korvane::test::StudioRun again = RunStudio(std::string(kJumpOnText) +
                                                       "select \"bar:Object Inspector/#7206\" Click\n"
                                                       "key \"bar:Object Inspector/#7206\" Delete\n"
                                                       "wait-idle\n"
                                                       "menu Edit>Undo\n"
                                                       "wait-idle\n"
                                                       "command 57603\n",
                                                   "\"" + undone + "\"");
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(Methods(undone), std::vector<std::string>{"method Scene1 Text Click 1 "});
}

TEST_F(EventSheetScript, InsertOpensTheElementActionDialogAndTheMenuFollowsTheSelection) {
  const std::string project = Sample();
  const std::string sheet = "\"bar:Object Inspector/#7206\"";
  const std::vector<std::string> script = {
      "rclick " + sheet + " 5 300",           // 0 below the last item, nothing selected
      "menu Edit Method",                     // 1
      "key " + sheet + " Escape",             // 2 the menu closes
      "rclick " + sheet + " 5 300",           // 3
      "menu Delete Method",                   // 4
      "key " + sheet + " Escape",             // 5
      "select " + sheet + " MouseOver",       // 6 an event without a method
      "key " + sheet + " Delete",             // 7 a beep
      "rclick " + sheet + " 5 300",           // 8 the selection stays
      "menu Delete Method",                   // 9
      "key " + sheet + " Escape",             // 10
      "select " + sheet + " Click",           // 11
      "key " + sheet + " Insert",             // 12
      "dump windows dialog",                  // 13
      "click dialog/#2 5 5",                  // 14
  };
  std::string text = kJumpOnText;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  const size_t first = sections.size() - script.size();
  ASSERT_GE(sections.size(), script.size()) << run.output;
  EXPECT_EQ(sections[first + 1], "failed: disabled\n");
  EXPECT_EQ(sections[first + 4], "failed: disabled\n");
  EXPECT_NE(sections[first + 7].find("beep"), std::string::npos) << sections[first + 7];
  EXPECT_EQ(sections[first + 9], "failed: disabled\n");
  EXPECT_NE(sections[first + 13].find("\"Element Action\""), std::string::npos) << sections[first + 13];
  // The dialog opens on the event the sheet had selected.
  EXPECT_NE(korvane::test::LineWith(sections[first + 13], {"#7196", "Click"}), "") << sections[first + 13];
}

// On an X server of the test's own: Insert on the sheet opens the
// element-action dialog as a window of its own, and the sheet's picture
// shows its events (dark text on the light list).
TEST_F(EventSheetScript, OnAnXServerInsertOpensTheElementActionWindow) {
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 1105));
  const std::string project = Sample();
  const std::string png = folder + "/e.png";
  const std::string scriptPath = folder + "/screen_script.txt";
  std::ofstream(scriptPath) << kJumpOnText
                            << "select \"bar:Object Inspector/#7206\" Click\n"
                               "png \"bar:Object Inspector/#7206\" "
                            << png
                            << "\n"
                               "key \"bar:Object Inspector/#7206\" Insert\n"
                               "wait-idle 1\n"
                               "dump windows dialog\n"
                               "click dialog/#2 5 5\n";
  const std::string outPath = folder + "/screen.out";
  const std::string command = "exec env " + Environment() + "DISPLAY=" + screen.display() + " KORVANE_HEADLESS=0 " +
                              std::string(KORVANE_OUTPUT_DIR) + "/korbench --size 900x700 --script " + scriptPath +
                              " \"" + project + "\" >" + outPath + " 2>" + folder + "/screen.err";
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() + " xdotool search --name '^Element Action$' 2>/dev/null");
  screen.Stop();
  std::stringstream out;
  out << std::ifstream(outPath).rdbuf();
  EXPECT_FALSE(run.search.empty()) << out.str();
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << out.str();
  EXPECT_NE(out.str().find("\"Element Action\""), std::string::npos) << out.str();
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  cairo_surface_flush(picture);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  int dark = 0;
  // The first seven rows of 14 pixels hold the seven events.
  for (int y = 0; y < std::min(7 * 14, cairo_image_surface_get_height(picture)); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(picture); ++x) {
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 200) ++dark;
    }
  cairo_surface_destroy(picture);
  EXPECT_GT(dark, 50);
}

}  // namespace KORVANE_FILE_NAMESPACE
