/*
 * Presents a forest of tree items as one graphic object: it draws, hit-tests and measures them and
 * keeps selection, focus and links in step. Much of this rests on the visible order, a pre-order
 * walk that enters open items and passes over hidden ones, given by FindFirst and FindNext.
 * Opening or closing an item changes the item first, then redoes the layout, tells the notify sink
 * and compares the new box with a copy taken beforehand. The tree references the first top item,
 * and the links between items keep the rest alive. The data-driven locator at the end builds such
 * a forest from rows of keys and creates the links from children to parents.
 */
#include "gpk/axes/tree_locator.h"

#include <new>
#include <string>
#include <unordered_map>

#include "gpk/axes/layout_support.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/link_obj.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/props/field_variant.h"
#include "platform/afx/wnd.h"

namespace {

// Margins of an item scrolled into view, in inches.
constexpr double kScrollMargin = 0.125;
// The highlight of an item reaches this far past its rectangle.
constexpr int kHighlightGrow = 7;

// The first part replaces whatever the box held before, so an old extent cannot leak into the
// union; later parts only widen it.
void Accumulate(KcWBox& box, bool& started, const KcWBox& part) {
  if (started) {
    box.include(&part);
  } else {
    box = part;
    started = true;
  }
}

}  // namespace

// ----------------------------------------------------------- construction

KcTreeObj::KcTreeObj(KcGraphicCanvas* canvas) : KcDrawingLocator(canvas) {
  m_overlayLinks = new KcLinkObjDLP;
  if (m_links == nullptr) m_links = new KcLinkObjDLP;
}

// Links are emptied while the objects they connect still exist. The items are then detached, so
// one that someone else still references does not call back into a dead tree. The flag makes
// OnItemUnlinked return at once, and m_root is cleared before the release that may destroy the
// forest.
KcTreeObj::~KcTreeObj() {
  SetRedraw(false);
  m_destroying = true;
  EmptyLinks(m_links);
  EmptyLinks(m_overlayLinks);
  delete m_overlayLinks;
  m_overlayLinks = nullptr;
  m_selection.RemoveAll();
  for (KcTLItem* item : AllItems()) item->DetachTreeItem();
  if (m_root != nullptr) {
    KcTLItem* root = m_root;
    m_root = nullptr;
    root->Release();
  }
}

void KcTreeObj::EmptyLinks(KcLinkObjDLP* links) {
  if (links == nullptr) return;
  links->DisconnectLinks();
  links->RemoveAll();
}

// Takes a snapshot of the whole forest, closed and hidden items included, so callers can change
// items without disturbing an iterator. The pointers hold no references.
std::vector<KcTLItem*> KcTreeObj::AllItems() const {
  std::vector<KcTLItem*> items;
  for (TTreeItemIter<KcTLItem> it(m_root); !it.IsDone(); it.Next()) items.push_back(it.CurrentItem());
  return items;
}

// The new root is referenced before the old one is released, so setting the same root again does
// not destroy it. The focus is simply forgotten; no OnKillFocus is sent.
void KcTreeObj::SetRoot(KcTLItem* item) {
  m_selection.RemoveAll();
  if (item != nullptr) item->AddRef();
  KcTLItem* old = m_root;
  m_root = item;
  m_focus = nullptr;
  if (old != nullptr) old->Release();
  InvalidateAll();
}

void KcTreeObj::OnClearChildItems() {
  EmptyLinks(m_links);
  m_selection.RemoveAll();
  if (m_root != nullptr) {
    for (KcTLItem* item : AllItems()) item->DetachTreeItem();
    KcTLItem* root = m_root;
    m_root = nullptr;
    m_focus = nullptr;
    root->Release();
  }
  KcDrawingLocator::OnClearChildItems();
}

// ------------------------------------------------------------ visible order

KcTLItem* KcTreeObj::FindFirst() const {
  KcTLItem* item = m_root;
  while (item != nullptr && item->IsHidden()) item = item->GetNextSib();
  return item;
}

