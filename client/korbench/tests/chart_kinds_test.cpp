// The multivariate, pie, stock, candlestick, timeline and event-band kinds
// of the graph wizard: their records' column checks, the trading periods'
// lengths, the graphs they build over a query (or refuse to) and the
// records the host layout's mode asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "axl/functions/exec_res.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/graphwizard/multivariate_chart.h"
#include "client/korbench/graphwizard/pie_chart.h"
#include "client/korbench/graphwizard/stock_chart.h"
#include "client/korbench/graphwizard/timeline_chart.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/tests/graph_build_support.h"
#include "gpk/props/disp_id_array.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;

// Covers the chart kinds at two levels: option records on their own, whose columns are checked
// against a list of names, and factories that turn a record and a query link into a drawing tree,
// read back as text by property id. The factory tests take the live record out of the factory,
// edit it in place and build, so a build depends on the edits made before it. Names makes lists of
// heap strings, which Free takes apart. Records made with new, links and built graphs are
// reference counted and released by the tests, while records got from a factory are borrowed.
KcStringDLP* Names(std::vector<const char*> names) {
  auto* list = new KcStringDLP;
  for (const char* name : names) list->AddTail(new CString(name));
  return list;
}

// The options of a headless build: the values and the named options.
KsGrWizBuildOptions BuildOptions(std::vector<const char*> values,
                                 std::vector<std::pair<const char*, const char*>> named = {}) {
  // A value's position says which field it fills: the stock tests pass date, open, high, low,
  // close, volume in that order. An empty string keeps a place, so {"", "v"} leaves a timeline's
  // date empty and sets its value.
  KsGrWizBuildOptions options;
  for (const char* value : values) options.values.emplace_back(value);
  for (const auto& [name, value] : named) options.named[name] = value;
  return options;
}

// RemoveHead hands back the pointer, so each string is deleted as it leaves and the list goes
// last, when it is empty. An empty list skips the loop.
void Free(KcStringDLP* list) {
  while (!list->IsEmpty()) delete list->RemoveHead();
  delete list;
}

// A project with query Q (columns d, o, h, l, c, v, label) and the boxes
// answered.
class ChartKinds : public QueryProject<> {
 protected:
  ChartKinds() : QueryProject("SELECT d, o, h, l, c, v, label FROM t") {}

  // The factory's build over Q (a reference for the caller), or null.
  template <class Factory>
  KcDrawingNode* Build(Factory& factory) {
    // The link is this function's own reference, dropped whether or not a graph came back, so a
    // refused build leaves no link reference behind here.
    KcQueryLinkNode* link = LinkToQ();
    KcDrawingNode* node = factory.BuildGraph(&document, link, nullptr);
    link->Release();
    return node;
  }

  // The list is local but the pointer is used after it is gone, so the factory must hold the
  // record too. Edits made through the pointer are seen by the next build, and a second call
  // reaches the same settings. The caller gets no reference and must not release it.
  template <class Record, class Factory>
  static Record* RecordOf(Factory& factory) {
    KcGrWizOptionDLP options;
    factory.CreateOptions(&options);
    return options.Find<Record>();
  }
};

// ------------------------------------------------------------ the records

TEST(ChartKindRecords, TradingPeriodsLastTheirDaysAndAnyOtherADay) {
  // Lengths are in days, indexed by period: 0 is a second, 3 a day, 4 a week, 6 a year of 365
  // days. A month counts as 30 days whatever the date.
  const double lengths[] = {1.0 / 86400, 1.0 / 1440, 1.0 / 24, 1, 7, 30, 365};
  for (int period = 0; period < 7; ++period)
    EXPECT_DOUBLE_EQ(KcStockChartOption1::GetPeriodLength(period), lengths[period]) << period;
  // 1/1440 as a written-out decimal, which does not rest on the divisions in the table above.
  EXPECT_DOUBLE_EQ(KcStockChartOption1::GetPeriodLength(1), 0.0006944444444444445);
  // One step outside 0 to 6 at either end gives one day, the same length as period 3, which is
  // also where a new record starts.
  EXPECT_EQ(KcStockChartOption1::GetPeriodLength(-1), 1.0);
  EXPECT_EQ(KcStockChartOption1::GetPeriodLength(7), 1.0);
  KcStockChartOption1* record = new KcStockChartOption1;
  EXPECT_EQ(record->m_period, 3);
  EXPECT_FALSE(record->m_firstFlag || record->m_secondFlag || record->m_showVolume);
  record->Release();
}

