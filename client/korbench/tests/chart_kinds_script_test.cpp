// The multivariate, pie, stock, candlestick, timeline and event-band kinds
// driven through the graph wizard with korbench --script over the sample
// world and its database: each kind's graph equals kvfactory's build of the
// same kind over the same query and columns, with the details its steps
// chose; and each kind's scene, published, is drawn by korscope from the
// sample's rows, unlike over an emptied copy of the database.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/graph_wizard_script_test.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::LineWith;
using korvane::test::Sections;

const std::string kBin = KORVANE_OUTPUT_DIR;

// The fixture's queries, as korproj script inserts them and as kvfactory's
// --query takes them (CustomerTotals is the sample's own).
const std::map<std::string, std::string> kQueries = {
    {"Vars", "SELECT Amount, X, Y FROM Orders WHERE OrderId <= 200"},
    {"Prices",
     "SELECT OrderId AS TradeDay, Amount AS Opening, Amount + 3 AS High, Amount - 3 AS Low, Amount + 1 AS Closing, "
     "X AS Volume FROM Orders WHERE OrderId <= 30"},
    {"Events", "SELECT OrderId AS Starts, OrderId + 0.5 AS Ends, Amount FROM Orders WHERE OrderId <= 20"},
    {"CustomerTotals",
     "SELECT Customer, COUNT(*) AS Orders, SUM(Amount) AS Total FROM Orders GROUP BY Customer ORDER BY Customer"},
};

std::vector<std::string> Subtree(const std::string& listing, const std::string& root) {
  return korvane::test::NodeSubtree(listing, root, true);
}

int Count(const std::string& text, const std::string& part) { return korvane::test::Occurrences(text, part); }

// How many pixels of two pictures of one size differ in colour; -1 when
// either cannot be read or the sizes differ.
long DifferingPixels(const std::string& a, const std::string& b) {
  return korvane::test::DifferingPixels(a, b, 0xFFFFFF);
}

class ChartKindsScript : public korvane::test::GraphWizardScriptTest {
 protected:
  // The sample database and world with the fixture's queries; the world's
  // path.
  std::string World() override {
    m_demo = folder + "/demo";
    std::vector<SampleQuery> inserted;
    for (const auto& [name, sql] : kQueries)
      if (name != "CustomerTotals") inserted.emplace_back(name, sql);
    return WorldWith(inserted);
  }
  // kvscene tree --props of kvfactory's build of the kind over the query.
  std::string KvfactoryBuild(int kind, const std::string& query, const std::string& options) {
    return KvfactoryTree(kind, "--query '" + query + "=" + kQueries.at(query) + "' " + options);
  }
  // The lines that make a new scene of the name, then open the wizard on
  // the kind with the query chosen at step 2 and move to step 3.
  static std::vector<std::string> StartKind(const std::string& scene, const std::string& kind,
                                            const std::string& query) {
    return {"menu Insert>New Scene",  "type dialog/#7104 " + scene,   "click dialog/#1 5 5",
            "command 47066",          "select dialog/#7210 " + kind,  "click dialog/#12324 5 5",
            "select dialog/#7209 " + query, "click dialog/#12324 5 5"};
  }
  // korscope's picture of the world's scene, published from the project
  // with the scene as start scene, over the database the ODBC settings of
  // the environment name.
  std::string Draw(const std::string& project, const std::string& scene, const std::string& environment) {
    const std::string script = folder + "/start_" + scene + ".txt";
    std::ofstream(script) << "start-scene " << scene << "\nsave\n";
    EXPECT_EQ(korvane::test::RunCommand(preamble + Environment() + kBin + "/korproj script " + script + " " + project +
                                        " >/dev/null 2>&1")
                  .status,
              0);
    const std::string world = folder + "/" + scene + ".kor";
    if (!std::filesystem::exists(world)) {
      EXPECT_EQ(korvane::test::RunCommand(preamble + Environment() + kBin + "/korproj publish " + project + " " +
                                          world + " >/dev/null 2>&1")
                    .status,
                0);
    }
    const std::string png = folder + "/" + scene + (environment.empty() ? "" : "_empty") + ".png";
    const korvane::test::StudioRun shown = korvane::test::RunCommand(
        preamble + environment + Environment() + kBin + "/korscope " + world + " --png " + png + " --size 800x600 2>&1");
    EXPECT_EQ(shown.status, 0) << shown.output;
    return png;
  }

  std::string m_demo;
};

