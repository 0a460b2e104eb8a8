/*
 * Runs both ends of a drag for the class library's windows. COleDataSource::DoDragDrop lets the
 * source's OnBeginDrag wait until the drag is real, then enters the global ::DoDragDrop, which
 * calls back through the nested interface parts. On the receiving side, DragEnter, DragOver and
 * Drop turn screen points into client points for the overridable handlers. The target keeps the
 * dragged object, the last effect and the scroll timing between calls, so a drop depends on the
 * moves before it. DragScrollCode serves both the view, which says whether to scroll, and the
 * target, which times it.
 */
#include "platform/afx/ole/drop_target.h"

#include "platform/afx/docview/view.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/clock.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_loop.h"
#include "platform/user/system_metrics.h"
#include "platform/user/timers.h"

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

namespace {

// Pixels inside the client edge where a drag scrolls a view, and the
// milliseconds before the first scroll and between scrolls.
constexpr int kScrollInset = 11;
constexpr UINT kScrollDelay = 50;
constexpr UINT kScrollInterval = 50;
// Milliseconds a pressed button must be held before a drag starts without
// the mouse moving.
constexpr UINT kDragDelay = 200;
// SB_LINEUP and SB_LINELEFT are 0, so "no scroll on this axis" needs a value of its own.
constexpr BYTE kNoScroll = 0xFF;

// The copy effect with Ctrl held, else the move effect.
DROPEFFECT KeyedEffect(DWORD keys) { return (keys & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE; }

// The one interface a part answers besides IUnknown.
template <class Interface>
HRESULT QueryPart(Interface* part, REFIID riid, REFIID iid, void** ppv) {
  // A successful query hands out a counted reference, which the caller must release; a refused one
  // leaves a null pointer behind.
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid)) {
    *ppv = part;
    part->AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

CView* ViewOf(CWnd* pWnd) {
  return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(pWnd) : nullptr;
}

}  // namespace

namespace korvane::afx {

// With both scroll bars and a client area of 200 by 100, the inner rectangle runs from (11, 11) to
// (189, 89). The point (195, 50) lies right of it and level with it, so across is SB_LINERIGHT
// (1), down stays 0xFF and the code is 0xFF01.
UINT DragScrollCode(CWnd* pWnd, CPoint point) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return 0;
  const DWORD style = pWnd->GetStyle();
  const bool horizontal = (style & WS_HSCROLL) != 0 || pWnd->GetScrollBarCtrl(SB_HORZ) != nullptr;
  const bool vertical = (style & WS_VSCROLL) != 0 || pWnd->GetScrollBarCtrl(SB_VERT) != nullptr;
  if (!horizontal && !vertical) return 0;
  CRect client;
  pWnd->GetClientRect(&client);
  CRect inside = client;
  // A negative inflation shrinks the rectangle. In a window under 22 pixels wide its sides cross
  // over, and the later tests for right and bottom then win over left and top.
  inside.InflateRect(-kScrollInset, -kScrollInset);
  if (!client.PtInRect(point) || inside.PtInRect(point)) return 0;
  BYTE across = kNoScroll;
  BYTE down = kNoScroll;
  if (horizontal && point.x < inside.left) across = SB_LINELEFT;
  if (horizontal && point.x >= inside.right) across = SB_LINERIGHT;
  if (vertical && point.y < inside.top) down = SB_LINEUP;
  if (vertical && point.y >= inside.bottom) down = SB_LINEDOWN;
  // Reached with neither set when the point is in the inset of an axis that has no scroll bar.
  if (across == kNoScroll && down == kNoScroll) return 0;
  return MAKEWORD(across, down);
}

}  // namespace korvane::afx

// -------------------------------------------------------------- drop source

COleDropSource::COleDropSource() = default;

COleDropSource::~COleDropSource() = default;

HRESULT COleDropSource::XDropSource::QueryInterface(REFIID riid, void** ppv) {
  return QueryPart<IDropSource>(this, riid, IID_IDropSource, ppv);
}

// Cancel is tested first, so it wins when the other button goes down as the dragging one is
// released. Both masks come from OnBeginDrag. While m_dwButtonDrop is still 0 the second test
// holds for any key state and answers a drop at once, so an override of OnBeginDrag has to set
// them too.
SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
  if (bEscapePressed || (dwKeyState & m_dwButtonCancel) != 0) return DRAGDROP_S_CANCEL;
  if ((dwKeyState & m_dwButtonDrop) == 0) return DRAGDROP_S_DROP;
  return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

