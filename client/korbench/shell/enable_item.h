#pragma once

#include "platform/afx/wnd.h"

// Enables or disables the control `id` of a dialog or page.
inline void EnableItem(const CWnd* dialog, int id, bool on) {
  ::EnableWindow(::GetDlgItem(dialog->GetSafeHwnd(), id), on);
}
