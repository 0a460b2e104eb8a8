// The run-time view's world and scene lifecycle, navigation, commands and
// its answers to update hints and query changes. The data side is
// runtime_view_data.cpp.
#include "client/korbench/design/runtime_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "axl/controls/form_control.h"
#include "axl/stmts/event_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/identifier_set.h"
#include "axl/world/jump_to_viewpoint_dlg.h"
#include "axl/world/running_scene_hits.h"
#include "axl/world/print_area.h"
#include "axl/world/runtime_settings_dlg.h"
#include "axl/world/scene.h"
#include "axl/world/scene_obj.h"
#include "axl/world/start_view.h"
#include "axl/world/viewpoint.h"
#include "axl/world/world_app.h"
#include "axl/world/wormhole_obj.h"
#include "axl/world/wormhole_wnd.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/query/dbms.h"
#include "gpk/canvas/canvas_tool_call.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/data/query_link_visitors.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/db_request_mgr.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/canvas/wormhole_canvas.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/variable.h"
#include "platform/afx/frames/menu.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/axl_world.h"
#include "resources/sharedres/navigation_bar.h"
#include "resources/sharedres/viewer.h"
#include "winext/views/nav_tools.h"

// MFC creates the view through its run-time class, so the class needs its default constructor.
IMPLEMENT_DYNCREATE(KcRuntimeView, KcDrawingView)

namespace {
namespace runtime_view {

// Eight consecutive ids, one for each Back menu item. FillCommandMenu adds the item index to the
// first id and OnBackTo subtracts it again, so the two constants and the message map range must
// stay in step.
constexpr UINT kBackToFirst = 30230;
constexpr UINT kBackToLast = 30237;
// The notification code with which a tool-bar button asks for its
// drop-down menu.
constexpr int kBackMenuRequest = 30255;

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

CString DefaultViewpointName() { return Text(IDS_DEFAULT_VIEWPOINT); }

// A jump posted by the run-time world from any thread.
class KcPostNavigateAction : public KcPostAction {
 public:
  // Runs later than the call that posted it, so it copies the names and the variable list and
  // holds a reference to the method; the caller's own list may be gone by then.
  KcPostNavigateAction(const CString& scene, const CString& viewpoint, KcVariableDLP* variables,
                       KcEventMethod* method)
      : m_scene(scene), m_viewpoint(viewpoint), m_method(method) {
    if (variables != nullptr)
      for (POSITION position = variables->GetHeadPosition(); position != nullptr;)
        m_variables.AddTail(variables->GetNext(position));
    if (m_method != nullptr) m_method->AddRef();
  }
  ~KcPostNavigateAction() override {
    if (m_method != nullptr) m_method->Release();
  }
  void Run(KcDrawingView* view) override {
    // The queue hands over the base view type. A view that is not a run-time view ignores the
    // jump.
    if (auto* runtime = dynamic_cast<KcRuntimeView*>(view))
      runtime->NavigateTo(m_scene, m_viewpoint, &m_variables, m_method);
  }

 private:
  CString m_scene;
  CString m_viewpoint;
  KcVariableDLP m_variables;
  KcEventMethod* m_method;
};

// A wormhole's scene, answered on the user-interface thread.
class KcRequestSceneAction : public KcPostAction {
 public:
  // Wormhole and scene are both held until the action is destroyed, whether or not it has run. The
  // wormhole must not be null, which RequestWormholeScene checks; the scene may be.
  KcRequestSceneAction(KcWormholeObj* wormhole, DWORD requestKey, KcScene* scene)
      : m_wormhole(wormhole), m_requestKey(requestKey), m_scene(scene) {
    m_wormhole->AddRef();
    if (m_scene != nullptr) m_scene->AddRef();
  }
  ~KcRequestSceneAction() override {
    m_wormhole->Release();
    if (m_scene != nullptr) m_scene->Release();
  }
  void Run(KcDrawingView*) override {
    // The wormhole's own canvas gets the scene object.
    KcWormholeWnd* window = m_wormhole->GetWormholeWnd();
    KcGraphicCanvas* canvas = window != nullptr ? window->GetCanvas() : nullptr;
    KcSceneObj* sceneObj = m_scene != nullptr && canvas != nullptr ? m_scene->CreateSceneObj(canvas) : nullptr;
    // No scene in the world, no wormhole window or canvas, and a failed creation all end here. The
    // wormhole still gets an answer with its request key, so it is not left waiting.
    if (sceneObj == nullptr) {
      m_wormhole->OnSceneUnAvailable(static_cast<int>(m_requestKey), CString());
      return;
    }
    m_wormhole->OnSceneAvailable(sceneObj, static_cast<int>(m_requestKey));
    // Drops the creation reference; a wormhole that keeps the scene object needs a reference of
    // its own.
    sceneObj->Release();
  }

 private:
  KcWormholeObj* m_wormhole;
  DWORD m_requestKey;
  KcScene* m_scene;
};

// Update hints post this action instead of refreshing directly, so the scene is not torn down in
// the middle of a broadcast.
class KcPostRefresh : public KcPostAction {
 public:
  void Run(KcDrawingView* view) override { view->RefreshContent(); }
};

// The queries of the data and control nodes of a scene that are linked to
// a query, each once.
class KcGetContainedQueriesVisitor : public KcQueryLinkVisitor {
 public:
  explicit KcGetContainedQueriesVisitor(TPtrList<KcQuery>* queries) : m_queries(queries) {}
  void VisitQueryLink(KcQueryLinkNode* link) override {
    KcQuery* query = link != nullptr ? link->GetQuery() : nullptr;
    // Duplicates are skipped so that each query is in the list once with one reference and one
    // observer registration, which is what UnwatchQueries undoes for each entry.
    if (query == nullptr || m_queries->Find(query) != nullptr) return;
    query->AddRef();
    m_queries->AddTail(query);
  }

 private:
  TPtrList<KcQuery>* m_queries;
};

}  // namespace runtime_view
}  // namespace

using namespace runtime_view;

// Back and its drop-down share ID_NAV_EXIT_WORMHOLE: a plain click goes to OnBack, while a chosen
// menu entry arrives as one of the range ids. Reload and Cancel are enabled in opposite states,
// Cancel while the scene is busy and Reload while it is not.
BEGIN_MESSAGE_MAP(KcRuntimeView, KcDrawingView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_KILLFOCUS()
ON_WM_CANCELMODE()
ON_WM_SETCURSOR()
ON_COMMAND(ID_NAV_ENTER_WORMHOLE, OnEnterWormholeTool)
ON_UPDATE_COMMAND_UI(ID_NAV_ENTER_WORMHOLE, OnUpdateEnterWormholeTool)
ON_COMMAND(ID_NAV_RELOAD, OnReload)
ON_UPDATE_COMMAND_UI(ID_NAV_RELOAD, OnUpdateReload)
ON_COMMAND(ID_NAV_CANCEL, OnCancelRun)
ON_UPDATE_COMMAND_UI(ID_NAV_CANCEL, OnUpdateCancelRun)
ON_COMMAND(ID_NAV_EXIT_WORMHOLE, OnBack)
ON_UPDATE_COMMAND_UI(ID_NAV_EXIT_WORMHOLE, OnUpdateAlways)
ON_COMMAND_RANGE(kBackToFirst, kBackToLast, OnBackTo)
ON_COMMAND(ID_VIEWER_JUMP_TO, OnJumpTo)
ON_UPDATE_COMMAND_UI(ID_VIEWER_JUMP_TO, OnUpdateAlways)
ON_COMMAND(ID_NAV_RUNTIME_SETTINGS, OnRuntimeSettings)
ON_UPDATE_COMMAND_UI(ID_NAV_RUNTIME_SETTINGS, OnUpdateRuntimeSettings)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateAlways)
ON_COMMAND(ID_FILE_PAGE_SETUP, OnPageSetup)
ON_UPDATE_COMMAND_UI(ID_FILE_PAGE_SETUP, OnUpdateAlways)
END_MESSAGE_MAP()

KcRuntimeView::KcRuntimeView() = default;

