// The graph nodes: the rectangle graph with its boundary, axes and the
// locators its data sets need, the locator graph with its locator node,
// geometry, records and both compiles, and the design placeholder picture.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/data_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/world/glyph_factory.h"
#include "axl/world/graph_obj.h"
#include "axl/world/grid_graph_obj.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/shapes/font_node_old.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/graphs/graph_axis.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/link_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/shapes/multi_poly_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/table_nodes.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/tests/composite_lines.h"
#include "client/korbench/tests/studio_test_support.h"
#include "axl/functions/point_set_functions.h"
#include "datapak/string_list.h"
#include "gpk/axes/axis_locator.h"
#include "gpk/axes/locator_factory.h"
#include "gpk/canvas/point_arrays.h"
#include "gpk/objects/picture_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/objects/stock_image.h"
#include "gpk/props/field_variant.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::Bytes;
using korbench_test::Cat;
using korbench_test::IsRefused;
using korbench_test::LE;
using korbench_test::Load;
using korbench_test::Store;

// The caller owns the one reference this returns. A parent that takes the node holds its own
// reference, so tests release theirs after inserting unless they still need the pointer.
KcRectangleNode* Frame(const char* name) {
  auto* node = new KcRectangleNode;
  node->SetName(name);
  return node;
}

// Whether a new node of the class refuses the record.
template <class Node>
bool RefusedBy(const Bytes& record) {
  // The node is made inside the callback, so each attempt starts from an empty one. The reference
  // is dropped on both ways out, after a normal read and after a throw.
  return IsRefused(record, [](CArchive& ar) {
    auto* node = new Node;
    try {
      node->Serialize(ar);
    } catch (...) {
      // Dropped before the rethrow, since nothing after it runs. The exception has to travel on,
      // as it is what tells IsRefused that the record was rejected.
      node->Release();
      throw;
    }
    node->Release();
  });
}

// An axis child as the axis node classes answer the graph.
class TestAxis : public KcRectangleNode, public KcGraphAxis {
 public:
  // With the defaults the axis is no chart axis and both limit states are 0, which the graph takes
  // as constant limits. So TestAxis("Y", 1) is a plain y axis with fixed limits.
  TestAxis(const char* name, int y, int chart = 0, int lower = 0, int upper = 0)
      : m_y(y), m_chart(chart), m_lower(lower), m_upper(upper) {
    SetName(name);
  }
  int IsYAxis() const override { return m_y; }
  int IsChartAxis() const override { return m_chart; }
  // The state is written even when the answer is false. States 0, 1 and 2 all answer true, and a
  // negative one stands for an axis that cannot tell its state.
  bool GetAutoLowerLimitState(int* state) override { return (*state = m_lower) >= 0; }
  bool GetAutoUpperLimitState(int* state) override { return (*state = m_upper) >= 0; }

 private:
  int m_y, m_chart, m_lower, m_upper;
};

// A plain data set whose compile marks the statements and notes the graph
// it finds on the compile's graph stack.
class MarkingDataSet : public KcDataSetNode {
 public:
  explicit MarkingDataSet(const char* name) { SetName(name); }
  // Replaces the real compile, so no query or rows are needed. The single statement it adds shows
  // where in the statement list the parent compiled its data set.
  bool Compile(KcCompileSceneContext* context) override {
    const KcShapeNode* graph = context->GetCurrentGraphNode();
    // The name is copied into a string because the graph is current only while its compile runs,
    // and the tests look at it afterwards.
    seenGraph = graph != nullptr ? std::string(graph->GetName()) : "none";
    return context->AddStatement(new KcStmtInitDataSet(GetName()));
  }
  // Empty until Compile has run, "none" when it ran with no graph on the stack, else the graph's
  // name.
  std::string seenGraph;
};

// Places a node of the data set's template by the axes named ("" none).
void PlaceBy(KcDataSetNode* data, std::vector<const char*> axes, const char* node) {
  // Nodes go on the first level of the template. The graph later reads the axis entries of that
  // level to decide which locators it needs.
  KcDrawingLevel* level = data->GetTemplate()->GetLevelAt(0);
  CStringArray names;
  for (const char* axis : axes) names.Add(axis);
  KcRectangleNode* shape = Frame(node);
  // The names are turned into an entry of the level's axis map, and the node is placed by that
  // entry. An empty list of names gives the entry without axes, which shows up later as the
  // locator ",". ASSERT_TRUE returns from the function without a value, so this helper has to be
  // void.
  ASSERT_TRUE(level->InsertNode(shape, nullptr, level->GetAxisMap().FindByNames(names, true), true));
  shape->Release();
}

// Lists the type names in statement order, so a test can check what comes before what. GetNext
// returns the current item and moves the position on.
std::vector<std::string> Kinds(const KcAxlStmtDLP* statements) {
  std::vector<std::string> kinds;
  for (POSITION position = statements->GetHeadPosition(); position != nullptr;) {
    kinds.emplace_back(statements->GetNext(position)->sGetType());
  }
  return kinds;
}

// Each locator becomes "x,y", with the side of a missing axis left empty: "X1," is an x axis alone
// and "," has neither axis.
std::vector<std::string> Locators(const KcStmtCreateRectGraph* graph) {
  std::vector<std::string> pairs;
  for (POSITION position = graph->GetLocators()->GetHeadPosition(); position != nullptr;) {
    const auto* locator = dynamic_cast<const KcCartesianAxisLocator*>(graph->GetLocators()->GetNext(position));
    // A locator of another class shows as "?" instead of being skipped, so it makes the comparison
    // with the expected pairs fail.
    pairs.push_back(locator == nullptr ? "?"
                                       : std::string(locator->GetXAxisName()) + "," +
                                             std::string(locator->GetYAxisName()));
  }
  return pairs;
}

std::vector<std::string> Texts(const KcStringDLP* list) {
  std::vector<std::string> texts;
  for (POSITION position = list->GetHeadPosition(); position != nullptr;) texts.emplace_back(*list->GetNext(position));
  return texts;
}

// Returns the first match or null. The statement still belongs to the list, so the pointer must
// not be used after the compile context is gone.
const KcStmtCreateRectGraph* FindRectGraph(const KcAxlStmtDLP* statements) {
  for (POSITION position = statements->GetHeadPosition(); position != nullptr;)
    if (const auto* graph = dynamic_cast<const KcStmtCreateRectGraph*>(statements->GetNext(position))) return graph;
  return nullptr;
}

// -------------------------------------------------------- rectangle graphs

