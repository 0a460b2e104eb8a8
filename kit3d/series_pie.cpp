// Pie series (type 11): a slice per category's point (x, 0, 0), in category
// order from PieParameterC degrees, each its value's share of the total of
// the values that are positive finite numbers (a value that is not gives no
// slice). The shares are taken of the values scaled by the largest, so
// that no sum overflows. Slices are the chart server's solids through
// KcRenderObject: wedges (PieStyle 0), ring wedges of half the radius
// inside (1, a torus) or bevelled wedges (2, a smooth pie), ordered back to
// front by the renderer round the pie's axis (in n log n, however many
// slices). Slice i takes its point's own fill, else
// appearance i (appearance 0 for one the series lacks); its data label
// stands off the rim by LabelSpacing of the radius at the middle of its
// arc.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gpk/objects/brush_obj.h"
#include "kit3d/chart_painter.h"
#include "plotsrv/draw/render_object.h"

namespace korvane::kit3d {

namespace {

constexpr double kPiePi = 3.14159265358979323846;
// Steps of a whole circle.
constexpr int kPieSegments = 72;

struct Slice {
  int x;
  double start;
  double sweep;
};

// The slices of the positive finite values, their angles in radians.
std::vector<Slice> SlicesOf(const ChartPainter& painter, const Series& pie) {
  std::vector<Slice> slices;
  double largest = 0;
  for (int x = 0; x < painter.Categories(); ++x) {
    const double v = painter.Model().PointAt({x, 0, 0}).values[0];
    if (std::isfinite(v) && v > 0) {
      largest = std::max(largest, v);
      slices.push_back({x, 0, v});
    }
  }
  if (slices.empty()) return slices;
  double total = 0;
  for (Slice& slice : slices) {
    slice.sweep /= largest;
    total += slice.sweep;
  }
  double angle = (std::isfinite(pie.pieC) ? static_cast<double>(pie.pieC) : 0.0) * kPiePi / 180;
  for (Slice& slice : slices) {
    slice.start = angle;
    slice.sweep = slice.sweep / total * 2 * kPiePi;
    angle += slice.sweep;
  }
  return slices;
}

}  // namespace

double PieRadius(const Series& series) {
  const double b = std::isfinite(series.pieB) ? static_cast<double>(series.pieB) : 1.0;
  return 0.5 * std::clamp(b, 0.05, 1.0);
}

double PieHeight(const Series& series) {
  const double a = std::isfinite(series.pieA) ? static_cast<double>(series.pieA) : 0.0;
  return std::clamp(a, 0.0, 2.0) * PieRadius(series);
}

namespace {

// The slices' solids, ordered round the axis, and their hit regions.
void DrawSliceSolids(ChartPainter& painter, const Series& pie, const std::vector<Slice>& slices) {
  KcPath* path = painter.Path();
  const double radius = PieRadius(pie);
  const double height = PieHeight(pie);
  const double bottom = -height / 2;
  KcRenderObject renderer;
  renderer.OrderAboutAxis(0, 0);
  if (painter.Model().lighting && !painter.Model().lights.empty()) renderer.SetLighting(path, KcLightParams());
  const KcPenObj outline(ChartPainter::kOutline, 0.0, LineSolid);
  KcCanvasPen* pen = path->GetCanvasPen(outline);
  // The slices' screen outlines for hit tests, with their nearness.
  struct Region {
    int nearness;
    std::vector<POINT> points;
    ChartHit hit;
  };
  std::vector<Region> regions;
  for (const Slice& slice : slices) {
    const DataPoint& point = painter.Model().PointAt({slice.x, 0, 0});
    const COLORREF color = point.hasFill ? point.fill.FaceColor() : ChartPainter::AppearanceColor(pie, slice.x);
    KcBrushObj fill;
    fill.SetForegroundColor(color);
    KcCanvasBrush* brush = path->GetCanvasBrush(fill);
    switch (pie.pieStyle) {
      case 1:
        renderer.AddRingWedge(path, 0, 0, bottom, radius / 2, radius / 2, radius, radius, height, slice.start,
                              slice.sweep, brush, brush, pen, true, kPieSegments);
        break;
      case 2:
        renderer.AddBevelledWedge(path, 0, 0, bottom, radius, radius, height, slice.start, slice.sweep, true, brush,
                                  brush, pen, true, kPieSegments);
        break;
      default:
        renderer.AddWedge(path, 0, 0, bottom, radius, radius, height, slice.start, slice.sweep, brush, brush, pen,
                          true, kPieSegments);
        break;
    }
    // The outline: halves of at most half a turn each, so that each is
    // convex on screen.
    const ChartHit hit{ChartHit::Data, slice.x, 0, 0};
    const int halves = slice.sweep > kPiePi ? 2 : 1;
    for (int h = 0; h < halves; ++h) {
      const double from = slice.start + slice.sweep * h / halves;
      const double sweep = slice.sweep / halves;
      const double inner = pie.pieStyle == 1 ? radius / 2 : 0;
      Region region;
      for (const double z : {bottom, bottom + height})
        for (int step = 0; step <= 8; ++step) {
          const double t = from + sweep * step / 8;
          region.points.push_back(painter.Device(radius * std::sin(t), radius * std::cos(t), z));
          region.points.push_back(painter.Device(inner * std::sin(t), inner * std::cos(t), z));
        }
      const double middle = from + sweep / 2;
      region.nearness = painter.Nearness(radius * std::sin(middle), radius * std::cos(middle), 0);
      region.hit = hit;
      regions.push_back(std::move(region));
    }
  }
  renderer.Render(path);
  std::stable_sort(regions.begin(), regions.end(),
                   [](const Region& a, const Region& b) { return a.nearness < b.nearness; });
  for (Region& region : regions) painter.AddRegion(std::move(region.points), region.hit);
}

}  // namespace

void DrawPieSeries(ChartPainter& painter, const Series& pie) {
  const std::vector<Slice> slices = SlicesOf(painter, pie);
  if (slices.empty()) return;
  if (!painter.Measuring()) DrawSliceSolids(painter, pie, slices);
  const double radius = PieRadius(pie);
  const double height = PieHeight(pie);
  const double bottom = -height / 2;
  if (!pie.showDataLabels || pie.dataLabelFormat.empty()) return;
  for (const Slice& slice : slices) {
    const DataPoint& point = painter.Model().PointAt({slice.x, 0, 0});
    const double middle = slice.start + slice.sweep / 2;
    const double spacing = std::isfinite(pie.labelSpacing) ? std::clamp<double>(pie.labelSpacing, 0.0, 1.0) : 0.1;
    const double reach = radius * (1 + spacing);
    const double x = reach * std::sin(middle);
    const double y = reach * std::cos(middle);
    // Beside the rim of the top or of the bottom, whichever shows further
    // out from the pie's middle (the bottom's for a slice at the front, so
    // that the label stays off the pie's side), on the side away from it.
    const POINT centre = painter.Device(0, 0, 0);
    const POINT top = painter.Device(x, y, bottom + height);
    const POINT base = painter.Device(x, y, bottom);
    const auto out = [&](POINT p) {
      return static_cast<double>(p.x - centre.x) * (top.x - centre.x) +
             static_cast<double>(p.y - centre.y) * (top.y - centre.y);
    };
    const bool atBase = out(base) > out(top);
    int hAnchor = 0, vAnchor = 0;
    ChartPainter::AnchorsAwayFrom(centre, atBase ? base : top, &hAnchor, &vAnchor);
    painter.DataText(pie.dataLabelText, painter.DataLabel(pie, point, slice.x, 0), x, y, atBase ? bottom : bottom + height,
                     hAnchor, vAnchor, {ChartHit::Data, slice.x, 0, 0});
  }
}

}  // namespace korvane::kit3d
