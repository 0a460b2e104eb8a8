/*
 * Implements the base class of a control that a container hosts through COM. The interface parts
 * are thin: they check their arguments and forward to COleControl's methods, many of which a
 * derived class can override. A container usually sets the client site, loads the state or asks
 * for a new one, and then activates the control by a verb, which creates its window. Saving,
 * loading and resetting all go through DoPropExchange with a different exchange object. FireEvent
 * sends events out to the connected sinks unless they are frozen. The reference count, not the
 * window, decides how long the object lives.
 */
#include "platform/afx/ole/ole_control.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include "platform/afx/dc.h"
#include "platform/afx/module_state.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/afx/ole/ole_exceptions.h"
#include "platform/afx/ole/prop_exchange.h"
#include "platform/afx/window_dcs.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/module.h"
#include "platform/ole/registration.h"
#include "platform/ole/type_library.h"

IMPLEMENT_DYNAMIC(COleControl, CWnd)

namespace {

// A control's persisted state comes from a container's file: more than
// this is refused.
constexpr size_t kMaxStateBytes = 1 << 20;

// Reported as the event interface while InitializeIIDs has not supplied one.
const IID kNoIID{};

}  // namespace

// Several ids share one part where one interface extends the other: IOleInPlaceObject begins with
// IOleWindow's methods, IViewObject2 with IViewObject's and IProvideClassInfo2 with
// IProvideClassInfo's.
BEGIN_INTERFACE_MAP(COleControl, CWnd)
  INTERFACE_PART(COleControl, IID_IOleObject, OleObject)
  INTERFACE_PART(COleControl, IID_IOleInPlaceObject, OleInPlaceObject)
  INTERFACE_PART(COleControl, IID_IOleWindow, OleInPlaceObject)
  INTERFACE_PART(COleControl, IID_IOleInPlaceActiveObject, OleInPlaceActiveObject)
  INTERFACE_PART(COleControl, IID_IViewObject, ViewObject)
  INTERFACE_PART(COleControl, IID_IViewObject2, ViewObject)
  INTERFACE_PART(COleControl, IID_IPersistStreamInit, PersistStreamInit)
  INTERFACE_PART(COleControl, IID_IOleControl, OleControl)
  INTERFACE_PART(COleControl, IID_IProvideClassInfo, ProvideClassInfo)
  INTERFACE_PART(COleControl, IID_IProvideClassInfo2, ProvideClassInfo)
END_INTERFACE_MAP()

BEGIN_CONNECTION_MAP(COleControl, CWnd)
  CONNECTION_PART(COleControl, kNoIID, EventConnPt)
END_CONNECTION_MAP()

BEGIN_MESSAGE_MAP(COleControl, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

COleControl::COleControl() { EnableAutomation(); }

// After OnFinalRelease the site pointers are already null and this does nothing; it matters for a
// control deleted by another way.
COleControl::~COleControl() { ReleaseSite(); }

// Keeps the pointers, not copies, so both ids must outlive the control. Until this is called
// GetDispatchIID fails and GetGUID has no event interface to report.
void COleControl::InitializeIIDs(const IID* piidPrimary, const IID* piidEvents) {
  m_piidPrimary = piidPrimary;
  m_piidEvents = piidEvents;
  EnableConnections();
}

// Looks through the pointer at each call, so an events id that is set after the connection point
// was made is still seen.
REFIID COleControl::XEventConnPt::GetIID() const { return *m_ppiidEvents != nullptr ? **m_ppiidEvents : kNoIID; }

BOOL COleControl::GetDispatchIID(IID* pIID) {
  if (m_piidPrimary == nullptr) return FALSE;
  *pIID = *m_piidPrimary;
  return TRUE;
}

// The base control has no property pages; a derived class that has some returns its array and sets
// the count.
LPCLSID COleControl::GetPropPageIDs(ULONG& cPropPages) {
  cPropPages = 0;
  return nullptr;
}

DWORD COleControl::GetControlFlags() { return 0; }

// ----------------------------------------------------------------- properties

void COleControl::DoPropExchange(CPropExchange* pPX) { ExchangeStockProps(pPX); }

BOOL COleControl::ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL bConvert) {
  DWORD dwVersionLoaded = 0;
  return pPX->ExchangeVersion(dwVersionLoaded, dwVersionDefault, bConvert);
}

// The notification comes only when loading really changed the value. With 0 held and 1 in the
// state, OnBorderStyleChanged runs once; saving never triggers it.
void COleControl::ExchangeStockProps(CPropExchange* pPX) {
  const short before = m_sBorderStyle;
  PX_Short(pPX, "BorderStyle", m_sBorderStyle, 0);
  if (pPX->IsLoading() && before != m_sBorderStyle) OnBorderStyleChanged();
}

