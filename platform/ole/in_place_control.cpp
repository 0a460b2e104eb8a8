#include "platform/ole/in_place_control.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/user/painting.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace korvane::ole {

namespace {

const char kWindowClass[] = "KorvaneInPlaceControl";

LRESULT CALLBACK ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* control = reinterpret_cast<InPlaceControl*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (control == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
  return control->HandleMessage(window, message, wParam, lParam);
}

void RegisterWindowClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSA description{};
    description.lpfnWndProc = ControlWindowProc;
    description.lpszClassName = kWindowClass;
    ::RegisterClassA(&description);
  });
}

}  // namespace

InPlaceControl::InPlaceControl(const CLSID& clsid, const IID& eventsIid, SIZE extentHimetric)
    : m_clsid(clsid),
      m_eventsIid(eventsIid),
      m_events(static_cast<IDispatch*>(this), eventsIid),
      m_container(static_cast<IDispatch*>(this), {&m_events}),
      m_extent(extentHimetric) {}

InPlaceControl::~InPlaceControl() {
  CloseWindow();
  if (m_clientSite != nullptr) m_clientSite->Release();
}

HRESULT InPlaceControl::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch))
    *ppv = static_cast<IDispatch*>(this);
  else if (IsEqualIID(riid, IID_IConnectionPointContainer))
    *ppv = static_cast<IConnectionPointContainer*>(&m_container);
  else if (IsEqualIID(riid, IID_IOleObject))
    *ppv = static_cast<IOleObject*>(this);
  else if (IsEqualIID(riid, IID_IOleInPlaceObject) || IsEqualIID(riid, IID_IOleWindow))
    *ppv = static_cast<IOleInPlaceObject*>(this);
  else if (IsEqualIID(riid, IID_IViewObject2) || IsEqualIID(riid, IID_IViewObject))
    *ppv = static_cast<IViewObject2*>(this);
  else if (IsEqualIID(riid, IID_IPersistStreamInit))
    *ppv = static_cast<IPersistStreamInit*>(this);
  else if (IsEqualIID(riid, IID_IOleControl))
    *ppv = static_cast<IOleControl*>(this);
  else if (IsEqualIID(riid, IID_IProvideClassInfo) || IsEqualIID(riid, IID_IProvideClassInfo2))
    *ppv = static_cast<IProvideClassInfo2*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG InPlaceControl::Release() {
  const ULONG count = --m_refs;
  if (count == 0) delete this;
  return count;
}

HRESULT InPlaceControl::GetTypeInfoCount(UINT* pctinfo) {
  if (pctinfo == nullptr) return E_POINTER;
  *pctinfo = 0;
  return S_OK;
}

HRESULT InPlaceControl::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
  if (ppTInfo != nullptr) *ppTInfo = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT InPlaceControl::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
  return Table().GetIDsOfNames(rgszNames, cNames, rgDispId);
}

HRESULT InPlaceControl::Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                               VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  // A member may let the last reference go through a sink.
  AddRef();
  const HRESULT hr =
      Table().Invoke(this, dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
  Release();
  return hr;
}

HRESULT InPlaceControl::SetClientSite(IOleClientSite* pClientSite) {
  if (pClientSite != nullptr) pClientSite->AddRef();
  if (m_clientSite != nullptr) m_clientSite->Release();
  m_clientSite = pClientSite;
  return S_OK;
}

HRESULT InPlaceControl::GetClientSite(IOleClientSite** ppClientSite) {
  if (ppClientSite == nullptr) return E_POINTER;
  if (m_clientSite != nullptr) m_clientSite->AddRef();
  *ppClientSite = m_clientSite;
  return S_OK;
}

HRESULT InPlaceControl::Close(DWORD) {
  CloseWindow();
  m_events.UnadviseAll();
  return SetClientSite(nullptr);
}

HRESULT InPlaceControl::DoVerb(LONG iVerb, IOleClientSite*, HWND hwndParent, LPCRECT lprcPosRect) {
  if (iVerb != OLEIVERB_INPLACEACTIVATE && iVerb != OLEIVERB_SHOW && iVerb != OLEIVERB_PRIMARY) return E_NOTIMPL;
  if (m_window != nullptr) return S_OK;
  if (hwndParent == nullptr || lprcPosRect == nullptr) return E_INVALIDARG;
  RegisterWindowClass();
  m_window = ::CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE, lprcPosRect->left, lprcPosRect->top,
                               lprcPosRect->right - lprcPosRect->left, lprcPosRect->bottom - lprcPosRect->top,
                               hwndParent, nullptr, nullptr, this);
  if (m_window == nullptr) return E_FAIL;
  OnWindowCreated();
  return S_OK;
}