// Queries are unwatched first so that none can call back into a view being destroyed. The scene
// object goes before the world it was made from.
KcRuntimeView::~KcRuntimeView() {
  UnwatchQueries();
  if (m_sceneObj != nullptr) {
    m_sceneObj->Release();
    m_sceneObj = nullptr;
  }
  m_history.RemoveAll();
  ReleaseWorld();
  if (m_drawing != nullptr) m_drawing->Release();
}

// A view without a window counts as inactive. One whose parent is not a KcGraphicsFrame counts as
// active, since there is no mode to ask for.
bool KcRuntimeView::IsInactive() const {
  auto* frame = dynamic_cast<KcGraphicsFrame*>(GetParentFrame());
  return m_hWnd == nullptr || (frame != nullptr && frame->GetMode() != KcGraphicsFrame::RunMode);
}

// ------------------------------------------------------------- the world

bool KcRuntimeView::EnsureWorld() {
  // A world already held is kept even when m_worldOutOfDate is set. A caller that wants the newer
  // compile must call ReleaseWorld first, as RefreshWorldIfStale and RefreshScene do.
  if (m_world != nullptr) return true;
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr) return false;
  KcWorldApp* world = nullptr;
  try {
    // Design edits made since the document compiled are in a fresh compile.
    world = m_worldOutOfDate ? document->Recompile(true) : document->GetWorldApp(true);
  } catch (CMemoryException* e) {
    // The flag is left as it was after running out of memory, so a stale world is compiled again
    // on the next try.
    e->Delete();
    ::MessageBox(m_hWnd, Text(IDS_INSUFFICIENT_MEMORY_CLOSE), AfxGetApp()->m_pszAppName, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  m_worldOutOfDate = false;
  if (world == nullptr) return false;
  // The view keeps its own reference, so the world it runs stays alive until ReleaseWorld.
  world->AddRef();
  m_world = world;
  return true;
}

void KcRuntimeView::ReleaseWorld() {
  // RequestWormholeScene and HasMoreDetailAt read m_world under the same lock, so the pointer is
  // not cleared while they use it.
  CSingleLock lock(&m_worldLock, TRUE);
  if (m_world != nullptr) {
    m_world->Release();
    m_world = nullptr;
  }
}

bool KcRuntimeView::RefreshWorldIfStale() {
  KcProjectDoc* document = GetProjectDoc();
  // True here means "carry on": the world is current, there is none yet, or auto-compile is off
  // and the scene goes on in the old one. False is left for a compile that failed.
  if (!m_worldOutOfDate || m_world == nullptr || document == nullptr || !document->IsAutoCompile()) return true;
  ReleaseWorld();
  CSingleLock lock(&m_worldLock, TRUE);
  return EnsureWorld();
}

// ------------------------------------------------------------ the scene

void KcRuntimeView::SetDrawing(KcDrawing* drawing) {
  // Passing null to SetTool puts the default tool back, so a tool in use on the old scene does not
  // carry over to the new one.
  if (m_currentTool != nullptr) SetTool(nullptr);
  InvalidateContent();
  ClearCanvas();
  // The new scene is referenced before the old one is released, so setting the same drawing again
  // is harmless.
  if (drawing != nullptr) drawing->AddRef();
  if (m_drawing != nullptr) m_drawing->Release();
  m_drawing = drawing;
  SetValidContent(false);
  m_zoomHistory.RemoveAll();
  SetUndoDrawing(drawing);
  if (drawing == nullptr || m_pCanvas == nullptr) return;
  CSingleLock lock(&m_worldLock, TRUE);
  if (KcViewpoint* viewpoint = drawing->GetViewpoint(DefaultViewpointName())) {
    const KcWPoint inches(viewpoint->GetX().Inches(), viewpoint->GetY().Inches());
    m_pCanvas->InchesToWorldPoint(&inches, &m_center, false);
    // An elevation of 0 would divide by zero in the scale, so it counts as 100. The scale is 100 /
    // elevation: 100 gives 1.0 and 200 gives 0.5, half size.
    m_elevation = viewpoint->GetElevation() != 0.0 ? viewpoint->GetElevation() : 100.0;
    m_pCanvas->set_transforms(100.0 / m_elevation, 100.0 / m_elevation);
  }
}

// Gives back what WatchQueries took for each query: the observer registration and the visitor's
// reference. The observer goes first, because the release may destroy the query.
void KcRuntimeView::UnwatchQueries() {
  while (!m_watchedQueries.IsEmpty()) {
    KcQuery* query = m_watchedQueries.RemoveHead();
    query->RemoveObserver(this);
    query->Release();
  }
}

void KcRuntimeView::WatchQueries() {
  // Starts from an empty list, so watching again, or changing to another scene, does not register
  // the view twice with one query.
  UnwatchQueries();
  if (m_drawing == nullptr) return;
  KcGetContainedQueriesVisitor visitor(&m_watchedQueries);
  m_drawing->Accept(&visitor);
  // Observers are added in a second pass, when the visitor has finished and the list holds each
  // query once.
  for (POSITION position = m_watchedQueries.GetHeadPosition(); position != nullptr;)
    m_watchedQueries.GetNext(position)->AddObserver(this);
}

// Cuts every tie to the scene object before releasing it: the refresh timer, the canvas, the
// viewer state and the display objects. With no scene object it does nothing.
void KcRuntimeView::DropSceneObj() {
  if (m_sceneObj == nullptr) return;
  // The timer id is the scene's index, set in MakeSceneObj. A negative one is raised to 0, and
  // with 0 there is no timer to kill.
  const UINT_PTR id = static_cast<UINT_PTR>(std::max(m_sceneObj->GetRefreshTimerId(), 0));
  if (id > 0 && m_sceneObj->GetDataRefreshInterval() > 0) KillViewTimer(id);
  if (m_pCanvas != nullptr && m_pCanvas->ContainsObj(m_sceneObj)) m_pCanvas->RemoveObj(m_sceneObj);
  GetViewerState()->RemoveObserver(m_sceneObj);
  m_sceneObj->ClearDisplayObjects();
  m_sceneObj->Release();
  m_sceneObj = nullptr;
}

// Makes the object but does not show it. The caller owns the returned reference and either passes
// it to InstallSceneObj or releases it. Null means no world, no canvas, no such scene, or a failed
// creation.
KcSceneObj* KcRuntimeView::MakeSceneObj(const CString& sceneName) {
  if (m_world == nullptr || m_pCanvas == nullptr) return nullptr;
  KcScene* scene = m_world->GetScene(sceneName);
  if (scene == nullptr) return nullptr;
  KcSceneObj* sceneObj = scene->CreateSceneObj(m_pCanvas);
  if (sceneObj != nullptr) sceneObj->SetRefreshTimerId(m_world->GetSceneIndex(scene->GetName()));
  return sceneObj;
}

// Takes over the caller's reference and overwrites m_sceneObj without releasing it, so
// DropSceneObj has to run first.
void KcRuntimeView::InstallSceneObj(KcSceneObj* sceneObj) {
  m_sceneObj = sceneObj;
  if (m_world != nullptr) GetViewerState()->SetVariableList(m_world->GetVariableList());
}

// The full opening of m_drawing: world, queries, scene object, parameter values, then RunScene.
// The lock is held to the end so that the world cannot be released halfway through.
bool KcRuntimeView::OpenScene(KcViewpoint* viewpoint, KcVariableDLP* variables, KcEventMethod* method) {
  CSingleLock lock(&m_worldLock, TRUE);
  if (!EnsureWorld() || m_drawing == nullptr) return false;
  WatchQueries();
  // The old scene object goes before the new one is made, so when the world lacks the scene the
  // view is left with none. NavigateTo works the other way round for a jump within one scene.
  DropSceneObj();
  KcSceneObj* sceneObj = MakeSceneObj(m_drawing->GetObjectName());
  if (sceneObj == nullptr) return false;
  InstallSceneObj(sceneObj);
  if (variables != nullptr && sceneObj->GetLocalVariables() != nullptr)
    for (POSITION position = variables->GetHeadPosition(); position != nullptr;) {
      KcVariable* given = variables->GetNext(position);
      // Values are matched by name, and a given variable the scene does not declare is ignored.
      // They are set before RunScene so that the first drawing already uses them.
      if (KcVariable* own = sceneObj->GetLocalVariables()->GetVariable(given->GetName())) own->CopyValue(*given);
    }
  return RunScene(viewpoint, method);
}

// Runs the installed scene object: sets the viewpoint, builds a context with the scene's
// parameters, executes the jump's method, initialises, and then draws. It expects InstallSceneObj
// to have been called.
bool KcRuntimeView::RunScene(KcViewpoint* viewpoint, KcEventMethod* method) {
  if (m_drawing == nullptr || m_sceneObj == nullptr || m_pCanvas == nullptr) return false;
  m_glyphsPlaced = 0;
  m_strips.RestartGlyphCount();
  // Without a viewpoint the scene starts at its own.
  const bool start = viewpoint == nullptr;
  // A scene without its "Default" viewpoint starts at the origin at 100 %,
  // as the viewer opens it.
  KcViewpoint* home = viewpoint == nullptr ? GetHomeViewpoint() : nullptr;
  // Releases the home viewpoint on every way out of the method, including the early returns; a
  // viewpoint passed in by the caller is not touched.
  struct KsRelease {
    KcViewpoint* held;
    ~KsRelease() {
      if (held != nullptr) held->Release();
    }
  } release{home};
  if (home != nullptr) viewpoint = home;
  if (viewpoint == nullptr) return false;
  // Needed before initialising as well as after, because the visible area measured below depends
  // on the viewpoint.
  GoToViewpoint(viewpoint);
  KcAxlContext* context = CreateAxlContext(m_pCanvas);
  if (context == nullptr) return false;
  try {
    // The scene's local variables become an identifier set, so the method and the scene's
    // expressions can find them by name. The context keeps its own reference, hence the Release.
    auto* parameters =
        new KcParameterSet(m_sceneObj->GetName(), KcIdentifierSet::SceneParameters, m_sceneObj->GetLocalVariables());
    context->PushIdentifierSet(parameters);
    parameters->Release();
  } catch (CMemoryException* e) {
    e->Delete();
    delete context;
    OnOutOfMemory();
    return false;
  }
  // The method runs before InitDrawing, so values it assigns are in place when the scene is set
  // up.
  if (method != nullptr) method->Execute(context);
  m_sceneObj->InitDrawing(context);
  const KcWBox visible = m_pCanvas->GetKorscopeArea();
  // The scroll range is made symmetric around zero from the farther edge. With a visible area from
  // -3 to 7 the larger distance is 7, and the range becomes -7 to 7.
  const double xr = std::max(std::fabs(visible.left()), std::fabs(visible.right()));
  const double yr = std::max(std::fabs(visible.lower()), std::fabs(visible.upper()));
  SetScrollRanges(KcWRange(-xr, xr), KcWRange(-yr, yr));
  // Repeated because the scroll ranges have just changed under the viewpoint set earlier.
  GoToViewpoint(viewpoint);
  context->SetSceneObj(m_sceneObj);
  m_sceneObj->CreateDrawing(context);
  m_pCanvas->AccommodateObj(m_sceneObj);
  delete context;
  // Done only when the caller gave no viewpoint. A jump, a reload or a way back must land exactly
  // where it was told to.
  if (start) ShowStartViewWhole(*viewpoint);
  SetValidContent(true);
  NoteDataPending();
  return true;
}

// Moves back and recentres when the opening view would cut off some of the scene's objects. An
// elevation of 0 or less cannot be scaled and is left alone.
void KcRuntimeView::ShowStartViewWhole(const KcViewpoint& viewpoint) {
  if (m_sceneObj == nullptr || viewpoint.GetElevation() <= 0) return;
  const KcGraphicObjDLP& objects = m_sceneObj->GetDisplayList()->get_objects();
  // The boxes are brought up to date first, because ChooseStartView judges by the objects it is
  // given.
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;)
    if (KcGraphicObj* object = objects.GetNext(position)) object->UpdateCompositeBox();
  const KcWBox visible = m_pCanvas->GetKorscopeArea();
  const KsStartView start = ChooseStartView(visible, visible.center(), objects);
  if (start.scale >= 1.0 && start.centre == visible.center()) return;
  KcWPoint inches;
  m_pCanvas->WorldPointToInches(&start.centre, &inches, false);
  KcViewpoint whole(viewpoint);
  whole.SetLocation(KcDimension(inches.x), KcDimension(inches.y));
  // Dividing by a scale below 1 raises the viewer: elevation 100 with scale 0.5 becomes 200, which
  // shows everything at half the size.
  whole.SetElevation(viewpoint.GetElevation() / start.scale);
  GoToViewpoint(&whole);
}

