// The studio's history (KcCommandMgr) and its undo managers: capacity,
// undo, redo and repeat, the commands a scene view offers, and the modified
// flag a command keeps.
#include <string>

#include <gtest/gtest.h>

#include "client/korbench/design/drawing_cmd.h"
#include "client/korbench/design/undo_mgr.h"
#include "client/korbench/tests/project_test_support.h"
#include "platform/afx/docview/command_ids.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ProjectFixture;
using korbench_test::ScriptedAnswers;

// Counts destructor runs across the whole test program, so a test that reads it must set it to
// zero first.
int g_deletedCommands = 0;

// An application command that can always be done, undone and repeated.
class CountedCommand : public KcAppCommand {
 public:
  explicit CountedCommand(const char* name = "Count") : KcAppCommand(CString(name)) {}
  // EnableRedo is reached only after BeginDo succeeds.
  bool Do() override { return BeginDo() && EnableRedo(); }
  // The flag is tested first, so a forced failure returns before MarkUndone and leaves the
  // command's own state as it was. Redo works the same way.
  bool Undo() override { return !failUndo && MarkUndone(); }
  bool Redo() override { return !failRedo && MarkRedone(); }
  bool CanRepeat() const override { return true; }
  // The repeat is returned already done, and its creating reference passes to the caller. The
  // different name lets a test tell it from the command it repeats.
  KcCommand* CreateRepeatCommand() override {
    auto* repeat = new CountedCommand("Again");
    repeat->Do();
    return repeat;
  }
  // Its undo state cannot be kept.
  bool EnableUndo() override { return keepsUndo ? KcAppCommand::EnableUndo() : false; }

  // The two fail flags are read at the moment of Undo or Redo, so they can be set on a command
  // already recorded. keepsUndo has to be cleared before Do.
  bool failUndo = false;
  bool failRedo = false;
  bool keepsUndo = true;

 protected:
  // Protected, so a command can't live on the stack or be deleted directly; it goes when its last
  // reference is released.
  ~CountedCommand() override { ++g_deletedCommands; }
};

// A done command recorded in the history.
CountedCommand* Record(KcCommandMgr& history, const char* name = "Count") {
  // The history must take its own reference before the creating one is released, or the command
  // would be destroyed on the way. The returned pointer is therefore borrowed and is good only
  // while the history still holds the command.
  auto* command = new CountedCommand(name);
  EXPECT_TRUE(command->Do());
  EXPECT_TRUE(history.AddCommand(command));
  command->Release();
  return command;
}

// The text and state an update handler gave a menu item.
class MenuItemState : public CCmdUI {
 public:
  // Stores the state instead of touching a menu. An item whose handler never calls Enable reads as
  // disabled.
  void Enable(BOOL on) override { enabled = on != FALSE; }
  void SetText(LPCTSTR text) override { this->text = text; }
  bool enabled = false;
  std::string text;
};

// Asks a target for an item's state just as the framework does before showing a menu, and fails
// the test if nobody handles the id.
MenuItemState UpdateOf(CCmdTarget& target, UINT id) {
  MenuItemState state;
  state.m_nID = id;
  EXPECT_TRUE(target.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr));
  return state;
}

TEST(CommandHistory, KeepsAtMost65AndARepeatMore) {
  KcCommandMgr history;
  g_deletedCommands = 0;
  for (int i = 0; i < 64; ++i) Record(history);
  // New commands go to the tail, so the head is the oldest and the first to be dropped.
  CountedCommand* oldest = static_cast<CountedCommand*>(history.GetUndoList().GetHead());
  Record(history);
  EXPECT_EQ(history.GetUndoList().GetCount(), 65);
  EXPECT_EQ(g_deletedCommands, 0);
  Record(history);
  EXPECT_EQ(history.GetUndoList().GetCount(), 65);
  EXPECT_EQ(g_deletedCommands, 1);
  // The command is already destroyed here; the pointer serves only as an address to look for.
  EXPECT_EQ(history.GetUndoList().Find(oldest), nullptr);

  // Repeat adds its command without trimming the list, which gives 65 + 1 = 66.
  EXPECT_TRUE(history.Repeat(history.GetUndoList().GetTail()));
  EXPECT_EQ(history.GetUndoList().GetCount(), 66);
  EXPECT_EQ(std::string(history.GetUndoList().GetTail()->GetName()), "Again");
  // The next ordinary command trims back to 65: 66 + 1 leaves two to drop, so the deletions go
  // from 1 to 3.
  Record(history);
  EXPECT_EQ(history.GetUndoList().GetCount(), 65);
  EXPECT_EQ(g_deletedCommands, 3);

  // Moves one command to the redo list, so that the null command below has both lists to empty: 64
  // undoable and 1 undone make the 65 deletions added to the earlier 3.
  EXPECT_TRUE(history.Undo(history.GetUndoList().GetTail()));
  EXPECT_TRUE(history.AddCommand(nullptr));
  EXPECT_TRUE(history.GetUndoList().IsEmpty());
  EXPECT_TRUE(history.GetRedoList().IsEmpty());
  EXPECT_EQ(g_deletedCommands, 3 + 65);
}

