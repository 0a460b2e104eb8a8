// Text beyond ASCII in SQL, names and messages, on SQLite (whose driver has
// no wide entry points, so the driver manager would narrow every UTF-16 unit
// of a wide call to one byte) and on PostgreSQL (a wide driver).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/dblink/odbc_database.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "common/dblink/schema_mgr.h"
#include "common/dblink/tests/data_source_fixture.h"
#include "common/dblink/tests/run_program.h"
#include "datapak/column_value.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/temp_file.h"
#include "platform/odbc/odbc.h"
#include "platform/odbc/odbc_calls.h"
#include "platform/odbc/tests/postgres_harness.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::DataSourceTest;
using korvane::test::PostgresServer;
using korvane::test::ScopedOdbcConfig;

// A table and columns named with an accent, CJK and an emoji (U+1F600,
// two UTF-16 units).
const std::string kTable = "\xC3\x9Cn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC";       // Ünï日本
const std::string kColumn = "\xC3\x87od\xC3\xA9\xF0\x9F\x98\x80";              // Çodé😀
const std::string kNameColumn = "\xE5\x90\x8D\xE5\x89\x8D";                    // 名前
// Joins two-, three- and four-byte UTF-8 sequences with plain ASCII, so a loss at any of these
// lengths changes the text.
const std::string kValue = "\xC3\xBC \xE6\x97\xA5 \xF0\x9F\x98\x80 Gen\xC3\xA8ve";  // ü 日 😀 Genève

// Runs each test once per DBMS, given by the test parameter. Every test starts with its own data
// source, an open connection and neither of the two tables it may create.
class UnicodeTextTest : public DataSourceTest, public ::testing::WithParamInterface<KeDBMSType> {
 protected:
  // Only makes the object; SetUp starts the server itself when a PostgreSQL case first needs it,
  // so a run of the SQLite cases alone starts none.
  static void SetUpTestSuite() { s_server = new PostgresServer; }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  void SetUp() override {
    KcTempFile::GetInstance()->SetTempFilePath(folder.File("tmp/").c_str());
    m_dsn = OwnDsn("Text");
    if (GetParam() == SQLITE) {
      AddSqlite(m_dsn, false, kStepApi);
    } else {
      // The server outlives a single test, so later PostgreSQL cases find it running and skip the
      // start. A failed assertion here leaves SetUp before the connect is tried.
      if (s_server->Pid() <= 0) {
        ASSERT_TRUE(s_server->Start()) << s_server->Error();
      }
      AddDataSource(false, m_dsn, ScopedOdbcConfig::kPostgresDriver,
                    s_server->SocketDataSource(ScopedOdbcConfig::kPostgresDriver));
    }
    ASSERT_EQ(SQL_SUCCESS, m_database.CustomOpenEx(("DSN=" + m_dsn).c_str(), CDatabase::noOdbcDialog));
    // On PostgreSQL, tables of an earlier test can still be there and would make the create
    // statements fail. The double quotes keep the name exactly as written, as the creating
    // statement does.
    Exec("drop table if exists \"" + kTable + "\"");
    Exec("drop table if exists cities");
  }

  // Runs a statement and returns its result text. A database error is recorded as a test failure
  // without ending the test, and the starting text "untouched" shows when a call set no result.
  CString Exec(const std::string& sql) {
    CString result = "untouched";
    try {
      m_database.ExecuteSQL(sql.c_str(), result);
    } catch (CDBException* e) {
      ADD_FAILURE() << sql << ": " << e->m_strError << e->m_strStateNativeOrigin;
      e->Delete();
    }
    return result;
  }
  // The column names and the rows of a select, values as their text.
  std::vector<std::vector<std::string>> Select(const std::string& sql) {
    // The first entry holds the column names and each later one a row, so a select that finds
    // nothing still returns one entry.
    std::vector<std::vector<std::string>> table;
    std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(GetParam(), &m_database, nullptr));
    EXPECT_TRUE(rowset->Open(CRecordset::forwardOnly, sql.c_str(), CRecordset::readOnly));
    // One column description serves all rows. This function gives up its own reference only after
    // the loop, when the last row has been released.
    KcRowInfo* info = new KcRowInfo;
    EXPECT_TRUE(rowset->InitRowInfo(info));
    table.emplace_back();
    for (int i = 0; i < info->GetColumnCount(); ++i) table.back().emplace_back(info->GetColumnInfo(i)->GetName());
    for (; !rowset->IsEOF(); rowset->MoveNext()) {
      KcRow* row = new KcRow;
      row->SetRowInfo(info);
      EXPECT_TRUE(rowset->InitRow(row));
      table.emplace_back();
      // The values are copied into strings of their own before the row that holds them is
      // released.
      for (int i = 0; i < row->GetColumnCount(); ++i)
        table.back().emplace_back(row->GetColumnValue(i)->GetPrintableValue());
      row->Release();
    }
    info->Release();
    return table;
  }
  // The hexadecimal text of the UTF-8 bytes of a literal, in the DBMS's words.
  std::string HexOf(const std::string& literal) const {
    // The literal goes between single quotes as it is, so it must not contain one. PostgreSQL's
    // encode writes lower-case digits, hence upper, to match SQLite's hex.
    return GetParam() == SQLITE ? "select hex('" + literal + "')"
                                : "select upper(encode(convert_to('" + literal + "', 'UTF8'), 'hex'))";
  }

  static PostgresServer* s_server;
  std::string m_dsn;
  KcOdbcDatabase m_database;
};

