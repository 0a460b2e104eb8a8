#include "client/korbench/design/shape_lookup.h"

#include <gtest/gtest.h>

#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"

namespace {

// Inserts the node into the level's entry without axes; the level holds it.
void Insert(KcDrawingLevel* level, KcDrawingNode* node) {
  CStringArray noAxes;
  EXPECT_TRUE(level->InsertNode(node, nullptr, level->GetAxisMap().FindByNames(noAxes, true), true));
  node->Release();
}

KcRectangleNode* AddRectangle(KcDrawingLevel* level, const char* name) {
  auto* node = new KcRectangleNode;
  node->SetName(name);
  Insert(level, node);
  return node;
}

// The design view tells which node a canvas object stands for by the
// object's name: a node at any depth of the shown level answers, by its
// object name (white space left out) and in any case; a node of the same
// name on another level of the scene never does.
TEST(ShapeLookup, FindsANodeOfTheLevelAtAnyDepthByItsObjectName) {
  auto* scene = new KcDrawing("Main");
  KcDrawingLevel* shown = scene->AddNewLevel(false);
  KcDrawingLevel* other = scene->AddNewLevel(false);
  KcRectangleNode* top = AddRectangle(shown, "Top Box");
  auto* group = new KcCompositeNode;
  group->SetName("Outer");
  Insert(shown, group);
  auto* deep = new KcRectangleNode;
  deep->SetName("Deep");
  group->AddChild(deep);
  deep->Release();
  KcRectangleNode* elsewhere = AddRectangle(other, "Only There");

  struct Case {
    KcDrawingLevel* level;
    const char* objectName;
    const KcDrawingNode* found;
  };
  for (const Case& c : std::vector<Case>{{shown, "TopBox", top},
                                         {shown, "topbox", top},
                                         {shown, "Top Box", nullptr},
                                         {shown, "deep", deep},
                                         {shown, "Outer", group},
                                         {shown, "OnlyThere", nullptr},
                                         {other, "OnlyThere", elsewhere},
                                         {other, "Deep", nullptr},
                                         {shown, "", nullptr},
                                         {nullptr, "TopBox", nullptr}})
    EXPECT_EQ(KcShapeLookup::Find(c.level, c.objectName), c.found) << c.objectName;
  scene->Release();
}

}  // namespace
