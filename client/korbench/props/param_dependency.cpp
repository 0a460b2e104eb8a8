#include "client/korbench/props/param_dependency.h"

#include "axl/functions/function.h"
#include "axl/functions/function_visitor.h"

namespace {

// Gathers the identifiers a function tree looks up.
class KcLookupNamesVisitor : public KcFunctionVisitor {
 public:
  explicit KcLookupNamesVisitor(CStringArray& names) : m_names(names) {}

  bool VisitLookup(const CString& identifier) override {
    for (INT_PTR i = 0; i < m_names.GetSize(); ++i)
      if (m_names[i].CompareNoCase(identifier) == 0) return true;
    m_names.Add(identifier);
    return true;
  }

 private:
  CStringArray& m_names;
};

}  // namespace

KcParamDependency::~KcParamDependency() { delete m_function; }

void KcParamDependency::SetFunction(const KcFunction* function) {
  delete m_function;
  m_function = function != nullptr ? function->CloneFunction() : nullptr;
  m_names.RemoveAll();
  if (m_function == nullptr) return;
  KcLookupNamesVisitor visitor(m_names);
  m_function->Traverse(&visitor);
}

bool KcParamDependency::DependsOn(const CString& name) const {
  for (INT_PTR i = 0; i < m_names.GetSize(); ++i)
    if (m_names[i].CompareNoCase(name) == 0) return true;
  return false;
}
