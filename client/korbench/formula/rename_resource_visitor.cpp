/*
 * Rename walks the project's drawings with one visitor, whose node and value hooks record where
 * the walk is before the function hook tests each tree node. A match is written into the tree in
 * place, counted, and passed with that recorded position to NoteFormulaRenamed.
 */
#include "client/korbench/formula/rename_resource_visitor.h"

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/component_doc.h"

KcRenameResourceVisitor::KcRenameResourceVisitor(KcProjectDoc* document, KeReference reference,
                                                 const CString& oldName, const CString& newName)
    : m_document(document), m_reference(reference), m_oldName(oldName), m_newName(newName) {}

int KcRenameResourceVisitor::Rename(KcProjectDoc* document, KeReference reference, const CString& oldName,
                                    const CString& newName) {
  // This comparison is case-sensitive, so a rename that changes only the case still runs, although
  // references are matched without regard to case.
  if (document == nullptr || oldName == newName) return 0;
  KcRenameResourceVisitor visitor(document, reference, oldName, newName);
  document->ForEachDrawing(&visitor);
  return visitor.GetChangeCount();
}

bool KcRenameResourceVisitor::VisitNode(KcDrawingNode* node) {
  // Must be set before the base call, which walks this node's formulas and so reaches
  // VisitFunction.
  m_currentNode = node;
  return KcWorldFunctionVisitor::VisitNode(node);
}

bool KcRenameResourceVisitor::VisitPropertyValue(KcPropertyValue* value) {
  m_currentValue = value;
  // A call left pending at the end of one tree must not claim a constant in the next.
  m_call = nullptr;
  return true;
}

bool KcRenameResourceVisitor::VisitFunction(const KcFunction* node) {
  if (m_currentValue == nullptr) return true;
  const KcNftnUserFtn* call = m_call;
  // Cleared at every node, so only the node directly after a call can be its name. In a call named
  // "Heat" with "Heat" also as an argument, the argument stays unchanged.
  m_call = nullptr;
  if (m_reference == UserFunction) {
    if (const auto* userCall = dynamic_cast<const KcNftnUserFtn*>(node)) {
      m_call = userCall;
      return true;
    }
    const auto* name = dynamic_cast<const KcSftnConstant*>(node);
    if (call == nullptr || name == nullptr || name->GetConstantValue().CompareNoCase(m_oldName) != 0) return true;
    // The tree belongs to the value being visited; the call finds the
    // renamed resource again.
    const_cast<KcSftnConstant*>(name)->SetConstantValue(m_newName);
    call->SetCachedFtn(nullptr);
    ++m_changes;
    NoteFormulaRenamed(m_document, GetPath(), m_currentNode, m_currentValue);
    return true;
  }
  // Here the operand is read from the isviewer node itself, so no pending call is needed; a
  // computed operand fails the cast and is left alone.
  const auto* isViewer = dynamic_cast<const KcBftnIsViewer*>(node);
  const auto* name = isViewer != nullptr ? dynamic_cast<const KcSftnConstant*>(isViewer->GetOperand()) : nullptr;
  if (name == nullptr || name->GetConstantValue().CompareNoCase(m_oldName) != 0) return true;
  const_cast<KcSftnConstant*>(name)->SetConstantValue(m_newName);
  ++m_changes;
  NoteFormulaRenamed(m_document, GetPath(), m_currentNode, m_currentValue);
  return true;
}

// The text is refreshed before the broadcast so that views reacting to the hint find the new
// formula. With an empty path, or a head that is no drawing, the hint still goes out but no
// component document is marked. The document and value must not be null.
void NoteFormulaRenamed(KcProjectDoc* document, KcPropertyBagDLP* path, KcDrawingNode* node, KcPropertyValue* value) {
  value->RefreshText();
  KcDrawing* drawing = path != nullptr && !path->IsEmpty() ? dynamic_cast<KcDrawing*>(path->GetHead()) : nullptr;
  KcHintCodeChange hint(drawing, node);
  document->UpdateAllViewsAndFrames(nullptr, HintCodeChanged, &hint);
  if (drawing != nullptr && drawing->GetComponentDoc() != nullptr) drawing->GetComponentDoc()->SetModifiedFlag(TRUE);
}
