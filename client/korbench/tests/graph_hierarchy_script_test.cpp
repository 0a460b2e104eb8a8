// The graph wizard's map, hierarchy and form kinds driven by korbench
// --script over korworld's orders world: the categories list them, their pages
// check what is typed, and each kind's graph equals kvfactory's build over
// the same query and answers; the linear map draws its boundaries and the
// trees their rows in korscope; the organisation tree is built on an X
// server of the test's own.
#include <cairo.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/graph_wizard_script_test.h"
#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::LineWith;
using korvane::test::DifferingPixels;
using korvane::test::Sections;

const std::string kBin = KORVANE_OUTPUT_DIR;
const char* const kTreeSql =
    "SELECT OrderId AS Id, OrderId / 2 AS Boss, Customer AS Label FROM Orders WHERE OrderId <= 31";
const char* const kBoundsSql =
    "SELECT '((' || X || ' 0, ' || (X + 1) || ' 0, ' || X || ' 1))' AS Boundary FROM Orders WHERE OrderId <= 20";

// The lines of the node named in a scene listing (kvscene tree --props, dump
// nodes), from its node line to the last line indented below it, each
// without the node line's indentation; the node's own location line is left
// out (the studio places a graph where it is dropped), and so is the data
// set's query property, which the wizard's query link leaves unset.
std::vector<std::string> Subtree(const std::string& listing, const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(listing);
  size_t indent = std::string::npos;
  for (std::string line; std::getline(in, line);) {
    const size_t own = line.find_first_not_of(' ');
    if (indent == std::string::npos) {
      if (line.find("node ") == own && line.size() >= name.size() + 1 &&
          line.compare(line.size() - name.size() - 1, std::string::npos, " " + name) == 0) {
        indent = own;
        lines.push_back(line.substr(own));
      }
      continue;
    }
    if (own == std::string::npos || own <= indent) break;
    if (own == indent + 2 && line.find("prop 1 ", own) == own) continue;
    if (line.find("prop -3 ", own) == own) continue;
    lines.push_back(line.substr(indent));
  }
  return lines;
}

// How many pixels of korscope's two pictures (800 by 600) differ inside the
// scene's canvas, leaving out the frame, the tool bar and the status bar,
// whose row count would tell the pictures apart without a row drawn; -1
// when either cannot be read.
long CanvasPixelsDiffering(const std::string& first, const std::string& second) {
  cairo_surface_t* a = cairo_image_surface_create_from_png(first.c_str());
  cairo_surface_t* b = cairo_image_surface_create_from_png(second.c_str());
  long differing = -1;
  constexpr int kLeft = 10, kTop = 80, kRight = 770, kBottom = 540;
  if (cairo_surface_status(a) == CAIRO_STATUS_SUCCESS && cairo_surface_status(b) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_width(a) == 800 && cairo_image_surface_get_width(b) == 800 &&
      cairo_image_surface_get_height(a) == 600 && cairo_image_surface_get_height(b) == 600) {
    differing = 0;
    for (int y = kTop; y < kBottom; ++y) {
      const auto* rowA = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) +
                                                           y * cairo_image_surface_get_stride(a));
      const auto* rowB = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) +
                                                           y * cairo_image_surface_get_stride(b));
      for (int x = kLeft; x < kRight; ++x) differing += (rowA[x] & 0xFFFFFF) != (rowB[x] & 0xFFFFFF) ? 1 : 0;
    }
  }
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
  return differing;
}

// The pixels of a picture that are not white; -1 when it cannot be read.
long NonWhitePixels(const std::string& path) {
  cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
  long count = -1;
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
    count = 0;
    for (int y = 0; y < cairo_image_surface_get_height(picture); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture) +
                                                          y * cairo_image_surface_get_stride(picture));
      for (int x = 0; x < cairo_image_surface_get_width(picture); ++x) count += (row[x] & 0xFFFFFF) != 0xFFFFFF;
    }
  }
  cairo_surface_destroy(picture);
  return count;
}

