// The execution object of a running scene. It starts with its name; the
// scene's objects, methods, variables and events join with its own class.
#pragma once

#include "axl/world/execution_obj.h"

class KcSceneObj : public KcExecutionObj {
 public:
  explicit KcSceneObj(const CString& name) : m_name(name) {}
  const CString& GetName() const { return m_name; }

 private:
  CString m_name;
};
