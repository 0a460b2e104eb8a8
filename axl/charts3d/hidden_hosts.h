// The studio's hidden 3D chart and 3D widgets: a chart or widget object
// with its host window outside any scene (axl/controls/hidden_host.h),
// whose control a script can be run against through the host's
// GetDispatch.
#pragma once

#include "axl/charts3d/chart3d_obj.h"
#include "axl/charts3d/clock3d_obj.h"
#include "axl/charts3d/legend3d_obj.h"
#include "axl/charts3d/text3d_obj.h"

// A chart of the name in a hidden 10 x 10 child of the desktop window, its
// control made as in a scene; false (out unchanged) when it cannot be made.
bool CreateDynamicChart3D(const CString& name, KcChart3DHost** host);
// Destroys the host and its control and releases the chart; false for no
// host.
bool ReleaseDynamicChart3D(KcChart3DHost* host);

// A 3D text, clock or legend in a hidden host, and its release, as the
// chart's above.
bool CreateDynamicText3D(const CString& name, KcText3DHost** host);
bool ReleaseDynamicText3D(KcText3DHost* host);
bool CreateDynamicClock3D(const CString& name, KcClock3DHost** host);
bool ReleaseDynamicClock3D(KcClock3DHost* host);
bool CreateDynamicLegend3D(const CString& name, KcLegend3DHost** host);
bool ReleaseDynamicLegend3D(KcLegend3DHost* host);
