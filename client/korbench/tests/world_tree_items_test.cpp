// The world tree's items of a whole world: the branch a project's scenes,
// levels, nodes, parameters and resources build, and the hints that keep it
// in step as commands change the world (a scene inserted and undone, nodes
// inserted, a node renamed with every formula that names it, parameters
// inserted and deleted), with the label rules of the items.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "axl/functions/number_functions.h"
#include "axl/stmts/create_method.h"
#include "client/korbench/design/command.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/worldtree/connection_item.h"
#include "client/korbench/worldtree/scene_items.h"
#include "client/korbench/worldtree/world_tree.h"
#include "axl/world/viewer_class.h"
#include "common/dblink/conn_info.h"

namespace KORVANE_FILE_NAMESPACE {

// Tests change the world through the document or an item's own commands and then read the tree, so
// what they check is how the tree follows. The pointers below are borrowed: the level, the scene
// or the frame holds the objects.
class WorldTreeItems : public korbench_test::ProjectFixture {
 protected:
  // The base fixture is constructed before the studio, so the project already exists when app
  // starts.
  WorldTreeItems() : app("korbench_tests") {}
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, which is why the tests use tree and the
    // nodes without checking them again.
    ASSERT_TRUE(made);
    ASSERT_TRUE(app.CreateMainFrame());
    tree = GetStudioWorldTree();
    ASSERT_NE(tree, nullptr);
    // Main: level 1 with a group G (r1 inside) and a rectangle Label whose
    // width is "=G.r1.Width"; a second level.
    main = document->InsertNewDrawing("Main", false);
    level = main->GetLevelAt(0);
    group = new KcCompositeNode;
    group->SetName("G");
    level->AddNode(group);
    // Gives up the reference from new. The level now holds the group, and the raw pointer stays
    // good for as long as it does.
    group->Release();
    auto* inner = new KcRectangleNode;
    inner->SetName("r1");
    group->InsertChild(inner, nullptr);
    inner->Release();
    label = new KcRectangleNode;
    label->SetName("Label");
    level->AddNode(label);
    label->Release();
    const KcPropertyInfo* width = label->FindPropertyInfoByName("Width");
    ASSERT_NE(width, nullptr);
    // The formula object and the property's text are set separately. WidthText() reads the text,
    // so without the second call the rename test would have no "=G.r1.Width" to compare.
    label->SetNumberFormula(width, new KcNftnLookup("G.r1.Width"));
    label->FindProperty("Width")->GetValue()->SetText("=G.r1.Width");
    main->AddNewLevel(false);
    GetStudioCommandMgr()->AddCommand(nullptr);
    // Sent once the nodes and Level2 are in place, because they were added straight to the level
    // and the scene, not by the document's insert commands that the tests use.
    document->UpdateAllViewsAndFrames(nullptr, HintDocumentLoaded, document);
  }

  // Every item below the start, two blanks per level, as "dump tree" lists
  // them (without flags).
  void Lines(HTREEITEM item, int depth, std::string& out) const {
    // Siblings are taken by the loop and children by the recursion, so a parent comes directly
    // before its children. An item without children passes null down, which ends the inner loop at
    // once.
    for (; item != nullptr; item = tree->GetNextSiblingItem(item)) {
      out += std::string(static_cast<size_t>(2 * depth), ' ') + std::string(tree->GetItemText(item)) + "\n";
      Lines(tree->GetChildItem(item), depth + 1, out);
    }
  }
  // Writes the item's own line first and hands just its children to Lines(), which would otherwise
  // list the item's following siblings too. A null item gives an empty string, so a missing item
  // shows up as a failed comparison.
  std::string Branch(HTREEITEM item) const {
    std::string out;
    if (item != nullptr) {
      out = std::string(tree->GetItemText(item)) + "\n";
      Lines(tree->GetChildItem(item), 1, out);
    }
    return out;
  }
  // Looked up anew on each call, so the result still holds after a test has removed the document
  // from the tree and added it again.
  HTREEITEM Scenes() const {
    return tree->FindCategory(KcNodeCategoryItem::CategoryScenes, tree->FindItem(document), false);
  }
  std::string WidthText() const { return std::string(label->FindProperty("Width")->GetValue()->GetText()); }
  // The command is looked for by this document's undo manager. The result tells whether it was
  // undone, so tests assert it before they look at the tree.
  bool Undo() { return History()->Undo(History()->FindUndoCommand(document->GetUndoMgr())); }
  bool Redo() { return History()->Redo(History()->FindRedoCommand(document->GetUndoMgr())); }

