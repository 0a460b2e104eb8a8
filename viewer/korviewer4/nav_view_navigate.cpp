// The view moves between scenes and remembers where it came from: the
// control's Navigate, the world's jumps and wormholes, the history of at
// most 16 entries (newest last), and the scene and image requests that wait
// for the web request manager when a client/server world's file lacks a
// scene or stock image. A navigation to a loaded scene is posted and runs
// after the current message; one to a scene that is not loaded becomes the
// current navigation request and runs when the scene arrives.
#include "axl/world/axl_context.h"
#include "axl/world/data_obj.h"
#include "axl/world/identifier_set.h"
#include "axl/world/jump_to_viewpoint_dlg.h"
#include "axl/world/nav_state.h"
#include "axl/world/runtime_settings_dlg.h"
#include "axl/world/scene.h"
#include "axl/world/scene_obj.h"
#include "axl/world/viewer_state.h"
#include "axl/world/world_app.h"
#include "axl/world/wormhole_obj.h"
#include "axl/world/host_action_gate.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/variable.h"
#include "platform/afx/frames/menu.h"
#include "platform/kernel/shell_opener.h"
#include "resources/sharedres/axl_world.h"
#include "resources/sharedres/navigation_bar.h"
#include "resources/sharedres/viewer.h"
#include "resources/sharedres/winext_services.h"
#include "viewer/korviewer4/activex_doc_control.h"
#include "viewer/korviewer4/kor_scene_doc.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "winext/views/nav_tools.h"
#include "viewer/korviewer4/nav_view.h"
#include "viewer/korviewer4/post_actions.h"
#include "viewer/korviewer4/web_request_mgr.h"

namespace {

// The most items a drop-down lists, and the first command of its items.
constexpr int kDropDownItems = 8;
// With at most 8 items a list, viewpoints use the commands 30200 to 30207 and history entries
// 30230 to 30237. Raising the number of items above 30 would make the two ranges overlap.
constexpr UINT kViewpointItemFirst = 30200;
constexpr UINT kHistoryItemFirst = 30230;

// Zoom is a factor and elevation a percentage-like height: elevation 100 gives 1.0 and 50 gives
// 2.0. An elevation of 0 gives a huge finite zoom in place of a division by zero.
double ZoomOf(double elevation) { return elevation == 0 ? 1e300 : 100.0 / elevation; }

// The viewpoint at a centre in inches and a zoom factor.
void MakeViewpoint(KcViewpoint& viewpoint, double x, double y, double zoom) {
  // The inverse of ZoomOf: zoom 2 becomes elevation 50, and a zoom of 0 or less becomes the
  // neutral 100.
  viewpoint.SetLocation(KcDimension(x), KcDimension(y));
  viewpoint.SetElevation(zoom > 0 ? 100.0 / zoom : 100.0);
}

}  // namespace

CString KcNavView::GetDocumentLocation() const {
  return m_pRequestMgr != nullptr ? m_pRequestMgr->GetHost()->GetLocation() : CString();
}

// ---------------------------------------------------------------- history

void KcNavView::AppendHistory(KcNavState* pState) {
  // Takes over the caller's reference: the list holds its own after AddTail, so the creator's is
  // released here. Entries beyond the limit leave from the head, which is the oldest end.
  m_history.AddTail(pState);
  pState->Release();
  while (m_history.GetCount() > m_nHistoryLimit) m_history.RemoveHead()->Release();
}

bool KcNavView::PushHistoryState() {
  // Without a running scene object there is nothing to remember, and that counts as success. False
  // means that no context could be made, and the callers then give up the navigation.
  if (m_pSceneObj == nullptr) return true;
  KcAxlContext* pContext = m_pSceneObj->CreateAxlContext();
  if (pContext == nullptr) return false;
  KcNavState* pState = nullptr;
  try {
    // The state does not take over the context, which is deleted on the normal path below as well
    // as on the throwing one.
    pState = new KcNavState(m_pSceneObj->GetName(), pContext, false);
  } catch (...) {
    delete pContext;
    throw;
  }
  delete pContext;
  AppendHistory(pState);
  return true;
}

bool KcNavView::GetHistoryEntryName(int nEntry, CString& name) const {
  // Entry 0 is the newest. With five entries, entry 0 is found at list index 4 and entry 4 at
  // index 0; a negative number or 5 gives false and leaves name as it was.
  const auto index = static_cast<short>(nEntry);
  if (index < 0 || index > GetHistoryCount() - 1) return false;
  name = m_history.GetAt(m_history.FindIndex(GetHistoryCount() - 1 - index))->GetSceneName();
  return true;
}

void KcNavView::ClearHistory() { m_history.RemoveAll(); }

bool KcNavView::CanGoBack(int& nEntries) const {
  nEntries = GetHistoryCount();
  return nEntries > 0;
}

bool KcNavView::CanGoForward(int& nEntries) const {
  // Going back discards the entries it passes, so there is never anything to go forward to.
  nEntries = 0;
  return false;
}

