// Axl's extension-function bridge and level-of-detail choice, each beside a
// baseline in the same run:
// - an add-in call of the standard library's one-argument "abs", beside a
//   direct call of the same entry point with a prepared record;
// - a 10,000-point list marshalled into a record and converted back, beside
//   a memcpy of the same points;
// - aggregates over 10,000 and 100,000 series rows, without and with a step
//   function, beside a plain loop that calls the item entry point directly;
// - GetActiveSegment over 20 segments, beside a scan of 20 doubles.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "axl/functions/add_in_core.h"
#include "axl/functions/function_library.h"
#include "axl/functions/number_functions.h"
#include "axl/stmts/create_method.h"
#include "axl/world/axl_context.h"
#include "gpk/props/field_variant.h"
#include "platform/kernel/codepage.h"

namespace {

// The elevation is a parameter here because GetActiveSegment chooses by it; the other cases keep
// the default of 100. The lookups find nothing, so calls depend only on the library and arguments
// given to them.
class BenchContext : public KcAxlContext {
 public:
  explicit BenchContext(double elevation = 100) : KcAxlContext(nullptr, elevation) {}
  KcViewerClass* GetViewerClass(const CString&) override { return nullptr; }
  KcExecRes* GetResource(const CString&) override { return nullptr; }
  bool GetStockImageCookie(const CString&, DWORD&) override { return false; }
  KcDbMgr* GetDbMgr(const CString&) override { return nullptr; }
  KcDbConnInfo* GetConnInfo(const CString&) override { return nullptr; }
};

KcFunctionLibraryDLP& Standard() {
  // Loaded on the first call and never deleted, so the library pointers taken from the list stay
  // valid until the process ends and loading is not repeated for each case.
  static KcFunctionLibraryDLP* libraries = [] {
    auto* list = new KcFunctionLibraryDLP;
    list->LoadLibraries();
    return list;
  }();
  return *libraries;
}

KcFunctionLibrary& TestLibrary() {
  static KcFunctionLibrary* library = [] {
    auto* loaded = new KcFunctionLibrary;
    loaded->LoadLibraryW(KcFunctionLibraryDLP::GetLibraryPath() + "/axl-xfl/full.xfl");
    return loaded;
  }();
  return *library;
}

uint32_t FunctionId(KcFunctionLibrary& library, const char16_t* name) {
  // Walks the signatures by index but returns the function's id, which is a separate number. The
  // record is cleared and its size set anew for every call, and the name must match exactly,
  // including case. A result of 0 means that no signature matched.
  for (uint32_t i = 0; i < library.GetFunctionCount(); ++i) {
    KOR_FNC_SIGNATURE_INFO info{};
    info.dwSize = KOR_FNC_SIGNATURE_INFO_SIZE;
    if (library.GetFunctionSignature(i, &info) && std::u16string(info.szName) == name) return info.dwFunctionId;
  }
  return 0;
}

std::unique_ptr<KcAddInCore> Call(KcFunctionLibrary* library, uint32_t id, KcFunction* arg, bool aggregate) {
  // The list is made even for a null argument, giving a call with no arguments. List and argument
  // are handed to the core and not freed here.
  auto* args = new KcFunctionDLP;
  if (arg != nullptr) args->AddTail(arg);
  return std::make_unique<KcAddInCore>(library, "f", aggregate, id, nullptr, 0, args);
}

void BM_AddInCall(benchmark::State& state) {
  KcFunctionLibrary* library = Standard().GetLibrary("basefuncs", false);
  auto core = Call(library, FunctionId(*library, u"abs"), new KcNftnConstant(-2.5), false);
  BenchContext ctx;
  for (auto _ : state) {
    // A new result is made in every iteration, as in BM_DirectEntryCall, so both cases pay for
    // creating and destroying one.
    KcFieldVariant out;
    benchmark::DoNotOptimize(core->Evaluate(&ctx, &out));
  }
}
BENCHMARK(BM_AddInCall);

void BM_DirectEntryCall(benchmark::State& state) {
  KcFunctionLibrary* library = Standard().GetLibrary("basefuncs", false);
  const uint32_t id = FunctionId(*library, u"abs");
  _KOR_FNC_VARIANT arg{};
  // The type tag says which member of the value union is read, so it has to agree with dblValue
  // below.
  arg.wType = KOR_TYPE_NUMBER;
  arg.value.dblValue = -2.5;
  for (auto _ : state) {
    KcFunctionVariant result;
    uint32_t error = 0;
    benchmark::DoNotOptimize(library->EvaluateFunction(id, &arg, 1, &result, &error));
  }
}
BENCHMARK(BM_DirectEntryCall);

constexpr int kPoints = 10000;

void BM_MarshalPointList(benchmark::State& state) {
  KcWPointArray points(static_cast<unsigned>(kPoints));
  for (int i = 0; i < kPoints; ++i) points[i] = KcWPoint(i, -i);
  KcFieldVariant variant;
  variant.SetPointList(points);
  for (auto _ : state) {
    // The record is new each time, so the cost covers its memory as well as both conversions. A
    // point counts as one item although it is converted twice.
    KcFunctionVariant record;
    KcFunctionVariant::FromFieldVariant(variant, record);
    KcFieldVariant back;
    benchmark::DoNotOptimize(KcFunctionVariant::ToFieldVariant(record, back));
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_MarshalPointList);

void BM_MemcpyPointList(benchmark::State& state) {
  // Two copies through three buffers mirror the way into the record and back.
  std::vector<KOR_FNC_POINT> source(kPoints), target(kPoints), back(kPoints);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), kPoints * sizeof(KOR_FNC_POINT));
    std::memcpy(back.data(), target.data(), kPoints * sizeof(KOR_FNC_POINT));
    benchmark::DoNotOptimize(back.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_MemcpyPointList);

// Series rows, each evaluated with a constant argument.
void BM_Aggregate(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  // A second argument of 0 picks function 22, the one BM_AggregateDirect calls, so only those
  // cases compare directly with it.
  const uint32_t function = state.range(1) != 0 ? 23 : 22;
  BenchContext ctx;
  KcRowContextDLP series;
  for (int i = 0; i < rows; ++i) {
    // The contexts need neither a row nor a data object, because the constant argument reads
    // nothing from them.
    auto* row = new KcRowContext(nullptr, nullptr);
    series.AddTail(row);
    row->Release();
  }
  ctx.SetSeriesRowList(&series, false);
  auto* current = new KcRowContext(nullptr, nullptr);
  ctx.PushRowContext(current, false);
  auto core = Call(&TestLibrary(), function, new KcNftnConstant(1), true);
  for (auto _ : state) {
    KcFieldVariant out;
    core->Evaluate(&ctx, &out);
    double count = 0;
    out.GetFloat(count);
    // Checks that every series row was counted: 10,000 rows must give exactly 10000. The
    // comparison is exact because a double holds these whole numbers without rounding.
    if (count != rows) state.SkipWithError("wrong count");
  }
  state.SetItemsProcessed(state.iterations() * rows);
  ctx.PopRowContext(false);
  current->Release();
  // The series list was declared after ctx and is destroyed before it, so the context has to let
  // go of the list here.
  ctx.ClearSeriesRowList();
}
BENCHMARK(BM_Aggregate)->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1});

