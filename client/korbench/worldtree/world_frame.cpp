/*
 * Makes a world's editor window: one switcher holding two views, of which one shows at a time.
 * OnCreateClient builds both views at once and records them, so a later change of mode swaps pages
 * without creating anything. The mode buttons, the next and previous view commands and SetViewMode
 * go through SetMode, which keeps the page, the active view, the frame menu and the current button
 * in step with m_mode. The update handlers, the menu and the page choice read m_mode and hold no
 * state of their own.
 */
#include "client/korbench/worldtree/world_frame.h"

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/project_doc_template.h"
#include "client/korbench/shell/code_view.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/worldtree/structure_view.h"
#include "dockui/editor_task_bar.h"
#include "platform/afx/docview/command_ids.h"
#include "resources/korbenchres/resource.h"
#include "winext/bars/mode_buttons.h"

namespace {
constexpr UINT kCodePageId = 0xE901;
}  // namespace

IMPLEMENT_DYNCREATE(KcWorldSwitcherScrollBar, KcSwitcherScrollBar)
IMPLEMENT_DYNAMIC(KcWorldSwitcherWnd, KcSwitcherScrollWnd)
IMPLEMENT_DYNCREATE(KcWorldFrame, KcChildFrame)

bool KcWorldSwitcherScrollBar::OnInitializeModeButtons(KcModeButtons* pButtons) {
  // The order of the two commands matters: the frame sets the current button as mode - 1, so
  // structure (1) must be button 0 and pseudo code (2) button 1.
  AddModeButtons(pButtons, IDS_WORLD_MODES, IDB_WORLD_MODES, RGB(255, 0, 255), {ID_STRUCTURE_MODE, ID_PSEUDOCODE_MODE});
  return true;
}

CRuntimeClass* KcWorldSwitcherWnd::GetSplitterScrollBarClass() { return RUNTIME_CLASS(KcWorldSwitcherScrollBar); }

BEGIN_MESSAGE_MAP(KcWorldFrame, KcChildFrame)
ON_WM_DESTROY()
ON_COMMAND_EX(ID_STRUCTURE_MODE, OnChooseMode)
ON_COMMAND_EX(ID_PSEUDOCODE_MODE, OnChooseMode)
ON_UPDATE_COMMAND_UI(ID_STRUCTURE_MODE, OnUpdateChooseMode)
ON_UPDATE_COMMAND_UI(ID_PSEUDOCODE_MODE, OnUpdateChooseMode)
ON_COMMAND(ID_NEXT_VIEW, OnToggleMode)
ON_COMMAND(ID_PREVIOUS_VIEW, OnToggleMode)
ON_COMMAND(ID_WINDOW_NEW, OnNewWindow)
END_MESSAGE_MAP()

BOOL KcWorldFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (!KcChildFrame::OnCreateClient(lpcs, pContext)) return FALSE;
  // Kept for GetActiveDocument, which falls back on it when the base has no document to give.
  if (pContext != nullptr) m_document = pContext->m_pCurrentDoc;
  if (!m_switcher.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
                         CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST, pContext))
    return FALSE;
  // A copy, so that changing the view class for each page leaves the caller's context as it was.
  CCreateContext context;
  if (pContext != nullptr) context = *pContext;
  context.m_pNewViewClass = RUNTIME_CLASS(KcStructureView);
  auto* page =
      dynamic_cast<CView*>(m_switcher.CreatePage(RUNTIME_CLASS(KcStructureView), &context, KC_PAGE_ID, 0, FALSE));
  if (page == nullptr) return FALSE;
  context.m_pNewViewClass = RUNTIME_CLASS(KcCodeView);
  auto* code = dynamic_cast<CView*>(m_switcher.CreatePage(RUNTIME_CLASS(KcCodeView), &context, kCodePageId, 0, FALSE));
  if (code == nullptr) return FALSE;
  code->ShowWindow(SW_HIDE);
  // The members are set once both pages exist; until then GetModePage gives null, and SetMode can
  // record a mode but has no page to show.
  m_structurePage = page;
  m_codePage = code;
  // The page of the mode recorded so far, which need not be the default structure page.
  CView* shown = GetModePage(m_mode);
  m_switcher.SetActivePage(shown);
  SetActiveView(shown, FALSE);
  if (KcModeButtons* buttons = m_switcher.GetModeButtons()) buttons->SetCurMode(m_mode - 1);
  return TRUE;
}

