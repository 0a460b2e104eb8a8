// The chart control's sub-objects: axes, walls, labels, data points,
// series and their appearances, the legend, the view, background, lights
// and event manager, texts, fills and materials. Each is a counted view of
// one place in its control's model, found again at every call by its
// finder, so that every reference to the same place sees the same values
// and a place that has gone (a series removed) answers kPartGone.
//
// Every member first asks the test hooks (test_hooks.h) whether to fail;
// every put and method call that succeeds writes its transcript line under
// the part's path and tells the control that the model changed.
#pragma once

#include <functional>
#include <string>

#include "kit3d/chart_model.h"
#include "kit3d/kit3d_interfaces.h"

namespace korvane::kit3d {

class ChartControl;

// The place of a part in a model: the target, or null when it is not there.
// With `write` the caller is about to change it (a data point springs into
// being).
template <class T>
using Finder = std::function<T*(ChartModel& model, bool write)>;

// A part whose place in the model has gone.
inline constexpr HRESULT kPartGone = static_cast<HRESULT>(0x800401FDu);

// The control's own sub-objects, each with one reference for the caller.
IDualAxis* NewAxisPart(ChartControl* control, int index);
IDualChartWall* NewWallPart(ChartControl* control, int index);
IDualChartLabelCollection* NewLabelsPart(ChartControl* control, LabelKind kind);
IDualDataPoint* NewPointPart(ChartControl* control, const PointKey& key);
IDualSeriesCollection* NewSeriesCollectionPart(ChartControl* control);
IDualChartLegend* NewLegendPart(ChartControl* control);
IDual3DView* NewViewPart(ChartControl* control);
IDualBackground* NewBackgroundPart(ChartControl* control);
IDualChartOptions* NewOptionsPart(ChartControl* control);
IDualLightModel* NewLightModelPart(ChartControl* control);
IDualLightSourceCollection* NewLightsPart(ChartControl* control);
IDualEventManager* NewEventManagerPart(ChartControl* control);

// The mouse at an event, a plain object holding its thirteen values.
struct MouseValues {
  LONG action = 0;
  LONG x = 0;
  LONG y = 0;
  LONG window = 0;
  // LeftAlt, RightAlt, LeftShift, RightShift, LeftControl, RightControl,
  // Alt, Shift, Control.
  bool keys[9] = {};
};
IDualMouseState* NewMouseState(const MouseValues& values);

}  // namespace korvane::kit3d
