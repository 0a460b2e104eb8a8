/*
 * Builds the inheritance tree chart from one option record, which the wizard page edits and the
 * factory reads. CreateOptions makes the record, the page changes its own copy of the level count
 * and writes it back through StoreNumber, and BuildGraph turns the record into a locator graph
 * with a data set, two link points and one box per item. The box is either a text node that
 * carries the label or a plain rectangle, both with the same place and size.
 */
#include "client/korbench/graphwizard/inheritance_tree_graph.h"

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/host_item_label.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "gpk/axes/locator.h"
#include "gpk/props/disp_id_array.h"
#include "platform/afx/controls/standard_controls.h"
#include "resources/korbenchres/resource.h"

KcGraphWizardPpg* KcInheritanceTreeOption1::CreatePage() { return new KcInheritanceTreePpg1(this); }

// The page works on a copy of the level count, so the record keeps its old value until StoreNumber
// runs.
KcInheritanceTreePpg1::KcInheritanceTreePpg1(KcInheritanceTreeOption1* option)
    : KcHierarchyPpg(IDD_GW_INHERITANCE_TREE, option, true), m_initialLevels(option->m_initialLevels) {}

// The range check follows directly after the exchange of the same field, because a DDV routine
// reports on the control that was exchanged last.
void KcInheritanceTreePpg1::ExchangeNumber(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_GW_HIER_DEPTH, m_initialLevels);
  DDV_MinMaxUInt(pDX, m_initialLevels, 0, 1000);
}

// The cast relies on the constructor, which accepts a KcInheritanceTreeOption1 and nothing else.
void KcInheritanceTreePpg1::StoreNumber() {
  static_cast<KcInheritanceTreeOption1*>(m_record)->m_initialLevels = m_initialLevels;
}

KcInheritanceTreeFactory::KcInheritanceTreeFactory() : KcGraphFactory(IDS_INHERITANCE_TREE_FACTORY) {}

bool KcInheritanceTreeFactory::CreateOptions(KcGrWizOptionDLP* list) {
  // Passing the factory's own list is treated the same as passing null.
  if (list == &m_options) list = nullptr;
  return MakeOptionsOnce(list, [](KcGrWizOptionDLP& made) {
    auto* option = new KcInheritanceTreeOption1;
    made.AddHeld(option);
    // The list holds the record by now, so the reference from new is given up; releasing before
    // AddHeld could destroy the record.
    option->Release();
  });
}

KcDrawingNode* KcInheritanceTreeFactory::BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  KcGraphBuild build(this, document);
  auto* option = build.Record<KcInheritanceTreeOption1>(0);
  // The tree's own record is the first one, while the host extras are looked up from the end of
  // the list.
  if (!build.IsValid() || option == nullptr) return nullptr;
  // A chart of the host's layout carries its host-extras record last, whose
  // columns the label's formula names.
  KcJovExtrasGraphOption* extras = build.IsHostChart() ? GetHostExtras(*this) : nullptr;
  // A host chart cannot be built without its extras, even when it shows no labels.
  if (build.IsHostChart() && extras == nullptr) return nullptr;
  KcLocatorNode* locator = nullptr;
  TNodeRef<KcLocatorGraphNode> graph(CreateLocatorGraph(INHERITANCE_LOCATOR, &locator));
  if (!graph) return nullptr;
  // Properties 1 and 2 take the parent and child columns, which link the rows into a hierarchy.
  // The row length of 0.28 is larger than the box height of 0.2.
  locator->SetTextProperty(1, option->m_parentField);
  locator->SetTextProperty(2, option->m_childField);
  locator->SetNumberProperty(3, 0.28);
  locator->SetNumberProperty(6, option->m_initialLevels);

  KcDrawingLevel* items = nullptr;
  // AddDataSet also hands back the item level through its last argument; the link points and the
  // box all go into that level.
  TNodeRef<KcDataSetNode> dataSet(AddDataSet(graph.Get(), link, &items));
  if (!dataSet || items == nullptr) return nullptr;

  if (AddLinkPoint(items, 23, IDS_BUTTON_LINK_NAME, 0, 0) == nullptr) return nullptr;
  // The x of 0.15 is tied to the box below: centred at 1.15 and 2 wide, the box runs from 0.15 to
  // 2.15. Move or resize one and the other has to follow.
  KcConnectionPointNode* itemLink = AddLinkPoint(items, 25, IDS_ITEM_LINK_NAME, 0.15, 0);
  if (itemLink == nullptr) return nullptr;
  itemLink->SetFromAttachPoint(7);
  itemLink->SetToAttachPoint(3);
  itemLink->SetNumberProperty(8, 0);

  // The box is 2 by 0.2, its left edge on the item link.
  KcDrawingModel* model = GetDrawingModel();
  // The label columns come from the query link for an ordinary chart and from the extras for a
  // host chart. Neither branch looks at the result of setting the label, so a bad formula does not
  // stop the build.
  if (option->m_addLabels) {
    KcFactoryParser parser(document, link);
    TNodeRef<KcTextNode> text(KcBoundedTextNodeFactory::CreateTextNode(model->GetBoundedTextFactory(), 1.15, 0, {}));
    text->SetName(NumberedName(text->GetName(), 1));
    text->SetWidth(KcDimension(2.0));
    text->SetHeight(KcDimension(0.2));
    if (extras != nullptr)
      SetHostLabel(document, text.Get(), *extras, option->m_labelField);
    else
      SetNodeLabel(parser, text.Get(), option->m_labelField);
    text->SetFontSize(10);
    text->SetUnderline(false);
    text->SetHorzAlignment(0);
    text->SetVertAlignment(1);
    // With the white fill and the shadow set below, the text looks like the rectangle of the other
    // branch.
    text->SetBorderPenStyle(0);
    text->SetBorderFillFlag(true);
    text->SetBorderFillColor(0xFFFFFF);
    // The array is a path to a nested property, so the order of the two ids matters: 2 first, then
    // 12 within it.
    KcDispIDArray frameShadow;
    frameShadow.Add(2);
    frameShadow.Add(12);
    text->SetBooleanPropertyByPath(frameShadow, true);
    items->AddNode(text.Get());
  } else {
    // Centre, size and colour repeat those of the text box, so the item link meets the left edge
    // with or without labels.
    TNodeRef<KcRectangleNode> box(
        KcRectangleNodeFactory::CreateRectangleNode(model->FindGraphicFactory(6), 1.15, 0, 2.0, 0.2, 0xFFFFFF));
    if (!box) return nullptr;
    box->SetName(NumberedName(box->GetName(), 1));
    box->SetShadowed(true);
    items->AddNode(box.Get());
  }
  return build.Finish(graph);
}