// The six columns stay only when every one is a column of the query; an
// empty optional column (stock: open, close, volume; candlestick: high,
// low, volume) counts as found, an empty required one does not.
TEST(ChartKindRecords, PriceColumnsSurviveAQueryThatHoldsThemWithOptionalOnesEmpty) {
  struct Case {
    bool candle;
    std::vector<const char*> columns;  // date, open, high, low, close, volume
    bool kept;
  };
  // A name the query lacks fails the record even in an optional place: volume "x" empties the
  // other five columns as well. "D" fails because names are matched with their case. The second
  // row has no open, close or volume and is still kept, since date, high and low are there.
  const Case cases[] = {
      {false, {"d", "o", "h", "l", "c", "v"}, true},  {false, {"d", "", "h", "l", "", ""}, true},
      {false, {"", "o", "h", "l", "c", "v"}, false},  {false, {"d", "o", "", "l", "c", "v"}, false},
      {false, {"d", "o", "h", "l", "c", "x"}, false}, {false, {"D", "o", "h", "l", "c", "v"}, false},
      {true, {"d", "o", "", "", "c", ""}, true},      {true, {"d", "", "h", "l", "c", "v"}, false},
      {true, {"d", "o", "h", "l", "", "v"}, false},
  };
  KcStringDLP* names = Names({"d", "o", "h", "l", "c", "v", "label"});
  for (const Case& c : cases) {
    // Both kinds are handled through a stock record pointer, so SetColumns must follow the
    // record's real type: {d, o, "", "", c, ""} is kept for a candlestick, while the stock rule
    // would drop it for its empty high and low.
    KcStockChartOption1* record = c.candle ? new KcCandlestickChartOption1 : new KcStockChartOption1;
    CString* fields[] = {&record->m_dateColumn, &record->m_openColumn,  &record->m_highColumn,
                         &record->m_lowColumn,  &record->m_closeColumn, &record->m_volumeColumn};
    for (int i = 0; i < 6; ++i) *fields[i] = c.columns[i];
    // These settings differ from a new stock record's (flags off, period 3), so the checks after
    // SetColumns can tell kept settings from reset ones. Dropping the columns must leave them
    // alone.
    record->m_firstFlag = record->m_showVolume = true;
    record->m_period = 5;
    record->SetColumns(*names);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(std::string(*fields[i]), c.kept ? c.columns[i] : "") << c.candle << " " << c.columns[0] << i;
    EXPECT_TRUE(record->m_firstFlag && record->m_showVolume);
    EXPECT_EQ(record->m_period, 5);
    record->Release();
  }
  Free(names);
}

TEST(ChartKindRecords, APieKeepsItsValueWithoutALabelAndTheTimeKindsNeedBothFields) {
  KcStringDLP* names = Names({"d", "v", "label"});
  struct PieCase {
    const char* value;
    const char* label;
    bool kept;
  };
  // The label may be empty, but once named it must exist: {"v", "x"} loses its good value column
  // along with the label. {"V", ""} fails on case alone.
  for (const PieCase& c : {PieCase{"v", "", true}, PieCase{"v", "label", true}, PieCase{"v", "x", false},
                           PieCase{"x", "label", false}, PieCase{"V", "", false}}) {
    auto* pie = new KcPieChartOption1;
    pie->m_valueColumn = c.value;
    pie->m_labelColumn = c.label;
    pie->SetColumns(*names);
    EXPECT_EQ(std::string(pie->m_valueColumn), c.kept ? c.value : "") << c.value << "/" << c.label;
    EXPECT_EQ(std::string(pie->m_labelColumn), c.kept ? c.label : "") << c.value << "/" << c.label;
    pie->Release();
  }
  struct TimeCase {
    const char* first;
    const char* second;
    bool kept;
  };
  // One missing or unknown field clears the good one beside it, so {"d", ""} ends with both empty.
  // The same four cases run over the timeline and the event band, which must follow one rule.
  for (const TimeCase& c : {TimeCase{"d", "v", true}, TimeCase{"d", "", false}, TimeCase{"", "v", false},
                            TimeCase{"d", "x", false}}) {
    auto* timeline = new KcTimelineChartOption1;
    timeline->m_dateField = c.first;
    timeline->m_valueField = c.second;
    timeline->SetColumns(*names);
    EXPECT_EQ(std::string(timeline->m_dateField), c.kept ? c.first : "");
    EXPECT_EQ(std::string(timeline->m_valueField), c.kept ? c.second : "");
    timeline->Release();
    auto* band = new KcEventBandChartOption1;
    band->m_startField = c.first;
    band->m_endField = c.second;
    band->SetColumns(*names);
    EXPECT_EQ(std::string(band->m_startField), c.kept ? c.first : "");
    EXPECT_EQ(std::string(band->m_endField), c.kept ? c.second : "");
    band->Release();
  }
  Free(names);
}

