// The linear map, cluster graph, form and tree kinds of the graph wizard:
// their option records (what a change of query keeps, what a headless
// build fills) and the subtrees their factories build over a query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/graphwizard/cluster_graph.h"
#include "client/korbench/graphwizard/family_tree_graph.h"
#include "client/korbench/graphwizard/form_graph.h"
#include "client/korbench/graphwizard/inheritance_tree_graph.h"
#include "client/korbench/graphwizard/linear_map_graph.h"
#include "client/korbench/graphwizard/org_tree_graph.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/shapes/multi_poly_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/tests/project_test_support.h"
#include "gpk/props/field_variant.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;

// Each name is copied into a CString made with new, and the list holds only the pointers. The
// caller must pass the list to Free once the records under test are done with it.
KcStringDLP Names(std::vector<const char*> names) {
  KcStringDLP list;
  for (const char* name : names) list.AddTail(new CString(name));
  return list;
}

// Removing from the head while deleting leaves the list empty, so no pointer to a deleted string
// stays behind. An empty list is left as it is.
void Free(KcStringDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

// The result is a snapshot of plain pointers in list order and adds no reference. It is good only
// while the graph that holds the nodes lives, so tests read it before they release the graph.
std::vector<KcDrawingNode*> Children(const KcDrawingNodeDLP& list) {
  std::vector<KcDrawingNode*> nodes;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) nodes.push_back(list.GetNext(position));
  return nodes;
}

// The result of GetPropertyText is not looked at, so a text that could not be read shows up only
// as a failed comparison with the expected string.
std::string Text(KcPropertyBag* node, LONG id) {
  CString text;
  GetPropertyText(node, id, text);
  return std::string(text);
}

// The two negative results tell failures apart: -1 means the node gave no field for the id, -2
// that the field is neither a float nor a percentage. A property that really holds -1 or -2 could
// not be told from these.
double Number(KcPropertyBag* node, LONG id) {
  KcFieldVariant value;
  double number = -1;
  if (node->GetPropertyField(id, &value) && !value.GetFloat(number) && !value.GetPercentage(number)) number = -2;
  return number;
}

// ------------------------------------------------------------------ records

TEST(HierarchyRecords, ANewQueryKeepsTheFieldsOnlyWhenItHoldsThemAll) {
  // Each case sets Boss as parent and Id as child, then hands the record a new query's columns. An
  // empty label stands for none chosen and must not count as a missing column.
  struct Case {
    const char* what;
    bool tree;
    const char* label;
    std::vector<const char*> columns;
    bool kept;
  };
  // The fields stand or fall together: with Boss and Other the parent is still found, yet the
  // missing Id clears both. In the last row "id" does not match "Id", so names are compared with
  // their letter case.
  const Case cases[] = {
      {"cluster, both found", false, "", {"Id", "Boss"}, true},
      {"cluster, child missing", false, "", {"Boss", "Other"}, false},
      {"tree, no label chosen", true, "", {"Id", "Boss"}, true},
      {"tree, all three found", true, "Label", {"Id", "Boss", "Label"}, true},
      {"tree, only the label missing", true, "Label", {"Id", "Boss"}, false},
      {"tree, letter case differs", true, "", {"id", "Boss"}, false},
  };
  for (const Case& c : cases) {
    KcHierarchyOption* option = nullptr;
    if (c.tree) {
      auto* tree = new KcOrgTreeOption1;
      // Half differs from the default of 0.75, so the check further down can tell a size that was
      // kept from one that was reset.
      tree->m_childSize = 0.5;
      option = tree;
    } else {
      option = new KcClusterGraphOption1;
    }
    option->m_parentField = "Boss";
    option->m_childField = "Id";
    option->m_labelField = c.label;
    // The flag starts true for the trees, so the refused cases see it being cleared. For the
    // cluster graph it is false from the beginning.
    option->m_addLabels = c.tree;
    KcStringDLP columns = Names(c.columns);
    option->SetColumns(columns);
    // This alone would pass a refused case in which just one field was cleared. The checks under
    // !c.kept demand that parent, child and label are all empty.
    EXPECT_EQ(option->m_parentField == "Boss" && option->m_childField == "Id", c.kept) << c.what;
    if (!c.kept) {
      EXPECT_TRUE(option->m_parentField.IsEmpty() && option->m_childField.IsEmpty()) << c.what;
      EXPECT_TRUE(option->m_labelField.IsEmpty()) << c.what;
      EXPECT_FALSE(option->m_addLabels) << c.what;
    }
    // The child size names no column, so it outlasts the change of query whether the fields are
    // kept or dropped.
    if (c.tree) {
      EXPECT_EQ(static_cast<KcOrgTreeOption1*>(option)->m_childSize, 0.5) << c.what;
    }
    // The new columns are recorded even when the chosen fields are refused. The count is read
    // before Free empties the test's own list.
    EXPECT_EQ(option->GetColumns().GetCount(), static_cast<INT_PTR>(c.columns.size())) << c.what;
    Free(columns);
    option->Release();
  }
}