// Uses the same DoPropExchange as loading and saving, so a property that a derived class adds
// there is reset as well, without a second list of defaults.
void COleControl::OnResetState() {
  CResetPropExchange reset;
  DoPropExchange(&reset);
}

short COleControl::GetBorderStyle() { return m_sBorderStyle; }

// Only 0 (none) and 1 (border) are taken, and a refused value changes nothing. Setting the value
// already held returns early, so the control is not marked as modified.
void COleControl::SetBorderStyle(short sBorderStyle) {
  if (sBorderStyle != 0 && sBorderStyle != 1) ThrowError(CTL_E_INVALIDPROPERTYVALUE);
  if (m_sBorderStyle == sBorderStyle) return;
  m_sBorderStyle = sBorderStyle;
  SetModifiedFlag();
  OnBorderStyleChanged();
}

// Without a window there is nothing to restyle: CreateControlWindow reads m_sBorderStyle later.
// ModifyStyle takes the bits to remove first and those to add second, so style 1 passes 0 and
// WS_BORDER, and style 0 the reverse. SWP_FRAMECHANGED makes the window work out its frame again.
void COleControl::OnBorderStyleChanged() {
  if (m_hWnd == nullptr) return;
  ModifyStyle(m_sBorderStyle != 0 ? 0 : WS_BORDER, m_sBorderStyle != 0 ? WS_BORDER : 0, SWP_FRAMECHANGED);
  InvalidateControl();
}

// UpdateWindow paints at once instead of waiting for the message loop to get to WM_PAINT.
void COleControl::Refresh() {
  InvalidateControl();
  if (m_hWnd != nullptr) UpdateWindow();
}

// FALSE makes the exchange a saving one. Save and GetSizeMax both build on this, so the size
// reported matches the bytes that would be written.
std::string COleControl::SavedState() {
  korvane::afx::ControlPropertySet set;
  CPropsetPropExchange exchange(set, FALSE);
  DoPropExchange(&exchange);
  return set.Write();
}

