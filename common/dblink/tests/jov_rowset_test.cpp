/*
 * Runs KcJovRowset over a logged-in KcJovDatabase and the scripted server, from opening a
 * statement to its last row. Open obtains the query id, describes the columns and fetches the
 * first row, so IsEOF is meaningful straight after it. InitRowInfo then describes the columns,
 * InitRow fills a row from the current position, and MoveNext fetches the next one. Reaching the
 * end completes the query with a commit and sets its id to 0. The last two tests check type
 * mappings that need no server.
 */
#include "common/dblink/jov_rowset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/dblink/conn_info.h"
#include "common/dblink/jov_database.h"
#include "common/dblink/tests/jov_fixture.h"
#include "datapak/column_info.h"
#include "datapak/column_value.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "platform/odbc/db_exception.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::JovServerTest;

// Three rows that mix value types on purpose: the last one sends an i2 where the first two send an
// i4, and an r4 in place of an r8. The result has four columns although the statement names three,
// since the script alone decides what comes back.
const char* const kEmployees =
    "select select ENAME, SAL, HIRED\n"
    "column ENAME|449|20\ncolumn SAL|496|4\ncolumn HIRED|385|10\ncolumn BONUS|480|8\n"
    "row s:KING|i4:5000|date:29907|r8:12.5\n"
    "row s:FORD|i4:3000|null|r8:0.1\n"
    "row null|i2:7|date:30000.25|r4:2.5\n";

// The database is held here and the rowsets get a plain pointer to it. Rowsets are local to a test
// body, so they are gone before the database is.
class JovRowsetTest : public JovServerTest {
 protected:
  void Login(const std::string& script) {
    Script("login Sales|SCOTT|tiger\n" + script);
    m_db = std::make_unique<KcJovDatabase>();
    ASSERT_EQ(m_db->CustomOpenEx("Sales", "SCOTT", "tiger"), 0);
  }
  std::unique_ptr<KcJovRowset> Rowset(const KcDbConnInfoJov* info = nullptr) {
    // CreateRowset returns a plain pointer that the caller owns. Without a descriptor the rowset
    // takes its defaults.
    return std::unique_ptr<KcJovRowset>(CreateRowset(GENERIC, m_db.get(), info));
  }
  // The row values of the rowset to its end, as printable text.
  static std::vector<std::vector<std::string>> ReadAll(KcJovRowset& rowset, KcRowInfo* info) {
    std::vector<std::vector<std::string>> rows;
    // Starts at the current row without a MoveNext, because Open has already fetched the first
    // one.
    for (; !rowset.IsEOF(); rowset.MoveNext()) {
      KcRow* row = new KcRow;
      // The row takes its column count from this description, so it has to be set before InitRow.
      row->SetRowInfo(info);
      CString error;
      EXPECT_TRUE(rowset.InitRow(row, &error)) << error;
      std::vector<std::string> values;
      for (int n = 0; n < row->GetColumnCount(); ++n) {
        const KcColumnValue* value = row->GetColumnValue(n);
        // Null and empty text are kept apart, as the tests expect different things of them.
        values.push_back(value->IsNull() ? "<null>" : std::string(value->GetPrintableValue()));
      }
      rows.push_back(values);
      // Rows and row descriptions are reference counted, so they are released and not deleted.
      row->Release();
    }
    return rows;
  }

  std::unique_ptr<KcJovDatabase> m_db;
};

