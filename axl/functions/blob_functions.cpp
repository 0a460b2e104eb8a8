#include "axl/functions/blob_functions.h"

#include <memory>

#include "axl/functions/shared_kinds_impl.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"



bool KcBlobFtn::Evaluate(KcAxlContext* ctx, KcFieldVariant* out, KeFieldType wanted) const {
  // A blob is stored as it is: no conversion, no cast report.
  KcBlob* blob = nullptr;
  if (!ComputeValue(ctx, &blob, wanted) || blob == nullptr) {
    FreeValue(blob);
    return false;
  }
  out->SetBlob(blob);
  FreeValue(blob);
  return true;
}

void KcBlobFtn::StoreVariant(KcFieldVariant& out, const Value& value) { out.SetBlob(value); }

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
    case Lookup: return new KcBlobFtnLookup;
    case Conditional: return new KcBlobFtnConditional;
    default: return nullptr;
  }
}

KeFieldType KcBlobFtn::OperandWanted([[maybe_unused]] KeFieldType wanted) { return SFBlob; }

bool KcBlobFtn::ReadVariant(const KcFieldVariant& variant, Value& value) {
  FreeValue(value);
  return variant.GetBlob(value);
}

void KcBlobFtn::CopyValue(Value& to, const Value& from) {
  if (from != nullptr) from->AddRef();
  FreeValue(to);
  to = from;
}

void KcBlobFtn::FreeValue([[maybe_unused]] Value& value) {
  if (value != nullptr) value->Release();
  value = nullptr;
}

bool KcBlobFtn::VisitFamily(KcFunctionVisitor* visitor, const KcBlobFtn* node) {
  return visitor->VisitBlobFunction(node);
}

bool KcBlobFtn::VisitConstantValue(KcFunctionVisitor* visitor, const Value& value) {
  (void)visitor;
  (void)value;
  return true;
}

bool KcBlobFtn::VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier) {
  return visitor->VisitBlobLookup(identifier);
}

void KcBlobFtn::WriteConstant(CArchive& ar, const Value& value) {
  (void)ar;
  (void)value;
  AfxThrowUserException();
}

void KcBlobFtn::ReadConstant(CArchive& ar, Value& value) {
  (void)ar;
  (void)value;
  AfxThrowUserException();
}

bool KcBlobFtn::ConstantText(const Value& value, CString& text) {
  (void)value;
  (void)text;
  return false;
}

void KcBlobFtn::StoreConstantXML(KcXMLArchive& archive, const Value& value) {
  (void)archive;
  (void)value;
}

void KcBlobFtn::WriteLookupVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, 0x0100); }

void KcBlobFtn::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier) {
  (void)ar;
  (void)identifier;
  if (version != 0x0100) AfxThrowUserException();
}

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
