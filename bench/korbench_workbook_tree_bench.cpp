// The studio's workbook tree over a workbook of 2,000 tables of 20 columns
// with 1,999 foreign keys (each table but the first refers to the one
// before it), each beside a baseline of the workbook library in the same
// run:
// - building the workbook's full subtree in the tree, beside Clone of the
//   same workbook (aim: at most 3 times the clone);
// - deleting one referenced table through the tree's Delete (one undoable
//   command) and undoing it, beside deleting the table and adding a clone
//   of it with its keys again in the library (aim: at most 5 times).
// KORBENCH_WORKBOOK_TABLES sets a smaller workbook for a quick look.
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "client/korbench/design/command.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "platform/user/modal_responder.h"
#include "workbook/workbook.h"

namespace {

constexpr int kColumns = 20;

int TableCount() {
  const char* tables = std::getenv("KORBENCH_WORKBOOK_TABLES");
  return tables != nullptr && std::atoi(tables) > 1 ? std::atoi(tables) : 2000;
}

class Answers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    return korvane::DialogAnswer{};
  }
};

// Tables t0..tN-1 with columns id (the primary key) and c1..c19; table t
// has a key from its c1 to the id of table t-1.
KcWorkbook* MakeWorkbook(int nTables) {
  auto* workbook = new KcWorkbook;
  workbook->SetDisplayName("bench");
  auto* type = new KcWorkbookDatatype();
  type->SetPhysicalCode(4);
  type->SetTypeName("integer");
  workbook->GetDatatypeList()->AddDataType(type);
  KcWorkbookTable* previous = nullptr;
  for (int t = 0; t < nTables; ++t) {
    auto* table = new KcWorkbookTable();
    table->SetName(("t" + std::to_string(t)).c_str());
    for (int c = 0; c < kColumns; ++c) {
      auto* column = new KcWorkbookColumn();
      column->SetName(c == 0 ? "id" : ("c" + std::to_string(c)).c_str());
      column->SetParentTable(table);
      column->SetDataType(type, false, true);
      column->SetPrimaryKey(c == 0);
      table->AddColumn(column);
      if (c == 0) table->AddPrimaryKeyColumn(column);
    }
    if (previous != nullptr) {
      auto* key = new KcWorkbookForeignKey(table, previous);
      key->SetKey(table->GetColumn(1));
      key->SetForeignKey(previous->GetColumn(0));
      table->AddForeignKey(key);
    }
    workbook->AddTable(table);
    previous = table;
  }
  workbook->SetupColumnDataTypes();
  return workbook;
}

// The studio with its main frame and the workbook open as a document.
struct Studio {
  Studio() : scope(answers), app("korbench_workbook_tree_bench") {
    app.CreateMainFrame();
    if (app.FindWorkbookDocTemplate() == nullptr) app.AddDocTemplate(new KcWorkbookDocTemplate);
    tree = app.GetWorkbookTree();
    document = static_cast<KcWorkbookDocTemplate*>(app.FindWorkbookDocTemplate())->CreateEmptyDocument();
    workbook = MakeWorkbook(TableCount());
    document->SetWorkbook(workbook);
    tree->AddWorkbook(workbook, true, true);
  }
  Answers answers;
  korvane::ScopedModalResponder scope;
  KcKorbenchApp app;
  KcWorkbookTree* tree = nullptr;
  KcWorkbookDocument* document = nullptr;
  KcWorkbook* workbook = nullptr;
};

Studio& TheStudio() {
  static Studio* s_studio = new Studio;
  return *s_studio;
}

// The table in the middle (offset 0) is referenced by the next one (1) and
// refers to the previous one (-1).
CString MiddleName(int offset = 0) { return ("t" + std::to_string(TableCount() / 2 + offset)).c_str(); }

void BM_TreeBuildFullSubtree(benchmark::State& state) {
  Studio& studio = TheStudio();
  for (auto _ : state) studio.tree->ReloadWorkbook(studio.workbook, false);
  state.counters["items"] = static_cast<double>(studio.tree->GetCount());
}

void BM_BaselineLibraryClone(benchmark::State& state) {
  Studio& studio = TheStudio();
  for (auto _ : state) {
    std::unique_ptr<KcWorkbookBase> copy(studio.workbook->Clone());
    benchmark::DoNotOptimize(copy.get());
  }
}

void BM_TreeDeleteReferencedTableAndUndo(benchmark::State& state) {
  Studio& studio = TheStudio();
  KcCommandMgr* history = GetStudioCommandMgr();
  for (auto _ : state) {
    KcWorkbookTable* table = studio.workbook->FindTable("", MiddleName());
    studio.tree->SelectItem(studio.tree->FindTableItem(table));
    if (!studio.tree->DeleteSelectedItem() || !history->Undo(history->GetUndoList().GetTail())) {
      state.SkipWithError("the delete or its undo failed");
      break;
    }
  }
}

void BM_BaselineLibraryDeleteAndReAdd(benchmark::State& state) {
  std::unique_ptr<KcWorkbook> workbook(MakeWorkbook(TableCount()));
  for (auto _ : state) {
    KcWorkbookTable* table = workbook->FindTable("", MiddleName());
    std::unique_ptr<KcWorkbookTable> copy(table->Clone());
    KcWorkbookTable* next = workbook->FindTable("", MiddleName(1));
    workbook->DeleteTable(table);
    // Back with its own key and the key of the table that refers to it.
    KcWorkbookTable* restored = copy.release();
    workbook->AddTable(restored);
    KcWorkbookTable* before = workbook->FindTable("", MiddleName(-1));
    auto* own = new KcWorkbookForeignKey(restored, before);
    own->SetKey(restored->GetColumn(1));
    own->SetForeignKey(before->GetColumn(0));
    restored->AddForeignKey(own);
    auto* incoming = new KcWorkbookForeignKey(next, restored);
    incoming->SetKey(next->GetColumn(1));
    incoming->SetForeignKey(restored->GetColumn(0));
    next->AddForeignKey(incoming);
  }
}

}  // namespace

BENCHMARK(BM_TreeBuildFullSubtree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineLibraryClone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeDeleteReferencedTableAndUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineLibraryDeleteAndReAdd)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
