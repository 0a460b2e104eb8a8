// The web session and the world web server requests against a scripted
// loopback stand-in of the server's extension, over http and https.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datapak/blob.h"
#include "platform/inet/tests/support/scripted_http_server.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"
#include "resources/sharedres/winext_services.h"
#include "winext/app/internet_session.h"
#include "winext/app/winext_module.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::testing::LoggedRequest;
using korvane::testing::ScriptedHttpServer;
using korvane::testing::ScriptedReply;

// Answers message boxes and the login dialog from queues, and keeps what
// the boxes said and how often the login was asked.
class ScriptedUser : public korvane::ModalResponder {
 public:
  // The text is recorded before the queue is looked at, so a box without a scripted answer still
  // counts. An empty boxes list therefore proves that no box was raised, not merely that none was
  // answered.
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    if (boxAnswers.empty()) return std::nullopt;
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  // Dialogs other than the world login are declined with nullopt and leave the counter alone. A
  // login is counted before its answer is chosen, so a cancelled one counts too.
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    if (dialog.templateId != IDD_WORLD_LOGIN) return std::nullopt;
    ++logins;
    // An empty queue means Cancel, so a test of the cancelled login needs no setup beyond leaving
    // credentials empty. It also ends a retry loop once the scripted logins are used up.
    if (credentials.empty()) return korvane::DialogAnswer{{}, IDCANCEL};
    // The binding copies the pair. With a reference, user and password would dangle after
    // pop_front, before the answer is built from them.
    const auto [user, password] = credentials.front();
    credentials.pop_front();
    return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_WORLD_LOGIN_USER, user),
                                  korvane::DialogControlValue::Text(IDC_WORLD_LOGIN_PASSWORD,
                                                                    password)},
                                 IDOK};
  }
  std::deque<int> boxAnswers;
  std::deque<std::pair<std::string, std::string>> credentials;
  std::vector<std::string> boxes;
  int logins = 0;
};

// Gives each test its own session and a scripted user. m_scope is constructed from m_user, so it
// must be declared after it: members are destroyed in reverse order, and the responder has to
// outlive the scope that refers to it. The scope exists before SetUp runs, so it is in place when
// the session is created.
class InternetSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CString error;
    m_session.reset(KcInternetSession::SafeCreate(&error));
    // A fatal failure in SetUp keeps the test body from running, so the bodies use m_session
    // without checking it.
    ASSERT_NE(m_session, nullptr) << error;
  }
  std::unique_ptr<KcInternetSession> m_session;
  ScriptedUser m_user;
  korvane::ScopedModalResponder m_scope{m_user};
};

TEST(InternetSessionUrlTest, ParseHttpUrlTellsServiceTypes) {
  struct Case {
    const char* url;
    bool parsed;
    bool secure;
    // Holds the expected server name when parsed is true and the expected error text when it is
    // false; the comparison below picks the matching output by the same flag.
    const char* serverOrError;
  } cases[] = {
      {"http://h.example:81/a?b=1", true, false, "h.example"},
      {"HTTPS://h.example", true, true, "h.example"},
      {"ftp://files.example/pub", false, false, "Unsupported service type 1 in URL 'ftp://files.example/pub'"},
      {"not a url", false, false, "Invalid URL 'not a url'"},
  };
  // The outputs are declared afresh for each URL, so nothing carries over from the previous case.
  // A well-formed ftp URL is refused by its service type, while text that is no URL at all gets
  // the other message.
  for (const Case& c : cases) {
    CString server, object, error;
    INTERNET_PORT port = 0;
    bool secure = false;
    EXPECT_EQ(KcInternetSession::ParseHttpURL(c.url, server, object, port, secure, &error),
              c.parsed)
        << c.url;
    EXPECT_STREQ(c.parsed ? server : error, c.serverOrError) << c.url;
    if (c.parsed) {
      EXPECT_EQ(secure, c.secure) << c.url;
    }
  }
}

