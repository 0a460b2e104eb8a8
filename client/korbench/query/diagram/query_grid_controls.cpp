/*
 * Builds the drop-down lists of the design grid's cells and carries out what is picked from them.
 * OpenDropList asks GetChoices for the texts that suit the current cell, narrowed by other cells
 * of the same column, and shows them in a pop-up list window. A click there runs the handler given
 * to CreateBelow, which leads to PickDropListItem; that closes the list and has Pick write the
 * cell and those it implies as one step. The grid keeps the choices and the cell they belong to
 * while the list is open, and an index in the window is an index into those choices.
 */
#include "client/korbench/query/diagram/query_grid_controls.h"

#include <algorithm>

#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_diagram_cmds.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/query_utilities.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook_table.h"

namespace {
namespace query_grid_controls {

const char kNoAggregate[] = "(No Aggregate)";
const char kNotSorted[] = "(not sorted)";
constexpr int kMaxListItems = 8;

// Inserted before the first item greater (code points, case kept).
void InsertSorted(std::vector<KcQueryGridComboBox::Choice>& choices, KcQueryGridComboBox::Choice choice) {
  // Compare minds case, so "Zip" comes before "age". Equal texts are all kept, in the order they
  // were added.
  auto at = std::find_if(choices.begin(), choices.end(), [&](const KcQueryGridComboBox::Choice& item) {
    return item.strText.Compare(choice.strText) > 0;
  });
  choices.insert(at, std::move(choice));
}

// An empty owner cell puts no limit on the boxes; otherwise the owners must be equal, ignoring
// case.
bool OwnerMatches(const CString& strOwnerCell, const KcQueryListBoxInfo* pBox) {
  return strOwnerCell.IsEmpty() || pBox->GetOwner().CompareNoCase(strOwnerCell) == 0;
}

// A table's columns: the top ones as they stand, list columns qualified by
// their delimited parent.
void AddColumns(const KcWorkbookColumnList* pColumns, const CString& strPrefix, bool bKeywords,
                const KcWorkbookTable* pTable, std::vector<KcQueryGridComboBox::Choice>& choices) {
  if (pColumns == nullptr) return;
  for (POSITION position = pColumns->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookColumn* pColumn = pColumns->GetNext(position);
    if (pColumn == nullptr) break;
    CString strName = pColumn->GetName();
    if (!strPrefix.IsEmpty()) KcQueryUtilities::GetDelimitedDbmsIdentifier(strName, bKeywords);
    InsertSorted(choices, {strPrefix + strName, pTable});
    if (pColumn->GetListColumns() != nullptr) {
      CString strParent = strPrefix + strName;
      // With no prefix the name was left plain above, so it is delimited only now that it becomes
      // a parent. A column A with a list column B gives "A" and "A.B"; under the prefix "T." it
      // gives "T.A" and "T.A.B".
      if (strPrefix.IsEmpty()) KcQueryUtilities::GetDelimitedDbmsIdentifier(strParent, bKeywords);
      AddColumns(pColumn->GetListColumns(), strParent + ".", bKeywords, pTable, choices);
    }
  }
}

}  // namespace query_grid_controls
}  // namespace

// ------------------------------------------------------------ KcQueryGridListBox

IMPLEMENT_DYNAMIC(KcQueryGridListBox, CListBox)

BEGIN_MESSAGE_MAP(KcQueryGridListBox, CListBox)
ON_WM_MOUSEMOVE()
ON_WM_MOUSEACTIVATE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

bool KcQueryGridListBox::CreateBelow(CWnd* pGrid, const CRect& cell, int nItems, std::function<void(int)> pick) {
  m_pick = std::move(pick);
  // An empty list is still one item high (18 pixels), three items give 46, and twenty are cut to
  // eight (116) and scroll.
  const int nHeight = std::min(std::max(nItems, 1), query_grid_controls::kMaxListItems) * 14 + 4;
  CRect rect(cell.left + 1, cell.bottom, cell.right - 1, cell.bottom + nHeight);
  // The list is a pop-up and no child of the grid, so its place must be in screen coordinates.
  pGrid->ClientToScreen(&rect);
  // A pop-up, as a combo box's list: a child would be cut off by the pane.
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "LISTBOX", "", WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, rect,
                pGrid, 0))
    return false;
  ::SetWindowLongPtrA(m_hWnd, GWLP_ID, kListId);
  SetFont(KcUtils::GetDefaultUIFont(), FALSE);
  return true;
}

