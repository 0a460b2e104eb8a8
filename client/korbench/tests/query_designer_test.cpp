// The query designer's rules that need no studio: where a new table box
// goes, how the page splits between the boxes and the grid, the grid state
// the undo steps keep, and the filter rows drawn across blocks of 250
// columns.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_grid_cells.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/query.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "resources/sharedres/winext_controls.h"
#include "sqlmodel/query_param.h"
#include "workbook/workbook_routines.h"
#include "workbook/workbook_table.h"

namespace KORVANE_FILE_NAMESPACE {

// Boxes already placed, grown by 10 as the diagram's test grows a place.
struct Placed {
  std::vector<CRect> boxes;
  bool operator()(const CRect& place) const {
    CRect grown = place;
    grown.InflateRect(10, 10);
    for (const CRect& box : boxes) {
      CRect overlap;
      if (overlap.IntersectRect(&grown, &box)) return true;
    }
    return false;
  }
};

TEST(QueryDesignerPlaces, TheFirstBoxesTakeTheFixedPlacesThenTheScanGoesOn) {
  Placed placed;
  const CRect first = KcQueryTablesView::ScanFreePlace(121, 100, 500, placed);
  EXPECT_EQ(first, CRect(10, 25, 131, 125));
  placed.boxes.push_back(first);
  const CRect second = KcQueryTablesView::ScanFreePlace(121, 100, 500, placed);
  EXPECT_EQ(second, CRect(191, 10, 312, 110));
  // With every place taken, 200 boxes never overlap.
  for (int index = 0; index < 200; ++index) {
    const CRect place = KcQueryTablesView::ScanFreePlace(121, 100, 500, placed);
    EXPECT_FALSE(placed(place)) << index;
    placed.boxes.push_back(place);
  }
}

// A box 1 pixel wide and 2 high once stepped by 0 and never moved on.
TEST(QueryDesignerPlaces, ATinyBoxStillFindsAPlace) {
  Placed placed;
  placed.boxes.push_back(CRect(0, 0, 400, 60));
  for (const CSize size : {CSize(1, 2), CSize(1, 1), CSize(0, 0)}) {
    const CRect place = KcQueryTablesView::ScanFreePlace(size.cx, size.cy, 300, placed);
    EXPECT_FALSE(placed(place)) << size.cx << "x" << size.cy;
  }
}

TEST(QueryDesignerPlaces, ThePageGivesTheGridItsHeightOrSplitsSixtyForty) {
  struct Case {
    int client, grid, top, bottom;
  } cases[] = {
      {500, 200, 270, 230},  // 270 left above: the grid's height plus 30 below
      {330, 200, 100, 230},  // exactly 100 left
      {329, 200, 197, 132},  // less than 100: 60/40
      {100, 200, 60, 40},
  };
  for (const Case& c : cases) {
    int top = 0;
    int bottom = 0;
    KcQuerySplitterWnd::SplitHeights(c.client, c.grid, top, bottom);
    EXPECT_EQ(top, c.top) << c.client;
    EXPECT_EQ(bottom, c.bottom) << c.client;
  }
}

TEST(QueryDesignerGridState, AStateReadsBackAndADamagedOneChangesNothing) {
  KcQueryGridCells cells;
  cells.SetRowCount(9);
  cells.SetColCount(3);
  cells.SetValue(1, 1, "amount");
  cells.SetValue(8, 0, CString("a = b\0c", 7));
  const CString state = cells.SaveState();
  KcQueryGridCells other;
  other.SetRowCount(2);
  other.SetColCount(2);
  other.SetValue(1, 1, "kept");
  ASSERT_TRUE(other.RestoreState(state));
  EXPECT_EQ(other.GetColCount(), 3);
  EXPECT_EQ(other.GetValue(1, 1), "amount");
  EXPECT_EQ(other.GetValue(8, 0), CString("a = b\0c", 7));
  // Cut at every length, a count grown past the bytes, a length past the
  // end: refused, and the store is as it was.
  std::vector<CString> damaged;
  for (int length = 0; length < state.GetLength(); length += 7) damaged.push_back(state.Left(length));
  CString huge = state;
  huge.SetAt(4, '\x7f');
  damaged.push_back(huge);
  CString longCell = state;
  longCell.SetAt(8, '\x7f');
  damaged.push_back(longCell);
  damaged.push_back(state + "x");
  for (const CString& bytes : damaged) {
    KcQueryGridCells target;
    target.SetRowCount(2);
    target.SetColCount(2);
    target.SetValue(1, 1, "kept");
    EXPECT_FALSE(target.RestoreState(bytes)) << bytes.GetLength();
    EXPECT_EQ(target.GetColCount(), 2);
    EXPECT_EQ(target.GetValue(1, 1), "kept");
  }
}

TEST(QueryDesignerGridState, ColumnsAreInsertedAndRemovedWithTheirTexts) {
  KcQueryDiagramObj diagram;
  diagram.GetCells().SetValue(1, 1, "a");
  diagram.GetCells().SetValue(1, 2, "b");
  diagram.InsertGridColumns(2, 2);
  EXPECT_EQ(diagram.GetColumnCount(), 14);
  EXPECT_EQ(diagram.GetCells().GetColCount(), 14);
  EXPECT_EQ(diagram.GetCells().GetValue(1, 1), "a");
  EXPECT_EQ(diagram.GetCells().GetValue(1, 2), "");
  EXPECT_EQ(diagram.GetCells().GetValue(1, 4), "b");
  EXPECT_EQ(diagram.GetColumnWidth(3), KcQueryDiagramObj::kDefaultColumnWidth);
  diagram.RemoveGridColumn(1);
  EXPECT_EQ(diagram.GetCells().GetValue(1, 3), "b");
  EXPECT_EQ(diagram.GetColumnCount(), 13);
}

// The filter rows' texts show in the first cell of each 250-column block.
TEST(QueryDesignerGridState, FilterRowsCoverBlocksOf250Columns) {
  for (const int columns : {12, 250, 300}) {
    KcQueryDiagramObj diagram;
    diagram.ResizeGrid(columns, KcQueryDiagramObj::kGridRows);
    diagram.GetCells().SetValue(KcQueryDiagramObj::kRowFilterRow, 0, "x > 1");
    KcQueryMainGridCtrl grid;
    grid.Initialize(&diagram, nullptr);
    std::vector<int> shown;
    for (int col = 1; col <= columns; ++col)
      if (grid.GetCellText(KcQueryDiagramObj::kRowFilterRow, col) == "x > 1") shown.push_back(col);
    EXPECT_EQ(shown, columns < 250 ? std::vector<int>{1} : std::vector<int>({1, 250})) << columns;
  }
  EXPECT_EQ(KcQueryMainGridCtrl::GetCoveringColumn(249), 0);
  EXPECT_EQ(KcQueryMainGridCtrl::GetCoveringColumn(260), 250);
  EXPECT_EQ(KcQueryMainGridCtrl::GetCoveringColumn(500), 500);
}

// The output columns of the grid's cells: display names (else fields), and
// a plain star only as the last column and only when allowed.
TEST(QueryDesignerGrid, CollectColumnsTakesAPlainStarOnlyLastAndWhenAllowed) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> fields;  // field, aggregate
    bool allowStar;
    bool result;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{{"a", ""}, {"b", ""}}, false, true, {"a", "b"}},
      {{{"*", ""}}, false, false, {}},
      {{{"*", ""}}, true, true, {"*"}},
      {{{"*", ""}, {"b", ""}}, true, false, {}},
      {{{"a", ""}, {"*", "COUNT"}}, false, true, {"a", "*"}},
      {{}, false, true, {}},
  };
  for (const Case& c : cases) {
    KcQueryDiagramObj diagram;
    for (size_t at = 0; at < c.fields.size(); ++at) {
      diagram.GetCells().SetValue(KcQueryDiagramObj::kFieldRow, static_cast<int>(at) + 1, c.fields[at].first);
      diagram.GetCells().SetValue(KcQueryDiagramObj::kAggregateRow, static_cast<int>(at) + 1, c.fields[at].second);
    }
    KcQueryMainGridCtrl grid;
    grid.Initialize(&diagram, nullptr);
    KcColumnDLP columns;
    EXPECT_EQ(grid.CollectColumns(&columns, c.allowStar), c.result) << c.fields.size();
    std::vector<std::string> names;
    for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
      const CString name = columns.GetNext(position)->GetEffectiveName();
      names.emplace_back(name.GetString(), static_cast<size_t>(name.GetLength()));
    }
    EXPECT_EQ(names, c.names);
  }
}