BOOL COleDropSource::OnBeginDrag(CWnd* pWnd) {
  // Cleared first so that one source object can start several drags in turn.
  m_bDragStarted = FALSE;
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return FALSE;
  // The button held now drops; the other one cancels.
  m_dwButtonDrop = GetKeyState(VK_RBUTTON) < 0 && GetKeyState(VK_LBUTTON) >= 0 ? MK_RBUTTON : MK_LBUTTON;
  m_dwButtonCancel = m_dwButtonDrop == MK_LBUTTON ? MK_RBUTTON : MK_LBUTTON;
  const DWORD started = GetTickCount();
  // Capture brings the mouse messages here even when the pointer leaves the window, which the test
  // against the start rectangle needs.
  pWnd->SetCapture();
  // A thread timer wakes the wait when the button is held still.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, kDragDelay, nullptr);
  while (!m_bDragStarted) {
    // Dispatched messages can move the capture elsewhere; losing it ends the wait without a drag.
    if (CWnd::GetCapture() != pWnd) break;
    MSG msg;
    // The delay is tested only when the queue is empty, so input already waiting, such as a button
    // release, is handled before time can start the drag.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Held still long enough, or (headless) nothing more will come.
      if (korvane::IsHeadless() || GetTickCount() - started >= kDragDelay) m_bDragStarted = TRUE;
      if (!m_bDragStarted) WaitMessage();
      continue;
    }
    // The timer's message has done its work by ending WaitMessage; the tick count decides whether
    // the delay is over.
    if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) continue;
    if (msg.message == WM_QUIT) {
      // PM_REMOVE took the quit message off the queue, so it is posted again for the outer message
      // loop to see.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      // msg.pt is in screen coordinates, so m_rectStartDrag must be as well.
      if (!m_rectStartDrag.PtInRect(msg.pt)) m_bDragStarted = TRUE;
      continue;
    }
    if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP || msg.message == WM_LBUTTONDOWN ||
        msg.message == WM_RBUTTONDOWN || msg.message == WM_CANCELMODE ||
        (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
      break;
    // Other keystrokes are swallowed during the wait, while paints, timers and the like are still
    // dispatched below.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (timer != 0) ::KillTimer(nullptr, timer);
  // Released only if still held here, so that a capture another window has taken meanwhile is left
  // alone.
  if (CWnd::GetCapture() == pWnd) ReleaseCapture();
  return m_bDragStarted;
}

// -------------------------------------------------------------- data source

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT lpRectStartDrag, COleDropSource* pDropSource) {
  COleDropSource defaultSource;
  COleDropSource* source = pDropSource != nullptr ? pDropSource : &defaultSource;
  if (lpRectStartDrag != nullptr) {
    source->m_rectStartDrag = *lpRectStartDrag;
  } else {
    // The drag distance around the point where the button went down.
    const DWORD at = GetMessagePos();
    // The casts to SHORT keep the sign of points left of or above the primary monitor: 0xFFF6
    // becomes -10, not 65526.
    const CPoint point(static_cast<SHORT>(LOWORD(at)), static_cast<SHORT>(HIWORD(at)));
    source->m_rectStartDrag = CRect(point, point);
    // Inflation works on each side: with a drag distance of 4, a press at (100, 100) gives a
    // rectangle from 96 to 104 both ways.
    source->m_rectStartDrag.InflateRect(GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG));
  }
  CWnd* pWnd = CWnd::GetFocus();
  if (pWnd == nullptr) pWnd = CWnd::GetCapture();
  // Last resort, the window under the middle of the start rectangle. If that gives none either,
  // OnBeginDrag refuses the null window.
  if (pWnd == nullptr) pWnd = CWnd::FromHandle(::WindowFromPoint(source->m_rectStartDrag.CenterPoint()));
  if (!source->OnBeginDrag(pWnd)) return DROPEFFECT_NONE;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT hr = ::DoDragDrop(GetIDataObject(FALSE), source->GetIDropSource(), dwEffects, &effect);
  return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

// -------------------------------------------------------------- drop target

COleDropTarget::COleDropTarget() = default;

