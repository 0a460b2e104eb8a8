#include "axl/functions/point_set_functions.h"

#include <memory>

#include "axl/functions/shared_kinds_impl.h"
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

KcMftn* KcMftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcMftnConstant;
    case Lookup: return new KcMftnLookup;
    case Conditional: return new KcMftnConditional;
    case AddIn: return new KcMftnAddIn;
    case Variant: return new KcMftnVariant;
    default: return nullptr;
  }
}

template <>
void TFtnFamily<KcMftn, KcWPointArrayDLP>::FreeValue([[maybe_unused]] Value& value) {
  value.DeleteAll();
}

template <>
KeFieldType TFtnFamily<KcMftn, KcWPointArrayDLP>::OperandWanted([[maybe_unused]] KeFieldType wanted) { return MFMultiPoly; }

template <>
bool TFtnFamily<KcMftn, KcWPointArrayDLP>::ReadVariant(const KcFieldVariant& variant, Value& value) {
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
  KcTreeDepthGuard depth;
  std::unique_ptr<KcMftn> read(KcMftn::CreateObject(kind));
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  node = read.release();
  return ar;
}

template class TFtnFamily<KcMftn, KcWPointArrayDLP>;
template class TFtnConstant<KcMftn, KcMftn::Constant>;
template class TFtnLookup<KcMftn, KcMftn::Lookup>;
template class TFtnConditional<KcMftn, KcMftn::Conditional>;
template class TFtnAddIn<KcMftn, KcMftn::AddIn>;
template class TFtnFromVariant<KcMftn, KcMftn::Variant>;
