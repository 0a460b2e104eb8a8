// The world tree driven through korbench --script on the sample world: the
// icons of its world, scene and query items, keys typed while a label is
// edited (the editor's undo, not the world's), and the expanded items of
// the world's branch kept with the saved world.
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <iterator>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kBin = KORVANE_OUTPUT_DIR;
const std::string kTree = "bar:World/#17133";

using korvane::test::RunCommand;
using korvane::test::Sections;
using korvane::test::StudioRun;

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// A 16 x 16 icon of 32 bits a pixel (one bottom-up DIB image) as ARGB
// pixels, top row first.
std::vector<uint32_t> ReadIcon(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  constexpr size_t kPixels = 6 + 16 + 40;
  std::vector<uint32_t> pixels;
  if (bytes.size() < kPixels + 16 * 16 * 4) return pixels;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const auto* at = reinterpret_cast<const unsigned char*>(bytes.data()) + kPixels + ((15 - y) * 16 + x) * 4;
      pixels.push_back(uint32_t(at[3]) << 24 | uint32_t(at[2]) << 16 | uint32_t(at[1]) << 8 | at[0]);
    }
  return pixels;
}

// The top of the first place where the picture shows every opaque pixel
// of the icon (each channel within 8), or -1.
int TopOfIcon(cairo_surface_t* picture, const std::vector<uint32_t>& icon) {
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
    return true;
  };
  for (int top = 0; top + 16 <= height; ++top)
    for (int left = 0; left + 16 <= width; ++left) {
      bool shown = true;
      for (int i = 0; i < 256 && shown; ++i) {
        if ((icon[i] >> 24) != 0xFF) continue;
        const uint32_t pixel =
            *reinterpret_cast<const uint32_t*>(data + (top + i / 16) * stride + (left + i % 16) * 4);
        shown = near(pixel, icon[i]);
      }
      if (shown) return top;
    }
  return -1;
}

class WorldTreeScript : public korvane::test::StudioScriptTest {
 protected:
  std::string Sample() {
    EXPECT_EQ(RunCommand(Environment() + kBin + "/korproj orders " + folder + "/sample > /dev/null 2>&1").status, 0);
    return "\"" + folder + "/sample/project/demo.kpx\"";
  }
  // The Shop world, built by korproj's world-building lines: Main with
  // Level1 holding Group1 (Rect1 and Rect3), Rect2 and Label and Level2
  // holding Far; Other; "Größe"; the query Orders; the colour map Map1.
  std::string Shop() {
    std::ofstream(folder + "/shop.txt") << "rename-scene Scene1 Main\n"
                                           "insert-scene Other\n"
                                           "insert-level Main\n"
                                           "insert-shape Main Level1 rectangle Rect1\n"
                                           "insert-shape Main Level1 rectangle Rect3\n"
                                           "group Main Level1 Group1 Rect1 Rect3\n"
                                           "insert-shape Main Level1 rectangle Rect2\n"
                                           "insert-shape Main Level1 text Label\n"
                                           "insert-shape Main Level2 rectangle Far\n"
                                           "insert-scene \"Größe\"\n"
                                           "insert-query Orders Demo\n"
                                           "insert-colormap Map1\n";
    const StudioRun built = RunCommand(Environment() + kBin + "/korproj script " + folder + "/shop.txt --save " +
                                       folder + "/shop/Shop.kpx 2>/dev/null");
    EXPECT_EQ(built.output.find("failed"), std::string::npos) << built.output;
    return folder + "/shop/Shop.kpx";
  }
};

