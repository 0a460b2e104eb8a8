/*
 * Drives tab, up-down, trackbar, rich edit and tooltip windows by packing arguments into control
 * messages and unpacking the replies. The controls hold the real state, so a window must be
 * created before its other methods are of use; the tab class also remembers its image list object.
 * Notifications that come back through OnChildNotify are passed to a shared reflection helper,
 * after the tab class has taken out its drawing requests. Tooltip calls that name a tool by window
 * and ID build the same identity record first, which is how the control finds that tool again.
 */
#include "platform/afx/controls/range_controls.h"

#include "platform/afx/controls/control_messages.h"

#include <vector>

#include "platform/afx/module_state.h"

// Gives the class its run-time type record, which the library's IsKindOf checks rely on.
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

using korvane::afx::AddressOf;
using korvane::afx::CreateControlWindow;
using korvane::afx::SendToControl;

}  // namespace

// ------------------------------------------------------------------- CTabCtrl

CTabCtrl::~CTabCtrl() = default;

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControlWindow(this, WC_TABCONTROL, dwStyle, rect, pParentWnd, nID);
}
int CTabCtrl::GetItemCount() const { return static_cast<int>(SendToControl(this, TCM_GETITEMCOUNT)); }
LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem) {
  return static_cast<LONG>(SendToControl(this, TCM_INSERTITEM, static_cast<WPARAM>(nItem), AddressOf(pTabCtrlItem)));
}
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  TCITEM item{};
  // The mask names the text alone, so the zero left in iImage is ignored rather than taken as the
  // first image.
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  return InsertItem(nItem, &item);
}
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  TCITEM item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.iImage = nImage;
  return InsertItem(nItem, &item);
}
BOOL CTabCtrl::DeleteItem(int nItem) { return static_cast<BOOL>(SendToControl(this, TCM_DELETEITEM, static_cast<WPARAM>(nItem))); }
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(SendToControl(this, TCM_DELETEALLITEMS)); }
BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const {
  return static_cast<BOOL>(SendToControl(this, TCM_GETITEM, static_cast<WPARAM>(nItem), AddressOf(pTabCtrlItem)));
}
BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem) {
  return static_cast<BOOL>(SendToControl(this, TCM_SETITEM, static_cast<WPARAM>(nItem), AddressOf(pTabCtrlItem)));
}
int CTabCtrl::GetCurSel() const { return static_cast<int>(SendToControl(this, TCM_GETCURSEL)); }
// Returns the tab selected before, or -1. The control sends no selection notifications for this
// message, so the caller must switch the visible page itself.
int CTabCtrl::SetCurSel(int nItem) { return static_cast<int>(SendToControl(this, TCM_SETCURSEL, static_cast<WPARAM>(nItem))); }
int CTabCtrl::GetCurFocus() const { return static_cast<int>(SendToControl(this, TCM_GETCURFOCUS)); }
// With TCS_BUTTONS the focus can move without the selection. Without that style the selection
// follows, and the parent is notified, unlike with SetCurSel.
void CTabCtrl::SetCurFocus(int nItem) { SendToControl(this, TCM_SETCURFOCUS, static_cast<WPARAM>(nItem)); }
BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const {
  return static_cast<BOOL>(SendToControl(this, TCM_GETITEMRECT, static_cast<WPARAM>(nItem), AddressOf(lpRect)));
}
// Gives -1 when the point is on no tab; the flags field of the structure then tells where it fell.
int CTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const { return static_cast<int>(SendToControl(this, TCM_HITTEST, 0, AddressOf(pHitTestInfo))); }
// Works in place. TRUE turns a page area into the window rectangle needed around it, and FALSE
// turns a window rectangle into the page area left inside it.
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) { SendToControl(this, TCM_ADJUSTRECT, static_cast<WPARAM>(bLarger), AddressOf(lpRect)); }
CSize CTabCtrl::SetItemSize(CSize size) {
  // Width goes in the low word and height in the high word, and the old size comes back the same
  // way. 96 by 24 is sent as 0x00180060, so both must fit in 16 bits.
  const LRESULT old = SendToControl(this, TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
  return CSize(LOWORD(old), HIWORD(old));
}
void CTabCtrl::SetPadding(CSize size) { SendToControl(this, TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
int CTabCtrl::GetRowCount() const { return static_cast<int>(SendToControl(this, TCM_GETROWCOUNT)); }
CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
  // Keep the old object before overwriting the member: the control deals in handles, while the
  // caller gets back the object it once passed in.
  CImageList* pOld = m_pImageList;
  m_pImageList = pImageList;
  // A null list sends a null handle, which takes the images off the tabs. The control does not own
  // the list, so it must outlive its use here.
  SendToControl(this, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr));
  return pOld;
}
// Draws nothing. A class for owner-drawn tabs overrides it.
void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Drawing requests are sent to the parent and handed back here. TRUE marks the message as dealt
  // with, so it does not go on to the general reflection below.
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
  }
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}