// The registration points at m_xDropTarget, a member of this object, so it has to end first. In a
// destructor this call runs this class's Revoke, not a derived override.
COleDropTarget::~COleDropTarget() { Revoke(); }

HRESULT COleDropTarget::XDropTarget::QueryInterface(REFIID riid, void** ppv) {
  return QueryPart<IDropTarget>(this, riid, IID_IDropTarget, ppv);
}

BOOL COleDropTarget::Register(CWnd* pWnd) {
  // One target serves one window at a time; Revoke must come before registering another.
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || m_hWnd != nullptr) return FALSE;
  if (FAILED(RegisterDragDrop(pWnd->GetSafeHwnd(), &m_xDropTarget))) return FALSE;
  m_hWnd = pWnd->GetSafeHwnd();
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (m_hWnd == nullptr) return;
  // A window already gone took its registration with it.
  if (::IsWindow(m_hWnd)) RevokeDragDrop(m_hWnd);
  m_hWnd = nullptr;
  if (m_lpDataObject != nullptr) {
    // Gives back the reference DragEnter took, in case the target is revoked in the middle of a
    // drag.
    m_lpDataObject->Release();
    m_lpDataObject = nullptr;
  }
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  CView* view = ViewOf(pWnd);
  return view != nullptr ? view->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  CView* view = ViewOf(pWnd);
  return view != nullptr ? view->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL COleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  CView* view = ViewOf(pWnd);
  return view != nullptr ? view->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                    DROPEFFECT dropList, CPoint point) {
  CView* view = ViewOf(pWnd);
  return view != nullptr ? view->OnDropEx(pDataObject, dropDefault, dropList, point) : static_cast<DROPEFFECT>(-1);
}

void COleDropTarget::OnDragLeave(CWnd* pWnd) {
  if (CView* view = ViewOf(pWnd)) view->OnDragLeave();
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) {
  CView* view = ViewOf(pWnd);
  return view != nullptr ? view->OnDragScroll(dwKeyState, point) : DROPEFFECT_NONE;
}

DWORD COleDropTarget::XDropTarget::Over(bool entering, DWORD keys, POINTL pt, DWORD allowed) {
  COleDropTarget& target = *m_owner;
  CWnd* pWnd = CWnd::FromHandle(target.m_hWnd);
  CPoint point(pt.x, pt.y);
  pWnd->ScreenToClient(&point);
  COleDataObject data;
  // The wrapper only borrows the object: the reference stays with m_lpDataObject, and Detach below
  // parts them before the wrapper is destroyed.
  data.Attach(target.m_lpDataObject, FALSE);
  // In the scroll inset the view scrolls, after the delay, by the code of
  // the inset it is in.
  DROPEFFECT effect = target.OnDragScroll(pWnd, keys, point);
  // A scroll effect stands in for the answer of OnDragEnter or OnDragOver, which are not asked for
  // this move.
  if ((effect & DROPEFFECT_SCROLL) != 0) {
    const UINT code = korvane::afx::DragScrollCode(pWnd, point);
    const DWORD now = GetTickCount();
    // A new code restarts the wait. Entering the inset at tick 1000 sets a 50 ms delay; a call at
    // 1030 does nothing, one at 1060 scrolls, and the next scroll comes at 1110 or later. The
    // unsigned subtraction stays right when the tick count wraps.
    if (code != target.m_nScrollCode) {
      target.m_nScrollCode = code;
      target.m_dwLastTick = now;
      target.m_nScrollDelay = kScrollDelay;
    } else if (code != 0 && now - target.m_dwLastTick >= target.m_nScrollDelay) {
      if (CView* view = ViewOf(pWnd)) view->OnScroll(code, 0, TRUE);
      target.m_dwLastTick = now;
      target.m_nScrollDelay = kScrollInterval;
    }
  } else {
    target.m_nScrollCode = 0;
    effect = entering ? target.OnDragEnter(pWnd, &data, keys, point) : target.OnDragOver(pWnd, &data, keys, point);
  }
  data.Detach();
  // Stored without the scroll bit, because Drop uses it as the default effect.
  target.m_lastEffect = effect & ~DROPEFFECT_SCROLL;
  // The scroll bit is let through apart from the allowed effects. If only copy is allowed, a move
  // with scroll comes out as scroll alone.
  return effect & (allowed | DROPEFFECT_SCROLL);
}

