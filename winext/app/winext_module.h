// Winext's module: when Winext is loaded, its entry function loads the shared
// resource library "sharedres.dll" from Winext's own folder and links it into
// the application's resource chain as Winext's resources, so that the texts,
// dialogs and bitmaps Winext asks for by number come from it; without it
// Winext refuses to load (and so does every program that links it).
#pragma once

#include "platform/afx/cstring.h"
#include "platform/kernel/win_types.h"

// Links Winext's resources into the resource chain once more, for a caller
// with a chain of its own (the viewer control calls it while it starts).
// Loads the shared resource library first when Winext holds none; when that
// fails nothing is linked.
void DllLinkWinextResources();
// Ends every link that holds the shared resource library and frees the
// library, once.
void DllUnlinkWinextResources();

// Winext's own module handle.
HINSTANCE GetWinextModule();
// String nID from the current resource module or, failing that, from the
// resource chain, where the shared resource library sits; empty when no
// module has it.
CString LoadWinextString(UINT nID);
