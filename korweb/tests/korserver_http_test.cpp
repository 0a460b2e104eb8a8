// The web server over KorServer itself, in this process and over HTTP(S):
// the registered module, korworld's orders world on SQLite (with two test
// queries of 250 and 200 rows), and a world for named users whose data
// source is a PostgreSQL server of the suite's own, so that a wrong
// password is refused by a real log-in.
//
// KorServer keeps process-wide state (its current server, the folder of
// its packet files, its cached settings), so the suite shares one folder,
// one registry and one world server.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/dblink/data_source_admin.h"
#include "common/dblink/data_source_info.h"
#include "common/dblink/query_res.h"
#include "common/dblink/world_access_file.h"
#include "datapak/data_packet.h"
#include "datapak/row.h"
#include "helpers/password_scrambler.h"
#include "korserver/server_settings.h"
#include "korweb/korserver_gateway.h"
#include "korweb/server.h"
#include "korweb/tests/http_fetch.h"
#include "korweb/tests/korweb_test_support.h"
#include "platform/inet/tests/support/scripted_http_server.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/odbc/tests/postgres_harness.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "platform/ole/com.h"

namespace korweb_test {
namespace KORVANE_FILE_NAMESPACE {

// KorServer's gateway, counting the log-ins that reach it and watching the
// sessions it made without holding them (a KorServer session ends its
// requests when its last holder lets go).
class WatchedGateway final : public korweb::KcWorldGateway {
 public:
  // Keeps a reference, so the wrapped gateway must outlive this one. Here it is the suite's, which
  // lives until TearDownTestSuite, while a fresh wrapper is made for each test.
  explicit WatchedGateway(korweb::KcWorldGateway& inner) : m_inner(inner) {}

  HRESULT CreateSession(const std::string& world, const std::string& clientAddress, const std::string& userName,
                        const std::string& password, std::shared_ptr<korweb::KcGatewaySession>& session,
                        std::string& error) override {
    // The inner call fills `session` while Keep's arguments are being evaluated. Keep takes that
    // same variable by reference, so its body sees the new session whichever argument is evaluated
    // first.
    return Keep(m_inner.CreateSession(world, clientAddress, userName, password, session, error), session);
  }
  HRESULT CreateAnonymousSession(const std::string& world, const std::string& clientAddress,
                                 std::shared_ptr<korweb::KcGatewaySession>& session, std::string& error) override {
    return Keep(m_inner.CreateAnonymousSession(world, clientAddress, session, error), session);
  }
  HRESULT GetRemoteDSNs(std::string& names) override { return m_inner.GetRemoteDSNs(names); }
  HRESULT TestRemoteDSN(const std::string& dsn, const std::string& userName, const std::string& password,
                        std::string& error) override {
    return m_inner.TestRemoteDSN(dsn, userName, password, error);
  }
  HRESULT UnloadWorld(const std::string& world) override { return m_inner.UnloadWorld(world); }
  HRESULT UnloadAllWorlds() override { return m_inner.UnloadAllWorlds(); }

  // Counts the attempts to create a session, named or anonymous, whether or not one came of it.
  // Entries of ended sessions stay in the list, so the number never falls: an anonymous scene and
  // then a log-in give 2 even though the first session is gone.
  int LogIns() {
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_sessions.size()) + m_refused;
  }
  // The sessions still held by the web server that KorServer still answers.
  size_t LiveSessions() {
    std::lock_guard<std::mutex> guard(m_lock);
    size_t live = 0;
    // lock() yields a holder for this one step only, so counting does not keep a session alive
    // afterwards. A session that the web server let go of gives null and is skipped; one that is
    // still held but has ended in KorServer adds 0.
    for (const auto& watched : m_sessions)
      if (const auto session = watched.lock()) live += session->IsAlive() ? 1 : 0;
    return live;
  }

 private:
  // Goes by the pointer, not by the HRESULT: a call that leaves `session` empty counts as refused.
  // The result is passed on unchanged, so the dispatcher behaves as it would over the inner
  // gateway.
  HRESULT Keep(HRESULT result, const std::shared_ptr<korweb::KcGatewaySession>& session) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (session)
      m_sessions.push_back(session);
    else
      ++m_refused;
    return result;
  }

  korweb::KcWorldGateway& m_inner;
  // The web server's workers create sessions while the test's own thread reads the counts, so both
  // the list and the counter are touched under this lock.
  std::mutex m_lock;
  std::vector<std::weak_ptr<korweb::KcGatewaySession>> m_sessions;
  int m_refused = 0;
};

// Writes a query file that names its connection by the world's own name for it: "Demo" in the
// sample and the damaged world, "Pg" in those of WriteNamedUsersWorld. The query object is
// reference counted, so it is let go with Release and not deleted.
bool WriteTestQuery(const std::string& path, const char* name, const char* select, const char* connection = "Demo") {
  KcQueryRes* query = new KcQueryRes(name, connection, nullptr, select, nullptr, nullptr, false, -1, "");
  CString error;
  const bool ok = query->WriteFile(path.c_str(), &error);
  query->Release();
  return ok;
}

// A world open to named users only, on the data source `dsn`.
bool WriteNamedUsersWorld(const std::string& path, const char* dsn) {
  // An anonymous limit of 0, together with the data source's own refusal of anonymous access, is
  // what closes the world. The data source must already stand in odbc.ini, since its description
  // is looked up here; if none is found, the settings are written without one.
  KcWorldAccessFile access;
  access.SetStorageType(STORAGE_FILE);
  access.SetMaxAnonymousConnections(0);
  access.SetMaxNamedUserConnections(4);
  auto* settings = new KcDataSourceInfo();
  settings->SetConnName("Pg");
  settings->SetName(dsn);
  settings->SetSystem(false);
  settings->SetAnonymousAccess(false);
  if (KcDsInfo* description = DescribeRegisteredDataSource(dsn, false)) settings->SetDsInfo(description);
  access.AddDataSourceInfo(settings);
  access.SetResourceConnName("Pg");
  CString error;
  return access.WriteFile(path.c_str(), &error);
}

// Returns void because ASSERT_EQ can only be used in such a function. A failed assertion leaves
// this helper but not its caller, which goes on with its next step.
void SetPacketRowLimit(uint32_t rows) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, korserver::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "Data Packet Row Limit", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&rows), sizeof rows);
  RegCloseKey(key);
}

