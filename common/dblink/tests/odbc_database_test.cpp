/*
 * Checks ODBC connections and their helper functions, mostly against real SQLite data sources. A
 * test registers a data source, opens it by its DSN and sends SQL through ExecuteSQL, which writes
 * one text: a digit for the kind of value, the mark "[*#*]" and the first value. Database failures
 * arrive as CDBException pointers, which the tests inspect and then free with Delete. The trusted
 * login tests work from registered settings and connect strings alone and never reach a server.
 * The last test runs the dbprobe program on the same kind of data source and compares its exit
 * status and output.
 */
#include "common/dblink/odbc_database.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/dblink/schema_mgr.h"
#include "common/dblink/sqlite_step_mode.h"
#include "common/dblink/tests/data_source_fixture.h"
#include "common/dblink/tests/run_program.h"
#include "helpers/registry.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::DataSourceTest;

// Fixture for tests that need a live SQLite connection. A test opens its database itself, because
// some need extra driver settings in the data source before the connection is made.
class OdbcDatabaseTest : public DataSourceTest {
 protected:
  // An open database on a new SQLite data source.
  std::unique_ptr<KcOdbcDatabase> OpenSqlite(const std::string& extra = "") {
    // The data source must be registered before the open below, since the connect string holds
    // nothing but its name. Tests that later need the name ask OwnDsn("Sales") again.
    const std::string dsn = OwnDsn("Sales");
    AddSqlite(dsn, false, extra);
    auto database = std::make_unique<KcOdbcDatabase>();
    // A wrong return code is recorded without ending the test, and the database is returned even
    // then. A failure raised as an exception leaves this helper.
    EXPECT_EQ(SQL_SUCCESS, database->CustomOpenEx(("DSN=" + dsn).c_str(), CDatabase::noOdbcDialog));
    return database;
  }
  // The result starts out as a marker text, so a caller can tell a statement that wrote no result
  // ("untouched" comes back) from one that answered an empty value ("3[*#*]"). Exceptions of
  // ExecuteSQL pass through to the test.
  static CString Run(KcOdbcDatabase& database, const char* sql, const char* before = "untouched") {
    CString result = before;
    database.ExecuteSQL(sql, result);
    return result;
  }
};

// SQLite, which the driver shares with this process, keeps no count of its
// memory (a mutex taken by every allocation of every value fetched): dblink
// switched it off before any connection initialised SQLite.
TEST_F(OdbcDatabaseTest, SqliteKeepsNoCountOfItsMemory) {
  std::unique_ptr<KcOdbcDatabase> database = OpenSqlite();
  // The select comes first so that SQLite is initialised and has allocated memory; a high-water
  // mark of 0 would prove nothing before that.
  EXPECT_EQ(CString("0[*#*]3"), Run(*database, "select 1 + 2"));
  // The argument 0 reads the mark without resetting it.
  EXPECT_EQ(0, sqlite3_memory_highwater(0));
}

