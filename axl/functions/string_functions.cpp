#include "axl/functions/string_functions.h"

#include <memory>

#include "axl/functions/shared_kinds_impl.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"

CString KcSftn::szGetType(int kind) {
  switch (kind) {
    case Constant: return "Constant";
    case Lookup: return "Lookup";
    case NumToStr: return "NumberToString";
    case BoolToStr: return "BoolToString";
    case PntToStr: return "PointToString";
    case PntsToStr: return "PointsToString";
    case Conditional: return "Conditional";
    case Concatenate: return "Concatenate";
    case FormatNum: return "FormatNumber";
    case StockImage: return "StockImage";
    case VariantToStr: return "VariantToString";
    case AddIn: return "AddIn";
    case PolySetToStr: return "PointsSetToString";
    case StringListToStr: return "StringsToString";
    default: return "!!! error !!! Invalid KeSftnType value";
  }
}

KcSftn* KcSftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcSftnConstant;
    case Lookup: return new KcSftnLookup;
    case Conditional: return new KcSftnConditional;
    case AddIn: return new KcSftnAddIn;
    case VariantToStr: return new KcSftnVariantToStr;
    default: return nullptr;
  }
}

template <>
void TFtnFamily<KcSftn, CString>::FreeValue([[maybe_unused]] Value& value) {
  
}

template <>
KeFieldType TFtnFamily<KcSftn, CString>::OperandWanted([[maybe_unused]] KeFieldType wanted) { return wanted; }

template <>
bool TFtnFamily<KcSftn, CString>::ReadVariant(const KcFieldVariant& variant, Value& value) {
  return variant.GetString(value);
}

template <>
void TFtnFamily<KcSftn, CString>::CopyValue(Value& to, const Value& from) {
  to = from;
}

template <>
bool TFtnFamily<KcSftn, CString>::VisitFamily(KcFunctionVisitor* visitor, const KcSftn* node) {
  return visitor->VisitStringFunction(node);
}

template <>
bool TFtnFamily<KcSftn, CString>::VisitConstantValue(KcFunctionVisitor* visitor, const Value& value) {
  return visitor->VisitStringConstant(value);
}

template <>
bool TFtnFamily<KcSftn, CString>::VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier) {
  return visitor->VisitStringLookup(identifier);
}

template <>
void TFtnFamily<KcSftn, CString>::WriteConstant(CArchive& ar, const Value& value) {
  korvane::WriteArchiveWord(ar, 0x0100);
  ar << value;
}

template <>
void TFtnFamily<KcSftn, CString>::ReadConstant(CArchive& ar, Value& value) {
  korvane::ExpectArchiveVersion(ar, 0x0100);
  korvane::ReadArchiveString(ar, value);
}

template <>
bool TFtnFamily<KcSftn, CString>::ConstantText(const Value& value, CString& text) {
  if (value == "\r\n" || value == "\r" || value == "\n") {
    text = "NEWLINE";
  } else {
    text = "\"" + value + "\"";
  }
  return true;
}

template <>
void TFtnFamily<KcSftn, CString>::StoreConstantXML(KcXMLArchive& archive, const Value& value) {
  archive.Store("arg", value);
}

template <>
void TFtnFamily<KcSftn, CString>::WriteLookupVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, 0x0100); }

template <>
void TFtnFamily<KcSftn, CString>::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier) {
  (void)ar;
  (void)identifier;
  if (version != 0x0100) AfxThrowUserException();
}

template <>
void TFtnFamily<KcSftn, CString>::StoreVariant(KcFieldVariant& out, const Value& value) { out.SetString(value); }

CArchive& operator<<(CArchive& ar, const KcSftn* node) {
  if (node == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(node->GetType());
  const_cast<KcSftn*>(node)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcSftn*& node) {
  node = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  KcTreeDepthGuard depth;
  std::unique_ptr<KcSftn> read(KcSftn::CreateObject(kind));
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  node = read.release();
  return ar;
}

template class TFtnFamily<KcSftn, CString>;
template class TFtnConstant<KcSftn, KcSftn::Constant>;
template class TFtnLookup<KcSftn, KcSftn::Lookup>;
template class TFtnConditional<KcSftn, KcSftn::Conditional>;
template class TFtnAddIn<KcSftn, KcSftn::AddIn>;
template class TFtnFromVariant<KcSftn, KcSftn::VariantToStr>;
