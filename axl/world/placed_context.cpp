/*
 * Keeps the bounded objects and the locator item of one placed row or cellset, and finds them
 * again by elevation or by glyph.
 */
#include "axl/world/placed_context.h"

#include "axl/world/execution_obj.h"
#include "gpk/axes/item.h"
#include "gpk/objects/graphic_obj.h"

KcPlacedContext::~KcPlacedContext() {
  m_boundedObjects.RemoveAll();
  if (m_item != nullptr) m_item->Release();
}

void KcPlacedContext::SetItem(KcItem* item) {
  // The new item is referenced before the old one is released, so setting the same item again
  // cannot destroy it.
  if (item != nullptr) item->AddRef();
  if (m_item != nullptr) m_item->Release();
  m_item = item;
}

KcBoundedObj* KcPlacedContext::GetBoundedObj(double elevation) const {
  return m_boundedObjects.GetBoundedObj(elevation);
}

KcBoundedObj* KcPlacedContext::FindBoundedObj(const KcGlyph* glyph) const {
  if (glyph == nullptr) return nullptr;
  for (POSITION position = m_boundedObjects.GetHeadPosition(); position != nullptr;) {
    KcBoundedObj* bounded = m_boundedObjects.GetNext(position);
    if (bounded == nullptr) return nullptr;
    KcGraphicObj* object = bounded->GetObject();
    if (object == nullptr) continue;
    // The cheap walk up the parents comes first; the object's children are traversed only when
    // that fails.
    for (const KcGlyph* walk = glyph; walk != nullptr; walk = walk->GetParent())
      if (walk == object) return bounded;
    KcFindChildVisitor visitor(glyph);
    object->Traverse(&visitor);
    if (visitor.Found()) return bounded;
  }
  return nullptr;
}

void KcPlacedContext::SetBoundedObj(double elevation, KcBoundedObj* bounded, bool setItem) {
  KcBoundedObj* held = m_boundedObjects.GetBoundedObj(elevation);
  if (held == bounded) return;
  if (held != nullptr) m_boundedObjects.Remove(held);
  if (bounded != nullptr) m_boundedObjects.AddTail(bounded);
  // A null `bounded` is passed on as well, which clears the item's object.
  if (setItem && m_item != nullptr) m_item->SetBoundedObj(bounded);
}
