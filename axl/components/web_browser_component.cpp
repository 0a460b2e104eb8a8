/*
 * Shows web pages and local files as a simple drawn card inside an OLE control, and reports each
 * navigation to its container as events. Navigate and link clicks both lead to Go, which asks the
 * sinks, numbers the navigation and has the address read, on a detached thread if there is a
 * window and in place if not. A thread leaves its result in a mutex-guarded mailbox and posts a
 * message, so parsing, events and drawing stay on the window's thread. Show drops a result whose
 * number is no longer current. Painting and hit testing share one layout calculation, so they must
 * see the same page and bounds.
 */
#include "axl/components/web_browser_component.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "axl/components/web_page.h"
#include "axl/world/axl_module.h"
#include "axl/world/host_action_gate.h"
#include "axl/world/world_path_gate.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/gdi/gdi.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/kernel/shell_opener.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/control.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/static_class_factory.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"
#include "resources/sharedres/axl_controls.h"

namespace korvane::browser {

namespace {

using korvane::ole::DispatchError;
using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;

const char kBrowserWindowClass[] = "KorvaneWebBrowser";
// A page read on the worker thread is ready (wParam: the navigation's number).
constexpr UINT kPageReadMessage = WM_APP + 0x60;

constexpr int kBarHeight = 24;
constexpr int kStatusHeight = 20;
constexpr int kLineHeight = 16;
constexpr int kMargin = 6;
constexpr COLORREF kBarColour = RGB(236, 236, 236);
constexpr COLORREF kLinkColour = RGB(0, 0, 192);

// What one read of an address gave.
struct PageRead {
  // The value of m_navigation when the read began; Show compares the two to tell a stale read from
  // the current one.
  LONG navigation = 0;
  bool ok = false;
  std::string bytes;
  std::string reason;
};

// Where the worker threads leave what they read: the component's window
// while it lives. The component lets go of it when it closes; a read that
// ends after that is dropped.
struct Mailbox {
  // Guards window and reads together. It is not recursive, so no event may be fired while it is
  // held: a sink that closes the component would lock it again in CloseWindow.
  std::mutex mutex;
  HWND window = nullptr;
  std::deque<PageRead> reads;
};

// Runs on a worker thread or, without a window, on the caller's, so it takes its own copies of
// what it needs and touches no component state. A failure is told through ok and reason.
PageRead ReadAddress(const std::string& address, LONG navigation) {
  PageRead read;
  read.navigation = navigation;
  const CString text(address.c_str());
  CString bytes, reason;
  // An empty page counts as a successful read of no bytes, so it goes through the same events as
  // any other page.
  if (address.empty() || address == "about:blank") {
    read.ok = true;
  } else if (KcWorldPathGate::IsWebAddress(text)) {
    read.ok = KcWorldPathGate::FetchWebAddress(text, bytes, &reason);
  } else if (const CString path = KcWorldPathGate::LocalPathOf(text); !path.IsEmpty()) {
    read.ok = KcWorldPathGate::ReadLocalFile(path, KcWorldPathGate::kMaxLocalFileBytes, bytes, &reason);
  } else {
    reason = "not an address this browser shows";
  }
  // Copying by length keeps zero bytes inside the data; a copy from the pointer alone would stop
  // at the first one.
  read.bytes.assign(bytes.GetString(), static_cast<size_t>(bytes.GetLength()));
  read.reason.assign(reason.GetString(), static_cast<size_t>(reason.GetLength()));
  return read;
}

// Accepts the same kinds of address as the branches of ReadAddress, without reading anything. A
// kind added to one must be added to the other, or Navigate will refuse what could be read or
// start what can only fail.
bool CanShow(const std::string& address) {
  const CString text(address.c_str());
  return address.empty() || address == "about:blank" || KcWorldPathGate::IsWebAddress(text) ||
         !KcWorldPathGate::LocalPathOf(text).IsEmpty();
}

std::string Text(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

HFONT MakeFont(int height, bool bold, bool underline) {
  // A negative height asks GDI for the character height rather than the cell height. The caller
  // owns the font and must delete it.
  return ::CreateFontA(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline ? TRUE : FALSE, FALSE,
                       DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
}

// Text in a rectangle with the font, colour and format given.
void PutText(HDC dc, const std::string& text, RECT rect, HFONT font, COLORREF colour, UINT format) {
  // The previous font goes back into the context before returning, because the caller deletes its
  // fonts and GDI does not delete one that is still selected. DT_NOPREFIX below keeps an ampersand
  // in an address such as "?a=1&b=2" from being taken as an underline mark.
  HGDIOBJ old = ::SelectObject(dc, font);
  ::SetTextColor(dc, colour);
  ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
  ::SelectObject(dc, old);
}

void FillArea(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

class WebBrowser;

LRESULT CALLBACK BrowserWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterBrowserWindowClass() {
  static std::once_flag once;
  // A window class name can be registered only once per process and module, while many components
  // may come through here, possibly from different threads.
  std::call_once(once, [] {
    WNDCLASSA description{};
    description.lpfnWndProc = BrowserWindowProc;
    description.lpszClassName = kBrowserWindowClass;
    ::RegisterClassA(&description);
  });
}

// The places of the card's parts for one rectangle, and the links' lines.
struct CardLayout {
  // These rectangles are in the coordinates of the bounds given to Layout, not relative to the
  // card's own corner.
  RECT bar{}, address{}, button{}, title{}, text{}, status{};
  std::vector<RECT> links;
};

class WebBrowser final : public IDispatch,
                         public IOleObject,
                         public IOleInPlaceObject,
                         public IViewObject2,
                         public IPersistStreamInit,
                         public IOleControl,
                         public IProvideClassInfo2 {
 public:
  WebBrowser()
      : m_events(static_cast<IDispatch*>(this), DIID_DWebBrowserEvents2),
        m_container(static_cast<IDispatch*>(this), {&m_events}),
        m_mailbox(std::make_shared<Mailbox>()) {}

  // IUnknown.
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    // IDispatch is one of several bases that lead to IUnknown. Answering IUnknown with the same
    // one each time keeps the pointer usable for COM identity comparisons.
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
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    // The count is kept in a local because m_refs is gone once the object has deleted itself.
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }

  // IDispatch.
  HRESULT GetTypeInfoCount(UINT* pctinfo) override {
    // A count of zero tells callers that there is no type information, which leaves them
    // GetIDsOfNames and Invoke.
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override {
    return Table().GetIDsOfNames(rgszNames, cNames, rgDispId);
  }
  HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                 VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override {
    return Table().Invoke(this, dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
  }

  // The calls.
  void Navigate(const CString& url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) {
    const std::string address = Text(url);
    // Checked before any event, so a refused address leaves the page, the location and the status
    // as they were.
    if (!CanShow(address))
      throw DispatchError{DISP_E_EXCEPTION, 0, "WebBrowser", "The address \"" + address + "\" cannot be shown"};
    Go(address);
  }
  CString GetLocationURL() { return CString(m_location.c_str()); }
  // Falls back to the address while a page is loading, after a failure and for a page without a
  // title.
  CString GetLocationName() { return CString((m_page.title.empty() ? m_location : m_page.title).c_str()); }
  CString GetStatusText() { return CString(m_status.c_str()); }

  // IOleObject.
  HRESULT SetClientSite(IOleClientSite* pClientSite) override {
    // The new site is referenced before the old one is released, so setting the same site again
    // cannot drop its last reference in between. Null just lets go of the current site.
    if (pClientSite != nullptr) pClientSite->AddRef();
    if (m_clientSite != nullptr) m_clientSite->Release();
    m_clientSite = pClientSite;
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** ppClientSite) override {
    if (ppClientSite == nullptr) return E_POINTER;
    if (m_clientSite != nullptr) m_clientSite->AddRef();
    *ppClientSite = m_clientSite;
    return S_OK;
  }
  HRESULT Close(DWORD) override {
    // The window goes first, which also cuts off running reads; then the sinks and the site are
    // released, which breaks the reference cycles between container and component.
    CloseWindow();
    m_events.UnadviseAll();
    return SetClientSite(nullptr);
  }
  HRESULT DoVerb(LONG iVerb, IOleClientSite*, HWND hwndParent, LPCRECT lprcPosRect) override {
    // The three accepted verbs all mean the same here: make the window if there is none. A
    // repeated call succeeds and leaves the existing window where it is.
    if (iVerb != OLEIVERB_INPLACEACTIVATE && iVerb != OLEIVERB_SHOW && iVerb != OLEIVERB_PRIMARY) return E_NOTIMPL;
    if (m_window != nullptr) return S_OK;
    if (hwndParent == nullptr || lprcPosRect == nullptr) return E_INVALIDARG;
    RegisterBrowserWindowClass();
    // Passing this as the creation parameter is how BrowserWindowProc finds the component.
    // m_visible is read only at this point, so a saved state has to be loaded before activation to
    // affect it.
    m_window = ::CreateWindowExA(0, kBrowserWindowClass, "", WS_CHILD | (m_visible ? WS_VISIBLE : 0),
                                 lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
                                 lprcPosRect->bottom - lprcPosRect->top, hwndParent, nullptr, nullptr, this);
    if (m_window == nullptr) return E_FAIL;
    // From here on workers may post to the window. None can have been started before the first
    // activation, since Go reads in place while m_window is null.
    std::lock_guard lock(m_mailbox->mutex);
    m_mailbox->window = m_window;
    return S_OK;
  }
  HRESULT GetMiscStatus(DWORD, DWORD* pdwStatus) override {
    if (pdwStatus == nullptr) return E_POINTER;
    *pdwStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
                 OLEMISC_RECOMPOSEONRESIZE;
    return S_OK;
  }
  HRESULT SetExtent(DWORD, SIZE* psizel) override {
    if (psizel == nullptr) return E_POINTER;
    // Only the remembered size changes; the window itself is moved and sized by SetObjectRects.
    m_extent = *psizel;
    return S_OK;
  }
  HRESULT GetExtent(DWORD, SIZE* psizel) override {
    if (psizel == nullptr) return E_POINTER;
    *psizel = m_extent;
    return S_OK;
  }

  // IOleInPlaceObject.
  HRESULT GetWindow(HWND* phwnd) override {
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_window;
    return m_window != nullptr ? S_OK : E_FAIL;
  }
  // The window outlives deactivation; it is destroyed by Close or by the last Release.
  HRESULT InPlaceDeactivate() override { return S_OK; }
  HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT) override {
    if (lprcPosRect == nullptr) return E_POINTER;
    if (m_window != nullptr)
      ::MoveWindow(m_window, lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
                   lprcPosRect->bottom - lprcPosRect->top, TRUE);
    return S_OK;
  }

  // IViewObject2.
  HRESULT Draw(DWORD, LONG, void*, void*, HDC, HDC hdcDraw, LPCRECT lprcBounds, LPCRECT) override {
    if (hdcDraw == nullptr || lprcBounds == nullptr) return E_INVALIDARG;
    // Uses the container's rectangle in place of the client area, so the card can be drawn without
    // ever having had a window.
    DrawCard(hdcDraw, *lprcBounds);
    return S_OK;
  }
  HRESULT GetExtent(DWORD, LONG, void*, SIZE* lpsizel) override { return GetExtent(DVASPECT_CONTENT, lpsizel); }

  // IPersistStreamInit.
  HRESULT GetClassID(CLSID* pClassID) override {
    if (pClassID == nullptr) return E_POINTER;
    *pClassID = CLSID_WebBrowser;
    return S_OK;
  }
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(LPSTREAM pStm) override {
    if (pStm == nullptr) return E_POINTER;
    uint8_t bytes[kStateBytes];
    ULONG read = 0;
    // A stream may succeed and still return fewer bytes than asked for, so the count is checked as
    // well as the result.
    if (FAILED(pStm->Read(bytes, sizeof bytes, &read)) || read != sizeof bytes) return STG_E_READFAULT;
    // Reads the 32-bit value at a slot, lowest byte first, whatever the machine's byte order: the
    // bytes 1F 13 00 00 give 0x131F, or 4895.
    const auto at = [&](size_t index) {
      const uint8_t* p = bytes + index * 4;
      return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
             static_cast<uint32_t>(p[3]) << 24;
    };
    if (at(0) != 1) return STG_E_READFAULT;
    // Save writes each flag as exactly 0 or 1, so a larger value marks data of another kind.
    for (size_t i = 1; i <= 6; ++i)
      if (at(i) > 1) return STG_E_READFAULT;
    // The nine values fill bytes 0 to 35; the 120 bytes from 36 to 155 must all be zero.
    for (size_t i = 36; i < kStateBytes; ++i)
      if (bytes[i] != 0) return STG_E_READFAULT;
    // The extent is stored unsigned but used as a signed LONG, so FF FF FF FF would become -1 and
    // is refused.
    if (static_cast<int32_t>(at(7)) < 0 || static_cast<int32_t>(at(8)) < 0) return STG_E_READFAULT;
    // Fields are assigned only after every check has passed, so a refused stream leaves the
    // component's state untouched.
    m_visible = at(1) != 0;
    m_statusBar = at(2) != 0;
    m_toolBar = at(3) != 0;
    m_menuBar = at(4) != 0;
    m_fullScreen = at(5) != 0;
    m_theaterMode = at(6) != 0;
    m_extent = SIZE{static_cast<LONG>(at(7)), static_cast<LONG>(at(8))};
    return S_OK;
  }
  HRESULT Save(LPSTREAM pStm, BOOL) override {
    if (pStm == nullptr) return E_POINTER;
    uint8_t bytes[kStateBytes] = {};
    // The order here is the file format and must match the slots Load reads: format, six flags,
    // then width and height.
    const uint32_t values[9] = {1,
                                m_visible,
                                m_statusBar,
                                m_toolBar,
                                m_menuBar,
                                m_fullScreen,
                                m_theaterMode,
                                static_cast<uint32_t>(m_extent.cx),
                                static_cast<uint32_t>(m_extent.cy)};
    // Writes each value lowest byte first. The rest of the array keeps the zeros it was
    // initialised with, which Load insists on.
    for (size_t i = 0; i < 9; ++i)
      for (size_t b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<uint8_t>(values[i] >> (8 * b));
    ULONG written = 0;
    if (FAILED(pStm->Write(bytes, sizeof bytes, &written)) || written != sizeof bytes) return STG_E_MEDIUMFULL;
    return S_OK;
  }
  HRESULT GetSizeMax(ULARGE_INTEGER* pCbSize) override {
    if (pCbSize == nullptr) return E_POINTER;
    pCbSize->QuadPart = kStateBytes;
    return S_OK;
  }
  HRESULT InitNew() override { return S_OK; }

  // IOleControl.
  HRESULT GetControlInfo(CONTROLINFO* pCI) override {
    if (pCI == nullptr) return E_POINTER;
    *pCI = CONTROLINFO{sizeof(CONTROLINFO), nullptr, 0, 0};
    return S_OK;
  }
  HRESULT OnAmbientPropertyChange(DISPID) override { return S_OK; }
  HRESULT FreezeEvents(BOOL bFreeze) override {
    // Freezes nest, and events flow again when the count is back at zero. An unfreeze without a
    // matching freeze is ignored, so the count never goes negative.
    m_frozen += bFreeze ? 1 : (m_frozen > 0 ? -1 : 0);
    return S_OK;
  }

  // IProvideClassInfo2.
  HRESULT GetClassInfo(ITypeInfo** ppTI) override {
    if (ppTI != nullptr) *ppTI = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetGUID(DWORD dwGuidKind, GUID* pGUID) override {
    if (pGUID == nullptr) return E_POINTER;
    // The one kind answered names the default event interface, from which a container learns which
    // connection point to ask for.
    if (dwGuidKind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *pGUID = DIID_DWebBrowserEvents2;
    return S_OK;
  }

  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      // Claims the background is erased, as DrawCard fills the whole client area itself; erasing
      // first would only add flicker.
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(window, &paint);
        RECT client{};
        ::GetClientRect(window, &client);
        DrawCard(dc, client);
        ::EndPaint(window, &paint);
        return 0;
      }
      case WM_LBUTTONDOWN:
        OnClick(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      // The number in wParam is not needed, since each PageRead carries its own.
      case kPageReadMessage: TakeReads(); return 0;
      default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
  }

 private:
  // Private, so the component can only live on the heap and end through Release.
  ~WebBrowser() {
    CloseWindow();
    if (m_clientSite != nullptr) m_clientSite->Release();
  }

  static const DispatchTable& Table() {
    using korvane::ole::DispatchCall;
    // One table serves every instance; the object itself is passed in at each Invoke. A new call
    // needs its DISPID in the header and a row here.
    static const DispatchMember kMembers[] = {
        {kDispNavigate, "Navigate", DISPATCH_METHOD, VT_EMPTY, VTS_BSTR VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT,
         &DispatchCall<&WebBrowser::Navigate>::Call, 4},
        {kDispLocationName, "LocationName", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE,
         &DispatchCall<&WebBrowser::GetLocationName>::Call},
        {kDispLocationURL, "LocationURL", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE,
         &DispatchCall<&WebBrowser::GetLocationURL>::Call},
        {kDispStatusText, "StatusText", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE,
         &DispatchCall<&WebBrowser::GetStatusText>::Call},
    };
    static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
    return table;
  }

  void CloseWindow() {
    {
      // Clearing the window under the lock makes later workers drop their reads, and happens
      // before the window is destroyed, so none can post to a dead handle.
      std::lock_guard lock(m_mailbox->mutex);
      m_mailbox->window = nullptr;
      m_mailbox->reads.clear();
    }
    // The user data is cleared first so that messages sent during destruction go to DefWindowProc
    // instead of a component that may be in its destructor. m_window is already null when
    // DestroyWindow runs.
    if (m_window != nullptr) {
      ::SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
      ::DestroyWindow(std::exchange(m_window, nullptr));
    }
  }

  // ------------------------------------------------------------- events

  void Fire(DISPID id, VARIANT* argsRightToLeft = nullptr, UINT count = 0) {
    // An event raised while frozen is dropped, not queued for later.
    if (m_frozen > 0) return;
    // A sink may let the component go while it is told.
    AddRef();
    m_events.Fire(id, argsRightToLeft, count);
    Release();
  }

  void FireText(DISPID id, const std::string& text) {
    // The string belongs to this method: sinks only borrow it during the call, and it is freed
    // afterwards.
    VARIANT arg;
    arg.vt = VT_BSTR;
    arg.bstrVal = korvane::ole::BstrFromUtf8(text);
    Fire(id, &arg, 1);
    VariantClear(&arg);
  }

  // The window and a by-reference URL: NavigateComplete2, DocumentComplete.
  void FireUrl(DISPID id, const std::string& url) {
    VARIANT address;
    address.vt = VT_BSTR;
    address.bstrVal = korvane::ole::BstrFromUtf8(url);
    VARIANT args[2];
    // IDispatch arguments run from last to first, so the URL, the second parameter, is at index 0
    // and the browser object at index 1.
    args[0].vt = VT_BYREF | VT_VARIANT;
    args[0].pvarVal = &address;
    args[1].vt = VT_DISPATCH;
    // Lent to the sinks without a reference of its own, so only the address is cleared afterwards;
    // clearing this argument would release a reference nobody took.
    args[1].pdispVal = static_cast<IDispatch*>(this);
    Fire(id, args, 2);
    VariantClear(&address);
  }

  void FireProgress(long progress, long maximum) {
    // Last parameter first again: FireProgress(0, 100) puts 100 at index 0 and 0 at index 1.
    VARIANT args[2];
    args[0].vt = VT_I4;
    args[0].lVal = maximum;
    args[1].vt = VT_I4;
    args[1].lVal = progress;
    Fire(kEventProgressChange, args, 2);
  }

  void FireCommandState(long command, bool enable) {
    VARIANT args[2];
    args[0].vt = VT_BOOL;
    args[0].boolVal = enable ? VARIANT_TRUE : VARIANT_FALSE;
    args[1].vt = VT_I4;
    args[1].lVal = command;
    Fire(kEventCommandStateChange, args, 2);
  }

  // True when a sink cancelled.
  bool FireBeforeNavigate(const std::string& url) {
    VARIANT address, flags, target, post, headers;
    address.vt = VT_BSTR;
    address.bstrVal = korvane::ole::BstrFromUtf8(url);
    flags.vt = VT_I4;
    flags.lVal = 0;
    target.vt = post.vt = headers.vt = VT_EMPTY;
    // Sinks write through a pointer to this local, so it must stay alive until Fire returns. It
    // starts false, so with no sink the navigation goes ahead.
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[7];
    args[0].vt = VT_BYREF | VT_BOOL;
    args[0].pboolVal = &cancel;
    // Listed in reverse parameter order to fill slots 1 to 5: headers land in args[1] and the
    // address in args[5], with cancel before them at 0 and the browser object after them at 6.
    VARIANT* refs[5] = {&headers, &post, &target, &flags, &address};
    for (int i = 0; i < 5; ++i) {
      args[i + 1].vt = VT_BYREF | VT_VARIANT;
      args[i + 1].pvarVal = refs[i];
    }
    args[6].vt = VT_DISPATCH;
    args[6].pdispVal = static_cast<IDispatch*>(this);
    Fire(kEventBeforeNavigate2, args, 7);
    // The variant may have been changed by a sink, but the change is not read back: Go carries on
    // with its own address string.
    VariantClear(&address);
    return cancel != VARIANT_FALSE;
  }

  // True when a sink cancelled the new window.
  bool FireNewWindow() {
    IDispatch* made = nullptr;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[2];
    args[0].vt = VT_BYREF | VT_BOOL;
    args[0].pboolVal = &cancel;
    args[1].vt = VT_BYREF | VT_DISPATCH;
    args[1].ppdispVal = &made;
    Fire(kEventNewWindow2, args, 2);
    // An object offered by a sink is released without being used; the link then opens in this same
    // card unless the sink cancelled.
    if (made != nullptr) made->Release();
    return cancel != VARIANT_FALSE;
  }

  void SetStatus(const std::string& text) {
    // Stored before the event, so a sink that asks for StatusText while being told gets the new
    // text.
    m_status = text;
    FireText(kEventStatusTextChange, text);
    Repaint();
  }

  // ---------------------------------------------------------- navigation

  // Starts showing the address unless a sink of BeforeNavigate2 cancels.
  void Go(const std::string& address) {
    // Cancelling here leaves everything as it was, including the number, so a read already under
    // way can still be shown.
    if (FireBeforeNavigate(address)) return;
    // Raising the number makes every earlier read stale. Reads are not stopped, only ignored when
    // they arrive.
    const LONG navigation = ++m_navigation;
    m_location = address;
    // The old page and failure are cleared before the remaining events, so the card shows the new
    // address with no text or links while the read runs.
    m_page = WebPage{};
    m_failure.clear();
    Fire(kEventDownloadBegin);
    CString opening;
    opening.Format(LoadAxlString(IDS_BROWSER_STATUS_OPENING), address.c_str());
    SetStatus(Text(opening));
    FireProgress(0, 100);
    // Without a window there is nothing to post a result to, so the read blocks here and the
    // closing events fire before Go returns.
    if (m_window == nullptr) {
      Show(ReadAddress(address, navigation));
      return;
    }
    // The thread holds the mailbox and not the component, which may be destroyed during a long
    // read; the shared pointer keeps the mutex valid for it.
    std::shared_ptr<Mailbox> mailbox = m_mailbox;
    std::thread([mailbox, address, navigation] {
      PageRead read = ReadAddress(address, navigation);
      // Held across the check, the queueing and the post, so CloseWindow cannot destroy the window
      // between them. The slow read above is done without the lock.
      std::lock_guard lock(mailbox->mutex);
      if (mailbox->window == nullptr) return;
      mailbox->reads.push_back(std::move(read));
      ::PostMessageA(mailbox->window, kPageReadMessage, static_cast<WPARAM>(navigation), 0);
    }).detach();
  }

  void TakeReads() {
    std::deque<PageRead> reads;
    {
      // Taking the whole queue at once lets Show fire events without the lock. If two reads were
      // queued, the first message takes both and the second finds nothing.
      std::lock_guard lock(m_mailbox->mutex);
      reads.swap(m_mailbox->reads);
    }
    // A sink may release the component during Show; this reference keeps it alive until the loop
    // is done.
    AddRef();
    for (PageRead& read : reads) Show(std::move(read));
    Release();
  }

  // The read's page, unless a newer navigation began meanwhile.
  void Show(PageRead read) {
    // If navigation 4 starts while 3 is still being read, the result of 3 arrives with
    // m_navigation at 4 and is dropped without events.
    if (read.navigation != m_navigation) return;
    if (!read.ok) {
      // m_page is still the empty one set by Go, so the card shows the address as its title and
      // this reason as its text.
      m_failure = read.reason;
      Fire(kEventDownloadComplete);
      CString failed;
      failed.Format(LoadAxlString(IDS_BROWSER_STATUS_FAILED), m_location.c_str(), read.reason.c_str());
      SetStatus(Text(failed));
      return;
    }
    // Set before TitleChange, so a sink that asks for LocationName then already gets the new
    // title.
    m_page = ReadWebPage(read.bytes, m_location);
    FireText(kEventTitleChange, m_page.title.empty() ? m_location : m_page.title);
    FireUrl(kEventNavigateComplete2, m_location);
    FireProgress(100, 100);
    Fire(kEventDownloadComplete);
    FireUrl(kEventDocumentComplete, m_location);
    SetStatus(Text(LoadAxlString(IDS_BROWSER_STATUS_DONE)));
    // No history is kept, so forward and back are reported as disabled after each page.
    FireCommandState(kCommandNavigateForward, false);
    FireCommandState(kCommandNavigateBack, false);
  }

  void OnClick(POINT point) {
    RECT client{};
    ::GetClientRect(m_window, &client);
    // Recomputed from the current page and client size, which gives the same rectangles that
    // painting uses; nothing is cached between the two.
    const CardLayout layout = Layout(client);
    if (::PtInRect(&layout.button, point)) {
      OpenInBrowser();
      return;
    }
    // The layout may hold fewer links than the page; those without a line of their own cannot be
    // clicked.
    for (size_t i = 0; i < layout.links.size() && i < m_page.links.size(); ++i) {
      if (!::PtInRect(&layout.links[i], point)) continue;
      // A copy, because Go replaces m_page, and with it the list this link comes from, before it
      // has finished with the address.
      const WebLink link = m_page.links[i];
      if (link.newWindow && FireNewWindow()) return;
      // Goes past the CanShow check in Navigate, so a link of an unsupported kind ends as a failed
      // read with its reason on the card, not as an exception.
      Go(link.address);
      return;
    }
  }

  // Only web addresses go to the desktop, and only when the user agrees.
  void OpenInBrowser() {
    const CString address(m_location.c_str());
    // For other addresses the click does nothing, in line with the grey caption DrawCard gives the
    // button.
    if (!KcWorldPathGate::IsWebAddress(address)) return;
    CString error;
    KcHostActionGate::ShellExecute(
        address, "open", false,
        [](const CString& document) { return korvane::CurrentShellOpener().Open(Text(document), std::string()); },
        &error);
  }

  void Repaint() {
    if (m_window != nullptr) ::InvalidateRect(m_window, nullptr, FALSE);
  }

  // ------------------------------------------------------------- drawing

  CardLayout Layout(const RECT& bounds) const {
    CardLayout layout;
    layout.bar = RECT{bounds.left, bounds.top, bounds.right, bounds.top + kBarHeight};
    const std::string caption = Text(LoadAxlString(IDS_BROWSER_OPEN_IN_BROWSER));
    // Estimates seven pixels a character plus a margin on both sides: a caption of 15 characters
    // gives 15 * 7 + 12 = 117.
    const int buttonWidth = static_cast<int>(caption.size()) * 7 + 2 * kMargin;
    layout.button = RECT{bounds.right - kMargin - buttonWidth, bounds.top + 3, bounds.right - kMargin,
                         bounds.top + kBarHeight - 3};
    layout.address = RECT{bounds.left + kMargin, bounds.top, layout.button.left - kMargin, bounds.top + kBarHeight};
    const int statusTop = m_statusBar ? bounds.bottom - kStatusHeight : bounds.bottom;
    layout.status = RECT{bounds.left, statusTop, bounds.right, bounds.bottom};
    int y = layout.bar.bottom + kMargin;
    layout.title = RECT{bounds.left + kMargin, y, bounds.right - kMargin, y + 20};
    y = layout.title.bottom + 4;
    // Links get at most half the height between the title and the status. For a card 200 high with
    // a status bar, statusTop is 180 and y is 54, so the room is (180 - 6 - 54) / 2 = 60, which
    // holds three lines of 16.
    const int linkRoom = std::max(0, (statusTop - kMargin - y) / 2);
    // The room is clamped to zero above because a negative number cast to size_t would become huge
    // and let every link through.
    const size_t links = std::min(m_page.links.size(), static_cast<size_t>(linkRoom / kLineHeight));
    // Links are stacked up from the bottom and the text gets what is left: with three links in
    // that card they start at 174 - 48 = 126, and the text runs from 54 to 126.
    const int linksTop = statusTop - kMargin - static_cast<int>(links) * kLineHeight;
    layout.text = RECT{bounds.left + kMargin, y, bounds.right - kMargin, linksTop};
    for (size_t i = 0; i < links; ++i) {
      const int top = linksTop + static_cast<int>(i) * kLineHeight;
      layout.links.push_back(RECT{bounds.left + kMargin, top, bounds.right - kMargin, top + kLineHeight});
    }
    return layout;
  }

  void DrawCard(HDC dc, const RECT& bounds) const {
    const CardLayout layout = Layout(bounds);
    // The context may belong to a container, so the clipping and background mode set below are
    // undone by RestoreDC at the end.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    ::SetBkMode(dc, TRANSPARENT);
    FillArea(dc, bounds, RGB(255, 255, 255));
    FillArea(dc, layout.bar, kBarColour);
    HFONT plain = MakeFont(12, false, false);
    HFONT bold = MakeFont(15, true, false);
    HFONT link = MakeFont(12, false, true);
    PutText(dc, m_location, layout.address, plain, RGB(0, 0, 0), DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    HBRUSH frame = ::CreateSolidBrush(RGB(128, 128, 128));
    FillArea(dc, layout.button, RGB(250, 250, 250));
    ::FrameRect(dc, &layout.button, frame);
    ::DeleteObject(frame);
    const bool web = KcWorldPathGate::IsWebAddress(CString(m_location.c_str()));
    PutText(dc, Text(LoadAxlString(IDS_BROWSER_OPEN_IN_BROWSER)), layout.button, plain,
            web ? RGB(0, 0, 0) : RGB(160, 160, 160), DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    PutText(dc, m_page.title.empty() ? m_location : m_page.title, layout.title, bold, RGB(0, 0, 0),
            DT_SINGLELINE | DT_END_ELLIPSIS);
    PutText(dc, m_failure.empty() ? m_page.text : m_failure, layout.text, plain, RGB(32, 32, 32), DT_WORDBREAK);
    // Layout never makes more lines than the page has links, so the same index is valid in both
    // lists.
    for (size_t i = 0; i < layout.links.size(); ++i)
      PutText(dc, m_page.links[i].text, layout.links[i], link, kLinkColour, DT_SINGLELINE | DT_END_ELLIPSIS);
    if (m_statusBar) {
      FillArea(dc, layout.status, kBarColour);
      RECT text = layout.status;
      text.left += kMargin;
      PutText(dc, m_status, text, plain, RGB(0, 0, 0), DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    ::DeleteObject(plain);
    ::DeleteObject(bold);
    ::DeleteObject(link);
    ::RestoreDC(dc, saved);
  }

  // Starts at one, the reference of whoever called new.
  std::atomic<ULONG> m_refs{1};
  // Declared before m_container, which is given its address, so it is destroyed after it.
  korvane::ole::ConnectionPoint m_events;
  korvane::ole::ConnectionPointContainer m_container;
  // Shared with the running threads; the last holder frees it, which may be a thread that ends
  // after the component.
  std::shared_ptr<Mailbox> m_mailbox;
  IOleClientSite* m_clientSite = nullptr;
  HWND m_window = nullptr;
  SIZE m_extent = {4895, 2487};  // 185 by 94 pixels
  // Depth of nested FreezeEvents calls.
  int m_frozen = 0;
  bool m_visible = true;
  bool m_statusBar = true;
  // These four are kept for Load and Save; the card's layout does not depend on them.
  bool m_toolBar = false;
  bool m_menuBar = false;
  bool m_fullScreen = false;
  bool m_theaterMode = false;
  LONG m_navigation = 0;
  std::string m_location;
  std::string m_status;
  std::string m_failure;
  WebPage m_page;
};

LRESULT CALLBACK BrowserWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE carries the pointer given to CreateWindowExA; storing it here lets all later
  // messages find the component.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* browser = reinterpret_cast<WebBrowser*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  // Null for messages that come before WM_NCCREATE and for those sent after CloseWindow has
  // cleared the pointer.
  if (browser == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
  return browser->OnMessage(window, message, wParam, lParam);
}

std::atomic<long> g_browserLocks{0};

}  // namespace

HRESULT CreateWebBrowser(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  auto* browser = new WebBrowser;
  const HRESULT hr = browser->QueryInterface(riid, ppv);
  // Drops the reference from new. After a successful query the caller's is the only one left;
  // after a failed one the count reaches zero and the component is deleted.
  browser->Release();
  return hr;
}

void RegisterWebBrowserClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Static, because COM may call the factory at any time after registration. Aggregation is
    // refused, as the component has no way to delegate to an outer object.
    static korvane::ole::StaticClassFactory factory(g_browserLocks, [](IUnknown* outer, REFIID riid, void** ppv) {
      return outer != nullptr ? CLASS_E_NOAGGREGATION : CreateWebBrowser(riid, ppv);
    });
    // The cookie is not kept, so the registration is never revoked by this code.
    DWORD cookie = 0;
    CoRegisterClassObject(CLSID_WebBrowser, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  });
}

}  // namespace korvane::browser
