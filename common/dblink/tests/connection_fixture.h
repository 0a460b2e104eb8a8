// What the tests of connections and the pool share: a responder that
// answers each dialog the connection layer shows and counts them, SQLite and
// replay data sources of the test's own, and open options without prompts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "common/dblink/db_conn_open_options.h"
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
