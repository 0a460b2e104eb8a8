/*
 * Keeps a forest of tree items tied together by parent, child and sibling pointers, and gives an
 * item an optional picture that opens and closes it. Structural edits go through the link methods,
 * which take new references before they give up old ones and then repair the back pointers, which
 * hold none. The open, selected, focus and hidden setters change a flag first and tell the owning
 * tree afterwards. A press on the picture travels from its connection point through the sink to
 * the item and on to the tree, which decides on opening or closing. An item can outlive its tree,
 * so the tree pointer is checked for null before use.
 */
#include "gpk/axes/tl_item.h"

#include <new>

#include "gpk/axes/layout_support.h"
#include "gpk/axes/tree_locator.h"
#include "gpk/canvas/glyph_connection_point.h"
#include "gpk/canvas/transforms.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/picture_obj.h"
#include "platform/afx/wnd.h"

const char* const KcTLItem::m_buttonToken = "__childButton";

namespace {

constexpr COLORREF kButtonMask = RGB(255, 0, 255);

}  // namespace

// ------------------------------------------------------------ cookie table

bool KcCookieLookup::FindCookie(KcGlyph* glyph, ULONG_PTR& cookie) const {
  void* value = nullptr;
  if (!Lookup(glyph, value)) return false;
  cookie = reinterpret_cast<ULONG_PTR>(value);
  return true;
}

bool KcCookieLookup::RemoveConnectionPoint(KcGlyph* glyph) { return RemoveKey(glyph) != FALSE; }

void KcCookieLookup::InsertKeyAndValue(KcGlyph* glyph, ULONG_PTR cookie) {
  SetAt(glyph, reinterpret_cast<void*>(cookie));
}

// ------------------------------------------------------------------ the sink

KcTLItem::KcGlyphEventSink::~KcGlyphEventSink() { UnadviseAll(); }

// Cancels each advise at the glyph that gave the cookie. The keys are bare pointers and stay
// usable because OnGlyphDestroyed removes a dying glyph. Emptying the table makes a second call do
// nothing, which matters as both the item's and the sink's destructor come here.
void KcTLItem::KcGlyphEventSink::UnadviseAll() {
  for (POSITION position = m_cookies.GetStartPosition(); position != nullptr;) {
    void* key = nullptr;
    void* value = nullptr;
    m_cookies.GetNextAssoc(position, key, value);
    static_cast<KcGlyph*>(key)->GetGlyphConnectionPoint()->Unadvise(reinterpret_cast<ULONG_PTR>(value));
  }
  m_cookies.RemoveAll();
}

bool KcTLItem::KcGlyphEventSink::HandleMouseEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>*,
                                                  KeMouseEvent event, KeMouseButton, UINT,
                                                  const KcSPoint&) {
  if (event != static_cast<KeMouseEvent>(0) || m_item == nullptr || glyph == nullptr) return false;
  if (glyph != m_item->GetChildButton()) return false;
  m_item->OnButtonClick();
  return true;
}

// ------------------------------------------------------------ the release loop

void KcTLItem::DeferRelease(KcTLItem* item) {
  if (item == nullptr) return;
  // The first release on a thread drains; releases that it triggers only
  // queue, so dropping a forest is a loop, not a recursion.
  thread_local std::vector<KcTLItem*> pending;
  thread_local bool draining = false;
  // If A holds B and B holds C, releasing A queues it and starts the loop. A's destructor comes
  // back here with B, which is queued and returns at once; the loop then takes B and later C from
  // the same stack depth.
  pending.push_back(item);
  if (draining) return;
  draining = true;
  while (!pending.empty()) {
    // The entry leaves the vector before its release, because that release can push more entries
    // and move the storage.
    KcTLItem* next = pending.back();
    pending.pop_back();
    next->Release();
  }
  draining = false;
}

// ----------------------------------------------------------------- the item

KcTLItem::KcTLItem(KcTreeObj* tree) : m_tree(tree) {}

