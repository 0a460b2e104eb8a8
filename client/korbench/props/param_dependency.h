// KcParamDependency: what the value given to one scene parameter depends
// on: the parameter's name, a copy of the value's function and the names
// (parameters, items, columns) the function looks up, in the order met,
// each once (case ignored).
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/collections.h"
#include "platform/afx/cstring.h"

class KcFunction;

class KcParamDependency {
 public:
  explicit KcParamDependency(const CString& parameter) : m_parameter(parameter) {}
  KcParamDependency(const KcParamDependency&) = delete;
  KcParamDependency& operator=(const KcParamDependency&) = delete;
  ~KcParamDependency();

  // Keeps a copy of the function (none for null) and collects its names.
  void SetFunction(const KcFunction* function);

  const CString& GetParameter() const { return m_parameter; }
  const KcFunction* GetFunction() const { return m_function; }
  const CStringArray& GetNames() const { return m_names; }
  // Whether the value looks the name up (case ignored).
  bool DependsOn(const CString& name) const;

 private:
  CString m_parameter;
  KcFunction* m_function = nullptr;
  CStringArray m_names;
};

class KcParamDependencyDLP : public TPtrList<KcParamDependency> {
 public:
  KcParamDependencyDLP() = default;
  KcParamDependencyDLP(const KcParamDependencyDLP&) = delete;
  KcParamDependencyDLP& operator=(const KcParamDependencyDLP&) = delete;
  ~KcParamDependencyDLP() {
    while (!IsEmpty()) delete RemoveHead();
  }
};
