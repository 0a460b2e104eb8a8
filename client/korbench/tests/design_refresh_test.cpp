// The scene editor's refresh after an edit of some nodes: moves, resizes,
// undo and redo of plain shapes make only the edited nodes' objects again,
// and the canvas is then the one a full compile of the level gives (the
// composite's objects in order with their boxes, what a click finds, the
// picture of the view); edits the shortcut cannot follow compile the whole
// level, with the same result.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "axl/world/scene_obj.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/scene_edit_cmds.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/scatter_chart.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/tests/project_test_support.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/composite_obj.h"
#include "platform/user/painting.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ProjectFixture;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// What the view shows: the level composite's objects in drawing order (name,
// class, box), the object a click finds on a grid of points, the picture.
struct Shown {
  std::vector<std::string> objects;
  std::vector<std::string> hits;
  std::vector<std::string> names;
  std::string png;
  bool operator==(const Shown&) const = default;
};

std::string Box(KcGraphicObj* object) {
  KcWBox box;
  object->GetFullBoundingBox(&box, false);
  char text[160];
  std::snprintf(text, sizeof text, "%.9g %.9g %.9g %.9g", box.left(), box.top(), box.right(), box.bottom());
  return text;
}

std::string Flags(const KcGraphicObj* object) {
  std::string flags;
  for (bool on : {object->Visible(), object->Movable(), object->Scaleable(), object->Selectable(), object->Ignore(),
                  object->Filled(), object->Shadowed()})
    flags += on ? '1' : '0';
  return flags;
}

// The window's picture as PNG bytes.
std::string Picture(KcDesignView* view) {
  // A name of this process's own: test programs of other trees run beside it.
  const std::string path = testing::TempDir() + "design_refresh_" + std::to_string(getpid()) + ".png";
  EXPECT_TRUE(korvane::SaveWindowAsPng(view->GetSafeHwnd(), path.c_str()));
  std::ifstream file(path, std::ios::binary);
  std::string png(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>{});
  std::remove(path.c_str());
  EXPECT_FALSE(png.empty());
  return png;
}

Shown Show(KcDesignView* view) {
  Shown shown;
  view->RefreshCanvas();
  auto* composite = dynamic_cast<KcCompositeObj*>(view->GetRootGlyph());
  if (composite == nullptr || composite->GetObjects() == nullptr) return shown;
  shown.objects.push_back("composite " + Box(composite) + " scene " + Box(view->GetSceneObject()));
  const KcGraphicObjDLP& parts = *composite->GetObjects();
  for (POSITION position = parts.GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* part = parts.GetNext(position);
    shown.objects.push_back(std::string(part->GetGlyphName()) + " " + typeid(*part).name() + " " + Box(part) + " " + Flags(part) +
                            (part->GetParent() == composite ? "" : " orphan"));
  }
  // The scene's look-up tables: each name with the class of its object.
  const KcBoundedObjDLP& drawings = view->GetSceneObject()->GetObjectList();
  for (POSITION drawing = drawings.GetHeadPosition(); drawing != nullptr;) {
    const KcGlyphHDP* table = drawings.GetNext(drawing)->GetLookupTable();
    for (POSITION position = table != nullptr ? table->GetStartPosition() : nullptr; position != nullptr;) {
      CString key;
      KcGlyph* glyph = nullptr;
      table->GetNextAssoc(position, key, glyph);
      shown.names.push_back(std::string(key) + " " + (glyph != nullptr ? typeid(*glyph).name() : "-"));
    }
  }
  std::sort(shown.names.begin(), shown.names.end());
  for (int y = 5; y < kHeight; y += 10)
    for (int x = 5; x < kWidth; x += 10) {
      KcGlyph* hit = view->GetCanvas()->GetGlyph(KcSPoint(x, y), nullptr);
      shown.hits.push_back(hit != nullptr ? std::string(hit->GetGlyphName()) : "-");
    }
  shown.png = Picture(view);
  return shown;
}

// Scatter graphs over X and Y of the sample's orders (query "Q", added to
// the document), built as the graph wizard's Finish builds them.
class ScatterGraphs {
 public:
  explicit ScatterGraphs(KcProjectDoc* document) : m_document(document) {
    auto* query = new KcQuery("Q");
    query->SetConnectionName("Demo");
    query->SetSql("SELECT X, Y FROM Orders");
    query->SetSqlMode(true);
    query->GetDiagram()->SetValid(false);
    document->AddQuery(query);
    query->Release();
    EXPECT_TRUE(m_factory.CreateOptions(&m_records));
    auto* record = m_records.Find<KcPointChartOption>();
    EXPECT_NE(record, nullptr);
    if (record == nullptr) return;
    record->m_xColumn = "X";
    record->m_yColumn = "Y";
  }

