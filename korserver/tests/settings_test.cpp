// The world server's settings: time texts, defaults, the values that are
// written back, the data-source models per kind of DBMS and the machine's
// data sources.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/dblink/tests/data_source_fixture.h"
#include "common/dblink/log_writer.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "korserver/data_source_model.h"
#include "korserver/module_state.h"
#include "korserver/tests/korserver_test_support.h"
#include "korserver/world_server.h"
#include "platform/kernel/module.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

using korserver_test::SetSetting;
using korserver_test::SetSettingNumber;
using korserver_test::Take;
using korserver_test::W;

// A number is multiplied by its unit, and fractions count: 1.5 hours is 1.5 * 3600 = 5400 seconds.
// Leading blanks and letter case do not matter. The idle units need the words "after idle", so "20
// minutes" is refused there, while the interval units read a plain "5 minutes". 600000 hours would
// be 2,160,000,000 seconds, more than the 2,147,483,647 that an int32_t holds.
TEST(TimeSettings, ReadNumbersBeforeTheirUnits) {
  struct Case {
    const char* text;
    const korserver::TimeUnits* units;
    // Two results must be kept apart: -1 means "never", a valid setting, and nullopt means that
    // the text could not be read.
    std::optional<int32_t> seconds;
  } cases[] = {
      {"20 minutes after idle", &korserver::kIdleTimeUnits, 1200},
      {"1.5 hours after idle", &korserver::kIdleTimeUnits, 5400},
      {"  45 Seconds After Idle", &korserver::kIdleTimeUnits, 45},
      {"NEVER", &korserver::kIdleTimeUnits, -1},
      {"Never expire", &korserver::kIdleTimeUnits, -1},
      {"minutes after idle", &korserver::kIdleTimeUnits, std::nullopt},  // the unit at position 0
      {"20", &korserver::kIdleTimeUnits, std::nullopt},                  // a bare number, as a REG_DWORD reads
      {"0 minutes after idle", &korserver::kIdleTimeUnits, std::nullopt},
      {"-5 seconds after idle", &korserver::kIdleTimeUnits, std::nullopt},
      {"20 minutes", &korserver::kIdleTimeUnits, std::nullopt},
      // Past 2^31 - 1 seconds: refused, never wrapped.
      {"600000 hours after idle", &korserver::kIdleTimeUnits, std::nullopt},
      {"2147483648 seconds after idle", &korserver::kIdleTimeUnits, std::nullopt},
      {"5 minutes", &korserver::kIntervalUnits, 300},
      {"2 hours", &korserver::kIntervalUnits, 7200},
      {"never", &korserver::kIntervalUnits, -1},
  };
  for (const Case& test : cases)
    EXPECT_EQ(korserver::ParseTimeSetting(test.text, *test.units), test.seconds) << test.text;
}

// Holds the loaded module for each test but no server. A test makes its own with NewServer() and
// must release it before TearDown unloads the module.
class ServerSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The module's string table, for the messages of unreadable settings.
    m_hModule = LoadLibraryA(korserver_test::ModulePath().c_str());
    ASSERT_NE(m_hModule, nullptr);
    korserver::SetModuleInstance(m_hModule);
  }
  void TearDown() override {
    // The instance is cleared before the library is freed, so that no lookup of a message can
    // reach an unloaded module.
    korserver::SetModuleInstance(nullptr);
    FreeLibrary(m_hModule);
  }

  // The caller owns the returned reference.
  static KcWorldServer* NewServer() {
    IWorldServer* server = nullptr;
    EXPECT_EQ(KcWorldServer::CreateInstance(nullptr, IID_IWorldServer, reinterpret_cast<void**>(&server)), S_OK);
    return static_cast<KcWorldServer*>(server);
  }

  korvane::test::ScopedTestFolder m_folder;
  HMODULE m_hModule = nullptr;
};

