// The scene editor driven by korbench --script on the sample world: the
// scene design window's data-template row shown, hidden and focused by its
// commands, the status bar's zoom pane following the zoom, the home view
// and the clamped zoom, and a wormhole showing the placeholder that names
// its destination, the print layout's page breaks, and a scene printed at
// 100 % and 200 %.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/afx/geometry.h"
#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_pictures.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/afx/geometry.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Picture;
using korvane::test::Sections;

class SceneEditorScript : public korvane::test::StudioScriptTest {};

// The line of a dump windows section that names the window class, or "".
std::string WindowLine(const std::string& section, const std::string& className) {
  size_t start = 0;
  while (start < section.size()) {
    size_t end = section.find('\n', start);
    if (end == std::string::npos) end = section.size();
    const std::string line = section.substr(start, end - start);
    if (line.find(className + " ") != std::string::npos) return line;
    start = end + 1;
  }
  return "";
}

// The height of a dump windows line's screen rectangle.
int HeightOf(const std::string& line) {
  int left = 0, top = 0, right = 0, bottom = 0;
  const size_t quote = line.rfind('"');
  if (quote == std::string::npos) return -1;
  std::sscanf(line.c_str() + quote + 1, " %d,%d,%d,%d", &left, &top, &right, &bottom);
  return bottom - top;
}