TEST_F(JovRowsetTest, RowsToTheEnd) {
  Login(kEmployees);
  auto rowset = Rowset();
  // The line break in the statement reaches the server as one blank, which makes the text equal to
  // that of the script. The log is searched for this form below.
  ASSERT_TRUE(rowset->Open(2, "select ENAME,\r\nSAL, HIRED", 0));
  EXPECT_EQ(rowset->GetFieldCount(), 4);
  KcRowInfo* info = new KcRowInfo;
  ASSERT_TRUE(rowset->InitRowInfo(info));
  ASSERT_EQ(info->GetColumnCount(), 4);
  std::vector<std::string> names;
  for (int n = 0; n < 4; ++n) {
    names.push_back(std::string(info->GetColumnInfo(n)->GetName()));
    // Every column is described as character data.
    EXPECT_EQ(info->GetColumnInfo(n)->GetType(), 1);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ENAME", "SAL", "HIRED", "BONUS"}));
  const auto rows = ReadAll(*rowset, info);
  // An empty value of the server is an empty text.
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"KING", "5000", "1981-11-17 00:00:00", "12.5"},
                                                          {"FORD", "3000", "", "0.1"},
                                                          {"", "7", "1982-02-18 06:00:00", "2.5"}}));
  // The id goes back to 0 once the last row has been passed.
  EXPECT_EQ(rowset->GetQueryID(), 0);
  const auto calls = Calls();
  EXPECT_EQ(calls.back(), "Commit");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GetQueryId select ENAME, SAL, HIRED"), calls.end());
  info->Release();
}

// Nullability follows the type codes: 449 and 385 are the "-YES" forms and give 1, while 496 and
// 480 give 0. The SQL type is 1 for each column, whatever its code.
TEST_F(JovRowsetTest, ColumnsKeepTheirNullability) {
  Login(kEmployees);
  auto rowset = Rowset();
  ASSERT_TRUE(rowset->Open(2, "select ENAME, SAL, HIRED", 0));
  CObList* columns = rowset->GetColList();
  ASSERT_NE(columns, nullptr);
  std::vector<short> nullable, types;
  for (POSITION pos = columns->GetHeadPosition(); pos != nullptr;) {
    const auto* column = static_cast<KcJovColumnInfo*>(columns->GetNext(pos));
    nullable.push_back(column->nullable);
    types.push_back(column->sqlType);
  }
  EXPECT_EQ(nullable, (std::vector<short>{1, 0, 1, 0}));
  EXPECT_EQ(types, (std::vector<short>{1, 1, 1, 1}));
}

// The fetch made by Open meets the end at once. That is still a successful open, and the query is
// completed without any MoveNext.
TEST_F(JovRowsetTest, AQueryWithoutRowsIsAtItsEndAndCommitted) {
  Login("select empty\ncolumn A|448|4\n");
  auto rowset = Rowset();
  ASSERT_TRUE(rowset->Open(2, "empty", 0));
  EXPECT_TRUE(rowset->IsEOF());
  EXPECT_EQ(rowset->GetQueryID(), 0);
  EXPECT_EQ(Calls().back(), "Commit");
}

// Open can fail at three points: "nocolumns" has a query id but a column count of 0, "refused"
// fails in the server's Open, and "unknown" gets no query id at all.
TEST_F(JovRowsetTest, OpenFailsWithoutColumns) {
  Login("select nocolumns\nselect refused\ncolumn A|448|4\nfail Open\n");
  for (const char* sql : {"nocolumns", "refused", "unknown"}) {
    auto rowset = Rowset();
    EXPECT_FALSE(rowset->Open(2, sql, 0)) << sql;
  }
}

TEST_F(JovRowsetTest, AFailedFetchIsTheQuerysError) {
  // The first fetch belongs to Open and delivers row a, so the second one, which fails, is that of
  // MoveNext.
  Login("select q\ncolumn A|448|4\nrow a\nrow b\nfail FetchNextRow 2\n");
  auto rowset = Rowset();
  ASSERT_TRUE(rowset->Open(2, "q", 0));
  ASSERT_FALSE(rowset->IsEOF());
  try {
    // A failed fetch must not pass for the end of the rows, so it is thrown with the server's
    // error text.
    rowset->MoveNext();
    ADD_FAILURE() << "no exception";
  } catch (CDBException* e) {
    EXPECT_EQ(std::string(e->m_strError), "FetchNextRow failed");
    // MFC exceptions caught by pointer are freed with Delete.
    e->Delete();
  }
}

