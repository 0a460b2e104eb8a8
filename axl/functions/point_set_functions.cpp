/*
 * Gives the point-set family its archive format, its value rules and the computation of its own
 * kinds. The shared kind templates use the rules specialised here to copy, free, store, read and
 * visit a list of point arrays, and the explicit instantiations after them build those kinds. In
 * an archive the kind number goes first; on reading, CreateObject turns it into an empty node and
 * the node's Serialize fills it. The lists hold pointers, so adding an array to one also hands
 * over its ownership.
 */
#include "axl/functions/point_set_functions.h"

#include <memory>

#include "axl/functions/operand_kinds_impl.h"
#include "axl/functions/shared_kinds_impl.h"
#include "axl/functions/string_functions.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"
#include "gpk/objects/multi_poly_converter.h"
#include "platform/afx/exceptions.h"

void KcMftn::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kFamilyVersion);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version == 0x0101) return;
  if (version != 0x0100) AfxThrowUserException();
  // A 0x0100 record carries four more bytes here. They have to be consumed, or the next read from
  // the archive would start four bytes early.
  DWORD skipped = 0;
  ar >> skipped;
}

CString KcMftn::szGetType(int kind) {
  switch (kind) {
    case Constant: return "Constant";
    case Lookup: return "Lookup";
    case AddIn: return "AddIn";
    case Variant: return "VariantToPointsSet";
    case PolySet: return "PointsSet";
    case SPolySet: return "StringToPointsSet";
    case Conditional: return "Conditional";
    default: return "!!! error !!! Invalid KeMftnType value";
  }
}

// Kinds 6001 to 6007 have a class. 6000 is not among them, so operator>> has to map it before
// calling this. A new kind needs a case here before it can be read back.
KcMftn* KcMftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcMftnConstant;
    case Lookup: return new KcMftnLookup;
    case Conditional: return new KcMftnConditional;
    case AddIn: return new KcMftnAddIn;
    case Variant: return new KcMftnVariant;
    case PolySet: return new KcMftnPolySet;
    case SPolySet: return new KcMftnSPolySet;
    default: return nullptr;
  }
}

template <>
void TFtnFamily<KcMftn, KcWPointArrayDLP>::FreeValue([[maybe_unused]] Value& value) {
  value.DeleteAll();
}

// Whatever type the caller wants, operands are asked for the family's own type.
template <>
KeFieldType TFtnFamily<KcMftn, KcWPointArrayDLP>::OperandWanted([[maybe_unused]] KeFieldType wanted) { return MFMultiPoly; }

template <>
bool TFtnFamily<KcMftn, KcWPointArrayDLP>::ReadVariant(const KcFieldVariant& variant, Value& value) {
  // The old arrays are deleted before the read, so a failed GetMultiPoly does not leave the
  // earlier set in value.
  FreeValue(value);
  return variant.GetMultiPoly(value);
}

template <>
void TFtnFamily<KcMftn, KcWPointArrayDLP>::CopyValue(Value& to, const Value& from) {
  to.Copy(&from);
}

template <>
bool TFtnFamily<KcMftn, KcWPointArrayDLP>::VisitFamily(KcFunctionVisitor* visitor, const KcMftn* node) {
  return visitor->VisitMultiPolyFunction(node);
}

template <>
bool TFtnFamily<KcMftn, KcWPointArrayDLP>::VisitConstantValue(KcFunctionVisitor* visitor, const Value& value) {
  return visitor->VisitMultiPolyConstant(value);
}

template <>
bool TFtnFamily<KcMftn, KcWPointArrayDLP>::VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier) {
  return visitor->VisitMultiPolyLookup(identifier);
}

template <>
void TFtnFamily<KcMftn, KcWPointArrayDLP>::WriteConstant(CArchive& ar, const Value& value) {
  korvane::WriteArchiveWord(ar, 0x0101);
  // The cast is needed because Serialize handles both directions and so is not const.
  const_cast<Value&>(value).Serialize(ar);
}