bool KcNavView::GoBack(int steps) {
  if (steps < 1 || steps > GetHistoryCount()) return false;
  // Drops all but the last of the steps; the exit command then takes the remaining entry itself.
  // With three steps, two entries are removed here and the third is the one returned to.
  for (int i = 1; i < steps; ++i) m_history.RemoveTail()->Release();
  SendMessage(WM_COMMAND, ID_NAV_EXIT_WORMHOLE);
  return true;
}

// ------------------------------------------------ drop-downs and dialogs

bool KcNavView::FillCommandMenu(CMenu* pMenu, UINT nID) {
  // True means that the command is one whose menu is filled here, even when the menu stays empty.
  // False leaves the command to the caller.
  if (nID == ID_NAV_RESTORE_ZOOM) {
    // Without a shown scene the menu stays empty.
    if (m_pScene == nullptr) return true;
    int item = 0;
    if (KcViewpointDLP* pViewpoints = m_pScene->GetViewpointList())
      for (POSITION pos = pViewpoints->GetHeadPosition(); pos != nullptr && item < kDropDownItems; ++item) {
        CString text;
        text.FormatMessage(LoadViewerString(IDS_VIEWPOINT_MENU_ITEM), item + 1,
                           pViewpoints->GetNext(pos)->GetName());
        pMenu->AppendMenu(MF_STRING, kViewpointItemFirst + item, text);
      }
    pMenu->AppendMenu(MF_STRING, ID_VIEWER_JUMP_TO, LoadViewerString(IDS_VIEWPOINTS_MENU_ENTRY));
    return true;
  }
  if (nID == ID_NAV_EXIT_WORMHOLE) {
    CString name;
    // The loop also ends at the first entry number that has no name, which is the end of the
    // history.
    for (int item = 0; item < kDropDownItems && GetHistoryEntryName(item, name); ++item) {
      CString text;
      text.FormatMessage(LoadViewerString(IDS_HISTORY_MENU_ITEM), item + 1, name);
      pMenu->AppendMenu(MF_STRING, kHistoryItemFirst + item, text);
    }
    return true;
  }
  return false;
}

void KcNavView::OpenJumpToViewpoint() {
  KcKorSceneDoc* pWorld = GetSceneDocument();
  if (pWorld == nullptr || m_pSceneObj == nullptr) return;
  KcJumpToViewpointDlg dialog(pWorld, false, this);
  double x = 0, y = 0;
  GetCenterInches(x, y);
  dialog.m_sceneName = m_pScene != nullptr ? m_pScene->GetName() : m_pSceneObj->GetName();
  dialog.m_x.SetValue(x, KcDimension::inches);
  dialog.m_y.SetValue(y, KcDimension::inches);
  // The dialog shows zoom in percent: elevation 50 appears as 200, and the factor 0.01 below turns
  // it back into the zoom 2.0 that Navigate expects.
  dialog.m_zoom = m_elevation > 0 ? 10000.0 / m_elevation : 100.0;
  const INT_PTR answer = KcModalControlDialog(GetControl(), &dialog, false).DoModal();
  // Time spent in the dialog is followed by a note of activity whatever the answer was.
  if (m_pRequestMgr != nullptr) m_pRequestMgr->NoteClientActivity();
  if (answer == IDOK)
    Navigate(dialog.m_sceneName, dialog.m_x.Value(KcDimension::inches), dialog.m_y.Value(KcDimension::inches),
             dialog.m_zoom * 0.01);
}

void KcNavView::OpenRuntimeSettings() {
  KcKorSceneDoc* pWorld = GetSceneDocument();
  if (pWorld == nullptr || m_pSceneObj == nullptr || m_pViewerState == nullptr) return;
  KcRuntimeSettingsDlg dialog(pWorld, false, this);
  const INT_PTR answer = KcModalControlDialog(GetControl(), &dialog, false).DoModal();
  if (m_pRequestMgr != nullptr) m_pRequestMgr->NoteClientActivity();
  if (answer != IDOK || dialog.GetChangedParamList()->IsEmpty()) return;
  // The changed parameters are collected in a list of the view's own, which the three receivers
  // below are given in turn.
  KcVariableDLP changed;
  for (POSITION pos = dialog.GetChangedParamList()->GetHeadPosition(); pos != nullptr;)
    changed.AddTail(dialog.GetChangedParamList()->GetNext(pos));
  // The location parameters among them move the view first.
  if (KcAxlContext* pContext = CreateAxlContext(m_pCanvas)) {
    pContext->UpdateLocation(&changed);
    delete pContext;
  }
  OnParametersChanged(m_pViewerState, &changed);
  m_pViewerState->OnVariablesChanged(&changed);
}

void KcNavView::OnUpdateJumpToViewpoint(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pSceneObj != nullptr); }

void KcNavView::OnUpdateRuntimeSettings(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_pSceneObj != nullptr && m_pViewerState != nullptr);
}

