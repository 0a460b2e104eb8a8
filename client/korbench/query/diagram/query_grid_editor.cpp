// The design grid's current cell and its editors: the edit window over the
// cell, how it is opened, what its keys do, and the pending "Edit Cell"
// step that follows its text from the first change until the entry is
// stored or dropped; the cell as the formula bar's query field sees it;
// the names that may be inserted into an expression cell; texts dropped
// into a cell.
#include <algorithm>

#include "client/korbench/query/diagram/query_boxes.h"
#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram_cmds.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "datapak/query_utilities.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/window_dcs.h"
#include "resources/korbenchres/resource.h"
#include "sqlmodel/query_param.h"
#include "workbook/workbook_table.h"

namespace {
namespace query_grid_editor {

// A filter row holds one text for the whole grid, stored in column 0. Code that reads or writes
// the value of such a cell must use column 0 in place of the current column.
bool IsFilterRow(int nRow) {
  return nRow == KcQueryDiagramObj::kRowFilterRow || nRow == KcQueryDiagramObj::kGroupFilterRow;
}

// Each column of the list after the prefix, delimited by the rule; a
// row-typed column's parts follow after its name and a period.
void AddColumnNames(const KcWorkbookColumnList* pColumns, const CString& strPrefix, bool bKeywords, int nRule,
                    std::vector<CString>& names) {
  if (pColumns == nullptr) return;
  for (POSITION position = pColumns->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookColumn* pColumn = pColumns->GetNext(position);
    if (pColumn == nullptr) break;
    CString strName = pColumn->GetName();
    // Delimited before it serves as both the entry and the prefix of its parts: alias T, column A
    // and part B give "T.A" and "T.A.B".
    KcQueryUtilities::GetDelimitedDbmsIdentifier(strName, bKeywords, nRule);
    names.push_back(strPrefix + strName);
    if (pColumn->GetListColumns() != nullptr)
      AddColumnNames(pColumn->GetListColumns(), strPrefix + strName + ".", bKeywords, nRule, names);
  }
}

// Where the text of a cell begins inside its rectangle (as painted).
constexpr int kTextIndent = 3;

// The inverted frame of the current cell stays visible around the editor.
constexpr int kFrameWidth = 2;

// The byte offsets where the UTF-8 characters of the text end.
std::vector<int> CharacterEnds(const CString& strText) {
  // Continuation bytes, 10xxxxxx in binary, are joined to the byte before them, so "aé" (61 C3 A9)
  // gives 1 and 3. Each turn takes at least one byte, so the loop also ends on malformed text.
  std::vector<int> ends;
  const int nLength = strText.GetLength();
  for (int nAt = 0; nAt < nLength;) {
    ++nAt;
    while (nAt < nLength && (static_cast<unsigned char>(strText[nAt]) & 0xC0) == 0x80) ++nAt;
    ends.push_back(nAt);
  }
  return ends;
}

}  // namespace query_grid_editor
}  // namespace

// Row 0 and column 0 do not count as editable. True also promises that m_pDiagram is set, and
// callers go on to use it unchecked.
bool KcQueryMainGridCtrl::HasEditableCell() const {
  const long nRow = m_grid.GetCurrentRow();
  return m_pDiagram != nullptr && nRow >= 1 && nRow <= KcQueryDiagramObj::kGridRows && m_grid.GetCurrentCol() >= 1 &&
         m_grid.GetCurrentCol() <= m_grid.GetColCount();
}

bool KcQueryMainGridCtrl::IsExpressionCell(bool* pGroupFilter) const {
  if (!HasEditableCell()) return false;
  const long nRow = m_grid.GetCurrentRow();
  // Written for any editable cell, even when the answer is then false; with no editable cell it is
  // left as it was.
  if (pGroupFilter != nullptr) *pGroupFilter = nRow == KcQueryDiagramObj::kGroupFilterRow;
  return nRow == KcQueryDiagramObj::kFieldRow || query_grid_editor::IsFilterRow(static_cast<int>(nRow));
}

