/*
 * Turns mouse, key and timer input into zooming, centring, panning, selecting and wormhole entry
 * on the canvas of the host's view. The tools hold drag state but change the view through
 * KiNavToolHost and its KcCanvasView, or move the canvas's viewpoint in MoveViewpointBy. The host
 * keeps one current tool, and a tool ends itself by asking the host for its default one. That
 * request may drop the last reference to the tool, so handlers that can lead to it hold a
 * reference and test IsActiveTool again after calling out. The functions at the end map command
 * ids to tool kinds, create tools and switch between them.
 */
#include "winext/views/nav_tools.h"

#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>

#include "datapak/ref_lock.h"
#include "gpk/canvas/canvas_ctrl.h"
#include "gpk/objects/graphic_obj.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/crt.h"
#include "resources/sharedres/navigation_bar.h"
#include "winext/controls/control_resources.h"
#include "winext/views/canvas_view.h"
#include "winext/views/nav_tool_host.h"

// Each id is looked up once and the result kept for the life of the process under a lock. A
// fallback cursor is stored too, so an id whose resource failed to load is not tried again. For
// the no-drop id the system's "no" cursor comes before the arrow.
HCURSOR LoadToolCursor(UINT nId) {
  static std::mutex lock;
  static std::map<UINT, HCURSOR> cursors;
  std::lock_guard<std::mutex> guard(lock);
  auto found = cursors.find(nId);
  if (found != cursors.end()) return found->second;
  HCURSOR cursor = winext::LoadChainCursor(nId);
  if (cursor == nullptr && nId == kCursorNoDrop) cursor = ::LoadCursor(nullptr, IDC_NO);
  if (cursor == nullptr) cursor = ::LoadCursor(nullptr, IDC_ARROW);
  cursors[nId] = cursor;
  return cursor;
}

// ------------------------------------------------------------ the family

void KcNavigationTool::Attach() { OnInitTool(); }

// The callbacks and the data pointer belong to the canvas, which tools share. They are cleared
// only while the host still names this tool as current, so a tool detached after its successor
// took over leaves the successor's entries in place.
void KcNavigationTool::Detach() {
  if (IsActiveTool() && GetCanvas() != nullptr) {
    GetCanvas()->SetAreaSelectedCB(nullptr, nullptr);
    GetCanvas()->SetData(nullptr);
  }
}

// A true result also proves that m_pHost is not null, and callers rely on this when they use the
// host right after the test.
bool KcNavigationTool::IsActiveTool() const { return m_pHost != nullptr && m_pHost->GetCurrentTool() == this; }

CWnd* KcNavigationTool::GetViewWnd() const { return m_pHost != nullptr ? m_pHost->GetNavView() : nullptr; }

void KcNavigationTool::OnViewScrolled() {
  if (m_pHost != nullptr && m_pHost->GetNavView() != nullptr) m_pHost->GetNavView()->OnCanvasScrolled();
}

HCURSOR KcNavigationTool::GetCursor() { return ::LoadCursor(nullptr, IDC_ARROW); }

void KcNavigationTool::ZoomAt(CPoint point, double factor) {
  if (KcCanvasView* pView = m_pHost != nullptr ? m_pHost->GetNavView() : nullptr) pView->ZoomAtPoint(point, factor);
}

// The step is taken about the middle of the client area. Shift or Ctrl selects the fine step of
// 1.1 in place of 2.
void KcNavigationTool::ZoomInStep(bool bShift, bool bControl) {
  CWnd* pView = GetViewWnd();
  if (pView == nullptr) return;
  CRect client;
  pView->GetClientRect(&client);
  ZoomAt(client.CenterPoint(), bShift || bControl ? 1.1 : 2.0);
}

// The factors are the reciprocals of those in ZoomInStep, so a step in and a step out with the
// same keys multiply to 1.
void KcNavigationTool::ZoomOutStep(bool bShift, bool bControl) {
  CWnd* pView = GetViewWnd();
  if (pView == nullptr) return;
  CRect client;
  pView->GetClientRect(&client);
  ZoomAt(client.CenterPoint(), bShift || bControl ? 1.0 / 1.1 : 0.5);
}

