// The server's database connection and its rowsets, on SQLite and on a real
// PostgreSQL server: opening (types, quoted credentials), statements and
// their result text, bound values, statement blocks, rowsets and rows, lost
// connections and the statement time limit.
#include <gtest/gtest.h>

#include <chrono>

#include "common/dblink/connect_string.h"
#include "datapak/row.h"
#include "korserver/db_connection.h"
#include "korserver/tests/data_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using korserver_test::DataPathTest;
using korserver_test::PostgresDataPathTest;
using korserver_test::SetSettingNumber;
using korserver_test::Take;
using korserver_test::W;

// Opens connections, runs statements on them and reads the outcome back in two ways: as the
// connection's message, or as the first column collected from a rowset. Result text and error text
// share that one message, so a test has to read it before the next statement replaces it. Tests on
// SQLite cover arguments, bound values, blocks and rowsets, while those on PostgreSQL add password
// logins, isolation, the time limit and a lost backend. Tables of cases check the functions that
// classify errors and build connect strings, which need no open connection.
std::string Message(IConnection* connection) {
  BSTR text = nullptr;
  connection->GetLastError(&text);
  return Take(text);
}

// The first column of every row of the query, through a rowset.
std::vector<std::string> Column(KcDbConnection* connection, const std::string& sql) {
  IRowset* rowset = nullptr;
  EXPECT_EQ(connection->OpenRowset(W(sql).c_str(), ROWSET_READONLY, &rowset), S_OK) << Message(connection);
  std::vector<std::string> values;
  // A failed open leaves the pointer null and has already been recorded as a failure, so the walk
  // is skipped.
  if (rowset == nullptr) return values;
  // Rows come from the implementing object, not from the interface. No reference is released
  // through this pointer, so it must not be used once the interface is released below.
  KcRowset* own = KcRowset::FromInterface(rowset);
  long eof = 0;
  while (rowset->IsEOF(&eof) == S_OK && eof == 0) {
    KcRow* row = nullptr;
    EXPECT_EQ(own->GetCurrentRow(&row), S_OK);
    CString value;
    if (row != nullptr) {
      row->GetColumnValue(0, value);
      row->Release();
    }
    values.emplace_back(value);
    EXPECT_EQ(rowset->MoveNext(), S_OK);
  }
  // Closing ends the query but leaves the caller's reference in place, hence the separate Release.
  EXPECT_EQ(connection->CloseRowset(rowset), S_OK);
  rowset->Release();
  return values;
}

// One object goes through all the refusals and then opens, so a refused or failed Open must leave
// it unopened and ready for another try.
TEST_F(DataPathTest, OpeningRefusesBadArgumentsAndConnectionTypes) {
  KcDbConnection* connection = KcDbConnection::Create();
  EXPECT_EQ(connection->Open(nullptr, nullptr, nullptr, 0, 0, 0), E_INVALIDARG);
  // Only ODBC (0) and Jov (1) are connection types.
  EXPECT_EQ(connection->Open(W(m_sqlite).c_str(), nullptr, nullptr, 2, 0, 0), E_INVALIDARG);
  // Starts at 1 so that the 0 below can only come from the call.
  long connected = 1;
  EXPECT_EQ(connection->IsConnected(&connected), S_OK);
  EXPECT_EQ(connected, 0);
  IRowset* rowset = nullptr;
  // Before opening, the two ways to run SQL answer differently: a rowset gives E_FAIL, a statement
  // E_UNEXPECTED.
  EXPECT_EQ(connection->OpenRowset(u"select 1", 0, &rowset), E_FAIL);
  EXPECT_EQ(connection->ExecuteStatement(u"select 1"), E_UNEXPECTED);
  EXPECT_EQ(connection->Close(), E_UNEXPECTED);
  // A data source that does not exist fails with the driver's text.
  EXPECT_EQ(connection->Open(u"NoSuchSource", nullptr, nullptr, 0, 0, 0), E_FAIL);
  EXPECT_FALSE(Message(connection).empty());
  EXPECT_EQ(connection->Open(W(m_sqlite).c_str(), nullptr, nullptr, 0, 0, 0), S_OK);
  // A second Open is refused and does not replace the first, which the Close after it still finds
  // open.
  EXPECT_EQ(connection->Open(W(m_sqlite).c_str(), nullptr, nullptr, 0, 0, 0), E_UNEXPECTED);
  EXPECT_EQ(connection->Close(), S_OK);
  EXPECT_EQ(connection->IsConnected(&connected), S_OK);
  EXPECT_EQ(connected, 0);
  connection->Release();
}

