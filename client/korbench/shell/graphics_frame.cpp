/*
 * Runs a child window that shows one level of a scene, in the design editor or in the runtime
 * view, both reached through a switcher. ShowNode settles which scene and level are meant,
 * SetDrawing and SetLevel hold references to them, and ShowLevelInEditor brings the editor in
 * line. SetMode swaps the views and the main frame's bar layout; activation loads that layout
 * again, because the child frames share those bars. The frame also observes its scene: it retitles
 * itself on a rename, moves to another level when its own is removed, and closes when the scene
 * leaves its document.
 */
#include "client/korbench/shell/graphics_frame.h"

#include <cctype>

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/design_view_container.h"
#include "client/korbench/design/runtime_view.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/project_doc_template.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/studio_bars.h"
#include "platform/afx/docview/command_ids.h"
#include "resources/korbenchres/resource.h"
#include "winext/bars/navigation_tool_bar.h"

IMPLEMENT_DYNCREATE(KcGraphicsFrame, KcChildFrame)

namespace {

// Any mode other than RunMode maps to the design layout, NoMode included, so callers test for
// NoMode first.
LPCTSTR LayoutOf(int mode) { return mode == KcGraphicsFrame::RunMode ? kRunBarLayout : kDesignBarLayout; }

}  // namespace

BEGIN_MESSAGE_MAP(KcGraphicsFrame, KcChildFrame)
ON_WM_DESTROY()
ON_COMMAND(ID_DESIGN_MODE, OnDesignMode)
ON_COMMAND(ID_RUN_MODE, OnRunMode)
ON_UPDATE_COMMAND_UI(ID_DESIGN_MODE, OnUpdateDesignMode)
ON_UPDATE_COMMAND_UI(ID_RUN_MODE, OnUpdateRunMode)
ON_COMMAND(ID_VARIABLES_BAR, OnToggleVariablesBar)
ON_UPDATE_COMMAND_UI(ID_VARIABLES_BAR, OnUpdateToggleVariablesBar)
ON_COMMAND(ID_RENAME_SCENE, OnRenameScene)
ON_COMMAND(ID_INSERT_VIEWPOINT, OnInsertViewpoint)
ON_COMMAND(ID_DELETE_SCENE, OnDeleteScene)
ON_UPDATE_COMMAND_UI(ID_RENAME_SCENE, OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(ID_DELETE_SCENE, OnUpdateAlwaysEnabled)
ON_COMMAND_EX_RANGE(ID_CHOOSE_X_AXIS_FIRST, ID_CHOOSE_X_AXIS_LAST, OnChooseAxis)
ON_COMMAND_EX_RANGE(ID_CHOOSE_Y_AXIS_FIRST, ID_CHOOSE_Y_AXIS_LAST, OnChooseAxis)
ON_COMMAND(ID_NEXT_VIEW, OnIgnoredView)
ON_COMMAND(ID_PREVIOUS_VIEW, OnIgnoredView)
ON_COMMAND(ID_WINDOW_NEW, OnNewWindow)
END_MESSAGE_MAP()

KcGraphicsFrame::KcGraphicsFrame() : m_parameterBar(new KcParameterBar) {}

KcGraphicsFrame::~KcGraphicsFrame() {
  // Passing null drops the references and takes the frame off the scene's observers, which would
  // otherwise keep a pointer to a destroyed frame.
  SetLevel(nullptr);
  SetDrawing(nullptr);
  delete m_parameterBar;
}

KcDesignView* KcGraphicsFrame::GetDesignView() const { return m_switcher.GetDesignView(); }

KcRuntimeView* KcGraphicsFrame::GetRuntimeView() const { return m_switcher.GetRuntimeView(); }

KcPersistentStateEx* KcGraphicsFrame::CreatePersistentState(CDocument* document) {
  auto* state = new KcGraphicsFrameStateEx;
  state->SetWindow(this);
  if (dynamic_cast<KcProjectDoc*>(document) != nullptr) state->SetDocument(document);
  return state;
}

BOOL KcGraphicsFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (!KcChildFrame::OnCreateClient(lpcs, pContext)) return FALSE;
  EnableDocking(CBRS_ALIGN_TOP);
  if (!m_parameterBar->Create(this, ID_VARIABLES_BAR)) return FALSE;
  ShowControlBar(m_parameterBar, m_parameterBar->GetVisibleState(), FALSE);
  if (!m_switcher.Create(this, AFX_IDW_PANE_FIRST, pContext)) return FALSE;
  // SetMode asks the switcher for its design view to make it active, so it has to follow the
  // switcher's Create.
  SetMode(DesignMode);
  return TRUE;
}

