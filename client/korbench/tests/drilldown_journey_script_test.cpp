// A designer's drill-down through the studio's windows (korbench --script
// on the sales world of sales_world.h): the graph wizard and the drill-down
// wizard alone make a world that compiles without a word; in run mode a
// click on the East bar shows RegionDetail with East's twelve months, and
// Back comes back; a query parameter left without a value is named with
// its scene, data set, query and the property to set, by a compile and by
// run mode's jump alike; a drill-down from a data symbol carries the field
// it passes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/dumped_rows.h"
#include "client/korbench/tests/sales_world.h"
#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::LineWith;
using korvane::test::SalesWorld;
using korvane::test::Sections;

// The months of a region and their totals, as sqlite3 sums them.
std::map<int, double> MonthsOf(const SalesWorld& world, int region) {
  std::map<int, double> months;
  std::istringstream in(world.Sql("SELECT month, SUM(amount) FROM sales WHERE region_id = " + std::to_string(region) +
                                  " GROUP BY month"));
  for (std::string line; std::getline(in, line);) {
    int month = 0;
    double total = 0;
    if (std::sscanf(line.c_str(), "%d|%lf", &month, &total) == 2) months[month] = total;
  }
  return months;
}

// The months a `dump rows` section shows, with their totals.
std::map<int, double> MonthsShown(const std::vector<korvane::test::DumpedRow>& rows) {
  std::map<int, double> months;
  for (const korvane::test::DumpedRow& row : rows)
    if (row.values.count("month") != 0 && row.values.count("total") != 0)
      months[std::atoi(row.values.at("month").c_str())] = std::atof(row.values.at("total").c_str());
  return months;
}

// The sales world with its whole design, made once for the test program
// (in a folder removed when it ends); empty when making it failed.
class DesignedSalesWorld {
 public:
  static const std::string& Folder() {
    static DesignedSalesWorld world;
    return world.m_folder;
  }

 private:
  DesignedSalesWorld()
      : m_folder(std::string(std::getenv("TMP")) + "/designed-sales-" + std::to_string(getpid())) {
    std::filesystem::remove_all(m_folder);
    if (!SalesWorld(m_folder, KORVANE_OUTPUT_DIR).Make()) m_folder.clear();
  }
  ~DesignedSalesWorld() {
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  std::string m_folder;
};

class DrilldownJourneyScript : public korvane::test::StudioScriptTest {
 protected:
  DrilldownJourneyScript() : world(std::string(), KORVANE_OUTPUT_DIR) {}
  void SetUp() override {
    StudioScriptTest::SetUp();
    world = SalesWorld(folder + "/sales", KORVANE_OUTPUT_DIR);
  }

  std::string Korproj(const std::string& arguments) const {
    return korvane::test::RunCommand(world.Environment() + std::string(KORVANE_OUTPUT_DIR) + "/korproj " + arguments +
                                     " 2>/dev/null")
        .output;
  }
  // The lines of korproj's node dump of the world that begin so.
  std::vector<std::string> Dumped(const std::string& prefix) const {
    std::vector<std::string> lines;
    std::istringstream in(Korproj("open " + world.Project() + " --dump --nodes"));
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }
  // Where a click on the named region's bar goes in Scene1's run-time view.
  CPoint BarOf(const std::string& region) {
    const korvane::test::ProgramOutput run =
        world.RunStudio(SalesWorld::OpenScene("Scene1") + "command 47037\nwait-idle\ndump rows\n", "bars");
    for (const korvane::test::DumpedRow& row : korvane::test::DumpedRows(run.text))
      if (row.values.count("name") != 0 && row.values.at("name") == region && row.glyphs.count("Column1") != 0) {
        // Low in the bar, below the value label drawn over its top.
        const korvane::test::ScreenBox& bar = row.glyphs.at("Column1");
        return CPoint(bar.CentreX(), bar.bottom - 10);
      }
    ADD_FAILURE() << "no bar of " << region << " in\n" << run.text;
    return CPoint(0, 0);
  }
  static std::string ClickAt(CPoint point) {
    return "click view " + std::to_string(point.x) + " " + std::to_string(point.y) + "\nwait-idle 1\nwait-idle\n";
  }

