#include "gpk/axes/list_locator.h"

#include <new>

#include "gpk/axes/layout_support.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/canvas/transforms.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/props/property_context.h"

// ------------------------------------------------------------ the locator

KcListLocator::~KcListLocator() { ClearLinks(); }

void KcListLocator::OnClearChildItems() {
  ClearLinks();
  KcDrawingLocator::OnClearChildItems();
}

KcLLItem* KcListLocator::FindFirst() const {
  KcLLItem* item = m_first;
  while (item != nullptr && item->IsHidden()) item = item->GetNextSib();
  return item;
}

KcLLItem* KcListLocator::FindLast() const {
  KcLLItem* item = m_last;
  while (item != nullptr && item->IsHidden()) item = item->GetPrevSib();
  return item;
}

KcLLItem* KcListLocator::FindNext(const KcLLItem* item) const {
  if (item == nullptr) return nullptr;
  KcLLItem* next = item->GetNextSib();
  while (next != nullptr && next->IsHidden()) next = next->GetNextSib();
  return next;
}

KcLLItem* KcListLocator::FindPrev(const KcLLItem* item) const {
  if (item == nullptr) return nullptr;
  KcLLItem* previous = item->GetPrevSib();
  while (previous != nullptr && previous->IsHidden()) previous = previous->GetPrevSib();
  return previous;
}

void KcListLocator::SetFirstItem(KcLLItem* item) {
  if (item != nullptr) item->AddRef();
  KcLLItem* oldFirst = m_first;
  KcLLItem* oldLast = m_last;
  m_first = item;
  m_last = nullptr;
  if (oldFirst != nullptr) oldFirst->Release();
  if (oldLast != nullptr) oldLast->Release();
  if (item == nullptr) return;
  KcLLItem* last = item;
  while (last->GetNextSib() != nullptr) last = last->GetNextSib();
  last->AddRef();
  m_last = last;
}

void KcListLocator::OnNewFirstItem(KcLLItem* item) {
  if (item == nullptr || item == m_first) return;
  for (KcLLItem* next = item->GetNextSib(); next != nullptr; next = next->GetNextSib()) {
    if (next != m_first) continue;
    item->AddRef();
    KcLLItem* old = m_first;
    m_first = item;
    old->Release();
    return;
  }
  SetFirstItem(item);
}

void KcListLocator::OnNewLastItem(KcLLItem* item) {
  if (item == nullptr || item == m_last) return;
  for (KcLLItem* previous = item->GetPrevSib(); previous != nullptr;
       previous = previous->GetPrevSib()) {
    if (previous != m_last) continue;
    item->AddRef();
    KcLLItem* old = m_last;
    m_last = item;
    old->Release();
    return;
  }
  SetFirstItem(m_first);
}

void KcListLocator::OnItemUnlinking(KcLLItem* item) {
  if (item == nullptr) return;
  if (item == m_first) {
    m_first = item->GetNextSib();
    if (m_first != nullptr) m_first->AddRef();
    item->Release();
  }
  if (item == m_last) {
    m_last = item->GetPrevSib();
    if (m_last != nullptr) m_last->AddRef();
    item->Release();
  }
}

void KcListLocator::OnItemUnlinked(KcLLItem* item) {
  if (item == nullptr) return;
  if (item == m_first)
    SetFirstItem(nullptr);
  else if (item == m_last)
    SetFirstItem(m_first);
}

void KcListLocator::AddItem(KcLLItem* item, bool atFront) {
  if (item == nullptr) return;
  if (atFront && m_first != nullptr)
    item->LinkBefore(m_first);
  else if (!atFront && m_last != nullptr)
    item->LinkAfter(m_last);
  else
    SetFirstItem(item);
}

void KcListLocator::ClearLinks() {
  // From the tail: each item drops its previous sibling, which drops its
  // reference to the item; an item is freed only once it has no next
  // sibling, so no release ever runs down the chain.
  KcLLItem* item = m_last;
  while (item != nullptr) {
    KcLLItem* previous = item->GetPrevSib();
    item->SetPrevSib(nullptr);
    if (previous != nullptr) previous->SetNextSib(nullptr);
    item = previous;
  }
  KcLLItem* first = m_first;
  KcLLItem* last = m_last;
  m_first = nullptr;
  m_last = nullptr;
  if (first != nullptr) first->Release();
  if (last != nullptr) last->Release();
}

