// The design grid's current cell as the formula bar's query field sees it:
// its text, an entry given from outside, and the names that may be
// inserted into an expression cell.
#include <algorithm>

#include "client/korbench/query/diagram/query_boxes.h"
#include "client/korbench/query/diagram/query_diagram_cmds.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "datapak/query_utilities.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/window_dcs.h"
#include "sqlmodel/query_param.h"
#include "workbook/workbook_table.h"

namespace {
namespace query_grid_editor {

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
    KcQueryUtilities::GetDelimitedDbmsIdentifier(strName, bKeywords, nRule);
    names.push_back(strPrefix + strName);
    if (pColumn->GetListColumns() != nullptr)
      AddColumnNames(pColumn->GetListColumns(), strPrefix + strName + ".", bKeywords, nRule, names);
  }
}

// Where the text of a cell begins inside its rectangle (as painted).
constexpr int kTextIndent = 3;

// The byte offsets where the UTF-8 characters of the text end.
std::vector<int> CharacterEnds(const CString& strText) {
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

bool KcQueryMainGridCtrl::HasEditableCell() const {
  const long nRow = m_grid.GetCurrentRow();
  return m_pDiagram != nullptr && nRow >= 1 && nRow <= KcQueryDiagramObj::kGridRows && m_grid.GetCurrentCol() >= 1 &&
         m_grid.GetCurrentCol() <= m_grid.GetColCount();
}

CString KcQueryMainGridCtrl::GetEditorText() const {
  if (!HasEditableCell()) return CString();
  if (m_bEditing) return m_strEdit;
  const int nRow = static_cast<int>(m_grid.GetCurrentRow());
  return m_pDiagram->GetCells().GetValue(nRow, query_grid_editor::IsFilterRow(nRow) ? 0 : m_grid.GetCurrentCol());
}

void KcQueryMainGridCtrl::SetEditorText(const CString& strText) {
  if (!HasEditableCell()) return;
  m_bEditing = true;
  m_strEdit = strText;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

bool KcQueryMainGridCtrl::IsExpressionCell(bool* pGroupFilter) const {
  if (!HasEditableCell()) return false;
  const long nRow = m_grid.GetCurrentRow();
  if (pGroupFilter != nullptr) *pGroupFilter = nRow == KcQueryDiagramObj::kGroupFilterRow;
  return nRow == KcQueryDiagramObj::kFieldRow || query_grid_editor::IsFilterRow(static_cast<int>(nRow));
}

bool KcQueryMainGridCtrl::GetInsertableNames(std::vector<CString>* pNames) const {
  if (!IsExpressionCell()) return false;
  if (pNames == nullptr) return true;
  KcQuery* pQuery = m_pDiagram->GetQuery();
  const bool bKeywords = pQuery != nullptr && pQuery->IsKeywordSensitiveDbms();
  const int nRule = m_pDiagram->GetNameRule();
  const KcQueryListBoxInfoList& boxes = m_pDiagram->GetBoxes();
  for (POSITION position = boxes.GetHeadPosition(); position != nullptr;) {
    const KcQueryListBoxInfo* pBox = boxes.GetNext(position);
    CString strPrefix = pBox->GetAlias();
    KcQueryUtilities::GetDelimitedDbmsIdentifier(strPrefix, bKeywords, nRule);
    if (KcWorkbookTable* pTable = pBox->GetTable())
      query_grid_editor::AddColumnNames(pTable->GetColumns(), strPrefix + ".", bKeywords, nRule, *pNames);
  }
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
  for (int nAt = 0; nAt <= nRow && nAt <= KcQueryDiagramObj::kGridRows; ++nAt) {
    if (self->IsRowHidden(nAt)) continue;
    nHeight = nAt == KcQueryDiagramObj::kGroupFilterRow ? std::max(m_grid.GetRowHeight(nAt), client.bottom - y)
                                                         : m_grid.GetRowHeight(nAt);
    if (nAt < nRow) y += nHeight;
  }
  const int nLeftCol = m_grid.GetLeftCol();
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
    nLast = std::min(m_grid.GetColCount(), GetCoveringColumn(nCol) + kCoverBlock - 1);
  }
  return CRect(columnLeft(nFirst), y, columnLeft(nLast + 1), y + nHeight);
}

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
  if (query_grid_editor::IsFilterRow(nRow)) nCol = std::max(1, GetCoveringColumn(nCol));
  if (nRow != m_nDropRow || nCol != m_nDropCol) {
    HideDropCaret();
    ActivateCell(nRow, nCol);
    m_nDropRow = nRow;
    m_nDropCol = nCol;
  }
  const CRect cell = GetCellRect(nRow, nCol);
  const CString strText = m_pDiagram->GetCells().GetValue(nRow, query_grid_editor::IsFilterRow(nRow) ? 0 : nCol);
  const int nIndex = CharIndexAt(nRow, nCol, point);
  CClientDC dc(this);
  CFont* pOld = dc.SelectObject(KcUtils::GetDefaultUIFont());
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
  if (!m_bDropCaretShown) return;
  m_bDropCaretShown = false;
  if (GetSafeHwnd() != nullptr) {
    ::HideCaret(GetSafeHwnd());
    ::DestroyCaret();
  }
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
  if (!strStored.IsEmpty()) {
    nIndex = CharIndexAt(nRow, nCol, point);
    if (nIndex < 0)
      strNew = strStored + (strStored.Right(1) == " " ? "" : " ") + strText;
    else
      strNew = strStored.Left(nIndex) + strText + strStored.Mid(nIndex);
  }
  HideDropCaret();
  DeactivateCurrentCell();
  if (strNew != strStored) {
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
}