// Bytes that cannot be read as a property set are refused before any property is touched. An
// exception from DoPropExchange passes through to the caller, and XPersistStreamInit::Load catches
// it.
BOOL COleControl::LoadState(const std::string& bytes) {
  const auto set = korvane::afx::ControlPropertySet::Read(
      std::span<const BYTE>(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
  if (!set) return FALSE;
  // The exchange is given a set that can be changed, and the parsed one is const, hence the copy.
  korvane::afx::ControlPropertySet read = *set;
  CPropsetPropExchange exchange(read, TRUE);
  DoPropExchange(&exchange);
  return TRUE;
}

// --------------------------------------------------------------------- events

void COleControl::FireEvent(DISPID dispid, const BYTE* pbParams, ...) {
  // Events fired while frozen are dropped, not kept for later.
  if (AreEventsFrozen()) return;
  // pbParams is a zero-terminated string with one type byte per argument, so its length is the
  // argument count: VTS_I2 VTS_BSTR gives 2. A null pointer means no arguments.
  const char* types = reinterpret_cast<const char*>(pbParams != nullptr ? pbParams : reinterpret_cast<const BYTE*>(""));
  const size_t count = std::strlen(types);
  std::vector<VARIANT> args(count);
  // Sized once and never grown, because by-reference arguments hold pointers into it until the
  // sinks have returned.
  std::vector<VARIANT_BOOL> flags(count, VARIANT_FALSE);
  std::vector<BOOL*> flagOwners(count, nullptr);
  va_list list;
  va_start(list, pbParams);
  // The arguments go right to left into the parameter block.
  for (size_t i = 0; i < count; ++i) {
    // With three arguments, the first (i 0) goes to args[2] and the last (i 2) to args[0], which
    // is the order DISPPARAMS expects.
    VARIANT& arg = args[count - 1 - i];
    VariantInit(&arg);
    switch (static_cast<BYTE>(types[i])) {
      case VT_I2:
        arg.vt = VT_I2;
        // A short passed through an ellipsis is promoted to int, so it has to be read as int and
        // narrowed.
        arg.iVal = static_cast<SHORT>(va_arg(list, int));
        break;
      case VT_I4:
        arg.vt = VT_I4;
        arg.lVal = va_arg(list, LONG);
        break;
      case VT_R8:
        arg.vt = VT_R8;
        arg.dblVal = va_arg(list, double);
        break;
      case VT_BOOL:
        arg.vt = VT_BOOL;
        // Automation's true is -1, not 1, so the BOOL is mapped and not just copied.
        arg.boolVal = va_arg(list, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
      case VT_BSTR: {
        const char* text = va_arg(list, const char*);
        arg.vt = VT_BSTR;
        // The string is allocated here and released by VariantClear after the event.
        arg.bstrVal = korvane::ole::BstrFromUtf8(text != nullptr ? text : "");
        break;
      }
      case VT_VARIANT: {
        const VARIANT* value = va_arg(list, const VARIANT*);
        // The sinks get a copy, so clearing it later leaves the caller's variant alone. A null
        // pointer leaves the argument empty.
        if (value != nullptr) VariantCopy(&arg, value);
        break;
      }
      // BOOL is 32 bits wide and VARIANT_BOOL 16, so a sink cannot write to the caller's variable
      // directly. It gets flags[i], and the result is carried back through flagOwners after the
      // call.
      case 0x40 | VT_BOOL: {  // VTS_PBOOL
        BOOL* flag = va_arg(list, BOOL*);
        flagOwners[i] = flag;
        flags[i] = flag != nullptr && *flag ? VARIANT_TRUE : VARIANT_FALSE;
        arg.vt = VT_BOOL | VT_BYREF;
        arg.pboolVal = &flags[i];
        break;
      }
      default:
        break;
    }
  }
  va_end(list);
  // The control stays alive while its sinks run, whatever they release.
  InternalAddRef();
  m_xEventConnPt.FireEvent(dispid, args.data(), static_cast<UINT>(count));
  for (size_t i = 0; i < count; ++i) {
    if (flagOwners[i] != nullptr) *flagOwners[i] = flags[i] != VARIANT_FALSE ? TRUE : FALSE;
    // By-reference arguments own nothing, as they point into flags, and so need no clearing.
    if ((args[count - 1 - i].vt & VT_BYREF) == 0) VariantClear(&args[count - 1 - i]);
  }
  // This may drop the last reference if a sink released the control, so no member may be used
  // after it.
  InternalRelease();
}

// The type string and the arguments after it must agree one by one, since FireEvent reads them by
// the types alone. The first argument is the low word of the code: 0x800A017C gives 0x017C, which
// is 380.
void COleControl::FireError(SCODE scode, LPCTSTR lpszDescription, UINT nHelpID) {
  const CString source = AfxGetAppName() != nullptr ? AfxGetAppName() : "";
  BOOL bCancelDisplay = FALSE;
  FireEvent(DISPID_ERROREVENT, reinterpret_cast<const BYTE*>(VTS_I2 VTS_BSTR VTS_I4 VTS_BSTR VTS_BSTR VTS_I4 VTS_PBOOL),
            static_cast<int>(static_cast<SHORT>(scode & 0xFFFF)), lpszDescription != nullptr ? lpszDescription : "",
            static_cast<LONG>(scode), source.GetString(), "", static_cast<LONG>(nHelpID), &bCancelDisplay);
}

void COleControl::ThrowError(SCODE sc, UINT nDescriptionID, UINT nHelpID) {
  CString description;
  description.LoadString(nDescriptionID);
  // A help id of -1 means that the description's string id serves as the help id too.
  ThrowError(sc, description, nHelpID == static_cast<UINT>(-1) ? nDescriptionID : nHelpID);
}

// Does not return. The exception is on the heap and belongs to whoever catches it, who gives it
// back with Delete as Load and InitNew do. The full error code travels in m_scError.
void COleControl::ThrowError(SCODE sc, LPCTSTR pszDescription, UINT nHelpID) {
  auto* exception = new COleDispatchException(pszDescription != nullptr ? pszDescription : "", nHelpID, 0);
  exception->m_scError = sc;
  throw exception;
}

// ------------------------------------------------------------------ container

void COleControl::PreModalDialog(HWND hWndParent) {
  const HWND anchor = hWndParent != nullptr ? hWndParent : (m_hWnd != nullptr ? m_hWnd : m_hWndContainer);
  // The root window is disabled and not just the control's parent, so the whole top-level window
  // takes no input while the dialog is up.
  const HWND top = anchor != nullptr ? ::GetAncestor(anchor, GA_ROOT) : nullptr;
  if (top != nullptr) ::EnableWindow(top, FALSE);
}

// Finds the window to enable in the same way as PreModalDialog, so it must be given the same
// hWndParent; another one could lead to a different root.
void COleControl::PostModalDialog(HWND hWndParent) {
  const HWND anchor = hWndParent != nullptr ? hWndParent : (m_hWnd != nullptr ? m_hWnd : m_hWndContainer);
  const HWND top = anchor != nullptr ? ::GetAncestor(anchor, GA_ROOT) : nullptr;
  if (top != nullptr) ::EnableWindow(top, TRUE);
}

// vtProp decides what pvProp must point to: BOOL for VT_BOOL, short for VT_I2, LONG for VT_I4,
// CString for VT_BSTR. Another type gives FALSE. On each FALSE the target is left as it was, so a
// caller can put its default there first, as AmbientUserMode does.
BOOL COleControl::GetAmbientProperty(DISPID dwDispid, VARTYPE vtProp, void* pvProp) {
  if (m_pAmbientDispatch == nullptr || pvProp == nullptr) return FALSE;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  VARIANT value;
  VariantInit(&value);
  if (FAILED(m_pAmbientDispatch->Invoke(dwDispid, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                                        nullptr)))
    return FALSE;
  VARIANT converted;
  VariantInit(&converted);
  // The container may answer in another type, for example VT_I4 for a flag, so the value is
  // converted before the matching member is read.
  const HRESULT hr = VariantChangeType(&converted, &value, 0, vtProp);
  VariantClear(&value);
  if (FAILED(hr)) return FALSE;
  switch (vtProp) {
    case VT_BOOL: *static_cast<BOOL*>(pvProp) = converted.boolVal != VARIANT_FALSE; break;
    case VT_I2: *static_cast<short*>(pvProp) = converted.iVal; break;
    case VT_I4: *static_cast<LONG*>(pvProp) = converted.lVal; break;
    case VT_BSTR: *static_cast<CString*>(pvProp) = korvane::ole::Utf8FromBstr(converted.bstrVal).c_str(); break;
    default: VariantClear(&converted); return FALSE;
  }
  VariantClear(&converted);
  return TRUE;
}

BOOL COleControl::AmbientUserMode() {
  // Without a site, or when the container does not know the property, the control takes itself to
  // be running and not being designed.
  BOOL bUserMode = TRUE;
  GetAmbientProperty(DISPID_AMBIENT_USERMODE, VT_BOOL, &bUserMode);
  return bUserMode;
}

void COleControl::InvalidateControl(LPCRECT lpRect) {
  if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, lpRect, TRUE);
}

// Each pointer is set to null after its release, so a second call does nothing. OnFinalRelease,
// the destructor and SetClientSite all rely on this.
void COleControl::ReleaseSite() {
  for (IUnknown** part : {reinterpret_cast<IUnknown**>(&m_pInPlaceSite), reinterpret_cast<IUnknown**>(&m_pControlSite),
                          reinterpret_cast<IUnknown**>(&m_pAmbientDispatch),
                          reinterpret_cast<IUnknown**>(&m_pClientSite)}) {
    if (*part != nullptr) (*part)->Release();
    *part = nullptr;
  }
}

void COleControl::OnSetClientSite() {}

void COleControl::OnAmbientPropertyChange(DISPID) {}

BOOL COleControl::OnProperties(LPMSG, HWND, LPCRECT) { return FALSE; }

// ----------------------------------------------------------------- activation

BOOL COleControl::CreateControlWindow(HWND hWndParent, const CRect& rcPos) {
  // An existing window counts as success and is neither moved nor restyled here.
  if (m_hWnd != nullptr) return TRUE;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (m_sBorderStyle != 0 ? WS_BORDER : 0);
  return CreateEx(0, nullptr, "", style, rcPos.left, rcPos.top, rcPos.Width(), rcPos.Height(), hWndParent, nullptr);
}

// Works in two stages, each skipped if already reached: in-place active, then UI active.
// m_bInPlaceActive is set only once there is a window, so a failure before that leaves the control
// inactive and the call can be repeated.
HRESULT COleControl::OnActivateInPlace(BOOL bUIActivate, LPMSG) {
  if (!m_bInPlaceActive) {
    // Only S_OK permits activation; S_FALSE is a success code but also means no, so SUCCEEDED
    // would not do here.
    if (m_pInPlaceSite != nullptr && m_pInPlaceSite->CanInPlaceActivate() != S_OK) return E_FAIL;
    // A parent window handed to DoVerb comes first; the site is asked only when none is known.
    if (m_hWndContainer == nullptr && m_pInPlaceSite != nullptr) m_pInPlaceSite->GetWindow(&m_hWndContainer);
    if (m_hWndContainer == nullptr) return E_FAIL;
    if (m_hWnd == nullptr) {
      if (!CreateControlWindow(m_hWndContainer, m_rcPos)) return E_FAIL;
    } else {
      // OnDeactivateInPlace hides the window and keeps it, so a later activation may find it under
      // an old parent and at an old place.
      if (::GetParent(m_hWnd) != m_hWndContainer) ::SetParent(m_hWnd, m_hWndContainer);
      MoveWindow(&m_rcPos, TRUE);
      ShowWindow(SW_SHOW);
    }
    m_bInPlaceActive = TRUE;
    if (m_pInPlaceSite != nullptr) m_pInPlaceSite->OnInPlaceActivate();
  }
  if (bUIActivate && !m_bUIActive) {
    // Set before the focus moves, because SetFocus sends messages at once and a handler that
    // activates again must find this stage done.
    m_bUIActive = TRUE;
    const HWND focus = ::GetFocus();
    // If a child window of the control already has the focus, it keeps it.
    if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) ::SetFocus(m_hWnd);
    if (m_pControlSite != nullptr) m_pControlSite->OnFocus(TRUE);
  }
  return S_OK;
}

void COleControl::OnDeactivateInPlace() {
  if (!m_bInPlaceActive) return;
  // Both flags are cleared before the window is hidden and the site is told, so a call that comes
  // back in from there returns at the check above.
  m_bUIActive = FALSE;
  m_bInPlaceActive = FALSE;
  if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
  if (m_pInPlaceSite != nullptr) m_pInPlaceSite->OnInPlaceDeactivate();
}

BOOL COleControl::OnSetObjectRects(LPCRECT lprcPosRect, LPCRECT) {
  // Kept even without a window, since activation creates or moves the window to m_rcPos.
  m_rcPos = *lprcPosRect;
  if (m_hWnd != nullptr) MoveWindow(&m_rcPos, TRUE);
  return TRUE;
}

// The extent is stored as given and handed back by both GetExtent methods; it does not resize the
// window, which follows m_rcPos. A derived class can refuse a size by returning FALSE.
BOOL COleControl::OnSetExtent(SIZE* lpSizeL) {
  m_sizeExtent = *lpSizeL;
  return TRUE;
}

// -------------------------------------------------------------------- drawing

void COleControl::OnDraw(CDC*, const CRect&, const CRect&) {}

// A metafile has no separate invalid area, so the bounds are passed for both rectangles.
void COleControl::OnDrawMetafile(CDC* pDC, const CRect& rcBounds) { OnDraw(pDC, rcBounds, rcBounds); }

void COleControl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  OnDraw(&dc, client, CRect(dc.m_ps.rcPaint));
}

