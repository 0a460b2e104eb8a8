/*
 * Hosts a media player control inside a form object and links the two both ways. The object keeps
 * the settings, the host window owns the control, and a thin wrapper turns calls into dispatch
 * requests. Loading is asynchronous in shape: the host hands over the file name with automatic
 * start off, and only when the control reports the file open does the object measure the movie,
 * lay it out, set the range to play and perhaps start it. Control events travel from the host's
 * handlers to the object's Fire methods, which publish them through the host again. Without a host
 * window these events are dropped.
 */
#include "axl/controls/active_movie_obj.h"

#include "axl/components/media/media_player.h"
#include "axl/controls/form_control.h"
#include "axl/world/axl_module.h"
#include "axl/world/data_form_obj.h"
#include "axl/world/display_mgr.h"
#include "axl/world/world_path_gate.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/gpk_module.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/event.h"
#include "gpk/props/event_data.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/property_context.h"
#include "gpk/props/string_field.h"
#include "gpk/props/variable.h"
#include "platform/afx/module_state.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/ole_exceptions.h"
#include "platform/user/window.h"
#include "resources/sharedres/axl_controls.h"
#include "resources/sharedres/axl_actions.h"
#include "resources/sharedres/axl_data.h"
#include "resources/sharedres/axl_media.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/winext_services.h"
#include "resources/sharedres/wormhole.h"
#include "winext/app/wait_cursor.h"

using namespace korvane::media;

namespace {

// Name and field type under which one event argument is published.
struct EventParam {
  const char* name;
  KeFieldType type;
};

// The events the object publishes, in order; the mouse, click and key
// events take the standard parameter lists.
struct MovieEvent {
  LONG id;
  UINT nameId;
  EventParam params[3];
  // Number of params entries in use. Zero does not always mean an event without arguments: for
  // those with a standard list, ClassObjectGetEventParams asks elsewhere.
  int paramCount;
};

// The parameter names, types and order here must agree with what the matching Fire methods append;
// nothing checks one against the other, so change both together.
constexpr MovieEvent kMovieEvents[] = {
    {kEventClick, IDS_EVENT_CLICK, {}, 0},
    {kEventDblClick, IDS_EVENT_DBLCLICK, {}, 0},
    {kEventKeyDown, IDS_EVENT_KEY_DOWN, {}, 0},
    {kEventKeyPress, IDS_EVENT_KEY_PRESS, {}, 0},
    {kEventKeyUp, IDS_EVENT_KEY_UP, {}, 0},
    {kEventMouseDown, IDS_EVENT_MOUSE_DOWN, {}, 0},
    {kEventMouseMove, IDS_EVENT_MOUSE_MOVE, {}, 0},
    {kEventMouseUp, IDS_EVENT_MOUSE_UP, {}, 0},
    {kEventReadyStateChange, IDS_EVENT_READY_STATE_CHANGE, {{"ReadyState", SFInt}}, 1},
    {kEventStateChange, IDS_EVENT_STATE_CHANGE, {{"OldState", SFInt}, {"NewState", SFInt}}, 2},
    {kEventPositionChange, IDS_EVENT_POSITION_CHANGE, {{"OldPosition", SFFloat}, {"NewPosition", SFFloat}}, 2},
    {kEventTimer, IDS_EVENT_TIMER, {}, 0},
    {kEventOpenComplete, IDS_EVENT_OPEN_COMPLETE, {}, 0},
    {kEventDisplayModeChange, IDS_EVENT_DISPLAY_MODE_CHANGE, {}, 0},
    {kEventScriptCommand, IDS_EVENT_SCRIPT_COMMAND, {{"Type", SFString}, {"Text", SFString}}, 2},
    {kEventError, IDS_SCRIPT_EVENT_ERROR, {{"Code", SFInt}, {"Description", SFString}, {"Source", SFString}}, 3},
};

// The result points into the constant table, so it stays valid and must not be freed. An unknown
// id gives null.
const MovieEvent* FindMovieEvent(LONG id) {
  for (const MovieEvent& event : kMovieEvents)
    if (event.id == id) return &event;
  return nullptr;
}

// Wraps value in a named variable and puts it at the end of the list, so the order of calls is the
// order of the parameters. Callers pass a newly made field and do not touch it afterwards. The
// reference held here is released once the variable is in the list.
void AppendValue(KcVariableDLP* list, LPCTSTR name, KeFieldType type, KcField* value) {
  auto* variable = new KcVariable(name, true, type);
  variable->SetValue(value);
  list->AddTail(variable);
  variable->Release();
}

// Halves rounded toward zero.
int Half(int value) { return value / 2; }

}  // namespace

// ------------------------------------------------------------ KcActiveMovie

IMPLEMENT_DYNCREATE(KcActiveMovie, KcSiteControlWnd)

CLSID KcActiveMovie::GetClsid() { return CLSID_ActiveMovie; }

// The class must be registered before CreateControl looks it up by class id, and dispatch can be
// attached only once the control exists. The class name and the create context are ignored.
BOOL KcActiveMovie::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                           UINT nID, CCreateContext*) {
  RegisterMediaPlayerClass();
  if (!CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID)) return FALSE;
  return AttachDispatch();
}

