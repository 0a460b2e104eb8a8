/*
 * Runs the design grid of a query: a child grid control that paints and edits the columns of the
 * query diagram, and the view around it that carries row labels, menu commands and the clipboard.
 * The diagram owns the cell texts, widths and hidden-row flags; the control keeps a copied layout
 * that SyncFromDiagram must refresh after columns are added or removed. Edits from the view's
 * commands are mostly wrapped in command objects, which are recorded with the view's undo manager
 * once their Do succeeds. An entry being typed is generally committed first, and a refused entry
 * stops the operation. OnInitialUpdate has to find the diagram before the other methods have
 * anything to work on.
 */
#include "client/korbench/query/diagram/query_grid_view.h"

#include <algorithm>
#include <cstring>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_diagram_cmds.h"
#include "client/korbench/query/diagram/query_list_box.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"
#include "querywiz/query_choosers.h"
#include "client/korbench/shell/data_frame.h"
#include "client/korbench/shell/formula_bar.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "datapak/query_utilities.h"
#include "datapak/ui_utilities.h"
#include "platform/user/clipboard.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace query_grid_view {

// The formula bar's commands that insert a name or a function into the
// formula.
constexpr UINT kInsertNameCommand = 47469;
constexpr UINT kInsertFunctionCommand = 47470;

}  // namespace query_grid_view
}  // namespace

// -------------------------------------------------------- KcQueryMainGridCtrl

IMPLEMENT_DYNAMIC(KcQueryMainGridCtrl, KcGridWnd)

BEGIN_MESSAGE_MAP(KcQueryMainGridCtrl, KcGridWnd)
ON_WM_PAINT()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

void KcQueryMainGridCtrl::Initialize(KcQueryDiagramObj* pDiagram, KcQueryGridView* pView) {
  // The control is the cell source of its own m_grid, so cell texts are read from the diagram when
  // asked for and not stored twice. The diagram pointer is set before SyncFromDiagram, which does
  // nothing while it is null.
  m_pDiagram = pDiagram;
  m_pView = pView;
  m_grid.SetCellSource(this);
  m_grid.SetRowHeight(0, kHeaderHeight);
  SyncFromDiagram();
}

