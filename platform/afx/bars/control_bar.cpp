/*
 * Gives a bar window its share of a frame's client area and passes its mouse and control messages
 * on. Creation records the dock site and registers the bar there, and destruction undoes this.
 * During layout the frame's WM_SIZEPARENT reaches OnSizeParent, which settles pending shows and
 * hides, asks CalcDynamicLayout for a size and cuts that strip from the shared rectangle. Sizing
 * and painting both read the CBRS bits in m_dwStyle, so borders and gripper take the room that is
 * drawn. Drags go to the CDockContext that EnableDocking makes; without one the bar stays put.
 */
#include "platform/afx/bars/control_bar.h"

#include <algorithm>

#include "platform/afx/window_dcs.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDBLCLK()
ON_WM_CANCELMODE()
END_MESSAGE_MAP()

namespace {

// Room kept at the leading end of a docked bar. DrawGripper's 3-pixel ridge starts 2 pixels in, so
// it ends at 5 and leaves a gap of 3 before the items.
constexpr int kGripperSize = 8;

}  // namespace

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
  delete m_pDockContext;
  // DestroyWindow can still deliver messages to this object, and the mouse and cancel handlers
  // test this pointer before using it.
  m_pDockContext = nullptr;
  if (m_hWnd != nullptr) DestroyWindow();
}

// pParentWnd must not be null. The window starts with no size and gets its place from a later
// layout.
BOOL CControlBar::CreateBar(LPCTSTR lpszClass, DWORD dwStyle, CWnd* pParentWnd, UINT nID, DWORD dwExStyle) {
  m_dwStyle = dwStyle & CBRS_ALL;
  if (lpszClass == nullptr)
    lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  // The CBRS bits must not reach the window: CBRS_GRIPPER, for one, has the same value as
  // WS_DLGFRAME and would give the bar a frame. Other bits, such as WS_VISIBLE, pass through.
  const DWORD dwWindowStyle = (dwStyle & ~static_cast<DWORD>(CBRS_ALL)) | WS_CHILD | WS_CLIPSIBLINGS;
  if (!CreateEx(dwExStyle, lpszClass, nullptr, dwWindowStyle, 0, 0, 0, 0, pParentWnd->m_hWnd,
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), nullptr))
    return FALSE;
  m_pDockSite = AfxGetParentFrame(this);
  if (m_pDockSite == nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
    m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
  // Dock bars stay off the frame's list of control bars; OnDestroy makes the same test so that
  // adding and removing match.
  if (m_pDockSite != nullptr && !IsDockBar()) m_pDockSite->AddControlBar(this);
  return TRUE;
}

void CControlBar::PostNcDestroy() {
  // Nothing may touch the object after this. Bars that are members or otherwise owned leave
  // m_bAutoDelete FALSE.
  if (m_bAutoDelete) delete this;
}

void CControlBar::OnDestroy() {
  if (m_pDockSite != nullptr && !IsDockBar()) m_pDockSite->RemoveControlBar(this);
  // Takes the bar's pointer out of the dock bar's rows before it dangles. If this was the last bar
  // of a floating frame, the dock bar also posts that frame a WM_CLOSE.
  if (m_pDockBar != nullptr) m_pDockBar->RemoveControlBar(this);
  CWnd::OnDestroy();
}

// Only repaints. A new alignment or border changes the bar's strip at the next layout.
void CControlBar::SetBarStyle(DWORD dwStyle) {
  if (m_dwStyle != dwStyle) {
    m_dwStyle = dwStyle;
    Invalidate();
  }
}

// Works before or after the window is created: CreateBar fills in the dock site in the first case,
// the last line here in the second. Repeated calls change the sides but keep the one context.
void CControlBar::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
  if (m_pDockContext == nullptr) m_pDockContext = new CDockContext(this);
  if (m_hWnd != nullptr && m_pDockSite == nullptr) m_pDockSite = AfxGetParentFrame(this);
}

CFrameWnd* CControlBar::GetDockingFrame() const {
  CFrameWnd* pFrame = AfxGetParentFrame(this);
  // The nearest frame of a floating bar is its mini frame, so one more step up leads to the real
  // one, with the dock site as the fallback.
  if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
    pFrame = AfxGetParentFrame(pFrame) != nullptr ? AfxGetParentFrame(pFrame) : m_pDockSite;
  return pFrame;
}

BOOL CControlBar::IsFloating() const {
  if (IsDockBar()) return static_cast<const CDockBar*>(this)->m_bFloating;
  return m_pDockBar != nullptr && m_pDockBar->m_bFloating;
}

// A bar with no alignment bits counts as vertical here.
BOOL CControlBar::IsHorz() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }

// A pending DelayShow outranks the window's own style, so callers see the state the bar is about
// to have.
BOOL CControlBar::IsVisible() const {
  if ((m_nStateFlags & delayHide) != 0) return FALSE;
  return (m_nStateFlags & delayShow) != 0 || (GetStyle() & WS_VISIBLE) != 0;
}

