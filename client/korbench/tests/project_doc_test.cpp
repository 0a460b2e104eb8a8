// The project document: a new world, its modified flags and compiled world,
// frame captions, the change check, names, queries, and the scene,
// viewpoint and parameter commands with their hints.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "axl/functions/exec_res.h"
#include "axl/world/viewer_class.h"
#include "axl/world/world_app.h"
#include "client/korbench/actions/display_tool_tip_action.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/unique_name.h"
#include "client/korbench/props/method_source.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/studio_test_support.h"
#include "gpk/props/field.h"
#include "platform/afx/bars/bars.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/win_app.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"
#include "winext/app/winext_module.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::HintRecorder;
using korbench_test::ProjectFixture;

// Turns the list into lines such as "ViewerX 4 builtin", so that one comparison covers names,
// types, origin and order.
std::vector<std::string> ParameterLines(KcVariableDLP* parameters) {
  std::vector<std::string> lines;
  for (POSITION position = parameters->GetHeadPosition(); position != nullptr;) {
    const KcVariable* parameter = parameters->GetNext(position);
    lines.push_back(std::string(parameter->GetName()) + " " + std::to_string(parameter->GetDataType()) +
                    (parameter->IsBuiltIn() ? " builtin" : " user"));
  }
  return lines;
}

// The flag of the scene's own document, kept apart from the project's: a change inside a scene can
// set this one and leave the project unmodified.
bool ComponentModified(KcDrawing* drawing) { return drawing->GetComponentDoc()->IsModified() != FALSE; }

TEST(ProjectDocument, ANewWorld) {
  auto* document = new KcProjectDoc;
  HintRecorder view;
  // Attached before OnNewDocument so that the hint sent for the new world is recorded.
  document->AddView(&view);
  document->SetTitle("World1");
  ASSERT_TRUE(document->OnNewDocument());
  EXPECT_EQ(std::string(document->GetProjectName()), "World1");
  ASSERT_EQ(document->GetDrawings().GetCount(), 1);
  KcDrawing* scene = document->GetDrawings().GetHead();
  EXPECT_EQ(std::string(scene->GetName()), "Scene1");
  EXPECT_EQ(scene->GetLevelCount(), 1);
  ASSERT_EQ(scene->GetViewpoints()->GetCount(), 1);
  EXPECT_TRUE(scene->GetViewpoint("Default")->IsBuiltIn());
  EXPECT_EQ(ParameterLines(document->GetGlobalParameters()),
            (std::vector<std::string>{"ViewerX 4 builtin", "ViewerY 4 builtin", "ViewerZoom 13 builtin",
                                      "ViewerClass 8 builtin"}));
  CString defaultClass;
  document->GetGlobalParameters()->GetVariable("ViewerClass")->GetDefaultValue()->GetValue(defaultClass);
  EXPECT_EQ(std::string(defaultClass), "Anonymous");
  KcViewerClass* viewerClass = document->GetViewerClasses()->GetClass("Anonymous");
  ASSERT_NE(viewerClass, nullptr);
  EXPECT_TRUE(viewerClass->IsBuiltIn());
  ASSERT_EQ(document->GetExecResources()->GetCount(), 1);
  EXPECT_EQ(std::string(document->GetExecResources()->GetHead()->GetName()), "ColorSeq1");
  EXPECT_EQ(document->GetExecResources()->GetHead()->GetResType(), KcExecRes::SequenceRes);
  // What OnNewDocument creates does not count as a change: neither the project nor the scene is
  // modified, and the document still passes for clean and untitled.
  EXPECT_FALSE(document->IsModified());
  EXPECT_FALSE(ComponentModified(scene));
  EXPECT_TRUE(document->IsCleanUntitled());
  EXPECT_EQ(view.hints.back(), (std::pair<int, std::string>{30, "KcProjectDoc"}));

  KcComponentDoc* component = scene->GetComponentDoc();
  EXPECT_EQ(std::string(component->GetComponentTypeName()), "Scene");
  EXPECT_EQ(std::string(component->GetComponentName()), "Scene1");
  EXPECT_TRUE(component->IsInProject());
  // The recorder is a local object, so it is detached before the document is deleted.
  document->RemoveView(&view);
  delete document;
}