// Brings row count, column count, widths and editor table in line with the diagram. Methods that
// insert or remove diagram columns call it afterwards; until then the grid still works with the
// old column count.
void KcQueryMainGridCtrl::SyncFromDiagram() {
  if (m_pDiagram == nullptr) return;
  m_grid.SetRowCount(KcQueryDiagramObj::kGridRows);
  m_grid.SetColCount(m_pDiagram->GetColumnCount());
  // Column 0 is the hidden row-header column.
  m_grid.SetColWidth(0, 0);
  // Columns are numbered from 1, so the last valid number equals the column count and the loop
  // includes it.
  for (int nCol = 1; nCol <= m_pDiagram->GetColumnCount(); ++nCol)
    m_grid.SetColWidth(nCol, m_pDiagram->GetColumnWidth(nCol));
  // Columns the store gained take their editors; those it lost go.
  const int nApplied = static_cast<int>(m_cellControls.size());
  // The table has one entry more than there are columns, for column 0. Growing from 3 to 5 columns
  // finds nApplied at 4, resizes to 6 and fills columns 4 and 5. Shrinking from 3 to 2 cuts the
  // table to 3 entries and fills nothing, as 4 is above 2.
  m_cellControls.resize(static_cast<size_t>(m_pDiagram->GetColumnCount()) + 1);
  if (nApplied <= m_pDiagram->GetColumnCount()) ApplyCellControls(nApplied, m_pDiagram->GetColumnCount());
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

// Rebuilds the editor types of columns nFirst to nLast, clamped to the columns that exist. The
// border table is rebuilt in full on each call whatever the range, which is why Relayout uses this
// method after a row has been shown or hidden.
void KcQueryMainGridCtrl::ApplyCellControls(int nFirst, int nLast) {
  if (m_pDiagram == nullptr) return;
  nLast = std::min(nLast, m_pDiagram->GetColumnCount());
  if (static_cast<int>(m_cellControls.size()) <= nLast) m_cellControls.resize(static_cast<size_t>(nLast) + 1);
  for (int nCol = std::max(0, nFirst); nCol <= nLast; ++nCol) {
    std::vector<UINT>& controls = m_cellControls[static_cast<size_t>(nCol)];
    // One slot more than the rows lets a row number serve as the index; slot 0, the header, keeps
    // 0.
    controls.assign(KcQueryDiagramObj::kGridRows + 1, 0);
    for (int nRow = 1; nRow <= KcQueryDiagramObj::kGridRows; ++nRow)
      controls[static_cast<size_t>(nRow)] = KcQueryGridComboBox::GetCellType(nRow);
  }
  // The border under the key sequence row parts the column rows from the
  // filters; the sort order row carries it while that row is hidden.
  m_borderBelow.assign(KcQueryDiagramObj::kGridRows + 1, false);
  m_borderBelow[KcQueryDiagramObj::kKeySequenceRow] = true;
  if (IsRowHidden(KcQueryDiagramObj::kKeySequenceRow)) m_borderBelow[KcQueryDiagramObj::kSortRow] = true;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

// Returns 0 for a cell outside the table, the same value the header row holds, so callers need no
// range check of their own.
UINT KcQueryMainGridCtrl::GetCellControl(int nRow, int nCol) const {
  if (nCol < 0 || nCol >= static_cast<int>(m_cellControls.size())) return 0;
  const std::vector<UINT>& controls = m_cellControls[static_cast<size_t>(nCol)];
  return nRow >= 0 && nRow < static_cast<int>(controls.size()) ? controls[static_cast<size_t>(nRow)] : 0;
}

bool KcQueryMainGridCtrl::HasBorderBelow(int nRow) const {
  return nRow >= 0 && nRow < static_cast<int>(m_borderBelow.size()) && m_borderBelow[static_cast<size_t>(nRow)];
}

// Reads the position back from the grid after the move, so that OnMovedCurrentCell compares what
// the grid really holds and not what was asked for.
void KcQueryMainGridCtrl::SetCurrentCell(int nRow, int nCol) {
  const int nOldRow = static_cast<int>(m_grid.GetCurrentRow());
  const int nOldCol = m_grid.GetCurrentCol();
  m_grid.SetCurrentCell(nRow, nCol);
  OnMovedCurrentCell(nOldRow, nOldCol, static_cast<int>(m_grid.GetCurrentRow()), m_grid.GetCurrentCol());
}

// Sets the changed flag only when row or column differ, so choosing the same cell again resets it
// to 0. The Enter flag is cleared in both cases.
void KcQueryMainGridCtrl::OnMovedCurrentCell(int nOldRow, int nOldCol, int nNewRow, int nNewCol) {
  m_nCellChanged = nOldRow != nNewRow || nOldCol != nNewCol ? 1 : 0;
  m_bEnterPressed = false;
}

// The two filter rows keep a single text, stored in column 0 of the diagram. It is returned just
// for the first column of a covering block, and the other columns get an empty text so that it
// does not repeat. The lower bound of 1 keeps it off the hidden column: a covering column of 0
// still gives the text to column 1.
CString KcQueryMainGridCtrl::GetCellText(long nRow, int nCol) {
  if (m_pDiagram == nullptr || nRow <= 0) return CString();
  const int nRowIndex = static_cast<int>(nRow);
  if (nRowIndex == KcQueryDiagramObj::kRowFilterRow || nRowIndex == KcQueryDiagramObj::kGroupFilterRow)
    return nCol == std::max(1, GetCoveringColumn(nCol)) ? m_pDiagram->GetCells().GetValue(nRowIndex, 0) : CString();
  return m_pDiagram->GetCells().GetValue(nRowIndex, nCol);
}

// Just these four rows can be hidden. Painting, hit testing, height and label placement all ask
// here, so they agree on which rows take up space.
bool KcQueryMainGridCtrl::IsRowHidden(long nRow) {
  if (m_pDiagram == nullptr) return false;
  switch (nRow) {
    case KcQueryDiagramObj::kTableRow: return m_pDiagram->GetHideTableRow();
    case KcQueryDiagramObj::kOwnerRow: return m_pDiagram->GetHideOwnerRow();
    case KcQueryDiagramObj::kAggregateRow: return m_pDiagram->GetHideAggregateRow();
    case KcQueryDiagramObj::kKeySequenceRow: return m_pDiagram->GetHideKeySequenceRow();
    default: return false;
  }
}

// Adds up the header and the visible rows, but counts the last row with the height of row 1 and
// not its own. Room for the horizontal scroll bar is added. The cast is needed because IsRowHidden
// is not a const method.
int KcQueryMainGridCtrl::GetFittingHeight() const {
  int nHeight = kHeaderHeight;
  for (int nRow = 1; nRow <= KcQueryDiagramObj::kGridRows - 1; ++nRow)
    if (!const_cast<KcQueryMainGridCtrl*>(this)->IsRowHidden(nRow)) nHeight += m_grid.GetRowHeight(nRow);
  return nHeight + m_grid.GetRowHeight(1) + ::GetSystemMetrics(SM_CYHSCROLL) + 2;
}

// Searches from the right for the last column with a field, so gaps are not reused: with fields in
// columns 1 and 3 of 5 the result is 4, not 2. If the last column is filled, the result is one
// past the column count, and the callers insert a column there before writing.
int KcQueryMainGridCtrl::GetFirstFreeColumn() const {
  if (m_pDiagram == nullptr) return 1;
  for (int nCol = m_pDiagram->GetColumnCount(); nCol >= 1; --nCol)
    if (!m_pDiagram->GetCells().GetValue(KcQueryDiagramObj::kFieldRow, nCol).IsEmpty()) return nCol + 1;
  return 1;
}

// Writes the cells of a column that must already exist in the diagram. It does not check the
// diagram pointer; both callers have done so. The aggregate passed for the display name is empty
// because an included field starts without one.
void KcQueryMainGridCtrl::FillColumn(int nCol, const CString& strTable, const CString& strField,
                                     const CString& strOwner) {
  KcQueryGridCells& cells = m_pDiagram->GetCells();
  cells.SetValue(KcQueryDiagramObj::kFieldRow, nCol, strField);
  cells.SetValue(KcQueryDiagramObj::kTableRow, nCol, strTable);
  cells.SetValue(KcQueryDiagramObj::kOwnerRow, nCol, strOwner);
  cells.SetValue(KcQueryDiagramObj::kDisplayNameRow, nCol, m_pDiagram->MakeDisplayName(nCol, strField, CString()));
}

// Adds a field as one undoable step; nCol 0 stands for the first free column. The result is false
// when the query is missing, the pending entry is refused, or the command fails or is not
// recorded.
bool KcQueryMainGridCtrl::IncludeField(int nCol, const CString& strTable, const CString& strField,
                                       const CString& strOwner) {
  KcQuery* pQuery = m_pDiagram != nullptr ? m_pDiagram->GetQuery() : nullptr;
  // An entry in progress is stored first; a refused one keeps its cell.
  if (pQuery == nullptr || !CommitCurrentCell()) return false;
  CancelCurrentCell();
  auto* command = new KcQDGenericGridCmd(pQuery->GetDocument(), pQuery, IDS_CMD_INCLUDE_FIELD);
  // EnableUndo comes before the first change to the columns and Do after the last one. Keep that
  // order when adding further cell changes to the step.
  command->EnableUndo();
  if (nCol == 0) nCol = GetFirstFreeColumn();
  m_pDiagram->InsertGridColumns(nCol, 1);
  FillColumn(nCol, strTable, strField, strOwner);
  SyncFromDiagram();
  const bool bDone = command->Do() && m_pView->RecordCommand(command);
  // Gives up the reference held here, whether or not the command was recorded, so the command must
  // not be used after this line.
  command->Release();
  SetCurrentCell(KcQueryDiagramObj::kFieldRow, nCol);
  return bDone;
}

// Adds a column for each item of the list box, all within a single command, so one undo step
// covers them. With first free column 4 and three items, columns 4, 5 and 6 are filled and the
// current cell ends in column 6. A null or empty list returns false before anything is changed.
bool KcQueryMainGridCtrl::IncludeAllFields(KcQueryDiagramListBox* pList, const CString& strTable,
                                           const CString& strOwner) {
  KcQuery* pQuery = m_pDiagram != nullptr ? m_pDiagram->GetQuery() : nullptr;
  const int nItems = pList != nullptr ? pList->GetCount() : 0;
  if (pQuery == nullptr || nItems <= 0 || !CommitCurrentCell()) return false;
  CancelCurrentCell();
  auto* command = new KcQDGenericGridCmd(pQuery->GetDocument(), pQuery, IDS_CMD_INCLUDE_ALL);
  command->EnableUndo();
  const int nFirst = GetFirstFreeColumn();
  m_pDiagram->InsertGridColumns(nFirst, nItems);
  for (int nItem = 0; nItem < nItems; ++nItem) {
    CString strField;
    pList->GetText(nItem, strField);
    FillColumn(nFirst + nItem, strTable, strField, strOwner);
  }
  SyncFromDiagram();
  const bool bDone = command->Do() && m_pView->RecordCommand(command);
  command->Release();
  SetCurrentCell(KcQueryDiagramObj::kFieldRow, nFirst + nItems - 1);
  return bDone;
}

// Switching on appends a column with field * and aggregate COUNT; switching off removes the first
// such column. The result tells whether a column was added or removed.
bool KcQueryMainGridCtrl::SetCountAllColumn(bool bOn) {
  if (m_pDiagram == nullptr) return false;
  KcQueryGridCells& cells = m_pDiagram->GetCells();
  if (bOn) {
    // The aggregate row is shown first, or the COUNT just entered would not be visible. Kind 0 is
    // the aggregate row, and the toggle is recorded as a step of its own.
    if (m_pDiagram->GetHideAggregateRow() && m_pView != nullptr) m_pView->ToggleRow(0);
    const int nCol = GetFirstFreeColumn();
    m_pDiagram->InsertGridColumns(nCol, 1);
    cells.SetValue(KcQueryDiagramObj::kFieldRow, nCol, "*");
    cells.SetValue(KcQueryDiagramObj::kAggregateRow, nCol, "COUNT");
    cells.SetValue(KcQueryDiagramObj::kDisplayNameRow, nCol, m_pDiagram->MakeDisplayName(nCol, "*", "COUNT"));
    SyncFromDiagram();
    ActivateCell(KcQueryDiagramObj::kFieldRow, nCol);
    return true;
  }
  // With the aggregate row hidden, no column is treated as a count column and nothing is removed.
  if (m_pDiagram->GetHideAggregateRow()) return false;
  for (int nCol = 1; nCol <= m_pDiagram->GetColumnCount(); ++nCol) {
    if (cells.GetValue(KcQueryDiagramObj::kFieldRow, nCol) != "*" ||
        cells.GetValue(KcQueryDiagramObj::kAggregateRow, nCol).CompareNoCase("COUNT") != 0)
      continue;
    // The cell is deactivated while its column still exists. The method returns right after the
    // removal, so the loop never continues over column numbers that have shifted.
    if (m_grid.GetCurrentCol() == nCol) DeactivateCurrentCell();
    m_pDiagram->RemoveGridColumn(nCol);
    SyncFromDiagram();
    return true;
  }
  return false;
}

// Turns a screen position into a cell by walking the visible rows and columns and adding up their
// sizes. It returns true only for a real cell, not for the header or the empty space beside the
// columns. The outputs stay untouched if the point is outside the window, but may hold -1 or 0 on
// other failures.
bool KcQueryMainGridCtrl::HitTestScreen(CPoint point, int& nRow, int& nCol) const {
  if (m_pDiagram == nullptr || GetSafeHwnd() == nullptr) return false;
  CPoint client = point;
  ScreenToClient(&client);
  CRect rect;
  GetClientRect(&rect);
  if (!rect.PtInRect(client)) return false;
  auto* self = const_cast<KcQueryMainGridCtrl*>(this);
  nRow = -1;
  // The row heights follow the same rule as OnPaint, including the group filter row that fills the
  // rest of the window. Change both together, or clicks will land on other rows than those drawn.
  for (int nAt = 0, y = 0; nAt <= KcQueryDiagramObj::kGridRows; ++nAt) {
    if (self->IsRowHidden(nAt)) continue;
    const int nHeight = nAt == KcQueryDiagramObj::kGroupFilterRow ? std::max(m_grid.GetRowHeight(nAt), rect.bottom - y)
                                                                   : m_grid.GetRowHeight(nAt);
    if (client.y < y + nHeight) {
      nRow = nAt;
      break;
    }
    y += nHeight;
  }
  nCol = -1;
  // Starts at the first scrolled-in column. With widths of 100 each and a left column of 1, x =
  // 150 is not below 100 but is below 200, so column 2 is hit. A column of width 0 can never be
  // hit.
  for (int nAt = m_grid.GetLeftCol(), x = 0; nAt <= m_grid.GetColCount(); ++nAt) {
    x += m_grid.GetColWidth(nAt);
    if (client.x < x) {
      nCol = nAt;
      break;
    }
  }
  return nRow >= 1 && nCol >= 1;
}

bool KcQueryMainGridCtrl::RecordStep(KcCommand* command) { return m_pView != nullptr && m_pView->RecordCommand(command); }

// Follows a table's new name through the columns that refer to it. The comparison is
// case-sensitive, and no undo step is recorded here.
void KcQueryMainGridCtrl::RenameTable(const CString& strOld, const CString& strNew) {
  if (m_pDiagram == nullptr) return;
  KcQueryGridCells& cells = m_pDiagram->GetCells();
  for (int nCol = 1; nCol <= m_pDiagram->GetColumnCount(); ++nCol)
    if (cells.GetValue(KcQueryDiagramObj::kTableRow, nCol) == strOld) cells.SetValue(KcQueryDiagramObj::kTableRow, nCol, strNew);
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void KcQueryMainGridCtrl::RemoveTableColumns(const CString& strAlias) {
  if (m_pDiagram == nullptr) return;
  // Runs from right to left because removing a column moves the later ones down. If columns 2 and
  // 3 both match, going upwards would remove 2, shift 3 into its place and then skip it. The grid
  // is synchronized once, after the last removal.
  for (int nCol = m_pDiagram->GetColumnCount(); nCol >= 1; --nCol)
    if (m_pDiagram->GetCells().GetValue(KcQueryDiagramObj::kTableRow, nCol) == strAlias)
      m_pDiagram->RemoveGridColumn(nCol);
  SyncFromDiagram();
}

void KcQueryMainGridCtrl::OnSetFocus(CWnd* pOldWnd) {
  KcGridWnd::OnSetFocus(pOldWnd);
  ActivateOwnView();
}

void KcQueryMainGridCtrl::ActivateOwnView() {
  CFrameWnd* pFrame = m_pView != nullptr ? m_pView->GetParentFrame() : nullptr;
  // With FALSE the frame does not call OnActivateView of this view, whose base version would take
  // the focus away from the grid. That is why the formula bar is bound separately below.
  if (pFrame != nullptr && m_pView != nullptr && pFrame->GetActiveView() != m_pView) pFrame->SetActiveView(m_pView, FALSE);
  // The formula bar edits this grid's current cell while it has the focus.
  if (m_pView != nullptr) KcQueryGridView::BindFormulaBar(m_pView);
}

// Repaints the whole client area: header strip and visible rows from the top, then the marker of a
// column move over them. Filter rows, selected columns and ordinary cells each take their own
// branch in the column loop.
void KcQueryMainGridCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  if (m_pDiagram == nullptr) return;
  CFont* pOldFont = dc.SelectObject(KcUtils::GetDefaultUIFont());
  CPen line(PS_SOLID, 1, RGB(160, 160, 160));
  CPen* pOldPen = dc.SelectObject(&line);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  const int nCols = m_grid.GetColCount();
  // Left edge of a column, counted from the first scrolled-in one. With left column 2 and widths
  // of 80 and 120 for columns 2 and 3, column 4 starts 200 pixels in.
  auto columnLeft = [&](int nCol) {
    int x = client.left;
    for (int nAt = m_grid.GetLeftCol(); nAt < nCol; ++nAt) x += m_grid.GetColWidth(nAt);
    return x;
  };
  // Draws lines on the right and bottom edges only, so neighbours share a one-pixel line. LineTo
  // leaves out its end point, hence the target of one pixel beyond the left edge.
  auto drawCell = [&](const CRect& cell, const CString& text, bool bHeader) {
    if (bHeader) dc.FillSolidRect(&cell, RGB(212, 208, 200));
    CRect textRect(cell.left + 3, cell.top + 1, cell.right - 3, cell.bottom - 1);
    dc.DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.MoveTo(cell.right - 1, cell.top);
    dc.LineTo(cell.right - 1, cell.bottom - 1);
    dc.LineTo(cell.left - 1, cell.bottom - 1);
  };
  // The border that parts the column rows from the filter rows.
  auto drawBorder = [&](const CRect& cell, int nRow) {
    if (HasBorderBelow(nRow)) dc.FillSolidRect(CRect(cell.left, cell.bottom - 2, cell.right, cell.bottom), RGB(0, 0, 0));
  };
  int y = client.top;
  for (int nRow = 0; nRow <= KcQueryDiagramObj::kGridRows && y < client.bottom; ++nRow) {
    if (IsRowHidden(nRow)) continue;
    // The group filter row reaches down to the bottom of the window: starting at y = 200 in a
    // window 300 high, it becomes 100 high unless its own height is larger.
    const int nHeight = nRow == KcQueryDiagramObj::kGroupFilterRow ? std::max(m_grid.GetRowHeight(nRow), client.bottom - y)
                                                                    : m_grid.GetRowHeight(nRow);
    const bool bFilter = nRow == KcQueryDiagramObj::kRowFilterRow || nRow == KcQueryDiagramObj::kGroupFilterRow;
    for (int nCol = m_grid.GetLeftCol(); nCol <= nCols; ++nCol) {
      const int x = columnLeft(nCol);
      if (x >= client.right) break;
      int nRight = x + m_grid.GetColWidth(nCol);
      if (bFilter) {
        // One cell across the rest of the column's 250-column block.
        const int nLast = std::min(nCols, GetCoveringColumn(nCol) + kCoverBlock - 1);
        // Widens the cell over the remaining columns of the block. With 600 columns, a covering
        // column of 1 and a block of 250, nLast is 250. The text is read directly from column 0,
        // so it stays visible when the block's first column is scrolled out and GetCellText would
        // return nothing.
        for (int nAt = nCol + 1; nAt <= nLast; ++nAt) nRight += m_grid.GetColWidth(nAt);
        drawCell(CRect(x, y, nRight, y + nHeight), m_pDiagram->GetCells().GetValue(nRow, 0), false);
        // Skips the columns just covered; the loop's increment then moves on to the next block.
        nCol = nLast;
        continue;
      }
      const bool bSelected = HasSelectedColumns() && nCol >= m_nSelFirst && nCol <= m_nSelLast;
      if (bSelected) {
        // A selected column shows dark in the header strip and shaded below.
        const CRect cell(x, y, nRight, y + nHeight);
        dc.FillSolidRect(&cell, nRow == 0 ? RGB(64, 64, 64) : RGB(200, 210, 230));
        drawCell(cell, nRow == 0 ? CString() : GetCellText(nRow, nCol), false);
        drawBorder(cell, nRow);
        // Leaves out the rest of the loop body, so a cell in a selected column gets no
        // current-cell frame.
        continue;
      }
      const bool bCurrent = nRow == m_grid.GetCurrentRow() && nCol == m_grid.GetCurrentCol();
      const CString strText = nRow == 0 ? CString() : GetCellText(nRow, nCol);
      const CRect cell(x, y, nRight, y + nHeight);
      drawCell(cell, strText, nRow == 0);
      drawBorder(cell, nRow);
      // The current cell of rows 1 to 7 is outlined by an inverted frame.
      if (bCurrent && (GetFocus() == this || (m_pEditor != nullptr && GetFocus() == m_pEditor))) {
        CRect frame = cell;
        // Keeps the frame off the grid lines at the right and bottom. The four strips below must
        // not overlap, since inverting a pixel twice restores it; the side strips therefore start
        // and end two pixels inside the top and bottom ones.
        frame.DeflateRect(0, 0, 1, 1);
        dc.InvertRect(CRect(frame.left, frame.top, frame.right, frame.top + 2));
        dc.InvertRect(CRect(frame.left, frame.bottom - 2, frame.right, frame.bottom));
        dc.InvertRect(CRect(frame.left, frame.top + 2, frame.left + 2, frame.bottom - 2));
        dc.InvertRect(CRect(frame.right - 2, frame.top + 2, frame.right, frame.bottom - 2));
      }
    }
    y += nHeight;
  }
  // The marker of a column move: one pixel at the target's left edge, down
  // to the bottom of the key sequence row.
  if (m_nMoveTarget > 0) {
    const int x = m_nMoveTarget > nCols ? columnLeft(nCols) + m_grid.GetColWidth(nCols) : columnLeft(m_nMoveTarget);
    int nBottom = client.top;
    for (int nRow = 0; nRow <= KcQueryDiagramObj::kKeySequenceRow; ++nRow)
      if (!IsRowHidden(nRow)) nBottom += m_grid.GetRowHeight(nRow);
    dc.FillSolidRect(CRect(std::max(client.left, x - 1), client.top, std::max(client.left, x - 1) + 1, nBottom),
                     RGB(0, 0, 0));
  }
  // The pen is a local object and must be out of the device context before it is destroyed at the
  // end of the method.
  dc.SelectObject(pOldPen);
  dc.SelectObject(pOldFont);
}

// ------------------------------------------------------------ KcQueryGridView

IMPLEMENT_DYNCREATE(KcQueryGridView, CView)

BEGIN_MESSAGE_MAP(KcQueryGridView, CView)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_COMMAND(ID_QD_CLEAR_GRID, OnClearGrid)
ON_COMMAND(ID_OBJECT_PROPERTIES, OnProperties)
ON_UPDATE_COMMAND_UI(ID_OBJECT_PROPERTIES, OnUpdateProperties)
ON_COMMAND(ID_QD_AGGREGATE_ROW, OnAggregateRow)
ON_COMMAND(ID_QD_TABLES_ROW, OnTablesRow)
ON_COMMAND(ID_QD_SEQUENCE_ROW, OnSequenceRow)
ON_UPDATE_COMMAND_UI(ID_QD_AGGREGATE_ROW, OnUpdateAggregateRow)
ON_UPDATE_COMMAND_UI(ID_QD_TABLES_ROW, OnUpdateTablesRow)
ON_UPDATE_COMMAND_UI(ID_QD_SEQUENCE_ROW, OnUpdateSequenceRow)
ON_COMMAND(ID_QD_INSERT_COLUMN, OnInsertColumn)
ON_COMMAND(ID_EDIT_CLEAR, OnDelete)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateCutCopyDelete)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCutCopyDelete)
ON_COMMAND(ID_EDIT_CUT, OnCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateCutCopyDelete)
ON_COMMAND(ID_EDIT_PASTE, OnPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdatePaste)
ON_COMMAND(ID_QD_DEFINE_PARAMETERS, OnDefineParameters)
ON_COMMAND(ID_QD_PARAMETERS, OnParameters)
ON_UPDATE_COMMAND_UI(ID_QD_PARAMETERS, OnUpdateParameters)
ON_COMMAND(ID_QD_INSERT_TABLE, OnInsertTable)
ON_COMMAND(ID_DELETE_QUERY, OnDeleteQuery)
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

