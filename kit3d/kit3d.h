// The Korvane 3D kit: our own 3D chart control, which the chart objects of
// the action language drive as they would the outside kit's control. Its
// interfaces are in kit3d_interfaces.h.
//
// RegisterKit3DClasses makes the kit's classes known to the process (once),
// so that creating the chart class by its class id, from a dialog template
// or by CoCreateInstance, makes our control. Nothing is written to the
// registry.
#pragma once

#include "platform/ole/com_base.h"

// The legend, text and clock controls (NLegend, N3dText and NClock:
// legend_control.h, text_control.h, clock_control.h) and the controls'
// View property page (view_page.h) are registered beside it.
// The chart control's class (N3dChart).
inline constexpr CLSID CLSID_N3dChart = {
    0xB5CE1CD3, 0x3AB9, 0x11D3, {0x95, 0x02, 0x52, 0x54, 0x00, 0xE6, 0x1E, 0xDC}};

void RegisterKit3DClasses();

namespace korvane::kit3d {

// A new chart control asked for the interface.
HRESULT CreateChartControl(REFIID riid, void** ppv);

}  // namespace korvane::kit3d
