// The scene editor's edits and grips: the resize rules of the grips (with
// and without kept proportions), the rounding step of a move, the grips of
// data symbols by what they can stretch, and the edit command that puts
// several nodes back from their own copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "axl/world/scene_obj.h"
#include "axl/world/table_obj.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/in_place_text_edit.h"
#include "client/korbench/design/insert_child_cmds.h"
#include "client/korbench/design/scene_edit_cmds.h"
#include "client/korbench/design/selection_tool.h"
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/groups/table_nodes.h"
#include "client/korbench/nodes/graphs/data_symbol_node.h"
#include "client/korbench/nodes/grip.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shapes/multi_poly_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/tests/project_test_support.h"
#include "gpk/canvas/point_arrays.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/field_variant.h"
#include "platform/user/controls.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/design_view.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ProjectFixture;

// A design view of the level in a pop-up host window of the size.
KcDesignView* OpenDesignView(CWnd& host, KcDrawingLevel* level, int width, int height) {
  if (!host.CreateEx(0, AfxRegisterWndClass(0), "Scene", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr,
                     0))
    return nullptr;
  auto* view = new KcDesignView;
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &host, 1, nullptr))
    return nullptr;
  view->SetLevel(level);
  return view;
}

// A table "Table1" of rows "Row1".. of cells "Cell1".. numbered across the
// rows, each cell given the width (inches) and, when not negative, the
// height; the caller owns the reference.
KcTableNode* NewTable(int rows, int columns, double cellWidth, double cellHeight) {
  auto* table = new KcTableNode;
  table->SetName("Table1");
  for (int r = 0; r < rows; ++r) {
    auto* row = new KcTableRowNode;
    row->SetName(CString("Row") + CString(std::to_string(r + 1).c_str()));
    for (int c = 0; c < columns; ++c) {
      auto* cell = new KcTableCellNode;
      cell->SetName(CString("Cell") + CString(std::to_string(r * columns + c + 1).c_str()));
      cell->SetWidth(KcDimension(cellWidth));
      if (cellHeight >= 0) cell->SetHeight(KcDimension(cellHeight));
      row->InsertChild(cell, nullptr);
      cell->Release();
    }
    table->InsertChild(row, nullptr);
    row->Release();
  }
  return table;
}

TEST(SelectionToolGeometry, EachGripMovesItsSideOrCorner) {
  // The box (0, 2) - (4, 0), world y up; the pointer at (5, 3).
  struct Case {
    UINT kind;
    KcWPoint a, b;
  };
  const Case cases[] = {
      {0, {5, 3}, {4, 0}}, {1, {0, 3}, {4, 0}}, {2, {0, 3}, {5, 0}}, {3, {5, 2}, {4, 0}}, {4, {0, 2}, {5, 0}},
      {5, {5, 2}, {4, 3}}, {6, {0, 2}, {4, 3}}, {7, {0, 2}, {5, 3}}, {8, {0, 2}, {4, 0}}, {9, {0, 2}, {4, 0}},
  };
  for (const Case& c : cases) {
    KcWPoint a(0, 2);
    KcWPoint b(4, 0);
    KcSelectionTool::ResizeBoxByGrip(a, b, c.kind, KcWPoint(5, 3));
    EXPECT_EQ(a, c.a) << c.kind;
    EXPECT_EQ(b, c.b) << c.kind;
  }
}

TEST(SelectionToolGeometry, KeepingTheAspectFollowsTheLongerPullAndKeepsTheOppositeCorner) {
  struct Case {
    const char* what;
    UINT kind;
    KcWPoint pointer, a, b;
  };
  // The box (0, 2) - (4, 0): 2 to 1.
  const Case cases[] = {
      {"bottom right, pulled right", 7, {8, -0.5}, {0, 2}, {8, -2}},
      {"bottom right, pulled down", 7, {4.5, -4}, {0, 2}, {12, -4}},
      {"top left", 0, {-4, 2.5}, {-4, 4}, {4, 0}},
      {"top middle: width centred", 1, {1, 4}, {-2, 4}, {6, 0}},
      {"middle right: height centred", 4, {8, 1}, {0, 3}, {8, -1}},
      {"on the line through the kept corner: the height stays", 7, {6, 2}, {0, 2}, {6, 0}},
  };
  for (const Case& c : cases) {
    KcWPoint a(0, 2);
    KcWPoint b(4, 0);
    KcSelectionTool::ResizeBoxByGripKeepingAspect(a, b, c.kind, c.pointer);
    EXPECT_NEAR(a.x, c.a.x, 1e-9) << c.what;
    EXPECT_NEAR(a.y, c.a.y, 1e-9) << c.what;
    EXPECT_NEAR(b.x, c.b.x, 1e-9) << c.what;
    EXPECT_NEAR(b.y, c.b.y, 1e-9) << c.what;
  }
}

// The sizing and moving cursors are the class library's tracker cursors
// and the table cursors the studio's.
TEST(SelectionToolGeometry, TheToolCursorsComeFromTheResources) {
  for (UINT id : {30983u, 30984u, 30985u, 30986u, 30987u, 21230u, 21231u})
    EXPECT_NE(KcDrawingTool::LoadToolCursor(id), nullptr) << id;
  EXPECT_EQ(KcDrawingTool::LoadToolCursor(30999), nullptr);
  // The tool set holds the resources' cursors, not the system's stand-ins.
  EXPECT_NE(KcDrawingTool::GetToolCursor(KcDrawingTool::NorthWestCursor), ::LoadCursor(nullptr, IDC_SIZENWSE));
  EXPECT_NE(KcDrawingTool::GetToolCursor(KcDrawingTool::TableRowCursor), ::LoadCursor(nullptr, IDC_ARROW));
}

TEST(SelectionToolGeometry, AMoveRoundsToFiveTimesThePowerOfTenBelowAPixel) {
  EXPECT_NEAR(KcSelectionTool::MoveRoundingStep(1.0 / 96, false), 0.05, 1e-12);
  EXPECT_NEAR(KcSelectionTool::MoveRoundingStep(1.0 / 96, true), 0.05 * 0.3937007874015748, 1e-12);
  EXPECT_NEAR(KcSelectionTool::MoveRoundingStep(1.0 / 48, false), 0.05, 1e-12);
  EXPECT_NEAR(KcSelectionTool::MoveRoundingStep(1.0 / 9.6, false), 0.5, 1e-12);
  EXPECT_EQ(KcSelectionTool::MoveRoundingStep(0.0, false), 0.0);
}

