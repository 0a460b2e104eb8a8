// Drawing visitors over test node classes: the default forwarding of the
// visit operations, the walk of a scene, and the path visitor.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/parameter_bar.h"
#include "client/korbench/shell/persistent_state.h"
#include "client/korbench/tests/project_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

// A basic shape.
class TestGraphicNode : public KcShapeNode {
 public:
  explicit TestGraphicNode(const char* name) { SetName(name); }
  bool FillPropertyInfos(KcPropertyInfoDLP*) override { return true; }

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override { return visitor->VisitGraphicNode(this); }
};

// A group: pushes itself, visits itself and walks its children.
class TestGroupNode : public KcShapeNode {
 public:
  explicit TestGroupNode(const char* name) { SetName(name); }
  bool IsGroup() const override { return true; }
  bool FillPropertyInfos(KcPropertyInfoDLP*) override { return true; }
  bool Accept(KcDrawingVisitor* visitor) override {
    visitor->PushNode(this);
    bool goOn = visitor->VisitGroupNode(this);
    for (POSITION position = children.GetHeadPosition(); goOn && position != nullptr;)
      goOn = children.GetNext(position)->Accept(visitor);
    visitor->PopNode();
    return goOn;
  }
  void Add(KcDrawingNode* child) {
    children.AddTail(child);
    child->Release();
  }

  KcDrawingNodeDLP children;
};

// Links and logic nodes only visit, without pushing.
class TestLinkNode : public KcDrawingNode {
 public:
  explicit TestLinkNode(const char* name) { SetName(name); }
  bool IsLink() const override { return true; }
  bool FillPropertyInfos(KcPropertyInfoDLP*) override { return true; }
  bool Accept(KcDrawingVisitor* visitor) override { return visitor->VisitLink(this); }
};

class TestLogicNode : public KcDrawingNode {
 public:
  explicit TestLogicNode(const char* name) { SetName(name); }
  bool IsLogic() const override { return true; }
  bool FillPropertyInfos(KcPropertyInfoDLP*) override { return true; }
  bool Accept(KcDrawingVisitor* visitor) override { return visitor->VisitLogicNode(this); }
};

// Notes every node that reaches VisitShapeNode or VisitNode.
class ShapeNotes : public KcDrawingVisitor {
 public:
  ShapeNotes() : KcDrawingVisitor(0) {}
  bool VisitShapeNode(KcShapeNode* node) override {
    shapes.emplace_back(node->GetName());
    return true;
  }
  std::vector<std::string> shapes;
};

class NodeNotes : public ShapeNotes {
 public:
  bool VisitNode(KcDrawingNode* node) override {
    nodes.emplace_back(node->GetName());
    return true;
  }
  std::vector<std::string> nodes;
};

// Scene1 with the scene-level shape Title; its level holds Rect, the group
// Box (holding Inner), the link Wire and the logic node Locator.
class VisitedScene {
 public:
  VisitedScene() : scene(new KcDrawing("Scene1")) {
    title = new TestGraphicNode("Title");
    scene->AddSceneNode(title);
    title->Release();
    KcDrawingLevel* level = scene->GetLevelAt(0);
    for (KcDrawingNode* node : {static_cast<KcDrawingNode*>(new TestGraphicNode("Rect")),
                                static_cast<KcDrawingNode*>(box = new TestGroupNode("Box")),
                                static_cast<KcDrawingNode*>(new TestLinkNode("Wire")),
                                static_cast<KcDrawingNode*>(new TestLogicNode("Locator"))}) {
      level->AddNode(node);
      node->Release();
    }
    box->Add(inner = new TestGraphicNode("Inner"));
  }
  ~VisitedScene() { scene->Release(); }
  VisitedScene(const VisitedScene&) = delete;
  VisitedScene& operator=(const VisitedScene&) = delete;

  KcDrawing* scene;
  TestGraphicNode* title;
  TestGroupNode* box;
  TestGraphicNode* inner;
};

std::vector<std::string> NamesOf(const KcPropertyBagDLP& path) {
  std::vector<std::string> names;
  for (POSITION position = path.GetHeadPosition(); position != nullptr;)
    names.emplace_back(path.GetNext(position)->GetName());
  return names;
}