class GraphHierarchyScript : public korvane::test::StudioScriptTest {
 protected:
  // The sample database and world, and a world of its own whose queries are
  // the first query first, then the other (the query step starts on the
  // first); its path.
  std::string World(const char* first, const char* second) {
    const std::string demo = folder + "/demo";
    if (!std::filesystem::exists(demo + "/korvane.env")) {
      EXPECT_EQ(Run(kBin + "/korworld orders " + demo + " >/dev/null 2>&1"), 0);
      EXPECT_EQ(Run(kBin + "/korproj orders " + demo + " >/dev/null 2>&1"), 0);
      preamble = ". " + demo + "/korvane.env && ";
    }
    const std::string name = std::string(first) + "First";
    const std::string world = folder + "/" + name + "/" + name + ".kpx";
    if (std::filesystem::exists(world)) return world;
    std::ofstream(folder + "/" + name + ".txt")
        << "insert-query " << first << " Demo KorvaneDemo \"" << Sql(first) << "\"\n"
        << "insert-query " << second << " Demo KorvaneDemo \"" << Sql(second) << "\"\n"
        << "insert-scene Main\n";
    std::filesystem::create_directories(folder + "/" + name);
    EXPECT_EQ(Run(kBin + "/korproj script " + folder + "/" + name + ".txt --save " + world + " >/dev/null 2>&1"), 0);
    return world;
  }
  static const char* Sql(const std::string& query) { return query == "Tree" ? kTreeSql : kBoundsSql; }
  int Run(const std::string& command) {
    return korvane::test::RunCommand(preamble + Environment() + command).status;
  }
  // The script's sections on the world at 1000x800.
  std::vector<std::string> Script(const std::string& script, const std::string& world) {
    const std::string path = folder + "/script" + std::to_string(++m_scripts) + ".txt";
    std::ofstream(path) << script;
    const korvane::test::StudioRun run = korvane::test::RunCommand(
        preamble + Environment() + kBin + "/korbench --headless --size 1000x800 --script " + path + " " + world +
        " 2>/dev/null");
    return Sections(run.output);
  }
  // kvscene tree --props of kvfactory's build of the kind over the query.
  std::string FactoryTree(const std::string& id, const std::string& query, const std::string& options) {
    const std::string list = folder + "/kind" + id + ".ksl";
    const std::string queryOption = " --query \"" + query + "=" + Sql(query) + "\"";
    const korvane::test::StudioRun build = korvane::test::RunCommand(
        preamble + Environment() + kBin + "/kvfactory build " + id + " " + list + queryOption + " " + options +
        " 2>&1");
    EXPECT_EQ(build.status, 0) << build.output;
    return korvane::test::RunCommand(preamble + Environment() + kBin + "/kvscene tree " + list + " --props 2>&1")
        .output;
  }
  static std::string NewScene(const std::string& name) {
    return "menu Insert>New Scene\ntype dialog/#7104 " + name + "\nkey dialog Return\n";
  }

 private:
  int m_scripts = 0;
};

