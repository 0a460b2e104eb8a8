// The palette bar driven by korbench --script on the sample world with a
// scene of shapes: its pages, a text drawn with the text tool and typed
// into at 200 %, a text edited in place, the custom page filled by pasting
// and kept in the profile, a fixed page's templates read from the profile
// and restored to the defaults.
#include <cairo.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::LineWith;
using korvane::test::Sections;

// Box (red) and Rect12 (blue) 0.5 inch squares centred at (-2, 1) and
// (0, 1); the texts Price (a formula) and Hello at (-2, -1) and (0, -1).
// At 100 % in the 1000x800 studio the view's centre is (329, 166).
const char* const kShapes =
    "scene Shapes\nlevel\n"
    "node 37 Box\nset Box 1 (-2, 1)\nset Box 2 0.5\nset Box 3 0.5\nset Box 21.1001 255\n"
    "node 37 Rect12\nset Rect12 1 (0, 1)\nset Rect12 2 0.5\nset Rect12 3 0.5\nset Rect12 21.1001 16711680\n"
    "node 40 Price\nset Price 4 (-2, -1)\nset Price 3 =formatnum(\"0\", 12.5)\n"
    "node 40 Hello\nset Hello 4 (0, -1)\nset Hello 3 Hello\n";
const char* const kOpenShapes =
    "select bar:World/#17133 demo.kpx>Scenes>Shapes>Level1\n"
    "key bar:World/#17133 Return\n";

class PaletteBarScript : public korvane::test::StudioScriptTest {
 protected:
  void SetUp() override {
    StudioScriptTest::SetUp();
    // The studio's clipboard lives in the folder's own run-time folder.
    std::filesystem::create_directories(folder + "/run");
    std::filesystem::permissions(folder + "/run", std::filesystem::perms::owner_all);
    preamble = "XDG_RUNTIME_DIR=" + folder + "/run ";
  }
  // The sample world with the scene Shapes; its project's path.
  std::string World() {
    if (!m_project.empty()) return m_project;
    m_project = Sample();
    std::ofstream(folder + "/shapes.txt") << kShapes;
    const std::string tools = std::string(KORVANE_OUTPUT_DIR) + "/";
    EXPECT_EQ(korvane::test::RunCommand(Environment() + tools + "kvscene build " + folder + "/shapes.txt " + folder +
                                        "/shapes.ksl >/dev/null")
                  .status,
              0);
    std::ofstream(folder + "/import.txt") << "import-scenes " << folder << "/shapes.ksl\nsave\n";
    EXPECT_EQ(korvane::test::RunCommand(Environment() + tools + "korproj script " + folder + "/import.txt " +
                                        m_project + " >/dev/null 2>&1")
                  .status,
              0);
    return m_project;
  }
  std::vector<std::string> Run(const std::string& script) {
    const korvane::test::StudioRun run = korvane::test::RunCommand(preamble + Environment() + std::string(KORVANE_OUTPUT_DIR) +
                                                    "/korbench --headless --size 1000x800 --script " + Script(script) +
                                                    " \"" + World() + "\" 2>/dev/null");
    std::vector<std::string> sections = Sections(run.output);
    size_t lines = 0;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) lines += line.empty() ? 0 : 1;
    EXPECT_EQ(sections.size(), lines) << run.output;
    sections.resize(lines);
    return sections;
  }
  std::string Settings() const {
    std::ifstream in(folder + "/home/HKEY_CURRENT_USER.reg");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The bytes of a value of the palettes' section, as "00 01 ...".
  std::string PaletteValue(const std::string& page) const {
    const std::string settings = Settings();
    const size_t section = settings.find("\\Studio\\Palettes]");
    if (section == std::string::npos) return "";
    const std::string key = "\n\"" + page + "\"=binary:";
    const size_t at = settings.find(key, section);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size();
    std::string bytes = settings.substr(start, settings.find('\n', start) - start);
    for (char& ch : bytes)
      if (ch == ',') ch = ' ';
    return bytes;
  }

 private:
  std::string Script(const std::string& text) {
    const std::string path = folder + "/script" + std::to_string(++m_scripts) + ".txt";
    std::ofstream(path) << text;
    return path;
  }
  std::string m_project;
  int m_scripts = 0;
};