TEST(DrawingVisitor, VisitsForwardAlongTheNodeClasses) {
  TestGraphicNode node("N");
  typedef bool (KcDrawingVisitor::*ShapeVisit)(KcShapeNode*);
  const ShapeVisit shapeVisits[] = {
      &KcDrawingVisitor::VisitGroupNode,       &KcDrawingVisitor::VisitAxisNode,
      &KcDrawingVisitor::VisitDataNode,        &KcDrawingVisitor::VisitWormholeNode,
      &KcDrawingVisitor::VisitGraphicNode,     &KcDrawingVisitor::VisitControlNode,
      &KcDrawingVisitor::VisitCompositeNode,   &KcDrawingVisitor::VisitGraphNode,
      &KcDrawingVisitor::VisitPanelNode,       &KcDrawingVisitor::VisitOptionGroupNode,
      &KcDrawingVisitor::VisitTableCellNode,   &KcDrawingVisitor::VisitTableRowNode,
      &KcDrawingVisitor::VisitTableNode,       &KcDrawingVisitor::VisitCrosstabNode,
      &KcDrawingVisitor::VisitCrosstabCellNode, &KcDrawingVisitor::VisitCrosstabRowNode,
  };
  for (ShapeVisit visit : shapeVisits) {
    NodeNotes notes;
    EXPECT_TRUE((notes.*visit)(&node));
    EXPECT_EQ(notes.shapes.size(), 1u);
    EXPECT_TRUE(notes.nodes.empty());
  }
  NodeNotes notes;
  notes.VisitLink(&node);
  notes.VisitLogicNode(&node);
  EXPECT_TRUE(notes.shapes.empty());
  EXPECT_EQ(notes.nodes.size(), 2u);
  // A node pushed twice is held twice, and the stacks let go of it.
  ShapeNotes stacks;
  stacks.PushNode(&node);
  EXPECT_EQ(stacks.GetCurrentNode(), &node);
  stacks.PopNode();
  stacks.PopNode();
  EXPECT_EQ(stacks.GetCurrentNode(), nullptr);
}

TEST(DrawingVisitor, AShapeVisitorSeesShapesButNotLinksOrLogicNodes) {
  VisitedScene visited;
  ShapeNotes notes;
  EXPECT_TRUE(visited.scene->Accept(&notes));
  EXPECT_EQ(notes.shapes, (std::vector<std::string>{"Title", "Rect", "Box", "Inner"}));
  EXPECT_EQ(notes.GetCurrentDrawing(), nullptr);
  EXPECT_EQ(notes.GetCurrentLevel(), nullptr);
}

TEST(DrawingVisitor, ThePathLeadsFromTheSceneToTheTarget) {
  VisitedScene visited;
  const struct {
    KcPropertyBag* target;
    bool found;
    std::vector<std::string> path;
  } cases[] = {
      {visited.scene, true, {"Scene1"}},
      {visited.inner, true, {"Scene1", "Level1", "Box", "Inner"}},
      {visited.title, true, {"Scene1", "Level1", "Title"}},
      {visited.scene->GetLevelAt(0), true, {"Scene1", "Level1"}},
  };
  for (const auto& c : cases) {
    KcTraversePathVisitor visitor(c.target, nullptr);
    EXPECT_FALSE(visited.scene->Accept(&visitor));
    EXPECT_EQ(visitor.IsFound(), c.found);
    EXPECT_EQ(NamesOf(*visitor.GetPath()), c.path);
  }
  // A target the scene does not hold: the walk ends with nothing found.
  TestGraphicNode stranger("Stranger");
  KcPropertyBagDLP path;
  KcTraversePathVisitor visitor(&stranger, &path);
  EXPECT_TRUE(visited.scene->Accept(&visitor));
  EXPECT_FALSE(visitor.IsFound());
  EXPECT_TRUE(path.IsEmpty());
}

using ProjectPath = korbench_test::ProjectFixture;

TEST_F(ProjectPath, TraversePathWalksTheProjectsScenes) {
  ASSERT_TRUE(made);
  KcDrawing* second = document->InsertNewDrawing("Second", false);
  ASSERT_NE(second, nullptr);
  auto* node = new TestGraphicNode("Rect");
  second->GetLevelAt(0)->AddNode(node);
  node->Release();
  KcPropertyBagDLP path;
  EXPECT_TRUE(node->TraversePath(&path));
  EXPECT_EQ(NamesOf(path), (std::vector<std::string>{"Second", "Level1", "Rect"}));
  TestGraphicNode outside("Outside");
  EXPECT_FALSE(outside.TraversePath(nullptr));

  KcDrawingDLP all;
  document->GetAllDrawings(&all);
  EXPECT_EQ(all.GetCount(), 2);
}

