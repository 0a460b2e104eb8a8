// Bar series (type 0): a box per point from 0 to its value, BarSize per
// cent of its category's width and BarDepth per cent of its row's depth,
// shifted in depth by BarOffset per cent of the row; farther rows and
// categories first. A point's own fill wins over its appearance: that of
// its row when the rows are the series labels, else of its category (the
// oblique chart colours its categories).
#include <algorithm>
#include <cmath>

#include "kit3d/chart_painter.h"

namespace korvane::kit3d {

void DrawBarSeries(ChartPainter& painter, const Series& bars) {
  const int categories = painter.Categories();
  const int rows = painter.Rows();
  if (categories == 0 || rows == 0) return;
  const auto share = [](float percent, double fallback, double lo) {
    return std::clamp(std::isfinite(percent) ? static_cast<double>(percent) : fallback, lo, 100.0) / 100.0;
  };
  const double halfWidth = share(bars.barSize, 70, 1) / categories / 2;
  const double halfDepth = share(bars.barDepth, 70, 1) / rows / 2;
  const double shift = share(bars.barOffset, 0, -100) / rows;
  // The farther rows and categories first: reversed where the second lies
  // nearer than the first.
  const auto nearness = [&](int x, int z) {
    const Corner c = painter.Place(painter.CategoryX(x), 0, painter.RowZ(z));
    return painter.Nearness(c[0], c[1], c[2]);
  };
  const int d0 = nearness(0, 0);
  const bool reverseX = categories > 1 && nearness(1, 0) > d0;
  const bool reverseZ = rows > 1 && nearness(0, 1) > d0;
  const double base = painter.MapValue(0);
  const bool byRow = painter.RowKind() == SeriesLabels;
  for (int k = 0; k < rows; ++k) {
    const int z = reverseZ ? k : rows - 1 - k;
    for (int i = 0; i < categories; ++i) {
      const int x = reverseX ? i : categories - 1 - i;
      const PointKey key = painter.KeyOf(x, z);
      const DataPoint& point = painter.Model().PointAt(key);
      const COLORREF color =
          point.hasFill ? point.fill.FaceColor() : ChartPainter::AppearanceColor(bars, byRow ? z : x);
      const double top = painter.MapValue(point.values[0]);
      const double cx = painter.CategoryX(x);
      const double cz = painter.RowZ(z) - shift;
      const Corner a = painter.Place(cx - halfWidth, std::min(base, top), cz - halfDepth);
      const Corner b = painter.Place(cx + halfWidth, std::max(base, top), cz + halfDepth);
      const ChartHit hit{ChartHit::Data, key[0], key[1], key[2]};
      painter.Box(a[0], a[1], a[2], b[0], b[1], b[2], color, hit);
      if (bars.showDataLabels && !bars.dataLabelFormat.empty()) {
        const Corner end = painter.Place(cx, std::max(base, top), cz);
        painter.DataText(bars.dataLabelText, painter.DataLabel(bars, point, x, z), end[0], end[1], end[2],
                         painter.Horizontal() ? 'E' : 'G', painter.Horizontal() ? 'C' : 'B', hit);
      }
    }
  }
}

}  // namespace korvane::kit3d
