// The expression family of vertex lists (point arrays): its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include "axl/functions/operand_kinds.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/shared_kinds.h"
#include "gpk/canvas/point_arrays.h"

class KcFieldVariant;
class KcNftn;
class KcSftn;

class KcVftn : public TFtnFamily<KcVftn, KcWPointArray> {
 public:
  enum KeVftnType : int {
    PointList = 4000,
    Lookup = 4001,
    TranslateXY = 4002,
    ScaleXY = 4003,
    Rotate = 4004,
    MoveCenter = 4006,
    Conditional = 4007,
    VariantToVector = 4008,
    AddIn = 4009,
    Constant = 4010,
    SPoly = 4011,
    Winding = 4012,
  };
  using KeType = KeVftnType;
  static constexpr KeDataType kDataType = PointsFunction;
  static constexpr KePropertyType kPropertyType = PropertyPointList;
  static constexpr KeFieldType kFieldType = MFVec2;
  static constexpr WORD kFamilyVersion = 0x0100;

  virtual KeType GetType() const = 0;

  // True when the vertices are known without evaluation; the box (when
  // given) then receives their bounding box. Only the point list and the
  // constant know them.
  virtual bool HasConstantVertices(KcWBox* box) const;
  // Move or scale (about (cx, cy)) constant vertices in place; false, with
  // nothing changed, for a node whose vertices are not constant.
  virtual bool TranslateVertices(double dx, double dy);
  virtual bool ScaleVertices(double sx, double sy, double cx, double cy);

  // The kind's name, or the family's error text.
  static CString szGetType(int kind);
  using TFtnFamily::szGetType;

  // The family's rules for the shared kinds (shared_kinds.h); the rule
  // functions are TFtnFamily's, defined for this family in its source.
  static constexpr bool kLookupEvaluatesDirectly = false;
  static constexpr bool kReportsCastError = true;

  // A new default node of the kind, or null for a kind without a class.
  static KcVftn* CreateObject(int kind);

 protected:
  KcVftn() = default;
};

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcVftn* node);
CArchive& operator>>(CArchive& ar, KcVftn*& node);

using KcVftnLookup = TFtnLookup<KcVftn, KcVftn::Lookup>;
using KcVftnConditional = TFtnConditional<KcVftn, KcVftn::Conditional>;
using KcVftnAddIn = TFtnAddIn<KcVftn, KcVftn::AddIn>;
using KcVftnVariantToVector = TFtnFromVariant<KcVftn, KcVftn::VariantToVector>;

// The transformations the vertex and point-set kinds apply, over a run of
// points.
namespace korvane {
void TranslatePoints(KcWPoint* points, INT_PTR count, double dx, double dy);
// Every point becomes (cx + (x - cx) * sx, cy + (y - cy) * sy).
void ScalePoints(KcWPoint* points, INT_PTR count, double sx, double sy, double cx, double cy);
// Turns about the origin by the angle in degrees, the x axis towards the y
// axis.
void RotatePoints(KcWPoint* points, INT_PTR count, double degrees);
// The centre of the points' bounding box, (0, 0) for none.
KcWPoint BoxCenter(const KcWPointArray& points);
}  // namespace korvane

// A list of vertex nodes; the node that holds it deletes the elements. Its
// count is 32-bit.
class KcVftnDLP : public TOwnedList<KcVftnDLP, KcVftn, int> {
 public:
  // One element per node, named by its szGetFunctionName.
  void StoreXML(KcXMLArchive& archive) const override;
};

typedef TPtrListIterator<KcVftn> KcVftnDLPiter;

// A constant array of points, which can be measured and edited in place.
class KcVftnConstant : public TFtnConstant<KcVftn, KcVftn::Constant> {
 public:
  using TFtnConstant::TFtnConstant;
  const KcWPointArray& GetPoints() const { return GetValue(); }
  KcVftn* Clone() const override { return new KcVftnConstant(*this); }
  bool HasConstantVertices(KcWBox* box) const override;
  bool TranslateVertices(double dx, double dy) override;
  bool ScaleVertices(double sx, double sy, double cx, double cy) override;
};

extern template class TFtnNodeList<KcVftn, KcVftn::PointList, KcPftnDLP>;