// The order matters. The sink is unadvised first, then neighbours and children lose their pointers
// to this item, then the owned links are copied and cleared. The references go last, since a
// release can run another item's destructor. The last child is referenced through m_lastChild as
// well as through its chain, so both ends are released.
KcTLItem::~KcTLItem() {
  m_sink.UnadviseAll();
  // Whoever still points at the item forgets it.
  if (m_prevSib != nullptr && m_prevSib->m_nextSib == this) m_prevSib->m_nextSib = nullptr;
  if (m_nextSib != nullptr) m_nextSib->m_prevSib = nullptr;
  for (KcTLItem* child = m_firstChild; child != nullptr; child = child->m_nextSib)
    if (child->m_parent == this) child->m_parent = nullptr;
  KcTLItem* next = m_nextSib;
  KcTLItem* first = m_firstChild;
  KcTLItem* last = m_lastChild;
  m_nextSib = m_firstChild = m_lastChild = nullptr;
  m_prevSib = m_parent = nullptr;
  DeferRelease(next);
  DeferRelease(first);
  DeferRelease(last);
}

KcGraphicCanvas* KcTLItem::GetCanvas() const {
  return m_tree != nullptr ? static_cast<KcGraphicObj*>(m_tree)->GetCanvas() : nullptr;
}

KcTLItem* KcTLItem::GetRoot() const {
  const KcTLItem* item = this;
  while (item->m_parent != nullptr && item->m_parent != item) item = item->m_parent;
  return const_cast<KcTLItem*>(item);
}

// A top item gives 0, its child 1, its grandchild 2. The comparison with `this` ends the count if
// the parent chain leads back to the start.
int KcTLItem::GetLevel() const {
  int level = 0;
  for (const KcTLItem* item = m_parent; item != nullptr && item != this; item = item->m_parent) ++level;
  return level;
}

// References the new item before releasing the old one: if the same item is passed in again, the
// opposite order could destroy it in between. The member is updated before the release, so a
// destructor that runs there sees the new link.
void KcTLItem::SetNextSib(KcTLItem* item) {
  if (item != nullptr) item->AddRef();
  KcTLItem* old = m_nextSib;
  m_nextSib = item;
  if (old != nullptr) old->Release();
}

void KcTLItem::SetFirstChild(KcTLItem* item) {
  if (item != nullptr) item->AddRef();
  KcTLItem* old = m_firstChild;
  m_firstChild = item;
  if (old != nullptr) old->Release();
}

void KcTLItem::SetLastChild(KcTLItem* item) {
  if (item != nullptr) item->AddRef();
  KcTLItem* old = m_lastChild;
  m_lastChild = item;
  if (old != nullptr) old->Release();
}

// ------------------------------------------------------------------ structure

bool KcTLItem::WouldCycle(const KcTLItem* item) const {
  // Only an item with children can be an ancestor: a leaf spares the walk.
  return item == this || (item->HasChildren() && IsDescendant(item));
}

// Null, this item and its ancestors are turned away silently. With children A and B, adding X at
// the front gives X, A, B: X references A, A points back to X and m_firstChild moves to X. In an
// empty list both ends become X. Former neighbours are not updated, so an item sitting in another
// chain has to be unlinked first.
void KcTLItem::AddChild(KcTLItem* item, bool atFront) {
  if (item == nullptr || WouldCycle(item)) return;
  item->AddRef();  // held while the links change hands
  item->m_parent = this;
  if (atFront) {
    item->SetNextSib(m_firstChild);
    item->m_prevSib = nullptr;
    if (m_firstChild != nullptr) m_firstChild->m_prevSib = item;
    SetFirstChild(item);
    if (m_lastChild == nullptr) SetLastChild(item);
  } else {
    item->m_prevSib = m_lastChild;
    item->SetNextSib(nullptr);
    // The old tail is reached through m_lastChild, so this comes before SetLastChild moves that
    // pointer.
    if (m_lastChild != nullptr) m_lastChild->SetNextSib(item);
    SetLastChild(item);
    if (m_firstChild == nullptr) SetFirstChild(item);
  }
  item->Release();
}

void KcTLItem::AddSibling(KcTLItem* item, bool atFront) {
  if (item == nullptr || item == this) return;
  if (m_parent != nullptr) {
    m_parent->AddChild(item, atFront);
    return;
  }
  if (atFront) {
    KcTLItem* first = this;
    while (first->m_prevSib != nullptr) first = first->m_prevSib;
    item->LinkBefore(first);
  } else {
    KcTLItem* last = this;
    while (last->m_nextSib != nullptr) last = last->m_nextSib;
    item->LinkAfter(last);
  }
}

void KcTLItem::AddChildAfter(KcTLItem* item, KcTLItem* anchor) {
  if (item == nullptr) return;
  if (anchor == nullptr) {
    AddChild(item, false);
    return;
  }
  if (WouldCycle(item)) return;
  item->m_parent = this;
  item->LinkAfter(anchor);
}

