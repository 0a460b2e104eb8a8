// The host's chart blocks turned into a factory's option records: for each
// chart type a block written byte by byte, and every field of the kind's
// records compared with what the block says (the flags as the host set
// them, the stock's columns in the block's order, the multivariate's
// lengths, the trees' sizes, levels and labels, the map's label).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/cluster_graph.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/graphwizard/host_chart_block.h"
#include "client/korbench/graphwizard/inheritance_tree_graph.h"
#include "client/korbench/graphwizard/linear_map_graph.h"
#include "client/korbench/graphwizard/multivariate_chart.h"
#include "client/korbench/graphwizard/org_tree_graph.h"
#include "client/korbench/graphwizard/pie_chart.h"
#include "client/korbench/graphwizard/scatter_chart.h"
#include "client/korbench/graphwizard/stock_chart.h"
#include "client/korbench/graphwizard/timeline_chart.h"
#include "client/korbench/tests/host_chart_blocks.h"
#include "client/korbench/tests/project_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::HostChartBlockWriter;

// Each test writes a chart block with HostChartBlockWriter and passes it to Make, which has the
// document's ReadHostChart turn it into a factory and copies the factory's option pointers, in
// list order, into records. ExpectFrame then checks what the kinds share: the record count, the
// leading dimension record and the type of the last record. After that the test fetches the kind's
// own records by index through At. The blocks all open with the same size, title and radius,
// because ExpectFrame compares against those fixed values. The fields after them must be written
// in the order the reader takes them.
std::vector<std::string> Names(const KcStringDLP& list) {
  std::vector<std::string> names;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) names.emplace_back(*list.GetNext(position));
  return names;
}

class HostChartRecords : public ::testing::Test {
 protected:
  // The factory made of the block (null when none), its records in order.
  void Make(const HostChartBlockWriter& writer) {
    // Reference counted: the Release below gives up only the test's own reference. ExpectFrame
    // still reads this record through the factory's list afterwards, so the factory has to hold a
    // reference of its own.
    auto* dimension = new KcChartDimensionOption;
    KcGraphFactory* made = nullptr;
    const bool read = document.ReadHostChart(writer.Get().data(), static_cast<DWORD>(writer.Get().size()), dimension, &made);
    // Ownership is taken before the assertions, so a factory handed out by a failing read is still
    // deleted.
    factory.reset(made);
    dimension->Release();
    ASSERT_TRUE(read);
    ASSERT_NE(factory, nullptr);
    // Tests call Make repeatedly in loops; without the clear, the records of the earlier block
    // would stay in front and shift every index.
    records.clear();
    const KcGrWizOptionDLP& options = factory->GetOptions();
    for (POSITION position = options.GetHeadPosition(); position != nullptr;) records.push_back(options.GetNext(position));
  }
  // Null both for an index past the end and for a record of another type, so one null check in a
  // test covers a missing and a misplaced record.
  template <class Record>
  Record* At(size_t index) {
    return index < records.size() ? dynamic_cast<Record*>(records[index]) : nullptr;
  }
  // The dimension record first, the extras last when the kind takes them.
  void ExpectFrame(size_t count, bool extras) {
    ASSERT_EQ(records.size(), count);
    auto* dimension = At<KcChartDimensionOption>(0);
    ASSERT_NE(dimension, nullptr);
    // Exact comparison works for these floats because 4.5, 6.25 and 1.5 have exact binary forms; a
    // value such as 0.1 would differ between float and double.
    EXPECT_EQ(dimension->m_height, 4.5f);
    EXPECT_EQ(dimension->m_width, 6.25f);
    EXPECT_EQ(dimension->m_title, "Sales");
    EXPECT_EQ(dimension->m_radius, 1.5f);
    // Checks both directions: with count 3 and extras false, the record at index 2 must exist as
    // some other type, not as the extras.
    EXPECT_EQ(At<KcJovExtrasGraphOption>(count - 1) != nullptr, extras);
  }