HRESULT InPlaceControl::GetMiscStatus(DWORD, DWORD* pdwStatus) {
  if (pdwStatus == nullptr) return E_POINTER;
  *pdwStatus =
      OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_RECOMPOSEONRESIZE;
  return S_OK;
}

HRESULT InPlaceControl::SetExtent(DWORD, SIZE* psizel) {
  if (psizel == nullptr) return E_POINTER;
  m_extent = *psizel;
  return S_OK;
}

HRESULT InPlaceControl::GetExtent(DWORD, SIZE* psizel) {
  if (psizel == nullptr) return E_POINTER;
  *psizel = m_extent;
  return S_OK;
}

HRESULT InPlaceControl::GetWindow(HWND* phwnd) {
  if (phwnd == nullptr) return E_POINTER;
  *phwnd = m_window;
  return m_window != nullptr ? S_OK : E_FAIL;
}

HRESULT InPlaceControl::SetObjectRects(LPCRECT lprcPosRect, LPCRECT) {
  if (lprcPosRect == nullptr) return E_POINTER;
  if (m_window != nullptr)
    ::MoveWindow(m_window, lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
                 lprcPosRect->bottom - lprcPosRect->top, TRUE);
  return S_OK;
}

HRESULT InPlaceControl::Draw(DWORD, LONG, void*, void*, HDC, HDC hdcDraw, LPCRECT lprcBounds, LPCRECT) {
  if (hdcDraw == nullptr || lprcBounds == nullptr) return E_INVALIDARG;
  Paint(hdcDraw, *lprcBounds);
  return S_OK;
}

HRESULT InPlaceControl::GetClassID(CLSID* pClassID) {
  if (pClassID == nullptr) return E_POINTER;
  *pClassID = m_clsid;
  return S_OK;
}

HRESULT InPlaceControl::Load(LPSTREAM pStm) {
  if (pStm == nullptr) return E_POINTER;
  std::vector<uint8_t> bytes(StateSize());
  ULONG read = 0;
  if (FAILED(pStm->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) || read != bytes.size())
    return STG_E_READFAULT;
  return LoadState(bytes.data()) ? S_OK : STG_E_READFAULT;
}

HRESULT InPlaceControl::Save(LPSTREAM pStm, BOOL) {
  if (pStm == nullptr) return E_POINTER;
  std::vector<uint8_t> bytes(StateSize(), 0);
  SaveState(bytes.data());
  ULONG written = 0;
  if (FAILED(pStm->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) || written != bytes.size())
    return STG_E_MEDIUMFULL;
  return S_OK;
}

HRESULT InPlaceControl::GetSizeMax(ULARGE_INTEGER* pCbSize) {
  if (pCbSize == nullptr) return E_POINTER;
  pCbSize->QuadPart = StateSize();
  return S_OK;
}

HRESULT InPlaceControl::GetControlInfo(CONTROLINFO* pCI) {
  if (pCI == nullptr) return E_POINTER;
  *pCI = CONTROLINFO{sizeof(CONTROLINFO), nullptr, 0, 0};
  return S_OK;
}

HRESULT InPlaceControl::FreezeEvents(BOOL bFreeze) {
  m_frozen += bFreeze ? 1 : (m_frozen > 0 ? -1 : 0);
  return S_OK;
}

HRESULT InPlaceControl::GetClassInfo(ITypeInfo** ppTI) {
  if (ppTI != nullptr) *ppTI = nullptr;
  return E_NOTIMPL;
}

HRESULT InPlaceControl::GetGUID(DWORD dwGuidKind, GUID* pGUID) {
  if (pGUID == nullptr) return E_POINTER;
  if (dwGuidKind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
  *pGUID = m_eventsIid;
  return S_OK;
}

LRESULT InPlaceControl::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(window, &paint);
      RECT client{};
      ::GetClientRect(window, &client);
      Paint(dc, client);
      ::EndPaint(window, &paint);
      return 0;
    }
    default: return OnMessage(window, message, wParam, lParam);
  }
}

LRESULT InPlaceControl::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcA(window, message, wParam, lParam);
}

void InPlaceControl::Fire(DISPID id, VARIANT* argsRightToLeft, UINT count) {
  if (m_frozen > 0) return;
  AddRef();
  m_events.Fire(id, argsRightToLeft, count);
  Release();
}

void InPlaceControl::Repaint() {
  if (m_window != nullptr) ::InvalidateRect(m_window, nullptr, FALSE);
}

void InPlaceControl::ResizeWindow(int width, int height) {
  if (m_window != nullptr)
    ::SetWindowPos(m_window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void InPlaceControl::CloseWindow() {
  if (m_window == nullptr) return;
  OnWindowClosing();
  ::SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
  ::DestroyWindow(std::exchange(m_window, nullptr));
}

}  // namespace korvane::ole
