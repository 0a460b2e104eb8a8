/*
 * Keeps a child window, and a tab window for the tabbed border, in step with a glyph on a canvas.
 * Property setters store values; OnPropertiesComplete turns location and size into the world box
 * m_box, GetRects turns that into pixel rectangles, and UpdateLayout moves the windows at once or
 * queues them for UpdatePendingPositions. InitContext must run first: it makes the window objects
 * and requests the window, which CreateControl makes later, with m_windowPending set in between.
 * DestroyControlSite ends this but keeps the window objects, so UpdateContext can start again. On
 * screen just border and tab title are drawn; Print adds the content.
 */
#include "axl/controls/control_obj.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "axl/controls/control_tab.h"
#include "axl/stmts/create_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/display_mgr.h"
#include "axl/world/execution_obj.h"
#include "axl/world/wormhole_obj.h"
#include "axl/world/wormhole_wnd.h"
#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/multi_string.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_geometry.h"
#include "resources/sharedres/wormhole.h"

namespace {

// Normalized because the converted box may have its edges in either order, while the width, height
// and inflate arithmetic in GetRects needs left <= right and top <= bottom.
CRect RectOf(const KcSBox& box) {
  CRect rect(box.left(), box.top(), box.right(), box.bottom());
  rect.NormalizeRect();
  return rect;
}

KcSBox SBoxOf(const CRect& rect) { return KcSBox(rect.left, rect.top, rect.right, rect.bottom); }

// A window's rectangle in its parent's client coordinates.
CRect PlacedRect(CWnd* window) {
  CRect rect;
  window->GetWindowRect(&rect);
  // A window without a parent keeps its screen coordinates.
  if (CWnd* parent = window->GetParent()) parent->ScreenToClient(&rect);
  return rect;
}

// A window object outlives its handle here, so a non-null pointer is not enough: the handle must
// be set and still known to the system.
bool IsLiveWindow(const CWnd* window) { return window != nullptr && window->m_hWnd != nullptr && ::IsWindow(window->m_hWnd); }

// The number of whole border units a zoom factor gives: at least 1.
int BorderUnit(double factor) {
  // Rounds down, so borders grow in whole steps: 0.4 gives 1, 1.9 gives 1 and 2.7 gives 2. The
  // lower limit keeps a border visible when the canvas is zoomed far out.
  if (factor < 1.0) factor = 1.0;
  const int unit = static_cast<int>(std::trunc(factor));
  return unit > 0 ? unit : 1;
}

}  // namespace

// ------------------------------------------------------------ the observer

ULONG KcControlObj::KcVSObserver::AddRef() { return m_control->AddRef(); }
// The observer has no count of its own. A reference held on it is a reference on the control, so
// the control cannot go while someone holds its observer.
ULONG KcControlObj::KcVSObserver::Release() { return m_control->Release(); }
void KcControlObj::KcVSObserver::OnDestroyViewerState(KcViewerState* state) { m_control->OnDestroyViewerState(state); }
void KcControlObj::KcVSObserver::OnCameraChange(KcViewerState* state) { m_control->OnCameraChange(state); }
void KcControlObj::KcVSObserver::OnVariableChange(KcViewerState* state, KcVariableDLP* variables) {
  m_control->OnVariableChange(state, variables);
}
void KcControlObj::KcVSObserver::OnAxlContentChange(KcViewerState* state) { m_control->OnAxlContentChange(state); }
void KcControlObj::KcVSObserver::OnWormholeWndDestroyed(KcViewerState* state, KcGraphicCanvas* canvas) {
  m_control->OnWormholeWndDestroyed(state, canvas);
}

// ------------------------------------------------------------- lifetime

KcControlObj::KcControlObj(const CString& name, KcGraphicCanvas* canvas, KeBorderType borderType)
    : KcGraphicObj(canvas), m_borderType(borderType) {
  SetGlyphName(name);
  m_font.SetBold(true);
  m_font.SetSize(8.0);
  // Not fixed means that the tab font scales with the canvas; see SetFontScalable, which stores
  // the opposite of its argument.
  m_font.SetFixedSize(false);
}

KcControlObj::~KcControlObj() {
  if (m_dataBinding != nullptr) m_dataBinding->Release();
  m_tabWnd.reset();
  m_hostWnd.reset();
}

// Observing ends here and not in the destructor, while the control is still whole enough to take
// calls through its observer.
void KcControlObj::OnFinalRelease() { StopObserving(); }

void KcControlObj::StopObserving() {
  if (m_viewerState == nullptr) return;
  KcViewerState* state = m_viewerState;
  // Cleared before RemoveObserver, so a nested call finds null and returns. Once the observer is
  // removed the control may lose a reference, so a caller that goes on using it must hold its own,
  // as OnWormholeWndDestroyed does.
  m_viewerState = nullptr;
  state->RemoveObserver(&m_vsObserver);
}

// Null covers three cases: no canvas, a canvas without a host window, and a host window whose
// handle is gone. Callers need just the one test.
CWnd* KcControlObj::GetCanvasWindow() const {
  KcGraphicCanvas* canvas = GetCanvas();
  CWnd* window = canvas != nullptr ? canvas->GetHostWindow() : nullptr;
  return IsLiveWindow(window) ? window : nullptr;
}

CWnd* KcControlObj::GetControlWnd() const { return m_hostWnd != nullptr ? m_hostWnd->GetControlWnd() : nullptr; }

// ------------------------------------------------------------- creation

bool KcControlObj::InitContext(KcAxlContext* ctx) {
  // Taken anew on each call. Without a context or a display manager nothing else is set up, and a
  // null ctx is not touched again because this test returns first.
  m_displayMgr = ctx != nullptr ? ctx->GetDisplayMgr() : nullptr;
  if (m_displayMgr == nullptr) return false;
  // The observer is added just when no state is held, so a repeated InitContext does not register
  // twice. The viewer position is read at once because OnCameraChange reports only later moves.
  if (m_viewerState == nullptr && ctx->GetViewerState() != nullptr) {
    m_viewerState = ctx->GetViewerState();
    m_viewerState->AddObserver(&m_vsObserver);
    m_viewerState->GetViewerLocation(m_viewerLocation);
    m_viewerElevation = m_viewerState->GetViewerElevation();
  }
  if (m_hostWnd == nullptr) {
    // Only the C++ object is made here; it has no window handle until CreateControl runs. An
    // object left from an earlier DestroyControlSite is used again.
    m_hostWnd.reset(CreateHostWnd());
    if (m_hostWnd == nullptr) {
      m_displayMgr->ReportOutOfMemory();
      return false;
    }
  }
  // Set on each call, since DestroyControlSite takes the owner away from a host object that is
  // kept.
  m_hostWnd->SetEventOwner(ctx->GetExecutionObj());
  if (m_tabWnd == nullptr) {
    m_tabWnd.reset(new (std::nothrow) KcControlTab(this));
    if (m_tabWnd == nullptr) {
      m_displayMgr->ReportOutOfMemory();
      return false;
    }
  }
  return RequestCreateWindow();
}

