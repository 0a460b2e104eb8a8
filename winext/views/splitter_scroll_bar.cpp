/*
 * Lays out a horizontal scroll bar beside an optional control bar, with a draggable splitter strip
 * between them. The base class owns both children and the layout; derived classes supply the
 * control bar, mode buttons or view tabs, through CreateControlBar, which runs inside OnCreate.
 * The layout rests on the control bar's width and the client width it was set for, so code that
 * changes one must record the other. A negative width means the control bar is hidden and the
 * scroll bar fills the window. Scroll, tab and right-click messages are passed on to the parent.
 */
#include "winext/views/splitter_scroll_bar.h"

#include <algorithm>

#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/crt.h"
#include "platform/user/icon_resources.h"
#include "platform/user/range_controls.h"
#include "resources/sharedres/winext_views.h"
#include "winext/bars/mode_buttons.h"
#include "winext/views/view_tabs.h"

namespace {

HCURSOR LoadSplitCursor() {
  const HINSTANCE module =
      AfxFindResourceHandle(MAKEINTRESOURCE(IDC_SPLIT_BAR_CURSOR), RT_GROUP_CURSOR);
  HCURSOR cursor = ::LoadCursor(module, MAKEINTRESOURCE(IDC_SPLIT_BAR_CURSOR));
  return cursor != nullptr ? cursor : ::LoadCursor(nullptr, IDC_SIZENS);
}

// Passes a scroll message on with its code, position and bar.
void ForwardScroll(CWnd* to, UINT message, UINT code, UINT pos, CScrollBar* bar) {
  if (to == nullptr) return;
  // MAKEWPARAM keeps 16 bits of the position; the bar's handle goes along, so the receiver can
  // query the bar for the full value.
  to->SendMessage(message, MAKEWPARAM(code, pos),
                  reinterpret_cast<LPARAM>(bar != nullptr ? bar->GetSafeHwnd() : nullptr));
}

}  // namespace

IMPLEMENT_DYNAMIC(KcSplitterScrollBar, CWnd)

BEGIN_MESSAGE_MAP(KcSplitterScrollBar, CWnd)
ON_WM_SIZE()
ON_WM_CREATE()
ON_WM_HSCROLL()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MBUTTONDBLCLK()
ON_MESSAGE(WM_POSTACTION, OnUserNotify)
END_MESSAGE_MAP()

KcSplitterScrollBar::KcSplitterScrollBar() : m_hSplitCursor(LoadSplitCursor()) {}

KcSplitterScrollBar::~KcSplitterScrollBar() {
  // Whatever CreateControlBar returned is owned here, so an override must return a heap object and
  // give up ownership.
  delete m_pControlBar;
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL KcSplitterScrollBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // Stored before the window is created, because OnCreate runs during CWnd::Create and builds the
  // inner scroll bar from both values.
  m_dwScrollStyle = dwStyle;
  m_nScrollID = nID;
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                      pParentWnd, nID);
}

int KcSplitterScrollBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!m_wndScrollBar.Create(m_dwScrollStyle | WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                             m_nScrollID))
    return -1;
  // The scroll bar must exist by now: CreateControlBar may call SetControlBarSize, which positions
  // it. A null control bar does not fail the creation.
  m_pControlBar = CreateControlBar();
  return 0;
}

void KcSplitterScrollBar::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // An empty size is skipped, since scaling to width 0 would lose the splitter's proportion.
  if (type != SIZE_MINIMIZED && cx != 0 && cy != 0) UpdateChildLayout(cx, cy);
}

void KcSplitterScrollBar::PlaceChildren(int size, int cx, int cy) {
  // SWP_SHOWWINDOW brings back a control bar that a negative size had hidden. The stored size and
  // width are left for the caller to update.
  if (m_pControlBar != nullptr && m_pControlBar->GetSafeHwnd() != nullptr)
    m_pControlBar->SetWindowPos(nullptr, 0, 0, size, cy,
                                SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
  m_wndScrollBar.SetWindowPos(nullptr, size + kSplitterWidth, 0,
                              std::max(0, cx - size - kSplitterWidth), cy,
                              SWP_NOACTIVATE | SWP_NOZORDER);
}

void KcSplitterScrollBar::UpdateChildLayout(int cx, int cy) {
  if (m_nControlBarSize < 0) {
    if (m_pControlBar != nullptr && m_pControlBar->GetSafeHwnd() != nullptr &&
        m_pControlBar->IsWindowVisible())
      m_pControlBar->ShowWindow(SW_HIDE);
    m_wndScrollBar.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOACTIVATE | SWP_NOZORDER);
    m_nLastWidth = cx;
    return;
  }
  // Keeps the splitter's proportion: a bar of 100 in a width of 400 becomes 150 at 600. With no
  // earlier width to scale from, the space is split in half.
  const int size = m_nLastWidth > 0 ? ::MulDiv(m_nControlBarSize, cx, m_nLastWidth)
                                    : (cx - kSplitterWidth) / 2;
  PlaceChildren(size, cx, cy);
  m_nLastWidth = cx;
  m_nControlBarSize = size;
}