// Cancelling gives the view back its default tool. The reference is held because the host may
// release this tool inside SetNavigationTool while the method is still running.
bool KcNavigationTool::OnCancelMode() {
  TRefLock<KcNavigationTool> hold(this);
  KcCanvasTool::OnCancelMode();
  if (m_pHost != nullptr) m_pHost->SetNavigationTool(nullptr);
  return true;
}

// Ctrl+Home keeps the base tool's scrolling and reports it to the view. Home without Ctrl sends
// the restore-zoom command to the view window, and counts as handled when the message returns 0.
bool KcNavigationTool::OnHome(bool bShift, bool bControl) {
  TRefLock<KcNavigationTool> hold(this);
  if (bControl) {
    KcCanvasTool::OnHome(bShift, bControl);
    OnViewScrolled();
    return true;
  }
  CWnd* pView = GetViewWnd();
  return pView != nullptr && pView->SendMessage(WM_COMMAND, ID_NAV_RESTORE_ZOOM) == 0;
}

bool KcNavigationTool::OnPageDown(bool bShift, bool bControl) {
  ZoomInStep(bShift, bControl);
  return true;
}

bool KcNavigationTool::OnPlusKey(bool bShift, bool bControl) {
  ZoomInStep(bShift, bControl);
  return true;
}

bool KcNavigationTool::OnPageUp(bool bShift, bool bControl) {
  ZoomOutStep(bShift, bControl);
  return true;
}

bool KcNavigationTool::OnMinusKey(bool bShift, bool bControl) {
  ZoomOutStep(bShift, bControl);
  return true;
}

bool KcNavigationTool::KeyScrollCanvas(UINT key, bool bShift, bool bControl) {
  // VK_LEFT, VK_UP, VK_RIGHT and VK_DOWN are consecutive codes, so the range test covers exactly
  // the four arrows. Returning false leaves them to a host that scrolls with them itself.
  if (key >= VK_LEFT && key <= VK_DOWN && m_pHost != nullptr && m_pHost->KeepsArrowKeys()) return false;
  TRefLock<KcNavigationTool> hold(this);
  const bool scrolled = KcCanvasTool::KeyScrollCanvas(key, bShift, bControl);
  // End is reported to the view even when the host keeps the arrow keys; the other keys are
  // reported only when it does not.
  if (scrolled && IsActiveTool() && (key == VK_END || !m_pHost->KeepsArrowKeys())) OnViewScrolled();
  return scrolled;
}

void KcNavigationTool::MoveViewpointBy(const KcWPoint& offset) {
  KcStdCanvas* pCanvas = GetCanvas();
  if (pCanvas == nullptr || (offset.x == 0 && offset.y == 0)) return;
  const KcWPoint from = pCanvas->GetKorscopepoint();
  const KcWPoint to(from.x + offset.x, from.y + offset.y);
  // The area is read before the viewpoint changes, but just its width and height are used, and a
  // move does not alter those.
  const KcWBox visible = pCanvas->GetKorscopeArea();
  const double w = visible.right() - visible.left();
  const double h = visible.upper() - visible.lower();
  KcWRange horizontal, vertical;
  GetHScrollRange(horizontal);
  GetVScrollRange(vertical);
  // The ranges are only widened, at most at one end per axis, so places reached earlier stay
  // within reach of the scroll bars.
  if (to.x < horizontal.get_lower_bound())
    horizontal.SetLowerBound(to.x);
  else if (to.x + w > horizontal.get_upper_bound())
    horizontal.SetUpperBound(to.x + w);
  if (to.y - h < vertical.get_lower_bound())
    vertical.SetLowerBound(to.y - h);
  else if (to.y > vertical.get_upper_bound())
    vertical.SetUpperBound(to.y);
  const KcWPoint origin(0, 0);
  KcSPoint shift;
  // Converting against a zero origin gives the offset as a distance in pixels, independent of
  // where the viewpoint stands.
  pCanvas->Convert(offset, shift, &origin);
  pCanvas->SetKorscopepoint(&to);
  CWnd* pWindow = GetWindow();
  CRect client;
  if (pWindow != nullptr) pWindow->GetClientRect(&client);
  // A shift smaller than the client area in both directions leaves part of the picture usable, so
  // the window is scrolled, against the direction of the viewpoint. With a larger shift nothing on
  // the screen can be kept and the whole window is invalidated.
  if (pWindow != nullptr && std::labs(shift.x) < client.Width() && std::labs(shift.y) < client.Height()) {
    pCanvas->DoScrollWindow(-shift.x, -shift.y, false);
  } else if (pWindow != nullptr) {
    pWindow->Invalidate(TRUE);
  }
  // The ranges go to the canvas before the scroll bars are calculated, so that the bars reflect
  // the widened ranges.
  pCanvas->SetHScrollRange(horizontal);
  pCanvas->SetVScrollRange(vertical);
  pCanvas->CalcScrollBar(SB_VERT);
  pCanvas->CalcScrollBar(SB_HORZ);
}