// std::system returns a wait status and not the exit code, so it is unpacked here. A command ended
// by a signal gives -1, which can't be mistaken for an exit code of 0.
int RunCommand(const std::string& line) {
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The rows of a packet sent as a body: its first row, count, last flag and
// the first column of its first and last rows.
struct PacketRows {
  long first = -1, count = -1;
  bool last = false;
  std::string firstValue, lastValue;
};

// Turns the body of a NextPacket answer back into rows. The packet class reads from a file, so the
// bytes go through one of a fixed name in `folder`, which is removed again; two calls on the same
// folder must therefore not overlap. A failed read is reported but does not stop the function, as
// EXPECT_TRUE lets it go on to return a value.
PacketRows ReadPacket(const std::string& bytes, const std::string& folder) {
  const std::string path = folder + "/received.kpkt";
  WriteFile(path, bytes);
  // The packet is given the address of this list and reads its rows into it, so the list is
  // declared first and outlives the packet.
  KcRowDLP rows;
  KcDataPacket packet(&rows);
  KcDataPacket::KeFormat format;
  CString error;
  PacketRows read;
  EXPECT_TRUE(packet.ReadFile(path.c_str(), &format, &error)) << error;
  read.first = packet.GetFirstRow();
  read.count = packet.GetRowCount();
  read.last = packet.IsLastPacket();
  // A packet without rows has no head or tail to ask; both strings then stay empty. With a single
  // row, head and tail are the same and the two values are equal.
  if (!rows.IsEmpty()) {
    CString value;
    rows.GetHead()->GetColumnValue(0, value);
    read.firstValue = value.GetString();
    rows.GetTail()->GetColumnValue(0, value);
    read.lastValue = value.GetString();
  }
  while (!rows.IsEmpty()) rows.RemoveHead()->Release();
  std::filesystem::remove(path);
  return read;
}

// Splits its state by lifetime. The folder, the environment, the PostgreSQL server and KorServer
// belong to the suite; the counting gateway, the dispatcher, the web servers and the log are new
// for each test. Files that a test adds under the worlds folder or to odbc.ini therefore stay for
// the tests after it, which is why the tests that add worlds give them names of their own.
class KorwebOverKorServerHttp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/korweb-korserver-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    s_folder = folder;
    // The old values are saved before the first setenv. A variable that was not set is kept as
    // nullopt, apart from one that was set but empty, so that the teardown can unset it again.
    for (const char* name : {"KORVANE_HOME", "XDG_RUNTIME_DIR", "ODBCSYSINI", "ODBCINI"}) {
      const char* value = std::getenv(name);
      s_environment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::filesystem::create_directories(s_folder + "/home");
    std::filesystem::create_directories(s_folder + "/run");
    // These must be set before the first tool is run: std::system's child processes inherit them,
    // and so the tools and this process work on the same home folder.
    setenv("KORVANE_HOME", (s_folder + "/home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (s_folder + "/run").c_str(), 1);
    const std::string bin = std::string(KORVANE_BINARY_DIR) + "/bin/";
    ASSERT_EQ(RunCommand(bin + "korreg register " + bin + "libkorserver.so >/dev/null"), 0);
    ASSERT_EQ(RunCommand(bin + "korworld orders " + Demo() + " >/dev/null"), 0);
    // ODBC is pointed at the files in the demo folder once korworld has made that folder. The data
    // sources added below and in single tests are appended to these same files.
    setenv("ODBCSYSINI", (Demo() + "/odbc").c_str(), 1);
    setenv("ODBCINI", (Demo() + "/odbc/odbc.ini").c_str(), 1);

    s_postgres = new korvane::test::PostgresServer;
    ASSERT_TRUE(s_postgres->Start()) << s_postgres->Error();
    const char* driver = korvane::test::ScopedOdbcConfig::kPostgresDriver;
    // Opened for appending, so the entries already in the file are kept. The stream is a temporary
    // and closes at the end of the statement, so the text is on file before the next step reads
    // it.
    std::ofstream(Demo() + "/odbc/odbcinst.ini", std::ios::app)
        << "\n[" << driver << "]\nDriver=" << korvane::test::InstalledOdbcDriverFile("psqlodbcw.so") << "\n";
    std::ofstream(Demo() + "/odbc/odbc.ini", std::ios::app) << "\n[KorvanePg]\n" << s_postgres->TcpDataSource(driver);
    std::filesystem::create_directories(Worlds() + "/w/closed");
    // Comes after the KorvanePg entry is written, because WriteNamedUsersWorld looks that data
    // source up.
    ASSERT_TRUE(WriteNamedUsersWorld(Worlds() + "/w/closed/closed.kwa", "KorvanePg"));
    ASSERT_TRUE(WriteTestQuery(Worlds() + "/w/demo/First250.qry", "First250",
                               "SELECT OrderId, Customer FROM Orders WHERE OrderId <= 250 ORDER BY OrderId"));
    ASSERT_TRUE(WriteTestQuery(Worlds() + "/w/demo/First200.qry", "First200",
                               "SELECT OrderId, Customer FROM Orders WHERE OrderId <= 200 ORDER BY OrderId"));
    WriteFile(Worlds() + "/w/demo/funcs.xfl", "XFL library bytes");
    // The packet tests count on this limit: 250 rows come as 100, 100 and 50, and 200 rows as two
    // full packets. It is set before KorServer is created, since KorServer caches its settings.
    SetPacketRowLimit(100);

    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // Held by a plain pointer, so that the teardown decides when it goes: after ShutDown and
    // before CoUninitialize.
    s_korserver = new korweb::KcKorServerGateway;
    ASSERT_EQ(s_korserver->Create(), S_OK);
  }

  static void TearDownTestSuite() {
    // The pointer is set only after CoInitializeEx has returned S_OK, so this one check also tells
    // whether there is a CoUninitialize to balance. If the set-up stopped earlier, both are
    // skipped and the rest is still cleaned up.
    if (s_korserver) {
      s_korserver->ShutDown();
      delete s_korserver;
      s_korserver = nullptr;
      CoUninitialize();
    }
    delete s_postgres;
    s_postgres = nullptr;
    for (const auto& [name, value] : s_environment) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
    // Static state outlives the suite's run. If the suite is run again in the same process, the
    // set-up appends to this list anew, and old entries must not be among them.
    s_environment.clear();
    std::error_code ignored;
    // The overload with an error code doesn't throw, so a file that can't be removed does not turn
    // the teardown into a failure.
    std::filesystem::remove_all(s_folder, ignored);
  }

  static std::string Demo() { return s_folder + "/demo"; }
  static std::string Worlds() { return Demo() + "/worlds"; }

  void SetUp() override {
    // When the suite's set-up stopped before the gateway was made, each test ends here with a
    // plain failure instead of dereferencing null on the next line.
    ASSERT_NE(s_korserver, nullptr);
    m_gateway = std::make_unique<WatchedGateway>(*s_korserver);
    ASSERT_TRUE(m_worlds.Open(Worlds()));
  }

  void TearDown() override {
    // The servers are stopped and destroyed first, since they call into the dispatcher and write
    // to the log. Only then are the sessions ended, with no worker left that could open another.
    // The clock is reset last, so that a test's ManualClock does not carry over to the next test.
    for (auto& server : m_servers) server->Stop();
    m_servers.clear();
    if (m_dispatcher) m_dispatcher->EndAllSessions();
    korvane::SetClock(nullptr);
  }

  // Built on first use, so a test can still change m_options in its body. Such changes must come
  // before the first call of Dispatcher() or Start(), because later ones come after the dispatcher
  // was constructed. Servers started in one test share this dispatcher, and so its sessions and
  // tokens.
  korweb::KcKorwebDispatcher& Dispatcher() {
    if (!m_dispatcher)
      m_dispatcher = std::make_unique<korweb::KcKorwebDispatcher>(*m_gateway, m_worlds, nullptr, m_options);
    return *m_dispatcher;
  }

  // A server over the dispatcher: its origin.
  std::string Start(bool https = false) {
    korweb::KcServerEndpoint endpoint;
    // Without a key and a certificate the endpoint is plain HTTP. The fingerprint is an output of
    // MakeCertificate that is not used here.
    if (https) {
      std::string fingerprint;
      korvane::testing::MakeCertificate(&endpoint.keyPem, &endpoint.certificatePem, &fingerprint);
    }
    auto server = std::make_unique<korweb::KcKorwebServer>(Dispatcher(), m_limits);
    // Called by the server while the test's thread may be reading the log, hence the lock. It
    // captures the fixture, so the server has to be gone before the fixture is; TearDown sees to
    // that. Two servers in one test write to the same log.
    server->SetLog([this](const std::string& line) {
      std::lock_guard<std::mutex> guard(m_logLock);
      m_log += line + "\n";
    });
    std::string reason;
    EXPECT_TRUE(server->Start(endpoint, reason)) << reason;
    // The endpoint is given no port here, so the number is asked of the server once it has
    // started.
    const std::string origin =
        std::string(https ? "https" : "http") + "://127.0.0.1:" + std::to_string(server->Port());
    m_servers.push_back(std::move(server));
    return origin;
  }

  std::string Log() {
    std::lock_guard<std::mutex> guard(m_logLock);
    return m_log;
  }

  // Counts the files whose names begin with "~kpkt", at any depth. rfind with position 0 can only
  // match at the start, so it serves as a test for a prefix. The count covers the packet files of
  // the whole suite, not just those of the current test's queries. The tmp folder must exist, or
  // the iterator throws.
  static size_t PacketFiles() {
    size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Demo() + "/tmp"))
      if (entry.path().filename().string().rfind("~kpkt", 0) == 0) ++count;
    return count;
  }

  // A log-in form of the PostgreSQL server's user, its password scrambled
  // as the viewers send it.
  static FetchOptions PostgresLogInForm() {
    // ScramblePassword works in place: it replaces the plain text in this string, so the string is
    // not the password any more after this call.
    CString scrambled(korvane::test::PostgresServer::kPassword);
    EXPECT_TRUE(ScramblePassword(scrambled));
    FetchOptions form;
    form.hasPost = true;
    form.headers = {"Content-Type: application/x-www-form-urlencoded"};
    form.post = std::string("UserName=ann&Password=") + scrambled.GetString();
    return form;
  }

  // A session's token, made by a log-in to the sample world (its SQLite
  // database lets any user in).
  std::string LogInToken(const std::string& origin) {
    // The log-in goes in a form, which the server accepts over plain HTTP too, whereas a password
    // in the query would get 403. A failure is only reported here; the caller gets whatever token
    // header came back, which is empty if there was none.
    const Fetched login = Fetch(origin + "/w/kserver?ReqType=Login&WorldName=demo", FormPost("UserName=demo&Password=demo"));
    EXPECT_EQ(login.status, 200) << login.body;
    return login.Header("Korvane-SessionId");
  }

  // SessionId=-1 says that the caller has no session, so the request is served as an anonymous
  // one.
  static constexpr char kScenePath[] =
      "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1&Version=4.0";

  static inline std::string s_folder;
  // The names are kept as bare pointers, which is sound because they point to string literals.
  static inline std::vector<std::pair<const char*, std::optional<std::string>>> s_environment;
  static inline korvane::test::PostgresServer* s_postgres = nullptr;
  static inline korweb::KcKorServerGateway* s_korserver = nullptr;

  // The gateway and the worlds folder stand before the dispatcher, and the dispatcher before the
  // servers, because each is used by those after it. Members are destroyed in reverse, so no user
  // outlives what it refers to.
  std::unique_ptr<WatchedGateway> m_gateway;
  korweb::KcWorldsFolder m_worlds;
  korweb::KcKorwebOptions m_options;
  korweb::KcServerLimits m_limits;
  std::unique_ptr<korweb::KcKorwebDispatcher> m_dispatcher;
  std::vector<std::unique_ptr<korweb::KcKorwebServer>> m_servers;
  // The lock and the log are declared after the servers and would be destroyed before them. That
  // does no harm only because TearDown has already emptied m_servers.
  std::mutex m_logLock;
  std::string m_log;
};