TEST_F(SceneEditorScript, TheDesignWindowsRowsZoomPaneHomeViewAndAWormholesPlaceholder) {
  const std::string project = Sample();
  const std::string pictures = folder + "/editor_";
  std::vector<std::string> script = {
      "dump status",                        // 0
      "command 47044",                      // 1 disabled: no data-template row
      "command 47043",                      // 2 the row at half the height
      "dump windows frame",                 // 3
      "command 47044",                      // 4 the selector hidden
      "command 47043",                      // 5 the row deleted
      "dump windows frame",                 // 6
      "command 47538",                      // 7 the row again, focused
      "dump windows frame",                 // 8
      "command 47540",                      // 9 the scene editor focused
      "dump windows frame",                 // 10
      "command 47043",                      // 11 the row deleted
      "key view Next",                      // 12 zoom in
      "dump status",                        // 13
      "command 30221",                      // 14 home
      "dump zoom",                          // 15
      "dump status",                        // 16
      "command 30221",                      // 17 home again: nothing moves
      "dump zoom",                          // 18
  };
  // 19-39: the largest zoom is 2 to the 20th.
  for (int press = 0; press < 21; ++press) script.push_back("key view Next");
  for (const char* line : {"command 30221",                                    // 40
                           "png view ",                                        // 41
                           "command 41500",                                    // 42
                           "type dialog/#7202 Dest",                           // 43
                           "click dialog/#1 5 5",                              // 44
                           "dump selection",                                   // 45
                           "png view ",                                        // 46
                           "command 47477",                                    // 47
                           "png view "})                                       // 48
    script.push_back(line);
  script[41] += pictures + "before.png";
  script[46] += pictures + "wormhole.png";
  script[48] += pictures + "page_breaks.png";
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;

  // The zoom pane shows the view's zoom; the pointer panes show inches.
  EXPECT_NE(sections[0].find("\n3 100%\n"), std::string::npos) << sections[0];
  // The data-template row: shown at half the height, hidden, shown and
  // focused, then the scene editor focused again.
  EXPECT_EQ(sections[1], "failed: disabled\n");
  const std::string editorHalf = WindowLine(sections[3], "KcDesignViewContainer #59648");
  const std::string templateHalf = WindowLine(sections[3], "KcDataTemplateWnd");
  ASSERT_NE(templateHalf, "") << sections[3];
  EXPECT_NEAR(HeightOf(templateHalf), HeightOf(editorHalf), 8) << sections[3];
  EXPECT_EQ(sections[4], "ok\n");
  EXPECT_EQ(WindowLine(sections[6], "KcDataTemplateWnd"), "") << sections[6];
  // The focus lies in the row's template view (listed under the row), then
  // in the scene editor's view (listed under the scene editor's container).
  const auto focusedIn = [](const std::string& section, const std::string& from, const std::string& to) {
    const size_t focus = section.find(" focus\n");
    const size_t start = section.find(from);
    const size_t end = to.empty() ? section.size() : section.find(to);
    return focus != std::string::npos && start != std::string::npos && start < focus && focus < end;
  };
  EXPECT_TRUE(focusedIn(sections[8], "KcDataTemplateWnd ", "KcDesignViewContainer #59648")) << sections[8];
  EXPECT_TRUE(focusedIn(sections[10], "KcDesignViewContainer #59648", "")) << sections[10];
  EXPECT_NE(WindowLine(sections[10], "KcDataTemplateWnd"), "") << sections[10];
  // Zoomed, the pane follows; home is the default viewpoint at 100 %, and
  // home at home moves nothing.
  EXPECT_NE(sections[13].find("\n3 200%\n"), std::string::npos) << sections[13];
  EXPECT_EQ(sections[15].rfind("zoom 100.0000 centre ", 0), 0u) << sections[15];
  EXPECT_NE(sections[16].find("\n3 100%\n"), std::string::npos) << sections[16];
  EXPECT_EQ(sections[18], sections[15]);
  // The 21st doubling passes the largest zoom: clamped with a beep.
  for (int line = 19; line < 39; ++line) EXPECT_EQ(sections[line], "ok\n") << line;
  EXPECT_EQ(sections[39], "ok\nbeep\n");

  // The wormhole, centred on the view, leads to the scene typed into the
  // dialog's drop-down box (not to the listed scene whose first letter was
  // typed) and shows "(Dest)": dark text in its middle where the picture
  // before had none.
  EXPECT_EQ(sections[45].rfind("node 64 wormhole Hotspot1 box ", 0), 0u) << sections[45];
  EXPECT_NE(sections[45].find("\n  prop -2 Dest | Dest\tLinkedScene\n"), std::string::npos) << sections[45];
  Picture before;
  Picture after;
  ASSERT_TRUE(before.Load(pictures + "before.png"));
  ASSERT_TRUE(after.Load(pictures + "wormhole.png"));
  ASSERT_EQ(before.width, after.width);
  const int cx = after.width / 2;
  const int cy = after.height / 2;
  auto darkPixels = [&](const Picture& picture) {
    int dark = 0;
    for (int y = cy - 12; y <= cy + 12; ++y)
      for (int x = cx - 40; x <= cx + 40; ++x) {
        const uint32_t colour = picture.At(x, y);
        dark += ((colour >> 16) & 0xFF) < 40 && ((colour >> 8) & 0xFF) < 40 && (colour & 0xFF) < 40 ? 1 : 0;
      }
    return dark;
  };
  EXPECT_EQ(darkPixels(before), 0);
  EXPECT_GT(darkPixels(after), 60);

  // The default printer's page edges, inverted in dark yellow over what was
  // there.
  Picture breaks;
  ASSERT_TRUE(breaks.Load(pictures + "page_breaks.png"));
  const std::vector<std::pair<int, int>> changed = korvane::test::Differences(after, breaks);
  ASSERT_GT(changed.size(), 50u);
  for (const auto& [x, y] : changed) ASSERT_EQ(breaks.At(x, y), after.At(x, y) ^ 0xC0C000u) << x << "," << y;
}