// Goes down into an open item first, then looks for a later sibling, then for one of each ancestor
// in turn. With A open over a closed A1, and B after A, the order is A, A1, B; children of A1 are
// left out. From a hidden item it moves on without entering its children.
KcTLItem* KcTreeObj::FindNext(const KcTLItem* item) const {
  if (item == nullptr) return nullptr;
  if (!item->IsHidden() && item->IsOpen()) {
    for (KcTLItem* child = item->GetFirstChild(); child != nullptr; child = child->GetNextSib())
      if (!child->IsHidden()) return child;
  }
  for (const KcTLItem* up = item; up != nullptr; up = up->GetParent()) {
    for (KcTLItem* next = up->GetNextSib(); next != nullptr; next = next->GetNextSib())
      if (!next->IsHidden()) return next;
  }
  return nullptr;
}

// Mirrors FindNext: the answer is the deepest last shown item under the previous sibling, or the
// parent when no shown sibling comes before. With A open over A1 and A2, and B after A, B leads to
// A2 and A1 leads to A. A hidden sibling or parent is stepped over by continuing from it.
KcTLItem* KcTreeObj::FindPrev(const KcTLItem* item) const {
  if (item == nullptr) return nullptr;
  const KcTLItem* from = item;
  for (;;) {
    KcTLItem* previous = from->GetPrevSib();
    if (previous == nullptr) {
      KcTLItem* parent = from->GetParent();
      if (parent == nullptr) return nullptr;
      if (!parent->IsHidden()) return parent;
      from = parent;
      continue;
    }
    if (previous->IsHidden()) {
      from = previous;
      continue;
    }
    // Down through the open items to the last visible descendant.
    KcTLItem* answer = previous;
    while (answer->IsOpen()) {
      KcTLItem* child = answer->GetLastChild();
      while (child != nullptr && child->IsHidden()) child = child->GetPrevSib();
      if (child == nullptr) break;
      answer = child;
    }
    return answer;
  }
}

KcTLItem* KcTreeObj::FindLast() const {
  if (m_root == nullptr) return nullptr;
  KcTLItem* last = m_root;
  for (KcTLItem* next = FindNext(last); next != nullptr; next = FindNext(next)) last = next;
  return last;
}

// Positions count from 0 in visible order; one past the end gives null, and a negative one gives
// the first item.
KcTLItem* KcTreeObj::FindPos(int n) const {
  KcTLItem* item = FindFirst();
  for (int i = 0; i < n && item != nullptr; ++i) item = FindNext(item);
  return item;
}

// Inverse of FindPos, found by walking from the start. An item that is hidden or lies in a closed
// parent is not met and gives -1.
int KcTreeObj::GetItemPos(const KcTLItem* item) const {
  if (item == nullptr) return -1;
  int position = 0;
  for (KcTLItem* walk = FindFirst(); walk != nullptr; walk = FindNext(walk), ++position)
    if (walk == item) return position;
  return -1;
}

KcTLItem* KcTreeObj::FindNextSib(const KcTLItem* item) const {
  if (item == nullptr) return nullptr;
  KcTLItem* next = item->GetNextSib();
  while (next != nullptr && next->IsHidden()) next = next->GetNextSib();
  return next;
}

KcTLItem* KcTreeObj::FindPrevSib(const KcTLItem* item) const {
  if (item == nullptr) return nullptr;
  KcTLItem* previous = item->GetPrevSib();
  while (previous != nullptr && previous->IsHidden()) previous = previous->GetPrevSib();
  return previous;
}

bool KcTreeObj::ContainsItem(const KcTLItem* item) const {
  return item != nullptr && m_root != nullptr && (item == m_root || m_root->ContainsItem(item));
}

// ------------------------------------------------------------- the glyph side