// A rectangle that counts the walks that reach it. Counting walks it
// otherwise than a basic shape, so it is no plain shape unless a test makes
// it one to see whether a walk passes basic shapes by.
class WalkCountingRectangle : public KcRectangleNode {
 public:
  bool Accept(KcDrawingVisitor* visitor) override {
    ++visits;
    return KcRectangleNode::Accept(visitor);
  }
  bool IsPlainShape() const override { return plain; }
  int visits = 0;
  bool plain = false;
};

// The world the walk-counting tests look through: the first scene holds the
// counting rectangle; the scene Second holds the data set Data1, whose
// template scene is nested in it.
struct CountedWorld {
  KcDrawing* first = nullptr;
  WalkCountingRectangle* counted = nullptr;
  KcDrawing* second = nullptr;
  KcDataSetNode* data = nullptr;
  KcDrawing* nested = nullptr;
};

CountedWorld MakeCountedWorld(KcProjectDoc* document) {
  CountedWorld world;
  world.first = document->GetDrawings().GetHead();
  world.counted = new WalkCountingRectangle;
  world.counted->SetName("Counted");
  world.first->GetLevelAt(0)->AddNode(world.counted);
  world.counted->Release();
  world.second = document->InsertNewDrawing("Second", false);
  if (world.second == nullptr) return world;
  world.data = new KcDataSetNode;
  world.data->SetName("Data1");
  world.second->GetLevelAt(0)->AddNode(world.data);
  world.data->Release();
  world.nested = world.data->GetTemplate();
  return world;
}

// Every scene of the world, the one nested in a data set too, is gathered
// without walking a basic shape, which holds none; the counting rectangle,
// once no plain shape, is walked.
TEST_F(ProjectPath, AllScenesAreGatheredWithoutWalkingBasicShapes) {
  ASSERT_TRUE(made);
  const CountedWorld world = MakeCountedWorld(document);
  ASSERT_NE(world.nested, nullptr);
  world.counted->plain = true;
  world.counted->visits = 0;
  KcDrawingDLP all;
  document->GetAllDrawings(&all);
  ASSERT_EQ(all.GetCount(), 3);
  EXPECT_NE(all.Find(world.nested), nullptr);
  EXPECT_EQ(world.counted->visits, 0) << "a basic shape was walked for the scenes it holds";
  world.counted->plain = false;
  KcDrawingDLP again;
  document->GetAllDrawings(&again);
  EXPECT_EQ(again.GetCount(), 3);
  EXPECT_EQ(world.counted->visits, 1);
}

// A restored scene frame finds its scene by the recorded path: a top-level
// scene by its name, case ignored, without walking any scene's nodes (a
// rectangle in the first scene counts the walks); a scene nested in a data
// set by its whole path; no scene for a path that names none.
TEST_F(ProjectPath, AFramesSceneIsFoundByItsPathAndATopLevelOneWithoutAWalk) {
  ASSERT_TRUE(made);
  const CountedWorld world = MakeCountedWorld(document);
  ASSERT_NE(world.nested, nullptr);
  KcDrawing* first = world.first;
  WalkCountingRectangle* counted = world.counted;
  KcDrawing* second = world.second;
  KcDrawing* nested = world.nested;

  counted->visits = 0;
  EXPECT_EQ(KcGraphicsFrameStateEx::FindDrawing(document, "sECOND"), second);
  EXPECT_EQ(KcGraphicsFrameStateEx::FindDrawing(document, first->GetName()), first);
  EXPECT_EQ(counted->visits, 0) << "a top-level scene was looked for by walking the world";

  KcPropertyBagDLP path;
  ASSERT_TRUE(nested->TraversePath(&path));
  const CString nestedPath = KcPropertyBag::MakeObjectPath(path, false);
  ASSERT_NE(std::string(nestedPath), std::string(nested->GetName()));
  EXPECT_EQ(KcGraphicsFrameStateEx::FindDrawing(document, nestedPath), nested);
  EXPECT_EQ(KcGraphicsFrameStateEx::FindDrawing(document, "Second.Nowhere"), nullptr);
  EXPECT_EQ(KcGraphicsFrameStateEx::FindDrawing(nullptr, "Second"), nullptr);
}