// The query's parameters follow the markers of the fields and filters: a
// referenced one keeps its object, a new one comes without type, and one
// no longer referenced stays only when explicitly defined.
TEST(QueryDesignerGrid, CollectParametersFollowsTheMarkersOfTheGrid) {
  auto* query = new KcQuery("Q");
  KcQueryDiagramObj* diagram = query->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  auto* kept = new KcQueryParam("low", "integer", false);
  query->AddParameter(kept);
  query->AddParameter(new KcQueryParam("gone", "integer", false));
  query->AddParameter(new KcQueryParam("defined", "integer", true));
  diagram->GetCells().SetValue(KcQueryDiagramObj::kFieldRow, 1, "amount * :rate");
  diagram->GetCells().SetValue(KcQueryDiagramObj::kRowFilterRow, 0, "amount > :low AND amount < :rate");
  KcQueryMainGridCtrl grid;
  grid.Initialize(diagram, nullptr);
  grid.CollectParameters();
  std::vector<std::string> names;
  for (POSITION position = query->GetParameters()->GetHeadPosition(); position != nullptr;) {
    const KcQueryParam* parameter = query->GetParameters()->GetNext(position);
    names.emplace_back(parameter->GetName().GetString(), static_cast<size_t>(parameter->GetName().GetLength()));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"defined", "rate", "low"}));
  EXPECT_EQ(query->GetParameters()->GetParameter("low"), kept);
  EXPECT_TRUE(query->GetParameters()->GetParameter("rate")->GetType().IsEmpty());
  query->Release();
}

