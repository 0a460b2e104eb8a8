/*
 * Scrolls a document larger than its window, and lays it out over pages when printing. Sizes are
 * given in logical units and converted once to screen device units; the scroll position is not
 * held in a member but read from the scroll bars. Bar messages pass through OnScroll to
 * OnScrollBy, while the wheel and the positioning methods call OnScrollBy directly; it limits the
 * move, shifts the window and stores the new position. UpdateBars recomputes ranges and visibility
 * whenever the window or document size changes, and OnPrepareDC turns the position, or the page
 * number, into a viewport origin.
 */
#include "platform/afx/docview/scroll_view.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/scroll_bar.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/system_metrics.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {

// Lines a notch of the wheel scrolls.
constexpr int kWheelLines = 3;

// A logical size in device units of a mapping mode on the screen, both
// components positive.
CSize ToDevice(int nMapMode, SIZE size) {
  // A null window gives the screen's context, so sizes can be converted before the view has a
  // window. In modes where y grows upwards the converted height may come out negative, hence the
  // absolute values.
  CWindowDC dc(nullptr);
  dc.SetMapMode(nMapMode);
  CSize device = size;
  dc.LPtoDP(&device);
  return CSize(std::abs(device.cx), std::abs(device.cy));
}

}  // namespace

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CScrollView::CScrollView() = default;

CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
  m_nMapMode = nMapMode;
  m_totalLog = sizeTotal;
  m_totalDev = ToDevice(nMapMode, sizeTotal);
  // The default applies only when both components are zero. A document of 2000 x 1000 pixels then
  // gets a page step of 200 x 100 and a line step of 20 x 10; a document 5 pixels wide gets 0 from
  // the division, which the limits below raise to 1.
  m_pageDev = sizePage.cx == 0 && sizePage.cy == 0 ? CSize(m_totalDev.cx / 10, m_totalDev.cy / 10)
                                                   : ToDevice(nMapMode, sizePage);
  m_lineDev = sizeLine.cx == 0 && sizeLine.cy == 0 ? CSize(m_pageDev.cx / 10, m_pageDev.cy / 10)
                                                   : ToDevice(nMapMode, sizeLine);
  // Every step moves at least one unit.
  m_pageDev.cx = std::max<LONG>(m_pageDev.cx, 1);
  m_pageDev.cy = std::max<LONG>(m_pageDev.cy, 1);
  m_lineDev.cx = std::max<LONG>(m_lineDev.cx, 1);
  m_lineDev.cy = std::max<LONG>(m_lineDev.cy, 1);
  // Sizes may be set before the window exists; the OnSize that follows its creation then sets up
  // the bars.
  if (m_hWnd != nullptr) {
    UpdateBars();
    Invalidate(TRUE);
  }
}

void CScrollView::SetScaleToFitSize(SIZE sizeTotal) {
  m_nMapMode = MM_SCALETOFIT;
  m_totalLog = sizeTotal;
  // The size counts as MM_TEXT units, where logical and device units agree. The page and line
  // steps keep their old values, since OnScrollBy refuses to move in this mode.
  m_totalDev = sizeTotal;
  if (m_hWnd != nullptr) {
    UpdateBars();
    Invalidate(TRUE);
  }
}

