// The kinds that the expression families share: the constant, the lookup of
// an identifier, the conditional and the conversion from a variant node. Each
// is a template over its family base, which supplies the value type and the
// family's rules as static members:
//
//   Value, kFieldType, ComputeOperand, ReadVariant, CopyValue, FreeValue,
//   VisitFamily, VisitConstantValue, VisitLookupName, WriteConstant,
//   ReadConstant, ConstantText, StoreConstantXML, kLookupVersion,
//   ReadLookupVersion (checks the version and converts old names),
//   kLookupEvaluatesDirectly.
//
// The member definitions are in shared_kinds_impl.h; each family's source
// instantiates the kinds it has.
#pragma once

#include "axl/functions/function.h"

class KcBftn;
class KcBlob;
class KcFieldVariant;
class KcXftn;

// How a family's kinds compute: ComputeValue (context, out) in most
// families; the string family's ComputeValue also takes the wanted field
// type; the blob family's Value (context) answers a counted blob instead.
enum class KeComputeForm { Plain, Wanted, Blob };
template <class ValueT>
inline constexpr KeComputeForm kComputeForm = KeComputeForm::Plain;
template <>
inline constexpr KeComputeForm kComputeForm<CString> = KeComputeForm::Wanted;
template <>
inline constexpr KeComputeForm kComputeForm<KcBlob*> = KeComputeForm::Blob;

// The family's computation in its form. ComputeFor (context, out, wanted)
// calls it in any family, passing the wanted field type where it is taken.
template <class ValueT, KeComputeForm Form = kComputeForm<ValueT>>
class TFtnComputeSlot : public KcFunction {
 public:
  // The kind's value; `out` may be null when only success matters.
  virtual bool ComputeValue(KcAxlContext* ctx, ValueT* out) const = 0;
  bool ComputeFor(KcAxlContext* ctx, ValueT* out, KeFieldType) const { return ComputeValue(ctx, out); }
};

template <class ValueT>
class TFtnComputeSlot<ValueT, KeComputeForm::Wanted> : public KcFunction {
 public:
  // The kind's value, made for the wanted field type where the kind's rules
  // say so; `out` may be null when only success matters.
  virtual bool ComputeValue(KcAxlContext* ctx, ValueT* out, KeFieldType wanted) const = 0;
  bool ComputeFor(KcAxlContext* ctx, ValueT* out, KeFieldType wanted) const {
    return ComputeValue(ctx, out, wanted);
  }
};

template <>
class TFtnComputeSlot<KcBlob*, KeComputeForm::Blob> : public KcFunction {
 public:
  // The blob, holding one reference for the caller; null when it cannot be
  // produced.
  virtual KcBlob* Value(KcAxlContext* ctx) const = 0;
  // Value into out (released when out is null); false for no blob.
  bool ComputeFor(KcAxlContext* ctx, KcBlob** out, KeFieldType wanted) const;
};

// What the family bases share: copies, kind names, the text form through
// `write`, the family version word and the evaluation protocol (compute,
// store in the family's field type, convert to the wanted type, and report
// a failed conversion once where the family reports it).
template <class Self, class ValueT>
class TFtnFamily : public TFtnComputeSlot<ValueT> {
 public:
  using Value = ValueT;
  // The same type, for the shared kinds: the blob family's own Value is its
  // computation.
  using ValueType = ValueT;
  using KeDataType = KcFunction::KeDataType;

  KeDataType GetDataType() const override { return Self::kDataType; }
  KePropertyType GetPropertyType() const override { return Self::kPropertyType; }
  KcFunction* CloneFunction() const override { return Clone(); }
  CString szGetType() const override;
  // The family version word; each kind then writes its own record.
  void Serialize(CArchive& ar) override;
  bool Write(CString& text) const override;
  bool Evaluate(KcAxlContext* ctx, KcFieldVariant* out, KeFieldType wanted) const override;

  virtual Self* Clone() const = 0;
  // The text form in a new string that the caller deletes, or null.
  virtual CString* write() const = 0;

  // The family's rules, defined by each family in its own source.
  // The field type an operand of the family is asked for.
  static KeFieldType OperandWanted(KeFieldType wanted);
  static bool ReadVariant(const KcFieldVariant& variant, Value& value);
  static void StoreVariant(KcFieldVariant& out, const Value& value);
  static void CopyValue(Value& to, const Value& from);
  static void FreeValue(Value& value);
  static bool VisitFamily(KcFunctionVisitor* visitor, const Self* node);
  static bool VisitConstantValue(KcFunctionVisitor* visitor, const Value& value);
  static bool VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier);
  // The constant's kind version and value.
  static void WriteConstant(CArchive& ar, const Value& value);
  static void ReadConstant(CArchive& ar, Value& value);
  static bool ConstantText(const Value& value, CString& text);
  static void StoreConstantXML(KcXMLArchive& archive, const Value& value);
  static void WriteLookupVersion(CArchive& ar);
  // Checks the lookup's kind version and converts the identifier it read.
  static void ReadLookupVersion(CArchive& ar, WORD version, CString& identifier);

 protected:
  TFtnFamily() = default;
};