bool KcControlObj::UpdateContext(KcAxlContext* ctx) {
  // Three cases: a live window needs just a new layout, a requested one will be placed when it is
  // made, and otherwise the whole setup runs again.
  if (IsLiveWindow(m_hostWnd.get())) {
    UpdateLayout(true);
    return true;
  }
  if (m_windowPending) return true;
  return InitContext(ctx);
}

bool KcControlObj::RequestCreateWindow() {
  if (m_hostWnd == nullptr) return false;
  // True here means that nothing has to be done now, not that a window exists. A control out of
  // view gets no window; OnCameraChange and Move ask again when that may have changed.
  if (IsLiveWindow(m_hostWnd.get()) || m_windowPending || !IsClientInView()) return true;
  if (m_displayMgr == nullptr) return false;
  // Set before the request, so that a CreateControl run from inside it would leave the flag
  // cleared. It also keeps a second request from being queued for the same host.
  m_windowPending = true;
  return m_displayMgr->RequestCreateWindow(m_hostWnd.get());
}

bool KcControlObj::CreateControl() {
  // Cleared before the tests below, so that a failed attempt does not block later requests.
  m_windowPending = false;
  CWnd* parent = GetCanvasWindow();
  // Visibility of the whole parent chain is tested before the window itself, so a control with a
  // hidden ancestor gives false even if its window is live.
  if (GetCanvas() == nullptr || m_hostWnd == nullptr || !IsVisibleEx() || parent == nullptr) return false;
  if (IsLiveWindow(m_hostWnd.get())) return true;
  CRect whole, tab, window;
  if (!GetRects(nullptr, whole, tab, window)) return false;
  if (HasTab() && m_tabWnd != nullptr &&
      !m_tabWnd->CreateEx(0, nullptr, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, tab, parent, 0))
    return false;
  // The window is made without WS_VISIBLE even for a visible control, so that OnInitialUpdate can
  // fill it before it is seen.
  if (!m_hostWnd->CreateEx(GetExWindowStyle() | WS_EX_RIGHT | WS_EX_RTLREADING, nullptr, "",
                           GetWindowStyle() & ~static_cast<DWORD>(WS_VISIBLE), window, parent, 0))
    return false;
  m_hostWnd->OnInitialUpdate();
  // SW_SHOWNA shows the windows without activating them, so making a control does not take the
  // focus from the user.
  if (Visible()) {
    if (HasTab() && IsLiveWindow(m_tabWnd.get())) m_tabWnd->ShowWindow(SW_SHOWNA);
    m_hostWnd->ShowWindow(SW_SHOWNA);
  }
  return true;
}

void KcControlObj::DestroyControlSite() {
  // The owner goes first: events the host raises while its window is torn down no longer reach the
  // execution object.
  if (m_hostWnd != nullptr) m_hostWnd->SetEventOwner(nullptr);
  StopObserving();
  if (m_tabWnd != nullptr) m_tabWnd->RemoveCanvasControl();
  if (IsLiveWindow(m_hostWnd.get())) {
    m_hostWnd->RemoveCanvasControl();
  } else if (m_windowPending) {
    // No window exists yet, so the request is withdrawn instead. Without this the display manager
    // would still hold a request for a control that has been shut down.
    m_windowPending = false;
    if (m_displayMgr != nullptr && m_hostWnd != nullptr) m_displayMgr->CancelCreateWindow(m_hostWnd.get());
  }
}

bool KcControlObj::BringToTop() {
  CWnd* parent = GetCanvasWindow();
  if (parent == nullptr) return false;
  CWnd* top = parent->GetTopWindow();
  if (top == nullptr) return true;
  const HWND topHandle = top->GetSafeHwnd();
  // Either of the two windows on top counts, as host and tab belong to the same control.
  if ((m_hostWnd != nullptr && topHandle == m_hostWnd->GetSafeHwnd()) ||
      (m_tabWnd != nullptr && topHandle == m_tabWnd->GetSafeHwnd()))
    return true;
  const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  const CWnd* after = top;
  if (IsLiveWindow(m_hostWnd.get())) {
    if (!m_hostWnd->SetWindowPos(top, 0, 0, 0, 0, flags)) return false;
    after = m_hostWnd.get();
  }
  if (IsLiveWindow(m_tabWnd.get()) && !m_tabWnd->SetWindowPos(after, 0, 0, 0, 0, flags)) return false;
  return true;
}

bool KcControlObj::IsVisibleEx() const {
  // The walk starts at the control itself, so one hidden glyph anywhere up the chain makes it
  // hidden. Visible() alone tells just the control's own setting.
  for (const KcGlyph* glyph = this; glyph != nullptr; glyph = glyph->GetParent())
    if (!glyph->Visible()) return false;
  return true;
}

bool KcControlObj::IsClientInView() const {
  CWnd* window = GetCanvasWindow();
  if (window == nullptr) return false;
  // On a canvas inside a wormhole window the wormhole decides, which carries the question outward
  // through nested canvases. A window without a wormhole object counts as in view, and so does any
  // other live canvas window.
  if (auto* wormholeWnd = dynamic_cast<KcWormholeWnd*>(window)) {
    KcWormholeObj* wormhole = wormholeWnd->GetWormholeObj();
    return wormhole == nullptr || wormhole->IsClientInView();
  }
  return true;
}

// ------------------------------------------------------------- geometry

void KcControlObj::ComputeBox(KcPropertyContext* context) {
  // The location is the centre. With location (5, 4), width 2 and height 1 the corners are (4,
  // 3.5) and (6, 4.5), in inches until ComputeBoxBetween converts them.
  const KcWPoint& centre = GetLocation();
  const double w = GetWidth(), h = GetHeight();
  ComputeBoxBetween(context, KcWPoint(centre.x - w / 2, centre.y - h / 2), KcWPoint(centre.x + w / 2, centre.y + h / 2));
}

void KcControlObj::PlaceAtCorner(KcPropertyContext* context) {
  // Here the location is the upper left corner, with y growing upward: location (5, 4), width 2
  // and height 1 give (5, 3) to (7, 4). This takes the place of ComputeBox, so running ComputeBox
  // afterwards would centre the control on the location again.
  const KcWPoint& corner = GetLocation();
  ComputeBoxBetween(context, KcWPoint(corner.x, corner.y - GetHeight()), KcWPoint(corner.x + GetWidth(), corner.y));
  UpdateBoundingBox(GetCanvas(), 0);
  UpdateLayout(true);
  // The batch is ended here too, for a caller that places the control this way instead of through
  // OnPropertiesComplete.
  m_inPropertyBatch = false;
}

