// The palette factories: the registry's groups and grid, the control, 3D
// control, data-symbol, legend and chart factories (their dialogs and the
// graph wizard answered by script), the factory parser, the property
// sheet's value texts and the named attributes' records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "axl/functions/exec_res.h"
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/connection_point_factories.h"
#include "client/korbench/factories/control_3d_factories.h"
#include "client/korbench/factories/control_node_factories.h"
#include "client/korbench/factories/data_symbol_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/insert_option_group_dlg.h"
#include "client/korbench/factories/legend_factory.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/graph_wizard.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/props/property_value_text.h"
#include "client/korbench/query/diagram/named_attributes.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/tests/graph_build_support.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/studio_test_support.h"
#include "gpk/objects/box_shape_obj.h"
#include "gpk/props/color_field.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/property_info.h"
#include "platform/user/controls.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;

// Walks the list in the MFC way: GetNext answers the factory at the position and moves the
// position on, which becomes null after the tail. The ids keep the list's order, so the
// comparisons below fail on a swapped pair as well as on a lacking factory. An empty list gives an
// empty vector.
std::vector<UINT> ResourceIds(KcShapeNodeFactoryDLP* factories) {
  std::vector<UINT> ids;
  for (POSITION position = factories->GetHeadPosition(); position != nullptr;)
    ids.push_back(factories->GetNext(position)->GetResourceId());
  return ids;
}

// A project with query Q (columns a, b, c, cat) and the dialogs answered.
class FactoryProject : public QueryProject<> {
 protected:
  // The tests lean on these four columns by name, and the parser test counts them, so a column
  // added here changes its expected 4.
  FactoryProject() : QueryProject("SELECT a, b, c, cat FROM t") {}
};

// ------------------------------------------------------------- registry

TEST(DrawingModel, GroupsHoldTheirFactoriesInOrderAndAreBuiltOnce) {
  // This is the shared model, and the test only queries it. Tests that set snapping, a listener or
  // a current object build a KcDrawingModel of their own, so nothing they change carries over to
  // here.
  KcDrawingModel* model = GetDrawingModel();
  EXPECT_EQ(ResourceIds(model->GetGraphicFactories()),
            (std::vector<UINT>{18071, 18072, 18083, 18084, 18073, 18082, 18074, 18081, 18075, 18076, 18077, 18078}));
  // Asked again, the model answers the factories it built the first time.
  const KcShapeNodeFactory* head = model->GetGraphicFactories()->GetHead();
  EXPECT_EQ(GetDrawingModel(), model);
  // The same head pointer rules out a list built anew, and the count of 12 rules out one filled a
  // second time behind the old head.
  EXPECT_EQ(GetDrawingModel()->GetGraphicFactories()->GetHead(), head);
  EXPECT_EQ(GetDrawingModel()->GetGraphicFactories()->GetCount(), 12);
  EXPECT_EQ(ResourceIds(model->GetWormholeFactories()), std::vector<UINT>{18079});
  EXPECT_EQ(ResourceIds(model->GetDataSymbolFactories()),
            (std::vector<UINT>{18161, 18162, 18170, 18163, 18171, 18164, 18165, 18166, 18167}));
  EXPECT_EQ(ResourceIds(model->GetFormControlFactories()),
            (std::vector<UINT>{18103, 18106, 18104, 21123, 18107, 18108, 18098, 18099, 18172}));
  const std::vector<UINT> activeX = ResourceIds(model->GetActiveXFactories());
  // An assertion, not an expectation, because the next line forms begin() + 3, which needs at
  // least three elements. What follows those three may vary in number; only the range of the ids
  // is checked.
  ASSERT_GE(activeX.size(), 3u);
  EXPECT_EQ(std::vector<UINT>(activeX.begin(), activeX.begin() + 3), (std::vector<UINT>{18101, 18100, 18102}));
  for (size_t i = 3; i < activeX.size(); ++i) EXPECT_TRUE(activeX[i] >= 300 && activeX[i] <= 322) << activeX[i];
  EXPECT_EQ(ResourceIds(model->GetConnectionPointFactories()), (std::vector<UINT>{18091, 18092, 18093, 18090}));
  EXPECT_EQ(ResourceIds(model->GetPanelFactories()), std::vector<UINT>{18220});
  EXPECT_EQ(ResourceIds(model->GetAxisFactories()), (std::vector<UINT>{18118, 18118, 18118, 18119, 18119, 18119}));
  // The graph kinds stand in the group's order: table, pie, column, bar,
  // scatter, XY, stock, candlestick, timeline, event band, cluster graph,
  // multivariate, linear map, form, matrix, spiral, horizon, organisation
  // and inheritance trees.
  const std::vector<UINT> kindOrder{18129, 18130, 18149, 18148, 18131, 18132, 18133, 18134, 18135, 18136,
                                    18137, 18138, 18139, 18140, 18142, 18143, 18144, 18145, 18146};
  // Index just past the last kind matched. Each search starts there, so kinds may be absent but
  // not swapped or repeated: after 18129 (index 0) and 18149 (index 2) next is 3, and a later
  // 18130 (index 1) is no longer found. A failed id leaves next as it was, so the ids after it are
  // still checked.
  size_t next = 0;
  for (UINT id : ResourceIds(model->GetGraphFactories())) {
    const auto at = std::find(kindOrder.begin() + static_cast<long>(next), kindOrder.end(), id);
    EXPECT_NE(at, kindOrder.end()) << id << " out of the group's order";
    if (at != kindOrder.end()) next = static_cast<size_t>(at - kindOrder.begin()) + 1;
  }
  // The loop above accepts a group in which kinds are absent, so these four are asked for by name.
  for (UINT id : {18149u, 18148u, 18131u, 18132u})
    EXPECT_NE(model->FindFactory(id, model->GetGraphFactories()), nullptr) << id;
  ASSERT_NE(model->GetLegendFactory(), nullptr);
  EXPECT_EQ(std::string(model->GetLegendFactory()->GetName()), "Legend");

  // The line, not the arrows of the same kind; the graphs are searched
  // only when passed.
  EXPECT_EQ(model->FindGraphicFactory(9)->GetResourceId(), 18072u);
  EXPECT_EQ(model->FindFactory(18149), nullptr);
  EXPECT_EQ(model->FindFactory(18149, model->GetGraphFactories())->GetResourceId(), 18149u);
  EXPECT_EQ(model->FindFactory(18098)->GetResourceId(), 18098u);
  EXPECT_EQ(model->FindDataSymbolFactory(34)->GetResourceId(), 18170u);
  // The axes by (axis kind, scale kind); there is no Z axis.
  for (int axis = 0; axis < 2; ++axis)
    for (int scale = 0; scale < 3; ++scale) {
      // The three factories of one axis share a resource id (18118 or 18119), so the id cannot
      // tell them apart. The lookup goes by the pair of kinds, and both are read back from the
      // factory found.
      KcAxisNodeFactory* factory = model->FindAxisFactory(axis, scale);
      ASSERT_NE(factory, nullptr) << axis << " " << scale;
      EXPECT_EQ(factory->GetAxisKind(), axis);
      EXPECT_EQ(factory->GetScaleKind(), scale);
    }
  EXPECT_EQ(model->FindAxisFactory(2, 0), nullptr);
}