TEST(RectangleGraphs, LocatorsAreMadeForThePairsTheDataSetsPlaceNodesBy) {
  // One run of the test: each inner list of entries places one box in the data set's template, and
  // locators holds the pairs expected from Locators().
  struct Case {
    std::vector<std::vector<const char*>> entries;  // the template's axis entries
    std::vector<std::string> locators;
  };
  // The third case places a box by Y2 first and one by no axis second, yet "," is expected before
  // ",Y2", so the locators do not follow the order of placing. The last case places nothing and
  // expects no locator, although the graph has three axes.
  const Case cases[] = {
      {{{"X1", "Y1"}, {"X1", "Y2"}}, {"X1,Y1", "X1,Y2"}},
      {{{"X1"}}, {"X1,"}},
      {{{"Y2"}, {}}, {",", ",Y2"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    auto* graph = new KcRectangleGraphNode;
    graph->SetName("G");
    for (KcDrawingNode* axis : {static_cast<KcDrawingNode*>(new TestAxis("X1", 0)),
                                static_cast<KcDrawingNode*>(new TestAxis("Y1", 1)),
                                static_cast<KcDrawingNode*>(new TestAxis("Y2", 1))}) {
      EXPECT_TRUE(graph->InsertChild(axis, nullptr));
      axis->Release();
    }
    // This reference is kept until the end of the round, because seenGraph is read after the
    // compile.
    auto* data = new MarkingDataSet("Rows");
    int index = 0;
    // The boxes are named Box1, Box2 and so on, so no two nodes of a template share a name.
    for (const auto& entry : c.entries) PlaceBy(data, entry, ("Box" + std::to_string(++index)).c_str());
    ASSERT_TRUE(graph->InsertChild(data, nullptr));
    KcRectangleNode* boundary = Frame("Frame");
    ASSERT_TRUE(graph->InsertChild(boundary, nullptr));
    boundary->Release();

    // The first argument is the run mode: 1 compiles for run time, 0 for the design view.
    KcCompileSceneContext context(1, 0);
    ASSERT_TRUE(graph->Compile(&context));
    // The graph must take itself off the stack when its compile ends. If it stayed, nodes compiled
    // later would take it for the graph around them.
    EXPECT_EQ(context.GetCurrentGraphNode(), nullptr);
    const KcStmtCreateRectGraph* created = FindRectGraph(context.GetStatements());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Locators(created), c.locators);
    // Every axis is listed, used or not; the boundary compiles first.
    EXPECT_EQ(Texts(created->GetAxisIds()), (std::vector<std::string>{"X1", "Y1", "Y2"}));
    EXPECT_EQ(std::string(created->GetBoundaryId()), "Frame");
    // The boundary first; the data set inside the graph, after its init.
    std::vector<std::string> kinds = Kinds(context.GetStatements());
    // This has to stop the test when it fails, since end() - 3 below would point before the start
    // of a shorter list.
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_NE(dynamic_cast<const KcStmtCreateGraphic*>(context.GetStatements()->GetHead()), nullptr);
    EXPECT_EQ(std::vector<std::string>(kinds.end() - 3, kinds.end()),
              (std::vector<std::string>{"InitGraph", "InitDataSet", "CompleteGraph"}));
    EXPECT_EQ(data->seenGraph, "G");
    data->Release();
    graph->Release();
  }
}

TEST(RectangleGraphs, TheBoundaryFollowsItsRectangleAndStrangersAreRefused) {
  auto* graph = new KcRectangleGraphNode;
  graph->SetName("G");
  // The test holds its own references to both rectangles until they are no longer used, because
  // each of them leaves the graph at some point while its pointer is still needed.
  KcRectangleNode* first = Frame("Frame");
  KcRectangleNode* second = Frame("Border");
  ASSERT_TRUE(graph->InsertChild(first, nullptr));
  EXPECT_EQ(std::string(graph->GetBoundaryName()), "Frame");
  // A second rectangle replaces the first, which leaves the graph.
  ASSERT_TRUE(graph->InsertChild(second, nullptr));
  EXPECT_EQ(std::string(graph->GetBoundaryName()), "Border");
  EXPECT_EQ(first->GetParent(), nullptr);
  // Making a child the boundary leaves the former one in the graph.
  ASSERT_TRUE(graph->AddChild(first));
  // The rectangle came in through AddChild, since InsertChild would have put it in the place of
  // "Border". SetBoundary then changes only which child is the boundary.
  ASSERT_TRUE(graph->SetBoundary(first));
  EXPECT_EQ(second->GetParent(), graph);
  EXPECT_EQ(std::string(graph->GetBoundaryName()), "Frame");
  // Renames are followed with case counted; removal empties the name.
  const CString old = first->GetName();
  // The old name was copied before this call, because the graph needs it to tell whether the
  // renamed child was its boundary. The notice is then passed on by hand.
  first->SetName("FRAME");
  graph->OnChildNameChanged(first, old);
  EXPECT_EQ(std::string(graph->GetBoundaryName()), "FRAME");
  // The boundary is now "FRAME", so the old name "frame" does not match it. A comparison without
  // case would take the second rectangle for the boundary and change the name to "Border".
  graph->OnChildNameChanged(second, "frame");
  EXPECT_EQ(std::string(graph->GetBoundaryName()), "FRAME");
  // Moving the boundary moves the whole graph.
  EXPECT_TRUE(graph->PlacesChild(first));
  ASSERT_TRUE(graph->SetLocation(KcDimension(1), KcDimension(2)));
  // The graph stands at (1, 2). Moving the boundary by (1, 1) is handed on to the graph, which
  // ends at (2, 3).
  ASSERT_TRUE(first->MoveBy(KcWPoint(1, 1)));
  KcWPoint location;
  ASSERT_TRUE(graph->GetLocation(&location));
  EXPECT_EQ(location, KcWPoint(2, 3));
  ASSERT_TRUE(graph->RemoveChild(first));
  // The second rectangle is still a child here, so the empty name also shows that another
  // rectangle is not promoted when the boundary goes.
  EXPECT_TRUE(graph->GetBoundaryName().IsEmpty());
  first->Release();
  second->Release();

  // A chart axis, a chart data set and a plain shape are refused.
  auto* chartAxis = new TestAxis("C", 0, 1);
  EXPECT_FALSE(graph->InsertChild(chartAxis, nullptr));
  chartAxis->Release();
  auto* chartData = new KcDataSetNode(3);
  EXPECT_FALSE(graph->InsertChild(chartData, nullptr));
  chartData->Release();
  auto* ellipse = new KcEllipseNode;
  // Asked both ways, because CanAddChild only answers whether the child would be taken while
  // InsertChild has to refuse it by itself.
  EXPECT_FALSE(graph->CanAddChild(ellipse));
  EXPECT_FALSE(graph->InsertChild(ellipse, nullptr));
  ellipse->Release();
  graph->Release();
}

// Fixed axes need exactly one x axis, exactly one y axis, and state 0 for the lower and upper
// limit of both.
TEST(RectangleGraphs, FixedAxesAreOneXAndOneYWithConstantLimits) {
  struct Case {
    std::vector<TestAxis*> axes;
    bool fixed;
  };
  // In order: a valid pair, a second y axis, two x axes without a y axis, a y axis with lower
  // state 1, and an x axis with upper state 2. Each of the last four breaks one condition of the
  // valid pair or its count.
  const Case cases[] = {
      {{new TestAxis("X", 0), new TestAxis("Y", 1)}, true},
      {{new TestAxis("X", 0), new TestAxis("Y", 1), new TestAxis("Y2", 1)}, false},
      {{new TestAxis("X", 0), new TestAxis("X2", 0)}, false},
      {{new TestAxis("X", 0), new TestAxis("Y", 1, 0, 1)}, false},
      {{new TestAxis("X", 0, 0, 0, 2), new TestAxis("Y", 1)}, false},
  };
  // The axes were made with the table and are handed to the graph here, so a case can be run only
  // once. After graph->Release() its axis pointers must not be used.
  for (const Case& c : cases) {
    auto* graph = new KcRectangleGraphNode;
    for (TestAxis* axis : c.axes) {
      EXPECT_TRUE(graph->InsertChild(axis, nullptr));
      axis->Release();
    }
    EXPECT_EQ(graph->HasFixedCartesianAxes(), c.fixed) << c.axes.size();
    graph->Release();
  }
}

TEST(RectangleGraphs, TheRecordRoundTripsAndTheBoundaryIsNotOfferedAlone) {
  auto* graph = new KcRectangleGraphNode;
  graph->SetName("G");
  KcRectangleNode* boundary = Frame("Frame");
  ASSERT_TRUE(graph->InsertChild(boundary, nullptr));
  boundary->Release();
  ASSERT_TRUE(graph->SetWidth(KcDimension(6)));
  // The qualified name calls the base class version directly instead of the override. That gives
  // the bytes of the shared part, to which the graph's own part is compared.
  const Bytes group = Store([&](CArchive& ar) { graph->KcGraphNode::Serialize(ar); });
  const Bytes record = Store([&](CArchive& ar) { graph->Serialize(ar); });
  // After the shared part come the 16-bit record version, a length byte and the characters of the
  // boundary name without a closing zero. "Frame" has five letters, hence the 5.
  EXPECT_EQ(record, Cat({group, LE<uint16_t>(0x0100), LE<uint8_t>(5), Bytes{'F', 'r', 'a', 'm', 'e'}}));
  // This form also carries the class of the node, so ReadNodeWithClass can create the right node
  // without being told which.
  const Bytes listed = Store([&](CArchive& ar) { WriteNodeWithClass(ar, graph); });
  KcDrawingNode* read = nullptr;
  Load(listed, [&](CArchive& ar) { read = ReadNodeWithClass(ar); });
  ASSERT_NE(dynamic_cast<KcRectangleGraphNode*>(read), nullptr);
  EXPECT_EQ(std::string(static_cast<KcRectangleGraphNode*>(read)->GetBoundaryName()), "Frame");
  // Writing the node again and comparing bytes covers everything the record holds, not only the
  // boundary name checked above.
  EXPECT_EQ(Store([&](CArchive& ar) { WriteNodeWithClass(ar, read); }), listed);
  read->Release();
  // The empty name (length 0) is well formed, so the version 0x0101 is what the reader has to
  // object to.
  EXPECT_TRUE(RefusedBy<KcRectangleGraphNode>(Cat({group, LE<uint16_t>(0x0101), LE<uint8_t>(0)})));

  KcPropertyInterfaceDLP interfaces;
  ASSERT_TRUE(graph->GetPropertyInterfaces("", &interfaces));
  // The child's interface is found by its path, the graph's name and the child's name joined by a
  // dot.
  KcPropertyInterface* frame = interfaces.Find("G.Frame");
  ASSERT_NE(frame, nullptr);
  int hidden = 0;
  for (POSITION position = frame->GetPropertyInfos().GetHeadPosition(); position != nullptr;) {
    const KcPropertyInfo* info = frame->GetPropertyInfos().GetNext(position);
    if (!info->IsPublic()) ++hidden;
    // Properties 1 to 3 of the boundary must be hidden, since the graph, not the rectangle,
    // decides where the boundary lies and how large it is.
    if (info->GetDispId() >= 1 && info->GetDispId() <= 3) {
      EXPECT_FALSE(info->IsPublic()) << info->GetDispId();
    }
  }
  // The check in the loop says nothing when the list has no such properties. The count makes sure
  // that hidden ones were really met.
  EXPECT_GE(hidden, 3);
  interfaces.DeleteAll();
  graph->Release();
}

// ---------------------------------------------------------- locator graphs

KcLocatorGraphNode* LocatorGraph(KeLocatorType type, const char* name = "G") {
  // Builds the chain from the inside out: factory, locator node, graph. Each holder keeps its own
  // reference, so the ones made here are dropped on the way and the caller owns only the graph.
  auto* graph = new KcLocatorGraphNode;
  graph->SetName(name);
  auto* factory = new KcBuiltInDLFactory(type);
  auto* locator = new KcLocatorNode(factory);
  factory->Release();
  // EXPECT_TRUE, not ASSERT_TRUE, because the latter returns without a value and cannot stand in a
  // function that returns a pointer.
  EXPECT_TRUE(graph->SetLocator(locator));
  locator->Release();
  return graph;
}

KcWPoint LocationOf(KcShapeNode* node) {
  // The starting point is one that no test expects, so a getter that fails or writes nothing
  // cannot pass for a right answer.
  KcWPoint point(-99, -99);
  EXPECT_TRUE(node->GetLocation(&point));
  return point;
}

// For the box from (0, 0) to (10, 6) the location depends on the kind of locator. The centre is
// (5, 3), the middle of the edge at y = 6 is (5, 6), the middle of the edge at y = 0 is (5, 0),
// and the corner is (0, 6).
TEST(LocatorGraphs, BoundsPlaceEachKindByItsReferencePoint) {
  struct Case {
    KeLocatorType type;
    KcWPoint location;
    bool width;
  };
  const Case cases[] = {
      {ORG_LOCATOR, {5, 6}, false},      {TABLE_LOCATOR, {0, 6}, false}, {HORIZON_LOCATOR, {5, 0}, false},
      {CLUSTER_LOCATOR, {5, 3}, false},  {MATRIX_LOCATOR, {0, 6}, true}, {INHERITANCE_LOCATOR, {0, 6}, false},
      {PIE_SLICE_LOCATOR, {5, 3}, false},
  };
  for (const Case& c : cases) {
    KcLocatorGraphNode* graph = LocatorGraph(c.type);
    const KcWBox box(0, 0, 10, 6);
    ASSERT_TRUE(graph->SetBounds(box));
    EXPECT_EQ(LocationOf(graph), c.location) << c.type;
    double size = 0;
    // The width counts only when it can be read and equals the box's 10. In this table that holds
    // for the matrix locator alone; the others take a location and leave the width unset.
    EXPECT_EQ(graph->GetWidthValue(&size) && size == 10, c.width) << c.type;
    EXPECT_FALSE(graph->GetHeightValue(&size)) << c.type;
    // The whole box is remembered for every kind, including those that take only a point from it.
    EXPECT_EQ(graph->GetLastBounds().width(), 10);
    graph->Release();
  }
  // A pie takes half the box's width as radius, at the centre.
  KcLocatorGraphNode* pie = LocatorGraph(PIE_SLICE_LOCATOR);
  EXPECT_TRUE(pie->SizesByRadius());
  EXPECT_FALSE(pie->CanSetWidth());
  ASSERT_TRUE(pie->SetBounds(KcWBox(0, 0, 10, 6)));
  double radius = 0;
  ASSERT_TRUE(pie->GetRadiusValue(&radius));
  // Half of the width 10 gives 5. Half of the height would give 3, so this also shows which side
  // of the box counts.
  EXPECT_EQ(radius, 5);
  EXPECT_FALSE(pie->SetWidth(KcDimension(3)));
  pie->Release();
}

TEST(LocatorGraphs, OneDataSetAndTheLocatorsSettingsUnderItsGroup) {
  KcLocatorGraphNode* graph = LocatorGraph(CLUSTER_LOCATOR);
  EXPECT_EQ(std::string(graph->GetClassName()), "ClusterLocator");
  EXPECT_EQ(graph->GetLocatorType(), CLUSTER_LOCATOR);
  auto* first = new KcDataSetNode;
  first->SetName("Rows");
  auto* second = new KcDataSetNode;
  second->SetName("More");
  ASSERT_TRUE(graph->InsertChild(first, nullptr));
  // Refused only while the first data set is in the graph. The same node is accepted as soon as
  // that one has been removed.
  EXPECT_FALSE(graph->InsertChild(second, nullptr));
  ASSERT_TRUE(graph->RemoveChild(first));
  EXPECT_TRUE(graph->InsertChild(second, nullptr));
  first->Release();
  second->Release();
  auto* axis = new TestAxis("X", 0);
  // An axis that a rectangle graph would accept is refused, as a locator graph places its nodes by
  // the locator instead.
  EXPECT_FALSE(graph->InsertChild(axis, nullptr));
  axis->Release();

  // The inspector shows the locator's settings as the members of property
  // 2 and never the locator node alone; they resolve to the locator node.
  KcPropertyInterfaceDLP interfaces;
  ASSERT_TRUE(graph->GetPropertyInterfaces("", &interfaces));
  KcLocatorNode* locator = graph->GetLocatorNode();
  ASSERT_NE(locator, nullptr);
  EXPECT_EQ(interfaces.FindByOwner(locator), nullptr);
  KcPropertyInterface* own = interfaces.FindByOwner(graph);
  ASSERT_NE(own, nullptr);
  KcPropertyInfo* group = own->GetPropertyInfos().FindInfo(KcLocatorGraphObj::LocatorDispId);
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->GetChildren(), nullptr);
  KcPropertyInfoDLP settings;
  // Asks the locator node itself for its settings, to compare them with the members the graph
  // shows under its group.
  locator->FillPropertyInfos(&settings);
  // Must stop the test when it fails: with no settings the group would have no first member to
  // resolve below.
  ASSERT_FALSE(settings.IsEmpty());
  EXPECT_EQ(group->GetChildren()->GetCount(), settings.GetCount());
  KcPropertyInfo* member = group->GetChildren()->GetHead();
  KcPropertyInfo* resolved = nullptr;
  // The member is listed under the graph but belongs to the locator node. ResolvePath returns the
  // node to edit and, through the second argument, the info to use on it.
  EXPECT_EQ(graph->ResolvePath(member, &resolved), locator);
  ASSERT_NE(resolved, nullptr);
  EXPECT_EQ(resolved->GetDispId(), member->GetDispId());
  // The resolved info comes back with a reference the caller has to drop. The member belongs to
  // the group and is not released here.
  resolved->Release();
  interfaces.DeleteAll();
  // Width and height are offered only when the locator uses them.
  KcPropertyInfoDLP infos;
  // The unused sizes stay in the list and are only marked as not public, so FindInfo still finds
  // them for the cluster locator.
  ASSERT_TRUE(graph->FillPropertyInfos(&infos));
  EXPECT_TRUE(infos.FindInfo(KcLocatorGraphObj::LocationDispId)->IsPublic());
  EXPECT_FALSE(infos.FindInfo(KcLocatorGraphObj::PlotAreaWidthDispId)->IsPublic());
  EXPECT_FALSE(infos.FindInfo(KcLocatorGraphObj::PlotAreaRadiusDispId)->IsPublic());
  graph->Release();
}

