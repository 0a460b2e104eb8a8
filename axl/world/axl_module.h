// Axl's module: when Axl is loaded, its entry function loads the shared
// resource library "sharedres.dll" from Axl's own folder and links it into
// the application's resource chain as Axl's resources; without it Axl refuses
// to load.
#pragma once

#include "platform/afx/cstring.h"

// Links the shared resource library into the calling program's resource chain
// a second time (the viewer control calls it at start-up), loading it first
// when Axl holds none; when that fails nothing is linked.
extern "C" void DllLinkAxlResources();
// Ends both links and frees the resource library, once.
extern "C" void DllUnlinkAxlResources();

// String nID of Axl's texts: from the current resource module or the
// resource chain. Empty when no module has it.
CString LoadAxlString(UINT nID);
// The module that holds Axl's code.
HINSTANCE GetAxlModule();