TEST(DrawingModel, TheGridRoundsFivePixelsUpAndAScaleOfZeroCountsAsOne) {
  // One row per rounding. The step is five pixels when coarse and one otherwise, divided by the
  // scale and rounded up to a round number: 5/96 = 0.052 becomes 0.1, and at scale 0.1 the step
  // 0.52 becomes 1.0. With metric set the rounding happens in centimetres, but the answer is still
  // in inches, hence the factor 0.3937. Scales of 0 and -2 give the same as 1.
  struct Case {
    double scale;
    bool coarse;
    bool metric;
    double expected;
  };
  const Case cases[] = {
      {1, true, false, 0.1},                       // 5/96 in
      {1, true, true, 0.2 * 0.39370078740157477},  // 0.132 cm -> 0.2 cm
      {1, false, false, 0.02},                     // 1/96 in
      {0.1, true, false, 1.0},                     // 0.52 in
      {0, true, false, 0.1},
      {-2, true, false, 0.1},
  };
  for (const Case& c : cases) {
    double x = 0;
    double y = 0;
    // Both pixel sizes passed are 1/96 inch, which is why y must equal x below.
    KcDrawingModel::ComputeGridSpacing(1.0 / 96, 1.0 / 96, c.coarse, c.scale, c.metric, x, y);
    EXPECT_NEAR(x, c.expected, 1e-12) << c.scale << " " << c.metric;
    EXPECT_DOUBLE_EQ(y, x);
  }
  // The headless display has 96 pixels per inch.
  KcDrawingModel model;
  double x = 0;
  double y = 0;
  model.GetGridSpacing(x, y, 0);
  // The exact figures hold for inches only. Where the default unit is metric they are skipped, and
  // the check at the end, that both spacings are positive, is what remains.
  if (KcDimension::IsMetricDefault() == 0) {
    EXPECT_DOUBLE_EQ(x, 0.02);
  }
  // Snapping to the grid makes the step five pixels.
  model.SetSnap(true);
  model.GetGridSpacing(x, y, 0);
  if (KcDimension::IsMetricDefault() == 0) {
    EXPECT_DOUBLE_EQ(x, 0.1);
  }
  EXPECT_TRUE(x > 0 && y > 0);
}

TEST(DrawingModel, TheSameCurrentObjectKeepsItsReferences) {
  KcDrawingModel model;
  auto* node = new KcRectangleNode;
  model.SetCurrentContext(nullptr, node);
  model.SetCurrentContext(nullptr, node);
  // The count is 3 from the node's creation, the model's one reference and this AddRef. Had the
  // second SetCurrentContext taken a further reference, it would be 4.
  EXPECT_EQ(node->AddRef(), 3u);
  node->Release();
  model.SetCurrentContext(nullptr, nullptr);
  // Release undoes the AddRef above, and clearing the context gives up the model's reference, so
  // this last one must reach 0. A reference left over in the model would show here as 1.
  EXPECT_EQ(node->Release(), 0u);
}

// While the listener is held (frames restored one after another), the
// objects that come are kept from it; the last hold's end tells it the one
// current then, once. A hold in which nothing changed tells nothing.
TEST(DrawingModel, AHeldListenerIsToldOnlyTheLastObjectOnceAtTheEnd) {
  KcDrawingModel model;
  std::vector<KcPropertyBag*> told;
  // The listener notes bare pointers and takes no reference. The nodes stay alive through the
  // references the test itself holds until its last line.
  model.SetContextListener([&told](KcProjectDoc*, KcPropertyBag* object) { told.push_back(object); });
  auto* first = new KcRectangleNode;
  auto* second = new KcRectangleNode;
  auto* third = new KcRectangleNode;
  model.SetCurrentContext(nullptr, first);
  // With no hold in place the listener is told at once, within SetCurrentContext.
  EXPECT_EQ(told, (std::vector<KcPropertyBag*>{first}));
  {
    // Holds nest. The end of the inner one must tell nothing while this one still stands, so the
    // second node is never reported although it was current when the inner hold ended.
    KcDrawingModel::ListenerHold outer(&model);
    {
      KcDrawingModel::ListenerHold inner(&model);
      model.SetCurrentContext(nullptr, second);
    }
    model.SetCurrentContext(nullptr, third);
    // A hold delays only the telling: the model's current object changes at once, so code that
    // asks the model while held sees the new object.
    EXPECT_EQ(model.GetCurrentObject(), third);
    EXPECT_EQ(told.size(), 1u) << "the listener was told while held";
  }
  // The outer hold's destructor has run at the closing brace and reported the object current then.
  // The list goes from first straight to third.
  EXPECT_EQ(told, (std::vector<KcPropertyBag*>{first, third}));
  {
    KcDrawingModel::ListenerHold unchanged(&model);
    model.SetCurrentContext(nullptr, third);
  }
  EXPECT_EQ(told.size(), 2u);
  // The model still refers to the third node. Clearing the context gives that reference up,
  // without which the third Release below would not answer 0.
  model.SetCurrentContext(nullptr, nullptr);
  for (KcRectangleNode* node : {first, second, third}) EXPECT_EQ(node->Release(), 0u);
}

// ------------------------------------------- axes and connection points