bool KcControlObj::SetClippedSize(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                  KcFieldVariant& value, bool width) {
  // A value that is no number is reported, when there is a context to report to, and the old size
  // stays. A number is clipped in place, so length holds the accepted size when it reaches
  // SetWidth or SetHeight.
  double length = 0;
  if (!value.GetFloat(length)) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFFloat);
    return false;
  }
  GetClippedDouble(context, identifier, dispId, length, ClipNegativeToZero | ClipToShort, &length);
  return width ? SetWidth(length) : SetHeight(length);
}

void KcControlObj::ComputeBoxBetween(KcPropertyContext* context, KcWPoint first, KcWPoint second) {
  KcGraphicCanvas* canvas = GetCanvas();
  // Preset with the input, so that without a canvas the box is still defined, in the caller's
  // units. With a canvas both are overwritten with world coordinates, through the property
  // context's transform when there is one.
  KcWPoint a = first, b = second;
  if (canvas != nullptr) {
    if (context != nullptr) {
      context->TransformToWorld(canvas, &first, &a, false);
      context->TransformToWorld(canvas, &second, &b, false);
    } else {
      canvas->InchesToWorldPoint(&first, &a, false);
      canvas->InchesToWorldPoint(&second, &b, false);
    }
  }
  m_box = KcWBox(&a, &b);
}

void KcControlObj::GetWindowRect(KcWBox& box) const {
  KcGraphicCanvas* canvas = GetCanvas();
  // A control that scales, or one without a canvas, uses the world box as it is.
  if (!IsFixedSize() || canvas == nullptr) {
    box = m_box;
    return;
  }
  const KcWPoint centre = m_box.center();
  // A fixed-size control has its extent divided by the canvas transform about an unmoved centre,
  // which offsets the zoom. A box 4 wide with a transform of 2 gets a half width of 1, so it spans
  // 2.
  const double halfWidth = m_box.width() / canvas->get_x_transform() / 2;
  const double halfHeight = m_box.height() / canvas->get_y_transform() / 2;
  box = KcWBox(centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight);
}

// The area inside the border, in canvas pixels; GetRects adds border and tab around it. Without a
// canvas it is empty, as there is nothing to convert with.
void KcControlObj::GetClientRect(CRect& rect) const {
  KcWBox box;
  GetWindowRect(box);
  KcSBox screen;
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr) {
    rect.SetRectEmpty();
    return;
  }
  canvas->Convert(box, screen);
  rect = RectOf(screen);
}

void KcControlObj::GetBorderSize(int& unitX, int& unitY, int& borderX, int& borderY) const {
  double x = 1.0, y = 1.0;
  // Without a canvas both factors stay 1, so a border unit is one pixel.
  if (KcGraphicCanvas* canvas = GetCanvas()) canvas->GetPixelSize(IsBorderScalable(), &x, &y);
  unitX = BorderUnit(x);
  unitY = BorderUnit(y);
  borderX = borderY = 0;
  const DWORD style = GetWindowStyle(), exStyle = GetExWindowStyle();
  // Border widths in units: single 1, sunken 2, raised and tabbed 2 + 4 = 6. At a pixel size of
  // 2.7 the unit is 2, so a raised border is 12 pixels wide. DrawControlBorder draws its lines to
  // these widths, so the two must change together.
  int units = 0;
  if ((style & WS_BORDER) != 0) units += 1;
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) units += 2;
  if ((exStyle & WS_EX_DLGMODALFRAME) != 0) units += 4;
  borderX = units * unitX;
  borderY = units * unitY;
}

DWORD KcControlObj::GetWindowStyle() const {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (m_borderType == SingleBorder) style |= WS_BORDER;
  // Reflects the control's own setting and not its ancestors'. CreateControl masks the bit out and
  // shows the window itself.
  if (Visible()) style |= WS_VISIBLE;
  return style;
}

// Raised and tabbed borders have the same edges; the tab is a separate window. GetBorderSize and
// DrawControlBorder read these bits instead of the border type, so a change here alters both
// measure and drawing.
DWORD KcControlObj::GetExWindowStyle() const {
  switch (m_borderType) {
    case SunkenBorder: return WS_EX_CLIENTEDGE;
    case RaisedBorder:
    case TabbedBorder: return WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME;
    default: return 0;
  }
}

CSize KcControlObj::GetIdealTabSize(CDC* dc) const {
  TCanvasObjectRef<KcCanvasFont> font(GetCreateTabFont());
  if (font.get() == nullptr) return CSize(0, 0);
  // Declared outside the if because dc points to it until the function returns. An information
  // context is enough for measuring text when the caller has no context.
  CDC information;
  if (dc == nullptr) {
    if (!information.CreateIC("DISPLAY", nullptr, nullptr, nullptr)) return CSize(0, 0);
    dc = &information;
  }
  CFont* old = dc->SelectObject(font.get());
  // An untitled tab is measured with a sample of five digits, so it keeps a usable width and
  // height.
  const CSize extent = dc->GetTextExtent(m_title.IsEmpty() ? CString("12345") : m_title);
  // The old font must be back before the font reference ends, since GDI does not delete a font
  // that is selected into a context.
  dc->SelectObject(old);
  // The margin is a fifth of the text height on each side: text of 60 by 15 gives a margin of 3
  // and a tab of 66 by 21. DrawTabText insets its text by the same fifth.
  const int margin = extent.cy / 5;
  return CSize(extent.cx + margin * 2, extent.cy + margin * 2);
}

bool KcControlObj::GetRects(CDC* dc, CRect& whole, CRect& tab, CRect& window) const {
  CRect client;
  GetClientRect(client);
  int unitX = 1, unitY = 1, borderX = 0, borderY = 0;
  GetBorderSize(unitX, unitY, borderX, borderY);
  // A null context gives NoDC, so layout calls are treated as screen output below.
  const KeDCTypesEnum kind = GetDCType(dc);
  int tabHeight = 0, tabWidth = 0;
  if (HasTab()) {
    CWnd* canvasWindow = GetCanvasWindow();
    CClientDC* own = nullptr;
    if (dc == nullptr) {
      // The tab can be measured only with a context, so a tabbed control with neither a context
      // nor a canvas window has no rectangles. Callers must handle false; the other border types
      // do not come this way.
      if (canvasWindow == nullptr) return false;
      own = new (std::nothrow) CClientDC(canvasWindow);
      if (own == nullptr || own->GetSafeHdc() == nullptr) {
        delete own;
        return false;
      }
    }
    const CSize size = GetIdealTabSize(dc != nullptr ? dc : own);
    // Null when the caller passed a context, which delete allows.
    delete own;
    tabHeight = size.cy;
    // The tab is never wider than the control: the text width is limited to the client width, and
    // the border of both sides is then added.
    tabWidth = std::min(client.Width(), static_cast<int>(size.cx)) + 2 * borderX;
  } else if (m_borderType == SunkenBorder) {
    // On screen the border of a sunken control lies inside its client rectangle: the inset here
    // and the InflateRect below cancel out, so window equals client. For a printer or metafile the
    // rectangle grows twice: with a border of 2, 100 to 200 becomes 96 to 204.
    if (kind != KcDrawContext::MetafileDC && kind != KcDrawContext::PrinterDC)
      client.DeflateRect(borderX, borderY);
    else
      client.InflateRect(borderX, borderY);
  }
  window = client;
  window.InflateRect(borderX, borderY);
  // The tab sits on the window's upper left edge. A raised border of 6, a client of (100, 100) to
  // (200, 150) and a tab text size of 66 by 21 give window (94, 94) to (206, 156), tab (94, 73) to
  // (172, 94) and whole (94, 73) to (206, 156). Without a tab this rectangle has no area and whole
  // equals window.
  tab.SetRect(window.left, window.top - tabHeight, window.left + tabWidth, window.top);
  whole.SetRect(window.left, tab.top, window.right, window.bottom);
  return true;
}

