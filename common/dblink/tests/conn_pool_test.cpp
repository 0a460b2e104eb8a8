// The connection pool and manager on SQLite and replay data sources:
// opening with a main connection, synchronous and queued requests, the
// results client's contract, statement blocks around a failing select,
// closing with work queued, a group whose thread cannot connect, and the
// dialect of the database found at open.
#include "common/dblink/db_mgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/tests/connection_fixture.h"
#include "common/dblink/tests/run_program.h"
#include "datapak/row_info.h"
#include "platform/afx/win_app.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::ScopedModalResponder;
using korvane::test::ConnectionResponder;
using korvane::test::ConnectionTest;
using korvane::test::RecordingClient;

// Gives each test its own SQLite data source, with m_info naming it. The open options point at
// m_info and m_error, so both live in the fixture.
class PoolTest : public ConnectionTest {
 protected:
  void SetUp() override {
    // Registers the Replay driver, which the data sources made by AddReplay name as theirs.
    ConnectionTest::SetUp();
    m_dsn = OwnDsn("Pool");
    AddSqlite(m_dsn, false);
    m_info.SetDSN(m_dsn.c_str());
  }
  // A manager opened with that many connections, without dialogs.
  std::unique_ptr<KcDbMgr> Open(int connections) {
    // A failed open is recorded but does not stop the test, so the manager is returned either way.
    auto manager = std::make_unique<KcDbMgr>();
    KcDbConnOpenOptionsODBC options(&m_info);
    Quiet(options);
    options.errorText = &m_error;
    EXPECT_TRUE(manager->OpenDB(&options, connections)) << m_error;
    return manager;
  }
  // The default limit of -1 fetches all rows, while 0 is a real limit and gives none.
  static KcRowDLP Select(KcDbMgr& manager, const char* sql, int limit = -1) {
    KcRowDLP rows;
    CString error;
    EXPECT_TRUE(manager.ExecSelectODBC(sql, &rows, limit, &error)) << error;
    return rows;
  }
  static std::vector<std::string> Texts(const KcRowDLP& rows) {
    std::vector<std::string> texts;
    // GetNext moves the position on as it returns the row, so it may be called just once per
    // round. Only column 0 is collected.
    for (POSITION position = rows.GetHeadPosition(); position != nullptr;) {
      CString value;
      rows.GetNext(position)->GetColumnValue(0, value);
      texts.emplace_back(value);
    }
    return texts;
  }

  std::string m_dsn;
  KcDbConnInfoODBC m_info;
  CString m_error;
};

TEST_F(PoolTest, TheMainConnectionIsOneOfTheCountOnlyOnTheApplicationsThread) {
  // Constructing the application object makes this thread the application's thread, on which Open
  // sets a main connection apart from the pool.
  CWinApp app("kortest");
  ConnectionResponder responder;
  // Opening here can show the connect status dialog, which needs an answer that leaves the connect
  // running. The responder reports a dialog without a prepared answer as a test failure.
  responder.LetConnectsRun();
  ScopedModalResponder installed(responder);
  {
    // A single connection goes to the pool. The main connection object exists but stays closed.
    auto manager = Open(1);
    ASSERT_TRUE(manager->ValidConnection());
    EXPECT_EQ(1, manager->GetConnPoolMgr()->GetMaxConnections());
    EXPECT_FALSE(manager->GetMainConnection()->IsOpen());
    // The unopened main connection knows no DBMS: the pool's answers.
    EXPECT_EQ(SQLITE, manager->GetDBMSType());
  }
  {
    auto manager = Open(3);
    // Of three connections one is the main connection, which leaves 3 - 1 = 2 for the pool.
    EXPECT_EQ(2, manager->GetConnPoolMgr()->GetMaxConnections());
    ASSERT_NE(nullptr, manager->GetMainConnection());
    EXPECT_TRUE(manager->GetMainConnection()->IsOpen());
    EXPECT_EQ(SQLITE, manager->GetDBMSType());
    EXPECT_EQ(m_dsn.c_str(), manager->GetDSN());
    // The answer depends on the calling thread: the same manager that has an open main connection
    // returns null to another thread.
    std::thread worker([&] { EXPECT_EQ(nullptr, manager->GetMainConnection()); });
    worker.join();
    EXPECT_TRUE(manager->CloseDB());
    EXPECT_FALSE(manager->ValidConnection());
    CString error;
    EXPECT_FALSE(manager->ExecStatement("select 1", &error));
    EXPECT_EQ("No database connection active", error);
  }
  // This thread is not the application's, so all three connections belong to the pool and there is
  // no main one.
  std::thread worker([&] {
    auto manager = Open(3);
    EXPECT_EQ(3, manager->GetConnPoolMgr()->GetMaxConnections());
    EXPECT_EQ(nullptr, manager->GetMainConnection());
    EXPECT_EQ(SQLITE, manager->GetDBMSType());
  });
  worker.join();
}

