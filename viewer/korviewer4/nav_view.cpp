#include "viewer/korviewer4/nav_view.h"

#include "axl/world/wormhole_wnd.h"
#include "gpk/canvas/std_canvas.h"
#include "viewer/korviewer4/web_request_mgr.h"

IMPLEMENT_DYNCREATE(KcNavView, KcCanvasView)

BEGIN_MESSAGE_MAP(KcNavView, KcCanvasView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

KcNavView::KcNavView() = default;

KcNavView::~KcNavView() { delete m_pRequestMgr; }

int KcNavView::OnCreate(LPCREATESTRUCT lpcs) {
  if (KcCanvasView::OnCreate(lpcs) == -1) return -1;
  m_pRequestMgr = new KcWebRequestMgr(this);
  return 0;
}

void KcNavView::OnDestroy() {
  CloseScene();
  KcCanvasView::OnDestroy();
}

KcDataRequestMgr* KcNavView::GetDataRequestMgr() { return m_pRequestMgr; }

void KcNavView::CloseScene() {
  CancelAllRequests();
  m_pSceneObj = nullptr;
  m_pViewerState = nullptr;
}

bool KcNavView::GetHistoryEntryName(int nEntry, CString& name) const {
  if (nEntry < 0 || nEntry >= GetHistoryCount()) return false;
  name = m_history.GetAt(m_history.FindIndex(nEntry));
  return true;
}

bool KcNavView::GoBack(int steps) {
  if (steps < 1 || GetHistoryCount() < steps) return false;
  for (int i = 0; i < steps; ++i) m_history.RemoveTail();
  return true;
}

bool KcNavView::Navigate(const CString&, double, double, double) { return false; }

void KcNavView::SetNavigationMode(int nMode) {
  if (nMode >= toolInteraction && nMode <= toolPan) m_nTool = nMode;
}

bool KcNavView::HasSelection() {
  if (m_pCanvas == nullptr) return false;
  m_pCanvas->UpdateSelectionList();
  const TRefPtrList<KcGlyph>* selection = m_pCanvas->GetSelectionList();
  return selection != nullptr && !selection->IsEmpty();
}

bool KcNavView::HasWormholeWindow() const {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
    if (dynamic_cast<KcWormholeWnd*>(CWnd::FromHandlePermanent(child)) != nullptr) return true;
  return false;
}

bool KcNavView::IsBusy() const { return m_pRequestMgr != nullptr && m_pRequestMgr->IsBusy(); }

void KcNavView::CancelAllRequests() {
  if (m_pRequestMgr != nullptr) m_pRequestMgr->CancelAll();
}
