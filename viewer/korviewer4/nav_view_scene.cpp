// The view shows scenes: the tabs of the world's visible scenes, the reset
// of the canvas for a scene, the running scene object with its first
// drawing, the canvas-view operations, the idle pass and the scenes'
// refresh timers, and the report of viewpoint changes to the control.
#include <algorithm>
#include <cctype>
#include <vector>

#include "axl/world/axl_context.h"
#include "axl/world/identifier_set.h"
#include "axl/world/scene.h"
#include "axl/world/scene_obj.h"
#include "axl/world/start_view.h"
#include "axl/world/viewer_state.h"
#include "axl/world/data_obj.h"
#include "axl/world/world_app.h"
#include "axl/world/wormhole_wnd.h"
#include "axl/stmts/event_method.h"
#include "gpk/canvas/display_list.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/props/variable.h"
#include "platform/kernel/clock.h"
#include "resources/sharedres/axl_world.h"
#include "viewer/korviewer4/activex_doc_control.h"
#include "viewer/korviewer4/kor_scene_doc.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "winext/views/nav_tools.h"
#include "viewer/korviewer4/nav_view.h"
#include "viewer/korviewer4/post_actions.h"
#include "winext/views/view_tabs.h"

namespace {

// Scene names in tab order: without regard to case, by character codes.
bool TabOrder(const CString& a, const CString& b) {
  // Compares the common prefix first. The cast to unsigned char is needed because tolower is
  // undefined for negative values, which a plain char can give for codes above 127.
  const int n = std::min(a.GetLength(), b.GetLength());
  for (int i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  // With equal prefixes the shorter name comes first, so "Plan" sorts before "plan 2". Names that
  // differ only in case compare as equal.
  return a.GetLength() < b.GetLength();
}

// Gives the names by which OnInitialUpdate creates the tabs and ShowScene finds a position among
// them, so both must use this same order. A null world or a world with no scene list gives an
// empty vector.
std::vector<CString> SortedVisibleScenes(const KcWorldApp* pWorld) {
  std::vector<CString> names;
  KcSceneInfoDLP* pInfos = pWorld != nullptr ? pWorld->GetSceneInfoList() : nullptr;
  if (pInfos == nullptr) return names;
  KcSceneInfoDLP visible;
  pInfos->GetVisibleScenes(visible);
  for (POSITION pos = visible.GetHeadPosition(); pos != nullptr;) names.push_back(visible.GetNext(pos)->GetName());
  // The stable sort keeps names that differ only in case in the order of the world's list, so
  // repeated calls agree on their positions.
  std::stable_sort(names.begin(), names.end(), TabOrder);
  return names;
}

// Elevation and zoom are reciprocal around 100: elevation 100 is zoom 1, 50 is zoom 2 and 200 is
// zoom 0.5. Elevation 0 gives a huge finite zoom in place of a division by zero.
double ZoomOfElevation(double elevation) { return elevation == 0 ? 1e300 : 100.0 / elevation; }

}  // namespace

// ------------------------------------------------------ initial update

void KcNavView::OnInitialUpdate() {
  if (KcViewTabs* pTabs = GetTabs()) {
    pTabs->DeleteAllItems();
    const std::vector<CString> names = SortedVisibleScenes(GetSceneDocument());
    for (size_t i = 0; i < names.size(); ++i) pTabs->AddTab(static_cast<UINT>(i + 1), names[i], 0);
    if (pTabs->GetSafeHwnd() != nullptr) pTabs->RecalcLayout(pTabs->GetStyle());
  }
  // The tabs were rebuilt above, so an index kept from before would point at the wrong tab. A
  // negative value means there is no extra tab.
  m_nExtraTab = -1;
  KcTabbedView::OnInitialUpdate();
  ClearCanvas();
  if (IsWindowVisible()) Invalidate();
  KcKorSceneDoc* pWorld = GetSceneDocument();
  if (pWorld != nullptr && m_pViewerState != nullptr) m_pViewerState->SetVariableList(pWorld->GetVariableList());
  KcScene* pInitial = pWorld != nullptr ? pWorld->GetScene(pWorld->GetInitialSceneToken()) : nullptr;
  // Must be set before the navigation below, because the first InitSceneDrawing to succeed takes
  // the flag and clears it. Later scenes then open at their viewpoint as it stands.
  m_bStartViewPending = pWorld != nullptr;
  if (pInitial != nullptr) {
    // The default viewpoint of the scene's description wins over the one in the scene itself. With
    // neither, the scene opens at the origin with zoom 1.
    KcSceneInfo* pInfo = pWorld->GetSceneInfo(pInitial->GetName());
    const CString strDefault = LoadViewerString(IDS_DEFAULT_VIEWPOINT);
    KcViewpoint* pViewpoint = pInfo != nullptr ? pInfo->GetViewpoint(strDefault) : nullptr;
    if (pViewpoint == nullptr) pViewpoint = pInitial->GetViewpoint(strDefault);
    if (pViewpoint != nullptr)
      NavigateToScene(pInitial, pViewpoint->GetX().Inches(), pViewpoint->GetY().Inches(),
                      ZoomOfElevation(pViewpoint->GetElevation()));
    else
      NavigateToScene(pInitial, 0, 0, 1);
  } else if (KcSceneInfo* pInfo = pWorld != nullptr ? pWorld->GetSceneInfo(pWorld->GetInitialSceneToken()) : nullptr) {
    // A client/server world's file may lack its initial scene: it is
    // fetched and shown when it arrives.
    KcViewpoint* pViewpoint = pInfo->GetViewpoint(LoadViewerString(IDS_DEFAULT_VIEWPOINT));
    if (pViewpoint != nullptr)
      Navigate(pInfo->GetName(), pViewpoint->GetX().Inches(), pViewpoint->GetY().Inches(),
               ZoomOfElevation(pViewpoint->GetElevation()));
    else
      Navigate(pInfo->GetName(), 0, 0, 1);
  }
  if (m_pCurrentTool == nullptr) SetDefaultTool();
}

// ---------------------------------------------------------- navigation

void KcNavView::ApplyViewpoint(const KcViewpoint& viewpoint) {
  if (m_pCanvas == nullptr) return;
  // GetZoomFactor may return another zoom than the one asked for, so the elevation is computed
  // back from its result. A returned zoom of 2 stores elevation 50, and m_elevation always matches
  // the zoom applied to the canvas.
  const double zoom = GetZoomFactor(ZoomOfElevation(viewpoint.GetElevation()));
  m_elevation = 100.0 / zoom;
  ApplyZoom(zoom);
  // Viewpoints hold inches while m_center holds world units. GetCenterInches makes the opposite
  // conversion.
  const KcWPoint inches(viewpoint.GetX().Inches(), viewpoint.GetY().Inches());
  m_pCanvas->InchesToWorldPoint(&inches, &m_center, true);
  SetCenter(m_center);
  UpdateViewerState(false);
}

// Widens the start view when ChooseStartView asks for a smaller scale or another centre. Elevation
// is divided by the scale, so elevation 100 with scale 0.5 becomes 200, which is zoom 0.5. The
// change is made on a copy, so the scene's own viewpoint keeps its values. It needs the drawn
// objects on the display list and a positive elevation.
void KcNavView::ShowStartViewWhole(const KcViewpoint& viewpoint) {
  if (m_pCanvas == nullptr || m_pSceneObj == nullptr || viewpoint.GetElevation() <= 0) return;
  const KcGraphicObjDLP& objects = m_pSceneObj->GetDisplayList()->get_objects();
  // The boxes are brought up to date first, since the choice below is made from these objects.
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;)
    if (KcGraphicObj* object = objects.GetNext(position)) object->UpdateCompositeBox();
  const KsStartView start = ChooseStartView(m_pCanvas->GetKorscopeArea(), m_center, objects);
  if (start.scale >= 1.0 && start.centre == m_center) return;
  KcWPoint inches;
  m_pCanvas->WorldPointToInches(&start.centre, &inches, true);
  KcViewpoint whole(viewpoint);
  whole.SetLocation(KcDimension(inches.x), KcDimension(inches.y));
  whole.SetElevation(viewpoint.GetElevation() / start.scale);
  ApplyViewpoint(whole);
}