using Project = ProjectFixture;

// The document holds its own reference to the compiled world, so the test releases its own right
// after handing it over. From then on the pointer may be stale and is not used again.
TEST_F(Project, ModifiedFlagsReleaseTheCompiledWorld) {
  ASSERT_TRUE(made);
  auto* world = new KcWorldApp;
  document->SetCompiledWorld(world);
  world->Release();
  // Even FALSE drops the compiled world and sends hint 39; the call matters here, not the value.
  document->SetModifiedFlag(FALSE);
  EXPECT_EQ(document->GetCompiledWorld(), nullptr);
  ASSERT_EQ(view.hints.size(), 1u);
  EXPECT_EQ(view.hints[0], (std::pair<int, std::string>{39, "KcProjectDoc"}));

  // A scene's component document going modified releases it too.
  world = new KcWorldApp;
  document->SetCompiledWorld(world);
  world->Release();
  Scene("Scene1")->GetComponentDoc()->SetModifiedFlag(TRUE);
  EXPECT_EQ(document->GetCompiledWorld(), nullptr);
  EXPECT_FALSE(document->IsCleanUntitled());
  document->ClearModifiedFlags();
  EXPECT_TRUE(document->IsCleanUntitled());

  world = new KcWorldApp;
  // This time the test keeps its reference past the discard and releases it at the end.
  document->SetCompiledWorld(world);
  view.hints.clear();
  document->DiscardWorldApp();
  EXPECT_EQ(document->GetCompiledWorld(), nullptr);
  EXPECT_EQ(view.hints, (std::vector<std::pair<int, std::string>>{{37, "KcHintSceneDoc"}}));
  world->Release();
}

TEST_F(Project, FrameTitlesAndTheChangeCheck) {
  const std::string title(40, 'T');
  document->SetTitle(title.c_str());
  // The item is 60 characters long. Its part before the dot is cut to 28 and the dot gives way to
  // "...", so with the 9 characters of the suffix it comes to 40. The project title keeps its full
  // length.
  const std::string item = std::string(50, 'a') + "." + std::string(9, 's');
  EXPECT_EQ(std::string(document->GetItemTitle(item.c_str())),
            title + "." + std::string(28, 'a') + "..." + std::string(9, 's'));
  // Without a dot there is no suffix to keep, and the item stays whole although it is just as
  // long.
  const std::string noDot(60, 'b');
  EXPECT_EQ(std::string(document->GetItemTitle(noDot.c_str())), title + "." + noDot);
  // The project's extension is taken off without regard to letter case before the item is
  // appended.
  document->SetTitle("Sales.KpX");
  EXPECT_EQ(std::string(document->GetItemTitle("Scene1")), "Sales.Scene1");

  // Without a file there is nothing to check.
  EXPECT_EQ(document->CheckExternalChanges(), 0);
  EXPECT_FALSE(document->IsExternalChangePending());
  const std::string path = std::string(std::getenv("TMP")) + "/changed.kpx";
  std::ofstream(path) << "x";
  // The path is set without loading the file, and the check then counts that file as changed.
  // FALSE keeps it out of the recent file list.
  document->SetPathName(path.c_str(), FALSE);
  CStringList changed;
  EXPECT_EQ(document->CheckExternalChanges(&changed), 1);
  EXPECT_EQ(changed.GetCount(), 1);
  EXPECT_TRUE(document->IsExternalChangePending());
  // Idle time clears the pending mark, and the same change is not counted a second time.
  document->OnIdle();
  EXPECT_FALSE(document->IsExternalChangePending());
  EXPECT_EQ(document->CheckExternalChanges(), 0);
  std::remove(path.c_str());
}