TEST_F(KorwebOverKorServerHttp, AnAnonymousSceneLeavesNoSessionAndALogInsTokenIsReused) {
  const std::string origin = Start();
  FetchOptions binary;
  // With this header the scene comes as the bytes of its file, so the body can be compared with
  // the file itself.
  binary.headers = {"Encode: binary/WIN32"};
  const Fetched first = Fetch(origin + kScenePath, binary);
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.body, ReadFile(Worlds() + "/w/demo/Scene1.scn"));
  EXPECT_EQ(first.body.substr(0, 8), "KORSCENE");
  EXPECT_EQ(first.Header("Korvane-SessionId"), "");
  EXPECT_EQ(m_gateway->LogIns(), 1);
  // Counted right after the answer and without waiting: the anonymous session has to be gone by
  // the time the client has its reply.
  EXPECT_EQ(m_gateway->LiveSessions(), 0u);
  const std::string token = LogInToken(origin);
  ASSERT_TRUE(korweb::IsSessionTokenForm(token));
  const Fetched again =
      Fetch(origin + "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" + token, binary);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.Header("Korvane-SessionId"), "");
  // One attempt for the anonymous scene and one for the log-in. The scene asked for with the token
  // must add none, which is what shows that the session was reused.
  EXPECT_EQ(m_gateway->LogIns(), 2);
  // An image, a library and a missing scene, as KorServer answers them.
  EXPECT_EQ(Fetch(origin + "/w/kserver?ReqType=Image&WorldName=demo&ImageName=logo.png&SessionId=" + token).body,
            ReadFile(Worlds() + "/w/demo/logo.png"));
  EXPECT_EQ(Fetch(origin + "/w/kserver?ReqType=Library&WorldName=demo&LibraryName=funcs&SessionId=" + token).body,
            "XFL library bytes");
  const Fetched missing =
      Fetch(origin + "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Nowhere&SessionId=" + token);
  // Only an error is asked for here, and that its text does not give away the folder on the
  // server.
  EXPECT_GE(missing.status, 400);
  EXPECT_EQ(missing.body.find(s_folder), std::string::npos) << missing.body;
  // A token is enough to act for its session, so it must not appear in the server's log, although
  // it was part of several request addresses.
  EXPECT_EQ(Log().find(token), std::string::npos);
}

