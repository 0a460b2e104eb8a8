// The level-of-detail, shape and property-bag commands on a new world: each
// done, undone and redone on the same objects, the hints each sends, the
// level-of-detail editor's reading of typed percentages, and the mended
// cases (a partial insert taken back, a duplicate method refused, a
// drill-down undone in one step).
#include <cmath>
#include <string>
#include <vector>

#include "axl/functions/number_functions.h"
#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/design/lod_cmds.h"
#include "client/korbench/design/lod_editor_dlg.h"
#include "client/korbench/design/property_cmds.h"
#include "client/korbench/design/shape_cmds.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/graph_axis.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/props/method_source.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/tests/project_test_support.h"
#include "gpk/props/event.h"
#include "gpk/props/property_info.h"
#include "platform/user/window.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ProjectFixture;

std::string Str(const CString& text) { return std::string(text.GetString()); }

// A null bound and a bound that is no constant both give NaN. NaN equals nothing, itself included,
// so an EXPECT_EQ against a number fails for a formula bound instead of matching by chance.
double BoundValue(const KcNftn* bound) {
  const auto* constant = dynamic_cast<const KcNftnConstant*>(bound);
  return constant != nullptr ? constant->GetValue() : std::nan("");
}

// A world whose scene Main has two levels (bounds 100 and 20) and three
// rectangles A, B, C in its first level, beside a group G holding "box1".
class DesignCommands : public ProjectFixture {
 protected:
  // The levels come first, because the second level's transition can only be set once that level
  // exists. The values 100 and 20 are the ones the tests expect back after an Undo.
  DesignCommands() {
    main = document->InsertNewDrawing("Main", false);
    while (main->GetLevelCount() < 2) main->AddNewLevel(false);
    main->SetTopBound(new KcNftnConstant(100.0));
    // The cast is unchecked and relies on a freshly added level having a constant as its
    // transition.
    static_cast<KcNftnConstant*>(main->GetTransitionOfLevel(main->GetLevelAt(1)))->SetValue(20);
    level = main->GetLevelAt(0);
    for (const char* name : {"A", "B", "C"}) Add(new KcRectangleNode, name);
    group = static_cast<KcGroupNode*>(Add(new KcCompositeNode, "G"));
    auto* inner = new KcRectangleNode;
    // The name is set before the insert because the group checks it there: it refuses a child
    // whose name another child already has.
    inner->SetName("box1");
    group->InsertChild(inner, nullptr);
    inner->Release();
    GetStudioCommandMgr()->AddCommand(nullptr);
    // Building the world is not part of what the tests measure. The hints are dropped last, so a
    // test can compare the whole list with what its own commands sent.
    view.hints.clear();
  }

  // Gives up the creator's reference once the level holds the node. The returned pointer is
  // borrowed: it stays good only while the level, or a command that took the node out, keeps the
  // node.
  KcDrawingNode* Add(KcDrawingNode* node, const char* name) {
    node->SetName(name);
    level->AddNode(node);
    node->Release();
    return node;
  }
  KcDrawingNode* Node(const char* name) const { return level->GetChildren().FindByProperty(name, false); }
  // Writes each name followed by a blank, in list order, so a full list reads "A B C G " with a
  // blank at its end and an empty list reads "". Expected texts must keep that last blank.
  std::string Children(const KcDrawingNodeDLP& children) const {
    std::string names;
    for (POSITION position = children.GetHeadPosition(); position != nullptr;)
      names += Str(children.GetNext(position)->GetName()) + " ";
    return names;
  }
  // Looks up the command to undo through this document's undo manager and hands it to the shared
  // history. The answer is false when nothing was undone, which is why callers assert it.
  bool Undo() { return History()->Undo(History()->FindUndoCommand(document->GetUndoMgr())); }
  bool Redo() { return History()->Redo(History()->FindRedoCommand(document->GetUndoMgr())); }
  // The length of the undo list. A refused or cancelled command must leave it as it was.
  size_t Recorded() const { return static_cast<size_t>(History()->GetUndoList().GetCount()); }

  KcDrawing* main = nullptr;
  KcDrawingLevel* level = nullptr;
  KcGroupNode* group = nullptr;
};

// ------------------------------------------------------------ the LOD editor