// This wrapper and those below return no error code. The host and the object make their calls
// inside try blocks and catch CException, and new callers should do the same.
void KcActiveMovie::Run() { m_control.InvokeHelper(kDispRun, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void KcActiveMovie::SetFileName(LPCTSTR name) { m_control.SetProperty(kDispFileName, VT_BSTR, name); }

// Starting from zero gives a defined result even if the property call leaves the variable
// untouched.
double KcActiveMovie::GetDuration() {
  double duration = 0.0;
  m_control.GetProperty(kDispDuration, VT_R8, &duration);
  return duration;
}

// The VT code tells the helper how to read the argument that follows, so it must fit the C++ type:
// VT_I4 with long, VT_R8 with double.
void KcActiveMovie::SetPlayCount(long count) { m_control.SetProperty(kDispPlayCount, VT_I4, count); }
void KcActiveMovie::SetSelectionStart(double start) { m_control.SetProperty(kDispSelectionStart, VT_R8, start); }
void KcActiveMovie::SetSelectionEnd(double end) { m_control.SetProperty(kDispSelectionEnd, VT_R8, end); }
long KcActiveMovie::GetPlayCount() {
  long count = 0;
  m_control.GetProperty(kDispPlayCount, VT_I4, &count);
  return count;
}

double KcActiveMovie::GetSelectionStart() {
  double start = 0.0;
  m_control.GetProperty(kDispSelectionStart, VT_R8, &start);
  return start;
}

double KcActiveMovie::GetSelectionEnd() {
  double end = 0.0;
  m_control.GetProperty(kDispSelectionEnd, VT_R8, &end);
  return end;
}

void KcActiveMovie::SetAutoStart(BOOL start) { m_control.SetProperty(kDispAutoStart, VT_BOOL, start); }
void KcActiveMovie::SetShowControls(BOOL show) { m_control.SetProperty(kDispShowControls, VT_BOOL, show); }
void KcActiveMovie::SetShowPositionControls(BOOL show) {
  m_control.SetProperty(kDispShowPositionControls, VT_BOOL, show);
}

// -------------------------------------------------------- KcActiveMovieHost

BEGIN_MESSAGE_MAP(KcActiveMovieHost, KcControlHostWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(KcActiveMovieHost, KcControlHostWnd)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventClick, OnClick, VTS_NONE)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventDblClick, OnDblClick, VTS_NONE)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventKeyDown, OnKeyDown, VTS_PI2 VTS_I2)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventKeyPress, OnKeyPress, VTS_PI2)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventKeyUp, OnKeyUp, VTS_PI2 VTS_I2)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventMouseDown, OnMouseDown,
         VTS_I2 VTS_I2 VTS_I4 VTS_I4)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventMouseMove, OnMouseMove,
         VTS_I2 VTS_I2 VTS_I4 VTS_I4)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventMouseUp, OnMouseUp, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventReadyStateChange, OnReadyStateChange, VTS_I4)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventStateChange, OnStateChange, VTS_I4 VTS_I4)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventPositionChange, OnPositionChange, VTS_R8 VTS_R8)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventTimer, OnTimer, VTS_NONE)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventOpenComplete, OnOpenComplete, VTS_NONE)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventDisplayModeChange, OnDisplayModeChange, VTS_NONE)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventScriptCommand, OnScriptCommand, VTS_BSTR VTS_BSTR)
ON_EVENT(KcActiveMovieHost, KcActiveMovieHost::kControlId, kEventError, OnError,
         VTS_I2 VTS_BSTR VTS_BSTR VTS_PBOOL)
END_EVENTSINK_MAP()

KcActiveMovieHost::KcActiveMovieHost(KcActiveMovieObj* owner) : KcControlHostWnd(owner, kTemplateId) {}

// Null when there is no site object or it is of another type, which is why the handlers below test
// the result before use.
KcActiveMovieObj* KcActiveMovieHost::GetMovieObj() const { return dynamic_cast<KcActiveMovieObj*>(GetSiteObj()); }

int KcActiveMovieHost::OnCreate(LPCREATESTRUCT lpcs) {
  // The template names the component by class id: the class must be known.
  RegisterMediaPlayerClass();
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  // The base class has to create the template's controls first, or there would be nothing with
  // this id to attach to. Returning -1 from WM_CREATE makes the window creation fail.
  if (!m_movie.AttachToSite(kControlId, this)) return -1;
  ApplyShowControls();
  return 0;
}

// WM_DESTROY reaches a parent before its children are destroyed, so the wrapper lets go while the
// control's window still exists.
void KcActiveMovieHost::OnDestroy() {
  m_movie.DetachFromSite();
  KcControlHostWnd::OnDestroy();
}

// Copies one setting of the object to two properties of the control. It runs at creation and again
// after a property change, and does nothing while the control has no window. A failure is
// swallowed: the movie can do without the right set of buttons.
void KcActiveMovieHost::ApplyShowControls() {
  KcActiveMovieObj* object = GetMovieObj();
  if (object == nullptr || m_movie.GetSafeHwnd() == nullptr) return;
  try {
    m_movie.SetShowControls(object->GetShowVCRControls());
    m_movie.SetShowPositionControls(object->GetShowVCRControls());
  } catch (CException* e) {
    e->Delete();
  }
}

