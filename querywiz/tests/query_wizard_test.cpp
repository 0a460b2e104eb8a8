// The query wizard's rules without its windows: the default output names
// of the output page, the columns following the chosen fields, character
// cuts that never split a UTF-8 sequence, and the model construction with
// its refusal of two sorted columns with one key.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/user/system_metrics.h"
#include "querywiz/output_grid.h"
#include "querywiz/query_wizard.h"
#include "querywiz/query_wizard_pages.h"
#include "winext/tests/controls_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

// The simple wizard's pages: tables and columns, summarising, output.
struct SimpleWizard {
  SimpleWizard() : wizard(nullptr, nullptr, "Query1", false, false, "", nullptr) {}
  KcQueryWizardStep9Ppg* Output() { return dynamic_cast<KcQueryWizardStep9Ppg*>(wizard.GetPage(2)); }
  std::vector<std::string> Names(const std::vector<const char*>& fields) {
    KcStringDLP list;
    for (const char* field : fields) list.AddTail(new CString(field));
    Output()->SyncColumns(list);
    KcQWDeleteStrings(list);
    std::vector<std::string> names;
    KcQWColumnInfoList& columns = Output()->GetColumns();
    for (POSITION position = columns.GetHeadPosition(); position != nullptr;)
      names.emplace_back(columns.GetNext(position)->GetAlias().GetString());
    return names;
  }
  KcQueryWizardDlg wizard;
};

TEST(QueryWizard, TheSimpleWizardHasTheFirstPageTheSummaryQuestionAndTheOutputPage) {
  SimpleWizard simple;
  ASSERT_EQ(simple.wizard.GetStepCount(), 3);
  EXPECT_NE(dynamic_cast<KcQueryWizardStep1Ppg*>(simple.wizard.GetPage(0)), nullptr);
  EXPECT_NE(dynamic_cast<KcQueryWizardStep7Ppg*>(simple.wizard.GetPage(1)), nullptr);
  EXPECT_NE(simple.Output(), nullptr);
  // An empty caption gives the wizard's title.
  EXPECT_STREQ(simple.wizard.GetCaptionText(), "Query Wizard");
  KcQueryWizardDlg advanced(nullptr, nullptr, "Q", true, false, "Advanced Query Wizard", nullptr);
  EXPECT_EQ(advanced.GetStepCount(), 5);
  // No workbook: the wizard does not run.
  EXPECT_EQ(advanced.DoModal(), IDCANCEL);
}

TEST(QueryWizard, OutputColumnsGetDefaultNames) {
  const struct {
    std::vector<const char*> fields;
    std::vector<std::string> names;
  } kCases[] = {
      {{"a.price", "b.price"}, {"price", "price1"}},
      {{"a.x + 1", "b.y * 2"}, {"Expr1", "Expr2"}},
      {{"t.\"Straßen Länge\""}, {"Straßen Länge"}},
      // 20 characters: 18, then 17, then 17 and a number.
      {{"a.abcdefghijklmnopqrst", "b.abcdefghijklmnopqrst", "c.abcdefghijklmnopqrst", "d.abcdefghijklmnopqrst"},
       {"abcdefghijklmnopqr", "abcdefghijklmnopq", "abcdefghijklmnopq1", "abcdefghijklmnopq2"}},
      // Characters are counted, not bytes.
      {{"a.ääääääääääääääääääää"}, {"ääääääääääääääääää"}},
  };
  for (const auto& test : kCases) {
    SimpleWizard simple;
    EXPECT_EQ(simple.Names(test.fields), test.names) << test.fields[0];
  }
}

