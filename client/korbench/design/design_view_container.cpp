/*
 * Hosts a design view beside a strip of level tabs and owns the scroll bars as child windows,
 * passing their messages on to the view. The held scene is reference-counted and observed; its
 * level notices lead to UpdateTabs, which matches the number of tabs to the number of levels. A
 * click on a tab arrives in OnNotify, goes through OnTabSelected, where a callback may take it
 * over, and ends in SelectLevel, which sets the view's level. Two flags record which bars are
 * shown, and RecalcLayout divides the client area by them and by the tab style.
 */
#include "client/korbench/design/design_view_container.h"

#include <algorithm>

#include "client/korbench/design/design_view.h"
#include "client/korbench/scene/drawing_level.h"
#include "platform/afx/frames/frame_wnd.h"
#include "resources/korbenchres/resource.h"

// Lets the framework create the container from its runtime class, which needs the default
// constructor.
IMPLEMENT_DYNCREATE(KcDesignViewContainer, KcTabbedViewContainer)

BEGIN_MESSAGE_MAP(KcDesignViewContainer, KcTabbedViewContainer)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

KcDesignViewContainer::KcDesignViewContainer() = default;

// Without this the scene would go on notifying a container that no longer exists.
KcDesignViewContainer::~KcDesignViewContainer() { ReleaseDrawing(); }

void KcDesignViewContainer::ReleaseDrawing() {
  if (m_drawing == nullptr) return;
  // The observer is removed before the reference is given up, since the release may be the one
  // that destroys the scene.
  m_drawing->RemoveObserver(this);
  m_drawing->Release();
  m_drawing = nullptr;
}

BOOL KcDesignViewContainer::Create(DWORD dwStyle, CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  // The scroll styles are taken out because the bars are separate controls here; left in, the
  // window would get bars of its own as well. The wishes are kept in the two flags instead.
  if (!KcTabbedViewContainer::Create(dwStyle & ~(WS_HSCROLL | WS_VSCROLL), pParentWnd, nID, pContext)) return FALSE;
  m_showHorzBar = (dwStyle & WS_HSCROLL) != 0;
  m_showVertBar = (dwStyle & WS_VSCROLL) != 0;
  const DWORD common = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // The controls start with no size; RecalcLayout gives them their places.
  const CRect none(0, 0, 0, 0);
  if (!m_horzScroll.Create(common | (m_showHorzBar ? WS_VISIBLE : 0), none, this, kHorzScrollId)) return FALSE;
  if (!m_vertScroll.Create(common | SBS_VERT | (m_showVertBar ? WS_VISIBLE : 0), none, this, kVertScrollId))
    return FALSE;
  if (!m_cornerBox.Create("", common | (m_showHorzBar && m_showVertBar ? WS_VISIBLE : 0), none, this, kCornerBoxId))
    return FALSE;
  return TRUE;
}

CRuntimeClass* KcDesignViewContainer::GetViewClass() { return RUNTIME_CLASS(KcDesignView); }

KcDesignView* KcDesignViewContainer::GetDesignView() const { return dynamic_cast<KcDesignView*>(GetView()); }

bool KcDesignViewContainer::OnInitializeTabs(KcViewTabs* pTabs) {
  if (pTabs == nullptr) return false;
  // The scene may be set before or after the tabs exist. UpdateTabs does nothing until both are
  // there, so either order ends with the right tabs.
  UpdateTabs();
  return true;
}

// -------------------------------------------------------------- the scene

bool KcDesignViewContainer::SetDrawing(KcDrawing* drawing) {
  // Setting the held scene again must stop here, or the release below could drop its last
  // reference before it is taken again.
  if (drawing == m_drawing) return true;
  ReleaseDrawing();
  if (drawing != nullptr) {
    drawing->AddRef();
    drawing->AddObserver(this);
  }
  m_drawing = drawing;
  UpdateTabs();
  return true;
}

void KcDesignViewContainer::UpdateTabs() {
  KcViewTabs* tabs = GetTabs();
  if (m_drawing == nullptr || tabs == nullptr) return;
  const int levels = m_drawing->GetLevelCount();
  const int count = tabs->GetTabCount();
  CString format;
  format.LoadString(IDS_LEVEL_NAME_FORMAT);
  // Tab numbers start at 1 and indexes at 0. With one tab and three levels this adds the numbers 2
  // and 3; with five tabs and three levels the loop below deletes indexes 4 and 3, going down so
  // that the remaining indexes stay valid.
  for (int number = count + 1; number <= levels; ++number) {
    CString label;
    label.Format(format, number);
    tabs->AddTab(static_cast<UINT>(number), label, 0);
  }
  for (int index = count - 1; index >= levels; --index) tabs->DeleteItem(index);
}