TEST(CommandHistory, ListsAreSharedByEveryManager) {
  KcCommandMgr history;
  KcAppUndoMgr application;
  KcDocUndoMgr document;
  CountedCommand* first = Record(history, "First");
  CountedCommand* second = Record(history, "Second");
  // Both kinds of manager accept an application command, and each finds the newest one.
  EXPECT_EQ(history.FindUndoCommand(&application), second);
  EXPECT_EQ(history.FindUndoCommand(&document), second);
  ASSERT_TRUE(history.Undo(second));
  EXPECT_EQ(history.FindRedoCommand(&application), second);
  EXPECT_EQ(history.FindRedoCommand(&document), second);

  // Recording through any manager empties the redo list all of them see.
  Record(history, "Third");
  EXPECT_EQ(history.FindRedoCommand(&application), nullptr);
  EXPECT_EQ(history.FindRedoCommand(&document), nullptr);

  // Commands outside the list they are asked for are refused.
  auto* loose = new CountedCommand;
  // Done but never added, so it is in neither list, while first is still in the undo list and
  // can't be redone.
  ASSERT_TRUE(loose->Do());
  EXPECT_FALSE(history.Undo(loose));
  EXPECT_FALSE(history.Redo(first));
  EXPECT_FALSE(history.Repeat(loose));
  EXPECT_FALSE(history.Undo(nullptr));
  loose->Release();
}

TEST(CommandHistory, FailuresEmptyTheirList) {
  KcCommandMgr history;
  // Must outlive the scope below, which answers message boxes from it instead of waiting for a
  // user.
  ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  Record(history, "Kept");
  CountedCommand* failing = Record(history, "Move Rect");
  failing->failRedo = true;
  // Undone newest first, so Move Rect enters the redo list before Kept and isn't the command
  // undone last.
  ASSERT_TRUE(history.Undo(failing));
  ASSERT_TRUE(history.Undo(history.GetUndoList().GetTail()));
  ASSERT_EQ(history.GetRedoList().GetCount(), 2);
  EXPECT_FALSE(history.Redo(failing));
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_NE(answers.boxes[0].find("Move Rect"), std::string::npos);
  EXPECT_TRUE(history.GetRedoList().IsEmpty());

  // A failed undo empties the undo list without a word.
  Record(history, "A");
  static_cast<CountedCommand*>(Record(history, "B"))->failUndo = true;
  EXPECT_FALSE(history.Undo(history.GetUndoList().GetTail()));
  EXPECT_TRUE(history.GetUndoList().IsEmpty());
  // Still the one box from the failed redo.
  EXPECT_EQ(answers.boxes.size(), 1u);
}

TEST(CommandHistory, RepeatEmptiesTheRedoList) {
  KcCommandMgr history;
  CountedCommand* first = Record(history, "First");
  CountedCommand* second = Record(history, "Second");
  ASSERT_TRUE(history.Undo(second));
  // Without this, a redo after the repeat would put Second above Again.
  ASSERT_TRUE(history.Repeat(first));
  EXPECT_TRUE(history.GetRedoList().IsEmpty());
  // First and its repeat; Second was dropped with the redo list.
  EXPECT_EQ(history.GetUndoList().GetCount(), 2);
}

TEST(CommandHistory, ACommandWithoutUndoAsksAndFlushesItsManager) {
  KcAppUndoMgr manager;
  KcCommandMgr* history = GetStudioCommandMgr();
  // The studio's history outlives a single test, so whatever an earlier one left is cleared first.
  history->AddCommand(nullptr);
  ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  auto* kept = new CountedCommand;
  ASSERT_TRUE(kept->Do());
  ASSERT_TRUE(manager.AddCommand(kept));
  kept->Release();

  auto* refused = new CountedCommand;
  refused->keepsUndo = false;
  // The answer is queued before Do, because the question is asked inside it. No makes Do fail.
  answers.boxButtons.push_back(IDNO);
  EXPECT_FALSE(refused->Do());
  ASSERT_EQ(answers.boxes.size(), 1u);
  refused->Release();

  auto* unrecorded = new CountedCommand;
  unrecorded->keepsUndo = false;
  answers.boxButtons.push_back(IDYES);
  EXPECT_TRUE(unrecorded->Do());
  EXPECT_FALSE(unrecorded->IsUndoable());
  // Adding succeeds although the command isn't kept. It also empties the list, so the command
  // recorded before it can't be undone past a change that has no undo.
  EXPECT_TRUE(manager.AddCommand(unrecorded));
  unrecorded->Release();
  EXPECT_TRUE(history->GetUndoList().IsEmpty());
}

