// The look every 3D chart type gives the kit's control: the default axis
// text, the default lighting, and the chart's overriding view, mouse and
// legend settings. Each call of the control goes through the interfaces'
// wrappers, so a failed call raises korvane::ole::ComError (its result and
// interface) and ends the operation; a null interface raises E_POINTER.
#pragma once

#include "kit3d/kit3d_interfaces.h"

namespace korvane::charts3d {

// The chart object's settings that ApplyOverrides gives the control.
struct ChartOverrides {
  float rotation = 0;
  float elevation = 0;
  float zoom = 100;
  // 0 perspective, 1 orthogonal; others leave the control's.
  int projectionType = 0;
  // 0 to 3 the control's own handling; 4 events (every mouse action fires).
  int mouseMode = 0;
  // 0 to 2, and 0 to 5; others leave the control's.
  int legendMode = 1;
  int legendPlacement = 0;
  // 1 to 5 for every series, anything else 0.
  int legendType = 0;
};

// The default axis text: drawn in 3-D (not flat), solid black, extrusion
// 0.1, a black material of shininess 90, and a bold upright font of 7.5
// points at 96 pixels per inch (720000 / the screen's pixels per inch, in
// ten-thousandths of a point, times ten).
void FormatAxisText(IDualTextEx* text);

// The default lighting: lighting on, the standard white scheme, the first
// light at (-2, -2, -0.5).
void FormatLightModel(IDualChart* chart);

// The overriding settings, with redraw held while they are made: the view's
// rotation, elevation, zoom and projection; the event manager's MouseMode
// (by dispatch id, 5) and, for mode 4, its five responses (ids 0 to 4) set
// to fire; the legend's mode and placement; every series' legend type.
void ApplyOverrides(IDualChart* chart, const ChartOverrides& overrides);

// The parts of the overrides the 3D widgets share: the view's rotation,
// elevation and zoom, and the projection when it is 0 or 1; the event
// manager's MouseMode by dispatch id (5) for modes 0 to 4 and, for mode 4,
// its five responses (ids 0 to 4) set to fire (2), nothing for other modes
// (an event manager without IDispatch raises E_POINTER).
void OverrideView(IDual3DView* view, float rotation, float elevation, float zoom, int projection);
void OverrideMouseMode(IDualEventManager* manager, int mode);

}  // namespace korvane::charts3d
