/*
 * Opens the selection dialog for real and answers it from code, so no user is needed. Show
 * installs a responder, runs DoModal and records what the list, the OK button and the check box
 * looked like in the first round, before the test's answer acts on them. Tests then compare that
 * record, the dialog result and the variables the dialog writes through the pointers given to its
 * constructor. A chosen description belongs to the caller, which deletes it.
 */
#include "common/dblink/data_source_selection_dlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "common/dblink/dblink.h"
#include "common/dblink/tests/data_source_fixture.h"
#include "platform/afx/win_app.h"
#include "platform/user/controls.h"
#include "platform/user/modal_responder.h"
#include "platform/user/user.h"
#include "resources/sharedres/datasources.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::DialogAnswer;
using korvane::DialogControlValue;
using korvane::DialogQuery;
using korvane::test::DataSourceTest;

// Forwards each query of a modal dialog to a function that the test supplies.
class Responder : public korvane::ModalResponder {
 public:
  // Must be set before a dialog opens, since calling an empty std::function throws.
  std::function<std::optional<DialogAnswer>(const DialogQuery&)> answer;
  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& query) override { return answer(query); }
};

// What the dialog showed when it first came up.
struct Shown {
  std::vector<std::string> items;
  // Differs from LB_ERR (-1), which the list box returns for no selection, so a record that was
  // never filled can be told apart.
  int selection = -2;
  bool okEnabled = false;
  bool checkVisible = false;
};

// Works only while the dialog is up, because the control handles die with it.
Shown Read(HWND dialog) {
  Shown shown;
  const HWND list = GetDlgItem(dialog, IDC_DATASOURCE_LIST);
  const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    // LB_GETTEXT copies without a length limit. The buffer is large enough because data source
    // names have at most 32 characters.
    char text[64] = {};
    SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    shown.items.emplace_back(text);
  }
  shown.selection = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  shown.okEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK));
  // IsWindowVisible is true only when the parent windows are visible as well.
  shown.checkVisible = IsWindowVisible(GetDlgItem(dialog, IDC_DATASOURCE_SHOW_AT_STARTUP));
  return shown;
}

class SelectionDialogTest : public DataSourceTest {
 protected:
  INT_PTR Show(KcDataSourceSelectionDlg& dialog, const std::function<std::optional<DialogAnswer>(const DialogQuery&)>& answer) {
    Responder responder;
    // Captures by reference, which holds because DoModal returns before this function does.
    responder.answer = [&](const DialogQuery& query) {
      // Later rounds may already show changes made by the answer, so only the first one is
      // recorded.
      if (query.round == 0) {
        EXPECT_EQ(IDD_DATASOURCE_SELECTION, query.templateId);
        EXPECT_EQ("Select Data Source", query.title);
        shown = Read(query.window);
      }
      return answer(query);
    };
    korvane::ScopedModalResponder installed(responder);
    // The dialog template is looked up in the resources of this library; the previous instance is
    // put back once the dialog has closed.
    const HINSTANCE previous = KcDblink::SetupResourceInstance();
    const INT_PTR result = dialog.DoModal();
    KcDblink::RestoreResourceInstance(previous);
    return result;
  }
  Shown shown;
};

