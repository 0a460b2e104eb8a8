/*
 * Tracks who waits for a scene or an image and passes a scene's outcome on. NotifySceneArrived and
 * NotifySceneFailed call the matching requests but leave them in the list; RemoveRequests takes
 * them out. Notifying has to come first: a portal request whose last reference goes before it was
 * told answers its portal with a failure. Scenes for portals, whether from a request or a posted
 * action, go through AnswerPortal.
 */
#include "viewer/korviewer4/scene_request.h"

#include "axl/stmts/event_method.h"
#include "axl/world/scene.h"
#include "axl/world/scene_obj.h"
#include "axl/world/viewpoint.h"
#include "axl/world/wormhole_obj.h"
#include "axl/world/wormhole_wnd.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/wormhole_canvas.h"
#include "gpk/props/variable.h"
#include "viewer/korviewer4/web_request_mgr.h"

// ------------------------------------------------------------ scene requests

KcSceneRequest::KcSceneRequest(const CString& location, const CString& sceneName)
    : m_location(location), m_sceneName(sceneName) {}

// The count starts at 1 for the creator. The hook runs before delete because a virtual call from
// the base destructor would no longer reach the derived class, whose portal reference is still
// held at this point.
void KcSceneRequest::Release() {
  if (--m_nRefs != 0) return;
  OnLastRelease();
  delete this;
}

bool KcSceneRequest::Matches(const CString& location, const CString& sceneName) const {
  return m_location.CompareNoCase(location) == 0 && m_sceneName.CompareNoCase(sceneName) == 0;
}

KcPortalSceneRequest::KcPortalSceneRequest(const CString& location, const CString& sceneName, KcPortalObj* pPortal,
                                           int nRequestId)
    : KcSceneRequest(location, sceneName), m_pPortal(pPortal), m_nRequestId(nRequestId) {
  if (m_pPortal != nullptr) m_pPortal->AddRef();
}

KcPortalSceneRequest::~KcPortalSceneRequest() {
  if (m_pPortal != nullptr) m_pPortal->Release();
}

void KcPortalSceneRequest::AnswerPortal(KcPortalObj* pPortal, int nRequestId, KcScene* pScene) {
  if (pPortal == nullptr) return;
  // Each step yields null when the one before did, so a portal that is not a wormhole, a missing
  // window, a missing canvas and a null scene all end in the same failure with empty text.
  auto* pWormhole = dynamic_cast<KcWormholeObj*>(pPortal);
  KcWormholeWnd* pWnd = pWormhole != nullptr ? pWormhole->GetWormholeWnd() : nullptr;
  KcGraphicCanvas* pCanvas = pWnd != nullptr ? pWnd->GetCanvas() : nullptr;
  KcSceneObj* pSceneObj = pScene != nullptr && pCanvas != nullptr ? pScene->CreateSceneObj(pCanvas) : nullptr;
  if (pSceneObj == nullptr) {
    pPortal->OnSceneUnAvailable(nRequestId, CString());
    return;
  }
  pPortal->OnSceneAvailable(pSceneObj, nRequestId);
  // Dropped only after the call, so the object stays alive while the portal takes it over.
  pSceneObj->Release();
}

void KcPortalSceneRequest::OnSceneArrived(KcScene* pScene) {
  if (m_bAnswered) return;
  // Set before the call, so a failure or last release that comes in while the portal is being
  // answered finds the request already answered.
  m_bAnswered = true;
  AnswerPortal(m_pPortal, m_nRequestId, pScene);
}

void KcPortalSceneRequest::OnSceneFailed(const CString& error) {
  if (m_bAnswered) return;
  m_bAnswered = true;
  if (m_pPortal != nullptr) m_pPortal->OnSceneUnAvailable(m_nRequestId, error);
}

// After an answer or Cancel the flag makes this do nothing; otherwise the portal is told of a
// failure rather than left waiting.
void KcPortalSceneRequest::OnLastRelease() { OnSceneFailed(CString()); }

