// The element-action dialog made in the test's own process on a new world:
// the perform-action page's kinds and pages, a page made again from its
// held action, the SQL page's connections, message texts and created result
// parameter, the set-values grid's name rules, and switching the object
// while a page holds changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/actions/action_pages.h"
#include "client/korbench/actions/display_tool_tip_action.h"
#include "client/korbench/actions/event_action_page.h"
#include "client/korbench/actions/event_methods_dlg.h"
#include "client/korbench/actions/event_settings_page.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/tests/project_test_support.h"
#include "common/dblink/conn_info.h"
#include "gpk/props/variable.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/ole/com.h"
#include "platform/user/dialog.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

std::string Text(HWND window) {
  char text[256] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

std::vector<std::string> Items(HWND combo) {
  std::vector<std::string> items;
  const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    char text[256] = {};
    ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

class EventMethodsDialog : public korbench_test::ProjectFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(made);
    other = document->InsertNewDrawing("Other", false);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(document->InsertParameter(other, "Region", false), nullptr);
    level = Scene("Scene1")->GetLevelAt(0);
    KcDrawingNode* square = KcRectangleNodeFactory::CreateRectangleNode(nullptr, 0, 0, 1, 1, RGB(255, 0, 0));
    square->SetName("Square");
    level->AddNode(square);
    square->Release();
  }
  // The dialog, modeless, on Scene1's level; null when it cannot be made.
  KcEventMethodsDlg* Open() {
    dialog = std::make_unique<KcEventMethodsDlg>(nullptr, document, level, nullptr, nullptr);
    if (!dialog->Create(IDD_EVENT_METHODS, nullptr)) return nullptr;
    return dialog.get();
  }
  void TearDown() override {
    if (dialog != nullptr && dialog->GetSafeHwnd() != nullptr) dialog->DestroyWindow();
    dialog.reset();
  }
  HWND PageItem(KcEmbeddedDialogWnd* page, int id) const { return ::GetDlgItem(page->GetSafeHwnd(), id); }

  KcDrawing* other = nullptr;
  KcDrawingLevel* level = nullptr;
  std::unique_ptr<KcEventMethodsDlg> dialog;
};