TEST(AxisFactories, TheKindNamesTheAxisTheGraphTakesAndAZAxisBuildsNone) {
  // The resource id follows the axis kind alone: (1, 1) and (1, 2) both give 18119, while the
  // scale kind shows only in the class name. Kinds 2 and 5 still have an id and can be cloned; it
  // is building the axis that yields null.
  struct Case {
    int axis;
    int scale;
    UINT resource;
    const char* className;  // null: no axis
  };
  const Case cases[] = {
      {0, 0, 18118, "numericXAxis"}, {1, 1, 18119, "numericYAxis"}, {1, 2, 18119, "dateYAxis"},
      {2, 0, 18120, nullptr},        {5, 0, 18117, nullptr},
  };
  for (const Case& c : cases) {
    KcCartesianAxisFactory factory(c.axis, c.scale);
    EXPECT_EQ(factory.GetResourceId(), c.resource) << c.axis;
    // A clone carries the kinds and the resource id over but has a unique id of its own, so the
    // two factories can be told apart. The caller owns the clone, here through the unique_ptr.
    std::unique_ptr<KcShapeNodeFactory> copy(factory.Clone());
    auto* copied = dynamic_cast<KcCartesianAxisFactory*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetAxisKind(), c.axis);
    EXPECT_EQ(copied->GetScaleKind(), c.scale);
    EXPECT_EQ(copied->GetResourceId(), c.resource);
    EXPECT_NE(copied->GetUniqueId(), factory.GetUniqueId());

    auto* graph = new KcRectangleGraphNode;
    KcDrawingNode* first = factory.BuildAxis(nullptr, graph);
    if (c.className == nullptr) {
      // A kind without an axis must also leave the graph untouched. This path releases the graph
      // itself, since it skips the releases at the end of the loop.
      EXPECT_EQ(first, nullptr) << c.axis;
      EXPECT_TRUE(graph->GetChildren().IsEmpty());
      graph->Release();
      continue;
    }
    // Built on the same graph while the first axis is still in it, since the number in the name
    // depends on the names already there: XAxis1, then XAxis2.
    KcDrawingNode* second = factory.BuildAxis(nullptr, graph);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* axis = dynamic_cast<KcCartesianAxisNode*>(first);
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(std::string(axis->GetClassName()), c.className);
    // The second takes the next free number among the graph's children.
    const std::string stem = c.axis == 0 ? "XAxis" : "YAxis";
    EXPECT_EQ(std::string(first->GetName()), stem + "1");
    EXPECT_EQ(std::string(second->GetName()), stem + "2");
    EXPECT_EQ(graph->GetAxisNames().GetCount(), 2);
    // BuildAxis hands the caller a reference, apart from the graph's hold on its child, so both
    // axes are released as well as the graph.
    first->Release();
    second->Release();
    graph->Release();
  }
}

TEST_F(FactoryProject, ConnectionPointFactoriesMakeTheirKindAndCloneIt) {
  struct Case {
    KcConnectionPointFactory* factory;
    UINT kind;
    UINT resource;
    const char* name;
  };
  KcSimpleConnPtFactory simple;
  KcStraightConnPtFactory straight;
  KcRightAnglePtFactory rightAngle;
  KcSplineConnPtFactory spline;
  const Case cases[] = {
      {&simple, 23, 18090, "ConnectionPoint"},
      {&straight, 24, 18091, "Connector"},
      {&rightAngle, 25, 18092, "ElbowConnector"},
      {&spline, 26, 18093, "CurvedConnector"},
  };
  for (const Case& c : cases) {
    // The node is made by the clone and not by the original, so one pass checks both that the
    // clone kept the kind and that the kind reaches the node.
    std::unique_ptr<KcShapeNodeFactory> copy(c.factory->Clone());
    auto* copied = dynamic_cast<KcConnectionPointFactory*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetConnectionKind(), static_cast<int>(c.kind));
    EXPECT_EQ(copied->GetResourceId(), c.resource);
    KcDrawingNode* made = copied->CreateNode(&document, nullptr);
    auto* node = dynamic_cast<KcConnectionPointNode*>(made);
    ASSERT_NE(node, nullptr) << c.resource;
    EXPECT_EQ(node->GetKind(), c.kind);
    EXPECT_EQ(std::string(node->GetName()), c.name);
    EXPECT_EQ(node->GetDocument(), &document);
    made->Release();
  }
  // With a template the factory clones it.
  auto* model = new KcConnectionPointNode(26);
  model->SetName("Bend");
  // The test gives up its own reference right after this call, yet the factory can still clone the
  // template below, so it does not depend on the caller keeping the node alive.
  simple.SetTemplateNode(model);
  model->Release();
  KcDrawingNode* made = simple.CreateNode(&document, nullptr);
  // The template wins over the factory's own kind: a simple factory makes kind 23 by itself, but
  // here the node has the template's 26 and its name.
  EXPECT_EQ(static_cast<KcConnectionPointNode*>(made)->GetKind(), 26u);
  EXPECT_EQ(std::string(made->GetName()), "Bend");
  made->Release();
}

// -------------------------------------------------------------- controls

TEST_F(FactoryProject, AStaticComboBoxListsThreeOptions) {
  // The answer must be queued before CreateNode, because the dialog runs inside that call. It
  // names the controls to set, then the button that closes the dialog.
  answers.dialogAnswers.push_back({{korvane::DialogControlValue::Check(IDC_BINDING_STATIC_LIST, BST_CHECKED)}, IDOK});
  KcComboBoxNodeFactory factory;
  KcDrawingNode* node = factory.CreateNode(&document, nullptr);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(answers.dialogs, std::vector<int>{IDD_INSERT_CTRL_DATA_BINDING});
  EXPECT_EQ(Text(node, 6), "Option1\nOption2\nOption3");
  EXPECT_EQ(Text(node, 8), "Option1");
  EXPECT_EQ(Text(node, 2), "1");
  node->Release();
  // The dialog opens with the last choice: Cancel then builds nothing.
  answers.dialogAnswers.push_back({{}, IDCANCEL});
  // No control is set this time, so the dialog keeps the static list it opened with. Cancel yields
  // a null node, and the next line shows that the choice itself outlives both dialogs.
  EXPECT_EQ(factory.CreateNode(&document, nullptr), nullptr);
  EXPECT_FALSE(KcInsertCtrlDataBinding::UsesDatabaseQuery());
}

