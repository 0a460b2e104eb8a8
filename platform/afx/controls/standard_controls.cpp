/*
 * Wraps the Windows button, static, edit, list box and combo box controls in CWnd classes and
 * moves values between dialog controls and variables. Create makes the window; after that the
 * wrappers are mostly one SendMessageA each on m_hWnd, so the control itself holds the state and a
 * window must be attached before they are called. Messages a control sends its parent come back
 * through OnChildNotify, where owner-draw messages go to the control's own handlers and WM_COMMAND
 * and WM_NOTIFY go to its message map. The DDX_ functions copy in the direction m_bSaveAndValidate
 * gives, and the DDV_ functions then check the copied value and end the exchange when it is out of
 * bounds.
 */
#include "platform/afx/controls/standard_controls.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/afx/extension_module.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/crt_format.h"
#include "platform/kernel/resources.h"
#include "platform/user/bitmap_resources.h"

// The second argument must be the direct base class, since run-time type tests walk this chain: a
// CBitmapButton also counts as a CButton.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace korvane::afx {

// Offers a parent's notification to the control's own message map first. TRUE means a handler took
// it; messages other than WM_COMMAND and WM_NOTIFY return FALSE.
BOOL ReflectNotification(CCmdTarget* pControl, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT* pResult) {
  if (message == WM_COMMAND) {
    // The notification code goes in the low word and the reflected message in the high word, so a
    // control's own entries can't be mistaken for ordinary commands. The id is 0 because the
    // control is the target itself. The qualified call bypasses any OnCmdMsg override, which keeps
    // the notification from being routed on to other targets.
    return pControl->CCmdTarget::OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND),
                                          nullptr, nullptr);
  }
  if (message == WM_NOTIFY) {
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    LRESULT result = 0;
    // Handlers write their answer through this pointer, so a local takes its place when the caller
    // wants no result.
    AFX_NOTIFY notify{pResult != nullptr ? pResult : &result, pNMHDR};
    // MAKELONG keeps the low 16 bits of the code: NM_CLICK, which is -2, arrives as 0xFFFE.
    return pControl->CCmdTarget::OnCmdMsg(0, MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY),
                                          &notify, nullptr);
  }
  return FALSE;
}

}  // namespace korvane::afx

namespace {

// The owner-draw messages a list or combo box sends its parent, handled by
// the control's own virtuals.
template <class Control>
BOOL OwnerDrawNotify(Control* pControl, UINT message, LPARAM lParam, LRESULT* pResult) {
  // A template, so that one switch serves both the list box and the combo box through their own
  // members. TRUE tells the caller that the message is finished and must not be reflected as well.
  switch (message) {
    case WM_DRAWITEM:
      pControl->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      return TRUE;
    case WM_MEASUREITEM:
      pControl->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      return TRUE;
    case WM_COMPAREITEM:
      // The ordering is the message's result, so without a place to store it CompareItem isn't
      // called, though the message still counts as handled.
      if (pResult != nullptr) *pResult = pControl->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      return TRUE;
    case WM_DELETEITEM:
      pControl->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CreateControl(CWnd* pWnd, LPCTSTR lpszClass, LPCTSTR lpszText, DWORD dwStyle, const RECT& rect,
                   CWnd* pParentWnd, UINT nID) {
  // WS_CHILD is added here, so callers may leave it out; WS_VISIBLE is not, and a control created
  // without it stays hidden.
  return pWnd->CreateEx(0, lpszClass, lpszText, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

}  // namespace

// ------------------------------------------------------------------- CButton

CButton::~CButton() = default;

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return ::CreateControl(this, "Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// 0 is unchecked, 1 checked, and 2 the indeterminate state of a three-state button.
int CButton::GetCheck() const { return static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int nCheck) { ::SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
// A set of bits, to be tested with masks: a checked button that has the focus gives BST_CHECKED |
// BST_FOCUS, 1 + 8 = 9.
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0)); }
// Changes just the pushed look; the check state stays as it is and no click is reported.
void CButton::SetState(BOOL bHighlight) { ::SendMessageA(m_hWnd, BM_SETSTATE, static_cast<WPARAM>(bHighlight), 0); }
// The low byte holds the button's type and some flags; the bits above it, such as WS_CHILD, belong
// to the window in general.
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFF); }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) {
  ::SendMessageA(m_hWnd, BM_SETSTYLE, nStyle, static_cast<LPARAM>(bRedraw));
}
// Returns the bitmap shown before, or null if there was none, so that the caller can put it back
// or delete it.
HBITMAP CButton::SetBitmap(HBITMAP hBitmap) {
  return reinterpret_cast<HBITMAP>(::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
HBITMAP CButton::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
}
HICON CButton::SetIcon(HICON hIcon) {
  return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
}
// Draws nothing by default. A BS_OWNERDRAW button needs an override, because OnChildNotify reports
// WM_DRAWITEM as handled either way.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
  }
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}

