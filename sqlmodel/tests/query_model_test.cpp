/*
 * Builds small KcQueryModel objects by hand and checks the rules that keep their lists and flags
 * consistent. Columns, tables and sort entries are handed over as heap objects, and the tests keep
 * using the raw pointers to compare identity or read back what the model changed. The aggregate
 * tests first fill a list with one known aggregate, SUM, then let the model match column
 * expressions or the HAVING text against it.
 */
#include "sqlmodel/query_model.h"

#include <gtest/gtest.h>

#include "workbook/workbook_routines.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(QueryModelTest, FreshAndClearedModelsAreEmpty) {
  KcQueryModel model;
  // With no columns there is nothing to mix, so the check holds on an empty model.
  EXPECT_TRUE(model.AreAllAggregateOrAllNonAggregate());
  model.SetQueryName("q");
  model.SetUniqueResults(true);
  model.SetMaxRecords("5");
  KcQueryParam param("p", "string", true);
  // The parameter and the table below live on the stack, so Clear must not delete these very
  // objects; the column comes from new and is left to the model.
  model.AddParameter(&param);
  KcQueryModelTable table("sales", "orders", "o");
  model.AddTable(&table);
  model.AppendColumn(new KcQueryModelColumnInfo("o.id", "", nullptr, nullptr, false));
  model.Clear();
  EXPECT_TRUE(model.GetQueryName().IsEmpty());
  EXPECT_FALSE(model.IsUniqueResults());
  EXPECT_TRUE(model.GetMaxRecords().IsEmpty());
  EXPECT_TRUE(model.GetParameterList().IsEmpty());
  EXPECT_TRUE(model.GetTableList().IsEmpty());
  EXPECT_TRUE(model.GetColumnList().IsEmpty());
}

// Non-negative numbers come first in ascending order, whatever order they arrive in, and negative
// ones follow. The second 1 is a duplicate and is refused. Since -1 also arrives before -3, the
// result does not tell whether negatives are sorted or just appended.
TEST(QueryModelTest, SortInsertion) {
  KcQueryModel model;
  struct Step {
    int number;
    bool taken;
  } steps[] = {{2, true}, {1, true}, {-1, true}, {1, false}, {-3, true}, {0, true}};
  for (const Step& step : steps) {
    auto* pSort = new KcQueryModelSort(nullptr, "ascending", step.number);
    const bool bTaken = model.AppendSortModel(pSort);
    EXPECT_EQ(bTaken, step.taken) << step.number;
    // A refused entry stays with the caller, which has to delete it; an accepted one must not be
    // deleted here, as the list is read afterwards.
    if (!bTaken) delete pSort;
  }
  CString order;
  for (POSITION position = model.GetSortList().GetHeadPosition(); position != nullptr;) {
    CString number;
    number.Format("%d ", model.GetSortList().GetNext(position)->GetSortNumber());
    order += number;
  }
  EXPECT_EQ(order, "0 1 2 -1 -3 ");
}

TEST(QueryModelTest, LookupsByAliasExpressionAndPosition) {
  KcQueryModel model;
  model.AppendTable(new KcQueryModelTable("", "customers", "Cust"));
  // An empty alias counts as unique, so tables without an alias do not clash. The other lookups
  // ignore case.
  EXPECT_TRUE(model.IsUniqueTableAlias(""));
  EXPECT_FALSE(model.IsUniqueTableAlias("cust"));
  auto* pColumn = new KcQueryModelColumnInfo("c.Name", "Who", nullptr, nullptr, false);
  model.AppendColumn(pColumn);
  EXPECT_EQ(model.FindColumnInfo("C.NAME"), pColumn);
  EXPECT_EQ(model.FindColumnInfoByAlias("who"), pColumn);
  EXPECT_FALSE(model.IsUniqueFieldAlias("WHO"));
  // Positions here are zero-based, and one outside the list gives null rather than an assertion.
  EXPECT_EQ(model.FindColumnInfoBasedPos(0), pColumn);
  EXPECT_EQ(model.FindColumnInfoBasedPos(-1), nullptr);
  EXPECT_EQ(model.FindColumnInfoBasedPos(1), nullptr);
}