// Gives the view's centre in the unit viewpoints are stored in, so the result can be put straight
// into a viewpoint's location, as the print layout does.
void KcNavView::GetCenterInches(double& x, double& y) const {
  KcWPoint inches;
  if (m_pCanvas != nullptr) m_pCanvas->WorldPointToInches(&m_center, &inches, true);
  x = inches.x;
  y = inches.y;
}

// The scene is found by the tab's text and not by its index, because an extra tab shifts the
// indexes. Choosing the tab of the scene already shown does nothing, which keeps the user's
// position and zoom in it.
void KcNavView::OnSetTabItem(int, tagTabItem& item) {
  KcKorSceneDoc* pWorld = GetSceneDocument();
  if (pWorld == nullptr || item.text == nullptr) return;
  // The tab's scene, or the description of a scene not loaded yet.
  KcScene* pScene = pWorld->GetScene(item.text);
  KcSceneInfo* pInfo = pScene == nullptr ? pWorld->GetSceneInfo(item.text) : nullptr;
  if (pScene == nullptr && pInfo == nullptr) return;
  const CString name = pScene != nullptr ? pScene->GetName() : pInfo->GetName();
  if (m_pScene != nullptr && m_pScene->GetName().CompareNoCase(name) == 0) return;
  const CString strDefault = LoadViewerString(IDS_DEFAULT_VIEWPOINT);
  KcViewpoint* pViewpoint = pScene != nullptr ? pScene->GetViewpoint(strDefault) : pInfo->GetViewpoint(strDefault);
  if (pViewpoint != nullptr)
    Navigate(name, pViewpoint->GetX().Inches(), pViewpoint->GetY().Inches(),
             ZoomOfElevation(pViewpoint->GetElevation()));
  else
    Navigate(name, 0, 0, 1);
}