template <>
void TFtnFamily<KcMftn, KcWPointArrayDLP>::ReadConstant(CArchive& ar, Value& value) {
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version == 0x0101) {
    value.Serialize(ar);
    return;
  }
  if (version != 0x0100) AfxThrowUserException();
  // The old form: the set as well-known text; text that does not parse
  // leaves the list as it was.
  CString text;
  korvane::ReadArchiveString(ar, text);
  KcWPointArrayDLP* parsed = nullptr;
  if (!text.IsEmpty() && KcMultiPolyConverter::StringToMultiPoly(text, parsed, nullptr)) {
    // The old set is emptied only after the parse has succeeded, then the array pointers are moved
    // across. RemoveHead takes each one out of parsed, so deleting parsed does not touch the
    // arrays that value now holds.
    FreeValue(value);
    while (!parsed->IsEmpty()) value.AddTail(parsed->RemoveHead());
    delete parsed;
  }
}

template <>
bool TFtnFamily<KcMftn, KcWPointArrayDLP>::ConstantText(const Value& value, CString& text) {
  text.Empty();
  return KcMultiPolyConverter::MultiPolygonToString(&value, text, nullptr);
}

template <>
void TFtnFamily<KcMftn, KcWPointArrayDLP>::StoreConstantXML(KcXMLArchive& archive, const Value& value) {
  archive.Store("arg", value);
}

template <>
void TFtnFamily<KcMftn, KcWPointArrayDLP>::WriteLookupVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, 0x0100); }

// Identifiers of this family need no conversion, so only the version is checked and nothing
// further is read.
template <>
void TFtnFamily<KcMftn, KcWPointArrayDLP>::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier) {
  (void)ar;
  (void)identifier;
  if (version != 0x0100) AfxThrowUserException();
}

template <>
void TFtnFamily<KcMftn, KcWPointArrayDLP>::StoreVariant(KcFieldVariant& out, const Value& value) { out.SetMultiPoly(value); }

