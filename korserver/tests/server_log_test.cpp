// The dynamic and snapshot logs: dated lines, the switches that let lines
// through, passwords kept out, one file shared by the servers of a process.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "korserver/server_log.h"
#include "korserver/tests/korserver_test_support.h"
#include "korserver/world_server.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

using korserver_test::SetSetting;

// Local time is UTC and the clock stands at 2 January 2025, 03:04:05.006.
class ServerLogs : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    m_clock = std::make_shared<korvane::ManualClock>(SYSTEMTIME{2025, 1, 4, 2, 3, 4, 5, 6}, 0);
    korvane::SetClock(m_clock);
    SetSetting("Dynamic Log File", Log("dynamic.log"));
    SetSetting("Snapshot Log File", Log("snapshot.log"));
  }
  void TearDown() override {
    korvane::SetClock(nullptr);
    unsetenv("TZ");
    tzset();
  }

  std::string Log(const char* name) const { return m_folder.Path() + "/" + name; }
  std::string Text(const char* name) const {
    std::ifstream file(Log(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  static IWorldServer* NewServer() {
    IWorldServer* server = nullptr;
    EXPECT_EQ(KcWorldServer::CreateInstance(nullptr, IID_IWorldServer, reinterpret_cast<void**>(&server)), S_OK);
    return server;
  }
  static IDynamicLog* DynamicLog(IWorldServer* server) {
    IDynamicLog* log = nullptr;
    EXPECT_EQ(server->GetDynamicLog(&log), S_OK);
    return log;
  }

  korvane::test::ScopedTestFolder m_folder;
  std::shared_ptr<korvane::ManualClock> m_clock;
};

TEST_F(ServerLogs, DynamicLinesCarryTheTimeAndPassTheirSwitches) {
  SetSetting("Dynamic Session Logging", "YES");
  SetSetting("Dynamic Connection Logging", "true");
  IWorldServer* server = NewServer();
  IDynamicLog* log = DynamicLog(server);
  EXPECT_EQ(log->Info(DL_SESSION, u"Session ending. Id: 7"), S_OK);
  EXPECT_EQ(log->Info(DL_CONNECTION, u"Connection starting"), S_OK);  // "true" is not on
  EXPECT_EQ(log->Info(DL_REQUEST, u"Request"), S_OK);                 // missing: off
  EXPECT_EQ(log->Info(static_cast<DYNAMIC_LOGGING_TYPE>(9), u"Other"), S_OK);
  log->Warn(DL_SESSION, u"Slow session");
  log->Error(DL_SESSION, u"Session lost");
  log->Info(DL_SESSION, u"Login with DSN=a;UID=u;PWD=secret;");
  EXPECT_EQ(Text("dynamic.log"),
            "2025-01-02 03:04:05,006: Session ending. Id: 7\n"
            "2025-01-02 03:04:05,006: Slow session\n"
            "2025-01-02 03:04:05,006: Session lost\n"
            "2025-01-02 03:04:05,006: Login with DSN=a;UID=u;PWD=********;\n");
  log->Release();
  server->Release();
}

TEST_F(ServerLogs, LoggingStatusSilencesInfoButNotDebug) {
  SetSetting("Dynamic Session Logging", "yes");
  SetSetting("Logging Status", "no");
  IWorldServer* server = NewServer();
  IDynamicLog* log = DynamicLog(server);
  log->Info(DL_SESSION, u"silenced");
  log->Debug(DL_SESSION, u"debug line");
  // Read at start and at reload, not per line.
  SetSetting("Logging Status", "YES");
  log->Info(DL_SESSION, u"still silenced");
  static_cast<KcWorldServer*>(server)->ReloadSettings();
  log->Info(DL_SESSION, u"written");
  EXPECT_EQ(Text("dynamic.log"),
            "2025-01-02 03:04:05,006: debug line\n"
            "2025-01-02 03:04:05,006: written\n");
  log->Release();
  server->Release();
}

TEST_F(ServerLogs, TwoServersShareOneFile) {
  SetSetting("Dynamic Request Logging", "Yes");
  IWorldServer* first = NewServer();
  IWorldServer* second = NewServer();
  IDynamicLog* one = DynamicLog(first);
  IDynamicLog* two = DynamicLog(second);
  one->Info(DL_REQUEST, u"from the first");
  two->Info(DL_REQUEST, u"from the second");
  EXPECT_EQ(Text("dynamic.log"),
            "2025-01-02 03:04:05,006: from the first\n"
            "2025-01-02 03:04:05,006: from the second\n");
  EXPECT_EQ(KcLog::GetLog("Dynamic"), KcLog::GetLog("Dynamic"));
  one->Release();
  two->Release();
  first->Release();
  second->Release();
}

// The snapshot thread writes the connection count only when it changed, and
// starts and stops as often as asked.
TEST_F(ServerLogs, SnapshotsWriteChangedConnectionCounts) {
  SetSetting("Snapshot Interval", "1 seconds");
  IWorldServer* server = NewServer();
  EXPECT_EQ(server->StopSnapshotLog(), E_UNEXPECTED);
  ConnectionThreadCount() = 3;
  ASSERT_EQ(server->StartSnapshotLog(), S_OK);
  EXPECT_EQ(server->StartSnapshotLog(), E_UNEXPECTED);
  const auto tick = [this] {
    while (m_clock->WaitingThreads() == 0) std::this_thread::yield();
    m_clock->Advance(1000);
    while (m_clock->WaitingThreads() == 0) std::this_thread::yield();
  };
  tick();
  tick();  // unchanged: no line
  ConnectionThreadCount() = 0;
  tick();
  EXPECT_EQ(server->StopSnapshotLog(), S_OK);
  EXPECT_EQ(server->StopSnapshotLog(), E_UNEXPECTED);
  EXPECT_EQ(Text("snapshot.log"),
            "2025-01-02 03:04:06,006: Connection count: 3\n"
            "2025-01-02 03:04:08,006: Connection count: 0\n");
  ASSERT_EQ(server->StartSnapshotLog(), S_OK);
  server->Release();  // the last reference stops the thread
}

}  // namespace