  KcKorbenchApp app;
  KcWorldTree* tree = nullptr;
  KcDrawing* main = nullptr;
  KcDrawingLevel* level = nullptr;
  KcGroupNode* group = nullptr;
  KcDrawingNode* label = nullptr;
};

TEST_F(WorldTreeItems, AScenesBranchShowsItsParametersViewpointsLevelsAndNodes) {
  HTREEITEM item = tree->FindDrawingItem(main, nullptr, true);
  ASSERT_NE(item, nullptr);
  const std::string branch = Branch(item);
  // Fragments are searched for, not the whole text compared, so Local may hold further categories.
  // The line breaks still fix that Local is the scene's first child and Parameters the first below
  // Local.
  EXPECT_NE(branch.find("Main\n  Local\n    Parameters\n"), std::string::npos) << branch;
  EXPECT_NE(branch.find("    Viewpoints\n      Default\n"), std::string::npos) << branch;
  EXPECT_NE(branch.find("  Level1\n    G\n      r1\n    Label\n  Level2\n"), std::string::npos) << branch;
  // Scene1 precedes Main in the document, but the tree sorts scenes by name, which puts Main
  // first.
  EXPECT_EQ(std::string(tree->GetItemText(tree->GetChildItem(Scenes()))), "Main");
  // Each element is found through the index, at any depth or only among
  // the children.
  EXPECT_EQ(tree->FindNodeItem(static_cast<KcShapeNode*>(group->GetChildren().GetHead()), nullptr, true),
            tree->GetChildItem(tree->FindNodeItem(static_cast<KcShapeNode*>(static_cast<KcDrawingNode*>(group)),
                                                  nullptr, true)));
  EXPECT_EQ(tree->FindLevelItem(level, item, false), tree->FindLevelItem(level, nullptr, true));
  EXPECT_EQ(tree->FindNodeItem(static_cast<KcShapeNode*>(label), item, false), nullptr) << "not a child of the scene";
}

TEST_F(WorldTreeItems, ASceneInsertedAndUndoneComesAndGoes) {
  KcDrawing* other = document->InsertNewDrawing("Other", false);
  ASSERT_NE(other, nullptr);
  HTREEITEM item = tree->FindDrawingItem(other, nullptr, true);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(tree->GetSelectedItem(), item) << "hint 8 selects the new scene";
  ASSERT_TRUE(Undo());
  // The pointer serves as the search key after the undo as well. The redo must bring back this
  // same object, not a copy, for the last lookup to find it.
  EXPECT_EQ(tree->FindDrawingItem(other, nullptr, true), nullptr);
  ASSERT_TRUE(Redo());
  EXPECT_NE(tree->FindDrawingItem(other, nullptr, true), nullptr);
}

TEST_F(WorldTreeItems, ARenamedNodeTakesItsReferencesAlongAndBackOnUndo) {
  HTREEITEM item = tree->FindNodeItem(static_cast<KcShapeNode*>(static_cast<KcDrawingNode*>(group)), nullptr, true);
  ASSERT_NE(item, nullptr);
  KcWorldTreeItem* object = tree->GetWorldTreeItem(item);
  ASSERT_TRUE(object->CanRename());
  ASSERT_TRUE(object->Rename("Box"));
  EXPECT_EQ(std::string(tree->GetItemText(item)), "Box");
  EXPECT_EQ(WidthText(), "=Box.r1.Width") << "another node's formula follows the rename";
  // One undo takes back both the node's name and the other node's formula, so the two changes form
  // a single step.
  ASSERT_TRUE(Undo());
  // The same item handle is read after the rename, the undo and the redo: the item is relabelled
  // in place, not replaced.
  EXPECT_EQ(std::string(tree->GetItemText(item)), "G");
  EXPECT_EQ(WidthText(), "=G.r1.Width");
  ASSERT_TRUE(Redo());
  EXPECT_EQ(WidthText(), "=Box.r1.Width");
  // A taken name is refused and changes nothing.
  EXPECT_FALSE(object->Rename("Label"));
  EXPECT_EQ(std::string(tree->GetItemText(item)), "Box");
}

