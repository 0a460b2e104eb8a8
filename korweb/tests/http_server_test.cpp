/*
 * Runs the web server on a loopback port and checks it from outside, through a libcurl client and,
 * where curl would send too well-formed a request, through plain sockets. Nearly every test sets
 * its limits, options, files or clock first, calls the fixture's Start(), sends requests to
 * m_origin, and then compares the replies with the counters of the data server behind it and with
 * the collected log. The server runs inside the test process, so its threads share the log string,
 * the clock and the file descriptor limit with the test. The last test differs: it starts the
 * built program as a child process and judges it by its log file, its replies and its exit status.
 */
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

#include <poll.h>
#include <sys/resource.h>

#include <chrono>
#include <set>
#include <thread>

#include "korweb/tests/http_fetch.h"
#include "korweb/tests/korweb_test_support.h"
#include "platform/inet/tests/support/scripted_http_server.h"
#include "platform/kernel/clock.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child gets
// the same environment as the test.
extern char** environ;

namespace korweb_test {
namespace KORVANE_FILE_NAMESPACE {

// Fewer rounds than a real file's keep the tests quick.
constexpr unsigned kTestRounds = 1000;

// Holds one in-process server and what it was started with. m_limits reaches the server in its
// constructor, so a test changes it before Start(); a later change has no effect on this path.
class KorwebHttp : public KorwebFixture {
 protected:
  // The server is stopped by hand because members die in reverse order: m_log and m_logLock go
  // before m_http, and the log callback uses both. m_http is null when a test ended before
  // Start(). The clock is taken away last, once the server has stopped, so that a ManualClock of
  // one test does not stay for the next.
  ~KorwebHttp() override {
    if (m_http) m_http->Stop();
    korvane::SetClock(nullptr);
  }

  // Makes, configures and starts the server, then builds m_origin. With https, a new certificate
  // and key are generated for this start.
  void Start(bool https = false) {
    korweb::KcServerEndpoint endpoint;
    if (https) {
      std::string fingerprint;
      korvane::testing::MakeCertificate(&endpoint.keyPem, &endpoint.certificatePem, &fingerprint);
    }
    m_http = std::make_unique<korweb::KcKorwebServer>(Dispatcher(), m_limits);
    m_http->SetUploadFolder(m_worlds.Root());
    // The callback locks because lines can come from the server's threads while the test reads
    // m_log through Log().
    m_http->SetLog([this](const std::string& line) {
      std::lock_guard<std::mutex> guard(m_logLock);
      m_log += line + "\n";
    });
    std::string reason;
    // A failed ASSERT leaves just this method, not the test that called it: the test goes on with
    // an empty m_origin, and its fetches then fail too.
    ASSERT_TRUE(m_http->Start(endpoint, reason)) << reason;
    // The port is asked for after the start, since the endpoint above names none.
    m_origin = std::string(https ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_http->Port());
  }

  // Gives a copy made under the lock, so a caller can search it while the server goes on logging.
  // Lines that come later need a new call.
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

// SessionId=-1 stands for a request that brings no session of its own.
constexpr char kScenePath[] = "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1&Version=4.0";

// Takes the plain paths of the server in turn: a scene, a query, a world file, the version
// replies, and then requests refused for their path or their size.
TEST_F(KorwebHttp, SceneOverHttpGivesTheFileAndLeavesNoSession) {
  Start();
  FetchOptions binary;
  binary.headers = {"Encode: binary/WIN32"};
  const Fetched first = Fetch(m_origin + kScenePath, binary);
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.body, std::string(20 * 1024, 'S'));
  EXPECT_EQ(first.Header("Korvane-SessionId"), "");
  // One session was created and none is alive: the scene got a session for its own duration, and
  // the reply named no token for it. The query below does get a token, as its later packets must
  // find the session.
  EXPECT_EQ(m_server->SessionsCreated(), 1);
  EXPECT_EQ(m_server->LiveSessions(), 0u);
  const Fetched query = Fetch(m_origin + "/w/kserver?ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=-1");
  const std::string token = query.Header("Korvane-SessionId");
  EXPECT_TRUE(korweb::IsSessionTokenForm(token)) << query.headers;

