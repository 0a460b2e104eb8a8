// The workbook tree of the studio's Workbooks page: the layout rules of a
// workbook's subtree (owners, the Data label, the sort types), the expand
// rules, an owner item going with its last table, hint-free deletion and
// undo through the document, the name helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/tests/studio_data_support.h"
#include "client/korbench/workbook/import_wizard.h"
#include "client/korbench/workbook/workbook_cmds.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_jov.h"
#include "workbook/workbook_query.h"
#include "workbook/workbook_routines.h"

namespace KORVANE_FILE_NAMESPACE {

// Two blanks per depth, the text, "+" when expanded.
void Write(KcWorkbookTree& tree, HTREEITEM item, int depth, std::string& out) {
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    out += std::string(static_cast<size_t>(2 * depth), ' ') + tree.GetItemText(item).GetString();
    if ((tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0) out += " +";
    out += "\n";
    Write(tree, tree.GetChildItem(item), depth + 1, out);
  }
}

void AddTable(KcWorkbook& workbook, const char* owner, const char* name, enumTableType type = TT_TABLE) {
  auto* table = new KcWorkbookTable;
  table->SetOwner(owner);
  table->SetName(name);
  table->SetType(type);
  auto* column = new KcWorkbookColumn;
  column->SetName("c");
  column->SetParentTable(table);
  table->AddColumn(column);
  workbook.AddTable(table);
}

class WorkbookTreeTest : public korbench_test::StudioDataTest {
 protected:
  KcWorkbookTree& Tree() { return *App().GetWorkbookTree(); }
  // The workbook written to a file of the test's and opened in the tree.
  KcWorkbookBase* Open(KcWorkbook& workbook, const char* name) {
    const std::string path = folder.File(name);
    EXPECT_TRUE(KcWorkbookTree::WriteWorkbookFile(&workbook, path.c_str()));
    return Tree().OpenWorkbookFile(path.c_str());
  }
  std::string Text() {
    std::string out;
    Write(Tree(), Tree().GetRootItem(), 0, out);
    return out;
  }
};

TEST_F(WorkbookTreeTest, OwnersDataLabelAndSortTypeShapeTheSubtree) {
  ASSERT_NE(Tree().GetSafeHwnd(), nullptr);
  KcWorkbook owned;
  owned.GetWorkbookPrefs()->SetShowOwners(true);
  owned.GetWorkbookPrefs()->SetShowTypes(false);
  owned.GetWorkbookPrefs()->SetShowFunctions(false);
  AddTable(owned, "zed", "t1");
  AddTable(owned, "", "alone");
  AddTable(owned, "ann", "t2");
  AddTable(owned, "zed", "t3");
  ASSERT_NE(Open(owned, "owned.kwb"), nullptr);
  // Owners first, expanded; then the ownerless table, whose row stops the
  // expanding.
  EXPECT_EQ(Text(),
            "owned +\n"
            "  Data +\n"
            "    ann +\n"
            "      t2\n"
            "        c\n"
            "    zed +\n"
            "      t1\n"
            "        c\n"
            "      t3\n"
            "        c\n"
            "    alone\n"
            "      c\n");

  KcWorkbook flat;
  flat.GetWorkbookPrefs()->SetShowDataNode(false);
  flat.GetWorkbookPrefs()->SetShowTypes(false);
  flat.GetWorkbookPrefs()->SetShowFunctions(false);
  flat.GetWorkbookPrefs()->SetSortType(WST_TYPE);
  AddTable(flat, "", "b");
  AddTable(flat, "", "a1", TT_VIEW);
  AddTable(flat, "", "A");
  KcWorkbookBase* opened = Open(flat, "flat.kwb");
  ASSERT_NE(opened, nullptr);
  // Without the Data label the tables hang under the workbook; sorted by
  // their text the view stands between A and b.
  const std::string text = Text();
  EXPECT_NE(text.find("flat +\n  A\n    c\n  a1\n    c\n  b\n    c\n"), std::string::npos) << text;
  EXPECT_EQ(App().GetWorkbookManager()->GetCurrentWorkbook(), opened);
}

TEST_F(WorkbookTreeTest, DeletingAnOwnersLastTableTakesTheOwnerAndUndoBringsItBack) {
  KcWorkbook workbook;
  workbook.GetWorkbookPrefs()->SetShowOwners(true);
  workbook.GetWorkbookPrefs()->SetShowTypes(false);
  workbook.GetWorkbookPrefs()->SetShowFunctions(false);
  AddTable(workbook, "ann", "only");
  AddTable(workbook, "bob", "one");
  AddTable(workbook, "bob", "two");
  const std::string path = folder.File("owners.kwb");
  ASSERT_TRUE(KcWorkbookTree::WriteWorkbookFile(&workbook, path.c_str()));
  // The application of the tests makes no document templates by itself.
  if (App().FindWorkbookDocTemplate() == nullptr) App().AddDocTemplate(new KcWorkbookDocTemplate);
  auto* document = dynamic_cast<KcWorkbookDocument*>(App().OpenDocumentFile(path.c_str()));
  ASSERT_NE(document, nullptr);
  auto* opened = static_cast<KcWorkbook*>(document->GetWorkbook());

  Tree().SelectItem(Tree().FindTableItem(opened->FindTable("ann", "only")));
  ASSERT_TRUE(Tree().DeleteSelectedItem());
  Tree().SelectItem(Tree().FindTableItem(opened->FindTable("bob", "one")));
  ASSERT_TRUE(Tree().DeleteSelectedItem());
  EXPECT_EQ(Text(), "owners +\n  Data +\n    bob +\n      two\n        c\n");
  EXPECT_TRUE(document->IsModified());
  EXPECT_EQ(opened->GetTableCount(), 1);

  KcCommandMgr* history = GetStudioCommandMgr();
  ASSERT_EQ(history->GetUndoList().GetCount(), 2);
  ASSERT_TRUE(history->Undo(history->GetUndoList().GetTail()));
  ASSERT_TRUE(history->Undo(history->GetUndoList().GetTail()));
  EXPECT_EQ(opened->GetTableCount(), 3);
  const std::string text = Text();
  // The owner item comes back with its table, opened to show it.
  EXPECT_NE(text.find("    ann +\n      only\n        c\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    bob +\n      one\n        c\n      two\n"), std::string::npos) << text;
  // Redo finds the table by its names again.
  ASSERT_TRUE(history->Redo(history->GetRedoList().GetTail()));
  EXPECT_EQ(opened->FindTable("ann", "only"), nullptr);

  document->OnCloseDocument();
  EXPECT_EQ(Tree().GetRootItem(), nullptr);
  EXPECT_EQ(App().GetWorkbookManager()->GetCurrentWorkbook(), nullptr);
}

TEST_F(WorkbookTreeTest, NamesOfNewWorkbooksAndTheNameRules) {
  KcWorkbook first, second, fourth;
  ASSERT_NE(Open(first, "Workbook1.kwb"), nullptr);
  ASSERT_NE(Open(second, "WORKBOOK2.kwb"), nullptr);
  ASSERT_NE(Open(fourth, "workbook4.kwb"), nullptr);
  EXPECT_EQ(NextWorkbookName(Tree()), "Workbook3");

  const struct {
    const char* name;
    bool valid;
  } names[] = {{"sales", true}, {"", false},     {"a#b", false}, {"a%b", false},
               {"a;b", false},  {"a/b", false},  {"a\\b", false}, {"Straße 2", true}};
  for (const auto& name : names) EXPECT_EQ(IsValidWorkbookName(name.name), name.valid) << name.name;
  EXPECT_TRUE(IsDefaultWorkbookName("NEW_WORKBOOK"));
  EXPECT_FALSE(IsDefaultWorkbookName("new_workbook"));
  EXPECT_TRUE(IsDefaultTableName("new_table"));
  EXPECT_TRUE(IsDefaultColumnName("New_Column"));
  EXPECT_TRUE(IsBlank(" \t"));
  EXPECT_FALSE(IsBlank(" x"));
}

// A catalogue with one of each deletable kind: two data types sharing a
// code and name, an operator, a boolean function with an overload, an
// aggregate and two procedures of one owner (owners shown).
struct CatalogueOfEveryKind {
  KcWorkbook workbook;
  CatalogueOfEveryKind() {
    workbook.GetWorkbookPrefs()->SetShowOwners(true);
    AddTable(workbook, "", "t");
    for (const char* name : {"INTEGER", "INT4"}) {
      auto* type = new KcWorkbookDatatype;
      type->SetPhysicalCode(4);
      type->SetTypeName("int");
      type->AddExtendedTypeName("int");
      type->SetName(name);
      workbook.GetDatatypeList()->AddDataType(type);
    }
    workbook.AddOperator(new KcWorkbookOperator("=", "equals"));
    workbook.AddOperator(new KcWorkbookOperator("<>", "differs"));
    auto* function = new KcWorkbookFunction;
    function->SetName("isnull");
    auto* overload = new KcWorkbookFunctionOverload;
    overload->SetText("isnull(x)");
    overload->SetReturnValue("bool");
    function->AddFunctionOverload(overload);
    workbook.AddFunction(function, OT_BOOLEAN_FUNCTION);
    workbook.AddAggregate(new KcWorkbookAggregate("SUM", "sum"));
    for (const char* name : {"refill", "restock"}) {
      auto* procedure = new KcWorkbookProcedure;
      procedure->SetOwner("sales");
      procedure->SetName(name);
      workbook.AddProcedure(procedure);
    }
  }
};

// Answers the question whether to go on without undo, counting it.
struct UndoQuestion : korvane::ModalResponder {
  int answer = IDNO;
  int asked = 0;
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override {
    ++asked;
    return answer;
  }
};

class WorkbookTreeEditTest : public WorkbookTreeTest {
 protected:
  KcWorkbookDocument* OpenDocument(KcWorkbookBase& workbook, const char* name) {
    const std::string path = folder.File(name);
    EXPECT_TRUE(KcWorkbookTree::WriteWorkbookFile(&workbook, path.c_str()));
    if (App().FindWorkbookDocTemplate() == nullptr) App().AddDocTemplate(new KcWorkbookDocTemplate);
    return dynamic_cast<KcWorkbookDocument*>(App().OpenDocumentFile(path.c_str()));
  }
  // The item of that text under the item of that text (depth first).
  HTREEITEM Item(const char* text, HTREEITEM under = nullptr) {
    std::function<HTREEITEM(HTREEITEM)> find = [&](HTREEITEM item) -> HTREEITEM {
      for (; item != nullptr; item = Tree().GetNextSiblingItem(item)) {
        if (Tree().GetItemText(item) == text) return item;
        if (HTREEITEM found = find(Tree().GetChildItem(item))) return found;
      }
      return nullptr;
    };
    return find(under != nullptr ? Tree().GetChildItem(under) : Tree().GetRootItem());
  }
  bool Delete(HTREEITEM item) {
    if (item == nullptr) return false;
    Tree().SelectItem(item);
    return Tree().DeleteSelectedItem();
  }
};

TEST_F(WorkbookTreeEditTest, AnOwnerOfProceduresAndEveryOtherKindGoAsOneUndoableStepEach) {
  CatalogueOfEveryKind source;
  KcWorkbookDocument* document = OpenDocument(source.workbook, "kinds.kwb");
  ASSERT_NE(document, nullptr);
  auto* opened = static_cast<KcWorkbook*>(document->GetWorkbook());
  KcCommandMgr* history = GetStudioCommandMgr();
  const std::string before = Text();
  ASSERT_NE(before.find("      sales\n        refill\n        restock\n"), std::string::npos) << before;

  // The owner holding only procedures: both go, as one step.
  ASSERT_TRUE(Delete(Item("sales", Item("Procedures"))));
  EXPECT_EQ(opened->GetProcedureList()->GetCount(), 0);
  EXPECT_EQ(Item("sales", Item("Procedures")), nullptr);
  ASSERT_EQ(history->GetUndoList().GetCount(), 1);
  EXPECT_EQ(history->GetUndoList().GetTail()->GetName(), "Delete Owner");
  ASSERT_TRUE(history->Undo(history->GetUndoList().GetTail()));
  EXPECT_EQ(opened->GetProcedureList()->GetCount(), 2);
  EXPECT_NE(Text().find("      sales +\n        refill\n        restock\n"), std::string::npos) << Text();
  ASSERT_TRUE(history->Redo(history->GetRedoList().GetTail()));
  EXPECT_EQ(opened->GetProcedureList()->GetCount(), 0);
  ASSERT_TRUE(history->Undo(history->GetUndoList().GetTail()));

  // Each other kind: deleted, then undone back into its place.
  const struct {
    const char* item;
    const char* under;
    const char* undoText;
  } kinds[] = {
      {"differs", "Operators", "Delete Operator"},
      {"isnull(x)", "isnull", "Delete Function Overload"},
      {"isnull", "Booleans", "Delete Function"},
      {"sum", "Aggregates", "Delete Aggregate"},
      {"refill", "sales", "Delete Procedure"},
      {"INTEGER", "Types", "Delete Data Type"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.item);
    const int commands = static_cast<int>(history->GetUndoList().GetCount());
    ASSERT_TRUE(Delete(Item(kind.item, Item(kind.under))));
    EXPECT_EQ(Item(kind.item, Item(kind.under)), nullptr);
    ASSERT_EQ(static_cast<int>(history->GetUndoList().GetCount()), commands + 1);
    EXPECT_EQ(history->GetUndoList().GetTail()->GetName(), kind.undoText);
    ASSERT_TRUE(history->Undo(history->GetUndoList().GetTail()));
    EXPECT_NE(Item(kind.item, Item(kind.under)), nullptr);
  }
  EXPECT_EQ(opened->GetOperatorList()->GetCount(), 2);
  EXPECT_EQ(opened->GetOperatorList()->GetTail()->GetDisplayText(), "differs");
  EXPECT_EQ(opened->GetAggregateList()->GetCount(), 1);
  EXPECT_FALSE(opened->GetDatatypeList()->GetHead()->IsHidden());
  // A data type is only hidden: the object stays in the workbook.
  ASSERT_TRUE(Delete(Item("INTEGER", Item("Types"))));
  EXPECT_TRUE(opened->GetDatatypeList()->GetHead()->IsHidden());
  EXPECT_EQ(opened->GetDatatypeList()->GetCount(), 2);
  document->OnCloseDocument();
}

TEST_F(WorkbookTreeEditTest, NoToGoingOnWithoutUndoLeavesTheItemAndTheWorkbookAsTheyWere) {
  CatalogueOfEveryKind source;
  KcWorkbookDocument* document = OpenDocument(source.workbook, "undoless.kwb");
  ASSERT_NE(document, nullptr);
  auto* opened = static_cast<KcWorkbook*>(document->GetWorkbook());
  KcCommandMgr* history = GetStudioCommandMgr();
  // The second type of code 4 and name "int" cannot be found again by
  // them, so its deletion cannot be undone: the designer is asked.
  UndoQuestion question;
  korvane::ScopedModalResponder scope(question);
  EXPECT_FALSE(Delete(Item("INT4", Item("Types"))));
  EXPECT_EQ(question.asked, 1);
  EXPECT_NE(Item("INT4", Item("Types")), nullptr);
  EXPECT_FALSE(opened->GetDatatypeList()->GetTail()->IsHidden());
  EXPECT_FALSE(document->IsModified());
  EXPECT_EQ(history->GetUndoList().GetCount(), 0);
  // Yes goes on: hidden, with nothing to undo.
  question.answer = IDYES;
  EXPECT_TRUE(Delete(Item("INT4", Item("Types"))));
  EXPECT_EQ(question.asked, 2);
  EXPECT_EQ(Item("INT4", Item("Types")), nullptr);
  EXPECT_TRUE(opened->GetDatatypeList()->GetTail()->IsHidden());
  EXPECT_TRUE(document->IsModified());
  EXPECT_EQ(history->GetUndoList().GetCount(), 0);
  document->OnCloseDocument();
}

// Declines the data-source dialog of Duplicate.
struct CancelDataSource : korvane::ModalResponder {
  int dialogs = 0;
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    ++dialogs;
    korvane::DialogAnswer answer;
    answer.button = IDCANCEL;
    return answer;
  }
};

