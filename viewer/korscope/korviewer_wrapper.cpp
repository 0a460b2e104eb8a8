/*
 * Drives a hosted OLE control through late-bound dispatch calls. Create has the parent's control
 * container make the control and keeps the site it hands back; the dispatch methods then send a
 * member id, a return type, a slot for the answer and a list of argument types through that site's
 * InvokeHelper. They use the site without testing it, so Create must have succeeded first.
 * SetPosition and DrawContent take another path: they ask the control's own object for a COM
 * interface, use it once and release it, and they cope with a control that was never made.
 */
#include "viewer/korscope/korviewer_wrapper.h"

#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/ole/control.h"
#include "platform/ole/oleauto.h"
#include "viewer/korviewer4/korviewer_ids.h"

namespace {

constexpr DISPID kDispidRefresh = -550;

// The VTS_ macros are string literals, and adjacent ones join into a single list. InvokeHelper
// reads its variable arguments by that list, so count, order and types must match what is passed;
// the compiler cannot check them.
const BYTE* Params(const char* types) { return reinterpret_cast<const BYTE*>(types); }

// Takes ownership of the BSTR: the text is copied into the result before the string is freed, so
// the caller must not use or free it afterwards.
CString TakeText(BSTR text) {
  CString result = korvane::ole::Utf8FromBstr(text).c_str();
  SysFreeString(text);
  return result;
}

}  // namespace

BOOL KcKorViewer::Create(CWnd* pParentWnd, const RECT& rect, UINT nID) {
  // A second call is refused so that the site of the first control is not overwritten.
  // InitControlContainer stands last because it needs a parent, and it must run before the next
  // line uses m_pCtrlCont.
  if (pParentWnd == nullptr || m_pCtrlSite != nullptr || !pParentWnd->InitControlContainer()) return FALSE;
  return pParentWnd->m_pCtrlCont->CreateControl(nullptr, CLSID_KorViewer, nullptr, WS_CHILD | WS_VISIBLE, rect, nID,
                                                nullptr, FALSE, nullptr, &m_pCtrlSite);
}

void KcKorViewer::SetPosition(const RECT& rect) {
  IOleInPlaceObject* inPlace = nullptr;
  // The tests run left to right, so the interface is asked for only when there is a site with a
  // control behind it; otherwise the call changes nothing.
  if (m_pCtrlSite == nullptr || m_pCtrlSite->GetControlUnknown() == nullptr ||
      FAILED(m_pCtrlSite->GetControlUnknown()->QueryInterface(IID_IOleInPlaceObject,
                                                              reinterpret_cast<void**>(&inPlace))))
    return;
  // The same rectangle serves as position and as clip, so the clip cuts nothing off the control.
  inPlace->SetObjectRects(&rect, &rect);
  inPlace->Release();
}

HWND KcKorViewer::GetSafeHwnd() const { return m_pCtrlSite != nullptr ? m_pCtrlSite->GetControlWindow() : nullptr; }

void KcKorViewer::Stop() { m_pCtrlSite->InvokeHelper(dispidStop, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_NONE)); }

BOOL KcKorViewer::Busy() {
  // Starts as FALSE so that a call which writes no answer reads as no. For VT_BOOL the slot must
  // be a BOOL, not the two-byte VARIANT_BOOL that the control itself returns.
  BOOL result = FALSE;
  m_pCtrlSite->InvokeHelper(dispidBusy, DISPATCH_METHOD, VT_BOOL, &result, Params(VTS_NONE));
  return result;
}

void KcKorViewer::RuntimeSettingsBox() {
  m_pCtrlSite->InvokeHelper(dispidRuntimeSettingsBox, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_NONE));
}

void KcKorViewer::ViewpointsBox() {
  m_pCtrlSite->InvokeHelper(dispidViewpointsBox, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_NONE));
}

BOOL KcKorViewer::GetViewpoint(CString& sceneName, double& xInches, double& yInches, double& zoomFactor) {
  BOOL result = FALSE;
  BSTR scene = nullptr;
  // The scene name comes back as a BSTR that this side must free, which TakeText does; the three
  // numbers go straight into the caller's variables.
  m_pCtrlSite->InvokeHelper(dispidGetViewpoint, DISPATCH_METHOD, VT_BOOL, &result,
                            Params(VTS_PBSTR VTS_PR8 VTS_PR8 VTS_PR8), &scene, &xInches, &yInches, &zoomFactor);
  // sceneName is replaced whatever the result, so the returned BOOL decides whether it means
  // anything.
  sceneName = TakeText(scene);
  return result;
}

void KcKorViewer::RestoreZoom() {
  m_pCtrlSite->InvokeHelper(dispidRestoreZoom, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_NONE));
}

BOOL KcKorViewer::CanEnterWormhole() {
  BOOL result = FALSE;
  m_pCtrlSite->InvokeHelper(dispidCanEnterWormhole, DISPATCH_METHOD, VT_BOOL, &result, Params(VTS_NONE));
  return result;
}

