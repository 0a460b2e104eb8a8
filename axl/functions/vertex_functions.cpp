/*
 * Evaluates nodes that yield lists of points, and lets nodes with stored coordinates be moved or
 * scaled in place. A transformation has its vertex operand fill the target array first and then
 * changes those points where they lie, so nested transformations share one array and work from the
 * innermost outwards. The specializations of TFtnFamily give the shared kinds their point array
 * behaviour and must come before the explicit instantiations that use them. HasConstantVertices,
 * TranslateVertices and ScaleVertices concern the stored coordinates, not an evaluated result.
 */
#include "axl/functions/vertex_functions.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "axl/functions/number_functions.h"
#include "axl/functions/operand_kinds_impl.h"
#include "axl/functions/shared_kinds_impl.h"
#include "axl/functions/string_functions.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/point_list_field.h"

// Some names differ from the enumerator: PointList gives "Points", VariantToVector
// "VariantToPoints" and SPoly "StringToPoints", so neither can be derived from the other.
CString KcVftn::szGetType(int kind) {
  switch (kind) {
    case PointList: return "Points";
    case Lookup: return "Lookup";
    case TranslateXY: return "TranslateXY";
    case ScaleXY: return "ScaleXY";
    case Rotate: return "Rotate";
    case MoveCenter: return "MoveCenter";
    case Conditional: return "Conditional";
    case VariantToVector: return "VariantToPoints";
    case AddIn: return "AddIn";
    case Constant: return "Constant";
    case SPoly: return "StringToPoints";
    case Winding: return "Winding";
    default: return "!!! error !!! Invalid KeVftnType value";
  }
}

// The numbers are those operator<< stores, so an enumerator's value must not change once records
// exist. An unknown number gives null, which operator>> turns into an exception.
KcVftn* KcVftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcVftnConstant;
    case Lookup: return new KcVftnLookup;
    case Conditional: return new KcVftnConditional;
    case AddIn: return new KcVftnAddIn;
    case VariantToVector: return new KcVftnVariantToVector;
    case PointList: return new KcVftnPointList;
    case TranslateXY: return new KcVftnTranslateXY;
    case ScaleXY: return new KcVftnScaleXY;
    case Rotate: return new KcVftnRotate;
    case MoveCenter: return new KcVftnMoveCenter;
    case SPoly: return new KcVftnSPoly;
    case Winding: return new KcVftnWinding;
    default: return nullptr;
  }
}

template <>
void TFtnFamily<KcVftn, KcWPointArray>::FreeValue([[maybe_unused]] Value& value) {
  value.RemoveAll();
}

template <>
KeFieldType TFtnFamily<KcVftn, KcWPointArray>::OperandWanted([[maybe_unused]] KeFieldType wanted) { return MFVec2; }

template <>
bool TFtnFamily<KcVftn, KcWPointArray>::ReadVariant(const KcFieldVariant& variant, Value& value) {
  return variant.GetPointList(value);
}

template <>
void TFtnFamily<KcVftn, KcWPointArray>::CopyValue(Value& to, const Value& from) {
  to.Copy(&from);
}

template <>
bool TFtnFamily<KcVftn, KcWPointArray>::VisitFamily(KcFunctionVisitor* visitor, const KcVftn* node) {
  return visitor->VisitVerticesFunction(node);
}

template <>
bool TFtnFamily<KcVftn, KcWPointArray>::VisitConstantValue(KcFunctionVisitor* visitor, const Value& value) {
  return visitor->VisitVerticesConstant(value);
}

template <>
bool TFtnFamily<KcVftn, KcWPointArray>::VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier) {
  return visitor->VisitVerticesLookup(identifier);
}

template <>
void TFtnFamily<KcVftn, KcWPointArray>::WriteConstant(CArchive& ar, const Value& value) {
  korvane::WriteArchiveWord(ar, 0x0100);
  // The array's Serialize handles both directions and is not const, so storing a const value needs
  // the cast.
  const_cast<Value&>(value).Serialize(ar);
}

