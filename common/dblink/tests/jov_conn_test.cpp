// Jov connections over the scripted server: the open with its stored login,
// login dialog and retries, the open of a pool thread (never a dialog), the
// connection manager on Jov with pooled selects, statements and callbacks,
// and the column names of a Jov query.
#include "common/dblink/db_conn_jov.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "common/dblink/connect_thread.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/jov_database.h"
#include "common/dblink/tests/connection_fixture.h"
#include "common/dblink/tests/jov_fixture.h"
#include "datapak/row_info.h"
#include "platform/afx/win_app.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::DialogAnswer;
using korvane::DialogQuery;
using korvane::ScopedModalResponder;
using korvane::test::ConnectionResponder;
using korvane::test::JovServerTest;
using korvane::test::RecordingClient;

const char* const kEmployees =
    "select select ENAME from EMP\n"
    "column ENAME|449|20\n"
    "row s:KING\nrow s:FORD\nrow s:SCOTT\n";

class JovConnTest : public JovServerTest {
 protected:
  void SetUp() override {
    JovServerTest::SetUp();
    Script(std::string("login Sales|SCOTT|tiger\n") + kEmployees);
    m_info.SetDSN("Sales");
  }
  // How many lines of the call log start with the text.
  int CountCalls(const std::string& start) {
    const std::vector<std::string> calls = Calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& line) { return line.rfind(start, 0) == 0; }));
  }
  // A descriptor whose stored login the pool threads try.
  void StoreLogin(const char* user, const char* password) {
    m_info.SetUserName(user);
    m_info.SetPassword(password);
    m_info.SetConnectionString("DSN=Sales");
  }
  std::unique_ptr<KcDbMgr> OpenManager(int connections, bool expectOpen = true) {
    auto manager = std::make_unique<KcDbMgr>();
    KcDbConnOpenOptionsJov options(&m_info);
    options.tryStoredLogin = true;
    options.errorText = &m_error;
    EXPECT_EQ(expectOpen, manager->OpenDB(&options, connections)) << m_error;
    return manager;
  }

  KcDbConnInfoJov m_info;
  CString m_error;
};

TEST_F(JovConnTest, AStoredLoginOpensAndACloseLetsTheConnectionOpenAgain) {
  KcDbConn* conn = NewDbConn(DBCONN_JOV);
  ASSERT_NE(nullptr, conn);
  auto* jov = static_cast<KcDbConnJov*>(conn);
  EXPECT_EQ(DBCONN_JOV, conn->GetType());
  EXPECT_EQ(10, conn->GetDBMSType());
  EXPECT_EQ(nullptr, jov->GetDbConn());
  m_info.SetUserName("SCOTT");
  m_info.SetPassword("tiger");
  KcDbConnOpenOptionsJov options(&m_info);
  options.tryStoredLogin = true;
  ASSERT_TRUE(conn->Open(&options, false)) << conn->GetConnectErrorMessage();
  EXPECT_EQ("Jov", conn->GetDBMSName());
  EXPECT_EQ(10, conn->GetDBMSType());
  EXPECT_NE(nullptr, jov->GetDbConn());
  EXPECT_FALSE(conn->SupportsTransactions());
  EXPECT_FALSE(conn->SetTransaction(KcDbConn::TRANS_BEGIN));
  // Already open: nothing changes.
  EXPECT_FALSE(conn->Open(&options, false));
  EXPECT_EQ(1, CountCalls("Connect "));

  // The database never opens its ODBC side: statements fail with its error.
  CString error;
  EXPECT_FALSE(conn->ExecStatement("begin work;\nupdate EMP set SAL = 1", &error));
  EXPECT_FALSE(error.IsEmpty());

  EXPECT_TRUE(conn->Close());
  EXPECT_EQ(nullptr, jov->GetDbConn());
  EXPECT_TRUE(conn->GetDBMSName().IsEmpty());
  EXPECT_FALSE(conn->Close());
  EXPECT_FALSE(conn->ExecStatement("select 1", &error));
  // The closed database gave up its server; a new one logs in.
  EXPECT_TRUE(conn->Open(&options, false)) << conn->GetConnectErrorMessage();
  EXPECT_EQ(2, CountCalls("Connect Sales SCOTT"));
  conn->Release();
}

