#include "client/korbench/factories/graph_factory.h"

#include <memory>

#include "client/korbench/graphwizard/graph_wizard.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "resources/korbenchres/resource.h"

KcDrawingNode* KcGraphFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  std::unique_ptr<KcGraphWizard> wizard(KcGraphWizard::Create(nullptr, document, 1, 1, 1));
  if (wizard == nullptr) return nullptr;
  wizard->SetFactory(this);
  if (wizard->DoModal() != KcGraphWizard::kFinish) return nullptr;
  KcQueryLinkNode* link = wizard->CreateQueryLinkNode();
  if (link == nullptr) return nullptr;
  KcShapeNodeFactory* factory = wizard->GetFactory() != nullptr ? wizard->GetFactory() : this;
  KcDrawingNode* node = factory->BuildFromWizard(document, link, level);
  link->Release();
  return node;
}

KcDrawingNode* KcGraphFactory::BuildFromWizard(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) {
  return BuildChart(document, link, level);
}

KcRectangleGraphNode* KcGraphFactory::CreateRectangleGraph(double x, double y, double width, double height) {
  auto* graph = new KcRectangleGraphNode;
  if (!GetName().IsEmpty()) graph->SetName(GetName());
  auto* background = new KcRectangleNode;
  CString name;
  name.LoadString(IDS_GRAPH_BACKGROUND_NAME);
  background->SetName(name);
  background->SetBrushFlag(true);
  background->SetBrushColor(0xFFFFFF);
  graph->SetBoundary(background);
  background->Release();
  graph->SetLocation(KcDimension(x), KcDimension(y));
  graph->SetWidth(KcDimension(width));
  graph->SetHeight(KcDimension(height));
  return graph;
}

KcDataSetNode* KcGraphFactory::CreateDataSet(KcGraphNode* graph, KcQueryLinkNode* link, KcDrawingLevel** level) {
  if (level != nullptr) *level = nullptr;
  if (graph == nullptr) return nullptr;
  auto* dataSet = new KcDataSetNode(0, link);
  KcDrawing* scene = dataSet->GetTemplate();
  if (scene->GetLevelCount() == 0) {
    auto* first = new KcDrawingLevel(scene);
    scene->AppendLevel(first, false);
    first->Release();
  }
  const bool added = graph->AddDataSet(dataSet, nullptr);
  dataSet->Release();
  if (!added) return nullptr;
  if (level != nullptr) *level = scene->GetLevelAt(0);
  return dataSet;
}