// The base of a shared kind: it overrides the family's computation with the
// kind's Compute (context, out, wanted), passing the wanted field type where
// the family takes one.
template <class Family, class Kind, KeComputeForm = kComputeForm<typename Family::ValueType>>
class TFtnComputeBy : public Family {
 public:
  bool ComputeValue(KcAxlContext* ctx, typename Family::ValueType* out) const override {
    return static_cast<const Kind*>(this)->Compute(ctx, out, kAnyFieldType);
  }
};

template <class Family, class Kind>
class TFtnComputeBy<Family, Kind, KeComputeForm::Wanted> : public Family {
 public:
  bool ComputeValue(KcAxlContext* ctx, typename Family::ValueType* out,
                    KeFieldType wanted) const override {
    return static_cast<const Kind*>(this)->Compute(ctx, out, wanted);
  }
};

template <class Family, class Kind>
class TFtnComputeBy<Family, Kind, KeComputeForm::Blob> : public Family {
 public:
  KcBlob* Value(KcAxlContext* ctx) const override {
    KcBlob* blob = nullptr;
    if (static_cast<const Kind*>(this)->Compute(ctx, &blob, kAnyFieldType)) return blob;
    Family::FreeValue(blob);
    return nullptr;
  }
};

template <class Family, int Kind>
class TFtnConstant : public TFtnComputeBy<Family, TFtnConstant<Family, Kind>> {
 public:
  using Base = TFtnComputeBy<Family, TFtnConstant>;
  using Value = typename Family::ValueType;
  using KeType = typename Family::KeType;

  TFtnConstant();
  explicit TFtnConstant(const Value& value);
  TFtnConstant(const TFtnConstant& other);
  ~TFtnConstant() override;

  const Value& GetValue() const { return m_value; }
  void SetValue(const Value& value);

  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return static_cast<KeType>(Kind); }
  Family* Clone() const override;
  bool ContainsLookupFunction() const override { return false; }
  bool ComputesFromOperandsAlone() const override { return true; }
  bool IsConstant() const override { return true; }
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // The value, whatever is wanted.
  bool Compute(KcAxlContext* ctx, Value* out, KeFieldType wanted) const;
  CString* write() const override;

 protected:
  // For the kinds that edit their constant in place.
  Value& MutableValue() { return m_value; }

 private:
  Value m_value;
};

template <class Family, int Kind>
class TFtnLookup : public TFtnComputeBy<Family, TFtnLookup<Family, Kind>> {
 public:
  using Base = TFtnComputeBy<Family, TFtnLookup>;
  using Value = typename Family::ValueType;
  using KeType = typename Family::KeType;

  TFtnLookup() = default;
  explicit TFtnLookup(const CString& identifier) : m_identifier(identifier) {}
  TFtnLookup(const TFtnLookup& other) : Base(), m_identifier(other.m_identifier) {}

  const CString& GetIdentifier() const { return m_identifier; }
  void SetIdentifier(const CString& identifier) { m_identifier = identifier; }

  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return static_cast<KeType>(Kind); }
  Family* Clone() const override;
  bool ContainsLookupFunction() const override { return true; }
  bool IsConstant() const override { return false; }
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  bool Evaluate(KcAxlContext* ctx, KcFieldVariant* out, KeFieldType wanted) const override;
  bool GetLookupIdentifier(CString* name) const override;
  bool SetLookupIdentifier(const CString& name) override;
  // The identifier's value in the family's field type (the string family's
  // made for the wanted type).
  bool Compute(KcAxlContext* ctx, Value* out, KeFieldType wanted) const;
  CString* write() const override;

 private:
  CString m_identifier;
};

template <class Family, int Kind>
class TFtnConditional : public TFtnComputeBy<Family, TFtnConditional<Family, Kind>> {
 public:
  using Base = TFtnComputeBy<Family, TFtnConditional>;
  using Value = typename Family::ValueType;
  using KeType = typename Family::KeType;

  TFtnConditional() = default;
  // Adopts the three nodes.
  TFtnConditional(KcBftn* condition, Family* thenValue, Family* elseValue);
  TFtnConditional(const TFtnConditional& other);
  ~TFtnConditional() override;

  const KcBftn* GetCondition() const { return m_condition; }
  const Family* GetThenVal() const { return m_then; }
  const Family* GetElseVal() const { return m_else; }

  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return static_cast<KeType>(Kind); }
  Family* Clone() const override;
  bool ContainsLookupFunction() const override;
  bool ComputesFromOperandsAlone() const override { return true; }
  bool IsConstant() const override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // The chosen operand's value, the wanted type passed on.
  bool Compute(KcAxlContext* ctx, Value* out, KeFieldType wanted) const;
  CString* write() const override;

 private:
  KcBftn* m_condition = nullptr;
  Family* m_then = nullptr;
  Family* m_else = nullptr;
};

