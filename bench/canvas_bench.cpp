// The canvas's drawing context against raw Cairo: a scene of 10,000 filled
// and outlined rectangles and ellipses in 64 styles (16 fills, 4 lines), held
// in world coordinates and drawn into a 1920 x 1080 view, once in full and
// once for a pan of one pixel (the view's pixels moved by one column, then
// the exposed column repainted with what overlaps it), and for the repaint
// of that column alone. The drawing context
// converts every box from world to device units and takes its pens and
// brushes from the canvas's caches; Cairo draws the same boxes with the same
// colours and line widths. A third pair measures the style lookups alone.
//
// Each drawing-context benchmark reports, after its run, how many entries
// the canvas's brush and pen caches hold.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/bench_surface.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/pen_obj.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kShapes = 10000;

struct Shape {
  KcWBox box;  // world units: one device unit at zoom 1
  bool ellipse;
  KcBrushObj fill;
  KcPenObj line;
};

COLORREF FillColor(int i) { return RGB(40 + 13 * i, 200 - 11 * i, 60 + 9 * (i % 7)); }
COLORREF LineColor(int i) { return RGB(20 * i, 0, 80 - 20 * i); }
// Points: 0 is the one-pixel cosmetic line, 1.5 points are 2 pixels.
double LineWidth(int i) { return i % 2 == 0 ? 0.0 : 1.5; }

// The same scene in every run: a fixed pseudo-random sequence.
std::vector<Shape> MakeScene() {
  std::vector<Shape> shapes;
  unsigned state = 12345;
  auto next = [&](int range) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % range);
  };
  for (int i = 0; i < kShapes; ++i) {
    const double x = next(kWidth - 60);
    const double y = -next(kHeight - 60);
    const int fill = next(16);
    const int line = next(4);
    KcBrushObj brush;
    brush.SetForegroundColor(FillColor(fill));
    KcPenObj pen(LineColor(line), LineWidth(line), LineSolid);
    shapes.push_back(
        {KcWBox(x, y - 10 - next(50), x + 10 + next(50), y), next(2) == 1, brush, pen});
  }
  return shapes;
}

const std::vector<Shape>& Scene() {
  static const std::vector<Shape> shapes = MakeScene();
  return shapes;
}

// A canvas whose view shows the scene: viewpoint (0, 0), zoom 1.
struct SceneCanvas {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  SceneCanvas() { canvas->OnSize(0, kWidth, kHeight); }
  ~SceneCanvas() { canvas->Release(); }
};

// A memory context over a 1920 x 1080 colour bitmap.
struct Surface : BenchSurface {
  Surface() : BenchSurface(kWidth, kHeight) {}
};

void DrawScene(KcGraphicCanvas* canvas, KcDrawContext& context) {
  for (const Shape& shape : Scene()) {
    if (!context.OverlapsInvalidArea(&shape.box)) continue;
    KcSBox box;
    canvas->Convert(shape.box, box);
    if (shape.ellipse)
      context.Ellipse(box, shape.fill, shape.line);
    else
      context.Rectangle(box, shape.fill, shape.line);
  }
}

void ReportCaches(benchmark::State& state, KcGraphicCanvas* canvas) {
  state.counters["brushes"] = static_cast<double>(canvas->GetBrushCache()->GetCount());
  state.counters["pens"] = static_cast<double>(canvas->GetPenCache()->GetCount());
}

void BM_DrawContextFullRedraw(benchmark::State& state) {
  SceneCanvas scene;
  Surface surface;
  const CRect all(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    surface.dc.FillSolidRect(&all, RGB(255, 255, 255));
    KcDrawContext context(scene.canvas, &surface.dc);
    DrawScene(scene.canvas, context);
    GdiFlush();
  }
  ReportCaches(state, scene.canvas);
  state.SetItemsProcessed(state.iterations() * kShapes);
}

// The view moves one pixel right and back, in turn; with `movePixels` the
// view's pixels move by one column first (through the drawing layer's
// BitBlt), then the exposed column (clipped) is drawn again.
void DrawContextPan(benchmark::State& state, bool movePixels) {
  SceneCanvas scene;
  Surface surface;
  {
    KcDrawContext context(scene.canvas, &surface.dc);
    DrawScene(scene.canvas, context);
  }
  int step = 1;
  for (auto _ : state) {
    KcWPoint viewpoint = scene.canvas->GetKorscopepoint();
    viewpoint.x += step;
    scene.canvas->SetKorscopepoint(&viewpoint);
    const int exposed = step > 0 ? kWidth - 1 : 0;
    if (movePixels)
      surface.dc.BitBlt(step > 0 ? 0 : 1, 0, kWidth - 1, kHeight, &surface.dc, step > 0 ? 1 : 0, 0,
                        SRCCOPY);
    surface.dc.SaveDC();
    surface.dc.IntersectClipRect(exposed, 0, exposed + 1, kHeight);
    KcWBox strip;
    scene.canvas->Convert(KcSBox(exposed, 0, exposed + 1, kHeight), strip);
    KcDrawContext context(scene.canvas, &surface.dc);
    context.SetInvalidRect(&strip);
    DrawScene(scene.canvas, context);
    surface.dc.RestoreDC(-1);
    GdiFlush();
    step = -step;
  }
  ReportCaches(state, scene.canvas);
  state.SetItemsProcessed(state.iterations());
}

