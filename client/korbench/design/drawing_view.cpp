#include "client/korbench/design/drawing_view.h"

#include <cmath>

#include "axl/controls/control_obj.h"
#include "axl/world/data_obj.h"
#include "axl/world/viewpoint.h"
#include "axl/world/wormhole_wnd.h"
#include "client/korbench/design/design_axl_context.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "gpk/canvas/canvas_ctrl.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/canvas/wormhole_canvas.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/regional_settings.h"
#include "platform/afx/frames/menu.h"
#include "platform/kernel/sync.h"
#include "winext/views/nav_tools.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/axl_world.h"
#include "resources/sharedres/navigation_bar.h"
#include "resources/sharedres/viewer.h"
#include "resources/sharedres/winext_services.h"

IMPLEMENT_DYNAMIC(KcDrawingView, KcCanvasView)

namespace {
namespace drawing_view {

constexpr UINT kViewpointFirst = 30200;
constexpr UINT kViewpointLast = 30207;
constexpr UINT kViewpointsDialog = 30220;
constexpr UINT kRestoreDefaultZoom = 30221;
constexpr UINT kCentreOrigin = ID_CENTRE_ORIGIN;
constexpr UINT kSaveViewpoint = ID_SAVE_VIEWPOINT;
// The notification code with which a tool-bar button asks for its
// drop-down menu.
constexpr int kFillCommandMenu = 30255;
// A command the views accept and ignore.
constexpr UINT kNoEffect = 47126;

}  // namespace drawing_view
}  // namespace

using namespace drawing_view;

BEGIN_MESSAGE_MAP(KcDrawingView, KcCanvasView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_POSTACTION, OnPostAction)
ON_WM_SETTINGCHANGE()
ON_COMMAND(kNoEffect, OnNoEffect)
ON_COMMAND(kRestoreDefaultZoom, OnRestoreDefaultZoom)
ON_COMMAND_RANGE(kViewpointFirst, kViewpointLast, OnGoToViewpoint)
ON_COMMAND(kCentreOrigin, OnCentreOrigin)
ON_COMMAND(kSaveViewpoint, OnSaveViewpoint)
ON_UPDATE_COMMAND_UI(kSaveViewpoint, OnUpdateHasDrawing)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_PANE1, OnUpdatePointerX)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_PANE2, OnUpdatePointerY)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_PANE3, OnUpdateZoomPane)
ON_COMMAND_RANGE(ID_NAV_SELECT_NEW_CENTER, ID_NAV_SELECT_NEW_CENTER, OnNavToolCommand)
ON_COMMAND_RANGE(ID_NAV_ZOOM_IN, ID_NAV_ZOOM_OUT, OnNavToolCommand)
ON_COMMAND_RANGE(ID_NAV_PAN, ID_NAV_PAN_MODE, OnNavToolCommand)
ON_UPDATE_COMMAND_UI(ID_NAV_SELECT_NEW_CENTER, OnUpdateNavToolCommand)
ON_UPDATE_COMMAND_UI_RANGE(ID_NAV_ZOOM_IN, ID_NAV_ZOOM_OUT, OnUpdateNavToolCommand)
ON_UPDATE_COMMAND_UI_RANGE(ID_NAV_PAN, ID_NAV_PAN_MODE, OnUpdateNavToolCommand)
END_MESSAGE_MAP()

// ------------------------------------------------------------ post actions

void KcPostCreateCanvasCtrls::Run(KcDrawingView* view) { view->CreateCanvasCtrls(); }

void KcPostDestroyCanvasCtrls::Run(KcDrawingView* view) { view->DestroyQueuedCanvasCtrls(); }

