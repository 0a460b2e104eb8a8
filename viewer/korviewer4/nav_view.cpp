// The view as a window: creation and destruction, input handed to the
// current tool, the tools themselves, the commands and the context menu.
#include "viewer/korviewer4/nav_view.h"

#include "axl/controls/button_obj.h"
#include "axl/controls/form_control.h"
#include "axl/world/nav_state.h"
#include "axl/world/running_scene_hits.h"
#include "axl/world/scene_obj.h"
#include "axl/world/viewer_state.h"
#include "axl/world/wormhole_obj.h"
#include "axl/world/wormhole_wnd.h"
#include "axl/stmts/create_method.h"
#include "axl/world/scene.h"
#include "datapak/ref_lock.h"
#include "gpk/canvas/display_list.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/canvas/wormhole_canvas.h"
#include "gpk/props/regional_settings.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/frames/menu.h"
#include "resources/sharedres/axl_world.h"
#include "resources/sharedres/navigation_bar.h"
#include "resources/sharedres/viewer.h"
#include "viewer/korviewer4/activex_doc_control.h"
#include "viewer/korviewer4/kor_scene_doc.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "viewer/korviewer4/post_actions.h"
#include "viewer/korviewer4/viewer_frame.h"
#include "viewer/korviewer4/web_request_mgr.h"
#include "winext/bars/navigation_tool_bar.h"

