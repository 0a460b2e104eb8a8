/*
 * Collects nodes and visible names while the scene tree is walked, and hands the results to lists
 * the caller passes in. A data node is remembered when the walk meets it; that record is used
 * later, when the target scene is reached, to tell which of the enclosing nodes are data nodes.
 */
#include "client/korbench/nodes/node_visitors.h"

#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "datapak/string_list.h"

bool KcGetAllChildNodes::VisitNode(KcDrawingNode* node) {
  if (GetDrawingStack().IsEmpty() && m_nodes != nullptr) m_nodes->AddTail(node);
  return true;
}

KcGetVisibleDrawingInfo::KcGetVisibleDrawingInfo(KcDrawing* target, KcVariableDLP* variables, KcColumnDLP* columns,
                                                 KcStringDLP* columnNames)
    : KcDrawingVisitor(0), m_target(target), m_variables(variables), m_columns(columns), m_columnNames(columnNames) {}

bool KcGetVisibleDrawingInfo::VisitDataNode(KcShapeNode* node) {
  m_dataNodes.AddTail(node);
  return true;
}

namespace {

void AppendAll(KcVariableDLP* out, KcVariableDLP* variables) {
  // A null on either side adds nothing, so a caller may do without the variables.
  if (out == nullptr || variables == nullptr) return;
  for (POSITION position = variables->GetHeadPosition(); position != nullptr;) out->AddTail(variables->GetNext(position));
}

}  // namespace

bool KcGetVisibleDrawingInfo::VisitDrawing(KcDrawing* drawing) {
  if (drawing != m_target) return true;
  m_found = true;
  if (KcProjectDoc* document = m_target->GetDocument()) AppendAll(m_variables, document->GetGlobalParameters());
  for (KcDrawing* drawing : GetDrawingStack()) AppendAll(m_variables, drawing->GetParameters());
  for (KcShapeNode* node : GetNodeStack()) {
    // m_dataNodes also holds data nodes of branches the walk has left, so the node stack decides
    // which of them enclose the target. The lookup also makes the cast below valid, since the list
    // holds just the nodes that came through VisitDataNode.
    if (m_dataNodes.Find(node) == nullptr) continue;
    KcQuery* query = static_cast<KcDataNode*>(node)->GetQuery();
    KcColumnDLP columns;
    if (query == nullptr || !query->GetColumnNames(&columns, false)) continue;
    columns.RemoveUnnamed();
    for (POSITION column = columns.GetHeadPosition(); column != nullptr;) {
      KcColumn* item = columns.GetNext(column);
      if (m_columnNames != nullptr) m_columnNames->AddTail(new CString(item->GetEffectiveName()));
      if (m_columns != nullptr) m_columns->AddTail(item);
    }
  }
  return false;
}
