// The item of a tree locator: an item linked to its parent, its first child
// and its previous and next siblings (each null when absent). The class
// starts with what formulas ask of the tree (depth, sibling and child counts)
// and the links that build it; the tree locator joins with its own class.
//
// A parent holds a reference to each child; a child's link to its parent and
// the sibling links hold none.
#pragma once

#include "gpk/axes/item.h"

class KcTLItem : public KcItem {
 public:
  KcTLItem() = default;

  KcTLItem* GetParent() const { return m_parent; }
  KcTLItem* GetFirstChild() const { return m_firstChild; }
  KcTLItem* GetPrevSibling() const { return m_prevSibling; }
  KcTLItem* GetNextSibling() const { return m_nextSibling; }

  // The number of ancestors (0 for a root item).
  int GetLevel() const;
  // The direct children, or with `all` every descendant.
  int GetChildCount(bool all) const;
  // Whether the item lies below this one.
  bool IsDescendant(const KcTLItem* item) const;
  // Appends an item without a parent as the last child (with a reference).
  void AddChild(KcTLItem* child);

 protected:
  // Releases the children.
  ~KcTLItem() override;

 private:
  KcTLItem* m_parent = nullptr;
  KcTLItem* m_firstChild = nullptr;
  KcTLItem* m_prevSibling = nullptr;
  KcTLItem* m_nextSibling = nullptr;
};
