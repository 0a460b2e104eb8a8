/*
 * Puts a web browser control on a scene canvas, exposing its address, title, border and font as
 * properties and its notifications as events. The object keeps the address. Once its properties
 * are complete, it asks a live host window to navigate, and the host checks the address against
 * the world's origin before the browser gets it. Notifications return through the host's event
 * sink, which turns COM arguments into plain values for the object's Fire methods; these pack them
 * as named variables and send them out through the host again. The host's m_currentAddress decides
 * both whether a request repeats the last one and whether a download event was already passed on.
 */
#include "axl/controls/web_browser_obj.h"

#include "axl/components/web_browser_component.h"
#include "axl/world/axl_module.h"
#include "axl/world/display_mgr.h"
#include "axl/world/world_path_gate.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/event_data.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/int_field.h"
#include "gpk/props/property_context.h"
#include "gpk/props/string_field.h"
#include "gpk/props/variable.h"
#include "platform/afx/module_state.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/ole/ole_exceptions.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/user/window.h"
#include "resources/sharedres/axl.h"
#include "resources/sharedres/axl_actions.h"
#include "resources/sharedres/axl_controls.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/wormhole.h"

using namespace korvane::browser;

namespace {

// One published argument of an event. The Fire methods below write the same names and types out by
// hand, so a change here needs the same change there.
struct EventParam {
  const char* name;
  KeFieldType type;
};

// The object's events, in the order they are published.
struct BrowserEvent {
  // Serves both as the dispatch id the sink listens for and as the id handed to Fire.
  LONG id;
  UINT nameId;
  // Holds at most two arguments. Slots a row leaves out have a null name, so readers must stop at
  // paramCount.
  EventParam params[2];
  int paramCount;
};

// A new event needs a row here, an entry in the event sink map, a handler in the host and a Fire
// method in the object.
constexpr BrowserEvent kBrowserEvents[] = {
    {kEventDownloadBegin, IDS_EVENT_DOWNLOAD_BEGIN, {}, 0},
    {kEventDownloadComplete, IDS_EVENT_DOWNLOAD_COMPLETE, {}, 0},
    {kEventStatusTextChange, IDS_EVENT_STATUS_TEXT_CHANGE, {{"Text", SFString}}, 1},
    {kEventBeforeNavigate2, IDS_EVENT_BEFORE_NAVIGATE2, {{"URL", SFString}}, 1},
    {kEventCommandStateChange, IDS_EVENT_COMMAND_STATE_CHANGE, {{"Command", SFInt}, {"Enable", SFBool}}, 2},
    {kEventDocumentComplete, IDS_EVENT_DOCUMENT_COMPLETE, {{"URL", SFString}}, 1},
    {kEventNavigateComplete2, IDS_EVENT_NAVIGATE_COMPLETE2, {{"URL", SFString}}, 1},
    {kEventNewWindow2, IDS_EVENT_NEW_WINDOW2, {}, 0},
    {kEventOnFullScreen, IDS_EVENT_ON_FULL_SCREEN, {{"FullScreen", SFBool}}, 1},
    {kEventOnMenuBar, IDS_EVENT_ON_MENU_BAR, {{"MenuBar", SFBool}}, 1},
    {kEventOnQuit, IDS_EVENT_ON_QUIT, {}, 0},
    {kEventOnStatusBar, IDS_EVENT_ON_STATUS_BAR, {{"StatusBar", SFBool}}, 1},
    {kEventOnTheaterMode, IDS_EVENT_ON_THEATER_MODE, {{"TheaterMode", SFBool}}, 1},
    {kEventOnToolBar, IDS_EVENT_ON_TOOL_BAR, {{"ToolBar", SFBool}}, 1},
    {kEventOnVisible, IDS_EVENT_ON_VISIBLE, {{"Visible", SFBool}}, 1},
    {kEventProgressChange, IDS_EVENT_PROGRESS_CHANGE, {{"Progress", SFInt}, {"ProgressMax", SFInt}}, 2},
    {kEventPropertyChange, IDS_EVENT_PROPERTY_CHANGE, {{"Property", SFString}}, 1},
    {kEventTitleChange, IDS_EVENT_TITLE_CHANGE, {{"Text", SFString}}, 1},
};

// The result points into the static table, so it stays valid and must not be freed; an id without
// a row gives null.
const BrowserEvent* FindBrowserEvent(LONG id) {
  for (const BrowserEvent& event : kBrowserEvents)
    if (event.id == id) return &event;
  return nullptr;
}

// Appends a built-in variable holding the value; the list holds the only
// reference.
void AppendValue(KcVariableDLP* list, LPCTSTR name, KeFieldType type, KcField* value) {
  auto* variable = new KcVariable(name, true, type);
  variable->SetValue(value);
  list->AddTail(variable);
  // Drops the reference that new gave. This must follow AddTail, or the variable would die before
  // the list held it.
  variable->Release();
}

void AppendText(KcVariableDLP* list, LPCTSTR name, const CString& text) {
  AppendValue(list, name, SFString, new KcSFString(text));
}

void AppendFlag(KcVariableDLP* list, LPCTSTR name, bool flag) { AppendValue(list, name, SFBool, new KcSFBool(flag)); }

// The narrowing to int loses nothing on Windows, where long and int are both 32 bits wide.
void AppendNumber(KcVariableDLP* list, LPCTSTR name, long number) {
  AppendValue(list, name, SFInt, new KcSFInt(static_cast<int>(number)));
}

// A by-reference URL as text; empty when it cannot be one.
CString UrlText(const VARIANT* url) {
  if (url == nullptr) return CString();
  // The browser passes its URL as a variant that may only point at another variant; one such level
  // is unwrapped here.
  const VARIANT* value = url->vt == (VT_BYREF | VT_VARIANT) ? url->pvarVal : url;
  VARIANT text;
  // VariantChangeType clears its destination before writing, so the variant must be initialised
  // first. If the conversion fails it stays empty, and the VariantClear below is still correct.
  VariantInit(&text);
  CString result;
  if (value != nullptr && SUCCEEDED(VariantChangeType(&text, value, 0, VT_BSTR)))
    result = korvane::ole::Utf8FromBstr(text.bstrVal).c_str();
  // Frees the BSTR the conversion allocated; the result already holds its own UTF-8 copy.
  VariantClear(&text);
  return result;
}

}  // namespace

