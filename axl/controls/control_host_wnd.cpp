/*
 * Gives an outside control a window on the canvas: the window fills itself from a dialog template,
 * keeps its child at its own size and reports resizing, errors and destruction to the control
 * object behind it. Component events are turned into records, posted to the window itself and
 * delivered to the event owner when the message arrives. A list of the posted records lets those
 * still waiting be freed when the window goes. Tab movement between sibling hosts and drawing a
 * component into a given device context are handled here too.
 */
#include "axl/controls/control_host_wnd.h"

#include <algorithm>
#include <new>
#include <optional>

#include "axl/components/interface_ptr.h"
#include "axl/controls/control_obj.h"
#include "axl/world/axl_module.h"
#include "axl/world/display_mgr.h"
#include "axl/world/execution_obj.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/event_data.h"
#include "gpk/props/event_info.h"
#include "gpk/props/variable.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/window_geometry.h"
#include "resources/sharedres/axl_controls.h"
#include "resources/sharedres/axl_world.h"

// The kControlEventMessage entry is the receiving end of PostControlEvent; without it, records
// would wait in the list until the window is destroyed.
BEGIN_MESSAGE_MAP(KcControlHostWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_DRAWITEM()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(KcControlHostWnd::kControlEventMessage, OnControlEvent)
END_MESSAGE_MAP()

KcControlHostWnd::KcControlHostWnd(KcControlObj* site, UINT dialogResourceId)
    : m_dialogResourceId(dialogResourceId), m_site(site) {}

// Destroying the window here lets OnDestroy run while the object is still a KcControlHostWnd; from
// a base destructor this class's handlers would no longer be reached. The second clean-up covers a
// host without a window and finds an empty list otherwise.
KcControlHostWnd::~KcControlHostWnd() {
  if (IsLive()) DestroyWindow();
  FreePendingEvents();
}

// ---------------------------------------------------------- canvas control

ULONG KcControlHostWnd::AddRef() { return m_site != nullptr ? m_site->AddRef() : 1; }
// The window has no count of its own: references go to the control object. Without a site the
// answer is a constant 1 and nothing is counted.
ULONG KcControlHostWnd::Release() { return m_site != nullptr ? m_site->Release() : 1; }

// Without a site the caller's box is left as it was.
void KcControlHostWnd::GetWindowCanvasRect(KcWBox* box) const {
  if (box != nullptr && m_site != nullptr) m_site->GetWindowRect(*box);
}

bool KcControlHostWnd::CreateCanvasControl() { return m_site != nullptr && m_site->CreateControl(); }

// Goes through window destruction, so OnDestroy does the unhooking, the freeing of events and the
// report to the site.
void KcControlHostWnd::RemoveCanvasControl() {
  if (IsLive()) DestroyWindow();
}

void KcControlHostWnd::CreationDenied() {
  if (m_site != nullptr) m_site->OnCreateDenied();
}

// ------------------------------------------------------------ the window

int KcControlHostWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // The control object stays while its components are made.
  AddRef();
  // Controls are loaded only after the base has succeeded, and a template id of 0 makes a bare
  // host without any.
  int result = CWnd::OnCreate(lpCreateStruct);
  if (result == 0 && m_dialogResourceId != 0 && !InitHostWnd(m_dialogResourceId)) {
    // The site is told before the -1 goes back, which makes Windows destroy the window and fail
    // its creation.
    OnFailToLoadControls();
    result = -1;
  }
  // Balances the AddRef above on both paths. It may give up the last reference, so no member may
  // be used after it; the result is already in a local.
  Release();
  return result;
}

bool KcControlHostWnd::InitHostWnd(UINT resourceId) {
  LPCTSTR name = MAKEINTRESOURCE(resourceId);
  // The module found here has to serve the loading and measuring too, since a resource handle
  // belongs to its module.
  HINSTANCE module = AfxFindResourceHandle(name, RT_DIALOG);
  HRSRC resource = ::FindResourceA(module, name, RT_DIALOG);
  if (resource == nullptr) return false;
  // Resource memory stays valid while the module is loaded, so there is nothing to free.
  const void* data = ::LockResource(::LoadResource(module, resource));
  if (data == nullptr) return false;
  return LoadControls(name, data, ::SizeofResource(module, resource));
}