KcNavigateSceneRequestEx::KcNavigateSceneRequestEx(const CString& location, const CString& sceneName,
                                                   KcViewpoint* pViewpoint, KcVariableDLP* pVariables,
                                                   KcEventMethod* pMethod)
    : KcSceneRequest(location, sceneName),
      m_pViewpoint(pViewpoint),
      m_pVariables(pVariables != nullptr ? pVariables->Clone() : nullptr),
      m_pMethod(pMethod) {
  if (m_pViewpoint != nullptr) m_pViewpoint->AddRef();
  if (m_pMethod != nullptr) m_pMethod->AddRef();
}

KcNavigateSceneRequestEx::~KcNavigateSceneRequestEx() {
  delete m_pVariables;
  if (m_pMethod != nullptr) m_pMethod->Release();
  if (m_pViewpoint != nullptr) m_pViewpoint->Release();
}

void KcSceneRequestDLP::NotifySceneArrived(const CString& location, const CString& sceneName, KcScene* pScene) {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    KcSceneRequest* pRequest = GetNext(pos);
    if (pRequest->Matches(location, sceneName)) pRequest->OnSceneArrived(pScene);
  }
}

void KcSceneRequestDLP::NotifySceneFailed(const CString& location, const CString& sceneName, const CString& error) {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    KcSceneRequest* pRequest = GetNext(pos);
    if (pRequest->Matches(location, sceneName)) pRequest->OnSceneFailed(error);
  }
}

void KcSceneRequestDLP::RemoveRequests(const CString& location, const CString& sceneName) {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    // GetNext moves pos to the following entry, so the current position is kept for RemoveAt. With
    // requests A, B, A and a call for A, the first and third go and B stays.
    const POSITION at = pos;
    KcSceneRequest* pRequest = GetNext(pos);
    if (!pRequest->Matches(location, sceneName)) continue;
    RemoveAt(at);
    // Released after leaving the list, because the last release can call a portal and the list
    // must not hold a dying request meanwhile.
    pRequest->Release();
  }
}

bool KcSceneRequestDLP::HasRequest(const CString& location, const CString& sceneName) const {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;)
    if (GetNext(pos)->Matches(location, sceneName)) return true;
  return false;
}

void KcSceneRequestDLP::ReleaseAll() {
  while (!IsEmpty()) RemoveHead()->Release();
}

// ------------------------------------------------------------ image requests

KcImageRequest::KcImageRequest(const CString& location, const CString& imageName, KcGraphicCanvas* pCanvas)
    : m_location(location), m_imageName(imageName), m_pCanvas(pCanvas) {
  if (m_pCanvas != nullptr) m_pCanvas->AddRef();
}

KcImageRequest::~KcImageRequest() {
  if (m_pCanvas != nullptr) m_pCanvas->Release();
}

void KcImageRequest::Release() {
  if (--m_nRefs == 0) delete this;
}

bool KcImageRequest::Matches(const CString& location, const CString& imageName) const {
  return m_location.CompareNoCase(location) == 0 && m_imageName.CompareNoCase(imageName) == 0;
}

void KcImageRequestDLP::ReleaseAll() {
  while (!IsEmpty()) RemoveHead()->Release();
}

// ------------------------------------------------------------ posted actions

KcRequestSceneAction::KcRequestSceneAction(const CString& sceneName, KcPortalObj* pPortal, int nRequestId,
                                           KcScene* pScene)
    : m_sceneName(sceneName), m_pPortal(pPortal), m_nRequestId(nRequestId), m_pScene(pScene) {
  if (m_pPortal != nullptr) m_pPortal->AddRef();
  if (m_pScene != nullptr) m_pScene->AddRef();
}

KcRequestSceneAction::~KcRequestSceneAction() {
  if (m_pScene != nullptr) m_pScene->Release();
  if (m_pPortal != nullptr) m_pPortal->Release();
}

// A null scene reaches the portal as unavailable. Unlike a portal request, an action deleted unrun
// only drops its references and the portal hears nothing from it.
void KcRequestSceneAction::Run(KcNavView*) { KcPortalSceneRequest::AnswerPortal(m_pPortal, m_nRequestId, m_pScene); }

// Deleted here rather than in Run, so the completion is freed whether or not the action ran.
KcPostRequestComplete::~KcPostRequestComplete() { delete m_pComplete; }

void KcPostRequestComplete::Run(KcNavView*) { m_pComplete->Run(); }
