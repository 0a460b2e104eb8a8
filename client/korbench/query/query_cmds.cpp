/*
 * Carries out the studio's undoable changes to a project's queries: inserting, deleting and
 * renaming them, and editing their SQL text and parameters. A command records the state before its
 * change and the state after it, often through EnableUndo and EnableRedo, so the first must be
 * taken before the query is touched and the second after. Undo and Redo begin with the base
 * class's step and give up if it refuses; they then put the recorded state back without showing a
 * dialog. Insertions and deletions are announced to the project's views by a hint, edits of text
 * and parameters by NotifyChanged on the query. The modified flag of the query's component
 * document is set by an edit and put back by its undo.
 */
#include "client/korbench/query/query_cmds.h"

#include "client/korbench/query/insert_jov_query_dlg.h"

#include <memory>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/diagram/parameter_ing_dlg.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/shell/data_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/studio_dialogs.h"
#include "client/korbench/workbook/new_data_source_dlg.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/worldtree/world_query_container.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/platform_utils.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "querywiz/query_params_dlg.h"
#include "querywiz/query_wizard.h"
#include "resources/korbenchres/resource.h"
#include "sqlmodel/query_param.h"
#include "platform/kernel/debug_output.h"
#include "workbook/workbook_jov.h"

IMPLEMENT_DYNAMIC(KcQueryCmd, KcProjectDocCmd)

