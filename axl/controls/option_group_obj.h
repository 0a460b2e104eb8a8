// The option group: a composite glyph (not a window) whose children include
// option buttons, exactly one of which is checked; its Value is the checked
// button's position among all the children, counted from 1.
//
// A Value set through the property checks the matching button only when it
// differs from the Value the property set last, so a user's click stays
// until a statement sets another value; a click sets the value through
// ButtonSetValue without touching the buttons.
#pragma once

#include "gpk/objects/composite_obj.h"
#include "gpk/props/int_field.h"

class KcOptionGroupObj : public KcCompositeObj {
 public:
  enum : LONG { VisibleDispId = 1, ValueDispId = 2, ToolTipTextDispId = 3 };

  explicit KcOptionGroupObj(KcGraphicCanvas* canvas);

  int GetValue() const { return m_value.GetValue(); }
  // Checks the v-th option button (among the option buttons, counted from
  // 1) and unchecks the others whose windows live; nothing when v is the
  // value the property set last.
  void PropertySetValue(int value);
  // A click's value: stored, the buttons left alone.
  void ButtonSetValue(int value);
  // The position of the child among all children, counted from 1; 0 when
  // it is none of them.
  int IndexOf(const KcGlyph* child) const;

  void OnPropertiesBegin(KcPropertyContext*) override {}
  void OnPropertiesComplete(KcPropertyContext*) override {}
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();
  bool GetEventDispIds(CDWordArray&) const override { return true; }
  bool GetEventName(LONG, CString&) const override { return false; }
  bool GetEventParams(LONG, KcVariableDLP*) const override { return false; }
  // Only its buttons are hit: a shallow test misses, a deep one does not
  // count the group itself.
  int HitTest(const KcSPoint& point, int deep) override;

 private:
  KcSFInt m_value{1};
  int m_lastPropertyValue = -1;
  int m_lastButtonValue = -1;
};