bool KcListLocator::CreateSiblingLinks(KcPropertyContext* context, bool clear) {
  if (m_links == nullptr) {
    if (!ResetLinks(true)) return false;
  } else if (clear) {
    ResetLinks(false);
  }
  KcLLItem* previous = FindFirst();
  for (KcLLItem* item = FindNext(previous); item != nullptr;
       previous = item, item = FindNext(item)) {
    KcBoundedObj* bounded = item->GetBoundedObj();
    const KcConnectionPointObjDLP* points =
        bounded != nullptr ? bounded->GetConnectionPointList() : nullptr;
    if (points == nullptr || points->IsEmpty()) continue;
    const bool pushed = context != nullptr && previous->GetTransform() != nullptr;
    if (pushed) context->PushTransform(previous->GetTransform());
    for (POSITION position = points->GetHeadPosition(); position != nullptr;) {
      KcConnectionPointObj* point = points->GetNext(position);
      if (point == nullptr || !point->CanCreateLink()) continue;
      KcConnectionPointObj* target = item->GetConnectionObj(previous, point);
      if (target == nullptr) continue;
      KcLinkObj* link = point->CreateLink(context, target);
      if (link == nullptr) continue;
      m_links->AddTail(link);
      link->Release();
    }
    if (pushed) context->PopTransform();
  }
  return true;
}

// ------------------------------------------------- the object on the canvas

void KcListLocator::Accumulate(KcWBox& box, bool& started, const KcWBox& part) {
  if (started) {
    box.include(&part);
  } else {
    box = part;
    started = true;
  }
}

bool KcListLocator::DrawItemObj(KcDrawContext* context, KcGraphicObj* object) {
  object->ResetHitTestArea();
  if (!object->Visible() || object->Ignore()) return false;
  if (context->OverlapsInvalidArea(&object->get_bbox())) object->PerformDraw(context);
  return true;
}

void KcListLocator::PerformDraw(KcDrawContext* context) {
  if (m_links != nullptr) m_links->Draw(context);
  bool started = false;
  for (KcLLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) {
    KcGraphicObj* object = item->GetItemObj();
    if (object == nullptr || !DrawItemObj(context, object)) continue;
    Accumulate(ChangeWorldBox(), started, object->get_bbox());
  }
  m_corner = WorldBox().center();
  korvane::layout::SetHitArea(this, WorldBox());
}

int KcListLocator::UpdateCompositeBox() {
  if (!Visible() || Ignore()) return 0;
  bool started = false;
  for (KcLLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) {
    KcGraphicObj* object = item->GetItemObj();
    if (object == nullptr || object->UpdateCompositeBox() == 0) continue;
    Accumulate(ChangeWorldBox(), started, object->get_bbox());
  }
  m_corner = WorldBox().center();
  return started ? 1 : 0;
}

void KcListLocator::UpdateBoundingBox(KcGraphicCanvas*, int) { UpdateCompositeBox(); }

void KcListLocator::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  ChangeWorldBox().Offset(offset);
  m_corner.Offset(offset);
  for (KcLLItem* item = FindFirst(); item != nullptr; item = FindNext(item))
    if (KcGraphicObj* object = item->GetItemObj()) object->Move(offset);
}

int KcListLocator::HitTest(const KcSPoint& point, int deep) {
  if (deep == 0) return 0;
  if (m_hitTestBoxSet == 0) return -1;
  if (!m_hitTestBox.Contains(&point)) return 0;
  for (KcLLItem* item = FindLast(); item != nullptr; item = FindPrev(item)) {
    KcGraphicObj* object = item->GetItemObj();
    if (object != nullptr && object->Visible() &&
        object->HitTestDeep(&point, HitTestAll, nullptr) != nullptr)
      return 2;
  }
  if (m_links != nullptr) {
    for (POSITION position = m_links->GetHeadPosition(); position != nullptr;) {
      KcLinkObj* link = m_links->GetNext(position);
      if (link != nullptr && link->HitTest(point, 1) == 1) return 2;
    }
  }
  return 0;
}

