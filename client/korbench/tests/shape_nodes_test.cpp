// The shape nodes: grips, the geometry protocol of shapes, the walks that
// collect child nodes and what a formula may name, data sets and their
// axes, and wormholes with their settings, records, compile, click action,
// factory and dialog.
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "axl/functions/number_functions.h"
#include "axl/tests/heap_meter.h"
#include "axl/stmts/create_wormhole_stmt.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/event_method.h"
#include "axl/stmts/property_stmts.h"
#include "axl/world/glyph_factory.h"
#include "axl/world/wormhole_obj.h"
#include "client/korbench/actions/action_kinds.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/vertex_functions.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/layout_nodes.h"
#include "client/korbench/nodes/selection_node.h"
#include "gpk/objects/picture_obj.h"
#include "gpk/objects/ellipse_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/field_variant.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/grip.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/node_visitors.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/props/param_dependency.h"
#include "client/korbench/props/property_value.h"
#include "gpk/props/variable.h"
#include "client/korbench/nodes/groups/table_nodes.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/column.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/composite_lines.h"
#include "client/korbench/tests/studio_test_support.h"
#include "datapak/string_list.h"
#include "gpk/props/file_format_exception.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::Bytes;
using korbench_test::Cat;
using korbench_test::LE;
using korbench_test::Load;
using korbench_test::ScriptedAnswers;
using korbench_test::Store;

// World (x, y) shows at device (x, -y): enough to place grips.
class FlipView : public KcGripView {
 public:
  // The casts drop fractions, so the squares compared here sit on whole world coordinates. World y
  // grows upward and device y downward, hence the sign change. The true result tells the caller
  // that the point could be mapped.
  bool WorldToDevice(const KcWPoint& world, CPoint* device) const override {
    device->x = static_cast<LONG>(world.x);
    device->y = static_cast<LONG>(-world.y);
    return true;
  }
  // The inverse of WorldToDevice for whole coordinates: device (100, 50) gives world (100, -50)
  // again.
  bool DeviceToWorld(const CPoint& device, KcWPoint* world) const override {
    world->Set(device.x, -device.y);
    return true;
  }
};

// The caller gets the reference that comes with new and has to release it, even after a list or a
// parent has taken the node. That is why many tests call Release right after adding.
KcRectangleNode* Rect(const char* name) {
  auto* node = new KcRectangleNode;
  node->SetName(name);
  return node;
}

// GetNext returns the current entry and moves the position on, so the position becomes null after
// the tail. The names are copied into strings and do not depend on the nodes afterwards.
std::vector<std::string> Names(const KcDrawingNodeDLP& nodes) {
  std::vector<std::string> names;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;)
    names.emplace_back(nodes.GetNext(position)->GetName());
  return names;
}

TEST(Grips, ASquareAroundTheDevicePointIsHitInsideIt) {
  FlipView view;
  auto* grip = new KcGrip(&view, nullptr, 0, KcWPoint(100, -50));
  CRect rect;
  ASSERT_TRUE(grip->GetScreenRect(&rect));
  // World (100, -50) shows at device (100, 50). The square reaches 3 pixels to each side and its
  // right and bottom edges are exclusive: 100 - 3 = 97 up to 100 + 3 + 1 = 104, likewise 47 to 54,
  // which makes 7 by 7 pixels.
  EXPECT_EQ(rect, CRect(97, 47, 104, 54));
  EXPECT_FALSE(grip->GetScreenRect(nullptr));
  EXPECT_TRUE(grip->HitTest(CPoint(103, 53)));
  EXPECT_TRUE(grip->HitTest(CPoint(97, 47)));
  // Hits follow the half-open rectangle: column 97 and column 103 are inside, column 104 is the
  // first one outside.
  EXPECT_FALSE(grip->HitTest(CPoint(104, 50)));
  KcGripDLP grips;
  grips.AddTail(grip);
  // The list holds the grip with a reference of its own, so the local one can go while the checks
  // below still use the grip through the list.
  grip->Release();
  EXPECT_TRUE(grips.ContainsRect(CRect(97, 47, 104, 54)));
  // One row more than the grip's square is enough for a miss, even though this rectangle covers
  // the whole square.
  EXPECT_FALSE(grips.ContainsRect(CRect(97, 47, 104, 55)));
}

// Grips inverted as one region leave every pixel as inverting their
// squares one by one does (each distinct square once), where squares
// overlap as well, and a second time restore the picture.
TEST(Grips, SquaresInvertedTogetherMatchThemInvertedOneByOneAndTwiceRestoreThePicture) {
  constexpr int kWidth = 64;
  constexpr int kHeight = 48;
  // A striped picture on a memory bitmap, as 0xRRGGBB pixels.
  struct Sheet {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Sheet() {
      dc.CreateCompatibleDC(nullptr);
      // One plane of 32 bits keeps each colour exact, so an inverted pixel can be compared with
      // the one it came from without rounding.
      bitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
      old = dc.SelectObject(&bitmap);
      // Stripes of 4 pixels. At x = 8 the colour is (32, 231, 40), the last from 296 % 256. The
      // last stripe, x = 60, gives 240 and 75, so red and green stay within 0 to 255 without a
      // modulus.
      for (int x = 0; x < kWidth; x += 4)
        dc.FillSolidRect(x, 0, 4, kHeight, RGB(x * 4, 255 - x * 3, (x * 37) % 256));
    }
    // Members are destroyed in reverse order, the bitmap before the device context. A bitmap
    // cannot be deleted while it is selected into a context, so the former one is selected back
    // first.
    ~Sheet() { dc.SelectObject(old); }
    // Pixels are listed row by row, so pixel (x, y) is at index y * kWidth + x. The reports and
    // the spot checks below compute with this.
    std::vector<COLORREF> Pixels() {
      std::vector<COLORREF> pixels;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(dc.GetPixel(x, y));
      return pixels;
    }
  };
  FlipView view;
  KcGripDLP grips;
  // Apart, overlapping by a few pixels, the same square twice, one partly
  // and one wholly outside the picture.
  for (const KcWPoint& point : {KcWPoint(10, -10), KcWPoint(14, -12), KcWPoint(18, -10), KcWPoint(30, -30),
                               KcWPoint(30, -30), KcWPoint(31, -31), KcWPoint(62, -46), KcWPoint(200, -200)}) {
    auto* grip = new KcGrip(&view, nullptr, 0, point);
    grips.AddTail(grip);
    grip->Release();
  }
  Sheet one;
  // Taken before anything is drawn; both the check of the oracle and the final comparison after
  // the second inversion need the untouched picture.
  const std::vector<COLORREF> picture = one.Pixels();
  {
    // The oracle: each distinct square filled with an inverting brush.
    CBrush* oldBrush = static_cast<CBrush*>(one.dc.SelectStockObject(BLACK_BRUSH));
    CPen* oldPen = static_cast<CPen*>(one.dc.SelectStockObject(NULL_PEN));
    // R2_NOT inverts what is already on the sheet whatever colour the brush has, and the null pen
    // selected above leaves the squares without an outline.
    const int oldRop = one.dc.SetROP2(R2_NOT);
    std::vector<CRect> drawn;
    for (POSITION position = grips.GetHeadPosition(); position != nullptr;) {
      const KcGrip* grip = grips.GetNext(position);
      CRect rect;
      ASSERT_TRUE(grip->GetScreenRect(&rect));
      // The two grips at (30, -30) give the same square. Drawn twice it would cancel itself out,
      // so a square that was drawn already is skipped.
      if (std::find(drawn.begin(), drawn.end(), rect) != drawn.end()) continue;
      drawn.push_back(rect);
      grip->Draw(&one.dc);
    }
    one.dc.SetROP2(oldRop);
    one.dc.SelectObject(oldPen);
    one.dc.SelectObject(oldBrush);
  }
  const std::vector<COLORREF> expected = one.Pixels();
  // Guards the comparison: if the oracle had drawn nothing, an InvertSquares that does nothing
  // would pass as well.
  ASSERT_NE(expected, picture);

  Sheet together;
  grips.InvertSquares(&together.dc);
  const std::vector<COLORREF> inverted = together.Pixels();
  size_t differing = 0;
  for (size_t i = 0; i < inverted.size(); ++i)
    if (inverted[i] != expected[i]) {
      // At most five pixels are reported one by one, while the count goes on for the check after
      // the loop. A wrong region could otherwise fill the log with up to 64 * 48 = 3072 failures.
      if (++differing <= 5)
        ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << ": " << std::hex << inverted[i] << " not "
                      << expected[i];
    }
  EXPECT_EQ(differing, 0u);
  // Where two squares overlap the picture shows through; inside one alone
  // it is inverted.
  EXPECT_EQ(together.dc.GetPixel(13, 10), one.dc.GetPixel(13, 10));
  // The grip at (10, 10) covers columns 7 to 13 and the one at (14, 12) columns 11 to 17 and rows
  // 9 to 15. Pixel (13, 10) lies in both and is inverted twice; pixel (8, 10) lies in the first
  // alone.
  EXPECT_EQ(inverted[10 * kWidth + 13], picture[10 * kWidth + 13]);
  EXPECT_NE(inverted[10 * kWidth + 8], picture[10 * kWidth + 8]);
  grips.InvertSquares(&together.dc);
  EXPECT_EQ(together.Pixels(), picture);
}

TEST(Grips, BoxGripsRunFromTopLeftToBottomRight) {
  FlipView view;
  KcGripDLP grips;
  AddBoxGrips(&view, nullptr, KcWBox(0, 0, 4, 2), &grips);
  // The 3 by 3 points of the box without its centre (2, 1), row by row from the top, which is the
  // larger y in world coordinates. The position in this list is also the kind a grip must have.
  const std::vector<std::pair<double, double>> expected = {{0, 2}, {2, 2}, {4, 2}, {0, 1},
                                                           {4, 1}, {0, 0}, {2, 0}, {4, 0}};
  ASSERT_EQ(grips.GetCount(), 8);
  UINT kind = 0;
  // The kind counts along with the position and indexes the expected points; the assertion on the
  // count above keeps it below 8.
  for (POSITION position = grips.GetHeadPosition(); position != nullptr; ++kind) {
    const KcGrip* grip = grips.GetNext(position);
    EXPECT_EQ(grip->GetKind(), kind);
    EXPECT_EQ(grip->GetPoint().x, expected[kind].first) << kind;
    EXPECT_EQ(grip->GetPoint().y, expected[kind].second) << kind;
  }
}

// ---------------------------------------------------------------- geometry

// A rectangle whose height can be refused, or that sizes by its radius.
class TestShape : public KcRectangleNode {
 public:
  bool refuseHeight = false;
  bool byRadius = false;
  double radius = 0;
  // One flag switches three answers together: a shape sized by its radius offers neither width nor
  // height for setting.
  bool CanSetWidth() const override { return !byRadius; }
  bool CanSetHeight() const override { return !byRadius; }
  bool SizesByRadius() const override { return byRadius; }
  // The && leaves the base class uncalled when the height is refused, so the height stored in the
  // node stays as it was.
  bool SetHeight(const KcDimension& height) override { return !refuseHeight && KcRectangleNode::SetHeight(height); }
  // Notes the radius in inches and stores nothing in the node itself, so the test can read from
  // the field what Resize asked for.
  bool SetRadius(const KcDimension& r) override {
    radius = r.Inches();
    return true;
  }
};

