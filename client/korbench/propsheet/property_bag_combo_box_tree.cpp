/*
 * Fills, searches and refreshes a tree whose item data are raw pointers: interfaces at the top
 * level, property descriptions below. m_roots maps an object to its top item and to the
 * descriptions referenced for it, and insertion and removal keep the tree, those references and
 * m_itemTotal in step. RefreshObject re-points the items when they still match and otherwise
 * rebuilds that one root. Selections made here run with m_quiet raised, which holds back the
 * notice to the parent.
 */
#include "client/korbench/propsheet/property_bag_combo_box_tree.h"

#include "client/korbench/props/property_bag.h"
#include "gpk/props/property_info.h"

namespace {
namespace property_bag_combo_box_tree {

// A description with an item of its own: public, and a sub-object only
// when it has children.
bool IsShown(const KcPropertyInfo* info) {
  if (info == nullptr || !info->IsPublic()) return false;
  if (info->GetFieldType() != CFInterface) return true;
  // InsertPropertyItems and ItemsMatch dereference GetChildren() of a CFInterface entry without a
  // check of their own; this test is what lets them.
  return info->GetChildren() != nullptr && !info->GetChildren()->IsEmpty();
}

}  // namespace property_bag_combo_box_tree
}  // namespace

IMPLEMENT_DYNAMIC(KcPropertyBagComboBoxTree, KcComboBoxTree)

KcPropertyBagComboBoxTree::KcPropertyBagComboBoxTree() = default;

KcPropertyBagComboBoxTree::~KcPropertyBagComboBoxTree() {
  for (auto& [object, root] : m_roots)
    for (KcPropertyInfo* info : root.held) info->Release();
}

void KcPropertyBagComboBoxTree::NotifyParentSelChanged() {
  // m_quiet is a counter, so quiet stretches may nest: raised to 2, it falls to 1 when the inner
  // stretch ends and the parent still hears nothing.
  if (m_quiet == 0) KcComboBoxTree::NotifyParentSelChanged();
}

bool KcPropertyBagComboBoxTree::SelectQuietly(HTREEITEM item) {
  ++m_quiet;
  const bool selected = SetCurSel(item);
  --m_quiet;
  return selected;
}

// Gives back the references but leaves the items, whose data is then no longer backed by one.
// Callers therefore count the items before this call and delete the root item right after it,
// reading no description in between.
void KcPropertyBagComboBoxTree::ForgetRoot(const KcPropertyBag* object) {
  const auto found = m_roots.find(object);
  if (found == m_roots.end()) return;
  for (KcPropertyInfo* info : found->second.held) info->Release();
  m_roots.erase(found);
}

void KcPropertyBagComboBoxTree::Empty() {
  for (auto& [object, root] : m_roots)
    for (KcPropertyInfo* info : root.held) info->Release();
  m_roots.clear();
  m_itemTotal = 0;
  // The steps above need no window, so the references are returned even when the combo box has
  // none.
  if (GetSafeHwnd() == nullptr || GetTreeCtrl() == nullptr) return;
  ++m_quiet;
  ResetContent();
  --m_quiet;
}

// Works depth-first: a sub-object's own properties are inserted before its next sibling, so `held`
// ends up in tree order. A failed insertion stops the whole recursion; the items made so far stay,
// with their references recorded.
bool KcPropertyBagComboBoxTree::InsertPropertyItems(const KcPropertyInfoDLP& infos, HTREEITEM parent, Root& root) {
  CTreeCtrl* tree = GetTreeCtrl();
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = infos.GetNext(position);
    if (!property_bag_combo_box_tree::IsShown(info)) continue;
    // Text and data in one insertion: the picker lists tens of thousands.
    HTREEITEM item = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, info->GetName(), 0, 0, 0, 0,
                                      reinterpret_cast<LPARAM>(info), parent, TVI_LAST);
    if (item == nullptr) return false;
    // The reference is taken only once the item exists, so each entry in `held` stands for one
    // item and is released once.
    info->AddRef();
    root.held.push_back(info);
    ++m_itemTotal;
    if (info->GetFieldType() == CFInterface && !InsertPropertyItems(*info->GetChildren(), item, root)) return false;
  }
  return true;
}

bool KcPropertyBagComboBoxTree::InsertPropertyItems(KcPropertyBag* object, const KcPropertyInfoDLP& infos,
                                                     HTREEITEM parent) {
  const auto found = m_roots.find(object);
  // The object must already have its root from InsertInterface; without one nothing is inserted
  // and the answer is false.
  return found != m_roots.end() && InsertPropertyItems(infos, parent, found->second);
}