  // A new graph for the level (a reference for the caller), not inserted.
  KcDrawingNode* Make(KcDrawingLevel* level) {
    auto* link = new KcQueryLinkNode;
    link->SetDocument(m_document);
    link->SetQueryByName("Q");
    KcDrawingNode* graph = m_factory.BuildGraph(m_document, link, level);
    link->Release();
    return graph;
  }

 private:
  KcProjectDoc* m_document;
  KcScatterChartFactory m_factory;
  KcGrWizOptionDLP m_records;
};

class DesignRefresh : public ProjectFixture {
 protected:
  // Rectangles Box0.., ellipses, texts and a line over the level, shown by
  // a design view of the project.
  void SetUp() override {
    ASSERT_TRUE(made);
    scene = Scene("Scene1");
    level = scene->GetLevelAt(0);
    for (int index = 0; index < 12; ++index) {
      KcRectangleNode* node = KcRectangleNodeFactory::CreateRectangleNode(
          nullptr, -1.5 + (index % 4) * 0.9, 1 - (index / 4) * 0.8, 0.5, 0.3, RGB(40 * index % 256, 90, 160));
      node->SetName(CString("Box") + CString(std::to_string(index).c_str()));
      Add(node);
    }
    for (int index = 0; index < 3; ++index) {
      auto* ellipse = new KcEllipseNode;
      ellipse->SetName(CString("Oval") + CString(std::to_string(index).c_str()));
      ellipse->SetLocation(KcDimension(-1.2 + index), KcDimension(-1.3));
      ellipse->SetWidth(KcDimension(0.6));
      ellipse->SetHeight(KcDimension(0.4));
      Add(ellipse);
    }
    for (int index = 0; index < 2; ++index) {
      KcTextNode* text = KcBoundedTextNodeFactory::CreateTextNode(nullptr, -0.5 + index * 1.4, 1.5, "Shown text");
      text->SetName(CString("Label") + CString(std::to_string(index).c_str()));
      Add(text);
    }
    auto* line = new KcLineNode;
    line->SetName("Stroke");
    line->SetStartPoint(KcWPoint(-1.8, -0.6));
    line->SetEndPoint(KcWPoint(1.6, 0.7));
    Add(line);
    view = OpenView(host);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (view != nullptr) document->RemoveView(view);
    host.DestroyWindow();
  }

  void Add(KcDrawingNode* node) {
    ASSERT_TRUE(document->InsertShape(level, node, nullptr, nullptr, nullptr, nullptr));
    nodes.AddTail(node);
    node->Release();
  }
  KcDesignView* OpenView(CWnd& window) {
    if (!window.CreateEx(0, AfxRegisterWndClass(0), "Scene", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                         nullptr, 0))
      return nullptr;
    auto* made = new KcDesignView;
    if (!made->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &window, 1, nullptr))
      return nullptr;
    made->SetLevel(level);
    made->SetZoom(0.8);
    made->SetCenter(KcWPoint(0, 0));
    made->RefreshContent();
    document->AddView(made);
    return made;
  }
  KcDrawingNode* Node(const char* name) const { return nodes.FindByName(name, false); }
  // The edit as the scene editor records it: one command over the nodes,
  // the change, then the command done through the view.
  template <class Change>
  void Edit(const std::vector<const char*>& names, UINT nameId, Change change) {
    KcDrawingNodeDLP edited;
    for (const char* name : names) edited.AddTail(Node(name));
    auto* command = new KcEditDrawingNodeCmd(document, scene, level, edited, nameId);
    ASSERT_TRUE(command->EnableUndo());
    for (POSITION position = edited.GetHeadPosition(); position != nullptr;)
      change(static_cast<KcShapeNode*>(edited.GetNext(position)));
    EXPECT_TRUE(view->RecordEdit(command));
    command->Release();
  }
  // The view after a full compile of the level.
  Shown Compiled() {
    view->RefreshContent();
    return Show(view);
  }

  CWnd host;
  KcDrawing* scene = nullptr;
  KcDrawingLevel* level = nullptr;
  KcDrawingNodeDLP nodes;
  KcDesignView* view = nullptr;
};

