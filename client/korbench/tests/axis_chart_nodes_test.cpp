// Axis and chart nodes: cartesian axes of the two scale kinds (names, the
// ids their setters use, the label fonts, older records), chart axes named
// by their element type, the chart taking only chart axes and chart data
// sets, and the chart's compile with its axes and a chart data set whose
// series and point become the data set's methods; connection points and
// connectors (their names, children, moving end and older records);
// crosstabs (strange children, their box, records); the spatial index
// column a data set in a rectangle graph finds in its template; the data
// set palette item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "axl/stmts/chart_stmts.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/world/axis_factory.h"
#include "gpk/axes/axis_locator.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/grip.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/graphs/chart_node.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "client/korbench/nodes/groups/crosstab_nodes.h"
#include "client/korbench/factories/data_set_factory.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/studio_test_support.h"
#include "gpk/canvas/glyph.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/link_obj.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/test_glyphs.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/float_field.h"
#include "gpk/props/string_field.h"
#include "platform/afx/exceptions.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::Bytes;
using korbench_test::Cat;
using korbench_test::LE;
using korbench_test::Load;
using korbench_test::OutputRecorder;
using korbench_test::ScriptedAnswers;
using korbench_test::Store;

// The class is written ahead of the node's own fields, so ReadNode can build the right node from
// the bytes alone. The tests compare these records byte for byte to prove round trips, and cut and
// splice their tails to imitate records of earlier versions.
Bytes NodeRecord(KcDrawingNode* node) {
  return Store([&](CArchive& ar) { WriteNodeWithClass(ar, node); });
}

// The caller owns the returned node and must Release it. The pointer starts as null, so a load
// that yields no node shows up in the caller's null check instead of as a wild pointer.
KcDrawingNode* ReadNode(const Bytes& bytes) {
  KcDrawingNode* node = nullptr;
  Load(bytes, [&](CArchive& ar) { node = ReadNodeWithClass(ar); });
  return node;
}