TEST(LodEditor, TypedPercentagesGiveBoundsAndShowAgain) {
  struct Case {
    const char* typed;
    // The bound runs against the percentage: it is 10000 divided by it, so 12.5 gives 800, 50
    // gives 200 and 200 gives 50. Zero cannot be divided by and becomes 1e300, and "max" becomes
    // 0.
    double bound;  // NaN: invalid
    const char* shown;
  };
  const double invalid = std::nan("");
  const Case cases[] = {
      {"max", 0, "(Max)%"},    {"MAX", 0, "(Max)%"},      {" (max) % ", 0, "(Max)%"}, {"0", 1e300, "0%"},
      {"0%", 1e300, "0%"},     {"12.5", 800, "12.5%"},    {"50", 200, "50%"},        {"50%", 200, "50%"},
      {"200 %", 50, "200%"},   {"-5", invalid, ""},       {"5x", invalid, ""},       {"%", invalid, ""},
      {"", invalid, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The caller owns the parsed bound, hence the delete at the end of the loop. Text that cannot
    // be read gives null, with nothing to delete.
    KcNftn* bound = KcLodEditorDlg::ParseTransition(c.typed);
    // NaN has to be asked for with isnan, since comparing it with == is false even against itself.
    if (std::isnan(c.bound)) {
      EXPECT_EQ(bound, nullptr);
      continue;
    }
    ASSERT_NE(bound, nullptr);
    EXPECT_DOUBLE_EQ(BoundValue(bound), c.bound);
    // The way back gives one fixed spelling, whatever was typed: "200 %" is read as 50 and shown
    // as "200%", and "MAX" is read as 0 and shown as "(Max)%".
    EXPECT_EQ(Str(KcTransitionGridCtrl::FormatBound(bound)), c.shown);
    delete bound;
  }
  // No bound shows 0%, a formula 100%.
  EXPECT_EQ(Str(KcTransitionGridCtrl::FormatBound(nullptr)), "0%");
  // A formula has no constant to turn into a percentage, so the text shown for it does not stand
  // for its value.
  KcNftnLookup formula("Query1.Price");
  EXPECT_EQ(Str(KcTransitionGridCtrl::FormatBound(&formula)), "100%");
}

// Types the texts into the value cells, row by row, then presses OK; a
// dialog still open after that is cancelled.
class EditorAnswers : public korvane::ModalResponder {
 public:
  // Is asked again for as long as the dialog stays open. Only round 0 types and presses OK; from
  // round 1 on it cancels, since typing the same invalid text again would never end the dialog.
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    // Rounds count from 0, so this ends at 1 when the first OK is accepted and at 2 when it is
    // refused and the dialog has to be cancelled.
    rounds = dialog.round + 1;
    auto* grid = dynamic_cast<KcGridCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog.window, IDC_LOD_GRID)));
    // A dialog without the level-of-detail grid is cancelled as well, so an unexpected dialog
    // cannot hang the test.
    if (grid == nullptr || dialog.round > 0) return korvane::DialogAnswer{{}, IDCANCEL};
    rows = grid->GetItemCount();
    for (size_t row = 0; row < typed.size(); ++row) {
      // A null entry leaves its row untouched, which is not the same as "": that one is typed and
      // is refused as invalid.
      if (typed[row] == nullptr) continue;
      // Column 1 holds the values. The cell must be activated first, because the text goes to the
      // control of whichever cell is current.
      grid->ActivateCell(static_cast<int>(row), 1, false);
      grid->GetCurrentCellCtrl()->SetText(typed[row]);
    }
    return korvane::DialogAnswer{{}, IDOK};
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }

  // Indexed by grid row: row 0 is the scene's top bound and row 1 the transition of its second
  // level. It must not have more entries than the grid has rows.
  std::vector<const char*> typed;
  std::vector<std::string> boxes;
  int rows = 0;
  int rounds = 0;
};

TEST_F(DesignCommands, TheEditorSetsTheTypedBoundsAndUndoPutsAllBack) {
  // The editor has no row for this selector, so the test gives it a value of its own to see
  // whether Undo brings it back too.
  main->SetDownToBound(new KcNftnConstant(7.0));
  EditorAnswers editor;
  editor.typed = {"max", "50"};
  korvane::ScopedModalResponder scope(editor);
  ASSERT_TRUE(document->EditLODTransitions(main, true));
  // One row more than the transitions.
  EXPECT_EQ(editor.rows, 2);
  EXPECT_EQ(BoundValue(main->GetTopBound()), 0);
  // "50" was typed, and 10000 / 50 is 200.
  EXPECT_EQ(BoundValue(main->GetTransitionOfLevel(main->GetLevelAt(1))), 200);
  // Both bounds changed, yet the views get a single hint for the whole edit.
  EXPECT_EQ(view.Numbers(), std::vector<int>{5});
  // The first bound and the selector come back with the transitions.
  main->SetDownToBound(new KcNftnConstant(9.0));
  // The selector was set to 9 behind the history's back after the edit. Undo still gives 7, so the
  // command puts back the value it saved before the edit and does not rely on what it finds now.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(BoundValue(main->GetTopBound()), 100);
  EXPECT_EQ(BoundValue(main->GetDownToBound()), 7);
  EXPECT_EQ(BoundValue(main->GetTransitionOfLevel(main->GetLevelAt(1))), 20);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(BoundValue(main->GetTopBound()), 0);
  EXPECT_EQ(BoundValue(main->GetTransitionOfLevel(main->GetLevelAt(1))), 200);
}

