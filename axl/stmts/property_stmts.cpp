#include "axl/stmts/property_stmts.h"

#include <memory>

#include "axl/world/axl_context.h"
#include "axl/world/query_obj.h"
#include "datapak/archive_bounds.h"
#include "datapak/blob.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_target.h"

namespace {

constexpr WORD kSetPropertyVersion = 0x0101;

}  // namespace

// --------------------------------------------------------- set property

KcStmtSetProperty::KcStmtSetProperty(const KcStmtSetProperty& other)
    : KcAxlStmt(other),
      m_objectId(other.m_objectId),
      m_propPath(other.m_propPath != nullptr ? other.m_propPath->Clone() : nullptr),
      dataType(other.dataType) {
  if (other.m_propPath != nullptr && m_propPath == nullptr) AfxThrowMemoryException();
}

KcStmtSetProperty::~KcStmtSetProperty() { delete m_propPath; }

void KcStmtSetProperty::SetDispId(KcPropertyPath* path) {
  if (path == nullptr) return;
  delete m_propPath;
  m_propPath = path;
}

void KcStmtSetProperty::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_objectId", m_objectId);
  archive.Store("m_propPath", static_cast<const KcXMLizer*>(m_propPath));
  archive.Store("dataType", CString(szGetKeFieldTypeName(dataType)));
}

void KcStmtSetProperty::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr || m_propPath == nullptr) return;
  CString name;
  LONG dispId = 0;
  bool setByAction = false;
  // One lookup of the target serves the recorded name and the setting.
  KcPropertyTarget* target = ctx->GetPropertyTarget(m_objectId, m_propPath, name, &dispId, &setByAction);
  if (target == nullptr) {
    ctx->ReportMissingObject(m_objectId);
    return;
  }
  if (RecordsPropertyName()) {
    CString propertyName;
    if (target->GetPropertyName(dispId, propertyName)) ctx->getMostRecentPropertyAction() = propertyName;
  }
  // A value an event action gave the property outlives a new create pass.
  if (setByAction) return;
  if (NeedsDispId() && dispId < 0) return;
  const KcFunction* ftn = GetFunction();
  KcFieldVariant value;
  if (ftn == nullptr || !ftn->Evaluate(ctx, &value, WantedType())) return;
  if (!AdjustValue(value)) return;
  target->SetPropertyEx(ctx, name, dispId, value);
}

bool KcStmtSetProperty::FollowTransforms(KcAxlContext* ctx) {
  return ctx != nullptr && ctx->GetGlyph(m_objectId) != nullptr;
}

void KcStmtSetProperty::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kSetPropertyVersion);
    ar << m_objectId << static_cast<const KcPropertyPath*>(m_propPath);
    ar << static_cast<int32_t>(dataType);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != kAxlStoredVersion && version != kSetPropertyVersion) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_objectId);
  KcPropertyPath* path = nullptr;
  ar >> path;
  delete m_propPath;
  m_propPath = path;
  int32_t type = kAnyFieldType;
  if (version == kSetPropertyVersion) ar >> type;
  dataType = static_cast<KeFieldType>(type);
}

bool KcStmtSetStringProperty::AdjustValue(KcFieldVariant& value) const {
  if (GetDataType() != kAnyFieldType || value.GetType() != SFBlob) return true;
  KcBlob* blob = nullptr;
  if (!value.GetBlob(blob)) return false;
  if (blob == nullptr) return false;
  const CString fileName = blob->GetFileName();
  blob->Release();
  value.SetString(fileName);
  return true;
}

// ----------------------------------------------------- begin and end

template <class Derived, KcAxlStmt::KeAxlStmtType Type>
void TStmtPropertiesBracket<Derived, Type>::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  KcPropertyTarget* target = ctx->GetPropertyTarget(m_objectId);
  if (target == nullptr) {
    ctx->ReportMissingObject(m_objectId);
    return;
  }
  if (Type == BeginProperties)
    target->OnPropertiesBegin(ctx);
  else
    target->OnPropertiesComplete(ctx);
}