// ------------------------------------------------------------ CSpinButtonCtrl

CSpinButtonCtrl::~CSpinButtonCtrl() = default;

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControlWindow(this, UPDOWN_CLASS, dwStyle, rect, pParentWnd, nID);
}
// The upper bound goes in the low word and the lower in the high word, the reverse of the argument
// order. A range of -5 to 100 is sent as 0xFFFB0064. A lower bound above the upper one is allowed
// and reverses the arrows.
void CSpinButtonCtrl::SetRange(short nLower, short nUpper) { SendToControl(this, UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
// Sends the bounds as full integers, for ranges that do not fit in 16 bits.
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
  SendToControl(this, UDM_SETRANGE32, static_cast<WPARAM>(nLower), static_cast<LPARAM>(nUpper));
}
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  const LRESULT range = SendToControl(this, UDM_GETRANGE);
  // The cast to short brings the sign back: the word 0xFFFB becomes -5, where a plain widening
  // would give 65531.
  lower = static_cast<short>(HIWORD(range));
  upper = static_cast<short>(LOWORD(range));
}
// The control writes through both addresses, the lower bound by wParam and the upper by lParam.
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const { SendToControl(this, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), AddressOf(&upper)); }
// Just the low 16 bits of nPos are sent, so larger positions need SetPos32. The reply is the
// earlier position, narrowed to short to keep its sign.
int CSpinButtonCtrl::SetPos(int nPos) { return static_cast<short>(SendToControl(this, UDM_SETPOS, 0, MAKELPARAM(nPos, 0))); }
// The reply is passed on whole: the low word is the position and a nonzero high word reports an
// error, so the caller separates the two.
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(SendToControl(this, UDM_GETPOS)); }
int CSpinButtonCtrl::SetPos32(int nPos) { return static_cast<int>(SendToControl(this, UDM_SETPOS32, 0, nPos)); }
// The error flag is written through lpbError, which leaves the full 32 bits of the reply for the
// position.
int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const { return static_cast<int>(SendToControl(this, UDM_GETPOS32, 0, AddressOf(lpbError))); }
// Null detaches the current buddy. The result is the handle of the earlier buddy window, not an
// object.
HWND CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  return reinterpret_cast<HWND>(SendToControl(this, UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr)));
}
HWND CSpinButtonCtrl::GetBuddy() const { return reinterpret_cast<HWND>(SendToControl(this, UDM_GETBUDDY)); }
// nAccel is the number of entries in pAccel, which must be sorted by rising nSec for the steps to
// speed up as the button is held.
BOOL CSpinButtonCtrl::SetAccel(int nAccel, UDACCEL* pAccel) {
  return static_cast<BOOL>(SendToControl(this, UDM_SETACCEL, static_cast<WPARAM>(nAccel), AddressOf(pAccel)));
}
UINT CSpinButtonCtrl::GetAccel(int nAccel, UDACCEL* pAccel) const {
  return static_cast<UINT>(SendToControl(this, UDM_GETACCEL, static_cast<WPARAM>(nAccel), AddressOf(pAccel)));
}
// The base is 10 or 16 and decides how the buddy shows the number. The result is the earlier base,
// or 0 if the new one is refused.
int CSpinButtonCtrl::SetBase(int nBase) { return static_cast<int>(SendToControl(this, UDM_SETBASE, static_cast<WPARAM>(nBase))); }
UINT CSpinButtonCtrl::GetBase() const { return static_cast<UINT>(SendToControl(this, UDM_GETBASE)); }

