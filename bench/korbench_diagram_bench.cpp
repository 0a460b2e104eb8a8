// The query diagram beside a baseline in the same run: a diagram of 20
// boxes, 19 join lines and 40 grid columns.
// - Build: BuildQueryModel plus GetQueryText (SQLite) beside GetQueryText of
//   the same KcQueryModel built directly (what sqlgen runs);
// - Load: LoadFromSql of that text;
// - Rebuild: RebuildLines over its 19-part row filter;
// - Remove: the 19 lines removed one by one (each cut reads the filter again
//   from its start).
#include <benchmark/benchmark.h>

#include <string>

#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "sqlmodel/query_model.h"
#include "workbook/workbook.h"
#include "workbook/workbook_table.h"

namespace {

constexpr int kBoxes = 20;
constexpr int kColumns = 40;

CString Name(const char* prefix, int n) {
  CString text;
  text.Format("%s%d", prefix, n);
  return text;
}

// A workbook of tables t0..t19 (id, ref, v) and a query whose diagram has
// a box per table (aliases A0..A19), lines Ai.ref = Ai+1.id and two output
// columns per box.
struct Designed {
  Designed() {
    for (int i = 0; i < kBoxes; ++i) {
      auto* table = new KcWorkbookTable;
      table->SetName(Name("t", i));
      for (const char* column : {"id", "ref", "v"}) {
        auto* pColumn = new KcWorkbookColumn;
        pColumn->SetName(column);
        pColumn->SetParentTable(table);
        table->AddColumn(pColumn);
      }
      workbook.AddTable(table);
    }
    workbook.GetOperatorList()->AddTail(new KcWorkbookOperator("=", "="));
    query = new KcQuery("Q");
    query->SetWorkbook(&workbook);
    diagram = query->GetDiagram();
    Fill();
  }
  ~Designed() {
    query->SetWorkbook(nullptr);
    query->Release();
  }
  void Fill() {
    diagram->Clear();
    while (!diagram->GetBoxes().IsEmpty()) diagram->RemoveBox(diagram->GetBoxes().GetHead());
    int i = 0;
    for (POSITION position = workbook.GetTableList()->GetHeadPosition(); position != nullptr; ++i)
      diagram->GetBoxes().AddTail(new KcQueryListBoxInfo(diagram, workbook.GetTableList()->GetNext(position), Name("A", i)));
    diagram->ResizeGrid(kColumns + 2, KcQueryDiagramObj::kGridRows);
    for (int c = 1; c <= kColumns; ++c) {
      diagram->GetCells().SetValue(KcQueryDiagramObj::kFieldRow, c, c % 2 != 0 ? "id" : "v");
      diagram->GetCells().SetValue(KcQueryDiagramObj::kTableRow, c, Name("A", (c - 1) / 2));
    }
    POSITION position = diagram->GetBoxes().GetHeadPosition();
    KcQueryListBoxInfo* previous = diagram->GetBoxes().GetNext(position);
    while (position != nullptr) {
      KcQueryListBoxInfo* box = diagram->GetBoxes().GetNext(position);
      diagram->CreateLine(previous, box, "ref", "id", "=", true);
      previous = box;
    }
  }

  KcWorkbook workbook;
  KcQuery* query = nullptr;
  KcQueryDiagramObj* diagram = nullptr;
};

void BM_DiagramBuildAndText(benchmark::State& state) {
  Designed d;
  for (auto _ : state) benchmark::DoNotOptimize(d.diagram->BuildQueryModel()->GetQueryText(SQLITE));
}
BENCHMARK(BM_DiagramBuildAndText)->Unit(benchmark::kMillisecond);

void BM_ModelTextBaseline(benchmark::State& state) {
  Designed d;
  KcQueryModel* model = d.diagram->BuildQueryModel();
  for (auto _ : state) benchmark::DoNotOptimize(model->GetQueryText(SQLITE));
}
BENCHMARK(BM_ModelTextBaseline)->Unit(benchmark::kMillisecond);

void BM_DiagramLoadFromSql(benchmark::State& state) {
  Designed d;
  const CString sql = d.diagram->BuildQueryModel()->GetQueryText(SQLITE);
  d.query->SetSql(sql);
  for (auto _ : state) {
    d.diagram->SetValid(false);
    if (!d.diagram->LoadFromSql()) state.SkipWithError("the diagram refused its own text");
  }
}
BENCHMARK(BM_DiagramLoadFromSql)->Unit(benchmark::kMillisecond);

void BM_DiagramRebuildLines(benchmark::State& state) {
  Designed d;
  const CString filter = d.diagram->GetCells().GetValue(KcQueryDiagramObj::kRowFilterRow, 0);
  for (auto _ : state) d.diagram->RebuildLines(filter);
}
BENCHMARK(BM_DiagramRebuildLines)->Unit(benchmark::kMillisecond);

void BM_DiagramRemoveLines(benchmark::State& state) {
  Designed d;
  for (auto _ : state) {
    state.PauseTiming();
    d.Fill();
    state.ResumeTiming();
    while (!d.diagram->GetLines().IsEmpty()) d.diagram->RemoveLine(d.diagram->GetLines().GetTail());
  }
}
BENCHMARK(BM_DiagramRemoveLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
