/*
 * Both visitors fetch the link from its holder through GetHeldQueryLink and leave the null case to
 * Rebind and InvalidatePath, so the Visit methods return true with or without a link.
 */
#include "client/korbench/project/query_link_visitors.h"

#include "client/korbench/nodes/data_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/control_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/query_link_node.h"

KcQueryLinkNode* GetHeldQueryLink(KcShapeNode* node) {
  KcDataLinkNode* link = nullptr;
  if (auto* dataNode = dynamic_cast<KcDataNode*>(node)) link = dataNode->GetDataLink();
  else if (auto* control = dynamic_cast<KcControlNode*>(node)) link = control->GetDataLink();
  // A cast of null gives null, so a node of neither kind, a holder without a link and a link of
  // another type all end as null.
  return dynamic_cast<KcQueryLinkNode*>(link);
}

void KcOnQueryListModifiedVisitor::Rebind(KcQueryLinkNode* link) {
  if (link == nullptr) return;
  // The held name outlives a query that left: it binds again when a query
  // of that name comes back.
  const CString name = link->GetQueryName();
  link->SetQuery(m_document->FindQuery(name));
}

bool KcOnQueryListModifiedVisitor::VisitDataNode(KcShapeNode* node) {
  Rebind(GetHeldQueryLink(node));
  return true;
}

bool KcOnQueryListModifiedVisitor::VisitControlNode(KcShapeNode* node) {
  Rebind(GetHeldQueryLink(node));
  return true;
}

void KcOnQueryModifiedVisitor::InvalidatePath(KcQueryLinkNode* link) {
  // Queries are compared by pointer, not by name. Without the test of m_query, a null query would
  // match unbound links.
  if (link == nullptr || m_query == nullptr || link->GetQuery() != m_query) return;
  const TRefPtrList<KcDrawing>& drawings = GetDrawingStack();
  // Drops the method of every drawing on the stack, not just the innermost one.
  for (POSITION position = drawings.GetHeadPosition(); position != nullptr;)
    drawings.GetNext(position)->ReleaseCompiledMethod();
}

bool KcOnQueryModifiedVisitor::VisitDataNode(KcShapeNode* node) {
  InvalidatePath(GetHeldQueryLink(node));
  return true;
}

bool KcOnQueryModifiedVisitor::VisitControlNode(KcShapeNode* node) {
  InvalidatePath(GetHeldQueryLink(node));
  return true;
}
