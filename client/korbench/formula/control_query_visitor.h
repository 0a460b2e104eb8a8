// KcControlQueryExecVisitor: finds the query that a node's formulas read
// through the field, fieldvalue and cellset functions. The first query name
// such a function gives (evaluated at design time) is kept; a second name
// that differs (case ignored) is kept as the conflict and stops the walk.
// Control nodes and data nodes bind their query link from it.
#pragma once

#include "axl/functions/function_visitor.h"
#include "platform/afx/cstring.h"

class KcPropertyBag;

class KcControlQueryExecVisitor : public KcFunctionVisitor {
 public:
  bool VisitFunction(const KcFunction* node) override;

  const CString& GetQueryName() const { return m_queryName; }
  const CString& GetConflictingName() const { return m_conflictingName; }

 private:
  CString m_queryName;
  CString m_conflictingName;
};

// Walks the main formula of every property of the object, in order, while
// the visitor goes on; false when it stopped.
bool TraversePropertyFormulas(const KcPropertyBag* object, KcFunctionVisitor* visitor);
