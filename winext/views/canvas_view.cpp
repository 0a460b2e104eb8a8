/*
 * Implements a scrolling view that holds a KcStdCanvas and turns window messages into calls on it.
 * Content is filled lazily: OnPaint clears and populates the canvas when the content is marked
 * invalid, then erases and draws, while the refresh functions draw through a memory bitmap
 * straight to the window. Zoom and position are kept here as m_elevation (100 divided by the zoom)
 * and m_center, and reach the canvas through ApplyZoom and then SetCenter, in that order. The
 * canvas is made in OnCreate, detached from the window in OnDestroy and released in the
 * destructor.
 */
#include "winext/views/canvas_view.h"

#include <memory>

#include "datapak/ui_utilities.h"
#include "gpk/canvas/canvas_ctrl.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/pen_obj.h"
#include "gpk/canvas/platform_utils.h"
#include "platform/afx/controls/range_controls.h"
#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/win_app.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/tool_tips.h"
#include "resources/sharedres/winext_services.h"
#include "resources/sharedres/winext_views.h"
#include "winext/app/winext_module.h"
#include "winext/views/view_to_clipboard.h"

IMPLEMENT_DYNAMIC(KcCanvasView, KcSplitterScrollView)

BEGIN_MESSAGE_MAP(KcCanvasView, KcSplitterScrollView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_REFRESH_IMMEDIATE, OnRefreshImmediate)
ON_MESSAGE(WM_REFRESH_DELAYED, OnRefreshDelayed)
END_MESSAGE_MAP()

namespace {

// The pen of every view's background: the null line, so that no outline is
// drawn. Made on first use and kept while the library is loaded.
const KcPenObj& BackgroundPen() {
  static const KcPenObj pen(RGB(0, 0, 0), 0.0, LineNull);
  return pen;
}

// Zoom limits: those of the Windows NT family, which every system here is.
constexpr double kMaxZoomNT = 1048576.0;
// Zoom 1.0 is full size and corresponds to an elevation of 100. This lower limit therefore allows
// an elevation of about 154 million, and the upper one an elevation of about 0.000095.
constexpr double kMinZoomNT = 6.5e-7;
constexpr double kMaxZoomOther = 32.0;
constexpr double kMinZoomOther = 0.00001;

}  // namespace

KcCanvasView::KcCanvasView() : m_zoomHistory(10) {}

KcCanvasView::~KcCanvasView() {
  // The view gives up its reference instead of deleting the canvas. The tool tip is deleted
  // outright, so the view owns whatever CreateToolTipCtrl returned.
  if (m_pCanvas != nullptr) m_pCanvas->Release();
  delete m_pToolTip;
  m_zoomHistory.RemoveAll();
}

// Goes straight to CWnd, so message handling in the classes between CWnd and this view is skipped.
BOOL KcCanvasView::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

// ------------------------------------------------------------ window life

int KcCanvasView::OnCreate(LPCREATESTRUCT lpcs) {
  if (KcSplitterScrollView::OnCreate(lpcs) == -1) return -1;
  // Removes every extended style bit, a sunken client edge for example, whatever the creator asked
  // for.
  ModifyStyleEx(0xFFFFFFFF, 0);
  // A canvas left null by OnNewCanvas is turned into the same exception as a failed allocation, so
  // both end in one message to the user. The -1 returned below then makes the window's creation
  // fail.
  try {
    OnNewCanvas();
    if (m_pCanvas == nullptr) AfxThrowMemoryException();
  } catch (CMemoryException* e) {
    e->Delete();
    m_pCanvas = nullptr;
    OnOutOfMemory();
  }
  if (m_pCanvas == nullptr) return -1;
  m_pToolTip = CreateToolTipCtrl();
  if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) {
    TOOLINFO tool{};
    // The shorter structure size is accepted by old and new common controls alike; older ones
    // reject the full size.
    tool.cbSize = TTTOOLINFO_V1_SIZE;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    // Asks first, so that a window CreateToolTipCtrl has already registered is not added a second
    // time.
    if (m_pToolTip->SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&tool)) == 0)
      m_pToolTip->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  }
  return 0;
}

