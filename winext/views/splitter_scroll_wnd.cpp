/*
 * Arranges a page, a vertical scroll bar and a bottom strip inside one window, and relays messages
 * between them. Create makes the bars that the style asks for, and CreatePage makes a page, which
 * becomes active through SetActivePage or by carrying the page id. Each resize or change of bar
 * visibility runs SetScrollBarsPosition, which places the page and both bars together. Scroll
 * messages, focus and tab selections are handed to the active page.
 */
#include "winext/views/splitter_scroll_wnd.h"

#include "platform/afx/dc.h"
#include "platform/afx/docview/view.h"
#include "platform/afx/exceptions.h"
#include "platform/user/range_controls.h"
#include "platform/user/system_metrics.h"
#include "winext/bars/mode_buttons.h"
#include "winext/views/splitter_scroll_bar.h"
#include "winext/views/view_tabs.h"

IMPLEMENT_DYNAMIC(KcSplitterScrollWnd, CWnd)

BEGIN_MESSAGE_MAP(KcSplitterScrollWnd, CWnd)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

KcSplitterScrollWnd::KcSplitterScrollWnd() = default;

KcSplitterScrollWnd::~KcSplitterScrollWnd() {
  // The window goes first, while the strip's object still exists to take part in the destruction
  // of its child window; then the strip, which this object owns, is deleted.
  if (m_hWnd != nullptr) DestroyWindow();
  delete m_pScrollBar;
}

BOOL KcSplitterScrollWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CWnd::PreCreateWindow(cs)) return FALSE;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

BOOL KcSplitterScrollWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                                 const RECT& rect, CWnd* pParentWnd, UINT nID,
                                 CCreateContext* pContext) {
  // The scroll styles are remembered as flags and removed from the window's style; otherwise
  // Windows would add standard scroll bars beside the child controls.
  m_bHasHorz = (dwStyle & WS_HSCROLL) != 0;
  m_bHasVert = (dwStyle & WS_VSCROLL) != 0;
  if (!CWnd::Create(lpszClassName, lpszWindowName, dwStyle & ~(WS_HSCROLL | WS_VSCROLL), rect,
                    pParentWnd, nID, pContext))
    return FALSE;
  // From here on the window exists, so a FALSE result leaves it to be destroyed by the destructor.
  if (m_bHasHorz && !CreateSplitterScrollBar()) return FALSE;
  if (m_bHasVert) {
    if (!m_wndVertScroll.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this,
                                KC_VERT_SCROLL_ID))
      return FALSE;
    m_bVertVisible = true;
  }
  return TRUE;
}

bool KcSplitterScrollWnd::CreateSplitterScrollBar() {
  // The derived class picks the strip's class, which must descend from KcSplitterScrollBar because
  // the cast below isn't checked. A null class ends in the same memory exception as a failed
  // creation.
  CRuntimeClass* barClass = GetSplitterScrollBarClass();
  CObject* object = barClass != nullptr ? barClass->CreateObject() : nullptr;
  if (object == nullptr) AfxThrowMemoryException();
  m_pScrollBar = static_cast<KcSplitterScrollBar*>(object);
  // If this fails, the pointer stays set and the destructor deletes the object.
  if (!m_pScrollBar->Create(this, 0, KC_STRIP_ID)) return false;
  m_bHorzVisible = true;
  OnInitializeSplitterScrollBar(m_pScrollBar);
  return true;
}

bool KcSplitterScrollWnd::OnInitializeSplitterScrollBar(KcSplitterScrollBar*) { return true; }

CWnd* KcSplitterScrollWnd::CreatePage(CRuntimeClass* pClass, CCreateContext* pContext, UINT nID,
                                      DWORD dwStyle, int bSendInitialUpdate) {
  CWnd* page = nullptr;
  try {
    page = static_cast<CWnd*>(pClass->CreateObject());
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  }
  if (page == nullptr) return nullptr;
  // The page must be a plain visible child, so the caller's window kind, border and clipping bits
  // are dropped and the fixed set is added; other style bits pass through.
  const DWORD kept = dwStyle & ~(WS_POPUP | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS |
                                 WS_CLIPCHILDREN | WS_BORDER | WS_DLGFRAME);
  if (!page->Create(nullptr, nullptr, kept | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                    CRect(0, 0, 0, 0), this, nID, pContext)) {
    // A window that was never made leaves its object to us.
    if (page->GetSafeHwnd() == nullptr && !page->IsKindOf(RUNTIME_CLASS(CView))) delete page;
    return nullptr;
  }
  // Sent, not posted, so the initial update is done before the caller gets the page.
  if (bSendInitialUpdate != 0) page->SendMessage(WM_INITIALUPDATE);
  return page;
}