TEST_F(DesignRefresh, MovesResizesUndoAndRedoRemakeOnlyTheEditedObjectsAndShowWhatAFullCompileShows) {
  const Shown before = Show(view);
  ASSERT_EQ(before.objects.size(), 19u);
  KcGlyph* kept = view->FindNodeGlyph(Node("Box1"));
  ASSERT_NE(kept, nullptr);
  const KcGlyph* moved = view->FindNodeGlyph(Node("Box0"));

  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Step> steps = {
      {"move",
       [&] {
         Edit({"Box0", "Box5", "Oval1", "Label0", "Stroke"}, IDS_CMD_MOVE,
              [](KcShapeNode* node) { EXPECT_TRUE(node->MoveBy(KcWPoint(0.35, -0.2))); });
         EXPECT_NE(view->FindNodeGlyph(Node("Box0")), moved);
       }},
      {"resize",
       [&] {
         Edit({"Box2", "Oval0"}, IDS_CMD_RESIZE, [](KcShapeNode* node) {
           EXPECT_TRUE(node->SetWidth(KcDimension(0.9)));
           EXPECT_TRUE(node->SetHeight(KcDimension(0.55)));
         });
       }},
      {"font size", [&] { Edit({"Label1"}, IDS_CMD_PROPERTIES, [](KcShapeNode* node) { node->SetFontSize(20); }); }},
      {"undo", [&] { ASSERT_TRUE(History()->Undo(History()->GetUndoList().GetTail())); }},
      {"undo", [&] { ASSERT_TRUE(History()->Undo(History()->GetUndoList().GetTail())); }},
      {"redo", [&] { ASSERT_TRUE(History()->Redo(History()->GetRedoList().GetTail())); }},
  };
  Shown previous = before;
  for (const Step& step : steps) {
    const int compiles = view->GetPopulateCount();
    const int partial = view->GetPartialRefreshCount();
    step.run();
    // Only the edited objects were made again.
    EXPECT_EQ(view->GetPopulateCount(), compiles) << step.what;
    EXPECT_EQ(view->GetPartialRefreshCount(), partial + 1) << step.what;
    EXPECT_EQ(view->FindNodeGlyph(Node("Box1")), kept) << step.what;
    const Shown refreshed = Show(view);
    EXPECT_NE(refreshed.png, previous.png) << step.what;
    const Shown compiled = Compiled();
    EXPECT_EQ(view->GetPopulateCount(), compiles + 1) << step.what;
    EXPECT_EQ(refreshed.objects, compiled.objects) << step.what;
    EXPECT_EQ(refreshed.hits, compiled.hits) << step.what;
    EXPECT_TRUE(refreshed.png == compiled.png) << step.what;
    previous = compiled;
    kept = view->FindNodeGlyph(Node("Box1"));
  }
  // Undone back to the move: Box0 stands where the move put it.
  EXPECT_NE(previous.objects, before.objects);
}

