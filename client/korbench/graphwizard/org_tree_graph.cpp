/*
 * Builds a hierarchy graph in which an organisation locator places one item per row, and supplies
 * the wizard page that edits the child size. The page works on its own copy of the size, and
 * StoreNumber writes it back to the record. BuildGraph later reads that record, hands its columns
 * and size to the locator as properties, and fills the items level it gets from AddDataSet. A step
 * that fails ends the build with null, so no half-made graph is returned.
 */
#include "client/korbench/graphwizard/org_tree_graph.h"

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/host_item_label.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/axes/locator.h"
#include "platform/afx/controls/standard_controls.h"
#include "resources/korbenchres/resource.h"

KcGraphWizardPpg* KcOrgTreeOption1::CreatePage() { return new KcOrgTreePpg1(this); }

KcOrgTreePpg1::KcOrgTreePpg1(KcOrgTreeOption1* option)
    : KcHierarchyPpg(IDD_GW_ORG_TREE, option, true), m_childSize(option->m_childSize) {}

// The range check follows the exchange of the same box because MFC returns the focus to the
// control exchanged last. It refuses a value such as 1.5 only when saving; a recorded size of 0
// can still be loaded into the box.
void KcOrgTreePpg1::ExchangeNumber(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_GW_HIER_DEPTH, m_childSize);
  DDV_MinMaxDouble(pDX, m_childSize, 0.01, 1.0);
}

// The cast holds because the constructor accepts only a KcOrgTreeOption1 as the record.
void KcOrgTreePpg1::StoreNumber() { static_cast<KcOrgTreeOption1*>(m_record)->m_childSize = m_childSize; }

KcOrgTreeFactory::KcOrgTreeFactory() : KcGraphFactory(IDS_ORG_TREE_FACTORY) {}

bool KcOrgTreeFactory::CreateOptions(KcGrWizOptionDLP* list) {
  // The factory's own list passed back in counts as no list given.
  if (list == &m_options) list = nullptr;
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) {
    auto* option = new KcOrgTreeOption1;
    made.AddHeld(option);
    // The list holds its own reference by now, so the one from new is given up. Releasing before
    // AddHeld would destroy the record first.
    option->Release();
  });
}

KcDrawingNode* KcOrgTreeFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  KcGraphBuild build(this, document);
  auto* option = build.Record<KcOrgTreeOption1>(0);
  if (!build.IsValid() || option == nullptr) return nullptr;
  // A chart of the host's layout carries its host-extras record last, whose
  // columns the label's formula names.
  KcJovExtrasGraphOption* extras = build.IsHostChart() ? GetHostExtras(*this) : nullptr;
  if (build.IsHostChart() && extras == nullptr) return nullptr;
  KcLocatorNode* locator = nullptr;
  TNodeRef<KcLocatorGraphNode> graph(CreateLocatorGraph(ORG_LOCATOR, &locator));
  if (!graph) return nullptr;
  locator->SetTextProperty(1, option->m_parentField);
  locator->SetTextProperty(2, option->m_childField);
  // The ratio applies from level to level: at 0.75 a grandchild is 0.75 * 0.75 = 0.5625 of its
  // grandparent's size.
  if (option->m_childSize > 0) locator->SetNumberProperty(5, option->m_childSize);

  KcDrawingLevel* items = nullptr;
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), link, &items));
  if (!dataSet || items == nullptr) return nullptr;

  // The box is 1 by 0.6, centred on the item's origin.
  if (AddLinkPoint(items, 25, IDS_PARENT_LINK_NAME, 0, 0.3) == nullptr) return nullptr;
  // Both link points sit half the box height from the origin, 0.6 / 2 = 0.3, so a change of the
  // box height must move them too.
  if (AddLinkPoint(items, 23, IDS_CHILD_LINK_NAME, 0, -0.3) == nullptr) return nullptr;
  KcDrawingModel* model = GetDrawingModel();
  TNodeRef<KcRectangleNode> box(
      KcRectangleNodeFactory::CreateRectangleNode(model->FindGraphicFactory(6), 0, 0, 1.0, 0.6, 0xFFFFFF));
  if (!box) return nullptr;
  box->SetName(NumberedName(box->GetName(), 1));
  box->SetShadowed(true);
  items->AddNode(box.Get());

  if (option->m_addLabels) {
    KcFactoryParser parser(document, link);
    TNodeRef<KcTextNode> text(KcBoundedTextNodeFactory::CreateTextNode(model->GetBoundedTextFactory(), 0, 0.15, {}));
    // Centred at 0.15 with height 0.3, the text spans 0 to 0.3, the upper half of the box. The
    // line below runs along y = 0, the text's lower edge.
    text->SetName(NumberedName(text->GetName(), 1));
    text->SetWidth(KcDimension(1.0));
    text->SetHeight(KcDimension(0.3));
    if (extras != nullptr)
      SetHostLabel(document, text.Get(), *extras, option->m_labelField);
    else
      SetNodeLabel(parser, text.Get(), option->m_labelField);
    text->SetFontSize(10);
    text->SetUnderline(false);
    text->SetHorzAlignment(2);
    items->AddNode(text.Get());

    KcShapeNodeFactory* lines = model->FindGraphicFactory(9);
    TNodeRef<KcDrawingNode> made(lines != nullptr ? lines->CreateNode(document, items) : nullptr);
    // A missing factory, a failed creation and a node of another type all give null here, so one
    // test covers the three. Any of them fails the whole graph, not just the line.
    auto* line = dynamic_cast<KcShapeNode*>(made.Get());
    if (line == nullptr) return nullptr;
    line->SetName(NumberedName(line->GetName(), 1));
    line->SetStartPoint(KcWPoint(-0.5, 0));
    line->SetEndPoint(KcWPoint(0.5, 0));
    items->AddNode(line);
  }
  return build.Finish(graph);
}