TEST(CommandHistory, EditMenuTexts) {
  KcAppUndoMgr manager;
  KcCommandMgr* history = GetStudioCommandMgr();
  history->AddCommand(nullptr);
  const struct {
    const char* undo;
    bool undoEnabled;
    const char* redo;
  } steps[] = {
      {"Can't Undo\tCtrl+Z", false, "Can't Repeat\tCtrl+Y"},
      {"&Undo Count\tCtrl+Z", true, "&Repeat Count\tCtrl+Y"},
      {"Can't Undo\tCtrl+Z", false, "&Redo Count\tCtrl+Y"},
  };
  // The steps build on each other: an empty history, one command recorded, then that command
  // undone.
  for (int step = 0; step < 3; ++step) {
    if (step == 1) Record(*history);
    if (step == 2) manager.OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    const MenuItemState undo = UpdateOf(manager, ID_EDIT_UNDO);
    EXPECT_EQ(undo.text, steps[step].undo) << step;
    EXPECT_EQ(undo.enabled, steps[step].undoEnabled) << step;
    const MenuItemState redo = UpdateOf(manager, ID_EDIT_REDO);
    EXPECT_EQ(redo.text, steps[step].redo) << step;
    // The same item offers Repeat at step 1 and Redo at step 2, so only the empty history disables
    // it.
    EXPECT_EQ(redo.enabled, step != 0) << step;
  }
  manager.OnCmdMsg(ID_EDIT_REDO, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(UpdateOf(manager, ID_EDIT_UNDO).text, "&Undo Count\tCtrl+Z");
  // Leaves the shared history empty for the tests that follow.
  history->AddCommand(nullptr);
}

// A scene command of a kind a scene view does not undo.
class KindTwoCommand : public KcDrawingCmd {
 public:
  // Do, Undo and Redo name a base further up than KcDrawingCmd, so nothing KcDrawingCmd itself
  // might add to them is run.
  explicit KindTwoCommand(KcDrawing* drawing) : KcDrawingCmd(drawing->GetDocument(), drawing, 0, false) {}
  int GetKind() const override { return 2; }
  bool Do() override { return KcProjectDocCmd::Do() && EnableRedo(); }
  bool Undo() override { return KcDocCommand::Undo(); }
  bool Redo() override { return KcDocCommand::Redo(); }
};

using SceneUndo = ProjectFixture;

TEST_F(SceneUndo, AViewOffersItsScenesCommandsAndEveryInsertOrDelete) {
  ASSERT_TRUE(made);
  KcDrawing* sceneA = Scene("Scene1");
  KcSceneUndoMgr viewOfA;
  viewOfA.SetDrawing(sceneA);
  // Setting the scene also gives the manager its document.
  EXPECT_EQ(viewOfA.GetDocument(), document);

  ASSERT_NE(document->InsertViewpoint(sceneA, CString(), false), nullptr);
  KcCommand* viewpointOfA = History()->GetUndoList().GetTail();
  EXPECT_EQ(History()->FindUndoCommand(&viewOfA), viewpointOfA);

  KcDrawing* sceneB = document->InsertNewDrawing("B", false);
  ASSERT_NE(sceneB, nullptr);
  KcCommand* insertB = History()->GetUndoList().GetTail();
  ASSERT_NE(document->InsertViewpoint(sceneB, CString(), false), nullptr);
  // B's viewpoint is not A's business; inserting B is.
  EXPECT_EQ(History()->FindUndoCommand(&viewOfA), insertB);

  // The newest accepted command decides, even when it is unavailable.
  ASSERT_TRUE(document->ExecuteCommand(new KindTwoCommand(sceneA)));
  // The command belongs to scene A, so the search stops at it and finds nothing to undo, rather
  // than going on to the older insertion of B.
  EXPECT_EQ(History()->FindUndoCommand(&viewOfA), nullptr);
  const MenuItemState undo = UpdateOf(viewOfA, ID_EDIT_UNDO);
  EXPECT_EQ(undo.text, "Can't Undo\tCtrl+Z");
  EXPECT_FALSE(undo.enabled);
  // The document's own manager undoes it.
  EXPECT_NE(History()->FindUndoCommand(document->GetUndoMgr()), nullptr);
  EXPECT_TRUE(document->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr));
  // With that command undone the search passes over B's viewpoint again and reaches the insertion.
  EXPECT_EQ(History()->FindUndoCommand(&viewOfA), insertB);
}

TEST_F(SceneUndo, UndoingTheOnlyChangeLeavesTheDocumentUnmodified) {
  ASSERT_TRUE(made);
  // The flag must start clear, or its return to clear after the undo would prove nothing.
  ASSERT_FALSE(document->IsModified());
  ASSERT_NE(document->InsertParameter(nullptr, CString(), false), nullptr);
  EXPECT_TRUE(document->IsModified());
  KcDocUndoMgr* manager = document->GetUndoMgr();
  ASSERT_TRUE(History()->Undo(History()->FindUndoCommand(manager)));
  EXPECT_FALSE(document->IsModified());
  ASSERT_TRUE(History()->Redo(History()->FindRedoCommand(manager)));
  EXPECT_TRUE(document->IsModified());

  // Clearing the history drops the document's commands only.
  KcAppUndoMgr application;
  // An application command in the same history, there to survive the clearing. The count of 1
  // below shows that the parameter's command went and this one stayed.
  Record(*History());
  document->ClearUndoHistory();
  EXPECT_EQ(History()->GetUndoList().GetCount(), 1);
  EXPECT_NE(History()->FindUndoCommand(&application), nullptr);
}

}  // namespace KORVANE_FILE_NAMESPACE
