/*
 * Implements the expression nodes whose value is a KcWPoint: the family's hooks for the shared
 * templates, creation and streaming by kind number, and the computing of three kinds. A record is
 * a 16-bit kind followed by what the node's Serialize writes; reading passes the kind to
 * CreateObject and lets the new, empty node fill itself. The ComputeValue methods return false
 * when an operand is missing or fails, leave the output untouched in that case, and accept a null
 * output to test only for success.
 */
#include "axl/functions/point_functions.h"

#include <memory>

#include "axl/functions/number_functions.h"
#include "axl/functions/operand_kinds_impl.h"
#include "axl/functions/shared_kinds_impl.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/vertex_functions.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"
#include "datapak/data_locale.h"

// The texts differ from the enumerators in places: PolyCenter gives PointsCenter and SPoint gives
// StringToPoint. An unknown kind gives an error text, not an exception.
CString KcPftn::szGetType(int kind) {
  switch (kind) {
    case Point: return "Point";
    case PolyCenter: return "PointsCenter";
    case Conditional: return "Conditional";
    case Lookup: return "Lookup";
    case VariantToPoint: return "VariantToPoint";
    case AddIn: return "AddIn";
    case Constant: return "Constant";
    case SPoint: return "StringToPoint";
    default: return "!!! error !!! Invalid KePftnType value";
  }
}

// The caller owns the node. A kind without a case here gives null, which operator>> turns into an
// exception, so a new kind needs its case before its records can be read.
KcPftn* KcPftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcPftnConstant;
    case Lookup: return new KcPftnLookup;
    case Conditional: return new KcPftnConditional;
    case AddIn: return new KcPftnAddIn;
    case VariantToPoint: return new KcPftnVariantToPoint;
    case Point: return new KcPftnPoint;
    case PolyCenter: return new KcPftnPolyCenter;
    case SPoint: return new KcPftnSPoint;
    default: return nullptr;
  }
}

template <>
void TFtnFamily<KcPftn, KcWPoint>::FreeValue([[maybe_unused]] Value& value) {
  
}

// Operands are asked for SFVec2 whatever type the caller wants, since this family yields nothing
// but points.
template <>
KeFieldType TFtnFamily<KcPftn, KcWPoint>::OperandWanted([[maybe_unused]] KeFieldType wanted) { return SFVec2; }

template <>
bool TFtnFamily<KcPftn, KcWPoint>::ReadVariant(const KcFieldVariant& variant, Value& value) {
  return variant.GetPoint(value);
}

template <>
void TFtnFamily<KcPftn, KcWPoint>::CopyValue(Value& to, const Value& from) {
  to = from;
}

template <>
bool TFtnFamily<KcPftn, KcWPoint>::VisitFamily(KcFunctionVisitor* visitor, const KcPftn* node) {
  return visitor->VisitPointFunction(node);
}

template <>
bool TFtnFamily<KcPftn, KcWPoint>::VisitConstantValue(KcFunctionVisitor* visitor, const Value& value) {
  return visitor->VisitPointConstant(value);
}

template <>
bool TFtnFamily<KcPftn, KcWPoint>::VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier) {
  return visitor->VisitPointLookup(identifier);
}

template <>
void TFtnFamily<KcPftn, KcWPoint>::WriteConstant(CArchive& ar, const Value& value) {
  korvane::WriteArchiveWord(ar, 0x0100);
  ar << value.x << value.y;
}

template <>
void TFtnFamily<KcPftn, KcWPoint>::ReadConstant(CArchive& ar, Value& value) {
  korvane::ExpectArchiveVersion(ar, 0x0100);
  ar >> value.x >> value.y;
}

template <>
bool TFtnFamily<KcPftn, KcWPoint>::ConstantText(const Value& value, CString& text) {
  // The fixed English locale keeps the decimal sign a point on every system, so it cannot be
  // mistaken for the comma between the coordinates: 1.5 and 2.5 give (1.5, 2.5).
  const KcDataLocale* english = KcDataLocale::GetEnglishDataLocale();
  text = "(" + english->FormatDouble(value.x) + ", " + english->FormatDouble(value.y) + ")";
  return true;
}

template <>
void TFtnFamily<KcPftn, KcWPoint>::StoreConstantXML(KcXMLArchive& archive, const Value& value) {
  archive.Store("m_x", value.x);
  archive.Store("m_y", value.y);
}

