#include "korweb/server.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "korweb/tests/http_fetch.h"
#include "korweb/tests/korweb_test_support.h"
#include "platform/inet/tests/support/scripted_http_server.h"
#include "platform/kernel/clock.h"

extern char** environ;

namespace korweb_test {
namespace KORVANE_FILE_NAMESPACE {

// Fewer rounds than a real file's keep the tests quick.
constexpr unsigned kTestRounds = 1000;

class KorwebHttp : public KorwebFixture {
 protected:
  ~KorwebHttp() override {
    if (m_http) m_http->Stop();
    korvane::SetClock(nullptr);
  }

  void Start(bool https = false) {
    korweb::KcServerEndpoint endpoint;
    if (https) {
      std::string fingerprint;
      korvane::testing::MakeCertificate(&endpoint.keyPem, &endpoint.certificatePem, &fingerprint);
    }
    m_http = std::make_unique<korweb::KcKorwebServer>(Dispatcher(), m_limits);
    m_http->SetUploadFolder(m_worlds.Root());
    m_http->SetLog([this](const std::string& line) {
      std::lock_guard<std::mutex> guard(m_logLock);
      m_log += line + "\n";
    });
    std::string reason;
    ASSERT_TRUE(m_http->Start(endpoint, reason)) << reason;
    m_origin = std::string(https ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_http->Port());
  }

  std::string Log() {
    std::lock_guard<std::mutex> guard(m_logLock);
    return m_log;
  }

  korweb::KcServerLimits m_limits;
  std::unique_ptr<korweb::KcKorwebServer> m_http;
  std::string m_origin;
  std::mutex m_logLock;
  std::string m_log;
};

constexpr char kScenePath[] = "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1&Version=4.0";

TEST_F(KorwebHttp, SceneOverHttpGivesTheFileAndAToken) {
  Start();
  FetchOptions binary;
  binary.headers = {"Encode: binary/WIN32"};
  const Fetched first = Fetch(m_origin + kScenePath, binary);
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.body, std::string(20 * 1024, 'S'));
  const std::string token = first.Header("Korvane-SessionId");
  EXPECT_TRUE(korweb::IsSessionTokenForm(token)) << first.headers;
  const Fetched again =
      Fetch(m_origin + "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" + token, binary);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.Header("Korvane-SessionId"), "");
  EXPECT_EQ(m_server->SessionsCreated(), 1);

  EXPECT_EQ(Fetch(m_origin + "/w/demo.kor").body, "KORWORLD demo");
  EXPECT_EQ(Fetch(m_origin + "/w/kserver").Header("SupportsJava"), "false");
  EXPECT_EQ(Fetch(m_origin + "/w/kserver.dll?").Header("KorvaneServerMajorVersion"), "4");
  for (const char* path : {"/../kserver", "/w/%2e%2e/kserver", "/w/kserver?ReqType=Scene&WorldName=../demo&SessionId=-1"})
    EXPECT_EQ(Fetch(m_origin + path).status, 400) << path;
  EXPECT_EQ(Fetch(m_origin + "/w/notes.txt").status, 404);
  const Fetched tooLong = Fetch(m_origin + "/w/kserver?ReqType=KeepAlive&Pad=" + std::string(17 * 1024, 'x'));
  EXPECT_EQ(tooLong.status, 414);
  FetchOptions bigHeaders;
  for (int i = 0; i < 20; ++i) bigHeaders.headers.push_back("X-Pad-" + std::to_string(i) + ": " + std::string(1000, 'h'));
  EXPECT_EQ(Fetch(m_origin + "/w/demo.kor", bigHeaders).status, 431);
  EXPECT_EQ(Log().find(token), std::string::npos) << Log();
}

// Bytes written straight to the server's socket; the reply's first line.
std::string RawExchange(int port, const std::string& bytes) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return "no connection";
  }
  (void)!write(fd, bytes.data(), bytes.size());
  shutdown(fd, SHUT_WR);
  timeval wait{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string reply;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) reply.append(buffer, static_cast<size_t>(n));
  close(fd);
  return reply.substr(0, reply.find("\r\n"));
}

