// List locators lay out the items of a data set as one chain, one item per
// row in row order, each item holding a reference to the next and the
// locator holding the first and the last. The locator walks the chain
// skipping hidden items, draws, moves, traverses and hit-tests the items'
// objects as one object and can join consecutive items with links through
// their connection points; each concrete list supplies its layout.
//
// The chain is always taken apart from its tail (ClearLinks), so clearing
// or destroying a long list never recurses once per item.
#pragma once

#include "gpk/axes/drawing_locator.h"

class KcLLItem;

class KcListLocator : public KcDrawingLocator {
 public:
  bool IsListLocator() const override { return true; }
  // ClearLinks, then the drawing locator's clearing.
  void OnClearChildItems() override;

  // The walks over the items that are not hidden; null at the ends.
  virtual KcLLItem* FindFirst() const;
  virtual KcLLItem* FindLast() const;
  virtual KcLLItem* FindNext(const KcLLItem* item) const;
  virtual KcLLItem* FindPrev(const KcLLItem* item) const;
  // Makes the item the first and finds the last by following the chain.
  virtual void SetFirstItem(KcLLItem* item);
  // The chain's items tell the locator of their moves.
  virtual void OnNewFirstItem(KcLLItem* item);
  virtual void OnItemUnlinking(KcLLItem* item);
  virtual void OnItemUnlinked(KcLLItem* item);
  virtual void OnNewLastItem(KcLLItem* item);

  KcLLItem* GetFirstItem() const { return m_first; }
  KcLLItem* GetLastItem() const { return m_last; }
  // Links the item behind the last (or in front of the first).
  void AddItem(KcLLItem* item, bool atFront);
  // Takes the chain apart from its tail and forgets both ends.
  void ClearLinks();
  // Links each visible item to the one before it through their connection
  // points, keeping the links in the locator's link list (emptied first
  // when `clear` is set). False when the list cannot be made.
  bool CreateSiblingLinks(KcPropertyContext* context, bool clear);

  // ------------------------------------------------------ graphic object
  using KcDrawingLocator::Traverse;
  // The links, then the visible items' objects.
  bool Traverse(KcGlyphVisitor* visitor) override;
  // 2 when an item's object is hit; -1 before the locator was drawn.
  int HitTest(const KcSPoint& point, int deep) override;
  // The box and every visible item's object.
  void Move(const KcWPoint* offset) override;
  // The union of the visible items' objects' boxes.
  int UpdateCompositeBox() override;
  void UpdateBoundingBox(KcGraphicCanvas* canvas, int full) override;
  // The links, then the visible items' objects; the box follows them.
  void PerformDraw(KcDrawContext* context) override;

 protected:
  explicit KcListLocator(KcGraphicCanvas* canvas) : KcDrawingLocator(canvas) {}
  // ClearLinks.
  ~KcListLocator() override;
  // Draws one item's object when it is visible and in the area; answers
  // whether it counts (visible, not ignored).
  static bool DrawItemObj(KcDrawContext* context, KcGraphicObj* object);
  // Widens the box by the item's box (the first starts it).
  static void Accumulate(KcWBox& box, bool& started, const KcWBox& part);

 private:
  KcLLItem* m_first = nullptr;
  KcLLItem* m_last = nullptr;
};

class KcLLItem : public KcItem {
 public:
  enum : BYTE { StateSelected = 2, StateFocus = 4, StateHidden = 8 };

  explicit KcLLItem(KcListLocator* locator) : m_locator(locator) {}

  // Takes the item out of its chain.
  virtual void Unlink();
  virtual void SetFocusState(bool focus) { SetState(StateFocus, focus); }
  virtual void SetHiddenState(bool hidden) { SetState(StateHidden, hidden); }
  virtual void SetSelectState(bool selected) { SetState(StateSelected, selected); }

  KcLLItem* GetNextSib() const { return m_next; }
  KcLLItem* GetPrevSib() const { return m_prev; }
  KcListLocator* GetLocator() const { return m_locator; }
  bool HasFocus() const { return (m_state & StateFocus) != 0; }
  bool IsHidden() const { return (m_state & StateHidden) != 0; }
  bool IsSelected() const { return (m_state & StateSelected) != 0; }
  bool IsLinked() const { return m_prev != nullptr || m_next != nullptr; }
  void LinkAfter(KcLLItem* item);
  void LinkBefore(KcLLItem* item);

 protected:
  // Clears the previous sibling and releases the next.
  void OnFinalRelease() override;
  void SetPrevSib(KcLLItem* item) { m_prev = item; }
  // References the new next sibling, then releases the old one.
  void SetNextSib(KcLLItem* item);

 private:
  friend class KcListLocator;
  void SetState(BYTE flag, bool on) { m_state = on ? (m_state | flag) : (m_state & ~flag); }

  BYTE m_state = 0;
  KcListLocator* m_locator;
  KcLLItem* m_prev = nullptr;
  KcLLItem* m_next = nullptr;
};

class KcSTTransform;

// The item of the horizon, matrix, spiral and table locators: its transform
// is a scale-and-translate through which the layout places the row.
class KcStdListItem : public KcLLItem {
 public:
  explicit KcStdListItem(KcListLocator* locator);

  // The view elevation over the x scale; the view elevation when either is 0.
  double GetItemElevation(double elevation) const override;
  // Sets the translation (inches) and moves the object by the change.
  virtual void MoveItemTo(KcPropertyContext* context, double x, double y);

  void SetXTranslation(double x);
  void SetYTranslation(double y);
  void SetXScale(double scale);
  void SetYScale(double scale);
  KcSTTransform* GetSTTransform() const;
};
