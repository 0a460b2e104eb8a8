// The dispatch ids of the 3D controls' properties by the studio's node
// factory types (300 pie ... 322 3D legend): what the studio asks when it
// reads a 3D control's state back into a design node and when it makes a
// 3D control node.
#pragma once

#include "platform/kernel/win_types.h"

enum KeChartInfo : int {
  ChartRotation = 0,
  ChartElevation = 1,
  ChartZoom = 2,
  ChartProjectionType = 3,
  ChartMouseMode = 4,
  ChartLegendMode = 5,
  ChartLegendPlacement = 6,
  ChartLegendType = 7,
  ChartBorderType = 8,
  ChartQuery = 9,
  ChartValue = 10,
  ChartRowField = 11,
  ChartColumnField = 12,
  ChartValueField = 13,
};

// The dispatch id of the kind of property in the control class of the
// factory type; 0 where the class has no such property or for a kind
// above 13. Types outside 300-322 answer the chart base's ids.
int GetChartPropId(UINT factoryType, KeChartInfo kind);