// ---------------------------------------------------------- the location

void KcNavView::SetLocation(double x, double y, double zoom) {
  if (m_pCanvas == nullptr) return;
  // GetZoomFactor may adjust the requested zoom, so elevation is derived from its result. If that
  // is not positive, the present elevation stays and only the centre moves.
  zoom = GetZoomFactor(zoom);
  if (zoom > 0) {
    m_elevation = 100.0 / zoom;
    ApplyZoom(zoom);
  }
  // Here x and y are world coordinates. GoToViewpoint and UpdateLocation convert from inches
  // before they call.
  m_center = KcWPoint(x, y);
  SetCenter(m_center);
  UpdateViewerState(true);
}

bool KcNavView::GoToViewpoint(KcViewpoint* pViewpoint) {
  if (pViewpoint == nullptr || m_pCanvas == nullptr) return true;
  const KcWPoint inches(pViewpoint->GetX().Inches(), pViewpoint->GetY().Inches());
  KcWPoint world;
  m_pCanvas->InchesToWorldPoint(&inches, &world, true);
  SetLocation(world.x, world.y, ZoomOf(pViewpoint->GetElevation()));
  // Zoom steps remembered before the jump belong to the old place, so they are forgotten.
  m_zoomHistory.RemoveAll();
  return true;
}

bool KcNavView::UpdateLocation(double x, double y, double zoom) {
  // A missing canvas leaves nothing to move and still counts as success.
  if (m_pCanvas == nullptr) return true;
  const KcWPoint inches(x, y);
  KcWPoint world;
  m_pCanvas->InchesToWorldPoint(&inches, &world, true);
  SetLocation(world.x, world.y, zoom);
  Invalidate();
  m_zoomHistory.RemoveAll();
  return true;
}

// ------------------------------------------------------------ navigation

bool KcNavView::Navigate(const CString& sceneName, double x, double y, double zoom) {
  // A move within the shown scene, whose name is compared without regard to case, goes straight to
  // the new place: no event to the container, no history entry and no rebuilt scene object.
  if (m_pScene != nullptr && m_pScene->GetName().CompareNoCase(sceneName) == 0) return UpdateLocation(x, y, zoom);
  KcKorSceneDoc* pWorld = GetSceneDocument();
  if (pWorld == nullptr) return false;
  if (m_pRequestMgr != nullptr) m_pRequestMgr->NoteClientActivity();
  KcActiveXDocControl* pControl = GetControl();
  // The container can refuse the move here, before anything has changed.
  if (pControl != nullptr && !pControl->FireBeginNavigate(sceneName, x, y, zoom)) return false;
  try {
    if (KcScene* pScene = pWorld->GetScene(sceneName)) {
      PostAction(new KcPostNavigateAction(pScene, x, y, zoom));
      return true;
    }
    // MakeNavigationRequest takes over the new request, and failure to send it is this method's
    // result. The scene is then shown by OnSceneArrived.
    return MakeNavigationRequest(new KcNavigateSceneRequest(GetDocumentLocation(), sceneName, x, y, zoom));
  } catch (CMemoryException* e) {
    e->Delete();
    ReportOutOfMemory();
    return false;
  }
}

bool KcNavView::NavigateToScene(KcScene* pScene, double x, double y, double zoom) {
  if (pScene == nullptr || m_pCanvas == nullptr) return false;
  // The entry is built from the running scene object, so it has to be made before ShowScene
  // replaces the scene.
  if (!PushHistoryState()) return false;
  // Held until the end, since the completion event still reads the name from the scene after
  // container code and the drawing have run.
  pScene->AddRef();
  ShowScene(pScene);
  KcViewpoint viewpoint;
  MakeViewpoint(viewpoint, x, y, zoom);
  const bool shown = ReplaceSceneObject() && InitSceneDrawing(&viewpoint, nullptr);
  if (shown) {
    Invalidate();
    if (KcActiveXDocControl* pControl = GetControl()) pControl->FireNavigateComplete(pScene->GetName(), x, y, zoom);
  }
  pScene->Release();
  return shown;
}