// OnControlError belongs to the general control object, so no cast to the movie type is needed
// here.
void KcActiveMovieHost::OnFailToLoadControls() {
  if (KcControlObj* object = GetSiteObj()) object->OnControlError(LoadAxlString(IDS_ERR_MEDIA_NOT_LOADED));
}

// Starts the load of the object's document and returns; sizing and playing wait for
// OnOpenComplete. An empty document is not an error and leaves the control idle. Failures end in
// ReportFailedContentLoad, with the control's own description when there is one.
void KcActiveMovieHost::OnInitialUpdate() {
  KcActiveMovieObj* object = GetMovieObj();
  if (object == nullptr || m_movie.GetSafeHwnd() == nullptr) return;
  KcWaitCursor wait(IDS_APP_BUSY);
  CString document;
  object->GetDocument(document);
  try {
    // Must come before the file name is set. Otherwise the control could start playing before
    // OnMovieLoaded has applied the start and stop positions and checked auto play and visibility.
    m_movie.SetAutoStart(FALSE);
    if (document.IsEmpty()) return;
    // Only what the world may open reaches the component.
    KcDisplayMgr* display = object->GetDisplayMgr();
    // Without a display manager the origin is unknown, and the world is then treated as one from
    // the web.
    const KeWorldOrigin origin = display != nullptr ? display->GetWorldOrigin() : WebWorld;
    const KcWorldPathGate::KeKind kind = KcWorldPathGate::Check(document, origin);
    if (kind != KcWorldPathGate::WebAddress && kind != KcWorldPathGate::LocalFile) {
      ReportFailedContentLoad(document, nullptr);
      return;
    }
    CString status;
    status.Format(LoadAxlString(IDS_MOVIE_LOADING), static_cast<LPCTSTR>(document));
    object->OnStatusTextChange(status);
    // Cleared before the name is set, because OnError may raise it for this load and
    // OnOpenComplete reads it to decide on the status text.
    m_error = false;
    object->OnBeginLoadMovie();
    m_movie.SetFileName(document);
  } catch (COleDispatchException* e) {
    // The text is copied first, since Delete destroys the exception that holds it. This handler
    // stands ahead of the one for CException, its base class, which would otherwise catch
    // everything.
    const CString description = e->m_strDescription;
    e->Delete();
    ReportFailedContentLoad(document, &description);
  } catch (CException* e) {
    e->Delete();
    ReportFailedContentLoad(document, nullptr);
  }
}

