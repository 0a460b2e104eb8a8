// The name index kept with each level: every node of the level's tree is
// found by name (as stored or as object name, case ignored) as the walk of
// the level finds it, through renames, groups gaining and losing children,
// deletes, undo and redo; numbered names take the first free number, also
// after removals; and inserting, numbering, renaming and looking nodes up
// in a level of thousands of nodes visits none of the others.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/korbench/design/shape_lookup.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/tests/project_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ProjectFixture;

// A new node named as given (the caller holds the reference).
template <class Node = KcRectangleNode>
Node* Named(const char* name) {
  auto* node = new Node;
  node->SetName(name);
  return node;
}

// Adds a node to the level (the level holds it), numbered unless `keep`.
KcDrawingNode* Add(KcDrawingLevel* level, KcDrawingNode* node, bool keep = true) {
  EXPECT_TRUE(level->InsertNode(node, nullptr, level->GetAxisMap().Find(nullptr, nullptr), keep));
  node->Release();
  return node;
}

std::string NameOf(const KcDrawingNode* node) { return node != nullptr ? std::string(node->GetName()) : "-"; }

// Every look-up the index answers, by name and by object name, against the
// walk of the level's children it stands for.
void ExpectFoundAsTheWalkFinds(const KcDrawingLevel* level, const std::vector<const char*>& texts) {
  for (const char* text : texts)
    for (const bool byObjectName : {false, true})
      EXPECT_EQ(NameOf(level->FindNode(text, byObjectName)),
                NameOf(level->GetChildren().FindByProperty(text, byObjectName)))
          << text << (byObjectName ? " as object name" : "");
}

class NameIndex : public ProjectFixture {
 protected:
  NameIndex() {
    scene = document->InsertNewDrawing("Main", false);
    level = scene->GetLevelAt(0);
    for (int i = 0; i < 3; ++i) Add(level, Named("Box"), false);
    outer = static_cast<KcGroupNode*>(Add(level, Named<KcCompositeNode>("Outer")));
    KcRectangleNode* inner = Named("Inner Box");
    outer->AddChild(inner);
    inner->Release();
    GetStudioCommandMgr()->AddCommand(nullptr);
  }
  bool Undo() { return History()->Undo(History()->FindUndoCommand(document->GetUndoMgr())); }
  bool Redo() { return History()->Redo(History()->FindRedoCommand(document->GetUndoMgr())); }
  KcDrawingNode* Node(const char* name) const { return level->FindNode(name, false); }

  KcDrawing* scene = nullptr;
  KcDrawingLevel* level = nullptr;
  KcGroupNode* outer = nullptr;
};

const std::vector<const char*> kTexts = {"Box1",  "box2",     "BOX3",    "Box4",  "Outer", "outer",   "Inner Box",
                                         "innerbox", "INNER BOX", "Renamed", "Late",  "late", "Box",   ""};

TEST_F(NameIndex, FindsEveryNodeAsTheWalkDoesThroughRenamesGroupsAndDeletes) {
  ExpectFoundAsTheWalkFinds(level, kTexts);
  EXPECT_EQ(NameOf(level->FindNode("innerbox", true)), "Inner Box");
  EXPECT_EQ(level->FindNode("innerbox", false), nullptr) << "the name as stored holds a blank";

  // Renamed: found by the new name only, the old one free again.
  Node("Box2")->SetName("Renamed");
  // A group's new child is found, and no more once the group lets it go.
  KcRectangleNode* late = Named("Late");
  outer->AddChild(late);
  ExpectFoundAsTheWalkFinds(level, kTexts);
  EXPECT_EQ(Node("late"), late);
  outer->RemoveChild(late);
  EXPECT_EQ(Node("Late"), nullptr);
  EXPECT_EQ(late->GetNameIndex(), nullptr);
  late->Release();
  // Deleted with its subtree.
  ASSERT_TRUE(level->DeleteNode(outer));
  EXPECT_EQ(Node("Inner Box"), nullptr);
  ExpectFoundAsTheWalkFinds(level, kTexts);
  EXPECT_EQ(level->GetNameIndex().GetCount(), 3u);
}

// Clashes ignore case, and each number freed by a delete or a rename is the
// next one given.
TEST_F(NameIndex, NumberedNamesTakeTheFirstFreeNumberAlsoAfterRemovals) {
  EXPECT_EQ(NameOf(Add(level, Named("box1"))), "box4") << "box1 clashes with Box1";
  EXPECT_EQ(NameOf(Add(level, Named("BOX"), false)), "BOX5");
  ASSERT_TRUE(level->DeleteNode(Node("Box2")));
  EXPECT_EQ(NameOf(Add(level, Named("Box"), false)), "Box2");
  Node("Box1")->SetName("Other");
  EXPECT_EQ(NameOf(Add(level, Named("Box"), false)), "Box1");
  EXPECT_EQ(NameOf(Add(level, Named("Box"), false)), "Box6");
  // Names given within one insert count too: a group of two "Box" nodes
  // takes two new numbers.
  auto* group = Named<KcCompositeNode>("Pair");
  for (int i = 0; i < 2; ++i) {
    KcRectangleNode* child = Named(i == 0 ? "Box" : "Box7");
    group->AddChild(child);
    child->Release();
  }
  Add(level, group, false);
  EXPECT_EQ(NameOf(group->GetChildren().GetHead()), "Box7");
  EXPECT_EQ(NameOf(group->GetChildren().GetTail()), "Box8");
  CString name;
  level->MakeNumberedName(name, "Box", nullptr);
  EXPECT_EQ(std::string(name), "Box9");
}

