// The formula bar's picker on a level of 5,000 rectangles: filled for the
// level (every object with its properties), then brought up to date after
// a rename of one node (update hint 11) and a selection change (hint 44),
// beside the baseline of filling a plain drop-down list with the same item
// texts. Processor time of the benchmark thread; each figure is also
// reported as a ratio to the baseline ("x_fill").
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "bench/studio_world.h"
#include "client/korbench/design/command.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/formula_bar.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/user/message_queue.h"

namespace {

const bench_studio::Studio g_studio;

constexpr int kNodes = 5000;

// Processor time of the calling thread in seconds: 1 s and 500,000,000 ns give 1.5. Waiting and
// the work of other threads do not count, so work moved to another thread would vanish from the
// figures.
double Now() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The window, document and picker that the cases share, with the baseline list beside them. The
// constructor's order matters: the level is filled before the bar is given it, and the picker is
// filled before its texts are copied.
struct Bar {
  Bar() {
    GetStudioCommandMgr()->AddCommand(nullptr);
    document = new KcProjectDoc;
    document->SetTitle("Bench");
    document->OnNewDocument();
    // Relies on OnNewDocument leaving at least one drawing with a level in the document; neither
    // is checked.
    level = document->GetDrawings().GetHead()->GetLevelAt(0);
    for (int index = 0; index < kNodes; ++index) {
      auto* node = new KcRectangleNode;
      CString name;
      name.Format("R%d", index);
      node->SetName(name);
      level->AddNode(node);
      node->Release();
    }
    frame = new CFrameWnd;
    frame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600));
    bar = new KcFormulaBar;
    bar->Create(frame, 36888);
    plain.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 200, 300), frame, 7);
    korvane::DispatchPendingMessages();
    bar->SetLevel(document, level);
    bar->EnsurePicker();
    // The baseline lists the picker's items by their path texts.
    CTreeCtrl* tree = bar->GetPicker().GetTreeCtrl();
    // An explicit stack replaces recursion. Its back is the next item to visit, so siblings go in
    // reversed: for roots A and B, where A has children a1 and a2, the visits are A, a1, a2, B,
    // the order of the tree itself.
    std::vector<HTREEITEM> waiting;
    for (HTREEITEM item = tree->GetRootItem(); item != nullptr; item = tree->GetNextSiblingItem(item))
      waiting.push_back(item);
    std::reverse(waiting.begin(), waiting.end());
    while (!waiting.empty()) {
      HTREEITEM item = waiting.back();
      waiting.pop_back();
      texts.push_back(bar->GetPicker().GetPathText(item));
      std::vector<HTREEITEM> children;
      for (HTREEITEM child = tree->GetChildItem(item); child != nullptr; child = tree->GetNextSiblingItem(child))
        children.push_back(child);
      waiting.insert(waiting.end(), children.rbegin(), children.rend());
    }
    // The cast is unchecked. It holds because the nodes added above are rectangles; adding another
    // kind of object after them would need a look here.
    renamed = static_cast<KcShapeNode*>(level->GetChildren().GetTail());
  }
  // The bar lets go of the level and document first, then the frame's window goes with its child
  // windows, and only then are the bar and the document deleted.
  ~Bar() {
    bar->SetLevel(nullptr, nullptr);
    frame->DestroyWindow();
    delete bar;
    delete document;
    GetStudioCommandMgr()->AddCommand(nullptr);
  }
  void FillPlain() {
    plain.ResetContent();
    for (const CString& text : texts) plain.AddString(text);
  }
  // The shortest of three fills, since interference can only lengthen a run. The starting value of
  // 1e9 seconds is above any real fill.
  double FillSeconds() {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
      const double start = Now();
      FillPlain();
      best = std::min(best, Now() - start);
    }
    return best;
  }
  template <typename Work>
  void Measure(benchmark::State& state, Work work) {
    // The baseline is taken anew in each call, just before the loop, so both halves of the ratio
    // come from the same moment and the same machine load.
    const double fill = FillSeconds();
    double spent = 0;
    for (auto _ : state) {
      const double start = Now();
      work();
      spent += Now() - start;
    }
    // The mean time of one run divided by one plain fill: 0.2 s over 100 iterations against a fill
    // of 0.004 s gives 0.5. The guard avoids dividing by zero.
    if (state.iterations() > 0 && fill > 0)
      state.counters["x_fill"] = spent / static_cast<double>(state.iterations()) / fill;
    state.counters["items"] = static_cast<double>(bar->GetPicker().GetItemTotal());
  }

  KcProjectDoc* document = nullptr;
  KcDrawingLevel* level = nullptr;
  KcShapeNode* renamed = nullptr;
  // Kept here and not in the benchmark function, which the library may call several times; the
  // names Renamed1, Renamed2 and so on therefore do not repeat.
  int renames = 0;
  CFrameWnd* frame = nullptr;
  KcFormulaBar* bar = nullptr;
  CComboBox plain;
  std::vector<CString> texts;
};

// Built on first use and shared by the cases, so a rename made by one of them is still there for
// the next.
Bar& TheBar() {
  static Bar bar;
  return bar;
}

void BM_FillPlainList(benchmark::State& state) {
  Bar& bar = TheBar();
  for (auto _ : state) bar.FillPlain();
  state.counters["items"] = static_cast<double>(bar.texts.size());
}
BENCHMARK(BM_FillPlainList)->Unit(benchmark::kMillisecond);

void BM_FillPicker(benchmark::State& state) {
  Bar& bar = TheBar();
  bar.Measure(state, [&bar] { bar.bar->Refresh(bar.level); });
}
BENCHMARK(BM_FillPicker)->Unit(benchmark::kMillisecond);

void BM_RenameOneNode(benchmark::State& state) {
  Bar& bar = TheBar();
  bar.Measure(state, [&bar] {
    CString name;
    name.Format("Renamed%d", ++bar.renames);
    // The node gets its name before the hint goes out, so the bar finds the new name when it
    // handles the update. Formatting and SetName are inside the measured time.
    bar.renamed->SetName(name);
    KcHintRenameShape hint(bar.level, bar.renamed);
    bar.bar->OnUpdate(nullptr, HintShapesRenamed, &hint);
  });
}
BENCHMARK(BM_RenameOneNode)->Unit(benchmark::kMillisecond);

void BM_SelectOneNode(benchmark::State& state) {
  Bar& bar = TheBar();
  int next = 0;
  bar.Measure(state, [&bar, &next] {
    // 997 and 5,000 share no factor, so the steps 0, 997, 1994 and so on to 4985, then 982, reach
    // all 5,000 indices before one repeats. Neighbouring selections stay far apart in the list.
    next = (next + 997) % kNodes;
    // FindIndex walks the list from its head, so that walk is part of the measured time.
    POSITION position = bar.level->GetChildren().FindIndex(next);
    KcHintObjectSelChange hint(bar.level->GetChildren().GetAt(position));
    bar.bar->OnUpdate(nullptr, HintInspectorObjectChanged, &hint);
  });
}
BENCHMARK(BM_SelectOneNode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
