// The 3D charts' data preparation: rows into a two-axis cellset, the
// number reading of cell texts, colour sequences and default colours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "axl/charts3d/chart_data.h"
#include "axl/tests/test_host.h"
#include "datapak/cellset.h"
#include "datapak/cellset_axis.h"
#include "datapak/cellset_cell.h"
#include "datapak/cellset_member.h"
#include "datapak/cellset_position.h"
#include "datapak/row.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::charts3d::ChartFields;
using korvane::charts3d::ConvertRowsetToCellset;

struct CellsetRelease {
  void operator()(KcCellset* cellset) const { cellset->Release(); }
};
using CellsetPtr = std::unique_ptr<KcCellset, CellsetRelease>;

CellsetPtr Convert(const std::vector<std::vector<const char*>>& values, bool hideLabels = false,
                   CString* refusal = nullptr, const char* valueField = "v") {
  std::unique_ptr<KcRowDLP> rows(axl_test::MakeRows({"r", "c", "v"}, values));
  return CellsetPtr(ConvertRowsetToCellset(rows.get(), ChartFields{"r", "c", valueField, hideLabels}, refusal));
}

std::vector<std::string> CaptionsOf(const KcCellset& cellset, int axisIndex) {
  const KcAxis* axis = cellset.GetAxes()->GetAt(cellset.GetAxes()->FindIndex(axisIndex));
  std::vector<std::string> captions;
  KcPositionListIter positions(axis->GetPositions());
  while (const KcPosition* position = positions()) {
    const KcMember* member = position->GetMembers()->GetHead();
    EXPECT_EQ(member->GetName(), member->GetCaption());
    EXPECT_EQ(member->GetUniqueName(), member->GetCaption());
    captions.emplace_back(member->GetCaption().GetString());
  }
  return captions;
}

std::string ValueAt(const KcCellset& cellset, int i, int j, bool formatted = false) {
  const KcCell* cell = cellset.GetCell(i, j);
  if (cell == nullptr) return "<none>";
  return (formatted ? cell->GetFormattedValue() : cell->GetValue()).GetString();
}