bool KcControlHostWnd::LoadControls(LPCTSTR resourceName, const void* dialogTemplate, size_t size) {
  COccManager* manager = AfxGetOccManager();
  if (manager == nullptr) return false;
  const std::optional<korvane::user::DialogTemplate> dialog = korvane::user::ReadDialogTemplate(dialogTemplate, size);
  // Data that cannot be read as a template is refused before the manager prepares anything.
  if (!dialog) return false;
  AFX_OCC_DIALOG_INFO info;
  if (!manager->PreCreateDialog(&info, *dialog)) return false;
  const BOOL created = manager->CreateDlgControls(this, resourceName, &info);
  // Runs whether or not the controls were made, as the counterpart of the PreCreateDialog call
  // that succeeded above; only then is the outcome reported.
  manager->PostCreateDialog(&info);
  return created != FALSE;
}

void KcControlHostWnd::OnFailToLoadControls() {
  if (m_site != nullptr) m_site->OnControlError(LoadAxlString(IDS_ERR_COMPONENT_NOT_LOADED));
}

void KcControlHostWnd::ReportFailedContentLoad(const CString& path, const CString* description) {
  if (m_site == nullptr) return;
  try {
    CString text;
    text.Format(LoadAxlString(IDS_ERR_FAILED_TO_LOAD), static_cast<LPCTSTR>(path));
    // A description "bad file" is added to the message as " - bad file"; a null or empty one adds
    // nothing, so no dash is left hanging.
    if (description != nullptr && !description->IsEmpty()) text += " - " + *description;
    m_site->OnControlError(text);
  } catch (CMemoryException* e) {
    // An MFC exception caught by pointer has to be deleted by its handler. The display manager
    // then reports the shortage, since the message text could not be built.
    e->Delete();
    if (KcDisplayMgr* display = m_site->GetDisplayMgr()) display->ReportOutOfMemory();
  }
}

void KcControlHostWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // Only the top child is resized, to fill the host. The site is told afterwards, so that it finds
  // the control at its new size.
  if (CWnd* child = GetWindow(GW_CHILD))
    child->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_site != nullptr) m_site->OnControlResize();
}

BOOL KcControlHostWnd::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, RGB(192, 192, 192));
  // TRUE tells Windows that the background is done.
  return TRUE;
}

// The validation is needed even though nothing is drawn: without it Windows would keep sending
// WM_PAINT for the same area.
void KcControlHostWnd::OnPaint() {
  // The child control covers the host.
  ValidateRect(nullptr);
}

void KcControlHostWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  // Windows sends owner-draw requests to the parent of the drawn control, so the host hands them
  // down to the control before the base handling.
  if (CWnd* control = GetControlWnd(); control != nullptr && control->GetSafeHwnd() != nullptr)
    control->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(nIDCtl), reinterpret_cast<LPARAM>(lpDrawItemStruct));
  CWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void KcControlHostWnd::OnDestroy() {
  // The hook comes off while the window still has its handle.
  UninstallHook();
  CWnd::OnDestroy();
  // Events posted to this window never arrive now.
  FreePendingEvents();
  // The site hears of it last, when the hook and the waiting events are already gone.
  if (m_site != nullptr) m_site->OnWindowDestroyed();
}

LRESULT KcControlHostWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  KcGraphicCanvas* canvas = m_site != nullptr ? m_site->GetCanvas() : nullptr;
  // The canvas sees the message before this window's handlers, and one it takes ends here with 0.
  // If it took a kControlEventMessage, that record would stay in the list until the window is
  // destroyed.
  if (canvas != nullptr && canvas->FilterChildMessage(m_hWnd, message, wParam, lParam)) return 0;
  return CWnd::WindowProc(message, wParam, lParam);
}

void KcControlHostWnd::OnChildPropertyChange(LONG dispId) {
  if (m_site != nullptr) m_site->OnPropertyChange(dispId);
}

// A host has a single hook object, and input of the hooked window goes to the canvas of this
// host's site.
bool KcControlHostWnd::InstallHook(CWnd* window) {
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return false;
  return m_hook.Install(window, m_site);
}

void KcControlHostWnd::UninstallHook() { m_hook.Install(nullptr); }

// ----------------------------------------------------------- navigation

