/*
 * Lays the rows of a query out as white circles along a spiral, using a locator graph whose
 * settings are constants here. BuildGraph reads no user choices; the one record it looks up is the
 * host extras, needed for the label of a host chart. The circle goes into the items level first
 * and the label after it.
 */
#include "client/korbench/graphwizard/spiral_pattern.h"

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/graphwizard/host_item_label.h"
#include "client/korbench/graphwizard/matrix_pattern.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/axes/locator.h"
#include "resources/korbenchres/resource.h"

KcSpiralPatternFactory::KcSpiralPatternFactory() : KcGraphFactory(IDS_SPIRAL_PATTERN_FACTORY) {}

KcDrawingNode* KcSpiralPatternFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  KcGraphBuild build(this, document);
  if (!build.IsValid()) return nullptr;
  // A chart of the host's layout carries its host-extras record second.
  auto* extras = build.IsHostChart() ? build.Record<KcJovExtrasGraphOption>(0) : nullptr;
  if (build.IsHostChart() && extras == nullptr) return nullptr;
  KcLocatorNode* locator = nullptr;
  TNodeRef<KcLocatorGraphNode> graph(CreateLocatorGraph(SPIRAL_LOCATOR, &locator));
  if (!graph) return nullptr;
  graph->SetRadius(KcDimension(2.0));
  // Each pair is a locator property id and its value, so {3, 12.5} sets property 3 to 12.5.
  SetLocatorNumbers(locator, {{1, 0.925}, {2, 0.4}, {3, 12.5}, {4, 0.01}, {5, 20.0}});
  KcDrawingLevel* items = nullptr;
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), link, &items));
  if (!dataSet || items == nullptr) return nullptr;
  TNodeRef<KcEllipseNode> ellipse(new KcEllipseNode);
  KcDrawingModel* model = GetDrawingModel();
  // The palette factory is asked only for a name. Without a model, a factory or a name, the
  // ellipse keeps its default one.
  if (KcShapeNodeFactory* factory = model != nullptr ? model->FindGraphicFactory(2) : nullptr)
    if (!factory->GetName().IsEmpty()) ellipse->SetName(factory->GetName());
  ellipse->SetLocation(KcDimension(0.0), KcDimension(0.0));
  // Equal width and height make the ellipse a circle.
  ellipse->SetWidth(KcDimension(1.0));
  ellipse->SetHeight(KcDimension(1.0));
  ellipse->SetBrushFlag(true);
  ellipse->SetBrushColor(0xFFFFFF);
  if (!items->AddNode(ellipse.Get())) return nullptr;
  // Without extras there is no label and no failure; with them, a label that cannot be added fails
  // the build.
  if (extras != nullptr && !AddHostItemLabel(document, items, *extras, 0.4, 1.0)) return nullptr;
  return build.Finish(graph);
}
