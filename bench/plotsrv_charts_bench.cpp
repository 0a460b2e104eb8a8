// Whole chart draws (PerformDraw on an image-surface context) against raw
// Cairo filling the same final polygons:
// - a 3-D pie matrix of 4 series x 24 slices, lit, at 40 and 120 segments
//   per turn (120 is what a printer gets);
// - a nested 3-D doughnut of 10 rings x 20 slices, lit, at 40 and 120;
// - a 20 x 50 column chart with three labelled axes;
// - a 2-D pie of 60 labelled slices with overlap avoidance.
// Each chart's final polygons are captured once through a recording path;
// the baseline fills them (and outlines them) with Cairo on a surface of the
// same size. Figures: ms per draw, faces (filled polygons) per second.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <vector>

#include "bench/bench_surface.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "plotsrv/axes/axis_elem.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/elements/chart_elem.h"
#include "plotsrv/elements/data_elem.h"
#include "plotsrv/elements/plotsrv_app.h"

namespace {

// Times four synthetic charts through the chart server's full draw and the same outlines through
// plain Cairo calls. Build makes a chart of fixed shape and values, so two charts of one kind
// match. CapturePolygons draws such a chart untimed through a CapturingPath and hands back its
// points; BM_PerformDraw needs only their number, while BM_CairoPolygons redraws them. Charts
// gives both benchmarks one argument list, which keeps their results in pairs.
constexpr int kWidth = 960;
constexpr int kHeight = 720;

// The values index the tables in Build and travel as benchmark arguments, so a new kind or a new
// order means editing all five tables. Doughnut is 1 and picks types[1], 10 series and 20 points.
enum Chart { PieMatrix, Doughnut, Columns, FlatPie };

class QuietContext : public KcPropertyContext {
 public:
  using KcPropertyContext::ReportError;
  void ReportError(const CString&) override {}
  void ReportWarning(const CString&) override {}
};

void Set(KcPropertyTarget* target, LONG id, double value, QuietContext& context) {
  KcFieldVariant variant;
  variant.SetFloat(value);
  target->SetPropertyEx(&context, "", id, variant);
}
void SetFlag(KcPropertyTarget* target, LONG id, bool value, QuietContext& context) {
  KcFieldVariant variant;
  variant.SetBoolean(value);
  target->SetPropertyEx(&context, "", id, variant);
}
void SetText(KcPropertyTarget* target, LONG id, const char* value, QuietContext& context) {
  KcFieldVariant variant;
  variant.SetString(CString(value));
  target->SetPropertyEx(&context, "", id, variant);
}

// The caller owns the returned chart; both callers release it before the canvas it was built on.
KcChartElem* Build(Chart kind, KcGraphicCanvas* canvas) {
  QuietContext context;
  const int types[] = {104, 104, 106, 4};
  const int dataTypes[] = {302, 302, 303, 301};
  KcChartElem* chart = KcPlotsrvApp::GetLib().CreateChart(types[kind], "bench", canvas, nullptr);
  KcFieldVariant center;
  // 960 / 192 and -720 / 192 give (5, -3.75), the middle of the surface at 96 pixels to the unit,
  // with y negative downwards. The size set below is 8 by 6, four fifths of 10 by 7.5, which
  // leaves a margin.
  center.SetPoint(KcWPoint(kWidth / 192.0, -kHeight / 192.0));
  chart->SetPropertyEx(&context, "", 1, center);
  Set(chart, 2, kWidth / 96.0 * 0.8, context);
  Set(chart, 3, kHeight / 96.0 * 0.8, context);
  // The doughnut and the pie matrix share types 104 and 302; apart from the series and point
  // counts, this flag is all that tells them apart.
  if (kind == Doughnut) SetFlag(chart, 6, true, context);
  if (kind == FlatPie) SetFlag(chart, 8, true, context);
  chart->OnPropertiesComplete(&context);
  if (kind == Columns) {
    for (const int type : {204, 205, 203}) {
      KcAxisElem* axis = chart->CreateAxisElem(type, "axis", canvas, nullptr);
      if (type != 203) axis->SetAxisKind(2);
      axis->OnPropertiesComplete(&context);
      axis->Release();
    }
  }
  const int series[] = {4, 10, 20, 1};
  const int points[] = {24, 20, 50, 60};
  const LONG fillIds[] = {8, 8, 6, 6};
  KcDataElem* data = chart->CreateDataElem(dataTypes[kind], "data", canvas, nullptr);
  for (int s = 0; s < series[kind]; ++s) {
    KcSeriesElem* row = data->CreateSeriesElem("s", canvas, nullptr);
    SetText(row, 1, "Series", context);
    for (int p = 0; p < points[kind]; ++p) {
      KcPointElem* point = row->CreatePointElem("p", canvas, nullptr);
      // Values run from 1 to 11 and never reach zero, so each point has something to draw: p = 2,
      // s = 1 gives 1 + 17 % 11 = 7.
      Set(point, 1, 1 + (p * 7 + s * 3) % 11, context);
      SetText(point, 2, "Label", context);
      auto* fill = static_cast<KcBrushObj*>(point->GetPropertyInterface(fillIds[kind]));
      if (fill != nullptr) {
        fill->SetFillType(FillSolid);
        // The channels stay within a byte for up to 60 points: p = 59 gives RGB(217, 120, 82). Red
        // would pass 255 from p = 72 on.
        fill->SetForegroundColor(RGB(40 + p * 3, 120, 200 - p * 2));
      }
      point->Release();
    }
    row->Release();
  }
  data->Release();
  return chart;
}

// The device polygons a draw fills, in drawing order.
class CapturingPath : public KcPath {
 public:
  using KcPath::KcPath;
  int FillPath() override {
    Capture();
    return KcPath::FillPath();
  }
  int FillPolygonStrokeEdges(std::span<const int> edges, bool fill) override {
    Capture();
    return KcPath::FillPolygonStrokeEdges(edges, fill);
  }
  std::vector<std::vector<POINT>> polygons;

