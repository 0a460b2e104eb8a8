// The undoable commands of a query: its parameters inserted, edited, pasted
// and deleted through their dialog operations, and queries deleted, renamed
// and added back, each undone and redone.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram_cmds.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/query/sql_view.h"
#include "client/korbench/tests/studio_test_support.h"
#include "platform/user/controls.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"
#include "sqlmodel/query_param.h"
#include "workbook/workbook.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;
using korvane::DialogAnswer;
using korvane::DialogControlValue;
using korvane::DialogQuery;
using korvane::ScopedModalResponder;

// Answers the parameter dialog with a name and a type, and the name dialog
// with the queued names and buttons; records boxes.
class Answers : public korvane::ModalResponder {
 public:
  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& dialog) override {
    if (dialog.templateId == IDD_RENAME && !names.empty()) {
      const auto [text, button] = names.front();
      names.pop_front();
      return DialogAnswer{{DialogControlValue::Text(IDC_RENAME_NAME, text)}, button};
    }
    if (dialog.templateId == IDD_QW_PARAMETERS) {
      if (!onParameters) return DialogAnswer{{}, IDCANCEL};
      onParameters(dialog.window);
      return DialogAnswer{{}, IDOK};
    }
    if (dialog.templateId != IDD_PARAMETER_ING) return std::nullopt;
    if (name.empty()) return DialogAnswer{{}, IDCANCEL};
    return DialogAnswer{{DialogControlValue::Text(IDC_PARAMETER_NAME, name),
                         DialogControlValue::Text(IDC_PARAMETER_TYPE, "integer")},
                        IDOK};
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
  std::string name;
  std::function<void(HWND)> onParameters;
  std::deque<std::pair<std::string, int>> names;
  std::vector<std::string> boxes;
};

class QueryCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Orders", "Stock"}) {
      auto* query = new KcQuery(name);
      ASSERT_TRUE(document.AddQuery(query));
      query->Release();
    }
    orders = document.FindQuery("Orders");
    orders->SetSql("select * from t where a = :who and b = :WHO and c = :whom");
    Component()->SetModifiedFlag(FALSE);
    document.SetModifiedFlag(FALSE);
  }
  CDocument* Component() const { return static_cast<CDocument*>(orders->GetComponentDoc()); }
  std::string Sql() const {
    CString text;
    orders->GetSqlText(text);
    return std::string(text);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (POSITION position = orders->GetParameters()->GetHeadPosition(); position != nullptr;)
      names.emplace_back(orders->GetParameters()->GetNext(position)->GetName());
    return names;
  }

  Answers answers;
  ScopedModalResponder installed{answers};
  KcProjectDoc document;
  KcQuery* orders = nullptr;
};

TEST_F(QueryCommands, ARenamedParameterRenamesItsMarkersAndTheUndoRenamesThemBack) {
  ASSERT_EQ(Names(), (std::vector<std::string>{"who", "whom"}));
  answers.name = "region";
  auto* command = new KcEditQueryParameterCmd(&document, orders, "who");
  EXPECT_FALSE(command->Do());  // the dialog operation does the work
  ASSERT_TRUE(command->RunDialog(nullptr));
  EXPECT_EQ(Sql(), "select * from t where a = :region and b = :region and c = :whom");
  EXPECT_EQ(orders->GetParameters()->GetHead()->GetType(), "integer");
  EXPECT_TRUE(Component()->IsModified());
  EXPECT_FALSE(document.IsModified());
  ASSERT_TRUE(command->Undo());
  EXPECT_EQ(Sql(), "select * from t where a = :who and b = :who and c = :whom");
  EXPECT_EQ(orders->GetParameters()->GetHead()->GetType(), "(literal)");
  EXPECT_FALSE(Component()->IsModified());
  ASSERT_TRUE(command->Redo());
  EXPECT_EQ(Names(), (std::vector<std::string>{"region", "whom"}));
  EXPECT_TRUE(Component()->IsModified());
  command->Release();
  // A cancelled dialog changes nothing; a missing parameter fails.
  answers.name.clear();
  EXPECT_FALSE(orders->EditParameter("region", nullptr));
  EXPECT_FALSE(orders->EditParameter("nothing", nullptr));
  EXPECT_EQ(Names(), (std::vector<std::string>{"region", "whom"}));
}