// A missing location is reported as a failed expectation but does not stop the calling test.
KcWPoint Location(KcShapeNode* node) {
  KcWPoint point;
  EXPECT_TRUE(node->GetLocation(&point));
  return point;
}

TEST(ShapeGeometry, ShapesMoveAndResizeThroughTheirLocationAndPutItBackOnFailure) {
  auto* shape = new TestShape;
  shape->SetName("S");
  EXPECT_TRUE(shape->CanMove());
  ASSERT_TRUE(shape->SetBounds(KcWBox(0, 0, 4, 2)));
  // A rectangle's location is the centre of its bounds: (0, 0)-(4, 2) gives (2, 1). MoveBy then
  // adds its offset to that, which makes (3, 0).
  EXPECT_EQ(Location(shape), KcWPoint(2, 1));
  ASSERT_TRUE(shape->MoveBy(KcWPoint(1, -1)));
  EXPECT_EQ(Location(shape), KcWPoint(3, 0));

  // A centre 1e-11 from the axis counts as on it.
  ASSERT_TRUE(shape->Resize(KcWBox(1, -1 + 2e-11, 5, 1), KcWBox(1, -1, 9, 1), true, true));
  // The old box runs from y = -1 + 2e-11 to 1, so its centre is at 1e-11 instead of 0. The new box
  // runs from x = 1 to 9 with its centre at 5, and the node must land exactly on (5, 0).
  EXPECT_EQ(Location(shape), KcWPoint(5, 0));

  // A refused height puts the node back where it was.
  shape->refuseHeight = true;
  // The new box has its centre at (11, 12). The location is compared afterwards because a resize
  // that fails halfway must not leave the node there.
  EXPECT_FALSE(shape->Resize(KcWBox(3, -1, 7, 1), KcWBox(10, 10, 12, 14), true, true));
  EXPECT_EQ(Location(shape), KcWPoint(5, 0));
  // Width only still works.
  EXPECT_TRUE(shape->Resize(KcWBox(3, -1, 7, 1), KcWBox(3, -1, 11, 1), true, false));
  // The last argument of Resize leaves the height out, so the refusal that is still switched on
  // does not matter. The new box runs from 3 to 11, which puts the centre at 7.
  EXPECT_EQ(Location(shape), KcWPoint(7, 0));

  // Sizing by radius: both flags move the node and set half the width.
  shape->byRadius = true;
  // CanSetWidth and CanSetHeight both answer false by now; SizesByRadius alone is enough to make
  // the shape sizable.
  EXPECT_TRUE(shape->IsSizable());
  EXPECT_TRUE(shape->Resize(KcWBox(5, -1, 9, 1), KcWBox(5, -1, 11, 1), true, true));
  // The new box is 11 - 5 = 6 wide, and half of that is the radius.
  EXPECT_EQ(shape->radius, 3);
  // A radius changes width and height together, so a resize in one direction alone is refused.
  EXPECT_FALSE(shape->Resize(KcWBox(5, -1, 9, 1), KcWBox(5, -1, 11, 1), true, false));
  shape->Release();

  // A composite moves its shapes; a node placed by nothing cannot move.
  auto* group = new KcCompositeNode;
  KcRectangleNode* inside = Rect("Inside");
  inside->SetLocation(KcDimension(1), KcDimension(1));
  group->AddChild(inside);
  EXPECT_TRUE(group->CanMove());
  EXPECT_TRUE(group->MoveBy(KcWPoint(1, 1)));
  // The group has no location of its own set here; the offset is passed on to the child, which
  // goes from (1, 1) to (2, 2).
  EXPECT_EQ(Location(inside), KcWPoint(2, 2));
  auto* polygon = new KcPolygonNode;
  EXPECT_FALSE(polygon->MoveBy(KcWPoint(1, 1)));  // no vertices to move
  EXPECT_FALSE(static_cast<KcShapeNode*>(polygon)->GetLocation(nullptr));
  polygon->Release();
  inside->Release();
  group->Release();
}

// ------------------------------------------------------------------ walks

TEST(NodeVisitors, AllChildNodesTakeGroupsAndDataSetsButNotTemplates) {
  KcDrawingNodeDLP list;
  auto* group = new KcCompositeNode;
  group->SetName("G");
  for (const char* name : {"A", "B"}) {
    KcRectangleNode* child = Rect(name);
    group->AddChild(child);
    child->Release();
  }
  auto* data = new KcDataSetNode;
  data->SetName("D");
  KcRectangleNode* hidden = Rect("Hidden");
  // The template is a drawing of its own with a level from the start. A node placed there belongs
  // to the template and not to the children that the walk below collects.
  data->GetTemplate()->GetLevelAt(0)->AddNode(hidden);
  hidden->Release();
  list.AddTail(group);
  list.AddTail(data);
  group->Release();
  data->Release();
  KcDrawingNodeDLP all;
  CollectAllNodes(list, all);
  // A group comes before its own children and the children before the group's next sibling. The
  // data set D is listed, while Hidden in its template is not.
  EXPECT_EQ(Names(all), (std::vector<std::string>{"G", "A", "B", "D"}));
}

TEST(NodeVisitors, AFormulaSeesGlobalThenSceneParametersAndTheTemplatesQueryColumns) {
  KcProjectDoc document;
  auto* global = new KcVariable("Global", false, SFInt);
  document.GetGlobalParameters()->AddTail(global);
  global->Release();
  auto* query = new KcQuery("Sales");
  query->SetSql("SELECT region, sum(amount) AS total, amount + 1 FROM sales");
  // The diagram is marked invalid, and the columns expected further down are those of the select
  // list in the SQL text.
  query->GetDiagram()->SetValid(false);
  ASSERT_TRUE(document.AddQuery(query));
  query->Release();
  auto* scene = new KcDrawing("Main");
  auto* own = new KcVariable("Own", false, SFInt);
  scene->AddParameter(own);
  own->Release();
  auto* link = new KcQueryLinkNode;
  auto* data = new KcDataSetNode(0, link);
  link->Release();
  data->SetName("Rows");
  // The data set refers to its query by the name under which the document holds it, so this text
  // has to agree with the name given to the query above.
  data->SetQueryName("Sales");
  scene->GetLevelAt(0)->AddNode(data);
  data->Release();
  ASSERT_TRUE(document.AddDrawing(scene));
  scene->Release();

  KcVariableDLP variables;
  KcColumnDLP columns;
  KcStringDLP columnNames;
  // The visitor takes the drawing to look for and the lists to fill. ForEachDrawing leads it
  // through the document's drawings, and IsFound tells afterwards whether the wanted one turned
  // up.
  KcGetVisibleDrawingInfo top(scene, &variables, &columns, &columnNames);
  document.ForEachDrawing(&top);
  ASSERT_TRUE(top.IsFound());
  ASSERT_EQ(variables.GetCount(), 2);
  EXPECT_EQ(std::string(variables.GetHead()->GetName()), "Global");
  EXPECT_EQ(std::string(variables.GetTail()->GetName()), "Own");
  // The scene lies outside its data set, so the columns of the query cannot be named from here.
  EXPECT_TRUE(columns.IsEmpty());

  KcVariableDLP inside;
  // The same document is searched for the template this time. The parameter list is a new one, so
  // that the count of 2 belongs to this visit alone; the column lists are still empty from the
  // first.
  KcGetVisibleDrawingInfo rows(data->GetTemplate(), &inside, &columns, &columnNames);
  document.ForEachDrawing(&rows);
  EXPECT_EQ(inside.GetCount(), 2);
  std::vector<std::string> names;
  for (POSITION position = columnNames.GetHeadPosition(); position != nullptr;) {
    CString* name = columnNames.GetNext(position);
    names.emplace_back(*name);
    // The list holds plain pointers to strings that are the caller's to free. Each is copied
    // first, and the list must not be read again after this loop.
    delete name;
  }
  // A column with an alias appears under it, as total does; one without appears under the text of
  // its expression.
  EXPECT_EQ(names, (std::vector<std::string>{"region", "total", "amount + 1"}));
  EXPECT_EQ(columns.GetCount(), 3);
}

TEST(DataSets, RemovedAndRenamedAxesFollowIntoTheTemplate) {
  auto* data = new KcDataSetNode;
  EXPECT_TRUE(data->IsPlainDataSet());
  // The kind passed to the constructor decides: the default is a plain data set, kind 3 is not.
  EXPECT_FALSE(KcDataSetNode(3).IsPlainDataSet());
  KcDrawingLevel* level = data->GetTemplate()->GetLevelAt(0);
  CStringArray xy;
  xy.Add("X");
  xy.Add("Y");
  CStringArray y;
  y.Add("Y");
  KcRectangleNode* a = Rect("A");
  KcRectangleNode* b = Rect("B");
  KcRectangleNode* c = Rect("C");
  // A goes under X and Y, B under Y alone and C into the entry without axes. A change of X
  // therefore concerns A, while the removal of Y concerns A and B but leaves C.
  level->InsertNode(a, nullptr, level->GetAxisMap().FindByNames(xy, true), true);
  level->InsertNode(b, nullptr, level->GetAxisMap().FindByNames(y, true), true);
  level->InsertNode(c, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true);
  for (KcRectangleNode* node : {a, b, c}) node->Release();
  KcRectangleNode* axis = Rect("Across");
  // The node already carries its new name, so the former name has to be passed along for the
  // template's entries to be found. Y in the same entry is not touched.
  data->OnAxisNameChanged(axis, "X");
  EXPECT_EQ(std::string(level->GetAxisMap().FindByNode(a)->GetAxisText()), "Across,Y");
  // The views hear of the deleted shapes (10), and of nothing when none go.
  KcProjectDoc document;
  korbench_test::HintRecorder view;
  document.AddView(&view);
  data->SetDocument(&document);
  data->OnAxisRemoved("y");  // names compare exactly
  // A lower-case y names no axis of this level, so the three nodes stay and the view is told
  // nothing.
  EXPECT_EQ(level->GetChildren().GetCount(), 3);
  EXPECT_EQ(view.Numbers(), std::vector<int>{});
  data->OnAxisRemoved("Y");
  // A stood under X as well, but losing one of its axes is enough for a node to be deleted.
  EXPECT_EQ(Names(level->GetChildren()), std::vector<std::string>{"C"});
  ASSERT_EQ(view.Numbers(), std::vector<int>{10});
  EXPECT_EQ(view.hints.back().second, "KcHintInsAxlShape");
  // The recorder is declared after the document and so destroyed before it. It has to be taken off
  // the document while it still exists, and the data set lets go of the document first.
  data->SetDocument(nullptr);
  document.RemoveView(&view);
  // Renaming the node renames its template.
  data->SetName("Rows");
  EXPECT_EQ(std::string(data->GetTemplate()->GetName()), "Rows");
  // The template is found as a child of the data set under its new name, and the lookup ignores
  // case.
  EXPECT_EQ(data->FindChild("ROWS"), data->GetTemplate());
  axis->Release();
  data->Release();
}