// -------------------------------------------------------- scene display

void KcNavView::ShowScene(KcScene* pScene) {
  SetDefaultTool();
  InvalidateContent();
  ClearCanvas();
  KcViewTabs* pTabs = GetTabs();
  // The extra tab belongs to the previous scene and is deleted while its index is still known. The
  // index is reset afterwards even when there are no tabs.
  if (pTabs != nullptr && m_nExtraTab >= 0) pTabs->DeleteItem(m_nExtraTab);
  m_nExtraTab = -1;
  if (pTabs != nullptr && pTabs->GetSafeHwnd() != nullptr) pTabs->RecalcLayout(pTabs->GetStyle());
  if (pTabs != nullptr && pScene != nullptr) {
    // A scene that allows ad hoc jumps is looked for among the existing tabs. Any other scene gets
    // a tab of its own, which the next ShowScene removes through m_nExtraTab.
    if (pScene->GetAllowAdHocJumps()) {
      for (int i = 0; i < pTabs->GetTabCount(); ++i) {
        tagTabItem item;
        if (pTabs->GetItem(i, item) && item.text != nullptr && pScene->GetName().CompareNoCase(item.text) == 0) {
          pTabs->SetCurSel(i);
          pTabs->ScrollIntoView(i);
          break;
        }
      }
    } else {
      const std::vector<CString> names = SortedVisibleScenes(GetSceneDocument());
      // A scene that is not among the visible ones leaves the loop at the end of the list: with
      // three visible scenes its position is 3, after the last of them.
      int position = 0;
      while (position < static_cast<int>(names.size()) && names[position] != pScene->GetName()) ++position;
      tagTabItem item;
      // The tab item refers to the characters of this string, so it must live until InsertItem has
      // returned.
      const CString name = pScene->GetName();
      item.text = name;
      if (pTabs->InsertItem(position, item) != 0) m_nExtraTab = position;
      pTabs->SetCurSel(m_nExtraTab);
      pTabs->ScrollIntoView(m_nExtraTab);
    }
  }
  if (m_pCanvas != nullptr) {
    // Transforms of 1 go with elevation 100, which is zoom 1; the two are reset together so that
    // they agree.
    m_pCanvas->set_transforms(1, 1);
    m_elevation = 100.0;
    CRect client;
    GetClientRect(&client);
    const double w = client.Width(), h = client.Height();
    // The ranges span twice the client area around the origin. A client of 800 by 600 gives -800
    // to 800 and -600 to 600, and the view starts at (-800, 600), the corner with the lowest x and
    // highest y.
    SetScrollRanges(KcWRange(-w, w), KcWRange(-h, h));
    const KcWPoint viewpoint(-w, h);
    m_pCanvas->SetKorscopepoint(&viewpoint);
    UpdateScrollBars();
  }
  // The new reference is taken before the old one is given up. When the same scene is shown again,
  // the other order could destroy it in between.
  if (pScene != nullptr) pScene->AddRef();
  if (m_pScene != nullptr) m_pScene->Release();
  m_pScene = pScene;
  // The content stays invalid until InitSceneDrawing has created the scene's drawing.
  SetValidContent(false);
}