  EXPECT_EQ(Fetch(m_origin + "/w/demo.kor").body, "KORWORLD demo");
  EXPECT_EQ(Fetch(m_origin + "/w/kserver").Header("SupportsJava"), "false");
  EXPECT_EQ(Fetch(m_origin + "/w/kserver.dll?").Header("KorvaneServerMajorVersion"), "4");
  // A parent folder is tried plain, percent-encoded and inside a parameter. The first reaches the
  // server unchanged because Fetch sets CURLOPT_PATH_AS_IS; otherwise curl would fold "/../" away
  // before sending.
  for (const char* path : {"/../kserver", "/w/%2e%2e/kserver", "/w/kserver?ReqType=Scene&WorldName=../demo&SessionId=-1"})
    EXPECT_EQ(Fetch(m_origin + path).status, 400) << path;
  EXPECT_EQ(Fetch(m_origin + "/w/notes.txt").status, 404);
  // 17 * 1024 = 17,408 bytes of padding in just two parameters, so it is the length of the address
  // that gives 414 and not the number of parameters.
  const Fetched tooLong = Fetch(m_origin + "/w/kserver?ReqType=KeepAlive&Pad=" + std::string(17 * 1024, 'x'));
  EXPECT_EQ(tooLong.status, 414);
  FetchOptions bigHeaders;
  // Twenty lines of a little over 1,000 bytes each make about 20 KB of headers, while the address
  // stays short: the answer is 431 and not 414.
  for (int i = 0; i < 20; ++i) bigHeaders.headers.push_back("X-Pad-" + std::to_string(i) + ": " + std::string(1000, 'h'));
  EXPECT_EQ(Fetch(m_origin + "/w/demo.kor", bigHeaders).status, 431);
  EXPECT_EQ(Log().find(token), std::string::npos) << Log();
}

// Bytes written straight to the server's socket; the reply's first line.
std::string RawExchange(int port, const std::string& bytes) {
  // Sends the bytes as they are, which curl would not do for a damaged request, and collects the
  // reply until the server closes or is silent for two seconds. An empty result means the
  // connection brought no bytes back.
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
  // Closes the sending side and leaves the reading side open. A server that still waits for body
  // bytes then sees their end, as with the request that announces 5 bytes and brings 2.
  shutdown(fd, SHUT_WR);
  // The time limit makes read() return -1 after two quiet seconds, which ends the loop below;
  // without it a connection left open would hang the test.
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
  // Each entry breaks one thing: the request line, a percent escape in the address, the body's
  // length, a percent escape in the form, the method, and a header line without a colon.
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
    // The blanks around 200 match the status in a reply's first line. A connection closed without
    // a reply passes as well, since what counts here is that nothing damaged succeeds.
    EXPECT_EQ(line.find(" 200 "), std::string::npos) << bytes << " gave " << line;
  }
  EXPECT_EQ(Fetch(m_origin + "/w/demo.kor").status, 200);
  // Two of the damaged requests name Login, and neither may get as far as a log-in attempt.
  EXPECT_EQ(m_server->LogInAttempts(), 0);
}

TEST_F(KorwebHttp, LogInOverHttpOnlyWithAPostBodyAndTheLogKeepsNoSecret) {
  Start();
  FetchOptions form = FormPost("UserName=ann&Password=TSKS1Usecret");
  const Fetched posted = Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed", form);
  ASSERT_EQ(posted.status, 200) << posted.body;
  const std::string token = posted.Header("Korvane-SessionId");
  EXPECT_TRUE(korweb::IsSessionTokenForm(token));
  // The count is kept so that the next request can show it was refused before any attempt: the
  // password stands in the address, and the 403 must leave the count as it was.
  const int attempts = m_server->LogInAttempts();
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed&UserName=ann&Password=TSKS1Usecret").status,
            403);
  EXPECT_EQ(m_server->LogInAttempts(), attempts);
  form.post = "UserName=ann&Password=wrong";
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed", form).status, 401);
  // 70 * 1024 = 71,680 bytes is past what the server takes as a form, so 413 comes instead of the
  // 401 of a wrong password.
  form.post = std::string(70 * 1024, 'x');
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed", form).status, 413);

  const std::string log = Log();
  EXPECT_NE(log.find("POST /w/kserver Login 200"), std::string::npos) << log;
  // These are searches for bare substrings: a log text with a word such as "channel" would fail
  // the test too, as it holds "ann". Keep that in mind when the wording of a log line changes.
  for (const std::string& secret : {std::string("TSKS1Usecret"), token, std::string("ann"), std::string("wrong")})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
}