// --------------------------------------------------------------- wormholes

// A project with the scene Other (parameters Region, Limit) and Main, whose
// level holds the wormhole W to Other.
class WormholeProject : public ::testing::Test {
 protected:
  void SetUp() override {
    other = new KcDrawing("Other");
    for (const char* name : {"Region", "Limit"}) {
      auto* parameter = new KcVariable(name, false, SFInt);
      other->AddParameter(parameter);
      parameter->Release();
    }
    main = new KcDrawing("Main");
    ASSERT_TRUE(document.AddDrawing(other));
    ASSERT_TRUE(document.AddDrawing(main));
    // From here on the document holds both scenes, and the level will hold the wormhole in the
    // same way. The members are borrowed pointers that last as long as those holders do, so a test
    // must not release them.
    other->Release();
    main->Release();
    wormhole = new KcWormholeNode(other);
    wormhole->SetName("W");
    ASSERT_TRUE(main->GetLevelAt(0)->AddNode(wormhole));
    wormhole->Release();
  }

  // The statements of a compile of the wormhole, or none when it fails.
  std::vector<std::string> Compile(int runMode, bool* compiled = nullptr) {
    // Run mode 0 compiles for the design view and 1 for the running scene. Each call gets a new
    // context, so statements and errors of an earlier compile do not mix in.
    KcCompileSceneContext context(runMode, 0);
    const bool done = wormhole->Compile(&context);
    if (compiled != nullptr) *compiled = done;
    std::vector<std::string> kinds;
    // Makes sure that a list exists even if the compile put no statement out, so the loop below
    // needs no check for null.
    context.EnsureStatementList();
    for (POSITION position = context.GetStatements()->GetHeadPosition(); position != nullptr;) {
      const KcAxlStmt* statement = context.GetStatements()->GetNext(position);
      kinds.emplace_back(statement->sGetType());
      // The statement that creates the wormhole also gets its destination in the text. The
      // variables set by its create event follow as lines indented by two blanks, which shows
      // which parameter values are passed on.
      if (const auto* create = dynamic_cast<const KcStmtCreateWormhole*>(statement)) {
        kinds.back() += " " + std::string(create->GetDrawingId());
        const KcAxlStmtDLP* inner = create->GetCreateEvent()->GetAxlStmts();
        for (POSITION at = inner->GetHeadPosition(); at != nullptr;) {
          const auto* set = dynamic_cast<const KcStmtSetVariable*>(inner->GetNext(at));
          // A question mark stands for a statement in the event that sets no variable; it would
          // make the comparison in the test fail visibly.
          kinds.emplace_back("  " + std::string(set != nullptr ? set->GetName() : CString("?")));
        }
      }
    }
    return kinds;
  }

  KcProjectDoc document;
  KcDrawing* other = nullptr;
  KcDrawing* main = nullptr;
  KcWormholeNode* wormhole = nullptr;
};

TEST_F(WormholeProject, RunCompilePassesTheValuesGivenAndAMissingSceneFails) {
  KcWormholeSettingsNode* settings = wormhole->GetSettings();
  ASSERT_TRUE(settings->SetParameterValue(other->GetParameter("Limit"), "5"));
  wormhole->SetNumberProperty(KcWormholeObj::WidthDispId, 4);
  bool compiled = false;
  // Region was given no value, so Limit is the one parameter set in the create event. The width of
  // 4 shows as the single SetNumericProperty between the two property marks.
  EXPECT_EQ(Compile(1, &compiled),
            (std::vector<std::string>{"CreateWormhole Other", "  Limit", "BeginProperties", "SetNumericProperty",
                                      "EndProperties", "InitContext"}));
  EXPECT_TRUE(compiled);
  // The settings offer one description per parameter of the destination.
  KcPropertyInfoDLP* infos = settings->GetPropertyInfos();
  ASSERT_NE(infos, nullptr);
  ASSERT_EQ(infos->GetCount(), 2);
  EXPECT_EQ(std::string(infos->GetHead()->GetName()), "Region");
  KcParamDependencyDLP dependencies;
  // The result counts one dependency for each parameter of the destination, Region included
  // although it has no value.
  EXPECT_EQ(settings->CollectParameterDependencies(&dependencies), 2);

  korbench_test::OutputRecorder output;
  // A name is accepted without a scene behind it. The missing scene shows as a null drawing at
  // once, and as an error when the wormhole is compiled for running.
  wormhole->SetTarget("Nowhere");
  EXPECT_EQ(wormhole->GetTargetDrawing(), nullptr);
  Compile(1, &compiled);
  EXPECT_FALSE(compiled);
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].first, "Error: the hotspot 'W' gave a scene 'Nowhere' that does not exist.");
  // Design compiles without a word.
  EXPECT_EQ(Compile(0, &compiled).front(), "CreateWormhole Nowhere");
  EXPECT_TRUE(compiled);
}

TEST_F(WormholeProject, ARenamedParameterRenamedBackFindsItsValue) {
  KcWormholeSettingsNode* settings = wormhole->GetSettings();
  ASSERT_TRUE(settings->SetParameterValue(other->GetParameter("Region"), "3"));
  ASSERT_TRUE(other->RenameParameter(other->GetParameter("Region"), "Area"));
  // The descriptions are cached and still carry the former parameter name. They are freed after
  // each rename so that the next request builds them from the destination's present parameters.
  settings->FreePropertyInfos();
  ASSERT_NE(settings->GetPropertyInfos(), nullptr);
  // No parameter is called Region at this point, so its value is not passed on. It is kept all the
  // same, as the renaming back below shows.
  EXPECT_EQ(Compile(1), (std::vector<std::string>{"CreateWormhole Other", "BeginProperties", "EndProperties",
                                                  "InitContext"}));
  ASSERT_TRUE(other->RenameParameter(other->GetParameter("Area"), "Region"));
  settings->FreePropertyInfos();
  settings->GetPropertyInfos();
  // Element 1 is the line right after CreateWormhole, which is where the first parameter of the
  // create event appears.
  EXPECT_EQ(Compile(1)[1], "  Region");
}

TEST_F(WormholeProject, TheBindingFollowsTheDocumentAndEachNodeDefaultsToItsOwnDestination) {
  // The node answers for two children by name: its settings and, regardless of case, the
  // destination scene.
  EXPECT_EQ(wormhole->FindChild("scene parameters"), wormhole->GetSettings());
  EXPECT_EQ(wormhole->FindChild("OTHER"), other);
  other->SetName("Renamed");
  EXPECT_EQ(std::string(wormhole->GetTargetName()), "Renamed");
  // Without a document the wormhole lets go of the scene but keeps its name. That name, Renamed by
  // now, is what finds the scene again once the document is back.
  wormhole->SetDocument(nullptr);
  EXPECT_EQ(wormhole->GetTargetDrawing(), nullptr);
  EXPECT_EQ(std::string(wormhole->GetTargetName()), "Renamed");
  wormhole->SetDocument(&document);
  EXPECT_EQ(wormhole->GetTargetDrawing(), other);

  // Two wormholes: each description defaults to its own destination.
  auto* second = new KcWormholeNode(main);
  wormhole->FreePropertyInfos();  // built afresh: the default is the destination now
  KcPropertyInfo* mine = wormhole->FindPropertyInfo(-2);
  // Both nodes describe the destination under id -2. If the two shared one description, the texts
  // compared below would come out the same for both.
  KcPropertyInfo* theirs = second->FindPropertyInfo(-2);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  CString text;
  ASSERT_TRUE(mine->GetDefaultValue()->GetValue(text));
  EXPECT_EQ(std::string(text), "Renamed");
  ASSERT_TRUE(theirs->GetDefaultValue()->GetValue(text));
  EXPECT_EQ(std::string(text), "Main");
  second->Release();
}

TEST_F(WormholeProject, EnterOnClickFollowsRenamesAndKeepsParameterSettings) {
  EXPECT_FALSE(wormhole->HasEnterOnClick());
  ASSERT_TRUE(wormhole->SetEnterOnClick(true));
  KcBuiltInMethod* method = nullptr;
  // The method handed out stays in the node's list and is not the caller's to free. The pointer is
  // used further down for as long as the method remains there.
  ASSERT_TRUE(wormhole->HasEnterOnClick(&method));
  wormhole->SetName("Portal");
  EXPECT_TRUE(wormhole->HasEnterOnClick());
  // Off: a method that also sets parameters keeps them and loses its action.
  method->GetSettings().AddTail(new KcParamSetting);
  ASSERT_TRUE(wormhole->SetEnterOnClick(false));
  EXPECT_FALSE(wormhole->HasEnterOnClick());
  EXPECT_EQ(wormhole->GetMethodSources().GetCount(), 1);
  // The action that enters the scene is taken out, and the method itself stays for the sake of its
  // setting.
  EXPECT_EQ(method->GetAction(), nullptr);
  // Without settings the method goes.
  ASSERT_TRUE(wormhole->SetEnterOnClick(true));
  // This is still the same method, because switching off kept it above. Without settings and,
  // after the next call, without an action it holds nothing more and is removed, so the pointer
  // must not be used after that.
  method->GetSettings().DeleteAll();
  ASSERT_TRUE(wormhole->SetEnterOnClick(false));
  EXPECT_TRUE(wormhole->GetMethodSources().IsEmpty());
}

TEST_F(WormholeProject, RecordsRoundTripAndOlderOnesConvert) {
  ASSERT_TRUE(wormhole->GetSettings()->SetParameterValue(other->GetParameter("Region"), "9"));
  // GetChildren gives a const list, while Serialize loads as well as stores and so is not const.
  // The cast is there for storing.
  KcDrawingNodeDLP& children = const_cast<KcDrawingNodeDLP&>(main->GetLevelAt(0)->GetChildren());
  const Bytes bytes = Store([&](CArchive& ar) { children.Serialize(ar); });
  KcDrawingNodeDLP read;
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 1);
  auto* copy = dynamic_cast<KcWormholeNode*>(read.GetHead());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::string(copy->GetTargetName()), "Other");
  EXPECT_NE(copy->GetSettings()->FindProperty("Region"), nullptr);
  // Storing what was just read has to give the same bytes, which shows a value that was lost,
  // changed or written in another order.
  EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }), bytes);
  korbench_test::ExpectEveryCutRefused(bytes, [](CArchive& ar) {
    // The list is local to the reader, so nodes from a read that breaks off do not get into
    // another one.
    KcDrawingNodeDLP nodes;
    nodes.Serialize(ar);
  });

  // The version word follows the shape record: the node's bytes up to it.
  const Bytes node = Store([&](CArchive& ar) { wormhole->KcShapeNode::Serialize(ar); });
  const Bytes settings = Store([&](CArchive& ar) { wormhole->GetSettings()->Serialize(ar); });
  const auto withVersion = [&](uint16_t version) {
    return Cat({node, LE<uint16_t>(version), settings, Store([](CArchive& ar) { ar << CString("Other"); })});
  };
  auto* old = new KcWormholeNode;
  old->SetNumberProperty(11, 1);  // no such property: the move skips it
  // Starts at 0, the value that stands for a load without an exception, so a record that is
  // accepted by mistake fails the comparison below.
  int cause = 0;
  try {
    Load(withVersion(0x0100), [&](CArchive& ar) { old->Serialize(ar); });
  } catch (KcFileFormatException* e) {
    cause = e->GetCause();  // the shared instance is not deleted
  }
  EXPECT_EQ(cause, KcFileFormatException::oldVersion);
  // Three outcomes by version word: 0x0100 is refused as old, 0x0103 as unknown, and 0x0101 is
  // still converted. The same node is used for the three attempts.
  gpk_test::ExpectUnknownFormat(withVersion(0x0103), [&](CArchive& ar) { old->Serialize(ar); });
  Load(withVersion(0x0101), [&](CArchive& ar) { old->Serialize(ar); });
  EXPECT_EQ(std::string(old->GetTargetName()), "Other");
  EXPECT_NE(old->FindPropertyById(-2), nullptr);
  old->Release();
}