template <>
void TFtnFamily<KcVftn, KcWPointArray>::ReadConstant(CArchive& ar, Value& value) {
  korvane::ExpectArchiveVersion(ar, 0x0100);
  value.Serialize(ar);
}

template <>
bool TFtnFamily<KcVftn, KcWPointArray>::ConstantText(const Value& value, CString& text) {
  return KcMFVec2::PointsToString(&value, text);
}

template <>
void TFtnFamily<KcVftn, KcWPointArray>::StoreConstantXML(KcXMLArchive& archive, const Value& value) {
  archive.Store("arg", value);
}

template <>
void TFtnFamily<KcVftn, KcWPointArray>::WriteLookupVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, 0x0100); }

template <>
void TFtnFamily<KcVftn, KcWPointArray>::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier) {
  (void)ar;
  (void)identifier;
  // Only the one version is accepted; nothing more is read from the archive here and the
  // identifier stays as it was.
  if (version != 0x0100) AfxThrowUserException();
}

template <>
void TFtnFamily<KcVftn, KcWPointArray>::StoreVariant(KcFieldVariant& out, const Value& value) { out.SetPointList(value); }

CArchive& operator<<(CArchive& ar, const KcVftn* node) {
  if (node == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(node->GetType());
  const_cast<KcVftn*>(node)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcVftn*& node) {
  node = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  KcTreeDepthGuard depth;
  std::unique_ptr<KcVftn> read(KcVftn::CreateObject(kind));
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  // Handed over only once the whole record is read. If Serialize throws, the unique_ptr frees the
  // partly read node and the caller's pointer remains null.
  node = read.release();
  return ar;
}

// The template bodies come from the impl headers included above. These lines generate the members
// here for code that sees only the declarations, so a further kind built on one of the templates
// needs its own line.
template class TFtnFamily<KcVftn, KcWPointArray>;
template class TFtnConstant<KcVftn, KcVftn::Constant>;
template class TFtnLookup<KcVftn, KcVftn::Lookup>;
template class TFtnConditional<KcVftn, KcVftn::Conditional>;
template class TFtnAddIn<KcVftn, KcVftn::AddIn>;
template class TFtnFromVariant<KcVftn, KcVftn::VariantToVector>;
template class TFtnOperands<KcVftn, KcVftn::TranslateXY, KcVftn, KcNftn, KcNftn>;
template class TFtnOperands<KcVftn, KcVftn::ScaleXY, KcVftn, KcNftn, KcNftn>;
template class TFtnOperands<KcVftn, KcVftn::Rotate, KcVftn, KcNftn>;
template class TFtnOperands<KcVftn, KcVftn::MoveCenter, KcVftn, KcPftn>;
template class TFtnOneOperand<KcVftn, KcVftn::SPoly, KcSftn>;
template class TFtnOneOperand<KcVftn, KcVftn::Winding, KcVftn>;
template class TFtnNodeList<KcVftn, KcVftn::PointList, KcPftnDLP>;

// The answer of kinds that do not override these: there are no stored coordinates to edit, so
// nothing changes and the box is not touched.
bool KcVftn::HasConstantVertices(KcWBox*) const { return false; }
bool KcVftn::TranslateVertices(double, double) { return false; }
bool KcVftn::ScaleVertices(double, double, double, double) { return false; }

void KcVftnDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcVftn* node = GetNext(position);
    if (node == nullptr) break;
    archive.Store(node->szGetFunctionName(), node);
  }
}

// ------------------------------------------------------------ point runs