// ------------------------------------------------------- interaction, 3

HCURSOR KcInteractionTool::GetCursor() {
  return m_pHost != nullptr && m_pHost->IsOverClickable() ? LoadToolCursor(kCursorClickable)
                                                          : ::LoadCursor(nullptr, IDC_ARROW);
}

// Registers the two area selection callbacks on the canvas: one receives the glyphs found, the
// other decides which objects may be selected. The lambdas capture nothing and find the tool
// through the canvas's data pointer, which must therefore hold a KcCanvasTool pointer or null. The
// dynamic_cast makes them do nothing, or answer 0, when another kind of tool is stored there.
void KcInteractionTool::OnInitTool() {
  KcNavigationTool::OnInitTool();
  if (GetCanvas() == nullptr) return;
  GetCanvas()->SetAreaSelectedCB(
      [](const TRefPtrList<KcGlyph>* glyphs, const KcSPoint& start, const KcSPoint& end, KcGraphicCanvas* canvas) {
        if (auto* pTool = static_cast<KcCanvasTool*>(canvas->GetData()))
          if (auto* pInteraction = dynamic_cast<KcInteractionTool*>(pTool))
            pInteraction->OnAreaSelected(glyphs, start, end);
      },
      [](KcGraphicObj* object, KcGraphicCanvas* canvas) -> int {
        auto* pTool = static_cast<KcCanvasTool*>(canvas->GetData());
        auto* pInteraction = pTool != nullptr ? dynamic_cast<KcInteractionTool*>(pTool) : nullptr;
        return pInteraction != nullptr && pInteraction->IsSelectable(object) ? 1 : 0;
      });
}

bool KcInteractionTool::IsSelectable(KcGraphicObj* pObject) { return pObject != nullptr && pObject->Selectable(); }

// The corners of the area are not needed, since the canvas has already collected the glyphs.
void KcInteractionTool::OnAreaSelected(const TRefPtrList<KcGlyph>* glyphs, const KcSPoint&, const KcSPoint&) {
  if (KcCanvasView* pView = m_pHost != nullptr ? m_pHost->GetNavView() : nullptr)
    pView->UpdateGlyphSelectionList(glyphs);
}

// The base handler runs first, and the mouse mode it leaves decides whether an object was pressed.
// A press on the scene background starts an area drag, whose result comes back through the
// callback set in OnInitTool. On other glyphs the scene's own click handling takes precedence, and
// Shift or Ctrl selects the glyph only when the scene does not answer the click.
bool KcInteractionTool::OnLButtonDown(UINT nFlags, CPoint point) {
  TRefLock<KcNavigationTool> hold(this);
  const bool handled = KcNavigationTool::OnLButtonDown(nFlags, point);
  KcStdCanvas* pCanvas = GetCanvas();
  KcCanvasView* pView = m_pHost != nullptr ? m_pHost->GetNavView() : nullptr;
  if (pCanvas == nullptr || pView == nullptr || GetMouseMode() != KcStdCanvas::MousePressedOnObj) return handled;
  TRefPtrList<KcGlyph> path;
  KcGlyph* pGlyph = GetGlyph(KcSPoint(point), &path);
  if (pGlyph == nullptr) return handled;
  if (m_pHost->IsSceneBackground(pGlyph)) {
    pCanvas->BeginDragArea(LeftButton, nFlags, point.x, point.y);
    return handled;
  }
  if (m_pHost->AnswersClick(pGlyph, path)) return handled;
  if ((nFlags & (MK_SHIFT | MK_CONTROL)) != 0) {
    TRefPtrList<KcGlyph> one;
    one.AddTail(pGlyph);
    pView->UpdateGlyphSelectionList(&one);
  }
  return handled;
}