TEST(InternetSessionUrlTest, CanonicalizeUrlPutsHttpBeforeWww) {
  struct Case {
    const char* url;
    bool ok;
    const char* canonical;
  } cases[] = {
      {"www.Example.com/a b", true, "http://www.example.com/a%20b"},
      {"WWW.x.org", true, "http://www.x.org/"},
      {"https://H/k?A=my%20db%261", true, "https://h/k?A=my%20db%261"},
      {"ftp://files.example/pub", false, ""},
  };
  for (const Case& c : cases) {
    CString canonical;
    EXPECT_EQ(KcInternetSession::CanonicalizeUrl(c.url, canonical), c.ok) << c.url;
    if (c.ok) {
      EXPECT_STREQ(canonical, c.canonical) << c.url;
    }
  }
  // The prefix alone is enough here, in mixed case and without a scheme.
  EXPECT_TRUE(KcInternetSession::IsHttpUrl("wWw.x"));
  EXPECT_FALSE(KcInternetSession::IsHttpUrl("ftp://x"));
  EXPECT_FALSE(KcInternetSession::IsHttpUrl(""));
}

// With a body tag, the text outside it is dropped, such as the title and the word after the
// closing tag; without one the whole input is used. Opening br and p tags become a line break and
// other tags vanish, which is why Para and kept run together. A tag name must end where the name
// does, so bodyx is no body tag. A tag that is never closed swallows the rest of the text.
TEST(InternetSessionUrlTest, ExtractHtmlBodyKeepsTheBodysText) {
  struct Case {
    const char* html;
    const char* text;
  } cases[] = {
      {"<html><head><title>t</title></head><BODY bgcolor=\"white\">Line one<BR>Line two"
       "<P class=x>Para<pre>kept</pre></body>after</html>",
       "Line one\r\nLine two\r\nParakept"},
      {"a<br>b<p>c", "a\r\nb\r\nc"},
      {"<bodyx>no body tag</bodyx>", "no body tag"},
      {"text <unclosed", "text "},
      {"403 Forbidden", "403 Forbidden"},
      // A tag that swallows the next one is one tag; a break in an unclosed
      // tag is no break.
      {"a<br <p>b<x<br>c<p", "a\r\nbc"},
      {"<p\t>x<P>", "\r\nx\r\n"},
  };
  for (const Case& c : cases) EXPECT_STREQ(KcInternetSession::ExtractHtmlBody(c.html), c.text);
  CString tag;
  // The result is the offset of the opening bracket, here 1 after the x, and the tag comes back
  // whole with its brackets and attributes. A miss gives -1, and the tag pointer may be null
  // there.
  EXPECT_EQ(KcInternetSession::FindTag("x<Body a=1>y", "body", &tag), 1);
  EXPECT_STREQ(tag, "<Body a=1>");
  EXPECT_EQ(KcInternetSession::FindTag("<bodyguard>", "body", nullptr), -1);
}

// A plain TEST, not the fixture: the settings must be in the registry before the session is
// created, and the fixture would have created one before this body starts.
TEST(InternetSessionSettingsTest, TimeOutsComeFromTheUsersSettings) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Tessaro\\Korvane\\4.0", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The setting counts seconds and the session option milliseconds, so 30 is read back as 30 *
  // 1000 = 30000.
  const DWORD connect = 30, receive = 0;
  RegSetValueExA(key, "InternetConnectTimeout", 0, REG_DWORD,
                 reinterpret_cast<const BYTE*>(&connect), sizeof connect);
  RegSetValueExA(key, "InternetReceiveTimeout", 0, REG_DWORD,
                 reinterpret_cast<const BYTE*>(&receive), sizeof receive);
  std::unique_ptr<KcInternetSession> session(KcInternetSession::SafeCreate(nullptr));
  // The values are removed before the first assertion on the session, since a failed ASSERT
  // returns at once and would leave them behind for later tests. The options still hold
  // afterwards, so they were taken over when the session was created.
  RegDeleteValueA(key, "InternetConnectTimeout");
  RegDeleteValueA(key, "InternetReceiveTimeout");
  RegCloseKey(key);
  ASSERT_NE(session, nullptr);
  DWORD value = 0;
  ASSERT_TRUE(session->QueryOption(INTERNET_OPTION_CONNECT_TIMEOUT, value));
  EXPECT_EQ(value, 30000u);
  ASSERT_TRUE(session->QueryOption(INTERNET_OPTION_RECEIVE_TIMEOUT, value));
  EXPECT_EQ(value, 30000u);  // 0 keeps the default
}

