// Connections: statement blocks and transactions on SQLite, the open with
// its data-source choice, login dialog, cancellable connect and retries, and
// the dialogs of the connection layer.
#include "common/dblink/db_conn.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/dblink/connect_thread.h"
#include "common/dblink/connection_dialogs.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/dblink.h"
#include "common/dblink/log_writer.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/tests/connection_fixture.h"
#include "platform/afx/win_app.h"
#include "platform/user/controls.h"
#include "resources/sharedres/datasources.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::DialogAnswer;
using korvane::DialogControlValue;
using korvane::DialogQuery;
using korvane::ScopedModalResponder;
using korvane::test::ConnectionResponder;
using korvane::test::ConnectionTest;

// The text passes through a fixed 256-byte buffer, so anything beyond 255 characters is cut. The
// buffer starts zeroed, so a failed read gives an empty string.
std::string ControlText(HWND dialog, int id) {
  char text[256] = {};
  GetWindowTextA(GetDlgItem(dialog, id), text, sizeof text);
  return text;
}

class DbConnTest : public ConnectionTest {
 protected:
  // An open connection on a new SQLite data source.
  KcDbConnODBC* OpenSqlite(const std::string& base = "Conn") {
    // The name that OwnDsn returns, not the base, is registered and put into the info, so both
    // must use the same variable.
    const std::string dsn = OwnDsn(base);
    AddSqlite(dsn, false);
    m_info.SetDSN(dsn.c_str());
    // With this value at 0, Open connects without the status dialog, so tests using this helper
    // need no modal responder.
    KcRegistry(HKEY_LOCAL_MACHINE).SetIntValue(kProductRegistryKey, "CanCancelConnect", 0);
    auto* conn = static_cast<KcDbConnODBC*>(NewDbConn(DBCONN_ODBC));
    KcDbConnOpenOptionsODBC options(&m_info);
    Quiet(options);
    // An ASSERT cannot be used in a function that returns a value. After a failed open the
    // connection still comes back, so a caller that depends on it checks IsOpen first.
    EXPECT_TRUE(conn->Open(&options, false));
    return conn;
  }
  // ExecStatement's own result is dropped on purpose: the string receives the rows on success and
  // the error text on failure, so a failed query shows up as a mismatch in the caller's
  // comparison.
  static CString Query(KcDbConnODBC* conn, const char* sql) {
    CString result;
    conn->ExecStatement(sql, &result);
    return result;
  }

  KcDbConnInfoODBC m_info;
};

TEST_F(DbConnTest, StatementBlocksRunEachStatementWithTransactionsAsCalls) {
  KcDbConnODBC* conn = OpenSqlite();
  ASSERT_TRUE(conn->IsOpen());
  EXPECT_EQ(SQLITE, conn->GetDBMSType());
  CString error;
  // The quoted value holds a semicolon, a line break stands between the statements and the block
  // ends in two semicolons. The count of 1 below shows that the quoted text was not split and the
  // empty statement did no harm.
  ASSERT_TRUE(conn->ExecStatement("create table t (a varchar(20));\r\ninsert into t values ('x;y');;", &error))
      << error;
  EXPECT_EQ("0[*#*]1", Query(conn, "select count(*) from t"));
  // "begin work" and "rollback work" are the database object's calls.
  ASSERT_TRUE(conn->ExecStatement("BEGIN WORK; insert into t values ('z'); rollback work", &error)) << error;
  EXPECT_EQ("3[*#*]x;y", Query(conn, "select a from t"));
  // Still one row, because the insert of 'z' was undone by the rollback at the end of its block.
  EXPECT_EQ("0[*#*]1", Query(conn, "select count(*) from t"));
  // A failing statement ends the block; those before it stay done.
  EXPECT_FALSE(conn->ExecStatement("insert into t values ('w'); insert into missing values (1); delete from t", &error));
  EXPECT_NE(-1, error.Find("missing")) << error;
  EXPECT_NE(-1, error.Find("State:")) << error;
  // Two rows are 'x;y' and 'w'. The insert before the failure was kept, and the delete after it
  // never ran, or the count would be 0.
  EXPECT_EQ("0[*#*]2", Query(conn, "select count(*) from t"));
  EXPECT_TRUE(conn->SupportsTransactions());

  // The name has to be read while the connection is open, since Close is expected to report the
  // same name.
  CString name;
  GetDatabaseName(conn->GetDbConn(), name);
  CString closed = "untouched";
  EXPECT_TRUE(conn->Close(&closed));
  EXPECT_EQ(name, closed);
  EXPECT_FALSE(conn->IsOpen());
  // A closed connection falls back to the generic type, and both a second Close and a statement
  // return false. The object itself stays valid until Release.
  EXPECT_EQ(GENERIC, conn->GetDBMSType());
  EXPECT_FALSE(conn->Close(&closed));
  EXPECT_FALSE(conn->ExecStatement("select 1", &error));
  conn->Release();
}

