// KcPropertyBagComboBoxTree: the combo box whose drop-down tree lists named
// design objects (property interfaces) and, under each, its property paths:
// the object picker of the formula bar. Every root item is an interface
// (item data: the interface); under it every public property is an item
// (data: its KcPropertyInfo); a sub-object with children is an inner item
// whose children are its own properties, one without children and a
// property that is not public get none. The picker keeps an index of its
// roots by object, so finding, renaming or refreshing one object walks no
// other object's items.
#pragma once

#include <unordered_map>
#include <vector>

#include "client/korbench/props/property_interface.h"
#include "winext/controls/combo_box_variants.h"

class KcPropertyBag;
class KcPropertyInfo;

class KcPropertyBagComboBoxTree : public KcComboBoxTree {
  DECLARE_DYNAMIC(KcPropertyBagComboBoxTree)
 public:
  KcPropertyBagComboBoxTree();
  ~KcPropertyBagComboBoxTree() override;

  // Removes every item and lists the interfaces, then selects again the
  // item whose path text the combo showed; false when an insertion failed.
  bool Fill(const KcPropertyInterfaceDLP& interfaces);
  // The interface's root after `after` (TVI_LAST: at the end; null: at
  // the front) with its property items; null on failure.
  HTREEITEM InsertInterface(KcPropertyInterface* entry, HTREEITEM after);
  // An item per shown description at the end of `parent`'s children,
  // recursing into sub-objects.
  bool InsertPropertyItems(KcPropertyBag* object, const KcPropertyInfoDLP& infos, HTREEITEM parent);
  // Lists the object's properties again when its items no longer match its
  // interface's descriptions (names, field types, sub-objects); items that
  // still match only take the descriptions' new addresses. False when the
  // object has no root.
  bool RefreshObject(KcPropertyBag* object);
  // Every item gone.
  void Empty();

  // For a selected property item: the object that holds the leaf property
  // (resolved on the root's object) and the leaf description, each with a
  // reference for the caller. False for a root or no selection.
  bool GetSelectedProperty(KcPropertyBag*& object, KcPropertyInfo*& info) const;
  KcPropertyBag* GetSelectedObject() const;
  KcPropertyInfo* GetSelectedInfo() const;
  // The interface of the selected item's root, or null.
  KcPropertyInterface* GetSelectedInterface() const;
  // The selected item's description (unresolved), or null for a root.
  KcPropertyInfo* GetSelectedItemInfo() const;
  bool IsPropertySelected() const;

  HTREEITEM FindRootByObject(const KcPropertyBag* object) const;
  HTREEITEM FindItemByData(DWORD_PTR data, HTREEITEM parent) const;
  // Not deep: the first property child with a dispatch id other than -1,
  // else the first property child. Deep: the first property depth-first.
  HTREEITEM FindFirstProperty(HTREEITEM item, bool deep) const;
  void SelectFirstProperty(const KcPropertyBag* object);
  bool SelectObject(const KcPropertyBag* object, bool selectFirstProperty);
  // The item under the object's root whose path (below the root) is
  // `path`, the root for an empty one.
  bool SelectProperty(const KcPropertyBag* object, const CString& path);
  bool SelectPathText(const CString& text);

  // Items listed (roots and properties).
  int GetItemTotal() const { return m_itemTotal; }
  // How many times the whole list was filled.
  int GetFillCount() const { return m_fillCount; }

  // Selections made by the program tell the parent nothing; a pick from
  // the drop-down does.
  void NotifyParentSelChanged() override;

 protected:
  // Selects the item without telling the parent.
  bool SelectQuietly(HTREEITEM item);
  // Deletes the object's root item and its items (the selection cleared
  // when it lay there), without telling the parent.
  void DeleteRoot(const KcPropertyBag* object);

 private:
  // A root and the descriptions its items show, each with a reference of
  // the picker's, so that an item's data outlives a change of the
  // interface's list.
  struct Root {
    HTREEITEM item = nullptr;
    std::vector<KcPropertyInfo*> held;
  };

  bool IsPropertyItem(HTREEITEM item) const;
  bool InsertPropertyItems(const KcPropertyInfoDLP& infos, HTREEITEM parent, Root& root);
  // Whether the items below `parent` show exactly the descriptions; with
  // `adopt`, matching items take the descriptions (held in `root`).
  bool ItemsMatch(HTREEITEM parent, const KcPropertyInfoDLP& infos, Root* adopt);
  // Forgets the object's root (its item is left to the caller).
  void ForgetRoot(const KcPropertyBag* object);
  int CountBelow(HTREEITEM parent) const;

  std::unordered_map<const KcPropertyBag*, Root> m_roots;
  int m_itemTotal = 0;
  int m_fillCount = 0;
  int m_quiet = 0;
};
