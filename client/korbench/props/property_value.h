// Property values: the main and default value of a design object's property,
// also the values of action arguments and parameter settings. A value is a
// constant or a formula, kept alike as a function tree of its family (a
// constant is a tree of one constant node), beside the text the designer
// typed (formulas with their leading "="), which is what the value shows.
// Number constants are parsed and written in the English data locale.
// Trees are read back as stored: loading never parses formula text again.
// Formula text that did not parse is kept in an invalid value (tag 0), which
// sets nothing.
//
// Archive records (little-endian):
//   tagged value   i16 tag (GetType, -1 for no value), then the value's record
//   base record    u16 0x0101 and the text (0x0100 has no text)
//   own part       u16 version, then the tree as a member of its family;
//                  the invalid value writes 0x0102 and two 32-bit words
//   value list     u16 0x0100, u16 count, tagged values
// Tag 6 is refused with the format exception (cause 2), tag 10 reads as a
// multi-polygon value; an unknown tag or version raises the user exception,
// and a value whose record fails is deleted by its reader.
#pragma once

#include "axl/functions/blob_functions.h"
#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/point_set_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/string_list_functions.h"
#include "axl/functions/vertex_functions.h"
#include "client/korbench/props/owning_list.h"
#include "datapak/xml_archive.h"
#include "gpk/props/property_type.h"

class KcAxlContext;
class KcAxlStmt;
class KcFieldVariant;
class KcPropertyInfo;
class KcWorldFunctionVisitor;

class KcPropertyValue : public KcXMLizer {
 public:
  KcPropertyValue& operator=(const KcPropertyValue&) = delete;

  // The tree as one element named after its function; nothing in the base.
  void StoreXML(KcXMLArchive& archive) const override;
  virtual ~KcPropertyValue() = default;
  virtual KePropertyType GetType() const = 0;
  // A copy with the same text and a copy of the tree; null when memory runs
  // out.
  virtual KcPropertyValue* Clone() const = 0;
  // The base record; each class appends its own part.
  virtual void Serialize(CArchive& ar);
  // The value computed in the context and written as text; false when the
  // computation fails.
  virtual bool GetValueText(KcAxlContext* context, CString& text) const = 0;
  // A constant tree evaluated into the variant in a fresh calculation
  // context; false for a formula that is not constant, and when the
  // evaluation fails or reports an error.
  virtual bool EvaluateConstant(KcFieldVariant* variant) const;
  // Makes the value a constant parsed from the text; false, with the value
  // unchanged, for text of another kind. The base parses nothing.
  virtual bool ParseText(const CString& text);
  // The statement that gives the value to the object's property at run
  // time: the object, the description's path and field type and a copy of
  // the tree. Null for the invalid value and a value without tree.
  virtual KcAxlStmt* CreateSetStatement(const CString& objectName,
                                        const KcPropertyInfo* info) const = 0;
  // Whether the tree reads data or other objects.
  virtual bool ContainsLookupFunction() const = 0;
  // A new string tree that gives the value as text, or null.
  virtual KcSftn* CreateStringFunction() const = 0;
  virtual KcFunction* GetFunction() const = 0;
  // Adopts a tree of the value's family, deletes the old one and empties the
  // text; false, leaving the tree with the caller, for another family.
  virtual bool SetFunction(KcFunction* function) = 0;
  // The visitor's VisitPropertyValue, then the tree with its function side.
  virtual bool TraverseFunctions(KcWorldFunctionVisitor* visitor);
  // Whether the tree is more than its family's constant node.
  virtual bool IsFormula() const = 0;
  // The text the tree writes ("=" before a formula); false without tree.
  virtual bool GetFormulaText(CString& text) const = 0;

  // The text as typed, or the tree's text when there is none.
  CString GetText() const;
  void SetText(const CString& text) { m_text = text; }
  // The text becomes the tree's, after the program changed the tree.
  void RefreshText();

 protected:
  KcPropertyValue() = default;
  KcPropertyValue(const KcPropertyValue& other) : KcXMLizer(), m_text(other.m_text) {}