// ---------------------------------------------------------------- CSliderCtrl

CSliderCtrl::~CSliderCtrl() = default;

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControlWindow(this, TRACKBAR_CLASS, dwStyle, rect, pParentWnd, nID);
}
void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
  nMin = GetRangeMin();
  nMax = GetRangeMax();
}
int CSliderCtrl::GetRangeMin() const { return static_cast<int>(SendToControl(this, TBM_GETRANGEMIN)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(SendToControl(this, TBM_GETRANGEMAX)); }
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw) {
  // The first bound is set without a repaint, so the slider is drawn once at most, when both are
  // in place.
  SetRangeMin(nMin, FALSE);
  SetRangeMax(nMax, bRedraw);
}
// The bound fills lParam alone. The single message that sets both bounds packs them into 16 bits
// apiece, which this pair avoids.
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) { SendToControl(this, TBM_SETRANGEMIN, static_cast<WPARAM>(bRedraw), nMin); }
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) { SendToControl(this, TBM_SETRANGEMAX, static_cast<WPARAM>(bRedraw), nMax); }
int CSliderCtrl::GetPos() const { return static_cast<int>(SendToControl(this, TBM_GETPOS)); }
// TRUE asks for a repaint, so the thumb moves at once.
void CSliderCtrl::SetPos(int nPos) { SendToControl(this, TBM_SETPOS, TRUE, nPos); }
int CSliderCtrl::GetLineSize() const { return static_cast<int>(SendToControl(this, TBM_GETLINESIZE)); }
// The step for the arrow keys; the result is the earlier step.
int CSliderCtrl::SetLineSize(int nSize) { return static_cast<int>(SendToControl(this, TBM_SETLINESIZE, 0, nSize)); }
int CSliderCtrl::GetPageSize() const { return static_cast<int>(SendToControl(this, TBM_GETPAGESIZE)); }
// The step for Page Up, Page Down and clicks in the channel; the result is the earlier step.
int CSliderCtrl::SetPageSize(int nSize) { return static_cast<int>(SendToControl(this, TBM_SETPAGESIZE, 0, nSize)); }
// Fails if the position lies outside the range. The ticks at both ends are drawn by the control
// without being set.
BOOL CSliderCtrl::SetTic(int nTic) { return static_cast<BOOL>(SendToControl(this, TBM_SETTIC, 0, nTic)); }
void CSliderCtrl::ClearTics(BOOL bRedraw) { SendToControl(this, TBM_CLEARTICS, static_cast<WPARAM>(bRedraw)); }
UINT CSliderCtrl::GetNumTics() const { return static_cast<UINT>(SendToControl(this, TBM_GETNUMTICS)); }
// Needs the TBS_AUTOTICKS style. On a range of 0 to 100, a frequency of 10 puts a tick at 10, 20
// and so on.
void CSliderCtrl::SetTicFreq(int nFreq) { SendToControl(this, TBM_SETTICFREQ, static_cast<WPARAM>(nFreq)); }
void CSliderCtrl::SetSelection(int nMin, int nMax) {
  // As with the range, the start is set quietly and the end triggers the repaint. The control
  // needs the TBS_ENABLESELRANGE style to show a selection.
  SendToControl(this, TBM_SETSELSTART, FALSE, nMin);
  SendToControl(this, TBM_SETSELEND, TRUE, nMax);
}
void CSliderCtrl::GetSelection(int& nMin, int& nMax) const {
  nMin = static_cast<int>(SendToControl(this, TBM_GETSELSTART));
  nMax = static_cast<int>(SendToControl(this, TBM_GETSELEND));
}
void CSliderCtrl::ClearSel(BOOL bRedraw) { SendToControl(this, TBM_CLEARSEL, static_cast<WPARAM>(bRedraw)); }
void CSliderCtrl::GetChannelRect(LPRECT lprc) const { SendToControl(this, TBM_GETCHANNELRECT, 0, AddressOf(lprc)); }
void CSliderCtrl::GetThumbRect(LPRECT lprc) const { SendToControl(this, TBM_GETTHUMBRECT, 0, AddressOf(lprc)); }