// Tells the two refusals apart by status: 403 is about how a request was made or whether it is
// allowed at all, 401 about a user the database does not accept. Both servers stand over one
// dispatcher, so the log-in count covers HTTP and HTTPS together.
TEST_F(KorwebOverKorServerHttp, NamedLogInsReachThePasswordCheckOnlySafely) {
  const std::string http = Start();
  const std::string https = Start(true);
  CString scrambled(korvane::test::PostgresServer::kPassword);
  ASSERT_TRUE(ScramblePassword(scrambled));
  FetchOptions form;
  form.hasPost = true;
  form.headers = {"Content-Type: application/x-www-form-urlencoded"};
  form.post = std::string("UserName=ann&Password=") + scrambled.GetString();
  const Fetched posted = Fetch(http + "/w/kserver?ReqType=Login&WorldName=closed", form);
  ASSERT_EQ(posted.status, 200) << posted.body;
  const std::string token = posted.Header("Korvane-SessionId");
  EXPECT_TRUE(korweb::IsSessionTokenForm(token));

  // A password in a plain-http query is refused before any log-in.
  const int logIns = m_gateway->LogIns();
  const std::string inQuery =
      std::string("/w/kserver?ReqType=Login&WorldName=closed&UserName=ann&Password=") + scrambled.GetString();
  // The password is right, and even scrambled, yet a query over plain HTTP is refused. The
  // unchanged count on the next line shows that the gateway was not asked, and the same address
  // over HTTPS then succeeds.
  EXPECT_EQ(Fetch(http + inQuery).status, 403);
  EXPECT_EQ(m_gateway->LogIns(), logIns);
  EXPECT_EQ(Fetch(https + inQuery).status, 200);
  form.post = "UserName=ann&Password=wrong";
  EXPECT_EQ(Fetch(http + "/w/kserver?ReqType=Login&WorldName=closed", form).status, 401);
  // The world is closed to anonymous users.
  EXPECT_EQ(Fetch(http + "/w/kserver?ReqType=Scene&WorldName=closed&SceneName=Scene1&SessionId=-1").status, 403);

  const std::string log = Log();
  // The plain password, its scrambled form, the token and the wrong password are each searched
  // for. The last is an ordinary word, so a log line that used "wrong" in its own text would fail
  // this test too.
  for (const std::string& secret : {std::string(korvane::test::PostgresServer::kPassword),
                                    std::string(scrambled.GetString()), token, std::string("wrong")})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
}

