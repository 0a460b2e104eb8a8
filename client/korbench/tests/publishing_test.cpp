// Compiling and publishing a world, through korproj as a program: the
// compile's output and world, the two-tier world file's streams, the
// three-tier world folder and its XML exports, the scene XML export, and the
// failures that publish nothing. The fixtures: Shop (Main, a red rectangle
// of 100 inches with a second level from 50; Other, a blue one; the image
// logo) and Bad (Shop and Loose, a crosstab row alone, which does not
// compile).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/project/publish_services.h"
#include "client/korbench/project/publish_wizard.h"
#include "client/korbench/project/published_world.h"
#include "platform/kernel/tests/file_text.h"
#include "winext/app/internet_session.h"
#include "client/korbench/project/web_page.h"
#include "client/korbench/tests/korweb_process.h"
#include "client/korbench/tests/project_test_support.h"
#include "datapak/temp_file.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::LinesBeginningWith;
using korvane::test::ReadText;

const std::string kImage =
    std::filesystem::path(__FILE__).parent_path().string() + "/data/kvscene/form.png";

korvane::test::ProgramOutput Tool(const std::string& tool, const std::string& arguments) {
  return korvane::test::RunProgram("LSAN_OPTIONS=print_suppressions=0 " + std::string(KORVANE_OUTPUT_DIR) + "/" +
                                   tool + " " + arguments);
}

// The stream names of a world file, in order (each name is stored before
// its bytes; the names end in the part extensions).
std::vector<std::string> Streams(const std::string& path) {
  const std::string bytes = ReadText(path);
  std::vector<std::string> names;
  const std::regex name("[A-Za-z_]+\\.(gbl|kwa|scn|img|qry|xfl)");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), name); it != std::sregex_iterator(); ++it)
    names.push_back(it->str());
  return names;
}

// The fixtures' worlds are made once for the suite, in a folder of their
// own; each test publishes into a folder of its own.
class Publishing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = std::string(std::getenv("TMP")) + "/publishing_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    s_worlds = pattern;
    const std::string scenes = s_worlds + "/shop.txt";
    std::ofstream(scenes) << "scene Main\nlevel 100\nnode 37 Box\nset Box 1 =pt(0, 0)\nset Box 2 100\n"
                             "set Box 3 100\nset Box 21.1001 255\nlevel 50\nnode 37 Small\n"
                             "scene Other\nlevel\nnode 37 Blue\nset Blue 2 100\nset Blue 3 100\n"
                             "set Blue 21.1001 16711680\n";
    std::ofstream(s_worlds + "/bad.txt") << "scene Loose\nlevel\nnode 8 R1\nnode 7 R1C in R1\n";
    if (Tool("kvscene", "build " + scenes + " " + s_worlds + "/shop.ksl").status != 0 ||
        Tool("kvscene", "build " + s_worlds + "/bad.txt " + s_worlds + "/bad.ksl").status != 0)
      return;
    s_shop = MakeWorld("Shop", "");
    s_bad = MakeWorld("Bad", "import-scenes " + s_worlds + "/bad.ksl\n");
    s_evil = MakeWorld("Evil", "rename-scene Other ../evil\n");
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    if (!s_worlds.empty()) std::filesystem::remove_all(s_worlds, ignored);
  }
  void SetUp() override {
    ASSERT_FALSE(s_shop.empty());
    ASSERT_FALSE(s_bad.empty());
    ASSERT_FALSE(s_evil.empty());
  }

  // A saved world of the Shop scenes, the image and the extra lines; empty
  // when it could not be made.
  static std::string MakeWorld(const std::string& name, const std::string& extra) {
    const std::string script = s_worlds + "/" + name + ".kps";
    std::ofstream(script) << "import-scenes " << s_worlds << "/shop.ksl\ninsert-image logo " << kImage
                          << "\nstart-scene Main\ndelete-scene Scene1\n"
                          << extra;
    const std::string world = s_worlds + "/" + name + "/" + name + ".kpx";
    return Tool("korproj", "script " + script + " --save " + world).status == 0 ? world : std::string();
  }

  static inline std::string s_worlds, s_shop, s_bad, s_evil;
  korvane::test::ScopedTestFolder m_folder;
  const std::string& m_shop = s_shop;
  const std::string& m_bad = s_bad;
};