// The pixels of a PNG whose channels differ by more than 60: no grey.
int ColouredPixels(const std::string& png) {
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  int coloured = 0;
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < cairo_image_surface_get_height(picture); ++y)
      for (int x = 0; x < cairo_image_surface_get_width(picture); ++x) {
        const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        coloured += std::max({r, g, b}) - std::min({r, g, b}) > 60;
      }
  }
  cairo_surface_destroy(picture);
  return coloured;
}

// The pages in tab order, basic shapes first shown; the items of the basic
// shapes in the drawing model's order.
TEST_F(PaletteBarScript, ThePagesShowTheFactoryGroupsWithTheBasicShapesFirst) {
  const std::vector<std::string> sections = Run(std::string(kOpenShapes) +
                                                "dump windows bar:Palette\n"                        // 2
                                                "select bar:Palette/SysTabControl32 Graphs\n"       // 3
                                                "dump windows bar:Palette\n"                        // 4
                                                "select bar:Palette/SysTabControl32 Basic\n"        // 5
                                                "dump items bar:Palette/#21210\n"                   // 6
                                                "png bar:Palette " + folder + "/basic.png\n");      // 7
  EXPECT_NE(LineWith(sections[2], {"KcBasicShapesPalette #21210 \"Basic\""}), "") << sections[2];
  EXPECT_NE(LineWith(sections[4], {"KcLayoutsPalette #21211 \"Graphs\""}), "") << sections[4];
  std::string names;
  std::istringstream in(sections[6]);
  for (std::string line; std::getline(in, line);)
    if (line != "ok") names += line.substr(0, line.find('\t')) + ",";
  EXPECT_EQ(names,
            "Text,Line,Arrow,DoubleArrow,Polyline,MultiPolyline,Polygon,MultiPolygon,Rectangle,Rounded Rectangle,"
            "Ellipse,Image,");
  // Each item shows its factory's picture: the polygons', the image's and
  // the panel's colours, where the bar alone has greys and black text.
  EXPECT_GT(ColouredPixels(folder + "/basic.png"), 200);
}