TEST(ProjectNames, UniqueNames) {
  // A pattern of the studio's numbers its first "%d"; a name is text, "%"
  // included, numbered by its rule.
  const struct {
    const char* base;
    bool pattern;
    // The table shows the rules at work. Restart drops a trailing number and begins at 1 (Param7
    // to Param1), Counted gives the second of a name the number 2, Node numbers even a free name
    // (Box to Box1), and Suffixed appends to the whole name (Sales7 to Sales71).
    KeNumbering numbering;
    // Compared without regard to case, so "50%DONE" takes "50%done". The result keeps the spelling
    // of the base, not that of the taken name.
    std::vector<const char*> taken;
    const char* unique;
  } cases[] = {
      {"Param%d", true, KeNumbering::Restart, {}, "Param1"},
      {"Param%d", true, KeNumbering::Restart, {"param1"}, "Param2"},
      {"50%s%d", true, KeNumbering::Restart, {}, "50%s1"},
      {"Param7", false, KeNumbering::Restart, {}, "Param7"},
      {"Param7", false, KeNumbering::Restart, {"Param7"}, "Param1"},
      {"Rect", false, KeNumbering::Restart, {"Rect"}, "Rect1"},
      {"50%done", false, KeNumbering::Restart, {}, "50%done"},
      {"50%done", false, KeNumbering::Counted, {"50%DONE"}, "50%done2"},
      {"Sales", false, KeNumbering::Counted, {"Sales", "Sales2"}, "Sales3"},
      {"%d%s", false, KeNumbering::Restart, {"%d%s"}, "%d%s1"},
      {"Box", false, KeNumbering::Node, {}, "Box1"},
      {"Box2", false, KeNumbering::Node, {}, "Box2"},
      {"Box2", false, KeNumbering::Node, {"box2", "Box1"}, "Box3"},
      {"Sales7", false, KeNumbering::Suffixed, {"Sales7"}, "Sales71"},
      {"Größe", false, KeNumbering::Restart, {"GRÖSSE", "größe"}, "Größe1"},
  };
  for (const auto& c : cases) {
    KcNameSet taken;
    for (const char* name : c.taken) taken.Add(name);
    const KcNameTest test = [&taken](const CString& candidate) { return taken.Contains(candidate); };
    // The two calls treat "%d" differently: in a pattern it is the place of the number, in a name
    // it is plain text and the number goes behind it.
    const CString unique = c.pattern ? MakeUniquePatternName(c.base, test) : MakeUniqueName(c.base, c.numbering, test);
    EXPECT_EQ(std::string(unique), c.unique) << c.base;
  }
  EXPECT_TRUE(IsValidFileName("World 1"));
  EXPECT_FALSE(IsValidFileName("a:b"));
  EXPECT_FALSE(IsValidFileName(""));
}

TEST_F(Project, NamesAreCheckedAlike) {
  ASSERT_TRUE(made);
  // Beeps are recorded here, apart from the message boxes in answers, so the test can tell a
  // refusal with a sound from one with a text.
  korvane::MessageBoxRecorder recorder;
  // An empty name only beeps.
  EXPECT_FALSE(document->ValidateName("", "", IDS_SCENE_KIND, false, true));
  EXPECT_EQ(recorder.Beeps().size(), 1u);
  EXPECT_TRUE(answers.boxes.empty());
  // A blank scene name keeps the new-scene dialog open with 15312; Cancel
  // adds nothing.
  answers.dialogAnswers.push_back(korvane::DialogAnswer{});
  // Two answers are needed because the first leaves the dialog open; this one closes it.
  answers.dialogAnswers.push_back(korvane::DialogAnswer{{}, IDCANCEL});
  // White space counts as a name that was given and is blank, so it leads to the dialog even with
  // false. An empty name would get a proposed one instead.
  EXPECT_EQ(document->InsertNewDrawing(" \t", false), nullptr);
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0], "Please supply a value");
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Scene1"}));
  // A scene keeps its own name; a taken name names the element it would
  // replace.
  EXPECT_TRUE(document->CheckDrawingName(Scene("Scene1"), "scene1 ", true));
  ASSERT_NE(document->InsertNewDrawing("Sales", false), nullptr);
  EXPECT_FALSE(document->CheckDrawingName(Scene("Sales"), "Scene1", true));
  EXPECT_EQ(answers.boxes.back(), "The Scene Sales cannot be renamed to Scene1 because a Scene of that name exists already.");
  KcVariable* viewerX = document->GetGlobalParameters()->GetVariable("ViewerX");
  // This parameter belongs to no list, so "viewerx" is taken by another one. ViewerX may be
  // checked against its own name because the parameter under check is left out of the comparison.
  auto* loose = new KcVariable("Loose", false, SFInt);
  EXPECT_FALSE(document->CheckParameterName(nullptr, loose, "viewerx", true));
  EXPECT_EQ(answers.boxes.back(), "A Parameter named 'viewerx' already exists. Choose another name.");
  EXPECT_TRUE(document->CheckParameterName(nullptr, viewerX, "ViewerX", true));
  loose->Release();
}