// Assigning one locator graph from another takes its properties, its
// locator node's properties in place of the own ones, and its last bounds.
TEST(LocatorGraphs, AnAssignedGraphTakesTheLocatorsSettingsAndTheLastBounds) {
  KcLocatorGraphNode* source = LocatorGraph(ORG_LOCATOR, "Source");
  ASSERT_TRUE(source->SetBounds(KcWBox(0, 0, 10, 6)));
  KcLocatorNode* sourceLocator = source->GetLocatorNode();
  KcPropertyInfoDLP settings;
  ASSERT_TRUE(sourceLocator->FillPropertyInfos(&settings));
  ASSERT_FALSE(settings.IsEmpty());
  // The source gets the first setting and the target the last one. After the assignment the target
  // may hold only the first, which tells replacing from merging.
  ASSERT_NE(sourceLocator->CreatePropertyForInfo(settings.GetHead()), nullptr);
  KcLocatorGraphNode* target = LocatorGraph(ORG_LOCATOR, "Target");
  KcLocatorNode* targetLocator = target->GetLocatorNode();
  ASSERT_NE(targetLocator->CreatePropertyForInfo(settings.GetTail()), nullptr);
  // The locator needs at least two settings for this test. With a single one, both nodes would
  // hold the same property and a missing replacement would go unnoticed.
  ASSERT_NE(settings.GetHead(), settings.GetTail());
  // Assign is called through the base class pointer, as code would do that knows only that it has
  // two drawing nodes.
  KcDrawingNode* asNode = target;
  ASSERT_TRUE(asNode->Assign(source));
  EXPECT_EQ(std::string(target->GetName()), "Source");
  EXPECT_EQ(target->GetLastBounds(), source->GetLastBounds());
  // The source got this location from its bounds: the middle of the edge at y = 6 of a box 10
  // wide. The target never had bounds set, so the point can only come from the source.
  EXPECT_EQ(LocationOf(target), KcWPoint(5, 6));
  // Checked before the heads are compared, so that the list is known to have one.
  ASSERT_EQ(targetLocator->GetProperties().GetCount(), 1);
  EXPECT_EQ(targetLocator->GetProperties().GetHead()->GetName(), sourceLocator->GetProperties().GetHead()->GetName());
  target->Release();
  source->Release();
}