TEST_F(DataPathTest, StatementsLeaveTheirResultTextOrTheirError) {
  KcDbConnection* connection = Connect(m_sqlite);
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(Run(connection, "create table t (a integer, b text)"), S_OK);
  EXPECT_EQ(Run(connection, "select 42"), S_OK);
  // The message is a prefix, the separator and the value, so select 42 gives 0, the separator and
  // 42.
  EXPECT_EQ(Message(connection), std::string("0") + kStatementResultSeparator + "42");
  EXPECT_EQ(Run(connection, "insert into nowhere values (1)"), E_FAIL);
  EXPECT_NE(Message(connection).find("nowhere"), std::string::npos) << Message(connection);
  // A statement that fails in the database is not a lost connection, so the flag has to stay 1.
  long connected = 0;
  connection->IsConnected(&connected);
  EXPECT_EQ(connected, 1);
  BSTR text = nullptr;
  EXPECT_EQ(connection->GetLastError(nullptr), E_INVALIDARG);
  EXPECT_EQ(connection->ExecuteStatement(nullptr), E_INVALIDARG);
  // This runs after a failure, so the check below also shows that the old error text does not
  // outlive a later success.
  EXPECT_EQ(Run(connection, "insert into t values (1, 'x')"), S_OK);
  // A statement without a result leaves no message.
  EXPECT_EQ(connection->GetLastError(&text), E_FAIL);
  connection->Release();
}

TEST_F(DataPathTest, BoundValuesNeverBecomeStatementText) {
  KcDbConnection* connection = Connect(m_sqlite);
  ASSERT_NE(connection, nullptr);
  ASSERT_EQ(Run(connection, "create table orders (id integer, note text)"), S_OK);
  // Written into the insert, this value would end the string and start a drop table. Bound, it is
  // plain data, and the last query reads it back unchanged.
  const char* hostile = "x'); drop table orders; --";
  // The entries follow the order of the ? marks. A number carries its text and its numeric value,
  // while a text entry leaves the number at 0.
  connection->SetBoundParams({{KcBoundParam::kNumber, "7", 7}, {KcBoundParam::kText, hostile, 0}});
  EXPECT_EQ(Run(connection, "insert into orders values (?, ?)"), S_OK) << Message(connection);
  // The values have to be set again, as the insert used up the first set; this time a rowset takes
  // them instead of a statement.
  connection->SetBoundParams({{KcBoundParam::kText, hostile, 0}});
  EXPECT_EQ(Column(connection, "select id from orders where note = ?"), std::vector<std::string>{"7"});
  // The values served one statement only.
  EXPECT_EQ(Column(connection, "select note from orders"), std::vector<std::string>{hostile});
  connection->Release();
}

TEST_F(DataPathTest, StatementBlocksCommitAndRollBack) {
  KcDbConnection* connection = Connect(m_sqlite);
  ASSERT_NE(connection, nullptr);
  ASSERT_EQ(Run(connection, "create table t (a integer)"), S_OK);
  // No block open: ending one runs nothing.
  EXPECT_EQ(connection->EndStatementBlock(1), S_OK);
  // Without the dirty-read flag and isolation no block is begun.
  EXPECT_EQ(connection->BeginStatementBlock(0), S_OK);
  EXPECT_FALSE(connection->InStatementBlock());
  EXPECT_EQ(connection->BeginStatementBlock(SUPPORT_DIRTY_READ), S_OK);
  EXPECT_TRUE(connection->InStatementBlock());
  // Blocks do not nest. The refused call leaves the open block alone, so the insert below still
  // belongs to it and is undone with it.
  EXPECT_EQ(connection->BeginStatementBlock(SUPPORT_DIRTY_READ), E_FAIL);
  EXPECT_EQ(Run(connection, "insert into t values (1)"), S_OK);
  // The argument picks the ending: 0 rolls back and 1 commits. The count of 0 shows that the row
  // with 1 is gone, and the later query finds only the committed 2.
  EXPECT_EQ(connection->EndStatementBlock(0), S_OK);
  EXPECT_FALSE(connection->InStatementBlock());
  EXPECT_EQ(Column(connection, "select count(*) from t"), std::vector<std::string>{"0"});
  EXPECT_EQ(connection->BeginStatementBlock(SUPPORT_DIRTY_READ), S_OK);
  EXPECT_EQ(Run(connection, "insert into t values (2)"), S_OK);
  EXPECT_EQ(connection->EndStatementBlock(1), S_OK);
  EXPECT_EQ(Column(connection, "select a from t"), std::vector<std::string>{"2"});
  connection->Release();
}

