/*
 * Shows the join lines between two table boxes as grid rows and lets the user change the operator
 * of each, by typing or from a list. SetJoin has to run before the dialog opens, because
 * OnInitDialog creates the grid and CreateOver fills its rows from the lines SetJoin gathered.
 * Typed text lives in the edit window until StoreCurrentCell copies it into m_rows, so that call
 * comes before a row change and before OK. Keys from the grid and from the editor both go through
 * HandleEditorKey. OK keeps the checked texts in the grid; the join lines themselves are not
 * changed here.
 */
#include "client/korbench/query/diagram/query_join_dlg.h"

#include <algorithm>

#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"

// ----------------------------------------------------- KcQueryJoinGridComboBox

IMPLEMENT_DYNAMIC(KcQueryJoinGridComboBox, CEdit)

BEGIN_MESSAGE_MAP(KcQueryJoinGridComboBox, CEdit)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

bool KcQueryJoinGridComboBox::StartEditor(const CRect& cell, const CString& strText) {
  // The window is made on the first edit and afterwards just hidden and shown again, which is why
  // IsEditorShown tests the visible style and not the handle alone.
  if (GetSafeHwnd() == nullptr) {
    if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr ||
        !Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), m_pGrid, kEditId))
      return false;
    SetFont(KcUtils::GetDefaultUIFont(), FALSE);
  }
  SetWindowText(strText);
  CRect rect = cell;
  // Leaves the cell's border visible: a cell from (0, 0) to (70, 20) gives an editor from (1, 1)
  // to (68, 18). A cell too small for this gets size 0 below, not a negative one.
  rect.DeflateRect(1, 1, 2, 2);
  SetWindowPos(nullptr, rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SetFocus();
  SetSel(0, -1);
  return true;
}

// The list is closed before the test because it can be open over a cell whose editor was never
// started.
void KcQueryJoinGridComboBox::HideEditor() {
  CloseList();
  if (!IsEditorShown()) return;
  // Read before hiding, since hiding can move the focus. The grid takes the focus back only if the
  // editor had it, so closing does not pull it from another control.
  const bool bHadFocus = ::GetFocus() == GetSafeHwnd();
  ShowWindow(SW_HIDE);
  if (bHadFocus && m_pGrid != nullptr) m_pGrid->SetFocus();
}

void KcQueryJoinGridComboBox::SetEditorText(const CString& strText) {
  if (GetSafeHwnd() == nullptr) return;
  SetWindowText(strText);
  SetSel(0, -1);
}

bool KcQueryJoinGridComboBox::OpenList(const CRect& cell, const std::vector<CString>& operators,
                                       const CString& strCurrent) {
  // A call while the list is open returns false and leaves that list as it is.
  if (IsListOpen() || m_pGrid == nullptr ||
      !m_list.CreateBelow(m_pGrid, cell, static_cast<int>(operators.size()),
                          [this](int nIndex) { m_pGrid->PickOperator(nIndex); }))
    return false;
  for (size_t nAt = 0; nAt < operators.size(); ++nAt) {
    m_list.AddString(operators[nAt]);
    // The comparison is exact, case included. Without a match nothing is selected, and
    // HandleEditorKey then sees an index of -1.
    if (operators[nAt] == strCurrent) m_list.SetCurSel(static_cast<int>(nAt));
  }
  // Shown without activation, so the focus stays in the editor or the grid, whose key handlers
  // steer the list.
  m_list.ShowWindow(SW_SHOWNA);
  return true;
}

void KcQueryJoinGridComboBox::CloseList() {
  if (IsListOpen()) m_list.DestroyWindow();
}

void KcQueryJoinGridComboBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // True means the grid used the key, and the edit control must not act on it as well.
  if (m_pGrid != nullptr && m_pGrid->HandleEditorKey(nChar)) return;
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

// A key-down that was handled still produces its WM_CHAR, so these keys are dropped a second time
// here; a single-line edit would beep at them.
void KcQueryJoinGridComboBox::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Enter, Escape and Tab were the grid's keys.
  if (nChar == VK_RETURN || nChar == VK_ESCAPE || nChar == VK_TAB) return;
  CEdit::OnChar(nChar, nRepCnt, nFlags);
}