TEST(QueryWizard, ColumnsFollowTheChosenFieldsAndKeepWhatTheyHad) {
  SimpleWizard simple;
  simple.Names({"o.id", "o.amount", "o.cust_id"});
  KcQWColumnInfoList& columns = simple.Output()->GetColumns();
  columns.GetHead()->SetAlias("Key");
  columns.GetHead()->SetSortType("descending");
  columns.GetTail()->SetSortType("ascending");
  simple.Output()->SyncSortOrder();
  EXPECT_EQ(columns.GetHead()->GetSortKey(), 0);
  EXPECT_EQ(columns.GetTail()->GetSortKey(), 1);
  // o.id leaves: its column and sort entry go; the others keep their names
  // and the keys are numbered again; a new field comes last.
  EXPECT_EQ(simple.Names({"o.amount", "o.cust_id", "o.note"}), (std::vector<std::string>{"amount", "cust_id", "note"}));
  EXPECT_EQ(columns.GetHead()->GetSortKey(), -1);
  EXPECT_EQ(simple.Output()->GetSortOrder().GetCount(), 1);
  EXPECT_EQ(columns.GetAt(columns.FindIndex(1))->GetSortKey(), 0);
  EXPECT_EQ(simple.Names({"o.amount", "o.cust_id", "o.note", "o.id"}).back(), "id");
}

TEST(QueryWizard, TheModelTakesTheColumnsAndSortsAndRefusesTwoSortsWithOneKey) {
  SimpleWizard simple;
  simple.Names({"o.id", "o.amount"});
  KcQWColumnInfoList& columns = simple.Output()->GetColumns();
  columns.GetHead()->SetSortType("ascending");
  columns.GetHead()->SetSortKey(1);
  columns.GetTail()->SetSortType("descending");
  columns.GetTail()->SetSortKey(0);
  ASSERT_TRUE(simple.wizard.ConstructQueryModel());
  const KcQueryModel* model = simple.wizard.GetModel();
  ASSERT_EQ(model->GetColumnList().GetCount(), 2);
  ASSERT_EQ(model->GetSortList().GetCount(), 2);
  EXPECT_STREQ(model->GetSortList().GetHead()->GetFieldExpr(), "o.amount");
  EXPECT_EQ(model->GetSortList().GetHead()->GetSortNumber(), 1);
  // A second construction rebuilds; nothing doubles.
  ASSERT_TRUE(simple.wizard.ConstructQueryModel());
  EXPECT_EQ(model->GetColumnList().GetCount(), 2);
  EXPECT_EQ(model->GetSortList().GetCount(), 2);
  // One key for both: refused, and no column points to a sort the model
  // does not hold (the sanitiser sees a leak otherwise).
  columns.GetHead()->SetSortKey(0);
  EXPECT_FALSE(simple.wizard.ConstructQueryModel());
  for (POSITION position = model->GetColumnList().GetHeadPosition(); position != nullptr;) {
    const KcQueryModelSort* sort = model->GetColumnList().GetNext(position)->GetSortModel();
    if (sort != nullptr) {
      EXPECT_NE(model->GetSortList().Find(const_cast<KcQueryModelSort*>(sort)), nullptr);
    }
  }
  // A sorted column without a key fails the construction.
  columns.GetHead()->SetSortKey(-1);
  EXPECT_FALSE(simple.wizard.ConstructQueryModel());
}