// A bar takes room only if it was asked for, is switched on and is smaller than the client area.
// With bars 17 pixels thick, a 300 by 200 client leaves a page of 283 by 183. These tests must
// match those in SetScrollBarsPosition, or page and bars would overlap.
void KcSplitterScrollWnd::GetPageRect(CRect& rect) {
  GetClientRect(&rect);
  const int v = ::GetSystemMetrics(SM_CXVSCROLL);
  const int h = ::GetSystemMetrics(SM_CYHSCROLL);
  if (m_bHasVert && m_bVertVisible && rect.Width() > v) rect.right -= v;
  if (m_bHasHorz && m_bHorzVisible && rect.Height() > h) rect.bottom -= h;
}

CWnd* KcSplitterScrollWnd::GetActivePage() {
  // Looked up once and then cached; while there is no page, each call searches again.
  if (m_pActivePage == nullptr && m_hWnd != nullptr) m_pActivePage = GetDlgItem(KC_PAGE_ID);
  return m_pActivePage;
}

bool KcSplitterScrollWnd::SetActivePage(CWnd* pPage) {
  CWnd* previous = GetActivePage();
  if (pPage == previous) return true;
  // The new page is placed, shown and focused before the old one is hidden, so focus has already
  // moved when the old page disappears. Null just hides the old page.
  if (pPage != nullptr) {
    CRect rect;
    GetPageRect(rect);
    pPage->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER);
    pPage->ShowWindow(SW_SHOW);
    pPage->SetFocus();
  }
  if (previous != nullptr && previous->GetSafeHwnd() != nullptr) previous->ShowWindow(SW_HIDE);
  m_pActivePage = pPage;
  return true;
}

void KcSplitterScrollWnd::SetScrollBarsPosition(int cx, int cy) {
  const int v = ::GetSystemMetrics(SM_CXVSCROLL);
  const int h = ::GetSystemMetrics(SM_CYHSCROLL);
  bool vertShown = false;
  bool stripShown = false;
  // cx and cy shrink to the corner where the bars meet. With bars 17 thick, 300 by 200 becomes 283
  // by 183: the vertical bar starts at x 283 and is 183 high, the strip starts at y 183 and is 283
  // wide. Both must be reduced before either bar is placed.
  if (cx > v) {
    if (m_bHasVert && m_bVertVisible) {
      vertShown = true;
      cx -= v;
    } else if (m_bReserveBarSpace) {
      cx -= v;
    }
  }
  if (cy > h) {
    if (m_bHasHorz && m_pScrollBar != nullptr && m_bHorzVisible) {
      stripShown = true;
      cy -= h;
    } else if (m_bReserveBarSpace) {
      cy -= h;
    }
  }
  if (CWnd* page = GetActivePage(); page != nullptr) {
    CRect rect;
    GetPageRect(rect);
    page->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOACTIVATE | SWP_NOZORDER);
  }
  if (m_wndVertScroll.GetSafeHwnd() != nullptr) {
    if (vertShown) {
      m_wndVertScroll.SetWindowPos(nullptr, cx, 0, v, cy,
                                   SWP_NOACTIVATE | SWP_NOZORDER |
                                       (m_bVertVisible ? SWP_SHOWWINDOW : 0));
    } else if ((m_wndVertScroll.GetStyle() & WS_VISIBLE) != 0) {
      // Hidden by its own style, also while this window is not shown yet.
      m_wndVertScroll.ShowWindow(SW_HIDE);
    }
  }
  if (m_pScrollBar != nullptr && m_pScrollBar->GetSafeHwnd() != nullptr) {
    if (stripShown) {
      m_pScrollBar->SetWindowPos(nullptr, 0, cy, cx, h,
                                 SWP_NOACTIVATE | SWP_NOZORDER |
                                     (m_bHorzVisible ? SWP_SHOWWINDOW : 0));
    } else if ((m_pScrollBar->GetStyle() & WS_VISIBLE) != 0) {
      m_pScrollBar->ShowWindow(SW_HIDE);
    }
  }
}

void KcSplitterScrollWnd::ShowScrollBars(bool horizontal, bool vertical) {
  if (horizontal == m_bHorzVisible && vertical == m_bVertVisible) return;
  m_bHorzVisible = horizontal;
  m_bVertVisible = vertical;
  if (m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // Called directly because the window keeps its size, so no resize would trigger the layout.
  SetScrollBarsPosition(client.Width(), client.Height());
  CRect window;
  GetWindowRect(&window);
  // MoveWindow takes a child's position in its parent's coordinates, while GetWindowRect gives
  // screen coordinates.
  if (CWnd* parent = GetParent(); parent != nullptr) parent->ScreenToClient(&window);
  MoveWindow(&window, TRUE);
}

// Depends on whether the bar was asked for, not on whether it is shown, so a hidden bar still
// keeps the scroll position.
CScrollBar* KcSplitterScrollWnd::GetVertScroll() { return m_bHasVert ? &m_wndVertScroll : nullptr; }

CScrollBar* KcSplitterScrollWnd::GetHorzScroll() {
  return m_bHasHorz && m_pScrollBar != nullptr ? m_pScrollBar->GetScrollBar() : nullptr;
}

void KcSplitterScrollWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized or empty window keeps its last layout.
  if (type != SIZE_MINIMIZED && cx != 0 && cy != 0) SetScrollBarsPosition(cx, cy);
}

