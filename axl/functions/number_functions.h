// The expression family of numbers (doubles): its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include <vector>

#include "axl/functions/shared_kinds.h"

class KcExecRes;
class KcFieldVariant;
class KcSftn;
class KcTLItem;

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
  // The one rule for the results of operators and functions: a result that
  // is not a finite number (an overflow, or an operand that was none) is the
  // invalid-argument error (12003), reported once; otherwise it is stored
  // when `out` is not null. True for a finite result.
  static bool FiniteResult(KcAxlContext* ctx, double result, double* out);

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
using KcNftnAddIn = TFtnAddIn<KcNftn, KcNftn::AddIn>;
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
  bool ComputeValue(KcAxlContext* ctx, double* out) const override;
  CString* write() const override;

 private:
  // This operation and each left operand below it that is a binary
  // operation too, outermost first: every walk of a chain is a loop.
  std::vector<const KcNftnBinaryOp*> LeftChain() const;
  // The operator on two values; false after the report.
  static bool Apply(KcAxlContext* ctx, KeBinaryOp op, double left, double right, double* out);

  KeBinaryOp m_op = Multiply;
  KcNftn* m_left = nullptr;
  KcNftn* m_right = nullptr;
};

// Instantiated once, in the family's source.
extern template class TFtnOneOperand<KcNftn, KcNftn::UnaryOp, KcNftn>;
extern template class TFtnOneOperand<KcNftn, KcNftn::BoolToNum, KcBftn>;
extern template class TFtnOneOperand<KcNftn, KcNftn::Group, KcNftn>;
extern template class TFtnOneOperand<KcNftn, KcNftn::StringLength, KcSftn>;
extern template class TFtnOneOperand<KcNftn, KcNftn::SeriesSum, KcNftn>;
extern template class TFtnOneOperand<KcNftn, KcNftn::StrToNum, KcSftn>;
extern template class TFtnOneOperand<KcNftn, KcNftn::TreeOp2, KcBftn>;

// A list of number nodes; the node that holds it deletes the elements.
class KcNftnDLP : public TOwnedList<KcNftnDLP, KcNftn, WORD> {
 public:
  void StoreXML(KcXMLArchive& archive) const override;
};

typedef TPtrListIterator<KcNftn> KcNftnDLPiter;

// The operand negated (0) or unchanged (1).
class KcNftnUnaryOp : public TFtnOneOperand<KcNftn, KcNftn::UnaryOp, KcNftn> {
 public:
  enum KeUnaryOp : int { Minus = 0, Plus = 1 };

  KcNftnUnaryOp() = default;
  KcNftnUnaryOp(KeUnaryOp op, KcNftn* operand) : TFtnOneOperand(operand), m_op(op) {}

  KeUnaryOp GetOperator() const { return m_op; }
  // "unaryOperation" ("-" or "+"), then the operand.
  void StoreXML(KcXMLArchive& archive) const override;
  KcNftn* Clone() const override { return new KcNftnUnaryOp(*this); }
  // Version 256, the operator byte, the operand.
  void Serialize(CArchive& ar) override;
  bool ComputeValue(KcAxlContext* ctx, double* out) const override;
  CString* write() const override;

 private:
  KeUnaryOp m_op = Minus;
};

// 1 for true, 0 for false.
class KcNftnBoolToNum : public TFtnOneOperand<KcNftn, KcNftn::BoolToNum, KcBftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcNftn* Clone() const override { return new KcNftnBoolToNum(*this); }
  bool ComputeValue(KcAxlContext* ctx, double* out) const override;
  CString* write() const override { return WriteCall("booltonum"); }
};

// A parenthesised operand.
class KcNftnGroup : public TFtnOneOperand<KcNftn, KcNftn::Group, KcNftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcNftn* Clone() const override { return new KcNftnGroup(*this); }
  bool ComputeValue(KcAxlContext* ctx, double* out) const override;
  CString* write() const override { return WriteCall(""); }
};

// The largest (Max) or smallest (Min) argument; ties keep the earlier.
template <int Kind>
class TNftnExtreme : public KcNftn {
 public:
  TNftnExtreme() : m_args(new KcNftnDLP) {}
  // Adopts the list (null gives an empty one).
  explicit TNftnExtreme(KcNftnDLP* args) : m_args(args != nullptr ? args : new KcNftnDLP) {}
  TNftnExtreme(const TNftnExtreme& other);
  ~TNftnExtreme() override;

  const KcNftnDLP* GetArgs() const { return m_args; }
  // "m_args".
  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return static_cast<KeType>(Kind); }
  KcNftn* Clone() const override;
  bool ContainsLookupFunction() const override;
  bool IsConstant() const override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // The first failing argument fails; an empty list fails with 0.
  bool ComputeValue(KcAxlContext* ctx, double* out) const override;
  CString* write() const override;

 private:
  KcNftnDLP* m_args;
};

using KcNftnMax = TNftnExtreme<KcNftn::Max>;
using KcNftnMin = TNftnExtreme<KcNftn::Min>;

// The length of a text in characters.
class KcNftnStringLength : public TFtnOneOperand<KcNftn, KcNftn::StringLength, KcSftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcNftn* Clone() const override { return new KcNftnStringLength(*this); }
  bool ComputeValue(KcAxlContext* ctx, double* out) const override;
  CString* write() const override { return WriteCall("length"); }
};

