// What the chart benchmarks share: a query's rows of (row key, column key,
// value), the keys running through `keys` texts on each axis, and the
// rows' conversion into the charts' cellset timed alone.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "axl/charts3d/chart_data.h"
#include "datapak/cellset.h"
#include "datapak/row.h"
#include "datapak/row_info.h"

namespace chart_bench {

// Columns "r", "c" and "v".
inline std::unique_ptr<KcRowDLP> MakeRows(int count, int keys) {
  auto rows = std::make_unique<KcRowDLP>();
  auto* layout = new KcRowInfo;
  layout->SetColumnCount(3);
  const char* names[] = {"r", "c", "v"};
  for (int i = 0; i < 3; ++i) layout->GetColumnInfo(i)->SetColumnName(names[i]);
  for (int n = 0; n < count; ++n) {
    auto* row = new KcRow;
    row->SetRowInfo(layout);
    row->GetColumnValue(0)->SetStringValue(("K" + std::to_string(n % keys)).c_str());
    row->GetColumnValue(1)->SetStringValue(("K" + std::to_string((n / keys) % keys)).c_str());
    row->GetColumnValue(2)->SetStringValue(std::to_string(n % 97 * 0.25).c_str());
    rows->AddTail(row);
    row->Release();
  }
  layout->Release();
  return rows;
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
