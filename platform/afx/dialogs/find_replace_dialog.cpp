/*
 * Fills the FINDREPLACEA block that FindTextA works from and ties the object's life to its
 * window's. The constructor points the block at the object's own text buffer, Create copies the
 * search text there before it opens the dialog, and PostNcDestroy deletes the object only after
 * Create has succeeded.
 */
#include "platform/afx/dialogs/find_replace_dialog.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CFindReplaceDialog, CCommonDialog)

CFindReplaceDialog::CFindReplaceDialog() : CCommonDialog(nullptr), m_fr{} {
  m_fr.lStructSize = sizeof m_fr;
  m_fr.lpstrFindWhat = m_szFindWhat;
  m_fr.wFindWhatLen = sizeof m_szFindWhat;
  // The message leads back to the object.
  m_fr.lCustData = reinterpret_cast<LPARAM>(this);
  m_fr.Flags = FR_ENABLEHOOK;
  m_fr.lpfnHook = AfxCommDlgProc;
}

BOOL CFindReplaceDialog::Create(BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR, DWORD dwFlags,
                                CWnd* pParentWnd) {
  if (!bFindDialogOnly) return FALSE;
  m_pParentWnd = pParentWnd;
  if (lpszFindWhat != nullptr) {
    size_t length = std::strlen(lpszFindWhat);
    // At most 127 bytes fit before the zero. If a three-byte UTF-8 character starts at byte 126,
    // byte 127 is a continuation byte, so the cut moves back to 126 and drops the character whole.
    if (length >= sizeof m_szFindWhat) {
      // Cut to fit without splitting a character.
      length = sizeof m_szFindWhat - 1;
      while (length > 0 && (static_cast<unsigned char>(lpszFindWhat[length]) & 0xC0) == 0x80) --length;
    }
    std::memcpy(m_szFindWhat, lpszFindWhat, length);
    m_szFindWhat[length] = '\0';
  }
  // The caller's flags replace the constructor's, so the hook bit must be set again for lpfnHook
  // to stay in use.
  m_fr.Flags = dwFlags | FR_ENABLEHOOK;
  CWnd* pOwner = pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd();
  m_fr.hwndOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
  HWND hWnd;
  {
    korvane::afx::ScopedWindowCreationHook hook(this);
    hWnd = ::FindTextA(&m_fr);
  }
  m_bShown = hWnd != nullptr;
  return m_bShown ? TRUE : FALSE;
}

CFindReplaceDialog* CFindReplaceDialog::GetNotifier(LPARAM lParam) {
  const auto* fr = reinterpret_cast<const FINDREPLACEA*>(lParam);
  return fr != nullptr ? reinterpret_cast<CFindReplaceDialog*>(fr->lCustData) : nullptr;
}

void CFindReplaceDialog::PostNcDestroy() {
  // A window that failed while it was made leaves the object to the caller.
  if (m_bShown) delete this;
}
