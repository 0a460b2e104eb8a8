/*
 * Runs the data source functions against a private ODBC setup and checks both their results and
 * what they leave behind. The fixture writes the user and system odbc.ini files, and the same
 * content is then read through the registry classes, with HKEY_CURRENT_USER standing for the user
 * file and HKEY_LOCAL_MACHINE for the system one. Tests therefore switch freely between registry
 * reads and the raw file text. Descriptions returned in a list belong to the test, which frees
 * them with DeleteAll.
 */
#include "common/dblink/data_source_admin.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/dblink/conn_info.h"
#include "common/dblink/dsn_resolution.h"
#include "common/dblink/tests/data_source_fixture.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::DataSourceTest;
using korvane::test::ScopedOdbcConfig;

// Turns a listing into strings that can be compared at a glance.
class DataSourceAdminTest : public DataSourceTest {
 protected:
  // Gives one "name/hive/type" string per data source, such as "Sales/user/SQLITE", in the order
  // of the list.
  std::vector<std::string> Names(bool capture, bool user, bool system, bool componentOnly = false) {
    KcDsInfoList list;
    EXPECT_TRUE(GetDataSourceNames(&list, false, capture, user, system, false, componentOnly));
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      const KcDsInfo* info = list.GetNext(pos);
      names.push_back(std::string(info->GetName()) + (info->GetSystem() ? "/system" : "/user") + "/" +
                      szGetDBMSType(info->GetDBMSType()));
    }
    // Frees the descriptions; their names were copied into strings before.
    list.DeleteAll();
    return names;
  }
};

// Names are compared without regard to case, so the user's "Sales" hides the system's "sales".
// Asked for the system hive alone, the hidden one shows up again.
TEST_F(DataSourceAdminTest, AUserDataSourceHidesASystemOneOfTheSameName) {
  AddSqlite("Sales", false);
  AddSqlite("sales", true);
  AddPostgres("Stock", true, "db1", "stock");
  EXPECT_EQ((std::vector<std::string>{"Sales/user/SQLITE", "Stock/system/POSTGRESQL"}), Names(false, true, true));
  EXPECT_EQ((std::vector<std::string>{"sales/system/SQLITE", "Stock/system/POSTGRESQL"}), Names(false, false, true));
  EXPECT_EQ((std::vector<std::string>{"Sales/user/SQLITE"}), Names(false, true, false));
  KcDsInfoList none;
  // With neither hive asked for, the call fails instead of returning an empty list.
  EXPECT_FALSE(GetDataSourceNames(&none, false, false, false, false, false, false));
}

TEST_F(DataSourceAdminTest, ADataSourceWithoutADriverIsNotListed) {
  AddSqlite("Sales", false);
  // The list section names a driver for "Broken", but its own section has no Driver line, and that
  // is what keeps it out.
  AddDataSource(false, "Broken", "SQLite3", "Database=x\n");
  EXPECT_EQ((std::vector<std::string>{"Sales/user/SQLITE"}), Names(false, true, true));
}

TEST_F(DataSourceAdminTest, ComponentStorageOnlyListsSupportedDatabases) {
  AddSqlite("Sales", false);
  // The list section calls this one SQLite3 as well; its Driver line names a library of no
  // supported database, and that decides.
  AddDataSource(false, "Other", "SQLite3", "Driver=/opt/odbc/other.so\n");
  EXPECT_EQ((std::vector<std::string>{"Sales/user/SQLITE"}), Names(false, true, true, true));
}

TEST_F(DataSourceAdminTest, CaptureGivesEachDescriptionItsImage) {
  AddSqlite("Sales", false, "Timeout=30\nPWD=secret\n");
  KcDsInfoList list;
  ASSERT_TRUE(GetDataSourceNames(&list, false, true, true, true, false, false));
  // Asserted because GetHead needs an element.
  ASSERT_EQ(1, list.GetCount());
  const KcDsInfo* info = list.GetHead();
  ASSERT_NE(nullptr, info->GetInfoList());
  CString text;
  EXPECT_TRUE(info->GetSimpleValue("Timeout", text));
  EXPECT_EQ("30", text);
  EXPECT_TRUE(info->GetSimpleValue("Driver", text));
  // The ini file says Driver=SQLite3, yet the image holds the full path of the installed library.
  EXPECT_EQ(SqliteDriverPath().c_str(), text);
  EXPECT_FALSE(info->GetSimpleValue("PWD", text)) << "passwords stay behind";
  EXPECT_EQ("SQLite3", info->GetDescription());
  list.DeleteAll();
}

