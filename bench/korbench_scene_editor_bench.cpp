// The scene editor's selection tool on a scene of 10,000 rectangles shown
// whole in a 1000 x 800 design view, each beside the view's own redraw of
// the same scene (KcCanvasView::RefreshCanvas) in the same run:
// - Select All, and a rubber band around everything;
// - the hover cursor for one mouse move over the scene (through the
//   canvas's hit-test index);
// - a drag of 1,000 selected rectangles by 100 pixels (outline feedback for
//   every pixel and the commit as one "Move"), then the redraw after it.
//   Shown whole, a rectangle is 5 pixels wide and its grips cover it, so a
//   press on it would drag a grip: the drag runs at twice the zoom, where a
//   rectangle's centre lies between its grips (still beside the redraw of
//   the whole scene).
// Every figure is the benchmark thread's processor time (the work runs on
// it), so that other processes on a loaded machine do not skew the ratios.
// Aims: the hover at most a tenth of the redraw; the band and the commit at
// most three times it. Each figure is also reported as a ratio to the
// redraw measured just before it ("x_redraw").
//
// Figures (release preset, load 19-27 on 8 shared cores), after the
// property walk's early end, the ASCII case compare and the visitors'
// one-node blocks: the commit of the move 3.11x and 3.41x the redraw
// (before: 2.65x-4.02x over several runs); the band 3.28x and 2.33x;
// Select All 8.0x and 6.3x; the hover 0.032x and 0.028x. The commit's
// aim of 3x is at the edge: not held by a sure measure.
//
// Figures (bench preset, load 10-14 on 8 shared cores), before and after
// the design view remade only the moved nodes' objects (RefreshNodes) and
// the selection's common properties built each node's descriptions once:
// - the commit of the move: 3.11x and 3.33x the redraw before; 0.91x,
//   0.70x and 0.75x after. Aim held.
// - the band: 30.3x before (the common properties of the band's 10,000
//   nodes for the inspector built every node's descriptions once per
//   property); 7.6x after, half of it still those descriptions and the
//   grips. Aim not held.
// - Select All 2.4x-3.0x, the hover 0.033x (unchanged).
//
// Figures (bench preset, load 11-15 on 8 shared cores), before and after
// the selection node computed its common properties only when asked for
// (the view tells it when its list changes) and the grips' squares became
// a region through a grid of edge toggles (no polygon scan, no sort but one
// of packed corners):
// - the band: 6.3x before; 2.3x with the lazy properties alone; 1.21x,
//   1.12x and 1.10x with the grips too. Aim held.
// - Select All: 2.83x before; 1.58x, 1.56x after.
// - the commit of the move 0.75x before; 0.72x-0.75x after; the hover
//   0.036x before and after.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>

#include "bench/studio_world.h"
#include "client/korbench/design/command.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/selection_tool.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/user/message_queue.h"
#include "resources/korbenchres/design_view.h"

namespace {

// The studio's texts, and answers for any box that would ask.
const bench_studio::Studio g_studio;

constexpr int kColumns = 100;
constexpr int kRows = 100;
constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr int kDragged = 1000;
constexpr double kPitch = 0.12;  // inches between rectangles
constexpr double kSize = 0.08;

// Seconds of processor time the calling thread has used.
double Now() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A world whose first level holds a grid of rectangles, shown by a design
// view at a zoom that fits the grid.
struct Editor {
  Editor() {
    GetStudioCommandMgr()->AddCommand(nullptr);
    document = new KcProjectDoc;
    document->SetTitle("Bench");
    document->OnNewDocument();
    level = document->GetDrawings().GetHead()->GetLevelAt(0);
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        auto* node = new KcRectangleNode;
        CString name;
        name.Format("R%d", row * kColumns + column);
        node->SetName(name);
        node->SetLocation(KcDimension((column - kColumns / 2) * kPitch), KcDimension((row - kRows / 2) * kPitch));
        node->SetWidth(KcDimension(kSize));
        node->SetHeight(KcDimension(kSize));
        node->SetBrushFlag(true);
        level->AddNode(node);
        node->Release();
      }
    host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr,
                  0);
    view = new KcDesignView;
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &host, 1, nullptr);
    korvane::DispatchPendingMessages();
    view->SetLevel(level);
    // A zoom factor at which the grid (and a margin) fills the height.
    view->SetZoom(FitZoom());
    view->SetCenter(KcWPoint(0, 0));
    view->RefreshContent();
    view->CreateDefaultTool();
    tool = view->GetSelectionTool();
  }
  ~Editor() {
    host.DestroyWindow();
    delete document;
    GetStudioCommandMgr()->AddCommand(nullptr);
  }
  static double FitZoom() { return kHeight / 96.0 / (kRows * kPitch + 0.5); }
  // The window point of a rectangle's centre.
  CPoint CentreOf(int row, int column) const {
    KcSPoint point;
    view->GetCanvas()->InchesToSPoint(KcWPoint((column - kColumns / 2) * kPitch, (row - kRows / 2) * kPitch), point);
    return CPoint(point.x, point.y);
  }
  // Seconds of one redraw of the whole scene, the best of three.
  double RedrawSeconds() const {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
      const double start = Now();
      view->RefreshCanvas();
      best = std::min(best, Now() - start);
    }
    return best;
  }

  CWnd host;
  KcProjectDoc* document = nullptr;
  KcDrawingLevel* level = nullptr;
  KcDesignView* view = nullptr;
  KcSelectionTool* tool = nullptr;
};