  // Declared before scope, which is built from it: members are destroyed in reverse order, so the
  // answers outlive the responder that uses them.
  korbench_test::ScriptedAnswers answers;
  korvane::ScopedModalResponder scope{answers};
  KcProjectDoc document;
  std::unique_ptr<KcGraphFactory> factory;
  std::vector<KcGrWizOption*> records;
};

TEST_F(HostChartRecords, APiesThreeFlagsAreTheHostsWhateverItsColumns) {
  for (const bool label : {false, true}) {
    HostChartBlockWriter w("Pie Chart", 4.5f, 6.25f, "Sales", 1.5f);
    // The label column is empty exactly when the label flag is set, so a reader that derived the
    // flag from the column would get it backwards. The first two flags are opposites, which
    // exposes a swap between them.
    w.Bool(label).Bool(!label).Bool(true).Str("Total").Str(label ? "" : "Customer").List({"Customer", "Total"});
    Make(w);
    ExpectFrame(3, true);
    auto* pie = At<KcPieChartOption1>(1);
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->m_includeLabel, label);
    EXPECT_EQ(pie->m_includeValue, !label);
    EXPECT_TRUE(pie->m_includePercentage);
    EXPECT_EQ(pie->m_valueColumn, "Total");
    EXPECT_EQ(pie->m_labelColumn, label ? "" : "Customer");
    EXPECT_EQ(Names(At<KcJovExtrasGraphOption>(2)->m_jovColumnNames), (std::vector<std::string>{"Customer", "Total"}));
    EXPECT_EQ(At<KcJovExtrasGraphOption>(2)->m_columns.GetCount(), 2);
  }
}

TEST_F(HostChartRecords, StockAndCandlestickColumnsFollowTheBlocksOrder) {
  // expectedPeriod is -1 for a name that is not matched: "week" fails where "Week" succeeds, so
  // the match is case-sensitive. Across the rows each pair of the three flags differs at least
  // once, so exchanging two of them cannot pass.
  struct Case {
    const char* type;
    const char* period;
    int expectedPeriod;
    bool first, second, volume;
  } cases[] = {{"Stock Chart", "Week", KcStockChartOption1::Week, true, false, true},
               {"Stock Chart", "Fortnight", -1, false, true, false},
               {"Stock Chart", "week", -1, false, false, false},
               {"Candlestick Chart", "Hour", KcStockChartOption1::Hour, false, true, true}};
  for (const Case& c : cases) {
    HostChartBlockWriter w(c.type, 4.5f, 6.25f, "Sales", 1.5f);
    // Prices come as high, low, open, close, not in the common open-first order. Each column is
    // named after its role, so a shifted read shows up as a wrong name.
    w.Str(c.period).Str("Day").Str("High").Str("Low").Str("Open").Str("Close").Str("Volume");
    w.Bool(c.first).Bool(c.second).Bool(c.volume).List({"Day"});
    Make(w);
    ExpectFrame(3, true);
    auto* stock = At<KcStockChartOption1>(1);
    ASSERT_NE(stock, nullptr) << c.type;
    // The candlestick record derives from the stock record, so the cast above succeeds for both
    // types and only this second cast tells them apart. The std::string makes the comparison one
    // of text instead of pointers.
    EXPECT_EQ(dynamic_cast<KcCandlestickChartOption1*>(stock) != nullptr, std::string(c.type) == "Candlestick Chart");
    EXPECT_EQ(stock->m_period, c.expectedPeriod) << c.period;
    EXPECT_EQ(stock->m_dateColumn, "Day");
    EXPECT_EQ(stock->m_highColumn, "High");
    EXPECT_EQ(stock->m_lowColumn, "Low");
    EXPECT_EQ(stock->m_openColumn, "Open");
    EXPECT_EQ(stock->m_closeColumn, "Close");
    EXPECT_EQ(stock->m_volumeColumn, "Volume");
    EXPECT_EQ(stock->m_firstFlag, c.first) << c.period;
    EXPECT_EQ(stock->m_secondFlag, c.second) << c.period;
    EXPECT_EQ(stock->m_showVolume, c.volume) << c.period;
  }
  // A period the resource does not name lasts one day: 0.8 wide bars.
  EXPECT_DOUBLE_EQ(0.8 * KcStockChartOption1::GetPeriodLength(-1), 0.8);
  // A week counts as seven days: 0.8 * 7 = 5.6.
  EXPECT_DOUBLE_EQ(0.8 * KcStockChartOption1::GetPeriodLength(KcStockChartOption1::Week), 5.6);
}

