/*
 * Sends requests through a dispatcher and checks both the answer and what it leaves behind: live
 * sessions, tokens, open queries and packet files. The fixture tests share a worlds folder, a
 * server that counts what reaches it, and options set before the dispatcher that is to use them. A
 * reply's Korvane-SessionId and Korvane-RequestId headers are put into the next request's query,
 * so the order of the requests matters. Time limits are tested on a manual clock: the test
 * advances it, then calls SweepSessions to have the overdue closed.
 */
#include "korweb/dispatcher.h"

#include <gtest/gtest.h>

#include "helpers/password_scrambler.h"
#include "korweb/tests/korweb_test_support.h"
#include "platform/kernel/clock.h"

namespace korweb_test {
namespace KORVANE_FILE_NAMESPACE {

using korweb::KcKorwebReply;

// SessionId=-1 asks without a log-in, so the tests that send this text need no token and can count
// the sessions it makes.
constexpr char kScene[] = "ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1&Version=4.0";

// Two results may share a status: running out of resources or of memory is 503, and both E_FAIL
// and E_UNEXPECTED are 500. A mismatch prints the result in hexadecimal, the form in which such
// codes are usually listed.
TEST(KorwebStatus, ResultsMapOntoStatusCodes) {
  const struct {
    HRESULT result;
    int status;
  } cases[] = {
      {E_INVALIDARG, 400},  {E_ACCESSDENIED, 403}, {korweb::KORWEB_RPC_E_OUT_OF_RESOURCES, 503},
      {E_OUTOFMEMORY, 503}, {E_NOTIMPL, 501},      {E_FAIL, 500},
      {E_UNEXPECTED, 500},
  };
  for (const auto& c : cases) EXPECT_EQ(korweb::HttpStatusForResult(c.result), c.status) << std::hex << c.result;
}

// The expected password holds a colon itself, so the credentials have to be split at the first
// colon and the rest kept whole.
TEST(KorwebStatus, BasicCredentialsAreDecoded) {
  std::string user, password;
  EXPECT_TRUE(korweb::ParseBasicAuthorization("Basic YW5uOnM6ZWNyZXQ=", user, password));
  EXPECT_EQ(user, "ann");
  EXPECT_EQ(password, "s:ecret");
  // Among the damaged headers are an empty one, the scheme with nothing after it, another scheme,
  // a character outside the base64 alphabet and padding in front of the data.
  for (const char* damaged : {"", "Basic", "Bearer YW5uOnNlY3JldA==", "Basic YW5u", "Basic YW5u*nNl", "Basic ==YW5u"})
    EXPECT_FALSE(korweb::ParseBasicAuthorization(damaged, user, password)) << damaged;
}

using KorwebDispatch = KorwebFixture;

// An anonymous request runs in a session of its own that ends with its
// answer; a query keeps its session, with a token, until its last packet.
TEST_F(KorwebDispatch, AnonymousRequestsLeaveNoSessionBehind) {
  KcKorwebReply scene = Get("/w/kserver", kScene);
  ASSERT_EQ(scene.status, 200) << scene.body;
  EXPECT_EQ(FileBody(scene), std::string(20 * 1024, 'S'));
  EXPECT_EQ(scene.Header("Korvane-SessionId"), "") << "nothing is left open: no session to name";
  // The two counts belong together: one session was made for the request, and none is left once
  // its answer is out. The live count alone would also be zero if the request had never reached
  // the server.
  EXPECT_EQ(m_server->SessionsCreated(), 1);
  EXPECT_EQ(m_server->LiveSessions(), 0u);

  // Images split at the last dot; libraries are "xfl"; no SessionId asks
  // as anonymous too.
  EXPECT_EQ(FileBody(Get("/w/kserver", "ReqType=Image&WorldName=demo&ImageName=logo.png&SessionId=-1")), "PNGBYTES");
  EXPECT_EQ(FileBody(Get("/w/kserver", "ReqType=Library&WorldName=demo&LibraryName=funcs&Protocol=200")), "XFL");
  KcKorwebReply missing = Get("/w/kserver", "ReqType=Scene&WorldName=demo&SceneName=Nope&SessionId=-1");
  EXPECT_EQ(missing.status, 500);
  // The error text names the missing file, so it is checked from both sides: the absolute worlds
  // path must not be in it, while the path relative to that folder must be.
  EXPECT_EQ(missing.body.find(m_worldsPath), std::string::npos) << "paths are relative: " << missing.body;
  EXPECT_NE(missing.body.find("w/Nope.scn"), std::string::npos) << missing.body;
  EXPECT_EQ(Get("/w/kserver", "ReqType=Scene&WorldName=closed&SceneName=Scene1&SessionId=-1").status, 403);
  EXPECT_EQ(m_server->LiveSessions(), 0u);

  // A query's packets need its session: it comes with a token and ends
  // after the last packet.
  KcKorwebReply opened = Get("/w/kserver", "ReqType=Query&WorldName=demo&QueryName=Pairs&SessionId=-1");
  ASSERT_EQ(opened.status, 200);
  const std::string token = opened.Header("Korvane-SessionId");
  ASSERT_TRUE(korweb::IsSessionTokenForm(token)) << token;
  EXPECT_EQ(m_server->LiveSessions(), 1u);
  // The same text is sent four times in this test. For the 200 rows of Pairs it brings rows 0-99,
  // rows 100-199 marked last, then EOF, and after that 401 because the session is gone.
  const std::string next = "ReqType=NextPacket&RequestId=" + opened.Header("Korvane-RequestId") + "&SessionId=" + token;
  EXPECT_EQ(FileBody(Get("/w/kserver", next)), "rows 0-99 of 200");
  EXPECT_EQ(m_server->LiveSessions(), 1u);
  EXPECT_EQ(FileBody(Get("/w/kserver", next)), "rows 100-199 of 200 last");
  EXPECT_EQ(Get("/w/kserver", next).Header("Korvane-RequestId"), "EOF");
  EXPECT_EQ(m_server->LiveSessions(), 0u);
  EXPECT_EQ(Dispatcher().Tokens().Count(), 0u);
  EXPECT_EQ(Dispatcher().Tokens().AnonymousCount(), 0u);

  // Its token, held on by a viewer, still asks as anonymous from its own
  // address; its keep-alive and log-off have nothing to do.
  const int made = m_server->SessionsCreated();
  KcKorwebReply later = Get("/w/kserver", "ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" + token);
  EXPECT_EQ(later.status, 200);
  EXPECT_EQ(later.Header("Korvane-SessionId"), "");
  EXPECT_EQ(m_server->SessionsCreated(), made + 1);
  EXPECT_EQ(Get("/w/kserver", "ReqType=KeepAlive&SessionId=" + token).status, 200);
  EXPECT_EQ(Get("/w/kserver", "ReqType=Logoff&SessionId=" + token).status, 200);
  EXPECT_EQ(Get("/w/kserver", next).status, 401) << "its query ended with its session";
  // The same token from another address is refused although it names no live session, so an
  // anonymous token stays bound to the address it was given to.
  korweb::KcKorwebRequest elsewhere = Make("/w/kserver", "ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" + token);
  elsewhere.clientAddress = "10.0.0.2";
  EXPECT_EQ(Dispatcher().Handle(elsewhere).status, 401);

  // It outlives a restart of the server (its key is kept in a file of
  // korweb's own, mode 0600), but not a key of another server.
  struct stat key;
  ASSERT_EQ(stat(m_options.anonymousKeyFile.c_str(), &key), 0);
  EXPECT_EQ(key.st_mode & 0777, 0600u);
  // Dropping the dispatcher stands for the restart. The next request runs on a new one, which can
  // know the token only through the key file, as nothing in memory is carried over.
  m_dispatcher.reset();
  EXPECT_EQ(Get("/w/kserver", "ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" + token).status, 200);
  // The option has to change before the reset, so that the dispatcher made for the next request
  // works with the other key file and no longer recognises the token.
  m_options.anonymousKeyFile = m_folder.File("other-key");
  m_dispatcher.reset();
  EXPECT_EQ(Get("/w/kserver", "ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" + token).status, 401);

  // An unknown id makes no session.
  const int before = m_server->SessionsCreated();
  // The made-up ids are 32 hexadecimal digits, a real token with its last character replaced, a
  // small number like a server's own session id, and a short word. A scene and a query are tried
  // with each, since a query would otherwise keep its session open.
  for (const std::string& unknown : {std::string("0123456789abcdef0123456789abcdef"), token.substr(0, 31) + "x",
                                     std::string("7"), std::string("abc")}) {
    EXPECT_EQ(Get("/w/kserver", "ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" + unknown).status, 401)
        << unknown;
    EXPECT_EQ(Get("/w/kserver", "ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=" + unknown).status, 401)
        << unknown;
  }
  EXPECT_EQ(m_server->SessionsCreated(), before);
  EXPECT_EQ(m_server->LiveSessions(), 0u);
}

// Covers a token's whole life: use from its own address and from another, the end of its session
// on the server's side, the reuse of that session's id by another user, and the log-off.
TEST_F(KorwebDispatch, TokensAreBoundToTheirSessionObjectAndAddress) {
  const std::string token = LogIn();
  ASSERT_TRUE(korweb::IsSessionTokenForm(token));
  korweb::KcKorwebRequest elsewhere = Make("/w/kserver", "ReqType=KeepAlive&SessionId=" + token);
  elsewhere.clientAddress = "10.0.0.2";
  EXPECT_EQ(Dispatcher().Handle(elsewhere).status, 401);
  EXPECT_EQ(Get("/w/kserver", "ReqType=KeepAlive&SessionId=" + token).status, 200);
  EXPECT_EQ(Get("/w/kserver", "ReqType=ClientActivity&SessionId=" + token).status, 200);
  EXPECT_EQ(Get("/w/kserver", "ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" + token).status, 200);
  EXPECT_EQ(Get("/w/kserver", "ReqType=Scene&WorldName=closed&SceneName=Scene1&SessionId=" + token).status, 403);

  // The server ends the session and hands its id to the next log-in: the
  // old token never reaches the new session.
  m_server->SetMaximumSessionId(1);
  m_server->ExpireSession(1);
  m_server->AddUser("bob", "pw");
  korweb::KcKorwebRequest login = Make("/w/kserver", "ReqType=Login&WorldName=closed", false, "POST");
  login.plainLoginAllowed = true;
  login.form = {{"UserName", "bob"}, {"Password", "pw"}};
  KcKorwebReply bob = Dispatcher().Handle(login);
  ASSERT_EQ(bob.status, 200);
  ASSERT_EQ(m_server->LiveSessions(), 1u);
  EXPECT_EQ(Get("/w/kserver", "ReqType=KeepAlive&SessionId=" + token).status, 401);
  // Only bob's token is left: the one whose session expired has been dropped from the table.
  EXPECT_EQ(Dispatcher().Tokens().Count(), 1u);

  // A dead log-in's token is refused on every world, with no new session.
  m_server->SetMaximumSessionId(100);
  const int made = m_server->SessionsCreated();
  EXPECT_EQ(Get("/w/kserver", "ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=" + token).status, 401);
  EXPECT_EQ(Get("/w/kserver", "ReqType=Scene&WorldName=closed&SceneName=Scene1&SessionId=" + token).status, 401);
  EXPECT_EQ(m_server->SessionsCreated(), made);

  // Logoff ends the session; its token is gone.
  const std::string bobToken = bob.Header("Korvane-SessionId");
  EXPECT_EQ(Get("/w/kserver", "ReqType=Logoff&SessionId=" + bobToken).status, 200);
  EXPECT_EQ(Get("/w/kserver", "ReqType=KeepAlive&SessionId=" + bobToken).status, 401);
}

// Over plain http a password comes only in a POST body, and only to a
// loopback listener or a server told to allow it.
TEST_F(KorwebDispatch, PasswordsTravelOnlyOverHttpsOrInAPostBodyToALoopbackListener) {
  struct Case {
    const char* method;
    bool secure;
    bool plainAllowed;
    const char* query;
    std::vector<std::pair<std::string, std::string>> form;
    int status;
  };
  // The first three rows post the same form and differ only in the connection and the permission;
  // the next three send the password in the query, which https alone lets through. The last rows
  // tell a wrong password (401) from an unknown world (404) and from a world name with a path or a
  // leading dot (400).
  const Case cases[] = {
      {"POST", false, true, "ReqType=Login&WorldName=closed", {{"UserName", "ann"}, {"Password", "TSKS1Usecret"}}, 200},
      {"POST", false, false, "ReqType=Login&WorldName=closed", {{"UserName", "ann"}, {"Password", "TSKS1Usecret"}}, 403},
      {"POST", true, false, "ReqType=Login&WorldName=closed", {{"UserName", "ann"}, {"Password", "TSKS1Usecret"}}, 200},
      {"GET", false, true, "ReqType=Login&WorldName=closed&UserName=ann&Password=TSKS1Usecret&Version=4", {}, 403},
      {"GET", false, false, "ReqType=Login&WorldName=closed&UserName=ann&Password=TSKS1Usecret&Version=4", {}, 403},
      {"GET", true, false, "ReqType=Login&WorldName=closed&UserName=ann&Password=TSKS1Usecret&Version=4", {}, 200},
      {"POST", false, true, "ReqType=Login&WorldName=closed", {{"UserName", "ann"}, {"Password", "wrong"}}, 401},
      {"GET", true, false, "ReqType=Login&WorldName=nosuch&UserName=ann&Password=x", {}, 404},
      {"GET", true, false, "ReqType=Login&WorldName=..%2fw%2fclosed&UserName=ann&Password=x", {}, 400},
      {"GET", true, false, "ReqType=Login&WorldName=.closed&UserName=ann&Password=x", {}, 400},
  };
  for (const Case& c : cases) {
    // Read before the request, so that a 403 can be shown to come from the dispatcher itself,
    // without a log-in attempt on the server.
    const int attempts = m_server->LogInAttempts();
    korweb::KcKorwebRequest request = Make("/w/kserver", c.query, c.secure, c.method);
    request.plainLoginAllowed = c.plainAllowed;
    request.form = c.form;
    KcKorwebReply reply = Dispatcher().Handle(request);
    EXPECT_EQ(reply.status, c.status) << c.method << " " << c.query;
    if (c.status == 200) {
      EXPECT_TRUE(korweb::IsSessionTokenForm(reply.Header("Korvane-SessionId")));
    }
    // A refused password in a plain query never reaches the server; where
    // plain passwords are let in, the answer says to post it.
    if (c.status == 403) {
      EXPECT_EQ(m_server->LogInAttempts(), attempts);
      const bool told = reply.body.find("POST form body") != std::string::npos;
      // The hint is expected in one case only, a GET over plain http where plain log-ins are
      // allowed. A refused POST already used the form, and where plain log-ins are not allowed
      // posting would not help either.
      EXPECT_EQ(told, c.method == std::string("GET") && c.plainAllowed) << reply.body;
    }
  }
}

// The user is registered with the clear password, so the first log-in can succeed only if the
// scrambled text was turned back before it reached the server.
TEST_F(KorwebDispatch, ScrambledPasswordsReachTheServerInTheClear) {
  CString scrambled("clear pw");
  ASSERT_TRUE(ScramblePassword(scrambled));
  m_server->AddUser("cleo", "clear pw");
  korweb::KcKorwebRequest request = Make("/w/kserver", "ReqType=Login&WorldName=closed", true, "POST");
  request.form = {{"UserName", "cleo"}, {"Password", scrambled.GetString()}};
  EXPECT_EQ(Dispatcher().Handle(request).status, 200);
  request.form = {{"UserName", "cleo"}, {"Password", "clear pw"}};
  EXPECT_EQ(Dispatcher().Handle(request).status, 200) << "a text not scrambled goes as it stands";
  // A text that does not lead to the right password is a refused log-in, 401, and not a malformed
  // request.
  request.form = {{"UserName", "cleo"}, {"Password", "TSKS1Uzz"}};
  EXPECT_EQ(Dispatcher().Handle(request).status, 401);
}

TEST_F(KorwebDispatch, QueriesComeInPacketsUntilTheLastOrEof) {
  const std::string token = LogIn();
  // Orders ends in a short packet, rows 200-249 of 250. Pairs has exactly two full packets, so its
  // second must already be marked last, with no empty packet after it. In both, one request past
  // the last packet brings EOF.
  const struct {
    const char* query;
    std::vector<std::string> replies;
  } cases[] = {
      {"Orders", {"rows 0-99 of 250", "rows 100-199 of 250", "rows 200-249 of 250 last", "EOF"}},
      {"Pairs", {"rows 0-99 of 200", "rows 100-199 of 200 last", "EOF"}},
  };
  for (const auto& c : cases) {
    KcKorwebReply opened = Get("/w/kserver", std::string("ReqType=Query&WorldName=demo&QueryName=") + c.query +
                                                 "&Arguments=a$3D1$202$00$00&SessionId=" + token + "&Encoding=utf8u");
    ASSERT_EQ(opened.status, 200) << opened.body;
    const std::string id = opened.Header("Korvane-RequestId");
    // The arguments reach the server with their $ escapes as sent; the dispatcher does not decode
    // them on the way.
    EXPECT_EQ(m_server->LastArguments(), "a$3D1$202$00$00");
    for (const std::string& expected : c.replies) {
      KcKorwebReply packet = Get("/w/kserver", "ReqType=NextPacket&RequestId=" + id + "&SessionId=" + token);
      ASSERT_EQ(packet.status, 200);
      if (expected == "EOF") {
        EXPECT_EQ(packet.Header("Korvane-RequestId"), "EOF");
        // An EOF answer carries neither an open file nor a body, so the header is the only sign
        // that the rows are finished.
        EXPECT_EQ(packet.file.fd, -1);
        EXPECT_EQ(packet.body, "");
      } else {
        EXPECT_EQ(FileBody(packet), expected);
      }
    }
  }
  // Request ids count the queries opened: Orders was 1, Pairs 2, so this one is 3. The literal ids
  // below rely on that count, and a query added earlier in this test would shift them.
  EXPECT_EQ(Get("/w/kserver", "ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=" + token).Header(
                "Korvane-RequestId"),
            "3");
  // A single packet file shows that the two finished queries left none behind; StopQuery then
  // removes the file of the one still open.
  EXPECT_EQ(PacketFiles(), 1u);
  EXPECT_EQ(Get("/w/kserver", "ReqType=StopQuery&RequestId=3&SessionId=" + token).status, 200);
  EXPECT_EQ(PacketFiles(), 0u);

  // Another session may not read a request of this one; bad ids are refused.
  const std::string other = LogIn();
  Get("/w/kserver", "ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=" + token);
  // Request 4 exists, but for the other session it is as unknown as a bad id and gives 400.
  // Without a session the answer is 401.
  EXPECT_EQ(Get("/w/kserver", "ReqType=NextPacket&RequestId=4&SessionId=" + other).status, 400);
  EXPECT_EQ(Get("/w/kserver", "ReqType=NextPacket&RequestId=x4&SessionId=" + token).status, 400);
  EXPECT_EQ(Get("/w/kserver", "ReqType=NextPacket&RequestId=4&SessionId=-1").status, 401);
  EXPECT_EQ(Get("/w/kserver", "ReqType=SpatialQuery&WorldName=demo&QueryName=Orders&Left=1&Top=x&Right=2&Bottom=0"
                              "&IndexColumn=g&SessionId=" + token)
                .status,
            400);
  EXPECT_EQ(Get("/w/kserver", "ReqType=SpatialQuery&WorldName=demo&QueryName=Orders&Left=0.5&Top=3&Right=1.23457e%2B06"
                              "&Bottom=-2&IndexColumn=g&SessionId=" + token)
                .status,
            200);
}

TEST_F(KorwebDispatch, StatementsRunOnlyWhenTheWorldAllowsThem) {
  const std::string token = LogIn();
  const std::string query =
      "ReqType=ExecuteSQL&WorldName=demo&ConnName=Demo&Statement=INSERT$20INTO$20T$20VALUES$20(1)&SessionId=" + token;
  EXPECT_EQ(Get("/w/kserver", query).status, 403);
  // The empty text shows that the refused statement was stopped before it reached the server.
  EXPECT_EQ(m_server->LastStatement(), "");
  // Allowances beside the world, where an upload could put them, count for
  // nothing; only the server's own file allows.
  WriteFile(m_worldsPath + "/w/demo.statements", "INSERT INTO T VALUES (1)\n");
  EXPECT_EQ(Get("/w/kserver", query).status, 403);
  std::string reason;
  // The world is named by its path below Root(), the form under which the dispatcher looks it up.
  // The dispatcher has already answered two requests, so the 200 below also shows that a new
  // allowance works without a restart.
  ASSERT_TRUE(korweb::KcStatementAllowances(m_options.statementsFile)
                  .Allow(m_worlds.Root() + "/w/demo.kor", {"DELETE FROM T", "INSERT INTO T VALUES (1)"}, reason))
      << reason;
  KcKorwebReply reply = Get("/w/kserver", query);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "1 row affected");
  EXPECT_EQ(m_server->LastStatement(), "INSERT INTO T VALUES (1)");
  // The text begins with the allowed statement and adds a second one. As whole statements are
  // compared, not beginnings, it is refused.
  EXPECT_EQ(Get("/w/kserver", "ReqType=ExecuteSQL&WorldName=demo&ConnName=Demo&Statement=INSERT$20INTO$20T$20VALUES"
                              "$20(1);$20DROP$20TABLE$20T&SessionId=" + token)
                .status,
            403);
  // An escape cut short, $2 instead of two digits, makes the request malformed, so it gives 400
  // before any allowance is considered.
  EXPECT_EQ(Get("/w/kserver", "ReqType=ExecuteSQL&WorldName=demo&ConnName=Demo&Statement=$2&SessionId=" + token).status,
            400);
}

TEST_F(KorwebDispatch, NamesNeverLeaveTheWorldsFolder) {
  std::filesystem::create_directories(m_folder.File("outside"));
  WriteFile(m_folder.File("outside/secret.kor"), "SECRET");
  // Three links are set up: a world file whose target lies outside the folder, a whole folder
  // outside it, and a name of a served type, .html, whose target inside the folder is a .txt.
  std::filesystem::create_symlink(m_folder.File("outside/secret.kor"), m_worldsPath + "/w/link.kor");
  std::filesystem::create_symlink(m_folder.File("outside"), m_worldsPath + "/out");
  std::filesystem::create_symlink(m_worldsPath + "/w/notes.txt", m_worldsPath + "/w/notes.html");
  // A name with a path in it is refused as malformed with 400, also when its slash comes escaped
  // as %2f. A plain name that leads outside through a link gives 404, just like a file that does
  // not exist.
  const struct {
    const char* path;
    const char* query;
    int status;
  } cases[] = {
      {"/w/demo.kor", "", 200},
      {"/w/index.html", "", 200},
      {"/w/notes.txt", "", 404},
      {"/w/notes.html", "", 404},
      {"/w/link.kor", "", 404},
      {"/out/secret.kor", "", 404},
      {"/w/kserver", "ReqType=Scene&WorldName=link&SceneName=Scene1&SessionId=-1", 404},
      {"/out/kserver", "ReqType=Scene&WorldName=secret&SceneName=Scene1&SessionId=-1", 404},
      {"/w/kserver", "ReqType=Scene&WorldName=../demo&SceneName=Scene1&SessionId=-1", 400},
      {"/w/kserver", "ReqType=Scene&WorldName=demo&SceneName=..%2fdemo&SessionId=-1", 400},
      {"/w/kserver", "ReqType=Nonsense&WorldName=demo", 400},
      {"/w/kserver", "ReqType=CompileXML&Worldname=demo&URL=x", 501},
  };
  for (const auto& c : cases) EXPECT_EQ(Get(c.path, c.query).status, c.status) << c.path << "?" << c.query;

  // An empty query asks for no item: it is a probe, answered with headers that describe the
  // server, and the name kserver.dll answers it as well.
  KcKorwebReply probe = Get("/w/kserver", "");
  EXPECT_EQ(probe.status, 200);
  EXPECT_EQ(probe.Header("SupportsJava"), "false");
  EXPECT_EQ(Get("/w/kserver.dll", "").Header("KorvaneServerMajorVersion"), "4");
}

TEST_F(KorwebDispatch, LogInsPerAddressAreLimited) {
  m_options.sessionsPerAddress = 3;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(korweb::IsSessionTokenForm(LogIn()));
  // LogIn gives an empty text when the log-in is refused, here the fourth from one address with a
  // limit of three.
  EXPECT_EQ(LogIn(), "");
  EXPECT_EQ(m_server->LiveSessions(), 3u) << "the refused session is ended";
  // The limit counts per address, so another address can still log in while the first one is full.
  EXPECT_TRUE(korweb::IsSessionTokenForm(LogIn("demo", "10.0.0.9")));
  EXPECT_EQ(Get("/w/kserver", kScene).status, 200) << "anonymous requests count for nothing";
}

// Anonymous traffic from many addresses never refuses a log-in: its
// sessions end with their answers, and those kept for open queries are
// held to their limit, far below the world data server's.
TEST_F(KorwebDispatch, AnonymousRequestsNeverRefuseALogIn) {
  m_options.anonymousSessions = 40;
  for (int i = 0; i < 2000; ++i) {
    const std::string address = "10.1.0." + std::to_string(i % 16);
    const char* queries[] = {kScene, "ReqType=Query&WorldName=demo&QueryName=Stalled&SessionId=-1",
                             "ReqType=Image&WorldName=demo&ImageName=logo.png&SessionId=-1",
                             "ReqType=Scene&WorldName=demo&SceneName=Nope&SessionId=-1"};
    korweb::KcKorwebRequest request = Make("/w/kserver", queries[i % 4]);
    request.clientAddress = address;
    const int status = Dispatcher().Handle(request).status;
    // 500 is the answer for the missing scene and 503 the one for a query over the limit. The live
    // sessions are checked in every round, so even a brief excess between requests would be
    // noticed.
    EXPECT_TRUE(status == 200 || status == 500 || status == 503) << status;
    ASSERT_LE(m_server->LiveSessions(), 40u);
  }
  EXPECT_LE(Dispatcher().Tokens().AnonymousCount(), 40u);
  const std::string token = LogIn("demo", "10.2.0.1");
  EXPECT_TRUE(korweb::IsSessionTokenForm(token));
  EXPECT_TRUE(korweb::IsSessionTokenForm(LogIn("demo", "10.1.0.1"))) << "nor from an address that asked";
  // The anonymous sessions are still at their limit after the log-ins, and the text of the 503 has
  // to say that it was this limit that refused the query.
  KcKorwebReply busy = Get("/w/kserver", "ReqType=Query&WorldName=demo&QueryName=Stalled&SessionId=-1");
  EXPECT_EQ(busy.status, 503);
  EXPECT_NE(busy.body.find("anonymous"), std::string::npos) << busy.body;
  Dispatcher().EndAllSessions();
  EXPECT_EQ(m_server->LiveSessions(), 0u);
}

// An anonymous session kept for a query ends once the idle query is
// closed, or after a minute unused.
TEST_F(KorwebDispatch, AnonymousSessionsEndWithTheirQueriesOrAfterAMinute) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  m_options.queryIdleMilliseconds = 15000;
  m_options.anonymousIdleMilliseconds = 60000;
  const std::string opened =
      Get("/w/kserver", "ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=-1").Header("Korvane-SessionId");
  ASSERT_TRUE(korweb::IsSessionTokenForm(opened));
  // 16 seconds are past the 15 allowed to an idle query but far from the 60 allowed to an
  // anonymous session, so the session can only have ended because its query was closed.
  clock->Advance(16000);
  Dispatcher().SweepSessions();
  EXPECT_EQ(m_server->LiveSessions(), 0u);
  EXPECT_EQ(PacketFiles(), 0u);