// --------------------------------------------------------------- type library

HRESULT COleControl::GetTypeLib(LCID, ITypeLib** ppTypeLib) {
  if (ppTypeLib != nullptr) *ppTypeLib = nullptr;
  // The base control has no type library. GetTypeInfoOfGuid passes this code on, so GetClassInfo
  // fails until a derived class overrides this method, for which LoadControlTypeLib can do the
  // work.
  return TYPE_E_CANTLOADLIBRARY;
}

HRESULT COleControl::GetTypeInfoOfGuid(LCID lcid, REFGUID guid, ITypeInfo** ppTypeInfo) {
  if (ppTypeInfo == nullptr) return E_POINTER;
  *ppTypeInfo = nullptr;
  ITypeLib* library = nullptr;
  HRESULT hr = GetTypeLib(lcid, &library);
  if (FAILED(hr)) return hr;
  hr = library->GetTypeInfoOfGuid(guid, ppTypeInfo);
  // Only the library reference taken here is given up; the type info found has its own and belongs
  // to the caller.
  library->Release();
  return hr;
}

HRESULT korvane::afx::LoadControlTypeLib(REFGUID tlid, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                                         const CRuntimeClass* pClass, ITypeLib** ppTypeLib) {
  if (ppTypeLib == nullptr) return E_POINTER;
  *ppTypeLib = nullptr;
  // The registered library is preferred; if it cannot be loaded, the one in the module file of
  // pClass is tried.
  if (SUCCEEDED(LoadRegTypeLib(tlid, wVerMajor, wVerMinor, lcid, ppTypeLib))) return S_OK;
  const std::u16string path = Utf8ToUtf16(korvane::ole::ModulePathOf(pClass));
  return LoadTypeLib(path.c_str(), ppTypeLib);
}

