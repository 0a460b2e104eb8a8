// Texts dropped into the design grid over a real (hidden) grid window: the
// drop caret shows before the character under the pointer, and the text
// goes in there; past the text it is added after it, into an empty cell it
// is the cell's text.
#include <gtest/gtest.h>

#include <string>

#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/window_dcs.h"

namespace KORVANE_FILE_NAMESPACE {

class GridDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 700, 300, nullptr, nullptr));
    query = new KcQuery("Q");
    diagram = query->GetDiagram();
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 680, 260), &host, 51586));
    grid.Initialize(diagram, nullptr);
  }
  void TearDown() override {
    grid.DestroyWindow();
    host.DestroyWindow();
    query->Release();
  }
  // The width of the text in the grid's font.
  int Extent(const CString& text) {
    CClientDC dc(&grid);
    CFont* old = dc.SelectObject(KcUtils::GetDefaultUIFont());
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return width;
  }
  // The screen point a pixel past the end of the prefix of the cell's text,
  // in the middle of the cell.
  CPoint After(int row, int col, const CString& prefix) {
    const CRect cell = grid.GetCellRect(row, col);
    CPoint point(cell.left + 3 + Extent(prefix) + 1, (cell.top + cell.bottom) / 2);
    grid.ClientToScreen(&point);
    return point;
  }
  std::string Cell(int row, int col) {
    const CString text = diagram->GetCells().GetValue(row, col);
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
  }

  CWnd host;
  KcQueryMainGridCtrl grid;
  KcQuery* query = nullptr;
  KcQueryDiagramObj* diagram = nullptr;
};

TEST_F(GridDrop, TheCaretShowsAndTheTextGoesInBeforeTheCharacterUnderThePointer) {
  diagram->GetCells().SetValue(KcQueryDiagramObj::kRowFilterRow, 0, "a = b AND c = d");
  const CPoint beforeB = After(KcQueryDiagramObj::kRowFilterRow, 3, "a = ");
  EXPECT_EQ(grid.CharIndexAt(KcQueryDiagramObj::kRowFilterRow, 3, beforeB), 4);
  grid.TrackDropPosition(KcQueryDiagramObj::kRowFilterRow, 3, beforeB);
  ASSERT_TRUE(grid.IsDropCaretShown());
  EXPECT_EQ(grid.GetDropCaretRow(), KcQueryDiagramObj::kRowFilterRow);
  const CRect cell = grid.GetCellRect(KcQueryDiagramObj::kRowFilterRow, 1);
  EXPECT_EQ(grid.GetDropCaretPos().x, cell.left + 3 + Extent("a = "));
  // The filter's one cell is current (its column 1).
  EXPECT_EQ(grid.GetGrid().GetCurrentRow(), KcQueryDiagramObj::kRowFilterRow);
  EXPECT_EQ(grid.GetGrid().GetCurrentCol(), 1);

  grid.DropText(":low + ", KcQueryDiagramObj::kRowFilterRow, 3, beforeB);
  EXPECT_FALSE(grid.IsDropCaretShown());
  EXPECT_EQ(Cell(KcQueryDiagramObj::kRowFilterRow, 0), "a = :low + b AND c = d");

  // Past the text: added after it, one blank between.
  const CPoint past = After(KcQueryDiagramObj::kRowFilterRow, 1, "a = :low + b AND c = d     ");
  EXPECT_EQ(grid.CharIndexAt(KcQueryDiagramObj::kRowFilterRow, 1, past), -1);
  grid.TrackDropPosition(KcQueryDiagramObj::kRowFilterRow, 1, past);
  EXPECT_EQ(grid.GetDropCaretPos().x, cell.left + 3 + Extent("a = :low + b AND c = d"));
  grid.DropText("AND e > 1", KcQueryDiagramObj::kRowFilterRow, 1, past);
  EXPECT_EQ(Cell(KcQueryDiagramObj::kRowFilterRow, 0), "a = :low + b AND c = d AND e > 1");

  // A field cell of its own column: into the empty cell as it stands, then
  // at its first character.
  const CPoint field = After(KcQueryDiagramObj::kFieldRow, 2, "");
  grid.DropText("amount", KcQueryDiagramObj::kFieldRow, 2, field);
  EXPECT_EQ(Cell(KcQueryDiagramObj::kFieldRow, 2), "amount");
  const CRect fieldCell = grid.GetCellRect(KcQueryDiagramObj::kFieldRow, 2);
  CPoint start(fieldCell.left + 1, fieldCell.top + 2);
  grid.ClientToScreen(&start);
  grid.DropText(":rate * ", KcQueryDiagramObj::kFieldRow, 2, start);
  EXPECT_EQ(Cell(KcQueryDiagramObj::kFieldRow, 2), ":rate * amount");
  EXPECT_EQ(Cell(KcQueryDiagramObj::kFieldRow, 1), "");

  // Hiding a caret that does not show changes nothing.
  grid.HideDropCaret();
  EXPECT_FALSE(grid.IsDropCaretShown());
}

// A multi-byte character is never split: the index is a character's start.
TEST_F(GridDrop, TheIndexUnderThePointerIsACharacterBoundary) {
  diagram->GetCells().SetValue(KcQueryDiagramObj::kGroupFilterRow, 0, "Länge > 2");
  const CPoint afterA = After(KcQueryDiagramObj::kGroupFilterRow, 1, "Lä");
  EXPECT_EQ(grid.CharIndexAt(KcQueryDiagramObj::kGroupFilterRow, 1, afterA), 3);  // "L" and the two bytes of "ä"
  grid.DropText("x", KcQueryDiagramObj::kGroupFilterRow, 1, afterA);
  EXPECT_EQ(Cell(KcQueryDiagramObj::kGroupFilterRow, 0), "Läxnge > 2");
}

}  // namespace KORVANE_FILE_NAMESPACE