int KcQueryGridListBox::ItemAtPoint(CPoint point) const {
  // The items from the top visible one, until one starts below the client
  // area.
  CRect client;
  GetClientRect(&client);
  // While the mouse is captured, moves and releases arrive from outside the list too; those name
  // no item.
  if (!client.PtInRect(point)) return -1;
  for (int nIndex = GetTopIndex(); nIndex < GetCount(); ++nIndex) {
    CRect item;
    if (GetItemRect(nIndex, &item) == LB_ERR || item.top >= client.bottom) break;
    if (item.PtInRect(point)) return nIndex;
  }
  return -1;
}

void KcQueryGridListBox::OnMouseMove(UINT nFlags, CPoint point) {
  // The item under the pointer is selected before any click.
  const int nIndex = ItemAtPoint(point);
  // Blank space below the last item leaves the selection as it was.
  if (nIndex >= 0 && GetCurSel() != nIndex) SetCurSel(nIndex);
  CListBox::OnMouseMove(nFlags, point);
}

// Without this a click would activate the pop-up and take the focus from the cell's editor, and
// FocusLeaving would close the list before the release could pick. The press itself is still
// delivered.
int KcQueryGridListBox::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

// The base class is not called, because a list box takes the focus on a press. The capture brings
// the release here even when the pointer has left the list by then.
void KcQueryGridListBox::OnLButtonDown(UINT, CPoint point) {
  const int nIndex = ItemAtPoint(point);
  if (nIndex >= 0) SetCurSel(nIndex);
  SetCapture();
}

void KcQueryGridListBox::OnLButtonUp(UINT, CPoint point) {
  if (GetCapture() == this) ::ReleaseCapture();
  // The item under the release counts, not the one pressed: press on item 2, let go on item 5, and
  // 5 is picked. Let go off the items and the list stays open.
  const int nIndex = ItemAtPoint(point);
  if (m_pick && nIndex >= 0) {
    SetCurSel(nIndex);
    // The pick closes the list: the handler is kept until it returns.
    const std::function<void(int)> pick = m_pick;
    pick(nIndex);
  }
}

// ----------------------------------------------------------- KcQueryGridComboBox

UINT KcQueryGridComboBox::GetCellType(int nRow) {
  switch (nRow) {
    case KcQueryDiagramObj::kFieldRow:
    case KcQueryDiagramObj::kTableRow:
    case KcQueryDiagramObj::kOwnerRow:
    case KcQueryDiagramObj::kAggregateRow:
    case KcQueryDiagramObj::kSortRow:
    case KcQueryDiagramObj::kKeySequenceRow: return kDropDownType;
    case KcQueryDiagramObj::kDisplayNameRow:
    case KcQueryDiagramObj::kRowFilterRow:
    case KcQueryDiagramObj::kGroupFilterRow: return kEditType;
    default: return 0;
  }
}