// Undo and redo of inserts, deletes, renames and groups leave the index as
// the level stands.
TEST_F(NameIndex, FollowsUndoAndRedo) {
  KcDrawingNodeDLP gone;
  gone.AddTail(Node("Box1"));
  gone.AddTail(outer);
  ASSERT_TRUE(document->DeleteShapes(level, gone));
  EXPECT_EQ(Node("Inner Box"), nullptr);
  ASSERT_TRUE(Undo());
  EXPECT_NE(Node("Inner Box"), nullptr);
  ExpectFoundAsTheWalkFinds(level, kTexts);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Node("box1"), nullptr);
  ASSERT_TRUE(Undo());

  ASSERT_TRUE(document->RenameShape(level, Node("Box3"), "Renamed"));
  EXPECT_EQ(Node("Box3"), nullptr);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Node("Renamed"), nullptr);
  EXPECT_NE(Node("Box3"), nullptr);
  ASSERT_TRUE(Redo());
  ExpectFoundAsTheWalkFinds(level, kTexts);
  ASSERT_TRUE(Undo());

  KcDrawingNodeDLP pair;
  pair.AddTail(Node("Box1"));
  pair.AddTail(Node("Box2"));
  KcGroupNode* composite = level->GroupNodes(pair, nullptr);
  ASSERT_NE(composite, nullptr);
  composite->AddRef();
  EXPECT_EQ(Node("Box1")->GetParent(), composite);
  EXPECT_EQ(Node(composite->GetName()), composite);
  ASSERT_TRUE(level->UngroupNode(composite, nullptr));
  EXPECT_EQ(Node(composite->GetName()), nullptr);
  EXPECT_EQ(composite->GetNameIndex(), nullptr);
  composite->Release();
  EXPECT_EQ(Node("Box1")->GetParent(), nullptr);
  ExpectFoundAsTheWalkFinds(level, kTexts);
  // A node deleted from the level leaves its index.
  KcDrawingNode* kept = Node("Box1");
  kept->AddRef();
  EXPECT_NE(kept->GetNameIndex(), nullptr);
  ASSERT_TRUE(level->DeleteNode(kept));
  EXPECT_EQ(kept->GetNameIndex(), nullptr);
  kept->Release();
}

// A rectangle that counts how often a walk meets it: every walk of a list
// of nodes asks each whether it is a group, and every walk of a visitor
// lets it accept the visitor.
class CountedRectangle : public KcRectangleNode {
 public:
  bool IsGroup() const override {
    ++visits;
    return false;
  }
  bool IsPlainShape() const override {
    ++visits;
    return true;
  }
  bool Accept(KcDrawingVisitor* visitor) override {
    ++visits;
    return KcRectangleNode::Accept(visitor);
  }
  static inline int visits = 0;
};

// The oracle of the index: on a level of 3,000 nodes, inserting (named
// apart or numbered), renaming, checking a name, numbering and looking
// nodes up, as the editor and the design view's hover do, meets none of the
// other nodes.
TEST_F(NameIndex, InsertsRenamesAndLookUpsVisitNoOtherNode) {
  for (int i = 0; i < 3000; ++i) Add(level, Named<CountedRectangle>(("Node" + std::to_string(i)).c_str()));
  CountedRectangle::visits = 0;
  for (int i = 0; i < 20; ++i) {
    Add(level, Named(("New" + std::to_string(i)).c_str()));
    Add(level, Named("Node7"));
    Add(level, Named("Box"), false);
  }
  KcDrawingNode* node = Node("node1500");
  node->SetName("Moved");
  bool clash = false;
  EXPECT_FALSE(node->IsNameFree("NODE17", &clash));
  EXPECT_TRUE(clash);
  EXPECT_TRUE(node->IsNameFree("Fresh", &clash));
  EXPECT_EQ(KcShapeLookup::Find(level, "Node2999"), Node("Node2999"));
  EXPECT_EQ(level->FindChild("node42"), Node("Node42"));
  CString name;
  level->MakeNumberedName(name, "Node", nullptr);
  EXPECT_EQ(std::string(name), "Node1500");
  EXPECT_EQ(CountedRectangle::visits, 0);
  EXPECT_EQ(NameOf(Node("Node3000")), "Node3000") << "the twenty Node7 took 3000 to 3019";
}

}  // namespace