void KcCanvasView::OnDestroy() {
  // The glyphs go while the window handle is still valid, and the canvas is detached before the
  // base class finishes. m_pCanvas stays non-null until the destructor, so a null test does not
  // tell whether the window still exists.
  ClearCanvas();
  m_zoomHistory.RemoveAll();
  if (m_pCanvas != nullptr) m_pCanvas->DetachWindow();
  KcSplitterScrollView::OnDestroy();
}

bool KcCanvasView::OnNewCanvas() {
  // Cleared before the allocation below: if that throws, the destructor must not release the old
  // canvas again. OnCreate judges success by m_pCanvas, not by the return value.
  if (m_pCanvas != nullptr) {
    m_pCanvas->Release();
    m_pCanvas = nullptr;
  }
  m_pCanvas = new KcStdCanvas(this, KcStdCanvas::HorzScrollBar | KcStdCanvas::VertScrollBar);
  return true;
}

void KcCanvasView::OnOutOfMemory() {
  CString caption;
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pszAppName != nullptr)
    caption = app->m_pszAppName;
  KcUtils::KorMessageBox(LoadWinextString(IDS_INSUFFICIENT_MEMORY_CLOSE), caption,
                         MB_ICONEXCLAMATION);
}

// Null means no tool tip, and OnCreate then skips the registration. A control returned instead
// must come from new, because the destructor deletes it.
CToolTipCtrl* KcCanvasView::CreateToolTipCtrl() { return nullptr; }

// ------------------------------------------------------ painting, content

void KcCanvasView::OnPaint() {
  // Must be constructed even when nothing needs drawing: it validates the update region, without
  // which WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (::IsRectEmpty(&dc.m_ps.rcPaint)) return;
  OnPrepareDC(&dc, nullptr);
  // The content is marked valid whatever PopulateCanvas returns, so a population that adds nothing
  // is not repeated at every paint.
  if (!HasValidContent()) {
    ClearCanvas();
    PopulateCanvas();
    SetValidContent(true);
  }
  // Has to come before OnDraw, since it also brings the canvas to the current client size.
  OnEraseBkgnd(&dc);
  OnDraw(&dc);
}

void KcCanvasView::OnDraw(CDC* pDC) {
  PreCanvasDraw(pDC);
  if (m_pCanvas != nullptr) m_pCanvas->Draw(pDC);
  PostCanvasDraw(pDC);
}

void KcCanvasView::PreCanvasDraw(CDC*) {}
void KcCanvasView::PostCanvasDraw(CDC*) {}

void KcCanvasView::OnBufferedDraw() {
  CClientDC client(this);
  CRect rect;
  GetClientRect(&rect);
  CDC memory;
  CBitmap picture;
  // Without a memory picture the work is left to an ordinary WM_PAINT.
  if (!memory.CreateCompatibleDC(&client) ||
      !picture.CreateCompatibleBitmap(&client, rect.Width(), rect.Height())) {
    Invalidate(TRUE);
    return;
  }
  CBitmap* old = memory.SelectObject(&picture);
  OnEraseBkgnd(&memory);
  OnDraw(&memory);
  client.BitBlt(0, 0, rect.Width() + 1, rect.Height() + 1, &memory, 0, 0, SRCCOPY);
  // GDI does not delete a bitmap that is still selected into a device context, so the old one goes
  // back first.
  memory.SelectObject(old);
  picture.DeleteObject();
}

void KcCanvasView::RefreshCanvas() { OnBufferedDraw(); }