void KcSplitterScrollBar::SetControlBarSize(int size) {
  CRect client;
  GetClientRect(&client);
  const int cx = client.Width();
  const int cy = client.Height();
  if (size < 0) {
    if (m_pControlBar != nullptr && m_pControlBar->GetSafeHwnd() != nullptr)
      m_pControlBar->ShowWindow(SW_HIDE);
    m_wndScrollBar.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOACTIVATE | SWP_NOZORDER);
  } else {
    // The outer max wins when the window is narrower than the splitter, so a visible bar never
    // gets a negative size, which would read as hidden.
    size = std::max(0, std::min(size, cx - kSplitterWidth));
    PlaceChildren(size, cx, cy);
    InvalidateRect(CRect(size, 0, size + kSplitterWidth, cy), TRUE);
    if (m_pControlBar != nullptr && m_pControlBar->GetSafeHwnd() != nullptr)
      m_pControlBar->UpdateWindow();
    UpdateWindow();
  }
  m_wndScrollBar.UpdateWindow();
  m_nControlBarSize = size;
  m_nLastWidth = cx;
}

BOOL KcSplitterScrollBar::IsOverSplitter(CPoint point) const {
  int width = 0;
  if (m_pControlBar != nullptr && m_pControlBar->GetSafeHwnd() != nullptr &&
      m_nControlBarSize >= 0) {
    CRect bar;
    m_pControlBar->GetWindowRect(&bar);
    width = bar.Width();
  }
  // The range is half open and ignores y: a bar 120 wide is hit from x 120 up to, but not
  // including, 120 + kSplitterWidth.
  return point.x >= width && point.x < width + kSplitterWidth;
}

void KcSplitterScrollBar::OnHScroll(UINT code, UINT pos, CScrollBar* pScrollBar) {
  ForwardScroll(GetParent(), WM_HSCROLL, code, pos, pScrollBar);
}

BOOL KcSplitterScrollBar::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void KcSplitterScrollBar::OnPaint() {
  // Constructed before the early return because it validates the update region; without it Windows
  // would keep sending WM_PAINT.
  CPaintDC dc(this);
  const int s = m_nControlBarSize;
  if (s < 0) return;
  CRect client;
  GetClientRect(&client);
  const int h = client.Height();
  CPen grey(PS_SOLID, 1, RGB(128, 128, 128));
  CPen* old = static_cast<CPen*>(dc.SelectStockObject(WHITE_PEN));
  // LineTo leaves out its end point. With s = 100, white covers column 101 and the top edge, grey
  // the bottom edge and column 104, black column 105.
  dc.MoveTo(s + 1, h - 2);
  dc.LineTo(s + 1, 1);
  dc.LineTo(s + 5, 1);
  dc.SelectObject(&grey);
  dc.MoveTo(s + 1, h - 1);
  dc.LineTo(s + 4, h - 1);
  dc.LineTo(s + 4, 0);
  dc.SelectStockObject(BLACK_PEN);
  dc.MoveTo(s + 5, h - 1);
  dc.LineTo(s + 5, -1);
  dc.SelectObject(old);
}

BOOL KcSplitterScrollBar::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
  // Claims the message so that default handling does not replace the cursor OnMouseMove chose;
  // child windows still go to the base.
  if (pWnd == this && !m_bTracking) return TRUE;
  return CWnd::OnSetCursor(pWnd, hitTest, message);
}

void KcSplitterScrollBar::OnLButtonDown(UINT flags, CPoint point) {
  if (!m_bTracking && IsOverSplitter(point)) {
    SetCapture();
    m_ptStart = m_ptLast = point;
    m_bTracking = true;
  }
  CWnd::OnLButtonDown(flags, point);
}