TEST_F(FactoryProject, ABoundListBoxWritesFieldFormulasForItsNamedColumns) {
  KcScriptedGraphWizardMaker wizard("Q", [](KcShapeNodeFactory*, KcGrWizOptionDLP& options) {
    auto* record = options.Find<KcComboBoxOption1>();
    record->m_displayColumn = "cat";
    record->m_severalValues = true;
    record->m_valueColumns[0] = "a";
    record->m_valueColumns[2] = "c";
  });
  KcComboBoxNodeFactory factory;
  KcQueryLinkNode* link = LinkToQ();
  KcGrWizOptionDLP options;
  // CreateOptions hands out the factory's own option records, not copies. What is written through
  // record is therefore what BuildFromWizard reads, with no call to set it back, and it stays in
  // force for the second build below.
  factory.CreateOptions(&options);
  auto* record = options.Find<KcComboBoxOption1>();
  record->m_displayColumn = "cat";
  record->m_severalValues = true;
  record->m_valueColumns[0] = "a";
  record->m_valueColumns[2] = "c";
  // The factory builds here from a link and its own options directly, so neither a message box nor
  // a wizard page comes between.
  auto* node = static_cast<KcControlNode*>(factory.BuildFromWizard(&document, link, nullptr));
  link->Release();
  ASSERT_NE(node, nullptr);
  // The display column gives one field formula. Each named value column gives a pair: a field
  // formula for the column and a fieldvalue formula with the index 0. The slot of m_valueColumns
  // between the two stays empty.
  EXPECT_EQ(Text(node, 6), "=field(\"Q\", \"cat\")");
  EXPECT_EQ(Text(node, 7), "=field(\"Q\", \"a\")");
  EXPECT_EQ(Text(node, 8), "=fieldvalue(\"Q\", \"a\", 0)");
  EXPECT_EQ(Text(node, 14), "=field(\"Q\", \"c\")");
  EXPECT_EQ(Text(node, 15), "=fieldvalue(\"Q\", \"c\", 0)");
  EXPECT_EQ(node->FindPropertyById(12), nullptr);
  // The test has already released its link, so the node must hold a reference of its own for the
  // query name to be readable here.
  ASSERT_NE(node->GetDataLink(), nullptr);
  EXPECT_EQ(std::string(node->GetDataLink()->GetQueryName()), "Q");
  node->Release();

  // Without a display column: the sample list, unbound.
  record->m_displayColumn.Empty();
  // The value columns a and c are still set in the record. The display column alone decides
  // whether the control is bound, even though a link is passed.
  link = LinkToQ();
  auto* unbound = static_cast<KcControlNode*>(factory.BuildFromWizard(&document, link, nullptr));
  link->Release();
  EXPECT_EQ(unbound->GetDataLink(), nullptr);
  EXPECT_EQ(Text(unbound, 8), "Option1");
  unbound->Release();
}

TEST_F(FactoryProject, AnOptionGroupOfThreeButtonsStandsAQuarterApart) {
  // The count goes in as the text of the edit control, the way a user would type it, so the
  // dialog's own parsing and range check take part.
  answers.dialogAnswers.push_back({{korvane::DialogControlValue::Text(IDC_OPTION_GROUP_COUNT, "3")}, IDOK});
  KcOptionButtonNodeFactory factory;
  auto* group = dynamic_cast<KcOptionGroupNode*>(factory.CreateNode(&document, nullptr));
  ASSERT_NE(group, nullptr);
  const std::vector<KcDrawingNode*> buttons = Children(group->GetChildren());
  ASSERT_EQ(buttons.size(), 3u);
  // Each button lies 0.25 below the one before: 0.45, then 0.45 - 0.25 = 0.2, then 0.2 - 0.25 =
  // -0.05. The x stays at -0.5.
  const char* locations[] = {"(-0.5, 0.45)", "(-0.5, 0.2)", "(-0.5, -0.05)"};
  for (int i = 0; i < 3; ++i) {
    // Compares the name's last character with the digit for i + 1. That works for up to nine
    // buttons, which is why the group of sixteen below is only counted.
    EXPECT_EQ(std::string(buttons[i]->GetName()).back(), '1' + i);
    auto* button = static_cast<KcControlNode*>(buttons[i]);
    EXPECT_EQ(Text(button, button->GetFactory()->GetLocationPropId()), locations[i]) << i;
    EXPECT_EQ(Text(buttons[i], 1), "Option" + std::to_string(i + 1));
  }
  group->Release();
  // Counts outside 2 to 16 keep the dialog open; Cancel then builds nothing.
  for (const char* count : {"0", "1", "17"}) {
    answers.dialogAnswers.push_back({{korvane::DialogControlValue::Text(IDC_OPTION_GROUP_COUNT, count)}, IDOK});
    // Two answers per count: OK is refused and the dialog stays open, so it needs a second answer
    // to close. Without the Cancel the refused dialog would have no answer left.
    answers.dialogAnswers.push_back({{}, IDCANCEL});
    EXPECT_EQ(factory.CreateNode(&document, nullptr), nullptr) << count;
  }
  // The count chosen last is the next dialog's.
  EXPECT_EQ(KcInsertOptionButtonGroupDlg::GetRememberedCount(), 3);
  answers.dialogAnswers.push_back({{korvane::DialogControlValue::Text(IDC_OPTION_GROUP_COUNT, "16")}, IDOK});
  auto* sixteen = dynamic_cast<KcOptionGroupNode*>(factory.CreateNode(&document, nullptr));
  ASSERT_NE(sixteen, nullptr);
  EXPECT_EQ(Children(sixteen->GetChildren()).size(), 16u);
  sixteen->Release();
  // A newly constructed dialog starts from the remembered count, which the accepted 16 has just
  // replaced.
  EXPECT_EQ(KcInsertOptionButtonGroupDlg().m_count, 16);
}

TEST(InsertOptionButtonGroupDlg, TheSpinStepsByOneAndStopsAtTwoAndSixteen) {
  // The new count is count - delta. A step is refused when it would leave 2 to 16, when the delta
  // is 0, and also when the count is already outside: 17 with delta 1 would land on 16, yet it
  // stays 17, and 1 does not climb to 2.
  struct Case {
    int count;
    int delta;
    bool stepped;
    int result;
  };
  // The up arrow gives a negative delta.
  const Case cases[] = {{3, -1, true, 4}, {3, 1, true, 2},    {15, -1, true, 16}, {16, -1, false, 16},
                        {2, 1, false, 2}, {16, 1, true, 15},  {17, 1, false, 17}, {1, -1, false, 1},
                        {5, 0, false, 5}};
  for (const Case& c : cases) {
    // Starts at a value no case expects, so the check on result shows that StepCount writes it
    // even when it answers false; it then holds the count unchanged.
    int result = -1;
    EXPECT_EQ(KcInsertOptionButtonGroupDlg::StepCount(c.count, c.delta, result), c.stepped) << c.count << c.delta;
    EXPECT_EQ(result, c.result) << c.count << " " << c.delta;
  }
}

TEST_F(FactoryProject, AWebBrowserNamesItsComponentAndAButtonNothing) {
  // Must exist before the browser is made, so that the lines written on insertion are caught.
  OutputRecorder output;
  KcWebBrowserNodeFactory browsers;
  KcDrawingNode* browser = browsers.CreateNode(&document, nullptr);
  // CreateNode does not announce the insertion by itself; the test makes the call that follows it.
  // The output lines checked below are written somewhere in these two calls.
  browsers.OnNodeInserted(&document, browser);
  EXPECT_EQ(Text(browser, 5), "1");
  browser->Release();
  ASSERT_EQ(output.lines.size(), 2u);
  EXPECT_NE(output.lines[1].first.find("SHDOCVW.DLL"), std::string::npos);
  KcButtonNodeFactory buttons;
  KcDrawingNode* button = buttons.CreateNode(&document, nullptr);
  buttons.OnNodeInserted(&document, button);
  EXPECT_EQ(Text(button, 1), "Button");
  button->Release();
  // The recorder keeps adding up, so a total still at 2 means that the button wrote nothing.
  EXPECT_EQ(output.lines.size(), 2u);
}