CDocument* KcWorldFrame::GetActiveDocument() {
  if (CDocument* document = KcChildFrame::GetActiveDocument()) return document;
  return m_document;
}

KcPersistentStateEx* KcWorldFrame::CreatePersistentState(CDocument* document) {
  auto* state = new KcWorldFrameStateEx;
  state->SetWindow(this);
  if (dynamic_cast<KcProjectDoc*>(document) != nullptr) state->SetDocument(document);
  return state;
}

CView* KcWorldFrame::GetModePage(int mode) {
  return mode == PseudoCodeMode ? m_codePage : m_structurePage;
}

bool KcWorldFrame::SetMode(int mode) {
  if (mode == m_mode) return true;
  m_mode = mode;
  if (CView* page = GetModePage(mode)) {
    m_switcher.SetActivePage(page);
    SetActiveView(page, FALSE);
  }
  KcMainFrame* main = GetStudioMainFrame();
  // A background window leaves the menu alone, since the menu then belongs to the window in front.
  if (main != nullptr && main->MDIGetActive() == this) OnUpdateFrameMenu(true);
  if (KcModeButtons* buttons = m_switcher.GetModeButtons()) buttons->SetCurMode(mode - 1);
  return true;
}

BOOL KcWorldFrame::OnChooseMode(UINT nID) {
  SetMode(nID == ID_STRUCTURE_MODE ? StructureMode : PseudoCodeMode);
  return TRUE;
}

void KcWorldFrame::OnUpdateChooseMode(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(m_mode == (pCmdUI->m_nID == ID_STRUCTURE_MODE ? StructureMode : PseudoCodeMode));
}

// With two modes, next and previous are the same step.
void KcWorldFrame::OnToggleMode() { SetMode(m_mode == StructureMode ? PseudoCodeMode : StructureMode); }

void KcWorldFrame::OnNewWindow() {
  CDocument* document = GetActiveDocument();
  CDocTemplate* docTemplate = document != nullptr ? document->GetDocTemplate() : nullptr;
  auto* projectTemplate = dynamic_cast<KcProjectDocTemplate*>(docTemplate);
  if (projectTemplate == nullptr) return;
  if (CFrameWnd* frame = projectTemplate->CreateWorldFrame(dynamic_cast<KcProjectDoc*>(document), this))
    projectTemplate->InitialUpdateFrame(frame, document, TRUE);
}

void KcWorldFrame::OnDestroy() {
  // The project drops its pointer to this frame before the base class handles the window's end.
  if (auto* project = dynamic_cast<KcProjectDoc*>(GetActiveDocument())) project->RemoveStateHolder(this);
  KcChildFrame::OnDestroy();
}

void KcWorldFrame::OnUpdateFrameMenu(bool bActivate) {
  if (!bActivate) return;
  KcKorbenchApp* app = GetStudioApp();
  KcProjectDocTemplate* projectTemplate = app != nullptr ? app->FindProjectDocTemplate() : nullptr;
  if (projectTemplate == nullptr) return;
  // The menu depends on the mode; the accelerators are the same for both.
  SetFrameMenu(
      m_mode == StructureMode ? projectTemplate->GetWorldStructureMenu() : projectTemplate->GetPseudoCodeMenu(),
      projectTemplate->GetWorldStructureAccelerators());
}

void KcWorldFrame::OnUpdateFrameTitle(BOOL) {
  CDocument* document = GetActiveDocument();
  if (document == nullptr) return;
  CString label;
  label.LoadString(IDS_WORLD_FRAME_LABEL);
  // The button names the world ("demo", not the "kpx" of "demo.kpx").
  auto* project = dynamic_cast<KcProjectDoc*>(document);
  if (KcMainFrame* main = GetStudioMainFrame(); main != nullptr && main->GetEditorTaskBar() != nullptr)
    main->GetEditorTaskBar()->SetButtonName(project != nullptr ? project->GetWorldTitle() : document->GetTitle(), this);
  CString title = document->GetTitle();
  // With several windows on one world the title gets the window's number: "demo" as window 2 reads
  // "demo:2". Zero or less adds nothing.
  if (m_nWindow > 0) title += CString(":") + CString(std::to_string(m_nWindow).c_str());
  CString caption;
  caption.FormatMessage(LoadStudioString(IDS_FRAME_CAPTION), LPCTSTR(label), LPCTSTR(title));
  CString current;
  GetWindowText(current);
  // Setting the same text again would repaint the caption for nothing.
  if (current != caption) SetWindowText(caption);
}