// The names the formula bar may insert: every box's columns qualified by
// the box's name (a row-typed column's parts after it, a name that is no
// plain identifier delimited), then the query's parameters; only in the
// field row and the two filter rows.
TEST(QueryDesignerGrid, InsertableNamesAreTheBoxColumnsAndParametersOfExpressionCells) {
  KcWorkbookTable orders;
  orders.SetName("orders");
  for (const char* name : {"id", "unit price"}) {
    auto* column = new KcWorkbookColumn;
    column->SetName(name);
    orders.AddColumn(column);
  }
  auto* query = new KcQuery("Q");
  KcQueryDiagramObj* diagram = query->GetDiagram();
  auto* box = new KcQueryListBoxInfo(diagram, &orders, "O");
  diagram->GetBoxes().AddTail(box);
  // The box's own table copy, expanded: a row-typed column with its part.
  auto* address = new KcWorkbookColumn;
  address->SetName("addr");
  auto* street = new KcWorkbookColumn;
  street->SetName("street");
  address->AddColumn(street);
  box->GetTable()->AddColumn(address);
  query->AddParameter(new KcQueryParam("low", "integer", true));
  // A real (hidden) grid window: an entry is typed into the cell's editor.
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 700, 300, nullptr, nullptr));
  KcQueryMainGridCtrl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 680, 260), &host, 51586));
  grid.Initialize(diagram, nullptr);

  struct Case {
    int row;
    bool expression, groupFilter;
  } cases[] = {{1, true, false}, {2, false, false}, {4, false, false}, {7, false, false},
               {8, true, false}, {9, true, true}};
  for (const Case& c : cases) {
    grid.GetGrid().SetCurrentCell(c.row, 3);
    bool groupFilter = !c.groupFilter;
    EXPECT_EQ(grid.IsExpressionCell(&groupFilter), c.expression) << c.row;
    if (c.expression) {
      EXPECT_EQ(groupFilter, c.groupFilter) << c.row;
    }
    EXPECT_EQ(grid.GetInsertableNames(nullptr), c.expression) << c.row;
    std::vector<CString> names;
    EXPECT_EQ(grid.GetInsertableNames(&names), c.expression) << c.row;
    std::vector<std::string> texts;
    for (const CString& name : names) texts.emplace_back(name.GetString(), static_cast<size_t>(name.GetLength()));
    const std::vector<std::string> expected =
        c.expression ? std::vector<std::string>{"O.id", "O.\"unit price\"", "O.addr", "O.addr.street", "low"}
                     : std::vector<std::string>{};
    EXPECT_EQ(texts, expected) << c.row;
  }
  // The current cell's text is its entry while one is in progress; a
  // filter row's text is its row's.
  diagram->GetCells().SetValue(KcQueryDiagramObj::kRowFilterRow, 0, "O.id > :low");
  grid.GetGrid().SetCurrentCell(KcQueryDiagramObj::kRowFilterRow, 5);
  EXPECT_STREQ(grid.GetEditorText(), "O.id > :low");
  EXPECT_FALSE(grid.IsEditorModified());
  grid.SetEditorText("O.id > 2");
  EXPECT_TRUE(grid.IsEditorModified());
  EXPECT_STREQ(grid.GetEditorText(), "O.id > 2");
  EXPECT_TRUE(grid.CommitCurrentCell());
  EXPECT_STREQ(diagram->GetCells().GetValue(KcQueryDiagramObj::kRowFilterRow, 0), "O.id > 2");
  grid.DestroyWindow();
  host.DestroyWindow();
  query->Release();
}