bool KcControlHostWnd::IsTabStop() const {
  // Visibility is asked of the host but enablement of the control inside it, so either a hidden
  // host or a disabled control is skipped by Tab.
  if (m_hWnd == nullptr || !IsWindowVisible()) return false;
  CWnd* control = GetControlWnd();
  return control != nullptr && control->GetSafeHwnd() != nullptr && control->IsWindowEnabled();
}

void KcControlHostWnd::GetTabStopWindowList(CWnd* parent, TPtrList<KcControlHostWnd>* list) {
  if (parent == nullptr || list == nullptr || parent->GetSafeHwnd() == nullptr) return;
  // A new child goes below its older siblings, so from the top of the Z
  // order down the hosts come in the order they were made.
  for (CWnd* child = parent->GetTopWindow(); child != nullptr; child = child->GetNextWindow(GW_HWNDNEXT)) {
    // FromHandlePermanent makes no temporary wrapper, so children without a lasting object give
    // null and are passed over, as are windows of other classes.
    auto* host = dynamic_cast<KcControlHostWnd*>(CWnd::FromHandlePermanent(child->GetSafeHwnd()));
    if (host != nullptr && host->IsTabStop()) list->AddTail(host);
  }
}

// True means that the key is used up. Only presses of Tab and Escape are taken; their releases and
// other keys go on as usual.
bool KcControlHostWnd::FilterNavigationMessage(UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_KEYDOWN || (wParam != VK_TAB && wParam != VK_ESCAPE)) return false;
  CWnd* parent = GetParent();
  // Without a parent there is nowhere to move the focus, but the key is still swallowed.
  if (parent == nullptr) return true;
  if (wParam == VK_ESCAPE) {
    parent->SetFocus();
    return true;
  }
  TPtrList<KcControlHostWnd> hosts;
  GetTabStopWindowList(parent, &hosts);
  POSITION mine = nullptr;
  for (POSITION position = hosts.GetHeadPosition(); position != nullptr; hosts.GetNext(position)) {
    if (hosts.GetAt(position)->GetSafeHwnd() == m_hWnd) {
      mine = position;
      break;
    }
  }
  // The host may be missing from the list, for instance when its control is disabled; the focus
  // then goes to the parent.
  if (mine != nullptr) {
    POSITION next = mine;
    // The high bit means that Shift is held, which turns the walk round.
    if ((::GetKeyState(VK_SHIFT) & 0x8000) != 0)
      hosts.GetPrev(next);
    else
      hosts.GetNext(next);
    // There is no wrap-around. With hosts A, B and C, Tab on A goes to B, while Tab on C and
    // Shift+Tab on A find no neighbour and give the focus to the parent.
    if (next != nullptr) {
      if (CWnd* control = hosts.GetAt(next)->GetControlWnd()) {
        control->SetFocus();
        return true;
      }
    }
  }
  parent->SetFocus();
  return true;
}