// Runs insert, rename, delete, undo, redo and repeat on one history, so each step starts from the
// scene list the one before it left. Adding or dropping a command here changes what the later undo
// and repeat calls find.
TEST_F(Project, SceneCommands) {
  ASSERT_TRUE(made);
  KcDrawing* sales = document->InsertNewDrawing("Sales", false);
  ASSERT_NE(sales, nullptr);
  // A taken name is not refused on insertion but numbered, and the count starts at 2: the second
  // Sales becomes Sales2.
  KcDrawing* sales2 = document->InsertNewDrawing("Sales", false);
  ASSERT_NE(sales2, nullptr);
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Scene1", "Sales", "Sales2"}));
  EXPECT_EQ(view.Numbers(), (std::vector<int>{8, 8}));
  EXPECT_TRUE(document->IsModified());

  // Undo keeps the scene object and redo puts the same one back.
  sales2->AddRef();
  KcDocUndoMgr* manager = document->GetUndoMgr();
  ASSERT_TRUE(History()->Undo(History()->FindUndoCommand(manager)));
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Scene1", "Sales"}));
  EXPECT_EQ(sales2->GetDocument(), nullptr);
  ASSERT_TRUE(History()->Redo(History()->FindRedoCommand(manager)));
  EXPECT_EQ(Scene("Sales2"), sales2);
  sales2->Release();

  view.hints.clear();
  // A refused rename leaves no command behind, so the undo below takes back Revenue and the name
  // is Sales again.
  EXPECT_FALSE(document->RenameDrawing(sales, "Scene1"));
  EXPECT_TRUE(document->RenameDrawing(sales, "Revenue"));
  EXPECT_EQ(view.hints.back(), (std::pair<int, std::string>{32, "KcHintRenameDrawing"}));
  ASSERT_TRUE(History()->Undo(History()->FindUndoCommand(manager)));
  EXPECT_EQ(std::string(sales->GetName()), "Sales");

  // A repeat proposes the inserted scene's name, made unique.
  ASSERT_TRUE(History()->Repeat(History()->FindRepeatCommand(manager)));
  // The rename was undone, so the command to repeat is the insertion. Sales and Sales2 are taken,
  // which makes the new scene Sales3.
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Scene1", "Sales", "Sales2", "Sales3"}));

  EXPECT_TRUE(document->DeleteDrawing(sales));
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Scene1", "Sales2", "Sales3"}));
  ASSERT_TRUE(History()->Undo(History()->FindUndoCommand(manager)));
  // Undoing a deletion puts the scene back at the end of the list, not at its old place: Sales was
  // second and is now fourth.
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Scene1", "Sales2", "Sales3", "Sales"}));

  // A typed name is a name, "%d" and all; a parameter's and a viewpoint's
  // too. Only the studio's own bases number their "%d".
  ASSERT_NE(document->InsertNewDrawing("50%done", false), nullptr);
  ASSERT_NE(document->InsertNewDrawing("50%done", false), nullptr);
  ASSERT_NE(document->InsertNewDrawing("%s%d", false), nullptr);
  // An empty name asks for the studio's own base; Scene1 exists, so this one is Scene2.
  ASSERT_NE(document->InsertNewDrawing("", false), nullptr);
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Scene1", "Sales2", "Sales3", "Sales", "50%done", "50%done2",
                                                    "%s%d", "Scene2"}));
  KcVariable* parameter = document->InsertParameter(nullptr, "%n%d", false);
  ASSERT_NE(parameter, nullptr);
  EXPECT_EQ(std::string(parameter->GetName()), "%n%d");
  KcViewpoint* viewpoint = document->InsertViewpoint(Scene("Scene1"), "%s", false);
  ASSERT_NE(viewpoint, nullptr);
  EXPECT_EQ(std::string(viewpoint->GetName()), "%s");
}