TEST_F(DbConnTest, FactoriesAndThePoolSizeSetting) {
  KcDbConn* conn = NewDbConn(DBCONN_ODBC);
  ASSERT_NE(nullptr, conn);
  EXPECT_EQ(DBCONN_ODBC, conn->GetType());
  // The connection remembers the thread that created it.
  EXPECT_EQ(::GetCurrentThreadId(), conn->GetConnThread());
  conn->Release();
  // For a value with no class behind it the factories return null, not a default object, so a
  // caller with an unchecked type has to test the result.
  EXPECT_EQ(nullptr, NewDbConnByInfoType(static_cast<KeDbConnInfoType>(2)));
  EXPECT_EQ(nullptr, NewDbConnInfo(static_cast<KeDbConnInfoType>(1)));
  std::unique_ptr<KcDbConnInfo> jov(NewDbConnInfo(DBCONNINFO_JOV));
  EXPECT_EQ(DBCONNINFO_JOV, jov->GetType());
  std::unique_ptr<KcDbConnInfo> odbc(NewDbConnInfo(DBCONNINFO_ODBC));
  // The options point to the info and do not own it. Declared after it, they are destroyed first.
  std::unique_ptr<KcDbConnOpenOptions> options(NewDbConnOpenOptions(odbc.get()));
  EXPECT_EQ(DBCONNOPEN_ODBC, options->GetType());
  std::unique_ptr<KcDbConnOpenOptions> jovOptions(NewDbConnOpenOptions(jov.get()));
  EXPECT_EQ(DBCONNOPEN_JOV, jovOptions->GetType());

  // Two is reported before this test sets a size.
  EXPECT_EQ(2u, GetStudioConnPoolSize());
  SetStudioConnPoolSize(5);
  EXPECT_EQ(5u, GetStudioConnPoolSize());
}

// The info starts with no data source. As a single one is registered, Open takes it and writes its
// name back into both the info and the options. A second Open on the open connection is refused.
TEST_F(DbConnTest, TheOnlyDataSourceIsTakenAndALoginGoesIntoTheConnectString) {
  const std::string dsn = AddReplay("Only", "info\t17\tReplayBase\n");
  ConnectionResponder responder;
  // CanCancelConnect is not set to 0 here, so the connect may bring up the status dialog, and the
  // responder has to let it run.
  responder.LetConnectsRun();
  // A semicolon ends a value in a connect string, so this password tests the quoting: unquoted, it
  // would be cut to "a" with "b" left over.
  responder.Login("ann", "a;b");
  ScopedModalResponder installed(responder);
  KcDbConnInfoODBC info;
  KcDbConnOpenOptionsODBC options(&info);
  options.useOwnLoginDialog = true;
  auto* conn = static_cast<KcDbConnODBC*>(NewDbConn(DBCONN_ODBC));
  ASSERT_TRUE(conn->Open(&options, false));
  EXPECT_EQ(1, responder.shown[IDD_KORVANE_LOGIN]);
  EXPECT_EQ(dsn.c_str(), info.GetDSN());
  EXPECT_EQ(dsn.c_str(), options.dataSourceName);
  // The connect string carried the password brace-quoted, as one piece.
  EXPECT_NE(-1, info.GetConnectionString().Find("{a;b}")) << info.GetConnectionString();
  // The braces belong to the connect string alone; the info keeps the password as it was typed.
  EXPECT_EQ("a;b", info.GetPassword());
  EXPECT_FALSE(conn->Open(&options, false));
  conn->Release();
}

