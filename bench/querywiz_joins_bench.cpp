// The relationship page's proposal of joins for a new table over a workbook
// of 2,000 tables of ten columns where each table refers to the three
// before it, beside the same proposal over the same tables without keys.
// The aim: the proposal with keys takes under twice the time without.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/sales_workbook.h"
#include "querywiz/advanced_pages.h"
#include "querywiz/query_wizard.h"
#include "workbook/workbook.h"
#include "workbook/workbook_table.h"

namespace {

constexpr int kTables = 2000;
constexpr int kColumns = 10;

void Relate(KcWorkbookColumn* key, KcWorkbookColumn* foreign) {
  // Kept on both tables, as a workbook keeps a relationship.
  auto* forward = new KcWorkbookForeignKey;
  forward->SetKey(key);
  forward->SetForeignKey(foreign);
  key->GetParentTable()->AddForeignKey(forward);
  auto* back = new KcWorkbookForeignKey;
  back->SetKey(foreign);
  back->SetForeignKey(key);
  foreign->GetParentTable()->AddForeignKey(back);
}

// Tables sales.t0 .. t1999 with the columns id, c1 .. c9; with keys, c1, c2
// and c3 of each table refer to the id of the table one, two and three
// before it.
KcWorkbook* MakeWorkbook(bool keys) {
  std::vector<KcWorkbookTable*> tables;
  KcWorkbook* workbook = MakeSalesWorkbook(kTables, kColumns, &tables);
  if (keys)
    for (size_t t = 0; t < tables.size(); ++t)
      for (size_t back = 1; back <= 3 && back <= t; ++back) {
        CString column;
        column.Format("c%u", static_cast<unsigned>(back));
        Relate(tables[t - back]->FindColumn("id"), tables[t]->FindColumn(column));
      }
  return workbook;
}

// The new table t1000 after the ten tables before it, as the page proposes
// on its first activation.
void ProposeJoins(benchmark::State& state, bool keys) {
  static KcWorkbook* related = MakeWorkbook(true);
  static KcWorkbook* plain = MakeWorkbook(false);
  KcQueryWizardDlg wizard(nullptr, nullptr, "Query1", true, false, "", nullptr);
  wizard.SetWorkbookPtr(keys ? related : plain);
  TPtrList<KcQueryModelTable> earlier;
  for (int t = 990; t < 1000; ++t) {
    CString name;
    name.Format("t%d", t);
    earlier.AddTail(new KcQueryModelTable("sales", name, name));
  }
  const KcQueryModelTable newTable("sales", "t1000", "t1000");
  size_t rows = 0;
  for (auto _ : state) {
    const std::vector<KcQWJoinRow> proposed = KcQWProposeJoins(wizard, newTable, earlier);
    rows = proposed.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  while (!earlier.IsEmpty()) delete earlier.RemoveHead();
}

void BM_ProposeJoinsWithKeys(benchmark::State& state) { ProposeJoins(state, true); }
BENCHMARK(BM_ProposeJoinsWithKeys)->Unit(benchmark::kMicrosecond);

// Baseline: the same proposal over the tables without keys.
void BM_ProposeJoinsWithoutKeys(benchmark::State& state) { ProposeJoins(state, false); }
BENCHMARK(BM_ProposeJoinsWithoutKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
