/*
 * Shows the page's output columns as a grid, turned so that each output column is a grid column
 * with four fixed rows, and writes edits back to the page. Rebuild fills the grid from the page's
 * column list, and from then on grid column numbers and list positions have to agree. An edit
 * comes in through ValidateCellValue, which hands it to OnCellValueChange to change the column and
 * the page's sort order; RefreshKeys then redraws the numbers of all columns. The current cell and
 * the highlighted column are separate marks that mouse, keyboard and drawing code share.
 */
#include "querywiz/output_grid.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/system_metrics.h"
#include "querywiz/query_wizard.h"
#include "querywiz/query_wizard_pages.h"
#include "resources/korbenchres/resource.h"

namespace {

// These words are the list entries, the stored sort type and the test for a sorted column at once,
// so a change here must match what the page's columns hold.
constexpr const char* kAscending = "ascending";
constexpr const char* kDescending = "descending";

// Compares with case. Any other text, an empty one included, counts as not sorted.
bool IsDirection(const CString& text) { return text == kAscending || text == kDescending; }

}  // namespace

BEGIN_MESSAGE_MAP(KcQWOutputGridCtrl, KcGridCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

bool KcQWOutputGridCtrl::Rebuild() {
  // The width is measured only on the pass that initializes the grid; later rebuilds reuse it.
  if (!m_bInitialized) {
    if (!Initialize()) return false;
    MeasureColumnWidth();
  }
  SetRedraw(FALSE);
  DeleteAllItems();
  // Ends when no column is left or when a deletion fails, so a refusal can't make it loop forever.
  while (GetColumnCount() > 0 && DeleteColumn(0)) {
  }
  KcQWColumnInfoList& columns = m_page->GetColumns();
  int index = 0;
  // Columns go in empty and before the rows, because SetItemText below needs both to exist.
  for (POSITION position = columns.GetHeadPosition(); position != nullptr; ++index) {
    columns.GetNext(position);
    InsertColumn(index, "", LVCFMT_LEFT, m_columnWidth);
  }
  // Inserted in enum order, so that a row constant is also the item index.
  for (int row = FieldRow; row <= KeyRow; ++row) InsertItem(row, "");
  index = 0;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr; ++index) {
    const KcQWColumnInfo* column = columns.GetNext(position);
    // An unsorted column gets a blank cell instead of its stored word; the other methods read that
    // blank as "not sorted".
    const bool sorted = IsDirection(column->GetSortType());
    SetItemText(FieldRow, index, column->GetFieldExpr());
    SetItemText(NameRow, index, column->GetAlias());
    SetItemText(SortRow, index, sorted ? column->GetSortType() : CString());
  }
  SetRedraw(TRUE);
  // Fills the key row, which the loop above leaves blank.
  RefreshKeys();
  PlaceRowLabels();
  return true;
}

void KcQWOutputGridCtrl::MeasureColumnWidth() {
  // The grid's font, else the page's, else the wizard's.
  CFont* font = GetFont();
  if (font == nullptr && GetParent() != nullptr) font = GetParent()->GetFont();
  KcQueryWizardDlg* wizard = m_page->GetQueryWizardDlg();
  if (font == nullptr && wizard != nullptr && wizard->GetSafeHwnd() != nullptr) font = wizard->GetFont();
  // A null window gives the screen's DC. If no font was found, its own default font does the
  // measuring.
  CClientDC dc(nullptr);
  CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
  const int widest = std::max(dc.GetTextExtent(kAscending).cx, dc.GetTextExtent(kDescending).cx);
  if (old != nullptr) dc.SelectObject(old);
  // For example, a 17 pixel scroll bar and a longest word of 60 pixels give 17 + 60 + 10 = 87.
  m_columnWidth = ::GetSystemMetrics(SM_CXVSCROLL) + widest + 10;
}