  // The own part's version word on reading: one from 0x0100 up to the one
  // written, else the user exception.
  static WORD ReadOwnVersion(CArchive& ar, WORD newest);
  // "=" before a non-empty text of a formula: older records stored formula
  // text without it.
  void PrefixFormulaText();

  CString m_text;
};

// What the eight values over a function tree share. Family is the tree's
// family, Constant its constant node (void where none is used), SetStmt the
// statement that sets the value, ToString the node that turns the family's
// value into text (void where none), Newest the own record's version.
template <class Family, class Constant, class SetStmt, class ToString, WORD Newest>
class TFunctionPropValue : public KcPropertyValue {
 public:
  using Value = typename Family::ValueType;

  ~TFunctionPropValue() override;

  void StoreXML(KcXMLArchive& archive) const override;
  KePropertyType GetType() const override { return Family::kPropertyType; }
  void Serialize(CArchive& ar) override;
  KcAxlStmt* CreateSetStatement(const CString& objectName, const KcPropertyInfo* info) const override;
  bool ContainsLookupFunction() const override;
  KcSftn* CreateStringFunction() const override;
  KcFunction* GetFunction() const override { return m_function; }
  bool SetFunction(KcFunction* function) override;
  bool IsFormula() const override;
  bool GetFormulaText(CString& text) const override;

  // The tree computed in the context into the caller's value, which the
  // caller frees as the family does (a blob's reference, a list's elements);
  // false without tree or when the computation fails.
  virtual bool ComputeValue(KcAxlContext* context, Value* result) const;

 protected:
  TFunctionPropValue() = default;
  explicit TFunctionPropValue(Family* function) : m_function(function) {}
  TFunctionPropValue(const TFunctionPropValue& other);

  // Replaces the tree by a new constant node of the value and empties the
  // text.
  void SetConstant(const Value& value);
  // Called after an own part older than Newest was read.
  virtual void ConvertOlderRecord(WORD) {}

  Family* m_function = nullptr;
};

using TNumericValueBase =
    TFunctionPropValue<KcNftn, KcNftnConstant, class KcStmtSetNumericProperty, KcSftnNumToStr, 0x0102>;
using TStringValueBase =
    TFunctionPropValue<KcSftn, KcSftnConstant, class KcStmtSetStringProperty, void, 0x0102>;
using TBooleanValueBase =
    TFunctionPropValue<KcBftn, KcBftnConstant, class KcStmtSetBooleanProperty, KcSftnBoolToStr, 0x0102>;
using TPointValueBase =
    TFunctionPropValue<KcPftn, KcPftnConstant, class KcStmtSetPointProperty, KcSftnPntToStr, 0x0102>;
using TVerticesValueBase = TFunctionPropValue<KcVftn, KcVftnConstant, class KcStmtSetVerticesProperty,
                                              KcSftnPntsToStr, 0x0102>;
using TBlobValueBase = TFunctionPropValue<KcBlobFtn, void, class KcStmtSetBlobProperty, void, 0x0101>;
using TMultiPolyValueBase = TFunctionPropValue<KcMftn, KcMftnConstant, class KcStmtSetMultiPolyProperty,
                                               KcSftnPolySetToStr, 0x0100>;
using TStringListValueBase = TFunctionPropValue<KcLftn, KcLftnConstant, class KcStmtSetStringListProperty,
                                                KcSftnStringListToStr, 0x0100>;

extern template class TFunctionPropValue<KcNftn, KcNftnConstant, KcStmtSetNumericProperty, KcSftnNumToStr,
                                         0x0102>;
extern template class TFunctionPropValue<KcSftn, KcSftnConstant, KcStmtSetStringProperty, void, 0x0102>;
extern template class TFunctionPropValue<KcBftn, KcBftnConstant, KcStmtSetBooleanProperty, KcSftnBoolToStr,
                                         0x0102>;
extern template class TFunctionPropValue<KcPftn, KcPftnConstant, KcStmtSetPointProperty, KcSftnPntToStr,
                                         0x0102>;
extern template class TFunctionPropValue<KcVftn, KcVftnConstant, KcStmtSetVerticesProperty, KcSftnPntsToStr,
                                         0x0102>;