void KcPostOutOfMemory::Run(KcDrawingView* view) {
  CString text;
  text.LoadString(IDS_INSUFFICIENT_MEMORY_CLOSE);
  CWinApp* app = AfxGetApp();
  ::MessageBox(view->GetSafeHwnd(), text, app != nullptr ? app->m_pszAppName : nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void KcPostDebugText::Run(KcDrawingView* view) { view->ShowOutputText(m_text, m_category); }

void SetGlyphEventsDeep(KcGraphicCanvas* canvas, bool enable) {
  if (canvas == nullptr) return;
  canvas->SetEnableGlyphEvents(enable);
  CWnd* host = canvas->GetHostWindow();
  if (host == nullptr || host->GetSafeHwnd() == nullptr) return;
  for (HWND child = ::GetWindow(host->GetSafeHwnd(), GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT))
    if (auto* wormhole = dynamic_cast<KcWormholeWnd*>(CWnd::FromHandlePermanent(child)))
      SetGlyphEventsDeep(wormhole->GetCanvas(), enable);
}

// ------------------------------------------------------------- the view

KcDrawingView::KcDrawingView()
    : m_busyEvent(::CreateEvent(nullptr, TRUE, TRUE, nullptr)), m_uiThreadId(::GetCurrentThreadId()) {}

KcDrawingView::~KcDrawingView() {
  m_pendingControls.RemoveAll();
  if (m_busyEvent != nullptr) ::CloseHandle(m_busyEvent);
}

KcProjectDoc* KcDrawingView::GetProjectDoc() const {
  if (KcDrawing* drawing = GetDrawing(); drawing != nullptr && drawing->GetDocument() != nullptr)
    return drawing->GetDocument();
  return dynamic_cast<KcProjectDoc*>(GetDocument());
}

bool KcDrawingView::IsUserInterfaceThread() const { return ::GetCurrentThreadId() == m_uiThreadId; }

int KcDrawingView::OnCreate(LPCREATESTRUCT lpcs) {
  if (KcCanvasView::OnCreate(lpcs) == -1 || m_pCanvas == nullptr) return -1;
  return 0;
}

void KcDrawingView::OnDestroy() {
  m_viewerState.IncrementContentId();
  // Work posted for this window will never run: delete it now.
  m_destroyed = true;
  DeleteQueuedActions();
  KcCanvasView::OnDestroy();
}

void KcDrawingView::OnSize(UINT type, int cx, int cy) {
  // The canvas still has the old size: the middle of its visible area is
  // the centre shown.
  if (m_pCanvas != nullptr) {
    const KcWBox shown = m_pCanvas->GetKorscopeArea();
    m_center = KcWPoint((shown.left() + shown.right()) / 2, (shown.top() + shown.bottom()) / 2);
  }
  KcCanvasView::OnSize(type, cx, cy);
  if (cx != 0 && cy != 0) UpdateViewerState(true);
}

bool KcDrawingView::RecordCommand(KcCommand* command) { return m_sceneUndoMgr.AddCommand(command); }

// ------------------------------------------------------------ posting

void KcDrawingView::PostAction(KcPostAction* action) {
  if (action == nullptr) return;
  if (m_hWnd == nullptr || m_destroyed.load() || m_closing.load() ||
      !::PostMessage(m_hWnd, WM_POSTACTION, 0, reinterpret_cast<LPARAM>(action)))
    delete action;
}

LRESULT KcDrawingView::OnPostAction(WPARAM wParam, LPARAM lParam) {
  auto* action = reinterpret_cast<KcPostAction*>(lParam);
  if (wParam != 0 || action == nullptr) return 0;
  action->Run(this);
  delete action;
  return 0;
}

void KcDrawingView::DeleteQueuedActions() {
  MSG message;
  while (::PeekMessage(&message, m_hWnd, WM_POSTACTION, WM_POSTACTION, PM_REMOVE))
    if (message.wParam == 0) delete reinterpret_cast<KcPostAction*>(message.lParam);
}

void KcDrawingView::OnSettingChange(UINT, LPCTSTR) {
  KcLocale::ReInitialize();
  RefreshContent();
}

void KcDrawingView::ShowOutputText(const CString& text, int category) {
  if (IsUserInterfaceThread())
    AddOutputMessage(text, category);
  else
    PostAction(new KcPostDebugText(text, category));
}

// --------------------------------------------------- the status panes

CString KcDrawingView::FormatZoom(double elevation) {
  CString text;
  if (elevation != 0.0) text.Format("%lg%%", 10000.0 / elevation);
  return text;
}

void KcDrawingView::ShowPositionPanes(const KcWPoint& inches) {
  const KcDimension::Units unit = KcDimension::GetDefaultUnits();
  SetStatusPanes(KcDimension(inches.x).Format(unit), KcDimension(inches.y).Format(unit),
                       FormatZoom(GetCurrentElevation()));
}

bool KcDrawingView::GetPointerInches(KcWPoint& inches) const {
  if (m_pCanvas == nullptr || m_hWnd == nullptr) return false;
  CPoint pointer;
  ::GetCursorPos(&pointer);
  ScreenToClient(&pointer);
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(pointer)) return false;
  KcWPoint world;
  m_pCanvas->Convert(KcSPoint(pointer), world);
  m_pCanvas->WorldPointToInches(&world, &inches, false);
  return true;
}

void KcDrawingView::OnUpdatePointerX(CCmdUI* pCmdUI) {
  if (!m_pointerTracking) return;
  KcWPoint inches;
  pCmdUI->Enable(TRUE);
  if (GetPointerInches(inches)) pCmdUI->SetText(KcDimension(inches.x).Format(KcDimension::GetDefaultUnits()));
}

void KcDrawingView::OnUpdatePointerY(CCmdUI* pCmdUI) {
  if (!m_pointerTracking) return;
  KcWPoint inches;
  pCmdUI->Enable(TRUE);
  if (GetPointerInches(inches)) pCmdUI->SetText(KcDimension(inches.y).Format(KcDimension::GetDefaultUnits()));
}

void KcDrawingView::OnUpdateZoomPane(CCmdUI* pCmdUI) {
  if (!m_pointerTracking) return;
  pCmdUI->Enable(TRUE);
  pCmdUI->SetText(FormatZoom(GetCurrentElevation()));
}

// ---------------------------------------------- zoom and viewpoints

void KcDrawingView::SetZoom(const KcWPoint& centre, double zoom) {
  const double clamped = GetZoomFactor(zoom);
  if (clamped != zoom) ::MessageBeep(MB_OK);
  if (clamped > 0.0) {
    m_elevation = 100.0 / clamped;
    ApplyZoom(clamped);
  }
  m_center = centre;
  SetCenter(centre);
  UpdateViewerState(true);
}

bool KcDrawingView::GoToViewpoint(KcViewpoint* viewpoint) {
  if (viewpoint == nullptr || m_pCanvas == nullptr) return false;
  const KcWPoint inches(viewpoint->GetX().Inches(), viewpoint->GetY().Inches());
  KcWPoint world;
  m_pCanvas->InchesToWorldPoint(&inches, &world, false);
  const double elevation = viewpoint->GetElevation();
  SetZoom(world, elevation != 0.0 ? 100.0 / elevation : 1e300);
  m_zoomHistory.RemoveAll();
  return true;
}

KcViewpoint* KcDrawingView::GetHomeViewpoint() const {
  KcDrawing* drawing = GetDrawing();
  if (drawing == nullptr) return nullptr;
  CString name;
  name.LoadString(IDS_DEFAULT_VIEWPOINT);
  if (KcViewpoint* viewpoint = drawing->GetViewpoint(name)) {
    viewpoint->AddRef();
    return viewpoint;
  }
  return new KcViewpoint(name, true);
}

void KcDrawingView::RestoreDefaultZoom() {
  KcViewpoint* home = GetHomeViewpoint();
  if (home == nullptr) return;
  m_pointerTracking = true;
  const bool shownAlready = GetCurrentElevation() == 100.0 && home->GetElevation() != 0.0 &&
                            10000.0 / home->GetElevation() == 100.0 && home->GetX().Inches() == 0.0 &&
                            home->GetY().Inches() == 0.0;
  if (!shownAlready) {
    GoToViewpoint(home);
    if (m_hWnd != nullptr) Invalidate(TRUE);
  }
  home->Release();
}

void KcDrawingView::SaveLocationToViewpoint(KcViewpoint* viewpoint) const {
  if (viewpoint == nullptr || m_pCanvas == nullptr) return;
  KcWPoint centre;
  GetCenter(centre);
  KcWPoint inches;
  m_pCanvas->WorldPointToInches(&centre, &inches, false);
  viewpoint->SetLocation(KcDimension(inches.x), KcDimension(inches.y));
  viewpoint->SetElevation(GetCurrentElevation());
}

bool KcDrawingView::FillCommandMenu(CMenu* menu, UINT command) {
  KcDrawing* drawing = GetDrawing();
  if (command != kRestoreDefaultZoom || drawing == nullptr || menu == nullptr) return false;
  CString format;
  format.LoadString(IDS_VIEWPOINT_MENU_ITEM);
  UINT id = kViewpointFirst;
  const KcViewpointDLP* viewpoints = drawing->GetViewpoints();
  for (POSITION position = viewpoints->GetHeadPosition(); position != nullptr; ++id) {
    const KcViewpoint* viewpoint = viewpoints->GetNext(position);
    CString text;
    text.FormatMessage(format, static_cast<int>(id - kViewpointFirst + 1), viewpoint->GetName().GetString());
    menu->AppendMenu(MF_STRING, id, text);
  }
  if (id != kViewpointFirst) menu->AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
  CString entry;
  entry.LoadString(IDS_VIEWPOINTS_MENU_ENTRY);
  menu->AppendMenu(MF_STRING, kViewpointsDialog, entry);
  return true;
}

BOOL KcDrawingView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode == kFillCommandMenu && pHandlerInfo == nullptr)
    return FillCommandMenu(static_cast<CMenu*>(pExtra), nID) ? TRUE : FALSE;
  // Undo and Redo offer the shown scene's changes first.
  if (m_sceneUndoMgr.GetDrawing() != nullptr && m_sceneUndoMgr.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return KcCanvasView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void KcDrawingView::OnRestoreDefaultZoom() { RestoreDefaultZoom(); }

void KcDrawingView::OnGoToViewpoint(UINT id) {
  KcDrawing* drawing = GetDrawing();
  if (drawing == nullptr) return;
  const KcViewpointDLP* viewpoints = drawing->GetViewpoints();
  POSITION position = viewpoints->FindIndex(static_cast<INT_PTR>(id - kViewpointFirst));
  if (position == nullptr) return;
  GoToViewpoint(viewpoints->GetAt(position));
  Invalidate(TRUE);
}

void KcDrawingView::OnCentreOrigin() {
  m_center = KcWPoint(0, 0);
  SetCenter(m_center);
  UpdateViewerState(true);
  Invalidate(TRUE);
}

void KcDrawingView::OnSaveViewpoint() {
  KcDrawing* drawing = GetDrawing();
  KcProjectDoc* document = GetProjectDoc();
  if (drawing == nullptr || document == nullptr || m_pCanvas == nullptr) return;
  KcViewpoint* viewpoint = document->NewViewpoint(drawing, CString());
  if (viewpoint == nullptr) return;
  SaveLocationToViewpoint(viewpoint);
  document->InsertViewpoint(drawing, viewpoint, false);
  viewpoint->Release();
}

void KcDrawingView::OnUpdateHasDrawing(CCmdUI* pCmdUI) { pCmdUI->Enable(GetDrawing() != nullptr); }

// ----------------------------------------------------- the canvas view

void KcDrawingView::UpdateViewerState(bool changed) {
  if (m_pCanvas == nullptr) return;
  const KcWBox visible = m_pCanvas->GetKorscopeArea();
  const KcWPoint corner1(visible.left(), visible.upper());
  const KcWPoint corner2(visible.right(), visible.lower());
  KcWPoint inches1;
  KcWPoint inches2;
  m_pCanvas->WorldPointToInches(&corner1, &inches1, false);
  m_pCanvas->WorldPointToInches(&corner2, &inches2, false);
  m_viewerState.UpdateLocation(KcWBox(inches1.x, inches2.y, inches2.x, inches1.y), GetCurrentElevation(), changed);
}

void KcDrawingView::InvalidateContent() {
  KcCanvasView::InvalidateContent();
  m_viewerState.IncrementContentId();
}

void KcDrawingView::OnCanvasScrolled() {
  UpdateViewerState(true);
  GetCenter(m_center);
}

void KcDrawingView::RestoreZoom() { KcCanvasView::RestoreZoom(); }

void KcDrawingView::OnOutOfMemory() {
  if (m_outOfMemoryReported) return;
  m_outOfMemoryReported = true;
  try {
    PostAction(new KcPostOutOfMemory);
  } catch (const std::bad_alloc&) {
  }
}

void KcDrawingView::ClearCanvas() {
  ClearPendingCanvasCtrls();
  KcCanvasView::ClearCanvas();
}

// ------------------------------------------------- the display manager

KcAxlContext* KcDrawingView::CreateAxlContext(KcGraphicCanvas* canvas) {
  if (m_closing.load()) return nullptr;
  m_outOfMemoryReported = false;
  const double elevation = GetPrintElevation() != 0.0 ? GetPrintElevation() : GetCurrentElevation();
  auto* context = new KcDesignAxlContext(GetProjectDoc(), canvas, elevation);
  context->SetOutputView(this);
  context->SetViewerState(&m_viewerState);
  context->SetDisplayMgr(this);
  return context;
}

bool KcDrawingView::RequestCreateWindow(KcCanvasCtrl* control) {
  if (control == nullptr) return false;
  if (m_closing.load()) {
    control->CreationDenied();
    return false;
  }
  const bool wasEmpty = m_creationQueue.IsEmpty();
  if (m_creationQueue.Find(control) == nullptr) m_creationQueue.AddTail(control);
  if (wasEmpty) PostAction(new KcPostCreateCanvasCtrls);
  return true;
}

void KcDrawingView::CancelCreateWindow(KcCanvasCtrl* control) {
  if (POSITION position = m_creationQueue.Find(control)) m_creationQueue.RemoveAt(position);
}

void KcDrawingView::CreateCanvasCtrls() {
  while (!m_creationQueue.IsEmpty()) {
    KcCanvasCtrl* control = m_creationQueue.RemoveTail();
    if (m_closing.load())
      control->CreationDenied();
    else
      control->CreateCanvasControl();
  }
}

bool KcDrawingView::DestroyCanvasCtrl(KcCanvasCtrl* control) {
  if (m_closing.load() || control == nullptr) return false;
  if (IsUserInterfaceThread()) {
    control->RemoveCanvasControl();
    return true;
  }
  bool post = false;
  {
    std::lock_guard<std::mutex> lock(m_viewLock);
    if (m_destructionQueue.Find(control) == nullptr) {
      post = m_destructionQueue.IsEmpty();
      m_destructionQueue.AddTail(control);
    }
  }
  if (post) PostAction(new KcPostDestroyCanvasCtrls);
  return true;
}

void KcDrawingView::DestroyQueuedCanvasCtrls() {
  for (;;) {
    KcCanvasCtrl* control = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_viewLock);
      if (m_destructionQueue.IsEmpty()) return;
      control = m_destructionQueue.RemoveHead();
    }
    control->RemoveCanvasControl();
  }
}