TEST(HierarchyRecords, DefaultsAndWhatAHeadlessBuildFills) {
  auto* cluster = new KcClusterGraphOption1;
  EXPECT_EQ(cluster->m_maxVisibleDepth, 2.0);
  auto* org = new KcOrgTreeOption1;
  EXPECT_EQ(org->m_childSize, 0.75);
  EXPECT_FALSE(org->m_addLabels);
  auto* inheritance = new KcInheritanceTreeOption1;
  EXPECT_EQ(inheritance->m_initialLevels, 1u);
  auto* format = new KcLinearMapOption1;
  EXPECT_FALSE(format->m_openBoundaries);
  // The label-wanted flag of the boundary record starts false.
  auto* boundary = new KcLinearMapOption2;
  EXPECT_FALSE(boundary->m_labelWanted);

  KsGrWizBuildOptions options;
  // The values are taken by position: parent, child, then label. The third one also turns labels
  // on, which is why the two-value list further down leaves m_addLabels false.
  options.values = {"Boss", "Id", "Label"};
  org->ApplyBuildOptions(options);
  EXPECT_EQ(std::string(org->m_parentField), "Boss");
  EXPECT_EQ(std::string(org->m_childField), "Id");
  EXPECT_EQ(std::string(org->m_labelField), "Label");
  EXPECT_TRUE(org->m_addLabels);
  options.values = {"Boss", "Id"};
  inheritance->ApplyBuildOptions(options);
  EXPECT_FALSE(inheritance->m_addLabels);
  cluster->ApplyBuildOptions(options);
  EXPECT_EQ(std::string(cluster->m_childField), "Id");

  // Both linear map records get the same options and each takes its own part: the format record
  // the "open" flag, the boundary record the first value.
  options.values = {"Boundary"};
  options.flags = {"open"};
  format->ApplyBuildOptions(options);
  boundary->ApplyBuildOptions(options);
  EXPECT_TRUE(format->m_openBoundaries);
  EXPECT_EQ(std::string(boundary->m_boundaryField), "Boundary");
  // Neither X nor Y is the chosen Boundary, so the boundary record drops its field. The format
  // record gets the same columns and keeps its open flag, which depends on no column.
  KcStringDLP columns = Names({"X", "Y"});
  boundary->SetColumns(columns);
  EXPECT_TRUE(boundary->m_boundaryField.IsEmpty());
  format->SetColumns(columns);
  EXPECT_TRUE(format->m_openBoundaries);
  Free(columns);
  for (KcGrWizOption* option : std::vector<KcGrWizOption*>{cluster, org, inheritance, format, boundary})
    option->Release();
}

TEST(LinearMapRecords, TwoRecordsAreKeptAndAForeignSecondIsReplaced) {
  KcLinearMapFactory factory;
  KcGrWizOptionDLP first;
  ASSERT_TRUE(factory.CreateOptions(&first));
  ASSERT_EQ(first.GetCount(), 2);
  EXPECT_NE(dynamic_cast<KcLinearMapOption1*>(first.GetHead()), nullptr);
  KcGrWizOption* boundary = first.GetTail();
  EXPECT_NE(dynamic_cast<KcLinearMapOption2*>(boundary), nullptr);
  // A second call must hand out the very same boundary record, not a fresh one. The Build helper
  // below relies on this: it edits the records it gets from CreateOptions and then lets the
  // factory build.
  KcGrWizOptionDLP again;
  ASSERT_TRUE(factory.CreateOptions(&again));
  EXPECT_EQ(again.GetTail(), boundary);

  KcGrWizOptionDLP foreign;
  auto* format = new KcLinearMapOption1;
  // The creator's reference is released as soon as AddHeld has put the record in the list. The
  // list keeps the record alive, so the pointer can still be compared after SetOptions.
  foreign.AddHeld(format);
  format->Release();
  auto* stranger = new KcClusterGraphOption1;
  foreign.AddHeld(stranger);
  stranger->Release();
  factory.SetOptions(foreign);
  KcGrWizOptionDLP mended;
  ASSERT_TRUE(factory.CreateOptions(&mended));
  ASSERT_EQ(mended.GetCount(), 2);
  // The good first record survives by identity; only the second, a cluster graph record, gives way
  // to a new KcLinearMapOption2.
  EXPECT_EQ(mended.GetHead(), format);
  EXPECT_NE(dynamic_cast<KcLinearMapOption2*>(mended.GetTail()), nullptr);

  // A wrong type in second place is mended, but a wrong number is not: with three records
  // CreateOptions returns false and leaves the output list empty.
  KcGrWizOptionDLP three;
  for (int i = 0; i < 3; ++i) {
    auto* option = new KcLinearMapOption1;
    three.AddHeld(option);
    option->Release();
  }
  factory.SetOptions(three);
  KcGrWizOptionDLP refused;
  EXPECT_FALSE(factory.CreateOptions(&refused));
  EXPECT_TRUE(refused.IsEmpty());
}