TEST(ChartKindRecords, OneVariableTheQueryLacksDropsThemAll) {
  KcStringDLP* names = Names({"d", "v", "label"});
  auto* record = new KcMultiVariateOption1;
  // The chosen order v, d is the reverse of the query's, so finding "v" at the head shows that the
  // record keeps the order it was given and not the query's.
  KcStringDLP* chosen = Names({"v", "d"});
  record->SetVariables(*chosen);
  record->SetColumns(*names);
  EXPECT_EQ(record->m_variables.GetCount(), 2);
  EXPECT_EQ(std::string(*record->m_variables.GetHead()), "v");
  Free(chosen);
  // "sum(v)" is an expression over a column and not itself a column name, so it counts as missing
  // and takes the valid "v" with it.
  chosen = Names({"v", "sum(v)"});
  record->SetVariables(*chosen);
  record->SetColumns(*names);
  EXPECT_TRUE(record->m_variables.IsEmpty());
  Free(chosen);
  chosen = Names({"V"});
  record->SetVariables(*chosen);
  record->SetColumns(*names);
  EXPECT_TRUE(record->m_variables.IsEmpty());
  Free(chosen);
  record->Release();
  Free(names);
}

// ------------------------------------------------------------- the builds

TEST_F(ChartKinds, AWeeklyStockChartHasPriceBarsOfFivePointSixDaysBesideVolumeBarsOfThreePointFive) {
  KcStockChartFactory factory;
  auto* record = RecordOf<KcStockChartOption1>(factory);
  ASSERT_NE(record, nullptr);
  // Giving the open, close and volume columns also turns on the three flags, which are off in a
  // new record. In a stock record the first flag stands for open and the second for close.
  record->ApplyBuildOptions(BuildOptions({"d", "o", "h", "l", "c", "v"}, {{"period", "week"}}));
  EXPECT_EQ(record->m_period, 4);
  EXPECT_TRUE(record->m_firstFlag && record->m_secondFlag && record->m_showVolume);
  KcDrawingNode* graph = Build(factory);
  ASSERT_NE(dynamic_cast<KcRectangleGraphNode*>(graph), nullptr);
  EXPECT_EQ(Text(graph, 2), "3");
  EXPECT_EQ(Text(graph, 3), "2");
  std::vector<std::string> axes;
  // Each axis is written as its name, then "date" for a date axis, then property 19 for a Y axis.
  // Comparing the whole list checks the order of the children too, and the two Y axes' numbers,
  // 0.65 and 0.35, add up to 1.
  for (KcDrawingNode* child : Children(graph))
    if (auto* axis = dynamic_cast<KcCartesianAxisNode*>(child))
      axes.push_back(std::string(axis->GetName()) + (axis->IsDateTime() ? " date" : "") +
                     (axis->IsYAxis() != 0 ? " " + Text(axis, 19) : ""));
  EXPECT_EQ(axes, (std::vector<std::string>{"DateAxis date", "PriceAxis 0.65", "VolumeAxis 0.35"}));
  const std::vector<KcDrawingNode*> symbols = ItemsOf(graph);
  ASSERT_EQ(symbols.size(), 2u);
  auto* price = dynamic_cast<KcDataSymbolNode*>(symbols[0]);
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->GetKind(), 38u);
  // A leading "=" marks a formula, so "=d" reads column d for each row. A property without it,
  // such as the "-0.5" further down, is a constant.
  EXPECT_EQ(Text(price, 1), "=d");
  // Widths are in days along the date axis. A week is 7 days: the price bar takes 0.8 of it, 5.6,
  // and the volume bar below takes half, 3.5.
  EXPECT_EQ(Text(price, 2), "5.6");
  EXPECT_EQ(Text(price, 3), "=o");
  EXPECT_EQ(Text(price, 6), "=c");
  EXPECT_EQ(Text(price, 7), "True");
  auto* volume = dynamic_cast<KcDataSymbolNode*>(symbols[1]);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->GetKind(), 32u);
  EXPECT_EQ(std::string(volume->GetName()), "VolumeBar1");
  EXPECT_EQ(Text(volume, 2), "3.5");
  EXPECT_EQ(Text(volume, 4), "=v");
  // The number is compared as text with six significant digits and a three-digit exponent, so the
  // match depends on that exact format, and close values would read the same.
  EXPECT_EQ(PathText(volume, 21, 1001), "1.67117e+007");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(answers.boxes.empty()) << answers.boxes.front();
  graph->Release();

  // Without show volume and the open flag: no volume axis or bar, and the
  // open price keeps its constant although a column is chosen.
  record->m_showVolume = false;
  record->m_firstFlag = false;
  graph = Build(factory);
  ASSERT_NE(graph, nullptr);
  int axisCount = 0;
  for (KcDrawingNode* child : Children(graph)) axisCount += dynamic_cast<KcCartesianAxisNode*>(child) != nullptr;
  EXPECT_EQ(axisCount, 2);
  ASSERT_EQ(ItemsOf(graph).size(), 1u);
  EXPECT_EQ(Text(ItemsOf(graph)[0], 3), "-0.5");
  EXPECT_EQ(Text(ItemsOf(graph)[0], 7), "False");
  graph->Release();
}