// Reads the timer's id from the running scene object, so it must be called before that object is
// released. The conditions mirror those in StartSceneTimer.
void KcNavView::StopSceneTimer() {
  if (m_pSceneObj == nullptr) return;
  if (m_hWnd != nullptr && m_pSceneObj->GetRefreshTimerId() > 0 && m_pSceneObj->GetDataRefreshInterval() > 0)
    KillTimer(m_pSceneObj->GetRefreshTimerId());
}

// The interval is in seconds and SetTimer wants milliseconds, so 30 becomes 30000. Starting a
// timer whose id is already running in this window replaces it, so the period begins anew. An id
// or interval of 0 or less starts nothing.
void KcNavView::StartSceneTimer(KcSceneObj* pSceneObj) {
  if (pSceneObj == nullptr || m_hWnd == nullptr) return;
  if (pSceneObj->GetRefreshTimerId() > 0 && pSceneObj->GetDataRefreshInterval() > 0)
    SetTimer(pSceneObj->GetRefreshTimerId(), static_cast<UINT>(pSceneObj->GetDataRefreshInterval()) * 1000, nullptr);
}

namespace {

// Takes the object off the canvas and out of the viewer state's observers while the reference
// still keeps it alive, then gives that reference up. The pointer is passed by reference, so the
// caller's member is null afterwards and a second call does nothing.
void ReleaseSceneObject(KcSceneObj*& pSceneObj, KcViewerState* pViewerState, KcStdCanvas* pCanvas) {
  if (pSceneObj == nullptr) return;
  if (pCanvas != nullptr && pCanvas->ContainsObj(pSceneObj)) pCanvas->RemoveObj(pSceneObj);
  if (pViewerState != nullptr) pViewerState->RemoveObserver(pSceneObj);
  pSceneObj->ClearDisplayObjects();
  pSceneObj->Release();
  pSceneObj = nullptr;
}

}  // namespace

// Puts a new running object in place of the old one. Without a scene, viewer state or world it
// returns before touching the old object; when the creation fails the old object is already gone
// and m_pSceneObj is null. The timer id is the scene's index in the world.
bool KcNavView::ReplaceSceneObject() {
  KcKorSceneDoc* pWorld = GetSceneDocument();
  if (m_pScene == nullptr || m_pViewerState == nullptr || pWorld == nullptr) return false;
  StopSceneTimer();
  ReleaseSceneObject(m_pSceneObj, m_pViewerState, m_pCanvas);
  m_pSceneObj = m_pScene->CreateSceneObj(m_pCanvas);
  if (m_pSceneObj == nullptr) return false;
  m_pSceneObj->SetRefreshTimerId(pWorld->GetSceneIndex(m_pScene->GetName()));
  m_pViewerState->SetVariableList(pWorld->GetVariableList());
  return true;
}