// A record of version 0x0200 ends with the last bounds; 0x0100 stops after the locator name. An
// older matrix is moved on reading by half its width: 10 - 4 / 2 = 8. A table with the same width
// stays at 10.
TEST(LocatorGraphs, RecordsRoundTripAndAnOlderMatrixMovesByHalfItsWidth) {
  struct Case {
    KeLocatorType type;
    KcWPoint read;
  };
  for (const Case& c : {Case{MATRIX_LOCATOR, {8, 5}}, Case{TABLE_LOCATOR, {10, 5}}}) {
    KcLocatorGraphNode* graph = LocatorGraph(c.type);
    ASSERT_TRUE(graph->SetLocation(KcDimension(10), KcDimension(5)));
    graph->SetWidth(KcDimension(4));
    const Bytes head = Store([&](CArchive& ar) { graph->KcGraphNode::Serialize(ar); });
    const Bytes name = Store([&](CArchive& ar) { ar << graph->GetLocatorName(); });
    // The cast is needed because GetLastBounds returns a const box and Serialize is not const. The
    // archive is storing here, so the box is only read.
    const Bytes bounds = Store([&](CArchive& ar) { const_cast<KcWBox&>(graph->GetLastBounds()).Serialize(ar); });
    EXPECT_EQ(Store([&](CArchive& ar) { graph->Serialize(ar); }), Cat({head, LE<uint16_t>(0x0200), name, bounds}));
    const Bytes listed = Store([&](CArchive& ar) { WriteNodeWithClass(ar, graph); });
    KcDrawingNode* again = nullptr;
    Load(listed, [&](CArchive& ar) { again = ReadNodeWithClass(ar); });
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Store([&](CArchive& ar) { WriteNodeWithClass(ar, again); }), listed);
    again->Release();
    auto* old = new KcLocatorGraphNode;
    // The old record is put together by hand from the same head and name, without the bounds,
    // since the node itself writes the newer version.
    Load(Cat({head, LE<uint16_t>(0x0100), name}), [&](CArchive& ar) { old->Serialize(ar); });
    EXPECT_EQ(LocationOf(old), c.read) << c.type;
    old->Release();
    // All parts but the version are those of the valid record, so only 0x0300 can be the reason
    // for refusing it.
    EXPECT_TRUE(RefusedBy<KcLocatorGraphNode>(Cat({head, LE<uint16_t>(0x0300), name, bounds})));
    graph->Release();
  }
  // The locator node: its factory as the graphics library writes it; another
  // version is refused.
  auto* factory = new KcBuiltInDLFactory(ORG_LOCATOR);
  auto* locator = new KcLocatorNode(factory);
  // The node was given no name, so it takes the default one of its factory.
  EXPECT_EQ(std::string(locator->GetName()), std::string(factory->GetDefaultName()));
  const Bytes logic = Store([&](CArchive& ar) { locator->KcLogicNode::Serialize(ar); });
  const Bytes written = Store([&](CArchive& ar) { ar << static_cast<KcLocatorFactory*>(factory); });
  // The bytes to compare are taken by now, and the node keeps the factory alive for its own use,
  // so the test's reference can go before the node is written.
  factory->Release();
  EXPECT_EQ(Store([&](CArchive& ar) { locator->Serialize(ar); }), Cat({logic, LE<uint16_t>(0x0100), written}));
  EXPECT_TRUE(RefusedBy<KcLocatorNode>(Cat({logic, LE<uint16_t>(0x0101), written})));
  locator->Release();
}

