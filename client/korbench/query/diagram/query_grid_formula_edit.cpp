/*
 * Mirrors the current cell of the bound design grid in an edit field and passes typing back to
 * that grid. UpdateFromCurrentCell copies the cell's text into the field until the user types;
 * from then on OnFieldChanged pushes the field's text into the grid's entry. m_bTyped tells which
 * side leads, m_bSettingText keeps text set by code from counting as typing, and
 * m_bCommitOnFocusLoss is lowered while an insert dialog runs. Whether an entry is accepted is
 * left to the grid's StoreCurrentCell.
 */
#include "client/korbench/query/diagram/query_grid_formula_edit.h"

#include "client/korbench/propsheet/insert_formula_dlgs.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "querywiz/query_choosers.h"

IMPLEMENT_DYNAMIC(KcQueryGridFormulaEditCtrl, KcPropertyEditWnd)

BEGIN_MESSAGE_MAP(KcQueryGridFormulaEditCtrl, KcPropertyEditWnd)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

bool KcQueryGridFormulaEditCtrl::CreateField(CWnd* pParent, UINT nID, const CRect& rect, DWORD dwStyle) {
  if (!CreateEditWnd(pParent, nID, dwStyle, WS_EX_CLIENTEDGE)) return false;
  MoveWindow(&rect, FALSE);
  return true;
}

void KcQueryGridFormulaEditCtrl::SetGridView(KcQueryGridView* pView) {
  // Binding the same view again must change nothing, or text being typed would be lost on a
  // repeated call.
  if (pView == m_pView) return;
  m_pView = pView;
  m_bTyped = false;
  m_bCommitOnFocusLoss = true;
  // A view may be bound before CreateField has made the window; the flags are reset either way,
  // the text only when there is a window.
  if (GetSafeHwnd() != nullptr) SetTextQuietly(CString());
}

KcQueryMainGridCtrl* KcQueryGridFormulaEditCtrl::GetGrid() const {
  return m_pView != nullptr ? &m_pView->GetGrid() : nullptr;
}

bool KcQueryGridFormulaEditCtrl::CanEditCurrentCell() const {
  const KcQueryMainGridCtrl* pGrid = GetGrid();
  return pGrid != nullptr && pGrid->GetSafeHwnd() != nullptr && pGrid->HasEditableCell();
}

bool KcQueryGridFormulaEditCtrl::IsModified() const {
  const KcQueryMainGridCtrl* pGrid = GetGrid();
  return m_bTyped || (pGrid != nullptr && pGrid->IsEditorModified());
}

void KcQueryGridFormulaEditCtrl::SetTextQuietly(const CString& strText) {
  // Setting the text can send the change notification before the call returns, so the flag has to
  // be up around it for OnFieldChanged to ignore it.
  m_bSettingText = true;
  SetWindowText(strText);
  m_bSettingText = false;
  m_strMirrored = strText;
}

void KcQueryGridFormulaEditCtrl::UpdateFromCurrentCell(CFrameWnd*, BOOL) {
  if (GetSafeHwnd() == nullptr) return;
  CString strText;
  GetWindowText(strText);
  if (IsWindowEnabled()) {
    KcQueryMainGridCtrl* pGrid = GetGrid();
    // Once typed in, the field is ahead of the cell and must not be overwritten from it.
    if (m_bTyped || pGrid == nullptr) return;
    const CString strCell = pGrid->GetEditorText();
    // Writing only on a difference keeps the caret and selection in place over idle turns where
    // nothing changed.
    if (strCell != strText) SetTextQuietly(strCell);
  } else if (!strText.IsEmpty()) {
    SetTextQuietly(CString());
  }
}

void KcQueryGridFormulaEditCtrl::OnFieldChanged() {
  if (m_bSettingText || !IsWindowEnabled()) return;
  KcQueryMainGridCtrl* pGrid = GetGrid();
  if (pGrid == nullptr || !pGrid->HasEditableCell()) return;
  m_bTyped = true;
  GetWindowText(m_strMirrored);
  pGrid->SetEditorText(m_strMirrored);
}

bool KcQueryGridFormulaEditCtrl::CommitToGrid() {
  KcQueryMainGridCtrl* pGrid = GetGrid();
  if (pGrid == nullptr) return false;
  // A refused entry keeps the field typed, with its text.
  if (!pGrid->StoreCurrentCell()) return false;
  if (CWnd::GetFocus() == this) pGrid->SetFocus();
  m_bTyped = false;
  m_bCommitOnFocusLoss = true;
  return true;
}

void KcQueryGridFormulaEditCtrl::CancelToGrid() {
  KcQueryMainGridCtrl* pGrid = GetGrid();
  if (pGrid == nullptr) return;
  // Read before the cancel, since the same cell is made current again after it.
  const int nRow = static_cast<int>(pGrid->GetGrid().GetCurrentRow());
  const int nCol = pGrid->GetGrid().GetCurrentCol();
  // The entry is dropped and its step leaves the undo list.
  pGrid->CancelCurrentCell();
  if (CWnd::GetFocus() == this) {
    pGrid->SetFocus();
    pGrid->ActivateCell(nRow, nCol);
  }
  m_bTyped = false;
  m_bCommitOnFocusLoss = true;
  // Read after the cancel, so the field shows what the grid reports once the entry is gone.
  SetTextQuietly(pGrid->GetEditorText());
}