// ------------------------------------------------------------------- lifetime

void COleControl::PostNcDestroy() {
  // The window can also go without OnDeactivateInPlace, for example together with its parent, so
  // the flags are reset here. The object is not deleted, because COM clients may still hold
  // references.
  m_bInPlaceActive = FALSE;
  m_bUIActive = FALSE;
}

void COleControl::OnFinalRelease() {
  // The window goes first, while the object is still whole and its message handlers can run; then
  // the site is released and the object deleted.
  if (m_hWnd != nullptr) DestroyWindow();
  ReleaseSite();
  delete this;
}

// ------------------------------------------------------------- IOleObject

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleControl, OleObject)

HRESULT COleControl::XOleObject::SetClientSite(IOleClientSite* pClientSite) {
  METHOD_PROLOGUE(COleControl, OleObject)
  if (pClientSite != nullptr) pClientSite->AddRef();
  // The new site already holds its extra reference here. If the container sets the same site
  // again, releasing the old pointer first could otherwise destroy it.
  pThis->ReleaseSite();
  pThis->m_pClientSite = pClientSite;
  if (pClientSite != nullptr) {
    // These interfaces are optional. One that the site lacks stays null, and the places that use
    // it check for that.
    pClientSite->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&pThis->m_pInPlaceSite));
    pClientSite->QueryInterface(IID_IOleControlSite, reinterpret_cast<void**>(&pThis->m_pControlSite));
    pClientSite->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pThis->m_pAmbientDispatch));
  }
  pThis->OnSetClientSite();
  return S_OK;
}

