#include "axl/functions/boolean_functions.h"

#include <memory>

#include "axl/functions/shared_kinds_impl.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"

CString KcBftn::szGetType(int kind) {
  switch (kind) {
    case Constant: return "Constant";
    case Lookup: return "Lookup";
    case NegateOp: return "Negate";
    case LogicalOp: return "Logical";
    case RelationalOp: return "Relational";
    case StringRelationalOp: return "StringRelational";
    case Conditional: return "Conditional";
    case IsViewer: return "IsViewer";
    case NumToBool: return "NumberToBool";
    case TreeOp: return "TreeOp";
    case VariantToBool: return "VariantToBool";
    case AddIn: return "AddIn";
    case IsNull: return "IsNull";
    default: return "!!! Error !!! invalid KeBftnType";
  }
}

KcBftn* KcBftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcBftnConstant;
    case Lookup: return new KcBftnLookup;
    case Conditional: return new KcBftnConditional;
    case AddIn: return new KcBftnAddIn;
    case VariantToBool: return new KcBftnVariantToBool;
    default: return nullptr;
  }
}

template <>
void TFtnFamily<KcBftn, bool>::FreeValue([[maybe_unused]] Value& value) {
  
}

template <>
KeFieldType TFtnFamily<KcBftn, bool>::OperandWanted([[maybe_unused]] KeFieldType wanted) { return SFBool; }

template <>
bool TFtnFamily<KcBftn, bool>::ReadVariant(const KcFieldVariant& variant, Value& value) {
  return variant.GetBoolean(value);
}

template <>
void TFtnFamily<KcBftn, bool>::CopyValue(Value& to, const Value& from) {
  to = from;
}

template <>
bool TFtnFamily<KcBftn, bool>::VisitFamily(KcFunctionVisitor* visitor, const KcBftn* node) {
  return visitor->VisitBooleanFunction(node);
}

template <>
bool TFtnFamily<KcBftn, bool>::VisitConstantValue(KcFunctionVisitor* visitor, const Value& value) {
  return visitor->VisitBooleanConstant(value);
}

template <>
bool TFtnFamily<KcBftn, bool>::VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier) {
  return visitor->VisitBooleanLookup(identifier);
}

template <>
void TFtnFamily<KcBftn, bool>::WriteConstant(CArchive& ar, const Value& value) {
  korvane::WriteArchiveWord(ar, 0x0100);
  ar << static_cast<BYTE>(value ? 1 : 0);
}

template <>
void TFtnFamily<KcBftn, bool>::ReadConstant(CArchive& ar, Value& value) {
  korvane::ExpectArchiveVersion(ar, 0x0100);
  BYTE byte = 0;
  ar >> byte;
  value = byte != 0;
}

template <>
bool TFtnFamily<KcBftn, bool>::ConstantText(const Value& value, CString& text) {
  text = value ? "True" : "False";
  return true;
}

template <>
void TFtnFamily<KcBftn, bool>::StoreConstantXML(KcXMLArchive& archive, const Value& value) {
  archive.Store("arg", value);
}

template <>
void TFtnFamily<KcBftn, bool>::WriteLookupVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, 0x0100); }

template <>
void TFtnFamily<KcBftn, bool>::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier) {
  (void)ar;
  (void)identifier;
  if (version != 0x0100) AfxThrowUserException();
}

template <>
void TFtnFamily<KcBftn, bool>::StoreVariant(KcFieldVariant& out, const Value& value) { out.SetBoolean(value); }

CArchive& operator<<(CArchive& ar, const KcBftn* node) {
  if (node == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(node->GetType());
  const_cast<KcBftn*>(node)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcBftn*& node) {
  node = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  KcTreeDepthGuard depth;
  std::unique_ptr<KcBftn> read(KcBftn::CreateObject(kind));
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  node = read.release();
  return ar;
}

template class TFtnFamily<KcBftn, bool>;
template class TFtnConstant<KcBftn, KcBftn::Constant>;
template class TFtnLookup<KcBftn, KcBftn::Lookup>;
template class TFtnConditional<KcBftn, KcBftn::Conditional>;
template class TFtnAddIn<KcBftn, KcBftn::AddIn>;
template class TFtnFromVariant<KcBftn, KcBftn::VariantToBool>;
