/*
 * Lets a view scroll by bars that belong to an enclosing splitter scroll window. A bar message
 * enters at OnHScroll or OnVScroll and goes to OnScroll, which turns the scroll code into a target
 * position; OnScrollBy then limits the move, shifts the pixels and sets the new position. Context
 * menu and help requests are handled apart from scrolling.
 */
#include "winext/views/splitter_scroll_view.h"

#include <algorithm>

#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/scroll_bar.h"
#include "platform/afx/win_app.h"
#include "winext/views/splitter_scroll_bar.h"
#include "winext/views/splitter_scroll_wnd.h"

IMPLEMENT_DYNAMIC(KcSplitterScrollView, CView)

BEGIN_MESSAGE_MAP(KcSplitterScrollView, CView)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_CONTEXTMENU()
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

namespace {

// Where a window's help contexts start.
constexpr LPARAM kControlHelpBase = 0x50000;

}  // namespace

KcSplitterScrollView::KcSplitterScrollView() = default;

CScrollBar* KcSplitterScrollView::GetScrollBarCtrl(int nBar) const {
  // Windows in between are passed over. The nearest scroll window settles the answer, even if that
  // is null because it was made without the bar asked for.
  for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
    auto* scrollWnd = dynamic_cast<KcSplitterScrollWnd*>(parent);
    if (scrollWnd == nullptr) continue;
    if (nBar == SB_VERT) return scrollWnd->GetVertScroll();
    if (nBar == SB_HORZ) return scrollWnd->GetHorzScroll();
    return nullptr;
  }
  return CView::GetScrollBarCtrl(nBar);
}

void KcSplitterScrollView::OnInitialUpdate() { CView::OnInitialUpdate(); }

BOOL KcSplitterScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
  // Handlers put 0xFF in the half of the axis that isn't scrolling; it matches no case, so that
  // axis keeps its position and gets offset 0. SB_BOTTOM aims far past the end and relies on
  // OnScrollBy to clamp: at 120 with a limit of 500, the move becomes 380.
  auto newPosition = [&](int bar, UINT code) {
    const int current = GetScrollPos(bar);
    switch (code) {
      case SB_THUMBTRACK: return static_cast<int>(nPos);
      case SB_TOP: return 0;
      case SB_BOTTOM: return 0x7FFFFFFF;
      default: return current;
    }
  };
  const int x = newPosition(SB_HORZ, LOBYTE(nScrollCode));
  const int y = newPosition(SB_VERT, HIBYTE(nScrollCode));
  const CSize offset(static_cast<int>(static_cast<long long>(x) - GetScrollPos(SB_HORZ)),
                     static_cast<int>(static_cast<long long>(y) - GetScrollPos(SB_VERT)));
  const BOOL scrolled = OnScrollBy(offset, bDoScroll);
  if (scrolled && bDoScroll) UpdateWindow();
  return scrolled;
}

BOOL KcSplitterScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
  auto step = [&](int bar, int offset, int& delta) {
    delta = 0;
    CScrollBar* control = GetScrollBarCtrl(bar);
    if (control == nullptr || !control->IsWindowEnabled()) return;
    const int current = GetScrollPos(bar);
    const int limit = control->GetScrollLimit();
    // Summed in 64 bits, so a huge offset can't overflow before the clamp.
    const long long wanted = static_cast<long long>(current) + offset;
    const int next = static_cast<int>(std::clamp<long long>(wanted, 0, limit));
    delta = next - current;
  };
  int dx = 0;
  int dy = 0;
  step(SB_HORZ, sizeScroll.cx, dx);
  step(SB_VERT, sizeScroll.cy, dy);
  // With bDoScroll false the result only tells whether a move is possible; nothing changes.
  if (dx == 0 && dy == 0) return FALSE;
  if (!bDoScroll) return TRUE;
  // Pixels move against the position: 30 further right shifts the contents 30 left.
  ScrollWindow(-dx, -dy);
  if (dx != 0) SetScrollPos(SB_HORZ, GetScrollPos(SB_HORZ) + dx, TRUE);
  if (dy != 0) SetScrollPos(SB_VERT, GetScrollPos(SB_VERT) + dy, TRUE);
  return TRUE;
}

int KcSplitterScrollView::GetContextMenuId(const CPoint&) const { return 0; }

void KcSplitterScrollView::OnHScroll(UINT code, UINT pos, CScrollBar* pScrollBar) {
  // Only this view's own bar counts; a message without a bar control is ignored.
  if (pScrollBar != nullptr && pScrollBar == GetScrollBarCtrl(SB_HORZ))
    OnScroll(MAKEWORD(code, 0xFF), pos, TRUE);
}

void KcSplitterScrollView::OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar) {
  if (pScrollBar != nullptr && pScrollBar == GetScrollBarCtrl(SB_VERT))
    OnScroll(MAKEWORD(0xFF, code), pos, TRUE);
}

void KcSplitterScrollView::OnContextMenu(CWnd*, CPoint point) {
  // The point is in screen coordinates and, for a keyboard request, not yet replaced by the corner
  // position below.
  const int id = GetContextMenuId(point);
  if (id == 0) return;
  CMenu menu;
  if (!menu.LoadMenu(static_cast<UINT>(id))) return;
  if (point.x <= 0 && point.y <= 0) {
    // Asked for from the keyboard: open near the view's top-left corner.
    point = CPoint(5, 5);
    ClientToScreen(&point);
  }
  // Climbs to the outermost frame, so that frame receives the menu's commands.
  CWnd* owner = AfxGetParentFrame(this);
  while (owner != nullptr && AfxGetParentFrame(owner) != nullptr) owner = AfxGetParentFrame(owner);
  if (owner == nullptr) owner = this;
  if (CMenu* popup = menu.GetSubMenu(0); popup != nullptr)
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x + 2, point.y + 2, owner);
  menu.DestroyMenu();
}

LRESULT KcSplitterScrollView::OnCommandHelp(WPARAM, LPARAM lParam) {
  if (lParam == 0) {
    // A context help id of 12 becomes 0x5000C, the same value OnHelpHitTest answers.
    lParam = static_cast<LPARAM>(GetWindowContextHelpId()) + kControlHelpBase;
    if (lParam == 0) return 0;
  }
  if (CWinApp* app = AfxGetApp(); app != nullptr) app->WinHelp(static_cast<DWORD_PTR>(lParam), HELP_CONTEXT);
  return 1;
}

LRESULT KcSplitterScrollView::OnHelpHitTest(WPARAM, LPARAM) {
  return static_cast<LRESULT>(GetWindowContextHelpId()) + kControlHelpBase;
}