void KcSplitterScrollBar::OnMouseMove(UINT flags, CPoint point) {
  // Another window can take the capture without a button-up arriving here, so the drag ends as
  // soon as that is noticed.
  if (m_bTracking && CWnd::GetCapture() != this) m_bTracking = false;
  if (m_bTracking) {
    CRect client;
    GetClientRect(&client);
    const int x = std::clamp(static_cast<int>(point.x), static_cast<int>(client.left),
                             static_cast<int>(client.right));
    if (x != m_ptLast.x) {
      // Moves by the pointer's step, not to its position, so the grab offset within the strip is
      // kept: size 98, last x 100, new x 110 gives 108.
      m_nControlBarSize = std::max(0, m_nControlBarSize + x - m_ptLast.x);
      PlaceChildren(m_nControlBarSize, client.Width(), client.Height());
      m_nLastWidth = client.Width();
      Invalidate();
      if (m_pControlBar != nullptr) m_pControlBar->UpdateWindow();
      UpdateWindow();
      m_ptLast = CPoint(x, point.y);
    }
  } else {
    ::SetCursor(IsOverSplitter(point) ? m_hSplitCursor : ::LoadCursor(nullptr, IDC_ARROW));
  }
  CWnd::OnMouseMove(flags, point);
}

void KcSplitterScrollBar::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bTracking) {
    ::ReleaseCapture();
    m_bTracking = false;
  }
  CWnd::OnLButtonUp(flags, point);
}

void KcSplitterScrollBar::OnMButtonDblClk(UINT flags, CPoint point) {
  // Ends a drag just as releasing the left button does.
  if (m_bTracking) {
    ::ReleaseCapture();
    m_bTracking = false;
  }
  CWnd::OnMButtonDblClk(flags, point);
}

LRESULT KcSplitterScrollBar::OnUserNotify(WPARAM wParam, LPARAM lParam) {
  CWnd* parent = GetParent();
  if (wParam == WM_RBUTTONUP && parent != nullptr) {
    // The casts restore the sign: an x of -3 arrives as 65533 in the low word.
    CPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    MapWindowPoints(parent, &at, 1);
    parent->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }
  return 0;
}

// ---------------------------------------------------------------- switcher

IMPLEMENT_DYNCREATE(KcSwitcherScrollBar, KcSplitterScrollBar)

KcModeButtons* KcSwitcherScrollBar::GetModeButtons() const {
  // The cast holds only while overrides of CreateControlBar also return a KcModeButtons.
  return static_cast<KcModeButtons*>(m_pControlBar);
}

CWnd* KcSwitcherScrollBar::CreateControlBar() {
  auto* buttons = new KcModeButtons;
  if (!buttons->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0)) {
    delete buttons;
    return nullptr;
  }
  // OnCreate has not stored the pointer yet, so an override must use its argument, not
  // GetModeButtons. Its result is ignored.
  OnInitializeModeButtons(buttons);
  return buttons;
}

bool KcSwitcherScrollBar::OnInitializeModeButtons(KcModeButtons*) { return true; }

// ------------------------------------------------------------------ tabbed

IMPLEMENT_DYNCREATE(KcTabbedScrollBar, KcSplitterScrollBar)

BEGIN_MESSAGE_MAP(KcTabbedScrollBar, KcSplitterScrollBar)
ON_NOTIFY(TCN_SELCHANGE, 0, OnTabSelChange)
END_MESSAGE_MAP()

KcViewTabs* KcTabbedScrollBar::GetTabs() const { return static_cast<KcViewTabs*>(m_pControlBar); }

CWnd* KcTabbedScrollBar::CreateControlBar() {
  auto* tabs = new KcViewTabs;
  if (!tabs->Create(nullptr, nullptr,
                    WS_CHILD | WS_VISIBLE | VTABS_FIRSTLAST | VTABS_AUTOSCROLL | VTABS_BOTTOM,
                    CRect(0, 0, 0, 0), this, 0)) {
    delete tabs;
    return nullptr;
  }
  if (!m_bShowTabs) {
    // Set early because SetControlBarSize hides the bar through this member; OnCreate later stores
    // the same pointer again.
    m_pControlBar = tabs;
    SetControlBarSize(-1);
  }
  OnInitializeTabs(tabs);
  return tabs;
}

bool KcTabbedScrollBar::OnInitializeTabs(KcViewTabs*) { return true; }

void KcTabbedScrollBar::SetShowTabs(bool show) {
  if (show == m_bShowTabs) return;
  m_bShowTabs = show;
  // Before creation only the flag changes, and CreateControlBar applies it. Showing the tabs later
  // starts at half the width, not at the last dragged position.
  if (m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  SetControlBarSize(show ? client.Width() / 2 : -1);
}

// The parent gets the same header under a different high word in wParam, and its result is not
// passed back to the tabs.
void KcTabbedScrollBar::OnTabSelChange(NMHDR* pHeader, LRESULT* pResult) {
  if (CWnd* parent = GetParent(); parent != nullptr)
    parent->SendMessage(WM_NOTIFY, MAKEWPARAM(pHeader->idFrom, VTABS_SELCHANGE_HIWORD),
                        reinterpret_cast<LPARAM>(pHeader));
  *pResult = 0;
}