// A typed aggregate renames a default display name and keeps one the user
// gave; clearing it gives the plain default back.
TEST(QueryDesignerGrid, ATypedAggregateRenamesOnlyTheDefaultDisplayName) {
  auto* query = new KcQuery("Q");
  KcQueryDiagramObj* diagram = query->GetDiagram();
  diagram->GetAggregates().AddTail(new KcWorkbookAggregate("SUM", "Sum"));
  KcQueryGridCells& cells = diagram->GetCells();
  for (int col : {1, 2}) {
    cells.SetValue(KcQueryDiagramObj::kFieldRow, col, col == 1 ? "amount" : "price");
    cells.SetValue(KcQueryDiagramObj::kDisplayNameRow, col,
                   col == 1 ? diagram->MakeDisplayName(1, "amount", CString()) : CString("Total"));
  }
  KcQueryMainGridCtrl grid;
  grid.Initialize(diagram, nullptr);
  const CString plain = cells.GetValue(KcQueryDiagramObj::kDisplayNameRow, 1);
  ASSERT_TRUE(grid.ApplyEntry(KcQueryDiagramObj::kAggregateRow, 1, "sum"));
  EXPECT_STREQ(cells.GetValue(KcQueryDiagramObj::kAggregateRow, 1), "sum");
  EXPECT_STRNE(cells.GetValue(KcQueryDiagramObj::kDisplayNameRow, 1), plain);
  EXPECT_EQ(cells.GetValue(KcQueryDiagramObj::kDisplayNameRow, 1), diagram->MakeDisplayName(1, "amount", CString()));
  ASSERT_TRUE(grid.ApplyEntry(KcQueryDiagramObj::kAggregateRow, 2, "SUM"));
  EXPECT_STREQ(cells.GetValue(KcQueryDiagramObj::kDisplayNameRow, 2), "Total");
  ASSERT_TRUE(grid.ApplyEntry(KcQueryDiagramObj::kAggregateRow, 1, ""));
  EXPECT_EQ(cells.GetValue(KcQueryDiagramObj::kDisplayNameRow, 1), plain);
  query->Release();
}