// The ordinary opening: with no viewpoint given, RunScene picks the home viewpoint and fits the
// start view.
bool KcRuntimeView::PopulateCanvas() { return OpenScene(nullptr, nullptr, nullptr); }

// Valid content only has to be moved to the viewpoint; otherwise the scene is opened there from
// scratch.
bool KcRuntimeView::ShowViewpoint(KcViewpoint* viewpoint) {
  if (viewpoint == nullptr || m_drawing == nullptr) return false;
  bool shown = false;
  if (!HasValidContent()) {
    ClearCanvas();
    shown = OpenScene(viewpoint, nullptr, nullptr);
    // Marked valid even when opening failed, so the next call moves the view instead of opening
    // the scene again.
    SetValidContent(true);
  } else {
    shown = GoToViewpoint(viewpoint);
  }
  if (m_hWnd != nullptr) Invalidate(TRUE);
  return shown;
}

// Stops the run before the base class drops the content, so outstanding work does not report into
// a scene that is going away.
void KcRuntimeView::InvalidateContent() {
  ResetRun(false);
  KcDrawingView::InvalidateContent();
}

// Lets go of the world as well as the content, so the next opening asks the document for one.
// Outside run mode it stops there, and the scene is not run in the background.
void KcRuntimeView::RefreshContent() {
  if (m_hWnd != nullptr) {
    InvalidateContent();
    ReleaseWorld();
  }
  if (!IsInactive()) {
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE);
    RefreshScene();
  }
}

// Reopens the current scene at the same place, and with the same parameter values if the world has
// not changed. Place and values are read before the canvas is cleared.
bool KcRuntimeView::RefreshScene() {
  const HCURSOR previous = ::SetCursor(WaitCursor());
  // Not IsBusy: the scene being replaced does not fire LoadComplete now.
  if (IsDataPending()) ResetRun(false);
  KcViewpoint viewpoint;
  const KcViewerState* state = GetViewerState();
  KcWPoint centre;
  GetCenter(centre);
  KcWPoint inches;
  if (m_pCanvas != nullptr) m_pCanvas->WorldPointToInches(&centre, &inches, false);
  viewpoint.SetLocation(KcDimension(inches.x), KcDimension(inches.y));
  // An elevation that is not positive is replaced by 100, the elevation shown at full size.
  viewpoint.SetElevation(GetCurrentElevation() > 0 ? GetCurrentElevation() : 100.0);
  (void)state;
  InvalidateContent();
  // Releasing the world is what makes EnsureWorld recompile. This holds with auto-compile off too,
  // so a manual reload brings in the design edits.
  if (m_worldOutOfDate) ReleaseWorld();
  KcVariableDLP variables;
  // Values are carried over only within an unchanged world. After design edits the scene starts
  // with the values of the new compile.
  if (!m_worldOutOfDate && m_sceneObj != nullptr && m_sceneObj->GetLocalVariables() != nullptr)
    for (POSITION position = m_sceneObj->GetLocalVariables()->GetHeadPosition(); position != nullptr;)
      variables.AddTail(m_sceneObj->GetLocalVariables()->GetNext(position));
  ClearCanvas();
  if (KcDbRequestMgr* manager = GetStudioApp() != nullptr ? GetStudioApp()->GetDbRequestMgr() : nullptr)
    manager->ReleaseDataCaches(this);
  OpenScene(&viewpoint, &variables, nullptr);
  SetValidContent(true);
  if (!IsInactive()) Invalidate(TRUE);
  ::SetCursor(previous);
  return true;
}

// ------------------------------------------------------------ history