std::vector<KcQueryGridComboBox::Choice> KcQueryGridComboBox::GetChoices(int nRow, int nCol) const {
  using namespace query_grid_controls;
  std::vector<Choice> choices;
  KcQueryDiagramObj* pDiagram = m_pGrid->GetDiagram();
  if (pDiagram == nullptr) return choices;
  const KcQueryGridCells& cells = pDiagram->GetCells();
  // A hidden row reads as empty.
  const auto cell = [&](int nAt) {
    return m_pGrid->IsRowHidden(nAt) ? CString() : cells.GetValue(nAt, nCol);
  };
  const CString strOwner = cell(KcQueryDiagramObj::kOwnerRow);
  KcQueryListBoxInfoList& boxes = pDiagram->GetBoxes();
  KcQuery* pQuery = pDiagram->GetQuery();
  const bool bKeywords = pQuery != nullptr && pQuery->IsKeywordSensitiveDbms();
  switch (nRow) {
    case KcQueryDiagramObj::kFieldRow: {
      // A table cell that names a box narrows the list to that box, with plain column names. If
      // the owner cell disagrees with the box the list stays empty, since the break leaves the
      // switch either way.
      const KcQueryListBoxInfo* pNamed = boxes.FindByAlias(cell(KcQueryDiagramObj::kTableRow));
      if (pNamed != nullptr) {
        const KcWorkbookTable* pTable = pNamed->GetTable();
        if (pTable != nullptr && (strOwner.IsEmpty() || pNamed->GetOwner().CompareNoCase(strOwner) == 0))
          AddColumns(const_cast<KcWorkbookTable*>(pTable)->GetColumns(), CString(), bKeywords, pTable, choices);
        break;
      }
      // No box goes by the table cell's name, so the columns of every box that fits the owner are
      // offered, each behind its delimited alias, which Pick can split off again.
      const int nRule = pDiagram->GetAliasRule();
      for (POSITION position = boxes.GetHeadPosition(); position != nullptr;) {
        const KcQueryListBoxInfo* pBox = boxes.GetNext(position);
        if (!OwnerMatches(strOwner, pBox) || pBox->GetTable() == nullptr) continue;
        CString strPrefix = pBox->GetAlias();
        KcQueryUtilities::GetDelimitedDbmsIdentifier(strPrefix, bKeywords, nRule);
        AddColumns(pBox->GetTable()->GetColumns(), strPrefix + ".", bKeywords, pBox->GetTable(), choices);
      }
      break;
    }
    case KcQueryDiagramObj::kTableRow:
      for (POSITION position = boxes.GetHeadPosition(); position != nullptr;) {
        const KcQueryListBoxInfo* pBox = boxes.GetNext(position);
        if (OwnerMatches(strOwner, pBox)) InsertSorted(choices, {pBox->GetAlias(), pBox->GetTable()});
      }
      break;
    case KcQueryDiagramObj::kOwnerRow:
      for (POSITION position = boxes.GetHeadPosition(); position != nullptr;) {
        const CString strBoxOwner = boxes.GetNext(position)->GetOwner();
        // Owners are listed once, ignoring case: after "DBO" a later "dbo" is left out and the
        // first spelling stays.
        if (std::none_of(choices.begin(), choices.end(),
                         [&](const Choice& item) { return item.strText.CompareNoCase(strBoxOwner) == 0; }))
          InsertSorted(choices, {strBoxOwner, nullptr});
      }
      break;
    case KcQueryDiagramObj::kAggregateRow: {
      KcWorkbookAggregateList& aggregates = pDiagram->GetAggregates();
      for (POSITION position = aggregates.GetHeadPosition(); position != nullptr;)
        if (const KcWorkbookAggregate* pAggregate = aggregates.GetNext(position))
          InsertSorted(choices, {pAggregate->GetDisplayText(), nullptr});
      // Appended, not sorted in: its parenthesis would put it ahead of names that begin with a
      // letter.
      choices.push_back({kNoAggregate, nullptr});
      break;
    }
    case KcQueryDiagramObj::kSortRow:
      for (const char* text : {"ascending", "descending", kNotSorted}) choices.push_back({text, nullptr});
      break;
    case KcQueryDiagramObj::kKeySequenceRow:
      // A count of three gives 1, 2, 3, (not sorted); a count of zero gives (not sorted) alone.
      for (int nNumber = 1; nNumber <= m_pGrid->CountSortableColumns(nCol); ++nNumber) {
        CString strNumber;
        strNumber.Format("%d", nNumber);
        choices.push_back({strNumber, nullptr});
      }
      choices.push_back({kNotSorted, nullptr});
      break;
    default: break;
  }
  return choices;
}

int KcQueryGridComboBox::FindPrefix(const std::vector<Choice>& choices, const CString& strText) {
  // An empty text begins every item and so finds item 0, unless the list is empty. "des" finds
  // "descending".
  for (size_t nIndex = 0; nIndex < choices.size(); ++nIndex)
    if (choices[nIndex].strText.GetLength() >= strText.GetLength() &&
        choices[nIndex].strText.Left(strText.GetLength()).CompareNoCase(strText) == 0)
      return static_cast<int>(nIndex);
  return -1;
}

