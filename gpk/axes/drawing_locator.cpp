/*
 * Keeps the state that drawing locators share: a counted reference to the current item, the link
 * list and a single notification sink held without a reference. New or updated children refresh
 * their own bounding boxes, and the completion calls hand over to UpdateLayout, which the derived
 * class supplies. Clearing the children drops the current item before the links are emptied.
 * ScrollIntoView works in world units, where y grows upward, and turns the result into a pixel
 * scroll of the host window.
 */
#include "gpk/axes/drawing_locator.h"

#include <algorithm>
#include <new>

#include "gpk/canvas/platform_utils.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/links/link_obj_list.h"
#include "platform/afx/wnd.h"

KcDrawingLocator::~KcDrawingLocator() {
  if (m_currentItem != nullptr) m_currentItem->Release();
}

// The member is cleared before the call, so a sink that calls back into Unadvise finds nothing
// left to remove. The base release comes last because the locator must still exist while the sink
// is told.
void KcDrawingLocator::OnFinalRelease() {
  if (m_sink != nullptr) {
    KiLocatorNotifySink* sink = m_sink;
    m_sink = nullptr;
    sink->OnLocatorReleased(this);
  }
  KcGraphicObj::OnFinalRelease();
}

// An existing list is emptied and kept whatever `make` says; the flag matters when there is no
// list yet.
bool KcDrawingLocator::ResetLinks(bool make) {
  if (m_links == nullptr) {
    if (!make) return true;
    m_links = new (std::nothrow) KcLinkObjDLP;
    return m_links != nullptr;
  }
  // Disconnecting takes a link off its ends' lists; the locator's own
  // references go with the list.
  m_links->DisconnectLinks();
  m_links->RemoveAll();
  return true;
}

void KcDrawingLocator::OnClearChildItems() {
  SetCurrentItem(nullptr);
  ResetLinks(false);
}

void KcDrawingLocator::OnNewChild(KcPropertyContext* context, KcItem* item) {
  if (item != nullptr) item->UpdateBoundingBox(context);
}

void KcDrawingLocator::OnUpdateChild(KcPropertyContext* context, KcItem* item) {
  if (item != nullptr) item->UpdateBoundingBox(context);
}

void KcDrawingLocator::OnCompleteChildCreation(KcPropertyContext* context, double) {
  UpdateLayout(context);
}

void KcDrawingLocator::OnCompleteChildUpdate(KcPropertyContext* context, double) {
  UpdateLayout(context);
}

bool KcDrawingLocator::SetAxisScales(const TRefPtrList<KcAxisObj>*) { return true; }

CString KcDrawingLocator::GetTokenName() { return RemoveWhiteSpace(GetName()); }

bool KcDrawingLocator::Advise(KiLocatorNotifySink* sink, DWORD_PTR* cookie) {
  if (m_sink != nullptr) return false;
  m_sink = sink;
  if (cookie != nullptr) *cookie = reinterpret_cast<DWORD_PTR>(this);
  return true;
}

bool KcDrawingLocator::Unadvise(DWORD_PTR cookie) {
  if (m_sink == nullptr || cookie != reinterpret_cast<DWORD_PTR>(this)) return false;
  m_sink = nullptr;
  return true;
}

void KcDrawingLocator::InvalidateRect(const RECT* rect, bool erase) {
  if (m_canvas == nullptr) return;
  CWnd* window = m_canvas->GetHostWindow();
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
  window->InvalidateRect(rect, erase ? TRUE : FALSE);
}

bool KcDrawingLocator::ScrollIntoView(KcItem* item, double marginX, double marginY) {
  if (item == nullptr || item->GetItemObj() == nullptr) return false;
  auto* canvas = dynamic_cast<KcStdCanvas*>(m_canvas);
  if (canvas == nullptr) return false;
  CWnd* window = canvas->GetHostWindow();
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return false;

  KcWBox view;
  canvas->GetKorscopeArea(view);
  KcWPoint margin(marginX, marginY);
  canvas->InchesToWorldPoint(&margin, &margin, false);
  const KcWBox& box = item->GetItemObj()->get_bbox();
  const double targetLeft = box.left() - margin.x;
  const double targetRight = box.right() + margin.x;
  const double targetTop = box.top() + margin.y;
  const double targetBottom = box.bottom() - margin.y;

  KcWPoint viewpoint(view.left(), view.top());
  const KcWPoint start = viewpoint;
  if ((canvas->GetStyleFlags() & KcStdCanvas::VertScrollBar) != 0) {
    // With a view from 100 down to 0, a target from 20 to -30 moves the viewpoint down by min(30,
    // 80) = 30. A target from 90 to -50 is taller than the view and moves it by min(50, 10) = 10,
    // so its top stays in sight. The horizontal case favours the left edge in the same way.
    if (targetTop > view.top())
      viewpoint.y += targetTop - view.top();
    else if (targetBottom < view.bottom())
      viewpoint.y -= std::min(view.bottom() - targetBottom, view.top() - targetTop);
  }
  if ((canvas->GetStyleFlags() & KcStdCanvas::HorzScrollBar) != 0) {
    if (targetLeft < view.left())
      viewpoint.x = targetLeft;
    else if (targetRight > view.right())
      viewpoint.x += std::min(targetRight - view.right(), targetLeft - view.left());
  }
  if (viewpoint.x == start.x && viewpoint.y == start.y) return true;

  KcSPoint from;
  KcSPoint to;
  // Both points are converted against the old viewpoint, before it is replaced, so their
  // difference is the pixel distance. It is negated because the contents move against the view.
  canvas->Convert(start, from, &start);
  canvas->Convert(viewpoint, to, &start);
  canvas->SetKorscopepoint(&viewpoint);
  window->ScrollWindow(-(to.x - from.x), -(to.y - from.y));
  canvas->CalcScrollBar(1);
  canvas->CalcScrollBar(0);
  // A host that answers nonzero suppresses the immediate repaint.
  if (window->SendMessage(kLocatorScrolledMessage) == 0) window->UpdateWindow();
  return true;
}

bool KcDrawingLocator::IsItemVisible(KcPropertyContext*, KcItem*, double) { return true; }

void KcDrawingLocator::SetCurrentItem(KcItem* item) {
  // Passing the item that is already current must not drop its last reference, hence AddRef first.
  if (item != nullptr) item->AddRef();
  if (m_currentItem != nullptr) m_currentItem->Release();
  m_currentItem = item;
}

bool KcDrawingLocator::GetSeriesSum(int, double*) { return false; }