namespace {

constexpr UINT kViewpointCommandFirst = 30200;
constexpr UINT kViewpointCommandLast = 30207;
constexpr UINT kHistoryCommandFirst = 30230;
constexpr UINT kHistoryCommandLast = 30237;

// The kinds of the tools by tool number (navigation mode 0 to 7).
constexpr KcNavigationTool::KeToolKind kToolKinds[] = {
    KcNavigationTool::Interaction,   KcNavigationTool::SetCenter,  KcNavigationTool::ZoomIn,
    KcNavigationTool::ZoomOut,       KcNavigationTool::EnterWormhole, KcNavigationTool::GrabCanvas,
    KcNavigationTool::Pan,           KcNavigationTool::Working};

bool IsShiftDown() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool IsControlDown() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

IMPLEMENT_DYNCREATE(KcNavView, KcTabbedView)

BEGIN_MESSAGE_MAP(KcNavView, KcTabbedView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_CANCELMODE()
  ON_WM_TIMER()
  ON_WM_CONTEXTMENU()
  ON_WM_SETTINGCHANGE()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_MESSAGE(KcNavView::kPostActionMessage, OnPostedAction)
  ON_COMMAND_RANGE(ID_NAV_ZOOM_IN, ID_NAV_ZOOM_OUT, OnToolCommand)
  ON_COMMAND_RANGE(ID_NAV_SELECT_NEW_CENTER, ID_NAV_SELECT_NEW_CENTER, OnToolCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_NAV_SELECT_NEW_CENTER, ID_NAV_SELECT_NEW_CENTER, OnUpdateToolCommand)
  ON_COMMAND_RANGE(ID_NAV_ENTER_WORMHOLE, ID_NAV_ENTER_WORMHOLE, OnToolCommand)
  ON_COMMAND_RANGE(ID_NAV_SELECTION_TOOL, ID_NAV_SELECTION_TOOL, OnToolCommand)
  ON_COMMAND_RANGE(ID_NAV_PAN, ID_NAV_PAN_MODE, OnToolCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_NAV_ZOOM_IN, ID_NAV_ZOOM_OUT, OnUpdateToolCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_NAV_ENTER_WORMHOLE, ID_NAV_ENTER_WORMHOLE, OnUpdateToolCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_NAV_SELECTION_TOOL, ID_NAV_SELECTION_TOOL, OnUpdateToolCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_NAV_PAN, ID_NAV_PAN_MODE, OnUpdateToolCommand)
  ON_COMMAND(ID_NAV_EXIT_WORMHOLE, OnExitWormholeCommand)
  ON_UPDATE_COMMAND_UI(ID_NAV_EXIT_WORMHOLE, OnUpdateExitWormhole)
  ON_COMMAND(ID_NAV_RELOAD, OnReload)
  ON_UPDATE_COMMAND_UI(ID_NAV_RELOAD, OnUpdateReload)
  ON_COMMAND(ID_NAV_CANCEL, OnCancelCommand)
  ON_UPDATE_COMMAND_UI(ID_NAV_CANCEL, OnUpdateCancel)
  ON_COMMAND(ID_NAV_RESTORE_ZOOM, OnRestoreZoomCommand)
  ON_COMMAND(ID_VIEWER_COPY, OnCopy)
  ON_COMMAND_RANGE(kHistoryCommandFirst, kHistoryCommandLast, OnHistoryEntry)
  ON_COMMAND(ID_VIEWER_JUMP_TO, OpenJumpToViewpoint)
  ON_UPDATE_COMMAND_UI(ID_VIEWER_JUMP_TO, OnUpdateJumpToViewpoint)
  ON_COMMAND(ID_VIEWER_SETTINGS, OpenRuntimeSettings)
  ON_UPDATE_COMMAND_UI(ID_VIEWER_SETTINGS, OnUpdateRuntimeSettings)
END_MESSAGE_MAP()

KcNavView::KcNavView() {
  m_pViewerState = new KcViewerState;
  m_pRequestMgr = new KcWebRequestMgr(this);
  KcLocale::ReInitialize();
}

KcNavView::~KcNavView() {
  delete m_pRequestMgr;
  m_pRequestMgr = nullptr;
  // Waiting portals are not told of a view that goes.
  for (POSITION pos = m_sceneRequests.GetHeadPosition(); pos != nullptr;) m_sceneRequests.GetNext(pos)->Cancel();
  m_sceneRequests.ReleaseAll();
  ReleaseNavigationRequest();
  m_imageRequests.ReleaseAll();
  if (m_pSceneObj != nullptr) m_pSceneObj->Release();
  if (m_pScene != nullptr) m_pScene->Release();
  if (m_pCurrentTool != nullptr) m_pCurrentTool->Release();
  if (m_pDefaultTool != nullptr) m_pDefaultTool->Release();
  m_pendingGlyphs.RemoveAll();
  m_changedGlyphs.RemoveAll();
  m_history.RemoveAll();
  delete m_pViewerState;
}

KcKorSceneDoc* KcNavView::GetSceneDocument() const { return dynamic_cast<KcKorSceneDoc*>(m_pDocument); }

KcActiveXDocControl* KcNavView::GetControl() const {
  auto* pFrame = dynamic_cast<KcViewerFrame*>(GetParentFrame());
  return pFrame != nullptr ? pFrame->GetControl() : nullptr;
}

// ---------------------------------------------------------------- window

BOOL KcNavView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  return KcTabbedView::Create(lpszClassName, lpszWindowName, dwStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect,
                              pParentWnd, nID, pContext);
}

BOOL KcNavView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!KcTabbedView::PreCreateWindow(cs)) return FALSE;
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

CScrollBar* KcNavView::GetScrollBarCtrl(int nBar) const {
  if (auto* pFrame = dynamic_cast<KcViewerFrame*>(GetParentFrame()))
    if (CScrollBar* pBar = pFrame->GetAttachedScrollBar(nBar)) return pBar;
  return KcTabbedView::GetScrollBarCtrl(nBar);
}

int KcNavView::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  if (m_pCurrentTool != nullptr) {
    const int hit = m_pCurrentTool->OnToolHitTest(point, pTI);
    if (hit != -1) return hit;
  }
  return KcTabbedView::OnToolHitTest(point, pTI);
}