void KcQWOutputGridCtrl::PlaceRowLabels() {
  CWnd* page = GetParent();
  if (page == nullptr) return;
  CRect grid;
  GetWindowRect(&grid);
  page->ScreenToClient(&grid);
  CRect name;
  if (CWnd* label = page->GetDlgItem(IDC_QW_LABEL_NAME)) {
    label->GetWindowRect(&name);
    page->ScreenToClient(&name);
  }
  // Each label level with its row; the name label keeps its left edge.
  const int labels[] = {IDC_QW_LABEL_FIELD, IDC_QW_LABEL_NAME, IDC_QW_LABEL_SORT, IDC_QW_LABEL_KEY};
  // With the grid's top at 40, rows starting 20 below it and a row height of 18, the labels land
  // at 61, 79, 97 and 115.
  int top = grid.top + RowsTop() + 1;
  for (int id : labels) {
    if (CWnd* label = page->GetDlgItem(id))
      label->SetWindowPos(nullptr, name.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Advances even when a label is absent, so the ones after it stay level with their rows.
    top += GetRowHeight();
  }
}

void KcQWOutputGridCtrl::RefreshKeys() {
  // Has to come before the loop, which reads the sort keys of the synchronized order.
  m_page->SyncSortOrder();
  KcQWColumnInfoList& columns = m_page->GetColumns();
  int index = 0;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr; ++index) {
    const KcQWColumnInfo* column = columns.GetNext(position);
    CString key;
    // Keys count from 0 and are shown from 1. For an unsorted column the text stays empty and
    // wipes an old number.
    if (IsDirection(column->GetSortType())) key.Format("%d", column->GetSortKey() + 1);
    SetItemText(KeyRow, index, key);
  }
}

bool KcQWOutputGridCtrl::IsCellEditable(int row, int col) {
  if (row == NameRow || row == SortRow) return true;
  // Goes by the text in the grid, not by the page's column, so the direction cell must be up to
  // date before this is asked.
  return row == KeyRow && IsDirection(GetItemText(SortRow, col));
}

KcGridCellCtrl* KcQWOutputGridCtrl::GetCellCtrl(int row, int col) {
  if (row == NameRow) return &m_gridEdit;
  // Direction and key cells share one combo, which is why OnActivateCellControl refills it each
  // time.
  if (row == SortRow || (row == KeyRow && IsDirection(GetItemText(SortRow, col)))) return &m_gridComboList;
  return nullptr;
}

void KcQWOutputGridCtrl::OnActivateCellControl(int row, int col, const CRect& cell, const CString& text,
                                               KcGridCellCtrl* editor) {
  CString shown = text;
  if (row == SortRow) {
    m_gridComboList.ResetContent();
    m_gridComboList.AddString(kAscending);
    m_gridComboList.AddString(kDescending);
    m_gridComboList.AddString(KcQWColumnInfo::kNotSorted);
    // The blank cell is turned back into its list entry, so the combo opens on a real choice.
    if (shown.IsEmpty()) shown = KcQWColumnInfo::kNotSorted;
  } else if (row == KeyRow) {
    m_gridComboList.ResetContent();
    // One number per sorted column: three sorted columns offer 1, 2 and 3.
    const int sorted = static_cast<int>(m_page->GetSortOrder().GetCount());
    for (int number = 1; number <= sorted; ++number) {
      CString item;
      item.Format("%d", number);
      m_gridComboList.AddString(item);
    }
  }
  // The base class gets the adjusted text, and only after the list has been filled.
  KcGridCtrl::OnActivateCellControl(row, col, cell, shown, editor);
  if (row == NameRow) editor->SetEditSel(0, -1);
}

bool KcQWOutputGridCtrl::ValidateCellValue(int row, int col, CString& text) {
  text.Trim();
  // The page is changed first, with the chosen word. Then the text handed back is emptied for an
  // unsorted column, so the cell goes blank.
  OnCellValueChange(row, col, text);
  if (row == SortRow && !IsDirection(text)) text.Empty();
  return true;
}