TEST_F(DataPathTest, RowsetsReadRowsSharingOneLayout) {
  KcDbConnection* connection = Connect(m_sqlite);
  ASSERT_NE(connection, nullptr);
  ASSERT_EQ(Run(connection, "create table t (a integer, b text)"), S_OK);
  ASSERT_EQ(Run(connection, "insert into t values (1, 'one'), (2, 'two'), (3, 'three')"), S_OK);
  IRowset* rowset = nullptr;
  ASSERT_EQ(connection->OpenRowset(u"select a, b from t order by a", ROWSET_READONLY, &rowset), S_OK);
  KcRowset* own = KcRowset::FromInterface(rowset);
  ASSERT_NE(own, nullptr);
  KcRow* first = nullptr;
  KcRow* second = nullptr;
  ASSERT_EQ(own->GetCurrentRow(&first), S_OK);
  ASSERT_EQ(rowset->MoveNext(), S_OK);
  ASSERT_EQ(own->GetCurrentRow(&second), S_OK);
  // The first row is still held while the rowset moves on, and both rows must give the same layout
  // instead of one each.
  EXPECT_EQ(first->GetRowInfo(), second->GetRowInfo());
  CString text;
  // Columns count from 0, so index 1 is b, and the second row by a holds two.
  second->GetColumnValue(1, text);
  EXPECT_EQ(std::string(text), "two");
  first->Release();
  second->Release();
  // Another connection's rowset is not closed here.
  KcDbConnection* other = Connect(m_sqlite);
  ASSERT_NE(other, nullptr);
  // The refusal must leave the rowset open, since its own connection closes it successfully a few
  // lines on.
  EXPECT_EQ(other->CloseRowset(rowset), E_INVALIDARG);
  EXPECT_EQ(other->CloseRowset(nullptr), E_INVALIDARG);
  other->Release();
  EXPECT_EQ(connection->CloseRowset(rowset), S_OK);
  long eof = 0;
  // After closing, the object lives on until its last Release but answers E_UNEXPECTED, to a
  // second Close as well.
  EXPECT_EQ(rowset->IsEOF(&eof), E_UNEXPECTED);
  EXPECT_EQ(rowset->Close(), E_UNEXPECTED);
  rowset->Release();
  // A rowset that does not open leaves its error as the connection's message.
  EXPECT_EQ(connection->OpenRowset(u"select * from nowhere", ROWSET_READONLY, &rowset), E_FAIL);
  // The variable still held the rowset released above, so null shows that a failed open clears the
  // output and leaves no stale pointer to use.
  EXPECT_EQ(rowset, nullptr);
  EXPECT_NE(Message(connection).find("nowhere"), std::string::npos);
  connection->Release();
}

TEST(ConnectionLostTest, InvalidHandlesNetworkErrorsAndClass08) {
  struct Case {
    RETCODE code;
    const char* text;
    const char* state;
    bool lost;
  };
  const Case cases[] = {
      {SQL_INVALID_HANDLE, "", "", true},
      {SQL_ERROR, "A NetWork error occurred", "", true},
      {SQL_ERROR, "server closed the connection", "State:08S01,Native:0,Origin:[x]", true},
      {SQL_ERROR, "could not connect", "State:08001,Native:0,Origin:[x]", true},
      {SQL_ERROR, "syntax error", "State:42601,Native:7,Origin:[x]", false},
      {SQL_SUCCESS_WITH_INFO, "network", "State:08S01", false},
  };
  // An invalid handle is enough by itself. With SQL_ERROR, either the word network in any case or
  // a state of class 08 marks the loss. The last row has both signs but a success code, so it is
  // not a loss.
  for (const Case& test : cases)
    EXPECT_EQ(IsConnectionLostError(test.code, test.text, test.state), test.lost) << test.text;
}