TEST_F(WormholeProject, TheFactoryAsksForTheDestinationAndTheDialogRefusesBlanks) {
  ScriptedAnswers answers;
  // While the scope lives, modal dialogs and message boxes get their answers from the script. It
  // refers to the answers, which are declared first and so outlive it.
  korvane::ScopedModalResponder scope(answers);
  KcRectWormholeFactory factory;
  EXPECT_TRUE(factory.IsWormholeFactory());
  answers.dialogAnswers.push_back({{korvane::DialogControlValue::Text(IDC_WORMHOLE_DESTINATION, "Other"),
                                    korvane::DialogControlValue::Check(IDC_WORMHOLE_ENTER_ON_CLICK, 1)},
                                   IDOK});
  KcDrawingNode* made = factory.CreateNode(&document, main->GetLevelAt(0));
  ASSERT_NE(made, nullptr);
  auto* node = dynamic_cast<KcWormholeNode*>(made);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetTargetDrawing(), other);
  EXPECT_EQ(std::string(node->GetName()), "Hotspot");
  EXPECT_TRUE(node->HasEnterOnClick());
  KcFieldVariant border;
  // The factory gives the new node a border type. Just its presence is checked here, not its
  // value.
  ASSERT_TRUE(node->GetPropertyField(KcWormholeObj::BorderTypeDispId, &border));
  // CreateNode leaves its caller a reference. Both variables point to the same object, so one
  // Release is right.
  made->Release();
  ASSERT_EQ(answers.dialogs, std::vector<int>{IDD_WORMHOLE});

  answers.dialogAnswers.push_back({{}, IDCANCEL});
  // A cancelled dialog gives no node at all, so there is nothing to release.
  EXPECT_EQ(factory.CreateNode(&document, main->GetLevelAt(0)), nullptr);

  // An empty destination keeps the dialog open with 15312; blanks are no
  // name.
  answers.dialogAnswers.push_back({{korvane::DialogControlValue::Text(IDC_WORMHOLE_DESTINATION, "")}, IDOK});
  answers.dialogAnswers.push_back({{korvane::DialogControlValue::Text(IDC_WORMHOLE_DESTINATION, "   ")}, IDOK});
  // The two refused texts leave the dialog open, so a third answer has to close it. One CreateNode
  // call thus uses three answers, and the last check makes sure that none is left over.
  answers.dialogAnswers.push_back({{}, IDCANCEL});
  EXPECT_EQ(factory.CreateNode(&document, main->GetLevelAt(0)), nullptr);
  ASSERT_GE(answers.boxes.size(), 2u);
  // The messages are read from the end: the one for the empty text comes before the one for the
  // blanks.
  EXPECT_EQ(answers.boxes[answers.boxes.size() - 2], "Please supply a value");
  EXPECT_EQ(answers.boxes.back(), "'   ' is not a valid name: a name needs a character that is not white space.");
  EXPECT_TRUE(answers.dialogAnswers.empty());
}

TEST(ParamDependencies, AValueNamesWhatItLooksUpOnce) {
  auto* limit = new KcVariable("Limit", false);
  KcParamDependency dependency(limit);
  limit->Release();
  KcNumericPropValue sum(
      new KcNftnBinaryOp(KcNftnBinaryOp::Add, new KcNftnLookup("Region"), new KcNftnLookup("region")));
  dependency.SetFunction(&sum);
  // The two lookups differ in case only and count as one name, so the size is 1 and not 2.
  ASSERT_EQ(dependency.GetNames().GetSize(), 1);
  EXPECT_TRUE(dependency.DependsOn("REGION"));
  // Limit is the parameter that has the value, not a name the value looks up, so it does not
  // depend on itself.
  EXPECT_FALSE(dependency.DependsOn("Limit"));
  dependency.SetFunction(nullptr);
  // Taking the function away empties the names; those of the former function are not kept.
  EXPECT_EQ(dependency.GetNames().GetSize(), 0);
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// ------------------------------------------------------------ basic shapes

KcWPoint Point(KcLineNode* line, bool start) {
  KcWPoint point;
  EXPECT_TRUE(start ? line->GetStartPoint(&point) : line->GetEndPoint(&point));
  return point;
}

TEST(GeometricNodes, ALineKeepsItsMidpointAndDirectionWhenSized) {
  struct Case {
    KcWPoint start, end;
    double width;
    double startX, endX;
  };
  // The midpoint is at x = 1 in each case and half the width is 2, so the ends go to -1 and 3. A
  // start on the right stays on the right. The upright line has no direction in x, and its start
  // goes to the right.
  const Case cases[] = {
      {{2, 0}, {0, 0}, 4, 3, -1},
      {{1, 0}, {1, 5}, 4, 3, -1},
      {{0, 0}, {2, 0}, 4, -1, 3},
  };
  for (const Case& c : cases) {
    auto* line = new KcLineNode;
    line->SetStartPoint(c.start);
    line->SetEndPoint(c.end);
    ASSERT_TRUE(line->SetWidth(KcDimension(c.width)));
    EXPECT_EQ(Point(line, true).x, c.startX);
    EXPECT_EQ(Point(line, false).x, c.endX);
    line->Release();
  }
  auto* line = new KcLineNode;
  line->SetStartPoint(KcWPoint(0, 0));
  line->SetEndPoint(KcWPoint(2, 2));
  KcPropertyInfoDLP infos;
  EXPECT_EQ(line->GetLocationInfos(&infos), 2);
  ASSERT_TRUE(line->SetLocation(KcDimension(5), KcDimension(5)));
  // The location is the midpoint. Going from (1, 1) to (5, 5) shifts both ends by 4, so the start
  // is at (4, 4) and the end at (6, 6); the move below then brings the end to (7, 6).
  EXPECT_EQ(Point(line, true), KcWPoint(4, 4));
  ASSERT_TRUE(line->MoveBy(KcWPoint(1, 0)));
  EXPECT_EQ(Point(line, false), KcWPoint(7, 6));
  line->Release();
}

TEST(GeometricNodes, APolygonMovedFromAFormulaStoresConstants) {
  auto* polygon = new KcPolygonNode;
  KcPropertyInfo* info = polygon->FindPropertyInfo(1);
  ASSERT_NE(info, nullptr);
  // A formula of two points evaluated at design time.
  auto* points = new KcPftnDLP;
  points->AddTail(new KcPftnConstant(KcWPoint(0, 0)));
  points->AddTail(new KcPftnConstant(KcWPoint(4, 2)));
  KcProperty* property = polygon->GetOrCreateProperty(1);
  ASSERT_NE(property, nullptr);
  // The points go into the formula, the formula into the value and the value into the property.
  // Each is handed on to the next and none is deleted here.
  property->SetValue(new KcVerticesPropValue(new KcVftnPointList(points)));
  // The formula is evaluated, its points are shifted and a constant list takes its place: (4, 2)
  // moved by (1, 1) is (5, 3).
  ASSERT_TRUE(polygon->MoveBy(KcWPoint(1, 1)));
  const auto* constant = dynamic_cast<const KcVftnConstant*>(property->GetValue()->GetFunction());
  ASSERT_NE(constant, nullptr);
  ASSERT_EQ(constant->GetPoints().GetSize(), 2);
  EXPECT_EQ(constant->GetPoints()[1], KcWPoint(5, 3));
  ASSERT_NE(property->GetDefaultValue(), nullptr);
  ASSERT_TRUE(polygon->SetLocation(KcDimension(0), KcDimension(0)));
  // The points (1, 1) and (5, 3) have their centre at (3, 2), so moving it to the origin takes the
  // first to (-2, -1). The function is fetched again for each check, since a change may have
  // replaced the one read before.
  EXPECT_EQ(dynamic_cast<const KcVftnConstant*>(property->GetValue()->GetFunction())->GetPoints()[0], KcWPoint(-2, -1));
  ASSERT_TRUE(polygon->SetWidth(KcDimension(8)));
  // The width grows from 4 to 8, which doubles x about the centre at 0: the second point goes from
  // (2, 1) to (4, 1) and keeps its y.
  EXPECT_EQ(dynamic_cast<const KcVftnConstant*>(property->GetValue()->GetFunction())->GetPoints()[1], KcWPoint(4, 1));
  // All on one x: no width to scale.
  KcWPointArray upright;
  upright.Add(KcWPoint(1, 0));
  upright.Add(KcWPoint(1, 3));
  ASSERT_TRUE(polygon->SetVertices(upright));
  // The points span 1 - 1 = 0 in x, so no factor leads to a width of 2. The call is refused and
  // the vertices stay as they were set.
  EXPECT_FALSE(polygon->SetWidth(KcDimension(2)));
  EXPECT_EQ(dynamic_cast<const KcVftnConstant*>(property->GetValue()->GetFunction())->GetPoints()[1], KcWPoint(1, 3));
  polygon->Release();
}

TEST(GeometricNodes, AnImageRecordDropsItsOldScaleOrIsRefused) {
  auto* image = new KcImageNode;
  ASSERT_TRUE(image->SetImageSource("Logo"));
  EXPECT_FALSE(image->SetImageSource(""));
  const Bytes head = Store([&](CArchive& ar) { image->KcGraphicNode::Serialize(ar); });
  // The image adds nothing but its version word to the record of its base class, so records of
  // other versions can be made by putting another word after the same head.
  EXPECT_EQ(Store([&](CArchive& ar) { image->Serialize(ar); }), Cat({head, LE<uint16_t>(0x0103)}));
  struct Case {
    uint16_t version;
    int cause;
  };
  // A cause of 0 stands for a record that loads. 0x0102 and 0x0103 do, the two smaller numbers are
  // refused as old and the larger one as unknown.
  for (const Case& c : {Case{0x0101, KcFileFormatException::oldVersion}, Case{0x0100, KcFileFormatException::oldVersion},
                        Case{0x0104, KcFileFormatException::unknownFormat}, Case{0x0102, 0}, Case{0x0103, 0}}) {
    auto* read = new KcImageNode;
    int cause = 0;
    try {
      Load(Cat({head, LE<uint16_t>(c.version)}), [&](CArchive& ar) { read->Serialize(ar); });
    } catch (KcFileFormatException* e) {
      cause = e->GetCause();
    }
    EXPECT_EQ(cause, c.cause) << c.version;
    if (c.version == 0x0102) {
      // Loading a 0x0102 record must not leave property 6 behind in the node.
      EXPECT_EQ(read->FindPropertyById(6), nullptr);
    }
    read->Release();
  }
  image->Release();
}

TEST(GeometricNodes, AnImageScalesByTheBoxes) {
  auto* image = new KcImageNode;
  EXPECT_FALSE(image->CanSetWidth());
  // An image has no width that can be set, yet it can be sized: Resize turns the ratio of the two
  // boxes into scale factors.
  EXPECT_TRUE(image->IsSizable());
  ASSERT_TRUE(image->Resize(KcWBox(0, 0, 2, 2), KcWBox(0, 0, 4, 1), true, true));
  KcFieldVariant value;
  double scale = 0;
  ASSERT_TRUE(image->GetPropertyField(KcPictureObj::ScaleWidthDispId, &value));
  ASSERT_TRUE(value.GetFloat(scale));
  // The new box is 4 wide and the old one 2, so the factor is 4 / 2 = 2.
  EXPECT_EQ(scale, 2);
  // The old box is 0 wide, so there is no ratio to form and the resize is refused.
  EXPECT_FALSE(image->Resize(KcWBox(0, 0, 0, 2), KcWBox(0, 0, 4, 1), true, false));
  image->Release();
}

// --------------------------------------------------------------- selection

// A description tree as text: name, id, types, flags and default, one line
// per description, children indented under their group.
std::string DescribeTree(const KcPropertyInfoDLP& infos, const std::string& indent = "") {
  std::string text;
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) {
    const KcPropertyInfo* info = infos.GetNext(position);
    CString value;
    // The value is read only where there is a default. A default that gives no text is treated
    // like a missing one, and the line then ends without an equals sign.
    const bool valued = info->GetDefaultValue() != nullptr && info->GetDefaultValue()->GetValue(value);
    text += indent + std::string(info->GetName()) + " " + std::to_string(info->GetDispId()) + " " +
            std::to_string(static_cast<int>(info->GetFieldType())) + " " + std::to_string(info->GetVarType()) +
            (info->IsPublic() ? " public" : "") + (info->GetSupportDynamicValues() ? " dynamic" : "") +
            (info->IsDispatchData() ? " dispatch" : "") + (info->IsAboutData() ? " about" : "") +
            (valued ? " =" + std::string(value) : "") + "\n";
    // Children follow directly under their group with two more blanks, so a description that moved
    // to another group or place changes the text.
    if (info->GetChildren() != nullptr) text += DescribeTree(*info->GetChildren(), indent + "  ");
  }
  return text;
}