// Shapes inserted (after the others, or before one of them) and deleted,
// then the deletion undone (the nodes back in their places between the
// others) and done again: each step makes or drops only the inserted or
// deleted nodes' objects, in the level's drawing order, and the view shows
// what a full compile shows.
TEST_F(DesignRefresh, InsertionsAndDeletionsMakeOrDropOnlyTheirOwnObjects) {
  Compiled();
  KcDrawingNodeDLP added;
  for (int index = 0; index < 3; ++index) {
    KcRectangleNode* node =
        KcRectangleNodeFactory::CreateRectangleNode(nullptr, -1.4 + index * 0.7, -0.2, 0.4, 0.5, RGB(10, 200, 40 * index));
    node->SetName(CString("New") + CString(std::to_string(index).c_str()));
    added.AddTail(node);
    node->Release();
  }
  KcDrawingNodeDLP lastTwo;
  lastTwo.AddTail(added.GetAt(added.FindIndex(1)));
  lastTwo.AddTail(added.GetTail());
  KcDrawingNodeDLP deleted;
  for (const char* name : {"Box2", "Box5", "Oval1", "Label0", "Stroke"}) deleted.AddTail(Node(name));
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Step> steps = {
      {"inserted after the others",
       [&] { ASSERT_TRUE(document->InsertShapes(level, lastTwo, nullptr, nullptr, nullptr, nullptr)); }},
      {"inserted before one",
       [&] { ASSERT_TRUE(document->InsertShape(level, added.GetHead(), nullptr, Node("Box3"), nullptr, nullptr)); }},
      {"deleted", [&] { ASSERT_TRUE(document->DeleteShapes(level, deleted)); }},
      {"deletion undone", [&] { ASSERT_TRUE(History()->Undo(History()->GetUndoList().GetTail())); }},
      {"deletion redone", [&] { ASSERT_TRUE(History()->Redo(History()->GetRedoList().GetTail())); }},
      {"deletion undone again", [&] { ASSERT_TRUE(History()->Undo(History()->GetUndoList().GetTail())); }},
      {"insertion undone", [&] { ASSERT_TRUE(History()->Undo(History()->GetUndoList().GetTail())); }},
  };
  Shown previous = Show(view);
  for (const Step& step : steps) {
    KcGlyph* kept = view->FindNodeGlyph(Node("Box1"));
    const int compiles = view->GetPopulateCount();
    const int partial = view->GetPartialRefreshCount();
    step.run();
    EXPECT_EQ(view->GetPopulateCount(), compiles) << step.what;
    EXPECT_EQ(view->GetPartialRefreshCount(), partial + 1) << step.what;
    EXPECT_EQ(view->FindNodeGlyph(Node("Box1")), kept) << step.what;
    const Shown refreshed = Show(view);
    EXPECT_EQ(view->GetPopulateCount(), compiles) << step.what;
    EXPECT_NE(refreshed.objects, previous.objects) << step.what;
    const Shown compiled = Compiled();
    EXPECT_EQ(refreshed.objects, compiled.objects) << step.what;
    EXPECT_EQ(refreshed.hits, compiled.hits) << step.what;
    EXPECT_TRUE(refreshed.png == compiled.png) << step.what;
    previous = compiled;
  }
}

