/*
 * Carries out, undoes and redoes the edits made in the query designer: adding and removing table
 * boxes and joins, changing grid cells, properties, box positions and row visibility. The shared
 * base finds the query's current diagram, views, boxes and lines anew whenever they are needed.
 * Steps therefore keep aliases, column names and copies, because undo and redo remove and recreate
 * the live objects. A typical step snapshots the old state in EnableUndo, changes the diagram,
 * then snapshots the new state in EnableRedo; Undo and Redo write those snapshots back. Both
 * snapshots depend on that order, and NotifyChanged comes after the change so that the designer
 * sees the new state.
 */
#include "client/korbench/query/diagram/query_diagram_cmds.h"

#include <algorithm>

#include "client/korbench/design/command.h"
#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/diagram/query_join_dlg.h"
#include "client/korbench/query/diagram/query_list_box.h"
#include "client/korbench/query/diagram/query_property_dlgs.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "platform/afx/exceptions.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook_table.h"

// ------------------------------------------------------------ KcQueryDiagramCmd

KcQueryDiagramCmd::KcQueryDiagramCmd(KcProjectDoc* document, KcQuery* query, UINT nameId)
    : KcQueryCmd(document, query, nameId, true) {}

bool KcQueryDiagramCmd::Do() { return KcQueryCmd::Do(); }

bool KcQueryDiagramCmd::Undo() { return KcQueryCmd::Undo(); }

bool KcQueryDiagramCmd::Redo() { return KcQueryCmd::Redo(); }

// Takes the query's designer steps out of both the undo and the redo list. The query is matched by
// pointer only. Nothing happens when the query or the command manager is null.
void KcQueryDiagramCmd::ForgetStepsOf(const KcQuery* pQuery) {
  KcCommandMgr* pManager = GetStudioCommandMgr();
  if (pQuery == nullptr || pManager == nullptr) return;
  // A designer step of the query, alone or leading a group of steps.
  auto isStep = [pQuery](KcCommand* pCommand) {
    const auto* pProjectCmd = dynamic_cast<const KcProjectDocCmd*>(pCommand);
    // A group counts by its first command alone, so a group led by a designer step of this query
    // goes as a whole, and a designer step further inside another group does not count. A null
    // result from an earlier cast passes through the later ones and ends as no match.
    if (const auto* pGroup = dynamic_cast<const KcProjectDocCmdGroup*>(pProjectCmd)) pProjectCmd = pGroup->GetFirst();
    const auto* pStep = dynamic_cast<const KcQueryDiagramCmd*>(pProjectCmd);
    return pStep != nullptr && pStep->GetQuery() == pQuery;
  };
  // Matches are gathered first and removed afterwards, because RemoveCommand on a list that is
  // being walked could invalidate the position. The std::find test keeps a command found twice
  // from being removed twice.
  std::vector<KcCommand*> steps;
  for (const KcCommandDLP* pList : {&pManager->GetUndoList(), &pManager->GetRedoList()})
    for (POSITION position = pList->GetHeadPosition(); position != nullptr;) {
      KcCommand* pCommand = pList->GetNext(position);
      if (isStep(pCommand) && std::find(steps.begin(), steps.end(), pCommand) == steps.end()) steps.push_back(pCommand);
    }
  for (KcCommand* pCommand : steps) pManager->RemoveCommand(pCommand);
}

// The lookups below all start here and pass a null on, so a query without a diagram makes them
// return null instead of failing.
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

// Finds the live line that joins the same aliases and columns as the copy. First and second are
// compared in order, so A.id to B.id does not match B.id to A.id. The operator is left out of the
// comparison, which lets a line be found after its operator has changed.
KcQueryLine* KcQueryDiagramCmd::FindLine(const KcQueryLine& copy) const {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr) return nullptr;
  KcQueryLineList& lines = pDiagram->GetLines();
  for (POSITION position = lines.GetHeadPosition(); position != nullptr;) {
    KcQueryLine* pLine = lines.GetNext(position);
    if (pLine->GetFirstAlias() == copy.GetFirstAlias() && pLine->GetSecondAlias() == copy.GetSecondAlias() &&
        pLine->GetFirstColumn() == copy.GetFirstColumn() && pLine->GetSecondColumn() == copy.GetSecondColumn())
      return pLine;
  }
  return nullptr;
}

// Fills lines with the live counterparts of the copies, in the same order, so that an operator
// list taken from the copies fits them item by item. It is all or nothing: with three copies and
// the second one gone, the result is false and an empty list, not one line.
bool KcQueryDiagramCmd::FindLines(const KcQueryLineList& copies, KcQueryLineList& lines) const {
  lines.RemoveAll();
  for (POSITION position = copies.GetHeadPosition(); position != nullptr;) {
    KcQueryLine* pLine = FindLine(*copies.GetNext(position));
    if (pLine == nullptr) {
      lines.RemoveAll();
      return false;
    }
    lines.AddTail(pLine);
  }
  return true;
}

bool KcQueryDiagramCmd::SetBoxRect(const CString& strAlias, const CRect& rect) const {
  KcQueryTablesView* pView = FindTablesView();
  KcQueryListBoxInfo* pBox = FindBox(strAlias);
  if (pView == nullptr || pBox == nullptr) return false;
  pView->SetBoxRect(pBox, rect);
  return true;
}