// A free name is returned as it is; a taken one gets the first free number from 1 up. Only the
// hive asked for counts, so "Sales" is still free in the system hive. The base is cut to 30
// characters even without a collision.
TEST_F(DataSourceAdminTest, UniqueNames) {
  AddSqlite("Sales", false);
  AddSqlite("Sales1", false);
  const CString forty = "abcdefghijabcdefghijabcdefghijabcdefghij";
  struct Case {
    CString base;
    bool system;
    CString expected;
  } cases[] = {
      {"Sales", false, "Sales2"},
      {"Sales", true, "Sales"},
      {"Stock", false, "Stock"},
      {forty, false, forty.Left(30)},
  };
  for (const Case& c : cases) {
    CString name;
    GenerateUniqueDatasourceName(c.base, c.system, name);
    EXPECT_EQ(c.expected, name) << c.base;
  }
  // The hundredth collision: 29 characters of the base and 100.
  const CString base = forty.Left(30);
  // The list and the sections are collected apart, because the list must be one block ahead of the
  // sections.
  std::string text = "[ODBC Data Sources]\n";
  std::string sections;
  auto add = [&](const CString& dsn) {
    text += std::string(dsn) + "=SQLite3\n";
    sections += "\n[" + std::string(dsn) + "]\nDriver=SQLite3\n";
  };
  add(base);
  for (int n = 1; n < 100; ++n) {
    CString number;
    number.Format("%d", n);
    // Fills the names the generator tries first. One digit gives 30 + 1 = 31 characters and two
    // give 30 + 2 = 32. Three digits leave room for only 29 characters of the base, which is the
    // case checked below.
    add(base.Left(32 - number.GetLength()) + number);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // generator reads it.
  std::ofstream(odbc.SystemFile(), std::ios::trunc) << text << sections;
  CString name;
  GenerateUniqueDatasourceName(base, true, name);
  EXPECT_EQ(base.Left(29) + "100", name);
  EXPECT_EQ(32, name.GetLength());
}

TEST_F(DataSourceAdminTest, CloningCopiesTheKeyWithTheNewDatabaseAndNoPassword) {
  AddDataSource(true, "Sales", "SQLite3", "Driver=SQLite3\nDatabase=/data/a.db\nDescription=Old\nPassword=x\nTimeout=9\n");
  KcDsInfo source("Sales", "", true);
  // The clone goes into the hive of the source, here the system one.
  ASSERT_TRUE(CloneDataSource(&source, "Sales1", "/data/f.db"));
  KcRegistry machine(HKEY_LOCAL_MACHINE);
  CString text;
  EXPECT_TRUE(machine.GetStringValue(KC_ODBC_DATA_SOURCES_KEY, "Sales1", text));
  EXPECT_EQ("SQLite3", text);
  EXPECT_TRUE(machine.GetStringValue(DataSourceKey("Sales1"), "Database", text));
  EXPECT_EQ("/data/f.db", text);
  EXPECT_TRUE(machine.GetStringValue(DataSourceKey("Sales1"), "Timeout", text));
  EXPECT_EQ("9", text);
  EXPECT_FALSE(machine.GetStringValue(DataSourceKey("Sales1"), "Password", text));
  EXPECT_TRUE(machine.GetStringValue(DataSourceKey("Sales"), "Database", text));
  EXPECT_EQ("/data/a.db", text) << "the source stays";
  // Nothing of the clone may reach the user file.
  EXPECT_EQ(std::string::npos, ScopedOdbcConfig::ReadFile(odbc.UserFile()).find("Sales1"));
  KcDsInfo missing("Nothing", "", true);
  EXPECT_FALSE(CloneDataSource(&missing, "Other", ""));
}

// The name becomes part of a registry path and an ini section header. A backslash would lead to
// another key, a bracket would break the header, and an empty name would address the parent key
// that holds all the data sources.
TEST_F(DataSourceAdminTest, NamesThatReachOtherKeysAreRefused) {
  AddSqlite("Sales", false);
  const char* names[] = {"", "..\\Sales", "Sales\\Sub", "Sa[les", "Sa]les", "a=b", "a;b", "a{b", "a}b"};
  // A source that does exist, so that a refused clone can only be due to the new name.
  KcDsInfo source("Sales", "", false);
  for (const char* name : names) {
    EXPECT_FALSE(DoesDataSourceExist(name, false)) << name;
    EXPECT_FALSE(DeleteDataSource(name, false)) << name;
    EXPECT_FALSE(CloneDataSource(&source, name, "")) << name;
  }
  EXPECT_TRUE(DoesDataSourceExist("Sales", false)) << "an empty name never deleted the whole key";
  KcRegistry user(HKEY_CURRENT_USER);
  EXPECT_TRUE(user.KeyExists(KC_ODBC_INI_KEY, HKEY_CURRENT_USER));
}

// Deleting also drops a record of the same name, in any case, from the waiting list. That happens
// even when there is no such data source, so a false result does not mean that nothing changed.
TEST_F(DataSourceAdminTest, DeletingRemovesTheSectionAndListEntryAndAWaitingRecord) {
  AddSqlite("Sales", false);
  AddSqlite("Stock", false);
  // The waiting list is shared by the whole process. The deletions below empty it again, so no
  // record carries over to another test.
  GetWaitingToBeDeletedDSNInfoList().AddTail(new KcWaitingToBeDeletedDSNInfo(SQLITE, "SALES", "", "", "", false));
  GetWaitingToBeDeletedDSNInfoList().AddTail(new KcWaitingToBeDeletedDSNInfo(SQLITE, "Other", "", "", "", true));
  EXPECT_FALSE(DeleteDataSource("Other", true)) << "not there";
  EXPECT_EQ(1, GetWaitingToBeDeletedDSNInfoList().GetCount()) << "but its waiting record went";
  EXPECT_FALSE(DeleteDataSource("Sales", true)) << "only in the other hive";
  EXPECT_TRUE(DoesDataSourceExist("Sales", false));
  EXPECT_TRUE(DeleteDataSource("Sales", false));
  EXPECT_TRUE(GetWaitingToBeDeletedDSNInfoList().IsEmpty());
  const std::string ini = ScopedOdbcConfig::ReadFile(odbc.UserFile());
  // Finding the name nowhere in the file covers both the section and the list entry.
  EXPECT_EQ(std::string::npos, ini.find("Sales")) << ini;
  EXPECT_NE(std::string::npos, ini.find("[Stock]")) << ini;
}

// Adds a descriptor that carries a registry image but has no data source behind it yet.
class CreateDataSourceTest : public DataSourceAdminTest {
 protected:
  // A descriptor of a data source described on another machine.
  std::unique_ptr<KcDbConnInfoODBC> Described(const CString& dsn, const CString& driverPath, bool system) {
    auto info = std::make_unique<KcDbConnInfoODBC>(dsn, dsn, "", "", "");
    info->SetSystem(system ? 1 : 0);
    auto* image = new KcRegistryInfoList();
    // The entry of the list key, which names the driver; the two values after it belong to the key
    // of the data source itself.
    image->SetDriverInfo(KC_ODBC_DATA_SOURCES_KEY, dsn, "SQLite3");
    image->AddTail(new KcRegistryValue(DataSourceKey(dsn), "Driver", new KcRegVal(driverPath)));
    image->AddTail(new KcRegistryValue(DataSourceKey(dsn), "Database", new KcRegVal(CString("/data/s.db"))));
    // The image passes to the description and the description to the descriptor, so the test
    // deletes neither.
    info->SetDsInfo(new KcDsInfo(dsn, "", system, image, SQLITE));
    return info;
  }
};

// Only the file name of the foreign path is matched with a driver on this machine; the folder is
// replaced. The ini file stores the driver by name, and reading the value through the registry
// gives the local path.
TEST_F(CreateDataSourceTest, ADataSourceIsRecreatedWithTheLocalDriverPath) {
  auto info = Described("Sales", "C:\\Program Files\\ODBC\\libsqlite3odbc.so", false);
  CString message = "untouched";
  ASSERT_TRUE(CreateDataSourceODBC(*info, message));
  // The message is written only on failure.
  EXPECT_EQ("untouched", message);
  KcRegistry user(HKEY_CURRENT_USER);
  CString text;
  EXPECT_TRUE(user.GetStringValue(DataSourceKey("Sales"), "Driver", text));
  EXPECT_EQ(SqliteDriverPath().c_str(), text);
  EXPECT_TRUE(user.GetStringValue(KC_ODBC_DATA_SOURCES_KEY, "Sales", text));
  EXPECT_NE(std::string::npos, ScopedOdbcConfig::ReadFile(odbc.UserFile()).find("Driver=SQLite3"));
}

// The checks on driver name, driver file and data source name come before the first write, so the
// user file is still empty at the end.
TEST_F(CreateDataSourceTest, WhatCannotBeCreatedIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    CString dsn;
    CString driverPath;
    CString driverName;
    const char* messageStart;
  } cases[] = {
      {"driver not registered", "Sales", "/x/libsqlite3odbc.so", "NoSuchDriver", "The ODBC driver named 'NoSuchDriver'"},
      {"driver file missing", "Sales", "/x/odbcjt32.dll", "SQLite3", "The ODBC driver file '/x/odbcjt32.dll'"},
      {"invalid name", "Sa]les", "/x/libsqlite3odbc.so", "SQLite3", "'Sa]les' cannot name a data source"},
  };
  for (Case& c : cases) {
    auto info = Described(c.dsn, c.driverPath, false);
    // Replaces the driver name that Described put in, so each row can fail for its own reason.
    info->GetDsInfo()->GetInfoList()->SetDriverInfo(KC_ODBC_DATA_SOURCES_KEY, c.dsn, c.driverName);
    CString message;
    EXPECT_FALSE(CreateDataSourceODBC(*info, message)) << c.what;
    // Find returns 0 when the message starts with the expected text.
    EXPECT_EQ(0, message.Find(c.messageStart)) << c.what << ": " << message;
  }
  // A driver installed here whose database type is not known (GENERIC).
  std::ofstream(ScopedOdbcConfig::SystemFolder() + "/odbcinst.ini", std::ios::app)
      << "\n[Other]\nDriver=" << folder.File("libother.so") << "\n";
  auto info = Described("Sales", "/x/libother.so", false);
  info->GetDsInfo()->GetInfoList()->SetDriverInfo(KC_ODBC_DATA_SOURCES_KEY, "Sales", "Other");
  CString message;
  EXPECT_FALSE(CreateDataSourceODBC(*info, message));
  EXPECT_NE(-1, message.Find("database type")) << message;
  EXPECT_EQ("", ScopedOdbcConfig::ReadFile(odbc.UserFile()));
}

