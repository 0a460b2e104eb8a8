// The expression family of point sets (lists of point arrays): its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include "axl/functions/operand_kinds.h"
#include "axl/functions/shared_kinds.h"
#include "axl/functions/vertex_functions.h"
#include "gpk/canvas/point_arrays.h"

class KcFieldVariant;
class KcSftn;

class KcMftn : public TFtnFamily<KcMftn, KcWPointArrayDLP> {
 public:
  enum KeMftnType : int {
    Constant = 6001,
    Lookup = 6002,
    AddIn = 6003,
    Variant = 6004,
    PolySet = 6005,
    SPolySet = 6006,
    Conditional = 6007,
  };
  using KeType = KeMftnType;
  static constexpr KeDataType kDataType = PointsSetFunction;
  static constexpr KePropertyType kPropertyType = PropertyPointSets;
  static constexpr KeFieldType kFieldType = MFMultiPoly;
  static constexpr WORD kFamilyVersion = 0x0101;

  // Reads 257, or 256 followed by four bytes that are skipped.
  void Serialize(CArchive& ar) override;

  virtual KeType GetType() const = 0;

  // Move, measure or scale (about (cx, cy)) constant point sets in place;
  // false, with nothing changed, for a node that is not a constant.
  virtual bool TranslateMultiPoly(double dx, double dy);
  virtual bool GetMultiPolyBoundingBox(KcWBox& box) const;
  virtual bool ScaleMultiPoly(double sx, double sy, double cx, double cy);
  // As GetMultiPolyBoundingBox, into a box that may be null (then false).
  virtual bool HasConstantMultiPoly(KcWBox* box) const;

  // The kind's name, or the family's error text.
  static CString szGetType(int kind);
  using TFtnFamily::szGetType;

  // The family's rules for the shared kinds (shared_kinds.h); the rule
  // functions are TFtnFamily's, defined for this family in its source.
  static constexpr bool kLookupEvaluatesDirectly = false;
  static constexpr bool kReportsCastError = false;

  // A new default node of the kind, or null for a kind without a class.
  static KcMftn* CreateObject(int kind);

 protected:
  KcMftn() = default;
};

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcMftn* node);
CArchive& operator>>(CArchive& ar, KcMftn*& node);

using KcMftnLookup = TFtnLookup<KcMftn, KcMftn::Lookup>;
using KcMftnConditional = TFtnConditional<KcMftn, KcMftn::Conditional>;
using KcMftnAddIn = TFtnAddIn<KcMftn, KcMftn::AddIn>;
using KcMftnVariant = TFtnFromVariant<KcMftn, KcMftn::Variant>;

// A constant list of point arrays, which can be measured and edited in place.
class KcMftnConstant : public TFtnConstant<KcMftn, KcMftn::Constant> {
 public:
  using TFtnConstant::TFtnConstant;
  // Takes over the list and the arrays in it; null makes an empty list.
  explicit KcMftnConstant(KcWPointArrayDLP* list);
  const KcWPointArrayDLP& GetMultiPoly() const { return GetValue(); }
  KcMftn* Clone() const override { return new KcMftnConstant(*this); }
  bool TranslateMultiPoly(double dx, double dy) override;
  bool GetMultiPolyBoundingBox(KcWBox& box) const override;
  bool ScaleMultiPoly(double sx, double sy, double cx, double cy) override;
  bool HasConstantMultiPoly(KcWBox* box) const override;

 private:
  template <class Change>
  void EditPoints(Change change);
};

extern template class TFtnNodeList<KcMftn, KcMftn::PolySet, KcVftnDLP>;

// One point array per vertex node, in order.
class KcMftnPolySet : public TFtnNodeList<KcMftn, KcMftn::PolySet, KcVftnDLP> {
 public:
  using TFtnNodeList::TFtnNodeList;
  const KcVftnDLP* GetVertices() const { return m_list; }
  KcMftn* Clone() const override { return new KcMftnPolySet(*this); }
  // Appends to out; a failing vertex node fails the node and leaves the
  // arrays appended before it.
  bool ComputeValue(KcAxlContext* ctx, KcWPointArrayDLP* out) const override;
  CString* write() const override { return WriteJoined("polyset(", ",", ")"); }
};

extern template class TFtnOneOperand<KcMftn, KcMftn::SPolySet, KcSftn>;

// A well-known text parsed into point arrays, appended to what out holds; a
// text that does not parse is reported as a failed conversion.
class KcMftnSPolySet : public TFtnOneOperand<KcMftn, KcMftn::SPolySet, KcSftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  const KcSftn* GetFunction() const { return GetOperand(); }
  KcMftn* Clone() const override { return new KcMftnSPolySet(*this); }
  bool ComputeValue(KcAxlContext* ctx, KcWPointArrayDLP* out) const override;
  // The operand's own text.
  CString* write() const override;
};