// ------------------------------------------------------- data-symbol grips

// A grip view that keeps world points.
class IdentityGripView : public KcGripView {
 public:
  bool WorldToDevice(const KcWPoint& world, CPoint* device) const override {
    *device = CPoint(static_cast<int>(world.x), static_cast<int>(world.y));
    return true;
  }
  bool DeviceToWorld(const CPoint& device, KcWPoint* world) const override {
    *world = KcWPoint(device.x, device.y);
    return true;
  }
};

// A symbol that stretches as it is told.
class StretchSymbol : public KcDataSymbolNode {
 public:
  StretchSymbol(bool width, bool height) : m_width(width), m_height(height) {}
  bool CanSetWidth() const override { return m_width; }
  bool CanSetHeight() const override { return m_height; }

 private:
  bool m_width;
  bool m_height;
};

TEST(DataSymbolGrips, TheGripsSayWhichWayTheSymbolStretches) {
  struct Case {
    const char* what;
    bool width, height;
    std::vector<UINT> kinds;
    std::vector<KcWPoint> points;
  };
  // The box (0, 0) - (10, 4): corners and middles in the table's order.
  const Case cases[] = {
      {"both", true, true, {0, 1, 2, 3, 4, 5, 6, 7}, {{0, 4}, {5, 4}, {10, 4}, {0, 2}, {10, 2}, {0, 0}, {5, 0}, {10, 0}}},
      {"height only", false, true, {1, 1, 1, 6, 6, 6}, {{0, 4}, {5, 4}, {10, 4}, {0, 0}, {5, 0}, {10, 0}}},
      {"width only", true, false, {3, 4, 3, 4, 3, 4}, {{0, 4}, {10, 4}, {0, 2}, {10, 2}, {0, 0}, {10, 0}}},
      {"neither", false, false, {3, 4, 3, 4}, {{0, 4}, {10, 4}, {0, 0}, {10, 0}}},
  };
  IdentityGripView view;
  auto* glyph = new KcRectangleObj(nullptr);
  glyph->SetInnerBoxWorld(KcWBox(0, 0, 10, 4));
  for (const Case& c : cases) {
    auto* symbol = new StretchSymbol(c.width, c.height);
    KcGripDLP grips;
    symbol->CreateGrips(&view, &grips, glyph);
    ASSERT_EQ(static_cast<size_t>(grips.GetCount()), c.kinds.size()) << c.what;
    size_t index = 0;
    for (POSITION position = grips.GetHeadPosition(); position != nullptr; ++index) {
      KcGrip* grip = grips.GetNext(position);
      EXPECT_EQ(grip->GetKind(), c.kinds[index]) << c.what << " " << index;
      EXPECT_EQ(grip->GetPoint(), c.points[index]) << c.what << " " << index;
    }
    grips.RemoveAll();
    symbol->Release();
  }
  glyph->Release();
}

// --------------------------------------------------------- edit commands

class SceneEditCommands : public ProjectFixture {};

TEST_F(SceneEditCommands, UndoPutsEveryNodeBackFromItsOwnCopyAndRedoAgain) {
  ASSERT_TRUE(made);
  KcDrawing* scene = Scene("Scene1");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  KcDrawingNodeDLP nodes;
  for (int index = 0; index < 3; ++index) {
    KcRectangleNode* node = KcRectangleNodeFactory::CreateRectangleNode(nullptr, index, 0, 1, 1, 0);
    node->SetName(CString("Box") + CString(std::to_string(index).c_str()));
    ASSERT_TRUE(document->InsertShape(level, node, nullptr, nullptr, nullptr, nullptr));
    nodes.AddTail(node);
    node->Release();
  }
  auto* command = new KcEditDrawingNodeCmd(document, scene, level, nodes, IDS_CMD_MOVE);
  ASSERT_TRUE(command->EnableUndo());
  int index = 0;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr; ++index)
    static_cast<KcShapeNode*>(nodes.GetNext(position))->MoveBy(KcWPoint(10 + index, 20));
  view.hints.clear();
  ASSERT_TRUE(command->DoEdit(nullptr));
  ASSERT_TRUE(document->RecordCommand(command));
  command->Release();
  EXPECT_EQ(view.Numbers(), std::vector<int>({3}));

  auto locations = [&] {
    std::vector<KcWPoint> points;
    for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
      KcWPoint point;
      static_cast<KcShapeNode*>(nodes.GetNext(position))->GetLocation(&point);
      points.push_back(point);
    }
    return points;
  };
  EXPECT_EQ(locations(), std::vector<KcWPoint>({{10, 20}, {12, 20}, {14, 20}}));
  view.hints.clear();
  KcCommand* recorded = History()->GetUndoList().GetTail();
  ASSERT_TRUE(History()->Undo(recorded));
  EXPECT_EQ(locations(), std::vector<KcWPoint>({{0, 0}, {1, 0}, {2, 0}}));
  // The ranges first, then the nodes.
  EXPECT_EQ(view.Numbers(), std::vector<int>({38, 3}));
  ASSERT_TRUE(History()->Redo(recorded));
  EXPECT_EQ(locations(), std::vector<KcWPoint>({{10, 20}, {12, 20}, {14, 20}}));

  // A command never made undoable does not undo.
  auto* never = new KcEditDrawingNodeCmd(document, scene, level, nodes, IDS_CMD_NUDGE);
  EXPECT_FALSE(never->Undo());
  never->Release();
}