TEST_F(DesignCommands, AnInvalidRowNamesItselfAndKeepsTheDialogOpen) {
  for (const char* typed : {"-5", "5x", "%", ""}) {
    SCOPED_TRACE(typed);
    EditorAnswers editor;
    // Row 0 stays as it is, so the message can only be about row 1, the second level.
    editor.typed = {nullptr, typed};
    korvane::ScopedModalResponder scope(editor);
    EXPECT_FALSE(document->EditLODTransitions(main, true));
    // The first round's OK was refused and the second round cancelled. Only the OK checks the
    // rows, so there is one message and not two.
    EXPECT_EQ(editor.rounds, 2);
    EXPECT_EQ(editor.boxes, std::vector<std::string>{"Invalid transition level for Level2."});
    EXPECT_EQ(BoundValue(main->GetTransitionOfLevel(main->GetLevelAt(1))), 20);
    EXPECT_EQ(Recorded(), 0u);
  }
}

TEST_F(DesignCommands, AnUntouchedFormulaBoundStaysAFormula) {
  // The grid shows a formula as 100%. Reading that text back would replace the formula by the
  // constant 10000 / 100 = 100, so a row nobody typed in must keep its bound object.
  main->SetTopBound(new KcNftnLookup("Query1.Price"));
  EditorAnswers editor;
  editor.typed = {nullptr, "25"};
  korvane::ScopedModalResponder scope(editor);
  ASSERT_TRUE(document->EditLODTransitions(main, true));
  EXPECT_NE(dynamic_cast<KcNftnLookup*>(main->GetTopBound()), nullptr);
  // The typed row is still applied beside the untouched one: 10000 / 25 is 400.
  EXPECT_EQ(BoundValue(main->GetTransitionOfLevel(main->GetLevelAt(1))), 400);
}

// ------------------------------------------------------- level commands

TEST_F(DesignCommands, InsertLevelAnswersCopyEmptyOrCancel) {
  struct Case {
    int button;
    bool done;
    INT_PTR children;  // of the new level
  };
  // The first level holds four nodes and the second gets just this one. A child count of 1 after
  // Yes therefore shows that the second level was copied and not the first.
  auto* far = new KcRectangleNode;
  main->GetLevelAt(1)->AddNode(far);
  far->Release();
  for (const Case& c : {Case{IDYES, true, 1}, Case{IDNO, true, 0}, Case{IDCANCEL, false, 0}}) {
    SCOPED_TRACE(c.button);
    // The cases share one scene, which grows from 2 to 3 to 4 levels, so the counts are read
    // afresh for each case and compared as differences.
    const int before = main->GetLevelCount();
    const size_t recorded = Recorded();
    answers.boxButtons = {c.button};
    KcDrawingLevel* inserted = document->InsertLOD(main, true);
    EXPECT_EQ(inserted != nullptr, c.done);
    EXPECT_EQ(main->GetLevelCount(), before + (c.done ? 1 : 0));
    EXPECT_EQ(Recorded(), recorded + (c.done ? 1 : 0));
    // Cancel gives no level, so there is nothing whose children could be counted.
    if (inserted != nullptr) {
      EXPECT_EQ(inserted->GetChildren().GetCount(), c.children);
    }
  }
}

