#include "axl/world/wormhole_wnd.h"

#include <algorithm>
#include <cmath>

#include "axl/controls/web_browser_obj.h"
#include "axl/stmts/create_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/display_mgr.h"
#include "axl/world/scene_obj.h"
#include "axl/world/viewpoint.h"
#include "axl/world/wormhole_obj.h"
#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/wormhole_canvas.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "platform/afx/dc.h"
#include "platform/afx/docview/view.h"
#include "platform/afx/window_dcs.h"

BEGIN_MESSAGE_MAP(KcWormholeWnd, KcControlHostWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONUP()
ON_WM_MBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_PARENTNOTIFY()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
ON_MESSAGE(KcWormholeWnd::kUserNotifyMessage, OnUserNotify)
ON_MESSAGE(KcWormholeWnd::kRefreshImmediateMessage, OnRefreshImmediate)
ON_MESSAGE(KcWormholeWnd::kRefreshDelayedMessage, OnRefreshDelayed)
END_MESSAGE_MAP()

KcWormholeWnd::KcWormholeWnd(KcWormholeObj* wormhole) : KcControlHostWnd(wormhole, 0) {}

KcWormholeWnd::~KcWormholeWnd() {
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) DestroyWindow();
  DeleteHooks();
  ReleaseScene();
  if (m_canvas != nullptr) {
    m_canvas->DetachWindow();
    m_canvas->Release();
    m_canvas = nullptr;
  }
}

KcWormholeObj* KcWormholeWnd::GetWormholeObj() const { return dynamic_cast<KcWormholeObj*>(GetSiteObj()); }

bool KcWormholeWnd::GetPassThroughEvents() const {
  KcWormholeObj* wormhole = GetWormholeObj();
  return wormhole != nullptr && wormhole->GetPassThroughEvents();
}

// ------------------------------------------------------------- lifetime

int KcWormholeWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (KcControlHostWnd::OnCreate(lpCreateStruct) == -1) return -1;
  KcWormholeObj* wormhole = GetWormholeObj();
  short bars = 0;
  short border = KcControlObj::TabbedBorder;
  if (wormhole != nullptr) {
    const int kind = wormhole->GetScrollbarType();
    bars = kind >= 1 && kind <= 3 ? static_cast<short>(kind) : 0;
    border = static_cast<short>(wormhole->GetBorderType());
  }
  m_canvas = new KcStdWormholeCanvas(this, bars, border);
  if (wormhole != nullptr && wormhole->GetDisplayMgr() != nullptr)
    wormhole->GetDisplayMgr()->OnWormholeWndCreated(m_canvas);
  return 0;
}

void KcWormholeWnd::ReleaseScene() {
  if (m_scene == nullptr) return;
  if (m_canvas != nullptr && m_canvas->ContainsObj(m_scene)) m_canvas->RemoveObj(m_scene);
  m_scene->ClearDisplayObjects();
  m_scene->Release();
  m_scene = nullptr;
}

void KcWormholeWnd::DeleteHooks() { m_hooks.clear(); }

void KcWormholeWnd::OnDestroy() {
  KcWormholeObj* wormhole = GetWormholeObj();
  DeleteHooks();
  ReleaseScene();
  UninstallHook();
  CWnd::OnDestroy();
  FreePendingEvents();
  // The wormhole lets its scene go while the canvas the scene stands on is
  // still there; the host hears of the canvas first.
  if (wormhole != nullptr) wormhole->AddRef();
  if (m_canvas != nullptr && wormhole != nullptr && wormhole->GetDisplayMgr() != nullptr)
    wormhole->GetDisplayMgr()->OnWormholeWndDestroyed(m_canvas);
  m_initialised = false;
  m_populated = false;
  if (wormhole != nullptr) wormhole->OnWindowDestroyed();
  if (m_canvas != nullptr) {
    m_canvas->DetachWindow();
    m_canvas->Release();
    m_canvas = nullptr;
  }
  if (wormhole != nullptr) wormhole->Release();
}

// ----------------------------------------------------------- the drawing

void KcWormholeWnd::ApplyScale() {
  if (m_canvas != nullptr && m_elevation > 0) m_canvas->set_transforms(100.0 / m_elevation, 100.0 / m_elevation);
}

