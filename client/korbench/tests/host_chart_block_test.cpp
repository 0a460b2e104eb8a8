// The host's chart data block: every chart type's body read field by field,
// the chart-type names compared exactly, and cut, oversized and garbage
// blocks refused with the archive exception.
#include <gtest/gtest.h>

#include <functional>

#include "client/korbench/graphwizard/host_chart_block.h"
#include "client/korbench/tests/host_chart_blocks.h"
#include "platform/afx/exceptions.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::HostChartBlockWriter;

// Whether reading the bytes raises the archive exception (deleted here).
bool Raises(const uint8_t* data, size_t size) {
  KcHostChartBlock block;
  try {
    block.Read(data, static_cast<DWORD>(size));
  } catch (CArchiveException* e) {
    e->Delete();
    return true;
  }
  return false;
}

TEST(HostChartType, NamesAreComparedExactly) {
  const struct {
    const char* name;
    int type;
  } cases[] = {{"Pie Chart", 0},          {"Column Chart", 1},      {"Bar Chart", 2},       {"Scatter Chart", 3},
               {"XY Chart", 4},           {"Timeline Chart", 5},    {"Event Band Chart", 6}, {"MultiVariate Chart", 7},
               {"Cluster Graph", 8},      {"Organization Chart", 9}, {"Tree Chart", 10},     {"Spiral", 11},
               {"Horizon", 12},           {"Linear Map", 13},       {"Stock Chart", 14},    {"Candlestick Chart", 15},
               {"pie chart", -1},         {"Multivariate Chart", -1}, {"Pie Chart ", -1},   {"", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetHostChartType(c.name), c.type) << c.name;
    if (c.type >= 0) {
      EXPECT_EQ(GetHostChartTypeName(c.type), c.name);
    }
  }
}

struct BodyCase {
  const char* type;
  std::function<void(HostChartBlockWriter&)> write;
  std::function<void(const KcHostChartBlock&)> check;
};

std::vector<BodyCase> BodyCases() {
  return {
      {"Pie Chart", [](auto& w) { w.Bool(false).Bool(true).Bool(true).Str("Total").Str("Customer").List({"Customer", "Total"}); },
       [](const KcHostChartBlock& b) {
         EXPECT_EQ(b.m_booleans, (std::vector<bool>{false, true, true}));
         EXPECT_EQ(b.m_strings[0], "Total");
         EXPECT_EQ(b.m_strings[1], "Customer");
         ASSERT_EQ(b.m_extrasColumns.GetSize(), 2);
         EXPECT_EQ(b.m_extrasColumns[1], "Total");
       }},
      {"Column Chart", [](auto& w) { w.List({"Total", "Orders"}).Str("Customer").Bool(true).Bool(false); },
       [](const KcHostChartBlock& b) {
         ASSERT_EQ(b.m_list.GetSize(), 2);
         EXPECT_EQ(b.m_list[1], "Orders");
         EXPECT_EQ(b.m_strings[0], "Customer");
         EXPECT_EQ(b.m_booleans, (std::vector<bool>{true, false}));
         EXPECT_FALSE(b.m_hasExtras);
       }},
      {"XY Chart", [](auto& w) { w.Str("X").Str("Y"); },
       [](const KcHostChartBlock& b) { EXPECT_EQ(b.m_strings[1], "Y"); }},
      {"Event Band Chart", [](auto& w) { w.Str("Start").Str("End"); },
       [](const KcHostChartBlock& b) { EXPECT_EQ(b.m_strings[0], "Start"); }},
      {"MultiVariate Chart",
       [](auto& w) { w.List({"A", "B", "C"}).Int(7).Int(-3).Double(0.5).Double(0.25).Double(0.1).Double(0.2); },
       [](const KcHostChartBlock& b) {
         EXPECT_EQ(b.m_list.GetSize(), 3);
         EXPECT_EQ(b.m_integers, (std::vector<int>{7, -3}));
         EXPECT_EQ(b.m_doubles, (std::vector<double>{0.5, 0.25, 0.1, 0.2}));
       }},
      {"Cluster Graph", [](auto& w) { w.Str("Parent").Str("Child").Double(3).List({"Parent", "Child"}).Str("=Child").Bool(true); },
       [](const KcHostChartBlock& b) {
         EXPECT_EQ(b.m_doubles, (std::vector<double>{3}));
         EXPECT_EQ(b.m_extrasColumns.GetSize(), 2);
         EXPECT_EQ(b.m_extrasLabel, "=Child");
         EXPECT_TRUE(b.m_extrasShowLabel);
       }},
      {"Organization Chart", [](auto& w) { w.Str("Boss").Str("Name").Double(0.4).Str("Name").Bool(true).List({"Boss", "Name"}); },
       [](const KcHostChartBlock& b) {
         EXPECT_EQ(b.m_strings.GetSize(), 3);
         EXPECT_EQ(b.m_doubles, (std::vector<double>{0.4}));
         EXPECT_EQ(b.m_booleans, (std::vector<bool>{true}));
         EXPECT_EQ(b.m_extrasColumns.GetSize(), 2);
       }},
      {"Tree Chart", [](auto& w) { w.Str("Base").Str("Class").Int(3).Str("Class").Bool(false).List({}); },
       [](const KcHostChartBlock& b) {
         EXPECT_EQ(b.m_integers, (std::vector<int>{3}));
         EXPECT_TRUE(b.m_hasExtras);
         EXPECT_EQ(b.m_extrasColumns.GetSize(), 0);
       }},
      {"Spiral", [](auto& w) { w.Str("Label").Bool(true).List({"Day", "Value"}); },
       [](const KcHostChartBlock& b) {
         EXPECT_EQ(b.m_strings.GetSize(), 0);
         EXPECT_EQ(b.m_extrasLabel, "Label");
         EXPECT_EQ(b.m_extrasColumns[0], "Day");
       }},
      {"Linear Map", [](auto& w) { w.Bool(true).Str("Bound").Int(1).Str("=Bound").List({"Bound"}); },
       [](const KcHostChartBlock& b) {
         EXPECT_EQ(b.m_booleans, (std::vector<bool>{true}));
         EXPECT_EQ(b.m_integers, (std::vector<int>{1}));
         EXPECT_EQ(b.m_strings[1], "=Bound");
       }},
      {"Stock Chart",
       [](auto& w) {
         w.Str("Week").Str("Date").Str("High").Str("Low").Str("Open").Str("Close").Str("Volume");
         w.Bool(true).Bool(false).Bool(true).List({"Date", "High"});
       },
       [](const KcHostChartBlock& b) {
         ASSERT_EQ(b.m_strings.GetSize(), 7);
         EXPECT_EQ(b.m_strings[0], "Week");
         EXPECT_EQ(b.m_strings[6], "Volume");
         EXPECT_EQ(b.m_booleans, (std::vector<bool>{true, false, true}));
         EXPECT_EQ(b.m_extrasColumns.GetSize(), 2);
       }},
  };
}

