// The texts of a node's properties as the property sheet shows them, read
// and stored through a value editor's control.
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/propsheet/property_value_editor.h"
#include "gpk/props/property_info.h"

// On a null node or info the text is left as the caller passed it.
bool GetNodePropertyTextByInfo(KcPropertyBag* node, KcPropertyInfo* info, CString& text) {
  if (node == nullptr || info == nullptr) return false;
  text = KcPropertyValueEditorCtrl::GetPropertyText(node, info, false);
  return true;
}

// Reads the current text first and stores only a real change; a text that differs from it only in
// case counts as unchanged and returns true without calling the control. The node serves for that
// comparison alone, as the control is given just the info and the text.
bool SetNodePropertyByInfo(KcPropertyValueEditorCtrl* control, KcPropertyBag* node, KcPropertyInfo* info,
                           const CString& text) {
  CString current;
  if (control == nullptr || !GetNodePropertyTextByInfo(node, info, current)) return false;
  if (current.CompareNoCase(text) == 0) return true;
  return control->SetValueFromText(info, text);
}

// A null info from FindPropertyInfo is not checked here; it ends as false in
// GetNodePropertyTextByInfo.
bool KcAxisNodeFactory::GetNodePropertyText(KcPropertyBag* node, LONG dispId, CString& text) {
  return node != nullptr && GetNodePropertyTextByInfo(node, node->FindPropertyInfo(dispId), text);
}

bool KcAxisNodeFactory::SetNodeProperty(KcPropertyValueEditorCtrl* control, KcPropertyBag* node, LONG dispId,
                                        const CString& text) {
  return node != nullptr && SetNodePropertyByInfo(control, node, node->FindPropertyInfo(dispId), text);
}
