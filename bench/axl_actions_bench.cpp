// Formulas and actions of event methods, each beside a baseline in the same
// run:
// - fieldvalue over every one of 100,000 bound rows, beside a loop reading
//   the same column of the same rows;
// - a value map of 64 break points and a sequence of 64 items over 1,000,000
//   numbers, beside std::upper_bound over the break points and indexing a
//   vector;
// - 1,000 one-line scripts each run in an engine of its own, and 1,000 runs
//   of the script action itself (a hidden host making the script control
//   through the control container each time), beside 1,000 calls of the
//   same function in one engine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/value_map_res.h"
#include "axl/functions/variant_data_functions.h"
#include "axl/stmts/script_stmt.h"
#include "axl/tests/test_context.h"
#include "axl/world/axl_context.h"
#include "axl/world/data_bind_obj.h"
#include "datapak/column_value.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "gpk/props/field_variant.h"
#include "platform/afx/app/app_services.h"
#include "platform/ole/com.h"
#include "platform/script/jscript_engine.h"

namespace {

// Answers the class, resource, database and connection lookups with null or false, so a formula
// run here can use only what the benchmark itself puts into the context, such as the binding under
// "Q".
class BenchContext : public KcAxlContext {
 public:
  BenchContext() : KcAxlContext(nullptr, 100) {}
  KcViewerClass* GetViewerClass(const CString&) override { return nullptr; }
  KcExecRes* GetResource(const CString&) override { return nullptr; }
  bool GetStockImageCookie(const CString&, DWORD&) override { return false; }
  KcDbMgr* GetDbMgr(const CString&) override { return nullptr; }
  KcDbConnInfo* GetConnInfo(const CString&) override { return nullptr; }
};

constexpr int kRows = 100000;

// A binding "Q" holding kRows rows of one column "v".
struct BoundRows {
  BoundRows() {
    // The layout is shared by all the rows. The reference from new is held until the loop has
    // given the layout to the last row, and only then released.
    KcRowInfo* layout = new KcRowInfo;
    layout->SetColumnCount(1);
    layout->GetColumnInfo(0)->SetColumnName("v");
    KcRowDLP rows;
    for (int i = 0; i < kRows; ++i) {
      KcRow* row = new KcRow;
      row->SetRowInfo(layout);
      // Row i holds its own index as text, from "0" to "99999", so a row number used by a formula
      // also tells which text belongs to it.
      row->GetColumnValue(0)->SetStringValue(std::to_string(i).c_str());
      rows.AddTail(row);
      // Drops the reference from new; from here on the row lives through the list.
      row->Release();
    }
    layout->Release();
    binding = new KcDataBindObj("Q");
    // The last argument marks this delivery as the final one. The list is local to the
    // constructor, while the benchmarks read the rows later through the binding.
    binding->OnDataReceived(&rows, false, true);
    ctx.PutGlyph("Q", binding);
  }
  // The body runs before the members are destroyed, so this reference is given up while ctx, which
  // knows the binding as "Q", still exists.
  ~BoundRows() { binding->Release(); }
  BenchContext ctx;
  KcDataBindObj* binding;
};

void BM_FieldValue(benchmark::State& state) {
  BoundRows bound;
  for (auto _ : state) {
    size_t total = 0;
    for (int i = 0; i < kRows; ++i) {
      // The row number is a constant operand of the tree, so each row needs a tree of its own. The
      // measured time therefore includes building the node and its three constants, not just the
      // lookup.
      KcXftnFieldValue node(new KcSftnConstant(CString("Q")), new KcSftnConstant(CString("v")),
                            new KcNftnConstant(static_cast<double>(i)));
      KcFieldVariant out;
      node.Evaluate(&bound.ctx, &out, kAnyFieldType);
      CString text;
      out.GetString(text);
      total += static_cast<size_t>(text.GetLength());
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_FieldValue)->Unit(benchmark::kMillisecond);

void BM_FieldValueBaseline(benchmark::State& state) {
  BoundRows bound;
  for (auto _ : state) {
    size_t total = 0;
    // GetRows hands out the binding's own list, so the lock is held for the whole walk and must be
    // paired with UnlockRows below.
    bound.binding->LockRows();
    const KcRowDLP* rows = bound.binding->GetRows();
    for (POSITION position = rows->GetHeadPosition(); position != nullptr;) {
      CString text;
      rows->GetNext(position)->GetColumnValue(0, text);
      // The texts "0" to "99999" add up to 488,890 characters: 10 of one digit, 90 of two, 900 of
      // three, 9,000 of four and 90,000 of five.
      total += static_cast<size_t>(text.GetLength());
    }
    bound.binding->UnlockRows();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_FieldValueBaseline)->Unit(benchmark::kMillisecond);

constexpr int kNumbers = 1000000;
constexpr int kPoints = 64;

void BM_ValueMap(benchmark::State& state) {
  KcResValueValueMap map("m");
  for (int i = 0; i < kPoints; ++i) map.InsertBreakPoint(i * 10.0, i);
  for (auto _ : state) {
    double total = 0;
    for (int i = 0; i < kNumbers; ++i) {
      double value = 0;
      // Inputs cycle through 0 to 699 while the break points end at 630, so 70 of every 700 inputs
      // lie at or beyond the last one.
      map.MapValue((i % 700) * 1.0, &value);
      total += value;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ValueMap)->Unit(benchmark::kMillisecond);

void BM_ValueMapBaseline(benchmark::State& state) {
  std::vector<double> points;
  // The leading 0 stands for inputs below the first break point. It makes values one longer than
  // points, so the upper_bound position, 0 to 64, can be used as an index without adjustment.
  std::vector<double> values{0};
  for (int i = 0; i < kPoints; ++i) {
    points.push_back(i * 10.0);
    values.push_back(i);
  }
  for (auto _ : state) {
    double total = 0;
    for (int i = 0; i < kNumbers; ++i) {
      // For 25 the first larger point is 30 at position 3, and values[3] is 2, the value stored
      // with point 20. For 699 the position is 64, the last entry, 63.
      const auto at = std::upper_bound(points.begin(), points.end(), (i % 700) * 1.0) - points.begin();
      total += values[static_cast<size_t>(at)];
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ValueMapBaseline)->Unit(benchmark::kMillisecond);

void BM_Sequence(benchmark::State& state) {
  KcResValueSequence sequence("s");
  for (int i = 0; i < kPoints; ++i) sequence.GetVector().Add(i);
  for (auto _ : state) {
    double total = 0;
    KcFieldVariant out;
    for (int i = 0; i < kNumbers; ++i) {
      // The remainder keeps the index within 0 to 63; out is reused, so each call overwrites the
      // item before.
      sequence.GetItem(i % kPoints, &out);
      double value = 0;
      out.GetFloat(value);
      total += value;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_Sequence)->Unit(benchmark::kMillisecond);

void BM_SequenceBaseline(benchmark::State& state) {
  std::vector<double> items;
  for (int i = 0; i < kPoints; ++i) items.push_back(i);
  for (auto _ : state) {
    double total = 0;
    for (int i = 0; i < kNumbers; ++i) total += items[static_cast<size_t>(i % kPoints)];
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_SequenceBaseline)->Unit(benchmark::kMillisecond);

const char kScript[] = "function KorvaneJFunc()\r\n{\r\nvar x = 1 + 2;\r\n}";

void BM_ScriptRuns(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      // The engine is made inside the inner loop, so every run pays for creating it, adding the
      // code and destroying it. BM_ScriptRunsBaseline does the first two once, ahead of its timed
      // loop.
      korvane::script::JScriptEngine engine;
      engine.AddCode(kScript);
      engine.Run("KorvaneJFunc");
    }
  }
}
BENCHMARK(BM_ScriptRuns)->Unit(benchmark::kMillisecond);

void BM_ScriptStatementRuns(benchmark::State& state) {
  CoInitialize(nullptr);
  AfxEnableControlContainer();
  axl_test::NullDisplayMgr display;
  BenchContext ctx;
  ctx.SetDisplayMgr(&display);
  // The statement gets only the line that kScript wraps in a function. It is built once, so the
  // timed part is Perform alone.
  KcStmtExecScript statement(new KcSftnConstant(CString("var x = 1 + 2;")), new KcBftnConstant(false),
                             new KcNftnConstant(0.0), nullptr);
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) statement.Perform(&ctx);
  CoUninitialize();
}
BENCHMARK(BM_ScriptStatementRuns)->Unit(benchmark::kMillisecond);

void BM_ScriptRunsBaseline(benchmark::State& state) {
  korvane::script::JScriptEngine engine;
  engine.AddCode(kScript);
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) engine.Run("KorvaneJFunc");
}
BENCHMARK(BM_ScriptRunsBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
