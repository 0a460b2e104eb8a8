/*
 * Checks BuildQueryModel, which reads SQL text into a KcQueryModel with a workbook to look up its
 * names. The fixture fills the sales workbook before each test, and the tests with many statements
 * take a new model for each one, so nothing carries over. They look at the parts of a hand-written
 * statement, at generated text read back and written again, at the row limit in several dialects,
 * and at which statements are accepted or refused.
 */
#include "sqlmodel/sql_reader.h"

#include <gtest/gtest.h>

#include "sqlmodel/tests/sales_fixture.h"

namespace KORVANE_FILE_NAMESPACE {

// GoogleTest builds a new fixture object for each test, so m_model starts empty every time. The
// workbook is declared before the model and is therefore destroyed after it.
class SqlReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { korvane::test::FillSalesWorkbook(m_workbook); }

  // Fills the shared m_model, so it is meant for one statement per test.
  bool Read(KeDBMSType type, const char* sql) { return m_model.BuildQueryModel(type, &m_workbook, sql); }

  KcWorkbook m_workbook;
  KcQueryModel m_model;
};

TEST_F(SqlReaderTest, HandWrittenStatement) {
  // ORDER BY 2 means the second selected column, and the closing semicolon is allowed.
  ASSERT_TRUE(Read(CALVERA,
                   "SELECT c.name, SUM(o.amount) AS total FROM sales.orders o, sales.customers c "
                   "WHERE o.cust_id = c.id GROUP BY c.name ORDER BY 2 DESC;"));
  ASSERT_EQ(m_model.GetTableList().GetCount(), 2);
  EXPECT_TRUE(*m_model.GetTableList().GetHead() == KcQueryModelTable("sales", "orders", "o"));
  ASSERT_EQ(m_model.GetColumnList().GetCount(), 2);
  const KcQueryModelColumnInfo* pTotal = m_model.GetColumnList().GetTail();
  EXPECT_EQ(pTotal->GetAlias(), "total");
  ASSERT_NE(pTotal->GetAggregateModel(), nullptr);
  EXPECT_TRUE(*pTotal->GetAggregateModel() == KcQueryModelAggregate("SUM", "o.amount"));
  EXPECT_FALSE(m_model.GetColumnList().GetHead()->IsAggregate());
  EXPECT_EQ(m_model.GetRowFilterConstraint(), "o.cust_id = c.id");
  ASSERT_EQ(m_model.GetSortList().GetCount(), 1);
  const KcQueryModelSort* pSort = m_model.GetSortList().GetHead();
  // The sort holds the very column object of the list, and the column points back to the sort.
  // Both directions have to be set.
  EXPECT_EQ(pSort->GetColumnInfo(), pTotal);
  EXPECT_EQ(pSort->GetSortType(), "descending");
  // This is the rank among the sort entries, counted from 1, and not the 2 of ORDER BY 2.
  EXPECT_EQ(pSort->GetSortNumber(), 1);
  EXPECT_EQ(pTotal->GetSortModel(), pSort);
  EXPECT_TRUE(m_model.GetGroupingFlag());
  // The join condition is not taken apart: o.cust_id = c.id stays in the row filter and the join
  // list remains empty.
  EXPECT_TRUE(m_model.GetJoinConstraintList().IsEmpty());
}

