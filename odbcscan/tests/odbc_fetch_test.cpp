/*
 * Runs SQL through KcODBCFetch against a SQLite source in a temporary folder and checks the rows
 * that land in a KcODBCRecordList. One constructor takes the list and runs the statement at once;
 * the other takes a rowset size and waits for FetchData or ExecuteCommand. Driver errors and cut
 * values are reported as messages, which CollectedMessages gathers while it exists. The folder,
 * the ODBC configuration and the source are declared in that order, so the connection is destroyed
 * before the things it rests on.
 */
#include "odbcscan/odbc_fetch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "odbcscan/odbcscan_module.h"
#include "odbcscan/tests/import_test_support.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "workbook/workbook_database.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::CollectedMessages;
using korvane::test::SqliteSource;

// Rows and columns count from 1. The return value of GetData is dropped, so a null, an empty value
// and a position outside the list all read as "".
std::string Cell(const KcODBCRecordList& rows, int row, int column) {
  CString text;
  rows.GetData(row, column, text);
  return text.GetString();
}

TEST(OdbcFetchTest, RowsetArithmetic) {
  // The division rounds up: 25 rows in sets of 10 take 3 fetches, 20 take 2, and 0 rows take none.
  const long cases[][3] = {{25, 10, 3}, {20, 10, 2}, {5, 10, 1}, {10, 10, 1}, {11, 10, 2}, {0, 10, 0}, {3, 1, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(KcODBCFetch::RowsetFetchesFor(c[0], static_cast<int>(c[1])), c[2]) << c[0] << "/" << c[1];
}

TEST(OdbcFetchTest, GetDataRefusesPositionsOutsideTheList) {
  KcODBCRecordList rows;
  // Filled beforehand to show that a refused read clears the text instead of leaving an old value
  // behind.
  CString text = "left over";
  EXPECT_FALSE(rows.GetData(1, 1, text));
  EXPECT_TRUE(text.IsEmpty());
  auto* pRow = new CStringArray();
  pRow->Add("a");
  pRow->Add("b");
  rows.Add(pRow);
  EXPECT_EQ(rows.GetColumnCount(), 2);
  EXPECT_TRUE(rows.GetData(1, 2, text));
  EXPECT_EQ(text, "b");
  // With one row of two columns, these are one past the end and the zero position, for the column
  // and for the row.
  for (const auto& [row, column] : std::vector<std::pair<int, int>>{{1, 3}, {0, 1}, {2, 1}, {1, 0}}) {
    EXPECT_FALSE(rows.GetData(row, column, text)) << row << "," << column;
    EXPECT_TRUE(text.IsEmpty());
  }
}

TEST(OdbcFetchTest, ReadsRowsNullsLongValuesAndNamesFromSqlite) {
  korvane::test::ScopedTestFolder folder;
  korvane::test::ScopedOdbcConfig odbc(folder.Path());
  SqliteSource source(odbc, folder.Path());
  ASSERT_TRUE(source.Connected()) << source.Error();
  CollectedMessages messages;

  // Longer than the declared VARCHAR(255), which SQLite doesn't enforce, and longer than a slot in
  // a block of rows.
  const std::string longText(600, 'x');
  KcODBCRecordList none;
  for (const std::string& statement :
       {std::string("CREATE TABLE t (id INTEGER, a_column_name_longer_than_twenty_nine VARCHAR(20), "
                    "note VARCHAR(255), memo TEXT)"),
        std::string("INSERT INTO t VALUES (1, 'one', NULL, 'memo')"),
        "INSERT INTO t VALUES (2, NULL, '" + longText + "', 'memo')"}) {
    // The constructor does all the work, so the object is never called.
    KcODBCFetch run(statement.c_str(), &none, source.Env(), source.Dbc(), SQLITE);
  }
  // Statements without result columns leave the list empty and say nothing.
  EXPECT_EQ(none.GetRowCount(), 0);
  // front() is evaluated only if the check fails, so an empty collection is not read.
  EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();

  KcODBCRecordList rows;
  KcODBCFetch fetch("SELECT id, a_column_name_longer_than_twenty_nine, note, memo FROM t ORDER BY id", &rows,
                    source.Env(), source.Dbc(), SQLITE);
  ASSERT_EQ(rows.GetRowCount(), 2);
  EXPECT_EQ(rows.GetColumnCount(), 4);
  EXPECT_EQ(Cell(rows, 1, 1), "1");
  EXPECT_EQ(Cell(rows, 1, 2), "one");
  EXPECT_EQ(Cell(rows, 1, 3), "");
  EXPECT_EQ(Cell(rows, 2, 2), "");
  // Long columns are not read: their values load as empty text.
  ASSERT_EQ(fetch.GetColumns().GetSize(), 4);
  // GetColumnAt counts from 0 while Cell counts from 1, so index 3 here is column 4 below.
  ASSERT_TRUE(fetch.GetColumns().GetColumnAt(3)->IsLong());
  EXPECT_EQ(Cell(rows, 1, 4), "");
  // Column names are cut to 29 characters.
  EXPECT_STREQ(fetch.GetColumns().GetColumnAt(1)->GetName(), "a_column_name_longer_than_twe");
  EXPECT_FALSE(fetch.FetchFailed());
  // A value longer than its slot in a block of rows: this driver cannot
  // position on the row to read it again, so the start is kept and the cut
  // is reported.
  EXPECT_EQ(Cell(rows, 2, 3), longText.substr(0, 511));
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("only its start was read"), std::string::npos) << messages.Texts()[0];

  // Row by row the value is read whole.
  KcODBCFetch single(source.Env(), source.Dbc(), SQLITE, "SELECT note FROM t ORDER BY id", 1, 1, 0);
  KcODBCRecordList whole;
  EXPECT_FALSE(single.FetchData(&whole, 0));
  ASSERT_EQ(whole.GetRowCount(), 2);
  EXPECT_EQ(Cell(whole, 2, 1), longText);
  // Still the one message from the block read: reading the value whole reports nothing.
  EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST(OdbcFetchTest, RowLimitsBoundTheRowsetFetches) {
  korvane::test::ScopedTestFolder folder;
  korvane::test::ScopedOdbcConfig odbc(folder.Path());
  SqliteSource source(odbc, folder.Path());
  ASSERT_TRUE(source.Connected()) << source.Error();
  KcODBCRecordList none;
  {
    KcODBCFetch create("CREATE TABLE n (v INTEGER)", &none, source.Env(), source.Dbc(), SQLITE);
  }
  for (int value = 1; value <= 30; ++value) {
    const std::string insert = "INSERT INTO n VALUES (" + std::to_string(value) + ")";
    KcODBCFetch run(insert.c_str(), &none, source.Env(), source.Dbc(), SQLITE);
  }
  struct Case {
    long limit;
    int rows;
    bool more;
  } cases[] = {{25, 30, true}, {20, 20, true}, {5, 10, true}, {0, 30, false}};
  // The limit is rounded up to whole rowsets and never cuts one short, so 25 gives 30 rows and 5
  // gives 10. The flag says that the limit ended the loop, not that rows remain: with 25 all 30
  // rows have been read and it is still true. A limit of 0 means no limit.
  for (const Case& c : cases) {
    // A fetch object executes its command once, so each limit needs a new one.
    KcODBCFetch fetch(source.Env(), source.Dbc(), SQLITE, "SELECT v FROM n ORDER BY v", 10, 1, 0);
    ASSERT_TRUE(fetch.IsExtendedFetchSupported());
    KcODBCRecordList rows;
    // 25 rows allow three rowsets of ten, the third of which is the last.
    const bool more = fetch.FetchData(&rows, c.limit);
    EXPECT_EQ(rows.GetRowCount(), c.rows) << c.limit;
    EXPECT_EQ(more, c.more) << c.limit;
    EXPECT_EQ(Cell(rows, 1, 1), "1");
  }
}

TEST(OdbcFetchTest, FailuresGoToTheSinkAndRepeatsAreRefused) {
  korvane::test::ScopedTestFolder folder;
  korvane::test::ScopedOdbcConfig odbc(folder.Path());
  SqliteSource source(odbc, folder.Path());
  ASSERT_TRUE(source.Connected()) << source.Error();
  CollectedMessages messages;
  KcODBCRecordList rows;
  // A failed statement doesn't throw from the constructor. It leaves the list empty and sends one
  // message, with the native code first and the driver's text after it.
  KcODBCFetch fetch("SELECT * FROM no_such_table", &rows, source.Env(), source.Dbc(), SQLITE);
  EXPECT_EQ(rows.GetRowCount(), 0);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0].rfind("Native return code: ", 0), 0u) << messages.Texts()[0];
  EXPECT_NE(messages.Texts()[0].find("no_such_table"), std::string::npos) << messages.Texts()[0];

  KcODBCFetch twice(source.Env(), source.Dbc(), SQLITE, "SELECT 1", 1, 1, 0);
  bool bHasResults = false;
  EXPECT_TRUE(twice.ExecuteCommand(bHasResults));
  EXPECT_TRUE(bHasResults);
  // The second run on the same object is refused with a message of its own, which has no native
  // code.
  EXPECT_FALSE(twice.ExecuteCommand(bHasResults));
  EXPECT_EQ(messages.Texts().back(), "KcODBCFetch::postOtherError");
}

}  // namespace