// Next on a page with an answer inserts and removes the pages after it;
// the pages that stay (the output page above all) keep what they hold.
TEST(QueryWizard, NextInsertsAndRemovesThePagesItsAnswerCallsFor) {
  enum { kTables = 0, kMore = 1, kFilter = 4, kSummarise = 6, kSummary = 7, kOutput = 8 };
  struct Step {
    int page;  // the page Next is pressed on
    bool yes;
    std::vector<int> types;  // the step types after it
  };
  const struct {
    bool advanced;
    std::vector<Step> steps;
  } kCases[] = {
      // The simple wizard: the first page leads straight to the summarising
      // question; yes adds the aggregate page once, no takes it away.
      {false,
       {{0, false, {kTables, kSummarise, kOutput}},
        {1, true, {kTables, kSummarise, kSummary, kOutput}},
        {1, true, {kTables, kSummarise, kSummary, kOutput}},
        {2, false, {kTables, kSummarise, kSummary, kOutput}},
        {1, false, {kTables, kSummarise, kOutput}},
        {1, true, {kTables, kSummarise, kSummary, kOutput}}}},
      // The advanced wizard: no more tables leads to the filter question, no
      // filter to the summarising question.
      {true,
       {{0, false, {kTables, kMore, kFilter, kSummarise, kOutput}},
        {1, false, {kTables, kMore, kFilter, kSummarise, kOutput}},
        {2, false, {kTables, kMore, kFilter, kSummarise, kOutput}},
        {3, true, {kTables, kMore, kFilter, kSummarise, kSummary, kOutput}},
        {2, false, {kTables, kMore, kFilter, kSummarise, kSummary, kOutput}},
        {3, false, {kTables, kMore, kFilter, kSummarise, kOutput}}}},
  };
  for (const auto& test : kCases) {
    KcQueryWizardDlg wizard(nullptr, nullptr, "Q", test.advanced, false, "", nullptr);
    auto* output = dynamic_cast<KcQueryWizardStep9Ppg*>(wizard.GetPage(wizard.GetStepCount() - 1));
    ASSERT_NE(output, nullptr);
    KcStringDLP fields;
    fields.AddTail(new CString("o.id"));
    output->SyncColumns(fields);
    KcQWDeleteStrings(fields);
    output->GetColumns().GetHead()->SetAlias("Key");
    // Each step type's page; one that stays is the same page.
    const auto pages = [&] {
      std::map<int, KcDynWizardPpg*> byType;
      for (int i = 0; i < wizard.GetStepCount(); ++i)
        byType[dynamic_cast<KcQueryWizardPpg*>(wizard.GetPage(i))->GetStepType()] = wizard.GetPage(i);
      return byType;
    };
    int number = 0;
    for (const Step& step : test.steps) {
      ++number;
      auto* page = dynamic_cast<KcQueryWizardPpg*>(wizard.GetPage(step.page));
      ASSERT_NE(page, nullptr);
      if (auto* question = dynamic_cast<KcQueryWizardQuestionPpg*>(page)) question->SetAnswer(step.yes);
      const std::map<int, KcDynWizardPpg*> before = pages();
      ASSERT_TRUE(wizard.PrepareNextPage(page));
      std::vector<int> types;
      for (int i = 0; i < wizard.GetStepCount(); ++i)
        types.push_back(dynamic_cast<KcQueryWizardPpg*>(wizard.GetPage(i))->GetStepType());
      EXPECT_EQ(types, step.types) << (test.advanced ? "advanced" : "simple") << ", step " << number;
      for (const auto& [type, kept] : pages()) {
        if (before.count(type) != 0) {
          EXPECT_EQ(kept, before.at(type)) << "type " << type << ", step " << number;
        }
      }
      EXPECT_EQ(wizard.GetPage(wizard.GetStepCount() - 1), output) << number;
    }
    EXPECT_STREQ(output->GetColumns().GetHead()->GetAlias(), "Key");
  }
}