namespace {

// The string resource is itself a format with a place for the name, so it is loaded first and
// formatted second.
void ShowNameMessage(UINT stringId, const CString& name) {
  CString format;
  format.LoadString(stringId);
  CString text;
  text.Format(format, LPCTSTR(name));
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// ----------------------------------------------------------------- KcQueryCmd

KcQueryCmd::KcQueryCmd(KcProjectDoc* document, KcQuery* query, UINT nameId, bool modifies)
    : KcProjectDocCmd(document, nameId, modifies), m_query(query) {
  // The command holds a reference for its whole life, so a query that an undo takes out of the
  // project still exists for the redo.
  if (m_query != nullptr) m_query->AddRef();
}

KcQueryCmd::~KcQueryCmd() {
  if (m_query != nullptr) m_query->Release();
}

// The new query gets its reference before the old one loses its own. In the other order, setting
// the same query again could destroy it when this command held the last reference.
void KcQueryCmd::SetQuery(KcQuery* query) {
  if (query != nullptr) query->AddRef();
  if (m_query != nullptr) m_query->Release();
  m_query = query;
}

// Null without a query, so the flag helpers below do nothing for a command that has none.
CDocument* KcQueryCmd::GetComponentDoc() const {
  return m_query != nullptr ? static_cast<CDocument*>(m_query->GetComponentDoc()) : nullptr;
}

// Puts the component document's state into the saved flag. Commands that call this can no longer
// use that flag for the project's state; the rename, which needs both, has a field of its own for
// the component.
void KcQueryCmd::SaveComponentFlag() {
  if (CDocument* document = GetComponentDoc()) SetSavedModifiedFlag(document->IsModified());
}

void KcQueryCmd::ComponentFlagOn() const {
  if (CDocument* document = GetComponentDoc()) document->SetModifiedFlag(TRUE);
}

// Only meaningful after SaveComponentFlag; otherwise the saved flag does not describe the
// component document.
void KcQueryCmd::ComponentFlagBack() const {
  if (CDocument* document = GetComponentDoc()) document->SetModifiedFlag(GetSavedModifiedFlag());
}

// The hint object lives on the stack and is gone when the call returns, so a view must take what
// it needs from it during the update.
void KcQueryCmd::BroadcastQueries(int hint, const KcQueryDLP& queries) const {
  KcProjectDoc* project = GetProjectDoc();
  if (project == nullptr) return;
  KcHintInsAxlQuery hintObject(project, queries);
  project->UpdateAllViewsAndFrames(nullptr, hint, &hintObject);
}

// ---------------------------------------------------------- insert and delete

KcInsertQueryCmd::KcInsertQueryCmd(KcProjectDoc* document, KcQuery* query, bool openFrame)
    : KcQueryCmd(document, query, IDS_CMD_NEW_QUERY, true), m_openFrame(openFrame), m_view(2) {}

// There is no query yet: Do has MakeNewQuery create one. The view is not set here because the
// paths that make a query choose it.
KcInsertQueryCmd::KcInsertQueryCmd(KcProjectDoc* document, const CString& name, KcWorkbookBase* workbook, int method,
                                   bool openFrame)
    : KcQueryCmd(document, nullptr, IDS_CMD_NEW_QUERY, true),
      m_name(name),
      m_workbook(workbook),
      m_method(method),
      m_openFrame(openFrame) {}

// Failure comes in two forms. When MakeNewQuery returns false, for instance after a cancelled
// dialog, the command ends silently; when it returns true but made is still false, the query could
// not be created or added and the user is told. A command built with a ready query only adds it
// and never asks.
bool KcInsertQueryCmd::Do() {
  if (!KcQueryCmd::Do()) return false;
  bool made = false;
  if (GetQuery() != nullptr) {
    made = GetProjectDoc()->AddQuery(GetQuery());
    m_view = 2;
  } else if (!MakeNewQuery(made)) {
    return false;
  }
  if (!made) {
    CString text;
    text.LoadString(IDS_NEW_QUERY_FAILED);
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // A frame that does not open does not undo the insertion; the command only remembers that none
  // was opened.
  if (m_openFrame && !OpenFrame()) m_openFrame = false;
  KcQueryDLP added;
  added.AddTail(GetQuery());
  BroadcastQueries(HintQueriesInserted, added);
  EnableRedo();
  return true;
}

// Depends on m_view, so it must run after the query has been made and its view chosen.
bool KcInsertQueryCmd::OpenFrame() {
  KcKorbenchApp* app = GetStudioApp();
  KcMainFrame* frame = app != nullptr ? app->GetMainFrame() : nullptr;
  KcDataFrame* data = frame != nullptr ? frame->OpenDataFrame(GetProjectDoc(), GetQuery(), true) : nullptr;
  if (data == nullptr) return false;
  data->SetViewMode(m_view);
  return true;
}

// A repeat starts from nothing: no name, no workbook and the method asked again, and it opens no
// frame. It is returned already done, and the caller takes over the reference from new; if the
// user cancels or the insertion fails, that reference is dropped and the result is null.
KcCommand* KcInsertQueryCmd::CreateRepeatCommand() {
  auto* repeat = new KcInsertQueryCmd(GetProjectDoc(), CString(), nullptr, AskMethod, false);
  if (repeat->Do()) return repeat;
  repeat->Release();
  return nullptr;
}

// The return value says whether to go on, made whether a query is now in the project. CreateQuery
// returning null thus gives true with made false, which leads to the failure message in Do, while
// a cancelled dialog gives false and no message.
bool KcInsertQueryCmd::MakeNewQuery(bool& made) {
  KcProjectDoc* project = GetProjectDoc();
  // The answers go into the members, not into locals, because RunQueryWizard and MakeHostQuery
  // read them from there.
  if (m_method == AskMethod) {
    KcNewDataSourceDlg dialog(project, CWnd::GetFocus(), false);
    if (dialog.DoModal() != IDOK) return false;
    m_method = dialog.GetMethod();
    m_workbook = dialog.GetWorkbook();
  }
  // The main window makes the chosen workbook the studio's current one.
  CWnd* mainWindow = GetStudioMainWnd();
  // SendMessage returns only when the window has handled the message, so the selection is over
  // before the query is created.
  if (m_workbook != nullptr && mainWindow != nullptr && mainWindow->GetSafeHwnd() != nullptr)
    mainWindow->SendMessage(WM_SELECT_WORKBOOK, 0, reinterpret_cast<LPARAM>(m_workbook));
  // Typed SQL is the one method that can go on without a workbook.
  if (m_method != TypedSql && m_workbook == nullptr) return false;
  if (m_method == SimpleWizard || m_method == AdvancedWizard) {
    KcQuery* query = project->CreateQuery(project->MakeUniqueQueryName(m_name), m_workbook, nullptr);
    if (query == nullptr) return true;
    if (!project->AddQuery(query)) {
      query->Release();
      return true;
    }
    // SetQuery takes the command's own reference before the one from CreateQuery is released, so
    // the pointer stays usable below.
    SetQuery(query);
    query->Release();
    // The query is already in the project while the wizard runs, so a cancelled wizard has to take
    // it out again. RemoveQuery comes before SetQuery(nullptr), which may drop the last reference.
    if (!RunQueryWizard(query)) {
      project->RemoveQuery(query);
      SetQuery(nullptr);
      return false;
    }
    m_view = query->HasValidDiagram() ? 1 : 2;
    KcDbms* database = query->GetDbms();
    // The question is asked only when a frame will open on a query whose database is open. Yes
    // replaces the view chosen above by 0; No keeps 1 for a valid diagram or 2 without one.
    if (m_openFrame && database != nullptr && database->IsOpen() &&
        KcUtils::KorMessageBox(LoadStudioString(IDS_NQ_RUN_QUERY), AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) ==
            IDYES)
      m_view = 0;
    made = true;
    return true;
  }
  if (m_method == JovQuery) return MakeHostQuery(made);
  if (m_method != TypedSql && m_method != Diagram) return false;
  KcNewQueryNameDlg dialog(project, project->MakeUniqueQueryName(m_name), CWnd::GetFocus());
  if (dialog.DoModal() != IDOK) return false;
  KcQuery* query = project->CreateQuery(dialog.m_name, m_workbook, nullptr);
  if (query == nullptr) return true;
  // If the project refuses the query, made stays false and the Release below gives up the only
  // reference this method holds. If it accepts, the command has its own reference by then.
  if (project->AddQuery(query)) {
    SetQuery(query);
    m_view = m_method == Diagram ? 1 : 2;
    made = true;
  }
  query->Release();
  return true;
}

// Follows the same convention as MakeNewQuery, whose result it becomes. The cast to the host's
// workbook class rests on the type test before it; a workbook of another type, or none, ends the
// command without a message.
bool KcInsertQueryCmd::MakeHostQuery(bool& made) {
  KcProjectDoc* project = GetProjectDoc();
  auto* host = m_workbook != nullptr && m_workbook->GetType() == WORKBOOK_JOV ? static_cast<KcWorkbookJov*>(m_workbook)
                                                                              : nullptr;
  if (host == nullptr) return false;
  KcInsertJovIntoWorldTree dialog(CWnd::GetFocus(), project, host);
  if (dialog.DoModal() != IDOK) {
    ::OutputDebugString("cancelled new JOV query");
    return false;
  }
  KcQuery* query = project->CreateQuery(dialog.GetQueryName(), m_workbook, nullptr);
  if (query == nullptr) return true;
  // The text comes from the dialog and not from the diagram, so the diagram must not pass for a
  // description of it.
  if (KcQueryDiagramObj* diagram = query->GetDiagram()) diagram->SetValid(false);
  // The host marks a parameter with "&"; the studio's SQL with ":".
  CString sql = dialog.GetQueryText();
  // For example, "where id = &id" becomes "where id = :id". This happens before the query joins
  // the project, so it is never there with the host's markers.
  sql.Replace("&", ":");
  query->SetSql(sql);
  if (project->AddQuery(query)) {
    SetQuery(query);
    m_view = 2;
    made = true;
  }
  query->Release();
  return true;
}

// Fills the query from the wizard's model. It returns false when the wizard is left early or
// yields no model, and the caller then removes the query; the query itself is not changed before
// that point.
bool KcInsertQueryCmd::RunQueryWizard(KcQuery* query) {
  KcProjectDoc* project = GetProjectDoc();
  KcDbms* database = query->GetDbms();
  // The database answers the catalogue questions over the chosen workbook.
  if (database != nullptr && database->GetWorkbook() != m_workbook) database->SetWorkbook(m_workbook);
  // The query is in the project already under the proposed name, which the
  // output page does not check again unless it is changed.
  KcWorldQueryContainer container(project);
  const CString title =
      KcNewDataSourceDlg::GetMethodText(m_method == AdvancedWizard ? IDS_NQ_ADVANCED_WIZARD : IDS_NQ_SIMPLE_WIZARD, 0);
  KcQueryWizardDlg wizard(database, &container, query->GetName(), m_method == AdvancedWizard,
                          query->IsKeywordSensitiveDbms(), LPCTSTR(title), CWnd::GetFocus(), 0);
  wizard.SetWorkbookPtr(m_workbook);
  wizard.SetOwnerShown(KcQuery::GetShowOwners());
  // A wizard ends with ID_WIZFINISH where a plain dialog gives IDOK.
  if (wizard.DoModal() != ID_WIZFINISH) return false;
  // The model now belongs to this method and is deleted on return, after the query has been filled
  // from it.
  std::unique_ptr<KcQueryModel> model(wizard.GetReleaseModel());
  if (model == nullptr) return false;
  query->SetFromQueryModel(model.get());
  query->SetName(model->GetQueryName());
  return true;
}

// The query leaves the project but not the command, whose reference keeps it usable for the hint
// and for a later Redo.
bool KcInsertQueryCmd::Undo() {
  if (!KcQueryCmd::Undo()) return false;
  GetProjectDoc()->RemoveQuery(GetQuery());
  KcQueryDLP removed;
  removed.AddTail(GetQuery());
  BroadcastQueries(HintQueriesDeleted, removed);
  return true;
}

// Puts back the same query object, so pointers held by later commands stay right. If the project
// refuses it, no hint is sent.
bool KcInsertQueryCmd::Redo() {
  if (!KcQueryCmd::Redo() || !GetProjectDoc()->AddQuery(GetQuery())) return false;
  KcQueryDLP added;
  added.AddTail(GetQuery());
  BroadcastQueries(HintQueriesInserted, added);
  return true;
}

KcDeleteQueryCmd::KcDeleteQueryCmd(KcProjectDoc* document, KcQuery* query)
    : KcQueryCmd(document, query, IDS_CMD_DELETE_QUERY, true) {
  if (query != nullptr) m_queries.AddTail(query);
}

// GetQuery stays null in this form; the work is done through m_queries alone, which the
// single-query form fills with its one query.
KcDeleteQueryCmd::KcDeleteQueryCmd(KcProjectDoc* document, const KcQueryDLP& queries)
    : KcQueryCmd(document, nullptr, IDS_CMD_DELETE_QUERY, true), m_queries(queries) {}

// The list given to the constructor already is the state to return to, so there is nothing more to
// record.
bool KcDeleteQueryCmd::EnableUndo() {
  SetFlag(Undoable);
  return true;
}

// The hint goes out once, after the last query has been removed, so views update against the final
// state of the project.
bool KcDeleteQueryCmd::Do() {
  if (!KcQueryCmd::Do()) return false;
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;)
    GetProjectDoc()->RemoveQuery(m_queries.GetNext(position));
  BroadcastQueries(HintQueriesDeleted, m_queries);
  EnableRedo();
  return true;
}

bool KcDeleteQueryCmd::Undo() {
  if (!KcQueryCmd::Undo()) return false;
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;)
    GetProjectDoc()->AddQuery(m_queries.GetNext(position));
  BroadcastQueries(HintQueriesInserted, m_queries);
  return true;
}

bool KcDeleteQueryCmd::Redo() {
  if (!KcQueryCmd::Redo()) return false;
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;)
    GetProjectDoc()->RemoveQuery(m_queries.GetNext(position));
  BroadcastQueries(HintQueriesDeleted, m_queries);
  return true;
}