HRESULT COleControl::XOleObject::GetClientSite(IOleClientSite** ppClientSite) {
  METHOD_PROLOGUE(COleControl, OleObject)
  if (ppClientSite == nullptr) return E_POINTER;
  // The caller gets its own reference. Without a site it gets null and still S_OK.
  if (pThis->m_pClientSite != nullptr) pThis->m_pClientSite->AddRef();
  *ppClientSite = pThis->m_pClientSite;
  return S_OK;
}

// The save option is ignored, so a container that wants the state must call Save itself. The extra
// reference keeps the object alive while deactivation and the window's end run code that may
// release it.
HRESULT COleControl::XOleObject::Close(DWORD) {
  METHOD_PROLOGUE(COleControl, OleObject)
  pThis->InternalAddRef();
  pThis->OnDeactivateInPlace();
  if (pThis->m_hWnd != nullptr) pThis->DestroyWindow();
  // Forgotten so that a later activation takes its parent from DoVerb or the site afresh.
  pThis->m_hWndContainer = nullptr;
  pThis->InternalRelease();
  return S_OK;
}

// The parent and the rectangle are remembered for whatever verb follows. The site argument is not
// used; the one from SetClientSite counts.
HRESULT COleControl::XOleObject::DoVerb(LONG iVerb, IOleClientSite*, HWND hwndParent, LPCRECT lprcPosRect) {
  METHOD_PROLOGUE(COleControl, OleObject)
  if (hwndParent != nullptr) pThis->m_hWndContainer = hwndParent;
  if (lprcPosRect != nullptr) pThis->m_rcPos = *lprcPosRect;
  switch (iVerb) {
    case OLEIVERB_INPLACEACTIVATE:
      return pThis->OnActivateInPlace(FALSE, nullptr);
    // Primary and show go as far as UI activation and so take the focus, unlike
    // OLEIVERB_INPLACEACTIVATE.
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE:
      return pThis->OnActivateInPlace(TRUE, nullptr);
    case OLEIVERB_HIDE:
      pThis->OnDeactivateInPlace();
      return S_OK;
    case OLEIVERB_PROPERTIES:
      return pThis->OnProperties(nullptr, hwndParent, lprcPosRect) ? S_OK : E_FAIL;
    default:
      return E_NOTIMPL;
  }
}

// Reads the decimal flags registered under the control's class id. A missing entry is no error:
// the status stays 0 with S_OK.
HRESULT COleControl::XOleObject::GetMiscStatus(DWORD, DWORD* pdwStatus) {
  METHOD_PROLOGUE(COleControl, OleObject)
  if (pdwStatus == nullptr) return E_POINTER;
  *pdwStatus = 0;
  CLSID clsid{};
  pThis->GetClassID(&clsid);
  LPOLESTR text = nullptr;
  if (FAILED(StringFromCLSID(clsid, &text))) return S_OK;
  const std::string key = "CLSID\\" + korvane::Utf16ToUtf8(text) + "\\MiscStatus";
  CoTaskMemFree(text);
  if (const auto status = korvane::ole::ClassesRootText(key)) *pdwStatus = static_cast<DWORD>(std::strtoul(status->c_str(), nullptr, 10));
  return S_OK;
}

HRESULT COleControl::XOleObject::SetExtent(DWORD, SIZE* psizel) {
  METHOD_PROLOGUE(COleControl, OleObject)
  if (psizel == nullptr) return E_POINTER;
  return pThis->OnSetExtent(psizel) ? S_OK : E_FAIL;
}

HRESULT COleControl::XOleObject::GetExtent(DWORD, SIZE* psizel) {
  METHOD_PROLOGUE(COleControl, OleObject)
  if (psizel == nullptr) return E_POINTER;
  *psizel = pThis->m_sizeExtent;
  return S_OK;
}