// ------------------------------------------------------------------ builds

// A project with query Tree (Id, Boss, Label) and Bounds (Boundary), its
// boxes answered and recorded.
class HierarchyBuild : public ::testing::Test {
 protected:
  HierarchyBuild() : m_scope(answers) {
    AddQuery("Tree", "SELECT Id, Boss, Label FROM t");
    AddQuery("Bounds", "SELECT Boundary FROM b");
  }

  // The query is plain SQL text, so SQL mode is switched on and its diagram is marked as not
  // valid. The document holds the query after AddQuery, and the local reference is given up.
  void AddQuery(const char* name, const char* sql) {
    auto* query = new KcQuery(name);
    query->SetConnectionName("Demo");
    query->SetSql(sql);
    query->SetSqlMode(true);
    query->GetDiagram()->SetValid(false);
    document.AddQuery(query);
    query->Release();
  }

  // The factory's build over the query, its records set up by the setter.
  template <class Factory, class Setter>
  KcDrawingNode* Build(Factory& factory, const char* query, Setter set) {
    // These are the factory's own records, so what the setter writes is what BuildFromWizard uses.
    // Values also stay for the next Build on the same factory, so a setter must write each field
    // its test depends on.
    KcGrWizOptionDLP options;
    // An ASSERT cannot stand here, because gtest's fatal checks return without a value and this
    // function returns a pointer.
    EXPECT_TRUE(factory.CreateOptions(&options));
    set(options);
    auto* link = new KcQueryLinkNode;
    link->SetDocument(&document);
    link->SetQueryByName(query);
    // The root is null when the factory builds nothing. Otherwise the caller owns a reference and
    // must release it.
    KcDrawingNode* root = factory.BuildFromWizard(&document, link, nullptr);
    link->Release();
    return root;
  }

  // Only direct children are searched and the first data set wins. The cast is unchecked, so the
  // graph passed in must be a group node.
  static KcDataSetNode* DataSet(KcDrawingNode* graph) {
    for (KcDrawingNode* child : Children(static_cast<KcGroupNode*>(graph)->GetChildren()))
      if (auto* data = dynamic_cast<KcDataSetNode*>(child)) return data;
    return nullptr;
  }
  // The shapes of the graph's one item, in order.
  static std::vector<KcDrawingNode*> Items(KcDrawingNode* graph) {
    // The shapes sit on level 0 of the data set's template. Without a data set the vector is
    // empty, so a test stops at its size check instead of following a null pointer.
    KcDataSetNode* data = DataSet(graph);
    if (data == nullptr) return {};
    return Children(data->GetTemplate()->GetLevelAt(0)->GetChildren());
  }

  ScriptedAnswers answers;
  KcProjectDoc document;

 private:
  // Declared after answers, which it is constructed with: members are built in declaration order
  // and destroyed in reverse, so the scope ends while answers still exists.
  korvane::ScopedModalResponder m_scope;
};

// Works for the cluster, organisation and inheritance records alike, through their common base.
// All four fields are written on each call, so a label from an earlier build on the same factory
// does not linger. A failed ASSERT leaves only this function, not the test that called it.
void SetTree(KcGrWizOptionDLP& options, const char* label) {
  auto* tree = dynamic_cast<KcHierarchyOption*>(options.GetHead());
  ASSERT_NE(tree, nullptr);
  tree->m_parentField = "Boss";
  tree->m_childField = "Id";
  tree->m_labelField = label;
  tree->m_addLabels = label != nullptr && *label != '\0';
}

