// The row series: one mark per category label, its values from one row of
// a query each.
//
// Bubbles (type 8): a ball at (Value, SecondValue), Value on a numeric
// category axis (axis 4: its label format, five ticks along the front of
// the floor) and SecondValue on the value axis; the radius grows with the
// square root of ThirdValue over the largest, whose ball is a tenth of the
// plot's width across, so that a bubble's area follows its size. A size of
// 0 or less, or a value that is not a number, draws no ball.
//
// Floating bars (10): a bar from Value to SecondValue on the value axis,
// whose scale spans the bars (not from 0: the values are often dates); on a
// horizontal chart (predefined projection 7 or 13) the bars lie along X.
// The Caption shows at the bar's end by ItemTextFormat when ShowItemText.
//
// Stock points (9): at their category (its DateValue labelled on axis 4 by
// its label format) a line from low (ThirdValue) to high (SecondValue) in
// appearance 2, with a tick to the left at the open (Value) when UseOpen and
// to the right at the close (FourthValue) when UseClose; with DefaultLook
// and both, a candle from open to close in appearance 0 when the close is at
// or above the open, else 1. With UseVolume, FifthValue stands as a bar
// behind each point, the largest a third of the plot's height.
//
// A point's own fill wins over its appearance.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kit3d/chart_painter.h"
#include "kit3d/label_format.h"

namespace korvane::kit3d {

namespace {

// The largest bubble's radius, a share of the cube's width.
constexpr double kLargestRadius = 0.05;
// A numeric category axis keeps this room at both ends of the floor.
constexpr double kAxisRoom = 0.4;
constexpr int kNumericTicks = 5;
// The volume's tallest bar, a share of the cube's height.
constexpr double kVolumeShare = 1.0 / 3.0;

// A linear axis over the finite values given, onto -room .. room.
class NumericAxis {
 public:
  explicit NumericAxis(double room = kAxisRoom) : m_room(room) {}
  void Take(double value) {
    if (!std::isfinite(value)) return;
    m_lo = m_empty ? value : std::min(m_lo, value);
    m_hi = m_empty ? value : std::max(m_hi, value);
    m_empty = false;
  }
  double Map(double value) const {
    if (m_empty || m_hi == m_lo) return 0;
    return -m_room + 2 * m_room * (value - m_lo) / (m_hi - m_lo);
  }
  double At(int tick, int ticks) const { return m_lo + (m_hi - m_lo) * tick / std::max(1, ticks - 1); }
  bool Empty() const { return m_empty; }
  bool Flat() const { return m_empty || m_hi == m_lo; }