TEST(LoginRefusalTest, Class28StatesAndThePostgresServersRefusals) {
  const struct {
    const char* state;
    const char* text;
    bool refused;
  } cases[] = {
      {"State:28000,Native:0,Origin:[x]\n", "Login failed", true},
      {"State:01000,Native:0,Origin:[x]\nState:28P01,Native:0,Origin:[x]\n", "", true},
      {"State:08001,Native:101,Origin:\n", "FATAL:  password authentication failed for user \"ann\"", true},
      {"State:08001,Native:101,Origin:\n", "FATAL:  Peer authentication failed for user \"bob\"", true},
      {"State:08001,Native:101,Origin:\n", "FATAL:  no pg_hba.conf entry for host \"10.0.0.1\"", true},
      {"State:08001,Native:101,Origin:\n", "fe_sendauth: no password supplied", true},
      {"State:08001,Native:101,Origin:\n", "FATAL:  role \"eve\" does not exist", true},
      {"State:08001,Native:101,Origin:\n", "FATAL:  role \"eve\" is not permitted to log in", true},
      {"State:08001,Native:101,Origin:\n", "connection to server at \"127.0.0.1\", port 5 failed: Connection refused",
       false},
      {"State:08001,Native:101,Origin:\n", "FATAL:  database \"x\" does not exist", false},
      {"State:08001,Native:101,Origin:\n", "FATAL:  the database system is shutting down", false},
      {"State:HYT00,Native:0,Origin:[x]\nState:S1280,Native:0\n", "Login timeout expired", false},
  };
  // There are two ways to a refusal: a class 28 state, which may stand on a later line as in the
  // second row, or state 08001 with wording that blames the login. The same 08001 for a refused
  // socket, a missing database or a server shutting down must stay false, as other credentials
  // would not help there.
  for (const auto& test : cases) EXPECT_EQ(IsLoginRefusal(test.state, test.text), test.refused) << test.text;
}

TEST_F(DataPathTest, ConnectStringsQuoteCredentialsThatCouldAddParts) {
  struct Case {
    const char* user;
    const char* password;
    const char* connect;
  };
  const Case cases[] = {
      {"", "", "DSN=Src;"},
      {"ann", "secret", "DSN=Src;UID=ann;PWD=secret;"},
      {"b;ob", "x;UID=root", "DSN=Src;UID={b;ob};PWD={x;UID=root};"},
      {"ann", "p{w}d", "DSN=Src;UID=ann;PWD={p{w}}d};"},
      {" ann", "pw ", "DSN=Src;UID={ ann};PWD={pw };"},
  };
  for (const Case& test : cases) {
    // Braces go around a value with a semicolon, a brace or a blank at either end, and a closing
    // brace inside is doubled, so p{w}d becomes {p{w}}d}. Plain values stay bare, and an empty
    // user or password adds no part.
    const CString connect = MakeServerConnectString("Src", test.user, test.password);
    EXPECT_EQ(std::string(connect), test.connect);
    // Read back, the string has exactly its three parts.
    CStringArray pieces;
    SplitConnectString(connect, pieces);
    // Each comparison adds 0 or 1 to the DSN part. For b;ob with x;UID=root that makes 3; without
    // the braces the semicolons would cut the string into 5 pieces.
    EXPECT_EQ(pieces.GetSize(), 1 + (test.user[0] != 0) + (test.password[0] != 0)) << test.connect;
  }
}

