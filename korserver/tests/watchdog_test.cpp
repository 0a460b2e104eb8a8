// The watchdog on a manual clock: which expiries each set of flags runs,
// the world expiry after sessions end, and stopping during a pass.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "korserver/server_time.h"
#include "korserver/tests/session_world_support.h"
#include "korserver/watchdog.h"
#include "korserver/world_server.h"

namespace KORVANE_FILE_NAMESPACE {

using korserver_test::StubContext;
using korserver_test::W;

class Watchdog : public ::testing::Test {
 protected:
  void SetUp() override {
    korserver_test::SetSetting("Session Timeout", "200 seconds after idle");
    korserver_test::SetSetting("Interaction Timeout", "200 seconds after idle");
    korserver_test::SetSetting("Request Timeout", "50 seconds after idle");
    korserver_test::SetSetting("World Timeout", "200 seconds after idle");
    korserver_test::WriteAccessFile(m_folder.File("a.kwa"), {});
    korserver_test::WriteAccessFile(m_folder.File("b.kwa"), {});
    IWorldServer* server = nullptr;
    ASSERT_EQ(KcWorldServer::CreateInstance(nullptr, IID_IWorldServer, reinterpret_cast<void**>(&server)), S_OK);
    m_server = static_cast<KcWorldServer*>(server);
  }
  void TearDown() override { m_server->Release(); }
  KcSessionManager& Sessions() { return m_server->GetSessionManagerObject(); }
  ISession* NewSession(const char* world) {
    ISession* session = nullptr;
    EXPECT_EQ(Sessions().CreateAnonymousSession(W(m_folder.File(world)).c_str(), W("h").c_str(), &session), S_OK);
    return session;
  }
  bool HasSession(ISession* session) {
    unsigned id = 0;
    session->get_SessionId(&id);
    ISession* found = nullptr;
    const HRESULT hr = Sessions().GetSession(id, W("h").c_str(), &found);
    if (found != nullptr) found->Release();
    return hr == S_OK;
  }
  bool HasWorld(const char* world) {
    // Asked of the manager without loading: unloading tells whether it was there.
    return m_server->GetWorldManagerObject().UnloadWorld(W(m_folder.File(world)).c_str()) == S_OK;
  }