  // A copy of the designed world in the test's folder (its data source
  // still the one database); false when there is none.
  bool CopyDesignedWorld() {
    if (DesignedSalesWorld::Folder().empty()) return false;
    std::error_code failed;
    std::filesystem::copy(DesignedSalesWorld::Folder(), world.Folder(), std::filesystem::copy_options::recursive,
                          failed);
    return !failed;
  }

  SalesWorld world;
};

TEST_F(DrilldownJourneyScript, TheWizardsAloneMakeAWorldThatCompilesWithoutAWord) {
  ASSERT_TRUE(CopyDesignedWorld());
  // The bar's Click jumps to RegionDetail with both fields; the months'
  // query reads the scene's region_id.
  EXPECT_EQ(Dumped("jump "), std::vector<std::string>{"jump Scene1 ColumnChart1/DataSet/Level1/Column1 Click "
                                                      "RegionDetail name==name;region_id==region_id"});
  EXPECT_EQ(Dumped("parameter RegionDetail."),
            (std::vector<std::string>{"parameter RegionDetail.name 8 user", "parameter RegionDetail.region_id 8 user"}));
  EXPECT_EQ(Dumped("linkvalue "), std::vector<std::string>{"linkvalue RegionDetail ColumnChart1/DataSet region_id "
                                                           "=region_id"});
  const std::string compiled = Korproj("compile " + world.Project());
  EXPECT_NE(compiled.find("output 0 World Sales compiled.\n"), std::string::npos) << compiled;
  EXPECT_EQ(compiled.find("output 1 "), std::string::npos) << compiled;
  EXPECT_EQ(compiled.find("output 2 "), std::string::npos) << compiled;
}

TEST_F(DrilldownJourneyScript, InRunModeAClickOnTheEastBarShowsItsMonthsAndBackComesBack) {
  ASSERT_TRUE(CopyDesignedWorld());
  const CPoint east = BarOf("East");
  const std::vector<std::string> script = {
      "command 47037",             // 0 run mode on Scene1
      "wait-idle",                 // 1
      "click view " + std::to_string(east.x) + " " + std::to_string(east.y),  // 2
      "wait-idle 1",               // 3
      "wait-idle",                 // 4
      "dump windows frame",        // 5
      "dump rows",                 // 6
      "command 30105",             // 7 Back
      "wait-idle",                 // 8
      "dump windows frame",        // 9
      "dump rows",                 // 10
      "dump output",               // 11
  };
  std::string text = SalesWorld::OpenScene("Scene1");
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::ProgramOutput run = world.RunStudio(text, "run");
  const std::vector<std::string> sections = Sections(run.text);
  ASSERT_GE(sections.size(), script.size()) << run.text;
  const size_t first = sections.size() - script.size();
  const auto section = [&](size_t index) { return sections[first + index]; };
  EXPECT_NE(LineWith(section(5), {"KcGraphicsFrame", "Sales.RegionDetail", "active"}), "") << section(5);
  const std::map<int, double> expected = MonthsOf(world, 2);
  ASSERT_EQ(expected.size(), 12u);
  EXPECT_EQ(MonthsShown(korvane::test::DumpedRows(section(6))), expected) << section(6);
  EXPECT_NE(LineWith(section(9), {"KcGraphicsFrame", "Sales.Scene1", "active"}), "") << section(9);
  EXPECT_EQ(korvane::test::DumpedRows(section(10)).size(), 4u) << section(10) << section(6);
  // One click, one jump: the months' query ran once, for East.
  size_t runs = 0;
  for (size_t at = section(11).find("rows returned by query 'RegionMonths'"); at != std::string::npos;
       at = section(11).find("rows returned by query 'RegionMonths'", at + 1))
    ++runs;
  EXPECT_EQ(runs, 1u) << section(11);
  EXPECT_NE(section(11).find("WHERE region_id = 2 GROUP BY"), std::string::npos) << section(11);
}

// Loose charts the months with no parameter of its own; the bar's
// drill-down passes the name alone. The compile leaves Loose out and says
// where the value is missing, in the studio's compile as in korproj's, and
// run mode's jump there says why Loose cannot be shown.
TEST_F(DrilldownJourneyScript, AnUnboundParameterIsNamedWithItsSceneDataSetQueryAndProperty) {
  ASSERT_TRUE(world.MakeDatabase() && world.MakeQueries());
  const std::string design = "menu Insert>New Scene\ntype dialog/#7104 Loose\nclick dialog/#1 5 5\nwait-idle\n" +
                             SalesWorld::ColumnChart("RegionMonths", "month", true) + SalesWorld::OpenScene("Scene1") +
                             SalesWorld::ColumnChart("RegionTotals", "name", false) +
                             SalesWorld::Drilldown("Column1", "Loose", {"name"}, false) + "command 57603\n";
  const korvane::test::ProgramOutput made = world.RunStudio(design, "design");
  ASSERT_EQ(made.status, 0) << made.text;
  const std::string said =
      "Error: No value is attached to the parameter region_id of the query RegionMonths, which DataSet reads in the "
      "scene Loose. Set the property region_id of DataSet to a value, or to a formula such as =region_id that names "
      "a parameter of the scene.";
  const std::string compiled = Korproj("compile " + world.Project());
  EXPECT_NE(compiled.find("output 1 " + said + "\n"), std::string::npos) << compiled;
  EXPECT_NE(compiled.find("output 2 World Sales compiled; 1 scene(s) left out.\n"), std::string::npos) << compiled;

  const CPoint east = BarOf("East");
  const korvane::test::ProgramOutput run = world.RunStudio(
      "command 47107\nwait-idle\ndump output\n" + SalesWorld::OpenScene("Scene1") + "command 47037\nwait-idle\n" +
          ClickAt(east) + "dump output\n",
      "run");
  const std::vector<std::string> sections = Sections(run.text);
  ASSERT_GE(sections.size(), 3u) << run.text;
  EXPECT_NE(sections[2].find("\n1 " + said + "\n"), std::string::npos) << sections[2];
  EXPECT_NE(sections.back().find("1 Error: The scene 'Loose' cannot be shown: the compile left it out. " + said),
            std::string::npos)
      << sections.back();
}

// A drill-down from a data symbol (the scatter chart's marker) to a new
// scene passing month: the Click's jump carries month to the scene's
// parameter of that name.
TEST_F(DrilldownJourneyScript, ADrilldownFromADataSymbolCarriesTheFieldItPasses) {
  ASSERT_TRUE(world.MakeDatabase() && world.MakeQueries());
  const std::string design = "menu Insert>New Scene\ntype dialog/#7104 Dots\nclick dialog/#1 5 5\nwait-idle\n"
                             "command 47066\nselect dialog/#7210 ScatterChart\nclick dialog/#12324 5 5\n"
                             "select dialog/#7209 RegionMonths\nclick dialog/#12324 5 5\nselect dialog/#7254 month\n"
                             "select dialog/#7255 total\nclick dialog/#12325 5 5\nwait-idle\n" +
                             SalesWorld::Drilldown("Marker1", "Month", {"month"}) + "command 57603\n";
  const korvane::test::ProgramOutput made = world.RunStudio(design, "design");
  ASSERT_EQ(made.status, 0) << made.text;
  EXPECT_EQ(Dumped("parameter Month."), std::vector<std::string>{"parameter Month.month 8 user"});
  EXPECT_EQ(Dumped("jump "),
            std::vector<std::string>{"jump Dots ScatterChart/DataSet/Level1/AlignPanel1/Marker1 Click Month "
                                     "month==month"});
}

}  // namespace KORVANE_FILE_NAMESPACE