// The values given are copied into the scene's own local variables by name, and names the scene
// does not have are skipped. This must come before InitSceneDrawing, which gives those locals to
// the context the drawing runs in.
bool KcNavView::LoadSceneObject(KcViewpoint* pViewpoint, KcVariableDLP* pVariables, KcEventMethod* pMethod) {
  if (!ReplaceSceneObject()) return false;
  if (pVariables != nullptr && m_pSceneObj->GetLocalVariables() != nullptr) {
    for (POSITION pos = pVariables->GetHeadPosition(); pos != nullptr;) {
      KcVariable* pGiven = pVariables->GetNext(pos);
      if (KcVariable* pOwn = m_pSceneObj->GetLocalVariables()->GetVariable(pGiven->GetName()))
        pOwn->CopyValue(*pGiven);
    }
  }
  return InitSceneDrawing(pViewpoint, pMethod);
}

// Makes the first drawing of the object set up by ReplaceSceneObject. A null viewpoint stands for
// the scene's default one, and without either nothing is drawn and false is returned. The context
// lives only for this call and has to be deleted on each way out after its creation.
bool KcNavView::InitSceneDrawing(KcViewpoint* pViewpoint, KcEventMethod* pMethod) {
  if (m_pSceneObj == nullptr || m_pScene == nullptr) return false;
  if (pViewpoint == nullptr) pViewpoint = m_pScene->GetViewpoint(LoadViewerString(IDS_DEFAULT_VIEWPOINT));
  if (pViewpoint == nullptr) return false;
  ApplyViewpoint(*pViewpoint);
  KcAxlContext* pContext = CreateAxlContext(m_pCanvas);
  if (pContext == nullptr) return false;
  try {
    auto* pParameters = new KcParameterSet(m_pSceneObj->GetName(), KcIdentifierSet::SceneParameters,
                                           m_pSceneObj->GetLocalVariables());
    pContext->PushIdentifierSet(pParameters);
    pParameters->Release();
  } catch (CMemoryException* e) {
    e->Delete();
    delete pContext;
    OnOutOfMemory();
    return false;
  }
  // Runs before the drawing is initialised and created, so that both work with whatever the method
  // has changed.
  if (pMethod != nullptr) pMethod->Execute(pContext);
  m_pSceneObj->InitDrawing(pContext);
  const KcWBox visible = m_pCanvas->GetKorscopeArea();
  // The ranges are made symmetric about the origin from the farther edge: a visible area from -200
  // to 600 gives -600 to 600.
  const double x = std::max(std::fabs(visible.left()), std::fabs(visible.right()));
  const double y = std::max(std::fabs(visible.upper()), std::fabs(visible.lower()));
  SetScrollRanges(KcWRange(-x, x), KcWRange(-y, y));
  // The scroll ranges have just been replaced, so the viewpoint is applied a second time before
  // the objects are created.
  ApplyViewpoint(*pViewpoint);
  pContext->SetSceneObj(m_pSceneObj);
  m_pSceneObj->CreateDrawing(pContext);
  m_pCanvas->AccommodateObj(m_pSceneObj);
  delete pContext;
  // Done only now because the choice of the start view needs the created objects. The flag is
  // cleared first, so this happens once per initial update.
  if (m_bStartViewPending) {
    m_bStartViewPending = false;
    ShowStartViewWhole(*pViewpoint);
  }
  SetValidContent(true);
  m_bFirstPictureOwed = false;
  // While data is still being fetched the first picture gets a deadline for being held back; 0
  // means that there is none.
  m_firstPictureDue = IsFetching() ? ::GetTickCount64() + kFirstPictureHold : 0;
  return true;
}