PostgresServer* UnicodeTextTest::s_server = nullptr;

// The database itself spells out the bytes it received. The answer is plain ASCII, so damage to
// the statement on its way in cannot be hidden by the way back.
TEST_P(UnicodeTextTest, SqlTextReachesTheDatabaseAsUtf8) {
  EXPECT_EQ(GetParam() == SQLITE ? korvane::odbc::TextForm::Narrow : korvane::odbc::TextForm::Wide,
            korvane::odbc::ConnectionTextForm(m_database.m_hdbc));
  // The 3 is the kind for text and [*#*] the separator. Then ü gives C3BC, the space 20 and 日
  // E697A5.
  EXPECT_EQ("3[*#*]C3BC20E697A5", Exec(HexOf("\xC3\xBC \xE6\x97\xA5")));
  // The same statement goes through a separate process. The double quotes make it one shell
  // argument, which works because the statement itself uses only single quotes.
  const korvane::test::ProgramOutput probe =
      korvane::test::RunProgram(KORVANE_OUTPUT_DIR "/dbprobe", "--dsn " + m_dsn + " \"" + HexOf("\xC3\xBC \xE6\x97\xA5") + "\"");
  EXPECT_EQ(0, probe.status) << probe.text;
  EXPECT_EQ("3[*#*]C3BC20E697A5\n", probe.text);
}

TEST_P(UnicodeTextTest, AFilterOnAccentedTextFindsItsRows) {
  Exec("create table cities (city varchar(40), n integer)");
  Exec("insert into cities values ('Gen\xC3\xA8ve', 1), ('Geneve', 2), ('" + kValue + "', 3)");
  // Only row 1 may match: row 2 lacks the accent, and row 3 contains the word but is not equal to
  // it. An è lost on the way would find no row or the wrong one.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"n"}, {"1"}}),
            Select("select n from cities where city = 'Gen\xC3\xA8ve'"));
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"city"}, {kValue}}),
            Select("select city from cities where n = 3"));
}

TEST_P(UnicodeTextTest, NamesWithAccentsCjkAndAnEmojiSurviveASelect) {
  Exec("create table \"" + kTable + "\" (\"" + kColumn + "\" integer, \"" + kNameColumn + "\" varchar(40))");
  Exec("insert into \"" + kTable + "\" values (7, '" + kValue + "')");
  // Checks both directions at once, since the names and the value were sent in statements and come
  // back through the column description and the row.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{kColumn, kNameColumn}, {"7", kValue}}),
            Select("select * from \"" + kTable + "\""));
  // The catalogue call finds the table by its name.
  EXPECT_TRUE(KcSchemaMgr::DoesTableExist(nullptr, &m_database, "", kTable.c_str()));
}

TEST_P(UnicodeTextTest, TheDriversMessagesKeepTheirText) {
  CString result;
  try {
    // The prefix makes a name that no test creates, so the statement must fail and the driver's
    // message must quote the name intact.
    m_database.ExecuteSQL(("select * from \"N\xC3\xB6" + kTable + "\"").c_str(), result);
    FAIL() << "ran";
  } catch (CDBException* e) {
    EXPECT_NE(-1, e->m_strError.Find(("N\xC3\xB6" + kTable).c_str())) << e->m_strError;
    e->Delete();
  }
}

INSTANTIATE_TEST_SUITE_P(Dbms, UnicodeTextTest, ::testing::Values(SQLITE, POSTGRESQL),
                         [](const ::testing::TestParamInfo<KeDBMSType>& info) {
                           return info.param == SQLITE ? std::string("Sqlite") : std::string("Postgres");
                         });

}  // namespace