// -------------------------------------------------------------- CRichEditCtrl

CRichEditCtrl::~CRichEditCtrl() = default;

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // Creation fails unless this window class is registered by then; on Windows that happens when
  // the rich edit library is loaded.
  return CreateControlWindow(this, RICHEDIT_CLASS, dwStyle, rect, pParentWnd, nID);
}
// The extended message fills full 32-bit positions, so selections beyond 65535 characters come
// back intact.
void CRichEditCtrl::GetSel(CHARRANGE& cr) const { SendToControl(this, EM_EXGETSEL, 0, AddressOf(&cr)); }
void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const {
  CHARRANGE range{};
  GetSel(range);
  nStartChar = range.cpMin;
  nEndChar = range.cpMax;
}
void CRichEditCtrl::SetSel(CHARRANGE& cr) { SendToControl(this, EM_EXSETSEL, 0, AddressOf(&cr)); }
// Positions lie between characters, so 2 and 5 select three of them. 0 and -1 select the whole
// text.
void CRichEditCtrl::SetSel(long nStartChar, long nEndChar) {
  // The casts are needed where long is wider than LONG, because a braced initialiser refuses to
  // narrow.
  CHARRANGE range{static_cast<LONG>(nStartChar), static_cast<LONG>(nEndChar)};
  SetSel(range);
}
// With an empty selection the text is inserted at the caret. bCanUndo decides whether the change
// can be undone.
void CRichEditCtrl::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
  SendToControl(this, EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
}
CString CRichEditCtrl::GetSelText() const {
  CHARRANGE range{};
  GetSel(range);
  // UTF-16 units become at most three UTF-8 bytes each.
  std::vector<char> buffer(static_cast<size_t>(range.cpMax - range.cpMin) * 3 + 1, '\0');
  // This message carries no buffer size, so the buffer must already hold the largest possible
  // result. A selection of 10 units gets 10 * 3 + 1 = 31 bytes, and an empty one gets a single
  // byte for the terminator.
  const LRESULT length = SendToControl(this, EM_GETSELTEXT, 0, AddressOf(buffer.data()));
  return CString(buffer.data(), static_cast<int>(length));
}
// A negative nLast means up to the end of the text. The result is the number of bytes placed in
// refString.
int CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const {
  // This end serves to size the buffer; the control is still given the caller's nLast. It is
  // counted in characters because positions are too: 0 to -1 over 20 characters makes 20 * 3 + 1 =
  // 61 bytes.
  const int nEnd = nLast < 0 ? static_cast<int>(GetTextLengthEx(GTL_NUMCHARS)) : nLast;
  // Without the clamp, a range whose end lies before its start would turn into an enormous
  // unsigned size.
  std::vector<char> buffer(static_cast<size_t>(std::max(0, nEnd - nFirst)) * 3 + 1, '\0');
  TEXTRANGE range{{nFirst, nLast}, buffer.data()};
  const int length = static_cast<int>(SendToControl(this, EM_GETTEXTRANGE, 0, AddressOf(&range)));
  refString = CString(buffer.data(), length);
  return length;
}
long CRichEditCtrl::GetTextLength() const { return static_cast<long>(SendToControl(this, WM_GETTEXTLENGTH)); }
// The GTL_ flags choose between characters and bytes and between an exact and a quick count. The
// request travels in wParam.
long CRichEditCtrl::GetTextLengthEx(DWORD dwFlags, UINT uCodePage) const {
  GETTEXTLENGTHEX how{dwFlags, uCodePage};
  return static_cast<long>(SendToControl(this, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how)));
}
WORD CRichEditCtrl::GetSelectionType() const { return static_cast<WORD>(SendToControl(this, EM_SELECTIONTYPE)); }