 private:
  double m_room;
  double m_lo = 0;
  double m_hi = 0;
  bool m_empty = true;
};

const DataPoint& PointOf(const ChartPainter& painter, int x) { return painter.Model().PointAt(painter.KeyOf(x, 0)); }

COLORREF ColorOf(const Series& series, const DataPoint& point, int appearance) {
  return point.hasFill ? point.fill.FaceColor() : ChartPainter::AppearanceColor(series, appearance);
}

// The categories in drawing order: the farther first.
std::vector<std::pair<int, int>> FartherFirst(const ChartPainter& painter, const std::vector<Corner>& at) {
  std::vector<std::pair<int, int>> order;
  for (size_t i = 0; i < at.size(); ++i)
    order.push_back({painter.Nearness(at[i][0], at[i][1], at[i][2]), static_cast<int>(i)});
  std::stable_sort(order.begin(), order.end());
  return order;
}

double FloorY(const ChartPainter& painter) {
  return -0.5 - std::clamp(static_cast<double>(painter.Model().walls[4].width), 0.0, 0.5);
}

// The item text of a point by the series' ItemTextFormat, beside `at`.
void ItemText(ChartPainter& painter, const Series& series, const DataPoint& point, const Corner& at, int values,
              int hAnchor, int vAnchor, const ChartHit& hit) {
  if (!series.showItemText || series.itemTextFormat.empty()) return;
  const std::string text = FormatPointLabel(series.itemTextFormat, point, values);
  painter.DataText(series.dataLabelText, text, at[0], at[1], at[2], hAnchor, vAnchor, hit);
}

}  // namespace

bool HasNumericCategories(const Series& series) {
  return series.type == BubbleSeries || series.type == StockSeries;
}

bool RowSeriesExtent(const ChartModel& model, const Series& series, int categories, double* lo, double* hi) {
  std::vector<int> values;
  switch (series.type) {
    case BubbleSeries: values = {1}; break;
    case FloatBarSeries: values = {0, 1}; break;
    case StockSeries:
      values = {1, 2};
      if (series.useOpen) values.push_back(0);
      if (series.useClose) values.push_back(3);
      break;
    case ShmooSeries: *lo = 0, *hi = 1; return true;
    default: return false;
  }
  NumericAxis extent;
  // Bubbles stand on a scale from 0.
  if (series.type == BubbleSeries) extent.Take(0);
  for (int x = 0; x < categories; ++x) {
    const DataPoint& point = model.PointAt({x, 0, 0});
    for (const int n : values) extent.Take(point.values[static_cast<size_t>(n)]);
  }
  *lo = extent.Empty() ? 0 : extent.At(0, 2);
  *hi = extent.Empty() ? 1 : extent.At(1, 2);
  return true;
}

void DrawBubbleSeries(ChartPainter& painter, const Series& series) {
  const int categories = painter.Categories();
  NumericAxis axis;
  double largest = 0;
  for (int x = 0; x < categories; ++x) {
    const DataPoint& point = PointOf(painter, x);
    axis.Take(point.values[0]);
    if (std::isfinite(point.values[2])) largest = std::max(largest, point.values[2]);
  }
  const double z = painter.RowZ(0);
  std::vector<Corner> at;
  for (int x = 0; x < categories; ++x) {
    const DataPoint& point = PointOf(painter, x);
    at.push_back({axis.Map(point.values[0]), painter.MapValue(point.values[1]), z});
  }
  for (const auto& [nearness, x] : FartherFirst(painter, at)) {
    const DataPoint& point = PointOf(painter, x);
    const double size = point.values[2];
    if (!std::isfinite(point.values[0]) || !std::isfinite(point.values[1]) || !(size > 0) || largest <= 0) continue;
    const double radius = kLargestRadius * std::sqrt(size / largest);
    const Corner& centre = at[static_cast<size_t>(x)];
    const PointKey key = painter.KeyOf(x, 0);
    const ChartHit hit{ChartHit::Data, key[0], key[1], key[2]};
    painter.Ball(centre, radius, ColorOf(series, point, 0), hit);
    ItemText(painter, series, point, {centre[0], centre[1] + radius, centre[2]}, 3, 'G', 'B', hit);
  }
  const Axis& labels = painter.Model().axes[4];
  if (!labels.showLabels || labels.autoLabels == 0 || axis.Empty()) return;
  const int ticks = axis.Flat() ? 1 : kNumericTicks;
  LabelLine line;
  for (int tick = 0; tick < ticks; ++tick) {
    const double value = axis.At(tick, ticks);
    painter.DrawText(labels.labelText, FormatAxisValue(labels.labelFormat, value), axis.Map(value),
                     FloorY(painter), 0.5, 0, 'A', {ChartHit::Axis, 4}, false, &line);
  }
}

void DrawFloatBarSeries(ChartPainter& painter, const Series& series) {
  const int categories = painter.Categories();
  const int rows = std::max(1, painter.Rows());
  if (categories == 0) return;
  const double halfWidth = 0.35 / categories;
  const double halfDepth = 0.35 / rows;
  const double z = painter.RowZ(0);
  std::vector<Corner> at;
  for (int x = 0; x < categories; ++x) at.push_back(painter.Place(painter.CategoryX(x), 0, z));
  for (const auto& [nearness, x] : FartherFirst(painter, at)) {
    const DataPoint& point = PointOf(painter, x);
    if (!std::isfinite(point.values[0]) || !std::isfinite(point.values[1])) continue;
    const double start = painter.MapValue(point.values[0]);
    const double end = painter.MapValue(point.values[1]);
    const double cx = painter.CategoryX(x);
    const Corner a = painter.Place(cx - halfWidth, std::min(start, end), z - halfDepth);
    const Corner b = painter.Place(cx + halfWidth, std::max(start, end), z + halfDepth);
    const PointKey key = painter.KeyOf(x, 0);
    const ChartHit hit{ChartHit::Data, key[0], key[1], key[2]};
    painter.Box(a[0], a[1], a[2], b[0], b[1], b[2], ColorOf(series, point, 0), hit);
    ItemText(painter, series, point, painter.Place(cx, std::max(start, end), z), 2, painter.Horizontal() ? 'E' : 'G',
             painter.Horizontal() ? 'C' : 'B', hit);
  }
}

void DrawStockSeries(ChartPainter& painter, const Series& series) {
  const int categories = painter.Categories();
  if (categories == 0) return;
  // The dates place the points when they differ (the first and last where
  // the categories would stand), else the categories do.
  NumericAxis dates(0.5 - 0.5 / categories);
  double volumes = 0;
  for (int x = 0; x < categories; ++x) {
    const DataPoint& point = PointOf(painter, x);
    dates.Take(point.dateValue);
    if (std::isfinite(point.values[4])) volumes = std::max(volumes, point.values[4]);
  }
  const auto placeX = [&](int x) {
    return dates.Flat() ? painter.CategoryX(x) : dates.Map(PointOf(painter, x).dateValue);
  };
  const double z = painter.RowZ(0);
  const double half = 0.3 / categories;
  const Appearance* line = series.appearances.size() > 2 ? &series.appearances[2] : nullptr;
  const int lineWidth = line != nullptr && std::isfinite(line->line.lineWidth)
                            ? std::clamp(static_cast<int>(std::lround(line->line.lineWidth)), 1, 20)
                            : 1;
  std::vector<Corner> at;
  for (int x = 0; x < categories; ++x) at.push_back({placeX(x), 0, z});
  for (const auto& [nearness, x] : FartherFirst(painter, at)) {
    const DataPoint& point = PointOf(painter, x);
    const double cx = at[static_cast<size_t>(x)][0];
    const PointKey key = painter.KeyOf(x, 0);
    const ChartHit hit{ChartHit::Data, key[0], key[1], key[2]};
    if (series.useVolume && volumes > 0 && std::isfinite(point.values[4]) && point.values[4] > 0) {
      const double top = -0.5 + kVolumeShare * point.values[4] / volumes;
      painter.Box(cx - half / 2, -0.5, z - 2 * half, cx + half / 2, top, z - half, ChartPainter::AppearanceColor(series, 2),
                  hit);
    }
    const double open = painter.MapValue(point.values[0]);
    const double high = painter.MapValue(point.values[1]);
    const double low = painter.MapValue(point.values[2]);
    const double close = painter.MapValue(point.values[3]);
    const COLORREF lineColor = ColorOf(series, point, 2);
    painter.Polyline({{cx, low, z}, {cx, high, z}}, lineColor, lineWidth, false);
    if (series.defaultLook && series.useOpen && series.useClose) {
      const int look = point.values[3] >= point.values[0] ? 0 : 1;
      painter.Box(cx - half, std::min(open, close), z - half, cx + half, std::max(open, close), z + half,
                  ColorOf(series, point, look), hit);
    } else {
      if (series.useOpen) painter.Polyline({{cx - half, open, z}, {cx, open, z}}, lineColor, lineWidth, false);
      if (series.useClose) painter.Polyline({{cx, close, z}, {cx + half, close, z}}, lineColor, lineWidth, false);
    }
    ItemText(painter, series, point, {cx, high, z}, 5, 'G', 'B', hit);
  }
  // The dates along the front of the floor, at most about six.
  const Axis& labels = painter.Model().axes[4];
  if (!labels.showLabels || labels.autoLabels == 0) return;
  const int step = std::max(1, (categories + 5) / 6);
  LabelLine shown;
  for (int x = 0; x < categories; x += step)
    painter.DrawText(labels.labelText, FormatAxisValue(labels.labelFormat, PointOf(painter, x).dateValue), placeX(x),
                     FloorY(painter), 0.5, 0, 'A', {ChartHit::Label, x}, false, &shown);
}

}  // namespace korvane::kit3d