// The world item shows the world's icon, scenes the scene's and queries the
// query's; Ctrl+Z while a scene's name is edited undoes the typing, not the
// world's last step (the new scene stays); the branches opened before a
// save are open again when the world is reopened.
TEST_F(WorldTreeScript, IconsKeysWhileEditingAndTheSavedExpandedItems) {
  const std::string project = Sample();
  const std::string png = folder + "/tree.png";
  const StudioRun run = RunStudio("menu Insert>New Scene\n"                                    // 0
                                  "key dialog Return\n"                                        // 1
                                  "wait-idle\n"                                                // 2
                                  "select " + kTree + " demo.kpx>Scenes>Scene1\n"              // 3
                                  "key " + kTree + " F2\n"                                     // 4
                                  "type " + kTree + "/Edit Renamed\n"                          // 5
                                  "key " + kTree + "/Edit Ctrl+Z\n"                            // 6
                                  "dump windows " + kTree + "\n"                               // 7
                                  "key " + kTree + "/Edit Escape\n"                            // 8
                                  "select " + kTree + " demo.kpx>Queries>CustomerTotals\n"     // 9
                                  "select " + kTree + " demo.kpx\n"                            // 10
                                  "png " + kTree + " " + png + "\n"                            // 11
                                  "select " + kTree + " demo.kpx>General>Parameters>ViewerX\n"  // 12
                                  "dump tree " + kTree + "\n"                                  // 13
                                  "command 57603\n",                                           // 14
                                  project);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 15u) << run.output;

  // The editor took the undo: its text is the scene's name again.
  EXPECT_NE(sections[7].find("Edit #0 \"Scene1\""), std::string::npos) << sections[7];
  // The world kept its new scene.
  EXPECT_NE(sections[13].find("\n    Scene2\t"), std::string::npos) << sections[13];
  EXPECT_NE(sections[13].find("\n    Scene1\t"), std::string::npos) << sections[13];

  // The first row is the world item, with the world's icon; the scenes
  // and queries below show theirs.
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const std::string icons = std::string(KORVANE_SOURCE_DIR) + "/resources/korbenchres/";
  const int world = TopOfIcon(picture, ReadIcon(icons + "world.ico"));
  const int scene = TopOfIcon(picture, ReadIcon(icons + "scene.ico"));
  const int query = TopOfIcon(picture, ReadIcon(icons + "query.ico"));
  cairo_surface_destroy(picture);
  EXPECT_GE(world, 0);
  EXPECT_LT(world, 20);
  EXPECT_GT(scene, world);
  EXPECT_GT(query, scene);

  // Reopened, the branch shows the items opened before the save.
  const StudioRun again = RunStudio("dump tree " + kTree + "\n", project);
  ASSERT_EQ(again.status, 0) << again.output;
  for (const char* line : {"  General\texpanded", "    Parameters\texpanded", "  Queries\texpanded"})
    EXPECT_TRUE(HasLine(again.output, line)) << line << "\n" << again.output;
}