bool KcTreeObj::Drawable(const KcTLItem* item) {
  KcGraphicObj* object = item->GetItemObj();
  return item->IsVisible() && object != nullptr && object->Visible() && !object->Ignore();
}

void KcTreeObj::PerformDraw(KcDrawContext* context) {
  // Links go first so that items cover them, and overlay links last so that they lie on top.
  if (m_links != nullptr) m_links->Draw(context);
  for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) {
    if (!Drawable(item)) continue;
    KcGraphicObj* object = item->GetItemObj();
    if (context->OverlapsInvalidArea(&object->get_bbox())) object->PerformDraw(context);
  }
  if (m_overlayLinks != nullptr) m_overlayLinks->Draw(context);
  korvane::layout::SetHitArea(this, WorldBox());
}

// A shallow test is left to the base class. A deep one first rejects points outside the hit box,
// when one is set, to spare the search through the items; a hit inside then answers 2. With no
// hit, -1 tells that no box was set, otherwise the base class decides.
int KcTreeObj::HitTest(const KcSPoint& point, int deep) {
  if (deep == 0) return KcDrawingLocator::HitTest(point, deep);
  if (m_hitTestBoxSet != 0 && !m_hitTestBox.Contains(&point)) return 0;
  if (HitTestDeep(&point, static_cast<KeHitTestFilter>(3), nullptr) != nullptr) return 2;
  if (m_hitTestBoxSet == 0) return -1;
  return KcDrawingLocator::HitTest(point, deep);
}

// Forward order is the tree itself, links, items, overlay links, the same as drawing; backward
// order is the exact reverse, with the tree visited last. A false answer stops the remaining
// steps, but PopGlyph still runs, so the visitor's stack stays balanced.
bool KcTreeObj::Traverse(KcGlyphVisitor* visitor) {
  const bool forward = visitor->ForwardTraversal();
  if (forward && !visitor->VisitGraphicObj(this)) return false;
  bool result = true;
  if (visitor->TraverseChildren(static_cast<KcGraphicObj*>(this))) {
    visitor->PushGlyph(this);
    if (forward) {
      if (m_links != nullptr) result = m_links->Traverse(visitor);
      for (KcTLItem* item = FindFirst(); result && item != nullptr; item = FindNext(item))
        if (KcGraphicObj* object = item->GetItemObj()) result = object->Traverse(visitor);
      if (result && m_overlayLinks != nullptr) result = m_overlayLinks->Traverse(visitor);
    } else {
      if (m_overlayLinks != nullptr) result = m_overlayLinks->Traverse(visitor);
      for (KcTLItem* item = FindLast(); result && item != nullptr; item = FindPrev(item))
        if (KcGraphicObj* object = item->GetItemObj()) result = object->Traverse(visitor);
      if (result && m_links != nullptr) result = m_links->Traverse(visitor);
    }
    visitor->PopGlyph();
  }
  if (result && !forward) result = visitor->VisitGraphicObj(this);
  return result;
}

// Joins the boxes of the items in visible order, skipping objects that report 0. When none
// contributes, the answer is 0 and the world box keeps its former value.
int KcTreeObj::UpdateCompositeBox() {
  if (!Visible() || Ignore()) return 0;
  bool started = false;
  for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) {
    KcGraphicObj* object = item->GetItemObj();
    if (object == nullptr || object->UpdateCompositeBox() == 0) continue;
    Accumulate(ChangeWorldBox(), started, object->get_bbox());
  }
  m_corner = WorldBox().center();
  return started ? 1 : 0;
}

void KcTreeObj::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  ChangeWorldBox().Offset(offset);
  m_corner.Offset(offset);
  for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item))
    if (KcGraphicObj* object = item->GetItemObj()) object->Move(offset);
}

// ----------------------------------------------------- item boxes and rectangles

bool KcIsChildObj::VisitGraphicObj(KcGraphicObj* object) {
  if (object != m_target) return true;
  m_found = true;
  return false;
}

