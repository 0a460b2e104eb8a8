#include "winext/controls/rich_edit_ctrl_ex.h"

#include "platform/user/rich_edit.h"

namespace {

constexpr UINT kRichTextWithMultiLevelUndo = 0x22;
constexpr DWORD kAutoFontOption = 0x2;

}  // namespace

BOOL CRichEditCtrlEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The rich edit classes are part of the window system here: there is no
  // library to load first.
  if (!CWnd::CreateEx(0, RICHEDIT_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  SendMessage(EM_SETTEXTMODE, kRichTextWithMultiLevelUndo, 0);
  const DWORD options = static_cast<DWORD>(SendMessage(EM_GETLANGOPTIONS, 0, 0));
  SendMessage(EM_SETLANGOPTIONS, 0, static_cast<LPARAM>(options ^ kAutoFontOption));
  return TRUE;
}