// The vertices of a list of point nodes, in order.
class KcVftnPointList : public TFtnNodeList<KcVftn, KcVftn::PointList, KcPftnDLP> {
 public:
  using TFtnNodeList::TFtnNodeList;
  const KcPftnDLP* GetPoints() const { return m_list; }
  KcVftn* Clone() const override { return new KcVftnPointList(*this); }
  bool ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const override;
  CString* write() const override { return WriteJoined("poly(", ",", ")"); }
  // Constant when every element is a point constant or a point of two
  // number constants; the box spans their smallest and largest x and y,
  // (0, 0, 0, 0) for none.
  bool HasConstantVertices(KcWBox* box) const override;
  // Every element is checked first: a list holding any other kind changes
  // nothing and answers false.
  bool TranslateVertices(double dx, double dy) override;
  bool ScaleVertices(double sx, double sy, double cx, double cy) override;

 private:
  // Applies the change to every element's coordinates, when all are constant.
  template <class Change>
  bool EditPoints(Change change);
};

// Instantiated once, in the family's source.
extern template class TFtnOperands<KcVftn, KcVftn::TranslateXY, KcVftn, KcNftn, KcNftn>;
extern template class TFtnOperands<KcVftn, KcVftn::ScaleXY, KcVftn, KcNftn, KcNftn>;
extern template class TFtnOperands<KcVftn, KcVftn::Rotate, KcVftn, KcNftn>;
extern template class TFtnOperands<KcVftn, KcVftn::MoveCenter, KcVftn, KcPftn>;
extern template class TFtnOneOperand<KcVftn, KcVftn::SPoly, KcSftn>;
extern template class TFtnOneOperand<KcVftn, KcVftn::Winding, KcVftn>;

// Every vertex moved by (dx, dy); a missing number counts as 0.
class KcVftnTranslateXY
    : public TFtnOperands<KcVftn, KcVftn::TranslateXY, KcVftn, KcNftn, KcNftn> {
 public:
  using TFtnOperands::TFtnOperands;
  const KcVftn* GetVertices() const { return GetOperand<0>(); }
  const KcNftn* GetXt() const { return GetOperand<1>(); }
  const KcNftn* GetYt() const { return GetOperand<2>(); }
  KcVftn* Clone() const override { return new KcVftnTranslateXY(*this); }
  bool ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const override;
  CString* write() const override { return WriteCall("translatexy"); }
};

// The vertices scaled by (sx, sy) about the centre of their bounding box; a
// missing number counts as 1.
class KcVftnScaleXY : public TFtnOperands<KcVftn, KcVftn::ScaleXY, KcVftn, KcNftn, KcNftn> {
 public:
  using TFtnOperands::TFtnOperands;
  const KcVftn* GetVertices() const { return GetOperand<0>(); }
  const KcNftn* GetXt() const { return GetOperand<1>(); }
  const KcNftn* GetYt() const { return GetOperand<2>(); }
  KcVftn* Clone() const override { return new KcVftnScaleXY(*this); }
  bool ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const override;
  CString* write() const override { return WriteCall("scalexy"); }
};

// The vertices turned about the origin (not their centre) by an angle in
// degrees.
class KcVftnRotate : public TFtnOperands<KcVftn, KcVftn::Rotate, KcVftn, KcNftn> {
 public:
  using TFtnOperands::TFtnOperands;
  const KcVftn* GetVertices() const { return GetOperand<0>(); }
  const KcNftn* GetAngle() const { return GetOperand<1>(); }
  KcVftn* Clone() const override { return new KcVftnRotate(*this); }
  bool ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const override;
  CString* write() const override { return WriteCall("rotateinplace"); }
};

// The vertices moved so that their bounding box's centre lands on a point.
class KcVftnMoveCenter : public TFtnOperands<KcVftn, KcVftn::MoveCenter, KcVftn, KcPftn> {
 public:
  using TFtnOperands::TFtnOperands;
  const KcVftn* GetVertices() const { return GetOperand<0>(); }
  const KcPftn* GetCenter() const { return GetOperand<1>(); }
  KcVftn* Clone() const override { return new KcVftnMoveCenter(*this); }
  bool ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const override;
  CString* write() const override { return WriteCall("movecenter"); }
};

// A text parsed as a list of points; a text that does not parse is reported
// as a failed conversion.
class KcVftnSPoly : public TFtnOneOperand<KcVftn, KcVftn::SPoly, KcSftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcVftn* Clone() const override { return new KcVftnSPoly(*this); }
  bool ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const override;
  CString* write() const override { return WriteCall("spoly"); }
};

// The vertices in reverse order.
class KcVftnWinding : public TFtnOneOperand<KcVftn, KcVftn::Winding, KcVftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  const KcVftn* GetVertices() const { return GetOperand(); }
  KcVftn* Clone() const override { return new KcVftnWinding(*this); }
  bool ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const override;
  CString* write() const override { return WriteCall("rwinding"); }
};