TEST_F(DesignCommands, InsertLevelUndoRedoAndRepeat) {
  KcDrawingLevel* second = main->GetLevelAt(1);
  ASSERT_TRUE(History()->AddCommand(nullptr));
  auto* command = new KcInsertLODCmd(document, main, nullptr, second, false);
  // ExecuteCommand takes over the reference the command was created with. The test asks the
  // command for its level afterwards and so holds a reference of its own, released further down.
  command->AddRef();
  ASSERT_TRUE(document->ExecuteCommand(command));
  KcDrawingLevel* inserted = command->GetLevel();
  // The new level goes in before the one named in the command, so it takes index 1 and the former
  // second level moves to 2.
  EXPECT_EQ(main->GetLevelAt(1), inserted);
  EXPECT_EQ(view.Numbers(), std::vector<int>{9});
  ASSERT_TRUE(Undo());
  EXPECT_EQ(main->GetLevelCount(), 2);
  EXPECT_EQ(BoundValue(main->GetTransitionOfLevel(second)), 20);
  ASSERT_TRUE(Redo());
  // Redo puts back the very level made the first time, not a new one like it, so later commands
  // that point to it stay valid.
  EXPECT_EQ(main->GetLevelAt(1), inserted);
  EXPECT_EQ(main->GetLevelAt(2), second);
  command->Release();
  // A repeat asks nothing and copies the last level.
  answers.boxes.clear();
  // After the Redo there are three levels, so the repeat brings the fourth.
  ASSERT_TRUE(History()->Repeat(History()->FindRepeatCommand(document->GetUndoMgr())));
  EXPECT_EQ(main->GetLevelCount(), 4);
  EXPECT_TRUE(answers.boxes.empty());
}

TEST_F(DesignCommands, DeleteLevelSendsSixThenNineAndKeepsTheLast) {
  KcDrawingLevel* first = main->GetLevelAt(0);
  ASSERT_TRUE(document->DeleteLOD(main, first));
  EXPECT_EQ(view.Numbers(), (std::vector<int>{6, 9}));
  for (const auto& hint : view.hints)
    if (hint.first == 6) {
      EXPECT_EQ(hint.second, "KcHintPreDeleteLayout");
    }
  // One level is left and a scene keeps at least one, so this is refused. It also records nothing:
  // the Undo below reaches the first deletion.
  EXPECT_FALSE(document->DeleteLOD(main, main->GetLevelAt(0)));
  EXPECT_EQ(main->GetLevelCount(), 1);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(main->GetLevelAt(0), first);
  EXPECT_EQ(BoundValue(main->GetTransitionOfLevel(main->GetLevelAt(1))), 20);
}

// ------------------------------------------------------- shape commands

TEST_F(DesignCommands, UndoOfDeletingNeighboursPutsThemBackInOrder) {
  KcDrawingNodeDLP nodes;
  // The nodes are picked out of order on purpose. Undo must put them back by their places in the
  // level, not in the order of this list.
  for (const char* name : {"C", "A", "B"}) nodes.AddTail(Node(name));
  ASSERT_TRUE(document->DeleteShapes(level, nodes));
  EXPECT_EQ(Children(level->GetChildren()), "G ");
  EXPECT_EQ(view.Numbers(), std::vector<int>{10});
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Children(level->GetChildren()), "A B C G ");
  // The axis map keeps a node list of its own beside the level's children, and both must come back
  // in the same order.
  EXPECT_EQ(Children(level->GetAxisMap().GetHead()->m_nodes), "A B C G ");
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Children(level->GetChildren()), "G ");
}

TEST_F(DesignCommands, RenameRefusesBlankAndTakenNamesAndSendsElevenThenThree) {
  // No node is called exactly "Box 1". The clash is with "box1" inside the group, so the check
  // ignores case and blanks and looks into groups as well.
  EXPECT_FALSE(document->RenameShape(level, Node("C"), "Box 1"));
  EXPECT_FALSE(document->RenameShape(level, Node("C"), " \t"));
  ASSERT_EQ(answers.boxes.size(), 2u);
  EXPECT_NE(answers.boxes[0].find("'C' cannot be renamed to 'Box 1'"), std::string::npos);
  EXPECT_NE(answers.boxes[1].find("is not a valid name"), std::string::npos);
  // A node's own name is no change: the answer is false and no undo step is made.
  EXPECT_FALSE(document->RenameShape(level, Node("C"), "C"));
  EXPECT_EQ(Recorded(), 0u);
  // Node() searches by name and would no longer find "C" after the rename, so the pointer is taken
  // beforehand and serves to check the same object after Undo.
  KcDrawingNode* node = Node("C");
  ASSERT_TRUE(document->RenameShape(level, node, "D"));
  EXPECT_EQ(view.Numbers(), (std::vector<int>{11, 3}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Str(node->GetName()), "C");
}

TEST_F(DesignCommands, ReorderSendsTwelveAndUndoRestoresTheOrder) {
  ASSERT_TRUE(document->ReorderShape(level, Node("C"), Node("A")));
  EXPECT_EQ(Children(level->GetChildren()), "C A B G ");
  EXPECT_EQ(view.Numbers(), std::vector<int>{12});
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Children(level->GetChildren()), "A B C G ");
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Children(level->GetChildren()), "C A B G ");
}

