/*
 * Compares the text that KcQueryModel::GetQueryText returns with whole expected strings or their
 * ends, so line breaks and indentation count as much as the words. The sample query runs through a
 * table of dialects that share one middle part and differ in what stands before and after it. The
 * other tests fill small models from case tables and vary one thing at a time: the row limit, the
 * names, the expressions and filters, or the setting for owners. A model that must give no SQL is
 * recognised by its empty text.
 */
#include "sqlmodel/sql_generator.h"

#include <gtest/gtest.h>

#include <cstring>

#include "helpers/registry.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "sqlmodel/tests/sales_fixture.h"

namespace KORVANE_FILE_NAMESPACE {

// Begins after the SELECT head because the dialects differ only around this part. The join comes
// first in WHERE, then the row filter, whose minAmount has become :minAmount. GROUP BY is set
// nowhere in the model: it follows from c.name standing beside an aggregate. The sort repeats
// SUM(o.amount) and not the alias.
const char kBody[] =
    "c.name,\n"
    "       SUM(o.amount) AS total\n"
    "FROM sales.orders o,\n"
    "     sales.customers c\n"
    "WHERE o.cust_id = c.id AND\n"
    "      o.amount > :minAmount\n"
    "GROUP BY c.name\n"
    "ORDER BY SUM(o.amount) DESC";

struct Dialect {
  KeDBMSType type;
  const char* head;          // before the body
  // Needs a string of its own because the place of DISTINCT varies: after FIRST 10, but before TOP
  // 10.
  const char* distinctHead;  // the same with DISTINCT
  const char* tail;          // after the body
  bool quotedTotal;          // Ambra quotes the alias
};

// ORACLE and ROOKWELL have the limit neither in the head nor in the tail, so the model's 10 leaves
// no trace in their text. JOV_DBMS expects exactly the strings of AMBRA.
const Dialect kDialects[] = {
    {GENERIC, "SELECT FIRST 10 ", "SELECT FIRST 10 DISTINCT ", "", false},
    {CALVERA, "SELECT FIRST 10 ", "SELECT FIRST 10 DISTINCT ", "", false},
    {MISTRAL, "SELECT FIRST 10 ", "SELECT FIRST 10 DISTINCT ", "", false},
    {MS_SQL, "SELECT TOP 10 ", "SELECT DISTINCT TOP 10 ", "", false},
    {MS_ACCESS, "SELECT TOP 10 ", "SELECT DISTINCT TOP 10 ", "", false},
    {ORACLE, "SELECT ", "SELECT DISTINCT ", "", false},
    {ROOKWELL, "SELECT ", "SELECT DISTINCT ", "", false},
    {AMBRA, "SELECT ", "SELECT DISTINCT ", "\nFETCH FIRST 10 ROWS ONLY", true},
    {JOV_DBMS, "SELECT ", "SELECT DISTINCT ", "\nFETCH FIRST 10 ROWS ONLY", true},
    {SQLITE, "SELECT ", "SELECT DISTINCT ", "\nLIMIT 10", false},
    {POSTGRESQL, "SELECT ", "SELECT DISTINCT ", "\nLIMIT 10", false},
};

// The replacement hits one place, since "AS total" occurs once in the body. For SQLITE without
// DISTINCT the parts are "SELECT ", the unchanged body and "\nLIMIT 10".
CString Expected(const Dialect& d, bool bDistinct) {
  CString body = kBody;
  if (d.quotedTotal) body.Replace("AS total", "AS \"total\"");
  return CString(bDistinct ? d.distinctHead : d.head) + body + d.tail;
}

TEST(SqlGeneratorTest, SampleQueryInEveryDialect) {
  for (const Dialect& d : kDialects) {
    // Each dialect gets a new model, because the loop ends with DISTINCT switched on.
    KcQueryModel model;
    korvane::test::FillSampleQuery(model);
    EXPECT_EQ(model.GetQueryText(d.type), Expected(d, false)) << szGetDBMSType(d.type);
    // The same model is asked again, so its text must follow the flag as it stands now and not
    // repeat the first answer.
    model.SetUniqueResults(true);
    EXPECT_EQ(model.GetQueryText(d.type), Expected(d, true)) << szGetDBMSType(d.type);
  }
}

// The limit is kept as a string. "01" is all digits and passes through unchanged, but it is not
// the "1" that selects the short singular form. An empty limit adds nothing, so the text ends with
// the sort. Anything but digits voids the whole text, even for ORACLE, which writes no limit at
// all.
TEST(SqlGeneratorTest, RowLimitReachesTheTextOnlyAsDigits) {
  struct Case {
    KeDBMSType type;
    const char* max;
    const char* expected;  // the end of the text; null: no text at all
  } cases[] = {
      {AMBRA, "1", "\nFETCH FIRST ROW ONLY"},
      {AMBRA, "01", "\nFETCH FIRST 01 ROWS ONLY"},
      {SQLITE, "", "DESC"},
      {CALVERA, "10; DROP TABLE t", nullptr},
      {SQLITE, "10 OFFSET 5", nullptr},
      {ORACLE, "-1", nullptr},
  };
  for (const Case& c : cases) {
    KcQueryModel model;
    korvane::test::FillSampleQuery(model);
    // Replaces the "10" that FillSampleQuery has set.
    model.SetMaxRecords(c.max);
    const CString text = model.GetQueryText(c.type);
    if (c.expected == nullptr) {
      EXPECT_TRUE(text.IsEmpty()) << c.max;
    } else {
      // Only as many characters as the expected end has are compared: for "DESC" the last four.
      EXPECT_EQ(text.Right(static_cast<int>(std::strlen(c.expected))), c.expected) << c.max;
    }
  }
}

// An empty alias brings the table name in its place (t t), while an alias equal to the name is
// written once. Whether ORDER is delimited depends on the dialect: ORACLE does it, CALVERA and
// AMBRA do not. A quote inside a name is doubled, so a"b becomes "a""b", and a name that already
// has its quotes does not get a second pair.
TEST(SqlGeneratorTest, NamesAreDelimitedAndNeverSpliced) {
  struct Case {
    KeDBMSType type;
    const char* owner;
    const char* name;
    const char* alias;
    const char* expected;
  } cases[] = {
      {ORACLE, "", "ORDER", "", "\nFROM \"ORDER\" \"ORDER\""},
      {CALVERA, "", "ORDER", "", "\nFROM ORDER ORDER"},
      {AMBRA, "", "ORDER", "o", "\nFROM ORDER o"},
      {ROOKWELL, "", "orders", "orders", "\nFROM orders"},
      {CALVERA, "x; DROP TABLE t; --", "t", "", "\nFROM \"x; DROP TABLE t; --\".t t"},
      {CALVERA, "", "a\"b", "", "\nFROM \"a\"\"b\" \"a\"\"b\""},
      {POSTGRESQL, "sales", "order lines", "l", "\nFROM sales.\"order lines\" l"},
      // PostgreSQL folds unquoted names to lower case: any other owner or
      // table name is delimited (an alias is folded alike in the user's
      // expressions, so it stays); SQLite keeps them as they are.
      {POSTGRESQL, "Sales", "Größe", "G", "\nFROM \"Sales\".\"Größe\" G"},
      {POSTGRESQL, "", "orders_2", "o$", "\nFROM orders_2 o$"},
      {POSTGRESQL, "", "\"Orders\"", "o", "\nFROM \"Orders\" o"},
      {SQLITE, "", "Größe", "G", "\nFROM Größe G"},
      {SQLITE, "", "t", "x y", "\nFROM t \"x y\""},
  };
  for (const Case& c : cases) {
    KcQueryModel model;
    model.AppendTable(new KcQueryModelTable(c.owner, c.name, c.alias));
    model.AppendColumn(new KcQueryModelColumnInfo("*", "", nullptr, nullptr, false));
    EXPECT_EQ(model.GetQueryText(c.type), CString("SELECT *") + c.expected) << c.name;
  }
  // A column alias is held to the same rule: its blanks and semicolon stay inside one delimited
  // name and cannot begin another clause.
  KcQueryModel model;
  model.AppendTable(new KcQueryModelTable("", "t", ""));
  model.AppendColumn(new KcQueryModelColumnInfo("a", "x FROM y; --", nullptr, nullptr, false));
  EXPECT_EQ(model.GetQueryText(ORACLE), "SELECT a AS \"x FROM y; --\"\nFROM t t");
}

// An alias equal to its expression is dropped by CALVERA but kept by AMBRA, which quotes total and
// leaves ABC bare. In filters a parameter name gets a colon unless it has one already or stands
// inside a string literal. An AND starts a new line, an OR does not.
TEST(SqlGeneratorTest, ColumnsFiltersAndGrouping) {
  struct Case {
    KeDBMSType type;
    const char* expr;
    const char* alias;
    const char* filter;
    const char* having;
    const char* expected;
  } cases[] = {
      {CALVERA, "total", "total", "", "", "SELECT total\nFROM t t"},
      {AMBRA, "total", "total", "", "", "SELECT total AS \"total\"\nFROM t t"},
      {AMBRA, "a", "ABC", "", "", "SELECT a AS ABC\nFROM t t"},
      {CALVERA, "a", "", "a = p AND b = q", "", "SELECT a\nFROM t t\nWHERE a = :p AND\n      b = :q"},
      {CALVERA, "a", "", "a = :p OR b = 'p'", "", "SELECT a\nFROM t t\nWHERE a = :p OR b = 'p'"},
      {CALVERA, "a", "", "a = AMOUNT", "", "SELECT a\nFROM t t\nWHERE a = :AMOUNT"},
      {CALVERA, "t.p", "", "", "COUNT(*) > p", "SELECT t.p\nFROM t t\nHAVING COUNT(*) > :p"},
  };
  for (const Case& c : cases) {
    KcQueryModel model;
    // The filter's AMOUNT finds the parameter Amount, so case does not matter, and the filter's
    // own spelling is what follows the colon.
    for (const char* name : {"p", "q", "Amount"}) {
      // Lives for one turn of the loop, while the text is built after it, so the test relies on
      // the model not holding on to this address.
      KcQueryParam param(name, "string", true);
      model.AddParameter(&param);
    }
    model.AppendTable(new KcQueryModelTable("", "t", ""));
    model.AppendColumn(new KcQueryModelColumnInfo(c.expr, c.alias, nullptr, nullptr, false));
    model.SetRowFilterConstraint(c.filter);
    model.SetGroupingFilterConstraint(c.having);
    EXPECT_EQ(model.GetQueryText(c.type), c.expected) << c.expected;
  }
  // Only aggregated columns: no GROUP BY; sort types other than "ascending"
  // are written DESC.
  KcQueryModel model;
  model.AppendTable(new KcQueryModelTable("", "t", ""));
  auto* pCount = new KcQueryModelAggregate("COUNT", "*");
  model.AppendAggregate(pCount);
  auto* pColumn = new KcQueryModelColumnInfo("COUNT(*)", "", pCount, nullptr, true);
  model.AppendColumn(pColumn);
  // The capital A is enough to make this a type other than "ascending", hence the DESC below.
  model.AppendSortModel(new KcQueryModelSort(pColumn, "Ascending", 1));
  EXPECT_EQ(model.GetQueryText(ORACLE), "SELECT COUNT(*)\nFROM t t\nORDER BY COUNT(*) DESC");
  // Without columns and tables the answer is empty, not half a statement.
  KcQueryModel empty;
  EXPECT_TRUE(empty.GetQueryText(ORACLE).IsEmpty());
}

TEST(SqlGeneratorTest, OwnersFollowTheStudioSetting) {
  korvane::test::ScopedTestFolder folder;
  // With the option at 0 the owner disappears from FROM: sales.orders o becomes orders o. The
  // value must not outlast this test, because others here expect sales.orders.
  ASSERT_TRUE(KcRegistry(HKEY_CURRENT_USER)
                  .SetIntValue("SOFTWARE\\Tessaro\\Korvane\\4.0\\Studio\\Options", "SpecifyTableOwners", 0));
  KcQueryModel model;
  model.AppendTable(new KcQueryModelTable("sales", "orders", "o"));
  // Once the owner is gone, this alias only repeats the name, so the entry shrinks to the single
  // word orders.
  model.AppendTable(new KcQueryModelTable("sales", "orders", "orders"));
  model.AppendColumn(new KcQueryModelColumnInfo("*", "", nullptr, nullptr, false));
  EXPECT_EQ(model.GetQueryText(ORACLE), "SELECT *\nFROM orders o,\n     orders");
}

}  // namespace