// ------------------------------------------------------------- CBitmapButton

CBitmapButton::~CBitmapButton() = default;

// An id of 0 means that the state has no image of its own. The module is looked up for each id, so
// the four bitmaps may come from different modules.
BOOL CBitmapButton::LoadBitmaps(UINT nIDUp, UINT nIDSel, UINT nIDFocus, UINT nIDDisabled) {
  const auto load = [](UINT nID) -> HBITMAP {
    if (nID == 0) return nullptr;
    return ::LoadBitmapA(AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_BITMAP), MAKEINTRESOURCE(nID));
  };
  return LoadBitmaps(load(nIDUp), load(nIDSel), load(nIDFocus), load(nIDDisabled));
}

BOOL CBitmapButton::LoadBitmaps(HBITMAP hUp, HBITMAP hDown, HBITMAP hFocus, HBITMAP hDisabled) {
  // Attach needs an empty CBitmap, so the images of an earlier call are deleted first. The button
  // is therefore left without images when hUp is null.
  m_bitmap.DeleteObject();
  m_bitmapSel.DeleteObject();
  m_bitmapFocus.DeleteObject();
  m_bitmapDisabled.DeleteObject();
  if (hUp == nullptr) return FALSE;
  // From here the CBitmap members own the handles, and the caller must not delete them. The result
  // depends on hUp alone: a missing image for another state still gives TRUE, and DrawItem falls
  // back to the normal one.
  m_bitmap.Attach(hUp);
  if (hDown != nullptr) m_bitmapSel.Attach(hDown);
  if (hFocus != nullptr) m_bitmapFocus.Attach(hFocus);
  if (hDisabled != nullptr) m_bitmapDisabled.Attach(hDisabled);
  return TRUE;
}

// Attaches to an existing dialog control and makes it owner-drawn. It loads no images, so call
// LoadBitmaps before it if the button is to take the size of its bitmap; after a later
// LoadBitmaps, call SizeToContent directly.
BOOL CBitmapButton::AutoLoad(UINT nID, CWnd* pParent) {
  if (!SubclassDlgItem(nID, pParent)) return FALSE;
  // The low four bits hold one button type, not separate flags, so the old type is cleared before
  // the new one goes in. A default push button goes from 1 to 0x0B.
  ModifyStyle(0x0F, BS_OWNERDRAW);
  if (m_bitmap.m_hObject != nullptr) SizeToContent();
  return TRUE;
}