// The size check has to come first: with a tail longer than the record, the start of the
// comparison would lie before the first byte. Tails are what the tests look at because a node's
// most derived class writes its fields last.
bool EndsWith(const Bytes& whole, const Bytes& tail) {
  return whole.size() >= tail.size() &&
         std::equal(tail.begin(), tail.end(), whole.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

// The statement kinds, each property block as one "properties".
std::vector<std::string> Listing(const KcAxlStmtDLP* statements) {
  std::vector<std::string> kinds;
  bool inBlock = false;
  for (POSITION position = statements->GetHeadPosition(); position != nullptr;) {
    // GetNext both returns the statement and advances the position, so it may be called just once
    // per turn. CreateAxis, BeginProperties, two property statements and EndProperties come out as
    // {"CreateAxis", "properties"}, which keeps the expected lists independent of how many
    // properties a node writes.
    const std::string kind(statements->GetNext(position)->sGetType());
    if (kind == "BeginProperties") {
      kinds.emplace_back("properties");
      inBlock = true;
    } else if (kind == "EndProperties") {
      inBlock = false;
    } else if (!inBlock) {
      kinds.push_back(kind);
    }
  }
  return kinds;
}

// A result of -1 means that the property is missing or does not hold a number. A property whose
// value really is -1 cannot be told apart from that, so use this where another value is expected.
double NumberOf(KcPropertyBag* node, LONG id) {
  KcFieldVariant value;
  double number = -1;
  if (!node->GetPropertyField(id, &value) || !value.GetFloat(number)) return -1;
  return number;
}

// A cartesian axis that still describes the properties older records held
// flat: a number under 15 and a face name under 9.
class OlderAxis : public KcCartesianAxisNode {
 public:
  using KcCartesianAxisNode::KcCartesianAxisNode;
  // The base fills the list first and its failure is passed on. Each Release gives up the
  // creator's reference after the list has taken its own. Describing 15 and 9 here lets a test set
  // values under ids that a present axis has no description for.
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override {
    if (!KcCartesianAxisNode::FillPropertyInfos(infos)) return false;
    auto* percent = new KcPropertyInfo("OldLength", 15, KcSFFloat(0.0), VT_R8);
    auto* face = new KcPropertyInfo("OldMinorFace", 9, KcSFString(""), VT_LPSTR);
    infos->AddTail(percent);
    infos->AddTail(face);
    percent->Release();
    face->Release();
    return true;
  }
};

// The node's record with its own version word made `version`: the
// cartesian record ends with the version and the factory.
Bytes WithCartesianVersion(KcCartesianAxisNode* node, uint16_t version) {
  // The factory is stored on its own just to learn how many bytes it takes at the end of the
  // record. If it takes 40, the last 42 are cut off: the two of the version word and the factory's
  // 40. The new version and the same factory bytes then go back on, so the version word is the one
  // thing that changes.
  const Bytes written = NodeRecord(node);
  const Bytes factory = Store([&](CArchive& ar) { ar << node->GetAxisFactory(); });
  Bytes head(written.begin(), written.end() - static_cast<std::ptrdiff_t>(factory.size() + 2));
  return Cat({head, LE<uint16_t>(version), factory});
}

TEST(AxisNodes, CartesianKindsNameThemselvesAndAnUnsupportedKindIsRefused) {
  struct Case {
    int orientation;
    int kind;
    const char* className;
    int yAxis;
    double scaleType;
  };
  // Orientation 7 makes a Y axis just as 1 does. Kinds 0 and 1 share the numeric class name and
  // differ in the scale type, while kind 2 is date-time. The -1 in the date rows is a filler that
  // the loop does not compare.
  const Case cases[] = {
      {0, 0, "numericXAxis", 0, 0}, {1, 1, "numericYAxis", 1, 1}, {0, 2, "dateXAxis", 0, -1}, {7, 2, "dateYAxis", 1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    auto* axis = new KcCartesianAxisNode(c.orientation, c.kind);
    EXPECT_EQ(std::string(axis->GetClassName()), c.className);
    EXPECT_EQ(axis->IsYAxis(), c.yAxis);
    EXPECT_EQ(axis->IsChartAxis(), 0);
    EXPECT_EQ(axis->GetDefaultNameId(), static_cast<UINT>(IDS_AXIS_NODE_NAME));
    // Only a numeric axis has the scale type (1), and it holds the kind.
    EXPECT_EQ(axis->FindPropertyById(1) != nullptr, c.kind != 2);
    if (c.kind != 2) {
      EXPECT_EQ(NumberOf(axis, 1), c.scaleType);
    }
    axis->Release();
  }
  // The responder must be in place before the constructor runs, because the refusal shows a
  // message box before it throws. The script answers the box and keeps its text for the check
  // below.
  ScriptedAnswers answers;
  korvane::ScopedModalResponder responder(answers);
  EXPECT_THROW(
      {
        try {
          // An exception thrown by a constructor makes the new expression free the memory itself,
          // so there is no axis to release here. The MFC exception arrives as a pointer and has to
          // be deleted by whoever catches it; the int thrown in its place is what EXPECT_THROW
          // looks for.
          new KcCartesianAxisNode(0, 3);
        } catch (CUserException* e) {
          e->Delete();
          throw 1;
        }
      },
      int);
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0], "The axis type 3 is not supported yet.");
}

TEST(AxisNodes, TheFactoryTakesTheNameAndTheStatementCarriesIt) {
  auto* axis = new KcCartesianAxisNode(1, 0);
  axis->SetName("Sales Axis");
  // The factory's name loses the space of the node's name: "Sales Axis" becomes "SalesAxis". The
  // node's name is therefore not the one to look for in the factory or the statement.
  EXPECT_EQ(std::string(axis->GetAxisFactory()->GetName()), "SalesAxis");
  EXPECT_EQ(axis->GetAxisFactory()->GetAlignment(), Y_AXIS);
  KcCompileSceneContext context(1, 1);
  ASSERT_TRUE(axis->Compile(&context));
  EXPECT_EQ(Listing(context.GetStatements()), (std::vector<std::string>{"CreateAxis", "properties"}));
  // The create statement comes before its property block, so it is the head of the list. The list
  // belongs to the context, which has to outlive this pointer.
  const auto* created = dynamic_cast<const KcStmtCreateAxis*>(context.GetStatements()->GetHead());
  ASSERT_NE(created, nullptr);
  // The statement keeps the name upper-cased.
  EXPECT_EQ(std::string(created->GetAxisFactory()->GetName()), "SALESAXIS");
  // Without a factory there is no statement.
  auto* bare = new KcCartesianAxisNode;
  bare->SetAxisFactory(nullptr);
  KcCompileSceneContext none(1, 1);
  EXPECT_FALSE(bare->Compile(&none));
  bare->Release();
  axis->Release();
}

TEST(AxisNodes, SettersUseTheIdsOfTheScaleKind) {
  struct Case {
    int kind;
    LONG visible, lower, upper, labels, side, length;
  };
  // The same calls run on both rows, and the axis picks the id from its scale kind: hiding the
  // axis lands under 4 on a numeric axis and under 3 on a date-time one. An id changed for one
  // kind must be changed in that row alone.
  for (const Case& c : {Case{0, 4, 16, 17, 27, 26, 19}, Case{2, 3, 20, 21, 31, 30, 23}}) {
    SCOPED_TRACE(c.kind);
    auto* axis = new KcCartesianAxisNode(0, c.kind);
    ASSERT_TRUE(axis->SetAxisVisible(false));
    ASSERT_TRUE(axis->SetAutoLowerLimit(false));
    ASSERT_TRUE(axis->SetAutoUpperLimit(true));
    ASSERT_TRUE(axis->SetShowLabels(false));
    ASSERT_TRUE(axis->SetOppositeSide(true));
    // The axis value is the length property: 0.75 is read back below under 19 for the numeric axis
    // and under 23 for the date-time axis.
    ASSERT_TRUE(axis->SetAxisValue(0.75));
    for (LONG id : {c.visible, c.lower, c.upper, c.labels, c.side, c.length})
      EXPECT_NE(axis->FindPropertyById(id), nullptr) << id;
    EXPECT_EQ(NumberOf(axis, c.length), 0.75);
    // Both states start at -1, a value that is neither off (0) nor on (1), so a getter that
    // returns true without writing its result still fails the comparison.
    int lower = -1;
    int upper = -1;
    ASSERT_TRUE(axis->GetAutoLowerLimitState(&lower));
    ASSERT_TRUE(axis->GetAutoUpperLimitState(&upper));
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 1);
    axis->Release();
  }
  auto* bare = new KcCartesianAxisNode;
  bare->SetAxisFactory(nullptr);
  int state = 0;
  EXPECT_FALSE(bare->SetAxisVisible(true));
  EXPECT_FALSE(bare->GetAutoLowerLimitState(&state));
  bare->Release();
}

TEST(AxisNodes, DateTimeLabelFontsSetBothGroupsAndMixedOnesReadAsTwo) {
  auto* axis = new KcCartesianAxisNode(0, 2);
  ASSERT_TRUE(axis->SetBold(true));
  ASSERT_TRUE(axis->SetFontName("Serif"));
  KcFieldVariant value;
  bool flag = false;
  // A date-time axis keeps two label font groups, 24 and 25, and one SetBold call has to reach
  // both. The path names the group first and then the member inside it; member 3 is the bold flag.
  for (LONG group : {24, 25}) {
    KcDispIDArray path;
    path.Add(group);
    path.Add(3);
    ASSERT_TRUE(axis->GetPropertyFieldByPath(path, &value));
    ASSERT_TRUE(value.GetBoolean(flag));
    EXPECT_TRUE(flag) << group;
  }
  int state = -1;
  // The state sums up both groups in one number: 1 when both are bold and 2 when they disagree.
  // Code that treats the result as a plain yes or no would take a mixed axis for a bold one.
  axis->GetBold(&state);
  EXPECT_EQ(state, 1);
  CString face;
  EXPECT_EQ(axis->GetFontName(&face), 1);
  EXPECT_EQ(std::string(face), "Serif");
  // The minor group alone changes: mixed.
  ASSERT_NE(axis->SetSubPropertyBoolean(25, 3, false), nullptr);
  axis->GetBold(&state);
  EXPECT_EQ(state, 2);
  // A numeric axis reads and writes its one group, 21.
  auto* numeric = new KcCartesianAxisNode(0, 0);
  ASSERT_TRUE(numeric->SetItalic(true));
  EXPECT_NE(numeric->FindPropertyById(21), nullptr);
  numeric->GetItalic(&state);
  EXPECT_EQ(state, 1);
  numeric->Release();
  axis->Release();
}