TEST_F(EventMethodsDialog, TheKindsOfferTheirPagesAndAPageIsMadeAgainFromItsAction) {
  ASSERT_NE(Open(), nullptr);
  KcEventActionPpg* page = dialog->GetActionPage();
  const HWND kinds = PageItem(page, IDC_ACTION_KIND);
  // The items and their type ids: the tool tip's 6 is skipped.
  const int expected[] = {0, 1, 2, 3, 4, 5, 7, 8, 9};
  ASSERT_EQ(::SendMessageA(kinds, CB_GETCOUNT, 0, 0), 9);
  for (int item = 0; item < 9; ++item)
    EXPECT_EQ(::SendMessageA(kinds, CB_GETITEMDATA, static_cast<WPARAM>(item), 0), expected[item]) << item;
  for (const int none : {0, 4, 6, 8}) EXPECT_EQ(page->GetPageForKind(none), nullptr) << none;
  for (const int some : {1, 2, 3, 5, 7, 9}) EXPECT_NE(page->GetPageForKind(some), nullptr) << some;

  // None, exit wormhole and print scene show no page.
  const struct {
    int kind;
    int type;
  } bare[] = {{0, 0}, {4, KcAction::ExitWormhole}, {8, KcAction::PrintScene}};
  for (const auto& c : bare) {
    ASSERT_TRUE(page->SelectKind(c.kind));
    ASSERT_TRUE(page->ShowPageForKind(c.kind));
    EXPECT_EQ(page->GetShownPage(), nullptr);
    KcAction* action = nullptr;
    ASSERT_TRUE(page->GetAction(action));
    EXPECT_EQ(action != nullptr ? static_cast<int>(action->GetType()) : 0, c.type);
    delete action;
  }

  // A tool tip selects nothing, shows nothing and is kept as it is.
  KcActionDisplayToolTip tip;
  page->SetAction(&tip);
  EXPECT_EQ(::SendMessageA(kinds, CB_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(page->GetShownPage(), nullptr);
  KcAction* kept = nullptr;
  ASSERT_TRUE(page->GetAction(kept));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetType(), KcAction::DisplayToolTip);
  delete kept;

  // A jump to Other; another kind, then the jump again: a new window that
  // shows the held action.
  KcActionJump jump;
  jump.SetScene(new KcStringPropValue(CString("Other")));
  jump.SetViewpoint(new KcStringPropValue(CString("Default")));
  page->SetAction(&jump);
  ASSERT_NE(page->GetShownPage(), nullptr);
  const HWND first = page->GetShownPage()->GetSafeHwnd();
  EXPECT_EQ(Text(PageItem(page->GetShownPage(), IDC_JUMP_SCENE)), "Other");
  ASSERT_TRUE(page->SelectKind(KcAction::ExecSql));
  ASSERT_TRUE(page->ShowPageForKind(KcAction::ExecSql));
  EXPECT_FALSE(::IsWindowVisible(first));
  ASSERT_TRUE(page->SelectKind(KcAction::Jump));
  ASSERT_TRUE(page->ShowPageForKind(KcAction::Jump));
  EXPECT_FALSE(::IsWindow(first));
  EXPECT_EQ(Text(PageItem(page->GetShownPage(), IDC_JUMP_SCENE)), "Other");
  // Another scene: its parameters in the grid.
  auto* jumpPage = dynamic_cast<KcActionJumpPpg*>(page->GetShownPage());
  ASSERT_NE(jumpPage, nullptr);
  EXPECT_NE(jumpPage->GetGrid().GetStyle() & WS_VISIBLE, 0u);
  EXPECT_FALSE(jumpPage->GetGrid().IsFreeNames());
  ASSERT_EQ(jumpPage->GetGrid().GetItemCount(), 1);
  EXPECT_EQ(std::string(jumpPage->GetGrid().GetItemText(0, 0)), "Region");

  // A name that is no scene: free names, where Insert starts a row showing
  // "***" and Escape takes it away again.
  KcSceneParamGridCtrl& grid = jumpPage->GetGrid();
  ::SendMessageA(PageItem(jumpPage, IDC_JUMP_SCENE), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ::SetWindowTextA(PageItem(jumpPage, IDC_JUMP_SCENE), "Nowhere");
  jumpPage->SendMessage(0x1400, IDC_JUMP_SCENE, 0);
  EXPECT_TRUE(grid.IsFreeNames());
  EXPECT_EQ(grid.GetItemCount(), 0);
  MSG insert{grid.GetSafeHwnd(), WM_KEYDOWN, VK_INSERT, 0, 0, {}};
  EXPECT_TRUE(grid.PreTranslateMessage(&insert));
  ASSERT_EQ(grid.GetItemCount(), 1);
  EXPECT_EQ(std::string(grid.GetItemText(0, 0)), "***");
  grid.OnEditCancel();
  EXPECT_EQ(grid.GetItemCount(), 0);
  // The edited scene: no grid, and a jump without settings.
  ::SetWindowTextA(PageItem(jumpPage, IDC_JUMP_SCENE), "Scene1");
  jumpPage->SendMessage(0x1400, IDC_JUMP_SCENE, 0);
  EXPECT_EQ(grid.GetStyle() & WS_VISIBLE, 0u);
}

// The SQL page lists the project's ODBC connection and the host connection
// its action names (kept on saving), splits the message texts at "$*$", and
// creates a typed result parameter as a global boolean (hint 13).
TEST_F(EventMethodsDialog, TheSqlPageKeepsItsConnectionAndCreatesTheResultParameter) {
  document->AddConnInfo(new KcDbConnInfoODBC("Demo", "KorvaneDemo", "", "", ""));
  document->AddConnInfo(new KcDbConnInfoJov("Host", "HostSource", "", "", ""));
  ASSERT_NE(Open(), nullptr);
  KcEventActionPpg* page = dialog->GetActionPage();
  KcActionExecSql sql;
  sql.SetConnectionName("Host");
  sql.SetSql(new KcStringPropValue(CString("delete from T")));
  sql.SetMessageText(new KcStringPropValue(CString("done$*$not done: $(1)")));
  page->SetAction(&sql);
  auto* sqlPage = dynamic_cast<KcActionExecSqlPpg*>(page->GetShownPage());
  ASSERT_NE(sqlPage, nullptr);
  const HWND connections = PageItem(sqlPage, IDC_SQL_CONNECTION);
  EXPECT_EQ(Items(connections), (std::vector<std::string>{"HostSource (Host)", "KorvaneDemo (Demo)"}));
  EXPECT_EQ(Text(connections), "HostSource (Host)");
  EXPECT_EQ(Text(PageItem(sqlPage, IDC_SQL_SUCCESS_TEXT)), "done");
  EXPECT_EQ(Text(PageItem(sqlPage, IDC_SQL_FAILURE_TEXT)), "not done: $(1)");

  ::CheckDlgButton(sqlPage->GetSafeHwnd(), IDC_SQL_STORE_RESULT, BST_CHECKED);
  ::CheckDlgButton(sqlPage->GetSafeHwnd(), IDC_SQL_SHOW_MESSAGE, BST_CHECKED);
  ::SetWindowTextA(PageItem(sqlPage, IDC_SQL_RESULT_PARAMETER), "Done");
  answers.boxButtons = {IDYES};
  view.hints.clear();
  ASSERT_TRUE(sqlPage->SaveAction());
  ASSERT_FALSE(answers.boxes.empty());
  EXPECT_EQ(answers.boxes.back(), "The result parameter does not exist. Create it?");
  const KcVariable* created = document->GetGlobalParameters()->GetVariable("Done");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetDataType(), SFBool);
  EXPECT_EQ(view.Numbers(), std::vector<int>{13});
  const auto* saved = dynamic_cast<const KcActionExecSql*>(sqlPage->GetHeldAction());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(std::string(saved->GetConnectionName()), "Host");
  EXPECT_EQ(std::string(saved->GetMessageText()->GetText()), "done$*$not done: $(1)");
  EXPECT_EQ(std::string(saved->GetResultParameter()->GetText()), "Done");
  EXPECT_EQ(std::string(saved->GetResultScope()->GetText()), "Global Parameters");

  // A name not wanted: no parameter, nothing saved.
  ::SetWindowTextA(PageItem(sqlPage, IDC_SQL_RESULT_PARAMETER), "Later");
  answers.boxButtons = {IDNO};
  EXPECT_FALSE(sqlPage->SaveAction());
  EXPECT_EQ(document->GetGlobalParameters()->GetVariable("Later"), nullptr);
}

// A database the studio has open under a data source that no connection of
// the project names is offered as a new connection (17176); one that a
// connection names is not offered twice.
TEST_F(EventMethodsDialog, TheSqlPageOffersADatabaseOpenWithoutAConnection) {
  KcDbConnInfoODBC loose("Loose", "LooseSource", "", "", "");
  KcDbConnInfoODBC named("Again", "KorvaneDemo", "", "", "");
  KcKorbenchApp studio("korbench_tests");
  document->AddConnInfo(new KcDbConnInfoODBC("Demo", "KorvaneDemo", "", "", ""));
  studio.GetDbmsManager()->AddDbms(new KcDbms(&loose));
  studio.GetDbmsManager()->AddDbms(new KcDbms(&named));
  ASSERT_NE(Open(), nullptr);
  KcEventActionPpg* page = dialog->GetActionPage();
  ASSERT_TRUE(page->SelectKind(KcAction::ExecSql));
  ASSERT_TRUE(page->ShowPageForKind(KcAction::ExecSql));
  auto* sqlPage = dynamic_cast<KcActionExecSqlPpg*>(page->GetShownPage());
  ASSERT_NE(sqlPage, nullptr);
  const HWND connections = PageItem(sqlPage, IDC_SQL_CONNECTION);
  EXPECT_EQ(Items(connections), (std::vector<std::string>{"KorvaneDemo (Demo)", "LooseSource (new connection)"}));
  // The project's own connection is preselected.
  EXPECT_EQ(Text(connections), "KorvaneDemo (Demo)");
  dialog->DestroyWindow();
}

// Test runs the typed script with the named 3D control of the edited
// object's class added to it; without that class the name is unknown.
TEST_F(EventMethodsDialog, TheScriptTestAddsTheNamed3DControl) {
  CoInitialize(nullptr);
  AfxEnableControlContainer();
  ASSERT_NE(Open(), nullptr);
  KcEventActionPpg* page = dialog->GetActionPage();
  ASSERT_TRUE(page->SelectKind(KcAction::ExecScript));
  ASSERT_TRUE(page->ShowPageForKind(KcAction::ExecScript));
  auto* scriptPage = dynamic_cast<KcActionExecScriptPpg*>(page->GetShownPage());
  ASSERT_NE(scriptPage, nullptr);
  ::SetWindowTextA(PageItem(scriptPage, IDC_ACTION_TEXT), "if (typeof Words == \"undefined\") throw \"no control\";");
  ::SetWindowTextA(PageItem(scriptPage, IDC_SCRIPT_OBJECT_NAME), "Words");
  const struct {
    int classId;
    bool ran;
  } cases[] = {{320, true}, {321, true}, {0, false}, {323, false}};
  for (const auto& c : cases) {
    answers.boxes.clear();
    scriptPage->SetObjectClassId(c.classId);
    EXPECT_EQ(scriptPage->OnTest(), c.ran) << c.classId;
    ASSERT_EQ(answers.boxes.size(), 1u) << c.classId;
    EXPECT_EQ(answers.boxes[0] == "The script ran successfully.", c.ran) << answers.boxes[0];
  }
  CoUninitialize();
}

// Saving again keeps what a page cannot offer: the shell's verb Print, a
// wormhole name in quotes holding a double quote (one without becomes a
// string formula).
TEST_F(EventMethodsDialog, PagesKeepWhatTheyCannotOfferWhenSavedAgain) {
  ASSERT_NE(Open(), nullptr);
  KcEventActionPpg* page = dialog->GetActionPage();
  KcActionShellExc shell;
  shell.SetCommandLine(new KcStringPropValue(CString("/tmp/report.pdf")));
  shell.SetVerb(new KcStringPropValue(CString("Print")));
  page->SetAction(&shell);
  ASSERT_NE(page->GetShownPage(), nullptr);
  const HWND verbs = PageItem(page->GetShownPage(), IDC_SHELL_VERB);
  EXPECT_EQ(Items(verbs), (std::vector<std::string>{"Open", "Print"}));
  EXPECT_EQ(Text(verbs), "Print");
  ASSERT_TRUE(page->GetShownPage()->SaveAction());
  const auto* saved = dynamic_cast<const KcActionShellExc*>(page->GetShownPage()->GetHeldAction());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(std::string(saved->GetVerb()->GetText()), "Print");

  const struct {
    const char* stored;
    const char* shown;
  } names[] = {{"'W'", "=\"W\""}, {"\"W\"", "=\"W\""}, {"'a\"b'", "'a\"b'"}, {"W", "W"}};
  for (const auto& c : names) {
    KcActionEnterWormhole enter;
    enter.SetWormholeName(new KcStringPropValue(CString(c.stored)));
    page->SetAction(&enter);
    auto* wormholePage = dynamic_cast<KcActionWormholePpg*>(page->GetShownPage());
    ASSERT_NE(wormholePage, nullptr);
    EXPECT_EQ(std::string(wormholePage->GetWormholeText()), c.shown) << c.stored;
    ASSERT_TRUE(wormholePage->SaveAction()) << c.stored;
  }
}

// Names the set-values grid takes and refuses, and a setting loaded without
// value that GetSettings leaves out.
TEST_F(EventMethodsDialog, TheSettingsGridChecksNamesAndKeepsOnlyValuedSettings) {
  ASSERT_NE(Open(), nullptr);
  KcEventSettingsGridCtrl& grid = dialog->GetSettingsPage()->GetGrid();
  const struct {
    const char* name;
    bool settable;
    const char* error;
  } cases[] = {
      {"ViewerX", true, ""},
      {"Square", false, "'Square' is a read-only identifier that cannot be changed at run time."},
      {"Nope", false, "Error: unknown identifier 'Nope'"},
      {"Order Date", false,
       "'Order Date' is not a valid identifier name: identifiers must begin with a letter or '_' and continue with "
       "letters, digits and '_'."},
  };
  for (const auto& c : cases) {
    KeFieldType type = SFString;
    CString error;
    EXPECT_EQ(grid.ClassifyName(c.name, type, error), c.settable) << c.name;
    EXPECT_EQ(std::string(error), c.error) << c.name;
  }

  KcParamSettingDLP loaded;
  loaded.AddTail(new KcParamSetting("ViewerX", PropertyNumber, nullptr));
  loaded.AddTail(new KcParamSetting("ViewerY", PropertyNumber, new KcNumericPropValue(2.0)));
  ASSERT_TRUE(dialog->GetSettingsPage()->LoadSettings(&loaded));
  EXPECT_EQ(grid.GetItemCount(), 2);
  EXPECT_FALSE(dialog->GetSettingsPage()->IsModified());
  KcParamSettingDLP settings;
  ASSERT_TRUE(dialog->GetSettingsPage()->GetSettings(&settings));
  ASSERT_EQ(settings.GetCount(), 1);
  EXPECT_EQ(std::string(settings.GetHead()->GetName()), "ViewerY");
  settings.DeleteAll();
  loaded.DeleteAll();
}

// Another object while a page holds changes asks 17855: Cancel keeps the
// object, No takes the new one (its Click chosen again).
TEST_F(EventMethodsDialog, ChangingTheObjectWithChangesAsksFirst) {
  ASSERT_NE(Open(), nullptr);
  const HWND objects = ::GetDlgItem(dialog->GetSafeHwnd(), IDC_EVENT_OBJECT);
  const HWND events = ::GetDlgItem(dialog->GetSafeHwnd(), IDC_EVENT_NAME);
  KcPropertyBag* scene = dialog->GetCurrentObject();
  ASSERT_EQ(scene, static_cast<KcPropertyBag*>(Scene("Scene1")));
  const LRESULT click = ::SendMessageA(events, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Click"));
  ASSERT_GE(click, 0);
  ::SendMessageA(events, CB_SETCURSEL, static_cast<WPARAM>(click), 0);
  dialog->SendMessage(0x1400, IDC_EVENT_NAME, 0);
  ASSERT_EQ(std::string(dialog->GetCurrentEvent()->GetName()), "Click");
  const LRESULT square = ::SendMessageA(objects, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Square"));
  ASSERT_GE(square, 0);

  dialog->GetActionPage()->SetModified(true);
  ::SendMessageA(objects, CB_SETCURSEL, static_cast<WPARAM>(square), 0);
  answers.boxButtons = {IDCANCEL};
  dialog->SendMessage(0x1400, IDC_EVENT_OBJECT, 0);
  ASSERT_FALSE(answers.boxes.empty());
  EXPECT_EQ(answers.boxes.back(), "Do you want to save the changes to the action of Scene1?");
  EXPECT_EQ(dialog->GetCurrentObject(), scene);
  EXPECT_EQ(dialog->GetSelectedObject(), scene);
  EXPECT_TRUE(dialog->GetActionPage()->IsModified());

  ::SendMessageA(objects, CB_SETCURSEL, static_cast<WPARAM>(square), 0);
  answers.boxButtons = {IDNO};
  dialog->SendMessage(0x1400, IDC_EVENT_OBJECT, 0);
  EXPECT_NE(dialog->GetCurrentObject(), scene);
  EXPECT_EQ(std::string(dialog->GetCurrentEvent()->GetName()), "Click");
  EXPECT_FALSE(dialog->GetActionPage()->IsModified());
}

}  // namespace KORVANE_FILE_NAMESPACE
