// KcParamDependency: what the value given to one parameter depends on. The
// parameter is a scene variable (kind 0, referenced while the dependency
// lives) or a query parameter (kind 1, a copy); the value is a copy of the
// property value that gives it (a constant or a formula), and the names
// (parameters, items, columns) its formula looks up, in the order met,
// each once (case ignored).
#pragma once

#include <memory>

#include "datapak/ptr_list.h"
#include "platform/afx/collections.h"
#include "platform/afx/cstring.h"

class KcFunction;
class KcPropertyValue;
class KcQueryParam;
class KcVariable;

class KcParamDependency {
 public:
  enum KeKind { SceneVariable = 0, QueryParameter = 1 };

  // Kind 0: holds a reference to the variable.
  explicit KcParamDependency(KcVariable* variable);
  // Kind 1: keeps a copy of the parameter.
  explicit KcParamDependency(const KcQueryParam& parameter);
  KcParamDependency(const KcParamDependency&) = delete;
  KcParamDependency& operator=(const KcParamDependency&) = delete;
  virtual ~KcParamDependency();

  // Keeps a copy of the value (none for null) and collects the names its
  // formula looks up.
  void SetFunction(const KcPropertyValue* value);

  int GetKind() const { return m_kind; }
  KcVariable* GetVariable() const { return m_variable; }
  const KcQueryParam* GetQueryParam() const { return m_queryParam.get(); }
  // The variable's or the query parameter's name.
  CString GetName() const;
  // Whether the variable has a default value, or the query parameter's
  // has-default flag.
  bool HasDefault() const;
  const KcPropertyValue* GetValue() const { return m_value; }
  // The value's formula tree, or none.
  const KcFunction* GetFunction() const;
  // The value's source text; false without a value.
  bool GetValueText(CString& text) const;
  const CStringArray& GetNames() const { return m_names; }
  // Whether the value looks the name up (case ignored).
  bool DependsOn(const CString& name) const;
  // The same parameter (the same variable, or query parameters of exactly
  // the same name) given the same: values of equal source text, or else
  // lists of the same names.
  bool IsSameAs(const KcParamDependency* other) const;

 private:
  int m_kind;
  KcVariable* m_variable = nullptr;
  std::unique_ptr<KcQueryParam> m_queryParam;
  KcPropertyValue* m_value = nullptr;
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