void KcGraphicsFrame::OnDestroy() {
  // The callback was registered with a bare pointer to this frame, so it must be gone before the
  // frame is. A negative id means that nothing is registered.
  if (KcMainFrame* main = GetStudioMainFrame();
      main != nullptr && m_cancelCallback >= 0 && main->GetNavigationBar() != nullptr) {
    main->GetNavigationBar()->UnRegisterCancelCB(static_cast<unsigned long>(m_cancelCallback));
    m_cancelCallback = -1;
  }
  LeaveDocument();
  KcChildFrame::OnDestroy();
}

void KcGraphicsFrame::LeaveDocument() {
  // The scene's document and the active document are both told. When they are one and the same, it
  // gets the call twice, so a second removal of the same holder has to be harmless.
  if (m_drawing != nullptr && m_drawing->GetDocument() != nullptr) m_drawing->GetDocument()->RemoveStateHolder(this);
  if (CDocument* document = GetActiveDocument())
    if (auto* project = dynamic_cast<KcProjectDoc*>(document)) project->RemoveStateHolder(this);
}

// ------------------------------------------------------------ the scene

void KcGraphicsFrame::SetDrawing(KcDrawing* drawing) {
  if (drawing == m_drawing) return;
  if (m_drawing != nullptr) {
    // Observing ends before the release, because the release may give up the last reference.
    m_drawing->RemoveObserver(this);
    m_drawing->Release();
  }
  m_drawing = drawing;
  if (m_drawing != nullptr) {
    m_drawing->AddRef();
    m_drawing->AddObserver(this);
  }
}

void KcGraphicsFrame::SetLevel(KcDrawingLevel* level) {
  if (level == m_level) return;
  // The new level is referenced before the old one is released, so it stays alive even if that
  // release tears down something that was holding it.
  if (level != nullptr) level->AddRef();
  if (m_level != nullptr) m_level->Release();
  m_level = level;
}

void KcGraphicsFrame::ShowLevelInEditor(KcDrawingLevel* level) {
  KcSceneDesignWnd& design = m_switcher.GetSceneDesignWnd();
  if (design.GetSceneEditor() == nullptr || design.GetSafeHwnd() == nullptr) return;
  // The filter is in place before the scene and level are set, so a tab selection that these calls
  // set off already reaches OnEditorTabSelected.
  design.GetSceneEditor()->SetNodeFilter(&KcGraphicsFrame::OnEditorTabSelected, this);
  design.SetDrawing(level != nullptr ? level->GetDrawing() : m_drawing);
  if (level != nullptr)
    design.SelectLevel(level);
  else if (KcDesignView* view = GetDesignView())
    view->SetLevel(nullptr);
}

bool KcGraphicsFrame::OnEditorTabSelected(KcDesignViewContainer* container, KcDrawingLevel* level, CWnd* owner) {
  auto* frame = dynamic_cast<KcGraphicsFrame*>(owner);
  // A level of another scene is turned down with frame and container untouched, which keeps
  // m_level a level of m_drawing.
  if (frame == nullptr || level == nullptr || level->GetDrawing() != frame->m_drawing) return false;
  frame->SetLevel(level);
  container->SelectLevel(level);
  return true;
}

KcDesignView* KcGraphicsFrame::GetDataTemplateView() { return m_switcher.GetSceneDesignWnd().GetDataTemplateView(); }

// On false the outputs are left as they were. On true either may still be null, since the path's
// entries are cast without a check, so ShowNode tests both afterwards.
bool KcGraphicsFrame::FindSceneAndLevel(KcPropertyBag* node, KcDrawing** drawing, KcDrawingLevel** level) {
  if (node == nullptr) return false;
  if (auto* asLevel = dynamic_cast<KcDrawingLevel*>(node)) {
    KcDrawing* owner = asLevel->GetDrawing();
    KcProjectDoc* document = owner != nullptr ? owner->GetDocument() : nullptr;
    if (document != nullptr) {
      // No data node encloses a top-level scene (each restored frame
      // names its level this way).
      const KcDrawingDLP& topLevel = document->GetDrawings();
      for (POSITION position = topLevel.GetHeadPosition(); position != nullptr;)
        if (topLevel.GetNext(position) == owner) {
          *drawing = owner;
          *level = asLevel;
          return true;
        }
    }
  }
  KcPropertyBagDLP path;
  // The path is read from its head: scene first, then level. For a shape directly on a level it
  // could hold scene, level and shape, a count of 3, of which the first two are taken; a count of
  // 1 names no level.
  if (!node->TraversePath(&path) || path.GetCount() < 2) return false;
  POSITION position = path.GetHeadPosition();
  *drawing = dynamic_cast<KcDrawing*>(path.GetNext(position));
  *level = dynamic_cast<KcDrawingLevel*>(path.GetNext(position));
  return true;
}

