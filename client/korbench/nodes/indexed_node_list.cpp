/*
 * Speeds up node lookup in a linked list by keeping a map from each node to its position.
 * Additions and removals update the map in step with the list, and a count of indexed entries
 * shows when it has fallen behind and must be rebuilt. While a node is listed twice, lookups walk
 * the list instead.
 */
#include "client/korbench/nodes/indexed_node_list.h"

KcIndexedNodeDLP& KcIndexedNodeDLP::operator=(const KcDrawingNodeDLP& other) {
  if (this == &other) return *this;
  KcDrawingNodeDLP::operator=(other);
  // A list of equal length would pass the count check in Indexed with stale positions.
  Reindex();
  return *this;
}

void KcIndexedNodeDLP::Reindex() const {
  m_positions.clear();
  m_positions.reserve(static_cast<size_t>(GetCount()));
  m_listedTwice = false;
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const POSITION at = position;
    // The emplace stands first so that || can't skip it; a repeated node keeps its first position.
    m_listedTwice = !m_positions.emplace(GetNext(position), at).second || m_listedTwice;
  }
  m_indexedCount = GetCount();
}

bool KcIndexedNodeDLP::Indexed() const {
  if (m_indexedCount != GetCount()) Reindex();
  return !m_listedTwice;
}

POSITION KcIndexedNodeDLP::Find(const KcDrawingNode* node, POSITION startAfter) const {
  // The map holds one position per node, so a search for a later copy must walk.
  if (startAfter != nullptr || !Indexed()) return KcDrawingNodeDLP::Find(node, startAfter);
  const auto found = m_positions.find(node);
  return found != m_positions.end() ? found->second : nullptr;
}

POSITION KcIndexedNodeDLP::Noted(POSITION position, KcDrawingNode* node) {
  // Runs after the insertion: with 5 indexed and 6 listed one entry is added, with 4 indexed
  // everything is rebuilt.
  if (m_indexedCount + 1 != GetCount()) {
    Reindex();
    return position;
  }
  ++m_indexedCount;
  if (!m_positions.emplace(node, position).second) m_listedTwice = true;
  return position;
}

void KcIndexedNodeDLP::Forget(POSITION position) {
  // Called before the position goes.
  if (!Indexed()) return;
  const auto found = m_positions.find(GetAt(position));
  if (found != m_positions.end() && found->second == position) m_positions.erase(found);
  --m_indexedCount;
}

POSITION KcIndexedNodeDLP::AddHead(KcDrawingNode* node) { return Noted(KcDrawingNodeDLP::AddHead(node), node); }

POSITION KcIndexedNodeDLP::AddTail(KcDrawingNode* node) { return Noted(KcDrawingNodeDLP::AddTail(node), node); }

POSITION KcIndexedNodeDLP::InsertBefore(POSITION position, KcDrawingNode* node) {
  return Noted(KcDrawingNodeDLP::InsertBefore(position, node), node);
}

POSITION KcIndexedNodeDLP::InsertAfter(POSITION position, KcDrawingNode* node) {
  return Noted(KcDrawingNodeDLP::InsertAfter(position, node), node);
}

bool KcIndexedNodeDLP::Remove(KcDrawingNode* node) {
  const POSITION position = Find(node);
  if (position == nullptr) return false;
  RemoveAt(position);
  if (node != nullptr) node->Release();
  return true;
}

void KcIndexedNodeDLP::RemoveAt(POSITION position) {
  // Read before the removal, while the counts still agree.
  const bool listedTwice = !Indexed();
  Forget(position);
  KcDrawingNodeDLP::RemoveAt(position);
  // With one of two copies gone, the positions may answer again.
  if (listedTwice) Reindex();
}

KcDrawingNode* KcIndexedNodeDLP::RemoveHead() {
  KcDrawingNode* node = GetHead();
  RemoveAt(GetHeadPosition());
  // Unlike Remove, this does not call Release on the node.
  return node;
}

KcDrawingNode* KcIndexedNodeDLP::RemoveTail() {
  KcDrawingNode* node = GetTail();
  RemoveAt(GetTailPosition());
  return node;
}

void KcIndexedNodeDLP::RemoveAll() {
  KcDrawingNodeDLP::RemoveAll();
  Reindex();
}

void KcIndexedNodeDLP::Serialize(CArchive& ar) {
  KcDrawingNodeDLP::Serialize(ar);
  if (!ar.IsStoring()) Reindex();
}