TEST_F(DbConnTest, AConnectThatEndsBeforeTheDialogShowsStillClosesIt) {
  const std::string dsn = OwnDsn("Fast");
  AddSqlite(dsn, false);
  ConnectionResponder responder;
  responder.LetConnectsRun();
  ScopedModalResponder installed(responder);
  // Whether the connect or the dialog gets ahead is a matter of timing, so the open is repeated.
  // Each round must succeed either way, and the number of dialogs seen may lie anywhere from 0 to
  // 3.
  for (int round = 0; round < 3; ++round) {
    KcDbConnInfoODBC info("n", dsn.c_str(), "", "", "");
    KcDbConnOpenOptionsODBC options(&info);
    Quiet(options);
    auto* conn = static_cast<KcDbConnODBC*>(NewDbConn(DBCONN_ODBC));
    EXPECT_TRUE(conn->Open(&options, false));
    conn->Release();
  }
  // A dialog that the connect closed before its loop ran dry was never
  // offered to the responder.
  EXPECT_GE(3, responder.shown[IDD_CONNECT_STATUS]);
}

// Tests two separate ways to a connect without dialogs: the registry value set to 0, and an open
// marked as coming from a worker thread. The one responder watches both.
TEST_F(DbConnTest, CanCancelConnectZeroAndWorkerOpensConnectWithoutDialogs) {
  const std::string dsn = OwnDsn("Direct");
  AddSqlite(dsn, false);
  ConnectionResponder responder;  // any dialog fails the test
  ScopedModalResponder installed(responder);
  KcDbConnInfoODBC info("n", dsn.c_str(), "", "", "");
  {
    KcRegistry(HKEY_LOCAL_MACHINE).SetIntValue(kProductRegistryKey, "CanCancelConnect", 0);
    KcDbConnOpenOptionsODBC options(&info);
    Quiet(options);
    auto* conn = NewDbConn(DBCONN_ODBC);
    EXPECT_TRUE(conn->Open(&options, false));
    conn->Release();
  }
  // The value is removed so that the second half depends on workerThreadOpen alone; left at 0, it
  // would suppress the dialog by itself.
  KcRegistry(HKEY_LOCAL_MACHINE).DeleteValue(kProductRegistryKey, "CanCancelConnect");
  bool opened = false;
  std::thread worker([&] {
    // The worker has its own info, options and connection, and shares with the test thread just
    // the name and the result flag.
    KcDbConnInfoODBC copy("n", dsn.c_str(), "", "", "");
    KcDbConnOpenOptionsODBC options(&copy);
    Quiet(options);
    options.workerThreadOpen = true;
    auto* conn = NewDbConn(DBCONN_ODBC);
    opened = conn->Open(&options, false);
    conn->Release();
  });
  // The join puts the worker's write to opened before the read below, so a plain bool is enough.
  worker.join();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(responder.shown.empty());
}