// The timer is stopped before the scene object is released, since its id and interval are read
// from that object. With m_pScene null, ReplaceSceneObject refuses to run until ShowScene has set
// a scene again.
void KcNavView::CloseScene() {
  CancelAll();
  // The data objects drop what they placed while it is still on the canvas.
  if (m_pViewerState != nullptr) m_pViewerState->IncrementContentId();
  ClearCanvas();
  if (m_pScene != nullptr) {
    m_pScene->Release();
    m_pScene = nullptr;
  }
  StopSceneTimer();
  ReleaseSceneObject(m_pSceneObj, m_pViewerState, m_pCanvas);
}

// ----------------------------------------------------- canvas overrides

bool KcNavView::PopulateCanvas() { return LoadSceneObject(nullptr, nullptr, nullptr); }

// Destroys the canvas controls among the child windows before the base class clears the canvas.
// Other children, which fail the cast, are kept. Redrawing is off meanwhile, so the controls do
// not vanish one by one on the screen.
void KcNavView::ClearCanvas() {
  CancelPendingWindows();
  if (m_hWnd != nullptr) {
    SetRedraw(FALSE);
    CWnd* pChild = GetWindow(GW_CHILD);
    while (pChild != nullptr) {
      if (dynamic_cast<KcCanvasCtrl*>(pChild) != nullptr) {
        pChild->DestroyWindow();
        // The destroyed window can no longer lead to its next sibling, so the walk starts again at
        // the first child. It ends because each restart follows the removal of one control.
        pChild = GetWindow(GW_CHILD);
        continue;
      }
      pChild = pChild->GetWindow(GW_HWNDNEXT);
    }
    SetRedraw(TRUE);
  }
  KcTabbedView::ClearCanvas();
}

// While the control has a modal dialog open the view is only invalidated, and the painting is left
// to a later paint message.
void KcNavView::RefreshCanvas() {
  KcActiveXDocControl* pControl = GetControl();
  if (pControl != nullptr && pControl->GetModalDepth() > 0) {
    Invalidate();
    return;
  }
  KcTabbedView::RefreshCanvas();
}

void KcNavView::InvalidateContent() {
  CancelAll();
  ClearReportedErrors();
  if (m_pViewerState != nullptr) m_pViewerState->IncrementContentId();
  KcTabbedView::InvalidateContent();
}

// Without a window there is nothing to refresh, so the call is dropped.
void KcNavView::RefreshContent() {
  if (m_hWnd != nullptr) KcTabbedView::RefreshContent();
}

void KcNavView::OnCanvasScrolled() {
  // The viewer state is worked out from the canvas's visible area and not from m_center, so it
  // does not matter that m_center is read afterwards. RunIdlePass later notices the new centre and
  // reports it to the control.
  UpdateViewerState(true);
  GetCenter(m_center);
}

// Converts the upper left and lower right corners to inches and builds the box as left, lower,
// right, upper. Corners at (-4, 3) and (4, -3) give the box (-4, -3, 4, 3).
void KcNavView::UpdateViewerState(bool bNotify) {
  if (m_pCanvas == nullptr || m_pViewerState == nullptr) return;
  const KcWBox visible = m_pCanvas->GetKorscopeArea();
  const KcWPoint corner1(visible.left(), visible.upper()), corner2(visible.right(), visible.lower());
  KcWPoint inches1, inches2;
  m_pCanvas->WorldPointToInches(&corner1, &inches1, true);
  m_pCanvas->WorldPointToInches(&corner2, &inches2, true);
  m_pViewerState->UpdateLocation(KcWBox(inches1.x, inches2.y, inches2.x, inches1.y), m_elevation, bNotify);
}

COLORREF KcNavView::GetCanvasBkColor() const {
  return m_pSceneObj != nullptr ? m_pSceneObj->GetBkColor() : KcTabbedView::GetCanvasBkColor();
}