// Edits whose objects hang on other nodes, or that the view cannot match to
// its objects, compile the whole level: a group moved, a node renamed in the
// edit, a rectangle a connector ends on. The view shows what a full compile
// shows either way.
TEST_F(DesignRefresh, EditsTheShortcutCannotFollowCompileTheWholeLevel) {
  auto* group = new KcCompositeNode;
  group->SetName("Pair");
  for (const char* name : {"Inner0", "Inner1"}) {
    KcRectangleNode* inner = KcRectangleNodeFactory::CreateRectangleNode(nullptr, name[5] == '0' ? 1.2 : 1.6, -0.4,
                                                                         0.3, 0.3, RGB(200, 30, 30));
    inner->SetName(name);
    group->AddChild(inner);
    inner->Release();
  }
  Add(group);
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Case> cases = {
      {"a group moved",
       [&] { Edit({"Pair"}, IDS_CMD_MOVE, [](KcShapeNode* node) { EXPECT_TRUE(node->MoveBy(KcWPoint(-0.3, 0.2))); }); }},
      {"a node renamed in the edit",
       [&] {
         Edit({"Box3"}, IDS_CMD_MOVE, [](KcShapeNode* node) {
           node->SetName("Box3b");
           EXPECT_TRUE(node->MoveBy(KcWPoint(0.2, 0.2)));
         });
       }},
      {"a connector ends on the moved rectangle",
       [&] {
         auto* connector = new KcConnectionPointNode(24);
         connector->SetName("Joint");
         ASSERT_TRUE(connector->SetFromName("Box0"));
         ASSERT_TRUE(connector->SetToName("Box6"));
         Add(connector);
         view->RefreshContent();
         Edit({"Box0"}, IDS_CMD_MOVE, [](KcShapeNode* node) { EXPECT_TRUE(node->MoveBy(KcWPoint(0.1, 0.4))); });
       }},
  };
  for (const Case& c : cases) {
    const int partial = view->GetPartialRefreshCount();
    c.run();
    EXPECT_EQ(view->GetPartialRefreshCount(), partial) << c.what;
    const Shown refreshed = Show(view);
    const Shown compiled = Compiled();
    EXPECT_EQ(refreshed.objects, compiled.objects) << c.what;
    EXPECT_TRUE(refreshed.png == compiled.png) << c.what;
  }
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// Delete with every child of a group selected: a composite goes with them
// (and the children's places in the list give their references back, which
// leaked before), a panel stays, emptied; one child of two takes only itself.
TEST_F(DesignRefresh, DeletingAllOfAGroupsChildrenTakesACompositeButLeavesAPanel) {
  const auto group = [&](KcGroupNode* made, const char* name, const char* first, const char* second) {
    made->SetName(name);
    for (const char* child : {first, second}) {
      KcRectangleNode* inner = KcRectangleNodeFactory::CreateRectangleNode(nullptr, child[0] == 'P' ? 1.2 : -1.2,
                                                                           -0.4, 0.3, 0.3, RGB(200, 30, 30));
      inner->SetName(child);
      made->AddChild(inner);
      inner->Release();
    }
    Add(made);
    return made;
  };
  KcGroupNode* pair = group(new KcCompositeNode, "Pair", "Pa", "Pb");
  KcGroupNode* board = group(new KcPanelNode, "Board", "Ba", "Bb");
  view->RefreshContent();
  const auto deleteChildren = [&](KcGroupNode* parent, int count) {
    KcDrawingNodeDLP chosen;
    const KcDrawingNodeDLP& children = parent->GetChildren();
    for (POSITION position = children.GetHeadPosition(); position != nullptr && count-- > 0;)
      chosen.AddTail(children.GetNext(position));
    view->SetSelection(&chosen, false);
    return view->DeleteSelection();
  };
  const auto inLevel = [&](const char* name) { return level->GetChildren().FindByName(name, false) != nullptr; };
  EXPECT_EQ(deleteChildren(board, 1), 1);
  EXPECT_EQ(board->GetChildren().GetCount(), 1);
  EXPECT_EQ(deleteChildren(pair, 2), 1);
  EXPECT_FALSE(inLevel("Pair"));
  EXPECT_EQ(deleteChildren(board, 1), 1);
  EXPECT_TRUE(inLevel("Board"));
  EXPECT_TRUE(board->GetChildren().IsEmpty());
  GetStudioCommandMgr()->AddCommand(nullptr);
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// An insertion has the window draw again only what changed: the new
// objects with their selection and grips, and the selection they take the
// place of. The window then shows what drawing it whole shows.
TEST_F(DesignRefresh, AnInsertionDrawsAgainOnlyTheNewObjectsAndTheSelectionTheyReplace) {
  ScatterGraphs graphs(document);
  const auto makeGraph = [&] { return graphs.Make(level); };
  const struct {
    const char* what;
    std::function<KcDrawingNode*()> make;
    int mostPixels;  // of the 400 x 300 drawn again
  } cases[] = {
      {"rectangle", [] { return KcRectangleNodeFactory::CreateRectangleNode(nullptr, 0.9, -0.3, 0.4, 0.3, RGB(200, 30, 30)); },
       kWidth * kHeight / 6},
      {"scatter graph", makeGraph, kWidth * kHeight * 3 / 4},
  };
  for (const auto& c : cases) {
    Compiled();
    KcDrawingNodeDLP selected;
    selected.AddTail(Node("Box0"));
    view->SetSelection(&selected, false);
    view->UpdateWindow();
    KcDrawingNode* node = c.make();
    ASSERT_NE(node, nullptr) << c.what;
    ASSERT_TRUE(document->InsertShape(level, node, nullptr, nullptr, nullptr, nullptr)) << c.what;
    CRgn update;
    ASSERT_TRUE(update.CreateRectRgn(0, 0, 0, 0));
    view->GetUpdateRgn(&update);
    int drawn = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) drawn += update.PtInRegion(x, y) ? 1 : 0;
    EXPECT_GT(drawn, 0) << c.what;
    EXPECT_LE(drawn, c.mostPixels) << c.what;
    // The new object and the old selection's grips are drawn again.
    for (KcDrawingNode* shown : {node, Node("Box0")}) {
      KcGlyph* glyph = view->FindNodeGlyph(shown);
      ASSERT_NE(glyph, nullptr) << c.what;
      KcSBox screen;
      view->GetCanvas()->Convert(glyph->get_bbox(), screen);
      CRect box = screen;
      box.NormalizeRect();
      for (const CPoint& corner : {box.TopLeft(), box.BottomRight(), box.CenterPoint()})
        EXPECT_TRUE(update.PtInRegion(corner.x, corner.y)) << c.what;
    }
    view->UpdateWindow();
    const std::string drawnAgain = Picture(view);
    view->Invalidate(TRUE);
    view->UpdateWindow();
    EXPECT_TRUE(drawnAgain == Picture(view)) << c.what << ": the window differs from one drawn whole";
    ASSERT_TRUE(History()->Undo(History()->GetUndoList().GetTail())) << c.what;
    node->Release();
  }
  GetStudioCommandMgr()->AddCommand(nullptr);
}

// A scatter graph inserted into the shown level (as the graph wizard's
// Finish inserts it), then the insertion undone and redone: each insertion
// makes only the graph's objects (its frame, axes and data set under it);
// the deletion compiles the level whole (the graph's data set watches the
// scene until the scene goes). The view shows what a full compile shows.
TEST_F(DesignRefresh, AGraphInsertedOrTakenOutMakesOrDropsOnlyItsOwnObjects) {
  ScatterGraphs graphs(document);
  KcDrawingNode* graph = graphs.Make(level);
  ASSERT_NE(graph, nullptr);
  Compiled();
  struct Step {
    const char* what;
    bool partial;
    std::function<void()> run;
  };
  const std::vector<Step> steps = {
      {"inserted", true,
       [&] { ASSERT_TRUE(document->InsertShape(level, graph, nullptr, nullptr, nullptr, nullptr)); }},
      {"insertion undone", false, [&] { ASSERT_TRUE(History()->Undo(History()->GetUndoList().GetTail())); }},
      {"insertion redone", true, [&] { ASSERT_TRUE(History()->Redo(History()->GetRedoList().GetTail())); }},
  };
  Shown previous = Show(view);
  for (const Step& step : steps) {
    KcGlyph* kept = view->FindNodeGlyph(Node("Box1"));
    const int compiles = view->GetPopulateCount();
    const int partial = view->GetPartialRefreshCount();
    step.run();
    EXPECT_EQ(view->GetPartialRefreshCount(), partial + (step.partial ? 1 : 0)) << step.what;
    if (!step.partial) view->RefreshContent();
    const Shown refreshed = Show(view);
    EXPECT_EQ(view->GetPopulateCount(), compiles + (step.partial ? 0 : 1)) << step.what;
    if (step.partial) {
      EXPECT_EQ(view->FindNodeGlyph(Node("Box1")), kept) << step.what;
    }
    EXPECT_NE(refreshed.objects, previous.objects) << step.what;
    const Shown compiled = Compiled();
    EXPECT_EQ(refreshed.objects, compiled.objects) << step.what;
    EXPECT_EQ(refreshed.hits, compiled.hits) << step.what;
    EXPECT_EQ(refreshed.names, compiled.names) << step.what;
    EXPECT_TRUE(refreshed.png == compiled.png) << step.what;
    previous = compiled;
  }
  graph->Release();
  GetStudioCommandMgr()->AddCommand(nullptr);
}

// A graph inserted into a level without shapes yet (a new scene, as the
// Graphs palette and Insert Graph meet it) makes only its own objects too,
// and the view then shows what a full compile shows.
TEST_F(DesignRefresh, AGraphInsertedIntoAnEmptyLevelMakesOnlyItsOwnObjects) {
  document->RemoveView(view);
  host.DestroyWindow();
  auto* empty = new KcDrawing;
  empty->SetName("Empty");
  document->AddDrawing(empty);
  auto* emptyLevel = new KcDrawingLevel(empty);
  empty->AppendLevel(emptyLevel, false);
  emptyLevel->Release();
  empty->Release();
  scene = Scene("Empty");
  ASSERT_EQ(scene, empty);
  level = scene->GetLevelAt(0);
  view = OpenView(host);
  ASSERT_NE(view, nullptr);
  ScatterGraphs graphs(document);
  KcDrawingNode* graph = graphs.Make(level);
  ASSERT_NE(graph, nullptr);
  const Shown before = Show(view);
  const int compiles = view->GetPopulateCount();
  const int partial = view->GetPartialRefreshCount();
  ASSERT_TRUE(document->InsertShape(level, graph, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(view->GetPartialRefreshCount(), partial + 1);
  const Shown refreshed = Show(view);
  EXPECT_EQ(view->GetPopulateCount(), compiles);
  EXPECT_NE(refreshed.objects, before.objects);
  const Shown compiled = Compiled();
  EXPECT_EQ(refreshed.objects, compiled.objects);
  EXPECT_EQ(refreshed.hits, compiled.hits);
  EXPECT_EQ(refreshed.names, compiled.names);
  EXPECT_TRUE(refreshed.png == compiled.png);
  graph->Release();
  GetStudioCommandMgr()->AddCommand(nullptr);
}

}  // namespace KORVANE_FILE_NAMESPACE