bool KcDesignViewContainer::SelectLevel(KcDrawingLevel* level) {
  KcDesignView* view = GetDesignView();
  if (view != nullptr && view->GetLevel() == level) return true;
  if (level == nullptr || level->GetDrawing() != m_drawing || m_drawing == nullptr) return false;
  // A level added a moment ago gets its tab before its index is looked up.
  UpdateTabs();
  int index = -1;
  for (int candidate = 0; candidate < m_drawing->GetLevelCount() && index < 0; ++candidate)
    if (m_drawing->GetLevelAt(candidate) == level) index = candidate;
  if (KcViewTabs* tabs = GetTabs()) {
    // SetCurSel does not send TCN_SELCHANGE, so selecting the tab from code does not lead back
    // into OnTabSelected.
    if (index >= 0 && index < tabs->GetTabCount()) tabs->SetCurSel(index);
    if (IsWindowVisible()) tabs->Invalidate(FALSE);
  }
  if (view != nullptr) view->SetLevel(level);
  return true;
}

// The owner is just handed back to the callback. A null callback sends tab choices straight to
// SelectLevel.
void KcDesignViewContainer::SetNodeFilter(KcLevelSelectionCallback callback, CWnd* owner) {
  m_callback = callback;
  m_owner = owner;
}

void KcDesignViewContainer::OnTabSelected(KcDrawingLevel* level) {
  if (level == nullptr) return;
  if (m_callback != nullptr && m_callback(this, level, m_owner)) return;
  SelectLevel(level);
}

void KcDesignViewContainer::OnLevelsAdded(KcDrawing* drawing, KcDrawingLevelDLP*) {
  if (drawing == m_drawing) UpdateTabs();
}

void KcDesignViewContainer::OnLevelsRemoved(KcDrawing* drawing, KcDrawingLevelDLP*) {
  if (drawing == m_drawing) UpdateTabs();
}

BOOL KcDesignViewContainer::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == kChildId && header->code == static_cast<UINT>(TCN_SELCHANGE)) {
    // Looks among the windows that already have a lasting C++ object, so the cast can find the
    // real tab class and no temporary wrapper is made.
    auto* tabs = dynamic_cast<KcViewTabs*>(CWnd::FromHandlePermanent(header->hwndFrom));
    if (tabs != nullptr && m_drawing != nullptr) OnTabSelected(m_drawing->GetLevelAt(tabs->GetCurSel()));
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return KcTabbedViewContainer::OnNotify(wParam, lParam, pResult);
}

// -------------------------------------------------------- the scroll bars

DWORD KcDesignViewContainer::GetScrollStyles() const {
  // Answers from the flags, because the window's own style no longer carries the scroll bits.
  return (m_showHorzBar ? WS_HSCROLL : 0) | (m_showVertBar ? WS_VSCROLL : 0);
}

void KcDesignViewContainer::SetScrollStyles(DWORD styles) {
  styles &= WS_HSCROLL | WS_VSCROLL;
  // A change shows or hides the controls but does not move anything; the view gets or gives up the
  // space at the next RecalcLayout.
  if (styles == GetScrollStyles()) return;
  m_showHorzBar = (styles & WS_HSCROLL) != 0;
  m_showVertBar = (styles & WS_VSCROLL) != 0;
  if (m_horzScroll.GetSafeHwnd() != nullptr) m_horzScroll.ShowWindow(m_showHorzBar ? SW_SHOW : SW_HIDE);
  if (m_vertScroll.GetSafeHwnd() != nullptr) m_vertScroll.ShowWindow(m_showVertBar ? SW_SHOW : SW_HIDE);
  if (m_cornerBox.GetSafeHwnd() != nullptr)
    m_cornerBox.ShowWindow(m_showHorzBar && m_showVertBar ? SW_SHOW : SW_HIDE);
}

// The bars are children of the container, so Windows sends their messages here and they are
// repeated for the view. The position is packed into 16 bits, as in the original message.
void KcDesignViewContainer::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (CView* view = GetView(); view != nullptr && view->GetSafeHwnd() != nullptr)
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(nSBCode, nPos),
                      reinterpret_cast<LPARAM>(pScrollBar != nullptr ? pScrollBar->GetSafeHwnd() : nullptr));
}

