/*
 * Builds the horizon graph from the outside in: locator graph, data set, then the rectangle placed
 * on the data set's item level. Any step that fails ends the build with null before Finish is
 * reached.
 */
#include "client/korbench/graphwizard/horizon_pattern.h"

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/matrix_pattern.h"
#include "client/korbench/graphwizard/host_item_label.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/axes/locator.h"
#include "resources/korbenchres/resource.h"

KcHorizonPatternFactory::KcHorizonPatternFactory() : KcGraphFactory(IDS_HORIZON_PATTERN_FACTORY) {}

KcDrawingNode* KcHorizonPatternFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  KcGraphBuild build(this, document);
  if (!build.IsValid()) return nullptr;
  // A chart of the host's layout carries its host-extras record second.
  auto* extras = build.IsHostChart() ? build.Record<KcJovExtrasGraphOption>(0) : nullptr;
  // A host chart cannot be built without its extras, while a wizard chart goes on with a null
  // pointer that skips the label below.
  if (build.IsHostChart() && extras == nullptr) return nullptr;
  KcLocatorNode* locator = nullptr;
  TNodeRef<KcLocatorGraphNode> graph(CreateLocatorGraph(HORIZON_LOCATOR, &locator));
  if (!graph) return nullptr;
  // With a scale of 0.75 per item, the 4 by 0.5 rectangle is followed by one of 3 by 0.375, then
  // 2.25 by 0.28125.
  SetLocatorNumbers(locator, {{1, 0.75}, {2, 0.4}, {3, 0.05}, {4, 20.0}});
  KcDrawingLevel* items = nullptr;
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), link, &items));
  if (!dataSet || items == nullptr) return nullptr;
  KcDrawingModel* model = GetDrawingModel();
  TNodeRef<KcRectangleNode> item(KcRectangleNodeFactory::CreateRectangleNode(
      model != nullptr ? model->FindGraphicFactory(6) : nullptr, 0.0, 0.0, 4.0, 0.5, 0xFFFFFF));
  if (!item || !items->AddNode(item.Get())) return nullptr;
  if (extras != nullptr && !AddHostItemLabel(document, items, *extras, 0.5, 3.8)) return nullptr;
  return build.Finish(graph);
}
