/*
 * Builds a zoomable graph of nested circles from the hierarchy columns and depth picked in the
 * wizard. The factory makes one option record, the record makes its page, and the page copies the
 * depth out, checks it and writes it back. BuildGraph then reads that record, sets up the locator
 * from it and puts a data set, a parent link and a circle beneath. A part that cannot be made ends
 * the build with null.
 */
#include "client/korbench/graphwizard/cluster_graph.h"

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/graphwizard/host_item_label.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/axes/locator.h"
#include "platform/afx/controls/standard_controls.h"
#include "resources/korbenchres/resource.h"

KcGraphWizardPpg* KcClusterGraphOption1::CreatePage() { return new KcClusterGraphPpg1(this); }

KcClusterGraphPpg1::KcClusterGraphPpg1(KcClusterGraphOption1* option)
    : KcHierarchyPpg(IDD_GW_CLUSTER_GRAPH, option, false), m_depth(option->m_maxVisibleDepth) {}

void KcClusterGraphPpg1::ExchangeNumber(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_GW_HIER_DEPTH, m_depth);
  DDV_MinMaxDouble(pDX, m_depth, 1.0, 1e10);
}

void KcClusterGraphPpg1::StoreNumber() { static_cast<KcClusterGraphOption1*>(m_record)->m_maxVisibleDepth = m_depth; }

KcClusterGraphFactory::KcClusterGraphFactory() : KcGraphFactory(IDS_CLUSTER_GRAPH_FACTORY) {}

bool KcClusterGraphFactory::CreateOptions(KcGrWizOptionDLP* list) {
  // The factory's own list counts as no list, so it is not passed on as though it were a caller's.
  if (list == &m_options) list = nullptr;
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) {
    auto* option = new KcClusterGraphOption1;
    made.AddHeld(option);
    // The list has its own hold by now, so the reference that came from new is given up.
    option->Release();
  });
}

KcDrawingNode* KcClusterGraphFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  KcGraphBuild build(this, document);
  auto* option = build.Record<KcClusterGraphOption1>(0);
  if (!build.IsValid() || option == nullptr) return nullptr;
  // A chart of the host's layout carries its host-extras record last.
  KcJovExtrasGraphOption* extras = build.IsHostChart() ? GetHostExtras(*this) : nullptr;
  if (build.IsHostChart() && extras == nullptr) return nullptr;
  KcLocatorNode* locator = nullptr;
  TNodeRef<KcLocatorGraphNode> graph(CreateLocatorGraph(CLUSTER_LOCATOR, &locator));
  if (!graph) return nullptr;
  locator->SetTextProperty(1, option->m_parentField);
  locator->SetTextProperty(2, option->m_childField);
  // The locator takes the reciprocal: the default depth of 2 sets 0.5. Below 1 the property is
  // left alone, which also avoids dividing by zero.
  if (option->m_maxVisibleDepth >= 1) locator->SetNumberProperty(5, 1.0 / option->m_maxVisibleDepth);

  KcDrawingLevel* items = nullptr;
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), link, &items));
  if (!dataSet || items == nullptr) return nullptr;

  if (AddLinkPoint(items, 24, IDS_PARENT_LINK_NAME, 0, 0) == nullptr) return nullptr;

  KcShapeNodeFactory* ellipses = GetDrawingModel()->FindGraphicFactory(2);
  TNodeRef<KcDrawingNode> made(ellipses != nullptr ? ellipses->CreateNode(document, items) : nullptr);
  // A missing factory and a node of another class both come out as a null circle, so one test
  // covers them.
  auto* circle = dynamic_cast<KcEllipseNode*>(made.Get());
  if (circle == nullptr) return nullptr;
  circle->SetName(NumberedName(circle->GetName(), 1));
  circle->SetLocation(KcDimension(0.0), KcDimension(0.0));
  circle->SetWidth(KcDimension(1.0));
  circle->SetHeight(KcDimension(1.0));
  circle->SetBrushFlag(true);
  circle->SetBrushColor(0xFFFFFF);
  items->AddNode(circle);
  if (extras != nullptr && !AddHostItemLabel(document, items, *extras, 0.4, 1.0)) return nullptr;
  return build.Finish(graph);
}