TEST_F(QueryCommands, ParametersAreInsertedPastedAndDeleted) {
  // Inserted through the dialog under the name the user gives it.
  answers.name = "limit";
  ASSERT_TRUE(orders->InsertParameter());
  EXPECT_EQ(Names(), (std::vector<std::string>{"who", "whom", "limit"}));
  EXPECT_TRUE(orders->GetParameters()->GetTail()->IsExplicitlyDefined());
  // A deleted parameter comes back at the end of the list.
  auto* deleted = new KcDeleteQueryParameterCmd(&document, orders, "WHO");
  ASSERT_TRUE(deleted->Delete());
  EXPECT_EQ(Names(), (std::vector<std::string>{"whom", "limit"}));
  ASSERT_TRUE(deleted->Undo());
  EXPECT_EQ(Names(), (std::vector<std::string>{"whom", "limit", "who"}));
  ASSERT_TRUE(deleted->Redo());
  EXPECT_EQ(Names(), (std::vector<std::string>{"whom", "limit"}));
  deleted->Release();
  // A pasted copy, undone.
  KcQueryParam copied("year", "integer", true);
  auto* pasted = new KcPasteQueryParameterCmd(&document, orders, &copied);
  ASSERT_TRUE(pasted->Paste());
  EXPECT_EQ(Names(), (std::vector<std::string>{"whom", "limit", "year"}));
  ASSERT_TRUE(pasted->Undo());
  EXPECT_EQ(Names(), (std::vector<std::string>{"whom", "limit"}));
  pasted->Release();
  auto* nothing = new KcPasteQueryParameterCmd(&document, orders, nullptr);
  EXPECT_FALSE(nothing->Paste());
  nothing->Release();
  // The query's own entry points record their commands in the project.
  EXPECT_TRUE(orders->DeleteParameter(orders->GetParameters()->GetHead()));
  EXPECT_EQ(Names(), (std::vector<std::string>{"limit"}));
}

// The whole list through the parameters dialog: a parameter renamed in
// another case and one added; undo gives the list before back and the
// component document its flag, redo the dialog's list.
TEST_F(QueryCommands, TheParameterListIsEditedInTheParametersDialog) {
  answers.onParameters = [](HWND window) {
    ::SetWindowTextA(::GetDlgItem(window, IDC_PARAMETER_NAME), "Who");
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_QW_SET_PARAMETER, BN_CLICKED), 0);
    ::SetWindowTextA(::GetDlgItem(window, IDC_PARAMETER_NAME), "minamt");
    ::SetWindowTextA(::GetDlgItem(window, IDC_PARAMETER_TYPE), "integer");
  };
  auto* command = new KcEditQueryParametersCmd(&document, orders);
  EXPECT_FALSE(command->Do());
  ASSERT_TRUE(command->RunDialog(nullptr));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Who", "whom", "minamt"}));
  EXPECT_EQ(orders->GetParameters()->GetTail()->GetType(), "integer");
  EXPECT_TRUE(Component()->IsModified());
  ASSERT_TRUE(command->Undo());
  EXPECT_EQ(Names(), (std::vector<std::string>{"who", "whom"}));
  EXPECT_FALSE(Component()->IsModified());
  ASSERT_TRUE(command->Redo());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Who", "whom", "minamt"}));
  EXPECT_TRUE(Component()->IsModified());
  command->Release();
  // Cancel changes nothing and records nothing.
  answers.onParameters = nullptr;
  EXPECT_FALSE(orders->EditParameters(nullptr));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Who", "whom", "minamt"}));
}

// SQL text edits without a view: the text before comes back on undo with
// its parameters, the component document gets its flag back, and redo
// gives the text after; a typing run keeps extending one command.
TEST_F(QueryCommands, SqlEditsAndTypingAreUndoneAndRedone) {
  const std::string before = Sql();
  auto* edit = new KcEditSqlCmd(&document, orders, IDS_CMD_TYPE_SQL);
  ASSERT_TRUE(edit->SaveBeforeState());
  orders->SetSql("select * from t where z = :limit");
  ASSERT_TRUE(edit->ApplyEdit());
  EXPECT_TRUE(Component()->IsModified());
  EXPECT_FALSE(document.IsModified());
  ASSERT_TRUE(edit->Undo());
  EXPECT_EQ(Sql(), before);
  EXPECT_EQ(Names(), (std::vector<std::string>{"who", "whom"}));
  EXPECT_FALSE(Component()->IsModified());
  EXPECT_FALSE(orders->HasValidDiagram());
  ASSERT_TRUE(edit->Redo());
  EXPECT_EQ(Sql(), "select * from t where z = :limit");
  EXPECT_EQ(Names(), (std::vector<std::string>{"limit"}));
  EXPECT_TRUE(Component()->IsModified());
  edit->Release();

  Component()->SetModifiedFlag(FALSE);
  auto* typing = new KcTypeSqlCmd(&document, orders);
  ASSERT_TRUE(typing->SaveBeforeState());
  orders->SetSql("s");
  ASSERT_TRUE(typing->ApplyEdit());
  orders->SetSql("se");
  ASSERT_TRUE(typing->SaveAfterState());
  ASSERT_TRUE(typing->Undo());
  EXPECT_EQ(Sql(), "select * from t where z = :limit");
  EXPECT_FALSE(Component()->IsModified());
  ASSERT_TRUE(typing->Redo());
  EXPECT_EQ(Sql(), "se");
  typing->Release();
}