void KcControlObj::GetTabRect(KcWBox& box) const {
  CRect whole, tab, window;
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr || !GetRects(nullptr, whole, tab, window)) {
    box = KcWBox();
    return;
  }
  canvas->Convert(SBoxOf(tab), box);
}

void KcControlObj::UpdateBoundingBox(KcGraphicCanvas*, int) {
  // The parameters have no name because the control's own canvas is always used.
  KcGraphicCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return;
  CRect whole, tab, window;
  KcWBox box;
  // If the rectangles cannot be had, the box falls back to the plain window area, without border
  // and tab.
  if (GetRects(nullptr, whole, tab, window))
    canvas->Convert(SBoxOf(whole), box);
  else
    GetWindowRect(box);
  ChangeWorldBox() = box;
  // Despite its name this holds the centre of the bounding box; DoControlPosUpdate sets it the
  // same way.
  m_corner = box.center();
}

CRgn* KcControlObj::CreateRgn() {
  if (!HasTab()) return nullptr;
  CRect whole, tab, window;
  if (!GetRects(nullptr, whole, tab, window)) return nullptr;
  auto* region = new (std::nothrow) CRgn;
  if (region == nullptr) return nullptr;
  CRgn tabRegion, windowRegion;
  // CombineRgn writes into an existing region, so the result starts as an empty one. All three
  // must be made before they are combined.
  const bool made = region->CreateRectRgn(0, 0, 0, 0) && tabRegion.CreateRectRgnIndirect(&tab) &&
                    windowRegion.CreateRectRgnIndirect(&window);
  const int kind = made ? region->CombineRgn(&tabRegion, &windowRegion, RGN_OR) : ERROR;
  if (kind == ERROR || kind == NULLREGION) {
    delete region;
    return nullptr;
  }
  // The outline of tab and window together, without the empty strip beside the tab. The caller
  // owns the region; null means that there is no tab or that the region could not be made.
  return region;
}

// --------------------------------------------------------------- layout

void KcControlObj::UpdateLayout(bool deferred) {
  const bool tabLive = IsLiveWindow(m_tabWnd.get());
  const bool hostLive = IsLiveWindow(m_hostWnd.get());
  // A hidden control is not moved and its bounding box is not updated; it is placed when it is
  // shown again.
  if (!IsVisibleEx()) {
    if (tabLive && m_tabWnd->IsWindowVisible()) m_tabWnd->ShowWindow(SW_HIDE);
    if (hostLive && m_hostWnd->IsWindowVisible()) m_hostWnd->ShowWindow(SW_HIDE);
    return;
  }
  bool done = false;
  if (tabLive) {
    const bool tabVisible = m_tabWnd->IsWindowVisible() != FALSE;
    if (HasTab() && !tabVisible) {
      // Placed before it is shown, and at once instead of queued, so that the window does not
      // appear at its old position first.
      DoControlPosUpdate(nullptr);
      m_tabWnd->ShowWindow(SW_SHOWNA);
      done = true;
    } else if (!HasTab() && tabVisible) {
      DoControlPosUpdate(nullptr);
      m_tabWnd->ShowWindow(SW_HIDE);
      done = true;
    }
  }
  if (hostLive && !m_hostWnd->IsWindowVisible()) {
    DoControlPosUpdate(nullptr);
    m_hostWnd->ShowWindow(SW_SHOWNA);
    return;
  }
  // The windows were already placed above, so no second move is needed.
  if (done) return;
  // Queued controls move together in UpdatePendingPositions. The bounding box cannot wait for
  // that, as the canvas may use it before the windows move. If the queue does not take the
  // control, it is moved right away.
  if (deferred && m_displayMgr != nullptr && m_displayMgr->AddPendingGlyph(this)) {
    UpdateBoundingBox(GetCanvas(), 0);
    return;
  }
  DoControlPosUpdate(nullptr);
}

void KcControlObj::UpdatePendingPositions(TRefPtrList<KcGlyph>& pendingList) {
  // Moving windows can put further glyphs into the list. They are handled in the next pass, and
  // the limit of four ends a layout that keeps triggering itself; what is left then is dropped.
  for (int pass = 0; pass < 4 && !pendingList.IsEmpty(); ++pass) {
    // Works on a copy and empties the list first, so that glyphs added during this pass are kept
    // apart from those being handled.
    TRefPtrList<KcGlyph> pending(pendingList);
    pendingList.RemoveAll();
    // Grouped by canvas because the windows of one deferred batch must all have the same parent.
    TRefPtrList<KcGraphicCanvas> canvases;
    for (POSITION pos = pending.GetHeadPosition(); pos != nullptr;) {
      KcGraphicCanvas* canvas = pending.GetNext(pos)->GetCanvas();
      if (canvas != nullptr && canvases.Find(canvas) == nullptr) canvases.AddTail(canvas);
    }
    for (POSITION cpos = canvases.GetHeadPosition(); cpos != nullptr;) {
      KcGraphicCanvas* canvas = canvases.GetNext(cpos);
      // Just a starting size: the system enlarges the batch when needed, as with a tabbed control,
      // which adds two windows.
      int count = 0;
      for (POSITION pos = pending.GetHeadPosition(); pos != nullptr;)
        if (pending.GetNext(pos)->GetCanvas() == canvas) ++count;
      HDWP deferral = ::BeginDeferWindowPos(count);
      std::vector<HWND> windows;
      for (POSITION pos = pending.GetHeadPosition(); pos != nullptr;) {
        auto* control = dynamic_cast<KcControlObj*>(pending.GetNext(pos));
        if (control == nullptr || control->GetCanvas() != canvas) continue;
        CWnd* host = control->GetControlHostWnd();
        // Handles are collected now and painted after the batch has ended, because deferred
        // windows do not move before EndDeferWindowPos. The inner control window is added when it
        // differs from the host.
        if (host != nullptr && host->GetSafeHwnd() != nullptr) windows.push_back(host->GetSafeHwnd());
        CWnd* window = control->GetControlWnd();
        if (window != nullptr && window != host && window->GetSafeHwnd() != nullptr)
          windows.push_back(window->GetSafeHwnd());
        // If no batch could be opened the control is moved directly.
        control->DoControlPosUpdate(deferral != nullptr ? &deferral : nullptr);
      }
      if (deferral != nullptr) ::EndDeferWindowPos(deferral);
      for (HWND window : windows) ::UpdateWindow(window);
    }
  }
  pendingList.RemoveAll();
}