KcQueryGridView::~KcQueryGridView() {
  // The formula bar and the diagram hold plain pointers to the view. Each is cleared only if it
  // still points to this one, so a binding to another view is left alone.
  if (KcMainFrame* pMain = GetStudioMainFrame())
    if (KcFormulaBar* pBar = pMain->GetFormulaBar(); pBar != nullptr && pBar->GetQueryEdit().GetGridView() == this)
      pBar->SetQueryGridView(nullptr);
  if (m_pDiagram != nullptr && m_pDiagram->GetGridView() == this) m_pDiagram->SetGridView(nullptr);
}

// Before OnInitialUpdate has set the diagram, the query comes from the data frame, and
// OnInitialUpdate itself depends on this path. Without a window there is no parent frame to ask,
// so the result is null.
KcQuery* KcQueryGridView::GetQuery() const {
  if (m_pDiagram != nullptr) return m_pDiagram->GetQuery();
  if (GetSafeHwnd() == nullptr) return nullptr;
  auto* frame = dynamic_cast<KcDataFrame*>(GetParentFrame());
  return frame != nullptr ? frame->GetQuery() : nullptr;
}

BOOL KcQueryGridView::PreCreateWindow(CREATESTRUCT& cs) {
  // Keeps the view's background painting from drawing over the grid and the labels, which are
  // child windows.
  cs.style |= WS_CLIPCHILDREN;
  return CView::PreCreateWindow(cs);
}

