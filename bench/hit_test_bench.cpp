// Hit testing and selection redraw on a canvas of graphic objects, drawn
// once so that every object has its hit-test box. Half the objects are
// ellipses, whose hit test asks for a region.
//
// - Hit tests: 1,000 points against the display list, flat (10,000,
//   100,000 and 1,000,000 top-level objects) and nested (1,000 composites
//   of 10 objects), through the canvas's hit-test index and through the
//   plain walk of the display list; beside a plain scan of the same device
//   rectangles from the top, which is the least any hit test must do
//   without an index. Larger scenes cover a larger view at the same density
//   (10,000 objects per 1920 x 1080 device units), so every point has about
//   as many objects under it. The counter "regions/point" tells how many
//   regions a hit test built: the canvas tests boxes first, so only objects
//   whose box holds the point get one.
// - Area selection: 100 rubber bands of up to 240 x 160 device units over
//   the flat scenes, through the canvas's hit-test index and through the
//   plain walk of the display list. The counter "selected/band" tells how
//   many glyphs a band took.
// - The first hit test after a change, through the index and by the walk:
//   after the view scrolled by one device unit and was drawn again, after a
//   zoom step and a redraw, and while a small canvas of 10 objects redraws
//   between the hit tests on the big one. Only the hit test is timed.
// - Redraw after a selection change: the selection moves to another
//   object, then the view is drawn again with the selection frames on top,
//   in full, and (as a window repaints) for the boxes of the old and the
//   new selection only; beside the same 10,000 rectangles filled and outlined in
//   raw Cairo.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "gpk/canvas/display_list.h"
#include "bench/bench_surface.h"
#include "bench/instruction_count.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/composite_obj.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kObjects = 10000;
constexpr int kGroupSize = 10;
constexpr int kPoints = 1000;

// How many regions hit tests have built.
long g_regions = 0;

// A box that fills its world box and takes the device box as its hit-test
// area; an elliptic one is hit only inside its ellipse.
class BenchBox : public KcGraphicObj {
 public:
  BenchBox(KcGraphicCanvas* canvas, const KcWBox& box, bool ellipse, COLORREF fill)
      : KcGraphicObj(canvas), m_ellipse(ellipse) {
    ChangeWorldBox() = box;
    m_corner = box.center();
    SetFillForegroundColor(fill);
  }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  void PerformDraw(KcDrawContext* context) override {
    KcSBox screen;
    GetCanvas()->Convert(WorldBox(), screen);
    if (m_ellipse)
      context->Ellipse(screen, *GetBrushObj(), *GetPenObj());
    else
      context->Rectangle(screen, *GetBrushObj(), *GetPenObj());
    SetHitTestArea(screen);
  }
  CRgn* CreateRgn() override {
    KcSBox area;
    if (!m_ellipse || !GetHitTestBox(area)) return nullptr;
    ++g_regions;
    auto* region = new CRgn;
    region->CreateEllipticRgn(area.left(), area.top(), area.right(), area.bottom());
    return region;
  }

 private:
  bool m_ellipse;
};

unsigned g_state = 12345;
int Next(int range) {
  g_state = g_state * 1103515245u + 12345u;
  return static_cast<int>((g_state >> 16) % range);
}

// The view of a scene of `objects` objects: 1920 x 1080 for 10,000, ten
// times wider and higher for 1,000,000.
CSize ViewSize(int objects) {
  const double scale = std::sqrt(std::max(1.0, objects / double(kObjects)));
  return CSize(static_cast<int>(std::lround(kWidth * scale)),
               static_cast<int>(std::lround(kHeight * scale)));
}

// The same boxes in every run: world (x, -y) is device (x, y) at zoom 1.
std::vector<KcWBox> MakeBoxes(int objects = kObjects) {
  g_state = 12345;
  const int width = ViewSize(objects).cx;
  const int height = ViewSize(objects).cy;
  std::vector<KcWBox> boxes;
  for (int i = 0; i < objects; ++i) {
    // Groups of ten lie near each other, so that composites stay small.
    const int group = i / kGroupSize;
    const int gx = static_cast<int>((group * 37LL) % (width - 160));
    const int gy = static_cast<int>((group * 53LL) % (height - 160));
    const double x = gx + Next(100);
    const double y = gy + Next(100);
    boxes.emplace_back(x, -(y + 10 + Next(50)), x + 10 + Next(50), -y);
  }
  return boxes;
}

