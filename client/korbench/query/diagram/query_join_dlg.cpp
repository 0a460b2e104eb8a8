#include "client/korbench/query/diagram/query_join_dlg.h"

#include <algorithm>

#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"

// --------------------------------------------------------- KcQueryJoinGridCtrl

BEGIN_MESSAGE_MAP(KcQueryJoinGridCtrl, KcGridWnd)
ON_WM_KEYDOWN()
ON_WM_CHAR()
END_MESSAGE_MAP()

KcQueryJoinGridCtrl::~KcQueryJoinGridCtrl() { m_operators = KcStringDLP(); }

bool KcQueryJoinGridCtrl::CreateOver(KcQueryJoinPropertyDlg* pDialog, const CRect& rect) {
  m_pDialog = pDialog;
  if (!Create(WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, rect, pDialog, IDC_QJ_GRID)) return false;
  m_grid.SetCellSource(this);
  m_grid.SetColCount(3);
  m_grid.SetRowCount(1);
  CRect client;
  GetClientRect(&client);
  m_grid.SetColWidth(0, 0);
  m_grid.SetColWidth(2, 70);
  m_grid.SetColWidth(1, std::max(10, (rect.Width() - 73) / 2));
  m_grid.SetColWidth(3, std::max(10, (rect.Width() - 73) / 2));
  FillJoins();
  return true;
}

void KcQueryJoinGridCtrl::FillJoins() {
  KcQueryLine* pJoin = m_pDialog->GetJoin();
  KcQueryLineList& lines = m_pDialog->GetLines();
  m_rows.clear();
  m_grid.SetRowCount(lines.GetCount());
  if (pJoin == nullptr) return;
  m_strFirstHeader = pJoin->GetFirstAlias();
  m_strSecondHeader = pJoin->GetSecondAlias();
  int nCurrent = 1;
  for (POSITION position = lines.GetHeadPosition(); position != nullptr;) {
    KcQueryLine* pLine = lines.GetNext(position);
    const bool bSameWay = pLine->GetFirstBox() == pJoin->GetFirstBox();
    m_rows.push_back({bSameWay ? pLine->GetFirstColumn() : pLine->GetSecondColumn(), pLine->GetOperator(),
                      bSameWay ? pLine->GetSecondColumn() : pLine->GetFirstColumn()});
    if (pLine == pJoin) nCurrent = static_cast<int>(m_rows.size());
  }
  m_grid.SetCurrentCell(nCurrent, 2);
}

CString KcQueryJoinGridCtrl::GetCellText(long nRow, int nCol) {
  if (nRow == 0) {
    switch (nCol) {
      case 1: return m_strFirstHeader;
      case 2: return "Operator";
      case 3: return m_strSecondHeader;
      default: return CString();
    }
  }
  if (nRow < 1 || nRow > static_cast<long>(m_rows.size())) return CString();
  const Row& row = m_rows[static_cast<size_t>(nRow - 1)];
  switch (nCol) {
    case 1: return row.strFirst;
    case 2: return m_bEditing && nRow == m_grid.GetCurrentRow() ? m_strEdit : row.strOperator;
    case 3: return row.strSecond;
    default: return CString();
  }
}

void KcQueryJoinGridCtrl::StoreCurrentCell() {
  const long nRow = m_grid.GetCurrentRow();
  if (m_bEditing && nRow >= 1 && nRow <= static_cast<long>(m_rows.size())) {
    CString strText = m_strEdit;
    strText.Trim();
    m_rows[static_cast<size_t>(nRow - 1)].strOperator = strText;
  }
  m_bEditing = false;
  m_strEdit.Empty();
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void KcQueryJoinGridCtrl::FocusOperatorCell(int nRow) {
  SetFocus();
  m_grid.SetCurrentCell(nRow, 2);
  // The entry starts with the whole text, which typing replaces.
  m_bEditing = false;
  m_strEdit.Empty();
  Invalidate(FALSE);
}

bool KcQueryJoinGridCtrl::CollectOperators(const KcWorkbookOperatorList& operators) {
  m_operators = KcStringDLP();
  for (size_t nAt = 0; nAt < m_rows.size(); ++nAt) {
    const CString& strOperator = m_rows[nAt].strOperator;
    CString strMessage;
    if (strOperator.IsEmpty())
      strMessage = LoadStudioString(IDS_QD_NO_JOIN_OPERATOR);
    else if (operators.FindOperator(strOperator) == nullptr)
      FormatGridMessage(6, strOperator, strMessage);
    if (!strMessage.IsEmpty()) {
      m_operators = KcStringDLP();
      KcUtils::KorMessageBox(strMessage, AfxGetAppName(), MB_OK);
      FocusOperatorCell(static_cast<int>(nAt) + 1);
      return false;
    }
    m_operators.Append(new CString(strOperator));
  }
  return true;
}

void KcQueryJoinGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsOperatorListOpen()) {
    const int nAt = m_operatorList.GetCurSel();
    switch (nChar) {
      case VK_UP: m_operatorList.SetCurSel(std::max(0, nAt - 1)); return;
      case VK_DOWN: m_operatorList.SetCurSel(std::min(m_operatorList.GetCount() - 1, nAt + 1)); return;
      case VK_RETURN:
        if (nAt >= 0) PickOperator(nAt);
        else CloseOperatorList();
        return;
      case VK_ESCAPE: CloseOperatorList(); return;
      default: CloseOperatorList(); break;
    }
  }
  if (nChar == VK_F4 || (nChar == VK_DOWN && (GetKeyState(VK_MENU) & 0x8000) != 0)) {
    OpenOperatorList();
    return;
  }
  switch (nChar) {
    case VK_RETURN: GetParent()->SendMessage(WM_COMMAND, IDOK); return;
    case VK_ESCAPE: GetParent()->SendMessage(WM_COMMAND, IDCANCEL); return;
    case VK_UP:
    case VK_DOWN: {
      StoreCurrentCell();
      const long nRow = std::clamp<long>(m_grid.GetCurrentRow() + (nChar == VK_UP ? -1 : 1), 1,
                                         std::max<long>(1, static_cast<long>(m_rows.size())));
      m_grid.SetCurrentCell(nRow, 2);
      Invalidate(FALSE);
      return;
    }
    default: KcGridWnd::OnKeyDown(nChar, nRepCnt, nFlags);
  }
}

