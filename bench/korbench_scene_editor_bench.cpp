// The scene editor on scenes of N rectangles (N = 1,000, 10,000, 40,000 and
// 100,000, in a grid) shown whole in a 1000 x 800 design view, each beside
// a baseline in the same run:
// - building the level: N rectangles made, named and added one by one
//   (KcDrawingLevel::AddNode), beside making the same nodes alone;
// - Select All, and a rubber band around everything, beside the view's own
//   redraw of the same scene (KcCanvasView::RefreshCanvas);
// - the hover cursor for one mouse move over the scene (through the
//   canvas's hit-test index), beside the redraw;
// - a drag of 1,000 selected rectangles by 100 pixels (outline feedback for
//   every pixel and the commit as one "Move"), then the redraw after it.
//   Shown whole, a rectangle is a few pixels wide and its grips cover it, so
//   a press on it would drag a grip: the drag runs at a zoom where a
//   rectangle is 10 pixels wide and its centre lies between its grips
//   (still beside the redraw of the whole scene);
// - saving the world (Save As into a new folder) and opening it again,
//   beside copying the saved files.
// The benchmarks run size by size (filter one with --benchmark_filter=/N$).
// Every figure is the benchmark thread's processor time (the work runs on
// it), so that other processes on a loaded machine do not skew the ratios.
// Each reports its time over the size ("ns_per_node": a flat line across
// the sizes is linear growth) and its ratio to its baseline ("x_redraw",
// "x_make", "x_copy"); the build of the largest size also its ratio to the
// build of 10,000 ("x_10k", 10 for linear growth).
// Aims: the build of 100,000 within 12x that of 10,000 and under 10 s; the
// hover under 1 ms and at most a tenth of the redraw; Select All, the band
// and the commit at most three times the redraw.
//
// Figures across the sizes (bench preset, one pinned core; before at load
// 20-56, after at load 31-32 on 15 shared cores), before and after the
// level kept its nodes' names in an index and its children's positions,
// the canvas indexed long child lists for hit tests and the context's name
// table grew with the scene (1k / 10k / 40k / 100k):
// - building the level: 28.8 ms / 2.63 s / 104 s / 1,223 s before (29, 263,
//   2,588 and 12,230 us a node); 19.3 ms / 160 ms / 453 ms / 1.41 s after
//   (19, 16, 11 and 14 us a node, 2.3x-2.7x making the nodes alone; 100k
//   8.8x 10k). Aims held.
// - the hover: 56.7 us / 494 us / 8.7 ms / 18.2 ms before; 3.0 / 2.4 / 4.1
//   / 9.1 us after (the canvas's walk of the level's composite and the
//   design view's walk of the level for the node of the object hit are
//   gone). Aim held.
// - Select All: 2.34x / 1.73x / 2.15x / 1.97x the redraw before; 2.97x /
//   1.69x / 2.20x / 1.79x after. The band: 2.52x / 1.80x / 1.88x / 2.09x
//   before; 2.34x / 1.72x / 1.81x / 2.33x after. Aims held (linear before
//   and after; the redraw takes 5.1 ms / 29 ms / 72 ms / 157 ms).
// - saving and reopening: 13.6 ms / 180 ms / 2.48 s / 11.9 s before (14,
//   18, 62 and 119 us a node: each entry's node list searched for every
//   child read); 8.2 ms / 93 ms / 540 ms / 935 ms after (8 to 14 us a node,
//   15x-52x copying the files).
// - the drag of 1,000 and its commit: 569 ms (commit 8.8x the redraw) /
//   307 ms (1.60x) / 368 ms (3.22x) / 1.14 s (3.36x) before; 495 ms (4.7x) /
//   221 ms (0.78x) / 300 ms (0.29x) / 206 ms (0.36x) after. At 1k all the
//   scene is dragged, against the redraw of a small one.
//
// Figures at 10,000 rectangles alone (release preset, load 19-27 on 8 shared cores), after the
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
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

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

namespace fs = std::filesystem;

// The studio's texts, and answers for any box that would ask.
const bench_studio::Studio g_studio;

