/*
 * Draws a check button from a shared bitmap, runs a popup text box, limits a path field and keeps
 * combo and list boxes wide enough to scroll to their longest string. The popup's edit holds the
 * mouse capture, so it sees presses outside itself and tells its parent window to close. The path
 * field refuses bad keys as they are typed, then checks the whole text again after a change. A
 * combo box gets its scroll bar by having its window destroyed and rebuilt, so its strings are
 * copied out and loaded back; a list box only has its extent adjusted.
 */
#include "winext/controls/small_controls.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "datapak/ui_utilities.h"
#include "gpk/canvas/platform_utils.h"
#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/module_state.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "resources/sharedres/winext_controls.h"
#include "winext/app/winext_module.h"
#include "winext/controls/control_resources.h"

namespace {

constexpr char kOverlapClass[] = "KOROVERLAP";
// An image in the strip is a 2-pixel left edge, a 12-pixel middle and a 2-pixel right edge, 16 in
// all. These widths have to change together, and with the bitmap.
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 23;
constexpr int kImageEdge = 2;
constexpr int kImageMiddle = 12;
// Added to measured text widths before they are compared with a client width or set as an extent.
constexpr int kExtentPad = 6;

// A display context for measuring text.
bool MakeDisplayIC(CDC& dc) { return dc.CreateIC("DISPLAY", nullptr, nullptr, nullptr) != FALSE; }

// Each string of an array, or of a list up to its first null entry.
template <typename Add>
void ForEachString(const CStringArray* pStrings, const Add& add) {
  if (pStrings == nullptr) return;
  for (INT_PTR i = 0; i < pStrings->GetSize(); ++i) add(pStrings->GetAt(i));
}

template <typename Add>
void ForEachString(const KcStringDLP* pStrings, const Add& add) {
  if (pStrings == nullptr) return;
  for (POSITION pos = pStrings->GetHeadPosition(); pos != nullptr;) {
    const CString* pString = pStrings->GetNext(pos);
    if (pString == nullptr) break;
    add(*pString);
  }
}

}  // namespace

// ============================================================ check button

CFont KcCheckButton::m_font;
CFont KcCheckButton::m_boldFont;
CBitmap KcCheckButton::m_bmpButtons;
bool KcCheckButton::m_initClass = false;

KcCheckButton::KcCheckButton() { InitButton(); }

KcCheckButton::~KcCheckButton() = default;

// Makes the fonts and the bitmap that all check buttons share. Each handle is tested before it is
// made and the flag is set last, so if a step throws, the next constructor resumes with what is
// still lacking instead of creating the finished parts twice.
void KcCheckButton::InitButton() {
  if (m_initClass) return;
  LOGFONTA lf{};
  ::GetObjectA(::GetStockObject(ANSI_VAR_FONT), sizeof(lf), &lf);
  LOGFONTA made{};
  // A negative height asks for a character height of 12 units, not a cell height. Only the
  // character set and face name are taken from the stock font.
  made.lfHeight = -12;
  made.lfWeight = FW_NORMAL;
  made.lfCharSet = lf.lfCharSet;
  memcpy(made.lfFaceName, lf.lfFaceName, sizeof(made.lfFaceName));
  if (m_font.GetSafeHandle() == nullptr && !m_font.CreateFontIndirect(&made)) AfxThrowMemoryException();
  made.lfWeight = FW_BOLD;
  if (m_boldFont.GetSafeHandle() == nullptr && !m_boldFont.CreateFontIndirect(&made)) AfxThrowMemoryException();
  if (m_bmpButtons.GetSafeHandle() == nullptr) {
    const HBITMAP hBitmap = winext::LoadChainBitmap(IDB_CHECK_BUTTON);
    if (hBitmap == nullptr) AfxThrowMemoryException();
    // The static bitmap object takes over the handle, so it must not be deleted separately.
    m_bmpButtons.Attach(hBitmap);
  }
  m_initClass = true;
}

int KcCheckButton::Create(const CString& strCaption, CWnd* pParentWnd, UINT nID) {
  // The button starts with no size and without WS_VISIBLE, so the caller has to place and show it.
  // BS_OWNERDRAW is what routes painting to DrawItem.
  return CButton::Create(strCaption, WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 0, 0), pParentWnd, nID);
}

void KcCheckButton::SetCheck(int nCheck) {
  // Any nonzero value counts as checked. Before the window exists only the flag changes, and the
  // first paint picks it up.
  const bool bChecked = nCheck != 0;
  if (bChecked == m_bChecked) return;
  m_bChecked = bChecked;
  if (m_hWnd != nullptr) InvalidateRect(nullptr, FALSE);
}

void KcCheckButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  KeState eState = kNormal;
  // The order sets the priority: a pressed button counts as pressed even though it also has the
  // focus.
  if ((lpDrawItemStruct->itemState & ODS_SELECTED) != 0)
    eState = kPressed;
  else if (::GetFocus() == m_hWnd)
    eState = kFocused;
  else if (!IsWindowEnabled())
    eState = kDisabled;
  DoDraw(CDC::FromHandle(lpDrawItemStruct->hDC), eState);
}

// Tries the whole caption, then ever shorter beginnings with three dots, and returns the first
// that fits. A cut is skipped when the byte after it continues a character: for "caf" plus a
// two-byte letter, n = 4 would split the letter, so n = 3 follows n = 5.
CString KcCheckButton::FitCaption(CDC* pDC, const CString& strCaption, int width) {
  if (pDC->GetTextExtent(strCaption).cx <= width) return strCaption;
  for (int n = strCaption.GetLength(); n > 0; --n) {
    // Whole UTF-8 characters only.
    if (n < strCaption.GetLength() && (static_cast<unsigned char>(strCaption[n]) & 0xC0) == 0x80) continue;
    const CString strShort = strCaption.Left(n) + "...";
    if (pDC->GetTextExtent(strShort).cx <= width) return strShort;
  }
  // Not even one character with the dots: fewer than four characters fit.
  return CString();
}

void KcCheckButton::DoDraw(CDC* pDC, KeState eState) {
  CRect rcClient;
  GetClientRect(&rcClient);
  pDC->FillSolidRect(&rcClient, ::GetSysColor(COLOR_BTNFACE));
  // The pressed image wins over the checked one. Indexes 0, 1 and 2 start at x = 0, 16 and 32 in
  // the strip.
  const int nImage = eState == kPressed ? 1 : m_bChecked ? 2 : 0;
  const int xImage = nImage * kImageWidth;
  CDC dcImage;
  dcImage.CreateCompatibleDC(pDC);
  CBitmap* pOld = dcImage.SelectObject(&m_bmpButtons);
  const int width = rcClient.Width();
  // The left edge, the middle repeated (the last piece cut), the right edge.
  pDC->BitBlt(0, 0, kImageEdge, kImageHeight, &dcImage, xImage, 0, SRCCOPY);
  // With a width of 33 the middle spans 2 to 31: pieces of 12 go at 2 and 14, and the last, at 26,
  // is cut to 5 so that it does not run under the right edge.
  for (int x = kImageEdge; x < width - kImageEdge; x += kImageMiddle) {
    const int cx = std::min(kImageMiddle, width - kImageEdge - x);
    pDC->BitBlt(x, 0, cx, kImageHeight, &dcImage, xImage + kImageEdge, 0, SRCCOPY);
  }
  pDC->BitBlt(width - kImageEdge, 0, kImageEdge, kImageHeight, &dcImage, xImage + kImageEdge + kImageMiddle, 0,
              SRCCOPY);
  // A bitmap can be selected into only one memory context at a time, and all buttons share this
  // one, so it has to be released here before another button draws.
  dcImage.SelectObject(pOld);

  CString strCaption;
  GetWindowText(strCaption);
  // The text loses 2 pixels on each side and 6 more for fitting, so a width of 11 is the first
  // that leaves any room.
  if (width - 4 <= 6 || strCaption.IsEmpty()) return;
  CRect rcText = rcClient;
  rcText.DeflateRect(2, 0);
  CFont* pOldFont = pDC->SelectObject(&m_font);
  const CString strShown = FitCaption(pDC, strCaption, rcText.Width() - 6);
  if (!strShown.IsEmpty()) {
    rcText.OffsetRect(0, 1);
    // The caption moves with the sunken image: one pixel right and one more down than in the
    // normal state.
    if (eState == kPressed || m_bChecked) rcText.OffsetRect(1, 1);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->DrawText(strShown, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  pDC->SelectObject(pOldFont);
}

// ======================================================= floating edit box

BEGIN_MESSAGE_MAP(KcFloatingEditBox, CEdit)
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

bool KcFloatingEditBox::CloseOnPressOutside(CPoint point) {
  // The point is in the edit's client coordinates and may lie outside them, because the capture
  // taken in Open sends such presses here. True means the press was used up to close the popup, so
  // the handlers don't pass it on to CEdit.
  CRect rcClient;
  GetClientRect(&rcClient);
  if (rcClient.PtInRect(point)) return false;
  if (CWnd::GetCapture() == this) ::ReleaseCapture();
  if (auto* pDlg = dynamic_cast<KcFloatingEditBoxDlg*>(GetParent())) pDlg->Close();
  return true;
}

void KcFloatingEditBox::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  if (CWnd::GetCapture() == this) ::ReleaseCapture();
  if (auto* pDlg = dynamic_cast<KcFloatingEditBoxDlg*>(GetParent())) pDlg->Close();
}

void KcFloatingEditBox::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!CloseOnPressOutside(point)) CEdit::OnLButtonDown(nFlags, point);
}