bool KcNavView::NavigateToViewpoint(KcScene* pScene, KcViewpoint* pViewpoint, KcVariableDLP* pVariables,
                                    KcEventMethod* pMethod) {
  if (pScene == nullptr || m_pCanvas == nullptr) return false;
  // Without a given viewpoint the scene's default one is used. If that is missing too, the events
  // report position 0, 0 and zoom 1.
  if (pViewpoint == nullptr) pViewpoint = pScene->GetViewpoint(LoadViewerString(IDS_DEFAULT_VIEWPOINT));
  const double x = pViewpoint != nullptr ? pViewpoint->GetX().Inches() : 0;
  const double y = pViewpoint != nullptr ? pViewpoint->GetY().Inches() : 0;
  const double zoom = pViewpoint != nullptr ? ZoomOf(pViewpoint->GetElevation()) : 1;
  KcActiveXDocControl* pControl = GetControl();
  pScene->AddRef();
  bool result = true;
  // There are three cases: another scene is shown and loaded, the same scene with variables or a
  // method is rebuilt, and the same scene without them is only scrolled and zoomed.
  if (pScene != m_pScene) {
    if (!PushHistoryState()) {
      result = false;
    } else {
      ShowScene(pScene);
      if (LoadSceneObject(pViewpoint, pVariables, pMethod) && pControl != nullptr)
        pControl->FireNavigateComplete(pScene->GetName(), x, y, zoom);
    }
  } else if ((pVariables != nullptr && !pVariables->IsEmpty()) || pMethod != nullptr) {
    if (m_pRequestMgr != nullptr) m_pRequestMgr->NoteClientActivity();
    // Jump asks the container only when the scene name differs, so a rebuild of the shown scene
    // asks here. That way one jump raises the begin event once.
    if ((pControl != nullptr && !pControl->FireBeginNavigate(pScene->GetName(), x, y, zoom)) || !PushHistoryState()) {
      result = false;
    } else {
      InvalidateContent();
      ClearCanvas();
      if (LoadSceneObject(pViewpoint, pVariables, pMethod) && pControl != nullptr)
        pControl->FireNavigateComplete(pScene->GetName(), x, y, zoom);
    }
  } else {
    // Nothing is rebuilt, so no history entry is made and no event is raised.
    GoToViewpoint(pViewpoint);
  }
  pScene->Release();
  if (result) Invalidate();
  // False stands for a refusal by the container or a history entry that could not be made; a scene
  // object that fails to load does not change the result, it only withholds the completion event.
  return result;
}

bool KcNavView::Jump(const CString& sceneName, const CString& viewpointName, KcVariableDLP* variables,
                     KcEventMethod* method) {
  KcKorSceneDoc* pWorld = GetSceneDocument();
  if (pWorld == nullptr) return false;
  // The scene info answers for scenes that are not loaded yet, so an unknown name or viewpoint is
  // reported before anything is requested.
  KcSceneInfo* pInfo = pWorld->GetSceneInfo(sceneName);
  if (pInfo == nullptr) {
    ReportError(6, FormatViewerString(IDS_UNKNOWN_SCENE, sceneName));
    return false;
  }
  KcViewpoint* pViewpoint = pInfo->GetViewpoint(viewpointName);
  // An unknown viewpoint is reported, yet the jump goes on to the default viewpoint and ends only
  // if that one is missing as well.
  if (pViewpoint == nullptr) {
    ReportError(9, FormatViewerString2(IDS_CANNOT_JUMP_TO_VIEWPOINT, viewpointName, sceneName));
    pViewpoint = pInfo->GetViewpoint(LoadViewerString(IDS_JUMP_DEFAULT_VIEWPOINT));
    if (pViewpoint == nullptr) return false;
  }
  if (m_pScene == nullptr || m_pScene->GetName().CompareNoCase(sceneName) != 0) {
    KcActiveXDocControl* pControl = GetControl();
    if (pControl != nullptr &&
        !pControl->FireBeginNavigate(sceneName, pViewpoint->GetX().Inches(), pViewpoint->GetY().Inches(),
                                     ZoomOf(pViewpoint->GetElevation())))
      return false;
  }
  try {
    if (KcScene* pScene = pWorld->GetScene(sceneName)) {
      // The action runs after the current message, so the method that asked for the jump can
      // finish before its scene object is replaced.
      PostAction(new KcPostNavigateActionEx(pScene, pViewpoint, variables, method));
      return true;
    }
    return MakeNavigationRequest(
        new KcNavigateSceneRequestEx(GetDocumentLocation(), sceneName, pViewpoint, variables, method));
  } catch (CMemoryException* e) {
    e->Delete();
    ReportOutOfMemory();
    return false;
  }
}

