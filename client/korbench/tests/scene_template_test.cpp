// Scenes as data templates and the walks over them (qualified names, the
// data node and parameters a template sees, levels reached through
// templates and wormholes), scene copies, the drawing clipboard, scroll
// ranges, the navigable nodes of a level, nodes made by palette factories,
// and what nodes answer the editor.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "axl/world/scene_obj.h"
#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/nodes/link_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_clipboard.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/studio_test_support.h"
#include "gpk/objects/shape_outline.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ScriptedAnswers;
using korbench_test::Store;

// The caller owns the one reference the new node comes with. It either passes the node to Add,
// which releases that reference, or puts it in a list or parent and releases it itself.
KcRectangleNode* Rect(const char* name) {
  auto* node = new KcRectangleNode;
  node->SetName(name);
  return node;
}

// Adds the node (the level keeps the only reference) under the axes named.
template <class Node>
Node* Add(KcDrawingLevel* level, Node* node, std::vector<const char*> axes = {}) {
  // Without axes the array stays empty and the node goes under the entry of no axes. With {"X"}
  // the look-up, told to by its true, makes the entry if the level has none, so a test need not
  // set up axis entries first.
  CStringArray names;
  for (const char* axis : axes) names.Add(axis);
  // The null second argument puts the node last, so tests can expect names in the order of their
  // Add calls.
  EXPECT_TRUE(level->InsertNode(node, nullptr, level->GetAxisMap().FindByNames(names, true), true));
  // From here on the returned pointer is borrowed: it holds as long as the level, or whatever the
  // level hands the node to, keeps it.
  node->Release();
  return node;
}

// Names come in list order, so a comparison with the result checks the order of the nodes as well
// as which ones are there.
std::vector<std::string> Names(const KcDrawingNodeDLP& nodes) {
  std::vector<std::string> names;
  // GetNext returns the element at the position and moves the position on, which is why the loop
  // has no step of its own.
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;)
    names.emplace_back(nodes.GetNext(position)->GetName());
  return names;
}

std::vector<std::string> VariableNames(const KcVariableDLP& variables) {
  std::vector<std::string> names;
  for (POSITION position = variables.GetHeadPosition(); position != nullptr;)
    names.emplace_back(variables.GetNext(position)->GetName());
  return names;
}

// The scene takes a reference of its own, so the creator's reference is dropped at the end and the
// parameter lives as long as the scene keeps it.
void AddParameter(KcDrawing* scene, const char* name) {
  auto* parameter = new KcVariable(name, false, SFInt);
  EXPECT_TRUE(scene->AddParameter(parameter));
  parameter->Release();
}

// A project of the scene Main (parameter M) whose level holds the data set
// Data1 (its template: parameter T1, the data set Data2, whose template has
// parameter T2 and a rectangle).
class TemplateProject : public ::testing::Test {
 protected:
  // The nest is built from the outside in, since the template of a data set is where the next
  // level of the nest goes. The document gets the finished scene last. A failing ASSERT here keeps
  // the test body from running, so the tests can use the pointers unchecked.
  void SetUp() override {
    main = new KcDrawing("Main");
    AddParameter(main, "M");
    data1 = Add(main->GetLevelAt(0), new KcDataSetNode);
    data1->SetName("Data1");
    AddParameter(data1->GetTemplate(), "T1");
    data2 = Add(data1->GetTemplate()->GetLevelAt(0), new KcDataSetNode);
    data2->SetName("Data2");
    AddParameter(data2->GetTemplate(), "T2");
    inner = Add(data2->GetTemplate()->GetLevelAt(0), Rect("Inner"));
    auto* global = new KcVariable("G", false, SFInt);
    // The global parameter belongs to the document and not to a scene; it is the G that must head
    // the visible parameters of Main and of the templates under it.
    document.GetGlobalParameters()->AddTail(global);
    global->Release();
    ASSERT_TRUE(document.AddDrawing(main));
    main->Release();
  }

  // After SetUp the document holds the scene, and through it the nodes. The pointers below are
  // borrowed and must not be released by a test.
  KcProjectDoc document;
  KcDrawing* main = nullptr;
  KcDataSetNode* data1 = nullptr;
  KcDataSetNode* data2 = nullptr;
  KcRectangleNode* inner = nullptr;
};

TEST_F(TemplateProject, TemplatesAreNamedAfterTheirDataNodesAndSeeEnclosingParameters) {
  KcDrawing* template1 = data1->GetTemplate();
  KcDrawing* template2 = data2->GetTemplate();
  EXPECT_EQ(std::string(main->GetQualifiedName()), "Main");
  EXPECT_EQ(std::string(template1->GetQualifiedName()), "Main.Data1");
  // The name is the chain of enclosing data nodes from the scene inward: Main holds Data1, whose
  // template holds Data2. GetName gives just the last link.
  EXPECT_EQ(std::string(template2->GetQualifiedName()), "Main.Data1.Data2");
  EXPECT_EQ(std::string(template2->GetName()), "Data2");
  // Main was added to the document itself; a template is reached through its data node and so is
  // no drawing of the project.
  EXPECT_TRUE(main->IsProjectDrawing());
  EXPECT_FALSE(template1->IsProjectDrawing());
  EXPECT_EQ(template2->GetParentDataSet(), data2);
  EXPECT_EQ(template1->GetParentDataSet(), data1);
  EXPECT_EQ(main->GetParentDataSet(), nullptr);
  // Data sets standing in no graph: no template is a graph's.
  EXPECT_FALSE(template1->IsInDataTemplate());

  KcVariableDLP parameters;
  // The collection runs from the outside in: G of the document, M of Main, T1 of the template
  // around, then the template's own T2. For Main it stops after M, so parameters of inner
  // templates do not leak outward.
  ASSERT_TRUE(template2->GetVisibleParameters(&parameters, nullptr));
  EXPECT_EQ(VariableNames(parameters), (std::vector<std::string>{"G", "M", "T1", "T2"}));
  KcVariableDLP top;
  ASSERT_TRUE(main->GetVisibleParameters(&top, nullptr));
  EXPECT_EQ(VariableNames(top), (std::vector<std::string>{"G", "M"}));

  // Levels of templates are reached only by a deep look.
  KcDrawingLevel* innerLevel = template2->GetLevelAt(0);
  // The second argument asks for the deep look. The level's own ContainsLevel, which takes no such
  // flag, also finds the level two templates down, but it looks downward and not from an inner
  // level to the one around it.
  EXPECT_TRUE(main->ContainsLevel(innerLevel, true));
  EXPECT_FALSE(main->ContainsLevel(innerLevel, false));
  EXPECT_TRUE(main->GetLevelAt(0)->ContainsLevel(innerLevel));
  EXPECT_FALSE(innerLevel->ContainsLevel(main->GetLevelAt(0)));
}