// Every kind through its steps equals kvfactory's build; the stock chart's
// weekly bars are 5.6 days wide beside volume bars of 3.5, the matrix holds
// six scatter cells of about 1.867 by 1.2 and three name boxes and opens no
// template frame, the event band is grey from Starts to Ends. Published,
// each scene draws the sample's rows: over an emptied copy of the database
// the pictures differ.
TEST_F(ChartKindsScript, EachKindThroughItsStepsEqualsKvfactorysBuildAndDrawsItsRows) {
  std::vector<std::string> script;
  std::map<std::string, size_t> at;
  // The multivariate: ">>" then the default size.
  Append(script, StartKind("Matrix", "MultivariateChart", "Vars"));
  Append(script, {"click dialog/#7187 5 5", "click dialog/#12324 5 5"});
  at["matrixStep4"] = script.size();
  Append(script, {"dump windows dialog", "dump windows frame", "click dialog/#12325 5 5"});
  at["matrixFrames"] = script.size();
  Append(script, {"dump windows frame"});
  at["matrix"] = script.size();
  Append(script, {"dump nodes Matrix"});
  // The pie: value Total, label Customer.
  Append(script, StartKind("Slices", "PieChart", "CustomerTotals"));
  Append(script, {"select dialog/#7054 Total", "select dialog/#7056 Customer", "click dialog/#12325 5 5"});
  at["pie"] = script.size();
  Append(script, {"dump nodes Slices"});
  // The stock chart by the week with all six columns.
  Append(script, StartKind("Stocks", "StockChart", "Prices"));
  Append(script, {"select dialog/#7277 Week", "select dialog/#7271 TradeDay", "select dialog/#7272 Opening",
                  "select dialog/#7273 High", "select dialog/#7274 Low", "select dialog/#7275 Closing",
                  "select dialog/#7276 Volume"});
  at["stockPage"] = script.size();
  Append(script, {"dump windows dialog", "click dialog/#12325 5 5"});
  at["stock"] = script.size();
  Append(script, {"dump nodes Stocks"});
  // The candlestick chart by the day with all six columns.
  Append(script, StartKind("Candles", "CandlestickChart", "Prices"));
  Append(script, {"select dialog/#7271 TradeDay", "select dialog/#7272 Opening", "select dialog/#7273 High",
                  "select dialog/#7274 Low", "select dialog/#7275 Closing", "select dialog/#7276 Volume",
                  "click dialog/#12325 5 5"});
  at["candle"] = script.size();
  Append(script, {"dump nodes Candles"});
  // The timeline over the closing prices, the event band over the events.
  Append(script, StartKind("Times", "TimelineChart", "Prices"));
  Append(script, {"select dialog/#7254 TradeDay", "select dialog/#7255 Closing", "click dialog/#12325 5 5"});
  at["timeline"] = script.size();
  Append(script, {"dump nodes Times"});
  Append(script, StartKind("Bands", "EventBandChart", "Events"));
  Append(script, {"select dialog/#7254 Starts", "select dialog/#7255 Ends", "click dialog/#12325 5 5"});
  at["band"] = script.size();
  Append(script, {"dump nodes Bands", "command 57603"});
  const std::vector<std::string> sections = Run(script);

  EXPECT_NE(LineWith(sections[at["matrixStep4"]], {"KcGraphWizard", "\"Layout Wizard: Step 4\""}), "")
      << sections[at["matrixStep4"]];
  EXPECT_EQ(Count(sections[at["matrixFrames"]], "KcGraphicsFrame"),
            Count(sections[at["matrixStep4"] + 1], "KcGraphicsFrame"))
      << sections[at["matrixFrames"]];

  struct KsKind {
    const char* key;
    int id;
    const char* query;
    const char* options;
    const char* root;
  };
  const KsKind kinds[] = {
      {"matrix", 18138, "Vars", "--values Amount,X,Y", "alignmentPanel MultivariateChart"},
      {"pie", 18130, "CustomerTotals", "--values Total --category Customer", "PieSliceLocator PieChart"},
      {"stock", 18133, "Prices", "--values TradeDay,Opening,High,Low,Closing,Volume --period Week",
       "rectangularGraph StockChart"},
      {"candle", 18134, "Prices", "--values TradeDay,Opening,High,Low,Closing,Volume",
       "rectangularGraph CandlestickChart"},
      {"timeline", 18135, "Prices", "--values TradeDay,Closing", "rectangularGraph TimelineChart"},
      {"band", 18136, "Events", "--values Starts,Ends", "rectangularGraph EventBandChart"},
  };
  for (const KsKind& kind : kinds) {
    const std::string& dump = sections[at[kind.key]];
    const std::vector<std::string> built = Subtree(dump, kind.root);
    ASSERT_GT(built.size(), 8u) << kind.key << "\n" << dump;
    const std::vector<std::string> expected = Subtree(KvfactoryBuild(kind.id, kind.query, kind.options), kind.root);
    size_t first = 0;
    while (first < built.size() && first < expected.size() && built[first] == expected[first]) ++first;
    EXPECT_EQ(built, expected) << kind.key << ": from line " << first << ": "
                               << (first < built.size() ? built[first] : "(end)") << " / "
                               << (first < expected.size() ? expected[first] : "(end)");
  }

  const std::string& matrix = sections[at["matrix"]];
  EXPECT_EQ(Count(matrix, "rectangularGraph ScatterChart"), 6) << matrix;
  EXPECT_EQ(Count(matrix, "node 0 composite Group"), 3) << matrix;
  EXPECT_EQ(Count(matrix, "prop 2 1.86667 | 1.86667\tPlotAreaWidth"), 6) << matrix;
  EXPECT_EQ(Count(matrix, "prop 3 1.2 | 1.2\tPlotAreaHeight"), 6) << matrix;
  for (int i = 1; i <= 6; ++i)
    EXPECT_NE(matrix.find("rectangularGraph ScatterChart" + std::to_string(i) + "\n"), std::string::npos) << i;

  // Typing the optional columns checked their boxes.
  const std::string& page = sections[at["stockPage"]];
  for (const char* box : {"#7268", "#7269", "#7270"}) EXPECT_NE(LineWith(page, {box, "checked"}), "") << box << page;
  const std::string& stock = sections[at["stock"]];
  EXPECT_NE(stock.find("prop 2 5.6 | 5.6\tWidth"), std::string::npos) << stock;
  EXPECT_NE(stock.find("VolumeBar"), std::string::npos) << stock;
  EXPECT_NE(stock.find("prop 2 3.5 | 3.5\tSlotWidth"), std::string::npos) << stock;
  EXPECT_NE(sections[at["candle"]].find("prop 2 0.8 | 0.8\tWidth"), std::string::npos) << sections[at["candle"]];
  const std::string& band = sections[at["band"]];
  EXPECT_NE(band.find("prop 1 =Starts | -0.5\tBandBegin"), std::string::npos) << band;
  EXPECT_NE(band.find("prop 2 =Ends | 0.5\tBandEnd"), std::string::npos) << band;
  EXPECT_NE(band.find("prop 21.1001 1.26323e+007 | 1.26323e+007\tFillStyle.ForegroundColor"), std::string::npos)
      << band;

  // Drawn over the sample's rows and over none.
  const std::string empty = folder + "/empty";
  std::filesystem::create_directories(empty);
  std::filesystem::copy_file(m_demo + "/data/demo.sqlite", empty + "/demo.sqlite");
  ASSERT_EQ(korvane::test::RunCommand("sqlite3 " + empty + "/demo.sqlite 'DELETE FROM Orders' 2>&1").status, 0);
  std::ifstream in(m_demo + "/odbc/odbc.ini");
  std::stringstream ini;
  ini << in.rdbuf();
  std::string text = ini.str();
  const std::string database = m_demo + "/data/demo.sqlite";
  ASSERT_NE(text.find(database), std::string::npos) << text;
  text.replace(text.find(database), database.size(), empty + "/demo.sqlite");
  std::ofstream(empty + "/odbc.ini") << text;
  const std::string emptied = "ODBCINI=" + empty + "/odbc.ini ";
  const std::string project = World();
  ASSERT_EQ(korvane::test::RunCommand(Environment() + kBin + "/korreg register " + kBin + "/libkorserver.so 2>&1").status,
            0);
  const std::pair<const char*, long> scenes[] = {{"Matrix", 300}, {"Slices", 2000}, {"Stocks", 300},
                                                 {"Candles", 300}, {"Bands", 300}};
  for (const auto& [scene, least] : scenes) {
    const std::string full = Draw(project, scene, "");
    const std::string none = Draw(project, scene, emptied);
    EXPECT_GE(DifferingPixels(full, none), least) << scene;
  }
}

