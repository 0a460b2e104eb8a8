// The server behind load balancers: the trusted proxies' forwarded
// addresses (X-Forwarded-For, PROXY protocol v2) in the limits, the log and
// the sessions; a forwarded header from anyone else ignored; refusals that
// answer 503 and say when to ask again; the server's name in each answer.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "korweb/proxy_header.h"
#include "korweb/server.h"
#include "korweb/tests/http_fetch.h"
#include "korweb/tests/korweb_test_support.h"
#include "korweb/trusted_proxies.h"

namespace korweb_test {
namespace KORVANE_FILE_NAMESPACE {

TEST(TrustedProxies, TheClientIsTheLastAddressNoTrustedProxyWrote) {
  korweb::KcTrustedProxies proxies;
  std::string reason;
  ASSERT_TRUE(proxies.Add("127.0.0.1", reason));
  ASSERT_TRUE(proxies.Add("10.0.0.0/8", reason));
  ASSERT_TRUE(proxies.Add("fd00::/8", reason));
  for (const char* bad : {"", "10.0.0.0/33", "fd00::/129", "10.0.0.0/", "10.0.0.0/x", "host", "1.2.3.4/8/8"})
    EXPECT_FALSE(korweb::KcTrustedProxies().Add(bad, reason)) << bad;
  EXPECT_TRUE(proxies.Trusts("10.200.1.1"));
  EXPECT_TRUE(proxies.Trusts("::ffff:10.1.1.1")) << "an IPv4 address mapped into IPv6";
  EXPECT_TRUE(proxies.Trusts("fd12::1"));
  EXPECT_FALSE(proxies.Trusts("11.0.0.1"));
  EXPECT_FALSE(proxies.Trusts("fe80::1"));
  const struct {
    const char* forwarded;
    const char* client;
  } cases[] = {
      {"", "127.0.0.1"},                                   // no header: the proxy is the client
      {"203.0.113.9", "203.0.113.9"},                      // one proxy
      {"203.0.113.9, 10.0.0.2", "203.0.113.9"},            // two proxies we trust
      {"198.51.100.1, 203.0.113.9, 10.0.0.2", "203.0.113.9"},  // the client's own entry is not believed
      {"10.0.0.5, 10.0.0.2", "10.0.0.5"},                  // every entry a proxy: the first
      {"203.0.113.9:4711", "203.0.113.9"},                 // with a port
      {"[2001:db8::1]:443", "2001:db8::1"},
      {"2001:DB8:0::1", "2001:db8::1"},                    // canonical text
      {"::ffff:203.0.113.9", "203.0.113.9"},
      {"unknown", "127.0.0.1"},                            // damage at the end: the peer
      {"203.0.113.9, garbage, 10.0.0.2", "10.0.0.2"},      // damage stops the walk
      {" ,203.0.113.9 , ", "203.0.113.9"},
  };
  for (const auto& c : cases) EXPECT_EQ(proxies.ClientOf("127.0.0.1", c.forwarded), c.client) << c.forwarded;
  EXPECT_EQ(korweb::CanonicalAddress("[::1"), "");
  EXPECT_EQ(korweb::CanonicalAddress("[::1]x"), "");
}

// PROXY v2 headers as HAProxy sends them, and damaged ones.
std::vector<unsigned char> ProxyHeader(unsigned char versionCommand, unsigned char family,
                                       const std::vector<unsigned char>& body) {
  std::vector<unsigned char> bytes = {0x0D, 0x0A, 0x0D, 0x0A, 0x00, 0x0D, 0x0A, 0x51, 0x55, 0x49, 0x54, 0x0A};
  bytes.push_back(versionCommand);
  bytes.push_back(family);
  bytes.push_back(static_cast<unsigned char>(body.size() >> 8));
  bytes.push_back(static_cast<unsigned char>(body.size() & 0xFF));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

const std::vector<unsigned char> kIpv4Body = {10, 1, 2, 3, 127, 0, 0, 1, 0x15, 0xB3, 0x00, 0x50};

TEST(ProxyHeader, AddressesComeFromTheHeaderAndEveryCutNeedsMore) {
  std::vector<unsigned char> v4 = ProxyHeader(0x21, 0x11, kIpv4Body);
  const std::string request = "GET / HTTP/1.1\r\n";
  std::vector<unsigned char> withRequest = v4;
  withRequest.insert(withRequest.end(), request.begin(), request.end());
  korweb::KcProxyHeader header;
  ASSERT_EQ(korweb::ParseProxyHeader(withRequest.data(), withRequest.size(), header), korweb::KeProxyParse::Done);
  EXPECT_EQ(header.length, 28u) << "only the header is taken";
  ASSERT_TRUE(header.hasSource);
  const auto* source = reinterpret_cast<const sockaddr_in*>(&header.source);
  char text[INET_ADDRSTRLEN];
  inet_ntop(AF_INET, &source->sin_addr, text, sizeof text);
  EXPECT_STREQ(text, "10.1.2.3");
  EXPECT_EQ(ntohs(source->sin_port), 5555);
  for (size_t cut = 0; cut < v4.size(); ++cut)
    EXPECT_EQ(korweb::ParseProxyHeader(v4.data(), cut, header), korweb::KeProxyParse::NeedMore) << cut;

  std::vector<unsigned char> v6body(36, 0);
  v6body[0] = 0x20, v6body[1] = 0x01, v6body[2] = 0x0d, v6body[3] = 0xb8, v6body[15] = 7;
  for (unsigned char tlv : {0x04, 0x00, 0x02, 0xAA, 0xBB}) v6body.push_back(tlv);  // a NOOP TLV, skipped
  const std::vector<unsigned char> v6 = ProxyHeader(0x21, 0x21, v6body);
  ASSERT_EQ(korweb::ParseProxyHeader(v6.data(), v6.size(), header), korweb::KeProxyParse::Done);
  EXPECT_EQ(header.length, v6.size());
  char text6[INET6_ADDRSTRLEN];
  inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&header.source)->sin6_addr, text6, sizeof text6);
  EXPECT_STREQ(text6, "2001:db8::7");