  // A session whose query is waited for stays while it is used, and goes
  // after a minute without a request.
  m_options.queryIdleMilliseconds = 600000;
  m_dispatcher.reset();
  KcKorwebReply stalled = Get("/w/kserver", "ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=-1");
  const std::string token = stalled.Header("Korvane-SessionId");
  clock->Advance(50000);
  EXPECT_EQ(Get("/w/kserver", "ReqType=NextPacket&RequestId=" + stalled.Header("Korvane-RequestId") +
                                  "&SessionId=" + token).status,
            200);
  // The packet at 50 seconds started the minute anew. At 100 seconds the session has been unused
  // for 50 and stays; 11 more make 61, and it goes.
  clock->Advance(50000);
  Dispatcher().SweepSessions();
  EXPECT_EQ(m_server->LiveSessions(), 1u);
  clock->Advance(11000);
  Dispatcher().SweepSessions();
  EXPECT_EQ(m_server->LiveSessions(), 0u);
  EXPECT_EQ(Dispatcher().Tokens().AnonymousCount(), 0u);
  // Takes the manual clock away again, so that later tests in the same process do not run on a
  // time that stands still.
  korvane::SetClock(nullptr);
}

TEST_F(KorwebDispatch, IdleTokensEndTheirSessionsOnTheClock) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  m_options.sessionIdleMilliseconds = 60000;
  const std::string token = LogIn();
  const std::string idle = LogIn();
  Get("/w/kserver", "ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=" + idle);
  EXPECT_EQ(PacketFiles(), 1u);
  clock->Advance(40000);
  EXPECT_EQ(Get("/w/kserver", "ReqType=KeepAlive&SessionId=" + token).status, 200);
  // At 70 seconds the first token has been unused for 30, thanks to its KeepAlive at 40, while the
  // other has been unused for 70 and is over the limit of 60. The sweep therefore ends one session
  // of the two, and its query's packet file goes with it.
  clock->Advance(30000);
  Dispatcher().SweepSessions();
  EXPECT_EQ(Dispatcher().Tokens().Count(), 1u);
  EXPECT_EQ(m_server->LiveSessions(), 1u);
  EXPECT_EQ(PacketFiles(), 0u);
  EXPECT_EQ(Get("/w/kserver", "ReqType=KeepAlive&SessionId=" + idle).status, 401);
  Dispatcher().EndAllSessions();
  EXPECT_EQ(m_server->LiveSessions(), 0u);
  korvane::SetClock(nullptr);
}

