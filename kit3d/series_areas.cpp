// Area series (type 4) and ribbon series (type 2): per row a solid band at
// the row's depth, from 0 to the values along the categories (a ribbon
// Width of the row's depth; Style 1 a strip of constant thickness following
// the values), in the row's appearance; farther rows first, and within a
// band its far face, its sides from far to near, then its near face.
//
// Surface series (type 6): a height field over the categories and rows,
// one face per grid cell drawn back to front in grid order. With SettingF a
// cell takes the flat colour of the highest level at or below its mean
// height (appearance 0 below every level, or when the mean is not a
// number); SettingA fills the cells, SettingB outlines them SettingE pixels
// wide.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kit3d/chart_painter.h"

namespace korvane::kit3d {

namespace {

// The thickness of a ribbon strip, a share of the value axis's height.
constexpr double kStripThickness = 0.04;
// The share of a row's depth an area band takes.
constexpr double kAreaDepth = 0.8;

}  // namespace

void DrawAreaSeries(ChartPainter& painter, const Series& series) {
  const int categories = painter.Categories();
  const int rows = painter.Rows();
  if (categories == 0 || rows == 0) return;
  const bool ribbon = series.type == RibbonSeries;
  const double width = ribbon && std::isfinite(series.ribbonWidth) ? std::clamp<double>(series.ribbonWidth, 0.01, 1.0)
                                                                      : kAreaDepth;
  const double halfDepth = width / rows / 2;
  const double base = painter.MapValue(0);
  const bool reverseZ = rows > 1 && painter.Nearness(0, 0, painter.RowZ(1)) > painter.Nearness(0, 0, painter.RowZ(0));
  const double cell = 1.0 / categories;
  for (int k = 0; k < rows; ++k) {
    const int z = reverseZ ? k : rows - 1 - k;
    // The band's outline in the (category, value) plane: along the values,
    // then back along the base or the strip's lower edge. A single category
    // spreads over its cell.
    std::vector<std::pair<double, double>> top;
    for (int x = 0; x < categories; ++x) {
      const double v = painter.MapValue(painter.Model().PointAt(painter.KeyOf(x, z)).values[0]);
      if (categories == 1) {
        top.push_back({painter.CategoryX(x) - cell * 0.4, v});
        top.push_back({painter.CategoryX(x) + cell * 0.4, v});
      } else {
        top.push_back({painter.CategoryX(x), v});
      }
    }
    std::vector<std::pair<double, double>> outline = top;
    if (ribbon && series.ribbonStyle == 1) {
      for (auto point = top.rbegin(); point != top.rend(); ++point)
        outline.push_back({point->first, std::max(-0.5, point->second - kStripThickness)});
    } else {
      outline.push_back({top.back().first, base});
      outline.push_back({top.front().first, base});
    }
    const COLORREF color = ChartPainter::AppearanceColor(series, z);
    const PointKey key = painter.KeyOf(0, z);
    painter.Prism(outline, painter.RowZ(z) + halfDepth, painter.RowZ(z) - halfDepth, color,
                  {ChartHit::Data, key[0], key[1], key[2]});
  }
}

void DrawSurfaceSeries(ChartPainter& painter, const Series& series) {
  const int categories = painter.Categories();
  const int rows = painter.Rows();
  if (categories < 2 || rows < 2) return;
  const int d0 = painter.Nearness(painter.CategoryX(0), 0, painter.RowZ(0));
  const bool reverseX = painter.Nearness(painter.CategoryX(1), 0, painter.RowZ(0)) > d0;
  const bool reverseZ = painter.Nearness(painter.CategoryX(0), 0, painter.RowZ(1)) > d0;
  const COLORREF plain = ChartPainter::AppearanceColor(series, 0);
  const auto height = [&](int x, int z) { return painter.Model().PointAt(painter.KeyOf(x, z)).values[0]; };
  const auto colorOf = [&](double mean) {
    if (!series.colorByLevel || !std::isfinite(mean)) return plain;
    COLORREF color = plain;
    for (const ColorLevel& level : series.colorLevels) {
      if (level.value > mean) break;
      color = level.color;
    }
    return color;
  };
  for (int k = 0; k < rows - 1; ++k) {
    const int z = reverseZ ? k : rows - 2 - k;
    for (int i = 0; i < categories - 1; ++i) {
      const int x = reverseX ? i : categories - 2 - i;
      const double h00 = height(x, z), h10 = height(x + 1, z), h11 = height(x + 1, z + 1), h01 = height(x, z + 1);
      const std::vector<Corner> corners = {
          {painter.CategoryX(x), painter.MapValue(h00), painter.RowZ(z)},
          {painter.CategoryX(x + 1), painter.MapValue(h10), painter.RowZ(z)},
          {painter.CategoryX(x + 1), painter.MapValue(h11), painter.RowZ(z + 1)},
          {painter.CategoryX(x), painter.MapValue(h01), painter.RowZ(z + 1)},
      };
      const PointKey key = painter.KeyOf(x, z);
      painter.Polygon(corners, colorOf((h00 + h10 + h11 + h01) / 4), {ChartHit::Data, key[0], key[1], key[2]},
                      series.fillCells, series.gridLines, ChartPainter::kOutline, series.gridWidth);
    }
  }
}

}  // namespace korvane::kit3d