namespace {
// The control tells the ANSI and wide structures apart by cbSize, so taking the size from the
// template type lets one message serve both. The caller sets dwMask, and attributes not named
// there stay as they are.
template <class Format>
BOOL SetFormat(const CWnd* pWnd, WPARAM which, Format& cf) {
  cf.cbSize = sizeof(Format);
  return static_cast<BOOL>(SendToControl(pWnd, EM_SETCHARFORMAT, which, AddressOf(&cf)));
}
// Fills cf and returns its mask. For a selection, a missing bit means that the attribute varies
// within it, so check the mask before trusting a field.
template <class Format>
DWORD GetFormat(const CWnd* pWnd, WPARAM which, Format& cf) {
  cf.cbSize = sizeof(Format);
  return static_cast<DWORD>(SendToControl(pWnd, EM_GETCHARFORMAT, which, AddressOf(&cf)));
}
}  // namespace

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMATA& cf) { return SetFormat(this, SCF_DEFAULT, cf); }
// Writes the size into the caller's structure; dwMask remains the caller's job and names the
// fields to apply.
BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& pf) {
  pf.cbSize = sizeof pf;
  return static_cast<BOOL>(SendToControl(this, EM_SETPARAFORMAT, 0, AddressOf(&pf)));
}
DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const {
  pf.cbSize = sizeof pf;
  return static_cast<DWORD>(SendToControl(this, EM_GETPARAFORMAT, 0, AddressOf(&pf)));
}
// Sets the device and width the lines are wrapped for. A null device with width 0 wraps to the
// window, and a null device with width 1 turns wrapping off.
BOOL CRichEditCtrl::SetTargetDevice(HDC hDC, long lLineWidth) {
  return static_cast<BOOL>(SendToControl(this, EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(hDC), lLineWidth));
}
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMATW& cf) { return SetFormat(this, SCF_DEFAULT, cf); }
// With nothing selected, the format applies to what is typed next at the caret.
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMATA& cf) { return SetFormat(this, SCF_SELECTION, cf); }
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMATW& cf) { return SetFormat(this, SCF_SELECTION, cf); }
// SCF_WORD works together with SCF_SELECTION: with an empty selection, the word around the caret
// is formatted.
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMATA& cf) { return SetFormat(this, SCF_SELECTION | SCF_WORD, cf); }
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMATW& cf) { return SetFormat(this, SCF_SELECTION | SCF_WORD, cf); }
DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMATA& cf) const { return GetFormat(this, SCF_DEFAULT, cf); }
DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMATW& cf) const { return GetFormat(this, SCF_DEFAULT, cf); }
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMATA& cf) const { return GetFormat(this, SCF_SELECTION, cf); }
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMATW& cf) const { return GetFormat(this, SCF_SELECTION, cf); }