bool KcQueryMainGridCtrl::GetInsertableNames(std::vector<CString>* pNames) const {
  if (!IsExpressionCell()) return false;
  // A null list only asks whether names can be inserted here. Otherwise names are appended, and
  // what the list already holds stays.
  if (pNames == nullptr) return true;
  KcQuery* pQuery = m_pDiagram->GetQuery();
  const bool bKeywords = pQuery != nullptr && pQuery->IsKeywordSensitiveDbms();
  const int nRule = m_pDiagram->GetNameRule();
  const KcQueryListBoxInfoList& boxes = m_pDiagram->GetBoxes();
  for (POSITION position = boxes.GetHeadPosition(); position != nullptr;) {
    const KcQueryListBoxInfo* pBox = boxes.GetNext(position);
    CString strPrefix = pBox->GetAlias();
    // The alias and the columns follow separate rules: GetAliasRule here, GetNameRule for the
    // columns.
    KcQueryUtilities::GetDelimitedDbmsIdentifier(strPrefix, bKeywords, m_pDiagram->GetAliasRule());
    if (KcWorkbookTable* pTable = pBox->GetTable())
      query_grid_editor::AddColumnNames(pTable->GetColumns(), strPrefix + ".", bKeywords, nRule, *pNames);
  }
  // Parameters come last, by their bare names, with no prefix and no delimiting.
  if (pQuery != nullptr)
    for (POSITION position = pQuery->GetParameters()->GetHeadPosition(); position != nullptr;)
      pNames->push_back(pQuery->GetParameters()->GetNext(position)->GetName());
  return true;
}

CRect KcQueryMainGridCtrl::GetCellRect(int nRow, int nCol) const {
  CRect client(0, 0, 0, 0);
  if (GetSafeHwnd() != nullptr) GetClientRect(&client);
  auto* self = const_cast<KcQueryMainGridCtrl*>(this);
  int y = client.top;
  int nHeight = 0;
  // Adds up the rows above that show. With rows 20 high and row 2 hidden, row 3 starts at 40,
  // right below rows 0 and 1.
  for (int nAt = 0; nAt <= nRow && nAt <= KcQueryDiagramObj::kGridRows; ++nAt) {
    if (self->IsRowHidden(nAt)) continue;
    // The group filter row takes the height that is left: starting at 240 in a window 300 high, a
    // row of 20 becomes 60 high.
    nHeight = nAt == KcQueryDiagramObj::kGroupFilterRow ? std::max(m_grid.GetRowHeight(nAt), client.bottom - y)
                                                         : m_grid.GetRowHeight(nAt);
    if (nAt < nRow) y += nHeight;
  }
  const int nLeftCol = m_grid.GetLeftCol();
  // Columns to the left of the first one showing get places outside the window: with left column 3
  // and widths of 100, column 5 starts at 200 and column 2 at -100.
  auto columnLeft = [&](int nColumn) {
    int x = client.left;
    for (int nAt = nLeftCol; nAt < nColumn; ++nAt) x += m_grid.GetColWidth(nAt);
    for (int nAt = nColumn; nAt < nLeftCol; ++nAt) x -= m_grid.GetColWidth(nAt);
    return x;
  };
  int nFirst = nCol;
  int nLast = nCol;
  if (query_grid_editor::IsFilterRow(nRow)) {
    // Drawn from the first column of the block that shows.
    nFirst = std::max({1, GetCoveringColumn(nCol), nLeftCol});
    // The text spreads over a block of kCoverBlock columns, cut off at the grid's last column.
    nLast = std::min(m_grid.GetColCount(), GetCoveringColumn(nCol) + kCoverBlock - 1);
  }
  return CRect(columnLeft(nFirst), y, columnLeft(nLast + 1), y + nHeight);
}

