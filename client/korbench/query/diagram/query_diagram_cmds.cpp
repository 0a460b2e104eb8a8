#include "client/korbench/query/diagram/query_diagram_cmds.h"

#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/diagram/query_property_dlgs.h"
#include "platform/afx/exceptions.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook_table.h"

// ------------------------------------------------------------ KcQueryDiagramCmd

KcQueryDiagramCmd::KcQueryDiagramCmd(KcProjectDoc* document, KcQuery* query, UINT nameId)
    : KcQueryCmd(document, query, nameId, true) {}

bool KcQueryDiagramCmd::Do() { return KcQueryCmd::Do(); }

bool KcQueryDiagramCmd::Undo() { return KcQueryCmd::Undo(); }

bool KcQueryDiagramCmd::Redo() { return KcQueryCmd::Redo(); }

KcQueryDiagramObj* KcQueryDiagramCmd::GetDiagram() const {
  return GetQuery() != nullptr ? GetQuery()->GetDiagram() : nullptr;
}

KcQueryTablesView* KcQueryDiagramCmd::FindTablesView() const {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  return pDiagram != nullptr ? pDiagram->GetTablesView() : nullptr;
}

KcQueryMainGridCtrl* KcQueryDiagramCmd::FindGridControl() const {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  KcQueryGridView* pView = pDiagram != nullptr ? pDiagram->GetGridView() : nullptr;
  return pView != nullptr ? &pView->GetGrid() : nullptr;
}

KcQueryListBoxInfo* KcQueryDiagramCmd::FindBox(const CString& strAlias) const {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  return pDiagram != nullptr ? pDiagram->GetBoxes().FindByAlias(strAlias) : nullptr;
}

void KcQueryDiagramCmd::NotifyChanged() const {
  if (KcQueryDiagramObj* pDiagram = GetDiagram()) pDiagram->NotifyDesignerChanged();
}

bool KcQueryDiagramCmd::SaveGridState(CString& strState) const {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr) return false;
  strState = pDiagram->GetCells().SaveState();
  return true;
}

bool KcQueryDiagramCmd::RestoreGridState(const CString& strState) const {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  return pDiagram != nullptr && pDiagram->GetCells().RestoreState(strState);
}

// ----------------------------------------------------------- KcQDInsertTableCmd

KcQDInsertTableCmd::KcQDInsertTableCmd(KcProjectDoc* document, KcQuery* query, const KcWorkbookTable* pTable)
    : KcQueryDiagramCmd(document, query, IDS_CMD_INSERT), m_pTable(pTable != nullptr ? pTable->Clone() : nullptr) {
  if (pTable != nullptr && m_pTable == nullptr) AfxThrowMemoryException();
}

KcQDInsertTableCmd::~KcQDInsertTableCmd() { delete m_pTable; }

bool KcQDInsertTableCmd::Execute(KcQueryTablesView* pView) {
  if (pView == nullptr || m_pTable == nullptr || !KcQueryDiagramCmd::Do()) return false;
  KcQueryListBoxInfo* pBox = pView->AddTable(m_pTable, nullptr);
  if (pBox == nullptr) return false;
  m_strAlias = pBox->GetAlias();
  NotifyChanged();
  EnableRedo();
  return true;
}

bool KcQDInsertTableCmd::Undo() {
  if (!KcQueryDiagramCmd::Undo()) return false;
  KcQueryTablesView* pView = FindTablesView();
  KcQueryListBoxInfo* pBox = FindBox(m_strAlias);
  if (pView == nullptr || pBox == nullptr) return false;
  pView->RemoveBox(pBox);
  NotifyChanged();
  return true;
}

bool KcQDInsertTableCmd::Redo() {
  if (!KcQueryDiagramCmd::Redo()) return false;
  KcQueryTablesView* pView = FindTablesView();
  if (pView == nullptr || pView->AddTable(m_pTable, nullptr) == nullptr) return false;
  NotifyChanged();
  return true;
}

// ----------------------------------------------------------- KcQDGenericGridCmd

KcQDGenericGridCmd::KcQDGenericGridCmd(KcProjectDoc* document, KcQuery* query, UINT nameId)
    : KcQueryDiagramCmd(document, query, nameId) {}