// Only a refused authentication is 401: a world that does not load or a
// database that does not answer is the server's failure, with its text.
TEST_F(KorwebDispatch, LogInFailuresOtherThanRefusalsAreTheServers) {
  korweb::KcKorwebRequest request = Make("/w/kserver", "ReqType=Login&WorldName=closed", true, "POST");
  request.form = {{"UserName", "ann"}, {"Password", "TSKS1Usecret"}};
  m_server->FailLogIns(E_FAIL, "Data source 'Pg' is unavailable or was not found.");
  KcKorwebReply down = Dispatcher().Handle(request);
  EXPECT_EQ(down.status, 500);
  EXPECT_EQ(down.body, "Data source 'Pg' is unavailable or was not found.");
  // The same result that maps to 403 for other requests is 401 here, because in a log-in it means
  // that the user was not authenticated.
  m_server->FailLogIns(E_ACCESSDENIED, "user authentication failed, the login is refused");
  EXPECT_EQ(Dispatcher().Handle(request).status, 401);
  // S_OK switches the forced failure off, and the same request then succeeds, so the failures
  // before it left nothing behind that blocks the user.
  m_server->FailLogIns(S_OK, "");
  EXPECT_EQ(Dispatcher().Handle(request).status, 200);
}

TEST_F(KorwebDispatch, HiddenNamesOtherItemTypesAndBoxesThatAreNoNumbersAreRefused) {
  const std::string token = LogIn();
  WriteFile(m_worldsPath + "/w/.hidden.png", "PNG");
  // The items are refused by the form of their names, so demo.kor is 400 as an image although the
  // file exists, and logo.PNG passes because the case of the type does not matter. Of the box's
  // edges, nan, infinity and 1e999, too large for a double, are refused. In 1+2 the plus is
  // restored as well, but the result is still no number.
  const struct {
    const char* query;
    int status;
  } cases[] = {
      {"ReqType=Scene&WorldName=.demo&SceneName=Scene1", 400},
      {"ReqType=Image&WorldName=demo&ImageName=.hidden.png", 400},
      {"ReqType=Image&WorldName=demo&ImageName=demo.kor", 400},
      {"ReqType=Image&WorldName=demo&ImageName=demo.statements", 400},
      {"ReqType=Image&WorldName=demo&ImageName=Orders.qry", 400},
      {"ReqType=Image&WorldName=demo&ImageName=logo.PNG", 200},
      {"ReqType=Query&WorldName=demo&QueryName=.Orders", 400},
      {"ReqType=Query&WorldName=demo&QueryName=NoSuchQuery", 404},
      {"ReqType=SpatialQuery&WorldName=demo&QueryName=Orders&IndexColumn=X&Left=0&Top=0&Right=nan&Bottom=1", 400},
      {"ReqType=SpatialQuery&WorldName=demo&QueryName=Orders&IndexColumn=X&Left=-inf&Top=0&Right=1&Bottom=1", 400},
      {"ReqType=SpatialQuery&WorldName=demo&QueryName=Orders&IndexColumn=X&Left=0&Top=1e999&Right=1&Bottom=1", 400},
      {"ReqType=SpatialQuery&WorldName=demo&QueryName=Orders&IndexColumn=X&Left=0&Top=0&Right=1.23457e%2B06&Bottom=1",
       200},
      // The viewers write an exponent's "+" unescaped: a blank in a number
      // is read as the plus it was.
      {"ReqType=SpatialQuery&WorldName=demo&QueryName=Orders&IndexColumn=X&Left=0&Top=0&Right=1.23457e+06&Bottom=1",
       200},
      {"ReqType=SpatialQuery&WorldName=demo&QueryName=Orders&IndexColumn=X&Left=0&Top=0&Right=1+2&Bottom=1", 400},
  };
  // The file has to exist before the loop, since its row expects 200.
  WriteFile(m_worldsPath + "/w/logo.PNG", "PNGBYTES");
  for (const auto& c : cases) {
    KcKorwebReply reply = Get("/w/kserver", std::string(c.query) + "&SessionId=" + token);
    EXPECT_EQ(reply.status, c.status) << c.query << ": " << reply.body;
    // Checked for each row, whatever its status: no answer may show where the worlds folder lies
    // on the server.
    EXPECT_EQ(reply.body.find(m_worldsPath), std::string::npos) << reply.body;
  }
}