// Leaves the cell being edited when it lies in the row filter. The join steps call this before
// they change a join, since the join conditions stand in that row and an open editor would still
// show the earlier text. Editors in other rows stay open.
void KcQueryDiagramCmd::EndFilterEdit() const {
  KcQueryMainGridCtrl* pGrid = FindGridControl();
  if (pGrid != nullptr && pGrid->GetGrid().GetCurrentRow() == KcQueryDiagramObj::kRowFilterRow)
    pGrid->DeactivateCurrentCell();
}

void KcQueryDiagramCmd::NotifyChanged() const {
  if (KcQueryDiagramObj* pDiagram = GetDiagram()) pDiagram->NotifyDesignerChanged();
}

// Returns false without a diagram, which lets callers tell a failed snapshot from a grid whose
// saved state happens to be empty.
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

bool KcQueryDiagramCmd::SaveColumnWidths(std::vector<int>& widths) const {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr) return false;
  widths = pDiagram->GetColumnWidths();
  return true;
}

// The widths belong to the diagram and are set even when no grid view is open; an open grid is
// then brought into line with them.
bool KcQueryDiagramCmd::RestoreColumnWidths(const std::vector<int>& widths) const {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr) return false;
  pDiagram->SetColumnWidths(widths);
  if (KcQueryMainGridCtrl* pGrid = FindGridControl()) pGrid->SyncFromDiagram();
  return true;
}

// ----------------------------------------------------------- KcQDInsertTableCmd

KcQDInsertTableCmd::KcQDInsertTableCmd(KcProjectDoc* document, KcQuery* query, const KcWorkbookTable* pTable)
    : KcQueryDiagramCmd(document, query, IDS_CMD_INSERT), m_pTable(pTable != nullptr ? pTable->Clone() : nullptr) {
  // A table that was passed in but could not be cloned counts as out of memory. A null table is
  // accepted here and makes Execute return false later.
  if (pTable != nullptr && m_pTable == nullptr) AfxThrowMemoryException();
}

KcQDInsertTableCmd::~KcQDInsertTableCmd() { delete m_pTable; }

// Adds the table and reads the alias back from the new box, because the view settles the box and
// Undo has only the alias to find it by. The box pointer is not kept, since Undo removes the box
// and Redo creates another one.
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

// Adds the table again from the command's own clone, so Redo does not depend on the table that was
// first passed in.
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

// Takes the grid text and column widths as they stand before the edit. Once the step is undoable
// the call returns at once, so a later call cannot overwrite the old state with an already edited
// one.
bool KcQDGenericGridCmd::EnableUndo() {
  if (IsUndoable()) return true;
  if (!SaveGridState(m_strBefore) || !SaveColumnWidths(m_widthsBefore)) return false;
  return KcQueryDiagramCmd::EnableUndo();
}

// The counterpart of EnableUndo for the state after the edit; it too keeps the first snapshot it
// takes.
bool KcQDGenericGridCmd::EnableRedo() {
  if (IsRedoable()) return true;
  if (!SaveGridState(m_strAfter) || !SaveColumnWidths(m_widthsAfter)) return false;
  return KcQueryDiagramCmd::EnableRedo();
}

// Changes no cell itself. The caller edits the grid between EnableUndo and this call, and
// EnableRedo then records the result. Calling it before the edit would store the old state as the
// new one.
bool KcQDGenericGridCmd::Do() {
  if (!KcQueryDiagramCmd::Do() || FindGridControl() == nullptr) return false;
  NotifyChanged();
  EnableRedo();
  return true;
}

// Shared by Undo and Redo. The current cell is deactivated before the cells are replaced, so that
// no editor stays open over text that has changed beneath it. The grid is synchronized again at
// the end, after the designer has been notified.
bool KcQDGenericGridCmd::ApplyState(const CString& strState, const std::vector<int>& widths) {
  KcQueryMainGridCtrl* pGrid = FindGridControl();
  if (pGrid == nullptr) return false;
  pGrid->DeactivateCurrentCell();
  if (!RestoreGridState(strState) || !RestoreColumnWidths(widths)) return false;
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

// Reads the current values from the diagram and the name from the query. Without a diagram it
// returns default values, which is why EnableUndo and EnableRedo test for the diagram before they
// call it.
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
  // The rename goes through the project document, and only for a real change. An empty name leaves
  // the query's name as it is while the other properties are still applied.
  if (values.strName != GetQuery()->GetName() && !values.strName.IsEmpty())
    GetProjectDoc()->RenameQuery(GetQuery(), values.strName);
  pDiagram->SetDescription(values.strDescription);
}

// Fills m_before, which Undo writes back, so it has to run before the dialog's values are applied.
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

