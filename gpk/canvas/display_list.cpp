#include "gpk/canvas/display_list.h"

#include <atomic>

#include "gpk/canvas/display_list_visitors.h"

KcDisplayList::KcDisplayList(const KcDisplayList& other)
    : m_objects(other.m_objects), m_visible(other.m_visible), m_selectable(other.m_selectable) {}

KcDisplayList& KcDisplayList::operator=(const KcDisplayList& other) {
  m_objects = other.m_objects;
  m_visible = other.m_visible;
  m_selectable = other.m_selectable;
  ++m_changes;
  return *this;
}

void KcDisplayList::Clear() {
  m_objects.RemoveAll();
  ++m_changes;
}

void KcDisplayList::AddObj(KcGraphicObj* object) {
  m_objects.AddTail(object);
  ++m_changes;
}

void KcDisplayList::Load(const KcGraphicObjDLP* objects) {
  if (objects == nullptr) return;
  for (POSITION position = objects->GetHeadPosition(); position != nullptr;)
    m_objects.AddTail(objects->GetNext(position));
  ++m_changes;
}

void KcDisplayList::RemoveObj(KcGraphicObj* object) {
  m_objects.Remove(object);
  ++m_changes;
}

bool KcDisplayList::ContainsObj(const KcGraphicObj* object) const {
  return object != nullptr && m_objects.Find(object) != nullptr;
}

namespace {

std::atomic<long> g_displayListDraws{0};

}  // namespace

long KcDisplayList::GetDrawCount() { return g_displayListDraws.load(std::memory_order_relaxed); }

void KcDisplayList::Draw(KcDrawContext* context) {
  g_displayListDraws.fetch_add(1, std::memory_order_relaxed);
  if (m_visible) m_objects.Draw(context);
}

void KcDisplayList::GetControlObjects(KcGraphicObjDLP* controls) const {
  if (controls == nullptr) return;
  KcGraphicObjDLP topLevel(m_objects);
  KcGraphicObjDLP others;
  KcPrintGraphicSelectionVisitor visitor(&topLevel, &others, controls);
  m_objects.Traverse(&visitor);
}