TEST_F(FactoryProject, A3DChartBindsItsColumnsOrStaysUnboundOnNo) {
  // The two charts keep the same three columns under different property ids. The ids stand in the
  // order rows, columns, values, matching a, b and c as the wizard's script sets them.
  struct Case {
    UINT chart;
    std::vector<LONG> columnIds;
  };
  for (const Case& c : {Case{304, {31, 32, 33}}, Case{319, {36, 37, 38}}}) {
    // Lives for one pass of the loop and has to be in place before CreateNode, which runs the
    // wizard. Its script fills in the option record as the wizard's pages would.
    KcScriptedGraphWizardMaker wizard("Q", [](KcShapeNodeFactory*, KcGrWizOptionDLP& options) {
      auto* record = options.Find<KcChart3DOption1>();
      record->m_rowsColumn = "a";
      record->m_columnsColumn = "b";
      record->m_valuesColumn = "c";
    });
    KcShapeNodeFactory* factory = GetDrawingModel()->FindFactory(c.chart);
    ASSERT_NE(factory, nullptr) << "the kit's chart control is registered";
    // CreateNode first asks in a message box whether to bind the chart. Yes leads on to the
    // wizard, No builds the chart without data, and Cancel builds nothing; the three answers are
    // tried in that order.
    answers.boxButtons.push_back(IDYES);
    auto* node = dynamic_cast<KcControlNode*>(factory->CreateNode(&document, nullptr));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Text(node, 12), "Q");
    EXPECT_EQ(Text(node, 7), "=field(\"Q\", \"KORODBC\")");
    EXPECT_EQ(Text(node, c.columnIds[0]), "a");
    EXPECT_EQ(Text(node, c.columnIds[1]), "b");
    EXPECT_EQ(Text(node, c.columnIds[2]), "c");
    EXPECT_EQ(Text(node, 5), "1");
    EXPECT_EQ(wizard.m_lastArguments[1], 0);
    node->Release();
  }
  answers.boxButtons.push_back(IDNO);
  // No scripted wizard is in scope here, as the one above ended with its loop. After No the chart
  // still comes with its usual width, but with no data link and an empty data formula.
  auto* unbound = dynamic_cast<KcControlNode*>(GetDrawingModel()->FindFactory(304)->CreateNode(&document, nullptr));
  ASSERT_NE(unbound, nullptr);
  EXPECT_EQ(unbound->GetDataLink(), nullptr);
  double width = 0;
  ASSERT_TRUE(unbound->GetWidth(&width));
  EXPECT_DOUBLE_EQ(width, 3.0);
  EXPECT_EQ(Text(unbound, 7), "");
  unbound->Release();
  answers.boxButtons.push_back(IDCANCEL);
  EXPECT_EQ(GetDrawingModel()->FindFactory(304)->CreateNode(&document, nullptr), nullptr);
}

TEST_F(FactoryProject, APieWithoutValuesAndAStockWithoutCloseStayUnbound) {
  KcPie3DNodeFactory pies;
  KcQueryLinkNode* link = LinkToQ();
  // No option has been touched, so no values column is named. The link passed in is then left
  // unused and the chart stays unbound.
  auto* pie = static_cast<KcControlNode*>(pies.BuildFromWizard(&document, link, nullptr));
  EXPECT_EQ(pie->GetDataLink(), nullptr);
  EXPECT_EQ(pie->FindPropertyById(12), nullptr);
  pie->Release();
  KcStock3DNodeFactory stocks;
  KcGrWizOptionDLP options;
  // As with the combo box, the records handed out are the factory's own, so columns named between
  // two builds count for the next one.
  stocks.CreateOptions(&options);
  auto* record = options.Find<KcStock3DOption1>();
  record->m_dateColumn = "cat";
  record->m_openColumn = "a";
  // A date and an open column are not enough. The same factory with the same link binds as soon as
  // the close column is named below.
  auto* open = static_cast<KcControlNode*>(stocks.BuildFromWizard(&document, link, nullptr));
  EXPECT_EQ(open->GetDataLink(), nullptr);
  open->Release();
  record->m_closeColumn = "b";
  auto* bound = static_cast<KcControlNode*>(stocks.BuildFromWizard(&document, link, nullptr));
  EXPECT_NE(bound->GetDataLink(), nullptr);
  EXPECT_EQ(Text(bound, 22), "b");
  EXPECT_EQ(Text(bound, 24), "cat");
  EXPECT_EQ(Text(bound, 23), "");
  bound->Release();
  // One link serves all three builds, so it is released only after the last of them.
  link->Release();
}

// ----------------------------------------------------- symbols, legend

TEST_F(FactoryProject, DataSymbolsStartWithTheValuesOfTheirKind) {
  KcCandleStickFactory candles;
  auto* candle = static_cast<KcDataSymbolNode*>(candles.CreateNode(&document, nullptr));
  ASSERT_NE(candle, nullptr);
  EXPECT_EQ(candle->GetKind(), 39u);
  EXPECT_EQ(Text(candle, 3), "-0.5");
  EXPECT_EQ(Text(candle, 4), "1");
  EXPECT_EQ(Text(candle, 5), "-1");
  EXPECT_EQ(Text(candle, 6), "0.5");
  // The gain's fill colour is white (16,777,215, as the number's text has it).
  EXPECT_EQ(PathText(candle, 30, 1001), "1.67772e+007");
  candle->Release();

  // The marker fits any graph; the bars want an X and a Y axis.
  KcRectangleGraphNode graph;
  // This graph lives on the stack and is not released. Only the axes that BuildAxis handed out are
  // given back, before the graph goes out of scope.
  KcCartesianAxisFactory xAxes(0, 0);
  KcCartesianAxisFactory yAxes(1, 0);
  KcDrawingNode* x1 = xAxes.BuildAxis(nullptr, &graph);
  KcDrawingNode* x2 = xAxes.BuildAxis(nullptr, &graph);
  KcMarkerNodeFactory markers;
  KcVertValueBarFactory bars;
  EXPECT_TRUE(markers.AcceptsGraph(&graph));
  // The graph already has two axes at this point, but both are X axes. It is the kinds that count,
  // not the number, and adding one Y axis turns the answer.
  EXPECT_FALSE(bars.AcceptsGraph(&graph));
  KcDrawingNode* y = yAxes.BuildAxis(nullptr, &graph);
  EXPECT_TRUE(bars.AcceptsGraph(&graph));
  x1->Release();
  x2->Release();
  y->Release();
}