// ------------------------------------------------------------ KcWebBrowser2

IMPLEMENT_DYNCREATE(KcWebBrowser2, KcSiteControlWnd)

CLSID KcWebBrowser2::GetClsid() { return CLSID_WebBrowser; }

// The class name and creation context are ignored, since the class id alone selects the control.
// The class is registered before CreateControl looks it up, and the dispatch is attached last
// because it needs the created control.
BOOL KcWebBrowser2::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                           UINT nID, CCreateContext*) {
  RegisterWebBrowserClass();
  if (!CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID)) return FALSE;
  return AttachDispatch();
}

void KcWebBrowser2::Navigate(LPCTSTR url, VARIANT* flags, VARIANT* targetFrameName, VARIANT* postData,
                             VARIANT* headers) {
  // The adjacent literals join into one zero-terminated list of type bytes, which InvokeHelper
  // walks to read its variable arguments. Their order and number must match the five arguments
  // passed below.
  static const BYTE params[] = VTS_BSTR VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT;
  m_control.InvokeHelper(kDispNavigate, DISPATCH_METHOD, VT_EMPTY, nullptr, params, url, flags, targetFrameName,
                         postData, headers);
}

CString KcWebBrowser2::GetLocationURL() {
  CString location;
  // With VT_BSTR, the MFC helper expects a pointer to a CString and converts the returned string
  // into it.
  m_control.GetProperty(kDispLocationURL, VT_BSTR, &location);
  return location;
}

// -------------------------------------------------------- KcWebBrowserHost