void KcControlObj::DoControlPosUpdate(HDWP* deferral) {
  KcGraphicCanvas* canvas = GetCanvas();
  CRect whole, tab, window;
  if (canvas == nullptr || !GetRects(nullptr, whole, tab, window)) return;
  KcWBox box;
  canvas->Convert(SBoxOf(whole), box);
  // Bounding box, centre and hit area are updated even when there is no window yet, so the canvas
  // can already work with the control.
  ChangeWorldBox() = box;
  m_corner = box.center();
  SetHitTestArea(SBoxOf(whole));
  if (!IsLiveWindow(m_hostWnd.get())) return;
  const bool tabLive = IsLiveWindow(m_tabWnd.get());
  // Windows that are already in place are left alone, which saves needless moves and repaints.
  // Both sides of the comparison are in client coordinates of the canvas window.
  if (PlacedRect(m_hostWnd.get()) == window && (!tabLive || PlacedRect(m_tabWnd.get()) == tab)) return;
  const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
  // DeferWindowPos may return a new handle, so it is written back for the next control. Null means
  // that the batch has failed and must not be used again, hence the test before each call.
  if (deferral != nullptr) {
    if (tabLive && *deferral != nullptr)
      *deferral = ::DeferWindowPos(*deferral, m_tabWnd->GetSafeHwnd(), nullptr, tab.left, tab.top, tab.Width(),
                                   tab.Height(), flags);
    if (*deferral != nullptr)
      *deferral = ::DeferWindowPos(*deferral, m_hostWnd->GetSafeHwnd(), nullptr, window.left, window.top,
                                   window.Width(), window.Height(), flags);
    return;
  }
  const bool hostVisible = m_hostWnd->IsWindowVisible() != FALSE;
  auto* wormhole = dynamic_cast<KcWormholeWnd*>(m_hostWnd.get());
  // A visible wormhole window is moved with its drawing switched off and repainted once
  // afterwards, instead of during the move.
  if (wormhole != nullptr && hostVisible) wormhole->SetRedraw(FALSE);
  PlaceWindows(tab, window);
  // The visible state from before the move is put back if placing the windows has changed it.
  if ((m_hostWnd->IsWindowVisible() != FALSE) != hostVisible) {
    m_hostWnd->ShowWindow(hostVisible ? SW_SHOWNA : SW_HIDE);
  } else if (wormhole != nullptr && hostVisible) {
    wormhole->SetRedraw(TRUE);
    wormhole->Invalidate(FALSE);
  }
}

void KcControlObj::PlaceWindows(const CRect& tab, const CRect& window) {
  const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
  if (!IsLiveWindow(m_tabWnd.get())) {
    m_hostWnd->SetWindowPos(nullptr, window.left, window.top, window.Width(), window.Height(), flags);
    return;
  }
  // The caller must have checked that the host is live; just the tab is tested here. Its visible
  // state is noted so that it can be restored at the end.
  const bool tabVisible = m_tabWnd->IsWindowVisible() != FALSE;
  // Tab and window move in one step, so they do not come apart on screen. If any part of the batch
  // fails, both are placed one by one.
  HDWP deferral = ::BeginDeferWindowPos(2);
  if (deferral != nullptr)
    deferral = ::DeferWindowPos(deferral, m_tabWnd->GetSafeHwnd(), nullptr, tab.left, tab.top, tab.Width(),
                                tab.Height(), flags);
  if (deferral != nullptr)
    deferral = ::DeferWindowPos(deferral, m_hostWnd->GetSafeHwnd(), nullptr, window.left, window.top,
                                window.Width(), window.Height(), flags);
  if (deferral == nullptr || !::EndDeferWindowPos(deferral)) {
    m_tabWnd->SetWindowPos(nullptr, tab.left, tab.top, tab.Width(), tab.Height(), flags);
    m_hostWnd->SetWindowPos(nullptr, window.left, window.top, window.Width(), window.Height(), flags);
  }
  if ((m_tabWnd->IsWindowVisible() != FALSE) != tabVisible) m_tabWnd->ShowWindow(tabVisible ? SW_SHOWNA : SW_HIDE);
}

// ------------------------------------------------------------ properties

void KcControlObj::OnPropertiesBegin(KcPropertyContext* context) {
  KcGraphicObj::OnPropertiesBegin(context);
  m_inPropertyBatch = true;
  // Setters called from here on store their value and at most set this flag; OnPropertiesComplete
  // does the work once for the whole batch.
  m_appearanceChanged = false;
}

void KcControlObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcGraphicObj::OnPropertiesComplete(context);
  // A control of fixed size cannot have a font or border that follows the zoom, so fixed size wins
  // over both settings. This waits for the end of the batch because the properties may come in any
  // order.
  if (IsFixedSize() && (IsFontScalable() || IsBorderScalable())) {
    m_font.SetFixedSize(true);
    m_borderScalable.SetValue(false);
  }
  // The order matters: the bounding box and the layout are both derived from the box computed
  // here.
  ComputeBox(context);
  // Needed although UpdateLayout follows, because UpdateLayout returns early for a hidden control
  // without touching its bounding box.
  UpdateBoundingBox(GetCanvas(), 0);
  UpdateLayout(true);
  if (m_appearanceChanged) {
    // Title and font show in the tab, so a visible tab is all that is repainted.
    if (IsLiveWindow(m_tabWnd.get()) && m_tabWnd->IsWindowVisible()) m_tabWnd->Invalidate(FALSE);
    m_appearanceChanged = false;
  }
  m_inPropertyBatch = false;
}

bool KcControlObj::SetLocation(const KcWPoint& location) {
  // Just stored. The control moves when OnPropertiesComplete computes its box, and the same holds
  // for width and height.
  m_location.SetValue(&location);
  return true;
}

bool KcControlObj::SetWidth(const KcDimension& width) {
  m_width.SetValue(width.Inches());
  return true;
}

bool KcControlObj::SetHeight(const KcDimension& height) {
  m_height.SetValue(height.Inches());
  return true;
}

bool KcControlObj::SetFixedSize(bool fixed) {
  if (fixed != IsFixedSize()) {
    m_fixedSize.SetValue(fixed);
    m_appearanceChanged = true;
  }
  return true;
}

bool KcControlObj::SetBorderType(int type) {
  // Out-of-range numbers are refused and the old type stays. The range relies on NoBorder being
  // the first and TabbedBorder the last value.
  if (type < NoBorder || type > TabbedBorder) return false;
  m_borderType = static_cast<KeBorderType>(type);
  return true;
}