TEST_F(ServerSettings, TimeOutsAndLimitsFallBackToTheirDefaults) {
  SetSetting("Session Timeout", "20 minutes after idle");
  SetSetting("Request Timeout", "NEVER");
  SetSetting("World Timeout", "minutes after idle");
  SetSetting("Snapshot Interval", "5 minutes");
  // 0 is no usable limit, so GetConcurrentUsers() answers its default of 1000 below.
  SetSettingNumber("Concurrent Users", 0);
  SetSettingNumber("Data Packet Row Limit", 250);
  KcWorldServer* server = NewServer();
  EXPECT_EQ(server->GetSessionTimeout(true, false), 1200);
  EXPECT_EQ(server->GetRequestTimeout(true, false), -1);
  // This text has a unit but no number before it. No earlier value is cached, so the default of
  // 1200 seconds applies.
  EXPECT_EQ(server->GetWorldTimeout(true, false), 1200);  // unreadable: the default
  EXPECT_EQ(server->GetInteractionTimeout(true, false), 7200);  // missing
  EXPECT_EQ(server->GetSnapshotInterval(true, false), 300);
  EXPECT_EQ(server->GetPacketRowLimit(false), 250);
  EXPECT_EQ(KcWorldServer::GetConcurrentUsers(), 1000);

  // Cached until forced; an unreadable text leaves the cached value.
  SetSetting("Session Timeout", "1.5 hours after idle");
  // Not seen until a read is forced. The forced read at the end then gives the default of 100, not
  // the cached 250: a row limit of 0 falls back to the default, unlike an unreadable time-out
  // text, which leaves the cached value.
  SetSettingNumber("Data Packet Row Limit", 0);
  EXPECT_EQ(server->GetSessionTimeout(true, false), 1200);
  EXPECT_EQ(server->GetSessionTimeout(true, true), 5400);
  SetSetting("Session Timeout", "soon");
  // "soon" cannot be read, and the 5400 from the forced read before it stays, not the default of
  // 1200.
  EXPECT_EQ(server->GetSessionTimeout(true, true), 5400);
  EXPECT_EQ(server->GetPacketRowLimit(true), 100);
  server->Release();
}

TEST_F(ServerSettings, AnUnreadableInteractionTimeoutIsLogged) {
  const std::string logFile = m_folder.Path() + "/dblink.log";
  KcRegistry machine(HKEY_LOCAL_MACHINE);
  machine.SetIntValue(kProductRegistryKey, "Logging", 1);
  machine.SetStringValue(kProductRegistryKey, "LoggingFile", logFile.c_str());
  // The log writer takes up the two registry values at this call, so it has to follow them and
  // come before anything is logged.
  UpdateLoggingSettings();
  // Stored as a number, it reads as the bare text "20" without a unit. The server falls back to
  // 7200 seconds and logs the text it could not parse.
  SetSettingNumber("Interaction Timeout", 20);
  KcWorldServer* server = NewServer();
  EXPECT_EQ(server->GetInteractionTimeout(true, false), 7200);
  // A client's text is written as it stands (never as a format), with its
  // passwords hidden.
  EXPECT_EQ(server->LogInfo(u"Opened DSN=sales;UID=ann;PWD=hunter2; at 100%d"), S_OK);
  server->Release();
  std::ifstream file(logFile, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(file), {});
  std::u16string units;
  // The log holds two bytes per character, the low one first: 0x41 0x00 gives 'A'. The casts to
  // unsigned char keep bytes from 0x80 up from being sign-extended into the high half. An odd last
  // byte is ignored.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  const std::string text = korvane::Utf16ToUtf8(units);
  EXPECT_NE(text.find("Failed to parse the inactivity time-out from the registry: \"20\"."), std::string::npos);
  EXPECT_NE(text.find("Opened DSN=sales;UID=ann;PWD=********; at 100%d"), std::string::npos) << text;
  EXPECT_EQ(text.find("hunter2"), std::string::npos);
  // Logging is switched off and taken up again here, because the log file lies in the test folder,
  // which goes away with the fixture.
  machine.SetIntValue(kProductRegistryKey, "Logging", 0);
  UpdateLoggingSettings();
}

TEST_F(ServerSettings, AMissingLogPathIsWrittenBack) {
  CString path;
  // Nothing is set yet, so the call makes up a path and also stores it as the setting. The read
  // after it must find the same text.
  ASSERT_TRUE(KcWorldServer::GetSnapshotLogFileName(path));
  EXPECT_EQ(path.Right(16), "/SnapshotLog.log");
  EXPECT_EQ(korserver::ReadSettingText("Snapshot Log File"), std::string(LPCTSTR(path)));
  // A path that is set is returned as it stands.
  SetSetting("Snapshot Log File", m_folder.Path() + "/snap.log");
  ASSERT_TRUE(KcWorldServer::GetSnapshotLogFileName(path));
  EXPECT_EQ(std::string(LPCTSTR(path)), m_folder.Path() + "/snap.log");
  CString folder;
  // The download directory has no default: while it is not set, the call returns false.
  EXPECT_FALSE(KcWorldServer::GetTempFileDirectory(folder));
  SetSetting("Temp File Download Directory", "/var/tmp/packets");
  ASSERT_TRUE(KcWorldServer::GetTempFileDirectory(folder));
  // A closing slash is added to the stored directory, so file names can be appended directly.
  EXPECT_EQ(folder, "/var/tmp/packets/");
}