// A text drawn at 200 % opens the editor at once and, typed into, keeps the
// text with 6 points and half the margins; a text edited in place at 100 %
// grows to 14 points and turns bold in one undoable step.
TEST_F(PaletteBarScript, TextsAreTypedOnTheCanvas) {
  const std::vector<std::string> sections = Run(std::string(kOpenShapes) +
                                                "key view Next\n"                          // 2 200 %
                                                "select bar:Palette/#21210 Text\n"         // 3
                                                "drag view 400 300 592 396\n"              // 4
                                                "dump windows view\n"                      // 5
                                                "type view/#8104 Hi\n"                     // 6
                                                "click view 20 20\n"                       // 7
                                                "dump nodes\n"                             // 8
                                                "key view Prior\n"                         // 9 100 %
                                                "dump zoom\n"                              // 10
                                                "command 41000\n"                          // 11 Text2, 12 points
                                                "click view 20 20\n"                       // 12
                                                "click view 329 166\n"                     // 13
                                                "dblclick view 329 166\n"                  // 14
                                                "command 32775\n"                          // 15 grow
                                                "command 47177\n"                          // 16 bold
                                                "click view 20 20\n"                       // 17
                                                "dump nodes\n"                             // 18
                                                "dump undo\n"                              // 19
                                                "menu Edit>Undo\n"                         // 20
                                                "dump nodes\n");                           // 21
  EXPECT_NE(LineWith(sections[5], {"RichEdit20W #8104"}) + LineWith(sections[5], {"KcInPlaceTextEdit #8104"}), "")
      << sections[5];
  const std::string& drawn = sections[8];
  const size_t text = drawn.find("node 40 text Text1\n");
  ASSERT_NE(text, std::string::npos) << drawn;
  const std::string node = drawn.substr(text, drawn.find("    node", text + 1) - text);
  EXPECT_NE(node.find("prop 3 Hi | Hi\tText"), std::string::npos) << node;
  EXPECT_NE(node.find("prop 0.5 6 | 6\tFont.Size"), std::string::npos) << node;
  EXPECT_NE(node.find("prop 12 0.05 | 0.05\tLeftMargin"), std::string::npos) << node;
  EXPECT_NE(node.find("prop 14 0.05 | 0.05\tTopMargin"), std::string::npos) << node;
  EXPECT_NE(node.find("prop 13 0.025 | 0.025\tRightMargin"), std::string::npos) << node;
  EXPECT_NE(node.find("prop 15 0.025 | 0.025\tBottomMargin"), std::string::npos) << node;
  ASSERT_NE(sections[10].find("zoom 100.0000"), std::string::npos) << sections[10];
  const auto edited = [](const std::string& dump) {
    const size_t at = dump.find("node 40 text Text2\n");
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find("    node", at + 1) - at);
  };
  EXPECT_NE(edited(sections[18]).find("prop 0.5 14 | 14\tFont.Size"), std::string::npos) << sections[18];
  EXPECT_NE(edited(sections[18]).find("prop 0.6 True | True\tFont.Bold"), std::string::npos) << sections[18];
  EXPECT_EQ(sections[19].rfind("undo Edit Text\n", 0), 0u) << sections[19];
  EXPECT_NE(edited(sections[21]).find("prop 0.5 12 | 12\tFont.Size"), std::string::npos) << sections[21];
  EXPECT_EQ(edited(sections[21]).find("Font.Bold"), std::string::npos) << sections[21];
}

// Box pasted three times and Rect12 twice give Box, Box1, Box2, Rect12 and
// Rect1; the page is kept in the profile and read again by the next run.
// Those bytes as the basic shapes' value make Rect1 the rectangle's
// template until Restore Defaults.
TEST_F(PaletteBarScript, TheCustomPageKeepsPastedObjectsAndEveryPageKeepsItsTemplates) {
  const std::string paste = "rclick bar:Palette/#21218 20 20\nmenu Paste\n";
  std::string script = std::string(kOpenShapes) + "click view 137 70\nmenu Edit>Copy\n" +
                       "select bar:Palette/SysTabControl32 Custom\n" + paste + paste + paste +
                       "click view 329 70\nmenu Edit>Copy\n" + paste + paste + "dump items bar:Palette/#21218\n" +
                       // The page's own item dragged onto it adds nothing.
                       "drag bar:Palette/#21218 38 30 300 40\ndump items bar:Palette/#21218\n";
  std::vector<std::string> sections = Run(script);
  const std::string items = "Box\t0,0,76,68\nBox1\t76,0,152,68\nBox2\t152,0,228,68\nRect12\t228,0,304,68\n"
                            "Rect1\t304,0,380,68\nok\n";
  EXPECT_EQ(sections[sections.size() - 3], items);
  EXPECT_EQ(sections.back().substr(0, sections.back().find('\t')), "Box") << sections.back();
  EXPECT_EQ(std::count(sections.back().begin(), sections.back().end(), '\n'), 6) << sections.back();
  const std::string custom = PaletteValue("Custom");
  EXPECT_EQ(custom.rfind("00 01 05 00 00 00 00 01 25 00 00 00", 0), 0u) << custom;

  sections = Run(std::string(kOpenShapes) + "select bar:Palette/SysTabControl32 Custom\n" +
                 "dump items bar:Palette/#21218\n");
  EXPECT_EQ(sections.back(), items);

  // The same bytes as the basic shapes' value.
  std::string settings = Settings();
  const std::regex basic("\n\"Basic\"=binary:[0-9a-f,]*\n");
  const size_t customAt = settings.find("\n\"Custom\"=binary:");
  ASSERT_NE(customAt, std::string::npos);
  const std::string customLine = settings.substr(customAt + 1, settings.find('\n', customAt + 1) - customAt - 1);
  settings = std::regex_replace(settings, basic, "\n\"Basic\"=binary:" + customLine.substr(customLine.find(':') + 1) +
                                                     "\n");
  std::ofstream(folder + "/home/HKEY_CURRENT_USER.reg") << settings;
  sections = Run(std::string(kOpenShapes) +
                 "command 41008\n"                                      // 2 a rectangle
                 "dump nodes\n"                                         // 3
                 "select bar:Palette/#21210 Rectangle\n"                // 4
                 "rclick bar:Palette/#21210 100 90\n"                   // 5 on Rectangle
                 "menu Restore Defaults\n"                              // 6
                 "rclick bar:Palette/#21210 100 90\n"                   // 7
                 "menu Restore Defaults\n"                              // 8 no template now
                 "key view Escape\n"                                    // 9
                 "command 41008\n"                                      // 10
                 "dump nodes\n");                                       // 11
  const auto node = [](const std::string& dump, const std::string& name) {
    const size_t at = dump.find("node 37 rectangle " + name + "\n");
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find("    node", at + 1) - at);
  };
  EXPECT_NE(node(sections[3], "Rect1").find("prop 21.1001 16711680 | 16711680"), std::string::npos) << sections[3];
  EXPECT_EQ(sections[6], "ok\n");
  EXPECT_EQ(sections[8], "failed: disabled\n");
  EXPECT_NE(node(sections[11], "Rectangle1").find("prop 21.1001 1.26323e+007 | 1.26323e+007"), std::string::npos)
      << sections[11];
}