bool KcNavView::EnterWormhole(KcAxlContext* ctx, KcWormholeObj* wormhole, const CString& viewpointName) {
  KcKorSceneDoc* pWorld = GetSceneDocument();
  if (m_pSceneObj == nullptr || wormhole == nullptr || pWorld == nullptr) return false;
  const CString sceneName = wormhole->GetSceneName();
  // Unlike Jump, this makes no request for a scene that is not loaded: the wormhole must already
  // show it, and its running scene object is needed for the variables.
  KcScene* pScene = pWorld->GetScene(sceneName);
  if (pScene == nullptr) {
    ReportError(6, FormatViewerString(IDS_UNKNOWN_SCENE, sceneName));
    return false;
  }
  KcSceneObj* pInner = wormhole->GetWormholeScene();
  if (pInner == nullptr) {
    ReportError(9, FormatViewerString2(IDS_SCENE_NOT_AVAILABLE_BECAUSE, sceneName,
                                       FormatViewerString(IDS_WORMHOLE_NOT_INITIALIZED, wormhole->GetName())));
    return false;
  }
  // The wormhole belongs to the scene that is about to be cleared. Without this reference its
  // inner scene object could be gone before its variables are copied.
  pInner->AddRef();
  pScene->AddRef();
  bool entered = false;
  KcViewpoint* pViewpoint = pScene->GetViewpoint(viewpointName);
  if (pViewpoint == nullptr) {
    ReportError(7, FormatViewerString2(IDS_UNKNOWN_VIEWPOINT_IN_SCENE, viewpointName, sceneName));
    pViewpoint = pScene->GetViewpoint(LoadViewerString(IDS_DEFAULT_VIEWPOINT));
  }
  KcActiveXDocControl* pControl = GetControl();
  const double x = pViewpoint != nullptr ? pViewpoint->GetX().Inches() : 0;
  const double y = pViewpoint != nullptr ? pViewpoint->GetY().Inches() : 0;
  const double zoom = pViewpoint != nullptr ? ZoomOf(pViewpoint->GetElevation()) : 1;
  if (pViewpoint != nullptr) {
    if (m_pRequestMgr != nullptr) m_pRequestMgr->NoteClientActivity();
    if (pControl == nullptr || pControl->FireBeginNavigate(sceneName, x, y, zoom)) {
      // The entry remembers the context the wormhole was entered from.
      KcAxlContext* pOwn = ctx == nullptr ? m_pSceneObj->CreateAxlContext() : nullptr;
      // The last argument marks the entry as a wormhole entry, where PushHistoryState passes
      // false. CreateAxlContext looks for this mark to hand out the identifier sets of the place
      // left behind.
      AppendHistory(new KcNavState(m_pSceneObj->GetName(), ctx != nullptr ? ctx : pOwn, true));
      delete pOwn;
      // If the wormhole leads into the scene already shown, the content is cleared in place;
      // ShowScene is for a change of scene.
      if (pScene == m_pScene) {
        InvalidateContent();
        ClearCanvas();
      } else {
        ShowScene(pScene);
      }
      if (ReplaceSceneObject()) {
        // Both objects come from the same scene: their variables pair up.
        KcVariableDLP* pFrom = pInner->GetLocalVariables();
        KcVariableDLP* pTo = m_pSceneObj->GetLocalVariables();
        if (pFrom != nullptr && pTo != nullptr)
          for (POSITION from = pFrom->GetHeadPosition(), to = pTo->GetHeadPosition(); from != nullptr && to != nullptr;)
            pTo->GetNext(to)->CopyValue(*pFrom->GetNext(from));
        entered = InitSceneDrawing(pViewpoint, nullptr);
      }
      if (entered) {
        Invalidate();
        if (pControl != nullptr) pControl->FireNavigateComplete(sceneName, x, y, zoom);
      }
    }
  }
  pScene->Release();
  pInner->Release();
  return entered;
}

bool KcNavView::ExitWormhole(KcAxlContext*) {
  if (m_history.IsEmpty()) {
    ReportError(8, LoadViewerString(IDS_NO_WORMHOLE_TO_EXIT));
    return false;
  }
  // RemoveTail hands over the list's reference, which is why each path below releases the state.
  KcNavState* pState = m_history.RemoveTail();
  KcKorSceneDoc* pWorld = GetSceneDocument();
  KcScene* pScene = pWorld != nullptr ? pWorld->GetScene(pState->GetSceneName()) : nullptr;
  if (pScene == nullptr) {
    ReportError(6, FormatViewerString(IDS_UNKNOWN_SCENE, pState->GetSceneName()));
    // An entry whose scene the document cannot supply ends the return: the remaining entries are
    // dropped and the content is marked invalid.
    ClearHistory();
    InvalidateContent();
    Invalidate();
    pState->Release();
    return false;
  }
  if (m_pRequestMgr != nullptr) m_pRequestMgr->NoteClientActivity();
  const KcWPoint location = pState->GetViewerLocation();
  const double zoom = ZoomOf(pState->GetViewerElevation());
  KcActiveXDocControl* pControl = GetControl();
  bool left = false;
  if (pControl == nullptr || pControl->FireBeginNavigate(pState->GetSceneName(), location.x, location.y, zoom)) {
    pScene->AddRef();
    if (pScene == m_pScene) {
      InvalidateContent();
      ClearCanvas();
    } else {
      ShowScene(pScene);
    }
    KcViewpoint viewpoint;
    viewpoint.SetLocation(KcDimension(location.x), KcDimension(location.y));
    // The elevation goes back directly and not by way of zoom, so an entry made at elevation 0
    // keeps it, whereas the event receives ZoomOf's 1e300.
    viewpoint.SetElevation(pState->GetViewerElevation());
    if (ReplaceSceneObject()) {
      // The scene's parameters as they were when the entry was made.
      const KcParameterSet* pSaved = nullptr;
      if (const KcIdentifierSetDLP* pSets = pState->GetIdentifierSetStack())
        for (POSITION pos = pSets->GetHeadPosition(); pos != nullptr && pSaved == nullptr;) {
          KcIdentifierSet* pSet = pSets->GetNext(pos);
          if (pSet->GetType() == KcIdentifierSet::SceneParameters) pSaved = dynamic_cast<const KcParameterSet*>(pSet);
        }
      if (KcVariableDLP* pVariables = pSaved != nullptr ? m_pSceneObj->GetLocalVariables() : nullptr)
        for (POSITION pos = pVariables->GetHeadPosition(); pos != nullptr;) {
          KcVariable* pVariable = pVariables->GetNext(pos);
          // Matched by name here, as the saved set need not hold every variable. One without a
          // saved value is left unchanged.
          if (KcVariable* pValue = pSaved->GetParameter(pVariable->GetName())) pVariable->CopyValue(*pValue);
        }
      left = InitSceneDrawing(&viewpoint, nullptr);
    }
    if (left) {
      Invalidate();
      if (pControl != nullptr) pControl->FireNavigateComplete(pScene->GetName(), location.x, location.y, zoom);
    }
    pScene->Release();
  }
  pState->Release();
  return left;
}

