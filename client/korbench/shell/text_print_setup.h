// The printing of the code view, the SQL page and the data sheet takes a
// page setup of the world (text, or data sheet): its paper and orientation
// go into the application's printer settings, and a printer context made
// already follows them.
#pragma once

#include "gpk/canvas/page_setup.h"
#include "platform/afx/afx.h"

inline void ApplyTextPageSetup(const KcPageSetup& setup, HGLOBAL devMode, HDC printer) {
  auto* mode = static_cast<LPDEVMODEA>(::GlobalLock(devMode));
  if (mode == nullptr) return;
  mode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
  mode->dmPaperSize = setup.GetPaperSize();
  mode->dmOrientation = setup.IsLandscape() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (printer != nullptr) ::ResetDCA(printer, mode);
  ::GlobalUnlock(devMode);
}