CPoint CScrollView::GetDeviceScrollPosition() const {
  if (m_nMapMode == MM_SCALETOFIT) return CPoint(0, 0);
  return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const {
  CPoint position = GetDeviceScrollPosition();
  // In MM_TEXT the device position is already the logical one. In MM_LOENGLISH, on a screen mapped
  // at 96 pixels to the inch, a device y of 96 comes back as -100.
  if (m_nMapMode > 0 && m_nMapMode != MM_TEXT) {
    CWindowDC dc(nullptr);
    dc.SetMapMode(m_nMapMode);
    dc.DPtoLP(&position);
  }
  return position;
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
  nMapMode = m_nMapMode;
  sizeTotal = m_totalDev;
  sizePage = m_pageDev;
  sizeLine = m_lineDev;
}

void CScrollView::ScrollToPosition(POINT pt) {
  if (m_nMapMode == MM_SCALETOFIT) return;
  CPoint device = pt;
  if (m_nMapMode > 0 && m_nMapMode != MM_TEXT) {
    CWindowDC dc(nullptr);
    dc.SetMapMode(m_nMapMode);
    dc.LPtoDP(&device);
  }
  const CPoint position = GetDeviceScrollPosition();
  // Only the distance is passed on: OnScrollBy limits the target to the document and does nothing
  // if the view is already there.
  OnScrollBy(CSize(device.x - position.x, device.y - position.y), TRUE);
}

void CScrollView::CenterOnPoint(CPoint ptCenter) {
  CRect client;
  GetClientRect(&client);
  CPoint device = ptCenter;
  if (m_nMapMode > 0 && m_nMapMode != MM_TEXT && m_nMapMode != MM_SCALETOFIT) {
    CWindowDC dc(nullptr);
    dc.SetMapMode(m_nMapMode);
    dc.LPtoDP(&device);
  }
  const CPoint position = GetDeviceScrollPosition();
  // With a 400 x 300 client area, centring on (500, 400) asks for a top left of (300, 250); from a
  // position of (100, 100) that is a move by (200, 150). Near an edge OnScrollBy cuts the move
  // short, so the point may end up off centre.
  OnScrollBy(CSize(device.x - client.Width() / 2 - position.x, device.y - client.Height() / 2 - position.y), TRUE);
}

void CScrollView::FillOutsideRect(CDC* pDC, CBrush* pBrush) {
  if (pDC == nullptr || pBrush == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // Scaled to fit, the document covers the client area exactly, so both strips below come out
  // empty.
  const CSize total = m_nMapMode == MM_SCALETOFIT ? client.Size() : m_totalDev;
  const CPoint position = GetDeviceScrollPosition();
  // In device units, whatever the context was prepared with.
  const int saved = pDC->SaveDC();
  pDC->SetMapMode(MM_TEXT);
  pDC->SetViewportOrg(0, 0);
  pDC->SetWindowOrg(0, 0);
  // A document 300 pixels wide, unscrolled in a 400-pixel client area, leaves the strip from 300
  // to 400. The two strips overlap in the bottom right corner, which is harmless with one brush.
  const CRect right(total.cx - position.x, client.top, client.right, client.bottom);
  const CRect below(client.left, total.cy - position.y, client.right, client.bottom);
  if (right.left < right.right) pDC->FillRect(&right, pBrush);
  if (below.top < below.bottom) pDC->FillRect(&below, pBrush);
  pDC->RestoreDC(saved);
}

void CScrollView::ResizeParentToFit(BOOL bShrinkOnly) {
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame == nullptr || m_nMapMode == MM_SCALETOFIT) return;
  CRect client;
  GetClientRect(&client);
  CSize grow(m_totalDev.cx - client.Width(), m_totalDev.cy - client.Height());
  // Growth is dropped per axis: a 300 x 800 document in a 400 x 600 client area gives (-100, 200),
  // which becomes (-100, 0).
  if (bShrinkOnly) grow = CSize(std::min<LONG>(grow.cx, 0), std::min<LONG>(grow.cy, 0));
  if (grow.cx == 0 && grow.cy == 0) return;
  CRect frame;
  pFrame->GetWindowRect(&frame);
  // The client's difference is added to the frame's outer size, on the basis that borders and
  // other panes keep theirs. SWP_NOMOVE makes the zero position ignored.
  pFrame->SetWindowPos(nullptr, 0, 0, frame.Width() + grow.cx, frame.Height() + grow.cy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  pFrame->RecalcLayout();
}

CSize CScrollView::TotalOn(CDC* pDC) const {
  // The caller's context is only borrowed for measuring, so its mapping mode is restored. On a
  // printer's context the result is in printer pixels, unlike m_totalDev.
  const int saved = pDC->SaveDC();
  pDC->SetMapMode(m_nMapMode);
  CSize total = m_totalLog;
  pDC->LPtoDP(&total);
  pDC->RestoreDC(saved);
  return CSize(std::abs(total.cx), std::abs(total.cy));
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
  CPoint origin(0, 0);
  if (m_nMapMode == MM_SCALETOFIT) {
    CRect client;
    GetClientRect(&client);
    pDC->SetMapMode(MM_ANISOTROPIC);
    // Mapping the document's extent onto the client's extent does the scaling. Extents are kept at
    // 1 or more because GDI does not accept a zero extent.
    pDC->SetWindowExt(std::max<LONG>(m_totalLog.cx, 1), std::max<LONG>(m_totalLog.cy, 1));
    pDC->SetViewportExt(std::max<LONG>(client.Width(), 1), std::max<LONG>(client.Height(), 1));
  } else if (m_nMapMode > 0) {
    pDC->SetMapMode(m_nMapMode);
    if (!pDC->IsPrinting()) {
      // Drawing at device (0, 0) would show the document's start; moving the origin by minus the
      // position brings the scrolled part into the window.
      origin = -GetDeviceScrollPosition();
    } else if (pInfo != nullptr && m_sizePrintPage.cx > 0 && m_sizePrintPage.cy > 0) {
      // The page's part of the document: pages run left to right, then down.
      const UINT index = pInfo->m_nCurPage > 0 ? pInfo->m_nCurPage - 1 : 0;
      // With 3 pages across, page 5 has index 4, so column 1 and row 1: the origin moves one page
      // left and one page up. The casts to int come before the negation, which would wrap in
      // unsigned arithmetic.
      const UINT across = std::max<UINT>(m_nPagesAcross, 1);
      origin = CPoint(-static_cast<int>(index % across) * m_sizePrintPage.cx,
                      -static_cast<int>(index / across) * m_sizePrintPage.cy);
    }
  }
  pDC->SetViewportOrg(origin);
  CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  // Reset before the early returns, so that a job that cannot be laid out does not reuse the
  // previous job's page size; OnPrepareDC then leaves the origin at zero.
  m_nPagesAcross = 1;
  m_sizePrintPage = CSize(0, 0);
  if (pDC == nullptr || pInfo == nullptr || m_nMapMode <= 0 || m_nMapMode == MM_SCALETOFIT) return;
  const CSize page(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
  if (page.cx <= 0 || page.cy <= 0) return;
  const CSize total = TotalOn(pDC);
  // Rounds up: 2500 pixels on pages of 1000 need (2500 + 999) / 1000 = 3 pages, while exactly 2000
  // need 2. An empty document still gets one page.
  const UINT across = static_cast<UINT>(std::max<LONG>((total.cx + page.cx - 1) / page.cx, 1));
  const UINT down = static_cast<UINT>(std::max<LONG>((total.cy + page.cy - 1) / page.cy, 1));
  m_nPagesAcross = across;
  m_sizePrintPage = page;
  // A page count the view set itself stands.
  if (pInfo->GetMaxPage() == 0xFFFF) pInfo->SetMaxPage(across * down);
}

void CScrollView::UpdateBars() {
  // Showing or hiding a bar resizes the client area, which sends WM_SIZE and leads back here
  // through OnSize; the flag stops that nested call from working on half-set bars.
  if (m_bInsideUpdate || m_hWnd == nullptr || m_nMapMode == 0) return;
  m_bInsideUpdate = TRUE;
  if (m_nMapMode == MM_SCALETOFIT) {
    EnableScrollBarCtrl(SB_HORZ, FALSE);
    EnableScrollBarCtrl(SB_VERT, FALSE);
    m_bInsideUpdate = FALSE;
    return;
  }
  // The client area without the window's own bars, then with those the
  // document needs.
  CRect client;
  GetClientRect(&client);
  CSize room = client.Size();
  const DWORD style = GetStyle();
  const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
  const bool ownHorizontal = GetScrollBarCtrl(SB_HORZ) == nullptr;
  const bool ownVertical = GetScrollBarCtrl(SB_VERT) == nullptr;
  // Bars now showing have already been taken out of the client rectangle, so they are added back.
  // Bars that are separate controls lie outside this window and take no room from it.
  if (ownVertical && (style & WS_VSCROLL) != 0) room.cx += barWidth;
  if (ownHorizontal && (style & WS_HSCROLL) != 0) room.cy += barHeight;
  bool needHorizontal = m_totalDev.cx > room.cx;
  bool needVertical = m_totalDev.cy > room.cy;
  for (int pass = 0; pass < 2; ++pass) {
    // One bar's thickness can make the other necessary. With room for 400 x 300, bars of 16 and a
    // document of 390 x 310, the vertical bar leaves a width of 384, less than 390, so the
    // horizontal bar is needed too.
    if (needVertical && ownVertical && !needHorizontal) needHorizontal = m_totalDev.cx > room.cx - barWidth;
    if (needHorizontal && ownHorizontal && !needVertical) needVertical = m_totalDev.cy > room.cy - barHeight;
  }
  if (needVertical && ownVertical) room.cx -= barWidth;
  if (needHorizontal && ownHorizontal) room.cy -= barHeight;

  // The position stays inside the document.
  const CPoint position = GetDeviceScrollPosition();
  // Continuing that example, the room is now 384 x 284 and the furthest position is (6, 26).
  const CPoint limit(needHorizontal ? std::max<LONG>(m_totalDev.cx - room.cx, 0) : 0,
                     needVertical ? std::max<LONG>(m_totalDev.cy - room.cy, 0) : 0);
  const CPoint kept(std::clamp<LONG>(position.x, 0, limit.x), std::clamp<LONG>(position.y, 0, limit.y));
  EnableScrollBarCtrl(SB_HORZ, needHorizontal ? TRUE : FALSE);
  EnableScrollBarCtrl(SB_VERT, needVertical ? TRUE : FALSE);
  auto set = [this](int nBar, bool need, LONG total, LONG page, LONG pos) {
    SCROLLINFO info{};
    info.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
    info.nMin = 0;
    // The range is inclusive, hence total - 1. A maximum of 0 marks an axis without scrolling,
    // which is what OnScrollBy and OnMouseWheel test for.
    info.nMax = need ? total - 1 : 0;
    info.nPage = need ? static_cast<UINT>(page) : 0;
    info.nPos = need ? pos : 0;
    SetScrollInfo(nBar, &info, TRUE);
  };
  set(SB_HORZ, needHorizontal, m_totalDev.cx, room.cx, kept.x);
  set(SB_VERT, needVertical, m_totalDev.cy, room.cy, kept.y);
  // If a larger window or a smaller document pulled the position back, the pixels on screen must
  // follow: from 100 back to 60 shifts them by 40.
  if (kept != position) ScrollWindow(position.x - kept.x, position.y - kept.y);
  m_bInsideUpdate = FALSE;
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
  const CPoint position = GetDeviceScrollPosition();
  CPoint wanted = position;
  // Turns one axis's code into a wanted position. Line and page codes are relative and thumb codes
  // absolute; codes not listed, among them the 0xFF that the message handlers put in the idle
  // byte, leave the axis where it is.
  auto step = [&nPos](BYTE code, LONG& at, LONG line, LONG page) {
    switch (code) {
      case SB_TOP: at = 0; break;
      // Just a far position; OnScrollBy cuts it down to the bar's real limit.
      case SB_BOTTOM: at = 0x3FFFFFFF; break;
      case SB_LINEUP: at -= line; break;
      case SB_LINEDOWN: at += line; break;
      case SB_PAGEUP: at -= page; break;
      case SB_PAGEDOWN: at += page; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: at = static_cast<LONG>(nPos); break;
      default: break;
    }
  };
  step(LOBYTE(nScrollCode), wanted.x, m_lineDev.cx, m_pageDev.cx);
  step(HIBYTE(nScrollCode), wanted.y, m_lineDev.cy, m_pageDev.cy);
  return OnScrollBy(CSize(wanted.x - position.x, wanted.y - position.y), bDoScroll);
}

// Returns whether the position would change, so a call with bDoScroll FALSE only asks whether a
// move is possible.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
  if (m_nMapMode == MM_SCALETOFIT || m_hWnd == nullptr) return FALSE;
  const CPoint position = GetDeviceScrollPosition();
  // Along a bar that is not there nothing scrolls; along one that is, up to
  // its limit.
  auto move = [this](int nBar, LONG at, LONG by) {
    SCROLLINFO info{};
    if (!const_cast<CScrollView*>(this)->GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE) || info.nMax <= 0 ||
        info.nPage == 0)
      return at;
    // The inverse of the range UpdateBars sets: a maximum of 389 with a page of 384 gives a limit
    // of 6, which is the document's 390 less the visible 384.
    const LONG limit = std::max<LONG>(info.nMax - static_cast<LONG>(info.nPage) + 1, 0);
    return std::clamp<LONG>(at + by, 0, limit);
  };
  const CPoint wanted(move(SB_HORZ, position.x, sizeScroll.cx), move(SB_VERT, position.y, sizeScroll.cy));
  if (wanted == position) return FALSE;
  if (bDoScroll) {
    // The contents move against the scroll: going from 100 to 150 shifts the pixels by -50. The
    // bars must then store the new position, since the next OnPrepareDC reads it from them.
    ScrollWindow(position.x - wanted.x, position.y - wanted.y);
    if (wanted.x != position.x) SetScrollPos(SB_HORZ, wanted.x);
    if (wanted.y != position.y) SetScrollPos(SB_VERT, wanted.y);
  }
  return TRUE;
}

int CScrollView::TrackPosition(int nBar, UINT nPos) const {
  // While the thumb is dragged the bar keeps its 32-bit place; a message
  // sent without a drag gives its (16-bit) place itself.
  SCROLLINFO info{};
  if (const_cast<CScrollView*>(this)->GetScrollInfo(nBar, &info, SIF_TRACKPOS | SIF_POS) &&
      info.nTrackPos != info.nPos)
    return info.nTrackPos;
  return static_cast<int>(nPos);
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // Another scroll bar's (a control's) messages are not the view's.
  if (pScrollBar != nullptr && pScrollBar != GetScrollBarCtrl(SB_HORZ)) return;
  if (nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) nPos = static_cast<UINT>(TrackPosition(SB_HORZ, nPos));
  // The low byte carries the horizontal code and the high byte the vertical one; OnVScroll fills
  // them the other way round.
  OnScroll(MAKEWORD(nSBCode, 0xFF), nPos, TRUE);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar != nullptr && pScrollBar != GetScrollBarCtrl(SB_VERT)) return;
  if (nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) nPos = static_cast<UINT>(TrackPosition(SB_VERT, nPos));
  OnScroll(MAKEWORD(0xFF, nSBCode), nPos, TRUE);
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint) {
  // Multiplying before dividing keeps partial notches: a delta of 120 gives -3 lines and one of 40
  // gives -1. Turning the wheel forward is positive and scrolls towards the start, hence the minus
  // sign.
  const int lines = -zDelta * kWheelLines / WHEEL_DELTA;
  SCROLLINFO info{};
  const bool vertical = GetScrollInfo(SB_VERT, &info, SIF_RANGE | SIF_PAGE) && info.nMax > 0 && info.nPage > 0;
  // Without a usable vertical bar the wheel moves the view sideways instead.
  const CSize by = vertical ? CSize(0, lines * m_lineDev.cy) : CSize(lines * m_lineDev.cx, 0);
  OnScrollBy(by, TRUE);
  return TRUE;
}
