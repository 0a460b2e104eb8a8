// The scene editor's drawing, each beside a baseline in the same run:
// - a level of 10,000 rectangles shown (SetLevel from none to the level:
//   compile, population and the first paint), and the canvas rebuilt after
//   one property edit (RefreshContent and its paint), beside the canvas
//   view's redraw of the same populated canvas (RefreshCanvas);
// - the design view's erase with the grid of a 1600 x 1200 view at 20
//   subdivisions per major cell (the view unchanged, and scrolled between
//   erases so that the grid's picture is drawn anew each time), beside an
//   erase with the background colour alone.
//
// Figures (release preset, thread CPU, 8 cores shared with other builds,
// load 19-24), after the property walk's early end and the ASCII case
// compare (the earlier figures, 5.1x and 5.4x, came from another load):
//   SetLevel to the first paint  66.9 ms beside 28.9 ms (2.3x, 10 runs),
//                                93.0 ms beside 43.2 ms (2.15x, 28 runs);
//                                a lone cold run (descriptions built for
//                                every node) 513 ms beside 44.4 ms (11.6x)
//   RefreshContent after an edit 68.4 ms beside 28.9 ms (2.37x),
//                                98.3 ms beside 43.2 ms (2.28x)
//   Aim at most 4x: held when warm.
//   Grid erase at 20 subdivisions 1304 us beside 140 us (9.3x),
//                                1157 us beside 152 us (7.6x); after a
//                                scroll 5431-5620 us. Aim 1x: not held (the
//                                erase copies a kept picture of the view).
//
// The grid erase written straight into the pixels to repaint, one copy of a
// kept row per pixel row (release preset, thread CPU, medians of 5 runs of
// 0.5 s, load 12-15 with a ci build of this clone running), three runs:
//   Grid erase at 20 subdivisions 154 us beside 120 us (1.28x),
//                                139 us beside 151 us (0.92x),
//                                152 us beside 142 us (1.07x);
//   after a scroll               216 us, 276 us, 235 us (1.5-1.9x; was
//                                5431-5620 us).
//   Aim 1x: about held (0.92-1.28x, at the edge under this load): each
//   pixel is written once, as by the fill, but read from a kept row in the
//   cache where the fill writes one colour.
//
// Through the drawing layer's DcPixels, rows of the background alone filled
// and the others copied with 32-byte stores (release preset, thread CPU,
// medians of 10 runs of 0.3 s, load 12-16 with other sessions' builds):
//   Grid erase at 20 subdivisions 180 us beside 176 us (1.02x),
//                                183 us beside 169 us (1.08x),
//                                198 us beside 196 us (1.01x),
//                                188 us beside 188 us (1.00x, 5 runs);
//   after a scroll               303 us.
//   Instructions (bench/count_instructions.sh): the erase 0.83 M per erase
//   (0.43 per pixel), after a scroll 1.15 M; the fill 31.7 M, but under
//   valgrind the fill takes the image library's generic path, so that
//   ratio says nothing of the fill's native speed.
//   Aim 1x: held at parity, not by a sure margin: both write every pixel
//   once and are bound by the stores into the cache; a copied row (or one
//   made from a one-bit mask) costs 20-30 % more than a filled one in a
//   separate test, so three quarters of the rows being copies leaves the
//   erase level with the fill, not below it.
//
// Each row written by its recipe: the background's fill, the eight-pixel
// pattern fill of a row crossed by a horizontal line, or a copy of the one
// row kept whole, with the few pixels where it differs set over it (here:
// one kept row, one row copied with 20 pixels set, one filled with 41 set,
// per 1584-pixel row). The empty erase is the image library's fill with
// 16-byte stores. Old and new binaries in turn, medians of 8 runs of 0.2 s
// with the two benchmarks interleaved at random, thread CPU, load 27-31
// (seven other sessions building and testing):
//   before  grid / empty  1.27x, 1.09x, 1.27x, 1.15x
//   after   grid / empty  1.02x, 1.16x, 1.01x, 0.94x
// and later at load 31-33 (grid 232-307 us beside 193-293 us):
//   before  1.22x, 1.34x, 1.16x, 1.23x, 1.29x, 1.23x (median 1.23x)
//   after   1.12x, 1.36x, 1.05x, 1.18x, 1.14x, 1.10x (median 1.13x)
// Aim 1x: not held under this load; the recipes cut the old rows' excess
// over the fill by about half.
// In a separate test of the same rows (1600 x 1200, the pattern of this
// view, interleaved, minimum of 300 runs): the fill 161-182 us, 16-byte
// stores as here; the old rows 173-230 us; the recipes 155-197 us; a fill
// with 32-byte stores alone 124-177 us. Streaming (non-temporal) stores
// are 2.5x slower: the 7.7 MB image stays in the 32 MB last-level cache
// between erases and streaming sends it to memory. Reading three kept rows
// in turn costs about 40 % more per row than reading one (they no longer
// stay in the first-level cache between uses), and a pixel set after the
// fill costs about what a 32-byte store does.
// Rows written by 32-byte stores alone (a run's ends by one unaligned
// store each, a pattern turned in a register, the writers chosen once, no
// stack stores per row) and kept rows copied at the destination's
// alignment. perf: the empty erase is pixman's SSE2 fill (aligned 16-byte
// movaps, 128 bytes a turn), not string stores. Old and new binaries in
// turn, medians of 30 runs of 0.05 s with the two benchmarks interleaved at
// random, thread CPU:
//   load 27-32  before 1.116x, 1.164x, 1.150x, 1.082x, 1.136x, 1.121x
//               after  1.089x, 1.087x, 1.059x, 1.044x, 1.081x, 1.093x,
//                      1.025x, 0.974x
//   Instructions per erase (bench/count_instructions.sh, min_time 0.01):
//   1.50 M -> 0.99 M (the fill 0.84 M on the image library's generic path).
//   Aim 1x: not held; the erase is within a few per cent of it.
// The floor on this machine, the same bench with the grid's rows replaced
// (pictures wrong, cost only; load 30-33, two runs each):
//   every row filled (1584 x 1184, 32-byte stores)   0.95x, 0.96x
//   every row copied from one hot aligned kept row   1.03x, 0.96x
//   every row by rep movsb from that row             1.14x, 1.41x
//   every row by rep stosd                           1.01x, 1.05x
//   the recipes without the pixels set over them     1.00x, 0.99x
// So the rows' fills and copies alone already cost about the empty erase
// (a copied row a little more than a filled one); the pixels set over them
// (18 or 35 in half the rows at this zoom) cost the last few per cent, each
// store about what a 32-byte store costs. The kept row here
// happened to sit at the destination's alignment before (a 16-byte mismatch
// costs a copied row about a tenth in a separate test).
// At zoom 8 the grid step for that zoom makes a major cell of 0.83 screen
// inch, so ten subdivisions show; the view's step rule gives a major cell
// of 0.5 to 1.3 screen inches, never the 1.5 to 2 inches of twenty.
#include <benchmark/benchmark.h>