void KcRuntimeView::AppendHistory(KcNavState* state) {
  // The list takes its own reference, so the caller's is given back here and the caller must not
  // use the state afterwards. Beyond kHistoryLimit the oldest entries are dropped from the head.
  m_history.AddTail(state);
  state->Release();
  while (m_history.GetCount() > kHistoryLimit) m_history.RemoveHead()->Release();
}

// Records the running scene for Back. It has to be called before the scene object is dropped,
// since both name and context come from it.
bool KcRuntimeView::PushHistory() {
  if (m_sceneObj == nullptr) return false;
  KcAxlContext* context = m_sceneObj->CreateAxlContext();
  if (context == nullptr) return false;
  KcNavState* state = nullptr;
  try {
    state = new KcNavState(m_sceneObj->GetName(), context, false);
  } catch (...) {
    // The context is an owned raw pointer, so it is deleted before the exception travels on.
    delete context;
    throw;
  }
  delete context;
  AppendHistory(state);
  return true;
}

CString KcRuntimeView::GetHistoryName(int entry) const {
  if (entry < 0 || entry >= GetHistoryCount()) return CString();
  // Entry 0 is the newest, which sits at the tail. With five states, entry 0 reads index 4 and
  // entry 4 reads index 0.
  return m_history.GetAt(m_history.FindIndex(GetHistoryCount() - 1 - entry))->GetSceneName();
}

// Fills the Back drop-down, newest scene first. Item 0 is labelled 1 and gets id 30230, item 1 is
// labelled 2 and gets 30231. False means there is nothing to show.
bool KcRuntimeView::FillCommandMenu(CMenu* menu, UINT command) {
  if (command != ID_NAV_EXIT_WORMHOLE) return KcDrawingView::FillCommandMenu(menu, command);
  if (menu == nullptr || m_history.IsEmpty()) return false;
  const CString format = Text(IDS_HISTORY_MENU_ITEM);
  int item = 0;
  for (; item < kBackMenuItems && item < GetHistoryCount(); ++item) {
    CString text;
    text.FormatMessage(format, item + 1, GetHistoryName(item).GetString());
    menu->AppendMenu(MF_STRING, kBackToFirst + item, text);
  }
  return item > 0;
}

bool KcRuntimeView::GoBack() {
  // Tested here so that Back on an empty history does nothing quietly, whereas ExitWormhole would
  // report an error.
  if (m_history.IsEmpty()) return false;
  return ExitWormhole(nullptr);
}

bool KcRuntimeView::GoBackTo(int entry) {
  // Entries count from 1, the newest. For entry 3 the loop drops two states and GoBack returns to
  // the third; if the history is shorter, it runs empty and GoBack returns false.
  for (int dropped = 1; dropped < entry && !m_history.IsEmpty(); ++dropped) m_history.RemoveTail()->Release();
  return GoBack();
}

// ------------------------------------------------------------ navigation

void KcRuntimeView::ShowOtherDrawing(KcDrawing* drawing) {
  // The frame is told first so that its selected node matches the scene; SetDrawing then changes
  // the view itself without running anything.
  if (auto* frame = dynamic_cast<KcGraphicsFrame*>(GetParentFrame())) frame->ShowNode(drawing, nullptr);
  SetDrawing(drawing);
}

bool KcRuntimeView::NavigateTo(const CString& sceneName, const CString& viewpointName, KcVariableDLP* variables,
                               KcEventMethod* method) {
  // Brings in pending design edits before the target is looked up, so a scene added since the last
  // compile can be found when auto-compile is on.
  if (!RefreshWorldIfStale()) return false;
  KcScene* scene = m_world != nullptr ? m_world->GetScene(sceneName) : nullptr;
  if (scene == nullptr) {
    // A scene of the project that the compile left out says why.
    const KcProjectDoc* document = GetProjectDoc();
    const CString reason = document != nullptr ? document->GetLeftOutReason(sceneName) : CString();
    CString text;
    if (reason.IsEmpty())
      text.Format(Text(IDS_SCENE_INACCESSIBLE), sceneName.GetString());
    else
      text.FormatMessage(Text(IDS_SCENE_LEFT_OUT_OF_WORLD), sceneName.GetString(), reason.GetString());
    ShowOutputText(text, ErrorText);
    return false;
  }
  KcViewpoint* viewpoint = scene->GetViewpoint(viewpointName);
  if (viewpoint == nullptr) {
    CString text;
    text.FormatMessage(Text(IDS_CANNOT_JUMP_TO_VIEWPOINT), viewpointName.GetString(), sceneName.GetString());
    ShowOutputText(text, ErrorText);
    // An unknown viewpoint is reported, but the jump goes on to the default one. It is given up
    // only when the scene lacks that too.
    viewpoint = scene->GetViewpoint(Text(IDS_JUMP_DEFAULT_VIEWPOINT));
    if (viewpoint == nullptr) return false;
  }
  KcDrawing* drawing = FindSceneOrSay(sceneName);
  if (drawing == nullptr) return false;
  // Held through the change of scene and released at the end on every path from here on.
  viewpoint->AddRef();
  bool result = true;
  if (drawing == m_drawing) {
    // A jump within the scene that brings variables or a method restarts it and leaves a history
    // entry. Without either it just moves the viewpoint, and Back does not record it.
    if ((variables != nullptr && !variables->IsEmpty()) || method != nullptr) {
      // The new scene object is made before the running one is touched, so on failure the present
      // scene goes on undisturbed.
      KcSceneObj* sceneObj = MakeSceneObj(scene->GetName());
      if (sceneObj == nullptr || !PushHistory()) {
        if (sceneObj != nullptr) sceneObj->Release();
        result = false;
      } else {
        InvalidateContent();
        ClearCanvas();
        DropSceneObj();
        InstallSceneObj(sceneObj);
        if (variables != nullptr)
          for (POSITION position = variables->GetHeadPosition(); position != nullptr;) {
            KcVariable* given = variables->GetNext(position);
            if (KcVariable* own = sceneObj->GetLocalVariables()->GetVariable(given->GetName()))
              own->CopyValue(*given);
          }
        result = RunScene(viewpoint, method);
      }
    } else {
      GoToViewpoint(viewpoint);
    }
  } else {
    const HCURSOR previous = ::SetCursor(WaitCursor());
    // Must precede ShowOtherDrawing, because the state is taken from the scene object that is
    // still running.
    if (!PushHistory()) {
      result = false;
    } else {
      ShowOtherDrawing(drawing);
      result = OpenScene(viewpoint, variables, method);
    }
    ::SetCursor(previous);
  }
  viewpoint->Release();
  if (m_hWnd != nullptr) Invalidate(TRUE);
  return result;
}

// Only queues the jump; true means it was posted, not that the scene was found. NavigateTo reports
// any problem when the action runs.
bool KcRuntimeView::Jump(const CString& sceneName, const CString& viewpointName, KcVariableDLP* variables,
                         KcEventMethod* method) {
  try {
    PostAction(new KcPostNavigateAction(sceneName, viewpointName, variables, method));
    return true;
  } catch (CMemoryException* e) {
    e->Delete();
    OnOutOfMemory();
    return false;
  }
}

bool KcRuntimeView::RequestWormholeScene(const CString& sceneName, KcWormholeObj* wormhole, DWORD requestKey) {
  if (wormhole == nullptr) return false;
  try {
    KcScene* scene = nullptr;
    {
      // The lock covers just the lookup and is let go before posting. A scene that is not found is
      // still posted as null, so the wormhole gets its refusal from the action.
      CSingleLock lock(&m_worldLock, TRUE);
      if (m_world != nullptr) scene = m_world->GetScene(sceneName);
    }
    PostAction(new KcRequestSceneAction(wormhole, requestKey, scene));
    return true;
  } catch (CMemoryException* e) {
    e->Delete();
    OnOutOfMemory();
    return false;
  }
}

// Looks in the project, not in the compiled world, so a scene can be known here and still be
// missing from m_world, or the reverse while edits are pending.
KcDrawing* KcRuntimeView::FindSceneOrSay(const CString& sceneName) {
  KcProjectDoc* document = GetProjectDoc();
  KcDrawing* drawing = document != nullptr ? document->FindDrawing(sceneName, false) : nullptr;
  if (drawing == nullptr) {
    CString text;
    text.Format(Text(IDS_UNKNOWN_SCENE), sceneName.GetString());
    ShowOutputText(text, ErrorText);
  }
  return drawing;
}