TEST(AxisNodes, CartesianRecordsRoundTripAndOlderOnesConvert) {
  auto* axis = new KcCartesianAxisNode(1, 0);
  axis->SetName("Y1");
  axis->SetAutoLowerLimit(false);
  const Bytes written = NodeRecord(axis);
  KcDrawingNode* again = ReadNode(written);
  ASSERT_NE(again, nullptr);
  // Comparing the second record with the first covers each stored field at once, including those
  // that have no getter in this test.
  EXPECT_EQ(NodeRecord(again), written);
  EXPECT_EQ(std::string(again->GetClassName()), "numericYAxis");
  again->Release();

  // 0x0100: a constant 50 under 15 is 0.5 under 19.
  auto* older = new OlderAxis(0, 0);
  older->SetName("X1");
  // While the base constructor runs, a virtual call does not reach OlderAxis, so an info list
  // built then would lack 15 and 9. Dropping the list lets it be filled again through the override
  // before a value is set under an old id.
  older->FreePropertyInfos();
  ASSERT_NE(older->SetNumberProperty(15, 50), nullptr);
  // Apart from its version word and the old property, the record has the present layout, so it is
  // the word 0x0100 that selects the conversion. The number is divided by 100 on its way from 15
  // to 19, and nothing may stay behind under 15.
  KcDrawingNode* converted = ReadNode(WithCartesianVersion(older, 0x0100));
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->FindPropertyById(15), nullptr);
  EXPECT_EQ(NumberOf(converted, 19), 0.5);
  converted->Release();
  older->Release();

  // 0x0101 date-time: the face name under 9 is the minor labels' (25, 0).
  auto* flat = new OlderAxis(0, 2);
  flat->SetName("When");
  flat->FreePropertyInfos();
  ASSERT_NE(flat->SetTextProperty(9, "Mono"), nullptr);
  converted = ReadNode(WithCartesianVersion(flat, 0x0101));
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->FindPropertyById(9), nullptr);
  KcDispIDArray path;
  path.Add(25);
  path.Add(0);
  KcFieldVariant value;
  CString face;
  ASSERT_TRUE(converted->GetPropertyFieldByPath(path, &value));
  ASSERT_TRUE(value.GetString(face));
  EXPECT_EQ(std::string(face), "Mono");
  converted->Release();
  flat->Release();

  // A record without a default name takes the one of its alignment.
  auto* unnamed = new KcCartesianAxisNode(1, 0);
  // An id of 0 stands for no default name. A newly built axis has IDS_AXIS_NODE_NAME, as the first
  // test shows, so the Y axis name expected below can come only from the reading, which picks it
  // by alignment 1.
  unnamed->SetDefaultNameId(0, false);
  converted = ReadNode(NodeRecord(unnamed));
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->GetDefaultNameId(), static_cast<UINT>(IDS_Y_AXIS_NODE_NAME));
  converted->Release();
  unnamed->Release();

  ScriptedAnswers answers;
  korvane::ScopedModalResponder responder(answers);
  // Versions 0x0100 and 0x0101 are converted above, while 0x0103 is newer than the axis can read
  // and must be refused. The callback releases the node it gets, so a load that wrongly succeeds
  // does not leak it as well.
  EXPECT_TRUE(korbench_test::IsRefused(WithCartesianVersion(axis, 0x0103),
                                       [](CArchive& ar) { ReadNodeWithClass(ar)->Release(); }));
  korbench_test::ExpectEveryCutRefused(written, [](CArchive& ar) { ReadNodeWithClass(ar)->Release(); });
  axis->Release();
}

TEST(AxisNodes, ChartAxesAreNamedByTypeAndCompileToTheirElement) {
  auto* axis = new KcChartAxisNode(204);
  EXPECT_EQ(std::string(axis->GetName()), "ChartXLabelAxis");
  EXPECT_EQ(axis->IsChartAxis(), 1);
  EXPECT_EQ(axis->IsYAxis(), 0);
  // The chart server publishes the axis's properties.
  ASSERT_NE(axis->GetPropertyInfos(), nullptr);
  EXPECT_NE(axis->FindPropertyInfo(10), nullptr);
  const Bytes written = NodeRecord(axis);
  // The record ends with two version words and the element type as four bytes, low byte first: 00
  // 01, 00 01, CC 00 00 00 for type 204. A field added after the type, or a raised version,
  // changes this tail.
  EXPECT_TRUE(EndsWith(written, Cat({LE<uint16_t>(0x0100), LE<uint16_t>(0x0100), LE<uint32_t>(204)})));
  KcDrawingNode* again = ReadNode(written);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(NodeRecord(again), written);
  EXPECT_EQ(again->GetDefaultNameId(), static_cast<UINT>(IDS_CHART_X_LABEL_AXIS_NODE_NAME));
  again->Release();
  // A type that is no axis keeps the name it had.
  axis->SetDefaultNameId(4, true);
  EXPECT_EQ(axis->GetDefaultNameId(), static_cast<UINT>(IDS_CHART_X_LABEL_AXIS_NODE_NAME));
  KcCompileSceneContext context(0, 1);
  ASSERT_TRUE(axis->Compile(&context));
  EXPECT_EQ(Listing(context.GetStatements()),
            (std::vector<std::string>{"CreateChartAxis_or_LastCreationStmt", "properties"}));
  axis->Release();
}

// ------------------------------------------------------------------ charts