// The pages of a PDF file: pdfinfo's count, else the page objects counted.
int PdfPages(const std::string& path) {
  const korvane::test::StudioRun info = korvane::test::RunCommand("pdfinfo '" + path + "' 2>/dev/null");
  if (info.status == 0) {
    const size_t at = info.output.find("Pages:");
    if (at != std::string::npos) return std::atoi(info.output.c_str() + at + 6);
  }
  std::ifstream file(path, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  int pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    pages += pdf.compare(at, 12, "/Type /Pages") != 0 ? 1 : 0;
  return pages;
}

// The first page of a PDF file in grey at 24 pixels per inch (pdftoppm's
// portable grey map without its header), or "" without pdftoppm.
std::string PageGreys(const std::string& path) {
  const korvane::test::StudioRun run =
      korvane::test::RunCommand("pdftoppm -r 24 -gray -f 1 -l 1 '" + path + "' 2>/dev/null");
  if (run.status != 0 || run.output.rfind("P5", 0) != 0) return "";
  // "P5\nW H\n255\n": three header lines.
  size_t at = 0;
  for (int line = 0; line < 3 && at != std::string::npos; ++line) at = run.output.find('\n', at) + 1;
  return at == 0 ? "" : run.output.substr(at);
}

// Printed at 100 % and again at 200 %: the same pages (the scene prints at
// zoom 1), the view back at its zoom and place, and the viewpoint that kept
// the place gone from the scene.
TEST_F(SceneEditorScript, AZoomedScenePrintsTheSamePagesAndTheViewComesBack) {
  const std::string project = Sample();
  const std::string printFolder = folder + "/printed";
  std::filesystem::create_directories(printFolder);
  preamble = "export KORVANE_PRINT_DIR=" + printFolder + "; ";
  const std::vector<std::string> script = {
      "command 57608",       // 0 printed at 100 %
      "key view Page_Down",  // 1
      "dump zoom",           // 2 200 %
      "command 57608",       // 3 printed at 200 %
      "dump zoom",           // 4
      "dump world",          // 5
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  // (The sample's data source is not set up here: its message comes first.)
  for (const size_t line : {0u, 3u}) {
    ASSERT_GE(sections[line].size(), 3u);
    EXPECT_EQ(sections[line].substr(sections[line].size() - 3), "ok\n") << sections[line];
  }
  // Back at 200 %, within a screen pixel of the same centre.
  double zoom[2] = {}, x[2] = {}, y[2] = {};
  for (const int index : {0, 1}) {
    const std::string& shown = sections[index == 0 ? 2 : 4];
    ASSERT_EQ(std::sscanf(shown.c_str(), "zoom %lf centre %lf,%lf", &zoom[index], &x[index], &y[index]), 3) << shown;
  }
  EXPECT_EQ(zoom[0], 200.0);
  EXPECT_EQ(zoom[1], 200.0);
  EXPECT_NEAR(x[1], x[0], 1.0 / 192);
  EXPECT_NEAR(y[1], y[0], 1.0 / 192);
  EXPECT_NE(sections[5].find("scene Scene1 "), std::string::npos) << sections[5];
  EXPECT_EQ(sections[5].find("PrintPreview"), std::string::npos) << sections[5];

  std::vector<std::string> printed;
  for (const auto& entry : std::filesystem::directory_iterator(printFolder))
    if (entry.path().extension() == ".pdf") printed.push_back(entry.path().string());
  ASSERT_EQ(printed.size(), 2u) << run.output;
  std::sort(printed.begin(), printed.end());
  const int pages = PdfPages(printed[0]);
  EXPECT_GE(pages, 1);
  EXPECT_EQ(PdfPages(printed[1]), pages);
  // Both jobs drew the scene at zoom 1: their first pages look the same.
  const std::string first = PageGreys(printed[0]);
  if (!first.empty()) {
    const std::string second = PageGreys(printed[1]);
    ASSERT_EQ(second.size(), first.size());
    size_t differing = 0;
    for (size_t at = 0; at < first.size(); ++at) differing += first[at] != second[at] ? 1 : 0;
    EXPECT_LE(differing, first.size() / 200) << differing << " of " << first.size();
    EXPECT_NE(first.find_first_not_of('\xff'), std::string::npos);
  }
}

// A text typed in place on the canvas: a double click lays the editor over
// the text, what is typed becomes the node's text in one "Edit Text", and a
// text emptied in place is deleted at idle time once it is deselected.
TEST_F(SceneEditorScript, ATextEditedInPlaceTakesTheTypedTextAndAnEmptiedOneGoes) {
  const std::string project = Sample();
  // The new scene's view is 558 by 235 pixels: the inserted text sits at
  // its centre, (279, 117); (500, 200) is empty canvas.
  const std::vector<std::string> script = {
      "menu Insert>New Scene",                                                  // 0
      "key dialog Return",                                                      // 1
      "command 41000",                                                          // 2 Text1
      "dblclick view 279 117",                                                  // 3
      "dump windows view",                                                      // 4
      "type view/#8104 Hello",                                                  // 5
      "click view 500 200",                                                     // 6
      "dump windows view",                                                      // 7
      "dump undo",                                                              // 8
      "click view 279 117",                                                     // 9
      "dump selection",                                                         // 10
      "dblclick view 279 117",                                                  // 11
      "key view/#8104 End BackSpace BackSpace BackSpace BackSpace BackSpace Escape",  // 12
      "wait-idle",                                                                     // 13
      "dump windows view",                                                             // 14
      "dump selection",                                                                // 15
      "click view 500 200",                                                     // 16
      "wait-idle",                                                              // 17
      "command 57642",                                                          // 18 gone
      "dump selection",                                                         // 19
      "dump undo",                                                              // 20
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  // The editor over the text, with its text and the focus.
  const std::string editor = WindowLine(sections[4], "KcInPlaceTextEdit");
  EXPECT_NE(editor.find("#8104 \"Text\""), std::string::npos) << sections[4];
  EXPECT_NE(editor.find(" focus"), std::string::npos) << sections[4];
  // Clicking elsewhere ends it: the editor gone, one "Edit Text".
  EXPECT_EQ(WindowLine(sections[7], "KcInPlaceTextEdit"), "") << sections[7];
  EXPECT_EQ(sections[8].rfind("undo Edit Text\nundo Insert Text\n", 0), 0u) << sections[8];
  EXPECT_NE(sections[10].find("\n  prop 3 Hello | Hello\tText\n"), std::string::npos) << sections[10];
  // Emptied and ended with Escape, still selected, the text stays over an
  // idle time; once deselected it is deleted, as one more undoable step.
  EXPECT_EQ(WindowLine(sections[14], "KcInPlaceTextEdit"), "") << sections[14];
  EXPECT_NE(sections[15].find("node 40 text Text1 "), std::string::npos) << sections[15];
  EXPECT_EQ(sections[19].find("node "), std::string::npos) << sections[19];
  EXPECT_EQ(sections[20].rfind("undo Delete Text\nundo Edit Text\nundo Edit Text\nundo Insert Text\n", 0), 0u)
      << sections[20];
}

// Bold on a selected text: one "Properties" step each time, on and off.
TEST_F(SceneEditorScript, BoldFlipsTheSelectedTextAsOneUndoableStep) {
  const std::string project = Sample();
  const std::vector<std::string> script = {
      "menu Insert>New Scene",  // 0
      "key dialog Return",      // 1
      "command 47177",          // 2 nothing selected: disabled
      "command 41000",          // 3 Text1
      "command 47177",          // 4
      "dump selection",         // 5
      "dump undo",              // 6
      "command 47177",          // 7
      "dump selection",         // 8
      "menu Edit>Undo",         // 9
      "dump selection",         // 10
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  EXPECT_EQ(sections[2], "failed: disabled\n");
  EXPECT_NE(sections[5].find("\n  prop 0.6 True | True\tFont.Bold\n"), std::string::npos) << sections[5];
  EXPECT_EQ(sections[6].rfind("undo Properties\nundo Insert Text\n", 0), 0u) << sections[6];
  EXPECT_NE(sections[8].find("\n  prop 0.6 False | False\tFont.Bold\n"), std::string::npos) << sections[8];
  EXPECT_NE(sections[10].find("\n  prop 0.6 True | True\tFont.Bold\n"), std::string::npos) << sections[10];
}

// The box "left,bottom,right,top" of the named node in a dump selection
// section; false when it is not there.
bool NodeBox(const std::string& section, const std::string& name, double box[4]) {
  const size_t at = section.find(" " + name + " box ");
  return at != std::string::npos &&
         std::sscanf(section.c_str() + at + name.size() + 6, "%lf,%lf,%lf,%lf", &box[0], &box[1], &box[2], &box[3]) == 4;
}

// Three rectangles distributed across keep their outer edges and get equal
// gaps; aligned left they share the left edge; each one undoable "Align".
TEST_F(SceneEditorScript, DistributingAndAligningMoveTheSelectionAsOneAlignEach) {
  const std::string project = Sample();
  const std::vector<std::string> script = {
      "menu Insert>New Scene",                      // 0
      "key dialog Return",                          // 1
      "select bar:Palette/SysTabControl32 Basic",   // 2
      "select bar:Palette/#21210 Rectangle",        // 3
      "drag view 30 30 126 78",                     // 4
      "select bar:Palette/#21210 Rectangle",        // 5
      "drag view 170 100 220 130",                  // 6
      "command 47541",                              // 7 one selected: disabled
      "select bar:Palette/#21210 Rectangle",        // 8
      "drag view 400 40 450 90",                    // 9
      "drag view 5 5 550 230",                      // 10 all three
      "dump selection",                             // 11
      "command 47541",                              // 12
      "dump selection",                             // 13
      "command 47196",                              // 14
      "dump selection",                             // 15
      "dump undo",                                  // 16
  };
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), script.size()) << run.output;
  EXPECT_EQ(sections[7], "failed: disabled\n");
  double before[3][4] = {}, spread[3][4] = {}, aligned[3][4] = {};
  for (int index = 0; index < 3; ++index) {
    const std::string name = "Rectangle" + std::to_string(index + 1);
    ASSERT_TRUE(NodeBox(sections[11], name, before[index])) << sections[11];
    ASSERT_TRUE(NodeBox(sections[13], name, spread[index])) << sections[13];
    ASSERT_TRUE(NodeBox(sections[15], name, aligned[index])) << sections[15];
    // Distributing across moves nothing up or down, nor changes a width.
    EXPECT_NEAR(spread[index][1], before[index][1], 1e-9);
    EXPECT_NEAR(spread[index][2] - spread[index][0], before[index][2] - before[index][0], 1e-9);
    EXPECT_NEAR(aligned[index][0], before[0][0], 1e-9) << index;
  }
  EXPECT_NEAR(spread[0][0], before[0][0], 1e-9);
  EXPECT_NEAR(spread[2][2], before[2][2], 1e-9);
  const double gapA = spread[1][0] - spread[0][2];
  const double gapB = spread[2][0] - spread[1][2];
  EXPECT_NEAR(gapA, gapB, 1e-6);
  EXPECT_GT(std::fabs(gapA - (before[1][0] - before[0][2])), 0.1);
  EXPECT_EQ(sections[16].rfind("undo Align\nundo Align\nundo Insert Rectangle\n", 0), 0u) << sections[16];
}


// The lines of a dump windows section inside the first window of the class
// (deeper than its line), or "" when there is no such window.
std::string Inside(const std::string& section, const std::string& className) {
  const std::string line = WindowLine(section, className);
  if (line.empty()) return "";
  const size_t depth = line.find_first_not_of(' ');
  size_t at = section.find(line) + line.size() + 1;
  std::string inside;
  while (at < section.size()) {
    size_t end = section.find('\n', at);
    if (end == std::string::npos) end = section.size();
    const std::string next = section.substr(at, end - at);
    if (next.find_first_not_of(' ') <= depth) break;
    inside += next + "\n";
    at = end + 1;
  }
  return inside;
}

// With the data-template row shown the scene editor shows its own two
// scroll bars (and the corner box between them); with the row deleted
// again it shows none, and the switcher's bars serve its view.
// (The data-template row holds a design view container of its own.)
TEST_F(SceneEditorScript, TheSceneEditorShowsItsOwnScrollBarsOnlyBesideTheTemplateRow) {
  const std::string project = Sample();
  const korvane::test::StudioRun run = RunStudio("dump windows frame\n"  // 0
                                                 "command 47043\n"       // 1 the row shown
                                                 "dump windows frame\n"  // 2
                                                 "command 47043\n"       // 3 the row deleted
                                                 "dump windows frame\n"  // 4
                                                 "key view Next\n"       // 5 zoomed: the view scrolls
                                                 "dump zoom\n",          // 6
                                                 "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 7u) << run.output;
  const auto bars = [](const std::string& section) {
    const std::string inside = Inside(section, "KcDesignViewContainer #59648");
    return std::string(inside.find(" #59904 ") != std::string::npos ? "h" : "") +
           (inside.find(" #59920 ") != std::string::npos ? "v" : "") +
           (inside.find(" #59936 ") != std::string::npos ? "c" : "");
  };
  EXPECT_EQ(bars(sections[0]), "") << sections[0];
  EXPECT_EQ(bars(sections[2]), "hvc") << sections[2];
  EXPECT_EQ(bars(sections[4]), "") << sections[4];
  EXPECT_EQ(sections[6].rfind("zoom 200.0000 centre ", 0), 0u) << sections[6];
}

// A dump windows line's screen rectangle.
CRect RectOf(const std::string& line) {
  CRect rect;
  const size_t quote = line.rfind('"');
  if (quote != std::string::npos)
    std::sscanf(line.c_str() + quote + 1, " %d,%d,%d,%d", &rect.left, &rect.top, &rect.right, &rect.bottom);
  return rect;
}

// With one row the scene design window's own vertical bar scrolls the
// scene editor. With the data-template row shown, the template's column
// gap (a shadow line at its left) is painted up through the bar between
// the rows, and the switcher's sunken edge is raised beside that bar.
TEST_F(SceneEditorScript, TheWindowsOwnBarScrollsTheEditorAndTheTemplatesGapMeetsTheRowBar) {
  const std::string project = Sample();
  const std::string pictures = folder + "/rows_";
  const korvane::test::StudioRun run = RunStudio(
      "key view Next\n"                                     // 0 zoomed: the view can scroll
      "dump windows frame/KcDrawingSwitcherWnd\n"           // 1
      "dump zoom\n"                                         // 2
      "click frame/KcSceneDesignWnd/#59920 8 220\n"         // 3 the bar's lower arrow
      "dump zoom\n"                                         // 4
      "command 47043\n"                                     // 5 the template row
      "dump windows frame/KcDrawingSwitcherWnd\n"           // 6
      "png frame/KcSceneDesignWnd " + pictures + "split.png\n"     // 7
      "png frame/KcDrawingSwitcherWnd " + pictures + "switcher.png\n",  // 8
      "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 9u) << run.output;
  // The window's own bar, a child of its own (not a container's).
  const std::string bar = WindowLine(sections[1], "CScrollBar #59920");
  ASSERT_EQ(bar.find("    CScrollBar"), 0u) << sections[1];
  ASSERT_GT(RectOf(bar).Height(), 224) << sections[1];
  EXPECT_EQ(sections[3], "ok\n");
  EXPECT_NE(sections[2], sections[4]) << "the centre moved down";
  // Two rows: no bar of the window's own.
  EXPECT_EQ(WindowLine(sections[6], "KcSceneDesignWnd").find("  KcSceneDesignWnd"), 0u) << sections[6];
  EXPECT_EQ(Inside(sections[6], "KcSceneDesignWnd").find("\n    CScrollBar #59920"), std::string::npos) << sections[6];
  const CRect switcher = RectOf(WindowLine(sections[6], "KcDrawingSwitcherWnd"));
  const CRect design = RectOf(WindowLine(sections[6], "KcSceneDesignWnd"));
  const CRect lower = RectOf(WindowLine(sections[6], "KcDataTemplateWnd"));
  ASSERT_GT(lower.Height(), 0) << sections[6];
  korvane::test::Picture split;
  ASSERT_TRUE(split.Load(pictures + "split.png"));
  const int gapX = lower.left - design.left + 150;
  const int barY = lower.top - design.top - 2;
  EXPECT_NE(split.At(gapX, barY), split.At(gapX - 3, barY)) << "the gap's shadow line in the bar";
  EXPECT_EQ(split.At(gapX + 1, barY), split.At(gapX - 3, barY)) << "the gap's face";
  EXPECT_EQ(split.At(gapX, lower.top - design.top + 30), split.At(gapX, barY)) << "the same line in the row below";
  korvane::test::Picture outer;
  ASSERT_TRUE(outer.Load(pictures + "switcher.png"));
  const int rowBarOnSwitcher = lower.top - switcher.top - 3;
  EXPECT_NE(outer.At(0, rowBarOnSwitcher), outer.At(0, rowBarOnSwitcher - 10)) << "the edge raised beside the bar";
}

}  // namespace KORVANE_FILE_NAMESPACE
