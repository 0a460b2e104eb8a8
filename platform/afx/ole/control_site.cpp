/*
 * Hosts COM controls inside a container window. The container owns a list of sites, and a site
 * creates its control, hands it the Sink object, loads its state, activates it in place and ties a
 * window object to its window. The control calls back through Sink for the container window and
 * ambient values, while its events pass through the nested EventSink to the site's OnEvent and on
 * to the site manager or the container window. DestroyControl undoes all this and also cleans up
 * after a creation that failed halfway.
 */
#include "platform/afx/ole/control_site.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "platform/afx/ole/dispatch_map.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/nls.h"
#include "platform/ole/font.h"
#include "platform/user/system_metrics.h"

namespace {

// Persisted state larger than this is refused: it comes from world files.
constexpr ULONGLONG kMaxPersistBytes = 64ull << 20;

// A stream over the rest of the file, or null (with the failure in hr).
IStream* StreamOfFile(CFile* pFile, HRESULT& hr) {
  const ULONGLONG length = pFile->GetLength();
  const ULONGLONG position = pFile->GetPosition();
  // A file of 100 bytes at position 40 has 60 left, and a position past the end counts as 0. The
  // limit of 67,108,864 bytes below also keeps the later cast of left to UINT exact.
  const ULONGLONG left = length > position ? length - position : 0;
  if (left > kMaxPersistBytes) {
    hr = STG_E_READFAULT;
    return nullptr;
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(left));
  if (block == nullptr) {
    hr = E_OUTOFMEMORY;
    return nullptr;
  }
  void* bytes = GlobalLock(block);
  const UINT read = left > 0 ? pFile->Read(bytes, static_cast<UINT>(left)) : 0;
  GlobalUnlock(block);
  if (read != left) {
    GlobalFree(block);
    hr = STG_E_READFAULT;
    return nullptr;
  }
  IStream* stream = nullptr;
  // TRUE hands the block to the stream, which frees it on its last release. When no stream was
  // made, the block still has to be freed here.
  hr = CreateStreamOnHGlobal(block, TRUE, &stream);
  if (FAILED(hr)) GlobalFree(block);
  return stream;
}

}  // namespace

// What the control sees of its site: the client, in-place and control site
// interfaces, the ambient properties (the site's IDispatch) and the sink of
// the control's events. The site belongs to its container, so references
// the control holds do not count.
class COleControlSite::Sink final : public IOleClientSite, public IOleInPlaceSite, public IOleControlSite,
                                    public IDispatch {
 public:
  explicit Sink(COleControlSite* site) : m_site(site), m_events(site) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    // IUnknown is inherited through four bases, so one of them is picked for it: COM expects the
    // same IUnknown pointer at every query.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
      *ppv = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(riid, IID_IOleInPlaceSite) || IsEqualIID(riid, IID_IOleWindow))
      *ppv = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(riid, IID_IOleControlSite))
      *ppv = static_cast<IOleControlSite*>(this);
    else if (IsEqualIID(riid, IID_IDispatch))
      *ppv = static_cast<IDispatch*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  // The answers are fixed because the site itself deletes the sink; a Release by the control
  // cannot destroy it.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }

  HRESULT SaveObject() override { return S_OK; }
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

  HRESULT GetWindow(HWND* phwnd) override {
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_site->m_pCtrlCont->m_pWnd->GetSafeHwnd();
    return S_OK;
  }
  HRESULT CanInPlaceActivate() override { return S_OK; }
  HRESULT OnInPlaceActivate() override { return S_OK; }
  HRESULT OnInPlaceDeactivate() override { return S_OK; }
  HRESULT OnPosRectChange(LPCRECT rect) override {
    if (rect == nullptr) return E_POINTER;
    // Only records the rectangle the control asks for; no window is moved here.
    m_site->m_rect = *rect;
    return S_OK;
  }

  HRESULT OnControlInfoChanged() override { return S_OK; }
  HRESULT OnFocus(BOOL) override { return S_OK; }

  HRESULT GetTypeInfoCount(UINT* pctinfo) override {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  // Ambient properties are read only, so a call without the property get flag is refused. The
  // value moves into *result with its string or font reference, and is cleared here only when
  // there is no result to take it. *result is cleared first, so it must come in as an initialised
  // VARIANT.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    if ((flags & DISPATCH_PROPERTYGET) == 0) return DISP_E_MEMBERNOTFOUND;
    VARIANT value;
    VariantInit(&value);
    if (!m_site->GetAmbientProp(id, &value)) return DISP_E_MEMBERNOTFOUND;
    if (result != nullptr) {
      VariantClear(result);
      *result = value;
    } else {
      VariantClear(&value);
    }
    return S_OK;
  }

  IDispatch* Events() { return &m_events; }

 private:
  // The sink of the control's events.
  class EventSink final : public IDispatch {
   public:
    explicit EventSink(COleControlSite* site) : m_site(site) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
      if (ppv == nullptr) return E_POINTER;
      // The control may ask for its own event interface. It gets the plain IDispatch, since the
      // events of a dispatch interface arrive through Invoke.
      if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
          IsEqualIID(riid, m_site->m_iidEvents)) {
        *ppv = static_cast<IDispatch*>(this);
        return S_OK;
      }
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT* pctinfo) override {
      if (pctinfo == nullptr) return E_POINTER;
      *pctinfo = 0;
      return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
      // Handlers get an empty parameter block instead of null. The result of OnEvent is dropped,
      // so the control is told S_OK even when there is no handler or events are frozen.
      DISPPARAMS none = {nullptr, nullptr, 0, 0};
      m_site->OnEvent(id, params != nullptr ? params : &none);
      return S_OK;
    }

   private:
    COleControlSite* m_site;
  };

  COleControlSite* m_site;
  EventSink m_events;
};