// --------------------------------------------------------------------- rename

KcRenameQueryCmd::KcRenameQueryCmd(KcProjectDoc* document, KcQuery* query)
    : KcQueryCmd(document, query, IDS_CMD_RENAME_QUERY, true) {
  // Kept apart from the saved modified flag because Undo needs that one for the project.
  if (CDocument* component = GetComponentDoc()) m_componentModified = component->IsModified();
}

// The dialog is given the command itself. The old name must have been recorded by EnableUndo
// before the rename, and EnableRedo runs after it to pick up the new one.
bool KcRenameQueryCmd::Do() {
  if (GetQuery() == nullptr || !KcQueryCmd::Do()) return false;
  KcRenameQueryDlg dialog(this, CWnd::GetFocus());
  if (dialog.DoModal() != IDOK) return false;
  if (!GetProjectDoc()->RenameQuery(GetQuery(), dialog.m_name)) return false;
  ComponentFlagOn();
  GetProjectDoc()->SetModifiedFlag();
  EnableRedo();
  return true;
}

// Reads the name the query has now, so it is right only before the rename. Renaming "Sales" to
// "Orders" leaves "Sales" here and "Orders" in EnableRedo's field. A query without a name cannot
// be undone to.
bool KcRenameQueryCmd::EnableUndo() {
  if (GetQuery() == nullptr || GetQuery()->GetName().IsEmpty()) return false;
  m_oldName = GetQuery()->GetName();
  SetFlag(Undoable);
  return true;
}