// Shows the dialog and applies its values only on OK; on cancel nothing in the diagram has been
// touched.
bool KcQDPropertiesCmd::Execute(CWnd* pParent) {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr || !KcQueryDiagramCmd::Do()) return false;
  KcQueryPropertyDlg dialog(pParent);
  dialog.Load(pDiagram);
  if (dialog.DoModal() != IDOK) return false;
  Values values;
  values.bUnique = dialog.GetUnique();
  values.bCount = dialog.GetCount();
  // With the limit switched off, an empty text is stored even if a number is still typed in the
  // dialog, so a limit of 50 that is switched off becomes an empty limit.
  values.strMaxRecords = dialog.m_bLimitOn ? dialog.m_strLimit : CString();
  values.strName = dialog.m_strName;
  values.strDescription = dialog.m_strDescription;
  Apply(values);
  // Taken after Apply and read back from the diagram, so Redo repeats what was really stored. If
  // the entered name was empty, m_after holds the name the query kept.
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

// ----------------------------------------------------------- KcQDListBoxRectCmd

KcQDListBoxRectCmd::KcQDListBoxRectCmd(KcProjectDoc* document, KcQuery* query, KcQueryListBox* pWindow)
    : KcQueryDiagramCmd(document, query, 0), m_pWindow(pWindow) {
  // The command is created before the box moves, as this is where the old rectangle is read.
  // Without a window or a box the alias stays empty, and EnableUndo then refuses the step.
  if (pWindow != nullptr && pWindow->GetBox() != nullptr) {
    m_strAlias = pWindow->GetBox()->GetAlias();
    m_before = pWindow->GetBox()->GetRect();
  }
}

bool KcQDListBoxRectCmd::EnableUndo() {
  if (IsUndoable()) return true;
  return !m_strAlias.IsEmpty() && KcQueryDiagramCmd::EnableUndo();
}

// Reads the new rectangle from the window, so it must run after the drag and before Do, which
// drops the window pointer. This differs from the other steps here, whose redo state is taken
// during or after Do.
bool KcQDListBoxRectCmd::EnableRedo() {
  if (IsRedoable()) return true;
  if (m_pWindow == nullptr || m_pWindow->GetBox() == nullptr) return false;
  m_after = m_pWindow->GetBox()->GetRect();
  if (GetName().IsEmpty()) {
    // A change of size wins over a change of place. Going from left 10, width 100 to left 30,
    // width 80 moves the left edge too, yet is named a resize; left 10 to left 30 with the same
    // width and height is a move. An unchanged rectangle gets no name.
    if (m_after.Width() != m_before.Width() || m_after.Height() != m_before.Height())
      SetName(LoadStudioString(IDS_CMD_RESIZE));
    else if (m_after.left != m_before.left || m_after.top != m_before.top)
      SetName(LoadStudioString(IDS_CMD_MOVE));
  }
  return KcQueryDiagramCmd::EnableRedo();
}

bool KcQDListBoxRectCmd::Do() {
  // The window may be gone by the time of an undo, so from here on the box is reached through its
  // alias. A rectangle that did not change makes Do return false.
  m_pWindow = nullptr;
  return m_before != m_after && KcQueryDiagramCmd::Do();
}

bool KcQDListBoxRectCmd::Undo() { return KcQueryDiagramCmd::Undo() && SetBoxRect(m_strAlias, m_before); }

bool KcQDListBoxRectCmd::Redo() { return KcQueryDiagramCmd::Redo() && SetBoxRect(m_strAlias, m_after); }

// ----------------------------------------------------------- KcQDDeleteTableCmd

KcQDDeleteTableCmd::KcQDDeleteTableCmd(KcProjectDoc* document, KcQuery* query, const KcQueryListBoxInfo& box)
    : KcQueryDiagramCmd(document, query, IDS_CMD_DELETE_QUERY),
      m_pBox(new KcQueryListBoxInfo(box)),
      m_pLines(new KcQueryLineList(*const_cast<KcQueryListBoxInfo&>(box).GetLines())) {}

// The copied box and the copied lines belong to the command, so the lines are deleted along with
// their list.
KcQDDeleteTableCmd::~KcQDDeleteTableCmd() {
  m_pLines->DeleteAll();
  delete m_pLines;
  delete m_pBox;
}

// Grid text and widths are saved before the box is removed, since Undo puts the whole grid back
// from them. The live box is looked up by the alias of the copy.
bool KcQDDeleteTableCmd::Execute(KcQueryTablesView* pView) {
  if (pView == nullptr || !SaveGridState(m_strGridBefore) || !SaveColumnWidths(m_widthsBefore) || !EnableUndo() ||
      !KcQueryDiagramCmd::Do())
    return false;
  KcQueryListBoxInfo* pBox = FindBox(m_pBox->GetAlias());
  if (pBox == nullptr || !pView->RemoveBox(pBox)) return false;
  NotifyChanged();
  EnableRedo();
  return true;
}