void KcGraphicsFrame::ShowNode(KcPropertyBag* item, KcPropertyBag* node) {
  if (item == nullptr) return;
  if (auto* dataNode = dynamic_cast<KcDataNode*>(item); dataNode != nullptr && m_drawing != nullptr) {
    // A data item of this frame's scene: its template goes to the
    // data-template window, the scene stays.
    KcDrawing* templateDrawing = dataNode->GetTemplate();
    KcDrawingLevel* templateLevel = dynamic_cast<KcDrawingLevel*>(node);
    if (templateDrawing == nullptr) return;
    // The node counts only if it is a level of this very template; otherwise the template's first
    // level is shown.
    if (templateLevel == nullptr || templateLevel->GetDrawing() != templateDrawing)
      templateLevel = templateDrawing->GetLevelAt(0);
    KcSceneDesignWnd& design = m_switcher.GetSceneDesignWnd();
    design.SetTemplateDrawing(templateDrawing);
    design.SelectTemplateLevel(templateLevel);
    return;
  }
  // A data node gets here only while the frame has no scene yet. Its template then becomes the
  // frame's own scene instead of going to the data-template window.
  KcDrawing* drawing = dynamic_cast<KcDrawing*>(item);
  if (drawing == nullptr)
    if (auto* dataNode = dynamic_cast<KcDataNode*>(item)) drawing = dataNode->GetTemplate();
  KcDrawingLevel* level = nullptr;
  auto* ownLevel = dynamic_cast<KcDrawingLevel*>(node);
  if (node == nullptr) {
    level = drawing != nullptr ? drawing->GetLevelAt(0) : nullptr;
  } else if (drawing != nullptr && ownLevel != nullptr && ownLevel->GetDrawing() == drawing) {
    // A level of the scene given (a data set's template restored in a
    // frame of its own): that scene, not the one that holds it.
    level = ownLevel;
  } else {
    // The result can be ignored: if nothing is found, the scene taken from the item stands, and
    // the null level becomes the first level below.
    FindSceneAndLevel(node, &drawing, &level);
  }
  if (drawing == nullptr) return;
  if (level == nullptr) level = drawing->GetLevelAt(0);
  // Compared before SetDrawing overwrites m_drawing. The scene must in turn be set before the
  // editor is updated, because OnEditorTabSelected checks levels against m_drawing.
  const bool drawingChanged = drawing != m_drawing;
  SetDrawing(drawing);
  SetLevel(level);
  ShowLevelInEditor(level);
  if (drawingChanged) OnUpdateFrameTitle(TRUE);
}

// --------------------------------------------------------------- modes

void KcGraphicsFrame::ApplyModeLayout(int mode) {
  KcMainFrame* main = GetStudioMainFrame();
  if (main == nullptr) return;
  const int other = mode == RunMode ? DesignMode : RunMode;
  // The bars are saved under the other mode only if this frame last applied that mode's layout.
  // Going from design to run saves the design layout and loads the run one; activating again in
  // run mode finds RunMode applied and just loads.
  if (m_appliedLayoutMode == other) main->SaveBarState(LayoutOf(other));
  main->LoadBarState(LayoutOf(mode), true);
  m_appliedLayoutMode = mode;
}

