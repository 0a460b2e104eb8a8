/*
 * Carries changes in the project's queries and parameters to the query links. The two visit
 * methods take the link from its holder and pass it to VisitQueryLink, where each visitor rebinds
 * the link, drops compiled methods or binds parameters. A holder without a query link is passed
 * over.
 */
#include "client/korbench/nodes/data/query_link_visitors.h"

#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"

KcQueryLinkNode* GetHeldQueryLink(KcShapeNode* node) {
  KcDataLinkNode* link = nullptr;
  if (auto* dataNode = dynamic_cast<KcDataNode*>(node)) link = dataNode->GetDataLink();
  else if (auto* control = dynamic_cast<KcControlNode*>(node)) link = control->GetDataLink();
  return dynamic_cast<KcQueryLinkNode*>(link);
}

bool KcQueryLinkVisitor::VisitDataNode(KcShapeNode* node) {
  if (KcQueryLinkNode* link = GetHeldQueryLink(node)) VisitQueryLink(link);
  return true;
}

bool KcQueryLinkVisitor::VisitControlNode(KcShapeNode* node) {
  if (KcQueryLinkNode* link = GetHeldQueryLink(node)) VisitQueryLink(link);
  return true;
}

void KcOnQueryListModifiedVisitor::VisitQueryLink(KcQueryLinkNode* link) {
  // The held name outlives a query that left: it binds again when a query
  // of that name comes back.
  const CString name = link->GetQueryName();
  link->SetQuery(m_document->FindQuery(name));
}

void KcOnQueryModifiedVisitor::VisitQueryLink(KcQueryLinkNode* link) {
  // An unbound link answers null, so without the first test a null m_query would match it and drop
  // its scenes' methods.
  if (m_query == nullptr || link->GetQuery() != m_query) return;
  for (KcDrawing* drawing : GetDrawingStack()) drawing->ReleaseCompiledMethod();
}

KcBindQueryLinksVisitor::~KcBindQueryLinksVisitor() {
  for (KsBoundLink& bound : m_bound) bound.link->Release();
}

void KcBindQueryLinksVisitor::VisitQueryLink(KcQueryLinkNode* link) {
  CStringArray names;
  link->BindToParameters(*m_parameters, &names);
  if (names.IsEmpty()) return;
  // This reference keeps the link usable for Unbind even if its holder lets go of it first.
  link->AddRef();
  KsBoundLink bound{link, {}};
  for (INT_PTR i = 0; i < names.GetSize(); ++i) bound.names.push_back(names[i]);
  m_bound.push_back(std::move(bound));
}

// The entries stay in m_bound, so BoundAny still answers true afterwards and the destructor
// releases the links.
void KcBindQueryLinksVisitor::Unbind() {
  for (KsBoundLink& bound : m_bound)
    for (const CString& name : bound.names) bound.link->RemoveProperty(name);
}