HTREEITEM KcPropertyBagComboBoxTree::InsertInterface(KcPropertyInterface* entry, HTREEITEM after) {
  CTreeCtrl* tree = GetSafeHwnd() != nullptr ? GetTreeCtrl() : nullptr;
  if (entry == nullptr || tree == nullptr) return nullptr;
  HTREEITEM root = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, entry->GetName(), 0, 0, 0, 0,
                                    reinterpret_cast<LPARAM>(entry), TVI_ROOT, after != nullptr ? after : TVI_FIRST);
  if (root == nullptr) return nullptr;
  ++m_itemTotal;
  // The root enters the index before its properties are inserted, so when one of those fails the
  // caller gets null, yet FindRootByObject, DeleteRoot and Empty still reach what was made.
  Root& held = m_roots[entry->GetObject()];
  held.item = root;
  if (!InsertPropertyItems(entry->GetPropertyInfos(), root, held)) return nullptr;
  return root;
}

bool KcPropertyBagComboBoxTree::Fill(const KcPropertyInterfaceDLP& interfaces) {
  CString shown;
  // The item handles die with the refill, so the selection is carried over as text, which must be
  // read before Empty resets the combo.
  if (GetSafeHwnd() != nullptr) GetWindowText(shown);
  Empty();
  CTreeCtrl* tree = GetSafeHwnd() != nullptr ? GetTreeCtrl() : nullptr;
  if (tree == nullptr) return false;
  ++m_fillCount;
  tree->SetRedraw(FALSE);
  bool filled = true;
  for (POSITION position = interfaces.GetHeadPosition(); position != nullptr && filled;)
    filled = InsertInterface(interfaces.GetNext(position), TVI_LAST) != nullptr;
  tree->SetRedraw(TRUE);
  if (!shown.IsEmpty()) SelectPathText(shown);
  return filled;
}

// Counts all levels below the item but not the item itself. With one plain property and one
// sub-object of two properties it gives 1 + (1 + 2) = 4, and DeleteRoot then takes 1 + 4 = 5 off
// the total.
int KcPropertyBagComboBoxTree::CountBelow(HTREEITEM parent) const {
  const CTreeCtrl* tree = GetTreeCtrl();
  int count = 0;
  for (HTREEITEM child = tree->GetChildItem(parent); child != nullptr; child = tree->GetNextSiblingItem(child))
    count += 1 + CountBelow(child);
  return count;
}

void KcPropertyBagComboBoxTree::DeleteRoot(const KcPropertyBag* object) {
  HTREEITEM root = FindRootByObject(object);
  if (root == nullptr) return;
  CTreeCtrl* tree = GetTreeCtrl();
  // Must be settled before the deletion, because GetSelectedInterface climbs from the selected
  // item to its root.
  const bool selected = GetSelectedInterface() != nullptr &&
                        GetSelectedInterface() == reinterpret_cast<KcPropertyInterface*>(tree->GetItemData(root));
  m_itemTotal -= 1 + CountBelow(root);
  ForgetRoot(object);
  ++m_quiet;
  tree->DeleteItem(root);
  if (selected) SetCurSel(static_cast<HTREEITEM>(nullptr));
  --m_quiet;
}

// Walks the items and the shown descriptions in step, comparing name, field type and children.
// With `adopt` it rewrites item data as it goes, so a mismatch half way would leave old and new
// descriptions mixed; RefreshObject therefore makes a full run with null first and adopts only
// after that succeeded.
bool KcPropertyBagComboBoxTree::ItemsMatch(HTREEITEM parent, const KcPropertyInfoDLP& infos, Root* adopt) {
  CTreeCtrl* tree = GetTreeCtrl();
  HTREEITEM item = tree->GetChildItem(parent);
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = infos.GetNext(position);
    if (!property_bag_combo_box_tree::IsShown(info)) continue;
    if (item == nullptr) return false;
    // The item's description is held by the picker, so it can be read.
    const auto* shown = reinterpret_cast<const KcPropertyInfo*>(tree->GetItemData(item));
    if (shown == nullptr || tree->GetItemText(item) != info->GetName() ||
        shown->GetFieldType() != info->GetFieldType())
      return false;
    if (info->GetFieldType() == CFInterface) {
      if (!ItemsMatch(item, *info->GetChildren(), adopt)) return false;
    } else if (tree->GetChildItem(item) != nullptr) {
      return false;
    }
    if (adopt != nullptr) {
      tree->SetItemData(item, reinterpret_cast<DWORD_PTR>(info));
      info->AddRef();
      adopt->held.push_back(info);
    }
    item = tree->GetNextSiblingItem(item);
  }
  // A left-over item is a mismatch too: items A, B, C against descriptions A, B end with C still
  // waiting, so the answer is false.
  return item == nullptr;
}

