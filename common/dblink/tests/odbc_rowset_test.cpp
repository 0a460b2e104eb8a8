/*
 * Reads SQLite results through KcOdbcRowset and compares them with what was stored. The fixture
 * opens one stepping connection; Exec fills tables on it, Open makes a row set over it, and
 * ReadAll takes the column layout once and then one KcRow per record until the end. Layouts and
 * rows are reference counted, so the tests release what they create. The cases cover block
 * fetching, long and multi-byte text, exact reals, blob files, local date formats and failures.
 * The temporary folder, the locale and the client-server mode are shared settings that tests
 * change and that must not leak into others.
 */
#include "common/dblink/odbc_rowset.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/dblink/conn_info.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "common/dblink/tests/data_source_fixture.h"
#include "common/dblink/tests/result_packet_support.h"
#include "datapak/blob.h"
#include "datapak/column_value.h"
#include "datapak/global_info.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/temp_file.h"
#include "helpers/locale_settings.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "platform/odbc/odbc_calls.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::DataSourceTest;

// A row set read to its end: the layout, and each row's values as the
// printable text (null as "<null>").
struct ReadResult {
  // Names and types have one entry per column, in select order; each entry of rows has its values
  // in the same order.
  std::vector<std::string> names;
  std::vector<int> types;
  std::vector<std::vector<std::string>> rows;
};

// Fixture with one open connection for the whole test and helpers that turn a select into
// comparable texts.
class OdbcRowsetTest : public DataSourceTest {
 protected:
  void SetUp() override {
    // Binary values are written to files in this folder, so it is set before a row is read.
    KcTempFile::GetInstance()->SetTempFilePath(folder.File("tmp/").c_str());
    // The stepping mode is set in the data source itself and so holds for the connection opened
    // next.
    AddSqlite(OwnDsn("Sales"), false, kStepApi);
    ASSERT_EQ(SQL_SUCCESS, m_database.CustomOpenEx(("DSN=" + OwnDsn("Sales")).c_str(), CDatabase::noOdbcDialog));
  }
  // The mode is static state, not part of the fixture, so it is reset even when a test ends early
  // on a failed assertion.
  void TearDown() override { KcGlobalInfo::SetClientServerMode(false); }

  // Runs a statement for its effect. An exception is turned into a test failure and the test goes
  // on; the message shows just the first 60 characters, since some inserts are thousands of
  // characters long.
  void Exec(const std::string& sql) {
    CString ignored;
    try {
      m_database.ExecuteSQL(sql.c_str(), ignored);
    } catch (CDBException* e) {
      ADD_FAILURE() << sql.substr(0, 60) << ": " << e->m_strError << e->m_strStateNativeOrigin;
      e->Delete();
    }
  }
  // The row set is made for the given DBMS type and opened forward only, so it can be read once.
  // After the open it already stands on the first row, or at its end if there is none.
  std::unique_ptr<KcOdbcRowset> Open(const std::string& sql, KeDBMSType type = SQLITE,
                                     const KcDbConnInfoODBC* info = nullptr) {
    std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(type, &m_database, info));
    EXPECT_TRUE(rowset->Open(CRecordset::forwardOnly, sql.c_str(), CRecordset::readOnly));
    return rowset;
  }
  // Null is tested first so that it stays distinct from an empty text, which comes back as "".
  static std::string Text(const KcColumnValue* value) {
    if (value->IsNull()) return "<null>";
    return std::string(value->GetPrintableValue());
  }
  ReadResult ReadAll(KcOdbcRowset& rowset) {
    ReadResult result;
    // One layout serves every row of the result. It has to be filled by InitRowInfo before the
    // first row is attached to it.
    KcRowInfo* info = new KcRowInfo;
    EXPECT_TRUE(rowset.InitRowInfo(info));
    for (int i = 0; i < info->GetColumnCount(); ++i) {
      result.names.push_back(std::string(info->GetColumnInfo(i)->GetName()));
      result.types.push_back(info->GetColumnInfo(i)->GetType());
    }
    // The row is read before the first MoveNext; moving first would lose the first record.
    for (; !rowset.IsEOF(); rowset.MoveNext()) {
      KcRow* row = new KcRow;
      // The row needs its layout before InitRow, which fills its columns from the current record.
      row->SetRowInfo(info);
      CString error;
      EXPECT_TRUE(rowset.InitRow(row, &error)) << error;
      std::vector<std::string> values;
      for (int i = 0; i < row->GetColumnCount(); ++i) values.push_back(Text(row->GetColumnValue(i)));
      result.rows.push_back(values);
      // The texts have been copied, so the row can go at once; only one is held at a time.
      row->Release();
    }
    info->Release();
    return result;
  }

  // Row sets work on this connection through a pointer. Those made in a test are locals and so are
  // destroyed before this member.
  KcOdbcDatabase m_database;
};