// Offers a command first to the formula bar route, then to the undo manager and last to the
// standard routing. A non-null pHandlerInfo only asks who would handle the command, so the formula
// route, which would carry it out, is skipped.
BOOL KcQueryGridView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (pHandlerInfo == nullptr && RouteFormulaCommand(nID, nCode, pExtra)) return TRUE;
  if (m_undoMgr.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void KcQueryGridView::OnInitialUpdate() {
  // A diagram already set means the controls exist; creating them a second time must be avoided.
  // Without a diagram the method ends before creating any, so the layout methods check for the
  // grid's window.
  if (m_pDiagram != nullptr) return;
  KcQuery* pQuery = GetQuery();
  m_pDiagram = pQuery != nullptr ? pQuery->GetDiagram() : nullptr;
  m_undoMgr.SetQuery(pQuery);
  CView::OnInitialUpdate();
  if (m_pDiagram == nullptr) return;
  m_pDiagram->SetGridView(this);
  auto* pSplitter = dynamic_cast<KcQuerySplitterWnd*>(GetParent());
  CFont* pFont = pSplitter != nullptr ? pSplitter->GetDesignerFont() : KcUtils::GetDefaultUIFont();
  SetFont(pFont, FALSE);
  // The rectangle is only provisional: the final place depends on the label widths, measured
  // further down.
  m_grid.Create(WS_BORDER | WS_HSCROLL, CRect(100, 10, 400, 200), this, IDC_QD_DESIGN_GRID);
  m_grid.Initialize(m_pDiagram, this);
  CString strLabels = LoadStudioString(IDS_QD_ROW_LABELS);
  CClientDC dc(this);
  CFont* pOld = dc.SelectObject(pFont);
  int nWidest = 0;
  int nStart = 0;
  // The labels come as one text split at line breaks; label index 0 belongs to grid row 1. For
  // "A\nB" the first pass takes "A" and continues at 2, the second finds no break and takes "B" up
  // to length 3. Further rows get an empty label, since nStart stays at the end of the text.
  for (int nRow = 0; nRow < KcQueryDiagramObj::kGridRows; ++nRow) {
    int nEnd = strLabels.Find('\n', nStart);
    if (nEnd < 0) nEnd = strLabels.GetLength();
    const CString strLabel = strLabels.Mid(nStart, nEnd - nStart);
    nStart = std::min(nEnd + 1, strLabels.GetLength());
    nWidest = std::max(nWidest, static_cast<int>(dc.GetTextExtent(strLabel).cx));
    // The width here covers only the widest label met so far; Relayout sets the final width for
    // all of them.
    m_labels[nRow].Create(strLabel, WS_CHILD | WS_VISIBLE, CRect(10, 0, 10 + nWidest, 10), this, 0xFFFF);
    m_labels[nRow].SetFont(pFont, FALSE);
  }
  dc.SelectObject(pOld);
  // Labels begin at x = 10, so 15 leaves a margin of 5 after the widest. A widest label of 80
  // gives 95, labels 85 wide and a grid that starts at 100.
  m_nLabelRight = nWidest + 15;
  CRect client;
  GetClientRect(&client);
  const int nRight = std::max(m_nLabelRight + 5, client.right - ::GetSystemMetrics(SM_CXVSCROLL));
  m_grid.SetWindowPos(nullptr, m_nLabelRight + 5, 10, nRight - m_nLabelRight - 5, m_grid.GetFittingHeight(),
                      SWP_NOZORDER | SWP_NOACTIVATE);
  m_grid.ShowWindow(SW_SHOW);
  Relayout();
}

// Points the formula bar at a view, or detaches it when given null. It has no effect while the
// main frame or the bar's window does not exist.
void KcQueryGridView::BindFormulaBar(KcQueryGridView* pView) {
  KcMainFrame* pMain = GetStudioMainFrame();
  KcFormulaBar* pBar = pMain != nullptr ? pMain->GetFormulaBar() : nullptr;
  if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr) return;
  // A view without a diagram edits nothing.
  pBar->SetQueryGridView(pView != nullptr && pView->GetDiagram() != nullptr ? pView : nullptr);
}