BOOL KcKorViewer::CanGoBack(short& maxSteps) {
  BOOL result = FALSE;
  m_pCtrlSite->InvokeHelper(dispidCanGoBack, DISPATCH_METHOD, VT_BOOL, &result, Params(VTS_PI2), &maxSteps);
  return result;
}

BOOL KcKorViewer::GoBack(short steps) {
  BOOL result = FALSE;
  m_pCtrlSite->InvokeHelper(dispidGoBack, DISPATCH_METHOD, VT_BOOL, &result, Params(VTS_I2), steps);
  return result;
}

void KcKorViewer::SetReportErrors(BOOL reportErrors) {
  m_pCtrlSite->InvokeHelper(dispidSetReportErrors, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_BOOL), reportErrors);
}

void KcKorViewer::SetShowToolBar(BOOL showToolBar) {
  m_pCtrlSite->InvokeHelper(dispidSetShowToolBar, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_BOOL), showToolBar);
}

BOOL KcKorViewer::GetShowSceneTabs() {
  BOOL result = FALSE;
  m_pCtrlSite->InvokeHelper(dispidGetShowSceneTabs, DISPATCH_METHOD, VT_BOOL, &result, Params(VTS_NONE));
  return result;
}

void KcKorViewer::SetShowSceneTabs(BOOL showSceneTabs) {
  m_pCtrlSite->InvokeHelper(dispidSetShowSceneTabs, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_BOOL),
                            showSceneTabs);
}

CString KcKorViewer::GetWorldName() {
  CString name;
  // As a return value, VT_BSTR is delivered into a CString by InvokeHelper; only strings handed
  // back through an argument need TakeText.
  m_pCtrlSite->InvokeHelper(dispidGetWorldName, DISPATCH_METHOD, VT_BSTR, &name, Params(VTS_NONE));
  return name;
}

void KcKorViewer::SetWorldName(LPCTSTR worldName) {
  m_pCtrlSite->InvokeHelper(dispidSetWorldName, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_BSTR), worldName);
}

short KcKorViewer::GetNavigationMode() {
  short mode = 0;
  m_pCtrlSite->InvokeHelper(dispidGetNavigationMode, DISPATCH_METHOD, VT_I2, &mode, Params(VTS_NONE));
  return mode;
}

void KcKorViewer::SetNavigationMode(short newMode) {
  m_pCtrlSite->InvokeHelper(dispidSetNavigationMode, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_I2), newMode);
}

void KcKorViewer::SetBorderStyle(short showBorder) {
  // The call is declared to return a short, so it needs a slot to write to even though the value
  // is dropped.
  short ignored = 0;
  m_pCtrlSite->InvokeHelper(dispidSetBorderStyle, DISPATCH_METHOD, VT_I2, &ignored, Params(VTS_I2), showBorder);
}

BOOL KcKorViewer::ActiveSelection() {
  BOOL result = FALSE;
  m_pCtrlSite->InvokeHelper(dispidActiveSelection, DISPATCH_METHOD, VT_BOOL, &result, Params(VTS_NONE));
  return result;
}

BOOL KcKorViewer::CopyScene(long copyWhat) {
  BOOL result = FALSE;
  m_pCtrlSite->InvokeHelper(dispidCopyScene, DISPATCH_METHOD, VT_BOOL, &result, Params(VTS_I4), copyWhat);
  return result;
}

BOOL KcKorViewer::PrintScene(long printWhat) {
  BOOL result = FALSE;
  m_pCtrlSite->InvokeHelper(dispidPrintScene, DISPATCH_METHOD, VT_BOOL, &result, Params(VTS_I4), printWhat);
  return result;
}

BOOL KcKorViewer::PrintPreview() {
  BOOL result = FALSE;
  m_pCtrlSite->InvokeHelper(dispidPrintPreview, DISPATCH_METHOD, VT_BOOL, &result, Params(VTS_NONE));
  return result;
}

BOOL KcKorViewer::GetWormholeStackEntry(short nEntry, CString& name) {
  BOOL result = FALSE;
  BSTR text = nullptr;
  m_pCtrlSite->InvokeHelper(dispidGetWormholeStackEntry, DISPATCH_METHOD, VT_BOOL, &result, Params(VTS_I2 VTS_PBSTR),
                            nEntry, &text);
  name = TakeText(text);
  return result;
}

void KcKorViewer::Refresh() {
  m_pCtrlSite->InvokeHelper(kDispidRefresh, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_NONE));
}

HRESULT KcKorViewer::DrawContent(HDC hdcTargetDev, HDC hdcDraw, const RECT& bounds) {
  IViewObject* view = nullptr;
  if (m_pCtrlSite == nullptr || m_pCtrlSite->GetControlUnknown() == nullptr ||
      FAILED(m_pCtrlSite->GetControlUnknown()->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view))))
    return E_NOINTERFACE;
  // An index of -1 draws the whole object. The second rectangle matters only when hdcDraw is a
  // metafile, whose window extent it gives.
  const HRESULT drawn = view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, hdcTargetDev, hdcDraw, &bounds, &bounds);
  view->Release();
  return drawn;
}