bool KcQDDeleteTableCmd::Undo() {
  if (!KcQueryDiagramCmd::Undo()) return false;
  KcQueryTablesView* pView = FindTablesView();
  if (pView == nullptr) return false;
  // The view gets a fresh copy of the box and the command keeps its own, so the step can be undone
  // again after a redo. The box has to be in place before the loop, which finds both ends of each
  // join by alias.
  pView->AddBoxForInfo(new KcQueryListBoxInfo(*m_pBox));
  for (POSITION position = m_pLines->GetHeadPosition(); position != nullptr;) {
    const KcQueryLine* pLine = m_pLines->GetNext(position);
    KcQueryListBoxInfo* pFirst = FindBox(pLine->GetFirstAlias());
    KcQueryListBoxInfo* pSecond = FindBox(pLine->GetSecondAlias());
    // A join is skipped when either end has no box in the diagram or when both ends are the same
    // box.
    if (pFirst != nullptr && pSecond != nullptr && pFirst != pSecond)
      pView->CreateJoin(pFirst, pSecond, pLine->GetFirstColumn(), pLine->GetSecondColumn());
  }
  // The grid as it stood, the row filter with it.
  KcQueryMainGridCtrl* pGrid = FindGridControl();
  if (pGrid != nullptr) pGrid->DeactivateCurrentCell();
  // Restored only after the joins exist, so whatever creating them wrote into the grid is replaced
  // by the saved text.
  if (!RestoreGridState(m_strGridBefore) || !RestoreColumnWidths(m_widthsBefore)) return false;
  NotifyChanged();
  if (pGrid != nullptr) pGrid->SyncFromDiagram();
  return true;
}

bool KcQDDeleteTableCmd::Redo() {
  if (!KcQueryDiagramCmd::Redo()) return false;
  KcQueryTablesView* pView = FindTablesView();
  KcQueryListBoxInfo* pBox = FindBox(m_pBox->GetAlias());
  if (pView == nullptr || pBox == nullptr) return false;
  if (KcQueryMainGridCtrl* pGrid = FindGridControl()) pGrid->DeactivateCurrentCell();
  pView->RemoveBox(pBox);
  NotifyChanged();
  return true;
}

// ------------------------------------------------------------ KcQDCreateJoinCmd

KcQDCreateJoinCmd::KcQDCreateJoinCmd(KcProjectDoc* document, KcQuery* query)
    : KcQueryDiagramCmd(document, query, IDS_CMD_CREATE_JOIN) {}

// Notes the aliases and columns before the join is made. Together these four strings identify the
// join, and Undo and Redo need nothing else.
bool KcQDCreateJoinCmd::Execute(KcQueryTablesView* pView, KcQueryListBoxInfo* pFirst, KcQueryListBoxInfo* pSecond,
                                const CString& strFirstColumn, const CString& strSecondColumn) {
  if (pView == nullptr || pFirst == nullptr || pSecond == nullptr) return false;
  m_strFirstAlias = pFirst->GetAlias();
  m_strSecondAlias = pSecond->GetAlias();
  m_strFirstColumn = strFirstColumn;
  m_strSecondColumn = strSecondColumn;
  if (!EnableUndo() || !KcQueryDiagramCmd::Do()) return false;
  if (!pView->CreateJoin(pFirst, pSecond, strFirstColumn, strSecondColumn)) return false;
  NotifyChanged();
  EnableRedo();
  return true;
}

bool KcQDCreateJoinCmd::Undo() {
  if (!KcQueryDiagramCmd::Undo()) return false;
  KcQueryTablesView* pView = FindTablesView();
  if (pView == nullptr) return false;
  EndFilterEdit();
  KcQueryDiagramObj* pDiagram = GetDiagram();
  KcQueryLineList& lines = pDiagram->GetLines();
  // Deletes the first line whose aliases and columns all match. The loop returns right after the
  // deletion and does not use the list position again. If no line matches, Undo reports failure
  // and sends no notification.
  for (POSITION position = lines.GetHeadPosition(); position != nullptr;) {
    KcQueryLine* pLine = lines.GetNext(position);
    if (pLine->GetFirstAlias() == m_strFirstAlias && pLine->GetSecondAlias() == m_strSecondAlias &&
        pLine->GetFirstColumn() == m_strFirstColumn && pLine->GetSecondColumn() == m_strSecondColumn) {
      pView->DeleteLine(pLine);
      NotifyChanged();
      return true;
    }
  }
  return false;
}

// The boxes are looked up again by alias, because those passed to Execute may have been removed
// and recreated by other steps in the meantime.
bool KcQDCreateJoinCmd::Redo() {
  if (!KcQueryDiagramCmd::Redo()) return false;
  KcQueryTablesView* pView = FindTablesView();
  EndFilterEdit();
  KcQueryListBoxInfo* pFirst = FindBox(m_strFirstAlias);
  KcQueryListBoxInfo* pSecond = FindBox(m_strSecondAlias);
  if (pView == nullptr || pFirst == nullptr || pSecond == nullptr ||
      !pView->CreateJoin(pFirst, pSecond, m_strFirstColumn, m_strSecondColumn))
    return false;
  NotifyChanged();
  return true;
}

// ------------------------------------------------------------ KcQDDeleteJoinCmd

KcQDDeleteJoinCmd::KcQDDeleteJoinCmd(KcProjectDoc* document, KcQuery* query)
    : KcQueryDiagramCmd(document, query, IDS_CMD_REMOVE_JOIN) {}

KcQDDeleteJoinCmd::~KcQDDeleteJoinCmd() { delete m_pLine; }

bool KcQDDeleteJoinCmd::Execute(KcQueryTablesView* pView, KcQueryLine* pLine) {
  if (pView == nullptr || pLine == nullptr) return false;
  // The copy keeps the aliases the line has now.
  m_pLine = new KcQueryLine(*pLine);
  if (!EnableUndo() || !KcQueryDiagramCmd::Do()) return false;
  // The filter text is read before the line is deleted, since the deletion may take the join's
  // condition out of it. The row filter is one text for the whole grid and is kept in column 0.
  m_strFilterBefore = GetDiagram()->GetCells().GetValue(KcQueryDiagramObj::kRowFilterRow, 0);
  pView->DeleteLine(pLine);
  NotifyChanged();
  EnableRedo();
  return true;
}