bool KcQDGenericGridCmd::EnableUndo() {
  if (IsUndoable()) return true;
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr || !SaveGridState(m_strBefore)) return false;
  m_widthsBefore = pDiagram->GetColumnWidths();
  return KcQueryDiagramCmd::EnableUndo();
}

bool KcQDGenericGridCmd::EnableRedo() {
  if (IsRedoable()) return true;
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr || !SaveGridState(m_strAfter)) return false;
  m_widthsAfter = pDiagram->GetColumnWidths();
  return KcQueryDiagramCmd::EnableRedo();
}

bool KcQDGenericGridCmd::Do() {
  if (!KcQueryDiagramCmd::Do() || FindGridControl() == nullptr) return false;
  NotifyChanged();
  EnableRedo();
  return true;
}

bool KcQDGenericGridCmd::ApplyState(const CString& strState, const std::vector<int>& widths) {
  KcQueryMainGridCtrl* pGrid = FindGridControl();
  if (pGrid == nullptr) return false;
  pGrid->DeactivateCurrentCell();
  if (!RestoreGridState(strState)) return false;
  GetDiagram()->SetColumnWidths(widths);
  NotifyChanged();
  pGrid->SyncFromDiagram();
  return true;
}

bool KcQDGenericGridCmd::Undo() {
  return KcQueryDiagramCmd::Undo() && ApplyState(m_strBefore, m_widthsBefore);
}

bool KcQDGenericGridCmd::Redo() {
  return KcQueryDiagramCmd::Redo() && ApplyState(m_strAfter, m_widthsAfter);
}

// ------------------------------------------------------------ KcQDPropertiesCmd

KcQDPropertiesCmd::KcQDPropertiesCmd(KcProjectDoc* document, KcQuery* query)
    : KcQueryDiagramCmd(document, query, IDS_CMD_EDIT_PROPERTIES) {}

KcQDPropertiesCmd::Values KcQDPropertiesCmd::Take() const {
  Values values;
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr) return values;
  values.bUnique = pDiagram->GetUniqueResults();
  values.bCount = pDiagram->HasCountStar();
  values.strMaxRecords = pDiagram->GetMaxRecords();
  values.strName = GetQuery()->GetName();
  values.strDescription = pDiagram->GetDescription();
  return values;
}

void KcQDPropertiesCmd::Apply(const Values& values) {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr) return;
  pDiagram->SetUniqueResults(values.bUnique);
  pDiagram->SetCountStar(values.bCount);
  pDiagram->SetMaxRecords(values.strMaxRecords);
  if (values.strName != GetQuery()->GetName() && !values.strName.IsEmpty())
    GetProjectDoc()->RenameQuery(GetQuery(), values.strName);
  pDiagram->SetDescription(values.strDescription);
}

bool KcQDPropertiesCmd::EnableUndo() {
  if (IsUndoable()) return true;
  if (GetDiagram() == nullptr) return false;
  m_before = Take();
  return KcQueryDiagramCmd::EnableUndo();
}

bool KcQDPropertiesCmd::EnableRedo() {
  if (IsRedoable()) return true;
  if (GetDiagram() == nullptr) return false;
  m_after = Take();
  return KcQueryDiagramCmd::EnableRedo();
}

bool KcQDPropertiesCmd::Execute(CWnd* pParent) {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr || !KcQueryDiagramCmd::Do()) return false;
  KcQueryPropertyDlg dialog(pParent);
  dialog.Load(pDiagram);
  if (dialog.DoModal() != IDOK) return false;
  Values values;
  values.bUnique = dialog.m_bUnique;
  values.bCount = dialog.m_bCount;
  values.strMaxRecords = dialog.m_bLimitOn ? dialog.m_strLimit : CString();
  values.strName = dialog.m_strName;
  values.strDescription = dialog.m_strDescription;
  Apply(values);
  EnableRedo();
  NotifyChanged();
  return true;
}

bool KcQDPropertiesCmd::Undo() {
  if (!KcQueryDiagramCmd::Undo()) return false;
  Apply(m_before);
  NotifyChanged();
  return true;
}

bool KcQDPropertiesCmd::Redo() {
  if (!KcQueryDiagramCmd::Redo()) return false;
  Apply(m_after);
  NotifyChanged();
  return true;
}