// Opens that fail without any dialog, as a pool thread's do.
TEST_F(JovConnTest, FailedOpensWithoutDialogsReportTheServersTextOr11056) {
  struct Case {
    const char* name;
    const char* user;
    const char* password;
    bool tryStored;
    bool silent;
    const char* connect;  // the Connect call logged, or empty for none
    const char* error;
  } cases[] = {
      {"wrong password", "SCOTT", "lion", true, false, "Connect Sales SCOTT", "Login failed for user 'SCOTT'"},
      // A password without a user name is not used.
      {"password only", "", "tiger", true, false, "Connect Sales ", "Login failed for user ''"},
      {"no text from the server", "SCOTT", "lion", true, true, "Connect Sales SCOTT",
       "A connection to the database cannot be opened, please check your account access privileges."},
      {"no attempt", "SCOTT", "tiger", false, false, "",
       "A connection to the database cannot be opened, please check your account access privileges."},
  };
  ConnectionResponder responder;  // any dialog fails the test
  ScopedModalResponder installed(responder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script(std::string(c.silent ? "silentlogin\n" : "") + "login Sales|SCOTT|tiger\n");
    ClearCalls();
    m_info.SetUserName(c.user);
    m_info.SetPassword(c.password);
    auto* conn = static_cast<KcDbConnJov*>(NewDbConn(DBCONN_JOV));
    KcDbConnOpenOptionsJov options(&m_info);
    options.tryStoredLogin = c.tryStored;
    options.promptForLogin = false;
    options.workerThreadOpen = true;
    CString error = "old";
    options.errorText = &error;
    EXPECT_FALSE(conn->Open(&options, false));
    EXPECT_EQ(c.error, error);
    EXPECT_EQ(c.error, conn->GetConnectErrorMessage());
    EXPECT_EQ(*c.connect == 0 ? 0 : 1, CountCalls(*c.connect == 0 ? "Connect" : c.connect));
    conn->Release();
  }
  EXPECT_TRUE(responder.boxes.empty());
}

TEST_F(JovConnTest, AFailedStoredLoginIsShownAndTheLoginDialogAskedUntilItConnects) {
  ConnectionResponder responder;
  std::string shownSource;
  responder.dialogs[IDD_KORVANE_LOGIN] = [&](const DialogQuery& query) {
    char text[64] = {};
    GetWindowTextA(GetDlgItem(query.window, IDC_LOGIN_DSNAME), text, sizeof text);
    shownSource = text;
    return DialogAnswer{{korvane::DialogControlValue::Text(IDC_LOGIN_NAME, "SCOTT"),
                         korvane::DialogControlValue::Text(IDC_LOGIN_PASSWORD, "tiger")},
                        IDOK};
  };
  ScopedModalResponder installed(responder);
  m_info.SetUserName("SCOTT");
  m_info.SetPassword("lion");
  auto* conn = static_cast<KcDbConnJov*>(NewDbConn(DBCONN_JOV));
  KcDbConnOpenOptionsJov options(&m_info);
  options.tryStoredLogin = true;
  ASSERT_TRUE(conn->Open(&options, false)) << conn->GetConnectErrorMessage();
  ASSERT_EQ(1u, responder.boxes.size());
  EXPECT_EQ("Login failed for user 'SCOTT'", responder.boxes[0]);
  EXPECT_EQ(1, responder.shown[IDD_KORVANE_LOGIN]);
  EXPECT_EQ("Sales", shownSource);
  // The failed server connection was replaced by a new one.
  EXPECT_EQ(2, CountCalls("created "));
  // The login used is written back.
  EXPECT_EQ("tiger", m_info.GetPassword());
  EXPECT_EQ("DSN=Sales", m_info.GetConnectionString());
  EXPECT_EQ("SCOTT", options.userName);
  EXPECT_EQ("Sales", options.dataSourceName);
  conn->Release();
}