bool KcCanvasView::RefreshCanvasArea(const CRect& area, ULONGLONG deadline) {
  CRect client;
  GetClientRect(&client);
  CRect part;
  // False is returned only when the deadline cut the drawing short; the window then keeps its old
  // picture and the area still needs a refresh. True also covers an area outside the client and
  // the fallback to InvalidateRect.
  if (m_pCanvas == nullptr || !part.IntersectRect(&client, &area)) return true;
  // The whole client is redrawn without regard to the deadline.
  if (part == client) {
    RefreshCanvas();
    return true;
  }
  CClientDC clientDC(this);
  CDC memory;
  CBitmap picture;
  if (!memory.CreateCompatibleDC(&clientDC) ||
      !picture.CreateCompatibleBitmap(&clientDC, client.Width(), client.Height())) {
    InvalidateRect(&part, TRUE);
    return true;
  }
  CBitmap* old = memory.SelectObject(&picture);
  // The bitmap is as large as the client, so coordinates need no shifting; the clip keeps erasing
  // and drawing within the part.
  memory.IntersectClipRect(&part);
  OnEraseBkgnd(&memory);
  PreCanvasDraw(&memory);
  // Only the glyphs that meet the part are drawn.
  KcWBox world;
  // Converted only after OnEraseBkgnd, which may resize the canvas and move its viewpoint and so
  // change which world area the part covers.
  m_pCanvas->Convert(KcSBox(part), world);
  bool cut = false;
  {
    KcDrawContext context(m_pCanvas, &memory);
    context.SetInvalidRect(&world);
    context.SetDeadline(deadline);
    m_pCanvas->DrawAll(&context);
    cut = context.WasCut();
  }
  // A half-drawn picture is dropped, never copied to the window.
  if (!cut) {
    PostCanvasDraw(&memory);
    clientDC.BitBlt(part.left, part.top, part.Width(), part.Height(), &memory, part.left, part.top, SRCCOPY);
  }
  memory.SelectObject(old);
  picture.DeleteObject();
  return !cut;
}

LRESULT KcCanvasView::OnRefreshImmediate(WPARAM wParam, LPARAM) {
  // Only a zero wParam draws; the result 1 tells the sender that it did.
  if (wParam != 0) return 0;
  RefreshCanvas();
  return 1;
}

LRESULT KcCanvasView::OnRefreshDelayed(WPARAM, LPARAM) {
  RefreshCanvas();
  return 0;
}

// Only sets the flag. The rebuild happens at the next OnPaint, and nothing here asks for one.
void KcCanvasView::InvalidateContent() { m_bValidContent = false; }

bool KcCanvasView::PopulateCanvas() { return false; }

void KcCanvasView::ClearCanvas() {
  if (m_pCanvas != nullptr) m_pCanvas->RemoveAll();
}

void KcCanvasView::RefreshContent() {
  InvalidateContent();
  ClearCanvas();
  PopulateCanvas();
  // Set before drawing, so that a later WM_PAINT does not populate the canvas again.
  SetValidContent(true);
  RefreshCanvas();
}

BOOL KcCanvasView::OnEraseBkgnd(CDC* pDC) {
  if (m_pCanvas != nullptr) {
    CRect client;
    GetClientRect(&client);
    // Catches up when the canvas size differs from the client. With a canvas of 800 x 600 and a
    // client of 640 x 480, OnSizeCanvas stores 640 x 480 before the fill, and the next call finds
    // them equal and skips it.
    if (!client.IsRectEmpty() && (client.Width() != m_pCanvas->GetViewWidth() ||
                                  client.Height() != m_pCanvas->GetViewHeight()))
      OnSizeCanvas(0, client.Width(), client.Height());
  }
  return EraseBkgnd(pDC);
}

int KcCanvasView::EraseBkgnd(CDC* pDC) {
  if (m_pCanvas == nullptr) return 0;
  KcDrawContext context(m_pCanvas, pDC);
  KcBrushObj brush;
  GetCanvasFillBrushObj(&brush);
  KcSBox screen;
  m_pCanvas->Convert(m_pCanvas->GetKorscopeArea(), screen);
  // One pixel wider and higher than the visible area, so the last column and row are covered: 640
  // x 480 is filled as 0, 0 to 641, 481.
  const KcSBox area(0, 0, screen.right() + 1, screen.bottom() + 1);
  return context.Rectangle(area, brush, BackgroundPen());
}