// Until a movie is loaded the control fills the host. Afterwards it keeps the movie's size and is
// only moved to stay centred.
void KcActiveMovieHost::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  KcActiveMovieObj* object = GetMovieObj();
  if (m_movie.GetSafeHwnd() != nullptr) {
    if (object == nullptr || !object->IsMovieLoaded()) {
      m_movie.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      CRect movie;
      m_movie.GetWindowRect(&movie);
      // A 320 by 240 movie in a 400 by 300 host goes to (40, 30). If the host is only 300 wide the
      // offset is -10, so both sides are cut equally. SWP_NOSIZE makes the two zeros for the size
      // meaningless.
      m_movie.SetWindowPos(nullptr, Half(cx - movie.Width()), Half(cy - movie.Height()), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (object != nullptr) object->OnControlResize();
}

BOOL KcActiveMovieHost::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  // TRUE tells Windows the cursor is set and stops further handling, so the arrow stays over the
  // whole host.
  return TRUE;
}

// Shifts the origin of the device context so that the control, which draws from its own corner,
// lands in the right place, then lets the base class paint. Where that place is depends on the
// target: a printer uses the object's client rectangle, a metafile gets no shift, and other
// contexts use the window's position on the canvas.
void KcActiveMovieHost::PaintChildWindows(HWND window, CDC* dc, CPoint point) {
  KcControlObj* object = GetSiteObj();
  if (window == nullptr || !::IsWindow(window) || dc == nullptr || object == nullptr) return;
  // The component draws its current frame: nothing is taken from the
  // screen.
  const int saved = dc->SaveDC();
  if (object->GetDCType(dc) == KcDrawContext::PrinterDC) {
    CRect client;
    object->GetClientRect(client);
    // Only a sunken border moves the contents inward; for other border types the offsets stay
    // zero.
    int borderX = 0, borderY = 0;
    if (object->GetBorderType() == KcControlObj::SunkenBorder) {
      int unitX = 1, unitY = 1;
      object->GetBorderSize(unitX, unitY, borderX, borderY);
    }
    dc->OffsetWindowOrg(-(client.left + borderX), -(client.top + borderY));
  } else if (dynamic_cast<CMetaFileDC*>(dc) == nullptr) {
    CRect placed;
    ::GetWindowRect(window, &placed);
    // GetWindowRect gives screen coordinates, while the context is relative to the canvas window,
    // the host's parent.
    if (CWnd* canvasWindow = GetParent()) canvasWindow->ScreenToClient(&placed);
    // A negative window origin moves output right and down: for a control placed at (50, 20) the
    // origin shifts by (-50, -20), and its point (0, 0) is drawn at (50, 20).
    dc->OffsetWindowOrg(-placed.left, -placed.top);
  }
  KcControlHostWnd::PaintChildWindows(window, dc, point);
  // Undoes the shift, so whatever the caller draws next is not displaced.
  dc->RestoreDC(saved);
}

// Like the other handlers that follow, this passes the control's event on to the object, and
// ignores it if the object is not there.
void KcActiveMovieHost::OnClick() {
  if (KcActiveMovieObj* object = GetMovieObj()) object->FireClick();
}

void KcActiveMovieHost::OnDblClick() {
  if (KcActiveMovieObj* object = GetMovieObj()) object->FireDblClick();
}

// The control passes the key code by pointer. It is only read here, never written back, and a null
// pointer counts as 0. The other key handlers work the same way.
void KcActiveMovieHost::OnKeyDown(short* keyCode, short shift) {
  if (KcActiveMovieObj* object = GetMovieObj()) object->FireKeyDown(keyCode != nullptr ? *keyCode : 0, shift);
}

void KcActiveMovieHost::OnKeyPress(short* character) {
  if (KcActiveMovieObj* object = GetMovieObj()) object->FireKeyPress(character != nullptr ? *character : 0);
}

void KcActiveMovieHost::OnKeyUp(short* keyCode, short shift) {
  if (KcActiveMovieObj* object = GetMovieObj()) object->FireKeyUp(keyCode != nullptr ? *keyCode : 0, shift);
}

void KcActiveMovieHost::OnMouseDown(short button, short shift, long x, long y) {
  if (KcActiveMovieObj* object = GetMovieObj()) object->FireMouseDown(button, shift, x, y);
}

void KcActiveMovieHost::OnMouseMove(short button, short shift, long x, long y) {
  if (KcActiveMovieObj* object = GetMovieObj()) object->FireMouseMove(button, shift, x, y);
}

void KcActiveMovieHost::OnMouseUp(short button, short shift, long x, long y) {
  if (KcActiveMovieObj* object = GetMovieObj()) object->FireMouseUp(button, shift, x, y);
}

void KcActiveMovieHost::OnReadyStateChange(long state) {
  if (KcActiveMovieObj* object = GetMovieObj()) object->FireReadyStateChange(state);
}

void KcActiveMovieHost::OnStateChange(long oldState, long newState) {
  if (KcActiveMovieObj* object = GetMovieObj()) object->FireStateChange(oldState, newState);
}

void KcActiveMovieHost::OnPositionChange(double oldPosition, double newPosition) {
  if (KcActiveMovieObj* object = GetMovieObj()) object->FirePositionChange(oldPosition, newPosition);
}

void KcActiveMovieHost::OnTimer() {
  if (KcActiveMovieObj* object = GetMovieObj()) object->FireTimer();
}

void KcActiveMovieHost::OnOpenComplete() {
  KcActiveMovieObj* object = GetMovieObj();
  if (object == nullptr) return;
  // Runs before the event is fired, so a script that handles OpenComplete finds the movie
  // measured, laid out and its range set.
  object->OnMovieLoaded();
  object->FireOpenComplete();
  // An error has already put its own report out; the "loaded" status must not follow it.
  if (m_error) return;
  CString document, status;
  object->GetDocument(document);
  status.Format(LoadAxlString(IDS_MOVIE_LOADED), static_cast<LPCTSTR>(document));
  object->OnStatusTextChange(status);
}

void KcActiveMovieHost::OnDisplayModeChange() {
  if (KcActiveMovieObj* object = GetMovieObj()) object->FireDisplayModeChange();
}

void KcActiveMovieHost::OnScriptCommand(LPCTSTR type, LPCTSTR text) {
  // Null strings become empty ones, because FireScriptCommand takes CString references.
  if (KcActiveMovieObj* object = GetMovieObj())
    object->FireScriptCommand(type != nullptr ? type : "", text != nullptr ? text : "");
}

// Handles any error the control raises, during loading or later. The flag is set first, so that an
// OpenComplete still to come leaves out its status text; then scripts hear of it, then the object,
// and last the failed load is reported. The final argument is ignored, so the control's flag keeps
// its value.
void KcActiveMovieHost::OnError(short code, LPCTSTR description, LPCTSTR source, BOOL*) {
  KcActiveMovieObj* object = GetMovieObj();
  if (object == nullptr) return;
  m_error = true;
  const CString text(description != nullptr ? description : "");
  object->FireError(code, text, source != nullptr ? source : "");
  object->OnErrorLoadingMovie(text);
  CString document;
  object->GetDocument(document);
  ReportFailedContentLoad(document, &text);
}

// --------------------------------------------------------- KcActiveMovieObj

KcActiveMovieObj::KcActiveMovieObj(const CString& name, KcGraphicCanvas* canvas)
    : KcControlObj(name, canvas, TabbedBorder) {
  // Object and font start with a fixed size together. OnPropertiesComplete restores this pair
  // whenever auto size is on.
  SetFixedSize(true);
  GetFontObj()->SetFixedSize(true);
}

// The type made here is what GetMovieHost casts to. A host of another class would make that cast
// null, and events and playback would silently stop working.
KcControlHostWnd* KcActiveMovieObj::CreateHostWnd() { return new KcActiveMovieHost(this); }

KcActiveMovieHost* KcActiveMovieObj::GetMovieHost() const {
  return dynamic_cast<KcActiveMovieHost*>(GetControlHostWnd());
}

// A result that is not null only means there is a host. The control may still lack a window, so
// callers also check GetSafeHwnd.
KcActiveMovie* KcActiveMovieObj::GetActiveMovie() const {
  KcActiveMovieHost* host = GetMovieHost();
  return host != nullptr ? host->GetActiveMovie() : nullptr;
}

bool KcActiveMovieObj::SetStartPosition(double position) { return m_startPosition.SetValue(position); }
bool KcActiveMovieObj::SetStopPosition(double position) { return m_stopPosition.SetValue(position); }
bool KcActiveMovieObj::SetAutoPlay(bool play) { return m_autoPlay.SetValue(play); }
bool KcActiveMovieObj::SetAutoSizeWnd(bool autoSize) { return m_autoSize.SetValue(autoSize); }

// Only stores the flag. A live control receives it in OnPropertiesComplete, through
// ApplyShowControls.
bool KcActiveMovieObj::SetShowVCRControls(bool show) {
  m_showControls = show;
  return true;
}

// Read when a movie has opened, so a change does not reach one that is already playing.
bool KcActiveMovieObj::SetContinuousPlay(bool play) {
  m_continuousPlay = play;
  return true;
}

// Gives the position where play really ends. A stored stop that is negative or lies before the
// start means the end of the movie: start 10, stop 5 and duration 60 give 60. Before loading, or
// if the duration cannot be read, the stored value is returned as it is, so the answer can change
// once the movie opens.
double KcActiveMovieObj::GetStopPosition() {
  const double stop = m_stopPosition.GetValue();
  if (!m_movieLoaded || (stop >= 0 && stop >= GetStartPosition())) return stop;
  KcActiveMovie* movie = GetActiveMovie();
  if (movie == nullptr || movie->GetSafeHwnd() == nullptr) return stop;
  try {
    return movie->GetDuration();
  } catch (CException* e) {
    e->Delete();
    return stop;
  }
}

void KcActiveMovieObj::OnErrorLoadingMovie(const CString& text) { OnControlError(text); }

// Completes a load in a fixed order: measure the control, fit the object to the movie or the movie
// to the object, set the range and play count, then start if wanted.
void KcActiveMovieObj::OnMovieLoaded() {
  KcActiveMovieHost* host = GetMovieHost();
  KcActiveMovie* movie = GetActiveMovie();
  if (host == nullptr || movie == nullptr || movie->GetSafeHwnd() == nullptr) return;
  CRect movieRect;
  movie->GetWindowRect(&movieRect);
  // Stored before m_movieLoaded is set, because that flag makes GetClientRect rely on these two
  // values.
  m_movieWidth = movieRect.Width();
  m_movieHeight = movieRect.Height();
  m_movieLoaded = true;
  // Within a property batch only the size and the flag are recorded; layout, range and start are
  // all skipped.
  if (IsInPropertyBatch()) return;
  CRect client;
  host->CWnd::GetClientRect(&client);
  // Positive when the host is larger than the movie, negative when it is smaller.
  const int dx = client.Width() - m_movieWidth, dy = client.Height() - m_movieHeight;
  if (GetAutoSizeWnd()) {
    KcGraphicCanvas* canvas = GetCanvas();
    // An object that already has the movie's size keeps its box, which avoids a needless layout.
    if ((dx != 0 || dy != 0) && canvas != nullptr) {
      const KcWBox& box = GetBox();
      // The box is in world units and the movie in pixels, so the centre is converted to the
      // screen, a box of the movie's size is built round it, and that is converted back. With the
      // centre at (200, 150), a 320 by 240 movie covers 40 to 360 across and 30 to 270 down. The
      // object thus grows or shrinks about its centre.
      const KcWPoint centre((box.left() + box.right()) / 2, (box.lower() + box.upper()) / 2);
      KcSPoint screen;
      canvas->Convert(centre, screen);
      const LONG left = screen.x - m_movieWidth / 2, top = screen.y - m_movieHeight / 2;
      const KcSBox screenBox(left, top, left + m_movieWidth, top + m_movieHeight);
      KcWBox world;
      canvas->Convert(screenBox, world);
      SetBox(world);
      UpdateLayout(false);
    }
  } else {
    // Without auto size the object keeps its box and the movie is centred in it, by the same rule
    // as in OnSize.
    movie->SetWindowPos(nullptr, Half(dx), Half(dy), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  try {
    double start = GetStartPosition();
    // May already be the duration in place of the stored stop, so a stop before the start does not
    // by itself raise the error below.
    const double stop = GetStopPosition();
    const double duration = movie->GetDuration();
    // A bad position is reported but does not end the load. The start is then brought into range:
    // with a duration of 60, a start of 80 shows the error and becomes 60.
    if ((start > stop && stop > 0) || start > duration || stop > duration)
      OnControlError(LoadAxlString(IDS_ERR_MOVIE_POSITION));
    if (start < 0) start = 0;
    if (start > duration) start = duration;
    movie->SetSelectionStart(start);
    movie->SetSelectionEnd(stop);
    movie->SetPlayCount(m_continuousPlay ? kContinuousPlayCount : 1);
    // Comes last, so that the range and count are in force from the first frame. A hidden object
    // does not start by itself.
    if (GetAutoPlay() && IsVisibleEx()) movie->Run();
  } catch (CException* e) {
    e->Delete();
  }
}

// With auto size on and a movie loaded, the rectangle has the movie's size around the centre of
// the base rectangle. In all other cases the base result stands.
void KcActiveMovieObj::GetClientRect(CRect& rect) const {
  KcControlObj::GetClientRect(rect);
  if (!m_autoSize.GetValue() || !m_movieLoaded) return;
  const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  rect.left = cx - Half(m_movieWidth);
  // Taken from the left edge and not from the centre, so an odd width survives: centre 200 and
  // width 321 give 40 and 361, where two halves of 160 would lose a pixel.
  rect.right = rect.left + m_movieWidth;
  rect.top = cy - Half(m_movieHeight);
  rect.bottom = rect.top + m_movieHeight;
}

KiClassInfo* KcActiveMovieObj::GetClassInfoStatic() { return TClassInfoCache<KcActiveMovieObj>::Instance(); }

// Describes the properties together with their default values. The defaults come from a temporary
// object, so they follow the constructor and need no second table.
void KcActiveMovieObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_MOVIE_DOCUMENT, DocumentDispId, SFPath, VT_LPSTR},
      {IDS_PROP_START_POSITION, StartPositionDispId, SFFloat, VT_R8},
      {IDS_PROP_STOP_POSITION, StopPositionDispId, SFFloat, VT_R8},
      {IDS_PROP_AUTO_PLAY, AutoPlayDispId, SFBool, VT_BOOL},
      {IDS_PROP_LOCATION, LocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, WidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, HeightDispId, SFFloat, VT_R8},
      {IDS_PROP_AUTO_SIZE_WND, AutoSizeWndDispId, SFBool, VT_BOOL},
      {IDS_PROP_TOOLTIP_TEXT, ToolTipTextDispId, SFString, VT_LPSTR},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
      {IDS_PROP_BORDER_TYPE, BorderTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_WINDOW_TITLE, TitleDispId, SFString, VT_LPSTR},
      {IDS_PROP_SHOW_VCR_CONTROLS, ShowVCRControlsDispId, SFBool, VT_BOOL},
      {IDS_PROP_CONTINUOUS_PLAY, ContinuousPlayDispId, SFBool, VT_BOOL},
  };
  // Has no name and no canvas; it exists only to be read.
  auto* movie = new KcActiveMovieObj(CString(), nullptr);
  // These settings are not handed over as field members of the object, so local fields carry
  // copies of their values.
  KcSFString tip(movie->GetToolTipText());
  KcSFBool visible(movie->Visible());
  KcSFEnum borderType(movie->GetBorderType());
  // The list of choices must be in the field before LoadPropertyData reads it.
  GetBorderEnumValues(&borderType, true);
  KcSFString title(movie->GetTitle());
  KcSFBool showControls(movie->m_showControls);
  KcSFBool continuous(movie->m_continuousPlay);
  KcFieldVector fields;
  // Rows and fields are paired by position. A new property needs its row, its pointer at the same
  // place, and a higher count.
  fields.SetFields(14, &movie->m_document, &movie->m_startPosition, &movie->m_stopPosition, &movie->m_autoPlay,
                   &movie->m_location, &movie->m_width, &movie->m_height, &movie->m_autoSize, &tip, &visible,
                   &borderType, &title, &showControls, &continuous);
  LoadPropertyData(kRows, fields, list);
  GetFontPropertySet(list, movie->GetFontObj(), FontDispId, LoadGpkString(IDS_PROP_WINDOW_FONT));
  // Must stay after LoadPropertyData and the font call, since the vector holds pointers into this
  // object.
  movie->Release();
}