// A container of the class library hands a key to the windows from the
// focus up, the control among them, and the control hands it to its own
// windows again: the same key-down (window, key, time, place) clicks once.
BOOL KcNavView::PreTranslateMessage(MSG* pMsg) {
  const bool seen = pMsg->hwnd == m_lastEnterKey.hwnd && pMsg->lParam == m_lastEnterKey.lParam &&
                    pMsg->time == m_lastEnterKey.time && pMsg->pt.x == m_lastEnterKey.pt.x &&
                    pMsg->pt.y == m_lastEnterKey.pt.y;
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && !seen) {
    m_lastEnterKey = *pMsg;
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
      auto* pHost = dynamic_cast<KcButtonHost*>(pChild);
      KcButtonObj* pButton = pHost != nullptr ? pHost->GetButtonObj() : nullptr;
      if (pButton != nullptr && pButton->IsDefaultButton()) pHost->GenerateClickEvent(KcFormControl::ClickDispId, 0);
    }
  }
  return KcTabbedView::PreTranslateMessage(pMsg);
}

LRESULT KcNavView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto* pFrame = dynamic_cast<KcViewerFrame*>(GetParentFrame())) {
    MSG msg{m_hWnd, message, wParam, lParam, 0, {}};
    ::GetCursorPos(&msg.pt);
    pFrame->FilterToolTipMessage(&msg, this);
  }
  if (message == WM_COMMAND && LOWORD(wParam) == ID_FILE_PAGE_SETUP && lParam == 0) {
    OnPageSetup();
    return 0;
  }
  FireLoadCompleteIfDue();
  return KcTabbedView::WindowProc(message, wParam, lParam);
}

void KcNavView::FireLoadCompleteIfDue() {
  if (m_bLoadCompleteFired || m_pSceneObj == nullptr || m_hWnd == nullptr || IsBusy()) return;
  KcAxlContext* pContext = CreateAxlContext(m_pCanvas);
  if (pContext == nullptr) return;
  m_bLoadCompleteFired = true;
  m_pSceneObj->FireLoadComplete(pContext);
  delete pContext;
}

BOOL KcNavView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode == KcNavigationToolBar::kDropDownRequest && pExtra != nullptr &&
      FillCommandMenu(static_cast<CMenu*>(pExtra), nID))
    return TRUE;
  if (nCode == CN_COMMAND && pHandlerInfo == nullptr && nID >= kViewpointCommandFirst &&
      nID <= kViewpointCommandLast) {
    // The viewpoint drop-down: the n-th viewpoint of the scene.
    KcViewpointDLP* pList = m_pScene != nullptr ? m_pScene->GetViewpointList() : nullptr;
    POSITION pos = pList != nullptr ? pList->FindIndex(static_cast<INT_PTR>(nID - kViewpointCommandFirst)) : nullptr;
    if (pos != nullptr) NavigateToViewpoint(m_pScene, pList->GetAt(pos), nullptr, nullptr);
    return TRUE;
  }
  return KcTabbedView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

int KcNavView::OnCreate(LPCREATESTRUCT lpcs) {
  if (KcTabbedView::OnCreate(lpcs) == -1) return -1;
  if (m_pCanvas == nullptr) return -1;
  m_uiThreadId = ::GetCurrentThreadId();
  EnableToolTips(TRUE);
  InstallChildMessageFilter(m_pCanvas);
  TPtrList<KcNavigationToolBar> bars;
  if (KcNavigationToolBar::GetInstanceList(&bars) > 0) {
    KcNavigationToolBar* pBar = bars.GetTail();
    m_cancelCallbacks.emplace_back(pBar, pBar->RegisterCancelCB(&KcNavView::OnToolBarCancel, this));
  }
  m_bLoadCompleteFired = false;
  return 0;
}

void KcNavView::OnDestroy() {
  if (m_pSceneObj != nullptr && m_pSceneObj->GetRefreshTimerId() != 0) KillTimer(m_pSceneObj->GetRefreshTimerId());
  KillTimer(kIdleAgainTimer);
  for (const auto& [pBar, id] : m_cancelCallbacks) pBar->UnRegisterCancelCB(id);
  m_cancelCallbacks.clear();
  CloseScene();
  {
    CSingleLock lock(&m_postLock, TRUE);
    m_bStopping = true;
    m_bDestroyed = true;
    DeleteQueuedActions();
  }
  if (m_pRequestMgr != nullptr) m_pRequestMgr->CancelAll();
  KcTabbedView::OnDestroy();
}