bool KcNavView::RefreshScene() {
  if (m_hWnd == nullptr || m_pScene == nullptr) return false;
  HCURSOR previous = ::SetCursor(LoadToolCursor(kCursorBusy));
  // Running work is stopped first, since its rows belong to the scene object that is about to be
  // replaced.
  if (IsBusy()) CancelAll();
  m_bLoadCompleteFired = false;
  double x = 0, y = 0;
  // Place and elevation are read while the old content is still there and passed on as a
  // viewpoint, so that the rebuilt scene comes up where the user was.
  GetCenterInches(x, y);
  KcViewpoint viewpoint;
  viewpoint.SetLocation(KcDimension(x), KcDimension(y));
  viewpoint.SetElevation(m_elevation);
  // The rebuilt scene object takes the running one's variable values.
  KcVariableDLP variables;
  if (m_pSceneObj != nullptr && m_pSceneObj->GetLocalVariables() != nullptr)
    for (POSITION pos = m_pSceneObj->GetLocalVariables()->GetHeadPosition(); pos != nullptr;)
      variables.AddTail(m_pSceneObj->GetLocalVariables()->GetNext(pos));
  InvalidateContent();
  ClearCanvas();
  const bool loaded = LoadSceneObject(&viewpoint, &variables, nullptr);
  SetValidContent(true);
  Invalidate();
  ::SetCursor(previous);
  return loaded;
}

// ------------------------------------------------------- scene requests

bool KcNavView::RequestWormholeScene(const CString& sceneName, KcWormholeObj* wormhole, DWORD requestKey) {
  KcKorSceneDoc* pWorld = GetSceneDocument();
  if (m_bStopping.load() || pWorld == nullptr || m_pRequestMgr == nullptr) return false;
  try {
    if (KcScene* pScene = pWorld->GetScene(sceneName)) {
      // A loaded scene is delivered by a posted action too, so the wormhole gets its scene after
      // this call has returned in either case.
      PostAction(new KcRequestSceneAction(sceneName, wormhole, static_cast<int>(requestKey), pScene));
      return true;
    }
    auto* pRequest =
        new KcPortalSceneRequest(GetDocumentLocation(), sceneName, wormhole, static_cast<int>(requestKey));
    // Listed before the manager is asked, so that an answer finds it. If the manager declines, the
    // request is cancelled, taken off again and released.
    m_sceneRequests.AddTail(pRequest);
    if (!m_pRequestMgr->RequestScene(sceneName)) {
      pRequest->Cancel();
      m_sceneRequests.Remove(pRequest);
      pRequest->Release();
      return false;
    }
    return true;
  } catch (CMemoryException* e) {
    e->Delete();
    ReportOutOfMemory();
    return false;
  }
}

void KcNavView::CancelSceneRequest(KcWormholeObj* wormhole, DWORD requestKey) {
  for (POSITION pos = m_sceneRequests.GetHeadPosition(); pos != nullptr;) {
    auto* pRequest = dynamic_cast<KcPortalSceneRequest*>(m_sceneRequests.GetNext(pos));
    // The wormhole and its key together name one request, as a wormhole may have asked more than
    // once. The first match is dropped and the search ends, so the changed list is not walked
    // further.
    if (pRequest != nullptr && pRequest->GetPortal() == wormhole &&
        pRequest->GetRequestId() == static_cast<int>(requestKey)) {
      DropSceneRequest(pRequest);
      return;
    }
  }
}