// A name becomes a part's file name only when the file stays in the part
// folder: something besides white space, no separator or zero byte, no
// leading dot.
TEST(PublishableNames, StayInThePartFolder) {
  const struct {
    const char* name;
    int length;
    bool publishable;
  } cases[] = {
      {"Main", 4, true},     {"a b", 3, true},    {" .x", 3, true},   {"x.y", 3, true},  {"", 0, false},
      {" \t\r\n\v\f", 6, false}, {".", 1, false}, {"..", 2, false}, {".x", 2, false}, {"a/b", 3, false},
      {"a\\b", 3, false},  {"a\0b", 3, false}, {"../evil", 7, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsPublishableName(CString(c.name, c.length)), c.publishable) << '"' << std::string(c.name, c.length) << '"';
}

TEST_F(Publishing, TheCompileReportsLeftOutScenesAndRegistersImagesFirst) {
  const auto shop = Tool("korproj", "compile " + m_shop);
  EXPECT_EQ(shop.status, 0) << shop.text;
  EXPECT_EQ(LinesBeginningWith(shop.text, "output "),
            (std::vector<std::string>{"output 0 Compiling world Shop...", "output 0 World Shop compiled."}));
  EXPECT_EQ(LinesBeginningWith(shop.text, "world "), std::vector<std::string>{"world Shop initial Main"});

  // A scene that does not compile is left out, and the compile says so
  // instead of claiming success.
  const auto bad = Tool("korproj", "compile " + m_bad);
  EXPECT_EQ(LinesBeginningWith(bad.text, "output "),
            (std::vector<std::string>{"output 0 Compiling world Bad...",
                                      "output 1 Error: no table holds the row 'R1': it cannot be shown in the scene.",
                                      "output 1 The scene Loose could not be compiled.",
                                      "output 2 World Bad compiled; 1 scene(s) left out."}));
  EXPECT_EQ(LinesBeginningWith(bad.text, "scene "),
            (std::vector<std::string>{"scene Main hidden 0 adhoc 1", "scene Other hidden 0 adhoc 1"}));
  EXPECT_EQ(LinesBeginningWith(bad.text, "identifier "),
            (std::vector<std::string>{"identifier 2 logo", "identifier 0 Main", "identifier 0 Other",
                                      "identifier 0 Loose"}));
}

// The compile's event methods, the nodes of an opened world with their
// values and methods, and colour maps and an SQL query on a new connection
// inserted by a script.
TEST_F(Publishing, KorprojListsEventsNodesAndInsertsColourMaps) {
  const std::string edit = m_folder.Path() + "/edit.txt", scenes = m_folder.Path() + "/clicks.ksl";
  std::ofstream(edit) << "drilldown Box Other\n";
  ASSERT_EQ(Tool("kvscene", "edit " + s_worlds + "/shop.ksl " + edit + " " + scenes).status, 0);
  const std::string script = m_folder.Path() + "/clicks.kps";
  std::ofstream(script) << "import-scenes " << scenes << "\ndelete-scene Scene1\ninsert-colormap\ninsert-colormap Heat\n";
  const std::string world = m_folder.Path() + "/Clicks/Clicks.kpx";
  ASSERT_EQ(Tool("korproj", "script " + script + " --save " + world).status, 0);

  const auto compiled = Tool("korproj", "compile " + world + " --events");
  EXPECT_EQ(compiled.status, 0) << compiled.text;
  EXPECT_EQ(LinesBeginningWith(compiled.text, "event "),
            std::vector<std::string>{"event Main Box Click"}) << compiled.text;
  EXPECT_EQ(LinesBeginningWith(Tool("korproj", "compile " + world).text, "event "), std::vector<std::string>{});

  const auto opened = Tool("korproj", "open " + world + " --dump --nodes");
  EXPECT_EQ(opened.status, 0) << opened.text;
  EXPECT_EQ(LinesBeginningWith(opened.text, "node "),
            (std::vector<std::string>{"node Main Level1 Box rectangle", "node Main Level2 Small rectangle",
                                      "node Other Level1 Blue rectangle"}));
  EXPECT_EQ(LinesBeginningWith(opened.text, "value Main Box 21"),
            std::vector<std::string>{"value Main Box 21.1001 255"});
  EXPECT_EQ(LinesBeginningWith(opened.text, "value Other Blue 2 "), std::vector<std::string>{"value Other Blue 2 100"});
  EXPECT_EQ(LinesBeginningWith(opened.text, "method "), std::vector<std::string>{"method Main Box Click 1 "});
  EXPECT_EQ(LinesBeginningWith(opened.text, "resource "),
            (std::vector<std::string>{"resource ColorSeq1", "resource Colormap1", "resource Heat"}));

  const std::string queries = m_folder.Path() + "/queries.kps";
  std::ofstream(queries) << "insert-query Sales Store StoreDsn \"SELECT 1 AS one\"\ndump\n";
  const auto inserted = Tool("korproj", "script " + queries);
  EXPECT_EQ(LinesBeginningWith(inserted.text, "query "),
            std::vector<std::string>{"query Sales Store"}) << inserted.text;
  EXPECT_EQ(LinesBeginningWith(inserted.text, "connection "), std::vector<std::string>{"connection Store StoreDsn "});
  // Without --dump, --nodes is no option of open.
  EXPECT_EQ(Tool("korproj", "open " + world + " --nodes").status, 2);
}

TEST_F(Publishing, ATwoTierWorldFileHoldsEveryPartInOrder) {
  const std::string world = m_folder.Path() + "/o/Shop.kor";
  const auto run = Tool("korproj", "publish " + m_shop + " " + world);
  ASSERT_EQ(run.status, 0) << run.text;
  EXPECT_EQ(Streams(world), (std::vector<std::string>{"Shop.gbl", "Shop.kwa", "Main.scn", "Other.scn", "logo.img"}));
  EXPECT_EQ(ReadText(world).substr(0, 6), "REZUVU");
  EXPECT_EQ(LinesBeginningWith(run.text, "output 0 World Shop published"),
            std::vector<std::string>{"output 0 World Shop published as Shop."});
  // Nothing but the world file is left: the parts went with their scratch folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path() + "/o"),
                          std::filesystem::directory_iterator()),
            1);
  for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
    EXPECT_EQ(entry.path().filename().string().rfind("~kpub", 0), std::string::npos) << entry.path();
}