void CBitmapButton::SizeToContent() {
  BITMAP bm{};
  if (m_bitmap.m_hObject == nullptr || m_bitmap.GetObject(sizeof bm, &bm) == 0) return;
  // SWP_NOMOVE makes Windows ignore the two zeros, so the button keeps its top left corner and
  // takes just the size of the normal image.
  SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Selected wins over focused, and focused over disabled. A state without an image falls through to
// the next test, so a pressed, focused button with no selected image shows the focus image, and
// the normal image is the last resort.
void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CBitmap* pBitmap = &m_bitmap;
  const UINT state = lpDIS->itemState;
  if ((state & ODS_SELECTED) != 0 && m_bitmapSel.m_hObject != nullptr) {
    pBitmap = &m_bitmapSel;
  } else if ((state & ODS_FOCUS) != 0 && m_bitmapFocus.m_hObject != nullptr) {
    pBitmap = &m_bitmapFocus;
  } else if ((state & ODS_DISABLED) != 0 && m_bitmapDisabled.m_hObject != nullptr) {
    pBitmap = &m_bitmapDisabled;
  }
  if (pBitmap->m_hObject == nullptr) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CDC memDC;
  memDC.CreateCompatibleDC(pDC);
  CBitmap* pOld = memDC.SelectObject(pBitmap);
  const CRect rect(lpDIS->rcItem);
  // Copies pixel for pixel from the bitmap's top left corner with no scaling: an 80 by 30 button
  // shows at most the first 80 by 30 pixels of a larger image.
  pDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memDC, 0, 0, SRCCOPY);
  // The bitmap has to leave the memory DC before that DC goes away: GDI can't delete a bitmap that
  // is still selected, nor select it into a second DC.
  memDC.SelectObject(pOld);
}

// ------------------------------------------------------------------- CStatic

CStatic::~CStatic() = default;

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return ::CreateControl(this, "Static", lpszText, dwStyle, rect, pParentWnd, nID);
}
// STM_SETICON takes the icon in wParam, unlike the button's BM_SETIMAGE, which has it in lParam.
// The result is the previous icon, or null.
HICON CStatic::SetIcon(HICON hIcon) {
  return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0));
}
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, STM_GETICON, 0, 0)); }
BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}

// --------------------------------------------------------------------- CEdit

CEdit::~CEdit() = default;

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return ::CreateControl(this, "Edit", "", dwStyle, rect, pParentWnd, nID);
}
// Passing pointers gives full 32-bit positions, which the packed result of the other overload
// can't hold. The end is the position after the last selected character, so equal values mean a
// caret with no selection.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  nStartChar = static_cast<int>(start);
  nEndChar = static_cast<int>(end);
}
// Start in the low word and end in the high word: characters 3 up to 7 give 0x00070003. Positions
// above 65535 don't fit and the control returns -1; use the overload with two references for long
// texts.
DWORD CEdit::GetSel() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_GETSEL, 0, 0)); }
// 0 and -1 select the whole text; a start of -1 removes the selection.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  ::SendMessageA(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
  // EM_SETSEL alone doesn't scroll, so the caret could end up out of view without this second
  // message.
  if (!bNoScroll) ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
}
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
  ::SendMessageA(m_hWnd, EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
}
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0)); }
int CEdit::CharFromPos(CPoint pt) const {
  return static_cast<int>(::SendMessageA(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)));
}
BOOL CEdit::Undo() { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_UNDO, 0, 0)); }
void CEdit::EmptyUndoBuffer() { ::SendMessageA(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
void CEdit::Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
void CEdit::Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
void CEdit::Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }
void CEdit::Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
// Limits what the user can type or paste, not text the program sets. 0 selects the control's own
// maximum.
void CEdit::LimitText(int nChars) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
int CEdit::GetLineCount() const { return static_cast<int>(::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
// The control reads the buffer's size from its first WORD, so the buffer must have room for two
// bytes; smaller sizes return 0 untouched. EM_GETLINE adds no terminating null, so the caller must
// end the text at the returned length.
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
  if (nMaxLength < 2) return 0;
  *reinterpret_cast<WORD*>(lpszBuffer) = static_cast<WORD>(nMaxLength);
  return static_cast<int>(::SendMessageA(m_hWnd, EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}
// Gives the index of the line's first character; -1 asks for the line with the caret. A line past
// the end returns -1.
int CEdit::LineIndex(int nLine) const {
  return static_cast<int>(::SendMessageA(m_hWnd, EM_LINEINDEX, static_cast<WPARAM>(nLine), 0));
}
// EM_LINELENGTH reads its argument as a character index, so nLine is a position within the line,
// such as LineIndex returns, and not a line number.
int CEdit::LineLength(int nLine) const {
  return static_cast<int>(::SendMessageA(m_hWnd, EM_LINELENGTH, static_cast<WPARAM>(nLine), 0));
}
int CEdit::LineFromChar(int nIndex) const {
  return static_cast<int>(::SendMessageA(m_hWnd, EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex), 0));
}
BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL bModified) { ::SendMessageA(m_hWnd, EM_SETMODIFY, static_cast<WPARAM>(bModified), 0); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_SETREADONLY, static_cast<WPARAM>(bReadOnly), 0));
}
// The step through unsigned char stops sign extension: where char is signed, 0x95 would otherwise
// reach the control as 0xFFFFFF95. A 0 makes the text readable again.
void CEdit::SetPasswordChar(TCHAR ch) {
  ::SendMessageA(m_hWnd, EM_SETPASSWORDCHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)), 0);
}
BOOL CEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}