void BM_AggregateDirect(benchmark::State& state) {
  const auto rows = static_cast<uint32_t>(state.range(0));
  KcFunctionLibrary& library = TestLibrary();
  _KOR_FNC_VARIANT arg{};
  arg.wType = KOR_TYPE_NUMBER;
  arg.value.dblValue = 1;
  for (auto _ : state) {
    KOR_NEXT_ITEM_FUNCTION step = nullptr;
    KOR_AGGREGATE accumulator = nullptr;
    uint32_t error = 0;
    // Each iteration starts a new accumulator, so no count carries over. The order matters: init
    // creates it, the items feed it, the result is read from it, and cleanup comes last because it
    // ends its use.
    library.AggregateInit(22, rows, &step, &accumulator, &error);
    // Every row goes through AggregateItem; the step pointer that init may fill in is not used.
    for (uint32_t i = 0; i < rows; ++i) library.AggregateItem(accumulator, i, &arg, 1);
    KcFunctionVariant result;
    library.AggregateGetResult(accumulator, &result, &error);
    library.AggregateCleanup(accumulator);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_AggregateDirect)->Arg(10000)->Arg(100000);

constexpr int kSegments = 20;

void BM_GetActiveSegment(benchmark::State& state) {
  auto* segments = new KcRangeStmtDLP;
  for (int i = 0; i < kSegments; ++i)
    segments->AddTail(new KcRangeStmt(new KcNftnConstant(1000.0 * (kSegments - i)), nullptr, "x"));
  auto* method = new KcComplexCGM("m", segments, nullptr);
  BenchContext ctx(500);  // the last segment
  for (auto _ : state) {
    int index = 0;
    benchmark::DoNotOptimize(method->GetActiveSegment(&ctx, &index, nullptr, nullptr));
  }
  method->Release();
}
BENCHMARK(BM_GetActiveSegment);

void BM_ScanBounds(benchmark::State& state) {
  std::vector<double> bounds;
  for (int i = 0; i < kSegments; ++i) bounds.push_back(1000.0 * (kSegments - i));
  const double elevation = 500;
  for (auto _ : state) {
    int found = -1;
    for (int i = 0; i < kSegments; ++i) {
      // A segment reaches from the next bound, exclusive, up to its own, inclusive; the last one
      // reaches down to 0. So 1500 falls in segment 18, between 1000 and 2000, and 500 in segment
      // 19.
      const double lower = i + 1 < kSegments ? bounds[i + 1] : 0;
      // Can only be true at the first bound, since a later segment's upper bound was already
      // tested as the lower one before it. For 25000 the scan stops at once and found stays -1.
      if (elevation > bounds[i]) break;
      if (elevation > lower) {
        found = i;
        break;
      }
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ScanBounds);

}  // namespace

BENCHMARK_MAIN();