template <class Family, int Kind>
class TFtnFromVariant : public TFtnComputeBy<Family, TFtnFromVariant<Family, Kind>> {
 public:
  using Base = TFtnComputeBy<Family, TFtnFromVariant>;
  using Value = typename Family::ValueType;
  using KeType = typename Family::KeType;

  TFtnFromVariant() = default;
  // Adopts the variant node.
  explicit TFtnFromVariant(KcXftn* variant) : m_variant(variant) {}
  TFtnFromVariant(const TFtnFromVariant& other);
  ~TFtnFromVariant() override;

  const KcXftn* GetVariant() const { return m_variant; }

  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return static_cast<KeType>(Kind); }
  Family* Clone() const override;
  bool ContainsLookupFunction() const override;
  bool ComputesFromOperandsAlone() const override { return true; }
  bool IsConstant() const override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // The variant operand's value in the family's type.
  bool Compute(KcAxlContext* ctx, Value* out, KeFieldType wanted) const;
  CString* write() const override;

 private:
  KcXftn* m_variant = nullptr;
};

class KcAddInCore;

// The call of an extension library function (add_in_core.h); it owns its
// core. The string family writes the core's XML straight into the node's
// element; the blob and string-list families wrap it in "addInFunction".
template <class Family, int Kind, bool WrapsXML = false>
class TFtnAddIn : public TFtnComputeBy<Family, TFtnAddIn<Family, Kind, WrapsXML>> {
 public:
  using Base = TFtnComputeBy<Family, TFtnAddIn>;
  using Value = typename Family::ValueType;
  using KeType = typename Family::KeType;

  // An empty core, for reading.
  TFtnAddIn();
  // Adopts the core.
  explicit TFtnAddIn(KcAddInCore* core) : m_core(core) {}
  TFtnAddIn(const TFtnAddIn& other);
  ~TFtnAddIn() override;

  KcAddInCore* GetCore() const { return m_core; }

  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return static_cast<KeType>(Kind); }
  Family* Clone() const override;
  bool ContainsLookupFunction() const override;
  bool IsConstant() const override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // The point-set family evaluates straight into the caller's variant and
  // converts without a report.
  bool Evaluate(KcAxlContext* ctx, KcFieldVariant* out, KeFieldType wanted) const override;
  // The call's result in the family's type.
  bool Compute(KcAxlContext* ctx, Value* out, KeFieldType wanted) const;
  CString* write() const override;

 private:
  KcAddInCore* m_core;
};

// The frame of a kind with one operand of any family: ownership, copies,
// constancy, traversal (the family's visit, then the operand), the record
// (kind version 256, the operand as a member of its family) and the XML
// form (the operand's element). The kind computes and writes itself.
template <class Family, int Kind, class Operand>
class TFtnOneOperand : public Family {
 public:
  using KeType = typename Family::KeType;

  TFtnOneOperand() = default;
  // Adopts the operand.
  explicit TFtnOneOperand(Operand* operand) : m_operand(operand) {}
  TFtnOneOperand(const TFtnOneOperand& other);
  ~TFtnOneOperand() override;

  const Operand* GetOperand() const { return m_operand; }

  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return static_cast<KeType>(Kind); }
  bool ContainsLookupFunction() const override;
  bool IsConstant() const override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;

 protected:
  // "name(operand)", or null when the operand gives no text.
  CString* WriteCall(const char* name) const;

  Operand* m_operand = nullptr;
};

// The frame of a kind with an operator byte and two operands of one family:
// the record is kind version 256, the operator, left and right members.
template <class Family, int Kind, class Operand>
class TFtnOperator : public Family {
 public:
  using KeType = typename Family::KeType;

  TFtnOperator() = default;
  // Adopts both operands.
  TFtnOperator(int op, Operand* left, Operand* right) : m_op(op), m_left(left), m_right(right) {}
  TFtnOperator(const TFtnOperator& other);
  ~TFtnOperator() override;

  int GetOperator() const { return m_op; }
  const Operand* GetLeft() const { return m_left; }
  const Operand* GetRight() const { return m_right; }

  KeType GetType() const override { return static_cast<KeType>(Kind); }
  bool ContainsLookupFunction() const override;
  bool IsConstant() const override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;

 protected:
  // The operands' elements after the kind's own.
  void StoreOperandsXML(KcXMLArchive& archive) const;
  // left, the separator, right; null when an operand gives no text.
  CString* WriteJoined(const char* separator) const;
  // The highest operator number the kind knows; reading a larger one raises
  // the user exception.
  virtual int MaxOperator() const = 0;

  int m_op = 0;
  Operand* m_left = nullptr;
  Operand* m_right = nullptr;
};