// Takes a point in screen coordinates and gives the byte offset before which a dropped text goes.
// The result is -1 for an empty cell or a point past the middle of the last character, and the
// callers then use the end of the text.
int KcQueryMainGridCtrl::CharIndexAt(int nRow, int nCol, CPoint point) const {
  if (m_pDiagram == nullptr || GetSafeHwnd() == nullptr) return -1;
  const CString strText =
      m_pDiagram->GetCells().GetValue(nRow, query_grid_editor::IsFilterRow(nRow) ? 0 : nCol);
  if (strText.IsEmpty()) return -1;
  CPoint client = point;
  ScreenToClient(&client);
  const int x = client.x - (GetCellRect(nRow, nCol).left + query_grid_editor::kTextIndent);
  CClientDC dc(const_cast<KcQueryMainGridCtrl*>(this));
  CFont* pOld = dc.SelectObject(KcUtils::GetDefaultUIFont());
  int nStart = 0;
  int nBefore = 0;
  int nFound = -1;
  for (const int nEnd : query_grid_editor::CharacterEnds(strText)) {
    // Measured from the start of the text each time, not summed by character. If the first two
    // characters end at 10 and 20 pixels, x 12 lies before the second one's middle (15) and gives
    // its start; x 16 goes on to the third.
    const int nAfter = dc.GetTextExtent(strText.Left(nEnd)).cx;
    // The character under the point is the one whose middle lies past it.
    if (x < (nBefore + nAfter) / 2) {
      nFound = nStart;
      break;
    }
    nStart = nEnd;
    nBefore = nAfter;
  }
  dc.SelectObject(pOld);
  return nFound;
}

void KcQueryMainGridCtrl::TrackDropPosition(int nRow, int nCol, CPoint point) {
  if (m_pDiagram == nullptr || GetSafeHwnd() == nullptr) return;
  // The columns of a block count as one cell, so moving within the block does not set the cell up
  // again below.
  if (query_grid_editor::IsFilterRow(nRow)) nCol = std::max(1, GetCoveringColumn(nCol));
  if (nRow != m_nDropRow || nCol != m_nDropCol) {
    // Must come before m_nDropRow and m_nDropCol are set, as it puts both back to -1. It also
    // destroys the old caret, so that the next one is made to the new cell's height.
    HideDropCaret();
    // The cell becomes current; the caret shows over its text.
    CancelCurrentCell();
    SetCurrentCell(nRow, nCol);
    CRect client;
    GetClientRect(&client);
    // Scrolled before GetCellRect is asked, because the rectangle depends on the left column.
    m_grid.ScrollToCurrent(client.Width(), client.Height());
    Invalidate(FALSE);
    m_nDropRow = nRow;
    m_nDropCol = nCol;
  }
  const CRect cell = GetCellRect(nRow, nCol);
  const CString strText = m_pDiagram->GetCells().GetValue(nRow, query_grid_editor::IsFilterRow(nRow) ? 0 : nCol);
  const int nIndex = CharIndexAt(nRow, nCol, point);
  CClientDC dc(this);
  CFont* pOld = dc.SelectObject(KcUtils::GetDefaultUIFont());
  // Without an index the caret stands at the end, where DropText will append.
  const int nOffset = dc.GetTextExtent(nIndex >= 0 ? strText.Left(nIndex) : strText).cx;
  dc.SelectObject(pOld);
  if (!m_bDropCaretShown) {
    ::CreateCaret(GetSafeHwnd(), nullptr, 1, std::max(1, cell.Height() - 4));
    ::ShowCaret(GetSafeHwnd());
    m_bDropCaretShown = true;
  }
  m_dropCaretPos = CPoint(cell.left + query_grid_editor::kTextIndent + nOffset, cell.top + 2);
  ::SetCaretPos(m_dropCaretPos.x, m_dropCaretPos.y);
}

void KcQueryMainGridCtrl::HideDropCaret() {
  // With no caret showing nothing happens, not even the deactivation at the end.
  if (!m_bDropCaretShown) return;
  m_bDropCaretShown = false;
  if (GetSafeHwnd() != nullptr) {
    ::HideCaret(GetSafeHwnd());
    ::DestroyCaret();
  }
  // No cell matches -1, so the next TrackDropPosition sets its cell up afresh.
  m_nDropRow = -1;
  m_nDropCol = -1;
  DeactivateCurrentCell();
}

