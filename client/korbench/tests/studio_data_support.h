// What the tests of the studio's data path share: a studio of one test (its
// application object with the main frame, on an ODBC configuration of the
// test's own), data objects that record what the host delivers, and the
// display manager that shows them.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "axl/tests/test_context.h"
#include "axl/world/data_bind_obj.h"
#include "client/korbench/query/db_request_mgr.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/tests/data_source_fixture.h"
#include "datapak/row.h"

namespace korbench_test {

// Records what the host delivers, one line per call: "issue F", "batch N",
// "final N F", "error F TEXT", "cancelled F".
class RecordingDataObject : public KcDataBindObj {
 public:
  RecordingDataObject(const char* name, KcQueryObj* query, int batch = 0)
      : KcDataBindObj(name, nullptr, query), m_batch(batch) {}

  bool WantIncrementalDataUpdates(int* rows) override {
    *rows = m_batch;
    return m_batch > 0;
  }
  void OnIssueQuery(const CString& sql, bool report) override {
    Add(std::string("issue ") + (report ? "1" : "0"));
    KcDataBindObj::OnIssueQuery(sql, report);
  }
  void OnDataReceived(KcRowDLP* rows, bool report, bool final) override {
    const std::string count = std::to_string(rows->GetCount());
    if (final) {
      std::lock_guard<std::mutex> lock(m_lock);
      m_finalRows.clear();
      for (POSITION position = rows->GetHeadPosition(); position != nullptr;) {
        CString value;
        rows->GetNext(position)->GetColumnValue(0, value);
        m_finalRows.emplace_back(value.GetString());
      }
    }
    Add(final ? "final " + count + (report ? " 1" : " 0") : "batch " + count);
    if (final) m_ended = true;
  }
  void OnQueryError(const CString& error, bool report) override {
    Add(std::string("error ") + (report ? "1 " : "0 ") + error.GetString());
    m_ended = true;
  }
  void OnQueryCanceled(bool report) override {
    Add(std::string("cancelled ") + (report ? "1" : "0"));
    m_ended = true;
  }

  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lines;
  }
  // The first column of the rows of the final delivery.
  std::vector<std::string> FinalRows() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_finalRows;
  }
  bool Ended() const { return m_ended; }

 private:
  void Add(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_lines.push_back(line);
  }
  int m_batch;
  std::mutex m_lock;
  std::vector<std::string> m_lines;
  std::vector<std::string> m_finalRows;
  std::atomic<bool> m_ended{false};
};

// Hands the host's request manager to the objects and records what they
// show: warnings, busy caches, direct SQL messages and errors.
class StudioDisplayMgr : public axl_test::NullDisplayMgr {
 public:
  explicit StudioDisplayMgr(KcDataRequestMgr* manager) : m_manager(manager) {}
  KcDataRequestMgr* GetDataRequestMgr() override { return m_manager; }
  void OnQueryWarning(KcDataObj* dataObject, const CString& text) override {
    // Shown on the user-interface thread only.
    EXPECT_TRUE(KcDataObj::IsUserInterfaceThread());
    warnings.emplace_back(std::string(dataObject->GetName()) + ": " + text.GetString());
  }
  void OnFetchStarted(KcDataCache*) override { ++busyCaches; }
  void OnExecSqlComplete(const CString& text) override { messages.emplace_back(text.GetString()); }
  void OnQueryError(KcDataObj*, const CString& text) override { errors.emplace_back(text.GetString()); }
  void OnIssueQuery(KcDataObj* dataObject, const CString& sql, const CString& name) override {
    if (dataObject == nullptr) issued.emplace_back(std::string(name) + ": " + sql.GetString());
  }

  std::vector<std::string> warnings;
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  std::vector<std::string> issued;
  int busyCaches = 0;

 private:
  KcDataRequestMgr* m_manager;
};

// A studio of one test, with a data source of its own.
class StudioDataTest : public korvane::test::DataSourceTest {
 protected:
  void SetUp() override {
    m_app = std::make_unique<KcKorbenchApp>("korbench_tests");
    ASSERT_TRUE(m_app->CreateMainFrame());
  }
  void TearDown() override { m_app.reset(); }

  KcKorbenchApp& App() { return *m_app; }
  KcDbRequestMgr& Requests() { return *m_app->GetDbRequestMgr(); }

  // A SQLite data source of the test's own, made with the statements.
  std::string AddSqliteWith(const std::string& base, const std::vector<std::string>& statements) {
    const std::string dsn = OwnDsn(base);
    AddSqlite(dsn, false);
    RunStatements(dsn, statements);
    return dsn;
  }
  // Runs the statements on the data source through a manager of its own.
  static void RunStatements(const std::string& dsn, const std::vector<std::string>& statements) {
    KcDbConnInfoODBC info("setup", dsn.c_str(), "", "", "");
    KcDbConnOpenOptionsODBC options(&info);
    options.selectDataSource = false;
    options.promptForLogin = false;
    options.useOwnLoginDialog = false;
    KcDbMgr manager;
    ASSERT_TRUE(manager.OpenDB(&options, 1)) << dsn;
    for (const std::string& statement : statements) {
      CString result;
      EXPECT_TRUE(manager.ExecStatement(statement.c_str(), &result)) << statement << ": " << result;
    }
    manager.CloseDB();
  }
  // Opens the data source as the studio's connect does, without prompts;
  // with the catalogue workbook and its load when asked.
  KcDbms* Open(const std::string& dsn, bool catalogue, CString* error = nullptr) {
    KcDbConnInfoODBC info("World", dsn.c_str(), "", "", "");
    KcDbConnOpenOptionsODBC options(&info);
    options.selectDataSource = false;
    options.promptForLogin = false;
    options.useOwnLoginDialog = false;
    options.callerFlag2 = !catalogue;
    options.callerFlag3 = false;
    // Headless: no progress dialog to cancel the connect.
    options.canCancelConnect = false;
    CString text;
    options.errorText = error != nullptr ? error : &text;
    KcDbms* dbms = m_app->OpenDbms(&options);
    if (dbms == nullptr && error == nullptr) ADD_FAILURE() << dsn << ": " << text.GetString();
    return dbms;
  }
  // Handles the studio's messages until the condition holds (at most a minute).
  static bool PumpUntil(const std::function<bool()>& done) { return PumpStudioMessages(done, 60000); }

 private:
  std::unique_ptr<KcKorbenchApp> m_app;
};

}  // namespace korbench_test
