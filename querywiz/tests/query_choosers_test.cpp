// The expression editor's word rule and the function chooser's signature
// parsing, as tables of cases; the function and operator choosers and the
// expression dialog run modally with scripted answers over a small
// catalogue.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/modal_responder.h"
#include "platform/user/window.h"
#include "querywiz/expression_editor.h"
#include "querywiz/query_choosers.h"
#include "querywiz/query_wizard.h"
#include "querywiz/tests/wizard_test_support.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook_routines.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(ExpressionEditor, PunctuationEndsWordsButIdentifierCharactersDoNot) {
  for (char ch : std::string(" !\"%&'()*+,-./<=>[]^{|}~\t")) EXPECT_TRUE(KcExprEdit::IsPunctuation(ch)) << ch;
  EXPECT_TRUE(KcExprEdit::IsPunctuation('\0'));
  for (char ch : std::string("aZ09_#$:;?@\\`\n"))
    EXPECT_FALSE(KcExprEdit::IsPunctuation(ch)) << static_cast<int>(ch);
  // Every byte of a UTF-8 sequence belongs to a word.
  EXPECT_FALSE(KcExprEdit::IsPunctuation(static_cast<char>(0xC3)));
  EXPECT_FALSE(KcExprEdit::IsPunctuation(static_cast<char>(0x7F)));
}

TEST(ExpressionEditor, ADoubleClickSelectsOneWord) {
  const struct {
    const char* text;
    int position;
    const char* selected;  // nullptr: the caret at 0
  } kCases[] = {
      {"t.price", 0, "t"},
      {"t.price", 1, "."},
      {"t.price", 4, "price"},
      {"t.price + 1", 7, "price"},   // the blank after price
      {"a + b", 3, "+"},              // a blank after punctuation: the punctuation
      {"order_id", 3, "order_id"},    // the underscore joins
      {" x", 0, nullptr},             // a blank at 0: only the caret
      {"   x", 2, nullptr},            // blanks only before it
      {"sum(o.amount)", 3, "("},
      {"sum(o.amount)", 8, "amount"},
      {"t.price", 7, "t.price"},      // past the end: everything
      {"t.price", -1, "t.price"},
  };
  for (const auto& c : kCases) {
    int start = -1;
    int end = -1;
    KcExprEdit::GetWordSelection(c.text, c.position, start, end);
    const std::string text(c.text);
    if (c.selected == nullptr) {
      EXPECT_EQ(start, 0) << c.text << " at " << c.position;
      EXPECT_EQ(end, 0) << c.text << " at " << c.position;
    } else {
      ASSERT_LE(0, start);
      ASSERT_LE(start, end);
      EXPECT_EQ(text.substr(start, end - start), c.selected) << c.text << " at " << c.position;
    }
  }
}

TEST(FunctionChooser, ParseSignatureGivesTheNameAndTheArgumentTypes) {
  const struct {
    const char* signature;
    const char* name;
    std::vector<std::string> types;
  } kCases[] = {
      {"SUBSTR(TEXT, INTEGER, INTEGER)", "SUBSTR", {"TEXT", "INTEGER", "INTEGER"}},
      {"ABS (NUMBER)", "ABS", {"NUMBER"}},
      {"NOW  ", "NOW", {}},                 // no parentheses
      {"PI()", "PI", {}},                   // an empty pair
      {"F( A ,, B )", "F", {"A", "", "B"}},  // an empty piece between commas
      {"G(A, )", "G", {"A"}},               // a last empty piece is not appended
      {"H(A,B", "H", {}},                   // no closing parenthesis
  };
  for (const auto& c : kCases) {
    CString name;
    KcStringDLP types;
    KcChooseQueryFunctionDlg::ParseSignature(c.signature, &name, &types);
    EXPECT_STREQ(name, c.name) << c.signature;
    std::vector<std::string> got;
    for (POSITION position = types.GetHeadPosition(); position != nullptr;)
      got.emplace_back(types.GetNext(position)->GetString());
    EXPECT_EQ(got, c.types) << c.signature;
    KcQWDeleteStrings(types);
  }
}