TEST_F(DbConnTest, TheFailedConnectLineOfTheLogHoldsNoPassword) {
  const std::string log = folder.File("dblink.log");
  KcRegistry machine(HKEY_LOCAL_MACHINE);
  machine.SetIntValue(kProductRegistryKey, "Logging", 1);
  machine.SetStringValue(kProductRegistryKey, "LoggingFile", log.c_str());
  // The settings are refreshed after both registry values are written, and again after logging is
  // switched off, so that the changes take effect at those points.
  UpdateLoggingSettings();
  KcDbConnInfoODBC info("n", "Missing", "", "", "");
  info.SetConnectionString("DSN=NoSuchSource;UID=ann;PWD=hunter2;");
  KcDbConnOpenOptionsODBC options(&info);
  // Makes Open use the connection string in place of the name "Missing"; the log is therefore
  // searched for NoSuchSource.
  options.useConnectionString = true;
  auto* conn = NewDbConn(DBCONN_ODBC);
  EXPECT_FALSE(conn->Open(&options, false));
  conn->Release();
  machine.SetIntValue(kProductRegistryKey, "Logging", 0);
  UpdateLoggingSettings();
  std::ifstream in(log, std::ios::binary);
  std::string text;
  // Dropping the zero bytes lets a plain search work on text stored with two bytes per character:
  // "h", 0, "u", 0 becomes "hu".
  for (char c; in.get(c);)
    if (c != '\0') text += c;
  // This check gives the next one its meaning: the failed connect was logged, so the password is
  // not absent merely because the log is empty.
  EXPECT_NE(std::string::npos, text.find("NoSuchSource")) << text;
  EXPECT_EQ(std::string::npos, text.find("hunter2")) << text;
}

// A replay data source whose connect blocks until the test releases it.
class CancelTest : public ConnectionTest {
 protected:
  void SetUp() override {
    ConnectionTest::SetUp();
    m_release = folder.File("release");
    // The script makes the connect wait for the file m_release to appear and then report SlowBase
    // as the name of the database system.
    m_dsn = AddReplay("Slow", "connect-wait\t" + m_release + "\ninfo\t17\tSlowBase\n");
  }
  // The file's existence is the signal. This is unrelated to conn->Release(), which gives up a
  // reference to the connection.
  void Release() { std::ofstream(m_release) << "go"; }
  // Waits up to 5000 rounds of 2 ms, about 10 seconds, for the threads left by cancelled connects.
  // Call it after Release, as a blocked thread cannot end before. The list is static, so threads
  // left in it would disturb a later test that counts them.
  static void WaitForCancelThreads() {
    for (int i = 0; i < 5000 && KcCancelConnectThread::m_cancelThreadToDeleteList.GetCount() > 0; ++i) {
      KcCancelConnectThread::m_cancelThreadToDeleteList.RemoveEnded();
      ::Sleep(2);
    }
  }
  std::string m_release;
  std::string m_dsn;
};

TEST_F(CancelTest, CancelDuringABlockedConnectGivesUpWhileTheConnectStillRuns) {
  ConnectionResponder responder;
  responder.CancelConnects();
  ScopedModalResponder installed(responder);
  KcDbConnInfoODBC info("n", m_dsn.c_str(), "", "", "");
  KcDbConnOpenOptionsODBC options(&info);
  Quiet(options);
  auto* conn = static_cast<KcDbConnODBC*>(NewDbConn(DBCONN_ODBC));
  EXPECT_FALSE(conn->Open(&options, false));
  // The open returned with the connect still blocked in the driver.
  EXPECT_FALSE(std::filesystem::exists(m_release));
  EXPECT_TRUE(options.cancelled);
  // The connection has let go of the database although the driver is still busy with it; the
  // thread on the list carries on with the connect.
  EXPECT_EQ(nullptr, conn->GetDbConn());
  EXPECT_EQ(1, KcCancelConnectThread::m_cancelThreadToDeleteList.GetCount());
  // The connection may go before its connect has ended, so this order is part of the test.
  conn->Release();
  Release();
  WaitForCancelThreads();
  EXPECT_EQ(0, KcCancelConnectThread::m_cancelThreadToDeleteList.GetCount());
}