// The design view finds a selected node's graphic object through a name
// index built once per compile: selecting forty nodes (grips, highlights)
// walks the scene once, and every answer is the scene's own. An edit the
// view hears of drops the index; the next look-up walks the new scene and
// finds a renamed node under its new name.
TEST_F(SceneEditCommands, SelectedNodesAreFoundThroughOneWalkOfTheSceneAndARenameIsFoundAfterAnEdit) {
  ASSERT_TRUE(made);
  KcDrawing* scene = Scene("Scene1");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  KcDrawingNodeDLP nodes;
  constexpr int kNodes = 40;
  for (int index = 0; index < kNodes; ++index) {
    KcRectangleNode* node = KcRectangleNodeFactory::CreateRectangleNode(nullptr, index % 8, index / 8, 0.5, 0.5, 0);
    node->SetName(CString("Box") + CString(std::to_string(index).c_str()));
    ASSERT_TRUE(document->InsertShape(level, node, nullptr, nullptr, nullptr, nullptr));
    nodes.AddTail(node);
    node->Release();
  }
  CWnd host;
  KcDesignView* designView = OpenDesignView(host, level, 400, 300);
  ASSERT_NE(designView, nullptr);
  document->AddView(designView);
  const KcNodeGlyphIndex& index = designView->GetGlyphIndex();
  const int walks = index.GetBuildCount();

  designView->SetSelection(&nodes, false);
  ASSERT_GE(designView->GetGrips().GetCount(), kNodes);
  EXPECT_EQ(designView->CollectSelectedGlyphs(nullptr), kNodes);
  EXPECT_EQ(index.GetBuildCount(), walks + 1);
  EXPECT_GE(index.GetCount(), kNodes);
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = nodes.GetNext(position);
    KcGlyph* glyph = designView->FindNodeGlyph(node);
    ASSERT_NE(glyph, nullptr) << node->GetName();
    EXPECT_EQ(glyph, designView->GetSceneObject()->GetChildObj(node->GetObjectName())) << node->GetName();
    EXPECT_EQ(designView->FindGlyphNode(glyph), node);
  }
  EXPECT_EQ(index.GetBuildCount(), walks + 1);

  // A recorded move is an edit the view hears of (hint 3).
  KcDrawingNode* renamed = nodes.GetHead();
  auto* command = new KcEditDrawingNodeCmd(document, scene, level, nodes, IDS_CMD_MOVE);
  ASSERT_TRUE(command->EnableUndo());
  renamed->SetName("Moved");
  ASSERT_TRUE(command->DoEdit(nullptr));
  ASSERT_TRUE(document->RecordCommand(command));
  command->Release();
  EXPECT_NE(designView->FindNodeGlyph(nodes.GetTail()), nullptr);
  EXPECT_EQ(index.GetBuildCount(), walks + 2);
  // Compiled again, the scene names the node anew.
  designView->RefreshContent();
  KcGlyph* glyph = designView->FindNodeGlyph(renamed);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->GetGlyphName().CompareNoCase(renamed->GetObjectName()), 0);
  EXPECT_EQ(designView->FindNodeGlyph(nodes.GetTail()),
            designView->GetSceneObject()->GetChildObj(nodes.GetTail()->GetObjectName()));
  EXPECT_EQ(index.GetBuildCount(), walks + 3);
  document->RemoveView(designView);
  host.DestroyWindow();
}

// With a rectangle and a text selected, the rectangle's bottom-right grip
// dragged half an inch right and down grows the rectangle; the text, which
// wraps at its box, keeps its size and only moves with the scaling.
TEST_F(SceneEditCommands, AMultipleResizeMovesAWrappingTextWithoutResizingIt) {
  ASSERT_TRUE(made);
  KcDrawingLevel* level = Scene("Scene1")->GetLevelAt(0);
  KcRectangleNode* box = KcRectangleNodeFactory::CreateRectangleNode(nullptr, -1, 0, 1, 1, 0);
  box->SetName("Box");
  auto* text = new KcTextNode;
  text->SetName("Words");
  ASSERT_TRUE(text->SetTextValue("Some words"));
  text->SetLocation(KcDimension(1.0), KcDimension(0.0));
  text->SetWidth(KcDimension(1.0));
  text->SetHeight(KcDimension(0.25));
  ASSERT_TRUE(text->GetWordWrap());
  KcDrawingNodeDLP nodes;
  for (KcShapeNode* node : std::initializer_list<KcShapeNode*>{box, text}) {
    ASSERT_TRUE(document->InsertShape(level, node, nullptr, nullptr, nullptr, nullptr));
    nodes.AddTail(node);
    node->Release();
  }
  CWnd host;
  KcDesignView* designView = OpenDesignView(host, level, 600, 400);
  ASSERT_NE(designView, nullptr);
  designView->CreateDefaultTool();
  designView->RefreshCanvas();
  const auto boxOf = [&](KcShapeNode* node) { return designView->FindNodeGlyph(node)->get_bbox(); };
  const KcWBox boxBefore = boxOf(box);
  const KcWBox textBefore = boxOf(text);
  designView->SetSelection(&nodes, false);
  CRect square;
  for (POSITION position = designView->GetGrips().GetHeadPosition(); position != nullptr;) {
    KcGrip* grip = designView->GetGrips().GetNext(position);
    if (grip->GetNode() == box && grip->GetKind() == 7) grip->GetScreenRect(&square);
  }
  ASSERT_FALSE(square.IsRectEmpty());
  KcSelectionTool* tool = designView->GetSelectionTool();
  const CPoint from = square.CenterPoint();
  tool->OnLButtonDown(MK_LBUTTON, from);
  tool->OnMouseMove(MK_LBUTTON, from + CPoint(48, 48));
  tool->OnLButtonUp(0, from + CPoint(48, 48));
  designView->RefreshContent();
  designView->RefreshCanvas();

  const KcWBox boxAfter = boxOf(box);
  const KcWBox textAfter = boxOf(text);
  EXPECT_NEAR(boxAfter.width() / boxBefore.width(), 1.5, 0.1);
  EXPECT_NEAR(boxAfter.height() / boxBefore.height(), 1.5, 0.1);
  EXPECT_DOUBLE_EQ(textAfter.width(), textBefore.width());
  EXPECT_DOUBLE_EQ(textAfter.height(), textBefore.height());
  // Scaled about the rectangle's box: the text's centre moved right.
  EXPECT_GT(textAfter.center().x, textBefore.center().x + 1);
  host.DestroyWindow();
}

// ------------------------------------------------------------ default nodes