bool KcQWOutputGridCtrl::OnCellValueChange(int row, int col, const CString& text) {
  KcQWColumnInfoList& columns = m_page->GetColumns();
  // The grid column number is the position in the page's list; with no entry there, nothing
  // changes.
  POSITION at = columns.FindIndex(col);
  if (at == nullptr) return true;
  KcQWColumnInfo* column = columns.GetAt(at);
  CStringList& order = m_page->GetSortOrder();
  if (row == NameRow) {
    column->SetAlias(text);
  } else if (row == SortRow) {
    column->SetSortType(IsDirection(text) ? text : CString(KcQWColumnInfo::kNotSorted));
    if (!IsDirection(text)) {
      // The sort order holds field expressions. Dropping the direction removes the entry, while
      // switching between the two directions keeps its place.
      if (POSITION sorted = order.Find(column->GetFieldExpr())) order.RemoveAt(sorted);
    } else if (order.Find(column->GetFieldExpr()) == nullptr) {
      order.AddTail(column->GetFieldExpr());
    }
    // The key cell follows once the direction cell holds its new text.
    SetItemText(SortRow, col, IsDirection(text) ? text : CString());
    RefreshKeys();
  } else if (row == KeyRow && !text.IsEmpty()) {
    // The column is taken out before the new place is looked up. With the order A, B, C, giving C
    // the number 1 yields C, A, B. Giving A the number 3 leaves B, C with nothing at index 2, so A
    // goes to the end: B, C, A.
    const int number = std::atoi(text);
    if (number == column->GetSortKey() + 1) return true;
    if (POSITION sorted = order.Find(column->GetFieldExpr())) order.RemoveAt(sorted);
    if (POSITION before = order.FindIndex(number - 1))
      order.InsertBefore(before, column->GetFieldExpr());
    else
      order.AddTail(column->GetFieldExpr());
    RefreshKeys();
  }
  return true;
}

// ------------------------------------------------------- the highlighted column

void KcQWOutputGridCtrl::ClearHighlight() {
  if (m_highlighted < 0) return;
  m_highlighted = -1;
  Invalidate();
}

void KcQWOutputGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  ClearHighlight();
  // The old cell is noted before the base class handles the press and may move it.
  const int row = m_nActiveRow;
  const int col = m_nActiveCol;
  KcGridCtrl::OnLButtonDown(nFlags, point);
  // Another cell of the same row: the row shows its new current cell.
  if (row >= 0 && row == m_nActiveRow && col != m_nActiveCol) RedrawItems(row, row);
}

void KcQWOutputGridCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  ClearHighlight();
  KcGridCtrl::OnRButtonDown(nFlags, point);
}

// A press on the header selects the whole column under it, so that the
// page's move buttons act on it.
void KcQWOutputGridCtrl::OnParentNotify(UINT message, LPARAM lParam) {
  KcGridCtrl::OnParentNotify(message, lParam);
  if (message != WM_LBUTTONDOWN) return;
  CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  // Presses on other child windows, such as an open editor, are reported here too; only those
  // above the rows count as header presses.
  if (point.y >= RowsTop()) return;
  CRect first;
  // The height is moved into the field row so that the cell lookup can find a column from the x
  // position.
  if (GetItemCount() > 0 && GetItemRect(FieldRow, &first, LVIR_BOUNDS)) point.y = first.CenterPoint().y;
  int row = -1;
  int col = -1;
  if (!GetCellFromPoint(point, &row, &col) || col == m_highlighted) return;
  // Must come before the current column changes, since the open value belongs to the old one.
  SaveCurrentCellValue();
  m_highlighted = col;
  m_nActiveCol = col;
  Invalidate();
}

void KcQWOutputGridCtrl::SwapColumns(int from, int to) {
  // The page's column list is not touched here. Since edits find their column by position, list
  // and grid have to be swapped together.
  if (from < 0 || to < 0 || from >= m_nColumns || to >= m_nColumns || from == to) return;
  SetRedraw(FALSE);
  const int width = GetColumnWidth(from);
  SetColumnWidth(from, GetColumnWidth(to));
  SetColumnWidth(to, width);
  for (int row = GetItemCount() - 1; row >= 0; --row) {
    const CString text = GetItemText(row, from);
    SetItemText(row, from, GetItemText(row, to));
    SetItemText(row, to, text);
  }
  SetRedraw(TRUE);
  // Moving column 2 to 1 turns a mark on 2 into 1.
  if (m_highlighted == from) m_highlighted = to;
  if (m_nActiveCol == from) m_nActiveCol = to;
  Invalidate();
}

// ------------------------------------------------------------------ keys