TEST_F(HierarchyBuild, TheClusterScaleIsOneOverTheDepthAndItsItemALinkThenACircle) {
  for (double depth : {2.0, 1.0, 0.5}) {
    KcClusterGraphFactory factory;
    KcDrawingNode* graph = Build(factory, "Tree", [depth](KcGrWizOptionDLP& options) {
      SetTree(options, "");
      static_cast<KcClusterGraphOption1*>(options.GetHead())->m_maxVisibleDepth = depth;
    });
    ASSERT_NE(graph, nullptr);
    auto* locatorGraph = dynamic_cast<KcLocatorGraphNode*>(graph);
    ASSERT_NE(locatorGraph, nullptr);
    KcLocatorNode* locator = locatorGraph->GetLocatorNode();
    EXPECT_EQ(locatorGraph->GetLocatorType(), 10);
    EXPECT_EQ(Text(locator, 1), "Boss");
    EXPECT_EQ(Text(locator, 2), "Id");
    // Depth 2 gives 0.5, depth 1 gives 1; under 1 the locator keeps its own.
    if (depth >= 1) {
      EXPECT_DOUBLE_EQ(Number(locator, 5), 1.0 / depth) << depth;
    } else {
      // For a depth of 0.5 the quotient would be 2. The test wants no property 5 on the locator at
      // all, not merely another number in it.
      EXPECT_EQ(locator->FindPropertyById(5), nullptr);
    }
    const std::vector<KcDrawingNode*> items = Items(graph);
    ASSERT_EQ(items.size(), 2u);
    auto* link = dynamic_cast<KcConnectionPointNode*>(items[0]);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetKind(), 24u);
    EXPECT_EQ(std::string(link->GetName()), "ParentLink");
    EXPECT_NE(dynamic_cast<KcEllipseNode*>(items[1]), nullptr);
    graph->Release();
  }
}

TEST_F(HierarchyBuild, TheOrganisationItemIsLinksBoxTextAndLineInThisOrder) {
  KcOrgTreeFactory factory;
  KcDrawingNode* plain = Build(factory, "Tree", [](KcGrWizOptionDLP& options) { SetTree(options, ""); });
  ASSERT_NE(plain, nullptr);
  std::vector<KcDrawingNode*> items = Items(plain);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(std::string(items[0]->GetName()), "ParentLink");
  EXPECT_EQ(static_cast<KcConnectionPointNode*>(items[0])->GetKind(), 25u);
  EXPECT_EQ(std::string(items[1]->GetName()), "ChildLink");
  EXPECT_EQ(static_cast<KcConnectionPointNode*>(items[1])->GetKind(), 23u);
  EXPECT_NE(dynamic_cast<KcRectangleNode*>(items[2]), nullptr);
  EXPECT_EQ(Text(items[2], 12), "True");
  // SetTree does not touch the child size, so this is the record's default of 0.75 arriving at the
  // locator unchanged.
  EXPECT_DOUBLE_EQ(Number(static_cast<KcLocatorGraphNode*>(plain)->GetLocatorNode(), 5), 0.75);
  plain->Release();

  KcDrawingNode* labelled = Build(factory, "Tree", [](KcGrWizOptionDLP& options) { SetTree(options, "Label"); });
  ASSERT_NE(labelled, nullptr);
  items = Items(labelled);
  // A label adds two shapes to the three of the plain item: the text and, after it, the line. The
  // order matters, since the checks below go by index.
  ASSERT_EQ(items.size(), 5u);
  auto* text = dynamic_cast<KcTextNode*>(items[3]);
  ASSERT_NE(text, nullptr);
  // The column name becomes a formula by the equals sign in front of it, so each row shows its own
  // label.
  EXPECT_EQ(Text(text, 3), "=Label");
  EXPECT_EQ(std::string(items[4]->GetClassName()), "line");
  EXPECT_TRUE(answers.boxes.empty());
  labelled->Release();

  // Child size 0 (only from the host's layout) keeps the locator's own.
  KcDrawingNode* unsized = Build(factory, "Tree", [](KcGrWizOptionDLP& options) {
    SetTree(options, "");
    // This comes last in the test because the zero stays in the factory's record and would reach
    // any later build.
    static_cast<KcOrgTreeOption1*>(options.GetHead())->m_childSize = 0;
  });
  ASSERT_NE(unsized, nullptr);
  EXPECT_EQ(static_cast<KcLocatorGraphNode*>(unsized)->GetLocatorNode()->FindPropertyById(5), nullptr);
  unsized->Release();
}