// A text node for tests run before the text node class joins: the text
// (3) and the fit flags (8, 9) of its properties.
class CaptionStandIn : public KcRectangleNode {
 public:
  void GetClass(KcDrawingNodeClass& nodeClass) const override { nodeClass.m_number = 40; }
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override {
    KcRectangleNode::FillPropertyInfos(infos);
    for (auto [name, id, type, varType] : {std::tuple{"Text", 3L, SFString, VT_LPSTR},
                                           std::tuple{"FitWidth", 8L, SFBool, VT_BOOL},
                                           std::tuple{"FitHeight", 9L, SFBool, VT_BOOL}}) {
      // A rectangle property with the same number is taken out first. Otherwise the list would
      // hold two infos for one number, and FindInfo could return the wrong one.
      if (KcPropertyInfo* old = infos->FindInfo(id)) infos->Remove(old);
      auto* info = new KcPropertyInfo(name, id, type, static_cast<VARTYPE>(varType));
      infos->AddTail(info);
      info->Release();
    }
    return true;
  }
};

// A plain function, because RegisterNodeClass takes a pointer to one that creates the node.
KcDrawingNode* MakeCaptionStandIn() { return new CaptionStandIn; }

// The text node class: the real one once it has joined, else the stand-in.
void EnsureTextNodeClass() {
  KcDrawingNode* probe = KcDrawingNodeClass(40).CreateNode();
  if (probe != nullptr) {
    probe->Release();
    return;
  }
  ASSERT_TRUE(RegisterNodeClass(40, &MakeCaptionStandIn));
}


using korbench_test::CompositeLines;

TEST(LocatorGraphs, TheDesignViewShowsAPictureAndTheRunTimeTheLocatorAndItsRows) {
  // The design picture contains a text node (G_Text), so the text class has to be there before the
  // first compile.
  EnsureTextNodeClass();
  KcLocatorGraphNode* graph = LocatorGraph(ORG_LOCATOR);
  ASSERT_TRUE(graph->SetLocation(KcDimension(1), KcDimension(1)));
  KcCompileSceneContext design(0, 0);
  ASSERT_TRUE(graph->Compile(&design));
  EXPECT_EQ(CompositeLines(design.GetStatements()), std::vector<std::string>{"(G_Image,G_Text) 11"});
  // No data set: the run compile names the graph; with one it runs through.
  korbench_test::OutputRecorder output;
  // The recorder is in place before this compile, because it has to catch the message about the
  // missing data set.
  KcCompileSceneContext empty(1, 0);
  EXPECT_FALSE(graph->Compile(&empty));
  EXPECT_EQ(empty.GetErrorCount(), 1);
  // Asserted before back() is used, which is not allowed on an empty list.
  ASSERT_FALSE(output.lines.empty());
  EXPECT_NE(output.lines.back().first.find("'G'"), std::string::npos);
  auto* rows = new MarkingDataSet("Rows");
  ASSERT_TRUE(graph->InsertChild(rows, nullptr));
  rows->Release();
  KcCompileSceneContext run(1, 0);
  ASSERT_TRUE(graph->Compile(&run));
  const std::vector<std::string> kinds = Kinds(run.GetStatements());
  ASSERT_GE(kinds.size(), 5u);
  // Only the ends are fixed: the locator is created first and the graph is completed last.
  // CreateLocatorGraph may stand anywhere between them.
  EXPECT_EQ(kinds.front(), "CreateLocator");
  EXPECT_EQ(kinds.back(), "CompleteGraph");
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "CreateLocatorGraph"), kinds.end());
  graph->Release();

  // Without a locator node: the default picture in design, an error naming
  // the graph at run time.
  auto* bare = new KcLocatorGraphNode;
  bare->SetName("Bare");
  // Without a locator there is no type to name, so the class name is this fixed text instead of a
  // null or an error.
  EXPECT_EQ(std::string(bare->GetClassName()), "!!! Unknown locator type!!!");
  KcCompileSceneContext bareDesign(0, 0);
  EXPECT_TRUE(bare->Compile(&bareDesign));
  KcCompileSceneContext bareRun(1, 0);
  EXPECT_FALSE(bare->Compile(&bareRun));
  // The same recorder is still active, so the newest line is the one from this compile.
  EXPECT_NE(output.lines.back().first.find("'Bare'"), std::string::npos);
  bare->Release();
}

// --------------------------------------------------------- older ellipses

TEST(GeometricNodes, AnOlderEllipseMovesItsFlatLineColourIntoTheLineGroup) {
  // In the older form the line colour is a flat property with number 4. In the current one it is
  // member 100 of group 20, which is what the path below says.
  auto* ellipse = new KcEllipseNode;
  KcDispIDArray path;
  path.Add(20);
  path.Add(100);
  const KcPropertyInfo* member = ellipse->FindPropertyInfoByPath(path);
  ASSERT_NE(member, nullptr);
  // The flat property borrows the types of the current member, so its value can be carried over
  // without a change of type.
  auto* old = new KcPropertyInfo("LineColor", 4, member->GetFieldType(), member->GetVarType());
  KcProperty* colour = ellipse->CreatePropertyForInfo(old);
  old->Release();
  ASSERT_NE(colour, nullptr);
  ASSERT_TRUE(colour->SetNumber(255));
  const Bytes record =
      Cat({Store([&](CArchive& ar) { ellipse->KcGraphicNode::Serialize(ar); }), LE<uint16_t>(0x0100)});
  auto* read = new KcEllipseNode;
  Load(record, [&](CArchive& ar) { read->Serialize(ar); });
  // After reading, the flat property must be gone. If it stayed, the node would hold two line
  // colours.
  EXPECT_EQ(read->FindPropertyById(4), nullptr);
  KcFieldVariant value;
  ASSERT_TRUE(read->GetPropertyFieldByPath(path, &value));
  read->Release();
  ellipse->Release();
}

// ----------------------------------------------------------- multi-shapes

// Two parts: a triangle (0, 0) (2, 0) (1, 2) and a square (4, 0)-(6, 2).
KcWPointArrayDLP* TwoParts() {
  // Together the parts span x from 0 to 6 and y from 0 to 2, so their box is 6 by 2 with its
  // centre at (3, 1). The sizes and places expected below follow from this. The caller owns the
  // list and the arrays in it.
  auto* parts = new KcWPointArrayDLP;
  auto* triangle = new KcWPointArray;
  for (const KcWPoint& point : {KcWPoint(0, 0), KcWPoint(2, 0), KcWPoint(1, 2)}) triangle->Add(point);
  auto* square = new KcWPointArray;
  for (const KcWPoint& point : {KcWPoint(4, 0), KcWPoint(6, 0), KcWPoint(6, 2), KcWPoint(4, 2)}) square->Add(point);
  parts->AddTail(triangle);
  parts->AddTail(square);
  return parts;
}

KcWBox PartsBox(KcMultiPolyShapeNode* node) {
  // Property 1 holds the parts. It is read through its value's function, so the helper also proves
  // that the parts are stored as constants after each edit.
  KcProperty* property = node->FindPropertyById(1);
  EXPECT_NE(property, nullptr);
  const auto* constant = dynamic_cast<const KcMftnConstant*>(property->GetValue()->GetFunction());
  KcWBox box;
  EXPECT_NE(constant, nullptr);
  // EXPECT_NE reports a failure but lets the function go on, so the pointer has to be tested again
  // before use.
  if (constant != nullptr) {
    EXPECT_TRUE(constant->HasConstantMultiPoly(&box));
  }
  // The default follows the main value.
  EXPECT_NE(property->GetDefaultValue(), nullptr);
  return box;
}