extern template class TFunctionPropValue<KcBlobFtn, void, KcStmtSetBlobProperty, void, 0x0101>;
extern template class TFunctionPropValue<KcMftn, KcMftnConstant, KcStmtSetMultiPolyProperty,
                                         KcSftnPolySetToStr, 0x0100>;
extern template class TFunctionPropValue<KcLftn, KcLftnConstant, KcStmtSetStringListProperty,
                                         KcSftnStringListToStr, 0x0100>;

class KcNumericPropValue : public TNumericValueBase {
 public:
  KcNumericPropValue() = default;
  explicit KcNumericPropValue(double number);
  // Adopts the tree.
  explicit KcNumericPropValue(KcNftn* function) : TFunctionPropValue(function) {}

  KcPropertyValue* Clone() const override;
  // The English data locale's text of the number.
  bool GetValueText(KcAxlContext* context, CString& text) const override;
  // The whole text as one number of the English data locale, blanks allowed
  // after it; infinite and not-a-number results are refused. The text is
  // kept as given.
  bool ParseText(const CString& text) override;

  bool SetNumber(double number);
  // A constant is divided in place, any other tree becomes the left operand
  // of a division by the divisor; false without tree or for 0.
  bool DivideBy(double divisor);

 protected:
  void ConvertOlderRecord(WORD version) override;
};

class KcStringPropValue : public TStringValueBase {
 public:
  KcStringPropValue() = default;
  explicit KcStringPropValue(const CString& text);
  explicit KcStringPropValue(KcSftn* function) : TFunctionPropValue(function) {}

  KcPropertyValue* Clone() const override;
  // The tree computed as a text (field type 8).
  bool GetValueText(KcAxlContext* context, CString& text) const override;
  // Any text becomes the string constant; the text is emptied.
  bool ParseText(const CString& text) override;
  // A copy of the tree.
  KcSftn* CreateStringFunction() const override;
  // A string constant gives its string as it is; any other tree "=" and its
  // text.
  bool GetFormulaText(CString& text) const override;

 protected:
  void ConvertOlderRecord(WORD version) override;
};

class KcBooleanPropValue : public TBooleanValueBase {
 public:
  KcBooleanPropValue() = default;
  explicit KcBooleanPropValue(bool flag);
  explicit KcBooleanPropValue(KcBftn* function) : TFunctionPropValue(function) {}

  KcPropertyValue* Clone() const override;
  // "True" or "False".
  bool GetValueText(KcAxlContext* context, CString& text) const override;
  // "T" or "TRUE", "F" or "FALSE" in any case; the text is kept as given.
  bool ParseText(const CString& text) override;

  bool SetBoolean(bool flag);
  // A constant is inverted in place, any other tree becomes the operand of a
  // new negation; false without tree.
  bool Negate();

 protected:
  void ConvertOlderRecord(WORD version) override;
};

class KcPointPropValue : public TPointValueBase {
 public:
  KcPointPropValue() = default;
  explicit KcPointPropValue(const KcWPoint& point);
  explicit KcPointPropValue(KcPftn* function) : TFunctionPropValue(function) {}

  KcPropertyValue* Clone() const override;
  bool GetValueText(KcAxlContext* context, CString& text) const override;
  // "(x,y)" as a point field reads it.
  bool ParseText(const CString& text) override;

 protected:
  // A formula's text gains its "="; a constant formula without text (two
  // number constants) becomes a point constant.
  void ConvertOlderRecord(WORD version) override;
};

class KcVerticesPropValue : public TVerticesValueBase {
 public:
  KcVerticesPropValue() = default;
  // A constant of a copy of the points; no tree for null.
  explicit KcVerticesPropValue(const KcWPointArray* points);
  explicit KcVerticesPropValue(KcVftn* function) : TFunctionPropValue(function) {}

  KcPropertyValue* Clone() const override;
  bool GetValueText(KcAxlContext* context, CString& text) const override;
  // A point list as a point-list field reads it.
  bool ParseText(const CString& text) override;
  // False when the tree has no text form.
  bool GetFormulaText(CString& text) const override;

 protected:
  // A formula's text becomes the tree's.
  void ConvertOlderRecord(WORD version) override;
};