bool KcGraphicsFrame::SetMode(int mode) {
  if (mode == m_mode) return true;
  // Leaving NoMode applies no layout; OnMDIActivate does that once the frame becomes active.
  if (m_mode != NoMode) ApplyModeLayout(mode);
  m_mode = mode;
  KcMainFrame* main = GetStudioMainFrame();
  // The menu follows m_mode, so this comes after the assignment. An inactive frame must not
  // replace the active frame's menu; it gets its turn on activation.
  if (main != nullptr && main->MDIGetActive() == this) OnUpdateFrameMenu(true);
  if (mode == RunMode) {
    // The bar's visibility is noted before it is hidden, so that the return to design mode can
    // bring it back or leave it hidden.
    m_parameterBar->SetVisibleState((m_parameterBar->GetStyle() & WS_VISIBLE) != 0);
    ShowControlBar(m_parameterBar, FALSE, FALSE);
    KcRuntimeView* runtime = GetRuntimeView();
    // Scene changes made in design mode do not go to the runtime view at once; it catches up here,
    // before it is shown.
    if (runtime != nullptr && runtime->GetDrawing() != m_drawing) runtime->SetDrawing(m_drawing);
    m_switcher.ShowRunMode();
    if (runtime != nullptr) {
      SetActiveView(runtime);
      // The scene runs at once, so that its data is on its way.
      runtime->Invalidate(TRUE);
      runtime->UpdateWindow();
    }
  } else {
    if (m_parameterBar->GetVisibleState()) ShowControlBar(m_parameterBar, TRUE, FALSE);
    m_switcher.ShowDesignMode();
    if (GetDesignView() != nullptr) SetActiveView(GetDesignView());
  }
  return true;
}

void KcGraphicsFrame::OnDesignMode() { SetMode(DesignMode); }

void KcGraphicsFrame::OnRunMode() {
  KcKorbenchApp* app = GetStudioApp();
  // Unless scene data is cached, the views hear of run mode before the switch, since SetMode
  // paints the runtime view at once. Without an app object, the broadcast is sent as well.
  if (app == nullptr || !app->GetCacheSceneData())
    if (auto* document = dynamic_cast<KcProjectDoc*>(GetActiveDocument()))
      document->UpdateAllViews(nullptr, HintRunModeEntered, nullptr);
  SetMode(RunMode);
}

void KcGraphicsFrame::OnUpdateDesignMode(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_mode == DesignMode); }

void KcGraphicsFrame::OnUpdateRunMode(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_mode == RunMode); }

void KcGraphicsFrame::OnToggleVariablesBar() {
  const bool visible = (m_parameterBar->GetStyle() & WS_VISIBLE) == 0;
  ShowControlBar(m_parameterBar, visible, FALSE);
  m_parameterBar->SetVisibleState(visible);
  KcParameterBar::SetDefaultVisibleState(visible);
}

void KcGraphicsFrame::OnUpdateToggleVariablesBar(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck((m_parameterBar->GetStyle() & WS_VISIBLE) != 0);
}

void KcGraphicsFrame::OnRenameScene() {
  if (m_drawing != nullptr && m_drawing->GetDocument() != nullptr)
    m_drawing->GetDocument()->RenameDrawing(m_drawing, "");
}

void KcGraphicsFrame::OnInsertViewpoint() {
  if (m_drawing != nullptr && m_drawing->GetDocument() != nullptr)
    m_drawing->GetDocument()->InsertViewpoint(m_drawing, CString(), true);
}

void KcGraphicsFrame::OnDeleteScene() {
  if (m_drawing != nullptr && m_drawing->GetDocument() != nullptr) m_drawing->GetDocument()->DeleteDrawing(m_drawing);
}

void KcGraphicsFrame::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

BOOL KcGraphicsFrame::OnChooseAxis(UINT nID) {
  // The choices of the data-template window's axis menus.
  if (KcDataTemplateWnd* templates = m_switcher.GetSceneDesignWnd().GetDataTemplateWnd()) {
    // Testing only the lower bound of the Y range relies on the Y ids lying above the X ids. The
    // index counts from zero: ID_CHOOSE_Y_AXIS_FIRST + 2 selects Y entry 2. The command counts as
    // handled even without a data-template window.
    if (nID >= ID_CHOOSE_Y_AXIS_FIRST)
      templates->OnSelectYAxis(static_cast<int>(nID - ID_CHOOSE_Y_AXIS_FIRST));
    else
      templates->OnSelectXAxis(static_cast<int>(nID - ID_CHOOSE_X_AXIS_FIRST));
  }
  return TRUE;
}

// The empty handler still claims the command, so it is not routed any further.
void KcGraphicsFrame::OnIgnoredView() {}