// A body counts only when it arrived in full. A broken transfer yields false and an empty body,
// yet the status is still filled in, because the reply's head had already come through.
TEST_F(InternetSessionTest, GetResponseReadsTheWholeBodyOrNothing) {
  ScriptedHttpServer server;
  struct Case {
    ScriptedReply reply;
    bool complete;
    std::string body;
  } cases[] = {
      {{200, "", {{"Content-Type", "text/plain; charset=UTF-8"}}}, true, ""},
      {{201, std::string(3000, 'x')}, true, std::string(3000, 'x')},
      {{200, "caf\xC3\xA9", {{"Content-Type", "text/html;charset=utf-8  "}}}, true, "caf\xC3\xA9"},
      {{200, std::string(2500, 'y')}, true, std::string(2500, 'y')},
      {{200, std::string(4000, 'z')}, false, ""},
      {{200, std::string(4000, 'w')}, false, ""},
  };
  // These fields are set after the table because its rows give just status, body and headers. Case
  // 3 has no announced length and ends normally, so it is complete; case 4 also lacks the length
  // but breaks off after 2048 of 4000 bytes; case 5 announces its length and stops after 1000.
  cases[3].reply.announceLength = false;  // read in blocks to the end
  cases[4].reply.announceLength = false;  // the connection breaks off after some blocks
  cases[4].reply.stopAfter = 2048;
  cases[4].reply.breakOff = true;
  cases[5].reply.stopAfter = 1000;  // shorter than announced
  cases[5].reply.breakOff = true;
  for (const Case& c : cases) {
    server.Reply(c.reply);
    CString object, error;
    std::unique_ptr<CHttpConnection> connection(
        m_session->GetAsciiConnection((server.Origin() + "/r").c_str(), object, &error));
    ASSERT_NE(connection, nullptr) << error;
    // The file is declared after its connection so that it is destroyed first.
    std::unique_ptr<CHttpFile> file(connection->OpenRequest("GET", object));
    file->SendRequest();
    DWORD status = 0;
    // Starting with old text shows that the call replaces the body even when it fails or the reply
    // is empty.
    CString body = "stale";
    EXPECT_EQ(KcInternetSession::GetResponse(file.get(), status, &body, &error), c.complete);
    EXPECT_EQ(status, static_cast<DWORD>(c.reply.status));
    EXPECT_EQ(std::string(body), c.body);
  }
  // Starts at 1 so that the reset to 0 for a null file can be seen.
  DWORD status = 1;
  EXPECT_FALSE(KcInternetSession::GetResponse(nullptr, status, nullptr, nullptr));
  EXPECT_EQ(status, 0u);
}