// The expected packets follow from the limit of 100 rows set for the suite, so changing that limit
// means changing this table.
TEST_F(KorwebOverKorServerHttp, QueriesComeInPacketsUntilTheLastOrEof) {
  const std::string origin = Start();
  const std::string token = LogInToken(origin);
  const struct {
    const char* query;
    std::vector<std::pair<long, long>> packets;  // first row and count
    bool lastFlagged;
  } cases[] = {
      {"First250", {{0, 100}, {100, 100}, {200, 50}}, true},
      // A row count that is a multiple of the packet size flags no packet
      // last: the end comes as "EOF".
      {"First200", {{0, 100}, {100, 100}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const Fetched opened = Fetch(origin + "/w/kserver?ReqType=Query&WorldName=demo&QueryName=" + c.query +
                                 "&Arguments=a$3D1$202$00$00&SessionId=" + token + "&Encoding=utf8u");
    ASSERT_EQ(opened.status, 200) << opened.body;
    const std::string id = opened.Header("Korvane-RequestId");
    ASSERT_FALSE(id.empty());
    // A packet's first row counts from 0 and OrderId from 1, without gaps. For the packet {200,
    // 50} the first value is therefore 200 + 1 = 201 and the last is 200 + 50 = 250.
    for (size_t i = 0; i < c.packets.size(); ++i) {
      const Fetched packet = Fetch(origin + "/w/kserver?ReqType=NextPacket&RequestId=" + id + "&SessionId=" + token);
      ASSERT_EQ(packet.status, 200) << packet.body;
      const PacketRows rows = ReadPacket(packet.body, s_folder);
      EXPECT_EQ(rows.first, c.packets[i].first);
      EXPECT_EQ(rows.count, c.packets[i].second);
      EXPECT_EQ(rows.firstValue, std::to_string(c.packets[i].first + 1));
      EXPECT_EQ(rows.lastValue, std::to_string(c.packets[i].first + c.packets[i].second));
      // For First250 the flag is expected at i = 2 alone, where i + 1 equals the three packets
      // listed. For First200 lastFlagged is false, so even its second packet must come without the
      // flag.
      EXPECT_EQ(rows.last, c.lastFlagged && i + 1 == c.packets.size());
    }
    if (!c.lastFlagged) {
      // One more request after the full packets. The end is told by the header, with status 200
      // and an empty body, so a client has to look at the header before it reads the body as a
      // packet.
      const Fetched end = Fetch(origin + "/w/kserver?ReqType=NextPacket&RequestId=" + id + "&SessionId=" + token);
      EXPECT_EQ(end.status, 200);
      EXPECT_EQ(end.Header("Korvane-RequestId"), "EOF");
      EXPECT_EQ(end.body, "");
    }
  }
  // A query stopped half-way leaves no packet file.
  const Fetched opened =
      Fetch(origin + "/w/kserver?ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=" + token);
  ASSERT_EQ(opened.status, 200);
  EXPECT_EQ(Fetch(origin + "/w/kserver?ReqType=NextPacket&RequestId=" + opened.Header("Korvane-RequestId") +
                  "&SessionId=" + token)
                .status,
            200);
  // Orders has 10,000 rows and one packet of 100 has been fetched, so the query is stopped with
  // most of its rows unread.
  const std::string stop =
      "/w/kserver?ReqType=StopQuery&RequestId=" + opened.Header("Korvane-RequestId") + "&SessionId=" + token;
  EXPECT_EQ(Fetch(origin + stop).status, 200);
  // The files may go a little after the answer to StopQuery, so the test polls for up to 20
  // seconds. When the time runs out the loop just ends, and the check after it reports the
  // failure.
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (PacketFiles() != 0 && std::chrono::steady_clock::now() < patience)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(PacketFiles(), 0u);
}

// The same request is sent before and after the statement is allowed, so the allowance is the one
// thing that differs between the 403 and the 200.
TEST_F(KorwebOverKorServerHttp, StatementsRunOnlyOnceTheWorldAllowsThem) {
  const std::string origin = Start();
  const std::string token = LogInToken(origin);
  // "$20" stands for a space in these addresses, so this is the statement INSERT INTO T VALUES
  // (1), the very text that is allowed below.
  const std::string statement = origin +
                                "/w/kserver?ReqType=ExecuteSQL&WorldName=demo&ConnName=Demo&Statement=INSERT$20INTO$20T"
                                "$20VALUES$20(1)&SessionId=" + token;
  EXPECT_EQ(Fetch(statement).status, 403);
  const std::string bin = std::string(KORVANE_BINARY_DIR) + "/bin/";
  // The single quotes are for the shell: they keep the statement, with its spaces and parentheses,
  // as one argument.
  ASSERT_EQ(
      RunCommand(bin + "korworld allow-statements " + Worlds() + "/w/demo/demo.kwa 'INSERT INTO T VALUES (1)'"), 0);
  // Sent to the server that is already running and with the same token: a new allowance has to
  // take effect without a restart or a new log-in.
  const Fetched allowed = Fetch(statement);
  EXPECT_EQ(allowed.status, 200) << allowed.body;
  // Two statements in one are refused even where one of them is allowed.
  EXPECT_EQ(Fetch(origin + "/w/kserver?ReqType=ExecuteSQL&WorldName=demo&ConnName=Demo&Statement=INSERT$20INTO$20T"
                           "$20VALUES$20(1);$20DROP$20TABLE$20T&SessionId=" + token)
                .status,
            403);
}

// Runs on two clocks. The product's clock is a ManualClock that moves only when the test advances
// it, so the session can't go idle by itself; the waits for background work use the real
// steady_clock.
TEST_F(KorwebOverKorServerHttp, AClientKilledMidPacketLeavesNothingBehind) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  // Must be set before Start(), which builds the dispatcher from these options and the server from
  // the limits. With so few workers, one left stuck on the killed client would cost half the
  // server.
  m_options.sessionIdleMilliseconds = 60000;
  m_limits.workers = 2;
  m_limits.sweepMilliseconds = 1000;
  const std::string origin = Start();
  const std::string token = LogInToken(origin);
  const Fetched opened =
      Fetch(origin + "/w/kserver?ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=" + token);
  ASSERT_EQ(opened.status, 200) << opened.body;
  // One deadline for both waiting loops of this test: the 20 seconds cover the first packet file
  // and the later clean-up together. There has to be a packet file first, or its absence at the
  // end would prove nothing.
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (PacketFiles() == 0 && std::chrono::steady_clock::now() < patience)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(PacketFiles(), 1u);

  // The client goes away in the middle of its packet.
  FetchOptions impatient;
  // The fetch gives up after 16 bytes of the body. curl reports a write callback that does not
  // take its data as CURLE_WRITE_ERROR, so that code, checked below, shows that the transfer was
  // broken off and did not end normally.
  impatient.stopAfterBytes = 16;
  const Fetched killed = Fetch(
      origin + "/w/kserver?ReqType=NextPacket&RequestId=" + opened.Header("Korvane-RequestId") + "&SessionId=" + token,
      impatient);
  EXPECT_EQ(killed.code, CURLE_WRITE_ERROR);
  // Losing the connection does not end the session; it is still there until its idle time has
  // passed.
  EXPECT_EQ(m_gateway->LiveSessions(), 1u);

  // 65,000 ms against the idle limit of 60,000 set above.
  clock->Advance(65000);  // past the session's idle time
  // The token, the packet files and the KorServer session may go at different moments, so the loop
  // waits for all three. The clock moves on by one sweep interval in each pass; standing still, it
  // could hold up clean-up that comes due only after the first jump.
  while ((Dispatcher().Tokens().Count() != 0 || PacketFiles() != 0 || m_gateway->LiveSessions() != 0) &&
         std::chrono::steady_clock::now() < patience) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    clock->Advance(1000);
  }
  EXPECT_EQ(Dispatcher().Tokens().Count(), 0u);
  EXPECT_EQ(m_gateway->LiveSessions(), 0u);
  EXPECT_EQ(PacketFiles(), 0u);
  // Both workers serve again.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Fetch(origin + kScenePath).status, 200);
}

