// The import of the host's charts through korproj host-chart: each chart
// type's block becomes a new world whose Scene1 holds the kind's graph
// bound to the host's query and a text of the block's title; an unknown
// type and a cut block make nothing. A type whose kind this studio does
// not build says so and is checked no further.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "client/korbench/tests/host_chart_blocks.h"
#include "platform/kernel/tests/program_output.h"

namespace KORVANE_FILE_NAMESPACE {

namespace fs = std::filesystem;
using korvane::test::HostChartBlockWriter;
using korvane::test::ProgramOutput;

class HostChartImport : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(std::getenv("TMP")) / ("host_chart_import_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root);
  }
  // korproj host-chart over the block, the world written to NAME/w.kpx.
  ProgramOutput Import(const HostChartBlockWriter& block, const std::string& name) {
    const fs::path file = root / (name + ".blk");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(block.Get().data()), static_cast<std::streamsize>(block.Get().size()));
    return korvane::test::RunProgramStandardOutput(std::string(KORVANE_OUTPUT_DIR) + "/korproj host-chart " +
                                                   file.string() + " " + (root / name / "w.kpx").string());
  }

  fs::path root;
};

struct ChartCase {
  const char* name;
  std::function<void(HostChartBlockWriter&)> body;
  // What Scene1's listing must hold beside the query and the title.
  std::vector<std::string> expected;
};

TEST_F(HostChartImport, EachChartTypeBecomesAGraphInScene1) {
  const std::vector<std::string> none;
  const ChartCase cases[] = {
      {"Pie Chart", [](auto& w) { w.Bool(false).Bool(true).Bool(false).Str("Total").Str("Customer").List({"Customer", "Total"}); },
       {"node 1001 "}},
      {"Column Chart", [](auto& w) { w.List({"Total"}).Str("Customer").Bool(true).Bool(false); },
       {"node 1000 rectangularGraph", "prop 2 6 | 6\tPlotAreaWidth", "prop 3 4 | 4\tPlotAreaHeight", "=Total"}},
      {"Bar Chart", [](auto& w) { w.List({"Total", "Orders"}).Str("Customer").Bool(false).Bool(true); },
       {"node 1000 rectangularGraph", "=Orders"}},
      {"Scatter Chart", [](auto& w) { w.Str("Orders").Str("Total"); }, {"=pt(Orders, Total)"}},
      {"XY Chart", [](auto& w) { w.Str("Orders").Str("Total"); }, {"=pt(Orders, Total)"}},
      {"Timeline Chart", [](auto& w) { w.Str("Day").Str("Total"); }, none},
      {"Event Band Chart", [](auto& w) { w.Str("Start").Str("End"); }, none},
      {"MultiVariate Chart", [](auto& w) { w.List({"Orders", "Total"}).Int(1).Int(2).Double(1).Double(1).Double(0.1).Double(0.1); },
       none},
      {"Cluster Graph", [](auto& w) { w.Str("Parent").Str("Child").Double(3).List({"Parent", "Child"}).Str("=Child").Bool(true); },
       none},
      {"Organization Chart", [](auto& w) { w.Str("Boss").Str("Name").Double(0.4).Str("Name").Bool(true).List({"Boss", "Name"}); },
       none},
      {"Tree Chart", [](auto& w) { w.Str("Base").Str("Class").Int(3).Str("Class").Bool(false).List({"Base", "Class"}); },
       none},
      {"Spiral", [](auto& w) { w.Str("Label").Bool(true).List({"Day", "Total"}); }, {"node 1001 "}},
      {"Horizon", [](auto& w) { w.Str("Label").Bool(false).List({"Day", "Total"}); }, none},
      {"Linear Map", [](auto& w) { w.Bool(true).Str("Bound").Int(1).Str("=Bound").List({"Bound"}); },
       {"node 1000 rectangularGraph"}},
      {"Stock Chart",
       [](auto& w) {
         w.Str("Week").Str("Day").Str("High").Str("Low").Str("Open").Str("Close").Str("Volume");
         w.Bool(true).Bool(false).Bool(true).List({"Day", "High", "Low", "Open", "Close", "Volume"});
       },
       none},
      {"Candlestick Chart",
       [](auto& w) {
         w.Str("Day").Str("Day").Str("High").Str("Low").Str("Open").Str("Close").Str("Volume");
         w.Bool(false).Bool(false).Bool(false).List({"Day", "High", "Low", "Open", "Close", "Volume"});
       },
       none},
  };
  int built = 0;
  int index = 0;
  for (const ChartCase& c : cases) {
    HostChartBlockWriter block(c.name, 4.0f, 6.0f, std::string("Title of ") + c.name, 1.5f);
    c.body(block);
    const std::string name = "chart" + std::to_string(index++);
    const ProgramOutput run = Import(block, name);
    if (run.text.find("message Error: This studio cannot build a chart of the type '" + std::string(c.name) +
                        "'.") != std::string::npos) {
      EXPECT_EQ(run.status, 1) << c.name;
      EXPECT_FALSE(fs::exists(root / name / "w.kpx")) << c.name;
      std::cout << "[ not built ] " << c.name << "\n";
      continue;
    }
    ++built;
    EXPECT_EQ(run.status, 0) << c.name << "\n" << run.text;
    EXPECT_TRUE(fs::exists(root / name / "w.kpx")) << c.name;
    EXPECT_EQ(run.text.rfind("scene Scene1\n", 0), 0u) << c.name << "\n" << run.text;
    EXPECT_NE(run.text.find("query JOV_QUERY"), std::string::npos) << c.name << "\n" << run.text;
    EXPECT_NE(run.text.find(std::string("prop 3 Title of ") + c.name), std::string::npos) << c.name;
    for (const std::string& line : c.expected)
      EXPECT_NE(run.text.find(line), std::string::npos) << c.name << ": " << line << "\n" << run.text;
  }
  // The column, bar, scatter and XY kinds are always built here.
  EXPECT_GE(built, 4);
}