// Leaves the brush as constructed; EraseBkgnd ignores the result and fills with whatever the brush
// then holds.
bool KcCanvasView::GetCanvasFillBrushObj(KcBrushObj* brush) { return brush != nullptr; }

void KcCanvasView::DefaultEraseBkgnd(CDC* pDC, COLORREF color) {
  CRect client;
  GetClientRect(&client);
  // FillSolidRect also leaves this colour behind as the background colour of the device context.
  pDC->FillSolidRect(&client, color);
}

COLORREF KcCanvasView::GetCanvasBkColor() const { return ::GetSysColor(COLOR_WINDOW); }

// ---------------------------------------------------------------- selection

void KcCanvasView::UpdateGlyphSelectionList(const TRefPtrList<KcGlyph>* glyphs) {
  if (m_pCanvas == nullptr) return;
  TRefPtrList<KcGlyph>* selection = m_pCanvas->GetSelectionList();
  // Read before the selection changes, because it decides how much is redrawn. Starting from
  // nothing, only the new grips are painted straight onto the window; otherwise old grips have to
  // disappear, which takes a full refresh.
  const bool nothingSelected = selection->IsEmpty();
  if (glyphs == nullptr || glyphs->IsEmpty()) {
    if (!nothingSelected) {
      m_pCanvas->ClearSelectionList();
      RefreshCanvas();
    }
    return;
  }
  if (nothingSelected) {
    m_pCanvas->AddSelection(glyphs);
    CClientDC dc(this);
    DrawHollowBoundingGrips(&dc, glyphs);
    return;
  }
  // Without Shift the new glyphs replace the selection; with it each one is toggled. If A and B
  // are selected, Shift with B and C leaves A and C.
  if ((::GetKeyState(VK_SHIFT) & 0x8000) == 0) {
    m_pCanvas->ClearSelectionList();
    m_pCanvas->AddSelection(glyphs);
  } else {
    for (POSITION pos = glyphs->GetHeadPosition(); pos != nullptr;)
      m_pCanvas->ToggleSelection(glyphs->GetNext(pos));
  }
  RefreshCanvas();
}

// The last parameter is ignored: the canvas is always passed true.
void KcCanvasView::DrawSelection(CDC* pDC, const TRefPtrList<KcGlyph>* glyphs, bool) {
  PreCanvasDraw(pDC);
  if (m_pCanvas != nullptr) m_pCanvas->DrawSelection(pDC, glyphs, true);
  PostCanvasDraw(pDC);
}

void KcCanvasView::DrawHollowBoundingGrips(CDC* pDC, const TRefPtrList<KcGlyph>* glyphs) {
  if (m_pCanvas == nullptr || glyphs == nullptr) return;
  CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(WHITE_BRUSH));
  CPen* oldPen = static_cast<CPen*>(pDC->SelectStockObject(BLACK_PEN));
  for (POSITION pos = glyphs->GetHeadPosition(); pos != nullptr;) {
    const KcGlyph* glyph = glyphs->GetNext(pos);
    KcSBox box;
    m_pCanvas->Convert(glyph->get_bbox(), box);
    const LONG l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    const LONG cx = (l + r) / 2, cy = (t + b) / 2;
    const POINT grips[8] = {{l, t}, {cx, t}, {r, t}, {l, cy}, {r, cy}, {l, b}, {cx, b}, {r, b}};
    // Rectangle leaves out its right and bottom edges, so a grip is 6 x 6 pixels. For a box from
    // 10, 20 to 50, 40 the first grip covers 7 to 12 across and 17 to 22 down.
    for (const POINT& g : grips) pDC->Rectangle(g.x - 3, g.y - 3, g.x + 3, g.y + 3);
  }
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

// ------------------------------------------------------------- zoom, centre

double KcCanvasView::GetMaxZoom() const { return IsWinNT() ? kMaxZoomNT : kMaxZoomOther; }

double KcCanvasView::GetMinZoom() const { return IsWinNT() ? kMinZoomNT : kMinZoomOther; }