BEGIN_MESSAGE_MAP(KcWebBrowserHost, KcControlHostWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(KcWebBrowserHost, KcControlHostWnd)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventDownloadBegin, OnDownloadBegin, VTS_NONE)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventDownloadComplete, OnDownloadComplete, VTS_NONE)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventStatusTextChange, OnStatusTextChange, VTS_BSTR)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventBeforeNavigate2, OnBeforeNavigate2,
         VTS_DISPATCH VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PBOOL)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventCommandStateChange, OnCommandStateChange,
         VTS_I4 VTS_BOOL)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventDocumentComplete, OnDocumentComplete,
         VTS_DISPATCH VTS_PVARIANT)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventNavigateComplete2, OnNavigateComplete2,
         VTS_DISPATCH VTS_PVARIANT)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventNewWindow2, OnNewWindow2, VTS_PDISPATCH VTS_PBOOL)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventOnFullScreen, OnFullScreen, VTS_BOOL)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventOnMenuBar, OnMenuBar, VTS_BOOL)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventOnQuit, OnQuit, VTS_NONE)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventOnStatusBar, OnStatusBar, VTS_BOOL)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventOnTheaterMode, OnTheaterMode, VTS_BOOL)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventOnToolBar, OnToolBar, VTS_BOOL)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventOnVisible, OnVisible, VTS_BOOL)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventProgressChange, OnProgressChange, VTS_I4 VTS_I4)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventPropertyChange, OnPropertyChange, VTS_BSTR)
ON_EVENT(KcWebBrowserHost, KcWebBrowserHost::kControlId, kEventTitleChange, OnTitleChange, VTS_BSTR)
END_EVENTSINK_MAP()

KcWebBrowserHost::KcWebBrowserHost(KcWebBrowserObj* owner) : KcControlHostWnd(owner, kTemplateId) {}

int KcWebBrowserHost::OnCreate(LPCREATESTRUCT lpcs) {
  // The template names the component by class id: the class must be known.
  RegisterWebBrowserClass();
  // The base class runs first because AttachToSite looks for the control under kControlId.
  // Returning -1 from here makes Windows abandon the window.
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  // A new component has loaded nothing, so the state of an earlier window is cleared; otherwise
  // the first Navigate could take the address for a repeat and do nothing.
  m_currentAddress.Empty();
  m_downloadBeginMark.Empty();
  m_downloadCompleteMark.Empty();
  m_statusText.Empty();
  return m_browser.AttachToSite(kControlId, this) ? 0 : -1;
}

void KcWebBrowserHost::OnDestroy() {
  // The wrapper lets the component go before the container closes it.
  m_browser.DetachFromSite();
  KcControlHostWnd::OnDestroy();
}

// Gives null when there is no site object or it is of another type, which is why the callers test
// the result.
KcWebBrowserObj* KcWebBrowserHost::GetBrowserObj() const { return dynamic_cast<KcWebBrowserObj*>(GetSiteObj()); }

void KcWebBrowserHost::OnFailToLoadControls() {
  if (KcControlObj* object = GetSiteObj()) object->OnControlError(LoadAxlString(IDS_ERR_BROWSER_NOT_LOADED));
}

// Both Navigate and OnBeforeNavigate2 ask here, so requests by the object and links followed in
// the page obey one rule. A refusal is reported here, and callers need not report it again.
bool KcWebBrowserHost::IsAddressAllowed(const CString& address) {
  KcControlObj* object = GetSiteObj();
  KcDisplayMgr* display = object != nullptr ? object->GetDisplayMgr() : nullptr;
  // Without an object or display to ask, the world counts as one from the web, not as one from
  // this machine.
  const KeWorldOrigin origin = display != nullptr ? display->GetWorldOrigin() : WebWorld;
  const KcWorldPathGate::KeKind kind = KcWorldPathGate::Check(address, origin);
  if (kind == KcWorldPathGate::Blank || kind == KcWorldPathGate::WebAddress || kind == KcWorldPathGate::LocalFile)
    return true;
  ReportFailedContentLoad(address, nullptr);
  return false;
}