  korvane::test::ScopedTestFolder m_folder;
  korserver_test::ServerStandIns m_standIns;
  KcWorldServer* m_server = nullptr;
};

// Session one is idle since its last access, session two since its last
// request; a request context of a third is untouched; world b has no
// sessions left. The flags choose which of them go.
TEST_F(Watchdog, FlagsChooseTheExpiries) {
  struct Case {
    unsigned flags;
    bool sessionTimeout;
    bool interactionTimeout;
    bool requestClosed;
    bool worldUnloaded;
  } cases[] = {
      {2, true, false, false, false}, {4, false, true, false, true}, {1, false, false, true, true},
      {8, false, false, false, false}, {0, true, true, true, true},   {5, false, true, true, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.flags);
    ISession* idleAccess = NewSession("a.kwa");
    ISession* idleRequests = NewSession("a.kwa");
    ISession* busy = NewSession("a.kwa");
    ISession* leaving = NewSession("b.kwa");
    unsigned leavingId = 0;
    leaving->get_SessionId(&leavingId);
    leaving->Release();
    ASSERT_EQ(Sessions().EndSession(leavingId, W("h").c_str()), S_OK);
    auto* context = new StubContext(busy);
    context->Open();
    context->lastAccess = korserver::CurrentTime32();

    m_standIns.Clock().Advance(150 * 1000);
    idleAccess->UpdateRequestTime();
    idleRequests->Touch();
    m_standIns.Clock().Advance(100 * 1000);
    busy->Touch();
    busy->UpdateRequestTime();

    ASSERT_EQ(m_server->StartWatchdog(test.flags), S_OK);
    m_server->OnWatchdogTick();
    ASSERT_EQ(m_server->StopWatchdog(), S_OK);

    EXPECT_EQ(HasSession(idleAccess), !test.sessionTimeout);
    EXPECT_EQ(HasSession(idleRequests), !test.interactionTimeout);
    EXPECT_TRUE(HasSession(busy));
    EXPECT_EQ(context->terminated, test.requestClosed ? 1 : 0);
    EXPECT_EQ(HasWorld("b.kwa"), !test.worldUnloaded);

    for (ISession* session : {idleAccess, idleRequests, busy}) session->Release();
    context->Release();
    Sessions().EndAllSessions();
    m_server->GetWorldManagerObject().UnloadAllWorlds(nullptr);
  }
}

TEST_F(Watchdog, StartAndStopInTurn) {
  EXPECT_EQ(m_server->StopWatchdog(), E_UNEXPECTED);
  EXPECT_EQ(m_server->StartWatchdog(0), S_OK);
  EXPECT_EQ(m_server->StartWatchdog(0), E_UNEXPECTED);
  EXPECT_EQ(m_server->StopWatchdog(), S_OK);
  EXPECT_EQ(m_server->StartWatchdog(WATCHDOG_SESSION_TIMEOUT), S_OK);
  EXPECT_EQ(m_server->StopWatchdog(), S_OK);
}

// The watchdog counts its references, knows its thread's id while it runs,
// and stops with its last reference.
TEST_F(Watchdog, CountsReferencesAndKnowsItsThread) {
  KcWatchdog* watchdog = new KcWatchdog();
  EXPECT_EQ(watchdog->GetThreadId(), 0u);
  EXPECT_EQ(watchdog->AddRef(), 2u);
  ASSERT_TRUE(watchdog->Start(m_server));
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (watchdog->GetThreadId() == 0 && std::chrono::steady_clock::now() < patience)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_NE(watchdog->GetThreadId(), 0u);
  EXPECT_NE(watchdog->GetThreadId(), GetCurrentThreadId());
  EXPECT_EQ(watchdog->Release(), 1u);
  EXPECT_EQ(watchdog->Release(), 0u);  // stops the thread and waits for it
}

// Sessions that expired leave their worlds as ended ones do: the world
// without sessions unloads at the pass after the world time-out.
TEST_F(Watchdog, WorldsOfExpiredSessionsUnload) {
  NewSession("b.kwa")->Release();
  ASSERT_EQ(m_server->StartWatchdog(0), S_OK);
  // The thread runs a pass each 10 seconds of the clock.
  const auto passes = [&](int count) {
    for (int i = 0; i < count; ++i) {
      while (m_standIns.Clock().WaitingThreads() == 0) std::this_thread::yield();
      m_standIns.Clock().Advance(KcWatchdog::kPassInterval);
    }
    while (m_standIns.Clock().WaitingThreads() == 0) std::this_thread::yield();
  };
  passes(21);  // 210 seconds: the session is past its time-outs
  EXPECT_EQ(Sessions().GetSessionCount(), 0u);
  EXPECT_FALSE(HasWorld("b.kwa"));
  ASSERT_EQ(m_server->StopWatchdog(), S_OK);
}

TEST_F(Watchdog, WorldsUnloadOnlyAfterTheirTimeOut) {
  ISession* session = NewSession("b.kwa");
  unsigned id = 0;
  session->get_SessionId(&id);
  IWorld* original = nullptr;
  ASSERT_EQ(session->GetWorld(W(m_folder.File("b.kwa")).c_str(), &original), S_OK);
  session->Release();
  m_standIns.Clock().Advance(150 * 1000);
  ASSERT_EQ(Sessions().EndSession(id, W("h").c_str()), S_OK);
  original->Touch();
  // The same world object while it stays loaded, a new one once unloaded.
  const auto stillLoaded = [&] {
    IWorld* world = nullptr;
    EXPECT_EQ(m_server->GetWorldManagerObject().GetWorld(W(m_folder.File("b.kwa")).c_str(), &world), S_OK);
    if (world != nullptr) world->Release();
    return world == original;
  };
  ASSERT_EQ(m_server->StartWatchdog(WATCHDOG_WORLD_TIMEOUT), S_OK);
  m_standIns.Clock().Advance(150 * 1000);
  m_server->OnWatchdogTick();
  EXPECT_TRUE(stillLoaded());
  m_standIns.Clock().Advance(60 * 1000);
  m_server->OnWatchdogTick();
  EXPECT_FALSE(stillLoaded());
  ASSERT_EQ(m_server->StopWatchdog(), S_OK);
  original->Release();
}

// A request context whose access time is read holds the pass until the
// test lets it go.
struct BlockingContext : StubContext {
  using StubContext::StubContext;
  HRESULT get_LastAccessTime(long* pVal) override {
    entered = true;
    while (!release) std::this_thread::yield();
    finished = true;
    return StubContext::get_LastAccessTime(pVal);
  }
  std::atomic<bool> entered{false};
  std::atomic<bool> release{false};
  std::atomic<bool> finished{false};
};

TEST_F(Watchdog, StopDuringAPassReturnsAfterIt) {
  ISession* session = NewSession("a.kwa");
  auto* context = new BlockingContext(session);
  context->Open();
  ASSERT_EQ(m_server->StartWatchdog(WATCHDOG_REQUEST_TIMEOUT), S_OK);
  while (m_standIns.Clock().WaitingThreads() == 0) std::this_thread::yield();
  m_standIns.Clock().Advance(KcWatchdog::kPassInterval);
  while (!context->entered) std::this_thread::yield();
  std::atomic<bool> stopped{false};
  bool finishedWhenStopped = false;
  std::thread stopper([&] {
    EXPECT_EQ(m_server->StopWatchdog(), S_OK);
    finishedWhenStopped = context->finished;
    stopped = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(stopped);
  context->release = true;
  stopper.join();
  EXPECT_TRUE(finishedWhenStopped);
  session->Release();
  context->Release();
}

}  // namespace
