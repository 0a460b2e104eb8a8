// Dockui's module: when Dockui is loaded, its entry function loads the shared
// resource library "sharedres.dll" from Dockui's own folder and joins it to
// the program's resource chain as Dockui's resources, so that the bars'
// templates, glyphs and texts are found by number; without it Dockui refuses
// to load (and so does every program that links it).
#pragma once

#include "platform/afx/cstring.h"
#include "platform/kernel/win_types.h"

// Dockui's own module handle.
HINSTANCE GetDockuiModule();
// String nID from the current resource module or, failing that, from the
// resource chain; empty when no module has it.
CString LoadDockuiString(UINT nID);
