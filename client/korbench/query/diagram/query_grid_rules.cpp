// The design grid's entries: typing into a cell, moving between cells, and
// the rules of each row that accept or refuse an entry and keep the sort
// order and key sequence of the columns consistent.
#include <algorithm>
#include <set>

#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_diagram_cmds.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/formula_bar.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook_routines.h"

namespace {
namespace query_grid_rules {


// A whole decimal number (an optional sign, then digits only).
bool ParseWholeNumber(const CString& strText, long long& nValue) {
  CString strTrimmed = strText;
  strTrimmed.Trim();
  if (strTrimmed.IsEmpty()) return false;
  int nAt = strTrimmed[0] == '-' || strTrimmed[0] == '+' ? 1 : 0;
  // A sign with no digit after it is refused: for "-" the start is 1 and so is the length.
  if (nAt == strTrimmed.GetLength()) return false;
  // The value builds up in the caller's variable, so it counts only when the result is true: "12a"
  // returns false with 12 left behind. A blank text returns before touching it.
  nValue = 0;
  for (; nAt < strTrimmed.GetLength(); ++nAt) {
    const char ch = strTrimmed[nAt];
    if (ch < '0' || ch > '9') return false;
    nValue = nValue * 10 + (ch - '0');
    // Checked after each digit, so the product above cannot overflow however long the text is.
    // 2147483647 passes and 2147483648 is refused, which also lets callers narrow the result to
    // int without loss.
    if (nValue > 0x7FFFFFFFLL) return false;
  }
  if (strTrimmed[0] == '-') nValue = -nValue;
  return true;
}

}  // namespace query_grid_rules
}  // namespace

// Turns a message code into its text. An unknown code returns false and leaves strOut untouched,
// and ShowMessage then shows nothing. For the quoted codes the loaded string follows the entry
// directly, after a single opening quote.
bool FormatGridMessage(int nCode, const CString& strText, CString& strOut) {
  UINT nString = 0;
  bool bQuoted = false;
  switch (nCode) {
    case 1: nString = IDS_QD_ALREADY_EXISTS; bQuoted = true; break;
    case 2: nString = IDS_QD_MAX_RECORDS; break;
    case 3: nString = IDS_QD_NO_SUCH_TABLE; break;
    case 4: nString = IDS_QD_NO_SUCH_OWNER; break;
    case 5: nString = IDS_QD_NOT_AN_AGGREGATE; bQuoted = true; break;
    case 6: nString = IDS_QD_NOT_AN_OPERATOR; bQuoted = true; break;
    case 7: nString = IDS_QD_DISPLAY_NAME_TAKEN; break;
    case 8: nString = IDS_QD_NOT_A_SORT; bQuoted = true; break;
    case 9: nString = IDS_QD_KEY_NUMBER_TOO_BIG; break;
    default: return false;
  }
  const CString strLoaded = LoadStudioString(nString);
  if (bQuoted) {
    strOut = "'" + strText + strLoaded;
  } else {
    // The one placeholder takes the text as it stands.
    const int nAt = strLoaded.Find("%s");
    // Joined rather than formatted, so a percent sign in the user's text stays literal: "a%d" put
    // into "No %s here" gives "No a%d here". Without a placeholder the loaded string is used
    // alone.
    strOut = nAt < 0 ? strLoaded : strLoaded.Left(nAt) + strText + strLoaded.Mid(nAt + 2);
  }
  return true;
}

void KcQueryMainGridCtrl::ShowMessageText(const CString& strText) {
  // One message at a time.
  if (m_bMessageOpen) return;
  m_bMessageOpen = true;
  KcUtils::KorMessageBox(strText, AfxGetAppName(), MB_OK);
  m_bMessageOpen = false;
}

void KcQueryMainGridCtrl::ShowMessage(int nCode, const CString& strText) {
  CString strMessage;
  if (FormatGridMessage(nCode, strText, strMessage)) ShowMessageText(strMessage);
}

void KcQueryMainGridCtrl::ActivateCell(int nRow, int nCol) {
  // Moving to another cell drops the open editor's entry without storing it, so a caller that
  // wants it kept must store it first. Activating the cell that is already current leaves the
  // editor alone.
  if (m_pEditor != nullptr && (nRow != m_grid.GetCurrentRow() || nCol != m_grid.GetCurrentCol())) CancelCurrentCell();
  SetCurrentCell(nRow, nCol);
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  m_grid.ScrollToCurrent(client.Width(), client.Height());
  // The editor opens; it takes the focus when the grid has it.
  const HWND hFocus = ::GetFocus();
  StartCellEditor(hFocus != nullptr && (hFocus == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), hFocus)), false);
  Invalidate(FALSE);
}