template <class Derived, KcAxlStmt::KeAxlStmtType Type>
bool TStmtPropertiesBracket<Derived, Type>::FollowTransforms(KcAxlContext* ctx) {
  KcGlyph* glyph = ctx != nullptr ? ctx->GetGlyph(m_objectId) : nullptr;
  KcGraphicObj* object = glyph != nullptr ? glyph->AsGraphicObj() : nullptr;
  if (object == nullptr) return false;
  return Type == BeginProperties || object->FollowTransforms(ctx);
}

template <class Derived, KcAxlStmt::KeAxlStmtType Type>
void TStmtPropertiesBracket<Derived, Type>::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << m_objectId;
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  korvane::ReadArchiveString(ar, m_objectId);
}

template class TStmtPropertiesBracket<KcStmtBeginProperties, KcAxlStmt::BeginProperties>;
template class TStmtPropertiesBracket<KcStmtEndProperties, KcAxlStmt::EndProperties>;

// ------------------------------------------------------- query parameter

KcStmtSetQueryParam::KcStmtSetQueryParam(const KcStmtSetQueryParam& other)
    : KcAxlStmt(other),
      m_queryName(other.m_queryName),
      m_paramName(other.m_paramName),
      m_paramDataType(other.m_paramDataType),
      m_sftn(other.m_sftn != nullptr ? other.m_sftn->Clone() : nullptr) {}

void KcStmtSetQueryParam::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_queryName", m_queryName);
  archive.Store("m_paramName", m_paramName);
  archive.Store("m_paramDataType", m_paramDataType);
  archive.Store("m_sftn", static_cast<const KcXMLizer*>(m_sftn));
}

void KcStmtSetQueryParam::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  KcQueryObj* query = nullptr;
  if (!ctx->GetQuery(m_queryName, &query) || query == nullptr) return;
  CString text;
  if (m_sftn != nullptr && m_sftn->ComputeValue(ctx, &text, SFString))
    query->SetQueryParam(m_paramName, m_paramDataType, text);
  query->Release();
}

bool KcStmtSetQueryParam::Traverse(KcFunctionVisitor* visitor) const {
  return m_sftn == nullptr || m_sftn->Traverse(visitor);
}

void KcStmtSetQueryParam::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << m_queryName << m_paramName << m_paramDataType << static_cast<const KcFunction*>(m_sftn);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  korvane::ReadArchiveString(ar, m_queryName);
  korvane::ReadArchiveString(ar, m_paramName);
  korvane::ReadArchiveString(ar, m_paramDataType);
  ReadFamilyMember(ar, m_sftn);
}

// -------------------------------------------------------------- variable

KcStmtSetVariable::KcStmtSetVariable(const KcStmtSetVariable& other)
    : KcAxlStmt(other),
      name(other.name),
      m_ftn(other.m_ftn != nullptr ? other.m_ftn->CloneFunction() : nullptr) {}

void KcStmtSetVariable::StoreXML(KcXMLArchive& archive) const {
  archive.Store("name", name);
  // The formula sits inside an element of its own, named by its function.
  struct Expression : KcXMLizer {
    explicit Expression(const KcFunction* ftn) : ftn(ftn) {}
    void StoreXML(KcXMLArchive& xml) const override {
      if (ftn != nullptr) xml.Store(ftn->szGetFunctionName(), *ftn);
    }
    const KcFunction* ftn;
  } expression(m_ftn);
  archive.Store("expression", expression);
}

void KcStmtSetVariable::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr || m_ftn == nullptr) return;
  KcFieldVariant value;
  if (m_ftn->Evaluate(ctx, &value, kAnyFieldType)) ctx->SetIdentifierValue(name, &value);
}

bool KcStmtSetVariable::Traverse(KcFunctionVisitor* visitor) const {
  return m_ftn == nullptr || m_ftn->Traverse(visitor);
}

void KcStmtSetVariable::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << name << m_ftn;
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  korvane::ReadArchiveString(ar, name);
  KcFunction* read = nullptr;
  ar >> read;
  delete m_ftn;
  m_ftn = read;
}

bool KcStmtSetVariable::Write(const CString& indent, CString& text) const {
  CString formula;
  if (m_ftn == nullptr || !m_ftn->Write(formula)) {
    text = indent + name + " = ****";
    return true;
  }
  text = indent + name + " = " + formula;
  return true;
}