TEST_F(TemplateProject, ADataSetIsRefusedInALevelAFormPassesAndTheTemplateCollectsNothingOutside) {
  // The walks of the level do not enter the template.
  KcDrawingNodeDLP all;
  CollectAllNodes(main->GetLevelAt(0)->GetChildren(), all);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Data1"}));

  ScriptedAnswers answers;
  // Message boxes shown while this object lives are recorded in the answers instead of waiting for
  // a user. The answers are declared first, so they outlive it.
  korvane::ScopedModalResponder scope(answers);
  KcDrawingNodeDLP pasted;
  auto* loose = new KcDataSetNode;
  loose->SetName("Loose");
  pasted.AddTail(loose);
  loose->Release();
  KcDrawingNodeDLP accepted;
  // One refused node makes the paste fail, and the refusal is told in a box that names both the
  // node and the level.
  EXPECT_FALSE(main->GetLevelAt(0)->PasteNodes(pasted, nullptr, accepted));
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_NE(answers.boxes[0].find("Loose cannot be pasted into Level1"), std::string::npos);

  // A data form passes, without a word.
  KcDrawingNodeDLP forms;
  auto* form = new KcDataFormNode;
  form->SetName("Form1");
  forms.AddTail(form);
  form->Release();
  KcDrawingNodeDLP formsAccepted;
  EXPECT_TRUE(main->GetLevelAt(0)->PasteNodes(forms, nullptr, formsAccepted));
  EXPECT_EQ(Names(formsAccepted), (std::vector<std::string>{"Form1"}));
  // Still the one box of the refused data set: pasting the form added none.
  EXPECT_EQ(answers.boxes.size(), 1u);
}

TEST(SceneVisitors, WormholesAreFollowedOnlyWhenAskedAndNeverTwice) {
  KcProjectDoc document;
  auto* main = new KcDrawing("Main");
  auto* other = new KcDrawing("Other");
  ASSERT_TRUE(document.AddDrawing(main));
  ASSERT_TRUE(document.AddDrawing(other));
  main->Release();
  other->Release();
  auto* there = Add(main->GetLevelAt(0), new KcWormholeNode);
  // A wormhole gets the name of its target and not a pointer. Both scenes are in the document by
  // now, and the ASSERT below makes sure that the name led to the right scene before the walks
  // rely on it.
  there->SetTarget("Other");
  // And back again: the walks end all the same.
  auto* back = Add(other->GetLevelAt(0), new KcWormholeNode);
  back->SetTarget("Main");
  ASSERT_EQ(there->GetTargetDrawing(), other);
  // A scene contains itself, even when wormholes are not followed.
  EXPECT_TRUE(main->ContainsDrawing(main, false));
  EXPECT_FALSE(main->ContainsDrawing(other, false));
  EXPECT_TRUE(main->ContainsDrawing(other, true));
  EXPECT_TRUE(main->ContainsLevel(other->GetLevelAt(0), true));
  auto* elsewhere = new KcDrawing("Elsewhere");
  // A scene that is not there is the hard case for the walk: no find ends it early, so it goes
  // from Main to Other and back to Main. It comes to an end because a scene already visited is not
  // entered again.
  EXPECT_FALSE(main->ContainsDrawing(elsewhere, true));
  EXPECT_FALSE(main->ContainsLevel(elsewhere->GetLevelAt(0), true));
  elsewhere->Release();
}

// ------------------------------------------------------------------ copies