// Moves the viewer into the scene behind a wormhole, taking over the parameter values shown there.
// Both the scene and its inner scene object must exist; failures up to the history entry leave the
// present scene in place.
bool KcRuntimeView::EnterWormhole(KcAxlContext* ctx, KcWormholeObj* wormhole, const CString& viewpointName) {
  if (m_sceneObj == nullptr || wormhole == nullptr) return false;
  const CString sceneName = wormhole->GetSceneName();
  KcDrawing* drawing = FindSceneOrSay(sceneName);
  if (drawing == nullptr) return false;
  KcSceneObj* inner = wormhole->GetWormholeScene();
  if (inner == nullptr) {
    CString reason;
    reason.Format(Text(IDS_WORMHOLE_NOT_INITIALIZED), wormhole->GetGlyphName().GetString());
    CString text;
    text.FormatMessage(Text(IDS_SCENE_NOT_AVAILABLE_BECAUSE), sceneName.GetString(), reason.GetString());
    ShowOutputText(text, ErrorText);
    return false;
  }
  // The inner scene object belongs to the wormhole, which may vanish when the canvas is cleared.
  // Its variables are needed after that.
  inner->AddRef();
  KcViewpoint* viewpoint = drawing->GetViewpoint(viewpointName);
  if (viewpoint == nullptr) {
    CString text;
    text.FormatMessage(Text(IDS_UNKNOWN_VIEWPOINT_IN_SCENE), viewpointName.GetString(), sceneName.GetString());
    ShowOutputText(text, ErrorText);
    viewpoint = drawing->GetViewpoint(DefaultViewpointName());
    if (viewpoint == nullptr) {
      inner->Release();
      return false;
    }
  }
  viewpoint->AddRef();
  // Saved while m_sceneObj still names the scene being left, using the context the wormhole was
  // entered with.
  AppendHistory(new KcNavState(m_sceneObj->GetName(), ctx, true));
  if (drawing == m_drawing) {
    InvalidateContent();
    ClearCanvas();
  } else {
    ShowOtherDrawing(drawing);
  }
  DropSceneObj();
  bool result = false;
  {
    CSingleLock lock(&m_worldLock, TRUE);
    if (KcSceneObj* sceneObj = MakeSceneObj(sceneName)) {
      InstallSceneObj(sceneObj);
      KcVariableDLP* from = inner->GetLocalVariables();
      KcVariableDLP* to = sceneObj->GetLocalVariables();
      // Parameters are paired by position from the end, not by name. With three in the wormhole
      // and two in the new scene, the third goes to the second, the second to the first, and the
      // wormhole's first is left out.
      POSITION source = from != nullptr ? from->GetTailPosition() : nullptr;
      POSITION target = to != nullptr ? to->GetTailPosition() : nullptr;
      while (source != nullptr && target != nullptr) to->GetPrev(target)->CopyValue(*from->GetPrev(source));
      result = true;
    }
  }
  if (result) result = RunScene(viewpoint, nullptr);
  if (result && m_hWnd != nullptr) Invalidate(TRUE);
  viewpoint->Release();
  inner->Release();
  return result;
}

// Goes back one state: pops it, shows its scene, restores the parameter values and runs the scene
// at the saved location. The entry is consumed even when a later step fails.
bool KcRuntimeView::ExitWormhole(KcAxlContext*) {
  if (m_history.IsEmpty()) {
    ShowOutputText(Text(IDS_NO_WORMHOLE_TO_EXIT), ErrorText);
    return false;
  }
  KcNavState* entry = m_history.RemoveTail();  // the list's reference is now ours
  KcProjectDoc* document = GetProjectDoc();
  KcDrawing* drawing = document != nullptr ? document->FindDrawing(entry->GetSceneName(), false) : nullptr;
  if (drawing == nullptr) {
    CString text;
    text.Format(Text(IDS_UNKNOWN_SCENE), entry->GetSceneName().GetString());
    ShowOutputText(text, ErrorText);
    // If the scene is no longer in the project, the whole history is discarded and the content
    // invalidated, so Back does not step on through older states.
    m_history.RemoveAll();
    InvalidateContent();
    if (m_hWnd != nullptr) Invalidate(TRUE);
    entry->Release();
    return false;
  }
  if (drawing == m_drawing) {
    InvalidateContent();
    ClearCanvas();
  } else {
    ShowOtherDrawing(drawing);
  }
  m_center = entry->GetViewerLocation();
  KcViewpoint viewpoint;
  viewpoint.SetLocation(KcDimension(entry->GetViewerLocation().x), KcDimension(entry->GetViewerLocation().y));
  viewpoint.SetElevation(entry->GetViewerElevation());
  bool made = false;
  {
    CSingleLock lock(&m_worldLock, TRUE);
    if (EnsureWorld())
      if (KcSceneObj* sceneObj = MakeSceneObj(entry->GetSceneName())) {
        // The old scene object is dropped only once the new one exists, and InstallSceneObj needs
        // the place to be free.
        DropSceneObj();
        InstallSceneObj(sceneObj);
        made = true;
      }
  }
  // The saved sets are searched from the newest end for the first one holding scene parameters,
  // and the search stops there. Values are then copied by name; a variable without a saved value
  // keeps its own.
  if (made)
    if (KcIdentifierSetDLP* sets = entry->GetIdentifierSetStack())
      for (POSITION position = sets->GetTailPosition(); position != nullptr;) {
        auto* parameters = dynamic_cast<KcParameterSet*>(sets->GetPrev(position));
        if (parameters == nullptr || parameters->GetType() != KcIdentifierSet::SceneParameters) continue;
        KcVariableDLP* own = m_sceneObj->GetLocalVariables();
        for (POSITION at = own != nullptr ? own->GetHeadPosition() : nullptr; at != nullptr;) {
          KcVariable* variable = own->GetNext(at);
          if (KcVariable* saved = parameters->GetParameter(variable->GetName())) variable->CopyValue(*saved);
        }
        break;
      }
  // Released only after the scene name, location and parameters have been read from it.
  entry->Release();
  const bool result = made && RunScene(&viewpoint, nullptr);
  if (result && m_hWnd != nullptr) Invalidate(TRUE);
  return result;
}

bool KcRuntimeView::LaunchApp(const CString& commandLine, bool wait) {
  CString error;
  if (KcCanvasView::LaunchApp(commandLine, wait, error)) return true;
  // A failure without an error text stays silent, and the caller just gets false.
  if (!error.IsEmpty()) ::MessageBox(m_hWnd, error, AfxGetApp()->m_pszAppName, MB_OK);
  return false;
}

bool KcRuntimeView::ShellExecute(const CString& commandLine, const CString&) {
  // A running scene only opens documents, whatever verb it names.
  CString error;
  if (KcCanvasView::ShellExc(commandLine, "open", error)) return true;
  if (!error.IsEmpty()) ::MessageBox(m_hWnd, error, AfxGetApp()->m_pszAppName, MB_OK);
  return false;
}

bool KcRuntimeView::PrintScene(KcAxlContext*) {
  // SendMessage waits for the command to finish, so printing is over or cancelled when this
  // returns. ID_FILE_PRINT_DIRECT is the MFC command that prints without the print dialog.
  SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
  return true;
}

void KcRuntimeView::SetClickableCursor(KcGraphicCanvas*, bool clickable) {
  // Acts on changes only, so moving the mouse within one object does not set the cursor again and
  // again. The state is noted under any tool, but the cursor changes at once only for the
  // interaction tool.
  if (clickable == m_overClickable) return;
  m_overClickable = clickable;
  auto* tool = dynamic_cast<KcNavigationTool*>(m_currentTool);
  if (tool != nullptr && tool->IsInteractionTool()) ::SetCursor(tool->GetCursor());
}

// ----------------------------------------------------------- the window