class KcBlobPropValue : public TBlobValueBase {
 public:
  KcBlobPropValue() = default;
  explicit KcBlobPropValue(KcBlobFtn* function) : TFunctionPropValue(function) {}

  KcPropertyValue* Clone() const override;
  // Binary data has no text.
  bool GetValueText(KcAxlContext* context, CString& text) const override;
  // Always a formula: no constant node is used.
  bool IsFormula() const override { return true; }

 protected:
  void ConvertOlderRecord(WORD version) override;
};

class KcMultiPolyPropValue : public TMultiPolyValueBase {
 public:
  KcMultiPolyPropValue() = default;
  // A constant of a copy of the point sets (of an empty list for null).
  explicit KcMultiPolyPropValue(const KcWPointArrayDLP* pointSets);
  explicit KcMultiPolyPropValue(KcMftn* function) : TFunctionPropValue(function) {}

  KcPropertyValue* Clone() const override;
  bool GetValueText(KcAxlContext* context, CString& text) const override;
  bool ParseText(const CString& text) override;
};

class KcStringListPropValue : public TStringListValueBase {
 public:
  KcStringListPropValue() = default;
  // A constant of a copy of the strings (of an empty list for null).
  explicit KcStringListPropValue(const KcStringDLP* strings);
  explicit KcStringListPropValue(KcLftn* function) : TFunctionPropValue(function) {}

  KcPropertyValue* Clone() const override;
  bool GetValueText(KcAxlContext* context, CString& text) const override;
  // One string per line.
  bool ParseText(const CString& text) override;
};

// Formula text that did not parse: it keeps the text and two words (zero
// when made, kept through copies and records), has no tree and sets nothing.
class KcInvalidPropValue : public KcPropertyValue {
 public:
  KcInvalidPropValue() = default;
  explicit KcInvalidPropValue(const CString& text) { m_text = text; }

  KePropertyType GetType() const override { return PropertyInvalid; }
  KcPropertyValue* Clone() const override { return new KcInvalidPropValue(*this); }
  // 0x0102 and the two words; 0x0100 has the text after them, and below
  // 0x0102 the text gains its "=".
  void Serialize(CArchive& ar) override;
  bool GetValueText(KcAxlContext*, CString&) const override { return false; }
  KcAxlStmt* CreateSetStatement(const CString&, const KcPropertyInfo*) const override { return nullptr; }
  bool ContainsLookupFunction() const override { return false; }
  KcSftn* CreateStringFunction() const override { return nullptr; }
  KcFunction* GetFunction() const override { return nullptr; }
  bool SetFunction(KcFunction*) override { return false; }
  bool IsFormula() const override { return false; }
  // The text as typed.
  bool GetFormulaText(CString& text) const override;

 private:
  KcInvalidPropValue(const KcInvalidPropValue& other) = default;

  LONG m_firstWord = 0;
  LONG m_secondWord = 0;
};

// A new value of the tag's class, without tree and with empty text; tag 10
// gives a multi-polygon value, tag 6 raises the format exception (cause 2),
// any other unknown tag answers null.
KcPropertyValue* CreatePropertyValue(int tag);
// A constant of the tag's type parsed from the text, or null. Text beginning
// with "=" is a formula only for the formula parser.
KcPropertyValue* CreatePropertyValueFromText(const CString& text, int tag);
// A value of the tree's property type that adopts the tree; null, with the
// tree left with the caller, when there is none.
KcPropertyValue* CreatePropertyValueForFunction(KcFunction* function);

void WritePropertyValue(CArchive& ar, const KcPropertyValue* value);
// Reads a tagged value into `value` (null for -1), deleting what it held.
void ReadPropertyValue(CArchive& ar, KcPropertyValue*& value);

// A list of values; its owner deletes them (DeleteAll).
class KcPropertyValueDLP : public TOwningPtrList<KcPropertyValue>, public KcXMLizer {
 public:

  // One element "property" per value.
  void StoreXML(KcXMLArchive& archive) const override;
  // Reading appends; a damaged record deletes what this read appended.
  virtual void Serialize(CArchive& ar);
  // A new list of copies; null, with nothing left allocated, when a copy
  // cannot be made.
  KcPropertyValueDLP* Clone() const;
};
