// The chart server's drawing path against raw Cairo: 100,000 polygons of 4 to
// 1,028 buffered points (the closing point included), each filled and
// outlined. The path takes every point in twips, converts it to device units
// (96 dpi) and fills and strokes through the drawing context with the
// canvas's cached brush and pen; Cairo fills and strokes the same device
// polygons on an image surface of the same size. Both report points per
// second.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/bench_surface.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "platform/kernel/crt.h"
#include "plotsrv/draw/path.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPolygons = 100000;
constexpr COLORREF kFill = RGB(30, 150, 140);
constexpr COLORREF kLine = RGB(0, 0, 0);

struct Polygon {
  std::vector<POINT> twips;
  std::vector<POINT> device;
};

// Star-like outlines of 4 to 1,027 corners (the path closes them with one
// more point), 24 pixels across, spread over the surface.
std::vector<Polygon> MakePolygons() {
  std::vector<Polygon> polygons(kPolygons);
  for (int i = 0; i < kPolygons; ++i) {
    const int corners = 4 + (i * 37) % 1024;
    const int cx = 20 + (i * 97) % (kWidth - 40);
    const int cy = 20 + (i * 53) % (kHeight - 40);
    Polygon& polygon = polygons[i];
    for (int k = 0; k < corners; ++k) {
      const double angle = 2 * std::numbers::pi * k / corners;
      const double radius = k % 2 == 0 ? 12.0 : 8.0;
      const POINT twips = {static_cast<LONG>((cx + radius * std::cos(angle)) * 15),
                           static_cast<LONG>((cy + radius * std::sin(angle)) * 15)};
      polygon.twips.push_back(twips);
      polygon.device.push_back({MulDiv(twips.x, 96, 1440), MulDiv(twips.y, 96, 1440)});
    }
  }
  return polygons;
}

const std::vector<Polygon>& Polygons() {
  static const std::vector<Polygon> polygons = MakePolygons();
  return polygons;
}

long long PointCount() {
  long long points = 0;
  for (const Polygon& polygon : Polygons()) points += static_cast<long long>(polygon.twips.size()) + 1;
  return points;
}

void BM_KcPathFillAndStroke(benchmark::State& state) {
  Polygons();
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  BenchSurface surface(kWidth, kHeight);
  const CRect all(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    surface.dc.FillSolidRect(&all, RGB(255, 255, 255));
    KcDrawContext context(canvas, &surface.dc);
    KcPath path(canvas, &context);
    const KcPenObj pen(kLine, 0, LineSolid);
    path.SetPenObj(&pen, nullptr);
    KcBrushObj brush;
    brush.SetFillType(FillSolid);
    path.SetBrushObj(&brush, nullptr);
    path.SetFillColor(kFill);
    for (const Polygon& polygon : Polygons()) {
      path.ResetPath();
      path.MoveTo(polygon.twips[0].x, polygon.twips[0].y, false);
      for (size_t k = 1; k < polygon.twips.size(); ++k)
        path.LineTo(polygon.twips[k].x, polygon.twips[k].y, false);
      path.ClosePolygon();
      path.FillAndStroke();
    }
    GdiFlush();
  }
  canvas->Release();
  state.SetItemsProcessed(state.iterations() * PointCount());
}

void BM_CairoFillAndStroke(benchmark::State& state) {
  Polygons();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_line_width(cr, 1);
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const Polygon& polygon : Polygons()) {
      cairo_move_to(cr, polygon.device[0].x, polygon.device[0].y);
      for (size_t k = 1; k < polygon.device.size(); ++k)
        cairo_line_to(cr, polygon.device[k].x, polygon.device[k].y);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, GetRValue(kFill) / 255.0, GetGValue(kFill) / 255.0,
                           GetBValue(kFill) / 255.0);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(state.iterations() * PointCount());
}

}  // namespace

BENCHMARK(BM_KcPathFillAndStroke)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CairoFillAndStroke)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