TEST_F(ChartKinds, ACandlestickAlwaysReadsOpenAndCloseAndHighAndLowOnlyWithTheirFlags) {
  KcCandleStickChartFactory factory;
  auto* record = RecordOf<KcCandlestickChartOption1>(factory);
  ASSERT_NE(record, nullptr);
  record->ApplyBuildOptions(BuildOptions({"d", "o", "h", "l", "c"}));
  EXPECT_EQ(record->m_period, 3);
  // In a candlestick record the first flag stands for high, not open. With it off, property 4
  // falls back to the constant 1 although column h is chosen, while low still reads "=l".
  record->m_firstFlag = false;
  KcDrawingNode* graph = Build(factory);
  ASSERT_NE(graph, nullptr);
  const std::vector<KcDrawingNode*> symbols = ItemsOf(graph);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(static_cast<KcDataSymbolNode*>(symbols[0])->GetKind(), 39u);
  // The period is 3, a day, so the width is 0.8 * 1: the same share of the period as the weekly
  // stock bar's 5.6 out of 7.
  EXPECT_EQ(Text(symbols[0], 2), "0.8");
  EXPECT_EQ(Text(symbols[0], 3), "=o");
  EXPECT_EQ(Text(symbols[0], 4), "1");
  EXPECT_EQ(Text(symbols[0], 5), "=l");
  EXPECT_EQ(Text(symbols[0], 6), "=c");
  EXPECT_EQ(PathText(symbols[0], 30, 1001), "65280");
  EXPECT_EQ(PathText(symbols[0], 40, 1001), "255");
  graph->Release();
  // An unknown period keeps the record's.
  record->ApplyBuildOptions(BuildOptions({}, {{"period", "fortnight"}}));
  EXPECT_EQ(record->m_period, 3);
}