bool KcControlObj::SetBorderScalable(bool scalable) {
  m_borderScalable.SetValue(scalable);
  return true;
}

bool KcControlObj::SetScrollbarType(int type) {
  if (type < ScrollbarNone || type > ScrollbarBoth) return false;
  m_scrollbarType = static_cast<KeScrollbarType>(type);
  return true;
}

bool KcControlObj::SetVisibility(bool visible) {
  SetVisible(visible, false);
  return true;
}

bool KcControlObj::SetTitle(const CString& title) {
  if (title != m_title) {
    m_title = title;
    m_appearanceChanged = true;
  }
  return true;
}

bool KcControlObj::SetFont(const CString& faceName) {
  if (faceName != m_font.GetFaceName()) {
    m_font.SetFaceName(faceName);
    m_appearanceChanged = true;
  }
  return true;
}

bool KcControlObj::SetFontScalable(bool scalable) {
  if (scalable != IsFontScalable()) {
    // Stored as the opposite: a scalable font is one whose size is not fixed.
    m_font.SetFixedSize(!scalable);
    m_appearanceChanged = true;
  }
  return true;
}

bool KcControlObj::SetFontBold(bool bold) {
  if (bold != m_font.GetBold()) {
    m_font.SetBold(bold);
    m_appearanceChanged = true;
  }
  return true;
}

bool KcControlObj::SetFontItalic(bool italic) {
  if (italic != m_font.GetItalic()) {
    m_font.SetItalic(italic);
    m_appearanceChanged = true;
  }
  return true;
}

bool KcControlObj::SetFontSize(double points) {
  if (points != m_font.GetSize()) {
    m_font.SetSize(points);
    m_appearanceChanged = true;
  }
  return true;
}

void KcControlObj::SetFontColor(COLORREF color) {
  if (color != m_font.GetColor()) {
    m_font.SetColor(color);
    m_appearanceChanged = true;
  }
}

int KcControlObj::GetFontSizeDP() const { return m_font.GetSizeDP(GetCanvas()); }

// The font in the device size that fits the canvas now, so it must be fetched again for each use
// and not kept over a zoom. Null without a canvas; callers hold it in a TCanvasObjectRef.
KcCanvasFont* KcControlObj::GetCreateTabFont() const {
  KcGraphicCanvas* canvas = GetCanvas();
  return canvas != nullptr ? canvas->GetCreateFont(m_font, GetFontSizeDP()) : nullptr;
}

void KcControlObj::GetBorderEnumValues(KcSFEnum* field, bool withTab) {
  if (field == nullptr) return;
  const KcMultiString names(IDS_BORDER_STYLE_NAMES);
  // Without the tab the fifth name, the tabbed border, is left out. A shorter resource limits the
  // count further.
  const int count = std::min<int>(static_cast<int>(names.GetSize()), withTab ? 5 : 4);
  // A name's index becomes its value, so the names in the resource must stand in the order of
  // KeBorderType.
  for (int i = 0; i < count; ++i) field->AddLegalValue(new KcEnumValue(names[i], i));
}

void KcControlObj::GetScrollbarEnumValues(KcSFEnum* field) {
  if (field != nullptr) field->Populate(IDS_SCROLLBAR_TYPE_NAMES);
}

// -------------------------------------------------- viewer-state events

void KcControlObj::OnCameraChange(KcViewerState* state) {
  if (state != nullptr) {
    state->GetViewerLocation(m_viewerLocation);
    m_viewerElevation = state->GetViewerElevation();
  }
  UpdateLayout(true);
  // A camera move can bring a control into view that had no window until now; for a live or
  // already requested window this does nothing.
  RequestCreateWindow();
}

void KcControlObj::OnDestroyViewerState(KcViewerState* state) {
  // The state is going away itself, so the pointer is just dropped and no observer is removed.
  // Another state's end is ignored.
  if (state == m_viewerState) m_viewerState = nullptr;
}

void KcControlObj::OnWormholeWndDestroyed(KcViewerState*, KcGraphicCanvas* canvas) {
  if (canvas == nullptr || canvas != GetCanvas()) return;
  // Removing the observer can give up the last other reference. This one keeps the control alive
  // for the write to m_canvas.
  AddRef();
  StopObserving();
  m_canvas = nullptr;
  Release();
}

void KcControlObj::OnAncestorVisibilityChange(KcGlyph* ancestor, bool visible) {
  KcGraphicObj::OnAncestorVisibilityChange(ancestor, visible);
  // A hidden ancestor costs the control its window, not just its visibility. Nothing is made here
  // when the ancestor shows again; that takes UpdateContext or InitContext.
  if (!visible) DestroyControlSite();
}

void KcControlObj::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  // Moves the computed box and not m_location, so the next ComputeBox puts the control back at its
  // location.
  m_box.Offset(offset);
  UpdateLayout(true);
  RequestCreateWindow();
}

// ------------------------------------------------- messages from the host

void KcControlObj::OnStatusTextChange(const CString& text) {
  if (m_displayMgr != nullptr) m_displayMgr->ShowStatusText(text);
}

void KcControlObj::OnControlError(const CString& text) {
  KcAxlContext* ctx = CreateAxlContext(GetCanvas());
  if (ctx == nullptr) return;
  ctx->ReportError(text);
  // The context was made for this one message and belongs to the caller of CreateAxlContext.
  delete ctx;
}

KcAxlContext* KcControlObj::CreateAxlContext(KcGraphicCanvas* canvas) {
  return m_displayMgr != nullptr ? m_displayMgr->CreateAxlContext(canvas) : nullptr;
}

void KcControlObj::OnPropertyChange(LONG dispId) { OnGlyphPropertyChange(this, dispId); }

void KcControlObj::OnGlyphPropertyChange(KcGlyph* glyph, LONG dispId) {
  CString property;
  if (glyph == nullptr || !glyph->GetPropertyName(dispId, property)) return;
  // The path grows from the inside out: for the property Value of a glyph slider inside a glyph
  // panel it is "slider.Value", then "panel.slider.Value". The name of the execution object itself
  // is not part of it.
  CString path = glyph->GetGlyphName() + "." + property;
  for (KcGlyph* parent = glyph->GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (auto* owner = dynamic_cast<KcExecutionObj*>(parent)) {
      KcCGMethod* method = owner->GetCreateMethod();
      KcDisplayMgr* display = owner->GetDisplayMgr();
      // The canvas is refreshed only if the create method reads this very property; otherwise a
      // change would rebuild the canvas for nothing. The search ends at the nearest execution
      // object either way.
      if (method != nullptr && display != nullptr && method->DependsOnIdentifierValue(path))
        display->RefreshCanvas(glyph->GetCanvas(), true);
      return;
    }
    path = parent->GetGlyphName() + "." + path;
  }
}

// ------------------------------------------------------- data bindings