void KcFloatingEditBox::OnRButtonDown(UINT nFlags, CPoint point) {
  if (!CloseOnPressOutside(point)) CEdit::OnRButtonDown(nFlags, point);
}

BEGIN_MESSAGE_MAP(KcFloatingEditBoxDlg, CWnd)
ON_WM_SIZE()
END_MESSAGE_MAP()

KcFloatingEditBoxDlg::~KcFloatingEditBoxDlg() {
  // The child goes before its parent window. The handle tests cover a Create that never ran or
  // stopped halfway.
  if (m_edit.m_hWnd != nullptr) m_edit.DestroyWindow();
  if (m_hWnd != nullptr) DestroyWindow();
}

bool KcFloatingEditBoxDlg::Create(CWnd* pParentWnd) {
  if (!winext::RegisterPlainWindowClass(kOverlapClass, IDC_IBEAM)) return false;
  if (!CreateEx(0, kOverlapClass, "", WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS, 0, 0, 0, 0, pParentWnd->GetSafeHwnd(),
                nullptr))
    return false;
  if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | ES_MULTILINE | ES_AUTOHSCROLL |
                         ES_AUTOVSCROLL,
                     CRect(0, 0, 0, 0), this, 1))
    return false;
  // Text given to SetText before the windows existed was kept in the member and is shown from here
  // on.
  m_edit.SetWindowText(m_strText);
  return true;
}

void KcFloatingEditBoxDlg::SetText(const CString& strText) {
  m_strText = strText;
  if (m_edit.m_hWnd != nullptr) m_edit.SetWindowText(m_strText);
}

const CString& KcFloatingEditBoxDlg::GetText(CString& strText) {
  // While the edit exists its content is the truth and refreshes the kept copy; otherwise the last
  // text set is returned.
  if (m_edit.m_hWnd != nullptr) m_edit.GetWindowText(m_strText);
  strText = m_strText;
  return strText;
}

void KcFloatingEditBoxDlg::Open(LPCTSTR lpszText) {
  // Null keeps the present text, while an empty string clears it. Create must have succeeded
  // first, since the edit takes the focus and then the capture that CloseOnPressOutside relies on.
  if (lpszText != nullptr) SetText(lpszText);
  if (!IsWindowVisible()) ShowWindow(SW_SHOW);
  m_edit.SetFocus();
  m_edit.SetCapture();
}

void KcFloatingEditBoxDlg::Close() {
  // The popup is hidden, not destroyed, so GetText still works afterwards and Open can show it
  // again. Once hidden, a further call does nothing, which lets both a press outside and the loss
  // of focus end up here.
  if (m_hWnd != nullptr && IsWindowVisible()) ShowWindow(SW_HIDE);
}

void KcFloatingEditBoxDlg::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The first size message can arrive while the popup is being created, before there is an edit to
  // move.
  if (m_edit.m_hWnd != nullptr) m_edit.MoveWindow(0, 0, cx, cy);
}

// ========================================================== path name edit

BEGIN_MESSAGE_MAP(KcPathNameEdit, CEdit)
ON_WM_CHAR()
ON_CONTROL_REFLECT_EX(EN_CHANGE, OnTextChanged)
END_MESSAGE_MAP()

KcPathNameEdit::KcPathNameEdit(UINT nMaxExt) : m_nMaxExt(nMaxExt) {}

KcPathNameEdit::~KcPathNameEdit() = default;

BOOL KcPathNameEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CEdit::Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
  LimitText(kMaxPath - static_cast<int>(m_nMaxExt));
  return TRUE;
}