void KcQueryMainGridCtrl::DropText(const CString& strText, int nRow, int nCol, CPoint point) {
  KcQuery* pQuery = m_pDiagram != nullptr ? m_pDiagram->GetQuery() : nullptr;
  if (pQuery == nullptr || strText.IsEmpty()) return;
  const bool bFilter = query_grid_editor::IsFilterRow(nRow);
  if (bFilter) nCol = std::max(1, GetCoveringColumn(nCol));
  const int nStoreCol = bFilter ? 0 : nCol;
  const CString strStored = m_pDiagram->GetCells().GetValue(nRow, nStoreCol);
  CString strNew = strText;
  int nIndex = -1;
  // An empty cell takes the text alone. Appending "T.B" to "a = " gives "a = T.B", and to "a"
  // gives "a T.B" with a space put in. A drop at index 1 of "ab" goes between the letters with no
  // space added.
  if (!strStored.IsEmpty()) {
    nIndex = CharIndexAt(nRow, nCol, point);
    if (nIndex < 0)
      strNew = strStored + (strStored.Right(1) == " " ? "" : " ") + strText;
    else
      strNew = strStored.Left(nIndex) + strText + strStored.Mid(nIndex);
  }
  HideDropCaret();
  // HideDropCaret deactivates the cell only if a caret was showing; this covers a drop without
  // one.
  DeactivateCurrentCell();
  if (strNew != strStored) {
    // The command exists and is undoable before the cell is written. FinishEdit follows the write
    // and comes before the step is recorded.
    auto* command = new KcQDCellEditCmd(pQuery->GetDocument(), pQuery, this, nRow, nCol);
    command->EnableUndo();
    m_pDiagram->GetCells().SetValue(nRow, nStoreCol, strNew);
    if (command->Do()) {
      command->FinishEdit();
      if (m_pView != nullptr) m_pView->RecordCommand(command);
    }
    command->Release();
  }
  ActivateCell(nRow, nCol);
  // The editor's caret after the dropped text (at the end when appended).
  if (KcQueryGridCellEdit* pEditor = GetCellEditor()) {
    // A text of 3 bytes inserted at 4 leaves the caret at 7.
    const int nCaret = nIndex >= 0 ? nIndex + strText.GetLength() : pEditor->GetWindowTextLength();
    pEditor->SetSel(nCaret, nCaret);
    // From here Left, Right, Home and End move within the text instead of leaving the cell.
    m_bCaretKeys = true;
  }
}

// ---------------------------------------------------------- KcQueryGridCellEdit

IMPLEMENT_DYNAMIC(KcQueryGridCellEdit, CEdit)

BEGIN_MESSAGE_MAP(KcQueryGridCellEdit, CEdit)
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

bool KcQueryGridCellEdit::CreateIn(KcQueryMainGridCtrl* pGrid) {
  m_pGrid = pGrid;
  // The window is made once and used again; CloseEditor only hides it.
  if (GetSafeHwnd() != nullptr) return true;
  if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr) return false;
  // Made without WS_VISIBLE and without a size; StartEditor places and shows it.
  if (!Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), pGrid, m_nId)) return false;
  SetFont(KcUtils::GetDefaultUIFont(), FALSE);
  return true;
}

void KcQueryGridCellEdit::SetTextQuietly(const CString& strText) {
  // A single-line edit control sends EN_CHANGE while SetWindowText is still running, so the flag
  // is needed only around that call. OnChange reads it and keeps such changes from the grid.
  m_bSettingText = true;
  SetWindowText(strText);
  m_bSettingText = false;
}

void KcQueryGridCellEdit::StartEditor(const CRect& rect, const CString& strText) {
  SetTextQuietly(strText);
  // Placing the window does not move the focus; StartCellEditor does that when asked to.
  SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  const int nLength = GetWindowTextLength();
  if (m_bSelectAll)
    SetSel(0, -1);
  else
    SetSel(nLength, nLength);
}

bool KcQueryGridCellEdit::HasSelection() const {
  int nStart = 0;
  int nEnd = 0;
  GetSel(nStart, nEnd);
  return nStart != nEnd;
}