KcWBox KcWormholeWnd::GetKorscopeArea() {
  KcWormholeObj* wormhole = GetWormholeObj();
  if (wormhole == nullptr || m_canvas == nullptr) return KcWBox();
  m_elevation = wormhole->GetCompositeElev();
  ApplyScale();
  return m_canvas->GetKorscopeArea();
}

bool KcWormholeWnd::UpdatePosition() {
  KcWormholeObj* wormhole = GetWormholeObj();
  if (wormhole == nullptr || m_canvas == nullptr) return false;
  const double elevation = wormhole->GetCompositeElev();
  if (elevation > 0) {
    m_elevation = elevation;
    ApplyScale();
  }
  SetCenter(m_center);
  return true;
}

void KcWormholeWnd::SetCenter(const KcWPoint& center) {
  m_center = center;
  if (m_canvas == nullptr) return;
  const KcWBox area = m_canvas->GetKorscopeArea();
  // World y grows upwards: the area's top is its larger y.
  const double halfWidth = std::fabs(area.right() - area.left()) / 2.0;
  const double halfHeight = std::fabs(area.top() - area.bottom()) / 2.0;
  const KcWPoint viewpoint(center.x - halfWidth, center.y + halfHeight);
  if (!m_canvas->SizingCanvas()) {
    // The ranges grow to hold the view, never shrink.
    KcWRange horizontal, vertical;
    m_canvas->GetHScrollRange(horizontal);
    m_canvas->GetVScrollRange(vertical);
    const double left = std::min(horizontal.get_lower_bound(), viewpoint.x);
    const double right = std::max(horizontal.get_upper_bound(), viewpoint.x + 2 * halfWidth);
    const double bottom = std::min(vertical.get_lower_bound(), viewpoint.y - 2 * halfHeight);
    const double top = std::max(vertical.get_upper_bound(), viewpoint.y);
    if (left != horizontal.get_lower_bound() || right != horizontal.get_upper_bound()) m_canvas->SetHScrollRange(KcWRange(left, right));
    if (bottom != vertical.get_lower_bound() || top != vertical.get_upper_bound()) m_canvas->SetVScrollRange(KcWRange(bottom, top));
  }
  m_canvas->SetKorscopepoint(&viewpoint);
}

void KcWormholeWnd::SetViewpoint(const KcViewpoint& viewpoint) {
  if (m_canvas == nullptr) return;
  m_elevation = viewpoint.GetElevation();
  const KcWPoint inches(viewpoint.GetX().Inches(), viewpoint.GetY().Inches());
  KcWPoint centre;
  m_canvas->InchesToWorldPoint(&inches, &centre, true);
  ApplyScale();
  SetCenter(centre);
}

KcWPoint KcWormholeWnd::GetCenter() const {
  KcWPoint center;
  if (m_canvas == nullptr || m_hWnd == nullptr) return center;
  CRect client;
  GetClientRect(&client);
  m_canvas->Convert(KcSPoint(client.Width() / 2, client.Height() / 2), center);
  return center;
}

void KcWormholeWnd::OnInitialUpdate() {
  if (m_initialised || m_canvas == nullptr) return;
  m_initialised = true;
  CRect client;
  GetClientRect(&client);
  m_canvas->OnSize(SIZE_RESTORED, client.Width(), client.Height());
  const KcWBox area = GetKorscopeArea();
  const double w = std::fabs(area.right() - area.left()) / 2.0;
  const double h = std::fabs(area.top() - area.bottom()) / 2.0;
  const KcWRange horizontal(-w, w), vertical(-h, h);
  m_canvas->SetHScrollRange(horizontal);
  m_canvas->SetVScrollRange(vertical);
  const KcWPoint viewpoint(-w, h);
  m_canvas->SetKorscopepoint(&viewpoint);
  if (KcWormholeObj* wormhole = GetWormholeObj()) wormhole->RequestWormholeScene();
}