// No client holds the world data server's connections with queries it
// left open: a session's fifth closes its first, an address's seventeenth is
// refused, and a query nobody asks a packet of is closed after the idle time.
TEST_F(KorwebDispatch, OpenQueriesAreCappedAndIdleOnesClosed) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  m_options.queriesPerSession = 4;
  m_options.queriesPerAddress = 6;
  m_options.queryIdleMilliseconds = 15000;
  const std::string first = LogIn();
  std::vector<std::string> ids;
  // Five queries against a limit of four: the fifth is still answered with 200, and the one it
  // pushes out is the first, whose id gives 400 below.
  for (int i = 0; i < 5; ++i) {
    KcKorwebReply opened = Get("/w/kserver", "ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=" + first);
    ASSERT_EQ(opened.status, 200);
    ids.push_back(opened.Header("Korvane-RequestId"));
  }
  EXPECT_EQ(Dispatcher().OpenQueries().Count(), 4u);
  EXPECT_EQ(PacketFiles(), 4u) << "the oldest was closed";
  EXPECT_EQ(Get("/w/kserver", "ReqType=NextPacket&RequestId=" + ids[0] + "&SessionId=" + first).status, 400);
  const std::string second = LogIn();
  const std::string open = "ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=" + second;
  EXPECT_EQ(Get("/w/kserver", open).status, 200);
  EXPECT_EQ(Get("/w/kserver", open).status, 200);
  // The first session holds four queries and the second two, which fills the address's six. The
  // second session is below its own limit of four, so the address's limit decides, and that one
  // refuses the new query instead of closing an old one.
  KcKorwebReply refused = Get("/w/kserver", open);
  EXPECT_EQ(refused.status, 503);
  EXPECT_NE(refused.body.find("open queries"), std::string::npos) << refused.body;
  korweb::KcKorwebRequest elsewhere = Make("/w/kserver", kScene);
  elsewhere.clientAddress = "10.0.0.7";
  EXPECT_EQ(Dispatcher().Handle(elsewhere).status, 200);

  // The queries asked for stay; the others go after the idle time.
  clock->Advance(10000);
  EXPECT_EQ(Get("/w/kserver", "ReqType=NextPacket&RequestId=" + ids[4] + "&SessionId=" + first).status, 200);
  // At 16 seconds the queries nobody asked for are past their 15, while ids[4] was last asked at
  // 10 and has been idle for only 6. It alone survives the sweep and still gives its next packet.
  clock->Advance(6000);
  Dispatcher().SweepSessions();
  EXPECT_EQ(Dispatcher().OpenQueries().Count(), 1u);
  EXPECT_EQ(PacketFiles(), 1u);
  EXPECT_EQ(Get("/w/kserver", "ReqType=NextPacket&RequestId=" + ids[4] + "&SessionId=" + first).status, 200);
  EXPECT_EQ(Get("/w/kserver", "ReqType=NextPacket&RequestId=" + ids[3] + "&SessionId=" + first).status, 400);
  korvane::SetClock(nullptr);
}

}  // namespace
}  // namespace korweb_test
