// Tree items: the per-row items of tree locators and canvas trees. A tree
// item ties one row's graphic object to its place in a forest: a parent,
// ordered children and siblings, the open, selected, focus, hidden and
// invisible states, structural edits, traversal with a visitor, the choice of
// the connection points through which it links to its parent, and an
// optional child button: a small picture inside the item's composite object
// that opens and closes the item when it is pressed.
//
// Ownership: an item is kept alive by its previous sibling (whose next-
// sibling link holds a reference) or, as a first or last child, by its
// parent; the tree holds the root. Parent and previous-sibling links hold no
// reference. Dropping a forest never recurses once per item: the references
// an item gives up when it goes are released by one loop per thread, so a
// long chain of siblings or a deep chain of parents ends without growing the
// stack.
#pragma once

#include <vector>

#include "datapak/iterator.h"
#include "datapak/ptr_list.h"
#include "gpk/axes/item.h"
#include "gpk/canvas/glyph_event_sink_template.h"
#include "platform/afx/maps.h"

class KcConnectionPointObj;
class KcGraphicCanvas;
class KcGraphicObj;
class KcGlyph;
class KcSTTransform;
class KcTLItemVisitor;
class KcTreeObj;

// The advise cookies of an event sink, by glyph.
class KcCookieLookup : public CMapPtrToPtr {
 public:
  KcCookieLookup() : CMapPtrToPtr(10) {}
  virtual ~KcCookieLookup() = default;

  bool FindCookie(KcGlyph* glyph, ULONG_PTR& cookie) const;
  // True when an entry was removed.
  bool RemoveConnectionPoint(KcGlyph* glyph);
  // Adds or replaces the glyph's entry.
  void InsertKeyAndValue(KcGlyph* glyph, ULONG_PTR cookie);
};

class KcTLItem : public KcItem {
 public:
  enum : WORD { StateOpen = 1, StateSelected = 2, StateFocus = 4, StateHidden = 8, StateInvisible = 16 };

  // The named glyph and the bitmap of the child button.
  static const char* const m_buttonToken;
  static constexpr UINT kButtonBitmap = 15001;
  static constexpr int kButtonImageWidth = 14;

  explicit KcTLItem(KcTreeObj* tree = nullptr);

  // ------------------------------------------------------- KcItem overrides
  // The box in inches, without the child button.
  void UpdateBoundingBox(KcPropertyContext* context) override;

  // ---------------------------------------------------- tree item operations
  // Takes the item out of its sibling chain; the tree hears of it.
  virtual void Unlink();
  // Where the child button goes; false here.
  virtual bool GetChildButtonPos(KcWPoint& point) const;
  // Opens (closes) the item when `all` or it has children, then every
  // descendant the same way.
  virtual void OpenChildren(bool all);
  virtual void CloseChildren(bool all);
  virtual void SetFocusState(bool focus);
  virtual void SetHiddenState(bool hidden);
  virtual void SetOpenState(bool open);
  virtual void SetSelectState(bool selected);
  virtual void SetVisibleState(bool visible);
  // Places the item at (x, y) inches.
  virtual void MoveItemTo(KcPropertyContext* context, double x, double y) = 0;
  // The previous visible sibling's point that `own` links to, or null.
  virtual KcConnectionPointObj* GetPrevSibConnectionObj(const KcConnectionPointObj* own) const;
  // The visible parent's point that `own` links to, or null.
  virtual KcConnectionPointObj* GetParentConnectionObj(const KcConnectionPointObj* own) const;
  virtual void OnSetFocus(KcTLItem*) { SetFocusState(true); }
  virtual void OnKillFocus(KcTLItem*) { SetFocusState(false); }
  virtual void OnSelect() { SetSelectState(true); }
  virtual void OnUnselect() { SetSelectState(false); }
  virtual void OnHide() { SetHiddenState(true); }
  virtual void OnShow() { SetHiddenState(false); }
  // Opens the item; an item without children asks its tree for some and
  // stays closed when it gets none.
  virtual bool OnOpen();
  virtual bool OnClose();
  virtual void DetachTreeItem() { m_tree = nullptr; }