TEST(ChartData, RowsBecomeTwoAxesAndTheirCellsAddUp) {
  const CellsetPtr cellset = Convert({{"A", "X", "2"}, {"A", "X", "3"}, {"B", "Y", "1.5"}});
  ASSERT_NE(cellset, nullptr);
  EXPECT_EQ(CaptionsOf(*cellset, 0), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(CaptionsOf(*cellset, 1), (std::vector<std::string>{"X", "Y"}));
  const struct {
    int i, j;
    const char* value;
  } kCells[] = {{0, 0, "5.0000"}, {1, 1, "1.5"}, {0, 1, ""}, {1, 0, ""}};
  for (const auto& c : kCells) {
    SCOPED_TRACE(testing::Message() << c.i << "," << c.j);
    EXPECT_EQ(ValueAt(*cellset, c.i, c.j), c.value);
    EXPECT_EQ(ValueAt(*cellset, c.i, c.j, true), c.value);
  }
}

TEST(ChartData, SumsAreKeptAsNumbersAndWrittenOnce) {
  const struct {
    std::vector<std::vector<const char*>> rows;
    const char* value;
  } kCases[] = {
      {{{"A", "X", "0"}, {"A", "X", "7"}}, "7"},
      {{{"A", "X", "0.00004"}, {"A", "X", "0.00004"}, {"A", "X", "0.00004"}, {"A", "X", "0.00004"}}, "0.0002"},
      {{{"A", "X", "5"}, {"A", "X", "-5"}, {"A", "X", "2.50"}}, "2.50"},
      {{{"A", "X", "x"}}, "x"},
      // Sums that are no finite number keep their kind.
      {{{"A", "X", "1e308"}, {"A", "X", "1e308"}}, "Inf"},
      {{{"A", "X", "-1e308"}, {"A", "X", "-1e308"}}, "-Inf"},
      {{{"A", "X", "inf"}, {"A", "X", "5"}}, "Inf"},
      {{{"A", "X", "nan"}, {"A", "X", "5"}}, "NaN"},
      {{{"A", "X", "1e308"}, {"A", "X", "1e308"}, {"A", "X", "-inf"}}, "NaN"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    const CellsetPtr cellset = Convert(c.rows);
    ASSERT_NE(cellset, nullptr);
    EXPECT_EQ(ValueAt(*cellset, 0, 0), c.value);
  }
}

TEST(ChartData, HiddenLabelsLeaveTheFormattedValuesEmpty) {
  const CellsetPtr cellset = Convert({{"A", "X", "2"}, {"A", "X", "3"}}, true);
  ASSERT_NE(cellset, nullptr);
  EXPECT_EQ(ValueAt(*cellset, 0, 0), "5.0000");
  EXPECT_EQ(ValueAt(*cellset, 0, 0, true), "");
}

TEST(ChartData, NoCellsetWithoutFieldsRowsOrWithTooManyCells) {
  EXPECT_EQ(Convert({{"A", "X", "2"}}, false, nullptr, ""), nullptr) << "empty value field";
  EXPECT_EQ(Convert({{"A", "X", "2"}}, false, nullptr, "missing"), nullptr) << "field not in the rows";
  EXPECT_EQ(Convert({}), nullptr) << "no rows";
  // 1001 row keys by 1000 column keys: just over the most cells.
  std::vector<std::string> texts;
  for (int n = 0; n < 1001; ++n) texts.push_back(std::to_string(n));
  std::vector<std::vector<const char*>> rows;
  for (size_t n = 0; n < 1001; ++n) rows.push_back({texts[n].c_str(), texts[n % 1000].c_str(), "1"});
  CString refusal;
  EXPECT_EQ(Convert(rows, false, &refusal), nullptr);
  EXPECT_EQ(refusal, "The chart's data would make 1001000 cells, more than 1000000.");
}

TEST(ChartData, TextToNumberReadsTheLeadingNumber) {
  const struct {
    const char* text;
    double value;
  } kCases[] = {
      {"12abc", 12}, {"1,5", 1},       {"  -2.5e2x", -250}, {"+.5", 0.5}, {"abc", 0},     {"", 0},
      {"--1", 0},    {"1e-400", 0},    {"\t7", 7},
      {"123456789012345678901234567890123456789012345678901234567890123456789012345", 1.2345678901234568e74},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(korvane::charts3d::TextToNumber(c.text), c.value);
  }
  EXPECT_EQ(korvane::charts3d::TextToNumber("1e999"), std::numeric_limits<double>::infinity());
  // The words of numbers that are not finite, ours and the C run time's.
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* text;
    double value;  // 0 for NaN
  } kNonFinite[] = {{"Inf", inf},      {"-Inf", -inf}, {"infinity", inf}, {"1.#INF", inf}, {"-1.#INF", -inf},
                    {"1.#INF00", inf}, {"NaN", 0},     {"-nan", 0},       {"1.#QNAN", 0},  {"-1.#IND", 0},
                    {"1.#SNAN", 0}};
  for (const auto& c : kNonFinite) {
    SCOPED_TRACE(c.text);
    const double value = korvane::charts3d::TextToNumber(c.text);
    if (c.value == 0) {
      EXPECT_TRUE(std::isnan(value)) << value;
    } else {
      EXPECT_EQ(value, c.value);
    }
  }
  EXPECT_EQ(korvane::charts3d::TextToNumber("1.#"), 1) << "no word after the mark";
}

TEST(ChartData, ColourSequencesAndDefaultColours) {
  const struct {
    int count;
    std::vector<int> entries;
  } kCases[] = {{1, {0, 0, 0, 0}}, {2, {0, 0, 0, 0}}, {3, {0, 1, 0, 1}}, {5, {0, 1, 2, 3}}};
  for (const auto& c : kCases) {
    std::vector<int> entries;
    for (int n = 0; n < 4; ++n) entries.push_back(korvane::charts3d::ColorSeqEntry(n, c.count));
    EXPECT_EQ(entries, c.entries) << c.count << " colours";
  }
  EXPECT_EQ(korvane::charts3d::DefaultColors(3), (std::vector<COLORREF>{14052137, 11087083, 12263683}));
}

}  // namespace KORVANE_FILE_NAMESPACE