void KcNavView::OnSize(UINT nType, int cx, int cy) {
  KcTabbedView::OnSize(nType, cx, cy);
  if (cx != 0 && cy != 0) UpdateViewerState(true);
}

void KcNavView::OnSettingChange(UINT, LPCTSTR) {
  KcLocale::ReInitialize();
  RefreshScene();
}

// ------------------------------------------------------------------ input

void KcNavView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr && m_pCurrentTool->OnKeyDown(nChar, nRepCnt, nFlags)) return;
  switch (nChar) {
    case VK_TAB:
      if (m_pCanvas != nullptr && m_pCanvas->GetEnableGlyphEvents()) {
        TPtrList<KcControlHostWnd> stops;
        KcControlHostWnd::GetTabStopWindowList(this, &stops);
        if (!stops.IsEmpty()) {
          (IsShiftDown() ? stops.GetTail() : stops.GetHead())->SetFocus();
          return;
        }
      }
      break;
    case VK_HOME:
      RestoreZoom();
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      ScrollByArrowKey(nChar);
      break;
    default:
      break;
  }
  Default();
}

void KcNavView::ScrollByArrowKey(UINT nChar) {
  if (m_pCanvas == nullptr) return;
  double step = 50.0;
  const bool shift = IsShiftDown(), control = IsControlDown();
  if (shift && control)
    step *= 10;
  else if (control)
    step *= 5;
  else if (shift)
    step *= 2;
  const double dx = step / m_pCanvas->get_x_transform();
  const double dy = step / m_pCanvas->get_y_transform();
  KcWPoint offset;
  switch (nChar) {
    case VK_LEFT: offset.x = -dx; break;
    case VK_RIGHT: offset.x = dx; break;
    case VK_UP: offset.y = dy; break;
    default: offset.y = -dy; break;
  }
  const KcWPoint from = m_pCanvas->GetKorscopepoint();
  const KcWPoint to(from.x + offset.x, from.y + offset.y);
  const KcWBox visible = m_pCanvas->GetKorscopeArea();
  const double w = visible.right() - visible.left();
  const double h = visible.upper() - visible.lower();
  KcWRange horizontal, vertical;
  GetScrollRanges(horizontal, vertical);
  if (to.x < horizontal.get_lower_bound()) horizontal.SetLowerBound(to.x);
  if (to.x + w > horizontal.get_upper_bound()) horizontal.SetUpperBound(to.x + w);
  if (to.y - h < vertical.get_lower_bound()) vertical.SetLowerBound(to.y - h);
  if (to.y > vertical.get_upper_bound()) vertical.SetUpperBound(to.y);
  SetScrollRanges(horizontal, vertical);
  const KcWPoint origin(0, 0);
  KcSPoint shiftBy;
  m_pCanvas->Convert(offset, shiftBy, &origin);
  m_pCanvas->SetKorscopepoint(&to);
  m_pCanvas->DoScrollWindow(-shiftBy.x, -shiftBy.y, true);
  UpdateWindow();
  UpdateViewerState(true);
  GetCenter(m_center);
}

void KcNavView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr) m_pCurrentTool->OnKeyUp(nChar, nRepCnt, nFlags);
  Default();
}

void KcNavView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr) m_pCurrentTool->OnChar(nChar, nRepCnt, nFlags);
  Default();
}

void KcNavView::OnKillFocus(CWnd* pNewWnd) {
  Default();
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr) m_pCurrentTool->OnKillFocus(pNewWnd);
}

void KcNavView::OnLButtonDown(UINT nFlags, CPoint point) {
  SetFocus();
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr) m_pCurrentTool->OnLButtonDown(nFlags, point);
  Default();
}

void KcNavView::OnMButtonDown(UINT nFlags, CPoint point) {
  SetFocus();
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr) m_pCurrentTool->OnMButtonDown(nFlags, point);
  Default();
}