void KcDrawingView::ClearPendingCanvasCtrls() {
  std::lock_guard<std::mutex> lock(m_viewLock);
  while (!m_creationQueue.IsEmpty()) m_creationQueue.RemoveHead()->CreationDenied();
  m_pendingControls.RemoveAll();
  m_destructionQueue.RemoveAll();
}

void KcDrawingView::UpdateControlPositions() { KcControlObj::UpdatePendingPositions(m_pendingControls); }

void KcDrawingView::PreCanvasDraw(CDC* pDC) {
  UpdateControlPositions();
  KcCanvasView::PreCanvasDraw(pDC);
}

bool KcDrawingView::AddPendingGlyph(KcGlyph* glyph) {
  if (glyph != nullptr && m_pendingControls.Find(glyph) == nullptr) m_pendingControls.AddTail(glyph);
  return true;
}

void KcDrawingView::OnIssueQuery(KcDataObj*, const CString& sql, const CString& queryName) {
  CString text;
  text.Format("Query '%s':\n----------\n%s\n----------", queryName.GetString(), sql.GetString());
  ShowOutputText(text, InfoText);
}

void KcDrawingView::OnQueryError(KcDataObj*, const CString& error) { ShowOutputText(error, ErrorText); }

void KcDrawingView::OnQueryWarning(KcDataObj*, const CString& text) { ShowOutputText(text, WarningText); }