void KcQueryMainGridCtrl::DeactivateCurrentCell() {
  CloseDropList();
  CancelCurrentCell();
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

int KcQueryMainGridCtrl::NextVisibleRow(int nRow, int nStep) const {
  auto* self = const_cast<KcQueryMainGridCtrl*>(this);
  // The starting row is not tested itself, so the search can begin just outside the grid: 0 with
  // step 1 finds the first visible row, kGridRows + 1 with step -1 the last. With nothing visible
  // that way the start is returned, so Up in row 1 stays in row 1.
  for (int nNext = nRow + nStep; nNext >= 1 && nNext <= KcQueryDiagramObj::kGridRows; nNext += nStep)
    if (!self->IsRowHidden(nNext)) return nNext;
  return nRow;
}

void KcQueryMainGridCtrl::TargetOfKey(UINT nChar, bool bCtrl, int& nRow, int& nCol) const {
  // Both results start as the current cell, so a key that is not handled below leaves the position
  // as it is.
  nRow = static_cast<int>(m_grid.GetCurrentRow());
  nCol = m_grid.GetCurrentCol();
  switch (nChar) {
    case VK_UP:
      // Up in the row filter goes to the first column of the row above.
      if (nRow == KcQueryDiagramObj::kRowFilterRow) nCol = 1;
      nRow = NextVisibleRow(nRow, -1);
      break;
    case VK_DOWN: nRow = NextVisibleRow(nRow, 1); break;
    case VK_LEFT: --nCol; break;
    case VK_RIGHT: ++nCol; break;
    case VK_HOME:
      if (bCtrl) nRow = NextVisibleRow(0, 1);
      nCol = 1;
      break;
    case VK_END:
      if (bCtrl) nRow = NextVisibleRow(KcQueryDiagramObj::kGridRows + 1, -1);
      nCol = m_grid.GetColCount();
      break;
    default: return;
  }
  // Left from column 1 gives 0 and is brought back to 1. The inner maximum keeps the upper bound
  // from falling below the lower one in a grid without columns, which std::clamp does not allow.
  nCol = std::clamp(nCol, 1, std::max(1, m_grid.GetColCount()));
}

void KcQueryMainGridCtrl::MoveCurrentCell(UINT nChar, bool bCtrl) {
  // An editor still open holds no entry here: it closes with the move.
  CancelCurrentCell();
  int nRow = 0;
  int nCol = 0;
  TargetOfKey(nChar, bCtrl, nRow, nCol);
  // Unlike ActivateCell, a move by key only makes the cell current; no editor is opened here.
  SetCurrentCell(nRow, nCol);
  if (GetSafeHwnd() != nullptr) {
    CRect client;
    GetClientRect(&client);
    m_grid.ScrollToCurrent(client.Width(), client.Height());
    Invalidate(FALSE);
  }
}

bool KcQueryMainGridCtrl::HandleDropListKey(UINT nChar) {
  if (!IsDropListOpen()) return false;
  // The open list takes the keys that move in it, pick or close it.
  const int nCount = m_dropList.GetCount();
  // Without a selection this is -1: Down then gives min(count - 1, 0) and picks the first item, Up
  // gives max(0, -2), which is also 0, and Enter just closes the list.
  const int nAt = m_dropList.GetCurSel();
  switch (nChar) {
    case VK_UP: m_dropList.SetCurSel(std::max(0, nAt - 1)); return true;
    case VK_DOWN: m_dropList.SetCurSel(std::min(nCount - 1, nAt + 1)); return true;
    case VK_RETURN:
      if (nAt >= 0)
        PickDropListItem(nAt);
      else
        CloseDropList();
      return true;
    case VK_ESCAPE: CloseDropList(); return true;
    // Other keys close the list and return false, so OnKeyDown goes on to treat them as if it had
    // not been open.
    default: CloseDropList(); return false;
  }
}

void KcQueryMainGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const bool bCtrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  // Enter was the last key, or another one is.
  m_bEnterPressed = nChar == VK_RETURN;
  if (HandleDropListKey(nChar)) return;
  // An open editor gets all remaining keys, so the grid's shortcuts below apply only without one.
  // HandleEditorKey may close the editor, hence the second test of the pointer before the key is
  // passed on.
  if (m_pEditor != nullptr) {
    // Keys for the open editor: the grid's own first, the rest the text's.
    if (!HandleEditorKey(nChar) && m_pEditor != nullptr)
      m_pEditor->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    return;
  }
  if (nChar == VK_F4 || (nChar == VK_DOWN && (GetKeyState(VK_MENU) & 0x8000) != 0)) {
    OpenDropList();
    return;
  }
  switch (nChar) {
    case VK_F2:
      // The formula bar's field when it shows; else the cell's own editor,
      // the caret at the end of the text.
      if (!FocusFormulaField() && StartCellEditor(true, true)) {
        const int nLength = m_pEditor->GetWindowTextLength();
        m_pEditor->SetSel(nLength, nLength);
      }
      return;
    case VK_DELETE:
      if (m_pView != nullptr) m_pView->DeleteCellSelection();
      return;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END: MoveCurrentCell(nChar, bCtrl); return;
    default: KcGridWnd::OnKeyDown(nChar, nRepCnt, nFlags);
  }
}

void KcQueryMainGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // These keys are acted on when pressed but arrive again as characters, and must not be typed
  // into an editor.
  if (nChar == VK_RETURN || nChar == VK_ESCAPE || nChar == VK_TAB) return;
  if (nChar == VK_BACK && TakeBackspaceChar()) return;
  if (m_pDiagram == nullptr) return;
  if (m_pEditor == nullptr) {
    // Typing opens the editor on an empty text: the typed text replaces
    // the cell's.
    if (nChar != VK_BACK && nChar < 0x20) return;
    if (!StartCellEditor(true, false)) return;
    // With the whole text selected, the character sent below replaces it instead of being added to
    // it.
    m_pEditor->SetSel(0, -1);
    // Backspace on a cell without an open editor empties the entry: "Amount" becomes an empty
    // text, not "Amoun".
    if (nChar == VK_BACK) {
      m_pEditor->ReplaceSel("", TRUE);
      return;
    }
  }
  m_pEditor->SendMessage(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
}

// Returns false when the bar, its window or a usable field is not there, which makes F2 fall back
// to the cell's own editor.
bool KcQueryMainGridCtrl::FocusFormulaField() {
  KcMainFrame* pMain = GetStudioMainFrame();
  KcFormulaBar* pBar = pMain != nullptr ? pMain->GetFormulaBar() : nullptr;
  if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || !pBar->IsWindowVisible()) return false;
  KcQueryGridFormulaEditCtrl& field = pBar->GetQueryEdit();
  // The bar enables its field at its next idle turn; ask it now.
  if (field.GetGridView() != m_pView || !field.CanEditCurrentCell()) return false;
  if (!field.IsWindowEnabled()) field.EnableWindow(TRUE);
  // The text is brought up to date before its length is taken, or the caret could be placed by the
  // previous cell's text.
  field.UpdateFromCurrentCell(nullptr, FALSE);
  const int nEnd = field.GetWindowTextLength();
  field.SetSel(nEnd, nEnd);
  field.SetFocus();
  return true;
}

// Lists the named columns of the design. A "*" without an aggregate stands for an unknown number
// of columns, so it is accepted only when the caller allows it and no named column follows: "id",
// "*" then gives two entries, while "*", "id" returns false. On false the list has been emptied,
// so no partial result is left. Without a diagram nothing is added and the result is true.
bool KcQueryMainGridCtrl::CollectColumns(KcColumnDLP* pColumns, bool bAllowTrailingStar) const {
  if (m_pDiagram == nullptr) return true;
  const KcQueryGridCells& cells = m_pDiagram->GetCells();
  const int nCurrentRow = static_cast<int>(m_grid.GetCurrentRow());
  const int nCurrentCol = m_grid.GetCurrentCol();
  const bool bEditing = IsEditing();
  const CString strEntry = bEditing ? GetEditorText() : CString();
  // The entry being typed stands in for the stored cell, so the list matches what the user sees
  // before the cell is stored.
  const auto text = [&](int nRow, int nCol) {
    return bEditing && nRow == nCurrentRow && nCol == nCurrentCol ? strEntry : cells.GetValue(nRow, nCol);
  };
  bool bStarPending = false;
  for (int nCol = 1; nCol <= m_pDiagram->GetColumnCount(); ++nCol) {
    const CString strField = text(KcQueryDiagramObj::kFieldRow, nCol);
    // The current column is let through with an empty field, since its display name alone can
    // still name it.
    if (strField.IsEmpty() && nCol != nCurrentCol) continue;
    CString strName = text(KcQueryDiagramObj::kDisplayNameRow, nCol);
    if (strName.IsEmpty()) strName = strField;
    if (strName.IsEmpty()) continue;
    if (bStarPending) {
      pColumns->RemoveAll();
      return false;
    }
    // A star under an aggregate yields a single value and is listed like an ordinary column.
    if (strField == "*" && cells.GetValue(KcQueryDiagramObj::kAggregateRow, nCol).IsEmpty()) {
      if (!bAllowTrailingStar) {
        pColumns->RemoveAll();
        return false;
      }
      bStarPending = true;
    }
    auto* pColumn = new KcColumn(strName, strField);
    pColumns->AddTail(pColumn);
    pColumn->Release();
  }
  return true;
}