TEST_F(HierarchyBuild, ALabelledInheritanceBoxIsTheTextItself) {
  KcInheritanceTreeFactory factory;
  KcDrawingNode* labelled = Build(factory, "Tree", [](KcGrWizOptionDLP& options) {
    SetTree(options, "Label");
    static_cast<KcInheritanceTreeOption1*>(options.GetHead())->m_initialLevels = 3;
  });
  ASSERT_NE(labelled, nullptr);
  KcLocatorNode* locator = static_cast<KcLocatorGraphNode*>(labelled)->GetLocatorNode();
  EXPECT_DOUBLE_EQ(Number(locator, 3), 0.28);
  // The 3 comes from m_initialLevels set above, whose default is 1, so the check cannot pass on an
  // untouched record.
  EXPECT_DOUBLE_EQ(Number(locator, 6), 3);
  std::vector<KcDrawingNode*> items = Items(labelled);
  // The count is three with and without a label, unlike the organisation tree's three and five:
  // here the text takes the rectangle's place instead of being added to it.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(std::string(items[0]->GetName()), "ButtonLink");
  EXPECT_EQ(std::string(items[1]->GetName()), "ItemLink");
  EXPECT_EQ(static_cast<KcConnectionPointNode*>(items[1])->GetKind(), 25u);
  auto* text = dynamic_cast<KcTextNode*>(items[2]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Text(text, 3), "=Label");
  labelled->Release();

  KcDrawingNode* plain = Build(factory, "Tree", [](KcGrWizOptionDLP& options) { SetTree(options, ""); });
  ASSERT_NE(plain, nullptr);
  items = Items(plain);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_NE(dynamic_cast<KcRectangleNode*>(items[2]), nullptr);
  plain->Release();
}

TEST_F(HierarchyBuild, ClosedBoundariesAreAMultiPolygonAndOpenOnesAMultiPolyline) {
  for (bool open : {false, true}) {
    KcLinearMapFactory factory;
    KcDrawingNode* graph = Build(factory, "Bounds", [open](KcGrWizOptionDLP& options) {
      // The records are found by type and used without a null check, so this counts on
      // CreateOptions having supplied both.
      options.Find<KcLinearMapOption1>()->m_openBoundaries = open;
      options.Find<KcLinearMapOption2>()->m_boundaryField = "Boundary";
    });
    ASSERT_NE(graph, nullptr);
    auto* rectangleGraph = dynamic_cast<KcRectangleGraphNode*>(graph);
    ASSERT_NE(rectangleGraph, nullptr);
    int axes = 0;
    for (KcDrawingNode* child : Children(rectangleGraph->GetChildren()))
      if (dynamic_cast<KcCartesianAxisNode*>(child) != nullptr) ++axes;
    EXPECT_EQ(axes, 2);
    const std::vector<KcDrawingNode*> items = Items(graph);
    ASSERT_EQ(items.size(), 1u);
    if (open) {
      EXPECT_NE(dynamic_cast<KcMultiPolylineNode*>(items[0]), nullptr);
    } else {
      EXPECT_NE(dynamic_cast<KcMultiPolygonNode*>(items[0]), nullptr);
    }
    EXPECT_EQ(Text(items[0], 1), "=Boundary");
    graph->Release();
  }
}

