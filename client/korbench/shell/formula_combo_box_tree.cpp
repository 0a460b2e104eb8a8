/*
 * Keeps the picker's roots in step with the objects shown, one object at a time, and takes a
 * renamed root's label from the interface behind it.
 */
#include "client/korbench/shell/formula_combo_box_tree.h"

IMPLEMENT_DYNAMIC(KcFormulaComboBoxTree, KcPropertyBagComboBoxTree)

bool KcFormulaComboBoxTree::AddObject(KcPropertyInterface* entry) {
  return InsertInterface(entry, TVI_LAST) != nullptr;
}

void KcFormulaComboBoxTree::RemoveObject(KcPropertyBag* object) { DeleteRoot(object); }

bool KcFormulaComboBoxTree::RenameObject(KcPropertyBag* object) {
  HTREEITEM root = FindRootByObject(object);
  if (root == nullptr) return false;
  CTreeCtrl* tree = GetTreeCtrl();
  // The item data is a raw pointer, so the interface must outlive its root.
  const auto* entry = reinterpret_cast<const KcPropertyInterface*>(tree->GetItemData(root));
  tree->SetItemText(root, entry->GetName());
  // The closed combo names the selected item by its path.
  if (HTREEITEM selected = GetCurSel()) SelectQuietly(selected);
  return true;
}