BOOL KcControlHostWnd::PreTranslateMessage(MSG* pMsg) {
  // Checked before dispatch, so a Tab or Escape taken here never reaches the focused control as a
  // key message.
  if (pMsg != nullptr && FilterNavigationMessage(pMsg->message, pMsg->wParam, pMsg->lParam)) return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

// Common path of the mouse-passing functions below. The point is in client coordinates of the
// source window; without a source it is taken as already belonging to the target. The call returns
// only after the target has handled the message.
void KcControlHostWnd::PassMouse(CWnd* from, CWnd* to, UINT message, UINT flags, CPoint point) {
  if (to == nullptr || to->GetSafeHwnd() == nullptr) return;
  if (from != nullptr && from->GetSafeHwnd() != nullptr) ::MapWindowPoints(from->GetSafeHwnd(), to->GetSafeHwnd(), &point, 1);
  to->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
}

// Rebuilds the message's lParam with the repeat count in the low word and the flags in the high
// word: repeat 1 and flags 0x1E give 0x001E0001. A count above 0xFFFF would run into the flags.
void KcControlHostWnd::PassKeyDownToWnd(CWnd*, CWnd* to, UINT key, UINT repeat, UINT flags) {
  if (to != nullptr && to->GetSafeHwnd() != nullptr) to->SendMessage(WM_KEYDOWN, key, (flags << 16) | repeat);
}

void KcControlHostWnd::PassKeyUpToWnd(CWnd*, CWnd* to, UINT key, UINT repeat, UINT flags) {
  if (to != nullptr && to->GetSafeHwnd() != nullptr) to->SendMessage(WM_KEYUP, key, (flags << 16) | repeat);
}

void KcControlHostWnd::PassLButtonDownToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point) {
  PassMouse(from, to, WM_LBUTTONDOWN, flags, point);
}
void KcControlHostWnd::PassLButtonUpToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point) {
  PassMouse(from, to, WM_LBUTTONUP, flags, point);
}
void KcControlHostWnd::PassLButtonDblClkToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point) {
  PassMouse(from, to, WM_LBUTTONDBLCLK, flags, point);
}
void KcControlHostWnd::PassMButtonDownToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point) {
  PassMouse(from, to, WM_MBUTTONDOWN, flags, point);
}
void KcControlHostWnd::PassMButtonUpToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point) {
  PassMouse(from, to, WM_MBUTTONUP, flags, point);
}
void KcControlHostWnd::PassMButtonDblClkToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point) {
  PassMouse(from, to, WM_MBUTTONDBLCLK, flags, point);
}
void KcControlHostWnd::PassRButtonDownToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point) {
  PassMouse(from, to, WM_RBUTTONDOWN, flags, point);
}
void KcControlHostWnd::PassRButtonUpToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point) {
  PassMouse(from, to, WM_RBUTTONUP, flags, point);
}
void KcControlHostWnd::PassRButtonDblClkToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point) {
  PassMouse(from, to, WM_RBUTTONDBLCLK, flags, point);
}
void KcControlHostWnd::PassMouseMoveToWnd(CWnd* from, CWnd* to, UINT flags, CPoint point) {
  PassMouse(from, to, WM_MOUSEMOVE, flags, point);
}

// --------------------------------------------------------------- events

bool KcControlHostWnd::GetMousePointInches(LONG x, LONG y, KcWPoint& point) const {
  // The canvas comes from the event owner, not from the site, so a host without an owner yields no
  // point and no mouse event.
  KcGraphicCanvas* canvas = m_eventOwner != nullptr ? m_eventOwner->GetCanvas() : nullptr;
  if (canvas == nullptr) return false;
  POINT at{x, y};
  // The canvas works with points of the host's parent window: for a host whose client area starts
  // at 100, 50 there, 10, 5 becomes 110, 55.
  if (CWnd* parent = GetParent()) ::MapWindowPoints(m_hWnd, parent->GetSafeHwnd(), &at, 1);
  canvas->SPointToInches(KcSPoint(at.x, at.y), point);
  return true;
}

namespace {

// The mouse record of an event: the button, the Ctrl and Alt keys as they
// are now, the shift argument, the point in inches.
KcMouseEventData MouseRecord(short button, short shift, const KcWPoint& inches) {
  const bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool alt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
  return KcMouseEventData(button, shift != 0, control, alt, inches);
}

// The parameters of a record as the record of a custom event.
KcCustomEventData* CustomRecord(KcEventData& record) {
  // The source record stays with its caller and may live on the stack; the returned one is on the
  // heap and is meant for GenerateEvent, which takes it over.
  KcVariableDLP parameters;
  record.GetEventParameters(&parameters);
  return new KcCustomEventData(&parameters);
}

}  // namespace

void KcControlHostWnd::GenerateStockMouseEvent(KeEventType type, short button, short shift, LONG x, LONG y) {
  KcWPoint inches;
  // Leaving here, before a record is allocated, means there is nothing to free when no owner or
  // canvas exists.
  if (!GetMousePointInches(x, y, inches)) return;
  GenerateEvent(type, 0, new KcMouseEventData(MouseRecord(button, shift, inches)));
}

void KcControlHostWnd::GenerateCustomMouseEvent(LONG dispId, short button, short shift, LONG x, LONG y) {
  KcWPoint inches;
  if (!GetMousePointInches(x, y, inches)) return;
  KcMouseEventData record = MouseRecord(button, shift, inches);
  GenerateEvent(CustomEvent, dispId, CustomRecord(record));
}