COleControlContainer::COleControlContainer(CWnd* pWnd) : m_pWnd(pWnd) {}

COleControlContainer::~COleControlContainer() { DestroyAll(); }

// The site joins m_sites only once its control is fully created, so FindItem does not see it
// during creation. If creation fails, the site is deleted here.
BOOL COleControlContainer::CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle,
                                         const RECT& rect, UINT nID, CFile* pPersist, BOOL bStorage,
                                         BSTR bstrLicKey, COleControlSite** ppNewSite) {
  COccManager* pManager = AfxGetOccManager();
  COleControlSite* site = pManager != nullptr ? pManager->CreateSite(this) : new COleControlSite(this);
  if (site == nullptr) return FALSE;
  if (FAILED(site->CreateControl(pWndCtrl, clsid, lpszWindowName, dwStyle, &rect, nID, pPersist, bStorage,
                                 bstrLicKey))) {
    delete site;
    if (ppNewSite != nullptr) *ppNewSite = nullptr;
    return FALSE;
  }
  m_sites.push_back(site);
  if (ppNewSite != nullptr) *ppNewSite = site;
  return TRUE;
}

COleControlSite* COleControlContainer::FindItem(UINT nID) const {
  for (COleControlSite* site : m_sites)
    if (site->m_nID == nID) return site;
  return nullptr;
}

