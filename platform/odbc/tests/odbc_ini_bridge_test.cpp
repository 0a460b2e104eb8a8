/*
 * Checks the bridge from both sides: ini files are prepared and read back through the registry
 * calls, and registry writes are looked up in the ini text. The fixture gives each of its tests a
 * temporary folder and an ODBC configuration inside it, and SetText and GetText wrap the open,
 * access and close of a key. The remaining tests cover the rule for data-source names and what the
 * driver manager itself lists from the same files.
 */
#include "platform/odbc/odbc_ini_bridge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/odbc/odbc.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::ScopedOdbcConfig;
using korvane::test::ScopedTestFolder;

constexpr const char* kOdbcIni = "Software\\ODBC\\ODBC.INI";

// Returns the first status that fails, so a refusal shows whether it comes from creating the key
// or from setting the value. The size passed counts the terminating zero, as REG_SZ expects.
LSTATUS SetText(HKEY root, const std::string& key, const std::string& name, const std::string& text) {
  HKEY opened = nullptr;
  LSTATUS status = RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueExA(opened, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  RegCloseKey(opened);
  return status;
}

// The two markers tell a key that cannot be opened from a value that cannot be read, and cannot be
// confused with an empty text.
std::string GetText(HKEY root, const std::string& key, const std::string& name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return "<no key>";
  char buffer[512] = {};
  DWORD size = sizeof(buffer);
  DWORD type = 0;
  const LSTATUS status = RegQueryValueExA(opened, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(opened);
  return status == ERROR_SUCCESS ? std::string(buffer) : "<none>";
}

class OdbcIniBridgeTest : public ::testing::Test {
 protected:
  // Must stay above odbc: members are built in the order of declaration, and odbc takes the
  // folder's path.
  ScopedTestFolder folder;
  ScopedOdbcConfig odbc{folder.Path()};
};

TEST_F(OdbcIniBridgeTest, DataSourcesOfTheIniFilesAreKeysWithTheirDriversPath) {
  odbc.AddUser("[ODBC Data Sources]\nSales=SQLite3\n\n[Sales]\nDriver=SQLite3\nDatabase=/data/sales.db\n");
  odbc.AddSystem("[ODBC Data Sources]\nStock=SQLite3\n\n[Stock]\nDriver=SQLite3\nDatabase=/data/stock.db\n");
  const std::string driverPath = korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so");
  EXPECT_EQ(driverPath, GetText(HKEY_CURRENT_USER, std::string(kOdbcIni) + "\\Sales", "Driver"));
  // Asked in lower case although the file says Database, so this also checks that value names
  // ignore case.
  EXPECT_EQ("/data/sales.db", GetText(HKEY_CURRENT_USER, std::string(kOdbcIni) + "\\Sales", "database"));
  EXPECT_EQ("SQLite3", GetText(HKEY_CURRENT_USER, std::string(kOdbcIni) + "\\ODBC Data Sources", "Sales"));
  EXPECT_EQ("/data/stock.db", GetText(HKEY_LOCAL_MACHINE, std::string(kOdbcIni) + "\\Stock", "Database"));
  // Stock exists only in the system file; the user root must not fall back to it.
  EXPECT_EQ("<no key>", GetText(HKEY_CURRENT_USER, std::string(kOdbcIni) + "\\Stock", "Database"));
  EXPECT_EQ(driverPath, GetText(HKEY_LOCAL_MACHINE, "Software\\ODBC\\ODBCINST.INI\\SQLite3", "Driver"));
}

TEST_F(OdbcIniBridgeTest, WritesReachTheIniFileAndNeverTheHiveFile) {
  const std::string driverPath = korvane::test::InstalledOdbcDriverFile("libsqlite3odbc.so");
  ASSERT_EQ(ERROR_SUCCESS, SetText(HKEY_CURRENT_USER, std::string(kOdbcIni) + "\\ODBC Data Sources", "Orders", "SQLite3"));
  // The path goes in, the driver's name is stored, and reading gives the path again; the checks
  // below follow all three steps.
  ASSERT_EQ(ERROR_SUCCESS, SetText(HKEY_CURRENT_USER, std::string(kOdbcIni) + "\\Orders", "Driver", driverPath));
  ASSERT_EQ(ERROR_SUCCESS, SetText(HKEY_CURRENT_USER, std::string(kOdbcIni) + "\\Orders", "Database", "/x/o.db"));
  const std::string ini = ScopedOdbcConfig::ReadFile(odbc.UserFile());
  EXPECT_NE(std::string::npos, ini.find("[Orders]")) << ini;
  EXPECT_NE(std::string::npos, ini.find("Driver=SQLite3")) << ini;  // the installed driver's name
  EXPECT_NE(std::string::npos, ini.find("Orders=SQLite3")) << ini;
  EXPECT_EQ(driverPath, GetText(HKEY_CURRENT_USER, std::string(kOdbcIni) + "\\Orders", "Driver"));
  // The registry's own file for this root must hold no trace of the data source, or it would be
  // kept in two places.
  const std::string hive = ScopedOdbcConfig::ReadFile(folder.File("HKEY_CURRENT_USER.reg"));
  EXPECT_EQ(std::string::npos, hive.find("Orders")) << hive;

  ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kOdbcIni) + "\\Orders").c_str()));
  // Looks for the section header only, so the test does not say whether the list entry
  // Orders=SQLite3 goes too.
  EXPECT_EQ(std::string::npos, ScopedOdbcConfig::ReadFile(odbc.UserFile()).find("[Orders]"));
}