// Compile and publish writes the world its check compiled, once: the file is
// byte for byte what a publish that compiles the world itself writes, also
// when the profile names another start scene than the world had.
TEST_F(Publishing, ThePublishedFileIsTheWorldOfOneCompile) {
  KcProjectDoc document;
  ASSERT_TRUE(document.OnOpenDocument(m_shop.c_str()));
  auto publish = [&](const std::string& folder, bool checkedFirst) {
    KcPublishProfile profile;
    document.PreparePublishProfile(&profile);
    profile.startScene = "Other";
    profile.threeTier = false;
    profile.uploadToServer = false;
    profile.createPages = false;
    profile.testAction = 0;
    std::filesystem::create_directories(folder);
    profile.SetOutputPath((folder + "/Shop.kor").c_str());
    return checkedFirst ? document.CompileAndPublish(&profile) : document.PublishWithProfile(&profile, nullptr);
  };
  const std::string checked = m_folder.Path() + "/checked";
  const std::string single = m_folder.Path() + "/single";
  ASSERT_TRUE(publish(checked, true));
  ASSERT_TRUE(publish(single, false));
  EXPECT_EQ(Streams(single + "/Shop.kor"),
            (std::vector<std::string>{"Shop.gbl", "Shop.kwa", "Main.scn", "Other.scn", "logo.img"}));
  EXPECT_EQ(ReadText(checked + "/Shop.kor"), ReadText(single + "/Shop.kor"));
}

TEST_F(Publishing, AThreeTierWorldFolderHoldsThePartsAndTheirXml) {
  const std::string world = m_folder.Path() + "/t/Shop.kor";
  const auto run = Tool("korproj", "publish " + m_shop + " " + world + " --three-tier");
  ASSERT_EQ(run.status, 0) << run.text;
  EXPECT_EQ(Streams(world), std::vector<std::string>{"Shop.gbl"});
  std::vector<std::string> parts;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path() + "/t/Shop"))
    parts.push_back(entry.path().filename().string());
  std::sort(parts.begin(), parts.end());
  EXPECT_EQ(parts, (std::vector<std::string>{"Main.scene.xml", "Main.scn", "Other.scene.xml", "Other.scn",
                                             "Shop.gbl.xml", "Shop.kwa", "Shop.kwa.xml", "logo.img"}));
  for (const std::string& part : parts) {
    if (part.size() < 4 || part.substr(part.size() - 4) != ".xml") continue;
    EXPECT_EQ(std::system(("xmllint --noout '" + m_folder.Path() + "/t/Shop/" + part + "'").c_str()), 0) << part;
  }
  // Publishing again replaces every part whole.
  ASSERT_EQ(Tool("korproj", "publish " + m_shop + " " + world + " --three-tier").status, 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path() + "/t/Shop"),
                          std::filesystem::directory_iterator()),
            8);
}

