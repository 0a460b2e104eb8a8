// KcFormulaComboBoxTree: the formula bar's object picker (7400). Beside
// what every property bag combo box tree does, it keeps its list in step
// with the level's objects one at a time: an object added as the last
// root, an object's root removed, an object's root renamed in place.
#pragma once

#include "client/korbench/propsheet/property_bag_combo_box_tree.h"

class KcFormulaComboBoxTree : public KcPropertyBagComboBoxTree {
  DECLARE_DYNAMIC(KcFormulaComboBoxTree)
 public:
  // The interface as the last root; false when it could not be added.
  bool AddObject(KcPropertyInterface* entry);
  // Removes the object's root with its items.
  void RemoveObject(KcPropertyBag* object);
  // The object's root takes its interface's (new) name in place.
  bool RenameObject(KcPropertyBag* object);
};
