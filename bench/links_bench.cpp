// Gpk's lines and links against raw Cairo.
//
// 10,000 lines with a swept-pointer arrowhead and 10,000 links between small
// boxes (a third right-angle links drawn plain, a third piped, a third
// spline links) in a 1920 x 1080 view: drawn in full, and drawn again after
// the view moved by one pixel (which moves every end point, so every route
// is computed again). The baseline draws the same device polylines (the
// routes the links made) with raw Cairo, shifted by one pixel for the pan.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <vector>

#include "bench/bench_surface.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/links/right_angle_link_obj.h"
#include "gpk/links/spline_link_obj.h"
#include "gpk/objects/line_obj.h"
#include "gpk/props/property_context.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Lines and links each come to this number, so one drawing of the scene is 20,000 items.
constexpr int kCount = 10000;

// A small end object: its box is all it has.
class End : public KcGraphicObj {
 public:
  End(KcGraphicCanvas* canvas, const KcWBox& box) : KcGraphicObj(canvas) {
    ChangeWorldBox() = box;
    m_corner = box.center();
  }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  // Left empty so that the end boxes add no drawing of their own to the measured time.
  void PerformDraw(KcDrawContext*) override {}
};

// Holds one reference to each object it creates and gives them up in the destructor. The seed is
// fixed and every benchmark builds its own scene, so the Gpk cases and the Cairo baselines work on
// the same geometry.
struct Scene {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  std::vector<KcLineObj*> lines;
  std::vector<KcGraphicObj*> ends;
  std::vector<KcLinkObj*> links;

  Scene() {
    canvas->OnSize(0, kWidth, kHeight);
    Show(0);
    KcPropertyContext context;
    unsigned state = 4242;
    auto next = [&](int range) {
      // The low bits of a power-of-two congruential generator repeat after short periods, so the
      // lowest eight are dropped before the remainder is taken.
      state = state * 1103515245u + 12345u;
      return int((state >> 8) % unsigned(range));
    };
    for (int i = 0; i < kCount; ++i) {
      auto* line = new KcLineObj(canvas);
      line->OnPropertiesBegin(&context);
      const KcWPoint start(next(1900) / 96.0, next(1060) / 96.0);
      // Offsets are drawn in pixels and turned into inches at 96 to the inch: next(200) = 148
      // gives 48 pixels, or 0.5 inch. Each axis moves by -100 to 99 pixels, so an end may fall
      // outside the view.
      const KcWPoint end(start.x + (next(200) - 100) / 96.0, start.y + (next(200) - 100) / 96.0);
      line->SetStartPointInches(&start);
      line->SetEndPointInches(&end);
      line->SetShowEndPtArrowhead(true);
      line->OnPropertiesComplete(&context);
      lines.push_back(line);
    }
    for (int i = 0; i < kCount; ++i) {
      const double x = next(1800);
      const double y = next(960) + 60;
      auto* from = new End(canvas, KcWBox(x, y, x + 20, y + 12));
      const double tx = x + next(200) - 100;
      const double ty = y + next(200) - 100;
      auto* to = new End(canvas, KcWBox(tx, ty, tx + 20, ty + 12));
      ends.push_back(from);
      ends.push_back(to);
      KcLinkObj* link = nullptr;
      // Remainder 0 makes a plain right-angle link, 1 a piped one and 2 a spline, so links 0, 1
      // and 2 are one of each.
      if (i % 3 == 2) {
        link = new KcSplineLinkObj(from, to);
      } else {
        auto* rightAngle = new KcRightAngleLinkObj(from, to);
        rightAngle->SetPipeStyle(i % 3 == 1);
        link = rightAngle;
      }
      links.push_back(link);
    }
  }
  ~Scene() {
    // Links go before the end objects they join, and the canvas that everything was built on goes
    // last.
    for (KcLinkObj* link : links) {
      KcLinkObj::break_link(link);
      link->Release();
    }
    for (KcGraphicObj* end : ends) end->Release();
    for (KcLineObj* line : lines) line->Release();
    canvas->Release();
  }
  void Show(double x) {
    const KcWPoint topLeft(x, kHeight);
    canvas->SetKorscopepoint(&topLeft);
  }
  void Draw(CDC& dc) {
    KcDrawContext draw(canvas, &dc);
    for (KcLineObj* line : lines) line->PerformDraw(&draw);
    for (KcLinkObj* link : links) link->Draw(&draw);
  }
  // The device polylines of the lines and the links' routes.
  std::vector<std::vector<CPoint>> Polylines() {
    std::vector<std::vector<CPoint>> all;
    for (KcLineObj* line : lines) {
      KcSPoint start;
      KcSPoint end;
      line->GetLineSPoints(start, end);
      all.push_back({CPoint(start.x, start.y), CPoint(end.x, end.y)});
    }
    for (KcLinkObj* link : links) {
      KcCPointArray points;
      link->GetClientPoints(points);
      all.emplace_back(points.GetData(), points.GetData() + points.GetSize());
    }
    return all;
  }
};