// Reports through data whether it was handed an open connection, then fails on purpose. The text
// it puts in error is what ExecCustom has to pass back to its caller.
bool FailingCallback(KcDbConn* conn, CString& error, void* data) {
  *static_cast<bool*>(data) = conn != nullptr && conn->IsOpen();
  error = "callback refused";
  return false;
}

TEST_F(PoolTest, SynchronousSelectsStatementsAndCallbacks) {
  auto manager = Open(2);
  CString result;
  // Text without bound values is split at the semicolons, so this one call runs four statements.
  ASSERT_TRUE(manager->ExecStatement("create table t (n integer); insert into t values (1); insert into t values (2);"
                                     "insert into t values (3)",
                                     &result))
      << result;
  EXPECT_TRUE(manager->ExecStatement("select count(*) from t", &result));
  // The result text is 0, the mark [*#*] and then the counted value.
  EXPECT_EQ("0[*#*]3", result);
  // On failure the same string receives the error text.
  EXPECT_FALSE(manager->ExecStatement("select * from missing", &result));
  EXPECT_NE(-1, result.Find("missing")) << result;

  KcRowDLP rows = Select(*manager, "select n from t order by n");
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), Texts(rows));
  // Every row of a select shares the first row's layout.
  EXPECT_EQ(rows.GetHead()->GetRowInfo(), rows.GetTail()->GetRowInfo());
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), Texts(Select(*manager, "select n from t order by n", 2)));
  EXPECT_TRUE(Texts(Select(*manager, "select n from t", 0)).empty());

  bool sawConnection = false;
  CString error;
  EXPECT_FALSE(manager->ExecCustom(&FailingCallback, &sawConnection, &error));
  EXPECT_TRUE(sawConnection);
  EXPECT_EQ("callback refused", error);
}

TEST_F(PoolTest, TheClientsRowLimitAndAFailingSelectInABlock) {
  auto manager = Open(1);
  CString result;
  ASSERT_TRUE(manager->ExecStatement("create table t (n integer); insert into t values (1); insert into t values (2);"
                                     "insert into t values (3)",
                                     &result));
  // The client lives on the stack, which works because its Release only counts down and never
  // deletes. It has to outlive the query that calls it.
  RecordingClient limited;
  limited.limit = 2;
  KcDbQueryODBC* query = manager->CreateDbQueryODBC(nullptr, "select n from t order by n", nullptr, true, &limited, "");
  ASSERT_NE(nullptr, query);
  EXPECT_TRUE(query->WaitForCompletion());
  // The table has three rows. With a limit of 2 the client gets two of them and then a single
  // notice in place of the third.
  EXPECT_EQ((std::vector<std::string>{"issue select n from t order by n", "row 1", "row 2", "max 2"}), limited.Calls());
  // The pointer from CreateDbQueryODBC carries a reference for the caller, who gives it back after
  // the last use of the query.
  query->Release();

  // A failing select after "BEGIN WORK;": its cleanup runs, the client hears
  // of the error once, then the block is rolled back.
  KcStringDLP setup, cleanup;
  setup.Append(new CString("BEGIN WORK;"));
  setup.Append(new CString("insert into t values (4)"));
  cleanup.Append(new CString("insert into t values (5)"));
  RecordingClient client;
  query = manager->CreateDbQueryODBC(&setup, "select * from missing", &cleanup, true, &client, "");
  EXPECT_FALSE(query->WaitForCompletion());
  EXPECT_NE(-1, query->GetErrorMsg().Find("Failed to execute query: ")) << query->GetErrorMsg();
  // The cleanup runs inside the still open block, before the error is reported, and the client is
  // also told of the rollback, which is in neither list.
  EXPECT_EQ((std::vector<std::string>{"issue BEGIN WORK;", "issue insert into t values (4)",
                                      "issue select * from missing", "issue insert into t values (5)", "error",
                                      "issue rollback work;"}),
            client.Calls());
  query->Release();
  // Values 4 and 5 were both inserted within the block, so a count of 3 proves that the rollback
  // undid the setup and the cleanup alike. Without it the count would be 5.
  EXPECT_EQ((std::vector<std::string>{"3"}), Texts(Select(*manager, "select count(*) from t")));
  // The query does not take over the strings in these lists, so they are deleted here, once it has
  // finished with them.
  for (KcStringDLP* list : {&setup, &cleanup})
    while (!list->IsEmpty()) delete list->RemoveHead();
}