// A box shape node's descriptions are its name's and copies of its class's
// cached set: the same as building the class's set again, at fewer heap
// blocks than a build (which loads every name and makes a default shape
// with its pen and brush), and a node that changes one of its own leaves
// the class's and every other node's alone.
TEST(GeometricNodes, BoxShapeNodesCopyTheirClassDescriptionsInsteadOfBuildingThem) {
  // Pairs the two ways to the same descriptions: make creates a node that is asked for its own,
  // build fills a list straight from the shape's class. The name is used in failure messages.
  struct Kind {
    const char* name;
    KcDrawingNode* (*make)();
    void (*build)(KcPropertyInfoDLP*);
  };
  // The lambdas capture nothing and so convert to the plain function pointers of Kind.
  const Kind kinds[] = {
      {"rectangle", [] { return static_cast<KcDrawingNode*>(new KcRectangleNode); }, &KcRectangleObj::GetPropertySet},
      {"ellipse", [] { return static_cast<KcDrawingNode*>(new KcEllipseNode); }, &KcEllipseObj::GetPropertySet},
      {"rounded rectangle", [] { return static_cast<KcDrawingNode*>(new KcRoundRectNode); },
       &KcRoundRectObj::GetPropertySet},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    KcDrawingNode* node = kind.make();
    node->SetName("Shape");
    KcPropertyInfoDLP built;
    kind.build(&built);
    KcPropertyInfoDLP* infos = node->GetPropertyInfos();
    ASSERT_NE(infos, nullptr);
    ASSERT_GT(infos->GetCount(), 1);
    // The node's own name first, then what a build gives.
    EXPECT_EQ(std::string(infos->GetHead()->GetName()), "Name");
    // A build has no entry for the node's name, so the head is left out before comparing. This
    // list refers to the node's own descriptions and makes no copies of them.
    KcPropertyInfoDLP classPart;
    for (POSITION position = infos->GetHeadPosition(); position != nullptr;) {
      KcPropertyInfo* info = infos->GetNext(position);
      if (info != infos->GetHead()) classPart.AddTail(info);
    }
    // The descriptions are separate objects on each side, so their texts are compared. A failure
    // then shows the lines that differ.
    EXPECT_EQ(DescribeTree(classPart), DescribeTree(built));

    // Changed in one node, a description stays as it was elsewhere.
    KcPropertyInfo* location = infos->FindInfo(KcBoxShapeObj::LocationDispId);
    ASSERT_NE(location, nullptr);
    location->SetPublic(false);
    // Made after the change above, so a change that had reached the class's cached set would show
    // up in this node.
    KcDrawingNode* other = kind.make();
    other->SetName("Other");
    const KcPropertyInfo* otherLocation = other->FindPropertyInfo(KcBoxShapeObj::LocationDispId);
    ASSERT_NE(otherLocation, nullptr);
    EXPECT_TRUE(otherLocation->IsPublic());
    EXPECT_NE(otherLocation, location);
    other->Release();
    node->Release();
  }

  // The comparisons above need no allocation counts and have run by now; without the hooks just
  // the measuring part is skipped.
  if (!axl_test::HeapMeter::Available()) GTEST_SKIP() << "no allocation hooks in this build";
  constexpr int kNodes = 50;
  std::vector<KcRectangleNode*> nodes;
  for (int i = 0; i < kNodes; ++i) nodes.push_back(new KcRectangleNode);  // descriptions not built yet
  nodes.front()->GetPropertyInfos();  // the class's set is cached by now
  long long building = 0;
  {
    // The meter counts from where it is created, so each measurement has a block of its own. Both
    // loops start at 1 and cover 49 rectangles, because the first node was used to fill the cache.
    axl_test::HeapMeter count;
    for (int i = 1; i < kNodes; ++i) {
      KcPropertyInfoDLP list;
      KcRectangleObj::GetPropertySet(&list);
    }
    building = count.Allocations();
  }
  long long copying = 0;
  {
    axl_test::HeapMeter count;
    for (int i = 1; i < kNodes; ++i) ASSERT_NE(nodes[static_cast<size_t>(i)]->GetPropertyInfos(), nullptr);
    copying = count.Allocations();
  }
  std::printf("descriptions of %d rectangles: %lld blocks building, %lld copying\n", kNodes - 1, building, copying);
  // A build takes about 72 blocks a rectangle, a copy about 51 (each
  // description, its default and its list entry).
  EXPECT_LT(copying * 4, building * 3);
  for (KcRectangleNode* node : nodes) node->Release();
}

TEST(SelectionNode, OnlyCommonPropertiesAndNeverTheName) {
  KcSelectionNode selection;
  selection.SetDefaultName("(Selection)");
  selection.SetDefaultName("Other");
  // The first default name stays; a second call does not replace it.
  EXPECT_EQ(std::string(selection.GetName()), "(Selection)");
  KcDrawingNodeDLP nodes;
  KcRectangleNode* a = Rect("A");
  auto* b = new KcEllipseNode;
  nodes.AddTail(a);
  nodes.AddTail(b);
  a->Release();
  b->Release();
  selection.SetSelection(&nodes);
  KcPropertyInfoDLP* infos = selection.GetPropertyInfos();
  ASSERT_NE(infos, nullptr);
  EXPECT_FALSE(infos->IsEmpty());
  for (POSITION position = infos->GetHeadPosition(); position != nullptr;)
    EXPECT_NE(std::string(infos->GetNext(position)->GetName()), "Name");
  // Width: both 1 by default, then values that differ in case only.
  const auto widthDefault = [&]() -> std::string {
    // The list variable is captured by reference, so after it is assigned again below this looks
    // through the new list. A width without a common default gives none, and a list without the
    // width gives missing.
    for (POSITION position = infos->GetHeadPosition(); position != nullptr;) {
      KcPropertyInfo* info = infos->GetNext(position);
      if (info->GetDispId() != 2) continue;
      CString text;
      if (info->GetDefaultValue() == nullptr || !info->GetDefaultValue()->GetValue(text)) return "none";
      return std::string(text);
    }
    return "missing";
  };
  EXPECT_NE(widthDefault(), "none");
  a->SetNumberProperty(2, 3);
  b->SetNumberProperty(2, 3);
  // The common descriptions are worked out per selection, so it is set again for the new values to
  // count, and the list is fetched once more.
  selection.SetSelection(&nodes);
  infos = selection.GetPropertyInfos();
  EXPECT_NE(widthDefault(), "none");
  // Texts that differ in case alone are different values. The property stays common to both nodes,
  // but there is no default to show for it.
  a->SetTextProperty(15, "Tip");
  b->SetTextProperty(15, "TIP");
  selection.SetSelection(&nodes);
  infos = selection.GetPropertyInfos();
  // Starts as false, so the check fails as well if property 15 is not among the common ones at
  // all.
  bool tipWithoutDefault = false;
  for (POSITION position = infos->GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = infos->GetNext(position);
    if (info->GetDispId() == 15) tipWithoutDefault = info->GetDefaultValue() == nullptr;
  }
  EXPECT_TRUE(tipWithoutDefault);
  // One node: no properties.
  KcDrawingNodeDLP one;
  one.AddTail(a);
  selection.SetSelection(&one);
  EXPECT_TRUE(selection.GetPropertyInfos()->IsEmpty());
}

// A rectangle that counts how often its descriptions are built.
class CountingRectangle : public KcRectangleNode {
 public:
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override {
    // Counts the call and then leaves the work to the base class, so apart from the counter the
    // node describes itself like other rectangles.
    ++builds;
    return KcRectangleNode::FillPropertyInfos(infos);
  }
  int builds = 0;
};

// The common descriptions of a large selection build each node's
// descriptions once (not once per property), and a node listing them in
// another order (an ellipse among rectangles) gives the same common set as
// the ellipse beside one rectangle.
TEST(SelectionNode, EachNodesDescriptionsAreBuiltOnce) {
  auto names = [](KcPropertyInfoDLP* infos) {
    std::vector<std::string> list;
    for (POSITION position = infos->GetHeadPosition(); position != nullptr;)
      list.push_back(std::string(infos->GetNext(position)->GetName()));
    return list;
  };
  KcDrawingNodeDLP nodes;
  auto* counted = new CountingRectangle;
  nodes.AddTail(counted);
  counted->Release();
  for (const char* name : {"B", "C"}) {
    nodes.AddTail(Rect(name));
    // The new node has no variable of its own here, so the reference from Rect is released through
    // the tail of the list that has just taken it.
    nodes.GetTail()->Release();
  }
  auto* ellipse = new KcEllipseNode;
  nodes.AddTail(ellipse);
  ellipse->Release();
  KcSelectionNode selection;
  selection.SetSelection(&nodes);
  const std::vector<std::string> many = names(selection.GetPropertyInfos());
  // Four nodes share more than five properties. A search that asked the nodes again for each
  // property would show as a count above 1.
  EXPECT_EQ(counted->builds, 1);
  ASSERT_GT(many.size(), 5u);

  KcDrawingNodeDLP pair;
  // The first list still holds both nodes, so they can be put into the pair without further
  // references being taken here.
  pair.AddTail(nodes.FindByName("B", false));
  pair.AddTail(ellipse);
  selection.SetSelection(&pair);
  EXPECT_EQ(names(selection.GetPropertyInfos()), many);
}