// The answer picks index 1 of the sorted list Archive, Sales, Stock. The result must therefore be
// Sales and not Stock, which was selected at the start.
TEST_F(SelectionDialogTest, TheChosenDescriptionGoesToTheCaller) {
  AddSqlite("Stock", false);
  AddSqlite("Sales", false);
  AddSqlite("sales", true);
  AddSqlite("Archive", true);
  KcDsInfo* chosen = nullptr;
  bool check = true;
  KcDataSourceSelectionDlg dialog(nullptr, &chosen, "stock", &check, true, false);
  const INT_PTR result = Show(dialog, [](const DialogQuery&) {
    return DialogAnswer{{DialogControlValue::Selection(IDC_DATASOURCE_LIST, 1),
                         DialogControlValue::Check(IDC_DATASOURCE_SHOW_AT_STARTUP, BST_UNCHECKED)},
                        IDOK};
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ((std::vector<std::string>{"Archive", "Sales", "Stock"}), shown.items) << "sorted, the user's Sales once";
  EXPECT_EQ(2, shown.selection) << "the initial name, without regard to case";
  EXPECT_TRUE(shown.okEnabled);
  EXPECT_TRUE(shown.checkVisible);
  ASSERT_NE(nullptr, chosen);
  EXPECT_EQ("Sales", chosen->GetName());
  EXPECT_FALSE(chosen->GetSystem());
  EXPECT_NE(nullptr, chosen->GetInfoList()) << "with its image";
  EXPECT_FALSE(check);
  delete chosen;
}

TEST_F(SelectionDialogTest, AnUnknownInitialNameSelectsTheFirstAndDoubleClickChooses) {
  AddSqlite("Stock", false);
  AddSqlite("Sales", false);
  KcDsInfo* chosen = nullptr;
  KcDataSourceSelectionDlg dialog(nullptr, &chosen, "Nothing", nullptr, false, false);
  const INT_PTR result = Show(dialog, [](const DialogQuery& query) {
    // Setting the selection by message sends no notification, so the double click is sent by hand
    // after it.
    SendMessage(GetDlgItem(query.window, IDC_DATASOURCE_LIST), LB_SETCURSEL, 1, 0);
    SendMessage(query.window, WM_COMMAND, MAKEWPARAM(IDC_DATASOURCE_LIST, LBN_DBLCLK),
                reinterpret_cast<LPARAM>(GetDlgItem(query.window, IDC_DATASOURCE_LIST)));
    // Neither a control value nor a button: the double click alone has to end the dialog with
    // IDOK.
    return DialogAnswer{{}, 0};
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ(0, shown.selection);
  EXPECT_FALSE(shown.checkVisible);
  ASSERT_NE(nullptr, chosen);
  EXPECT_EQ("Stock", chosen->GetName());
  delete chosen;
}

TEST_F(SelectionDialogTest, AnEmptyListDisablesOkAndCancelTouchesNothing) {
  // A marker address that is compared but never followed. It shows that Cancel leaves the pointer
  // as it was, which a null start value could not tell from being cleared.
  KcDsInfo* const sentinel = reinterpret_cast<KcDsInfo*>(0x1);
  KcDsInfo* chosen = sentinel;
  bool check = true;
  KcDataSourceSelectionDlg dialog(nullptr, &chosen, "", &check, false, false);
  const INT_PTR result = Show(dialog, [](const DialogQuery&) { return DialogAnswer{{}, IDCANCEL}; });
  EXPECT_EQ(IDCANCEL, result);
  EXPECT_TRUE(shown.items.empty());
  EXPECT_FALSE(shown.okEnabled);
  EXPECT_EQ(sentinel, chosen);
  EXPECT_TRUE(check) << "a hidden check box is never read";
}

// The dialog has no parent here, so both its placement and its help request have to go by the
// application's main window.
TEST_F(SelectionDialogTest, TheDialogIsCentredOnTheMainWindowAndF1AsksItForHelp) {
  CWinApp app("kortest");
  auto* frame = new korvane::test::HelpCountingFrame;  // deletes itself with its window
  // The centre is at x (40 + 700) / 2 = 370 and y (60 + 560) / 2 = 310.
  const CRect main(40, 60, 700, 560);
  ASSERT_TRUE(frame->Create(nullptr, "Studio", WS_OVERLAPPEDWINDOW, main));
  frame->ShowWindow(SW_SHOWNOACTIVATE);
  app.m_pMainWnd = frame;
  KcDsInfo* chosen = nullptr;
  KcDataSourceSelectionDlg dialog(nullptr, &chosen, "", nullptr, false, false);
  CRect placed;
  Show(dialog, [&](const DialogQuery& query) {
    ::GetWindowRect(query.window, &placed);
    // F1 arrives at a window as WM_HELP; the dialog passes it on as the ID_HELP command that the
    // frame counts.
    HELPINFO help{sizeof(HELPINFO), HELPINFO_WINDOW, 0, query.window, 0, {0, 0}};
    ::SendMessage(query.window, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    return DialogAnswer{{}, IDCANCEL};
  });
  // One pixel of tolerance, because halving an odd width or height rounds.
  EXPECT_LE(std::abs(placed.CenterPoint().x - main.CenterPoint().x), 1);
  EXPECT_LE(std::abs(placed.CenterPoint().y - main.CenterPoint().y), 1);
  EXPECT_EQ(frame->helps, 1);
  // Cleared before the window goes, since the frame deletes itself in DestroyWindow and the
  // application would keep a dead pointer. The help count is read before that for the same reason.
  app.m_pMainWnd = nullptr;
  frame->DestroyWindow();
}

// Cancel discards the choice but keeps the check box, provided the box was shown; the hidden one
// above leaves its variable alone.
TEST_F(SelectionDialogTest, CancelStoresAShownCheckBox) {
  AddSqlite("Sales", false);
  KcDsInfo* chosen = nullptr;
  bool check = false;
  KcDataSourceSelectionDlg dialog(nullptr, &chosen, "", &check, true, false);
  Show(dialog, [](const DialogQuery&) {
    return DialogAnswer{{DialogControlValue::Check(IDC_DATASOURCE_SHOW_AT_STARTUP, BST_CHECKED)}, IDCANCEL};
  });
  EXPECT_TRUE(check);
  EXPECT_EQ(nullptr, chosen);
}

}  // namespace
