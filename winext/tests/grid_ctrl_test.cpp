// The editable grid: validation by its owner, refused values that block every
// way out of the cell, keyboard navigation, typing into the active row, and
// the column dividers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/system_metrics.h"
#include "winext/controls/grid_ctrl.h"
#include "winext/tests/controls_test_support.h"
#include "winext/tests/winext_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using winext_test::At;
using winext_test::Pump;
namespace synthetic = korvane::synthetic;

// A grid of three 80-pixel columns: "Name", "Value" (edited in an edit) and
// "Kind" (a drop-down list).
class TestGrid : public KcGridCtrl {
 public:
  // A cell is editable when its column is in this set and its row isn't in rowsWithoutEdits.
  // Column 0 is left out, so names can't be edited.
  std::set<int> editableColumns{1, 2};
  std::set<int> rowsWithoutEdits;
  bool bAccept = true;
  // Holds each text offered for validation, refused ones included, so an empty list proves that
  // validation wasn't asked.
  std::vector<std::string> validated;

  bool ValidateCellValue(int /*nRow*/, int /*nCol*/, CString& strNewText) override {
    validated.emplace_back(strNewText.GetString());
    return bAccept;
  }
  bool IsEditCell(int nRow, int nCol) override {
    return editableColumns.count(nCol) != 0 && rowsWithoutEdits.count(nRow) == 0;
  }
  // Follows IsEditCell, so the two answers can't disagree when a test changes the sets.
  bool IsEditableProperty(int nRow, int nCol) override { return IsEditCell(nRow, nCol); }
  // Null means that the cell has no editor. One edit and one drop-down list serve all rows, so the
  // pointer doesn't tell which cell is open; the active cell does. The cast gives both branches of
  // the conditional a common type.
  KcGridCellCtrl* GetCellCtrl(int nRow, int nCol) override {
    if (!IsEditCell(nRow, nCol)) return nullptr;
    return nCol == 2 ? static_cast<KcGridCellCtrl*>(&m_gridComboList) : &m_gridEdit;
  }
  KcGridComboBox& KindCombo() { return m_gridComboList; }
  KcGridEdit& Edit() { return m_gridEdit; }
};

class Grids : public winext_test::ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(m_host.Make());
    ASSERT_TRUE(m_grid.Create(WS_VISIBLE | WS_BORDER, CRect(10, 10, 300, 200), &m_host, 100));
    ASSERT_TRUE(m_grid.Initialize());
    // CellCentre counts on these three widths of 80.
    m_grid.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    m_grid.InsertColumn(1, "Value", LVCFMT_LEFT, 80);
    m_grid.InsertColumn(2, "Kind", LVCFMT_LEFT, 80);
    const char* rows[][3] = {{"width", "alpha", "Text"}, {"height", "12", "Number"}, {"colour", "red", "Text"},
                             {"depth", "3", "Number"}, {"name", "box", "Text"}};
    for (int i = 0; i < 5; ++i) {
      m_grid.InsertItem(i, rows[i][0]);
      m_grid.SetItemText(i, 1, rows[i][1]);
      m_grid.SetItemText(i, 2, rows[i][2]);
    }
    for (const char* kind : {"Number", "Text", "Date"}) m_grid.KindCombo().AddString(kind);
    Pump();
  }

  // The centre of a cell in grid client coordinates.
  CPoint CellCentre(int nRow, int nCol) {
    CRect rcRow;
    m_grid.GetItemRect(nRow, &rcRow, LVIR_BOUNDS);
    // Only the row's height comes from the list; x assumes 80-pixel columns, so column 2 gives 2 *
    // 80 + 40 = 200. Once a column has been resized, x no longer fits.
    return CPoint(nCol * 80 + 40, rcRow.CenterPoint().y);
  }
  void ClickCell(int nRow, int nCol) {
    const CPoint centre = CellCentre(nRow, nCol);
    synthetic::Click(At(m_grid, centre.x, centre.y));
    Pump();
  }
  bool EditorOpen() { return m_grid.GetCurrentCellCtrl() != nullptr; }
  std::pair<int, int> Active() {
    int nRow = -1, nCol = -1;
    m_grid.GetActiveCell(nRow, nCol);
    return {nRow, nCol};
  }
  void TypeIntoEditor(const char* text) {
    // Selects the whole text first, so that typing replaces it instead of adding to it.
    m_grid.Edit().SetSel(0, -1);
    synthetic::TypeText(text);
    Pump();
  }

  winext_test::HostWnd m_host;
  TestGrid m_grid;
};

