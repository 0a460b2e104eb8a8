// The object inspector on a level of 5,000 rectangles: the refresh its list
// and sheets take after an edit of one node's properties (update hint 3:
// every interface of the level collected again, the list refilled, the
// edited node's rows shown again), beside the baseline of filling a plain
// drop-down list once with the same 5,001 names. Processor time of the
// benchmark thread. Reported also as a ratio to the baseline ("x_fill").
#include <benchmark/benchmark.h>

#include <time.h>

#include <vector>

#include "bench/studio_world.h"
#include "client/korbench/design/command.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/object_inspector_bar.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/user/message_queue.h"

namespace {

// Constructed before main runs, so it exists before the first TheInspector() call; that function's
// static, built later, is destroyed before it.
const bench_studio::Studio g_studio;

constexpr int kNodes = 5000;

// Seconds as a double: tv_sec 2 with tv_nsec 500000000 gives 2.5. Only differences between two
// calls on the same thread mean anything, and time spent blocked is not counted.
double Now() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Inspector {
  Inspector() {
    GetStudioCommandMgr()->AddCommand(nullptr);
    document = new KcProjectDoc;
    document->SetTitle("Bench");
    document->OnNewDocument();
    level = document->GetDrawings().GetHead()->GetLevelAt(0);
    for (int index = 0; index < kNodes; ++index) {
      auto* node = new KcRectangleNode;
      CString name;
      name.Format("R%d", index);
      node->SetName(name);
      level->AddNode(node);
      // Gives up the reference held since new; the level's own keeps the node alive, which
      // `edited` relies on below.
      node->Release();
    }
    frame = new CFrameWnd;
    frame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600));
    bar = new KcObjectInspectorBar;
    bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 36885);
    bar->MoveWindow(0, 0, 300, 600);
    // With CBS_SORT each AddString also finds its sorted place, so the baseline pays for ordering,
    // not just for appending.
    plain.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 300), frame, 7);
    // Handles the messages queued by creating the windows now, so that they don't wait into the
    // measured part.
    korvane::DispatchPendingMessages();
    bar->SetLevel(document, level);
    edited = level->GetChildren().GetHead();
    bar->ShowObject(edited, 0);
    // Must follow SetLevel, which gives the list its entries; the baseline then fills with exactly
    // the names the inspector shows.
    for (int index = 0; index < bar->GetObjectList()->GetCount(); ++index) {
      CString name;
      bar->GetObjectList()->GetLBText(index, name);
      names.push_back(name);
    }
  }
  ~Inspector() {
    // The bar lets go of the level before the document that owns it is deleted. The frame gets no
    // delete, as a CFrameWnd frees itself once its window is destroyed.
    bar->SetLevel(nullptr, nullptr);
    frame->DestroyWindow();
    delete bar;
    delete document;
    GetStudioCommandMgr()->AddCommand(nullptr);
  }
  // Keeps the fastest of three fills, so one disturbed run doesn't skew the ratio: 4, 3 and 5 ms
  // give 3 ms.
  double FillSeconds() {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
      const double start = Now();
      FillPlain();
      best = std::min(best, Now() - start);
    }
    return best;
  }
  void FillPlain() {
    // Without this each fill would add the names again to an ever longer list.
    plain.ResetContent();
    for (const CString& name : names) plain.AddString(name);
  }

  KcProjectDoc* document = nullptr;
  KcDrawingLevel* level = nullptr;
  KcDrawingNode* edited = nullptr;
  CFrameWnd* frame = nullptr;
  KcObjectInspectorBar* bar = nullptr;
  CComboBox plain;
  std::vector<CString> names;
};

Inspector& TheInspector() {
  // Built on the first call and shared by both benchmarks, which call it ahead of their timed
  // loops, so the setup isn't measured.
  static Inspector inspector;
  return inspector;
}

void BM_FillPlainList(benchmark::State& state) {
  Inspector& inspector = TheInspector();
  for (auto _ : state) inspector.FillPlain();
  state.counters["names"] = static_cast<double>(inspector.names.size());
}
BENCHMARK(BM_FillPlainList)->Unit(benchmark::kMillisecond);

void BM_RefreshAfterCodeChange(benchmark::State& state) {
  Inspector& inspector = TheInspector();
  const double fill = inspector.FillSeconds();
  double spent = 0;
  for (auto _ : state) {
    const double start = Now();
    KcHintCodeChange hint(inspector.level, inspector.edited);
    inspector.bar->OnProjectUpdate(nullptr, HintCodeChanged, &hint);
    spent += Now() - start;
  }
  // Mean refresh time over one fill: 0.6 s in 100 iterations is 6 ms, and with a 3 ms fill x_fill
  // is 2. The guard avoids dividing by zero.
  if (state.iterations() > 0 && fill > 0) state.counters["x_fill"] = spent / static_cast<double>(state.iterations()) / fill;
  state.counters["rows"] = inspector.bar->GetRows().size();
}
BENCHMARK(BM_RefreshAfterCodeChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
