/*
 * Holds the pages of a query's editor, data sheet, diagram and SQL text, and shows one at a time.
 * Create makes the data sheet along with the window; the other two are added by calls of their own
 * and stay hidden until chosen. The frame's SetViewMode drives the rest: CommitGridEdit on leaving
 * the diagram, PrepareDiagram before entering it, then one of the Show methods, which pass through
 * ShowPage so that page and mode button change together.
 */
#include "client/korbench/shell/data_switcher.h"

#include "datapak/string_list.h"
#include "client/korbench/query/datasheet_view.h"
#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/data_frame.h"
#include "client/korbench/query/sql_view.h"
#include "resources/korbenchres/resource.h"
#include "winext/bars/mode_buttons.h"

IMPLEMENT_DYNCREATE(KcDataSwitcherScrollBar, KcSwitcherScrollBar)
IMPLEMENT_DYNAMIC(KcDataSwitcherWnd, KcSwitcherScrollWnd)

bool KcDataSwitcherScrollBar::OnInitializeModeButtons(KcModeButtons* pButtons) {
  // The three button texts come as one string parted by bars. With A|BC|D the loop takes A (0 to
  // 1), BC (2 to 4) and, as no bar is left, D up to the end. The order must match the commands
  // array.
  CString texts;
  texts.LoadString(IDS_DATA_MODES);
  pButtons->CreateImageList(IDB_DATA_MODES, 16, 0, RGB(255, 0, 255));
  const UINT commands[] = {ID_DATASHEET_MODE, ID_DIAGRAM_MODE, ID_SQL_MODE};
  int start = 0;
  for (int index = 0; index < 3; ++index) {
    int end = texts.Find('|', start);
    if (end < 0) end = texts.GetLength();
    pButtons->AddButton(commands[index], texts.Mid(start, end - start), index);
    start = end + 1;
  }
  return true;
}

CRuntimeClass* KcDataSwitcherWnd::GetSplitterScrollBarClass() { return RUNTIME_CLASS(KcDataSwitcherScrollBar); }

bool KcDataSwitcherWnd::Create(CWnd* pParent, UINT nID, CCreateContext* pContext) {
  if (!KcSwitcherScrollWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
                                   CRect(0, 0, 0, 0), pParent, nID, pContext))
    return false;
  // The window must exist first, as the page is created inside it. A data sheet that cannot be
  // made fails the whole creation.
  m_datasheet = dynamic_cast<KcDatasheetView*>(CreatePage(RUNTIME_CLASS(KcDatasheetView), pContext, KC_PAGE_ID, 0, FALSE));
  return m_datasheet != nullptr;
}

bool KcDataSwitcherWnd::ShowDatasheet() {
  if (m_datasheet == nullptr) return false;
  ShowScrollBars(true, true);
  return ShowPage(0, m_datasheet);
}

// The mode is the button's number, 0 to 2 in the order in which the buttons were added. A page
// that was never created gives false and changes nothing.
bool KcDataSwitcherWnd::ShowPage(int mode, CWnd* page) {
  if (page == nullptr) return false;
  SetActivePage(page);
  if (KcModeButtons* buttons = GetModeButtons()) buttons->SetCurMode(mode);
  return true;
}

bool KcDataSwitcherWnd::CreateSqlPage(CCreateContext* pContext) {
  // Works on a copy, so the caller's context stays untouched and a null one is replaced by a
  // default.
  CCreateContext context;
  if (pContext != nullptr) context = *pContext;
  m_sqlPage = CreatePage(RUNTIME_CLASS(KcSqlView), &context, KC_SQL_PAGE_ID, 0, FALSE);
  // Shown when its mode is chosen.
  if (m_sqlPage != nullptr && m_sqlPage != GetActivePage()) m_sqlPage->ShowWindow(SW_HIDE);
  return m_sqlPage != nullptr;
}

bool KcDataSwitcherWnd::CreateDiagramPage(CCreateContext* pContext) {
  CCreateContext context;
  if (pContext != nullptr) context = *pContext;
  m_diagramPage =
      dynamic_cast<KcQuerySplitterWnd*>(CreatePage(RUNTIME_CLASS(KcQuerySplitterWnd), &context, IDC_QD_DESIGNER_PAGE, 0, FALSE));
  if (m_diagramPage != nullptr && m_diagramPage != GetActivePage()) m_diagramPage->ShowWindow(SW_HIDE);
  return m_diagramPage != nullptr;
}

KcQueryTablesView* KcDataSwitcherWnd::GetDiagramView() const {
  return m_diagramPage != nullptr ? m_diagramPage->GetTablesView() : nullptr;
}

KcQueryGridView* KcDataSwitcherWnd::GetGridView() const {
  return m_diagramPage != nullptr ? m_diagramPage->GetGridView() : nullptr;
}

CWnd* KcDataSwitcherWnd::GetActiveView() {
  CWnd* page = GetActivePage();
  // The diagram page is a splitter around several views, so its tables view stands for it;
  // SetViewMode needs a CView to activate. Null when that view does not exist.
  if (page != nullptr && page == m_diagramPage) return GetDiagramView();
  return page;
}

bool KcDataSwitcherWnd::ShowDiagram() {
  if (m_diagramPage == nullptr) return false;
  if (!ShowPage(1, m_diagramPage)) return false;
  // Runs only once the page is the active one, so the prompt for a table appears over the diagram
  // and not over the page being left.
  m_diagramPage->OnShowPage();
  if (KcQueryTablesView* tables = GetDiagramView()) tables->PromptInsertTable();
  return true;
}

bool KcDataSwitcherWnd::PrepareDiagram() {
  if (m_diagramPage == nullptr) return false;
  auto* frame = dynamic_cast<KcDataFrame*>(GetParent());
  KcQuery* query = frame != nullptr ? frame->GetQuery() : nullptr;
  KcQueryDiagramObj* diagram = query != nullptr ? query->GetDiagram() : nullptr;
  // A query without a diagram object has nothing to load and may be shown; otherwise a statement
  // that LoadFromSql cannot take keeps the frame in its present mode.
  return diagram == nullptr || diagram->LoadFromSql();
}

bool KcDataSwitcherWnd::CommitGridEdit() {
  if (KcQueryGridView* grid = GetGridView(); grid != nullptr && grid->GetSafeHwnd() != nullptr) {
    // A cell that refuses its input keeps the user in the diagram; this is the only way the method
    // returns false.
    if (!grid->GetGrid().CommitCurrentCell()) return false;
  }
  auto* frame = dynamic_cast<KcDataFrame*>(GetParent());
  KcQuery* query = frame != nullptr ? frame->GetQuery() : nullptr;
  // In SQL mode, or without a valid diagram, no statement is to be drawn from the diagram, so
  // leaving is allowed at once.
  if (query == nullptr || query->IsSqlMode() || !query->HasValidDiagram()) return true;
  CString sql;
  // The text itself is not used here; whether it could be produced decides if the change is
  // announced.
  if (query->GetSql(sql)) query->NotifyChanged(query->GetDiagram(), true, false);
  return true;
}