 private:
  // Copies the points before the base class works on them. Fewer than three enclose no area and
  // are dropped, which also lets the Cairo loop read polygon[0] without a test.
  void Capture() {
    std::vector<POINT> polygon;
    for (int i = 0; i < GetPointCount(); ++i) polygon.push_back(GetPoint(i));
    if (polygon.size() >= 3) polygons.push_back(std::move(polygon));
  }
};

std::vector<std::vector<POINT>> CapturePolygons(Chart kind, bool printing) {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  KcChartElem* chart = Build(kind, canvas);
  BenchSurface surface(kWidth, kHeight);
  // Decides between 40 and 120 segments per turn, so it must equal the flag of the timed draw, or
  // the face count would belong to another picture.
  surface.dc.m_bPrinting = printing;
  KcDrawContext context(canvas, &surface.dc);
  context.SaveDC();
  chart->UpdatePlotAreaPosition(&context);
  std::vector<std::vector<POINT>> polygons;
  {
    // The inner block ends the path before RestoreDC puts back the saved state; its polygons are
    // moved out first.
    CapturingPath path(canvas, &context);
    chart->DoDraw(&path);
    polygons = std::move(path.polygons);
  }
  context.RestoreDC(-1);
  chart->Release();
  canvas->Release();
  return polygons;
}

// state.range(0): the chart; state.range(1): 1 for a printer's 120 segments.
void BM_PerformDraw(benchmark::State& state) {
  const auto kind = static_cast<Chart>(state.range(0));
  const bool printing = state.range(1) != 0;
  const size_t faces = CapturePolygons(kind, printing).size();
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  KcChartElem* chart = Build(kind, canvas);
  BenchSurface surface(kWidth, kHeight);
  surface.dc.m_bPrinting = printing;
  const CRect all(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    // The clear is part of the timed work, as cairo_paint is in the baseline, and so is making the
    // context.
    surface.dc.FillSolidRect(&all, RGB(255, 255, 255));
    KcDrawContext context(canvas, &surface.dc);
    chart->PerformDraw(&context);
    GdiFlush();
  }
  chart->Release();
  canvas->Release();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * faces));
  state.counters["faces"] = static_cast<double>(faces);
}

void BM_CairoPolygons(benchmark::State& state) {
  const auto kind = static_cast<Chart>(state.range(0));
  const std::vector<std::vector<POINT>> polygons = CapturePolygons(kind, state.range(1) != 0);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_line_width(cr, 1);
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const auto& polygon : polygons) {
      cairo_move_to(cr, polygon[0].x, polygon[0].y);
      for (size_t k = 1; k < polygon.size(); ++k) cairo_line_to(cr, polygon[k].x, polygon[k].y);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
      // Keeps the path for the outline; cairo_stroke then clears it, so the next polygon starts on
      // an empty path.
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * polygons.size()));
  state.counters["faces"] = static_cast<double>(polygons.size());
}

void Charts(benchmark::internal::Benchmark* b) {
  b->ArgNames({"chart", "printer"});
  b->Args({PieMatrix, 0})->Args({PieMatrix, 1})->Args({Doughnut, 0})->Args({Doughnut, 1});
  b->Args({Columns, 0})->Args({FlatPie, 0});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PerformDraw)->Apply(Charts);
BENCHMARK(BM_CairoPolygons)->Apply(Charts);

}  // namespace

BENCHMARK_MAIN();