TEST_F(KorwebHttp, HttpsCarriesPasswordsAndPublishing) {
  std::string reason;
  // AddPublisher writes the entry to the file and Load reads it back, so both must come before the
  // server starts to check credentials. The small round count goes in here to keep the password
  // hashing quick.
  ASSERT_TRUE(korweb::KcPublishers::AddPublisher(m_folder.File("publishers"), "pub", "letmein", reason, kTestRounds));
  ASSERT_TRUE(m_publishers.Load(m_folder.File("publishers"), reason));
  Start(true);
  // The same address with the password in it gives 403 over plain http, in the test before this
  // one.
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed&UserName=ann&Password=TSKS1Usecret").status,
            200);
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=SupportsRemotePublishing").status, 401);
  FetchOptions publisher;
  publisher.credentials = "pub:letmein";
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=SupportsRemotePublishing", publisher).status, 200);
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=GetRemoteDSNs", publisher).body, "A@B");

  publisher.hasPost = true;
  // The length is passed because the body holds a zero byte, at which a string built from the bare
  // literal would end.
  publisher.post = std::string("\x73\x2E\x6B\x6F\x72\x00\x52\x45", 8);
  // Replaces the form type that curl gives a POST by default. The blank at the end is part of the
  // test: the type must be accepted with it.
  publisher.headers = {"Content-Type: text/plain "};
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=CreateReplaceFile", publisher).status, 200);
  EXPECT_EQ(ReadFile(m_worldsPath + "/w/s.kor"), "RE");
  // A name that leads out of the folder with a backslash is refused like one with a slash. The 7
  // counts four bytes of name, the zero byte and two of content.
  publisher.post = std::string("..\\x\0XX", 7);
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=CreateReplaceFile", publisher).status, 400);
  publisher.post = "no zero byte";
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=CreateReplaceFile", publisher).status, 400);
  publisher.credentials = "pub:wrong";
  // The body is a file name, a zero byte and the content: 5 + 1 + 2 = 8 bytes. It is well formed,
  // so the 401 comes from the password alone, and the file must not appear.
  publisher.post = std::string("t.kor\0XX", 8);
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=CreateReplaceFile", publisher).status, 401);
  EXPECT_FALSE(std::filesystem::exists(m_worldsPath + "/w/t.kor"));
  // After one good and several refused uploads no temporary file may be left directly in the
  // worlds folder. rfind(..., 0) gives npos when the name does not start with the prefix.
  for (const auto& entry : std::filesystem::directory_iterator(m_worldsPath))
    EXPECT_EQ(entry.path().filename().string().rfind(".korweb-upload", 0), std::string::npos) << entry.path();
  EXPECT_EQ(Log().find("letmein"), std::string::npos);
}

