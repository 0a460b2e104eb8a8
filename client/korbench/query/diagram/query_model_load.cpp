// A query model (parsed from typed SQL, or given whole) turned into the
// diagram's boxes, grid columns and join lines.
#include "client/korbench/query/diagram/query_diagram.h"

#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram_cmds.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/query_utilities.h"
#include "datapak/string_list.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"
#include "sqlmodel/query_model.h"
#include "workbook/workbook.h"
#include "workbook/workbook_table.h"

namespace {

// Returns the button pressed, which LoadFromSql needs for its question about comments.
int TellUser(UINT nString, int nStyle) {
  return KcUtils::KorMessageBox(LoadStudioString(nString), AfxGetAppName(), nStyle | MB_TASKMODAL);
}

CString WithoutNewLines(const CString& strText) {
  CString strResult = strText;
  KcQueryUtilities::RemoveNewLineAndTabCharacters(strResult);
  return strResult;
}

}  // namespace

// The old copies go first, since the new ones are appended and would otherwise stand beside them.
// Pointers to earlier entries are invalid afterwards. Without a catalogue workbook the copies stay
// as they were.
void KcQueryDiagramObj::RefreshCatalogueCopies() {
  auto* pCatalog = m_pQuery != nullptr ? dynamic_cast<KcWorkbookCatalog*>(m_pQuery->GetWorkbook()) : nullptr;
  if (pCatalog == nullptr) return;
  DeleteCatalogueCopies();
  m_datatypes.CopyFrom(*pCatalog->GetDatatypeList());
  for (POSITION position = pCatalog->GetAggregateList()->GetHeadPosition(); position != nullptr;)
    m_aggregates.AddTail(pCatalog->GetAggregateList()->GetNext(position)->Clone());
  for (POSITION position = pCatalog->GetOperatorList()->GetHeadPosition(); position != nullptr;)
    m_operators.AddTail(pCatalog->GetOperatorList()->GetNext(position)->Clone());
}

// The list only wraps the caller's table for ExpandColumns; it is emptied before it goes out of
// scope so that its end cannot affect the table.
void KcQueryDiagramObj::ExpandTableColumns(KcWorkbookTable* pTable) {
  KcWorkbookTableList tables;
  tables.AddTail(pTable);
  ExpandColumns(&tables, &m_datatypes);
  tables.RemoveAll();
}

// The list belongs to the workbook. It is null when there is no query or its workbook is not a
// catalogue, so callers must test it.
KcWorkbookTableList* KcQueryDiagramObj::GetWorkbookTables() const {
  auto* pCatalog = m_pQuery != nullptr ? dynamic_cast<KcWorkbookCatalog*>(m_pQuery->GetWorkbook()) : nullptr;
  return pCatalog != nullptr ? pCatalog->GetTableList() : nullptr;
}

void KcQueryDiagramObj::Clear() {
  // The box windows point at boxes and lines that the load to come may
  // free: they go first and are made again when the page is shown next.
  if (m_pTablesView != nullptr) {
    m_pTablesView->DestroyBoxes();
    m_pTablesView->SetRebuild();
  }
  // The boxes stay in m_boxes, because LoadFromModel matches them with the tables of the new
  // model.
  m_cells.Clear();
  RemoveAllLines();
}

