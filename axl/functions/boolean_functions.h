// The expression family of booleans: its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include "axl/functions/shared_kinds.h"

class KcFieldVariant;
class KcNftn;
class KcSftn;

class KcBftn : public TFtnFamily<KcBftn, bool> {
 public:
  enum KeBftnType : int {
    Constant = 0,
    Lookup = 1,
    NegateOp = 2,
    LogicalOp = 3,
    RelationalOp = 4,
    StringRelationalOp = 5,
    Conditional = 6,
    IsViewer = 7,
    NumToBool = 8,
    TreeOp = 9,
    VariantToBool = 10,
    AddIn = 11,
    IsNull = 12,
  };
  using KeType = KeBftnType;
  static constexpr KeDataType kDataType = BooleanFunction;
  static constexpr KePropertyType kPropertyType = PropertyBoolean;
  static constexpr KeFieldType kFieldType = SFBool;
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
  static KcBftn* CreateObject(int kind);

 protected:
  KcBftn() = default;
};

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcBftn* node);
CArchive& operator>>(CArchive& ar, KcBftn*& node);

using KcBftnConstant = TFtnConstant<KcBftn, KcBftn::Constant>;
using KcBftnLookup = TFtnLookup<KcBftn, KcBftn::Lookup>;
using KcBftnConditional = TFtnConditional<KcBftn, KcBftn::Conditional>;
using KcBftnAddIn = TFtnAddIn<KcBftn, KcBftn::AddIn>;
using KcBftnVariantToBool = TFtnFromVariant<KcBftn, KcBftn::VariantToBool>;

// Instantiated once, in the family's source.
extern template class TFtnOneOperand<KcBftn, KcBftn::NegateOp, KcBftn>;
extern template class TFtnOneOperand<KcBftn, KcBftn::IsViewer, KcSftn>;
extern template class TFtnOneOperand<KcBftn, KcBftn::NumToBool, KcNftn>;
extern template class TFtnOneOperand<KcBftn, KcBftn::IsNull, KcSftn>;
extern template class TFtnOperator<KcBftn, KcBftn::LogicalOp, KcBftn>;
extern template class TFtnOperator<KcBftn, KcBftn::RelationalOp, KcNftn>;
extern template class TFtnOperator<KcBftn, KcBftn::StringRelationalOp, KcSftn>;

// The operand inverted.
class KcBftnNegateOp : public TFtnOneOperand<KcBftn, KcBftn::NegateOp, KcBftn> {
 public:
  bool ComputesFromOperandsAlone() const override { return true; }
  using TFtnOneOperand::TFtnOneOperand;
  KcBftn* Clone() const override { return new KcBftnNegateOp(*this); }
  bool ComputeValue(KcAxlContext* ctx, bool* out) const override;
  CString* write() const override;
};

// AND (0) and OR (1); the right operand is computed only when the left one
// does not decide.
class KcBftnLogicalOp : public TFtnOperator<KcBftn, KcBftn::LogicalOp, KcBftn> {
 public:
  bool ComputesFromOperandsAlone() const override { return true; }
  enum KeLogOp : int { AND = 0, OR = 1 };

  KcBftnLogicalOp() = default;
  KcBftnLogicalOp(KeLogOp op, KcBftn* left, KcBftn* right) : TFtnOperator(op, left, right) {}

  // "operation" ("AND" or "OR"), then the operands.
  void StoreXML(KcXMLArchive& archive) const override;
  KcBftn* Clone() const override { return new KcBftnLogicalOp(*this); }
  bool ComputeValue(KcAxlContext* ctx, bool* out) const override;
  CString* write() const override;

 protected:
  int MaxOperator() const override { return OR; }
};

// The comparison operators of both relational kinds.
enum KeRelOp : int { LT = 0, GT = 1, LE = 2, GE = 3, EQ = 4, NE = 5 };
// "LT" ... "NE", or the error text.
CString szGetKeRelOp(int op);

// Two numbers compared exactly.
class KcBftnRelationalOp : public TFtnOperator<KcBftn, KcBftn::RelationalOp, KcNftn> {
 public:
  bool ComputesFromOperandsAlone() const override { return true; }
  using KeRelOp = ::KeRelOp;