TEST_F(PoolTest, SelectsAndStatementsRunWithBoundValues) {
  // With one pool connection the requests below follow each other on the same thread, so values
  // left bound by one would show up in the next.
  auto manager = Open(1);
  CString result;
  ASSERT_TRUE(manager->ExecStatement("create table t (n integer, s varchar(20))", &result)) << result;
  // A bound statement runs whole: its ";" splits nothing, and a value is
  // never statement text.
  KcSqlParams values;
  // Values fill the question marks in the order they are added: 1 goes to n, the text to s.
  values.AddInteger(1);
  values.AddText("x'); drop table t;--");
  ASSERT_TRUE(manager->ExecStatement("insert into t values (?, ?)", &result, &values)) << result;
  EXPECT_EQ((std::vector<std::string>{"x'); drop table t;--"}), Texts(Select(*manager, "select s from t")));

  // Each statement of a select binds its own set; a statement without one
  // binds nothing.
  KcStringDLP setup, cleanup;
  setup.Append(new CString("insert into t values (?, 'setup')"));
  setup.Append(new CString("insert into t values (3, 'plain')"));
  cleanup.Append(new CString("delete from t where n = ?"));
  KcSelectParams params;
  // Sets are matched to statements by index. There is one set for two setup statements, so the
  // second runs without values.
  params.setup.resize(1);
  params.setup[0].AddInteger(2);
  // The bound 1.5 leaves out the row with n = 1 and lets 2 and 3 through, which gives "setup" and
  // "plain".
  params.select.AddReal(1.5);
  params.cleanup.resize(1);
  params.cleanup[0].AddInteger(3);
  RecordingClient client;
  KcDbQueryODBC* query =
      manager->CreateDbQueryODBC(&setup, "select s from t where n > ? order by n", &cleanup, true, &client, "", &params);
  ASSERT_NE(nullptr, query);
  EXPECT_TRUE(query->WaitForCompletion()) << query->GetErrorMsg();
  const std::vector<std::string> calls = client.Calls();
  // The first three calls announce the two setup statements and the select, and the last announces
  // the cleanup. Cutting them off leaves the rows.
  EXPECT_EQ((std::vector<std::string>{"row setup", "row plain"}), std::vector<std::string>(calls.begin() + 3, calls.end() - 1));
  query->Release();
  // The cleanup deleted the row with n = 3, so those with 1 and 2 remain.
  EXPECT_EQ((std::vector<std::string>{"x'); drop table t;--", "setup"}), Texts(Select(*manager, "select s from t order by n")));
  // The next request of the thread binds nothing.
  EXPECT_TRUE(manager->ExecStatement("select count(*) from t", &result)) << result;
  for (KcStringDLP* list : {&setup, &cleanup})
    while (!list->IsEmpty()) delete list->RemoveHead();
}