std::vector<KcSPoint> MakePoints(int objects = kObjects) {
  g_state = 777;
  const CSize view = ViewSize(objects);
  std::vector<KcSPoint> points;
  for (int i = 0; i < kPoints; ++i) points.emplace_back(Next(view.cx), Next(view.cy));
  return points;
}

COLORREF Fill(int i) { return RGB(40 + 13 * (i % 16), 200 - 11 * (i % 16), 90); }

// A memory context over a 1920 x 1080 colour bitmap.
struct Surface : BenchSurface {
  Surface() : BenchSurface(kWidth, kHeight) {}
};

// The scene on a canvas, flat or in composites, drawn once. A larger scene
// has a larger view; the surface clips what lies beyond 1920 x 1080.
struct Scene {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  std::vector<KcGraphicObj*> objects;  // the boxes, without references
  Surface surface;

  explicit Scene(bool nested, int count = kObjects) {
    canvas->OnSize(0, ViewSize(count).cx, ViewSize(count).cy);
    const std::vector<KcWBox> boxes = MakeBoxes(count);
    KcGraphicObjDLP* group = nullptr;
    for (int i = 0; i < count; ++i) {
      auto* box = new BenchBox(canvas, boxes[i], i % 2 == 1, Fill(i));
      objects.push_back(box);
      if (!nested) {
        canvas->AddObj(box);
      } else {
        if (group == nullptr) group = new KcGraphicObjDLP;
        group->AddTail(box);
        if (group->GetCount() == kGroupSize) {
          auto* composite = new KcCompositeObj(canvas, group);
          canvas->AddObj(composite);
          composite->Release();
          group = nullptr;
        }
      }
      box->Release();
    }
    canvas->UpdateAllCompositeBoxes(nullptr);
    Redraw();
  }
  ~Scene() { canvas->Release(); }

  void Redraw() {
    surface.dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    canvas->Draw(&surface.dc);
  }
};