// Binds the formula bar on activation and releases it when another page takes over. A null
// pActivateView on deactivation also counts as leaving the page.
void KcQueryGridView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  if (bActivate) {
    BindFormulaBar(this);
  } else {
    // The bar stays bound while the focus moves to the tables view above.
    auto* pSplitter = dynamic_cast<KcQuerySplitterWnd*>(GetParent());
    const bool bSamePage = pSplitter != nullptr && pActivateView != nullptr &&
                           (pActivateView == pSplitter->GetTablesView() || pActivateView == this);
    if (!bSamePage) BindFormulaBar(nullptr);
  }
  CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// Serves the two insert commands, and only while the formula bar is bound to this view. Returning
// true ends the routing in OnCmdMsg, even if nothing was inserted because the current state does
// not allow it.
bool KcQueryGridView::RouteFormulaCommand(UINT nID, int nCode, void* pExtra) {
  using namespace query_grid_view;
  if (nID != kInsertNameCommand && nID != kInsertFunctionCommand) return false;
  KcMainFrame* pMain = GetStudioMainFrame();
  KcFormulaBar* pBar = pMain != nullptr ? pMain->GetFormulaBar() : nullptr;
  if (pBar == nullptr || pBar->GetQueryEdit().GetGridView() != this) return false;
  KcQueryGridFormulaEditCtrl& field = pBar->GetQueryEdit();
  // For this notification pExtra carries the CCmdUI, so the cast is valid only inside this branch.
  if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
    auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
    pCmdUI->Enable(nID == kInsertNameCommand ? field.CanInsertNames() : field.CanInsertFunction());
    return true;
  }
  if (nCode != CN_COMMAND) return false;
  if (nID == kInsertNameCommand) {
    if (field.CanInsertNames()) field.InsertName();
    return true;
  }
  KcQuery* pQuery = GetQuery();
  if (!field.CanInsertFunction() || pQuery == nullptr) return true;
  // The kind of the current cell decides the list offered: a group filter chooses among the
  // diagram's aggregates, other expressions among the functions of the data source.
  bool bGroupFilter = false;
  m_grid.IsExpressionCell(&bGroupFilter);
  if (bGroupFilter) {
    KcChooseQueryFunctionDlg dialog(&m_pDiagram->GetAggregates(), pBar);
    field.InsertFunction(dialog);
    return true;
  }
  KcDbms* pDbms = pQuery->GetDbms();
  // The function list is built on the data source's workbook. Without one the user gets a message
  // and the command still counts as handled.
  if (pDbms->GetWorkbook() == nullptr) {
    CString strMessage;
    strMessage.Format(LoadStudioString(IDS_QD_NO_FUNCTION_WORKBOOK), LPCTSTR(pDbms->GetDataSourceName()));
    KcUtils::KorMessageBox(strMessage, AfxGetAppName(), MB_OK | MB_ICONINFORMATION);
    return true;
  }
  KcChooseQueryFunctionDlg dialog(pDbms, pBar);
  field.InsertFunction(dialog);
  return true;
}