TEST_F(DesignCommands, GroupAndUngroupRedoReuseTheSameComposite) {
  KcDrawingNodeDLP pair;
  pair.AddTail(Node("A"));
  pair.AddTail(Node("B"));
  auto* grouping = new KcGroupShapeCmd(document, level, pair);
  // The grouping is carried out here, by the command itself. RecordCommand then only enters the
  // finished command in the history, so the order of the two calls matters.
  ASSERT_TRUE(grouping->GroupNodes(nullptr));
  ASSERT_TRUE(document->RecordCommand(grouping));
  KcGroupNode* composite = grouping->GetComposite();
  grouping->Release();
  EXPECT_EQ(view.Numbers(), std::vector<int>{10});
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Children(level->GetChildren()), "A B C G ");
  ASSERT_TRUE(Redo());
  // The same composite object must return, because the ungroup command below, and any later
  // command, refers to it by pointer.
  EXPECT_EQ(level->GetChildren().GetHead(), composite);

  KcDrawingNodeDLP groups;
  groups.AddTail(composite);
  groups.AddTail(group);
  auto* ungrouping = new KcUnGroupShapeCmd(document, level, groups);
  ASSERT_TRUE(ungrouping->UngroupNodes(nullptr));
  ASSERT_TRUE(document->RecordCommand(ungrouping));
  ungrouping->Release();
  // The children take the place of their group: the composite at the head gives A and B, G at the
  // tail gives box1, and C stays between them.
  EXPECT_EQ(Children(level->GetChildren()), "A B C box1 ");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(level->GetChildren().GetHead(), composite);
  EXPECT_EQ(level->GetChildren().GetTail(), group);
  EXPECT_EQ(Children(group->GetChildren()), "box1 ");
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Children(level->GetChildren()), "A B C box1 ");
}

TEST_F(DesignCommands, NodesOfTwoParentsOrASingleNodeDoNotGroup) {
  KcDrawingNodeDLP mixed;
  mixed.AddTail(Node("A"));
  mixed.AddTail(Node("box1"));
  EXPECT_FALSE(KcGroupShapeCmd::CanGroup(level, &mixed));
  KcDrawingNodeDLP single;
  single.AddTail(Node("A"));
  EXPECT_FALSE(KcGroupShapeCmd::CanGroup(level, &single));
  EXPECT_FALSE(KcUnGroupShapeCmd::CanUngroup(level, &single));
}

TEST_F(DesignCommands, AnInsertThatFailsPartWayTakesBackWhatItPlaced) {
  // The group refuses a second child named "box1".
  KcDrawingNodeDLP nodes;
  // The order matters: "fresh" fits and is placed first, then "box1" is refused, so there is
  // something to take back.
  for (const char* name : {"fresh", "box1"}) {
    auto* node = new KcRectangleNode;
    node->SetName(name);
    nodes.AddTail(node);
    node->Release();
  }
  EXPECT_FALSE(document->InsertShapes(level, nodes, group, nullptr, nullptr, nullptr));
  EXPECT_EQ(Children(group->GetChildren()), "box1 ");
  // The node must be fully detached and not just missing from the group's list, since the same
  // node is inserted again below.
  EXPECT_EQ(nodes.GetHead()->GetParent(), nullptr);
  EXPECT_EQ(answers.boxes, std::vector<std::string>{"Error: making the element failed."});
  EXPECT_EQ(Recorded(), 0u);
  // A list that fits goes in and out again.
  nodes.RemoveTail()->Release();
  ASSERT_TRUE(document->InsertShapes(level, nodes, group, nullptr, nullptr, nullptr));
  EXPECT_EQ(Children(group->GetChildren()), "box1 fresh ");
  EXPECT_EQ(view.Numbers(), std::vector<int>{10});
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Children(group->GetChildren()), "box1 ");
}

// A cartesian axis as a graph asks it.
class TestAxis : public KcShapeNode, public KcGraphAxis {
 public:
  explicit TestAxis(int y) : m_y(y) {}
  bool FillPropertyInfos(KcPropertyInfoDLP*) override { return true; }
  int IsYAxis() const override { return m_y; }
  int IsChartAxis() const override { return 0; }
  bool GetAutoLowerLimitState(int*) override { return false; }
  bool GetAutoUpperLimitState(int*) override { return false; }

 private:
  // 0 makes this an X axis, any other value a Y axis.
  int m_y;
};