constexpr int kSizes[] = {1000, 10000, 40000, 100000};
constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr int kDragged = 1000;
constexpr double kPitch = 0.12;  // inches between rectangles
constexpr double kSize = 0.08;
// The zoom at which a rectangle is 10 pixels wide.
constexpr double kDragZoom = 10 / (kSize * 96);

// Seconds of processor time the calling thread has used.
double Now() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

fs::path Scratch() {
  const char* tmp = std::getenv("TMP");
  return fs::path(tmp != nullptr ? tmp : "/tmp") / ("korbench_scene_editor_bench_" + std::to_string(getpid()));
}

// The rectangles of a grid of N: as many columns as the square root, rows
// to hold them (the last one maybe short).
struct Grid {
  explicit Grid(int count)
      : count(count), columns(static_cast<int>(std::ceil(std::sqrt(count)))), rows((count + columns - 1) / columns) {}
  int count;
  int columns;
  int rows;
  KcWPoint At(int row, int column) const {
    return KcWPoint((column - columns / 2) * kPitch, (row - rows / 2) * kPitch);
  }
};

// The rectangle of the grid's place, made and named as the editor does.
KcRectangleNode* MakeRectangle(const Grid& grid, int index) {
  auto* node = new KcRectangleNode;
  CString name;
  name.Format("R%d", index);
  node->SetName(name);
  const KcWPoint at = grid.At(index / grid.columns, index % grid.columns);
  node->SetLocation(KcDimension(at.x), KcDimension(at.y));
  node->SetWidth(KcDimension(kSize));
  node->SetHeight(KcDimension(kSize));
  node->SetBrushFlag(true);
  return node;
}