void KcNavView::DropSceneRequest(KcSceneRequest* pRequest) {
  // Copied because the release below may delete the request, and both names are needed afterwards.
  const CString location = pRequest->GetLocation();
  const CString sceneName = pRequest->GetSceneName();
  pRequest->Cancel();
  if (m_sceneRequests.Remove(pRequest)) pRequest->Release();
  // Several wormholes can wait for the same scene. The manager's fetch is cancelled only when no
  // listed request wants that scene any longer.
  if (!m_sceneRequests.HasRequest(location, sceneName) && m_pRequestMgr != nullptr)
    m_pRequestMgr->CancelSceneRequest(location, sceneName);
}

void KcNavView::ReleaseNavigationRequest() {
  if (m_pNavRequest == nullptr) return;
  KcSceneRequest* pRequest = m_pNavRequest;
  // The member is cleared before the release, so code run by the request's destruction cannot
  // reach it through the view.
  m_pNavRequest = nullptr;
  pRequest->Release();
}

bool KcNavView::MakeNavigationRequest(KcSceneRequest* pRequest) {
  // Only one navigation can be pending, so a newer one replaces the older. DropSceneRequest gives
  // up the list's reference and ReleaseNavigationRequest the member's.
  if (m_pNavRequest != nullptr) {
    DropSceneRequest(m_pNavRequest);
    ReleaseNavigationRequest();
  }
  m_pNavRequest = pRequest;
  // The request arrives with one reference and now has two holders, the member and the list, so a
  // second is added. The failure path below gives back both.
  pRequest->AddRef();
  m_sceneRequests.AddTail(pRequest);
  if (m_pRequestMgr == nullptr || !m_pRequestMgr->RequestScene(pRequest->GetSceneName())) {
    pRequest->Cancel();
    if (m_sceneRequests.Remove(pRequest)) pRequest->Release();
    ReleaseNavigationRequest();
    return false;
  }
  return true;
}

void KcNavView::OnSceneArrived(const CString& location, const CString& sceneName, KcScene* pScene) {
  // Waiting wormholes are served first. RemoveRequests then takes the listed requests away, while
  // a navigation request survives through the reference that m_pNavRequest holds.
  m_sceneRequests.NotifySceneArrived(location, sceneName, pScene);
  m_sceneRequests.RemoveRequests(location, sceneName);
  if (m_pNavRequest == nullptr || !m_pNavRequest->Matches(location, sceneName) || pScene == nullptr) return;
  KcSceneRequest* pRequest = m_pNavRequest;
  // Taken out of the member before navigating, since the container's handlers may start another
  // navigation, and that one must not be mistaken for this request.
  m_pNavRequest = nullptr;
  if (pRequest->GetType() == KcSceneRequest::navigateRequest) {
    // The type decides which static_cast is valid: a plain request carries a position and zoom,
    // the extended one a viewpoint, variables and a method.
    auto* pNavigate = static_cast<KcNavigateSceneRequest*>(pRequest);
    NavigateToScene(pScene, pNavigate->GetX(), pNavigate->GetY(), pNavigate->GetZoom());
  } else if (pRequest->GetType() == KcSceneRequest::navigateRequestEx) {
    auto* pJump = static_cast<KcNavigateSceneRequestEx*>(pRequest);
    NavigateToViewpoint(pScene, pJump->GetViewpoint(), pJump->GetVariables(), pJump->GetMethod());
  }
  pRequest->Release();
}

void KcNavView::OnSceneFailed(const CString& location, const CString& sceneName, const CString& error) {
  if (!error.IsEmpty()) {
    // A server that wants a newer viewer names the page to get it from:
    // only an https page on the world's own host is offered, through the
    // gate that opens documents; any other text is shown as it is.
    CString folder, world;
    if (m_pRequestMgr != nullptr) m_pRequestMgr->GetHost()->SplitWorldUrl(folder, world);
    const CString address = KcWebRequestMgr::UpgradeAddressOf(error, folder);
    if (address.IsEmpty()) {
      CString text;
      text.Format("%s: %s", LoadViewerString(IDS_SCENE_FAILED_LABEL).GetString(), error.GetString());
      ControlMessageBox(nullptr, text, MB_OK);
    } else if (ControlMessageBox(nullptr, FormatViewerString(IDS_VIEWER_UPGRADE_AT, address), MB_OKCANCEL) == IDOK) {
      CString shellError;
      KcHostActionGate::ShellExecute(
          address, "open", false,
          [](const CString& document) {
            return korvane::CurrentShellOpener().Open(std::string(document.GetString()), std::string());
          },
          &shellError);
    }
  } else if (KcActiveXDocControl* pControl = GetControl()) {
    pControl->ReportControlError(9, FormatViewerString(IDS_SCENE_NOT_AVAILABLE, sceneName));
  }
  // The waiting requests hear of the failure after the user has answered the box, and only then
  // leave the list.
  m_sceneRequests.NotifySceneFailed(location, sceneName, error);
  m_sceneRequests.RemoveRequests(location, sceneName);
}

// ------------------------------------------------------- image requests

