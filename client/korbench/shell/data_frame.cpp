/*
 * Hosts the editor of one query and keeps the frame, its query and the switcher's pages in step.
 * SetQuery is the one place where the query is held, observed and let go, and the destructor goes
 * through it too. Mode commands all lead to SetViewMode, which may be refused and records the new
 * mode only after the page is shown; menu and checks follow m_viewMode. When the query leaves its
 * document, the frame detaches first and closes later by a posted message.
 */
#include "client/korbench/shell/data_frame.h"

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/datasheet_view.h"
#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/project/project_doc_template.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "platform/afx/docview/command_ids.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNCREATE(KcDataFrame, KcChildFrame)

BEGIN_MESSAGE_MAP(KcDataFrame, KcChildFrame)
ON_WM_DESTROY()
ON_COMMAND_EX(ID_DATASHEET_MODE, OnViewMode)
ON_COMMAND_EX(ID_DIAGRAM_MODE, OnViewMode)
ON_COMMAND_EX(ID_SQL_MODE, OnViewMode)
ON_UPDATE_COMMAND_UI(ID_DATASHEET_MODE, OnUpdateViewMode)
ON_UPDATE_COMMAND_UI(ID_DIAGRAM_MODE, OnUpdateViewMode)
ON_UPDATE_COMMAND_UI(ID_SQL_MODE, OnUpdateViewMode)
ON_COMMAND(ID_NEXT_VIEW, OnNextView)
ON_COMMAND(ID_PREVIOUS_VIEW, OnPreviousView)
ON_COMMAND(ID_RENAME_QUERY, OnRenameQuery)
ON_COMMAND(ID_WINDOW_NEW, OnNewWindow)
ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateNewWindow)
ON_MESSAGE(WM_POSTACTION, OnIgnorePostedWork)
END_MESSAGE_MAP()

KcDataFrame::~KcDataFrame() { SetQuery(nullptr); }

KcPersistentStateEx* KcDataFrame::CreatePersistentState(CDocument* document) {
  auto* state = new KcDataFrameStateEx;
  state->SetWindow(this);
  // Only a project document is recorded; for another kind the state is returned with just its
  // window set.
  if (dynamic_cast<KcProjectDoc*>(document) != nullptr) state->SetDocument(document);
  return state;
}

CDocument* KcDataFrame::GetActiveDocument() {
  if (CDocument* document = KcChildFrame::GetActiveDocument()) return document;
  return m_query != nullptr ? m_query->GetDocument() : nullptr;
}

BOOL KcDataFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (!KcChildFrame::OnCreateClient(lpcs, pContext)) return FALSE;
  if (!m_switcher.Create(this, AFX_IDW_PANE_FIRST, pContext)) return FALSE;
  // The data sheet is the first page; the document counts, finds and
  // closes the frame through it.
  CView* page = m_switcher.GetDatasheetPage();
  if (page == nullptr) return FALSE;
  // The designer page only where the creation context names the designer's
  // marker class.
  const bool bDesigner = pContext != nullptr && pContext->m_pNewViewClass == RUNTIME_CLASS(KcQueryDiagramView);
  // Without the designer page the switcher refuses the diagram mode, and SetViewMode then returns
  // false.
  if (bDesigner && !m_switcher.CreateDiagramPage(pContext)) return FALSE;
  if (!m_switcher.CreateSqlPage(pContext)) return FALSE;
  // The data sheet is made active here, but m_viewMode stays NoView, so the first SetViewMode does
  // its full work even for the data sheet.
  m_switcher.SetActivePage(page);
  SetActiveView(page, FALSE);
  return TRUE;
}

void KcDataFrame::OnDestroy() {
  // Needs the query to find the document; when the query has left earlier,
  // OnRemoveQueryFromDocument has done this step already.
  if (m_query != nullptr && m_query->GetDocument() != nullptr) m_query->GetDocument()->RemoveStateHolder(this);
  KcChildFrame::OnDestroy();
}

void KcDataFrame::SetQuery(KcQuery* query) {
  // This test also protects the reference count: releasing and taking the same query again could
  // destroy it in between.
  if (query == m_query) return;
  if (m_query != nullptr) {
    m_query->RemoveObserver(this);
    m_query->Release();
  }
  m_query = query;
  if (m_query != nullptr) {
    m_query->AddRef();
    m_query->AddObserver(this);
  }
  if (GetSafeHwnd() != nullptr) OnUpdateFrameTitle(TRUE);
}