// Through the index, or through the plain walk of the display list.
void HitTests(benchmark::State& state, bool nested, bool walk = false) {
  const int count = state.range(0);
  Scene scene(nested, count);
  const std::vector<KcSPoint> points = MakePoints(count);
  long hits = 0;
  // The first hit tests build the index; the runs measure answers.
  scene.canvas->GetGlyph(points.front());
  scene.canvas->GetGlyph(points.front());
  g_regions = 0;
  InstructionCount instructions(std::string(nested ? "HitTestNested" : "HitTestFlat") + (walk ? "Walk/" : "/") +
                                std::to_string(count));
  for (auto _ : state) {
    InstructionCount::Region region(instructions);
    for (const KcSPoint& point : points) {
      KcGlyph* hit = walk ? scene.canvas->GetGlyphByWalk(point) : scene.canvas->GetGlyph(point);
      hits += hit != nullptr ? 1 : 0;
    }
  }
  const double tested = static_cast<double>(state.iterations()) * kPoints;
  state.counters["hits/point"] = hits / tested;
  state.counters["regions/point"] = g_regions / tested;
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_HitTestFlat(benchmark::State& state) { HitTests(state, false); }
void BM_HitTestNested(benchmark::State& state) { HitTests(state, true); }
void BM_HitTestFlatWalk(benchmark::State& state) { HitTests(state, false, true); }
void BM_HitTestNestedWalk(benchmark::State& state) { HitTests(state, true, true); }

constexpr int kBands = 100;

// Through the index, or through the plain walk of the display list.
void AreaSelections(benchmark::State& state, bool walk) {
  const int count = state.range(0);
  Scene scene(false, count);
  g_state = 4242;
  const CSize view = ViewSize(count);
  std::vector<std::pair<KcSPoint, KcSPoint>> bands;
  for (int i = 0; i < kBands; ++i) {
    const KcSPoint start(Next(view.cx), Next(view.cy));
    bands.emplace_back(start, KcSPoint(start.x + Next(240), start.y + Next(160)));
  }
  // The first selection builds the index (its area tree, which a hit test
  // does not build); the runs measure answers.
  {
    TRefPtrList<KcGlyph> warmUp;
    scene.canvas->GetGlyphsWithinBoundary(bands.front().first, bands.front().second, &warmUp);
  }
  long selected = 0;
  InstructionCount instructions(std::string(walk ? "AreaSelectFlatWalk/" : "AreaSelectFlat/") +
                                std::to_string(count));
  for (auto _ : state) {
    InstructionCount::Region region(instructions);
    for (const auto& [start, end] : bands) {
      TRefPtrList<KcGlyph> glyphs;
      if (walk)
        scene.canvas->GetGlyphsWithinBoundaryByWalk(start, end, &glyphs);
      else
        scene.canvas->GetGlyphsWithinBoundary(start, end, &glyphs);
      selected += glyphs.GetCount();
    }
  }
  state.counters["selected/band"] = selected / (static_cast<double>(state.iterations()) * kBands);
  state.SetItemsProcessed(state.iterations() * kBands);
}

void BM_AreaSelectFlat(benchmark::State& state) { AreaSelections(state, false); }
void BM_AreaSelectFlatWalk(benchmark::State& state) { AreaSelections(state, true); }

// The baseline: the device rectangles scanned from the top for the first
// that holds the point.
void BM_RectangleScanBaseline(benchmark::State& state) {
  const int count = state.range(0);
  std::vector<CRect> rects;
  for (const KcWBox& box : MakeBoxes(count))
    rects.emplace_back(static_cast<int>(box.left()), static_cast<int>(-box.upper()),
                       static_cast<int>(box.right()), static_cast<int>(-box.lower()));
  const std::vector<KcSPoint> points = MakePoints(count);
  long hits = 0;
  InstructionCount instructions("RectangleScanBaseline/" + std::to_string(count));
  for (auto _ : state) {
    InstructionCount::Region region(instructions);
    for (const KcSPoint& point : points) {
      for (auto rect = rects.rbegin(); rect != rects.rend(); ++rect) {
        if (point.x >= rect->left && point.x <= rect->right && point.y >= rect->top &&
            point.y <= rect->bottom) {
          ++hits;
          break;
        }
      }
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// Moves the selection to the next of the scene's objects; the device boxes
// of the old and the new selection, grown by the selection frame, which a
// window invalidates.
std::vector<CRect> ChangeSelection(Scene& scene, size_t& next) {
  KcGraphicCanvas* canvas = scene.canvas;
  std::vector<CRect> changed;
  auto take = [&](KcGlyph* glyph) {
    KcSBox device;
    canvas->Convert(glyph->get_bbox(), device);
    CRect area = device;
    area.InflateRect(KcGlyph::kGripSize, KcGlyph::kGripSize);
    changed.push_back(area);
  };
  TRefPtrList<KcGlyph>* selection = canvas->GetSelectionList();
  for (POSITION position = selection->GetHeadPosition(); position != nullptr;)
    take(selection->GetNext(position));
  canvas->ClearSelectionList();
  KcGraphicObj* object = scene.objects[next];
  next = (next + 97) % scene.objects.size();
  canvas->AddSelection(object);
  take(object);
  return changed;
}

void DrawSelectionFrames(Scene& scene) {
  TRefPtrList<KcGlyph>* selection = scene.canvas->GetSelectionList();
  for (POSITION position = selection->GetHeadPosition(); position != nullptr;)
    selection->GetNext(position)->DrawSelectionHighlight(1 | KcGlyph::SelectionCornerGrips,
                                                         &scene.surface.dc);
}

void BM_RedrawAfterSelectionChange(benchmark::State& state) {
  Scene scene(false);
  size_t next = 0;
  for (auto _ : state) {
    ChangeSelection(scene, next);
    scene.Redraw();
    DrawSelectionFrames(scene);
    GdiFlush();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

// As a window repaints after the change: only the old and the new
// selection's boxes, each clipped, with the objects that overlap it.
void BM_RepaintSelectionChange(benchmark::State& state) {
  Scene scene(false);
  size_t next = 0;
  for (auto _ : state) {
    for (const CRect& area : ChangeSelection(scene, next)) {
      CDC& dc = scene.surface.dc;
      dc.SaveDC();
      dc.IntersectClipRect(&area);
      dc.FillSolidRect(&area, RGB(255, 255, 255));
      KcWBox world;
      scene.canvas->Convert(KcSBox(area), world);
      KcDrawContext context(scene.canvas, &dc);
      context.SetInvalidRect(&world);
      scene.canvas->DrawAll(&context);
      DrawSelectionFrames(scene);
      dc.RestoreDC(-1);
    }
    GdiFlush();
  }
  state.SetItemsProcessed(state.iterations());
}

// The baseline: the same rectangles (ellipses as rectangles) filled and
// outlined through Cairo.
void BM_CairoRedrawBaseline(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1);
  const std::vector<KcWBox> boxes = MakeBoxes();
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const KcWBox& box = boxes[i];
      cairo_rectangle(cr, box.left() + 0.5, -box.upper() + 0.5, box.width() - 1,
                      box.height() - 1);
      const COLORREF fill = Fill(static_cast<int>(i));
      cairo_set_source_rgb(cr, GetRValue(fill) / 255.0, GetGValue(fill) / 255.0,
                           GetBValue(fill) / 255.0);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(state.iterations() * kObjects);
}

// What happens between two hit tests on the big canvas.
enum class Between {
  Scroll,       // the view scrolls by one device unit and is drawn again
  Zoom,         // the view zooms in or out by a step and is drawn again
  OtherCanvas,  // a canvas of 10 objects is drawn again
};

// The first hit test after each change, through the index or by the walk;
// only the hit test is timed (and counted).
void HitAfterChange(benchmark::State& state, Between between, bool walk, const char* name) {
  const int count = state.range(0);
  Scene scene(false, count);
  Scene other(false, 10);
  const std::vector<KcSPoint> points = MakePoints(count);
  // The index is built while the scene stands still, as before a change.
  scene.canvas->GetGlyph(points.front());
  scene.canvas->GetGlyph(points.front());
  InstructionCount instructions(std::string(name) + (walk ? "Walk/" : "/") + std::to_string(count));
  long hits = 0;
  size_t next = 0;
  bool forth = true;
  for (auto _ : state) {
    switch (between) {
      case Between::Scroll: {
        KcWPoint viewpoint = scene.canvas->GetKorscopepoint();
        viewpoint.x += (forth ? 1.0 : -1.0) / scene.canvas->get_x_transform();
        scene.canvas->SetKorscopepoint(&viewpoint);
        scene.Redraw();
        break;
      }
      case Between::Zoom:
        scene.canvas->set_transforms(forth ? 1.25 : 1.0, forth ? 1.25 : 1.0);
        scene.Redraw();
        break;
      case Between::OtherCanvas:
        other.Redraw();
        break;
    }
    forth = !forth;
    const KcSPoint& point = points[next++ % points.size()];
    const auto start = std::chrono::steady_clock::now();
    KcGlyph* hit;
    {
      InstructionCount::Region region(instructions);
      hit = walk ? scene.canvas->GetGlyphByWalk(point) : scene.canvas->GetGlyph(point);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    hits += hit != nullptr ? 1 : 0;
  }
  state.counters["hits/point"] = hits / static_cast<double>(state.iterations());
}

void BM_HitAfterScroll(benchmark::State& state) { HitAfterChange(state, Between::Scroll, false, "HitAfterScroll"); }
void BM_HitAfterScrollWalk(benchmark::State& state) { HitAfterChange(state, Between::Scroll, true, "HitAfterScroll"); }
void BM_HitAfterZoom(benchmark::State& state) { HitAfterChange(state, Between::Zoom, false, "HitAfterZoom"); }
void BM_HitAfterZoomWalk(benchmark::State& state) { HitAfterChange(state, Between::Zoom, true, "HitAfterZoom"); }
void BM_HitWhileOtherCanvasDraws(benchmark::State& state) {
  HitAfterChange(state, Between::OtherCanvas, false, "HitWhileOtherCanvasDraws");
}
void BM_HitWhileOtherCanvasDrawsWalk(benchmark::State& state) {
  HitAfterChange(state, Between::OtherCanvas, true, "HitWhileOtherCanvasDraws");
}

}  // namespace

BENCHMARK(BM_HitTestFlat)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTestFlatWalk)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectangleScanBaseline)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaSelectFlat)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaSelectFlatWalk)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// A redraw of 100,000 objects takes a while: a fixed number of changes.
BENCHMARK(BM_HitAfterScroll)->Arg(10000)->Arg(100000)->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitAfterScrollWalk)->Arg(10000)->Arg(100000)->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitAfterZoom)->Arg(10000)->Arg(100000)->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitAfterZoomWalk)->Arg(10000)->Arg(100000)->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitWhileOtherCanvasDraws)->Arg(10000)->Arg(100000)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitWhileOtherCanvasDrawsWalk)->Arg(10000)->Arg(100000)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestNested)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTestNestedWalk)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAfterSelectionChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintSelectionChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoRedrawBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