// The output grid over the output page's columns: columns as wide as the
// longer sort direction beside a scroll bar; a press on the header selects
// a whole column, which the move buttons then move (widths and texts swap
// and the highlight follows); a press on a cell clears it; the arrow keys
// move the current cell; typing opens an editor only on the name row.
TEST(QueryWizard, TheOutputGridHighlightsMovesAndWalksItsColumns) {
  SimpleWizard simple;
  simple.Names({"o.id", "o.amount", "o.cust_id"});
  winext_test::HostWnd host;
  ASSERT_TRUE(host.Make(520, 260));
  KcQWOutputGridCtrl& grid = simple.Output()->GetGrid();
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(10, 10, 500, 160), &host, 7151));
  ASSERT_TRUE(grid.Rebuild());
  winext_test::Pump();
  ASSERT_EQ(grid.GetColumnCount(), 3);
  const int width = grid.GetColumnWidth(0);
  EXPECT_EQ(width, grid.GetColumnWidthUsed());
  EXPECT_GT(width, ::GetSystemMetrics(SM_CXVSCROLL) + 10 + 30) << "room for \"descending\"";
  EXPECT_STREQ(grid.GetItemText(KcQWOutputGridCtrl::NameRow, 1), "amount");

  // The header of the second column.
  grid.SendMessage(WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(width + width / 2, 3));
  EXPECT_EQ(grid.GetHighlightedColumn(), 1);
  EXPECT_EQ(grid.GetActiveColumn(), 1);
  // Move left: the columns swap and the highlight goes with the column.
  grid.SetColumnWidth(1, width + 7);
  EXPECT_TRUE(simple.Output()->MoveColumn(grid.GetActiveColumn(), true));
  EXPECT_EQ(grid.GetHighlightedColumn(), 0);
  EXPECT_EQ(grid.GetActiveColumn(), 0);
  EXPECT_EQ(grid.GetColumnWidth(0), width + 7);
  EXPECT_STREQ(grid.GetItemText(KcQWOutputGridCtrl::FieldRow, 0), "o.amount");
  EXPECT_STREQ(grid.GetItemText(KcQWOutputGridCtrl::NameRow, 1), "id");
  EXPECT_STREQ(simple.Output()->GetColumns().GetHead()->GetFieldExpr(), "o.amount");

  // A press on a cell of the name row clears the highlight.
  CRect nameRow;
  ASSERT_TRUE(grid.GetItemRect(KcQWOutputGridCtrl::NameRow, &nameRow, LVIR_BOUNDS));
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(width + width / 2, nameRow.CenterPoint().y));
  grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(width + width / 2, nameRow.CenterPoint().y));
  winext_test::Pump();
  EXPECT_EQ(grid.GetHighlightedColumn(), -1);
  int row = -1;
  int col = -1;
  grid.GetActiveCell(row, col);
  EXPECT_EQ(std::make_pair(row, col), std::make_pair(int(KcQWOutputGridCtrl::NameRow), 1));
  // Keys to the grid: right, down, left, up; the last column's right goes
  // on to the next row's first.
  const auto key = [&](WPARAM vk) {
    MSG msg{grid.GetSafeHwnd(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
    EXPECT_TRUE(grid.PreTranslateMessage(&msg));
    grid.GetActiveCell(row, col);
    return std::make_pair(row, col);
  };
  EXPECT_EQ(key(VK_RIGHT), std::make_pair(1, 2));
  EXPECT_EQ(key(VK_RIGHT), std::make_pair(2, 0));
  EXPECT_EQ(key(VK_DOWN), std::make_pair(3, 0));
  EXPECT_EQ(key(VK_DOWN), std::make_pair(3, 0)) << "no row below";
  EXPECT_EQ(key(VK_LEFT), std::make_pair(2, 2));
  EXPECT_EQ(key(VK_UP), std::make_pair(1, 2));
  // Only the name row is typed into.
  EXPECT_TRUE(grid.IsEditableProperty(KcQWOutputGridCtrl::NameRow, 0));
  EXPECT_FALSE(grid.IsEditableProperty(KcQWOutputGridCtrl::SortRow, 0));
  grid.DestroyWindow();
}

TEST(QueryWizard, CutsNeverSplitAUtf8Sequence) {
  EXPECT_STREQ(KcQWCutCharacters("Straße", 5), "Straß");
  EXPECT_STREQ(KcQWCutCharacters("Straße", 4), "Stra");
  EXPECT_STREQ(KcQWCutCharacters("ab", 5), "ab");
  EXPECT_STREQ(KcQWCutCharacters("日本語", 2), "日本");
}

}  // namespace KORVANE_FILE_NAMESPACE