// The common descriptions are computed only when asked for, once per
// change of the selection: a selection that nobody inspects (a rubber band
// over thousands of nodes) builds no node's descriptions. A change of the
// entries of the list it was given counts once the owner says so, and the
// list object handed out stays the same.
TEST(SelectionNode, CommonDescriptionsAreComputedWhenFirstAskedForAfterEachChange) {
  auto* counted = new CountingRectangle;
  KcDrawingNodeDLP nodes;
  nodes.AddTail(counted);
  counted->Release();
  nodes.AddTail(Rect("B"));
  nodes.GetTail()->Release();
  KcSelectionNode selection;
  selection.SetSelection(&nodes);
  // Setting the selection alone builds nothing; the first request for the descriptions below does.
  EXPECT_EQ(counted->builds, 0);
  KcPropertyInfoDLP* infos = selection.GetPropertyInfos();
  // The count is kept as a number because the list object is reused: later changes of the
  // selection alter the list behind the same pointer.
  const INT_PTR ofTwoRectangles = infos->GetCount();
  EXPECT_GT(ofTwoRectangles, 5);
  // A second request without a change gives the same list and leaves the build count at 1.
  EXPECT_EQ(selection.GetPropertyInfos(), infos);
  EXPECT_EQ(counted->builds, 1);

  // A line joins the list: fewer properties are common once told.
  auto* line = new KcLineNode;
  nodes.AddTail(line);
  line->Release();
  // The selection was given this very list, but the line that joined it is not noticed yet, so the
  // former descriptions are still handed out.
  EXPECT_EQ(selection.GetPropertyInfos()->GetCount(), ofTwoRectangles);
  EXPECT_EQ(counted->builds, 1);
  selection.OnSelectionChanged();
  // The notice just marks the descriptions as out of date. The count is still 1 here and rises to
  // 2 with the next request.
  EXPECT_EQ(counted->builds, 1);
  EXPECT_EQ(selection.GetPropertyInfos(), infos);
  EXPECT_LT(infos->GetCount(), ofTwoRectangles);
  EXPECT_EQ(counted->builds, 2);

  // Down to one node: nothing is common.
  nodes.RemoveTail()->Release();
  // RemoveTail passes the list's reference to the caller, who has to release it. The line goes
  // first and then B, which leaves the counted rectangle alone.
  nodes.RemoveTail()->Release();
  selection.OnSelectionChanged();
  EXPECT_TRUE(selection.GetPropertyInfos()->IsEmpty());
  // For a single node the result is empty without asking it, so the build count stays at 2.
  EXPECT_EQ(counted->builds, 2);
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// ---------------------------------------------------- info and align nodes

TEST(LayoutNodes, AnAlignNodeAlignsTheOthersToItsReferenceOrNamesWhatIsMissing) {
  KcDrawingNodeDLP list;
  for (const char* name : {"A", "B", "C"}) {
    list.AddTail(Rect(name));
    list.GetTail()->Release();
  }
  // The number picks the alignment: 3 has the class name AlignLeftSides below, while a number
  // without an alignment, such as 12, is named UnknownAlignment.
  auto* align = new KcAlignNode(3);
  align->SetName("Al");
  align->SetTargets(list);
  align->SetReferenceName("A");
  KcCompileSceneContext context(1, 0);
  ASSERT_TRUE(align->Compile(&context));
  // A is the reference and needs no statement of its own; B and C give one each.
  ASSERT_EQ(context.GetStatements()->GetCount(), 2);
  const auto* first = dynamic_cast<const KcStmtAlign*>(context.GetStatements()->GetHead());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::string(align->GetClassName()), "AlignLeftSides");
  EXPECT_EQ(std::string(KcAlignNode(12).GetClassName()), "UnknownAlignment");

  // Written under its targets' current names, read back unresolved, bound
  // again by name.
  list.GetTail()->SetName("D");
  const Bytes bytes = Store([&](CArchive& ar) { align->Serialize(ar); });
  auto* read = new KcAlignNode;
  Load(bytes, [&](CArchive& ar) { read->Serialize(ar); });
  EXPECT_EQ(std::string(*read->GetTargetNames().GetTail()), "D");
  EXPECT_TRUE(read->ResolveReferences(&list));
  EXPECT_EQ(read->GetTargets().GetCount(), 3);

  // A reference that is not among the targets is an error naming both.
  korbench_test::OutputRecorder output;
  read->SetName("Al");
  read->SetReferenceName("Z");
  // A new context, so that its error count starts at zero and the single error below is that of
  // the missing reference.
  KcCompileSceneContext failing(1, 0);
  EXPECT_FALSE(read->Compile(&failing));
  EXPECT_EQ(failing.GetErrorCount(), 1);
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].first, "Al cannot align its nodes: the reference node Z is missing.");
  // A target gone: the node cannot be bound and names it.
  list.RemoveTail()->Release();
  // A and B are still found, but one name without a node is enough to refuse the binding.
  EXPECT_FALSE(read->ResolveReferences(&list));
  EXPECT_EQ(std::string(read->GetMissingReference()), "D");
  read->Release();
  align->Release();
}

TEST(LayoutNodes, AnOlderInfoRecordHoldsItsShareAsAFraction) {
  auto* info = new KcInfoNode;
  EXPECT_EQ(std::string(info->GetClassName()), "PieSliceInfo");
  EXPECT_EQ(std::string(KcInfoNode(1).GetClassName()), "UnknownInfoObject");
  KcPropertyInfoDLP none;
  // An unknown kind has no descriptions either and reports this as a failure instead of an empty
  // success.
  EXPECT_FALSE(KcInfoNode(1).FillPropertyInfos(&none));
  // Property 2 of the older layout: 50 (hundredths).
  auto* old = new KcPropertyInfo("Share", 2, SFFloat, VT_R8);
  KcProperty* share = info->CreatePropertyForInfo(old);
  old->Release();
  ASSERT_NE(share, nullptr);
  ASSERT_TRUE(share->SetNumber(50));
  // A record made by hand: the base part, which contains the share, then version word 0x0100 and a
  // 32-bit zero.
  const Bytes record =
      Cat({Store([&](CArchive& ar) { info->KcLogicNode::Serialize(ar); }), LE<uint16_t>(0x0100), LE<int32_t>(0)});
  auto* read = new KcInfoNode;
  Load(record, [&](CArchive& ar) { read->Serialize(ar); });
  // Reading turns property 2 into property 4: the stored 50 hundredths become 50 / 100 = 0.5, and
  // the former property does not stay in the node.
  EXPECT_EQ(read->FindPropertyById(2), nullptr);
  KcFieldVariant value;
  double fraction = 0;
  ASSERT_TRUE(read->GetPropertyField(4, &value));
  // The field may hold the share as a plain number or as a percentage, so either way of reading it
  // is accepted.
  ASSERT_TRUE(value.GetFloat(fraction) || value.GetPercentage(fraction));
  EXPECT_DOUBLE_EQ(fraction, 0.5);
  KcCompileSceneContext context(1, 0);
  ASSERT_TRUE(read->Compile(&context));
  EXPECT_EQ(std::string(context.GetStatements()->GetHead()->sGetType()), "CreateInfoObj");
  read->Release();
  info->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// -------------------------------------------------------- groups and graphs

// A graph that takes rectangles as axes and data sets, for its name lists.
class TestGraph : public KcGraphNode {
 public:
  TestGraph() : KcGraphNode(IDS_COMPOSITE_NODE_NAME) {}
  // Takes rectangles alone, so that a rectangle becomes an axis and a data set does not. A null
  // node passes without a look at its type.
  bool CanAddAxis(KcDrawingNode* axis) const override {
    return axis == nullptr || dynamic_cast<KcRectangleNode*>(axis) != nullptr;
  }
  bool CanAddDataSet(KcDrawingNode*) const override { return true; }
  bool HasFixedCartesianAxes() const override { return false; }
  bool KeepsWhenEmptied() const override { return true; }
  KcDrawingNode* Clone() const override { return nullptr; }
  // Adds no descriptions and still reports success whenever there is a list.
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override { return infos != nullptr; }
};

// Copies the texts and leaves the strings with the list, which goes on using them.
std::vector<std::string> Texts(const KcStringDLP& list) {
  std::vector<std::string> texts;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) texts.emplace_back(*list.GetNext(position));
  return texts;
}

TEST(GroupNodes, NamesStayUniqueInTheSubtreeAndChildrenMoveInOrder) {
  auto* group = new KcCompositeNode;
  group->SetName("G");
  auto* inner = new KcCompositeNode;
  inner->SetName("Inner");
  KcRectangleNode* box = Rect("Box");
  ASSERT_TRUE(inner->AddChild(box));
  ASSERT_TRUE(group->AddChild(inner));
  // A grandchild's name, in another case, is refused; so is a child twice.
  KcRectangleNode* clash = Rect("BOX");
  EXPECT_FALSE(group->AddChild(clash));
  // Inner is a child of the group already, and a node cannot be added twice.
  EXPECT_FALSE(group->AddChild(inner));
  // A free name with digits stays; one without is numbered.
  CString name = "Box2";
  group->MakeUniqueChildName(name, CString());
  EXPECT_EQ(std::string(name), "Box2");
  name = "Box";
  group->MakeUniqueChildName(name, CString());
  EXPECT_EQ(std::string(name), "Box1");
  clash->SetName("Box1");
  ASSERT_TRUE(group->AddChild(clash));
  // The name is taken by now. Its digits are counted up instead of being followed by more, so Box1
  // becomes Box2 and not Box11.
  name = "Box1";
  group->MakeUniqueChildName(name, CString());
  EXPECT_EQ(std::string(name), "Box2");
  // Reordering: already in place is refused.
  EXPECT_FALSE(group->MoveChild(clash, nullptr));
  // The second argument is the node to stand in front of, and null means the end. With Inner
  // before Box1, both of these calls ask for the present order.
  EXPECT_FALSE(group->MoveChild(inner, clash));
  ASSERT_TRUE(group->MoveChild(clash, inner));
  EXPECT_EQ(Names(group->GetChildren()), (std::vector<std::string>{"Box1", "Inner"}));
  KcDrawingNodeDLP leaves;
  // Goes down through groups to the nodes that hold no others: Inner is passed through, and its
  // Box appears in its place.
  group->CollectLeafNodes(leaves);
  EXPECT_EQ(Names(leaves), (std::vector<std::string>{"Box1", "Box"}));
  for (KcDrawingNode* node : {static_cast<KcDrawingNode*>(box), static_cast<KcDrawingNode*>(clash),
                              static_cast<KcDrawingNode*>(inner)})
    node->Release();
  group->Release();
}