// With null, or the diagram's own model, the load reads m_pQueryModel. Another model takes its
// place for the length of the call, and the diagram's own is deleted; BuildQueryModel makes a new
// one when next needed. A false return can come after boxes and cells have changed, so the diagram
// is then not to be used as loaded.
bool KcQueryDiagramObj::LoadFromModel(KcQueryModel* pGiven) {
  if (pGiven == m_pQueryModel) pGiven = nullptr;  // the diagram's own
  if (pGiven != nullptr && pGiven != m_pQueryModel) {
    delete m_pQueryModel;
    m_pQueryModel = pGiven;
  }
  KcQueryModel* pModel = m_pQueryModel;
  // A caller's model is only borrowed: forgotten however the load ends.
  auto forgetGiven = [&] {
    // If the pointer stayed, a later build would clear, or a later load delete, a model that
    // belongs to the caller.
    if (pGiven != nullptr) m_pQueryModel = nullptr;
  };
  if (pModel == nullptr) return false;
  m_bUniqueResults = pModel->IsUniqueResults() ? 1 : 0;
  m_strMaxRecords = pModel->GetMaxRecords();

  auto* pWorkbook = m_pQuery != nullptr ? dynamic_cast<KcWorkbookCatalog*>(m_pQuery->GetWorkbook()) : nullptr;
  if (pWorkbook == nullptr) {
    forgetGiven();
    return false;
  }
  KcQueryListBoxInfoList newBoxes;
  const KcQueryModelTableList& tables = pModel->GetTableList();
  for (POSITION position = tables.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelTable* pTable = tables.GetNext(position);
    const KcWorkbookTable* pFound = pWorkbook->GetTableList()->FindTable(pTable->GetOwner(), pTable->GetName());
    // A table that the workbook does not have gets no box, and the load goes on.
    if (pFound != nullptr) newBoxes.AddTail(new KcQueryListBoxInfo(this, pFound, pTable->GetAlias()));
  }
  // A box already showing the table stays (its window and place kept) and
  // takes the new alias and table copy.
  for (POSITION position = newBoxes.GetHeadPosition(); position != nullptr;) {
    // Kept before GetNext moves on, because SetAt below needs the place of this box.
    const POSITION newPosition = position;
    KcQueryListBoxInfo* pNew = newBoxes.GetNext(position);
    const POSITION oldPosition = m_boxes.FindSameTable(pNew);
    if (oldPosition == nullptr) continue;
    KcQueryListBoxInfo* pOld = m_boxes.GetAt(oldPosition);
    // The old and new boxes trade places, so the loop that empties m_boxes frees just what is no
    // longer wanted. With boxes A and B and a model of B and C, newBoxes ends as old B and new C,
    // while A and new B are removed. The boxes end in the model's table order.
    newBoxes.SetAt(newPosition, pOld);
    pOld->SetAlias(pNew->GetAlias());
    pOld->SwapTable(*pNew);
    m_boxes.SetAt(oldPosition, pNew);
  }
  while (!m_boxes.IsEmpty()) RemoveBox(m_boxes.GetHead());
  while (!newBoxes.IsEmpty()) m_boxes.AddTail(newBoxes.RemoveHead());

  const KcQueryModelColumnList& columns = pModel->GetColumnList();
  const int nColumns = static_cast<int>(columns.GetCount());
  // The grid must have its size before cells are set. A short select list gets kGridColumns; one
  // that reaches that number gets its own count plus 2.
  ResizeGrid(nColumns < kGridColumns ? kGridColumns : nColumns + 2, kGridRows);
  int nColumn = 0;
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelColumnInfo* pColumn = columns.GetNext(position);
    ++nColumn;
    CString strField = pColumn->GetFieldExpr();
    if (const KcQueryModelAggregate* pAggregate = pColumn->GetAggregateModel()) {
      m_cells.SetValue(kAggregateRow, nColumn, pAggregate->GetDisplayName());
      // The function goes into its own row and only the argument stays as the field, the reverse
      // of what BuildQueryModel does.
      strField = pAggregate->GetArgExpr();
    }
    const CString& strName = pColumn->GetAlias();
    CString strOwner;
    CString strAlias;
    CString strColumnName;
    if (m_boxes.ResolveColumnReference(strField, strOwner, strAlias, strColumnName)) {
      strColumnName = WithoutNewLines(strColumnName);
      // The spelling in the SQL gives way to that of the box and the catalogue, so that later
      // lookups and delimiting start from exact names. A row type's inner column keeps the name it
      // was written with.
      if (const KcQueryListBoxInfo* pBox = m_boxes.FindByAlias(strAlias)) {
        strAlias = pBox->GetAlias();
        strOwner = pBox->GetOwner();
        const KcWorkbookColumn* pFound = pBox->FindColumn(strColumnName);
        if (pFound != nullptr && pFound->GetRowTypeParentColumn() == nullptr) strColumnName = pFound->GetName();
      }
      m_cells.SetValue(kFieldRow, nColumn, strColumnName);
      m_cells.SetValue(kTableRow, nColumn, strAlias);
      m_cells.SetValue(kOwnerRow, nColumn, strOwner);
    } else if (strName.IsEmpty() && strField != "*") {
      forgetGiven();
      return false;
    } else {
      m_cells.SetValue(kFieldRow, nColumn, WithoutNewLines(strField));
    }
    m_cells.SetValue(kDisplayNameRow, nColumn, strName);
    if (const KcQueryModelSort* pSort = pColumn->GetSortModel()) {
      CString strNumber;
      // A sort without a number is written as -1, which BuildQueryModel reads back as no number.
      strNumber.Format("%d", pSort->GetSortNumber());
      m_cells.SetValue(kSortRow, nColumn, pSort->GetSortType());
      m_cells.SetValue(kKeySequenceRow, nColumn, strNumber);
    }
  }
  m_cells.SetValue(kRowFilterRow, 0, WithoutNewLines(pModel->GetRowFilterConstraint()));
  m_cells.SetValue(kGroupFilterRow, 0, WithoutNewLines(pModel->GetGroupingFilterConstraint()));
  // Runs once all the columns are filled, because uniqueness is judged over the whole grid.
  EnsureDisplayNames();
  // The lines come from the row filter text, so that cell must be set first.
  RebuildLines(m_cells.GetValue(kRowFilterRow, 0));
  if (pGiven != nullptr) {
    // Has to come before forgetGiven, while m_pQueryModel still points at the given model.
    LoadModelJoins();
    forgetGiven();
  }
  // Both views are built again from the new diagram when the page shows.
  if (m_pTablesView != nullptr) m_pTablesView->SetRebuild();
  if (m_pGridView != nullptr) m_pGridView->SetReapply();
  return true;
}

