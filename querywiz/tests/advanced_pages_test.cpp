// The advanced wizard's pages: the page sets that the answers insert and
// remove, the joins proposed from a workbook's foreign keys, the rules of
// the join rows on Next, and the parameters dialog run modally with
// scripted answers.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/extension_module.h"
#include "platform/user/bitmap_resources.h"
#include "platform/user/modal_responder.h"
#include "querywiz/advanced_pages.h"
#include "querywiz/query_params_dlg.h"
#include "querywiz/query_wizard.h"
#include "querywiz/tests/wizard_test_support.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"
#include "workbook/workbook_table.h"

namespace KORVANE_FILE_NAMESPACE {

enum { kTables = 0, kMore = 1, kNext = 2, kRelation = 3, kFilter = 4, kFilterPage = 5, kSummarise = 6, kOutput = 8 };

std::vector<int> Types(const KcQueryWizardDlg& wizard) {
  std::vector<int> types;
  for (int i = 0; i < wizard.GetStepCount(); ++i)
    types.push_back(dynamic_cast<KcQueryWizardPpg*>(wizard.GetPage(i))->GetStepType());
  return types;
}

// Next on the page at that index with that answer.
void Next(KcQueryWizardDlg& wizard, int index, bool yes) {
  auto* page = dynamic_cast<KcQueryWizardPpg*>(wizard.GetPage(index));
  ASSERT_NE(page, nullptr);
  if (auto* question = dynamic_cast<KcQueryWizardQuestionPpg*>(page)) question->SetAnswer(yes);
  ASSERT_TRUE(wizard.PrepareNextPage(page));
}

// Each yes on the more-tables question adds a next table, its relationship
// and the question again; going back to the first question and answering
// no takes them all away, and the later pages are the ones the user saw.
TEST(AdvancedWizard, MoreTablesAddPageSetsThatAnEarlierNoTakesAway) {
  KcQueryWizardDlg wizard(nullptr, nullptr, "Q", true, false, "", nullptr);
  KcDynWizardPpg* filter = wizard.GetPage(2);
  KcDynWizardPpg* summarise = wizard.GetPage(3);
  KcDynWizardPpg* output = wizard.GetPage(4);
  Next(wizard, 0, false);
  Next(wizard, 1, true);
  EXPECT_EQ(Types(wizard), (std::vector<int>{kTables, kMore, kNext, kRelation, kMore, kFilter, kSummarise, kOutput}));
  // Back to the question and Next again: nothing new.
  Next(wizard, 1, true);
  EXPECT_EQ(wizard.GetStepCount(), 8);
  Next(wizard, 2, false);
  Next(wizard, 3, false);
  Next(wizard, 4, true);
  Next(wizard, 7, true);
  EXPECT_EQ(Types(wizard), (std::vector<int>{kTables, kMore, kNext, kRelation, kMore, kNext, kRelation, kMore, kNext,
                                             kRelation, kMore, kFilter, kSummarise, kOutput}));
  Next(wizard, 1, false);
  EXPECT_EQ(Types(wizard), (std::vector<int>{kTables, kMore, kFilter, kSummarise, kOutput}));
  EXPECT_EQ(wizard.GetPage(2), filter);
  EXPECT_EQ(wizard.GetPage(3), summarise);
  EXPECT_EQ(wizard.GetPage(4), output);
  // Yes to filtering adds the filter page once; no takes it away.
  Next(wizard, 2, true);
  Next(wizard, 2, true);
  EXPECT_EQ(Types(wizard), (std::vector<int>{kTables, kMore, kFilter, kFilterPage, kSummarise, kOutput}));
  Next(wizard, 3, false);
  EXPECT_EQ(wizard.GetPage(4), summarise);
  Next(wizard, 2, false);
  EXPECT_EQ(Types(wizard), (std::vector<int>{kTables, kMore, kFilter, kSummarise, kOutput}));
  EXPECT_EQ(wizard.GetPage(4), output);
}

// orders(id, amount, cust_id) with cust_id referring to customers(id);
// "Straßen"(id, name) related to nothing; employees.boss_id referring to
// employees.id.
struct SalesWorkbook {
  explicit SalesWorkbook(KeDBMSType type = SQLITE) {
    workbook.SetDBMSType(type);
    orders = AddTable("orders", {"id", "amount", "cust_id"});
    customers = AddTable("customers", {"id", "name"});
    streets = AddTable("Straßen", {"id", "name"});
    employees = AddTable("employees", {"id", "boss_id"});
    Relate(customers->FindColumn("id"), orders->FindColumn("cust_id"));
    Relate(employees->FindColumn("id"), employees->FindColumn("boss_id"));
  }
  KcWorkbookTable* AddTable(const char* name, const std::vector<const char*>& columns) {
    auto* table = new KcWorkbookTable;
    table->SetName(name);
    for (const char* columnName : columns) {
      auto* column = new KcWorkbookColumn;
      column->SetName(columnName);
      column->SetParentTable(table);
      table->AddColumn(column);
    }
    workbook.GetTables()->AddTail(table);
    return table;
  }
  // Both ways, as a workbook keeps a relationship.
  static void Relate(KcWorkbookColumn* key, KcWorkbookColumn* foreign) {
    auto* forward = new KcWorkbookForeignKey;
    forward->SetKey(key);
    forward->SetForeignKey(foreign);
    key->GetParentTable()->AddForeignKey(forward);
    auto* back = new KcWorkbookForeignKey;
    back->SetKey(foreign);
    back->SetForeignKey(key);
    foreign->GetParentTable()->AddForeignKey(back);
  }
  KcWorkbook workbook;
  KcWorkbookTable* orders;
  KcWorkbookTable* customers;
  KcWorkbookTable* streets;
  KcWorkbookTable* employees;
};

std::vector<std::string> Proposed(KcQueryWizardDlg& wizard, const KcQueryModelTable& newTable,
                                  const std::vector<KcQueryModelTable>& earlierTables) {
  TPtrList<KcQueryModelTable> earlier;
  for (const KcQueryModelTable& table : earlierTables) earlier.AddTail(new KcQueryModelTable(table));
  std::vector<std::string> rows;
  for (const KcQWJoinRow& row : KcQWProposeJoins(wizard, newTable, earlier))
    rows.push_back(std::string(row[0].GetString()) + " " + row[1].GetString() + " " + row[2].GetString());
  while (!earlier.IsEmpty()) delete earlier.RemoveHead();
  return rows;
}

TEST(AdvancedWizard, TheRelationshipIsProposedFromTheForeignKeys) {
  SalesWorkbook sales;
  KcQueryWizardDlg wizard(nullptr, nullptr, "Q", true, false, "", nullptr);
  wizard.SetWorkbookPtr(&sales.workbook);
  const KcQueryModelTable orders("", "orders", "orders");
  const KcQueryModelTable customers("", "customers", "customers");
  // The new table's column comes first, whichever side holds the key.
  EXPECT_EQ(Proposed(wizard, customers, {orders}), (std::vector<std::string>{"customers.id = orders.cust_id"}));
  EXPECT_EQ(Proposed(wizard, orders, {customers}), (std::vector<std::string>{"orders.cust_id = customers.id"}));
  // Aliases qualify both sides.
  EXPECT_EQ(Proposed(wizard, KcQueryModelTable("", "customers", "c"), {KcQueryModelTable("", "orders", "o")}),
            (std::vector<std::string>{"c.id = o.cust_id"}));
  // No key between them, or the table not among the earlier ones: nothing.
  EXPECT_TRUE(Proposed(wizard, KcQueryModelTable("", "Straßen", "Straßen"), {orders}).empty());
  EXPECT_TRUE(Proposed(wizard, customers, {KcQueryModelTable("", "Straßen", "Straßen")}).empty());
  // Table names are compared with case.
  EXPECT_TRUE(Proposed(wizard, KcQueryModelTable("", "Customers", "c"), {orders}).empty());
}

// A name the database misreads unless delimited is delimited in the
// proposed rows, so that a join over "Straßen" runs on PostgreSQL.
TEST(AdvancedWizard, ProposedRowsDelimitNamesTheDatabaseWouldMisread) {
  SalesWorkbook sales(POSTGRESQL);
  KcWorkbookColumn* street = sales.streets->FindColumn("id");
  auto* mixed = new KcWorkbookColumn;
  mixed->SetName("CustId");
  mixed->SetParentTable(sales.streets);
  sales.streets->AddColumn(mixed);
  SalesWorkbook::Relate(sales.customers->FindColumn("id"), mixed);
  ASSERT_NE(street, nullptr);
  KcQueryWizardDlg wizard(nullptr, nullptr, "Q", true, false, "", nullptr);
  wizard.SetWorkbookPtr(&sales.workbook);
  EXPECT_EQ(Proposed(wizard, KcQueryModelTable("", "Straßen", "\"Straßen\""),
                     {KcQueryModelTable("", "customers", "customers")}),
            (std::vector<std::string>{"\"Straßen\".\"CustId\" = customers.id"}));
}

TEST(AdvancedWizard, NextTakesCompleteJoinRowsAndRefusesHalfOnes) {
  using Rows = std::vector<KcQWJoinRow>;
  const struct {
    Rows rows;
    bool accepted;
    size_t joins;
  } kCases[] = {
      {{{" a.x ", "=", "b.y "}}, true, 1},
      // Both expressions empty: ignored, even with an operator.
      {{{"", "=", ""}, {"a.x", "<", "b.y"}}, true, 1},
      {{{"", "=", "  "}}, true, 0},
      // One part missing stops the step (20200).
      {{{"a.x", "=", ""}}, false, 0},
      {{{"", "=", "b.y"}}, false, 0},
      {{{"a.x", "", "b.y"}}, false, 0},
      {{{"a.x", "=", "b.y"}, {"a.z", "=", ""}}, false, 0},
  };
  int number = 0;
  for (const auto& test : kCases) {
    ++number;
    Rows joins;
    EXPECT_EQ(KcQWCollectJoins(test.rows, joins), test.accepted) << number;
    EXPECT_EQ(joins.size(), test.joins) << number;
  }
  Rows joins;
  ASSERT_TRUE(KcQWCollectJoins({{" a.x ", "=", "b.y "}}, joins));
  EXPECT_STREQ(joins[0][0], "a.x");
  EXPECT_STREQ(joins[0][2], "b.y");
}

// The tables a next-table page lists with its check box on.
TEST(AdvancedWizard, RelatedTablesAreThoseWithAKeyToAChosenTable) {
  SalesWorkbook sales;
  TPtrList<KcQueryModelTable> chosen;
  chosen.AddTail(new KcQueryModelTable("", "orders", "orders"));
  std::vector<KcWorkbookTable*> related = KcQWRelatedTables(sales.workbook, chosen);
  EXPECT_EQ(related, (std::vector<KcWorkbookTable*>{sales.customers}));
  // A self-related table counts once it is chosen.
  chosen.AddTail(new KcQueryModelTable("", "employees", "e"));
  related = KcQWRelatedTables(sales.workbook, chosen);
  EXPECT_EQ(related, (std::vector<KcWorkbookTable*>{sales.customers, sales.employees}));
  while (!chosen.IsEmpty()) delete chosen.RemoveHead();
}

// The next-table page's combo marks the tables of earlier pages: the mark
// picture 2 pixels from the left, centred, and the name after it; other
// names start at the left with no mark; a selected item is highlighted.
TEST(AdvancedWizard, TheTableComboMarksTheTablesOfEarlierPages) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  {
    KcQWTableComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT,
                             CRect(5, 5, 200, 150), &parent, IDC_QW_TABLE));
    const int customers = combo.AddString("customers");
    const int orders = combo.AddString("orders");
    KcStringDLP marked;
    marked.AddTail(new CString("ORDERS"));
    combo.SetMarkedNames(marked);
    while (!marked.IsEmpty()) delete marked.RemoveHead();
    EXPECT_TRUE(combo.IsMarked("Orders"));
    EXPECT_FALSE(combo.IsMarked("customers"));

    const HDC screen = ::GetDC(nullptr);
    const HDC canvas = ::CreateCompatibleDC(screen);
    const HBITMAP surface = ::CreateCompatibleBitmap(screen, 120, 20);
    const HGDIOBJ oldSurface = ::SelectObject(canvas, surface);
    const HDC markDc = ::CreateCompatibleDC(screen);
    const HBITMAP mark = ::LoadBitmapA(AfxFindResourceHandle(MAKEINTRESOURCE(IDB_QW_AGGREGATE_MARK), RT_BITMAP),
                                       MAKEINTRESOURCE(IDB_QW_AGGREGATE_MARK));
    ASSERT_NE(mark, nullptr);
    const HGDIOBJ oldMark = ::SelectObject(markDc, mark);
    // Draws the item on a grey canvas; whether the mark picture is where a
    // marked item puts it, and how many dark text pixels lie in the columns.
    const auto draw = [&](int item, UINT state, bool* markShown, int* textLeft) {
      RECT all{0, 0, 120, 20};
      ::FillRect(canvas, &all, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
      DRAWITEMSTRUCT drawItem{ODT_COMBOBOX, IDC_QW_TABLE, static_cast<UINT>(item), ODA_DRAWENTIRE, state,
                              combo.GetSafeHwnd(), canvas, {0, 0, 120, 17}, 0};
      combo.DrawItem(&drawItem);
      const int top = (16 - 12) / 2;
      *markShown = true;
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
          *markShown = *markShown && ::GetPixel(canvas, 2 + x, top + y) == ::GetPixel(markDc, x, y);
      *textLeft = -1;
      for (int x = 0; x < 120 && *textLeft < 0; ++x)
        for (int y = 1; y < 16; ++y) {
          const COLORREF pixel = ::GetPixel(canvas, x, y);
          if (x >= 16 || !*markShown) {
            if (GetRValue(pixel) < 80 && GetGValue(pixel) < 80 && GetBValue(pixel) < 80) {
              *textLeft = x;
              break;
            }
          }
        }
    };
    bool markShown = false;
    int textLeft = -1;
    draw(orders, 0, &markShown, &textLeft);
    EXPECT_TRUE(markShown);
    EXPECT_GE(textLeft, 2 + 12 + 2);
    // The last pixel row is left alone.
    EXPECT_EQ(::GetPixel(canvas, 60, 16), ::GetPixel(canvas, 60, 19));
    draw(customers, 0, &markShown, &textLeft);
    EXPECT_FALSE(markShown);
    EXPECT_GE(textLeft, 2);
    EXPECT_LT(textLeft, 2 + 12);
    EXPECT_EQ(::GetPixel(canvas, 100, 5), RGB(255, 255, 255));
    draw(customers, ODS_SELECTED, &markShown, &textLeft);
    EXPECT_EQ(::GetPixel(canvas, 100, 5), ::GetSysColor(COLOR_HIGHLIGHT));

    ::SelectObject(markDc, oldMark);
    ::DeleteObject(mark);
    ::DeleteDC(markDc);
    ::SelectObject(canvas, oldSurface);
    ::DeleteObject(surface);
    ::DeleteDC(canvas);
    ::ReleaseDC(nullptr, screen);
    combo.DestroyWindow();
  }
  parent.DestroyWindow();
}

