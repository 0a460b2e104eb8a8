// KcIndexedNodeDLP: a node list that keeps each node's position beside the
// list, so that finding a node and taking it out cost one hash look-up
// rather than a walk of the list: the children of a level and the nodes of
// an axis entry, which hold every node of large scenes.
//
// It is a KcDrawingNodeDLP for every reader (order, iteration, the record);
// it changes only through its own members, which keep the positions: a
// change made through the base list's members is noticed by its count and
// the positions are taken again. A node listed twice makes the list find
// and remove by walking, as the base list does, until it is listed once.
#pragma once

#include <unordered_map>

#include "client/korbench/nodes/drawing_node.h"

class KcIndexedNodeDLP : public KcDrawingNodeDLP {
 public:
  KcIndexedNodeDLP() = default;
  KcIndexedNodeDLP(const KcIndexedNodeDLP& other) : KcDrawingNodeDLP(other) { Reindex(); }
  KcIndexedNodeDLP& operator=(const KcIndexedNodeDLP& other) { return *this = static_cast<const KcDrawingNodeDLP&>(other); }
  // The other list's nodes, in its order.
  KcIndexedNodeDLP& operator=(const KcDrawingNodeDLP& other);

  // The position of the first node holding the element (after `startAfter`
  // when given), or null.
  POSITION Find(const KcDrawingNode* node, POSITION startAfter = nullptr) const;
  bool Contains(const KcDrawingNode* node) const { return Find(node) != nullptr; }

  // As the base list's, each with a reference on the node.
  POSITION AddHead(KcDrawingNode* node);
  POSITION AddTail(KcDrawingNode* node);
  POSITION InsertBefore(POSITION position, KcDrawingNode* node);
  POSITION InsertAfter(POSITION position, KcDrawingNode* node);
  // Takes out the first node holding the element and releases it; false
  // when none does.
  bool Remove(KcDrawingNode* node);
  // Take out the node, handing its reference to the caller.
  void RemoveAt(POSITION position);
  KcDrawingNode* RemoveHead();
  KcDrawingNode* RemoveTail();
  void RemoveAll();
  // The node-list record; the positions of the nodes read are taken.
  void Serialize(CArchive& ar);

 private:
  POSITION Noted(POSITION position, KcDrawingNode* node);
  void Forget(POSITION position);
  // The positions taken again from the list.
  void Reindex() const;
  // Whether the positions answer: taken again first when the list's count
  // moved without them; false while a node is listed twice.
  bool Indexed() const;

  mutable std::unordered_map<const KcDrawingNode*, POSITION> m_positions;
  mutable INT_PTR m_indexedCount = 0;
  mutable bool m_listedTwice = false;
};
