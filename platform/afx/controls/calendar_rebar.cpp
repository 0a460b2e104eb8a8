#include "platform/afx/controls/calendar_rebar.h"

#include "platform/afx/controls/control_messages.h"

#include "platform/afx/frames/frame_wnd.h"

IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)
IMPLEMENT_DYNAMIC(CReBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CReBar, CControlBar)

namespace {

using korvane::afx::AddressOf;
using korvane::afx::CreateControlWindow;
using korvane::afx::SendToControl;

}  // namespace

// -------------------------------------------------------------- CMonthCalCtrl

CMonthCalCtrl::~CMonthCalCtrl() = default;

BOOL CMonthCalCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControlWindow(this, MONTHCAL_CLASS, dwStyle, rect, pParentWnd, nID);
}
BOOL CMonthCalCtrl::GetCurSel(LPSYSTEMTIME pDateTime) const { return static_cast<BOOL>(SendToControl(this, MCM_GETCURSEL, 0, AddressOf(pDateTime))); }
BOOL CMonthCalCtrl::SetCurSel(const SYSTEMTIME* pDateTime) {
  return static_cast<BOOL>(SendToControl(this, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(pDateTime)));
}
BOOL CMonthCalCtrl::GetSelRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const {
  SYSTEMTIME range[2] = {};
  const BOOL bDone = static_cast<BOOL>(SendToControl(this, MCM_GETSELRANGE, 0, AddressOf(range)));
  if (bDone) {
    *pMinRange = range[0];
    *pMaxRange = range[1];
  }
  return bDone;
}
BOOL CMonthCalCtrl::SetSelRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange) {
  SYSTEMTIME range[2] = {*pMinRange, *pMaxRange};
  return static_cast<BOOL>(SendToControl(this, MCM_SETSELRANGE, 0, AddressOf(range)));
}
int CMonthCalCtrl::GetMaxSelCount() const { return static_cast<int>(SendToControl(this, MCM_GETMAXSELCOUNT)); }
BOOL CMonthCalCtrl::SetMaxSelCount(int nMax) { return static_cast<BOOL>(SendToControl(this, MCM_SETMAXSELCOUNT, static_cast<WPARAM>(nMax))); }
BOOL CMonthCalCtrl::GetToday(LPSYSTEMTIME pDateTime) const { return static_cast<BOOL>(SendToControl(this, MCM_GETTODAY, 0, AddressOf(pDateTime))); }
void CMonthCalCtrl::SetToday(const SYSTEMTIME* pDateTime) { SendToControl(this, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(pDateTime)); }
DWORD CMonthCalCtrl::GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const {
  SYSTEMTIME range[2] = {};
  const auto flags = static_cast<DWORD>(SendToControl(this, MCM_GETRANGE, 0, AddressOf(range)));
  if (pMinRange != nullptr) *pMinRange = range[0];
  if (pMaxRange != nullptr) *pMaxRange = range[1];
  return flags;
}
BOOL CMonthCalCtrl::SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange) {
  SYSTEMTIME range[2] = {};
  DWORD flags = 0;
  if (pMinRange != nullptr) {
    range[0] = *pMinRange;
    flags |= GDTR_MIN;
  }
  if (pMaxRange != nullptr) {
    range[1] = *pMaxRange;
    flags |= GDTR_MAX;
  }
  return static_cast<BOOL>(SendToControl(this, MCM_SETRANGE, flags, AddressOf(range)));
}
int CMonthCalCtrl::GetMonthRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange, DWORD dwFlags) const {
  SYSTEMTIME range[2] = {};
  const int months = static_cast<int>(SendToControl(this, MCM_GETMONTHRANGE, dwFlags, AddressOf(range)));
  if (pMinRange != nullptr) *pMinRange = range[0];
  if (pMaxRange != nullptr) *pMaxRange = range[1];
  return months;
}
BOOL CMonthCalCtrl::GetMinReqRect(RECT* pRect) const { return static_cast<BOOL>(SendToControl(this, MCM_GETMINREQRECT, 0, AddressOf(pRect))); }
BOOL CMonthCalCtrl::SizeMinReq(BOOL bRepaint) {
  CRect rect;
  if (!GetMinReqRect(&rect)) return FALSE;
  return SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(),
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}
DWORD CMonthCalCtrl::HitTest(PMCHITTESTINFO pMCHitTest) { return static_cast<DWORD>(SendToControl(this, MCM_HITTEST, 0, AddressOf(pMCHitTest))); }
COLORREF CMonthCalCtrl::SetColor(int nRegion, COLORREF ref) {
  return static_cast<COLORREF>(SendToControl(this, MCM_SETCOLOR, static_cast<WPARAM>(nRegion), static_cast<LPARAM>(ref)));
}
COLORREF CMonthCalCtrl::GetColor(int nRegion) const { return static_cast<COLORREF>(SendToControl(this, MCM_GETCOLOR, static_cast<WPARAM>(nRegion))); }
BOOL CMonthCalCtrl::SetFirstDayOfWeek(int iDay, int* lpnOld) {
  const int nOld = LOWORD(SendToControl(this, MCM_SETFIRSTDAYOFWEEK, 0, iDay));
  if (lpnOld != nullptr) *lpnOld = nOld;
  return TRUE;
}
int CMonthCalCtrl::GetFirstDayOfWeek(BOOL* pbLocal) const {
  const LRESULT result = SendToControl(this, MCM_GETFIRSTDAYOFWEEK);
  if (pbLocal != nullptr) *pbLocal = HIWORD(result) == 0;
  return LOWORD(result);
}
int CMonthCalCtrl::GetMonthDelta() const { return static_cast<int>(SendToControl(this, MCM_GETMONTHDELTA)); }
int CMonthCalCtrl::SetMonthDelta(int iDelta) { return static_cast<int>(SendToControl(this, MCM_SETMONTHDELTA, static_cast<WPARAM>(iDelta))); }
BOOL CMonthCalCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}

