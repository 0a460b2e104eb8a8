#include "client/korbench/query/diagram/early_query_diagram.h"

#include <memory>

#include "client/korbench/query/diagram/tagged_ref_list.h"
#include "client/korbench/scene/scene_format_error.h"
#include "platform/afx/mem_file.h"
#include "sqlmodel/query_param.h"

IMPLEMENT_DYNCREATE(KcConnection, CCmdTarget)
IMPLEMENT_DYNCREATE(KcQueryDiagram, CObject)

namespace {

// The smallest connection entry: tag, version, empty name, kind, two empty
// name references (version and two empty names each), empty text.
constexpr ULONGLONG kMinConnectionBytes = 2 + 2 + 1 + 2 + 4 + 4 + 1;
constexpr WORD kNoDiagram = 0xFFFF;

}  // namespace

// ------------------------------------------------------------ connections

KcConnection::KcConnection() : m_firstEnd(new KcNameReference), m_secondEnd(new KcNameReference) {}

KcConnection::~KcConnection() {
  delete m_firstEnd;
  delete m_secondEnd;
}

KcConnection* KcConnection::Clone() const {
  auto* copy = new KcConnection;
  if (copy->CopyFrom(this)) return copy;
  copy->Release();
  return nullptr;
}

bool KcConnection::CopyFrom(const KcConnection* source) {
  try {
    CMemFile file(1024);
    {
      CArchive out(&file, CArchive::store, 4096);
      const_cast<KcConnection*>(source)->Serialize(out);
      out.Close();
    }
    file.SeekToBegin();
    CArchive in(&file, CArchive::load, 4096);
    Serialize(in);
    in.Close();
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  m_copiedValue = source->m_copiedValue;
  return true;
}

void KcConnection::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_name << m_kind;
    m_firstEnd->Serialize(ar);
    m_secondEnd->Serialize(ar);
    ar << m_text;
    return;
  }
  SerializeSceneVersion(ar, kRecordVersion);
  korvane::ReadArchiveString(ar, m_name);
  ar >> m_kind;
  m_firstEnd->Serialize(ar);
  m_secondEnd->Serialize(ar);
  korvane::ReadArchiveString(ar, m_text);
}

KcConnection* KcConnectionDLP::FindByName(const CString& name) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcConnection* connection = GetNext(position);
    if (connection->GetName() == name) return connection;
  }
  return nullptr;
}

void KcConnectionDLP::Serialize(CArchive& ar) {
  SerializeTaggedRefList<KcConnection>(ar, *this, kListVersion, kMinConnectionBytes);
}

// ---------------------------------------------------------------- diagram

KcQueryDiagram::KcQueryDiagram() : m_ingredients(new KcIngredientDLP), m_connections(new KcConnectionDLP) {}

KcQueryDiagram::~KcQueryDiagram() {
  m_owner = nullptr;
  RemoveAll();
  delete m_ingredients;
  delete m_connections;
}

LONG KcQueryDiagram::Release() {
  const LONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

void KcQueryDiagram::RemoveAll() {
  while (!m_connections->IsEmpty()) {
    KcConnection* connection = m_connections->RemoveHead();
    connection->SetOwner(nullptr);
    connection->Release();
  }
  while (!m_ingredients->IsEmpty()) {
    KcIngredient* ingredient = m_ingredients->RemoveHead();
    ingredient->SetOwner(nullptr);
    ingredient->Release();
  }
  m_ranges[0] = KcWRange(0, 0);
  m_ranges[1] = KcWRange(0, 0);
}

bool KcQueryDiagram::GetParameters(KcQueryParamDLP* parameters) const {
  for (POSITION position = m_ingredients->GetHeadPosition(); position != nullptr;) {
    const KcIngredient* ingredient = m_ingredients->GetNext(position);
    if (ingredient->GetKind() != KcIngredient::KindParameter) continue;
    const KcAttributeDLP* attributes = ingredient->GetAttributes();
    CString name;
    CString type;
    FindTextAttribute(attributes, "variable", name);
    FindTextAttribute(attributes, "type", type);
    std::unique_ptr<KcQueryParam> parameter;
    try {
      parameter = std::make_unique<KcQueryParam>(name, type, false);
    } catch (CMemoryException* e) {
      e->Delete();
      return false;
    }
    CString text;
    if (FindTextAttribute(attributes, "prompt", text)) parameter->SetDescription(text);
    bool hasDefault = false;
    FindBoolAttribute(attributes, "hasDefault", hasDefault);
    parameter->SetHasDefault(hasDefault);
    const bool hasValue = hasDefault && FindTextAttribute(attributes, "defaultValue", text);
    parameter->SetDefaultValue(hasValue ? &text : nullptr);
    parameters->AddTail(parameter.release());
  }
  return true;
}

void KcQueryDiagram::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion;
    m_ingredients->Serialize(ar);
    m_connections->Serialize(ar);
    m_ranges[0].Serialize(ar);
    m_ranges[1].Serialize(ar);
    return;
  }
  SerializeSceneVersion(ar, kRecordVersion);
  m_ingredients->Serialize(ar);
  for (POSITION position = m_ingredients->GetHeadPosition(); position != nullptr;)
    m_ingredients->GetNext(position)->SetOwner(this);
  m_connections->Serialize(ar);
  for (POSITION position = m_connections->GetHeadPosition(); position != nullptr;)
    m_connections->GetNext(position)->SetOwner(this);
  m_ranges[0].Serialize(ar);
  m_ranges[1].Serialize(ar);
}

void ReadEarlyQueryDiagram(CArchive& ar, KcQueryDiagram** diagram) {
  *diagram = nullptr;
  const WORD marker = korvane::ReadArchiveWord(ar);
  if (marker == kNoDiagram) return;
  if (marker != 0) ThrowSceneFormatError();
  auto* read = new KcQueryDiagram;
  try {
    read->Serialize(ar);
  } catch (...) {
    read->Release();
    throw;
  }
  *diagram = read;
}