TEST_F(WorkbookTreeEditTest, HidingALabelIsUndoableAndACancelledDuplicateLeavesNothingBehind) {
  CatalogueOfEveryKind source;
  KcWorkbookDocument* document = OpenDocument(source.workbook, "hide.kwb");
  ASSERT_NE(document, nullptr);
  auto* opened = static_cast<KcWorkbook*>(document->GetWorkbook());
  KcCommandMgr* history = GetStudioCommandMgr();
  Tree().SelectItem(Item("Types"));
  ASSERT_TRUE(Tree().HideSelectedNode());
  EXPECT_EQ(Item("Types"), nullptr);
  EXPECT_FALSE(opened->GetWorkbookPrefs()->GetShowTypes());
  ASSERT_EQ(history->GetUndoList().GetCount(), 1);
  EXPECT_EQ(history->GetUndoList().GetTail()->GetName(), "Workbook Options");
  ASSERT_TRUE(history->Undo(history->GetUndoList().GetTail()));
  EXPECT_TRUE(opened->GetWorkbookPrefs()->GetShowTypes());
  EXPECT_NE(Item("Types"), nullptr);
  // Without the Data label the tables sit under the workbook item.
  Tree().SelectItem(Item("Data"));
  ASSERT_TRUE(Tree().HideSelectedNode());
  EXPECT_EQ(Tree().GetParentItem(Item("t")), Tree().FindWorkbookItem(opened));

  CDocTemplate* documents = App().FindWorkbookDocTemplate();
  auto count = [&] {
    int n = 0;
    for (POSITION position = documents->GetFirstDocPosition(); position != nullptr; ++n)
      documents->GetNextDoc(position);
    return n;
  };
  CancelDataSource cancel;
  korvane::ScopedModalResponder scope(cancel);
  Tree().DuplicateCurrentWorkbook();
  EXPECT_EQ(cancel.dialogs, 1);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(Tree().GetNextSiblingItem(Tree().GetRootItem()), nullptr);
  EXPECT_EQ(App().GetWorkbookManager()->GetCurrentWorkbook(), opened);
  document->OnCloseDocument();
}

