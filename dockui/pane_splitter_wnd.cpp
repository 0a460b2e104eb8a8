/*
 * Runs a CSplitterWnd over two windows that SetPane hands in. The base class's split and join
 * gestures arrive in CreateView and DeleteView, which show or hide a pane and change its control
 * id. RecalcLayout turns ideal sizes into current ones through LayoutSizes, then moves scroll bars
 * and panes in one deferred batch; DoPaint walks the same current sizes. FirstPaneVisible decides
 * at which end the split boxes lie, so layout, drawing and hit testing all depend on it. The
 * second class stacks a bar over a content window and lays both out when it is sized.
 */
#include "dockui/pane_splitter_wnd.h"

#include <algorithm>

#include "platform/afx/docview/command_ids.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/system_metrics.h"

namespace {

// The codes the base class's HitTest returns for its split boxes; HitTest and GetHitRect compare
// with them, so they must equal the library's.
constexpr int kVertSplitBox = 1;
constexpr int kHorzSplitBox = 2;

}  // namespace

// ---------------------------------------------------------- KcPaneSplitterWnd

BEGIN_MESSAGE_MAP(KcPaneSplitterWnd, CSplitterWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

KcPaneSplitterWnd::KcPaneSplitterWnd() {
  m_cxSplitter = m_cySplitter = 4;
  m_cxSplitterGap = m_cySplitterGap = 4;
  m_cxBorder = m_cyBorder = 0;
  // The base class hands this class to CreateView on a split; the override ignores it, so CWnd
  // merely fills the slot.
  m_pDynamicViewClass = RUNTIME_CLASS(CWnd);
}

KcPaneSplitterWnd::~KcPaneSplitterWnd() = default;

bool KcPaneSplitterWnd::Create(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
  // CreateStatic sets both the current and the maximum counts. A join lowers only the current
  // ones, which is how HitTest and RecalcLayout tell that a row or column is hidden.
  if (!CreateStatic(pParentWnd, nRows, nCols, dwStyle, nID)) return false;
  // Created static, it still splits and joins on the user's gestures.
  m_dwSplitterStyle |= SPLS_DYNAMIC_SPLIT;
  SetScrollStyle(dwStyle & (WS_HSCROLL | WS_VSCROLL));
  return true;
}

// The pane gets the control id under which the splitter looks up its cell. The ideal size becomes
// 0 and the minimum stays, so a row or column before the last is laid out at 0 until it gets an
// ideal size; the last takes the rest anyway.
bool KcPaneSplitterWnd::SetPane(CWnd* pWnd, int row, int col) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return false;
  const int id = IdFromRowCol(row, col);
  if (row == 0 && col == 0) {
    m_pFirstPane = pWnd;
    m_nFirstPaneId = id;
  } else {
    m_pLastPane = pWnd;
    m_nLastPaneId = id;
  }
  if (pWnd->GetParent() != this) pWnd->SetParent(this);
  pWnd->SetDlgCtrlID(id);
  int current = 0, minimum = 0;
  GetColumnInfo(col, current, minimum);
  SetColumnInfo(col, 0, minimum);
  GetRowInfo(row, current, minimum);
  SetRowInfo(row, 0, minimum);
  return true;
}

BOOL KcPaneSplitterWnd::CreateView(int row, int col, CRuntimeClass* /*pViewClass*/, SIZE sizeInit,
                                   CCreateContext* /*pContext*/) {
  // Both ids are restored, not just the new cell's: when the first pane was hidden, the base class
  // renumbered the last one into its cell. Without this, two windows would compete for one cell.
  for (auto [pane, id] : {std::pair{m_pFirstPane, m_nFirstPaneId}, std::pair{m_pLastPane, m_nLastPaneId}}) {
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr) continue;
    pane->SetDlgCtrlID(id);
    if (!pane->IsWindowVisible()) pane->ShowWindow(SW_SHOWNOACTIVATE);
  }
  // LayoutSizes reads the ideal size only of rows and columns before the last.
  m_pColInfo[col].nIdealSize = sizeInit.cx;
  m_pRowInfo[row].nIdealSize = sizeInit.cy;
  return TRUE;
}

// The window stays alive for a later CreateView. An active pane passes activation to the other one
// first, provided that one still has a cell; id 0 then keeps GetPane from finding the hidden
// window.
void KcPaneSplitterWnd::DeleteView(int row, int col) {
  CWnd* pane = GetPane(row, col);
  if (pane == nullptr) return;
  if (GetActivePane() == pane) {
    CWnd* other = pane == m_pFirstPane ? m_pLastPane : m_pFirstPane;
    int otherRow = 0, otherCol = 0;
    if (other != nullptr && IsChildPane(other, &otherRow, &otherCol)) SetActivePane(otherRow, otherCol, other);
  }
  pane->SetDlgCtrlID(0);
  pane->ShowWindow(SW_HIDE);
}