bool KcControlObj::BindToData(KcDataBindObj* binding) {
  // The new binding is counted before the old one is released, so binding the same object again
  // cannot destroy it in between. Null removes the binding.
  if (binding != nullptr) binding->AddRef();
  if (m_dataBinding != nullptr) m_dataBinding->Release();
  m_dataBinding = binding;
  return true;
}

bool KcControlObj::GetDataBinding(KcDataBindObj** binding) const {
  if (m_dataBinding == nullptr || binding == nullptr) return false;
  // The caller gets a counted reference and must release it. On false *binding is left as it was.
  m_dataBinding->AddRef();
  *binding = m_dataBinding;
  return true;
}

// -------------------------------------------------------------- drawing

KcControlObj::KeDCTypesEnum KcControlObj::GetDCType(CDC* dc) const {
  if (dc == nullptr) return KcDrawContext::NoDC;
  // The library's own context knows its kind, so it is asked first. Otherwise the C++ class of the
  // object decides, which means that a plain CDC around a paint handle counts as OtherDC, or as
  // PrinterDC while it prints.
  if (auto* context = dynamic_cast<KcDrawContext*>(dc)) return context->GetDCType();
  if (dynamic_cast<CClientDC*>(dc) != nullptr) return KcDrawContext::ClientDC;
  if (dynamic_cast<CMetaFileDC*>(dc) != nullptr) return KcDrawContext::MetafileDC;
  if (dynamic_cast<CPaintDC*>(dc) != nullptr) return KcDrawContext::PaintDC;
  if (dc->IsPrinting()) return KcDrawContext::PrinterDC;
  return KcDrawContext::OtherDC;
}

bool KcControlObj::PreDrawControl(KcDrawContext* dc) {
  if (IsVisible()) return DrawControlBorder(dc);
  // The hit area of an earlier drawing is taken away, so a hidden control cannot be hit with the
  // mouse. False tells the caller to draw nothing more.
  ResetHitTestArea();
  return false;
}

void KcControlObj::DrawOnScreenElsePrint(KcDrawContext* dc) {
  if (dc == nullptr || !PreDrawControl(dc)) return;
  const KcDrawContext::KeDCTypeEnums type = dc->GetDCType();
  const KcGraphicCanvas* canvas = GetCanvas();
  const bool printing = canvas != nullptr && canvas->IsPrinting();
  // A paint context counts as screen output even while the canvas is printing. The qualified call
  // below runs this class's PerformDraw and not an override.
  if ((!printing && type != KcDrawContext::MetafileDC && type != KcDrawContext::PrinterDC) ||
      type == KcDrawContext::PaintDC)
    KcControlObj::PerformDraw(dc);
  else
    Print(dc);
}

void KcControlObj::PerformDraw(KcDrawContext* dc) {
  if (dc == nullptr || !PreDrawControl(dc)) return;
  const KeDCTypesEnum kind = GetDCType(dc);
  KcGraphicCanvas* canvas = GetCanvas();
  const bool printing = (canvas != nullptr && canvas->IsPrinting()) || kind == KcDrawContext::MetafileDC ||
                        kind == KcDrawContext::PrinterDC;
  // On screen the control's window paints its own content, so the border drawn above is enough.
  // Just printers and metafiles need the content drawn into the context.
  if (printing && kind != KcDrawContext::PaintDC) Print(dc);
}

bool KcControlObj::DrawControlBorder(CDC* dc) {
  if (dc == nullptr) return false;
  int ux = 1, uy = 1, bx = 0, by = 0;
  GetBorderSize(ux, uy, bx, by);
  CRect whole, tabRect, windowRect;
  // Computed for this very context, since a sunken border is larger on a printer or metafile than
  // on screen.
  if (!GetRects(dc, whole, tabRect, windowRect)) return false;
  int L = whole.left, T = whole.top, Rt = whole.right, B = whole.bottom;
  const int pl = tabRect.left, pt = tabRect.top, pr = tabRect.right, pb = tabRect.bottom;
  int rl = windowRect.left, rt = windowRect.top, rr = windowRect.right, rb = windowRect.bottom;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF black = RGB(0, 0, 0);
  auto fill = [dc](COLORREF colour, int x, int y, int w, int h) { dc->FillSolidRect(x, y, w, h, colour); };

  SetHitTestArea(SBoxOf(whole));
  const DWORD style = GetWindowStyle(), exStyle = GetExWindowStyle();
  if ((style & WS_BORDER) != 0) {
    // The face fills the inside and four black bars, one unit thick, form the frame.
    fill(face, L + ux, T + uy, Rt - L - 2 * ux, B - T - 2 * uy);
    fill(black, L, T, ux, B - T);
    fill(black, L, T, Rt - L, uy);
    fill(black, Rt - ux, T, ux, B - T);
    fill(black, L, B - uy, Rt - L, uy);
  }
  if ((exStyle & WS_EX_DLGMODALFRAME) != 0) {
    // A tab narrower than the window gives a stepped outline, so tab and window are drawn as two
    // joined shapes. When both end at the same right edge the whole is a plain rectangle and the
    // other branch draws it.
    if (HasTab() && pr != rr) {
      fill(face, pl, pt, pr - pl, pb - pt);
      fill(face, rl, rt, rr - rl, rb - rt);
      fill(light, L + ux, T + uy, ux, B - T - 3 * uy);
      fill(light, L + ux, T + uy, pr - pl - 3 * ux, uy);
      // The window's upper edge starts again where the tab ends. With the tab ending at 172, the
      // window at 206 and a unit of 1, this line is 206 - 172 - 2 = 32 wide.
      fill(light, pr, rt + uy, rr - pr - 2 * ux, uy);
      // The tab's right edge runs one unit further down than the tab, so that it meets the
      // window's upper edge without a gap.
      fill(shadow, pr - 2 * ux, pt + uy, ux, pb - pt + uy);
      fill(shadow, rr - 2 * ux, rt + uy, ux, rb - rt - 2 * uy);
      fill(shadow, rl + ux, rb - 2 * uy, rr - rl - 2 * ux, uy);
      fill(black, pr - ux, pt, ux, pb - pt + uy);
      fill(black, rr - ux, rt, ux, rb - rt);
      fill(black, rl, rb - uy, rr - rl, uy);
    } else {
      fill(face, L, T, Rt - L - ux, B - T - uy);
      fill(light, L + ux, T + uy, ux, B - T - 3 * uy);
      fill(light, L + ux, T + uy, Rt - L - 3 * ux, uy);
      fill(shadow, Rt - 2 * ux, T + uy, ux, B - T - 2 * uy);
      fill(shadow, L + ux, B - 2 * uy, Rt - L - 2 * ux, uy);
      fill(black, Rt - ux, T, ux, B - T);
      fill(black, L, B - uy, Rt - L, uy);
    }
  } else if (m_borderType == NoBorder || m_borderType == SunkenBorder) {
    if (IsLiveWindow(m_hostWnd.get())) {
      if (m_borderType == NoBorder)
        fill(face, L, T, Rt - L, B - T);
      else
        fill(face, L + 4 * ux, T + 4 * uy, Rt - L - 8 * ux, B - T - 8 * uy);
    } else if (m_borderType == NoBorder) {
      fill(face, L, T, Rt - L, B - T);
    } else {
      // Printing without a window: the edge is drawn here instead.
      ++Rt;
      ++B;
      ++rr;
      ++rb;
      const KeDCTypesEnum kind = GetDCType(dc);
      if (kind != KcDrawContext::MetafileDC && kind != KcDrawContext::PrinterDC) {
        fill(face, L + 2 * ux, T + 2 * uy, Rt - L - 4 * ux, B - T - 4 * uy);
        // The edge code below starts 4 units inside the rectangle. Pushing the sides out by 4
        // makes the edge fall on the window's bounds.
        rl -= 4 * ux;
        rt -= 4 * uy;
        rr += 4 * ux;
        rb += 4 * uy;
      } else {
        fill(face, L + 2 * ux, T + 2 * uy, Rt - L - 8 * ux, B - T - 8 * uy);
        rl -= 2 * ux + 2 * ux;
        rt -= 2 * uy + 2 * uy;
        rr += 2 * ux - 2 * ux;
        rb += 2 * uy - 2 * uy;
      }
    }
  }
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
    // The sunken edge lies 4 units in, behind the raised frame, and is 2 units thick. With the
    // window's left side at 94 and a unit of 1 the shadow is at 98 and the black line at 99, so
    // the client area starts at 100, as GetRects computes it.
    fill(shadow, rl + 4 * ux, rt + 4 * uy, ux, rb - rt - 9 * uy);
    fill(shadow, rl + 4 * ux, rt + 4 * uy, rr - rl - 9 * ux, uy);
    fill(black, rl + 5 * ux, rt + 5 * uy, ux, rb - rt - 11 * uy);
    fill(black, rl + 5 * ux, rt + 5 * uy, rr - rl - 11 * ux, uy);
    fill(light, rr - 5 * ux, rt + 4 * uy, ux, rb - rt - 8 * uy);
    fill(light, rl + 4 * ux, rb - 5 * uy, rr - rl - 8 * ux, uy);
  }
  // Drawn last, because the fills above would cover it.
  if (HasTab()) DrawTabText(dc, CRect(pl + 2 * ux, pt + 3 * uy, pr - 2 * ux, pb - uy));
  return true;
}

