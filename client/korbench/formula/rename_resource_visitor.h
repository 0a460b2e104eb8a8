// KcRenameResourceVisitor: follows the rename of a colour map or colour
// sequence (called in formulas as a user function by its name) or of a
// viewer class (named by isviewer("...")) into the formulas of a project's
// scenes. Every call whose name, or isviewer's constant text, equals the
// old name (case ignored) takes the new one, without asking: the rename
// command's Undo runs the visitor back. Each change refreshes the value's
// text, broadcasts hint 3 for the object that holds the formula and marks
// the scene's component document modified.
#pragma once

#include "client/korbench/formula/world_function_visitor.h"
#include "platform/afx/cstring.h"

class KcNftnUserFtn;
class KcProjectDoc;
class KcPropertyBagDLP;

// After a rename changed a formula: the value's text is refreshed, hint 3
// names the object holding it, and the scene at the head of the visit path
// marks its component document modified.
void NoteFormulaRenamed(KcProjectDoc* document, KcPropertyBagDLP* path, KcDrawingNode* node, KcPropertyValue* value);

class KcRenameResourceVisitor : public KcWorldFunctionVisitor {
 public:
  enum KeReference : int { UserFunction, ViewerClass };

  KcRenameResourceVisitor(KcProjectDoc* document, KeReference reference, const CString& oldName,
                          const CString& newName);

  bool VisitNode(KcDrawingNode* node) override;
  bool VisitPropertyValue(KcPropertyValue* value) override;
  bool VisitFunction(const KcFunction* node) override;

  int GetChangeCount() const { return m_changes; }
  // Renames the references of the project's scenes; the count changed.
  static int Rename(KcProjectDoc* document, KeReference reference, const CString& oldName, const CString& newName);

 private:
  KcProjectDoc* m_document;
  KeReference m_reference;
  CString m_oldName;
  CString m_newName;
  KcDrawingNode* m_currentNode = nullptr;
  KcPropertyValue* m_currentValue = nullptr;
  // A user function's name is visited right after the call itself.
  const KcNftnUserFtn* m_call = nullptr;
  int m_changes = 0;
};
