#include "gpk/axes/canvas_tree.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gpk/objects/bounded_obj.h"

// ------------------------------------------------------------------- the tree

void KcCanvasTree::SetRoot(KcCanvasTreeItem* item) { KcTreeObj::SetRoot(item); }

void KcCanvasTree::OnClickItem(KcCanvasTreeItem* item, KeMouseButton button, bool toggle, bool) {
  if (item == nullptr) return;
  if (button == static_cast<KeMouseButton>(2) && item->IsSelected()) return;
  if (toggle) {
    if (item->IsSelected())
      UnselectItem(item);
    else
      SelectItem(item, true);
    return;
  }
  if (item->IsSelected()) {
    SetFocusItem(item, false);
    return;
  }
  UnselectAll();
  SetFocusItem(item, false);
  SelectItem(item, true);
}

// ------------------------------------------------------------------ the items

KcCanvasTreeItem::KcCanvasTreeItem(KcCanvasTree* tree) : KcCanvasTreeItem(tree, CString()) {}

KcCanvasTreeItem::KcCanvasTreeItem(KcCanvasTree* tree, const CString& name)
    : KcTLItem(tree), m_name(name) {
  if (GetBoundedObj() != nullptr) return;
  auto* bounded = new KcBoundedObj;
  SetBoundedObj(bounded);
  bounded->Release();
}

int KcCanvasTreeItem::CompareNames(const CString& a, const CString& b) {
  // Names are mostly ASCII: compared by their upper-case bytes without
  // copies while both are; the first other byte in either sends both
  // names through the whole mapping. Both stop at a zero byte, as strcmp.
  for (const char *l = a.GetString(), *r = b.GetString();; ++l, ++r) {
    const auto x = static_cast<unsigned char>(*l);
    const auto y = static_cast<unsigned char>(*r);
    if ((x | y) >= 0x80) break;
    const int upperX = x >= 'a' && x <= 'z' ? x - ('a' - 'A') : x;
    const int upperY = y >= 'a' && y <= 'z' ? y - ('a' - 'A') : y;
    if (upperX != upperY) return upperX < upperY ? -1 : 1;
    if (upperX == 0) return 0;
  }
  CString left(a);
  CString right(b);
  left.MakeUpper();
  right.MakeUpper();
  return std::strcmp(left.GetString(), right.GetString());
}

void KcCanvasTreeItem::SetName(const CString& name) {
  m_name = name;
  if (KcTLItem::GetTree() != nullptr) KcTLItem::GetTree()->OnItemContentChanged(this);
}

bool KcCanvasTreeItem::SetItemObj(KcGraphicObj* object) {
  GetBoundedObj()->SetObject(object);
  if (KcTLItem::GetTree() != nullptr) KcTLItem::GetTree()->OnItemContentChanged(this);
  return true;
}

void KcCanvasTreeItem::AddSortedChild(KcCanvasTreeItem* child, KcCanvasTreeItem* from,
                                      KcCanvasTreeItem* to) {
  if (child == nullptr) return;
  KcCanvasTreeItem* scan = GetFirstChild();
  if (from != nullptr) {
    // The comparison starts after `from`.
    KcCanvasTreeItem* walk = scan;
    while (walk != nullptr && walk != from) walk = walk->GetNextSib();
    if (walk != nullptr) scan = walk->GetNextSib();
  }
  for (; scan != nullptr; scan = scan->GetNextSib()) {
    if (scan == to || CompareNames(scan->GetName(), child->GetName()) > 0) {
      AddChildBefore(child, scan);
      return;
    }
  }
  AddChild(child, false);
}

bool KcCanvasTreeItem::SortChildren(KcCanvasTreeItem* from, KcCanvasTreeItem* to) {
  // A stable merge by name of the children between `from` and `to`: the
  // same order that moving each child back into its place gives, in
  // n log n comparisons.
  KcCanvasTreeItem* begin = from != nullptr ? from->GetNextSib() : GetFirstChild();
  if (begin == nullptr) return false;
  std::vector<KcCanvasTreeItem*> range;
  for (KcCanvasTreeItem* item = begin; item != nullptr && item != to; item = item->GetNextSib())
    range.push_back(item);
  std::vector<KcCanvasTreeItem*> sorted(range);
  std::stable_sort(sorted.begin(), sorted.end(), [](KcCanvasTreeItem* a, KcCanvasTreeItem* b) {
    return CompareNames(a->GetName(), b->GetName()) < 0;
  });
  if (sorted == range) return false;
  // The tree lays out once, after the last move, not after each.
  KcTreeObj* tree = KcTLItem::GetTree();
  const bool redraw = tree != nullptr && tree->GetRedraw();
  if (redraw) tree->SetRedraw(false);
  for (KcCanvasTreeItem* item : sorted) item->AddRef();
  KcCanvasTreeItem* anchor = from;
  for (KcCanvasTreeItem* item : sorted) {
    item->Unlink();
    if (anchor == nullptr)
      AddChildBefore(item, GetFirstChild());
    else
      AddChildAfter(item, anchor);
    anchor = item;
  }
  for (KcCanvasTreeItem* item : sorted) item->Release();
  if (redraw) {
    tree->SetRedraw(true);
    tree->OnItemContentChanged(this);
  }
  return true;
}
