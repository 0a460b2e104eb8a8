/*
 * Builds and runs the window tree inside the viewer control: a frame with a navigation tool bar
 * and a tabbed scroll window that holds the view. Creation runs from the frame's OnCreate through
 * the base class to OnCreateClient, and then takes the tool bar and tab settings from the control.
 * Scroll bars lent by the container are bound by handle and have to be let go before the frame
 * dies, since their windows belong to the container. Tool tips run on messages handed to
 * FilterToolTipMessage, with the last tool hit remembered in the frame.
 */
#include "viewer/korviewer4/viewer_frame.h"

#include <cstdlib>

#include "platform/afx/docview/command_ids.h"
#include "platform/user/tool_tips.h"
#include "resources/sharedres/navigation_bar.h"
#include "viewer/korviewer4/activex_doc_control.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "viewer/korviewer4/nav_view.h"

namespace {

constexpr UINT kSetMessageString = 0x0362;

// Button releases count along with moves, so a tip can be looked up again as soon as a click is
// over.
bool IsToolTipMouseMessage(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || message == WM_LBUTTONUP ||
         message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

// Double clicks are listed because Windows sends them in place of the second button-down message.
bool IsPressMessage(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

// The high bit of GetKeyState says that the key is down, as of the message now being handled.
bool AnyButtonDown() {
  return (::GetKeyState(VK_LBUTTON) & 0x8000) != 0 || (::GetKeyState(VK_RBUTTON) & 0x8000) != 0 ||
         (::GetKeyState(VK_MBUTTON) & 0x8000) != 0;
}

// The window of the message, or the nearest parent, that asks for tool tips.
CWnd* ToolTipWindowOf(HWND hWnd) {
  for (HWND current = hWnd; current != nullptr; current = ::GetParent(current)) {
    // FromHandlePermanent makes no temporary object, so a window without a C++ object of its own
    // gives null and the walk goes on to its parent. Control bars ask for tips by bar style, other
    // windows by WF_TOOLTIPS.
    CWnd* pWnd = CWnd::FromHandlePermanent(current);
    if (pWnd != nullptr && (pWnd->m_nFlags & WF_TOOLTIPS) != 0) return pWnd;
    if (auto* pBar = dynamic_cast<CControlBar*>(pWnd); pBar != nullptr && (pBar->GetBarStyle() & CBRS_TOOLTIPS) != 0)
      return pWnd;
  }
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------ companions

LRESULT KcNavToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A window procedure gets no MSG, so one is rebuilt for the filter. The point is in screen
  // coordinates, as in a queued message, because FilterToolTip converts it to client coordinates.
  MSG msg{m_hWnd, message, wParam, lParam, 0, {}};
  ::GetCursorPos(&msg.pt);
  KcViewerFrame::FilterToolTipMessage(&msg, this);
  return KcNavigationToolBar::WindowProc(message, wParam, lParam);
}

IMPLEMENT_DYNCREATE(KcViewerFrameScrollBar, KcTabbedScrollBar)

IMPLEMENT_DYNCREATE(KcViewerFrameScrollWnd, KcTabbedScrollWnd)

CRuntimeClass* KcViewerFrameScrollWnd::GetSplitterScrollBarClass() { return RUNTIME_CLASS(KcViewerFrameScrollBar); }

BOOL KcViewerFrameScrollWnd::PreTranslateMessage(MSG* pMsg) {
  // TRUE reports the key as already handled, so it is neither translated nor dispatched.
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == VK_F1) return TRUE;
  return KcTabbedScrollWnd::PreTranslateMessage(pMsg);
}

BOOL KcViewerFrameScrollWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!KcTabbedScrollWnd::PreCreateWindow(cs)) return FALSE;
  // Cleared after the base call, so that an edge set by the base class goes too.
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

// ------------------------------------------------------------------ frame

IMPLEMENT_DYNCREATE(KcViewerFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(KcViewerFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

KcViewerFrame::KcViewerFrame() = default;

// OnDestroy has normally deleted the tip and set the pointer to null, which makes this delete do
// nothing.
KcViewerFrame::~KcViewerFrame() { delete m_pToolTip; }

// Null when the parent is not the control, so callers have to check.
KcActiveXDocControl* KcViewerFrame::GetControl() const { return dynamic_cast<KcActiveXDocControl*>(GetParent()); }

KcNavView* KcViewerFrame::GetNavView() const {
  if (m_wndScrollWnd.GetSafeHwnd() == nullptr) return nullptr;
  // The page is found by its child id, so the result is null until the page exists and also when
  // it is a view of another class.
  const HWND page = ::GetDlgItem(m_wndScrollWnd.GetSafeHwnd(), AFX_IDW_PANE_FIRST);
  return dynamic_cast<KcNavView*>(CWnd::FromHandlePermanent(page));
}

BOOL KcViewerFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

int KcViewerFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // The base class calls OnCreateClient from here, so the scroll window already exists when
  // ShowSceneTabs is called below. A return of -1 makes the window creation fail.
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR))
    return -1;
  {
    KcViewerResourceScope resources;
    m_wndToolBar.LoadToolBar(IDR_NAVIGATION_BAR);
  }
  // CBRS_TOOLTIPS is the style by which ToolTipWindowOf recognises the bar.
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
  if (KcActiveXDocControl* pControl = GetControl()) {
    ShowToolBar(pControl->IsToolBarShown() != FALSE);
    ShowSceneTabs(pControl->AreSceneTabsShown() != FALSE);
  }
  return 0;
}

