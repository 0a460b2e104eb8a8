// The data-source mapping dialog runs modally with scripted answers that
// read its controls between rounds.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "client/korbench/workbook/map_dsn_dlg.h"
#include "platform/user/modal_responder.h"
#include "platform/user/window.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

// Answers a modal dialog from a callback and checks what the dialog writes back into the caller's
// mapping list. DoModal consults the installed responder once a round; the callback reads the
// controls as the previous answer left them, then returns values to enter and a command. The
// callback must be set before DoModal runs, and the mappings must outlive the dialog, which works
// on the list it is given by pointer.
class RoundAnswers : public korvane::ModalResponder {
 public:
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    return onDialog(dialog);
  }
  std::function<std::optional<korvane::DialogAnswer>(const korvane::DialogQuery&)> onDialog;
};

// The zeroed buffer makes a control without text read as an empty string; text beyond 255
// characters is cut.
std::string ControlText(HWND dialog, int id) {
  char text[256] = {};
  ::GetWindowTextA(::GetDlgItem(dialog, id), text, sizeof text);
  return text;
}

TEST(MapDataSources, TheDialogWritesTheChosenServerDataSources) {
  RoundAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  // Each connection maps to a server data source; the placeholder keeps
  // an empty name, and a name chosen before is shown whatever its case.
  KcMapDSNInfoList mappings;
  mappings.AddTail(new KcMapDSNInfo("Lite", "KvLite"));
  mappings.AddTail(new KcMapDSNInfo("Pg", "KvPg"));
  mappings.GetTail()->SetServerDataSourceName("srva");
  CStringList server;
  server.AddTail("SrvA");
  server.AddTail("SrvB");
  KcMapDSNDlg dialog(nullptr, &mappings, server);
  std::string firstSource;
  std::string secondSource;
  std::string secondServer;
  answers.onDialog = [&](const korvane::DialogQuery& query) -> std::optional<korvane::DialogAnswer> {
    if (query.round == 0) {
      firstSource = ControlText(query.window, IDC_MAP_DATA_SOURCE);
      // Order matters: SrvB is entered while Lite is still current, and only then does the
      // selection move to row 1, Pg. Command 0 keeps the dialog open for another round.
      return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_MAP_SERVER_DATA_SOURCE, "SrvB"),
                                    korvane::DialogControlValue::Selection(IDC_MAP_CONNECTION, 1)},
                                   0};
    }
    secondSource = ControlText(query.window, IDC_MAP_DATA_SOURCE);
    // Pg holds "srva", yet the control shows the server list's own spelling, "SrvA".
    secondServer = ControlText(query.window, IDC_MAP_SERVER_DATA_SOURCE);
    return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_MAP_SERVER_DATA_SOURCE, "<<not set yet>>")},
                                 IDOK};
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(firstSource, "KvLite");
  EXPECT_EQ(secondSource, "KvPg");
  EXPECT_EQ(secondServer, "SrvA");
  EXPECT_STREQ(mappings.GetHead()->GetServerDataSourceName(), "SrvB");
  EXPECT_STREQ(mappings.GetTail()->GetServerDataSourceName(), "");
  while (!mappings.IsEmpty()) delete mappings.RemoveHead();
}

}  // namespace KORVANE_FILE_NAMESPACE