TEST_F(InternetSessionTest, EveryRequestLineAsTheServerReceivesIt) {
  ScriptedHttpServer server;
  const std::string origin = server.Origin();
  const CString o = origin.c_str();
  const CString w = o + "/w";
  CStringList dsns;
  int major = 0;
  // Pairs a call with the exact target it must produce. Names and commands are escaped, so a & or
  // = inside them cannot start another query parameter: Reload&x=1 is sent as Reload%26x%3D1. An
  // empty password leaves its parameter out, and a trailing slash on the server is not doubled.
  struct Row {
    std::function<bool()> call;
    const char* target;
  } rows[] = {
      {[&] { return m_session->CanPublishToRemoteFolder(w, false, nullptr, nullptr); },
       "/w/kserver?ReqType=SupportsRemotePublishing&Version="},
      {[&] { return m_session->WebFileExists(w + "/my file&x.kor", false, nullptr, nullptr); },
       "/w/kserver?ReqType=CheckExistence&FileName=my%20file%26x.kor"},
      {[&] { return m_session->UnloadWorld(o, "a&b", nullptr, nullptr); },
       "/kserver?ReqType=UnloadWorld&WorldName=a%26b"},
      {[&] { return m_session->UnloadAllWorlds(o + "/", nullptr, nullptr); },
       "/kserver?ReqType=UnloadAllWorlds"},
      {[&] { return m_session->IssueExtractAndCompile(w, "W 1", nullptr, nullptr); }, nullptr},
      {[&] { return m_session->SendCommand(o, "Reload&x=1", nullptr, nullptr); },
       "/kserver?ReqType=Reload%26x%3D1"},
      {[&] { return m_session->GetRemoteDSNs(o, &dsns, nullptr, nullptr); },
       "/kserver?ReqType=GetRemoteDSNs"},
      {[&] { return m_session->TestRemoteDSN(o, "my db&1", "ann", "", nullptr, nullptr); },
       "/kserver?ReqType=TestRemoteDSN&DSN=my%20db%261&UserName=ann"},
      {[&] { return m_session->CheckJavaViewerSupport(o, nullptr, nullptr); }, "/kserver"},
      {[&] { return m_session->CheckKorIISServerVersion(o, nullptr, major, nullptr); },
       "/kserver.dll?"},
  };
  // Built at run time because it contains the server's port, so its row in the table holds a null
  // target. The URL parameter is the folder with a slash added, escaped as a whole.
  const std::string compile = "/w/kserver?ReqType=CompileXML&Worldname=W%201&URL=http%3A%2F%2F127.0.0.1%3A" +
                              std::to_string(server.Port()) + "%2Fw%2F";
  for (const Row& row : rows) {
    server.ClearLog();
    server.Reply({200, ""});
    // The result is ignored on purpose: an empty 200 reply lacks the headers that some probes look
    // for, so they return false although their request was right.
    row.call();
    const auto requests = server.Requests();
    const std::string expected = row.target != nullptr ? row.target : compile;
    ASSERT_EQ(requests.size(), 1u) << expected;
    EXPECT_EQ(requests[0].method, "GET") << expected;
    EXPECT_EQ(requests[0].target, expected);
    EXPECT_EQ(requests[0].Header("User-Agent"), "Korvane 4.0");
  }
  // A file URL without a file name, and an empty server, send nothing.
  server.ClearLog();
  EXPECT_FALSE(m_session->WebFileExists(w + "/", false, nullptr, nullptr));
  EXPECT_FALSE(m_session->UnloadAllWorlds("", nullptr, nullptr));
  EXPECT_TRUE(server.Requests().empty());
}

// Adds a small file on disk and a blob made from it to the session fixture. The process id in the
// folder name keeps test processes that run at the same time apart.
class UploadTest : public InternetSessionTest {
 protected:
  void SetUp() override {
    // A fatal assertion in the base SetUp returns from that function alone, so the lines below
    // still run and TearDown finds a blob to release.
    InternetSessionTest::SetUp();
    const char* tmp = std::getenv("TMP");
    m_folder = std::filesystem::path(tmp != nullptr ? tmp : "/tmp") /
               ("upload." + std::to_string(getpid()));
    std::filesystem::create_directories(m_folder);
    m_path = (m_folder / "s.kor").string();
    // The unnamed stream is closed at the end of this statement, so both bytes are written before
    // the blob is made from the path.
    std::ofstream(m_path, std::ios::binary) << "RE";
    m_blob = new KcBlob(m_path.c_str(), false);
  }
  void TearDown() override {
    // The blob is given up through Release, not delete, and before its folder is removed.
    m_blob->Release();
    std::filesystem::remove_all(m_folder);
  }
  std::filesystem::path m_folder;
  std::string m_path;
  KcBlob* m_blob = nullptr;
};