// The map, hierarchy and form categories list the kinds; the organisation
// page refuses an empty parent and a child equal to the parent in another
// case, typing a label checks add labels, and Finish builds kvfactory's
// tree: the two links, the shadowed box, the label and the middle line.
TEST_F(GraphHierarchyScript, TheOrganisationPageChecksItsFieldsAndFinishBuildsTheFactorysTree) {
  const std::string world = World("Tree", "Bounds");
  const std::vector<std::string> sections =
      Script(NewScene("Org") +                           // 0-2
                 "command 47066\n"                      // 3
                 "select dialog/#7204 Hierarchy\n"      // 4
                 "dump items dialog/#7210\n"            // 5
                 "select dialog/#7204 Map\n"            // 6
                 "dump items dialog/#7210\n"            // 7
                 "select dialog/#7204 Form\n"           // 8
                 "dump items dialog/#7210\n"            // 9
                 "select dialog/#7204 Hierarchy\n"      // 10
                 "select dialog/#7210 OrgChart\n"       // 11
                 "click dialog/#12324 5 5\n"            // 12 step 2
                 "click dialog/#12324 5 5\n"            // 13 step 3
                 "click dialog/#12324 5 5\n"            // 14 no parent
                 "select dialog/#7232 Boss\n"           // 15
                 "type dialog/#7236 boss\n"             // 16
                 "click dialog/#12324 5 5\n"            // 17 child is the parent
                 "dump windows dialog\n"                // 18
                 "select dialog/#7236 Id\n"             // 19
                 "dump windows dialog/#7256\n"          // 20
                 "type dialog/#7238 Label\n"            // 21
                 "dump windows dialog/#7256\n"          // 22
                 "click dialog/#12325 5 5\n"            // 23
                 "dump nodes Org\n",                    // 24
             world);
  ASSERT_EQ(sections.size(), 25u);
  const auto names = [](const std::string& items) {
    std::vector<std::string> found;
    std::istringstream in(items);
    for (std::string line; std::getline(in, line);)
      if (line != "ok") found.push_back(line.substr(0, line.find('\t')));
    return found;
  };
  EXPECT_EQ(names(sections[5]), (std::vector<std::string>{"ClusterGraph", "OrgChart", "InheritanceTree"}));
  EXPECT_EQ(names(sections[7]), std::vector<std::string>{"LinearMap"});
  EXPECT_EQ(names(sections[9]), std::vector<std::string>{"Form"});
  EXPECT_NE(sections[14].find("message Please supply a value"), std::string::npos) << sections[14];
  EXPECT_NE(sections[17].find("message The child column cannot be the same as the parent column."),
            std::string::npos)
      << sections[17];
  EXPECT_NE(LineWith(sections[18], {"\"Layout Wizard: Step 3\""}), "") << sections[18];
  EXPECT_EQ(LineWith(sections[20], {"#7256", "checked"}), "") << sections[20];
  EXPECT_NE(LineWith(sections[22], {"#7256", "checked"}), "") << sections[22];

  const std::vector<std::string> built = Subtree(sections[24], "OrgChart");
  ASSERT_FALSE(built.empty()) << sections[24];
  EXPECT_EQ(built, Subtree(FactoryTree("18145", "Tree", "--values Boss,Id,Label"), "OrgChart"));
  // The item: ParentLink, ChildLink, the box, the label, the middle line.
  std::string item;
  for (const std::string& line : built)
    if (line.find("      node ") == 0) item += line.substr(line.rfind(' ') + 1) + " ";
  EXPECT_EQ(item, "ParentLink ChildLink Rectangle1 Text1 Line1 ");
}

// The cluster graph, the inheritance tree, the linear map and the form from
// their pages equal kvfactory's builds with the same answers; the form is
// named Form.
TEST_F(GraphHierarchyScript, EachKindFromItsPagesEqualsTheFactorysBuild) {
  struct Kind {
    const char* name;
    const char* id;
    const char* first;
    const char* second;
    const char* category;
    const char* pages;
    const char* options;
  };
  const Kind kinds[] = {
      {"ClusterGraph", "18137", "Tree", "Bounds", "Hierarchy",
       "select dialog/#7232 Boss\nselect dialog/#7236 Id\n", "--values Boss,Id"},
      {"InheritanceTree", "18146", "Tree", "Bounds", "Hierarchy",
       "select dialog/#7232 Boss\nselect dialog/#7236 Id\ntype dialog/#7238 Label\n", "--values Boss,Id,Label"},
      {"LinearMap", "18139", "Bounds", "Tree", "Map", "click dialog/#12324 5 5\nselect dialog/#7066 Boundary\n",
       "--values Boundary"},
      {"Form", "18140", "Tree", "Bounds", "Form", "", ""},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string world = World(kind.first, kind.second);
    const std::string script = NewScene("Kind") + "command 47066\nselect dialog/#7204 " + kind.category +
                               "\nselect dialog/#7210 " + kind.name + "\nclick dialog/#12324 5 5\n" +
                               (std::string(kind.pages).empty() ? "" : "click dialog/#12324 5 5\n") + kind.pages +
                               "click dialog/#12325 5 5\ndump nodes Kind\n";
    const std::vector<std::string> sections = Script(script, world);
    ASSERT_FALSE(sections.empty());
    for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << section;
    const std::string node = std::string(kind.name) == "Form" ? "Form" : kind.name;
    const std::vector<std::string> built = Subtree(sections.back(), node);
    ASSERT_FALSE(built.empty()) << sections.back();
    EXPECT_EQ(built, Subtree(FactoryTree(kind.id, kind.first, kind.options), node));
    if (std::string(kind.name) == "LinearMap") {
      EXPECT_NE(LineWith(sections.back(), {"prop 1 =Boundary"}), "") << sections.back();
    }
    if (std::string(kind.name) == "Form") {
      EXPECT_NE(built[0].find("node 1201 "), std::string::npos) << built[0];
    }
  }
}