void CControlBar::DelayShow(BOOL bShow) {
  // The latest request wins. Hiding a visible bar and then showing it again leaves no flag set,
  // and the window is never touched.
  m_nStateFlags &= ~(delayHide | delayShow);
  if (bShow && (GetStyle() & WS_VISIBLE) == 0) {
    m_nStateFlags |= delayShow;
  } else if (!bShow && (GetStyle() & WS_VISIBLE) != 0) {
    m_nStateFlags |= delayHide;
  }
}

DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout) {
  DWORD dwStyle = GetStyle();
  if ((m_nStateFlags & (delayHide | delayShow)) != 0) {
    const bool bShow = (m_nStateFlags & delayShow) != 0;
    m_nStateFlags &= ~(delayHide | delayShow);
    if (lpLayout->hDWP != nullptr) {
      ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
      // The style was read before ShowWindow, so it is brought up to date for the caller's
      // WS_VISIBLE test.
      dwStyle = bShow ? (dwStyle | WS_VISIBLE) : (dwStyle & ~WS_VISIBLE);
    }
  }
  return dwStyle;
}

// Insetting an empty rectangle gives negative extents, so subtracting them adds the borders. With
// the default margins and CBRS_TOP, a horizontal bar gets an inside width of -6 and height of -6,
// hence a size of 6 by 6; a docked gripper makes the width 14.
CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size(0, 0);
  if (bStretch) {
    if (bHorz) {
      // Stands for the whole side; OnSizeParent cuts it down to the room there is.
      size.cx = 32767;
    } else {
      size.cy = 32767;
    }
  }
  CRect rect(0, 0, 0, 0);
  CalcInsideRect(rect, bHorz);
  size.cx -= rect.Width();
  size.cy -= rect.Height();
  return size;
}

CSize CControlBar::CalcDynamicLayout(int /*nLength*/, DWORD nMode) {
  return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
  const DWORD dwStyle = m_dwStyle;
  if ((dwStyle & CBRS_BORDER_LEFT) != 0) rect.left += 2;
  if ((dwStyle & CBRS_BORDER_TOP) != 0) rect.top += 2;
  if ((dwStyle & CBRS_BORDER_RIGHT) != 0) rect.right -= 2;
  if ((dwStyle & CBRS_BORDER_BOTTOM) != 0) rect.bottom -= 2;
  if (bHorz) {
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
    if ((dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER) rect.left += kGripperSize;
  } else {
    // The margins are named for a horizontal bar and turn with it: the left margin, at the
    // gripper's end, becomes the top one.
    rect.left += m_cyTopBorder;
    rect.top += m_cxLeftBorder;
    rect.right -= m_cyBottomBorder;
    rect.bottom -= m_cxRightBorder;
    if ((dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER) rect.top += kGripperSize;
  }
}

// Shrinks the caller's rectangle by 2 pixels for each border drawn. Top and bottom go first at
// full width, so the side borders fill only the height between them.
void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
  const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  const DWORD dwStyle = m_dwStyle;
  if ((dwStyle & CBRS_BORDER_TOP) != 0) {
    pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, shadow);
    pDC->FillSolidRect(rect.left, rect.top + 1, rect.Width(), 1, highlight);
    rect.top += 2;
  }
  if ((dwStyle & CBRS_BORDER_BOTTOM) != 0) {
    pDC->FillSolidRect(rect.left, rect.bottom - 2, rect.Width(), 1, shadow);
    pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, highlight);
    rect.bottom -= 2;
  }
  if ((dwStyle & CBRS_BORDER_LEFT) != 0) {
    pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), shadow);
    pDC->FillSolidRect(rect.left + 1, rect.top, 1, rect.Height(), highlight);
    rect.left += 2;
  }
  if ((dwStyle & CBRS_BORDER_RIGHT) != 0) {
    pDC->FillSolidRect(rect.right - 2, rect.top, 1, rect.Height(), shadow);
    pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), highlight);
    rect.right -= 2;
  }
}

void CControlBar::DrawGripper(CDC* pDC, const CRect& rect) {
  // True only with the gripper bit set and the floating bit clear, the same test by which
  // CalcInsideRect reserves the room.
  if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) != CBRS_GRIPPER) return;
  const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  if (IsHorz()) {
    pDC->Draw3dRect(rect.left + 2, rect.top + 3, 3, rect.Height() - 6, highlight, shadow);
  } else {
    pDC->Draw3dRect(rect.left + 3, rect.top + 2, rect.Width() - 6, 3, highlight, shadow);
  }
}

void CControlBar::DoPaint(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  // Must come before the gripper, which is placed in the rectangle that remains inside the
  // borders.
  DrawBorders(pDC, rect);
  DrawGripper(pDC, rect);
}

void CControlBar::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
  // Tells Windows that the background is done.
  return TRUE;
}

