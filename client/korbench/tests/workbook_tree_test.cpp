// The workbook tree of the studio's Workbooks page: the layout rules of a
// workbook's subtree (owners, the Data label, the sort types), the expand
// rules, an owner item going with its last table, hint-free deletion and
// undo through the document, the name helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/tests/studio_data_support.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "workbook/workbook.h"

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

}  // namespace KORVANE_FILE_NAMESPACE