double KcCanvasView::GetZoomFactor(double zoom) const {
  if (zoom > GetMaxZoom()) return GetMaxZoom();
  if (zoom < GetMinZoom()) return GetMinZoom();
  return zoom;
}

double KcCanvasView::GetZoomAtPointZoomFactor(double factor) const {
  // Limits the factor so that the resulting zoom stays in range. At elevation 50 the zoom is 2; a
  // factor of 1000000 would pass the maximum of 1048576, so 524288 is returned.
  const double current = 100.0 / m_elevation;
  if (current * factor > GetMaxZoom()) return GetMaxZoom() / current;
  if (current * factor < GetMinZoom()) return GetMinZoom() / current;
  return factor;
}

void KcCanvasView::ApplyZoom(double zoom) {
  if (m_pCanvas != nullptr) m_pCanvas->set_transforms(zoom, zoom);
}

void KcCanvasView::SetZoom(double zoom) {
  // Written as a negation so that a NaN is refused along with zero and negative values.
  if (!(zoom > 0.0)) return;
  const double clamped = GetZoomFactor(zoom);
  if (clamped != zoom) ::MessageBeep(MB_OK);
  if (100.0 / m_elevation == clamped) return;
  // The history receives the elevation being left: going from full size to zoom 2 stores 100 and
  // sets 50.
  m_zoomHistory.AddTail(m_elevation);
  m_elevation = 100.0 / clamped;
  ApplyZoom(clamped);
  // Needed after ApplyZoom, since the visible world area changes with the zoom and the viewpoint
  // lies half of it away from the centre.
  SetCenter(m_center);
  UpdateViewerState(true);
  Invalidate(TRUE);
}

void KcCanvasView::ZoomAtPoint(CPoint point, double factor) {
  if (!(factor > 0.0)) return;
  const double clamped = GetZoomAtPointZoomFactor(factor);
  if (clamped != factor) ::MessageBeep(MB_OK);
  KcWPoint clicked;
  // Converted before the zoom changes; afterwards the same pixel would stand for another world
  // point.
  if (m_pCanvas != nullptr) m_pCanvas->Convert(KcSPoint(point), clicked);
  // A factor of 1 only recentres and adds nothing to the history.
  if (clamped != 1.0) {
    m_zoomHistory.AddTail(m_elevation);
    m_elevation /= clamped;
    ApplyZoom(100.0 / m_elevation);
  }
  m_center = clicked;
  SetCenter(m_center);
  UpdateViewerState(true);
  Invalidate(TRUE);
}

void KcCanvasView::RestoreZoom() {
  m_zoomHistory.RemoveAll();
  m_elevation = 100.0;
  ApplyZoom(1.0);
  m_center = KcWPoint(0, 0);
  SetCenter(m_center);
  UpdateViewerState(true);
  Invalidate(TRUE);
}

void KcCanvasView::CenterAtPoint(CPoint point) {
  if (m_pCanvas != nullptr) m_pCanvas->Convert(KcSPoint(point), m_center);
  SetCenter(m_center);
  UpdateViewerState(true);
  Invalidate(TRUE);
}

// Called after each zoom or recentring in this class; scrolling reports through OnCanvasScrolled
// instead.
void KcCanvasView::UpdateViewerState(bool) {}

void KcCanvasView::GetCenter(KcWPoint& center) const {
  // Without a canvas the caller's point is left unchanged, so it should hold a usable value
  // beforehand.
  if (m_pCanvas == nullptr) return;
  CRect client;
  GetClientRect(&client);
  m_pCanvas->Convert(KcSPoint(client.Width() / 2, client.Height() / 2), center);
}