void KcRuntimeView::OnInitialUpdate() {
  KcDrawingView::OnInitialUpdate();
  auto* frame = dynamic_cast<KcGraphicsFrame*>(GetParentFrame());
  // The scene has to be set before the viewer state is updated, and the tool comes last because it
  // needs the canvas.
  SetDrawing(frame != nullptr ? frame->GetDrawing() : nullptr);
  UpdateViewerState(true);
  if (m_currentTool == nullptr) CreateDefaultTool();
}

BOOL KcRuntimeView::PreTranslateMessage(MSG* pMsg) {
  // Enter clicks the default buttons, and the key still goes on to the base class, so it is not
  // swallowed here.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_hWnd != nullptr)
    KcFormControl::ClickDefaultButtons(this);
  return KcDrawingView::PreTranslateMessage(pMsg);
}

int KcRuntimeView::GetContextMenuId(const CPoint&) const { return IDR_RUNTIME_SCENE_MENU; }

BOOL KcRuntimeView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The tool bar passes its menu through pExtra. The null test matters: MFC passes handler info
  // when it only asks who would handle a command, and then nothing may be filled in.
  if (nCode == kBackMenuRequest && pHandlerInfo == nullptr && nID == ID_NAV_EXIT_WORMHOLE)
    return FillCommandMenu(static_cast<CMenu*>(pExtra), nID) ? TRUE : FALSE;
  return KcDrawingView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void KcRuntimeView::PostCanvasDraw(CDC* pDC) {
  KcDrawingView::PostCanvasDraw(pDC);
  // Selection grips belong to the screen and are kept off printed pages.
  if (pDC == nullptr || pDC->IsPrinting() || m_pCanvas == nullptr) return;
  m_pCanvas->UpdateSelectionList();
  const TRefPtrList<KcGlyph>* selection = m_pCanvas->GetSelectionList();
  if (selection != nullptr && !selection->IsEmpty()) DrawHollowBoundingGrips(pDC, selection);
}

COLORREF KcRuntimeView::GetCanvasBkColor() const {
  return m_sceneObj != nullptr ? m_sceneObj->GetBkColor() : KcDrawingView::GetCanvasBkColor();
}

bool KcRuntimeView::GetCanvasFillBrushObj(KcBrushObj* brush) {
  if (!KcDrawingView::GetCanvasFillBrushObj(brush) || m_sceneObj == nullptr) return false;
  const COLORREF color = GetCanvasBkColor();
  // Foreground and background take the same colour, so the fill comes out plain.
  brush->SetForegroundColor(color);
  brush->SetBackgroundColor(color);
  return true;
}

// ------------------------------------------------------------ the tools

void KcRuntimeView::CreateDefaultTool() {
  // The default tool is made once and reused. The view holds one reference through m_defaultTool
  // and another through m_currentTool while it is in use; ReleaseTools gives back both.
  if (m_defaultTool == nullptr) {
    if (m_pCanvas == nullptr) return;
    m_defaultTool = new KcInteractionTool(m_pCanvas, this);
  }
  SetTool(m_defaultTool);
}

void KcRuntimeView::SetTool(KcCanvasTool* tool) {
  // Null means "back to the default tool". CreateDefaultTool calls this method again with a real
  // tool, so the two do not loop.
  if (tool == nullptr) {
    CreateDefaultTool();
    return;
  }
  if (tool == m_currentTool) return;
  tool->AddRef();
  if (m_currentTool != nullptr) {
    // Capture taken by the old tool is let go while that tool is still current, so it can still
    // see the loss.
    if (GetSafeHwnd() != nullptr && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    if (auto* navigation = dynamic_cast<KcNavigationTool*>(m_currentTool)) navigation->Detach();
    // The member is cleared before the release, so code called from the release finds no current
    // tool rather than a dying one.
    std::exchange(m_currentTool, nullptr)->Release();
  }
  m_currentTool = tool;
  if (auto* navigation = dynamic_cast<KcNavigationTool*>(tool))
    navigation->Attach();
  else
    tool->OnInitTool();
  SetGlyphEventsDeep(m_pCanvas, tool->EnablesGlyphEvents());
  HCURSOR cursor = tool->GetCursor();
  // While some window has the mouse captured the cursor is left to it; OnSetCursor sets the right
  // one later.
  if (GetSafeHwnd() != nullptr && ::GetCapture() == nullptr)
    ::SetCursor(cursor != nullptr ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
}

// Detaches the current tool before its release, then drops the view's second reference to the
// default tool. Both members end up null, so a second call does nothing.
void KcRuntimeView::ReleaseTools() {
  if (m_currentTool != nullptr) {
    if (auto* navigation = dynamic_cast<KcNavigationTool*>(m_currentTool)) navigation->Detach();
    std::exchange(m_currentTool, nullptr)->Release();
  }
  if (KcInteractionTool* tool = std::exchange(m_defaultTool, nullptr)) tool->Release();
}

double KcRuntimeView::GetClickZoomFactor() const { return KcRunningSceneHits::ClickZoomFactor(m_sceneObj); }

// The scene object is itself a glyph, so a hit on it rather than on one of its contents means the
// background.
bool KcRuntimeView::IsSceneBackground(const KcGlyph* glyph) const {
  return glyph != nullptr && glyph == static_cast<const KcGlyph*>(m_sceneObj);
}

bool KcRuntimeView::AnswersClick(KcGlyph* glyph, TRefPtrList<KcGlyph>& path) const {
  return KcRunningSceneHits::AnswersClick(glyph, path);
}

bool KcRuntimeView::HasMoreDetailAt(CPoint point) const {
  if (m_sceneObj == nullptr) return false;
  // The lock spans the whole test, since the lambda looks up further scenes in the same world by
  // name. The cast is needed because locking changes the section while the method is const.
  CSingleLock lock(const_cast<CCriticalSection*>(&m_worldLock), TRUE);
  if (m_world == nullptr) return false;
  KcWorldApp* world = m_world;
  return KcRunningSceneHits::HasMoreDetailAt(this, world->GetScene(m_sceneObj->GetName()), GetCurrentElevation(),
                                             point, [world](const CString& name) { return world->GetScene(name); });
}

bool KcRuntimeView::HasWormholeAt(CPoint point) const {
  return KcRunningSceneHits::WormholeWindowAt(this, point) != nullptr;
}

bool KcRuntimeView::HasWormholeWindows() const { return KcRunningSceneHits::HasWormholeWindows(this); }

bool KcRuntimeView::EnterWormholeAt(CPoint point) {
  // Checked first so that a click on empty ground gets its own message instead of a failed entry.
  if (KcRunningSceneHits::WormholeWindowAt(this, point) == nullptr) {
    ::MessageBox(m_hWnd, Text(IDS_NO_WORMHOLE_HERE), AfxGetApp()->m_pszAppName, MB_OK);
    return false;
  }
  return KcRunningSceneHits::EnterWormholeAt(this, m_pCanvas, this, point, DefaultViewpointName(), WaitCursor());
}

void KcRuntimeView::OnEnterWormholeTool() { RunNavToolCommand(this, ID_NAV_ENTER_WORMHOLE); }

void KcRuntimeView::OnUpdateEnterWormholeTool(CCmdUI* pCmdUI) { UpdateNavToolCommand(this, pCmdUI); }

void KcRuntimeView::OnLButtonDown(UINT flags, CPoint point) {
  // Takes the keyboard focus, without which the key handlers below would get nothing.
  if (::GetFocus() != GetSafeHwnd()) SetFocus();
  if (m_currentTool == nullptr) CreateDefaultTool();
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnLButtonDown(flags, point); });
}

void KcRuntimeView::OnLButtonUp(UINT flags, CPoint point) {
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnLButtonUp(flags, point); });
}

void KcRuntimeView::OnLButtonDblClk(UINT flags, CPoint point) {
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnLButtonDblClk(flags, point); });
}

void KcRuntimeView::OnRButtonDown(UINT flags, CPoint point) {
  if (m_currentTool == nullptr) CreateDefaultTool();
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnRButtonDown(flags, point); });
}

void KcRuntimeView::OnRButtonUp(UINT flags, CPoint point) {
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnRButtonUp(flags, point); });
  // The context menu follows.
  KcDrawingView::OnRButtonUp(flags, point);
}

