// Sessions, the session manager and accounts, over worlds of a test folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "korserver/server_log.h"
#include "korserver/session.h"
#include "korserver/session_account.h"
#include "korserver/session_manager.h"
#include "korserver/tests/session_world_support.h"
#include "korserver/world_server.h"

namespace KORVANE_FILE_NAMESPACE {

using korserver_test::StubContext;
using korserver_test::W;

class Sessions : public ::testing::Test {
 protected:
  void SetUp() override {
    // The empty braces take the defaults of AccessFileSettings: file storage and no data source
    // behind "res". Anonymous sessions open on such a world without a login.
    korserver_test::WriteAccessFile(m_folder.File("w.kwa"), {});
    m_world = W(m_folder.File("w.kwa"));
  }
  void TearDown() override {
    // Tests that work on accounts alone never call Server(), so there may be nothing to release.
    if (m_server != nullptr) m_server->Release();
  }
  // Makes the server on first use and keeps that one reference for the fixture. Because of the
  // delay, a test can write its settings before the server exists; a setting written after the
  // first NewSession or Manager call would come later than the server's creation.
  KcWorldServer* Server() {
    if (m_server == nullptr) {
      IWorldServer* server = nullptr;
      EXPECT_EQ(KcWorldServer::CreateInstance(nullptr, IID_IWorldServer, reinterpret_cast<void**>(&server)), S_OK);
      m_server = static_cast<KcWorldServer*>(server);
    }
    return m_server;
  }
  KcSessionManager* Manager() { return &Server()->GetSessionManagerObject(); }
  // A new anonymous session's id, or 0 with the failure in *hr.
  unsigned NewSession(const char* address, HRESULT* hr = nullptr) {
    ISession* session = nullptr;
    const HRESULT result = Manager()->CreateAnonymousSession(m_world.c_str(), W(address).c_str(), &session);
    if (hr != nullptr) *hr = result;
    if (FAILED(result)) return 0;
    unsigned id = 0;
    session->get_SessionId(&id);
    session->Release();
    return id;
  }