LRESULT KcWormholeWnd::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void KcWormholeWnd::OnSceneCreate(KcSceneObj* scene) {
  if (scene == nullptr || scene == m_scene) return;
  ReleaseScene();
  scene->AddRef();
  m_scene = scene;
  m_populated = false;
  KcWormholeObj* wormhole = GetWormholeObj();
  if (wormhole != nullptr && m_canvas != nullptr) {
    if (KcAxlContext* ctx = wormhole->CreateAxlContext(m_canvas)) {
      m_scene->InitExecutionObj(ctx);
      delete ctx;
    }
  }
  if (IsWindowVisible()) Invalidate();
}

bool KcWormholeWnd::PopulateCanvas() {
  KcWormholeObj* wormhole = GetWormholeObj();
  if (m_scene == nullptr || m_canvas == nullptr || wormhole == nullptr) return false;
  KcAxlContext* ctx = wormhole->CreateAxlContext(m_canvas);
  if (ctx == nullptr) return false;
  ApplyScale();
  if (KcCGMethod* method = m_scene->GetCreateMethod()) {
    if (KcBoundedObj* drawing = method->Execute(ctx)) {
      m_scene->AddDisplayObject(drawing->GetObject());
      drawing->Release();
    }
  }
  delete ctx;
  if (!m_canvas->ContainsObj(m_scene)) m_canvas->AddObj(m_scene);
  KcWPoint inches, center;
  wormhole->GetDrawingCenter(inches);
  m_canvas->InchesToWorldPoint(&inches, &center, true);
  SetCenter(center);
  return true;
}

void KcWormholeWnd::Draw(CDC* pDC) {
  if (m_canvas == nullptr) return;
  if (m_scene != nullptr) m_scene->UpdateCompositeBox();
  m_canvas->Draw(pDC);
}

void KcWormholeWnd::RefreshCanvas(CDC* pDC) {
  if (m_hWnd == nullptr) return;
  CClientDC windowDC(this);
  CDC* target = pDC != nullptr ? pDC : &windowDC;
  CRect client;
  GetClientRect(&client);
  CDC memory;
  CBitmap bitmap;
  if (memory.CreateCompatibleDC(target) &&
      bitmap.CreateCompatibleBitmap(target, client.Width() + 1, client.Height() + 1)) {
    CGdiObject* old = memory.SelectObject(&bitmap);
    EraseBackground(&memory, client);
    if (m_populated) Draw(&memory);
    target->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    return;
  }
  EraseBackground(target, client);
  if (m_populated) Draw(target);
}

void KcWormholeWnd::LoadSceneForPrinting(CDC*) {
  KcWormholeObj* wormhole = GetWormholeObj();
  if (!m_populated && wormhole != nullptr && wormhole->Visible()) m_populated = PopulateCanvas();
}

void KcWormholeWnd::OnPaint() {
  CPaintDC dc(this);
  if (dc.m_ps.rcPaint.left >= dc.m_ps.rcPaint.right || dc.m_ps.rcPaint.top >= dc.m_ps.rcPaint.bottom) return;
  if (m_scene == nullptr) return;
  KcWormholeObj* wormhole = GetWormholeObj();
  if (!m_populated && wormhole != nullptr && wormhole->Visible() && wormhole->IsClientInView())
    m_populated = PopulateCanvas();
  RefreshCanvas(&dc);
}

BOOL KcWormholeWnd::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  EraseBackground(pDC, client);
  return TRUE;
}

void KcWormholeWnd::EraseBackground(CDC* pDC, const CRect& client) {
  if (pDC == nullptr) return;
  if (m_scene == nullptr) {
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    return;
  }
  const COLORREF colour = m_scene->GetBkColor();
  auto* fill = dynamic_cast<KcBrushObj*>(m_scene->GetPropertyInterface(kSceneFillDispId));
  KcGraphicCanvas* canvas = m_scene->GetCanvas();
  if (fill != nullptr && canvas != nullptr) {
    fill->SetForegroundColor(colour);
    TCanvasObjectRef<KcCanvasBrush> brush(canvas->GetBrush(*fill));
    TCanvasObjectRef<KcCanvasPen> pen(canvas->GetPen(LineNull, 0, colour));
    if (brush.get() != nullptr && pen.get() != nullptr) {
      CGdiObject* oldBrush = pDC->SelectObject(brush.get());
      CGdiObject* oldPen = pDC->SelectObject(pen.get());
      // One pixel larger to the right and bottom: a null pen leaves the
      // rectangle's last row and column unpainted.
      pDC->Rectangle(client.left, client.top, client.right + 1, client.bottom + 1);
      pDC->SelectObject(oldPen);
      pDC->SelectObject(oldBrush);
      return;
    }
  }
  pDC->FillSolidRect(&client, colour);
}

void KcWormholeWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx <= 0 || cy <= 0 || m_canvas == nullptr) return;
  m_canvas->SizingCanvas(true);
  m_canvas->OnSize(nType, cx, cy);
  SetCenter(m_center);
  m_canvas->SizingCanvas(false);
}

// -------------------------------------------------------------- messages

LRESULT KcWormholeWnd::OnUserNotify(WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case KcWormholeObj::NotifyUpdatePosition: {
      if (!UpdatePosition()) return 0;
      if (lParam != 0) {
        // Nested wormholes follow, each passing it on to its own.
        for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow(GW_HWNDNEXT))
          if (dynamic_cast<KcWormholeWnd*>(child) != nullptr) child->SendMessage(kUserNotifyMessage, wParam, lParam);
      }
      return 1;
    }
    case KcWormholeObj::NotifyRedraw:
      RefreshCanvas(nullptr);
      return 1;
    case KcWormholeObj::NotifyRefresh: {
      if (!m_populated) return 1;
      KcWormholeObj* wormhole = GetWormholeObj();
      if (m_scene == nullptr || m_canvas == nullptr || wormhole == nullptr) return 0;
      KcWPoint inches, center;
      wormhole->GetDrawingCenter(inches);
      m_canvas->InchesToWorldPoint(&inches, &center, true);
      SetCenter(center);
      m_scene->UpdateObjectProperties();
      RefreshCanvas(nullptr);
      return 1;
    }
    default:
      return 0;
  }
}

LRESULT KcWormholeWnd::OnRefreshImmediate(WPARAM wParam, LPARAM) {
  if (wParam != 0) return 0;
  RefreshCanvas(nullptr);
  return 1;
}

LRESULT KcWormholeWnd::OnRefreshDelayed(WPARAM, LPARAM) {
  RefreshCanvas(nullptr);
  return 0;
}

// ------------------------------------------------------------------ input

void KcWormholeWnd::PassToParent(UINT message, UINT nFlags, CPoint point) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  MapWindowPoints(parent, &point, 1);
  parent->SendMessage(message, nFlags, MAKELPARAM(point.x, point.y));
}

void KcWormholeWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (GetPassThroughEvents() && m_canvas != nullptr) {
    if (m_canvas->GetEnableGlyphEvents()) m_canvas->OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

void KcWormholeWnd::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (GetPassThroughEvents() && m_canvas != nullptr) {
    m_canvas->OnKeyUp(nChar, nRepCnt, nFlags);
    return;
  }
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_KEYUP, nChar, MAKELPARAM(nRepCnt, nFlags));
}

#define KC_WORMHOLE_BUTTON(Handler, Message, Call)        \
  void KcWormholeWnd::Handler(UINT nFlags, CPoint point) { \
    if (GetPassThroughEvents() && m_canvas != nullptr) {   \
      m_canvas->Call;                                      \
      return;                                              \
    }                                                      \
    PassToParent(Message, nFlags, point);                  \
  }