#include "bench/bench_surface.h"
#include "bench/instruction_count.h"
#include "bench/studio_texts.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "platform/afx/wnd.h"
#include "platform/user/message_queue.h"

namespace {

const StudioTexts g_texts;

constexpr int kWidth = 1600;
constexpr int kHeight = 1200;
constexpr int kRectangles = 10000;
// The design grid's width (LONG 2) of a rectangle.
constexpr LONG kWidthProperty = 2;

// A world whose first scene's first level holds 10,000 small rectangles
// spread over 16 by 12 inches, and a design view over it.
struct Editor {
  CWnd host;
  KcDesignView* view = nullptr;
  KcProjectDoc* document = nullptr;
  KcDrawingLevel* level = nullptr;
  KcRectangleNode* edited = nullptr;

  Editor() {
    document = new KcProjectDoc;
    document->SetTitle("Bench");
    document->OnNewDocument();
    level = document->GetDrawings().GetHead()->GetLevelAt(0);
    unsigned state = 12345;
    auto next = [&](int range) {
      state = state * 1103515245u + 12345u;
      return static_cast<int>((state >> 16) % range);
    };
    for (int i = 0; i < kRectangles; ++i) {
      auto* node = new KcRectangleNode;
      CString name;
      name.Format("R%d", i);
      node->SetName(name);
      node->SetLocation(KcDimension(next(1600) / 100.0 - 8.0), KcDimension(next(1200) / 100.0 - 6.0));
      node->SetWidth(KcDimension(0.1 + next(20) / 100.0));
      node->SetHeight(KcDimension(0.1 + next(20) / 100.0));
      level->AddNode(node);
      if (i == 0) edited = node;
      node->Release();
    }
    host.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
    view = new KcDesignView;
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &host, 0xE900, nullptr);
    korvane::DispatchPendingMessages();
  }
  ~Editor() {
    host.DestroyWindow();
    delete document;
  }
};