void KcCanvasView::SetCenter(const KcWPoint& center) {
  if (m_pCanvas == nullptr) return;
  const KcWBox area = m_pCanvas->GetKorscopeArea();
  const double w = area.right() - area.left();
  const double h = area.top() - area.bottom();
  // The viewpoint is the top left corner and world y grows upwards. Centre 100, 50 with an area of
  // 40 x 20 gives viewpoint 80, 60, showing x from 80 to 120 and y from 40 to 60.
  const KcWPoint viewpoint(center.x - w / 2, center.y + h / 2);

  KcWRange horizontal, vertical;
  GetScrollRanges(horizontal, vertical);
  // The ranges are only ever widened here, just enough to hold the new area: 0 to 100 becomes 0 to
  // 120 when the view reaches 120. They are stored before the viewpoint moves.
  bool rangeChanged = false;
  if (viewpoint.x < horizontal.get_lower_bound()) {
    horizontal.SetLowerBound(viewpoint.x);
    rangeChanged = true;
  }
  if (viewpoint.x + w > horizontal.get_upper_bound()) {
    horizontal.SetUpperBound(viewpoint.x + w);
    rangeChanged = true;
  }
  if (viewpoint.y - h < vertical.get_lower_bound()) {
    vertical.SetLowerBound(viewpoint.y - h);
    rangeChanged = true;
  }
  if (viewpoint.y > vertical.get_upper_bound()) {
    vertical.SetUpperBound(viewpoint.y);
    rangeChanged = true;
  }
  if (rangeChanged) SetScrollRanges(horizontal, vertical);

  const KcWPoint current = m_pCanvas->GetKorscopepoint();
  if (!viewpoint.Equals(&current)) {
    m_pCanvas->SetKorscopepoint(&viewpoint);
    UpdateScrollBars();
  } else if (rangeChanged) {
    UpdateScrollBars();
  }
}

void KcCanvasView::GetKorscopeArea(KcWBox& area) const {
  if (m_pCanvas == nullptr) {
    area.Set(0, 0, 0, 0);
    return;
  }
  m_pCanvas->GetKorscopeArea(area);
}

// ------------------------------------------------------- scrolling and size

void KcCanvasView::SetScrollRanges(const KcWRange& horizontal, const KcWRange& vertical) {
  if (m_pCanvas == nullptr) return;
  m_pCanvas->SetHScrollRange(horizontal);
  m_pCanvas->SetVScrollRange(vertical);
}

void KcCanvasView::GetScrollRanges(KcWRange& horizontal, KcWRange& vertical) const {
  if (m_pCanvas == nullptr) return;
  m_pCanvas->GetHScrollRange(horizontal);
  m_pCanvas->GetVScrollRange(vertical);
}

void KcCanvasView::UpdateScrollBars() {
  if (m_pCanvas == nullptr) return;
  m_pCanvas->CalcScrollBar(SB_HORZ);
  m_pCanvas->CalcScrollBar(SB_VERT);
}

void KcCanvasView::OnHScroll(UINT code, UINT pos, CScrollBar* pScrollBar) {
  if (m_pCanvas != nullptr) m_pCanvas->OnHScroll(code, pos, pScrollBar);
  OnCanvasScrolled();
  if (code == SB_ENDSCROLL) OnEndCanvasScroll();
}

void KcCanvasView::OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar) {
  if (m_pCanvas != nullptr) m_pCanvas->OnVScroll(code, pos, pScrollBar);
  OnCanvasScrolled();
  if (code == SB_ENDSCROLL) OnEndCanvasScroll();
}

// Reads the centre back from the scrolled canvas; otherwise the next zoom or resize would jump
// back to the old position.
void KcCanvasView::OnCanvasScrolled() { GetCenter(m_center); }

void KcCanvasView::OnEndCanvasScroll() {}