// Opens the object's address. True means that the page was requested or is already the current
// one; false means that there was no object or window, or that the address was refused or failed.
bool KcWebBrowserHost::Navigate() {
  KcWebBrowserObj* object = GetBrowserObj();
  if (object == nullptr || m_browser.GetSafeHwnd() == nullptr) return false;
  CString address;
  object->GetAddress(address);
  try {
    // An empty address adopts the page the browser already shows: with the browser at about:blank,
    // the object's address becomes about:blank too. If the browser has no location either, the
    // failure is reported and the current address forgotten.
    if (address.IsEmpty()) {
      const CString location = m_browser.GetLocationURL();
      if (location.IsEmpty()) {
        m_browser.Navigate("");
        ReportFailedContentLoad(CString(), nullptr);
        m_currentAddress.Empty();
        return false;
      }
      object->SetAddress(location);
      address = location;
    }
    // The object calls this each time its properties complete. Without this test, a change of
    // width alone would load the page again.
    if (address == m_currentAddress) return true;
    if (!IsAddressAllowed(address)) return false;
    // The address is recorded and the marks are cleared before the browser is called, because its
    // events may arrive during that call and are compared with these values.
    m_currentAddress = address;
    m_downloadBeginMark.Empty();
    m_downloadCompleteMark.Empty();
    // Lifts a refusal left over from an earlier click, which would otherwise make
    // OnBeforeNavigate2 cancel this request.
    m_navigationAllowed = true;
    m_browser.Navigate(address);
    return true;
  } catch (COleDispatchException* e) {
    // The text belongs to the exception, so it is copied before Delete. This handler must also
    // stand before the CException one, which would catch the same exception without its
    // description.
    const CString description = e->m_strDescription;
    e->Delete();
    ReportFailedContentLoad(address, &description);
  } catch (CException* e) {
    e->Delete();
    ReportFailedContentLoad(address, nullptr);
  }
  return false;
}

// Metafiles go to the base class unchanged, printers get the page moved and clipped to the
// control's place, and other device contexts get nothing from here.
void KcWebBrowserHost::PaintChildWindows(HWND window, CDC* dc, CPoint point) {
  KcControlObj* object = GetSiteObj();
  if (window == nullptr || !::IsWindow(window) || dc == nullptr || object == nullptr) return;
  const KcControlObj::KeDCTypesEnum type = object->GetDCType(dc);
  if (type == KcDrawContext::MetafileDC) {
    KcControlHostWnd::PaintChildWindows(window, dc, point);
    return;
  }
  if (type != KcDrawContext::PrinterDC) return;
  // The page shows at the control's place on the printed canvas.
  CRect client;
  object->GetClientRect(client);
  // A sunken border shifts the whole area inwards and keeps its size: with a border of 2, an area
  // from (0,0) to (200,100) becomes (2,2) to (202,102).
  if (object->GetBorderType() == KcControlObj::SunkenBorder) {
    int unitX = 1, unitY = 1, borderX = 0, borderY = 0;
    object->GetBorderSize(unitX, unitY, borderX, borderY);
    client.OffsetRect(borderX, borderY);
  }
  // The saved state covers both the clip region and the origin, so RestoreDC undoes the two
  // changes below for whatever is drawn next.
  const int saved = dc->SaveDC();
  // The clip is set before the origin moves, because the rectangle is given in the coordinates of
  // the unmoved context.
  dc->IntersectClipRect(&client);
  // A negative window origin moves drawing right and down: with client.left at 40 and an origin of
  // 0, the origin becomes -40 and x = 0 lands where 40 was.
  dc->OffsetWindowOrg(-client.left, -client.top);
  KcControlHostWnd::PaintChildWindows(window, dc, point);
  dc->RestoreDC(saved);
}

void KcWebBrowserHost::OnDownloadBegin() {
  KcWebBrowserObj* object = GetBrowserObj();
  // A page can start many downloads, but only the first one per navigation is passed on. After
  // Navigate the mark is empty and differs from the address, so the event fires and the mark takes
  // the address; later ones match and are dropped.
  if (object == nullptr || m_currentAddress == m_downloadBeginMark) return;
  m_downloadBeginMark = m_currentAddress;
  object->FireDownloadBegin();
}

void KcWebBrowserHost::OnDownloadComplete() {
  KcWebBrowserObj* object = GetBrowserObj();
  // Works like OnDownloadBegin but with its own mark, so one begin and one complete can each get
  // through for the same address.
  if (object == nullptr || m_currentAddress == m_downloadCompleteMark) return;
  m_downloadCompleteMark = m_currentAddress;
  object->FireDownloadComplete();
}

void KcWebBrowserHost::OnStatusTextChange(LPCTSTR text) {
  KcWebBrowserObj* object = GetBrowserObj();
  const CString status(text != nullptr ? text : "");
  // The browser may repeat the same status text; only a change goes further. A null text counts as
  // empty.
  if (object == nullptr || status == m_statusText) return;
  m_statusText = status;
  // An empty text still fires the event, so listeners learn that the status was cleared, but the
  // object's own handler is skipped.
  if (!status.IsEmpty()) object->OnStatusTextChange(status);
  object->FireStatusTextChange(status);
}