// FNV-1a (64 bits) of the bytes, in hexadecimal.
std::string Digest(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// A world of every kind the compile walks (groups, panels, links, levels
// with entries, data sets and forms on a query, wormholes, event methods at
// several levels and inside groups, an image) publishes the same bytes,
// two-tier and three-tier with the XML exports, as the compile and writer
// did before they were made faster.
TEST_F(Publishing, AWorldOfEveryKindPublishesTheBytesItAlwaysHas) {
  const std::string data = std::filesystem::path(kImage).parent_path().string() + "/";
  const std::string folder = m_folder.Path();
  {
    std::ofstream mixed(folder + "/mixed.txt");
    for (const char* fixture : {"links.txt", "levels.txt", "panel.txt"}) mixed << ReadText(data + fixture);
  }
  std::ofstream(folder + "/clicks.txt") << "drilldown Inside Second\ndrilldown R3 Links\ndrilldown Inner Panels\n"
                                           "drilldown Lower Three\n";
  ASSERT_EQ(Tool("kvscene", "build " + folder + "/mixed.txt " + folder + "/plain.ksl").status, 0);
  ASSERT_EQ(Tool("kvscene", "edit " + folder + "/plain.ksl " + folder + "/clicks.txt " + folder + "/mixed.ksl").status, 0);
  ASSERT_EQ(Tool("kvscene", "build " + data + "data.txt " + folder + "/data.ksl").status, 0);
  ASSERT_EQ(Tool("kvscene", "build " + data + "wormhole.txt " + folder + "/wormhole.ksl").status, 0);
  std::ofstream(folder + "/mixed.kps") << "insert-query Orders Conn1 Sales \"SELECT 1 AS X, 2 AS OrderId\"\n"
                                       << "import-scenes " << folder << "/data.ksl\nimport-scenes " << folder
                                       << "/wormhole.ksl\nimport-scenes " << folder << "/mixed.ksl\ninsert-image logo "
                                       << kImage << "\nstart-scene Main\ndelete-scene Scene1\ndelete-scene Broken\n";
  const std::string world = folder + "/Mixed/W.kpx";
  ASSERT_EQ(Tool("korproj", "script " + folder + "/mixed.kps --save " + world).status, 0);
  const auto events = Tool("korproj", "compile " + world + " --events");
  ASSERT_EQ(LinesBeginningWith(events.text, "event "),
            (std::vector<std::string>{"event Links Box.Inside Click", "event Links Lower Click",
                                      "event Three G.Inner Click", "event Three R3 Click"}))
      << events.text;

  ASSERT_EQ(Tool("korproj", "publish " + world + " " + folder + "/two/W.kor").status, 0);
  ASSERT_EQ(Tool("korproj", "publish " + world + " " + folder + "/three/W.kor --three-tier").status, 0);
  std::vector<std::string> digests{"W.kor " + Digest(ReadText(folder + "/two/W.kor")),
                                   "three W.kor " + Digest(ReadText(folder + "/three/W.kor"))};
  std::vector<std::string> parts;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/three/W"))
    parts.push_back(entry.path().filename().string());
  std::sort(parts.begin(), parts.end());
  for (const std::string& part : parts) digests.push_back(part + " " + Digest(ReadText(folder + "/three/W/" + part)));
  // (Each scene holds its built-in Default viewpoint, as a scene made in the
  // studio does.)
  EXPECT_EQ(digests, (std::vector<std::string>{
                         "W.kor 03afa5634acb0afa",           "three W.kor 0e1df5aded9b32a8",
                         "Links.scene.xml 06c998b161695f07", "Links.scn 54c8e2ba9c5b74b2",
                         "Main.scene.xml 2fd4cf10f5e814a1",  "Main.scn 26b945efc92d6e0e",
                         "Main2.scene.xml 5a1a3e99839dbcba", "Main2.scn 6c92ce2cdc9d9b6b",
                         "Orders.qry a9c11117a0d30d62",      "Orders.qry.xml 01e568a0b0f0b7f4",
                         "Other.scene.xml e9cb131bed244846", "Other.scn 9cb230e4b83810bf",
                         "Panels.scene.xml 320b4e3165899583", "Panels.scn 37c797ff964db071",
                         "Second.scene.xml 1b30b5e0ebd8ba21", "Second.scn e7d7e11406458987",
                         "Three.scene.xml f7ccab7521b41f5e", "Three.scn 40af3223ed088afc",
                         "W.gbl.xml e02ab3b04f0b4d4a",       "W.kwa 8f65aa7aa00bdcb9",
                         "W.kwa.xml 6653698f66c3fa27",       "logo.img f04885f8f4a8177c"}));
}

TEST_F(Publishing, TheSceneExportHoldsLevelsWithTheirZoomAndEveryNode) {
  const std::string xml = m_folder.Path() + "/m.xml";
  ASSERT_EQ(Tool("korproj", "export-scene " + m_shop + " Main " + xml).status, 0);
  const std::string text = ReadText(xml);
  EXPECT_NE(text.find("<TSKS:KorvaneScene xmlns:TSKS="), std::string::npos);
  EXPECT_NE(text.find("<TSKS:name>Main</TSKS:name><TSKS:parameters>"), std::string::npos);
  EXPECT_NE(text.find("<TSKS:objects><TSKS:scene><TSKS:name>Main</TSKS:name>"), std::string::npos);
  EXPECT_NE(text.find("<TSKS:level><TSKS:name>Level1</TSKS:name><TSKS:zoom>0.0</TSKS:zoom>"), std::string::npos);
  EXPECT_NE(text.find("<TSKS:level><TSKS:name>Level2</TSKS:name><TSKS:zoom>2</TSKS:zoom>"), std::string::npos);
  for (const char* node : {"Box", "Small"}) {
    const size_t at = text.find(std::string("<TSKS:rectangle><TSKS:name>") + node + "</TSKS:name>");
    ASSERT_NE(at, std::string::npos) << node;
    const size_t end = text.find("</TSKS:rectangle>", at);
    EXPECT_NE(text.substr(at, end - at).find("<TSKS:XAxisAssigned>"), std::string::npos) << node;
    EXPECT_NE(text.substr(at, end - at).find("<TSKS:YAxisAssigned>"), std::string::npos) << node;
  }
  EXPECT_EQ(std::system(("xmllint --noout '" + xml + "'").c_str()), 0);
}

TEST_F(Publishing, FailuresPublishNothing) {
  // A world that misses a scene is not published.
  const std::string badWorld = m_folder.Path() + "/b/Bad.kor";
  const auto bad = Tool("korproj", "publish " + m_bad + " " + badWorld);
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(LinesBeginningWith(bad.text, "output 1 Publishing"),
            std::vector<std::string>{"output 1 Publishing world Bad failed."});
  EXPECT_FALSE(std::filesystem::exists(badWorld));

  // A world file that cannot be written.
  const auto unwritable = Tool("korproj", "publish " + m_shop + " /proc/none/x.kor");
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(LinesBeginningWith(unwritable.text, "output 1 The file"),
            std::vector<std::string>{"output 1 The file /proc/none/x.kor cannot be opened for writing."});
  EXPECT_FALSE(std::filesystem::exists("/proc/none/x.kor"));

  // A scene whose name would leave the world folder stops publishing
  // before anything is written, named.
  const auto escaped = Tool("korproj", "publish " + s_evil + " " + m_folder.Path() + "/e/Evil.kor --three-tier");
  EXPECT_EQ(escaped.status, 1);
  EXPECT_EQ(LinesBeginningWith(escaped.text, "output 1 The name"),
            std::vector<std::string>{"output 1 The name '../evil' cannot be published: a file of that name would "
                                     "not stay in the world's folder. Rename it first."});
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/e/Evil.kor"));
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/e/Evil"));
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/evil.scn"));
}

extern "C" char** environ;

// The share of the picture's pixels that are plainly red, 0 when it
// cannot be read.
double RedShare(const std::string& png) {
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  double share = 0;
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
    const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    long red = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        red += ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60 ? 1 : 0;
      }
    share = width * height > 0 ? static_cast<double>(red) / (width * height) : 0;
  }
  cairo_surface_destroy(picture);
  return share;
}