// A table name the query lacks is refused. While the cell is being left
// (Enter, an arrow), or during a commit, the entry stays in the cell's
// editor, wholly selected; when the cell last stayed where it was, the
// store empties the entry and takes it.
TEST(QueryDesignerGrid, ARefusedEntryStaysWhileTheCellIsLeftOrCommittedElseItIsEmptied) {
  KcWorkbookTable orders;
  orders.SetName("orders");
  auto* query = new KcQuery("Q");
  KcQueryDiagramObj* diagram = query->GetDiagram();
  diagram->GetBoxes().AddTail(new KcQueryListBoxInfo(diagram, &orders, "orders"));
  KcQueryGridCells& cells = diagram->GetCells();
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 700, 300, nullptr, nullptr));
  KcQueryMainGridCtrl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 680, 260), &host, 51586));
  grid.Initialize(diagram, nullptr);

  struct Case {
    const char* how;
    std::function<bool()> store;
    bool stays;
  } cases[] = {
      {"Enter", [&] { return grid.HandleEditorKey(VK_RETURN) && grid.GetCellEditor() == nullptr; }, true},
      {"Right", [&] { return grid.HandleEditorKey(VK_RIGHT) && grid.GetCellEditor() == nullptr; }, true},
      {"commit", [&] { return grid.CommitCurrentCell(); }, true},
      {"store", [&] { return grid.StoreCurrentCell(); }, false},
  };
  for (const Case& c : cases) {
    cells.SetValue(KcQueryDiagramObj::kTableRow, 1, "orders");
    grid.GetGrid().SetCurrentCell(KcQueryDiagramObj::kTableRow, 1);
    // The cell last stayed where it was: only the way it is left counts.
    grid.OnMovedCurrentCell(KcQueryDiagramObj::kTableRow, 1, KcQueryDiagramObj::kTableRow, 1);
    ASSERT_TRUE(grid.StartCellEditor(true, false)) << c.how;
    grid.SetEditorText("nosuch");
    EXPECT_EQ(c.store(), !c.stays) << c.how;
    EXPECT_EQ(grid.GetGrid().GetCurrentRow(), KcQueryDiagramObj::kTableRow) << c.how;
    EXPECT_EQ(grid.GetGrid().GetCurrentCol(), 1) << c.how;
    if (c.stays) {
      ASSERT_NE(grid.GetCellEditor(), nullptr) << c.how;
      EXPECT_STREQ(grid.GetEditorText(), "nosuch") << c.how;
      int start = -1;
      int end = -1;
      grid.GetCellEditor()->GetSel(start, end);
      EXPECT_EQ(start, 0) << c.how;
      EXPECT_EQ(end, 6) << c.how;
      EXPECT_STREQ(cells.GetValue(KcQueryDiagramObj::kTableRow, 1), "orders") << c.how;
      grid.CancelCurrentCell();
    } else {
      EXPECT_EQ(grid.GetCellEditor(), nullptr) << c.how;
      EXPECT_STREQ(cells.GetValue(KcQueryDiagramObj::kTableRow, 1), "") << c.how;
    }
    EXPECT_FALSE(grid.IsCommitting()) << c.how;
  }
  grid.DestroyWindow();
  host.DestroyWindow();
  query->Release();
}