// The extent of a default shape from its geometry properties: a line's two
// ends, a vertex shape's points, a box's centre (1), width (2) and height (3).
KcWBox DefaultShapeExtent(KcShapeNode* shape) {
  KcWPoint start, end;
  if (shape->GetStartPoint(&start) && shape->GetEndPoint(&end)) return KcWBox(&start, &end);
  KcFieldVariant geometry;
  if (!shape->GetPropertyField(1, &geometry)) return KcWBox();
  KcWPoint centre;
  KcFieldVariant width, height;
  double w = 0, h = 0;
  if (geometry.GetPoint(centre) && shape->GetPropertyField(2, &width) && shape->GetPropertyField(3, &height) &&
      width.GetFloat(w) && height.GetFloat(h))
    return KcWBox(centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2);
  KcWPointArray points;
  if (geometry.GetPointList(points) && points.GetCount() > 0) {
    KcWBox box(&points[0], &points[0]);
    for (INT_PTR i = 1; i < points.GetCount(); ++i)
      box.Set(std::min(box.left(), points[i].x), std::min(box.lower(), points[i].y),
              std::max(box.right(), points[i].x), std::max(box.upper(), points[i].y));
    return box;
  }
  KcWPointArrayDLP parts;
  if (geometry.GetMultiPoly(parts)) {
    KcWBox box(0, 0, 0, 0);
    parts.GetBoundingBox(box);
    parts.DeleteAll();
    return box;
  }
  return KcWBox();
}

// The palette's nodes without a template: each kind's default shape, 1 by 1
// inch about the origin (a line corner to corner), so that the Insert menu
// puts a visible shape in the middle of the view.
// Hovering: a text node offers typing (the I-beam) unless Shift or Ctrl is
// down, when it moves like any shape (the four-way cursor); a rectangle
// always moves.
TEST_F(SceneEditCommands, ATextUnderThePointerShowsTheIBeamUnlessShiftOrCtrlIsDown) {
  ASSERT_TRUE(made);
  KcDrawingLevel* level = Scene("Scene1")->GetLevelAt(0);
  KcRectangleNode* box = KcRectangleNodeFactory::CreateRectangleNode(nullptr, -1, 0, 1, 1, 0);
  box->SetName("Box");
  auto* text = new KcTextNode;
  text->SetName("Words");
  ASSERT_TRUE(text->SetTextValue("Some words"));
  text->SetLocation(KcDimension(1.0), KcDimension(0.0));
  text->SetWidth(KcDimension(1.0));
  text->SetHeight(KcDimension(0.25));
  for (KcShapeNode* node : std::initializer_list<KcShapeNode*>{box, text}) {
    ASSERT_TRUE(document->InsertShape(level, node, nullptr, nullptr, nullptr, nullptr));
    node->Release();
  }
  CWnd host;
  KcDesignView* designView = OpenDesignView(host, level, 600, 400);
  ASSERT_NE(designView, nullptr);
  designView->CreateDefaultTool();
  designView->RefreshCanvas();
  KcSelectionTool* tool = designView->GetSelectionTool();
  const auto centreOf = [&](KcShapeNode* node) {
    KcSPoint screen;
    designView->GetCanvas()->Convert(designView->FindNodeGlyph(node)->get_bbox().center(), screen);
    return CPoint(screen.x, screen.y);
  };
  const struct {
    KcShapeNode* node;
    UINT flags;
    KcDrawingTool::KeCursor cursor;
  } hovers[] = {{text, 0, KcDrawingTool::IBeamCursor},
                {text, MK_SHIFT, KcDrawingTool::MoveCursor},
                {text, MK_CONTROL, KcDrawingTool::MoveCursor},
                {box, 0, KcDrawingTool::MoveCursor}};
  for (const auto& hover : hovers) {
    tool->OnMouseMove(hover.flags, centreOf(hover.node));
    EXPECT_EQ(tool->GetCursor(), KcDrawingTool::GetToolCursor(hover.cursor))
        << std::string(hover.node->GetName()) << " " << hover.flags;
  }
  EXPECT_FALSE(KcSelectionTool::IsTextClick(0, box));
  host.DestroyWindow();
}

TEST(PaletteDefaults, EachBasicShapeIsAnInchSquareAboutTheOrigin) {
  KcProjectDoc document;
  KcRectangleNodeFactory rectangle;
  KcEllipseNodeFactory ellipse;
  KcRoundRectNodeFactory roundRect;
  KcPolygonNodeFactory polygon;
  KcPolylineNodeFactory polyline;
  KcMultiPolygonNodeFactory multiPolygon;
  KcMultiPolylineNodeFactory multiPolyline;
  KcLineNodeFactory line;
  KcArrowNodeFactory arrow;
  KcShapeNodeFactory* factories[] = {&rectangle, &ellipse,       &roundRect, &polygon, &polyline,
                                     &multiPolygon, &multiPolyline, &line,      &arrow};
  for (KcShapeNodeFactory* factory : factories) {
    const std::string name(factory->GetName());
    KcDrawingNode* made = factory->CreateNode(&document, nullptr);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(std::string(made->GetName()), name);
    const KcWBox box = DefaultShapeExtent(static_cast<KcShapeNode*>(made));
    EXPECT_NEAR(box.width(), 1.0, 1e-6) << name;
    EXPECT_NEAR(box.height(), 1.0, 1e-6) << name;
    EXPECT_NEAR((box.left() + box.right()) / 2, 0.0, 1e-6) << name;
    EXPECT_NEAR((box.lower() + box.upper()) / 2, 0.0, 1e-6) << name;
    made->Release();
  }
}

