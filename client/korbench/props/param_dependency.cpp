/*
 * Records which identifiers the value given to one parameter looks up, so that two such records
 * can be compared or asked about a name. SetFunction clones the value and walks the clone's
 * formula with a visitor that writes straight into the name list. The queries then read only the
 * clone and that list, so both are refreshed together.
 */
#include "client/korbench/props/param_dependency.h"

#include "axl/functions/function.h"
#include "axl/functions/function_visitor.h"
#include "client/korbench/props/property_value.h"
#include "gpk/props/variable.h"
#include "sqlmodel/query_param.h"

namespace {

// Gathers the identifiers a function tree looks up, each once; stops the
// traversal when memory runs out.
class KcParamDependencyVisitor : public KcFunctionVisitor {
 public:
  explicit KcParamDependencyVisitor(CStringArray& names) : m_names(names) {}

  bool VisitLookup(const CString& identifier) override {
    // The spelling met first wins: looking up Price and then PRICE leaves just Price.
    for (INT_PTR i = 0; i < m_names.GetSize(); ++i)
      if (m_names[i].CompareNoCase(identifier) == 0) return true;
    try {
      m_names.Add(identifier);
    } catch (CMemoryException* e) {
      e->Delete();
      return false;
    }
    return true;
  }

 private:
  CStringArray& m_names;
};

}  // namespace

KcParamDependency::KcParamDependency(KcVariable* variable) : m_kind(SceneVariable), m_variable(variable) {
  if (m_variable != nullptr) m_variable->AddRef();
}

KcParamDependency::KcParamDependency(const KcQueryParam& parameter)
    : m_kind(QueryParameter), m_queryParam(std::make_unique<KcQueryParam>(parameter)) {}

KcParamDependency::~KcParamDependency() {
  delete m_value;
  if (m_variable != nullptr) m_variable->Release();
}

void KcParamDependency::SetFunction(const KcPropertyValue* value) {
  delete m_value;
  m_value = value != nullptr ? value->Clone() : nullptr;
  // Emptied before the early return, so a value without a formula tree leaves no names of the
  // previous one behind.
  m_names.RemoveAll();
  const KcFunction* function = GetFunction();
  if (function == nullptr) return;
  KcParamDependencyVisitor visitor(m_names);
  function->Traverse(&visitor);
}

CString KcParamDependency::GetName() const {
  // A null variable is allowed and gives an empty name; the query parameter needs no check,
  // because its constructor has made the copy.
  if (m_kind == SceneVariable) return m_variable != nullptr ? m_variable->GetName() : CString();
  return m_queryParam->GetName();
}

bool KcParamDependency::HasDefault() const {
  if (m_kind == SceneVariable) return m_variable != nullptr && m_variable->GetDefaultValue() != nullptr;
  return m_queryParam->HasDefault();
}

const KcFunction* KcParamDependency::GetFunction() const {
  return m_value != nullptr ? m_value->GetFunction() : nullptr;
}

bool KcParamDependency::GetValueText(CString& text) const {
  if (m_value == nullptr) return false;
  text = m_value->GetText();
  return true;
}

bool KcParamDependency::DependsOn(const CString& name) const {
  for (INT_PTR i = 0; i < m_names.GetSize(); ++i)
    if (m_names[i].CompareNoCase(name) == 0) return true;
  return false;
}

bool KcParamDependency::IsSameAs(const KcParamDependency* other) const {
  if (other == this) return true;
  if (other == nullptr || other->m_kind != m_kind) return false;
  if (m_kind == SceneVariable ? other->m_variable != m_variable
                              : other->m_queryParam->GetName() != m_queryParam->GetName())
    return false;
  if (m_value != nullptr && other->m_value != nullptr && m_value->GetText() == other->m_value->GetText()) return true;
  if (m_names.GetSize() != other->m_names.GetSize()) return false;
  // Order is ignored, so A+B matches B+A when both look up A and B. With equal sizes and no
  // repeats inside a list, searching in one direction is enough. Unlike DependsOn, this comparison
  // respects case.
  for (INT_PTR i = 0; i < other->m_names.GetSize(); ++i) {
    bool found = false;
    for (INT_PTR j = 0; j < m_names.GetSize() && !found; ++j) found = m_names[j] == other->m_names[i];
    if (!found) return false;
  }
  return true;
}