TEST_F(ChartKinds, ThreeVariablesMakeSixScatterCellsAndThreeNameBoxes) {
  KcMultiVariateChartFactory factory;
  auto* variables = RecordOf<KcMultiVariateOption1>(factory);
  variables->ApplyBuildOptions(BuildOptions({"o", "h", "l"}));
  // The link is kept here instead of going through Build, because it is compared with each cell's
  // data link and serves the two refused builds at the end.
  KcQueryLinkNode* link = LinkToQ();
  KcDrawingNode* root = factory.BuildGraph(&document, link, nullptr);
  ASSERT_NE(dynamic_cast<KcPanelNode*>(root), nullptr);
  EXPECT_EQ(std::string(root->GetName()), "MultivariateChart");
  const std::vector<KcDrawingNode*> cells = Children(root);
  ASSERT_EQ(cells.size(), 9u);
  int graphs = 0;
  for (size_t index = 0; index < cells.size(); ++index) {
    // Cells come row by row. Index 5 gives r = 1 and c = 2, so its formula is "=pt(l, h)": the
    // column's variable goes along X and the row's along Y. Where r equals c, a variable would
    // meet itself, and a group with its name stands there instead.
    const int r = static_cast<int>(index) / 3;
    const int c = static_cast<int>(index) % 3;
    if (r == c) {
      auto* group = dynamic_cast<KcCompositeNode*>(cells[index]);
      ASSERT_NE(group, nullptr) << index;
      const std::vector<KcDrawingNode*> parts = Children(group);
      ASSERT_EQ(parts.size(), 2u);
      EXPECT_NEAR(std::stod(Text(parts[0], 2)), 1.8667, 0.001);
      EXPECT_EQ(Text(parts[1], 3), std::vector<std::string>({"o", "h", "l"})[r]);
      continue;
    }
    ++graphs;
    auto* graph = dynamic_cast<KcRectangleGraphNode*>(cells[index]);
    ASSERT_NE(graph, nullptr) << index;
    EXPECT_NEAR(std::stod(Text(graph, 2)), 1.8667, 0.001);
    EXPECT_NEAR(std::stod(Text(graph, 3)), 1.2, 0.001);
    // Graphs are numbered in child order, skipping the name boxes. Comparing just the last
    // character is enough for 1 to 6 but would fail from 10 on.
    EXPECT_EQ(std::string(graph->GetName()).substr(std::string(graph->GetName()).size() - 1), std::to_string(graphs));
    KcDataSetNode* data = DataSetOf(graph);
    ASSERT_NE(data, nullptr);
    // The first cell reads the wizard's own link, the others copies.
    EXPECT_EQ(data->GetDataLink() == link, graphs == 1) << graphs;
    const std::vector<KcDrawingNode*> shapes = ItemsOf(graph);
    ASSERT_EQ(shapes.size(), 1u);
    const char* names[] = {"o", "h", "l"};
    EXPECT_EQ(Text(shapes[0], 1), "=pt(" + std::string(names[c]) + ", " + names[r] + ")");
    // Labels: the last row's X axis on the far side, the middle row's hidden.
    for (KcDrawingNode* child : Children(graph))
      if (auto* axis = dynamic_cast<KcCartesianAxisNode*>(child)) {
        // An X axis is judged by its row and a Y axis by its column. For index 1 (r = 0, c = 1)
        // the X axis has 0 and is plain, while the Y axis has 1 and its labels are hidden. The
        // property is looked up first because a plain axis may not have it at all.
        const int along = axis->IsYAxis() != 0 ? c : r;
        EXPECT_EQ(axis->FindPropertyById(26) != nullptr && Text(axis, 26) == "True", along == 2) << index;
        EXPECT_EQ(axis->FindPropertyById(27) != nullptr && Text(axis, 27) == "False", along == 1) << index;
      }
  }
  EXPECT_EQ(graphs, 6);
  root->Release();

  // Thirty variables leave the default height no room.
  variables->ApplyBuildOptions(BuildOptions(std::vector<const char*>(30, "o")));
  EXPECT_EQ(factory.BuildGraph(&document, link, nullptr), nullptr);
  // No variables: nothing.
  variables->ApplyBuildOptions(BuildOptions({}));
  EXPECT_EQ(factory.BuildGraph(&document, link, nullptr), nullptr);
  link->Release();
}

TEST_F(ChartKinds, APieColoursItsSlicesFromTheProjectsSequenceAndNeedsAValue) {
  KcPieChartFactory factory;
  auto* record = RecordOf<KcPieChartOption1>(factory);
  EXPECT_TRUE(record->m_includeValue && !record->m_includeLabel && !record->m_includePercentage);
  // No value column has been chosen yet, so this build is refused.
  EXPECT_EQ(Build(factory), nullptr);
  record->ApplyBuildOptions(BuildOptions({"v"}, {{"category", "label"}}));
  EXPECT_TRUE(record->m_includeLabel);
  // The refused build added no colour sequence to the document. This check has to come before the
  // next build, which makes one.
  EXPECT_EQ(document.FindColorSequence(), nullptr);
  KcDrawingNode* graph = Build(factory);
  auto* pie = dynamic_cast<KcLocatorGraphNode*>(graph);
  ASSERT_NE(pie, nullptr);
  EXPECT_EQ(pie->GetLocatorType(), 20);
  double radius = 0;
  EXPECT_TRUE(pie->GetRadiusValue(&radius));
  EXPECT_EQ(radius, 1.0);
  ASSERT_NE(document.FindColorSequence(), nullptr);
  const std::string sequence(document.FindColorSequence()->GetName());
  KcDataSetNode* data = DataSetOf(graph);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->GetTemplate()->GetSceneNodes().GetCount(), 1);
  EXPECT_EQ(Text(data->GetTemplate()->GetSceneNodes().GetHead(), 1), "=v");
  const std::vector<KcDrawingNode*> shapes = ItemsOf(graph);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(static_cast<KcDataSymbolNode*>(shapes[0])->GetKind(), 41u);
  EXPECT_EQ(std::string(shapes[0]->GetName()), "Slice");
  // The slice's colour is a formula that calls the sequence by name with the point's number. The
  // name is read from the document, so the test does not depend on what the sequence is called.
  EXPECT_EQ(PathText(shapes[0], 11, 1001), "=" + sequence + "(pointnumber())");
  EXPECT_EQ(Text(shapes[0], 12), "=v");
  const std::vector<KcDrawingNode*> texts = Children(shapes[1]);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Text(texts[0], 3), "=label + \"\n\" + v");
  EXPECT_TRUE(answers.boxes.empty()) << answers.boxes.front();
  graph->Release();

  // A second pie uses the sequence the first one made.
  graph = Build(factory);
  EXPECT_EQ(PathText(ItemsOf(graph)[0], 11, 1001), "=" + sequence + "(pointnumber())");
  graph->Release();
}

