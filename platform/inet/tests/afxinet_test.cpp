// The class library's Internet classes against a scripted loopback server:
// what goes over the wire, the time-outs, and the trust of a certificate the
// user accepted.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <thread>

#include "platform/inet/afx/afxinet.h"
#include "platform/inet/tests/support/scripted_http_server.h"
#include "platform/kernel/errors.h"
#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::testing::ScriptedHttpServer;
using korvane::testing::ScriptedReply;

// Answers message boxes from a queue and keeps what each one said.
class BoxAnswers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    texts.push_back(box.text);
    if (answers.empty()) return std::nullopt;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<int> answers;
  std::vector<std::string> texts;
};

// Runs the call and gives the Internet error it threw, 0 when none.
template <class Call>
DWORD InternetErrorOf(Call call) {
  try {
    call();
  } catch (CInternetException* e) {
    const DWORD error = e->m_dwError;
    e->Delete();
    return error;
  }
  return 0;
}

std::string ReadAll(CHttpFile& file) {
  std::string body;
  char buffer[7];
  while (UINT read = file.Read(buffer, sizeof buffer)) body.append(buffer, read);
  return body;
}

TEST(AfxParseUrlTest, SplitsServiceServerObjectAndPort) {
  struct Case {
    const char* url;
    BOOL parsed;
    DWORD service;
    const char* server;
    const char* object;
    INTERNET_PORT port;
  } cases[] = {
      {"http://Host.example/a/b?x=1", TRUE, AFX_INET_SERVICE_HTTP, "Host.example", "/a/b?x=1", 80},
      {"https://h:8443", TRUE, AFX_INET_SERVICE_HTTPS, "h", "/", 8443},
      {"http://user:pw@h/x", TRUE, AFX_INET_SERVICE_HTTP, "h", "/x", 80},
      {"http://h?q", TRUE, AFX_INET_SERVICE_HTTP, "h", "/?q", 80},
      {"ftp://files.example/pub", TRUE, AFX_INET_SERVICE_FTP, "files.example", "/pub", 21},
      {"http://[::1]:81/", TRUE, AFX_INET_SERVICE_HTTP, "[::1]", "/", 81},
      {"no url at all", FALSE, AFX_INET_SERVICE_UNK, "", "", 0},
      {"http://h:99999/", FALSE, AFX_INET_SERVICE_HTTP, "", "", 0},
      {"http://:80/", FALSE, AFX_INET_SERVICE_HTTP, "", "", 0},
  };
  for (const Case& c : cases) {
    DWORD service = 0;
    CString server, object;
    INTERNET_PORT port = 0;
    EXPECT_EQ(AfxParseURL(c.url, service, server, object, port), c.parsed) << c.url;
    EXPECT_EQ(service, c.service) << c.url;
    if (!c.parsed) continue;
    EXPECT_STREQ(server, c.server) << c.url;
    EXPECT_STREQ(object, c.object) << c.url;
    EXPECT_EQ(port, c.port) << c.url;
  }
}

class AfxInetTest : public ::testing::Test {
 protected:
  CHttpFile* Open(ScriptedHttpServer& server, LPCTSTR verb, LPCTSTR object, DWORD flags = 0) {
    m_connection.reset(m_session.GetHttpConnection("127.0.0.1", INTERNET_FLAG_TRANSFER_BINARY,
                                                   static_cast<INTERNET_PORT>(server.Port()),
                                                   nullptr, nullptr));
    m_file.reset(m_connection->OpenRequest(verb, object, nullptr, 1, nullptr, nullptr,
                                           INTERNET_FLAG_RELOAD | flags));
    return m_file.get();
  }

  CInternetSession m_session{"Korvane test", 1, LOCAL_INTERNET_ACCESS};
  std::unique_ptr<CHttpConnection> m_connection;
  std::unique_ptr<CHttpFile> m_file;
};