// A right press on something already selected keeps the selection whole; otherwise the pressed
// glyph replaces it. With A, B and C selected, a press on B keeps all three, while a press on an
// unselected D that does not answer clicks leaves D alone selected.
bool KcInteractionTool::OnRButtonDown(UINT nFlags, CPoint point) {
  TRefLock<KcNavigationTool> hold(this);
  const bool handled = KcNavigationTool::OnRButtonDown(nFlags, point);
  KcStdCanvas* pCanvas = GetCanvas();
  KcCanvasView* pView = m_pHost != nullptr ? m_pHost->GetNavView() : nullptr;
  if (pCanvas == nullptr || pView == nullptr || GetMouseMode() != KcStdCanvas::MousePressedOnObj) return handled;
  TRefPtrList<KcGlyph> path;
  KcGlyph* pGlyph = GetGlyph(KcSPoint(point), &path);
  if (pGlyph == nullptr || m_pHost->IsSceneBackground(pGlyph)) return handled;
  const TRefPtrList<KcGlyph>* selection = pCanvas->GetSelectionList();
  // The whole path is searched, so a press on a part of a selected group also counts as a press on
  // the selection.
  for (POSITION pos = path.GetHeadPosition(); pos != nullptr;)
    if (selection->Find(path.GetNext(pos)) != nullptr) return handled;
  if (m_pHost->AnswersClick(pGlyph, path)) return handled;
  // The old selection is cleared first, so that the pressed glyph ends up as the single selected
  // one.
  pCanvas->ClearSelectionList();
  TRefPtrList<KcGlyph> one;
  one.AddTail(pGlyph);
  pView->UpdateGlyphSelectionList(&one);
  return handled;
}

// ------------------------------------------------------- set centre, 2

bool KcSetCenterTool::OnLButtonDown(UINT, CPoint point) {
  TRefLock<KcNavigationTool> hold(this);
  KcCanvasView* pView = m_pHost != nullptr ? m_pHost->GetNavView() : nullptr;
  if (pView == nullptr) return true;
  pView->CenterAtPoint(point);
  pView->OnCanvasScrolled();
  if (IsActiveTool()) m_pHost->SetNavigationTool(nullptr);
  return true;
}

// ---------------------------------------------------------- zoom in, 0

HCURSOR KcZoomInTool::GetCursor() {
  if (m_pHost == nullptr) return LoadToolCursor(kCursorZoomIn);
  CPoint point;
  GetMousePos(point);
  return LoadToolCursor(m_pHost->HasMoreDetailAt(point) ? kCursorZoomInMore : kCursorZoomIn);
}

void KcZoomInTool::OnInitTool() {
  KcNavigationTool::OnInitTool();
  MeasureClient();
}

// The client size gives the rubber band its proportions and OnLButtonUp its zoom factor. It is
// taken when the tool starts and again after a completed zoom.
void KcZoomInTool::MeasureClient() {
  CRect client;
  if (CWnd* pView = GetViewWnd()) pView->GetClientRect(&client);
  m_nWidth = client.Width();
  m_nHeight = client.Height();
}

// The box is drawn by XOR, so drawing the same rectangle a second time erases it. Calls must come
// in pairs with unchanged coordinates. The rectangle is normalised because a drag may run left or
// upwards from its starting corner.
void KcZoomInTool::DrawRubberBand(const CRect& rect) {
  CWnd* pWindow = GetToolWindow();
  if (pWindow == nullptr || (rect.left == rect.right && rect.top == rect.bottom)) return;
  CRect normal(rect);
  normal.NormalizeRect();
  CClientDC dc(pWindow);
  if (GetCanvas() != nullptr) GetCanvas()->XorRubberBox(&dc, normal);
}