// The first site with an active object whose control window is the message's target, or contains
// it, decides alone. Only S_OK counts as taken; S_FALSE lets the message go on to normal handling.
BOOL COleControlContainer::PreTranslateMessage(MSG* pMsg) {
  if (pMsg == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  for (COleControlSite* site : m_sites) {
    const HWND hWnd = site->GetControlWindow();
    if (site->m_pActiveObject == nullptr || hWnd == nullptr) continue;
    if (pMsg->hwnd != hWnd && !::IsChild(hWnd, pMsg->hwnd)) continue;
    return site->m_pActiveObject->TranslateAccelerator(pMsg) == S_OK ? TRUE : FALSE;
  }
  return FALSE;
}

// A control created later starts with a freeze count of zero, so an earlier freeze does not cover
// it.
void COleControlContainer::FreezeAllEvents(BOOL bFreeze) {
  for (COleControlSite* site : m_sites) site->FreezeEvents(bFreeze);
}

void COleControlContainer::DestroySite(COleControlSite* pSite) {
  auto found = std::find(m_sites.begin(), m_sites.end(), pSite);
  if (found == m_sites.end()) return;
  // The site leaves the list before its control closes, so calls made during closing no longer
  // find it through the container.
  m_sites.erase(found);
  pSite->DestroyControl();
  delete pSite;
}

void COleControlContainer::DestroyAll() {
  std::vector<COleControlSite*> sites;
  // The loop runs over its own copy, so it stays valid whatever the closing controls do to
  // m_sites.
  sites.swap(m_sites);
  for (COleControlSite* site : sites) {
    site->DestroyControl();
    delete site;
  }
}

COleControlSite::COleControlSite(COleControlContainer* pCtrlCont)
    : m_pCtrlCont(pCtrlCont), m_pSink(new Sink(this)) {}

COleControlSite::~COleControlSite() {
  // The control must go before the sink it holds pointers to. After DestroySite there is no object
  // left and this does nothing more.
  DestroyControl();
  delete m_pSink;
}

HRESULT COleControlSite::CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCTSTR lpszWindowName, DWORD,
                                       const RECT* pRect, UINT nID, CFile* pPersist, BOOL bStorage, BSTR) {
  if (pRect == nullptr || m_pCtrlCont == nullptr || m_pCtrlCont->m_pWnd == nullptr) return E_INVALIDARG;
  if (bStorage) return E_NOTIMPL;  // state in a storage: no control here keeps one
  // The id, rectangle and name are set before the control exists, so events and ambient requests
  // during its creation already see them.
  m_nID = nID;
  m_rect = *pRect;
  m_strWindowName = lpszWindowName != nullptr ? lpszWindowName : "";
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&m_pObject));
  if (FAILED(hr)) return hr;
  // The sink of the control's default events answers to their interface.
  IProvideClassInfo2* info = nullptr;
  if (SUCCEEDED(m_pObject->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info)))) {
    if (FAILED(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &m_iidEvents))) m_iidEvents = IID{};
    info->Release();
  }
  // The site is hooked up before the state is loaded, so the control can read ambient properties
  // while it loads. m_iidEvents has to be settled by now, as it decides whether an event sink is
  // passed.
  hr = QuickActivate();
  if (FAILED(hr)) {
    DestroyControl();
    return hr;
  }

  // Either Load or InitNew runs, never both. When no stream could be made, hr already holds the
  // failure and the shared test below ends the creation. A control without this interface goes on
  // with no state read.
  IPersistStreamInit* persist = nullptr;
  if (SUCCEEDED(m_pObject->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) {
    if (pPersist != nullptr) {
      IStream* stream = StreamOfFile(pPersist, hr);
      if (stream != nullptr) {
        hr = persist->Load(stream);
        stream->Release();
      }
    } else {
      hr = persist->InitNew();
    }
    persist->Release();
    if (FAILED(hr)) {
      DestroyControl();
      return hr;
    }
  }

  // SetExtent takes HIMETRIC, hundredths of a millimetre. A rectangle from left 10 to right 110
  // gives 100 pixels, which are then converted.
  SIZE extent = {HimetricFromPixels(m_rect.right - m_rect.left), HimetricFromPixels(m_rect.bottom - m_rect.top)};
  m_pObject->SetExtent(DVASPECT_CONTENT, &extent);

  hr = m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, static_cast<IOleClientSite*>(m_pSink),
                         m_pCtrlCont->m_pWnd->GetSafeHwnd(), &m_rect);
  if (FAILED(hr)) {
    DestroyControl();
    return hr;
  }
  IOleInPlaceObject* inPlace = nullptr;
  if (SUCCEEDED(m_pObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
    inPlace->GetWindow(&m_hWnd);
    inPlace->Release();
  }
  // The control's window answers to its id, as a dialog's controls do.
  if (m_hWnd != nullptr) ::SetWindowLongPtrA(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
  // The driver takes over this reference, and DestroyControl gives it back through
  // ReleaseDispatch.
  IDispatch* dispatch = nullptr;
  if (SUCCEEDED(m_pObject->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
    m_dispDriver.AttachDispatch(dispatch, TRUE);
  m_pObject->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&m_pActiveObject));
  // The window object of CWnd::CreateControl stands for the control's window.
  // A control written on the class library in this process is the window
  // object of its own window already: the object then holds the handle
  // without taking the window's messages.
  if (pWndCtrl != nullptr) {
    if (m_hWnd == nullptr) {
      DestroyControl();
      return E_FAIL;  // a window object cannot stand for a control without a window
    }
    if (!pWndCtrl->Attach(m_hWnd)) pWndCtrl->m_hWnd = m_hWnd;
    pWndCtrl->m_pCtrlSite = this;
    m_pWndCtrl = pWndCtrl;
  }
  return S_OK;
}

HRESULT COleControlSite::QuickActivate() {
  m_bQuickActivated = FALSE;
  IQuickActivate* quick = nullptr;
  if (SUCCEEDED(m_pObject->QueryInterface(IID_IQuickActivate, reinterpret_cast<void**>(&quick)))) {
    QACONTAINER container{};
    container.cbSize = sizeof container;
    container.pClientSite = static_cast<IOleClientSite*>(m_pSink);
    container.pOleControlSite = static_cast<IOleControlSite*>(m_pSink);
    // A control that named no default source interface has no events to connect, so it is offered
    // no sink.
    container.pUnkEventSink = IsEqualIID(m_iidEvents, IID{}) ? nullptr : m_pSink->Events();
    container.dwAmbientFlags = QACONTAINER_USERMODE | QACONTAINER_AUTOCLIP | QACONTAINER_MESSAGEREFLECT;
    container.colorFore = GetSysColor(COLOR_BTNTEXT);
    container.colorBack = GetSysColor(COLOR_BTNFACE);
    container.lcid = static_cast<LONG>(GetUserDefaultLCID());
    QACONTROL control{};
    control.cbSize = sizeof control;
    const HRESULT hr = quick->QuickActivate(&container, &control);
    quick->Release();
    if (SUCCEEDED(hr)) {
      m_dwMiscStatus = control.dwMiscStatus;
      m_dwEventSink = control.dwEventCookie;
      m_bQuickActivated = TRUE;
      return S_OK;
    }
    // A control that refuses it is hooked up the other way.
  }
  // The results from here on are not tested: a control that gives no status or refuses the event
  // connection is still hosted.
  m_pObject->GetMiscStatus(DVASPECT_CONTENT, &m_dwMiscStatus);
  m_pObject->SetClientSite(static_cast<IOleClientSite*>(m_pSink));
  // The control's events go to the container window's sink map.
  if (!IsEqualIID(m_iidEvents, IID{}))
    AfxConnectionAdvise(m_pObject, m_iidEvents, m_pSink->Events(), FALSE, &m_dwEventSink);
  return S_OK;
}

void COleControlSite::BindProperty(DISPID dwDispID, CWnd* pWndDSC, LPCTSTR lpszFieldName) {
  DataBinding binding{dwDispID, pWndDSC != nullptr ? static_cast<UINT>(pWndDSC->GetDlgCtrlID()) : 0,
                      CString(lpszFieldName != nullptr ? lpszFieldName : ""), nullptr};
  // A null window leaves the source id 0 and the site null. The site also stays null when the
  // container has no control of that id yet.
  if (pWndDSC != nullptr && m_pCtrlCont != nullptr) binding.pDataSourceSite = m_pCtrlCont->FindItem(binding.nDataSourceID);
  for (DataBinding& existing : m_bindings) {
    if (existing.dispid == dwDispID) {
      existing = binding;
      return;
    }
  }
  m_bindings.push_back(binding);
}

// Creation calls this from several stages, so the parts that may not exist yet are tested first.
// FALSE means that there was no control to close.
BOOL COleControlSite::DestroyControl() {
  if (CWnd* pWnd = std::exchange(m_pWndCtrl, nullptr)) {
    pWnd->m_pCtrlSite = nullptr;
    pWnd->Detach();
  }
  if (m_pObject == nullptr) return FALSE;
  // Cookie 0 stands for no connection. FALSE matches the bRefCount given when the sink was
  // advised.
  if (m_dwEventSink != 0) {
    AfxConnectionUnadvise(m_pObject, m_iidEvents, m_pSink->Events(), FALSE, m_dwEventSink);
    m_dwEventSink = 0;
  }
  m_dispDriver.ReleaseDispatch();
  if (m_pActiveObject != nullptr) {
    m_pActiveObject->Release();
    m_pActiveObject = nullptr;
  }
  // The site's other interface pointers are already released. Taking the client site away after
  // closing matters if something else still holds the control: it must not keep a pointer to a
  // sink that will be deleted.
  m_pObject->Close(OLECLOSE_NOSAVE);
  m_pObject->SetClientSite(nullptr);
  m_pObject->Release();
  m_pObject = nullptr;
  m_hWnd = nullptr;
  return TRUE;
}

void COleControlSite::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
  m_dispDriver.GetProperty(dwDispID, vtProp, pvProp);
}