// Foreground and background get the same colour, so the fill is even whatever pattern the brush
// has. False is returned when the base class has no brush or no scene is running.
bool KcNavView::GetCanvasFillBrushObj(KcBrushObj* brush) {
  if (!KcTabbedView::GetCanvasFillBrushObj(brush) || m_pSceneObj == nullptr) return false;
  const COLORREF color = GetCanvasBkColor();
  brush->SetForegroundColor(color);
  brush->SetBackgroundColor(color);
  return true;
}

// Only painting on the screen can be held back; printing always goes through. The skipped paint is
// noted in m_bFirstPictureOwed, which InitSceneDrawing clears for each new scene drawing.
void KcNavView::OnDraw(CDC* pDC) {
  if (pDC != nullptr && !pDC->IsPrinting() && HoldsFirstPicture()) {
    m_bFirstPictureOwed = true;
    return;
  }
  KcTabbedView::OnDraw(pDC);
}

void KcNavView::PreCanvasDraw(CDC*) { LayOutPendingControls(); }

void KcNavView::PostCanvasDraw(CDC* pDC) {
  KcTabbedView::PostCanvasDraw(pDC);
  // Selection grips belong to the screen only, so a printed page ends here.
  if (pDC == nullptr || pDC->IsPrinting() || m_pCanvas == nullptr) return;
  m_pCanvas->UpdateSelectionList();
  const TRefPtrList<KcGlyph>* selection = m_pCanvas->GetSelectionList();
  if (selection != nullptr && !selection->IsEmpty()) DrawHollowBoundingGrips(pDC, selection);
  if (m_pSceneObj != nullptr) m_pCanvas->AccommodateObj(m_pSceneObj);
}

// ------------------------------------------------------------ idle pass

