// Point series (type 7): at (category, value, row) a solid of PointSize (a
// share of a category's width): PointStyle 0 a box, 6 a ball, others the
// chart server's markers, in the appearance of the category; farther rows
// and categories first. A point whose value is not a number is left out.
//
// Radar (12) and polar (13) series: the floor is a disc (wall 0, when
// visible, in its fill) with rings at the value axis's major ticks. Each
// row is a line of its line appearance (2 x row: Line.Width pixels,
// Line.Color) with balls in its point appearance (2 x row + 1) when
// ShowPoints. A radar puts its categories at equal angles, the first at the
// back, a value at its radius on the value axis, and closes the line; a
// polar series puts each point at the angle of its SecondValue (degrees)
// and the radius of its Value and joins them in category order. A point
// whose value or angle is not a number is left out of its line. The
// series' AxisLabelText draws the categories (radar) or the angles every 30
// degrees (polar) just past the rim on the side away from the disc, then
// the radii along the spoke at 90 degrees where they overlap none of those,
// all after the lines.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kit3d/chart_painter.h"
#include "kit3d/label_format.h"

namespace korvane::kit3d {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The disc lies on the floor; the lines a little above it.
constexpr double kDiscY = -0.5;
constexpr double kLineY = -0.45;
constexpr int kDiscSegments = 72;
constexpr double kRoundPointRadius = 0.015;
// How far a label round the disc stands from its rim, in pixels.
constexpr double kLabelClearance = 5;

// The cube point at the angle (radians, 0 at the back, clockwise seen from
// above) and radius (0 to 0.5).
Corner OnDisc(double angle, double radius, double y) {
  return {radius * std::sin(angle), y, -radius * std::cos(angle)};
}

double RadiusOf(const ChartPainter& painter, double value) { return (painter.MapValue(value) + 0.5) / 2; }

}  // namespace

void DrawPointSeries(ChartPainter& painter, const Series& series) {
  const int categories = painter.Categories();
  const int rows = painter.Rows();
  if (categories == 0 || rows == 0) return;
  const double size =
      (std::isfinite(series.pointSize) ? std::clamp<double>(series.pointSize, 0.005, 1.0) : 0.1) / categories;
  const int d0 = painter.Nearness(painter.CategoryX(0), 0, painter.RowZ(0));
  const bool reverseX = categories > 1 && painter.Nearness(painter.CategoryX(1), 0, painter.RowZ(0)) > d0;
  const bool reverseZ = rows > 1 && painter.Nearness(painter.CategoryX(0), 0, painter.RowZ(1)) > d0;
  for (int k = 0; k < rows; ++k) {
    const int z = reverseZ ? k : rows - 1 - k;
    for (int i = 0; i < categories; ++i) {
      const int x = reverseX ? i : categories - 1 - i;
      const PointKey key = painter.KeyOf(x, z);
      const DataPoint& point = painter.Model().PointAt(key);
      if (!std::isfinite(point.values[0])) continue;
      const COLORREF color = point.hasFill ? point.fill.FaceColor() : ChartPainter::AppearanceColor(series, x);
      const Corner centre{painter.CategoryX(x), painter.MapValue(point.values[0]), painter.RowZ(z)};
      const ChartHit hit{ChartHit::Data, key[0], key[1], key[2]};
      const double half = size / 2;
      if (series.pointStyle == 0)
        painter.Box(centre[0] - half, centre[1] - half, centre[2] - half, centre[0] + half, centre[1] + half,
                    centre[2] + half, color, hit);
      else if (series.pointStyle == 6)
        painter.Ball(centre, half, color, hit);
      else
        painter.Marker(centre, series.pointStyle, size, color, hit);
      if (series.showDataLabels && !series.dataLabelFormat.empty())
        painter.DataText(series.dataLabelText, painter.DataLabel(series, point, x, z), centre[0], centre[1] + half,
                         centre[2], 'G', 'B', hit);
    }
  }
}