bool KcPropertyBagComboBoxTree::RefreshObject(KcPropertyBag* object) {
  HTREEITEM root = FindRootByObject(object);
  if (root == nullptr) return false;
  CTreeCtrl* tree = GetTreeCtrl();
  auto* entry = reinterpret_cast<KcPropertyInterface*>(tree->GetItemData(root));
  if (ItemsMatch(root, entry->GetPropertyInfos(), nullptr)) {
    // The items take the new descriptions; the old ones are let go after.
    Root& held = m_roots[object];
    // The old references are set aside, not released, because the adopting run still reads the old
    // descriptions through the item data. A description found in both lists also gains its new
    // reference before it loses the old one.
    std::vector<KcPropertyInfo*> previous;
    previous.swap(held.held);
    ItemsMatch(root, entry->GetPropertyInfos(), &held);
    for (KcPropertyInfo* info : previous) info->Release();
    return true;
  }
  CString shown;
  GetWindowText(shown);
  // The neighbour is noted before the root goes, so the rebuilt root returns to the same place; no
  // neighbour means it was first.
  HTREEITEM before = tree->GetPrevSiblingItem(root);
  m_itemTotal -= 1 + CountBelow(root);
  ForgetRoot(object);
  ++m_quiet;
  tree->DeleteItem(root);
  --m_quiet;
  HTREEITEM made = InsertInterface(entry, before != nullptr ? before : TVI_FIRST);
  if (made == nullptr) return false;
  // When there was no text, or its path no longer exists, the selection falls to the rebuilt root.
  if (shown.IsEmpty() || !SelectPathText(shown)) SelectQuietly(made);
  return true;
}

bool KcPropertyBagComboBoxTree::IsPropertyItem(HTREEITEM item) const {
  const CTreeCtrl* tree = GetTreeCtrl();
  // Top-level items carry an interface, not a description, so the parent test has to come before
  // the cast below.
  if (item == nullptr || tree->GetParentItem(item) == nullptr) return false;
  const auto* info = reinterpret_cast<const KcPropertyInfo*>(tree->GetItemData(item));
  return info != nullptr && info->GetFieldType() != CFInterface;
}

bool KcPropertyBagComboBoxTree::IsPropertySelected() const {
  return GetSafeHwnd() != nullptr && IsPropertyItem(GetCurSel());
}

KcPropertyInterface* KcPropertyBagComboBoxTree::GetSelectedInterface() const {
  if (GetSafeHwnd() == nullptr) return nullptr;
  const CTreeCtrl* tree = GetTreeCtrl();
  HTREEITEM item = GetCurSel();
  if (item == nullptr) return nullptr;
  for (HTREEITEM parent = tree->GetParentItem(item); parent != nullptr; parent = tree->GetParentItem(item))
    item = parent;
  return reinterpret_cast<KcPropertyInterface*>(tree->GetItemData(item));
}

KcPropertyInfo* KcPropertyBagComboBoxTree::GetSelectedItemInfo() const {
  if (GetSafeHwnd() == nullptr) return nullptr;
  HTREEITEM item = GetCurSel();
  if (item == nullptr || GetTreeCtrl()->GetParentItem(item) == nullptr) return nullptr;
  return reinterpret_cast<KcPropertyInfo*>(GetTreeCtrl()->GetItemData(item));
}

bool KcPropertyBagComboBoxTree::GetSelectedProperty(KcPropertyBag*& object, KcPropertyInfo*& info) const {
  object = nullptr;
  info = nullptr;
  KcPropertyInterface* entry = GetSelectedInterface();
  KcPropertyInfo* selected = GetSelectedItemInfo();
  if (entry == nullptr || selected == nullptr || entry->GetObject() == nullptr) return false;
  KcPropertyInfo* leaf = nullptr;
  // The leaf comes back with a reference, which is passed on to the caller or released on failure;
  // the holder comes without one and gets it below.
  KcPropertyBag* holder = entry->GetObject()->ResolvePath(selected, &leaf);
  if (holder == nullptr || leaf == nullptr) {
    if (leaf != nullptr) leaf->Release();
    return false;
  }
  holder->AddRef();
  object = holder;
  info = leaf;
  return true;
}