BOOL KcQueryGridFormulaEditCtrl::PreTranslateMessage(MSG* pMsg) {
  // Both keys are consumed here even when the grid refuses the entry, so neither reaches the edit
  // control or a dialog's default handling.
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == GetSafeHwnd()) {
    if (pMsg->wParam == VK_RETURN) {
      CommitToGrid();
      return TRUE;
    }
    if (pMsg->wParam == VK_ESCAPE) {
      CancelToGrid();
      return TRUE;
    }
  }
  return KcPropertyEditWnd::PreTranslateMessage(pMsg);
}

void KcQueryGridFormulaEditCtrl::OnKillFocus(CWnd* pNewWnd) {
  KcPropertyEditWnd::OnKillFocus(pNewWnd);
  // A refused store leaves m_bTyped set, so the field keeps its text and the next loss of focus
  // tries again.
  if (m_bTyped && m_bCommitOnFocusLoss) {
    KcQueryMainGridCtrl* pGrid = GetGrid();
    if (pGrid != nullptr && pGrid->StoreCurrentCell()) {
      m_bTyped = false;
      m_bCommitOnFocusLoss = true;
    }
  }
}

bool KcQueryGridFormulaEditCtrl::CanInsertNames() const {
  const KcQueryMainGridCtrl* pGrid = GetGrid();
  if (GetSafeHwnd() == nullptr || !IsWindowEnabled() || pGrid == nullptr) return false;
  std::vector<CString> names;
  return pGrid->GetInsertableNames(&names) && !names.empty();
}

void KcQueryGridFormulaEditCtrl::ReplaceSelectionWith(const CString& strText) {
  int nStart = 0;
  int nEnd = 0;
  GetSel(nStart, nEnd);
  ReplaceSel(strText, TRUE);
  // The inserted text is selected by its length: with the selection starting at 4, a text of 5
  // characters is selected from 4 to 9.
  SetSel(nStart, nStart + strText.GetLength());
  // The cell's entry follows the field, as typing does.
  const bool bSetting = m_bSettingText;
  // OnFieldChanged returns at once while the flag is up, so it is lowered for this one call and
  // then put back as the caller had it.
  m_bSettingText = false;
  OnFieldChanged();
  m_bSettingText = bSetting;
}

void KcQueryGridFormulaEditCtrl::InsertName() {
  KcQueryMainGridCtrl* pGrid = GetGrid();
  std::vector<CString> names;
  if (pGrid == nullptr || !pGrid->GetInsertableNames(&names) || names.empty()) return;
  KcColumnDLP columns;
  for (const CString& strName : names) {
    auto* pColumn = new KcColumn(strName, strName);
    columns.AddTail(pColumn);
    pColumn->Release();
  }
  int nStart = 0;
  int nEnd = 0;
  GetSel(nStart, nEnd);
  // The dialog takes the focus, which runs OnKillFocus; with the flag down, a half-typed entry is
  // not stored while the user is still choosing.
  m_bCommitOnFocusLoss = false;
  KcInsertFormulaVariableDlg dialog(GetParent(), nullptr, &columns);
  const bool bChosen = dialog.DoModal() == IDOK;
  m_bCommitOnFocusLoss = true;
  // The selection saved before the dialog is put back first, because ReplaceSelectionWith works on
  // whatever is selected now.
  SetSel(nStart, nEnd);
  if (bChosen) ReplaceSelectionWith(dialog.m_name);
  SetFocus();
}

bool KcQueryGridFormulaEditCtrl::CanInsertFunction() const {
  const KcQueryMainGridCtrl* pGrid = GetGrid();
  if (GetSafeHwnd() == nullptr || !IsWindowEnabled() || pGrid == nullptr) return false;
  // m_pView needs no test of its own: GetGrid returns null when no view is bound, and that case
  // has already left.
  const KcQuery* pQuery = m_pView->GetQuery();
  return pQuery != nullptr && pQuery->GetDbms() != nullptr && pGrid->IsExpressionCell();
}

bool KcQueryGridFormulaEditCtrl::InsertFunction(KcChooseQueryFunctionDlg& dialog) {
  int nStart = 0;
  int nEnd = 0;
  GetSel(nStart, nEnd);
  m_bCommitOnFocusLoss = false;
  const bool bChosen = dialog.DoModal() == IDOK;
  m_bCommitOnFocusLoss = true;
  // Cancelling leaves the text as it was and only returns the focus to the field.
  if (!bChosen) {
    SetFocus();
    return false;
  }
  SetSel(nStart, nEnd);
  ReplaceSelectionWith(dialog.m_strText);
  SetFocus();
  return true;
}