// The body has no length field: the zero byte alone separates the name from the contents. Without
// a name argument the blob's own file name is sent, without its folder; a given name is sent as it
// stands, backslash included.
TEST_F(UploadTest, PostsTheNameAZeroByteAndTheFilesBytes) {
  ScriptedHttpServer server;
  const CString folder = (server.Origin() + "/w").c_str();
  server.Reply({200, ""});
  CString error;
  EXPECT_TRUE(m_session->UploadFile(folder, m_blob, nullptr, nullptr, &error)) << error;
  server.Reply({200, ""});
  EXPECT_TRUE(m_session->UploadFile(folder + "/", m_blob, "sub\\t.kor", nullptr, &error)) << error;

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/w/kserver?ReqType=CreateReplaceFile");
  EXPECT_EQ(requests[0].Header("Content-Type"), "text/plain ");
  EXPECT_EQ(requests[0].body, std::string("\x73\x2E\x6B\x6F\x72\x00\x52\x45", 8));
  // The explicit length keeps the string from ending at the zero byte: 9 characters of name, 1
  // zero and 2 bytes of file make 12.
  EXPECT_EQ(requests[1].body, std::string("sub\\t.kor\0RE", 12));
}

// With an empty reply the message is made from the local path and the target, and a 405 adds the
// reason. A reply with text replaces that message by the text of its body: the h1 tags vanish and
// the p becomes the line break between Error and Disk full.
TEST_F(UploadTest, AFailedUploadExplainsItself) {
  ScriptedHttpServer server;
  const std::string folder = server.Origin() + "/w";
  struct Case {
    int status;
    const char* reply;
    std::string error;
  } cases[] = {
      {405, "", "Failed to copy '" + m_path + "' to '" + folder + "/s.kor': access denied"},
      {404, "", "Failed to copy '" + m_path + "' to '" + folder + "/s.kor'"},
      {500, "<html><body><h1>Error</h1><p>Disk full</body></html>", "Error\r\nDisk full"},
  };
  for (const Case& c : cases) {
    server.Reply({c.status, c.reply});
    CString error;
    EXPECT_FALSE(m_session->UploadFile(folder.c_str(), m_blob, nullptr, nullptr, &error));
    EXPECT_STREQ(error, c.error.c_str());
  }
}

// A 403 whose text is just the standard phrase leaves the error empty, while other text in a 403
// is passed on as the reason. The text of a 404 is not passed on. The old error text is cleared in
// each case, successes included.
TEST_F(InternetSessionTest, CanPublishReadsForbiddenRepliesApart) {
  ScriptedHttpServer server;
  const CString folder = (server.Origin() + "/w").c_str();
  struct Case {
    int status;
    const char* reply;
    bool result;
    const char* error;
  } cases[] = {
      {200, "", true, ""},
      {204, "", true, ""},
      {403, "403 Forbidden", false, ""},
      {403, "<body>Publishing is switched off here</body>", false,
       "Publishing is switched off here"},
      {404, "not here", false, ""},
  };
  for (const Case& c : cases) {
    server.Reply({c.status, c.reply});
    CString error = "stale";
    EXPECT_EQ(m_session->CanPublishToRemoteFolder(folder, true, nullptr, &error), c.result)
        << c.status;
    EXPECT_STREQ(error, c.error) << c.status;
  }
  EXPECT_FALSE(m_session->CanPublishToRemoteFolder("", true, nullptr, nullptr));
}

TEST_F(InternetSessionTest, ALoginIsAskedOnlyOverHttps) {
  ScriptedHttpServer server;
  server.Reply({401, ""});
  CString error;
  EXPECT_FALSE(m_session->CanPublishToRemoteFolder((server.Origin() + "/w").c_str(), true,
                                                   nullptr, &error));
  EXPECT_EQ(m_user.logins, 0);
  // One request means that the refusal was not followed by a retry.
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(std::string(error).find("https"), std::string::npos) << error;

  // A password for a data source test is not sent over http at all.
  EXPECT_FALSE(m_session->TestRemoteDSN(server.Origin().c_str(), "db", "ann", "pw", nullptr,
                                        &error));
  // The count still stands at 1 from the check above, so the data source test was turned down
  // before anything was sent.
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(std::string(error).find("https"), std::string::npos) << error;
}