TEST_F(OdbcDatabaseTest, ExecuteSqlAnswersTheKindAndTheFirstValue) {
  auto database = OpenSqlite();
  // A statement without a result set leaves the caller's string as it was.
  EXPECT_EQ("untouched", Run(*database, "create table t (id integer, name varchar(20), amount double, born date)"));
  Run(*database, "insert into t values (1, 'Ann', 2.5, '2001-02-03')");
  Run(*database, "insert into t values (2, 'Bob', 7.25, '1999-12-31')");
  // The leading digit follows the column's type: 0 for the integer count, 1 for the double, 2 for
  // the date and 3 for text. The last case matches no row and still gets the kind of its column,
  // followed by an empty value.
  struct Case {
    const char* sql;
    const char* result;
  } cases[] = {
      {"select count(*) from t", "0[*#*]2"},
      {"select name from t order by id", "3[*#*]Ann"},
      {"select amount from t where id = 2", "1[*#*]7.25"},
      {"select born from t where id = 1", "2[*#*]2001-02-03"},
      {"select name from t where id = 99", "3[*#*]"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, Run(*database, c.sql)) << c.sql;
}

// The SQLite driver with StepAPI on takes a statement that begins with WITH
// for a select, and never runs one that only changes data: such a statement
// runs on a connection without the option, outside transactions only.
TEST_F(OdbcDatabaseTest, AWithStatementThatChangesDataRunsWhereTheDriverStepsThroughRows) {
  auto database = OpenSqlite(kStepApi);
  Run(*database, "create table t (id integer)");
  // The blank, the comment and the capitals before the statement's verb test that WITH is
  // recognised behind them. The recursion starts at 1 and adds a row while i < 10, so the insert
  // leaves the ten rows 1 to 10.
  EXPECT_EQ("untouched", Run(*database, " /* ten */ WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                        "WHERE i < 10) INSERT INTO t SELECT i FROM n"));
  EXPECT_EQ("3[*#*]10", Run(*database, "select count(*) from t"));  // a computed column is text here
  // A WITH statement that only selects must still deliver its value on the stepping connection.
  EXPECT_EQ("3[*#*]3", Run(*database, "with x(a) as (select 3) select a from x"));
  // With a transaction open, a second connection could not take part in it, so the statement has
  // to be refused instead of being run outside the transaction.
  ASSERT_TRUE(database->BeginTrans());
  try {
    Run(*database, "with x(a) as (select 11) insert into t select a from x");
    FAIL() << "ran inside the transaction";
  } catch (CDBException* e) {
    // Find gives the position or -1, so anything but -1 means that the text occurs.
    EXPECT_NE(-1, e->m_strError.Find("inside a transaction")) << e->m_strError;
    e->Delete();
  }
  database->Rollback();
  // Still ten rows: the value 11 was inserted neither in the transaction nor beside it.
  EXPECT_EQ("3[*#*]10", Run(*database, "select count(*) from t"));
}

// A connect string that leaves the driver's step mode unset gets it turned
// on; one that sets it either way, or names an in-memory database that a
// second connection would not share, gets no stepping twin.
TEST_F(OdbcDatabaseTest, ASteppingConnectStringTurnsStepApiOnOnlyWhereNothingSetsIt) {
  // Pairs of connect string and expected twin. An empty or blank StepAPI counts as unset and is
  // filled in where it stands, whatever the case of its key; without the key, the setting goes to
  // the end, with a semicolon added only if one is lacking. An empty Database gets no twin either.
  struct Case {
    const char* connect;
    const char* stepping;  // null: none
  } cases[] = {
      {"DSN=a;Database=/t/a.db;StepAPI=;Timeout=", "DSN=a;Database=/t/a.db;StepAPI=1;Timeout="},
      {"DSN=a;Database=/t/a.db", "DSN=a;Database=/t/a.db;StepAPI=1"},
      {"DSN=a;Database=/t/a.db;", "DSN=a;Database=/t/a.db;StepAPI=1"},
      {"DSN=a;Database=/t/a.db;stepapi= ;PWD={x;y}", "DSN=a;Database=/t/a.db;StepAPI=1;PWD={x;y}"},
      {"DSN=a;Database=/t/a.db;StepAPI=0", nullptr},
      {"DSN=a;Database=/t/a.db;StepAPI=1", nullptr},
      {"DSN=a;Database=:memory:;StepAPI=", nullptr},
      {"DSN=a;Database=file::memory:?cache=shared", nullptr},
      {"DSN=a;Database=;StepAPI=", nullptr},
  };
  for (const Case& c : cases) {
    CString stepping = "untouched";
    // The return value alone tells whether there is a twin; the output string is compared only
    // when one is expected.
    EXPECT_EQ(c.stepping != nullptr, MakeSteppingConnectString(c.connect, stepping)) << c.connect;
    if (c.stepping != nullptr) {
      EXPECT_EQ(CString(c.stepping), stepping) << c.connect;
      EXPECT_TRUE(StepsThroughRows(stepping)) << c.connect;
    }
  }
  // As the driver completes a data source's connect string.
  auto unset = OpenSqlite();
  // The same rule on connect strings from real connections: with the setting left out of the data
  // source a twin can be made, and the original is not itself taken for a stepping one.
  CString stepping;
  EXPECT_TRUE(MakeSteppingConnectString(unset->GetConnect(), stepping)) << unset->GetConnect();
  EXPECT_FALSE(StepsThroughRows(unset->GetConnect()));
  const std::string dsn = OwnDsn("Off");
  // Here the data source, not the connect string passed in, turns the mode off; GetConnect has to
  // carry that setting for the refusal below.
  AddSqlite(dsn, false, "StepAPI=0\n");
  KcOdbcDatabase off;
  ASSERT_EQ(SQL_SUCCESS, off.CustomOpenEx(("DSN=" + dsn).c_str(), CDatabase::noOdbcDialog));
  EXPECT_FALSE(MakeSteppingConnectString(off.GetConnect(), stepping)) << off.GetConnect();
}

TEST_F(OdbcDatabaseTest, ALongFirstValueIsCutTo49Characters) {
  auto database = OpenSqlite();
  Run(*database, "create table t (name varchar(100))");
  // 80 characters are stored, so 31 must be missing from the answer; the kind and the mark in
  // front do not count towards the 49.
  const std::string longText(80, 'x');
  Run(*database, ("insert into t values ('" + longText + "')").c_str());
  EXPECT_EQ("3[*#*]" + std::string(49, 'x'), std::string(Run(*database, "select name from t")));
}

TEST_F(OdbcDatabaseTest, AFailedStatementRaisesTheDriversTextWithItsState) {
  auto database = OpenSqlite();
  try {
    Run(*database, "select * from missing_table");
    FAIL() << "no exception";
  } catch (CDBException* e) {
    EXPECT_NE(-1, e->m_strError.Find("missing_table")) << e->m_strError;
    // Position 0: the state text must begin with "State:", followed further on by the native code
    // and the origin in brackets.
    EXPECT_EQ(0, e->m_strStateNativeOrigin.Find("State:")) << e->m_strStateNativeOrigin;
    EXPECT_NE(-1, e->m_strStateNativeOrigin.Find(",Native:"));
    EXPECT_NE(-1, e->m_strStateNativeOrigin.Find(",Origin:["));
    // MFC exceptions are caught by pointer and belong to the catcher, who frees them with Delete.
    e->Delete();
  }
  // The statement was dropped: the database still works.
  EXPECT_EQ("0[*#*]1", Run(*database, "select 1"));
}

TEST_F(OdbcDatabaseTest, AConnectToAMissingDataSourceRaisesAndFreesTheConnection) {
  KcOdbcDatabase database;
  try {
    database.CustomOpenEx("DSN=Nowhere", CDatabase::noOdbcDialog);
    FAIL() << "no exception";
  } catch (CDBException* e) {
    // IM002 is the ODBC state for a data source name that is not found and no default driver.
    EXPECT_NE(-1, e->m_strStateNativeOrigin.Find("State:IM002")) << e->m_strStateNativeOrigin;
    e->Delete();
  }
  EXPECT_FALSE(database.IsOpen());
}

TEST_F(OdbcDatabaseTest, OdbcThreeStatesHaveTheirOdbcTwoNames) {
  // Two kinds of change are covered: a leading HY turns into S1 with the rest kept (HYC00 to
  // S1C00), while 07009 and 42S02 have names of their own. The last four cases include the codes
  // that pass through unchanged.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"HYC00", "S1C00"}, {"HY000", "S1000"}, {"HYT00", "S1T00"}, {"07009", "S1002"},
      {"42S02", "S0002"}, {"01004", "01004"}, {"IM002", "IM002"}, {"42000", "42000"},
  };
  for (const auto& [three, two] : cases) EXPECT_EQ(two, OdbcTwoState(three)) << three;
}

TEST_F(OdbcDatabaseTest, AnOpenConnectionTellsItsLoginFactsAndDbms) {
  auto database = OpenSqlite();
  EXPECT_NE(-1, database->GetConnect().Find(("DSN=" + OwnDsn("Sales")).c_str()));
  CString name = "kept", user, server = "kept", dsn, password;
  // The braces protect the semicolon: the password is "a;b", without its braces, and does not end
  // at the semicolon. The DSN comes from the string given here, not from the open connection's own
  // data source.
  RecoverLoginParameters(database->m_hdbc, "DSN=Sales;UID=ann;PWD={a;b}", name, user, server, dsn, password);
  EXPECT_EQ("ann", user);
  EXPECT_EQ("Sales", dsn);
  EXPECT_EQ("a;b", password);

  CString dbms, version;
  // Both start with values other than the expected ones, so the checks below prove that the call
  // set them.
  KeDBMSType type = GENERIC;
  bool newer = true;
  ASSERT_TRUE(KcSchemaMgr::GetDbmsInfo(database.get(), dbms, version, type, &newer));
  EXPECT_EQ("SQLite", dbms);
  EXPECT_FALSE(version.IsEmpty());
  EXPECT_EQ(SQLITE, type);
  EXPECT_FALSE(newer);

  // A database that was never opened and a null pointer both answer false instead of raising.
  KcOdbcDatabase closed;
  EXPECT_FALSE(KcSchemaMgr::GetDbmsInfo(&closed, dbms, version, type, nullptr));
  EXPECT_FALSE(KcSchemaMgr::GetDbmsInfo(nullptr, dbms, version, type, nullptr));
  EXPECT_EQ(nullptr, KcSchemaMgr().GetSchemaCommands(SQLITE, OTHERSQL, GETDATABASENAMES, SQL));
}

// Trusted connections: a system data source of the "SQL Server" driver with
// Trusted_Connection=Yes, and the account of the connect string.
class TrustedConnectionTest : public DataSourceTest {
 protected:
  // Registers settings only. The system flag chooses between a system and a user data source,
  // which decides whether a trusted login is considered.
  void AddSqlServer(const std::string& dsn, bool system, const std::string& trusted) {
    AddDataSource(system, dsn, "SQL Server", "Driver=SQL Server\nTrusted_Connection=" + trusted + "\n");
  }
  // NeedImpersonation's answer and its three output strings, gathered so that a case can be
  // compared field by field.
  struct Account {
    bool need;
    std::string domain, user, password;
  };
  static Account Need(const char* connect) {
    KcOdbcDatabase database;
    // The connect string is set directly and the database is never opened, so the answer depends
    // only on this text and the registered data sources.
    database.m_strConnect = connect;
    CString domain, user, password;
    Account account;
    account.need = database.NeedImpersonation(domain, user, password);
    account.domain = domain;
    account.user = user;
    account.password = password;
    return account;
  }
};

TEST_F(TrustedConnectionTest, NeedImpersonationReadsTheDataSourceAndTheAccount) {
  AddSqlServer("Trusted", true, "Yes");
  AddSqlServer("Untrusted", true, "No");
  AddSqlServer("UserOnly", false, "Yes");
  AddSqlite("Other", true);
  // The account splits at the backslash, and a user without one gets the domain ".". Parts are
  // read from left to right: a data source that is not trusted stops the reading before the
  // account, leaving it empty, whereas in the cases without a recognised DSN the account is filled
  // in although the answer is false.
  struct Case {
    const char* connect;
    bool need;
    const char* domain;
    const char* user;
    const char* password;
  } cases[] = {
      {"DSN=Trusted;UID=CORP\\ann;PWD=secret", true, "CORP", "ann", "secret"},
      {"dsn=Trusted; uid=ann;pwd=secret", true, ".", "ann", "secret"},
      {"DSN=Untrusted;UID=CORP\\ann;PWD=secret", false, "", "", ""},
      {"DSN=UserOnly;UID=ann;PWD=secret", false, "", "", ""},
      {"DSN=Other;UID=ann;PWD=secret", false, "", "", ""},
      // Parts after the password are not looked at.
      {"UID=ann;PWD=secret;DSN=Trusted", false, ".", "ann", "secret"},
      // Only a part that starts with the key counts.
      {"DATABASE=xDSN=Trusted;UID=ann;PWD=s", false, ".", "ann", "s"},
      {"DSN=Trusted;APP=myUID=x;PWD=s", true, "", "", "s"},
  };
  for (const Case& c : cases) {
    const Account account = Need(c.connect);
    EXPECT_EQ(c.need, account.need) << c.connect;
    EXPECT_EQ(c.domain, account.domain) << c.connect;
    EXPECT_EQ(c.user, account.user) << c.connect;
    EXPECT_EQ(c.password, account.password) << c.connect;
  }
}

TEST_F(TrustedConnectionTest, WithoutASecurityProviderATrustedLoginNeverConnects) {
  AddSqlServer("Trusted", true, "Yes");
  KcOdbcDatabase database;
  try {
    database.CustomOpenEx("DSN=Trusted;UID=CORP\\ann;PWD=secret", CDatabase::noOdbcDialog);
    FAIL() << "connected";
  } catch (CDBException* e) {
    // The exception must carry both the return code and this exact text, line end included.
    EXPECT_EQ(SQL_ERROR, e->m_nRetCode);
    EXPECT_EQ("Trusted logins are not available on this system\n", e->m_strError);
    e->Delete();
  }
  // The refused login must not leave a half-open connection behind.
  EXPECT_FALSE(database.IsOpen());
}

TEST_F(OdbcDatabaseTest, DbprobePrintsTheResultText) {
  auto database = OpenSqlite();
  Run(*database, "create table t (id integer, name varchar(100))");
  Run(*database, ("insert into t values (1, '" + std::string(60, 'n') + "')").c_str());
  Run(*database, "insert into t values (2, 'b')");
  // The macro has to be a string literal, since it is joined to the path by the compiler.
  const std::string probe = KORVANE_OUTPUT_DIR "/dbprobe";
  const std::string dsn = "--dsn " + OwnDsn("Sales");
  // Status 0 is success, 1 a database or connection error and 2 a wrong command line. A statement
  // without a result prints an empty line, and the 60-character name comes out cut to 49. A DSN
  // value containing ";DRIVER=x" must fail as an unknown name, not add a driver to the connect
  // string.
  struct Case {
    std::string arguments;
    int status;
    std::string output;  // the whole output, or a part of it for a failure
  } cases[] = {
      {dsn + " \"select count(*) from t\"", 0, "0[*#*]2\n"},
      {dsn + " \"select name from t order by id\"", 0, "3[*#*]" + std::string(49, 'n') + "\n"},
      {dsn + " \"update t set id = 3 where id = 2\"", 0, "\n"},
      {dsn + " \"select x from nowhere\"", 1, "no such table: nowhere"},
      {"--dsn Nowhere \"select 1\"", 1, "State:IM002"},
      {"--dsn \"a;DRIVER=x\" \"select 1\"", 1, "State:IM002"},
      {"\"select 1\"", 2, "usage: dbprobe"},
  };
  for (const Case& c : cases) {
    const korvane::test::ProgramOutput out = korvane::test::RunProgram(probe, c.arguments);
    EXPECT_EQ(c.status, out.status) << c.arguments << ": " << out.text;
    // Successful output must match exactly, so extra text fails the case too; error output is
    // searched for the expected part.
    if (c.status == 0)
      EXPECT_EQ(c.output, out.text) << c.arguments;
    else
      EXPECT_NE(std::string::npos, out.text.find(c.output)) << c.arguments << ": " << out.text;
  }
}

}  // namespace