void KcDrawingView::OnRowsReturned(KcDataObj* dataObject, const CString& queryName, int rowCount, bool report) {
  if (m_closing.load() && dataObject != nullptr) dataObject->EnableRowProcessing(false);
  if (!report) return;
  CString format;
  format.LoadString(IDS_ROWS_RETURNED);
  CString text;
  text.Format(format, rowCount, queryName.GetString());
  ShowOutputText(text, InfoText);
}

void KcDrawingView::OnRowsDisplayed(KcDataObj* dataObject, int itemsShown) {
  if (m_closing.load() && dataObject != nullptr) dataObject->EnableRowProcessing(false);
  CString format;
  format.LoadString(IDS_ROWS_DISPLAYED);
  CString text;
  text.Format(format, itemsShown, dataObject != nullptr ? dataObject->GetName().GetString() : "");
  ShowOutputText(text, RowsText);
}

void KcDrawingView::OnQueryCanceled() {
  CString text;
  text.LoadString(IDS_QUERY_CANCELED);
  ShowOutputText(text, InfoText);
}

void KcDrawingView::AddBusy(KcDataObj* dataObject) {
  if (m_closing.load() && dataObject != nullptr) dataObject->EnableRowProcessing(false);
  std::lock_guard<std::mutex> lock(m_viewLock);
  m_busyList.AddTail(dataObject);
  ::ResetEvent(m_busyEvent);
}