TEST_F(CancelTest, FiveCancelsWithTheLoginDialogEndCancelled) {
  ConnectionResponder responder;
  responder.CancelConnects();
  responder.Login("bob", "pw");
  int logins = 0;
  // Keeps a copy of the responder's own handler, since the next statement replaces that entry and
  // the new handler still calls it for the answer.
  auto login = responder.dialogs[IDD_KORVANE_LOGIN];
  responder.dialogs[IDD_KORVANE_LOGIN] = [&](const DialogQuery& query) {
    // A handler may be asked several times for one dialog, in rounds. Counting round 0 counts
    // dialogs, not questions.
    if (query.round == 0) {
      ++logins;
      EXPECT_EQ(m_dsn, ControlText(query.window, IDC_LOGIN_DSNAME));
    }
    return login(query);
  };
  ScopedModalResponder installed(responder);
  KcDbConnInfoODBC info("n", m_dsn.c_str(), "", "", "");
  KcDbConnOpenOptionsODBC options(&info);
  options.selectDataSource = false;
  options.useOwnLoginDialog = true;
  auto* conn = static_cast<KcDbConnODBC*>(NewDbConn(DBCONN_ODBC));
  EXPECT_FALSE(conn->Open(&options, false));
  EXPECT_TRUE(options.cancelled);
  // A cancelled connect leads back to the login dialog, and Open gives up after the fifth. Each
  // login was followed by one status dialog.
  EXPECT_EQ(5, logins);
  EXPECT_EQ(5, responder.shown[IDD_CONNECT_STATUS]);
  // The name typed at login stays in the info even though no connect succeeded.
  EXPECT_EQ("bob", info.GetUserNameW());
  conn->Release();
  Release();
  WaitForCancelThreads();
}

TEST_F(CancelTest, AReleasedConnectCompletesTheOpen) {
  ConnectionResponder responder;
  responder.dialogs[IDD_CONNECT_STATUS] = [&](const DialogQuery& query) {
    // The dialog names the data source, then the slow server answers.
    if (query.round == 0) {
      EXPECT_NE(std::string::npos, ControlText(query.window, IDC_CONNECT_STATUS_TEXT).find(m_dsn));
      Release();
    }
    // No values and button 0 leave the dialog alone, so it is the finished connect that closes it.
    return DialogAnswer{{}, 0};
  };
  ScopedModalResponder installed(responder);
  KcDbConnInfoODBC info("n", m_dsn.c_str(), "", "", "");
  KcDbConnOpenOptionsODBC options(&info);
  Quiet(options);
  auto* conn = static_cast<KcDbConnODBC*>(NewDbConn(DBCONN_ODBC));
  EXPECT_TRUE(conn->Open(&options, false));
  // The name comes from the script's info line, so the connect really got past the wait.
  EXPECT_EQ("SlowBase", conn->GetDBMSName());
  EXPECT_FALSE(options.cancelled);
  conn->Release();
}

TEST_F(CancelTest, AFailedLoginIsShownAndAskedAgainAtMostFiveTimes) {
  // The two sentences of the message run together without a space. The box is expected to begin
  // with "Login refused. ", with a space after the full stop.
  const std::string dsn = AddReplay("Refuse", "connect-error\t28000\tLogin refused.Driver's SQLSetConnectAttr failed\n");
  ConnectionResponder responder;
  responder.LetConnectsRun();
  responder.Login("carl", "secret-pw");
  ScopedModalResponder installed(responder);
  KcDbConnInfoODBC info("n", dsn.c_str(), "", "", "");
  KcDbConnOpenOptionsODBC options(&info);
  options.selectDataSource = false;
  options.useOwnLoginDialog = true;
  CString error;
  options.errorText = &error;
  auto* conn = static_cast<KcDbConnODBC*>(NewDbConn(DBCONN_ODBC));
  EXPECT_FALSE(conn->Open(&options, false));
  // A refused login is a failure, not a cancel, so the flag stays false and the caller gets the
  // reason through errorText.
  EXPECT_FALSE(options.cancelled);
  EXPECT_EQ(5, responder.shown[IDD_KORVANE_LOGIN]);
  // The five boxes match the five logins, so the last refusal is shown too. ASSERT guards the
  // index on the next line.
  ASSERT_EQ(5u, responder.boxes.size());
  EXPECT_EQ(0u, responder.boxes[0].find("Login refused. ")) << responder.boxes[0];
  EXPECT_NE(-1, error.Find("Login refused")) << error;
  conn->Release();
}