bool KcRenameQueryCmd::EnableRedo() {
  if (GetQuery() == nullptr || GetQuery()->GetName().IsEmpty()) return false;
  m_newName = GetQuery()->GetName();
  SetFlag(Redoable);
  return true;
}

// A name of nothing but white space is refused. Finding the query that is being renamed is no
// conflict; only another query with the name is.
bool KcRenameQueryCmd::ValidateName(const CString& name) {
  if (RemoveWhiteSpace(name).IsEmpty()) {
    ShowNameMessage(IDS_NAME_NOT_IDENTIFIER, name);
    return false;
  }
  const KcQuery* other = GetProjectDoc()->FindQuery(name);
  if (other != nullptr && other != GetQuery()) {
    ShowNameMessage(IDS_QUERY_ALREADY_EXISTS, name);
    return false;
  }
  return true;
}

// The rename without a dialog. An unchanged or refused name returns before the base class's Do, so
// the command has not started and nothing has changed.
bool KcRenameQueryCmd::RenameTo(const CString& name) {
  if (GetQuery() == nullptr || name == GetQuery()->GetName()) return false;
  if (!ValidateName(name) || !KcQueryCmd::Do()) return false;
  if (!GetProjectDoc()->RenameQuery(GetQuery(), name)) return false;
  ComponentFlagOn();
  EnableRedo();
  return true;
}

