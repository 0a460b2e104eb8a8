// The trusted login of the ODBC database object over the test security
// provider: a system data source of the driver named "SQL Server" (here the
// SQLite driver under that name) that asks for a trusted connection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/dblink/odbc_database.h"
#include "common/dblink/tests/data_source_fixture.h"
#include "platform/kernel/module.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::DataSourceTest;
using korvane::test::ScopedOdbcConfig;

class TrustedLoginTest : public DataSourceTest {
 protected:
  void SetUp() override {
    setenv("KORVANE_TEST_SSPI_ACCOUNTS", "CORP\\ann=secret", 1);
    ScopedOdbcConfig::AddDriver("SQL Server", SqliteDriverPath());
    m_dsn = OwnDsn("Trusted");
    AddDataSource(true, m_dsn, "SQL Server",
                  "Driver=SQL Server\nTrusted_Connection=Yes\nDatabase=" + folder.File("trusted.db") + "\n");
    ServerLog();
  }
  void TearDown() override { unsetenv("KORVANE_TEST_SSPI_ACCOUNTS"); }

  // What the provider's server side did since the last call.
  static std::string ServerLog() {
    HMODULE provider = LoadLibraryA("security.dll");
    EXPECT_NE(nullptr, provider);
    auto log = reinterpret_cast<const char* (*)()>(GetProcAddress(provider, "KorvaneTestSecurityLog"));
    const std::string text = log != nullptr ? log() : "";
    FreeLibrary(provider);
    return text;
  }

  std::string m_dsn;
};

TEST_F(TrustedLoginTest, AKnownAccountConnectsWhileItIsImpersonated) {
  KcOdbcDatabase database;
  ASSERT_EQ(SQL_SUCCESS,
            database.CustomOpenEx(("DSN=" + m_dsn + ";UID=CORP\\ann;PWD=secret").c_str(), CDatabase::noOdbcDialog));
  EXPECT_TRUE(database.IsOpen());
  EXPECT_EQ("accept;accept;impersonate CORP\\ann;revert;", ServerLog());
  CString result;
  database.ExecuteSQL("select 1", result);
  EXPECT_EQ("0[*#*]1", result);
}

TEST_F(TrustedLoginTest, ADeniedAccountNeverConnects) {
  for (const char* account : {"UID=CORP\\ann;PWD=wrong", "UID=ann;PWD=secret"}) {
    KcOdbcDatabase database;
    try {
      database.CustomOpenEx(("DSN=" + m_dsn + ";" + account).c_str(), CDatabase::noOdbcDialog);
      ADD_FAILURE() << "connected as " << account;
    } catch (CDBException* e) {
      EXPECT_EQ(SQL_ERROR, e->m_nRetCode);
      EXPECT_EQ("ErrorAuthFailed: authentication failed\n", e->m_strError);
      e->Delete();
    }
    EXPECT_FALSE(database.IsOpen());
    EXPECT_EQ("accept;accept;", ServerLog()) << account;
  }
}

TEST_F(TrustedLoginTest, AFailedConnectStillRevertsTheImpersonation) {
  const std::string broken = OwnDsn("Broken");
  AddDataSource(true, broken, "SQL Server",
                "Driver=SQL Server\nTrusted_Connection=Yes\nDatabase=" + folder.File("no/such/folder/x.db") + "\n");
  KcOdbcDatabase database;
  try {
    database.CustomOpenEx(("DSN=" + broken + ";UID=CORP\\ann;PWD=secret").c_str(), CDatabase::noOdbcDialog);
    ADD_FAILURE() << "connected";
  } catch (CDBException* e) {
    EXPECT_NE(-1, e->m_strStateNativeOrigin.Find("State:")) << e->m_strStateNativeOrigin;
    e->Delete();
  }
  EXPECT_FALSE(database.IsOpen());
  EXPECT_EQ("accept;accept;impersonate CORP\\ann;revert;", ServerLog());
}

}  // namespace
