// The database object and rowsets against a real PostgreSQL server that the
// suite starts in a temporary folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/dblink/conn_info.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "common/dblink/schema_mgr.h"
#include "common/dblink/tests/data_source_fixture.h"
#include "common/dblink/tests/result_packet_support.h"
#include "common/dblink/tests/run_program.h"
#include "datapak/blob.h"
#include "datapak/column_value.h"
#include "datapak/global_info.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/temp_file.h"
#include "helpers/locale_settings.h"
#include "helpers/registry.h"
#include "platform/odbc/tests/postgres_suite.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::DataSourceTest;
using korvane::test::PostgresServer;
using korvane::test::ScopedOdbcConfig;

class PostgresTest : public korvane::test::WithSuitePostgres<DataSourceTest> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s_error.empty()) << s_error;
    KcTempFile::GetInstance()->SetTempFilePath(folder.File("tmp/").c_str());
    m_peer = OwnDsn("PgPeer");
    m_tcp = OwnDsn("PgTcp");
    AddDataSource(false, m_peer, ScopedOdbcConfig::kPostgresDriver,
                  s_server->SocketDataSource(ScopedOdbcConfig::kPostgresDriver));
    AddDataSource(false, m_tcp, ScopedOdbcConfig::kPostgresDriver,
                  s_server->TcpDataSource(ScopedOdbcConfig::kPostgresDriver));
  }
  void TearDown() override { KcGlobalInfo::SetClientServerMode(false); }

  static CString Run(KcOdbcDatabase& database, const std::string& sql) {
    CString result = "untouched";
    database.ExecuteSQL(sql.c_str(), result);
    return result;
  }

  std::string m_peer;
  std::string m_tcp;
};

TEST_F(PostgresTest, ADataSourceWithoutALoginConnectsByPeerAuthentication) {
  KcOdbcDatabase database;
  ASSERT_EQ(SQL_SUCCESS, database.CustomOpenEx(("DSN=" + m_peer).c_str(), CDatabase::noOdbcDialog));
  Run(database, "drop table if exists peer_t");
  EXPECT_EQ("untouched", Run(database, "create table peer_t (id integer)"));
  Run(database, "insert into peer_t values (1), (2), (3)");
  // count(*) is a big integer, which arrives as text.
  EXPECT_EQ("3[*#*]3", Run(database, "select count(*) from peer_t"));
  EXPECT_EQ("0[*#*]3", Run(database, "select cast(count(*) as integer) from peer_t"));
  const korvane::test::ProgramOutput probe =
      korvane::test::RunProgram(KORVANE_OUTPUT_DIR "/dbprobe", "--dsn " + m_peer + " \"select count(*) from peer_t\"");
  EXPECT_EQ(0, probe.status) << probe.text;
  EXPECT_EQ("3[*#*]3\n", probe.text);

  CString name, version;
  KeDBMSType type = GENERIC;
  ASSERT_TRUE(KcSchemaMgr::GetDbmsInfo(&database, name, version, type, nullptr));
  EXPECT_EQ("PostgreSQL", name);
  EXPECT_EQ(POSTGRESQL, type);
  CString databaseName;
  GetDatabaseName(&database, databaseName);
  EXPECT_EQ(PostgresServer::kDatabase, databaseName);
}

TEST_F(PostgresTest, APasswordLoginNeedsTheRightPassword) {
  KcOdbcDatabase database;
  ASSERT_EQ(SQL_SUCCESS, database.CustomOpenEx(("DSN=" + m_tcp + ";UID=ann;PWD=secret").c_str(),
                                               CDatabase::noOdbcDialog));
  EXPECT_EQ("3[*#*]ann", Run(database, "select current_user"));
  KcOdbcDatabase refused;
  try {
    refused.CustomOpenEx(("DSN=" + m_tcp + ";UID=ann;PWD=wrong").c_str(), CDatabase::noOdbcDialog);
    FAIL() << "connected";
  } catch (CDBException* e) {
    EXPECT_NE(-1, e->m_strError.Find("password authentication failed")) << e->m_strError;
    EXPECT_NE(-1, e->m_strStateNativeOrigin.Find("State:")) << e->m_strStateNativeOrigin;
    e->Delete();
  }
  EXPECT_FALSE(refused.IsOpen());
}

