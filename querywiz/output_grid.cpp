#include "querywiz/output_grid.h"

#include <cstdlib>

#include "querywiz/query_wizard_pages.h"
#include "resources/korbenchres/resource.h"

namespace {

constexpr const char* kAscending = "ascending";
constexpr const char* kDescending = "descending";

bool IsDirection(const CString& text) { return text == kAscending || text == kDescending; }

}  // namespace

bool KcQWOutputGridCtrl::Rebuild() {
  if (!m_bInitialized && !Initialize()) return false;
  SetRedraw(FALSE);
  DeleteAllItems();
  while (GetColumnCount() > 0 && DeleteColumn(0)) {
  }
  KcQWColumnInfoList& columns = m_page->GetColumns();
  int index = 0;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr; ++index) {
    columns.GetNext(position);
    InsertColumn(index, "", LVCFMT_LEFT, 90);
  }
  for (int row = FieldRow; row <= KeyRow; ++row) InsertItem(row, "");
  index = 0;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr; ++index) {
    const KcQWColumnInfo* column = columns.GetNext(position);
    const bool sorted = IsDirection(column->GetSortType());
    SetItemText(FieldRow, index, column->GetFieldExpr());
    SetItemText(NameRow, index, column->GetAlias());
    SetItemText(SortRow, index, sorted ? column->GetSortType() : CString());
  }
  SetRedraw(TRUE);
  RefreshKeys();
  PlaceRowLabels();
  return true;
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
  int top = grid.top + RowsTop() + 1;
  for (int id : labels) {
    if (CWnd* label = page->GetDlgItem(id))
      label->SetWindowPos(nullptr, name.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    top += GetRowHeight();
  }
}

void KcQWOutputGridCtrl::RefreshKeys() {
  m_page->SyncSortOrder();
  KcQWColumnInfoList& columns = m_page->GetColumns();
  int index = 0;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr; ++index) {
    const KcQWColumnInfo* column = columns.GetNext(position);
    CString key;
    if (IsDirection(column->GetSortType())) key.Format("%d", column->GetSortKey() + 1);
    SetItemText(KeyRow, index, key);
  }
}

bool KcQWOutputGridCtrl::IsCellEditable(int row, int col) {
  if (row == NameRow || row == SortRow) return true;
  return row == KeyRow && IsDirection(GetItemText(SortRow, col));
}

KcGridCellCtrl* KcQWOutputGridCtrl::GetCellCtrl(int row, int col) {
  if (row == NameRow) return &m_gridEdit;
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
    if (shown.IsEmpty()) shown = KcQWColumnInfo::kNotSorted;
  } else if (row == KeyRow) {
    m_gridComboList.ResetContent();
    const int sorted = static_cast<int>(m_page->GetSortOrder().GetCount());
    for (int number = 1; number <= sorted; ++number) {
      CString item;
      item.Format("%d", number);
      m_gridComboList.AddString(item);
    }
  }
  KcGridCtrl::OnActivateCellControl(row, col, cell, shown, editor);
  if (row == NameRow) editor->SetEditSel(0, -1);
}

bool KcQWOutputGridCtrl::ValidateCellValue(int row, int col, CString& text) {
  text.Trim();
  OnCellValueChange(row, col, text);
  if (row == SortRow && !IsDirection(text)) text.Empty();
  return true;
}

bool KcQWOutputGridCtrl::OnCellValueChange(int row, int col, const CString& text) {
  KcQWColumnInfoList& columns = m_page->GetColumns();
  POSITION at = columns.FindIndex(col);
  if (at == nullptr) return true;
  KcQWColumnInfo* column = columns.GetAt(at);
  CStringList& order = m_page->GetSortOrder();
  if (row == NameRow) {
    column->SetAlias(text);
  } else if (row == SortRow) {
    column->SetSortType(IsDirection(text) ? text : CString(KcQWColumnInfo::kNotSorted));
    if (!IsDirection(text)) {
      if (POSITION sorted = order.Find(column->GetFieldExpr())) order.RemoveAt(sorted);
    } else if (order.Find(column->GetFieldExpr()) == nullptr) {
      order.AddTail(column->GetFieldExpr());
    }
    // The key cell follows once the direction cell holds its new text.
    SetItemText(SortRow, col, IsDirection(text) ? text : CString());
    RefreshKeys();
  } else if (row == KeyRow && !text.IsEmpty()) {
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