void KcWebBrowserHost::OnBeforeNavigate2(LPDISPATCH, VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*,
                                         VARIANT_BOOL* cancel) {
  KcWebBrowserObj* object = GetBrowserObj();
  if (object == nullptr) return;
  const CString address = UrlText(url);
  // A click a wormhole took, or an address the world may not open, starts
  // nothing.
  const bool allowed = m_navigationAllowed && IsAddressAllowed(address);
  // A refusal holds for one navigation only, so the flag is set back whatever the outcome. When
  // the flag was false the address was not checked at all, so a click taken by a wormhole reports
  // no failed load.
  m_navigationAllowed = true;
  if (!allowed) {
    // This output argument is what stops the browser. The object's event is not fired for a
    // cancelled navigation.
    if (cancel != nullptr) *cancel = VARIANT_TRUE;
    return;
  }
  object->FireBeforeNavigate2(address);
}

// This and the similar handlers below only forward to the object, if there is one; comparing with
// FALSE turns any nonzero BOOL into true.
void KcWebBrowserHost::OnCommandStateChange(long command, BOOL enable) {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FireCommandStateChange2(command, enable != FALSE);
}

// The first argument, which tells a frame from the top page, is ignored, so a page with frames can
// fire this event several times.
void KcWebBrowserHost::OnDocumentComplete(LPDISPATCH, VARIANT* url) {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FireDocumentComplete(UrlText(url));
}

void KcWebBrowserHost::OnNavigateComplete2(LPDISPATCH, VARIANT* url) {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FireNavigateComplete2(UrlText(url));
}

// Neither output argument is written, so the event only informs and the browser's own handling of
// new windows stands.
void KcWebBrowserHost::OnNewWindow2(LPDISPATCH*, VARIANT_BOOL*) {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FireNewWindow2();
}

void KcWebBrowserHost::OnFullScreen(BOOL flag) {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FireOnFullScreen(flag != FALSE);
}

void KcWebBrowserHost::OnMenuBar(BOOL flag) {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FireOnMenuBar(flag != FALSE);
}

void KcWebBrowserHost::OnQuit() {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FireOnQuit();
}

void KcWebBrowserHost::OnStatusBar(BOOL flag) {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FireOnStatusBar(flag != FALSE);
}

void KcWebBrowserHost::OnTheaterMode(BOOL flag) {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FireOnTheaterMode(flag != FALSE);
}

void KcWebBrowserHost::OnToolBar(BOOL flag) {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FireOnToolBar(flag != FALSE);
}

void KcWebBrowserHost::OnVisible(BOOL flag) {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FireOnVisible(flag != FALSE);
}

// Both numbers are passed on unscaled. The browser sends -1 as progress when it has finished, so
// the pair is not always a fraction.
void KcWebBrowserHost::OnProgressChange(long progress, long progressMax) {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FireProgressChange(progress, progressMax);
}

void KcWebBrowserHost::OnPropertyChange(LPCTSTR property) {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FirePropertyChange(property != nullptr ? property : "");
}

void KcWebBrowserHost::OnTitleChange(LPCTSTR text) {
  if (KcWebBrowserObj* object = GetBrowserObj()) object->FireTitleChange(text != nullptr ? text : "");
}

// --------------------------------------------------------- KcWebBrowserObj

KcWebBrowserObj::KcWebBrowserObj(const CString& name, KcGraphicCanvas* canvas)
    : KcControlObj(name, canvas, TabbedBorder) {
  // The start page is set here for each object, including the temporary one in GetPropertySet, so
  // it also becomes the published default of the address property.
  SetAddress(GetDefaultStartPage());
}

KcControlHostWnd* KcWebBrowserObj::CreateHostWnd() { return new KcWebBrowserHost(this); }

KcWebBrowserHost* KcWebBrowserObj::GetBrowserHost() const {
  return dynamic_cast<KcWebBrowserHost*>(GetControlHostWnd());
}