BOOL KcCanvasView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
  CScrollBar* horizontal = GetScrollBarCtrl(SB_HORZ);
  CScrollBar* vertical = GetScrollBarCtrl(SB_VERT);
  const int x = GetScrollPos(SB_HORZ);
  const int y = GetScrollPos(SB_VERT);
  // The low byte of the code is the horizontal action and the high byte the vertical one, each
  // sent to its own handler. Zero is the usual answer for a handled scroll message, so the base
  // class acts only if both sends return something else.
  const LRESULT h = SendMessage(
      WM_HSCROLL, MAKEWPARAM(LOBYTE(nScrollCode), x),
      reinterpret_cast<LPARAM>(horizontal != nullptr ? horizontal->GetSafeHwnd() : nullptr));
  const LRESULT v = SendMessage(
      WM_VSCROLL, MAKEWPARAM(HIBYTE(nScrollCode), y),
      reinterpret_cast<LPARAM>(vertical != nullptr ? vertical->GetSafeHwnd() : nullptr));
  if (h != 0 && v != 0) return KcSplitterScrollView::OnScroll(nScrollCode, nPos, bDoScroll);
  return TRUE;
}

void KcCanvasView::OnSize(UINT type, int cx, int cy) {
  KcSplitterScrollView::OnSize(type, cx, cy);
  OnSizeCanvas(type, cx, cy);
}

void KcCanvasView::OnSizeCanvas(UINT, int cx, int cy) {
  // A zero side, as when minimised, is ignored and the canvas keeps its last real size.
  if (m_pCanvas == nullptr || cx == 0 || cy == 0) return;
  m_pCanvas->SetViewWidth(cx);
  m_pCanvas->SetViewHeight(cy);
  // Keeps the same world point in the middle while the visible area grows or shrinks around it.
  SetCenter(m_center);
  bool visibleMoved = false;
  for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
    auto* control = dynamic_cast<KcCanvasCtrl*>(child);
    if (control == nullptr) continue;
    KcWBox box;
    control->GetWindowCanvasRect(&box);
    KcSBox screen;
    m_pCanvas->Convert(box, screen);
    CRect placed;
    child->GetWindowRect(&placed);
    ScreenToClient(&placed);
    // Controls already in place are skipped, which saves needless moves and, when none moves, the
    // repaint below.
    if (placed == static_cast<CRect>(screen)) continue;
    control->SizingCanvas(true);
    child->SetWindowPos(nullptr, screen.left(), screen.top(), screen.width(), screen.height(),
                        SWP_NOACTIVATE | SWP_NOZORDER);
    control->SizingCanvas(false);
    if (child->IsWindowVisible()) visibleMoved = true;
  }
  // Moving hidden controls alone does not cause a repaint.
  if (visibleMoved && IsWindowVisible()) Invalidate(TRUE);
}

// --------------------------------------------------------------- clipboard

namespace {

// The application's wait cursor for the life of the object (none without
// an application).
class AppWaitCursor {
 public:
  // The application is remembered so that the begin and end calls go to the same object and stay
  // paired. Copying is disabled because a copy would end the wait cursor twice.
  AppWaitCursor() : m_app(AfxGetApp()) {
    if (m_app != nullptr) m_app->BeginWaitCursor();
  }
  ~AppWaitCursor() {
    if (m_app != nullptr) m_app->EndWaitCursor();
  }
  AppWaitCursor(const AppWaitCursor&) = delete;
  AppWaitCursor& operator=(const AppWaitCursor&) = delete;

 private:
  CWinApp* m_app;
};

}  // namespace

void KcCanvasView::CopyToClipboardAsEnhMetafile() {
  // Declared before the copy object and so destroyed after it, which keeps the wait cursor up
  // through its clean-up too.
  AppWaitCursor wait;
  KcEnhancedViewToClipBoard copy(this, true, nullptr);
  copy.Copy();
}

void KcCanvasView::CopySelectionToClipboardAsEnhMetafile(const TRefPtrList<KcGlyph>* glyphs,
                                                         COleDataSource* pDataSource, bool bFlag) {
  AppWaitCursor wait;
  KcEnhancedViewToClipBoard copy(this, false, pDataSource);
  copy.CopySelection(glyphs, bFlag);
}

HENHMETAFILE KcCanvasView::CreateEnhMetaFile() {
  // Uses the same helper as the clipboard functions but never calls Copy and shows no wait cursor;
  // the metafile handle goes to the caller.
  KcEnhancedViewToClipBoard copy(this, true, nullptr);
  return copy.ViewToEnhancedMetafile();
}