// Key numbers: a number held by another column is swapped with this
// column's old one, or the other column takes the first free number; a
// number out of range is refused while the cell is left, and taken as no
// number otherwise. Numbers that are no numbers count as 0 beside the
// others.
TEST(QueryDesignerGrid, KeyNumbersSwapOrGiveWayAndOutOfRangeOnesAreRefused) {
  auto* query = new KcQuery("Q");
  KcQueryDiagramObj* diagram = query->GetDiagram();
  KcQueryGridCells& cells = diagram->GetCells();
  KcQueryMainGridCtrl grid;
  grid.Initialize(diagram, nullptr);
  const int key = KcQueryDiagramObj::kKeySequenceRow;
  const int sort = KcQueryDiagramObj::kSortRow;
  struct Case {
    const char* keys[3];
    const char* entry;
    bool leaving;
    bool accepted;
    const char* after[3];
    const char* sortAfter;
  } cases[] = {
      {{"1", "2", ""}, "2", true, true, {"2", "1", ""}, "ascending"},
      {{"", "1", ""}, "1", true, true, {"1", "2", ""}, "ascending"},
      {{"", "1", "2"}, "1", true, true, {"1", "3", "2"}, "ascending"},
      {{"1", "", ""}, "4", true, false, {"1", "", ""}, "ascending"},
      {{"1", "", ""}, "0", true, false, {"1", "", ""}, "ascending"},
      {{"1", "", ""}, "x", true, false, {"1", "", ""}, "ascending"},
      {{"1", "", ""}, "4", false, true, {"", "", ""}, ""},
      {{"1", "", ""}, "", true, true, {"", "", ""}, ""},
  };
  for (const Case& c : cases) {
    for (int col = 1; col <= 3; ++col) {
      cells.SetValue(KcQueryDiagramObj::kFieldRow, col, col == 1 ? "a" : col == 2 ? "b" : "c");
      cells.SetValue(key, col, c.keys[col - 1]);
      cells.SetValue(sort, col, *c.keys[col - 1] != '\0' ? "ascending" : "");
    }
    grid.OnMovedCurrentCell(1, 1, c.leaving ? key : 1, 1);
    EXPECT_EQ(grid.ApplyEntry(key, 1, c.entry), c.accepted) << c.entry;
    for (int col = 1; col <= 3; ++col) EXPECT_STREQ(cells.GetValue(key, col), c.after[col - 1]) << c.entry << col;
    EXPECT_STREQ(cells.GetValue(sort, 1), c.sortAfter) << c.entry;
  }
  cells.SetValue(key, 1, "1");
  cells.SetValue(key, 2, "x");
  cells.SetValue(key, 3, "");
  EXPECT_FALSE(grid.IsKeySequenceFree(3, 1));
  EXPECT_FALSE(grid.IsKeySequenceFree(3, 0));
  EXPECT_TRUE(grid.IsKeySequenceFree(3, 2));
  EXPECT_STREQ(grid.GetFirstFreeKeySequence(3), "2");
  cells.SetValue(key, 2, "2");
  cells.SetValue(key, 3, "3");
  EXPECT_STREQ(grid.GetFirstFreeKeySequence(3), "");
  query->Release();
}

// Every cell of rows 1 to 9 has its row's editor, new columns too; the
// border under the key sequence row (under the sort order row while that
// one is hidden) parts the column rows from the filters, and is drawn.
TEST(QueryDesignerGrid, CellControlsFollowTheirRowsAndABorderPartsTheFilterRows) {
  auto* query = new KcQuery("Q");
  KcQueryDiagramObj* diagram = query->GetDiagram();
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 700, 300, nullptr, nullptr));
  KcQueryMainGridCtrl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 680, 260), &host, 51586));
  grid.Initialize(diagram, nullptr);
  host.ShowWindow(SW_SHOWNA);
  const UINT drop = KcQueryGridComboBox::kDropDownType;
  const UINT edit = KcQueryGridComboBox::kEditType;
  const UINT expected[] = {0, drop, drop, drop, edit, drop, drop, drop, edit, edit};
  diagram->InsertGridColumns(3, 1);
  grid.SyncFromDiagram();
  const int last = diagram->GetColumnCount();
  for (int col : {1, 3, last})
    for (int row = 0; row <= KcQueryDiagramObj::kGridRows; ++row)
      EXPECT_EQ(grid.GetCellControl(row, col), expected[row]) << row << " " << col;
  EXPECT_EQ(grid.GetCellControl(1, last + 1), 0u);
  for (int row = 0; row <= KcQueryDiagramObj::kGridRows; ++row)
    EXPECT_EQ(grid.HasBorderBelow(row), row == KcQueryDiagramObj::kKeySequenceRow) << row;
  // The border's pixels, below the key sequence row of the first column.
  const auto borderShows = [&](int row) {
    grid.Invalidate(FALSE);
    grid.UpdateWindow();
    const CRect cell = grid.GetCellRect(row, 1);
    HDC dc = ::GetDC(grid.GetSafeHwnd());
    const COLORREF under = ::GetPixel(dc, cell.left + 20, cell.bottom - 2);
    ::ReleaseDC(grid.GetSafeHwnd(), dc);
    return under == RGB(0, 0, 0);
  };
  grid.Invalidate(FALSE);
  EXPECT_TRUE(borderShows(KcQueryDiagramObj::kKeySequenceRow));
  EXPECT_FALSE(borderShows(KcQueryDiagramObj::kSortRow));
  diagram->SetHideKeySequenceRow(true);
  grid.ApplyCellControls(0, last);
  EXPECT_TRUE(grid.HasBorderBelow(KcQueryDiagramObj::kSortRow));
  EXPECT_TRUE(borderShows(KcQueryDiagramObj::kSortRow));
  grid.DestroyWindow();
  host.DestroyWindow();
  query->Release();
}