// A world whose first level holds a grid of N rectangles, shown by a design
// view at a zoom that fits the grid. The build of the level is timed.
struct Editor {
  explicit Editor(int count) : grid(count) {
    GetStudioCommandMgr()->AddCommand(nullptr);
    document = new KcProjectDoc;
    document->SetTitle("Bench");
    document->OnNewDocument();
    level = document->GetDrawings().GetHead()->GetLevelAt(0);
    const double start = Now();
    for (int index = 0; index < count; ++index) {
      KcRectangleNode* node = MakeRectangle(grid, index);
      level->AddNode(node);
      node->Release();
    }
    buildSeconds = Now() - start;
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
  double FitZoom() const { return kHeight / 96.0 / (std::max(grid.rows, grid.columns) * kPitch + 0.5); }
  // The window point of a rectangle's centre.
  CPoint CentreOf(int row, int column) const {
    KcSPoint point;
    view->GetCanvas()->InchesToSPoint(grid.At(row, column), point);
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

  Grid grid;
  double buildSeconds = 0;
  CWnd host;
  KcProjectDoc* document = nullptr;
  KcDrawingLevel* level = nullptr;
  KcDesignView* view = nullptr;
  KcSelectionTool* tool = nullptr;
};

// The editor of the size; one lives at a time (the benchmarks run size by
// size).
std::unique_ptr<Editor>& EditorSlot() {
  static std::unique_ptr<Editor> editor;
  return editor;
}

Editor& TheEditor(int count) {
  std::unique_ptr<Editor>& editor = EditorSlot();
  if (editor == nullptr || editor->grid.count != count) {
    editor.reset();
    editor = std::make_unique<Editor>(count);
  }
  return *editor;
}

// The processor seconds of each size's build, for the ratio between sizes.
std::map<int, double>& BuildSeconds() {
  static std::map<int, double> seconds;
  return seconds;
}

void ReportPerNode(benchmark::State& state, double seconds, int count) {
  const double iterations = static_cast<double>(state.iterations());
  state.counters["nodes"] = count;
  if (iterations > 0) state.counters["ns_per_node"] = seconds / iterations / count * 1e9;
}

// Reports the average iteration time as a multiple of the baseline.
void ReportAgainst(benchmark::State& state, const char* name, double seconds, double baseline) {
  const double iterations = static_cast<double>(state.iterations());
  if (iterations > 0 && baseline > 0) state.counters[name] = seconds / iterations / baseline;
}

void BM_BuildLevel(benchmark::State& state, int count) {
  double seconds = 0;
  for (auto _ : state) {
    EditorSlot().reset();  // the editor of the size is made anew
    const double build = TheEditor(count).buildSeconds;
    state.SetIterationTime(build);
    seconds += build;
  }
  // The baseline: making the same nodes without adding them to a level.
  const Grid grid(count);
  const double start = Now();
  for (int index = 0; index < count; ++index) MakeRectangle(grid, index)->Release();
  const double make = Now() - start;
  BuildSeconds()[count] = seconds / static_cast<double>(state.iterations());
  ReportPerNode(state, seconds, count);
  ReportAgainst(state, "x_make", seconds, make);
  state.counters["make_ns_per_node"] = make / count * 1e9;
  if (count > 10000 && BuildSeconds().count(10000) != 0)
    ReportAgainst(state, "x_10k", seconds, BuildSeconds()[10000]);
}

void BM_Redraw(benchmark::State& state, int count) {
  Editor& editor = TheEditor(count);
  double seconds = 0;
  for (auto _ : state) {
    const double start = Now();
    editor.view->RefreshCanvas();
    const double redraw = Now() - start;
    state.SetIterationTime(redraw);
    seconds += redraw;
  }
  ReportPerNode(state, seconds, count);
}

void BM_SelectAll(benchmark::State& state, int count) {
  Editor& editor = TheEditor(count);
  const double redraw = editor.RedrawSeconds();
  double seconds = 0;
  for (auto _ : state) {
    const double start = Now();
    editor.view->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
    const double took = Now() - start;
    state.SetIterationTime(took);
    seconds += took;
    editor.view->SetSelection(nullptr, false);
  }
  state.counters["selected"] = static_cast<double>(editor.level->GetChildren().GetCount());
  ReportPerNode(state, seconds, count);
  ReportAgainst(state, "x_redraw", seconds, redraw);
}

void BM_RubberBandAroundAll(benchmark::State& state, int count) {
  Editor& editor = TheEditor(count);
  const double redraw = editor.RedrawSeconds();
  double seconds = 0;
  int caught = 0;
  for (auto _ : state) {
    const double start = Now();
    editor.tool->OnAreaSelected(0, CPoint(0, 0), CPoint(kWidth - 1, kHeight - 1));
    const double took = Now() - start;
    state.SetIterationTime(took);
    seconds += took;
    caught = static_cast<int>(editor.view->GetSelection().GetCount());
    editor.view->SetSelection(nullptr, false);
  }
  state.counters["caught"] = caught;
  ReportPerNode(state, seconds, count);
  ReportAgainst(state, "x_redraw", seconds, redraw);
}

void BM_HoverCursor(benchmark::State& state, int count) {
  Editor& editor = TheEditor(count);
  const double redraw = editor.RedrawSeconds();
  double seconds = 0;
  int step = 0;
  for (auto _ : state) {
    // Over a rectangle, then between two.
    const int row = step % editor.grid.rows;
    const int column = (step * 7) % editor.grid.columns;
    const CPoint point = editor.CentreOf(row, column) + CPoint(step % 2 == 0 ? 0 : 2, 0);
    ++step;
    const double start = Now();
    editor.tool->OnMouseMove(0, point);
    const double took = Now() - start;
    state.SetIterationTime(took);
    seconds += took;
  }
  ReportPerNode(state, seconds, count);
  ReportAgainst(state, "x_redraw", seconds, redraw);
  const double iterations = static_cast<double>(state.iterations());
  if (iterations > 0) state.counters["us_per_move"] = seconds / iterations * 1e6;
}

// 1,000 rectangles (the first rows) dragged 100 pixels right, pixel by
// pixel, and committed; the undo that puts them back is not timed.
void BM_DragThousandBy100Pixels(benchmark::State& state, int count) {
  Editor& editor = TheEditor(count);
  const double redraw = editor.RedrawSeconds();
  editor.view->SetZoom(kDragZoom);
  {
    // The dragged rows (the first ones) in the middle of the view.
    KcSPoint screen;
    editor.view->GetCanvas()->InchesToSPoint(editor.grid.At(2, 2), screen);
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
    editor.view->SetSelection(&dragged, false);
    const CPoint from = editor.CentreOf(2, 2);
    const double start = Now();
    editor.tool->OnLButtonDown(MK_LBUTTON, from);
    for (int dx = 1; dx <= 100; ++dx) editor.tool->OnMouseMove(MK_LBUTTON, from + CPoint(dx, 0));
    const double release = Now();
    editor.tool->OnLButtonUp(0, from + CPoint(100, 0));
    const double end = Now();
    state.SetIterationTime(end - start);
    seconds += end - start;
    commit += end - release;
    KcCommandMgr* history = GetStudioCommandMgr();
    if (!history->GetUndoList().IsEmpty()) {
      if (history->GetUndoList().GetTail()->GetName() == move) ++moves;
      history->Undo(history->GetUndoList().GetTail());
    }
    history->AddCommand(nullptr);
    editor.view->RefreshContent();
  }
  editor.view->SetZoom(editor.FitZoom());
  editor.view->SetCenter(KcWPoint(0, 0));
  ReportAgainst(state, "x_redraw", seconds, redraw);
  ReportAgainst(state, "commit_x_redraw", commit, redraw);
  state.counters["moves"] = moves;
}

int64_t FolderBytes(const fs::path& folder) {
  int64_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder)) bytes += static_cast<int64_t>(entry.file_size());
  return bytes;
}

