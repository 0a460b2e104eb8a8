#include "axl/functions/vertex_functions.h"

#include <memory>

#include "axl/functions/shared_kinds_impl.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/point_list_field.h"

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

KcVftn* KcVftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcVftnConstant;
    case Lookup: return new KcVftnLookup;
    case Conditional: return new KcVftnConditional;
    case AddIn: return new KcVftnAddIn;
    case VariantToVector: return new KcVftnVariantToVector;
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
  node = read.release();
  return ar;
}

template class TFtnFamily<KcVftn, KcWPointArray>;
template class TFtnConstant<KcVftn, KcVftn::Constant>;
template class TFtnLookup<KcVftn, KcVftn::Lookup>;
template class TFtnConditional<KcVftn, KcVftn::Conditional>;
template class TFtnAddIn<KcVftn, KcVftn::AddIn>;
template class TFtnFromVariant<KcVftn, KcVftn::VariantToVector>;