void KcRuntimeView::OnMouseMove(UINT flags, CPoint point) {
  if (m_currentTool == nullptr) CreateDefaultTool();
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnMouseMove(flags, point); });
}

void KcRuntimeView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (m_currentTool == nullptr) CreateDefaultTool();
  // The tool sees the key first. An Escape it does not use becomes WM_CANCELMODE, which comes back
  // through OnCancelMode to the same tool.
  if (WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnKeyDown(key, repeat, flags); })) return;
  if (key == VK_ESCAPE) SendMessage(WM_CANCELMODE);
}

void KcRuntimeView::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnKeyUp(key, repeat, flags); });
}

void KcRuntimeView::OnKillFocus(CWnd* newFocus) {
  KcDrawingView::OnKillFocus(newFocus);
  // Focus coming back to the same window is no loss, so the tool is not disturbed.
  if (newFocus == this) return;
  WithTool(m_currentTool, [&](KcCanvasTool* tool) {
    tool->OnKillFocus(newFocus);
    return true;
  });
}

void KcRuntimeView::OnCancelMode() {
  KcDrawingView::OnCancelMode();
  WithTool(m_currentTool, [&](KcCanvasTool* tool) { return tool->OnCancelMode(); });
  // The tool may have been given up while cancelling, so the view is not left without one.
  if (m_currentTool == nullptr) CreateDefaultTool();
}

BOOL KcRuntimeView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // Answers for the client area only; borders and scroll bars keep the system cursors. TRUE tells
  // Windows that the cursor is settled.
  if (hitTest == HTCLIENT && m_currentTool != nullptr) {
    HCURSOR cursor = m_currentTool->GetCursor();
    ::SetCursor(cursor != nullptr ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
  }
  return KcDrawingView::OnSetCursor(window, hitTest, message);
}

// ----------------------------------------------------------- commands

void KcRuntimeView::OnReload() {
  // Cleared before the refresh, so the reloaded scene starts with the flag unset.
  m_loadCompleteFired = false;
  RefreshScene();
}

void KcRuntimeView::OnUpdateReload(CCmdUI* pCmdUI) { pCmdUI->Enable(!IsBusy()); }

void KcRuntimeView::OnCancelRun() {
  // Stops the run but keeps the scene as far as it has been drawn; the user can reload it.
  ResetRun(false);
  ShowOutputText(Text(IDS_SCENE_RUN_CANCELLED), ErrorText);
}

void KcRuntimeView::OnUpdateCancelRun(CCmdUI* pCmdUI) { pCmdUI->Enable(IsBusy()); }

void KcRuntimeView::OnBack() { GoBack(); }

// Turns the id back into an entry counted from 1: 30230 gives 1, the newest, and 30232 gives 3.
void KcRuntimeView::OnBackTo(UINT id) { GoBackTo(static_cast<int>(id - kBackToFirst) + 1); }

void KcRuntimeView::OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void KcRuntimeView::OnJumpTo() {
  if (m_world == nullptr || m_pCanvas == nullptr) return;
  KcJumpToViewpointDlg dialog(m_world, true, this);
  KcWPoint centre;
  GetCenter(centre);
  KcWPoint inches;
  m_pCanvas->WorldPointToInches(&centre, &inches, false);
  dialog.m_sceneName = m_sceneObj != nullptr ? m_sceneObj->GetName() : CString();
  dialog.m_x.SetValue(inches.x, KcDimension::inches);
  dialog.m_y.SetValue(inches.y, KcDimension::inches);
  // The dialog works in percent, the view in elevation, and each is 10000 divided by the other.
  // Elevation 200 is shown as 50 %, and 50 % turns back into 200. Values that are not positive
  // fall back to 100.
  dialog.m_zoom = GetCurrentElevation() > 0 ? 10000.0 / GetCurrentElevation() : 100.0;
  if (dialog.DoModal() != IDOK) return;
  KcProjectDoc* document = GetProjectDoc();
  KcDrawing* drawing = document != nullptr ? document->FindDrawing(dialog.m_sceneName, false) : nullptr;
  if (drawing == nullptr) return;
  const double x = dialog.m_x.Value(KcDimension::inches);
  const double y = dialog.m_y.Value(KcDimension::inches);
  if (drawing == m_drawing) {
    // Within the scene the view just moves, with no history entry. UpdateLocation takes a factor
    // instead of a percentage, so 50 becomes 0.5.
    UpdateLocation(x, y, dialog.m_zoom * 0.01);
  } else if (PushHistory()) {
    RefreshWorldIfStale();
    ShowOtherDrawing(drawing);
    KcViewpoint viewpoint;
    viewpoint.SetLocation(KcDimension(x), KcDimension(y));
    viewpoint.SetElevation(dialog.m_zoom > 0 ? 10000.0 / dialog.m_zoom : 100.0);
    OpenScene(&viewpoint, nullptr, nullptr);
  }
  Invalidate(TRUE);
}

void KcRuntimeView::OnRuntimeSettings() {
  if (m_world == nullptr) return;
  KcRuntimeSettingsDlg dialog(m_world, true, this);
  // Cancel, or OK without any change, leaves the scene as it is.
  if (dialog.DoModal() != IDOK || dialog.GetChangedParamList()->IsEmpty()) return;
  KcVariableDLP changed;
  for (POSITION position = dialog.GetChangedParamList()->GetHeadPosition(); position != nullptr;)
    changed.AddTail(dialog.GetChangedParamList()->GetNext(position));
  if (KcAxlContext* context = CreateAxlContext(m_pCanvas)) {
    context->UpdateLocation(&changed);
    delete context;
  }
  // The view hears of the change first and the viewer state afterwards, both with the same list.
  OnParametersChanged(GetViewerState(), &changed);
  GetViewerState()->OnVariablesChanged(&changed);
}

void KcRuntimeView::OnUpdateRuntimeSettings(CCmdUI* pCmdUI) { pCmdUI->Enable(m_world != nullptr); }

void KcRuntimeView::OnCopy() {
  if (m_pCanvas == nullptr) return;
  m_pCanvas->UpdateSelectionList();
  const TRefPtrList<KcGlyph>* selection = m_pCanvas->GetSelectionList();
  int copied = 0;
  // With a selection only the selected glyphs go to the clipboard; without one the whole view
  // does.
  if (selection != nullptr && !selection->IsEmpty()) {
    copied = static_cast<int>(selection->GetCount());
    CopySelectionToClipboardAsEnhMetafile(selection, nullptr, false);
  } else {
    CopyToClipboardAsEnhMetafile();
  }
  CString format;
  format.LoadString(IDS_ITEMS_COPIED);
  CString text;
  text.Format(format, copied);
  if (KcMainFrame* frame = GetStudioMainFrame()) frame->SetMessageText(text);
}

void KcRuntimeView::OnPageSetup() {
  if (KcProjectDoc* document = GetProjectDoc(); document != nullptr && GetDrawing() != nullptr)
    document->EditPageSetup(2);
}

void KcRuntimeView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  CString text;
  text.LoadString(IDS_PREPARING_PRINT);
  if (KcMainFrame* frame = GetStudioMainFrame()) frame->SetMessageText(text);
  // Every wormhole loads its scene for the printer, then the data comes in
  // while the thread pumps: at most kResetWaitLimit, and a Cancel ends it.
  if (m_pCanvas != nullptr) KcPrintArea::LoadWormholes(m_pCanvas, pDC);
  const DWORD start = ::GetTickCount();
  // Subtracting unsigned tick counts stays right when the counter wraps: from 0xFFFFFFF0 to
  // 0x00000010 gives 0x20, or 32 ms. Messages are pumped so that data can arrive, and the short
  // sleep keeps an idle wait from using the processor.
  while (IsDataPending() && !IsClosing() && ::GetTickCount() - start < kResetWaitLimit) {
    MSG message;
    if (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessage(&message);
    } else {
      ::Sleep(1);
    }
  }
  KcDrawingView::OnBeginPrinting(pDC, pInfo);
}

// ------------------------------------------------- update hints, queries