// Scenes and shapes dragged in the tree: Scene1 dropped with Ctrl on the
// Scenes category comes in as Scene2 and Ctrl+Z takes it out; a right drag
// there offers the drop menu, whose "Copy Here" copies it again; a chart
// dropped on its level moves before the level's first shape. The saved
// world has the copy and the new order.
TEST_F(WorldTreeScript, DragsCopyAScenesAndReorderAShapeUndoably) {
  const std::string project = Sample();
  // The rows (headless, 900x700): Scenes 34-51, Scene1 68-85 (label from
  // x 73); with Scene1's level open, Level1 102-119, ColumnChart1 136-153.
  const StudioRun run = RunStudio("select " + kTree + " demo.kpx>Scenes>Scene1\n"                      // 0
                                  "drag " + kTree + " 90 76 80 42 control\n"                          // 1
                                  "wait-idle\n"                                                       // 2
                                  "dump tree " + kTree + " rects\n"                                   // 3
                                  "key " + kTree + " Ctrl+Z\n"                                        // 4
                                  "wait-idle\n"                                                       // 5
                                  "dump tree " + kTree + "\n"                                         // 6
                                  "drag " + kTree + " 90 76 80 42 right\n"                            // 7
                                  "menu Copy Here\n"                                                  // 8
                                  "wait-idle\n"                                                       // 9
                                  "dump tree " + kTree + "\n"                                         // 10
                                  "select " + kTree + " demo.kpx>Scenes>Scene1>Level1>ColumnChart1\n"  // 11
                                  "dump tree " + kTree + " rects\n"                                   // 12
                                  "drag " + kTree + " 130 144 110 110\n"                              // 13
                                  "wait-idle\n"                                                       // 14
                                  "dump tree " + kTree + "\n"                                         // 15
                                  "command 57603\n",                                                  // 16
                                  project);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 17u) << run.output;
  for (size_t line : {1u, 7u, 8u, 13u}) EXPECT_EQ(sections[line].find("failed"), std::string::npos) << sections[line];

  // The rows where the script pressed and let go.
  EXPECT_NE(sections[3].find("\n  Scenes\texpanded\t60,34,104,51\n"), std::string::npos) << sections[3];
  EXPECT_NE(sections[3].find("\n    Scene1\texpanded\t73,68,118,85\n"), std::string::npos) << sections[3];
  // The copy, selected; Ctrl+Z takes it out; the drop menu's copy again.
  EXPECT_NE(sections[3].find("\n    Scene2\tselected"), std::string::npos) << sections[3];
  EXPECT_EQ(sections[6].find("\n    Scene2\t"), std::string::npos) << sections[6];
  EXPECT_NE(sections[10].find("\n    Scene2\t"), std::string::npos) << sections[10];

  // The chart moved before Text.
  EXPECT_NE(sections[12].find("\n      Level1\texpanded\t86,102,127,119\n        Text\t"), std::string::npos)
      << sections[12];
  EXPECT_NE(sections[12].find("\n        ColumnChart1\tselected,expanded\t99,136,184,153\n"), std::string::npos)
      << sections[12];
  const size_t scene1 = sections[15].find("\n    Scene1\t");
  ASSERT_NE(scene1, std::string::npos) << sections[15];
  const size_t chart = sections[15].find("\n        ColumnChart1\t", scene1);
  const size_t text = sections[15].find("\n        Text\t", scene1);
  EXPECT_LT(chart, text) << sections[15];

  const StudioRun saved =
      RunCommand(Environment() + kBin + "/korproj open " + project + " --dump --nodes 2>&1");
  EXPECT_NE(saved.output.find("\nscene Scene2 levels 1"), std::string::npos) << saved.output;
  const size_t savedChart = saved.output.find("\nnode Scene1 Level1 ColumnChart1 ");
  const size_t savedText = saved.output.find("\nnode Scene1 Level1 Text ");
  ASSERT_NE(savedChart, std::string::npos) << saved.output;
  EXPECT_LT(savedChart, savedText) << saved.output;
}

