// The insert rows, columns and cells dialog answered as a user would: the
// count lies in 1 to 99 (the class library's range message otherwise, the
// dialog kept); its spin steps by one and beeps at either end; the before
// radio chooses where the new ones go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/design/table_insert_dlg.h"
#include "client/korbench/tests/project_test_support.h"
#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"
#include "platform/user/range_controls.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ScriptedAnswers;
using korvane::DialogControlValue;

TEST(TableInsertCellsDlg, TheCountStepsWithinOneToNinetyNine) {
  struct Case {
    UINT count;
    int delta;
    bool stepped;
    UINT result;
  };
  const std::vector<Case> cases = {{1, -1, true, 2},  {98, -1, true, 99}, {99, -1, false, 99},
                                   {2, 1, true, 1},   {1, 1, false, 1},   {5, 0, false, 5}};
  for (const Case& c : cases) {
    UINT result = 0;
    EXPECT_EQ(KcTableInsertCellsDlg::StepCount(c.count, c.delta, result), c.stepped) << c.count << " " << c.delta;
    EXPECT_EQ(result, c.result) << c.count << " " << c.delta;
  }
}

// Presses the dialog's spin as the up or down arrow does, each delta in
// turn, before the first answer.
class SpinningAnswers : public ScriptedAnswers {
 public:
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    if (dialog.round == 0) {
      HWND spin = ::GetDlgItem(dialog.window, IDC_TABLE_INSERT_SPIN);
      for (int delta : deltas) {
        NMUPDOWN change{};
        change.hdr.hwndFrom = spin;
        change.hdr.idFrom = IDC_TABLE_INSERT_SPIN;
        change.hdr.code = UDN_DELTAPOS;
        change.iDelta = delta;
        ::SendMessage(dialog.window, WM_NOTIFY, IDC_TABLE_INSERT_SPIN, reinterpret_cast<LPARAM>(&change));
        char text[16] = {};
        ::GetDlgItemTextA(dialog.window, IDC_TABLE_INSERT_COUNT, text, sizeof text);
        texts.emplace_back(text);
      }
    }
    return ScriptedAnswers::AnswerDialog(dialog);
  }
  std::vector<int> deltas;
  std::vector<std::string> texts;
};

TEST(TableInsertCellsDlg, TheSpinBeepsAtOneAndTheRangeCheckKeepsTheDialog) {
  SpinningAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  korvane::MessageBoxRecorder recorder;
  // Down from 1 beeps, up twice gives 3, down once 2.
  answers.deltas = {1, -1, -1, 1};
  answers.dialogAnswers.push_back({{DialogControlValue::Text(IDC_TABLE_INSERT_COUNT, "100")}, IDOK});
  answers.dialogAnswers.push_back({{DialogControlValue::Text(IDC_TABLE_INSERT_COUNT, "0")}, IDOK});
  answers.dialogAnswers.push_back({{DialogControlValue::Text(IDC_TABLE_INSERT_COUNT, "7"),
                                    DialogControlValue::Check(IDC_TABLE_INSERT_BEFORE, BST_UNCHECKED),
                                    DialogControlValue::Check(IDC_TABLE_INSERT_AFTER, BST_CHECKED)},
                                   IDOK});
  KcTableInsertCellsDlg dialog(KcTableInsertCellsDlg::Columns);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(answers.texts, std::vector<std::string>({"1", "2", "3", "2"}));
  EXPECT_EQ(recorder.Beeps().size(), 1u);
  EXPECT_EQ(answers.dialogs, std::vector<int>(3, IDD_TABLE_INSERT_COLUMNS));
  ASSERT_EQ(answers.boxes.size(), 2u);
  EXPECT_EQ(answers.boxes[0], "Please enter an integer between 1 and 99.");
  EXPECT_EQ(dialog.GetCount(), 7);
  EXPECT_FALSE(dialog.InsertsBefore());
}

}  // namespace KORVANE_FILE_NAMESPACE
