// What the tests of connections and the pool share: a responder that
// answers each dialog the connection layer shows and counts them, SQLite and
// replay data sources of the test's own, and open options without prompts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_request.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "platform/afx/sync_objects.h"
#include "common/dblink/tests/data_source_fixture.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "platform/user/modal_responder.h"
#include "platform/user/user.h"
#include "resources/sharedres/connections.h"

namespace korvane::test {

class ConnectionResponder : public ModalResponder {
 public:
  // The answer to a dialog by its template (none: the dialog's default).
  std::map<int, std::function<std::optional<DialogAnswer>(const DialogQuery&)>> dialogs;
  std::map<int, int> shown;       // first rounds seen, by template
  std::vector<std::string> boxes;  // message box texts

  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& query) override {
    if (query.round == 0) ++shown[query.templateId];
    const auto found = dialogs.find(query.templateId);
    if (found == dialogs.end()) {
      ADD_FAILURE() << "unexpected dialog " << query.templateId << " " << query.title;
      return DialogAnswer{{}, IDCANCEL};
    }
    return found->second(query);
  }
  std::optional<int> AnswerMessageBox(const MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
  // The status dialog waits for the connect to close it.
  void LetConnectsRun() {
    dialogs[IDD_CONNECT_STATUS] = [](const DialogQuery&) { return DialogAnswer{{}, 0}; };
  }
  void CancelConnects() {
    dialogs[IDD_CONNECT_STATUS] = [](const DialogQuery&) { return DialogAnswer{{}, IDC_CONNECT_STATUS_CANCEL}; };
  }
  void Login(const std::string& user, const std::string& password) {
    dialogs[IDD_KORVANE_LOGIN] = [user, password](const DialogQuery&) {
      return DialogAnswer{{DialogControlValue::Text(IDC_LOGIN_NAME, user),
                           DialogControlValue::Text(IDC_LOGIN_PASSWORD, password)},
                          IDOK};
    };
  }
};

// Records what a select tells its client, one line per call.
class RecordingClient : public KcDbQueryResultsClient {
 public:
  ULONG AddRef() override { return ++m_count; }
  ULONG Release() override { return --m_count; }
  bool LimitMaxRowCount(int* count) override {
    if (limit < 0) return false;
    *count = limit;
    return true;
  }
  void OnIssueQuery(KcDbConn*, KcDbQuery*, const CString& text) override { Add("issue " + std::string(text)); }
  void OnReturnRow(KcDbQuery*, KcRow* row) override {
    CString value;
    row->GetColumnValue(0, value);
    Add("row " + std::string(value));
    CSingleLock lock(&m_lock, TRUE);
    if (m_first == nullptr) m_first = row->GetRowInfo();
    m_sameInfo = m_sameInfo && m_first == row->GetRowInfo();
  }
  void OnQueryError(KcDbQuery*, const CString&) override { Add("error"); }
  void OnMaxRowsExceeded(KcDbQuery*, int rows) override { Add("max " + std::to_string(rows)); }

  std::vector<std::string> Calls() {
    CSingleLock lock(&m_lock, TRUE);
    return m_calls;
  }
  // Whether every row carried the first row's description.
  bool SameRowInfo() {
    CSingleLock lock(&m_lock, TRUE);
    return m_sameInfo;
  }
  int limit = -1;

 private:
  void Add(const std::string& call) {
    CSingleLock lock(&m_lock, TRUE);
    m_calls.push_back(call);
  }
  std::atomic<ULONG> m_count{1};
  CCriticalSection m_lock;
  std::vector<std::string> m_calls;
  KcRowInfo* m_first = nullptr;
  bool m_sameInfo = true;
};

class ConnectionTest : public DataSourceTest {
 protected:
  void SetUp() override {
    ScopedOdbcConfig::AddDriver("Replay", KORVANE_OUTPUT_DIR "/odbc-replay/libodbc_replay_driver.so");
  }
  void TearDown() override { KcRegistry(HKEY_LOCAL_MACHINE).DeleteValue(kProductRegistryKey, "CanCancelConnect"); }

  // A replay data source whose script holds the text.
  std::string AddReplay(const std::string& base, const std::string& script) {
    const std::string dsn = OwnDsn(base);
    const std::string path = folder.File(dsn + ".script");
    std::ofstream(path, std::ios::trunc) << script;
    AddDataSource(false, dsn, "Replay", "Driver=Replay\nSCRIPT=" + path + "\n");
    return dsn;
  }
  // Options that open the descriptor's data source without any prompt.
  static void Quiet(KcDbConnOpenOptionsODBC& options) {
    options.selectDataSource = false;
    options.promptForLogin = false;
    options.useOwnLoginDialog = false;
  }
};

}  // namespace korvane::test
