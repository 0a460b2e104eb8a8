/*
 * Holds the number of the selected option button among the group's children and keeps number and
 * buttons in step from both sides. A value set as a property is pushed into the button windows,
 * while a value that comes from a button is only stored, as the button code has already changed
 * the windows.
 */
#include "axl/controls/option_group_obj.h"

#include "axl/controls/option_button_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/chart_kinds.h"
#include "resources/sharedres/resource.h"

KcOptionGroupObj::KcOptionGroupObj(KcGraphicCanvas* canvas) : KcCompositeObj(canvas, nullptr) {}

KiClassInfo* KcOptionGroupObj::GetClassInfoStatic() { return TClassInfoCache<KcOptionGroupObj>::Instance(); }

bool KcOptionGroupObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

void KcOptionGroupObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_CHART_VALUE, ValueDispId, SFInt, VT_I4},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipTextDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
  };
  KcSFInt value(1);
  KcSFString tip;
  KcSFBool visible(true);
  KcFieldVector fields;
  fields.SetFields(3, &value, &tip, &visible);
  LoadPropertyData(kRows, fields, list);
}

// Positions count from 1 over all children, whatever their type, so the third child gives 3; 0
// means not found or no child list.
int KcOptionGroupObj::IndexOf(const KcGlyph* child) const {
  KcGraphicObjDLP* children = GetObjects();
  int index = 0;
  for (POSITION position = children != nullptr ? children->GetHeadPosition() : nullptr; position != nullptr;) {
    ++index;
    if (children->GetNext(position) == child) return index;
  }
  return 0;
}

void KcOptionGroupObj::PropertySetValue(int value) {
  // The test is against the last value set as a property, not the current one, so repeating it
  // doesn't undo a click: after 2 is set and a click makes the value 3, setting 2 again leaves 3.
  if (value == m_lastPropertyValue) return;
  m_lastPropertyValue = value;
  m_value.SetValue(value);
  KcGraphicObjDLP* children = GetObjects();
  int index = 0;
  for (POSITION position = children != nullptr ? children->GetHeadPosition() : nullptr; position != nullptr;) {
    auto* button = dynamic_cast<KcOptionButtonObj*>(children->GetNext(position));
    if (button == nullptr) continue;
    ++index;
    auto* window = dynamic_cast<CButton*>(button->GetControlWnd());
    // A button without a window is passed over after it has been counted; it takes its state from
    // the group in its own CreateControl.
    if (window == nullptr || window->GetSafeHwnd() == nullptr) continue;
    const int check = value == index ? BST_CHECKED : BST_UNCHECKED;
    if (window->GetCheck() != check) window->SetCheck(check);
  }
}

void KcOptionGroupObj::ButtonSetValue(int value) {
  m_lastButtonValue = value;
  m_value.SetValue(value);
}

bool KcOptionGroupObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                     KcFieldVariant& value) {
  switch (dispId) {
    case VisibleDispId: {
      bool flag = false;
      // Leaving the switch leads to the bad-type report for a boolean at the end; the other cases
      // report for themselves and return.
      if (!value.GetBoolean(flag)) break;
      SetVisible(flag, false);
      return true;
    }
    case ValueDispId: {
      int number = 0;
      if (!value.GetInt(number)) {
        if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFInt);
        return false;
      }
      double clipped = number;
      // The lower limit of 1 fits IndexOf, where the first child is 1 and 0 stands for no match.
      GetClippedDouble(context, identifier, dispId, number, 1, 999, &clipped);
      PropertySetValue(static_cast<int>(clipped));
      return true;
    }
    case ToolTipTextDispId: {
      CString text;
      if (!value.GetString(text)) {
        if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFString);
        return false;
      }
      SetToolTipText(text);
      return true;
    }
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
  if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFBool);
  return false;
}

bool KcOptionGroupObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case ValueDispId: value.SetInt(GetValue()); return true;
    case ToolTipTextDispId: value.SetString(GetToolTipText()); return true;
    default: return false;
  }
}

int KcOptionGroupObj::HitTest(const KcSPoint& point, int deep) {
  if (deep == 0) return 0;
  const int hit = KcCompositeObj::HitTest(point, deep);
  // A result of 1 from the base class counts as no hit here; other results pass unchanged.
  return hit == 1 ? 0 : hit;
}