TEST_F(PoolTest, ClosingWaitsForTheRunningRequestAndFailsTheQueuedOnes) {
  auto manager = Open(1);
  // Both events start unsignalled and are reset by hand. Once set they stay set, so it does not
  // matter whether the wait or the SetEvent comes first.
  CEvent release(FALSE, TRUE);
  CEvent running(FALSE, TRUE);
  // Carries both events through the callback's single data pointer. It must live until the
  // callback has returned, which the join below ensures.
  struct Gate {
    CEvent* running;
    CEvent* release;
  } gate{&running, &release};
  auto* blocking = new KcDbCallback(
      [](KcDbConn*, CString&, void* data) {
        auto* g = static_cast<Gate*>(data);
        // Tells the test that the pool's only thread is now occupied; the wait that follows keeps
        // it so until release is set.
        g->running->SetEvent();
        ::WaitForSingleObject(*g->release, INFINITE);
        return true;
      },
      &gate);
  // The test waits for running after this call. Otherwise the select could get to the thread first
  // and would not be queued when the close begins.
  ASSERT_TRUE(manager->GetConnPoolMgr()->AddRequest(blocking, nullptr));
  ::WaitForSingleObject(running, INFINITE);
  KcDbQueryODBC* queued = manager->CreateDbQueryODBC(nullptr, "select 1", nullptr, true, nullptr, "");
  ASSERT_NE(nullptr, queued);
  std::atomic<bool> closed{false};
  // CloseDB blocks until the callback ends, and the callback ends when this test sets release.
  // Calling it on the test's own thread would therefore deadlock.
  std::thread closer([&] {
    manager->CloseDB();
    closed = true;
  });
  // The queued select is failed at once; the running callback is waited for.
  EXPECT_FALSE(queued->WaitForCompletion());
  EXPECT_NE(-1, queued->GetErrorMsg().Find("not carried out")) << queued->GetErrorMsg();
  // Has to be checked before release is set, since the close may finish at any moment after that.
  EXPECT_FALSE(closed);
  release.SetEvent();
  closer.join();
  // The callback was running when the close began, so it completes with its own result. The test's
  // reference keeps the request readable after the pool has closed.
  EXPECT_TRUE(blocking->WasSuccessful());
  EXPECT_FALSE(manager->GetConnPoolMgr()->IsConnected());
  queued->Release();
  blocking->Release();
}

TEST_F(PoolTest, AGroupWhoseThreadCannotConnectFailsItsRequests) {
  auto manager = Open(2);
  KcDbConnInfoODBC gone("n", "NoSuchDsn", "", "", "");
  // The open connections are left as they are. The new descriptor matters when group G1 needs a
  // thread of its own, which then tries to connect to a DSN that does not exist.
  manager->GetConnPoolMgr()->UpdateDbConnInfo(&gone, false);
  KcDbQueryODBC* query = manager->CreateDbQueryODBC(nullptr, "select 1", nullptr, true, nullptr, "G1");
  ASSERT_NE(nullptr, query);
  // The wait has to return with a failure; a request left waiting for a thread that never
  // connected would hang here.
  EXPECT_FALSE(query->WaitForCompletion());
  EXPECT_FALSE(query->GetErrorMsg().IsEmpty());
  query->Release();
}

TEST_F(PoolTest, AGroupThreadEndsWhenTerminatedAndItsGroupGetsANewOne) {
  auto manager = Open(1);
  KcDbConnPoolMgr* pool = manager->GetConnPoolMgr();
  // Naming a group makes the pool start a thread for it beside the ordinary one, hence 1 + 1 = 2
  // threads below.
  KcDbQueryODBC* query = manager->CreateDbQueryODBC(nullptr, "select 1", nullptr, true, nullptr, "G");
  EXPECT_TRUE(query->WaitForCompletion());
  query->Release();
  EXPECT_EQ(2, pool->GetThreadCount());
  KcDbConnThread* thread = pool->FindQueryGroupThread("G");
  ASSERT_NE(nullptr, thread);
  // Holds the thread object while the pool lets go of it, so that the pointer is still valid when
  // TerminateThread returns.
  thread->AddRef();
  thread->TerminateThread(true);
  thread->Release();
  // Read with no further wait, so the thread must be gone from the pool by the time
  // TerminateThread(true) returns.
  EXPECT_EQ(1, pool->GetThreadCount());
  query = manager->CreateDbQueryODBC(nullptr, "select 2", nullptr, true, nullptr, "G");
  EXPECT_TRUE(query->WaitForCompletion());
  query->Release();
  EXPECT_EQ(2, pool->GetThreadCount());
}