TEST(HostChartBlock, EachBodyIsReadInOrderAndAnythingShortIsRefused) {
  for (const BodyCase& c : BodyCases()) {
    HostChartBlockWriter writer(c.type, 4.5f, 6.25f, "Sales", 1.5f);
    c.write(writer);
    const auto& bytes = writer.Get();
    KcHostChartBlock block;
    ASSERT_TRUE(block.Read(bytes.data(), static_cast<DWORD>(bytes.size()))) << c.type;
    EXPECT_EQ(block.m_type, GetHostChartType(c.type));
    EXPECT_EQ(block.m_height, 4.5f);
    EXPECT_EQ(block.m_width, 6.25f);
    EXPECT_EQ(block.m_title, "Sales");
    EXPECT_EQ(block.m_radius, 1.5f);
    c.check(block);
    // Every block cut short raises the archive exception.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      EXPECT_TRUE(Raises(bytes.data(), cut)) << c.type << " cut at " << cut;
    }
  }
}

TEST(HostChartBlock, AnUnknownTypeReadsOnlyTheHeader) {
  HostChartBlockWriter writer("pie chart", 2, 3, "t", 1);
  KcHostChartBlock block;
  EXPECT_FALSE(block.Read(writer.Get().data(), static_cast<DWORD>(writer.Get().size())));
  EXPECT_EQ(block.m_type, -1);
  EXPECT_EQ(block.m_typeName, "pie chart");
}

TEST(HostChartBlock, CountsBeyondTheBytesLeftAreRefusedBeforeReading) {
  for (int32_t count : {-1, 5, 0x7fffffff}) {
    HostChartBlockWriter writer("Column Chart", 2, 3, "t", 1);
    writer.Int(count).Str("a").Str("b");
    EXPECT_TRUE(Raises(writer.Get().data(), writer.Get().size())) << count;
  }
  // A string claiming more bytes than the block holds.
  HostChartBlockWriter writer("XY Chart", 2, 3, "t", 1);
  auto bytes = writer.Get();
  bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'x'});
  EXPECT_TRUE(Raises(bytes.data(), bytes.size()));
}

}  // namespace KORVANE_FILE_NAMESPACE
