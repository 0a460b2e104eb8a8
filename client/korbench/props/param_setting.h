// KcParamSetting: one assignment of a value to a named parameter, carried by
// a jump action, a drill-down or the settings of an event, and compiled into
// a set-variable statement that runs before the jump or event. The value
// (constant or formula) is owned by the setting.
//
// Archive records (little-endian):
//   setting        u16 0x0100, name, u16 property type, tagged value
//   setting entry  i16 0 and the setting record (-1 for none)
//   setting list   u16 0x0100, u16 count, entries
// Another version or entry tag raises the user exception.
#pragma once

#include "client/korbench/props/owning_list.h"
#include "gpk/canvas/point_arrays.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/props/property_type.h"
#include "platform/afx/afx.h"

class KcAxlStmt;
class KcAxlStmtDLP;
class KcPropertyValue;
class KcWorldFunctionVisitor;

class KcParamSetting {
 public:
  // No name, numeric, no value.
  KcParamSetting() = default;
  // Adopts the value.
  KcParamSetting(const CString& name, int type, KcPropertyValue* value);
  KcParamSetting(const KcParamSetting&) = delete;
  KcParamSetting& operator=(const KcParamSetting&) = delete;
  virtual ~KcParamSetting();

  const CString& GetName() const { return m_name; }
  int GetType() const { return m_type; }
  KcPropertyValue* GetValue() const { return m_value; }
  // Replaces the value, deleting the old one unless it is the same.
  void SetValue(KcPropertyValue* value);

  // A constant of the setting's type parsed from the text; false, the old
  // value kept, when the text does not parse.
  bool SetValueFromText(const CString& text);
  // A constant of that kind in place of the value; false, the value kept,
  // unless the setting is numeric (1), boolean (3), a point (4) or
  // vertices (5) respectively.
  bool SetNumber(double number);
  bool SetBoolean(bool flag);
  bool SetPoint(const KcWPoint& point);
  bool SetVertices(const KcWPointArray& points);
  // The value's own text (a formula's source, a constant as written);
  // false without a value.
  bool GetValueAsText(CString& text) const;

  // A value exists and its type is the setting's.
  bool IsValid() const;
  // A copy with a copy of the value; null when memory runs out.
  KcParamSetting* Clone() const;
  // A statement that assigns a copy of the value's tree to the parameter;
  // null without name, value or tree, or for an invalid value.
  KcAxlStmt* CreateSetVariableStmt() const;
  // The visitor's VisitParamSetting, then the value.
  bool Traverse(KcWorldFunctionVisitor* visitor);
  void Serialize(CArchive& ar);

 private:
  CString m_name;
  int m_type = PropertyNumber;
  KcPropertyValue* m_value = nullptr;
};

// The settings of one holder, in order; whoever empties it deletes them
// (DeleteAll). Deleting the list alone leaves them alive.
class KcParamSettingDLP : public TOwningPtrList<KcParamSetting> {
 public:
  virtual ~KcParamSettingDLP() = default;

  // Reading appends; a damaged record deletes what this read appended.
  virtual void Serialize(CArchive& ar);
  // A new list of copies; null, with nothing left allocated, when a copy
  // cannot be made.
  KcParamSettingDLP* Copy() const;
  // Appends copies of the other's settings; false at the first copy that
  // cannot be made (those appended before stay).
  bool Append(const KcParamSettingDLP* other);
  // The first setting of that name, compared without regard to case.
  KcParamSetting* Find(const CString& name) const;
  // One statement per setting, in order, appended to the list. A setting
  // that makes none is skipped, or with `strict` ends the call with -1 (the
  // statements appended before stay). Otherwise the number appended.
  int CreateSetVariableStmts(KcAxlStmtDLP* statements, bool strict) const;
  // Each setting's Traverse, in order; false stops.
  bool Traverse(KcWorldFunctionVisitor* visitor) const;
};