// ------------------------------------------------------ parameters dialog

class TypesCatalog : public querywiz_test::EmptyCatalog {
 public:
  bool GetDataTypes(KcStringDLP* list) override {
    for (const char* type : {"integer", "text"}) list->AddTail(new CString(type));
    return true;
  }
  void GetDefaultTextDataType(CString& type) override { type = "text"; }
};

using querywiz_test::Answers;

std::string Text(HWND dialog, int id) {
  char text[256] = {};
  ::SendMessageA(::GetDlgItem(dialog, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

void SetText(HWND dialog, int id, const char* text) { ::SetWindowTextA(::GetDlgItem(dialog, id), text); }

bool IsChecked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

bool RefuseOrders(const CString& name, CString* error, void*) {
  if (name.CompareNoCase("orders") != 0) return true;
  error->Format("%s names a table", name.GetString());
  return false;
}

TEST(ParametersDialog, DefinesRenamesAndShowsParameters) {
  Answers answers;
  korvane::ScopedModalResponder scope(answers);
  TypesCatalog catalog;
  KcQueryParamDLP given;
  given.AddTail(new KcQueryParam("MinAmt", "integer", true));
  KcQueryWizardParamsDlg dialog(&catalog, nullptr);
  ASSERT_TRUE(dialog.SetQueryParams(&given));
  while (!given.IsEmpty()) delete given.RemoveHead();
  dialog.SetValidateCallback(RefuseOrders, nullptr);
  std::string shownType;
  int types = -1;
  std::string nullShown;
  bool checkedByTyping = false;
  bool setEnabledForNew = true;
  std::string keptAfterSet;
  answers.onDialog = [&](const korvane::DialogQuery& query) -> std::optional<korvane::DialogAnswer> {
    const HWND window = query.window;
    shownType = Text(window, IDC_PARAMETER_TYPE);
    types = static_cast<int>(::SendDlgItemMessageA(window, IDC_PARAMETER_TYPE, CB_GETCOUNT, 0, 0));
    // The name in another case renames the parameter and keeps its type.
    SetText(window, IDC_PARAMETER_NAME, "minamt");
    EXPECT_TRUE(dialog.DefineParameter());
    // "null" with the box checked is a default without a value.
    SetText(window, IDC_PARAMETER_NAME, "region");
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_PARAMETER_NAME, CBN_EDITCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, IDC_PARAMETER_NAME)));
    setEnabledForNew = ::IsWindowEnabled(::GetDlgItem(window, IDC_QW_SET_PARAMETER)) != FALSE;
    SetText(window, IDC_PARAMETER_TYPE, "text");
    ::CheckDlgButton(window, IDC_PARAMETER_HAS_DEFAULT, BST_CHECKED);
    SetText(window, IDC_PARAMETER_DEFAULT, "null");
    EXPECT_TRUE(dialog.DefineParameter());
    // The new entry's echo in the name combo leaves the fields as typed.
    keptAfterSet = Text(window, IDC_PARAMETER_DEFAULT) + (IsChecked(window, IDC_PARAMETER_HAS_DEFAULT) ? "+" : "-");
    dialog.UpdateFields();
    nullShown = Text(window, IDC_PARAMETER_DEFAULT);
    // Typing a default with the focus there checks the box.
    ::CheckDlgButton(window, IDC_PARAMETER_HAS_DEFAULT, BST_UNCHECKED);
    ::SetFocus(::GetDlgItem(window, IDC_PARAMETER_DEFAULT));
    SetText(window, IDC_PARAMETER_DEFAULT, "North");
    checkedByTyping = IsChecked(window, IDC_PARAMETER_HAS_DEFAULT);
    // A refused name: its message, nothing defined.
    SetText(window, IDC_PARAMETER_NAME, "orders");
    EXPECT_FALSE(dialog.DefineParameter());
    // OK with a typed new name defines it.
    SetText(window, IDC_PARAMETER_NAME, "maxamt");
    SetText(window, IDC_PARAMETER_TYPE, "integer");
    ::CheckDlgButton(window, IDC_PARAMETER_HAS_DEFAULT, BST_UNCHECKED);
    return korvane::DialogAnswer{{}, IDOK};
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shownType, "integer");
  EXPECT_EQ(types, 3) << "(literal), integer, text";
  EXPECT_TRUE(setEnabledForNew);
  EXPECT_EQ(keptAfterSet, "null+");
  EXPECT_EQ(nullShown, "NULL");
  EXPECT_TRUE(checkedByTyping);
  EXPECT_EQ(answers.boxes, (std::vector<std::string>{"orders names a table"}));
  KcQueryParamDLP result;
  ASSERT_TRUE(dialog.GetQueryParams(&result));
  std::vector<std::string> names;
  for (POSITION position = result.GetHeadPosition(); position != nullptr;)
    names.emplace_back(result.GetNext(position)->GetName().GetString());
  EXPECT_EQ(names, (std::vector<std::string>{"minamt", "region", "maxamt"}));
  const KcQueryParam* minamt = result.GetParameter("minamt");
  EXPECT_STREQ(minamt->GetType(), "integer");
  const KcQueryParam* region = result.GetParameter("region");
  EXPECT_TRUE(region->HasDefault());
  EXPECT_EQ(region->GetDefaultValue(), nullptr);
  EXPECT_TRUE(region->IsExplicitlyDefined());
  EXPECT_STREQ(result.GetParameter("maxamt")->GetType(), "integer");
  while (!result.IsEmpty()) delete result.RemoveHead();
}