// Goes from model to text, to a second model and to text again. Comparing the two texts also
// catches parts that the single checks in between do not look at.
TEST_F(SqlReaderTest, GeneratedTextReadsBackIntoAnEqualModel) {
  for (KeDBMSType type : {GENERIC, CALVERA, MS_SQL, MS_ACCESS, ORACLE, AMBRA, ROOKWELL, SQLITE, POSTGRESQL}) {
    for (bool bDistinct : {false, true}) {
      KcQueryModel source;
      korvane::test::FillSampleQuery(source);
      source.SetUniqueResults(bDistinct);
      const CString text = source.GetQueryText(type);
      KcQueryModel read;
      ASSERT_TRUE(read.BuildQueryModel(type, &m_workbook, text)) << text.GetString();
      // The texts for ORACLE and ROOKWELL never held the limit, so it is lost on the way and reads
      // back as empty.
      const bool bLimited = type != ORACLE && type != ROOKWELL;
      EXPECT_EQ(read.GetMaxRecords(), bLimited ? "10" : "") << szGetDBMSType(type);
      EXPECT_EQ(read.IsUniqueResults(), bDistinct);
      ASSERT_EQ(read.GetTableList().GetCount(), 2);
      // The two models own different objects, so the tables are compared by content and not by
      // pointer.
      EXPECT_TRUE(*read.GetTableList().GetTail() == *source.GetTableList().GetTail());
      ASSERT_EQ(read.GetColumnList().GetCount(), 2);
      EXPECT_EQ(read.GetColumnList().GetTail()->GetAlias(), "total");
      EXPECT_TRUE(*read.GetColumnList().GetTail()->GetAggregateModel() == KcQueryModelAggregate("SUM", "o.amount"));
      ASSERT_EQ(read.GetSortList().GetCount(), 1);
      EXPECT_EQ(read.GetSortList().GetHead()->GetSortType(), "descending");
      // The joins come back inside the WHERE text, so the text is the same.
      if (!bLimited) read.SetMaxRecords("10");
      EXPECT_EQ(read.GetQueryText(type), text) << szGetDBMSType(type);
    }
  }
}

// The limit may stand in front or at the end, on either side of DISTINCT, and in lower case. FETCH
// FIRST ROW ONLY has no number and reads as 1.
TEST_F(SqlReaderTest, DialectForms) {
  struct Case {
    KeDBMSType type;
    const char* sql;
    const char* max;
    bool distinct;
  } cases[] = {
      {CALVERA, "SELECT FIRST 10 DISTINCT a FROM t", "10", true},
      {MS_SQL, "SELECT DISTINCT TOP 10 a FROM t", "10", true},
      {MS_ACCESS, "select top 5 a from t", "5", false},
      {AMBRA, "SELECT a FROM t FETCH FIRST ROW ONLY", "1", false},
      {AMBRA, "SELECT a FROM t ORDER BY a FETCH FIRST 7 ROWS ONLY", "7", false},
      {SQLITE, "SELECT a FROM t ORDER BY a\nLIMIT 3", "3", false},
      {ORACLE, "SELECT DISTINCT a FROM t", "", true},
  };
  for (const Case& c : cases) {
    KcQueryModel model;
    EXPECT_TRUE(model.BuildQueryModel(c.type, &m_workbook, c.sql)) << c.sql;
    EXPECT_EQ(model.GetMaxRecords(), c.max) << c.sql;
    EXPECT_EQ(model.IsUniqueResults(), c.distinct) << c.sql;
  }
}