TEST(SceneCopies, ACloneCopiesLevelsNodesAndBoundsAndStandsApart) {
  auto* scene = new KcDrawing("Copied");
  AddParameter(scene, "P");
  auto* viewpoint = new KcViewpoint("North", false);
  scene->AddViewpoint(viewpoint);
  viewpoint->Release();
  scene->SetTopBound(new KcNftnConstant(90));
  Add(scene->GetLevelAt(0), Rect("A"), {"X"});
  KcDrawingLevel* second = scene->AddNewLevel(false);
  KcRectangleNode* b = Add(second, Rect("B"));
  auto* sceneNode = Rect("Overall");
  scene->AddSceneNode(sceneNode);
  sceneNode->Release();

  KcDrawing* copy = scene->Clone();
  ASSERT_NE(copy, nullptr);
  // The serialized bytes stand for the whole content of a scene: levels, nodes, parameters,
  // viewpoints and bounds are compared at once. The comparison has to come before the renaming
  // below, which makes the two differ.
  const auto bytes = [](KcDrawing* drawing) { return Store([&](CArchive& ar) { drawing->Serialize(ar); }); };
  EXPECT_EQ(bytes(copy), bytes(scene));
  ASSERT_EQ(copy->GetLevelCount(), 2);
  // The copied level must point back at the copy. If it still named the source scene, edits
  // through the level would reach the wrong drawing.
  EXPECT_EQ(copy->GetLevelAt(1)->GetDrawing(), copy);
  KcDrawingNode* copiedB = copy->GetLevelAt(1)->GetChildren().GetHead();
  EXPECT_NE(copiedB, b);
  // Renaming the copied B and finding the old name on the source shows that the node was copied
  // and is not shared.
  copiedB->SetName("Renamed");
  EXPECT_EQ(std::string(b->GetName()), "B");
  EXPECT_NE(copy->GetParameter("P"), scene->GetParameter("P"));
  // The axis map of the copy must know the copied nodes. A map still keyed by the source's nodes
  // would not find this one, and the entry X would be lost to it.
  EXPECT_EQ(std::string(copy->GetLevelAt(0)->GetAxisMap().FindByNode(copy->GetLevelAt(0)->GetChildren().GetHead())->GetAxisText()),
            "X");
  copy->Release();
  scene->Release();
}

TEST(SceneLevels, ScrollRangesAreTheUnionOfTheLevelsThatHaveThem) {
  auto* scene = new KcDrawing("Ranges");
  // A new scene already has a level at index 0, so this one gets index 1. The scene holds it with
  // a reference of its own, and the creator's is released on the next line.
  scene->AppendLevel(new KcDrawingLevel(scene), false);
  scene->GetLevelAt(1)->Release();
  EXPECT_FALSE(scene->HasScrollRanges());
  // With no level marked as having ranges, the scene answers the empty range 0 to 0.
  EXPECT_EQ(scene->GetHorzScrollRange().get_lower_bound(), 0);
  EXPECT_EQ(scene->GetHorzScrollRange().get_upper_bound(), 0);
  // Storing a range does not yet make it count; the level must also be marked as having its ranges
  // set.
  scene->GetLevelAt(0)->SetHorzScrollRange(KcWRange(0, 10));
  scene->GetLevelAt(1)->SetHorzScrollRange(KcWRange(-5, 3));
  scene->GetLevelAt(0)->SetScrollRangesSet(true);
  // Just level 0 is marked, so its 0 to 10 is the whole union; the -5 to 3 of level 1 is left out.
  EXPECT_EQ(scene->GetHorzScrollRange().get_lower_bound(), 0);
  EXPECT_EQ(scene->GetHorzScrollRange().get_upper_bound(), 10);
  // Through the scene both levels are marked. The union takes the smaller lower bound, -5 of 0 and
  // -5, and the larger upper bound, 10 of 10 and 3.
  scene->SetScrollRangesValid(true);
  EXPECT_EQ(scene->GetHorzScrollRange().get_lower_bound(), -5);
  EXPECT_EQ(scene->GetHorzScrollRange().get_upper_bound(), 10);
  // The scene has this range passed on to its levels, as the look at level 1 shows.
  EXPECT_TRUE(scene->SetVertScrollRange(KcWRange(1, 2)));
  EXPECT_EQ(scene->GetLevelAt(1)->GetVertScrollRange().get_upper_bound(), 2);
  scene->Release();
}

// --------------------------------------------------------------- clipboard

// Puts a block of the drawing format of that kind on the clipboard.
template <class Writer>
void PutOnClipboard(WORD kind, Writer&& writer) {
  // ASSERT_ macros return from the function they stand in, so this helper must return void, and a
  // failure here leaves the helper and not the test that called it.
  ASSERT_TRUE(PutDrawingClipboardBlock(MakeDrawingClipboardBlock(kind, writer)));
}

