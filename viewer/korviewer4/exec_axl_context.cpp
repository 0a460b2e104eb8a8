#include "viewer/korviewer4/exec_axl_context.h"

#include "axl/world/world_app.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_data_store.h"
#include "resources/sharedres/axl.h"
#include "resources/sharedres/viewer.h"
#include "viewer/korviewer4/kor_scene_doc.h"
#include "viewer/korviewer4/korviewer_app.h"
#include "viewer/korviewer4/nav_view.h"

KcExecAxlContext::KcExecAxlContext(KcNavView* pView, KcGraphicCanvas* canvas, double elevation)
    : KcAxlContext(canvas, elevation), m_pView(pView), m_pWorld(pView != nullptr ? pView->GetSceneDocument() : nullptr) {}

KcExecAxlContext::~KcExecAxlContext() = default;

void KcExecAxlContext::ReportError(const CString& message) {
  int nCode = 0;
  CString text;
  {
    CSingleLock lock(&m_lock, TRUE);
    if (m_nErrors > kErrorLimit) return;
    if (m_errors.Find(message) != nullptr) return;
    ++m_nErrors;
    if (m_nErrors > kErrorLimit) {
      nCode = 4;
      text = LoadViewerString(IDS_ERROR_LIMIT_REACHED);
    } else {
      m_errors.AddTail(message);
      nCode = 9;
      text = message;
    }
  }
  if (m_pView != nullptr) m_pView->ReportError(nCode, text);
}

KcViewerClass* KcExecAxlContext::GetViewerClass(const CString& name) {
  return m_pWorld != nullptr ? m_pWorld->GetViewerClass(name) : nullptr;
}

KcExecRes* KcExecAxlContext::GetResource(const CString& name) {
  KcExecRes* pResource = m_pWorld != nullptr ? m_pWorld->GetResource(name) : nullptr;
  if (pResource == nullptr) ReportError(FormatViewerString(IDS_ERR_UNKNOWN_RESOURCE, name));
  return pResource;
}

bool KcExecAxlContext::GetStockImageCookie(const CString& name, DWORD& cookie) {
  if (m_pWorld != nullptr && m_pWorld->GetStockImageCookie(name, &cookie)) return true;
  // An image of the world that its file did not bring is fetched; the
  // picture shows the stand-in until the canvas re-reads it on arrival.
  if (m_pWorld != nullptr && m_pView != nullptr && m_pWorld->GetIdentifier(name, KcGlobalRes::image) &&
      ::GetWindowThreadProcessId(m_pView->GetSafeHwnd(), nullptr) == ::GetCurrentThreadId())
    m_pView->RequestImage(name, GetCanvas());
  KcStockItemDLP& items = KcViewerAppStockItems::Get();
  if (KcStockItem* pItem = items.GetStockItem(name); pItem != nullptr) {
    cookie = pItem->GetCookie();
    return true;
  }
  KcViewerResourceScope resources;
  const UINT bitmap = name.CompareNoCase(LoadViewerString(IDS_DEFAULT_IMAGE_NAME)) == 0 ? IDB_DEFAULT_IMAGE
                                                                                         : IDB_UNKNOWN_STOCK_IMAGE;
  KcPicture* pPicture = KcPicture::Load(bitmap);
  if (pPicture == nullptr) return false;
  const bool registered = items.RegisterStockImage(name, pPicture, &cookie) != nullptr;
  pPicture->Release();
  return registered;
}

KcFunctionLibrary* KcExecAxlContext::GetFunctionLibrary(const CString& name) {
  return KcKorViewerApp::GetViewerApp()->GetFunctionLibrary(name, true);
}