// The world data server's library, in the test's own registry: korscope
// opens a two-tier world through it, and korweb serves scenes with it.
bool RegisterWorldServer() {
  return Tool("korreg", "register " + std::string(KORVANE_OUTPUT_DIR) + "/libkorserver.so").status == 0;
}

korvane::test::ProgramOutput ShowWorld(const std::string& world, const std::string& png) {
  return Tool("korscope", world + " --png " + png + " --size 400x300 2>&1");
}

// The script lines that take the studio's wizard to a two-tier world file:
// the tier, then the name page, where each bad name is refused and the
// page stays, then no test in the viewer, then Finish.
std::string TwoTierWizardScript(const std::string& folder) {
  return "click dialog/#8131 5 5\n"
         "click dialog/#12324 5 5\n"
         "type dialog/#7239 " + folder + "/a?b.kor\n"
         "click dialog/#12324 5 5\n"
         "type dialog/#7239 " + folder + "/x.txt\n"
         "click dialog/#12324 5 5\n"
         "dump windows dialog\n"
         "type dialog/#7239 " + folder + "/o/Shop.kor\n"
         "click dialog/#12324 5 5\n"
         "click dialog/#8023 5 5\n"
         "click dialog/#12324 5 5\n"
         "click dialog/#12325 5 5\n"
         "wait-idle\n"
         "dump output\n";
}