bool KcActiveMovieObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  // Needs the rows already in the list, hence the order.
  InitDefaultValues(list);
  return true;
}

// Within the switch, break means the value could not be used and leads to the bad type report at
// the end, while return true means the property was dealt with. Each case sets expected before its
// first break, so the report names the right type; the Boolean cases rely on its initial value.
bool KcActiveMovieObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                     KcFieldVariant& value) {
  KeFieldType expected = SFBool;
  bool flag = false;
  switch (dispId) {
    case DocumentDispId: {
      expected = SFPath;
      CString path;
      // Plain strings are accepted as well as paths.
      if (!value.GetPath(path) && !value.GetString(path)) break;
      SetDocument(path);
      return true;
    }
    case StartPositionDispId:
    case StopPositionDispId: {
      expected = SFFloat;
      double number = 0.0;
      if (!value.GetFloat(number)) break;
      // Only the start is clipped at zero. A negative stop must survive, because GetStopPosition
      // reads it as the end of the movie.
      const UINT flags = dispId == StartPositionDispId ? ClipNegativeToZero | ClipToShort : ClipToShort;
      // When clipping refuses the number, the old position stays and the method still returns
      // true, so no bad type report is added.
      if (GetClippedDouble(context, identifier, dispId, number, flags, &number)) {
        if (dispId == StartPositionDispId)
          SetStartPosition(number);
        else
          SetStopPosition(number);
      }
      return true;
    }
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
      // A number that SetBorderType refuses is reported in the same way as a value of the wrong
      // type.
      if (!value.GetInt(kind) || !SetBorderType(kind)) break;
      return true;
    }
    case AutoPlayDispId:
    case AutoSizeWndDispId:
    case ShowVCRControlsDispId:
    case ContinuousPlayDispId:
      // One conversion serves all four flags; the tests below then pick the setter, and exactly
      // one of them applies.
      if (!value.GetBoolean(flag)) break;
      if (dispId == AutoPlayDispId) SetAutoPlay(flag);
      if (dispId == AutoSizeWndDispId) SetAutoSizeWnd(flag);
      if (dispId == ShowVCRControlsDispId) SetShowVCRControls(flag);
      if (dispId == ContinuousPlayDispId) SetContinuousPlay(flag);
      return true;
    default: {
      // Location, size, tool tip, visibility and the font group.
      static constexpr KcFormControl::CommonRows kRows{
          -1, ToolTipTextDispId, LocationDispId, WidthDispId, HeightDispId, VisibleDispId, -1, FontDispId};
      // Properties shared with other form controls, and ids this switch does not know, are decided
      // there, including the return value.
      return KcFormControl::SetCommonProperty(this, kRows, nullptr, nullptr, context, identifier, dispId, value);
    }
  }
  // Without a context the failure shows only in the return value.
  if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return false;
}