KcDataSetNode* ChartDataSet(const char* name, int seriesType, int pointType) {
  // Builds a chart data set with a link and a query name and, when asked, a series in the first
  // template level with a point inside it. A series type of 0 stops before the series, so the
  // point type is ignored then. The caller owns the result and must release it.
  auto* dataSet = new KcDataSetNode(303);
  dataSet->SetName(name);
  auto* link = new KcQueryLinkNode;
  dataSet->SetDataLink(link);
  link->Release();
  dataSet->SetQueryName("Orders");
  if (seriesType == 0) return dataSet;
  auto* series = new KcChartSeriesNode(seriesType);
  if (pointType != 0) {
    auto* point = new KcChartPointNode(pointType);
    // EXPECT is used here because the ASSERT macros return from the function without a value,
    // which does not compile in one that returns a pointer.
    EXPECT_TRUE(series->AddChild(point));
    point->Release();
  }
  EXPECT_TRUE(dataSet->GetTemplate()->GetLevelAt(0)->AddNode(series));
  series->Release();
  return dataSet;
}

TEST(ChartNodes, AChartTakesChartAxesAndChartDataSetsOnly) {
  auto* chart = new KcChartNode(106, IDS_AXIS_NODE_NAME);
  auto* cartesian = new KcCartesianAxisNode(0, 0);
  auto* chartAxis = new KcChartAxisNode(201);
  auto* plain = new KcDataSetNode;
  KcDataSetNode* charted = ChartDataSet("Data1", 0, 0);
  EXPECT_FALSE(chart->CanContain(nullptr));
  EXPECT_FALSE(chart->InsertChild(cartesian, nullptr));
  EXPECT_FALSE(chart->InsertChild(plain, nullptr));
  EXPECT_TRUE(chart->InsertChild(chartAxis, nullptr));
  EXPECT_TRUE(chart->InsertChild(charted, nullptr));
  // Of the four nodes offered, the chart accepted one axis and one data set, so each list holds
  // one name. A refused node must leave no trace in either.
  EXPECT_EQ(chart->GetAxisNames().GetCount(), 1);
  EXPECT_EQ(chart->GetDataSetNames().GetCount(), 1);
  EXPECT_TRUE(chart->PlacesChild(chartAxis));
  // The chart server publishes the chart's Center, Width and Height.
  KcPropertyInfoDLP location;
  EXPECT_EQ(chart->GetLocationInfos(&location), 1);
  EXPECT_TRUE(chart->SetLocation(KcDimension(1.0), KcDimension(2.0)));
  EXPECT_TRUE(chart->SetWidth(KcDimension(3.0)));
  // The width set through the location interface is stored as an ordinary property under id 2, so
  // both ways of reading it have to agree.
  EXPECT_EQ(NumberOf(chart, 2), 3.0);
  for (KcDrawingNode* node : std::vector<KcDrawingNode*>{cartesian, chartAxis, plain, charted}) node->Release();
  chart->Release();
}

TEST(ChartNodes, NamesComeFromTheElementTypeAndRecordsRoundTrip) {
  struct Case {
    KcDrawingNode* node;
    const char* name;
    uint32_t type;
  };
  // This chart is given a child before it goes into the table, so its round trip and its copy also
  // cover the record of a nested node.
  auto* chart = new KcChartNode(4);
  auto* axis = new KcChartAxisNode(201);
  EXPECT_TRUE(chart->InsertChild(axis, nullptr));
  axis->Release();
  // The name normally follows from the element type: 104 gives "PieChart3D". A name id passed to
  // the constructor wins over the type, which is why the chart of type 5 is called "Axis".
  const Case cases[] = {{chart, "PieChart", 4},
                        {new KcChartNode(104), "PieChart3D", 104},
                        {new KcChartNode(5, IDS_AXIS_NODE_NAME), "Axis", 5},
                        {new KcChartSeriesNode(401), "PieSeries", 401},
                        {new KcChartPointNode(503), "ColumnStyle", 503}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::string(c.node->GetName()), c.name);
    const Bytes written = NodeRecord(c.node);
    EXPECT_TRUE(EndsWith(written, Cat({LE<uint16_t>(0x0100), LE<uint32_t>(c.type)})));
    KcDrawingNode* again = ReadNode(written);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(NodeRecord(again), written);
    // The copy is made from the node that was read, not from the original. A field lost in either
    // the reading or the cloning therefore shows up as a difference from the first record.
    KcDrawingNode* copy = again->Clone();
    EXPECT_EQ(NodeRecord(copy), written);
    copy->Release();
    again->Release();
    c.node->Release();
  }
}

TEST(ChartNodes, AChartCompilesItsAxesAndItsDataSetInsideItsGlyphContext) {
  KcProjectDoc document;
  // The name has to be "Orders", the one ChartDataSet gives its data set, so that the compile
  // finds this query in the document.
  auto* query = new KcQuery("Orders");
  query->SetConnectionName("Demo");
  query->SetSql("select OrderId, X, Y from Orders");
  query->SetSqlMode(true);
  query->GetDiagram()->SetValid(false);
  ASSERT_TRUE(document.AddQuery(query));
  query->Release();

  auto* chart = new KcChartNode(106, IDS_AXIS_NODE_NAME);
  chart->SetName("Chart1");
  for (int type : {201, 202}) {
    auto* axis = new KcChartAxisNode(type);
    ASSERT_TRUE(chart->InsertChild(axis, nullptr));
    axis->Release();
  }
  KcDataSetNode* data = ChartDataSet("Data1", 403, 503);
  ASSERT_TRUE(chart->InsertChild(data, nullptr));
  chart->SetDocument(&document);

  // A fresh context for each mode keeps the statements of one turn out of the next. Run mode 1
  // adds a CreateQuery just before the data set; mode 0 leaves it out and is otherwise the same,
  // giving 16 kinds against 15.
  for (int runMode : {1, 0}) {
    SCOPED_TRACE(runMode);
    OutputRecorder output;
    KcCompileSceneContext context(runMode, 1);
    ASSERT_TRUE(chart->Compile(&context)) << (output.lines.empty() ? "" : output.lines[0].first);
    // The two glyph contexts nest. The chart opens the outer one right after its create statement,
    // and the data set opens and closes its own inside it. CompleteGraph follows the inner pop and
    // comes before the outer one, so the graph is completed while the chart's context is still
    // open.
    std::vector<std::string> expected = {"CreateChart", "PushGlyphContext", "properties", "InitGraph",
                                         "CreateChartAxis_or_LastCreationStmt", "properties",
                                         "CreateChartAxis_or_LastCreationStmt", "properties"};
    if (runMode == 1) expected.push_back("CreateQuery");
    for (const char* kind : {"CreateChartDataSet", "PushGlyphContext", "properties", "InitDataSet",
                             "PopGlyphContext", "CompleteGraph", "PopGlyphContext"})
      expected.push_back(kind);
    EXPECT_EQ(Listing(context.GetStatements()), expected);
  }

  // Without a point the data set names itself and the chart fails.
  KcDrawingNode* series = data->GetTemplate()->GetLevelAt(0)->GetChildren().GetHead();
  // Naming the class in the call switches off virtual dispatch, so the plain group version runs
  // even if the series overrides it. The series stays in the template, now without its point.
  static_cast<KcGroupNode*>(series)->KcGroupNode::RemoveAllChildren();
  OutputRecorder output;
  KcCompileSceneContext context(1, 1);
  EXPECT_FALSE(chart->Compile(&context));
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_NE(output.lines[0].first.find("Data1"), std::string::npos);
  data->Release();
  chart->Release();
}