TEST_F(WorldTreeItems, InsertedNodesAndParametersGetItemsAtTheirPlaces) {
  auto* middle = new KcRectangleNode;
  middle->SetName("Middle");
  // The fourth argument names the node to insert before. With Label there, Middle lands between G
  // and Label, while r1 stays inside G.
  ASSERT_TRUE(document->InsertShape(level, middle, nullptr, label, nullptr, nullptr));
  middle->Release();
  const std::string branch = Branch(tree->FindLevelItem(level, nullptr, true));
  EXPECT_EQ(branch, "Level1\n  G\n    r1\n  Middle\n  Label\n");
  EXPECT_EQ(tree->GetSelectedItem(), tree->FindNodeItem(middle, nullptr, true));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(tree->FindNodeItem(middle, nullptr, true), nullptr);

  KcVariable* speed = document->InsertParameter(main, "Speed", false);
  ASSERT_NE(speed, nullptr);
  // The Parameters item exists even for a scene without parameters, as the first test shows, so
  // this handle can be used again after the undo has emptied it.
  HTREEITEM parameters = tree->FindSceneCategory(main, KcNodeCategoryItem::CategoryParameters);
  HTREEITEM found = tree->FindItemByObject(speed, document, parameters, false);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::string(tree->GetItemText(found)), "Speed");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(tree->FindItemByObject(speed, document, parameters, false), nullptr);
}

// A rectangle that counts the walks that reach it.
class CountedRectangle : public KcRectangleNode {
 public:
  // Counts before passing the visitor on, so a walk is counted whatever the base class returns,
  // and the rectangle otherwise behaves as usual.
  bool Accept(KcDrawingVisitor* visitor) override {
    ++visits;
    return KcRectangleNode::Accept(visitor);
  }
  // Reset right before the step being measured, since setting up the scenes may walk them too.
  int visits = 0;
};

// A node inserted into one scene and taken out again changes that scene
// alone: its compiled method goes, its item comes and goes, and no other
// scene of the world is walked (a rectangle in the scene before it counts
// the walks). A node inserted into a data template still looks for the
// scenes that enclose the template.
TEST_F(WorldTreeItems, ANodeInsertedAndUndoneWalksOnlyItsOwnScene) {
  KcDrawing* first = Scene("Scene1");
  ASSERT_NE(first, nullptr);
  auto* counted = new CountedRectangle;
  counted->SetName("Counted");
  first->GetLevelAt(0)->AddNode(counted);
  counted->Release();
  KcDrawing* holder = document->InsertNewDrawing("Holder", false);
  ASSERT_NE(holder, nullptr);
  auto* data = new KcDataSetNode;
  holder->GetLevelAt(0)->AddNode(data);
  data->Release();
  // The order matters: a search that goes through the scenes from the start and stops at Main
  // would still pass Scene1 and be counted. With Scene1 after Main it would go unnoticed.
  ASSERT_EQ(SceneNames(), (std::vector<std::string>{"Scene1", "Main", "Holder"}));
  GetStudioCommandMgr()->AddCommand(nullptr);
  // GetCompiledMethod() hands out a reference that must be released; the scene keeps its own, so
  // PeekCompiledMethod() can find the method afterwards. ASSERT_NE needs the lambda to return
  // void.
  const auto compileBoth = [&] {
    for (KcDrawing* scene : {first, main}) {
      KcCGMethod* method = scene->GetCompiledMethod();
      ASSERT_NE(method, nullptr) << scene->GetName();
      method->Release();
    }
  };
  compileBoth();
  counted->visits = 0;
  auto* middle = new KcRectangleNode;
  middle->SetName("Middle");
  ASSERT_TRUE(document->InsertShape(level, middle, nullptr, label, nullptr, nullptr));
  middle->Release();
  EXPECT_EQ(counted->visits, 0) << "the insert walked another scene";
  EXPECT_NE(tree->FindNodeItem(middle, nullptr, true), nullptr);
  // Peek looks without compiling. Asking with GetCompiledMethod() would supply a method again and
  // hide that the insert had dropped it.
  EXPECT_EQ(main->PeekCompiledMethod(), nullptr);
  EXPECT_NE(first->PeekCompiledMethod(), nullptr);
  // Main needs a compiled method again before the undo. Otherwise its null method afterwards would
  // be left over from the insert and prove nothing about the undo.
  compileBoth();
  counted->visits = 0;
  ASSERT_TRUE(Undo());
  EXPECT_EQ(counted->visits, 0) << "the undo walked another scene";
  EXPECT_EQ(Branch(tree->FindLevelItem(level, nullptr, true)), "Level1\n  G\n    r1\n  Label\n");
  EXPECT_EQ(main->PeekCompiledMethod(), nullptr);
  EXPECT_NE(first->PeekCompiledMethod(), nullptr);

  auto* inner = new KcRectangleNode;
  inner->SetName("Inner");
  // The template has levels of its own, like a scene, but belongs to the data node in Holder, so
  // the insert has to find out which scenes enclose it.
  ASSERT_TRUE(document->InsertShape(data->GetTemplate()->GetLevelAt(0), inner, nullptr, nullptr, nullptr, nullptr));
  inner->Release();
  EXPECT_GT(counted->visits, 0) << "the scenes enclosing a template are looked for";
  // Being walked in the search does not cost Scene1 its method, since it does not enclose the
  // template.
  EXPECT_NE(first->PeekCompiledMethod(), nullptr);
}