// Beside an aggregate, a plain column must be listed in GROUP BY, and GROUP BY itself may not hold
// an aggregate. So a, COUNT(*) passes only with GROUP BY a. The GROUP BY of a subquery in
// parentheses does not count for the outer statement.
TEST_F(SqlReaderTest, AcceptedAndRefusedStatements) {
  struct Case {
    // JOV_DBMS is refused with the FETCH line that the generator writes for it, so its limited
    // text cannot make the round trip tested above.
    KeDBMSType type;
    // Tables must exist in the workbook, and aliases must differ in more than case: x and X clash.
    // ORDER BY 2 fails with one selected column, but sorting by the same column twice is allowed.
    const char* sql;
    // Empty text and a lone semicolon count as accepted, so a caller that needs a real query has
    // to check for blank text itself.
    bool accepted;
  } cases[] = {
      {CALVERA, "", true},
      {CALVERA, " ; ", true},
      {CALVERA, "SELECT COUNT(*) FROM t", true},
      {CALVERA, "SELECT a, b FROM t", true},
      {CALVERA, "select a from t where a > 1 order by a", true},
      {CALVERA, "SELECT a FROM t WHERE a IN (SELECT b FROM t GROUP BY b)", true},
      {CALVERA, "SELECT a, COUNT(*) FROM t", false},
      {CALVERA, "SELECT a, COUNT(*) FROM t GROUP BY a", true},
      {CALVERA, "SELECT a, COUNT(*) FROM t GROUP BY a, COUNT(*)", false},
      {CALVERA, "SELECT a, b FROM t GROUP BY a", false},
      {CALVERA, "SELECT a FROM t HAVING COUNT(*) > 1 GROUP BY a", false},
      {CALVERA, "SELECT a,, b FROM t", false},
      {CALVERA, "SELECT a FROM t,", false},
      {CALVERA, "SELECT a FROM nosuch", false},
      {CALVERA, "SELECT a FROM t x, t X", false},
      {CALVERA, "SELECT a FROM t ORDER BY zz", false},
      {CALVERA, "SELECT a FROM t ORDER BY 2", false},
      {CALVERA, "SELECT a FROM t ORDER BY a, a", true},
      {CALVERA, "FROM t", false},
      {CALVERA, "SELECT a", false},
      {CALVERA, "SELECT FIRST x a FROM t", false},
      {CALVERA, "SELECT FIRST 5 FROM t", false},
      {MS_SQL, "SELECT TOP a FROM t", false},
      {AMBRA, "SELECT a FROM t FETCH FIRST 10 ROWZ ONLY", false},
      {AMBRA, "SELECT a FROM t FETCH FIRST 10 ROWS", false},
      {SQLITE, "SELECT a FROM t LIMIT 10 OFFSET 5", false},
      {JOV_DBMS, "SELECT a FROM t ORDER BY a\nFETCH FIRST 10 ROWS ONLY", false},
      {JOV_DBMS, "SELECT a FROM t", true},
  };
  for (const Case& c : cases) {
    KcQueryModel model;
    EXPECT_EQ(model.BuildQueryModel(c.type, &m_workbook, c.sql), c.accepted) << c.sql;
  }
  KcQueryModel model;
  // Without a workbook there is nothing to look names up in, and even a plain statement is
  // refused.
  EXPECT_FALSE(model.BuildQueryModel(CALVERA, nullptr, "SELECT a FROM t"));
}

TEST_F(SqlReaderTest, ClausesAndItems) {
  ASSERT_TRUE(Read(ORACLE, "SELECT a AS \"Big \"\"A\"\"\", b FROM t tt WHERE (a > 1 AND b < 2) ORDER BY bDESC, a ASC"));
  // The alias loses its outer quotes, and each doubled quote inside becomes a single one.
  EXPECT_EQ(m_model.GetColumnList().GetHead()->GetAlias(), "Big \"A\"");
  EXPECT_EQ(m_model.GetTableList().GetHead()->GetAlias(), "tt");
  EXPECT_EQ(m_model.GetRowFilterConstraint(), "(a > 1 AND b < 2)");
  ASSERT_EQ(m_model.GetSortList().GetCount(), 2);
  // In bDESC the direction is recognised without a blank before it, which leaves b as the sorted
  // column.
  EXPECT_EQ(m_model.GetSortList().GetHead()->GetFieldExpr(), "b");
  EXPECT_EQ(m_model.GetSortList().GetHead()->GetSortType(), "descending");
  EXPECT_EQ(m_model.GetSortList().GetTail()->GetSortType(), "ascending");

  // "GROUP  BY" with two blanks is no keyword: its words stay in WHERE.
  KcQueryModel model;
  // The sales workbook gives orders no column a, yet the statement is accepted: the column is not
  // looked up there.
  ASSERT_TRUE(model.BuildQueryModel(ORACLE, &m_workbook, "SELECT a FROM orders WHERE a > 1 GROUP  BY a"));
  EXPECT_EQ(model.GetRowFilterConstraint(), "a > 1 GROUP  BY a");
  // The statement names no owner, so this one comes from the workbook's entry for orders.
  EXPECT_EQ(model.GetTableList().GetHead()->GetOwner(), "sales");
}

}  // namespace