// Turns owners on in the options sheet, and the studio's option with it.
struct ShowOwnersInTheSheet : korvane::ModalResponder {
  int sheets = 0;
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    ++sheets;
    korvane::DialogAnswer answer;
    answer.values.push_back(korvane::DialogControlValue::Check(2042, BST_CHECKED));
    answer.button = IDOK;
    return answer;
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDYES; }
};

TEST_F(WorkbookTreeEditTest, OptionsChangedInTheSheetAreOneUndoableStep) {
  CatalogueOfEveryKind source;
  source.workbook.GetWorkbookPrefs()->SetShowOwners(false);
  KcWorkbookDocument* document = OpenDocument(source.workbook, "options.kwb");
  ASSERT_NE(document, nullptr);
  auto* opened = static_cast<KcWorkbook*>(document->GetWorkbook());
  KcCommandMgr* history = GetStudioCommandMgr();
  EXPECT_EQ(Item("sales"), nullptr);
  ShowOwnersInTheSheet sheet;
  {
    korvane::ScopedModalResponder scope(sheet);
    Tree().ShowWorkbookOptions();
  }
  EXPECT_EQ(sheet.sheets, 1);
  EXPECT_TRUE(opened->GetWorkbookPrefs()->GetShowOwners());
  EXPECT_NE(Item("sales", Item("Procedures")), nullptr) << Text();
  ASSERT_EQ(history->GetUndoList().GetCount(), 1);
  EXPECT_EQ(history->GetUndoList().GetTail()->GetName(), "Workbook Options");
  // Undo puts back the preferences from before the sheet opened.
  ASSERT_TRUE(history->Undo(history->GetUndoList().GetTail()));
  EXPECT_FALSE(opened->GetWorkbookPrefs()->GetShowOwners());
  EXPECT_EQ(Item("sales", Item("Procedures")), nullptr) << Text();
  ASSERT_TRUE(history->Redo(history->GetRedoList().GetTail()));
  EXPECT_TRUE(opened->GetWorkbookPrefs()->GetShowOwners());
  document->OnCloseDocument();
}