void COleControlSite::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
  // The parameter types are a byte string ended by 0: VT_I4, which is 3, gives {3, 0}.
  const BYTE params[2] = {static_cast<BYTE>(vtProp), 0};
  va_list args;
  va_start(args, vtProp);
  try {
    // An object is assigned by reference, other types by value.
    m_dispDriver.InvokeHelperV(dwDispID, vtProp == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT,
                               VT_EMPTY, nullptr, params, args);
  } catch (...) {
    // InvokeHelperV may throw, and va_end has to run on that way out too.
    va_end(args);
    throw;
  }
  va_end(args);
}

void COleControlSite::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                   const BYTE* pbParamInfo, ...) {
  va_list args;
  va_start(args, pbParamInfo);
  try {
    m_dispDriver.InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void COleControlSite::FreezeEvents(BOOL bFreeze) {
  // Two freezes make 2 and one thaw leaves 1, still frozen; a thaw at 0 stays at 0. The count
  // changes even without a control, and OnEvent goes by it.
  m_nFreezeEvents += bFreeze ? 1 : (m_nFreezeEvents > 0 ? -1 : 0);
  if (m_pObject == nullptr) return;
  IOleControl* control = nullptr;
  if (SUCCEEDED(m_pObject->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&control)))) {
    control->FreezeEvents(bFreeze);
    control->Release();
  }
}

