// Stacked series: the layers of a category (the series labels, the points'
// third index) stand on one another, layer z on the running sum of layers
// 0 to z - 1; negative values stack down from 0 apart. Stacked bars (type
// 1) are boxes of BarSize per cent of their category's width; stacked
// areas (5) bands between the running sums along the categories; stacked
// lines (3) strips along the running sums (Style 1 of a constant
// thickness, else down to the sums below, as a ribbon's), Width of the
// row's depth, with a ball at each point. Layer z takes appearance z, a
// stacked line's strip 2z and its points 2z + 1; a bar's own fill wins.
// Farther categories first; in a category (and among the bands) the
// layers farther from the viewer first.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kit3d/chart_painter.h"

namespace korvane::kit3d {

namespace {

// A stacked line strip's thickness, a share of the value axis's height.
constexpr double kStackedStripThickness = 0.04;
// The share of the row's depth that stacked bars and areas take.
constexpr double kStackedDepth = 0.7;
// The radius of a stacked line's points, a share of the cube's width.
constexpr double kStackedPointRadius = 0.012;

// The running sums of the layers: lower[z][x] and upper[z][x] on the value
// axis's scale (already mapped), the raw values kept for labels.
struct Stacks {
  std::vector<std::vector<double>> lower;
  std::vector<std::vector<double>> upper;
};

Stacks RunningSums(const ChartPainter& painter) {
  const int categories = painter.Categories();
  const int layers = painter.Rows();
  Stacks stacks;
  stacks.lower.assign(static_cast<size_t>(layers), std::vector<double>(static_cast<size_t>(categories)));
  stacks.upper = stacks.lower;
  for (int x = 0; x < categories; ++x) {
    double above = 0;
    double below = 0;
    for (int z = 0; z < layers; ++z) {
      double v = painter.Model().PointAt(painter.KeyOf(x, z)).values[0];
      if (!std::isfinite(v)) v = 0;
      double& sum = v < 0 ? below : above;
      const double from = sum;
      sum += v;
      stacks.lower[static_cast<size_t>(z)][static_cast<size_t>(x)] = painter.MapValue(from);
      stacks.upper[static_cast<size_t>(z)][static_cast<size_t>(x)] = painter.MapValue(sum);
    }
  }
  return stacks;
}

// The layers in drawing order: the farther from the viewer first (the
// lower ones when the chart is seen from above).
std::vector<int> LayerOrder(const ChartPainter& painter, int layers) {
  const Corner low = painter.Place(0, -0.5, 0);
  const Corner high = painter.Place(0, 0.5, 0);
  const bool upward = painter.Nearness(high[0], high[1], high[2]) >= painter.Nearness(low[0], low[1], low[2]);
  std::vector<int> order;
  for (int k = 0; k < layers; ++k) order.push_back(upward ? k : layers - 1 - k);
  return order;
}

void DataLabelAt(ChartPainter& painter, const Series& series, int x, int z, double value, const ChartHit& hit) {
  if (!series.showDataLabels || series.dataLabelFormat.empty()) return;
  const DataPoint& point = painter.Model().PointAt(painter.KeyOf(x, z));
  const Corner at = painter.Place(painter.CategoryX(x), value, 0);
  painter.DataText(series.dataLabelText, painter.DataLabel(series, point, x, z), at[0], at[1], at[2], 'G', 'C', hit);
}

void DrawStackedBars(ChartPainter& painter, const Series& bars, const Stacks& stacks) {
  const int categories = painter.Categories();
  const int layers = painter.Rows();
  const double size = std::clamp(std::isfinite(bars.barSize) ? static_cast<double>(bars.barSize) : 70.0, 1.0, 100.0);
  const double halfWidth = size / 100 / categories / 2;
  const double halfDepth = kStackedDepth / 2;
  const auto nearness = [&](int x) {
    const Corner c = painter.Place(painter.CategoryX(x), 0, 0);
    return painter.Nearness(c[0], c[1], c[2]);
  };
  const bool reverseX = categories > 1 && nearness(1) > nearness(0);
  const std::vector<int> order = LayerOrder(painter, layers);
  for (int i = 0; i < categories; ++i) {
    const int x = reverseX ? i : categories - 1 - i;
    const double cx = painter.CategoryX(x);
    for (const int z : order) {
      const PointKey key = painter.KeyOf(x, z);
      const DataPoint& point = painter.Model().PointAt(key);
      const COLORREF color = point.hasFill ? point.fill.FaceColor() : ChartPainter::AppearanceColor(bars, z);
      const double from = stacks.lower[static_cast<size_t>(z)][static_cast<size_t>(x)];
      const double to = stacks.upper[static_cast<size_t>(z)][static_cast<size_t>(x)];
      const Corner a = painter.Place(cx - halfWidth, std::min(from, to), -halfDepth);
      const Corner b = painter.Place(cx + halfWidth, std::max(from, to), halfDepth);
      const ChartHit hit{ChartHit::Data, key[0], key[1], key[2]};
      painter.Box(a[0], a[1], a[2], b[0], b[1], b[2], color, hit);
      DataLabelAt(painter, bars, x, z, (from + to) / 2, hit);
    }
  }
}

// Bands (areas, and lines of Style 0) or strips (lines of Style 1), one
// per layer.
void DrawStackedBands(ChartPainter& painter, const Series& series, const Stacks& stacks) {
  const int categories = painter.Categories();
  const int layers = painter.Rows();
  const bool line = series.type == StackedLineSeries;
  const double width =
      line && std::isfinite(series.ribbonWidth) ? std::clamp<double>(series.ribbonWidth, 0.01, 1.0) : kStackedDepth;
  const double cell = 1.0 / categories;
  for (const int z : LayerOrder(painter, layers)) {
    const std::vector<double>& upper = stacks.upper[static_cast<size_t>(z)];
    const std::vector<double>& lower = stacks.lower[static_cast<size_t>(z)];
    // Along the upper sums, then back along the lower sums or the strip's
    // lower edge; a single category spreads over its cell.
    std::vector<std::pair<double, double>> top, bottom;
    for (int x = 0; x < categories; ++x) {
      const size_t at = static_cast<size_t>(x);
      const double low = line && series.ribbonStyle == 1 ? std::max(-0.5, upper[at] - kStackedStripThickness) : lower[at];
      for (const double dx : categories == 1 ? std::vector<double>{-0.4, 0.4} : std::vector<double>{0.0}) {
        top.push_back({painter.CategoryX(x) + dx * cell, upper[at]});
        bottom.push_back({painter.CategoryX(x) + dx * cell, low});
      }
    }
    std::vector<std::pair<double, double>> outline = top;
    outline.insert(outline.end(), bottom.rbegin(), bottom.rend());
    const PointKey key = painter.KeyOf(0, z);
    const ChartHit hit{ChartHit::Data, key[0], key[1], key[2]};
    painter.Prism(outline, width / 2, -width / 2, ChartPainter::AppearanceColor(series, line ? 2 * z : z), hit);
    for (int x = 0; x < categories; ++x) {
      const PointKey pointKey = painter.KeyOf(x, z);
      const ChartHit pointHit{ChartHit::Data, pointKey[0], pointKey[1], pointKey[2]};
      const double value = upper[static_cast<size_t>(x)];
      if (line)
        painter.Ball(painter.Place(painter.CategoryX(x), value, 0), kStackedPointRadius,
                     ChartPainter::AppearanceColor(series, 2 * z + 1), pointHit);
      DataLabelAt(painter, series, x, z, value, pointHit);
    }
  }
}

}  // namespace

void DrawStackedSeries(ChartPainter& painter, const Series& series) {
  if (painter.Categories() == 0 || painter.Rows() == 0) return;
  const Stacks stacks = RunningSums(painter);
  if (series.type == StackedBarSeries)
    DrawStackedBars(painter, series, stacks);
  else
    DrawStackedBands(painter, series, stacks);
}

}  // namespace korvane::kit3d
