// KcGraphAxis: what a rectangle graph asks of an axis child. The axis node
// classes carry it beside their node base, so that the graph knows an axis
// from its boundary rectangle, an X axis from a Y axis and a cartesian axis
// from a chart axis, and whether the axis's limits are fixed.
#pragma once

class KcGraphAxis {
 public:
  virtual ~KcGraphAxis() = default;

  // 0 for an X axis, 1 for a Y axis (also for an axis without a scale).
  virtual int IsYAxis() const = 0;
  // 0 for a cartesian axis, 1 for a chart axis.
  virtual int IsChartAxis() const = 0;
  // The state of the automatic lower and upper limit: 0 false, 1 true, 2
  // not a constant; false when the axis has no such property.
  virtual bool GetAutoLowerLimitState(int* state) = 0;
  virtual bool GetAutoUpperLimitState(int* state) = 0;
};