bool KcZoomInTool::OnLButtonDown(UINT, CPoint point) {
  if (CreateToolWindow() == nullptr) return false;
  // The left and top of m_rect stay at the pressed point for the whole drag, while right and
  // bottom follow the pointer and may be the smaller values.
  m_rect.SetRect(point.x, point.y, point.x, point.y);
  if (CWnd* pWindow = GetWindow()) {
    pWindow->SetFocus();
    pWindow->SetCapture();
  }
  m_bDragging = true;
  return true;
}

// Stretches the band to the proportions of the client area by enlarging whichever side is too
// short, so the band still reaches the pointer. In an 800 by 600 client, a drag from (100, 100) to
// (200, 300) is 100 wide and 200 high. As 600 * 100 is less than 800 * 200, the width becomes
// MulDiv(200, 800, 600) = 267 and the right edge 367.
bool KcZoomInTool::OnMouseMove(UINT, CPoint point) {
  if (!m_bDragging) return true;
  const CRect before = m_rect;
  CRect next(m_rect.left, m_rect.top, point.x, point.y);
  const long d = std::labs(next.right - next.left);
  const long e = std::labs(next.bottom - next.top);
  if (m_nWidth > 0 && m_nHeight > 0) {
    // Cross multiplication in 64 bits compares the two ratios without division or rounding.
    if (static_cast<long long>(m_nHeight) * d < static_cast<long long>(m_nWidth) * e) {
      const long width = MulDiv(static_cast<int>(e), m_nWidth, m_nHeight);
      // The computed width has no sign, so the side of the start on which the pointer lies decides
      // the direction of growth.
      next.right = next.left + (point.x < next.left ? -width : width);
    } else if (static_cast<long long>(m_nWidth) * e < static_cast<long long>(m_nHeight) * d) {
      const long height = MulDiv(static_cast<int>(d), m_nHeight, m_nWidth);
      next.bottom = next.top + (point.y < next.top ? -height : height);
    }
  }
  if (next == before) return true;
  // The old box is erased with its exact coordinates before the new one is stored and drawn. From
  // then on m_rect matches what is on the screen, as the next erase requires.
  DrawRubberBand(before);
  m_rect = next;
  DrawRubberBand(m_rect);
  return true;
}

bool KcZoomInTool::OnLButtonUp(UINT, CPoint point) {
  TRefLock<KcNavigationTool> hold(this);
  if (!m_bDragging) return true;
  // The band must be erased before its window is destroyed and before the zoom redraws the canvas
  // beneath it.
  DrawRubberBand(m_rect);
  DestroyToolWindow(GetToolWindow());
  m_bDragging = false;
  // A band narrower than kClickWidth counts as a click and zooms about the release point by the
  // scene's factor, where 0 or less means no zoom.
  if (std::labs(m_rect.right - m_rect.left) < kClickWidth) {
    const double factor = m_pHost != nullptr ? m_pHost->GetClickZoomFactor() : 2.0;
    if (factor > 0) ZoomAt(point, factor);
  } else {
    const CPoint centre((m_rect.left + m_rect.right) / 2, (m_rect.top + m_rect.bottom) / 2);
    // The band has the client's proportions, so its width alone gives the factor: a band 200 wide
    // in a client 800 wide zooms by 4 about the band's centre.
    ZoomAt(centre, static_cast<double>(m_nWidth) / std::labs(m_rect.right - m_rect.left));
  }
  if (IsActiveTool()) {
    CWnd* pView = GetViewWnd();
    if (pView != nullptr && ::GetCapture() == pView->GetSafeHwnd()) ::ReleaseCapture();
    MeasureClient();
  }
  return true;
}

// An unfinished band is erased and dropped without zooming before the base method hands over to
// the default tool.
bool KcZoomInTool::OnCancelMode() {
  TRefLock<KcNavigationTool> hold(this);
  if (m_bDragging) {
    DrawRubberBand(m_rect);
    DestroyToolWindow(GetToolWindow());
    m_bDragging = false;
  }
  return KcNavigationTool::OnCancelMode();
}

// --------------------------------------------------------- zoom out, 1