TEST(GroupNodes, GroupingTwoOfFivePutsTheCompositeWhereTheLaterStood) {
  KcProjectDoc document;
  auto* scene = new KcDrawing("Grouped");
  ASSERT_TRUE(document.AddDrawing(scene));
  scene->Release();
  auto* outer = new KcCompositeNode;
  outer->SetName("Outer");
  ASSERT_TRUE(scene->GetLevelAt(0)->AddNode(outer));
  outer->Release();
  for (const char* name : {"A", "B", "C", "D", "E"}) {
    KcRectangleNode* node = Rect(name);
    outer->AddChild(node);
    node->Release();
  }
  // The pair is listed as D before B, against the order in the parent, so the checks can tell
  // which of the two orders a result follows.
  KcDrawingNodeDLP pair;
  pair.AddTail(outer->FindChildByName("D", false));
  pair.AddTail(outer->FindChildByName("B", false));
  KcGroupNode* composite = outer->Group(&pair, nullptr);
  ASSERT_NE(composite, nullptr);
  // B and D leave the parent, and the new group takes the place of D between C and E. It gets the
  // first free name, Group1.
  EXPECT_EQ(Names(outer->GetChildren()), (std::vector<std::string>{"A", "C", "Group1", "E"}));
  EXPECT_EQ(Names(composite->GetChildren()), (std::vector<std::string>{"D", "B"}));
  KcDrawingNodeDLP moved;
  ASSERT_TRUE(outer->Ungroup(composite, &moved));
  // The two return to the place of the group in the order they had inside it, so the parent does
  // not get its first order from A to E back.
  EXPECT_EQ(Names(outer->GetChildren()), (std::vector<std::string>{"A", "C", "D", "B", "E"}));
  EXPECT_EQ(moved.GetCount(), 2);
  // The reference that came with Group keeps the composite alive after Ungroup has taken it out of
  // its parent; it is given back here.
  composite->Release();
}

TEST(GroupNodes, ACompositeShowsWholeInTheDesignViewAndAnOptionGroupUsesGlyph12) {
  auto* group = new KcCompositeNode;
  group->SetName("G");
  // Switched off in the node on purpose: the design compile has to write True for this property
  // all the same, which is the first flag checked below.
  group->SetBooleanProperty(2, false);
  KcRectangleNode* inside = Rect("In");
  group->AddChild(inside);
  inside->Release();
  KcCompileSceneContext design(0, 0);
  ASSERT_TRUE(group->Compile(&design));
  std::vector<std::string> flags;
  for (POSITION position = design.GetStatements()->GetHeadPosition(); position != nullptr;) {
    const auto* set = dynamic_cast<const KcStmtSetBooleanProperty*>(design.GetStatements()->GetNext(position));
    // Other statements of the compile are passed over; just the boolean properties are written
    // out, in the order in which they were emitted.
    if (set == nullptr) continue;
    CString text;
    set->GetFunctionNode()->Write(text);
    flags.emplace_back(text);
  }
  // Selectable (2) as a whole, not its children (3) or background (4).
  EXPECT_EQ(flags, (std::vector<std::string>{"True", "False", "False"}));
  KcCompileSceneContext run(1, 0);
  ASSERT_TRUE(group->Compile(&run));
  EXPECT_EQ(std::string(run.GetStatements()->GetTail()->sGetType()), "EndProperties");
  EXPECT_TRUE(group->IsSizable());
  group->Release();

  auto* options = new KcOptionGroupNode;
  options->SetName("O");
  KcCompileSceneContext context(1, 0);
  ASSERT_TRUE(options->Compile(&context));
  const auto* composite = dynamic_cast<const KcStmtCreateComposite*>(context.GetStatements()->GetHead());
  ASSERT_NE(composite, nullptr);
  const auto* factory = dynamic_cast<const KcObjectFactory*>(composite->GetFactory());
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(static_cast<int>(factory->GetGlyphType()), 12);
  KcRectangleNode* notAButton = Rect("NotAButton");
  // A rectangle cannot join an option group, although a plain composite took one above.
  EXPECT_FALSE(options->CanAddChild(notAButton));
  notAButton->Release();
  options->Release();
}

TEST(GroupNodes, AGraphKeepsItsAxisAndDataSetNamesInStep) {
  auto* graph = new TestGraph;
  graph->SetName("Graph");
  KcRectangleNode* axis = Rect("XAxis");
  auto* data = new KcDataSetNode;
  data->SetName("Rows");
  // The graph sorts a new child by what it accepts: the rectangle qualifies as an axis, and the
  // data set does not, so it goes to the data sets.
  ASSERT_TRUE(graph->InsertChild(axis, nullptr));
  ASSERT_TRUE(graph->InsertChild(data, nullptr));
  EXPECT_EQ(Texts(graph->GetAxisNames()), std::vector<std::string>{"XAxis"});
  EXPECT_EQ(Texts(graph->GetDataSetNames()), std::vector<std::string>{"Rows"});
  // The data set's template places a node under the axis.
  KcDrawingLevel* level = data->GetTemplate()->GetLevelAt(0);
  KcRectangleNode* mark = Rect("Mark");
  CStringArray names;
  names.Add("XAxis");
  level->InsertNode(mark, nullptr, level->GetAxisMap().FindByNames(names, true), true);
  mark->Release();
  // The name is kept in two more places, the graph's list of axes and the axis map in the data
  // set's template. Both have to follow, or Mark would stand under an axis that no longer exists.
  axis->SetName("Across");
  EXPECT_EQ(Texts(graph->GetAxisNames()), std::vector<std::string>{"Across"});
  EXPECT_EQ(std::string(level->GetAxisMap().FindByNode(mark)->GetAxisText()), "Across");
  // The data set moves in front of the axis. The two kinds are listed apart, so the names of the
  // axes do not change.
  ASSERT_TRUE(graph->MoveChild(data, axis));
  EXPECT_EQ(Texts(graph->GetAxisNames()), std::vector<std::string>{"Across"});
  // A record keeps both lists.
  auto* kept = new TestGraph;
  KcRectangleNode* across = Rect("Across");
  KcRectangleNode* rows = Rect("Rows");
  ASSERT_TRUE(kept->AddAxis(across, nullptr));
  // This one is a rectangle as well, so its type does not tell it from the axis. After reading,
  // just the stored lists can say which child is which.
  ASSERT_TRUE(kept->AddDataSet(rows, nullptr));
  across->Release();
  rows->Release();
  const Bytes bytes = Store([&](CArchive& ar) { kept->Serialize(ar); });
  auto* read = new TestGraph;
  Load(bytes, [&](CArchive& ar) { read->Serialize(ar); });
  EXPECT_EQ(Texts(read->GetDataSetNames()), std::vector<std::string>{"Rows"});
  // Without a list to fill, the call simply gives the number of axes.
  EXPECT_EQ(read->GetAxisNodes(nullptr), 1);
  EXPECT_EQ(Store([&](CArchive& ar) { read->Serialize(ar); }), bytes);
  read->Release();
  kept->Release();
  // Removing the axis takes its nodes out of the template.
  ASSERT_TRUE(graph->RemoveChild(axis));
  EXPECT_TRUE(graph->GetAxisNames().IsEmpty());
  // Mark stood under the removed axis and has left the template together with it.
  EXPECT_TRUE(level->GetChildren().IsEmpty());
  axis->Release();
  data->Release();
  graph->Release();
}

// ---------------------------------------------------------- option groups

// A built-in control of the type, `width` x `height` with its centre at `centre`.
KcControlNode* Control(KeControlType type, const char* name, KcWPoint centre, double width = 2, double height = 1) {
  auto* factory = new KcBuiltInCtrlFactory(type);
  auto* control = new KcControlNode(factory);
  // The control goes on using the factory it was made with, so the local reference is no longer
  // needed. The control itself is the caller's to release.
  factory->Release();
  control->SetName(name);
  EXPECT_TRUE(control->SetWidth(KcDimension(width)));
  EXPECT_TRUE(control->SetHeight(KcDimension(height)));
  EXPECT_TRUE(control->SetLocation(KcDimension(centre.x), KcDimension(centre.y)));
  return control;
}

KcWBox Bounds(KcControlNode* control) {
  KcWBox box;
  EXPECT_TRUE(control->GetBounds(&box));
  return box;
}

TEST(OptionGroups, OptionButtonsOnlyPlacedByTheUnionOfTheirBoxes) {
  auto* options = new KcOptionGroupNode;
  options->SetName("O");
  KcWBox bounds;
  // Without children there is no box, and without a box there is no location that could be moved.
  EXPECT_FALSE(options->GetBounds(&bounds));
  EXPECT_FALSE(options->SetLocation(KcDimension(0), KcDimension(0)));
  KcControlNode* yes = Control(OptionButtonObj, "Yes", KcWPoint(1, 5));
  KcControlNode* no = Control(OptionButtonObj, "No", KcWPoint(1, 3));
  KcControlNode* push = Control(ButtonObj, "Push", KcWPoint(5, 5));
  KcRectangleNode* frame = Rect("Frame");
  EXPECT_TRUE(options->InsertChild(yes, nullptr));
  EXPECT_TRUE(options->InsertChild(no, nullptr));
  // The type of the control counts: a push button is refused just like the rectangle, which is no
  // control at all.
  EXPECT_FALSE(options->InsertChild(push, nullptr));
  EXPECT_FALSE(options->InsertChild(frame, nullptr));
  // Yes spans (0, 4.5)-(2, 5.5), No (0, 2.5)-(2, 3.5).
  ASSERT_TRUE(options->GetBounds(&bounds));
  EXPECT_EQ(bounds, KcWBox(0, 2.5, 2, 5.5));
  ASSERT_TRUE(options->SetLocation(KcDimension(10), KcDimension(10)));
  // The union's centre is (1, 4), so going to (10, 10) shifts each button by (9, 6): Yes from (0,
  // 4.5) to (9, 10.5), No from (0, 2.5) to (9, 8.5).
  EXPECT_EQ(Bounds(yes), KcWBox(9, 10.5, 11, 11.5));
  EXPECT_EQ(Bounds(no), KcWBox(9, 8.5, 11, 9.5));
  // Bounds move the bottom-left corner and keep the size.
  ASSERT_TRUE(options->SetBounds(KcWBox(0, 0, 100, 100)));
  // The union began at (9, 8.5), so both buttons shift by (-9, -8.5). The size of 100 by 100 that
  // was asked for is not used.
  EXPECT_EQ(Bounds(yes), KcWBox(0, 2, 2, 3));
  EXPECT_EQ(Bounds(no), KcWBox(0, 0, 2, 1));
  EXPECT_TRUE(options->IsSizable());
  EXPECT_TRUE(options->HasGrips());
  EXPECT_FALSE(options->HasSelectionFrame());
  // The inspector hides each option button's value (dispatch id 0), not the group's.
  KcPropertyInterfaceDLP interfaces;
  ASSERT_TRUE(options->GetPropertyInterfaces("", &interfaces));
  for (KcControlNode* button : {yes, no}) {
    KcPropertyInterface* entry = interfaces.FindByOwner(button);
    ASSERT_NE(entry, nullptr);
    const KcPropertyInfo* value = entry->GetPropertyInfos().FindInfo(0);
    ASSERT_NE(value, nullptr);
    EXPECT_FALSE(value->IsPublic()) << button->GetName();
  }
  // The entries name the buttons as their owners, so they are deleted before the buttons are
  // released.
  interfaces.DeleteAll();
  // A child that is no control has no box, so neither has the group.
  auto* mixed = new KcOptionGroupNode;
  // AddChild takes the rectangle that InsertChild refused above, which is how a group with a child
  // of the wrong kind comes about here.
  ASSERT_TRUE(mixed->AddChild(frame));
  EXPECT_FALSE(mixed->GetBounds(&bounds));
  EXPECT_FALSE(mixed->SetBounds(KcWBox(0, 0, 1, 1)));
  mixed->Release();
  // The list names the base class because the four pointers are of two different types.
  for (KcShapeNode* node : std::initializer_list<KcShapeNode*>{yes, no, push, frame}) node->Release();
  // The run-time option group has no events, not even those of every object.
  KcEventDLP events;
  EXPECT_TRUE(options->GetEvents(&events));
  EXPECT_TRUE(events.IsEmpty());
  while (!events.IsEmpty()) delete events.RemoveHead();
  options->Release();
}

