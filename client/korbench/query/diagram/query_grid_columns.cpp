// The design grid's whole columns: selected through the header strip,
// inserted, deleted, copied and pasted as tab-separated text, resized by
// their borders and moved by dragging, each change one undoable step.
#include <algorithm>

#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_diagram_cmds.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "platform/afx/extension_module.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_controls.h"

namespace {
namespace query_grid_columns {

// The rows a copied column carries: field to key sequence.
constexpr int kCopiedRows = KcQueryDiagramObj::kKeySequenceRow;
// How near a column's right border a press changes its width.
constexpr int kBorderSlack = 3;
// The grid library's cursors of a column move (in the shared resource
// library): allowed, refused.
constexpr UINT kMoveAllowedCursor = IDC_GRID_MOVE_ALLOWED;
constexpr UINT kMoveRefusedCursor = IDC_GRID_MOVE_REFUSED;

// The text split at the separator (a trailing empty part kept).
std::vector<CString> Split(const CString& strText, char chSeparator) {
  // N separators give N + 1 parts, so an empty text gives one empty part and "a;b;" split at ';'
  // gives "a", "b" and an empty one.
  std::vector<CString> parts;
  int nStart = 0;
  for (;;) {
    const int nAt = strText.Find(chSeparator, nStart);
    if (nAt < 0) {
      parts.push_back(strText.Mid(nStart));
      return parts;
    }
    parts.push_back(strText.Mid(nStart, nAt - nStart));
    nStart = nAt + 1;
  }
}

// Falls back to the system's arrow or no-entry cursor when the resource library or the cursor in
// it is not found, so a column drag always asks for a cursor that fits its state.
void ShowCursor(UINT nId) {
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(nId), RT_GROUP_CURSOR);
  HCURSOR cursor = module != nullptr ? ::LoadCursor(module, MAKEINTRESOURCE(nId)) : nullptr;
  ::SetCursor(cursor != nullptr ? cursor : ::LoadCursor(nullptr, nId == kMoveAllowedCursor ? IDC_ARROW : IDC_NO));
}

}  // namespace query_grid_columns
}  // namespace

// The frame shared by the column changes: takes the grid's state, runs the change, takes the state
// after and records both as one undoable step. The change answers whether it did anything. Without
// a query nothing runs at all, so the changes passed in may use m_pDiagram unchecked.
template <class Change>
bool KcQueryMainGridCtrl::GridStep(UINT nNameId, Change change) {
  KcQuery* pQuery = m_pDiagram != nullptr ? m_pDiagram->GetQuery() : nullptr;
  if (pQuery == nullptr) return false;
  // The cell is closed before EnableUndo, so whatever closing it writes belongs to the state
  // before and not to this step.
  DeactivateCurrentCell();
  auto* command = new KcQDGenericGridCmd(pQuery->GetDocument(), pQuery, nNameId);
  command->EnableUndo();
  const bool bChanged = change();
  SyncFromDiagram();
  // Do must follow the change because it takes the state after. A change that answers false is
  // neither completed nor recorded.
  const bool bDone = bChanged && command->Do() && m_pView != nullptr && m_pView->RecordCommand(command);
  command->Release();
  return bDone;
}