// The node makers that graph factories call: each node named with its
// factory's name, where and as large as asked.
TEST(PaletteDefaults, TheNodeMakersPlaceTheirNodes) {
  KcEllipseNodeFactory ellipseFactory;
  KcLineNodeFactory lineFactory;
  KcStdPanelNodeFactory panelFactory;
  struct Case {
    KcShapeNode* node;
    KcShapeNodeFactory* factory;
    KcWBox box;
  };
  const Case cases[] = {
      {KcEllipseNodeFactory::CreateEllipseNode(&ellipseFactory, 2.0, 3.0, 1.5, 0.5, 0xFF), &ellipseFactory,
       KcWBox(1.25, 2.75, 2.75, 3.25)},
      {KcLineNodeFactory::CreateLineNode(&lineFactory, KcWPoint(1.0, 1.0), KcWPoint(3.0, 2.0)), &lineFactory,
       KcWBox(1.0, 1.0, 3.0, 2.0)},
  };
  for (const Case& c : cases) {
    const std::string name(c.factory->GetName());
    EXPECT_EQ(std::string(c.node->GetName()), name);
    const KcWBox box = DefaultShapeExtent(c.node);
    EXPECT_NEAR(box.left(), c.box.left(), 1e-6) << name;
    EXPECT_NEAR(box.right(), c.box.right(), 1e-6) << name;
    EXPECT_NEAR(box.lower(), c.box.lower(), 1e-6) << name;
    EXPECT_NEAR(box.upper(), c.box.upper(), 1e-6) << name;
    c.node->Release();
  }
  KcPanelNode* panel = KcStdPanelNodeFactory::CreatePanelNode(&panelFactory, 1.0, 2.0);
  EXPECT_EQ(std::string(panel->GetName()), std::string(panelFactory.GetName()));
  KcFieldVariant location;
  KcWPoint at;
  ASSERT_TRUE(panel->GetPropertyField(1, &location) && location.GetPoint(at));
  EXPECT_NEAR(at.x, 1.0, 1e-6);
  EXPECT_NEAR(at.y, 2.0, 1e-6);
  panel->Release();
}

// ---------------------------------------------------------- insert commands

// An axis command that answers for the designer: the factory given, or a
// cancel.
class ChosenAxisCmd : public KcInsertAxisCmd {
 public:
  ChosenAxisCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, KcGraphNode* graph,
                KcAxisNodeFactory* factory)
      : KcInsertAxisCmd(document, drawing, level, graph), m_factory(factory) {}

 protected:
  KcAxisNodeFactory* ChooseAxisFactory(CWnd*) override { return m_factory; }

 private:
  KcAxisNodeFactory* m_factory;
};

class ChosenDatasetCmd : public KcInsertDatasetCmd {
 public:
  ChosenDatasetCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, KcGraphNode* graph,
                   const char* query)
      : KcInsertDatasetCmd(document, drawing, level, graph), m_query(query) {}

 protected:
  KcQueryLinkNode* ChooseQueryLink(CWnd*) override {
    if (m_query == nullptr) return nullptr;
    auto* link = new KcQueryLinkNode;
    link->SetQueryByName(m_query);
    return link;
  }

 private:
  const char* m_query;
};

class InsertCommands : public ProjectFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(made);
    scene = Scene("Scene1");
    level = scene->GetLevelAt(0);
    graph = new KcRectangleGraphNode;
    graph->SetName("Graph1");
    ASSERT_TRUE(document->InsertShape(level, graph, nullptr, nullptr, nullptr, nullptr));
    graph->Release();
  }
  // Runs the command as the design view does: recorded when it succeeded.
  bool Run(KcInsertGraphChildCmd* command) {
    const bool done = command->DoInsert(nullptr);
    if (done) document->RecordCommand(command);
    command->Release();
    return done;
  }
  int Axes() const { return graph->GetAxisNodes(nullptr); }
  int DataSets() const { return graph->GetDataSetNodes(nullptr); }

  KcDrawing* scene = nullptr;
  KcDrawingLevel* level = nullptr;
  KcRectangleGraphNode* graph = nullptr;
};

// An insertion without a place (Insert > Table, a shape from the Insert
// menu) lands in the middle of the visible area, or where it covers none of
// the level's nodes nearest that; where the visible area holds no such
// place it stays in the middle.
TEST_F(InsertCommands, ANodeInsertedWithoutAPlaceCoversNoOtherWhereItFindsRoom) {
  KcShapeNodeFactory* rectangles = GetDrawingModel()->FindFactory(IDS_RECTANGLE_NODE_NAME);
  ASSERT_NE(rectangles, nullptr);
  for (const double backgroundSide : {0.0, 12.0}) {
    SCOPED_TRACE(backgroundSide);
    while (!level->GetChildren().IsEmpty()) level->DeleteNode(level->GetChildren().GetHead());
    // A 2-inch box in the middle, and with a side given a background that
    // fills the whole view around it.
    for (const double side : {2.0, backgroundSide}) {
      if (side == 0) continue;
      KcRectangleNode* box = KcRectangleNodeFactory::CreateRectangleNode(nullptr, 0, 0, side, side, 0);
      box->SetName(side == 2.0 ? "Middle" : "Background");
      ASSERT_TRUE(document->InsertShape(level, box, nullptr, nullptr, nullptr, nullptr));
      box->Release();
    }
    CWnd host;
    KcDesignView* view = OpenDesignView(host, level, 600, 400);
    ASSERT_NE(view, nullptr);
    document->AddView(view);
    KcShapeNode* inserted = view->InsertFromFactory(rectangles, true);
    ASSERT_NE(inserted, nullptr);
    KcGlyph* glyph = view->FindNodeGlyph(inserted);
    KcGlyph* middle = view->FindNodeGlyph(level->GetChildren().GetHead());
    ASSERT_NE(glyph, nullptr);
    ASSERT_NE(middle, nullptr);
    const KcWBox own = glyph->get_bbox();
    const KcWBox other = middle->get_bbox();
    const KcWBox visible = view->GetCanvas()->GetKorscopeArea();
    const bool apart = own.right() <= other.left() || other.right() <= own.left() || own.upper() <= other.lower() ||
                       other.upper() <= own.lower();
    if (backgroundSide == 0) {
      EXPECT_TRUE(apart) << own.left() << "," << own.lower() << " " << other.left() << "," << other.lower();
      EXPECT_TRUE(visible.Contains(&own));
    } else {
      EXPECT_NEAR(own.center().x, visible.center().x, 1e-6);
      EXPECT_NEAR(own.center().y, visible.center().y, 1e-6);
    }
    document->RemoveView(view);
    host.DestroyWindow();
  }
}