bool KcListLocator::Traverse(KcGlyphVisitor* visitor) {
  const bool forward = visitor->ForwardTraversal();
  if (forward && !visitor->VisitGraphicObj(this)) return false;
  bool result = true;
  if (visitor->TraverseChildren(static_cast<KcGraphicObj*>(this))) {
    visitor->PushGlyph(this);
    if (forward) {
      if (m_links != nullptr) result = m_links->Traverse(visitor);
      for (KcLLItem* item = FindFirst(); result && item != nullptr; item = FindNext(item))
        if (KcGraphicObj* object = item->GetItemObj()) result = object->Traverse(visitor);
    } else {
      for (KcLLItem* item = FindLast(); result && item != nullptr; item = FindPrev(item))
        if (KcGraphicObj* object = item->GetItemObj()) result = object->Traverse(visitor);
      if (result && m_links != nullptr) result = m_links->Traverse(visitor);
    }
    visitor->PopGlyph();
  }
  if (result && !forward) result = visitor->VisitGraphicObj(this);
  return result;
}

// ---------------------------------------------------------------- the items

void KcLLItem::OnFinalRelease() {
  m_prev = nullptr;
  SetNextSib(nullptr);
  KcItem::OnFinalRelease();
}

void KcLLItem::SetNextSib(KcLLItem* item) {
  if (item != nullptr) item->AddRef();
  KcLLItem* old = m_next;
  m_next = item;
  if (old != nullptr && old != this) old->Release();
}

void KcLLItem::LinkAfter(KcLLItem* item) {
  if (item == nullptr) return;
  SetNextSib(item->m_next);
  m_prev = item;
  item->SetNextSib(this);
  if (m_next != nullptr)
    m_next->m_prev = this;
  else if (m_locator != nullptr)
    m_locator->OnNewLastItem(this);
}

void KcLLItem::LinkBefore(KcLLItem* item) {
  if (item == nullptr) return;
  m_prev = item->m_prev;
  SetNextSib(item);
  item->m_prev = this;
  if (m_prev != nullptr)
    m_prev->SetNextSib(this);
  else if (m_locator != nullptr)
    m_locator->OnNewFirstItem(this);
}

void KcLLItem::Unlink() {
  AddRef();
  if (m_locator != nullptr) m_locator->OnItemUnlinking(this);
  KcLLItem* previous = m_prev;
  KcLLItem* next = m_next;
  if (previous != nullptr) previous->SetNextSib(next);
  if (next != nullptr) next->m_prev = previous;
  m_prev = nullptr;
  SetNextSib(nullptr);
  if (KcListLocator* locator = m_locator) {
    m_locator = nullptr;
    locator->OnItemUnlinked(this);
  }
  Release();
}

// ------------------------------------------------------- the standard item

KcStdListItem::KcStdListItem(KcListLocator* locator) : KcLLItem(locator) {
  auto* transform = new (std::nothrow) KcSTTransform;
  if (transform == nullptr) AfxThrowMemoryException();
  SetTransform(transform);
  transform->Release();
}

KcSTTransform* KcStdListItem::GetSTTransform() const {
  return static_cast<KcSTTransform*>(GetTransform());
}

double KcStdListItem::GetItemElevation(double elevation) const {
  return korvane::layout::ScaledItemElevation(GetSTTransform()->GetXScale(), elevation);
}

void KcStdListItem::SetXTranslation(double x) { GetSTTransform()->SetXTranslation(x); }
void KcStdListItem::SetYTranslation(double y) { GetSTTransform()->SetYTranslation(y); }
void KcStdListItem::SetXScale(double scale) { GetSTTransform()->SetXScale(scale); }
void KcStdListItem::SetYScale(double scale) { GetSTTransform()->SetYScale(scale); }

void KcStdListItem::MoveItemTo(KcPropertyContext* context, double x, double y) {
  korvane::layout::MoveItemTransform(this, GetSTTransform(), context, x, y);
}