TEST_F(DataSourceAdminTest, DescriptionsOfADescriptorsDataSource) {
  AddSqlite("Sales", false);
  KcDbConnInfoODBC info("Conn", "Sales", "", "", "");
  EXPECT_TRUE(LoadDsInfo(&info));
  ASSERT_NE(nullptr, info.GetDsInfo());
  EXPECT_EQ(SQLITE, info.GetDsInfo()->GetDBMSType());
  EXPECT_NE(nullptr, info.GetDsInfo()->GetInfoList()->FindValue("Database"));
  // No data source called Host was added, yet this kind of descriptor loads and gets its database
  // type, AMBRA.
  KcDbConnInfoJov jov("Conn", "Host", "", "", "");
  EXPECT_TRUE(LoadDsInfoJov(&jov));
  EXPECT_EQ(AMBRA, jov.GetDBMSType());
  EXPECT_EQ(-1, IsDriver331("Sales", false));
  EXPECT_FALSE(IsSystemUICapable());
  EXPECT_FALSE(GetFileDSNs(nullptr, false));
  // Start values that show that a null connection leaves the argument as it was.
  int major = 7, minor = 7;
  GetDriverVersion(nullptr, major, minor);
  EXPECT_EQ(7, major);
  EXPECT_FALSE(IsCalveraDriver(nullptr));
}

}  // namespace