void KcQueryGridCellEdit::OnChange() {
  if (!m_bSettingText && m_pGrid != nullptr) m_pGrid->OnEditorChanged();
}

void KcQueryGridCellEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // True means the grid has used the key, and the edit control must not act on it as well.
  if (m_pGrid != nullptr && m_pGrid->HandleEditorKey(nChar)) return;
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

// The character is already queued when OnKeyDown runs, so a key the grid has used still arrives
// here and has to be dropped a second time.
void KcQueryGridCellEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Enter, Escape and Tab were the grid's keys.
  if (nChar == VK_RETURN || nChar == VK_ESCAPE || nChar == VK_TAB) return;
  if (nChar == VK_BACK && m_pGrid != nullptr && m_pGrid->TakeBackspaceChar()) return;
  CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void KcQueryGridCellEdit::OnLButtonDown(UINT nFlags, CPoint point) {
  // A click into the text puts the caret there: the arrows move it now.
  if (m_pGrid != nullptr) m_pGrid->SetCaretKeys(true);
  CEdit::OnLButtonDown(nFlags, point);
}

void KcQueryGridCellEdit::OnRButtonUp(UINT nFlags, CPoint point) {
  CEdit::OnRButtonUp(nFlags, point);
  if (m_pGrid == nullptr) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  m_pGrid->ShowCellMenu(screen);
}

void KcQueryMainGridCtrl::ShowCellMenu(CPoint screen) {
  if (m_pView != nullptr)
    if (CFrameWnd* pFrame = m_pView->GetParentFrame()) pFrame->ActivateFrame();
  // The query cell's popup.
  ShowDesignerMenu(IDR_QD_GRID_MENU, 1, screen);
}

void KcQueryGridCellEdit::OnSetFocus(CWnd* pOldWnd) {
  CEdit::OnSetFocus(pOldWnd);
  if (m_pGrid != nullptr) m_pGrid->ActivateOwnView();
}

void KcQueryGridCellEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  if (m_pGrid != nullptr) m_pGrid->FocusLeaving(pNewWnd != nullptr ? pNewWnd->GetSafeHwnd() : nullptr);
}

void KcQueryMainGridCtrl::OnKillFocus(CWnd* pNewWnd) {
  KcGridWnd::OnKillFocus(pNewWnd);
  FocusLeaving(pNewWnd != nullptr ? pNewWnd->GetSafeHwnd() : nullptr);
}

// Called when the grid or its editor loses the focus, so a move between the two must be told apart
// from a real departure. Null counts as leaving. The list window is not a child of the grid, so it
// would close itself if it ever took the focus.
void KcQueryMainGridCtrl::FocusLeaving(HWND hNewFocus) {
  // The focus going elsewhere than the grid or its editor closes the list.
  if (hNewFocus != nullptr && (hNewFocus == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), hNewFocus))) return;
  CloseDropList();
}

// Makes a dialog's keyboard handling leave keys such as Enter, Escape and the arrows to the
// editor, so that they reach HandleEditorKey.
UINT KcQueryGridCellEdit::OnGetDlgCode() { return CEdit::OnGetDlgCode() | DLGC_WANTALLKEYS; }

// ------------------------------------------------ the grid's editors

KcQueryMainGridCtrl::~KcQueryMainGridCtrl() {
  // The list is a pop-up: it outlives the grid's window otherwise.
  CloseDropList();
  // Released directly, because DropPendingCellEdit does nothing while m_bSuppressCommands is set.
  if (m_pPendingEdit != nullptr) m_pPendingEdit->Release();
  m_pPendingEdit = nullptr;
}

// Null for a cell type without an editor. The editor returned may have no window yet, so CreateIn
// must be called before it is used.
KcQueryGridCellEdit* KcQueryMainGridCtrl::EditorOfCurrentCell() {
  switch (GetCellControl(static_cast<int>(m_grid.GetCurrentRow()), m_grid.GetCurrentCol())) {
    case KcQueryGridComboBox::kDropDownType: return &m_comboBox.GetEdit();
    case KcQueryGridComboBox::kEditType: return &m_editBox;
    default: return nullptr;
  }
}

