#include "axl/functions/string_list_functions.h"

#include <memory>

#include "axl/functions/operand_kinds_impl.h"
#include "axl/functions/shared_kinds_impl.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/text_list_field.h"

CString KcLftn::szGetType(int kind) {
  switch (kind) {
    case Constant: return "Constant";
    case Lookup: return "Lookup";
    case Conditional: return "Conditional";
    case Variant: return "VariantToStrings";
    case AddIn: return "AddIn";
    case Field: return "Field";
    case CellsetAxisDataList: return "CellsetAxisDataList";
    case CellsetDataList: return "CellsetDataList";
    case TextSet: return "StringListToStrings";
    default: return "!!! error !!! Invalid KeLftnType value";
  }
}

KcLftn* KcLftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcLftnConstant;
    case Lookup: return new KcLftnLookup;
    case Conditional: return new KcLftnConditional;
    case AddIn: return new KcLftnAddIn;
    case Variant: return new KcLftnVariant;
    case TextSet: return new KcLftnTextSet;
    default: return nullptr;
  }
}

template <>
void TFtnFamily<KcLftn, KcStringDLP>::FreeValue([[maybe_unused]] Value& value) {
  korvane::DeleteStrings(value);
}

template <>
KeFieldType TFtnFamily<KcLftn, KcStringDLP>::OperandWanted([[maybe_unused]] KeFieldType wanted) { return MFString; }

template <>
bool TFtnFamily<KcLftn, KcStringDLP>::ReadVariant(const KcFieldVariant& variant, Value& value) {
  FreeValue(value);
  return variant.GetStringList(value);
}

template <>
void TFtnFamily<KcLftn, KcStringDLP>::CopyValue(Value& to, const Value& from) {
  to = from;
}

template <>
bool TFtnFamily<KcLftn, KcStringDLP>::VisitFamily(KcFunctionVisitor* visitor, const KcLftn* node) {
  return visitor->VisitStringListFunction(node);
}

template <>
bool TFtnFamily<KcLftn, KcStringDLP>::VisitConstantValue(KcFunctionVisitor* visitor, const Value& value) {
  return visitor->VisitStringListConstant(value);
}

template <>
bool TFtnFamily<KcLftn, KcStringDLP>::VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier) {
  return visitor->VisitStringListLookup(identifier);
}

template <>
void TFtnFamily<KcLftn, KcStringDLP>::WriteConstant(CArchive& ar, const Value& value) {
  korvane::WriteArchiveWord(ar, 0x0100);
  const_cast<Value&>(value).Serialize(ar);
}

template <>
void TFtnFamily<KcLftn, KcStringDLP>::ReadConstant(CArchive& ar, Value& value) {
  korvane::ExpectArchiveVersion(ar, 0x0100);
  value.Serialize(ar);
}

template <>
bool TFtnFamily<KcLftn, KcStringDLP>::ConstantText(const Value& value, CString& text) {
  return KcMFString::ListToString(&value, text);
}

template <>
void TFtnFamily<KcLftn, KcStringDLP>::StoreConstantXML(KcXMLArchive& archive, const Value& value) {
  archive.Store("arg", value);
}

template <>
void TFtnFamily<KcLftn, KcStringDLP>::WriteLookupVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, 0x0100); }

template <>
void TFtnFamily<KcLftn, KcStringDLP>::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier) {
  (void)ar;
  (void)identifier;
  if (version != 0x0100) AfxThrowUserException();
}

template <>
void TFtnFamily<KcLftn, KcStringDLP>::StoreVariant(KcFieldVariant& out, const Value& value) { out.SetStringList(value); }

CArchive& operator<<(CArchive& ar, const KcLftn* node) {
  if (node == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(node->GetType());
  const_cast<KcLftn*>(node)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcLftn*& node) {
  node = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  KcTreeDepthGuard depth;
  std::unique_ptr<KcLftn> read(KcLftn::CreateObject(kind));
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  node = read.release();
  return ar;
}

template class TFtnFamily<KcLftn, KcStringDLP>;
template class TFtnConstant<KcLftn, KcLftn::Constant>;
template class TFtnLookup<KcLftn, KcLftn::Lookup>;
template class TFtnConditional<KcLftn, KcLftn::Conditional>;
template class TFtnAddIn<KcLftn, KcLftn::AddIn, true>;
template class TFtnFromVariant<KcLftn, KcLftn::Variant>;
template class TFtnNodeList<KcLftn, KcLftn::TextSet, KcSftnDLP>;

namespace {

void AppendEntry(KcStringDLP* out, const CString& text) {
  if (out != nullptr) out->AddTail(new CString(text));
}

}  // namespace

bool KcLftnTextSet::ComputeValue(KcAxlContext* ctx, KcStringDLP* out, KeFieldType) const {
  for (POSITION position = m_list->GetHeadPosition(); position != nullptr;) {
    const KcSftn* item = m_list->GetNext(position);
    if (item == nullptr) break;
    CString text;
    if (!item->ComputeValue(ctx, &text, SFString)) return false;
    text.Replace("\\n", "\n");
    int start = 0;
    for (int end = text.Find('\n'); end >= 0; end = text.Find('\n', start)) {
      AppendEntry(out, text.Mid(start, end - start));
      start = end + 1;
    }
    if (start < text.GetLength()) AppendEntry(out, text.Mid(start));
  }
  return true;
}
