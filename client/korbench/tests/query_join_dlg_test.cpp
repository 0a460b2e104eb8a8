// The join property dialog over a real (hidden) dialog window: two lines
// join one pair of boxes, one drawn each way, and a third goes to another
// box. The dialog lists the pair's two lines in the reverse of the first
// box's order, each column under its own table's header, with the opened
// line's operator cell current.
#include <gtest/gtest.h>

#include <string>

#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_join_dlg.h"
#include "client/korbench/query/query.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook_table.h"

namespace KORVANE_FILE_NAMESPACE {

void NameTable(KcWorkbookTable& table, const char* name) { table.SetName(name); }

std::string Text(KcQueryJoinGridCtrl& grid, long row, int col) {
  const CString text = grid.GetCellText(row, col);
  return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

TEST(QueryJoinDialog, TwoLinesBetweenOnePairComeReversedWithEachColumnUnderItsTable) {
  KcWorkbookTable orders, customers, products;
  NameTable(orders, "orders");
  NameTable(customers, "customers");
  NameTable(products, "products");
  auto* query = new KcQuery("Q");
  KcQueryDiagramObj* diagram = query->GetDiagram();
  auto* o = new KcQueryListBoxInfo(diagram, &orders, "O");
  auto* c = new KcQueryListBoxInfo(diagram, &customers, "C");
  auto* p = new KcQueryListBoxInfo(diagram, &products, "P");
  for (KcQueryListBoxInfo* box : {o, c, p}) diagram->GetBoxes().AddTail(box);
  KcQueryLine* opened = diagram->CreateLine(o, c, "cust_id", "id", "=", false);
  KcQueryLine* other = diagram->CreateLine(o, p, "prod_id", "id", "=", false);
  KcQueryLine* reversed = diagram->CreateLine(c, o, "name", "note", "<>", false);
  ASSERT_NE(opened, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(reversed, nullptr);

  KcQueryJoinPropertyDlg dialog(nullptr);
  dialog.SetJoin(opened);
  ASSERT_EQ(dialog.GetLines().GetCount(), 2);
  EXPECT_EQ(dialog.GetLines().GetHead(), reversed);
  EXPECT_EQ(dialog.GetLines().GetTail(), opened);

  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  ASSERT_TRUE(dialog.Create(IDD_QUERY_JOIN_PROPERTIES, &host));
  KcQueryJoinGridCtrl& grid = dialog.GetGrid();
  ASSERT_NE(grid.GetSafeHwnd(), nullptr);
  EXPECT_EQ(grid.GetGrid().GetRowCount(), 2);
  EXPECT_EQ(Text(grid, 0, 1), "O");
  EXPECT_EQ(Text(grid, 0, 2), "Operator");
  EXPECT_EQ(Text(grid, 0, 3), "C");
  // The line drawn from C to O: its columns swapped, so that "note" (of O)
  // stands under O.
  EXPECT_EQ(Text(grid, 1, 1), "note");
  EXPECT_EQ(Text(grid, 1, 2), "<>");
  EXPECT_EQ(Text(grid, 1, 3), "name");
  EXPECT_EQ(Text(grid, 2, 1), "cust_id");
  EXPECT_EQ(Text(grid, 2, 2), "=");
  EXPECT_EQ(Text(grid, 2, 3), "id");
  EXPECT_EQ(grid.GetGrid().GetCurrentRow(), 2);
  EXPECT_EQ(grid.GetGrid().GetCurrentCol(), 2);
  // Opened for the reversed line, its own boxes head the columns.
  KcQueryJoinPropertyDlg fromCustomers(nullptr);
  fromCustomers.SetJoin(reversed);
  ASSERT_EQ(fromCustomers.GetLines().GetCount(), 2);
  ASSERT_TRUE(fromCustomers.Create(IDD_QUERY_JOIN_PROPERTIES, &host));
  KcQueryJoinGridCtrl& second = fromCustomers.GetGrid();
  EXPECT_EQ(Text(second, 0, 1), "C");
  EXPECT_EQ(Text(second, 0, 3), "O");
  EXPECT_EQ(Text(second, 1, 1), "name");
  EXPECT_EQ(Text(second, 1, 3), "note");
  EXPECT_EQ(Text(second, 2, 1), "id");
  EXPECT_EQ(Text(second, 2, 3), "cust_id");
  EXPECT_EQ(second.GetGrid().GetCurrentRow(), 1);
  fromCustomers.DestroyWindow();
  dialog.DestroyWindow();
  host.DestroyWindow();
  query->Release();
}

// The operator cell is edited in the join grid's own edit control (51496)
// over the cell: typing opens it, the typed text replacing the operator;
// the stored text becomes the row's operator and the editor closes; a
// focused operator cell starts it with its whole text selected.
TEST(QueryJoinDialog, TheOperatorCellIsEditedInItsComboBoxsEditControl) {
  KcWorkbookTable orders, customers;
  NameTable(orders, "orders");
  NameTable(customers, "customers");
  auto* query = new KcQuery("Q");
  KcQueryDiagramObj* diagram = query->GetDiagram();
  auto* o = new KcQueryListBoxInfo(diagram, &orders, "O");
  auto* c = new KcQueryListBoxInfo(diagram, &customers, "C");
  for (KcQueryListBoxInfo* box : {o, c}) diagram->GetBoxes().AddTail(box);
  KcQueryLine* line = diagram->CreateLine(o, c, "cust_id", "id", "=", false);
  ASSERT_NE(line, nullptr);
  KcQueryJoinPropertyDlg dialog(nullptr);
  dialog.SetJoin(line);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  ASSERT_TRUE(dialog.Create(IDD_QUERY_JOIN_PROPERTIES, &host));
  KcQueryJoinGridCtrl& grid = dialog.GetGrid();
  KcQueryJoinGridComboBox& editor = grid.GetComboBox();
  EXPECT_FALSE(editor.IsEditorShown());
  for (char ch : std::string("<>")) grid.SendMessage(WM_CHAR, static_cast<WPARAM>(ch), 1);
  ASSERT_TRUE(editor.IsEditorShown());
  EXPECT_EQ(::GetDlgCtrlID(editor.GetSafeHwnd()), 51496);
  EXPECT_EQ(::GetParent(editor.GetSafeHwnd()), grid.GetSafeHwnd());
  EXPECT_EQ(Text(grid, 1, 2), "<>");
  EXPECT_STREQ(line->GetOperator(), "=");
  // The editor lies over the operator cell, right of the first column.
  CRect rect;
  editor.GetWindowRect(&rect);
  grid.ScreenToClient(&rect);
  EXPECT_GE(rect.left, grid.GetGrid().GetColWidth(1));
  EXPECT_LE(rect.right, grid.GetGrid().GetColWidth(1) + grid.GetGrid().GetColWidth(2));
  grid.StoreCurrentCell();
  EXPECT_FALSE(editor.IsEditorShown());
  EXPECT_EQ(Text(grid, 1, 2), "<>");
  grid.FocusOperatorCell(1);
  ASSERT_TRUE(editor.IsEditorShown());
  int start = -1;
  int end = -1;
  editor.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 2);
  // Typing replaces the whole text.
  grid.SendMessage(WM_CHAR, static_cast<WPARAM>('>'), 1);
  EXPECT_EQ(Text(grid, 1, 2), ">");
  dialog.DestroyWindow();
  host.DestroyWindow();
  query->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
