// KcRenameStockDataVisitor: follows the rename of a global image into the
// formulas of a project's scenes. Every stock-image function whose argument
// is a constant text equal to the old name (case ignored) takes the new
// name. The first such reference asks (17866): Yes changes it and every
// later one without asking again, No stops the walk and leaves the rest,
// Cancel stops it and cancels the rename. Each change refreshes the value's
// text, broadcasts hint 3 for the object that holds the formula and marks
// the scene's component document modified.
#pragma once

#include "client/korbench/formula/world_function_visitor.h"
#include "platform/afx/cstring.h"

class KcProjectDoc;

class KcRenameStockDataVisitor : public KcWorldFunctionVisitor {
 public:
  KcRenameStockDataVisitor(KcProjectDoc* document, const CString& oldName, const CString& newName);

  // Remembers the node whose formulas follow.
  bool VisitNode(KcDrawingNode* node) override;
  // Remembers the value whose tree follows.
  bool VisitPropertyValue(KcPropertyValue* value) override;
  bool VisitFunction(const KcFunction* node) override;

  bool IsCancelled() const { return m_cancelled; }
  int GetChangeCount() const { return m_changes; }

 private:
  KcProjectDoc* m_document;
  CString m_oldName;
  CString m_newName;
  KcDrawingNode* m_currentNode = nullptr;
  KcPropertyValue* m_currentValue = nullptr;
  bool m_agreed = false;
  bool m_cancelled = false;
  int m_changes = 0;
};