// ------------------------------------------------------------ connection points

TEST(ConnectionPoints, NamesChildrenAndTheEndThatMovesWithTheLocation) {
  auto* connector = new KcConnectionPointNode(24);
  connector->SetName("Cn 1");
  EXPECT_EQ(std::string(connector->GetClassName()), "straightConnector");
  CStringArray names;
  connector->AppendName(names);
  // The four names are the connector's own and three made from it with the prefixes _From, _To and
  // _Link. The space of "Cn 1" is dropped in them, and the matching below ignores case but refuses
  // an unknown prefix.
  ASSERT_EQ(names.GetSize(), 4);
  EXPECT_EQ(std::string(names[3]), "_LinkCn1");
  for (const char* name : {"cn1", "_linkCN1", "_FromCn1", "_TOcn1"}) EXPECT_TRUE(connector->MatchesName(name)) << name;
  EXPECT_FALSE(connector->MatchesName("_OverCn1"));

  // The same class serves the bare point (23) and the connectors (24 and 25). The type decides
  // what is allowed: the point takes neither children nor names for its ends and has no start to
  // move.
  auto* point = new KcConnectionPointNode(23);
  EXPECT_EQ(std::string(point->GetName()), "ConnectionPoint");
  auto* box = new KcRectangleNode;
  EXPECT_FALSE(point->CanContain(box));
  EXPECT_FALSE(point->AcceptsContent(1043));
  EXPECT_FALSE(point->CanMoveStartPoint());
  EXPECT_TRUE(connector->AcceptsContent(1043));
  EXPECT_TRUE(connector->InsertChild(box, nullptr));
  box->Release();

  // The end point moves by the change of the location.
  ASSERT_TRUE(connector->SetLocation(KcDimension(1.0), KcDimension(1.0)));
  // The end is read after the first move, so just the second one counts: from (1, 1) to (3, 4) is
  // a change of (2, 3), which is added to whatever the end was before.
  const KcWPoint before = connector->GetConnectorEndPoint();
  ASSERT_TRUE(connector->SetLocation(KcDimension(3.0), KcDimension(4.0)));
  EXPECT_EQ(connector->GetConnectorEndPoint(), KcWPoint(before.x + 2, before.y + 3));
  KcWPoint end;
  // GetEndPoint answers with the location, (3, 4), and not with the point that
  // GetConnectorEndPoint returned above. The two are different ends of the connector and must not
  // be swapped.
  ASSERT_TRUE(connector->GetEndPoint(&end));
  EXPECT_EQ(end, KcWPoint(3, 4));

  // Names of the ends: typed text resolves, a formula does not.
  ASSERT_TRUE(connector->SetFromName("A"));
  CString name;
  bool resolved = false;
  ASSERT_TRUE(connector->GetFromName(&name, &resolved));
  EXPECT_TRUE(resolved);
  EXPECT_EQ(std::string(name), "A");
  EXPECT_FALSE(connector->GetToName(&name, &resolved));
  // The straight connector refuses an attach point, whereas the elbow in the record test below
  // accepts one.
  EXPECT_FALSE(connector->SetFromAttachPoint(2));
  EXPECT_FALSE(point->SetFromName("A"));
  point->Release();
  connector->Release();
}

// A connector that still describes a flat pen colour under 4.
class OlderConnector : public KcConnectionPointNode {
 public:
  using KcConnectionPointNode::KcConnectionPointNode;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override {
    if (!KcConnectionPointNode::FillPropertyInfos(infos)) return false;
    auto* color = new KcPropertyInfo("OldLineColor", 4, KcSFFloat(0.0), VT_R8);
    infos->AddTail(color);
    color->Release();
    return true;
  }
};

// The grip view of a test canvas 300 units high: world (x, y) is device
// (x, 300 - y).
class TestCanvasView : public KcGripView {
 public:
  bool WorldToDevice(const KcWPoint& world, CPoint* device) const override {
    device->x = static_cast<LONG>(world.x);
    // The y axis is turned over: world y 125 becomes device y 175. The cast drops fractions, so
    // 30.7 becomes 269 (from 269.3) and comes back as 31. A round trip can thus shift a point by
    // less than one unit.
    device->y = static_cast<LONG>(300 - world.y);
    return true;
  }
  bool DeviceToWorld(const CPoint& device, KcWPoint* world) const override {
    world->Set(device.x, 300 - device.y);
    return true;
  }
};