TEST_F(AfxInetTest, PostSendsHeadersAndBodyAsGivenAndReadsTheReply) {
  ScriptedHttpServer server;
  server.Reply({201, "created", {{"X-Note", "  spaced  "}}});
  CHttpFile* file = Open(server, "POST", "/w/kserver?ReqType=CreateReplaceFile&A=%20b");
  const char body[] = {'s', '.', 'k', 'o', 'r', '\0', 'R', 'E'};
  file->SendRequest("X-One: 1\r\nX-Two: two", 0, const_cast<char*>(body), sizeof body);

  DWORD status = 0;
  ASSERT_TRUE(file->QueryInfoStatusCode(status));
  EXPECT_EQ(status, 201u);
  CString raw;
  ASSERT_TRUE(file->QueryInfo(HTTP_QUERY_RAW_HEADERS_CRLF, raw));
  EXPECT_EQ(std::string(raw).rfind("HTTP/1.1 201", 0), 0u) << raw;
  EXPECT_NE(std::string(raw).find("\r\nX-Note:   spaced  \r\n"), std::string::npos) << raw;
  DWORD length = 0;
  ASSERT_TRUE(file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length));
  EXPECT_EQ(length, 7u);
  EXPECT_EQ(ReadAll(*file), "created");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/w/kserver?ReqType=CreateReplaceFile&A=%20b");
  EXPECT_EQ(requests[0].Header("X-One"), "1");
  EXPECT_EQ(requests[0].Header("X-Two"), "two");
  EXPECT_FALSE(requests[0].HasHeader("Content-Type"));
  EXPECT_FALSE(requests[0].HasHeader("Expect"));
  EXPECT_EQ(requests[0].body, std::string(body, sizeof body));
}

TEST_F(AfxInetTest, TimeOutsAreSessionOptions) {
  EXPECT_TRUE(m_session.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, 30000));
  EXPECT_TRUE(m_session.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, 1234));
  DWORD value = 0;
  ASSERT_TRUE(m_session.QueryOption(INTERNET_OPTION_CONNECT_TIMEOUT, value));
  EXPECT_EQ(value, 30000u);
  ASSERT_TRUE(m_session.QueryOption(INTERNET_OPTION_RECEIVE_TIMEOUT, value));
  EXPECT_EQ(value, 1234u);
}

TEST_F(AfxInetTest, StalledReplyEndsAtTheReceiveTimeOut) {
  ScriptedHttpServer server;
  ScriptedReply headersOnly;
  headersOnly.body = "never sent";
  headersOnly.stopAfter = 0;
  server.Reply(headersOnly);
  ScriptedReply half;
  half.body = "0123456789";
  half.stopAfter = 4;
  server.Reply(half);
  ASSERT_TRUE(m_session.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, 1000));

  CHttpFile* file = Open(server, "GET", "/first");
  file->SendRequest();
  char buffer[16];
  EXPECT_EQ(InternetErrorOf([&] { file->Read(buffer, sizeof buffer); }),
            static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));

  file = Open(server, "GET", "/second");
  file->SendRequest();
  EXPECT_EQ(file->Read(buffer, 4), 4u);
  EXPECT_EQ(InternetErrorOf([&] { file->Read(buffer, sizeof buffer); }),
            static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
}

// A loopback port that takes connections into its backlog and never
// answers; 0 when none could be made.
class SilentListener {
 public:
  SilentListener() {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(m_socket, 4) == 0 &&
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      m_port = ntohs(address.sin_port);
  }
  ~SilentListener() { ::close(m_socket); }
  INTERNET_PORT Port() const { return m_port; }

 private:
  int m_socket = -1;
  INTERNET_PORT m_port = 0;
};

TEST_F(AfxInetTest, ClosingARequestFromAnotherThreadEndsItsTransferAtOnce) {
  // A send waiting for a server that never answers, and a read waiting for
  // body bytes that never come: each ends as cancelled once another thread
  // closes the request's handle, long before the time-outs.
  ASSERT_TRUE(m_session.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, 30000));
  SilentListener silent;
  ASSERT_NE(silent.Port(), 0);
  ScriptedHttpServer server;
  ScriptedReply stalled;
  stalled.body = "never sent";
  stalled.stopAfter = 0;
  server.Reply(stalled);

  for (bool waitInSend : {true, false}) {
    m_connection.reset(m_session.GetHttpConnection(
        "127.0.0.1", INTERNET_FLAG_TRANSFER_BINARY, waitInSend ? silent.Port() : static_cast<INTERNET_PORT>(server.Port()),
        nullptr, nullptr));
    m_file.reset(m_connection->OpenRequest("GET", "/", nullptr, 1, nullptr, nullptr, INTERNET_FLAG_RELOAD));
    CHttpFile* file = m_file.get();
    const HINTERNET handle = *file;
    const auto started = std::chrono::steady_clock::now();
    std::thread closer([handle] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      InternetCloseHandle(handle);
    });
    char buffer[16];
    const DWORD error = InternetErrorOf([&] {
      file->SendRequest();
      file->Read(buffer, sizeof buffer);
    });
    closer.join();
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED)) << waitInSend;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << waitInSend;
    m_file.reset();
  }
}