TEST_F(PostgresTest, ASelectGivesTypedRowsLocalisedOnlyWhenAllowed) {
  KcRegistry(HKEY_CURRENT_USER).SetStringValue("Control Panel\\International", "Locale", "00000407");
  ASSERT_TRUE(KcLocaleSettingsHolder(LOCALE_USER_DEFAULT).IsInitialized());
  KcOdbcDatabase database;
  ASSERT_EQ(SQL_SUCCESS, database.CustomOpenEx(("DSN=" + m_peer).c_str(), CDatabase::noOdbcDialog));
  Run(database, "drop table if exists typed_t");
  Run(database, "create table typed_t (id integer, amount numeric(10,2), born date, name text, picture bytea)");
  Run(database, "insert into typed_t values (1, 1234.5, '2001-02-03', 'Ann', '\\x00ff'), "
                "(2, null, null, null, null)");
  KcDbConnInfoODBC local;
  local.AllowLocalFormatting(true);
  struct Case {
    bool clientServer;
    const KcDbConnInfoODBC* info;
    const char* amount;
    const char* born;
  } cases[] = {{false, &local, "1234.50", "2001-02-03"}, {true, nullptr, "1234.50", "2001-02-03"},
               {true, &local, "1.234,50", "03.02.2001"}};
  for (const Case& c : cases) {
    KcGlobalInfo::SetClientServerMode(c.clientServer);
    std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(POSTGRESQL, &database, c.info));
    ASSERT_TRUE(rowset->Open(CRecordset::forwardOnly,
                             "select id, amount, born, name, picture, 1 + 1 from typed_t order by id",
                             CRecordset::readOnly));
    // Texts come as UTF-16 from a driver with wide entry points.
    EXPECT_EQ(SQL_C_WCHAR, rowset->GetBoundCType(3));
    KcRowInfo* info = new KcRowInfo;
    ASSERT_TRUE(rowset->InitRowInfo(info));
    EXPECT_EQ("amount", info->GetColumnInfo(1)->GetName());
    EXPECT_EQ("?column?", info->GetColumnInfo(5)->GetName());
    KcRow* row = new KcRow;
    row->SetRowInfo(info);
    CString error;
    ASSERT_TRUE(rowset->InitRow(row, &error)) << error;
    EXPECT_EQ("1", row->GetColumnValue(0)->GetPrintableValue());
    EXPECT_EQ(c.amount, row->GetColumnValue(1)->GetPrintableValue());
    EXPECT_EQ(c.born, row->GetColumnValue(2)->GetPrintableValue());
    EXPECT_EQ("Ann", row->GetColumnValue(3)->GetPrintableValue());
    const KcBlob* blob = row->GetColumnValue(4)->GetBlob();
    ASSERT_NE(nullptr, blob);
    CString bytes;
    ASSERT_TRUE(blob->GetFileContents(bytes, nullptr));
    EXPECT_EQ(std::string("\x00\xff", 2), std::string(bytes, bytes.GetLength()));
    row->Release();
    rowset->MoveNext();
    KcRow* nulls = new KcRow;
    nulls->SetRowInfo(info);
    ASSERT_TRUE(rowset->InitRow(nulls, &error)) << error;
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(nulls->GetColumnValue(i)->IsNull()) << i;
    nulls->Release();
    rowset->MoveNext();
    EXPECT_TRUE(rowset->IsEOF());
    info->Release();
  }
  KcRegistry(HKEY_CURRENT_USER).SetStringValue("Control Panel\\International", "Locale", "00000409");
  ASSERT_TRUE(KcLocaleSettingsHolder(LOCALE_USER_DEFAULT).IsInitialized());
}