bool KcZoomOutTool::OnLButtonDown(UINT, CPoint point) {
  const double factor = m_pHost != nullptr ? m_pHost->GetClickZoomFactor() : 2.0;
  // Written as a negation so that a NaN factor is refused along with 0 and negative ones. The
  // press is then reported as not handled.
  if (!(factor > 0)) return false;
  // The reciprocal makes a zoom-out click the counterpart of a zoom-in click: a scene factor of 2
  // gives 0.5 here.
  ZoomAt(point, 1.0 / factor);
  return true;
}

// ---------------------------------------------------- enter wormhole, 4

HCURSOR KcEnterWormholeTool::GetCursor() {
  if (m_pHost == nullptr) return LoadToolCursor(kCursorNoDrop);
  CPoint point;
  GetMousePos(point);
  return LoadToolCursor(m_pHost->IsWormholeAt(point) ? kCursorWormhole : kCursorNoDrop);
}

bool KcEnterWormholeTool::OnLButtonDown(UINT, CPoint point) {
  TRefLock<KcNavigationTool> hold(this);
  // The tool gives way to the default one only after a wormhole was entered, so a click that
  // misses leaves it ready for another try. IsActiveTool is evaluated after the entry, which may
  // itself have changed the current tool.
  if (m_pHost != nullptr && m_pHost->EnterWormholeAt(point) && IsActiveTool()) m_pHost->SetNavigationTool(nullptr);
  return true;
}

// ------------------------------------------------------------- grab, 5

bool KcGrabCanvasTool::OnLButtonDown(UINT, CPoint point) {
  TRefLock<KcNavigationTool> hold(this);
  CWnd* pWindow = GetWindow();
  if (pWindow == nullptr) return false;
  pWindow->SetFocus();
  pWindow->SetCapture();
  m_bDragging = true;
  ::SetCursor(LoadToolCursor(kCursorGrabbing));
  m_ptDown = m_ptLast = point;
  // The scroll positions at the press are kept so that OnCancelMode can bring the view back to
  // them.
  m_nVertPos = pWindow->GetScrollPos(SB_VERT);
  m_nHorzPos = pWindow->GetScrollPos(SB_HORZ);
  return true;
}

void KcGrabCanvasTool::FollowPointer(int dx, int dy) {
  if ((dx == 0 && dy == 0) || GetCanvas() == nullptr) return;
  // The scene follows the pointer: the viewpoint moves the other way.
  KcWPoint origin, moved;
  // Taking the difference of two converted points cancels the viewpoint's position and leaves the
  // pure world distance. At one world unit per pixel, a pointer step of 10 to the right gives an
  // offset of -10 in x.
  GetCanvas()->Convert(KcSPoint(0, 0), origin);
  GetCanvas()->Convert(KcSPoint(dx, dy), moved);
  MoveViewpointBy(KcWPoint(origin.x - moved.x, origin.y - moved.y));
}

bool KcGrabCanvasTool::OnMouseMove(UINT, CPoint point) {
  if (!m_bDragging || GetCanvas() == nullptr) return true;
  // Each axis moves once the pointer is more than the dead zone away from
  // where that axis last moved; the smaller steps add up meanwhile.
  const int dx = std::abs(point.x - m_ptLast.x) > kDeadZone ? point.x - m_ptLast.x : 0;
  const int dy = std::abs(point.y - m_ptLast.y) > kDeadZone ? point.y - m_ptLast.y : 0;
  FollowPointer(dx, dy);
  m_ptLast.x += dx;
  m_ptLast.y += dy;
  return true;
}

bool KcGrabCanvasTool::OnLButtonUp(UINT, CPoint point) {
  TRefLock<KcNavigationTool> hold(this);
  // The rest of the way, so that the scene ends where the pointer let go.
  if (m_bDragging) FollowPointer(point.x - m_ptLast.x, point.y - m_ptLast.y);
  m_bDragging = false;
  CWnd* pView = GetViewWnd();
  if (IsActiveTool() && pView != nullptr && ::GetCapture() == pView->GetSafeHwnd()) ::ReleaseCapture();
  OnViewScrolled();
  return true;
}