BOOL KcViewerFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (!m_wndScrollWnd.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | WS_HSCROLL | WS_VSCROLL,
                             CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST, pContext))
    return FALSE;
  // The page carries the same id as the scroll window. They do not clash, since child ids are
  // looked up among the children of one parent and these two have different parents.
  return m_wndScrollWnd.CreatePage(pContext != nullptr ? pContext->m_pNewViewClass : nullptr, pContext,
                                   AFX_IDW_PANE_FIRST, 0, FALSE) != nullptr;
}

void KcViewerFrame::OnDestroy() {
  // Comes first so that the bar objects give up the container's windows; a CWnd destroyed while
  // still attached would destroy its window as well.
  DetachScrollBars();
  if (m_pToolTip != nullptr) {
    m_pToolTip->DestroyWindow();
    delete m_pToolTip;
    m_pToolTip = nullptr;
  }
  CFrameWnd::OnDestroy();
}

BOOL KcViewerFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
  if (pHeader != nullptr && pHeader->code == TTN_GETDISPINFO) {
    UINT_PTR nID = pHeader->idFrom;
    // With TTF_IDISHWND the id field holds a window handle, and the string id is then that
    // window's control id.
    if ((reinterpret_cast<const NMTTDISPINFO*>(lParam)->uFlags & TTF_IDISHWND) != 0)
      nID = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nID)));
    CString text;
    {
      KcViewerResourceScope resources;
      text.LoadString(static_cast<UINT>(nID));
    }
    // For a string such as "Go back one step\nBack" only "Go back one step" is sent. A string that
    // is missing or starts with the newline sends nothing.
    const int newline = text.Find('\n');
    if (newline >= 0) text = text.Left(newline);
    if (!text.IsEmpty())
      if (KcActiveXDocControl* pControl = GetControl())
        pControl->SendMessage(kSetMessageString, 0, reinterpret_cast<LPARAM>(text.GetString()));
    return FALSE;
  }
  return CFrameWnd::OnNotify(wParam, lParam, pResult);
}

void KcViewerFrame::ShowToolBar(bool bShow) {
  if (m_wndToolBar.GetSafeHwnd() == nullptr) return;
  // The bar's own style: while the control is still hidden, every window of
  // it reads as invisible.
  if (((m_wndToolBar.GetStyle() & WS_VISIBLE) != 0) != bShow) ShowControlBar(&m_wndToolBar, bShow, FALSE);
}

void KcViewerFrame::ShowSceneTabs(bool bShow) {
  if (m_wndScrollWnd.GetSafeHwnd() != nullptr) m_wndScrollWnd.SetShowTabs(bShow);
}

void KcViewerFrame::ShowOwnScrollBars(bool bShow) {
  if (m_wndScrollWnd.GetSafeHwnd() != nullptr) m_wndScrollWnd.ShowScrollBars(bShow, bShow);
}

void KcViewerFrame::AttachScrollBars(HWND hWndHorizontal, HWND hWndVertical) {
  // Earlier bars are let go first, which shows the frame's own bars again; hiding them has to come
  // after that.
  DetachScrollBars();
  ShowOwnScrollBars(false);
  m_hWndAttachedHorz = hWndHorizontal;
  m_hWndAttachedVert = hWndVertical;
  // A bar the container keeps an object of is used through that object.
  if (CWnd::FromHandlePermanent(hWndHorizontal) == nullptr) m_wndAttachedHorz.Attach(hWndHorizontal);
  if (CWnd::FromHandlePermanent(hWndVertical) == nullptr) m_wndAttachedVert.Attach(hWndVertical);
}

void KcViewerFrame::DetachScrollBars() {
  // Read before the handles are cleared. Without attached bars the call leaves the frame's own
  // bars as they are, so AttachScrollBars and OnDestroy can call it unconditionally.
  const bool attached = m_hWndAttachedHorz != nullptr || m_hWndAttachedVert != nullptr;
  if (m_wndAttachedVert.GetSafeHwnd() != nullptr) m_wndAttachedVert.Detach();
  if (m_wndAttachedHorz.GetSafeHwnd() != nullptr) m_wndAttachedHorz.Detach();
  m_hWndAttachedHorz = m_hWndAttachedVert = nullptr;
  if (attached) ShowOwnScrollBars(true);
}