TEST_F(HostChartRecords, AMultivariatesLengthsFollowTheTwoIgnoredIntegers) {
  HostChartBlockWriter w("MultiVariate Chart", 4.5f, 6.25f, "Sales", 1.5f);
  // 7 and -3 reach no record, but the reader must still step over them or the four lengths after
  // them would be misread. The lengths are all different, so a width taken for a height, or one
  // gap for the other, fails.
  w.List({"A", "B", "C"}).Int(7).Int(-3).Double(5.5).Double(3.25).Double(0.125).Double(0.375);
  Make(w);
  ExpectFrame(3, false);
  auto* variables = At<KcMultiVariateOption1>(1);
  auto* size = At<KcMultiVariateOption2>(2);
  ASSERT_NE(variables, nullptr);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(Names(variables->m_variables), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_DOUBLE_EQ(size->m_width.Inches(), 5.5);
  EXPECT_DOUBLE_EQ(size->m_height.Inches(), 3.25);
  EXPECT_DOUBLE_EQ(size->m_horzGap.Inches(), 0.125);
  EXPECT_DOUBLE_EQ(size->m_vertGap.Inches(), 0.375);
}

TEST_F(HostChartRecords, HierarchiesTakeTheirDepthSizeLevelsAndLabels) {
  {
    HostChartBlockWriter w("Cluster Graph", 4.5f, 6.25f, "Sales", 1.5f);
    // Here the label text and its flag follow the column list, and they end up in the extras
    // record instead of the cluster's own.
    w.Str("Parent").Str("Child").Double(3.5).List({"Parent", "Child"}).Str("=Child").Bool(true);
    Make(w);
    ExpectFrame(3, true);
    auto* cluster = At<KcClusterGraphOption1>(1);
    ASSERT_NE(cluster, nullptr);
    EXPECT_EQ(cluster->m_parentField, "Parent");
    EXPECT_EQ(cluster->m_childField, "Child");
    EXPECT_DOUBLE_EQ(cluster->m_maxVisibleDepth, 3.5);
    auto* extras = At<KcJovExtrasGraphOption>(2);
    EXPECT_EQ(extras->m_labelText, "=Child");
    EXPECT_TRUE(extras->m_showLabel);
  }
  for (const bool labels : {false, true}) {
    HostChartBlockWriter w("Organization Chart", 4.5f, 6.25f, "Sales", 1.5f);
    // Unlike the cluster block, the label column and flag come before the column list and belong
    // to the chart's own record. The label field is expected in both passes, so switching labels
    // off must not drop it.
    w.Str("Boss").Str("Name").Double(0.4).Str("Title").Bool(labels).List({"Boss", "Name", "Title"});
    Make(w);
    ExpectFrame(3, true);
    auto* org = At<KcOrgTreeOption1>(1);
    ASSERT_NE(org, nullptr);
    EXPECT_EQ(org->m_parentField, "Boss");
    EXPECT_EQ(org->m_childField, "Name");
    EXPECT_DOUBLE_EQ(org->m_childSize, 0.4);
    EXPECT_EQ(org->m_labelField, "Title");
    EXPECT_EQ(org->m_addLabels, labels);
  }
  {
    HostChartBlockWriter w("Tree Chart", 4.5f, 6.25f, "Sales", 1.5f);
    // The level count is an integer between the child and label fields. The column list is empty,
    // yet an extras record is still expected.
    w.Str("Base").Str("Class").Int(3).Str("Class").Bool(true).List({});
    Make(w);
    ExpectFrame(3, true);
    auto* tree = At<KcInheritanceTreeOption1>(1);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->m_parentField, "Base");
    EXPECT_EQ(tree->m_childField, "Class");
    EXPECT_EQ(tree->m_initialLevels, 3u);
    EXPECT_EQ(tree->m_labelField, "Class");
    EXPECT_TRUE(tree->m_addLabels);
  }
}