TEST_F(FactoryProject, LegendRowsStackSevenThirtySixthsApartAndAnEmptyLegendIsItsBackground) {
  // The legend's patches refer to the colour sequence by name in their formulas, so the sequence
  // has to exist in the document before a legend is built.
  const CString sequence = FindOrCreateColorSequence(&document);
  ASSERT_FALSE(sequence.IsEmpty());
  KcLegendFactory factory;
  KcStringDLP none;
  // With no entries the result is still a composite, not null, and its one child is the background
  // at its smallest height of 0.1.
  KcCompositeNode* empty = factory.BuildLegend(&document, sequence, none, 0, 0, 0, false);
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(empty->GetChildren().GetCount(), 1);
  EXPECT_EQ(Text(empty->GetChildren().GetHead(), KcBoxShapeObj::HeightDispId), "0.1");
  empty->Release();

  KcStringDLP entries;
  // The list holds plain pointers and does not delete the strings. The test made them with new, so
  // it takes them out and deletes them at the end.
  entries.AddTail(new CString("a"));
  entries.AddTail(new CString("b"));
  KcCompositeNode* legend = factory.BuildLegend(&document, sequence, entries, 0, 0, 0, true);
  const std::vector<KcDrawingNode*> nodes = Children(legend->GetChildren());
  // One background and, for each entry, a colour patch followed by its text: 1 + 2 * 2 = 5. The
  // patches are therefore at 1 and 3 and the texts at 2 and 4.
  ASSERT_EQ(nodes.size(), 5u);
  // Reversed: the top row shows the last entry and its colour.
  EXPECT_EQ(Text(nodes[2], 3), "b");
  // The colour moves with its entry: b is the second entry and keeps index 1 although it now
  // stands in the top row. Otherwise the legend would show colours that differ from the chart's.
  EXPECT_EQ(PathText(nodes[1], 21, 1001), "=" + std::string(sequence) + "(1)");
  EXPECT_EQ(PathText(nodes[3], 21, 1001), "=" + std::string(sequence) + "(0)");
  EXPECT_TRUE(answers.boxes.empty());
  legend->Release();
  while (!entries.IsEmpty()) delete entries.RemoveHead();
}

// ---------------------------------------------------------------- charts

class ChartBuild : public FactoryProject {
 protected:
  // The tree of the factory over Q with the value columns.
  KcDrawingNode* Build(KcColumnChartFactory& factory, std::vector<const char*> values, bool stacked) {
    KcGrWizOptionDLP options;
    // Hands out the records the factory itself will read, so the changes below need no SetOptions
    // before BuildFromWizard.
    factory.CreateOptions(&options);
    auto* columns = options.Find<KcColumnChartOption1>();
    while (!columns->m_valueColumns.IsEmpty()) delete columns->m_valueColumns.RemoveHead();
    // The strings pass to the record's list, which was emptied first so that only the columns
    // asked for remain. An empty string is added like any other and stands for a column slot
    // without a name.
    for (const char* value : values) columns->m_valueColumns.AddTail(new CString(value));
    auto* category = options.Find<KcColumnChartOption2>();
    category->m_categoryColumn = "cat";
    category->m_stacked = stacked;
    KcQueryLinkNode* link = LinkToQ();
    KcDrawingNode* root = factory.BuildFromWizard(&document, link, nullptr);
    link->Release();
    // The caller owns the tree and releases it. Its root depends on the columns: a panel with the
    // graph and a legend when there are several, or the graph itself when there is one.
    return root;
  }
  // The symbols of the graph's data set: label bar, then per column its
  // bar and its label panel.
  static std::vector<KcDrawingNode*> Symbols(KcDrawingNode* graph) { return ItemsOf(graph); }
  // The text of the reverse-scale flag (property 18) of the graph's Y
  // axis; empty when unset, "no axis" without one.
  static std::string YAxisReversal(KcDrawingNode* graph) {
    // Stops at the first Y axis among the children. The property is looked up before its text is
    // read, because an axis need not carry it.
    for (KcDrawingNode* child : Children(graph))
      if (auto* axis = dynamic_cast<KcCartesianAxisNode*>(child); axis != nullptr && axis->IsYAxis() != 0)
        return axis->FindPropertyById(18) != nullptr ? Text(axis, 18) : std::string();
    return "no axis";
  }
};

TEST_F(ChartBuild, OptionsSetOnTheFactoryReplaceItsOwnAndAreTheOnesItHandsOut) {
  KcColumnChartFactory factory;
  KcGrWizOptionDLP first;
  // Makes the factory create its default records first, so the test shows them being replaced and
  // not merely that an empty factory accepts new ones.
  factory.CreateOptions(&first);
  KcGrWizOptionDLP given;
  auto* option = new KcColumnChartOption2;
  // The list takes a reference of its own, so the test can release the option at once. The bare
  // pointer is kept only to be compared below.
  given.AddHeld(option);
  option->Release();
  factory.SetOptions(given);
  // SetOptions moves the records out of the list it is given, so a caller cannot use that list for
  // a second factory.
  EXPECT_TRUE(given.IsEmpty());
  KcGrWizOptionDLP handed;
  factory.CreateOptions(&handed);
  ASSERT_EQ(handed.GetCount(), 1);
  // The same pointer, not an equal copy: this identity is what lets a caller change the factory's
  // options through the list it gets.
  EXPECT_EQ(handed.GetHead(), option);
  EXPECT_EQ(handed.Find<KcColumnChartOption1>(), nullptr);
}