template <>
void TFtnFamily<KcPftn, KcWPoint>::WriteLookupVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, 0x0100); }

template <>
void TFtnFamily<KcPftn, KcWPoint>::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier) {
  (void)ar;
  (void)identifier;
  // The caller has already read the version word. The one accepted layout adds nothing to it, so
  // the archive and identifier stay untouched.
  if (version != 0x0100) AfxThrowUserException();
}

template <>
void TFtnFamily<KcPftn, KcWPoint>::StoreVariant(KcFieldVariant& out, const Value& value) { out.SetPoint(value); }

CArchive& operator<<(CArchive& ar, const KcPftn* node) {
  if (node == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(node->GetType());
  const_cast<KcPftn*>(node)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcPftn*& node) {
  // The old pointer is overwritten, not deleted; a caller that owns a node deletes it first, as
  // TFtnOperands::Serialize does. Null also remains if the reading below throws.
  node = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  // Serialize may come back through these operators for nested nodes, so the guard has to live
  // until it returns.
  KcTreeDepthGuard depth;
  // Frees the half-read node if Serialize throws.
  std::unique_ptr<KcPftn> read(KcPftn::CreateObject(kind));
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  node = read.release();
  return ar;
}

// The template members are defined in headers that only the families' sources include, so other
// sources link against these instantiations. They must follow the specialisations above, which
// have to be declared before their first use.
template class TFtnFamily<KcPftn, KcWPoint>;
template class TFtnConstant<KcPftn, KcPftn::Constant>;
template class TFtnLookup<KcPftn, KcPftn::Lookup>;
template class TFtnConditional<KcPftn, KcPftn::Conditional>;
template class TFtnAddIn<KcPftn, KcPftn::AddIn>;
template class TFtnFromVariant<KcPftn, KcPftn::VariantToPoint>;
template class TFtnOperands<KcPftn, KcPftn::Point, KcNftn, KcNftn>;
template class TFtnOneOperand<KcPftn, KcPftn::PolyCenter, KcVftn>;
template class TFtnOneOperand<KcPftn, KcPftn::SPoint, KcSftn>;

// ------------------------------------------------------------- own kinds

bool KcPftnPoint::ComputeValue(KcAxlContext* ctx, KcWPoint* out) const {
  double x = 0.0;
  double y = 0.0;
  if (GetX() == nullptr || !GetX()->ComputeValue(ctx, &x)) return false;
  if (GetY() == nullptr || !GetY()->ComputeValue(ctx, &y)) return false;
  if (out != nullptr) out->Set(x, y);
  return true;
}

bool KcPftnPolyCenter::IsConstant() const {
  // A missing operand makes this node not constant, unlike in TFtnOperands.
  return m_operand != nullptr && m_operand->IsConstant();
}

bool KcPftnPolyCenter::ComputeValue(KcAxlContext* ctx, KcWPoint* out) const {
  if (m_operand == nullptr) return false;
  KcWPointArray vertices;
  // No vertices is a failure, not a point at the origin.
  if (!m_operand->ComputeValue(ctx, &vertices) || vertices.IsEmpty()) return false;
  KcWBox box;
  // Takes the middle of the bounding box, not the mean of the vertices: (0,0), (1,0) and (10,4)
  // give (5,2). If no box can be formed, the result is the origin and still counts as success.
  const KcWPoint center = vertices.GetBoundingBox(box) != 0 ? box.center() : KcWPoint(0, 0);
  if (out != nullptr) *out = center;
  return true;
}

bool KcPftnSPoint::ComputeValue(KcAxlContext* ctx, KcWPoint* out) const {
  KcFieldVariant variant;
  if (m_operand == nullptr || !m_operand->Evaluate(ctx, &variant, SFVec2)) return false;
  KcWPoint point;
  // Converts into a local point, so a failed conversion cannot disturb the caller's value.
  if (!variant.GetPoint(point)) return false;
  if (out != nullptr) *out = point;
  return true;
}

void KcPftnDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcPftn* node = GetNext(position);
    // The walk ends at the first null element, like the owned list's own Clone and Serialize.
    if (node == nullptr) break;
    archive.Store(node->szGetFunctionName(), node);
  }
}