void KcNavView::OnLButtonUp(UINT nFlags, CPoint point) {
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr) m_pCurrentTool->OnLButtonUp(nFlags, point);
  Default();
}

void KcNavView::OnLButtonDblClk(UINT nFlags, CPoint point) {
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr) m_pCurrentTool->OnLButtonDblClk(nFlags, point);
  Default();
}

void KcNavView::OnMButtonUp(UINT nFlags, CPoint point) {
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr) m_pCurrentTool->OnMButtonUp(nFlags, point);
  Default();
}

void KcNavView::OnRButtonDown(UINT nFlags, CPoint point) {
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr) m_pCurrentTool->OnRButtonDown(nFlags, point);
  Default();
}

void KcNavView::OnRButtonUp(UINT nFlags, CPoint point) {
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr) m_pCurrentTool->OnRButtonUp(nFlags, point);
  Default();
}

void KcNavView::OnMouseMove(UINT nFlags, CPoint point) {
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr) m_pCurrentTool->OnMouseMove(nFlags, point);
}

BOOL KcNavView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (message == 0) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
  }
  if (nHitTest == HTCLIENT && m_pCurrentTool != nullptr) {
    if (HCURSOR cursor = m_pCurrentTool->GetCursor()) {
      ::SetCursor(cursor);
      return TRUE;
    }
  }
  return KcTabbedView::OnSetCursor(pWnd, nHitTest, message);
}

void KcNavView::OnCancelMode() {
  Default();
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr) m_pCurrentTool->OnCancelMode();
  if (m_pCurrentTool == nullptr) SetDefaultTool();
}

void KcNavView::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kIdleAgainTimer) {
    KillTimer(kIdleAgainTimer);
    if (RunIdlePass()) SetTimer(kIdleAgainTimer, 0, nullptr);
    return;
  }
  if (m_pSceneObj != nullptr && static_cast<UINT_PTR>(m_pSceneObj->GetRefreshTimerId()) == nIDEvent) {
    if (!IsBusy()) RefreshScene();
  } else if (!IsBusy()) {
    for (TSafeRefPtrListIterator<KcGraphicCanvas> it(&m_wormholeCanvases); !it.IsDone(); it.Next()) {
      KcGraphicCanvas* pCanvas = it.CurrentItem();
      auto* pWormholeWnd = dynamic_cast<KcWormholeWnd*>(pCanvas->GetHostWindow());
      KcSceneObj* pShown = pWormholeWnd != nullptr ? pWormholeWnd->GetSceneObj() : nullptr;
      if (pShown == nullptr || static_cast<UINT_PTR>(pShown->GetRefreshTimerId()) != nIDEvent) continue;
      pCanvas->RemoveAll();
      pWormholeWnd->Invalidate();
    }
  }
  TRefLock<KcNavigationTool> hold(m_pCurrentTool);
  if (m_pCurrentTool != nullptr) m_pCurrentTool->OnTimer(nIDEvent);
  Default();
}

LRESULT KcNavView::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (RunIdlePass()) SetTimer(kIdleAgainTimer, 0, nullptr);
  return 0;
}

