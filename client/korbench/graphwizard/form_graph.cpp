/*
 * Builds a data form node over a query link and, once the node is shown, opens the form's template
 * in a scene frame.
 */
#include "client/korbench/graphwizard/form_graph.h"

#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/shell/main_frame.h"
#include "resources/korbenchres/resource.h"

KcFormFactory::KcFormFactory() : KcGraphFactory(IDS_DATA_FORM_NODE_NAME) {}

KcDrawingNode* KcFormFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  CString name;
  name.LoadString(IDS_GRWIZ_CATEGORY_FORM);
  TNodeRef<KcDataFormNode> form(new KcDataFormNode);
  form->SetName(name);
  form->SetDataLink(link);
  form->SetLocation(KcDimension(0.0), KcDimension(0.0));
  form->SetDocument(document);
  // Detach gives the reference up to the caller, who owns the form from here on.
  return form.Detach();
}

void KcFormFactory::OnNodeShown(KcCanvasView* view, KcDrawingLevel* level, KcShapeNode* node, KcCanvasTool* tool) {
  KcShapeNodeFactory::OnNodeShown(view, level, node, tool);
  auto* form = dynamic_cast<KcDataFormNode*>(node);
  KcMainFrame* main = GetStudioMainFrame();
  // A node of another kind, no main frame or no template ends the method quietly, with the base
  // handling already done.
  if (form == nullptr || main == nullptr || form->GetTemplate() == nullptr) return;
  main->OpenSceneFrame(form->GetDocument(), form->GetTemplate(), nullptr, true);
}
