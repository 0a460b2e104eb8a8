// A test with a registry and ODBC configuration of its own: a fresh
// settings folder (KORVANE_HOME), an odbcinst.ini naming the installed SQLite
// and PostgreSQL drivers, and user and system odbc.ini files that hold only
// the data sources the test adds.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/dblink/data_source_admin.h"
#include "helpers/registry.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/odbc/tests/scoped_odbc_config.h"

namespace korvane::test {

// A main window that counts the help it is asked for (its ID_HELP command).
class HelpCountingFrame : public CFrameWnd {
 public:
  int helps = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) != ID_HELP) return CFrameWnd::OnCommand(wParam, lParam);
    ++helps;
    return TRUE;
  }
};

class DataSourceTest : public ::testing::Test {
 protected:
  struct Entry {
    std::string dsn;
    std::string driver;
    std::string settings;  // "key=value" lines
  };

  void AddDataSource(bool system, const std::string& dsn, const std::string& driver, const std::string& settings) {
    std::vector<Entry>& entries = system ? m_system : m_user;
    entries.push_back(Entry{dsn, driver, settings});
    std::string text = "[ODBC Data Sources]\n";
    for (const Entry& entry : entries) text += entry.dsn + "=" + entry.driver + "\n";
    for (const Entry& entry : entries) text += "\n[" + entry.dsn + "]\n" + entry.settings;
    std::ofstream(system ? odbc.SystemFile() : odbc.UserFile(), std::ios::trunc) << text;
  }
  // The SQLite data sources the programs write step through rows (rather
  // than read a result whole first); the driver then types a computed
  // column as text, which tests of other behaviour do not expect.
  static constexpr const char* kStepApi = "StepAPI=1\n";
  void AddSqlite(const std::string& dsn, bool system, const std::string& extra = "") {
    AddDataSource(system, dsn, ScopedOdbcConfig::kSqliteDriver,
                  "Driver=SQLite3\nDatabase=" + folder.File(dsn + ".db") + "\n" + extra);
  }
  void AddPostgres(const std::string& dsn, bool system, const std::string& server, const std::string& database) {
    AddDataSource(system, dsn, ScopedOdbcConfig::kPostgresDriver,
                  "Driver=PostgreSQL Unicode\nServer=" + server + "\nDatabase=" + database + "\n");
  }
  // A data-source name of this test's own (short: the driver manager takes
  // at most 32 characters). The driver manager caches what it read of a data
  // source for a while, so a name that an earlier test of the process gave
  // another database could still reach that one.
  static std::string OwnDsn(const std::string& base) {
    static int tests = 0;
    static std::string last;
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    if (test != last) {
      last = test;
      ++tests;
    }
    return base + std::to_string(tests);
  }
  static std::string SqliteDriverPath() { return InstalledOdbcDriverFile("libsqlite3odbc.so"); }

  ScopedTestFolder folder;
  ScopedOdbcConfig odbc{folder.Path()};

 private:
  std::vector<Entry> m_user;
  std::vector<Entry> m_system;
};

}  // namespace korvane::test