// Unlike a release, a cancel undoes the drag by sending thumb-track scrolls to the positions saved
// at the press. The drag flag is cleared before they are sent, so a mouse move handled meanwhile
// does not shift the canvas again.
bool KcGrabCanvasTool::OnCancelMode() {
  TRefLock<KcNavigationTool> hold(this);
  CWnd* pWindow = GetWindow();
  if (pWindow != nullptr && ::GetCapture() == pWindow->GetSafeHwnd()) ::ReleaseCapture();
  if (m_bDragging && pWindow != nullptr) {
    m_bDragging = false;
    pWindow->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, m_nVertPos), 0);
    pWindow->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, m_nHorzPos), 0);
  }
  return KcNavigationTool::OnCancelMode();
}

// -------------------------------------------------------------- pan, 6

bool KcPanTool::OnLButtonDown(UINT nFlags, CPoint point) {
  TRefLock<KcNavigationTool> hold(this);
  if (CreateToolWindow() == nullptr) return false;
  KcGrabCanvasTool::OnLButtonDown(nFlags, point);
  // The timer is started once, however often the button goes down before StopTimer clears
  // m_nTimer.
  if (m_nTimer == 0 && GetWindow() != nullptr) m_nTimer = GetWindow()->SetTimer(kTimerId, kTimerPeriod, nullptr);
  return true;
}

// Scrolls for as long as the button is held, at a speed set by the distance from the pressed
// point. Beyond the dead zone, a quarter of the pixel distance is applied as world units on each
// tick: a pointer 40 to the right and 20 below moves the viewpoint by (10, -5). The sign of y is
// turned because world y grows upwards. The viewpoint thus moves towards the pointer, where the
// grab tool's moves away from it.
void KcPanTool::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerId || !m_bDragging || GetCanvas() == nullptr) return;
  CPoint point;
  GetMousePos(point);
  const int dx = std::abs(point.x - m_ptDown.x) > kDeadZone ? point.x - m_ptDown.x : 0;
  const int dy = std::abs(point.y - m_ptDown.y) > kDeadZone ? m_ptDown.y - point.y : 0;
  MoveViewpointBy(KcWPoint(dx / 4.0, dy / 4.0));
  m_ptLast = point;
  CWnd* pView = GetViewWnd();
  if (pView == nullptr || pView->GetSafeHwnd() == nullptr || m_pHost == nullptr) return;
  // A single canvas control among the view's direct children is reason enough to refresh them, as
  // one host call serves the whole canvas. The search therefore stops at the first.
  for (CWnd* pChild = pView->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
    if (dynamic_cast<KcCanvasCtrl*>(pChild) != nullptr) {
      m_pHost->RefreshCanvasControls(GetCanvas());
      break;
    }
  }
}

// A zero m_nTimer means no timer is running, so repeated calls do nothing and the view is told of
// the scroll once per pan.
void KcPanTool::StopTimer() {
  if (m_nTimer == 0) return;
  if (CWnd* pWindow = GetWindow()) pWindow->KillTimer(m_nTimer);
  m_nTimer = 0;
  OnViewScrolled();
}

bool KcPanTool::OnLButtonUp(UINT, CPoint) {
  TRefLock<KcNavigationTool> hold(this);
  // OnTimer tests this flag, so a tick that is still waiting moves nothing after the release.
  m_bDragging = false;
  DestroyToolWindow(GetToolWindow());
  if (IsActiveTool()) {
    CWnd* pView = GetViewWnd();
    if (pView != nullptr && ::GetCapture() == pView->GetSafeHwnd()) ::ReleaseCapture();
    StopTimer();
  }
  return true;
}

bool KcPanTool::OnCancelMode() {
  TRefLock<KcNavigationTool> hold(this);
  CWnd* pWindow = GetWindow();
  if (pWindow != nullptr && ::GetCapture() == pWindow->GetSafeHwnd()) ::ReleaseCapture();
  StopTimer();
  m_bDragging = false;
  DestroyToolWindow(GetToolWindow());
  // Calls the navigation base directly and skips the grab tool's version, which would scroll back
  // to the start. A cancelled pan stays where it has got to.
  return KcNavigationTool::OnCancelMode();
}

// ---------------------------------------------------------- working, 7

bool KcWorkingTool::OnCancelMode() {
  TRefLock<KcNavigationTool> hold(this);
  CWnd* pWindow = GetWindow();
  if (pWindow != nullptr && ::GetCapture() == pWindow->GetSafeHwnd()) ::ReleaseCapture();
  return KcNavigationTool::OnCancelMode();
}