// ------------------------------------------------------------------ CListBox

CListBox::~CListBox() = default;

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return ::CreateControl(this, "ListBox", "", dwStyle, rect, pParentWnd, nID);
}
// Shared by the list box and combo box members below, and usable just there because it names
// m_hWnd. The result is cut to int, so the item data getters, whose values can be as wide as a
// pointer, call SendMessageA themselves. Pointer arguments need a reinterpret_cast to LPARAM
// first, since static_cast won't convert them.
#define KOR_LB(message, w, l) static_cast<int>(::SendMessageA(m_hWnd, message, static_cast<WPARAM>(w), static_cast<LPARAM>(l)))
int CListBox::GetCount() const { return KOR_LB(LB_GETCOUNT, 0, 0); }
int CListBox::GetCurSel() const { return KOR_LB(LB_GETCURSEL, 0, 0); }
// For single-selection lists. -1 clears the selection, and LB_ERR comes back in that case too
// although nothing failed.
int CListBox::SetCurSel(int nSelect) { return KOR_LB(LB_SETCURSEL, nSelect, 0); }
int CListBox::GetSel(int nIndex) const { return KOR_LB(LB_GETSEL, nIndex, 0); }
// LB_SETSEL has its arguments the other way round: the flag in wParam and the index in lParam. It
// works on multiple-selection lists, where an index of -1 changes all the items.
int CListBox::SetSel(int nIndex, BOOL bSelect) { return KOR_LB(LB_SETSEL, bSelect, nIndex); }
int CListBox::GetSelCount() const { return KOR_LB(LB_GETSELCOUNT, 0, 0); }
int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const {
  return KOR_LB(LB_GETSELITEMS, nMaxItems, reinterpret_cast<LPARAM>(rgIndex));
}
int CListBox::GetTopIndex() const { return KOR_LB(LB_GETTOPINDEX, 0, 0); }
UINT CListBox::GetHorizontalExtent() const { return static_cast<UINT>(KOR_LB(LB_GETHORIZONTALEXTENT, 0, 0)); }
void CListBox::SetHorizontalExtent(int cxExtent) { ::SendMessageA(m_hWnd, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(cxExtent), 0); }
int CListBox::SetTopIndex(int nIndex) { return KOR_LB(LB_SETTOPINDEX, nIndex, 0); }
// A bad index gives LB_ERR, which is -1 and can't be told from an item that stores -1.
DWORD_PTR CListBox::GetItemData(int nIndex) const {
  return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return KOR_LB(LB_SETITEMDATA, nIndex, static_cast<LPARAM>(dwItemData));
}
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
  return KOR_LB(LB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect));
}
int CListBox::GetItemHeight(int nIndex) const { return KOR_LB(LB_GETITEMHEIGHT, nIndex, 0); }
// The buffer must hold GetTextLen(nIndex) characters and the null; the message carries no size to
// stop at.
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const {
  return KOR_LB(LB_GETTEXT, nIndex, reinterpret_cast<LPARAM>(lpszBuffer));
}
void CListBox::GetText(int nIndex, CString& rString) const {
  // The length comes first because LB_GETTEXT can't be told the buffer's size. A bad index gives a
  // negative length and so an empty string; "abc" gives 3 and a buffer of 4, with room for the
  // null.
  const int nLength = GetTextLen(nIndex);
  if (nLength < 0) {
    rString.Empty();
    return;
  }
  GetText(nIndex, rString.GetBuffer(nLength + 1));
  rString.ReleaseBuffer(nLength);
}
int CListBox::GetTextLen(int nIndex) const { return KOR_LB(LB_GETTEXTLEN, nIndex, 0); }
int CListBox::AddString(LPCTSTR lpszItem) { return KOR_LB(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)); }
int CListBox::DeleteString(UINT nIndex) { return KOR_LB(LB_DELETESTRING, nIndex, 0); }
// Inserts exactly at nIndex, or at the end for -1, and doesn't sort even in an LBS_SORT list,
// where AddString would.
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem) {
  return KOR_LB(LB_INSERTSTRING, nIndex, reinterpret_cast<LPARAM>(lpszItem));
}
void CListBox::ResetContent() { ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0); }
// Matches items that begin with the text, ignoring case. The search starts after nStartAfter and
// wraps round to the top; -1 searches from the first item.
int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const {
  return KOR_LB(LB_FINDSTRING, nStartAfter, reinterpret_cast<LPARAM>(lpszItem));
}
int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
  return KOR_LB(LB_FINDSTRINGEXACT, nIndexStart, reinterpret_cast<LPARAM>(lpszFind));
}
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem) {
  return KOR_LB(LB_SELECTSTRING, nStartAfter, reinterpret_cast<LPARAM>(lpszItem));
}
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// 0 ranks the items as equal, so a sorted owner-draw list without strings needs an override to get
// an order.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Owner-draw messages end here; what remains goes to the control's message map.
  if (OwnerDrawNotify(this, message, lParam, pResult)) return TRUE;
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}

