// The formula language: 100,000 formulas (literals, operators, built-in and
// extension-library calls, dotted names) parsed against 2,000 items, 50
// parameters and a 40-column query, each beside its baselines in the same
// run:
// - a scan-only pass (every token of every formula, nothing built);
// - scanning, resolving and building the trees (ParsePropertyValue with a
//   site that asks a KcFormulaNameResolver);
// - the same trees built by hand.
// Each reports the time per formula.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/function_library.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/variant_functions.h"
#include "client/korbench/formula/formula_catalogue.h"
#include "client/korbench/formula/formula_name_resolver.h"
#include "client/korbench/formula/formula_report.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/column.h"
#include "gpk/props/property_info.h"
#include "gpk/props/variable.h"

namespace {

constexpr int kFormulas = 100000;
constexpr int kItems = 2000;
constexpr int kParameters = 50;
constexpr int kColumns = 40;

// The world the names are resolved in.
struct World {
  // Fills the tables that names are resolved against. The function libraries are loaded and
  // registered first, since the parser is given no library of its own by the benchmark.
  World() {
    libraries.LoadLibraries();
    KcFunctionLibraryMgr::SetFunctionLibraries(&libraries);
    KcPropertyInfoDLP infos;
    for (const char* name : {"Width", "Height", "Position", "Text", "Visible"}) {
      // The types have to suit the formulas: Position is a vector because one shape reads
      // Position.x, Visible is a flag because another uses it with "|", and Width and Height are
      // plain numbers.
      const KeFieldType type = CString(name) == "Position" ? SFVec2 : CString(name) == "Text" ? SFString
                               : CString(name) == "Visible" ? SFBool : SFFloat;
      auto* info = new KcPropertyInfo(name, 1, type, VT_EMPTY);
      infos.AddTail(info);
      info->Release();
    }
    for (int i = 0; i < kItems; ++i) {
      CString name;
      name.Format("Rect%d", i);
      auto* item = new KcPropertyInterface(name, nullptr);
      // The same five property descriptions are handed to all 2,000 items; they are created once,
      // not per item.
      item->AddPropertyInfos(infos);
      // Unlike the variables and columns, items are not released after being added. They stay
      // until DeleteAll in the destructor.
      items.AddTail(item);
    }
    for (int i = 0; i < kParameters; ++i) {
      CString name;
      name.Format("Param%d", i);
      auto* variable = new KcVariable(name, false, SFFloat);
      variables.AddTail(variable);
      variable->Release();
    }
    for (int i = 0; i < kColumns; ++i) {
      CString name;
      name.Format("Column%d", i);
      auto* reference = new KcColumn(name, name);
      columns.AddTail(reference);
      reference->Release();
    }
  }
  // The manager holds a pointer to the member libraries, so it is cleared in the destructor body,
  // before that member is destroyed.
  ~World() {
    items.DeleteAll();
    KcFunctionLibraryMgr::SetFunctionLibraries(nullptr);
  }

  KcFunctionLibraryDLP libraries;
  KcPropertyInterfaceDLP items;
  KcVariableDLP variables;
  KcColumnDLP columns;
};

// Built on the first call. A benchmark that resolves names should call it before its loop, or the
// set-up falls into the first iteration.
World& TheWorld() {
  static World world;
  return world;
}

class ResolvingSite : public KcUnresolvedNamesSite {
 public:
  // A new resolver is made for each name asked about, so its construction is part of the measured
  // cost of resolving. It looks names up in the shared world and has this site as its own.
  bool ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) override {
    World& world = TheWorld();
    KcFormulaNameResolver resolver(this, nullptr, &world.items, &world.columns, &world.variables);
    return resolver.Resolve(name, object, kind);
  }
  // Only counts, because the message is of no use inside a timed loop; the benchmark checks the
  // count at the end.
  void ReportError(const CString&) override { ++errors; }

  int errors = 0;
};

