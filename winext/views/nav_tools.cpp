#include "viewer/korviewer4/nav_tools.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "axl/world/execution_obj.h"
#include "axl/world/scene_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "datapak/ref_lock.h"
#include "platform/afx/module_state.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/crt.h"
#include "resources/sharedres/navigation_bar.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "viewer/korviewer4/nav_view.h"

HCURSOR LoadToolCursor(UINT nId) {
  static std::mutex lock;
  static std::map<UINT, HCURSOR> cursors;
  std::lock_guard<std::mutex> guard(lock);
  auto found = cursors.find(nId);
  if (found != cursors.end()) return found->second;
  HCURSOR cursor = nullptr;
  {
    KcViewerResourceScope resources;
    cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nId));
  }
  if (cursor == nullptr && nId == kCursorNoDrop) cursor = ::LoadCursor(nullptr, IDC_NO);
  if (cursor == nullptr) cursor = ::LoadCursor(nullptr, IDC_ARROW);
  cursors[nId] = cursor;
  return cursor;
}

namespace {

// The first execution object on the path from the outermost glyph inward.
KcExecutionObj* FirstExecutionObj(TRefPtrList<KcGlyph>& path) {
  for (POSITION pos = path.GetHeadPosition(); pos != nullptr;)
    if (auto* pObject = dynamic_cast<KcExecutionObj*>(path.GetNext(pos))) return pObject;
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------ the family

bool KcNavigationTool::SetView(KcNavView* pView) {
  if (pView != nullptr) {
    if (m_pView != nullptr) return false;
    m_pView = pView;
    OnInitTool();
    return true;
  }
  if (IsActiveTool() && GetCanvas() != nullptr) {
    GetCanvas()->SetAreaSelectedCB(nullptr, nullptr);
    GetCanvas()->SetData(nullptr);
  }
  m_pView = nullptr;
  return true;
}

bool KcNavigationTool::IsActiveTool() const { return m_pView != nullptr && m_pView->GetCurrentTool() == this; }

HCURSOR KcNavigationTool::GetCursor() { return ::LoadCursor(nullptr, IDC_ARROW); }

void KcNavigationTool::ZoomAt(CPoint point, double factor) {
  if (m_pView != nullptr) m_pView->ZoomAtPoint(point, factor);
}

void KcNavigationTool::ZoomInStep(bool bShift, bool bControl) {
  if (m_pView == nullptr) return;
  CRect client;
  m_pView->GetClientRect(&client);
  ZoomAt(client.CenterPoint(), bShift || bControl ? 1.1 : 2.0);
}

void KcNavigationTool::ZoomOutStep(bool bShift, bool bControl) {
  if (m_pView == nullptr) return;
  CRect client;
  m_pView->GetClientRect(&client);
  ZoomAt(client.CenterPoint(), bShift || bControl ? 1.0 / 1.1 : 0.5);
}

bool KcNavigationTool::OnCancelMode() {
  TRefLock<KcNavigationTool> hold(this);
  KcCanvasTool::OnCancelMode();
  if (m_pView != nullptr) m_pView->SetDefaultTool();
  return true;
}

bool KcNavigationTool::OnHome(bool bShift, bool bControl) {
  TRefLock<KcNavigationTool> hold(this);
  if (bControl) {
    KcCanvasTool::OnHome(bShift, bControl);
    if (m_pView != nullptr) m_pView->OnCanvasScrolled();
    return true;
  }
  return m_pView != nullptr && m_pView->SendMessage(WM_COMMAND, ID_NAV_RESTORE_ZOOM) == 0;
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
  if (key >= VK_LEFT && key <= VK_DOWN) return false;
  TRefLock<KcNavigationTool> hold(this);
  const bool scrolled = KcCanvasTool::KeyScrollCanvas(key, bShift, bControl);
  if (scrolled && key == VK_END && IsActiveTool()) m_pView->OnCanvasScrolled();
  return scrolled;
}

void KcNavigationTool::MoveViewpointBy(const KcWPoint& offset) {
  KcStdCanvas* pCanvas = GetCanvas();
  if (pCanvas == nullptr || (offset.x == 0 && offset.y == 0)) return;
  const KcWPoint from = pCanvas->GetKorscopepoint();
  const KcWPoint to(from.x + offset.x, from.y + offset.y);
  const KcWBox visible = pCanvas->GetKorscopeArea();
  const double w = visible.right() - visible.left();
  const double h = visible.upper() - visible.lower();
  KcWRange horizontal, vertical;
  GetHScrollRange(horizontal);
  GetVScrollRange(vertical);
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
  pCanvas->Convert(offset, shift, &origin);
  pCanvas->SetKorscopepoint(&to);
  CWnd* pWindow = GetWindow();
  CRect client;
  if (pWindow != nullptr) pWindow->GetClientRect(&client);
  if (pWindow != nullptr && std::labs(shift.x) < client.Width() && std::labs(shift.y) < client.Height()) {
    pCanvas->DoScrollWindow(-shift.x, -shift.y, false);
  } else if (pWindow != nullptr) {
    pWindow->Invalidate(TRUE);
  }
  pCanvas->SetHScrollRange(horizontal);
  pCanvas->SetVScrollRange(vertical);
  pCanvas->CalcScrollBar(SB_VERT);
  pCanvas->CalcScrollBar(SB_HORZ);
}

// ------------------------------------------------------- interaction, 0

HCURSOR KcInteractionTool::GetCursor() {
  return m_pView != nullptr && m_pView->IsOverClickable() ? LoadToolCursor(kCursorClickable)
                                                          : ::LoadCursor(nullptr, IDC_ARROW);
}

bool KcInteractionTool::SetView(KcNavView* pView) { return KcNavigationTool::SetView(pView); }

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

void KcInteractionTool::OnAreaSelected(const TRefPtrList<KcGlyph>* glyphs, const KcSPoint&, const KcSPoint&) {
  if (m_pView != nullptr) m_pView->UpdateGlyphSelectionList(glyphs);
}

bool KcInteractionTool::OnLButtonDown(UINT nFlags, CPoint point) {
  TRefLock<KcNavigationTool> hold(this);
  const bool handled = KcNavigationTool::OnLButtonDown(nFlags, point);
  KcStdCanvas* pCanvas = GetCanvas();
  if (pCanvas == nullptr || m_pView == nullptr || GetMouseMode() != KcStdCanvas::MousePressedOnObj) return handled;
  TRefPtrList<KcGlyph> path;
  KcGlyph* pGlyph = GetGlyph(KcSPoint(point), &path);
  if (pGlyph == nullptr || pGlyph == static_cast<KcGlyph*>(m_pView->GetSceneObj())) return handled;
  KcExecutionObj* pOwner = FirstExecutionObj(path);
  if (pOwner != nullptr && pOwner->HasClickableEventMethod(pGlyph)) return handled;
  if ((nFlags & (MK_SHIFT | MK_CONTROL)) != 0) {
    TRefPtrList<KcGlyph> one;
    one.AddTail(pGlyph);
    m_pView->UpdateGlyphSelectionList(&one);
  }
  return handled;
}

bool KcInteractionTool::OnRButtonDown(UINT nFlags, CPoint point) {
  TRefLock<KcNavigationTool> hold(this);
  const bool handled = KcNavigationTool::OnRButtonDown(nFlags, point);
  KcStdCanvas* pCanvas = GetCanvas();
  if (pCanvas == nullptr || m_pView == nullptr || GetMouseMode() != KcStdCanvas::MousePressedOnObj) return handled;
  TRefPtrList<KcGlyph> path;
  KcGlyph* pGlyph = GetGlyph(KcSPoint(point), &path);
  if (pGlyph == nullptr || pGlyph == static_cast<KcGlyph*>(m_pView->GetSceneObj())) return handled;
  const TRefPtrList<KcGlyph>* selection = pCanvas->GetSelectionList();
  for (POSITION pos = path.GetHeadPosition(); pos != nullptr;)
    if (selection->Find(path.GetNext(pos)) != nullptr) return handled;
  KcExecutionObj* pOwner = FirstExecutionObj(path);
  if (pOwner != nullptr && pOwner->HasClickableEventMethod(pGlyph)) return handled;
  pCanvas->ClearSelectionList();
  TRefPtrList<KcGlyph> one;
  one.AddTail(pGlyph);
  m_pView->UpdateGlyphSelectionList(&one);
  return handled;
}

// ------------------------------------------------------- set centre, 1

bool KcSetCenterTool::OnLButtonDown(UINT, CPoint point) {
  TRefLock<KcNavigationTool> hold(this);
  if (m_pView == nullptr) return true;
  m_pView->CenterAtPoint(point);
  m_pView->OnCanvasScrolled();
  if (IsActiveTool()) m_pView->SetDefaultTool();
  return true;
}

// ---------------------------------------------------------- zoom in, 2

HCURSOR KcZoomInTool::GetCursor() {
  if (m_pView == nullptr) return LoadToolCursor(kCursorZoomIn);
  CPoint point;
  GetMousePos(point);
  return LoadToolCursor(m_pView->HasMoreDetailAt(point) ? kCursorZoomInMore : kCursorZoomIn);
}

void KcZoomInTool::OnInitTool() {
  KcNavigationTool::OnInitTool();
  MeasureClient();
}

void KcZoomInTool::MeasureClient() {
  CRect client;
  if (m_pView != nullptr) m_pView->GetClientRect(&client);
  m_nWidth = client.Width();
  m_nHeight = client.Height();
}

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
  m_rect.SetRect(point.x, point.y, point.x, point.y);
  if (CWnd* pWindow = GetWindow()) {
    pWindow->SetFocus();
    pWindow->SetCapture();
  }
  m_bDragging = true;
  return true;
}

bool KcZoomInTool::OnMouseMove(UINT, CPoint point) {
  if (!m_bDragging) return true;
  const CRect before = m_rect;
  CRect next(m_rect.left, m_rect.top, point.x, point.y);
  const long d = std::labs(next.right - next.left);
  const long e = std::labs(next.bottom - next.top);
  if (m_nWidth > 0 && m_nHeight > 0) {
    if (static_cast<long long>(m_nHeight) * d < static_cast<long long>(m_nWidth) * e) {
      const long width = MulDiv(static_cast<int>(e), m_nWidth, m_nHeight);
      next.right = next.left + (point.x < next.left ? -width : width);
    } else if (static_cast<long long>(m_nWidth) * e < static_cast<long long>(m_nHeight) * d) {
      const long height = MulDiv(static_cast<int>(d), m_nHeight, m_nWidth);
      next.bottom = next.top + (point.y < next.top ? -height : height);
    }
  }
  if (next == before) return true;
  DrawRubberBand(before);
  m_rect = next;
  DrawRubberBand(m_rect);
  return true;
}

bool KcZoomInTool::OnLButtonUp(UINT, CPoint point) {
  TRefLock<KcNavigationTool> hold(this);
  if (!m_bDragging) return true;
  DrawRubberBand(m_rect);
  DestroyToolWindow(GetToolWindow());
  m_bDragging = false;
  if (std::labs(m_rect.right - m_rect.left) < kClickWidth) {
    KcSceneObj* pScene = m_pView != nullptr ? m_pView->GetSceneObj() : nullptr;
    const double factor = pScene != nullptr ? pScene->GetClickZoomFactor() : 2.0;
    if (factor > 0) ZoomAt(point, factor);
  } else {
    const CPoint centre((m_rect.left + m_rect.right) / 2, (m_rect.top + m_rect.bottom) / 2);
    ZoomAt(centre, static_cast<double>(m_nWidth) / std::labs(m_rect.right - m_rect.left));
  }
  if (IsActiveTool()) {
    if (::GetCapture() == m_pView->GetSafeHwnd()) ::ReleaseCapture();
    MeasureClient();
  }
  return true;
}

bool KcZoomInTool::OnCancelMode() {
  TRefLock<KcNavigationTool> hold(this);
  if (m_bDragging) {
    DrawRubberBand(m_rect);
    DestroyToolWindow(GetToolWindow());
    m_bDragging = false;
  }
  return KcNavigationTool::OnCancelMode();
}

// --------------------------------------------------------- zoom out, 3

bool KcZoomOutTool::OnLButtonDown(UINT, CPoint point) {
  KcSceneObj* pScene = m_pView != nullptr ? m_pView->GetSceneObj() : nullptr;
  const double factor = pScene != nullptr ? pScene->GetClickZoomFactor() : 2.0;
  if (!(factor > 0)) return false;
  ZoomAt(point, 1.0 / factor);
  return true;
}

// ---------------------------------------------------- enter wormhole, 4

HCURSOR KcEnterWormholeTool::GetCursor() {
  if (m_pView == nullptr) return LoadToolCursor(kCursorNoDrop);
  CPoint point;
  GetMousePos(point);
  return LoadToolCursor(m_pView->IsWormholeAt(point) ? kCursorWormhole : kCursorNoDrop);
}

bool KcEnterWormholeTool::OnLButtonDown(UINT, CPoint point) {
  TRefLock<KcNavigationTool> hold(this);
  if (m_pView != nullptr) m_pView->EnterWormholeAt(point);
  return true;
}

// ------------------------------------------------------------- grab, 5

bool KcGrabCanvasTool::OnLButtonDown(UINT, CPoint point) {
  CWnd* pWindow = GetWindow();
  if (pWindow == nullptr) return false;
  pWindow->SetFocus();
  pWindow->SetCapture();
  m_bDragging = true;
  ::SetCursor(LoadToolCursor(kCursorGrabbing));
  m_ptDown = m_ptLast = point;
  m_nVertPos = pWindow->GetScrollPos(SB_VERT);
  m_nHorzPos = pWindow->GetScrollPos(SB_HORZ);
  return true;
}

bool KcGrabCanvasTool::OnMouseMove(UINT, CPoint point) {
  if (!m_bDragging || GetCanvas() == nullptr) return true;
  const int dx = std::abs(point.x - m_ptLast.x) > kDeadZone ? point.x - m_ptLast.x : 0;
  const int dy = std::abs(point.y - m_ptLast.y) > kDeadZone ? point.y - m_ptLast.y : 0;
  // The scene follows the pointer: the viewpoint moves the other way.
  KcWPoint origin, moved;
  GetCanvas()->Convert(KcSPoint(0, 0), origin);
  GetCanvas()->Convert(KcSPoint(dx, dy), moved);
  MoveViewpointBy(KcWPoint(origin.x - moved.x, origin.y - moved.y));
  m_ptLast = point;
  return true;
}

bool KcGrabCanvasTool::OnLButtonUp(UINT, CPoint) {
  TRefLock<KcNavigationTool> hold(this);
  m_bDragging = false;
  if (IsActiveTool() && ::GetCapture() == m_pView->GetSafeHwnd()) ::ReleaseCapture();
  if (m_pView != nullptr) m_pView->OnCanvasScrolled();
  return true;
}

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
  if (CreateToolWindow() == nullptr) return false;
  KcGrabCanvasTool::OnLButtonDown(nFlags, point);
  if (m_nTimer == 0 && GetWindow() != nullptr) m_nTimer = GetWindow()->SetTimer(kTimerId, kTimerPeriod, nullptr);
  return true;
}