int KcPathNameEdit::GetMaxTextLen(const CString& strPath, UINT nMaxExt) {
  CString strCwd;
  GetCwd(strCwd);
  if (strPath.IsEmpty()) return kMaxPath - strCwd.GetLength();
  // Folder (through the last separator), name and extension (from the
  // name's last dot); there are no drive letters here.
  const int nSlash = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
  const CString strFolder = strPath.Left(nSlash + 1);
  const CString strName = strPath.Mid(nSlash + 1);
  const bool bHasExt = strName.ReverseFind('.') >= 0;
  // For "/tmp/a" with nMaxExt 4 the result is kMaxPath - 5 - 4: the folder's length, then room for
  // an extension still to be added. "/tmp/a.txt" gives up only the 5.
  int nMax = kMaxPath - strFolder.GetLength();
  if (strFolder.IsEmpty() && !bHasExt) nMax -= strCwd.GetLength();
  if (!bHasExt) nMax -= static_cast<int>(nMaxExt);
  return nMax;
}

int KcPathNameEdit::GetMaxTextLen() const {
  CString strText;
  GetWindowText(strText);
  return GetMaxTextLen(strText, m_nMaxExt);
}

BOOL KcPathNameEdit::IsValidChar(TCHAR ch) const { return m_strInvalidChars.Find(ch) < 0; }

CString& KcPathNameEdit::RemoveBadChars(CString& strText) const {
  CString strKept;
  for (int i = 0; i < strText.GetLength(); ++i) {
    if (IsValidChar(strText[i])) strKept += strText[i];
  }
  strText = strKept;
  return strText;
}

void KcPathNameEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const auto ch = static_cast<TCHAR>(nChar);
  // Control characters (Backspace, the clipboard keys) add nothing, so the
  // length never refuses them: a full field can still be shortened.
  const bool bControl = nChar < 0x20;
  // The text has to stay below the maximum: with a maximum of 10, a ninth character is taken and a
  // tenth refused. OnTextChanged cuts to the same bound.
  if (!IsValidChar(ch) || (!bControl && GetWindowTextLength() + 1 >= GetMaxTextLen())) {
    ::MessageBeep(MB_OK);
    return;
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void KcPathNameEdit::ReplaceText(const CString& strText) {
  SetWindowText(strText);
  SetSel(0, -1);
  SendMessage(EM_SCROLLCARET);
}

BOOL KcPathNameEdit::OnTextChanged() {
  CString strText;
  GetWindowText(strText);
  CString strMessage;
  const CString strFormat = LoadWinextString(IDS_INVALID_FILENAME);
  // Pasted or programmatically set text does not pass through OnChar, so the whole content is
  // checked here.
  if (strText.FindOneOf(m_strInvalidChars) >= 0) {
    strMessage.Format(strFormat, strText.GetString());
    KcUtils::KorMessageBox(this, strMessage, AfxGetAppName(), MB_ICONEXCLAMATION | MB_OK);
    // RemoveBadChars alters strText itself, so the length check below works on the cleaned text.
    ReplaceText(RemoveBadChars(strText));
  }
  const int nMax = GetMaxTextLen();
  if (strText.GetLength() >= nMax) {
    strMessage.Format(strFormat, strText.GetString());
    KcUtils::KorMessageBox(this, strMessage, AfxGetAppName(), MB_ICONEXCLAMATION | MB_OK);
    // The lower bound of 0 keeps the count valid when the folder alone uses up the maximum.
    ReplaceText(strText.Left(std::max(nMax - 1, 0)));
  }
  return FALSE;  // the parent hears of the change too
}

// ===================================================== scrollable combo box

KcScrollableComboBox::~KcScrollableComboBox() = default;

// Measures in the combo box's font, or its parent's if it has none. Returns -1 when no display
// context can be made, which callers treat as a string that needs no room.
int KcScrollableComboBox::GetStringWidth(LPCTSTR lpszText) const {
  CDC dc;
  if (!MakeDisplayIC(dc)) return -1;
  CFont* pFont = GetFont();
  if (pFont == nullptr && GetParent() != nullptr) pFont = GetParent()->GetFont();
  CFont* pOld = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
  const int width = dc.GetTextExtent(CString(lpszText)).cx + kExtentPad;
  if (pOld != nullptr) dc.SelectObject(pOld);
  return width;
}

// Called after the string is in the list, so a rebuild by SetScrollable carries it along. A
// negative index means the insertion failed. The extent only grows here; UpdateHorizontalExtent is
// what shrinks it.
void KcScrollableComboBox::AccommodateString(int nIndex, LPCTSTR lpszText) {
  if (nIndex < 0) return;
  const int width = GetStringWidth(lpszText);
  CRect rcClient;
  GetClientRect(&rcClient);
  if (width < rcClient.Width()) return;
  if (!m_bScrollable && !SetScrollable()) return;
  if (static_cast<int>(GetHorizontalExtent()) < width) SetHorizontalExtent(static_cast<UINT>(width));
}

int KcScrollableComboBox::AddStringEx(LPCTSTR lpszText) {
  const int nIndex = AddString(lpszText);
  AccommodateString(nIndex, lpszText);
  return nIndex < 0 ? -1 : nIndex;
}

int KcScrollableComboBox::InsertStringEx(int nIndex, LPCTSTR lpszText) {
  const int nAt = InsertString(nIndex, lpszText);
  AccommodateString(nAt, lpszText);
  return nAt < 0 ? -1 : nAt;
}

int KcScrollableComboBox::DeleteStringEx(int nIndex) {
  const int nResult = DeleteString(static_cast<UINT>(nIndex));
  // The deleted string may have been the widest, so the remaining ones are all measured again.
  if (m_bScrollable) UpdateHorizontalExtent();
  return nResult;
}

void KcScrollableComboBox::ResetContentEx() {
  ResetContent();
  CRect rcClient;
  GetClientRect(&rcClient);
  SetHorizontalExtent(static_cast<UINT>(rcClient.Width()));
}

void KcScrollableComboBox::UpdateHorizontalExtent() {
  int widest = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CString strItem;
    GetLBText(i, strItem);
    widest = std::max(widest, GetStringWidth(strItem));
  }
  SetHorizontalExtent(static_cast<UINT>(widest));
}