  // A health check of the balancer's own, and a client it names no address
  // of: the connection's peer stands.
  for (const auto& local : {ProxyHeader(0x20, 0x00, {}), ProxyHeader(0x20, 0x11, kIpv4Body),
                            ProxyHeader(0x21, 0x00, {}), ProxyHeader(0x21, 0x12, kIpv4Body)}) {
    ASSERT_EQ(korweb::ParseProxyHeader(local.data(), local.size(), header), korweb::KeProxyParse::Done);
    EXPECT_FALSE(header.hasSource);
    EXPECT_EQ(header.length, local.size());
  }
}

TEST(ProxyHeader, DamagedHeadersAreRefused) {
  std::vector<unsigned char> noSignature = ProxyHeader(0x21, 0x11, kIpv4Body);
  noSignature[5] = 'X';
  const std::string version1 = "PROXY TCP4 10.1.2.3 127.0.0.1 5555 80\r\n";
  const std::vector<unsigned char> damaged[] = {
      noSignature,
      std::vector<unsigned char>(version1.begin(), version1.end()),  // version 1 is not spoken
      ProxyHeader(0x11, 0x11, kIpv4Body),                            // version 1 in a v2 frame
      ProxyHeader(0x22, 0x11, kIpv4Body),                            // no such command
      ProxyHeader(0x21, 0x11, {10, 1, 2, 3}),                        // too short for its family
      ProxyHeader(0x21, 0x21, kIpv4Body),                            // IPv6 needs 36 bytes
      ProxyHeader(0x21, 0x41, kIpv4Body),                            // no such family
      ProxyHeader(0x21, 0x13, kIpv4Body),                            // no such transport
      ProxyHeader(0x21, 0x11, std::vector<unsigned char>(korweb::kMaxProxyHeaderBytes, 0)),  // too long
  };
  korweb::KcProxyHeader header;
  for (const auto& bytes : damaged)
    EXPECT_EQ(korweb::ParseProxyHeader(bytes.data(), bytes.size(), header), korweb::KeProxyParse::Damaged)
        << std::string(bytes.begin(), bytes.end());
}

// A client on a socket of its own, from a loopback address: requests go
// out, answers come back whole (headers and a Content-Length body), and
// the connection stays open until the object goes.
class RawClient {
 public:
  RawClient(int port, const char* from) {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { close(m_fd); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Send(const std::string& bytes) {
    return m_connected && send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  bool Send(const std::vector<unsigned char>& bytes) { return Send(std::string(bytes.begin(), bytes.end())); }
  // A GET of the path with the extra header lines.
  bool Get(const std::string& path, const std::string& headers = std::string()) {
    return Send("GET " + path + " HTTP/1.1\r\nHost: korweb\r\n" + headers + "\r\n");
  }
  // The next answer's head and body; "" when none came within 5 s or the
  // connection closed first.
  std::string Answer() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      const size_t end = m_buffer.find("\r\n\r\n");
      if (end != std::string::npos) {
        size_t length = 0;
        const size_t at = m_buffer.find("Content-Length: ");
        if (at != std::string::npos && at < end) length = std::stoul(m_buffer.substr(at + 16));
        if (m_buffer.size() >= end + 4 + length) {
          std::string answer = m_buffer.substr(0, end + 4 + length);
          m_buffer.erase(0, end + 4 + length);
          return answer;
        }
      }
      pollfd ready{m_fd, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char bytes[8192];
      const ssize_t got = recv(m_fd, bytes, sizeof bytes, 0);
      if (got <= 0) return std::string();
      m_buffer.append(bytes, static_cast<size_t>(got));
    }
    return std::string();
  }
  // Whether the server closed the connection (within 2 s).
  bool Closed() {
    pollfd ready{m_fd, POLLIN, 0};
    if (poll(&ready, 1, 2000) != 1) return false;
    char byte;
    return recv(m_fd, &byte, 1, MSG_PEEK) == 0;
  }

 private:
  int m_fd = -1;
  bool m_connected = false;
  std::string m_buffer;
};

std::string StatusOf(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

class KorwebBehindProxies : public KorwebFixture {
 protected:
  ~KorwebBehindProxies() override {
    if (m_http) m_http->Stop();
  }
  KorwebBehindProxies() { m_limits.refusalHoldMilliseconds = 100; }
  void Start() {
    m_http = std::make_unique<korweb::KcKorwebServer>(Dispatcher(), m_limits);
    m_http->SetUploadFolder(m_worlds.Root());
    m_http->SetProxySettings(m_proxies);
    m_http->SetLog([this](const std::string& line) {
      std::lock_guard<std::mutex> guard(m_logLock);
      m_log += line + "\n";
    });
    std::string reason;
    ASSERT_TRUE(m_http->Start(korweb::KcServerEndpoint(), reason)) << reason;
    m_origin = "http://127.0.0.1:" + std::to_string(m_http->Port());
  }
  // The proxy at 127.0.0.1 is trusted.
  void TrustLoopbackProxy() {
    std::string reason;
    ASSERT_TRUE(m_proxies.trusted.Add("127.0.0.1", reason));
  }
  std::string Log() {
    std::lock_guard<std::mutex> guard(m_logLock);
    return m_log;
  }
  // Connections from `from`, each with one world-file request answered
  // and kept open; the statuses of the answers.
  std::vector<std::string> Hold(std::vector<std::unique_ptr<RawClient>>& held, int count, const char* from,
                                const std::string& forwardedFor) {
    std::vector<std::string> statuses;
    for (int i = 0; i < count; ++i) {
      held.push_back(std::make_unique<RawClient>(m_http->Port(), from));
      held.back()->Get("/w/demo.kor", forwardedFor.empty() ? "" : "X-Forwarded-For: " + forwardedFor + "\r\n");
      statuses.push_back(StatusOf(held.back()->Answer()));
    }
    return statuses;
  }

  korweb::KcServerLimits m_limits;
  korweb::KcProxySettings m_proxies;
  std::unique_ptr<korweb::KcKorwebServer> m_http;
  std::string m_origin;
  std::mutex m_logLock;
  std::string m_log;
};

size_t Count(const std::vector<std::string>& statuses, const std::string& status) {
  return static_cast<size_t>(std::count(statuses.begin(), statuses.end(), status));
}

constexpr char kOk[] = "HTTP/1.1 200 OK";
constexpr char kBusy[] = "HTTP/1.1 503 Service Unavailable";

// Two clients behind one trusted proxy each get their own 32 connections;
// the 33rd of one is answered 503 and closed, and the log names the
// client and its proxy. From an untrusted peer the header means nothing:
// the peer's own 32 hold, whatever it forwards.
TEST_F(KorwebBehindProxies, EachClientBehindATrustedProxyHasItsOwnShare) {
  m_limits.logRequests = true;
  TrustLoopbackProxy();
  Start();
  std::vector<std::unique_ptr<RawClient>> held;
  EXPECT_EQ(Count(Hold(held, 32, "127.0.0.1", "203.0.113.1"), kOk), 32u);
  EXPECT_EQ(Count(Hold(held, 32, "127.0.0.1", "203.0.113.2"), kOk), 32u);
  RawClient over(m_http->Port(), "127.0.0.1");
  ASSERT_TRUE(over.Get("/w/demo.kor", "X-Forwarded-For: 203.0.113.1\r\n"));
  const std::string refused = over.Answer();
  EXPECT_EQ(StatusOf(refused), kBusy) << refused;
  EXPECT_NE(refused.find("Retry-After: 1"), std::string::npos) << refused;
  EXPECT_TRUE(over.Closed());
  // A client's connection that carries another client's request moves to
  // that client's share.
  ASSERT_TRUE(held[0]->Get("/w/demo.kor", "X-Forwarded-For: 203.0.113.3\r\n"));
  EXPECT_EQ(StatusOf(held[0]->Answer()), kOk);
  RawClient room(m_http->Port(), "127.0.0.1");
  ASSERT_TRUE(room.Get("/w/demo.kor", "X-Forwarded-For: 203.0.113.1\r\n"));
  EXPECT_EQ(StatusOf(room.Answer()), kOk) << "the first client's share had room again";

  std::vector<std::unique_ptr<RawClient>> untrusted;
  std::vector<std::string> statuses = Hold(untrusted, 33, "127.0.0.2", "");
  for (int i = 0; i < 3; ++i) {
    untrusted.push_back(std::make_unique<RawClient>(m_http->Port(), "127.0.0.2"));
    untrusted.back()->Get("/w/demo.kor", "X-Forwarded-For: 198.51.100." + std::to_string(i) + "\r\n");
    statuses.push_back(StatusOf(untrusted.back()->Answer()));
  }
  EXPECT_EQ(Count(statuses, kOk), 32u);
  EXPECT_EQ(Count(statuses, kBusy), 4u) << "refused at once, with a 503";
  held.clear();
  untrusted.clear();
  m_http->Stop();
  const std::string log = Log();
  EXPECT_NE(log.find("203.0.113.2 (via 127.0.0.1) GET /w/demo.kor - 200"), std::string::npos) << log;
  EXPECT_NE(log.find("refused connections from 203.0.113.1 (via 127.0.0.1): it holds its limit"), std::string::npos)
      << log;
  EXPECT_NE(log.find("refused connections from 127.0.0.2: it holds its limit"), std::string::npos) << log;
  EXPECT_EQ(log.find("198.51.100."), std::string::npos) << "an untrusted peer's header is not believed";
}

// 1,000 connections from one proxy for 1,000 forwarded clients fit a
// server whose total limit was raised: none is refused.
TEST_F(KorwebBehindProxies, AThousandClientsBehindOneProxyAreAllServed) {
  ASSERT_TRUE(EnoughFiles(2300)) << "too few file descriptors for the test";
  m_limits.connections = 1100;
  m_limits.logRequests = true;
  TrustLoopbackProxy();
  Start();
  std::vector<std::unique_ptr<RawClient>> held;
  std::vector<std::string> statuses;
  for (int i = 0; i < 1000; ++i) {
    held.push_back(std::make_unique<RawClient>(m_http->Port(), "127.0.0.1"));
    held.back()->Get("/w/demo.kor",
                     "X-Forwarded-For: 10." + std::to_string(i / 250) + "." + std::to_string(i % 250) + ".1\r\n");
  }
  for (auto& client : held) statuses.push_back(StatusOf(client->Answer()));
  EXPECT_EQ(Count(statuses, kOk), 1000u);
  held.clear();
  m_http->Stop();
  const std::string log = Log();
  EXPECT_EQ(log.find("refused"), std::string::npos) << log;
  EXPECT_NE(log.find("10.3.249.1 (via 127.0.0.1) GET /w/demo.kor - 200"), std::string::npos);
}

// Sessions belong to the forwarded client: its token is refused to another
// client behind the same proxy.
TEST_F(KorwebBehindProxies, ASessionIsBoundToTheForwardedClient) {
  TrustLoopbackProxy();
  Start();
  FetchOptions first = FormPost("UserName=ann&Password=TSKS1Usecret");
  first.headers.push_back("X-Forwarded-For: 203.0.113.1");
  first.headers.push_back("X-Forwarded-Proto: https");
  const Fetched login = Fetch(m_origin + "/w/kserver?ReqType=Login&WorldName=closed", first);
  ASSERT_EQ(login.status, 200) << login.body;
  const std::string token = login.Header("Korvane-SessionId");
  for (const auto& [client, status] : {std::pair{"203.0.113.1", 200L}, {"203.0.113.2", 401L}}) {
    FetchOptions keepAlive;
    keepAlive.headers = {std::string("X-Forwarded-For: ") + client};
    EXPECT_EQ(Fetch(m_origin + "/w/kserver?ReqType=KeepAlive&SessionId=" + token, keepAlive).status, status)
        << client;
  }
}

// TLS that ended at a trusted balancer counts as https (publishing needs
// it); the same header from anyone else does not.
TEST_F(KorwebBehindProxies, ForwardedHttpsCountsOnlyFromATrustedProxy) {
  std::string reason;
  ASSERT_TRUE(korweb::KcPublishers::AddPublisher(m_folder.File("publishers"), "pub", "pw", reason)) << reason;
  ASSERT_TRUE(m_publishers.Load(m_folder.File("publishers"), reason)) << reason;
  TrustLoopbackProxy();
  Start();
  FetchOptions ask;
  ask.credentials = "pub:pw";
  ask.headers = {"X-Forwarded-Proto: https"};
  const std::string url = m_origin + "/w/kserver?ReqType=SupportsRemotePublishing";
  EXPECT_EQ(Fetch(url, ask).status, 200);
  ask.fromAddress = "127.0.0.2";
  const Fetched untrusted = Fetch(url, ask);
  EXPECT_EQ(untrusted.status, 403);
  EXPECT_EQ(untrusted.body, "Publishing to this server needs https");
}

// With the PROXY protocol the header names the client before the
// connection is admitted: its share is counted at once. A trusted peer
// without the header is closed; the balancer's own check keeps its peer.
TEST_F(KorwebBehindProxies, AProxyHeaderNamesTheClientOfTheWholeConnection) {
  m_limits.logRequests = true;
  m_limits.connectionsPerAddress = 4;
  m_limits.headSeconds = 1;
  TrustLoopbackProxy();
  m_proxies.proxyProtocol = true;
  Start();
  std::vector<std::unique_ptr<RawClient>> held;
  std::vector<std::string> statuses;
  for (int i = 0; i < 5; ++i) {
    held.push_back(std::make_unique<RawClient>(m_http->Port(), "127.0.0.1"));
    held.back()->Send(ProxyHeader(0x21, 0x11, kIpv4Body));
    // The request follows in its own segment, and in the same one.
    if (i % 2 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    held.back()->Get("/w/demo.kor", "X-Forwarded-For: 198.51.100.7\r\n");
    statuses.push_back(StatusOf(held.back()->Answer()));
  }
  EXPECT_EQ(Count(statuses, kOk), 4u);
  EXPECT_EQ(statuses.back(), kBusy) << "the fifth of 10.1.2.3";

  RawClient check(m_http->Port(), "127.0.0.1");
  check.Send(ProxyHeader(0x20, 0x00, {}));
  check.Get("/w/kserver.dll?");
  EXPECT_EQ(StatusOf(check.Answer()), kOk);
  RawClient bare(m_http->Port(), "127.0.0.1");
  bare.Get("/w/demo.kor");
  EXPECT_EQ(bare.Answer(), "");
  EXPECT_TRUE(bare.Closed()) << "a trusted peer without its header";
  // One that sends half a header and falls silent is closed at the head's
  // deadline.
  RawClient silent(m_http->Port(), "127.0.0.1");
  const std::vector<unsigned char> header = ProxyHeader(0x21, 0x11, kIpv4Body);
  silent.Send(std::vector<unsigned char>(header.begin(), header.begin() + 10));
  const auto waited = std::chrono::steady_clock::now();
  EXPECT_EQ(silent.Answer(), "");
  EXPECT_LT(std::chrono::steady_clock::now() - waited, std::chrono::milliseconds(3000));
  RawClient direct(m_http->Port(), "127.0.0.2");
  direct.Get("/w/demo.kor");
  EXPECT_EQ(StatusOf(direct.Answer()), kOk) << "other peers speak plain HTTP";
  held.clear();
  m_http->Stop();
  const std::string log = Log();
  EXPECT_NE(log.find("10.1.2.3 (via 127.0.0.1) GET /w/demo.kor - 200"), std::string::npos) << log;
  EXPECT_NE(log.find("127.0.0.1 (via 127.0.0.1) GET /w/kserver.dll"), std::string::npos) << log;
  EXPECT_NE(log.find("closed connections from the proxy 127.0.0.1: no PROXY protocol v2 header"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("198.51.100.7"), std::string::npos) << log;
}

// Each answer names the server, as a header and as a cookie set once.
TEST_F(KorwebBehindProxies, AnswersNameTheServerForTheBalancer) {
  m_proxies.serverId = "k2";
  Start();
  const Fetched first = Fetch(m_origin + "/w/kserver.dll?");
  EXPECT_EQ(first.Header("Korvane-Server"), "k2");
  EXPECT_EQ(first.Header("Set-Cookie"), "KorvaneServer=k2; Path=/; HttpOnly; SameSite=Lax");
  FetchOptions again;
  again.headers = {"Cookie: KorvaneServer=k2"};
  const Fetched second = Fetch(m_origin + "/w/demo.kor", again);
  EXPECT_EQ(second.Header("Korvane-Server"), "k2");
  EXPECT_EQ(second.Header("Set-Cookie"), "");
  again.headers = {"Cookie: KorvaneServer=k1"};
  EXPECT_EQ(Fetch(m_origin + "/w/demo.kor", again).Header("Set-Cookie").rfind("KorvaneServer=k2;", 0), 0u);
}

// A refused connection is held before its 503, so a client that
// reconnects at once after each refusal waits meanwhile; the connections
// admitted are served all along.
TEST_F(KorwebBehindProxies, ARefusalIsHeldBeforeItsAnswer) {
  m_limits.connectionsPerAddress = 2;
  m_limits.refusalHoldMilliseconds = 600;
  Start();
  std::vector<std::unique_ptr<RawClient>> held;
  EXPECT_EQ(Count(Hold(held, 2, "127.0.0.2", ""), kOk), 2u);
  const auto start = std::chrono::steady_clock::now();
  RawClient refused(m_http->Port(), "127.0.0.2");
  refused.Get("/w/demo.kor");
  held[1]->Get("/w/demo.kor");
  EXPECT_EQ(StatusOf(held[1]->Answer()), kOk);
  const auto served = std::chrono::steady_clock::now() - start;
  const std::string answer = refused.Answer();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(StatusOf(answer), kBusy);
  EXPECT_NE(answer.find("Retry-After: 1"), std::string::npos) << answer;
  EXPECT_GE(took, std::chrono::milliseconds(500));
  EXPECT_LT(served, std::chrono::milliseconds(400));
}

// Past the refusals held, a client that reconnects at once after each
// refusal gets 503s and no more than the refusal budget's share of the
// event thread: the listening socket rests once the budget of a tenth of a
// second is spent, while the admitted connections are served.
TEST_F(KorwebBehindProxies, RefusalsPastTheirBudgetRestTheListeningSocket) {
  m_limits.connectionsPerAddress = 2;
  m_limits.refusalsHeld = 0;
  m_limits.refusalsPerTenth = 20;
  Start();
  std::vector<std::unique_ptr<RawClient>> held;
  EXPECT_EQ(Count(Hold(held, 2, "127.0.0.2", ""), kOk), 2u);
  std::vector<std::unique_ptr<RawClient>> flood;
  for (int i = 0; i < 60; ++i) flood.push_back(std::make_unique<RawClient>(m_http->Port(), "127.0.0.2"));
  const auto start = std::chrono::steady_clock::now();
  // An admitted connection is served while the refusals wait their turns.
  held[0]->Get("/w/demo.kor");
  EXPECT_EQ(StatusOf(held[0]->Answer()), kOk);
  const auto served = std::chrono::steady_clock::now() - start;
  size_t refused = 0;
  for (auto& client : flood)
    if (StatusOf(client->Answer()) == kBusy) ++refused;
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(refused, 60u);
  EXPECT_GE(took, std::chrono::milliseconds(150)) << "60 refusals at 20 a tenth take two rests";
  EXPECT_LT(served, took);
}

}  // namespace
}  // namespace korweb_test