// Without this the dialog manager would take Enter, Escape, Tab and the arrows for itself, and
// OnKeyDown would not see them.
UINT KcQueryJoinGridComboBox::OnGetDlgCode() { return CEdit::OnGetDlgCode() | DLGC_WANTALLKEYS; }

// --------------------------------------------------------- KcQueryJoinGridCtrl

BEGIN_MESSAGE_MAP(KcQueryJoinGridCtrl, KcGridWnd)
ON_WM_KEYDOWN()
ON_WM_CHAR()
END_MESSAGE_MAP()

KcQueryJoinGridCtrl::~KcQueryJoinGridCtrl() {
  // The list is a pop-up: it outlives the grid's window otherwise.
  m_comboBox.CloseList();
  m_operators = KcStringDLP();
}

bool KcQueryJoinGridCtrl::CreateOver(KcQueryJoinPropertyDlg* pDialog, const CRect& rect) {
  // Set before anything else because FillJoins reads the join and its lines through it.
  m_pDialog = pDialog;
  if (!Create(WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, rect, pDialog, IDC_QJ_GRID)) return false;
  m_grid.SetCellSource(this);
  m_grid.SetColCount(3);
  m_grid.SetRowCount(1);
  m_grid.SetColWidth(0, 0);
  m_grid.SetColWidth(2, 70);
  // The two table columns share what the operator column leaves: a rectangle 473 wide gives (473 -
  // 73) / 2 = 200 each. A very narrow one still gives 10.
  m_grid.SetColWidth(1, std::max(10, (rect.Width() - 73) / 2));
  m_grid.SetColWidth(3, std::max(10, (rect.Width() - 73) / 2));
  FillJoins();
  return true;
}

// Grid row n shows m_rows[n - 1], since row 0 holds the headers. Without a join there are no rows,
// and GetCellText answers with empty text.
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
    // A line may have been drawn from the other table. If the opened line runs from A to B, a line
    // from B.x to A.y has its columns swapped, so y stands under A and x under B.
    const bool bSameWay = pLine->GetFirstBox() == pJoin->GetFirstBox();
    m_rows.push_back({bSameWay ? pLine->GetFirstColumn() : pLine->GetSecondColumn(), pLine->GetOperator(),
                      bSameWay ? pLine->GetSecondColumn() : pLine->GetFirstColumn()});
    // The size just after the push is the line's grid row: the third line gives 3. Row 1 stays
    // current if the opened line is not in the list.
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
    case 2:
      if (m_comboBox.IsEditorShown() && nRow == m_grid.GetCurrentRow()) {
        CString strText;
        m_comboBox.GetWindowText(strText);
        return strText;
      }
      return row.strOperator;
    case 3: return row.strSecond;
    default: return CString();
  }
}

CRect KcQueryJoinGridCtrl::GetOperatorCellRect(long nRow) const {
  CRect cell;
  cell.left = m_grid.GetColWidth(0) + m_grid.GetColWidth(1);
  cell.right = cell.left + m_grid.GetColWidth(2);
  // Takes every data row to be as high as row 1. With a header of 20, rows of 18 and row 3 on top,
  // row 5 starts at 20 + 2 * 18 = 56.
  cell.top = m_grid.GetRowHeight(0) + static_cast<int>(nRow - m_grid.GetTopRow()) * m_grid.GetRowHeight(1);
  cell.bottom = cell.top + m_grid.GetRowHeight(1);
  return cell;
}

bool KcQueryJoinGridCtrl::StartEditor() {
  const long nRow = m_grid.GetCurrentRow();
  if (nRow < 1 || nRow > static_cast<long>(m_rows.size())) return false;
  // An editor already open keeps its text; starting it again would replace what was typed with the
  // stored operator.
  if (m_comboBox.IsEditorShown()) return true;
  return m_comboBox.StartEditor(GetOperatorCellRect(nRow), m_rows[static_cast<size_t>(nRow - 1)].strOperator);
}