void KcQWOutputGridCtrl::MoveRow(int step) {
  const int row = m_nActiveRow + step;
  if (m_nActiveRow < 0 || m_nActiveCol < 0 || row < 0 || row >= GetItemCount()) return;
  // If the value can't be saved, the current cell stays where it is.
  if (SaveCurrentCellValue()) OnClickItem(row, m_nActiveCol, CPoint(0, 0));
}

BOOL KcQWOutputGridCtrl::PreTranslateMessage(MSG* pMsg) {
  // Keys to the grid itself; an open editor handles its own.
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && m_nActiveRow >= 0 && m_nActiveCol >= 0) {
    switch (pMsg->wParam) {
      case VK_TAB:
        // A negative state means that the key is down.
        if (::GetKeyState(VK_SHIFT) < 0)
          OnEditPrevItem();
        else
          OnEditNextItem();
        return TRUE;
      case VK_LEFT: OnEditPrevItem(); return TRUE;
      case VK_RIGHT: OnEditNextItem(); return TRUE;
      case VK_UP: MoveRow(-1); return TRUE;
      case VK_DOWN: MoveRow(1); return TRUE;
      default: break;
    }
  }
  return KcGridCtrl::PreTranslateMessage(pMsg);
}

bool KcQWOutputGridCtrl::GetNextEditCell(int row, int col, int* pRow, int* pCol) const {
  // With three columns, (1, 2) leads to (2, 0), and (3, 2) has no successor: the result is false
  // and the outputs stay untouched.
  if (++col >= m_nColumns) {
    col = 0;
    ++row;
  }
  if (row < 0 || row >= GetItemCount() || m_nColumns == 0) return false;
  *pRow = row;
  *pCol = col;
  return true;
}

bool KcQWOutputGridCtrl::GetPrevEditCell(int row, int col, int* pRow, int* pCol) const {
  // With three columns, (1, 0) leads back to (0, 2), and (0, 0) has no predecessor.
  if (--col < 0) {
    col = m_nColumns - 1;
    --row;
  }
  if (row < 0 || row >= GetItemCount() || m_nColumns == 0) return false;
  *pRow = row;
  *pCol = col;
  return true;
}

// --------------------------------------------------------------- drawing

// The current cell of the selected row and the highlighted column in the
// highlight colours, the rest in the window colours.
void KcQWOutputGridCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  const int row = static_cast<int>(lpDrawItemStruct->itemID);
  const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  // Selection changes are noticed while painting; the remembered row keeps repeated paints from
  // reporting the same row again.
  if (selected && row != m_nLastSelRow) {
    m_nLastSelRow = row;
    OnSelRowChange(row);
  }
  const COLORREF oldText = dc->GetTextColor();
  const COLORREF oldBack = dc->GetBkColor();
  const CRect rowRect(lpDrawItemStruct->rcItem);
  int left = ColumnLeft(0);
  for (int col = 0; col < m_nColumns; ++col) {
    const int width = GetColumnWidth(col);
    const bool lit = (selected && col == m_nActiveCol) || col == m_highlighted;
    dc->SetTextColor(::GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->SetBkColor(::GetSysColor(lit ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Stops one pixel short at the right and bottom, so the opaque fill leaves those lines alone.
    const CRect cell(left, rowRect.top, left + width - 1, rowRect.bottom - 1);
    const CString text = GetItemText(row, col);
    dc->ExtTextOut(cell.left + 1, cell.top + 1, ETO_CLIPPED | ETO_OPAQUE, &cell, text, nullptr);
    left += width;
  }
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

void KcQWOutputGridCtrl::DrawGrid(CDC* pDC, bool bErase) {
  if (bErase && pDC != nullptr) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    // The strip runs the full client height, so the highlight goes on below the last row.
    if (m_highlighted >= 0 && m_highlighted < m_nColumns)
      pDC->FillSolidRect(ColumnLeft(m_highlighted), client.top, GetColumnWidth(m_highlighted), client.Height(),
                         ::GetSysColor(COLOR_HIGHLIGHT));
  }
  // The background is already filled here, so the base class is told to erase only when there was
  // no DC to fill.
  KcGridCtrl::DrawGrid(pDC, bErase && pDC == nullptr);
}
