#include "gpk/axes/axis_label_plan.h"

#include <algorithm>

namespace {

// Whether two spans overlap or come nearer than the gap, in either order
// along the axis (a reversed axis walks from right to left).
bool Crowd(const KsAxisLabelSpan& a, const KsAxisLabelSpan& b, LONG gap) {
  return std::max(a.from, b.from) < std::min(a.to, b.to) + gap;
}

// Whether the labels of one row, taken in order, keep their distance.
bool RowsClear(const std::vector<KsAxisLabelSpan>& spans, const std::vector<KeAxisLabelRow>& rows, LONG gap) {
  for (const KeAxisLabelRow row : {KeAxisLabelRow::Near, KeAxisLabelRow::Far}) {
    const KsAxisLabelSpan* last = nullptr;
    for (size_t i = 0; i < spans.size(); ++i) {
      if (rows[i] != row) continue;
      if (last != nullptr && Crowd(*last, spans[i], gap)) return false;
      last = &spans[i];
    }
  }
  return true;
}

}  // namespace

std::vector<KeAxisLabelRow> PlanAxisLabels(const std::vector<KsAxisLabelSpan>& spans, LONG gap, bool mayStagger) {
  std::vector<KeAxisLabelRow> rows(spans.size(), KeAxisLabelRow::Near);
  if (RowsClear(spans, rows, gap)) return rows;
  if (mayStagger) {
    for (size_t i = 1; i < spans.size(); ++i)
      if (rows[i - 1] == KeAxisLabelRow::Near && Crowd(spans[i - 1], spans[i], gap)) rows[i] = KeAxisLabelRow::Far;
    if (RowsClear(spans, rows, gap)) return rows;
  }
  for (size_t step = 2; step < spans.size(); ++step) {
    for (size_t i = 0; i < spans.size(); ++i) rows[i] = i % step == 0 ? KeAxisLabelRow::Near : KeAxisLabelRow::Omitted;
    if (RowsClear(spans, rows, gap)) return rows;
  }
  for (size_t i = 0; i < spans.size(); ++i) rows[i] = i == 0 ? KeAxisLabelRow::Near : KeAxisLabelRow::Omitted;
  return rows;
}
