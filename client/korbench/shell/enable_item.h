#pragma once

#include "platform/afx/wnd.h"

// Enables or disables the control `id` of a dialog or page. A control that
// goes disabled while it has the focus hands the focus to the next control
// first, so that the dialog's keys (Return, Escape, Tab) still reach it.
inline void EnableItem(const CWnd* dialog, int id, bool on) {
  const HWND control = ::GetDlgItem(dialog->GetSafeHwnd(), id);
  if (!on && control != nullptr && ::GetFocus() == control) {
    const HWND root = ::GetAncestor(control, GA_ROOT);
    const HWND next = ::GetNextDlgTabItem(root, control, FALSE);
    if (next != nullptr && next != control) ::SetFocus(next);
  }
  ::EnableWindow(control, on);
}