// Six shapes of formula, with the names varied.
CString FormulaText(int index) {
  // Multiplying by 7 spreads neighbouring formulas over the items. Index 301 gives item 2107 %
  // 2000 = 107, parameter 1 and shape 1: "=Rect107.Width * 2 + Param1". The largest product,
  // 699,993, fits an int.
  const int item = (index * 7) % kItems;
  const int parameter = index % kParameters;
  const int column = index % kColumns;
  CString text;
  switch (index % 6) {
    // The doubled percent sign prints one, so index 6 ends in "+ 6%", which the hand-built tree
    // holds as 0.06.
    case 0: text.Format("=1 + 2 * 3 - 4 / 5 ^ 2 + %d%%", index % 100); break;
    case 1: text.Format("=Rect%d.Width * 2 + Param%d", item, parameter); break;
    case 2: text.Format("=if(Column%d > 10, abs(Param%d), max(1, 2, 3))", column, parameter); break;
    case 3: text.Format("=min(Rect%d.Height, hFF, b101) - Column%d", item, column); break;
    case 4: text.Format("=Rect%d.Position.x + atan2(Param%d, 2)", item, parameter); break;
    default: text.Format("=Param%d >= Column%d | Rect%d.Visible", parameter, column, item); break;
  }
  return text;
}

const std::vector<CString>& Formulas() {
  // The texts are made once, on the first call. Callers fetch them before their loop, which keeps
  // the formatting out of the timing.
  static const std::vector<CString> formulas = [] {
    std::vector<CString> all;
    all.reserve(kFormulas);
    for (int i = 0; i < kFormulas; ++i) all.push_back(FormulaText(i));
    return all;
  }();
  return formulas;
}