namespace korvane {

void TranslatePoints(KcWPoint* points, INT_PTR count, double dx, double dy) {
  for (INT_PTR i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
}

// The point (cx, cy) stays where it is. With cx = 10 and sx = 2, an x of 13 becomes 10 + 3 * 2 =
// 16; a negative factor mirrors about the centre.
void ScalePoints(KcWPoint* points, INT_PTR count, double sx, double sy, double cx, double cy) {
  for (INT_PTR i = 0; i < count; ++i) {
    points[i].x = cx + (points[i].x - cx) * sx;
    points[i].y = cy + (points[i].y - cy) * sy;
  }
}

// Turns about the origin, not about the middle of the points. atan2(1, 1) is a quarter of pi, so
// dividing by 45 turns degrees into radians; 90 takes (1, 0) to (0, 1), apart from rounding.
void RotatePoints(KcWPoint* points, INT_PTR count, double degrees) {
  const double t = degrees * std::atan2(1.0, 1.0) / 45.0;
  const double c = std::cos(t);
  const double s = std::sin(t);
  for (INT_PTR i = 0; i < count; ++i) {
    // Both old coordinates are kept, because the new y still needs the x that the next assignment
    // overwrites.
    const double x = points[i].x;
    const double y = points[i].y;
    points[i].x = x * c - y * s;
    points[i].y = x * s + y * c;
  }
}

// The middle of the bounding box, not the mean of the points: x values 0, 1 and 10 give 5. Without
// a box the result is the origin.
KcWPoint BoxCenter(const KcWPointArray& points) {
  KcWBox box;
  return points.GetBoundingBox(box) != 0 ? box.center() : KcWPoint(0, 0);
}

}  // namespace korvane

namespace {

// An empty array has no element 0 to take the address of. The null is harmless to the point loops,
// which then run zero times.
KcWPoint* PointData(KcWPointArray& points) { return points.IsEmpty() ? nullptr : &points.ElementAt(0); }

// A number operand's value, `absent` when there is none.
bool NumberOr(const KcNftn* node, KcAxlContext* ctx, double absent, double& value) {
  // A missing operand succeeds with the default, while an operand that is present but cannot be
  // computed fails the whole node. Callers pass 0 for a shift and 1 for a factor, which leave the
  // points unchanged.
  value = absent;
  return node == nullptr || node->ComputeValue(ctx, &value);
}

// The vertex operand's points into out, or into a local array when the
// caller gave none.
class VertexTarget {
 public:
  explicit VertexTarget(KcWPointArray* out) : m_points(out != nullptr ? out : &m_local) {}
  KcWPointArray& operator*() { return *m_points; }
  KcWPointArray* get() { return m_points; }

 private:
  KcWPointArray m_local;
  // May point at m_local of this same object, so a copy of a VertexTarget would still refer to the
  // array of its source.
  KcWPointArray* m_points;
};

// Unlike a missing number, a missing vertex operand is a failure. The array passed on is the
// caller's target, which is how nested nodes share it.
bool ComputeVertices(const KcVftn* node, KcAxlContext* ctx, KcWPointArray* out) {
  return node != nullptr && node->ComputeValue(ctx, out);
}

}  // namespace

// --------------------------------------------------------------- constant

bool KcVftnConstant::HasConstantVertices(KcWBox* box) const {
  if (box != nullptr) {
    // The result of GetBoundingBox is not tested, so the zeros are set beforehand for a list that
    // has no box.
    box->Set(0, 0, 0, 0);
    GetValue().GetBoundingBox(*box);
  }
  return true;
}

bool KcVftnConstant::TranslateVertices(double dx, double dy) {
  // True means that the vertices can be edited, not that they changed; a zero shift returns before
  // asking for the mutable value.
  if (dx == 0 && dy == 0) return true;
  KcWPointArray& points = MutableValue();
  korvane::TranslatePoints(PointData(points), points.GetCount(), dx, dy);
  return true;
}

bool KcVftnConstant::ScaleVertices(double sx, double sy, double cx, double cy) {
  if (sx == 1 && sy == 1) return true;
  KcWPointArray& points = MutableValue();
  korvane::ScalePoints(PointData(points), points.GetCount(), sx, sy, cx, cy);
  return true;
}

// ------------------------------------------------------------- point list

bool KcVftnPointList::ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const {
  VertexTarget target(out);
  (*target).SetSize(m_list->GetCount());
  // Counts along with the list position; the array already has the list's size, so each point is
  // computed straight into its slot. A null or failing point returns false with the earlier slots
  // filled, so the array is meaningful only on true.
  INT_PTR index = 0;
  for (POSITION position = m_list->GetHeadPosition(); position != nullptr; ++index) {
    const KcPftn* point = m_list->GetNext(position);
    if (point == nullptr ||
        !point->ComputeValue(ctx, &(*target).ElementAt(index)))
      return false;
  }
  return true;
}

namespace {

// The coordinates of a constant element of a point list: a point constant's
// own, or the two number constants of a point; null for any other element.
struct ConstantCoordinates {
  KcPftnConstant* constant = nullptr;
  KcNftnConstant* x = nullptr;
  KcNftnConstant* y = nullptr;

