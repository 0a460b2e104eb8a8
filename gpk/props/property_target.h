// The base of every object whose properties are set and read by name or by
// dispatch id, and the static property tables that classes publish from.
//
// Setting properties: once before a series of settings on one object the
// caller calls OnPropertiesBegin, then SetPropertyEx per property with the
// value in a KcFieldVariant, then OnPropertiesComplete, where the object
// recomputes what depends on several properties. A SetPropertyEx that
// cannot take a value reports why through the property context
// (ReportCannotSetValueBadType, ReportUnknownProperty) and answers false;
// numbers pass through GetClippedDouble or a validator before they are
// stored.
//
// Publishing: a class keeps a static table of tagPROPINITDATA rows (a
// constexpr array in its source file, or a static member declared with its
// size) and follows this pattern (TClassInfoCache, class_info.h, answers its
// class information):
//
//   // Builds a default instance, puts its value of each row's property into
//   // a KcFieldVector (null where a row has none), calls LoadPropertyData and
//   // attaches each group's attribute descriptions as children.
//   static void GetPropertySet(KcPropertyInfoDLP* list);
//   static KiClassInfo* GetClassInfoStatic() { return TClassInfoCache<T>::Instance(); }
//   KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
//   bool GetPropertyInfo(KcPropertyInfoDLP* list) override {
//     GetPropertySet(list);
//     InitDefaultValues(list);
//     return true;
//   }
#pragma once

#include <span>

#include "gpk/props/field_types.h"
#include "platform/afx/afx.h"
#include "platform/ole/variant_types.h"

class KcFieldVariant;
class KcFieldVector;
class KcPropertyContext;
class KcPropertyInfoDLP;
class KiClassInfo;

// One row of a class's static property table. The name is the string of the
// shared resource library with the row's id; the field type is used only
// when the row has no default-value field.
struct tagPROPINITDATA {
  UINT nameStringId;
  LONG dispId;
  KeFieldType fieldType;
  VARTYPE varType;
};

class KcPropertyTarget {
 public:
  // The flags of the flag form of GetClippedDouble.
  enum : UINT {
    ClipRefuseZero = 1,      // 0 is refused with an error
    ClipNegativeToZero = 2,  // a negative value, NaN or an infinity becomes 0 after a warning
    ClipToShort = 4,         // the value is clipped to -32768..32767 after an error
  };

  KcPropertyTarget() = default;
  KcPropertyTarget(const KcPropertyTarget&) {}
  KcPropertyTarget& operator=(const KcPropertyTarget&) { return *this; }
  virtual ~KcPropertyTarget() = default;

  // Nothing in the base.
  virtual void OnPropertiesBegin(KcPropertyContext* context);
  // False in the base. The identifier is the text that names the object in
  // messages.
  virtual bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                             KcFieldVariant& value);
  // Nothing in the base.
  virtual void OnPropertiesComplete(KcPropertyContext* context);
  // Appends the descriptions of the object's properties, carrying its current
  // values as their defaults. False in the base.
  virtual bool GetPropertyInfo(KcPropertyInfoDLP* list);
  // Fills the variant with the property's current value (a group as its
  // attribute object, field type CFInterface); false for an unknown id.
  virtual bool GetProperty(LONG dispId, KcFieldVariant& value) = 0;
  // The attribute object that holds the properties of the group with the
  // dispatch id; null for every other id (and in the base).
  virtual KcPropertyTarget* GetPropertyInterface(LONG dispId);
  // The class information, or null (the base).
  virtual KiClassInfo* GetClassInfo();
  // Each description of the list whose property the object can give (and is
  // not a group) takes the object's current value as its default.
  virtual void InitDefaultValues(KcPropertyInfoDLP* list);
  // True for 0 to 0xFFFFFF; otherwise reports 11060 as an error, false.
  virtual bool ValidateColorPropValue(KcPropertyContext* context, LONG dispId, double value);
  // True for -32768 to 32767; otherwise reports 12059 or 12060 as an error,
  // false.
  virtual bool ValidateDoubleToLongPropValue(KcPropertyContext* context, LONG dispId, double value);
  // True for 0 and more; otherwise reports 12054 as a warning, false.
  virtual bool ValidateNaturalDoublePropValue(KcPropertyContext* context, LONG dispId,
                                              double value);

  // The property's name by its dispatch id, from the class information or,
  // without one, from GetPropertyInfo. False, with the name unchanged, when
  // the id is unknown.
  bool GetPropertyName(LONG dispId, CString& name);
  // The dispatch id by the property's name in any letter case, the same two
  // ways; the id is written only when the pointer is not null.
  bool GetPropertyDispId(const CString& name, LONG* dispId);

  // Appends one description per entry of the default-value vector to the
  // list: named by the row's string, with the row's dispatch id and variant
  // type, and the entry's field (clone) as default value and field type, or,
  // for a null entry, the row's field type. False when memory runs out (what
  // was appended stays) and when the vector has more entries than the table
  // has rows (nothing is appended).
  static bool LoadPropertyData(std::span<const tagPROPINITDATA> table,
                               const KcFieldVector& defaults, KcPropertyInfoDLP* list);

 protected:
  // identifier + "." + the property's name; the identifier alone when the id
  // is unknown.
  CString GetFullPropName(const CString& identifier, LONG dispId);
  // A value within low..high is written as it is; any other value (also one
  // that is not a number) is clipped to the nearer bound after warning 12063.
  // Always true; the result is written when the pointer is not null.
  bool GetClippedDouble(KcPropertyContext* context, const CString& identifier, LONG dispId,
                        double value, double low, double high, double* result);
  // Applies the Clip* flags in order: a refused 0 reports 12062 and answers
  // false without writing; otherwise the (possibly clipped) value is written
  // when the pointer is not null and the answer is true.
  bool GetClippedDouble(KcPropertyContext* context, const CString& identifier, LONG dispId,
                        double value, UINT flags, double* result);
};