// Without links this is just the object's own box. With them it grows by the descendants reached
// through open items and by each link that has an end in one of them.
bool KcTreeObj::GetItemBoundingBox(KcTLItem* item, KcWBox& box, bool withLinks) const {
  // Open children are measured with an explicit stack, so a deep open
  // family costs no recursion.
  if (item == nullptr || item->GetItemObj() == nullptr) return false;
  box = item->GetItemObj()->get_bbox();
  if (!withLinks) return true;
  std::vector<KcTLItem*> pending{item};
  while (!pending.empty()) {
    KcTLItem* current = pending.back();
    pending.pop_back();
    KcGraphicObj* object = current->GetItemObj();
    if (object == nullptr) continue;
    if (current != item) box.include(&object->get_bbox());
    // A link may end at a part inside the item's object rather than at the object itself, so the
    // object's own glyphs are searched for the end too.
    auto touches = [object](KcGraphicObj* end) {
      if (end == nullptr) return false;
      if (end == object) return true;
      KcIsChildObj finder(end);
      object->Traverse(&finder);
      return finder.IsFound();
    };
    for (KcLinkObjDLP* links : {m_links, m_overlayLinks}) {
      if (links == nullptr) continue;
      for (POSITION position = links->GetHeadPosition(); position != nullptr;) {
        KcLinkObj* link = links->GetNext(position);
        if (link == nullptr || !(touches(link->GetFromObj()) || touches(link->GetToObj()))) continue;
        box.include(link->get_bbox());
      }
    }
    if (current->IsOpen())
      for (KcTLItem* child = current->GetLastChild(); child != nullptr; child = child->GetPrevSib())
        pending.push_back(child);
  }
  return true;
}

bool KcTreeObj::GetItemRect(KcTLItem* item, CRect& rect, bool withLinks) const {
  KcWBox box;
  if (!GetItemBoundingBox(item, box, withLinks) || m_canvas == nullptr) return false;
  KcSBox screen;
  m_canvas->Convert(box, screen);
  rect = screen;
  return true;
}

// Tests the boxes in visible order, so where two overlap the earlier item wins. The rectangle is
// written only on a hit and leaves out links and children.
KcTLItem* KcTreeObj::PointToItem(const CPoint& point, CRect* rect) const {
  if (m_canvas == nullptr) return nullptr;
  KcWPoint world;
  m_canvas->Convert(KcSPoint(point.x, point.y), world);
  for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) {
    KcGraphicObj* object = item->GetItemObj();
    if (object == nullptr || !object->get_bbox().Contains(&world)) continue;
    if (rect != nullptr) GetItemRect(item, *rect, false);
    return item;
  }
  return nullptr;
}

void KcTreeObj::InvalidateItem(KcTLItem* item) {
  CRect rect;
  if (GetItemRect(item, rect, true)) InvalidateRect(&rect, true);
}

void KcTreeObj::UpdateHighlightState(KcTLItem* item, bool, bool) {
  CRect rect;
  if (!GetItemRect(item, rect, false)) return;
  // The highlight lies outside the object, so a rectangle from 10 to 50 is invalidated from 3 to
  // 57.
  rect.InflateRect(kHighlightGrow, kHighlightGrow);
  InvalidateRect(&rect, true);
}

void KcTreeObj::InvalidateAll() {
  if (GetRedraw()) InvalidateRect(nullptr, true);
}

// --------------------------------------------------------- selection and focus

void KcTreeObj::SelectItem(KcTLItem* item, bool scroll) {
  // An item already in the list is skipped, which keeps the selection free of duplicates.
  if (item == nullptr || m_selection.Find(item) != nullptr) return;
  item->OnSelect();
  UpdateHighlightState(item, true, false);
  if (scroll) ScrollIntoView(item, kScrollMargin, kScrollMargin);
  m_selection.AddTail(item);
}