TEST_F(JovRowsetTest, AValueThatCannotBeReadIsNull) {
  // The second value read is column B of the only row. It becomes null, while the row as a whole
  // still counts as read and keeps "a".
  Login("select q\ncolumn A|448|4\ncolumn B|448|4\nrow a|b\nfail GetColumnValue 2\n");
  auto rowset = Rowset();
  ASSERT_TRUE(rowset->Open(2, "q", 0));
  KcRowInfo* info = new KcRowInfo;
  ASSERT_TRUE(rowset->InitRowInfo(info));
  EXPECT_EQ(ReadAll(*rowset, info), (std::vector<std::vector<std::string>>{{"a", "<null>"}}));
  // A row of another width is refused.
  KcRowInfo* narrow = new KcRowInfo;
  // One column here against the two of the query.
  narrow->SetColumnCount(1);
  KcRow* row = new KcRow;
  row->SetRowInfo(narrow);
  EXPECT_FALSE(rowset->InitRow(row));
  row->Release();
  narrow->Release();
  info->Release();
}

TEST_F(JovRowsetTest, CreateRowsetTakesLocalFormattingFromTheDescriptor) {
  Login("");
  auto plain = Rowset();
  EXPECT_EQ(plain->GetDBMSType(), AMBRA);
  EXPECT_FALSE(plain->AllowLocalFormatting());
  // Before any statement the rowset already calls itself open, and both its query id and its field
  // count are -1. That differs from the id 0 of a finished query.
  EXPECT_TRUE(plain->IsOpen());
  EXPECT_EQ(plain->GetQueryID(), -1);
  EXPECT_EQ(plain->GetFieldCount(), -1);
  KcDbConnInfoJov info("Sales", "Sales", "SCOTT", "", "");
  info.AllowLocalFormatting(true);
  // The flag is taken over when the rowset is created, so it has to be set in the descriptor
  // beforehand.
  EXPECT_TRUE(Rowset(&info)->AllowLocalFormatting());
}

// Names are matched exactly, so "sql_integer" is not recognised. Unknown names, type names of the
// server such as "INTEGER" and the empty text all fall back to 1, the character type.
TEST(JovRowsetTypes, ParseRawColumnTypes) {
  const struct {
    const char* text;
    short type;
  } cases[] = {{"SQL_SMALLINT", 5}, {"SQL_DECIMAL", 3},     {"SQL_CHAR", 1},   {"SQL_INTEGER", 4},
               {"SQL_FLOAT", 6},    {"SQL_BIGINT", -5},     {"SQL_LONGVARCHAR", -1}, {"SQL_VARCHAR", 1},
               {"sql_integer", 1},  {"INTEGER", 1},         {"DATE", 1},       {"", 1}};
  for (const auto& c : cases) EXPECT_EQ(KcJovRowset::ParseRawColumnTypes(c.text), c.type) << c.text;
}

TEST(JovRowsetTypes, DefaultFieldTypes) {
  // The mapping uses no connection, so a null database is enough.
  KcJovGenericDBMSRowset rowset(nullptr);
  // Several SQL types share a field type: 6 and 8 both give 8, and 9, 10 and 11 all give 11. The
  // types 0 and -9 have no mapping and give 0.
  const struct {
    short sql;
    short field;
  } cases[] = {{1, 1},   {2, 1},  {3, 1},  {12, 1},  {-1, 1},  {-5, 1},   {4, -16},  {5, -15}, {6, 8},
               {8, 8},   {7, 7},  {9, 11}, {10, 11}, {11, 11}, {-2, -2},  {-3, -2},  {-4, -2}, {-98, -2},
               {-7, -7}, {-6, -28}, {0, 0}, {-9, 0}};
  for (const auto& c : cases) EXPECT_EQ(rowset.GetDefaultFieldType(c.sql), c.field) << c.sql;
}

}  // namespace