TEST_F(Grids, AnUnchangedCommitNeverValidatesAndACaseChangeDoes) {
  ClickCell(0, 1);
  ASSERT_TRUE(EditorOpen());
  EXPECT_EQ(::GetFocus(), m_grid.Edit().GetSafeHwnd());
  // The editor still holds the cell's own "alpha", so this commit closes it without asking the
  // owner.
  synthetic::TapKey(VK_RETURN);
  Pump();
  EXPECT_FALSE(EditorOpen());
  EXPECT_TRUE(m_grid.validated.empty());

  ClickCell(0, 1);
  TypeIntoEditor("ALPHA");
  synthetic::TapKey(VK_RETURN);
  Pump();
  // The old and new texts are compared with case, so "ALPHA" counts as a change from "alpha" and
  // is offered once.
  EXPECT_EQ(m_grid.validated, (std::vector<std::string>{"ALPHA"}));
  EXPECT_EQ(m_grid.GetItemText(0, 1), CString("ALPHA"));
  EXPECT_FALSE(m_grid.Edit().IsWindowVisible());
}

TEST_F(Grids, ARefusedValueKeepsItsEditorAndBlocksEveryWayOut) {
  m_grid.bAccept = false;
  ClickCell(1, 1);
  TypeIntoEditor("twelve");
  synthetic::TapKey(VK_RETURN);
  Pump();
  EXPECT_TRUE(EditorOpen());
  EXPECT_EQ(::GetFocus(), m_grid.Edit().GetSafeHwnd());

  // Leaving the cell means committing it first. The owner refuses again, so the active cell stays
  // at row 1, column 1.
  ClickCell(3, 1);  // another cell
  EXPECT_EQ(Active(), std::make_pair(1, 1));
  synthetic::TapKey(VK_DOWN);  // keyboard move
  Pump();
  EXPECT_EQ(Active(), std::make_pair(1, 1));
  m_grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);  // scrolling
  EXPECT_EQ(m_grid.GetTopIndex(), 0);
  EXPECT_TRUE(EditorOpen());
  // The cell keeps its old text while the editor still holds "twelve".
  EXPECT_EQ(m_grid.GetItemText(1, 1), CString("12"));
  // Enter, the click, the Down key and the scroll each try to leave. Only a minimum is fixed, so
  // the exact number of questions may vary.
  EXPECT_GE(m_grid.validated.size(), 3u);

  // Nothing is typed again: the refused text was kept in the editor and goes through once the
  // owner agrees.
  m_grid.bAccept = true;
  synthetic::TapKey(VK_RETURN);
  Pump();
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(m_grid.GetItemText(1, 1), CString("twelve"));
}