// A cell 100 by 20 at the origin gives left 2, top 2, right 97, bottom 17, and a drop-down cell
// also leaves room for its button. The last two checks keep a very narrow or low cell from giving
// a negative size.
CRect KcQueryMainGridCtrl::GetEditorRect() const {
  CRect rect = GetCellRect(static_cast<int>(m_grid.GetCurrentRow()), m_grid.GetCurrentCol());
  // Inside the cell's lines and its frame.
  rect.DeflateRect(query_grid_editor::kFrameWidth, query_grid_editor::kFrameWidth,
                   query_grid_editor::kFrameWidth + 1, query_grid_editor::kFrameWidth + 1);
  if (GetCellControl(static_cast<int>(m_grid.GetCurrentRow()), m_grid.GetCurrentCol()) ==
      KcQueryGridComboBox::kDropDownType)
    rect.right -= kDropButtonWidth;
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
  return rect;
}

// Opens the editor over the current cell. If one is already open its text is left alone, and only
// the caret keys and the focus are seen to. bCaretKeys can turn the caret keys on but not off;
// CloseEditor does that.
bool KcQueryMainGridCtrl::StartCellEditor(bool bFocus, bool bCaretKeys) {
  if (!HasEditableCell() || GetSafeHwnd() == nullptr) return false;
  if (m_pEditor == nullptr) {
    KcQueryGridCellEdit* pEditor = EditorOfCurrentCell();
    if (pEditor == nullptr || !pEditor->CreateIn(this)) return false;
    const int nRow = static_cast<int>(m_grid.GetCurrentRow());
    const CString strStored =
        m_pDiagram->GetCells().GetValue(nRow, query_grid_editor::IsFilterRow(nRow) ? 0 : m_grid.GetCurrentCol());
    m_pEditor = pEditor;
    m_bEditorModified = false;
    // A new entry: whatever was pending belongs to no cell now.
    DropPendingCellEdit();
    m_pEditor->StartEditor(GetEditorRect(), strStored);
  }
  if (bCaretKeys) m_bCaretKeys = true;
  if (bFocus && ::GetFocus() != m_pEditor->GetSafeHwnd()) m_pEditor->SetFocus();
  Invalidate(FALSE);
  return true;
}

void KcQueryMainGridCtrl::CloseEditor() {
  KcQueryGridCellEdit* pEditor = m_pEditor;
  // Cleared before the window is touched: hiding it and moving the focus can send messages back
  // into the grid, which must then find no open editor.
  m_pEditor = nullptr;
  m_bEditorModified = false;
  m_bCaretKeys = false;
  if (pEditor == nullptr || pEditor->GetSafeHwnd() == nullptr) return;
  // Asked before the window is hidden, so that the grid takes the keyboard only if the editor had
  // it.
  const bool bHadFocus = ::GetFocus() == pEditor->GetSafeHwnd();
  pEditor->ShowWindow(SW_HIDE);
  pEditor->SetTextQuietly(CString());
  if (bHadFocus) SetFocus();
  Invalidate(FALSE);
}

// Puts a text into the editor without starting a pending step. bModified decides whether
// StoreCurrentCell will store it or just close the editor.
void KcQueryMainGridCtrl::ShowEntry(const CString& strText, bool bModified) {
  if (!StartCellEditor(false, false)) return;
  m_pEditor->SetTextQuietly(strText);
  m_pEditor->SetSel(0, -1);
  m_bEditorModified = bModified;
}

// The text as typed while an editor is open, otherwise the stored one; empty when no cell can be
// edited.
CString KcQueryMainGridCtrl::GetEditorText() const {
  if (!HasEditableCell()) return CString();
  if (m_pEditor != nullptr) {
    CString strText;
    m_pEditor->GetWindowText(strText);
    return strText;
  }
  const int nRow = static_cast<int>(m_grid.GetCurrentRow());
  return m_pDiagram->GetCells().GetValue(nRow, query_grid_editor::IsFilterRow(nRow) ? 0 : m_grid.GetCurrentCol());
}