bool KcNavView::RequestImage(const CString& imageName, KcGraphicCanvas* pCanvas) {
  if (m_bStopping.load() || m_pRequestMgr == nullptr) return false;
  const CString location = GetDocumentLocation();
  for (POSITION pos = m_imageRequests.GetHeadPosition(); pos != nullptr;) {
    KcImageRequest* pRequest = m_imageRequests.GetNext(pos);
    // A matching request that is already waiting will do, so the answer is true without asking
    // again. A call without a canvas is content with a request from any canvas; otherwise the
    // canvas has to be the same.
    if (pRequest->Matches(location, imageName) && (pCanvas == nullptr || pRequest->GetCanvas() == pCanvas))
      return true;
  }
  try {
    auto* pRequest = new KcImageRequest(location, imageName, pCanvas);
    m_imageRequests.AddTail(pRequest);
    if (!m_pRequestMgr->RequestImage(imageName)) {
      m_imageRequests.Remove(pRequest);
      pRequest->Release();
      return false;
    }
    return true;
  } catch (CMemoryException* e) {
    e->Delete();
    ReportOutOfMemory();
    return false;
  }
}

void KcNavView::OnImageArrived(const CString& location, const CString& imageName) {
  TRefPtrList<KcGraphicCanvas> canvases;
  for (POSITION pos = m_imageRequests.GetHeadPosition(); pos != nullptr;) {
    // GetNext moves pos on, so the element's own position is kept for RemoveAt, which leaves the
    // advanced position valid.
    const POSITION at = pos;
    KcImageRequest* pRequest = m_imageRequests.GetNext(pos);
    if (!pRequest->Matches(location, imageName)) continue;
    m_imageRequests.RemoveAt(at);
    KcGraphicCanvas* pCanvas = pRequest->GetCanvas();
    CWnd* pWnd = pCanvas != nullptr ? pCanvas->GetHostWindow() : nullptr;
    // A canvas whose window has closed in the meantime is left out. The local list holds its own
    // reference, because the release of the request below may drop the last other one.
    if (pWnd != nullptr && ::IsWindow(pWnd->GetSafeHwnd())) canvases.AddTail(pCanvas);
    pRequest->Release();
  }
  // Redrawing starts when the walk over the requests is finished. A canvas that waited twice is
  // harmless, as RefreshCanvas lists it once.
  for (POSITION pos = canvases.GetHeadPosition(); pos != nullptr;) RefreshCanvas(canvases.GetNext(pos), false);
}

void KcNavView::OnImageFailed(const CString& location, const CString& imageName, const CString& error) {
  // The same text goes to the container whether or not a reason is known; only the form with the
  // reason adds it. No canvas is refreshed, since there is nothing new to draw.
  const CString text = error.IsEmpty() ? FormatViewerString(IDS_IMAGE_NOT_AVAILABLE, imageName)
                                       : FormatViewerString2(IDS_IMAGE_NOT_AVAILABLE_BECAUSE, imageName, error);
  if (KcActiveXDocControl* pControl = GetControl()) pControl->ReportControlError(9, text);
  for (POSITION pos = m_imageRequests.GetHeadPosition(); pos != nullptr;) {
    const POSITION at = pos;
    KcImageRequest* pRequest = m_imageRequests.GetNext(pos);
    if (!pRequest->Matches(location, imageName)) continue;
    m_imageRequests.RemoveAt(at);
    pRequest->Release();
  }
}

void KcNavView::TakePending(TSafeRefPtrList<KcDataObj>& from, TRefPtrList<KcDataObj>& to) {
  // RemoveHead gives null for an empty list, which ends the loop. It hands over a reference,
  // released only after the target list has taken its own, so the object stays alive in between.
  while (KcDataObj* pObject = from.RemoveHead()) {
    to.AddTail(pObject);
    pObject->Release();
  }
}

void KcNavView::CancelAllRequests() {
  // The manager is stopped first, so that it does not go on fetching for requests that are dropped
  // below.
  if (m_pRequestMgr != nullptr) m_pRequestMgr->CancelAll();
  for (TSafeRefPtrList<KcDataObj>* pList : {&m_rowsPending, &m_cellsetsPending}) {
    TRefPtrList<KcDataObj> pending;
    // The objects are moved to a local list, so their methods are called without the lock of the
    // shared list, which fetch threads take in QueuePendingRows and QueuePendingCellsets.
    TakePending(*pList, pending);
    for (POSITION pos = pending.GetHeadPosition(); pos != nullptr;) {
      KcDataObj* pObject = pending.GetNext(pos);
      // Processing is switched off before the waiting rows are cleared; in the other order new
      // rows could come in between.
      pObject->EnableRowProcessing(false);
      pObject->ClearPendingRows();
    }
  }
  // Each request is told of the cancel while it is still listed; ReleaseAll then gives up the
  // list's references.
  for (POSITION pos = m_sceneRequests.GetHeadPosition(); pos != nullptr;) m_sceneRequests.GetNext(pos)->Cancel();
  m_sceneRequests.ReleaseAll();
  m_imageRequests.ReleaseAll();
}