void KcTLItem::AddChildBefore(KcTLItem* item, KcTLItem* anchor) {
  if (item == nullptr) return;
  if (anchor == nullptr) {
    AddChild(item, true);
    return;
  }
  if (WouldCycle(item)) return;
  item->m_parent = this;
  item->LinkBefore(anchor);
}

// For A, C with B linked after A: B references C, A swaps its reference from C to B, and C points
// back to B. If A let go of C first, nothing might hold C any more. The parent comes from the
// anchor, and its last child changes only when this item became the tail.
void KcTLItem::LinkAfter(KcTLItem* anchor) {
  if (anchor == nullptr || anchor == this) return;
  AddRef();
  SetNextSib(anchor->m_nextSib);
  m_prevSib = anchor;
  anchor->SetNextSib(this);
  if (m_nextSib != nullptr) m_nextSib->m_prevSib = this;
  m_parent = anchor->m_parent;
  if (m_parent != nullptr && m_nextSib == nullptr) m_parent->SetLastChild(this);
  Release();
}

void KcTLItem::LinkBefore(KcTLItem* anchor) {
  if (anchor == nullptr || anchor == this) return;
  AddRef();
  KcTLItem* previous = anchor->m_prevSib;
  m_prevSib = previous;
  SetNextSib(anchor);
  anchor->m_prevSib = this;
  if (previous != nullptr) previous->SetNextSib(this);
  m_parent = anchor->m_parent;
  if (m_parent != nullptr && m_prevSib == nullptr) m_parent->SetFirstChild(this);
  Release();
}

// Holds itself throughout, because the parent and the previous sibling may give up the last
// outside references before the tree is told. In A, B, C, unlinking B makes C point back to A and
// A reference C; only then does B drop its own hold on C. The item's children stay attached to it.
void KcTLItem::Unlink() {
  AddRef();
  if (m_parent != nullptr) {
    if (m_parent->m_firstChild == this) m_parent->SetFirstChild(m_nextSib);
    if (m_parent->m_lastChild == this) m_parent->SetLastChild(m_prevSib);
  }
  KcTLItem* previous = m_prevSib;
  KcTLItem* next = m_nextSib;
  if (next != nullptr) next->m_prevSib = previous;
  if (previous != nullptr) previous->SetNextSib(next);
  m_prevSib = nullptr;
  SetNextSib(nullptr);
  if (m_tree != nullptr) m_tree->OnItemUnlinked(this);
  Release();
}

void KcTLItem::RemoveChild(KcTLItem* item) {
  if (item != nullptr && item->m_parent == this) item->Unlink();
}

void KcTLItem::DeleteChildren() {
  while (m_firstChild != nullptr) m_firstChild->Unlink();
}

int KcTLItem::GetChildCount(bool deep) const {
  // A walk with an explicit stack: deep trees count without recursion.
  int count = 0;
  // Shallow mode pushes nothing further, so only direct children count. With two children, one
  // having three of its own, the answer is 2, or 5 when deep.
  std::vector<const KcTLItem*> pending{this};
  while (!pending.empty()) {
    const KcTLItem* item = pending.back();
    pending.pop_back();
    for (const KcTLItem* child = item->m_firstChild; child != nullptr; child = child->m_nextSib) {
      ++count;
      if (deep) pending.push_back(child);
    }
  }
  return count;
}

bool KcTLItem::ContainsItem(const KcTLItem* item) const {
  return item != nullptr && item != this && item->IsDescendant(this);
}

bool KcTLItem::IsDescendant(const KcTLItem* item) const {
  if (item == nullptr) return false;
  for (const KcTLItem* up = m_parent; up != nullptr; up = up->m_parent) {
    if (up == item) return true;
    if (up->m_parent == up) break;
  }
  return false;
}

bool KcTLItem::IsAncestor(const KcTLItem* item) const {
  return item != nullptr && item->IsDescendant(this);
}

// ------------------------------------------------------------------ traversal

bool KcTLItem::Traverse(KcTLItemVisitor* visitor) {
  // False from VisitItem ends the entire walk, whereas false from TraverseChildren skips only this
  // item's subtree and lets its siblings go on.
  if (!visitor->VisitItem(this)) return false;
  if (!visitor->TraverseChildren(this)) return true;
  for (KcTLItem* child = m_firstChild; child != nullptr; child = child->m_nextSib)
    if (!child->Traverse(visitor)) return false;
  return true;
}