class DialogTest : public ConnectionTest {
 protected:
  // Runs the dialog with Dblink's resource module as the current one, then puts the previous
  // module back so that nothing carries over to later code.
  INT_PTR Run(CDialog& dialog) {
    const HINSTANCE previous = KcDblink::SetupResourceInstance();
    const INT_PTR result = dialog.DoModal();
    KcDblink::RestoreResourceInstance(previous);
    return result;
  }
};

TEST_F(DialogTest, TheLoginDialogShowsTheDescriptorAndWritesItOnOkOnly) {
  KcDbConnInfoODBC info("n", "", "stored", "old", "");
  KcDbConnOpenOptionsODBC options(&info);
  ConnectionResponder responder;
  std::string shownSource;
  std::string shownUser;
  HWND focus = nullptr;
  HWND password = nullptr;
  // The handler captures this by reference, so the same handler answers Cancel in the first run
  // and OK in the second.
  int button = IDCANCEL;
  responder.dialogs[IDD_KORVANE_LOGIN] = [&](const DialogQuery& query) {
    shownSource = ControlText(query.window, IDC_LOGIN_DSNAME);
    shownUser = ControlText(query.window, IDC_LOGIN_NAME);
    focus = GetFocus();
    password = GetDlgItem(query.window, IDC_LOGIN_PASSWORD);
    return DialogAnswer{{DialogControlValue::Text(IDC_LOGIN_NAME, "new"),
                         DialogControlValue::Text(IDC_LOGIN_PASSWORD, "pw2")},
                        button};
  };
  ScopedModalResponder installed(responder);
  {
    KcKorvaneLoginDlg dialog(&options, nullptr);
    EXPECT_EQ(IDCANCEL, Run(dialog));
  }
  // With no data source in the info or the options, the dialog shows the text "dsname". The stored
  // user name is already filled in, and the focus starts in the password field.
  EXPECT_EQ("dsname", shownSource);
  EXPECT_EQ("stored", shownUser);
  EXPECT_EQ(password, focus);
  // The handler did enter "new" and "pw2", but Cancel must leave the info as it was.
  EXPECT_EQ("stored", info.GetUserNameW());
  EXPECT_EQ("old", info.GetPassword());
  options.dataSourceName = "Picked";
  button = IDOK;
  {
    KcKorvaneLoginDlg dialog(&options, nullptr);
    EXPECT_EQ(IDOK, Run(dialog));
  }
  // The name set in the options after the first run is the one shown now.
  EXPECT_EQ("Picked", shownSource);
  EXPECT_EQ("new", info.GetUserNameW());
  EXPECT_EQ("pw2", info.GetPassword());
}