// A scene without a name cannot be followed by the undo history, so the rename asks first. No
// leaves everything as it is; Yes renames and empties the history, the earlier insertion of Sales
// included.
TEST_F(Project, RenamingASceneWithoutANameAsksToGoOnWithoutUndo) {
  ASSERT_TRUE(made);
  ASSERT_NE(document->InsertNewDrawing("Sales", false), nullptr);
  KcDrawing* scene = Scene("Scene1");
  // Set directly on the scene, past the document's commands, to bring about the nameless state.
  scene->SetName("");
  answers.boxButtons.push_back(IDNO);
  EXPECT_FALSE(document->RenameDrawing(scene, "Named"));
  EXPECT_EQ(answers.boxes.size(), 1u);
  answers.boxButtons.push_back(IDYES);
  EXPECT_TRUE(document->RenameDrawing(scene, "Named"));
  EXPECT_EQ(std::string(scene->GetName()), "Named");
  // Earlier commands can no longer be undone consistently.
  EXPECT_EQ(History()->FindUndoCommand(document->GetUndoMgr()), nullptr);
}

TEST_F(Project, ViewpointCommandsMarkTheScenesComponentDocument) {
  ASSERT_TRUE(made);
  KcDrawing* scene = Scene("Scene1");
  KcViewpoint* viewpoint = document->InsertViewpoint(scene, CString(), false);
  ASSERT_NE(viewpoint, nullptr);
  EXPECT_EQ(std::string(viewpoint->GetName()), "Viewpoint1");
  EXPECT_TRUE(ComponentModified(scene));
  // A viewpoint belongs to its scene, so the project's own flag stays clear.
  EXPECT_FALSE(document->IsModified());
  KcDocUndoMgr* manager = document->GetUndoMgr();
  ASSERT_TRUE(History()->Undo(History()->FindUndoCommand(manager)));
  // The undo also takes back the modified flag, not just the viewpoint.
  EXPECT_FALSE(ComponentModified(scene));
  EXPECT_EQ(scene->GetViewpoint("Viewpoint1"), nullptr);
  ASSERT_TRUE(History()->Redo(History()->FindRedoCommand(manager)));
  ASSERT_TRUE(History()->Repeat(History()->FindRepeatCommand(manager)));
  EXPECT_NE(scene->GetViewpoint("Viewpoint2"), nullptr);
  // One hint for each step: 26 for the insertion, 27 for its undo, then 26 for the redo and 26 for
  // the repeat.
  EXPECT_EQ(view.Numbers(), (std::vector<int>{26, 27, 26, 26}));

  view.hints.clear();
  // Clashes with the built-in viewpoint Default, as letter case is ignored. The refusal sends no
  // hint.
  EXPECT_FALSE(document->RenameViewpoint(scene, viewpoint, "default"));
  EXPECT_TRUE(document->RenameViewpoint(scene, viewpoint, "North"));
  answers.dialogAnswers.push_back({{korvane::DialogControlValue::Text(IDC_VIEWPOINT_ZOOM, "50%")}, IDOK});
  EXPECT_TRUE(document->EditViewpointProperties(scene, viewpoint));
  // Zoom and elevation run against each other: 100% is an elevation of 100, so 50% is twice as
  // high, 200.
  EXPECT_EQ(viewpoint->GetElevation(), 200.0);
  ASSERT_TRUE(History()->Undo(History()->FindUndoCommand(manager)));
  EXPECT_EQ(viewpoint->GetElevation(), 100.0);
  EXPECT_TRUE(document->DeleteViewpoint(scene, viewpoint));
  // The rename, the edit and the undo of the edit each send 28, and the deletion sends 27.
  EXPECT_EQ(view.Numbers(), (std::vector<int>{28, 28, 28, 27}));
  // The deletion's hint object is of the class named for insertion, so a view has to go by the
  // number to tell what happened.
  EXPECT_EQ(view.hints.back(), (std::pair<int, std::string>{27, "KcHintInsAxlViewpoint"}));
}