bool KcTLItem::TraverseTopNode(KcTLItemVisitor* visitor) {
  for (KcTLItem* item = this; item != nullptr; item = item->m_nextSib)
    if (!item->Traverse(visitor)) return false;
  return true;
}

// --------------------------------------------------------------------- states

void KcTLItem::OpenChildren(bool all) {
  // The flag is set directly rather than through OnOpen, so the tree is not asked to create
  // children for the leaves.
  for (TTreeItemIter<KcTLItem> it(this, true, false); !it.IsDone(); it.Next())
    if (all || it.CurrentItem()->HasChildren()) it.CurrentItem()->SetOpenState(true);
}

void KcTLItem::CloseChildren(bool all) {
  for (TTreeItemIter<KcTLItem> it(this, true, false); !it.IsDone(); it.Next())
    if (all || it.CurrentItem()->HasChildren()) it.CurrentItem()->SetOpenState(false);
}

void KcTLItem::SetFocusState(bool focus) {
  SetFlag(StateFocus, focus);
  if (m_tree != nullptr) m_tree->OnStateChanged(this);
}

void KcTLItem::SetHiddenState(bool hidden) {
  SetFlag(StateHidden, hidden);
  if (m_tree != nullptr) m_tree->OnStateChanged(this);
}

void KcTLItem::SetSelectState(bool selected) {
  SetFlag(StateSelected, selected);
  if (m_tree != nullptr) m_tree->OnStateChanged(this);
}

void KcTLItem::SetOpenState(bool open) {
  SetFlag(StateOpen, open);
  if (auto* button = dynamic_cast<KcPictureObj*>(GetChildButton())) {
    button->SelectImage(open ? 1 : 0);
    KcGraphicCanvas* canvas = button->GetCanvas();
    CWnd* window = canvas != nullptr ? canvas->GetHostWindow() : nullptr;
    if (window != nullptr && window->GetSafeHwnd() != nullptr) {
      KcSBox area;
      canvas->Convert(button->get_bbox(), area);
      CRect rect = area;
      window->InvalidateRect(&rect, FALSE);
    }
  }
  if (m_tree != nullptr) m_tree->OnStateChanged(this);
}

void KcTLItem::SetVisibleState(bool visible) {
  if (IsVisible() == visible) return;
  // The flag is stored inverted, so a new item, which has no flags set, is visible.
  SetFlag(StateInvisible, !visible);
  if (KcGraphicObj* object = GetItemObj()) {
    object->OnAncestorVisibilityChange(nullptr, visible);
    object->NotifyDescendantsOfVisibilityChange(visible);
  }
}

bool KcTLItem::OnOpen() {
  if (!HasChildren() && (m_tree == nullptr || !m_tree->CreateChildren(this))) return false;
  SetOpenState(true);
  return true;
}

bool KcTLItem::OnClose() {
  SetOpenState(false);
  return true;
}

// ------------------------------------------------------- connection points

KcConnectionPointObj* KcTLItem::GetParentConnectionObj(const KcConnectionPointObj* own) const {
  if (!IsVisible() || m_parent == nullptr || !m_parent->IsVisible()) return nullptr;
  return GetConnectionObj(m_parent, own);
}

KcConnectionPointObj* KcTLItem::GetPrevSibConnectionObj(const KcConnectionPointObj* own) const {
  // The nearest visible sibling decides: whatever GetConnectionObj answers for it is final, and no
  // earlier one is tried.
  if (!IsVisible()) return nullptr;
  for (const KcTLItem* previous = m_prevSib; previous != nullptr; previous = previous->m_prevSib)
    if (previous->IsVisible()) return GetConnectionObj(previous, own);
  return nullptr;
}

// ---------------------------------------------------------------- the button

bool KcTLItem::GetChildButtonPos(KcWPoint&) const { return false; }

KcGraphicObj* KcTLItem::GetChildButton() const { return m_button; }

bool KcTLItem::AddChildButton() {
  m_buttonWanted = true;
  return GetItemObj() == nullptr || CreateChildButton();
}

