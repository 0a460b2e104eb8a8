// Dock bars, the dock context's drags and the floating frames of bars.
#include <algorithm>
#include <cstdlib>

#include "platform/afx/bars/control_bar.h"
#include "platform/afx/window_dcs.h"

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)
IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

namespace {

// Entries below this are placeholders (the ids of hidden bars), not bars.
constexpr UINT_PTR kFirstBarAddress = 0x10000;

CControlBar* BarAt(const CPtrArray& bars, INT_PTR nIndex) {
  void* pEntry = bars[nIndex];
  return reinterpret_cast<UINT_PTR>(pEntry) >= kFirstBarAddress ? static_cast<CControlBar*>(pEntry)
                                                                 : nullptr;
}

// How near a dragged bar must come to a side to dock there, in pixels.
constexpr int kDockMargin = 8;
constexpr int kMinFloatingClient = 8;  // the least client width and height of a floating frame
// The borders by which neighbouring docked bars overlap.
constexpr int kBarOverlap = 2;

}  // namespace

// ------------------------------------------------------------------ CDockBar

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating) {
  m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
  m_arrBars.Add(nullptr);
}

CDockBar::~CDockBar() = default;

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  if (!CreateBar(nullptr, dwStyle | WS_VISIBLE, pParentWnd, nID)) return FALSE;
  m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
  if (m_bFloating) {
    CFrameWnd* pOwner = static_cast<CFrameWnd*>(pParentWnd->GetOwner());
    if (pOwner != nullptr && pOwner->IsKindOf(RUNTIME_CLASS(CFrameWnd))) m_pDockSite = pOwner;
  }
  return TRUE;
}

void CDockBar::OnUpdateCmdUI(CFrameWnd* /*pTarget*/, BOOL /*bDisableIfNoHndler*/) {}

void CDockBar::DoPaint(CDC* /*pDC*/) {}

int CDockBar::FindBar(CControlBar* pBar, int nPosExclude) const {
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
    if (i != nPosExclude && m_arrBars[i] == pBar) return static_cast<int>(i);
  }
  return -1;
}

int CDockBar::GetDockedCount() const {
  int nCount = 0;
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) nCount += BarAt(m_arrBars, i) != nullptr ? 1 : 0;
  return nCount;
}

int CDockBar::GetDockedVisibleCount() const {
  int nCount = 0;
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
    CControlBar* pBar = BarAt(m_arrBars, i);
    if (pBar != nullptr && pBar->IsVisible()) ++nCount;
  }
  return nCount;
}