// Replaces the window with one that has scroll bars, since the style is given at creation. The
// strings, text and selection are lost with the old window, so SetScrollable saves them first.
bool KcScrollableComboBox::Recreate() {
  if (m_hWnd == nullptr) return false;
  CWnd* pParent = GetParent();
  const UINT nID = static_cast<UINT>(GetDlgCtrlID());
  const DWORD dwStyle = GetStyle();
  CRect rect;
  GetWindowRect(&rect);
  // The height given to a combo box covers its list as well.
  CRect rcDropped;
  SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rcDropped));
  // The window rectangle covers just the closed box. With its bottom at 120 and the dropped list's
  // at 220, 220 is used, or the new list would have no height.
  if (rcDropped.bottom > rect.bottom) rect.bottom = rcDropped.bottom;
  pParent->ScreenToClient(&rect);
  DestroyWindow();
  if (!CComboBox::Create(dwStyle | WS_HSCROLL | WS_VSCROLL, rect, pParent, nID)) return false;
  if (CFont* pFont = pParent->GetFont()) SetFont(pFont);
  m_bScrollable = true;
  return true;
}

template <typename Each>
bool KcScrollableComboBox::Load(Each each) {
  CDC dc;
  const bool bMeasure = MakeDisplayIC(dc);
  CFont* pParentFont = GetParent() != nullptr ? GetParent()->GetFont() : nullptr;
  CFont* pOld = bMeasure && pParentFont != nullptr ? dc.SelectObject(pParentFont) : nullptr;
  if (pParentFont != nullptr && !m_bScrollable && !Recreate()) return false;
  SetRedraw(FALSE);
  ResetContent();
  bool bAdded = true;
  int widest = 0;
  // The source cannot be told to stop, so after the first failed insertion the remaining strings
  // are passed over.
  each([&](const CString& strItem) {
    if (!bAdded) return;
    if (AddString(strItem) < 0) {
      bAdded = false;
      return;
    }
    if (bMeasure) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(strItem).cx));
  });
  SetRedraw(TRUE);
  if (pOld != nullptr) dc.SelectObject(pOld);
  CRect rcClient;
  GetClientRect(&rcClient);
  if (bAdded && bMeasure && m_bScrollable && widest + kExtentPad >= rcClient.Width())
    SetHorizontalExtent(static_cast<UINT>(widest + kExtentPad));
  return bAdded;
}

bool KcScrollableComboBox::LoadStringArray(const CStringArray* pStrings) {
  return Load([&](const auto& add) { ForEachString(pStrings, add); });
}

bool KcScrollableComboBox::LoadStringList(const KcStringDLP* pStrings) {
  return Load([&](const auto& add) { ForEachString(pStrings, add); });
}