bool KcRenameQueryCmd::Undo() {
  if (!KcQueryCmd::Undo()) return false;
  GetProjectDoc()->RenameQuery(GetQuery(), m_oldName);
  // Back to the state the component document had when the command was constructed.
  if (CDocument* component = GetComponentDoc()) component->SetModifiedFlag(m_componentModified);
  // The rename back marked the project again.
  GetProjectDoc()->SetModifiedFlag(GetSavedModifiedFlag());
  return true;
}

bool KcRenameQueryCmd::Redo() {
  if (!KcQueryCmd::Redo()) return false;
  GetProjectDoc()->RenameQuery(GetQuery(), m_newName);
  ComponentFlagOn();
  return true;
}

// ----------------------------------------------------------------- parameters

KcQueryParameterCmd::KcQueryParameterCmd(KcProjectDoc* document, KcQuery* query, UINT nameId)
    : KcQueryCmd(document, query, nameId, false) {
  // Taken at construction, before a dialog can change anything, for ComponentFlagBack in the undo.
  SaveComponentFlag();
}

KcQueryParameterCmd::~KcQueryParameterCmd() { delete m_parameter; }

// The query gets a clone, so the command keeps its own copy for further undo and redo and can
// delete it in its destructor.
void KcQueryParameterCmd::AppendCopy() { GetQuery()->AddParameter(m_parameter->Clone()); }

// Searches by name and not by pointer, because what the query holds is a clone, and a fresh one
// after each AppendCopy. False when no parameter has the name.
bool KcQueryParameterCmd::RemoveByName() {
  KcQueryParam* parameter = GetQuery()->GetParameters()->GetParameter(m_parameter->GetName());
  if (parameter == nullptr) return false;
  GetQuery()->RemoveParameter(parameter);
  return true;
}

// For doing and redoing only. The undo methods call NotifyChanged themselves, since this would
// mark the component document as modified again.
void KcQueryParameterCmd::Changed(bool bInvalidateDiagram) const {
  ComponentFlagOn();
  GetQuery()->NotifyChanged(nullptr, true, bInvalidateDiagram);
}

KcEditQueryParameterCmd::KcEditQueryParameterCmd(KcProjectDoc* document, KcQuery* query, const CString& name)
    : KcQueryParameterCmd(document, query, IDS_CMD_EDIT_QUERY_PARAMETERS), m_oldName(name) {}

KcEditQueryParameterCmd::~KcEditQueryParameterCmd() { delete m_after; }