// ------------------------------------------------------ IOleInPlaceObject

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleControl, OleInPlaceObject)

HRESULT COleControl::XOleInPlaceObject::GetWindow(HWND* phwnd) {
  METHOD_PROLOGUE(COleControl, OleInPlaceObject)
  if (phwnd == nullptr) return E_POINTER;
  *phwnd = pThis->m_hWnd;
  // A control that was deactivated still has its hidden window, so this succeeds then too; it
  // fails before the first activation and after Close.
  return pThis->m_hWnd != nullptr ? S_OK : E_FAIL;
}

HRESULT COleControl::XOleInPlaceObject::InPlaceDeactivate() {
  METHOD_PROLOGUE(COleControl, OleInPlaceObject)
  pThis->OnDeactivateInPlace();
  return S_OK;
}

HRESULT COleControl::XOleInPlaceObject::SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) {
  METHOD_PROLOGUE(COleControl, OleInPlaceObject)
  if (lprcPosRect == nullptr) return E_POINTER;
  return pThis->OnSetObjectRects(lprcPosRect, lprcClipRect) ? S_OK : E_FAIL;
}

// ------------------------------------------------ IOleInPlaceActiveObject

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleControl, OleInPlaceActiveObject)

HRESULT COleControl::XOleInPlaceActiveObject::GetWindow(HWND* phwnd) {
  METHOD_PROLOGUE(COleControl, OleInPlaceActiveObject)
  if (phwnd == nullptr) return E_POINTER;
  *phwnd = pThis->m_hWnd;
  return pThis->m_hWnd != nullptr ? S_OK : E_FAIL;
}

HRESULT COleControl::XOleInPlaceActiveObject::TranslateAccelerator(LPMSG lpmsg) {
  METHOD_PROLOGUE(COleControl, OleInPlaceActiveObject)
  if (lpmsg == nullptr) return E_INVALIDARG;
  // S_OK tells the container that the key was used up; S_FALSE lets it go on with its own
  // handling.
  return pThis->PreTranslateMessage(lpmsg) ? S_OK : S_FALSE;
}

HRESULT COleControl::XOleInPlaceActiveObject::OnFrameWindowActivate(BOOL) { return S_OK; }
HRESULT COleControl::XOleInPlaceActiveObject::OnDocWindowActivate(BOOL) { return S_OK; }
HRESULT COleControl::XOleInPlaceActiveObject::EnableModeless(BOOL) { return S_OK; }

// ------------------------------------------------------------ IViewObject2

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleControl, ViewObject)

HRESULT COleControl::XViewObject::Draw(DWORD, LONG, void*, void*, HDC, HDC hdcDraw, LPCRECT lprcBounds, LPCRECT) {
  METHOD_PROLOGUE(COleControl, ViewObject)
  if (hdcDraw == nullptr || lprcBounds == nullptr) return E_INVALIDARG;
  CDC dc;
  if (!dc.Attach(hdcDraw)) return E_INVALIDARG;
  const CRect bounds(*lprcBounds);
  // Drawing into an enhanced metafile goes through its own method, so a derived class can draw
  // differently there.
  if (::GetObjectType(hdcDraw) == OBJ_ENHMETADC)
    pThis->OnDrawMetafile(&dc, bounds);
  else
    pThis->OnDraw(&dc, bounds, bounds);
  // The device context belongs to the caller. Without the detach, the CDC destructor would delete
  // it.
  dc.Detach();
  return S_OK;
}

HRESULT COleControl::XViewObject::GetExtent(DWORD, LONG, void*, SIZE* lpsizel) {
  METHOD_PROLOGUE(COleControl, ViewObject)
  if (lpsizel == nullptr) return E_POINTER;
  *lpsizel = pThis->m_sizeExtent;
  return S_OK;
}

// ------------------------------------------------------- IPersistStreamInit

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleControl, PersistStreamInit)

HRESULT COleControl::XPersistStreamInit::GetClassID(CLSID* pClassID) {
  METHOD_PROLOGUE(COleControl, PersistStreamInit)
  if (pClassID == nullptr) return E_POINTER;
  return pThis->GetClassID(pClassID);
}

// The flag is cleared by Load, by InitNew and by a Save that asks for it.
HRESULT COleControl::XPersistStreamInit::IsDirty() {
  METHOD_PROLOGUE(COleControl, PersistStreamInit)
  return pThis->m_bModified ? S_OK : S_FALSE;
}