TEST_F(OdbcRowsetTest, ASelectGivesTypedRows) {
  Exec("create table t (id integer, small tinyint, name varchar(10), amount numeric(10,2), born date, "
       "seen timestamp, ratio double)");
  Exec("insert into t values (1, 7, 'Ann', 1234.5, '2001-02-03', '2001-02-03 04:05:06', 0.25)");
  Exec("insert into t values (2, null, null, null, null, null, null)");
  // "select *" also checks that the columns come in the order of their declaration.
  auto rowset = Open("select * from t order by id");
  const ReadResult result = ReadAll(*rowset);
  EXPECT_EQ((std::vector<std::string>{"id", "small", "name", "amount", "born", "seen", "ratio"}), result.names);
  ASSERT_EQ(2u, result.rows.size());
  // A tiny integer is an unsigned byte value, shown as its byte.
  EXPECT_EQ((std::vector<std::string>{"1", "\x07", "Ann", "1234.5", "2001-02-03", "2001-02-03 04:05:06", "0.25"}),
            result.rows[0]);
  // A null in a column of each type must stay null and not turn into 0 or an empty text.
  EXPECT_EQ((std::vector<std::string>{"2", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"}),
            result.rows[1]);
}

// The same number, the sign of zero included.
bool SameReal(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

TEST_F(OdbcRowsetTest, RealsReadBackAsTheDatabaseHoldsThemThroughARowAndAPacket) {
  // The values that six digits lose, the extremes, and random doubles from
  // 1e-100 to 1e100, bound as doubles. The SQLite driver hands a real over
  // through SQLite's text of it, which has 15 significant digits, so the
  // random values have no more; and SQLite's own 17-digit text of a real
  // beyond about 1e150 can be an ulp off. (PostgreSQL's test reads random
  // doubles of every magnitude with all 17 digits.) The largest doubles stay
  // finite, though their 15-digit texts round past them.
  const double inf = std::numeric_limits<double>::infinity();
  // The largest double is kept by name because it needs special treatment when the rows are read
  // back.
  const double largest = std::numeric_limits<double>::max();
  std::vector<double> values = {100029.5, 123456789.123, 1e300, 5e-324, -0.0, inf, -inf, largest, -largest};
  // The fixed seed gives the same values on every run, so a failing value can be found again.
  std::mt19937_64 random(53);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-100, 100);
  while (values.size() < 100000) {
    char text[40];
    // Rounding to 15 digits and parsing the text again gives a double that survives the driver's
    // 15-digit text unchanged.
    std::snprintf(text, sizeof text, "%.15g", mantissa(random) * std::pow(10.0, exponent(random)));
    values.push_back(std::strtod(text, nullptr));
  }
  Exec("create table t (id integer primary key, x real)");
  void* statement = nullptr;
  ASSERT_EQ(SQL_SUCCESS, korvane::odbc::AllocStatement(m_database.m_hdbc, &statement));
  ASSERT_EQ(SQL_SUCCESS, korvane::odbc::Prepare(statement, "insert into t (x) values (?)",
                                                korvane::odbc::ConnectionTextForm(m_database.m_hdbc)));
  double bound = 0;
  int64_t indicator = 0;
  // The parameter is bound by address: each Execute reads whatever the variable holds then. Both
  // variables must therefore outlive the statement's last execution.
  ASSERT_EQ(SQL_SUCCESS, korvane::odbc::BindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                                                      &bound, 8, &indicator));
  // One transaction around the 100000 inserts spares a commit for each of them.
  m_database.BeginTrans();
  for (const double value : values) {
    bound = value;
    ASSERT_EQ(SQL_SUCCESS, korvane::odbc::Execute(statement));
  }
  m_database.CommitTrans();
  korvane::odbc::FreeStatement(statement, SQL_DROP);

  // Each value beside SQLite's own 17-digit text of it.
  auto rowset = Open("select x, printf('%!.17g', x) from t order by id");
  KcRowInfo* info = new KcRowInfo;
  ASSERT_TRUE(rowset->InitRowInfo(info));
  KcRowDLP rows;
  std::vector<double> expected;
  for (; !rowset->IsEOF(); rowset->MoveNext()) {
    KcRow* row = new KcRow;
    row->SetRowInfo(info);
    ASSERT_TRUE(rowset->InitRow(row));
    CString text;
    row->GetColumnValue(1)->GetValue(text);
    // SQLite's own text of the largest double is an ulp short of it.
    const double stored = values[expected.size()];
    // The size before the push is the index of the current row. For plus or minus the largest
    // double the stored value is expected; otherwise the double parsed from the 17-digit text.
    expected.push_back(std::fabs(stored) == largest ? stored : std::strtod(text, nullptr));
    double number = 0;
    ASSERT_TRUE(row->GetColumnValue(0)->GetFloatValue(number, nullptr));
    // Bits are compared, not values, because -0.0 == 0.0 would hide a lost sign.
    ASSERT_TRUE(SameReal(expected.back(), number)) << text << " read as " << row->GetColumnValue(0)->GetPrintableValue();
    rows.AddTail(row);
    // The list keeps the row alive after this release; the rows are read again below and written
    // to the packet.
    row->Release();
  }
  info->Release();
  ASSERT_EQ(values.size(), expected.size());
  // Printed with six digits, this value would lose its .5.
  EXPECT_EQ(std::string("100029.5"), std::string(rows.GetHead()->GetColumnValue(0)->GetPrintableValue()));

  // A result packet keeps the values' texts alone, which read back the same.
  const auto carried = korvane::test::RealsThroughAPacket(rows, 0, folder.File("reals.pak"));
  ASSERT_EQ(expected.size(), carried.size());
  // A value that is missing from the packet fails the assertion before it is dereferenced.
  for (size_t index = 0; index < expected.size(); ++index)
    ASSERT_TRUE(carried[index] && SameReal(expected[index], *carried[index])) << index;
}

TEST_F(OdbcRowsetTest, ColumnsOfAFixedSizeComeInBlocksWithEveryRowInOrder) {
  Exec("create table t (id integer, ratio real, small smallint)");
  Exec("begin");
  // Three statements of 500 rows each. Row 8 is (8, 8.25, 8), row 101 is (101, 101.25, 1), and
  // each seventh row has a null in the last column, so nulls fall at changing places in the
  // blocks.
  for (int first = 1; first <= 1500; first += 500) {
    std::string sql = "insert into t values ";
    for (int i = first; i < first + 500; ++i)
      sql += (i > first ? ",(" : "(") + std::to_string(i) + ", " + std::to_string(i) + ".25, " +
             (i % 7 == 0 ? std::string("null") : std::to_string(i % 100)) + ")";
    Exec(sql);
  }
  Exec("commit");
  auto rowset = Open("select id, ratio, small from t order by id");
  // A fetch brings several rows, the last block only some.
  EXPECT_GT(rowset->GetBlockRows(), 1u);
  // A remainder means that the last block is partly filled; rows left over from the block before
  // it would show up as extra records.
  EXPECT_NE(0u, 1500 % rowset->GetBlockRows());
  const ReadResult result = ReadAll(*rowset);
  ASSERT_EQ(1500u, result.rows.size());
  for (int i = 1; i <= 1500; ++i) {
    const std::vector<std::string> expected = {std::to_string(i), std::to_string(i) + ".25",
                                               i % 7 == 0 ? std::string("<null>") : std::to_string(i % 100)};
    // The id is compared at its own position, so a row that is skipped, repeated or out of order
    // fails here.
    ASSERT_EQ(expected, result.rows[static_cast<size_t>(i - 1)]) << i;
  }
}

TEST_F(OdbcRowsetTest, LongTextArrivesWhole) {
  // SQLite does not enforce the 10 of varchar(10), so a buffer sized by the declaration would cut
  // the 5000-byte body.
  Exec("create table t (body varchar(10), note text)");
  const std::string body(5000, 'b');
  std::string note;
  // Each turn adds three bytes in two characters: 9000 bytes in all, with two-byte characters that
  // must not be split where one piece of the text ends.
  for (int i = 0; i < 3000; ++i) note += "a\xC3\xA9";  // one- and two-byte characters
  Exec("insert into t values ('" + body + "', '" + note + "')");
  auto rowset = Open("select body, note from t");
  const ReadResult result = ReadAll(*rowset);
  ASSERT_EQ(1u, result.rows.size());
  // Comparing inside EXPECT_TRUE prints the size on failure instead of thousands of characters.
  EXPECT_TRUE(body == result.rows[0][0]) << result.rows[0][0].size();
  EXPECT_TRUE(note == result.rows[0][1]) << result.rows[0][1].size();
}

// The SQLite driver's texts are bound as its own UTF-8: every length up to
// past the bound buffer (one- to four-byte characters across its end), the
// empty text and null come back as stored, in a column of any declared size.
TEST_F(OdbcRowsetTest, TextsBoundAsTheDriversUtf8ArriveWholeAndUnchanged) {
  Exec("create table t (id integer, name text, code varchar(4))");
  const std::vector<std::string> characters = {"a", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80"};
  std::vector<std::vector<std::string>> expected;
  Exec("begin");
  std::string text;
  // Row n holds n characters in both text columns. Row 0 has the empty text, rows 4, 9, 14 and so
  // on are null, and the null rows still add a character for the next row.
  for (int n = 0; n <= 1100; ++n) {
    // Every fifth row null; the rest n characters, each of one to four bytes.
    const bool null = n % 5 == 4;
    const std::string value = null ? "NULL" : "'" + text + "'";
    Exec("insert into t values (" + std::to_string(n) + ", " + value + ", " + value + ")");
    expected.push_back({std::to_string(n), null ? "<null>" : text, null ? "<null>" : text});
    // The index runs 0, 2, 0, 3, 1 for n = 0 to 4, so the first five characters take 1, 3, 1, 4
    // and 2 bytes. The uneven mix makes the byte lengths drift, and characters of different widths
    // meet the buffer's end.
    text += characters[static_cast<size_t>(n * 7 / 3) % characters.size()];
  }
  Exec("commit");
  auto rowset = Open("select id, name, code from t order by id");
  // Columns count from 0 here, so 1 and 2 are name and code. The test would lose its point if they
  // were bound as wide characters.
  EXPECT_EQ(SQL_C_CHAR, rowset->GetBoundCType(1));
  EXPECT_EQ(SQL_C_CHAR, rowset->GetBoundCType(2));
  const ReadResult result = ReadAll(*rowset);
  ASSERT_EQ(expected.size(), result.rows.size());
  for (size_t n = 0; n < expected.size(); ++n) {
    ASSERT_TRUE(expected[n] == result.rows[n]) << "row " << n << ": " << result.rows[n][1].size() << " and "
                                               << result.rows[n][2].size() << " bytes for "
                                               << expected[n][1].size();
  }
}

TEST_F(OdbcRowsetTest, ABinaryValueBecomesABlobFileRemovedWithItsRow) {
  Exec("create table t (picture blob)");
  Exec("insert into t values (x'00FF10')");
  auto rowset = Open("select picture from t");
  KcRowInfo* info = new KcRowInfo;
  ASSERT_TRUE(rowset->InitRowInfo(info));
  KcRow* row = new KcRow;
  row->SetRowInfo(info);
  ASSERT_TRUE(rowset->InitRow(row));
  KcBlob* blob = row->GetColumnValue(0)->GetBlob();
  ASSERT_NE(nullptr, blob);
  // The name is copied because the blob belongs to the row and is gone after the row's release.
  const std::string file(blob->GetFileName());
  EXPECT_NE(std::string::npos, file.find("~kblob"));
  struct stat status {};
  ASSERT_EQ(0, stat(file.c_str(), &status));
  // Only the owner may read or write the file, as it holds data from the database.
  EXPECT_EQ(0600u, status.st_mode & 0777);
  CString bytes;
  ASSERT_TRUE(blob->GetFileContents(bytes, nullptr));
  // The length is given on both sides because the first byte is zero and would end a plain C
  // string at once.
  EXPECT_EQ(std::string("\x00\xFF\x10", 3), std::string(bytes, bytes.GetLength()));
  row->Release();
  info->Release();
  // Releasing the last reference to the row must delete the file as well.
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(OdbcRowsetTest, ABinaryValueWhoseFileCannotBeWrittenFailsTheRow) {
  Exec("create table t (picture blob)");
  Exec("insert into t values (x'0102')");
  const std::string gone = folder.File("gone/");
  ASSERT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(gone.c_str()));
  // The folder is removed only after the path was accepted. A plain file then takes its name, so
  // no file can be created below it, whatever rights the test runs with.
  std::filesystem::remove_all(gone);
  std::ofstream(folder.File("gone")) << "a file where the folder was";
  auto rowset = Open("select picture from t");
  KcRowInfo* info = new KcRowInfo;
  ASSERT_TRUE(rowset->InitRowInfo(info));
  KcRow* row = new KcRow;
  row->SetRowInfo(info);
  CString error;
  // The failure comes back as false with a text, not as an exception, and the row must still be
  // releasable.
  EXPECT_FALSE(rowset->InitRow(row, &error));
  EXPECT_EQ(0, error.Find("Error: Failed to create or write to file")) << error;
  row->Release();
  info->Release();
}

TEST_F(OdbcRowsetTest, DatesAreLocalisedOnlyInClientServerModeWithLocalFormatting) {
  // Locale 0407 is German, whose dates read 03.02.2001 and so differ visibly from the database's
  // 2001-02-03.
  KcRegistry(HKEY_CURRENT_USER).SetStringValue("Control Panel\\International", "Locale", "00000407");
  // Constructing the holder makes it take up the registry value just written.
  ASSERT_TRUE(KcLocaleSettingsHolder(LOCALE_USER_DEFAULT).IsInitialized());
  Exec("create table t (born date, seen timestamp)");
  Exec("insert into t values ('2001-02-03', '2001-02-03 04:05:06')");
  KcDbConnInfoODBC local;
  local.AllowLocalFormatting(true);
  KcDbConnInfoODBC plain;
  // Either condition alone leaves the database's own format; only the third case, with both the
  // mode and the connection's permission, gives German dates. The time part looks the same in
  // each.
  struct Case {
    bool clientServer;
    const KcDbConnInfoODBC* info;
    std::vector<std::string> row;
  } cases[] = {
      {false, &local, {"2001-02-03", "2001-02-03 04:05:06"}},
      {true, &plain, {"2001-02-03", "2001-02-03 04:05:06"}},
      {true, &local, {"03.02.2001", "03.02.2001 04:05:06"}},
  };
  for (const Case& c : cases) {
    // The mode is set before the row set is made and read, so each case runs entirely under its
    // own setting.
    KcGlobalInfo::SetClientServerMode(c.clientServer);
    auto rowset = Open("select born, seen from t", SQLITE, c.info);
    const ReadResult result = ReadAll(*rowset);
    ASSERT_EQ(1u, result.rows.size());
    EXPECT_EQ(c.row, result.rows[0]) << c.clientServer;
  }
  // Back to US English, loaded again in the same way, so that later tests do not get German
  // formats.
  KcRegistry(HKEY_CURRENT_USER).SetStringValue("Control Panel\\International", "Locale", "00000409");
  ASSERT_TRUE(KcLocaleSettingsHolder(LOCALE_USER_DEFAULT).IsInitialized());
}

TEST_F(OdbcRowsetTest, AnEmptyResultIsAtItsEndAndBadSqlRaises) {
  Exec("create table t (id integer)");
  auto rowset = Open("select id from t");
  EXPECT_TRUE(rowset->IsEOF());
  // With no rows, the row set is at its beginning and its end at once.
  EXPECT_TRUE(rowset->IsBOF());
  std::unique_ptr<KcOdbcRowset> bad(CreateRowset(SQLITE, &m_database, nullptr));
  try {
    bad->Open(CRecordset::forwardOnly, "select x from nowhere", CRecordset::readOnly);
    FAIL() << "opened";
  } catch (CDBException* e) {
    EXPECT_NE(-1, e->m_strError.Find("nowhere")) << e->m_strError << e->m_strStateNativeOrigin;
    e->Delete();
  }
  // A failed open must leave the row set closed, so that it can be destroyed without a pending
  // result.
  EXPECT_FALSE(bad->IsOpen());
  CDBVariant variant;
  BOOL isNull = FALSE;
  try {
    // The select has one column, so index 5 is out of range; this error must be raised even though
    // there is no current row.
    rowset->GetFieldValue(5, variant, 0, &isNull);
    FAIL() << "read";
  } catch (CDBException* e) {
    EXPECT_EQ(AFX_SQL_ERROR_COLUMN_OUT_OF_RANGE, e->m_nRetCode);
    e->Delete();
  }
}

// SYBASE_SQL shares the MS_SQL row set, and types without one of their own, SQLITE and POSTGRESQL
// among them, get the generic one.
TEST_F(OdbcRowsetTest, CreateRowsetPicksTheMemberOfTheDbms) {
  struct Case {
    KeDBMSType type;
    KeDBMSType made;
  } cases[] = {{GENERIC, GENERIC},    {CALVERA, CALVERA},     {MS_SQL, MS_SQL},       {SYBASE_SQL, MS_SQL},
               {ORACLE, ORACLE},      {AMBRA, AMBRA},         {MS_ACCESS, MS_ACCESS}, {MS_EXCEL, GENERIC},
               {ROOKWELL, ROOKWELL},  {MISTRAL, GENERIC},     {SQLITE, GENERIC},      {POSTGRESQL, GENERIC}};
  for (const Case& c : cases) {
    std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(c.type, &m_database, nullptr));
    ASSERT_NE(nullptr, rowset);
    EXPECT_EQ(c.made, rowset->GetDBMSType()) << c.type;
    // Without connection info, local formatting must be off.
    EXPECT_FALSE(rowset->AllowLocalFormatting());
  }
}

}  // namespace