// Reads through the getters where they add meaning. The stop position in particular is the
// effective one, so after loading it can be the duration and differ from what was set.
bool KcActiveMovieObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case DocumentDispId: value.SetString(m_document.GetValue()); return true;
    case StartPositionDispId: value.SetFloat(GetStartPosition()); return true;
    case StopPositionDispId: value.SetFloat(GetStopPosition()); return true;
    case AutoPlayDispId: value.SetBoolean(GetAutoPlay()); return true;
    case LocationDispId: value.SetPoint(GetLocation()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case HeightDispId: value.SetFloat(GetHeight()); return true;
    case AutoSizeWndDispId: value.SetBoolean(GetAutoSizeWnd()); return true;
    case ToolTipTextDispId: value.SetString(GetToolTipText()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case BorderTypeDispId: value.SetEnum(GetBorderType()); return true;
    case TitleDispId: value.SetString(GetTitle()); return true;
    case ShowVCRControlsDispId: value.SetBoolean(m_showControls); return true;
    case ContinuousPlayDispId: value.SetBoolean(m_continuousPlay); return true;
    // The font is a group with properties of its own, so the value is the font object itself.
    case FontDispId: value.SetPropertyTarget(GetFontObj()); return true;
    default: return false;
  }
}

KcPropertyTarget* KcActiveMovieObj::GetPropertyInterface(LONG dispId) {
  return dispId == FontDispId ? GetFontObj() : nullptr;
}