// In the Shop world: Rect2 dragged from Level1 onto Level2 moves there (its
// old item goes) and Ctrl+Z puts it back in one step; Ctrl+Y moves it
// again and the saved world has it in Level2. A right drag of Other onto
// Scenes and Copy Here adds Other2 and keeps Other.
TEST_F(WorldTreeScript, ShapesMoveBetweenLevelsAndScenesCopyInATwoLevelWorld) {
  const std::string project = Shop();
  // The rows (headless, 900x700) with Main's levels open: Scenes 34-51,
  // Rect2 136-153, Level2 170-187, Other 204-221.
  const StudioRun run = RunStudio("select " + kTree + " Shop.kpx>Scenes>Main>Level1>Rect2\n"  // 0
                                  "select " + kTree + " Shop.kpx>Scenes>Main>Level2>Far\n"    // 1
                                  "dump tree " + kTree + " rects\n"                           // 2
                                  "drag " + kTree + " 90 212 80 42 right\n"                   // 3
                                  "menu Copy Here\n"                                          // 4
                                  "wait-idle\n"                                               // 5
                                  "drag " + kTree + " 116 144 106 178\n"                      // 6
                                  "wait-idle\n"                                               // 7
                                  "dump tree " + kTree + "\n"                                 // 8
                                  "key " + kTree + " Ctrl+Z\n"                                // 9
                                  "wait-idle\n"                                               // 10
                                  "dump tree " + kTree + "\n"                                 // 11
                                  "key " + kTree + " Ctrl+Y\n"                                // 12
                                  "wait-idle\n"                                               // 13
                                  "command 57603\n",                                          // 14
                                  "\"" + project + "\"");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 15u) << run.output;
  EXPECT_NE(sections[2].find("\n  Scenes\texpanded\t60,34,104,51\n"), std::string::npos) << sections[2];
  EXPECT_NE(sections[2].find("\n        Rect2\t\t99,136,134,153\n"), std::string::npos) << sections[2];
  EXPECT_NE(sections[2].find("\n      Level2\texpanded\t86,170,127,187\n"), std::string::npos) << sections[2];
  EXPECT_NE(sections[2].find("\n    Other\t\t73,204,109,221\n"), std::string::npos) << sections[2];

  const std::string moved = "\n        Label\t\n      Level2\texpanded\n        Rect2\tselected\n        Far\t\n";
  const std::string back = "\n        Rect2\tselected\n        Label\t\n      Level2\texpanded\n        Far\t\n";
  EXPECT_NE(sections[8].find(moved), std::string::npos) << sections[8];
  // Whatever their expansion: a slow turn of the loop at the drag's start
  // is a hover on Other, which opens it.
  EXPECT_NE(sections[8].find("\n    Other\t"), std::string::npos) << sections[8];
  EXPECT_NE(sections[8].find("\n    Other2\t"), std::string::npos) << sections[8];
  EXPECT_NE(sections[11].find(back), std::string::npos) << sections[11];
  // One item of Rect2 each time: the moved shape's old item went.
  for (const size_t index : {8u, 11u}) {
    const std::string& tree = sections[index];
    const size_t first = tree.find("\n        Rect2\t");
    EXPECT_EQ(tree.find("\n        Rect2\t", first + 1), std::string::npos) << tree;
  }

  const StudioRun saved = RunCommand(Environment() + kBin + "/korproj open " + project + " --dump --nodes 2>&1");
  EXPECT_TRUE(HasLine(saved.output, "node Main Level2 Rect2 rectangle")) << saved.output;
  EXPECT_FALSE(HasLine(saved.output, "node Main Level1 Rect2 rectangle")) << saved.output;
  EXPECT_TRUE(HasLine(saved.output, "node Main Level1 Group1/Rect1 rectangle")) << saved.output;
  EXPECT_TRUE(HasLine(saved.output, "scene Other2 levels 1 viewpoints Default")) << saved.output;
}

// Return on a shape opens its scene with the shape alone selected in the
// scene's design view, under the axes its level binds it to (none for a
// scene's own level), and the object inspector shows it.
TEST_F(WorldTreeScript, OpeningAShapeSelectsItUnderItsAxes) {
  const std::string project = Sample();
  const StudioRun run = RunStudio("select " + kTree + " demo.kpx>Scenes>Scene1>Level1>Text\n"  // 0
                                  "key " + kTree + " Return\n"                                 // 1
                                  "wait-idle\n"                                                // 2
                                  "dump selection axes\n"                                      // 3
                                  "dump properties\n",                                         // 4
                                  project);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 5u) << run.output;
  EXPECT_NE(sections[3].find("axes - -\nnode 40 text Text box "), std::string::npos) << sections[3];
  EXPECT_EQ(sections[3].find("\nnode ", sections[3].find("\nnode ") + 1), std::string::npos) << "one node";
  EXPECT_NE(sections[4].find("object Text\n"), std::string::npos) << sections[4];
}