bool KcQueryJoinGridCtrl::OpenOperatorList() {
  const long nRow = m_grid.GetCurrentRow();
  const KcWorkbookOperatorList* pOperators = m_pDialog != nullptr ? m_pDialog->GetOperatorList() : nullptr;
  if (IsOperatorListOpen() || pOperators == nullptr || nRow < 1 || nRow > static_cast<long>(m_rows.size())) return false;
  m_operatorTexts.clear();
  for (POSITION position = pOperators->GetHeadPosition(); position != nullptr;)
    if (const KcWorkbookOperator* pOperator = pOperators->GetNext(position)) m_operatorTexts.push_back(pOperator->GetSQLText());
  // The cell: column 2 of the row, below the header and the rows above.
  CRect cell;
  cell.left = m_grid.GetColWidth(0) + m_grid.GetColWidth(1);
  cell.right = cell.left + m_grid.GetColWidth(2);
  cell.top = m_grid.GetRowHeight(0) + static_cast<int>(nRow - m_grid.GetTopRow()) * m_grid.GetRowHeight(1);
  cell.bottom = cell.top + m_grid.GetRowHeight(1);
  if (!m_operatorList.CreateBelow(this, cell, static_cast<int>(m_operatorTexts.size()),
                                  [this](int nIndex) { PickOperator(nIndex); }))
    return false;
  const CString strCurrent = GetCellText(nRow, 2);
  for (size_t nAt = 0; nAt < m_operatorTexts.size(); ++nAt) {
    m_operatorList.AddString(m_operatorTexts[nAt]);
    if (m_operatorTexts[nAt] == strCurrent) m_operatorList.SetCurSel(static_cast<int>(nAt));
  }
  m_operatorList.ShowWindow(SW_SHOWNA);
  return true;
}

void KcQueryJoinGridCtrl::CloseOperatorList() {
  if (IsOperatorListOpen()) m_operatorList.DestroyWindow();
}

bool KcQueryJoinGridCtrl::PickOperator(int nIndex) {
  const long nRow = m_grid.GetCurrentRow();
  if (nIndex < 0 || nIndex >= static_cast<int>(m_operatorTexts.size()) || nRow < 1 ||
      nRow > static_cast<long>(m_rows.size()))
    return false;
  m_rows[static_cast<size_t>(nRow - 1)].strOperator = m_operatorTexts[static_cast<size_t>(nIndex)];
  m_bEditing = false;
  m_strEdit.Empty();
  CloseOperatorList();
  Invalidate(FALSE);
  return true;
}

void KcQueryJoinGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT) {
  if (nChar == VK_RETURN || nChar == VK_ESCAPE || nChar == VK_TAB || m_rows.empty()) return;
  TypeIntoCellEntry(m_strEdit, m_bEditing, nChar, nRepCnt);
  Invalidate(FALSE);
}

// ------------------------------------------------------ KcQueryJoinPropertyDlg

KcQueryJoinPropertyDlg::KcQueryJoinPropertyDlg(KcQueryTablesView* pView)
    : CDialog(IDD_QUERY_JOIN_PROPERTIES, pView), m_pView(pView) {}

void KcQueryJoinPropertyDlg::SetJoin(KcQueryLine* pLine) {
  m_pLine = pLine;
  m_lines.RemoveAll();
  if (pLine == nullptr || pLine->GetFirstBox() == nullptr) return;
  KcQueryListBoxInfo* pSecond = pLine->GetSecondBox();
  KcQueryLineList* pLines = pLine->GetFirstBox()->GetLines();
  for (POSITION position = pLines->GetHeadPosition(); position != nullptr;) {
    KcQueryLine* pOther = pLines->GetNext(position);
    if (pOther->GetFirstBox() == pSecond || pOther->GetSecondBox() == pSecond) m_lines.AddHead(pOther);
  }
}

const KcWorkbookOperatorList* KcQueryJoinPropertyDlg::GetOperatorList() const {
  KcQueryDiagramObj* pDiagram = m_pView != nullptr ? m_pView->GetDiagram() : nullptr;
  return pDiagram != nullptr ? &pDiagram->GetOperators() : nullptr;
}

BOOL KcQueryJoinPropertyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  CWnd* pPlace = GetDlgItem(IDC_QJ_GRID_PLACE);
  if (pPlace == nullptr) return TRUE;
  CRect rect;
  pPlace->GetWindowRect(&rect);
  ScreenToClient(&rect);
  if (!m_grid.CreateOver(this, rect)) return TRUE;
  m_grid.SetFocus();
  return FALSE;
}

void KcQueryJoinPropertyDlg::OnOK() {
  m_grid.StoreCurrentCell();
  const KcWorkbookOperatorList* pOperators = GetOperatorList();
  if (pOperators == nullptr || !m_grid.CollectOperators(*pOperators)) return;
  EndDialog(IDOK);
}