TEST(GeometricNodes, MultiShapesEditTheirPartsAsConstantsAndKeepTheirRecords) {
  auto* polygon = new KcMultiPolygonNode;
  EXPECT_TRUE(polygon->IsClosedShape());
  // A formula is evaluated once and stored as constants.
  ASSERT_TRUE(polygon->SetPointSetsFormula(new KcMftnConstant(TwoParts())));
  // The location of a multi-shape is the centre of its parts: all points move by (-3, -1), which
  // takes the centre from (3, 1) to (0, 0).
  ASSERT_TRUE(polygon->SetLocation(KcDimension(0), KcDimension(0)));
  EXPECT_EQ(PartsBox(polygon).center(), KcWPoint(0, 0));
  // Doubles both sides, from 6 by 2 to 12 by 4, about the centre. The box then runs from (-6, -2)
  // to (6, 2), the one that Resize gets as its old box.
  ASSERT_TRUE(polygon->SetSize(KcDimension(12), KcDimension(4)));
  EXPECT_EQ(PartsBox(polygon).width(), 12);
  EXPECT_EQ(PartsBox(polygon).height(), 4);
  // Resized from its box to another: moved by the centres, sized at once.
  ASSERT_TRUE(polygon->Resize(KcWBox(-6, -2, 6, 2), KcWBox(0, 0, 3, 1), true, true));
  // The centre goes from (0, 0) to that of the new box, (1.5, 0.5), and the width shrinks by 3 /
  // 12, from 12 to 3.
  EXPECT_EQ(PartsBox(polygon).center(), KcWPoint(1.5, 0.5));
  EXPECT_EQ(PartsBox(polygon).width(), 3);
  ASSERT_TRUE(polygon->MoveBy(KcWPoint(1, 1)));
  EXPECT_EQ(PartsBox(polygon).center(), KcWPoint(2.5, 1.5));

  // Records: 0x0101 written and read back byte for byte; 0x0100 read;
  // another refused.
  const Bytes head = Store([&](CArchive& ar) { polygon->KcGraphicNode::Serialize(ar); });
  // Nothing follows the version: the parts are a property and are already written with the shared
  // head.
  EXPECT_EQ(Store([&](CArchive& ar) { polygon->Serialize(ar); }), Cat({head, LE<uint16_t>(0x0101)}));
  const Bytes listed = Store([&](CArchive& ar) { WriteNodeWithClass(ar, polygon); });
  KcDrawingNode* again = nullptr;
  Load(listed, [&](CArchive& ar) { again = ReadNodeWithClass(ar); });
  ASSERT_NE(dynamic_cast<KcMultiPolygonNode*>(again), nullptr);
  EXPECT_EQ(Store([&](CArchive& ar) { WriteNodeWithClass(ar, again); }), listed);
  again->Release();
  // The older version differs here only in its number, and the parts must still be found in the
  // shared properties.
  auto* old = new KcMultiPolygonNode;
  Load(Cat({head, LE<uint16_t>(0x0100)}), [&](CArchive& ar) { old->Serialize(ar); });
  EXPECT_NE(old->FindPropertyById(1), nullptr);
  old->Release();
  EXPECT_TRUE(RefusedBy<KcMultiPolylineNode>(Cat({head, LE<uint16_t>(0x0102)})));
  polygon->Release();

  // A polyline scales about its centre; a part set of no width cannot be
  // scaled across.
  auto* polyline = new KcMultiPolylineNode;
  KcWPointArrayDLP* parts = TwoParts();
  ASSERT_TRUE(polyline->SetPointSets(*parts));
  // The node has its own copy of the points by now, since they are read from it after this.
  // DeleteAll frees the arrays and the delete below frees the list that held them.
  parts->DeleteAll();
  delete parts;
  // The scale is 3 / 6 about the centre x = 3, so the edges 0 and 6 move to 1.5 and 4.5.
  ASSERT_TRUE(polyline->SetWidth(KcDimension(3)));
  EXPECT_EQ(PartsBox(polyline).left(), 1.5);
  EXPECT_EQ(PartsBox(polyline).right(), 4.5);
  // A single upright line at x = 1 has a width of 0. No factor turns 0 into 2, so SetWidth has to
  // refuse.
  auto* upright = new KcWPointArrayDLP;
  auto* line = new KcWPointArray;
  line->Add(KcWPoint(1, 0));
  line->Add(KcWPoint(1, 3));
  upright->AddTail(line);
  ASSERT_TRUE(polyline->SetPointSets(*upright));
  upright->DeleteAll();
  delete upright;
  EXPECT_FALSE(polyline->SetWidth(KcDimension(2)));
  polyline->Release();
}

// --------------------------------------------------------- old font nodes

TEST(GeometricNodes, AnOldFontNodeStaysWhenNamedFontAndElseBecomesText) {
  EnsureTextNodeClass();
  // The first two names begin with "font" in some mix of cases and keep the old class. "Caption"
  // does not, and is turned into a text node while it is read.
  for (const char* name : {"FontTitle", "fONT2", "Caption"}) {
    auto* old = new KcFontNodeOld;
    old->SetName(name);
    // In the old node the text is property 0. In the text node it has to turn up as property 3.
    auto* info = new KcPropertyInfo("Text", 0, SFString, VT_LPSTR);
    KcProperty* text = old->CreatePropertyForInfo(info);
    info->Release();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->SetValueText("Hello"));
    const Bytes listed = Store([&](CArchive& ar) { WriteNodeWithClass(ar, old); });
    // The class number 39 is written ahead of the node, and the old font node adds nothing of its
    // own after the shared graphic part.
    EXPECT_EQ(listed, Cat({LE<uint16_t>(0x0100), LE<uint32_t>(39),
                           Store([&](CArchive& ar) { old->KcGraphicNode::Serialize(ar); })}));
    old->Release();
    KcDrawingNode* read = nullptr;
    Load(listed, [&](CArchive& ar) { read = ReadNodeWithClass(ar); });
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::string(read->GetName()), name);
    KcDrawingNodeClass nodeClass;
    read->GetClass(nodeClass);
    if (std::string(name) == "Caption") {
      EXPECT_EQ(nodeClass.m_number, 40u);
      // The converted node carries the old text and has its width set to fit it (property 8),
      // although the old record holds no such flag.
      KcFieldVariant value;
      CString carried;
      ASSERT_TRUE(read->GetPropertyField(3, &value));
      ASSERT_TRUE(value.GetString(carried));
      EXPECT_EQ(std::string(carried), "Hello");
      bool fit = false;
      ASSERT_TRUE(read->GetPropertyField(8, &value));
      ASSERT_TRUE(value.GetBoolean(fit));
      EXPECT_TRUE(fit);
    } else {
      // A node that stays old is kept with its name but draws nothing: the compile succeeds and
      // adds no statement.
      EXPECT_EQ(nodeClass.m_number, 39u);
      KcCompileSceneContext context(1, 0);
      EXPECT_TRUE(read->Compile(&context));
      // Since the compile adds nothing, the list is made sure of before it is read.
      context.EnsureStatementList();
      EXPECT_TRUE(context.GetStatements()->IsEmpty());
    }
    read->Release();
  }
}

// ------------------------------------------------------------------ tables

KcTableRowNode* RowOf(const char* name, std::vector<const char*> cells) {
  // The cells are added in the order given, which is also the order in which they are walked and
  // compiled.
  auto* row = new KcTableRowNode;
  row->SetName(name);
  for (const char* cellName : cells) {
    auto* cell = new KcTableCellNode;
    cell->SetName(cellName);
    EXPECT_TRUE(row->InsertChild(cell, nullptr));
    cell->Release();
  }
  return row;
}

// T: R1 (A, B), the data set Orders over OrderQuery, R2 (C).
KcTableNode* TableWithData(MarkingDataSet** data) {
  // The rows belong to the table alone after this. The data set is also handed out with a
  // reference of its own, which the caller has to release.
  auto* table = new KcTableNode;
  table->SetName("T");
  KcTableRowNode* first = RowOf("R1", {"A", "B"});
  *data = new MarkingDataSet("Orders");
  (*data)->SetQueryName("OrderQuery");
  KcTableRowNode* second = RowOf("R2", {"C"});
  EXPECT_TRUE(table->InsertChild(first, nullptr));
  EXPECT_TRUE(table->InsertChild(*data, nullptr));
  EXPECT_TRUE(table->InsertChild(second, nullptr));
  first->Release();
  second->Release();
  return table;
}