TEST_F(ChartBuild, ThreeColumnsShareTheSlotAndALegendStandsBesideTheGraph) {
  KcColumnChartFactory factory;
  KcDrawingNode* root = Build(factory, {"a", "b", "c"}, false);
  auto* panel = dynamic_cast<KcPanelNode*>(root);
  ASSERT_NE(panel, nullptr);
  const std::vector<KcDrawingNode*> parts = Children(panel->GetChildren());
  ASSERT_EQ(parts.size(), 2u);
  ASSERT_NE(dynamic_cast<KcRectangleGraphNode*>(parts[0]), nullptr);
  ASSERT_NE(dynamic_cast<KcCompositeNode*>(parts[1]), nullptr);
  const std::vector<KcDrawingNode*> symbols = Symbols(parts[0]);
  // One label bar and, for each of the three columns, a bar and its label panel: 1 + 3 * 2 = 7.
  // Bar i is at 1 + 2i and its panel at 2 + 2i.
  ASSERT_EQ(symbols.size(), 7u);
  // The label bar rises a fifth above the tallest column, so its height has to follow the largest
  // of the three values in each row.
  EXPECT_EQ(Text(symbols[0], 4), "=1.2 * max(a,b,c)");
  EXPECT_EQ(Text(symbols[0], 1), "=cat");
  // The bars share 0.75 of the slot, so each is 0.75 / 3 = 0.25 wide. Their centres start at
  // -0.375 + 0.125 = -0.25 and go on by one width each.
  const char* offsets[] = {"-0.25", "0", "0.25"};
  const CString sequence = document.FindColorSequence()->GetName();
  for (int i = 0; i < 3; ++i) {
    KcDrawingNode* bar = symbols[1 + 2 * i];
    EXPECT_EQ(Text(bar, 1), offsets[i]) << i;
    EXPECT_EQ(Text(bar, 2), "0.25");
    EXPECT_EQ(PathText(bar, 21, 1001), "=" + std::string(sequence) + "(" + std::to_string(i) + ")");
    ASSERT_NE(dynamic_cast<KcPanelNode*>(symbols[2 + 2 * i]), nullptr);
  }
  EXPECT_EQ(Text(symbols[2], 1), "=pt(-0.25, a)");
  // The text alone would also match a formula that failed to evaluate. The type shows that it was
  // understood as a point.
  EXPECT_EQ(symbols[2]->FindPropertyById(1)->GetValue()->GetType(), PropertyPoint);
  // No message box means that every formula was accepted. The front element is read only when the
  // check fails, and then the list is not empty.
  EXPECT_TRUE(answers.boxes.empty()) << answers.boxes.front();
  root->Release();
}

TEST_F(ChartBuild, StackedColumnsSumTheirReferencesAndTheLegendReverses) {
  KcColumnChartFactory factory;
  KcDrawingNode* root = Build(factory, {"a", "b", "c"}, true);
  auto* panel = dynamic_cast<KcPanelNode*>(root);
  ASSERT_NE(panel, nullptr);
  const std::vector<KcDrawingNode*> parts = Children(panel->GetChildren());
  const std::vector<KcDrawingNode*> symbols = Symbols(parts[0]);
  ASSERT_EQ(symbols.size(), 7u);
  // Stacked columns reach the sum of the values, so the label bar takes a+b+c where columns side
  // by side took the largest.
  EXPECT_EQ(Text(symbols[0], 4), "=a+b+c");
  // Stacked bars do not share the width: each stands in the middle of the slot and takes the full
  // 0.75.
  EXPECT_EQ(Text(symbols[1], 1), "0");
  EXPECT_EQ(Text(symbols[1], 2), "0.75");
  // A bar starts where those below it end: the second on a, the third on a+b. The second bar's
  // label lies halfway up its own part, so with a = 2 and b = 4 the bar runs from 2 to 6 and the
  // label is at 2 + 4/2 = 4.
  EXPECT_EQ(Text(symbols[3], 3), "=a");
  EXPECT_EQ(Text(symbols[5], 3), "=a+b");
  EXPECT_EQ(Text(symbols[4], 1), "=pt(0, a + b/2)");
  const std::vector<KcDrawingNode*> legend = Children(static_cast<KcGroupNode*>(parts[1])->GetChildren());
  // The first text after the background and the first patch. It names the last column, so the
  // legend reads from the top down in the order of the stack.
  EXPECT_EQ(Text(legend[2], 3), "c");
  root->Release();
}

TEST_F(ChartBuild, OneColumnIsTheGraphAloneAndABarChartLiesOnItsSide) {
  KcColumnChartFactory columns;
  KcDrawingNode* graph = Build(columns, {"a"}, false);
  ASSERT_NE(dynamic_cast<KcRectangleGraphNode*>(graph), nullptr);
  // A single column needs no set of colours, so none is created. This has to be checked before the
  // bar chart below is built in the same document, as that one has several columns.
  EXPECT_EQ(document.FindColorSequence(), nullptr);
  const std::vector<KcDrawingNode*> symbols = Symbols(graph);
  ASSERT_EQ(symbols.size(), 3u);
  EXPECT_EQ(Text(symbols[0], 4), "=1.2 * a");
  // rfind with position 0 tests whether the text begins with the equals sign. The single bar's
  // fill is a plain colour, not a formula on a colour sequence.
  EXPECT_NE(PathText(symbols[1], 21, 1001).rfind("=", 0), 0u);
  // The value label: the number formatted, in a box that fits it, without
  // a frame or a fill.
  const std::vector<KcDrawingNode*> label = Children(static_cast<KcGroupNode*>(symbols[2])->GetChildren());
  ASSERT_EQ(label.size(), 1u);
  // Large numbers of either sign get a thousands separator and no decimals, and the others the
  // general format: 1500 shows as 1,500 and 12.5 stays 12.5.
  EXPECT_EQ(Text(label[0], 3), "=formatnum(if(a >= 1000 | a <= -1000, \"#,##0\", \"General\"), a)");
  EXPECT_EQ(Text(label[0], 8), "True");
  EXPECT_EQ(Text(label[0], 9), "True");
  EXPECT_EQ(PathText(label[0], {2, 20, 102}), "5");
  EXPECT_EQ(PathText(label[0], {2, 21, 104}), "False");
  EXPECT_EQ(YAxisReversal(graph), "");
  graph->Release();

  KcBarChartFactory bars;
  KcDrawingNode* root = Build(bars, {"a", "", "b"}, false);
  auto* panel = dynamic_cast<KcPanelNode*>(root);
  ASSERT_NE(panel, nullptr);
  const std::vector<KcDrawingNode*> barSymbols = Symbols(Children(panel->GetChildren())[0]);
  // The label bar and two bars with their panels. The unnamed column gets no symbols, yet it still
  // counts in the width, which is a third of 0.75 and not half.
  ASSERT_EQ(barSymbols.size(), 5u);
  EXPECT_EQ(static_cast<KcDataSymbolNode*>(barSymbols[0])->GetKind(), 35u);
  EXPECT_EQ(static_cast<KcDataSymbolNode*>(barSymbols[1])->GetKind(), 33u);
  // The empty name uses no index: w = 0.75 / 3, offsets 0.375 - 0.5w, 0.375 - 1.5w.
  EXPECT_EQ(Text(barSymbols[1], 1), "0.25");
  EXPECT_EQ(Text(barSymbols[3], 1), "0");
  // A bar chart swaps the coordinates of the point: the value comes first and the offset second,
  // where the column chart has pt(-0.25, a). The offsets also start at the positive end.
  EXPECT_EQ(Text(barSymbols[2], 1), "=pt(a, 0.25)");
  // The bar chart's Y axis runs top down.
  EXPECT_EQ(YAxisReversal(Children(panel->GetChildren())[0]), "True");
  root->Release();
}