bool KcControlObj::FitTabTitle(CDC* dc, const CString& title, int width, CString& text) {
  if (dc->GetTextExtent(title).cx <= width) {
    text = title;
    return true;
  }
  // The dots are measured in front of the title, so the count found below already includes their
  // width.
  const CString cut = "..." + title;
  int fit = 0;
  ::GetTextExtentExPoint(dc->m_hAttribDC, cut, cut.GetLength(), width, &fit, nullptr, nullptr);
  // Fewer than 4 characters means that not even one title character fits beside the dots, and the
  // tab stays without text.
  if (fit < 4) return false;
  // Three of the fitting characters are the dots: a fit of 10 keeps the first 7 characters of the
  // title.
  text = title.Left(fit - 3) + "...";
  return true;
}

void KcControlObj::DrawTabText(CDC* dc, const CRect& rect) {
  if (dc == nullptr || m_title.IsEmpty()) return;
  TCanvasObjectRef<KcCanvasFont> font(GetCreateTabFont());
  CFont* old = font.get() != nullptr ? dc->SelectObject(font.get()) : nullptr;
  const CSize extent = dc->GetTextExtent(m_title);
  CRect narrowed = rect;
  // The same fifth of the text height that GetIdealTabSize adds as margin, so a tab of ideal size
  // has room for its text.
  narrowed.DeflateRect(extent.cy / 5, 0);
  CString text;
  if (FitTabTitle(dc, m_title, narrowed.Width(), text)) {
    const COLORREF oldColour = dc->SetTextColor(GetFontColor());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
    // Centred vertically: text 15 high in a rectangle 17 high starts 1 pixel below its top.
    // Clipping keeps it inside the tab.
    dc->ExtTextOut(narrowed.left, narrowed.top + (narrowed.bottom - extent.cy - narrowed.top) / 2, ETO_CLIPPED,
                   &narrowed, text, nullptr);
    dc->SetTextAlign(oldAlign);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
  }
  // Put back before the font reference ends, as in GetIdealTabSize.
  if (old != nullptr) dc->SelectObject(old);
}

void KcControlObj::Print(KcDrawContext* dc) {
  if (dc == nullptr || !IsLiveWindow(m_hostWnd.get())) return;
  const int saved = dc->SaveDC();
  if (CWnd* control = GetControlWnd(); control != nullptr && control->GetSafeHwnd() != nullptr) {
    // The scroll position goes along so that the host can draw the part of the content that is
    // scrolled into view.
    const CPoint scroll(control->GetScrollPos(SB_HORZ), control->GetScrollPos(SB_VERT));
    // A hidden window is drawn as if shown.
    HWND hidden = nullptr;
    // IsWindowVisible is false as soon as one parent is hidden, so the search goes upward for the
    // nearest window without WS_VISIBLE.
    for (HWND window = control->GetSafeHwnd(); window != nullptr; window = ::GetParent(window)) {
      if ((::GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) == 0) {
        hidden = window;
        break;
      }
    }
    // Just the style bit is set, without ShowWindow, for the time of the painting. From here on a
    // non-null hidden means that the bit was set here and must be taken away again.
    if (!control->IsWindowVisible() && hidden != nullptr)
      ::SetWindowLongA(hidden, GWL_STYLE, ::GetWindowLongA(hidden, GWL_STYLE) | WS_VISIBLE);
    else
      hidden = nullptr;
    m_hostWnd->PaintChildWindows(control->GetSafeHwnd(), dc, scroll);
    if (hidden != nullptr) ::SetWindowLongA(hidden, GWL_STYLE, ::GetWindowLongA(hidden, GWL_STYLE) & ~WS_VISIBLE);
  }
  dc->RestoreDC(saved);
}

HBITMAP KcControlObj::GetBitmap32(const CRect& rect, HBITMAP, CDC* dc) {
  if (dc == nullptr) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = rect.Width();
  // A negative height makes a top-down bitmap, whose first row is the upper one.
  info.bmiHeader.biHeight = -rect.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(dc->GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  // A bitmap can be selected only into a memory context, so dc must be one. The new bitmap stays
  // selected for the caller to draw on.
  auto previous = static_cast<HBITMAP>(::SelectObject(dc->GetSafeHdc(), bitmap));
  HBRUSH brush = ::CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  const RECT area{0, 0, rect.Width(), rect.Height()};
  ::FillRect(dc->GetSafeHdc(), &area, brush);
  ::DeleteObject(brush);
  // The caller gets the bitmap that was selected before. Selecting it back yields the new one,
  // which the caller then has to delete. Null also stands for a failure to make the bitmap.
  return previous;
}