// ------------------------------------------------------ the tool commands

namespace {

// The commands by tool kind (0 to 6).
constexpr UINT kToolCommands[] = {ID_NAV_ZOOM_IN,        ID_NAV_ZOOM_OUT,       ID_NAV_SELECT_NEW_CENTER,
                                  ID_NAV_SELECTION_TOOL, ID_NAV_ENTER_WORMHOLE, ID_NAV_PAN_MODE,
                                  ID_NAV_PAN};

}  // namespace

// The position in kToolCommands is the tool kind, so the table must keep the order of the kinds.
// ID_NAV_PAN_MODE, for example, gives 5, the grab tool, and ID_NAV_PAN gives 6, the pan tool. An
// id not in the table gives -1.
int NavToolKindOfCommand(UINT nID) {
  for (int kind = 0; kind < static_cast<int>(std::size(kToolCommands)); ++kind)
    if (kToolCommands[kind] == nID) return kind;
  return -1;
}

// The working tool, kind 7, lies past the end of the table and gives 0, as does a negative kind.
UINT NavToolCommandOfKind(int nKind) {
  return nKind >= 0 && nKind < static_cast<int>(std::size(kToolCommands)) ? kToolCommands[nKind] : 0;
}

// The caller owns the reference of the new tool and must release it. Null is returned without a
// canvas, and for the interaction and working kinds, which are not created here.
KcNavigationTool* CreateNavigationTool(int nKind, KiNavToolHost* pHost) {
  KcCanvasView* pView = pHost != nullptr ? pHost->GetNavView() : nullptr;
  KcStdCanvas* pCanvas = pView != nullptr ? pView->GetCanvas() : nullptr;
  if (pCanvas == nullptr) return nullptr;
  switch (nKind) {
    case KcNavigationTool::ZoomIn: return new KcZoomInTool(pCanvas, pHost);
    case KcNavigationTool::ZoomOut: return new KcZoomOutTool(pCanvas, pHost);
    case KcNavigationTool::SetCenter: return new KcSetCenterTool(pCanvas, pHost);
    case KcNavigationTool::EnterWormhole: return new KcEnterWormholeTool(pCanvas, pHost);
    case KcNavigationTool::GrabCanvas: return new KcGrabCanvasTool(pCanvas, pHost);
    case KcNavigationTool::Pan: return new KcPanTool(pCanvas, pHost);
    default: return nullptr;
  }
}

// Gives -1 without a host, without a current tool, and when the current tool is not a navigation
// tool.
int GetCurrentNavToolKind(const KiNavToolHost* pHost) {
  const auto* pTool = pHost != nullptr ? dynamic_cast<const KcNavigationTool*>(pHost->GetCurrentTool()) : nullptr;
  return pTool != nullptr ? pTool->GetToolKind() : -1;
}

// Choosing the command of the current tool again switches it off, and the selection command also
// goes back to the host's default tool instead of creating one.
void RunNavToolCommand(KiNavToolHost* pHost, UINT nID) {
  const int kind = NavToolKindOfCommand(nID);
  if (kind < 0 || pHost == nullptr) return;
  if (kind == KcNavigationTool::Interaction || GetCurrentNavToolKind(pHost) == kind) {
    pHost->SetNavigationTool(nullptr);
    return;
  }
  if (KcNavigationTool* pTool = CreateNavigationTool(kind, pHost)) {
    pHost->SetNavigationTool(pTool);
    // The host has taken its own reference, so the one from creation is dropped here.
    pTool->Release();
  }
}

void UpdateNavToolCommand(KiNavToolHost* pHost, CCmdUI* pCmdUI) {
  const int kind = NavToolKindOfCommand(pCmdUI->m_nID);
  if (kind == KcNavigationTool::EnterWormhole) pCmdUI->Enable(pHost != nullptr && pHost->HasWormholeWindows());
  // The test for kind >= 0 matters because an unknown command and a missing tool both give -1 and
  // would otherwise compare equal and show a check mark.
  pCmdUI->SetCheck(kind >= 0 && GetCurrentNavToolKind(pHost) == kind ? 1 : 0);
}