void PerFormula(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFormulas);
  // The value is millions of formulas, and an inverted rate is seconds per value, hence
  // microseconds per formula. Ten iterations make 1,000,000 formulas, a value of 1; if they take 2
  // s the counter shows 2.
  state.counters["us_per_formula"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFormulas * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ScanOnly(benchmark::State& state) {
  const auto& formulas = Formulas();
  for (auto _ : state) {
    int tokens = 0;
    for (const CString& text : formulas) {
      // Scanning starts at 1 to step over the leading "=".
      int start = 1;
      int end = 1;
      bool operand = true;
      for (KeFormulaToken token = KcFunctionParser::NextToken(text, start, end, operand); token != TokenEnd;
           token = KcFunctionParser::NextToken(text, start, end, operand)) {
        ++tokens;
        start = end;
        // Tells the scanner whether an operand may come next. In "1 + 2" it is true at the start,
        // false after 1, true after "+" and false after 2. It has to be kept up as a parser would,
        // or the scan would not match the one that parsing does.
        operand = token != TokenIdentifier && token != TokenNumber && token != TokenCloseParen;
      }
    }
    benchmark::DoNotOptimize(tokens);
  }
  PerFormula(state);
}

void BM_ParseResolveBuild(benchmark::State& state) {
  // Called for its side effect: the world is built here, before the clock runs.
  TheWorld();
  const auto& formulas = Formulas();
  ResolvingSite site;
  KcFunctionParser parser;
  parser.SetSite(&site);
  // The site and the constants are set once, outside the loop, so only the work per formula is
  // timed.
  parser.AddStandardConstants(KcDimension::inches);
  for (auto _ : state) {
    for (const CString& text : formulas) {
      // The value is destroyed at the end of each pass, so freeing the tree counts, as it does in
      // the hand-built case.
      std::unique_ptr<KcPropertyValue> value(parser.ParsePropertyValue("Value", text, SFFloat, true, false));
      benchmark::DoNotOptimize(value.get());
    }
  }
  // One reported error in any iteration voids the result, since a formula that stops early would
  // make parsing look faster than it is.
  if (site.errors != 0) state.SkipWithError("a formula did not parse");
  PerFormula(state);
}

// A parameter or column lookup yields a variant, so it is wrapped in a conversion to a number. The
// format must hold exactly one integer conversion, such as "Param%d".
KcNftn* Lookup(const char* format, int number) {
  CString name;
  name.Format(format, number);
  return new KcNftnVariantToNum(new KcXftnLookup(name));
}

KcNftn* Number(double value) { return new KcNftnConstant(value); }

// The trees of the six shapes, made directly (library calls as the
// built-in max, the extension binding aside).
KcFunction* BuildByHand(int index) {
  const int item = (index * 7) % kItems;
  const int parameter = index % kParameters;
  const int column = index % kColumns;
  using Op = KcNftnBinaryOp;
  switch (index % 6) {
    case 0:
      // The nesting spells out precedence and left-to-right grouping: ((1 + 2 * 3) - 4 / 5 ^ 2) +
      // n%. For index 6 that is 7 - 0.16 + 0.06 = 6.9.
      return new Op(Op::Add, new Op(Op::Subtract, new Op(Op::Add, Number(1), new Op(Op::Multiply, Number(2), Number(3))),
                                    new Op(Op::Divide, Number(4), new Op(Op::Power, Number(5), Number(2)))),
                    Number((index % 100) * 0.01));
    case 1: {
      CString name;
      name.Format("Rect%d.Width", item);
      return new Op(Op::Add, new Op(Op::Multiply, new KcNftnLookup(name), Number(2)), Lookup("Param%d", parameter));
    }
    case 2: {
      auto* args = new KcNftnDLP;
      for (double v : {1.0, 2.0, 3.0}) args->AddTail(Number(v));
      // A max of one argument takes the place of the abs call, so the node count is kept though
      // the function differs.
      auto* absArgs = new KcNftnDLP;
      absArgs->AddTail(Lookup("Param%d", parameter));
      return new KcNftnConditional(new KcBftnRelationalOp(GT, Lookup("Column%d", column), Number(10)),
                                   new KcNftnMax(absArgs), new KcNftnMax(args));
    }
    case 3: {
      CString name;
      name.Format("Rect%d.Height", item);
      auto* args = new KcNftnDLP;
      args->AddTail(new KcNftnLookup(name));
      // 255 and 5 are the values of the literals hFF and b101 in the text.
      args->AddTail(Number(255));
      args->AddTail(Number(5));
      return new Op(Op::Subtract, new KcNftnMin(args), Lookup("Column%d", column));
    }
    case 4: {
      CString name;
      name.Format("Rect%d.Position.x", item);
      auto* args = new KcNftnDLP;
      args->AddTail(Lookup("Param%d", parameter));
      args->AddTail(Number(2));
      // A max of the same two arguments takes the place of atan2; this tree is for timing, not for
      // its result.
      return new Op(Op::Add, new KcNftnLookup(name), new KcNftnMax(args));
    }
    default: {
      CString name;
      name.Format("Rect%d.Visible", item);
      // The comparison sits below the OR because ">=" binds tighter than "|". This is the one
      // shape whose root is a boolean function and not a number.
      return new KcBftnLogicalOp(KcBftnLogicalOp::OR,
                                 new KcBftnRelationalOp(GE, Lookup("Param%d", parameter), Lookup("Column%d", column)),
                                 new KcBftnLookup(name));
    }
  }
}

void BM_BuiltByHand(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kFormulas; ++i) {
      // Formatting the looked-up names and deleting the tree are both inside the timing, so this
      // is the cost of a tree's whole life and not of its allocation alone.
      std::unique_ptr<KcFunction> tree(BuildByHand(i));
      benchmark::DoNotOptimize(tree.get());
    }
  }
  PerFormula(state);
}

}  // namespace

// Times are printed per pass over all 100,000 formulas: 100 ms here is 1 microsecond in
// us_per_formula.
BENCHMARK(BM_ScanOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseResolveBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuiltByHand)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
