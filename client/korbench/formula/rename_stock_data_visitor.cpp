/*
 * Works like the resource rename and shares its NoteFormulaRenamed, but needs consent before the
 * first change. The answer is kept in the visitor, so one instance has to serve the whole walk,
 * and afterwards IsCancelled tells whether the rename itself should be dropped.
 */
#include "client/korbench/formula/rename_stock_data_visitor.h"
#include "client/korbench/formula/rename_resource_visitor.h"

#include "axl/functions/string_functions.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/shell/component_doc.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

KcRenameStockDataVisitor::KcRenameStockDataVisitor(KcProjectDoc* document, const CString& oldName,
                                                   const CString& newName)
    : m_document(document), m_oldName(oldName), m_newName(newName) {}

bool KcRenameStockDataVisitor::VisitNode(KcDrawingNode* node) {
  // Recorded first because the base call already visits this node's formulas.
  m_currentNode = node;
  return KcWorldFunctionVisitor::VisitNode(node);
}

bool KcRenameStockDataVisitor::VisitPropertyValue(KcPropertyValue* value) {
  m_currentValue = value;
  return true;
}

bool KcRenameStockDataVisitor::VisitFunction(const KcFunction* node) {
  const auto* stockImage = dynamic_cast<const KcSftnStockImage*>(node);
  const auto* name = stockImage != nullptr ? dynamic_cast<const KcSftnConstant*>(stockImage->GetOperand()) : nullptr;
  // This test comes before the question, so an image that no formula names by constant text brings
  // up no message box.
  if (name == nullptr || m_currentValue == nullptr || name->GetConstantValue().CompareNoCase(m_oldName) != 0)
    return true;
  if (!m_agreed) {
    CString question;
    question.LoadString(IDS_CHANGE_IMAGE_REFERENCES);
    const int answer = KcUtils::KorMessageBox(question, AfxGetAppName(), MB_YESNOCANCEL | MB_ICONQUESTION);
    // No and Cancel both end the walk with false; only this flag tells them apart. Nothing has
    // been changed yet at this point, so the change count is still 0.
    if (answer == IDCANCEL) m_cancelled = true;
    if (answer != IDYES) return false;
    m_agreed = true;
  }
  // The tree belongs to the value being visited, which the walk reached
  // through its owner; only the constant changes.
  const_cast<KcSftnConstant*>(name)->SetConstantValue(m_newName);
  ++m_changes;
  NoteFormulaRenamed(m_document, GetPath(), m_currentNode, m_currentValue);
  return true;
}