// ----------------------------------------------------------------- CComboBox

CComboBox::~CComboBox() = default;

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return ::CreateControl(this, "ComboBox", "", dwStyle, rect, pParentWnd, nID);
}
int CComboBox::GetCount() const { return KOR_LB(CB_GETCOUNT, 0, 0); }
int CComboBox::GetCurSel() const { return KOR_LB(CB_GETCURSEL, 0, 0); }
int CComboBox::SetCurSel(int nSelect) { return KOR_LB(CB_SETCURSEL, nSelect, 0); }
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, CB_GETEDITSEL, 0, 0)); }
// Both positions travel as 16-bit halves of one value. 0 and -1 select the whole edit text; a
// start of -1 removes the selection.
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
  return KOR_LB(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar));
}
BOOL CComboBox::LimitText(int nMaxChars) { return KOR_LB(CB_LIMITTEXT, nMaxChars, 0); }
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
  return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return KOR_LB(CB_SETITEMDATA, nIndex, static_cast<LPARAM>(dwItemData));
}
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
  return KOR_LB(CB_GETLBTEXT, nIndex, reinterpret_cast<LPARAM>(lpszText));
}
// Works as CListBox::GetText does: length first, empty string for a bad index, then the text
// through the raw overload.
void CComboBox::GetLBText(int nIndex, CString& rString) const {
  const int nLength = GetLBTextLen(nIndex);
  if (nLength < 0) {
    rString.Empty();
    return;
  }
  GetLBText(nIndex, rString.GetBuffer(nLength + 1));
  rString.ReleaseBuffer(nLength);
}
int CComboBox::GetLBTextLen(int nIndex) const { return KOR_LB(CB_GETLBTEXTLEN, nIndex, 0); }
int CComboBox::AddString(LPCTSTR lpszString) { return KOR_LB(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)); }
int CComboBox::DeleteString(UINT nIndex) { return KOR_LB(CB_DELETESTRING, nIndex, 0); }
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
  return KOR_LB(CB_INSERTSTRING, nIndex, reinterpret_cast<LPARAM>(lpszString));
}
void CComboBox::ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }
int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const {
  return KOR_LB(CB_FINDSTRING, nStartAfter, reinterpret_cast<LPARAM>(lpszString));
}
int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
  return KOR_LB(CB_FINDSTRINGEXACT, nIndexStart, reinterpret_cast<LPARAM>(lpszFind));
}
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
  return KOR_LB(CB_SELECTSTRING, nStartAfter, reinterpret_cast<LPARAM>(lpszString));
}
void CComboBox::ShowDropDown(BOOL bShowIt) { ::SendMessageA(m_hWnd, CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt), 0); }
BOOL CComboBox::GetDroppedState() const { return KOR_LB(CB_GETDROPPEDSTATE, 0, 0); }
// The caller sets pcbi->cbSize before the call, as Windows requires for this structure.
BOOL CComboBox::GetComboBoxInfo(PCOMBOBOXINFO pcbi) const {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(pcbi)));
}
int CComboBox::GetDroppedWidth() const { return KOR_LB(CB_GETDROPPEDWIDTH, 0, 0); }
// This is the least width of the list; the drop-down is never narrower than the combo box itself.
int CComboBox::SetDroppedWidth(UINT nWidth) { return KOR_LB(CB_SETDROPPEDWIDTH, nWidth, 0); }
// -1 asks for the height of the selection field instead of a list item.
int CComboBox::GetItemHeight(int nIndex) const { return KOR_LB(CB_GETITEMHEIGHT, nIndex, 0); }
UINT CComboBox::GetHorizontalExtent() const { return static_cast<UINT>(KOR_LB(CB_GETHORIZONTALEXTENT, 0, 0)); }
void CComboBox::SetHorizontalExtent(UINT nExtent) { ::SendMessageA(m_hWnd, CB_SETHORIZONTALEXTENT, nExtent, 0); }
#undef KOR_LB
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (OwnerDrawNotify(this, message, lParam, pResult)) return TRUE;
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}