Editor& TheEditor() {
  static Editor editor;
  return editor;
}

// Reports the average iteration time as a multiple of one redraw.
void ReportAgainstRedraw(benchmark::State& state, double seconds, double redraw) {
  const double iterations = static_cast<double>(state.iterations());
  if (iterations > 0 && redraw > 0) state.counters["x_redraw"] = seconds / iterations / redraw;
}

void BM_Redraw(benchmark::State& state) {
  Editor& editor = TheEditor();
  for (auto _ : state) editor.view->RefreshCanvas();
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

void BM_SelectAll(benchmark::State& state) {
  Editor& editor = TheEditor();
  const double redraw = editor.RedrawSeconds();
  double seconds = 0;
  for (auto _ : state) {
    const double start = Now();
    editor.view->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
    seconds += Now() - start;
    state.PauseTiming();
    editor.view->SetSelection(nullptr, false);
    state.ResumeTiming();
  }
  state.counters["selected"] = static_cast<double>(editor.level->GetChildren().GetCount());
  ReportAgainstRedraw(state, seconds, redraw);
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RubberBandAroundAll(benchmark::State& state) {
  Editor& editor = TheEditor();
  const double redraw = editor.RedrawSeconds();
  double seconds = 0;
  int caught = 0;
  for (auto _ : state) {
    const double start = Now();
    editor.tool->OnAreaSelected(0, CPoint(0, 0), CPoint(kWidth - 1, kHeight - 1));
    seconds += Now() - start;
    state.PauseTiming();
    caught = static_cast<int>(editor.view->GetSelection().GetCount());
    editor.view->SetSelection(nullptr, false);
    state.ResumeTiming();
  }
  state.counters["caught"] = caught;
  ReportAgainstRedraw(state, seconds, redraw);
}
BENCHMARK(BM_RubberBandAroundAll)->Unit(benchmark::kMillisecond);

void BM_HoverCursor(benchmark::State& state) {
  Editor& editor = TheEditor();
  const double redraw = editor.RedrawSeconds();
  double seconds = 0;
  int step = 0;
  for (auto _ : state) {
    // Over a rectangle, then between two.
    const CPoint point = editor.CentreOf(step % kRows, (step * 7) % kColumns) + CPoint(step % 2 == 0 ? 0 : 5, 0);
    ++step;
    const double start = Now();
    editor.tool->OnMouseMove(0, point);
    seconds += Now() - start;
  }
  ReportAgainstRedraw(state, seconds, redraw);
}
BENCHMARK(BM_HoverCursor)->Unit(benchmark::kMicrosecond);

// 1,000 rectangles (ten rows) dragged 100 pixels right, pixel by pixel, and
// committed; the undo that puts them back is not timed.
void BM_DragThousandBy100Pixels(benchmark::State& state) {
  Editor& editor = TheEditor();
  const double redraw = editor.RedrawSeconds();
  editor.view->SetZoom(Editor::FitZoom() * 2);
  {
    // The dragged rows (the first ten) in the middle of the view.
    KcSPoint screen;
    editor.view->GetCanvas()->InchesToSPoint(KcWPoint(-25 * kPitch, -45 * kPitch), screen);
    KcWPoint world;
    editor.view->GetCanvas()->Convert(screen, world);
    editor.view->SetCenter(world);
  }
  editor.view->RefreshCanvas();
  KcDrawingNodeDLP dragged;
  const KcDrawingNodeDLP& nodes = editor.level->GetChildren();
  POSITION position = nodes.GetHeadPosition();
  for (int i = 0; i < kDragged && position != nullptr; ++i) dragged.AddTail(nodes.GetNext(position));
  double seconds = 0;
  double commit = 0;
  int moves = 0;
  CString move;
  move.LoadString(IDS_CMD_MOVE);
  for (auto _ : state) {
    state.PauseTiming();
    editor.view->SetSelection(&dragged, false);
    const CPoint from = editor.CentreOf(2, 2);
    state.ResumeTiming();
    const double start = Now();
    editor.tool->OnLButtonDown(MK_LBUTTON, from);
    for (int dx = 1; dx <= 100; ++dx) editor.tool->OnMouseMove(MK_LBUTTON, from + CPoint(dx, 0));
    const double release = Now();
    editor.tool->OnLButtonUp(0, from + CPoint(100, 0));
    const double end = Now();
    seconds += end - start;
    commit += end - release;
    state.PauseTiming();
    KcCommandMgr* history = GetStudioCommandMgr();
    if (!history->GetUndoList().IsEmpty()) {
      if (history->GetUndoList().GetTail()->GetName() == move) ++moves;
      history->Undo(history->GetUndoList().GetTail());
    }
    history->AddCommand(nullptr);
    editor.view->RefreshContent();
    state.ResumeTiming();
  }
  editor.view->SetZoom(Editor::FitZoom());
  editor.view->SetCenter(KcWPoint(0, 0));
  ReportAgainstRedraw(state, seconds, redraw);
  state.counters["moves"] = moves;
  const double iterations = static_cast<double>(state.iterations());
  if (iterations > 0 && redraw > 0) state.counters["commit_x_redraw"] = commit / iterations / redraw;
}
BENCHMARK(BM_DragThousandBy100Pixels)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
