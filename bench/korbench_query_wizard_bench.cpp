// The query wizard's table combo over a workbook of 2,000 tables of ten
// columns, beside the workbook tree built over the same workbook in the
// same run. The aim: the combo fills in under a tenth of the tree's time.
#include <benchmark/benchmark.h>

#include "bench/sales_workbook.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "platform/user/modal_responder.h"
#include "querywiz/query_wizard.h"
#include "querywiz/query_wizard_pages.h"
#include "workbook/workbook.h"

namespace {

constexpr int kTables = 2000;
constexpr int kColumns = 10;

class Answers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    return korvane::DialogAnswer{};
  }
};

struct Fixture {
  Fixture() : scope(answers), app("korbench_query_wizard_bench") {
    app.CreateMainFrame();
    workbook = MakeSalesWorkbook(kTables, kColumns);  // sales.t0 .. t1999 with id, c1 .. c9
    tree.Create(GetStudioMainFrame(), CRect(0, 0, 200, 400));
    tree.AddWorkbook(workbook, false, false);
  }

  Answers answers;
  korvane::ScopedModalResponder scope;
  KcKorbenchApp app;
  KcWorkbook* workbook = nullptr;
  KcWorkbookTree tree;
};

Fixture& TheFixture() {
  static Fixture* fixture = new Fixture;
  return *fixture;
}

// Baseline: the workbook's branch of the tree, built anew.
void BM_WorkbookTree(benchmark::State& state) {
  Fixture& fixture = TheFixture();
  for (auto _ : state) fixture.tree.ShowWorkbook(fixture.workbook);
  state.counters["items"] = static_cast<double>(fixture.tree.GetCount());
}
BENCHMARK(BM_WorkbookTree)->Unit(benchmark::kMillisecond);

// The first page's table combo, owners shown, filled as the page fills it.
void BM_WizardTableCombo(benchmark::State& state) {
  Fixture& fixture = TheFixture();
  KcQueryWizardDlg wizard(nullptr, nullptr, "Query1", false, true, "", nullptr);
  wizard.SetWorkbookPtr(fixture.workbook);
  wizard.SetOwnerShown(true);
  CComboBox combo;
  combo.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, CRect(0, 0, 200, 200), GetStudioMainFrame(), 4711);
  for (auto _ : state) {
    state.PauseTiming();
    combo.ResetContent();
    state.ResumeTiming();
    KcQWFillTableCombo(combo, wizard);
  }
  state.counters["items"] = static_cast<double>(combo.GetCount());
  combo.DestroyWindow();
}
BENCHMARK(BM_WizardTableCombo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