// The callback in es runs repeatedly before this returns, until it supplies no more bytes or
// reports an error. Since es is the caller's own structure, its dwError can be read afterwards.
long CRichEditCtrl::StreamIn(int nFormat, EDITSTREAM& es) {
  return static_cast<long>(SendToControl(this, EM_STREAMIN, static_cast<WPARAM>(nFormat), AddressOf(&es)));
}
// The reverse path: the callback receives the text piece by piece. Adding SFF_SELECTION to nFormat
// limits the output to the selection.
long CRichEditCtrl::StreamOut(int nFormat, EDITSTREAM& es) {
  return static_cast<long>(SendToControl(this, EM_STREAMOUT, static_cast<WPARAM>(nFormat), AddressOf(&es)));
}
void CRichEditCtrl::LimitText(long nChars) { SendToControl(this, EM_EXLIMITTEXT, 0, nChars); }
long CRichEditCtrl::GetLimitText() const { return static_cast<long>(SendToControl(this, EM_GETLIMITTEXT)); }
// wOp is an ECOOP_ code saying whether dwFlags replaces the options or is combined with them.
UINT CRichEditCtrl::SetOptions(WORD wOp, DWORD dwFlags) { return static_cast<UINT>(SendToControl(this, EM_SETOPTIONS, wOp, static_cast<LPARAM>(dwFlags))); }
UINT CRichEditCtrl::GetOptions() const { return static_cast<UINT>(SendToControl(this, EM_GETOPTIONS)); }
// The control sends notifications such as EN_CHANGE just for the ENM_ bits set here. The earlier
// mask is returned, so a caller can silence the control during an update and then restore it.
DWORD CRichEditCtrl::SetEventMask(DWORD dwEventMask) { return static_cast<DWORD>(SendToControl(this, EM_SETEVENTMASK, 0, static_cast<LPARAM>(dwEventMask))); }
DWORD CRichEditCtrl::GetEventMask() const { return static_cast<DWORD>(SendToControl(this, EM_GETEVENTMASK)); }
// The message replies 0 on success, so the comparison turns that into TRUE.
BOOL CRichEditCtrl::SetAutoURLDetect(BOOL bEnable) { return SendToControl(this, EM_AUTOURLDETECT, static_cast<WPARAM>(bEnable)) == 0; }
// Success is again a zero reply. The mode can be changed just while the control holds no text.
BOOL CRichEditCtrl::SetTextMode(UINT fMode) { return SendToControl(this, EM_SETTEXTMODE, fMode) == 0; }
UINT CRichEditCtrl::GetTextMode() const { return static_cast<UINT>(SendToControl(this, EM_GETTEXTMODE)); }
BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(SendToControl(this, EM_SETREADONLY, static_cast<WPARAM>(bReadOnly))); }
// When bSysColor is nonzero, the system window colour is used and cr is ignored. The result is the
// earlier colour.
COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
  return static_cast<COLORREF>(SendToControl(this, EM_SETBKGNDCOLOR, static_cast<WPARAM>(bSysColor), static_cast<LPARAM>(cr)));
}
void CRichEditCtrl::HideSelection(BOOL bHide, BOOL bPerm) { SendToControl(this, EM_HIDESELECTION, static_cast<WPARAM>(bHide), bPerm); }
BOOL CRichEditCtrl::CanUndo() const { return static_cast<BOOL>(SendToControl(this, EM_CANUNDO)); }
BOOL CRichEditCtrl::Undo() { return static_cast<BOOL>(SendToControl(this, EM_UNDO)); }
BOOL CRichEditCtrl::CanRedo() const { return static_cast<BOOL>(SendToControl(this, EM_CANREDO)); }
BOOL CRichEditCtrl::Redo() { return static_cast<BOOL>(SendToControl(this, EM_REDO)); }
void CRichEditCtrl::EmptyUndoBuffer() { SendToControl(this, EM_EMPTYUNDOBUFFER); }
void CRichEditCtrl::Cut() { SendToControl(this, WM_CUT); }
void CRichEditCtrl::Copy() { SendToControl(this, WM_COPY); }
void CRichEditCtrl::Paste() { SendToControl(this, WM_PASTE); }
void CRichEditCtrl::Clear() { SendToControl(this, WM_CLEAR); }
// A format of 0 asks whether anything now on the clipboard can be pasted.
BOOL CRichEditCtrl::CanPaste(UINT nFormat) const { return static_cast<BOOL>(SendToControl(this, EM_CANPASTE, nFormat)); }
BOOL CRichEditCtrl::GetModify() const { return static_cast<BOOL>(SendToControl(this, EM_GETMODIFY)); }
void CRichEditCtrl::SetModify(BOOL bModified) { SendToControl(this, EM_SETMODIFY, static_cast<WPARAM>(bModified)); }
int CRichEditCtrl::GetLineCount() const { return static_cast<int>(SendToControl(this, EM_GETLINECOUNT)); }
// Gives the position of the line's first character. -1 means the line with the caret, and a line
// past the end gives -1.
int CRichEditCtrl::LineIndex(int nLine) const { return static_cast<int>(SendToControl(this, EM_LINEINDEX, static_cast<WPARAM>(nLine))); }
long CRichEditCtrl::LineFromChar(long nIndex) const { return static_cast<long>(SendToControl(this, EM_EXLINEFROMCHAR, 0, nIndex)); }
int CRichEditCtrl::LineLength(int nLine) const { return static_cast<int>(SendToControl(this, EM_LINELENGTH, static_cast<WPARAM>(nLine))); }
int CRichEditCtrl::GetFirstVisibleLine() const { return static_cast<int>(SendToControl(this, EM_GETFIRSTVISIBLELINE)); }
// The message wants columns in wParam and lines in lParam, the reverse of this argument order.
// Both are distances from the current scroll position.
void CRichEditCtrl::LineScroll(int nLines, int nChars) { SendToControl(this, EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }
// Searches the range in chrg and returns the start of the match or -1. The full extent of the
// match is written to chrgText.
long CRichEditCtrl::FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const {
  return static_cast<long>(SendToControl(this, EM_FINDTEXTEX, dwFlags, AddressOf(pFindText)));
}

// Lays out as much text as fits the given rectangle and returns the position after the last
// character that fitted, which becomes cpMin for the next page. If page one returns 1800, page two
// starts at 1800. bDisplay FALSE measures without drawing. Call with null when done, so that the
// control drops its cached layout.
long CRichEditCtrl::FormatRange(FORMATRANGE* pfr, BOOL bDisplay) {
  return static_cast<long>(SendToControl(this, EM_FORMATRANGE, static_cast<WPARAM>(bDisplay), AddressOf(pfr)));
}
// Draws what an earlier FormatRange call laid out with bDisplay FALSE, so that call has to come
// first.
BOOL CRichEditCtrl::DisplayBand(LPRECT pDisplayRect) { return static_cast<BOOL>(SendToControl(this, EM_DISPLAYBAND, 0, AddressOf(pDisplayRect))); }

// --------------------------------------------------------------- CToolTipCtrl

CToolTipCtrl::~CToolTipCtrl() = default;

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
  // The size is zero because the control sizes and places itself when a tip appears. A popup has
  // no child ID, hence the final 0.
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, CRect(0, 0, 0, 0),
                  pParentWnd, 0);
}
// Builds the pair of window and ID that identifies a tool. A nonzero ID names an area inside pWnd,
// while ID 0 makes the whole window the tool. Adding, changing and deleting share this, so a
// change here must keep the pairs equal or existing tools are no longer found.
TOOLINFO CToolTipCtrl::Info(CWnd* pWnd, UINT_PTR nIDTool) const {
  TOOLINFO info{};
  info.cbSize = sizeof(info);
  info.hwnd = pWnd ? pWnd->m_hWnd : nullptr;
  if (nIDTool == 0 && pWnd != nullptr) {
    // This flag tells the control that uId is a window handle, and hwnd is then the parent, which
    // receives the tip's notifications. A window without a parent stands in for it.
    info.uFlags = TTF_IDISHWND;
    info.uId = reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    info.hwnd = ::GetParent(pWnd->m_hWnd) ? ::GetParent(pWnd->m_hWnd) : pWnd->m_hWnd;
  } else {
    info.uId = nIDTool;
  }
  return info;
}
// Use the same pWnd and nIDTool later to change or remove the tool.
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TOOLINFO info = Info(pWnd, nIDTool);
  // Lets the control watch the window's mouse messages itself, so the caller need not pass them on
  // through RelayEvent.
  info.uFlags |= TTF_SUBCLASS;
  info.lpszText = const_cast<LPTSTR>(lpszText);
  // A given rectangle wins. Otherwise a tool with an ID covers the client area as it is now and
  // does not follow later resizing; a whole-window tool needs no rectangle.
  if (lpRectTool != nullptr) info.rect = *lpRectTool;
  else if (pWnd != nullptr && !(info.uFlags & TTF_IDISHWND)) ::GetClientRect(pWnd->m_hWnd, &info.rect);
  return static_cast<BOOL>(SendToControl(this, TTM_ADDTOOL, 0, AddressOf(&info)));
}
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TOOLINFO info = Info(pWnd, nIDTool);
  info.uFlags |= TTF_SUBCLASS;
  info.hinst = AfxGetResourceHandle();
  // A string ID takes the place of the text pointer, and the control loads the string from the
  // module in hinst, so the two have to be set together.
  info.lpszText = MAKEINTRESOURCE(nIDText);
  if (lpRectTool != nullptr) info.rect = *lpRectTool;
  else if (pWnd != nullptr && !(info.uFlags & TTF_IDISHWND)) ::GetClientRect(pWnd->m_hWnd, &info.rect);
  return static_cast<BOOL>(SendToControl(this, TTM_ADDTOOL, 0, AddressOf(&info)));
}
void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO info = Info(pWnd, nIDTool);
  SendToControl(this, TTM_DELTOOL, 0, AddressOf(&info));
}
void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO info = Info(pWnd, nIDTool);
  info.lpszText = const_cast<LPTSTR>(lpszText);
  SendToControl(this, TTM_UPDATETIPTEXT, 0, AddressOf(&info));
}
void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
  TOOLINFO info = Info(pWnd, nIDTool);
  // lpRect must not be null. It is in client coordinates of pWnd and matters for tools added with
  // an ID.
  info.rect = *lpRect;
  SendToControl(this, TTM_NEWTOOLRECT, 0, AddressOf(&info));
}
BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& toolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
  // Overwrites the whole structure, so nothing the caller put in it beforehand counts.
  toolInfo = Info(pWnd, nIDTool);
  return static_cast<BOOL>(SendToControl(this, TTM_GETTOOLINFO, 0, AddressOf(&toolInfo)));
}
// Sent as it stands, so the caller must fill in cbSize, hwnd and uId.
void CToolTipCtrl::SetToolInfo(LPTOOLINFO lpToolInfo) { SendToControl(this, TTM_SETTOOLINFO, 0, AddressOf(lpToolInfo)); }
int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendToControl(this, TTM_GETTOOLCOUNT)); }
void CToolTipCtrl::Activate(BOOL bActivate) { SendToControl(this, TTM_ACTIVATE, static_cast<WPARAM>(bActivate)); }
// Sets all three delays from one number: the first wait is nDelay, the display time ten times that
// and the wait between tools a fifth. 500 gives 500, 5000 and 100 milliseconds.
void CToolTipCtrl::SetDelayTime(UINT nDelay) { SendToControl(this, TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay)); }
// Despite its name, dwDuration is the TTDT_ code of the delay to set. iTime holds the milliseconds
// and travels in the low word, so it must fit in 16 bits.
void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) { SendToControl(this, TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0)); }
int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const { return static_cast<int>(SendToControl(this, TTM_GETDELAYTIME, dwDuration)); }
// Setting a width lets long tips break into several lines; -1 goes back to no limit. The result is
// the earlier width.
int CToolTipCtrl::SetMaxTipWidth(int iWidth) { return static_cast<int>(SendToControl(this, TTM_SETMAXTIPWIDTH, 0, iWidth)); }
// For tools whose windows the control does not watch itself; both AddTool forms here ask it to
// watch.
void CToolTipCtrl::RelayEvent(LPMSG lpMsg) { SendToControl(this, TTM_RELAYEVENT, 0, AddressOf(lpMsg)); }
void CToolTipCtrl::Pop() { SendToControl(this, TTM_POP); }
void CToolTipCtrl::Update() { SendToControl(this, TTM_UPDATE); }
// Shows or hides a tracking tip, which stays where TrackPosition puts it instead of following the
// usual hover timing.
void CToolTipCtrl::TrackActivate(CWnd* pWnd, UINT_PTR nIDTool, BOOL bActivate) {
  TOOLINFO info = Info(pWnd, nIDTool);
  SendToControl(this, TTM_TRACKACTIVATE, static_cast<WPARAM>(bActivate), AddressOf(&info));
}
// Screen coordinates, packed into 16 bits apiece.
void CToolTipCtrl::TrackPosition(CPoint point) { SendToControl(this, TTM_TRACKPOSITION, 0, MAKELPARAM(point.x, point.y)); }
// The control's notifications reach its parent first and are handed back here, so a derived class
// can answer them itself. The slider and rich edit versions below work alike.
BOOL CSpinButtonCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}
BOOL CSliderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}
BOOL CRichEditCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}
