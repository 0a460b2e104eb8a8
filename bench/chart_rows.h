// What the chart benchmarks share: a query's rows of (row key, column key,
// value), as a function gives them or the keys running through `keys`
// texts on each axis, and the rows' conversion into the charts' cellset
// timed alone.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "axl/charts3d/chart_data.h"
#include "datapak/cellset.h"
#include "datapak/row.h"
#include "datapak/row_info.h"

namespace chart_bench {

// Rows of columns "r", "c" and "v", row n's texts given by the function.
inline std::unique_ptr<KcRowDLP> MakeRows(int count,
                                          const std::function<std::array<std::string, 3>(int)>& texts) {
  auto rows = std::make_unique<KcRowDLP>();
  auto* layout = new KcRowInfo;
  layout->SetColumnCount(3);
  const char* names[] = {"r", "c", "v"};
  for (int i = 0; i < 3; ++i) layout->GetColumnInfo(i)->SetColumnName(names[i]);
  for (int n = 0; n < count; ++n) {
    auto* row = new KcRow;
    row->SetRowInfo(layout);
    const std::array<std::string, 3> values = texts(n);
    for (int i = 0; i < 3; ++i) row->GetColumnValue(i)->SetStringValue(values[static_cast<size_t>(i)].c_str());
    rows->AddTail(row);
    row->Release();
  }
  layout->Release();
  return rows;
}

// Rows over the keys "K0".. in "r" and "c".
inline std::unique_ptr<KcRowDLP> MakeRows(int count, int keys) {
  return MakeRows(count, [keys](int n) {
    return std::array<std::string, 3>{"K" + std::to_string(n % keys), "K" + std::to_string((n / keys) % keys),
                                      std::to_string(n % 97 * 0.25)};
  });
}

// ConvertRowsetToCellset over range(0) rows of range(1) keys.
inline void ConvertRows(benchmark::State& state) {
  const auto rows = MakeRows(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const korvane::charts3d::ChartFields fields{"r", "c", "v", false};
  for (auto _ : state) {
    KcCellset* cellset = korvane::charts3d::ConvertRowsetToCellset(rows.get(), fields);
    benchmark::DoNotOptimize(cellset);
    cellset->Release();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 10,000 and 100,000 rows over 10, 100 and 1,000 keys.
inline void RowArgs(benchmark::internal::Benchmark* bench) {
  for (int count : {10000, 100000})
    for (int keys : {10, 100, 1000}) bench->Args({count, keys});
}

}  // namespace chart_bench