KC_WORMHOLE_BUTTON(OnLButtonDown, WM_LBUTTONDOWN, OnMouseDown(LeftButton, nFlags, KcSPoint(point)))
KC_WORMHOLE_BUTTON(OnLButtonUp, WM_LBUTTONUP, OnMouseUp(LeftButton, nFlags, KcSPoint(point)))
KC_WORMHOLE_BUTTON(OnLButtonDblClk, WM_LBUTTONDBLCLK, OnMouseDblClick(LeftButton, nFlags, KcSPoint(point)))
KC_WORMHOLE_BUTTON(OnMButtonDown, WM_MBUTTONDOWN, OnMouseDown(MiddleButton, nFlags, KcSPoint(point)))
KC_WORMHOLE_BUTTON(OnMButtonUp, WM_MBUTTONUP, OnMouseUp(MiddleButton, nFlags, KcSPoint(point)))
KC_WORMHOLE_BUTTON(OnMButtonDblClk, WM_MBUTTONDBLCLK, OnMouseDblClick(MiddleButton, nFlags, KcSPoint(point)))
KC_WORMHOLE_BUTTON(OnRButtonDown, WM_RBUTTONDOWN, OnMouseDown(RightButton, nFlags, KcSPoint(point)))
KC_WORMHOLE_BUTTON(OnRButtonUp, WM_RBUTTONUP, OnMouseUp(RightButton, nFlags, KcSPoint(point)))
KC_WORMHOLE_BUTTON(OnRButtonDblClk, WM_RBUTTONDBLCLK, OnMouseDblClick(RightButton, nFlags, KcSPoint(point)))
KC_WORMHOLE_BUTTON(OnMouseMove, WM_MOUSEMOVE, OnMouseMove(nFlags, KcSPoint(point)))

#undef KC_WORMHOLE_BUTTON

void KcWormholeWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (m_canvas != nullptr) m_canvas->OnHScroll(nSBCode, nPos, pScrollBar);
  CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

void KcWormholeWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (m_canvas != nullptr) m_canvas->OnVScroll(nSBCode, nPos, pScrollBar);
  CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

// ------------------------------------------------- filters and children

LRESULT KcWormholeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  KcControlObj* control = GetSiteObj();
  KcGraphicCanvas* outer = control != nullptr ? control->GetCanvas() : nullptr;
  if (outer != nullptr && outer->FilterChildMessage(m_hWnd, message, wParam, lParam)) return 0;
  if (FilterNavigationMessage(message, wParam, lParam)) return 0;
  return KcControlHostWnd::WindowProc(message, wParam, lParam);
}

void KcWormholeWnd::OnParentNotify(UINT message, LPARAM lParam) {
  switch (LOWORD(message)) {
    case WM_CREATE: {
      const HWND child = reinterpret_cast<HWND>(lParam);
      if (GetPassThroughEvents() || child == nullptr || !::IsWindow(child)) break;
      // The input of the child's own control, or of the child itself.
      HWND target = ::GetWindow(child, GW_CHILD);
      if (target == nullptr) target = child;
      if (IsHooked(target)) break;
      auto hook = std::make_unique<KcControlHook2>();
      hook->SetMessageWnd(this);
      if (hook->Install(target)) m_hooks.push_back(std::move(hook));
      break;
    }
    case WM_DESTROY: {
      const HWND child = reinterpret_cast<HWND>(lParam);
      std::erase_if(m_hooks, [child](const std::unique_ptr<KcControlHook2>& hook) {
        const HWND hooked = hook->GetHookedWnd();
        return hooked == child || (hooked != nullptr && ::GetParent(hooked) == child);
      });
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      TakeClickFromBrowser(LOWORD(message), CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      break;
    default:
      break;
  }
  CWnd::OnParentNotify(message, lParam);
}

bool KcWormholeWnd::IsHooked(HWND window) const {
  return window != nullptr && std::any_of(m_hooks.begin(), m_hooks.end(), [window](const auto& hook) {
           return hook->GetHookedWnd() == window;
         });
}

void KcWormholeWnd::TakeClickFromBrowser(UINT message, CPoint point) {
  if (m_canvas == nullptr || (GetPassThroughEvents() && m_canvas->GetEnableGlyphEvents())) return;
  auto* host = dynamic_cast<KcWebBrowserHost*>(CWnd::FromHandlePermanent(::ChildWindowFromPoint(m_hWnd, point)));
  if (host == nullptr) return;
  // A window hooked here never sees its clicks: the hook brings them already.
  CPoint screen = point;
  ClientToScreen(&screen);
  if (IsHooked(::WindowFromPoint(screen))) return;
  host->SetNavigationAllowed(false);
  const WPARAM button = message == WM_LBUTTONDOWN ? MK_LBUTTON : message == WM_RBUTTONDOWN ? MK_RBUTTON : MK_MBUTTON;
  PostMessage(message, button, MAKELPARAM(point.x, point.y));
  if (message == WM_LBUTTONDOWN) PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}