  korvane::test::ScopedTestFolder m_folder;
  korserver_test::ServerStandIns m_standIns;
  std::u16string m_world;
  KcWorldServer* m_server = nullptr;
};

TEST_F(Sessions, IdsCycleWithinTheConcurrentUsers) {
  // Written before the first NewSession, which creates the server.
  korserver_test::SetSettingNumber("Concurrent Users", 3);
  EXPECT_EQ(NewSession("10.0.0.1"), 1u);
  EXPECT_EQ(NewSession("10.0.0.1"), 2u);
  EXPECT_EQ(NewSession("10.0.0.1"), 3u);
  HRESULT hr = S_OK;
  // With a limit of 3 and ids 1 to 3 in use, the fourth session is refused and does not push out
  // an older one.
  EXPECT_EQ(NewSession("10.0.0.1", &hr), 0u);
  EXPECT_EQ(hr, RPC_E_OUT_OF_RESOURCES);
  // The counter has come round to 1, which is in use: 2 is the next free id.
  EXPECT_EQ(Manager()->EndSession(2, W("10.0.0.1").c_str()), S_OK);
  EXPECT_EQ(NewSession("10.0.0.1"), 2u);
  EXPECT_EQ(Manager()->EndSession(2, W("10.0.0.1").c_str()), S_OK);
  // Ending an id a second time is a plain failure, as the first call already removed it.
  EXPECT_EQ(Manager()->EndSession(2, W("10.0.0.1").c_str()), E_FAIL);
}

TEST_F(Sessions, OnlyTheCreatingAddressReachesASession) {
  const unsigned id = NewSession("host-a");
  ISession* session = nullptr;
  // The address is compared exactly, including its case: "HOST-A" is denied for a session made by
  // "host-a". Denied access and an unknown id have different codes, E_ACCESSDENIED here and E_FAIL
  // for id + 7 below.
  struct Case {
    const char* address;
    HRESULT expected;
  } cases[] = {{"host-a", S_OK}, {"HOST-A", E_ACCESSDENIED}, {"host-b", E_ACCESSDENIED}};
  for (const Case& test : cases) {
    EXPECT_EQ(Manager()->GetSession(id, W(test.address).c_str(), &session), test.expected) << test.address;
    if (session != nullptr) session->Release();
    // Cleared after each case, so that a refused call that leaves the pointer alone cannot lead to
    // a second release of the previous session.
    session = nullptr;
  }
  EXPECT_EQ(Manager()->GetSession(id + 7, W("host-a").c_str(), &session), E_FAIL);
  // A denied EndSession must leave the session in place, which the count of 1 then confirms.
  EXPECT_EQ(Manager()->EndSession(id, W("Host-A").c_str()), E_ACCESSDENIED);
  EXPECT_EQ(Manager()->GetSessionCount(), 1u);
}

TEST_F(Sessions, GetSessionTouchesTheSession) {
  const unsigned id = NewSession("host");
  // The clock advances in milliseconds while session times count in seconds, so this step is 90 of
  // them.
  m_standIns.Clock().Advance(90 * 1000);
  ISession* session = nullptr;
  ASSERT_EQ(Manager()->GetSession(id, W("host").c_str(), &session), S_OK);
  long access = 0;
  long request = 0;
  session->get_LastAccessTime(&access);
  session->get_LastRequestTime(&request);
  // GetSession moves the access time but not the request time. The request time stays at creation,
  // hence 90 - 0 = 90. The watchdog relies on the two being separate, since each has its own
  // time-out.
  EXPECT_EQ(access - request, 90);
  session->Release();
}

TEST_F(Sessions, WorldsAttachOnceAndAreFoundByTheirExactName) {
  ISession* session = nullptr;
  ASSERT_EQ(Manager()->CreateAnonymousSession(m_world.c_str(), W("h").c_str(), &session), S_OK);
  long anonymous = 0;
  EXPECT_EQ(session->get_Anonymous(&anonymous), S_OK);
  EXPECT_EQ(anonymous, 1);
  IWorld* world = nullptr;
  // The session already has its world from its creation; nothing was attached by hand.
  ASSERT_EQ(session->GetWorld(m_world.c_str(), &world), S_OK);
  std::string upper = m_folder.File("W.KWA");
  // Only the case of the file name differs, and that is enough for the world not to be found.
  EXPECT_EQ(session->GetWorld(W(upper).c_str(), nullptr), E_FAIL);
  EXPECT_EQ(session->AttachWorld(world, nullptr), E_FAIL);
  IAccount* account = nullptr;
  // The account is fetched while the world is still attached. The reference held here outlives the
  // detaching and is handed back to AttachWorld further down.
  EXPECT_EQ(session->GetAccount(world, &account), S_OK);
  EXPECT_EQ(session->DetachWorld(world), S_OK);
  EXPECT_EQ(session->DetachWorld(world), E_FAIL);
  EXPECT_EQ(session->GetWorld(m_world.c_str(), nullptr), E_FAIL);
  // Attached again with the account the world made: accepted.
  EXPECT_EQ(session->AttachWorld(world, account), S_OK);
  account->Release();
  world->Release();
  session->Release();
}

TEST_F(Sessions, CloseRequestOfAllTerminatesButKeepsThem) {
  ISession* session = nullptr;
  ASSERT_EQ(Manager()->CreateAnonymousSession(m_world.c_str(), W("h").c_str(), &session), S_OK);
  // A StubContext starts with one reference, which belongs to the test. Its counters can therefore
  // be read after the session has let go of it.
  auto* first = new StubContext(session);
  auto* second = new StubContext(session);
  first->Open();
  second->Open();
  EXPECT_EQ(first->id, 1);
  EXPECT_EQ(second->id, 2);
  // 99 is a marker: opening a context again succeeds but writes no id, so the value must survive
  // the call.
  long again = 99;
  EXPECT_EQ(session->OpenRequest(first, &again), S_OK);  // already open: nothing changes
  EXPECT_EQ(again, 99);
  // This context answers GetSession with null, so it belongs to no session and cannot be opened in
  // this one.
  auto* stranger = new StubContext(nullptr);
  EXPECT_EQ(session->OpenRequest(stranger, &again), E_INVALIDARG);

  // The id -1 stands for all requests. They are terminated but stay listed, which is why request 2
  // can still be fetched afterwards.
  EXPECT_EQ(session->CloseRequest(-1), S_OK);
  EXPECT_EQ(first->terminated, 1);
  EXPECT_EQ(second->terminated, 1);
  IRequestContext* found = nullptr;
  ASSERT_EQ(session->GetRequestContext(2, &found), S_OK);
  found->Release();
  // Closing by a single id terminates the context again, giving 2, and also removes it. A second
  // close of the same id then fails.
  EXPECT_EQ(session->CloseRequest(2), S_OK);
  EXPECT_EQ(second->terminated, 2);
  EXPECT_EQ(session->GetRequestContext(2, &found), E_FAIL);
  EXPECT_EQ(session->CloseRequest(2), E_FAIL);
  stranger->Release();
  second->Release();
  // The session's end terminates what it still holds.
  session->Release();
  EXPECT_EQ(Manager()->EndSession(1, W("h").c_str()), S_OK);
  // One call came from CloseRequest(-1) and one from the session's end, because the first context
  // was never closed by its own id.
  EXPECT_EQ(first->terminated, 2);
  first->Release();
}

// A context whose id cannot be read is never closed as "-1", which would
// terminate every request of its session.
TEST_F(Sessions, IdleRequestsCloseAndThoseWithoutAnIdAreSkipped) {
  ISession* session = nullptr;
  ASSERT_EQ(Manager()->CreateAnonymousSession(m_world.c_str(), W("h").c_str(), &session), S_OK);
  StubContext* contexts[] = {new StubContext(session), new StubContext(session), new StubContext(session)};
  for (StubContext* context : contexts) context->Open();
  // Set after Open(), which turns idAnswer to S_OK. The context stays open under id 2, but its id
  // can no longer be read.
  contexts[1]->idAnswer = E_FAIL;  // idle, id unreadable
  contexts[2]->lastAccess = 1000;  // touched after the cut-off
  // The cut-off is 500: contexts 0 and 1 have a last access of 0 and count as idle, while context
  // 2 with 1000 does not. If the unreadable id were passed on as -1, all three would be
  // terminated.
  Server()->GetSessionManagerObject().ExpireRequests(500);
  EXPECT_EQ(contexts[0]->terminated, 1);
  EXPECT_EQ(contexts[1]->terminated, 0);
  EXPECT_EQ(contexts[2]->terminated, 0);
  IRequestContext* found = nullptr;
  EXPECT_EQ(session->GetRequestContext(1, &found), E_FAIL);
  // The skipped context is still open in its session, although it is idle.
  EXPECT_EQ(session->GetRequestContext(2, &found), S_OK);
  found->Release();
  session->Release();
  for (StubContext* context : contexts) context->Release();
}

// Reading the password is refused for named and anonymous accounts alike, and the output pointer
// stays null. An anonymous account withholds its user name too, while a named one gives it out.
TEST_F(Sessions, AccountsNeverGiveOutPasswords) {
  KcAccount* named = KcAccount::Create(false, "ann", "s3cret", "w");
  KcAccount* anonymous = KcAccount::Create(true, "guest", "", "w");
  BSTR text = nullptr;
  EXPECT_EQ(named->get_Password(&text), E_ACCESSDENIED);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(anonymous->get_Password(&text), E_ACCESSDENIED);
  EXPECT_EQ(anonymous->get_UserName(&text), E_ACCESSDENIED);
  ASSERT_EQ(named->get_UserName(&text), S_OK);
  EXPECT_EQ(korserver_test::Take(text), "ann");
  // A password can be replaced but still not read back.
  EXPECT_EQ(named->put_Password(W("other").c_str()), S_OK);
  EXPECT_EQ(named->get_Password(&text), E_ACCESSDENIED);
  long flag = -1;
  EXPECT_EQ(anonymous->get_Anonymous(&flag), S_OK);
  EXPECT_EQ(flag, 1);
  named->Release();
  anonymous->Release();
}

TEST(SecretText, WipingOverwritesTheBytes) {
  korserver::KcSecretText secret;
  secret.Set("hunter2");
  // This pointer is kept across Wipe(), so the test depends on the secret clearing its buffer in
  // place and not freeing it.
  const char* bytes = secret.Data();
  EXPECT_EQ(std::string(bytes), "hunter2");
  secret.Wipe();
  // The storage is kept, so the old bytes can be looked at: all zero.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(LPCTSTR(secret.Get()), std::string());
  CString text("pass");
  korserver::WipeString(text);
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(Sessions, AccountPoolsOnePerDataSource) {
  KcAccount* account = KcAccount::Create(false, "ann", "right", "w");
  KcDataSourceInfo info;
  info.SetConnName("sales");
  info.SetName("salesdsn");
  IConnectionPool* pool = nullptr;
  // S_FALSE is a success code, so SUCCEEDED() does not tell a caller whether there is a pool; the
  // null pointer does.
  EXPECT_EQ(account->GetConnectionPool(&info, &pool), S_FALSE);
  EXPECT_EQ(pool, nullptr);
  // A limit of 0 connections is refused before any login is tried: the list of logins below holds
  // one entry only.
  EXPECT_EQ(account->CreateConnectionPool(&info, 0, nullptr), E_INVALIDARG);
  ASSERT_EQ(account->CreateConnectionPool(&info, 4, &pool), S_OK);
  ASSERT_NE(pool, nullptr);
  pool->Release();
  // The data source already has its pool, so the second request fails, again without a new login.
  EXPECT_EQ(account->CreateConnectionPool(&info, 4, nullptr), E_FAIL);
  EXPECT_EQ(account->GetConnectionPool(&info, &pool), S_OK);
  pool->Release();
  ASSERT_EQ(korserver_test::StubPool::s_logins.size(), 1u);
  // StubPool records connection name, user and connection limit. The name is "sales" from
  // SetConnName, not the "salesdsn" of SetName.
  EXPECT_EQ(korserver_test::StubPool::s_logins[0], "sales:ann:4");
  // A refused login leaves no pool behind.
  KcAccount* wrong = KcAccount::Create(false, "ann", "wrong", "w");
  EXPECT_EQ(wrong->CreateConnectionPool(&info, 4, nullptr), E_ACCESSDENIED);
  EXPECT_EQ(wrong->GetConnectionPool(&info, &pool), S_FALSE);
  wrong->Release();
  account->Release();
}

TEST_F(Sessions, NamedLoginsOpenTheirOwnPool) {
  // The fields are storage, info, anonymous and authenticated: the world has a data source, and it
  // does not admit anonymous users.
  korserver_test::WriteAccessFile(m_folder.File("db.kwa"), {STORAGE_FILE, true, false, false});
  const std::u16string world = W(m_folder.File("db.kwa"));
  ISession* session = nullptr;
  EXPECT_EQ(Manager()->CreateSession(world.c_str(), W("h").c_str(), W("ann").c_str(), W("wrong").c_str(), &session),
            E_ACCESSDENIED);
  // A refused login leaves no half-made session behind in the manager.
  EXPECT_EQ(Manager()->GetSessionCount(), 0u);
  EXPECT_EQ(Manager()->CreateAnonymousSession(world.c_str(), W("h").c_str(), &session), E_ACCESSDENIED);
  ASSERT_EQ(Manager()->CreateSession(world.c_str(), W("h").c_str(), W("ann").c_str(), W("right").c_str(), &session),
            S_OK);
  long anonymous = -1;
  session->get_Anonymous(&anonymous);
  EXPECT_EQ(anonymous, 0);
  session->Release();
  // The 3 is the limit for named users set in MakeAccessFile; the anonymous limit there is 2.
  // StubPool records refused logins as well, so the test looks at the last entry.
  EXPECT_EQ(korserver_test::StubPool::s_logins.back(), "res:ann:3");
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

// A file that cannot be opened gives an empty text, so a log that was never written shows up as a
// failed search in the test.
std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(Sessions, LogInsAndEndsReachTheLogs) {
  korserver_test::SetSetting("Dynamic Log File", m_folder.File("dynamic.log"));
  korserver_test::SetSetting("Dynamic Session Logging", "YES");
  const unsigned id = NewSession("10.0.0.9");
  EXPECT_EQ(Manager()->EndSession(id, W("10.0.0.9").c_str()), S_OK);
  const std::string dynamic = FileText(m_folder.File("dynamic.log"));
  // The search begins at the colon, which leaves open what the log puts before it on the line.
  EXPECT_NE(dynamic.find(": Session starting. Id: 1, client IP: 10.0.0.9\n"), std::string::npos) << dynamic;
  EXPECT_NE(dynamic.find(": Session ending. Id: 1\n"), std::string::npos) << dynamic;

  // The snapshot line only when the count changed.
  KcLog* snapshot = KcLog::GetLog("SessionSnapshotTest");
  ASSERT_NE(snapshot, nullptr);
  snapshot->SetFileName(m_folder.File("snapshot.log").c_str());
  NewSession("10.0.0.9");
  // The count is 1 for both calls, so the second writes nothing. Ending all sessions changes it to
  // 0, and the third call writes again.
  Manager()->WriteSnapshot(snapshot);
  Manager()->WriteSnapshot(snapshot);
  Manager()->EndAllSessions();
  Manager()->WriteSnapshot(snapshot);
  const std::string lines = FileText(m_folder.File("snapshot.log"));
  EXPECT_NE(lines.find(": Session count: 1\n"), std::string::npos) << lines;
  // Searches from one character past the first hit; npos means that the line occurs once.
  EXPECT_EQ(lines.find("Session count: 1", lines.find("Session count: 1") + 1), std::string::npos) << lines;
  EXPECT_NE(lines.find(": Session count: 0\n"), std::string::npos) << lines;
}

}  // namespace