TEST(ChartKindRecords, ASliceTextJoinsLabelValueAndPercentage) {
  struct Case {
    bool label;
    const char* labelColumn;
    bool value;
    bool percentage;
    bool sum;
    const char* text;
  };
  // Label and the rest are joined by a line break. The percentage stands in brackets behind a
  // value and without them otherwise. A label asked for without a column becomes the constant
  // "Label". When the sum is not available the percentage is left out, so value and percentage
  // together give plain "v".
  const Case cases[] = {
      {false, "", true, false, true, "v"},
      {true, "", false, false, true, "\"Label\""},
      {true, "name", true, false, true, "name + \"\n\" + v"},
      {false, "", true, true, true, "v + \" (\" + formatnum(\"0%\", v / sum(v)) + \")\""},
      {true, "name", false, true, true, "name + \"\n\" + formatnum(\"0%\", v / sum(v))"},
      {false, "", false, true, true, "formatnum(\"0%\", v / sum(v))"},
      {false, "", true, true, false, "v"},
      {false, "", false, false, true, ""},
  };
  for (const Case& c : cases) {
    auto* record = new KcPieChartOption1;
    record->m_valueColumn = "v";
    record->m_labelColumn = c.labelColumn;
    record->m_includeLabel = c.label;
    record->m_includeValue = c.value;
    record->m_includePercentage = c.percentage;
    // The text comes without a leading "=". In the pie built above, the same join of label and
    // value appears in the text node with the "=" in front.
    EXPECT_EQ(std::string(PieSliceTextFormula(*record, c.sum)), c.text);
    record->Release();
  }
}

TEST_F(ChartKinds, ATimelineWithOnlyAValuePlacesItsPanelsAtXZero) {
  KcTimelineChartFactory factory;
  auto* record = RecordOf<KcTimelineChartOption1>(factory);
  // From defaults: the panel stays where it is.
  KcDrawingNode* graph = Build(factory);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(Text(graph, 2), "3");
  EXPECT_EQ(Text(graph, 3), "2");
  std::vector<bool> dateAxes;
  for (KcDrawingNode* child : Children(graph))
    if (auto* axis = dynamic_cast<KcCartesianAxisNode*>(child)) dateAxes.push_back(axis->IsDateTime());
  EXPECT_EQ(dateAxes, (std::vector<bool>{true, false}));
  ASSERT_EQ(ItemsOf(graph).size(), 1u);
  EXPECT_EQ(std::string(ItemsOf(graph)[0]->GetName()), "AlignPanel1");
  EXPECT_EQ(Text(ItemsOf(graph)[0], 1), "(0, 0)");
  graph->Release();
  // Once one field is given the position turns from the constant "(0, 0)" into a formula, with 0
  // for the missing coordinate: "=pt(0, v)".
  record->ApplyBuildOptions(BuildOptions({"", "v"}));
  graph = Build(factory);
  EXPECT_EQ(Text(ItemsOf(graph)[0], 1), "=pt(0, v)");
  EXPECT_EQ(Children(ItemsOf(graph)[0]).size(), 1u);
  graph->Release();
  // The record still holds "v" from the build before. The result "=pt(d, 0)" shows that a shorter
  // list of values clears the fields it does not reach.
  record->ApplyBuildOptions(BuildOptions({"d"}));
  graph = Build(factory);
  EXPECT_EQ(Text(ItemsOf(graph)[0], 1), "=pt(d, 0)");
  graph->Release();
}

TEST_F(ChartKinds, AnEventBandIsLightGreyWithoutOutlineUnderTheXAxisOnly) {
  KcEventBandChartFactory factory;
  RecordOf<KcEventBandChartOption1>(factory)->ApplyBuildOptions(BuildOptions({"d", "c"}));
  KcDrawingNode* graph = Build(factory);
  ASSERT_NE(graph, nullptr);
  const std::vector<KcDrawingNode*> shapes = ItemsOf(graph);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(static_cast<KcDataSymbolNode*>(shapes[0])->GetKind(), 36u);
  EXPECT_EQ(Text(shapes[0], 1), "=d");
  EXPECT_EQ(Text(shapes[0], 2), "=c");
  EXPECT_EQ(PathText(shapes[0], 21, 1001), "1.26323e+007");
  EXPECT_EQ(PathText(shapes[0], 20, 102), "5");
  // The band's entry names the date axis alone.
  KcDrawingLevel* level = DataSetOf(graph)->GetTemplate()->GetLevelAt(0);
  ASSERT_EQ(level->GetAxisMap().GetCount(), 1);
  EXPECT_EQ(std::string(level->GetAxisMap().GetHead()->GetAxisText()), "DateAxis");
  graph->Release();
  // Empty fields: every band from -0.5 to 0.5.
  RecordOf<KcEventBandChartOption1>(factory)->ApplyBuildOptions(BuildOptions({}));
  graph = Build(factory);
  EXPECT_EQ(Text(ItemsOf(graph)[0], 1), "-0.5");
  EXPECT_EQ(Text(ItemsOf(graph)[0], 2), "0.5");
  graph->Release();
}