TEST_F(DesignCommands, DeletingAnAxisTakesTheTemplateShapesUnderItAndUndoBringsThemBack) {
  auto* graph = static_cast<KcGraphNode*>(Add(new KcRectangleGraphNode, "Graph"));
  KcDrawingNode* axis = nullptr;
  for (int y : {0, 1}) {
    auto* node = new TestAxis(y);
    node->SetName(y == 0 ? "X" : "Y");
    ASSERT_TRUE(graph->InsertChild(node, nullptr));
    if (y == 0) axis = node;
    node->Release();
  }
  auto* data = new KcDataSetNode;
  data->SetName("Data");
  ASSERT_TRUE(graph->InsertChild(data, nullptr));
  data->Release();
  KcDrawing* templ = data->GetTemplate();
  // A template may come without a level, and the shapes below need one to go into.
  if (templ->GetLevelCount() == 0) templ->AddNewLevel(false);
  KcDrawingLevel* rows = templ->GetLevelAt(0);
  CStringArray both;
  both.Add("X");
  both.Add("Y");
  CStringArray onlyY;
  onlyY.Add("Y");
  auto* dot = new KcRectangleNode;
  dot->SetName("Dot");
  // Dot is filed under the axis pair X and Y, Mark under Y alone. Deleting X must therefore take
  // Dot along and leave Mark in place.
  ASSERT_TRUE(rows->InsertNode(dot, nullptr, rows->GetAxisMap().FindByNames(both, true), true));
  dot->Release();
  auto* mark = new KcRectangleNode;
  mark->SetName("Mark");
  ASSERT_TRUE(rows->InsertNode(mark, nullptr, rows->GetAxisMap().FindByNames(onlyY, true), true));
  mark->Release();

  ASSERT_TRUE(document->DeleteShape(level, axis));
  EXPECT_EQ(Children(rows->GetChildren()), "Mark ");
  EXPECT_EQ(Children(graph->GetChildren()), "Y Data ");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Children(graph->GetChildren()), "X Y Data ");
  EXPECT_EQ(Children(rows->GetChildren()), "Dot Mark ");
  ASSERT_NE(rows->GetAxisMap().FindByNode(dot), nullptr);
  // Undo must restore the axes Dot was filed under as well as the node itself.
  EXPECT_EQ(Str(rows->GetAxisMap().FindByNode(dot)->GetAxisText()), "X,Y");
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Children(rows->GetChildren()), "Mark ");
}

// ---------------------------------------------------- property commands

TEST_F(DesignCommands, SettingAndClearingAPropertyUndoesAndRedoes) {
  KcDrawingNode* node = Node("A");
  const KcPropertyInfo* width = node->FindPropertyInfo(2);
  ASSERT_NE(width, nullptr);
  // A constant also becomes the default; a lookup only the main value.
  KcNumericPropValue constant(new KcNftnConstant(7.0));
  ASSERT_TRUE(document->EditProperty(level, node, width, &constant, 0));
  EXPECT_EQ(view.Numbers(), std::vector<int>{3});
  KcProperty* property = node->FindProperty("Width");
  ASSERT_NE(property, nullptr);
  EXPECT_EQ(Str(property->GetValue()->GetText()), "7");
  ASSERT_NE(property->GetDefaultValue(), nullptr);
  EXPECT_EQ(Str(property->GetDefaultValue()->GetText()), "7");
  KcNumericPropValue lookup(new KcNftnLookup("Query1.Price"));
  ASSERT_TRUE(document->EditProperty(level, node, width, &lookup, 0));
  EXPECT_TRUE(property->GetValue()->ContainsLookupFunction());
  // The default still holds the 7 of the constant set before; a formula does not overwrite it.
  EXPECT_EQ(Str(property->GetDefaultValue()->GetText()), "7");
  // Clearing removes it; undo gives it back.
  ASSERT_TRUE(document->EditProperty(level, node, width, nullptr, 0));
  EXPECT_EQ(node->FindProperty("Width"), nullptr);
  ASSERT_TRUE(Undo());
  ASSERT_NE(node->FindProperty("Width"), nullptr);
  EXPECT_TRUE(node->FindProperty("Width")->GetValue()->ContainsLookupFunction());
  ASSERT_TRUE(Redo());
  EXPECT_EQ(node->FindProperty("Width"), nullptr);
  // The newest command is at the tail of the list. Here that is the clearing, which bears the same
  // name as an edit that sets a value.
  EXPECT_EQ(Str(History()->GetUndoList().GetTail()->GetName()), "Edit Property: Width");
}

