// The tests' control: a window that draws its caption (Caption, dispatch id
// 1) in a frame on a pale yellow ground, keeps the caption in its stream
// (a 32-bit length and the UTF-8 bytes) and fires Click (DISPID_CLICK) when
// the left button comes up over it, or when the space bar is offered to it
// as an accelerator. It takes quick activation, and tells whether that gave
// it the container's user mode (UserMode, dispatch id 2).
#include <atomic>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/ole/control.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/tests/server/test_server_ids.h"
#include "platform/ole/tests/server/test_server_module.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace {

using korvane::ole::DispatchCall;
using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;

// Implements the control as one reference-counted COM object, made by CreateTestControl. A
// container hands over its site through SetClientSite or QuickActivate, and DoVerb then creates
// the child window, whose user data leads WindowProc back to the object. Caption changes from
// Load, InitNew and dispatch calls meet in SetCaption, which marks the control dirty and repaints.
// WM_PAINT and Draw share DrawContent, so the control looks the same with or without a window.
// Close gives up window, sinks and site, and the destructor runs it as well.
constexpr UINT kMaxCaptionBytes = 4096;
const char kWindowClass[] = "KorvaneTestControl";

// Several bases bring their own IUnknown, so a plain cast to IUnknown would be ambiguous. The code
// goes through IDispatch wherever it needs the object's identity.
class TestControl final : public IDispatch,
                          public IOleObject,
                          public IOleInPlaceObject,
                          public IOleInPlaceActiveObject,
                          public IViewObject2,
                          public IPersistStreamInit,
                          public IOleControl,
                          public IProvideClassInfo2,
                          public IQuickActivate {
 public:
  TestControl()
      : m_events(static_cast<IDispatch*>(this), DIID_TestControlEvents),
        m_container(static_cast<IDispatch*>(this), {&m_events}) {
    korvane::test::ServerObjectCreated();
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    // IUnknown has to yield the same pointer on each request, as COM compares objects by it; the
    // IDispatch base serves for that.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) *ppv = static_cast<IDispatch*>(this);
    else if (IsEqualIID(riid, IID_IOleObject)) *ppv = static_cast<IOleObject*>(this);
    else if (IsEqualIID(riid, IID_IOleInPlaceObject) || IsEqualIID(riid, IID_IOleWindow))
      *ppv = static_cast<IOleInPlaceObject*>(this);
    else if (IsEqualIID(riid, IID_IOleInPlaceActiveObject)) *ppv = static_cast<IOleInPlaceActiveObject*>(this);
    else if (IsEqualIID(riid, IID_IViewObject2) || IsEqualIID(riid, IID_IViewObject)) *ppv = static_cast<IViewObject2*>(this);
    else if (IsEqualIID(riid, IID_IPersistStreamInit)) *ppv = static_cast<IPersistStreamInit*>(this);
    else if (IsEqualIID(riid, IID_IOleControl)) *ppv = static_cast<IOleControl*>(this);
    else if (IsEqualIID(riid, IID_IProvideClassInfo) || IsEqualIID(riid, IID_IProvideClassInfo2))
      *ppv = static_cast<IProvideClassInfo2*>(this);
    else if (IsEqualIID(riid, IID_IQuickActivate)) *ppv = static_cast<IQuickActivate*>(this);
    else if (IsEqualIID(riid, IID_IConnectionPointContainer))
      *ppv = static_cast<IConnectionPointContainer*>(&m_container);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    // The count is kept in a local because m_refs is gone once the object has been deleted.
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }

  // IDispatch: Caption.
  HRESULT GetTypeInfoCount(UINT* pctinfo) override {
    *pctinfo = 0;
    return S_OK;
  }
  // GetTypeInfoCount reports 0 type infos, so no index can be valid.
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return Table().GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT* argErr) override {
    return Table().Invoke(static_cast<IDispatch*>(this), id, riid, lcid, flags, params, result, excep, argErr);
  }

  // IOleObject.
  HRESULT SetClientSite(IOleClientSite* site) override {
    // The new site is counted before the old one is released. If both are the same object and this
    // held its last count, the other order would destroy it in between.
    if (site != nullptr) site->AddRef();
    if (m_site != nullptr) m_site->Release();
    m_site = site;
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** ppClientSite) override {
    if (ppClientSite == nullptr) return E_POINTER;
    if (m_site != nullptr) m_site->AddRef();
    *ppClientSite = m_site;
    return S_OK;
  }
  HRESULT Close(DWORD) override {
    if (m_window != nullptr) {
      // The window forgets the object first, so messages sent while it is destroyed go to
      // DefWindowProcA and not to a control that is closing.
      SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
      DestroyWindow(m_window);
      m_window = nullptr;
    }
    m_events.UnadviseAll();
    return SetClientSite(nullptr);
  }
  HRESULT DoVerb(LONG iVerb, IOleClientSite*, HWND hwndParent, LPCRECT rect) override {
    // These three verbs all do the same here: they create the window if there is none yet.
    if (iVerb != OLEIVERB_INPLACEACTIVATE && iVerb != OLEIVERB_SHOW && iVerb != OLEIVERB_PRIMARY) return E_NOTIMPL;
    // Activating again succeeds at once, before the parent and the rectangle are checked, so both
    // may be null on a repeated call.
    if (m_window != nullptr) return S_OK;
    if (hwndParent == nullptr || rect == nullptr) return E_INVALIDARG;
    RegisterWindowClass();
    // The rectangle holds edges while the window wants a size: left 10 and right 110 give a width
    // of 100.
    m_window = CreateWindowExA(0, kWindowClass, m_caption.c_str(), WS_CHILD | WS_VISIBLE, rect->left, rect->top,
                               rect->right - rect->left, rect->bottom - rect->top, hwndParent, nullptr, nullptr,
                               nullptr);
    if (m_window == nullptr) return E_FAIL;
    // Stored only after creation has succeeded, so messages sent during CreateWindowExA find no
    // control and get default handling. The pointer takes no count; Close clears it before the
    // object goes.
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return S_OK;
  }
  HRESULT GetMiscStatus(DWORD, DWORD* pdwStatus) override {
    // The same flags stand in ControlRegistration in test_server.cpp. Change both together, or the
    // registry and the live object will tell containers different things.
    if (pdwStatus == nullptr) return E_POINTER;
    *pdwStatus = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT;
    return S_OK;
  }
  HRESULT SetExtent(DWORD, SIZE* psizel) override {
    if (psizel == nullptr) return E_POINTER;
    // Only remembers the size. The window is moved and resized by SetObjectRects.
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
    // Before activation and after Close the caller gets a null window together with E_FAIL.
    return m_window != nullptr ? S_OK : E_FAIL;
  }
  HRESULT InPlaceDeactivate() override { return S_OK; }

  // IOleInPlaceActiveObject: the space bar clicks.
  HRESULT TranslateAccelerator(LPMSG msg) override {
    if (msg == nullptr) return E_INVALIDARG;
    // S_FALSE tells the container that the key was not used, so it can go on handling the message.
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_SPACE) return S_FALSE;
    m_events.Fire(DISPID_CLICK, nullptr, 0);
    return S_OK;
  }
  HRESULT OnFrameWindowActivate(BOOL) override { return S_OK; }
  HRESULT OnDocWindowActivate(BOOL) override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  HRESULT SetObjectRects(LPCRECT pos, LPCRECT) override {
    if (pos == nullptr) return E_POINTER;
    if (m_window != nullptr)
      MoveWindow(m_window, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top, TRUE);
    return S_OK;
  }

  // IViewObject2.
  HRESULT Draw(DWORD, LONG, void*, void*, HDC, HDC hdcDraw, LPCRECT bounds, LPCRECT) override {
    // Needs no window of the control's own: it draws into the caller's device context, within the
    // caller's bounds.
    if (hdcDraw == nullptr || bounds == nullptr) return E_INVALIDARG;
    DrawContent(hdcDraw, *bounds);
    return S_OK;
  }
  // IViewObject2 and IOleObject each have a GetExtent, told apart by their parameters. This one
  // passes on to the other, so both report m_extent.
  HRESULT GetExtent(DWORD, LONG, void*, SIZE* lpsizel) override { return GetExtent(0, lpsizel); }

  // IPersistStreamInit.
  HRESULT GetClassID(CLSID* pClassID) override {
    if (pClassID == nullptr) return E_POINTER;
    *pClassID = CLSID_TestControl;
    return S_OK;
  }
  // S_FALSE means unchanged. It is a success code too, so callers must compare with S_OK and not
  // use SUCCEEDED.
  HRESULT IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
  HRESULT Load(LPSTREAM stream) override {
    if (stream == nullptr) return E_POINTER;
    uint32_t length = 0;
    ULONG read = 0;
    // The length comes from the stream, so it is checked before memory is taken for it: a stored
    // length of 5000 is refused here, as the limit is 4096.
    if (FAILED(stream->Read(&length, sizeof length, &read)) || read != sizeof length || length > kMaxCaptionBytes)
      return STG_E_READFAULT;
    // Read into a local string, so a stream that breaks off leaves the present caption as it was.
    std::string caption(length, '\0');
    // An empty caption is valid and has no bytes to read.
    if (length > 0 && (FAILED(stream->Read(caption.data(), length, &read)) || read != length)) return STG_E_READFAULT;
    SetCaption(caption.c_str());
    // Must follow SetCaption, which sets the flag; a control just loaded matches its stream.
    m_dirty = false;
    return S_OK;
  }
  HRESULT Save(LPSTREAM stream, BOOL fClearDirty) override {
    if (stream == nullptr) return E_POINTER;
    const uint32_t length = static_cast<uint32_t>(m_caption.size());
    ULONG written = 0;
    if (FAILED(stream->Write(&length, sizeof length, &written)) ||
        FAILED(stream->Write(m_caption.data(), length, &written)))
      return STG_E_MEDIUMFULL;
    // Reached only when neither write failed, so a failed save leaves the control dirty.
    if (fClearDirty) m_dirty = false;
    return S_OK;
  }
  HRESULT GetSizeMax(ULARGE_INTEGER* pCbSize) override {
    if (pCbSize == nullptr) return E_POINTER;
    // Matches the layout Save writes: the caption "Control" takes 4 + 7 = 11 bytes.
    pCbSize->QuadPart = sizeof(uint32_t) + m_caption.size();
    return S_OK;
  }
  HRESULT InitNew() override {
    SetCaption("Control");
    m_dirty = false;
    return S_OK;
  }

  // IOleControl.
  HRESULT GetControlInfo(CONTROLINFO* pCI) override {
    if (pCI == nullptr) return E_POINTER;
    *pCI = CONTROLINFO{sizeof(CONTROLINFO), nullptr, 0, 0};
    return S_OK;
  }
  HRESULT OnAmbientPropertyChange(DISPID) override { return S_OK; }
  HRESULT FreezeEvents(BOOL bFreeze) override {
    // Freezes nest: after two TRUE calls one FALSE leaves the count at 1 and the control still
    // frozen. A FALSE without a matching TRUE leaves it at 0 and never takes it below.
    m_frozen += bFreeze ? 1 : (m_frozen > 0 ? -1 : 0);
    return S_OK;
  }

  // IProvideClassInfo2.
  HRESULT GetClassInfo(ITypeInfo** ppTI) override {
    if (ppTI != nullptr) *ppTI = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetGUID(DWORD kind, GUID* guid) override {
    if (guid == nullptr) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = DIID_TestControlEvents;
    return S_OK;
  }

  // IQuickActivate: the client site, the event sink and the ambient
  // properties at once.
  HRESULT QuickActivate(QACONTAINER* pQaContainer, QACONTROL* pQaControl) override {
    if (pQaContainer == nullptr || pQaControl == nullptr) return E_POINTER;
    SetClientSite(pQaContainer->pClientSite);
    // Set nowhere else and false at the start, so UserMode reads true only after a quick
    // activation that passed this flag.
    m_userMode = (pQaContainer->dwAmbientFlags & QACONTAINER_USERMODE) != 0;
    GetMiscStatus(DVASPECT_CONTENT, &pQaControl->dwMiscStatus);
    // Stays 0 if the container brings no event sink.
    pQaControl->dwEventCookie = 0;
    if (pQaContainer->pUnkEventSink != nullptr) m_events.Advise(pQaContainer->pUnkEventSink, &pQaControl->dwEventCookie);
    return S_OK;
  }
  HRESULT SetContentExtent(SIZE* pSizel) override { return SetExtent(DVASPECT_CONTENT, pSizel); }
  HRESULT GetContentExtent(SIZE* pSizel) override { return GetExtent(DVASPECT_CONTENT, pSizel); }

  BSTR GetCaption() { return korvane::ole::BstrFromUtf8(m_caption); }
  // VARIANT_TRUE is -1, so a bool converted directly, giving 1, would not compare equal to it.
  VARIANT_BOOL GetUserMode() { return m_userMode ? VARIANT_TRUE : VARIANT_FALSE; }
  void SetCaption(const char* caption) {
    m_caption = caption;
    // Set even if the text is the same as before. Load and InitNew clear it again afterwards.
    m_dirty = true;
    if (m_window != nullptr) {
      SetWindowTextA(m_window, m_caption.c_str());
      // The caption is painted by DrawContent, so changing the window text is not enough; this
      // asks for a new WM_PAINT.
      InvalidateRect(m_window, nullptr, TRUE);
    }
  }

  void DrawContent(HDC dc, const RECT& bounds) {
    HBRUSH ground = CreateSolidBrush(RGB(255, 255, 200));
    FillRect(dc, &bounds, ground);
    DeleteObject(ground);
    // Rectangle fills its inside with the current brush. The null brush leaves only the frame, so
    // the yellow ground stays visible.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    // The caller's device context gets its own brush back. The stock brush is not deleted, unlike
    // the ground brush created above.
    SelectObject(dc, oldBrush);
    // DrawTextA takes a rectangle it may write to, and bounds is constant.
    RECT text = bounds;
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, m_caption.c_str(), static_cast<int>(m_caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

  void Clicked() {
    // Clicks during a freeze are dropped, not kept for later.
    if (m_frozen > 0) return;
    AddRef();  // a sink may let the container close the control meanwhile
    m_events.Fire(DISPID_CLICK, nullptr, 0);
    Release();
  }

 private:
  // Private, so that only Release can end the object. Close runs here for containers that never
  // called it; if it already ran, there is no window or site left to give up.
  ~TestControl() {
    Close(OLECLOSE_NOSAVE);
    korvane::test::ServerObjectDestroyed();
  }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until DoVerb has stored the pointer and again once Close has cleared it.
    auto* control = reinterpret_cast<TestControl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (control != nullptr && message == WM_PAINT) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      RECT client;
      GetClientRect(hwnd, &client);
      control->DrawContent(dc, client);
      EndPaint(hwnd, &paint);
      return 0;
    }
    if (control != nullptr && message == WM_LBUTTONUP) {
      // The control may be deleted by the time this returns, so nothing after it may use the
      // pointer.
      control->Clicked();
      return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  // The window class lives while the library is loaded: its procedure is
  // the library's code.
  struct WindowClass {
    WindowClass() {
      WNDCLASSA description{};
      description.lpfnWndProc = WindowProc;
      description.lpszClassName = kWindowClass;
      RegisterClassA(&description);
    }
    ~WindowClass() { UnregisterClassA(kWindowClass, nullptr); }
  };

  // The static is built on the first activation and only once, so later calls register nothing.
  static void RegisterWindowClass() { static WindowClass windowClass; }

  static const DispatchTable& Table() {
    // The two Caption rows share id 1 and differ in the kind of call, read or write. IDispatch is
    // named in each row because Invoke passes the object as an IDispatch pointer.
    static const DispatchMember kMembers[] = {
        {1, "Caption", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE, &DispatchCall<&TestControl::GetCaption, IDispatch>::Call},
        {1, "Caption", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BSTR, &DispatchCall<&TestControl::SetCaption, IDispatch>::Call},
        {2, "UserMode", DISPATCH_PROPERTYGET, VT_BOOL, VTS_NONE, &DispatchCall<&TestControl::GetUserMode, IDispatch>::Call},
    };
    // The 3 is the number of rows above and has to change with them.
    static const DispatchTable table(kMembers, 3);
    return table;
  }

  std::atomic<ULONG> m_refs{1};
  // Declared before m_container, which is given its address. Members are destroyed in reverse, so
  // the container goes first.
  korvane::ole::ConnectionPoint m_events;
  korvane::ole::ConnectionPointContainer m_container;
  IOleClientSite* m_site = nullptr;
  HWND m_window = nullptr;
  std::string m_caption = "Control";
  // OLE extents are in hundredths of a millimetre, so this is 25.4 by 12.7 mm.
  SIZE m_extent = {2540, 1270};
  bool m_dirty = false;
  int m_frozen = 0;
  bool m_userMode = false;
};

}  // namespace

namespace korvane::test {

HRESULT CreateTestControl(REFIID riid, void** ppv) {
  // The new object starts with a count of 1. A successful QueryInterface makes it 2 and the
  // Release below leaves the caller's 1; if the interface is refused, that Release deletes the
  // object.
  TestControl* control = new TestControl;
  const HRESULT hr = static_cast<IDispatch*>(control)->QueryInterface(riid, ppv);
  static_cast<IDispatch*>(control)->Release();
  return hr;
}

}  // namespace korvane::test