// Reads until the stream gives no more bytes, so the state must be the last thing in the stream.
HRESULT COleControl::XPersistStreamInit::Load(LPSTREAM pStm) {
  METHOD_PROLOGUE(COleControl, PersistStreamInit)
  if (pStm == nullptr) return E_POINTER;
  std::string bytes;
  char block[4096];
  while (true) {
    ULONG read = 0;
    if (FAILED(pStm->Read(block, sizeof block, &read))) return STG_E_READFAULT;
    if (read == 0) break;
    bytes.append(block, read);
    // Checked after each block, so at most one block of 4096 bytes is held beyond the limit.
    // Exactly 1048576 bytes still pass.
    if (bytes.size() > kMaxStateBytes) return STG_E_READFAULT;
  }
  try {
    if (!pThis->LoadState(bytes)) return STG_E_READFAULT;
  } catch (CException* e) {
    // C++ exceptions must not cross a COM call, so they end here as a result code.
    e->Delete();
    return E_FAIL;
  }
  // Cleared last, since the exchange may have run code that marks the control as modified.
  pThis->m_bModified = FALSE;
  return S_OK;
}

HRESULT COleControl::XPersistStreamInit::Save(LPSTREAM pStm, BOOL fClearDirty) {
  METHOD_PROLOGUE(COleControl, PersistStreamInit)
  if (pStm == nullptr) return E_POINTER;
  const std::string bytes = pThis->SavedState();
  ULONG written = 0;
  // A short write counts as a failure, and the control then stays marked as modified.
  if (FAILED(pStm->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) || written != bytes.size())
    return STG_E_MEDIUMFULL;
  if (fClearDirty) pThis->m_bModified = FALSE;
  return S_OK;
}

HRESULT COleControl::XPersistStreamInit::GetSizeMax(ULARGE_INTEGER* pCbSize) {
  METHOD_PROLOGUE(COleControl, PersistStreamInit)
  if (pCbSize == nullptr) return E_POINTER;
  // The state is written out in full to measure it, so the call costs as much as a save without
  // the stream.
  pCbSize->QuadPart = pThis->SavedState().size();
  return S_OK;
}

HRESULT COleControl::XPersistStreamInit::InitNew() {
  METHOD_PROLOGUE(COleControl, PersistStreamInit)
  try {
    pThis->OnResetState();
  } catch (CException* e) {
    e->Delete();
    return E_FAIL;
  }
  pThis->m_bModified = FALSE;
  return S_OK;
}

// --------------------------------------------------------------- IOleControl

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleControl, OleControl)

HRESULT COleControl::XOleControl::GetControlInfo(CONTROLINFO* pCI) {
  if (pCI == nullptr) return E_POINTER;
  pCI->cb = sizeof(CONTROLINFO);
  pCI->hAccel = nullptr;
  // No accelerators are offered to the container; keys reach the control through
  // TranslateAccelerator.
  pCI->cAccel = 0;
  pCI->dwFlags = 0;
  return S_OK;
}

HRESULT COleControl::XOleControl::OnAmbientPropertyChange(DISPID dispID) {
  METHOD_PROLOGUE(COleControl, OleControl)
  pThis->OnAmbientPropertyChange(dispID);
  return S_OK;
}

// Freezes are counted, so they can nest: two freezes and one thaw leave 1. A thaw without a freeze
// leaves the count at 0.
HRESULT COleControl::XOleControl::FreezeEvents(BOOL bFreeze) {
  METHOD_PROLOGUE(COleControl, OleControl)
  pThis->m_nFreezeEvents += bFreeze ? 1 : (pThis->m_nFreezeEvents > 0 ? -1 : 0);
  return S_OK;
}

// -------------------------------------------------------- IProvideClassInfo2

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleControl, ProvideClassInfo)

HRESULT COleControl::XProvideClassInfo::GetClassInfo(ITypeInfo** ppTI) {
  METHOD_PROLOGUE(COleControl, ProvideClassInfo)
  if (ppTI == nullptr) return E_POINTER;
  CLSID clsid{};
  pThis->GetClassID(&clsid);
  // The class id doubles as the id of the control's coclass in its type library, where this looks
  // it up.
  return pThis->GetTypeInfoOfGuid(0, clsid, ppTI);
}

HRESULT COleControl::XProvideClassInfo::GetGUID(DWORD dwGuidKind, GUID* pGUID) {
  METHOD_PROLOGUE(COleControl, ProvideClassInfo)
  if (pGUID == nullptr) return E_POINTER;
  // Only the default event interface can be asked for. For another kind, or without an events id,
  // the result is cleared so that the caller does not read an old value.
  if (dwGuidKind != GUIDKIND_DEFAULT_SOURCE_DISP_IID || pThis->m_piidEvents == nullptr) {
    *pGUID = GUID{};
    return E_INVALIDARG;
  }
  *pGUID = *pThis->m_piidEvents;
  return S_OK;
}