CString KcWebBrowserObj::GetDefaultStartPage() {
  // Remains the answer when the key or value is missing, has another type, is empty or does not
  // fit the buffer.
  CString page = "about:blank";
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvane\\Axl", 0, KEY_READ, &key) != ERROR_SUCCESS) return page;
  char value[2048] = {};
  // One byte is held back from the zero-filled buffer, because the registry may store a string
  // without its terminator. At most 2047 bytes are read, and a zero always follows them.
  DWORD type = 0, size = sizeof value - 1;
  if (RegQueryValueExA(key, "WebBrowserStartPage", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
          ERROR_SUCCESS &&
      type == REG_SZ && value[0] != '\0')
    page = value;
  RegCloseKey(key);
  return page;
}

bool KcWebBrowserObj::SetAddress(const CString& address) {
  // Loaded once, on the first call. Text that matches it exactly, case included, empties the
  // address and counts as success; a later Navigate then adopts the page the browser shows.
  static const CString null = LoadAxlString(IDS_NULL_VALUE);
  if (address == null) {
    m_address.SetValue(CString());
    return true;
  }
  // "about:blank" opens nothing and is no path: the field keeps it as text.
  if (address.CompareNoCase("about:blank") == 0) return m_address.KcSFString::SetValue(address);
  return m_address.SetValue(address);
}

KiClassInfo* KcWebBrowserObj::GetClassInfoStatic() { return TClassInfoCache<KcWebBrowserObj>::Instance(); }

void KcWebBrowserObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_ADDRESS, AddressDispId, SFPath, VT_LPSTR},
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
      {IDS_PROP_BORDER_TYPE, BorderTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_WINDOW_TITLE, TitleDispId, SFString, VT_LPSTR},
  };
  // A nameless object without a canvas is built just to read the default values from it.
  auto* browser = new KcWebBrowserObj(CString(), nullptr);
  // These properties are read through getters, so local fields carry their values into the list.
  KcSFBool visible(browser->Visible());
  KcSFEnum borderType(browser->GetBorderType());
  GetBorderEnumValues(&borderType, true);
  KcSFString title(browser->GetTitle());
  KcFieldVector fields;
  // The fields stand in the same order as the rows above. A new property needs a row, a field at
  // the same position and a higher count.
  fields.SetFields(7, &browser->m_address, &browser->m_location, &browser->m_width, &browser->m_height, &visible,
                   &borderType, &title);
  LoadPropertyData(kRows, fields, list);
  GetFontPropertySet(list, browser->GetFontObj(), FontDispId, LoadGpkString(IDS_PROP_WINDOW_FONT));
  // Released only now, because the field list and the font group above use members of this object.
  browser->Release();
}

bool KcWebBrowserObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

// Each case that reads a value names the type it expects first. Returning true means the value was
// taken; a break leads to the shared bad-type report at the end. With a null context a failure
// shows only in the result.
bool KcWebBrowserObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                    KcFieldVariant& value) {
  KeFieldType expected = SFFloat;
  switch (dispId) {
    case AddressDispId: {
      expected = SFPath;
      CString path;
      // Accepts a path or plain text, since an address may be either.
      if (!value.GetPath(path) && !value.GetString(path)) break;
      SetAddress(path);
      return true;
    }
    case LocationDispId: {
      expected = SFVec2;
      KcWPoint point;
      if (!value.GetPoint(point)) break;
      SetLocation(point);
      return true;
    }
    case WidthDispId:
    // One helper serves both sizes; the last argument is true for the width and false for the
    // height.
    case HeightDispId: return SetClippedSize(context, identifier, dispId, value, dispId == WidthDispId);
    case TitleDispId: {
      expected = SFString;
      CString text;
      if (!value.GetString(text)) break;
      SetTitle(text);
      return true;
    }
    case BorderTypeDispId: {
      expected = SFEnum;
      int kind = 0;
      // A number that SetBorderType rejects is reported in the same way as a value that is no
      // number.
      if (!value.GetInt(kind) || !SetBorderType(kind)) break;
      return true;
    }
    case VisibleDispId: {
      expected = SFBool;
      bool flag = false;
      if (!value.GetBoolean(flag)) break;
      SetVisibility(flag);
      return true;
    }
    case FontDispId:
      // A group is set through its members.
      expected = CFInterface;
      break;
    default:
      // Returns at once, so that an unknown property is not also reported as a value of the wrong
      // type.
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
  if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return false;
}

bool KcWebBrowserObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    // Comes from the field, not from the browser, so a link followed inside the page does not show
    // here.
    case AddressDispId: value.SetString(m_address.GetValue()); return true;
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case HeightDispId: value.SetFloat(GetHeight()); return true;
    case TitleDispId: value.SetString(GetTitle()); return true;
    case BorderTypeDispId: value.SetEnum(GetBorderType()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case FontDispId: value.SetPropertyTarget(GetFontObj()); return true;
    default: return false;
  }
}

