// What the importer's tests share: a SQLite data source of the test's own,
// opened as the studio opens a workbook's connection, and a message sink
// that keeps what the importer reports.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "odbcscan/odbcscan_module.h"
#include "platform/odbc/tests/scoped_odbc_config.h"
#include "workbook/workbook_database.h"

namespace korvane::test {

class CollectedMessages : public KcImportMessageSink {
 public:
  CollectedMessages() { SetImportMessageSink(this); }
  ~CollectedMessages() override { SetImportMessageSink(nullptr); }
  CollectedMessages(const CollectedMessages&) = delete;
  CollectedMessages& operator=(const CollectedMessages&) = delete;

  void ShowImportMessage(const CString& strText) override { m_texts.emplace_back(strText.GetString()); }
  const std::vector<std::string>& Texts() const { return m_texts; }

 private:
  std::vector<std::string> m_texts;
};

// An open connection to a data source "name" of the test's configuration:
// SQLite on a file in the folder, or any other driver's ini lines.
class TestSource {
 public:
  TestSource(const ScopedOdbcConfig& odbc, const std::string& name, const std::string& iniLines) {
    odbc.AddUser("[" + name + "]\n" + iniLines + "\n");
    m_database.SetConnectInfo(("DSN=" + name).c_str());
    m_bConnected = m_database.Logon(&m_error);
  }
  ~TestSource() { m_database.Logoff(); }
  TestSource(const TestSource&) = delete;
  TestSource& operator=(const TestSource&) = delete;

  bool Connected() const { return m_bConnected; }
  std::string Error() const { return m_error.GetString(); }
  void* Env() const { return m_database.GetHENV(); }
  void* Dbc() const { return m_database.GetHDBC(); }
  KcWorkbookDatabase& Database() { return m_database; }

 private:
  KcWorkbookDatabase m_database;
  CString m_error;
  bool m_bConnected = false;
};

class SqliteSource : public TestSource {
 public:
  // The driver manager keeps what it read of a data source for the life
  // of the process, so each source of a test process has a name of its own.
  SqliteSource(const ScopedOdbcConfig& odbc, const std::string& folder) : SqliteSource(odbc, folder, NextName()) {}
  SqliteSource(const ScopedOdbcConfig& odbc, const std::string& folder, const std::string& name)
      : TestSource(odbc, name,
                   std::string("Driver=") + ScopedOdbcConfig::kSqliteDriver + "\nDatabase=" + folder + "/" + name +
                       ".db\nStepAPI=1") {}

  static std::string NextName() {
    static int s_count = 0;
    return "lite" + std::to_string(++s_count);
  }
};

}  // namespace korvane::test
