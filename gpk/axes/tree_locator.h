// Tree layouts: drawing locators whose items form a forest of tree items.
//
// KcTreeObj holds the forest (the root and the top-level items that follow
// it), draws, hit-tests, moves and traverses the items' objects in the
// visible order (each top-level item followed by its descendants in pre-
// order, leaving out the children of closed items and every hidden item with
// its subtree), keeps a selection and a focus item, and opens, closes,
// hides and shows items with the new layout and the host's notifications.
//
// KcTreeLocator is the base of the data-driven trees: the two columns that
// tie a row to its parent, the links between each item and its parent, and
// the building of the forest from the rows' keys (BuildForest), after which
// each locator initialises its items.
#pragma once

#include <vector>

#include "gpk/axes/drawing_locator.h"
#include "gpk/axes/tl_item.h"
#include "gpk/canvas/glyph_visitor.h"

class KcLinkObjDLP;

class KcTreeObj : public KcDrawingLocator {
 public:
  // ---------------------------------------------------------- locator side
  bool IsTreeLocator() const override { return true; }
  // Drops the links, the selection and the whole forest.
  void OnClearChildItems() override;

  // The item's world box, with links also those of its links and of its
  // open children's boxes; false without an object.
  virtual bool GetItemBoundingBox(KcTLItem* item, KcWBox& box, bool withLinks) const;
  // An item left its place: it leaves the selection, the focus and the root.
  virtual void OnItemUnlinked(KcTLItem* item);
  // Lays out and redraws when the redraw switch is on.
  virtual void OnItemContentChanged(KcTLItem* item);
  virtual void OnStateChanged(KcTLItem*) {}
  virtual void OnExtentChange();
  virtual void OnLayoutChange();
  // Children made on demand for an item being opened: none here.
  virtual bool CreateChildren(KcTLItem*) { return false; }
  virtual void SelectItem(KcTLItem* item, bool scroll);
  virtual void UnselectItem(KcTLItem* item);
  virtual void UnselectAll();
  virtual void InvalidateItem(KcTLItem* item);
  virtual void UpdateHighlightState(KcTLItem* item, bool, bool);
  virtual bool OpenItem(KcTLItem* item, bool scroll);
  virtual bool CloseItem(KcTLItem* item);
  // A hidden item passes the focus on to the next (or previous) item.
  virtual void SetFocusItem(KcTLItem* item, bool scroll);
  // `shown` false hides the item, true shows it.
  virtual void SetHiddenState(KcTLItem* item, bool shown, bool redraw);

  // ------------------------------------------------------ graphic object
  using KcDrawingLocator::Traverse;
  bool Traverse(KcGlyphVisitor* visitor) override;
  // With `deep`: 0 outside the hit-test area, 2 over an item's glyph, -1
  // before the tree was drawn; otherwise the graphic object's answer.
  int HitTest(const KcSPoint& point, int deep) override;
  // The box and the objects of the visible order.
  void Move(const KcWPoint* offset) override;
  // The union of the visible order's objects' boxes.
  int UpdateCompositeBox() override;
  void UpdateBoundingBox(KcGraphicCanvas*, int) override { UpdateCompositeBox(); }
  // The parent-child links, the items' objects, the overlay links.
  void PerformDraw(KcDrawContext* context) override;

  // --------------------------------------------------------- the forest
  KcTLItem* GetRoot() const { return m_root; }
  KcTLItem* GetFocusItem() const { return m_focus; }
  const TRefPtrList<KcTLItem>* GetSelectionList() const { return &m_selection; }
  KcLinkObjDLP* GetOverlayLinks() const { return m_overlayLinks; }
  KcTLItem* FindFirst() const;
  KcTLItem* FindLast() const;
  KcTLItem* FindNext(const KcTLItem* item) const;
  KcTLItem* FindPrev(const KcTLItem* item) const;
  KcTLItem* FindNextSib(const KcTLItem* item) const;
  KcTLItem* FindPrevSib(const KcTLItem* item) const;
  // The n-th item of the visible order (0 or less: the first).
  KcTLItem* FindPos(int n) const;
  // The item's place in the visible order, -1 outside it.
  int GetItemPos(const KcTLItem* item) const;
  int GetLevel(const KcTLItem* item) const { return item != nullptr ? item->GetLevel() : 0; }
  // The root or one of its descendants.
  bool ContainsItem(const KcTLItem* item) const;
  // The screen rectangle of GetItemBoundingBox.
  bool GetItemRect(KcTLItem* item, CRect& rect, bool withLinks) const;
  // The first item of the visible order whose object holds the device
  // point; its rectangle without links when asked.
  KcTLItem* PointToItem(const CPoint& point, CRect* rect) const;