TEST_F(Grids, TabMovesThroughEditCellsAndLeavesTheGridAfterTheLast) {
  ClickCell(3, 2);
  synthetic::TapKey(VK_TAB);
  Pump();
  // Column 0 has no editor, so the step from the last column of row 3 passes over it to column 1
  // of row 4.
  EXPECT_EQ(Active(), std::make_pair(4, 1));
  synthetic::TapKey(VK_TAB, {VK_SHIFT});
  Pump();
  EXPECT_EQ(Active(), std::make_pair(3, 2));

  m_grid.OnEditLastItem();
  EXPECT_EQ(Active(), std::make_pair(4, 2));
  // On the last edit cell Tab is left to the dialog, which moves the focus
  // on; Ctrl+Tab is never the editor's.
  MSG tab{m_grid.KindCombo().GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  // The message is handed over directly because the return value is what matters: false means that
  // the editor leaves the key to others.
  EXPECT_FALSE(m_grid.KindCombo().PreTranslateMessage(&tab));
  m_grid.OnEditFirstItem();
  EXPECT_EQ(Active(), std::make_pair(0, 1));
  // The message built below carries no modifier, so Ctrl has to be really held down for the key
  // state to show it.
  synthetic::PressKey(VK_CONTROL);
  Pump();
  MSG ctrlTab{m_grid.Edit().GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_FALSE(m_grid.Edit().PreTranslateMessage(&ctrlTab));
  // Without the release, Ctrl would still count as held for the keys that follow.
  synthetic::ReleaseKey(VK_CONTROL);
  Pump();
  EXPECT_EQ(Active(), std::make_pair(0, 1));
}

TEST_F(Grids, ARowWithNoEditableCellStopsTheStepForward) {
  m_grid.editableColumns = {2};
  m_grid.rowsWithoutEdits = {3};
  int nRow = -1, nCol = -1;
  // From row 1, column 2 the search passes columns 0 and 1 of row 2, which aren't editable now,
  // and stops at column 2.
  EXPECT_TRUE(m_grid.GetNextEditCell(1, 2, &nRow, &nCol));
  EXPECT_EQ(std::make_pair(nRow, nCol), std::make_pair(2, 2));
  // Three cells of row 3 are examined and none is editable.
  EXPECT_FALSE(m_grid.GetNextEditCell(2, 2, &nRow, &nCol));
  // Backwards from row 4 the search also meets row 3 and gives up there, although row 2 has an
  // editable cell.
  EXPECT_FALSE(m_grid.GetPrevEditCell(4, 2, &nRow, &nCol));
  ClickCell(2, 2);
  // A step that finds no cell reports false and leaves the active cell where it was.
  EXPECT_FALSE(m_grid.OnEditNextItem());
  EXPECT_EQ(Active(), std::make_pair(2, 2));
}

TEST_F(Grids, FocusMovingToCancelDoesNotValidate) {
  ClickCell(2, 1);
  TypeIntoEditor("blue");
  // Cancel is the exception among the places the focus can go: the editor stays open with its text
  // unsaved, so the dialog can be left without the value being judged.
  m_host.m_cancel.SetFocus();
  Pump();
  EXPECT_TRUE(m_grid.validated.empty());
  EXPECT_TRUE(EditorOpen());
  m_grid.Edit().SetFocus();
  // Any other control counts as leaving the cell. The text typed before the visit to Cancel is
  // still there and is now validated once and saved.
  m_host.m_other.SetFocus();
  Pump();
  EXPECT_EQ(m_grid.validated, (std::vector<std::string>{"blue"}));
  EXPECT_EQ(m_grid.GetItemText(2, 1), CString("blue"));
}

TEST_F(Grids, ATypedCharacterOpensTheFirstEditableCellOfTheActiveRow) {
  // Takes the focus away first, so that finding it on the grid below proves the click brought it
  // there.
  m_host.m_other.SetFocus();
  ClickCell(1, 0);  // a cell without an editor: the row becomes active
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(Active(), std::make_pair(1, 0));
  EXPECT_EQ(::GetFocus(), m_grid.GetSafeHwnd()) << "the click gave the grid the focus";
  synthetic::TapKey(VK_DOWN);  // another row is selected meanwhile
  Pump();
  synthetic::TypeText("x");
  Pump();
  ASSERT_TRUE(EditorOpen());
  // Down moved the selection to row 2, but typing follows the active cell: it opens column 1 of
  // row 1, the first editable one there.
  EXPECT_EQ(Active(), std::make_pair(1, 1));
  CString strText;
  m_grid.Edit().GetWindowText(strText);
  EXPECT_EQ(strText, CString("x"));
  int nStart = -1, nEnd = -1;
  m_grid.Edit().GetSel(nStart, nEnd);
  // The "x" has replaced the old text "12", and an empty selection at 1 puts the caret behind it,
  // so further typing goes on from there.
  EXPECT_EQ(std::make_pair(nStart, nEnd), std::make_pair(1, 1));
}

TEST_F(Grids, DividersAreHitTwoPixelsEitherSideExceptTheLast) {
  struct Case {
    int x;
    bool hit;
    int column;
  };
  // Column 0's last pixel is 79, column 1's 159; column 2's divider (239) is
  // not one.
  const Case cases[] = {{76, false, -1}, {77, true, 0}, {79, true, 0}, {81, true, 0}, {82, false, -1},
                        {157, true, 1},  {161, true, 1}, {239, false, -1}};
  for (const Case& c : cases) {
    int nCol = -1;
    // Column 0's divider at 79 is hit from 77 to 81; 76 and 82 are three pixels away and miss. On
    // a miss nCol keeps its -1.
    EXPECT_EQ(m_grid.IsOverSplitter(CPoint(c.x, 40), &nCol), c.hit) << c.x;
    EXPECT_EQ(nCol, c.column) << c.x;
  }
  EXPECT_EQ(m_grid.GetColumnDividerPos(0), 79);
  // The last column has a divider position all the same, although the hit test refuses it.
  EXPECT_EQ(m_grid.GetColumnDividerPos(2), 239);
}

TEST_F(Grids, DraggingADividerResizesItsColumnToAtLeastTwoPixels) {
  const int y = CellCentre(4, 0).y;
  // Moving the divider 30 pixels right, from 79 to 109, widens column 0 from 80 to 110. The drag
  // runs at a row's height, so dividers work below the header too.
  synthetic::Drag(At(m_grid, 79, y), At(m_grid, 109, y));
  Pump();
  EXPECT_EQ(m_grid.GetColumnWidth(0), 110);
  // Far left: the tracker stops at its bounds, and the width is kept at 2.
  const int left = ::GetSystemMetrics(SM_CXVSCROLL) + 2;
  // Column 0 is now 110 wide, so column 1's divider lies at 110 + 80 - 1 = 189.
  synthetic::Drag(At(m_grid, 189, y), At(m_grid, 0, y));
  Pump();
  // With a scroll bar 17 pixels wide, left is 19 and 80 + 19 - 189 = -90, so the minimum of 2
  // applies.
  EXPECT_EQ(m_grid.GetColumnWidth(1), std::max(2, 80 + left - 189));
  // Escape drops a drag (the keys go to the grid while it has the focus).
  m_grid.SetFocus();
  // Column 0's divider is still at 109. Pumping after each step lets the drag begin and move
  // before Escape arrives.
  synthetic::MoveMouse(At(m_grid, 109, y));
  Pump();
  synthetic::PressButton(synthetic::MouseButton::Left);
  Pump();
  synthetic::MoveMouse(At(m_grid, 150, y));
  Pump();
  synthetic::TapKey(VK_ESCAPE);
  Pump();
  // Releasing the button after Escape must not apply the dropped drag: the width stays 110 instead
  // of growing by 41.
  synthetic::ReleaseButton(synthetic::MouseButton::Left);
  Pump();
  EXPECT_EQ(m_grid.GetColumnWidth(0), 110);
}

TEST_F(Grids, AComboEditorSavesWhenItsListCloses) {
  ClickCell(1, 2);
  ASSERT_TRUE(EditorOpen());
  m_grid.KindCombo().ShowDropDown(TRUE);
  Pump();
  EXPECT_FALSE(winext_test::SavePicture(m_host.GetSafeHwnd(), "grid_combo_editor").empty());
  const std::string path = std::string(KORVANE_BINARY_DIR) + "/winext-pictures/grid_combo_editor_screen.png";
  EXPECT_TRUE(korvane::SaveScreenOverWindowAsPng(m_host.GetSafeHwnd(), path.c_str()));
  synthetic::TapKey(VK_DOWN);  // the list keeps its order: Number, Text, Date
  // Return only closes the list; that closing commits the cell, so the editor needs no Enter of
  // its own and validation is asked just once.
  synthetic::TapKey(VK_RETURN);
  Pump();
  EXPECT_FALSE(m_grid.KindCombo().GetDroppedState());
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(m_grid.GetItemText(1, 2), CString("Text"));
  EXPECT_EQ(m_grid.validated, (std::vector<std::string>{"Text"}));
}

}  // namespace