// A null scene means the project's global parameters. Without the dialog a new parameter gets the
// next free Param name and the integer type.
TEST_F(Project, ParameterCommands) {
  ASSERT_TRUE(made);
  KcVariable* first = document->InsertParameter(nullptr, CString(), false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::string(first->GetName()), "Param1");
  EXPECT_EQ(first->GetDataType(), SFInt);
  EXPECT_STREQ(document->InsertParameter(nullptr, CString(), false)->GetName(), "Param2");
  // A global parameter marks the project; a scene parameter only the scene.
  EXPECT_TRUE(document->IsModified());
  document->ClearModifiedFlags();
  KcDrawing* scene = Scene("Scene1");
  // The project has a Param1 already, but names need to be unique only within one list, so the
  // scene may have its own.
  ASSERT_NE(document->InsertParameter(scene, "Param1", false), nullptr);
  EXPECT_FALSE(document->IsModified());
  EXPECT_TRUE(ComponentModified(scene));

  // The dialog gives a new parameter its type and default value.
  answers.dialogAnswers.push_back({{korvane::DialogControlValue::Text(IDC_ELEMENT_NAME, "Limit"),
                                    korvane::DialogControlValue::Text(IDC_PARAMETER_TYPE, "Number"),
                                    korvane::DialogControlValue::Check(IDC_PARAMETER_HAS_DEFAULT, BST_CHECKED),
                                    korvane::DialogControlValue::Text(IDC_PARAMETER_DEFAULT, "2.5")},
                                   IDOK});
  // With true the dialog opens and its values replace the proposed ones: "Number" becomes SFFloat,
  // and the default is kept as 2.5.
  KcVariable* limit = document->InsertParameter(scene, CString(), true);
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(std::string(limit->GetName()), "Limit");
  EXPECT_EQ(limit->GetDataType(), SFFloat);
  CString value;
  ASSERT_NE(limit->GetDefaultValue(), nullptr);
  limit->GetDefaultValue()->GetValue(value);
  EXPECT_EQ(std::string(value), "2.5");

  view.hints.clear();
  EXPECT_TRUE(document->EditParameterName(scene, limit, "Cap"));
  // Refused because the scene has a Param1 and case is ignored. No command is recorded, so the
  // undo below takes back Cap.
  EXPECT_FALSE(document->EditParameterName(scene, limit, "param1"));
  KcDocUndoMgr* manager = document->GetUndoMgr();
  ASSERT_TRUE(History()->Undo(History()->FindUndoCommand(manager)));
  EXPECT_EQ(std::string(limit->GetName()), "Limit");
  EXPECT_TRUE(document->DeleteParameter(nullptr, first));
  ASSERT_TRUE(History()->Undo(History()->FindUndoCommand(manager)));
  // The undo puts the same object back, not a copy, so pointers to the parameter stay good.
  EXPECT_EQ(document->GetGlobalParameters()->GetVariable("Param1"), first);
  // The rename and its undo send 15 each, the deletion 14 and the undo of the deletion 13. The
  // refused name sends nothing.
  EXPECT_EQ(view.Numbers(), (std::vector<int>{15, 15, 14, 13}));
}

TEST_F(Project, BasicLevelOperations) {
  ASSERT_TRUE(made);
  KcDrawing* scene = Scene("Scene1");
  // A scene keeps at least one level, so its last one cannot be removed.
  EXPECT_FALSE(document->RemoveLevel(scene, scene->GetLevelAt(0)));
  KcDrawingLevel* second = document->AddLevel(scene, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::string(second->GetName()), "Level2");
  EXPECT_EQ(scene->FindChild("lod2"), second);
  EXPECT_TRUE(document->RemoveLevel(scene, scene->GetLevelAt(0)));
  // Level names follow the position: once the first level is gone, the second moves up and Level2
  // becomes Level1.
  EXPECT_EQ(std::string(second->GetName()), "Level1");
  EXPECT_EQ(scene->GetLevelCount(), 1);
}

