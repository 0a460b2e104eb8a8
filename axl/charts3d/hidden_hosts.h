// The studio's hidden 3D chart: a chart object with its host window outside
// any scene (axl/controls/hidden_host.h), whose control a script can be run
// against through KcChart3DHost::GetDispatch.
#pragma once

#include "axl/charts3d/chart3d_obj.h"

// A chart of the name in a hidden 10 x 10 child of the desktop window, its
// control made as in a scene; false (out unchanged) when it cannot be made.
bool CreateDynamicChart3D(const CString& name, KcChart3DHost** host);
// Destroys the host and its control and releases the chart; false for no
// host.
bool ReleaseDynamicChart3D(KcChart3DHost* host);