TEST_F(PostgresTest, RealsReadBackWithEveryDigitThroughARowAndAPacket) {
  KcOdbcDatabase database;
  ASSERT_EQ(SQL_SUCCESS, database.CustomOpenEx(("DSN=" + m_peer).c_str(), CDatabase::noOdbcDialog));
  Run(database, "drop table if exists reals_t");
  Run(database, "create table reals_t (id serial primary key, x float8, y float4)");
  // The values that six digits lose, the extremes, NaN and the infinities,
  // then random bit patterns of every finite double, in their 17-digit text.
  std::vector<std::string> literals = {"100029.5", "123456789.123", "1e300", "5e-324", "'-0'", "'NaN'",
                                       "'Infinity'", "'-Infinity'"};
  std::mt19937_64 random(53);
  while (literals.size() < 100000) {
    const uint64_t bits = random();
    double number = 0;
    std::memcpy(&number, &bits, sizeof number);
    if (!std::isfinite(number)) continue;
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", number);
    literals.push_back(text);
  }
  for (size_t first = 0; first < literals.size(); first += 2000) {
    std::string sql = "insert into reals_t (x, y) values ";
    for (size_t i = first; i < first + 2000 && i < literals.size(); ++i)
      sql += (i > first ? ",(" : "(") + literals[i] + ", " + (i >= 4 && i < 8 ? literals[i] : "0.1") + ")";
    Run(database, sql);
  }
  std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(POSTGRESQL, &database, nullptr));
  ASSERT_TRUE(rowset->Open(CRecordset::forwardOnly, "select x, y from reals_t order by id", CRecordset::readOnly));
  KcRowInfo* info = new KcRowInfo;
  ASSERT_TRUE(rowset->InitRowInfo(info));
  KcRowDLP rows;
  std::vector<std::string> special;
  size_t index = 0;
  const auto same = [](const std::string& literal, double number) {
    const std::string text = literal[0] == '\'' ? literal.substr(1, literal.size() - 2) : literal;
    if (text == "NaN") return std::isnan(number);
    const double expected = text == "Infinity"    ? std::numeric_limits<double>::infinity()
                            : text == "-Infinity" ? -std::numeric_limits<double>::infinity()
                                                  : std::strtod(text.c_str(), nullptr);
    return std::memcmp(&expected, &number, sizeof number) == 0;
  };
  for (; !rowset->IsEOF(); rowset->MoveNext(), ++index) {
    KcRow* row = new KcRow;
    row->SetRowInfo(info);
    ASSERT_TRUE(rowset->InitRow(row));
    rows.AddTail(row);
    row->Release();
    double number = 0;
    ASSERT_TRUE(row->GetColumnValue(0)->GetFloatValue(number, nullptr));
    ASSERT_TRUE(same(literals[index], number)) << literals[index] << " read as " << row->GetColumnValue(0)->GetPrintableValue();
    if (index < 8) special.emplace_back(row->GetColumnValue(0)->GetPrintableValue());
  }
  info->Release();
  ASSERT_EQ(literals.size(), index);
  // A float4 shows the digits of a single, not of the double it widens to.
  EXPECT_EQ("0.1", rows.GetTail()->GetColumnValue(1)->GetPrintableValue());
  EXPECT_EQ(std::vector<std::string>({"100029.5", "123456789.123", "1e+300", "5e-324", "-0", "NaN", "Infinity", "-Infinity"}),
            special);

  // A result packet keeps the values' texts alone, which read back the same.
  const auto carried = korvane::test::RealsThroughAPacket(rows, 0, folder.File("reals.pak"));
  ASSERT_EQ(literals.size(), carried.size());
  for (size_t i = 0; i < literals.size(); ++i) ASSERT_TRUE(carried[i] && same(literals[i], *carried[i])) << literals[i];
}

TEST_F(PostgresTest, TypesWithoutACTypeArriveAsTheirText) {
  KcOdbcDatabase database;
  ASSERT_EQ(SQL_SUCCESS, database.CustomOpenEx(("DSN=" + m_peer).c_str(), CDatabase::noOdbcDialog));
  std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(POSTGRESQL, &database, nullptr));
  ASSERT_TRUE(rowset->Open(CRecordset::forwardOnly,
                           "select 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'::uuid, interval '1 day 02:03:04', "
                           "'192.168.0.1'::inet, '{\"a\": [1, 2]}'::json, array[1, 2, 3], null::uuid",
                           CRecordset::readOnly));
  KcRowInfo* info = new KcRowInfo;
  ASSERT_TRUE(rowset->InitRowInfo(info));
  KcRow* row = new KcRow;
  row->SetRowInfo(info);
  CString error;
  ASSERT_TRUE(rowset->InitRow(row, &error)) << error;
  std::vector<std::string> texts;
  for (int i = 0; i < 5; ++i) texts.emplace_back(row->GetColumnValue(i)->GetPrintableValue());
  // The driver writes an identifier's hexadecimal digits in upper case.
  EXPECT_EQ(std::vector<std::string>({"A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11", "1 day 02:03:04", "192.168.0.1",
                                      "{\"a\": [1, 2]}", "{1,2,3}"}),
            texts);
  EXPECT_TRUE(row->GetColumnValue(5)->IsNull());
  row->Release();
  info->Release();
}