TEST_F(KorwebHttp, AClientKilledMidPacketLeavesNothingBehind) {
  auto clock = std::make_shared<korvane::ManualClock>();
  // The clock goes in before Start(), so that the server's waits run on it from the beginning. It
  // moves just when the test advances it.
  korvane::SetClock(clock);
  m_options.sessionIdleMilliseconds = 60000;
  m_limits.workers = 2;
  m_limits.sweepMilliseconds = 1000;
  Start();
  const Fetched opened = Fetch(m_origin + "/w/kserver?ReqType=Query&WorldName=demo&QueryName=Stalled&SessionId=-1");
  ASSERT_EQ(opened.status, 200);
  const std::string token = opened.Header("Korvane-SessionId");
  // One packet file exists now, so the zero at the end shows that it was removed and not that
  // there was none.
  EXPECT_EQ(PacketFiles(), 1u);

  // The client gives up while its packet is awaited, and goes away.
  FetchOptions impatient;
  // curl's limit runs in real time while the server's wait stands on the manual clock, so the
  // client is the one that gives up first.
  impatient.timeoutMs = 300;
  const Fetched killed = Fetch(
      m_origin + "/w/kserver?ReqType=NextPacket&RequestId=" + opened.Header("Korvane-RequestId") + "&SessionId=" + token,
      impatient);
  EXPECT_EQ(killed.code, CURLE_OPERATION_TIMEDOUT);
  // This limit is in real time, as the manual clock would not move by itself. The loop below waits
  // for both threads first: a wait that began after the clock was advanced would count from the
  // later time and miss the step.
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The sweeper and the packet waits both wait on the clock.
  while (clock->WaitingThreads() < 2 && std::chrono::steady_clock::now() < patience)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  clock->Advance(20000);   // the packet's wait runs out
  clock->Advance(45000);   // and the session's idle time
  // Each turn moves the clock by one sweep interval, which wakes the sweeper again. The two steps
  // above make 65 s, past the 60 s of idle time; if that time counts from the end of the packet's
  // wait, the 45 s fall 15 s short and these turns make them up.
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

// The head's parts: tags in order, each closed (void elements aside), under
// a doctype; false with what is wrong.
bool WellFormedHtml(const std::string& page, std::string& wrong) {
  if (page.rfind("<!DOCTYPE html>", 0) != 0) {
    wrong = "no doctype";
    return false;
  }
  // Elements that have no closing tag; they are skipped, so they never wait on the stack.
  static const std::set<std::string> kVoid = {"meta", "br", "hr", "img", "link", "input"};
  std::vector<std::string> open;
  // Starts at 1 to pass the "<" of the doctype. Each further "<" counts as the start of a tag, so
  // one left unescaped in a text shows up as an error here.
  for (size_t at = page.find('<', 1); at != std::string::npos; at = page.find('<', at + 1)) {
    const size_t end = page.find('>', at);
    if (end == std::string::npos) {
      wrong = "a tag without its end";
      return false;
    }
    const bool closing = page[at + 1] == '/';
    const size_t nameStart = at + (closing ? 2 : 1);
    // The name ends at a blank or at ">": "<a href=...>" gives "a", and "</h2>", read from two
    // characters on, gives "h2". A tag written "<br/>" would give "br/", which is not among the
    // void names.
    const std::string name = page.substr(nameStart, page.find_first_of(" >", nameStart) - nameStart);
    if (kVoid.count(name)) continue;
    if (!closing) {
      open.push_back(name);
    } else if (open.empty() || open.back() != name) {
      wrong = "</" + name + "> closes " + (open.empty() ? std::string("nothing") : "<" + open.back() + ">");
      return false;
    } else {
      open.pop_back();
    }
  }
  // Whatever is still on the stack was opened and not closed; the innermost one is reported.
  if (!open.empty()) wrong = "<" + open.back() + "> is never closed";
  return open.empty();
}

TEST_F(KorwebHttp, FoldersAnswerAnIndexOfTheirWorlds) {
  WriteFile(m_worldsPath + "/w/walk/walk.kwa", "ACCESS");
  WriteFile(m_worldsPath + "/w/walk/Trail.qry", "QUERY");
  WriteFile(m_worldsPath + "/w/walk/.Hidden.qry", "QUERY");
  // A world whose name is itself a tag. It must show as &lt;b&gt; in the text and as %3Cb%3E in an
  // address, two different escapes of one name.
  WriteFile(m_worldsPath + "/w/<b>.kor", "KORWORLD");
  Start();
  for (const char* path : {"/", "/w/"}) {
    const Fetched index = Fetch(m_origin + path);
    ASSERT_EQ(index.status, 200) << path;
    EXPECT_EQ(index.Header("Content-Type"), "text/html; charset=utf-8");
    std::string wrong;
    EXPECT_TRUE(WellFormedHtml(index.body, wrong)) << path << ": " << wrong << "\n" << index.body;
    // Every address is absolute, so that an example line runs as it stands.
    const std::string self = m_origin;
    for (const std::string& shown :
         {std::string("<h2>demo</h2>"), "href=\"" + self + "/w/demo.kor\"", std::string("<h2>walk</h2>"),
          std::string("Trail:"), "href=\"" + self + "/w/kserver?ReqType=Query&amp;WorldName=walk&amp;QueryName=Trail&amp;SessionId=-1\"",
          "'" + self + "/w/kserver?ReqType=NextPacket", "'" + self + "/w/kserver?ReqType=Login",
          "'" + self + "/w/kserver?ReqType=Logoff", std::string("<h2>&lt;b&gt;</h2>"),
          "href=\"" + self + "/w/%3Cb%3E.kor\""})
      EXPECT_NE(index.body.find(shown), std::string::npos) << path << " lacks " << shown << "\n" << index.body;
    EXPECT_EQ(index.body.find("Hidden"), std::string::npos);
    // A quote directly before "/w/" would be an example line without its origin.
    EXPECT_EQ(index.body.find("'/w/"), std::string::npos) << index.body;
  }
  const Fetched nowhere = Fetch(m_origin + "/nowhere/");
  EXPECT_EQ(nowhere.status, 404);
  EXPECT_EQ(nowhere.body.find("<h2>"), std::string::npos);
  EXPECT_EQ(Fetch(m_origin + "/w/demo.kor/").status, 404);
  EXPECT_EQ(Fetch(m_origin + "//").status, 400);
}

// Queries and forms decode "+" as a blank, as browsers and curl write
// them; "%2B" is a plus.
TEST_F(KorwebHttp, APlusInAQueryOrFormIsABlank) {
  WriteFile(m_worldsPath + "/w/a b.png", "BLANK");
  // The two names differ just in the blank and the plus, so the body that comes back tells how the
  // name was decoded.
  WriteFile(m_worldsPath + "/w/a+b.png", "PLUS");
  m_server->AddUser("a b", "p q+");
  std::string reason;
  // The statement is allowed for this world in exactly the text that should come out of the
  // decoding, so a "+" left in place would not match it.
  ASSERT_TRUE(korweb::KcStatementAllowances(m_options.statementsFile)
                  .Allow(m_worlds.Root() + "/w/demo.kor", {"INSERT INTO T VALUES (1)"}, reason))
      << reason;
  Start();
  const std::string image = m_origin + "/w/kserver?ReqType=Image&WorldName=demo&SessionId=-1&ImageName=";
  EXPECT_EQ(Fetch(image + "a+b.png").body, "BLANK");
  EXPECT_EQ(Fetch(image + "a%2Bb.png").body, "PLUS");
  const Fetched statement = Fetch(m_origin + "/w/kserver?ReqType=ExecuteSQL&WorldName=demo&ConnName=Demo&SessionId=-1"
                                             "&Statement=INSERT+INTO+T+VALUES+(1)");
  EXPECT_EQ(statement.status, 200) << statement.body;
  EXPECT_EQ(m_server->LastStatement(), "INSERT INTO T VALUES (1)");
  // 1.23457e%2B06 is the number 1.23457e+06. With a bare "+" it would decode to "1.23457e 06",
  // which is no longer one number.
  const Fetched box = Fetch(m_origin +
                            "/w/kserver?ReqType=SpatialQuery&WorldName=demo&QueryName=Orders&IndexColumn=X&Left=0&"
                            "Top=0&Right=1.23457e%2B06&Bottom=1&SessionId=-1");
  EXPECT_EQ(box.status, 200) << box.body;
  const Fetched login = Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed", FormPost("UserName=a+b&Password=p+q%2B"));
  EXPECT_EQ(login.status, 200) << login.body;
}

// Requests that closed their connection with no answer at all get their
// status: a query of a thousand parameters (libmicrohttpd's own parsing
// filled the connection's memory), a chunked form past its limit, and a
// name with a zero byte (which read as the name before it).
TEST_F(KorwebHttp, OversizeAndZeroByteRequestsAreAnswered) {
  Start();
  std::string many = "/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1";
  for (int i = 0; i < 1000; ++i) many += "&a=" + std::to_string(i % 10);
  // Guards the test's own meaning: 69 bytes and 1,000 times 4 make 4,069, well under 16 KiB, so
  // the 414 below is for the number of parameters and not for the length.
  ASSERT_LT(many.size(), 16u * 1024);
  const Fetched parameters = Fetch(m_origin + many);
  // A connection closed without an answer gives an error code and status 0; checking the code
  // first names that case in the output.
  EXPECT_EQ(parameters.code, CURLE_OK) << curl_easy_strerror(parameters.code);
  EXPECT_EQ(parameters.status, 414);
  EXPECT_NE(parameters.body.find("too many parameters"), std::string::npos) << parameters.body;

  FetchOptions chunked = FormPost("UserName=ann&Pad=" + std::string(70 * 1024, 'x'));
  // Sent in chunks, the body comes with no Content-Length, so the server cannot refuse it by an
  // announced size and has to notice the limit while the body arrives.
  chunked.headers.push_back("Transfer-Encoding: chunked");
  const Fetched form = Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed", chunked);
  EXPECT_EQ(form.code, CURLE_OK) << curl_easy_strerror(form.code);
  EXPECT_EQ(form.status, 413);
  // 12 + 300 * 4 = 1,212 bytes: small as a body, but 301 fields, so this 413 is for their number.
  chunked.post = "UserName=ann";
  for (int i = 0; i < 300; ++i) chunked.post += "&p=1";
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed", chunked).status, 413);
  EXPECT_EQ(m_server->LogInAttempts(), 0);

  for (const char* named :
       {"ReqType=Image&WorldName=demo&ImageName=logo.png%00&SessionId=-1",
        "ReqType=Image&WorldName=demo&ImageName=logo%00.png&SessionId=-1",
        "ReqType=Scene&WorldName=demo%00&SceneName=Scene1&SessionId=-1",
        "ReqType=Scene&WorldName=demo&SceneName=Scene1%00.x&SessionId=-1",
        "ReqType=Query&WorldName=demo&QueryName=Orders%00&SessionId=-1",
        "ReqType=Image%00&WorldName=demo&ImageName=logo.png&SessionId=-1"}) {
    const Fetched refused = Fetch(m_origin + "/w/kserver?" + named);
    EXPECT_EQ(refused.status, 400) << named;
  }
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed",
                  FormPost("UserName=ann%00&Password=TSKS1Usecret"))
                .status,
            400);
  EXPECT_EQ(Fetch(m_origin + "/w/demo.kor%00.html").status, 400);
  // The same image without a zero byte is served, so the refusals above were for that byte and not
  // for the rest of the request.
  EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=Image&WorldName=demo&ImageName=logo.png&SessionId=-1").body,
            "PNGBYTES");
}