// A background refresh of one workbook while the user-interface thread
// deletes and hides items of another (run under ThreadSanitizer by hand with
// the tsan preset): both end as they should.
TEST_F(WorkbookTreeEditTest, ABackgroundRefreshRunsWhileAnotherWorkbookIsEdited) {
  const std::string dsn = AddSqliteWith("Refresh", {"create table a (id integer primary key, n text)",
                                                    "create table b (id integer primary key, a_id integer "
                                                    "references a(id))"});
  CatalogueOfEveryKind other;
  KcWorkbookDocument* edited = OpenDocument(other.workbook, "edited.kwb");
  KcWorkbook empty;
  empty.SetDataSource(dsn.c_str());
  KcWorkbookDocument* refreshed = OpenDocument(empty, "refreshed.kwb");
  ASSERT_NE(edited, nullptr);
  ASSERT_NE(refreshed, nullptr);
  // The data source is open already, so the refresh takes its connection:
  // a connect of the refresh's own shows a cancellable progress dialog when
  // it takes long (as on a loaded machine), and headless its default button
  // cancels the connect and with it the refresh.
  ASSERT_NE(korbench_test::StudioDataTest::Open(dsn, false), nullptr);
  App().GetWorkbookManager()->SetCurrentWorkbook(refreshed->GetWorkbook());
  ASSERT_TRUE(Tree().StartBackgroundRefresh());
  // The edits of the other workbook while the refresh thread imports.
  for (const char* item : {"differs", "sum", "isnull", "refill"}) ASSERT_TRUE(Delete(Item(item))) << item;
  Tree().SelectItem(Item("Types", Tree().FindWorkbookItem(edited->GetWorkbook())));
  ASSERT_TRUE(Tree().HideSelectedNode());
  ASSERT_TRUE(PumpUntil([&] {
    return !Tree().IsRefreshRunning() && !refreshed->GetWorkbook()->IsRefreshing();
  }));
  auto* result = static_cast<KcWorkbook*>(refreshed->GetWorkbook());
  EXPECT_NE(result->FindTable("", "a"), nullptr);
  EXPECT_NE(result->FindTable("", "b"), nullptr);
  auto* changed = static_cast<KcWorkbook*>(edited->GetWorkbook());
  EXPECT_EQ(changed->GetOperatorList()->GetCount(), 1);
  EXPECT_EQ(changed->GetAggregateList()->GetCount(), 0);
  EXPECT_EQ(changed->GetProcedureList()->GetCount(), 1);
  EXPECT_FALSE(changed->GetWorkbookPrefs()->GetShowTypes());
  // Five edits and the refresh, each one step.
  KcCommandMgr* history = GetStudioCommandMgr();
  EXPECT_EQ(history->GetUndoList().GetCount(), 6);
  EXPECT_EQ(history->GetUndoList().GetTail()->GetName(), "Import Workbook");
  // Undone, the workbook is as it was before the refresh, and no longer
  // refreshing (its commands work again).
  ASSERT_TRUE(history->Undo(history->GetUndoList().GetTail()));
  EXPECT_EQ(static_cast<KcWorkbook*>(refreshed->GetWorkbook())->FindTable("", "a"), nullptr);
  EXPECT_FALSE(refreshed->GetWorkbook()->IsRefreshing());
  refreshed->OnCloseDocument();
  edited->OnCloseDocument();
}