TEST_F(AfxInetTest, AServerSilentBeforeItsHeadersEndsTheSendAtTheReceiveTimeOut) {
  SilentListener silent;
  ASSERT_NE(silent.Port(), 0);
  ASSERT_TRUE(m_session.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, 500));
  m_connection.reset(m_session.GetHttpConnection("127.0.0.1", INTERNET_FLAG_TRANSFER_BINARY, silent.Port(), nullptr,
                                                 nullptr));
  m_file.reset(m_connection->OpenRequest("GET", "/", nullptr, 1, nullptr, nullptr, INTERNET_FLAG_RELOAD));
  EXPECT_EQ(InternetErrorOf([&] { m_file->SendRequest(); }), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
}

TEST_F(AfxInetTest, ABrokenOffReplyFailsTheRead) {
  ScriptedHttpServer server;
  ScriptedReply reply;
  reply.body = std::string(5000, 'x');
  reply.announceLength = false;
  reply.stopAfter = 3000;
  reply.breakOff = true;
  server.Reply(reply);
  CHttpFile* file = Open(server, "GET", "/");
  file->SendRequest();
  EXPECT_NE(InternetErrorOf([&] { ReadAll(*file); }), 0u);
}

TEST_F(AfxInetTest, ACertificateIsTrustedOnlyAsTheUserAcceptedIt) {
  ScriptedHttpServer server(/*https=*/true);
  BoxAnswers answers;
  korvane::ScopedModalResponder scope(answers);

  CHttpFile* file = Open(server, "GET", "/a", INTERNET_FLAG_SECURE);
  EXPECT_EQ(InternetErrorOf([&] { file->SendRequest(); }),
            static_cast<DWORD>(ERROR_INTERNET_INVALID_CA));
  EXPECT_TRUE(server.Requests().empty());
  // Ignoring the checks without an accepted certificate trusts nothing.
  EXPECT_FALSE(file->SetOption(INTERNET_OPTION_SECURITY_FLAGS, 0x3380));

  answers.answers = {IDNO, IDYES};
  EXPECT_EQ(InternetErrorDlg(nullptr, *file, ERROR_INTERNET_INVALID_CA, 5, nullptr),
            static_cast<DWORD>(ERROR_CANCELLED));
  EXPECT_FALSE(file->SetOption(INTERNET_OPTION_SECURITY_FLAGS, 0x3380));
  EXPECT_EQ(InternetErrorDlg(nullptr, *file, ERROR_INTERNET_INVALID_CA, 5, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(answers.texts.size(), 2u);
  EXPECT_NE(answers.texts[1].find(server.CertificateFingerprint()), std::string::npos)
      << answers.texts[1];
  EXPECT_NE(answers.texts[1].find("Subject: CN = localhost"), std::string::npos) << answers.texts[1];
  ASSERT_TRUE(file->SetOption(INTERNET_OPTION_SECURITY_FLAGS, 0x3380));

  server.Reply({200, "one"});
  file->SendRequest();
  EXPECT_EQ(ReadAll(*file), "one");
  // The session trusts it for that server from now on, and asks nothing.
  server.Reply({200, "two"});
  file = Open(server, "GET", "/b", INTERNET_FLAG_SECURE);
  file->SendRequest();
  EXPECT_EQ(ReadAll(*file), "two");
  EXPECT_EQ(answers.texts.size(), 2u);

  // Another certificate on the same server is checked again.
  server.RenewCertificate();
  file = Open(server, "GET", "/c", INTERNET_FLAG_SECURE);
  EXPECT_EQ(InternetErrorOf([&] { file->SendRequest(); }),
            static_cast<DWORD>(ERROR_INTERNET_INVALID_CA));
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(AfxInetTest, CredentialsOfTheConnectionGoWithHttpsRequests) {
  ScriptedHttpServer server(/*https=*/true);
  BoxAnswers answers;
  answers.answers = {IDYES};
  korvane::ScopedModalResponder scope(answers);
  m_connection.reset(m_session.GetHttpConnection("127.0.0.1", static_cast<INTERNET_PORT>(server.Port()),
                                                 "ann", "secret"));
  m_file.reset(m_connection->OpenRequest("GET", "/", nullptr, 1, nullptr, nullptr,
                                         INTERNET_FLAG_SECURE));
  EXPECT_NE(InternetErrorOf([&] { m_file->SendRequest(); }), 0u);
  ASSERT_EQ(InternetErrorDlg(nullptr, *m_file, ERROR_INTERNET_INVALID_CA, 5, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(m_file->SetOption(INTERNET_OPTION_SECURITY_FLAGS, 0x1380));
  server.Reply({200, ""});
  m_file->SendRequest();
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].Header("Authorization"), "Basic YW5uOnNlY3JldA==");
}

}  // namespace