// Rebuilds the query's parameter list from the names found in the field cells and both filters.
// Take a list of A, B and C where only A is still used and only B is explicitly defined: A moves
// to the found list, C is deleted, B stays, and A is appended after it. Parameters that are still
// used are moved rather than created again, so they keep their settings.
void KcQueryMainGridCtrl::CollectParameters() {
  KcQuery* pQuery = m_pDiagram != nullptr ? m_pDiagram->GetQuery() : nullptr;
  if (pQuery == nullptr) return;
  const KcQueryGridCells& cells = m_pDiagram->GetCells();
  const int nCurrentRow = static_cast<int>(m_grid.GetCurrentRow());
  const int nCurrentCol = m_grid.GetCurrentCol();
  const bool bEditing = IsEditing();
  const CString strEntry = bEditing ? GetEditorText() : CString();
  std::vector<CString> texts;
  for (int nCol = 1; nCol <= m_pDiagram->GetColumnCount(); ++nCol)
    texts.push_back(bEditing && nCurrentRow == KcQueryDiagramObj::kFieldRow && nCurrentCol == nCol
                        ? strEntry
                        : cells.GetValue(KcQueryDiagramObj::kFieldRow, nCol));
  // Each filter is one text for the whole grid, kept at column 0, so only the row is compared with
  // the cell being edited.
  for (int nRow : {KcQueryDiagramObj::kRowFilterRow, KcQueryDiagramObj::kGroupFilterRow})
    texts.push_back(bEditing && nCurrentRow == nRow ? strEntry : cells.GetValue(nRow, 0));
  KcQueryParamDLP* pParameters = pQuery->GetParameters();
  KcQueryParamDLP found;
  for (const CString& strText : texts) {
    int nStart = 0;
    int nEnd = 0;
    CString strName;
    while (KcQuery::FindNextParameter(strText, nStart, nEnd, strName)) {
      // The next search starts where the last match ended; without this the loop would find the
      // same parameter forever.
      nStart = nEnd;
      // A name used several times is kept once, at the place of its first use.
      if (found.GetParameter(strName) != nullptr) continue;
      KcQueryParam* pParameter = pParameters->GetParameter(strName);
      if (pParameter != nullptr)
        pParameters->Remove(pParameter);
      else
        pParameter = new KcQueryParam(strName, CString(), false);
      found.AddTail(pParameter);
    }
  }
  for (POSITION position = pParameters->GetHeadPosition(); position != nullptr;) {
    // GetNext moves the position on before the node is removed, so the loop never continues from a
    // removed node.
    const POSITION current = position;
    KcQueryParam* pParameter = pParameters->GetNext(position);
    if (pParameter->IsExplicitlyDefined()) continue;
    pParameters->RemoveAt(current);
    delete pParameter;
  }
  while (!found.IsEmpty()) pParameters->AddTail(found.RemoveHead());
}

// Gives the highest key number a column may take. The column asked about counts even while it is
// empty: with fields in columns 1 and 3, asking for column 5 gives 3.
int KcQueryMainGridCtrl::CountSortableColumns(int nCol) const {
  const KcQueryGridCells& cells = m_pDiagram->GetCells();
  int nCount = 0;
  for (int nAt = 1; nAt <= m_pDiagram->GetColumnCount(); ++nAt)
    if (nAt == nCol || !cells.GetValue(KcQueryDiagramObj::kFieldRow, nAt).IsEmpty() ||
        !cells.GetValue(KcQueryDiagramObj::kSortRow, nAt).IsEmpty())
      ++nCount;
  return nCount;
}