KcPropertyBag* KcPropertyBagComboBoxTree::GetSelectedObject() const {
  KcPropertyBag* object = nullptr;
  KcPropertyInfo* info = nullptr;
  if (!GetSelectedProperty(object, info)) return nullptr;
  info->Release();
  return object;
}

KcPropertyInfo* KcPropertyBagComboBoxTree::GetSelectedInfo() const {
  KcPropertyBag* object = nullptr;
  KcPropertyInfo* info = nullptr;
  if (!GetSelectedProperty(object, info)) return nullptr;
  object->Release();
  return info;
}

HTREEITEM KcPropertyBagComboBoxTree::FindRootByObject(const KcPropertyBag* object) const {
  const auto found = m_roots.find(object);
  return found != m_roots.end() ? found->second.item : nullptr;
}

HTREEITEM KcPropertyBagComboBoxTree::FindItemByData(DWORD_PTR data, HTREEITEM parent) const {
  const CTreeCtrl* tree = GetTreeCtrl();
  for (HTREEITEM item = parent != nullptr ? tree->GetChildItem(parent) : tree->GetRootItem(); item != nullptr;
       item = tree->GetNextSiblingItem(item)) {
    if (tree->GetItemData(item) == data) return item;
    if (HTREEITEM found = FindItemByData(data, item)) return found;
  }
  return nullptr;
}

HTREEITEM KcPropertyBagComboBoxTree::FindFirstProperty(HTREEITEM item, bool deep) const {
  const CTreeCtrl* tree = GetTreeCtrl();
  if (item == nullptr) item = tree->GetRootItem();
  if (item == nullptr) return nullptr;
  HTREEITEM first = nullptr;
  for (HTREEITEM child = tree->GetChildItem(item); child != nullptr; child = tree->GetNextSiblingItem(child)) {
    if (IsPropertyItem(child)) {
      // The shallow search prefers an id other than -1: children with ids -1, -1, 7 give the
      // third, while -1, -1 give the first, remembered in `first`. Sub-objects are passed over
      // unless the search is deep.
      if (!deep && reinterpret_cast<const KcPropertyInfo*>(tree->GetItemData(child))->GetDispId() != -1) return child;
      if (deep) return child;
      if (first == nullptr) first = child;
    } else if (deep) {
      if (HTREEITEM found = FindFirstProperty(child, true)) return found;
    }
  }
  return first;
}

void KcPropertyBagComboBoxTree::SelectFirstProperty(const KcPropertyBag* object) {
  if (GetSafeHwnd() == nullptr) return;
  HTREEITEM root = object != nullptr ? FindRootByObject(object) : GetTreeCtrl()->GetRootItem();
  if (root == nullptr) return;
  HTREEITEM found = FindFirstProperty(root, false);
  if (found == nullptr) found = FindFirstProperty(root, true);
  if (found != nullptr) SelectQuietly(found);
}

bool KcPropertyBagComboBoxTree::SelectObject(const KcPropertyBag* object, bool selectFirstProperty) {
  if (GetSafeHwnd() == nullptr) return false;
  // A property already selected under this object is kept, whatever selectFirstProperty says, so
  // the user's choice is not moved back to the first one.
  if (const KcPropertyInterface* entry = GetSelectedInterface();
      entry != nullptr && entry->GetObject() == object && IsPropertySelected())
    return true;
  HTREEITEM root = FindRootByObject(object);
  if (root == nullptr) return false;
  HTREEITEM item = root;
  if (selectFirstProperty) {
    if (HTREEITEM found = FindFirstProperty(root, false))
      item = found;
    else if (HTREEITEM deep = FindFirstProperty(root, true))
      item = deep;
  }
  return SelectQuietly(item);
}

bool KcPropertyBagComboBoxTree::SelectProperty(const KcPropertyBag* object, const CString& path) {
  HTREEITEM root = GetSafeHwnd() != nullptr ? FindRootByObject(object) : nullptr;
  if (root == nullptr) return false;
  HTREEITEM item = path.IsEmpty() ? root : FindMultiPartString(root, path, false);
  return item != nullptr && SelectQuietly(item);
}

bool KcPropertyBagComboBoxTree::SelectPathText(const CString& text) {
  if (GetSafeHwnd() == nullptr) return false;
  HTREEITEM item = FindMultiPartString(nullptr, text, true);
  return item != nullptr && SelectQuietly(item);
}
