#include "platform/odbc/data_source_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::odbc::DataSourceSettings;
using korvane::test::ScopedOdbcConfig;

class DataSourceSetupTest : public ::testing::Test {
 protected:
  korvane::test::ScopedTestFolder folder;
  ScopedOdbcConfig odbc{folder.Path()};
};

// What the administrator refuses before it writes anything: a name no
// data source can have, a driver that is not installed, a name the scope
// has already (ignoring case); the same name in the other scope is free.
TEST_F(DataSourceSetupTest, RefusalsWriteNothing) {
  odbc.AddUser("[ODBC Data Sources]\nSales=SQLite3\n\n[Sales]\nDriver=SQLite3\nDatabase=/data/sales.db\n");
  const std::string before = ScopedOdbcConfig::ReadFile(odbc.UserFile());
  struct Case {
    const char* name;
    const char* driver;
    const char* said;
  };
  for (const Case& c : {Case{"a;b", ScopedOdbcConfig::kSqliteDriver, "cannot name a data source"},
                        Case{"", ScopedOdbcConfig::kSqliteDriver, "cannot name a data source"},
                        Case{"New", "Nope", "is not installed"},
                        Case{"SALES", ScopedOdbcConfig::kSqliteDriver, "exists already"}}) {
    SCOPED_TRACE(c.name);
    DataSourceSettings settings;
    settings.name = c.name;
    settings.driver = c.driver;
    settings.database = "/data/new.db";
    std::string error;
    EXPECT_FALSE(korvane::odbc::WriteDataSource(settings, std::string(), false, error));
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_EQ(ScopedOdbcConfig::ReadFile(odbc.UserFile()), before);
  }
  DataSourceSettings system;
  system.name = "Sales";
  system.system = true;
  system.driver = ScopedOdbcConfig::kSqliteDriver;
  system.database = "/data/other.db";
  std::string error;
  EXPECT_TRUE(korvane::odbc::WriteDataSource(system, std::string(), false, error)) << error;
  EXPECT_TRUE(korvane::odbc::DataSourceExists("sales", true));
  ASSERT_EQ(korvane::odbc::ListDataSources().size(), 2u);
  EXPECT_EQ(korvane::odbc::ListDataSources()[1].database, "/data/other.db");
}

// A connect string reads back as the fields were typed: a value holding a
// separator or a brace goes in braces, its closing braces doubled; the
// password is passed and nothing else of another driver's.
TEST_F(DataSourceSetupTest, TheConnectStringOfTheFieldsKeepsEveryValue) {
  DataSourceSettings settings;
  settings.driver = ScopedOdbcConfig::kPostgresDriver;
  settings.server = "127.0.0.1";
  settings.port = "5432";
  settings.database = "sales;east";
  settings.user = "ann";
  EXPECT_EQ(korvane::odbc::ConnectStringOf(settings, "se}cret"),
            "DRIVER={PostgreSQL Unicode};Servername=127.0.0.1;Port=5432;Database={sales;east};Username=ann;"
            "PWD={se}}cret}");
  settings.driver = ScopedOdbcConfig::kSqliteDriver;
  settings.database = "/data/my sales.db";
  EXPECT_EQ(korvane::odbc::ConnectStringOf(settings, ""), "DRIVER={SQLite3};Database=/data/my sales.db");
}

}  // namespace KORVANE_FILE_NAMESPACE