// Writes to the row that is current now, so it must run before the current cell moves. It is also
// fine to call with no editor open, or when the grid's window was never created.
void KcQueryJoinGridCtrl::StoreCurrentCell() {
  const long nRow = m_grid.GetCurrentRow();
  if (m_comboBox.IsEditorShown() && nRow >= 1 && nRow <= static_cast<long>(m_rows.size())) {
    CString strText;
    m_comboBox.GetWindowText(strText);
    strText.Trim();
    m_rows[static_cast<size_t>(nRow - 1)].strOperator = strText;
  }
  m_comboBox.HideEditor();
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void KcQueryJoinGridCtrl::FocusOperatorCell(int nRow) {
  // Hides without storing. An editor left open would make StartEditor return early and keep the
  // text and place of the former cell.
  m_comboBox.HideEditor();
  SetFocus();
  m_grid.SetCurrentCell(nRow, 2);
  StartEditor();
  Invalidate(FALSE);
}

// All or nothing: the first bad row empties m_operators again, so GetOperators never returns part
// of the rows. Blank text counts as no operator because StoreCurrentCell trimmed it.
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
      // Comes after the message box, which takes the focus while it is open. Index 0 is grid row
      // 1.
      FocusOperatorCell(static_cast<int>(nAt) + 1);
      return false;
    }
    m_operators.Append(new CString(strOperator));
  }
  return true;
}

bool KcQueryJoinGridCtrl::HandleEditorKey(UINT nChar) {
  // An open list has first claim on the keys. With nothing selected (-1), Up and Down both go to
  // the first entry, and Enter just closes the list instead of pressing OK.
  if (IsOperatorListOpen()) {
    KcQueryGridListBox& list = m_comboBox.GetList();
    const int nAt = list.GetCurSel();
    switch (nChar) {
      case VK_UP: list.SetCurSel(std::max(0, nAt - 1)); return true;
      case VK_DOWN: list.SetCurSel(std::min(list.GetCount() - 1, nAt + 1)); return true;
      case VK_RETURN:
        if (nAt >= 0)
          PickOperator(nAt);
        else
          CloseOperatorList();
        return true;
      case VK_ESCAPE: CloseOperatorList(); return true;
      // Other keys close the list and keep their usual meaning below, so a typed letter still
      // reaches the text.
      default: CloseOperatorList(); break;
    }
  }
  if (nChar == VK_F4 || (nChar == VK_DOWN && (GetKeyState(VK_MENU) & 0x8000) != 0)) {
    OpenOperatorList();
    return true;
  }
  switch (nChar) {
    case VK_RETURN: GetParent()->SendMessage(WM_COMMAND, IDOK); return true;
    case VK_ESCAPE: GetParent()->SendMessage(WM_COMMAND, IDCANCEL); return true;
    case VK_UP:
    case VK_DOWN: {
      StoreCurrentCell();
      // Stops at both ends: with three rows, Up on row 1 stays on 1 and Down on row 3 stays on 3.
      // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when it
      // lies below the lower one.
      const long nRow = std::clamp<long>(m_grid.GetCurrentRow() + (nChar == VK_UP ? -1 : 1), 1,
                                         std::max<long>(1, static_cast<long>(m_rows.size())));
      m_grid.SetCurrentCell(nRow, 2);
      Invalidate(FALSE);
      return true;
    }
    default: return false;
  }
}

void KcQueryJoinGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (HandleEditorKey(nChar)) return;
  // The text's own keys go to the open editor.
  if (m_comboBox.IsEditorShown()) {
    // This arrives in the editor's OnKeyDown, which asks HandleEditorKey again; it refuses the key
    // once more and the edit control handles it.
    m_comboBox.SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    return;
  }
  // Only the operator column is edited: the current cell stays in it.
  KcGridWnd::OnKeyDown(nChar, nRepCnt, nFlags);
  m_grid.SetCurrentCell(m_grid.GetCurrentRow(), 2);
}