void KcControlHostWnd::GenerateMouseDownEvent(short button, short shift, LONG x, LONG y, LONG dispId) {
  // Kept even if no event goes out, because a double click arrives without a button and reports
  // the one stored last. Down, move, up and click all store theirs.
  m_lastMouseButton = button;
  // A nonzero dispatch id sends a custom event under that id; 0 sends the stock event.
  if (dispId != 0)
    GenerateCustomMouseEvent(dispId, button, shift, x, y);
  else
    GenerateStockMouseEvent(MouseDownEvent, button, shift, x, y);
}

void KcControlHostWnd::GenerateMouseMoveEvent(short button, short shift, LONG x, LONG y, LONG dispId) {
  m_lastMouseButton = button;
  if (dispId != 0)
    GenerateCustomMouseEvent(dispId, button, shift, x, y);
  else
    GenerateStockMouseEvent(MouseMoveEvent, button, shift, x, y);
}

void KcControlHostWnd::GenerateMouseUpEvent(short button, short shift, LONG x, LONG y, LONG dispId) {
  m_lastMouseButton = button;
  if (dispId != 0)
    GenerateCustomMouseEvent(dispId, button, shift, x, y);
  else
    GenerateStockMouseEvent(MouseUpEvent, button, shift, x, y);
}

void KcControlHostWnd::GenerateClickEvent(LONG dispId, short button) {
  m_lastMouseButton = button;
  // Checked before a record is built, since GenerateEvent would only delete it again.
  if (m_eventOwner == nullptr) return;
  if (dispId == 0) {
    GenerateEvent(ClickEvent, 0, new KcClickEventData(button));
    return;
  }
  KcClickEventData record(button);
  GenerateEvent(CustomEvent, dispId, CustomRecord(record));
}

void KcControlHostWnd::GenerateDblClickEvent(LONG dispId) {
  if (m_eventOwner == nullptr) return;
  if (dispId == 0) {
    GenerateEvent(DblClickEvent, 0, new KcClickEventData(m_lastMouseButton));
    return;
  }
  KcClickEventData record(m_lastMouseButton);
  GenerateEvent(CustomEvent, dispId, CustomRecord(record));
}

// Takes over the data in either case: it is queued with a record or deleted here, so callers must
// not use it afterwards.
void KcControlHostWnd::GenerateEvent(KeEventType type, LONG dispId, KcEventData* data) {
  if (m_eventOwner != nullptr)
    PostControlEvent(type, dispId, data);
  else
    delete data;
}

// Posting lets the component's call return before the event owner's handler runs, so the handler
// does not run inside the component's own event call.
void KcControlHostWnd::PostControlEvent(KeEventType type, LONG dispId, KcEventData* data) {
  auto* record = new (std::nothrow) KsControlEvent;
  if (record == nullptr) {
    // The throw does not return, and no record has taken over the data yet, so it is freed first.
    delete data;
    AfxThrowMemoryException();
  }
  record->type = type;
  record->dispId = dispId;
  record->data = data;
  // Listed before it is posted, because OnControlEvent accepts only records it finds in the list.
  m_pendingEvents.push_back(record);
  if (!PostMessage(kControlEventMessage, 0, reinterpret_cast<LPARAM>(record))) {
    // No message will arrive to free this record, so it leaves the list and is deleted at once.
    std::erase(m_pendingEvents, record);
    delete record->data;
    delete record;
  }
}

LRESULT KcControlHostWnd::OnControlEvent(WPARAM, LPARAM lParam) {
  auto* record = reinterpret_cast<KsControlEvent*>(lParam);
  // Only a record this host posted and still keeps.
  const auto found = std::find(m_pendingEvents.begin(), m_pendingEvents.end(), record);
  // Up to here the pointer has only been compared, not followed, so a message with an old or
  // foreign value ends without touching memory.
  if (found == m_pendingEvents.end()) return 0;
  // Taken off the list before delivery: the owner's handler may destroy this window, and OnDestroy
  // would free a record still listed, which is deleted again below. After the handler only the
  // local record is used, no member of the host.
  m_pendingEvents.erase(found);
  if (m_eventOwner != nullptr && m_site != nullptr) {
    // The data stays with the record and is deleted after OnEvent returns, so a handler must not
    // keep the pointer.
    KcEventInfo info{record->type, record->dispId, record->data};
    m_eventOwner->OnEvent(m_site, record->path, &info);
  }
  delete record->path;
  delete record->data;
  delete record;
  return 0;
}