// A NextPacket whose packet is not ready waits holding no worker: with two
// workers and six such waits, a scene still comes at once.
TEST_F(KorwebHttp, AwaitedPacketsHoldNoWorker) {
  m_limits.workers = 2;
  m_options.nextPacketWaitMilliseconds = 2000;
  Start();
  std::vector<std::string> nexts;
  for (int session = 0; session < 2; ++session) {
    // The first query of each round opens a session and the next two join it by its token: two
    // sessions with three awaited packets each, six in all.
    std::string token = "-1";
    for (int query = 0; query < 3; ++query) {
      const Fetched opened =
          Fetch(m_origin + "/w/kserver?ReqType=Query&WorldName=demo&QueryName=Stalled&SessionId=" + token);
      ASSERT_EQ(opened.status, 200);
      if (query == 0) token = opened.Header("Korvane-SessionId");
      nexts.push_back(m_origin + "/w/kserver?ReqType=NextPacket&RequestId=" + opened.Header("Korvane-RequestId") +
                      "&SessionId=" + token);
    }
  }
  // Given its full size before the threads start, so each one writes an element of its own and
  // needs no lock. The vector must not grow until they are joined.
  std::vector<long> statuses(nexts.size());
  std::vector<std::thread> waiting;
  for (size_t i = 0; i < nexts.size(); ++i)
    waiting.emplace_back([&, i] { statuses[i] = Fetch(nexts[i]).status; });
  // Gives the six requests time to reach the server and begin to wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(Fetch(m_origin + kScenePath).status, 200);
  // One second lies below the two of a packet's wait. If the waits held both workers, the scene
  // would come only as they ran out, about 1.7 s from here.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1000));
  for (std::thread& thread : waiting) thread.join();
  // 202 is the answer when the wait ends with the packet still not ready.
  for (long status : statuses) EXPECT_EQ(status, 202);
}