// The linear map's scene published and drawn by korscope over the sample
// and over a copy of it whose orders were deleted: the boundaries show.
TEST_F(GraphHierarchyScript, KorscopeDrawsTheLinearMapsBoundariesFromTheRows) {
  const std::string world = World("Bounds", "Tree");
  const std::vector<std::string> sections = Script(NewScene("Map") +
                                                       "command 47066\n"
                                                       "select dialog/#7204 Map\n"
                                                       "click dialog/#12324 5 5\n"
                                                       "click dialog/#12324 5 5\n"
                                                       "dump windows dialog/#7247\n"
                                                       "click dialog/#12324 5 5\n"
                                                       "select dialog/#7066 Boundary\n"
                                                       "click dialog/#12325 5 5\n"
                                                       "menu File>Save\n",
                                                   world);
  for (const std::string& section : sections) EXPECT_EQ(section.find("failed"), std::string::npos) << section;
  // The first run offers closed boundaries.
  ASSERT_GT(sections.size(), 7u);
  EXPECT_NE(LineWith(sections[7], {"#7247", "checked"}), "") << sections[7];
  std::ofstream(folder + "/start.txt") << "start-scene Map\nsave\n";
  ASSERT_EQ(Run(kBin + "/korproj script " + folder + "/start.txt " + world + " >/dev/null 2>&1"), 0);
  const std::string published = folder + "/Map.kor";
  ASSERT_EQ(Run(kBin + "/korproj publish " + world + " " + published + " >/dev/null 2>&1"), 0);
  ASSERT_EQ(Run(kBin + "/korreg register " + kBin + "/libkorserver.so >/dev/null 2>&1"), 0);
  const std::string full = folder + "/full.png";
  ASSERT_EQ(Run(kBin + "/korscope " + published + " --png " + full + " --size 800x600 >/dev/null 2>&1"), 0);
  ASSERT_EQ(korvane::test::RunCommand("sqlite3 " + folder + "/demo/data/demo.sqlite 'DELETE FROM Orders' 2>&1").status,
            0);
  const std::string empty = folder + "/empty.png";
  ASSERT_EQ(Run(kBin + "/korscope " + published + " --png " + empty + " --size 800x600 >/dev/null 2>&1"), 0);
  EXPECT_GE(DifferingPixels(full, empty), 100);
  EXPECT_GE(CanvasPixelsDiffering(full, empty), 100);
}

// The cluster graph, the organisation tree and the inheritance tree, each in
// a scene of its own, published and drawn by korscope over the sample and
// over it with its orders deleted: the rows show as circles and boxes.
TEST_F(GraphHierarchyScript, KorscopeDrawsTheTreesRowsFromTheRows) {
  const std::string world = World("Tree", "Bounds");
  struct Kind {
    const char* scene;
    const char* name;
    const char* pages;
    long least;  // pixels that differ from the picture without rows
  };
  const Kind kinds[] = {
      {"Cluster", "ClusterGraph", "select dialog/#7232 Boss\nselect dialog/#7236 Id\n", 100},
      {"Org", "OrgChart", "select dialog/#7232 Boss\nselect dialog/#7236 Id\ntype dialog/#7238 Label\n", 300},
      {"Inheritance", "InheritanceTree", "select dialog/#7232 Boss\nselect dialog/#7236 Id\ntype dialog/#7238 Label\n",
       100},
  };
  std::string script;
  for (const Kind& kind : kinds)
    script += NewScene(kind.scene) + "command 47066\nselect dialog/#7204 Hierarchy\nselect dialog/#7210 " + kind.name +
              "\nclick dialog/#12324 5 5\nclick dialog/#12324 5 5\n" + kind.pages + "click dialog/#12325 5 5\n";
  script += "menu File>Save\n";
  for (const std::string& section : Script(script, world))
    EXPECT_EQ(section.find("failed"), std::string::npos) << section;
  ASSERT_EQ(Run(kBin + "/korreg register " + kBin + "/libkorserver.so >/dev/null 2>&1"), 0);
  for (const Kind& kind : kinds) {
    std::ofstream(folder + "/start.txt") << "start-scene " << kind.scene << "\nsave\n";
    ASSERT_EQ(Run(kBin + "/korproj script " + folder + "/start.txt " + world + " >/dev/null 2>&1"), 0);
    const std::string published = folder + "/" + kind.scene + ".kor";
    ASSERT_EQ(Run(kBin + "/korproj publish " + world + " " + published + " >/dev/null 2>&1"), 0);
    ASSERT_EQ(Run(kBin + "/korscope " + published + " --png " + folder + "/" + kind.scene + "_full.png" +
                  " --size 800x600 >/dev/null 2>&1"),
              0);
  }
  ASSERT_EQ(korvane::test::RunCommand("sqlite3 " + folder + "/demo/data/demo.sqlite 'DELETE FROM Orders' 2>&1").status,
            0);
  for (const Kind& kind : kinds) {
    const std::string full = folder + "/" + kind.scene + "_full.png", empty = folder + "/" + kind.scene + "_empty.png";
    ASSERT_EQ(Run(kBin + "/korscope " + folder + "/" + kind.scene + ".kor --png " + empty +
                  " --size 800x600 >/dev/null 2>&1"),
              0);
    EXPECT_GE(CanvasPixelsDiffering(full, empty), kind.least) << kind.scene;
  }
}