// Must run before the dialog, which edits the query's own parameter in place; afterwards the old
// values exist only in this clone.
bool KcEditQueryParameterCmd::EnableUndo() {
  const KcQueryParam* parameter =
      GetQuery() != nullptr ? GetQuery()->GetParameters()->GetParameter(m_oldName) : nullptr;
  if (parameter == nullptr) return false;
  delete m_parameter;
  m_parameter = parameter->Clone();
  SetFlag(Undoable);
  return true;
}

bool KcEditQueryParameterCmd::RunDialog(CWnd* parent) {
  if (!KcQueryCmd::Do()) return false;
  KcQueryParam* parameter = GetQuery()->GetParameters()->GetParameter(m_oldName);
  if (parameter == nullptr) return false;
  KcParameterIngDlg dialog(GetQuery(), parameter, parent);
  if (dialog.DoModal() != IDOK) return false;
  // The dialog has written to the parameter in the query, so its name may differ from m_oldName
  // here. The SQL still uses the old name until RenameParameterInSql below.
  m_newName = parameter->GetName();
  delete m_after;
  m_after = parameter->Clone();
  SetFlag(Redoable);
  if (m_newName != m_oldName) GetQuery()->RenameParameterInSql(m_oldName, m_newName);
  Changed(true);
  return true;
}

// Finds the parameter under the name it has now and gives it the recorded values. With "city"
// renamed to "town", Undo looks for "town", copies the old values over it and renames it in the
// SQL to "city"; Redo starts from "city" and goes the other way.
bool KcEditQueryParameterCmd::Apply(const CString& currentName, const KcQueryParam* values) {
  KcQueryParam* parameter = GetQuery()->GetParameters()->GetParameter(currentName);
  if (parameter == nullptr || values == nullptr) return false;
  parameter->Copy(values);
  if (currentName != values->GetName()) GetQuery()->RenameParameterInSql(currentName, values->GetName());
  return true;
}

bool KcEditQueryParameterCmd::Undo() {
  if (!KcQueryCmd::Undo() || !Apply(m_newName, m_parameter)) return false;
  ComponentFlagBack();
  GetQuery()->NotifyChanged(nullptr, true, true);
  return true;
}

bool KcEditQueryParameterCmd::Redo() {
  if (!KcQueryCmd::Redo() || !Apply(m_oldName, m_after)) return false;
  Changed(true);
  return true;
}

namespace {
namespace query_cmds {
// Deletes the parameters as well as emptying the list, so use it only on lists that hold the
// command's own copies.
void DeleteParams(KcQueryParamDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}
}  // namespace query_cmds
}  // namespace

KcEditQueryParametersCmd::KcEditQueryParametersCmd(KcProjectDoc* document, KcQuery* query)
    : KcQueryCmd(document, query, IDS_CMD_EDIT_QUERY_PARAMETERS, false) {
  SaveComponentFlag();
}

KcEditQueryParametersCmd::~KcEditQueryParametersCmd() {
  query_cmds::DeleteParams(m_before);
  query_cmds::DeleteParams(m_after);
}

bool KcEditQueryParametersCmd::EnableUndo() {
  if (GetQuery() == nullptr) return false;
  // Clears an earlier record first, so a second call replaces the copies instead of adding to
  // them.
  query_cmds::DeleteParams(m_before);
  GetQuery()->GetRunParameters(&m_before, false);
  SetFlag(Undoable);
  return true;
}

// m_after serves twice: first as the copies the dialog starts from, then as its result. The query
// is not touched until OK, so cancelling leaves it as it was.
bool KcEditQueryParametersCmd::RunDialog(CWnd* parent) {
  if (GetQuery() == nullptr || !KcQueryCmd::Do()) return false;
  query_cmds::DeleteParams(m_after);
  m_after.CopyParams(GetQuery()->GetParameters());
  const HWND focus = ::GetFocus();
  KcQueryWizardParamsDlg dialog(GetQuery()->GetDbms(), parent);
  dialog.SetQueryParams(&m_after);
  const INT_PTR result = dialog.DoModal();
  // If the focus is not back where it was before the dialog, the parent gets it.
  if (parent != nullptr && ::GetFocus() != focus) parent->SetFocus();
  if (result != IDOK) return false;
  // The dialog was handed this list, so the starting copies are deleted only after it has closed,
  // and before its results are fetched.
  query_cmds::DeleteParams(m_after);
  dialog.GetQueryParams(&m_after);
  SetFlag(Redoable);
  Apply(m_after);
  ComponentFlagOn();
  return true;
}