// ----------------------------------------------------------------- CReBarCtrl

CReBarCtrl::~CReBarCtrl() = default;

BOOL CReBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControlWindow(this, REBARCLASSNAME, dwStyle, rect, pParentWnd, nID);
}
UINT CReBarCtrl::GetBandCount() const { return static_cast<UINT>(SendToControl(this, RB_GETBANDCOUNT)); }
BOOL CReBarCtrl::GetBarInfo(REBARINFO* prbi) const { return static_cast<BOOL>(SendToControl(this, RB_GETBARINFO, 0, AddressOf(prbi))); }
BOOL CReBarCtrl::SetBarInfo(REBARINFO* prbi) { return static_cast<BOOL>(SendToControl(this, RB_SETBARINFO, 0, AddressOf(prbi))); }
BOOL CReBarCtrl::InsertBand(UINT uIndex, REBARBANDINFO* prbbi) { return static_cast<BOOL>(SendToControl(this, RB_INSERTBAND, uIndex, AddressOf(prbbi))); }
BOOL CReBarCtrl::DeleteBand(UINT uBand) { return static_cast<BOOL>(SendToControl(this, RB_DELETEBAND, uBand)); }
BOOL CReBarCtrl::GetBandInfo(UINT uBand, REBARBANDINFO* prbbi) const { return static_cast<BOOL>(SendToControl(this, RB_GETBANDINFO, uBand, AddressOf(prbbi))); }
BOOL CReBarCtrl::SetBandInfo(UINT uBand, REBARBANDINFO* prbbi) { return static_cast<BOOL>(SendToControl(this, RB_SETBANDINFO, uBand, AddressOf(prbbi))); }
BOOL CReBarCtrl::GetRect(UINT uBand, LPRECT prc) const { return static_cast<BOOL>(SendToControl(this, RB_GETRECT, uBand, AddressOf(prc))); }
UINT CReBarCtrl::GetRowCount() const { return static_cast<UINT>(SendToControl(this, RB_GETROWCOUNT)); }
UINT CReBarCtrl::GetRowHeight(UINT uRow) const { return static_cast<UINT>(SendToControl(this, RB_GETROWHEIGHT, uRow)); }
UINT CReBarCtrl::GetBarHeight() const { return static_cast<UINT>(SendToControl(this, RB_GETBARHEIGHT)); }
int CReBarCtrl::IDToIndex(UINT uBandID) const { return static_cast<int>(SendToControl(this, RB_IDTOINDEX, uBandID)); }
int CReBarCtrl::HitTest(RBHITTESTINFO* prbht) { return static_cast<int>(SendToControl(this, RB_HITTEST, 0, AddressOf(prbht))); }
BOOL CReBarCtrl::ShowBand(UINT uBand, BOOL fShow) { return static_cast<BOOL>(SendToControl(this, RB_SHOWBAND, uBand, fShow)); }
BOOL CReBarCtrl::MoveBand(UINT uFrom, UINT uTo) { return static_cast<BOOL>(SendToControl(this, RB_MOVEBAND, uFrom, uTo)); }
void CReBarCtrl::MinimizeBand(UINT uBand) { SendToControl(this, RB_MINIMIZEBAND, uBand); }
void CReBarCtrl::MaximizeBand(UINT uBand) { SendToControl(this, RB_MAXIMIZEBAND, uBand); }
COLORREF CReBarCtrl::SetBkColor(COLORREF clr) { return static_cast<COLORREF>(SendToControl(this, RB_SETBKCOLOR, 0, static_cast<LPARAM>(clr))); }
CWnd* CReBarCtrl::SetOwner(CWnd* pWnd) {
  HWND hOld = reinterpret_cast<HWND>(SendToControl(this, RB_SETPARENT, reinterpret_cast<WPARAM>(pWnd ? pWnd->m_hWnd : nullptr)));
  return CWnd::FromHandlePermanent(hOld);
}
BOOL CReBarCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}