TEST_F(KorwebHttp, DamagedRequestsAreRefusedAndTheServerGoesOn) {
  Start();
  const std::string damaged[] = {
      "GARBAGE\r\n\r\n",
      "GET /w/kserver?ReqType=Scene&WorldName=%zz HTTP/1.1\r\nHost: x\r\n\r\n",
      "GET /w/kserver?ReqType=Login&WorldName=demo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nab",
      "POST /w/kserver?ReqType=Login&WorldName=closed HTTP/1.1\r\nHost: x\r\nContent-Length: 9\r\n\r\nUser%Z=an",
      "DELETE /w/demo.kor HTTP/1.1\r\nHost: x\r\n\r\n",
      "GET /w/demo.kor HTTP/1.1\r\nHost: x\r\nBroken header line\r\n\r\n",
  };
  for (const std::string& bytes : damaged) {
    const std::string line = RawExchange(m_http->Port(), bytes);
    EXPECT_EQ(line.find(" 200 "), std::string::npos) << bytes << " gave " << line;
  }
  EXPECT_EQ(Fetch(m_origin + "/w/demo.kor").status, 200);
  EXPECT_EQ(m_server->LogInAttempts(), 0);
}

TEST_F(KorwebHttp, LogInOverHttpOnlyWithAPostBodyAndTheLogKeepsNoSecret) {
  Start();
  FetchOptions form;
  form.hasPost = true;
  form.post = "UserName=ann&Password=TSKS1Usecret";
  form.headers = {"Content-Type: application/x-www-form-urlencoded"};
  const Fetched posted = Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed", form);
  ASSERT_EQ(posted.status, 200) << posted.body;
  const std::string token = posted.Header("Korvane-SessionId");
  EXPECT_TRUE(korweb::IsSessionTokenForm(token));
  const int attempts = m_server->LogInAttempts();
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed&UserName=ann&Password=TSKS1Usecret").status,
            403);
  EXPECT_EQ(m_server->LogInAttempts(), attempts);
  form.post = "UserName=ann&Password=wrong";
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed", form).status, 401);
  form.post = std::string(70 * 1024, 'x');
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed", form).status, 413);

  const std::string log = Log();
  EXPECT_NE(log.find("POST /w/kserver Login 200"), std::string::npos) << log;
  for (const std::string& secret : {std::string("TSKS1Usecret"), token, std::string("ann"), std::string("wrong")})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
}

TEST_F(KorwebHttp, HttpsCarriesPasswordsAndPublishing) {
  std::string reason;
  ASSERT_TRUE(korweb::KcPublishers::AddPublisher(m_folder.File("publishers"), "pub", "letmein", reason, kTestRounds));
  ASSERT_TRUE(m_publishers.Load(m_folder.File("publishers"), reason));
  Start(true);
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed&UserName=ann&Password=TSKS1Usecret").status,
            200);
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=SupportsRemotePublishing").status, 401);
  FetchOptions publisher;
  publisher.credentials = "pub:letmein";
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=SupportsRemotePublishing", publisher).status, 200);
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=GetRemoteDSNs", publisher).body, "A@B");

  publisher.hasPost = true;
  publisher.post = std::string("\x73\x2E\x6B\x6F\x72\x00\x52\x45", 8);
  publisher.headers = {"Content-Type: text/plain "};
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=CreateReplaceFile", publisher).status, 200);
  EXPECT_EQ(ReadFile(m_worldsPath + "/w/s.kor"), "RE");
  publisher.post = std::string("..\\x\0XX", 7);
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=CreateReplaceFile", publisher).status, 400);
  publisher.post = "no zero byte";
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=CreateReplaceFile", publisher).status, 400);
  publisher.credentials = "pub:wrong";
  publisher.post = std::string("t.kor\0XX", 8);
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=CreateReplaceFile", publisher).status, 401);
  EXPECT_FALSE(std::filesystem::exists(m_worldsPath + "/w/t.kor"));
  for (const auto& entry : std::filesystem::directory_iterator(m_worldsPath))
    EXPECT_EQ(entry.path().filename().string().rfind(".korweb-upload", 0), std::string::npos) << entry.path();
  EXPECT_EQ(Log().find("letmein"), std::string::npos);
}