bool KcQDDeleteJoinCmd::Undo() {
  if (!KcQueryDiagramCmd::Undo()) return false;
  KcQueryTablesView* pView = FindTablesView();
  EndFilterEdit();
  KcQueryListBoxInfo* pFirst = FindBox(m_pLine->GetFirstAlias());
  KcQueryListBoxInfo* pSecond = FindBox(m_pLine->GetSecondAlias());
  if (pView == nullptr || pFirst == nullptr || pSecond == nullptr ||
      !pView->CreateJoin(pFirst, pSecond, m_pLine->GetFirstColumn(), m_pLine->GetSecondColumn()))
    return false;
  // CreateJoin is given no operator, so the new line is looked up and receives the one from the
  // copy.
  if (KcQueryLine* pLine = FindLine(*m_pLine)) pLine->SetOperator(m_pLine->GetOperator());
  // The filter exactly as it stood, the condition in its place.
  GetDiagram()->GetCells().SetValue(KcQueryDiagramObj::kRowFilterRow, 0, m_strFilterBefore);
  NotifyChanged();
  return true;
}

bool KcQDDeleteJoinCmd::Redo() {
  if (!KcQueryDiagramCmd::Redo()) return false;
  KcQueryTablesView* pView = FindTablesView();
  EndFilterEdit();
  KcQueryLine* pLine = FindLine(*m_pLine);
  if (pView == nullptr || pLine == nullptr) return false;
  pView->DeleteLine(pLine);
  NotifyChanged();
  return true;
}

// ------------------------------------------------------------- KcQDClearGridCmd

KcQDClearGridCmd::KcQDClearGridCmd(KcProjectDoc* document, KcQuery* query, UINT nameId)
    : KcQueryDiagramCmd(document, query, nameId) {}

// Besides the cells, this notes which cell was current, so that Undo can return to it. Row 0
// stands for no cell to return to, and is also used when no grid is open.
bool KcQDClearGridCmd::EnableUndo() {
  if (IsUndoable()) return true;
  if (!SaveGridState(m_strBefore)) return false;
  KcQueryMainGridCtrl* pGrid = FindGridControl();
  m_nRow = pGrid != nullptr ? static_cast<int>(pGrid->GetGrid().GetCurrentRow()) : 0;
  m_nCol = pGrid != nullptr ? pGrid->GetGrid().GetCurrentCol() : 0;
  return KcQueryDiagramCmd::EnableUndo();
}

// Empties the cells from row 1 on, in every column. Column 0 is included because the filter texts
// are stored there. Do and Redo share this method, so a redo needs no saved state.
bool KcQDClearGridCmd::Clear() {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr) return false;
  KcQueryGridCells& cells = pDiagram->GetCells();
  for (int nRow = 1; nRow <= cells.GetRowCount(); ++nRow)
    for (int nCol = 0; nCol <= cells.GetColCount(); ++nCol) cells.SetValue(nRow, nCol, CString());
  KcQueryMainGridCtrl* pGrid = FindGridControl();
  if (pGrid != nullptr) pGrid->DeactivateCurrentCell();
  NotifyChanged();
  if (pGrid != nullptr) pGrid->SyncFromDiagram();
  return true;
}

bool KcQDClearGridCmd::Do() {
  if (!EnableUndo() || !KcQueryDiagramCmd::Do() || !Clear()) return false;
  EnableRedo();
  return true;
}

// Restores the text only, because clearing leaves the column widths alone. The cell is activated
// last, after the grid shows the restored content.
bool KcQDClearGridCmd::Undo() {
  if (!KcQueryDiagramCmd::Undo()) return false;
  KcQueryMainGridCtrl* pGrid = FindGridControl();
  if (pGrid != nullptr) pGrid->DeactivateCurrentCell();
  if (!RestoreGridState(m_strBefore)) return false;
  NotifyChanged();
  if (pGrid != nullptr) {
    pGrid->SyncFromDiagram();
    if (m_nRow > 0) pGrid->ActivateCell(m_nRow, m_nCol);
  }
  return true;
}

bool KcQDClearGridCmd::Redo() { return KcQueryDiagramCmd::Redo() && Clear(); }

// -------------------------------------------------------------- KcQDCellEditCmd

KcQDCellEditCmd::KcQDCellEditCmd(KcProjectDoc* document, KcQuery* query, KcQueryMainGridCtrl* pGrid, int nRow,
                                 int nCol, UINT nameId)
    : KcQueryDiagramCmd(document, query, nameId != 0 ? nameId : IDS_CMD_EDIT_CELL),
      m_pGrid(pGrid),
      m_nRow(nRow),
      m_nCol(nCol) {}

// Reads the stored text, not what an open editor shows. Both filter rows keep their text in column
// 0, so an edit made in column 3 of the row filter is read from column 0.
CString KcQDCellEditCmd::ReadCell() const {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr) return CString();
  const bool bFilter = m_nRow == KcQueryDiagramObj::kRowFilterRow || m_nRow == KcQueryDiagramObj::kGroupFilterRow;
  return pDiagram->GetCells().GetValue(m_nRow, bFilter ? 0 : m_nCol);
}