TEST_F(InsertCommands, AnAxisGoesUnderTheGraphAndUndoTakesTheSameNodeOut) {
  KcCartesianAxisFactory yLinear(1, 0);
  const int before = Axes();
  view.hints.clear();
  auto* command = new ChosenAxisCmd(document, scene, level, graph, &yLinear);
  command->AddRef();
  ASSERT_TRUE(Run(command));
  KcDrawingNode* axis = command->GetInserted();
  command->Release();
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(axis->GetParent(), graph);
  EXPECT_EQ(Axes(), before + 1);
  EXPECT_EQ(std::string(axis->GetName()), "YAxis1");
  EXPECT_EQ(view.Numbers(), std::vector<int>({10}));
  EXPECT_EQ(std::string(History()->GetUndoList().GetTail()->GetName()), "Insert");

  KcCommand* recorded = History()->GetUndoList().GetTail();
  view.hints.clear();
  ASSERT_TRUE(History()->Undo(recorded));
  EXPECT_EQ(Axes(), before);
  EXPECT_EQ(axis->GetParent(), nullptr);
  EXPECT_EQ(view.Numbers(), std::vector<int>({38, 10}));
  ASSERT_TRUE(History()->Redo(recorded));
  EXPECT_EQ(Axes(), before + 1);
  EXPECT_EQ(axis->GetParent(), graph);
  EXPECT_EQ(axis->GetDocument(), document);
}

TEST_F(InsertCommands, ACancelledChoiceOrARefusingGraphRecordsNothing) {
  const INT_PTR history = History()->GetUndoList().GetCount();
  EXPECT_FALSE(Run(new ChosenAxisCmd(document, scene, level, graph, nullptr)));
  // A Z axis is built by no factory.
  KcCartesianAxisFactory zAxis(2, 0);
  EXPECT_FALSE(Run(new ChosenAxisCmd(document, scene, level, graph, &zAxis)));
  EXPECT_FALSE(Run(new ChosenDatasetCmd(document, scene, level, graph, nullptr)));
  EXPECT_EQ(History()->GetUndoList().GetCount(), history);
}

TEST_F(InsertCommands, ADataSetLinksTheChosenQueryAndUndoRemovesIt) {
  auto* command = new ChosenDatasetCmd(document, scene, level, graph, "Orders");
  command->AddRef();
  ASSERT_TRUE(Run(command));
  auto* dataSet = dynamic_cast<KcDataSetNode*>(command->GetInserted());
  command->Release();
  ASSERT_NE(dataSet, nullptr);
  EXPECT_EQ(std::string(dataSet->GetQueryName()), "Orders");
  EXPECT_EQ(DataSets(), 1);
  KcCommand* recorded = History()->GetUndoList().GetTail();
  ASSERT_TRUE(History()->Undo(recorded));
  EXPECT_EQ(DataSets(), 0);
  ASSERT_TRUE(History()->Redo(recorded));
  EXPECT_EQ(DataSets(), 1);
}

// ------------------------------------------------------------ table cells

// A table of six rows of two cells in Scene1, shown by a design view.
class TableInsertCommands : public ProjectFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(made);
    level = Scene("Scene1")->GetLevelAt(0);
    table = NewTable(6, 2, 0.0, -1);
    ASSERT_TRUE(document->InsertShape(level, table, nullptr, nullptr, nullptr, nullptr));
    table->Release();
    view = OpenDesignView(host, level, 400, 300);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override { host.DestroyWindow(); }

  KcTableRowNode* Row(int index) const {
    int at = 0;
    for (POSITION position = table->GetChildren().GetHeadPosition(); position != nullptr;)
      if (auto* row = dynamic_cast<KcTableRowNode*>(table->GetChildren().GetNext(position)); row && at++ == index)
        return row;
    return nullptr;
  }
  KcTableCellNode* Cell(int row, int column) const {
    return static_cast<KcTableCellNode*>(Row(row)->GetChildren().GetAt(Row(row)->GetChildren().FindIndex(column)));
  }
  void Select(std::initializer_list<KcDrawingNode*> nodes) {
    KcDrawingNodeDLP list;
    for (KcDrawingNode* node : nodes) list.AddTail(node);
    view->SetSelection(&list, false);
  }
  void Answer(const char* count, bool before) {
    korvane::DialogAnswer answer;
    answer.values.push_back(korvane::DialogControlValue::Text(IDC_TABLE_INSERT_COUNT, count));
    answer.values.push_back(
        korvane::DialogControlValue::Check(before ? IDC_TABLE_INSERT_BEFORE : IDC_TABLE_INSERT_AFTER, BST_CHECKED));
    answer.values.push_back(
        korvane::DialogControlValue::Check(before ? IDC_TABLE_INSERT_AFTER : IDC_TABLE_INSERT_BEFORE, BST_UNCHECKED));
    answers.dialogAnswers.push_back(answer);
  }
  int Rows() const {
    int count = 0;
    for (POSITION position = table->GetChildren().GetHeadPosition(); position != nullptr;)
      if (dynamic_cast<KcTableRowNode*>(table->GetChildren().GetNext(position)) != nullptr) ++count;
    return count;
  }

  CWnd host;
  KcDesignView* view = nullptr;
  KcDrawingLevel* level = nullptr;
  KcTableNode* table = nullptr;
};

TEST_F(TableInsertCommands, RowsGoBeforeTheFirstSelectedRowOrAfterTheLast) {
  KcTableRowNode* second = Row(2);
  KcTableRowNode* fifth = Row(5);
  Select({Cell(2, 0), Cell(4, 1)});
  Answer("2", true);
  view->SendMessage(WM_COMMAND, ID_INSERT_TABLE_ROWS);
  ASSERT_EQ(answers.dialogs, std::vector<int>({IDD_TABLE_INSERT_ROWS}));
  EXPECT_EQ(Rows(), 8);
  // Two new rows of two cells in front of the row that was at index 2.
  EXPECT_EQ(Row(4), second);
  EXPECT_EQ(Row(2)->GetChildren().GetCount(), 2);
  EXPECT_NE(Row(2), second);
  // One undoable insertion.
  ASSERT_TRUE(History()->Undo(History()->GetUndoList().GetTail()));
  EXPECT_EQ(Rows(), 6);
  EXPECT_EQ(Row(2), second);

  Select({Cell(2, 0), Cell(4, 1)});
  Answer("1", false);
  view->SendMessage(WM_COMMAND, ID_INSERT_TABLE_ROWS);
  EXPECT_EQ(Rows(), 7);
  EXPECT_EQ(Row(6), fifth);
  EXPECT_EQ(Row(5)->GetChildren().GetCount(), 2);
}