TEST_F(InternetSessionTest, LoginRetryOverHttps) {
  ScriptedHttpServer server(/*https=*/true);
  const CString folder = (server.Origin() + "/w").c_str();
  m_user.boxAnswers = {IDYES};  // trust the test server's certificate
  m_user.credentials = {{"ann", "secret"}};
  // The first request carries no login and is refused; the login dialog then supplies ann's
  // credentials, and the same target is requested again with the Authorization header.
  server.Reply({401, ""});
  server.Reply({200, ""});
  CString error;
  EXPECT_TRUE(m_session->CanPublishToRemoteFolder(folder, true, nullptr, &error)) << error;
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[0].HasHeader("Authorization"));
  EXPECT_EQ(requests[1].Header("Authorization"), "Basic YW5uOnNlY3JldA==");
  EXPECT_EQ(requests[1].target, requests[0].target);

  // Two refusals: the failed login is shown each time, then the exchange ends.
  server.ClearLog();
  m_user.boxes.clear();
  m_user.credentials = {{"ann", "wrong"}, {"ann", "again"}};
  // Three refusals make two failure boxes: the first 401 only leads to the login dialog, and the
  // two that answer a login attempt each show the message.
  for (int i = 0; i < 3; ++i) server.Reply({401, ""});
  EXPECT_FALSE(m_session->CanPublishToRemoteFolder(folder, true, nullptr, &error));
  EXPECT_EQ(server.Requests().size(), 3u);
  const std::string failed = std::string(LoadWinextString(IDS_LOGIN_FAILED));
  // Comparing the whole list also shows that the certificate was not asked about again on this
  // session.
  EXPECT_EQ(m_user.boxes, (std::vector<std::string>{failed, failed}));

  // Cancel in the login dialog ends the exchange.
  server.Reply({401, ""});
  // The counter runs on through the test, so the cancelled login is measured against its value
  // here. The credentials queue is empty by now, which makes the dialog answer Cancel.
  const int logins = m_user.logins;
  EXPECT_FALSE(m_session->SendRequest(folder + "/x", true, nullptr, &error));
  EXPECT_EQ(m_user.logins, logins + 1);
}

TEST_F(InternetSessionTest, CertificatesAreAskedAboutOnlyInteractively) {
  ScriptedHttpServer server(/*https=*/true);
  const CString folder = (server.Origin() + "/w").c_str();
  CString error;
  // Without interaction the untrusted certificate fails the call with the system's error text, and
  // no box is shown.
  EXPECT_FALSE(m_session->CanPublishToRemoteFolder(folder, false, nullptr, &error));
  EXPECT_STREQ(error, korvane::InternetErrorText(ERROR_INTERNET_INVALID_CA));
  EXPECT_TRUE(m_user.boxes.empty());

  m_user.boxAnswers = {IDNO};
  EXPECT_FALSE(m_session->CanPublishToRemoteFolder(folder, true, nullptr, &error));
  EXPECT_EQ(m_user.boxes.size(), 1u);
  // Answering No stops the exchange before a request reaches the server.
  EXPECT_TRUE(server.Requests().empty());

  m_user.boxAnswers = {IDYES};
  server.Reply({200, ""});
  EXPECT_TRUE(m_session->CanPublishToRemoteFolder(folder, true, nullptr, &error)) << error;
  // The second box shows that the earlier No was not remembered.
  EXPECT_EQ(m_user.boxes.size(), 2u);
  server.Reply({200, ""});
  EXPECT_TRUE(m_session->SendCommand(server.Origin().c_str(), "Ping", nullptr, &error));
  // Still two boxes after another call to the same server: the Yes holds for the rest of the
  // session, for other paths too.
  EXPECT_EQ(m_user.boxes.size(), 2u);
  EXPECT_EQ(server.Requests().size(), 2u);
}