TEST_F(PoolTest, TheDialectIsTheDatabaseFoundAtOpen) {
  // The literal depends on the database and on the exact type name. For Oracle 5 stays bare as
  // NUMBER but is quoted as INTEGER, while Calvera leaves an integer bare and adds a cast to a
  // point.
  struct Case {
    const char* dbms;
    const char* value;
    const char* type;
    const char* literal;
  } cases[] = {
      {"Oracle", "5", "NUMBER", "5"},
      {"Oracle", "5", "INTEGER", "'5'"},
      {"Calvera Dynamic Server", "2001-01-01", "date", "'2001-01-01'"},
      {"Calvera Dynamic Server", "(1,2)", "point", "'(1,2)'::point"},
      {"Calvera Dynamic Server", "7", "integer", "7"},
      {"Microsoft SQL Server", "1", "bit", "1"},
      {"Rookwell", "x", "INTEGER", "'x'"},
  };
  for (const Case& c : cases) {
    // The script makes the replay driver report the database name of the case. The descriptor says
    // nothing about it, so the dialect has to come from the open.
    const std::string dsn = AddReplay("Dialect", std::string("info\t17\t") + c.dbms + "\ninfo\t18\t9.40\n");
    KcDbConnInfoODBC info("n", dsn.c_str(), "", "", "");
    KcDbMgr manager;
    KcDbConnOpenOptionsODBC options(&info);
    Quiet(options);
    ASSERT_TRUE(manager.OpenDB(&options, 1)) << c.dbms;
    EXPECT_EQ(c.literal, manager.CreateSQLParamValue(c.value, c.type)) << c.dbms << " " << c.type;
  }
}

TEST_F(PoolTest, AProceduresColumnsAreListedWithNamesForUnnamedOnes) {
  // Describes a result of two columns, the first without a name.
  const std::string dsn = AddReplay("Proc", "result\t{Call list_parts}\ncolumn\t-\t12\t10\ncolumn\tname\t12\t10\n");
  KcDbConnInfoODBC info("n", dsn.c_str(), "", "", "");
  KcDbMgr manager;
  KcDbConnOpenOptionsODBC options(&info);
  Quiet(options);
  ASSERT_TRUE(manager.OpenDB(&options, 1));
  CStringList columns;
  ASSERT_TRUE(manager.GetSPResultsetColumns("list_parts", &columns));
  ASSERT_EQ(2, columns.GetCount());
  // An unnamed column is listed as C and its position counted from zero.
  EXPECT_EQ("C0", columns.GetHead());
  EXPECT_EQ("name", columns.GetTail());
  // The call was prepared and described, never run.
  const std::string log = korvane::test::ScopedOdbcConfig::ReadFile(folder.File(dsn + ".script") + ".log");
  // Comparing the whole rest of the log, and not just searching it, shows that nothing such as an
  // execute follows the prepare.
  EXPECT_EQ("prepare {Call list_parts}\n", log.substr(log.find("prepare"))) << log;
}

TEST_F(PoolTest, DbprobeRunsStatementsThroughAPoolAndNamesTheThreads) {
  {
    // The manager is confined to this block, so it is gone before dbprobe opens the same data
    // source from another process.
    auto manager = Open(1);
    CString result;
    ASSERT_TRUE(manager->ExecStatement("create table t (n integer, s varchar(4)); insert into t values (1, 'a');"
                                       "insert into t values (2, 'b')",
                                       &result));
  }
  const korvane::test::ProgramOutput grouped = korvane::test::RunProgram(
      KORVANE_OUTPUT_DIR "/dbprobe",
      "--dsn " + m_dsn + " --pool 2 --group G \"select n, s from t order by n\" \"select count(*) from t\"");
  EXPECT_EQ(0, grouped.status) << grouped.text;
  // Although the pool has two connections, the shared group keeps both statements on one thread,
  // so all lines carry T1. The last line is the count.
  EXPECT_EQ("[T1] 1\ta\n[T1] 2\tb\n[T1] 2\n", grouped.text);
  const korvane::test::ProgramOutput failed =
      korvane::test::RunProgram(KORVANE_OUTPUT_DIR "/dbprobe", "--dsn " + m_dsn + " --pool 1 \"delete from missing\"");
  EXPECT_EQ(1, failed.status);
  EXPECT_NE(std::string::npos, failed.text.find("missing")) << failed.text;
  // Exit status 2 marks an unusable pool size, as distinct from 1 for a statement that failed.
  EXPECT_EQ(2, korvane::test::RunProgram(KORVANE_OUTPUT_DIR "/dbprobe", "--dsn " + m_dsn + " --pool 0 x").status);
}

}  // namespace