// Fits the grid's height to its visible rows and lines the labels up with them. It has to run
// after any change in row visibility, or labels would stand beside the wrong rows.
void KcQueryGridView::Relayout() {
  if (m_grid.GetSafeHwnd() == nullptr) return;
  CRect grid;
  m_grid.GetWindowRect(&grid);
  ScreenToClient(&grid);
  m_grid.SetWindowPos(nullptr, 0, 0, grid.Width(), m_grid.GetFittingHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Starts below the grid's one-pixel border and its header strip. A hidden row adds nothing to y,
  // so the next label moves up just as the row in the grid does.
  int y = grid.top + 1 + KcQueryMainGridCtrl::kHeaderHeight;
  for (int nRow = 1; nRow <= KcQueryDiagramObj::kGridRows; ++nRow) {
    CStatic& label = m_labels[nRow - 1];
    if (m_grid.IsRowHidden(nRow)) {
      label.ShowWindow(SW_HIDE);
      continue;
    }
    const int nHeight = m_grid.GetGrid().GetRowHeight(nRow);
    label.SetWindowPos(nullptr, 10, y, m_nLabelRight - 10, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    label.ShowWindow(SW_SHOW);
    y += nHeight;
  }
  // The border under the key sequence row, or under the sort order row
  // while that one is hidden; the grid is redrawn.
  m_grid.ApplyCellControls(0, m_grid.GetGrid().GetColCount());
}

// Brings grid and labels up to date after the diagram has changed. SyncFromDiagram gives editors
// only to columns gained at the end; the flag asks once for all columns to be set again and is
// cleared as soon as it is seen.
void KcQueryGridView::Refresh() {
  m_grid.SyncFromDiagram();
  if (m_bReapplyControls) {
    m_bReapplyControls = false;
    m_grid.ApplyCellControls(0, m_grid.GetGrid().GetColCount());
    m_grid.DeactivateCurrentCell();
  }
  Relayout();
}

int KcQueryGridView::GetGridHeight() const {
  if (m_grid.GetSafeHwnd() == nullptr) return 0;
  CRect grid;
  m_grid.GetWindowRect(&grid);
  return grid.Height();
}

// Steps go to the view's own undo manager, whereas deleting a query is recorded with the project
// document.
bool KcQueryGridView::RecordCommand(KcCommand* command) { return m_undoMgr.AddCommand(command); }

void KcQueryGridView::OnDraw(CDC* pDC) {
  CRect clip;
  pDC->GetClipBox(&clip);
  if (m_pDiagram != nullptr) m_pDiagram->DrawGridBackground(pDC, clip);
}

// Reports the background as erased, since OnDraw paints it through the diagram; erasing it first
// would only cause flicker.
BOOL KcQueryGridView::OnEraseBkgnd(CDC*) { return TRUE; }

// Adjusts just the grid's width, leaving room for a vertical scroll bar; its height depends on the
// visible rows and is left to Relayout. The window can be sized before the grid exists, hence the
// check. The width never drops below 0, because nRight is held at the grid's left edge or beyond.
void KcQueryGridView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  if (m_grid.GetSafeHwnd() == nullptr) return;
  CRect grid;
  m_grid.GetWindowRect(&grid);
  ScreenToClient(&grid);
  const int nRight = std::max(grid.left, cx - ::GetSystemMetrics(SM_CXVSCROLL));
  m_grid.SetWindowPos(nullptr, 0, 0, nRight - grid.left, grid.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_grid.Invalidate(FALSE);
}

void KcQueryGridView::OnClearGrid() {
  KcQuery* pQuery = GetQuery();
  if (pQuery == nullptr || m_pDiagram == nullptr) return;
  // An entry in progress is stored first; a refused one stays.
  if (!m_grid.CommitCurrentCell()) return;
  auto* command = new KcQDClearGridCmd(pQuery->GetDocument(), pQuery, IDS_CMD_CLEAR_GRID);
  // Only a command that succeeded becomes an undo step. The reference held here is released in
  // either case.
  if (command->Do()) RecordCommand(command);
  command->Release();
}

void KcQueryGridView::OnProperties() {
  // An entry in progress is stored first; a refused one stays.
  if (m_pDiagram != nullptr && m_grid.CommitCurrentCell()) m_pDiagram->EditProperties(this);
}

void KcQueryGridView::OnUpdateProperties(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pDiagram != nullptr); }

// Shows or hides one of the optional rows as an undoable step. nKind must be 0 for aggregate, 1
// for table or 2 for key sequence: it indexes the name table unchecked, and the update handlers
// pass the same numbers to IsRowHidden.
void KcQueryGridView::ToggleRow(int nKind) {
  KcQuery* pQuery = GetQuery();
  if (pQuery == nullptr || m_pDiagram == nullptr) return;
  static const UINT kNames[] = {IDS_CMD_AGGREGATE_ROW, IDS_CMD_TABLE_ROW, IDS_CMD_KEY_SEQUENCE_ROW};
  // The active cell may lie in the row about to be hidden, so it is deactivated first.
  m_grid.DeactivateCurrentCell();
  auto* command = new KcQDViewRowCmd(pQuery->GetDocument(), pQuery, nKind, kNames[nKind]);
  if (command->Do()) RecordCommand(command);
  command->Release();
}

void KcQueryGridView::OnUpdateAggregateRow(CCmdUI* pCmdUI) {
  // The check mark stands for a visible row, the opposite of the stored hide flag.
  pCmdUI->SetCheck(!KcQDViewRowCmd::IsRowHidden(m_pDiagram, 0));
}

void KcQueryGridView::OnUpdateTablesRow(CCmdUI* pCmdUI) { pCmdUI->SetCheck(!KcQDViewRowCmd::IsRowHidden(m_pDiagram, 1)); }

void KcQueryGridView::OnUpdateSequenceRow(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(!KcQDViewRowCmd::IsRowHidden(m_pDiagram, 2));
}

void KcQueryGridView::OnInsertColumn() {
  // A refused entry keeps its cell, and no column is inserted then.
  if (m_grid.CommitCurrentCell()) m_grid.InsertColumn();
}

// Selected columns take precedence over text selected in a cell. Columns may vanish from the
// middle of the grid, so the flag makes Refresh set all editors again.
void KcQueryGridView::OnDelete() {
  if (m_grid.HasSelectedColumns()) {
    m_grid.DeleteSelectedColumns();
    m_bReapplyControls = true;
    Refresh();
    return;
  }
  DeleteCellSelection();
}

// Removes the selected text of the current cell, opening an editor if there is none. It returns
// false when the cell cannot be edited, is empty or has nothing selected.
bool KcQueryGridView::DeleteCellSelection() {
  if (!m_grid.HasEditableCell()) return false;
  KcQueryGridCellEdit* pEditor = m_grid.GetCellEditor();
  if (pEditor == nullptr) {
    // A cell not being edited counts as wholly selected.
    if (m_grid.GetEditorText().IsEmpty() || !m_grid.StartCellEditor(false, false)) return false;
    pEditor = m_grid.GetCellEditor();
    pEditor->SetSel(0, -1);
  }
  if (pEditor == nullptr || !pEditor->HasSelection()) return false;
  int nStart = 0;
  int nEnd = 0;
  pEditor->GetSel(nStart, nEnd);
  // Both flags must be read before ReplaceSel, which changes the text and starts an entry. For a
  // text of length 4, a selection from 0 to 4 is whole and one from 1 to 4 is not.
  const bool bWhole = nStart == 0 && nEnd >= pEditor->GetWindowTextLength();
  const bool bEntry = m_grid.IsEditing();
  // The removal is a change of the entry (its step starts with it).
  pEditor->ReplaceSel("", TRUE);
  // A cell emptied outside an entry is stored at once, as one step; a
  // refused empty entry stays in the cell, as a typed one would.
  if (bWhole && !bEntry) m_grid.CommitCurrentCell();
  return true;
}

// Shared by Cut, Copy and Delete. A closed editor counts as fully selected if the cell has text,
// matching what OnCopy and DeleteCellSelection do with it.
void KcQueryGridView::OnUpdateCutCopyDelete(CCmdUI* pCmdUI) {
  KcQueryGridCellEdit* pEditor = m_grid.GetCellEditor();
  const bool bCellText = pEditor != nullptr ? pEditor->HasSelection()
                                            : m_grid.HasEditableCell() && !m_grid.GetEditorText().IsEmpty();
  pCmdUI->Enable(m_grid.HasSelectedColumns() || bCellText);
}

// Takes the text from the selected columns, else from the editor's selection, else from the whole
// current cell. An empty result returns before the clipboard is opened, so its previous content
// survives.
void KcQueryGridView::OnCopy() {
  CString strText;
  if (m_grid.HasSelectedColumns()) {
    strText = m_grid.GetSelectedColumnsText();
  } else if (KcQueryGridCellEdit* pEditor = m_grid.GetCellEditor()) {
    // The editor's selection.
    int nStart = 0;
    int nEnd = 0;
    pEditor->GetSel(nStart, nEnd);
    strText = m_grid.GetEditorText().Mid(nStart, nEnd - nStart);
  } else {
    strText = m_grid.GetEditorText();
  }
  if (strText.IsEmpty() || !::OpenClipboard(GetSafeHwnd())) return;
  ::EmptyClipboard();
  // CF_TEXT needs the closing zero, so "abc" takes 4 bytes; the copy below includes it.
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(strText.GetLength()) + 1);
  if (char* data = block != nullptr ? static_cast<char*>(::GlobalLock(block)) : nullptr) {
    std::memcpy(data, strText.GetString(), static_cast<size_t>(strText.GetLength()) + 1);
    ::GlobalUnlock(block);
    // After a successful call the system owns the block and it must not be freed here; only on
    // failure does it still belong to this method.
    if (::SetClipboardData(CF_TEXT, block) == nullptr) ::GlobalFree(block);
  }
  ::CloseClipboard();
}