BOOL KcSplitterScrollWnd::OnEraseBkgnd(CDC* pDC) {
  const bool bothShown = m_wndVertScroll.GetSafeHwnd() != nullptr &&
                         m_wndVertScroll.IsWindowVisible() && m_pScrollBar != nullptr &&
                         m_pScrollBar->GetSafeHwnd() != nullptr && m_pScrollBar->IsWindowVisible();
  // Just the square between the two bars is filled here, since neither bar covers it.
  if (m_bReserveBarSpace || bothShown) {
    CRect client;
    GetClientRect(&client);
    const CRect corner(client.right - ::GetSystemMetrics(SM_CXVSCROLL),
                       client.bottom - ::GetSystemMetrics(SM_CYHSCROLL), client.right,
                       client.bottom);
    pDC->FillSolidRect(&corner, ::GetSysColor(COLOR_BTNFACE));
  }
  return TRUE;
}

void KcSplitterScrollWnd::OnHScroll(UINT code, UINT pos, CScrollBar* pScrollBar) {
  // The bar's handle goes along because KcSplitterScrollView compares the bar it receives with its
  // own and ignores others.
  if (CWnd* page = GetActivePage(); page != nullptr)
    page->SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos),
                      reinterpret_cast<LPARAM>(pScrollBar != nullptr ? pScrollBar->GetSafeHwnd()
                                                                     : nullptr));
}

void KcSplitterScrollWnd::OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar) {
  if (CWnd* page = GetActivePage(); page != nullptr)
    page->SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos),
                      reinterpret_cast<LPARAM>(pScrollBar != nullptr ? pScrollBar->GetSafeHwnd()
                                                                     : nullptr));
}

void KcSplitterScrollWnd::OnSetFocus(CWnd*) {
  if (CWnd* page = GetActivePage(); page != nullptr) page->SetFocus();
}

// ---------------------------------------------------------------- switcher

IMPLEMENT_DYNAMIC(KcSwitcherScrollWnd, KcSplitterScrollWnd)

BEGIN_MESSAGE_MAP(KcSwitcherScrollWnd, KcSplitterScrollWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

int KcSwitcherScrollWnd::OnCreate(LPCREATESTRUCT lpcs) {
  return KcSplitterScrollWnd::OnCreate(lpcs) == -1 ? -1 : 0;
}

KcModeButtons* KcSwitcherScrollWnd::GetModeButtons() const {
  // The cast is unchecked: a switcher window's strip must have mode buttons as its control bar.
  return m_pScrollBar != nullptr ? static_cast<KcModeButtons*>(m_pScrollBar->GetControlBar())
                                 : nullptr;
}

// ------------------------------------------------------------------ tabbed

IMPLEMENT_DYNCREATE(KcTabbedScrollWnd, KcSplitterScrollWnd)

BEGIN_MESSAGE_MAP(KcTabbedScrollWnd, KcSplitterScrollWnd)
ON_NOTIFY(TCN_SELCHANGE, 0, OnTabSelChange)
END_MESSAGE_MAP()

CRuntimeClass* KcTabbedScrollWnd::GetSplitterScrollBarClass() {
  // GetTabbedScrollBar casts the strip without a check, so an override must name a class derived
  // from KcTabbedScrollBar.
  return RUNTIME_CLASS(KcTabbedScrollBar);
}

KcTabbedScrollBar* KcTabbedScrollWnd::GetTabbedScrollBar() const {
  return static_cast<KcTabbedScrollBar*>(m_pScrollBar);
}

KcViewTabs* KcTabbedScrollWnd::GetTabs() const {
  return m_pScrollBar != nullptr ? GetTabbedScrollBar()->GetTabs() : nullptr;
}

bool KcTabbedScrollWnd::GetShowTabs() const {
  return m_pScrollBar != nullptr && GetTabbedScrollBar()->GetShowTabs();
}

void KcTabbedScrollWnd::SetShowTabs(bool show) {
  if (m_pScrollBar != nullptr) GetTabbedScrollBar()->SetShowTabs(show);
}

void KcTabbedScrollWnd::OnTabSelChange(NMHDR* pHeader, LRESULT* pResult) {
  // The header is passed on unchanged, so hwndFrom still names the tabs and the page can query
  // them. The page's own result is dropped.
  if (CWnd* page = GetActivePage(); page != nullptr)
    page->SendMessage(WM_NOTIFY, MAKEWPARAM(pHeader->idFrom, VTABS_SELCHANGE_HIWORD),
                      reinterpret_cast<LPARAM>(pHeader));
  *pResult = 0;
}