// The last argument is false: a change to the parameter list leaves the diagram valid.
void KcEditQueryParametersCmd::Apply(const KcQueryParamDLP& parameters) const {
  GetQuery()->SetParameters(&parameters);
  GetQuery()->NotifyChanged(nullptr, true, false);
}

bool KcEditQueryParametersCmd::Undo() {
  if (!KcQueryCmd::Undo()) return false;
  Apply(m_before);
  ComponentFlagBack();
  return true;
}

bool KcEditQueryParametersCmd::Redo() {
  if (!KcQueryCmd::Redo()) return false;
  Apply(m_after);
  ComponentFlagOn();
  return true;
}

// ------------------------------------------------------------------ SQL text

KcEditSqlCmd::KcEditSqlCmd(KcProjectDoc* document, KcQuery* query, UINT nameId)
    : KcQueryCmd(document, query, nameId, false) {
  SaveComponentFlag();
}

KcEditSqlCmd::~KcEditSqlCmd() = default;

bool KcEditSqlCmd::EnableUndo() {
  // The first record wins. A text saved before the edit is not overwritten by a later call, when
  // the query may already hold the new text.
  if (IsUndoable()) return true;
  if (GetQuery() == nullptr) return false;
  GetQuery()->GetSqlText(m_oldText);
  m_bDiagramValidBefore = GetQuery()->HasValidDiagram();
  SetFlag(Undoable);
  return true;
}

bool KcEditSqlCmd::EnableRedo() {
  // Also records once; KcTypeSqlCmd clears the flag first to get round this.
  if (IsRedoable()) return true;
  if (GetQuery() == nullptr) return false;
  GetQuery()->GetSqlText(m_newText);
  SetFlag(Redoable);
  return true;
}

bool KcEditSqlCmd::SaveBeforeState() { return EnableUndo(); }

bool KcEditSqlCmd::SaveAfterState() { return EnableRedo(); }

// Does not set the text itself: the caller calls SaveBeforeState, changes the query's SQL and then
// comes here, where the text found in the query is recorded as the new one.
bool KcEditSqlCmd::ApplyEdit() {
  if (GetQuery() == nullptr || !KcQueryCmd::Do()) return false;
  if (KcQueryDiagramObj* diagram = GetQuery()->GetDiagram()) diagram->SetValid(false);
  ComponentFlagOn();
  return SaveAfterState();
}

// With bDiagramValid true the query must have a diagram, as it is used without a test. The diagram
// is marked valid after the text is set, and the notification then does not invalidate it.
void KcEditSqlCmd::SetText(const CString& text, bool bDiagramValid) const {
  GetQuery()->SetSql(text);
  if (bDiagramValid) GetQuery()->GetDiagram()->SetValid(true);
  GetQuery()->NotifyChanged(nullptr, true, !bDiagramValid);
}

bool KcEditSqlCmd::Undo() {
  if (!KcQueryCmd::Undo()) return false;
  // Back at the text the diagram made: the diagram, and the designer's
  // steps that name its boxes, still describe the query.
  KcQueryDiagramObj* diagram = GetQuery()->GetDiagram();
  // The diagram becomes valid again only if it was so before the edit, still exists and still
  // makes exactly the old text. The null test guards both MakesSql and SetText.
  SetText(m_oldText, m_bDiagramValidBefore && diagram != nullptr && diagram->MakesSql(m_oldText));
  ComponentFlagBack();
  return true;
}

bool KcEditSqlCmd::Redo() {
  if (!KcQueryCmd::Redo()) return false;
  // The edited text did not come from the diagram, so a redo invalidates it again.
  SetText(m_newText, false);
  ComponentFlagOn();
  return true;
}

KcTypeSqlCmd::KcTypeSqlCmd(KcProjectDoc* document, KcQuery* query) : KcEditSqlCmd(document, query, IDS_CMD_TYPE_SQL) {}