// Bars are laid out in turn, each taking from what the previous ones left. With room of 400 by
// 300, a stretched top bar 28 high gets (0, 0, 400, 28) and moves the shared top to 28, leaving
// 272 for the next bar.
LRESULT CControlBar::OnSizeParent(WPARAM /*wParam*/, LPARAM lParam) {
  auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  // A dock bar keeps the room the frame offers it, which its bars share.
  if (IsDockBar()) {
    static_cast<CDockBar*>(this)->m_rectLayout = pLayout->rect;
    static_cast<CDockBar*>(this)->m_bLayoutQuery = pLayout->hDWP == nullptr;
  }
  const DWORD dwStyle = RecalcDelayShow(pLayout);
  // A hidden or unaligned bar takes no room.
  if ((dwStyle & WS_VISIBLE) == 0 || (m_dwStyle & CBRS_ALIGN_ANY) == 0) return 0;
  CRect rect = pLayout->rect;
  const BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  CSize size = CalcDynamicLayout(-1, (pLayout->bStretch ? LM_STRETCH : 0) |
                                         (bHorz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK));
  size.cx = std::min(size.cx, static_cast<LONG>(rect.Width()));
  size.cy = std::min(size.cy, static_cast<LONG>(rect.Height()));
  pLayout->sizeTotal.cy += size.cy;
  pLayout->sizeTotal.cx = std::max(pLayout->sizeTotal.cx, size.cx);
  switch (m_dwStyle & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP:
      pLayout->rect.top += size.cy;
      rect.bottom = rect.top + size.cy;
      break;
    case CBRS_ALIGN_BOTTOM:
      pLayout->rect.bottom -= size.cy;
      rect.top = rect.bottom - size.cy;
      break;
    case CBRS_ALIGN_LEFT:
      pLayout->rect.left += size.cx;
      rect.right = rect.left + size.cx;
      break;
    case CBRS_ALIGN_RIGHT:
      pLayout->rect.right -= size.cx;
      rect.left = rect.right - size.cx;
      break;
    default:
      break;
  }
  // The switch fixed the bar's depth; this fixes its length, which is shorter than the side when
  // the bar is not stretched.
  if (bHorz) {
    rect.right = rect.left + size.cx;
  } else {
    rect.bottom = rect.top + size.cy;
  }
  // A null hDWP means the frame is only measuring, so the room is counted but nothing moves.
  if (pLayout->hDWP != nullptr) {
    CRect current;
    GetWindowRect(&current);
    GetParent()->ScreenToClient(&current);
    if (current != rect) {
      // DeferWindowPos may return a different handle, and the bars that follow must go on with
      // that one.
      pLayout->hDWP = ::DeferWindowPos(pLayout->hDWP, m_hWnd, nullptr, rect.left, rect.top,
                                       rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
      Invalidate();
    }
  }
  return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM /*lParam*/) {
  if ((GetStyle() & WS_VISIBLE) == 0) return 0;
  // The owner when it is a frame; a bar in a rebar's band is owned by the
  // rebar and updates from the frame around it.
  CWnd* pOwner = GetOwner();
  CFrameWnd* pTarget = pOwner != nullptr && pOwner->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pOwner)
                                                                                        : GetDockingFrame();
  if (pTarget != nullptr) OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
  return 0;
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The bar's controls command the frame that owns the bar.
  CWnd* pOwner = GetOwner();
  // The test against this keeps a bar that is its own owner from sending itself the command
  // without end.
  if (pOwner != nullptr && pOwner != this) return pOwner->SendMessage(WM_COMMAND, wParam, lParam) != 0;
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* pOwner = GetOwner();
  if (pOwner != nullptr && pOwner != this) {
    *pResult = pOwner->SendMessage(WM_NOTIFY, wParam, lParam);
    // Counts as handled whatever the owner did; its answer goes back to the control through
    // pResult.
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

// ------------------------------------------------------------------ dragging

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
  // Docked and floating bars both sit in a dock bar, so both can be dragged. StartDrag captures
  // the mouse, which brings the later moves and the release to this window, and the context works
  // in screen points.
  if (m_pDockContext != nullptr && m_pDockBar != nullptr) {
    ClientToScreen(&point);
    m_pDockContext->StartDrag(point);
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_pDockContext != nullptr && m_pDockContext->IsDragging()) {
    ClientToScreen(&point);
    m_pDockContext->Move(point);
    return;
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CControlBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_pDockContext != nullptr && m_pDockContext->IsDragging()) {
    ClientToScreen(&point);
    // Brings the drag rectangles to the release point before EndDrag picks the target from them.
    m_pDockContext->Move(point);
    m_pDockContext->EndDrag(TRUE);
    return;
  }
  CWnd::OnLButtonUp(nFlags, point);
}

void CControlBar::OnCancelMode() {
  // Drops the drag without docking or floating, erasing the tracker and giving up the capture and
  // the window lock.
  if (m_pDockContext != nullptr && m_pDockContext->IsDragging()) m_pDockContext->EndDrag(FALSE);
  CWnd::OnCancelMode();
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (m_pDockContext != nullptr && m_pDockBar != nullptr) {
    // The second press arrives here instead of in OnLButtonDown, so no drag is open. The first
    // click's drag ended without passing the drag distance and left the bar in place.
    m_pDockContext->ToggleDocking();
    return;
  }
  CWnd::OnLButtonDblClk(nFlags, point);
}