TEST(SceneClipboard, LevelsParametersAndViewpointsArePastedUnderFreeNames) {
  KcProjectDoc document;
  auto* scene = new KcDrawing("Target");
  ASSERT_TRUE(document.AddDrawing(scene));
  scene->Release();
  AddParameter(scene, "P");
  auto* viewpoint = new KcViewpoint("North", false);
  scene->AddViewpoint(viewpoint);
  viewpoint->Release();
  // What can be pasted depends on the kind: a scene takes levels, while design nodes go into a
  // level and scenes into something other than a scene.
  EXPECT_TRUE(scene->CanPaste(ClipboardLevels));
  EXPECT_FALSE(scene->CanPaste(ClipboardShapes));
  EXPECT_FALSE(scene->CanPaste(ClipboardScenes));

  KcDrawingLevelDLP levels;
  levels.AddTail(new KcDrawingLevel);
  // The list has its own reference to the level, so the creator's can go at once; the same pattern
  // follows for the other lists here.
  levels.GetTail()->Release();
  PutOnClipboard(ClipboardLevels, [&](CArchive& ar) { levels.Serialize(ar); });
  // No data object is given, so the question is about what now lies on the clipboard.
  EXPECT_TRUE(scene->CanPasteData(nullptr));
  ASSERT_TRUE(scene->Paste(nullptr, nullptr, nullptr));
  EXPECT_EQ(scene->GetLevelCount(), 2);

  KcVariableDLP parameters;
  // Both names clash with the P of the scene and with each other. The first becomes P1; the second
  // finds P and P1 taken and becomes P2, so names given out during the paste count as taken too.
  for (const char* name : {"P", "P"}) {
    // Made with true here, yet a pasted parameter must not answer as built in; the viewpoint below
    // is checked the same way.
    auto* parameter = new KcVariable(name, true, SFInt);
    parameters.AddTail(parameter);
    parameter->Release();
  }
  PutOnClipboard(ClipboardParameters, [&](CArchive& ar) { parameters.Serialize(ar); });
  ASSERT_TRUE(scene->Paste(nullptr, nullptr, nullptr));
  EXPECT_EQ(VariableNames(*scene->GetParameters()), (std::vector<std::string>{"P", "P1", "P2"}));
  EXPECT_FALSE(scene->GetParameter("P2")->IsBuiltIn());

  KcViewpointDLP viewpoints;
  viewpoints.AddTail(new KcViewpoint("North", true));
  viewpoints.GetTail()->Release();
  PutOnClipboard(ClipboardViewpoints, [&](CArchive& ar) { viewpoints.Serialize(ar); });
  ASSERT_TRUE(scene->Paste(nullptr, nullptr, nullptr));
  ASSERT_NE(scene->GetViewpoint("North1"), nullptr);
  EXPECT_FALSE(scene->GetViewpoint("North1")->IsBuiltIn());

  // A damaged block is reported and pastes nothing.
  ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  // The block ends after a single WORD where a whole parameter list is expected. The three
  // parameters P, P1 and P2 from before must be all that is left afterwards.
  PutOnClipboard(ClipboardParameters, [](CArchive& ar) { ar << WORD{0x0100}; });
  EXPECT_FALSE(scene->Paste(nullptr, nullptr, nullptr));
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0], "Pasting the clipboard contents failed.");
  EXPECT_EQ(scene->GetParameters()->GetCount(), 3);
}

TEST(SceneClipboard, ALevelTakesDesignNodesOnlyWhenItCanHoldThem) {
  auto* scene = new KcDrawing("Target");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  KcShapeOutlineDLP outlines;
  KcDrawingNodeDLP nodes;
  nodes.AddTail(Rect("Pasted"));
  nodes.GetTail()->Release();
  // A block of design nodes holds the outline list first and the node list after it. The order is
  // part of the format, so the outlines are written even when there are none.
  PutOnClipboard(ClipboardShapes, [&](CArchive& ar) {
    outlines.Serialize(ar);
    nodes.Serialize(ar);
  });
  EXPECT_TRUE(level->CanPasteFromClipboard(nullptr));
  // The block is of another kind, so the level turns it down; a scene is what takes levels.
  PutOnClipboard(ClipboardLevels, [](CArchive&) {});
  EXPECT_FALSE(level->CanPasteFromClipboard(nullptr));
  scene->Release();
}

// Puts rectangles of the names on the clipboard as copied design nodes.
void CopyRectangles(std::vector<const char*> names) {
  KcShapeOutlineDLP outlines;
  KcDrawingNodeDLP nodes;
  for (const char* name : names) {
    nodes.AddTail(Rect(name));
    nodes.GetTail()->Release();
  }
  PutOnClipboard(ClipboardShapes, [&](CArchive& ar) {
    outlines.Serialize(ar);
    nodes.Serialize(ar);
  });
}

// Undo and Redo look up the command in the document's undo manager and hand it to the history to
// run, so they act on the latest step the document recorded.
class ClipboardPaste : public korbench_test::ProjectFixture {
 protected:
  // Scene is called while the fixture is being constructed, so the project has to stand once the
  // base constructor is done. Making it in SetUp would be too late, as SetUp runs after the
  // constructors.
  ClipboardPaste() : level(Scene("Scene1")->GetLevelAt(0)) {}
  bool Undo() { return History()->Undo(History()->FindUndoCommand(document->GetUndoMgr())); }
  bool Redo() { return History()->Redo(History()->FindRedoCommand(document->GetUndoMgr())); }

  KcDrawingLevel* level;
};

TEST_F(ClipboardPaste, CopiedNodesArePastedUnderFreeNamesAndTheInsertIsUndone) {
  ASSERT_TRUE(made);
  KcRectangleNode* a = Add(level, Rect("A"));
  // Two copies share a name with each other and the third clashes with the A in the level, so both
  // kinds of clash come up in one paste.
  CopyRectangles({"Text2", "Text2", "A"});
  ASSERT_TRUE(level->PasteFromClipboard(nullptr, a));
  // The copies go in front of the node given, in the order they were copied. The two named Text2
  // end as Text1 and Text2, so a copied name that is free in the level may still change; A is
  // taken and becomes A1.
  EXPECT_EQ(Names(level->GetChildren()), (std::vector<std::string>{"Text1", "Text2", "A1", "A"}));
  KcDrawingNode* pasted = level->GetChildren().GetHead();
  EXPECT_EQ(pasted->GetDocument(), document);
  // No axes were given, so the pasted node joins the axis entry of the node it was put in front
  // of.
  EXPECT_EQ(level->GetAxisMap().FindByNode(pasted), level->GetAxisMap().FindByNode(a));
  // The paste is one step: a single undo removes all three nodes, and redo brings them back under
  // the names they were given before.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Names(level->GetChildren()), (std::vector<std::string>{"A"}));
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Names(level->GetChildren()), (std::vector<std::string>{"Text1", "Text2", "A1", "A"}));

  // A damaged block is reported and pastes nothing; other content is not
  // taken.
  PutOnClipboard(ClipboardShapes, [](CArchive& ar) { ar << WORD{0x0100}; });
  EXPECT_FALSE(level->PasteFromClipboard(nullptr, nullptr));
  // A node count beyond the bytes left fails at once.
  PutOnClipboard(ClipboardShapes, [](CArchive& ar) {
    // An intact, empty outline list comes first, so that reading gets past it and fails at the
    // node list.
    KcShapeOutlineDLP().Serialize(ar);
    ar << WORD{0x0100} << uint32_t{0x7FFFFFFF};
  });
  EXPECT_FALSE(level->PasteFromClipboard(nullptr, nullptr));
  EXPECT_EQ(answers.boxes, std::vector<std::string>(2, "Pasting the clipboard contents failed."));
  PutOnClipboard(ClipboardLevels, [](CArchive&) {});
  EXPECT_FALSE(level->PasteFromClipboard(nullptr, nullptr));
  // The four nodes left by the redo are still there, so none of the failed pastes added a part of
  // its block.
  EXPECT_EQ(level->GetChildren().GetCount(), 4);

  // A level outside a project takes nothing.
  auto* loose = new KcDrawing("Loose");
  CopyRectangles({"B"});
  EXPECT_FALSE(loose->GetLevelAt(0)->PasteFromClipboard(nullptr, nullptr));
  EXPECT_TRUE(loose->GetLevelAt(0)->GetChildren().IsEmpty());
  loose->Release();
}

