// The expression family of world points: its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include "axl/functions/operand_kinds.h"
#include "axl/functions/shared_kinds.h"
#include "gpk/canvas/world_geometry.h"

class KcFieldVariant;
class KcNftn;
class KcSftn;
class KcVftn;

class KcPftn : public TFtnFamily<KcPftn, KcWPoint> {
 public:
  enum KePftnType : int {
    Point = 3000,
    PolyCenter = 3001,
    Conditional = 3002,
    Lookup = 3003,
    VariantToPoint = 3004,
    AddIn = 3005,
    Constant = 3006,
    SPoint = 3007,
  };
  using KeType = KePftnType;
  static constexpr KeDataType kDataType = PointFunction;
  static constexpr KePropertyType kPropertyType = PropertyPoint;
  static constexpr KeFieldType kFieldType = SFVec2;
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
  static KcPftn* CreateObject(int kind);

 protected:
  KcPftn() = default;
};

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcPftn* node);
CArchive& operator>>(CArchive& ar, KcPftn*& node);

// A constant point, whose coordinates can be read and its y edited.
class KcPftnConstant : public TFtnConstant<KcPftn, KcPftn::Constant> {
 public:
  using TFtnConstant::TFtnConstant;
  KcPftnConstant(double x, double y) : TFtnConstant(KcWPoint(x, y)) {}
  double GetX() const { return GetValue().x; }
  double GetY() const { return GetValue().y; }
  void SetY(double y) { MutableValue().y = y; }
  KcPftn* Clone() const override { return new KcPftnConstant(*this); }
};
using KcPftnLookup = TFtnLookup<KcPftn, KcPftn::Lookup>;
using KcPftnConditional = TFtnConditional<KcPftn, KcPftn::Conditional>;
using KcPftnAddIn = TFtnAddIn<KcPftn, KcPftn::AddIn>;
using KcPftnVariantToPoint = TFtnFromVariant<KcPftn, KcPftn::VariantToPoint>;

// Instantiated once, in the family's source.
extern template class TFtnOperands<KcPftn, KcPftn::Point, KcNftn, KcNftn>;
extern template class TFtnOneOperand<KcPftn, KcPftn::PolyCenter, KcVftn>;
extern template class TFtnOneOperand<KcPftn, KcPftn::SPoint, KcSftn>;

// The point of two numbers, x first.
class KcPftnPoint : public TFtnOperands<KcPftn, KcPftn::Point, KcNftn, KcNftn> {
 public:
  bool ComputesFromOperandsAlone() const override { return true; }
  using TFtnOperands::TFtnOperands;
  const KcNftn* GetX() const { return GetOperand<0>(); }
  const KcNftn* GetY() const { return GetOperand<1>(); }
  KcPftn* Clone() const override { return new KcPftnPoint(*this); }
  bool ComputeValue(KcAxlContext* ctx, KcWPoint* out) const override;
  CString* write() const override { return WriteCall("pt"); }
};

// The centre of the bounding box of vertices (not their average); fails for
// no vertices.
class KcPftnPolyCenter : public TFtnOneOperand<KcPftn, KcPftn::PolyCenter, KcVftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  const KcVftn* GetVertices() const { return GetOperand(); }
  KcPftn* Clone() const override { return new KcPftnPolyCenter(*this); }
  // Without vertices: neither constant nor holding a lookup.
  bool IsConstant() const override;
  bool ComputeValue(KcAxlContext* ctx, KcWPoint* out) const override;
  CString* write() const override { return WriteCall("centerpoint"); }
};

// A text converted to a point; the string node reports a text that does not
// convert.
class KcPftnSPoint : public TFtnOneOperand<KcPftn, KcPftn::SPoint, KcSftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcPftn* Clone() const override { return new KcPftnSPoint(*this); }
  bool ComputeValue(KcAxlContext* ctx, KcWPoint* out) const override;
  CString* write() const override { return WriteCall("spt"); }
};

// A list of point nodes; the node that holds it deletes the elements. Its
// count is 32-bit.
class KcPftnDLP : public TOwnedList<KcPftnDLP, KcPftn, int> {
 public:
  // One element per node, named by its szGetFunctionName.
  void StoreXML(KcXMLArchive& archive) const override;
};

typedef TPtrListIterator<KcPftn> KcPftnDLPiter;