// A scene's parameter bar offers the queries of the data sets that enclose
// the scene: a nested scene's are found by walking the world, a top-level
// scene's (none) without a walk (a rectangle in the first scene counts the
// walks), as every restored frame's bar asks.
TEST_F(ProjectPath, TheVisibleQueriesOfATopLevelSceneAreKnownWithoutAWalk) {
  ASSERT_TRUE(made);
  auto* query = new KcQuery("Orders");
  ASSERT_TRUE(document->AddQuery(query));
  query->Release();
  const CountedWorld world = MakeCountedWorld(document);
  ASSERT_NE(world.nested, nullptr);
  auto* link = new KcQueryLinkNode;
  world.data->SetDataLink(link);
  link->Release();
  world.data->SetQueryName("Orders");
  KcDrawing* first = world.first;
  WalkCountingRectangle* counted = world.counted;
  KcDrawing* second = world.second;
  KcDrawing* nested = world.nested;

  std::vector<KcQuery*> found;
  counted->visits = 0;
  KcParameterBar::FindVisibleQueries(document, first, &found);
  KcParameterBar::FindVisibleQueries(document, second, &found);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(counted->visits, 0) << "a top-level scene's queries were looked for by walking the world";
  KcParameterBar::FindVisibleQueries(document, nested, &found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.front(), query);
  for (KcQuery* each : found) each->Release();
  KcParameterBar::FindVisibleQueries(nullptr, nested, &found);
  KcParameterBar::FindVisibleQueries(document, nullptr, &found);
  EXPECT_EQ(found.size(), 1u);
}

// A frame shown on a level (as each restored frame is) finds its scene:
// a top-level scene's level without walking the world, a level of a scene
// nested in a data set and a node by the walk; nothing for a level outside
// the world.
TEST_F(ProjectPath, AFrameFindsTheSceneOfATopLevelLevelWithoutAWalk) {
  ASSERT_TRUE(made);
  const CountedWorld world = MakeCountedWorld(document);
  ASSERT_NE(world.nested, nullptr);
  KcDrawing* first = world.first;
  WalkCountingRectangle* counted = world.counted;
  KcDrawing* second = world.second;
  KcDrawing* nested = world.nested;

  KcDrawing* drawing = nullptr;
  KcDrawingLevel* level = nullptr;
  counted->visits = 0;
  ASSERT_TRUE(KcGraphicsFrame::FindSceneAndLevel(second->GetLevelAt(0), &drawing, &level));
  EXPECT_EQ(drawing, second);
  EXPECT_EQ(level, second->GetLevelAt(0));
  ASSERT_TRUE(KcGraphicsFrame::FindSceneAndLevel(first->GetLevelAt(0), &drawing, &level));
  EXPECT_EQ(drawing, first);
  EXPECT_EQ(level, first->GetLevelAt(0));
  EXPECT_EQ(counted->visits, 0) << "a top-level scene's level was placed by walking the world";

  // The nested scene's level and a node are placed by the walk: the
  // top-level scene and level that hold them.
  ASSERT_TRUE(KcGraphicsFrame::FindSceneAndLevel(nested->GetLevelAt(0), &drawing, &level));
  EXPECT_EQ(drawing, second);
  EXPECT_EQ(level, second->GetLevelAt(0));
  ASSERT_TRUE(KcGraphicsFrame::FindSceneAndLevel(counted, &drawing, &level));
  EXPECT_EQ(drawing, first);
  EXPECT_EQ(level, first->GetLevelAt(0));

  auto* outside = new KcDrawing;
  drawing = nullptr;
  level = nullptr;
  EXPECT_FALSE(KcGraphicsFrame::FindSceneAndLevel(outside->GetLevelAt(0), &drawing, &level));
  EXPECT_FALSE(KcGraphicsFrame::FindSceneAndLevel(nullptr, &drawing, &level));
  EXPECT_EQ(drawing, nullptr);
  EXPECT_EQ(level, nullptr);
  outside->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