TEST_F(TableInsertCommands, ColumnsGoIntoEveryRowAndCellsOnlyIntoTheSelectedRows) {
  KcTableCellNode* kept = Cell(3, 1);
  Select({Cell(1, 1)});
  Answer("1", true);
  view->SendMessage(WM_COMMAND, ID_INSERT_TABLE_COLUMNS);
  ASSERT_EQ(answers.dialogs, std::vector<int>({IDD_TABLE_INSERT_COLUMNS}));
  for (int r = 0; r < 6; ++r) EXPECT_EQ(Row(r)->GetChildren().GetCount(), 3) << r;
  // No selected cell has a width: the new ones are an inch wide.
  EXPECT_DOUBLE_EQ(Cell(3, 1)->GetCellWidth(), 1.0);
  EXPECT_EQ(Cell(3, 2), kept);

  Select({Cell(0, 0)});
  Answer("2", false);
  view->SendMessage(WM_COMMAND, ID_INSERT_TABLE_CELLS);
  EXPECT_EQ(Row(0)->GetChildren().GetCount(), 5);
  EXPECT_EQ(Row(1)->GetChildren().GetCount(), 3);
  // A selection that is not table cells does not enable the commands.
  Select({table});
  answers.dialogs.clear();
  view->SendMessage(WM_COMMAND, ID_INSERT_TABLE_CELLS);
  EXPECT_TRUE(answers.dialogs.empty());
}

// --------------------------------------------------------- table borders

// A table of three rows of two cells, 1 x 0.5 in each, 12 pt apart, in a
// design view at 100 %, drawn once so that the canvas hit-tests it; points
// are found from the laid-out table (world units from its top-left corner).
class TableBorders : public ProjectFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(made);
    level = Scene("Scene1")->GetLevelAt(0);
    table = NewTable(3, 2, 1.0, 0.5);
    ASSERT_NE(table->SetNumberProperty(KcGridGraphObj::CellSpacingDispId, 12), nullptr);
    ASSERT_TRUE(document->InsertShape(level, table, nullptr, nullptr, nullptr, nullptr));
    table->Release();
    view = OpenDesignView(host, level, 600, 400);
    ASSERT_NE(view, nullptr);
    view->CreateDefaultTool();
    tool = view->GetSelectionTool();
    // Drawn once: the canvas hit-tests what it drew.
    view->RefreshCanvas();
    auto* glyph = dynamic_cast<KcTableObj*>(view->FindNodeGlyph(table));
    ASSERT_NE(glyph, nullptr);
    ASSERT_TRUE(glyph->LayoutTable(false, &widths, &heights));
    ASSERT_EQ(widths.GetSize(), 2);
    ASSERT_EQ(heights.GetSize(), 3);
    box = glyph->get_bbox();
    spacing = glyph->GetCellSpacingWorld();
  }
  void TearDown() override { host.DestroyWindow(); }

  // The scene compiled and drawn again after an edit.
  void Redraw() {
    view->RefreshContent();
    view->RefreshCanvas();
  }
  // The window point of a world point given from the table's top-left
  // corner: gaps and grid positions counted along each axis.
  CPoint At(double right, double down) const {
    KcSPoint screen;
    view->GetCanvas()->Convert(KcWPoint(box.left() + right, box.top() - down), screen);
    return CPoint(screen.x, screen.y);
  }
  // A length in world units in inches.
  double Inches(double world) const {
    KcWPoint origin;
    KcWPoint inch;
    view->GetCanvas()->Convert(KcSPoint(0, 0), origin);
    view->GetCanvas()->Convert(KcSPoint(96, 0), inch);
    return world / (inch.x - origin.x);
  }
  // The middle of column c (or the gap before it with `gap`).
  double X(int c, bool gap = false) const {
    double x = 0;
    for (int i = 0; i < c; ++i) x += spacing + widths[i];
    return gap ? x + spacing / 2 : x + spacing + widths[c] / 2;
  }
  double Y(int r, bool gap = false) const {
    double y = 0;
    for (int i = 0; i < r; ++i) y += spacing + heights[i];
    return gap ? y + spacing / 2 : y + spacing + heights[r] / 2;
  }
  KcTableCellNode* Cell(int row, int column) const {
    auto* rowNode = static_cast<KcTableRowNode*>(table->GetChildren().GetAt(table->GetChildren().FindIndex(row)));
    return static_cast<KcTableCellNode*>(rowNode->GetChildren().GetAt(rowNode->GetChildren().FindIndex(column)));
  }
  static double Height(KcTableCellNode* cell) {
    KcFieldVariant value;
    double height = -1;
    return cell->GetPropertyField(2, &value) && value.GetFloat(height) ? height : -1;
  }
  std::vector<KcDrawingNode*> Selection() const {
    std::vector<KcDrawingNode*> nodes;
    for (POSITION position = view->GetSelection().GetHeadPosition(); position != nullptr;)
      nodes.push_back(view->GetSelection().GetNext(position));
    return nodes;
  }
  void Drag(const CPoint& from, const CPoint& to) {
    tool->OnLButtonDown(MK_LBUTTON, from);
    tool->OnMouseMove(MK_LBUTTON, to);
    tool->OnLButtonUp(0, to);
  }

  CWnd host;
  KcDesignView* view = nullptr;
  KcSelectionTool* tool = nullptr;
  KcDrawingLevel* level = nullptr;
  KcTableNode* table = nullptr;
  CArray<double, double> widths;
  CArray<double, double> heights;
  KcWBox box;
  double spacing = 0;
};