void KcTreeObj::UnselectItem(KcTLItem* item) {
  if (item == nullptr) return;
  if (item->IsSelected()) {
    item->OnUnselect();
    UpdateHighlightState(item, true, false);
  }
  m_selection.Remove(item);
}

void KcTreeObj::UnselectAll() {
  if (m_selection.IsEmpty()) return;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    KcTLItem* item = m_selection.GetNext(position);
    item->OnUnselect();
    UpdateHighlightState(item, true, false);
  }
  m_selection.RemoveAll();
}

void KcTreeObj::SetFocusItem(KcTLItem* item, bool scroll) {
  if (item == m_focus) return;
  // A hidden item cannot take the focus; the next shown item gets it, or else the previous one.
  // Both searches return items that are not hidden, so the call nests only once. With none to be
  // found, the focus stays where it is.
  if (item != nullptr && item->IsHidden()) {
    KcTLItem* other = FindNext(item);
    if (other == nullptr) other = FindPrev(item);
    if (other != nullptr) SetFocusItem(other, scroll);
    return;
  }
  KcTLItem* old = m_focus;
  if (old != nullptr) {
    old->OnKillFocus(item);
    UpdateHighlightState(old, false, true);
  }
  m_focus = item;
  if (item == nullptr) return;
  item->OnSetFocus(old);
  UpdateHighlightState(item, false, true);
  if (scroll) ScrollIntoView(item, kScrollMargin, kScrollMargin);
}

// -------------------------------------------------------- opening and closing

void KcTreeObj::PerformUpdateLayout() {
  // A sink that answers true has done the layout itself, and the tree's own is skipped.
  if (GetNotifySink() != nullptr && GetNotifySink()->OnUpdateLayout(this)) return;
  KcPropertyContext context;
  UpdateLayout(&context);
}

void KcTreeObj::OnExtentChange() {
  if (GetNotifySink() != nullptr) GetNotifySink()->OnExtentChange(this);
}

void KcTreeObj::OnLayoutChange() {
  if (GetNotifySink() != nullptr) GetNotifySink()->OnLayoutChange(this);
  InvalidateAll();
}

bool KcTreeObj::BoxChanged(const KcWBox& before) const {
  return before.left() != WorldBox().left() || before.right() != WorldBox().right() ||
         before.top() != WorldBox().top() || before.bottom() != WorldBox().bottom();
}

// Expects the box copied before the item changed. The layout must run before UpdateCompositeBox,
// as the box is built from the placed objects. If the right edge moves from 4 to 6, the extent
// change is reported before the layout change; with equal edges only the latter is.
void KcTreeObj::AfterStateChange(const KcWBox& before) {
  PerformUpdateLayout();
  if (GetNotifySink() != nullptr) GetNotifySink()->OnItemStateChange(this);
  UpdateCompositeBox();
  if (BoxChanged(before)) OnExtentChange();
  OnLayoutChange();
}

bool KcTreeObj::OpenItem(KcTLItem* item, bool scroll) {
  if (item == nullptr) return false;
  const KcWBox before = WorldBox();
  if (!item->OnOpen()) return false;
  if (scroll) ScrollIntoView(item, kScrollMargin, kScrollMargin);
  AfterStateChange(before);
  return true;
}

bool KcTreeObj::CloseItem(KcTLItem* item) {
  if (item == nullptr) return false;
  const KcWBox before = WorldBox();
  if (!item->OnClose()) return false;
  // A focused child is about to leave the visible order, so the closing item takes the focus over.
  if (m_focus != nullptr && m_focus->GetParent() == item) SetFocusItem(item, false);
  // Gathered first, because UnselectItem removes entries from the list being walked.
  std::vector<KcTLItem*> children;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    KcTLItem* selected = m_selection.GetNext(position);
    if (selected->GetParent() == item) children.push_back(selected);
  }
  for (KcTLItem* child : children) UnselectItem(child);
  AfterStateChange(before);
  return true;
}