void KcQueryGridView::OnCut() {
  // The copy has to come first, since it reads the selection that OnDelete removes.
  OnCopy();
  OnDelete();
}

void KcQueryGridView::OnUpdatePaste(CCmdUI* pCmdUI) { pCmdUI->Enable(::IsClipboardFormatAvailable(CF_TEXT)); }

void KcQueryGridView::OnPaste() {
  CString strText;
  if (!::OpenClipboard(GetSafeHwnd())) return;
  if (HANDLE block = ::GetClipboardData(CF_TEXT)) {
    if (const char* data = static_cast<const char*>(::GlobalLock(block))) {
      // The block belongs to the clipboard, so its text is copied into the string before the
      // clipboard is closed.
      strText = data;
      ::GlobalUnlock(block);
    }
  }
  ::CloseClipboard();
  if (strText.IsEmpty()) return;
  // Columns (tab-separated lines) with columns selected or no cell editor
  // open; into the open editor, one line without tabs or line breaks.
  if (m_grid.HasSelectedColumns() || m_grid.GetCellEditor() == nullptr) {
    // A text without tabs or line breaks still goes into the cell if that is editable: "A"
    // replaces the cell, while "A\tB" is pasted as columns.
    if (strText.Find('\t') >= 0 || strText.Find('\n') >= 0 || !m_grid.HasEditableCell()) {
      m_grid.PasteColumnsText(strText);
      return;
    }
  }
  // Into the cell's editor at its caret (replacing its selection; a cell
  // not being edited is replaced whole): a change of the entry.
  KcQueryUtilities::RemoveNewLineAndTabCharacters(strText);
  if (m_grid.GetCellEditor() == nullptr) {
    if (!m_grid.StartCellEditor(true, false)) return;
    m_grid.GetCellEditor()->SetSel(0, -1);
  }
  m_grid.GetCellEditor()->ReplaceSel(strText, TRUE);
}