bool KcScrollableComboBox::SetScrollable() {
  if (m_bScrollable) return true;
  CString strText;
  GetWindowText(strText);
  // The list holds bare pointers owned by this function; they are deleted below before the result
  // is looked at, so a failed load frees them too.
  KcStringDLP copies;
  for (int i = 0; i < GetCount(); ++i) {
    auto* pItem = new CString;
    GetLBText(i, *pItem);
    copies.Append(pItem);
  }
  const int nSelected = GetCurSel();
  const bool bHadFocus = ::GetFocus() == m_hWnd || ::IsChild(m_hWnd, ::GetFocus());
  // The focus moves to the parent before the window is destroyed and is given to the new window at
  // the end.
  if (bHadFocus && GetParent() != nullptr) GetParent()->SetFocus();
  const bool bLoaded = LoadStringList(&copies);
  for (POSITION pos = copies.GetHeadPosition(); pos != nullptr;) delete copies.GetNext(pos);
  copies.RemoveAll();
  if (!bLoaded) return false;
  SetWindowText(strText);
  SetCurSel(nSelected);
  if (bHadFocus) SetFocus();
  m_bScrollable = true;
  return true;
}

// ====================================================== scrollable list box

KcScrollableListBox::~KcScrollableListBox() = default;

CFont* KcScrollableListBox::GetSafeFont() const {
  if (m_hWnd == nullptr) return nullptr;
  if (CFont* pFont = GetFont()) return pFont;
  return GetParent() != nullptr ? GetParent()->GetFont() : nullptr;
}

int KcScrollableListBox::GetStringWidth(LPCTSTR lpszText) const {
  CDC dc;
  if (!MakeDisplayIC(dc)) return -1;
  CFont* pFont = GetSafeFont();
  CFont* pOld = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
  const int width = dc.GetTextExtent(CString(lpszText)).cx + kExtentPad;
  if (pOld != nullptr) dc.SelectObject(pOld);
  return width;
}

// Only ever widens the extent, so adding a string costs one measurement and no pass over the list.
void KcScrollableListBox::AccommodateString(LPCTSTR lpszText) {
  const int width = GetStringWidth(lpszText);
  if (width > static_cast<int>(GetHorizontalExtent())) SetHorizontalExtent(width);
}

int KcScrollableListBox::AddString(LPCTSTR lpszText) {
  const int nIndex = CListBox::AddString(lpszText);
  if (nIndex >= 0) AccommodateString(lpszText);
  return nIndex < 0 ? -1 : nIndex;
}

int KcScrollableListBox::InsertString(int nIndex, LPCTSTR lpszText) {
  const int nAt = CListBox::InsertString(nIndex, lpszText);
  if (nAt >= 0) AccommodateString(lpszText);
  return nAt < 0 ? -1 : nAt;
}

int KcScrollableListBox::DeleteString(UINT nIndex) {
  const int nResult = CListBox::DeleteString(nIndex);
  // A full pass over the remaining strings, since the widest may be gone; deleting many one by one
  // repeats it each time.
  UpdateHorizontalExtent();
  return nResult;
}

void KcScrollableListBox::ResetContent() {
  CListBox::ResetContent();
  SetHorizontalExtent(0);
}

void KcScrollableListBox::SetHorizontalExtent(int cxExtent) { CListBox::SetHorizontalExtent(cxExtent); }

void KcScrollableListBox::UpdateHorizontalExtent() {
  int widest = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CString strItem;
    GetText(i, strItem);
    widest = std::max(widest, GetStringWidth(strItem));
  }
  SetHorizontalExtent(widest);
}

// Calls the base class's AddString so that the extent is set once at the end instead of after each
// string. If an insertion fails, the strings already added stay and false is returned.
template <typename Each>
bool KcScrollableListBox::Load(Each each) {
  SetRedraw(FALSE);
  CListBox::ResetContent();
  bool bAdded = true;
  int widest = 0;
  each([&](const CString& strItem) {
    if (!bAdded) return;
    if (CListBox::AddString(strItem) < 0) {
      bAdded = false;
      return;
    }
    widest = std::max(widest, GetStringWidth(strItem));
  });
  if (bAdded) SetHorizontalExtent(widest);
  SetRedraw(TRUE);
  return bAdded;
}

bool KcScrollableListBox::LoadStringArray(const CStringArray* pStrings) {
  return Load([&](const auto& add) { ForEachString(pStrings, add); });
}

bool KcScrollableListBox::LoadStringList(const KcStringDLP* pStrings) {
  return Load([&](const auto& add) { ForEachString(pStrings, add); });
}