// A catalogue of a few functions, Boolean functions and operators.
class SmallCatalog : public querywiz_test::EmptyCatalog {
 public:
  SmallCatalog() {
    for (const char* f : {"ABS(NUMBER)", "ROUND(NUMBER)", "ROUND(NUMBER, INTEGER)", "UPPER(TEXT)"})
      functions.AddTail(new CString(f));
    for (const char* f : {"ISNULL(ANY)", "LIKE(TEXT, TEXT)"}) booleans.AddTail(new CString(f));
  }
  ~SmallCatalog() override {
    KcQWDeleteStrings(functions);
    KcQWDeleteStrings(booleans);
  }
  const KcStringDLP* GetFunctionSignatures() override { return &functions; }
  const KcStringDLP* GetBooleanFunctionSignatures() override { return &booleans; }
  bool GetBooleanOperators(KcStringDLP* list) override {
    if (!hasOperators) return false;
    for (const char* op : {"=", "<>", "LIKE"}) list->AddTail(new CString(op));
    return true;
  }

  KcStringDLP functions;
  KcStringDLP booleans;
  bool hasOperators = true;
};

using querywiz_test::Answers;

std::string ControlText(HWND dialog, int id) {
  char text[256] = {};
  ::GetWindowTextA(::GetDlgItem(dialog, id), text, sizeof text);
  return text;
}

int ItemCount(HWND dialog, int id, UINT message) {
  return static_cast<int>(::SendMessageA(::GetDlgItem(dialog, id), message, 0, 0));
}

class QueryChoosers : public ::testing::Test {
 protected:
  QueryChoosers() : scope(answers) {}
  SmallCatalog catalog;
  Answers answers;
  korvane::ScopedModalResponder scope;
};

// One name per function in the name combo, every overload in the signature
// list; the initial choice is selected; the filter type lists the Boolean
// functions.
TEST_F(QueryChoosers, TheFunctionChooserListsNamesOnceAndEachSignature) {
  KcChooseQueryFunctionDlg chooser(&catalog, nullptr);
  chooser.m_strText = "ROUND(NUMBER, INTEGER)";
  int names = -1;
  int signatures = -1;
  std::string selected;
  int filterNames = -1;
  using korvane::DialogControlValue;
  answers.onDialog = [&](const korvane::DialogQuery& dialog) -> std::optional<korvane::DialogAnswer> {
    if (dialog.round == 0) {
      names = ItemCount(dialog.window, IDC_QW_FUNCTION_NAME, CB_GETCOUNT);
      signatures = ItemCount(dialog.window, IDC_QW_SIGNATURES, LB_GETCOUNT);
      const HWND list = ::GetDlgItem(dialog.window, IDC_QW_SIGNATURES);
      const auto index = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
      char text[128] = {};
      if (index >= 0) ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
      selected = text;
      return korvane::DialogAnswer{{DialogControlValue::Check(IDC_QW_GENERAL_FUNCTIONS, BST_UNCHECKED),
                                    DialogControlValue::Check(IDC_QW_FILTER_FUNCTIONS, BST_CHECKED)},
                                   0};
    }
    if (dialog.round == 1) {
      filterNames = ItemCount(dialog.window, IDC_QW_FUNCTION_NAME, CB_GETCOUNT);
      return korvane::DialogAnswer{{DialogControlValue::Check(IDC_QW_FILTER_FUNCTIONS, BST_UNCHECKED),
                                    DialogControlValue::Check(IDC_QW_GENERAL_FUNCTIONS, BST_CHECKED),
                                    DialogControlValue::Text(IDC_QW_FUNCTION_NAME, "abs")},
                                   0};
    }
    // The posted notification has filled the signatures of "abs".
    return korvane::DialogAnswer{{}, IDOK};
  };
  ASSERT_EQ(chooser.DoModal(), IDOK);
  EXPECT_EQ(names, 3);       // ABS, ROUND, UPPER
  EXPECT_EQ(signatures, 2);  // both ROUND overloads
  EXPECT_EQ(selected, "ROUND(NUMBER, INTEGER)");
  EXPECT_EQ(filterNames, 2);  // ISNULL, LIKE
  EXPECT_STREQ(chooser.m_strText, "ABS(NUMBER)");
  EXPECT_TRUE(answers.boxes.empty());
}