// The grid's messages by code: a quoted text before the strings that begin
// with the closing quote, the text in the placeholder of the others, and
// nothing for another code.
TEST(QueryDesignerGrid, GridMessagesPutTheirTextWhereTheirCodeSays) {
  struct Case {
    int code;
    const char* text;
    bool known;
    std::string expected;
  } cases[] = {
      {1, "ORDERS", true, "'ORDERS' already exists."},
      {2, "2147483647", true,
       "Enter a number greater than 0 and less than 2147483647 as the maximum number of rows to retrieve, or leave the "
       "box empty for no limit."},
      {3, "nosuch", true, "There is no table nosuch in the query. Check the name or leave the cell empty."},
      {4, "bob", true, "bob"},
      {5, "avg2", true, "'avg2'"},
      {6, "=~", true, "'=~' is not a valid operator; enter an item of the list."},
      {7, "Total", true, "Total"},
      {8, "asc", true, "'asc' is not a valid sort entry; leave it empty for the default."},
      {9, "3", true, "3"},
      {0, "x", false, "unchanged"},
      {10, "x", false, "unchanged"},
  };
  for (const Case& c : cases) {
    CString out = "unchanged";
    EXPECT_EQ(FormatGridMessage(c.code, c.text, out), c.known) << c.code;
    const std::string text(out.GetString(), static_cast<size_t>(out.GetLength()));
    // The fixed texts whole; the others hold their text, in place of the
    // placeholder or after the opening quote.
    if (c.code == 1 || c.code == 2 || c.code == 3 || c.code == 6 || c.code == 8 || !c.known)
      EXPECT_EQ(text, c.expected) << c.code;
    else
      EXPECT_EQ(text.rfind(c.code == 5 ? c.expected : std::string(), 0), 0u) << c.code;
    if (!c.known) continue;
    EXPECT_NE(text.find(c.text), std::string::npos) << c.code;
    EXPECT_EQ(text.find("%s"), std::string::npos) << c.code;
  }
}

// The column-move cursors the grid shows are cursors of the shared
// resource library: the allowed one points with its tip, the refused one
// has its hot spot in its struck-through circle.
TEST(QueryDesignerGrid, TheColumnMoveCursorsAreInTheSharedResources) {
  HMODULE resources = ::LoadLibraryA("sharedres.dll");
  ASSERT_NE(resources, nullptr);
  struct Case {
    UINT id;
    POINT hotSpot;
  } cases[] = {{IDC_GRID_MOVE_ALLOWED, {0, 0}}, {IDC_GRID_MOVE_REFUSED, {10, 10}}};
  for (const Case& c : cases) {
    HCURSOR cursor = ::LoadCursorA(resources, MAKEINTRESOURCE(c.id));
    ASSERT_NE(cursor, nullptr) << c.id;
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(cursor, &info)) << c.id;
    EXPECT_EQ(info.xHotspot, static_cast<DWORD>(c.hotSpot.x)) << c.id;
    EXPECT_EQ(info.yHotspot, static_cast<DWORD>(c.hotSpot.y)) << c.id;
    BITMAP bitmap{};
    ASSERT_NE(info.hbmColor, nullptr) << c.id;
    ASSERT_NE(::GetObjectA(info.hbmColor, sizeof bitmap, &bitmap), 0) << c.id;
    EXPECT_EQ(bitmap.bmWidth, 32) << c.id;
    EXPECT_EQ(bitmap.bmHeight, 32) << c.id;
    ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
  }
  ::FreeLibrary(resources);
}

}  // namespace KORVANE_FILE_NAMESPACE