void CDockBar::Compact() {
  // One leading null, one null between rows, one at the end.
  for (INT_PTR i = m_arrBars.GetSize() - 1; i > 0; --i) {
    if (m_arrBars[i] == nullptr && m_arrBars[i - 1] == nullptr) m_arrBars.RemoveAt(i);
  }
  if (m_arrBars.GetSize() == 0 || m_arrBars[0] != nullptr) m_arrBars.InsertAt(0, static_cast<void*>(nullptr));
  if (m_arrBars[m_arrBars.GetSize() - 1] != nullptr) m_arrBars.Add(nullptr);
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect) {
  // The bar takes this side's orientation.
  pBar->m_dwStyle = (pBar->m_dwStyle & ~static_cast<DWORD>(CBRS_ALIGN_ANY | CBRS_FLOATING)) |
                    (m_dwStyle & CBRS_ALIGN_ANY) | (m_bFloating ? CBRS_FLOATING : 0);
  CDockBar* pOldDockBar = pBar->m_pDockBar;
  if (pBar->GetParent() != this) pBar->SetParent(this);
  pBar->m_pDockBar = this;

  INT_PTR nInsert = -1;
  const int nOld = FindBar(pBar);
  if (nOld >= 0) m_arrBars.RemoveAt(nOld);
  if (lpRect != nullptr && !m_bFloating) {
    // The row whose band the rectangle's middle falls in, before the first
    // bar of the row whose middle lies beyond the rectangle's start.
    const bool bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    const CRect target(*lpRect);
    const int nAcross = bHorz ? target.CenterPoint().y : target.CenterPoint().x;
    const int nAlong = bHorz ? target.left : target.top;
    INT_PTR nRowStart = 1;
    for (INT_PTR i = 1; i < m_arrBars.GetSize(); ++i) {
      if (m_arrBars[i] != nullptr) continue;
      // The row from nRowStart to i - 1.
      int nLow = INT32_MAX, nHigh = INT32_MIN;
      for (INT_PTR j = nRowStart; j < i; ++j) {
        CControlBar* pEach = BarAt(m_arrBars, j);
        if (pEach == nullptr || !pEach->IsVisible()) continue;
        CRect rect;
        pEach->GetWindowRect(&rect);
        nLow = std::min(nLow, static_cast<int>(bHorz ? rect.top : rect.left));
        nHigh = std::max(nHigh, static_cast<int>(bHorz ? rect.bottom : rect.right));
      }
      if (nLow <= nAcross && nAcross < nHigh) {
        nInsert = i;
        for (INT_PTR j = nRowStart; j < i; ++j) {
          CControlBar* pEach = BarAt(m_arrBars, j);
          if (pEach == nullptr) continue;
          CRect rect;
          pEach->GetWindowRect(&rect);
          if (nAlong < (bHorz ? rect.CenterPoint().x : rect.CenterPoint().y)) {
            nInsert = j;
            break;
          }
        }
        break;
      }
      nRowStart = i + 1;
    }
  }
  if (nInsert < 0) {
    // A row of its own at the end.
    if (m_arrBars.GetSize() == 0 || m_arrBars[m_arrBars.GetSize() - 1] != nullptr) m_arrBars.Add(nullptr);
    m_arrBars.Add(pBar);
    m_arrBars.Add(nullptr);
  } else {
    m_arrBars.InsertAt(nInsert, pBar);
  }
  Compact();
  if (pOldDockBar != nullptr && pOldDockBar != this) pOldDockBar->RemoveControlBar(pBar);
  pBar->ShowWindow(SW_SHOWNOACTIVATE);
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar, int nPosExclude, BOOL bPlaceHolder) {
  const int nPos = FindBar(pBar, nPosExclude);
  if (nPos < 0) return FALSE;
  if (bPlaceHolder) {
    m_arrBars[nPos] = reinterpret_cast<void*>(static_cast<UINT_PTR>(pBar->GetDlgCtrlID()));
  } else {
    m_arrBars.RemoveAt(nPos);
  }
  Compact();
  if (pBar->m_pDockBar == this && !bPlaceHolder) pBar->m_pDockBar = nullptr;
  // A floating frame with no bar left goes.
  if (m_bFloating && GetDockedCount() == 0 && m_hWnd != nullptr) {
    CWnd* pFrame = GetParent();
    if (pFrame != nullptr) pFrame->PostMessage(WM_CLOSE);
  }
  return TRUE;
}

CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorzArg) {
  const bool bHorz = m_bFloating ? true : (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  (void)bHorzArg;
  // Docked bars of a row overlap their neighbours by their 2-pixel borders,
  // and the row starts 2 pixels before the side, so that borders meet once
  // and the first bar's outer border is not drawn. In the top side the rows
  // also sit 2 pixels up, under the frame's edge. A floating frame's bars
  // keep their whole size.
  const int nOverlap = m_bFloating ? 0 : kBarOverlap;
  const int nAcrossShift = GetDlgCtrlID() == AFX_IDW_DOCKBAR_TOP ? -kBarOverlap : 0;
  int nAcross = 0;  // where the row starts, across the side
  int nLongest = 0;
  INT_PTR nRowStart = 1;
  for (INT_PTR i = 1; i < m_arrBars.GetSize(); ++i) {
    if (m_arrBars[i] != nullptr) continue;
    int nAlong = -nOverlap;
    int nEnd = 0;
    int nThickness = 0;
    for (INT_PTR j = nRowStart; j < i; ++j) {
      CControlBar* pBar = BarAt(m_arrBars, j);
      if (pBar == nullptr || !pBar->IsVisible()) continue;
      // A floating bar that sizes itself keeps the size it was last given.
      const bool bFloatingDynamic = m_bFloating && (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) != 0;
      const CSize size = pBar->CalcDynamicLayout(
          -1, bFloatingDynamic ? (LM_HORZ | LM_MRUWIDTH) : bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
      const CPoint place = bHorz ? CPoint(nAlong, nAcross + nAcrossShift) : CPoint(nAcross, nAlong);
      const CRect rect(place, size);
      CRect current;
      pBar->GetWindowRect(&current);
      ScreenToClient(&current);
      if (current != rect) pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      if ((pBar->m_nStateFlags & CControlBar::delayShow) != 0) pBar->m_nStateFlags &= ~CControlBar::delayShow;
      const int nLength = bHorz ? size.cx : size.cy;
      nEnd = nAlong + nLength;
      nAlong += nLength - nOverlap;
      nThickness = std::max(nThickness, static_cast<int>(bHorz ? size.cy : size.cx));
    }
    nLongest = std::max(nLongest, nEnd);
    nAcross += nThickness;
    nRowStart = i + 1;
  }
  // The top side is as much shorter as its rows moved up.
  if (nAcross > 0) nAcross = std::max(0, nAcross + nAcrossShift);
  if (bStretch) nLongest = 32767;
  return bHorz ? CSize(nLongest, nAcross) : CSize(nAcross, nLongest);
}

// -------------------------------------------------------------- CDockContext

CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar), m_pDockSite(pBar->m_pDockSite) {}

CDockContext::~CDockContext() {
  // A bar destroyed in the middle of a drag gives the tracker up.
  if (m_hTrackerDC != nullptr) {
    ::ReleaseDC(nullptr, m_hTrackerDC);
    ::LockWindowUpdate(nullptr);
  }
}

void CDockContext::StartDrag(CPoint pt) {
  m_pDockSite = m_pBar->m_pDockSite;
  if (m_pDockSite == nullptr) return;
  m_dwDockStyle = m_pBar->m_dwDockStyle;
  m_dwStyle = m_pBar->m_dwStyle & CBRS_ALIGN_ANY;
  m_ptLast = pt;
  m_pBar->GetWindowRect(&m_rectLast);
  const CSize sizeHorz = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
  const CSize sizeVert = m_pBar->CalcDynamicLayout(-1, LM_VERTDOCK);
  m_rectDragHorz = CRect(m_rectLast.TopLeft(), sizeHorz);
  m_rectDragVert = CRect(m_rectLast.TopLeft(), sizeVert);
  // A floating bar drags its frame.
  if (m_pBar->IsFloating()) {
    CWnd* pFrame = AfxGetParentFrame(m_pBar);
    if (pFrame != nullptr) {
      pFrame->GetWindowRect(&m_rectFrameDragHorz);
      m_rectFrameDragVert = m_rectFrameDragHorz;
    }
  }
  m_bDragging = TRUE;
  m_bMoved = FALSE;
  m_pBar->SetCapture();
  if (::LockWindowUpdate(m_pDockSite->m_hWnd)) {
    m_hTrackerDC = ::GetDCEx(m_pDockSite->m_hWnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (m_hTrackerDC == nullptr) ::LockWindowUpdate(nullptr);
  }
}

void CDockContext::DrawTracker(BOOL bErase) {
  if (m_hTrackerDC == nullptr) return;
  CRect rect;
  CSize size;
  if (!bErase) {
    CDockBar* pTarget = DockTarget(m_rectDragHorz);
    if (pTarget != nullptr) {
      rect = (pTarget->m_dwStyle & CBRS_ORIENT_HORZ) != 0 ? m_rectDragHorz : m_rectDragVert;
      size = CSize(1, 1);
    } else {
      rect = m_pBar->IsFloating() ? m_rectFrameDragHorz : m_rectDragHorz;
      size = CSize(3, 3);
    }
    CRect site;
    m_pDockSite->GetWindowRect(&site);
    rect.OffsetRect(-site.left, -site.top);
  }
  const bool bDrawn = !m_rectTracker.IsRectEmpty();
  if (!bErase && bDrawn && rect == m_rectTracker && size == m_sizeTracker) return;
  CDC dc;
  dc.Attach(m_hTrackerDC);
  dc.DrawDragRect(bErase ? nullptr : &rect, size, bDrawn ? &m_rectTracker : nullptr, m_sizeTracker);
  dc.Detach();
  m_rectTracker = bErase ? CRect() : rect;
  m_sizeTracker = size;
}

void CDockContext::Move(CPoint pt) {
  if (!m_bDragging) return;
  const CSize offset = pt - m_ptLast;
  m_rectDragHorz.OffsetRect(offset);
  m_rectDragVert.OffsetRect(offset);
  m_rectFrameDragHorz.OffsetRect(offset);
  m_rectFrameDragVert.OffsetRect(offset);
  m_ptLast = pt;
  // The drag begins once the mouse has gone past the drag distance from
  // where it was pressed (the drag rectangles moved with it).
  const CSize moved = m_rectDragHorz.TopLeft() - m_rectLast.TopLeft();
  if (!m_bMoved && (std::abs(moved.cx) > ::GetSystemMetrics(SM_CXDRAG) ||
                    std::abs(moved.cy) > ::GetSystemMetrics(SM_CYDRAG)))
    m_bMoved = TRUE;
  if (m_bMoved) DrawTracker(FALSE);
}

CDockBar* CDockContext::DockTarget(const CRect& rect) const {
  CRect client;
  m_pDockSite->GetClientRect(&client);
  m_pDockSite->ClientToScreen(&client);
  static const UINT kSides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                AFX_IDW_DOCKBAR_RIGHT};
  static const DWORD kStyles[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
  // The bar's own side first, then the other side of its orientation, then
  // the rest in the order above.
  int order[4] = {0, 1, 2, 3};
  const auto rank = [this](int i) {
    if ((m_dwStyle & kStyles[i]) != 0) return 0;
    const DWORD orientation = (kStyles[i] & CBRS_ORIENT_HORZ) != 0 ? CBRS_ORIENT_HORZ : CBRS_ORIENT_VERT;
    return (m_dwStyle & orientation) != 0 ? 1 : 2;
  };
  std::stable_sort(order, order + 4, [&rank](int a, int b) { return rank(a) < rank(b); });
  for (int i : order) {
    if ((m_dwDockStyle & kStyles[i]) == 0) continue;
    CWnd* pWnd = m_pDockSite->GetDlgItem(static_cast<int>(kSides[i]));
    if (pWnd == nullptr) continue;
    CRect side;
    pWnd->GetWindowRect(&side);
    // The side's strip, at least a margin deep, where a bar is caught.
    switch (kStyles[i]) {
      case CBRS_ALIGN_TOP:
        side.SetRect(client.left, client.top - kDockMargin, client.right, std::max(side.bottom, client.top) + kDockMargin);
        break;
      case CBRS_ALIGN_BOTTOM:
        side.SetRect(client.left, std::min(side.top, client.bottom) - kDockMargin, client.right, client.bottom + kDockMargin);
        break;
      case CBRS_ALIGN_LEFT:
        side.SetRect(client.left - kDockMargin, client.top, std::max(side.right, client.left) + kDockMargin, client.bottom);
        break;
      default:
        side.SetRect(std::min(side.left, client.right) - kDockMargin, client.top, client.right + kDockMargin, client.bottom);
        break;
    }
    CRect meet;
    const CRect& drag = (kStyles[i] & CBRS_ORIENT_HORZ) != 0 ? m_rectDragHorz : m_rectDragVert;
    if (meet.IntersectRect(&drag, &side) && side.PtInRect(m_ptLast)) return static_cast<CDockBar*>(pWnd);
  }
  (void)rect;
  return nullptr;
}

void CDockContext::EndDrag(BOOL bAccept) {
  if (!m_bDragging) return;
  m_bDragging = FALSE;
  if (m_hTrackerDC != nullptr) {
    DrawTracker(TRUE);
    ::ReleaseDC(m_pDockSite->m_hWnd, m_hTrackerDC);
    m_hTrackerDC = nullptr;
    ::LockWindowUpdate(nullptr);
  }
  if (::GetCapture() == m_pBar->m_hWnd) ::ReleaseCapture();
  if (!bAccept || !m_bMoved || m_pDockSite == nullptr) return;
  CDockBar* pTarget = DockTarget(m_rectDragHorz);
  if (pTarget != nullptr) {
    const CRect& rect = (pTarget->m_dwStyle & CBRS_ORIENT_HORZ) != 0 ? m_rectDragHorz : m_rectDragVert;
    m_pDockSite->DockControlBar(m_pBar, pTarget, &rect);
  } else {
    const CPoint point = m_pBar->IsFloating() ? m_rectFrameDragHorz.TopLeft() : m_rectDragHorz.TopLeft();
    m_pDockSite->FloatControlBar(m_pBar, point, (m_dwStyle & CBRS_ORIENT_HORZ) != 0 ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
  }
}

void CDockContext::ToggleDocking() {
  m_pDockSite = m_pBar->m_pDockSite;
  if (m_pDockSite == nullptr) return;
  if (m_pBar->IsFloating()) {
    CDockBar* pDockBar = m_uMRUDockID != 0 ? static_cast<CDockBar*>(m_pDockSite->GetDlgItem(static_cast<int>(m_uMRUDockID)))
                                           : nullptr;
    const CRect rect = m_rectMRUDockPos;
    if (pDockBar != nullptr) {
      m_pDockSite->DockControlBar(m_pBar, pDockBar, rect.IsRectEmpty() ? nullptr : &rect);
    } else {
      m_pDockSite->DockControlBar(m_pBar);
    }
  } else {
    CPoint point = m_ptMRUFloatPos;
    if (point == CPoint(0, 0)) {
      CRect rect;
      m_pBar->GetWindowRect(&rect);
      point = rect.TopLeft() + CSize(40, 40);
    }
    m_pDockSite->FloatControlBar(m_pBar, point, m_dwMRUFloatStyle != 0 ? m_dwMRUFloatStyle : CBRS_ALIGN_TOP);
  }
}

// -------------------------------------------------------- CMiniDockFrameWnd

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
ON_WM_CLOSE()
ON_WM_NCLBUTTONDBLCLK()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_SIZING, OnSizingMessage)
ON_MESSAGE(WM_GETMINMAXINFO, OnGetMinMaxInfoMessage)
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}

CMiniDockFrameWnd::~CMiniDockFrameWnd() = default;

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
  // The floating frame shows the dock site's activation on its caption.
  const DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_MOVEFRAME | MFS_SYNCACTIVE;
  if (!CMiniFrameWnd::CreateEx(0, nullptr, "", dwStyle, CRect(0, 0, 100, 60), pParent))
    return FALSE;
  return m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | (dwBarStyle & CBRS_ALIGN_ANY),
                             AFX_IDW_DOCKBAR_FLOAT);
}