// The scene Scene1 holds the rectangle graph Graph1 of the axes X1, "Y 1"
// and Y2 (cartesian) and the data set Data1, whose template holds OnY2
// under (X1, Y2) and the group G (holding Inner) under no axes.
class GraphTemplate : public ClipboardPaste {
 protected:
  // The template is filled before the data set joins the graph, and the graph joins the level
  // last. ASSERT_ macros cannot be used in a constructor, hence the EXPECT_ checks.
  GraphTemplate() {
    auto* graph = new KcRectangleGraphNode;
    graph->SetName("Graph1");
    // The number is the alignment: 0 for an X axis, 1 for a Y axis. The order matters to the
    // tests, which use axes[0] for X1, axes[1] for "Y 1" and axes[2] for Y2.
    for (const auto& [name, y] : std::vector<std::pair<const char*, int>>{{"X1", 0}, {"Y 1", 1}, {"Y2", 1}}) {
      auto* axis = new KcCartesianAxisNode(0, 0);
      axis->SetAlignment(y);
      axis->SetName(name);
      EXPECT_TRUE(graph->InsertChild(axis, nullptr));
      axes.push_back(axis);
      axis->Release();
    }
    data = new KcDataSetNode;
    data->SetName("Data1");
    rows = data->GetTemplate()->GetLevelAt(0);
    onY2 = Rect("OnY2");
    // The axes are given as nodes, since the data set does not stand in the graph yet. Y2 is the
    // second Y axis, which lets a test tell a node's own axes from the first pair of the graph.
    EXPECT_TRUE(rows->AddNode(onY2, axes[0], axes[2]));
    onY2->Release();
    group = new KcCompositeNode;
    group->SetName("G");
    inner = Rect("Inner");
    group->AddChild(inner);
    inner->Release();
    Add(rows, static_cast<KcGroupNode*>(group));
    EXPECT_TRUE(graph->InsertChild(data, nullptr));
    data->Release();
    Add(level, static_cast<KcGroupNode*>(graph));
  }

  std::vector<KcCartesianAxisNode*> axes;
  KcDataSetNode* data = nullptr;
  KcDrawingLevel* rows = nullptr;
  KcRectangleNode* onY2 = nullptr;
  KcCompositeNode* group = nullptr;
  KcRectangleNode* inner = nullptr;
};

