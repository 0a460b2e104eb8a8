/*
 * Handles background, activation and one private message for a floating dock frame, and leaves the
 * rest to the base frame. The first erase also changes the window style, so later erases take a
 * shorter path.
 */
#include "winext/bars/mini_dock_frame.h"

#include "platform/afx/dc.h"
#include "platform/afx/frames/frame_wnd.h"

namespace {

// The dynamic data exchange execute message.
constexpr UINT kDdeExecute = 0x03E8;

}  // namespace

IMPLEMENT_DYNCREATE(KcMiniDockFrameWnd, CMiniDockFrameWnd)

BEGIN_MESSAGE_MAP(KcMiniDockFrameWnd, CMiniDockFrameWnd)
ON_WM_ERASEBKGND()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(kDdeExecute, OnDDEExecute)
END_MESSAGE_MAP()

KcMiniDockFrameWnd::KcMiniDockFrameWnd() = default;

KcMiniDockFrameWnd::~KcMiniDockFrameWnd() {
  if (m_wndDockBar.GetSafeHwnd() != nullptr) m_wndDockBar.DestroyWindow();
}

BOOL KcMiniDockFrameWnd::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return CMiniDockFrameWnd::OnEraseBkgnd(pDC);
  pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  // Without this style the fill also covers the child bar. It is set on the first erase, so the
  // bar needs the extra repaint just once.
  if ((GetStyle() & WS_CLIPCHILDREN) == 0) {
    ModifyStyle(0, WS_CLIPCHILDREN);
    // The floating bar paints again over the cleared background.
    if (CWnd* bar = m_wndDockBar.GetWindow(GW_CHILD); bar != nullptr) bar->Invalidate();
  }
  return TRUE;
}

int KcMiniDockFrameWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  CFrameWnd* parent = AfxGetParentFrame(this);
  CFrameWnd* top = parent;
  // Climbs to the outermost frame. Activation then runs from the outside in, so this floating
  // frame comes last and ends up active.
  while (top != nullptr) {
    CFrameWnd* above = AfxGetParentFrame(top);
    if (above == nullptr) break;
    top = above;
  }
  if (top != nullptr) top->ActivateFrame();
  if (parent != nullptr && parent != top) parent->ActivateFrame();
  ActivateFrame();
  return CMiniDockFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

LRESULT KcMiniDockFrameWnd::OnDDEExecute(WPARAM, LPARAM) {
  if (!IsWindowEnabled()) EnableWindow(TRUE);
  return Default();
}
