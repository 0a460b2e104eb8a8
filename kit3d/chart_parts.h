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

// The place of a part in a model: the target, or null when it is not there.
// With `write` the caller is about to change it (a data point springs into
// being).
template <class T>
using Finder = std::function<T*(ChartModel& model, bool write)>;

// What a part stands on: the control whose model it views. The chart
// control and the widget controls (widget_controls.h) are owners; a part
// holds one reference to its owner.
class PartOwner {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // The model the finders search.
  virtual ChartModel& Model() = 0;
  // The model changed (a put or a call through a part).
  virtual void Changed() = 0;
  // The standard font object of the text that `find` gives, on `path`.
  virtual HRESULT FontOf(const std::string& path, const Finder<TextStyle>& find, IFontDisp** font) = 0;

 protected:
  ~PartOwner() = default;
};

// A part whose place in the model has gone.
inline constexpr HRESULT kPartGone = static_cast<HRESULT>(0x800401FDu);

// The control's own sub-objects, each with one reference for the caller.
IDualAxis* NewAxisPart(PartOwner* control, int index);
IDualChartWall* NewWallPart(PartOwner* control, int index);
IDualChartLabelCollection* NewLabelsPart(PartOwner* control, LabelKind kind);
IDualDataPoint* NewPointPart(PartOwner* control, const PointKey& key);
IDualSeriesCollection* NewSeriesCollectionPart(PartOwner* control);
IDualChartLegend* NewLegendPart(PartOwner* control);
IDual3DView* NewViewPart(PartOwner* control);
IDualBackground* NewBackgroundPart(PartOwner* control);
IDualChartOptions* NewOptionsPart(PartOwner* control);
IDualLightModel* NewLightModelPart(PartOwner* control);
IDualLightSourceCollection* NewLightsPart(PartOwner* control);
IDualEventManager* NewEventManagerPart(PartOwner* control);
// Parts over any place of an owner's model, on the path.
IDualFillEffect* NewFillPart(PartOwner* control, const std::string& path, Finder<FillEffect> find);
IDualMaterial* NewMaterialPart(PartOwner* control, const std::string& path, Finder<Material> find);
IDualTextEx* NewTextPart(PartOwner* control, const std::string& path, Finder<TextStyle> find);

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