void KcGraphicsFrame::OnNewWindow() {
  auto* document = dynamic_cast<KcProjectDoc*>(GetActiveDocument());
  KcProjectDocTemplate* projectTemplate =
      document != nullptr ? dynamic_cast<KcProjectDocTemplate*>(document->GetDocTemplate()) : nullptr;
  if (m_drawing == nullptr || projectTemplate == nullptr) return;
  auto* frame = dynamic_cast<KcGraphicsFrame*>(projectTemplate->CreateGraphicsFrame(document, this));
  if (frame == nullptr) return;
  // ShowNode with a null node picks the first level; this frame's own level then replaces it, and
  // the window state is copied once that level is in place. InitialUpdateFrame comes last, so the
  // views get their first update with the scene already set.
  frame->ShowNode(m_drawing, nullptr);
  if (m_level != nullptr && frame->GetDesignView() != nullptr) {
    frame->SetLevel(m_level);
    frame->ShowLevelInEditor(m_level);
    frame->m_switcher.GetSceneDesignWnd().CopyStateFrom(m_switcher.GetSceneDesignWnd());
  }
  frame->m_parameterBar->SetVisibleState(m_parameterBar->GetVisibleState());
  if (frame->m_mode == DesignMode)
    frame->ShowControlBar(frame->m_parameterBar, frame->m_parameterBar->GetVisibleState(), FALSE);
  projectTemplate->InitialUpdateFrame(frame, document, TRUE);
}

// -------------------------------------------------------------- routing

BOOL KcGraphicsFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_parameterBar->GetSafeHwnd() != nullptr && m_parameterBar->IsWindowVisible()) {
    const HWND focus = ::GetFocus();
    // The parameter bar gets first refusal only while the focus is in it; otherwise its commands
    // would shadow those of the views.
    if (focus != nullptr && (focus == m_parameterBar->m_hWnd || ::IsChild(m_parameterBar->m_hWnd, focus)) &&
        m_parameterBar->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
      return TRUE;
  }
  if (m_switcher.GetSafeHwnd() != nullptr && m_switcher.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return KcChildFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL KcGraphicsFrame::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_HOME) {
    char name[64] = {};
    if (const HWND focus = ::GetFocus(); focus != nullptr) ::GetClassNameA(focus, name, sizeof name);
    CString className(name);
    className.MakeLower();
    // Home in a text field must move the caret, so the base class's key translation is skipped.
    // Matching part of the lowercased class name covers more than the plain control: "RichEdit20W"
    // becomes "richedit20w" and matches.
    if (className.Find("edit") >= 0) return FALSE;
  }
  return KcChildFrame::PreTranslateMessage(pMsg);
}

void KcGraphicsFrame::ActivateFrame(int nCmdShow) {
  // With other show commands, or in run mode, the parameter bar is left as it is.
  if ((nCmdShow == 1 || nCmdShow == 3 || nCmdShow == 5 || nCmdShow == 9 || nCmdShow == -1) && m_mode == DesignMode &&
      m_parameterBar->GetVisibleState() && m_parameterBar->GetSafeHwnd() != nullptr)
    ShowControlBar(m_parameterBar, TRUE, FALSE);
  KcChildFrame::ActivateFrame(nCmdShow);
}

void KcGraphicsFrame::RecalcLayout(BOOL bNotify) {
  // A layout request made during a layout is dropped, not queued, which stops endless recursion.
  if (m_inRecalcLayout) return;
  m_inRecalcLayout = true;
  KcChildFrame::RecalcLayout(bNotify);
  m_inRecalcLayout = false;
}

void KcGraphicsFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) {
  KcMainFrame* main = GetStudioMainFrame();
  KcNavigationToolBar* navigation = main != nullptr ? main->GetNavigationBar() : nullptr;
  if (bActivate) {
    if (m_mode == DesignMode && m_parameterBar->GetVisibleState()) ShowControlBar(m_parameterBar, TRUE, FALSE);
    // The id is tested so that a repeated activation does not register a second callback.
    if (navigation != nullptr && navigation->GetSafeHwnd() != nullptr && m_cancelCallback < 0)
      m_cancelCallback = static_cast<long>(navigation->RegisterCancelCB(&KcGraphicsFrame::CancelRuntimeRequest, this));
    // The palette shows this frame's pages (and comes back when it was
    // hidden with no frame open) before the mode's bar layout applies.
    KcPaletteManagerBar* palette = main != nullptr ? main->GetPaletteBar() : nullptr;
    if (palette != nullptr && palette->GetSafeHwnd() != nullptr)
      palette->SelectFrameOf(GetDesignView() != nullptr ? static_cast<CWnd*>(GetDesignView()) : this);
    if (m_mode != NoMode) ApplyModeLayout(m_mode);
  } else {
    if (navigation != nullptr && m_cancelCallback >= 0) {
      navigation->UnRegisterCancelCB(static_cast<unsigned long>(m_cancelCallback));
      m_cancelCallback = -1;
    }
    if (m_mode == DesignMode) {
      // Visibility is read before a floating bar is hidden; the other way round, the bar would be
      // remembered as hidden and stay away on the next activation.
      m_parameterBar->SetVisibleState((m_parameterBar->GetStyle() & WS_VISIBLE) != 0);
      if (m_parameterBar->IsFloating()) ShowControlBar(m_parameterBar, FALSE, FALSE);
    }
    // Changes to the shared bars are saved under this frame's mode before another frame loads its
    // own layout over them.
    if (main != nullptr && m_mode != NoMode) main->SaveBarState(LayoutOf(m_mode));
  }
  KcChildFrame::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
}