// The studio, headless, compiles through its Tools menu and publishes
// through the wizard: bad file names are refused with the system's texts
// while the name page stays, and the world file it writes shows the red
// scene in korscope.
TEST_F(Publishing, TheStudioPublishesATwoTierWorldThroughItsWizard) {
  const std::string script = m_folder.Path() + "/publish.txt";
  std::filesystem::create_directories(m_folder.Path() + "/o");
  std::ofstream(script) << "menu Tools>Compile World\nwait-idle\ndump output\n"
                        << "menu Tools>Compile and Publish...\n"
                        << TwoTierWizardScript(m_folder.Path());
  const auto run = Tool("korbench", "--headless --size 900x700 --script " + script + " " + m_shop + " 2>/dev/null");
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_EQ(LinesBeginningWith(run.text, "failed"), std::vector<std::string>{}) << run.text;
  EXPECT_EQ(LinesBeginningWith(run.text, "0 World Shop compiled.").size(), 2u) << run.text;
  EXPECT_EQ(LinesBeginningWith(run.text, "message "),
            (std::vector<std::string>{"message A file name cannot contain any of the characters * ? \" < > |.",
                                      "message Only the extension .kor is valid for a world file."}));
  EXPECT_EQ(LinesBeginningWith(run.text, "KcDynWizardDlg "),
            std::vector<std::string>{"KcDynWizardDlg #0 \"Publish World: World File\" 0,0,509,337"});
  EXPECT_EQ(LinesBeginningWith(run.text, "0 World Shop published"),
            std::vector<std::string>{"0 World Shop published as Shop."});
  const std::string world = m_folder.Path() + "/o/Shop.kor";
  EXPECT_EQ(Streams(world), (std::vector<std::string>{"Shop.gbl", "Shop.kwa", "Main.scn", "Other.scn", "logo.img"}));
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/a?b.kor"));
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/x.txt"));

  const std::string png = m_folder.Path() + "/p.png";
  ASSERT_TRUE(RegisterWorldServer());
  const auto viewer = ShowWorld(world, png);
  EXPECT_EQ(viewer.status, 0) << viewer.text;
  EXPECT_GT(RedShare(png), 0.3);
}

// The wizard on an X server of the test's own: while it waits, the window
// titled by its page is on the screen, and its picture is written.
TEST_F(Publishing, OnAnXServerTheWizardIsOnTheScreen) {
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 760));
  const std::string script = m_folder.Path() + "/screen.txt";
  const std::string png = m_folder.Path() + "/w.png";
  std::ofstream(script) << "command 47109\nwait-idle 4\npng dialog " << png << "\nkey dialog Escape\n";
  const std::string out = m_folder.Path() + "/screen.out";
  const std::string command = "exec env DISPLAY=" + screen.display() + " KORVANE_HEADLESS=0 " +
                              std::string(KORVANE_OUTPUT_DIR) + "/korbench --size 900x700 --script " + script + " " +
                              m_shop + " >" + out + " 2>/dev/null";
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command,
      "DISPLAY=" + screen.display() + " xdotool search --name '^Publish World: ' getwindowname 2>/dev/null");
  screen.Stop();
  EXPECT_EQ(run.search, "Publish World: Where the World Goes\n");
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << ReadText(out);
  EXPECT_EQ(LinesBeginningWith(ReadText(out), "failed"), std::vector<std::string>{}) << ReadText(out);
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(picture), 509);
  EXPECT_EQ(cairo_image_surface_get_height(picture), 337);
  cairo_surface_destroy(picture);
}