// -------------------------------------------------------------- data exchange

namespace {

// A validation failure: the message, then the exchange ends on the control.
[[noreturn]] void FailWith(CDataExchange* pDX, const CString& message) {
  // The message has to come before Fail, which doesn't return here.
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  pDX->Fail();
}

template <class Number, class Parse>
void ExchangeNumber(CDataExchange* pDX, int nIDC, Number& value, const char* format, Parse parse,
                    const char* prompt) {
  // The shared body of the numeric DDX_Text overloads, which supply the format, the parser and the
  // prompt. When there is no control, value stays as it was.
  const HWND hControl = pDX->PrepareCtrl(nIDC);
  if (hControl == nullptr) return;
  if (!pDX->m_bSaveAndValidate) {
    ::SetWindowTextA(hControl, korvane::CrtFormat(format, value).c_str());
    return;
  }
  char text[64] = {};
  ::GetWindowTextA(hControl, text, sizeof text);
  // Blanks at both ends are dropped, so "  42 " becomes "42" and a field of blanks becomes the
  // empty string, which the parsers refuse. The npos test is needed because substr throws for a
  // start past the end.
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  size_t first = trimmed.find_first_not_of(' ');
  trimmed = first == std::string::npos ? std::string() : trimmed.substr(first);
  // Parsing goes into a local, so a refused entry leaves the caller's variable unchanged.
  Number parsed{};
  if (!parse(trimmed, parsed)) FailWith(pDX, prompt);
  value = parsed;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  ExchangeNumber(pDX, nIDC, value, "%d", [](const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so a leftover value from an earlier call
    // would make good input fail.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // The end test refuses trailing characters: "12abc" stops at the a. Parsing in 64 bits lets
    // 2147483648 be read whole and then refused for its range.
    if (*end != '\0' || errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    out = static_cast<int>(parsed);
    return true;
  }, "Please enter an integer.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  ExchangeNumber(pDX, nIDC, value, "%u", [](const std::string& text, UINT& out) {
    // strtoull accepts a minus sign and wraps the value, so "-18446744073709551615" would come out
    // as 1 and pass the range test.
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || parsed > UINT32_MAX) return false;
    out = static_cast<UINT>(parsed);
    return true;
  }, "Please enter a positive integer.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  // 15 significant digits keep 0.1 from showing as 0.10000000000000001. Exponents can be typed
  // too: "1e3" is read as 1000.
  ExchangeNumber(pDX, nIDC, value, "%.15g", [](const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0';
  }, "Please enter a number.");
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND hControl = pDX->PrepareCtrl(nIDC);
  if (hControl == nullptr) return;
  // -1 remains when no button in the group is checked.
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group: the buttons from nIDC until the next WS_GROUP.
  int nButton = 0;
  // The test comes at the end because the first button normally carries WS_GROUP itself and would
  // stop the loop at once. With the second of three buttons checked, value becomes 1; going the
  // other way, a value of -1 matches no position and unchecks them all.
  do {
    if (pDX->m_bSaveAndValidate) {
      if (::SendMessageA(hControl, BM_GETCHECK, 0, 0) == BST_CHECKED) value = nButton;
    } else {
      ::SendMessageA(hControl, BM_SETCHECK, nButton == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++nButton;
    hControl = ::GetWindow(hControl, GW_HWNDNEXT);
  } while (hControl != nullptr && (::GetWindowLongA(hControl, GWL_STYLE) & WS_GROUP) == 0);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  const HWND hControl = pDX->PrepareCtrl(nIDC);
  if (hControl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    // With no selection this stores LB_ERR, -1, and sending -1 back clears the selection, so the
    // empty state survives a round trip.
    index = static_cast<int>(::SendMessageA(hControl, LB_GETCURSEL, 0, 0));
  } else {
    ::SendMessageA(hControl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  const HWND hControl = pDX->PrepareCtrl(nIDC);
  if (hControl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    // CB_ERR is -1 as well, so no selection is stored as -1 here too.
    index = static_cast<int>(::SendMessageA(hControl, CB_GETCURSEL, 0, 0));
  } else {
    ::SendMessageA(hControl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  const HWND hControl = pDX->PrepareCtrl(nIDC);
  if (hControl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    const int nIndex = static_cast<int>(::SendMessageA(hControl, LB_GETCURSEL, 0, 0));
    // Emptied first, so a list without a selection gives an empty string and not the old value. In
    // the other direction the first item that begins with value is selected: "Red" picks "Redwood"
    // if that comes first.
    value.Empty();
    if (nIndex >= 0) {
      const int nLength = static_cast<int>(::SendMessageA(hControl, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0));
      ::SendMessageA(hControl, LB_GETTEXT, static_cast<WPARAM>(nIndex),
                     reinterpret_cast<LPARAM>(value.GetBuffer(nLength + 1)));
      value.ReleaseBuffer(nLength);
    }
  } else {
    ::SendMessageA(hControl, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  }
}

// On loading, an item that begins with the value is selected; when there is none, CB_ERR leads to
// the text being set directly, which lets an editable combo box show a value that isn't in its
// list.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  const HWND hControl = pDX->PrepareCtrl(nIDC);
  if (hControl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    // The edit's text (or the selected item's, for a drop-down list).
    const int nLength = ::GetWindowTextLengthA(hControl);
    ::GetWindowTextA(hControl, value.GetBuffer(nLength + 1), nLength + 1);
    value.ReleaseBuffer(nLength);
  } else if (::SendMessageA(hControl, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
    ::SetWindowTextA(hControl, value);
  }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // An exchange runs many times over a dialog's life, but a control is attached once; later calls
  // stop here, whichever way the data goes.
  if (rControl.m_hWnd != nullptr) return;
  const HWND hControl = pDX->PrepareCtrl(nIDC);
  if (hControl != nullptr) rControl.SubclassWindow(hControl);
}

// Like the other DDV_ functions, this acts on saving alone and must follow the DDX_ call for the
// same variable, or it would check the old value. A text of exactly nChars characters passes.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->m_bSaveAndValidate && value.GetLength() > nChars)
    FailWith(pDX, korvane::CrtFormat("Enter no more than %d characters.", nChars).c_str());
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  // Both bounds are allowed: with 1 and 10, the value 10 passes and 11 fails.
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    FailWith(pDX, korvane::CrtFormat("Please enter an integer between %d and %d.", minVal, maxVal).c_str());
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    FailWith(pDX, korvane::CrtFormat("Please enter an integer between %u and %u.", minVal, maxVal).c_str());
}

// The message shows the bounds with %g, so at six significant digits a bound of 0.12345678 reads
// 0.123457, while the test uses the full value.
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    FailWith(pDX, korvane::CrtFormat("Please enter a number between %g and %g.", minVal, maxVal).c_str());
}