// A socket of our own: connected to the server (from a loopback address of
// our choice), not blocking.
int OpenSocket(int port, const char* from = nullptr) {
  // Not blocking, so connect() returns before the connection stands and thousands can be opened in
  // a row. Results are not checked here, and the caller closes the socket.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  if (from) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  return fd;
}

// Sends `head` and then `drip` a byte every 200 ms until the server closes
// the connection or 6 s passed: how long it stayed open.
std::chrono::milliseconds Trickle(int port, const std::string& head, const std::string& drip) {
  const int fd = OpenSocket(port);
  // The connection may still be under way; the socket becomes writable once it stands, and the
  // time is taken from there.
  pollfd ready{fd, POLLOUT, 0};
  poll(&ready, 1, 2000);
  const auto start = std::chrono::steady_clock::now();
  (void)!send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  for (size_t i = 0; std::chrono::steady_clock::now() - start < std::chrono::seconds(6); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    char byte;
    // 0 means that the server closed its side. With nothing to read the call gives -1 at once, and
    // the dripping goes on.
    if (recv(fd, &byte, 1, MSG_DONTWAIT) == 0) break;
    // The drip repeats from its start when it runs out. MSG_NOSIGNAL turns a write to a closed
    // connection into an error instead of a SIGPIPE that would end the test program; EAGAIN is
    // just a full buffer and not a close.
    if (send(fd, &drip[i % drip.size()], 1, MSG_NOSIGNAL) < 0 && errno != EAGAIN) break;
  }
  close(fd);
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// A byte a second kept the connection's idle time from running out: a
// request's head and a form now have deadlines of their own, and others are
// answered meanwhile.
TEST_F(KorwebHttp, SlowHeadsAndFormsAreCutAtTheirDeadlines) {
  m_limits.headSeconds = 1;
  m_limits.formSeconds = 1;
  Start();
  // Each is written by one thread and read after that thread is joined. Neither request can
  // complete: the head's drip has no empty line, and the form gets some 30 of its 100 bytes in the
  // 6 s.
  std::chrono::milliseconds head{0}, form{0};
  std::thread slowHead([&] { head = Trickle(m_http->Port(), "GET /w/demo.kor HTTP/1.1\r\nHost: x\r\n", "X-Slow: a\r\n"); });
  std::thread slowForm([&] {
    form = Trickle(m_http->Port(),
                   "POST /w/kserver?ReqType=Login&WorldName=closed HTTP/1.1\r\nHost: x\r\n"
                   "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100\r\n\r\n",
                   "UserName=ann&");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(Fetch(m_origin + "/w/demo.kor").status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1000));
  slowHead.join();
  slowForm.join();
  // Three seconds lie between the deadline of one second and the six after which Trickle gives up
  // by itself, so passing means that the server cut the connection.
  EXPECT_LT(head, std::chrono::milliseconds(3000));
  EXPECT_LT(form, std::chrono::milliseconds(3000));
  EXPECT_EQ(m_server->LogInAttempts(), 0);
}

// A client at the address asks for a world file: it must be answered, and
// within a second.
void ExpectAnsweredAtOnce(const std::string& origin, const char* from) {
  FetchOptions newcomer;
  newcomer.fromAddress = from;
  // Longer than the one second allowed, so a late answer is still received and fails for its time
  // and not for its status.
  newcomer.timeoutMs = 5000;
  const auto asked = std::chrono::steady_clock::now();
  const Fetched answered = Fetch(origin + "/w/demo.kor", newcomer);
  EXPECT_EQ(answered.status, 200) << curl_easy_strerror(answered.code);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1000));
}