// A connector's grips stand on its link's route as it is now: its end
// moved after the link was last placed, and the end grip is where the end
// now stands.
TEST(ConnectionPoints, RouteGripsFollowTheEndsAsTheyStandNow) {
  gpk_test::Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(300, 300);
  gpk_test::Ref<gpk_test::TestBox> from(new gpk_test::TestBox(canvas, KcWBox(10, 10, 50, 50)));
  gpk_test::Ref<gpk_test::TestBox> to(new gpk_test::TestBox(canvas, KcWBox(200, 200, 250, 250)));
  gpk_test::CollectingContext context;
  gpk_test::Ref<KcStraightCPObj> point(new KcStraightCPObj(canvas));
  gpk_test::Ref<KcLinkObj> link(point->CreateLink(&context, from, to));
  ASSERT_NE(link.get(), nullptr);
  // Plotting places the link while the second box is still centred on (225, 225). The move that
  // follows leaves that placed route out of date, which is the situation the test needs.
  link->PlotLine(canvas);
  const KcWPoint down(0, -100);
  to->Move(&down);

  auto* connector = new KcConnectionPointNode(24);
  TestCanvasView view;
  KcGripDLP grips;
  // The grips have to come from the boxes' present places. The move took the second box to y 100
  // to 150, so its centre is (225, 125); a grip near (225, 225) would show that the stale route
  // had been used.
  connector->CreateGrips(&view, &grips, point);
  ASSERT_EQ(grips.GetCount(), 2);
  EXPECT_EQ(grips.GetHead()->GetKind(), 8u);
  EXPECT_EQ(grips.GetTail()->GetKind(), 9u);
  EXPECT_NEAR(grips.GetHead()->GetPoint().x, 30, 1);
  EXPECT_NEAR(grips.GetHead()->GetPoint().y, 30, 1);
  EXPECT_NEAR(grips.GetTail()->GetPoint().x, 225, 1);
  EXPECT_NEAR(grips.GetTail()->GetPoint().y, 125, 1);
  // The grips are dropped while the connector and the view they were made for still exist. The
  // link is likewise disconnected while both boxes are still held.
  grips.RemoveAll();
  connector->Release();
  link->Disconnect();
}

TEST(ConnectionPoints, RecordsRoundTripAndOlderOnesConvert) {
  auto* elbow = new KcConnectionPointNode(25);
  elbow->SetName("Elbow");
  ASSERT_TRUE(elbow->SetToAttachPoint(3));
  ASSERT_TRUE(elbow->SetStartPoint(KcWPoint(1.5, -0.5)));
  const Bytes written = NodeRecord(elbow);
  // The point is stored on its own to get its exact bytes, both for comparing the end of the
  // record and for its length, which the cuts below need.
  const Bytes point = Store([&](CArchive& ar) { KcWPoint(1.5, -0.5).Serialize(ar); });
  EXPECT_TRUE(EndsWith(written, Cat({LE<uint16_t>(0x0103), LE<uint32_t>(25), point})));
  KcDrawingNode* again = ReadNode(written);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(NodeRecord(again), written);
  KcDrawingNode* copy = again->Clone();
  EXPECT_EQ(NodeRecord(copy), written);
  copy->Release();
  again->Release();

  // 0x0101 stored no end point: the location plus (-2, 2).
  auto* straight = new KcConnectionPointNode(24);
  ASSERT_TRUE(straight->SetEndPoint(KcWPoint(3, 4)));
  const Bytes full = NodeRecord(straight);
  // The connector's own part of the record is its version word (2 bytes), its type (4 bytes) and
  // the point. This length is used for three cuts below, so a field added to the connector's
  // record must be added here too.
  const size_t tail = 2 + 4 + point.size();
  Bytes older(full.begin(), full.end() - static_cast<std::ptrdiff_t>(tail));
  // The spliced record ends after the type, as version 0x0101 has no point. With the location at
  // (3, 4), the reader works out (3 - 2, 4 + 2) = (1, 6). The cast gives null both for a failed
  // read and for a node of another class.
  auto* converted = dynamic_cast<KcConnectionPointNode*>(ReadNode(Cat({older, LE<uint16_t>(0x0101), LE<uint32_t>(24)})));
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->GetConnectorEndPoint(), KcWPoint(1, 6));
  converted->Release();
  straight->Release();

  // 0x0102: the flat pen colour under 4 moves to (20, 100).
  auto* flat = new OlderConnector(25);
  ASSERT_NE(flat->SetNumberProperty(4, 255), nullptr);
  const Bytes flatRecord = NodeRecord(flat);
  Bytes head(flatRecord.begin(), flatRecord.end() - static_cast<std::ptrdiff_t>(tail));
  // The point belongs to the elbow above, but another well-formed one would serve as well, since
  // this case looks at the colour alone. The number 255 must arrive unchanged in member 100 of
  // group 20.
  KcDrawingNode* moved = ReadNode(Cat({head, LE<uint16_t>(0x0102), LE<uint32_t>(25), point}));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->FindPropertyById(4), nullptr);
  KcDispIDArray path;
  path.Add(20);
  path.Add(100);
  KcFieldVariant value;
  double color = 0;
  ASSERT_TRUE(moved->GetPropertyFieldByPath(path, &value));
  ASSERT_TRUE(value.GetFloat(color));
  EXPECT_EQ(color, 255);
  moved->Release();
  flat->Release();

  ScriptedAnswers answers;
  korvane::ScopedModalResponder responder(answers);
  // This is the elbow's record with its version raised from the present 0x0103 to 0x0104 and the
  // rest left alone, so the refusal can rest on nothing but the version.
  EXPECT_TRUE(korbench_test::IsRefused(Cat({Bytes(written.begin(), written.end() - static_cast<std::ptrdiff_t>(tail)),
                                            LE<uint16_t>(0x0104), LE<uint32_t>(25), point}),
                                       [](CArchive& ar) { ReadNodeWithClass(ar)->Release(); }));
  korbench_test::ExpectEveryCutRefused(written, [](CArchive& ar) { ReadNodeWithClass(ar)->Release(); });
  elbow->Release();
}

// ------------------------------------------------------------------ crosstabs

