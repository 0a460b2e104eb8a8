// The design view's insert commands beside the factory ranges: a graph
// through the graph wizard, an axis or a data set under the selected graph,
// an alignment window, a table; and the current panel, into which the
// factory insertions go when the level shows one.
#include "client/korbench/design/design_view.h"

#include <memory>

#include "axl/charts3d/chart_prop_ids.h"
#include "client/korbench/design/insert_child_cmds.h"
#include "client/korbench/factories/control_node_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/graphwizard/graph_wizard.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/axis_locator_map.h"
#include "client/korbench/scene/drawing_level.h"
#include "datapak/ref_lock.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/exceptions.h"
#include "resources/korbenchres/design_view.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace design_view_insert {

// The new subtree's names, made apart from the level's and from each other.
void NameApart(KcDrawingLevel* level, KcDrawingNode* node) {
  if (KcPropertyBag::StripTrailingDigits(node->GetName()) == node->GetName()) node->SetName(node->GetName() + "1");
  KcDrawingNodeDLP used;
  CollectAllNodes(level->GetChildren(), used);
  KcDrawingNodeDLP subtree;
  {
    KcDrawingNodeDLP top;
    top.AddTail(node);
    CollectAllNodes(top, subtree);
  }
  CStringArray taken;
  for (POSITION position = subtree.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* member = subtree.GetNext(position);
    bool clash = false;
    for (POSITION at = used.GetHeadPosition(); at != nullptr && !clash;)
      clash = used.GetNext(at)->GetName().CompareNoCase(member->GetName()) == 0;
    for (INT_PTR i = 0; i < taken.GetSize() && !clash; ++i) clash = taken[i].CompareNoCase(member->GetName()) == 0;
    if (clash) {
      CString name;
      level->MakeNumberedName(name, KcPropertyBag::StripTrailingDigits(member->GetName()), &taken);
      member->SetName(name);
    }
    taken.Add(member->GetName());
  }
}

}  // namespace design_view_insert
}  // namespace

using namespace design_view_insert;

KcPanelNode* KcDesignView::GetCurrentPanel() const {
  if (m_level == nullptr) return nullptr;
  KcAxisLocatorMap* entry = m_level->GetAxisMap().Find(m_xAxis, m_yAxis, false);
  if (entry == nullptr) return nullptr;
  const KcDrawingNodeDLP& nodes = m_level->GetChildren();
  for (POSITION position = nodes.GetTailPosition(); position != nullptr;) {
    KcDrawingNode* node = nodes.GetPrev(position);
    if (entry->m_nodes.Find(node) == nullptr) continue;
    if (auto* panel = dynamic_cast<KcPanelNode*>(node)) return panel;
    return dynamic_cast<KcPanelNode*>(node->GetParent());
  }
  return nullptr;
}

KcDrawingNode* KcDesignView::InsertIntoPanel(KcShapeNodeFactory* factory, KcPanelNode* panel) {
  KcProjectDoc* document = GetProjectDoc();
  KcDrawingNode* node = nullptr;
  try {
    node = factory->CreateNode(document, m_level);
  } catch (CMemoryException* e) {
    e->Delete();
    ShowOutOfMemoryMessage();
    return nullptr;
  }
  if (node == nullptr) return nullptr;
  node->SetDocument(document);
  NameApart(m_level, node);
  if (!document->InsertShape(m_level, node, panel, nullptr, m_xAxis, m_yAxis)) {
    node->SetDocument(nullptr);
    node->Release();
    return nullptr;
  }
  // The level holds the node now.
  node->Release();
  return node;
}

KcGraphNode* KcDesignView::GetSelectedGraph() const {
  return m_selection.GetCount() == 1 ? dynamic_cast<KcGraphNode*>(m_selection.GetHead()) : nullptr;
}

void KcDesignView::OnUpdateInsertAxis(CCmdUI* pCmdUI) {
  KcGraphNode* graph = GetSelectedGraph();
  pCmdUI->Enable(graph != nullptr && graph->CanAddAxis(nullptr));
}

void KcDesignView::OnUpdateInsertDataSet(CCmdUI* pCmdUI) {
  KcGraphNode* graph = GetSelectedGraph();
  pCmdUI->Enable(graph != nullptr && graph->CanAddDataSet(nullptr));
}

void KcDesignView::RunInsertChild(KcInsertGraphChildCmd* command) {
  KcProjectDoc* document = GetProjectDoc();
  if (command->DoInsert(this) && document != nullptr) document->RecordCommand(command);
  command->Release();
}

void KcDesignView::OnInsertAxis() {
  KcGraphNode* graph = GetSelectedGraph();
  if (graph == nullptr || m_level == nullptr) return;
  RunInsertChild(new KcInsertAxisCmd(GetProjectDoc(), GetDrawing(), m_level, graph));
}

void KcDesignView::OnInsertDataSet() {
  KcGraphNode* graph = GetSelectedGraph();
  if (graph == nullptr || m_level == nullptr) return;
  RunInsertChild(new KcInsertDatasetCmd(GetProjectDoc(), GetDrawing(), m_level, graph));
}

void KcDesignView::OnInsertAlignmentWindow() {
  KcDrawingModel* model = GetDrawingModel();
  InsertFromFactory(model != nullptr ? model->FindPanelFactory(10) : nullptr, true);
}

void KcDesignView::OnUpdateInsertTable(CCmdUI* pCmdUI) { pCmdUI->Enable(m_selection.IsEmpty()); }

void KcDesignView::OnInsertTable() {
  KcDrawingModel* model = GetDrawingModel();
  if (model == nullptr || !m_selection.IsEmpty()) return;
  InsertFromFactory(model->FindFactory(IDS_TABLE_NODE_NAME, model->GetGraphFactories()), true);
}

void KcDesignView::OnInsertGraph() {
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || m_level == nullptr) return;
  std::unique_ptr<KcGraphWizard> wizard(KcGraphWizard::Create(this, document, 1, 1, 1));
  if (wizard == nullptr || wizard->DoModal() != KcGraphWizard::kFinish) return;
  KcShapeNodeFactory* factory = wizard->GetFactory();
  KcQueryLinkNode* link = wizard->CreateQueryLinkNode();
  if (link == nullptr || factory == nullptr) {
    if (link != nullptr) link->Release();
    return;
  }
  KcDrawingNode* built = factory->BuildFromWizard(document, link, m_level);
  link->Release();
  if (built == nullptr) return;
  // The wizard's reference goes when the command ends; the level takes its own.
  TRefLock<KcDrawingNode> holdBuilt(built);
  built->Release();
  // A chart control draws its border.
  if (auto* control = dynamic_cast<KcControlNodeFactory*>(factory))
    built->SetNumberProperty(GetChartPropId(control->GetResourceId(), ChartBorderType), 1);
  KcPanelNode* panel = GetCurrentPanel();
  KcDrawingNodeDLP nodes;
  nodes.AddTail(built);
  KcDrawingNodeDLP prepared;
  if (!m_level->PasteNodes(nodes, panel, prepared) || prepared.IsEmpty()) {
    CString text;
    text.LoadString(IDS_MAKING_ELEMENT_FAILED);
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  KcDrawingNode* graph = prepared.GetHead();
  if (!document->InsertShape(m_level, graph, panel, nullptr, m_xAxis, m_yAxis)) {
    graph->SetDocument(nullptr);
    return;
  }
  if (graph->IsShape()) OnShapeCreated(factory, static_cast<KcShapeNode*>(graph), nullptr);
}