// The type is matched without regard to case, as "calvera" and "ACCESS" show. The longer
// "Microsoft SQL Server 2019" must not be taken for plain "SQL Server", although it contains that
// name. Calvera at 9.40 gets the spatial model and at 7.31 the plain one. A type that is not
// known, here PostgreSQL, gets the generic model and no error.
TEST_F(ServerSettings, OneModelServesEachKindOfDbms) {
  KcWorldServer* server = NewServer();
  struct Case {
    const char* type;
    const char* version;
    int kind;
  } cases[] = {
      {"Microsoft SQL Server 2019", "15.0", KDSM_MICROSOFT_SQL_SERVER},
      {"SQL Server", "", KDSM_SQL_SERVER},
      {"calvera", "9.40", KDSM_CALVERA_SPATIAL},
      {"Calvera Dynamic Server", "7.31", KDSM_CALVERA},
      {"Oracle", "19", KDSM_ORACLE},
      {"Ambra", "", KDSM_AMBRA},
      {"ACCESS", "", KDSM_ACCESS},
      {"Rookwell Warehouse", "", KDSM_ROOKWELL},
      {"PostgreSQL", "15", KDSM_GENERIC},
  };
  for (const Case& test : cases) {
    IDataSourceModel* first = nullptr;
    IDataSourceModel* second = nullptr;
    ASSERT_EQ(server->GetDataSourceModel(W(test.type).c_str(), W(test.version).c_str(), &first), S_OK);
    ASSERT_EQ(server->GetDataSourceModel(W(test.type).c_str(), W(test.version).c_str(), &second), S_OK);
    EXPECT_EQ(static_cast<KcDataSourceModel*>(first)->GetModelKind(), test.kind) << test.type;
    // Equal pointers show that the model is shared and not made anew for each call. Each call
    // still hands out its own reference, so both are released.
    EXPECT_EQ(first, second) << test.type;
    // Starts at -1, so a call that wrote nothing would match neither 0 nor 1.
    long spatial = -1;
    first->get_SupportsSpatialBounding(&spatial);
    EXPECT_EQ(spatial, test.kind == KDSM_CALVERA_SPATIAL ? 1 : 0) << test.type;
    first->Release();
    second->Release();
  }
  IDataSourceModel* model = nullptr;
  EXPECT_EQ(server->GetDataSourceModel(u"", u"1", &model), E_INVALIDARG);
  // A null type and a null result pointer are both argument errors; neither falls back to the
  // generic model.
  EXPECT_EQ(server->GetDataSourceModel(nullptr, u"1", &model), E_INVALIDARG);
  EXPECT_EQ(server->GetDataSourceModel(u"Oracle", u"1", nullptr), E_INVALIDARG);
  server->Release();
}

// The current server is the one made last, and only its own end clears it.
TEST_F(ServerSettings, TheCurrentServerIsClearedOnlyByItsOwnEnd) {
  KcWorldServer* first = NewServer();
  KcWorldServer* second = NewServer();
  KcWorldServer* current = nullptr;
  ASSERT_EQ(GetWorldServer(&current), S_OK);
  EXPECT_EQ(current, second);
  // GetWorldServer adds a reference for its caller. Without this release the second server would
  // live on past its last Release below.
  current->Release();
  // The first server ends while the second is current, and must leave that entry alone.
  first->Release();
  ASSERT_EQ(GetWorldServer(&current), S_OK);
  EXPECT_EQ(current, second);
  current->Release();
  second->Release();
  // The entry itself does not keep the server alive: the test's last release ends it, and the
  // lookup fails from then on.
  EXPECT_EQ(GetWorldServer(&current), E_FAIL);
  EXPECT_EQ(GetWorldServer(nullptr), E_INVALIDARG);
}

// Takes the data sources from the shared fixture and does not load the module as ServerSettings
// does, so the test makes and releases its server itself.
class ServerDataSources : public korvane::test::DataSourceTest {};

TEST_F(ServerDataSources, RemoteDsnsAreJoinedByAnAtSign) {
  IWorldServer* server = nullptr;
  ASSERT_EQ(KcWorldServer::CreateInstance(nullptr, IID_IWorldServer, reinterpret_cast<void**>(&server)), S_OK);
  BSTR names = nullptr;
  ASSERT_EQ(server->GetRemoteDSNs(&names), S_OK);
  // Having no data sources is a success with an empty text, not a failure.
  EXPECT_EQ(Take(names), "");
  AddSqlite("A", false);
  AddSqlite("B", true);
  ASSERT_EQ(server->GetRemoteDSNs(&names), S_OK);
  // Both sources were added after the server was made and asked once, so the list is read afresh
  // at each call. The sign stands between names, with none at the end.
  EXPECT_EQ(Take(names), "A@B");
  EXPECT_EQ(server->GetRemoteDSNs(nullptr), E_INVALIDARG);
  server->Release();
}

}  // namespace
