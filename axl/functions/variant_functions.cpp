/*
 * Stores and loads nodes of the variant family, and implements the constant and the lookup. A
 * stored node is its kind number followed by its own record: operator<< takes the number from
 * GetType, and operator>> passes it to CreateObject and lets the new object read the rest. Both
 * kinds here write the family's version word, then a version of their own, then their value, and
 * loading follows the same order. Evaluation copies the held value or asks the context for the
 * identifier's.
 */
#include "axl/functions/variant_functions.h"

#include <memory>

#include "axl/functions/function_visitor.h"
#include "axl/functions/variant_data_functions.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/field.h"

void KcXftn::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kFamilyVersion);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kFamilyVersion);
}

CString KcXftn::szGetType(int kind) {
  switch (kind) {
    case Constant: return "Constant";
    case Lookup: return "Lookup";
    case FieldValue: return "FieldValue";
    case CellsetRowCount: return "CellsetRowCount";
    case CellsetColumnCount: return "CellsetColumnCount";
    case CellsetPositionCount: return "CellsetPositionCount";
    case CellsetAxisCount: return "CellsetAxisCount";
    case CellsetMemberCount: return "CellsetMemberCount";
    case CellsetAxisDataAt: return "CellsetAxisDataAt";
    case CellsetDataAt: return "CellsetDataAt";
    case CellsetDataAtExt: return "CellsetDataAtExt";
    case CellsetText: return "CellsetText";
    default: return "!!! error !!! Invalid KeXftnType value";
  }
}

// Numbers other than 0 and 1 go on to CreateDataKind, so a new kind needs a case here or there;
// without one its stored record cannot be loaded again.
KcXftn* KcXftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcXftnConstant;
    case Lookup: return new KcXftnLookup;
    default: return CreateDataKind(kind);
  }
}

CArchive& operator<<(CArchive& ar, const KcXftn* node) {
  if (node == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(node->GetType());
  const_cast<KcXftn*>(node)->Serialize(ar);
  return ar;
}

// Clears node first without freeing what it held, so a record that throws leaves the caller with
// null. A stored -1 gives null, 1 gives a KcXftnLookup, and a number no factory knows, such as 12,
// throws.
CArchive& operator>>(CArchive& ar, KcXftn*& node) {
  node = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  KcTreeDepthGuard depth;
  std::unique_ptr<KcXftn> read(KcXftn::CreateObject(kind));
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  // The caller owns the node from here; until now the unique_ptr would have freed it if Serialize
  // threw.
  node = read.release();
  return ar;
}

void KcXftnConstant::StoreXML(KcXMLArchive& archive) const { m_value.StoreXML(archive); }

bool KcXftnConstant::Traverse(KcFunctionVisitor* visitor) const {
  return visitor->VisitVariantFunction(this) && visitor->VisitVariantConstant(m_value);
}

void KcXftnConstant::Serialize(CArchive& ar) {
  KcXftn::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
  } else {
    korvane::ExpectArchiveVersion(ar, 0x0100);
  }
  m_value.Serialize(ar);
}

bool KcXftnConstant::Write(CString& text) const {
  std::unique_ptr<KcField> field(m_value.CreateField());
  if (field == nullptr) return false;
  CString value;
  if (!field->GetValue(value)) return false;
  // Assigned last, so the caller's text is unchanged when no field can be made or the field gives
  // no text.
  text = value;
  return true;
}

bool KcXftnConstant::Evaluate(KcAxlContext*, KcFieldVariant* out, KeFieldType) const {
  return out->Copy(m_value);
}

void KcXftnLookup::StoreXML(KcXMLArchive& archive) const { archive.Store("arg", m_identifier); }

bool KcXftnLookup::Traverse(KcFunctionVisitor* visitor) const {
  return visitor->VisitVariantFunction(this) && visitor->VisitVariantLookup(m_identifier);
}

void KcXftnLookup::Serialize(CArchive& ar) {
  KcXftn::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << m_identifier;
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  korvane::ReadArchiveString(ar, m_identifier);
}

bool KcXftnLookup::Write(CString& text) const {
  text = m_identifier;
  return true;
}

// Fails at once without a context, whereas a constant evaluates without one.
bool KcXftnLookup::Evaluate(KcAxlContext* ctx, KcFieldVariant* out, KeFieldType wanted) const {
  return ctx != nullptr && ctx->GetIdentifierValue(m_identifier, wanted, out);
}

bool KcXftnLookup::GetLookupIdentifier(CString* name) const {
  if (name != nullptr) *name = m_identifier;
  return true;
}

bool KcXftnLookup::SetLookupIdentifier(const CString& name) {
  m_identifier = name;
  return true;
}
