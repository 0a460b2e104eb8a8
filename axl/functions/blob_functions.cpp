#include "axl/functions/blob_functions.h"

#include <memory>

#include "axl/functions/shared_kinds_impl.h"
#include "axl/functions/string_functions.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"

CString KcBlobFtn::szGetType(int kind) {
  switch (kind) {
    case File: return "File";
    case Lookup: return "Lookup";
    case Conditional: return "Conditional";
    case AddIn: return "AddIn";
    default: return "!!! error !!! Invalid KeBlobFtnType value";
  }
}

KcBlobFtn* KcBlobFtn::CreateObject(int kind) {
  switch (kind) {
    case File: return new KcBlobFtnFile;
    case Lookup: return new KcBlobFtnLookup;
    case Conditional: return new KcBlobFtnConditional;
    case AddIn: return new KcBlobFtnAddIn;
    default: return nullptr;
  }
}

template <>
void TFtnFamily<KcBlobFtn, KcBlob*>::FreeValue([[maybe_unused]] Value& value) {
  if (value != nullptr) value->Release();
  value = nullptr;
}

template <>
KeFieldType TFtnFamily<KcBlobFtn, KcBlob*>::OperandWanted([[maybe_unused]] KeFieldType wanted) { return SFBlob; }

template <>
bool TFtnFamily<KcBlobFtn, KcBlob*>::ReadVariant(const KcFieldVariant& variant, Value& value) {
  FreeValue(value);
  return variant.GetBlob(value);
}

template <>
void TFtnFamily<KcBlobFtn, KcBlob*>::CopyValue(Value& to, const Value& from) {
  if (from != nullptr) from->AddRef();
  FreeValue(to);
  to = from;
}

template <>
bool TFtnFamily<KcBlobFtn, KcBlob*>::VisitFamily(KcFunctionVisitor* visitor, const KcBlobFtn* node) {
  return visitor->VisitBlobFunction(node);
}

template <>
bool TFtnFamily<KcBlobFtn, KcBlob*>::VisitConstantValue(KcFunctionVisitor* visitor, const Value& value) {
  (void)visitor;
  (void)value;
  return true;
}

template <>
bool TFtnFamily<KcBlobFtn, KcBlob*>::VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier) {
  return visitor->VisitBlobLookup(identifier);
}

template <>
void TFtnFamily<KcBlobFtn, KcBlob*>::WriteConstant(CArchive& ar, const Value& value) {
  (void)ar;
  (void)value;
  AfxThrowUserException();
}

template <>
void TFtnFamily<KcBlobFtn, KcBlob*>::ReadConstant(CArchive& ar, Value& value) {
  (void)ar;
  (void)value;
  AfxThrowUserException();
}

template <>
bool TFtnFamily<KcBlobFtn, KcBlob*>::ConstantText(const Value& value, CString& text) {
  (void)value;
  (void)text;
  return false;
}

template <>
void TFtnFamily<KcBlobFtn, KcBlob*>::StoreConstantXML(KcXMLArchive& archive, const Value& value) {
  (void)archive;
  (void)value;
}

template <>
void TFtnFamily<KcBlobFtn, KcBlob*>::WriteLookupVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, 0x0100); }

template <>
void TFtnFamily<KcBlobFtn, KcBlob*>::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier) {
  (void)ar;
  (void)identifier;
  if (version != 0x0100) AfxThrowUserException();
}

bool TFtnComputeSlot<KcBlob*, KeComputeForm::Blob>::ComputeFor(KcAxlContext* ctx, KcBlob** out,
                                                                KeFieldType) const {
  KcBlob* blob = Value(ctx);
  if (out != nullptr)
    *out = blob;
  else if (blob != nullptr)
    blob->Release();
  return blob != nullptr;
}

bool KcBlobFtn::Evaluate(KcAxlContext* ctx, KcFieldVariant* out, KeFieldType) const {
  // A blob is stored as it is: no conversion, no cast report.
  KcBlob* blob = Value(ctx);
  if (blob == nullptr) return false;
  out->SetBlob(blob);
  blob->Release();
  return true;
}

template <>
void TFtnFamily<KcBlobFtn, KcBlob*>::StoreVariant(KcFieldVariant& out, const Value& value) { out.SetBlob(value); }

CArchive& operator<<(CArchive& ar, const KcBlobFtn* node) {
  if (node == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(node->GetType());
  const_cast<KcBlobFtn*>(node)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcBlobFtn*& node) {
  node = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  KcTreeDepthGuard depth;
  std::unique_ptr<KcBlobFtn> read(KcBlobFtn::CreateObject(kind));
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  node = read.release();
  return ar;
}

template class TFtnFamily<KcBlobFtn, KcBlob*>;
template class TFtnLookup<KcBlobFtn, KcBlobFtn::Lookup>;
template class TFtnConditional<KcBlobFtn, KcBlobFtn::Conditional>;
template class TFtnAddIn<KcBlobFtn, KcBlobFtn::AddIn, true>;
template class TFtnOneOperand<KcBlobFtn, KcBlobFtn::File, KcSftn>;

bool KcBlobFtnFile::IsConstant() const { return m_operand != nullptr && m_operand->IsConstant(); }

KcBlob* KcBlobFtnFile::Value(KcAxlContext* ctx) const {
  CString name;
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &name, SFPath)) return nullptr;
  return new KcBlob(name, false);
}