// Saves the other cells that an edit in this row can change. A sort edit affects the key sequence
// in the same column; a key sequence edit can affect other columns, so the whole grid is saved;
// the remaining rows save the table and display name of their column.
bool KcQDCellEditCmd::TakeRelated(Related& related) const {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr) return false;
  const KcQueryGridCells& cells = pDiagram->GetCells();
  switch (m_nRow) {
    case KcQueryDiagramObj::kSortRow: related.strKey = cells.GetValue(KcQueryDiagramObj::kKeySequenceRow, m_nCol); return true;
    case KcQueryDiagramObj::kKeySequenceRow: return SaveGridState(related.strGrid);
    default:
      related.strTable = cells.GetValue(KcQueryDiagramObj::kTableRow, m_nCol);
      related.strDisplay = cells.GetValue(KcQueryDiagramObj::kDisplayNameRow, m_nCol);
      return true;
  }
}

// Writes back what TakeRelated saved, using the same choice by row. It needs a diagram, which
// Apply makes sure of by finding the grid control first.
bool KcQDCellEditCmd::PutRelated(const Related& related) const {
  KcQueryGridCells& cells = GetDiagram()->GetCells();
  switch (m_nRow) {
    case KcQueryDiagramObj::kSortRow: cells.SetValue(KcQueryDiagramObj::kKeySequenceRow, m_nCol, related.strKey); return true;
    case KcQueryDiagramObj::kKeySequenceRow: return RestoreGridState(related.strGrid);
    default:
      // The edited row itself is left out, because Apply writes its text separately. For an edit
      // in the table row, only the display name is put back here.
      if (m_nRow != KcQueryDiagramObj::kTableRow) cells.SetValue(KcQueryDiagramObj::kTableRow, m_nCol, related.strTable);
      if (m_nRow != KcQueryDiagramObj::kDisplayNameRow)
        cells.SetValue(KcQueryDiagramObj::kDisplayNameRow, m_nCol, related.strDisplay);
      return true;
  }
}

bool KcQDCellEditCmd::EnableUndo() {
  if (IsUndoable()) return true;
  if (GetDiagram() == nullptr || !TakeRelated(m_before)) return false;
  m_strOld = ReadCell();
  return KcQueryDiagramCmd::EnableUndo();
}

// While the editor is open on this very cell, the typed text is not yet stored, so it is taken
// from the editor; otherwise the stored text counts. The grid pointer is dropped afterwards, as it
// is not needed beyond this point.
bool KcQDCellEditCmd::EnableRedo() {
  if (IsRedoable()) return true;
  const bool bEditorOpen = m_pGrid != nullptr && m_pGrid->GetCellEditor() != nullptr &&
                           m_pGrid->GetGrid().GetCurrentRow() == m_nRow && m_pGrid->GetGrid().GetCurrentCol() == m_nCol;
  m_strNew = bEditorOpen ? m_pGrid->GetEditorText() : ReadCell();
  m_pGrid = nullptr;
  return KcQueryDiagramCmd::EnableRedo();
}

// Requires EnableUndo to have run, because the old text can no longer be read once the edit goes
// on. The pointer test comes before EnableRedo, which clears it.
bool KcQDCellEditCmd::Do() {
  if (!IsUndoable() || !KcQueryDiagramCmd::Do() || m_pGrid == nullptr) return false;
  NotifyChanged();
  EnableRedo();
  return true;
}

// Lets the step follow further typing: Redo then brings back the latest text, not the one held
// when the step was made.
void KcQDCellEditCmd::SetNewText(const CString& strText) {
  m_strNew = strText;
  NotifyChanged();
}

// Completes the step once the cell's text has been stored. Related cells are read only now, so
// that m_after includes what storing the text changed in them. The flag makes later calls do
// nothing, and stays unset when the grid or the diagram is missing.
void KcQDCellEditCmd::FinishEdit() {
  if (m_bAfterTaken) return;
  if (KcProjectDoc* pDocument = GetProjectDoc()) pDocument->SetModifiedFlag(TRUE);
  if (FindGridControl() == nullptr || !TakeRelated(m_after)) return;
  m_strNew = ReadCell();
  NotifyChanged();
  m_bAfterTaken = true;
}