struct Surface : BenchSurface {
  Surface() : BenchSurface(kWidth, kHeight) {}
};

void Clear(Surface& surface) {
  const CRect all(0, 0, kWidth, kHeight);
  surface.dc.FillSolidRect(&all, RGB(255, 255, 255));
}

void BM_LinesAndLinksDrawFull(benchmark::State& state) {
  Scene scene;
  Surface surface;
  // One untimed drawing first, so that first-time work stays out of the loop.
  scene.Draw(surface.dc);
  for (auto _ : state) {
    Clear(surface);
    scene.Draw(surface.dc);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kCount);
}

void BM_LinesAndLinksPanOnePixel(benchmark::State& state) {
  Scene scene;
  Surface surface;
  scene.Draw(surface.dc);
  int step = 0;
  for (auto _ : state) {
    // The view alternates between x = 1 and x = 0. It starts at 0, so every iteration, the first
    // included, moves it by exactly one pixel and it never drifts off the scene.
    scene.Show(++step % 2);
    Clear(surface);
    scene.Draw(surface.dc);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kCount);
}

void CairoDraw(const std::vector<std::vector<CPoint>>& polylines, int dx) {
  // Static, so the image is created once and shared by both baselines instead of being allocated
  // in each iteration.
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  for (const std::vector<CPoint>& line : polylines) {
    for (size_t i = 0; i < line.size(); ++i) {
      if (i == 0)
        cairo_move_to(cr, line[i].x + dx + 0.5, line[i].y + 0.5);
      else
        cairo_line_to(cr, line[i].x + dx + 0.5, line[i].y + 0.5);
    }
    // Stroking also clears the path, so each polyline is a stroke of its own, as each object is
    // drawn separately in Gpk.
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
}

void BM_CairoPolylinesFull(benchmark::State& state) {
  Scene scene;
  Surface surface;
  scene.Draw(surface.dc);
  // Routes are read once, before timing; the loop strokes these stored points and computes no
  // route.
  const std::vector<std::vector<CPoint>> polylines = scene.Polylines();
  for (auto _ : state) CairoDraw(polylines, 0);
  state.SetItemsProcessed(state.iterations() * 2 * kCount);
}

void BM_CairoPolylinesPanOnePixel(benchmark::State& state) {
  Scene scene;
  Surface surface;
  scene.Draw(surface.dc);
  const std::vector<std::vector<CPoint>> polylines = scene.Polylines();
  int step = 0;
  // The shift alternates between 1 and 0 and is added to stored points, so this pan has no routing
  // cost.
  for (auto _ : state) CairoDraw(polylines, ++step % 2);
  state.SetItemsProcessed(state.iterations() * 2 * kCount);
}

}  // namespace

// Each Gpk case is registered just before its Cairo baseline, which puts the two side by side in
// the report.
BENCHMARK(BM_LinesAndLinksDrawFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoPolylinesFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesAndLinksPanOnePixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoPolylinesPanOnePixel)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