// A chart of the host's layout (mode 8): the trees need the host-extras
// record last, and the trees' labels and a closed map's tool tip are
// formulas over the host's columns (Region is none of the queries'); an
// organisation tree without that record is not built.
TEST_F(HierarchyBuild, AHostChartsTreeLabelsAndMapToolTipNameTheHostsColumns) {
  // The order built here is the dimension record, the kind's own records, then the extras record.
  // The caller's reference to each own record is released here, so from then on the list keeps
  // them alive.
  const auto hostRecords = [](KcGrWizOptionDLP& records, std::vector<KcGrWizOption*> own, bool extras) {
    auto* dimension = new KcChartDimensionOption;
    records.AddHeld(dimension);
    dimension->Release();
    for (KcGrWizOption* record : own) {
      records.AddHeld(record);
      record->Release();
    }
    if (!extras) return;
    auto* host = new KcJovExtrasGraphOption;
    host->m_jovColumnNames.AddTail(new CString("Region"));
    // The name must be in the list before this call, so that the columns are made with Region
    // among them.
    host->MakeColumns();
    records.AddHeld(host);
    host->Release();
  };
  // Unlike Build, this hands the factory a finished record list and sets the creation mode just
  // before building. The mode must be back at 0 afterwards even when the build is refused, or the
  // next graph in the document would be taken for a host chart.
  const auto build = [this](KcGraphFactory& factory, KcGrWizOptionDLP& records, const char* query) {
    factory.SetOptions(records);
    document.GraphCreationMode = KcGraphFactory::kHostChartMode;
    auto* link = new KcQueryLinkNode;
    link->SetDocument(&document);
    link->SetQueryByName(query);
    KcDrawingNode* root = factory.BuildFromWizard(&document, link, nullptr);
    link->Release();
    EXPECT_EQ(document.GraphCreationMode, 0);
    return root;
  };
  // The text "=Region" alone does not prove a formula, since a plain string could read the same.
  // Only a value that carries a function has been parsed.
  const auto parsed = [](KcDrawingNode* node, LONG id) {
    KcProperty* property = node->FindPropertyById(id);
    return property != nullptr && property->GetValue() != nullptr && property->GetValue()->GetFunction() != nullptr;
  };
  for (const bool inheritance : {false, true}) {
    SCOPED_TRACE(inheritance ? "inheritance" : "organisation");
    for (const bool extras : {true, false}) {
      KcOrgTreeFactory orgs;
      KcInheritanceTreeFactory inheritances;
      // Both arms are cast to the base, because the conditional operator finds no common type for
      // pointers to two sibling classes.
      KcHierarchyOption* own = inheritance ? static_cast<KcHierarchyOption*>(new KcInheritanceTreeOption1)
                                           : static_cast<KcHierarchyOption*>(new KcOrgTreeOption1);
      own->m_parentField = "Boss";
      own->m_childField = "Id";
      own->m_labelField = "Region";
      own->m_addLabels = true;
      KcGrWizOptionDLP records;
      hostRecords(records, {own}, extras);
      KcDrawingNode* graph = build(inheritance ? static_cast<KcGraphFactory&>(inheritances) : orgs, records, "Tree");
      // Neither kind is built without the extras record, the inheritance tree no more than the
      // organisation tree. There is then no graph to release.
      if (!extras) {
        EXPECT_EQ(graph, nullptr);
        continue;
      }
      ASSERT_NE(graph, nullptr);
      // Finding the label by type serves both kinds: in the organisation tree it follows the box,
      // in the inheritance tree it is the box.
      KcTextNode* label = nullptr;
      for (KcDrawingNode* item : Items(graph))
        if (auto* text = dynamic_cast<KcTextNode*>(item)) label = text;
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(Text(label, 3), "=Region");
      EXPECT_TRUE(parsed(label, 3));
      graph->Release();
    }
  }
  KcLinearMapFactory maps;
  auto* format = new KcLinearMapOption1;
  auto* boundary = new KcLinearMapOption2;
  // The boundary comes from the Bounds query, while the tool tip text names a column only the host
  // has. One shape thus draws on both sources.
  boundary->m_boundaryField = "Boundary";
  boundary->m_labelWanted = true;
  boundary->m_labelText = "Region";
  KcGrWizOptionDLP records;
  hostRecords(records, {format, boundary}, true);
  KcDrawingNode* map = build(maps, records, "Bounds");
  ASSERT_NE(map, nullptr);
  const std::vector<KcDrawingNode*> items = Items(map);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(Text(items[0], 2), "=Region");
  EXPECT_TRUE(parsed(items[0], 2));
  map->Release();
}

TEST_F(HierarchyBuild, AFormIsNamedFormAndTheFamilyTreeOnlySaysItIsNotBuilt) {
  KcFormFactory forms;
  // A form has no option records, yet CreateOptions must still succeed: Build expects true, and
  // the setter checks that the list is empty.
  KcDrawingNode* form = Build(forms, "Tree", [](KcGrWizOptionDLP& options) { EXPECT_TRUE(options.IsEmpty()); });
  ASSERT_NE(form, nullptr);
  EXPECT_NE(dynamic_cast<KcDataFormNode*>(form), nullptr);
  EXPECT_EQ(std::string(form->GetName()), "Form");
  EXPECT_EQ(std::string(static_cast<KcDataFormNode*>(form)->GetQueryName()), "Tree");
  form->Release();

  KcFamilyTreeFactory families;
  EXPECT_EQ(Build(families, "Tree", [](KcGrWizOptionDLP&) {}), nullptr);
  // The fixture's answers cover both builds, so exactly one box also shows that the form was built
  // without a message.
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0], "The family tree layout is not implemented yet.");
}

}  // namespace KORVANE_FILE_NAMESPACE
