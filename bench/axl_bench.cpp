// The action language's hot paths, each beside a baseline in the same run:
// - a number tree of about 1,000 nodes (sums of row-column and viewer-variable
//   lookups) evaluated 10,000 times, beside the same sum over plain doubles;
// - an identifier found through five identifier sets, beside a lookup in one
//   standard hash map;
// - GetGlyph among 10,000 named objects, with the one-entry cache hit and
//   with every name different;
// - 10,000 statements written and read, beside a memcpy of their bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/stmts/block_stmts.h"
#include "axl/world/axl_context.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/viewer_state.h"
#include "datapak/column_value.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/float_field.h"
#include "gpk/tests/test_glyphs.h"

namespace {

// Finds no classes, resources or databases by itself. Names resolve only through what a benchmark
// supplies: viewer variables, row contexts, identifier sets or glyphs.
class BenchContext : public KcAxlContext {
 public:
  BenchContext() : KcAxlContext(nullptr, 100) {}
  KcViewerClass* GetViewerClass(const CString&) override { return nullptr; }
  KcExecRes* GetResource(const CString&) override { return nullptr; }
  bool GetStockImageCookie(const CString&, DWORD&) override { return false; }
  KcDbMgr* GetDbMgr(const CString&) override { return nullptr; }
  KcDbConnInfo* GetConnInfo(const CString&) override { return nullptr; }
};

constexpr int kLeaves = 500;

// Half the leaves read the column Price of the current row, half ViewerX.
KcNftn* BuildTree(int first, int count) {
  // The parity of the leaf's index picks its kind, so 500 leaves give 250 lookups of each. The
  // count must be at least 1, because 0 would halve to 0 and recurse without end.
  if (count == 1)
    return new KcNftnLookup(first % 2 == 0 ? "Q.Price" : "ViewerX");
  // Splitting in halves keeps the tree shallow: 500 leaves lie under at most nine levels of
  // additions, and 499 additions make 999 nodes in all. An odd count gives the extra leaf to the
  // right side, so 3 splits into 1 and 2.
  const int half = count / 2;
  return new KcNftnBinaryOp(KcNftnBinaryOp::Add, BuildTree(first, half),
                            BuildTree(first + half, count - half));
}

// A context with the viewer's variables and a row of the query Q pushed.
struct Scene {
  Scene() {
    KcVariableDLP variables;
    auto* x = new KcVariable("ViewerX", false, SFFloat);
    x->SetValue(new KcSFFloat(2));
    variables.AddTail(x);
    x->Release();
    viewer.SetVariableList(&variables);
    ctx.SetViewerState(&viewer);
    KcRowInfo* layout = new KcRowInfo;
    layout->SetColumnCount(1);
    layout->GetColumnInfo(0)->SetColumnName("Price");
    row = new KcRow;
    row->SetRowInfo(layout);
    layout->Release();
    row->GetColumnValue(0)->SetStringValue("1.5");
    // The query carries the name that qualifies "Q.Price". The row context reaches it through the
    // data object "D", whose own name no leaf uses.
    query = new KcQueryObj("Q", "", nullptr, "", nullptr, nullptr, nullptr, "", "");
    data = new KcDataBindObj("D", nullptr, query);
    rowContext = new KcRowContext(row, data);
    ctx.PushRowContext(rowContext, false);
  }
  ~Scene() {
    // The context lets go of the row context first; then the references from new are dropped,
    // users before the objects they were built from.
    ctx.PopRowContext(false);
    rowContext->Release();
    data->Release();
    query->Release();
    row->Release();
  }
  // Declared before ctx, which is given its address, so it is destroyed after ctx.
  KcViewerState viewer;
  BenchContext ctx;
  KcRow* row;
  KcQueryObj* query;
  KcDataObj* data;
  KcRowContext* rowContext;
};

void BM_EvaluateTree(benchmark::State& state) {
  Scene scene;
  std::unique_ptr<KcNftn> tree(BuildTree(0, kLeaves));
  for (auto _ : state) {
    double value = 0;
    for (int i = 0; i < 10000; ++i) tree->ComputeValue(&scene.ctx, &value);
    benchmark::DoNotOptimize(value);
  }
  // An item is one evaluation of the whole tree, not one node.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_EvaluateTree)->Unit(benchmark::kMillisecond);

// Recurses with the same splits as BuildTree, so the additions happen in the same order but
// without nodes or name lookups. Both sums are 250 * 1.5 + 250 * 2 = 875.
double SumLeaves(const double* price, const double* x, int first, int count) {
  if (count == 1) return first % 2 == 0 ? *price : *x;
  const int half = count / 2;
  return SumLeaves(price, x, first, half) + SumLeaves(price, x, first + half, count - half);
}

void BM_EvaluateTreeBaseline(benchmark::State& state) {
  double price = 1.5;
  double x = 2;
  for (auto _ : state) {
    double value = 0;
    for (int i = 0; i < 10000; ++i) {
      // Lets the address of price escape, so the compiler must assume the value may have changed
      // and cannot compute the sum once for all 10,000 passes.
      benchmark::DoNotOptimize(&price);
      value = SumLeaves(&price, &x, 0, kLeaves);
    }
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_EvaluateTreeBaseline)->Unit(benchmark::kMillisecond);

void BM_IdentifierThroughFiveSets(benchmark::State& state) {
  BenchContext ctx;
  // The variable sits in the first set pushed, so the walk passes four.
  for (int set = 0; set < 5; ++set) {
    KcVariableDLP variables;
    for (int i = 0; i < 10; ++i) {
      // The names run on across the sets: v0 to v9 in the first, v40 to v49 in the last. That puts
      // "v5" in the set pushed first.
      auto* variable = new KcVariable(CString(("v" + std::to_string(set * 10 + i)).c_str()),
                                      false, SFFloat);
      variable->SetValue(new KcSFFloat(i));
      variables.AddTail(variable);
      variable->Release();
    }
    auto* parameters = new KcParameterSet("s", KcIdentifierSet::SceneParameters, &variables);
    ctx.PushIdentifierSet(parameters);
    parameters->Release();
  }
  KcFieldVariant out;
  for (auto _ : state) benchmark::DoNotOptimize(ctx.GetIdentifierValue("v5", SFFloat, &out));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdentifierThroughFiveSets);

void BM_IdentifierBaseline(benchmark::State& state) {
  std::unordered_map<std::string, double> values;
  // The keys are upper case, so the lookup has to fold "v5" to "V5" before it can match.
  for (int i = 0; i < 50; ++i) values["V" + std::to_string(i)] = i;
  std::string name = "v5";
  for (auto _ : state) {
    // The copy and the folding stay inside the timed loop, so the baseline pays for a lookup that
    // ignores case and not for the hash search alone.
    std::string key = name;
    for (char& c : key) c = static_cast<char>(toupper(c));
    benchmark::DoNotOptimize(values.find(key));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdentifierBaseline);

void GetGlyph(benchmark::State& state, bool sameName) {
  BenchContext ctx;
  std::vector<CString> names;
  for (int i = 0; i < 10000; ++i) {
    names.emplace_back(("Object" + std::to_string(i)).c_str());
    auto* box = new gpk_test::TestBox(nullptr, KcWBox(0, 0, 1, 1));
    ctx.PutGlyph(names.back(), box);
    box->Release();
  }
  size_t next = 0;
  for (auto _ : state) {
    // One fixed name repeats the previous lookup every time. Otherwise next steps through all
    // 10,000 names before it wraps, so no two consecutive lookups ask for the same one.
    const CString& name = sameName ? names[42] : names[next++ % names.size()];
    benchmark::DoNotOptimize(ctx.GetGlyph(name));
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_GetGlyphCached(benchmark::State& state) { GetGlyph(state, true); }
void BM_GetGlyphHashed(benchmark::State& state) { GetGlyph(state, false); }
BENCHMARK(BM_GetGlyphCached);
BENCHMARK(BM_GetGlyphHashed);

constexpr int kStatements = 10000;

// Makes 5,000 pairs of a block and a conditional without branches. The caller owns both the list
// and its statements, and calls DeleteAll for the statements before the list itself is freed.
KcAxlStmtDLP* BuildStatements() {
  auto* list = new KcAxlStmtDLP;
  for (int i = 0; i < kStatements / 2; ++i) {
    list->AddTail(new KcStmtBlock);
    list->AddTail(new KcStmtConditionalExp(new KcBftnConstant(i % 2 == 0), nullptr, nullptr));
  }
  return list;
}

std::vector<BYTE> StoreStatements(KcAxlStmtDLP& list) {
  CMemFile file;
  {
    // The inner scope ends the archive before the length is read: its destructor flushes the
    // buffer, and without that the last bytes would be missing from the file.
    CArchive ar(&file, CArchive::store);
    list.Serialize(ar);
  }
  std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
  // Writing left the position at the end, where Read would return nothing.
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

void BM_WriteReadStatements(benchmark::State& state) {
  std::unique_ptr<KcAxlStmtDLP> list(BuildStatements());
  size_t size = 0;
  for (auto _ : state) {
    const std::vector<BYTE> bytes = StoreStatements(*list);
    size = bytes.size();
    // The file works directly on the vector's memory and does not free it, so bytes has to outlive
    // it. The cast only satisfies the constructor, since the archive just loads.
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    KcAxlStmtDLP read;
    read.Serialize(ar);
    // Loading creates new statements in each iteration; without this they would pile up by 10,000
    // a time.
    read.DeleteAll();
  }
  list->DeleteAll();
  state.SetItemsProcessed(state.iterations() * kStatements);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteReadStatements)->Unit(benchmark::kMillisecond);

void BM_WriteReadStatementsBaseline(benchmark::State& state) {
  std::unique_ptr<KcAxlStmtDLP> list(BuildStatements());
  const std::vector<BYTE> bytes = StoreStatements(*list);
  // Only the bytes are needed from here on, so the statements are gone before timing starts.
  list->DeleteAll();
  std::vector<BYTE> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * kStatements);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
// Reported in microseconds, unlike the milliseconds of the case it is compared with.
BENCHMARK(BM_WriteReadStatementsBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