void KcTreeObj::SetHiddenState(KcTLItem* item, bool shown, bool redraw) {
  if (item == nullptr || item->IsHidden() == !shown) return;
  if (shown)
    item->OnShow();
  else
    item->OnHide();
  // OnShow and OnHide are virtual and may leave the flag as it was; then nothing has changed and
  // nothing is reported.
  if (item->IsHidden() == shown) return;
  if (GetNotifySink() != nullptr) GetNotifySink()->OnItemStateChange(this);
  PerformUpdateLayout();
  UpdateCompositeBox();
  OnExtentChange();
  if (!shown && item == m_focus) {
    // The focus moves on from the hidden item.
    KcTLItem* other = FindNext(item);
    if (other == nullptr) other = FindPrev(item);
    SetFocusItem(other, redraw);
  }
  // Calls the sink directly, because the tree's OnLayoutChange would also invalidate everything
  // and ignore `redraw`.
  if (GetNotifySink() != nullptr) GetNotifySink()->OnLayoutChange(this);
  if (redraw) InvalidateRect(nullptr, true);
}

// ------------------------------------------------------------- notifications

void KcTreeObj::OnItemUnlinked(KcTLItem* item) {
  // In the destructor the tree is already taking itself apart, so neither layout nor bookkeeping
  // may start from here.
  if (m_destroying || item == nullptr) return;
  m_selection.Remove(item);
  if (m_focus == item) m_focus = nullptr;
  if (m_root == item) {
    // The root's own reference goes; the item keeps itself alive until its
    // Unlink has finished.
    m_root = nullptr;
    item->Release();
  }
  // With redraw off no layout runs here, so a batch of unlinks does not pay for one per item.
  if (GetRedraw()) {
    PerformUpdateLayout();
    InvalidateAll();
  }
}

void KcTreeObj::OnItemContentChanged(KcTLItem*) {
  if (!GetRedraw()) return;
  PerformUpdateLayout();
  InvalidateAll();
}

// --------------------------------------------------------- the data-driven tree

bool KcTreeLocator::CreateParentChildLinks(KcPropertyContext* context, bool rebuild) {
  if (m_links == nullptr) {
    m_links = new (std::nothrow) KcLinkObjDLP;
    if (m_links == nullptr) return false;
  } else if (rebuild) {
    // Without `rebuild` the existing links stay and new ones are added behind them.
    EmptyLinks(m_links);
  }
  try {
    for (KcTLItem* item = FindFirst(); item != nullptr; item = FindNext(item)) {
      KcTLItem* parent = item->GetParent();
      if (parent == nullptr || !item->IsVisible() || !parent->IsVisible()) continue;
      if (item->GetBoundedObj() == nullptr || parent->GetBoundedObj() == nullptr) continue;
      const KcConnectionPointObjDLP* points = item->GetBoundedObj()->GetConnectionPointList();
      if (points == nullptr || points->IsEmpty()) continue;
      // Remembered in a variable so that the pop matches the push for this item.
      const bool pushed = context != nullptr && parent->GetTransform() != nullptr;
      if (pushed) context->PushTransform(parent->GetTransform());
      for (POSITION position = points->GetHeadPosition(); position != nullptr;) {
        KcConnectionPointObj* point = points->GetNext(position);
        if (point == nullptr || !point->CanCreateLink()) continue;
        KcConnectionPointObj* target = item->GetParentConnectionObj(point);
        if (target == nullptr) continue;
        KcLinkObj* link = point->CreateLink(context, target);
        if (link == nullptr) continue;
        m_links->AddTail(link);
        // The creation reference goes; the list keeps the link.
        link->Release();
      }
      if (pushed) context->PopTransform();
    }
  } catch (CMemoryException* error) {
    error->Delete();
    return false;
  }
  return true;
}