TEST_F(GraphTemplate, ATemplateLevelKnowsItsGraphsAxesAndPastesUnderTheFirstPair) {
  // The template counts as a graph's because Data1 is a child of Graph1; a data set placed
  // straight in a level does not give this answer.
  ASSERT_TRUE(rows->GetDrawing()->IsInDataTemplate());
  KcDrawingNode* x = nullptr;
  KcDrawingNode* y = nullptr;
  // The first X axis and the first Y axis in the graph's child order are taken: X1 and "Y 1", not
  // Y2.
  rows->GetTemplateAxes(&x, &y);
  EXPECT_EQ(x, axes[0]);
  EXPECT_EQ(y, axes[1]);

  // The entry of a node, also of one inside a group.
  struct Case {
    KcDrawingNode* node;
    bool found;
    KcDrawingNode* x;
    KcDrawingNode* y;
  };
  // Inner is found through the entry of the group around it, and that entry names no axes, so the
  // answer is true with two nulls. Data1 owns this level but is not a node in it, so it is not
  // found.
  for (const Case& c : std::vector<Case>{{onY2, true, axes[0], axes[2]},
                                         {inner, true, nullptr, nullptr},
                                         {group, true, nullptr, nullptr},
                                         {data, false, nullptr, nullptr}}) {
    // Both results start as a real axis, so a null afterwards proves that the call wrote it, also
    // when it returns false.
    x = y = axes[1];
    EXPECT_EQ(rows->GetNodeAxes(c.node, &x, &y), c.found) << c.node->GetName();
    EXPECT_EQ(x, c.x) << c.node->GetName();
    EXPECT_EQ(y, c.y) << c.node->GetName();
  }

  // The entry of axis nodes in any order; a single axis is another entry.
  KcDrawingNodeDLP pair;
  // Y2 is put before X1 on purpose: the entry was made as (X1, Y2), and the look-up must still
  // find it.
  pair.AddTail(axes[2]);
  pair.AddTail(axes[0]);
  EXPECT_EQ(rows->GetAxisMap().FindForAxes(pair), rows->GetAxisMap().FindByNode(onY2));
  // RemoveHead hands the list's reference to the caller, who has to release it. It removes Y2 and
  // leaves X1 alone in the list.
  pair.RemoveHead()->Release();
  // The count is taken before the look-up, because looking for X1 alone makes a new entry and
  // raises it by one.
  const INT_PTR entries = rows->GetAxisMap().GetCount();
  EXPECT_EQ(std::string(rows->GetAxisMap().FindForAxes(pair)->GetAxisText()), "X1");
  EXPECT_EQ(rows->GetAxisMap().GetCount(), entries + 1);

  CopyRectangles({"Pasted"});
  // With neither axes nor a node to go in front of, the pasted node goes last and under the
  // graph's first pair. The entry keeps the axis name as it is, with its space.
  ASSERT_TRUE(rows->PasteFromClipboard(nullptr, nullptr));
  KcDrawingNode* pasted = rows->GetChildren().GetTail();
  EXPECT_EQ(std::string(pasted->GetName()), "Pasted");
  EXPECT_EQ(std::string(rows->GetAxisMap().FindByNode(pasted)->GetAxisText()), "X1,Y 1");
  ASSERT_TRUE(rows->GetNodeAxes(pasted, &x, &y));
  EXPECT_EQ(x, axes[0]);
  EXPECT_EQ(y, axes[1]);

  // The export names: white space removed, children of no axes untouched.
  rows->SetChildAxisNames();
  EXPECT_EQ(std::string(pasted->GetXAxisName()), "X1");
  EXPECT_EQ(std::string(pasted->GetYAxisName()), "Y1");
  EXPECT_EQ(std::string(onY2->GetYAxisName()), "Y2");
  EXPECT_TRUE(group->GetXAxisName().IsEmpty() && group->GetYAxisName().IsEmpty());

  // Outside a template: no axes; an entry naming axes has no graph.
  level->GetTemplateAxes(&x, &y);
  EXPECT_EQ(x, nullptr);
  EXPECT_EQ(y, nullptr);
  // The entry X1 is only a name here: this level belongs to no graph, so there is no axis node to
  // find for it and no export name to set.
  KcRectangleNode* placed = Add(level, Rect("Placed"), {"X1"});
  EXPECT_FALSE(level->GetNodeAxes(placed, &x, &y));
  level->SetChildAxisNames();
  EXPECT_TRUE(placed->GetXAxisName().IsEmpty());
}

// ------------------------------------------------------------- the level

TEST(SceneLevels, NavigationWalksTheEntryDeepInLevelOrder) {
  auto* scene = new KcDrawing("Nav");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  KcRectangleNode* a = Add(level, Rect("A"));
  auto* group = new KcCompositeNode;
  group->SetName("G");
  KcRectangleNode* b = Rect("B");
  group->AddChild(b);
  b->Release();
  Add(level, static_cast<KcGroupNode*>(group));
  auto* data = new KcDataSetNode;
  data->SetName("D");
  Add(data->GetTemplate()->GetLevelAt(0), Rect("Hidden"));
  Add(level, data);
  KcDrawingNodeDLP nodes;
  // The deep walk lists a group before its children: A, G, B, D. The template of D is not entered,
  // so Hidden does not appear. The flat walk below leaves out B as well.
  ASSERT_TRUE(level->CollectAxisNodes(nullptr, nullptr, true, &nodes));
  EXPECT_EQ(Names(nodes), (std::vector<std::string>{"A", "G", "B", "D"}));
  KcDrawingNodeDLP top;
  ASSERT_TRUE(level->CollectAxisNodes(nullptr, nullptr, false, &top));
  EXPECT_EQ(Names(top), (std::vector<std::string>{"A", "G", "D"}));
  EXPECT_EQ(level->GetFirstNavigableNode(nullptr, nullptr), a);
  EXPECT_EQ(level->GetLastNavigableNode(nullptr, nullptr), data);
  EXPECT_EQ(level->GetNextNavigableNode(nullptr, nullptr, a), group);
  EXPECT_EQ(level->GetNextNavigableNode(nullptr, nullptr, group), b);
  // The walk does not wrap around: after the last node, as before the first, the answer is null.
  EXPECT_EQ(level->GetNextNavigableNode(nullptr, nullptr, data), nullptr);
  EXPECT_EQ(level->GetPreviousNavigableNode(nullptr, nullptr, a), nullptr);
  // Without a current node the walk starts at its end: going back begins with the last node, going
  // forward with the first.
  EXPECT_EQ(level->GetPreviousNavigableNode(nullptr, nullptr, nullptr), data);
  EXPECT_EQ(level->GetNextNavigableNode(nullptr, nullptr, nullptr), a);
  scene->Release();
}

// A factory of rectangles, or of nothing, or out of memory.
class RectangleFactory : public KcGraphicNodeFactory {
 public:
  // In mode 1 the base class gets a node to make others from and keeps its own reference to it. In
  // the other modes none is set, so in mode 0 the base class has nothing to make.
  explicit RectangleFactory(int mode) : KcGraphicNodeFactory(IDS_RECTANGLE_NODE_NAME), m_mode(mode) {
    if (mode == 1) {
      auto* node = new KcRectangleNode;
      SetTemplateNode(node);
      node->Release();
    }
  }
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override {
    // The exception is thrown before the base class is called, so it passes to the level's
    // CreateNodeFromFactory, which has to handle it.
    if (m_mode == 2) AfxThrowMemoryException();
    return KcGraphicNodeFactory::CreateNode(document, level);
  }
  int GetGraphicKind() const override { return 6; }