TEST_F(DesignCommands, ADuplicateMethodFailsAndUndoKeepsTheOneThereBefore) {
  KcDrawingNode* node = Node("A");
  KcEvent click("Click", ClickEvent, 0, nullptr);
  ASSERT_TRUE(document->ExecuteCommand(new KcInsertMethodSourceCmd(document, level, node, &click, true, true)));
  EXPECT_EQ(view.Numbers(), std::vector<int>{4});
  const size_t recorded = Recorded();
  // The method of that name is already there, so the command fails and is not recorded.
  EXPECT_FALSE(document->ExecuteCommand(new KcInsertMethodSourceCmd(document, level, node, &click, true, true)));
  EXPECT_EQ(Recorded(), recorded);
  // A failing insert must not clean up by name, or it would remove the method that the first
  // command put in.
  EXPECT_NE(node->FindBuiltInMethod("Click"), nullptr);
  // Since the refused command left no entry, this undoes the first insert.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(node->FindBuiltInMethod("Click"), nullptr);
  ASSERT_TRUE(Redo());
  const KcMethodSource* method = node->FindBuiltInMethod("Click");
  ASSERT_NE(method, nullptr);
  ASSERT_TRUE(document->DeleteMethodSource(node, level, method));
  EXPECT_EQ(node->FindBuiltInMethod("Click"), nullptr);
  ASSERT_TRUE(Undo());
  EXPECT_NE(node->FindBuiltInMethod("Click"), nullptr);
}

class LinkTo : public KiQueryLinkChooser {
 public:
  explicit LinkTo(const char* query) : m_query(query) {}
  // A null query name plays the user who cancels. Otherwise the new link goes out with the
  // reference it was created with, which passes to the caller.
  KcDrawingNode* ChooseQueryLink(KcProjectDoc*, KcQueryLinkNode*, CWnd*) override {
    if (m_query == nullptr) return nullptr;
    auto* link = new KcQueryLinkNode;
    link->SetQueryByName(m_query);
    return link;
  }

 private:
  const char* m_query;
};

TEST_F(DesignCommands, AQueryChangeUndoneRestoresTheSameLink) {
  auto* data = static_cast<KcDataSetNode*>(Add(new KcDataSetNode, "Data"));
  auto* old = new KcQueryLinkNode;
  data->SetDataLink(old);
  old->Release();
  LinkTo cancel(nullptr);
  EXPECT_FALSE(document->ExecuteCommand(new KcChangeQueryCmd(document, level, data, &cancel)));
  EXPECT_EQ(data->GetDataLink(), old);
  LinkTo sales("Sales");
  ASSERT_TRUE(document->ExecuteCommand(new KcChangeQueryCmd(document, level, data, &sales)));
  KcDataLinkNode* chosen = data->GetDataLink();
  EXPECT_NE(chosen, old);
  EXPECT_EQ(Str(chosen->GetQueryName()), "Sales");
  ASSERT_TRUE(Undo());
  // Pointers are compared, not query names: the old link itself returns, with whatever properties
  // it carried.
  EXPECT_EQ(data->GetDataLink(), old);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(data->GetDataLink(), chosen);
}

class Drilldown : public KiDrilldownAnswers {
 public:
  // Without a target the drill-down makes the scene "Detail" itself; with one it uses that scene.
  // Both settings come without a value.
  explicit Drilldown(KcDrawing* target = nullptr) : m_target(target) {
    m_settings.AddTail(new KcParamSetting("Region", PropertyText, nullptr));
    m_settings.AddTail(new KcParamSetting("Year", PropertyText, nullptr));
  }
  ~Drilldown() override { m_settings.DeleteAll(); }
  // The list owns its settings and the destructor deletes them, so a copy would delete them a
  // second time.
  Drilldown(const Drilldown&) = delete;
  Drilldown& operator=(const Drilldown&) = delete;
  CString GetTargetSceneName() const override { return "Detail"; }
  KcDrawing* GetExistingTarget() const override { return m_target; }
  KcActionJump* GetJumpAction() const override { return &m_jump; }
  const KcParamSettingDLP* GetNewParameterSettings() const override { return &m_settings; }

 private:
  KcDrawing* m_target;
  // Mutable because the const getter has to hand out a pointer through which the action can be
  // changed.
  mutable KcActionJump m_jump;
  KcParamSettingDLP m_settings;
};