bool KcTreeLocator::SetOtherProperty(KcPropertyContext* context, const CString& identifier,
                                     LONG dispId, KcFieldVariant& value) {
  if (dispId != ParentColumnDispId && dispId != ChildColumnDispId)
    return korvane::layout::UnknownProperty(context, identifier, dispId);
  CString text;
  if (!value.GetString(text))
    return korvane::layout::BadType(this, context, identifier, dispId, value, SFString);
  (dispId == ParentColumnDispId ? m_parentColumn : m_childColumn) = text;
  return true;
}

bool KcTreeLocator::SetClippedNumber(KcPropertyContext* context, const CString& identifier,
                                     LONG dispId, KcFieldVariant& value, bool percentage,
                                     UINT flags, double& stored) {
  double number = 0;
  const bool read = percentage ? value.GetPercentage(number) : value.GetFloat(number);
  if (!read)
    return korvane::layout::BadType(this, context, identifier, dispId, value,
                                    percentage ? SFPercentage : SFFloat);
  if (!GetClippedDouble(context, identifier, dispId, number, flags, &number)) return false;
  // Written only after reading and range check have both succeeded, so a rejected value leaves the
  // old setting in place.
  stored = number;
  return true;
}

bool KcTreeLocator::GetColumnProperty(LONG dispId, KcFieldVariant& value) const {
  if (dispId == ParentColumnDispId) value.SetString(m_parentColumn);
  else if (dispId == ChildColumnDispId) value.SetString(m_childColumn);
  else return false;
  return true;
}

// Works in two passes, as a row may name a parent that comes later. For the key and parent pairs
// (1, none), (2, 1), (2, 9), (3, 7), items 1 and 3 become top items and 2 goes below 1. The third
// row shares item 2 and its parent key is ignored; 7 is no known key, so 3 stays on top. The
// result has one entry per row, each with a reference of its own that the caller has to release.
std::vector<KcTLItem*> KcTreeLocator::BuildForest(const std::vector<KcTreeRowKeys>& rows,
                                                  double elevation) {
  auto keyOf = [](const CString& text) {
    // Keys are trimmed, so padding does not keep a child from finding its parent.
    CString trimmed(text);
    trimmed.Trim();
    return std::string(trimmed.GetString(), trimmed.GetLength());
  };
  std::unordered_map<std::string, KcTLItem*> byKey;
  std::vector<KcTLItem*> items(rows.size(), nullptr);
  std::vector<bool> first(rows.size(), false);
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string key = keyOf(rows[i].key);
    auto found = byKey.find(key);
    if (found == byKey.end()) {
      auto* item = dynamic_cast<KcTLItem*>(CreateItem());
      // The row's entry stays null and the key stays unknown, so a later row with the same key
      // tries again.
      if (item == nullptr) continue;
      found = byKey.emplace(key, item).first;
      first[i] = true;
    }
    items[i] = found->second;
    items[i]->AddRef();
  }
  KcTLItem* firstTop = nullptr;
  KcTLItem* lastTop = nullptr;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!first[i]) continue;
    KcTLItem* item = items[i];
    // If A names B as its parent and B names A, A goes below B first; when B's turn comes, A is
    // already its descendant, so B becomes a top item.
    const std::string parentKey = keyOf(rows[i].parentKey);
    auto parent = parentKey.empty() ? byKey.end() : byKey.find(parentKey);
    // An item never goes below itself or one of its descendants (an item
    // without children has none, which spares the walk up).
    if (parent != byKey.end() && parent->second != item &&
        !(item->HasChildren() && parent->second->IsDescendant(item))) {
      parent->second->AddChild(item, false);
      continue;
    }
    if (lastTop == nullptr)
      firstTop = item;
    else
      item->LinkAfter(lastTop);
    lastTop = item;
  }
  // References the first top item; the others hang on it through their sibling links, so the
  // creation references can be dropped after this and not before.
  SetRoot(firstTop);
  // The creation references go; the links and the rows hold the items.
  for (auto& entry : byKey) entry.second->Release();
  InitializeItems(elevation);
  return items;
}