// Clear takes the selected parameter; the last one gone leaves blank
// fields with Set and Clear disabled. Cancel gives the caller nothing.
TEST(ParametersDialog, ClearingTheLastParameterBlanksTheFields) {
  Answers answers;
  korvane::ScopedModalResponder scope(answers);
  KcQueryParamDLP given;
  given.AddTail(new KcQueryParam("a", "integer", true));
  given.AddTail(new KcQueryParam("b", "text", true));
  KcQueryWizardParamsDlg dialog(nullptr, nullptr);
  dialog.SetQueryParams(&given);
  while (!given.IsEmpty()) delete given.RemoveHead();
  std::vector<std::string> after;
  bool setEnabled = true;
  bool clearEnabled = true;
  answers.onDialog = [&](const korvane::DialogQuery& query) -> std::optional<korvane::DialogAnswer> {
    const HWND window = query.window;
    ::SendDlgItemMessageA(window, IDC_PARAMETER_NAME, CB_SETCURSEL, 1, 0);
    dialog.UpdateFields();
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_QW_CLEAR_PARAMETER, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, IDC_QW_CLEAR_PARAMETER)));
    after.push_back(Text(window, IDC_PARAMETER_TYPE));
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_QW_CLEAR_PARAMETER, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, IDC_QW_CLEAR_PARAMETER)));
    after.push_back(Text(window, IDC_PARAMETER_TYPE));
    setEnabled = ::IsWindowEnabled(::GetDlgItem(window, IDC_QW_SET_PARAMETER)) != FALSE;
    clearEnabled = ::IsWindowEnabled(::GetDlgItem(window, IDC_QW_CLEAR_PARAMETER)) != FALSE;
    return korvane::DialogAnswer{{}, IDCANCEL};
  };
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  // The last one cleared: the one before shows.
  EXPECT_EQ(after, (std::vector<std::string>{"integer", ""}));
  EXPECT_FALSE(setEnabled);
  EXPECT_FALSE(clearEnabled);
  EXPECT_TRUE(dialog.GetParams().IsEmpty());
}

}  // namespace KORVANE_FILE_NAMESPACE