// Asks only this window's own message map; the base splitter would pass an unhandled command on to
// the parent frame.
BOOL KcPaneSplitterWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Tests the pane's own style bit, since IsWindowVisible is also false while a parent is hidden and
// would then move the split boxes to the other end.
bool KcPaneSplitterWnd::FirstPaneVisible() const {
  return m_pFirstPane != nullptr && m_pFirstPane->GetSafeHwnd() != nullptr &&
         (m_pFirstPane->GetStyle() & WS_VISIBLE) != 0;
}

// With m_cySplitter 4 the box is 6 pixels high: for an inside area from 0 to 200 it takes 194 to
// 200 while the first pane shows. While that pane is hidden it takes the first 6 pixels of the
// client area.
CRect KcPaneSplitterWnd::VertSplitBox() const {
  if (!HasVertSplitBox()) return CRect();
  CRect client, inside;
  GetClientRect(&client);
  GetInsideRect(inside);
  const int size = m_cySplitter + 2;
  return FirstPaneVisible() ? CRect(inside.right, inside.bottom - size, client.right, inside.bottom)
                            : CRect(inside.right, client.top, client.right, client.top + size);
}

CRect KcPaneSplitterWnd::HorzSplitBox() const {
  if (!HasHorzSplitBox()) return CRect();
  CRect client, inside;
  GetClientRect(&client);
  GetInsideRect(inside);
  const int size = m_cxSplitter + 2;
  return FirstPaneVisible() ? CRect(inside.right - size, inside.bottom, inside.right, client.bottom)
                            : CRect(client.left, inside.bottom, client.left + size, client.bottom);
}

int KcPaneSplitterWnd::HitTest(CPoint pt) const {
  if (m_nRows < m_nMaxRows || m_nCols < m_nMaxCols) {
    if (VertSplitBox().PtInRect(pt)) return kVertSplitBox;
    if (HorzSplitBox().PtInRect(pt)) return kHorzSplitBox;
  }
  const int ht = CSplitterWnd::HitTest(pt);
  // The library's boxes are where this splitter has none.
  return ht == kVertSplitBox || ht == kHorzSplitBox ? 0 : ht;
}

// While the first pane shows, a drag from a box starts at the far end. For an inside area 200 high
// and m_cySplitter 4, the tracker covers 195 to 200 and the limit ends at 195. In the other cases
// the base class's result stands, except that a box's rectangle is replaced by this splitter's
// own.
void KcPaneSplitterWnd::GetHitRect(int ht, CRect& rect) {
  if ((ht != kVertSplitBox && ht != kHorzSplitBox) || !FirstPaneVisible()) {
    CSplitterWnd::GetHitRect(ht, rect);
    if (ht == kVertSplitBox) rect = VertSplitBox();
    if (ht == kHorzSplitBox) rect = HorzSplitBox();
    return;
  }
  CRect inside;
  GetInsideRect(inside);
  m_ptTrackOffset = CPoint(0, 0);
  m_rectLimit = inside;
  if (ht == kVertSplitBox) {
    rect.SetRect(inside.left, inside.bottom - (1 + m_cySplitter), inside.right, inside.bottom);
    m_ptTrackOffset.y = -2;
    m_rectLimit.bottom -= 1 + m_cySplitter;
  } else {
    rect.SetRect(inside.right - (1 + m_cxSplitter), inside.top, inside.right, inside.bottom);
    m_ptTrackOffset.x = -2;
    m_rectLimit.right -= 1 + m_cxSplitter;
  }
}

// Works on a copy and returns the sizes. With 200 available, gap 4, border 1 and a first row of
// ideal 60, the result is 60 and 200 - 60 - 4 = 136.
std::vector<int> KcPaneSplitterWnd::LayoutSizes(std::vector<CRowColInfo> info, int available, int gap, int border) {
  const int count = static_cast<int>(info.size());
  std::vector<int> sizes(info.size(), 0);
  if (count == 0) return sizes;
  int left = std::max(available, 0);
  for (int i = 0; i < count - 1; ++i) sizes[i] = info[i].nIdealSize < info[i].nMinSize ? 0 : info[i].nIdealSize;
  for (int i = 0; i < count; ++i) {
    int size = i == count - 1 ? left : sizes[i];
    if (left == 0) {
      size = 0;
    } else if (left < info[i].nMinSize && i != 0) {
      // The last row's leftover is below its minimum, so it collapses. With 200 available, gap 4,
      // border 1 and minimum 10, a first row of 190 leaves 6, and the first row becomes 190 + 6 +
      // 1 = 197.
      size = 0;
      sizes[i - 1] += left + border;
      left = 0;
    } else if (size != 0) {
      size = std::min(size, left);
      left -= size;
    }
    sizes[i] = size;
    if (i == count - 1) break;
    if (left > gap) {
      left -= gap;
    } else {
      // No room is left even for the gap. A first row of 198 out of 200 leaves 2, so it becomes
      // 198 + 2 - (4 - 1) = 197 and the next gets 0, the same result as a collapse.
      sizes[i] += left;
      if (sizes[i] > gap - border) sizes[i] -= gap - border;
      left = 0;
    }
  }
  return sizes;
}