void KcQueryMainGridCtrl::SetEditorText(const CString& strText) {
  if (!StartCellEditor(false, false)) return;
  // Set quietly and then reported once by OnEditorChanged below, when the caret is in place. The
  // text counts as typed, so it gets a pending step and is stored with the cell.
  m_pEditor->SetTextQuietly(strText);
  const int nLength = m_pEditor->GetWindowTextLength();
  m_pEditor->SetSel(nLength, nLength);
  OnEditorChanged();
}

void KcQueryMainGridCtrl::OnEditorChanged() {
  if (m_pEditor == nullptr || m_bSuppressCommands) return;
  m_bEditorModified = true;
  const int nRow = static_cast<int>(m_grid.GetCurrentRow());
  const int nCol = m_grid.GetCurrentCol();
  // The first change of an entry starts the step; later ones only replace its new text. A pending
  // step that belongs to another cell is left alone.
  if (m_pPendingEdit != nullptr && m_pPendingEdit->IsCell(nRow, nCol)) {
    const CString strText = GetEditorText();
    if (strText != m_pPendingEdit->GetNewText()) SetPendingEditText(strText);
    return;
  }
  if (m_pPendingEdit == nullptr) StartPendingCellEdit(nRow, nCol);
}

void KcQueryMainGridCtrl::StartPendingCellEdit(int nRow, int nCol) {
  KcQuery* pQuery = m_pDiagram != nullptr ? m_pDiagram->GetQuery() : nullptr;
  if (pQuery == nullptr || m_bSuppressCommands || m_pPendingEdit != nullptr) return;
  auto* command = new KcQDCellEditCmd(pQuery->GetDocument(), pQuery, this, nRow, nCol);
  if (!command->EnableUndo()) {
    command->Release();
    return;
  }
  // Set before Do, so that a change of text arriving meanwhile finds this step instead of starting
  // a second one. On success the reference from new stays with m_pPendingEdit until
  // DropPendingCellEdit or the destructor releases it.
  m_pPendingEdit = command;
  // Done at once: the step is in the undo list while the entry is typed.
  if (!command->Do() || !RecordStep(command)) {
    m_pPendingEdit = nullptr;
    command->Release();
  }
}

// Only lets go of the step, which stays in the undo list. CancelCurrentCell takes it out of the
// list first, while this reference still keeps it alive.
void KcQueryMainGridCtrl::DropPendingCellEdit() {
  if (m_bSuppressCommands || m_pPendingEdit == nullptr) return;
  KcQDCellEditCmd* command = m_pPendingEdit;
  m_pPendingEdit = nullptr;
  command->Release();
}

void KcQueryMainGridCtrl::FinishPendingCellEdit() {
  if (m_pPendingEdit == nullptr) return;
  m_pPendingEdit->FinishEdit();
  DropPendingCellEdit();
}

void KcQueryMainGridCtrl::SetPendingEditText(const CString& strText) {
  if (m_pPendingEdit != nullptr) m_pPendingEdit->SetNewText(strText);
}

void KcQueryMainGridCtrl::SetPendingEditOldText(const CString& strText) {
  if (m_pPendingEdit != nullptr) m_pPendingEdit->SetOldText(strText);
}

void KcQueryMainGridCtrl::CancelCurrentCell() {
  CloseDropList();
  if (m_pPendingEdit != nullptr && !m_bSuppressCommands) {
    // The entry was never stored: its step leaves the undo list.
    if (m_pView != nullptr) m_pView->GetUndoMgr().RemoveCommand(m_pPendingEdit);
    DropPendingCellEdit();
  }
  CloseEditor();
}

bool KcQueryMainGridCtrl::CommitCurrentCell() {
  // While this is set, RejectEntry keeps a refused text in the editor.
  m_bCommitting = true;
  const bool bStored = StoreCurrentCell();
  m_bCommitting = false;
  return bStored;
}

bool KcQueryMainGridCtrl::StoreBeforeMove(int nRow, int nCol) {
  // Going to another cell makes RejectEntry keep a refused text. A move that ends on the same cell
  // does not set the mark.
  if (nRow != m_grid.GetCurrentRow() || nCol != m_grid.GetCurrentCol()) m_nCellChanged = 1;
  return StoreCurrentCell();
}