void KcControlHostWnd::FreePendingEvents() {
  for (KsControlEvent* record : m_pendingEvents) {
    delete record->path;
    delete record->data;
    delete record;
  }
  m_pendingEvents.clear();
}

// --------------------------------------------------------------- printing

namespace {

// The component whose window it is, among the host's controls.
IUnknown* ComponentOfWindow(CWnd* host, HWND window) {
  if (host->m_pCtrlCont == nullptr) return nullptr;
  for (COleControlSite* site : host->m_pCtrlCont->m_sites)
    if (site->GetControlWindow() == window) return site->GetControlUnknown();
  return nullptr;
}

}  // namespace

// Picks one of three ways to draw: a window without a component is asked to print itself, a
// component is drawn by OleDraw into an ordinary device context, and through its view object into
// a metafile.
void KcControlHostWnd::PaintChildWindows(HWND window, CDC* dc, CPoint) {
  if (window == nullptr || !::IsWindow(window) || dc == nullptr) return;
  CWnd* control = CWnd::FromHandle(window);
  IUnknown* component = ComponentOfWindow(this, window);
  if (component == nullptr) {
    control->Invalidate(TRUE);
    // Turns drawing on, so that a window whose redraw had been switched off still paints.
    control->SendMessage(WM_SETREDRAW, TRUE, 0);
    // PRF_OWNED alone as lParam marks wParam as a CDC pointer and not an HDC. PrintDCFromMessage
    // decodes it on the receiving side; the pointer means something only within this process.
    control->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_OWNED);
    return;
  }
  CRect client;
  control->GetClientRect(&client);
  if (dynamic_cast<CMetaFileDC*>(dc) == nullptr) {
    ::OleDraw(component, DVASPECT_CONTENT, dc->GetSafeHdc(), &client);
    return;
  }
  // Into a metafile: the view draws at the host's place, with the canvas
  // window's extent in hundredths of a millimetre.
  CWnd* canvasWindow = GetParent();
  CRect extent;
  if (canvasWindow != nullptr) canvasWindow->GetClientRect(&extent);
  // Device measurements are asked of the metafile's attribute device context when it has one.
  const HDC attribute = dc->m_hAttribDC != nullptr ? dc->m_hAttribDC : dc->GetSafeHdc();
  const int widthMm = ::GetDeviceCaps(attribute, HORZSIZE), heightMm = ::GetDeviceCaps(attribute, VERTSIZE);
  // Both sizes are divisors below, so a device that reports 0 is counted as 1.
  const int widthPx = std::max(1, ::GetDeviceCaps(attribute, HORZRES));
  const int heightPx = std::max(1, ::GetDeviceCaps(attribute, VERTRES));
  // Multiplying before dividing keeps precision in integers: on a device 320 mm and 1280 pixels
  // wide, a right edge of 640 gives 640 * 320 * 100 / 1280 = 16000, which is 160 mm.
  const RECT metafile{extent.left * widthMm * 100 / widthPx, extent.top * heightMm * 100 / heightPx,
                      extent.right * widthMm * 100 / widthPx, extent.bottom * heightMm * 100 / heightPx};
  CRect placed;
  GetWindowRect(&placed);
  if (canvasWindow != nullptr) canvasWindow->ScreenToClient(&placed);
  // Puts logical 0, 0 at the host's corner: for a host at 100, 50 the origin becomes -100, -50,
  // and the view can draw from 0, 0. The old origin is put back afterwards, so that later drawing
  // is not shifted.
  const CPoint origin = dc->SetWindowOrg(-placed.left, -placed.top);
  KcViewObject view(component);
  view.ViewDraw(dc, CRect(0, 0, placed.Width(), placed.Height()), &metafile, DVASPECT_CONTENT, -1);
  dc->SetWindowOrg(origin);
}

// Only an lParam of exactly PRF_OWNED means a CDC pointer; with any other value wParam is read as
// an HDC. The object from FromHandle is then a temporary wrapper that callers must neither keep
// nor delete.
CDC* PrintDCFromMessage(WPARAM wParam, LPARAM lParam) {
  if (lParam == PRF_OWNED) return reinterpret_cast<CDC*>(wParam);
  return CDC::FromHandle(reinterpret_cast<HDC>(wParam));
}
