// The design grid's current cell as the formula bar's query field sees it:
// its text, an entry given from outside, and the names that may be
// inserted into an expression cell.
#include "client/korbench/query/diagram/query_boxes.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "datapak/query_utilities.h"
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