// Keeps the main frame's message-bar text at every hint.
class StatusAtHints : public korbench_test::HintRecorder {
 public:
  explicit StatusAtHints(CStatusBar* bar) : m_bar(bar) {}
  // Reads the bar while the command is still running, which is when its hints arrive. The base
  // class goes first so that the hint is recorded as usual.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override {
    HintRecorder::OnUpdate(sender, hint, hintObject);
    CString text;
    m_bar->GetWindowText(text);
    texts.emplace_back(text);
  }
  std::vector<std::string> texts;

 private:
  // Not owned; the bar must outlive this recorder.
  CStatusBar* m_bar;
};

// The bar should show the busy text at each hint the command sends, and the idle text again once
// it is done.
TEST_F(Project, OperationsRunTheirCommandsUnderTheWaitCursor) {
  CWinApp app("korbench_tests");
  korbench_test::StatusBarFrame main(app);
  ASSERT_TRUE(main.IsMade());
  CString idle;
  idle.LoadString(AFX_IDS_IDLEMESSAGE);
  // Sets a known text beforehand, so the last check can tell that the old text came back.
  main.Frame()->SetMessageText(idle);

  StatusAtHints status(&main.bar);
  document->AddView(&status);
  ASSERT_NE(document->InsertParameter(nullptr, CString(), false), nullptr);
  document->RemoveView(&status);
  // Without a hint the loop below would have nothing to compare and would pass.
  ASSERT_FALSE(status.texts.empty());
  const std::string busy(LoadWinextString(IDS_APP_BUSY));
  for (const std::string& text : status.texts) EXPECT_EQ(text, busy);
  EXPECT_EQ(main.Shown(), std::string(idle));
}

// A studio text with one insert, numbered ("%1") or printf ("%s"), shows
// in the message bar with the argument in its place; the argument's own
// percent signs stay as they are. Without a main frame nothing happens.
TEST(StudioStatus, AFormattedTextFillsItsOneInsertWhicheverFormItTakes) {
  // Called before there is an application or a main frame, where it has to return without effect.
  SetStatusTextF(IDS_PROJECT_OPENED, "nowhere");
  CWinApp app("korbench_tests");
  korbench_test::StatusBarFrame main(app);
  ASSERT_TRUE(main.IsMade());
  const struct {
    UINT id;
    const char* argument;
    const char* shown;
  } cases[] = {
      {IDS_CODE_GENERATING, "Größe", "Generating the pseudo code of Größe..."},
      {IDS_PUBLISHING_WORLD, "Shop 100%", "Publishing world Shop 100%..."},
      {IDS_PROJECT_OPENED, "/w/Shop %s.kpx", "Opened /w/Shop %s.kpx"},
      {IDS_WB_SAVING_WORKBOOK, "Orders", "Saving workbook Orders..."},
  };
  for (const auto& c : cases) {
    SetStatusTextF(c.id, c.argument);
    EXPECT_EQ(main.Shown(), c.shown) << c.id;
  }
}

// The flag given to CreateBuiltInMethod decides the kind of method, not its name. The cast to
// KcBuiltInMethod holds only for the first kind, which is why IsBuiltIn is asserted before it.
TEST_F(Project, BuiltInMethodsTakeTheirSettingsAndAction) {
  KcMethodSource* source = document->CreateBuiltInMethod("OnClick", true);
  ASSERT_TRUE(source->IsBuiltIn());
  auto* method = static_cast<KcBuiltInMethod*>(source);
  EXPECT_EQ(std::string(method->GetName()), "OnClick");
  // An earlier setting, there to show that new ones replace the list and do not add to it.
  method->GetSettings().AddTail(new KcParamSetting("Old", PropertyNumber, nullptr));
  KcParamSettingDLP settings;
  settings.AddTail(new KcParamSetting("A", PropertyNumber, nullptr));
  settings.AddTail(new KcParamSetting("B", PropertyText, nullptr));
  auto* action = new KcActionDisplayToolTip;
  // The method takes over the settings and the action. The caller's list comes back empty, so
  // deleting the method is all the cleaning up needed.
  EXPECT_TRUE(document->SetBuiltInMethodActions(method, &settings, action));
  EXPECT_TRUE(settings.IsEmpty());
  ASSERT_EQ(method->GetSettings().GetCount(), 2);
  EXPECT_EQ(std::string(method->GetSettings().GetHead()->GetName()), "A");
  EXPECT_EQ(std::string(method->GetSettings().GetTail()->GetName()), "B");
  EXPECT_EQ(method->GetAction(), action);
  delete method;

  KcMethodSource* user = document->CreateBuiltInMethod("OnOpen", false);
  EXPECT_FALSE(user->IsBuiltIn());
  delete user;
}

