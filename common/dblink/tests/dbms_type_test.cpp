#include "common/dblink/dbms_type.h"

#include <gtest/gtest.h>

#include "common/dblink/conn_info.h"
#include "common/dblink/tests/data_source_fixture.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::DataSourceTest;

TEST(DbmsTypeTest, DriverFilesMapToTheirDatabases) {
  struct Case {
    const char* driver;
    bool isPath;
    KeDBMSType type;
  } cases[] = {
      {"C:\\WINNT\\System32\\SQLSRV32.DLL", true, MS_SQL},
      {"ambracli.dll", false, AMBRA},
      {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", true, SQLITE},
      {"/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so", true, POSTGRESQL},
      {"psqlodbca.so", false, POSTGRESQL},
      {"CVLIT09B.DLL", false, CALVERA},
      {"/opt/odbc/unknown.so", true, GENERIC},
      {"C:\\WINNT\\System32\\SQLSRV32.DLL", false, GENERIC},  // a path taken as a file name
  };
  KcDriverInfoList drivers;
  GetSupportedDriverDLLs(&drivers, false);
  for (const Case& c : cases) {
    EXPECT_EQ(c.type, MapDriverToDBMSType(c.driver, c.isPath, &drivers, false)) << c.driver;
    EXPECT_EQ(c.type, MapDriverToDBMSType(c.driver, c.isPath, nullptr, false)) << c.driver;
  }
}

TEST(DbmsTypeTest, DbmsNamesInBothTables) {
  struct Case {
    const char* name;
    KeDBMSType caseBlind;      // DeterineDBMSTypeByName
    KeDBMSType caseSensitive;  // MapDBMSTypeNameToCode
  } cases[] = {
      {"calvera dynamic server", CALVERA, GENERIC},
      {"Calvera Dynamic Server", CALVERA, CALVERA},
      {"Microsoft SQL Server 7.0", MS_SQL, MS_SQL},
      {"Sybase SQL Server", SYBASE_SQL, SYBASE_SQL},
      {"Oracle8 Enterprise", ORACLE, ORACLE},
      {"Microsoft Access", MS_ACCESS, MS_ACCESS},
      {"Oracle Access Manager", ORACLE, MS_ACCESS},  // the tables' orders differ
      {"Rookwell Warehouse", ROOKWELL, ROOKWELL},
      {"Ambra UDB", AMBRA, AMBRA},
      {"Mistral", MISTRAL, MISTRAL},
      {"SQLite", SQLITE, SQLITE},
      {"sqlite", SQLITE, GENERIC},
      {"PostgreSQL", POSTGRESQL, POSTGRESQL},
      {"", GENERIC, GENERIC},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.caseBlind, DeterineDBMSTypeByName(c.name)) << c.name;
    EXPECT_EQ(c.caseSensitive, MapDBMSTypeNameToCode(c.name)) << c.name;
  }
}

TEST(DbmsTypeTest, NamesKeysAndComponentStorage) {
  EXPECT_STREQ("SQLITE", szGetDBMSType(SQLITE));
  EXPECT_STREQ("POSTGRESQL", szGetDBMSType(POSTGRESQL));
  EXPECT_STREQ("MISTRAL", szGetDBMSType(9));
  EXPECT_STREQ("!!! error !!! invalid KeDBMSType value", szGetDBMSType(12));
  EXPECT_STREQ("!!! error !!! invalid KeDBMSType value", szGetDBMSType(10));
  CString key = "unchanged";
  GetDBMSTypeKey(GENERIC, key);
  EXPECT_EQ("unchanged", key);
  GetDBMSTypeKey(SQLITE, key);
  EXPECT_EQ("SQLite", key);
  GetDBMSTypeKey(POSTGRESQL, key);
  EXPECT_EQ("PostgreSQL", key);
  for (const KeDBMSType type : {CALVERA, SQLITE, POSTGRESQL}) EXPECT_TRUE(SupportsComponentStorage(type));
  for (const KeDBMSType type : {GENERIC, MS_SQL, ORACLE, AMBRA, MS_ACCESS}) EXPECT_FALSE(SupportsComponentStorage(type));
}

class SupportedDriversTest : public DataSourceTest {};

TEST_F(SupportedDriversTest, TheRegistryListComesFirstAndABadValueIsSkipped) {
  KcRegistry machine(HKEY_LOCAL_MACHINE);
  const CString list = "SOFTWARE\\Tessaro\\Korvane\\4.0\\World Server\\SupportedODBCDrivers";
  ASSERT_TRUE(machine.SetStringValue(list + "\\Microsoft SQL Server 7.0", "DriverDLL", "mssql7.dll"));
  ASSERT_TRUE(machine.SetStringValue(list + "\\Excel", "DriverDLL", "excel.dll"));  // names no DBMS
  ASSERT_TRUE(machine.SetStringValue(list + "\\Sybase SQL Server", "DriverDLL", "sybase.dll"));
  ASSERT_TRUE(machine.SetStringValue(list + "\\Calvera", "DriverDLL", "cvlit09b.dll"));
  KcDriverInfoList drivers;
  GetSupportedDriverDLLs(&drivers, true);
  EXPECT_EQ(MS_SQL, MapDriverToDBMSType("mssql7.dll", false, &drivers, true));
  EXPECT_EQ(GENERIC, MapDriverToDBMSType("excel.dll", false, &drivers, true));
  EXPECT_EQ(SYBASE_SQL, MapDriverToDBMSType("sybase.dll", false, &drivers, true)) << "read after the bad value";
  int calveraB = 0;
  for (POSITION pos = drivers.GetHeadPosition(); pos != nullptr;) {
    if (drivers.GetNext(pos)->GetFileName().CompareNoCase("cvlit09b.dll") == 0) ++calveraB;
  }
  EXPECT_EQ(1, calveraB) << "a built-in entry the list holds is not added again";
  EXPECT_EQ(3 + 12, drivers.GetCount());
}

TEST_F(SupportedDriversTest, ADescriptorsTypeComesFromItsImagesDriver) {
  AddSqlite("Sales", false);
  EXPECT_EQ(SQLITE, DeterineDBMSTypeByDSN("Sales", false, false));
  EXPECT_EQ(GENERIC, DeterineDBMSTypeByDSN("Sales", true, false));
  KcDbConnInfoODBC info("Sales", "Sales", "", "", "");
  EXPECT_EQ(GENERIC, DetermineDBMSType(&info, false));
  LoadDsInfo(&info);
  EXPECT_EQ(SQLITE, DetermineDBMSType(&info, false));
  EXPECT_EQ(SQLITE, info.GetDBMSType());
  KcDbConnInfoJov jov;
  EXPECT_EQ(AMBRA, DetermineDBMSType(&jov, false));
}

}  // namespace