// The ends may come in either order: 5 and 2 select columns 2 to 5. The inner std::max keeps the
// upper bound at 1 or more, as std::clamp needs a range that is not reversed.
void KcQueryMainGridCtrl::SelectColumns(int nFirst, int nLast) {
  const int nCount = m_pDiagram != nullptr ? m_pDiagram->GetColumnCount() : 0;
  nFirst = std::clamp(nFirst, 1, std::max(1, nCount));
  nLast = std::clamp(nLast, 1, std::max(1, nCount));
  m_nSelFirst = std::min(nFirst, nLast);
  m_nSelLast = std::max(nFirst, nLast);
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void KcQueryMainGridCtrl::ClearColumnSelection() {
  // A first column of 0 stands for no selection, so there is nothing to repaint.
  if (m_nSelFirst == 0) return;
  m_nSelFirst = m_nSelLast = 0;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

bool KcQueryMainGridCtrl::InsertColumn() {
  // The new column goes before the first selected one, or after the last column when none is
  // selected.
  const int nAt = HasSelectedColumns() ? m_nSelFirst : (m_pDiagram != nullptr ? m_pDiagram->GetColumnCount() + 1 : 1);
  const bool bDone = GridStep(IDS_CMD_INSERT_COLUMN, [&] {
    m_pDiagram->InsertGridColumns(nAt, 1);
    return true;
  });
  // The insert pushed the selected columns right, so a selection of 2 to 3 becomes 3 to 4 and
  // stays on the same columns.
  if (HasSelectedColumns()) SelectColumns(m_nSelFirst + 1, m_nSelLast + 1);
  return bDone;
}

bool KcQueryMainGridCtrl::DeleteSelectedColumns() {
  if (!HasSelectedColumns()) return false;
  // The ends are copied first because clearing the selection sets both to 0.
  const int nFirst = m_nSelFirst;
  const int nLast = m_nSelLast;
  ClearColumnSelection();
  return GridStep(IDS_CMD_DELETE_QUERY, [&] {
    // Deletes from the right so that the numbers of the columns still to go stay valid.
    for (int nCol = nLast; nCol >= nFirst; --nCol) m_pDiagram->RemoveGridColumn(nCol);
    return true;
  });
}

// One line for each copied row, cells parted by tabs and each line ended by CR LF, the form
// PasteColumnsText reads back. The header row is left out.
CString KcQueryMainGridCtrl::GetSelectedColumnsText() const {
  CString strText;
  if (!HasSelectedColumns() || m_pDiagram == nullptr) return strText;
  for (int nRow = KcQueryDiagramObj::kFieldRow; nRow <= query_grid_columns::kCopiedRows; ++nRow) {
    for (int nCol = m_nSelFirst; nCol <= m_nSelLast; ++nCol) {
      if (nCol > m_nSelFirst) strText += "\t";
      strText += m_pDiagram->GetCells().GetValue(nRow, nCol);
    }
    strText += "\r\n";
  }
  return strText;
}

bool KcQueryMainGridCtrl::PasteColumnsText(const CString& strGiven) {
  if (m_pDiagram == nullptr) return false;
  CString strText = strGiven;
  // Without the CRs, lines ended by CR LF and by LF alone split the same way. The empty part after
  // the last line end is dropped below.
  strText.Remove('\r');
  std::vector<CString> lines = query_grid_columns::Split(strText, '\n');
  while (!lines.empty() && lines.back().IsEmpty()) lines.pop_back();
  if (lines.empty()) return false;
  size_t nColumns = 0;
  std::vector<std::vector<CString>> cells;
  // Lines beyond the copied rows are ignored, and the longest line sets how many columns are
  // inserted. "a", tab, "b" on the first line and "c" on the second insert two columns, with a and
  // b in row 1 and c in row 2.
  for (size_t nLine = 0; nLine < lines.size() && nLine < static_cast<size_t>(query_grid_columns::kCopiedRows); ++nLine) {
    cells.push_back(query_grid_columns::Split(lines[nLine], '\t'));
    nColumns = std::max(nColumns, cells.back().size());
  }
  const int nAt = HasSelectedColumns() ? m_nSelFirst : GetFirstFreeColumn();
  return GridStep(IDS_CMD_PASTE_SQL, [&] {
    m_pDiagram->InsertGridColumns(nAt, static_cast<int>(nColumns));
    for (size_t nRow = 0; nRow < cells.size(); ++nRow)
      for (size_t nCol = 0; nCol < cells[nRow].size(); ++nCol)
        m_pDiagram->GetCells().SetValue(static_cast<int>(nRow) + 1, nAt + static_cast<int>(nCol), cells[nRow][nCol]);
    return true;
  });
}

bool KcQueryMainGridCtrl::ResizeColumn(int nCol, int nWidth) {
  if (m_pDiagram == nullptr || nCol < 1 || nCol > m_pDiagram->GetColumnCount()) return false;
  nWidth = std::max(1, nWidth);
  // An unchanged width makes no step, so pressing and releasing a border without moving it leaves
  // the undo list alone.
  if (m_pDiagram->GetColumnWidth(nCol) == nWidth) return false;
  return GridStep(IDS_CMD_RESIZE_COLUMN, [&] {
    std::vector<int> widths = m_pDiagram->GetColumnWidths();
    // The widths start with column 0, so the column number is the index without an offset.
    widths[static_cast<size_t>(nCol)] = nWidth;
    m_pDiagram->SetColumnWidths(widths);
    return true;
  });
}

// Moves the selected run in front of column nTarget, counted as the columns stand before the move;
// the column count + 1 means behind the last one. The texts and widths are put aside, the columns
// removed, and empty ones inserted and filled at the new place.
bool KcQueryMainGridCtrl::MoveSelectedColumns(int nTarget) {
  if (!HasSelectedColumns() || m_pDiagram == nullptr) return false;
  const int nFirst = m_nSelFirst;
  const int nCount = m_nSelLast - m_nSelFirst + 1;
  // A target inside the run, or just past it, leaves the columns where they
  // are.
  if (nTarget >= nFirst && nTarget <= m_nSelLast + 1) return false;
  // Removing the run shifts the columns after it left, so a target to its right moves by the run's
  // length. With columns 2 and 3 moved before 6, the run starts at 4 and the order becomes 1 4 5 2
  // 3 6. A target to the left stays as it is.
  const int nNewFirst = nTarget > nFirst ? nTarget - nCount : nTarget;
  const bool bDone = GridStep(IDS_CMD_DRAG_COLUMN, [&] {
    KcQueryGridCells& cells = m_pDiagram->GetCells();
    std::vector<std::vector<CString>> moved(static_cast<size_t>(nCount));
    std::vector<int> widths;
    for (int nCol = 0; nCol < nCount; ++nCol) {
      for (int nRow = 0; nRow <= KcQueryDiagramObj::kGridRows; ++nRow)
        moved[static_cast<size_t>(nCol)].push_back(cells.GetValue(nRow, nFirst + nCol));
      widths.push_back(m_pDiagram->GetColumnWidth(nFirst + nCol));
    }
    // Everything needed from the columns was copied above, since removing them loses it. The
    // removal goes from the right to keep the numbers valid.
    for (int nCol = nCount; nCol >= 1; --nCol) m_pDiagram->RemoveGridColumn(nFirst + nCol - 1);
    m_pDiagram->InsertGridColumns(nNewFirst, nCount);
    // Read again after the insert, so that the indexes match the new column order.
    std::vector<int> allWidths = m_pDiagram->GetColumnWidths();
    for (int nCol = 0; nCol < nCount; ++nCol) {
      for (int nRow = 0; nRow <= KcQueryDiagramObj::kGridRows; ++nRow)
        cells.SetValue(nRow, nNewFirst + nCol, moved[static_cast<size_t>(nCol)][static_cast<size_t>(nRow)]);
      allWidths[static_cast<size_t>(nNewFirst + nCol)] = widths[static_cast<size_t>(nCol)];
    }
    m_pDiagram->SetColumnWidths(allWidths);
    return true;
  });
  if (bDone) SelectColumns(nNewFirst, nNewFirst + nCount - 1);
  return bDone;
}

// Adds up widths from the leftmost visible column, so x is right for a scrolled grid too. With
// widths 50 and 80, x = 60 gives column 2 and x = 130 gives 3, one past the last, which a column
// drag takes as the place behind all columns.
int KcQueryMainGridCtrl::ColumnAtX(int x) const {
  int nRight = 0;
  const int nCount = m_grid.GetColCount();
  for (int nCol = m_grid.GetLeftCol(); nCol <= nCount; ++nCol) {
    nRight += m_grid.GetColWidth(nCol);
    if (x < nRight) return nCol;
  }
  return nCount + 1;
}

// Answers the column whose right border is within the slack on either side, or 0 for none. With a
// first visible column 50 wide, x from 47 to 53 hits its border.
int KcQueryMainGridCtrl::HitColumnBorder(CPoint client) const {
  if (client.y < 0 || client.y >= kHeaderHeight) return 0;
  int nRight = 0;
  const int nCount = m_grid.GetColCount();
  for (int nCol = m_grid.GetLeftCol(); nCol <= nCount; ++nCol) {
    nRight += m_grid.GetColWidth(nCol);
    // Tested before the check below, which would otherwise give up on a press just left of the
    // border.
    if (std::abs(client.x - nRight) <= query_grid_columns::kBorderSlack) return nCol;
    if (client.x < nRight) return 0;
  }
  return 0;
}

bool KcQueryMainGridCtrl::HitTestClient(CPoint client, int& nRow, int& nCol) const {
  CPoint screen = client;
  ClientToScreen(&screen);
  // The header strip is resolved here as row 0; other points go to the screen hit test. Right of
  // the last column the answer is false although nCol has been set, so callers must check the
  // result first.
  if (client.y >= 0 && client.y < kHeaderHeight) {
    nRow = 0;
    nCol = ColumnAtX(client.x);
    return nCol >= 1 && nCol <= m_grid.GetColCount();
  }
  return HitTestScreen(screen, nRow, nCol);
}

// A press starts one of two drags, kept in m_nTracking until the button is released: 1 for a
// column border, 2 for moving the selected columns. Otherwise it selects columns or activates a
// cell.
void KcQueryMainGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CloseDropList();
  SetFocus();
  // The border is tried first because it lies within the header, where the press would otherwise
  // select the column.
  if (const int nBorder = HitColumnBorder(point)) {
    m_nTracking = 1;
    m_nTrackCol = nBorder;
    m_nTrackStartX = point.x;
    m_nTrackStartWidth = m_grid.GetColWidth(nBorder);
    SetCapture();
    return;
  }
  int nRow = 0;
  int nCol = 0;
  if (!HitTestClient(point, nRow, nCol)) return;
  // An entry in progress is stored first; a refused one keeps its cell.
  if (IsEditing() && !StoreBeforeMove(nRow, nCol)) return;
  if (nRow == 0) {
    // A press on a selected column may begin a move, so the selection stays as it is. With Shift
    // held the press changes the selection instead.
    if (HasSelectedColumns() && nCol >= m_nSelFirst && nCol <= m_nSelLast && (nFlags & MK_SHIFT) == 0) {
      m_nTracking = 2;
      // No target until the mouse moves: 0 makes OnLButtonUp leave the columns alone after a plain
      // click.
      m_nMoveTarget = 0;
      SetCapture();
      return;
    }
    // The selection's first column is the fixed end: with 2 to 5 selected, Shift on 3 gives 2 to 3
    // and on 1 gives 1 to 2.
    if ((nFlags & MK_SHIFT) != 0 && HasSelectedColumns())
      SelectColumns(m_nSelFirst, nCol);
    else
      SelectColumns(nCol, nCol);
    return;
  }
  ClearColumnSelection();
  // A click at the right end of the current drop-down cell opens its list.
  const bool bCurrent = nRow == m_grid.GetCurrentRow() && nCol == m_grid.GetCurrentCol();
  // Whether the cell was already current had to be found out before this call makes it so; the
  // first click on a cell thus never opens the list.
  ActivateCell(nRow, nCol);
  if (bCurrent && point.x >= GetCellRect(nRow, nCol).right - kDropButtonWidth) OpenDropList();
}

void KcQueryMainGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  int nRow = 0;
  int nCol = 0;
  if (!HitTestClient(point, nRow, nCol) || nRow == 0) {
    KcGridWnd::OnLButtonDblClk(nFlags, point);
    return;
  }
  if (nRow != m_grid.GetCurrentRow() || nCol != m_grid.GetCurrentCol()) {
    // An entry that cannot be stored keeps its cell, and the double click does nothing more.
    if (!StoreBeforeMove(nRow, nCol)) return;
    ClearColumnSelection();
    ActivateCell(nRow, nCol);
  }
  // The editor with the caret keys, the caret at the character under the
  // pointer.
  if (!StartCellEditor(true, true)) return;
  CPoint local = point;
  MapWindowPoints(m_pEditor, &local, 1);
  // CharFromPos takes a point in the editor's own coordinates, hence the mapping above, and
  // returns the character index in its low word.
  const int nIndex = LOWORD(m_pEditor->CharFromPos(local));
  m_pEditor->SetSel(nIndex, nIndex);
}

void KcQueryMainGridCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_nTracking == 1) {
    // Only the grid control's width follows the mouse; the diagram keeps the old one until the
    // button is released. A column 80 wide grabbed at x = 200 is 50 wide at 170, and never
    // narrower than 1.
    m_grid.SetColWidth(m_nTrackCol, std::max(1, m_nTrackStartWidth + point.x - m_nTrackStartX));
    Invalidate(FALSE);
    return;
  }
  if (m_nTracking == 2) {
    // The marker stands at the target column's left edge; the library's
    // cursors tell whether a drop there moves the columns.
    const int nTarget = std::clamp(ColumnAtX(point.x), 1, m_grid.GetColCount() + 1);
    // The same range that MoveSelectedColumns refuses, so the cursor shows what a drop would do.
    const bool bMoves = nTarget < m_nSelFirst || nTarget > m_nSelLast + 1;
    m_nMoveCursor = bMoves ? query_grid_columns::kMoveAllowedCursor : query_grid_columns::kMoveRefusedCursor;
    query_grid_columns::ShowCursor(m_nMoveCursor);
    // Repaints only when the marker moves to another column, not at every mouse message.
    if (nTarget != m_nMoveTarget) {
      m_nMoveTarget = nTarget;
      Invalidate(FALSE);
    }
    return;
  }
  KcGridWnd::OnMouseMove(nFlags, point);
}

void KcQueryMainGridCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  const int nTracking = m_nTracking;
  // The drag is ended before the capture is released, because ReleaseCapture sends
  // WM_CAPTURECHANGED before it returns.
  m_nTracking = 0;
  if (nTracking != 0 && GetCapture() == this) ReleaseCapture();
  if (nTracking == 1) {
    const int nWidth = std::max(1, m_nTrackStartWidth + point.x - m_nTrackStartX);
    // The drag showed the width; the step takes it from the diagram's.
    m_grid.SetColWidth(m_nTrackCol, m_pDiagram != nullptr ? m_pDiagram->GetColumnWidth(m_nTrackCol) : nWidth);
    ResizeColumn(m_nTrackCol, nWidth);
    Invalidate(FALSE);
    return;
  }
  if (nTracking == 2) {
    const int nTarget = m_nMoveTarget;
    m_nMoveTarget = 0;
    // The target is the one from the last mouse move, the place where the marker was shown.
    if (nTarget > 0) MoveSelectedColumns(nTarget);
    Invalidate(FALSE);
    return;
  }
  KcGridWnd::OnLButtonUp(nFlags, point);
}

void KcQueryMainGridCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
  int nRow = 0;
  int nCol = 0;
  const bool bHit = HitTestClient(point, nRow, nCol);
  // The row is not looked at: a right click on a cell below a selected header also keeps the
  // selection, so the menu applies to the columns.
  const bool bOnSelection = bHit && HasSelectedColumns() && nCol >= m_nSelFirst && nCol <= m_nSelLast;
  if (bHit && !bOnSelection) {
    if (nRow == 0) {
      // A right click outside the selection first moves it to what was clicked. If an entry in
      // progress cannot be stored, cell and selection stay, and the menu still opens.
      SelectColumns(nCol, nCol);
    } else if (!IsEditing() || StoreBeforeMove(nRow, nCol)) {
      ClearColumnSelection();
      ActivateCell(nRow, nCol);
    }
  }
  if (m_pView != nullptr)
    if (CFrameWnd* pFrame = m_pView->GetParentFrame()) pFrame->ActivateFrame();
  CPoint screen = point;
  ClientToScreen(&screen);
  ShowDesignerMenu(IDR_QD_GRID_MENU, HasSelectedColumns() ? 0 : 1, screen);
  KcGridWnd::OnRButtonUp(nFlags, point);
}
