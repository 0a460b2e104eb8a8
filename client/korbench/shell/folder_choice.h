// A folder chosen in the shell's folder browser, for the studio's pages and
// dialogs that ask for one.
#pragma once

#include "platform/afx/afx.h"

// The browser over `owner` with the title and flags (BIF_...), opening at
// `folder` when that names a folder; on OK `folder` becomes the chosen
// folder without a trailing "/" or "\". False when cancelled or when the
// choice has no path.
bool ChooseFolder(HWND owner, const CString& title, UINT flags, CString& folder);
