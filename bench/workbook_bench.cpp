// Workbooks and queries:
// - a workbook of 10,000 tables of 20 columns, each with one foreign key,
//   stored to a file and loaded from it, beside writing and reading as many
//   bytes plainly in the same run;
// - Clone plus Merge of a refreshed catalogue at 200, 2,000 and 10,000
//   tables, and relation inference at 100 tables (the default limit, with a
//   studio) and uncapped (without one), to show how time grows;
// - GetQueryText plus BuildQueryModel round trips of a 10-table query with
//   20 parameters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "datapak/studio_helpers.h"
#include "sqlmodel/query_model.h"
#include "workbook/inferred_relations.h"
#include "workbook/workbook.h"

namespace {

constexpr int kColumns = 20;

std::string TempPath(const char* name) {
  const char* folder = std::getenv("TMP");
  return std::string(folder != nullptr ? folder : "/tmp") + "/" + name;
}

// Tables t0..tN-1 with columns id (the primary key), c1..c19; every table but
// the first has a key from its c1 to the previous table's id. With bKeys
// false the tables only share column names, as inference needs.
void Fill(KcWorkbook& workbook, int nTables, bool bKeys) {
  auto* pType = new KcWorkbookDatatype();
  pType->SetPhysicalCode(4);
  pType->SetTypeName("integer");
  workbook.GetDatatypeList()->AddDataType(pType);
  KcWorkbookTable* pPrevious = nullptr;
  for (int t = 0; t < nTables; ++t) {
    auto* pTable = new KcWorkbookTable();
    CString name;
    name.Format("t%d", t);
    pTable->SetName(name);
    pTable->SetOwner("sales");
    for (int c = 0; c < kColumns; ++c) {
      auto* pColumn = new KcWorkbookColumn();
      CString columnName;
      if (c == 0)
        columnName.Format(bKeys ? "id" : "id%d", t);
      else
        columnName.Format(bKeys ? "c%d" : "id%d", bKeys ? c : (t + c) % nTables);
      pColumn->SetName(columnName);
      pColumn->SetParentTable(pTable);
      pColumn->SetDataType(pType, false, true);
      pColumn->SetPrimaryKey(c == 0);
      pTable->AddColumn(pColumn);
      if (c == 0) pTable->AddPrimaryKeyColumn(pColumn);
    }
    if (bKeys && pPrevious != nullptr) {
      auto* pKey = new KcWorkbookForeignKey(pTable, pPrevious);
      pKey->SetKey(pTable->GetColumn(1));
      pKey->SetForeignKey(pPrevious->GetColumn(0));
      pTable->AddForeignKey(pKey);
    }
    workbook.AddTable(pTable);
    pPrevious = pTable;
  }
  workbook.SetupColumnDataTypes();
}

void Store(KcWorkbook& workbook, const std::string& path) {
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  workbook.Serialize(ar);
  ar.Close();
}

KcWorkbook& Large() {
  static KcWorkbook* s_pWorkbook = [] {
    auto* pWorkbook = new KcWorkbook();
    Fill(*pWorkbook, 10000, true);
    return pWorkbook;
  }();
  return *s_pWorkbook;
}

long FileBytes(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  return size;
}

void BM_StoreWorkbook10000(benchmark::State& state) {
  const std::string path = TempPath("workbook_bench.kwb");
  KcWorkbook& workbook = Large();  // built before the clock starts
  for (auto _ : state) Store(workbook, path);
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
}

void BM_LoadWorkbook10000(benchmark::State& state) {
  const std::string path = TempPath("workbook_bench.kwb");
  Store(Large(), path);
  for (auto _ : state) {
    KcWorkbook workbook;
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    workbook.Serialize(ar);
    benchmark::DoNotOptimize(workbook.GetRelationshipCount());
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
}

// The same number of bytes written and read with stdio.
void BM_PlainWriteBaseline(benchmark::State& state) {
  const std::string source = TempPath("workbook_bench.kwb");
  Store(Large(), source);
  std::vector<char> bytes(static_cast<size_t>(FileBytes(source)), 'x');
  const std::string path = TempPath("workbook_bench.raw");
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_PlainReadBaseline(benchmark::State& state) {
  const std::string path = TempPath("workbook_bench.kwb");
  Store(Large(), path);
  std::vector<char> bytes(static_cast<size_t>(FileBytes(path)));
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_CloneAndMerge(benchmark::State& state) {
  KcWorkbook open;
  Fill(open, static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    KcWorkbookBase* pCopy = open.Clone();
    auto* pIncoming = new KcWorkbook();
    Fill(*pIncoming, static_cast<int>(state.range(0)), true);
    static_cast<KcWorkbook*>(pCopy)->Merge(pIncoming, nullptr);
    delete pIncoming;
    delete pCopy;
  }
  state.SetComplexityN(state.range(0));
}

class QuietStudio : public KcStudioHelper {
 public:
  void MakeUniqueQueryName(const CString&, CString&) override {}
  void MakeUniqueQueryName(CString&) override {}
  void OutputMessage(const CString&, int) override {}
};

// range(0) tables; range(1) 1 runs with a studio (the limit of 100 tables
// applies), 0 without (every table).
void BM_Infer(benchmark::State& state) {
  QuietStudio studio;
  for (auto _ : state) {
    state.PauseTiming();
    auto pWorkbook = std::make_unique<KcWorkbook>();
    Fill(*pWorkbook, static_cast<int>(state.range(0)), false);
    state.ResumeTiming();
    CreateAllInferredRelations(pWorkbook->GetTableList(), false, state.range(1) != 0 ? &studio : nullptr);
    state.PauseTiming();
    pWorkbook.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

void BM_SqlRoundTrip(benchmark::State& state) {
  KcWorkbook workbook;
  Fill(workbook, 10, true);
  workbook.AddAggregate(new KcWorkbookAggregate("SUM", "SUM"));
  KcQueryModel model;
  CString filter;
  for (int p = 0; p < 20; ++p) {
    CString name;
    name.Format("p%d", p);
    KcQueryParam param(name, "integer", true);
    model.AddParameter(&param);
    CString condition;
    condition.Format("%st%d.c%d > %s", p == 0 ? "" : " AND ", p % 10, 1 + p % 19, name.GetString());
    filter += condition;
  }
  for (int t = 0; t < 10; ++t) {
    CString name;
    name.Format("t%d", t);
    model.AppendTable(new KcQueryModelTable("sales", name, name));
    CString expression;
    expression.Format("t%d.c2", t);
    model.AppendColumn(new KcQueryModelColumnInfo(expression, "", nullptr, nullptr, false));
  }
  model.SetRowFilterConstraint(filter);
  model.SetMaxRecords("100");
  for (auto _ : state) {
    const CString text = model.GetQueryText(SQLITE);
    KcQueryModel read;
    if (!read.BuildQueryModel(SQLITE, &workbook, text)) state.SkipWithError("the text did not read back");
    benchmark::DoNotOptimize(read.GetColumnList().GetCount());
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_StoreWorkbook10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWorkbook10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneAndMerge)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Infer)->Args({100, 1})->Args({100, 0})->Args({400, 0})->Args({1600, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlRoundTrip)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