// Each page of a query's frame undoes its own kind of step besides the
// query's shared ones: an SQL edit (kind 8) is never undone from the
// designer, nor a designer step (kind 7) from the SQL page; a parameter
// step and a deletion of a query are undone from both.
TEST_F(QueryCommands, EachPageUndoesItsOwnKindOfStepAndTheSharedOnes) {
  KcQueryDiagramUndoMgr designer;
  KcSqlEditorUndoMgr sqlPage;
  designer.SetQuery(orders);
  sqlPage.SetQuery(orders);
  KcCommand* commands[] = {new KcEditSqlCmd(&document, orders, IDS_CMD_TYPE_SQL), new KcTypeSqlCmd(&document, orders),
                           new KcQDViewRowCmd(&document, orders, 0, IDS_CMD_AGGREGATE_ROW),
                           new KcInsertQueryParameterCmd(&document, orders, "p"),
                           new KcDeleteQueryCmd(&document, document.FindQuery("Stock"))};
  struct Case {
    bool designer, sqlPage;
  } cases[] = {{false, true}, {false, true}, {true, false}, {true, true}, {true, true}};
  for (size_t at = 0; at < std::size(cases); ++at) {
    EXPECT_TRUE(designer.AcceptsCommand(commands[at])) << at;
    EXPECT_TRUE(sqlPage.AcceptsCommand(commands[at])) << at;
    EXPECT_EQ(designer.CanUndoHere(commands[at]), cases[at].designer) << at;
    EXPECT_EQ(sqlPage.CanUndoHere(commands[at]), cases[at].sqlPage) << at;
    // The command manager's availability test is the page's rule.
    EXPECT_EQ(designer.IsCommandAvailable(commands[at]), cases[at].designer) << at;
  }
  for (KcCommand* command : commands) command->Release();
}

TEST_F(QueryCommands, QueriesAreDeletedRenamedAndAddedBack) {
  KcQuery* stock = document.FindQuery("Stock");
  auto* deleted = new KcDeleteQueryCmd(&document, *document.GetQueries());
  ASSERT_TRUE(deleted->Do());
  EXPECT_TRUE(document.GetQueries()->IsEmpty());
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(orders->GetDocument(), nullptr);
  ASSERT_TRUE(deleted->Undo());
  EXPECT_EQ(document.FindQuery("orders"), orders);
  EXPECT_EQ(document.FindQuery("stock"), stock);
  EXPECT_FALSE(document.IsModified());
  ASSERT_TRUE(deleted->Redo());
  EXPECT_EQ(document.GetQueries()->GetCount(), 0);
  ASSERT_TRUE(deleted->Undo());
  deleted->Release();

  // Any name that is not blank and not another query's is accepted. The
  // command keeps both documents' flags of its construction.
  document.SetModifiedFlag(FALSE);
  Component()->SetModifiedFlag(FALSE);
  auto* renamed = new KcRenameQueryCmd(&document, orders);
  EXPECT_FALSE(renamed->ValidateName(" \t"));
  EXPECT_FALSE(renamed->ValidateName("STOCK"));
  EXPECT_TRUE(renamed->ValidateName("ORDERS"));
  EXPECT_TRUE(renamed->ValidateName("2 bad names"));
  ASSERT_EQ(answers.boxes.size(), 2u);
  EXPECT_NE(answers.boxes[0].find("is not a valid name"), std::string::npos);
  EXPECT_EQ(answers.boxes[1], "The query 'STOCK' already exists. Please choose another name.");
  EXPECT_FALSE(renamed->RenameTo("Orders"));
  ASSERT_TRUE(renamed->RenameTo("Sales"));
  EXPECT_EQ(orders->GetName(), "Sales");
  EXPECT_TRUE(document.IsModified());
  EXPECT_TRUE(Component()->IsModified());
  ASSERT_TRUE(renamed->Undo());
  EXPECT_EQ(orders->GetName(), "Orders");
  EXPECT_FALSE(document.IsModified());
  EXPECT_FALSE(Component()->IsModified());
  ASSERT_TRUE(renamed->Redo());
  EXPECT_EQ(document.FindQuery("sales"), orders);
  renamed->Release();
  // The project refuses another query's name, and one not of the project.
  EXPECT_FALSE(document.RenameQuery(orders, "stock"));
  auto* loose = new KcQuery("Loose");
  EXPECT_FALSE(document.RenameQuery(loose, "Other"));

  // A given query added, and taken out again by the undo.
  auto* inserted = new KcInsertQueryCmd(&document, loose, false);
  ASSERT_TRUE(inserted->Do());
  EXPECT_EQ(document.FindQuery("loose"), loose);
  ASSERT_TRUE(inserted->Undo());
  EXPECT_EQ(document.FindQuery("loose"), nullptr);
  ASSERT_TRUE(inserted->Redo());
  EXPECT_EQ(document.GetQueries()->GetCount(), 3);
  inserted->Release();
  loose->Release();
}

