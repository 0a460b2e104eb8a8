/*
 * Makes rich edit windows only when the system has the wide rich edit class: one lookup, kept for
 * later calls, decides it, and creation returns FALSE before making a window if the class is
 * absent.
 */
#include "winext/controls/rich_edit_ctrl_ex.h"

#include "platform/user/rich_edit.h"

bool LoadRichEdit20() {
  static const bool available = [] {
    WNDCLASSA richEditClass{};
    return ::GetClassInfoA(nullptr, RICHEDIT_CLASSW, &richEditClass) != FALSE;
  }();
  return available;
}

BOOL CRichEditCtrlEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!LoadRichEdit20()) return FALSE;
  if (!CWnd::CreateEx(0, RICHEDIT_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  SendMessage(EM_SETTEXTMODE, TM_RICHTEXT | TM_MULTICODEPAGE, 0);
  const DWORD options = static_cast<DWORD>(SendMessage(EM_GETLANGOPTIONS, 0, 0));
  SendMessage(EM_SETLANGOPTIONS, 0, static_cast<LPARAM>(options ^ IMF_AUTOFONT));
  return TRUE;
}