// Needs a canvas and a composite object unless the button exists already. The new picture starts
// with a reference owned by this method; AddObj stores it under the token, m_button relies on that
// stored reference, and the final Release gives up the first one. A picture without an image, or
// one AddObj turns down, is released and m_button stays null.
bool KcTLItem::CreateChildButton() {
  if (GetChildButton() != nullptr) return true;
  auto* composite = dynamic_cast<KcCompositeObj*>(GetItemObj());
  if (GetCanvas() == nullptr || composite == nullptr) return false;
  auto* picture = new (std::nothrow)
      KcPictureObj(GetCanvas(), kButtonBitmap, kButtonImageWidth, IsOpen() ? 1 : 0, kButtonMask);
  if (picture == nullptr) return false;
  if (picture->GetImage() == nullptr || !AddObj(m_buttonToken, picture)) {
    picture->Release();
    return false;
  }
  m_button = picture;
  picture->SetFixedSize(true);
  AttachToComposite(picture);
  ULONG_PTR cookie = 0;
  if (!m_sink.m_cookies.FindCookie(picture, cookie)) {
    // The sink forwards its reference counting to m_item, so the owner must be set before Advise
    // gets hold of the sink.
    m_sink.m_item = this;
    if (picture->GetGlyphConnectionPoint()->Advise(&m_sink, &cookie))
      m_sink.m_cookies.InsertKeyAndValue(picture, cookie);
  }
  picture->Release();
  return true;
}

// Clears the wish first, so UpdateChildButton does not make the button anew. RemoveObj comes last,
// because the table's reference keeps the glyph alive while the sink and the composite let go of
// it.
void KcTLItem::RemoveChildButton() {
  m_buttonWanted = false;
  KcGraphicObj* button = GetChildButton();
  if (button == nullptr) return;
  m_sink.UnadviseAll();
  DetachFromComposite(button);
  m_button = nullptr;
  RemoveObj(m_buttonToken);
}

void KcTLItem::UpdateChildButton() {
  auto* picture = dynamic_cast<KcPictureObj*>(GetChildButton());
  if (picture == nullptr) {
    if (!m_buttonWanted) return;
    CreateChildButton();
    picture = dynamic_cast<KcPictureObj*>(GetChildButton());
    if (picture == nullptr) return;
  }
  KcWPoint position;
  if (GetChildButtonPos(position)) picture->SetWorldLocation(position);
}

void KcTLItem::OnButtonClick() {
  if (m_tree == nullptr) return;
  m_tree->UnselectAll();
  if (IsOpen())
    m_tree->CloseItem(this);
  else
    m_tree->OpenItem(this, false);
}

bool KcTLItem::DetachFromComposite(KcGraphicObj* glyph) {
  auto* composite = dynamic_cast<KcCompositeObj*>(GetItemObj());
  if (glyph == nullptr || composite == nullptr || composite->GetObjects() == nullptr) return false;
  if (!composite->GetObjects()->Remove(glyph)) return false;
  return true;
}

void KcTLItem::AttachToComposite(KcGraphicObj* glyph) {
  auto* composite = dynamic_cast<KcCompositeObj*>(GetItemObj());
  if (glyph == nullptr || composite == nullptr) return;
  if (composite->GetObjects() == nullptr) {
    const KcGraphicObjDLP none;
    composite->SetChildObjects(&none);
  }
  if (composite->GetObjects() == nullptr) return;
  composite->GetObjects()->AddTail(glyph);
  glyph->SetParent(composite);
}

// Takes the button out of the composite so that it does not count in the box, measures, and puts
// it back at the tail. The extra reference keeps it alive while it is out of the list. A button
// that was not in the list is not added, which avoids a stray entry.
void KcTLItem::UpdateBoundingBox(KcPropertyContext* context) {
  KcGraphicObj* button = GetChildButton();
  if (button != nullptr) button->AddRef();
  const bool detached = DetachFromComposite(button);
  if (detached) GetItemObj()->UpdateCompositeBox();
  KcItem::UpdateBoundingBox(context);
  if (detached) AttachToComposite(button);
  if (button != nullptr) button->Release();
}

// ------------------------------------------------------ the standard item

KcStdTreeItem::KcStdTreeItem(KcTreeObj* tree) : KcTLItem(tree) {
  auto* transform = new (std::nothrow) KcSTTransform;
  if (transform == nullptr) AfxThrowMemoryException();
  SetTransform(transform);
  transform->Release();
}

KcSTTransform* KcStdTreeItem::GetSTTransform() const {
  // The unchecked cast relies on the transform set by the constructor; putting in another kind of
  // transform would break it.
  return static_cast<KcSTTransform*>(GetTransform());
}

double KcStdTreeItem::GetItemElevation(double elevation) const {
  return korvane::layout::ScaledItemElevation(GetSTTransform()->GetXScale(), elevation);
}

void KcStdTreeItem::MoveItemTo(KcPropertyContext* context, double x, double y) {
  korvane::layout::MoveItemTransform(this, GetSTTransform(), context, x, y);
}
