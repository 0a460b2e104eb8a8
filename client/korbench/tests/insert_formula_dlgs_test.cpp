// The formula bar's insert dialogs answered as a user would: a variable
// typed in another letter case is taken, an unknown one is refused with its
// name and keeps the dialog open; the function dialog gives the signature
// line of the chosen function's help; a name goes behind a formula's "=".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/propsheet/insert_formula_dlgs.h"
#include "client/korbench/propsheet/property_value_editor.h"
#include "client/korbench/query/column.h"
#include "client/korbench/tests/project_test_support.h"
#include "gpk/props/variable.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::ScriptedAnswers;

class InsertFormulaDialogs : public ::testing::Test {
 protected:
  InsertFormulaDialogs() : m_scope(answers) {
    auto* price = new KcVariable("Price", false, SFFloat);
    variables.AddTail(price);
    price->Release();
    auto* sales = new KcColumn("Sales");
    columns.AddTail(sales);
    sales->Release();
  }

  ScriptedAnswers answers;
  KcVariableDLP variables;
  KcColumnDLP columns;

 private:
  korvane::ScopedModalResponder m_scope;
};

TEST_F(InsertFormulaDialogs, AVariableInAnotherCaseIsTakenAndAnUnknownNameIsRefused) {
  answers.dialogAnswers.push_back({{korvane::DialogControlValue::Text(IDC_VARIABLE_NAMES, "price")}, IDOK});
  KcInsertFormulaVariableDlg first(nullptr, &variables, &columns);
  ASSERT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(first.m_name, "price");
  EXPECT_TRUE(answers.boxes.empty());

  answers.dialogAnswers.push_back({{korvane::DialogControlValue::Text(IDC_VARIABLE_NAMES, "Nope")}, IDOK});
  answers.dialogAnswers.push_back({{korvane::DialogControlValue::Text(IDC_VARIABLE_NAMES, "")}, IDOK});
  answers.dialogAnswers.push_back({{}, IDCANCEL});
  KcInsertFormulaVariableDlg second(nullptr, &variables, &columns);
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  ASSERT_EQ(answers.boxes.size(), 2u);
  EXPECT_EQ(answers.boxes[0], "Unknown variable name Nope.");
  EXPECT_EQ(answers.boxes[1], "Please supply a value");

  // A query column is offered by its name.
  answers.dialogAnswers.push_back({{korvane::DialogControlValue::Text(IDC_VARIABLE_NAMES, "SALES")}, IDOK});
  KcInsertFormulaVariableDlg third(nullptr, nullptr, &columns);
  EXPECT_EQ(third.DoModal(), IDOK);
}

TEST_F(InsertFormulaDialogs, TheFunctionDialogGivesTheSignatureLineOfTheHelp) {
  KcInsertFormulaFunctionDlg dialog(nullptr);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(dialog.m_signature.IsEmpty());
  EXPECT_EQ(dialog.m_signature.FindOneOf("\r\n"), -1) << dialog.m_signature;
  EXPECT_GE(KcInsertFormulaFunctionDlg::GetRememberedCategory(), 0);

  CString signature;
  CString description;
  KcInsertFormulaFunctionDlg::SplitHelp("Abs(number)\n   The absolute value.", signature, description);
  EXPECT_EQ(signature, "Abs(number)");
  EXPECT_EQ(description, "The absolute value.");
  KcInsertFormulaFunctionDlg::SplitHelp("Pi()", signature, description);
  EXPECT_EQ(signature, "Pi()");
  EXPECT_TRUE(description.IsEmpty());
}

TEST(InsertIntoFormula, ANameGoesBehindTheEqualsSignOrMakesTheTextAFormula) {
  struct Case {
    const char* text;
    int start;
    int end;
    const char* result;
    int selectionStart;
    int selectionEnd;
  };
  const std::vector<Case> cases = {
      {"12", 1, 1, "=Price", 0, 6},          // no formula: the whole text
      {"=1 + ", 5, 5, "=1 + Price", 5, 10},  // at the caret
      {"=1 + 2", 0, 0, "=Price1 + 2", 1, 6},  // never in front of "="
      {"  =a", 0, 4, "  =Price", 3, 8},       // a selection over the "=" keeps it
      {"=a + b", 1, 2, "=Price + b", 1, 6},   // the selection replaced
  };
  for (const Case& c : cases) {
    CString result;
    int start = -1;
    int end = -1;
    KcPropertyValueEditor::InsertIntoFormula(c.text, c.start, c.end, "Price", result, start, end);
    EXPECT_EQ(result, c.result) << c.text;
    EXPECT_EQ(start, c.selectionStart) << c.text;
    EXPECT_EQ(end, c.selectionEnd) << c.text;
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