void BM_DrawContextPan(benchmark::State& state) { DrawContextPan(state, true); }
void BM_DrawContextPanColumnOnly(benchmark::State& state) { DrawContextPan(state, false); }

// The same through Cairo.
struct CairoSurface {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  CairoSurface() { cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE); }
  ~CairoSurface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

void SetColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// World to device at zoom 1 from the viewpoint (vx, 0).
void CairoScene(cairo_t* cr, double vx, double left, double right) {
  for (const Shape& shape : Scene()) {
    if (shape.box.right() < left || shape.box.left() > right) continue;
    const double x0 = std::trunc(shape.box.left() - vx), x1 = std::trunc(shape.box.right() - vx);
    const double y0 = std::trunc(-shape.box.upper()), y1 = std::trunc(-shape.box.lower());
    if (shape.ellipse) {
      cairo_save(cr);
      cairo_translate(cr, (x0 + x1) / 2, (y0 + y1) / 2);
      cairo_scale(cr, (x1 - x0 - 1) / 2, (y1 - y0 - 1) / 2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
      cairo_restore(cr);
    } else {
      cairo_rectangle(cr, x0 + 0.5, y0 + 0.5, x1 - x0 - 1, y1 - y0 - 1);
    }
    SetColor(cr, shape.fill.GetForegroundColor());
    cairo_fill_preserve(cr);
    const double width = shape.line.GetLineWidth() == 0 ? 1 : 2;
    cairo_set_line_width(cr, width);
    SetColor(cr, shape.line.GetLineColor());
    cairo_stroke(cr);
  }
}

void BM_CairoFullRedraw(benchmark::State& state) {
  CairoSurface s;
  for (auto _ : state) {
    cairo_set_source_rgb(s.cr, 1, 1, 1);
    cairo_paint(s.cr);
    CairoScene(s.cr, 0, -1e300, 1e300);
    cairo_surface_flush(s.surface);
  }
  state.SetItemsProcessed(state.iterations() * kShapes);
}

void CairoPan(benchmark::State& state, bool movePixels) {
  CairoSurface s;
  CairoSurface scratch;
  CairoScene(s.cr, 0, -1e300, 1e300);
  double vx = 0;
  int step = 1;
  for (auto _ : state) {
    vx += step;
    const int exposed = step > 0 ? kWidth - 1 : 0;
    if (movePixels) {
      // Through a scratch surface: Cairo does not copy a surface onto itself.
      cairo_set_source_surface(scratch.cr, s.surface, 0, 0);
      cairo_paint(scratch.cr);
      cairo_set_source_surface(s.cr, scratch.surface, -step, 0);
      cairo_paint(s.cr);
    }
    cairo_save(s.cr);
    cairo_rectangle(s.cr, exposed, 0, 1, kHeight);
    cairo_clip(s.cr);
    CairoScene(s.cr, vx, vx + exposed, vx + exposed + 1);
    cairo_restore(s.cr);
    cairo_surface_flush(s.surface);
    step = -step;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CairoPan(benchmark::State& state) { CairoPan(state, true); }
void BM_CairoPanColumnOnly(benchmark::State& state) { CairoPan(state, false); }

// The style lookups of a full redraw alone: through the drawing context's
// styles of the pass, and straight from the canvas's caches for every shape.
class LookupContext : public KcDrawContext {
 public:
  using KcDrawContext::GetBrush;
  using KcDrawContext::GetPen;
  using KcDrawContext::KcDrawContext;
};

void BM_StyleLookupsOfAPass(benchmark::State& state) {
  SceneCanvas scene;
  Surface surface;
  for (auto _ : state) {
    LookupContext context(scene.canvas, &surface.dc);
    for (const Shape& shape : Scene()) {
      KcCanvasBrushRef brush(context.GetBrush(shape.fill));
      KcCanvasPenRef pen(context.GetPen(shape.line));
      benchmark::DoNotOptimize(brush.get());
      benchmark::DoNotOptimize(pen.get());
    }
  }
  ReportCaches(state, scene.canvas);
  state.SetItemsProcessed(state.iterations() * kShapes);
}

void BM_StyleLookupsFromTheCanvas(benchmark::State& state) {
  SceneCanvas scene;
  for (auto _ : state) {
    for (const Shape& shape : Scene()) {
      KcCanvasBrushRef brush(scene.canvas->GetBrush(shape.fill));
      KcCanvasPenRef pen(scene.canvas->GetPen(shape.line));
      benchmark::DoNotOptimize(brush.get());
      benchmark::DoNotOptimize(pen.get());
    }
  }
  ReportCaches(state, scene.canvas);
  state.SetItemsProcessed(state.iterations() * kShapes);
}

}  // namespace

BENCHMARK(BM_DrawContextFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawContextPan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoPan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawContextPanColumnOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoPanColumnOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StyleLookupsOfAPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StyleLookupsFromTheCanvas)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