TEST_F(QueryCommands, NewQueriesAndRenamesTakeTheNamesTheirDialogAccepts) {
  // Typed SQL needs no workbook; a name another query has is refused in the
  // dialog, which stays until a free one is given.
  answers.names = {{"stock", IDOK}, {" Sales ", IDOK}};
  KcQuery* made = document.InsertQuery(CString(), nullptr, KcInsertQueryCmd::TypedSql, true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetName(), "Sales");
  EXPECT_EQ(document.FindQuery("sales"), made);
  EXPECT_EQ(answers.boxes, std::vector<std::string>{"The query 'stock' already exists. Please choose another name."});
  // Cancel, and a diagram, a wizard or a host query without a workbook,
  // make nothing and say nothing. Asking
  // for the method is the new-query dialog's (query_wizard_script_test).
  answers.boxes.clear();
  answers.names = {{"Other", IDCANCEL}};
  for (int method : {KcInsertQueryCmd::TypedSql, KcInsertQueryCmd::Diagram, KcInsertQueryCmd::SimpleWizard,
                     KcInsertQueryCmd::AdvancedWizard, KcInsertQueryCmd::JovQuery})
    EXPECT_EQ(document.InsertQuery(CString(), nullptr, method, true), nullptr) << method;
  EXPECT_EQ(document.GetQueries()->GetCount(), 3);
  EXPECT_TRUE(answers.boxes.empty());

  auto* inserted = new KcInsertQueryCmd(&document, "Extra", nullptr, KcInsertQueryCmd::TypedSql, true);
  answers.names = {{"Extra", IDOK}};
  ASSERT_TRUE(inserted->Do());
  EXPECT_EQ(inserted->GetView(), 2) << "typed SQL shows its text";
  EXPECT_FALSE(inserted->GetOpenFrame()) << "no data frame to open";
  ASSERT_TRUE(inserted->Undo());
  EXPECT_EQ(document.FindQuery("Extra"), nullptr);
  ASSERT_TRUE(inserted->Redo());
  EXPECT_NE(document.FindQuery("Extra"), nullptr);
  inserted->Release();

  // A diagram over a workbook opens in the diagram view; its undo takes the
  // query out and the redo brings the same query back.
  KcWorkbook workbook;
  workbook.SetDisplayName("lite");
  auto* drawn = new KcInsertQueryCmd(&document, CString(), &workbook, KcInsertQueryCmd::Diagram, true);
  answers.names = {{"Drawn", IDOK}};
  ASSERT_TRUE(drawn->Do());
  EXPECT_EQ(drawn->GetView(), 1);
  KcQuery* diagram = document.FindQuery("Drawn");
  ASSERT_NE(diagram, nullptr);
  EXPECT_EQ(diagram->GetWorkbook(), &workbook);
  ASSERT_TRUE(drawn->Undo());
  EXPECT_EQ(document.FindQuery("Drawn"), nullptr);
  ASSERT_TRUE(drawn->Redo());
  EXPECT_EQ(document.FindQuery("Drawn"), diagram);
  ASSERT_TRUE(drawn->Undo());
  drawn->Release();

  // The rename dialog: its name after the command's check; Cancel renames
  // nothing.
  document.SetModifiedFlag(FALSE);
  auto* renamed = new KcRenameQueryCmd(&document, orders);
  answers.names = {{"Invoices", IDOK}};
  ASSERT_TRUE(renamed->Do());
  EXPECT_EQ(orders->GetName(), "Invoices");
  EXPECT_TRUE(document.IsModified());
  EXPECT_TRUE(Component()->IsModified());
  ASSERT_TRUE(renamed->Undo());
  EXPECT_EQ(orders->GetName(), "Orders");
  renamed->Release();
  auto* cancelled = new KcRenameQueryCmd(&document, orders);
  answers.names = {{"Never", IDCANCEL}};
  EXPECT_FALSE(cancelled->Do());
  EXPECT_EQ(orders->GetName(), "Orders");
  cancelled->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