TEST_F(PostgresDataPathTest, APasswordLoginOverTcp) {
  KcDbConnection* connection = Connect(m_postgresTcp, "ann", "secret");
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(Run(connection, "select current_user"), S_OK);
  EXPECT_EQ(Message(connection), std::string("3") + kStatementResultSeparator + "ann");
  EXPECT_FALSE(connection->GetDBMSName().IsEmpty());
  connection->Release();
  // A password with a part of its own after it is refused, not obeyed.
  KcDbConnection* refused = KcDbConnection::Create();
  EXPECT_EQ(refused->Open(W(m_postgresTcp).c_str(), u"ann", u"wrong;PWD=secret", 0, 0, 0), E_FAIL);
  refused->Release();
}

TEST_F(PostgresDataPathTest, StatementBlocksAndDirtyReadIsolation) {
  // The last argument asks for dirty reads at opening, which sets the isolation but begins no
  // block.
  KcDbConnection* connection = Connect(m_postgres, "", "", 1);
  ASSERT_NE(connection, nullptr);
  EXPECT_TRUE(connection->DirtyReadIsolationSet());
  // Flag 0 right after a dirty-read open: back to read committed, no block.
  EXPECT_EQ(connection->BeginStatementBlock(0), S_OK);
  EXPECT_FALSE(connection->DirtyReadIsolationSet());
  EXPECT_FALSE(connection->InStatementBlock());
  ASSERT_EQ(Run(connection, "create table blocks (a integer)"), S_OK);
  // The isolation was reset above, yet the flag alone is enough to begin a block again.
  EXPECT_EQ(connection->BeginStatementBlock(SUPPORT_DIRTY_READ), S_OK);
  EXPECT_TRUE(connection->InStatementBlock());
  EXPECT_EQ(connection->BeginStatementBlock(SUPPORT_DIRTY_READ), E_FAIL);
  EXPECT_EQ(Run(connection, "insert into blocks values (1)"), S_OK);
  EXPECT_EQ(connection->EndStatementBlock(0), S_OK);
  EXPECT_EQ(Column(connection, "select count(*) from blocks"), std::vector<std::string>{"0"});
  connection->Release();
}

TEST_F(PostgresDataPathTest, AStatementPastTheTimeLimitFailsAndTheConnectionServesAgain) {
  SetSettingNumber("Query Time Limit", 1);
  KcDbConnection* connection = Connect(m_postgres);
  ASSERT_NE(connection, nullptr);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run(connection, "select pg_sleep(10)"), E_FAIL);
  // With the limit at 1, a sleep of ten seconds has to fail in under three, so waiting for the
  // sleep to end cannot pass. The steady clock keeps changes of the system time out of the
  // measurement.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  long connected = 0;
  connection->IsConnected(&connected);
  // Running out of time must not count as a lost connection: the same object serves the next
  // statement without being opened again.
  EXPECT_EQ(connected, 1);
  EXPECT_EQ(Run(connection, "select 5"), S_OK);
  EXPECT_EQ(Message(connection), std::string("0") + kStatementResultSeparator + "5");
  connection->Release();
}

TEST_F(PostgresDataPathTest, AnEndedBackendLosesTheConnection) {
  KcDbConnection* connection = Connect(m_postgres);
  ASSERT_NE(connection, nullptr);
  // The ending is sent from a second connection with a backend of its own, which survives to
  // report the result.
  KcDbConnection* killer = Connect(m_postgres);
  ASSERT_NE(killer, nullptr);
  ASSERT_EQ(Run(connection, "select pg_backend_pid()"), S_OK);
  // The number is what follows the last ] of the message, where the separator ends. Without a
  // bracket, rfind gives npos, npos + 1 wraps to 0, and the whole message would go into the
  // statement below.
  const std::string pid = Message(connection).substr(Message(connection).rfind(']') + 1);
  ASSERT_EQ(Run(killer, "select pg_terminate_backend(" + pid + ")"), S_OK) << Message(killer);
  // The loss is noticed when a statement fails on the dead connection, so IsConnected is asked
  // after this one and not before.
  EXPECT_EQ(Run(connection, "select 1"), E_FAIL);
  long connected = 1;
  connection->IsConnected(&connected);
  EXPECT_EQ(connected, 0) << Message(connection);
  killer->Release();
  connection->Release();
}

}  // namespace