namespace {

// Whether a wormhole window below the window shows a scene of the name.
bool WormholeShowsScene(HWND parent, const CString& name) {
  // Walks all child windows depth first, since a wormhole may sit inside another one.
  // FromHandlePermanent gives null for a window without an MFC object, and the cast then skips it
  // while its children are still searched.
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (auto* wormhole = dynamic_cast<KcWormholeWnd*>(CWnd::FromHandlePermanent(child)))
      if (wormhole->GetSceneObj() != nullptr && wormhole->GetSceneObj()->GetName().CompareNoCase(name) == 0)
        return true;
    if (WormholeShowsScene(child, name)) return true;
  }
  return false;
}

}  // namespace

bool KcRuntimeView::ShowsScene(const CString& name) const {
  // The view's own scene is tested before the windows, and names are compared without regard to
  // case in both places.
  if (m_sceneObj != nullptr && m_sceneObj->GetName().CompareNoCase(name) == 0) return true;
  return m_hWnd != nullptr && WormholeShowsScene(m_hWnd, name);
}

// Decides for each design change whether the running scene is affected. Changes to the code mark
// the world stale; a refresh is posted only with auto-compile on, otherwise the stale mark waits
// for a manual reload.
void KcRuntimeView::OnUpdate(CView*, LPARAM hint, CObject* hintObject) {
  KcProjectDoc* document = GetProjectDoc();
  const bool autoCompile = document != nullptr && document->IsAutoCompile();
  auto refresh = [this, autoCompile] {
    if (autoCompile) PostAction(new KcPostRefresh);
  };
  switch (hint) {
    // These changes may concern any scene, so they refresh without asking which one is shown. They
    // do not mark the world stale themselves; the refresh drops it and EnsureWorld asks the
    // document again.
    case HintQueriesInserted:
    case HintQueriesDeleted:
    case HintDrawingsInsertedDeleted:
    case HintDrawingRenamed:
    case HintResourcesInsertedDeleted:
    case HintResourceEdited:
    case HintStockDataInsertedDeleted:
    case HintStockDataEdited:
    case HintWorldReplaced:
    case HintConnectionSettingsApplied:
      refresh();
      break;
    case HintCodeChanged:
    case HintMethodsChanged:
    case HintShapesInsertedDeleted:
    case HintNodesReordered: {
      // A change of a level refreshes only a scene that shows the level.
      m_worldOutOfDate = true;
      KcDrawingLevel* level = nullptr;
      if (auto* code = dynamic_cast<KcHintCodeChange*>(hintObject)) {
        if (auto* scene = dynamic_cast<KcDrawing*>(code->GetContainer())) {
          // A change made directly in a scene refreshes if that scene is this one or is contained
          // in it.
          if (m_drawing != nullptr && m_drawing->ContainsDrawing(scene, true)) refresh();
          break;
        }
        level = dynamic_cast<KcDrawingLevel*>(code->GetContainer());
      }
      else if (auto* shapes = dynamic_cast<KcHintInsAxlShape*>(hintObject))
        level = shapes->GetLevel();
      else if (auto* order = dynamic_cast<KcHintReorderNodes*>(hintObject))
        level = order->GetLevel();
      // When no level can be told from the hint, the change may concern this scene, so it
      // refreshes to be sure.
      if (level == nullptr || (m_drawing != nullptr && m_drawing->ContainsLevel(level, true))) refresh();
      break;
    }
    case HintLevelsReordered:
    case HintLevelsInsertedDeleted: {
      m_worldOutOfDate = true;
      KcDrawing* drawing = nullptr;
      if (auto* levels = dynamic_cast<KcHintInsAxlLayout*>(hintObject))
        drawing = levels->GetDrawing();
      else if (auto* order = dynamic_cast<KcHintReorderLayouts*>(hintObject))
        drawing = order->GetDrawing();
      if (drawing == nullptr || (m_drawing != nullptr && m_drawing->ContainsDrawing(drawing, true))) refresh();
      break;
    }
    case HintLodTransitionsChanged: {
      m_worldOutOfDate = true;
      auto* lod = dynamic_cast<KcHintLodChange*>(hintObject);
      // As with levels, a hint that names no scene counts as affecting this one.
      if (lod == nullptr || lod->m_drawing == nullptr ||
          (m_drawing != nullptr && m_drawing->ContainsDrawing(lod->m_drawing, true)))
        refresh();
      break;
    }
    case HintParametersInserted:
    case HintParametersDeleted:
    case HintParameterEdited: {
      // A scene's parameters matter only where that scene shows.
      m_worldOutOfDate = true;
      KcDrawing* scene = nullptr;
      if (auto* parameters = dynamic_cast<KcHintInsAxlParameter*>(hintObject))
        scene = parameters->GetDrawing();
      else if (auto* edited = dynamic_cast<KcHintEditParameter*>(hintObject))
        scene = edited->GetDrawing();
      // ShowsScene also looks into open wormholes, because a scene seen through one uses its
      // parameters as well.
      if (scene == nullptr || ShowsScene(scene->GetName())) refresh();
      break;
    }
    case HintViewpointsInserted:
    case HintViewpointsDeleted:
    case HintViewpointEdited: {
      // The running world learns the scene's viewpoints; nothing reloads.
      m_worldOutOfDate = true;
      KcDrawing* scene = nullptr;
      if (auto* viewpoints = dynamic_cast<KcHintInsAxlViewpoint*>(hintObject))
        scene = viewpoints->GetDrawing();
      else if (auto* edited = dynamic_cast<KcHintEditViewpoint*>(hintObject))
        scene = edited->m_drawing;
      // The list is put straight into the running world, so jumps find new viewpoints at once. The
      // stale mark set above still brings in a full compile later.
      if (autoCompile && m_world != nullptr && scene != nullptr)
        if (KcSceneInfo* info = m_world->GetSceneInfo(scene->GetName())) info->UpdateViewpointList(scene->GetViewpoints());
      break;
    }
    case HintPageSetupChanged:
      Invalidate(FALSE);
      break;
    case HintProjectDatabaseOpened:
      // Only a scene with linked queries has anything to gain from the newly opened database.
      if (!m_watchedQueries.IsEmpty()) refresh();
      break;
    case HintViewerClassesInserted:
    case HintViewerClassesDeleted:
    case HintViewerClassParentsChanged:
    case HintViewerClassEdited:
      m_worldOutOfDate = true;
      refresh();
      break;
    case HintProjectClosing:
    case HintRunModeEntered:
      InvalidateContent();
      break;
    case HintProjectDatabaseClosed:
      if (m_sceneObj != nullptr && !m_watchedQueries.IsEmpty()) {
        // Outstanding work is stopped first, so nothing is still reading through the manager that
        // the visitor detaches.
        if (IsBusy()) ResetRun(false);
        // The scene's caches on the closed database let go of its manager.
        auto* closed = dynamic_cast<KcHintDatabaseClosed*>(hintObject);
        KcDbms* database = closed != nullptr ? closed->m_database : nullptr;
        KcResetDbPointersVisitor visitor(database != nullptr ? database->GetDbMgr() : nullptr);
        m_sceneObj->Traverse(&visitor);
      }
      break;
    default:
      break;
  }
}

void KcRuntimeView::OnRemoveQueryFromDocument(KcQuery* query, KcProjectDoc* document) {
  // A query this scene does not use is ignored. Otherwise its observer registration and list entry
  // go before the reference, since the release may destroy it.
  if (m_watchedQueries.Find(query) == nullptr) return;
  query->RemoveObserver(this);
  m_watchedQueries.Remove(query);
  query->Release();
  m_worldOutOfDate = true;
  if (document != nullptr && document->IsAutoCompile()) PostAction(new KcPostRefresh);
}

void KcRuntimeView::OnQueryModified(KcQuery* query, bool changed) {
  // A query without a database, or one reported as unchanged, cannot alter what the scene shows.
  if (!changed || query == nullptr || query->GetDbms() == nullptr) return;
  m_worldOutOfDate = true;
  KcProjectDoc* document = GetProjectDoc();
  // With auto-compile off only the stale mark remains, and the next reload picks up the changed
  // query.
  if (document != nullptr && document->IsAutoCompile()) PostAction(new KcPostRefresh);
}