// A right drag of the built-in viewpoint Default onto another scene's
// Viewpoints offers no Move Here (it cannot be cut); Cancel leaves both.
TEST_F(WorldTreeScript, ARightDragOfTheBuiltInViewpointOffersNoMoveHere) {
  const std::string project = Sample();
  // Rows: Customers' Viewpoints 102-119, Scene1's Default 221-238.
  const StudioRun run = RunStudio("select " + kTree + " demo.kpx>Scenes>Customers>Local>Viewpoints\n"  // 0
                                  "select " + kTree + " demo.kpx>Scenes>Scene1>Local>Viewpoints>Default\n"  // 1
                                  "dump tree " + kTree + " rects\n"                                    // 2
                                  "drag " + kTree + " 130 229 130 110 right\n"                         // 3
                                  "menu Move Here\n"                                                   // 4
                                  "menu Cancel\n"                                                      // 5
                                  "wait-idle\n"                                                        // 6
                                  "dump tree " + kTree + "\n",                                         // 7
                                  project);
  // The one line expected to fail ("Move Here" is not offered) makes the
  // runner end with status 1.
  ASSERT_EQ(run.status, 1) << run.output;
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 8u) << run.output;
  EXPECT_NE(sections[2].find("\n        Viewpoints\texpanded\t99,102,163,119\n"), std::string::npos) << sections[2];
  EXPECT_NE(sections[2].find("\n          Default\tselected\t112,221,156,238\n"), std::string::npos) << sections[2];
  EXPECT_NE(sections[4].find("failed: no item Move Here"), std::string::npos) << sections[4];
  EXPECT_EQ(sections[5].find("failed"), std::string::npos) << sections[5];
  // Each scene keeps its one Default.
  const std::string& tree = sections[7];
  size_t defaults = 0;
  for (size_t at = tree.find("\n          Default\t"); at != std::string::npos; at = tree.find("\n          Default\t", at + 1))
    ++defaults;
  EXPECT_EQ(defaults, 2u) << tree;
}

// Attach Connection on a query opens the query's connection dialog: the
// query's name, the world's connection Demo selected and its data source.
TEST_F(WorldTreeScript, AttachConnectionShowsTheQuerysConnection) {
  const std::string project = Sample();
  const StudioRun run = RunStudio("select " + kTree + " demo.kpx>Queries>Orders\n"  // 0
                                  "key " + kTree + " Shift+F10\n"                   // 1
                                  "menu Attach Connection...\n"                     // 2
                                  "dump windows dialog\n"                           // 3
                                  "key dialog Escape\n"                             // 4
                                  "wait-idle\n",                                    // 5
                                  project);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 6u) << run.output;
  EXPECT_EQ(sections[2].find("failed"), std::string::npos) << sections[2];
  for (const char* shown : {"Attach Connection", "#8251 \"Orders\"", "#8254 \"Demo\"", "#8253 \"KorvaneDemo\""})
    EXPECT_NE(sections[3].find(shown), std::string::npos) << shown << "\n" << sections[3];
}

// ------------------------------------------------- between two studios