 private:
  int m_mode;
};

TEST(SceneLevels, FactoriesMakeNumberedNodesUnderTheAxes) {
  KcProjectDoc document;
  auto* scene = new KcDrawing("Made");
  ASSERT_TRUE(document.AddDrawing(scene));
  scene->Release();
  KcDrawingLevel* level = scene->GetLevelAt(0);
  RectangleFactory rectangles(1);
  // The factory's name is also the stem of the node names: the first node becomes Rectangle1, the
  // next Rectangle2.
  EXPECT_EQ(std::string(rectangles.GetName()), "Rectangle");
  KcDrawingNode* first = level->CreateNodeFromFactory(&document, &rectangles, nullptr, nullptr);
  KcDrawingNode* second = level->CreateNodeFromFactory(&document, &rectangles, nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Names(level->GetChildren()), (std::vector<std::string>{"Rectangle1", "Rectangle2"}));
  EXPECT_EQ(first->GetDocument(), &document);
  EXPECT_NE(level->GetAxisMap().FindByNode(second), nullptr);

  RectangleFactory none(0);
  EXPECT_EQ(level->CreateNodeFromFactory(&document, &none, nullptr, nullptr), nullptr);
  ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  RectangleFactory exhausted(2);
  // Running out of memory must end in a null result and one message box, with the exception kept
  // inside the call and the level left with its two nodes.
  EXPECT_EQ(level->CreateNodeFromFactory(&document, &exhausted, nullptr, nullptr), nullptr);
  EXPECT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(level->GetChildren().GetCount(), 2);

  // Each factory, and each copy, has an id of its own.
  KcShapeNodeFactoryDLP list;
  list.AddTail(new RectangleFactory(1));
  list.AddTail(new RectangleFactory(0));
  EXPECT_NE(list.GetHead()->GetUniqueId(), list.GetTail()->GetUniqueId());
  EXPECT_EQ(list.FindByUniqueId(list.GetTail()->GetUniqueId()), list.GetTail());
  // The search ignores case. Both factories carry the same name, so the first in the list is the
  // one found.
  EXPECT_EQ(list.FindByName("RECTANGLE"), list.GetHead());
}

TEST(SceneLevels, SubtreesAndReferencesAreFoundAndNamedApart) {
  KcProjectDoc document;
  auto* scene = new KcDrawing("Sub");
  ASSERT_TRUE(document.AddDrawing(scene));
  scene->Release();
  KcDrawingLevel* level = scene->GetLevelAt(0);
  KcRectangleNode* box = Add(level, Rect("Box"));
  KcRectangleNode* other = Add(level, Rect("Other"));
  KcDrawingNode* link = level->CreateShapeLink(box, other);
  ASSERT_NE(link, nullptr);
  KcDrawingNodeDLP referencing;
  // The link refers to the shapes at both of its ends, so it is found from either. The list is
  // optional: with null the call just answers whether there is a reference.
  EXPECT_TRUE(level->FindReferencingNodes(box, &referencing));
  EXPECT_EQ(Names(referencing), std::vector<std::string>{std::string(link->GetName())});
  EXPECT_TRUE(level->FindReferencingNodes(other, nullptr));

  // A group gets children whose names clash with the level's, or not.
  auto* group = new KcCompositeNode;
  group->SetName("G");
  Add(level, static_cast<KcGroupNode*>(group));
  // These three pointers keep the test's own references besides the group's, and the loop at the
  // end releases them.
  auto* clash = Rect("Box");
  auto* free = Rect("Free7");
  auto* plain = Rect("Plain");
  ASSERT_TRUE(group->AddChild(clash));
  ASSERT_TRUE(group->AddChild(free));
  ASSERT_TRUE(group->AddChild(plain));
  // The second node has to stand inside the group; box is a child of the level itself, so the call
  // is refused.
  EXPECT_FALSE(level->MakeSubtreeNamesUnique(group, box));
  ASSERT_TRUE(level->MakeSubtreeNamesUnique(group, clash));
  ASSERT_TRUE(level->MakeSubtreeNamesUnique(group, free));
  ASSERT_TRUE(level->MakeSubtreeNamesUnique(group, plain));
  // Box is taken in the level and becomes Box1. Free7 already ends in a number and is free, so it
  // stays. Plain clashes with nothing, but still gets a number and becomes Plain1.
  EXPECT_EQ(std::string(clash->GetName()), "Box1");
  EXPECT_EQ(std::string(free->GetName()), "Free7");
  EXPECT_EQ(std::string(plain->GetName()), "Plain1");
  for (KcRectangleNode* node : {clash, free, plain}) node->Release();
}

// ------------------------------------------------------------------- nodes