void KcDrawingView::RemoveBusy(KcDataObj* dataObject) {
  if (m_closing.load() && dataObject != nullptr) dataObject->EnableRowProcessing(false);
  std::lock_guard<std::mutex> lock(m_viewLock);
  if (POSITION position = m_busyList.Find(dataObject)) m_busyList.RemoveAt(position);
  if (m_busyList.IsEmpty()) ::SetEvent(m_busyEvent);
}

void KcDrawingView::BeginRowProcessing(KcDataObj* dataObject, KcGraphicCanvas*) { AddBusy(dataObject); }
void KcDrawingView::EndRowProcessing(KcDataObj* dataObject, KcGraphicCanvas*) { RemoveBusy(dataObject); }
void KcDrawingView::BeginItemUpdate(KcDataObj* dataObject, KcGraphicCanvas*) { AddBusy(dataObject); }
void KcDrawingView::EndItemUpdate(KcDataObj* dataObject, KcGraphicCanvas*) { RemoveBusy(dataObject); }

bool KcDrawingView::IsBusy() const { return GetBusyCount() != 0; }

int KcDrawingView::GetBusyCount() const {
  std::lock_guard<std::mutex> lock(m_viewLock);
  return static_cast<int>(m_busyList.GetCount());
}

void KcDrawingView::ReportOutOfMemory() { OnOutOfMemory(); }

bool KcDrawingView::UpdateLocation(double x, double y, double zoom) {
  if (m_pCanvas == nullptr) return true;
  const KcWPoint inches(x, y);
  KcWPoint world;
  m_pCanvas->InchesToWorldPoint(&inches, &world, false);
  SetZoom(world, zoom);
  if (m_hWnd != nullptr) Invalidate(TRUE);
  m_zoomHistory.RemoveAll();
  return true;
}

void KcDrawingView::ShowStatusText(const CString& text) {
  if (IsUserInterfaceThread())
    if (KcMainFrame* frame = GetStudioMainFrame()) frame->SetMessageText(text);
  ShowOutputText(text, StatusText);
}

void KcDrawingView::OnWormholeWndDestroyed(KcGraphicCanvas* canvas) { m_viewerState.OnWormholeWndDestroyed(canvas); }

// ---------------------------------------------------------------- tools

void KcDrawingView::SetNavigationTool(KcNavigationTool* tool) { SetTool(tool); }

void KcDrawingView::OnNavToolCommand(UINT id) {
  if (m_pCanvas != nullptr) RunNavToolCommand(this, id);
}

void KcDrawingView::OnUpdateNavToolCommand(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  UpdateNavToolCommand(this, pCmdUI);
}