TEST_F(Project, QueriesJoinAndLeaveTheProject) {
  ASSERT_TRUE(made);
  const CString first = document->MakeUniqueQueryName(CString());
  EXPECT_EQ(std::string(first), "Query1");
  auto* orders = new KcQuery(first);
  ASSERT_TRUE(document->AddQuery(orders));
  // The document holds the query from here on, and the test uses the pointer on the strength of
  // that until it takes a reference of its own further down.
  orders->Release();
  EXPECT_EQ(orders->GetDocument(), document);
  EXPECT_EQ(document->FindQuery("QUERY1"), orders);
  EXPECT_FALSE(document->IsQueryNameFree("query1"));
  // Every attempt counts, as with scenes; scene names do not take query
  // names.
  const struct {
    const char* base;
    // Letter case is ignored when looking for a clash but kept in the result: "query1" meets
    // Query1 and becomes "query2".
    const char* unique;
  } cases[] = {{"", "Query2"}, {"Sales", "Sales"}, {"query1", "query2"}, {"Scene1", "Scene1"}};
  for (const auto& c : cases) EXPECT_EQ(std::string(document->MakeUniqueQueryName(c.base)), c.unique) << c.base;

  // A taken name (case ignored) and null are refused without a message; a
  // blank name shows 17741.
  auto* again = new KcQuery("QUERY1");
  EXPECT_FALSE(document->AddQuery(again));
  EXPECT_FALSE(document->AddQuery(nullptr));
  EXPECT_TRUE(answers.boxes.empty());
  // The same object is used again with a blank name, so the different outcome is due to the name
  // alone.
  again->SetName(" \t");
  EXPECT_FALSE(document->AddQuery(again));
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_NE(answers.boxes[0].find("is not a valid name"), std::string::npos);
  again->Release();
  EXPECT_EQ(document->GetQueries()->GetCount(), 1);

  // A hint holds the queries it names (beside the project's list and the
  // query's component document).
  ASSERT_NE(orders->GetComponentDoc(), nullptr);
  {
    KcHintInsAxlQuery hint(document, orders);
    KcHintInsAxlQuery listHint(document, *document->GetQueries());
    EXPECT_EQ(hint.GetQueries().GetHead(), orders);
    EXPECT_EQ(listHint.GetQueries().GetCount(), 1);
    // AddRef returns the new count: the project's list, the component document, the two hints and
    // this call make five.
    EXPECT_EQ(orders->AddRef(), 5);
    orders->Release();
  }
  // The hints are gone, so the count is two plus this one. The reference is kept until the end of
  // the test, because the query is looked at again after it has left the project.
  EXPECT_EQ(orders->AddRef(), 3);

  // Taken out, the query leaves the document and the project is modified;
  // emptying the document lets go of the rest.
  EXPECT_TRUE(document->RemoveQuery(orders));
  EXPECT_EQ(orders->GetDocument(), nullptr);
  EXPECT_TRUE(document->IsModified());
  EXPECT_EQ(document->FindQuery("Query1"), nullptr);
  // Unlike orders, this query is not released after the add, so it outlives the emptied document.
  auto* kept = new KcQuery("Kept");
  ASSERT_TRUE(document->AddQuery(kept));
  document->DeleteContents();
  EXPECT_EQ(kept->GetDocument(), nullptr);
  EXPECT_TRUE(document->GetQueries()->IsEmpty());
  // The test's first reference and this one are all that is left, which shows that the document
  // gave up its own. Two releases follow to match.
  EXPECT_EQ(kept->AddRef(), 2);
  kept->Release();
  kept->Release();
  orders->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