void CMiniDockFrameWnd::RecalcLayout(BOOL /*bNotify*/) {
  if (m_wndDockBar.m_hWnd == nullptr) return;
  const CSize size = m_wndDockBar.CalcFixedLayout(FALSE, TRUE);
  m_wndDockBar.MoveWindow(0, 0, size.cx, size.cy);
  CRect window(0, 0, std::max(static_cast<int>(size.cx), 40), std::max(static_cast<int>(size.cy), 8));
  ::AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The frame is named after its first bar.
  for (INT_PTR i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i) {
    if (CControlBar* pBar = BarAt(m_wndDockBar.m_arrBars, i)) {
      CString title;
      pBar->GetWindowText(title);
      SetWindowText(title);
      break;
    }
  }
}

void CMiniDockFrameWnd::OnClose() {
  // Closing a floating frame hides its bars; an empty one goes.
  if (m_wndDockBar.GetDockedCount() == 0) {
    DestroyWindow();
    return;
  }
  for (INT_PTR i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i) {
    CControlBar* pBar = BarAt(m_wndDockBar.m_arrBars, i);
    if (pBar != nullptr && pBar->m_pDockSite != nullptr) pBar->m_pDockSite->ShowControlBar(pBar, FALSE, FALSE);
  }
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  if (nHitTest == HTCAPTION) {
    for (INT_PTR i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i) {
      CControlBar* pBar = BarAt(m_wndDockBar.m_arrBars, i);
      if (pBar != nullptr && pBar->m_pDockContext != nullptr) {
        pBar->m_pDockContext->ToggleDocking();
        return;
      }
    }
  }
  CMiniFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}