// Puts one side of the edit back, for Undo with the old text and for Redo with the new. What it
// does depends on whether FinishEdit has run: before that only the editor's display changes,
// afterwards the cells themselves are rewritten.
bool KcQDCellEditCmd::Apply(const CString& strText, const Related& related) {
  KcQueryMainGridCtrl* pGrid = FindGridControl();
  if (pGrid == nullptr) return false;
  pGrid->CloseDropList();
  // The step is no longer pending; the cells written here start no step.
  pGrid->DropPendingCellEdit();
  // The earlier setting is remembered and put back at the single exit, so a caller that had
  // already suppressed commands keeps them suppressed.
  const bool bSuppressing = pGrid->IsSuppressingCommands();
  pGrid->SetSuppressCommands(true);
  const bool bCurrent = pGrid->GetGrid().GetCurrentRow() == m_nRow && pGrid->GetGrid().GetCurrentCol() == m_nCol;
  bool bDone = true;
  if (!m_bAfterTaken) {
    // Never stored: the cell's text stands; its editor shows the entry.
    if (bCurrent) pGrid->ShowEntry(strText, strText != ReadCell());
    pGrid->Invalidate(FALSE);
  } else if (!PutRelated(related)) {
    // The related cells first: a key sequence's whole grid holds the cell.
    bDone = false;
  } else {
    // The open cell is cancelled before its text is replaced. Then the order matters: the value is
    // stored, the grid is synchronized from the diagram, and only then is the cell activated and
    // its entry shown, so the editor opens on the new text.
    pGrid->CancelCurrentCell();
    const bool bFilter = m_nRow == KcQueryDiagramObj::kRowFilterRow || m_nRow == KcQueryDiagramObj::kGroupFilterRow;
    GetDiagram()->GetCells().SetValue(m_nRow, bFilter ? 0 : m_nCol, strText);
    pGrid->SyncFromDiagram();
    pGrid->ActivateCell(m_nRow, m_nCol);
    pGrid->ShowEntry(strText, false);
  }
  pGrid->SetSuppressCommands(bSuppressing);
  if (bDone) NotifyChanged();
  return bDone;
}

bool KcQDCellEditCmd::Undo() { return KcQueryDiagramCmd::Undo() && Apply(m_strOld, m_before); }

bool KcQDCellEditCmd::Redo() { return KcQueryDiagramCmd::Redo() && Apply(m_strNew, m_after); }

// --------------------------------------------------------------- KcQDViewRowCmd

KcQDViewRowCmd::KcQDViewRowCmd(KcProjectDoc* document, KcQuery* query, int nKind, UINT nameId)
    : KcQueryDiagramCmd(document, query, nameId), m_nKind(nKind), m_bOldHidden(IsRowHidden(GetDiagram(), nKind)) {
  // The old visibility, read on construction, is all that Undo and Redo need, so the step is
  // marked for both at once and takes no later snapshots.
  SetFlag(Undoable | Redoable);
}

// Kind 0 is the aggregate row and 1 the table row; any other value means the key sequence row.
// IsRowHidden and ApplyRowVisibility use the same mapping, so the three must be changed together.
int KcQDViewRowCmd::GetRowOfKind(int nKind) {
  switch (nKind) {
    case 0: return KcQueryDiagramObj::kAggregateRow;
    case 1: return KcQueryDiagramObj::kTableRow;
    default: return KcQueryDiagramObj::kKeySequenceRow;
  }
}

bool KcQDViewRowCmd::IsRowHidden(const KcQueryDiagramObj* pDiagram, int nKind) {
  if (pDiagram == nullptr) return false;
  switch (nKind) {
    case 0: return pDiagram->GetHideAggregateRow();
    case 1: return pDiagram->GetHideTableRow();
    default: return pDiagram->GetHideKeySequenceRow();
  }
}

void KcQDViewRowCmd::ApplyRowVisibility(bool bHidden) const {
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram == nullptr) return;
  switch (m_nKind) {
    case 0: pDiagram->SetHideAggregateRow(bHidden); break;
    case 1: pDiagram->SetHideTableRow(bHidden); break;
    default: pDiagram->SetHideKeySequenceRow(bHidden); break;
  }
  NotifyChanged();
  KcQueryGridView* pView = pDiagram->GetGridView();
  if (pView != nullptr) pView->Refresh();
}

bool KcQDViewRowCmd::Do() {
  if (GetDiagram() == nullptr || !KcQueryDiagramCmd::Do()) return false;
  // Sets the opposite of the remembered state instead of toggling the current one. If the row was
  // visible, Do and Redo hide it and Undo shows it, even if something else changed the visibility
  // in between.
  ApplyRowVisibility(!m_bOldHidden);
  return true;
}

bool KcQDViewRowCmd::Undo() {
  if (!KcQueryDiagramCmd::Undo()) return false;
  ApplyRowVisibility(m_bOldHidden);
  return true;
}

bool KcQDViewRowCmd::Redo() {
  if (!KcQueryDiagramCmd::Redo()) return false;
  ApplyRowVisibility(!m_bOldHidden);
  return true;
}

// -------------------------------------------------------- KcQDJoinPropertiesCmd

KcQDJoinPropertiesCmd::KcQDJoinPropertiesCmd(KcProjectDoc* document, KcQuery* query)
    : KcQueryDiagramCmd(document, query, IDS_CMD_EDIT_PROPERTIES), m_pLines(new KcQueryLineList) {}

KcQDJoinPropertiesCmd::~KcQDJoinPropertiesCmd() {
  m_pLines->DeleteAll();
  delete m_pLines;
  m_operators = KcStringDLP();
}