// The font is the only property that is itself a group with members; other ids give null.
KcPropertyTarget* KcWebBrowserObj::GetPropertyInterface(LONG dispId) {
  return dispId == FontDispId ? GetFontObj() : nullptr;
}

// The font is begun after the base class and completed before it, so its update is nested inside
// the control's own.
void KcWebBrowserObj::OnPropertiesBegin(KcPropertyContext* context) {
  KcControlObj::OnPropertiesBegin(context);
  GetFontObj()->OnPropertiesBegin(context);
}

void KcWebBrowserObj::OnPropertiesComplete(KcPropertyContext* context) {
  GetFontObj()->OnPropertiesComplete(context);
  KcControlObj::OnPropertiesComplete(context);
  // Only a world from this machine may name a file; only then is an empty
  // one worth a warning.
  const CString address = m_address.GetValue();
  KcDisplayMgr* display = GetDisplayMgr();
  const KeWorldOrigin origin = display != nullptr ? display->GetWorldOrigin() : WebWorld;
  // Check returns LocalFile only when the origin allows one, so a refused path is not looked up on
  // disk here.
  if (KcWorldPathGate::Check(address, origin) == KcWorldPathGate::LocalFile &&
      KcWorldPathGate::IsEmptyLocalFile(KcWorldPathGate::LocalPathOf(address))) {
    CString warning;
    warning.Format(LoadAxlString(IDS_WARN_EMPTY_BROWSER_FILE), static_cast<LPCTSTR>(address));
    if (context != nullptr) context->ReportWarning(warning);
    // The start page replaces the empty file even when there is no context to warn, and the
    // Navigate below then opens it.
    SetAddress(GetDefaultStartPage());
  }
  KcWebBrowserHost* host = GetBrowserHost();
  // Without a live host the address is only stored.
  if (host != nullptr && host->IsLive()) host->Navigate();
}

bool KcWebBrowserObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  for (const BrowserEvent& event : kBrowserEvents) ids.Add(static_cast<DWORD>(event.id));
  return true;
}

// An unknown id fails silently, while a known event whose name is missing from the resources also
// shows a message box with the resource number.
bool KcWebBrowserObj::ClassObjectGetEventName(LONG id, CString& name) {
  const BrowserEvent* event = FindBrowserEvent(id);
  if (event == nullptr) return false;
  name = LoadAxlString(event->nameId);
  if (!name.IsEmpty()) return true;
  CString message;
  message.Format(LoadAxlString(IDS_ERR_STRING_NOT_LOADED), static_cast<int>(event->nameId));
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK);
  return false;
}

bool KcWebBrowserObj::ClassObjectGetEventParams(LONG id, KcVariableDLP* params) {
  const BrowserEvent* event = FindBrowserEvent(id);
  if (event == nullptr) return false;
  // A null list only asks whether the event exists.
  if (params == nullptr) return true;
  for (int i = 0; i < event->paramCount; ++i) {
    auto* variable = new KcVariable(event->params[i].name, true, event->params[i].type);
    params->AddTail(variable);
    variable->Release();
  }
  return true;
}

// Events leave through the host, so without one they are dropped. Event data is made only when
// there are parameters; otherwise null is passed. The parameter list lives on the caller's stack
// and ends with the calling Fire method.
void KcWebBrowserObj::Fire(LONG dispId, KcVariableDLP* parameters) {
  if (KcWebBrowserHost* host = GetBrowserHost())
    host->GenerateEvent(CustomEvent, dispId, parameters != nullptr ? new KcCustomEventData(parameters) : nullptr);
}

void KcWebBrowserObj::FireDownloadBegin() { Fire(kEventDownloadBegin); }
void KcWebBrowserObj::FireDownloadComplete() { Fire(kEventDownloadComplete); }
void KcWebBrowserObj::FireNewWindow2() { Fire(kEventNewWindow2); }
void KcWebBrowserObj::FireOnQuit() { Fire(kEventOnQuit); }