LRESULT CMiniDockFrameWnd::OnGetMinMaxInfoMessage(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Default();
  // The frame fits its bars however small they lay themselves out, below
  // the least size of captioned windows.
  if (auto* pInfo = reinterpret_cast<MINMAXINFO*>(lParam)) {
    CRect frame(0, 0, 0, 0);
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    pInfo->ptMinTrackSize.x = frame.Width() + kMinFloatingClient;
    pInfo->ptMinTrackSize.y = frame.Height() + kMinFloatingClient;
  }
  (void)wParam;
  return result;
}

LRESULT CMiniDockFrameWnd::OnNcHitTest(CPoint point) {
  const LRESULT hit = CMiniFrameWnd::OnNcHitTest(point);
  if ((GetStyle() & MFS_4THICKFRAME) == 0) return hit;
  switch (hit) {
    case HTTOPLEFT:
    case HTBOTTOMLEFT: return HTLEFT;
    case HTTOPRIGHT:
    case HTBOTTOMRIGHT: return HTRIGHT;
    default: return hit;
  }
}

namespace {

UINT HitTestOfSizingEdge(WPARAM edge) {
  switch (edge) {
    case WMSZ_LEFT: return HTLEFT;
    case WMSZ_RIGHT: return HTRIGHT;
    case WMSZ_TOP: return HTTOP;
    case WMSZ_TOPLEFT: return HTTOPLEFT;
    case WMSZ_TOPRIGHT: return HTTOPRIGHT;
    case WMSZ_BOTTOM: return HTBOTTOM;
    case WMSZ_BOTTOMLEFT: return HTBOTTOMLEFT;
    case WMSZ_BOTTOMRIGHT: return HTBOTTOMRIGHT;
    default: return HTNOWHERE;
  }
}

}  // namespace