// The page at "/" and "/w/" lists the sample world and its queries, with an
// example of a log-in, a query and its packets.
TEST_F(KorwebOverKorServerHttp, TheIndexListsTheSampleWorldAndItsQueries) {
  const std::string origin = Start();
  for (const char* path : {"/", "/w/"}) {
    const Fetched index = Fetch(origin + path);
    ASSERT_EQ(index.status, 200) << path;
    // A match at position 0 means that the page begins with the doctype.
    EXPECT_EQ(index.body.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(index.body.find("</html>"), std::string::npos);
    // The page is HTML, so the "&" within its example addresses is looked for as "&amp;". The
    // quote after demo.kor makes sure that the link ends there.
    for (const char* shown : {"<h2>demo</h2>", "/w/demo.kor\"", "Orders:", "OrdersByCustomer:",
                              "ReqType=Login&amp;WorldName=demo", "ReqType=Query&amp;WorldName=demo&amp;QueryName=Orders",
                              "ReqType=NextPacket&amp;RequestId="})
      EXPECT_NE(index.body.find(shown), std::string::npos) << path << " lacks " << shown << "\n" << index.body;
  }
}

// KorServer itself behind the dispatcher: an anonymous scene leaves no
// session; a log-in's token follows its KorServer session to its end.
TEST_F(KorwebOverKorServerHttp, TokensFollowKorServersSessions) {
  // Builds a request as the web server would pass it on, without a connection. The client's
  // address is just a field here, which lets the test speak for two clients.
  auto make = [](const std::string& query, const std::string& address = "10.0.0.1") {
    korweb::KcKorwebRequest request;
    request.clientAddress = address;
    std::string reason;
    EXPECT_TRUE(korweb::ParseRequestTarget("/w/kserver", query, request.target, reason));
    return request;
  };
  auto scene = make("ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1&Version=4.0");
  const korweb::KcKorwebReply anonymous = Dispatcher().Handle(scene);
  EXPECT_EQ(anonymous.status, 200) << anonymous.body;
  EXPECT_EQ(anonymous.Header("Korvane-SessionId"), "");
  EXPECT_EQ(m_gateway->LiveSessions(), 0u);
  auto login = make("ReqType=Login&WorldName=demo");
  // These fields stand for what a server would have filled in: a POST over a secure connection,
  // with its form already taken apart.
  login.method = "POST";
  login.secure = true;
  login.form = {{"UserName", "demo"}, {"Password", "demo"}};
  const korweb::KcKorwebReply first = Dispatcher().Handle(login);
  const std::string token = first.Header("Korvane-SessionId");
  ASSERT_TRUE(korweb::IsSessionTokenForm(token)) << first.status << " " << first.body;
  // Unlike the anonymous scene above, a log-in leaves its session open after the answer, and the
  // token refers to it.
  EXPECT_EQ(m_gateway->LiveSessions(), 1u);

  auto keepAlive = make("ReqType=KeepAlive&SessionId=" + token);
  EXPECT_EQ(Dispatcher().Handle(keepAlive).status, 200);
  auto activity = make("ReqType=ClientActivity&SessionId=" + token);
  EXPECT_EQ(Dispatcher().Handle(activity).status, 200);
  // A token holds only for the address it was given to. The 401 leaves the session alone, as the
  // log-off from the right address still finds it.
  auto elsewhere = make("ReqType=KeepAlive&SessionId=" + token, "10.0.0.2");
  EXPECT_EQ(Dispatcher().Handle(elsewhere).status, 401);
  auto logoff = make("ReqType=Logoff&SessionId=" + token);
  EXPECT_EQ(Dispatcher().Handle(logoff).status, 200);
  // After the log-off the token is refused, and the count of 0 on the next line shows that the
  // KorServer session has gone with it and not just the token.
  EXPECT_EQ(Dispatcher().Handle(keepAlive).status, 401);
  EXPECT_EQ(m_gateway->LiveSessions(), 0u);
}

// 2,000 anonymous requests from 16 addresses (scenes, images, queries left
// open, missing scenes) made 2,000 KorServer sessions that lived 30
// minutes: the server's "Concurrent Users" ran out and every log-in was
// refused. Now each ends with its answer, or with its queries.
TEST_F(KorwebOverKorServerHttp, TwoThousandAnonymousRequestsRefuseNoLogIn) {
  const char* asked[] = {"ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1&Version=4.0",
                         "ReqType=Image&WorldName=demo&ImageName=logo.png&SessionId=-1",
                         "ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=-1",
                         "ReqType=Scene&WorldName=demo&SceneName=Nowhere&SessionId=-1"};
  // Both the address and the kind of request follow from i, and 4 divides 16, so an address asks
  // for one kind only. The queries (i % 4 == 2) come from the addresses ending in 2, 6, 10 and 14,
  // with 125 queries each.
  for (int i = 0; i < 2000; ++i) {
    korweb::KcKorwebRequest request;
    request.clientAddress = "10.3.0." + std::to_string(i % 16);
    std::string reason;
    ASSERT_TRUE(korweb::ParseRequestTarget("/w/kserver", asked[i % 4], request.target, reason));
    const int status = Dispatcher().Handle(request).status;
    // 404 belongs to the missing scene, and 503 is what a query gets when too many are open.
    // Anything else, above all a refused log-in, ends the test at once and names the request.
    ASSERT_TRUE(status == 200 || status == 404 || status == 503) << i << ": " << status;
  }
  // Sixteen addresses with at most sixteen open queries each make 256. The bound is a loose one,
  // since only four of the addresses ask for queries.
  EXPECT_LE(m_gateway->LiveSessions(), 16u * 16) << "only sessions holding open queries are left";
  korweb::KcKorwebRequest login;
  login.method = "POST";
  login.secure = true;
  // None of the sixteen addresses above, so the log-in does not depend on what those have left
  // open.
  login.clientAddress = "10.4.0.1";
  std::string reason;
  ASSERT_TRUE(korweb::ParseRequestTarget("/w/kserver", "ReqType=Login&WorldName=demo", login.target, reason));
  login.form = {{"UserName", "demo"}, {"Password", "demo"}};
  const korweb::KcKorwebReply answer = Dispatcher().Handle(login);
  EXPECT_EQ(answer.status, 200) << answer.body;
  EXPECT_TRUE(korweb::IsSessionTokenForm(answer.Header("Korvane-SessionId")));
}

// Image requests named any file of the world: its access file, its
// queries, the statement allowances beside it.
TEST_F(KorwebOverKorServerHttp, ImageRequestsServeImagesOnly) {
  const std::string origin = Start();
  const std::string token = LogInToken(origin);
  // Written here so that the request below names a file that is really there. It is removed at the
  // end, so the allowance in it does not reach other tests.
  WriteFile(Worlds() + "/w/demo/demo.statements", "INSERT INTO T VALUES (1)\n");
  for (const char* item : {"demo.kwa", "Orders.qry", "demo.statements", "demo.kor"}) {
    const Fetched refused =
        Fetch(origin + "/w/kserver?ReqType=Image&WorldName=demo&ImageName=" + item + "&SessionId=" + token);
    // 400 and not 404: the name is turned down for its kind, whether or not there is such a file.
    EXPECT_EQ(refused.status, 400) << item;
    EXPECT_EQ(refused.body.find("KorvaneDemo"), std::string::npos) << item;
  }
  // The same token still fetches a real image, so the refusals above were about the names and not
  // about the session.
  EXPECT_EQ(Fetch(origin + "/w/kserver?ReqType=Image&WorldName=demo&ImageName=logo.png&SessionId=" + token).body,
            ReadFile(Worlds() + "/w/demo/logo.png"));
  std::filesystem::remove(Worlds() + "/w/demo/demo.statements");
}

// The query's message is compared as a whole, so added detail, such as a file name, would fail the
// test.
TEST_F(KorwebOverKorServerHttp, AMissingQueryIsNotFoundAndNamesNoPath) {
  const std::string origin = Start();
  const std::string token = LogInToken(origin);
  const Fetched missing =
      Fetch(origin + "/w/kserver?ReqType=Query&WorldName=demo&QueryName=NoSuchQuery&SessionId=" + token);
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "No such query");
  const Fetched scene = Fetch(origin + "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Nowhere&SessionId=" + token);
  EXPECT_EQ(scene.status, 404);
  // Looks for the part of the path below the worlds folder, which catches a full path as well as a
  // relative one.
  EXPECT_EQ(scene.body.find("w/demo"), std::string::npos) << scene.body;
}

