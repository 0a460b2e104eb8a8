/*
 * Answers questions about a running view by finding the child window under a point and asking the
 * wormhole object or scene behind it. WormholeWindowAt is the shared test that the detail query
 * and the wormhole entry build on, so both agree on what counts as a wormhole window. The
 * functions hold no state of their own: view, scene look-up and display manager come from the
 * caller.
 */
#include "axl/world/running_scene_hits.h"

#include "axl/stmts/create_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/display_mgr.h"
#include "axl/world/execution_obj.h"
#include "axl/world/scene.h"
#include "axl/world/scene_obj.h"
#include "axl/world/wormhole_obj.h"
#include "axl/world/wormhole_wnd.h"

KcWormholeWnd* KcRunningSceneHits::WormholeWindowAt(const CWnd* parent, CPoint point) {
  if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return nullptr;
  CWnd* child = parent->ChildWindowFromPoint(point, CWP_SKIPINVISIBLE);
  auto* window = dynamic_cast<KcWormholeWnd*>(child);
  return window != nullptr && window->GetWormholeObj() != nullptr ? window : nullptr;
}

bool KcRunningSceneHits::HasWormholeWindows(const CWnd* view) {
  if (view == nullptr || view->GetSafeHwnd() == nullptr) return false;
  // FromHandlePermanent gives null for a child that has no lasting CWnd of its own, and makes no
  // temporary one; the cast then fails and the loop goes on.
  for (HWND child = ::GetWindow(view->GetSafeHwnd(), GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT))
    if (dynamic_cast<KcWormholeWnd*>(CWnd::FromHandlePermanent(child)) != nullptr) return true;
  return false;
}

bool KcRunningSceneHits::HasMoreDetailAt(const CWnd* view, KcScene* shown, double elevation, CPoint point,
                                         const SceneOfName& sceneOfName) {
  if (shown == nullptr) return false;
  KcCGMethod* create = shown->GetCreateMethod();
  if (create != nullptr && create->HasMoreDetail(elevation)) return true;
  const CWnd* parent = view;
  while (KcWormholeWnd* window = WormholeWindowAt(parent, point)) {
    KcSceneObj* inner = window->GetSceneObj();
    if (inner == nullptr) break;
    KcScene* scene = sceneOfName(inner->GetName());
    if (scene != nullptr && scene->GetCreateMethod() != nullptr &&
        scene->GetCreateMethod()->HasMoreDetail(window->GetElevation()))
      return true;
    // The point is kept in the client coordinates of the window being searched: if the inner
    // client area starts at (100, 50) of its parent, (130, 70) becomes (30, 20).
    parent->MapWindowPoints(window, &point, 1);
    parent = window;
  }
  return false;
}

bool KcRunningSceneHits::EnterWormholeAt(const CWnd* view, KcGraphicCanvas* canvas, KcDisplayMgr* manager,
                                         CPoint point, const CString& viewpointName, HCURSOR busyCursor) {
  KcWormholeWnd* window = WormholeWindowAt(view, point);
  if (window == nullptr || manager == nullptr) return false;
  // From here there is one way out, which deletes the context, drops the reference and restores
  // the cursor; an early return added in between would have to do all three.
  HCURSOR previous = ::SetCursor(busyCursor);
  KcWormholeObj* wormhole = window->GetWormholeObj();
  wormhole->AddRef();
  KcAxlContext* context = wormhole->CreateAxlContext(canvas);
  if (context != nullptr) context->PopIdentifierSet();
  const bool entered = manager->EnterWormhole(context, wormhole, viewpointName);
  delete context;
  wormhole->Release();
  ::SetCursor(previous);
  return entered;
}

bool KcRunningSceneHits::AnswersClick(KcGlyph* glyph, TRefPtrList<KcGlyph>& path) {
  // The nearest owner decides: the path runs from the outermost glyph in.
  for (POSITION pos = path.GetTailPosition(); pos != nullptr;)
    if (auto* owner = dynamic_cast<KcExecutionObj*>(path.GetPrev(pos))) return owner->HasClickableEventMethod(glyph);
  return false;
}

double KcRunningSceneHits::ClickZoomFactor(const KcSceneObj* scene) {
  return scene != nullptr ? scene->GetClickZoomFactor() : 2.0;
}