TEST(TableNodes, ADataSetKeepsItsPlaceAmongTheRowsAndCompilesInsideTheTable) {
  EnsureTextNodeClass();
  MarkingDataSet* data = nullptr;
  KcTableNode* table = TableWithData(&data);
  KcCompileSceneContext run(1, 0);
  ASSERT_TRUE(table->Compile(&run));
  // The expected name comes from the same function the grid graph uses, so the test does not
  // depend on how the name is built.
  const std::string placeholder(KcGridGraphObj::MakePlaceholderName("Orders"));
  // Children come before their parents: cells A and B, then row R1, then cell C and row R2, then
  // the table. The data set has no row of its own here, only a placeholder name between R1 and R2
  // that marks where its rows belong.
  EXPECT_EQ(CompositeLines(run.GetStatements()),
            (std::vector<std::string>{"() 96", "() 96", "(A,B) 97", "() 96", "(C) 97",
                                      "(R1," + placeholder + ",R2) 98"}));
  // The data set must lie between the two graph statements, as its rows are filled into the table
  // that is being built at that moment.
  std::vector<std::string> kinds = Kinds(run.GetStatements());
  EXPECT_EQ(std::vector<std::string>(kinds.end() - 3, kinds.end()),
            (std::vector<std::string>{"InitGraph", "InitDataSet", "CompleteGraph"}));
  EXPECT_EQ(data->seenGraph, "T");
  // The design view shows the data set as a row of one captioned picture.
  KcCompileSceneContext design(0, 0);
  // Here the data set becomes a real row, built in three steps: a cell with picture and caption, a
  // row holding that cell, and that row's name between R1 and R2 in the table.
  ASSERT_TRUE(table->Compile(&design));
  const std::vector<std::string> lines = CompositeLines(design.GetStatements());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "(Orders_IMG,Orders_TEXT) 96"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "(Orders_CELL) 97"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "(R1,Orders_DATA,R2) 98"), lines.end());
  data->Release();
  table->Release();
}

TEST(TableNodes, CellsWalkAcrossRowsAndTheTableFitsItsBoxByItsAlignment) {
  MarkingDataSet* data = nullptr;
  KcTableNode* table = TableWithData(&data);
  // The table keeps the data set, so the test can drop its reference at once. It stays between the
  // two rows, where the walk over the cells has to step across it.
  data->Release();
  auto* r1 = static_cast<KcTableRowNode*>(table->GetChildren().GetHead());
  auto* r2 = static_cast<KcTableRowNode*>(table->GetChildren().GetTail());
  auto* a = static_cast<KcTableCellNode*>(r1->GetChildren().GetHead());
  auto* b = static_cast<KcTableCellNode*>(r1->GetChildren().GetTail());
  auto* c = static_cast<KcTableCellNode*>(r2->GetChildren().GetHead());
  EXPECT_EQ(a->GetAdjacentCell(false), b);
  // From the last cell of R1 the walk goes on to the first cell of R2 and skips the data set
  // between them. With true it goes backwards, and at either end of the table it gives null.
  EXPECT_EQ(b->GetAdjacentCell(false), c);
  EXPECT_EQ(c->GetAdjacentCell(false), nullptr);
  EXPECT_EQ(c->GetAdjacentCell(true), b);
  EXPECT_EQ(a->GetAdjacentCell(true), nullptr);
  // The data set is counted as a place: from R1 at 0, the data set is 1 and R2 is 2. Place 3 lies
  // past the end and gives null.
  EXPECT_EQ(KcTableNode::FindRow(table, r1, 2), r2);
  EXPECT_EQ(KcTableNode::FindRow(table, r1, 3), nullptr);
  // Without a starting cell the count begins at the first one, so A is 0 and B is 1.
  EXPECT_EQ(KcTableRowNode::FindCell(r1, nullptr, 1), b);
  EXPECT_EQ(FindFirstCell(r2->GetChildren(), nullptr), c);
  EXPECT_EQ(a->GetParentTable(true), table);
  EXPECT_EQ(a->GetParentTableRow(), r1);

  struct Case {
    int alignment;
    KcWPoint location;
  };
  // The box runs from x = 1 to x = 5. Alignment 0 puts the location at the left edge 1, alignment
  // 1 at the right edge 5, and alignment 2 at the middle, (1 + 5) / 2 = 3. The y is 2 in all
  // three.
  for (const Case& k : {Case{0, {1, 2}}, Case{1, {5, 2}}, Case{2, {3, 2}}}) {
    // Has to come before SetBounds, which picks the point of the box by the alignment that is set
    // at that time.
    ASSERT_TRUE(table->SetHorizontalAlignment(k.alignment));
    ASSERT_TRUE(table->SetBounds(KcWBox(1, 2, 5, 4)));
    EXPECT_EQ(LocationOf(table), k.location) << k.alignment;
  }
  EXPECT_FALSE(table->SetHorizontalAlignment(3));
  EXPECT_FALSE(table->SetWidth(KcDimension(-1)));
  // The last case left the table at (3, 2), so the move ends at (4, 3). This also shows that the
  // two refused calls above changed nothing about the location.
  ASSERT_TRUE(table->MoveBy(KcWPoint(1, 1)));
  EXPECT_EQ(LocationOf(table), KcWPoint(4, 3));

  // Cells: spans above 0, the fill read back with its defaults.
  EXPECT_FALSE(a->SetColumnSpan(0));
  EXPECT_TRUE(a->SetColumnSpan(2));
  bool filled = true;
  COLORREF colour = 0;
  int style = 0;
  ASSERT_TRUE(a->SetFilled(true));
  a->GetFill(&filled, &colour, &style);
  EXPECT_TRUE(filled);
  ASSERT_TRUE(a->SetWidth(KcDimension(1.5)));
  EXPECT_EQ(a->GetCellWidth(), 1.5);
  table->Release();
}

// A node lies in a special table cell when its parent is a cell whose
// first child is a text (kind 1); plain cells, other groups and the
// level are not special.
TEST(TableNodes, ATextFirstInItsCellMakesTheCellSpecial) {
  auto* cell = new KcTableCellNode;
  auto* text = new KcTextNode;
  auto* box = new KcRectangleNode;
  // An empty cell is a plain one, as there is no first child to look at.
  EXPECT_EQ(cell->GetKind(), 0);
  EXPECT_FALSE(text->IsInSpecialTableCell());
  // The order of these two calls matters: the text has to be the first child for the cell to
  // become special.
  ASSERT_TRUE(cell->AddChild(text, nullptr));
  ASSERT_TRUE(cell->AddChild(box, nullptr));
  EXPECT_EQ(cell->GetKind(), 1);
  EXPECT_TRUE(text->IsInSpecialTableCell());
  // The box is no text itself. It counts as lying in a special cell because of the text that
  // stands first there.
  EXPECT_TRUE(box->IsInSpecialTableCell());
  // A picture first: a plain cell.
  auto* plain = new KcTableCellNode;
  auto* picture = new KcRectangleNode;
  auto* caption = new KcTextNode;
  // The same two kinds of node in the other order. A text that comes second leaves the cell plain,
  // and so the text is not in a special cell either.
  ASSERT_TRUE(plain->AddChild(picture, nullptr));
  ASSERT_TRUE(plain->AddChild(caption, nullptr));
  EXPECT_EQ(plain->GetKind(), 0);
  EXPECT_FALSE(caption->IsInSpecialTableCell());
  // A text first in another group.
  auto* group = new KcCompositeNode;
  auto* grouped = new KcTextNode;
  ASSERT_TRUE(group->AddChild(grouped, nullptr));
  EXPECT_FALSE(grouped->IsInSpecialTableCell());
  // The pointers have different types, so the list names their common base class. The parents hold
  // references of their own, so children and parents can be released in this order.
  for (KcDrawingNode* node : std::initializer_list<KcDrawingNode*>{text, box, picture, caption, grouped, cell, plain, group})
    node->Release();
}