TEST(QueryModelTest, AggregateRecognition) {
  KcWorkbookAggregateList aggregates;
  KcWorkbookAggregate sum("SUM", "SUM");
  aggregates.AddTail(&sum);
  struct Case {
    const char* expression;
    const char* display;  // null: no aggregate
    const char* argument;
  } cases[] = {
      {"SUM(price)", "SUM", "price"},       {"sum (price)", "SUM", "price"},  {"1 + SUM(price)", "1 + SUM(price)", ""},
      {"1+SUM(price)", "1+SUM(price)", ""}, {"SUM((a + b))", "SUM", "a + b"}, {"SUMMARY(price)", nullptr, nullptr},
      {"x.SUM(price)", nullptr, nullptr},   {"'SUM(x)'", nullptr, nullptr},   {"SUM", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    KcQueryModel model;
    model.SetGroupingFlag(true);
    auto* pColumn = new KcQueryModelColumnInfo(c.expression, "", nullptr, nullptr, c.display != nullptr);
    model.AppendColumn(pColumn);
    // The flag passed to the constructor already agrees with the expected result and grouping is
    // on, so there is nothing to correct and the answer is false.
    EXPECT_FALSE(model.BuildAggregateModel(&aggregates)) << c.expression;
    const KcQueryModelAggregate* pAggregate = pColumn->GetAggregateModel();
    if (c.display == nullptr) {
      EXPECT_EQ(pAggregate, nullptr) << c.expression;
      continue;
    }
    ASSERT_NE(pAggregate, nullptr) << c.expression;
    EXPECT_EQ(pAggregate->GetDisplayName(), c.display);
    EXPECT_EQ(pAggregate->GetArgExpr(), c.argument);
  }
  // The list holds the address of a local declared after it, which is destroyed first; emptying it
  // here leaves no stale pointer behind.
  aggregates.RemoveAll();
}

TEST(QueryModelTest, AggregateFlagsAreCorrected) {
  KcWorkbookAggregateList aggregates;
  KcWorkbookAggregate sum("SUM", "SUM");
  aggregates.AddTail(&sum);
  struct Case {
    bool grouping;
    bool sumFlag;
    bool plainFlag;
    bool changed;
  } cases[] = {
      {true, false, false, true},    // SUM(price) not flagged aggregated
      {true, true, true, true},      // a plain column flagged aggregated
      {true, true, false, false},    // consistent
      {false, true, true, true},     // mixed without grouping
      {false, false, false, false},  // all plain afterwards without grouping
  };
  for (const Case& c : cases) {
    KcQueryModel model;
    model.SetGroupingFlag(c.grouping);
    model.AppendColumn(new KcQueryModelColumnInfo("SUM(price)", "", nullptr, nullptr, c.sumFlag));
    auto* pPlain = new KcQueryModelColumnInfo("name", "", nullptr, nullptr, c.plainFlag);
    model.AppendColumn(pPlain);
    // The answer tells whether a flag had to be corrected. In the first case SUM(price) arrives
    // unflagged under grouping, so it is true; in the third both flags already fit, so it is
    // false.
    EXPECT_EQ(model.BuildAggregateModel(&aggregates), c.changed);
    EXPECT_FALSE(pPlain->IsAggregate());
  }
  KcQueryModel having;
  having.SetGroupingFilterConstraint("  sum(qty) > 3 ");
  // The HAVING text has to be set first, because this call receives only the aggregates to look
  // for. Lower-case sum matches SUM, and the text reads back without its outer blanks.
  having.SetHavingClauseAggregateInfo(&aggregates);
  EXPECT_TRUE(having.HavingClauseIncludesAggregate());
  EXPECT_EQ(having.GetGroupingFilterConstraint(), "sum(qty) > 3");
  aggregates.RemoveAll();
}

TEST(QueryModelTest, AggregateTexts) {
  EXPECT_TRUE(KcQueryModelAggregate("count", "*").IsCountStar());
  // The name is compared without case, but the argument must be exactly "*"; a leading blank is
  // enough to fail.
  EXPECT_FALSE(KcQueryModelAggregate("COUNT", " *").IsCountStar());
  EXPECT_EQ(KcQueryModelAggregate("COUNT", "*").GetPrefixNameForField(), "Count_");
  EXPECT_EQ(KcQueryModelAggregate("COUNT", "*").GetAggregateWithArgument(), "COUNT(*)");
  EXPECT_EQ(KcQueryModelAggregate("MAX", "").GetAggregateWithArgument(), "MAX");
}

}  // namespace