bool KcDataFrame::SetViewMode(int mode) {
  if (mode == m_viewMode) return true;
  // Everything that can refuse runs before a page is switched: pending grid input is committed
  // when leaving the diagram, and the diagram is loaded when entering it. On refusal the old mode
  // stays.
  if (m_viewMode == DiagramView && !m_switcher.CommitGridEdit()) return false;
  if (mode == DiagramView && !m_switcher.PrepareDiagram()) return false;
  const bool shown = mode == DatasheetView ? m_switcher.ShowDatasheet()
                     : mode == DiagramView ? m_switcher.ShowDiagram()
                                           : m_switcher.ShowSql();
  if (!shown) return false;
  m_viewMode = mode;
  KcMainFrame* main = GetStudioMainFrame();
  // The menu is swapped only for the active child window, and after m_viewMode is set, since
  // OnUpdateFrameMenu chooses by it.
  if (main != nullptr && main->MDIGetActive() == this) OnUpdateFrameMenu(true);
  if (auto* view = dynamic_cast<CView*>(m_switcher.GetActiveView())) SetActiveView(view);
  return true;
}

BOOL KcDataFrame::OnViewMode(UINT nID) {
  // Relies on the three mode commands having consecutive ids in the order of KeViewMode:
  // ID_SQL_MODE less ID_DATASHEET_MODE must give 2. A refused change still counts as a handled
  // command.
  SetViewMode(static_cast<int>(nID - ID_DATASHEET_MODE));
  return TRUE;
}

void KcDataFrame::OnUpdateViewMode(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(m_viewMode == static_cast<int>(pCmdUI->m_nID - ID_DATASHEET_MODE));
}

void KcDataFrame::OnNextView() { SetViewMode(m_viewMode < 0 ? 0 : (m_viewMode + 1) % 3); }

// Adding 2 steps back without a negative remainder: from 0 it gives 2, from 2 it gives 4 % 3 = 1.
// With no mode yet, both directions start at the data sheet.
void KcDataFrame::OnPreviousView() { SetViewMode(m_viewMode < 0 ? 0 : (m_viewMode + 2) % 3); }

void KcDataFrame::OnRenameQuery() {
  if (m_query == nullptr || m_query->GetDocument() == nullptr) return;
  KcProjectDoc* document = m_query->GetDocument();
  auto* command = new KcRenameQueryCmd(document, m_query);
  // Only a command that was carried out is recorded with the document; a failed one is released
  // here.
  if (command->Do())
    document->RecordCommand(command);
  else
    command->Release();
}

// Handling the command with an empty body stops it in this frame, so no handler further along the
// route opens a second window.
void KcDataFrame::OnNewWindow() {}

void KcDataFrame::OnUpdateNewWindow(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

LRESULT KcDataFrame::OnIgnorePostedWork(WPARAM, LPARAM) { return 0; }

void KcDataFrame::OnUpdateFrameMenu(bool bActivate) {
  if (!bActivate) return;
  KcKorbenchApp* app = GetStudioApp();
  KcProjectDocTemplate* projectTemplate = app != nullptr ? app->FindProjectDocTemplate() : nullptr;
  if (projectTemplate == nullptr) return;
  // Any mode other than data sheet and SQL text gets the diagram menu, NoView included.
  const HMENU menu = m_viewMode == DatasheetView ? projectTemplate->GetDatasheetMenu()
                     : m_viewMode == SqlView     ? projectTemplate->GetSqlEditorMenu()
                                                 : projectTemplate->GetQueryDiagramMenu();
  SetFrameMenu(menu, projectTemplate->GetQueryAccelerators());
}

void KcDataFrame::OnUpdateFrameTitle(BOOL) {
  if (m_query == nullptr || m_query->GetDocument() == nullptr) return;
  UpdateItemTitle(IDS_QUERY_FRAME_LABEL, m_query->GetName(), m_query->GetDocument());
}

void KcDataFrame::OnRemoveQueryFromDocument(KcQuery* pQuery, KcProjectDoc* pDocument) {
  if (pQuery != m_query) return;
  // Must happen before SetQuery(nullptr), after which OnDestroy can no longer reach the document.
  // The close is posted, so the window is not destroyed while the notification is still running.
  if (pDocument != nullptr) pDocument->RemoveStateHolder(this);
  SetQuery(nullptr);
  PostMessage(WM_CLOSE);
}

void KcDataFrame::OnQueryRenamed(KcQuery* pQuery, const CString&) {
  if (pQuery == m_query) OnUpdateFrameTitle(TRUE);
}