// A name without signatures: OK asks for a value (15312) and stays.
TEST_F(QueryChoosers, TheFunctionChooserRefusesOkWithoutASignature) {
  KcChooseQueryFunctionDlg chooser(&catalog, nullptr);
  answers.onDialog = [&](const korvane::DialogQuery& dialog) -> std::optional<korvane::DialogAnswer> {
    if (dialog.round == 0)
      return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_QW_FUNCTION_NAME, "nosuch")}, 0};
    if (dialog.round == 1) return korvane::DialogAnswer{{}, IDOK};
    return korvane::DialogAnswer{{}, IDCANCEL};
  };
  EXPECT_EQ(chooser.DoModal(), IDCANCEL);
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0], "Please supply a value");
}

// In aggregate mode the function types are disabled and OK takes the
// combo's text, even an empty one.
TEST_F(QueryChoosers, TheAggregateChooserTakesTheTextAsItStands) {
  KcWorkbookAggregateList aggregates;
  aggregates.AddTail(new KcWorkbookAggregate("SUM", "SUM"));
  aggregates.AddTail(new KcWorkbookAggregate("COUNT", "COUNT"));
  KcChooseQueryFunctionDlg chooser(&aggregates, nullptr);
  bool radiosEnabled = true;
  int count = 0;
  answers.onDialog = [&](const korvane::DialogQuery& dialog) -> std::optional<korvane::DialogAnswer> {
    radiosEnabled = ::IsWindowEnabled(::GetDlgItem(dialog.window, IDC_QW_GENERAL_FUNCTIONS)) ||
                    ::IsWindowEnabled(::GetDlgItem(dialog.window, IDC_QW_FILTER_FUNCTIONS));
    count = ItemCount(dialog.window, IDC_QW_FUNCTION_NAME, CB_GETCOUNT);
    return korvane::DialogAnswer{{}, IDOK};
  };
  EXPECT_EQ(chooser.DoModal(), IDOK);
  EXPECT_FALSE(radiosEnabled);
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(chooser.m_strText, "");
  while (!aggregates.IsEmpty()) delete aggregates.RemoveHead();
}

// The operator chooser starts on the operator given, refuses an empty one
// (15312) and trims the one chosen; a catalogue without operators closes it.
TEST_F(QueryChoosers, TheOperatorChooserRefusesAnEmptyOperator) {
  KcChooseQueryOperatorDlg chooser(&catalog, nullptr);
  chooser.m_strOperator = "<>";
  std::string shown;
  answers.onDialog = [&](const korvane::DialogQuery& dialog) -> std::optional<korvane::DialogAnswer> {
    if (dialog.round == 0) {
      shown = ControlText(dialog.window, IDC_QW_OPERATOR);
      return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_QW_OPERATOR, "  ")}, IDOK};
    }
    return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_QW_OPERATOR, " LIKE ")}, IDOK};
  };
  EXPECT_EQ(chooser.DoModal(), IDOK);
  EXPECT_EQ(shown, "<>");
  EXPECT_EQ(answers.boxes, std::vector<std::string>{"Please supply a value"});
  EXPECT_STREQ(chooser.m_strOperator, "LIKE");

  catalog.hasOperators = false;
  KcChooseQueryOperatorDlg none(&catalog, nullptr);
  answers.onDialog = [](const korvane::DialogQuery&) { return korvane::DialogAnswer{{}, IDOK}; };
  EXPECT_EQ(none.DoModal(), IDCANCEL);
}

// The expression dialog puts its editor in the placeholder's place with the
// text given; OK gives the text back.
TEST_F(QueryChoosers, TheExpressionDialogEditsItsText) {
  KcQueryExprEditorDlg dialog(&catalog, nullptr);
  dialog.SetText("o.amount * 2");
  std::string shown;
  bool placeholderGone = false;
  answers.onDialog = [&](const korvane::DialogQuery& query) -> std::optional<korvane::DialogAnswer> {
    const HWND editor = ::GetDlgItem(query.window, IDC_QW_EXPRESSION_EDITOR);
    char name[64] = {};
    ::GetClassNameA(editor, name, sizeof name);
    placeholderGone = std::string(name) != "Static";
    shown = ControlText(editor, 8029);
    return korvane::DialogAnswer{{}, IDOK};
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(placeholderGone);
  EXPECT_EQ(shown, "o.amount * 2");
  CString text;
  dialog.GetText(text);
  EXPECT_STREQ(text, "o.amount * 2");
}

}  // namespace KORVANE_FILE_NAMESPACE