TEST_F(OdbcIniBridgeTest, WhatTheIniFormCannotHoldIsRefused) {
  const std::string dsnKey = std::string(kOdbcIni) + "\\Sales";
  struct Case {
    const char* what;
    std::string key;
    std::string name;
    std::string text;
  } cases[] = {
      {"sub-key", dsnKey + "\\Engines", "Threads", "3"},
      {"bracket in the name", std::string(kOdbcIni) + "\\Sa]les", "Driver", "x"},
      {"equals sign in the name", std::string(kOdbcIni) + "\\Sa=les", "Driver", "x"},
      {"semicolon in the name", std::string(kOdbcIni) + "\\Sa;les", "Driver", "x"},
      {"line break in a text", dsnKey, "Database", "a\n[Evil]\nDriver=/tmp/x.so"},
      {"line break in a value name", dsnKey, "Data\nbase", "a"},
      {"default value", dsnKey, "", "a"},
  };
  // Any error will do, since the refusal may come from creating the key or from setting the value.
  for (const Case& c : cases) EXPECT_NE(ERROR_SUCCESS, SetText(HKEY_CURRENT_USER, c.key, c.name, c.text)) << c.what;
  HKEY opened = nullptr;
  // The key itself is allowed, so the refusal that follows is due to the value's type alone.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, dsnKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                           &opened, nullptr));
  const DWORD number = 7;
  EXPECT_EQ(ERROR_NOT_SUPPORTED,
            RegSetValueExA(opened, "Port", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number));
  RegCloseKey(opened);
  // Still empty after every refused case and after the successful creation of the Sales key: a key
  // without values leaves nothing in the file.
  EXPECT_EQ("", ScopedOdbcConfig::ReadFile(odbc.UserFile()));
  // A well-formed key, name and text, refused because the driver list is read only.
  EXPECT_NE(ERROR_SUCCESS, SetText(HKEY_LOCAL_MACHINE, "Software\\ODBC\\ODBCINST.INI\\Evil", "Driver", "/tmp/x.so"));
}

// The last name has 33 characters, one over the limit of 32. The accented name shows that
// characters outside ASCII are allowed.
TEST(OdbcDataSourceNameTest, NamesTheIniFormCanHold) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {{"Sales", true},   {"Sales 2024", true}, {"", false},    {"a\\b", false}, {"a[b", false},
               {"a]b", false},    {"a=b", false},       {"a;b", false}, {"a{b", false},  {"a\nb", false},
               {"Ünïcødé", true}, {"123456789012345678901234567890123", false}};
  for (const Case& c : cases) EXPECT_EQ(c.valid, korvane::odbc::IsValidDataSourceName(c.name)) << c.name;
}

TEST_F(OdbcIniBridgeTest, TheDriverManagerListsTheDataSourcesInWideText) {
  // The name has 10 characters but 12 bytes in UTF-8, so treating each byte as a character on the
  // way to wide text would garble it.
  odbc.AddUser("[ODBC Data Sources]\nVentes été=SQLite3\n\n[Ventes été]\nDriver=SQLite3\n");
  korvane::odbc::Environment environment;
  ASSERT_TRUE(environment.Valid());
  std::string name, description;
  ASSERT_TRUE(korvane::odbc::Succeeded(
      environment.DataSources(korvane::odbc::Fetch::FirstUser, name, 32, description, 511)));
  EXPECT_EQ("Ventes été", name);
  EXPECT_EQ("SQLite3", description);
  // The file holds one data source, so the second call must report the end rather than repeat it.
  EXPECT_EQ(korvane::odbc::kNoData, environment.DataSources(korvane::odbc::Fetch::Next, name, 32, description, 511));
  // The accented name must also work as a section name for a lookup, not just come back from the
  // listing.
  EXPECT_EQ("SQLite3", korvane::odbc::GetDataSourceSetting("Ventes été", "Driver", "", 127));
}

}  // namespace
