/*
 * Passes scroll-bar lookups and commands straight to the CWnd and CCmdTarget versions, bypassing
 * the splitter's overrides, and sizes a scroll view that draws nothing.
 */
#include "axl/world/frame_set_wnd.h"

CScrollBar* KcFrameSetWnd::GetScrollBarCtrl(int nBar) const { return CWnd::GetScrollBarCtrl(nBar); }

BOOL KcFrameSetWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

IMPLEMENT_DYNCREATE(KcFrameView, CScrollView)

void KcFrameView::OnDraw(CDC*) {}

void KcFrameView::OnInitialUpdate() {
  CScrollView::OnInitialUpdate();
  SetScrollSizes(MM_TEXT, CSize(100, 100));
}