// Queries left open held the world's connections (four for anonymous users)
// until the server's two-minute request time-out: a fresh query waited
// minutes in 20-second 202s. Open queries are capped and idle ones closed
// within seconds, so after 200 abandoned ones a fresh 10,000-row query runs
// at once.
TEST_F(KorwebOverKorServerHttp, AfterTwoHundredAbandonedQueriesAFreshOneRunsAtOnce) {
  // The clock is replaced before the first query and stands still while the 200 are opened. No
  // query can therefore become idle in between, which is what makes the exact counts below
  // possible.
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  const std::string origin = Start();
  // Five sessions leave 40 queries each: each session keeps its last four
  // open, and the address at most sixteen.
  int opened = 0, refused = 0;
  // All five sessions come from one address. The first four open 40 queries each, 160 in all, and
  // keep 4 each, which fills the address's 16. The fifth has no open query of its own that could
  // make room, so its 40 are all refused with 503.
  for (int session = 0; session < 5; ++session) {
    const std::string token = LogInToken(origin);
    for (int i = 0; i < 40; ++i) {
      const Fetched query =
          Fetch(origin + "/w/kserver?ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=" + token);
      (query.status == 200 ? opened : refused) += 1;
      EXPECT_TRUE(query.status == 200 || query.status == 503) << query.status << " " << query.body;
    }
  }
  EXPECT_EQ(opened, 160);
  EXPECT_EQ(refused, 40);
  EXPECT_EQ(Dispatcher().OpenQueries().Count(), 16u);
  // Nobody asks for their packets: the idle time passes.
  clock->Advance(16000);
  // The queries are closed in the background, so the test polls in real time and goes on moving
  // the manual clock, a second in each pass.
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Dispatcher().OpenQueries().Count() != 0 && std::chrono::steady_clock::now() < patience) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    clock->Advance(1000);
  }
  // Ends the test if queries are still open, because the time measured below would then say
  // nothing about a fresh query.
  ASSERT_EQ(Dispatcher().OpenQueries().Count(), 0u);

  // The measured time takes in the log-in, the query and the reading of all its packets.
  const auto started = std::chrono::steady_clock::now();
  const std::string token = LogInToken(origin);
  const Fetched query =
      Fetch(origin + "/w/kserver?ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=" + token);
  ASSERT_EQ(query.status, 200) << query.body;
  const std::string next = origin + "/w/kserver?ReqType=NextPacket&RequestId=" + query.Header("Korvane-RequestId") +
                           "&SessionId=" + token;
  // The packets come over one kept-alive connection, as a viewer asks.
  CURL* curl = curl_easy_init();
  std::string body, headers;
  // curl keeps the connection with the handle, so performing the same handle again reuses it. The
  // address is set once, as each packet is asked for by the same one.
  curl_easy_setopt(curl, CURLOPT_URL, next.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Append);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &headers);
  long rows = 0;
  // 10,000 rows at 100 a packet are 100 packets. That is a multiple of the limit, so no packet is
  // flagged last and the 101st request gets the EOF header. The bound of 200 only keeps a query
  // that never ends from looping for ever.
  for (int packets = 0; packets < 200; ++packets) {
    body.clear();
    headers.clear();
    long status = 0;
    ASSERT_EQ(curl_easy_perform(curl), CURLE_OK);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // A 202 would fail here as well: the fresh query must have each packet ready within the
    // server's wait.
    ASSERT_EQ(status, 200) << body;
    if (headers.find("Korvane-RequestId: EOF") != std::string::npos) break;
    const PacketRows read = ReadPacket(body, s_folder);
    rows += read.count;
    if (read.last) break;
  }
  curl_easy_cleanup(curl);
  EXPECT_EQ(rows, 10000);
  // About a second in a release build; the sanitised build on a busy
  // machine takes longer. It took minutes while abandoned queries held the
  // connections.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// A database that cannot be read answers 500 with the driver's text, never
// an endless run of 202s.
TEST_F(KorwebOverKorServerHttp, ADamagedDatabaseAnswersItsErrorNotEndlessWaits) {
  const std::string broken = s_folder + "/broken.sqlite";
  // 4,096 bytes of "x" lack the header of an SQLite file. SQLite finds that out when it reads the
  // file, not when it is given the name, so the failure shows in the query.
  WriteFile(broken, std::string(4096, 'x'));
  std::ofstream(Demo() + "/odbc/odbc.ini", std::ios::app)
      << "\n[KorvaneBroken]\nDriver=SQLite3\nDatabase=" << broken << "\n";
  std::filesystem::create_directories(Worlds() + "/w/broken");
  // The reverse of WriteNamedUsersWorld: two anonymous connections and a data source open to them,
  // so that no log-in stands between the test and the database. The connection is called "Demo" to
  // match the default of WriteTestQuery.
  KcWorldAccessFile access;
  access.SetStorageType(STORAGE_FILE);
  access.SetMaxAnonymousConnections(2);
  auto* settings = new KcDataSourceInfo();
  settings->SetConnName("Demo");
  settings->SetName("KorvaneBroken");
  settings->SetSystem(false);
  settings->SetAnonymousAccess(true);
  access.AddDataSourceInfo(settings);
  access.SetResourceConnName("Demo");
  CString error;
  ASSERT_TRUE(access.WriteFile((Worlds() + "/w/broken/broken.kwa").c_str(), &error)) << error;
  ASSERT_TRUE(WriteTestQuery(Worlds() + "/w/broken/Rows.qry", "Rows", "SELECT OrderId FROM Orders"));
  WriteFile(Worlds() + "/w/broken/Scene1.scn", "KORSCENE");

  const std::string origin = Start();
  // The scene is a file of the world and needs nothing from the database, so it is served. This
  // shows that the world itself opens, and that the error below comes from the query.
  const Fetched scene = Fetch(origin + "/w/kserver?ReqType=Scene&WorldName=broken&SceneName=Scene1&SessionId=-1");
  ASSERT_EQ(scene.status, 200) << scene.body;
  const Fetched query = Fetch(origin + "/w/kserver?ReqType=Query&WorldName=broken&QueryName=Rows&SessionId=-1");
  // An anonymous query has to hand out a token, unlike an anonymous scene, because its packets are
  // fetched by later requests.
  const std::string token = query.Header("Korvane-SessionId");
  Fetched answer = query;
  // The error may come with the opening of the query or with one of its packets, and both are
  // accepted. Up to two 202s may come first; a third in a row leaves 202 in `answer` and fails the
  // check for 500.
  if (query.status == 200) {
    const std::string next = origin + "/w/kserver?ReqType=NextPacket&RequestId=" +
                             query.Header("Korvane-RequestId") + "&SessionId=" + token;
    for (int i = 0; i < 3; ++i) {
      answer = Fetch(next);
      if (answer.status != 202) break;
    }
  }
  EXPECT_EQ(answer.status, 500) << answer.body;
  // Part of SQLite's own message for such a file, so the driver's text has come through to the
  // client.
  EXPECT_NE(answer.body.find("not a database"), std::string::npos) << answer.body;
}