// One command can cover a run of typing. Clearing the flag makes the base class read the text
// again, so after saves at "select a" and "select ab" the redo text is "select ab", while the undo
// text is still the one from before the first key.
bool KcTypeSqlCmd::SaveAfterState() {
  ClearFlag(Redoable);
  return KcEditSqlCmd::SaveAfterState();
}

KcInsertQueryParameterCmd::KcInsertQueryParameterCmd(KcProjectDoc* document, KcQuery* query, const CString& name)
    : KcQueryParameterCmd(document, query, IDS_CMD_NEW_QUERY_PARAMETER) {
  m_parameter = new KcQueryParam(name, CString(), false);
}

// The dialog edits the command's own parameter, which reaches the query only as a copy after OK;
// cancelling leaves the query unchanged. Undo therefore looks for the name as the dialog left it,
// not the one proposed.
bool KcInsertQueryParameterCmd::RunDialog(CWnd* parent) {
  if (GetQuery() == nullptr || !KcQueryCmd::Do()) return false;
  KcParameterIngDlg dialog(GetQuery(), m_parameter, parent);
  if (dialog.DoModal() != IDOK) return false;
  AppendCopy();
  SetFlag(Redoable);
  Changed();
  return true;
}

bool KcInsertQueryParameterCmd::Undo() {
  if (!KcQueryCmd::Undo() || !RemoveByName()) return false;
  ComponentFlagBack();
  GetQuery()->NotifyChanged(nullptr, true, false);
  return true;
}

bool KcInsertQueryParameterCmd::Redo() {
  if (!KcQueryCmd::Redo()) return false;
  AppendCopy();
  Changed();
  return true;
}

KcPasteQueryParameterCmd::KcPasteQueryParameterCmd(KcProjectDoc* document, KcQuery* query,
                                                   const KcQueryParam* parameter)
    : KcQueryParameterCmd(document, query, IDS_CMD_PASTE_QUERY_PARAMETER) {
  // Cloned so that the command does not depend on the source parameter's lifetime. For null the
  // member stays empty and Paste refuses.
  if (parameter != nullptr) m_parameter = parameter->Clone();
}

bool KcPasteQueryParameterCmd::Paste() {
  if (m_parameter == nullptr || GetQuery() == nullptr || !KcQueryCmd::Do()) return false;
  AppendCopy();
  SetFlag(Redoable);
  Changed();
  return true;
}

bool KcPasteQueryParameterCmd::Undo() {
  if (!KcQueryCmd::Undo() || !RemoveByName()) return false;
  ComponentFlagBack();
  GetQuery()->NotifyChanged(nullptr, true, false);
  return true;
}

bool KcPasteQueryParameterCmd::Redo() {
  if (!KcQueryCmd::Redo()) return false;
  AppendCopy();
  Changed();
  return true;
}

KcDeleteQueryParameterCmd::KcDeleteQueryParameterCmd(KcProjectDoc* document, KcQuery* query, const CString& name)
    : KcQueryParameterCmd(document, query, IDS_CMD_DELETE_QUERY_PARAMETER), m_name(name) {}

// The clone must be taken before RemoveParameter, since the pointer may not be used after it.
// Until a parameter has been found there is no clone, which is why Undo and Redo test for one.
bool KcDeleteQueryParameterCmd::Delete() {
  if (GetQuery() == nullptr || !KcQueryCmd::Do()) return false;
  KcQueryParam* parameter = GetQuery()->GetParameters()->GetParameter(m_name);
  if (parameter == nullptr) return false;
  delete m_parameter;
  m_parameter = parameter->Clone();
  SetFlag(Redoable);
  GetQuery()->RemoveParameter(parameter);
  Changed();
  return true;
}

bool KcDeleteQueryParameterCmd::Undo() {
  if (!KcQueryCmd::Undo() || m_parameter == nullptr) return false;
  AppendCopy();
  ComponentFlagBack();
  GetQuery()->NotifyChanged(nullptr, true, false);
  return true;
}

// Removes by name the copy that Undo put back, as the parameter first deleted is no longer the one
// in the query.
bool KcDeleteQueryParameterCmd::Redo() {
  if (!KcQueryCmd::Redo() || m_parameter == nullptr || !RemoveByName()) return false;
  Changed();
  return true;
}