// ----------------------------------------------------- parser and texts

TEST_F(FactoryProject, TheParserAddsTheEqualsSignAndRefusesColumnsTheQueryLacks) {
  KcQueryLinkNode* link = LinkToQ();
  KcFactoryParser parser(&document, link);
  EXPECT_EQ(parser.GetColumns().GetCount(), 4);
  KcTextNode node;
  EXPECT_TRUE(parser.SetPropertyFormulaById(&node, 3, "a"));
  EXPECT_EQ(Text(&node, 3), "=a");
  EXPECT_TRUE(parser.SetPropertyFormulaById(&node, 3, "=b"));
  EXPECT_EQ(Text(&node, 3), "=b");
  // This call takes the text as a constant, so no equals sign is put in front of it, unlike the
  // two formulas above.
  EXPECT_TRUE(parser.SetPropertyTextById(&node, 6, "0.75"));
  EXPECT_TRUE(node.IsPropertyConstant(6));
  EXPECT_EQ(Text(&node, 6), "0.75");
  // Nothing has been reported so far, so the first box read below must come from the unknown
  // column.
  EXPECT_TRUE(answers.boxes.empty());
  EXPECT_FALSE(parser.SetPropertyFormulaById(&node, 7, "sales"));  // width: a number
  ASSERT_FALSE(answers.boxes.empty());
  EXPECT_NE(answers.boxes[0].find("sales"), std::string::npos);
  // A refused formula is not thrown away: the property keeps the text with its equals sign, but
  // its value is invalid.
  EXPECT_EQ(node.FindPropertyById(7)->GetValue()->GetType(), PropertyInvalid);
  EXPECT_EQ(Text(&node, 7), "=sales");
  // An empty formula and a null node are both answered with false, so callers may pass a column
  // name or a node without checking it first.
  EXPECT_FALSE(parser.SetPropertyFormulaById(&node, 3, ""));
  EXPECT_FALSE(parser.SetPropertyFormulaById(nullptr, 3, "a"));
  link->Release();
}

TEST(PropertyValueText, ColourConstantsShowTheirNamesAndTheListEndsWithMoreColours) {
  auto* colour = new KcPropertyInfo("Colour", 1, SFColor, VT_I4);
  KcNumericPropValue red;
  ASSERT_TRUE(red.ParseText("255"));
  // Clears the text that was parsed and leaves the number 255. With no text of its own the
  // constant is shown by its colour name, red being the low byte of a Windows colour value.
  red.SetText(CString());
  EXPECT_EQ(std::string(FormatPropertyText(&red, colour)), "Red");
  KcNumericPropValue formula;
  formula.SetText("=255");
  // The same number written as a formula keeps its own text; a colour name in its place would hide
  // the formula.
  EXPECT_EQ(std::string(FormatPropertyText(&formula, colour)), "=255");
  EXPECT_EQ(std::string(FormatPropertyText(nullptr, nullptr)), "");

  KcSFEnum colours;
  ASSERT_TRUE(FillLegalValues(&colours, colour));
  const KcEnumValueDLP* values = colours.GetLegalValues();
  ASSERT_FALSE(values->IsEmpty());
  CString last;
  EXPECT_TRUE(values->GetTail()->GetName(last));
  // The last entry is not a colour but the one that leads to further colours. Its value of -1 sets
  // it apart, and its name is compared with the string resource so that the check holds in any
  // language of the resources.
  EXPECT_EQ(values->GetTail()->GetValue(), -1);
  CString more;
  more.LoadString(17167);
  EXPECT_EQ(std::string(last), std::string(more));
  colour->Release();

  auto* flag = new KcPropertyInfo("Flag", 2, SFBool, VT_BOOL);
  KcSFEnum booleans;
  ASSERT_TRUE(FillLegalValues(&booleans, flag));
  EXPECT_EQ(booleans.GetLegalValues()->GetCount(), 2);
  flag->Release();
  auto* number = new KcPropertyInfo("Number", 3, SFFloat, VT_R8);
  KcSFEnum none;
  // A plain number has no fixed set of values, so the answer is false and the caller has no list
  // to offer.
  EXPECT_FALSE(FillLegalValues(&none, number));
  number->Release();
}

// ------------------------------------------------------------ attributes

TEST(NamedAttributes, EveryTypeRoundTripsItsRecordByteForByte) {
  KcAttributeDLP list;
  list.SetString("text", "\"abc\"");
  list.SetNumber("number", 0.5);
  list.SetBoolean("flag", true);
  const Bytes first = Store([&](CArchive& ar) { list.Serialize(ar); });
  KcAttributeDLP read;
  Load(first, [&](CArchive& ar) { read.Serialize(ar); });
  // The check stores the list again and compares the bytes, so any field lost or changed on the
  // way in shows up without comparing the attributes one by one.
  EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }), first);
  CString text;
  EXPECT_TRUE(read.FindAttribute("text")->GetValueText(text));
  // The string was set with its quotation marks, and GetValueText answers it without them.
  EXPECT_EQ(std::string(text), "abc");
  // GetString also answers a number, as text, but refuses a boolean. On refusal it empties the
  // output, which still held 0.5 from the call before.
  EXPECT_TRUE(read.GetString("number", text));
  EXPECT_EQ(std::string(text), "0.5");
  EXPECT_FALSE(read.GetString("flag", text));
  EXPECT_TRUE(text.IsEmpty());
  read.DeleteAll();
  list.DeleteAll();

  // Every type, the function and set attributes among them (the fuzz
  // corpus's seed), reads and writes back byte for byte.
  std::ifstream seed(std::filesystem::path(__FILE__).parent_path().parent_path().string() +
                         "/fuzz/corpus/attributes/every_type",
                     std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being read as the
  // declaration of a function.
  const Bytes every((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
  // The path is derived from this source file's own, so the source tree must be there when the
  // test runs. A file that cannot be opened reads as no bytes and stops the test here.
  ASSERT_FALSE(every.empty());
  KcAttributeDLP all;
  Load(every, [&](CArchive& ar) { all.Serialize(ar); });
  ASSERT_EQ(all.GetCount(), 6);
  EXPECT_EQ(Store([&](CArchive& ar) { all.Serialize(ar); }), every);
  KcStringDLP values;
  EXPECT_TRUE(all.GetStringList("set", values));
  // The members of a set come back with their quotation marks, unlike the text from GetValueText
  // above.
  EXPECT_EQ(std::string(*values.GetHead()), "\"a\"");
  // RemoveAll only takes the pointers out of the list. The test made none of these strings, so it
  // deletes none, in contrast to the legend's entries.
  values.RemoveAll();
  all.DeleteAll();
}

}  // namespace KORVANE_FILE_NAMESPACE