// The variable's name and type repeat the event's row in kBrowserEvents, as they do in the Fire
// methods below.
void KcWebBrowserObj::FireStatusTextChange(const CString& text) {
  KcVariableDLP parameters;
  AppendText(&parameters, "Text", text);
  Fire(kEventStatusTextChange, &parameters);
}

void KcWebBrowserObj::FireBeforeNavigate2(const CString& url) {
  KcVariableDLP parameters;
  AppendText(&parameters, "URL", url);
  Fire(kEventBeforeNavigate2, &parameters);
}

// The variables are added in the order of the table row, Command before Enable.
void KcWebBrowserObj::FireCommandStateChange2(long command, bool enable) {
  KcVariableDLP parameters;
  AppendNumber(&parameters, "Command", command);
  AppendFlag(&parameters, "Enable", enable);
  Fire(kEventCommandStateChange, &parameters);
}

void KcWebBrowserObj::FireDocumentComplete(const CString& url) {
  KcVariableDLP parameters;
  AppendText(&parameters, "URL", url);
  Fire(kEventDocumentComplete, &parameters);
}

void KcWebBrowserObj::FireNavigateComplete2(const CString& url) {
  KcVariableDLP parameters;
  AppendText(&parameters, "URL", url);
  Fire(kEventNavigateComplete2, &parameters);
}

void KcWebBrowserObj::FireOnFullScreen(bool flag) {
  KcVariableDLP parameters;
  AppendFlag(&parameters, "FullScreen", flag);
  Fire(kEventOnFullScreen, &parameters);
}

void KcWebBrowserObj::FireOnMenuBar(bool flag) {
  KcVariableDLP parameters;
  AppendFlag(&parameters, "MenuBar", flag);
  Fire(kEventOnMenuBar, &parameters);
}

void KcWebBrowserObj::FireOnStatusBar(bool flag) {
  KcVariableDLP parameters;
  AppendFlag(&parameters, "StatusBar", flag);
  Fire(kEventOnStatusBar, &parameters);
}

void KcWebBrowserObj::FireOnTheaterMode(bool flag) {
  KcVariableDLP parameters;
  AppendFlag(&parameters, "TheaterMode", flag);
  Fire(kEventOnTheaterMode, &parameters);
}

void KcWebBrowserObj::FireOnToolBar(bool flag) {
  KcVariableDLP parameters;
  AppendFlag(&parameters, "ToolBar", flag);
  Fire(kEventOnToolBar, &parameters);
}

void KcWebBrowserObj::FireOnVisible(bool flag) {
  KcVariableDLP parameters;
  AppendFlag(&parameters, "Visible", flag);
  Fire(kEventOnVisible, &parameters);
}

void KcWebBrowserObj::FireProgressChange(long progress, long progressMax) {
  KcVariableDLP parameters;
  AppendNumber(&parameters, "Progress", progress);
  AppendNumber(&parameters, "ProgressMax", progressMax);
  Fire(kEventProgressChange, &parameters);
}

void KcWebBrowserObj::FirePropertyChange(const CString& property) {
  KcVariableDLP parameters;
  AppendText(&parameters, "Property", property);
  Fire(kEventPropertyChange, &parameters);
}

void KcWebBrowserObj::FireTitleChange(const CString& text) {
  KcVariableDLP parameters;
  AppendText(&parameters, "Text", text);
  Fire(kEventTitleChange, &parameters);
}

// Chooses between normal drawing by the base class and Print, which puts the page itself on the
// output.
void KcWebBrowserObj::PerformDraw(KcDrawContext* dc) {
  if (dc == nullptr) return;
  const KcDrawContext::KeDCTypeEnums type = dc->GetDCType();
  // Metafiles are printed at once, without asking PreDrawControl first.
  if (type == KcDrawContext::MetafileDC) {
    Print(dc);
    return;
  }
  if (!PreDrawControl(dc)) return;
  const KcGraphicCanvas* canvas = GetCanvas();
  // A missing canvas counts as not printing.
  const bool printing = canvas != nullptr && canvas->IsPrinting();
  // A paint context always draws normally, even while the canvas prints, and a printer context
  // always prints. Any other kind follows the canvas: it draws normally until IsPrinting is true
  // and prints from then on.
  if (type == KcDrawContext::PaintDC || (!printing && type != KcDrawContext::PrinterDC))
    KcControlObj::PerformDraw(dc);
  else
    Print(dc);
}
