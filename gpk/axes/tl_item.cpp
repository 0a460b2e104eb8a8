#include "gpk/axes/tl_item.h"

KcTLItem::~KcTLItem() {
  KcTLItem* child = m_firstChild;
  while (child != nullptr) {
    KcTLItem* next = child->m_nextSibling;
    child->m_parent = nullptr;
    child->m_prevSibling = nullptr;
    child->m_nextSibling = nullptr;
    child->Release();
    child = next;
  }
}

int KcTLItem::GetLevel() const {
  int level = 0;
  for (const KcTLItem* item = m_parent; item != nullptr; item = item->m_parent) ++level;
  return level;
}

int KcTLItem::GetChildCount(bool all) const {
  int count = 0;
  for (const KcTLItem* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
    ++count;
    if (all) count += child->GetChildCount(true);
  }
  return count;
}

bool KcTLItem::IsDescendant(const KcTLItem* item) const {
  for (const KcTLItem* up = item != nullptr ? item->m_parent : nullptr; up != nullptr; up = up->m_parent)
    if (up == this) return true;
  return false;
}

void KcTLItem::AddChild(KcTLItem* child) {
  if (child == nullptr || child->m_parent != nullptr || child == this || child->IsDescendant(this)) return;
  child->AddRef();
  child->m_parent = this;
  if (m_firstChild == nullptr) {
    m_firstChild = child;
    return;
  }
  KcTLItem* last = m_firstChild;
  while (last->m_nextSibling != nullptr) last = last->m_nextSibling;
  last->m_nextSibling = child;
  child->m_prevSibling = last;
}
