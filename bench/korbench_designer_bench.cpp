// The query designer on a workbook of 200 tables of 10 columns joined by a
// chain of 199 foreign keys: all 200 tables inserted through the tables
// view (free-place search, foreign-key joins, box windows), one full paint
// of the view, and one box moved (its lines placed again); beside the
// baseline of 200 plain list-box windows of the same size filled with the
// same columns, and for the paint those list boxes painted with the
// diagram drawing the same 199 lines. Processor time of the benchmark
// thread; the ratios are reported as counters.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/studio_world.h"
#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_list_box.h"
#include "client/korbench/query/query.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/message_queue.h"
#include "workbook/workbook.h"
#include "workbook/workbook_table.h"

namespace {

const bench_studio::Studio g_studio;

constexpr int kTables = 200;
constexpr int kColumns = 10;

double Now() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// T0 .. T199, each with id and c1 .. c9; T(i).c1 refers to T(i-1).id.
KcWorkbook* MakeWorkbook() {
  auto* workbook = new KcWorkbook;
  std::vector<KcWorkbookTable*> tables;
  for (int index = 0; index < kTables; ++index) {
    auto* table = new KcWorkbookTable;
    CString name;
    name.Format("T%d", index);
    table->SetName(name);
    for (int column = 0; column < kColumns; ++column) {
      auto* item = new KcWorkbookColumn;
      CString text;
      if (column == 0)
        text = "id";
      else
        text.Format("c%d", column);
      item->SetName(text);
      item->SetTable(table);
      table->GetColumns()->AddTail(item);
    }
    workbook->GetTableList()->AddTail(table);
    tables.push_back(table);
  }
  for (int index = 1; index < kTables; ++index) {
    auto* key = new KcWorkbookForeignKey(tables[index], tables[index - 1]);
    POSITION second = tables[index]->GetColumns()->GetHeadPosition();
    tables[index]->GetColumns()->GetNext(second);
    key->SetKey(tables[index]->GetColumns()->GetNext(second));
    key->SetForeignKey(tables[index - 1]->GetColumns()->GetHead());
    tables[index]->AddForeignKey(key);
  }
  return workbook;
}

struct Designer {
  Designer() : workbook(MakeWorkbook()), query(new KcQuery("D")) {
    query->SetWorkbook(workbook.get());
    host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800, nullptr, nullptr);
    view = new KcQueryTablesView;
    view->Create(nullptr, "tables", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 800), &host, 1, nullptr);
    view->AttachDiagram(query->GetDiagram());
  }
  ~Designer() {
    host.DestroyWindow();
    query->Release();
  }
  std::unique_ptr<KcWorkbook> workbook;
  KcQuery* query;
  CWnd host;
  KcQueryTablesView* view = nullptr;  // deletes itself with its window
};

// The baseline: plain list boxes of the box size, filled with the columns,
// in a window of the view's size; the time to make them, and to paint the
// window with them.
struct PlainBoxes {
  double made = 0;
  double painted = 0;
};

PlainBoxes PlainListBoxes(const KcWorkbook& workbook, CSize size) {
  CWnd host;
  host.CreateEx(0, AfxRegisterWndClass(0), "plain", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800, nullptr, nullptr);
  std::vector<std::unique_ptr<CListBox>> boxes;
  PlainBoxes times;
  double start = Now();
  const KcWorkbookTableList* tables = const_cast<KcWorkbook&>(workbook).GetTableList();
  int index = 0;
  for (POSITION position = tables->GetHeadPosition(); position != nullptr; ++index) {
    KcWorkbookTable* table = tables->GetNext(position);
    auto box = std::make_unique<CListBox>();
    box->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                CRect(CPoint(10 + index % 5 * 150, 10 + index / 5 * 120), size), &host, 100 + index);
    for (POSITION at = table->GetColumns()->GetHeadPosition(); at != nullptr;)
      box->AddString(table->GetColumns()->GetNext(at)->GetName());
    boxes.push_back(std::move(box));
  }
  times.made = Now() - start;
  start = Now();
  host.Invalidate(FALSE);
  host.UpdateWindow();
  for (auto& box : boxes) box->UpdateWindow();
  times.painted = Now() - start;
  for (auto& box : boxes) box->DestroyWindow();
  host.DestroyWindow();
  return times;
}

void BM_InsertAndPaint200Tables(benchmark::State& state) {
  double insert = 0;
  double baseline = 0;
  double paint = 0;
  double drawOnly = 0;
  double plainPaint = 0;
  double move = 0;
  for (auto _ : state) {
    Designer designer;
    KcWorkbookTableList* tables = designer.workbook->GetTableList();
    double start = Now();
    for (POSITION position = tables->GetHeadPosition(); position != nullptr;)
      designer.view->AddTable(tables->GetNext(position), nullptr);
    insert += Now() - start;
    CRect box;
    designer.view->GetBoxWindows().front()->GetWindowRect(&box);
    const PlainBoxes plain = PlainListBoxes(*designer.workbook, box.Size());
    baseline += plain.made;
    plainPaint += plain.painted;

    start = Now();
    designer.view->Invalidate(FALSE);
    designer.view->UpdateWindow();
    for (KcQueryListBox* window : designer.view->GetBoxWindows()) window->UpdateWindow();
    paint += Now() - start;
    {
      CClientDC dc(designer.view);
      CRect client;
      designer.view->GetClientRect(&client);
      start = Now();
      designer.query->GetDiagram()->DrawTables(&dc, client, nullptr);
      drawOnly += Now() - start;
    }
    KcQueryListBox* moved = designer.view->GetBoxWindows()[100];
    start = Now();
    moved->SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    designer.view->UpdateWindow();
    move += Now() - start;
    state.counters["lines"] = static_cast<double>(designer.query->GetDiagram()->GetLines().GetCount());
    state.counters["boxes"] = static_cast<double>(designer.query->GetDiagram()->GetBoxes().GetCount());
  }
  const double runs = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["insert_ms"] = insert / runs * 1000;
  state.counters["plain_ms"] = baseline / runs * 1000;
  state.counters["x_insert"] = baseline > 0 ? insert / baseline : 0;
  state.counters["paint_ms"] = paint / runs * 1000;
  state.counters["draw_ms"] = drawOnly / runs * 1000;
  state.counters["plain_paint_ms"] = plainPaint / runs * 1000;
  state.counters["x_paint"] = drawOnly + plainPaint > 0 ? paint / (drawOnly + plainPaint) : 0;
  state.counters["move_ms"] = move / runs * 1000;
}
BENCHMARK(BM_InsertAndPaint200Tables)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