// The font is a separate property target and would not hear of the change unless told here.
// OnPropertiesComplete closes in the reverse order, font first and base last.
void KcActiveMovieObj::OnPropertiesBegin(KcPropertyContext* context) {
  KcControlObj::OnPropertiesBegin(context);
  GetFontObj()->OnPropertiesBegin(context);
}

void KcActiveMovieObj::OnPropertiesComplete(KcPropertyContext* context) {
  // Auto size takes the object's size from the movie's pixels, which cannot hold if the object or
  // its font scales with the view. A change that asked for scaling is therefore overridden.
  if (GetAutoSizeWnd() && (!IsFixedSize() || IsFontScalable())) {
    SetFixedSize(true);
    GetFontObj()->SetFixedSize(true);
  }
  GetFontObj()->OnPropertiesComplete(context);
  // Sends a changed button setting to a running control; one created later picks it up in
  // OnCreate.
  if (KcActiveMovieHost* host = GetMovieHost(); host != nullptr && host->IsLive()) host->ApplyShowControls();
  KcControlObj::OnPropertiesComplete(context);
}

// The ids come out in table order.
bool KcActiveMovieObj::ClassObjectGetEventDispIds(CDWordArray& ids) {
  for (const MovieEvent& event : kMovieEvents) ids.Add(static_cast<DWORD>(event.id));
  return true;
}

bool KcActiveMovieObj::ClassObjectGetEventName(LONG id, CString& name) {
  const MovieEvent* event = FindMovieEvent(id);
  if (event == nullptr) return false;
  return KcDataFormObj::LoadEventName(event->nameId, name);
}

bool KcActiveMovieObj::ClassObjectGetEventParams(LONG id, KcVariableDLP* params) {
  const MovieEvent* event = FindMovieEvent(id);
  if (event == nullptr) return false;
  // With no list to fill, the call only tells whether the event exists.
  if (params == nullptr) return true;
  // Negative ids belong to standard events, whose lists are supplied by KcFormControl.
  // ReadyStateChange is the exception, as its parameter is in the table.
  if (id < 0 && id != kEventReadyStateChange) return KcFormControl::GetStandardEventParams(id, params);
  for (int i = 0; i < event->paramCount; ++i) {
    // Describes name and type only; unlike in AppendValue, no value is set.
    auto* variable = new KcVariable(event->params[i].name, true, event->params[i].type);
    params->AddTail(variable);
    variable->Release();
  }
  return true;
}

