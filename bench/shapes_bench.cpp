// Gpk's shapes against raw Cairo and Pango.
//
// A map layer: a multi-polygon of 100 regions of 1,000 vertices each (100,000
// vertices) read from its well-known text, drawn in full into a 1920 x 1080
// view, drawn again for a pan of one pixel (the exposed column only), and
// hit 1,000 times. Cairo draws the same regions from the same world points
// (converted to the device at every drawing, as the object does) and tests
// the same points with cairo_in_fill.
//
// Wrapped text: 1,000 text blocks of 1.6 by 0.6 inches laid out (words
// wrapped in the box) and drawn, beside the same texts laid out by Pango
// with the same width and drawn by pango_cairo_show_layout.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "bench/bench_surface.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/bounded_text_obj.h"
#include "gpk/objects/multi_poly_converter.h"
#include "gpk/objects/multi_poly_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// The vertex count is of distinct points. MapText writes one more per region to close the ring, so
// the full text holds 100 * 1,001 = 100,100 points.
constexpr int kRegions = 100;
constexpr int kVertices = 1000;
constexpr int kHits = 1000;
constexpr int kTexts = 1000;

// The map in inches: 10 by 10 regions, each a wavy ring in a 1.9-inch cell
// (the view shows 20 by 11.25 inches at 96 pixels each); `regions` of them.
CString MapText(int regions = kRegions) {
  CString text("MULTIPOLYGON(");
  for (int region = 0; region < regions; ++region) {
    // The column of a region is its number modulo 10 and the row is the quotient: region 37 is
    // centred at x = 1 + 7 * 1.9 = 14.3, y = 1 + 3 * 1.1 = 4.3.
    const double cx = 1 + (region % 10) * 1.9;
    const double cy = 1 + (region / 10) * 1.1;
    text += region == 0 ? "((" : ",((";
    // The loop runs one step past the last vertex, and the modulo takes that step back to angle 0.
    // The closing point is therefore printed with the same digits as the first, which a sine of
    // the full turn would not guarantee.
    for (int vertex = 0; vertex <= kVertices; ++vertex) {
      const double angle = 2 * std::numbers::pi * (vertex % kVertices) / kVertices;
      // Twelve waves run round the ring, with the radius between 0.4 and 0.5. The halved y below
      // flattens it, so a region reaches at most 0.25 above or below its centre and stays clear of
      // the next row, 1.1 away.
      const double radius = 0.45 + 0.05 * std::sin(12 * angle);
      CString point;
      point.Format("%s%.5f %.5f", vertex == 0 ? "" : ", ", cx + radius * std::cos(angle),
                   cy + 0.5 * radius * std::sin(angle));
      text += point;
    }
    text += "))";
  }
  text += ")";
  return text;
}

// Formatted once, on the first call, so the benchmarks that build a MapCanvas share one text.
const CString& Map() {
  static const CString text = MapText();
  return text;
}

// The map layer on a canvas of the view's size, ready to draw. The benchmarks build it ahead of
// their timed loops, so reading the text does not count in their results.
struct MapCanvas {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  KcMultiPolygonObj* layer = nullptr;
  MapCanvas() {
    canvas->OnSize(0, kWidth, kHeight);
    // World y grows upwards, so the view's top left corner is at world y = kHeight. CairoMapPath
    // makes the same flip with kHeight - p.y.
    KcWPoint topLeft(0, kHeight);
    canvas->SetKorscopepoint(&topLeft);
    KcWPointArrayDLP* parts = nullptr;
    KcMultiPolyConverter::StringToMultiPoly(Map(), parts, nullptr);
    layer = new KcMultiPolygonObj(canvas);
    KcPropertyContext context;
    layer->SetMultiPoly(&context, parts);
    layer->SetFillForegroundColor(RGB(120, 180, 255));
    layer->OnPropertiesComplete(&context);
  }
  ~MapCanvas() {
    // The layer was built on the canvas, so it is released first.
    layer->Release();
    canvas->Release();
  }
};

struct Surface : BenchSurface {
  Surface() : BenchSurface(kWidth, kHeight) {}
};

// The test points: a fixed sequence over the view.
std::vector<KcSPoint> HitPoints() {
  std::vector<KcSPoint> points;
  // A fixed seed gives both hit benchmarks the same points, which makes their "hits" counters
  // comparable. The unsigned product wraps modulo 2^32 by design, and the shift drops the low
  // bits, whose periods are short in such a generator. The first step from 777 gives 2732865806,
  // hence x = 10675257 % 1920 = 57.
  unsigned state = 777;
  for (int i = 0; i < kHits; ++i) {
    state = state * 1103515245u + 12345u;
    const LONG x = LONG((state >> 8) % kWidth);
    state = state * 1103515245u + 12345u;
    points.emplace_back(x, LONG((state >> 8) % kHeight));
  }
  return points;
}

