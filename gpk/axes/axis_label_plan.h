// Where the labels of an X axis go so that no two of them overlap. The
// labels are taken in the order the axis walks them, each as the span it
// covers along the axis at its place next to the axis (device units). When
// no two neighbours come nearer than the gap, every label stays in that
// row. Otherwise crowded labels alternate between that row and one row
// further from the axis (a label that overlaps the one before moves, the
// next one stays), as long as no two labels of one row then come nearer
// than the gap. Where even that leaves overlaps, the axis keeps every
// second (third, ...) label in the near row, the first one included, and
// leaves the others out.
#pragma once

#include <vector>

#include "platform/kernel/win_types.h"

enum class KeAxisLabelRow : char { Near, Far, Omitted };

struct KsAxisLabelSpan {
  LONG from;
  LONG to;
};

// One row per span, in the spans' order. Without `mayStagger` no label goes
// to the far row (the row is taken by other texts).
std::vector<KeAxisLabelRow> PlanAxisLabels(const std::vector<KsAxisLabelSpan>& spans, LONG gap, bool mayStagger);