bool KcQueryMainGridCtrl::IsKeySequenceFree(int nCol, int nNumber) const {
  using namespace query_grid_rules;
  // The sort keys as the query model takes them, column by column.
  std::set<long long> taken;
  // The number is tried in nCol in place of that column's own key, and any repeated key in the row
  // makes the answer false. Empty keys are skipped and unreadable ones count as 0.
  for (int nAt = 1; nAt <= m_pDiagram->GetColumnCount(); ++nAt) {
    long long nKey = nNumber;
    if (nAt != nCol) {
      const CString strKey = m_pDiagram->GetCells().GetValue(KcQueryDiagramObj::kKeySequenceRow, nAt);
      if (strKey.IsEmpty()) continue;
      if (!ParseWholeNumber(strKey, nKey)) nKey = 0;
    }
    if (!taken.insert(nKey).second) return false;
  }
  return true;
}

// Returns the lowest number that no column holds, including nCol itself: with keys 1 and 3 among
// four sortable columns it gives "2". The comparison is by text, so it relies on keys being stored
// in plain decimal form. An empty string means that all numbers in range are taken.
CString KcQueryMainGridCtrl::GetFirstFreeKeySequence(int nCol) const {
  const KcQueryGridCells& cells = m_pDiagram->GetCells();
  for (int nNumber = 1; nNumber <= CountSortableColumns(nCol); ++nNumber) {
    CString strNumber;
    strNumber.Format("%d", nNumber);
    bool bTaken = false;
    for (int nAt = 1; nAt <= m_pDiagram->GetColumnCount() && !bTaken; ++nAt)
      bTaken = cells.GetValue(KcQueryDiagramObj::kKeySequenceRow, nAt) == strNumber;
    if (!bTaken) return strNumber;
  }
  return CString();
}

// Must run before the new number is written to nCol, because it reads that column's old number
// there. If A has 1 and B has 2, entering 1 in B gives A the 2. If B had none and two columns are
// sortable, A gets the first free number, again 2.
void KcQueryMainGridCtrl::ResolveKeySequenceClash(int nCol, const CString& strText) {
  KcQueryGridCells& cells = m_pDiagram->GetCells();
  for (int nAt = 1; nAt <= m_pDiagram->GetColumnCount(); ++nAt) {
    if (nAt == nCol || cells.GetValue(KcQueryDiagramObj::kKeySequenceRow, nAt) != strText) continue;
    // The two swap; a column without a number gives the other the first
    // free one.
    const CString strOld = cells.GetValue(KcQueryDiagramObj::kKeySequenceRow, nCol);
    cells.SetValue(KcQueryDiagramObj::kKeySequenceRow, nAt, strOld.IsEmpty() ? GetFirstFreeKeySequence(nCol) : strOld);
    return;
  }
}

// Keeps a column's key in step with its sort order: a new sort order takes the lowest free number,
// and clearing it clears the key. An existing key is left alone when the order only changes
// direction. It writes the cell directly, so SyncSortOrder is not run in return.
void KcQueryMainGridCtrl::SyncKeySequence(const CString& strSort, int nCol) {
  KcQueryGridCells& cells = m_pDiagram->GetCells();
  const CString strKey = cells.GetValue(KcQueryDiagramObj::kKeySequenceRow, nCol);
  if (!strSort.IsEmpty() && strKey.IsEmpty()) {
    for (int nNumber = 1; nNumber <= CountSortableColumns(nCol); ++nNumber)
      if (IsKeySequenceFree(nCol, nNumber)) {
        CString strNumber;
        strNumber.Format("%d", nNumber);
        cells.SetValue(KcQueryDiagramObj::kKeySequenceRow, nCol, strNumber);
        return;
      }
  } else if (strSort.IsEmpty() && !strKey.IsEmpty()) {
    cells.SetValue(KcQueryDiagramObj::kKeySequenceRow, nCol, CString());
  }
}