void KcPanTool::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerId || !m_bDragging || GetCanvas() == nullptr) return;
  CPoint point;
  GetMousePos(point);
  const int dx = std::abs(point.x - m_ptDown.x) > kDeadZone ? point.x - m_ptDown.x : 0;
  const int dy = std::abs(point.y - m_ptDown.y) > kDeadZone ? m_ptDown.y - point.y : 0;
  MoveViewpointBy(KcWPoint(dx / 4.0, dy / 4.0));
  m_ptLast = point;
  if (m_pView == nullptr) return;
  for (CWnd* pChild = m_pView->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
    if (dynamic_cast<KcCanvasCtrl*>(pChild) != nullptr) {
      m_pView->RefreshCanvas(GetCanvas(), false);
      break;
    }
  }
}

void KcPanTool::StopTimer() {
  if (m_nTimer == 0) return;
  if (CWnd* pWindow = GetWindow()) pWindow->KillTimer(m_nTimer);
  m_nTimer = 0;
  if (m_pView != nullptr) m_pView->OnCanvasScrolled();
}

bool KcPanTool::OnLButtonUp(UINT, CPoint) {
  TRefLock<KcNavigationTool> hold(this);
  m_bDragging = false;
  DestroyToolWindow(GetToolWindow());
  if (IsActiveTool()) {
    if (::GetCapture() == m_pView->GetSafeHwnd()) ::ReleaseCapture();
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
  return KcNavigationTool::OnCancelMode();
}

// ---------------------------------------------------------- working, 7

bool KcWorkingTool::OnCancelMode() {
  TRefLock<KcNavigationTool> hold(this);
  CWnd* pWindow = GetWindow();
  if (pWindow != nullptr && ::GetCapture() == pWindow->GetSafeHwnd()) ::ReleaseCapture();
  return KcNavigationTool::OnCancelMode();
}