TEST_F(HostChartImport, AStocksPriceLineIsFourFifthsOfItsTradingPeriod) {
  const struct {
    const char* period;
    const char* width;
  } cases[] = {{"Week", "prop 2 5.6 | 5.6\tWidth"}, {"Fortnight", "prop 2 0.8 | 0.8\tWidth"}};
  int index = 0;
  for (const auto& c : cases) {
    HostChartBlockWriter block("Stock Chart", 4.0f, 6.0f, "Prices", 1.0f);
    block.Str(c.period).Str("Day").Str("High").Str("Low").Str("Open").Str("Close").Str("Volume");
    block.Bool(true).Bool(false).Bool(false).List({"Day", "High", "Low", "Open", "Close", "Volume"});
    const ProgramOutput run = Import(block, "stock" + std::to_string(index++));
    ASSERT_EQ(run.status, 0) << run.text;
    const size_t line = run.text.find("PriceLine1\n");
    ASSERT_NE(line, std::string::npos) << run.text;
    EXPECT_NE(run.text.find(c.width, line), std::string::npos) << c.period << "\n" << run.text;
    // The open price is looked up with the first flag; the block's fourth
    // column is the open one.
    EXPECT_NE(run.text.find("prop 3 =Open | -0.5\tOpen", line), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("prop 4 =High | 1\tHigh", line), std::string::npos) << run.text;
  }
}

TEST_F(HostChartImport, AnUnknownTypeOrACutBlockMakesNothing) {
  HostChartBlockWriter unknown("pie chart", 2, 3, "t", 1);
  const ProgramOutput refused = Import(unknown, "unknown");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.text, "message Error: Unknown chart type.\nfailed\n");
  EXPECT_FALSE(fs::exists(root / "unknown"));

  HostChartBlockWriter column("Column Chart", 2, 3, "t", 1);
  column.List({"Total"}).Str("Customer").Bool(true).Bool(false);
  auto bytes = column.Get();
  bytes.resize(bytes.size() - 3);
  HostChartBlockWriter cut("", 0, 0, "", 0);
  const_cast<HostChartBlockWriter::Bytes&>(cut.Get()) = bytes;
  const ProgramOutput damaged = Import(cut, "cut");
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.text.find("message "), std::string::npos) << damaged.text;
  EXPECT_NE(damaged.text.find("failed\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(root / "cut"));
}

}  // namespace KORVANE_FILE_NAMESPACE
