// The insert-table dialog answered as a user would: its spins stop at 1 and
// at 100 columns and 256 rows; a negative minimum width, a size out of range
// or no number keep it open; a width in centimetres is read.
#include <gtest/gtest.h>

#include <vector>

#include "client/korbench/propsheet/insert_table_dlg.h"
#include "client/korbench/tests/project_test_support.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ScriptedAnswers;
using korvane::DialogControlValue;

// A negative delta raises the value and a positive one lowers it, so {2, -1, 100} gives 3. A step
// that can't be made returns false but still writes the unchanged value: {100, -1, 100} gives 100,
// and a delta of 0 gives back 7.
TEST(InsertTableDlg, TheSpinsStopAtOneAndAtTheirMaximum) {
  struct Case {
    UINT value;
    int delta;
    UINT maximum;
    bool stepped;
    UINT result;
  };
  const std::vector<Case> cases = {{2, -1, 100, true, 3},   {99, -1, 100, true, 100}, {100, -1, 100, false, 100},
                                   {256, -1, 256, false, 256}, {255, -1, 256, true, 256}, {2, 1, 100, true, 1},
                                   {1, 1, 256, false, 1},   {7, 0, 100, false, 7}};
  for (const Case& c : cases) {
    // No case expects 0, so a call that leaves the result unwritten fails the comparison.
    UINT result = 0;
    EXPECT_EQ(KcInsertTableDlg::StepValue(c.value, c.delta, c.maximum, result), c.stepped) << c.value << c.delta;
    EXPECT_EQ(result, c.result) << c.value << " " << c.delta;
  }
}

// The three answers go to one DoModal: the first two are refused and the dialog is asked again,
// which makes three dialogs but a single message box.
TEST(InsertTableDlg, ANegativeWidthOrASizeOutOfRangeKeepsTheDialogOpen) {
  ScriptedAnswers answers;
  korvane::ScopedModalResponder scope(answers);
  answers.dialogAnswers.push_back({{DialogControlValue::Text(IDC_TABLE_MIN_WIDTH, "-1 cm")}, IDOK});
  answers.dialogAnswers.push_back({{DialogControlValue::Text(IDC_TABLE_MIN_WIDTH, "0"),
                                    DialogControlValue::Text(IDC_TABLE_COLUMNS, "101")},
                                   IDOK});
  // The size sits exactly on both maxima, so 100 and 256 themselves must be accepted.
  answers.dialogAnswers.push_back({{DialogControlValue::Text(IDC_TABLE_COLUMNS, "100"),
                                    DialogControlValue::Text(IDC_TABLE_ROWS, "256"),
                                    DialogControlValue::Selection(IDC_TABLE_ALIGNMENT, 2),
                                    DialogControlValue::Text(IDC_TABLE_MIN_WIDTH, "2.54 cm")},
                                   IDOK});
  KcInsertTableDlg dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(answers.dialogs.size(), 3u);
  EXPECT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(dialog.m_columns, 100u);
  EXPECT_EQ(dialog.m_rows, 256u);
  EXPECT_EQ(dialog.m_alignment, 2);
  // 2.54 cm is one inch; the tolerance allows for rounding in the conversion.
  EXPECT_NEAR(dialog.m_minimumWidth.Inches(), 1.0, 1e-9);
}

}  // namespace KORVANE_FILE_NAMESPACE