TEST_F(JovConnTest, TheLoginDialogEndsTheOpenWhenCancelledOrAfterFiveAttempts) {
  ConnectionResponder responder;
  ScopedModalResponder installed(responder);
  {
    responder.dialogs[IDD_KORVANE_LOGIN] = [](const DialogQuery&) { return DialogAnswer{{}, IDCANCEL}; };
    auto* conn = static_cast<KcDbConnJov*>(NewDbConn(DBCONN_JOV));
    KcDbConnOpenOptionsJov options(&m_info);
    EXPECT_FALSE(conn->Open(&options, false));
    EXPECT_TRUE(conn->GetConnectErrorMessage().IsEmpty());
    EXPECT_EQ(0, CountCalls("Connect"));
    conn->Release();
  }
  {
    responder.Login("SCOTT", "lion");
    responder.shown.clear();
    auto* conn = static_cast<KcDbConnJov*>(NewDbConn(DBCONN_JOV));
    KcDbConnOpenOptionsJov options(&m_info);
    CString error;
    options.errorText = &error;
    EXPECT_FALSE(conn->Open(&options, false));
    EXPECT_EQ(5, responder.shown[IDD_KORVANE_LOGIN]);
    EXPECT_EQ(5u, responder.boxes.size());
    EXPECT_EQ(5, CountCalls("Connect Sales SCOTT"));
    EXPECT_EQ("Login failed for user 'SCOTT'", error);
    conn->Release();
  }
}

TEST_F(JovConnTest, AJovConnectThreadReportsCompletionAtOnce) {
  auto* conn = static_cast<KcDbConnJov*>(NewDbConn(DBCONN_JOV));
  ASSERT_TRUE(conn->ConnectToDatabase("Sales", 0, nullptr));
  for (int n = 0; n < 5000 && !conn->ConnectFinished(); ++n) Sleep(1);
  EXPECT_TRUE(conn->ConnectFinished());
  EXPECT_TRUE(conn->ConnectSucceeded());
  conn->TerminateConnect(true);
  conn->Release();
}

bool CountRows(KcDbConnJov* conn, CString& error, void* data) {
  KcJovDatabase* database = conn->GetDbConn();
  if (database == nullptr) return false;
  *static_cast<LONG*>(data) = database->GetJovQueryID("select ENAME from EMP");
  error = "no query";
  return *static_cast<LONG*>(data) >= 0;
}

bool SeesConnection(KcDbConn* conn, CString&, void* data) {
  *static_cast<bool*>(data) = conn->GetType() == DBCONN_JOV && conn->IsOpen();
  return true;
}