// The host layout's mode: a dimension record first gives the size; without
// one no kind builds (and, under LSan, nothing made is left behind).
TEST_F(ChartKinds, TheHostLayoutsModeWithoutADimensionRecordBuildsNothing) {
  KcStockChartFactory stock;
  KcCandleStickChartFactory candle;
  KcPieChartFactory pie;
  KcTimelineChartFactory timeline;
  KcEventBandChartFactory band;
  KcMultiVariateChartFactory matrix;
  // Pie and multivariate charts refuse to build without a value or variables. They get them here
  // so that the ordinary build in the loop can succeed, and the null from the first build is due
  // to the mode.
  RecordOf<KcPieChartOption1>(pie)->ApplyBuildOptions(BuildOptions({"v"}));
  RecordOf<KcMultiVariateOption1>(matrix)->ApplyBuildOptions(BuildOptions({"o", "h"}));
  KcGraphFactory* factories[] = {&stock, &candle, &pie, &timeline, &band, &matrix};
  for (KcGraphFactory* factory : factories) {
    // Set again for each factory, because a build uses the mode up even when it refuses: the
    // second build over the same link gives a graph.
    document.GraphCreationMode = KcGraphFactory::kHostChartMode;
    KcQueryLinkNode* link = LinkToQ();
    EXPECT_EQ(factory->BuildFromWizard(&document, link, nullptr), nullptr) << factory->GetName();
    // The mode held for that build only.
    KcDrawingNode* built = factory->BuildFromWizard(&document, link, nullptr);
    EXPECT_NE(built, nullptr) << factory->GetName();
    if (built != nullptr) built->Release();
    link->Release();
  }
  // With the dimension record first, the timeline takes its size.
  KcGrWizOptionDLP records;
  auto* size = new KcChartDimensionOption;
  size->m_width = 5.0f;
  size->m_height = 2.5f;
  // The list takes its own reference, so the creator's is released at once. The timeline's record
  // added below is borrowed and gets no Release. The size 5 by 2.5 differs from the timeline's
  // ordinary 3 by 2, so the result shows where it came from.
  records.AddHeld(size);
  size->Release();
  records.AddHeld(RecordOf<KcTimelineChartOption1>(timeline));
  timeline.SetOptions(records);
  document.GraphCreationMode = KcGraphFactory::kHostChartMode;
  KcDrawingNode* graph = Build(timeline);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(Text(graph, 2), "5");
  EXPECT_EQ(Text(graph, 3), "2.5");
  graph->Release();
}