TEST(SceneNodes, SelectionsKeepTheirTopmostMovableAndSizableShapes) {
  KcDrawingNodeDLP selection;
  auto* group = new KcCompositeNode;
  auto* a = Rect("A");
  auto* b = Rect("B");
  group->AddChild(a);
  group->AddChild(b);
  auto* c = Rect("C");
  selection.AddTail(group);
  selection.AddTail(c);
  KcDrawingNodeDLP topmost;
  // A group is replaced by the shapes in it, so the two selected nodes give three: A and B from
  // the group, then C.
  EXPECT_TRUE(GetTopmostShapes(selection, &topmost));
  EXPECT_EQ(Names(topmost), (std::vector<std::string>{"A", "B", "C"}));
  KcDrawingNodeDLP sizable;
  EXPECT_TRUE(GetSizableShapes(selection, &sizable));
  EXPECT_EQ(sizable.GetCount(), 3);
  // A node twice, or one that cannot move, empties the answer.
  selection.AddTail(a);
  KcDrawingNodeDLP twice;
  EXPECT_FALSE(GetTopmostShapes(selection, &twice));
  EXPECT_TRUE(twice.IsEmpty());
  auto* link = new KcShapeLink;
  KcDrawingNodeDLP links;
  links.AddTail(link);
  EXPECT_FALSE(AllShapesSizable(links));
  EXPECT_FALSE(GetTopmostShapes(links, nullptr));
  links.AddTail(c);
  EXPECT_TRUE(AllShapesResizeWidth(links));
  EXPECT_FALSE(AllShapesKeepAspect(links));
  // The lists keep references of their own, so the test can release its nodes while the lists
  // still exist. The casts give the braced list a single element type, which the loop needs.
  for (KcDrawingNode* node : {static_cast<KcDrawingNode*>(group), static_cast<KcDrawingNode*>(a),
                              static_cast<KcDrawingNode*>(b), static_cast<KcDrawingNode*>(c),
                              static_cast<KcDrawingNode*>(link)})
    node->Release();
}

TEST(SceneNodes, HooksAnswerAsTheirClassSays) {
  KcRectangleNode* rect = Rect("Box 1");
  CStringArray names;
  rect->AppendName(names);
  ASSERT_EQ(names.GetSize(), 1);
  // The name is added without its space, while the node itself is still called "Box 1".
  EXPECT_EQ(std::string(names[0]), "Box1");
  EXPECT_TRUE(rect->IsSelectable());
  EXPECT_TRUE(rect->IsNavigable());
  EXPECT_FALSE(rect->HasBoxSelection());
  // Content kinds as the clipboard stores them: 1043 design nodes, 1042
  // levels, 23 a kind no group takes.
  EXPECT_FALSE(rect->AcceptsContent(1043));
  int state = 0;
  EXPECT_FALSE(rect->GetBold(&state));
  EXPECT_EQ(rect->GetFontName(nullptr), 0);
  CString text;
  EXPECT_FALSE(rect->GetClipboardText(text));
  // 18080 is the group's name string.
  rect->SetDefaultNameId(18080, true);
  // Setting the name id with true also renames the node to the text of that string, in place of
  // "Box 1".
  EXPECT_EQ(std::string(rect->GetName()), "Group");
  EXPECT_EQ(rect->GetDefaultNameId(), 18080u);

  auto* group = new KcCompositeNode;
  EXPECT_EQ(group->GetDefaultNameId(), 18080u);
  EXPECT_TRUE(group->AcceptsContent(1043));
  EXPECT_FALSE(group->AcceptsContent(1042));
  EXPECT_FALSE(group->AcceptsContent(23));
  auto* data = new KcDataSetNode;
  // A data set is the reverse of the rectangle above: it is not selectable but has box selection.
  EXPECT_FALSE(data->IsSelectable());
  EXPECT_TRUE(data->HasBoxSelection());
  EXPECT_TRUE(data->IsNavigable());
  EXPECT_TRUE(data->AcceptsContent(1043));
  EXPECT_FALSE(data->AcceptsContent(1042));
  EXPECT_EQ(std::string(data->GetClassName()), "DataTemplate");
  EXPECT_EQ(std::string(KcDataSetNode(7).GetClassName()), "STDDrawing(Amend KcDataSetNode)");

  // A property's statement: its value, or its default in design when the
  // value reads data.
  KcPropertyInfo* width = rect->FindPropertyInfo(2);
  ASSERT_NE(width, nullptr);
  // Property 2 has no value of the node's own yet, so there is nothing to make a statement from.
  // Once it is set, the call returns a statement that the caller must delete.
  EXPECT_EQ(rect->CreatePropertyStatement(width, 1), nullptr);
  rect->SetNumberProperty(2, 4);
  KcAxlStmt* statement = rect->CreatePropertyStatement(width, 0);
  ASSERT_NE(statement, nullptr);
  delete statement;

  // A copy replaces the own properties.
  KcRectangleNode* other = Rect("Other");
  other->SetNumberProperty(3, 7);
  ASSERT_TRUE(rect->CopyFrom(other));
  // Rect had property 2 and Other has property 3. After the copy just 3 is there, so the
  // properties are replaced and not merged.
  EXPECT_EQ(rect->FindPropertyById(2), nullptr);
  EXPECT_NE(rect->FindPropertyById(3), nullptr);
  other->Release();
  group->Release();
  data->Release();
  rect->Release();
}

TEST(SceneNodes, AScenesEventsAreThoseOfTheRunTimeScene) {
  auto* scene = new KcDrawing("Events");
  KcEventDLP events;
  ASSERT_TRUE(scene->GetEvents(&events));
  // The names are copied into strings because the events belong to the caller and are deleted
  // before the checks.
  std::vector<std::string> names;
  for (POSITION position = events.GetHeadPosition(); position != nullptr;)
    names.emplace_back(events.GetNext(position)->GetName());
  while (!events.IsEmpty()) delete events.RemoveHead();
  // The list is already emptied at this point, so a failing ASSERT, which leaves the test at once,
  // leaves no events behind.
  ASSERT_EQ(names.size(), 11u);
  EXPECT_EQ(names.front(), "Click");
  EXPECT_EQ(names.back(), "LoadComplete");
  CString name;
  EXPECT_FALSE(scene->GetEventName(12345, name));
  scene->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
