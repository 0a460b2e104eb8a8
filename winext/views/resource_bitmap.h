// Bitmaps of the window extension library's windows, loaded by number from
// the resource chain (the shared resource library and the program's own).
#pragma once

#include "platform/afx/gdi_objects.h"

// Loads bitmap `id` of the module of the resource chain that holds it into
// `bitmap` (emptied first). FALSE when no module holds it.
BOOL LoadChainBitmap(CBitmap& bitmap, UINT id);