// Does nothing while the diagram is valid. The refusals before Clear leave boxes, cells and lines
// as they were, though the model may already be emptied. m_bValidDiagram is set only after a full
// load, so a failed one is tried again at the next call.
bool KcQueryDiagramObj::LoadFromSql() {
  if (m_bValidDiagram != 0) return true;
  KcWorkbookBase* pWorkbook = m_pQuery != nullptr ? m_pQuery->GetWorkbook() : nullptr;
  if (pWorkbook == nullptr) {
    TellUser(IDS_QUERY_DIAGRAM_NO_WORKBOOK, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if (m_pQueryModel != nullptr)
    m_pQueryModel->Clear();
  else
    m_pQueryModel = new KcQueryModel;
  CString strText;
  m_pQuery->GetSqlText(strText);
  KcStringDLP before;
  KcStringDLP after;
  CString strSelect;
  // The neighbouring statements are fetched only to learn whether there are any, and are freed at
  // once. The diagram can show a single statement.
  const bool bSplit = m_pQuery->GetStatements(&before, strSelect, &after);
  const bool bSeveral = bSplit && (!before.IsEmpty() || !after.IsEmpty());
  for (KcStringDLP* pList : {&before, &after})
    while (!pList->IsEmpty()) delete pList->RemoveHead();
  if (bSeveral) {
    TellUser(IDS_QUERY_DIAGRAM_SEVERAL_STATEMENTS, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  strText.Trim();
  // Measured after Trim, so that outer spaces are not taken for comments. If stripping changes the
  // length, the comments would be lost in the diagram, and the user must agree; No is the default
  // button.
  const int nLength = strText.GetLength();
  KcQueryUtilities::StripComments(strText);
  if (strText.GetLength() != nLength &&
      TellUser(IDS_QUERY_DIAGRAM_COMMENTS, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return false;
  if (!m_pQueryModel->BuildQueryModel(m_pQuery->GetDbmsType(), pWorkbook, strText)) {
    TellUser(IDS_QUERY_DIAGRAM_UNKNOWN_FORM, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // The designer's steps name what the rebuild takes away.
  KcQueryDiagramCmd::ForgetStepsOf(m_pQuery);
  Clear();
  // Null makes it read the model just built from the text.
  if (!LoadFromModel(nullptr)) {
    TellUser(IDS_QUERY_DIAGRAM_UNKNOWN_FORM, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  m_bValidDiagram = 1;
  // The typed SQL lacks the adjusted names, so the query leaves SQL mode and the diagram becomes
  // its source. The valid flag is already set, so a call back into LoadFromSql during the
  // notification returns at once.
  if (m_bNamesAdjusted != 0) {
    m_pQuery->SetSqlMode(false);
    m_pQuery->NotifyChanged(this, true, false);
  }
  return true;
}
