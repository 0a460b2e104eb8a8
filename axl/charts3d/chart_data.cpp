#include "axl/charts3d/chart_data.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

#include "datapak/cellset.h"
#include "datapak/cellset_axis.h"
#include "datapak/cellset_cell.h"
#include "datapak/cellset_member.h"
#include "datapak/cellset_position.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "platform/kernel/crt.h"

namespace korvane::charts3d {

namespace {

// The distinct texts of one field in the order they first occur, each
// with its index.
class KeyIndex {
 public:
  int IndexOf(const CString& text) {
    const auto [found, added] = m_indexes.try_emplace(std::string(text.GetString()), m_count);
    if (added) {
      m_keys.push_back(text);
      ++m_count;
    }
    return found->second;
  }
  int Find(const CString& text) const {
    const auto found = m_indexes.find(std::string(text.GetString()));
    return found != m_indexes.end() ? found->second : -1;
  }
  int Count() const { return m_count; }
  const std::vector<CString>& Keys() const { return m_keys; }

 private:
  std::unordered_map<std::string, int> m_indexes;
  std::vector<CString> m_keys;
  int m_count = 0;
};

KcAxis* NewAxis(const std::vector<CString>& keys) {
  auto* axis = new KcAxis;
  for (const CString& key : keys) {
    auto* member = new KcMember;
    member->SetName(key);
    member->SetUniqueName(key);
    member->SetCaption(key);
    auto* position = new KcPosition;
    position->GetMembers()->AddTail(member);
    axis->GetPositions()->AddTail(position);
  }
  return axis;
}

// A cell's value while the rows are read: the text of its one row, or the
// sum of several.
struct CellSum {
  bool used = false;
  bool summed = false;
  double sum = 0;
  CString text;
};

// A sum as its cell's text: "%.4f", or the kit's own words for a sum that
// is no finite number, which TextToNumber reads back as they are (the C
// run time's "%.4f" of those, "1.#INF" and its kin, would read 1).
CString SumText(double sum) {
  if (std::isnan(sum)) return "NaN";
  if (std::isinf(sum)) return sum < 0 ? "-Inf" : "Inf";
  CString text;
  text.Format("%.4f", sum);
  return text;
}

// The C run time's texts of numbers that are not finite ("1.#INF",
// "-1.#IND", "1.#QNAN", "1.#SNAN") at the start of the text, past its sign:
// true with the value they stand for.
bool ReadRunTimeNonFinite(std::string_view text, double& value) {
  if (text.size() < 6 || text.substr(0, 3) != "1.#") return false;
  const std::string_view word = text.substr(3);
  if (word.substr(0, 3) == "INF") {
    value = HUGE_VAL;
    return true;
  }
  if (word.substr(0, 3) == "IND" || word.substr(0, 4) == "QNAN" || word.substr(0, 4) == "SNAN") {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  return false;
}

}  // namespace

KcCellset* ConvertRowsetToCellset(const KcRowDLP* rows, const ChartFields& fields, CString* refusal) {
  if (fields.rowField.IsEmpty() || fields.columnField.IsEmpty() || fields.valueField.IsEmpty()) return nullptr;
  if (rows == nullptr || rows->IsEmpty()) return nullptr;
  const KcRow* first = rows->GetHead();
  const KcRowInfo* info = first != nullptr ? first->GetRowInfo() : nullptr;
  if (info == nullptr) return nullptr;
  const int rowColumn = info->GetColumnId(fields.rowField);
  const int columnColumn = info->GetColumnId(fields.columnField);
  const int valueColumn = info->GetColumnId(fields.valueField);
  if (rowColumn < 0 || columnColumn < 0 || valueColumn < 0) return nullptr;

  KeyIndex rowKeys;
  KeyIndex columnKeys;
  struct Entry {
    int i, j;
    CString value;
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<size_t>(rows->GetCount()));
  KcRowDLPiter next(rows);
  while (const KcRow* row = next()) {
    CString rowText, columnText, valueText;
    row->GetColumnValue(rowColumn, rowText);
    row->GetColumnValue(columnColumn, columnText);
    row->GetColumnValue(valueColumn, valueText);
    entries.push_back({rowKeys.IndexOf(rowText), columnKeys.IndexOf(columnText), valueText});
  }
  const long long cellCount = static_cast<long long>(rowKeys.Count()) * columnKeys.Count();
  if (cellCount > kMaxCellsetCells) {
    if (refusal != nullptr)
      refusal->Format("The chart's data would make %lld cells, more than %lld.", cellCount, kMaxCellsetCells);
    return nullptr;
  }

  // Every row's value into its cell; several rows of one cell add up.
  std::vector<CellSum> sums(static_cast<size_t>(cellCount));
  for (const Entry& entry : entries) {
    CellSum& cell = sums[static_cast<size_t>(entry.i) + static_cast<size_t>(entry.j) * rowKeys.Count()];
    const double value = TextToNumber(entry.value);
    if (cell.used && cell.sum != 0) {
      cell.sum += value;
      cell.summed = true;
    } else {
      cell.text = entry.value;
      cell.sum = value;
      cell.summed = false;
    }
    cell.used = true;
  }

  auto* cellset = new KcCellset;
  cellset->GetAxes()->AddTail(NewAxis(rowKeys.Keys()));
  cellset->GetAxes()->AddTail(NewAxis(columnKeys.Keys()));
  cellset->CalcBounds();
  for (int j = 0; j < columnKeys.Count(); ++j) {
    for (int i = 0; i < rowKeys.Count(); ++i) {
      const CellSum& sum = sums[static_cast<size_t>(i) + static_cast<size_t>(j) * rowKeys.Count()];
      CString text = sum.text;
      if (sum.summed) text = SumText(sum.sum);
      auto* cell = new KcCell;
      cell->SetValue(text);
      cell->SetFormattedValue(fields.hideLabels ? "" : text.GetString());
      cellset->SetCell(cell, i, j);
    }
  }
  return cellset;
}

double TextToNumber(const CString& text) {
  std::string_view rest(text.GetString(), static_cast<size_t>(text.GetLength()));
  while (!rest.empty() && (rest.front() == ' ' || (rest.front() >= '\t' && rest.front() <= '\r')))
    rest.remove_prefix(1);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
    // A second sign is no number.
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) return 0;
  }
  double value = 0;
  if (ReadRunTimeNonFinite(rest, value)) return negative ? -value : value;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Past the range of a double, as the C library reads it: 0 for a
    // negative exponent, else infinite.
    const std::string_view number(rest.data(), static_cast<size_t>(end - rest.data()));
    const size_t exponent = number.find_first_of("eE");
    value = exponent != std::string_view::npos && exponent + 1 < number.size() && number[exponent + 1] == '-'
                ? 0.0
                : HUGE_VAL;
  } else if (error != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

int ColorSeqEntry(int item, int count) {
  if (count < 2 || item < 0) return 0;
  return item % (count - 1);
}

std::vector<COLORREF> DefaultColors(int count) {
  korvane::CrtRandom random(1);
  std::vector<COLORREF> colors;
  for (int n = 0; n < count; ++n) {
    const int red = random.Next() % 255;
    const int green = random.Next() % 255;
    const int blue = random.Next() % 255;
    colors.push_back(RGB(red, green, blue));
  }
  return colors;
}

}  // namespace korvane::charts3d