bool KcNavView::RunIdlePass() {
  // WaitUntilNotBusy also calls this pass while a print job is prepared, so it must work outside
  // the normal idle loop too.
  if (m_pSceneObj == nullptr || m_pCanvas == nullptr) return false;
  HCURSOR previous = nullptr;
  bool busyCursor = false;
  if (!m_rowsPending.IsEmpty() || !m_cellsetsPending.IsEmpty()) {
    previous = ::SetCursor(LoadToolCursor(kCursorBusy));
    busyCursor = true;
    // Rows for a slice of time: every queued object places a batch at least,
    // and further rounds run while the slice lasts.
    m_rowSliceEnd = ::GetTickCount64() + kRowSlice;
    do {
      // Each round works on a snapshot, so an object that queues itself again while it is
      // processed waits for the next round and does not lengthen this one.
      TRefPtrList<KcDataObj> snapshot;
      TakePending(m_rowsPending, snapshot);
      for (POSITION pos = snapshot.GetHeadPosition(); pos != nullptr;) snapshot.GetNext(pos)->ProcessPendingRows();
    } while (!m_rowsPending.IsEmpty() && HasRowPassTimeLeft());
    m_rowSliceEnd = 0;
    // The cell sets get a single pass without a time slice. What is queued again meanwhile is left
    // for the next idle pass.
    TRefPtrList<KcDataObj> snapshot;
    TakePending(m_cellsetsPending, snapshot);
    for (POSITION pos = snapshot.GetHeadPosition(); pos != nullptr;) snapshot.GetNext(pos)->ProcessPendingCellsets();
  }
  // Canvases are updated only when no rows or cell sets are left, which spares updating the
  // objects again after every batch.
  const bool rowsWait = !m_rowsPending.IsEmpty() || !m_cellsetsPending.IsEmpty();
  if (!rowsWait && !m_canvasesToUpdate.IsEmpty()) {
    for (TSafeRefPtrListIterator<KcGraphicCanvas> it(&m_canvasesToUpdate); !it.IsDone(); it.Next()) {
      KcGraphicCanvas* pCanvas = it.CurrentItem();
      if (KcDisplayList* pList = pCanvas->GetDisplayList())
        for (POSITION pos = pList->get_objects().GetHeadPosition(); pos != nullptr;)
          if (auto* pScene = dynamic_cast<KcSceneObj*>(pList->get_objects().GetNext(pos))) {
            pScene->UpdateObjectProperties();
            break;
          }
      // The two locks are taken in the order m_lockB, then the list's own. Code that needs both
      // must keep this order, or two threads could block each other.
      CSingleLock lock(&m_lockB, TRUE);
      CSingleLock listLock(&m_canvasesToRedraw.GetLock(), TRUE);
      // A canvas already queued is not added again, so it is redrawn once in the pass.
      if (m_canvasesToRedraw.Find(pCanvas) == nullptr) m_canvasesToRedraw.AddTail(pCanvas);
    }
    m_canvasesToUpdate.RemoveAll();
  }
  bool compositeUpdated = false;
  bool changed = false;
  {
    // The lock covers only the test and is released before the glyphs are accommodated.
    CSingleLock lock(&m_lockB, TRUE);
    changed = !m_changedGlyphs.IsEmpty();
  }
  if (changed) {
    m_pSceneObj->UpdateCompositeBox();
    compositeUpdated = true;
    AccommodateChangedGlyphs();
  }
  if (!m_canvasesToRedraw.IsEmpty()) {
    // The composite box is computed at most once before the redraws; the changed glyphs above may
    // already have required it.
    if (!compositeUpdated) m_pSceneObj->UpdateCompositeBox();
    for (TSafeRefPtrListIterator<KcGraphicCanvas> it(&m_canvasesToRedraw); !it.IsDone(); it.Next()) {
      KcGraphicCanvas* pCanvas = it.CurrentItem();
      if (pCanvas == m_pCanvas) {
        m_pCanvas->AccommodateObj(m_pSceneObj);
        UpdateScrollBars();
        RefreshCanvas();
        // The refresh timer starts again with each redraw of the scene, so its interval counts
        // from the latest picture.
        StartSceneTimer(m_pSceneObj);
      } else if (auto* pWormholeWnd = dynamic_cast<KcWormholeWnd*>(pCanvas->GetHostWindow())) {
        pWormholeWnd->PostMessage(KcWormholeWnd::kUserNotifyMessage, 101, 0);
        KcSceneObj* pShown = pWormholeWnd->GetSceneObj();
        KcKorSceneDoc* pWorld = GetSceneDocument();
        // A scene shown in a wormhole does not pass through ReplaceSceneObject here, so it gets
        // its timer id at this point if it has none yet.
        if (pShown != nullptr && pShown->GetRefreshTimerId() == 0 && pWorld != nullptr)
          pShown->SetRefreshTimerId(pWorld->GetSceneIndex(pShown->GetName()));
        StartSceneTimer(pShown);
      }
    }
    m_canvasesToRedraw.RemoveAll();
  }
  EndFirstPictureHoldIfDue();
  // Viewpoint changes: the first viewpoint of a scene is recorded only.
  const CString sceneName = m_pScene != nullptr ? m_pScene->GetName() : CString();
  if (sceneName != m_strLastScene) {
    m_strLastScene = sceneName;
    m_lastCenter = m_center;
    m_lastElevation = m_elevation;
  } else if (!m_center.Equals(&m_lastCenter) || m_elevation != m_lastElevation) {
    // The new values are stored before the event is fired, so a handler that leads back into this
    // pass does not report the same change twice.
    m_lastCenter = m_center;
    m_lastElevation = m_elevation;
    // Elevation 50 is reported as zoom 2. Elevation 0 is reported as zoom 1, unlike in
    // ZoomOfElevation, so the control's event never carries the huge substitute value.
    const double zoom = m_elevation == 0 ? 1 : 100.0 / m_elevation;
    double x = 0, y = 0;
    GetCenterInches(x, y);
    if (KcActiveXDocControl* pControl = GetControl()) pControl->FireViewpointChange(x, y, zoom);
  }
  if (busyCursor) ::SetCursor(previous);
  // True tells the caller that queued data is left and another pass is needed.
  return !m_rowsPending.IsEmpty() || !m_cellsetsPending.IsEmpty();
}
