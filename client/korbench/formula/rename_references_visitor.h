// KcRenameObjectReferencesVisitor: rewrites the formulas that name a renamed
// object. It holds pairs of old and new dotted object names; a lookup
// identifier with a "." whose leading parts equal an old name's parts
// (without regard to case) and that names something inside that object gets
// the new name in their place, and the value that holds the tree shows the
// rewritten formula. An identifier that names the old object alone is left
// as it is. Run over a design object's TraverseFunctions, it visits every
// tree of the object's properties and method sources.
#pragma once

#include "client/korbench/formula/world_function_visitor.h"
#include "platform/afx/afx.h"

class KcRenameObjectReferencesVisitor : public KcWorldFunctionVisitor {
 public:
  // The lists are paired by position and of the same length.
  KcRenameObjectReferencesVisitor(const CStringArray& oldNames, const CStringArray& newNames);

  // Remembers the value whose tree is walked next.
  bool VisitPropertyValue(KcPropertyValue* value) override;
  // Rewrites the node's identifier; always true.
  bool VisitFunction(const KcFunction* node) override;

 private:
  CStringArray m_oldNames;
  CStringArray m_newNames;
  KcPropertyValue* m_currentValue = nullptr;
};