// The source text of the picture an image's design compile shows (property
// 5's statement), or "none" when the compile fails.
std::string ShownPicture(KcImageNode* image, int runMode) {
  KcCompileSceneContext context(runMode, 0);
  if (!image->Compile(&context)) return "none";
  context.EnsureStatementList();
  for (POSITION position = context.GetStatements()->GetHeadPosition(); position != nullptr;) {
    const auto* set = dynamic_cast<const KcStmtSetStringProperty*>(context.GetStatements()->GetNext(position));
    // Statements of other kinds, and string properties without a formula, are passed over. The
    // first one with a formula gives the answer, and an empty string means there was none.
    if (set == nullptr || set->GetFunctionNode() == nullptr) continue;
    CString text;
    set->GetFunctionNode()->Write(text);
    return std::string(text);
  }
  return "";
}

// In the design view an image whose picture cannot be found shows the
// placeholder picture; at run time it stays as it is.
TEST(GeometricNodes, AnImageWhosePictureIsMissingShowsThePlaceholderInDesign) {
  // Declared before the images, because they are only given its address. Each image is released
  // within the loop, while the document still exists.
  KcProjectDoc document;
  // Stored as "Logo" but asked for as "logo" in the first case, so the name must be found without
  // regard to case.
  auto* logo = new KcStockImage("Logo", nullptr);
  ASSERT_TRUE(document.AddStockData(logo));
  logo->Release();
  const CString existing = KORVANE_SOURCE_DIR "/README.md";
  const CString missing = KORVANE_SOURCE_DIR "/no-such-picture.png";
  struct Case {
    const char* what;
    // A stock image name, or a path when `path` is set; null: no property 5.
    const char* source;
    bool path;
    bool inProject;
    bool found;
  };
  // The built-in pictures are found without a project, while "Logo" is not. The existing file is a
  // text file and still counts as found, so for a path it matters that the file is there, not what
  // it contains. The sources point into the two strings above, which have to outlive this table.
  const Case cases[] = {
      {"project image", "logo", false, true, true},
      {"project image, no project", "Logo", false, false, false},
      {"built-in form picture", "_FormImage", false, false, true},
      {"built-in graph picture", "_PieImage", false, false, true},
      {"unknown image", "Nowhere", false, true, false},
      {"existing file", existing, true, false, true},
      {"missing file", missing, true, false, false},
      {"no picture", nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    auto* image = new KcImageNode;
    image->SetName("Img");
    if (c.inProject) image->SetDocument(&document);
    if (c.path) {
      // A path is set as a property of its own and not through SetImageSource, which takes the
      // name of a stock image.
      ASSERT_NE(image->SetTextProperty(KcPictureObj::PathDispId, c.source), nullptr) << c.what;
    } else if (c.source != nullptr) {
      ASSERT_TRUE(image->SetImageSource(c.source)) << c.what;
    }
    EXPECT_EQ(image->IsPictureFound(), c.found) << c.what;
    const std::string run = ShownPicture(image, 1);
    const std::string design = ShownPicture(image, 0);
    // A picture that is found looks the same in both modes. A missing one is replaced by the
    // placeholder in design only, also when the image has no picture property at all.
    EXPECT_EQ(design, c.found ? run : "stockimage(\"Portrait\")") << c.what;
    if (c.source == nullptr) {
      // With no picture set, the run time compile succeeds and sets none, which differs from
      // "none" for a compile that fails.
      EXPECT_EQ(run, "") << c.what;
    }
    // The node itself keeps its picture.
    EXPECT_EQ(ShownPicture(image, 1), run) << c.what;
    image->Release();
  }
}

TEST(GeometricNodes, ARectangleTakesTheLineAndFillOfAGraphBackground) {
  auto* frame = Frame("Back");
  KcFieldVariant value;
  struct Case {
    bool set;
    LONG group, member;
    double expected;
  };
  // The setters run while the table is being built, so all five values are in place before the
  // first one is read back. Group 20 holds the line and group 21 the fill, and the first number in
  // each path names the group.
  const Case cases[] = {
      {frame->SetLineColor(0x0000FF), 20, 100, 255},
      {frame->SetLineWidth(0.5), 20, 101, 0.5},
      {frame->SetLineType(2), 20, 102, 2},
      {frame->SetBrushColor(0x00FF00), 21, 1001, 0x00FF00},
      {frame->SetFillType(1), 21, 100, 1},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.set) << c.group << "." << c.member;
    KcDispIDArray path;
    path.Add(c.group);
    path.Add(c.member);
    double number = -1;
    int integer = -1;
    ASSERT_TRUE(frame->GetPropertyFieldByPath(path, &value)) << c.group << "." << c.member;
    // Some of these fields hold a number with a fraction and others an integer. The integer is
    // tried only when the field gives no float, and both are compared with the same expected
    // double.
    if (value.GetFloat(number)) {
      EXPECT_EQ(number, c.expected) << c.group << "." << c.member;
    } else {
      ASSERT_TRUE(value.GetInt(integer)) << c.group << "." << c.member;
      EXPECT_EQ(integer, c.expected) << c.group << "." << c.member;
    }
  }
  EXPECT_TRUE(frame->SetBrushFlag(false));
  ASSERT_TRUE(frame->SetShadowed(true));
  bool shadowed = false;
  ASSERT_TRUE(frame->GetPropertyField(KcRectangleObj::ShadowedDispId, &value));
  ASSERT_TRUE(value.GetBoolean(shadowed));
  EXPECT_TRUE(shadowed);
  frame->Release();
}

// ---------------------------------------------------------------- links

TEST(LinkNodes, AConnectionLinkCompilesOnceBothEndsAreBound) {
  auto* link = new KcConnPtLink;
  link->SetName("L 1");
  KcCompileSceneContext unbound(1, 0);
  // Without its two ends the link has nothing to connect, so the compile has to fail instead of
  // adding a statement with empty names.
  EXPECT_FALSE(link->Compile(&unbound));
  KcRectangleNode* from = Frame("A");
  KcRectangleNode* to = Frame("B");
  // The two rectangles lie in no drawing. Binding them directly is enough for the link to compile.
  link->SetEnds(from, to);
  KcCompileSceneContext context(1, 0);
  ASSERT_TRUE(link->Compile(&context));
  ASSERT_EQ(context.GetStatements()->GetCount(), 1);
  EXPECT_NE(dynamic_cast<const KcStmtCreateConnection*>(context.GetStatements()->GetHead()), nullptr);
  const Bytes head = Store([&](CArchive& ar) { link->KcLinkNode::Serialize(ar); });
  EXPECT_EQ(Store([&](CArchive& ar) { link->Serialize(ar); }), Cat({head, LE<uint16_t>(0x0100)}));
  const Bytes listed = Store([&](CArchive& ar) { WriteNodeWithClass(ar, link); });
  KcDrawingNode* again = nullptr;
  Load(listed, [&](CArchive& ar) { again = ReadNodeWithClass(ar); });
  auto* read = dynamic_cast<KcConnPtLink*>(again);
  ASSERT_NE(read, nullptr);
  // The rectangles are not part of the link's record, so the link that is read back knows its end
  // by name.
  EXPECT_EQ(std::string(read->GetToName()), "B");
  EXPECT_EQ(Store([&](CArchive& ar) { WriteNodeWithClass(ar, read); }), listed);
  again->Release();
  // The head is that of a valid link, so the version 0x0101 alone has to cause the refusal.
  EXPECT_TRUE(RefusedBy<KcConnPtLink>(Cat({head, LE<uint16_t>(0x0101)})));
  from->Release();
  to->Release();
  link->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