void DrawRoundSeries(ChartPainter& painter, const Series& series) {
  const ChartModel& model = painter.Model();
  const bool polar = series.type == PolarSeries;
  const int categories = painter.Categories();
  const int rows = painter.Rows();
  // The radius of a value: its place on the value axis, from the centre.
  const auto radius = [&painter](double value) { return RadiusOf(painter, value); };

  const Wall& disc = model.walls[0];
  if (disc.visible) {
    std::vector<Corner> rim;
    for (int s = 0; s < kDiscSegments; ++s) rim.push_back(OnDisc(2 * kPi * s / kDiscSegments, 0.5, kDiscY));
    painter.Polygon(rim, disc.fill.FaceColor(), {ChartHit::Wall, 0});
  }
  // The labels round the disc, then the radii, none over another; drawn
  // after the lines, so that no line runs over one.
  LabelLine labels;
  LabelLine spokeLabels(&labels);
  LabelLine radii(&labels);
  struct PendingLabel {
    std::string text;
    Corner at;
    int hAnchor;
    int vAnchor;
    ChartHit hit;
    LabelLine* line;
  };
  std::vector<PendingLabel> pending;
  const POINT middle = painter.Device(OnDisc(0, 0, kLineY));
  // Spokes and their labels: the categories of a radar, the angles of a
  // polar chart.
  const int spokes = polar ? 12 : categories;
  for (int s = 0; s < spokes; ++s) {
    const double angle = 2 * kPi * s / std::max(1, spokes);
    painter.Polyline({OnDisc(angle, 0, kLineY), OnDisc(angle, 0.5, kLineY)}, ChartPainter::kGrid, 1, false);
    std::string text;
    if (polar) {
      char degrees[16];
      std::snprintf(degrees, sizeof degrees, "%d", s * 30);
      text = degrees;
    } else {
      text = model.labels[CategoryLabels][static_cast<size_t>(s)];
    }
    // Past the rim by a few pixels however the disc is seen, on the side
    // away from it.
    const POINT rim = painter.Device(OnDisc(angle, 0.5, kLineY));
    Corner at = OnDisc(angle, 0.5, kLineY);
    for (double reach = 0.51; reach < 0.7; reach += 0.01) {
      at = OnDisc(angle, reach, kLineY);
      const POINT p = painter.Device(at);
      if (std::hypot(p.x - rim.x, p.y - rim.y) >= kLabelClearance) break;
    }
    int hAnchor = 0, vAnchor = 0;
    ChartPainter::AnchorsAwayFrom(middle, painter.Device(at), &hAnchor, &vAnchor);
    pending.push_back({text, at, hAnchor, vAnchor, {ChartHit::Label, polar ? 0 : s}, &spokeLabels});
  }

  // Rings at the major ticks, and their radii along the first spoke.
  // (At most about four radii are labelled.)
  struct Rings {
    ChartPainter* painter;
    int count;
    int step;
    LabelLine* line;
    std::vector<PendingLabel>* pending;
  };
  Rings rings{&painter, 0, 1, &radii, &pending};
  const auto count = [](const tagTICKINFO*, intptr_t value) {
    ++reinterpret_cast<Rings*>(value)->count;
    return 1;
  };
  painter.Scale()->EnumMajorTicks(count, reinterpret_cast<intptr_t>(&rings));
  rings.step = std::max(1, (rings.count + 3) / 4);
  rings.count = 0;
  painter.Scale()->EnumMajorTicks(
      [](const tagTICKINFO* tick, intptr_t value) {
        auto* r = reinterpret_cast<Rings*>(value);
        const int index = r->count++;
        const double at = RadiusOf(*r->painter, tick->dValue);
        if (at <= 0 || at > 0.5) return 1;
        std::vector<Corner> ring;
        for (int s = 0; s < kDiscSegments; ++s) ring.push_back(OnDisc(2 * kPi * s / kDiscSegments, at, kLineY));
        r->painter->Polyline(ring, ChartPainter::kGrid, 1, true);
        if (index % r->step != 0) return 1;
        const Corner spoke = OnDisc(kPi / 2, at, kLineY);
        r->pending->push_back({FormatAxisValue(r->painter->Model().axes[0].labelFormat, tick->dValue), spoke, 'E',
                               'C', {ChartHit::Axis, 0}, r->line});
        return 1;
      },
      reinterpret_cast<intptr_t>(&rings));
  for (int row = 0; row < rows; ++row) {
    std::vector<Corner> line;
    std::vector<std::pair<Corner, PointKey>> points;
    for (int x = 0; x < categories; ++x) {
      const PointKey key = painter.KeyOf(x, row);
      const DataPoint& point = model.PointAt(key);
      const double value = point.values[0];
      const double angle = polar ? point.values[1] * kPi / 180 : 2 * kPi * x / categories;
      if (!std::isfinite(value) || !std::isfinite(angle)) continue;
      const Corner at = OnDisc(angle, radius(value), kLineY);
      line.push_back(at);
      points.push_back({at, key});
    }
    const int lineIndex = 2 * row;
    const Appearance* look = static_cast<size_t>(lineIndex) < series.appearances.size()
                                 ? &series.appearances[static_cast<size_t>(lineIndex)]
                                 : nullptr;
    const COLORREF lineColor = look != nullptr ? look->line.lineColor : ChartPainter::AppearanceColor(series, 0);
    const float lineWidth = look != nullptr ? look->line.lineWidth : 1.0f;
    painter.Polyline(line, lineColor, std::isfinite(lineWidth) ? static_cast<int>(std::lround(lineWidth)) : 1, !polar);
    if (!series.showPoints) continue;
    const COLORREF pointColor = ChartPainter::AppearanceColor(series, lineIndex + 1);
    for (const auto& [at, key] : points)
      painter.Ball(at, kRoundPointRadius, pointColor, {ChartHit::Data, key[0], key[1], key[2]});
  }
  for (const PendingLabel& label : pending)
    painter.DrawText(series.axisLabelText, label.text, label.at[0], label.at[1], label.at[2], label.hAnchor,
                     label.vAnchor, label.hit, true, label.line);
}

}  // namespace korvane::kit3d