// A statement's result of a type without a C type of its own is its text,
// as a rowset reads it; a binary result gives no value.
TEST_F(PostgresTest, AStatementResultWithoutACTypeIsItsText) {
  KcOdbcDatabase database;
  ASSERT_EQ(SQL_SUCCESS, database.CustomOpenEx(("DSN=" + m_peer).c_str(), CDatabase::noOdbcDialog));
  Run(database, "drop table if exists u");
  Run(database, "create table u (id uuid, span interval, bytes bytea)");
  Run(database, "insert into u values ('a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', '1 day 02:03:04', '\\x0102')");
  const korvane::test::ProgramOutput probe =
      korvane::test::RunProgram(KORVANE_OUTPUT_DIR "/dbprobe", "--dsn " + m_peer + " \"select id from u\"");
  EXPECT_EQ(0, probe.status) << probe.text;
  EXPECT_EQ("3[*#*]A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11\n", probe.text);
  EXPECT_EQ("3[*#*]1 day 02:03:04", Run(database, "select span from u"));
  EXPECT_EQ("", Run(database, "select bytes from u"));
}

// psqlODBC reads a select through a cursor, a thousand rows a fetch, rather
// than the whole result before the first row: while the rows are read the
// connection's statement on the server declares a cursor and fetches from it.
// A data source that turns the option off keeps it off.
TEST_F(PostgresTest, ALargeResultComesThroughACursorAThousandRowsAFetch) {
  struct Case {
    const char* setting;
    const char* cursors;
  };
  const Case cases[] = {{"", "0[*#*]1"}, {"UseDeclareFetch=0\n", "0[*#*]0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const std::string dsn = OwnDsn(*c.setting != 0 ? "PgOff" : "PgOn");
    AddDataSource(false, dsn, ScopedOdbcConfig::kPostgresDriver,
                  s_server->SocketDataSource(ScopedOdbcConfig::kPostgresDriver) + c.setting);
    KcOdbcDatabase database;
    ASSERT_EQ(SQL_SUCCESS, database.CustomOpenEx(("DSN=" + dsn).c_str(), CDatabase::noOdbcDialog));
    KcOdbcDatabase watcher;
    ASSERT_EQ(SQL_SUCCESS, watcher.CustomOpenEx(("DSN=" + m_peer).c_str(), CDatabase::noOdbcDialog));
    constexpr int kRows = 20000;
    std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(POSTGRESQL, &database, nullptr));
    ASSERT_TRUE(rowset->Open(CRecordset::forwardOnly,
                             ("select n, repeat('x', 200) from generate_series(1, " + std::to_string(kRows) + ") n")
                                 .c_str(),
                             CRecordset::readOnly));
    KcRowInfo* info = new KcRowInfo;
    ASSERT_TRUE(rowset->InitRowInfo(info));
    int count = 0;
    double last = 0;
    for (; !rowset->IsEOF(); rowset->MoveNext(), ++count) {
      KcRow* row = new KcRow;
      row->SetRowInfo(info);
      ASSERT_TRUE(rowset->InitRow(row));
      row->GetColumnValue(0)->GetFloatValue(last, nullptr);
      row->Release();
      if (count == 0) {
        EXPECT_EQ(c.cursors, Run(watcher, "select cast(count(*) as integer) from pg_stat_activity where pid <> "
                                          "pg_backend_pid() and query ilike '%declare %cursor%fetch 1000 in %'"));
      }
    }
    info->Release();
    EXPECT_EQ(kRows, count);
    EXPECT_EQ(kRows, static_cast<int>(last));
  }
}

}  // namespace