// A refresh whose connect fails or is cancelled changes nothing, in the
// background and in the foreground: no refresh runs, no step is recorded and
// the document keeps its workbook.
TEST_F(WorkbookTreeEditTest, ARefreshWithoutAConnectionLeavesTheWorkbookAsItWas) {
  KcWorkbook unreachable;
  unreachable.SetDataSource("NoSuchSource");
  AddTable(unreachable, "", "kept");
  KcWorkbookDocument* document = OpenDocument(unreachable, "unreachable.kwb");
  ASSERT_NE(document, nullptr);
  KcWorkbookBase* before = document->GetWorkbook();
  App().GetWorkbookManager()->SetCurrentWorkbook(before);
  const bool started = Tree().StartBackgroundRefresh();
  if (started) PumpUntil([&] { return !Tree().IsRefreshRunning(); });
  EXPECT_FALSE(started);
  ASSERT_EQ(document->GetWorkbook(), before);
  EXPECT_FALSE(before->IsRefreshing());
  Tree().RefreshCurrentWorkbook();
  ASSERT_EQ(document->GetWorkbook(), before);
  EXPECT_NE(static_cast<KcWorkbook*>(before)->FindTable("", "kept"), nullptr);
  EXPECT_EQ(GetStudioCommandMgr()->GetUndoList().GetCount(), 0);
  EXPECT_FALSE(document->IsModified());
  document->OnCloseDocument();
}

// Counts the items a walk visits and stops at the item of the text given.
struct WalkCount {
  KcWorkbookTree* tree;
  const char* stopAt;
  int visited = 0;
  static int Visit(HTREEITEM item, void* context) {
    auto* count = static_cast<WalkCount*>(context);
    ++count->visited;
    return count->stopAt != nullptr && count->tree->GetItemText(item) == count->stopAt ? 0 : 1;
  }
};