// The counterpart of SyncKeySequence: a key without a sort order gets "ascending", and removing
// the key removes the order. A column already set to "descending" keeps it.
void KcQueryMainGridCtrl::SyncSortOrder(const CString& strKey, int nCol) {
  KcQueryGridCells& cells = m_pDiagram->GetCells();
  const CString strSort = cells.GetValue(KcQueryDiagramObj::kSortRow, nCol);
  if (!strKey.IsEmpty() && strSort.IsEmpty())
    cells.SetValue(KcQueryDiagramObj::kSortRow, nCol, "ascending");
  else if (strKey.IsEmpty() && !strSort.IsEmpty())
    cells.SetValue(KcQueryDiagramObj::kSortRow, nCol, CString());
}

// Accepts an empty text or a number from 1 to the count of sortable columns. With three such
// columns, "0" and "x" are reported as not being key numbers, and "4" shows message 9 with the
// limit 3.
bool KcQueryMainGridCtrl::ApplyKeySequence(int nCol, const CString& strText) {
  using namespace query_grid_rules;
  KcQueryGridCells& cells = m_pDiagram->GetCells();
  long long nValue = 0;
  bool bAccepted = true;
  if (strText.IsEmpty()) {
  } else if (!ParseWholeNumber(strText, nValue) || nValue <= 0) {
    ShowMessageText(LoadStudioString(IDS_QD_NOT_A_KEY_NUMBER));
    bAccepted = false;
  } else if (const int nCount = CountSortableColumns(nCol); nValue > nCount) {
    CString strCount;
    strCount.Format("%d", nCount);
    ShowMessage(9, strCount);
    bAccepted = false;
  }
  // A refused number stays in the cell, or is emptied and taken as none.
  if (!bAccepted && !RejectEntry(m_pEditor)) return false;
  // An empty key also takes the sort order away, since neither is kept without the other.
  if (!bAccepted || strText.IsEmpty()) {
    cells.SetValue(KcQueryDiagramObj::kKeySequenceRow, nCol, CString());
    SyncSortOrder(CString(), nCol);
    return true;
  }
  CString strNumber;
  // Rewritten from the parsed value, so "+02" is stored as "2" and the text comparisons in the
  // clash and first-free searches can match it.
  strNumber.Format("%d", static_cast<int>(nValue));
  // The other column is moved out of the way first; writing this cell earlier would overwrite the
  // old number the swap needs.
  if (!IsKeySequenceFree(nCol, static_cast<int>(nValue))) ResolveKeySequenceClash(nCol, strNumber);
  cells.SetValue(KcQueryDiagramObj::kKeySequenceRow, nCol, strNumber);
  SyncSortOrder(strNumber, nCol);
  return true;
}

void KcQueryMainGridCtrl::UpdateDisplayNameForAggregate(const CString& strAggregate, int nCol) {
  // ApplyEntry calls this before it stores the new aggregate, so the aggregate cell still holds
  // the old one while the default name is compared.
  KcQueryGridCells& cells = m_pDiagram->GetCells();
  const CString strField = cells.GetValue(KcQueryDiagramObj::kFieldRow, nCol);
  if (strField.IsEmpty()) return;
  // Only a display name the user has not changed follows the aggregate.
  if (cells.GetValue(KcQueryDiagramObj::kDisplayNameRow, nCol) != m_pDiagram->MakeDisplayName(nCol, strField, CString()))
    return;
  // A cleared aggregate is passed as "(No Aggregate)" to set it apart from the empty argument used
  // in the comparison above.
  cells.SetValue(KcQueryDiagramObj::kDisplayNameRow, nCol,
                 m_pDiagram->MakeDisplayName(nCol, strField, strAggregate.IsEmpty() ? CString("(No Aggregate)") : strAggregate));
}

