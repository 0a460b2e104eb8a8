// The query wizard's rules without its windows: the default output names
// of the output page, the columns following the chosen fields, character
// cuts that never split a UTF-8 sequence, and the model construction with
// its refusal of two sorted columns with one key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "querywiz/query_wizard.h"
#include "querywiz/query_wizard_pages.h"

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

TEST(QueryWizard, CutsNeverSplitAUtf8Sequence) {
  EXPECT_STREQ(KcQWCutCharacters("Straße", 5), "Straß");
  EXPECT_STREQ(KcQWCutCharacters("Straße", 4), "Stra");
  EXPECT_STREQ(KcQWCutCharacters("ab", 5), "ab");
  EXPECT_STREQ(KcQWCutCharacters("日本語", 2), "日本");
}

}  // namespace KORVANE_FILE_NAMESPACE