void KcDesignViewContainer::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (CView* view = GetView(); view != nullptr && view->GetSafeHwnd() != nullptr)
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(nSBCode, nPos),
                      reinterpret_cast<LPARAM>(pScrollBar != nullptr ? pScrollBar->GetSafeHwnd() : nullptr));
}

// A mouse press in a child window makes the view the frame's active view, also when the press was
// on a tab or another child and not on the view itself.
void KcDesignViewContainer::OnParentNotify(UINT message, LPARAM lParam) {
  KcTabbedViewContainer::OnParentNotify(message, lParam);
  if (message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN && message != WM_MBUTTONDOWN) return;
  CView* view = GetView();
  CFrameWnd* frame = AfxGetParentFrame(this);
  if (view != nullptr && frame != nullptr && frame->GetActiveView() != view) frame->SetActiveView(view, TRUE);
}

// ---------------------------------------------------------------- layout

void KcDesignViewContainer::RecalcLayout() {
  CRect client;
  GetClientRect(&client);
  const int width = client.Width();
  const int height = client.Height();
  // Limited to the client size, so that the subtractions below cannot go negative in a very small
  // window.
  const int barHeight = std::min(::GetSystemMetrics(SM_CYHSCROLL), height);
  const int barWidth = std::min(::GetSystemMetrics(SM_CXVSCROLL), width);
  const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
  int areaWidth = width;
  int areaHeight = height;
  // With a client area of 400 by 300 and bars 17 thick, the horizontal bar is 383 wide at y 283,
  // the vertical one 283 high at x 383, the corner box fills the square between them, and 383 by
  // 283 remain.
  if (m_showHorzBar && m_showVertBar) {
    m_horzScroll.SetWindowPos(nullptr, 0, height - barHeight, width - barWidth, barHeight, flags);
    m_vertScroll.SetWindowPos(nullptr, width - barWidth, 0, barWidth, height - barHeight, flags);
    m_cornerBox.SetWindowPos(nullptr, width - barWidth, height - barHeight, barWidth, barHeight, flags);
    areaWidth = width - barWidth;
    areaHeight = height - barHeight;
  } else if (m_showHorzBar) {
    m_horzScroll.SetWindowPos(nullptr, 0, height - barHeight, width, barHeight, flags);
    areaHeight = height - barHeight;
  } else if (m_showVertBar) {
    m_vertScroll.SetWindowPos(nullptr, width - barWidth, 0, barWidth, height, flags);
    areaWidth = width - barWidth;
  }
  const DWORD style = GetStyle();
  const int strip = kStripWidth;
  CRect viewRect;
  CRect tabsRect;
  // The first matching style wins, in the order left, right, bottom, top. The view gets what the
  // strip leaves, and never less than zero.
  if ((style & VTABS_LEFT) != 0) {
    viewRect = CRect(CPoint(strip, 0), CSize(std::max(areaWidth - strip, 0), areaHeight));
    tabsRect = CRect(CPoint(0, 0), CSize(strip, areaHeight));
  } else if ((style & VTABS_RIGHT) != 0) {
    viewRect = CRect(CPoint(0, 0), CSize(std::max(areaWidth - strip, 0), areaHeight));
    tabsRect = CRect(CPoint(std::max(areaWidth - strip, 0), 0), CSize(strip, areaHeight));
  } else if ((style & VTABS_BOTTOM) != 0) {
    viewRect = CRect(CPoint(0, 0), CSize(areaWidth, std::max(areaHeight - strip, 0)));
    tabsRect = CRect(CPoint(0, std::max(areaHeight - strip, 0)), CSize(areaWidth, strip));
  } else if ((style & VTABS_TOP) != 0) {
    viewRect = CRect(CPoint(0, strip), CSize(areaWidth, std::max(areaHeight - strip, 0)));
    tabsRect = CRect(CPoint(0, 0), CSize(areaWidth, strip));
  } else {
    // Without a tab style the view and the tabs keep their places, though the bars have been moved
    // already.
    return;
  }
  if (CView* view = GetView(); view != nullptr && view->GetSafeHwnd() != nullptr)
    view->SetWindowPos(nullptr, viewRect.left, viewRect.top, viewRect.Width(), viewRect.Height(), flags);
  if (KcViewTabs* tabs = GetTabs(); tabs != nullptr && tabs->GetSafeHwnd() != nullptr)
    tabs->SetWindowPos(nullptr, tabsRect.left, tabsRect.top, tabsRect.Width(), tabsRect.Height(), SWP_NOZORDER);
}
