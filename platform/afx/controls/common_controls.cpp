/*
 * Implements the status bar and progress bar classes as typed fronts for window messages. Create
 * makes the child window, and each other method packs its arguments into one message, passes it
 * through the local Send helper and unpacks the answer. The objects keep no copy of texts, ranges
 * or positions, so the control's window is the only source of state and must exist before these
 * calls.
 */
#include "platform/afx/controls/common_controls.h"

IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace {

// SendMessageA returns only after the control has handled the message, so callers may pass
// pointers to locals, as GetRange does.
LRESULT Send(const CWnd* pWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendMessageA(pWnd->m_hWnd, message, wParam, lParam);
}

}  // namespace

// ------------------------------------------------------------ CStatusBarCtrl

CStatusBarCtrl::~CStatusBarCtrl() = default;

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, STATUSCLASSNAME, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}
BOOL CStatusBarCtrl::SetParts(int nParts, int* pWidths) {
  return static_cast<BOOL>(Send(this, SB_SETPARTS, static_cast<WPARAM>(nParts), reinterpret_cast<LPARAM>(pWidths)));
}
// nParts limits how many right edges are written to pParts; the result is the number of parts the
// bar has.
int CStatusBarCtrl::GetParts(int nParts, int* pParts) const {
  return static_cast<int>(Send(this, SB_GETPARTS, static_cast<WPARAM>(nParts), reinterpret_cast<LPARAM>(pParts)));
}
BOOL CStatusBarCtrl::SetText(LPCTSTR lpszText, int nPane, int nType) {
  // Pane index and drawing flags share one word: pane 1 with flag 0x0100 is sent as 0x0101.
  return static_cast<BOOL>(Send(this, SB_SETTEXT, static_cast<WPARAM>(nPane | nType), reinterpret_cast<LPARAM>(lpszText)));
}
int CStatusBarCtrl::GetTextLength(int nPane, int* pType) const {
  // One result carries both values: 0x01000005 means 5 characters drawn with type 0x0100.
  const LRESULT result = Send(this, SB_GETTEXTLENGTH, static_cast<WPARAM>(nPane));
  if (pType != nullptr) *pType = HIWORD(result);
  return LOWORD(result);
}
CString CStatusBarCtrl::GetText(int nPane, int* pType) const {
  CString text;
  const int nLength = GetTextLength(nPane, pType);
  // The control writes the terminating null too, hence one character more than the length just
  // asked for.
  Send(this, SB_GETTEXT, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(text.GetBuffer(nLength + 1)));
  text.ReleaseBuffer(nLength);
  return text;
}
BOOL CStatusBarCtrl::GetRect(int nPane, LPRECT lpRect) const {
  return static_cast<BOOL>(Send(this, SB_GETRECT, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(lpRect)));
}
void CStatusBarCtrl::SetMinHeight(int nMin) { Send(this, SB_SETMINHEIGHT, static_cast<WPARAM>(nMin)); }
void CStatusBarCtrl::SetSimple(BOOL bSimple) { Send(this, SB_SIMPLE, static_cast<WPARAM>(bSimple)); }
BOOL CStatusBarCtrl::IsSimple() const { return static_cast<BOOL>(Send(this, SB_ISSIMPLE)); }

// ------------------------------------------------------------- CProgressCtrl

CProgressCtrl::~CProgressCtrl() = default;

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, PROGRESS_CLASS, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}
// Both limits travel in 16-bit halves of one LPARAM, so 0 to 100 is sent as 0x00640000. Larger
// limits need SetRange32.
void CProgressCtrl::SetRange(short nLower, short nUpper) { Send(this, PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
void CProgressCtrl::SetRange32(int nLower, int nUpper) {
  Send(this, PBM_SETRANGE32, static_cast<WPARAM>(nLower), static_cast<LPARAM>(nUpper));
}
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  PBRANGE range{};
  // The message's own result is just one limit, so it is ignored and both are read from the
  // structure.
  Send(this, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  nLower = range.iLow;
  nUpper = range.iHigh;
}
int CProgressCtrl::GetPos() const { return static_cast<int>(Send(this, PBM_GETPOS)); }
int CProgressCtrl::SetPos(int nPos) { return static_cast<int>(Send(this, PBM_SETPOS, static_cast<WPARAM>(nPos))); }
// Moves relative to the current position; a negative nPos goes back.
int CProgressCtrl::OffsetPos(int nPos) { return static_cast<int>(Send(this, PBM_DELTAPOS, static_cast<WPARAM>(nPos))); }
// Returns the previous step, the amount by which StepIt advances.
int CProgressCtrl::SetStep(int nStep) { return static_cast<int>(Send(this, PBM_SETSTEP, static_cast<WPARAM>(nStep))); }
int CProgressCtrl::StepIt() { return static_cast<int>(Send(this, PBM_STEPIT)); }
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) {
  return static_cast<COLORREF>(Send(this, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(clrBar)));
}