HRESULT COleDropTarget::XDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) {
  if (pDataObj == nullptr || pdwEffect == nullptr) return E_INVALIDARG;
  if (m_owner->m_hWnd == nullptr) {
    *pdwEffect = DROPEFFECT_NONE;
    return S_OK;
  }
  // The new reference is taken before the old one is released, so an object that enters again
  // cannot reach a count of zero in between.
  pDataObj->AddRef();
  if (m_owner->m_lpDataObject != nullptr) m_owner->m_lpDataObject->Release();
  m_owner->m_lpDataObject = pDataObj;
  m_owner->m_nScrollCode = 0;
  *pdwEffect = Over(true, grfKeyState, pt, *pdwEffect);
  return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) {
  if (pdwEffect == nullptr) return E_INVALIDARG;
  if (m_owner->m_hWnd == nullptr || m_owner->m_lpDataObject == nullptr) {
    *pdwEffect = DROPEFFECT_NONE;
    return S_OK;
  }
  *pdwEffect = Over(false, grfKeyState, pt, *pdwEffect);
  return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragLeave() {
  COleDropTarget& target = *m_owner;
  target.m_nScrollCode = 0;
  // The handler runs before the release, so it can still use m_lpDataObject.
  if (target.m_hWnd != nullptr) target.OnDragLeave(CWnd::FromHandle(target.m_hWnd));
  if (target.m_lpDataObject != nullptr) {
    target.m_lpDataObject->Release();
    target.m_lpDataObject = nullptr;
  }
  return S_OK;
}

HRESULT COleDropTarget::XDropTarget::Drop(IDataObject* pDataObj, DWORD /*grfKeyState*/, POINTL pt, DWORD* pdwEffect) {
  if (pDataObj == nullptr || pdwEffect == nullptr) return E_INVALIDARG;
  COleDropTarget& target = *m_owner;
  // Read before pdwEffect is overwritten, since the same variable carries the allowed effects in
  // and the result out.
  const DWORD allowed = *pdwEffect;
  *pdwEffect = DROPEFFECT_NONE;
  target.m_nScrollCode = 0;
  if (target.m_hWnd == nullptr) return S_OK;
  CWnd* pWnd = CWnd::FromHandle(target.m_hWnd);
  CPoint point(pt.x, pt.y);
  pWnd->ScreenToClient(&point);
  COleDataObject data;
  data.Attach(pDataObj, FALSE);
  // The effect the last move over the window answered.
  const DROPEFFECT dropDefault = target.m_lastEffect & allowed;
  DROPEFFECT effect = target.OnDropEx(pWnd, &data, dropDefault, allowed, point);
  // With no default effect OnDrop is not called at all, and the drop ends with none.
  if (effect == static_cast<DROPEFFECT>(-1))
    effect = dropDefault != DROPEFFECT_NONE && target.OnDrop(pWnd, &data, dropDefault, point) ? dropDefault
                                                                                          : DROPEFFECT_NONE;
  data.Detach();
  // A drop ends the drag without a DragLeave, so the reference from DragEnter is given back here.
  if (target.m_lpDataObject != nullptr) {
    target.m_lpDataObject->Release();
    target.m_lpDataObject = nullptr;
  }
  *pdwEffect = effect & allowed;
  return S_OK;
}

// ------------------------------------------------------------- views' side

BOOL CView::OnScroll(UINT, UINT, BOOL) { return FALSE; }

BOOL CView::OnScrollBy(CSize, BOOL) { return FALSE; }

// These defaults refuse every drag; a view takes part by overriding them.
DWORD CView::OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

DWORD CView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

void CView::OnDragLeave() {}

BOOL CView::OnDrop(COleDataObject*, DWORD, CPoint) { return FALSE; }

DWORD CView::OnDropEx(COleDataObject*, DWORD, DWORD, CPoint) { return static_cast<DWORD>(-1); }

DWORD CView::OnDragScroll(DWORD dwKeyState, CPoint point) {
  const UINT code = korvane::afx::DragScrollCode(this, point);
  // FALSE as the last argument asks whether the view could scroll, and Over passes TRUE to do it.
  // The base OnScroll answers FALSE, so a view must override it to scroll during drags.
  if (code == 0 || !OnScroll(code, 0, FALSE)) return DROPEFFECT_NONE;
  return DROPEFFECT_SCROLL | KeyedEffect(dwKeyState);
}