TEST_F(KorwebHttp, AClientKilledMidPacketLeavesNothingBehind) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  m_options.sessionIdleMilliseconds = 60000;
  m_limits.workers = 2;
  m_limits.sweepMilliseconds = 1000;
  Start();
  const std::string token = Fetch(m_origin + kScenePath).Header("Korvane-SessionId");
  const Fetched opened =
      Fetch(m_origin + "/w/kserver?ReqType=Query&WorldName=demo&QueryName=Stalled&SessionId=" + token);
  ASSERT_EQ(opened.status, 200);
  EXPECT_EQ(PacketFiles(), 1u);

  // The client gives up while its packet is awaited, and goes away.
  FetchOptions impatient;
  impatient.timeoutMs = 300;
  const Fetched killed = Fetch(
      m_origin + "/w/kserver?ReqType=NextPacket&RequestId=" + opened.Header("Korvane-RequestId") + "&SessionId=" + token,
      impatient);
  EXPECT_EQ(killed.code, CURLE_OPERATION_TIMEDOUT);
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The sweeper and the packet waits both wait on the clock.
  while (clock->WaitingThreads() < 2 && std::chrono::steady_clock::now() < patience)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  clock->Advance(20000);   // the packet's wait runs out
  clock->Advance(45000);   // and the session's idle time
  while ((Dispatcher().Tokens().Count() != 0 || PacketFiles() != 0 || m_server->LiveSessions() != 0) &&
         std::chrono::steady_clock::now() < patience) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    clock->Advance(1000);
  }
  EXPECT_EQ(Dispatcher().Tokens().Count(), 0u);
  EXPECT_EQ(m_server->LiveSessions(), 0u);
  EXPECT_EQ(PacketFiles(), 0u);
  // Both workers serve again.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Fetch(m_origin + kScenePath).status, 200);
}

TEST(KorwebProgram, ServesUntilSigtermAndStopsCleanly) {
  korvane::test::ScopedTestFolder folder;
  WriteFile(folder.File("worlds/w/demo.kor"), "KORWORLD");
  const std::string program = std::string(KORVANE_BINARY_DIR) + "/bin/korweb";
  const std::string listen = "127.0.0.1:0";  // any free port; the log names it
  const std::string worldsFolder = folder.File("worlds");
  const std::string log = folder.File("korweb.log");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const char* argv[] = {program.c_str(), "--worlds",       worldsFolder.c_str(), "--listen",
                        listen.c_str(),  "--log-requests", nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  const std::string banner = "on http://127.0.0.1:";
  std::string origin;
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (origin.empty() && std::chrono::steady_clock::now() < patience) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string text = ReadFile(log);
    const size_t at = text.find(banner);
    if (at != std::string::npos) origin = "http://127.0.0.1:" + std::to_string(atoi(text.c_str() + at + banner.size()));
  }
  ASSERT_FALSE(origin.empty()) << ReadFile(log);
  EXPECT_EQ(Fetch(origin + "/w/demo.kor").body, "KORWORLD");
  // Without KorServer registered, requests that need it fail plainly.
  EXPECT_EQ(Fetch(origin + std::string(kScenePath)).status, 500);
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string text = ReadFile(log);
  EXPECT_NE(text.find("korweb: stopping (SIGTERM)"), std::string::npos) << text;
  EXPECT_NE(text.find("GET /w/demo.kor - 200"), std::string::npos) << text;
}

}  // namespace
}  // namespace korweb_test