// With no frame open the bar hides (its pages go); the layout kept at the
// end still shows it, so the next run's first scene frame brings it back
// with its pages. A page's help is the topic of the item under the point,
// else the page's own (0x20000 plus the resource number).
TEST_F(PaletteBarScript, TheBarHidesWithoutAFrameAndComesBackWithTheNextSceneFrame) {
  std::vector<std::string> sections = Run(std::string(kOpenShapes) +
                                          "dump windows bar:Palette\n"                   // 2
                                          "menu Window>Close All Windows\n"             // 3
                                          "wait-idle\n"                                  // 4
                                          "dump windows bar:Palette\n");                 // 5
  EXPECT_NE(LineWith(sections[2], {"KcBasicShapesPalette #21210"}), "") << sections[2];
  // The bar alone: hidden, its tabs and pages with it.
  EXPECT_EQ(std::count(sections[5].begin(), sections[5].end(), '\n'), 2) << sections[5];
  EXPECT_NE(sections[5].find("KcPaletteManagerBar #36887"), std::string::npos) << sections[5];
  sections = Run(std::string(kOpenShapes) +
                 "dump windows bar:Palette\n"                     // 2
                 "dump help bar:Palette/#21210 20 20\n"           // 3 on Text
                 "dump help bar:Palette/#21210 500 120\n");       // 4 no item
  EXPECT_NE(LineWith(sections[2], {"SysTabControl32"}) + LineWith(sections[2], {"CTabCtrl"}), "") << sections[2];
  EXPECT_NE(LineWith(sections[2], {"KcBasicShapesPalette #21210 \"Basic\""}), "") << sections[2];
  EXPECT_EQ(sections[3], "help " + std::to_string(0x20000 + 18071) + "\nok\n");
  EXPECT_EQ(sections[4], "help " + std::to_string(0x20000 + 21210) + "\nok\n");
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// Price's template "0" opens Number with it; "0.00" chosen is applied;
// Hello takes no format: the notice shows, and a template typed there joins
// the user's own.
TEST_F(PaletteBarScript, TheNumberFormatDialogAppliesAndKeepsTemplates) {
  const std::vector<std::string> sections = Run(std::string(kOpenShapes) +
                                                "click view 20 20\n"              // 2
                                                "click view 137 262\n"            // 3 Price
                                                "command 47485\n"                 // 4
                                                "dump windows dialog\n"           // 5
                                                "dump items dialog/#8275\n"       // 6
                                                "select dialog/#8273 0.00\n"      // 7
                                                "key dialog Return\n"             // 8
                                                "dump nodes\n"                    // 9
                                                "click view 329 262\n"            // 10 Hello
                                                "command 47485\n"                 // 11
                                                "dump windows dialog\n"           // 12
                                                "type dialog/#8271 #.#\n"         // 13
                                                "key dialog Return\n"             // 14
                                                "dump nodes\n");                  // 15
  EXPECT_NE(LineWith(sections[5], {"\"Number Format\""}), "") << sections[5];
  EXPECT_NE(LineWith(sections[5], {"Edit #8271 \"0\""}), "") << sections[5];
  EXPECT_NE(LineWith(sections[5], {"#8277", "disabled"}), "") << sections[5];
  EXPECT_EQ(LineWith(sections[5], {"#8298"}), "") << sections[5];
  EXPECT_NE(LineWith(sections[6], {"Number\t", "selected"}), "") << sections[6];
  EXPECT_NE(sections[9].find("prop 3 =formatnum(\"0.00\", 12.5)\tText"), std::string::npos) << sections[9];
  EXPECT_NE(LineWith(sections[12], {"Static #8298"}), "") << sections[12];
  EXPECT_NE(sections[15].find("prop 3 Hello | Hello\tText"), std::string::npos) << sections[15];
  EXPECT_NE(Settings().find("\"CustomNumberFormat\"=sz:\"#.#|\""), std::string::npos);
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// A taken name and a blank one keep the dialog open; a free one adds the
// scene.
TEST_F(PaletteBarScript, TheNewSceneDialogRefusesTakenAndBlankNames) {
  const std::vector<std::string> sections = Run(
      "menu Insert>New Scene\n"                                    // 0
      "type dialog/#7104 Scene1\n"                                 // 1
      "key dialog Return\n"                                        // 2
      "dump windows dialog\n"                                      // 3
      "key dialog/#7104 Home Shift+End Delete space space\n"       // 4
      "key dialog Return\n"                                        // 5
      "dump windows dialog\n"                                      // 6
      "type dialog/#7104 Fresh\n"                                  // 7
      "key dialog Return\n"                                        // 8
      "dump nodes Fresh\n");                                       // 9
  EXPECT_NE(LineWith(sections[2], {"message ", "Scene1", "already exists"}), "") << sections[2];
  EXPECT_NE(LineWith(sections[3], {"\"New Scene\""}), "") << sections[3];
  EXPECT_NE(LineWith(sections[5], {"message Please supply a value"}), "") << sections[5];
  EXPECT_NE(LineWith(sections[6], {"Edit #7104"}), "") << sections[6];
  EXPECT_EQ(sections[9].rfind("scene Fresh\n  level Level1", 0), 0u) << sections[9];
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// A copied text offers unformatted text and the studio's objects, the
// latter chosen; pasting it so adds a copy of the node.
TEST_F(PaletteBarScript, PasteSpecialOffersTheClipboardsFormats) {
  const std::vector<std::string> sections = Run(std::string(kOpenShapes) +
                                                "click view 20 20\n"             // 2
                                                "click view 329 262\n"           // 3 Hello
                                                "menu Edit>Copy\n"               // 4
                                                "menu Edit>Paste Special...\n"   // 5
                                                "dump items dialog/#7203\n"      // 6
                                                "key dialog Return\n"            // 7
                                                "dump selection\n");             // 8
  EXPECT_EQ(sections[6], "Unformatted Text\t0,0,259,16\nKorvane Object\t0,16,259,32\tselected\nok\n");
  EXPECT_EQ(sections[8].rfind("node 40 text Hello1 ", 0), 0u) << sections[8];
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// The custom page's script on an X server: the main window shows, the page
// takes the pasted items, and the bar's picture is mostly the pages' grey.
TEST_F(PaletteBarScript, OnAnXServerThePaletteIsDrawn) {
  World();
  const std::string png = folder + "/palette.png";
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 780));
  const std::string paste = "rclick bar:Palette/#21218 20 20\nmenu Paste\n";
  const std::string scriptPath = folder + "/screen_script.txt";
  std::ofstream(scriptPath) << kOpenShapes << "click view 137 70\nmenu Edit>Copy\n"
                            << "select bar:Palette/SysTabControl32 Custom\n"
                            << paste << paste << "wait-idle 1\ndump items bar:Palette/#21218\npng bar:Palette " << png
                            << "\n";
  const std::string outPath = folder + "/screen.out";
  const std::string command = "exec env " + preamble + "KORVANE_HOME=" + folder + "/home TMP=" + folder +
                              "/home/tmp DISPLAY=" + screen.display() + " KORVANE_HEADLESS=0 " +
                              std::string(KORVANE_OUTPUT_DIR) + "/korbench --size 1000x800 --script " + scriptPath +
                              " \"" + World() + "\" >" + outPath + " 2>" + folder + "/screen.err";
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() + " xdotool search --name '^demo.kpx - Korvane Studio$' 2>/dev/null");
  screen.Stop();
  std::ifstream in(outPath);
  const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(run.search.empty());
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << out;
  EXPECT_NE(out.find("Box\t0,0,76,68\nBox1\t76,0,152,68\nok\n"), std::string::npos) << out;

  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  int grey = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF) == 0x4D4D4D) ++grey;
  cairo_surface_destroy(picture);
  EXPECT_GE(3 * grey, width * height) << grey << " of " << width * height;
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// Add to Custom Palette and Set as Default, from the design view's context
// menu and from the world tree's: the custom page gains a copy named like
// the node, and a new rectangle takes the look of the rectangle made the
// default (Rect12 blue from the tree, then Box red from the view).
TEST_F(PaletteBarScript, ANodeJoinsTheCustomPageAndBecomesTheTemplateOfItsKind) {
  const std::string tree = "bar:World/#17133";
  const std::vector<std::string> sections =
      Run(std::string(kOpenShapes) +                                         // 0, 1
          "rclick view 137 70\n"                                            // 2 on Box
          "menu Add to Custom Palette\n"                                    // 3
          "select " + tree + " demo.kpx>Scenes>Shapes>Level1>Rect12\n" +    // 4
          "key " + tree + " Shift+F10\n" +                                  // 5
          "menu Add to Custom Palette\n"                                    // 6
          "select bar:Palette/SysTabControl32 Custom\n"                     // 7
          "dump items bar:Palette/#21218\n"                                 // 8
          "key " + tree + " Shift+F10\n" +                                  // 9
          "menu Set as Default\n"                                           // 10
          "command 41008\n"                                                 // 11
          "dump nodes\n"                                                    // 12
          "click view 137 70\n"                                             // 13 Box alone selected
          "rclick view 137 70\n"                                            // 14
          "menu Set as Default\n"                                           // 15
          "command 41008\n"                                                 // 16
          "dump nodes\n");                                                  // 17
  EXPECT_EQ(sections[3], "ok\n");
  EXPECT_EQ(sections[6], "ok\n");
  EXPECT_EQ(sections[8], "Box\t0,0,76,68\nRect12\t76,0,152,68\nok\n");
  EXPECT_EQ(sections[10], "ok\n");
  const auto node = [](const std::string& dump, const std::string& name) {
    const size_t at = dump.find("node 37 rectangle " + name + "\n");
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find("    node", at + 1) - at);
  };
  // A new object takes its template's name as the stem of its own.
  EXPECT_NE(node(sections[12], "Rect1").find("prop 21.1001 16711680 | 16711680"), std::string::npos)
      << sections[12];
  EXPECT_EQ(sections[15], "ok\n");
  EXPECT_NE(node(sections[17], "Box1").find("prop 21.1001 255 | 255"), std::string::npos) << sections[17];
}

}  // namespace KORVANE_FILE_NAMESPACE