  // --------------------------------------------------------------- links
  KcTreeObj* GetTree() const { return m_tree; }
  KcGraphicCanvas* GetCanvas() const;
  KcTLItem* GetParent() const { return m_parent; }
  KcTLItem* GetFirstChild() const { return m_firstChild; }
  KcTLItem* GetLastChild() const { return m_lastChild; }
  KcTLItem* GetNextSib() const { return m_nextSib; }
  KcTLItem* GetPrevSib() const { return m_prevSib; }
  // The top of the parent chain (the item itself without a parent).
  KcTLItem* GetRoot() const;
  // The number of ancestors.
  int GetLevel() const;

  bool HasChildren() const { return m_firstChild != nullptr; }
  bool HasParent() const { return m_parent != nullptr; }
  bool IsLinked() const { return m_prevSib != nullptr || m_nextSib != nullptr; }
  bool IsParent(const KcTLItem* item) const { return item != nullptr && item->m_parent == this; }
  bool HasFocus() const { return (m_flags & StateFocus) != 0; }
  bool IsHidden() const { return (m_flags & StateHidden) != 0; }
  bool IsOpen() const { return (m_flags & StateOpen) != 0; }
  bool IsSelected() const { return (m_flags & StateSelected) != 0; }
  bool IsVisible() const { return (m_flags & StateInvisible) == 0; }
  // The item lies below this one.
  bool ContainsItem(const KcTLItem* item) const;
  // The item is one of this item's ancestors.
  bool IsDescendant(const KcTLItem* item) const;
  // The item lies below this one (null: false).
  bool IsAncestor(const KcTLItem* item) const;

  // ------------------------------------------------------------ structure
  // With a parent: the parent's AddChild; at the top level: before the
  // first (after the last) item of the sibling chain.
  void AddSibling(KcTLItem* item, bool atFront);
  // Makes the item this item's first (last) child. An item is never made
  // this item's child when it is this item or one of its ancestors.
  void AddChild(KcTLItem* item, bool atFront);
  void AddChildAfter(KcTLItem* item, KcTLItem* anchor);
  void AddChildBefore(KcTLItem* item, KcTLItem* anchor);
  void LinkAfter(KcTLItem* anchor);
  void LinkBefore(KcTLItem* anchor);
  void RemoveChild(KcTLItem* item);
  void DeleteChildren();
  int GetChildCount(bool deep) const;

  // ------------------------------------------------------------ traversal
  // The item, then (when the visitor wants them) its children in order.
  bool Traverse(KcTLItemVisitor* visitor);
  // The item and each following sibling.
  bool TraverseTopNode(KcTLItemVisitor* visitor);

  // --------------------------------------------------------- child button
  bool AddChildButton();
  void RemoveChildButton();
  // Whether the item is to show a child button (made with its object).
  bool IsChildButtonWanted() const { return m_buttonWanted; }
  // The button picture, or null.
  KcGraphicObj* GetChildButton() const;
  // Makes a wanted button that is missing and puts it at its place.
  void UpdateChildButton();

 protected:
  // The sink through which the child button reports its presses.
  class KcGlyphEventSink : public TGlyphEventSink<KcTLItem> {
   public:
    KcGlyphEventSink() : TGlyphEventSink<KcTLItem>(nullptr) {}
    // Unadvises every glyph of the table.
    ~KcGlyphEventSink() override;
    ULONG AddRef() override { return m_item != nullptr ? m_item->AddRef() : 1; }
    ULONG Release() override { return m_item != nullptr ? m_item->Release() : 1; }
    // A press on the owner's child button: the owner's OnButtonClick; true.
    bool HandleMouseEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KeMouseEvent event,
                          KeMouseButton button, UINT flags, const KcSPoint& point) override;
    void OnGlyphDestroyed(KcGlyph* glyph) override { m_cookies.RemoveConnectionPoint(glyph); }
    void UnadviseAll();