TEST(ChartKindRecords, AnImportedPriceBarsToolTipListsThePricesItReads) {
  struct Case {
    const char* open;
    const char* close;
    const char* high;
    const char* low;
    const char* formula;
  };
  // Prices are listed in the order open, close, high, low, and an empty one goes together with its
  // comma. The "=" is part of the result here, and with no price at all the result is empty,
  // without even the "=" or the braces.
  const Case cases[] = {
      {"o", "c", "h", "l", "='{' + 'open=' + o + ', close=' + c + ', high=' + h + ', low=' + l +'}'"},
      {"", "", "h", "l", "='{' + 'high=' + h + ', low=' + l +'}'"},
      {"o", "", "", "", "='{' + 'open=' + o +'}'"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(PriceToolTipFormula(c.open, c.close, c.high, c.low)), c.formula) << c.formula;
}

// A chart imported from the host: the dimension record first, the kind's
// record, and the host extras record last, without which nothing is built.
// The pie's label column and the price bar's tool tip are formulas over the
// extras record's columns (here "region", which the query lacks: no box).
TEST_F(ChartKinds, ImportedPiesAndPriceChartsNeedTheHostExtrasLastAndReadItsColumns) {
  // Each call makes a new list in the required order and hands it to the factory, so the runs with
  // and without extras differ in that one record. The radius 2 stands apart from the ordinary
  // pie's 1. Column d is not among the extras' names, yet both price charts below still build from
  // it.
  auto records = [](KcGraphFactory& factory, KcGrWizOption* kind, bool withExtras) {
    KcGrWizOptionDLP list;
    auto* size = new KcChartDimensionOption;
    size->m_radius = 2.0f;
    list.AddHeld(size);
    size->Release();
    list.AddHeld(kind);
    if (withExtras) {
      auto* extras = new KcJovExtrasGraphOption;
      for (const char* name : {"v", "label", "region", "o", "h", "l", "c"})
        extras->m_jovColumnNames.AddTail(new CString(name));
      extras->MakeColumns();
      list.AddHeld(extras);
      extras->Release();
    }
    factory.SetOptions(list);
  };
  KcPieChartFactory pie;
  auto* slices = RecordOf<KcPieChartOption1>(pie);
  slices->m_valueColumn = "v";
  // This is an expression, not a column name, so it is written straight into the record.
  // SetColumns with the query's names would clear it, and the value with it.
  slices->m_labelColumn = "'Region ' + region";
  slices->m_includeLabel = true;
  records(pie, slices, false);
  document.GraphCreationMode = KcGraphFactory::kHostChartMode;
  EXPECT_EQ(Build(pie), nullptr);
  records(pie, slices, true);
  document.GraphCreationMode = KcGraphFactory::kHostChartMode;
  KcDrawingNode* graph = Build(pie);
  ASSERT_NE(graph, nullptr);
  double radius = 0;
  EXPECT_TRUE(static_cast<KcLocatorGraphNode*>(graph)->GetRadiusValue(&radius));
  EXPECT_EQ(radius, 2.0);
  const std::vector<KcDrawingNode*> texts = Children(ItemsOf(graph)[1]);
  ASSERT_EQ(texts.size(), 1u);
  // The label expression is wrapped in brackets before it is joined, which keeps its own "+" apart
  // from the rest. The plain column name in the ordinary pie had none.
  EXPECT_EQ(Text(texts[0], 3), "=('Region ' + region) + \"\n\" + v");
  EXPECT_TRUE(answers.boxes.empty()) << answers.boxes.front();
  graph->Release();

  KcStockChartFactory stock;
  KcCandleStickChartFactory candle;
  auto* prices = RecordOf<KcStockChartOption1>(stock);
  prices->ApplyBuildOptions(BuildOptions({"d", "o", "h", "l", "c"}));
  // Column c stays chosen, but with the close flag off it must be missing from the tool tip: the
  // formula follows what the bar reads, not which columns are filled in. The candlestick below
  // loses its high in the same way through its first flag.
  prices->m_secondFlag = false;
  auto* candles = RecordOf<KcCandlestickChartOption1>(candle);
  candles->ApplyBuildOptions(BuildOptions({"d", "o", "h", "l", "c"}));
  candles->m_firstFlag = false;
  struct PriceCase {
    KcGraphFactory* factory;
    KcGrWizOption* record;
    LONG tip;
    const char* formula;
  };
  // The two kinds keep the tool tip under different property ids, 14 for the stock bar and 21 for
  // the candlestick, so the id is part of the case.
  for (const PriceCase& c : {PriceCase{&stock, prices, 14, "='{' + 'open=' + o + ', high=' + h + ', low=' + l +'}'"},
                             PriceCase{&candle, candles, 21, "='{' + 'open=' + o + ', close=' + c + ', low=' + l +'}'"}}) {
    records(*c.factory, c.record, false);
    document.GraphCreationMode = KcGraphFactory::kHostChartMode;
    KcQueryLinkNode* link = LinkToQ();
    EXPECT_EQ(c.factory->BuildGraph(&document, link, nullptr), nullptr) << c.tip;
    records(*c.factory, c.record, true);
    document.GraphCreationMode = KcGraphFactory::kHostChartMode;
    graph = c.factory->BuildGraph(&document, link, nullptr);
    // Released before the assertion, which leaves the test at once when it fails and would skip a
    // later Release.
    link->Release();
    ASSERT_NE(graph, nullptr) << c.tip;
    EXPECT_EQ(Text(ItemsOf(graph)[0], c.tip), c.formula);
    graph->Release();
  }
  EXPECT_TRUE(answers.boxes.empty()) << answers.boxes.front();
  // Outside the host's mode no tool tip is written.
  KcStockChartFactory plain;
  RecordOf<KcStockChartOption1>(plain)->ApplyBuildOptions(BuildOptions({"d", "o", "h", "l", "c"}));
  // The mode is not reset by hand: the last host build used it up, so this one is ordinary and
  // needs neither a dimension nor an extras record.
  graph = Build(plain);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(ItemsOf(graph)[0]->FindPropertyById(14), nullptr);
  graph->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