// A world's branch lists its scenes sorted by name, case ignored, as the
// sorted inserts of new scenes place them.
TEST_F(WorldTreeItems, TheBranchListsScenesAsSortedInsertsPlaceThem) {
  for (const char* name : {"scene10", "Scene2", "alpha", "Beta"}) ASSERT_NE(document->InsertNewDrawing(name, false), nullptr);
  // Reads the direct children of the Scenes item in displayed order, without their levels and
  // nodes.
  const auto scenes = [this] {
    std::vector<std::string> names;
    for (HTREEITEM child = tree->GetChildItem(Scenes()); child != nullptr; child = tree->GetNextSiblingItem(child))
      names.emplace_back(tree->GetItemText(child));
    return names;
  };
  // Digits compare as characters, not as numbers: "scene10" comes before "Scene2" because '1'
  // sorts before '2'. An order that minded case would put "alpha" and "scene10" after all the
  // capitalised names.
  const std::vector<std::string> sorted{"alpha", "Beta", "Main", "Scene1", "scene10", "Scene2"};
  EXPECT_EQ(scenes(), sorted);
  // The first list came from inserts one at a time; adding the document again builds the branch as
  // a whole. Both ways must give the same order.
  tree->RemoveDocument(document);
  tree->AddDocument(document, false);
  EXPECT_EQ(scenes(), sorted);
  EXPECT_NE(Branch(tree->FindDrawingItem(main, nullptr, true)).find("  Level1\n    G\n      r1\n    Label\n  Level2\n"),
            std::string::npos);
}

// The result is the difference of the two positions in the order list, with -1 for an item whose
// node is not listed. Label is at 0 and the group at 1, so the category item against the group
// gives -1 - 1 = -2, and Label against the category item gives 0 - (-1) = 1.
TEST_F(WorldTreeItems, NodeOrderSortsUnlistedItemsFirst) {
  KcDrawingNodeDLP order;
  order.AddTail(label);
  order.AddTail(group);
  KcShapeItem first(tree, document, main, level, static_cast<KcShapeNode*>(label));
  KcShapeItem second(tree, document, main, level, static_cast<KcShapeNode*>(static_cast<KcDrawingNode*>(group)));
  // Taking both items as KcWorldTreeItem converts them to the base class before the address
  // becomes an LPARAM, where the type is lost.
  const auto compare = [&order](const KcWorldTreeItem& a, const KcWorldTreeItem& b) {
    return KcWorldTree::CompareByNodeOrder(reinterpret_cast<LPARAM>(&a), reinterpret_cast<LPARAM>(&b),
                                           reinterpret_cast<LPARAM>(&order));
  };
  EXPECT_LT(compare(first, second), 0);
  EXPECT_GT(compare(second, first), 0);
  KcNodeCategoryItem none(tree, document, KcNodeCategoryItem::CategoryLocal);
  EXPECT_EQ(compare(none, second), -1 - 1);
  EXPECT_EQ(compare(first, none), 1);
  EXPECT_EQ(compare(none, none), 0);
  order.RemoveAll();
}