// What a selected node shows: grips at the glyph's box or 3 pixels outside
// it, a frame, or neither.
TEST(Grips, EachKindOfNodeShowsGripsAFrameOrNeither) {
  // A rectangle as the one child makes the group sizable, and a table row in the next lambda makes
  // it unsizable. Both return the group so that they can be used inside the table of cases.
  auto sizable = [](KcGroupNode* group) {
    KcRectangleNode* child = Rect("Child");
    EXPECT_TRUE(group->AddChild(child));
    child->Release();
    return group;
  };
  auto unsizable = [](KcGroupNode* group) {
    auto* row = new KcTableRowNode;
    EXPECT_TRUE(group->AddChild(row));
    row->Release();
    return group;
  };
  auto* buttons = new KcOptionGroupNode;
  KcControlNode* button = Control(OptionButtonObj, "Button", KcWPoint(0, 0));
  EXPECT_TRUE(buttons->AddChild(button));
  button->Release();
  struct Case {
    const char* what;
    KcShapeNode* node;
    bool grips;
    bool frame;
    // The first grip's world point (top left) when it has grips.
    KcWPoint topLeft;
  };
  // The glyph's box is (0, 0)-(10, 4), so grips on the box begin at (0, 4). In this view a pixel
  // is one world unit, and 3 pixels outside gives (0 - 3, 4 + 3) = (-3, 7).
  const Case cases[] = {
      {"rectangle", Rect("R"), true, false, {0, 4}},
      {"sizable composite", sizable(new KcCompositeNode), true, false, {0, 4}},
      {"composite of a row", unsizable(new KcCompositeNode), false, true, {}},
      {"option group", buttons, true, false, {-3, 7}},
      {"table", new KcTableNode, true, true, {-3, 7}},
      {"row", new KcTableRowNode, false, true, {}},
      {"cell", new KcTableCellNode, false, false, {}},
      {"empty panel", new KcPanelNode, false, false, {}},
      {"panel", sizable(new KcPanelNode), false, true, {}},
  };
  FlipView view;
  // One glyph serves for the different nodes: the grips are placed by the glyph's box, not by a
  // size set in the node.
  auto* glyph = new KcRectangleObj(nullptr);
  glyph->SetInnerBoxWorld(KcWBox(0, 0, 10, 4));
  for (const Case& c : cases) {
    EXPECT_EQ(c.node->HasGrips(), c.grips) << c.what;
    EXPECT_EQ(c.node->HasSelectionFrame(), c.frame) << c.what;
    KcGripDLP grips;
    c.node->CreateGrips(&view, &grips, glyph);
    // Stops the test on a wrong count, because the check of the first grip below needs a list that
    // is not empty.
    ASSERT_EQ(grips.GetCount(), c.grips ? 8 : 0) << c.what;
    if (c.grips) {
      EXPECT_EQ(grips.GetHead()->GetPoint(), c.topLeft) << c.what;
    }
    c.node->Release();
  }
  glyph->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// ------------------------------------------------------------------ panels

TEST(PanelNodes, APanelMovesItsConstantLocationOnlyAndRefusesDataSets) {
  auto* panel = new KcPanelNode;
  EXPECT_TRUE(panel->AllowsChildSelection());
  EXPECT_TRUE(panel->KeepsWhenEmptied());
  // No location yet: the offset becomes it.
  ASSERT_TRUE(panel->MoveBy(KcWPoint(3, 4)));
  EXPECT_EQ(Location(panel), KcWPoint(3, 4));
  // There is a constant location by now, so this offset is added to it: (3, 4) and (1, 1) make (4,
  // 5).
  ASSERT_TRUE(panel->MoveBy(KcWPoint(1, 1)));
  EXPECT_EQ(Location(panel), KcWPoint(4, 5));
  // A formula stays where it is.
  KcPropertyInfo* location = panel->FindPropertyInfo(1);
  ASSERT_NE(location, nullptr);
  ASSERT_NE(panel->SetPointFormula(location, new KcPftnLookup("Where")), nullptr);
  // The location is looked up under a name now, so there is no constant to which the offset could
  // be added, and the move is refused.
  EXPECT_FALSE(panel->MoveBy(KcWPoint(1, 1)));
  auto* data = new KcDataSetNode;
  EXPECT_FALSE(panel->CanAddChild(data));
  data->Release();
  panel->Release();
  // Another kind: no properties, no place, no compile.
  KcPanelNode other(11);
  KcPropertyInfoDLP infos;
  // The -1 says that this kind has no location, as opposed to a number of descriptions that were
  // added.
  EXPECT_EQ(other.GetLocationInfos(&infos), -1);
  KcCompileSceneContext context(1, 0);
  EXPECT_FALSE(other.Compile(&context));
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

TEST_F(WormholeProject, EditingTheDestinationIsUndoableAndNothingChangedIsNoStep) {
  KcDrawingLevel* level = main->GetLevelAt(0);
  const CString same("Other");
  // Other is the destination already, so the command changes nothing and the document reports that
  // it was not carried out. As with the later commands, the document takes over the reference that
  // came with new.
  EXPECT_FALSE(document.ExecuteCommand(new KcEditWormholeDestinationCmd(level, wormhole, &same, false)));
  const CString there("Main");
  auto* command = new KcEditWormholeDestinationCmd(level, wormhole, &there, false);
  // The document takes the reference from new, so a second one is needed for calling Undo and Redo
  // on the command below.
  command->AddRef();
  ASSERT_TRUE(document.ExecuteCommand(command));
  EXPECT_EQ(wormhole->GetTargetDrawing(), main);
  ASSERT_TRUE(command->Undo());
  EXPECT_EQ(wormhole->GetTargetDrawing(), other);
  ASSERT_TRUE(command->Redo());
  EXPECT_EQ(wormhole->GetTargetDrawing(), main);
  command->Release();

  // Through the dialog: the click state as the dialog leaves it.
  ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  // The script sets the check box alone and leaves the destination as the dialog shows it, which
  // is why the target is still Main at the end.
  answers.dialogAnswers.push_back({{korvane::DialogControlValue::Check(IDC_WORMHOLE_ENTER_ON_CLICK, 1)}, IDOK});
  // No destination is given here; the last argument has the command ask for it in the dialog.
  ASSERT_TRUE(document.ExecuteCommand(new KcEditWormholeDestinationCmd(level, wormhole, nullptr, true)));
  EXPECT_TRUE(wormhole->HasEnterOnClick());
  EXPECT_EQ(wormhole->GetTargetDrawing(), main);
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// ------------------------------------------------------------------ tables

using korbench_test::CompositeLines;

TEST(TableNodes, LooseRowsShowAsATableInDesignAndStrangersAreErrors) {
  auto* scene = new KcDrawing("Tables");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  for (const char* name : {"L1", "L2"}) {
    auto* row = new KcTableRowNode;
    row->SetName(name);
    level->AddNode(row);
    row->Release();
  }
  auto* cell = new KcTableCellNode;
  cell->SetName("Cell");
  // The level was given rows and nothing else so far, so the head can be cast without a check.
  auto* first = static_cast<KcTableRowNode*>(level->GetChildren().GetHead());
  ASSERT_TRUE(first->InsertChild(cell, nullptr));
  KcRectangleNode* notACell = Rect("NotACell");
  EXPECT_FALSE(first->InsertChild(notACell, nullptr));
  notACell->Release();
  cell->Release();
  KcCompileSceneContext design(0, 0);
  ASSERT_TRUE(level->Compile(&design, nullptr, nullptr));
  // The level has no table node, yet the two loose rows come out together in one composite,
  // (L1_ROW,L2).
  EXPECT_EQ(CompositeLines(design.GetStatements()),
            (std::vector<std::string>{"() 96", "(Cell) 97", "() 97", "(L1_ROW,L2) 98", "(L1,L2) 11"}));
  // L1 holds a cell and appears above as L1_ROW, while the empty L2 keeps its plain name. The row
  // therefore has to answer to that name and to list it as its own.
  EXPECT_TRUE(first->MatchesName("L1_ROW"));
  CStringArray names;
  first->AppendName(names);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_EQ(std::string(names[0]), "L1_ROW");
  korbench_test::OutputRecorder output;
  KcCompileSceneContext run(1, 0);
  level->Compile(&run, nullptr, nullptr);
  // When compiled for running, each of the two loose rows is an error of its own.
  EXPECT_EQ(run.GetErrorCount(), 2);
  ASSERT_FALSE(output.lines.empty());
  EXPECT_EQ(output.lines[0].first, "Error: no table holds the row 'L1': it cannot be shown in the scene.");
  scene->Release();

  // A table holding a shape reports it and emits nothing.
  auto* table = new KcTableNode;
  table->SetName("T");
  KcRectangleNode* stranger = Rect("Stranger");
  // The table accepts the rectangle at first; what a child has to be is checked when the table is
  // compiled.
  ASSERT_TRUE(table->AddChild(stranger));
  stranger->Release();
  KcCompileSceneContext context(1, 0);
  // The compile counts an error and still returns true, so a caller has to look at the error count
  // to notice it.
  EXPECT_TRUE(table->Compile(&context));
  EXPECT_EQ(context.GetErrorCount(), 1);
  context.EnsureStatementList();
  EXPECT_TRUE(context.GetStatements()->IsEmpty());
  EXPECT_EQ(output.lines.back().first, "Error: the table 'T' holds the child 'Stranger', which must be a table row.");
  table->Release();

  auto* sized = new KcTableCellNode;
  EXPECT_FALSE(sized->SetWidth(KcDimension(-1)));
  // A cell takes a size from the new box but has no place of its own, so the move below is refused
  // while this works.
  EXPECT_TRUE(sized->Resize(KcWBox(0, 0, 1, 1), KcWBox(5, 5, 7, 8), true, true));
  EXPECT_FALSE(sized->MoveBy(KcWPoint(1, 1)));
  EXPECT_FALSE(sized->SetHorizontalAlignment(3));
  sized->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
