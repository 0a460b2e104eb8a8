// The variant family: nodes whose value has no fixed type. They evaluate
// straight into the variant; the other families wrap them in their
// conversion kinds, so a variant node is stored only in a member of its own
// family. The constant and the lookup are built here; the query and cellset
// kinds are in variant_data_functions.h.
#pragma once

#include "axl/functions/function.h"
#include "gpk/props/field_variant.h"

class KcXftn : public KcFunction {
 public:
  enum KeXftnType : int {
    Constant = 0,
    Lookup = 1,
    FieldValue = 2,
    CellsetRowCount = 3,
    CellsetColumnCount = 4,
    CellsetPositionCount = 5,
    CellsetAxisCount = 6,
    CellsetMemberCount = 7,
    CellsetAxisDataAt = 8,
    CellsetDataAt = 9,
    CellsetDataAtExt = 10,
    CellsetText = 11,
  };
  static constexpr WORD kFamilyVersion = 0x0100;

  KeDataType GetDataType() const override { return VariantFunction; }
  KePropertyType GetPropertyType() const override { return static_cast<KePropertyType>(-1); }
  KcFunction* CloneFunction() const override { return Clone(); }
  CString szGetType() const override { return szGetType(GetType()); }
  void Serialize(CArchive& ar) override;

  virtual KeXftnType GetType() const = 0;
  virtual KcXftn* Clone() const = 0;

  static CString szGetType(int kind);
  static KcXftn* CreateObject(int kind);

 protected:
  KcXftn() = default;
};

CArchive& operator<<(CArchive& ar, const KcXftn* node);
CArchive& operator>>(CArchive& ar, KcXftn*& node);

// A value of any field type; it keeps its own type whatever is wanted.
class KcXftnConstant : public KcXftn {
 public:
  bool ComputesFromOperandsAlone() const override { return true; }
  KcXftnConstant() = default;
  explicit KcXftnConstant(const KcFieldVariant& value) : m_value(value) {}
  KcXftnConstant(const KcXftnConstant& other) : KcXftn(), m_value(other.m_value) {}

  const KcFieldVariant& GetValue() const { return m_value; }

  void StoreXML(KcXMLArchive& archive) const override;
  KeXftnType GetType() const override { return Constant; }
  KcXftn* Clone() const override { return new KcXftnConstant(*this); }
  bool ContainsLookupFunction() const override { return false; }
  bool IsConstant() const override { return true; }
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // The text of a field of the value's type; false without one.
  bool Write(CString& text) const override;
  bool Evaluate(KcAxlContext* ctx, KcFieldVariant* out, KeFieldType wanted) const override;

 private:
  KcFieldVariant m_value;
};

// The value of an identifier, converted and reported by the context.
class KcXftnLookup : public KcXftn {
 public:
  KcXftnLookup() = default;
  explicit KcXftnLookup(const CString& identifier) : m_identifier(identifier) {}
  KcXftnLookup(const KcXftnLookup& other) : KcXftn(), m_identifier(other.m_identifier) {}

  const CString& GetIdentifier() const { return m_identifier; }
  void SetIdentifier(const CString& identifier) { m_identifier = identifier; }

  void StoreXML(KcXMLArchive& archive) const override;
  KeXftnType GetType() const override { return Lookup; }
  KcXftn* Clone() const override { return new KcXftnLookup(*this); }
  bool ContainsLookupFunction() const override { return true; }
  bool IsConstant() const override { return false; }
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  bool Write(CString& text) const override;
  bool Evaluate(KcAxlContext* ctx, KcFieldVariant* out, KeFieldType wanted) const override;
  bool GetLookupIdentifier(CString* name) const override;
  bool SetLookupIdentifier(const CString& name) override;

 private:
  CString m_identifier;
};