// 2,000 idle sockets from one address take at most its share of the
// connections; a client at another address is answered at once.
TEST_F(KorwebHttp, IdleSocketsFromOneAddressLockNobodyOut) {
  // The server is in this process, so the connections it accepts use descriptors as well, on top
  // of the 2,000 sockets opened here.
  ASSERT_TRUE(EnoughFiles(2200)) << "too few file descriptors for the test";
  Start();
  std::vector<int> idle;
  for (int i = 0; i < 2000; ++i) idle.push_back(OpenSocket(m_http->Port()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ExpectAnsweredAtOnce(m_origin, "127.0.0.2");
  for (int fd : idle) close(fd);
}

// The lines of a log that hold a text.
size_t LinesWith(const std::string& log, const std::string& text) {
  size_t count = 0;
  // Counts places and not lines; the two agree as long as the text stands at most once in a line.
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
  return count;
}

// 1,000 idle heads from ten addresses fill the connections but the share
// kept for addresses with none yet: an eleventh is answered at once, and
// the refusals give one log line per address.
TEST_F(KorwebHttp, IdleHeadsFromTenAddressesLeaveRoomForAnEleventh) {
  ASSERT_TRUE(EnoughFiles(1300)) << "too few file descriptors for the test";
  Start();
  std::vector<int> idle;
  for (int i = 0; i < 1000; ++i)
    idle.push_back(OpenSocket(m_http->Port(), ("127.0.0." + std::to_string(2 + i % 10)).c_str()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ExpectAnsweredAtOnce(m_origin, "127.0.0.12");
  for (int fd : idle) close(fd);
  const std::string log = Log();
  for (int i = 2; i < 12; ++i)
    EXPECT_LE(LinesWith(log, "refused connections from 127.0.0." + std::to_string(i) + ":"), 1u) << log;
  // The library's own message about its limit must not reach the log, where it would come once for
  // each refusal.
  EXPECT_EQ(LinesWith(log, "Server reached connection limit"), 0u) << log;
}

// When every connection is taken, a newcomer's connection closes the one
// that has waited longest for a request's head.
TEST_F(KorwebHttp, AtTheLimitTheOldestIdleHeadMakesRoom) {
  // With 2 of the 8 places reserved, one address can fill the other 6. Its own limit is set to 8
  // so that it does not take part.
  m_limits.connections = 8;
  m_limits.connectionsReserved = 2;
  m_limits.connectionsPerAddress = 8;
  Start();
  std::vector<int> idle;
  for (int i = 0; i < 6; ++i) idle.push_back(OpenSocket(m_http->Port(), "127.0.0.2"));
  for (int i = 0; i < 2; ++i) idle.push_back(OpenSocket(m_http->Port(), ("127.0.0." + std::to_string(3 + i)).c_str()));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ExpectAnsweredAtOnce(m_origin, "127.0.0.5");
  // The first socket was the oldest: the server closed it.
  pollfd closed{idle[0], POLLIN, 0};
  EXPECT_EQ(poll(&closed, 1, 2000), 1);
  char byte;
  // 0 is an orderly close by the server, not stray data that would also have woken poll.
  EXPECT_EQ(recv(idle[0], &byte, 1, 0), 0);
  // An address that holds connections gets none of the reserve.
  FetchOptions holder;
  holder.fromAddress = "127.0.0.3";
  holder.timeoutMs = 3000;
  EXPECT_NE(Fetch(m_origin + "/w/demo.kor", holder).status, 200);
  for (int fd : idle) close(fd);
}

// Refused connections are counted, not logged one by one: one line at the
// first, then one a minute with the count; no raw line of the library.
TEST_F(KorwebHttp, RefusedConnectionsGiveOneLogLineAMinute) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  m_limits.connectionsPerAddress = 4;
  Start();
  // Each round opens 40 sockets with 4 allowed, so there are many refusals. The manual clock
  // stands still, so both rounds fall into the same minute and give one line.
  for (int round = 0; round < 2; ++round) {
    std::vector<int> sockets;
    for (int i = 0; i < 40; ++i) sockets.push_back(OpenSocket(m_http->Port()));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int fd : sockets) close(fd);
  }
  std::string log = Log();
  EXPECT_EQ(LinesWith(log, "refused connections from 127.0.0.1:"), 1u) << log;
  EXPECT_EQ(LinesWith(log, "warning: refused connections from 127.0.0.1: it holds its limit"), 1u) << log;
  clock->Advance(60000);
  // The summary line is written by the server after the clock has moved, so the test looks for it
  // again and again, with a limit in real time.
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (LinesWith(Log(), "more times in the last minute)") == 0 && std::chrono::steady_clock::now() < patience)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  log = Log();
  // The total of two is the first line and the summary; the next check finds the count in just one
  // of them.
  EXPECT_EQ(LinesWith(log, "refused connections from 127.0.0.1:"), 2u) << log;
  EXPECT_EQ(LinesWith(log, "more times in the last minute)"), 1u) << log;
  EXPECT_EQ(LinesWith(log, "connection limit"), 0u) << log;
}

// Over plain http a password reaches only a loopback listener, unless the
// server is told to allow it.
TEST_F(KorwebHttp, PlainHttpLogInsNeedALoopbackListener) {
  FetchOptions form;
  form.hasPost = true;
  form.post = "UserName=ann&Password=TSKS1Usecret";
  form.headers = {"Content-Type: application/x-www-form-urlencoded"};
  // Each turn starts a server of its own, since the fixture's Start() gives no address to set.
  // Both use the same dispatcher, so the attempts add up.
  for (const bool allowed : {false, true}) {
    m_limits.allowPlainLogin = allowed;
    korweb::KcServerEndpoint everywhere;
    everywhere.address = "0.0.0.0";
    korweb::KcKorwebServer server(Dispatcher(), m_limits);
    server.SetLog([](const std::string&) {});
    std::string reason;
    ASSERT_TRUE(server.Start(everywhere, reason)) << reason;
    const Fetched login =
        Fetch("http://127.0.0.1:" + std::to_string(server.Port()) + "/w/kserver?ReqType=Login&WorldName=closed", form);
    EXPECT_EQ(login.status, allowed ? 200 : 403) << login.body;
    if (!allowed) {
      EXPECT_EQ(login.body, "A password needs https");
    }
    server.Stop();
  }
  // The refused turn made no attempt; the one counted is from the turn that allows it.
  EXPECT_EQ(m_server->LogInAttempts(), 1);
}

// Checks the whole program from its command line to its exit: the start, the clearing of old
// uploads, some replies, and a stop by signal.
TEST(KorwebProgram, ServesUntilSigtermAndStopsCleanly) {
  korvane::test::ScopedTestFolder folder;
  WriteFile(folder.File("worlds/w/demo.kor"), "KORWORLD");
  // Uploads a killed server left half-written go when it starts again.
  WriteFile(folder.File("worlds/.korweb-upload-AbC123"), "half");
  WriteFile(folder.File("worlds/w/.korweb-upload-XyZ789"), "half");
  const std::string program = std::string(KORVANE_BINARY_DIR) + "/bin/korweb";
  const std::string listen = "127.0.0.1:0";  // any free port; the log names it
  const std::string worldsFolder = folder.File("worlds");
  const std::string log = folder.File("korweb.log");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard error goes to the file, which is where the test finds the port and, at
  // the end, the messages.
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const char* argv[] = {program.c_str(), "--worlds",       worldsFolder.c_str(), "--listen",
                        listen.c_str(),  "--log-requests", nullptr};
  pid_t pid = 0;
  // posix_spawn returns the error number itself, 0 for success. The argument list ends with a null
  // pointer, and its strings belong to the locals above.
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  const std::string banner = "on http://127.0.0.1:";
  std::string origin;
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (origin.empty() && std::chrono::steady_clock::now() < patience) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string text = ReadFile(log);
    const size_t at = text.find(banner);
    // atoi reads the digits right after the banner and stops at the first other character, which
    // gives the port that the system chose.
    if (at != std::string::npos) origin = "http://127.0.0.1:" + std::to_string(atoi(text.c_str() + at + banner.size()));
  }
  ASSERT_FALSE(origin.empty()) << ReadFile(log);
  EXPECT_EQ(Fetch(origin + "/w/demo.kor").body, "KORWORLD");
  // Without KorServer registered, requests that need it fail plainly; the
  // log says why, with the line that mends it.
  EXPECT_EQ(Fetch(origin + std::string(kScenePath)).status, 500);
  EXPECT_EQ(Fetch(origin + "/w/kserver?ReqType=Login&WorldName=demo", FormPost("UserName=ann&Password=x")).status, 500);
  kill(pid, SIGTERM);
  int status = 0;
  // Waiting for the end also means that the log is complete when it is read below.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // False for a process killed by the signal itself, so this shows that the program caught SIGTERM
  // and ended by its own exit.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string text = ReadFile(log);
  EXPECT_NE(text.find("korweb: stopping (SIGTERM)"), std::string::npos) << text;
  EXPECT_NE(text.find("GET /w/demo.kor - 200"), std::string::npos) << text;
  // The two are the files put in before the start, one in the worlds folder and one in its
  // subfolder w, so the clearing goes below the top folder.
  EXPECT_NE(text.find("removed 2 unfinished uploads"), std::string::npos) << text;
  EXPECT_NE(text.find("error: the world data server cannot be created"), std::string::npos) << text;
  EXPECT_NE(text.find("korreg register " + std::string(KORVANE_BINARY_DIR) + "/bin/libkorserver.so"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("error: a log-in to w/demo.kor failed"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(folder.File("worlds/.korweb-upload-AbC123")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("worlds/w/.korweb-upload-XyZ789")));
}

}  // namespace
}  // namespace korweb_test