// F1 in the login dialog asks the main window for help.
TEST_F(DialogTest, TheLoginDialogPassesHelpToTheMainWindow) {
  CWinApp app("kortest");
  auto* frame = new korvane::test::HelpCountingFrame;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Studio"));
  // The frame is tied to the dialog just by being the application's main window, which is how the
  // help request must find it.
  app.m_pMainWnd = frame;
  KcDbConnInfoODBC info("n", "", "", "", "");
  KcDbConnOpenOptionsODBC options(&info);
  ConnectionResponder responder;
  responder.dialogs[IDD_KORVANE_LOGIN] = [&](const DialogQuery& query) {
    HELPINFO help{sizeof(HELPINFO), HELPINFO_WINDOW, 0, query.window, 0, {0, 0}};
    ::SendMessage(query.window, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    return DialogAnswer{{}, IDCANCEL};
  };
  ScopedModalResponder installed(responder);
  KcKorvaneLoginDlg dialog(&options, nullptr);
  EXPECT_EQ(IDCANCEL, Run(dialog));
  EXPECT_EQ(frame->helps, 1);
  // Cleared before the frame is destroyed, because the frame deletes itself and the application
  // would keep a dangling pointer.
  app.m_pMainWnd = nullptr;
  frame->DestroyWindow();
}

// The callback is a plain function pointer and can carry no state, so its calls are counted in a
// global. A test that expects an exact count per dialog sets it to 0 first.
int g_callbacks = 0;
int Accept(CString, CString, CString, int, int) {
  ++g_callbacks;
  return 1;
}

TEST_F(DialogTest, TheOpenDatabaseDialogRefusesAnEmptyName) {
  ConnectionResponder responder;
  // Both start as true, so a false at the end must have been read from the dialog.
  bool checkVisible = true;
  bool dsnEnabled = true;
  responder.dialogs[IDD_OPEN_DATABASE] = [&](const DialogQuery& query) {
    checkVisible = IsWindowVisible(GetDlgItem(query.window, IDC_DATASOURCE_SHOW_AT_STARTUP));
    dsnEnabled = IsWindowEnabled(GetDlgItem(query.window, IDC_OPENDB_DSN));
    // Round 0 presses OK with a user name but no data source. The dialog stays open, and the next
    // round cancels it; IDCANCEL as the result proves the OK was refused.
    if (query.round > 0) return DialogAnswer{{}, IDCANCEL};
    return DialogAnswer{{DialogControlValue::Text(IDC_OPENDB_USER, "ann  ")}, IDOK};
  };
  ScopedModalResponder installed(responder);
  KcOpenDatabaseDlg dialog(nullptr, KcOpenDatabaseDlg::HIDE_CHECK | KcOpenDatabaseDlg::DISABLE_DSN);
  dialog.SetNotificationCallbacks(&Accept);
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_EQ(0, g_callbacks);
  // What was entered stays readable after the cancel.
  EXPECT_EQ("ann", dialog.m_strUserName);
  EXPECT_FALSE(checkVisible);
  EXPECT_FALSE(dsnEnabled);
}

TEST_F(DialogTest, TheOpenDatabaseDialogTakesNamesOfUpTo128Characters) {
  struct Case {
    int length;
    int expected;  // the dialog's answer
    int callbacks;
  } cases[] = {{128, IDOK, 1}, {129, IDCANCEL, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ConnectionResponder responder;
    int rounds = 0;
    responder.dialogs[IDD_OPEN_DATABASE] = [&](const DialogQuery& query) {
      ++rounds;
      // A refused name keeps the dialog open: the next round cancels it.
      if (query.round > 0) return DialogAnswer{{}, IDCANCEL};
      return DialogAnswer{{DialogControlValue::Text(IDC_OPENDB_DSN, std::string(c.length, 'd'))}, IDOK};
    };
    ScopedModalResponder installed(responder);
    g_callbacks = 0;
    KcOpenDatabaseDlg dialog(nullptr, 0);
    dialog.SetNotificationCallbacks(&Accept);
    EXPECT_EQ(c.expected, dialog.DoModal());
    EXPECT_EQ(c.callbacks, g_callbacks);
    // The refused name of 129 characters is kept whole in the member, not cut to 128.
    EXPECT_EQ(c.length, dialog.m_strDataSourceName.GetLength());
    // An accepted name ends the dialog in its first round; a refused one needs a second round for
    // the cancel.
    EXPECT_EQ(c.expected == IDOK ? 1 : 2, rounds);
  }
}

}  // namespace