// A closing @ leaves an empty last name, so one@two@ gives three entries. A reply that starts with
// @ is not split at all and stays one name. An error status gives no names even if its text
// contains an @.
TEST_F(InternetSessionTest, RemoteDataSourcesAreSplitAtEachAt) {
  ScriptedHttpServer server;
  const CString o = server.Origin().c_str();
  struct Case {
    ScriptedReply reply;
    bool result;
    std::vector<std::string> names;
  } cases[] = {
      {{200, "one@two@"}, true, {"one", "two", ""}},
      {{200, "@one@two"}, true, {"@one@two"}},
      {{200, "solo"}, true, {"solo"}},
      {{200, "caf\xC3\xA9", {{"Content-Type", "text/plain; charset=UTF-8"}}}, true, {"caf\xC3\xA9"}},
      {{500, "a@b"}, false, {}},
  };
  ScriptedReply cut(200, "one@two@three");
  // Four bytes are one@, which already holds a complete name; the list must stay empty all the
  // same.
  cut.stopAfter = 4;
  cut.breakOff = true;
  for (Case& c : cases) {
    server.Reply(c.reply);
    CStringList list;
    EXPECT_EQ(m_session->GetRemoteDSNs(o, &list, nullptr, nullptr), c.result) << c.reply.body;
    std::vector<std::string> names;
    // GetNext moves pos on and makes it null after the last entry, so the loop needs no step of
    // its own.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
      names.emplace_back(list.GetNext(pos));
    EXPECT_EQ(names, c.names) << c.reply.body;
  }
  // A body that breaks off before its announced length is no list.
  server.Reply(cut);
  CStringList list;
  EXPECT_FALSE(m_session->GetRemoteDSNs(o, &list, nullptr, nullptr));
  EXPECT_TRUE(list.IsEmpty());
}

// Header values are trimmed, and true is accepted in either case, while yes is not. A missing
// version header or an error status gives version -1, even if a 500 reply carries good headers.
TEST_F(InternetSessionTest, ProbesReadTheirHeaders) {
  ScriptedHttpServer server;
  const CString o = server.Origin().c_str();
  struct Case {
    int status;
    const char* java;
    const char* major;
    bool javaResult;
    bool versionResult;
    int version;
  } cases[] = {
      {200, " TRUE ", " 4 ", true, true, 4},
      {200, "yes", "12", false, true, 12},
      {200, nullptr, nullptr, false, false, -1},
      {500, "true", "4", false, false, -1},
  };
  for (const Case& c : cases) {
    ScriptedReply reply(c.status, "");
    if (c.java != nullptr) reply.headers.emplace_back("SupportsJava", c.java);
    if (c.major != nullptr) reply.headers.emplace_back("KorvaneServerMajorVersion", c.major);
    // Queued twice because the two probes below each send a request of their own.
    server.Reply(reply);
    server.Reply(reply);
    EXPECT_EQ(m_session->CheckJavaViewerSupport(o, nullptr, nullptr), c.javaResult);
    // Starts at 0, so a -1 afterwards must have been written by the call.
    int major = 0;
    EXPECT_EQ(m_session->CheckKorIISServerVersion(o, nullptr, major, nullptr), c.versionResult);
    EXPECT_EQ(major, c.version);
  }
}

TEST_F(InternetSessionTest, TestRemoteDsnTellsWhyItFailed) {
  ScriptedHttpServer server(/*https=*/true);
  const CString o = server.Origin().c_str();
  // One Yes covers all four cases, as the accepted certificate is not asked about again.
  m_user.boxAnswers = {IDYES};
  struct Case {
    int status;
    std::string reply;
    bool result;
    std::string error;
  } cases[] = {
      {200, "", true, ""},
      {401, "who?", false, std::string(LoadWinextString(IDS_LOGIN_FAILED))},
      {500, "no such data source", false, "no such data source"},
      {500, std::string("bin\0ary", 7), false, ""},
  };
  for (const Case& c : cases) {
    server.Reply({c.status, c.reply});
    CString error;
    EXPECT_EQ(m_session->TestRemoteDSN(o, "my db&1", "", "pw", nullptr, &error), c.result);
    EXPECT_EQ(std::string(error), c.error);
  }
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  const std::string target = requests[0].target;
  EXPECT_EQ(target.rfind("/kserver?ReqType=TestRemoteDSN&DSN=my%20db%261&Password=", 0), 0u)
      << target;
  EXPECT_EQ(target.find("pw"), std::string::npos) << target;
}

}  // namespace
