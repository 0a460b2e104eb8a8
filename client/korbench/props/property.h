// KcProperty: one property of a design object that the designer gave a
// value: its dotted path name (as its description's GetPathName, compared
// with case), the dispatch-id path down to it, its property type, its main
// value and its default value. The default value always has the property's
// type and stands in for the main value where that cannot be used (missing,
// invalid, or a formula over data in a design view); the main value is not
// checked.
//
// Archive records (little-endian):
//   property        u16 0x0101, name, optional path (1 and the path record,
//                   or 0), u16 type, tagged main value, tagged default value;
//                   0x0100 is read too and renames "ForegroundColor" to
//                   "FillColor" and "BackgroundColor" to "ContrastColor"
//   property entry  i16 0 and the property record (-1 for none)
//   property list   u16 0x0100, u16 count, entries
// Any other version or tag raises the user exception.
#pragma once

#include "client/korbench/props/owning_list.h"
#include "gpk/canvas/point_arrays.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/props/property_type.h"
#include "platform/afx/afx.h"

class KcAxlContext;
class KcFieldVariant;
class KcPropertyPath;
class KcPropertyValue;
class KcWorldFunctionVisitor;

class KcProperty {
 public:
  // What the reader starts from: no name, no path, numeric, no values.
  KcProperty();
  // Adopts the path and both values.
  KcProperty(const CString& name, KcPropertyPath* path, KePropertyType type, KcPropertyValue* value,
             KcPropertyValue* defaultValue);
  KcProperty(const KcProperty&) = delete;
  KcProperty& operator=(const KcProperty&) = delete;
  virtual ~KcProperty();

  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }
  const KcPropertyPath* GetPath() const { return m_path; }
  KePropertyType GetType() const { return m_type; }
  KcPropertyValue* GetValue() const { return m_value; }
  KcPropertyValue* GetDefaultValue() const { return m_defaultValue; }
  // The path's first dispatch id (the top-level property's), or -1 without
  // a path.
  LONG GetDispId() const;

  // The same name and type with copies of the path and both values; null
  // when memory runs out.
  KcProperty* Clone() const;

  // Replaces the main value (null clears) and deletes the old one unless it
  // is the same object; no type check.
  void SetValue(KcPropertyValue* value);
  // As SetValue for the default value; false, leaving the value with the
  // caller, for a value of another type.
  bool SetDefaultValue(KcPropertyValue* value);
  // Both values parsed, each from the text on its own, as constants of the
  // property's type; false, with nothing changed, when the text does not
  // parse.
  bool SetValueText(const CString& text);

  // Constants as main value and default value; false, with nothing
  // changed, for a property of another type.
  bool SetNumber(double number);
  bool SetInt(int number);
  bool SetBoolean(bool flag);
  bool SetPoint(const KcWPoint& point);
  bool SetVertices(const KcWPointArray& points);
  bool SetMultiPoly(const KcWPointArrayDLP& pointSets);
  // The same for the default value alone.
  bool SetDefaultValueText(const CString& text);
  bool SetDefaultNumber(double number);
  bool SetDefaultInt(int number);
  bool SetDefaultBoolean(bool flag);
  bool SetDefaultPoint(const KcWPoint& point);
  bool SetDefaultVertices(const KcWPointArray& points);
  bool SetDefaultMultiPoly(const KcWPointArrayDLP& pointSets);

  // Both values become copies of the other's (a missing value copies as
  // missing); false for no other or one of another type.
  bool CopyValuesFrom(const KcProperty* other);
  // No main value, no tree, or a constant tree.
  bool IsConstant() const;
  // The main value evaluated as a constant, else the default value.
  bool GetConstantField(KcFieldVariant* variant) const;
  // The main value's text computed in the context; false without one.
  bool GetValueText(KcAxlContext* context, CString& text) const;
  // The visitor's VisitProperty, then the main and the default value.
  bool TraverseFunctions(KcWorldFunctionVisitor* visitor);

  // The property record.
  void Serialize(CArchive& ar);

 private:
  // The type's constant made by `make` for `slot`, when the property has the
  // type.
  template <class Make>
  bool SetConstant(KePropertyType type, KcPropertyValue*& slot, Make make);
  void ReplaceValue(KcPropertyValue*& slot, KcPropertyValue* value);

  CString m_name;
  KcPropertyPath* m_path = nullptr;
  KePropertyType m_type = PropertyNumber;
  KcPropertyValue* m_value = nullptr;
  KcPropertyValue* m_defaultValue = nullptr;
};

// The property entry: i16 0 and the record, or -1 for none.
void WritePropertyRecord(CArchive& ar, const KcProperty* property);
// A new property read from an entry (null for -1), which the caller owns.
KcProperty* ReadPropertyRecord(CArchive& ar);

// The properties of one design object, in the order they were set; its
// owner deletes them (DeleteAll). It holds no empty entry.
class KcPropertyDLP : public TOwningPtrList<KcProperty> {
 public:
  virtual ~KcPropertyDLP() = default;

  // Reading appends; a damaged record deletes what this read appended. At
  // most 65535 properties fit in one record.
  virtual void Serialize(CArchive& ar);
  // A new list with a copy of every property; null, with nothing left
  // allocated, when a copy cannot be made.
  virtual KcPropertyDLP* Clone() const;
  // Appends a copy of every property of the other list; false when a copy
  // could not be made (those made before stay).
  virtual bool AppendClones(const KcPropertyDLP* other);
};

typedef TPtrListIterator<KcProperty> KcPropertyDLPiter;