void KcQueryGridView::OnDefineParameters() {
  if (KcQuery* pQuery = GetQuery()) pQuery->EditParameters(this);
}

void KcQueryGridView::OnParameters() {
  if (m_pDiagram == nullptr) return;
  // The diagram keeps the visible state and the tables view is then told to match it. The state
  // changes even when no tables view exists.
  m_pDiagram->ToggleParameterList();
  if (KcQueryTablesView* pTables = m_pDiagram->GetTablesView())
    pTables->ShowParameterBox(m_pDiagram->IsParameterListVisible());
}

void KcQueryGridView::OnUpdateParameters(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(m_pDiagram != nullptr && m_pDiagram->IsParameterListVisible());
}

// The tables view carries out the insertion; the command is passed on by SendMessage and so is
// finished before this returns.
void KcQueryGridView::OnInsertTable() {
  if (m_pDiagram != nullptr && m_pDiagram->GetTablesView() != nullptr)
    m_pDiagram->GetTablesView()->SendMessage(WM_COMMAND, ID_QD_INSERT_TABLE);
}

// A query without a document cannot be deleted and is ignored, as is a null query. The deletion is
// recorded with the document and not with a view's undo manager.
void KcQueryGridView::DeleteQuery(KcQuery* pQuery) {
  KcProjectDoc* pDocument = pQuery != nullptr ? pQuery->GetDocument() : nullptr;
  if (pDocument == nullptr) return;
  auto* command = new KcDeleteQueryCmd(pDocument, pQuery);
  if (command->Do())
    pDocument->RecordCommand(command);
  else
    command->Release();
}

void KcQueryGridView::OnDeleteQuery() { DeleteQuery(GetQuery()); }

void KcQueryGridView::OnRButtonUp(UINT nFlags, CPoint point) {
  if (CFrameWnd* pFrame = GetParentFrame()) pFrame->ActivateFrame();
  // The mouse point is relative to the view, while the menu is placed in screen coordinates.
  CPoint screen = point;
  ClientToScreen(&screen);
  ShowDesignerMenu(IDR_QD_QUERY_MENU, 0, screen);
  SetFocus();
  CView::OnRButtonUp(nFlags, point);
}