// The context's point number (0) or point count (1).
class KcNftnSequenceOp : public KcNftn {
 public:
  enum KeSequenceOp : int { PointNumber = 0, PointCount = 1 };

  KcNftnSequenceOp() = default;
  explicit KcNftnSequenceOp(KeSequenceOp op) : m_op(op) {}
  KcNftnSequenceOp(const KcNftnSequenceOp& other) : KcNftn(), m_op(other.m_op) {}

  KeSequenceOp GetOperation() const { return m_op; }
  // "sequenceOp" ("PointNumber" or "PointCount").
  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return SequenceOp; }
  KcNftn* Clone() const override { return new KcNftnSequenceOp(*this); }
  bool ContainsLookupFunction() const override { return true; }
  bool IsConstant() const override { return false; }
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  bool ComputeValue(KcAxlContext* ctx, double* out) const override;
  CString* write() const override;

 private:
  KeSequenceOp m_op = PointNumber;
};

// A world's user function: the execution resource named by the text,
// evaluated with the arguments. The resource found is cached (one
// reference) until the name computes differently.
class KcNftnUserFtn : public KcNftn {
 public:
  KcNftnUserFtn();
  // Adopts the name and the list (null gives an empty one).
  KcNftnUserFtn(KcSftn* name, KcFunctionDLP* args);
  // Shares the cached resource with a reference of its own.
  KcNftnUserFtn(const KcNftnUserFtn& other);
  ~KcNftnUserFtn() override;

  // Holds the new resource and releases the old one.
  void SetCachedFtn(KcExecRes* resource) const;
  const KcExecRes* GetCachedFtn() const { return m_cached; }

  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return UserFtn; }
  KcNftn* Clone() const override { return new KcNftnUserFtn(*this); }
  bool ContainsLookupFunction() const override;
  bool IsConstant() const override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  bool ComputeValue(KcAxlContext* ctx, double* out) const override;
  CString* write() const override;

 private:
  KcSftn* m_name = nullptr;
  KcFunctionDLP* m_args;
  mutable KcExecRes* m_cached = nullptr;
};

// The sum of the operand over the context's series rows.
class KcNftnSeriesSum : public TFtnOneOperand<KcNftn, KcNftn::SeriesSum, KcNftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcNftn* Clone() const override { return new KcNftnSeriesSum(*this); }
  bool ContainsLookupFunction() const override { return true; }
  bool IsConstant() const override { return false; }
  // 12023 without a current row or series rows.
  bool ComputeValue(KcAxlContext* ctx, double* out) const override;
  CString* write() const override { return WriteCall("seriessum"); }
};

// A text converted to a number by the variant conversion.
class KcNftnStrToNum : public TFtnOneOperand<KcNftn, KcNftn::StrToNum, KcSftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcNftn* Clone() const override { return new KcNftnStrToNum(*this); }
  bool ComputeValue(KcAxlContext* ctx, double* out) const override;
  CString* write() const override { return WriteCall("strtonum"); }
};

namespace korvane {
// The item of the newest row context on the context's stack that is a tree
// item; without one, 12019 is reported with the node's text and null given.
// Null without a report for a null context.
KcTLItem* CurrentTreeItem(KcAxlContext* ctx, const KcFunction* node);
}  // namespace korvane

// The current tree item's depth (0), sibling number (1) or sibling count (2).
class KcNftnTreeOp1 : public KcNftn {
 public:
  enum KeTreeOp1 : int { ChildDepth = 0, SiblingNumber = 1, SiblingCount = 2 };

  KcNftnTreeOp1() = default;
  explicit KcNftnTreeOp1(KeTreeOp1 op) : m_op(op) {}
  KcNftnTreeOp1(const KcNftnTreeOp1& other) : KcNftn(), m_op(other.m_op) {}

  KeTreeOp1 GetOperation() const { return m_op; }
  // "operation" ("ChildDepth", "SiblingNumber" or "SiblingCount").
  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return TreeOp1; }
  KcNftn* Clone() const override { return new KcNftnTreeOp1(*this); }
  bool ContainsLookupFunction() const override { return true; }
  bool IsConstant() const override { return false; }
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  bool ComputeValue(KcAxlContext* ctx, double* out) const override;
  CString* write() const override;

 private:
  KeTreeOp1 m_op = ChildDepth;
};

// The current tree item's children, or with the operand true all its
// descendants.
class KcNftnTreeOp2 : public TFtnOneOperand<KcNftn, KcNftn::TreeOp2, KcBftn> {
 public:
  enum KeTreeOp2 : int { ChildCount = 0 };

  KcNftnTreeOp2() = default;
  explicit KcNftnTreeOp2(KcBftn* all) : TFtnOneOperand(all) {}

  // "operation" ("ChildCount"), then the operand.
  void StoreXML(KcXMLArchive& archive) const override;
  KcNftn* Clone() const override { return new KcNftnTreeOp2(*this); }
  bool ContainsLookupFunction() const override { return true; }
  bool IsConstant() const override { return false; }
  void Serialize(CArchive& ar) override;
  bool ComputeValue(KcAxlContext* ctx, double* out) const override;
  CString* write() const override { return WriteCall("childcount"); }

 private:
  KeTreeOp2 m_op = ChildCount;
};
