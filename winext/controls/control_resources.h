// Resources the controls take from the resource chain (the shared resource
// library sits in it once Winext is loaded).
#pragma once

#include "platform/afx/cstring.h"
#include "platform/kernel/win_types.h"

namespace winext {

// Bitmap nID of the first module of the chain that has it; null when none has.
HBITMAP LoadChainBitmap(UINT nID);
// Cursor nID of the chain, or null.
HCURSOR LoadChainCursor(UINT nID);

}  // namespace winext