// --------------------------------------------------------------------- CReBar

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_NOTIFY_REFLECT(RBN_HEIGHTCHANGE, OnHeightChange)
END_MESSAGE_MAP()

CReBar::CReBar() = default;
CReBar::~CReBar() { m_ctrl.m_hWnd = nullptr; }

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  // The frame places the bar; the control only lays its bands out.
  return CreateBar(REBARCLASSNAME, dwStyle | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, pParentWnd,
                   nID);
}

BOOL CReBar::AddBar(CWnd* pBar, LPCTSTR pszText, CBitmap* pbmp, DWORD dwStyle) {
  if (pBar == nullptr || pBar->m_hWnd == nullptr) return FALSE;
  CSize size;
  if (auto* pControlBar = DYNAMIC_DOWNCAST(CControlBar, pBar)) {
    size = pControlBar->CalcFixedLayout(FALSE, TRUE);
  } else {
    CRect rect;
    pBar->GetWindowRect(&rect);
    size = rect.Size();
  }
  REBARBANDINFO band{};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
  band.fStyle = dwStyle;
  band.hwndChild = pBar->m_hWnd;
  band.cxMinChild = static_cast<UINT>(size.cx);
  band.cyMinChild = static_cast<UINT>(size.cy);
  band.cx = static_cast<UINT>(size.cx);
  band.wID = static_cast<UINT>(pBar->GetDlgCtrlID());
  if (pszText != nullptr) {
    band.fMask |= RBBIM_TEXT;
    band.lpText = const_cast<LPTSTR>(pszText);
  }
  if (pbmp != nullptr) {
    band.fMask |= RBBIM_BACKGROUND;
    band.hbmBack = static_cast<HBITMAP>(pbmp->GetSafeHandle());
  }
  return GetReBarCtrl().InsertBand(static_cast<UINT>(-1), &band);
}

CReBarCtrl& CReBar::GetReBarCtrl() const {
  m_ctrl.m_hWnd = m_hWnd;
  return m_ctrl;
}

CSize CReBar::CalcFixedLayout(BOOL bStretch, BOOL) {
  // A band shows while its bar does: a bar the frame hid (ShowControlBar)
  // takes its band out of the rows, and its place comes back with it.
  CReBarCtrl& ctrl = GetReBarCtrl();
  const UINT count = ctrl.GetBandCount();
  for (UINT i = 0; i < count; ++i) {
    REBARBANDINFO band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_CHILD | RBBIM_STYLE;
    if (!ctrl.GetBandInfo(i, &band) || band.hwndChild == nullptr) continue;
    auto* pBar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(band.hwndChild));
    const bool bBarVisible = pBar != nullptr ? pBar->IsVisible() != FALSE
                                             : (::GetWindowLongA(band.hwndChild, GWL_STYLE) & WS_VISIBLE) != 0;
    if (pBar != nullptr) pBar->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
    if (bBarVisible != ((band.fStyle & RBBS_HIDDEN) == 0)) ctrl.ShowBand(i, bBarVisible);
  }
  const int cy = static_cast<int>(ctrl.GetBarHeight());
  CRect rect;
  GetClientRect(&rect);
  return CSize(bStretch ? 32767 : rect.Width(), cy);
}

// The bars in the bands are the frame's control bars and are updated with
// the others.
void CReBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

BOOL CReBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}

void CReBar::OnPaint() { Default(); }
BOOL CReBar::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

void CReBar::OnHeightChange(NMHDR*, LRESULT* pResult) {
  // The frame makes room for the new rows.
  if (CFrameWnd* pFrame = AfxGetParentFrame(this)) pFrame->RecalcLayout();
  *pResult = 0;
}
