// The value field: a small typed value object that every property value of the
// system is held, described, stored and converted as.
//
// A field knows its type number and names, reads itself from text (numbers
// with an optional data locale), writes itself as text, compares itself with
// another field, clones itself, reads and writes its archive record and writes
// itself as XML. KcSField is the base of the fields that hold one value,
// KcMField of those that hold a list; both hold no data.
//
// Archive member: a field of any type, or none, travels as a 16-bit signed
// type number (-1 for none) followed by the field's own record. XML form: the
// element "dataType" holding the type name, then the field's value elements.
#pragma once

#include "datapak/xml_archive.h"
#include "gpk/props/field_types.h"
#include "platform/afx/afx.h"

class KcDataLocale;
class KcFieldVariant;

class KcField : public KcXMLizer {
 public:
  // Writes the element "dataType" with the type name.
  void StoreXML(KcXMLArchive& archive) const override;
  virtual ~KcField() = default;

  // True when the other field exists, has the same type number and holds an
  // equal value.
  virtual bool Equals(const KcField* other) const = 0;
  virtual KeFieldType GetFieldType() const = 0;
  // A new heap copy with an independent copy of the value.
  virtual KcField* Clone() const = 0;
  // Reads or writes the type's archive record, by the archive's direction.
  virtual void Serialize(CArchive& ar) = 0;
  // The display name of the type, from the shared resource library.
  virtual CString GetTypeName() const = 0;
  // Reads the value from text; the data locale, when given, tells the decimal
  // symbol of numbers in the text. False, with the value unchanged, when the
  // text is not a value of the type.
  virtual bool SetValue(const CString& text, const KcDataLocale* locale = nullptr) = 0;
  // The value's text form. Numbers are written in the English data locale,
  // so that they read back without a locale; dates in the user's regional
  // format.
  virtual bool GetValue(CString& text) const = 0;
  // True for the types whose text must be quoted to stand as a constant in a
  // formula.
  virtual bool NeedsExpressionQuotes() const = 0;

  // Sub-fields: only the point field has them ("X" and "Y"). The base has
  // none: false, null, false, false.
  virtual bool GetSubFieldNames(CStringArray& names) const;
  virtual KcField* CreateSubField(const CString& name) const;
  virtual bool GetSubFieldType(const CString& name, KeFieldType& type) const;
  virtual bool SetSubFieldValue(const CString& name, const KcFieldVariant& value);

  // A new field of the type with its default value, owned by the caller;
  // null for a number that names no type.
  static KcField* CreateField(KeFieldType type);
  // The display name of the type; empty for a number that names no type.
  static CString TypeToTypeName(KeFieldType type);
  // The type whose display name equals the name, ignoring case; -1 when none
  // does. Only the display names of the lookup table are known: "PolySet",
  // "TextSet" and "ArrowheadStyle" and the type names ("SFInt") are not.
  static KeFieldType TypeNameToType(const CString& name);
  // The sub-field questions asked of a type; false for a number that names no
  // type.
  static bool GetSubFieldNames(KeFieldType type, CStringArray& names);
  static bool GetSubFieldType(KeFieldType type, const CString& name, KeFieldType& subType);

  // The value as a constant of a formula: the text form, between double
  // quotes when the type needs them (quotes inside stay as they are). False,
  // with the output unchanged, when the value has no text form.
  bool GetExpression(CString& text) const;

  // No == of fields: a comparison says what it compares (Equals, the values
  // through the getters, or the fields' addresses). A field of a value type
  // converts to its value, so without this a != b would compare values or
  // pointers unawares.
  bool operator==(const KcField& other) const = delete;

 protected:
  KcField() = default;
  KcField(const KcField&) = default;
  KcField& operator=(const KcField&) = default;
};

class KcSField : public KcField {
 protected:
  KcSField() = default;
  KcSField(const KcSField&) = default;
  KcSField& operator=(const KcSField&) = default;
};

class KcMField : public KcField {
 public:
  // The number of items in the list.
  virtual int GetCount() const = 0;

 protected:
  KcMField() = default;
  KcMField(const KcMField&) = default;
  KcMField& operator=(const KcMField&) = default;
};

// Writes the field as one archive member: its type number, or -1 for none,
// then its record.
CArchive& operator<<(CArchive& ar, const KcField* field);
// Reads one archive member into a new field that the caller owns (null for
// -1). A type number that names no type raises the user exception.
CArchive& operator>>(CArchive& ar, KcField*& field);