// Common way out for events sent as custom events. Click and mouse events go through generators of
// their own. The event data is created only when there is a host to take it.
void KcActiveMovieObj::Fire(LONG dispId, KcVariableDLP* parameters) {
  if (KcActiveMovieHost* host = GetMovieHost())
    host->GenerateEvent(CustomEvent, dispId, new KcCustomEventData(parameters));
}

// The control's click carries no button, so the one remembered from the latest FireMouseUp is
// used.
void KcActiveMovieObj::FireClick() {
  if (KcActiveMovieHost* host = GetMovieHost()) host->GenerateClickEvent(kEventClick, m_lastMouseButton);
}

void KcActiveMovieObj::FireDblClick() {
  if (KcActiveMovieHost* host = GetMovieHost()) host->GenerateDblClickEvent(kEventDblClick);
}

void KcActiveMovieObj::FireKeyDown(short keyCode, short shift) {
  KcVariableDLP parameters;
  // The standard list is built by KcEvent, so key events look the same here as for other controls.
  // FireKeyUp shares this form.
  KcEvent::GetKeyUpDownEventVars(&parameters, keyCode, shift);
  Fire(kEventKeyDown, &parameters);
}

void KcActiveMovieObj::FireKeyPress(short character) {
  KcVariableDLP parameters;
  KcEvent::GetKeyPressEventVars(&parameters, character);
  Fire(kEventKeyPress, &parameters);
}

void KcActiveMovieObj::FireKeyUp(short keyCode, short shift) {
  KcVariableDLP parameters;
  KcEvent::GetKeyUpDownEventVars(&parameters, keyCode, shift);
  Fire(kEventKeyUp, &parameters);
}

void KcActiveMovieObj::FireMouseDown(short button, short shift, long x, long y) {
  if (KcActiveMovieHost* host = GetMovieHost()) host->GenerateMouseDownEvent(button, shift, x, y, kEventMouseDown);
}

void KcActiveMovieObj::FireMouseMove(short button, short shift, long x, long y) {
  if (KcActiveMovieHost* host = GetMovieHost()) host->GenerateMouseMoveEvent(button, shift, x, y, kEventMouseMove);
}

void KcActiveMovieObj::FireMouseUp(short button, short shift, long x, long y) {
  // Stored before the host is looked up, so it is kept for FireClick even if this event goes
  // nowhere.
  m_lastMouseButton = button;
  if (KcActiveMovieHost* host = GetMovieHost()) host->GenerateMouseUpEvent(button, shift, x, y, kEventMouseUp);
}

void KcActiveMovieObj::FireReadyStateChange(long state) {
  KcVariableDLP parameters;
  // Uses the same name and type as the table entry, as do the events below.
  AppendValue(&parameters, "ReadyState", SFInt, new KcSFInt(static_cast<int>(state)));
  Fire(kEventReadyStateChange, &parameters);
}

void KcActiveMovieObj::FireStateChange(long oldState, long newState) {
  KcVariableDLP parameters;
  // Old value first, then new, as the table declares them; handlers that take parameters by
  // position depend on it.
  AppendValue(&parameters, "OldState", SFInt, new KcSFInt(static_cast<int>(oldState)));
  AppendValue(&parameters, "NewState", SFInt, new KcSFInt(static_cast<int>(newState)));
  Fire(kEventStateChange, &parameters);
}

void KcActiveMovieObj::FirePositionChange(double oldPosition, double newPosition) {
  KcVariableDLP parameters;
  AppendValue(&parameters, "OldPosition", SFFloat, new KcSFFloat(oldPosition));
  AppendValue(&parameters, "NewPosition", SFFloat, new KcSFFloat(newPosition));
  Fire(kEventPositionChange, &parameters);
}

void KcActiveMovieObj::FireTimer() {
  // Events without arguments still pass a list, an empty one, and not null.
  KcVariableDLP parameters;
  Fire(kEventTimer, &parameters);
}

void KcActiveMovieObj::FireOpenComplete() {
  KcVariableDLP parameters;
  Fire(kEventOpenComplete, &parameters);
}

void KcActiveMovieObj::FireDisplayModeChange() {
  KcVariableDLP parameters;
  Fire(kEventDisplayModeChange, &parameters);
}

void KcActiveMovieObj::FireScriptCommand(const CString& type, const CString& text) {
  KcVariableDLP parameters;
  AppendValue(&parameters, "Type", SFString, new KcSFString(type));
  AppendValue(&parameters, "Text", SFString, new KcSFString(text));
  Fire(kEventScriptCommand, &parameters);
}

void KcActiveMovieObj::FireError(short code, const CString& description, const CString& source) {
  KcVariableDLP parameters;
  // The short is widened to the SFInt that the table promises.
  AppendValue(&parameters, "Code", SFInt, new KcSFInt(code));
  AppendValue(&parameters, "Description", SFString, new KcSFString(description));
  AppendValue(&parameters, "Source", SFString, new KcSFString(source));
  Fire(kEventError, &parameters);
}
