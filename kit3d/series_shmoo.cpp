// Shmoo series (type 14): a grid of cubes, one per (category, value label,
// series label): the categories along X, the value labels in depth, the
// series labels stacked up Y. A point whose Value is 1 or more passes
// (appearance 0), any other fails (appearance 1); a point never set fails.
//
// Along the series' FirstFailType axis (0 the categories, 1 the value
// labels, 2 the series labels; another number counts as 0) every line of
// cells is walked in order: with HighlightFirstFail its first failing cell
// takes appearance 2, and with HideAllFail a line that fails throughout is
// not drawn. A point's own fill wins over its appearance.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "kit3d/chart_painter.h"

namespace korvane::kit3d {

namespace {

enum Look : int { Pass = 0, Fail = 1, FirstFail = 2, Hidden = -1 };

// A cell's share of its grid step.
constexpr double kCellShare = 0.8;

}  // namespace

void DrawShmooSeries(ChartPainter& painter, const Series& series) {
  const ChartModel& model = painter.Model();
  const std::array<int, 3> size{painter.Categories(), static_cast<int>(model.labels[ValueLabels].size()),
                                std::max<int>(1, static_cast<int>(model.labels[SeriesLabels].size()))};
  if (size[0] == 0 || size[1] == 0) return;
  const auto index = [&](const PointKey& k) {
    return (static_cast<size_t>(k[2]) * static_cast<size_t>(size[1]) + static_cast<size_t>(k[1])) *
               static_cast<size_t>(size[0]) +
           static_cast<size_t>(k[0]);
  };
  std::vector<int> looks(static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]) * static_cast<size_t>(size[2]));
  PointKey key{};
  for (key[2] = 0; key[2] < size[2]; ++key[2])
    for (key[1] = 0; key[1] < size[1]; ++key[1])
      for (key[0] = 0; key[0] < size[0]; ++key[0]) looks[index(key)] = model.PointAt(key).values[0] >= 1 ? Pass : Fail;

  // The lines along the first-fail axis: the other two indexes fixed.
  const int along = series.firstFailType >= 0 && series.firstFailType <= 2 ? series.firstFailType : 0;
  const int a = (along + 1) % 3;
  const int b = (along + 2) % 3;
  if (series.highlightFirstFail || series.hideAllFail) {
    PointKey line{};
    for (line[a] = 0; line[a] < size[static_cast<size_t>(a)]; ++line[a])
      for (line[b] = 0; line[b] < size[static_cast<size_t>(b)]; ++line[b]) {
        bool allFail = true;
        bool marked = false;
        for (line[along] = 0; line[along] < size[static_cast<size_t>(along)]; ++line[along]) {
          int& look = looks[index(line)];
          if (look == Pass) {
            allFail = false;
          } else if (series.highlightFirstFail && !marked) {
            look = FirstFail;
            marked = true;
          }
        }
        if (!allFail || !series.hideAllFail) continue;
        for (line[along] = 0; line[along] < size[static_cast<size_t>(along)]; ++line[along])
          looks[index(line)] = Hidden;
      }
  }

  const double halfX = kCellShare / size[0] / 2;
  const double halfZ = kCellShare / size[1] / 2;
  const double halfY = kCellShare / size[2] / 2;
  const auto levelY = [&](int level) { return -0.5 + (level + 0.5) / size[2]; };
  const auto depthZ = [&](int row) { return 0.5 - (row + 0.5) / size[1]; };
  // The farther cells first.
  std::vector<std::pair<int, PointKey>> cells;
  for (key[2] = 0; key[2] < size[2]; ++key[2])
    for (key[1] = 0; key[1] < size[1]; ++key[1])
      for (key[0] = 0; key[0] < size[0]; ++key[0])
        if (looks[index(key)] != Hidden)
          cells.push_back({painter.Nearness(painter.CategoryX(key[0]), levelY(key[2]), depthZ(key[1])), key});
  std::stable_sort(cells.begin(), cells.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  for (const auto& [nearness, cell] : cells) {
    const DataPoint& point = model.PointAt(cell);
    const COLORREF color =
        point.hasFill ? point.fill.FaceColor() : ChartPainter::AppearanceColor(series, looks[index(cell)]);
    const double x = painter.CategoryX(cell[0]);
    const double y = levelY(cell[2]);
    const double z = depthZ(cell[1]);
    painter.Box(x - halfX, y - halfY, z - halfZ, x + halfX, y + halfY, z + halfZ, color,
                {ChartHit::Data, cell[0], cell[1], cell[2]});
  }
}

}  // namespace korvane::kit3d