// What a studio on the screen has printed so far.
std::string OutputSoFar(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The screen point of the middle of a tree item's label: the tree's window
// rectangle from "dump windows" and the item's rectangle from "dump tree
// ... rects" (client coordinates; the tree's edge is a pixel or two, well
// inside a label of 17 rows).
bool ItemOnScreen(const std::string& output, const std::string& itemLine, int& x, int& y) {
  const size_t window = output.find("#17133 ");
  const size_t item = output.find(itemLine);
  if (window == std::string::npos || item == std::string::npos) return false;
  int left = 0, top = 0;
  if (std::sscanf(output.c_str() + output.find("\" ", window) + 2, "%d,%d", &left, &top) != 2) return false;
  const size_t end = output.find('\n', item + 1);
  const std::string line = output.substr(item, end - item);
  int l = 0, t = 0, r = 0, b = 0;
  if (std::sscanf(line.c_str() + line.rfind('\t') + 1, "%d,%d,%d,%d", &l, &t, &r, &b) != 4) return false;
  x = left + (l + r) / 2;
  y = top + (t + b) / 2;
  return true;
}

// A shape's item opens the context menu of its kind: Copy on a lone
// rectangle, Paste on a group puts the copy into the group; Set as Default
// is offered on a rectangle in the group.
TEST_F(WorldTreeScript, ShapeItemsOpenTheContextMenusOfTheirKinds) {
  const std::string project = Shop();
  const StudioRun run = RunStudio("select " + kTree + " Shop.kpx>Scenes>Main>Level1>Rect2\n"          // 0
                                  "key " + kTree + " Shift+F10\n"                                     // 1
                                  "menu Copy\n"                                                       // 2
                                  "select " + kTree + " Shop.kpx>Scenes>Main>Level1>Group1\n"         // 3
                                  "key " + kTree + " Shift+F10\n"                                     // 4
                                  "menu Paste\n"                                                      // 5
                                  "wait-idle\n"                                                       // 6
                                  "dump tree " + kTree + "\n"                                         // 7
                                  "select " + kTree + " Shop.kpx>Scenes>Main>Level1>Group1>Rect1\n"   // 8
                                  "key " + kTree + " Shift+F10\n"                                     // 9
                                  "menu Set as Default\n"                                             // 10
                                  "key " + kTree + " Escape\n",                                       // 11
                                  "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 12u) << run.output;
  EXPECT_EQ(sections[2], "ok\n") << run.output;
  EXPECT_EQ(sections[5], "ok\n") << run.output;
  const std::string& tree = sections[7];
  const size_t group = tree.find("\n        Group1\t");
  const size_t label = tree.find("\n        Label\t");
  ASSERT_NE(group, std::string::npos) << tree;
  ASSERT_NE(label, std::string::npos) << tree;
  // Group1's children: Rect1, Rect3 and the pasted copy.
  size_t children = 0;
  for (size_t at = tree.find("\n          ", group); at != std::string::npos && at < label;
       at = tree.find("\n          ", at + 1))
    ++children;
  EXPECT_EQ(children, 3u) << tree;
  EXPECT_EQ(sections[10], "ok\n") << run.output;
}

// A parameter inserted into the scene of a frame whose variables bar is
// kept shown brings the bar back where the run mode hid it; a parameter of
// another scene does not.
TEST_F(WorldTreeScript, ANewParameterOfTheFramesSceneShowsItsVariablesBar) {
  const std::string project = Sample();
  const auto insertInto = [](const std::string& scene) {
    return "select " + kTree + " demo.kpx>Scenes>" + scene + ">Local>Parameters\n" + "key " + kTree +
           " Shift+F10\n" + "menu Insert Parameter...\n" + "key dialog Return\n" + "wait-idle\n";
  };
  const StudioRun run = RunStudio("dump windows frame\n"      // 0
                                  "command 47037\n"           // 1 run mode
                                  "dump windows frame\n" +    // 2
                                      insertInto("Customers") +  // 3-7
                                      "dump windows frame\n" +   // 8
                                      insertInto("Scene1") +     // 9-13
                                      "dump windows frame\n" +   // 14
                                      "dump world\n",            // 15
                                  project);
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 16u) << run.output;
  const auto barShown = [](const std::string& windows) { return windows.find(" #36883 ") != std::string::npos; };
  EXPECT_TRUE(barShown(sections[0])) << sections[0];
  EXPECT_FALSE(barShown(sections[2])) << sections[2];
  for (int line = 3; line <= 13; ++line) EXPECT_EQ(sections[line].find("failed"), std::string::npos) << line;
  EXPECT_FALSE(barShown(sections[8])) << sections[8];
  EXPECT_TRUE(barShown(sections[14])) << sections[14];
}

// Update viewpoint works only from the frame of the viewpoint's scene: it
// takes that frame's zoom; Go to viewpoint runs the scene in the frame's
// run-time view at the viewpoint, and the design view keeps its own zoom.
TEST_F(WorldTreeScript, UpdateViewpointTakesItsScenesFrameAndGoToViewpointRunsTheScene) {
  std::ofstream(folder + "/near.txt") << "rename-scene Scene1 Main\n"
                                         "insert-scene Other\n"
                                         "insert-viewpoint Main Near\n";
  const std::string project = folder + "/near/Shop.kpx";
  const StudioRun built =
      RunCommand(Environment() + kBin + "/korproj script " + folder + "/near.txt --save " + project + " 2>&1");
  ASSERT_EQ(built.output.find("failed"), std::string::npos) << built.output;
  const std::string near = " Shop.kpx>Scenes>Main>Local>Viewpoints>Near\n";
  const StudioRun run = RunStudio("key view Next\n"                                                     // 0
                                  "dump zoom\n"                                                         // 1
                                  "select " + kTree + " Shop.kpx>Scenes>Other>Local>Viewpoints>Default\n"  // 2
                                  "key " + kTree + " Shift+F10\n"                                       // 3
                                  "menu Update Viewpoint\n"                                             // 4
                                  "key " + kTree + " Escape\n"                                          // 5
                                  "select " + kTree + near +                                            // 6
                                  "key " + kTree + " Shift+F10\n"                                       // 7
                                  "menu Update Viewpoint\n"                                             // 8
                                  "wait-idle\n"                                                         // 9
                                  "command 30221\n"                                                     // 10 home
                                  "dump zoom\n"                                                         // 11
                                  "key " + kTree + " Shift+F10\n"                                       // 12
                                  "menu Go to Viewpoint\n"                                              // 13
                                  "wait-idle\n"                                                         // 14
                                  "dump zoom\n"                                                         // 15
                                  "command 47036\n"                                                     // 16
                                  "dump zoom\n",                                                        // 17
                                  "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_EQ(sections.size(), 18u) << run.output;
  EXPECT_EQ(sections[1].rfind("zoom 200.0000 centre ", 0), 0u) << sections[1];
  // Another scene's viewpoint: disabled in Main's frame.
  EXPECT_EQ(sections[4], "failed: disabled\n") << run.output;
  EXPECT_EQ(sections[8], "ok\n") << run.output;
  EXPECT_EQ(sections[11].rfind("zoom 100.0000 centre ", 0), 0u) << sections[11];
  EXPECT_EQ(sections[13], "ok\n") << run.output;
  // The run-time view at the viewpoint's 200 %; back in design mode the
  // design view is where it was.
  EXPECT_EQ(sections[15].rfind("zoom 200.0000 centre ", 0), 0u) << sections[15];
  EXPECT_EQ(sections[17], sections[11]);
}

// Two studios side by side on an X server: Other, dragged with the
// server's pointer from the Shop world's tree onto the Scenes of the
// sample world in the other studio, arrives there as a copy through the
// X drag and drop protocol; the target saves it. Each studio has its own
// settings home, which places its main window.
TEST_F(WorldTreeScript, OnAnXServerASceneDroppedIntoAnotherStudioIsCopiedThere) {
  if (std::system("command -v xdotool > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
  const std::string shop = Shop();
  const std::string sample = Sample();
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 757));
  auto studio = [&](const std::string& name, int left, const std::string& script, const std::string& project) {
    const std::string home = folder + "/" + name;
    std::filesystem::create_directories(home + "/tmp");
    char placement[160];
    std::snprintf(placement, sizeof placement,
                  "\"XPos\"=dword:%08x\n\"YPos\"=dword:00000000\n\"Width\"=dword:00000258\n"
                  "\"Height\"=dword:000002bc\n",
                  static_cast<unsigned>(left));
    std::ofstream(home + "/HKEY_CURRENT_USER.reg")
        << "KORVANE-REGISTRY 1\n\n[Software\\Tessaro\\Korvane\\4.0\\Studio\\Settings]\n" << placement;
    std::ofstream(home + "/script.txt") << script;
    return korvane::test::StartStudioOnScreen(
        "exec env KORVANE_HOME=" + home + " TMP=" + home + "/tmp DISPLAY=" + screen.display() +
        " KORVANE_HEADLESS=0 " + kBin + "/korbench --size 600x700 --script " + home + "/script.txt " + project +
        " >" + home + "/out.txt 2>" + home + "/err.txt");
  };
  // The target waits for the scene to come in, then saves.
  const pid_t target = studio("target", 640,
                              "select " + kTree + " demo.kpx>Scenes\n"                     // 0
                              "dump windows " + kTree + "\n"                               // 1
                              "dump tree " + kTree + " rects\n"                            // 2
                              "wait-item " + kTree + " 120 demo.kpx>Scenes>Other\n"        // 3
                              "wait-idle\n"                                                // 4
                              "dump tree " + kTree + "\n"                                  // 5
                              "command 57603\n",                                           // 6
                              sample);
  ASSERT_GT(target, 0);
  std::string targetOutput;
  auto shown = [](const std::string& output) {
    return korvane::test::Sections(output).size() >= 3;  // the tree dumped
  };
  for (int i = 0; i < 1200 && !shown(targetOutput); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    targetOutput = OutputSoFar(folder + "/target/out.txt");
  }
  // The source waits while the person drags; the test ends it.
  const pid_t source = studio("source", 0,
                              "select " + kTree + " Shop.kpx>Scenes>Other\n"  // 0
                              "dump windows " + kTree + "\n"                  // 1
                              "dump tree " + kTree + " rects\n"               // 2
                              "wait-idle 300\n",                              // 3
                              "\"" + shop + "\"");
  ASSERT_GT(source, 0);
  std::string sourceOutput;
  for (int i = 0; i < 1200 && !shown(sourceOutput); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sourceOutput = OutputSoFar(folder + "/source/out.txt");
  }
  int fromX = 0, fromY = 0, toX = 0, toY = 0;
  const bool placed = ItemOnScreen(sourceOutput, "\n    Other\t", fromX, fromY) &&
                      ItemOnScreen(targetOutput, "\n  Scenes\t", toX, toY);
  // Both main windows on the screen, a moment to settle, then the drag.
  for (const char* title : {"^Shop.kpx - Korvane Studio$", "^demo.kpx - Korvane Studio$"})
    std::system(("DISPLAY=" + screen.display() + " timeout 60 xdotool search --sync --onlyvisible --name '" + title +
                 "' > /dev/null 2>&1")
                    .c_str());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  if (placed) {
    std::ostringstream drag;
    drag << "DISPLAY=" << screen.display() << " xdotool mousemove " << fromX << " " << fromY
         << " mousedown 1 sleep 0.3 mousemove_relative 12 6 sleep 0.5 mousemove " << toX - 20 << " " << toY
         << " sleep 0.5 mousemove " << toX << " " << toY << " sleep 1 mousemove_relative 2 1 sleep 1 mouseup 1";
    EXPECT_EQ(std::system(drag.str().c_str()), 0);
  }
  const int targetStatus = korvane::test::AwaitStudioOnScreen(target, 180);
  const int sourceStatus = korvane::test::StopStudioOnScreen(source);
  screen.Stop();
  ASSERT_TRUE(placed) << sourceOutput << "\n" << targetOutput;
  targetOutput = OutputSoFar(folder + "/target/out.txt");
  EXPECT_TRUE(WIFEXITED(targetStatus) && WEXITSTATUS(targetStatus) == 0)
      << targetOutput << OutputSoFar(folder + "/target/err.txt");
  // The source was still waiting (the drop did not end it).
  EXPECT_TRUE(WIFSIGNALED(sourceStatus) && WTERMSIG(sourceStatus) == SIGTERM)
      << OutputSoFar(folder + "/source/out.txt") << OutputSoFar(folder + "/source/err.txt");
  const std::vector<std::string> sections = Sections(targetOutput);
  ASSERT_EQ(sections.size(), 7u) << targetOutput;
  EXPECT_EQ(sections[3].find("failed"), std::string::npos) << sections[3];
  EXPECT_NE(sections[5].find("\n    Other\t"), std::string::npos) << sections[5];
  const StudioRun saved = RunCommand(Environment() + kBin + "/korproj open " + sample + " --dump --nodes 2>&1");
  EXPECT_TRUE(HasLine(saved.output, "scene Other levels 1 viewpoints Default")) << saved.output;
}

}  // namespace KORVANE_FILE_NAMESPACE