TEST_F(JovConnTest, PooledSelectsGiveTextRowsAndCallbacksGetTheJovConnection) {
  ConnectionResponder responder;  // a pool thread shows nothing
  ScopedModalResponder installed(responder);
  StoreLogin("SCOTT", "tiger");
  auto manager = OpenManager(2);
  ASSERT_TRUE(manager->ValidConnection());
  EXPECT_EQ(DBCONN_JOV, manager->GetConnType());
  EXPECT_EQ("Jov", manager->GetConnPoolMgr()->GetDbmsName());
  EXPECT_EQ("8.0", manager->GetConnPoolMgr()->GetDbmsVersion());
  EXPECT_TRUE(manager->SupportsTransactions());

  RecordingClient client;
  KcDbQueryJov* query = manager->CreateDbQueryJov(nullptr, "select ENAME from EMP", nullptr, true, &client, "");
  ASSERT_NE(nullptr, query);
  EXPECT_TRUE(query->WaitForCompletion()) << query->GetErrorMsg();
  EXPECT_EQ((std::vector<std::string>{"issue select ENAME from EMP", "row KING", "row FORD", "row SCOTT"}),
            client.Calls());
  EXPECT_TRUE(client.SameRowInfo());
  query->Release();

  struct Limit {
    int limit;
    std::vector<std::string> calls;
  } limits[] = {
      {1, {"issue select ENAME from EMP", "row KING", "max 1"}},
      {0, {"issue select ENAME from EMP", "max 0"}},
  };
  for (const Limit& l : limits) {
    RecordingClient limited;
    limited.limit = l.limit;
    query = manager->CreateDbQueryJov(nullptr, "select ENAME from EMP", nullptr, true, &limited, "");
    EXPECT_TRUE(query->WaitForCompletion());
    EXPECT_EQ(l.calls, limited.Calls());
    query->Release();
  }

  // A statement needs the ODBC side the Jov database never opens, so a
  // select with setup statements fails at the first, and its cleanup runs.
  KcStringDLP setup, cleanup;
  setup.Append(new CString("begin work;"));
  cleanup.Append(new CString("commit work;"));
  RecordingClient failing;
  query = manager->CreateDbQueryJov(&setup, "select ENAME from EMP", &cleanup, true, &failing, "g");
  EXPECT_FALSE(query->WaitForCompletion());
  EXPECT_EQ(0, query->GetErrorMsg().Find("Failed to execute query: ")) << query->GetErrorMsg();
  EXPECT_EQ((std::vector<std::string>{"issue begin work;", "issue commit work;", "error"}), failing.Calls());
  query->Release();
  for (KcStringDLP* list : {&setup, &cleanup})
    while (!list->IsEmpty()) delete list->RemoveHead();

  CString result;
  EXPECT_FALSE(manager->ExecStatement("update EMP set SAL = 1", &result));
  EXPECT_FALSE(result.IsEmpty());

  LONG queryId = -1;
  CString error;
  EXPECT_TRUE(manager->GetConnPoolMgr()->ExecCustom(&CountRows, &queryId, &error)) << error;
  EXPECT_GE(queryId, 0);
  bool sawJov = false;
  EXPECT_TRUE(manager->ExecCustom(&SeesConnection, &sawJov, &error));
  EXPECT_TRUE(sawJov);
  EXPECT_TRUE(responder.boxes.empty());
}

TEST_F(JovConnTest, PoolThreadsFailWithoutDialogsWhenTheirLoginIsRefused) {
  ConnectionResponder responder;  // any dialog fails the test
  ScopedModalResponder installed(responder);
  StoreLogin("SCOTT", "lion");
  OpenManager(2, false);
  EXPECT_EQ("Login failed for user 'SCOTT'", m_error);
  // A descriptor without a connection string: no attempt at all.
  m_info.SetConnectionString("");
  ClearCalls();
  OpenManager(1, false);
  EXPECT_EQ("A connection to the database cannot be opened, please check your account access privileges.", m_error);
  EXPECT_EQ(0, CountCalls("Connect"));
  EXPECT_TRUE(responder.boxes.empty());
}

TEST_F(JovConnTest, OnTheApplicationsThreadTheMainConnectionAsksForTheLoginAndListsColumns) {
  CWinApp app("kortest");
  ConnectionResponder responder;
  responder.Login("SCOTT", "tiger");
  ScopedModalResponder installed(responder);
  auto manager = std::make_unique<KcDbMgr>();
  KcDbConnOpenOptionsJov options(&m_info);
  options.errorText = &m_error;
  ASSERT_TRUE(manager->OpenDB(&options, 3)) << m_error;
  // Only the main connection asked; the pool threads took its login.
  EXPECT_EQ(1, responder.shown[IDD_KORVANE_LOGIN]);
  EXPECT_EQ(2, manager->GetConnPoolMgr()->GetMaxConnections());
  ASSERT_NE(nullptr, manager->GetMainConnection());
  EXPECT_TRUE(manager->GetMainConnection()->IsOpen());
  EXPECT_EQ(10, manager->GetDBMSType());

  CStringArray columns;
  EXPECT_TRUE(manager->GetJovQueryColumnNames("select ENAME from EMP", columns));
  ASSERT_EQ(1, columns.GetSize());
  EXPECT_EQ("ENAME", columns[0]);
  CStringArray none;
  EXPECT_FALSE(manager->GetJovQueryColumnNames("select nothing", none));
  EXPECT_EQ(0, none.GetSize());
  EXPECT_TRUE(manager->CloseDB());
  // Closed: no main connection, nothing listed, and true.
  EXPECT_TRUE(manager->GetJovQueryColumnNames("select ENAME from EMP", none));
}

}  // namespace