using korbench_test::Korweb;

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The studio uploads a three-tier world to korweb over https: the
// certificate accepted and the login typed once (for the wizard's first
// request), the parts, the access file and the world file sent by the
// upload thread behind its status dialog, then the web page, which
// korscope opens from a plain-http korweb.
TEST_F(Publishing, AWorldIsUploadedToTheWorldWebServerWithItsPage) {
  Korweb korweb(m_folder.Path(), "");
  ASSERT_FALSE(korweb.Origin().empty()) << korweb.Log();
  korbench_test::ScopedTempFilePath scratch(m_folder.Path());
  ASSERT_TRUE(scratch.Taken());
  korbench_test::ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  KcProjectDoc document;
  ASSERT_TRUE(document.OnOpenDocument(m_shop.c_str()));

  KcPublishProfile profile;
  document.PreparePublishProfile(&profile);
  profile.threeTier = true;
  profile.uploadToServer = true;
  profile.serverURL = (korweb.Origin() + "/").c_str();
  profile.SetOutputPath(profile.serverURL + "Shop.kor");
  profile.createPages = true;
  profile.activeXPage = true;
  profile.activeXPageName = "ShopAx.htm";
  profile.testAction = 0;
  // The wizard's first request: the certificate question (Yes) and the login.
  answers.boxButtons = {IDYES};
  answers.dialogAnswers.push_back(korvane::DialogAnswer{
      {korvane::DialogControlValue::Text(2040, "pub"), korvane::DialogControlValue::Text(2041, "letmein")}, IDOK});
  KcInternetSession* session = GetStudioInternetSession();
  ASSERT_NE(session, nullptr);
  CString error;
  ASSERT_TRUE(session->CanPublishToRemoteFolder(profile.serverURL, true, nullptr, &error)) << error.GetString();

  ASSERT_TRUE(document.PublishWithProfile(&profile, nullptr)) << korweb.Log();
  EXPECT_EQ(Streams(korweb.Worlds() + "/Shop.kor"), std::vector<std::string>{"Shop.gbl"});
  EXPECT_EQ(FolderNames(korweb.Worlds() + "/Shop"),
            (std::vector<std::string>{"Main.scene.xml", "Main.scn", "Other.scene.xml", "Other.scn", "Shop.gbl.xml",
                                      "Shop.kwa", "Shop.kwa.xml", "logo.img"}));
  const std::string page = ReadText(korweb.Worlds() + "/ShopAx.htm");
  EXPECT_EQ(page.substr(0, 15), "<!DOCTYPE html>");
  EXPECT_NE(page.find("<meta name=\"korvane-world\" content=\"Shop.kor\">"), std::string::npos) << page;
  for (const std::string& name : FolderNames(korweb.Worlds()))
    EXPECT_EQ(name.find(".korweb-upload-"), std::string::npos) << name;

  // The published page over plain http: korscope reads the world it names
  // and shows the red scene. Publishing there is refused with korweb's
  // text, and no login is asked for.
  {
    ASSERT_TRUE(RegisterWorldServer());
    Korweb plain(m_folder.Path(), "", korweb.Worlds());
    ASSERT_FALSE(plain.Origin().empty()) << plain.Log();
    const std::string png = m_folder.Path() + "/page.png";
    const auto viewer = ShowWorld(plain.Origin() + "/ShopAx.htm", png);
    EXPECT_EQ(viewer.status, 0) << viewer.text;
    EXPECT_GT(RedShare(png), 0.3);
    answers.dialogs.clear();
    EXPECT_FALSE(session->CanPublishToRemoteFolder((plain.Origin() + "/").c_str(), true, nullptr, &error));
    EXPECT_STREQ(error.GetString(), "Publishing to this server needs https");
    EXPECT_EQ(answers.dialogs, std::vector<int>{});
  }

  // An upload the server refuses (a 200 KB image over its limit) fails the
  // publish with the server's text, and the new world leaves neither its
  // world file nor its access file there.
  Korweb small(m_folder.Path() + "/small", "--max-upload-bytes 8192");
  ASSERT_FALSE(small.Origin().empty()) << small.Log();
  const std::string bitmap = m_folder.Path() + "/big.bmp";
  {
    const int side = 256;
    const uint32_t pixels = side * side * 3, size = 54 + pixels;
    std::string bytes = "BM";
    const auto put = [&](uint32_t value, int count) {
      for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(size, 4), put(0, 4), put(54, 4), put(40, 4), put(side, 4), put(side, 4), put(1, 2), put(24, 2);
    put(0, 4), put(pixels, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    uint32_t seed = 12345;
    for (uint32_t i = 0; i < pixels; ++i) bytes += static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    std::ofstream(bitmap, std::ios::binary) << bytes;
  }
  auto* picture = new KcPicture;
  ASSERT_TRUE(picture->CreateFromFile(bitmap.c_str()));
  auto* image = new KcStockImage("big", picture);
  picture->Release();
  ASSERT_TRUE(document.InsertStockImage(image));
  image->Release();
  profile.serverURL = (small.Origin() + "/").c_str();
  profile.SetOutputPath(profile.serverURL + "Big.kor");
  profile.createPages = false;
  answers.boxButtons = {IDYES};
  answers.dialogAnswers.push_back(korvane::DialogAnswer{
      {korvane::DialogControlValue::Text(2040, "pub"), korvane::DialogControlValue::Text(2041, "letmein")}, IDOK});
  ASSERT_TRUE(session->CanPublishToRemoteFolder(profile.serverURL, true, nullptr, &error)) << error.GetString();
  answers.boxes.clear();
  EXPECT_FALSE(document.PublishWithProfile(&profile, nullptr));
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(small.Worlds() + "/Big.kor"));
  EXPECT_FALSE(std::filesystem::exists(small.Worlds() + "/Big/Big.kwa"));
  for (const std::string& name : FolderNames(small.Worlds() + "/Big"))
    EXPECT_EQ(name.find(".korweb-upload-"), std::string::npos) << name;
}

// The placeholders of a page template: any letter case, values not scanned
// again, an unknown "%%" kept, the title and name escaped and the world
// file's path fit for an attribute.
// The Finish page of a three-tier world written into a folder says what
// it writes and where: the world file and beside it the folder of its
// components (or of its access file, the rest going into the repository),
// already as a world web server serving that folder wants them. An uploaded
// or two-tier world has no such line.
TEST(PublishInstructions, SayWhatIsWrittenAndWhere) {
  KcPublishProfile profile;
  profile.outputPath = "/srv/worlds/w/Shop.kor";
  profile.threeTier = true;
  profile.uploadToServer = false;
  const std::string components(BuildPublishInstructions(profile));
  EXPECT_NE(components.find("/srv/worlds/w/Shop.kor"), std::string::npos) << components;
  EXPECT_NE(components.find("/srv/worlds/w/Shop/"), std::string::npos) << components;
  EXPECT_EQ(components.find("Move"), std::string::npos) << components;
  profile.storeInRepository = true;
  const std::string access(BuildPublishInstructions(profile));
  EXPECT_NE(access.find("/srv/worlds/w/Shop/Shop.kwa"), std::string::npos) << access;
  EXPECT_EQ(access.find("Move"), std::string::npos) << access;
  profile.uploadToServer = true;
  EXPECT_TRUE(BuildPublishInstructions(profile).IsEmpty());
  profile.uploadToServer = false;
  profile.threeTier = false;
  EXPECT_TRUE(BuildPublishInstructions(profile).IsEmpty());
}

TEST(WebPages, PlaceholdersAreReplacedOnceAndEscaped) {
  KcPublishProfile profile;
  profile.SetOutputPath("/w/My World & <Co>'\".kor");
  profile.pageTitle = "Sales <2024> & \"more\"";
  profile.serverURL = "https://host/worlds";
  const CString page = ReplacePagePlaceholders(
      "<a href=\"%%WORLDFILE%%\">%%worldtitle%%</a> %%ROOTURL%% %%IEDOWNLOAD%% %%UNKNOWN%% %%% %%WorldName%%",
      profile);
  EXPECT_STREQ(page.GetString(),
               "<a href=\"/w/My%20World%20%26%20%3CCo%3E%27%22.kor\">Sales &lt;2024&gt; &amp; &quot;more&quot;</a> "
               "https://host/worlds Downloads/kor2ie.cab %%UNKNOWN%% %%% My World &amp; &lt;Co&gt;&#39;&quot;");
  profile.pageTitle = "%%WORLDNAME%%";
  EXPECT_STREQ(ReplacePagePlaceholders("%%WORLDTITLE%%", profile).GetString(), "%%WORLDNAME%%");
  EXPECT_STREQ(ReplacePagePlaceholders("plain text", profile).GetString(), "plain text");
  // Backslashes of a world file named in the page are doubled.
  profile.SetOutputPath("C:\\Worlds\\a b.kor");
  EXPECT_STREQ(ReplacePagePlaceholders("%%WORLDFILE%%", profile).GetString(), "C:\\\\Worlds\\\\a%20b.kor");
}

}  // namespace KORVANE_FILE_NAMESPACE