LRESULT CMiniDockFrameWnd::OnSizingMessage(WPARAM wParam, LPARAM lParam) {
  auto* pRect = reinterpret_cast<RECT*>(lParam);
  CControlBar* pBar = nullptr;
  for (INT_PTR i = 0; i < m_wndDockBar.m_arrBars.GetSize() && pBar == nullptr; ++i) {
    CControlBar* pEach = BarAt(m_wndDockBar.m_arrBars, i);
    if (pEach != nullptr && (pEach->m_dwStyle & CBRS_SIZE_DYNAMIC) != 0) pBar = pEach;
  }
  if (pRect == nullptr || pBar == nullptr) return 0;
  // The frame around its client area.
  CRect frame(0, 0, 0, 0);
  ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
  // The bar lays itself out for the length along the edge dragged (the
  // height for the top and bottom edges); the dock context tells it which
  // edge or corner moves, where the cursor is and the frame's rectangle.
  const bool bLengthY = wParam == WMSZ_TOP || wParam == WMSZ_BOTTOM;
  const int nLength = bLengthY ? (pRect->bottom - pRect->top) - frame.Height() : (pRect->right - pRect->left) - frame.Width();
  const DWORD dwMode = LM_HORZ | (bLengthY ? LM_LENGTHY : 0);
  CDockContext* pContext = pBar->m_pDockContext;
  if (pContext != nullptr) {
    pContext->m_nHitTest = HitTestOfSizingEdge(wParam);
    ::GetCursorPos(&pContext->m_ptLast);
    GetWindowRect(&pContext->m_rectFrameDragHorz);
  }
  const CSize size = pBar->CalcDynamicLayout(nLength, dwMode);
  if (pContext != nullptr) pContext->m_nHitTest = HTNOWHERE;
  // The bar keeps the layout it gave (a tool bar its wrap width).
  pBar->CalcDynamicLayout(nLength, dwMode | LM_COMMIT);
  const int cx = size.cx + frame.Width(), cy = size.cy + frame.Height();
  // The edges being dragged give way; the others stay.
  const bool bLeft = wParam == WMSZ_LEFT || wParam == WMSZ_TOPLEFT || wParam == WMSZ_BOTTOMLEFT;
  const bool bTop = wParam == WMSZ_TOP || wParam == WMSZ_TOPLEFT || wParam == WMSZ_TOPRIGHT;
  if (bLeft) pRect->left = pRect->right - cx; else pRect->right = pRect->left + cx;
  if (bTop) pRect->top = pRect->bottom - cy; else pRect->bottom = pRect->top + cy;
  pBar->Invalidate();
  return TRUE;
}

LRESULT CMiniDockFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, wParam, lParam, TRUE, TRUE);
  return 0;
}