TEST_F(DesignCommands, ADrilldownIsOneStepAndRedoBringsTheSameScene) {
  KcDrawingNode* node = Node("A");
  // This method has no action, which is how the checks below tell it from the drill-down's method:
  // that one carries a jump.
  auto* oldClick = new KcBuiltInMethod("Click");
  ASSERT_TRUE(node->AddMethodSource(oldClick));
  Drilldown wizard;
  ASSERT_TRUE(document->InsertDrilldown(&wizard, node, level));
  // A new scene, two parameters and a replaced method all go into one undo entry, so one Undo
  // takes everything back.
  EXPECT_EQ(Recorded(), 1u);
  KcDrawing* detail = Scene("Detail");
  ASSERT_NE(detail, nullptr);
  EXPECT_NE(detail->GetParameter("Region"), nullptr);
  EXPECT_NE(detail->GetParameter("Year"), nullptr);
  const auto* click = dynamic_cast<const KcBuiltInMethod*>(node->FindBuiltInMethod("Click"));
  ASSERT_NE(click, nullptr);
  ASSERT_NE(dynamic_cast<KcActionJump*>(click->GetAction()), nullptr);
  EXPECT_EQ(dynamic_cast<KcActionJump*>(click->GetAction())->GetSettings()->GetCount(), 2);
  EXPECT_EQ(view.Numbers(), (std::vector<int>{8, 13, 13, 4}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Scene("Detail"), nullptr);
  const auto* restored = dynamic_cast<const KcBuiltInMethod*>(node->FindBuiltInMethod("Click"));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetAction(), nullptr);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Scene("Detail"), detail);
  EXPECT_NE(dynamic_cast<const KcBuiltInMethod*>(node->FindBuiltInMethod("Click"))->GetAction(), nullptr);
}

// A drill-down to a scene whose data sets read a query that asks for the
// parameters the jump now passes: a link's parameter without a value takes
// the formula naming the scene's parameter, one with a value keeps it; Undo
// takes the formulas away, Redo gives them again.
TEST_F(DesignCommands, TheTargetsQueriesReadTheParametersTheDrilldownPasses) {
  auto* query = new KcQuery("Sales");
  query->SetSqlMode(true);
  // The names after the colons become parameters of each link to this query. The query joins the
  // project before the links are made, so that they can find it by name.
  query->SetSql("SELECT month, total FROM sales WHERE region = :Region AND year = :Year");
  ASSERT_TRUE(document->AddQuery(query));
  query->Release();
  KcDrawing* detail = document->InsertNewDrawing("Detail", false);
  ASSERT_NE(detail, nullptr);
  KcDrawingLevel* inside = detail->GetLevelAt(0);
  KcQueryLinkNode* links[2] = {};
  for (int i = 0; i < 2; ++i) {
    auto* data = new KcDataSetNode;
    data->SetName(i == 0 ? "Plain" : "Set");
    ASSERT_TRUE(inside->AddNode(data));
    auto* link = new KcQueryLinkNode;
    link->SetQueryByName("Sales");
    data->SetDataLink(link);
    link->Release();
    data->Release();
    // The reference was released above, so this pointer is borrowed and lives as long as the data
    // set keeps its link.
    links[i] = link;
  }
  // The second link already gives Year a value of its own.
  KcProperty* year = links[1]->GetOrCreateProperty(links[1]->FindPropertyInfoByName("Year")->GetDispId());
  ASSERT_NE(year, nullptr);
  ASSERT_TRUE(year->SetValueText("2001"));
  // Gives "(none)" both for a property that does not exist and for one without a value, so the
  // checks do not depend on which of the two Undo leaves behind.
  const auto value = [](KcQueryLinkNode* link, const char* name) {
    const KcProperty* property = link->FindProperty(name);
    return property != nullptr && property->GetValue() != nullptr ? Str(property->GetValue()->GetText())
                                                                   : std::string("(none)");
  };

  Drilldown wizard(detail);
  ASSERT_TRUE(document->InsertDrilldown(&wizard, Node("A"), level));
  EXPECT_EQ(value(links[0], "Region"), "=Region");
  EXPECT_EQ(value(links[0], "Year"), "=Year");
  EXPECT_EQ(value(links[1], "Region"), "=Region");
  // A value already given wins over the formula, and only for that parameter: Region on the same
  // link was empty and did get its formula.
  EXPECT_EQ(value(links[1], "Year"), "2001");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(value(links[0], "Region"), "(none)");
  EXPECT_EQ(value(links[0], "Year"), "(none)");
  // Undo removes only the formulas the command wrote. The 2001 was there before and must survive.
  EXPECT_EQ(value(links[1], "Year"), "2001");
  ASSERT_TRUE(Redo());
  EXPECT_EQ(value(links[0], "Year"), "=Year");
  EXPECT_EQ(value(links[1], "Region"), "=Region");
}

}  // namespace KORVANE_FILE_NAMESPACE