// The walks visit every item depth first and stop where the visitor says;
// each search finds its kind's item; a table or column whose name changed
// goes to its place among its siblings (an open table stays open); the
// transient mark follows into the workbook's images and ends with a change.
TEST_F(WorkbookTreeEditTest, WalksSearchesAndRefreshesOfItems) {
  CatalogueOfEveryKind kinds;
  KcWorkbookDocument* document = OpenDocument(kinds.workbook, "kinds.kwb");
  ASSERT_NE(document, nullptr);
  auto* opened = static_cast<KcWorkbook*>(document->GetWorkbook());
  EXPECT_EQ(document->GetWorkbookFileName(), folder.File("kinds.kwb"));

  const std::string text = Text();
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  WalkCount all{&Tree(), nullptr};
  EXPECT_EQ(Tree().WalkItems(&WalkCount::Visit, &all), 1);
  EXPECT_EQ(all.visited, lines);
  WalkCount stopped{&Tree(), "isnull"};
  EXPECT_EQ(Tree().WalkItems(&WalkCount::Visit, &stopped), 0);
  const size_t at = text.find("isnull\n");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(stopped.visited, static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1);
  // From the Types label on: it, its types, and the labels after it.
  WalkCount fromTypes{&Tree(), "Functions"};
  EXPECT_EQ(Tree().WalkSiblings(Item("Types"), &WalkCount::Visit, &fromTypes), 0);
  EXPECT_EQ(fromTypes.visited, 4);

  auto textOf = [&](HTREEITEM item) { return item != nullptr ? std::string(Tree().GetItemText(item)) : "(none)"; };
  EXPECT_EQ(textOf(Tree().FindDatatypeItem(opened, opened->GetDatatypeList()->GetHead())), "INTEGER");
  EXPECT_EQ(textOf(Tree().FindOperatorItem(opened->GetOperatorList()->GetTail())), "differs");
  EXPECT_EQ(textOf(Tree().FindProcedureItem(opened->GetProcedureList()->GetTail())), "restock");
  EXPECT_EQ(textOf(Tree().FindProcedureOwnerItem(opened, "sales")), "sales");
  EXPECT_EQ(Tree().FindTableOwnerItem(opened, "sales"), nullptr) << "an owner of procedures only";
  EXPECT_EQ(Tree().FindRootItem(opened), Tree().FindWorkbookItem(opened));
  EXPECT_EQ(Tree().FindSettings(opened)->m_pWorkbook, opened);

  // Sorted by their text, a table renamed moves.
  KcWorkbook sorted;
  sorted.GetWorkbookPrefs()->SetSortType(WST_TYPE);
  sorted.GetWorkbookPrefs()->SetShowTypes(false);
  sorted.GetWorkbookPrefs()->SetShowFunctions(false);
  AddTable(sorted, "", "a");
  AddTable(sorted, "", "b");
  KcWorkbookDocument* second = OpenDocument(sorted, "sorted.kwb");
  ASSERT_NE(second, nullptr);
  auto* tables = static_cast<KcWorkbook*>(second->GetWorkbook());
  KcWorkbookTable* a = tables->FindTable("", "a");
  Tree().Expand(Tree().FindTableItem(a), TVE_EXPAND);
  a->SetName("z");
  Tree().RefreshTableItem(tables, a);
  HTREEITEM data = Item("Data", Tree().FindWorkbookItem(tables));
  EXPECT_EQ(textOf(Tree().GetChildItem(data)), "b");
  EXPECT_EQ(textOf(Tree().GetSelectedItem()), "z");
  EXPECT_EQ(Tree().GetNextSiblingItem(Tree().GetChildItem(data)), Tree().GetSelectedItem());
  EXPECT_NE(Tree().GetItemState(Tree().GetSelectedItem(), TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
  KcWorkbookColumn* column = tables->FindTable("", "b")->GetColumnList()->GetHead();
  auto* other = new KcWorkbookColumn;
  other->SetName("d");
  other->SetParentTable(column->GetTable());
  column->GetTable()->AddColumn(other);
  Tree().OnColumnInserted(tables, column->GetTable(), other);
  column->SetName("e");
  Tree().SelectItem(Tree().FindColumnItem(column));
  Tree().RefreshSelectedItem();
  HTREEITEM b = Tree().FindTableItem(column->GetTable());
  EXPECT_EQ(textOf(Tree().GetChildItem(b)), "d");
  EXPECT_EQ(textOf(Tree().GetNextSiblingItem(Tree().GetChildItem(b))), "e");

  // The transient mark: images 1/1, and 0/0 again once the workbook changed.
  auto imageOf = [&](KcWorkbookBase* workbook) {
    int image = -1;
    int selected = -1;
    Tree().GetItemImage(Tree().FindWorkbookItem(workbook), image, selected);
    return image * 10 + selected;
  };
  document->SetTransient(true, true);
  EXPECT_TRUE(document->IsTransient());
  EXPECT_EQ(imageOf(opened), 11);
  Tree().MarkWorkbookModified(opened);
  EXPECT_FALSE(document->IsTransient());
  EXPECT_EQ(imageOf(opened), 0);

  second->OnCloseDocument();
  KcWorkbookBase* detached = document->DetachWorkbook();
  EXPECT_EQ(detached, opened);
  EXPECT_EQ(document->GetWorkbook(), nullptr);
  EXPECT_EQ(document->GetWorkbookFileName(), "");
  document->SetWorkbook(detached);
  document->OnCloseDocument();
}

// A whole-workbook step given the workbook as it was keeps that one (no
// clone of the document's) and undo puts it back.
TEST_F(WorkbookTreeEditTest, AWholeWorkbookStepKeepsTheWorkbookItWasGiven) {
  KcWorkbook source;
  AddTable(source, "", "now");
  KcWorkbookDocument* document = OpenDocument(source, "whole.kwb");
  ASSERT_NE(document, nullptr);
  auto* before = new KcWorkbook;
  AddTable(*before, "", "then");
  auto* command = new KcAnyWorkbookCmd(document, IDS_WB_UNDO_IMPORT);
  command->AddRef();
  command->SetUndoWorkbook(before);
  ASSERT_TRUE(document->ExecuteCommand(command));
  EXPECT_TRUE(command->CaptureFinalState());
  command->Release();
  KcCommandMgr* history = GetStudioCommandMgr();
  ASSERT_TRUE(history->Undo(history->GetUndoList().GetTail()));
  auto* undone = static_cast<KcWorkbook*>(document->GetWorkbook());
  EXPECT_NE(undone->FindTable("", "then"), nullptr);
  EXPECT_EQ(undone->FindTable("", "now"), nullptr);
  ASSERT_TRUE(history->Redo(history->GetRedoList().GetTail()));
  EXPECT_NE(static_cast<KcWorkbook*>(document->GetWorkbook())->FindTable("", "now"), nullptr);
  document->OnCloseDocument();
}

// A workbook opened in its document is bound to the database of its data
// source, not yet opened.
TEST_F(WorkbookTreeEditTest, AnOpenedWorkbookIsBoundToItsDataSourcesDatabase) {
  const std::string dsn = AddSqliteWith("Bound", {"create table a (id integer primary key)"});
  KcWorkbook source;
  source.SetDataSource(dsn.c_str());
  KcWorkbookDocument* document = OpenDocument(source, "bound.kwb");
  ASSERT_NE(document, nullptr);
  KcDbms* database = Tree().GetWorkbookDatabase(document->GetWorkbook());
  ASSERT_NE(database, nullptr);
  EXPECT_EQ(database->GetDataSourceName(), dsn.c_str());
  EXPECT_FALSE(database->IsOpen());
  EXPECT_EQ(App().GetWorkbookManager()->FindWorkbookInfo(document->GetWorkbook())->dbms, database);
  document->OnCloseDocument();
}

// Reads the query sheet's name and workbook fields and presses OK.
struct QuerySheet : korvane::ModalResponder {
  std::string title, name, workbook;
  // The text of the control of that id anywhere in the sheet.
  static std::string Field(HWND sheet, int id) {
    struct Search {
      int id;
      HWND found;
    } search{id, nullptr};
    ::EnumChildWindows(
        sheet,
        [](HWND child, LPARAM context) {
          auto* wanted = reinterpret_cast<Search*>(context);
          if (::GetDlgCtrlID(child) != wanted->id) return TRUE;
          wanted->found = child;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    char text[128] = {};
    if (search.found != nullptr) ::GetWindowTextA(search.found, text, sizeof text);
    return text;
  }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
    // The sheet, whichever of its windows asks.
    HWND sheet = query.window;
    while ((::GetWindowLongA(sheet, GWL_STYLE) & WS_CHILD) != 0 && ::GetParent(sheet) != nullptr)
      sheet = ::GetParent(sheet);
    char caption[128] = {};
    ::GetWindowTextA(sheet, caption, sizeof caption);
    title = caption;
    name = Field(query.window, IDC_WB_QUERY_NAME);
    workbook = Field(query.window, IDC_WB_QUERY_WORKBOOK);
    korvane::DialogAnswer answer;
    answer.button = IDOK;
    return answer;
  }
};

// A host workbook's queries under their label: an owner's queries under its
// owner item, the ownerless after; the searches find them; each deletion is
// one undoable step (the owner item goes with its last query); its sheet
// shows it and, changing nothing, leaves no step.
TEST_F(WorkbookTreeEditTest, AHostWorkbooksQueriesAreItemsOfTheirOwn) {
  KcWorkbookJov host;
  host.GetWorkbookPrefs()->SetShowOwners(true);
  host.GetWorkbookPrefs()->SetShowTypes(false);
  host.GetWorkbookPrefs()->SetShowFunctions(false);
  for (const auto& [owner, name] : {std::pair{"hq", "q1"}, std::pair{"", "q2"}}) {
    auto* query = new KcWorkbookQuery;
    query->SetOwner(owner);
    query->SetName(name);
    query->SetWorkbook(&host);
    host.AddQuery(query);
  }
  KcWorkbookDocument* document = OpenDocument(host, "host.kwb");
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->GetWorkbook()->GetType(), WORKBOOK_JOV);
  auto* opened = static_cast<KcWorkbookJov*>(document->GetWorkbook());
  const std::string text = Text();
  EXPECT_NE(text.find("  Jov Queries\n    hq\n      q1\n    q2\n"), std::string::npos) << text;
  KcWorkbookQuery* q1 = opened->FindQuery("hq", "q1");
  ASSERT_NE(q1, nullptr);
  EXPECT_EQ(Tree().FindQueryItem(q1), Item("q1"));
  EXPECT_EQ(Tree().FindQueryOwnerItem(opened, "hq"), Item("hq"));
  EXPECT_EQ(Tree().FindTableOwnerItem(opened, "hq"), nullptr);

  QuerySheet sheet;
  Tree().SelectItem(Item("q2"));
  {
    korvane::ScopedModalResponder scope(sheet);
    EXPECT_FALSE(Tree().ShowSelectedProperties());
  }
  EXPECT_EQ(sheet.title, "Query Properties - host");
  EXPECT_EQ(sheet.name, "q2");
  EXPECT_EQ(sheet.workbook, "host");
  KcCommandMgr* history = GetStudioCommandMgr();
  EXPECT_EQ(history->GetUndoList().GetCount(), 0);

  ASSERT_TRUE(Delete(Item("q1")));
  EXPECT_EQ(Item("hq"), nullptr);
  EXPECT_EQ(opened->FindQuery("hq", "q1"), nullptr);
  ASSERT_EQ(history->GetUndoList().GetCount(), 1);
  EXPECT_EQ(history->GetUndoList().GetTail()->GetName(), "Delete Query");
  ASSERT_TRUE(history->Undo(history->GetUndoList().GetTail()));
  EXPECT_NE(Text().find("    hq +\n      q1\n"), std::string::npos) << Text();
  ASSERT_TRUE(history->Redo(history->GetRedoList().GetTail()));
  EXPECT_EQ(Item("q1"), nullptr);
  document->OnCloseDocument();
}

// An import stopped (status 4) counts as done: the workbook's lists are
// replaced by what it read, and the importer is ready for the next run.
TEST_F(WorkbookTreeEditTest, AStoppedImportKeepsWhatItRead) {
  const std::string dsn = AddSqliteWith("Status", {"create table a (id integer primary key)"});
  KcDbms* database = korbench_test::StudioDataTest::Open(dsn, false);
  ASSERT_NE(database, nullptr);
  auto* workbook = new KcWorkbook;
  workbook->AddOperator(new KcWorkbookOperator("~", "kept"));
  KcImportWizard wizard("Import Workbook Wizard", workbook, nullptr, 0, nullptr, false);
  ASSERT_TRUE(wizard.UseOpenDbms(database));
  KcWorkbookImportTypes* types = wizard.ImportTypes();
  types->SetOperators(true);
  types->SetBooleanFunctions(false);
  types->SetGeneralFunctions(false);
  types->SetAggregates(false);
  wizard.GetImporter()->StopImport();
  EXPECT_TRUE(wizard.ImportFunctions());
  // The list is what the stopped run read: the old operator is gone.
  KcWorkbookOperatorList* operators = wizard.GetWorkbook()->GetOperatorList();
  for (POSITION position = operators->GetHeadPosition(); position != nullptr;)
    EXPECT_NE(operators->GetNext(position)->GetDisplayText(), "kept");
  EXPECT_FALSE(wizard.GetImporter()->WasImportStoppedOrCancelled());
  KcImportWizard::EndImportProgress();
}

// On the table page: moves every available table to the import list, reads
// the list's length and the names the import would take, and cancels.
struct MoveEveryTable : korvane::ModalResponder {
  KcImportWizard* wizard;
  int targetItems = -1;
  std::vector<std::string> names;
  explicit MoveEveryTable(KcImportWizard* moved) : wizard(moved) {}
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    korvane::DialogAnswer answer;
    answer.button = IDCANCEL;
    KcImportWizardSelectItems* page = wizard->GetTablePage();
    if (targetItems >= 0 || page == nullptr) return answer;
    wizard->SetActivePage(page);
    page->MoveToTarget(true);
    targetItems = static_cast<int>(page->GetDlgItem(IDC_IW_TARGET_LIST)->SendMessage(LVM_GETITEMCOUNT));
    CStringList chosen;
    page->GetSelectedNames(chosen);
    for (POSITION position = chosen.GetHeadPosition(); position != nullptr;)
      names.push_back(chosen.GetNext(position).GetString());
    return answer;
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDYES; }
};

// A table moved to the import list while the list holds an item of its text
// (the workbook's own table) refreshes that item instead of doubling it.
TEST_F(WorkbookTreeEditTest, TheSameTableMovedAgainRefreshesItsItem) {
  const std::string dsn =
      AddSqliteWith("Twice", {"create table a (id integer primary key)", "create table b (id integer primary key)"});
  KcDbms* database = korbench_test::StudioDataTest::Open(dsn, false);
  ASSERT_NE(database, nullptr);
  auto* workbook = new KcWorkbook;
  AddTable(*workbook, "", "a");
  KcImportWizard wizard("Import Workbook Wizard", workbook, nullptr, 0, nullptr, false);
  ASSERT_TRUE(wizard.UseOpenDbms(database));
  ASSERT_TRUE(wizard.ImportTVSNames());
  ASSERT_EQ(wizard.AvailableTables().GetCount(), 2);
  MoveEveryTable responder(&wizard);
  {
    korvane::ScopedModalResponder scope(responder);
    wizard.DoModal();
  }
  EXPECT_EQ(responder.targetItems, 2);
  EXPECT_EQ(responder.names, (std::vector<std::string>{"a", "b"}));
  KcImportWizard::EndImportProgress();
}

// The progress windows of catalogue imports, each on its own thread.
std::vector<HWND> ProgressWindows() {
  std::vector<HWND> found;
  ::EnumWindows(
      [](HWND window, LPARAM list) {
        char title[64] = {};
        ::GetWindowTextA(window, title, sizeof title);
        if (std::string(title) == "Importing") reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// A second import while the progress window runs takes the same window; one
// after it ended gets a new one; with notifications suspended (a background
// refresh) it runs unseen.
TEST_F(WorkbookTreeTest, ImportsShareTheRunningProgressWindowAndSuspendedOnesShowNone) {
  KcImportWizard wizard("Import Workbook Wizard", new KcWorkbook, nullptr, 0, nullptr, true);
  wizard.ShowImportProgress();
  const std::vector<HWND> first = ProgressWindows();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(KcImportWizard::IsImportProgressShown());
  wizard.ShowImportProgress();
  EXPECT_EQ(ProgressWindows(), first);
  KcImportWizard::EndImportProgress();
  EXPECT_FALSE(KcImportWizard::IsImportProgressRunning());
  EXPECT_FALSE(::IsWindowVisible(first[0]));
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(first[0]); })) << "its thread ends";

  wizard.ShowImportProgress();
  const std::vector<HWND> second = ProgressWindows();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(second[0], first[0]);
  KcImportWizard::EndImportProgress();
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(second[0]); }));

  KcImportWizard::SuspendImportNotifications();
  wizard.ShowImportProgress();
  EXPECT_TRUE(KcImportWizard::IsImportProgressRunning());
  EXPECT_FALSE(KcImportWizard::IsImportProgressShown());
  KcImportWizard::ReshowImportProgress();
  EXPECT_FALSE(KcImportWizard::IsImportProgressShown()) << "not while suspended";
  KcImportWizard::EndImportProgress();
  KcImportWizard::ResumeImportNotifications();
}

}  // namespace KORVANE_FILE_NAMESPACE