TEST_F(HostChartRecords, ALinearMapTakesItsLabelAndTheTimeKindsTheirFields) {
  // The label choice is an integer, not a flag: 0 means no label and 2 must count as wanted, so a
  // test for exactly 1 would fail. The open-boundaries flag is set the opposite way, which keeps
  // the two from being confused.
  for (const int wanted : {0, 2}) {
    HostChartBlockWriter w("Linear Map", 4.5f, 6.25f, "Sales", 1.5f);
    w.Bool(wanted == 0).Str("Bound").Int(wanted).Str("Name").List({"Bound", "Name"});
    Make(w);
    // Four records: the dimensions, two for the map and the extras, so the extras sit at index 3
    // here.
    ExpectFrame(4, true);
    auto* format = At<KcLinearMapOption1>(1);
    auto* boundary = At<KcLinearMapOption2>(2);
    ASSERT_NE(format, nullptr);
    ASSERT_NE(boundary, nullptr);
    EXPECT_EQ(format->m_openBoundaries, wanted == 0);
    EXPECT_EQ(boundary->m_boundaryField, "Bound");
    EXPECT_EQ(boundary->m_labelWanted, wanted != 0);
    // The text is kept even when wanted is 0; only m_labelWanted says whether it applies.
    EXPECT_EQ(boundary->m_labelText, "Name");
  }
  {
    HostChartBlockWriter w("Timeline Chart", 4.5f, 6.25f, "Sales", 1.5f);
    // Two field names and no column list, hence two records and no extras.
    w.Str("Day").Str("Total");
    Make(w);
    ExpectFrame(2, false);
    auto* timeline = At<KcTimelineChartOption1>(1);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->m_dateField, "Day");
    EXPECT_EQ(timeline->m_valueField, "Total");
  }
  {
    HostChartBlockWriter w("Event Band Chart", 4.5f, 6.25f, "Sales", 1.5f);
    w.Str("Start").Str("End");
    Make(w);
    ExpectFrame(2, false);
    auto* band = At<KcEventBandChartOption1>(1);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->m_startField, "Start");
    EXPECT_EQ(band->m_endField, "End");
  }
  {
    HostChartBlockWriter w("Spiral", 4.5f, 6.25f, "Sales", 1.5f);
    // A spiral has no record of its own, so the extras follow the dimensions directly at index 1.
    // The label text precedes the column list here, the reverse of the cluster block.
    w.Str("=Day").Bool(true).List({"Day"});
    Make(w);
    ExpectFrame(2, true);
    EXPECT_EQ(At<KcJovExtrasGraphOption>(1)->m_labelText, "=Day");
  }
}

TEST_F(HostChartRecords, ColumnAndPointChartsTakeTheirColumnsAndFlags) {
  {
    HostChartBlockWriter w("Bar Chart", 4.5f, 6.25f, "Sales", 1.5f);
    // This leading list holds the value columns and goes to the chart's first record; it is not
    // the extras' column list, so no extras record follows.
    w.List({"Total", "Orders"}).Str("Customer").Bool(false).Bool(true);
    Make(w);
    ExpectFrame(3, false);
    auto* values = At<KcColumnChartOption1>(1);
    auto* labels = At<KcColumnChartOption2>(2);
    ASSERT_NE(values, nullptr);
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(Names(values->m_valueColumns), (std::vector<std::string>{"Total", "Orders"}));
    EXPECT_EQ(labels->m_categoryColumn, "Customer");
    EXPECT_FALSE(labels->m_valueLabels);
    EXPECT_TRUE(labels->m_stacked);
  }
  {
    HostChartBlockWriter w("XY Chart", 4.5f, 6.25f, "Sales", 1.5f);
    // The x column comes first, then y.
    w.Str("Orders").Str("Total");
    Make(w);
    ExpectFrame(2, false);
    auto* point = At<KcPointChartOption>(1);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->m_xColumn, "Orders");
    EXPECT_EQ(point->m_yColumn, "Total");
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