void KcGraphicsFrame::CancelRuntimeRequest(KcNavigationToolBar*, void* frame) {
  auto* self = static_cast<KcGraphicsFrame*>(frame);
  // A cancel has an effect only in run mode; in design mode the runtime view is left alone.
  if (self != nullptr && self->m_mode == RunMode && self->GetRuntimeView() != nullptr)
    self->GetRuntimeView()->RequestCancel();
}

void KcGraphicsFrame::OnUpdateFrameMenu(bool bActivate) {
  if (!bActivate) return;
  KcKorbenchApp* app = GetStudioApp();
  KcProjectDocTemplate* projectTemplate = app != nullptr ? app->FindProjectDocTemplate() : nullptr;
  if (projectTemplate == nullptr) return;
  if (m_mode == RunMode)
    SetFrameMenu(projectTemplate->GetRuntimeMenu(), projectTemplate->GetRuntimeAccelerators());
  else
    SetFrameMenu(projectTemplate->m_hMenuShared, projectTemplate->m_hAccelTable);
}

// ------------------------------------------------------------- the title

void KcGraphicsFrame::OnUpdateFrameTitle(BOOL) {
  if (m_drawing == nullptr || m_drawing->GetDocument() == nullptr) return;
  UpdateItemTitle(IDS_SCENE_FRAME_LABEL, m_drawing->GetName(), m_drawing->GetDocument());
}

// ---------------------------------------------------------- broadcasts

void KcGraphicsFrame::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
  if (KcDataTemplateWnd* templates = m_switcher.GetSceneDesignWnd().GetDataTemplateWnd())
    templates->OnShapesChanged(sender, hint, hintObject);
  // The bar may itself be the sender, passed as a view pointer. The cast serves only to compare
  // addresses, so that the bar does not get its own change back.
  if (m_parameterBar->GetSafeHwnd() != nullptr && sender != reinterpret_cast<CView*>(m_parameterBar))
    m_parameterBar->OnUpdate(sender, hint, hintObject);
}

// ------------------------------------------------------------ observing

void KcGraphicsFrame::OnDrawingRemoved(KcDrawing* drawing, KcProjectDoc* oldDocument) {
  if (drawing != m_drawing) return;
  if (oldDocument != nullptr) oldDocument->RemoveStateHolder(this);
  // The close is posted, not carried out here, because destroying the frame would take it off the
  // scene's observers while the scene is still notifying them.
  PostMessage(WM_CLOSE);
}

void KcGraphicsFrame::OnDrawingRenamed(KcDrawing* drawing, const CString&) {
  if (drawing == m_drawing) OnUpdateFrameTitle(TRUE);
}

void KcGraphicsFrame::OnLevelsAdded(KcDrawing* drawing, KcDrawingLevelDLP* levels) {
  if (drawing != m_drawing || levels == nullptr || levels->IsEmpty()) return;
  // If several levels are added at once, the first of them is shown.
  ShowNode(drawing, levels->GetHead());
}

void KcGraphicsFrame::OnLevelsRemoved(KcDrawing* drawing, KcDrawingLevelDLP* levels) {
  if (drawing != m_drawing || levels == nullptr || m_level == nullptr || levels->Find(m_level) == nullptr) return;
  KcDrawingLevel* first = nullptr;
  for (int index = 0; index < drawing->GetLevelCount(); ++index) {
    KcDrawingLevel* level = drawing->GetLevelAt(index);
    // Skipping the levels in the list works whether or not the scene still counts them. With
    // levels A, B and C, A shown and A and B removed, C is chosen; if none is left, the editor
    // keeps the scene with no level.
    if (levels->Find(level) == nullptr) {
      first = level;
      break;
    }
  }
  SetLevel(first);
  ShowLevelInEditor(first);
}