    KcTLItem* m_item = nullptr;
    KcCookieLookup m_cookies;
  };

  // Nothing: the item is deleted by KcItem::Release.
  void OnFinalRelease() override {}
  // Cuts the item's links and hands the references it holds to the release
  // loop; unadvises the sink's cookies.
  ~KcTLItem() override;

  // Each of the first three references the new item, then releases the old.
  void SetNextSib(KcTLItem* item);
  void SetFirstChild(KcTLItem* item);
  void SetLastChild(KcTLItem* item);
  void SetPrevSib(KcTLItem* item) { m_prevSib = item; }
  void SetFlag(WORD flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

  virtual bool CreateChildButton();
  // Closes an open item, opens a closed one, through the tree.
  virtual void OnButtonClick();
  // Takes the glyph out of the item's composite object for a box
  // computation; answers whether it was there.
  bool DetachFromComposite(KcGraphicObj* glyph);
  void AttachToComposite(KcGraphicObj* glyph);

  KcGlyphEventSink m_sink;

 private:
  friend class TGlyphEventSink<KcTLItem>;
  void ForgetGlyph(KcGlyph* glyph) { m_sink.m_cookies.RemoveConnectionPoint(glyph); }
  // The item is this item or one of its ancestors.
  bool WouldCycle(const KcTLItem* item) const;
  // Releases on the calling thread's loop.
  static void DeferRelease(KcTLItem* item);

  KcTreeObj* m_tree;
  WORD m_flags = 0;
  KcTLItem* m_prevSib = nullptr;
  KcTLItem* m_nextSib = nullptr;
  KcTLItem* m_parent = nullptr;
  KcTLItem* m_firstChild = nullptr;
  KcTLItem* m_lastChild = nullptr;
  bool m_buttonWanted = false;
  // The button glyph under m_buttonToken, kept here as every layout asks for
  // it; the glyph table holds its reference. Only CreateChildButton and
  // RemoveChildButton put or take the token.
  KcGraphicObj* m_button = nullptr;
};

// A walk over tree items.
class KcTLItemVisitor {
 public:
  KcTLItemVisitor() = default;
  KcTLItemVisitor(const KcTLItemVisitor&) = default;
  virtual ~KcTLItemVisitor() = default;
  // Whether to visit the item's children; true here.
  virtual bool TraverseChildren(KcTLItem*) { return true; }
  // False ends the traversal.
  virtual bool VisitItem(KcTLItem* item) = 0;
};

// Pre-order iteration from a start item: with `descend` into children, with
// `siblings` on to the start item's following siblings. Every item is
// visited, hidden, closed and invisible ones too.
template <class T>
class TTreeItemIter : public TIterator<T> {
 public:
  explicit TTreeItemIter(T* start, bool descend = true, bool siblings = true)
      : m_start(start), m_current(start), m_descend(descend), m_siblings(siblings) {}

  void First() override {
    m_current = m_start;
    m_stack.clear();
  }
  void Next() override {
    if (m_current == nullptr) return;
    if (m_descend && m_current->GetFirstChild() != nullptr) {
      m_stack.push_back(m_current);
      m_current = static_cast<T*>(m_current->GetFirstChild());
      return;
    }
    if (!m_siblings && m_stack.empty()) {
      m_current = nullptr;
      return;
    }
    m_current = static_cast<T*>(m_current->GetNextSib());
    while (m_current == nullptr) {
      if (m_stack.empty()) return;
      T* up = m_stack.back();
      m_stack.pop_back();
      if (!m_siblings && m_stack.empty()) return;
      m_current = static_cast<T*>(up->GetNextSib());
    }
  }
  bool IsDone() const override { return m_current == nullptr; }
  T* CurrentItem() const override { return m_current; }

 private:
  T* m_start;
  T* m_current;
  std::vector<T*> m_stack;
  bool m_descend;
  bool m_siblings;
};

// The item of the data-driven tree locators: a scale-and-translate
// transform through which the locator places and sizes it.
class KcStdTreeItem : public KcTLItem {
 public:
  explicit KcStdTreeItem(KcTreeObj* tree);

  // The view elevation over the x scale (the view elevation when either is
  // 0): an item drawn at half size counts as seen from twice as far.
  double GetItemElevation(double elevation) const override;
  // Sets the translation (inches) and moves the object by the change.
  void MoveItemTo(KcPropertyContext* context, double x, double y) override;
  KcSTTransform* GetSTTransform() const;
};