CArchive& operator<<(CArchive& ar, const KcMftn* node) {
  if (node == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(node->GetType());
  const_cast<KcMftn*>(node)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcMftn*& node) {
  // Cleared before anything is read, so the caller never sees a stale pointer after an exception
  // or a stored -1. A node the pointer held before is not deleted here.
  node = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  if (kind == 6000) {
    // The old constant kind: four bytes, then a constant's record.
    DWORD skipped = 0;
    ar >> skipped;
    kind = KcMftn::Constant;
  }
  // Must outlive the Serialize call below: a nested point set is read inside it by this same
  // operator, while the guards of its parents are still in place.
  KcTreeDepthGuard depth;
  std::unique_ptr<KcMftn> read(KcMftn::CreateObject(kind));
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  node = read.release();
  return ar;
}

// These must stay below the specialisations above, because C++ requires a specialisation to be
// declared before the first use that would instantiate it.
template class TFtnFamily<KcMftn, KcWPointArrayDLP>;
template class TFtnConstant<KcMftn, KcMftn::Constant>;
template class TFtnLookup<KcMftn, KcMftn::Lookup>;
template class TFtnConditional<KcMftn, KcMftn::Conditional>;
template class TFtnAddIn<KcMftn, KcMftn::AddIn>;
template class TFtnFromVariant<KcMftn, KcMftn::Variant>;
template class TFtnOneOperand<KcMftn, KcMftn::SPolySet, KcSftn>;
template class TFtnNodeList<KcMftn, KcMftn::PolySet, KcVftnDLP>;

bool KcMftn::TranslateMultiPoly(double, double) { return false; }
bool KcMftn::GetMultiPolyBoundingBox(KcWBox&) const { return false; }
bool KcMftn::ScaleMultiPoly(double, double, double, double) { return false; }
bool KcMftn::HasConstantMultiPoly(KcWBox*) const { return false; }

// --------------------------------------------------------------- constant

KcMftnConstant::KcMftnConstant(KcWPointArrayDLP* list) {
  if (list == nullptr) return;
  for (POSITION position = list->GetHeadPosition(); position != nullptr;)
    MutableValue().AddTail(list->GetNext(position));
  // After the loop both lists hold the same array pointers. The source is emptied without deleting
  // them, so that deleting it leaves the arrays to this node.
  list->RemoveAll();
  delete list;
}

template <class Change>
void KcMftnConstant::EditPoints(Change change) {
  KcWPointArrayDLP& set = MutableValue();
  for (POSITION position = set.GetHeadPosition(); position != nullptr;) {
    KcWPointArray* points = set.GetNext(position);
    if (points == nullptr) break;
    // An empty array has no element 0 to take the address of, so it is skipped. The others are
    // passed as one contiguous run of points.
    if (!points->IsEmpty()) change(&points->ElementAt(0), points->GetCount());
  }
}

bool KcMftnConstant::TranslateMultiPoly(double dx, double dy) {
  if (dx == 0 && dy == 0) return true;
  EditPoints([dx, dy](KcWPoint* points, INT_PTR count) {
    korvane::TranslatePoints(points, count, dx, dy);
  });
  return true;
}

bool KcMftnConstant::ScaleMultiPoly(double sx, double sy, double cx, double cy) {
  // Factors of 1 leave the points in place whatever the centre is, so this counts as done.
  if (sx == 1 && sy == 1) return true;
  EditPoints([=](KcWPoint* points, INT_PTR count) {
    korvane::ScalePoints(points, count, sx, sy, cx, cy);
  });
  return true;
}

bool KcMftnConstant::GetMultiPolyBoundingBox(KcWBox& box) const {
  box.Set(0, 0, 0, 0);
  GetValue().GetBoundingBox(box);
  // True even for an empty list, so the result does not tell a caller that there are points.
  return true;
}

bool KcMftnConstant::HasConstantMultiPoly(KcWBox* box) const {
  return box != nullptr && GetMultiPolyBoundingBox(*box);
}

// --------------------------------------------------------------- point sets

bool KcMftnPolySet::ComputeValue(KcAxlContext* ctx, KcWPointArrayDLP* out) const {
  for (POSITION position = m_list->GetHeadPosition(); position != nullptr;) {
    const KcVftn* node = m_list->GetNext(position);
    if (node == nullptr) break;
    std::unique_ptr<KcWPointArray> points;
    try {
      points = std::make_unique<KcWPointArray>();
      // Vertices are computed even when out is null, because the result still has to say whether
      // they succeed. The temporary array is then dropped at the end of the pass.
      if (!node->ComputeValue(ctx, points.get())) return false;
      if (out != nullptr) out->AddTail(points.get());
    } catch (CMemoryException* e) {
      e->Delete();
      if (ctx != nullptr) ctx->ReportOutOfMemory();
      return false;
    }
    // Released only once AddTail has returned. If AddTail throws, points still owns the array and
    // frees it; without the release, out would keep a pointer to a deleted array.
    if (out != nullptr) points.release();
  }
  return true;
}

bool KcMftnSPolySet::ComputeValue(KcAxlContext* ctx, KcWPointArrayDLP* out) const {
  if (m_operand == nullptr) return false;
  CString text;
  if (!m_operand->ComputeValue(ctx, &text, SFString)) return false;
  KcWPointArrayDLP* parsed = nullptr;
  if (!KcMultiPolyConverter::StringToMultiPoly(text, parsed, nullptr)) {
    // The family's kReportsCastError is false, so the failed conversion is reported here, with the
    // offending text.
    if (ctx != nullptr) ctx->ReportCastError(text, MFMultiPoly);
    return false;
  }
  // With a null out the text is still parsed to learn whether it converts, and the arrays are
  // deleted one by one.
  while (parsed != nullptr && !parsed->IsEmpty()) {
    KcWPointArray* points = parsed->RemoveHead();
    if (out != nullptr)
      out->AddTail(points);
    else
      delete points;
  }
  delete parsed;
  return true;
}

CString* KcMftnSPolySet::write() const {
  auto text = std::make_unique<CString>();
  if (m_operand == nullptr || !m_operand->Write(*text)) return nullptr;
  return text.release();
}