// Applies one row's rule and stores the result. False means that the entry was refused and stays,
// or that the row has no rule. When RejectEntry returns true, the rule goes on as if the cell had
// been left empty, so the dependent cells are still brought into line.
bool KcQueryMainGridCtrl::ApplyEntry(int nRow, int nCol, const CString& strGiven) {
  CString strText = strGiven;
  strText.Trim();
  KcQueryGridCells& cells = m_pDiagram->GetCells();
  KcQueryListBoxInfoList& boxes = m_pDiagram->GetBoxes();
  switch (nRow) {
    case KcQueryDiagramObj::kFieldRow: {
      CString strTable = cells.GetValue(KcQueryDiagramObj::kTableRow, nCol);
      // A table already named is kept only if it has the field, and is otherwise emptied without
      // looking for another in the same pass. With no table named, or for "*", the table is taken
      // from a box found by column, if there is one.
      if (!strTable.IsEmpty() && strText != "*") {
        KcQueryListBoxInfo* pBox = boxes.FindByAlias(strTable);
        if (pBox == nullptr || pBox->FindColumn(strText) == nullptr) cells.SetValue(KcQueryDiagramObj::kTableRow, nCol, CString());
      } else if (KcQueryListBoxInfo* pBox = boxes.FindByColumn(strText)) {
        cells.SetValue(KcQueryDiagramObj::kTableRow, nCol, pBox->GetAlias());
      }
      cells.SetValue(nRow, nCol, strText);
      // Only an empty display name is filled in, so one that is already there survives a change of
      // field.
      if (cells.GetValue(KcQueryDiagramObj::kDisplayNameRow, nCol).IsEmpty() && !strText.IsEmpty())
        cells.SetValue(KcQueryDiagramObj::kDisplayNameRow, nCol, m_pDiagram->MakeDisplayName(nCol, strText, CString()));
      return true;
    }
    case KcQueryDiagramObj::kTableRow:
      // Empty is a valid entry and needs no lookup; it simply clears the table.
      if (!strText.IsEmpty() && boxes.FindByAlias(strText) == nullptr) {
        ShowMessage(3, strText);
        if (!RejectEntry(m_pEditor)) return false;
        strText.Empty();
      }
      break;
    case KcQueryDiagramObj::kOwnerRow:
      if (!strText.IsEmpty() && !boxes.HasOwner(strText)) {
        ShowMessage(4, strText);
        if (!RejectEntry(m_pEditor)) return false;
        strText.Empty();
      }
      break;
    case KcQueryDiagramObj::kDisplayNameRow:
      if (!strText.IsEmpty() && !m_pDiagram->IsDisplayNameUnique(strText, nCol)) {
        ShowMessage(7, strText);
        // A taken name that stays ends the rule; an emptied one gets the
        // default below.
        if (!RejectEntry(m_pEditor)) return false;
        strText.Empty();
      }
      // A field ending in "*" has no single name, so a display name typed for it is discarded. For
      // other fields an empty name is replaced by the default.
      if (strText.IsEmpty() || cells.GetValue(KcQueryDiagramObj::kFieldRow, nCol).Right(1) == "*") {
        const CString strField = cells.GetValue(KcQueryDiagramObj::kFieldRow, nCol);
        strText = strField.IsEmpty() || strField.Right(1) == "*" ? CString() : m_pDiagram->MakeDisplayName(nCol, strField, CString());
      }
      break;
    case KcQueryDiagramObj::kAggregateRow:
      if (!strText.IsEmpty()) {
        const KcWorkbookAggregate* pFound = nullptr;
        KcWorkbookAggregateList& aggregates = m_pDiagram->GetAggregates();
        for (POSITION position = aggregates.GetHeadPosition(); position != nullptr;) {
          const KcWorkbookAggregate* pAggregate = aggregates.GetNext(position);
          // The match ignores case, and the text goes into the cell as it was typed, not in the
          // aggregate's own spelling.
          if (pAggregate != nullptr && pAggregate->GetSQLText().CompareNoCase(strText) == 0) pFound = pAggregate;
        }
        if (pFound == nullptr) {
          ShowMessage(5, strText);
          if (!RejectEntry(m_pEditor)) return false;
          strText.Empty();
        }
      }
      UpdateDisplayNameForAggregate(strText, nCol);
      break;
    case KcQueryDiagramObj::kSortRow: {
      CString strLower = strText;
      strLower.MakeLower();
      if (!strText.IsEmpty() && strLower != "ascending" && strLower != "descending") {
        ShowMessage(8, strText);
        if (!RejectEntry(m_pEditor)) return false;
        strLower.Empty();
      }
      // Stored in lower case, the same form SyncSortOrder writes, so "Ascending" ends up as
      // "ascending".
      cells.SetValue(nRow, nCol, strLower);
      SyncKeySequence(strLower, nCol);
      return true;
    }
    case KcQueryDiagramObj::kKeySequenceRow: return ApplyKeySequence(nCol, strText);
    // The filter rows hold one text at column 0, whichever column it was typed in.
    case KcQueryDiagramObj::kRowFilterRow:
    case KcQueryDiagramObj::kGroupFilterRow: cells.SetValue(nRow, 0, strText); return true;
    default: return false;
  }
  // Shared by the rules that end with break; the others have already stored their text, often in a
  // changed form.
  cells.SetValue(nRow, nCol, strText);
  return true;
}