Editor& TheEditor() {
  static Editor editor;
  return editor;
}

void BM_SetLevelToFirstPaint(benchmark::State& state) {
  Editor& editor = TheEditor();
  for (auto _ : state) {
    editor.view->SetLevel(nullptr);
    editor.view->SetLevel(editor.level);
    editor.view->RefreshCanvas();
  }
  state.SetItemsProcessed(state.iterations() * kRectangles);
}
BENCHMARK(BM_SetLevelToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_RefreshContentAfterOneEdit(benchmark::State& state) {
  Editor& editor = TheEditor();
  editor.view->SetLevel(editor.level);
  double width = 0.1;
  for (auto _ : state) {
    width = width > 0.3 ? 0.1 : width + 0.01;
    editor.edited->SetNumberProperty(kWidthProperty, width);
    editor.view->RefreshContent();
    editor.view->RefreshCanvas();
  }
  state.SetItemsProcessed(state.iterations() * kRectangles);
}
BENCHMARK(BM_RefreshContentAfterOneEdit)->Unit(benchmark::kMillisecond);

void BM_Baseline_RedrawOfThePopulatedCanvas(benchmark::State& state) {
  Editor& editor = TheEditor();
  editor.view->SetLevel(editor.level);
  for (auto _ : state) editor.view->KcCanvasView::RefreshCanvas();
  state.SetItemsProcessed(state.iterations() * kRectangles);
}
BENCHMARK(BM_Baseline_RedrawOfThePopulatedCanvas)->Unit(benchmark::kMillisecond);

// At zoom 8 (see the figures above: ten subdivisions at this step).
void BM_GridEraseAt20Subdivisions(benchmark::State& state) {
  Editor& editor = TheEditor();
  editor.view->SetLevel(nullptr);
  editor.view->ShowGrid(true);
  editor.view->SetZoom(KcWPoint(0, 0), 8.0);
  BenchSurface surface(kWidth, kHeight);
  InstructionCount instructions("GridErase/20");
  for (auto _ : state) {
    InstructionCount::Region region(instructions);
    editor.view->EraseBkgnd(&surface.dc);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridEraseAt20Subdivisions)->Unit(benchmark::kMicrosecond);

// The same erase after a scroll of a few pixels each time: the grid's
// picture is drawn again.
void BM_GridEraseAfterAScroll(benchmark::State& state) {
  Editor& editor = TheEditor();
  editor.view->SetLevel(nullptr);
  editor.view->ShowGrid(true);
  BenchSurface surface(kWidth, kHeight);
  int step = 0;
  InstructionCount instructions("GridEraseAfterAScroll/20");
  for (auto _ : state) {
    editor.view->SetZoom(KcWPoint((step++ % 7) * 0.5, 0), 8.0);
    InstructionCount::Region region(instructions);
    editor.view->EraseBkgnd(&surface.dc);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridEraseAfterAScroll)->Unit(benchmark::kMicrosecond);

void BM_Baseline_EmptyErase(benchmark::State& state) {
  Editor& editor = TheEditor();
  BenchSurface surface(kWidth, kHeight);
  InstructionCount instructions("EmptyErase/20");
  for (auto _ : state) {
    InstructionCount::Region region(instructions);
    surface.dc.FillSolidRect(0, 0, kWidth, kHeight, editor.view->GetCanvasBkColor());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Baseline_EmptyErase)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