void KcNavView::OnContextMenu(CWnd*, CPoint point) {
  if (m_bNoPopups || (m_pRequestMgr != nullptr && m_pRequestMgr->GetDataProvider() != nullptr)) return;
  if (point.x <= 0 && point.y <= 0) {
    point = CPoint(5, 5);
    ClientToScreen(&point);
  } else {
    point.Offset(2, 2);
  }
  KcViewerResourceScope resources;
  CMenu menu;
  if (!menu.LoadMenu(IDR_VIEWER_CONTEXT_MENU)) return;
  if (CMenu* pPopup = menu.GetSubMenu(0))
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// ------------------------------------------------------------------ tools

void KcNavView::SetTool(KcNavigationTool* pTool, int nGlyphEvents) {
  if (m_pCurrentTool != nullptr) {
    m_pCurrentTool->Detach();
    m_pCurrentTool->Release();
    m_pCurrentTool = nullptr;
  }
  if (pTool == nullptr) {
    if (m_pDefaultTool == nullptr) m_pDefaultTool = new KcInteractionTool(m_pCanvas, this);
    pTool = m_pDefaultTool;
  }
  pTool->AddRef();
  m_pCurrentTool = pTool;
  pTool->Attach();
  HCURSOR cursor = pTool->GetCursor();
  ::SetCursor(cursor != nullptr ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
  SetGlyphEvents(this, m_pCanvas, nGlyphEvents == -1 ? pTool->EnablesGlyphEvents() : nGlyphEvents != 0);
}

void KcNavView::SetGlyphEvents(CWnd* pParent, KcGraphicCanvas* pCanvas, bool bEnable) {
  if (pCanvas != nullptr) pCanvas->SetEnableGlyphEvents(bEnable);
  if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr) return;
  for (CWnd* pChild = pParent->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT))
    if (auto* pWormholeWnd = dynamic_cast<KcWormholeWnd*>(pChild))
      SetGlyphEvents(pWormholeWnd, pWormholeWnd->GetCanvas(), bEnable);
}

void KcNavView::SetDefaultTool() { SetTool(nullptr); }

bool KcNavView::IsDefaultToolActive() const {
  return m_pDefaultTool != nullptr && m_pCurrentTool == m_pDefaultTool;
}

int KcNavView::GetCurrentToolId() const {
  if (m_pCurrentTool == nullptr) return toolInteraction;
  for (int tool = 0; tool < static_cast<int>(std::size(kToolKinds)); ++tool)
    if (kToolKinds[tool] == m_pCurrentTool->GetToolKind()) return tool;
  return toolInteraction;
}

bool KcNavView::SelectTool(int nTool) {
  if (nTool < 0 || nTool >= toolWorking) return false;
  // The command's handler itself: the tool bar's enabled state (no
  // wormhole, no tool 4) does not stand in the container's way.
  OnToolCommand(NavToolCommandOfKind(kToolKinds[nTool]));
  return true;
}

void KcNavView::SetWorking(bool bWorking) {
  if (bWorking) {
    if (GetCurrentToolId() == toolWorking) return;
    auto* pTool = new KcWorkingTool(m_pCanvas, this);
    SetTool(pTool, 1);
    pTool->Release();
  } else if (GetCurrentToolId() == toolWorking) {
    SetDefaultTool();
  }
}

void KcNavView::OnToolCommand(UINT nID) {
  if (m_pCanvas != nullptr) RunNavToolCommand(this, nID);
}

void KcNavView::OnUpdateToolCommand(CCmdUI* pCmdUI) { UpdateNavToolCommand(this, pCmdUI); }

void KcNavView::RestoreZoom() {
  SetDefaultTool();
  KcTabbedView::RestoreZoom();
}

void KcNavView::OnRestoreZoomCommand() { RestoreZoom(); }

void KcNavView::OnExitWormholeCommand() {
  if (m_history.IsEmpty()) return;
  SetDefaultTool();
  ExitWormhole(nullptr);
}

void KcNavView::OnUpdateExitWormhole(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_history.IsEmpty()); }

void KcNavView::OnReload() { RefreshScene(); }

void KcNavView::OnUpdateReload(CCmdUI* pCmdUI) { pCmdUI->Enable(!IsBusy()); }

void KcNavView::OnCancelCommand() { CancelAll(); }

void KcNavView::OnUpdateCancel(CCmdUI* pCmdUI) { pCmdUI->Enable(IsBusy()); }

void KcNavView::OnHistoryEntry(UINT nID) { GoBack(static_cast<int>(nID - kHistoryCommandFirst + 1)); }