// kvscene draws kvfactory's organisation tree over the sample in a view
// whose top lies below the graph's location: the tree hangs from there, its
// children in view. The scene's first paint, before the rows came, saw only
// the graph's location; its boxes must follow the rows before the picture
// is taken, or the scene is passed over as out of view.
TEST_F(GraphHierarchyScript, KvsceneDrawsATreeWhoseLocationIsOutOfView) {
  World("Tree", "Bounds");
  const std::string list = folder + "/org.ksl", png = folder + "/org.png";
  const korvane::test::StudioRun build = korvane::test::RunCommand(
      preamble + Environment() + kBin + "/kvfactory build 18145 " + list + " --query \"Tree=" + kTreeSql +
      "\" --values Boss,Id,Label 2>&1");
  ASSERT_EQ(build.status, 0) << build.output;
  const korvane::test::StudioRun render = korvane::test::RunCommand(
      preamble + Environment() + kBin + "/kvscene render " + list + " " + png + " --size 800x600 --view -3,-8,3,-0.2" +
      " --query \"Tree@Demo=" + kTreeSql + "\" --connection Demo=KorvaneDemo 2>&1");
  ASSERT_EQ(render.status, 0) << render.output;
  EXPECT_GE(NonWhitePixels(png), 2000);
}

// kvfactory reaches the family tree, which no palette holds: its message
// and nothing built.
TEST_F(GraphHierarchyScript, TheFamilyTreeOnlySaysItIsNotBuilt) {
  const std::string out = folder + "/family.ksl";
  const korvane::test::StudioRun build = korvane::test::RunCommand(
      Environment() + kBin + "/kvfactory build 18147 " + out + " --query \"Tree=" + kTreeSql + "\" 2>&1");
  EXPECT_EQ(build.status, 1) << build.output;
  EXPECT_NE(build.output.find("The family tree layout is not implemented yet."), std::string::npos) << build.output;
  EXPECT_FALSE(std::filesystem::exists(out));
}

// On an X server of the test's own, the organisation tree built through
// the wizard changes the scene editor's picture.
TEST_F(GraphHierarchyScript, OnAnXServerTheWizardsOrganisationTreeAppearsInTheView) {
  const std::string world = World("Tree", "Bounds");
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 760));
  const std::string before = folder + "/before.png", after = folder + "/after.png";
  const std::string script = folder + "/screen.txt";
  std::ofstream(script) << NewScene("Org") << "wait-idle 3\npng view " << before
                        << "\ncommand 47066\nselect dialog/#7204 Hierarchy\nselect dialog/#7210 OrgChart\n"
                           "click dialog/#12324 5 5\nclick dialog/#12324 5 5\nselect dialog/#7232 Boss\n"
                           "select dialog/#7236 Id\nclick dialog/#12325 5 5\n"
                           "wait-idle 3\npng view "
                        << after << "\n";
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      preamble + "exec env KORVANE_HOME=" + folder + "/home TMP=" + folder + "/home/tmp DISPLAY=" + screen.display() +
          " KORVANE_HEADLESS=0 " + kBin + "/korbench --size 1000x800 --script " + script + " " + world + " >" +
          folder + "/screen.out 2>" + folder + "/screen.err",
      "DISPLAY=" + screen.display() + " xdotool search --name 'Layout Wizard' 2>/dev/null");
  screen.Stop();
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  EXPECT_GE(DifferingPixels(before, after), 500);
}

}  // namespace KORVANE_FILE_NAMESPACE