// There are two ways to refuse. When the cell is being left, Enter was pressed or the entry is
// being committed, the text stays, selected, and the result is false. Otherwise the editor is
// emptied without counting as a change and the result is true.
bool KcQueryMainGridCtrl::RejectEntry(KcQueryGridCellEdit* pEditor) {
  if (m_nCellChanged != 0 || m_bEnterPressed || m_bCommitting) {
    if (pEditor != nullptr && pEditor->GetSafeHwnd() != nullptr) pEditor->SetSel(0, -1);
    return false;
  }
  if (pEditor != nullptr && pEditor->GetSafeHwnd() != nullptr) pEditor->SetTextQuietly(CString());
  return true;
}

bool KcQueryMainGridCtrl::StoreCurrentCell() {
  CloseDropList();
  if (m_pEditor == nullptr || m_pDiagram == nullptr) return true;
  // An entry that was opened but not changed is closed without ApplyEntry, so merely visiting a
  // cell stores nothing.
  if (!m_bEditorModified) {
    CloseEditor();
    return true;
  }
  const int nRow = static_cast<int>(m_grid.GetCurrentRow());
  const int nCol = m_grid.GetCurrentCol();
  const CString strEntry = GetEditorText();
  // A refused entry stays in the cell, selected (RejectEntry).
  if (!ApplyEntry(nRow, nCol, strEntry)) return false;
  // Stored: the pending step takes the cells as the rules left them.
  FinishPendingCellEdit();
  CloseEditor();
  SyncFromDiagram();
  return true;
}

bool KcQueryMainGridCtrl::TakeBackspaceChar() {
  // Answers once: reading clears the flag, so one key press swallows at most one character.
  const bool bTaken = m_bBackspaceTaken;
  m_bBackspaceTaken = false;
  return bTaken;
}

bool KcQueryMainGridCtrl::HandleEditorKey(UINT nChar) {
  // A mark left by an earlier press must not swallow the character of a later Backspace.
  m_bBackspaceTaken = false;
  // Enter was the last key, or another one is.
  m_bEnterPressed = nChar == VK_RETURN;
  if (HandleDropListKey(nChar)) return true;
  const bool bCtrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  switch (nChar) {
    case VK_RETURN:
      // Enter stores in place and does not move. The mark makes RejectEntry keep a refused text,
      // and the key is used up either way.
      m_nCellChanged = 1;
      StoreCurrentCell();
      return true;
    case VK_ESCAPE: CancelCurrentCell(); return true;
    case VK_F4: OpenDropList(); return true;
    case VK_F2:
      // The formula bar's field when it shows; else the caret keys.
      if (!FocusFormulaField()) m_bCaretKeys = true;
      return true;
    case VK_UP:
    case VK_DOWN:
      if (nChar == VK_DOWN && (GetKeyState(VK_MENU) & 0x8000) != 0) {
        OpenDropList();
        return true;
      }
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
      // Keys of the text while the editor has the caret keys.
      if (m_bCaretKeys && !bCtrl) return false;
      break;
    case VK_DELETE:
    case VK_BACK: {
      // Selected text goes as one step of its own; else the editor's key.
      const bool bTaken = m_pView != nullptr && m_pView->DeleteCellSelection();
      // Backspace's character must not take one more.
      m_bBackspaceTaken = bTaken && nChar == VK_BACK;
      // When the view deleted nothing, the key goes on to the edit control.
      return bTaken;
    }
    default: return false;
  }
  // Leaving the cell stores the entry first; a refused one keeps the cell.
  int nRow = 0;
  int nCol = 0;
  // The target is worked out before anything moves, because StoreBeforeMove has to know whether
  // the cell will change.
  TargetOfKey(nChar, bCtrl, nRow, nCol);
  // A refusal still uses the key up, so neither the cell nor the caret moves.
  if (!StoreBeforeMove(nRow, nCol)) return true;
  MoveCurrentCell(nChar, bCtrl);
  return true;
}