// The pages start from their records' defaults and check their fields: the
// pie refuses to finish without a value and a typed label checks include
// label; the stock page starts by the day with its boxes cleared and a
// typed volume checks show volume; the multivariate's variables step
// refuses an empty list and its size step a width of 0; the timeline
// finishes with both fields empty.
TEST_F(ChartKindsScript, EachPageStartsFromItsDefaultsAndChecksItsFields) {
  std::vector<std::string> script;
  std::map<std::string, size_t> at;
  Append(script, StartKind("Pages", "PieChart", "CustomerTotals"));
  at["pie"] = script.size();
  Append(script, {"dump windows dialog", "click dialog/#12325 5 5"});
  at["pieRefused"] = script.size();
  Append(script, {"dump windows dialog", "type dialog/#7056 Customer"});
  at["pieLabel"] = script.size();
  Append(script, {"dump windows dialog", "click dialog/#2 5 5"});
  Append(script, {"command 47066", "select dialog/#7210 StockChart", "click dialog/#12324 5 5",
                  "select dialog/#7209 Prices", "click dialog/#12324 5 5"});
  at["stock"] = script.size();
  Append(script, {"dump windows dialog", "type dialog/#7276 Volume", "type dialog/#7273 High"});
  at["stockTyped"] = script.size();
  Append(script, {"dump windows dialog", "click dialog/#2 5 5"});
  Append(script, {"command 47066", "select dialog/#7210 MultivariateChart", "click dialog/#12324 5 5",
                  "select dialog/#7209 Vars", "click dialog/#12324 5 5", "click dialog/#12324 5 5"});
  at["matrixRefused"] = script.size();
  Append(script, {"dump windows dialog", "click dialog/#7187 5 5", "click dialog/#12324 5 5"});
  at["matrixSize"] = script.size();
  Append(script, {"dump windows dialog", "type dialog/#7234 0", "click dialog/#12325 5 5"});
  at["matrixWidth"] = script.size();
  Append(script, {"dump windows dialog", "click dialog/#2 5 5"});
  Append(script, {"command 47066", "select dialog/#7210 TimelineChart", "click dialog/#12324 5 5",
                  "select dialog/#7209 Prices", "click dialog/#12324 5 5", "click dialog/#12325 5 5"});
  at["timeline"] = script.size();
  Append(script, {"dump windows dialog", "dump nodes Pages"});
  const std::vector<std::string> sections = Run(script);

  const std::string& pie = sections[at["pie"]];
  EXPECT_NE(LineWith(pie, {"#7250", "checked"}), "") << pie;
  EXPECT_EQ(LineWith(pie, {"#7249", "checked"}), "") << pie;
  EXPECT_EQ(LineWith(pie, {"#7251", "checked"}), "") << pie;
  EXPECT_NE(LineWith(sections[at["pieRefused"]], {"KcGraphWizard", "\"Layout Wizard: Step 3\""}), "")
      << sections[at["pieRefused"]];
  EXPECT_NE(LineWith(sections[at["pieLabel"]], {"#7249", "checked"}), "") << sections[at["pieLabel"]];

  const std::string& stock = sections[at["stock"]];
  EXPECT_NE(LineWith(stock, {"#7277", "\"Day\""}), "") << stock;
  for (const char* box : {"#7268", "#7269", "#7270"}) EXPECT_EQ(LineWith(stock, {box, "checked"}), "") << box;
  const std::string& typed = sections[at["stockTyped"]];
  EXPECT_NE(LineWith(typed, {"#7270", "checked"}), "") << typed;
  // High is not optional on the stock page: no box follows it.
  EXPECT_EQ(LineWith(typed, {"#7268", "checked"}), "") << typed;

  EXPECT_NE(LineWith(sections[at["matrixRefused"]], {"KcGraphWizard", "\"Layout Wizard: Step 3\""}), "")
      << sections[at["matrixRefused"]];
  EXPECT_NE(LineWith(sections[at["matrixSize"]], {"KcGraphWizard", "\"Layout Wizard: Step 4\""}), "")
      << sections[at["matrixSize"]];
  EXPECT_NE(LineWith(sections[at["matrixSize"]], {"#7231", "4.00"}), "") << sections[at["matrixSize"]];
  EXPECT_NE(LineWith(sections[at["matrixWidth"]], {"KcGraphWizard", "\"Layout Wizard: Step 4\""}), "")
      << sections[at["matrixWidth"]];

  EXPECT_EQ(LineWith(sections[at["timeline"]], {"KcGraphWizard"}), "") << sections[at["timeline"]];
  EXPECT_NE(sections[at["timeline"] + 1].find("rectangularGraph TimelineChart"), std::string::npos)
      << sections[at["timeline"] + 1];
}

}  // namespace KORVANE_FILE_NAMESPACE