TEST_F(WorldTreeItems, ViewerClassesShowUnderEachParentAndResourcesUnderTheirCategory) {
  HTREEITEM classes = tree->FindGeneralCategory(document, KcNodeCategoryItem::CategoryViewerClasses);
  ASSERT_NE(classes, nullptr);
  KcViewerClass* cars = document->InsertViewerClass("Cars", nullptr, false);
  ASSERT_NE(cars, nullptr);
  KcViewerClass* trucks = document->InsertViewerClass("Trucks", nullptr, false);
  ASSERT_NE(trucks, nullptr);
  KcViewerClass* vans = document->InsertViewerClass("Vans", cars, false);
  ASSERT_NE(vans, nullptr);
  ASSERT_TRUE(vans->AddParentClass("Trucks"));
  KcHintViewerClass parents(document);
  // AddParentClass() was called on the class itself, so the hint is what tells the tree to show
  // Vans under Trucks as well.
  document->UpdateAllViewsAndFrames(nullptr, HintViewerClassParentsChanged, &parents);
  const std::string branch = Branch(classes);
  EXPECT_NE(branch.find("  Cars\n    Vans\n"), std::string::npos) << branch;
  EXPECT_NE(branch.find("  Trucks\n    Vans\n"), std::string::npos) << branch;
  // Deleted under one parent (No to deleting every copy), the class stays
  // under the other.
  answers.boxButtons.push_back(IDNO);
  HTREEITEM truckItem = tree->FindItemByObject(trucks, document, classes, false);
  // Vans now has two items for one object. Searching just the children of the Trucks item picks
  // the copy meant to be deleted.
  HTREEITEM vanUnderTrucks = tree->FindItemByObject(vans, document, truckItem, false);
  ASSERT_NE(vanUnderTrucks, nullptr);
  ASSERT_TRUE(tree->GetWorldTreeItem(vanUnderTrucks)->Delete());
  const std::string after = Branch(classes);
  EXPECT_NE(after.find("  Cars\n    Vans\n"), std::string::npos) << after;
  // Checked apart from the next line, so that Trucks losing its child is not confused with Trucks
  // itself having gone.
  EXPECT_NE(after.find("  Trucks\n"), std::string::npos) << after;
  EXPECT_EQ(after.find("  Trucks\n    Vans\n"), std::string::npos) << after;

  KcExecRes* map = document->InsertColorMap("Map1", false);
  ASSERT_NE(map, nullptr);
  HTREEITEM maps = tree->FindGeneralCategory(document, KcNodeCategoryItem::CategoryColorMaps);
  HTREEITEM mapItem = tree->FindItemByObject(map, document, maps, false);
  ASSERT_NE(mapItem, nullptr);
  EXPECT_EQ(tree->GetSelectedItem(), mapItem);
  ASSERT_TRUE(tree->GetWorldTreeItem(mapItem)->Rename("Zebra"));
  EXPECT_EQ(std::string(tree->GetItemText(tree->GetLastChild(maps))), "Zebra");
  // The first undo takes back the rename, the second the insert, after which the map has no item.
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(tree->FindItemByObject(map, document, maps, false), nullptr);
}

TEST_F(WorldTreeItems, TheWorldLabelFollowsTheNameDisplayOption) {
  // A new document joins the studio's list by itself; the fixture's world
  // was made before the studio.
  auto other = std::make_unique<KcProjectDoc>();
  // Differs from "World" in case alone, yet counts as the same title: display 0 adds the folder
  // below while this document exists.
  other->SetTitle("world");
  document->SetPathName("/tmp/first/World.kpx", FALSE);
  // Set after the path, because CDocument::SetPathName() also derives a title from the file name.
  document->SetTitle("World");
  app.AddProjectDoc(document);
  KcWorldItem item(tree, document);
  struct Case {
    int display;
    bool decorated;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
    app.SetWorldNameDisplay(c.display);
    // The item is made once and asked after each change of the option, so the label has to be
    // worked out on each call.
    EXPECT_EQ(std::string(item.GetLabel()), c.decorated ? "World in /tmp/first" : "World") << c.display;
  }
  other.reset();
  // The loop ended with display 2, which gives the bare title anyway. Back at 0, the bare title
  // shows that the folder depends on another world with the same title.
  app.SetWorldNameDisplay(0);
  EXPECT_EQ(std::string(item.GetLabel()), "World") << "no other world of the title";
  // Undoes the AddProjectDoc() above, since this document was put in the studio's list by hand.
  app.RemoveProjectDoc(document);
}

}  // namespace KORVANE_FILE_NAMESPACE
