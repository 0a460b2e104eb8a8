// The expression family of numbers (doubles): its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include "axl/functions/shared_kinds.h"

class KcFieldVariant;

class KcNftn : public TFtnFamily<KcNftn, double> {
 public:
  enum KeNftnType : int {
    Constant = 1000,
    UnaryOp = 1001,
    BinaryOp = 1002,
    Lookup = 1003,
    BoolToNum = 1004,
    Group = 1005,
    Max = 1006,
    Min = 1007,
    StringLength = 1008,
    Conditional = 1009,
    SequenceOp = 1010,
    TreeOp1 = 1011,
    TreeOp2 = 1012,
    UserFtn = 1013,
    SeriesSum = 1014,
    VariantToNum = 1015,
    AddIn = 1016,
    StrToNum = 1017,
  };
  using KeType = KeNftnType;
  static constexpr KeDataType kDataType = NumericFunction;
  static constexpr KePropertyType kPropertyType = PropertyNumber;
  static constexpr KeFieldType kFieldType = SFFloat;
  static constexpr WORD kFamilyVersion = 0x0100;

  virtual KeType GetType() const = 0;

  // The kind's name, or the family's error text.
  static CString szGetType(int kind);
  using TFtnFamily::szGetType;

  // The family's rules for the shared kinds (shared_kinds.h); the rule
  // functions are TFtnFamily's, defined for this family in its source.
  static constexpr bool kLookupEvaluatesDirectly = false;
  static constexpr bool kReportsCastError = true;

  // A new default node of the kind, or null for a kind without a class.
  static KcNftn* CreateObject(int kind);

 protected:
  KcNftn() = default;
};

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcNftn* node);
CArchive& operator>>(CArchive& ar, KcNftn*& node);

using KcNftnConstant = TFtnConstant<KcNftn, KcNftn::Constant>;
using KcNftnLookup = TFtnLookup<KcNftn, KcNftn::Lookup>;
using KcNftnConditional = TFtnConditional<KcNftn, KcNftn::Conditional>;
using KcNftnVariantToNum = TFtnFromVariant<KcNftn, KcNftn::VariantToNum>;
// Two number operands joined by an arithmetic operator.
class KcNftnBinaryOp : public KcNftn {
 public:
  enum KeBinaryOp : int { Multiply = 0, Divide = 1, Remainder = 2, Add = 3, Subtract = 4, Power = 5 };

  KcNftnBinaryOp() = default;
  // Adopts both operands.
  KcNftnBinaryOp(KeBinaryOp op, KcNftn* left, KcNftn* right)
      : m_op(op), m_left(left), m_right(right) {}
  KcNftnBinaryOp(const KcNftnBinaryOp& other);
  ~KcNftnBinaryOp() override;

  KeBinaryOp GetOperator() const { return m_op; }
  const KcNftn* GetLeft() const { return m_left; }
  const KcNftn* GetRight() const { return m_right; }
  // "*", "/", "%", "+", "-", "POWER" or the error text.
  static CString szGetKeBinaryOpType(int op);

  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return BinaryOp; }
  KcNftn* Clone() const override { return new KcNftnBinaryOp(*this); }
  bool ContainsLookupFunction() const override;
  bool IsConstant() const override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // Division by zero reports 12024 and fails; a remainder by a divisor that
  // truncates to 0 does the same; a power outside its domain reports 12003.
  bool ComputeValue(KcAxlContext* ctx, double* out, KeFieldType wanted) const override;
  CString* write() const override;

 private:
  KeBinaryOp m_op = Multiply;
  KcNftn* m_left = nullptr;
  KcNftn* m_right = nullptr;
};
