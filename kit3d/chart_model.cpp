#include "kit3d/chart_model.h"

namespace korvane::kit3d {

COLORREF FillEffect::FaceColor() const {
  if (type != Gradient) return color;
  const auto mean = [&](int shift) {
    return ((((color >> shift) & 0xFF) + ((gradientColor >> shift) & 0xFF)) / 2) << shift;
  };
  return mean(0) | mean(8) | mean(16);
}

ChartModel::ChartModel() {
  // The floor stands out a little from the walls.
  walls[4].fill.color = 0xC8C8C8;
  // The value axes show plain numbers, the category and series axes their
  // labels.
  for (int side = 0; side < 4; ++side) axes[side].showLabels = side == 0;
}

const DataPoint& ChartModel::PointAt(const PointKey& key) const {
  static const DataPoint kUnset;
  const auto found = points.find(key);
  return found != points.end() ? found->second : kUnset;
}

}  // namespace korvane::kit3d