TEST(Crosstabs, AStrangeChildIsAnErrorAndTheBoxFollowsTheAlignment) {
  auto* crosstab = new KcCrosstabNode;
  crosstab->SetName("X3");
  auto* note = new KcTextNode;
  note->SetName("Note");
  EXPECT_FALSE(crosstab->InsertChild(note, nullptr));
  auto* tableRow = new KcTableRowNode;
  EXPECT_FALSE(crosstab->InsertChild(tableRow, nullptr));
  tableRow->Release();
  // A child that came in by another way is reported and nothing is emitted.
  ASSERT_TRUE(crosstab->AddChild(note));
  note->Release();
  OutputRecorder output;
  KcCompileSceneContext context(1, 1);
  // The compile returns true although it reported an error and emitted nothing. A caller that
  // wants to know whether the crosstab was sound has to look at the error count as well.
  EXPECT_TRUE(crosstab->Compile(&context));
  EXPECT_EQ(context.GetErrorCount(), 1);
  EXPECT_TRUE(context.GetStatements() == nullptr || context.GetStatements()->IsEmpty());

  // The location is the upper side's point the alignment names.
  struct Case {
    int alignment;
    double x;
  };
  // The box runs from x 1 to 3 with its upper side at y 6. Alignment 0 puts the location at the
  // left corner (1, 6), 1 at the right corner (3, 6) and 2 in the middle (2, 6). Values from 3 on
  // are not accepted, as the check after the loop shows for 3.
  for (const Case& c : {Case{0, 1.0}, Case{1, 3.0}, Case{2, 2.0}}) {
    ASSERT_TRUE(crosstab->SetHorzAlignment(c.alignment));
    ASSERT_TRUE(crosstab->SetBounds(KcWBox(1.0, 5.0, 3.0, 6.0)));
    KcFieldVariant value;
    KcWPoint location;
    ASSERT_TRUE(crosstab->GetPropertyField(1, &value));
    ASSERT_TRUE(value.GetPoint(location));
    EXPECT_EQ(location, KcWPoint(c.x, 6.0)) << c.alignment;
  }
  EXPECT_FALSE(crosstab->SetHorzAlignment(3));

  auto* cell = new KcCrosstabCellNode;
  EXPECT_FALSE(cell->SetColumnSpan(0));
  EXPECT_TRUE(cell->SetColumnSpan(2));
  EXPECT_TRUE(cell->IsNavigable());
  auto* row = new KcCrosstabRowNode;
  EXPECT_TRUE(row->InsertChild(cell, nullptr));
  auto* tableCell = new KcTableCellNode;
  EXPECT_FALSE(row->InsertChild(tableCell, nullptr));
  tableCell->Release();
  cell->Release();
  crosstab->Release();
  row->Release();
}

TEST(Crosstabs, RecordsRoundTripAndTheOlderCellClassReadsAsACell) {
  auto* crosstab = new KcCrosstabNode;
  crosstab->SetName("X1");
  auto* row = new KcCrosstabRowNode;
  auto* cell = new KcCrosstabCellNode;
  ASSERT_TRUE(row->InsertChild(cell, nullptr));
  ASSERT_TRUE(crosstab->InsertChild(row, nullptr));
  cell->Release();
  row->Release();
  // The record of the crosstab takes in its row and the row's cell, so this one comparison covers
  // the whole tree.
  const Bytes written = NodeRecord(crosstab);
  EXPECT_TRUE(EndsWith(written, LE<uint16_t>(0x0100)));
  KcDrawingNode* again = ReadNode(written);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(NodeRecord(again), written);
  again->Release();
  // Class 42 reads as a cell and is written as class 7.
  auto* lone = new KcCrosstabCellNode;
  Bytes cellRecord = NodeRecord(lone);
  // Byte 2 of a record holds the class number. Replacing it turns the cell's record into one of
  // the older class with the same body, which also shows that both classes share one layout.
  cellRecord[2] = 42;
  KcDrawingNode* read = ReadNode(cellRecord);
  ASSERT_NE(dynamic_cast<KcCrosstabCellNode*>(read), nullptr);
  EXPECT_EQ(NodeRecord(read), NodeRecord(lone));
  read->Release();
  lone->Release();
  ScriptedAnswers answers;
  korvane::ScopedModalResponder responder(answers);
  korbench_test::ExpectEveryCutRefused(written, [](CArchive& ar) { ReadNodeWithClass(ar)->Release(); });
  crosstab->Release();
}

// ------------------------------------------------------------ spatial index

// A rectangle of the template placed at pt(x, y) of the columns named, or
// at a constant point for empty names.
void PlaceAt(KcDataSetNode* data, const char* name, const char* x, const char* y) {
  auto* box = new KcRectangleNode;
  box->SetName(name);
  // Property 1 is the location. A failing ASSERT in this helper leaves the helper only; the test
  // that called it goes on.
  const KcPropertyInfo* info = box->FindPropertyInfo(1);
  ASSERT_NE(info, nullptr);
  // An empty name selects the constant location, whose formula reads no column. Otherwise each
  // coordinate looks up its own column, so a box reads one column or two depending on the names
  // given.
  if (*x == 0) {
    ASSERT_NE(box->SetPointFormula(info, new KcPftnConstant(KcWPoint(1, 1))), nullptr);
  } else {
    ASSERT_NE(box->SetPointFormula(info, new KcPftnPoint(new KcNftnLookup(x), new KcNftnLookup(y))), nullptr);
  }
  ASSERT_TRUE(data->GetTemplate()->GetLevelAt(0)->AddNode(box));
  box->Release();
}

