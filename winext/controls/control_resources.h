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
// Registers, once per process and in Winext's instance, a window class whose
// procedure only calls the default one: double clicks, redrawn when sized,
// the window colour behind it and the system cursor given. It is global,
// because the class library creates windows with the program's instance.
bool RegisterPlainWindowClass(LPCSTR lpszClassName, LPCSTR lpszCursor);

}  // namespace winext