// Tab in a text that stands for its cell (kind 1) ends the editing and
// types into the next cell's text in reading order, all of it selected;
// Shift+Tab goes back; a plain next cell (kind 0) ends the editing only.
TEST_F(TableBorders, TabTypesIntoTheNextCellsText) {
  const char* words[] = {"one", "two", "three"};
  const std::pair<int, int> cells[] = {{0, 0}, {0, 1}, {1, 0}};
  KcTextNode* texts[3];
  for (int i = 0; i < 3; ++i) {
    texts[i] = new KcTextNode;
    ASSERT_TRUE(texts[i]->SetTextValue(words[i]));
    ASSERT_TRUE(Cell(cells[i].first, cells[i].second)->InsertChild(texts[i], nullptr));
    texts[i]->Release();
  }
  Redraw();
  ASSERT_EQ(Cell(0, 1)->GetKind(), 1);
  ASSERT_EQ(Cell(1, 1)->GetKind(), 0);
  auto edit = [&](KcTextNode* text) {
    KcGlyph* glyph = view->FindNodeGlyph(text);
    ASSERT_NE(glyph, nullptr);
    KcSBox screen;
    view->GetCanvas()->Convert(glyph->get_bbox(), screen);
    tool->BeginTextEdit(text, glyph, 0, CPoint((screen.left() + screen.right()) / 2, (screen.top() + screen.bottom()) / 2));
    ASSERT_TRUE(view->IsEditingInPlace());
  };
  auto finish = [&](int mode) {
    KcFinishEdit action(mode, view->GetInPlaceEdit()->GetNode());
    action.Run(view);
  };
  auto editing = [&]() -> KcTextNode* { return view->IsEditingInPlace() ? view->GetInPlaceEdit()->GetNode() : nullptr; };
  edit(texts[0]);
  finish(1);
  ASSERT_EQ(editing(), texts[1]);
  long start = -1, end = -1;
  view->GetInPlaceEdit()->GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3);
  finish(1);  // on to the next row's first cell
  EXPECT_EQ(editing(), texts[2]);
  finish(2);
  EXPECT_EQ(editing(), texts[1]);
  finish(0);
  EXPECT_EQ(editing(), nullptr);
  edit(texts[2]);
  finish(1);  // the plain cell after it
  EXPECT_EQ(editing(), nullptr);
}

TEST_F(TableBorders, EdgeStripsSelectARowOrAColumnAndInnerGapsGiveTheBorderCursors) {
  const CPoint leftOfRow2 = At(X(0, true), Y(1));
  const CPoint aboveColumn2 = At(X(1), Y(0, true));
  const CPoint rightOfColumn1 = At(X(1, true), Y(2));
  const CPoint belowRow1 = At(X(0), Y(1, true));
  const struct {
    CPoint point;
    KcDrawingTool::KeCursor cursor;
  } hovers[] = {{leftOfRow2, KcDrawingTool::TableRowCursor},
                {aboveColumn2, KcDrawingTool::TableColumnCursor},
                {rightOfColumn1, KcDrawingTool::WestEastCursor},
                {belowRow1, KcDrawingTool::NorthSouthCursor}};
  for (const auto& hover : hovers) {
    tool->OnMouseMove(0, hover.point);
    EXPECT_EQ(tool->GetCursor(), KcDrawingTool::GetToolCursor(hover.cursor)) << hover.point.x << "," << hover.point.y;
  }
  // Inside a cell: no border.
  tool->OnMouseMove(0, At(X(0), Y(0)));
  EXPECT_NE(tool->GetCursor(), KcDrawingTool::GetToolCursor(KcDrawingTool::WestEastCursor));

  Drag(leftOfRow2, leftOfRow2);
  EXPECT_EQ(Selection(), std::vector<KcDrawingNode*>({Cell(1, 0), Cell(1, 1)}));
  Drag(aboveColumn2, aboveColumn2);
  EXPECT_EQ(Selection(), std::vector<KcDrawingNode*>({Cell(0, 1), Cell(1, 1), Cell(2, 1)}));
  EXPECT_EQ(tool->GetState(), KcSelectionTool::Idle);
}

TEST_F(TableBorders, ABorderDragSetsTheColumnWidthOrTheRowHeightAsOneUndoableResize) {
  const CPoint border = At(X(1, true), Y(1));
  tool->OnLButtonDown(MK_LBUTTON, border);
  EXPECT_EQ(tool->GetState(), KcSelectionTool::DraggingColumnBorder);
  tool->OnMouseMove(MK_LBUTTON, border + CPoint(48, 0));
  tool->OnLButtonUp(0, border + CPoint(48, 0));
  EXPECT_EQ(tool->GetState(), KcSelectionTool::Idle);
  // The border stood a cell and half a gap right of the column's left
  // edge; 48 pixels further, snapped to the grid.
  const double dragged = Inches(widths[0] + spacing / 2) + 0.5;
  for (int r = 0; r < 3; ++r) EXPECT_NEAR(Cell(r, 0)->GetCellWidth(), dragged, 0.1) << r;
  EXPECT_DOUBLE_EQ(Cell(0, 1)->GetCellWidth(), 1.0);
  ASSERT_FALSE(History()->GetUndoList().IsEmpty());
  ASSERT_TRUE(History()->Undo(History()->GetUndoList().GetTail()));
  for (int r = 0; r < 3; ++r) EXPECT_DOUBLE_EQ(Cell(r, 0)->GetCellWidth(), 1.0) << r;
  Redraw();

  // Dragged left past the column's left edge: width 0.
  Drag(border, At(-1.0, Y(1)));
  for (int r = 0; r < 3; ++r) EXPECT_DOUBLE_EQ(Cell(r, 0)->GetCellWidth(), 0.0) << r;
  ASSERT_TRUE(History()->Undo(History()->GetUndoList().GetTail()));
  Redraw();

  // A row border: the cells of the row above it.
  const INT_PTR recorded = History()->GetUndoList().GetCount();
  const CPoint below = At(X(0), Y(1, true));
  Drag(below, below + CPoint(0, 24));
  EXPECT_NEAR(Height(Cell(0, 0)), Inches(heights[0] + spacing / 2) + 0.25, 0.1);
  EXPECT_NEAR(Height(Cell(0, 1)), Inches(heights[0] + spacing / 2) + 0.25, 0.1);
  EXPECT_DOUBLE_EQ(Height(Cell(1, 0)), 0.5);
  EXPECT_EQ(History()->GetUndoList().GetCount(), recorded + 1);
  Redraw();

  // A press and release in place, and a drag ended by Escape, change nothing.
  Drag(below, below + CPoint(0, 1));
  tool->OnLButtonDown(MK_LBUTTON, border);
  tool->OnMouseMove(MK_LBUTTON, border + CPoint(30, 0));
  tool->OnCancelMode();
  EXPECT_EQ(History()->GetUndoList().GetCount(), recorded + 1);
  EXPECT_DOUBLE_EQ(Cell(0, 0)->GetCellWidth(), 1.0);
  EXPECT_EQ(::GetCapture(), nullptr);
}

}  // namespace KORVANE_FILE_NAMESPACE