// A log-in is refused (401) only when the database refuses the user; a
// world whose database server is down is the server's failure (500), told
// in the driver's words.
TEST_F(KorwebOverKorServerHttp, ALogInWhileTheDatabaseIsDownIsTheServersFailure) {
  const char* driver = korvane::test::ScopedOdbcConfig::kPostgresDriver;
  // A server of this test's own, so that stopping it does not touch the suite's server behind the
  // "closed" world.
  korvane::test::PostgresServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  std::ofstream(Demo() + "/odbc/odbc.ini", std::ios::app) << "\n[KorvanePgDown]\n" << server.TcpDataSource(driver);
  std::filesystem::create_directories(Worlds() + "/w/down");
  ASSERT_TRUE(WriteNamedUsersWorld(Worlds() + "/w/down/down.kwa", "KorvanePgDown"));
  const std::string origin = Start();
  const std::string login = origin + "/w/kserver?ReqType=Login&WorldName=down";
  FetchOptions wrong = PostgresLogInForm();
  // Keeps the headers of the form and replaces its body. The first use, with the server up, shows
  // that this form gets a 401 as long as the database can judge it.
  wrong.post = "UserName=ann&Password=wrong";
  const Fetched refused = Fetch(login, wrong);
  EXPECT_EQ(refused.status, 401) << refused.body;

  server.StopServer();
  const Fetched down = Fetch(login, PostgresLogInForm());
  EXPECT_EQ(down.status, 500) << down.body;
  // The text of the failed connection, as the driver reports it. It tells whoever runs the world
  // that the database is down and the password is not at fault.
  EXPECT_NE(down.body.find("Connection refused"), std::string::npos) << down.body;
  // A wrong password to a server that is down is no refusal either.
  EXPECT_EQ(Fetch(login, wrong).status, 500);

  // odbc.ini is not written again, so the restarted server has to be reachable where it was
  // before. The log-ins after it also show that the failures left nothing behind in the web
  // server, which was not restarted.
  ASSERT_TRUE(server.StartServer()) << server.Error();
  const Fetched again = Fetch(login, PostgresLogInForm());
  EXPECT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(Fetch(login, wrong).status, 401);
}

// A PostgreSQL server that stops in the middle of a query: the query ends
// with the driver's text, a query while it is down too, and once it is back
// the next query runs.
TEST_F(KorwebOverKorServerHttp, APostgresServerStoppedMidQueryAndStartedAgain) {
  const char* driver = korvane::test::ScopedOdbcConfig::kPostgresDriver;
  korvane::test::PostgresServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  // The data source fetches rows a hundred at a time, so the query still
  // reads from the server after its first packets.
  std::ofstream(Demo() + "/odbc/odbc.ini", std::ios::app)
      << "\n[KorvanePgSeries]\n" << server.TcpDataSource(driver) << "UseDeclareFetch=1\nFetch=100\n";
  std::filesystem::create_directories(Worlds() + "/w/series");
  ASSERT_TRUE(WriteNamedUsersWorld(Worlds() + "/w/series/series.kwa", "KorvanePgSeries"));
  // 100,000 rows at 100 a packet would be 1,000 packets, far more than the test asks for, so the
  // query can't have been read to its end before the server is stopped. The connection is "Pg", as
  // WriteNamedUsersWorld calls it.
  ASSERT_TRUE(WriteTestQuery(Worlds() + "/w/series/Series.qry", "Series",
                             "SELECT n FROM generate_series(1, 100000) AS n", "Pg"));
  const std::string origin = Start();
  const Fetched login = Fetch(origin + "/w/kserver?ReqType=Login&WorldName=series", PostgresLogInForm());
  ASSERT_EQ(login.status, 200) << login.body;
  const std::string token = login.Header("Korvane-SessionId");
  const std::string open = origin + "/w/kserver?ReqType=Query&WorldName=series&QueryName=Series&SessionId=" + token;
  // Takes the request id from the given answer but the token from the one log-in, as all queries
  // of this test run in the same session.
  const auto nextOf = [&](const Fetched& opened) {
    return origin + "/w/kserver?ReqType=NextPacket&RequestId=" + opened.Header("Korvane-RequestId") +
           "&SessionId=" + token;
  };
  // A packet's wait ends in a 202; a query that fails answers 500 soon.
  const auto settle = [&](const std::string& next) {
    // Asks up to four times while the answer is 202 and returns the last answer, which may still
    // be a 202. The caller checks the status.
    Fetched answer;
    for (int i = 0; i < 4; ++i) {
      answer = Fetch(next);
      if (answer.status != 202) break;
    }
    return answer;
  };
  const Fetched running = Fetch(open);
  ASSERT_EQ(running.status, 200) << running.body;
  EXPECT_EQ(settle(nextOf(running)).status, 200);

  server.StopServer();
  Fetched stopped;
  // Packets made before the stop may still be answered with 200, so the test goes on asking until
  // the failure arrives, for 20 rounds at most.
  for (int i = 0; i < 20 && stopped.status != 500; ++i) stopped = settle(nextOf(running));
  EXPECT_EQ(stopped.status, 500) << stopped.body;
  EXPECT_FALSE(stopped.body.empty());
  const Fetched whileDown = Fetch(open);
  // With the server down, the new query may fail when it is opened or at its first packet; either
  // way the client must get a 500 with some text.
  const Fetched downAnswer = whileDown.status == 200 ? settle(nextOf(whileDown)) : whileDown;
  EXPECT_EQ(downAnswer.status, 500) << downAnswer.body;
  EXPECT_FALSE(downAnswer.body.empty());

  ASSERT_TRUE(server.StartServer()) << server.Error();
  // The same address and token as before the stop: the session has to outlast the database's
  // absence.
  const Fetched again = Fetch(open);
  ASSERT_EQ(again.status, 200) << again.body;
  const Fetched packet = settle(nextOf(again));
  EXPECT_EQ(packet.status, 200) << packet.body;
  // The new query starts again from the first row and does not go on where the broken one stopped.
  EXPECT_EQ(ReadPacket(packet.body, s_folder).firstValue, "1");
  // Just one packet of this query has been read, so it is stopped here and not left open with the
  // rest of its rows.
  EXPECT_EQ(Fetch(origin + "/w/kserver?ReqType=StopQuery&RequestId=" + again.Header("Korvane-RequestId") +
                  "&SessionId=" + token)
                .status,
            200);
}

}  // namespace
}  // namespace korweb_test
