// The query parameter dialog answered as a user would: its refusals keep it
// open and write nothing; NULL means a default without a value, and the text
// NULL itself is typed in quotes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/query/diagram/parameter_ing_dlg.h"
#include "client/korbench/query/query.h"
#include "client/korbench/tests/studio_test_support.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"
#include "sqlmodel/query_param.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::DialogAnswer;
using korvane::DialogControlValue;
using korvane::DialogQuery;
using korvane::ModalResponder;
using korvane::ScopedModalResponder;

// Gives the dialog its answers in turn, keeps the message boxes' texts and
// the default-value text the dialog opened with.
class IngredientResponder : public ModalResponder {
 public:
  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& dialog) override {
    if (dialog.templateId != IDD_PARAMETER_ING || answers.empty()) return std::nullopt;
    if (dialog.round == 0) {
      char text[64] = {};
      ::GetDlgItemTextA(dialog.window, IDC_PARAMETER_DEFAULT, text, sizeof text);
      shownDefault = text;
    }
    DialogAnswer answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDYES;
  }
  std::vector<DialogAnswer> answers;
  std::vector<std::string> boxes;
  std::string shownDefault;
};

class ParameterIngDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    query = new KcQuery("Orders");
    query->AddParameter(new KcQueryParam("Region", "text", true));
    query->AddParameter(new KcQueryParam("Year", "integer", true));
  }
  void TearDown() override { query->Release(); }
  KcQueryParam* Year() { return query->GetParameters()->GetParameter("Year"); }
  INT_PTR Edit(KcQueryParam* parameter) {
    ScopedModalResponder installed(responder);
    KcParameterIngDlg dialog(query, parameter, nullptr);
    return dialog.DoModal();
  }

  korbench_test::OutputRecorder output;
  IngredientResponder responder;
  KcQuery* query = nullptr;
};

TEST_F(ParameterIngDlg, RefusalsKeepTheDialogThenTheParameterIsWritten) {
  responder.answers = {
      DialogAnswer{{DialogControlValue::Text(IDC_PARAMETER_NAME, "")}, IDOK},
      DialogAnswer{{DialogControlValue::Text(IDC_PARAMETER_NAME, "region")}, IDOK},
      DialogAnswer{{DialogControlValue::Text(IDC_PARAMETER_NAME, "YEAR"), DialogControlValue::Text(IDC_PARAMETER_TYPE, ""),
                    DialogControlValue::Check(IDC_PARAMETER_HAS_DEFAULT, BST_CHECKED),
                    DialogControlValue::Text(IDC_PARAMETER_DEFAULT, "null")},
                   IDOK}};
  KcQueryParam* year = Year();
  EXPECT_EQ(Edit(year), IDOK);
  ASSERT_EQ(responder.boxes.size(), 3u);
  EXPECT_EQ(responder.boxes[0], "Please supply a value");
  EXPECT_NE(responder.boxes[1].find("'region'"), std::string::npos) << responder.boxes[1];
  // Renaming only in letter case passes; an empty type answered Yes is
  // lvarchar; NULL gives a default without a value.
  EXPECT_EQ(std::string(year->GetName()), "YEAR");
  EXPECT_EQ(std::string(year->GetType()), "lvarchar");
  EXPECT_TRUE(year->HasDefault());
  EXPECT_EQ(year->GetDefaultValue(), nullptr);
  EXPECT_TRUE(year->IsExplicitlyDefined());
}

TEST_F(ParameterIngDlg, TheTextNullIsTypedInQuotes) {
  KcQueryParam* year = Year();
  responder.answers = {DialogAnswer{{DialogControlValue::Check(IDC_PARAMETER_HAS_DEFAULT, BST_CHECKED),
                                     DialogControlValue::Text(IDC_PARAMETER_DEFAULT, "'NULL'")},
                                    IDOK}};
  ASSERT_EQ(Edit(year), IDOK);
  ASSERT_NE(year->GetDefaultValue(), nullptr);
  EXPECT_EQ(std::string(*year->GetDefaultValue()), "NULL");

  // Shown again in quotes; a default without a value shows NULL.
  responder.answers = {DialogAnswer{{}, IDCANCEL}};
  Edit(year);
  EXPECT_EQ(responder.shownDefault, "'NULL'");
  year->SetDefaultValue(nullptr);
  responder.answers = {DialogAnswer{{}, IDCANCEL}};
  Edit(year);
  EXPECT_EQ(responder.shownDefault, "NULL");

  // Other quoted text stands as typed; an unchecked box drops the value.
  responder.answers = {DialogAnswer{{DialogControlValue::Text(IDC_PARAMETER_DEFAULT, "'North'")}, IDOK}};
  ASSERT_EQ(Edit(year), IDOK);
  ASSERT_NE(year->GetDefaultValue(), nullptr);
  EXPECT_EQ(std::string(*year->GetDefaultValue()), "'North'");
  responder.answers = {DialogAnswer{{DialogControlValue::Check(IDC_PARAMETER_HAS_DEFAULT, BST_UNCHECKED)}, IDOK}};
  ASSERT_EQ(Edit(year), IDOK);
  EXPECT_FALSE(year->HasDefault());
  EXPECT_EQ(year->GetDefaultValue(), nullptr);
}

}  // namespace KORVANE_FILE_NAMESPACE
