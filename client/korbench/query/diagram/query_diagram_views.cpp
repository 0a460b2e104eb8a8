// What the diagram asks of the designer's views: the frame that shows
// them, its SQL page, and the refresh after a designer change.
#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_diagram_cmds.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/data_frame.h"

KcDataFrame* KcQueryDiagramObj::FindDataFrame() const {
  if (m_pTablesView == nullptr || m_pTablesView->GetSafeHwnd() == nullptr) return nullptr;
  return dynamic_cast<KcDataFrame*>(m_pTablesView->GetParentFrame());
}

// The -1 for a designer without a frame never equals a real page number, so RefreshViews, which
// compares the answer with 1, skips its last step instead of failing.
int KcQueryDiagramObj::GetFramePage() const {
  KcDataFrame* pFrame = FindDataFrame();
  return pFrame != nullptr ? pFrame->GetViewMode() : -1;
}

void KcQueryDiagramObj::ShowSqlPage() {
  if (KcDataFrame* pFrame = FindDataFrame()) pFrame->SetViewMode(KcDataFrame::SqlView);
}

// The two views are checked separately: the parameter box is refreshed even when the grid view is
// missing or has no window yet. The grid is redrawn before its parameters are collected, and that
// last step runs only on frame page 1.
void KcQueryDiagramObj::RefreshViews() {
  if (m_pTablesView != nullptr && m_pTablesView->GetSafeHwnd() != nullptr) m_pTablesView->RefreshParameters();
  if (m_pGridView == nullptr || m_pGridView->GetSafeHwnd() == nullptr) return;
  m_pGridView->Refresh();
  if (GetFramePage() == 1) m_pGridView->GetGrid().CollectParameters();
}

void KcQueryDiagramObj::InvalidateGrid() {
  if (m_pGridView != nullptr && m_pGridView->GetSafeHwnd() != nullptr) m_pGridView->GetGrid().Invalidate(FALSE);
}

void KcQueryDiagramObj::NotifyDesignerChanged() {
  RefreshViews();
  // A diagram without a query still has its views refreshed; only the notice to observers and the
  // leaving of SQL mode need the query.
  if (m_pQuery == nullptr) return;
  m_pQuery->NotifyChanged(this, true, false);
  m_pQuery->SetSqlMode(false);
}

bool KcQueryDiagramObj::EditProperties(CWnd* pParent) {
  KcProjectDoc* pDocument = GetDocument();
  if (m_pQuery == nullptr || pDocument == nullptr) return false;
  auto* command = new KcQDPropertiesCmd(pDocument, m_pQuery);
  // The && keeps a cancelled dialog out of the undo list, since RecordCommand runs only after
  // Execute succeeds. Release runs on both outcomes, so this function's own reference is given up
  // either way.
  const bool bDone = command->Execute(pParent) && pDocument->RecordCommand(command);
  command->Release();
  return bDone;
}

void KcQueryDiagramObj::OnQueryModified(KcQuery*, bool) {
  // The parameter box follows the query's parameters.
  if (m_pTablesView != nullptr && m_pTablesView->GetSafeHwnd() != nullptr) m_pTablesView->RefreshParameters();
}