void KcPaneSplitterWnd::RecalcLayout() {
  if (m_hWnd == nullptr || m_pRowInfo == nullptr || m_pColInfo == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // An empty client area would turn the sizes to 0, so the last ones are kept.
  if (client.IsRectEmpty()) return;
  CRect inside;
  GetInsideRect(inside);
  const int border = ::GetSystemMetrics(SM_CXBORDER);
  const auto apply = [&](CRowColInfo* pInfo, int count, int available, int gap) {
    const std::vector<int> sizes = LayoutSizes(std::vector<CRowColInfo>(pInfo, pInfo + count), available, gap, border);
    for (int i = 0; i < count; ++i) pInfo[i].nCurSize = sizes[static_cast<size_t>(i)];
  };
  apply(m_pRowInfo, m_nRows, inside.Height(), m_cySplitterGap);
  apply(m_pColInfo, m_nCols, inside.Width(), m_cxSplitterGap);

  // The count is only a first estimate. DeferWindowPos may return another handle, so place stores
  // it back each time.
  HDWP hDWP = ::BeginDeferWindowPos((m_nRows + 1) * (m_nCols + 1) + 1);
  const auto place = [&hDWP](CWnd* pWnd, CRect rect, bool bShow) {
    if (pWnd == nullptr) return;
    // A window is moved only when its place or visibility changes.
    CRect current;
    pWnd->GetWindowRect(&current);
    pWnd->GetParent()->ScreenToClient(&current);
    const bool visible = (pWnd->GetStyle() & WS_VISIBLE) != 0;
    if (current == rect && visible == bShow) return;
    hDWP = ::DeferWindowPos(hDWP, pWnd->m_hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  };
  const bool firstVisible = FirstPaneVisible();
  if (m_bHasHScroll) {
    const int cyScroll = ::GetSystemMetrics(SM_CYHSCROLL);
    // The split box takes its 6 pixels (with m_cxSplitter 4) from the scroll bar beside it: from
    // the left of the first bar while the first pane is hidden, from the right of the last bar
    // while it shows. This has to match HorzSplitBox, or the two would overlap.
    const int box = HasHorzSplitBox() ? m_cxSplitter + 2 : 0;
    int x = inside.left;
    for (int col = 0; col < m_nMaxCols; ++col) {
      CWnd* pBar = GetDlgItem(AFX_IDW_HSCROLL_FIRST + col);
      if (col >= m_nCols) {
        place(pBar, CRect(0, 0, 0, 0), false);
        continue;
      }
      CRect rect(x, inside.bottom, x + m_pColInfo[col].nCurSize, inside.bottom + cyScroll);
      if (col == m_nCols - 1) rect.right = inside.right;
      if (box != 0 && !firstVisible && col == 0) rect.left += box;
      if (box != 0 && firstVisible && col == m_nCols - 1) rect.right -= box;
      place(pBar, rect, true);
      x += m_pColInfo[col].nCurSize + m_cxSplitterGap;
    }
  }
  if (m_bHasVScroll) {
    const int cxScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    const int box = HasVertSplitBox() ? m_cySplitter + 2 : 0;
    int y = inside.top;
    for (int row = 0; row < m_nMaxRows; ++row) {
      CWnd* pBar = GetDlgItem(AFX_IDW_VSCROLL_FIRST + row);
      if (row >= m_nRows) {
        place(pBar, CRect(0, 0, 0, 0), false);
        continue;
      }
      CRect rect(inside.right, y, inside.right + cxScroll, y + m_pRowInfo[row].nCurSize);
      if (row == m_nRows - 1) rect.bottom = inside.bottom;
      if (box != 0 && !firstVisible && row == 0) rect.top += box;
      if (box != 0 && firstVisible && row == m_nRows - 1) rect.bottom -= box;
      place(pBar, rect, true);
      y += m_pRowInfo[row].nCurSize + m_cySplitterGap;
    }
  }
  int y = inside.top;
  for (int row = 0; row < m_nRows; ++row) {
    int x = inside.left;
    for (int col = 0; col < m_nCols; ++col) {
      int width = m_pColInfo[col].nCurSize;
      // The pixel given up here lies just left of the bar, where OnDrawSplitter fills it with the
      // face colour.
      if (m_nCols > 1 && col < m_nCols - 1) width = std::max(width - 1, 0);
      const CRect rect(x, y, x + width, y + m_pRowInfo[row].nCurSize);
      place(GetPane(row, col), rect, true);
      x += m_pColInfo[col].nCurSize + m_cxSplitterGap;
    }
    y += m_pRowInfo[row].nCurSize + m_cySplitterGap;
  }
  ::EndDeferWindowPos(hDWP);
  Invalidate(FALSE);
}

void KcPaneSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rectArg) {
  // A null device context is the base class's way of asking for a repaint, so the area is only
  // invalidated and drawn later by OnPaint.
  if (pDC == nullptr) {
    RedrawWindow(rectArg, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    return;
  }
  // No border; boxes and crossings as the class library draws them.
  if (nType == splitBorder) return;
  if (nType != splitBar) {
    CSplitterWnd::OnDrawSplitter(pDC, nType, rectArg);
    return;
  }
  // A bar reaches one pixel past its panes on either side.
  CRect rect = rectArg;
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  if (m_nRows > 1) rect.InflateRect(0, 1);
  if (m_nCols > 1) {
    pDC->FillSolidRect(rect.left - 1, rect.top, 1, rect.Height(), face);
    rect.InflateRect(0, 1);
  }
  pDC->Draw3dRect(rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  rect.InflateRect(-1, -1);
  pDC->FillSolidRect(rect, face);
}

void KcPaneSplitterWnd::DoPaint(CDC* pDC) {
  CRect inside;
  GetInsideRect(inside);
  const CRect vertBox = VertSplitBox(), horzBox = HorzSplitBox();
  if (!vertBox.IsRectEmpty()) OnDrawSplitter(pDC, splitBox, vertBox);
  if (!horzBox.IsRectEmpty()) OnDrawSplitter(pDC, splitBox, horzBox);
  // Bars lie after each row but the last, at the positions RecalcLayout gave them; a changed
  // nCurSize therefore needs a layout before the next paint.
  int y = inside.top;
  for (int row = 0; row < m_nRows - 1; ++row) {
    y += m_pRowInfo[row].nCurSize;
    OnDrawSplitter(pDC, splitBar, CRect(inside.left, y, inside.right, y + m_cySplitterGap));
    y += m_cySplitterGap;
  }
  int x = inside.left;
  for (int col = 0; col < m_nCols - 1; ++col) {
    x += m_pColInfo[col].nCurSize;
    OnDrawSplitter(pDC, splitBar, CRect(x, inside.top, x + m_cxSplitterGap, inside.bottom));
    x += m_cxSplitterGap;
  }
}

void KcPaneSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
}

// ------------------------------------------------------------ KcControlBarPane

BEGIN_MESSAGE_MAP(KcControlBarPane, CWnd)
ON_WM_SIZE()
END_MESSAGE_MAP()

KcControlBarPane::KcControlBarPane() = default;

KcControlBarPane::~KcControlBarPane() = default;

// The window starts empty, so nothing is placed until the owner sizes it and OnSize runs.
bool KcControlBarPane::Create(CWnd* pParentWnd, CCreateContext* pContext, UINT nID) {
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                      pParentWnd, nID, pContext) != FALSE;
}

// Either window may be absent. The bar keeps its fixed height, and a client area 12 pixels high
// gives the content max(12 - 19, 0) = 0, not a negative height.
void KcControlBarPane::RecalcLayout() {
  CRect client;
  GetClientRect(&client);
  if (m_pControlBar != nullptr && m_pControlBar->GetSafeHwnd() != nullptr)
    m_pControlBar->SetWindowPos(nullptr, 0, 0, client.Width(), m_nControlBarHeight, SWP_NOACTIVATE | SWP_NOZORDER);
  if (m_pPane != nullptr && m_pPane->GetSafeHwnd() != nullptr)
    m_pPane->SetWindowPos(nullptr, 0, client.top + m_nControlBarHeight, client.Width(),
                          std::max(client.Height() - m_nControlBarHeight, 0), SWP_NOACTIVATE | SWP_NOZORDER);
}

void KcControlBarPane::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx > 0 && cy > 0 && nType != SIZE_MINIMIZED) RecalcLayout();
}

BOOL KcControlBarPane::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