bool KcQueryJoinGridCtrl::OpenOperatorList() {
  const long nRow = m_grid.GetCurrentRow();
  const KcWorkbookOperatorList* pOperators = m_pDialog != nullptr ? m_pDialog->GetOperatorList() : nullptr;
  if (IsOperatorListOpen() || pOperators == nullptr || nRow < 1 || nRow > static_cast<long>(m_rows.size())) return false;
  // Null entries are skipped, so a list index is valid for m_operatorTexts and not necessarily for
  // the workbook's own list.
  m_operatorTexts.clear();
  for (POSITION position = pOperators->GetHeadPosition(); position != nullptr;)
    if (const KcWorkbookOperator* pOperator = pOperators->GetNext(position)) m_operatorTexts.push_back(pOperator->GetSQLText());
  // The text comes from GetCellText, not m_rows, so an operator typed but not yet stored is the
  // one preselected.
  return m_comboBox.OpenList(GetOperatorCellRect(nRow), m_operatorTexts, GetCellText(nRow, 2));
}

bool KcQueryJoinGridCtrl::PickOperator(int nIndex) {
  const long nRow = m_grid.GetCurrentRow();
  if (nIndex < 0 || nIndex >= static_cast<int>(m_operatorTexts.size()) || nRow < 1 ||
      nRow > static_cast<long>(m_rows.size()))
    return false;
  const CString strPicked = m_operatorTexts[static_cast<size_t>(nIndex)];
  m_rows[static_cast<size_t>(nRow - 1)].strOperator = strPicked;
  CloseOperatorList();
  // An open editor has to take the pick too, or the next StoreCurrentCell would write its old text
  // over the row.
  if (m_comboBox.IsEditorShown()) m_comboBox.SetEditorText(strPicked);
  Invalidate(FALSE);
  return true;
}

void KcQueryJoinGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_RETURN || nChar == VK_ESCAPE || nChar == VK_TAB || m_rows.empty()) return;
  if (!m_comboBox.IsEditorShown()) {
    // The whole text selected: the typed text replaces it.
    if (nChar < 0x20 && nChar != VK_BACK) return;
    // StartEditor selects the old text and takes the focus, so the character sent below replaces
    // it. Over "=", typing "<" leaves "<", and a following ">" goes straight to the editor and
    // makes "<>".
    if (!StartEditor()) return;
  }
  m_comboBox.SendMessage(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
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
    // The first box's list holds just lines that touch that box, so only the second box is tested,
    // at both ends because a line may run either way.
    if (pOther->GetFirstBox() == pSecond || pOther->GetSecondBox() == pSecond) m_lines.AddHead(pOther);
  }
}

// Null without a view or a diagram; then no operator list opens and OK leaves the dialog open.
const KcWorkbookOperatorList* KcQueryJoinPropertyDlg::GetOperatorList() const {
  KcQueryDiagramObj* pDiagram = m_pView != nullptr ? m_pView->GetDiagram() : nullptr;
  return pDiagram != nullptr ? &pDiagram->GetOperators() : nullptr;
}

BOOL KcQueryJoinPropertyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Done before the grid exists, because child windows take the mirrored layout from their parent
  // when they are created, and before ScreenToClient, whose result depends on it.
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  CWnd* pPlace = GetDlgItem(IDC_QJ_GRID_PLACE);
  if (pPlace == nullptr) return TRUE;
  CRect rect;
  pPlace->GetWindowRect(&rect);
  ScreenToClient(&rect);
  if (!m_grid.CreateOver(this, rect)) return TRUE;
  m_grid.SetFocus();
  // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the first
  // control.
  return FALSE;
}

void KcQueryJoinPropertyDlg::OnOK() {
  // Without this the check would miss an operator still being typed. If the check fails, the
  // dialog stays open with the bad cell in its editor.
  m_grid.StoreCurrentCell();
  const KcWorkbookOperatorList* pOperators = GetOperatorList();
  if (pOperators == nullptr || !m_grid.CollectOperators(*pOperators)) return;
  EndDialog(IDOK);
}