bool KcQueryGridComboBox::Pick(int nRow, int nCol, const Choice& choice) {
  using namespace query_grid_controls;
  KcQueryDiagramObj* pDiagram = m_pGrid->GetDiagram();
  KcQuery* pQuery = pDiagram != nullptr ? pDiagram->GetQuery() : nullptr;
  if (pQuery == nullptr) return false;
  KcQueryGridCells& cells = pDiagram->GetCells();
  m_pGrid->DeactivateCurrentCell();
  // The command is made ready before the first cell is written and done after the last one, so any
  // new write belongs between EnableUndo and Do.
  auto* command = new KcQDGenericGridCmd(pQuery->GetDocument(), pQuery, IDS_CMD_EDIT_CELL);
  command->EnableUndo();
  CString strText = choice.strText;
  bool bAccepted = true;
  switch (nRow) {
    case KcQueryDiagramObj::kFieldRow:
      // With no table in the column the choice is taken as qualified: "T1.Price" puts Price in the
      // field cell, T1 in the table cell and the table's owner in the owner cell, all without
      // delimiters. A text that cannot be split leaves both names empty.
      if (cells.GetValue(KcQueryDiagramObj::kTableRow, nCol).IsEmpty()) {
        CString strTable;
        CString strColumn;
        if (!KcQueryUtilities::ParseText(choice.strText, strTable, strColumn)) strTable.Empty(), strColumn.Empty();
        KcQueryUtilities::RemoveDelimiters(strColumn);
        KcQueryUtilities::RemoveDelimiters(strTable);
        strText = strColumn;
        cells.SetValue(KcQueryDiagramObj::kTableRow, nCol, strTable);
        if (choice.pTable != nullptr)
          cells.SetValue(KcQueryDiagramObj::kOwnerRow, nCol, choice.pTable->GetOwnerDirect());
      }
      cells.SetValue(KcQueryDiagramObj::kDisplayNameRow, nCol, pDiagram->MakeDisplayName(nCol, strText, CString()));
      break;
    case KcQueryDiagramObj::kTableRow:
      // An owner already in the cell is not overwritten.
      if (cells.GetValue(KcQueryDiagramObj::kOwnerRow, nCol).IsEmpty() && choice.pTable != nullptr)
        cells.SetValue(KcQueryDiagramObj::kOwnerRow, nCol, choice.pTable->GetOwnerDirect());
      break;
    case KcQueryDiagramObj::kAggregateRow:
      // The list's words for "none" stand for an empty cell, so they are emptied before other
      // cells are brought into line; the sort and key rows do the same.
      if (strText == kNoAggregate) strText.Empty();
      m_pGrid->UpdateDisplayNameForAggregate(strText, nCol);
      break;
    case KcQueryDiagramObj::kSortRow:
      if (strText == kNotSorted) strText.Empty();
      m_pGrid->SyncKeySequence(strText, nCol);
      break;
    case KcQueryDiagramObj::kKeySequenceRow:
      if (strText == kNotSorted) strText.Empty();
      // The only row here whose choice can be refused. The cell is then not written and the step
      // neither done nor recorded, but the grid is still synced and the cell activated again.
      bAccepted = m_pGrid->ApplyKeySequence(nCol, strText);
      if (!bAccepted) KcUtils::KorMessageBox(LoadStudioString(IDS_QD_UNEXPECTED_ERROR), AfxGetAppName(), MB_OK | MB_ICONSTOP);
      break;
    default: break;
  }
  if (bAccepted) cells.SetValue(nRow, nCol, strText);
  m_pGrid->SyncFromDiagram();
  const bool bDone = bAccepted && command->Do() && m_pGrid->RecordStep(command);
  // Gives up the reference that came with new, whether or not the step was done.
  command->Release();
  m_pGrid->ActivateCell(nRow, nCol);
  return bDone;
}

// ------------------------------------------------- the grid's drop-down lists

bool KcQueryMainGridCtrl::IsDropListOpen() const { return m_dropList.GetSafeHwnd() != nullptr; }

bool KcQueryMainGridCtrl::OpenDropList() {
  if (!HasEditableCell() || IsDropListOpen()) return false;
  const int nRow = static_cast<int>(m_grid.GetCurrentRow());
  const int nCol = m_grid.GetCurrentCol();
  if (GetCellControl(nRow, nCol) != KcQueryGridComboBox::kDropDownType) return false;
  // The window must keep this order, so the list box must not get LBS_SORT, which would make
  // AddString reorder the items.
  m_choices = m_comboBox.GetChoices(nRow, nCol);
  if (!m_dropList.CreateBelow(this, GetCellRect(nRow, nCol), static_cast<int>(m_choices.size()),
                              [this](int nIndex) { PickDropListItem(nIndex); }))
    return false;
  for (const KcQueryGridComboBox::Choice& choice : m_choices) m_dropList.AddString(choice.strText);
  // When nothing begins with the cell's text, -1 clears the selection.
  m_dropList.SetCurSel(KcQueryGridComboBox::FindPrefix(m_choices, GetEditorText()));
  // Shown without being activated, so the editor keeps the focus.
  m_dropList.ShowWindow(SW_SHOWNA);
  m_nListRow = nRow;
  m_nListCol = nCol;
  return true;
}

void KcQueryMainGridCtrl::CloseDropList() {
  if (IsDropListOpen()) m_dropList.DestroyWindow();
  m_choices.clear();
}

bool KcQueryMainGridCtrl::PickDropListItem(int nIndex) {
  if (!IsDropListOpen() || nIndex < 0 || nIndex >= static_cast<int>(m_choices.size())) return false;
  // A copy, not a reference: CloseDropList empties m_choices before Pick uses the choice.
  const KcQueryGridComboBox::Choice choice = m_choices[static_cast<size_t>(nIndex)];
  const int nRow = m_nListRow;
  const int nCol = m_nListCol;
  CloseDropList();
  return m_comboBox.Pick(nRow, nCol, choice);
}
