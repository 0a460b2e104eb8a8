// Canvas trees: trees of named items that a program builds and edits item by
// item (the studio's navigation view). Each item makes its own graphic
// object on demand, names the objects its links start and end at, and keeps
// its children in name order (compared upper-cased, equal names in their
// order of insertion). A click selects as tree views do.
#pragma once

#include "gpk/axes/tree_locator.h"

class KcCanvasTreeItem;

class KcCanvasTree : public KcTreeObj {
 public:
  void SetRoot(KcCanvasTreeItem* item);
  // A right click on a selected item changes nothing; with `toggle` the
  // item's selection flips; otherwise the item takes the focus and, when it
  // was not selected, becomes the only selected item.
  virtual void OnClickItem(KcCanvasTreeItem* item, KeMouseButton button, bool toggle, bool);

 protected:
  explicit KcCanvasTree(KcGraphicCanvas* canvas) : KcTreeObj(canvas) {}
  ~KcCanvasTree() override = default;
};

class KcCanvasTreeItem : public KcTLItem {
 public:
  const CString& GetName() const { return m_name; }
  KcCanvasTree* GetTree() const { return static_cast<KcCanvasTree*>(KcTLItem::GetTree()); }
  KcCanvasTreeItem* GetParent() const { return Cast(KcTLItem::GetParent()); }
  KcCanvasTreeItem* GetFirstChild() const { return Cast(KcTLItem::GetFirstChild()); }
  KcCanvasTreeItem* GetLastChild() const { return Cast(KcTLItem::GetLastChild()); }
  KcCanvasTreeItem* GetNextSib() const { return Cast(KcTLItem::GetNextSib()); }
  KcCanvasTreeItem* GetPrevSib() const { return Cast(KcTLItem::GetPrevSib()); }

  // Stores the name; the tree lays out again.
  virtual void SetName(const CString& name);
  // Where links to the children start, and where the parent's link ends:
  // the item's object here.
  virtual KcGraphicObj* GetLinkStartObj() const { return GetItemObj(); }
  virtual KcGraphicObj* GetLinkEndObj() const { return GetItemObj(); }
  // Makes the item's object when it has none; answers it with a reference.
  virtual KcGraphicObj* CreateItemObj() = 0;
  // Sets the bounded object's object; the tree lays out again.
  virtual bool SetItemObj(KcGraphicObj* object);
  // Inserts the child in name order after `from` (when given) and before
  // `to` at the latest.
  virtual void AddSortedChild(KcCanvasTreeItem* child, KcCanvasTreeItem* from, KcCanvasTreeItem* to);
  // Puts the children (those after `from` up to `to`, when given) in name
  // order; true when one moved.
  virtual bool SortChildren(KcCanvasTreeItem* from, KcCanvasTreeItem* to);

  // Names compared upper-cased, as multibyte strings.
  static int CompareNames(const CString& a, const CString& b);

 protected:
  explicit KcCanvasTreeItem(KcCanvasTree* tree);
  KcCanvasTreeItem(KcCanvasTree* tree, const CString& name);
  ~KcCanvasTreeItem() override = default;

 private:
  static KcCanvasTreeItem* Cast(KcTLItem* item) { return static_cast<KcCanvasTreeItem*>(item); }

  CString m_name;
};