// The map's text read at 10, 50 and 100 regions (10,000 to 100,000
// vertices): the time per vertex stays the same.
void BM_MapReadText(benchmark::State& state) {
  const int regions = static_cast<int>(state.range(0));
  // Formatted outside the loop, so only the reading is timed.
  const CString text = MapText(regions);
  for (auto _ : state) {
    KcWPointArrayDLP* parts = nullptr;
    KcMultiPolyConverter::StringToMultiPoly(text, parts, nullptr);
    benchmark::DoNotOptimize(parts);
    // The clean-up is inside the loop and so is part of the measured time, while memory does not
    // grow with the iterations.
    parts->DeleteAll();
    delete parts;
  }
  // An item is one point, that is two numbers, closing points included: 10 regions count 10,010
  // items an iteration. BM_StrtodMapText counts the same way, so the two rates compare directly.
  state.SetItemsProcessed(state.iterations() * regions * (kVertices + 1));
}

// The baseline: the same numbers read by strtod, one after the other.
void BM_StrtodMapText(benchmark::State& state) {
  const int regions = static_cast<int>(state.range(0));
  const CString text = MapText(regions);
  for (auto _ : state) {
    double sum = 0;
    for (const char* at = text; *at != '\0';) {
      // Letters, brackets, commas and spaces are stepped over one at a time. strtod starts only
      // where a number does, so end moves past at and the loop advances; a lone minus sign would
      // leave it standing, but MapText writes none.
      if ((*at >= '0' && *at <= '9') || *at == '-') {
        char* end = nullptr;
        sum += std::strtod(at, &end);
        at = end;
      } else {
        ++at;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * regions * (kVertices + 1));
}

void BM_MapDrawFull(benchmark::State& state) {
  MapCanvas map;
  Surface surface;
  const CRect all(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    surface.dc.FillSolidRect(&all, RGB(255, 255, 255));
    KcDrawContext context(map.canvas, &surface.dc);
    map.layer->DrawAll(&context, 0);
    // Ends any batching of the drawing calls, so their cost falls within the iteration that made
    // them.
    GdiFlush();
  }
}

// One pixel right and back in turn; the pixels move, the exposed column is
// drawn again (the object converts every point at each update).
void BM_MapPanOnePixel(benchmark::State& state) {
  MapCanvas map;
  Surface surface;
  {
    // A whole picture is drawn before timing, because the loop only moves existing pixels and
    // repaints a single column.
    KcDrawContext context(map.canvas, &surface.dc);
    map.layer->DrawAll(&context, 0);
  }
  int step = 1;
  for (auto _ : state) {
    KcWPoint viewpoint = map.canvas->GetKorscopepoint();
    viewpoint.x += step;
    map.canvas->SetKorscopepoint(&viewpoint);
    // With step 1 the view moves right: columns 1 to 1919 are copied to 0 to 1918 and column 1919
    // is exposed. With step -1 the copy goes the other way and column 0 is exposed.
    const int exposed = step > 0 ? kWidth - 1 : 0;
    surface.dc.BitBlt(step > 0 ? 0 : 1, 0, kWidth - 1, kHeight, &surface.dc, step > 0 ? 1 : 0, 0,
                      SRCCOPY);
    // The saved state undoes the clip after each pan. Otherwise the clips would intersect: column
    // 1919 and then column 0 leave an empty region, and nothing more would be drawn.
    surface.dc.SaveDC();
    surface.dc.IntersectClipRect(exposed, 0, exposed + 1, kHeight);
    KcDrawContext context(map.canvas, &surface.dc);
    map.layer->DrawAll(&context, 0);
    surface.dc.RestoreDC(-1);
    GdiFlush();
    step = -step;
  }
}

// The conversion of every point alone, as a pan pays it.
void BM_MapPanConversionOnly(benchmark::State& state) {
  MapCanvas map;
  KcCPointArray points;
  for (auto _ : state) {
    // Emptied so that each iteration starts from the same state.
    points.SetSize(0);
    map.canvas->Convert(map.layer->GetWorldMultiPoly(), points);
    benchmark::DoNotOptimize(points.GetData());
  }
}

void BM_MapHit1000(benchmark::State& state) {
  MapCanvas map;
  Surface surface;
  {
    KcDrawContext context(map.canvas, &surface.dc);
    map.layer->DrawAll(&context, 0);
  }
  const std::vector<KcSPoint> points = HitPoints();
  int hits = 0;
  for (auto _ : state) {
    // Reset in each iteration, so the counter reports the hits of one pass over the 1,000 points
    // and does not grow with the iteration count.
    hits = 0;
    for (const KcSPoint& point : points) hits += map.layer->HitTest(point, 0) == 1;
  }
  state.counters["hits"] = hits;
}

// ---------------------------------------------------------------- Cairo

struct CairoSurface {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  CairoSurface() { cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE); }
  ~CairoSurface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

// The regions' world points (96 per inch), converted at every drawing.
const KcWPointArrayDLP& WorldMap() {
  // The points come from the object itself, so Cairo draws the very coordinates the layer holds.
  // They go into a list of their own that lasts for the run, since the MapCanvas is destroyed when
  // the lambda returns.
  static const KcWPointArrayDLP* world = [] {
    MapCanvas map;
    return new KcWPointArrayDLP(map.layer->GetWorldMultiPoly());
  }();
  return *world;
}

// Appends to the context's current path, so the caller must start with an empty one. vx is the
// world x of the view's left edge.
void CairoMapPath(cairo_t* cr, double vx) {
  for (POSITION position = WorldMap().GetHeadPosition(); position != nullptr;) {
    const KcWPointArray* part = WorldMap().GetNext(position);
    for (INT_PTR i = 0; i < part->GetSize(); ++i) {
      const KcWPoint& p = part->GetAt(i);
      // Coordinates are cut to whole pixels. The first vertex of region 0, at 1.45 by 1 inches, is
      // 139.2 by 96 in world units and lands on (139, 984); with vx = 1 it lands on (138, 984).
      const double x = std::trunc(p.x - vx), y = std::trunc(kHeight - p.y);
      if (i == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
  }
}

void CairoMapDraw(cairo_t* cr, double vx) {
  CairoMapPath(cr, vx);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_source_rgb(cr, 120 / 255.0, 180 / 255.0, 1);
  // Keeps the path for the outline. The stroke below then clears it, which is why the next call of
  // CairoMapPath starts empty.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void BM_CairoMapDrawFull(benchmark::State& state) {
  WorldMap();  // read before timing
  CairoSurface s;
  for (auto _ : state) {
    cairo_set_source_rgb(s.cr, 1, 1, 1);
    cairo_paint(s.cr);
    CairoMapDraw(s.cr, 0);
    cairo_surface_flush(s.surface);
  }
}

void BM_CairoMapPanOnePixel(benchmark::State& state) {
  WorldMap();
  CairoSurface s;
  CairoMapDraw(s.cr, 0);
  int step = 1;
  double vx = 0;
  for (auto _ : state) {
    vx += step;
    const int exposed = step > 0 ? kWidth - 1 : 0;
    cairo_save(s.cr);
    cairo_set_operator(s.cr, CAIRO_OPERATOR_SOURCE);
    // An offset of -step shifts the old picture against the move of the view: for step 1, old
    // column 1 lands on column 0. The source operator replaces pixels instead of blending, and the
    // restore below brings back the normal operator for the map.
    cairo_set_source_surface(s.cr, s.surface, -step, 0);
    cairo_paint(s.cr);
    cairo_restore(s.cr);
    cairo_save(s.cr);
    cairo_rectangle(s.cr, exposed, 0, 1, kHeight);
    // Clipping also consumes the rectangle, so it does not become part of the map's path. The
    // restore after the drawing lifts the clip for the next shift of the whole picture.
    cairo_clip(s.cr);
    CairoMapDraw(s.cr, vx);
    cairo_restore(s.cr);
    cairo_surface_flush(s.surface);
    step = -step;
  }
}

void BM_CairoMapHit1000(benchmark::State& state) {
  WorldMap();
  CairoSurface s;
  // The path is built once and cairo_in_fill leaves it in place, so the loop times the tests
  // without the conversion of the points.
  CairoMapPath(s.cr, 0);
  cairo_set_fill_rule(s.cr, CAIRO_FILL_RULE_WINDING);
  const std::vector<KcSPoint> points = HitPoints();
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    // Half a pixel is added to test the centre of the pixel, not its corner.
    for (const KcSPoint& point : points) hits += cairo_in_fill(s.cr, point.x + 0.5, point.y + 0.5);
  }
  cairo_new_path(s.cr);
  state.counters["hits"] = hits;
}

// --------------------------------------------------------- wrapped text

CString BlockText(int i) {
  CString text;
  text.Format("Block %d: a scene's text wraps its words inside the box of its border", i);
  return text;
}

// In inches, on a grid of 11 columns and 16 rows: block 25 is in column 3, row 2, at (5.5, 9.6).
// The grid has 176 places, so block 176 lies over block 0 and 1,000 texts are stacked five or six
// deep.
KcWPoint BlockLocation(int i) { return KcWPoint(0.1 + (i % 11) * 1.8, 11 - (i / 11 % 16) * 0.7); }

void BM_WrappedTextLayOutAndDraw(benchmark::State& state) {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  canvas->OnSize(0, kWidth, kHeight);
  KcWPoint topLeft(0, kHeight);
  canvas->SetKorscopepoint(&topLeft);
  Surface surface;
  const CRect all(0, 0, kWidth, kHeight);
  std::vector<KcBoundedTextObj*> blocks;
  // The objects are made once and reused; an iteration pays for setting their properties and
  // drawing them, not for constructing them.
  for (int i = 0; i < kTexts; ++i) blocks.push_back(new KcBoundedTextObj(canvas));
  KcPropertyContext context;
  for (auto _ : state) {
    for (int i = 0; i < kTexts; ++i) {
      KcBoundedTextObj* block = blocks[size_t(i)];
      // The four property changes of a block are bracketed by this call and OnPropertiesComplete,
      // and all blocks are completed before the first is drawn.
      block->OnPropertiesBegin(&context);
      KcFieldVariant value;
      value.SetString(BlockText(i));
      block->SetPropertyEx(&context, "Text", KcBoundedTextObj::TextDispId, value);
      value.SetPoint(BlockLocation(i));
      block->SetPropertyEx(&context, "Text", KcBoundedTextObj::LocationDispId, value);
      value.SetFloat(1.6);
      block->SetPropertyEx(&context, "Text", KcBoundedTextObj::WidthDispId, value);
      value.SetFloat(0.6);
      block->SetPropertyEx(&context, "Text", KcBoundedTextObj::HeightDispId, value);
      block->OnPropertiesComplete(&context);
    }
    surface.dc.FillSolidRect(&all, RGB(255, 255, 255));
    KcDrawContext draw(canvas, &surface.dc);
    for (KcBoundedTextObj* block : blocks) block->DrawAll(&draw, 0);
    GdiFlush();
  }
  for (KcBoundedTextObj* block : blocks) block->Release();
  canvas->Release();
  state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_PangoWrappedTextLayOutAndDraw(benchmark::State& state) {
  CairoSurface s;
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 10");
  for (auto _ : state) {
    cairo_set_source_rgb(s.cr, 1, 1, 1);
    cairo_paint(s.cr);
    for (int i = 0; i < kTexts; ++i) {
      const KcWPoint location = BlockLocation(i);
      // The location is the box's top left corner in inches with y upwards: block 0 at (0.1, 11)
      // becomes x = 9.6, y = 1080 - 1056 = 24.
      const double x = location.x * 96, y = kHeight - location.y * 96;
      // The border, then the wrapped text in the inner box (margins 0.1, 0.05 in).
      cairo_rectangle(s.cr, x + 0.5, y + 0.5, 1.6 * 96, 0.6 * 96);
      cairo_set_source_rgb(s.cr, 0.75, 0.75, 0.75);
      cairo_fill_preserve(s.cr);
      cairo_set_source_rgb(s.cr, 0, 0, 0);
      cairo_set_line_width(s.cr, 1);
      cairo_stroke(s.cr);
      PangoLayout* layout = pango_cairo_create_layout(s.cr);
      pango_layout_set_font_description(layout, font);
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
      // The wrapping width is the box less both side margins, 1.6 - 2 * 0.1 = 1.4 inches, in Pango
      // units of 1/1024 pixel.
      pango_layout_set_width(layout, int(1.4 * 96 * PANGO_SCALE));
      const CString text = BlockText(i);
      pango_layout_set_text(layout, text, text.GetLength());
      // Text that overflows is cut at the box. Without the save and restore the clips would
      // accumulate, and a block beside the previous one would have no area left to draw in.
      cairo_save(s.cr);
      cairo_rectangle(s.cr, x, y, 1.6 * 96, 0.6 * 96);
      cairo_clip(s.cr);
      cairo_move_to(s.cr, x + 0.1 * 96, y + 0.05 * 96);
      pango_cairo_show_layout(s.cr, layout);
      cairo_restore(s.cr);
      g_object_unref(layout);
    }
    cairo_surface_flush(s.surface);
  }
  pango_font_description_free(font);
  state.SetItemsProcessed(state.iterations() * kTexts);
}

// Each Arg is a region count, which the benchmark reads as state.range(0).
BENCHMARK(BM_MapReadText)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrtodMapText)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapDrawFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoMapDrawFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPanOnePixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPanConversionOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoMapPanOnePixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapHit1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoMapHit1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrappedTextLayOutAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PangoWrappedTextLayOutAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it stands outside the unnamed namespace.
BENCHMARK_MAIN();