// Edits the operators of the lines the dialog gathers for the given one. Cancelling, or confirming
// without a change, returns false and leaves the diagram as it was.
bool KcQDJoinPropertiesCmd::Execute(KcQueryTablesView* pView, KcQueryLine* pLine) {
  if (pView == nullptr || pLine == nullptr) return false;
  KcQueryJoinPropertyDlg dialog(pView);
  dialog.SetJoin(pLine);
  delete m_pLines;
  // Copied before the dialog runs, so the copies keep the old operators for Undo. They also carry
  // the aliases and columns by which Apply finds the live lines. The empty list from the
  // constructor is deleted first.
  m_pLines = new KcQueryLineList(dialog.GetLines());
  if (!EnableUndo() || !KcQueryDiagramCmd::Do()) return false;
  if (dialog.DoModal() != IDOK) return false;
  m_operators.Append(&dialog.GetGrid().GetOperators());
  if (!HasChanges(dialog.GetLines())) return false;
  dialog.GetLines().SetOperators(m_operators);
  NotifyChanged();
  EnableRedo();
  return true;
}

// Compares the chosen operators with the lines pair by pair, in list order, and stops at the end
// of the shorter list. Operators "=" and "<" against lines holding "=" and "=" differ at the
// second pair.
bool KcQDJoinPropertiesCmd::HasChanges(const KcQueryLineList& lines) const {
  POSITION operatorAt = m_operators.GetHeadPosition();
  for (POSITION position = lines.GetHeadPosition(); position != nullptr && operatorAt != nullptr;) {
    const CString* pOperator = m_operators.GetNext(operatorAt);
    if (pOperator != nullptr && lines.GetNext(position)->GetOperator() != *pOperator) return true;
  }
  return false;
}

// Either all the lines are found and receive their operators, or nothing is changed, so a join
// that has since vanished cannot leave half of the step applied. The tables view is redrawn when
// it is open.
bool KcQDJoinPropertiesCmd::Apply(const KcStringDLP& operators) {
  KcQueryLineList lines;
  if (!FindLines(*m_pLines, lines)) return false;
  lines.SetOperators(operators);
  NotifyChanged();
  if (KcQueryTablesView* pView = FindTablesView()) pView->Invalidate();
  return true;
}

// The old operators are read from the copies made in Execute, in the order in which Apply looks up
// the live lines.
bool KcQDJoinPropertiesCmd::Undo() {
  if (!KcQueryDiagramCmd::Undo()) return false;
  KcStringDLP before;
  m_pLines->GetOperators(before);
  const bool bDone = Apply(before);
  before = KcStringDLP();
  return bDone;
}

bool KcQDJoinPropertiesCmd::Redo() { return KcQueryDiagramCmd::Redo() && Apply(m_operators); }

// ------------------------------------------------------- KcQDTablePropertiesCmd

KcQDTablePropertiesCmd::KcQDTablePropertiesCmd(KcProjectDoc* document, KcQuery* query)
    : KcQueryDiagramCmd(document, query, IDS_CMD_EDIT_PROPERTIES) {}

// Finds the box by the alias it has at the moment, so strFrom is the new alias for Undo and the
// old one for Execute and Redo. When the alias stays the same, only the description is written.
bool KcQDTablePropertiesCmd::Apply(const CString& strFrom, const CString& strAlias, const CString& strDescription) {
  KcQueryListBoxInfo* pBox = FindBox(strFrom);
  if (pBox == nullptr) return false;
  pBox->SetDescription(strDescription);
  if (pBox->GetAlias() != strAlias) {
    // The join conditions in the row filter name the box by its alias too.
    if (KcQueryDiagramObj* pDiagram = GetDiagram()) pDiagram->RenameJoinCriteria(pBox, strAlias);
    // Set after RenameJoinCriteria, which is handed the box while it still has its old alias. The
    // window caption follows, because it is built from the box and must show the new alias.
    pBox->SetAlias(strAlias);
    if (CWnd* pWindow = pBox->GetListBox()) pWindow->SetWindowText(pBox->GetCaption(KcQuery::GetShowOwners()));
    // The grid refers to the table by alias too, so it is given both the old and the new name.
    if (KcQueryMainGridCtrl* pGrid = FindGridControl()) pGrid->RenameTable(strFrom, strAlias);
  }
  NotifyChanged();
  return true;
}

bool KcQDTablePropertiesCmd::Execute(KcQueryTablesView* pView, KcQueryListBoxInfo* pBox) {
  if (pView == nullptr || pBox == nullptr) return false;
  m_strAliasBefore = pBox->GetAlias();
  m_strDescriptionBefore = pBox->GetDescription();
  if (!EnableUndo() || !KcQueryDiagramCmd::Do()) return false;
  KcQueryTablePropertyDlg dialog(pView);
  dialog.Load(pBox);
  if (dialog.DoModal() != IDOK) return false;
  m_strAliasAfter = dialog.m_strAlias;
  m_strDescriptionAfter = dialog.m_strDescription;
  // Uses the same path as Undo and Redo. The step becomes redoable only if the box was found and
  // changed.
  if (!Apply(m_strAliasBefore, m_strAliasAfter, m_strDescriptionAfter)) return false;
  EnableRedo();
  return true;
}

bool KcQDTablePropertiesCmd::Undo() {
  return KcQueryDiagramCmd::Undo() && Apply(m_strAliasAfter, m_strAliasBefore, m_strDescriptionBefore);
}

bool KcQDTablePropertiesCmd::Redo() {
  return KcQueryDiagramCmd::Redo() && Apply(m_strAliasBefore, m_strAliasAfter, m_strDescriptionAfter);
}