  bool Found() const { return constant != nullptr || (x != nullptr && y != nullptr); }
  // Get and Put use the pointers without testing them, so call them only when Found() is true.
  KcWPoint Get() const {
    return constant != nullptr ? constant->GetValue() : KcWPoint(x->GetValue(), y->GetValue());
  }
  void Put(const KcWPoint& point) const {
    if (constant != nullptr) {
      constant->SetValue(point);
    } else {
      x->SetValue(point.x);
      y->SetValue(point.y);
    }
  }
};

// The cast removes const because Put writes into the list's own nodes, not into copies. A point
// with one constant coordinate and one lookup is not found, since only half of it could be stored.
// The downcasts rely on GetType naming the actual class.
ConstantCoordinates FindCoordinates(const KcPftn* element) {
  ConstantCoordinates found;
  if (element == nullptr) return found;
  auto* node = const_cast<KcPftn*>(element);
  if (node->GetType() == KcPftn::Constant) {
    found.constant = static_cast<KcPftnConstant*>(node);
  } else if (node->GetType() == KcPftn::Point) {
    auto* point = static_cast<KcPftnPoint*>(node);
    KcNftn* x = point->GetOperand<0>();
    KcNftn* y = point->GetOperand<1>();
    if (x != nullptr && y != nullptr && x->GetType() == KcNftn::Constant &&
        y->GetType() == KcNftn::Constant) {
      found.x = static_cast<KcNftnConstant*>(x);
      found.y = static_cast<KcNftnConstant*>(y);
    }
  }
  return found;
}

}  // namespace

// A single element without constant coordinates gives false and leaves the box alone. Points (2,
// 5) and (-1, 3) give left -1, lower 3, right 2, upper 5; an empty list gives true and a box of
// zeros.
bool KcVftnPointList::HasConstantVertices(KcWBox* box) const {
  bool any = false;
  double left = 0, lower = 0, right = 0, upper = 0;
  for (POSITION position = m_list->GetHeadPosition(); position != nullptr;) {
    const ConstantCoordinates found = FindCoordinates(m_list->GetNext(position));
    if (!found.Found()) return false;
    const KcWPoint point = found.Get();
    // The first point starts all four sides. Starting from the zeros would draw the origin into
    // the box, so that x values 2 and 4 would give a left of 0.
    if (!any) {
      left = right = point.x;
      lower = upper = point.y;
      any = true;
    }
    left = std::min(left, point.x);
    right = std::max(right, point.x);
    lower = std::min(lower, point.y);
    upper = std::max(upper, point.y);
  }
  if (box != nullptr) box->Set(left, lower, right, upper);
  return true;
}

template <class Change>
bool KcVftnPointList::EditPoints(Change change) {
  // Checked first, so that a list with one unknown point changes nothing.
  if (!HasConstantVertices(nullptr)) return false;
  // The check above has found coordinates for every element, so Found() is not tested again. Put
  // changes the stored constants, and later evaluations yield the edited points.
  for (POSITION position = m_list->GetHeadPosition(); position != nullptr;) {
    const ConstantCoordinates found = FindCoordinates(m_list->GetNext(position));
    KcWPoint point = found.Get();
    change(point);
    found.Put(point);
  }
  return true;
}

bool KcVftnPointList::TranslateVertices(double dx, double dy) {
  // This comes before the check in EditPoints, so a zero shift gives true even for a list with
  // computed points.
  if (dx == 0 && dy == 0) return true;
  return EditPoints([dx, dy](KcWPoint& point) { korvane::TranslatePoints(&point, 1, dx, dy); });
}

bool KcVftnPointList::ScaleVertices(double sx, double sy, double cx, double cy) {
  if (sx == 1 && sy == 1) return true;
  return EditPoints(
      [=](KcWPoint& point) { korvane::ScalePoints(&point, 1, sx, sy, cx, cy); });
}

// ---------------------------------------------------------- transformations

bool KcVftnTranslateXY::ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const {
  VertexTarget target(out);
  double dx = 0;
  double dy = 0;
  // The vertices are computed before the numbers. If a number then fails, the caller's array
  // already holds the unmoved points, so it must not be used on false.
  if (!ComputeVertices(GetVertices(), ctx, target.get()) || !NumberOr(GetXt(), ctx, 0, dx) ||
      !NumberOr(GetYt(), ctx, 0, dy))
    return false;
  if (dx != 0 || dy != 0) korvane::TranslatePoints(PointData(*target), (*target).GetCount(), dx, dy);
  return true;
}

bool KcVftnScaleXY::ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const {
  VertexTarget target(out);
  double sx = 1;
  double sy = 1;
  if (!ComputeVertices(GetVertices(), ctx, target.get()) || !NumberOr(GetXt(), ctx, 1, sx) ||
      !NumberOr(GetYt(), ctx, 1, sy))
    return false;
  if (sx == 1 && sy == 1) return true;
  // The centre is taken from the unscaled points and stays fixed for the whole run. An outline
  // from x 0 to 10 with a factor of 2 has its centre at 5 and comes out from -5 to 15.
  const KcWPoint center = korvane::BoxCenter(*target);
  korvane::ScalePoints(PointData(*target), (*target).GetCount(), sx, sy, center.x, center.y);
  return true;
}

bool KcVftnRotate::ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const {
  VertexTarget target(out);
  if (!ComputeVertices(GetVertices(), ctx, target.get())) return false;
  // Without an angle operand the points pass through unturned. Otherwise they turn about the
  // origin, so an outline away from it also moves: 90 degrees takes (10, 0) to (0, 10).
  if (GetAngle() == nullptr) return true;
  double angle = 0;
  if (!GetAngle()->ComputeValue(ctx, &angle)) return false;
  if (angle != 0) korvane::RotatePoints(PointData(*target), (*target).GetCount(), angle);
  return true;
}

bool KcVftnMoveCenter::ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const {
  // Here the centre is required, whereas TranslateXY accepts missing shifts. Both operands are
  // checked before either is evaluated.
  if (GetVertices() == nullptr || GetCenter() == nullptr) return false;
  VertexTarget target(out);
  KcWPoint center;
  if (!ComputeVertices(GetVertices(), ctx, target.get()) ||
      !GetCenter()->ComputeValue(ctx, &center))
    return false;
  KcWBox box;
  // No bounding box means there is nothing to move, which counts as success.
  if ((*target).GetBoundingBox(box) == 0) return true;
  const KcWPoint from = box.center();
  // The shift is the wanted centre less the present one: a box centred on (5, 5) sent to (20, 0)
  // moves every point by (15, -5).
  korvane::TranslatePoints(PointData(*target), (*target).GetCount(), center.x - from.x,
                           center.y - from.y);
  return true;
}

bool KcVftnSPoly::ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const {
  if (m_operand == nullptr) return false;
  CString text;
  if (!m_operand->ComputeValue(ctx, &text, SFString)) return false;
  VertexTarget target(out);
  if (KcMFVec2::StringToPoints(text, *target)) return true;
  // Only text that does not parse as points is reported here; a failure of the string operand
  // itself returned earlier without a report from this node.
  if (ctx != nullptr) ctx->ReportCastError(text, MFVec2);
  return false;
}

bool KcVftnWinding::ComputeValue(KcAxlContext* ctx, KcWPointArray* out) const {
  VertexTarget target(out);
  if (!ComputeVertices(m_operand, ctx, target.get())) return false;
  KcWPoint* points = PointData(*target);
  // Reversing the order turns a clockwise outline anticlockwise and the other way round. The last
  // point also becomes the first: A, B, C gives C, B, A.
  if (points != nullptr) std::reverse(points, points + (*target).GetCount());
  return true;
}