// The caller owns what comes back and must clear the string or font reference, as Sink::Invoke
// does or passes on. An unknown id returns FALSE and leaves VT_EMPTY.
BOOL COleControlSite::GetAmbientProp(DISPID dispid, VARIANT* pvarResult) {
  VariantInit(pvarResult);
  switch (dispid) {
    case DISPID_AMBIENT_USERMODE:
      pvarResult->vt = VT_BOOL;
      pvarResult->boolVal = VARIANT_TRUE;
      return TRUE;
    case DISPID_AMBIENT_UIDEAD:
      pvarResult->vt = VT_BOOL;
      pvarResult->boolVal = VARIANT_FALSE;
      return TRUE;
    case DISPID_AMBIENT_BACKCOLOR:
    case DISPID_AMBIENT_FORECOLOR:
      pvarResult->vt = VT_I4;
      pvarResult->lVal = static_cast<LONG>(
          GetSysColor(dispid == DISPID_AMBIENT_BACKCOLOR ? COLOR_BTNFACE : COLOR_BTNTEXT));
      return TRUE;
    case DISPID_AMBIENT_DISPLAYNAME:
      pvarResult->vt = VT_BSTR;
      pvarResult->bstrVal = korvane::ole::BstrFromUtf8(
          std::string_view(m_strWindowName.GetString(), static_cast<size_t>(m_strWindowName.GetLength())));
      return TRUE;
    case DISPID_AMBIENT_LOCALEID:
      pvarResult->vt = VT_I4;
      pvarResult->lVal = static_cast<LONG>(GetUserDefaultLCID());
      return TRUE;
    case DISPID_AMBIENT_FONT: {
      IDispatch* font = nullptr;
      // The null description asks for the default font.
      if (FAILED(OleCreateFontIndirect(nullptr, IID_IFontDisp, reinterpret_cast<void**>(&font)))) return FALSE;
      pvarResult->vt = VT_DISPATCH;
      pvarResult->pdispVal = font;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// An event that arrives while the count is above 0 is dropped, not stored for later. Without a
// site manager, the container window's OnEvent is called directly.
BOOL COleControlSite::OnEvent(DISPID dispid, DISPPARAMS* pDispParams) {
  if (m_nFreezeEvents > 0 || m_pCtrlCont == nullptr || m_pCtrlCont->m_pWnd == nullptr) return FALSE;
  if (COccManager* pManager = AfxGetOccManager())
    return pManager->OnEvent(m_pCtrlCont->m_pWnd, m_nID, dispid, pDispParams);
  return m_pCtrlCont->m_pWnd->OnEvent(m_nID, dispid, pDispParams);
}