  KcBftnRelationalOp() = default;
  KcBftnRelationalOp(KeRelOp op, KcNftn* left, KcNftn* right) : TFtnOperator(op, left, right) {}

  static CString szGetKeRelOp(int op) { return ::szGetKeRelOp(op); }
  // "operation", then the operands.
  void StoreXML(KcXMLArchive& archive) const override;
  KcBftn* Clone() const override { return new KcBftnRelationalOp(*this); }
  bool ComputeValue(KcAxlContext* ctx, bool* out) const override;
  CString* write() const override;

 protected:
  int MaxOperator() const override { return NE; }
};

// Two texts compared up to their first line feed, code unit by code unit.
class KcBftnStringRelationalOp : public TFtnOperator<KcBftn, KcBftn::StringRelationalOp, KcSftn> {
 public:
  bool ComputesFromOperandsAlone() const override { return true; }
  using KeRelOp = ::KeRelOp;

  KcBftnStringRelationalOp() = default;
  KcBftnStringRelationalOp(KeRelOp op, KcSftn* left, KcSftn* right) : TFtnOperator(op, left, right) {}

  static CString szGetKeRelOp(int op) { return ::szGetKeRelOp(op); }
  void StoreXML(KcXMLArchive& archive) const override;
  KcBftn* Clone() const override { return new KcBftnStringRelationalOp(*this); }
  bool ComputeValue(KcAxlContext* ctx, bool* out) const override;
  CString* write() const override;

 protected:
  int MaxOperator() const override { return NE; }
};

// Whether the running viewer is of the named class or derives from it.
class KcBftnIsViewer : public TFtnOneOperand<KcBftn, KcBftn::IsViewer, KcSftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcBftn* Clone() const override { return new KcBftnIsViewer(*this); }
  bool ContainsLookupFunction() const override { return true; }
  bool IsConstant() const override { return false; }
  // The family's visit, the lookup of "ViewerClass", then the operand.
  bool Traverse(KcFunctionVisitor* visitor) const override;
  // 12011 when the running class is unknown; the node then yields false.
  bool ComputeValue(KcAxlContext* ctx, bool* out) const override;
  CString* write() const override { return WriteCall("isviewer"); }
};

// True for a number other than 0.
class KcBftnNumToBool : public TFtnOneOperand<KcBftn, KcBftn::NumToBool, KcNftn> {
 public:
  bool ComputesFromOperandsAlone() const override { return true; }
  using TFtnOneOperand::TFtnOneOperand;
  KcBftn* Clone() const override { return new KcBftnNumToBool(*this); }
  bool ComputeValue(KcAxlContext* ctx, bool* out) const override;
  CString* write() const override { return WriteCall("numtobool"); }
};

// Whether the named identifier is null; fails for one the context does not
// know.
class KcBftnIsNull : public TFtnOneOperand<KcBftn, KcBftn::IsNull, KcSftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcBftn* Clone() const override { return new KcBftnIsNull(*this); }
  bool ContainsLookupFunction() const override { return true; }
  bool IsConstant() const override { return false; }
  bool ComputeValue(KcAxlContext* ctx, bool* out) const override;
  CString* write() const override { return WriteCall("isnull"); }
};

// Whether the current tree item has a parent (0), children (1) or siblings
// (2).
class KcBftnTreeOp : public KcBftn {
 public:
  enum KeTreeOp : int { HasParent = 0, HasChildren = 1, HasSiblings = 2 };

  KcBftnTreeOp() = default;
  explicit KcBftnTreeOp(KeTreeOp op) : m_op(op) {}
  KcBftnTreeOp(const KcBftnTreeOp& other) : KcBftn(), m_op(other.m_op) {}

  // "HasParent" ... or the error text.
  static CString szGetKeTreeOp(int op);
  // "operation".
  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return TreeOp; }
  KcBftn* Clone() const override { return new KcBftnTreeOp(*this); }
  bool ContainsLookupFunction() const override { return true; }
  bool IsConstant() const override { return false; }
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  bool ComputeValue(KcAxlContext* ctx, bool* out) const override;
  CString* write() const override;

 private:
  KeTreeOp m_op = HasParent;
};