CScrollBar* KcViewerFrame::GetAttachedScrollBar(int nBar) {
  const HWND hWnd = nBar == SB_HORZ ? m_hWndAttachedHorz : nBar == SB_VERT ? m_hWndAttachedVert : nullptr;
  // The container may have destroyed its bar while it was attached, so the stored handle is
  // checked on each call.
  if (hWnd == nullptr || !::IsWindow(hWnd)) return nullptr;
  return dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(hWnd));
}

// -------------------------------------------------------------- tool tips

void KcViewerFrame::FilterToolTipMessage(MSG* pMsg, CWnd* pWnd) {
  if (pMsg == nullptr || pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return;
  if (auto* pFrame = dynamic_cast<KcViewerFrame*>(AfxGetParentFrame(pWnd))) pFrame->FilterToolTip(pMsg, pWnd);
}

void KcViewerFrame::CancelToolTips() {
  if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) {
    // Pop hides a tip now on screen, and Activate(FALSE) keeps tips off until FilterToolTip
    // registers a new tool.
    m_pToolTip->Pop();
    m_pToolTip->Activate(FALSE);
  }
}

void KcViewerFrame::FilterToolTip(MSG* pMsg, CWnd* pWnd) {
  const UINT message = pMsg->message;
  // A move with a button held down fails this test and is neither a key nor a press further down,
  // so dragging changes nothing.
  if (IsToolTipMouseMessage(message) && !AnyButtonDown()) {
    CWnd* pTipWnd = ToolTipWindowOf(pMsg->hwnd);
    if (pTipWnd == nullptr) {
      m_hWndLastHit = nullptr;
      m_nLastHit = -1;
      return;
    }
    if (pTipWnd != pWnd) return;
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) {
      delete m_pToolTip;
      m_pToolTip = new CToolTipCtrl;
      // TTS_ALWAYSTIP shows tips even when the owner window is inactive, as a window inside a
      // container often is.
      if (!m_pToolTip->Create(this, TTS_ALWAYSTIP)) {
        delete m_pToolTip;
        m_pToolTip = nullptr;
        return;
      }
      m_pToolTip->Activate(FALSE);
    }
    CPoint point = pMsg->pt;
    pWnd->ScreenToClient(&point);
    TOOLINFO info{};
    info.cbSize = sizeof info;
    const int nHit = pWnd->OnToolHitTest(point, &info);
    const HWND hHitWnd = info.hwnd != nullptr ? info.hwnd : pWnd->GetSafeHwnd();
    MSG relayed = *pMsg;
    // While the pointer stays on the same tool the event is only relayed, which drives the tip's
    // own timing.
    if (nHit == m_nLastHit && hHitWnd == m_hWndLastHit) {
      m_pToolTip->RelayEvent(&relayed);
    } else if (nHit == -1) {
      m_pToolTip->Activate(FALSE);
    } else {
      info.hwnd = hHitWnd;
      // Only the bits 0x01, 0x02 and 0x10 pass on to the tip control; flags of 0x80000001 become
      // 0x00000001.
      info.uFlags &= TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS;
      m_pToolTip->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
      m_pToolTip->Activate(TRUE);
      ::SetWindowPos(m_pToolTip->GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      m_pToolTip->RelayEvent(&relayed);
      // The old tool is removed only after the new one is registered and active. At -1 there is no
      // remembered tool to remove.
      if (m_nLastHit != -1) m_pToolTip->SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&m_lastInfo));
      m_lastInfo = info;
      // The text is freed below, and TTM_DELTOOL finds a tool by its window and id alone.
      m_lastInfo.lpszText = nullptr;
      m_hWndLastHit = hHitWnd;
      m_nLastHit = nHit;
    }
    // The hit test may return text on the heap, which is freed here whichever branch ran. The
    // callback marker and values up to 0xFFFF, which are null or a string resource id, are not
    // heap pointers.
    if (info.lpszText != LPSTR_TEXTCALLBACK && reinterpret_cast<ULONG_PTR>(info.lpszText) > 0xFFFF)
      std::free(info.lpszText);
    return;
  }
  // A key cancels the tip wherever it was typed, a press only over a window that asks for tips.
  const bool key = message >= WM_KEYFIRST && message <= WM_KEYLAST;
  if (key || (IsPressMessage(message) && ToolTipWindowOf(pMsg->hwnd) != nullptr)) CancelToolTips();
}