TEST(SpatialIndex, ADataSetIsIndexedByTheOneColumnItsLocationsRead) {
  struct Case {
    const char* what;
    std::vector<std::vector<const char*>> boxes;
    bool yAxis;
    const char* column;
  };
  // Column names are compared without regard to case, so "x" and "X" count as one. A second
  // column, a location that reads no column, or a graph without a Y axis each lead to an empty
  // result.
  const Case cases[] = {
      {"one column", {{"A", "X", "X"}}, true, "X"},
      {"the same column twice", {{"A", "X", "X"}, {"B", "x", "X"}}, true, "X"},
      {"two columns", {{"A", "X", "X"}, {"B", "Y", "Y"}}, true, ""},
      {"a constant location", {{"A", "X", "X"}, {"B", "", ""}}, true, ""},
      {"a graph of one axis", {{"A", "X", "X"}}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* graph = new KcRectangleGraphNode;
    graph->SetName("Graph1");
    auto* xAxis = new KcCartesianAxisNode(0, 0);
    xAxis->SetName("X1");
    ASSERT_TRUE(graph->InsertChild(xAxis, nullptr));
    xAxis->Release();
    if (c.yAxis) {
      auto* yAxis = new KcCartesianAxisNode(1, 0);
      yAxis->SetName("Y1");
      ASSERT_TRUE(graph->InsertChild(yAxis, nullptr));
      yAxis->Release();
    }
    auto* data = new KcDataSetNode;
    data->SetName("Data1");
    auto* link = new KcQueryLinkNode;
    data->SetDataLink(link);
    link->Release();
    // The link starts with a wrong column on purpose. Without it, the cases that expect an empty
    // column would pass even if the compile wrote nothing; with it, they prove that an earlier
    // value is cleared. The link is still alive here because the data set holds it.
    link->SetSpatialIndexColumn("Stale");
    for (const auto& box : c.boxes) PlaceAt(data, box[0], box[1], box[2]);
    ASSERT_TRUE(graph->InsertChild(data, nullptr));
    OutputRecorder output;
    KcCompileSceneContext context(1, 1);
    // The result of the compile is not checked, since what counts here is the column it leaves in
    // the link.
    data->Compile(&context);
    CString column;
    link->GetSpatialIndexColumn(column);
    EXPECT_EQ(std::string(column), c.column);
    data->Release();
    graph->Release();
  }
}

TEST(SpatialIndex, ThePaletteItemNumbersDataSetsInTheirGroup) {
  KcDataSetFactory factory;
  EXPECT_EQ(std::string(factory.GetName()), "DataSet");
  KcProjectDoc document;
  EXPECT_EQ(factory.CreateNode(&document, nullptr), nullptr);
  auto* graph = new KcRectangleGraphNode;
  graph->SetName("Graph1");
  auto* link = new KcQueryLinkNode;
  link->SetQueryByName("Orders");
  // The factory puts the new node into the graph itself, and this has to happen before the second
  // call, because the number in the name depends on the data sets already in the group. The link
  // passed in brings its query name along; a null link is accepted too. The caller still releases
  // the returned nodes.
  KcDataSetNode* first = factory.CreateDataSetNode(&document, graph, link);
  KcDataSetNode* second = factory.CreateDataSetNode(&document, graph, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::string(first->GetName()), "DataSet1");
  EXPECT_EQ(std::string(second->GetName()), "DataSet2");
  EXPECT_EQ(std::string(first->GetQueryName()), "Orders");
  EXPECT_EQ(first->GetDocument(), &document);
  EXPECT_EQ(graph->GetDataSetNames().GetCount(), 2);
  // A chart takes no plain data set.
  auto* chart = new KcChartNode(106);
  EXPECT_EQ(factory.CreateDataSetNode(&document, chart, nullptr), nullptr);
  chart->Release();
  first->Release();
  second->Release();
  link->Release();
  graph->Release();
}

// ------------------------------------------------------------ rectangle graphs

TEST(AxisNodes, ARectangleGraphLocatesByTheAxisPairsItsTemplatesUse) {
  auto* graph = new KcRectangleGraphNode;
  graph->SetName("Graph1");
  std::vector<KcCartesianAxisNode*> axes;
  for (const auto& [name, y] : std::vector<std::pair<const char*, int>>{{"X1", 0}, {"Y1", 1}, {"Y2", 1}}) {
    auto* axis = new KcCartesianAxisNode(0, 0);
    // Each axis is built as an X axis and then turned by its alignment, where 1 makes it a Y axis.
    // The type given to the constructor is therefore not final.
    axis->SetAlignment(y);
    axis->SetName(name);
    ASSERT_TRUE(graph->InsertChild(axis, nullptr));
    // The vector holds bare pointers without a reference of its own. They stay valid after the
    // Release below because the graph keeps the axes.
    axes.push_back(axis);
    axis->Release();
  }
  EXPECT_FALSE(graph->HasFixedCartesianAxes());
  auto* data = new KcDataSetNode;
  data->SetName("Data1");
  KcDrawingLevel* rows = data->GetTemplate()->GetLevelAt(0);
  // Two boxes share the X axis and differ in their Y axis, so the graph needs one locator for each
  // pair in use: X1 with Y1 and X1 with Y2, in the order in which the boxes were added.
  for (KcCartesianAxisNode* yAxis : {axes[1], axes[2]}) {
    auto* box = new KcRectangleNode;
    box->SetName(CString("On") + yAxis->GetName());
    ASSERT_TRUE(rows->AddNode(box, axes[0], yAxis));
    box->Release();
  }
  ASSERT_TRUE(graph->InsertChild(data, nullptr));
  data->Release();
  OutputRecorder output;
  KcCompileSceneContext context(0, 1);
  // The data set has no link: it fails after the graph's own statement.
  graph->Compile(&context);
  ASSERT_NE(context.GetStatements(), nullptr);
  const KcStmtCreateRectGraph* created = nullptr;
  // The list is searched instead of taking its head, and the loop keeps the last match. The null
  // check below fails when the graph emitted no statement of its own.
  for (POSITION position = context.GetStatements()->GetHeadPosition(); position != nullptr;)
    if (auto* statement = dynamic_cast<const KcStmtCreateRectGraph*>(context.GetStatements()->GetNext(position)))
      created = statement;
  ASSERT_NE(created, nullptr);
  std::vector<std::string> pairs;
  for (POSITION position = created->GetLocators()->GetHeadPosition(); position != nullptr;) {
    const auto* locator = dynamic_cast<const KcCartesianAxisLocator*>(created->GetLocators()->GetNext(position));
    ASSERT_NE(locator, nullptr);
    pairs.push_back(std::string(locator->GetXAxisName()) + "," + std::string(locator->GetYAxisName()));
  }
  EXPECT_EQ(pairs, (std::vector<std::string>{"X1,Y1", "X1,Y2"}));
  // One X and one Y axis whose limits are fixed make fixed cartesian axes.
  graph->RemoveChild(axes[2]);
  EXPECT_FALSE(graph->HasFixedCartesianAxes());
  // Both limits of both axes have to be fixed before the graph reports fixed cartesian axes.
  for (KcCartesianAxisNode* axis : {axes[0], axes[1]}) {
    ASSERT_TRUE(axis->SetAutoLowerLimit(false));
    ASSERT_TRUE(axis->SetAutoUpperLimit(false));
  }
  EXPECT_TRUE(graph->HasFixedCartesianAxes());
  graph->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