// The editor's world saved as a new world and opened again, beside copying
// the saved files.
void BM_SaveAndReopen(benchmark::State& state, int count) {
  Editor& editor = TheEditor(count);
  double seconds = 0;
  double copy = 0;
  int round = 0;
  int64_t bytes = 0;
  int reopened = 0;
  for (auto _ : state) {
    const fs::path folder = Scratch() / ("save" + std::to_string(++round));
    fs::remove_all(folder);
    fs::create_directories(folder);
    CString path = (folder / "world.kpx").c_str();
    const double start = Now();
    const bool saved = editor.document->DoSaveAs("world", path, false);
    auto* opened = new KcProjectDoc;
    const bool open = opened->OnOpenDocument(path);
    const double took = Now() - start;
    if (!saved || !open) state.SkipWithError("save or open failed");
    if (open && !opened->GetDrawings().IsEmpty())
      reopened = static_cast<int>(opened->GetDrawings().GetHead()->GetLevelAt(0)->GetChildren().GetCount());
    delete opened;
    state.SetIterationTime(took);
    seconds += took;
    bytes = FolderBytes(folder);
    const fs::path copied = Scratch() / ("copy" + std::to_string(round));
    const double copyStart = Now();
    fs::copy(folder, copied);
    copy += Now() - copyStart;
    fs::remove_all(copied);
    fs::remove_all(folder);
  }
  state.counters["reopened"] = reopened;
  state.counters["bytes"] = static_cast<double>(bytes);
  ReportPerNode(state, seconds, count);
  const double iterations = static_cast<double>(state.iterations());
  if (iterations > 0 && copy > 0) state.counters["x_copy"] = seconds / copy;
}

void Register() {
  for (const int count : kSizes) {
    const std::string size = "/" + std::to_string(count);
    auto add = [&](const char* name, void (*function)(benchmark::State&, int), benchmark::TimeUnit unit) {
      return benchmark::RegisterBenchmark((name + size).c_str(), function, count)->UseManualTime()->Unit(unit);
    };
    add("BM_BuildLevel", BM_BuildLevel, benchmark::kMillisecond)->Iterations(1);
    add("BM_Redraw", BM_Redraw, benchmark::kMillisecond);
    add("BM_SelectAll", BM_SelectAll, benchmark::kMillisecond)->Iterations(2);
    add("BM_RubberBandAroundAll", BM_RubberBandAroundAll, benchmark::kMillisecond)->Iterations(2);
    add("BM_HoverCursor", BM_HoverCursor, benchmark::kMicrosecond);
    add("BM_DragThousandBy100Pixels", BM_DragThousandBy100Pixels, benchmark::kMillisecond)->Iterations(2);
    add("BM_SaveAndReopen", BM_SaveAndReopen, benchmark::kMillisecond)->Iterations(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Register();
  benchmark::RunSpecifiedBenchmarks();
  EditorSlot().reset();
  benchmark::Shutdown();
  fs::remove_all(Scratch());
  return 0;
}