 protected:
  explicit KcTreeObj(KcGraphicCanvas* canvas);
  ~KcTreeObj() override;
  KcTreeObj(const KcTreeObj&) = delete;
  KcTreeObj& operator=(const KcTreeObj&) = delete;

  // Drops the selection, takes the new root and invalidates the window.
  void SetRoot(KcTLItem* item);
  // The sink lays the tree out, or UpdateLayout in a fresh context.
  void PerformUpdateLayout();
  // Invalidates the whole canvas window when the redraw switch is on.
  void InvalidateAll();
  // The object counts for drawing: it exists, is visible and not ignored.
  static bool Drawable(const KcTLItem* item);
  // Every item of the forest, in pre-order.
  std::vector<KcTLItem*> AllItems() const;
  // Disconnects, releases and forgets every link of the list.
  static void EmptyLinks(KcLinkObjDLP* links);
  // The tree's world box and whether the box changed since `before`.
  bool BoxChanged(const KcWBox& before) const;

  KcLinkObjDLP* m_overlayLinks = nullptr;

 private:
  void AfterStateChange(const KcWBox& before);

  KcTLItem* m_root = nullptr;
  bool m_destroying = false;
  KcTLItem* m_focus = nullptr;
  TRefPtrList<KcTLItem> m_selection{10};
};

// One row's keys for BuildForest: its own key and its parent's.
struct KcTreeRowKeys {
  CString key;
  CString parentKey;
};

class KcTreeLocator : public KcTreeObj {
 public:
  enum : LONG { ParentColumnDispId = 1, ChildColumnDispId = 2 };

  // Computes what depends on the forest's shape and the first states.
  virtual void InitializeItems(double elevation) = 0;

  const CString& GetParentColumn() const { return m_parentColumn; }
  const CString& GetChildColumn() const { return m_childColumn; }
  void SetParentColumn(const CString& column) { m_parentColumn = column; }
  void SetChildColumn(const CString& column) { m_childColumn = column; }
  using KcTreeObj::SetRoot;

  // Builds the forest of the rows: keys trimmed of surrounding white space,
  // one item per distinct key (CreateItem), each linked as its parent's
  // last child in row order, or as a top-level item when its parent key is
  // empty, names no row, is its own key or names one of its descendants.
  // Then SetRoot with the first top-level item and InitializeItems.
  // Answers each row's item with a reference for the caller (null when an
  // item could not be made).
  std::vector<KcTLItem*> BuildForest(const std::vector<KcTreeRowKeys>& rows, double elevation);

 protected:
  explicit KcTreeLocator(KcGraphicCanvas* canvas) : KcTreeObj(canvas) {}

  // Links each item of the visible order to its parent's connection points;
  // with `rebuild` the old links go first. False when memory runs out.
  bool CreateParentChildLinks(KcPropertyContext* context, bool rebuild);
  // The two column properties; false for other dispatch ids.
  bool GetColumnProperty(LONG dispId, KcFieldVariant& value) const;
  // Sets a number (a percentage when asked) through GetClippedDouble with
  // the flags; a value of another type is refused. A refused value keeps
  // the stored one; the answer is that of the setting.
  bool SetClippedNumber(KcPropertyContext* context, const CString& identifier, LONG dispId,
                        KcFieldVariant& value, bool percentage, UINT flags, double& stored);
  // The common tail of the property setters: the column properties, or
  // the unknown-property report.
  bool SetOtherProperty(KcPropertyContext* context, const CString& identifier, LONG dispId,
                        KcFieldVariant& value);
  // Scales each item by the level scale over its levels (a lone root keeps
  // 1 and its transform) and answers each item's scale in pre-order; used
  // by the organisation and inheritance locators.
  template <class Item>
  void ApplyLevelScale(double levelScale) {
    for (TTreeItemIter<KcTLItem> it(GetRoot()); !it.IsDone(); it.Next()) {
      auto* item = static_cast<Item*>(it.CurrentItem());
      if (item->GetParent() != nullptr)
        item->m_scale = levelScale * static_cast<Item*>(item->GetParent())->m_scale;
      else if (item->IsLinked())
        item->m_scale = levelScale;
      else
        continue;
      item->GetSTTransform()->SetXScale(item->m_scale);
      item->GetSTTransform()->SetYScale(item->m_scale);
    }
  }

 private:
  CString m_parentColumn;
  CString m_childColumn;
};

// Whether a glyph lies within the tree of glyphs being traversed.
class KcIsChildObj : public KcGlyphVisitor {
 public:
  explicit KcIsChildObj(const KcGlyph* target) : KcGlyphVisitor(true), m_target(target) {}
  // Stops at the target.
  bool VisitGraphicObj(KcGraphicObj* object) override;
  bool IsFound() const { return m_found; }

 private:
  const KcGlyph* m_target;
  bool m_found = false;
};
