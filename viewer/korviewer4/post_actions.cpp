/*
 * Turns queued commands into calls on the view, or on the control that the view returns from
 * GetControl. Commands for the control look it up when they run, not when they are built, and drop
 * their event when there is none. The two navigation commands take references in their
 * constructors and give them back in their destructors, so Run only passes pointers on and leaves
 * ownership alone.
 */
#include "viewer/korviewer4/post_actions.h"

#include "axl/stmts/event_method.h"
#include "axl/world/scene.h"
#include "axl/world/viewpoint.h"
#include "gpk/props/variable.h"
#include "resources/sharedres/winext_services.h"
#include "viewer/korviewer4/activex_doc_control.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "viewer/korviewer4/nav_view.h"

void KcPostErrorMsg::Run(KcNavView* pView) {
  if (KcActiveXDocControl* pControl = pView->GetControl()) pControl->ReportControlError(m_nCode, m_strText);
}

void KcPostActionMsg::Run(KcNavView* pView) {
  // A kind outside 0 to 3 ends here, before the control is looked up: 3 is passed on, while 4 and
  // -1 fire nothing.
  if (m_nKind < 0 || m_nKind > 3) return;
  if (KcActiveXDocControl* pControl = pView->GetControl()) pControl->FireStatusEvent(m_nKind, m_strText);
}

void KcPostRowsReturned::Run(KcNavView* pView) {
  if (KcActiveXDocControl* pControl = pView->GetControl()) pControl->FireQueryRowsReturned(m_nCount, m_strText);
}

void KcPostRowsDisplayed::Run(KcNavView* pView) {
  if (KcActiveXDocControl* pControl = pView->GetControl()) pControl->FireDataItemsDisplayed(m_nCount, m_strText);
}

void KcPostOutOfMemory::Run(KcNavView* pView) {
  // Loaded once for both the report and the box. The box lies outside the test for the control, so
  // it appears even when there is no control to report to.
  const CString text = LoadViewerString(IDS_INSUFFICIENT_MEMORY_CLOSE);
  if (KcActiveXDocControl* pControl = pView->GetControl()) pControl->ReportControlError(1, text);
  ControlMessageBox(nullptr, text, MB_ICONWARNING);
}

void KcPostCancel::Run(KcNavView* pView) {
  pView->CancelAll();
  pView->RefreshCanvas();
}

void KcPostCreateCanvasCtrls::Run(KcNavView* pView) { pView->CreatePendingWindows(); }

void KcPostDestroyCanvasCtrls::Run(KcNavView* pView) { pView->DestroyQueuedWindows(); }

void KcPostRefreshProperties::Run(KcNavView* pView) { pView->RefreshChangedCanvases(); }

KcPostNavigateAction::KcPostNavigateAction(KcScene* pScene, double x, double y, double zoom)
    : m_pScene(pScene), m_x(x), m_y(y), m_zoom(zoom) {
  if (m_pScene != nullptr) m_pScene->AddRef();
}

KcPostNavigateAction::~KcPostNavigateAction() {
  if (m_pScene != nullptr) m_pScene->Release();
}

void KcPostNavigateAction::Run(KcNavView* pView) { pView->NavigateToScene(m_pScene, m_x, m_y, m_zoom); }

KcPostNavigateActionEx::KcPostNavigateActionEx(KcScene* pScene, KcViewpoint* pViewpoint, KcVariableDLP* pVariables,
                                               KcEventMethod* pMethod)
    : m_pScene(pScene), m_pViewpoint(pViewpoint), m_pVariables(nullptr), m_pMethod(pMethod) {
  if (m_pScene != nullptr) m_pScene->AddRef();
  if (m_pViewpoint != nullptr) m_pViewpoint->AddRef();
  if (m_pMethod != nullptr) m_pMethod->AddRef();
  // The list is copied entry by entry, so later changes to the caller's list don't reach this
  // action. A null list stays null, while an empty one becomes an empty copy.
  if (pVariables != nullptr) {
    m_pVariables = new KcVariableDLP;
    for (POSITION pos = pVariables->GetHeadPosition(); pos != nullptr;) m_pVariables->AddTail(pVariables->GetNext(pos));
  }
}

KcPostNavigateActionEx::~KcPostNavigateActionEx() {
  delete m_pVariables;
  if (m_pMethod != nullptr) m_pMethod->Release();
  if (m_pViewpoint != nullptr) m_pViewpoint->Release();
  if (m_pScene != nullptr) m_pScene->Release();
}

void KcPostNavigateActionEx::Run(KcNavView* pView) {
  pView->NavigateToViewpoint(m_pScene, m_pViewpoint, m_pVariables, m_pMethod);
}