void KcNavView::OnCopy() {
  if (m_pCanvas == nullptr) return;
  m_pCanvas->UpdateSelectionList();
  TRefPtrList<KcGlyph>* selection = m_pCanvas->GetSelectionList();
  if (!selection->IsEmpty()) {
    CopySelectionToClipboardAsEnhMetafile(selection, nullptr, true);
    return;
  }
  if (IsShiftDown()) {
    CopyToClipboardAsEnhMetafile();
    return;
  }
  if (KcDisplayList* pList = m_pCanvas->GetDisplayList()) {
    TRefPtrList<KcGlyph> all;
    for (POSITION pos = pList->get_objects().GetHeadPosition(); pos != nullptr;)
      all.AddTail(pList->get_objects().GetNext(pos));
    m_pCanvas->AddSelection(&all);
  }
  CopySelectionToClipboardAsEnhMetafile(selection, nullptr, true);
  m_pCanvas->ClearSelectionList();
}

bool KcNavView::HasSelection() {
  if (m_pCanvas == nullptr) return false;
  m_pCanvas->UpdateSelectionList();
  const TRefPtrList<KcGlyph>* selection = m_pCanvas->GetSelectionList();
  return selection != nullptr && !selection->IsEmpty();
}

bool KcNavView::IsBusy() const { return IsFetching() || HoldsFirstPicture(); }

bool KcNavView::IsFetching() const {
  if (!m_rowsPending.IsEmpty() || !m_cellsetsPending.IsEmpty()) return true;
  // Control windows still to be made, and data that arrived for a canvas
  // whose objects have not taken it yet: a chart control fills from its
  // binding once both are done.
  if (!m_createQueue.IsEmpty() || !m_canvasesToUpdate.IsEmpty()) return true;
  return m_pRequestMgr != nullptr && m_pRequestMgr->IsBusy();
}

bool KcNavView::HoldsFirstPicture() const {
  return m_firstPictureDue != 0 && ::GetTickCount64() < m_firstPictureDue;
}

void KcNavView::EndFirstPictureHoldIfDue() {
  if (m_firstPictureDue == 0 || (IsFetching() && HoldsFirstPicture())) return;
  m_firstPictureDue = 0;
  if (!m_bFirstPictureOwed) return;
  m_bFirstPictureOwed = false;
  RefreshCanvas();
}

bool KcNavView::HasWormholeWindows() const { return KcRunningSceneHits::HasWormholeWindows(this); }

bool KcNavView::IsWormholeAt(CPoint point) const { return KcRunningSceneHits::WormholeWindowAt(this, point) != nullptr; }

bool KcNavView::HasMoreDetailAt(CPoint point) const {
  KcKorSceneDoc* pDocument = GetSceneDocument();
  if (m_pSceneObj == nullptr || pDocument == nullptr) return false;
  return KcRunningSceneHits::HasMoreDetailAt(this, m_pScene, GetCurrentElevation(), point,
                                             [pDocument](const CString& name) { return pDocument->GetScene(name); });
}

bool KcNavView::EnterWormholeAt(CPoint point) {
  if (KcRunningSceneHits::WormholeWindowAt(this, point) == nullptr) {
    ReportError(2, LoadViewerString(IDS_NO_WORMHOLE_HERE));
    return false;
  }
  return KcRunningSceneHits::EnterWormholeAt(this, m_pCanvas, this, point, LoadViewerString(IDS_DEFAULT_VIEWPOINT),
                                             LoadToolCursor(kCursorBusy));
}

double KcNavView::GetClickZoomFactor() const { return KcRunningSceneHits::ClickZoomFactor(m_pSceneObj); }

bool KcNavView::IsSceneBackground(const KcGlyph* pGlyph) const {
  return pGlyph != nullptr && pGlyph == static_cast<const KcGlyph*>(m_pSceneObj);
}

bool KcNavView::AnswersClick(KcGlyph* pGlyph, TRefPtrList<KcGlyph>& path) const {
  return KcRunningSceneHits::AnswersClick(pGlyph, path);
}

void KcNavView::CancelAll() {
  m_bStopping = true;
  CancelAllRequests();
  CancelPendingWindows();
  m_bStopping = m_bDestroyed.load();
}
